/*
 * Keeps text styles as entries in a model's table and hands them out as separate heap objects that
 * each hold a copy of one entry. Editing such an object leaves the model alone; only adding it to
 * the file writes to the table. Lookups by name or id scan the table and return a new copy, which
 * the caller releases with the free function. Another path turns a stored entry's text properties
 * straight into text parameters and sizes, without making an object.
 */
#include "mdlTextStyle.h"

#include "dgnStore.h"
#include "mdlDgnLib.h"
#include "mdlStringList.h"
#include "mdlText.h"

#include <cstdlib>
#include <string>

// Owns its entry outright, so it stays valid after the model's table changes.
struct DgnTextStyle
{
    ControlEntry entry;
};

DgnTextStyle* mdlTextStyle_create(const WChar* name)
{
    auto* style = new DgnTextStyle;
    style->entry.name = WString(name);
    return style;
}

void mdlTextStyle_free(DgnTextStyle* style) { delete style; }

// Changes only this object's copy. An empty key is refused, while an empty value passes the check.
StatusInt mdlTextStyle_setProperty(DgnTextStyle* style, const char* key, const WChar* value)
{
    if (!style || !key || !key[0] || !value)
        return ERROR;
    propertyBag_set(style->entry.props, key, WString(value));
    return SUCCESS;
}

// The returned text belongs to the style, so it must not be used after the style is freed or the
// property is changed. Null means bad arguments or a property that isn't set.
const WChar* mdlTextStyle_getProperty(const DgnTextStyle* style, const char* key)
{
    if (!style || !key)
        return nullptr;
    const WString* value = propertyBag_find(style->entry.props, key);
    return value ? value->c_str() : nullptr;
}

// ---- the entry behind the object, for other records ------------------------------
#include "mdlTextStylePrivate.h"

const ControlEntry& dgnTextStyle_entry(const DgnTextStyle& style) { return style.entry; }

void dgnTextStyle_setEntry(DgnTextStyle& style, const ControlEntry& entry) { style.entry = entry; }

const WChar* mdlTextStyle_getName(const DgnTextStyle* style) { return style ? style->entry.name.c_str() : u""; }

// Appends a copy of the style under the given name, or under its own name when none is given.
// Reference models are refused, and so is a name already in the table; all checks come before the
// first write, so ERROR leaves the model unchanged.
StatusInt mdlTextStyle_addToFile(UInt32* newId, const DgnTextStyle* style, const WChar* name, DgnModelRefP model)
{
    if (!style || !model || !model->model || model->kind == DgnModelRef::Reference)
        return ERROR;
    WString wanted = name ? WString(name) : style->entry.name;
    if (wanted.empty())
        return ERROR;
    DgnModel* m = model->model;
    // One pass both looks for a duplicate name and finds the next id, which is one above the
    // highest in use: ids 3 and 7 give 8, and an empty table gives 1.
    Int64 next = 1;
    for (const ControlEntry& c : m->textStyles) {
        if (c.name == wanted)
            return ERROR;
        if (c.number >= next)
            next = c.number + 1;
    }
    // The new id goes into the table's copy only; the caller's style keeps its old number and
    // name, and learns the id through newId.
    ControlEntry entry = style->entry;
    entry.name = wanted;
    entry.number = next;
    m->textStyles.push_back(entry);
    m->file->modified = true;
    if (newId)
        *newId = static_cast<UInt32>(next);
    return SUCCESS;
}

namespace {
// The text-style libraries' first style of that name.
struct LibraryStyleSearch
{
    WString name;
    DgnTextStyle* found = nullptr;  // copied here: the library need not stay open
};

// Callback for the library walk: returns 1 once a style is found and 0 to carry on, leaving the
// copy in the search record.
int searchStyleLibrary(DgnFile* file, const WChar*, void* arg)
{
    auto* search = static_cast<LibraryStyleSearch*>(arg);
    if (file)
        for (const auto& model : file->models)
            for (const ControlEntry& c : model->textStyles)
                if (c.name == search->name) {
                    search->found = new DgnTextStyle{c};
                    return 1;
                }
    return 0;
}
}  // namespace

// The model's own styles win over library styles of the same name, since libraries are searched
// only after the model has no match. The caller owns the result.
DgnTextStyle* mdlTextStyle_getByName(const WChar* name, DgnModelRefP model, bool fromLibraries)
{
    if (!name || !model || !model->model)
        return nullptr;
    for (const ControlEntry& c : model->model->textStyles)
        if (c.name == WString(name))
            return new DgnTextStyle{c};
    if (!fromLibraries)
        return nullptr;
    LibraryStyleSearch search{WString(name)};
    mdlDgnLib_iterate(DGNLIB_ITERATE_General, searchStyleLibrary, &search);
    return search.found;
}

