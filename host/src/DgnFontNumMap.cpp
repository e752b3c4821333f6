// Font tables by name and the system fonts.
#include "DgnFontNumMap.h"
#include "DgnFontNumMapDriver.h"

#include <string>
#include <utility>
#include <vector>

#include "DgnFontManager.h"
#include "dgnStore.h"
#include "mdlModelRef.h"

namespace {

// The starting list, built anew for each call so that dgnhost_resetSystemFonts can restore it
// after additions.
std::vector<std::pair<WString, DgnFontType>> defaults()
{
    return {{u"Arial", DGNFONT_TYPE_TrueType},
            {u"Times New Roman", DGNFONT_TYPE_TrueType},
            {u"STANDARD", DGNFONT_TYPE_Rsc},
            {u"ENGINEERING", DGNFONT_TYPE_Rsc},
            {u"simplex", DGNFONT_TYPE_Shx}};
}

// The one list shared by the look-up, the add and the reset functions. It is returned by reference
// so they can change it.
std::vector<std::pair<WString, DgnFontType>>& systemFonts()
{
    static std::vector<std::pair<WString, DgnFontType>> fonts = defaults();
    return fonts;
}

// Reads the type from the leading digits of the entry's "type" property; an entry without one
// counts as 0.
int fontType(const ControlEntry& font)
{
    const WString* t = propertyBag_find(font.props, "type");
    int v = 0;
    if (t)
        for (WChar c : *t) {
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c - u'0');
        }
    return v;
}

}  // namespace

// The filter is a set of bits: 0x2 or 0x4 admits TrueType, 0x8 Shx, and 0x1 every other type. A
// filter of 0x9 therefore passes Shx and Rsc fonts but not TrueType ones, and 0 passes nothing.
bool dgnFont_typeMatches(DgnFontType type, int filter)
{
    switch (type) {
    case DGNFONT_TYPE_TrueType: return (filter & 0x6) != 0;
    case DGNFONT_TYPE_Shx: return (filter & 0x8) != 0;
    default: return (filter & 0x1) != 0;
    }
}

// Takes the first entry whose name, type and number all fit. One with a number outside the UInt32
// range is passed over and the search goes on.
StatusInt DgnFontNumMap::FindFontNumber(UInt32* number, const WChar* name, int filter, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!number || !name || !name[0] || !m)
        return ERROR;
    WString wanted(name);
    for (const ControlEntry& font : m->fonts)
        if (hostStrings_equalNoCase(font.name, wanted) && dgnFont_typeMatches(fontType(font), filter) &&
            font.number >= 0 && font.number <= 0xFFFFFFFFll) {
            *number = static_cast<UInt32>(font.number);
            return SUCCESS;
        }
    return ERROR;
}

StatusInt DgnFontNumMap::GetFontNumber(UInt32* number, const WChar* name, DgnFontType type, DgnModelRefP model,
                                       bool addToFile)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!number || !name || !name[0] || !m)
        return ERROR;
    WString wanted(name);
    Int64 next = 1;
    for (const ControlEntry& font : m->fonts) {
        // The type must be equal here, not merely pass a filter, so the same name may stand in the
        // table once for each type.
        if (hostStrings_equalNoCase(font.name, wanted) && fontType(font) == type && font.number >= 0) {
            *number = static_cast<UInt32>(font.number);
            return SUCCESS;
        }
        // Keeps next above every number seen, which is why the new entry waits until the loop has
        // ended. Numbers 3 and 7 give 8; an empty table gives 1.
        if (font.number >= next)
            next = font.number + 1;
    }
    // A font is added only when asked for, and not to a read-only file.
    if (!addToFile || (m->file && m->file->readOnly))
        return ERROR;
    ControlEntry entry;
    entry.number = next;
    entry.name = wanted;
    // Stored as decimal text, the form fontType reads back.
    std::string t = std::to_string(type);
    propertyBag_set(entry.props, "type", WString(t.begin(), t.end()));
    m->fonts.push_back(entry);
    if (m->file)
        m->file->modified = true;
    *number = static_cast<UInt32>(next);
    return SUCCESS;
}

// Either output may be null. The name comes back as the list spells it, so "arial" finds "Arial".
StatusInt DgnSystemFonts::Find(WString* name, DgnFontType* type, const WChar* wanted, int filter)
{
    if (!wanted || !wanted[0])
        return ERROR;
    for (const auto& font : systemFonts())
        if (hostStrings_equalNoCase(font.first, wanted) && dgnFont_typeMatches(font.second, filter)) {
            if (name)
                *name = font.first;
            if (type)
                *type = font.second;
            return SUCCESS;
        }
    return ERROR;
}

const WChar* DgnSystemFonts::GetDefaultTrueTypeFontName() { return u"Arial"; }

// Added at the end, so an earlier font with the same name and a matching type is still found
// first. A null or empty name is ignored.
void dgnhost_addSystemFont(const WChar* name, DgnFontType type)
{
    if (name && name[0])
        systemFonts().emplace_back(WString(name), type);
}

void dgnhost_resetSystemFonts() { systemFonts() = defaults(); }
