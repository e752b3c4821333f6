#include "tlItemType.h"

#include <string>
#include <vector>

#include "ItemTypeLibraries.h"
#include "mdlDgnLib.h"
#include "mdlModelRef.h"
#include "msListModel.h"
#include "tlListCell.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

const TChar kQuote[] = u"\"";
const TChar kBlank[] = u" ";

// ---- reading the selection text ---------------------------------------------------

// One entry of the selection text: whose property it is and what it sets.
struct SelectionEntry
{
    std::u16string names[3];  // library, item type, property
    bool hasRequired = false;
    Int32 required = 0;
    bool hasOption = false;
    Int32 option = 0;
    std::u16string value;
};

// Splits "<library>.<item type>.<property>" at its single dots, ".." standing
// for a "." of a name (read from the left: "A...B" is "A." and "B"). False
// unless it holds exactly three names.
bool splitPath(const std::u16string& path, std::u16string names[3])
{
    int found = 0;
    std::u16string name;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != u'.') {
            name += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == u'.') {
            name += u'.';
            ++i;
        } else {
            if (found == 2)
                return false;
            names[found++] = name;
            name.clear();
        }
    }
    if (found != 2)
        return false;
    names[2] = name;
    return true;
}

// The next cell of an entry (up to ",", quote-aware, blanks around it
// dropped), at most limit characters; the characters consumed.
int readCell(TChar cell[TLITEMTYPE_TEXT_SIZE], const TChar* at, int limit)
{
    return tlStringToken_getTTokenExtN(cell, at, kBlank, kBlank, nullptr, u",", nullptr, kQuote, limit);
}

bool readEntry(const TChar* text, SelectionEntry& entry)
{
    TChar cell[TLITEMTYPE_TEXT_SIZE];
    const TChar* at = text;
    at += readCell(cell, at, TLITEMTYPE_TEXT_MAX);
    if (!splitPath(cell, entry.names))
        return false;
    at += readCell(cell, at, TLITEMTYPE_TEXT_MAX);
    if ((entry.hasRequired = cell[0] != 0))
        entry.required = tlTChar_atoi(cell) == 1 ? 1 : 0;
    at += readCell(cell, at, TLITEMTYPE_TEXT_MAX);
    if ((entry.hasOption = cell[0] != 0))
        entry.option = tlTChar_atoi(cell);
    readCell(cell, at, TLITEMTYPE_VALUE_MAX);
    entry.value = cell;
    return true;
}

// The entries of the selection text, in order (entries up to ";", blanks
// around them dropped, quote-aware, at most TLITEMTYPE_TEXT_MAX characters).
std::vector<SelectionEntry> readSelection(const TChar* selection)
{
    std::vector<SelectionEntry> entries;
    if (!selection)
        return entries;
    TChar text[TLITEMTYPE_TEXT_SIZE];
    const TChar* at = selection;
    while (int used = tlStringToken_getTTokenExtN(text, at, kBlank, kBlank, nullptr, u";", nullptr, kQuote,
                                                  TLITEMTYPE_TEXT_MAX)) {
        at += used;
        SelectionEntry entry;
        if (readEntry(text, entry))
            entries.push_back(entry);
    }
    return entries;
}

// What every entry naming the property sets, later entries over earlier ones.
void applySelection(TLLIB_ITEMTYPE_ENTRY& property, const std::vector<SelectionEntry>& selection, const TChar* library,
                    const TChar* itemType, const TChar* name)
{
    for (const SelectionEntry& entry : selection) {
        if (entry.names[0] != library || entry.names[1] != itemType || entry.names[2] != name)
            continue;
        if (entry.hasRequired)
            property.required = entry.required;
        if (entry.hasOption)
            property.option = entry.option;
        tlString_copyN(property.value, entry.value.c_str(), TLITEMTYPE_VALUE_MAX);
    }
}

// ---- building the tree -------------------------------------------------------------

TLLIB_LINKEDLISTNODE* addNode(TLLIB_LINKEDLISTNODE* list, TLLIB_LINKEDLISTNODE* parent, TLLIB_ITEMTYPE_ENTRY& entry,
                              TLITEMTYPE_KIND kind, const TChar* name)
{
    entry.kind = kind;
    tlString_copyN(entry.name, name, TLITEMTYPE_TEXT_MAX);
    return tlList_insertChildNode(list, parent, true, &entry);
}