// Gives 0 for a null style; ids handed out by mdlTextStyle_addToFile start at 1.
UInt32 mdlTextStyle_getId(const DgnTextStyle* style) { return style ? static_cast<UInt32>(style->entry.number) : 0; }

DgnTextStyle* mdlTextStyle_getById(UInt32 id, DgnModelRefP model)
{
    if (!model || !model->model)
        return nullptr;
    for (const ControlEntry& c : model->model->textStyles)
        if (c.number == static_cast<Int64>(id))
            return new DgnTextStyle{c};
    return nullptr;
}

StringList* mdlTextStyle_getNameList(DgnModelRefP model, int options)
{
    if (!model || !model->model)
        return nullptr;
    StringList* list = mdlStringList_create(0, 1);
    // Stores the style id beside its name, so a list entry can be mapped back to a style.
    auto append = [list](const WString& name, Int64 id) {
        int index = -1;
        if (mdlStringList_insertMember(&index, list, -1, 1) == SUCCESS)
            mdlStringList_setMember(list, index, name.c_str(), &id);
    };
    // The "(none)" entry comes first and carries id 0, which addToFile never assigns.
    if (options & TEXTSTYLE_LIST_WithNone)
        append(u"(none)", 0);
    for (const ControlEntry& c : model->model->textStyles)
        append(c.name, c.number);
    return list;
}

// The first nonzero callback result ends the walk and is passed back to the caller. The callback
// must not add or remove styles, because the loop is still going through the table.
int mdlTextStyle_enumerate(DgnModelRefP model, TextStyleEnumFunc func, void* userArg)
{
    if (!model || !model->model || !func)
        return ERROR;
    for (const ControlEntry& c : model->model->textStyles)
        if (int stop = func(c.name.c_str(), userArg))
            return stop;
    return SUCCESS;
}

// Resets both output structures before filling them, so earlier contents don't survive, but an
// unknown style id returns ERROR with them untouched.
StatusInt mdlTextStyle_getTextParamWideFromStyle(TextParamWide* params, TextSizeParam* size, UInt16 overrides[3],
                                                 UInt32 styleId, DgnModelRefP model, bool textNode)
{
    if (!params || !size || !model || !model->model)
        return ERROR;
    const ControlEntry* entry = nullptr;
    for (const ControlEntry& c : model->model->textStyles)
        if (c.number == Int64(styleId))
            entry = &c;
    if (!entry)
        return ERROR;
    // Reads a property as a number, with 0.0 for a missing one. The text is narrowed to char first
    // because strtod takes only narrow strings.
    auto number = [entry](const char* key) {
        const WString* value = propertyBag_find(entry->props, key);
        if (!value)
            return 0.0;
        std::string text;
        for (WChar c : *value)
            text.push_back(char(c));
        return std::strtod(text.c_str(), nullptr);
    };
    auto flag = [&number](const char* key, UInt32 bit) { return number(key) != 0.0 ? bit : 0u; };
    *params = TextParamWide{};
    params->font = UInt32(number("font"));
    params->just = int(number("just"));
    // Line spacing is carried over for text nodes only; other text gets 0.
    params->lineSpacing = textNode ? number("linespacing") : 0.0;
    // The shift binds tighter than the mask, so the spacing type is moved to bit 23 first and then
    // cut to its field, keeping stray bits out of the other flags.
    params->flags = (UInt32(number("linespacingtype")) << 23 & TEXTFLAG_LineSpacingTypeMask) |
                    flag("underline", TEXTFLAG_Underline) | flag("overline", TEXTFLAG_Overline) |
                    flag("bold", TEXTFLAG_Bold) | flag("italics", TEXTFLAG_Italics) |
                    flag("fixedspacing", TEXTFLAG_FixedSpacing);
    params->flags2 = UInt32(number("flags2")) | TEXTFLAG2_HasTextStyle;
    params->slant = number("slant");
    params->textStyleId = styleId;
    *size = TextSizeParam{};
    size->mode = 1;
    size->size.width = number("width");
    size->size.height = number("height");
    // Width 2 and height 4 give 0.5; a zero height gives 1.0 instead of a division by zero.
    size->aspectRatio = size->size.height != 0.0 ? size->size.width / size->size.height : 1.0;
    if (overrides) {
        overrides[0] = overrides[1] = overrides[2] = 0;
        if (const WString* words = propertyBag_find(entry->props, "overrides")) {
            std::string text;
            for (WChar c : *words)
                text.push_back(char(c));
            const char* p = text.c_str();
            // Reads up to three comma-separated words, and those not present stay 0. Base 0
            // accepts hex and octal prefixes, so "0x10,3" gives 16, 3 and 0.
            for (int i = 0; i < 3 && *p; ++i) {
                char* end = nullptr;
                overrides[i] = UInt16(std::strtoul(p, &end, 0));
                p = (*end == ',') ? end + 1 : end;
            }
        }
    }
    return SUCCESS;
}
