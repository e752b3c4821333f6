// tagValues: the tag-value edit list.
#include "tagValues.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "comSymbMatch.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlTag.h"
#include "msDialog.h"
#include "msListModel.h"
#include "symbologyItemIds.h"
#include "tlConv.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {
constexpr int EDIT_COLUMNS = 5;   // set, tag, type, value, display
constexpr int VALUE_LIMIT = 511;  // characters of an entry, and of a written value
constexpr int COLUMN_TYPE = 2;
constexpr int COLUMN_VALUE = 3;
constexpr int COLUMN_DISPLAY = 4;
// The plug-in palette's entries that mark compared cells.
constexpr int PALETTE_FIXED = 2;
constexpr int PALETTE_MISMATCH = 4;
constexpr int PALETTE_MISMATCH_SELECTED = 5;

constexpr int KIND_CHARACTER = 0;
constexpr int KIND_INTEGER = 1;
constexpr int KIND_REAL = 2;

// One tag-value entry: the type code, the value and the display code
// ("0", "1" or "2"); fields counts those the entry holds (a missing field
// is empty).
struct Entry
{
    std::u16string type;
    std::u16string value;
    std::u16string display;
    int fields = 0;
};

// Reads "<type>`<value>`<display>" (the value may be quoted with the double
// quote, doubled inside).
Entry readEntry(const std::u16string& text)
{
    Entry entry;
    std::u16string* fields[] = {&entry.type, &entry.value, &entry.display};
    std::vector<TChar> field(text.size() + 1);
    const TChar* p = text.c_str();
    for (std::u16string* out : fields) {
        field[0] = 0;
        int n = tlStringToken_getTTokenExtN(field.data(), p, nullptr, nullptr, nullptr, u"`", nullptr, u"\"", 0);
        if (n == 0)
            break;
        *out = field.data();
        ++entry.fields;
        p += n;
    }
    return entry;
}

// The entry of the definitions text that starts at *p (up to the next ";",
// at most VALUE_LIMIT characters); *p moves past it. False at the end.
bool nextEntry(const TChar*& p, Entry& entry)
{
    if (!p || !*p)
        return false;
    const TChar* end = p;
    while (*end && *end != u';')
        ++end;
    std::u16string text(p, std::min<size_t>(size_t(end - p), VALUE_LIMIT));
    p = *end ? end + 1 : end;
    entry = readEntry(text);
    return true;
}

// The type code of a host tag definition: text 0, double 2, any other 1.
int kindOfDefinition(const DgnTagDefinition& definition)
{
    if (definition.type == TAGVALUE_String)
        return KIND_CHARACTER;
    return definition.type == TAGVALUE_Double ? KIND_REAL : KIND_INTEGER;
}

// A type or display field's leading integer; fallback when it is empty.
int leadingNumber(const std::u16string& field, int fallback)
{
    return field.empty() ? fallback : tlTChar_atoi(field.c_str());
}

// The display code of a display field: "0" Off, "1" On, anything else
// Don't Check; without a field the definition's hidden bit gives Off or On.
TChar displayCodeOf(const std::u16string& field, const DgnTagDefinition& definition)
{
    if (field.empty())
        return (definition.props & TAGPROP_Hidden) ? u'0' : u'1';
    return field[0] == u'0' || field[0] == u'1' ? field[0] : u'2';
}

// Whether the actual value meets the required one for the type: a
// character pattern over the whole value (case counts); an integer list of
// values and ranges; a real in one of the ranges or equal to one value.
bool valueMeets(int kind, const std::u16string& required, const std::u16string& actual, DgnModelRef* model,
                TLSTRING_WILDCARD_Level level)
{
    bool matched = false;
    if (kind == KIND_CHARACTER)
        return tlStringMatch_withWildcards(&matched, required.c_str(), actual.c_str(), level, true) == TLLIB_SUCCESS &&
               matched;
    if (kind == KIND_INTEGER)
        return tlStringAsList_matchStringInAlphaNumericRange(required.c_str(), actual.c_str(), level, u" ", u" ",
                                                             nullptr, u",", u"\"", nullptr, nullptr, nullptr, true);
    std::string number = tlConv_toNarrow(actual);
    return comSymb_matchOneDoubleInRange(std::strtod(number.c_str(), nullptr), required.c_str(), 0.0, 0.0, model,
                                         nullptr,

                                         false);
}

