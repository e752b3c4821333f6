/*
 * Turns the enter-data fields of a cell's texts into editable rows, shows them in a box and packs
 * the edited rows back into one requirement string. Data runs from the cell to rows and on to a
 * list model, and after OK from the shown model back to rows and into the settings. A field is
 * known just by its running number across the cell, so the row order must stay the same on the way
 * in and on the way out. The commands either edit the feature's own cell or start a pick; both
 * meet in one helper that builds the model and opens the box.
 */
#include "fteEDF.h"

#include <cstdio>
#include <cstring>

#include "comSymbWriteCell.h"
#include "dialog.h"
#include "fteCell.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {
// Both %d take an int: first the limit, then the length in use, in the order tellTooLong passes
// them.
const char* const TOO_LONG =
    "There are too many definitions defined for the Enter Data Field requirements. The current upper limit for "
    "Data Fields is %d characters, and the current length used is %d.\n\nYou will need to reduce the number of "
    "requirements. Contact Kelvra Software for more information.";

// Strips blanks, not tabs or line breaks. A text of nothing but blanks gives an empty string,
// which both callers take as no requirement.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Without this exit npos would reach substr as a start position, and substr throws for a start
    // beyond the end.
    if (first == std::string::npos)
        return {};
    // For "  AB " the first index is 2 and the last 3, so 3 - 2 + 1 = 2 characters are taken.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One entry, quoted when it holds a separator or a quote.
std::string entry(int field, const std::string& required)
{
    // The number is inside the quotes too: field 3 requiring A,B gives "3=A,B". Unquoted, its
    // comma would split the entry in two when the list is read.
    std::string plain = std::to_string(field) + "=" + required;
    if (plain.find_first_of(",\"") == std::string::npos)
        return plain;
    std::string quoted = "\"";
    // Doubling keeps an inner quote from ending the entry early: 2=6" becomes "2=6""", one quote
    // opening, two for the inner one and one closing.
    for (char c : plain)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void tellTooLong(int limit, int length)
{
    std::u16string format = tlConv_fromNarrow(TOO_LONG);
    TChar text[600] = {};
    tlTChar_snprintf(text, 600, format.c_str(), limit, length);
    mdlDialog_openMessageBox(MSGBOX_ERROR, text, MSGBOX_ICON_Warning);
}

// Depth-first search that also goes down into tab pages, which are dialogs with an item list of
// their own. The first match in item order wins; null means neither this dialog nor a page below
// it holds the item.
RawItemHdr* findIn(MSDialog* dialog, int type, int id)
{
    for (DialogItem* item : dialog->items) {
        RawItemHdr* raw = item ? item->rawItemP : nullptr;
        if (!raw)
            continue;
        if (raw->itemType == type && raw->id == id)
            return raw;
        for (auto& page : raw->tabPages)
            if (RawItemHdr* inner = findIn(page.get(), type, id))
                return inner;
    }
    return nullptr;
}
}  // namespace