// Adds the file's libraries that can be obtained, with their item types
// and properties, below the list head. 0; TLLIB_ERROR when memory runs out.
int fillFromFile(TLLIB_LINKEDLISTNODE* list, const DgnFile* file, const std::vector<SelectionEntry>& selection)
{
    ItemTypeLibraries libraries(file);
    for (size_t l = 0; l < libraries.GetCount(); ++l) {
        const ItemTypeLibrary* library = libraries.GetLibraryByIndex(l);
        if (!library)
            continue;
        TLLIB_ITEMTYPE_ENTRY libraryEntry{};
        TLLIB_LINKEDLISTNODE* libraryNode = addNode(list, list, libraryEntry, TLITEMTYPE_Library, library->GetName());
        if (!libraryNode)
            return TLLIB_ERROR;
        for (size_t t = 0; t < library->GetItemTypeCount(); ++t) {
            const ItemType* itemType = library->GetItemTypeByIndex(t);
            TLLIB_ITEMTYPE_ENTRY typeEntry{};
            TLLIB_LINKEDLISTNODE* typeNode =
                addNode(list, libraryNode, typeEntry, TLITEMTYPE_ItemType, itemType->GetName());
            if (!typeNode)
                return TLLIB_ERROR;
            for (size_t p = 0; p < itemType->GetPropertyCount(); ++p) {
                const CustomProperty* property = itemType->GetPropertyByIndex(p);
                TLLIB_ITEMTYPE_ENTRY entry{};
                entry.propertyType = property->GetType();
                entry.isArray = property->IsArray() ? 1 : 0;
                entry.reserved = 2;
                applySelection(entry, selection, library->GetName(), itemType->GetName(), property->GetName());
                if (!addNode(list, typeNode, entry, TLITEMTYPE_Property, property->GetName()))
                    return TLLIB_ERROR;
            }
        }
    }
    return TLLIB_SUCCESS;
}

int fillFromDgnLibrary(DgnFile* file, const WChar* /*fileName*/, void* list)
{
    fillFromFile(static_cast<TLLIB_LINKEDLISTNODE*>(list), file, {});
    return 0;  // on to the next library
}

// ---- writing the selection text ----------------------------------------------------

// The node's member of a row (column 0's value); null for a row without one.
TLLIB_ITEMTYPE_ENTRY* rowEntry(ListModel* model, int row)
{
    MSValueDescr value;
    if (tlListCell_getValue(mdlListModel_getCellAtIndexes(model, row, 0), &value) != TLLIB_SUCCESS)
        return nullptr;
    auto* node = static_cast<TLLIB_LINKEDLISTNODE*>(value.GetPointer());
    return node ? static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member) : nullptr;
}

// The display text of a cell; empty for a cell that is not there.
const TChar* displayText(ListModel* model, int row, int column)
{
    const TChar* text = nullptr;
    tlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return text ? text : u"";
}

// The cell's value as a whole number: a number, or a text that is one (the
// value, else the display text).
bool cellInteger(ListCell* cell, const TChar* shown, Int32* number)
{
    MSValueDescr value, converted;
    if (tlListCell_getValue(cell, &value) != TLLIB_SUCCESS)
        return false;
    if (!value.ConvertTo(VALUEFMT_Int32, converted) && !MSValueDescr(shown).ConvertTo(VALUEFMT_Int32, converted))
        return false;
    *number = converted.GetLong();
    return true;
}