// Whether the required value is one plain value of the type, which the row
// may simply take: a text without wildcards of the level, a whole number,
// a number with a decimal point.
bool isSingleValue(int kind, const std::u16string& required, TLSTRING_WILDCARD_Level level)
{
    if (kind == KIND_CHARACTER)
        return !tlStringMatch_isRegEx(required.c_str(), level);
    return tlStringMatch_isNumeric(required.c_str(), true, kind == KIND_REAL, true);
}

// What the comparison with the reference counts and how cells are marked.
struct Comparison
{
    int* fixed;
    int* mismatched;
    bool autoFix;
    const int* palette;
    bool referencePassed;  // any reference text was given: the display edits through its own item

    void markFixed(ListCell* cell) const
    {
        if (fixed)
            ++*fixed;
        mdlListCell_setBackgroundColor(cell, palette[PALETTE_FIXED]);
    }
    void markMismatch(ListCell* cell) const
    {
        if (mismatched)
            ++*mismatched;
        mdlListCell_setBackgroundColor(cell, palette[PALETTE_MISMATCH]);
        mdlListCell_setSelectedBackgroundColor(cell, palette[PALETTE_MISMATCH_SELECTED]);
    }
};

void setText(ListCell* cell, const std::u16string& text) { mdlListCell_setStringValue(cell, text.c_str(), true); }

std::u16string kindName(int kind)
{
    TChar name[16] = {};
    fteDialog_getTagValueFieldTypeName(name, kind);
    return name;
}

std::u16string displayName(TChar code)
{
    TChar name[16] = {};
    fteDialog_getTagValueFieldDisplayName(name, code - u'0');
    return name;
}

// The lists whose enumeration gives each entry its tag.
struct TagLists
{
    const TChar* sets;
    const TChar* tags;  // pairs, or null for every tag of the sets
};

// One row of the list: the row's cells filled from the entry (or the
// definition), each held against the reference entry when there is one.
void addRow(ListModel* list, const std::u16string& set, const DgnTagDefinition& definition, const Entry* entry,
            const Entry* reference, const Comparison& compare, DgnModelRef* model, TLSTRING_WILDCARD_Level level)
{
    ListRow* row = mdlListRow_create(list);
    ListCell* typeCell = mdlListRow_getCellAtIndex(row, COLUMN_TYPE);
    ListCell* valueCell = mdlListRow_getCellAtIndex(row, COLUMN_VALUE);
    ListCell* displayCell = mdlListRow_getCellAtIndex(row, COLUMN_DISPLAY);
    setText(mdlListRow_getCellAtIndex(row, 0), set);
    setText(mdlListRow_getCellAtIndex(row, 1), definition.name);

    int kind = leadingNumber(entry ? entry->type : std::u16string(), kindOfDefinition(definition));
    int shown = kind;
    if (reference) {
        int wanted = leadingNumber(reference->type, kindOfDefinition(definition));
        if (wanted != kind) {
            if (compare.autoFix) {
                shown = wanted;
                compare.markFixed(typeCell);
            } else
                compare.markMismatch(typeCell);
        }
        // The value is judged by the required type.
        kind = wanted;
    }
    setText(typeCell, kindName(shown));
    mdlListCell_setEditor(typeCell, DITEM_OptionButton, FTEITEM_LIST_TAG_TYPE_EDITOR);

    std::u16string value = entry && entry->fields > 1 ? entry->value : std::u16string(definition.defaultValue);
    mdlListCell_setEditor(valueCell, DITEM_Text,
                          reference ? FTEITEM_LIST_TAG_VALUE_COMPARED_EDITOR : FTEITEM_LIST_TAG_VALUE_EDITOR);
    if (reference) {
        mdlListRow_setAppData(row, tlTChar_strdup(reference->value.c_str()));
        if (!reference->value.empty() && !valueMeets(kind, reference->value, value, model, level)) {
            if (compare.autoFix && isSingleValue(kind, reference->value, level)) {
                value = reference->value;
                compare.markFixed(valueCell);
            } else
                compare.markMismatch(valueCell);
        }
    }
    setText(valueCell, value);

    TChar display = displayCodeOf(entry ? entry->display : std::u16string(), definition);
    mdlListCell_setEditor(displayCell, DITEM_OptionButton,
                          compare.referencePassed ? FTEITEM_LIST_TAG_DISPLAY_COMPARED_EDITOR
                                                  : FTEITEM_LIST_TAG_DISPLAY_EDITOR);
    if (reference && !reference->display.empty() && reference->display[0] != u'2' && reference->display[0] != display) {
        if (compare.autoFix) {
            display = reference->display[0] == u'0' ? u'0' : u'1';
            compare.markFixed(displayCell);
        } else
            compare.markMismatch(displayCell);
    }
    setText(displayCell, displayName(display));
    mdlListModel_addRow(list, row);
}

