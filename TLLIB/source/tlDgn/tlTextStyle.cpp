#include "tlTextStyle.h"

#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "tlTChar.h"

UInt32 tlTextStyle_addtoMaster(int /*ignored*/, DgnTextStyle* style, const TChar* name,
                               MSElementDescr* /*descriptor*/, const TChar* name2)
{
    if (!style || !name || !name2 || tlTChar_strcmp(name, name2) != 0)
        return 0;
    UInt32 id = 0;
    if (mdlTextStyle_addToFile(&id, style, name, mdlModelRef_getActive()) != SUCCESS)
        return 0;
    return id;
}