// Walks the texts in order and the fields within each, so a row's index plus one is the field's
// number over the whole cell. fteEDF_listFromRows numbers the same way, which is what lets a list
// be read back for the same cell.
std::vector<FTEEDF_ROW> fteEDF_rowsFromFields(const COMSYMB_DATAFIELD_LIST& fields, const char* requirements,
                                              std::vector<int>* lengths)
{
    std::vector<FTEEDF_ROW> rows;
    std::u16string list = tlConv_fromNarrow(requirements);
    // Counts texts for the label, including those without fields. It is not the number used in the
    // list; that one comes from the count of rows.
    int textNumber = 0;
    for (const COMSYMB_DATAFIELD_RECORD& record : fields.records) {
        ++textNumber;
        size_t previousEnd = 0;  // characters of the text before the field
        int fieldNumber = 0;
        for (const TextEDField& field : record.fields) {
            ++fieldNumber;
            char label[64] = {};
            if (record.fields.size() == 1)
                std::snprintf(label, sizeof label, "%d) ", textNumber);
            else
                std::snprintf(label, sizeof label, "%d-%d) ", textNumber, fieldNumber);
            FTEEDF_ROW row{label, {}};
            // field.start counts from 1 and becomes a zero-based offset; a start of 0 or less is
            // taken as the start of the text.
            const size_t start = field.start > 0 ? size_t(field.start) - 1 : 0;
            if (start > 0) {
                // For "Dia ___ Len __" with fields at 5 (length 3) and 13 (length 2), the first
                // takes substr(0, 4), "Dia ", and the second substr(7, 5), " Len ". The conditions
                // keep the count from wrapping when fields touch or overlap, and keep substr from
                // throwing when the previous field ended past the text.
                std::u16string between = start > previousEnd && previousEnd < record.text.size()
                                             ? record.text.substr(previousEnd, start - previousEnd)
                                             : std::u16string();
                row.label += tlConv_toNarrow(between) + std::string(field.len, '_');
            }
            previousEnd = start + field.len;
            // A null pointer and an empty list are different cases: null proposes the cell's own
            // contents, while an empty list leads to "*" in the branch below.
            if (list.empty() && !requirements) {
                std::u16string content = start < record.text.size() ? record.text.substr(start, field.len) : u"";
                std::string narrow = tlConv_toNarrow(content);
                // Leading blanks of the content stay in the row here; they go when the rows are
                // packed.
                row.required = trimmed(narrow).empty() ? "*" : narrow;
            } else {
                // One character more than the limit leaves room for the terminating zero.
                TChar value[FTEEDF_LIMIT + 1] = {};
                // rows does not hold this field yet, so its size plus one is the number of the
                // field being built: with four rows done, entry 5 is looked up.
                const bool found =
                    !list.empty() && comSymb_getDataFieldValue(value, list.data(), static_cast<int>(rows.size()) + 1,
                                                               FTEEDF_LIMIT) == TLLIB_SUCCESS;
                row.required = found ? tlConv_toNarrow(value) : "*";
            }
            // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // the whole text is erased.
            row.required.erase(row.required.find_last_not_of(' ') + 1);
            // Pushed in step with the rows, so that lengths[i] belongs to rows[i].
            if (lengths)
                lengths->push_back(field.len);
            rows.push_back(row);
        }
    }
    return rows;
}

// Packs in two passes: the entries are first joined in full to learn the length that is reported,
// and joined again up to the limit if that length exceeds it.
std::string fteEDF_listFromRows(const std::vector<FTEEDF_ROW>& rows, int limit, int* fullLength)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string required = trimmed(rows[i].required);
        // A row left out still uses up its number: the rows AB, *, C give 1=AB,3=C.
        if (!required.empty() && required != "*")
            entries.push_back(entry(static_cast<int>(i) + 1, required));
    }
    std::string whole;
    for (const std::string& e : entries)
        whole += (whole.empty() ? "" : ",") + e;
    // Set before the limit is checked, so the caller learns the uncut length even when entries are
    // dropped.
    if (fullLength)
        *fullLength = static_cast<int>(whole.size());
    if (static_cast<int>(whole.size()) <= limit)
        return whole;
    tellTooLong(limit, static_cast<int>(whole.size()));
    // Only whole entries are kept: a shortened entry would require another
    // text of its field.
    std::string kept;
    for (const std::string& e : entries) {
        // The separator counts too. With limit 10 and the entries 1=AB, 2=CDE and 3=F, the sizes
        // are 4, then 4 + 1 + 5 = 10, which still fits, then 14, so 1=AB,2=CDE is kept.
        const size_t grown = kept.size() + (kept.empty() ? 0 : 1) + e.size();
        // Stops at the first entry that does not fit instead of trying shorter ones after it, so
        // the kept entries are an unbroken run from the start of the list.
        if (grown > static_cast<size_t>(limit))
            break;
        kept += (kept.empty() ? "" : ",") + e;
    }
    return kept;
}

ListModel* fteEDF_listModelFromRows(const std::vector<FTEEDF_ROW>& rows, const std::vector<int>& lengths)
{
    ListModel* model = mdlListModel_create(2);
    for (size_t i = 0; i < rows.size(); ++i) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), tlConv_fromNarrow(rows[i].label).c_str(), true);
        ListCell* required = mdlListRow_getCellAtIndex(row, 1);
        mdlListCell_setStringValue(required, tlConv_fromNarrow(rows[i].required).c_str(), true);
        // lengths may be shorter than rows; a row without a length gets 0.
        mdlListCell_setInfoField(required, 0, i < lengths.size() ? lengths[i] : 0);
        mdlListCell_setEditor(required, DITEM_Text, FTEITEM_LIST_DATA_FIELD_EDITOR);
        mdlListModel_addRow(model, row);
    }
    return model;
}