// The reference entry of the tag (set, tag): its index in the reference's
// enumeration order, then that entry of the reference definitions.
bool referenceEntry(Entry& out, const std::u16string& set, const TChar* tag, const TagLists& reference,
                    const TChar* definitions, DgnModelRef* model)
{
    int index = tagValues_getTagIndex(set.c_str(), tag, reference.sets, reference.tags, model);
    if (index < 0)
        return false;
    std::vector<TChar> text(tlTChar_strlen(definitions) + 1, 0);
    if (tlStringAsList_getEntryToken(text.data(), definitions, u";", u"\"", index) != TLLIB_SUCCESS)
        return false;
    out = readEntry(text.data());
    return true;
}
}  // namespace

int tagValues_parseDefinition(ListModel* list, const TChar* setList, const TChar* tagList, const TChar* definitions,
                              const TChar* referenceSets, const TChar* referenceTags, const TChar* referenceDefinitions,
                              int* fixed, int* mismatched, DgnModelRef* model, TLSTRING_WILDCARD_Level level)
{
    if (!list || mdlListModel_getColumnCount(list) < EDIT_COLUMNS)
        return TLLIB_ERROR;
    Comparison compare{fixed, mismatched, gSettings.dialog.conform.iAutoFixTagValues != 0, dialog_getColourPalette(),
                       referenceSets || referenceTags || referenceDefinitions};
    bool compared = referenceSets && referenceTags && referenceDefinitions;
    TagLists reference{referenceSets, referenceTags};
    bool pairs = tagValues_isPairList(tagList);
    const TChar* entries = definitions ? definitions : u"";
    const TChar* p = pairs ? tagList : setList;
    TChar setName[TAGVALUES_MEMBER_LIMIT + 1];
    TChar tagName[TAGVALUES_MEMBER_LIMIT + 1] = {};
    for (int n; p && (n = tagValues_readListMember(setName, p)) != 0;) {
        p += n;
        if (pairs) {
            if ((n = tagValues_readListMember(tagName, p)) == 0)
                break;  // a last set without its tag
            p += n;
        }
        setName[TAGVALUES_HOST_SET_NAME_LIMIT] = 0;
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        if (mdlTag_getSetDef(&defs, &count, setName, model) != SUCCESS)
            continue;
        std::u16string set = setName;
        for (int i = 0; i < count; ++i) {
            if (pairs && tlTChar_strcmp(defs[i].name, tagName) != 0)
                continue;
            Entry required;
            bool hasReference =
                compared && referenceEntry(required, set, defs[i].name, reference, referenceDefinitions, model);
            Entry entry;
            bool hasEntry = nextEntry(entries, entry);
            addRow(list, set, defs[i], hasEntry ? &entry : nullptr, hasReference ? &required : nullptr, compare, model,
                   level);
        }
        mdlTag_freeSetDef(&defs);
    }
    return TLLIB_SUCCESS;
}

void tagValues_freeRowData(ListRow* row)
{
    void* data = mdlListRow_getAppData(row);
    mdlListRow_setAppData(row, nullptr);
    dlmSystem_mdlFree(data);
}

int tagValues_formatDefinition(ListModel* list, TChar** out)
{
    int rows = list ? mdlListModel_getRowCount(list) : 0;
    if (!out || rows <= 0)
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    for (int row = 0; row < rows; ++row) {
        const TChar* cells[EDIT_COLUMNS] = {};
        for (int column = COLUMN_TYPE; column < EDIT_COLUMNS; ++column)
            if (mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(list, row, column), &cells[column]) != SUCCESS)
                cells[column] = nullptr;
        int type = cells[COLUMN_TYPE] ? fteDialog_getTagValueFieldTypeInt(cells[COLUMN_TYPE]) : 0;
        int display = cells[COLUMN_DISPLAY] ? fteDialog_getTagValueFieldDisplayInt(cells[COLUMN_DISPLAY]) : 0;
        TChar value[VALUE_LIMIT + 1] = {};
        if (cells[COLUMN_VALUE])
            tlStringToken_formatCSV(value, cells[COLUMN_VALUE], u"`", nullptr, u"\"", false, VALUE_LIMIT);
        status = tlStringDynamic_addV(out, u"%d`%s`%d;", type, value, display);
    }
    return status;
}

void tagValues_destroyListModel(ListModel* list)
{
    if (list)
        mdlListModel_destroy(list, true);
}
