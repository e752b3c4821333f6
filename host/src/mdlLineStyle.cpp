// Line-style names and numbers of a model's design file.
#include "mdlLineStyle.h"

#include <cstring>
#include <string>

#include "dgnStore.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"

namespace {

// A standard style's number from its name ("0" to "7"); -1 otherwise.
Int32 standardNumber(const WString& name)
{
    return name.size() == 1 && name[0] >= u'0' && name[0] <= u'7' ? name[0] - u'0' : -1;
}

}  // namespace

// Numbers 0 to 7 are turned into a digit without looking at the model, so they work even when the
// model reference is not valid. Other numbers need an entry in the model's table.
StatusInt mdlLineStyle_nameFromNumber(WChar* name, int size, Int32 number, DgnModelRefP model)
{
    if (!name || size < 1)
        return ERROR;
    // Cleared early so that a failed look-up leaves an empty string behind.
    name[0] = 0;
    WString found;
    if (number >= 0 && number <= 7) {
        found = WString(1, static_cast<WChar>(u'0' + number));
    } else {
        DgnModel* m = mdlModelRef_getDgnModel(model);
        if (!m)
            return ERROR;
        bool any = false;
        for (const ControlEntry& style : m->lineStyles)
            if (style.number == number) {
                found = style.name;
                any = true;
                break;
            }
        if (!any)
            return ERROR;
    }
    // A long name is cut to leave room for the terminator: with size 4, "Dashed" becomes "Das" and
    // the call still succeeds.
    size_t n = found.size() < static_cast<size_t>(size - 1) ? found.size() : static_cast<size_t>(size - 1);
    found.copy(name, n);
    name[n] = 0;
    return SUCCESS;
}

// The digits "0" to "7" win over the table and need no model. Other names are compared without
// regard to case, and the first match with a number in range is taken; a match outside 0 to
// 0x7FFFFFFD is passed over, which keeps the cast to Int32 exact.
Int32 mdlLineStyle_numberFromName(const WChar* name, DgnModelRefP model, bool)
{
    if (!name || !name[0])
        return LINESTYLE_NOT_FOUND;
    WString wanted(name);
    Int32 standard = standardNumber(wanted);
    if (standard >= 0)
        return standard;
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return LINESTYLE_NOT_FOUND;
    for (const ControlEntry& style : m->lineStyles)
        if (hostStrings_equalNoCase(style.name, wanted) && style.number >= 0 && style.number <= 0x7FFFFFFD)
            return static_cast<Int32>(style.number);
    return LINESTYLE_NOT_FOUND;
}

StatusInt mdlLineStyle_nameQuery(LineStyleNameInfo* info, const WChar* name, DgnModelRefP model, int)
{
    if (!info || !name)
        return ERROR;
    Int32 number = mdlLineStyle_numberFromName(name, model, true);
    if (number == LINESTYLE_NOT_FOUND)
        return ERROR;
    info->number = number;
    // Negative results are already ruled out here, so this test picks out exactly the standard
    // styles 0 to 7.
    info->flags = number <= 7 ? 1u : 0u;
    return mdlLineStyle_nameFromNumber(info->name, LINESTYLE_NAME_MAX, number, model);
}

// Adds a named style to the model's table. A negative number asks for a free one to be chosen; 0
// to 7 and numbers from LINESTYLE_BYCELL up are refused, as are the names "0" to "7", which
// mdlLineStyle_numberFromName would resolve before reaching the table.
StatusInt mdlLineStyle_addToFile(Int32* out, const WChar* name, Int32 number, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !name || !name[0] || (number >= 0 && number <= 7) || number >= LINESTYLE_BYCELL)
        return ERROR;
    WString text(name);
    if (standardNumber(text) >= 0)
        return ERROR;
    // Ends up one above the highest number in use, and at least 8. Gaps are not filled: with
    // styles 9 and 12 present, the next is 13.
    Int64 next = 8;
    for (const ControlEntry& style : m->lineStyles) {
        // The name must be new in any case; the number is checked for a clash when the caller
        // chose it.
        if (hostStrings_equalNoCase(style.name, text) || (number >= 0 && style.number == number))
            return ERROR;
        if (style.number >= next)
            next = style.number + 1;
    }
    ControlEntry entry;
    entry.number = number >= 0 ? number : next;
    entry.name = text;
    m->lineStyles.push_back(entry);
    if (out)
        *out = static_cast<Int32>(entry.number);
    return SUCCESS;
}

// ---- an element's line-style parameters --------------------------------------------------

namespace {
// Four bytes of modifiers, four zero bytes, then six doubles from offset 8: 8 + 6 * 8 = 56.
constexpr int LINESTYLE_PARAM_BYTES = 56;
}

// Both outputs are optional. An element without a parameter linkage, or with one too short, still
// succeeds and yields default parameters.
StatusInt mdlElement_getLineStyle(Int32* style, LineStyleParams* params, MSElementCP element)
{
    if (!element)
        return ERROR;
    UInt32 colour = 0, weight = 0;
    Int32 number = 0;
    if (mdlElement_getSymbology(&colour, &weight, &number, element) != SUCCESS)
        return ERROR;
    if (style)
        *style = number;
    if (!params)
        return SUCCESS;
    *params = LineStyleParams{};
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(element, LINKAGEID_LineStyleParams, &words);
    // The word count includes the header: 30 words are 60 bytes, which leaves the required 56
    // after a 4-byte header.
    if (!h || 2 * words - static_cast<int>(sizeof(LinkageHeader)) < LINESTYLE_PARAM_BYTES)
        return SUCCESS;
    const byte* d = reinterpret_cast<const byte*>(h) + sizeof(LinkageHeader);
    std::memcpy(&params->modifiers, d, 4);
    double values[6];
    // Linkages are aligned to 16-bit words, so the doubles are copied out rather than read through
    // a cast pointer.
    std::memcpy(values, d + 8, sizeof values);
    params->scale = values[0];
    params->dashScale = values[1];
    params->gapScale = values[2];
    params->startWidth = values[3];
    params->endWidth = values[4];
    params->phase = values[5];
    return SUCCESS;
}

// Null params leave a stored parameter linkage as it is, while params with modifiers 0 remove it.
StatusInt mdlElement_setLineStyle(MSElementP element, const Int32* style, const LineStyleParams* params)
{
    if (!element || mdlElement_setSymbology(element, nullptr, nullptr, style) != SUCCESS)
        return ERROR;
    if (!params)
        return SUCCESS;
    // The old linkage goes first, since appending does not replace one with the same id and
    // mdlLinkage_find would keep returning the older.
    mdlLinkage_deleteById(element, LINKAGEID_LineStyleParams);
    if (params->modifiers == 0)
        return SUCCESS;
    byte d[LINESTYLE_PARAM_BYTES] = {};
    std::memcpy(d, &params->modifiers, 4);
    const double values[6] = {params->scale,      params->dashScale, params->gapScale,
                              params->startWidth, params->endWidth,  params->phase};
    std::memcpy(d + 8, values, sizeof values);
    return mdlLinkage_append(element, LINKAGEID_LineStyleParams, d, LINESTYLE_PARAM_BYTES);
}