// After OK the texts of column 1 are read back from the shown model and packed by
// fteEDF_listFromRows, which may open a message of its own when they exceed the limit.
int fteEDF_showDataFieldsDialog(ListModel* model, char* out, int limit)
{
    if (!model || !out)
        return TLLIB_ERROR;
    TChar* hints = nullptr;
    tlStringMatch_buildWildcardHints(&hints, TLSTRING_WILDCARD_Level(symbologyDialog.dataFieldRegex));
    TChar* prompt = nullptr;
    tlStringDynamic_addV(&prompt,
                         u"Enter the required characters for each Enter Data Field by selecting the row number and "
                         u"clicking the left button in the 'Match String' column to edit the text. Supported "
                         u"wildcard characters are described below:\n\n%s",
                         hints ? hints : u"");
    tlStringDynamic_free(&hints);
    const int widths[] = {150, 210};
    // The box writes what it showed back into the model it is given: a copy,
    // so that the caller's model is left as it was.
    ListModel* shown = mdlListModel_copy(model);
    int answer = tlDialogMsgBox_listBoxSelectOKCancel(
        nullptr, u",", u"\"", shown, nullptr, prompt, u"Enter-Data-Field Requirements", nullptr,
        u"Data Field #,Match String", nullptr, 471638800u, false, widths, -1, TLDIALOG_MSGBOX_ICON_INFORMATION);
    tlStringDynamic_free(&prompt);
    std::vector<FTEEDF_ROW> rows;
    // The answer is part of the loop condition, so nothing is read after a cancel. The labels stay
    // empty because packing needs just the row's position and its required text.
    for (int i = 0; answer == ACTIONBUTTON_OK && i < mdlListModel_getRowCount(shown); ++i) {
        const WChar* text = nullptr;
        mdlListCell_getStringValue(mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(shown, i), 1), &text);
        rows.push_back({"", tlConv_toNarrow(text)});
    }
    // Done before the answer is checked, so that OK and cancel both release the copy; the texts
    // are already in rows.
    mdlListModel_destroy(shown, true);
    if (answer != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::string list = fteEDF_listFromRows(rows, limit);
    // fteEDF_listFromRows keeps the text within the limit, so with its zero it takes at most limit
    // + 1 bytes.
    std::memcpy(out, list.c_str(), list.size() + 1);
    return TLLIB_SUCCESS;
}

int fteEDF_countRequirements(const char* list)
{
    if (!list || !*list)
        return 0;
    // Counting respects quotes: "1=A,B",2=C has two entries, not three.
    return static_cast<int>(tlStringAsList_getCount(tlConv_fromNarrow(list).c_str(), u",", u"\"", false));
}

void fteEDF_updateLabel()
{
    MSDialog* dialog = mdlDialog_find(FTEEDF_CELL_DIALOG_ID, nullptr);
    RawItemHdr* label = dialog ? findIn(dialog, DITEM_Label, FTEEDF_LABEL) : nullptr;
    if (!label)
        return;
    const int count = fteEDF_countRequirements(symbologyDialog.symbology.cellDataFields);
    TChar text[64] = {};
    if (count == 0)
        tlTChar_snprintf(text, 64, u"<No Data Fields Defined>");
    else if (count == 1)
        tlTChar_snprintf(text, 64, u"One Mandatory Data Field");
    else
        tlTChar_snprintf(text, 64, u"%d Mandatory Data Fields", count);
    // The label may sit on a tab page, so the text is set through the label's own dialog and
    // index, not through the dialog found above.
    mdlDialog_itemSetLabel(label->ownerDialog, label->itemIndex, text);
}

