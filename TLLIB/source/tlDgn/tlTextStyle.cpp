#include "tlTextStyle.h"

#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "tlString.h"
#include "tlTChar.h"

UInt32 tlTextStyle_addtoMaster(int /*ignored*/, DgnTextStyle* style, const TChar* name, MSElementDescr* /*descriptor*/,
                               const TChar* name2)
{
    if (!style || !name || !name2 || tlTChar_strcmp(name, name2) != 0)
        return 0;
    UInt32 id = 0;
    if (mdlTextStyle_addToFile(&id, style, name, mdlModelRef_getActive()) != SUCCESS)
        return 0;
    return id;
}

// ---- text styles by name ------------------------------------------------------

UInt32 tlTextStyle_getIdByName(const TChar* name, DgnModelRef* model, bool fromLibraries)
{
    if (!name || !model)
        return 0;
    constexpr int nameLimit = 511;
    TChar wanted[nameLimit + 1];
    tlString_copyN(wanted, name, nameLimit);
    DgnTextStyle* style = mdlTextStyle_getByName(wanted, model, fromLibraries);
    if (!style)
        return 0;
    UInt32 id = mdlTextStyle_getId(style);
    mdlTextStyle_free(style);
    return id;
}

// ---- the active text style ------------------------------------------------------
#include <cstdarg>

#include "mdlTextStyleActive.h"

int tlTextStyle_setActiveByName(const TChar* name, const TextStyleOverrideFlags* flags, DgnModelRef* model,
                                bool fromLibraries)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    DgnTextStyle* style = mdlTextStyle_getByName(name, model, fromLibraries);
    if (!style)
        return TLLIB_ERROR;
    UInt32 id = 0;
    mdlTextStyle_addToFile(&id, style, nullptr, model);  // already in the file: refused, nothing to do
    int status = flags ? mdlTextStyle_setTextStyleInTCBEx(style, id, model, flags)
                       : mdlTextStyle_setTextStyleInTCB(style, id, model);
    mdlTextStyle_free(style);
    return status;
}

int tlTextStyle_setActiveNone()
{
    mdlTextStyle_setTextStyleInTCB(nullptr, 0, mdlModelRef_getActive());
    return TLLIB_SUCCESS;
}

// Calls the function for each text style of the model's file in the file's
// order (style, model, index from 0, the variable arguments) while it
// returns 0; the last result, 0x8000 without a function or a style. Not
// exported: nothing calls it.
typedef int (*TlTextStyleVisitor)(DgnTextStyle* style, DgnModelRef* model, int index, va_list args);
[[maybe_unused]] static int tlTextStyle_walk(DgnModelRef* model, TlTextStyleVisitor visit, ...)
{
    if (!visit)
        return TLLIB_ERROR;
    int result = TLLIB_ERROR;
    for (int index = 0;; ++index) {
        DgnTextStyle* style = mdlTextStyle_getByIndex(index, model);
        if (!style)
            break;
        va_list args;
        va_start(args, visit);
        result = visit(style, model, index, args);
        va_end(args);
        mdlTextStyle_free(style);
        if (result != 0)
            break;
    }
    return result;
}