// Takes a property row's choices into its entry; true when the property is
// marked (required, given a value or given a regex level above 0).
bool takeRow(ListModel* model, int row, TLLIB_ITEMTYPE_ENTRY& entry)
{
    bool marked = false;
    Int32 required = 0;
    if (displayText(model, row, 1)[0] &&
        tlListCell_getIntegerValue(mdlListModel_getCellAtIndexes(model, row, 1), &required) == TLLIB_SUCCESS) {
        if (required == 1) {
            entry.required = 1;
            marked = true;
        } else if (required == 0) {
            entry.required = 0;
        }
    }
    // The value column shows the value: a value the user emptied is gone.
    const TChar* value = displayText(model, row, 3);
    tlString_copyN(entry.value, value, TLITEMTYPE_VALUE_MAX);
    if (value[0])
        marked = true;
    const TChar* option = displayText(model, row, 4);
    Int32 number = 0;
    if (option[0] && cellInteger(mdlListModel_getCellAtIndexes(model, row, 4), option, &number) && number >= 0 &&
        number <= 5) {
        entry.option = number;
        // Level 0 is every row's default; a chosen level is a requirement of its own.
        if (number > 0)
            marked = true;
    }
    return marked;
}

// Doubles every "." of a name.
std::u16string escapeDots(const TChar* name)
{
    std::u16string out;
    for (const TChar* c = name; *c; ++c) {
        out += *c;
        if (*c == u'.')
            out += u'.';
    }
    return out;
}

// A cell that would not read back as it stands unless quoted: it holds the
// quote or begins or ends with a blank (which the reader drops).
bool mustQuote(const std::u16string& text)
{
    return !text.empty() && (text.find(u'"') != std::u16string::npos || text.front() == u' ' || text.back() == u' ');
}

int appendEntry(TChar** selection, const TChar* library, const TChar* itemType, const TLLIB_ITEMTYPE_ENTRY& entry)
{
    std::u16string path = escapeDots(library) + u'.' + escapeDots(itemType) + u'.' + escapeDots(entry.name);
    std::u16string value = entry.value;
    TChar* text = nullptr;
    tlStringToken_formatCSVExtV(&text, u",", nullptr, kQuote, mustQuote(path), u"%s", path.c_str());
    tlStringDynamic_add(&text, u",");
    tlStringToken_formatCSVExtV(&text, u",", nullptr, kQuote, false, u"%d", entry.required);
    tlStringDynamic_add(&text, u",");
    tlStringToken_formatCSVExtV(&text, u",", nullptr, kQuote, false, u"%d", entry.option);
    tlStringDynamic_add(&text, u",");
    tlStringToken_formatCSVExtV(&text, u",", nullptr, kQuote, mustQuote(value), u"%s", value.c_str());
    int status = TLLIB_ERROR;
    if (text) {
        // An entry holding ";" or a quote is quoted whole, so that the entry
        // reader hands the inner quotes on to the cell reader.
        status = *selection && **selection ? tlStringDynamic_add(selection, u";") : TLLIB_SUCCESS;
        if (status == TLLIB_SUCCESS)
            status = tlStringToken_formatCSVExt(selection, text, u";", kQuote, kQuote, false);
    }
    tlStringDynamic_free(&text);
    return status;
}

}  // namespace

TLLIB_LINKEDLISTNODE* tlItemType_buildTree(DgnModelRef* model, bool includeLibraries, const TChar* selection)
{
    if (!mdlModelRef_getDgnModel(model))
        return nullptr;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(TLLIB_ITEMTYPE_ENTRY), TLLIB_LIST_FLAG_CHILDREN, 0, 1);
    if (!list)
        return nullptr;
    if (fillFromFile(list, mdlModelRef_getDgnFile(model), readSelection(selection)) == TLLIB_SUCCESS &&
        includeLibraries)
        mdlDgnLib_iterate(DGNLIB_ITERATE_General | DGNLIB_ITERATE_ItemTypes, fillFromDgnLibrary, list);
    return list;
}

int tlItemType_listModelToString(ListModel* model, TChar** selection)
{
    if (!model || !selection)
        return TLLIB_ERROR;
    const TChar* library = u"";
    const TChar* itemType = u"";
    int rows = mdlListModel_getRowCount(model);
    for (int row = 0; row < rows; ++row) {
        TLLIB_ITEMTYPE_ENTRY* entry = rowEntry(model, row);
        if (!entry)
            continue;
        if (entry->kind == TLITEMTYPE_Library)
            library = entry->name;
        else if (entry->kind == TLITEMTYPE_ItemType)
            itemType = entry->name;
        else if (entry->kind == TLITEMTYPE_Property && takeRow(model, row, *entry))
            appendEntry(selection, library, itemType, *entry);
    }
    return TLLIB_SUCCESS;
}