// ---- from a cell ----
namespace {
const TChar* const NO_CELL = u"A cell must be selected before you can define the required Data Fields.";
const TChar* const NO_DEFINITION =
    u"A definition for cell '%s' could not be found.\n\nMake sure the cell exists in the appropriate library, and "
    u"the correct cell library is defined in your active cell search path.";
const TChar* const OTHER_NAME =
    u"WARNING: The current feature is defined with the cell name '%s', but you have chosen a cell with name "
    u"'%s'.\n\nYou need to choose a cell with the correct name in order to read the Enter Data Fields correctly.";
const TChar* const NOT_IN_LIBRARY =
    u"WARNING: The cell you have chosen: '%s' is not defined in the cell library '%s'.\n\nYou need to choose a "
    u"cell that matches the the current feature in order to read the Enter Data Fields correctly.";

// The rows of the cell's fields in a new model shown in the box, whose OK
// writes the list into out. True on OK.
bool editInBox(MSElementDescr* cell, const char* requirements, char* out)
{
    ListModel* model = mdlListModel_create(2);
    // The box does not open when the cell gave no rows; the result is then false, just as after a
    // cancel.
    const bool shown = fteEDF_setListModelFromCellAndString(model, cell, requirements) == TLLIB_SUCCESS &&
                       fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT) == TLLIB_SUCCESS;
    mdlListModel_destroy(model, true);
    return shown;
}

// The feature's cell: found by its name pattern when the name is checked,
// else chosen in the selector (the choice becomes the cell name). Empty
// when none was found or chosen.
std::u16string cellOfFeature(TLLIB_SYMBOLOGYDIALOG* settings, bool libraryUnavailable)
{
    const std::u16string pattern = tlConv_fromNarrow(settings->symbology.cellName);
    TChar name[TLCELL_NAME_SIZE] = {};
    // With the name check on, a match ends the search here and the stored pattern stays as it is.
    // Otherwise the selector follows, starting from the stored name.
    if (settings->cellNameToggle &&
        tlCell_findCellWithWildcards(name, nullptr, pattern.c_str(), nullptr, nullptr, true, true,
                                     TLSTRING_WILDCARD_Level(settings->cellNameRegex)) == TLLIB_SUCCESS)
        return name;
    tlString_copyN(name, pattern.c_str(), TLCELL_NAME_SIZE - 1);
    TChar description[256] = {};
    bool trueScale = false, scaleLock = false;
    if (dialog_getCellFromSelector(name, description, !settings->cellNameToggle, libraryUnavailable,
                                   tlConv_fromNarrow(settings->symbology.cellLibrary).c_str(), nullptr, &trueScale,
                                   &scaleLock, 2, nullptr, false, false, false, u"", u"", u"", 0, 0, nullptr,
                                   mdlModelRef_getActive()) != TLLIB_SUCCESS ||
        !name[0])
        return u"";
    // The cell name is a fixed-size field: a longer name is cut at its last
    // whole character.
    std::memset(settings->symbology.cellName, 0, sizeof settings->symbology.cellName);
    tlConv_toNarrowN(settings->symbology.cellName, sizeof settings->symbology.cellName, name);

    return name;
}

void pickAccepted(UInt32 filePos, DgnModelRef* model) { fteEDF_readDataFieldsFromCell(filePos, model); }

void pickAgain() { mdlDialog_cmdNumberQueue(false, mdlCommandNumber(FTEEDF_CMD_PICK), nullptr, CMDQUEUE_ALL_TASKS); }

// Whether the picked cell may give the feature its fields; a wrong cell is
// told and the pick starts again.
bool pickedCellFits(const TChar* name)
{
    const ELEMENT_SYMBOLOGY& edited = symbologyDialog.symbology;
    const std::u16string featureCell = tlConv_fromNarrow(edited.cellName);
    // The whole name is compared, ignoring case; the wildcard search of cellOfFeature plays no
    // part here.
    if (symbologyDialog.cellNameToggle && tlTChar_strcmpi(featureCell.c_str(), name) != 0) {
        tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Warning, OTHER_NAME, featureCell.c_str(), name);
        pickAgain();
        return false;
    }
    if (symbologyDialog.cellLibraryToggle) {
        const std::u16string library = tlConv_fromNarrow(edited.cellLibrary);
        // The library has to be attached before the name is looked up in it. A library that cannot
        // be attached counts as not holding the cell.
        if (tlCell_attachLibrary(nullptr, library.c_str(), nullptr, false, false) != TLLIB_SUCCESS ||
            !tlCell_existsInLibrary(name)) {
            tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Warning, NOT_IN_LIBRARY, name, library.c_str());
            pickAgain();
            return false;
        }
    }
    return true;
}
}  // namespace

int fteEDF_setListModelFromCellAndString(ListModel* model, MSElementDescr* cell, const char* requirements)
{
    if (!model || !cell)
        return TLLIB_ERROR;
    COMSYMB_DATAFIELD_LIST* fields = nullptr;
    // The cell's own model is preferred; a descriptor without one is read against the active
    // model.
    comSymb_getDataFieldList(cell, cell->h.modelRef ? cell->h.modelRef : mdlModelRef_getActive(), &fields);
    std::vector<int> lengths;
    const std::vector<FTEEDF_ROW> rows =
        fields ? fteEDF_rowsFromFields(*fields, requirements, &lengths) : std::vector<FTEEDF_ROW>();
    // The rows hold their own strings, so the field list can go as soon as they are built.
    comSymb_freeDataFieldList(&fields);
    if (rows.empty())
        return TLLIB_ERROR;
    // The rows are built in a model of their own and then copied across, since a row is made for
    // one model.
    ListModel* built = fteEDF_listModelFromRows(rows, lengths);
    for (int i = 0; i < mdlListModel_getRowCount(built); ++i)
        mdlListModel_addRow(model, mdlListRow_copy(mdlListModel_getRowAtIndex(built, i), model));
    mdlListModel_destroy(built, true);
    return TLLIB_SUCCESS;
}

void fteEDF_editDataFields(TLLIB_SYMBOLOGYDIALOG* settings, const char* requirements)
{
    if (!settings)
        return;
    // Attached before the cell is looked for. With the library check off this is false as well,
    // and the selector is told that the library is unavailable.
    const bool libraryAttached =
        settings->cellLibraryToggle &&
        tlCell_attachLibrary(nullptr, tlConv_fromNarrow(settings->symbology.cellLibrary).c_str(), nullptr, false,
                             false) == TLLIB_SUCCESS;
    const std::u16string name = cellOfFeature(settings, !libraryAttached);
    if (name.empty()) {
        tlDialog_openMessageBox(MSGBOX_INFO, NO_CELL, MSGBOX_ICON_Warning);
        return;
    }
    // Comes after cellOfFeature, so a cell chosen in the selector has become the cell name even
    // when the data-field check is off.
    if (!settings->dataFieldsToggle)
        return;
    MSElementDescr* cell = nullptr;
    if (tlCell_getElmDscrExt(&cell, name.c_str(), nullptr, nullptr, nullptr, 0, 0, false, false,
                             mdlModelRef_getActive(), true) != TLLIB_SUCCESS ||
        !cell) {
        tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Warning, NO_DEFINITION, name.c_str());
        return;
    }
    // requirements may be the very buffer that receives the result, as in fte_editDataFieldsKeyin.
    // That works because it is read into the model before the new list is written. After a cancel
    // the buffer keeps its text.
    editInBox(cell, requirements, settings->symbology.cellDataFields);
    mdlElmdscr_freeAll(&cell);
}

void fteEDF_readDataFieldsFromCell(UInt32 filePos, DgnModelRef* model)
{
    MSElementDescr* cell = nullptr;
    // A zero result means that nothing was read, the opposite of the status calls below.
    if (!mdlElmdscr_read(&cell, filePos, model, 0, nullptr) || !cell)
        return;
    TChar name[TLCELL_NAME_SIZE] = {};
    // The name must be read before it can be compared. pickedCellFits stands before the toggle, so
    // its warnings appear even when the data-field check is off.
    if (tlCell_extractName(name, &cell->el) == SUCCESS && pickedCellFits(name) && symbologyDialog.dataFieldsToggle) {
        // Started before the box opens, so that the pick is no longer the running command while
        // the user edits.
        mdlState_startDefaultCommand();
        if (editInBox(cell, nullptr, symbologyDialog.symbology.cellDataFields))
            fteDialog_saveChanges();
    }
    mdlElmdscr_freeAll(&cell);
}

int fte_editDataFieldsKeyin(const TChar*)
{
    fteEDF_editDataFields(&symbologyDialog, symbologyDialog.symbology.cellDataFields);
    // Saved whatever the box answered, because the selector may have changed the cell name before
    // a cancel.
    fteDialog_saveChanges();
    return 0;
}

int fte_readDataFieldsFromCellKeyin(const TChar*)
{
    fteCell_startPick(pickAccepted);
    return 0;
}

int fte_editDataFieldsFromCellKeyin(const TChar*)
{
    // Null in place of the stored list makes the rows start from the cell's own contents.
    fteEDF_editDataFields(&symbologyDialog, nullptr);
    fteDialog_saveChanges();
    return 0;
}
