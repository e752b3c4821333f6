// fileHooks: the hooks of the import and export dialogs.
#include "fileHooks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "featureTable.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "fileItemIds.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msListModel.h"
#include "standard.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlListObject.h"
#include "tlStringDynamic.h"
#include "tlStringList.h"
#include "tlTChar.h"
#include "toolsEnterText.h"

namespace {
using U16 = std::u16string;

constexpr int CANCEL_BUTTON = -4;
constexpr int ODBC_COLUMN_ROWS_MAX = 17;

// Gives the shared import settings by reference. The dialogs below edit this one block in place,
// so a change made in one hook is seen by the next.
IMPORT_DIALOG_SETTINGS& settings() { return gSettings.dialog.importDialog; }

// The column count from the settings goes through fileCSV_getNumColumns, so the column list, the
// preview and the database boxes work with the same number.
int columnCount() { return fileCSV_getNumColumns(settings().dNumColumns); }

// The column name shown for a code: "<Ignore>" for 0, empty for a code
// without a name.
U16 columnName(int code)
{
    if (code == FILECSV_FIELD_IGNORE)
        return u"<Ignore>";
    TChar name[FILECSV_FIELD_NAME_SIZE] = {};
    if (fileCSV_getFieldName(name, code) != TLLIB_SUCCESS)
        return U16();
    return name;
}

// Returns null for a null dialog or an absent item. Hooks shared by several dialogs rely on this
// to look up items that a given dialog may not have.
RawItemHdr* item(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

// The number-of-columns spin box stops at the dialog's maximum (the host
// holds typed values within it).
void setColumnSpinMaximum(MSDialog* dialog, const TChar* maximum)
{
    mdlDialog_textSetInfo(item(dialog, DITEM_SpinBox, FILEHOOKS_COLUMN_SPIN), nullptr, maximum, nullptr, nullptr, -1,
                          false);
}

// ---- the column choice ---------------------------------------------------------------------------
// The list box whose cell the field editor is open on: the preview, else
// the column list; its edit cell's row and column.
struct EditedCell
{
    RawItemHdr* listBox = nullptr;
    ListCell* cell = nullptr;
};

// Looks at the preview first and then at the column list, and takes the first with an open edit
// cell. An empty result means that no field is being edited, which callers test through cell.
EditedCell editedCell(MSDialog* dialog)
{
    for (int id : {FILEHOOKS_PREVIEW_LIST, FILEHOOKS_COLUMN_LIST}) {
        RawItemHdr* listBox = item(dialog, DITEM_ListBox, id);
        ListCell* cell = listBox ? mdlDialog_listBoxGetEditCell(listBox) : nullptr;
        if (cell)
            return {listBox, cell};
    }
    return {};
}

// The editor starts: the cell's text becomes the active field name.
void startColumnChoice(MSDialog* dialog)
{
    EditedCell edited = editedCell(dialog);
    if (!edited.cell)
        return;
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(edited.cell, &text);
    std::string name = tlConv_toNarrow(text);
    // strncpy adds no terminator when the name fills the buffer, so the last byte is set by hand.
    std::strncpy(settings().cActiveFieldTypeA, name.c_str(), sizeof settings().cActiveFieldTypeA - 1);
    settings().cActiveFieldTypeA[sizeof settings().cActiveFieldTypeA - 1] = 0;
}

// The choice changed: the cell shows it and the column takes its code (the
// preview: the cell's column; the column list: the cell's row).
bool applyColumnChoice(MSDialog* dialog)
{
    EditedCell edited = editedCell(dialog);
    if (!edited.cell)
        return false;
    U16 name = tlConv_fromNarrow(settings().cActiveFieldTypeA);
    // The cell's text changes even if the column number falls outside the range tested below; only
    // the stored code depends on that test.
    mdlListCell_setStringValue(edited.cell, name.c_str(), true);
    int column = edited.listBox->id == FILEHOOKS_PREVIEW_LIST ? edited.listBox->editColumn : edited.listBox->editRow;
    // The bound keeps the write inside iFieldTypesA. Editing column 3 of the preview, or row 3 of
    // the column list, sets iFieldTypesA[3]. A name that isn't known is stored as the ignore code.
    if (column >= 0 && column < CSV_MAX_COLUMNS)
        settings().iFieldTypesA[column] = fileHooks_getFieldCodeFromName(name.c_str());
    return true;
}

// Imports the preview again from the last import file with the current separators, skip rules,
// field types and widths, and then updates the dialog from the result.
void refreshPreview(MSDialog* dialog)
{
    IMPORT_DIALOG_SETTINGS& csv = settings();
    fileCSV_importPreview(dialog, gSettings.sLastImportFile, csv.cSeparatorA, csv.cTextQualifierA, csv.cSkipCharsA,
                          csv.cCommentSymbolsA, csv.dSkipLines, csv.iFieldTypesA, csv.iColWidthsA, csv.wildcardLevel,
                          csv.cCharEncodingA);
    fileCSV_importPreviewUpdateDialog(dialog);
}

// Tests the item id alone, so it holds for the editor opened from the preview as well as from the
// column list.
bool isFieldEditor(const DialogItemMessage* m)
{
    return m->dialogItemP && m->dialogItemP->id == FILEHOOKS_FIELD_EDITOR;
}

// ---- the database import's lists --------------------------------------------------------------------
StringList* newList() { return mdlStringList_create(0, 1); }

// Hands the list over to the combo box and destroys the one it replaces. Each box therefore needs
// a list of its own: sharing one between two boxes would destroy it twice. Passing null just frees
// the current list.
void setComboList(RawItemHdr* combo, StringList* list)
{
    StringList* old = mdlDialog_comboBoxGetStrListP(combo);
    mdlDialog_comboBoxSetStrListP(combo, list);
    // The old list is destroyed after the new one is in place, so the box doesn't point at freed
    // memory. Setting the same list again leaves it alive.
    if (old && old != list)
        mdlStringList_destroy(old);
}

// The tables of the database named in the settings.
StringList* tablesOfDatabase()
{
    StringList* tables = nullptr;
    if (settings().cDatabaseNameA[0] &&
        fileImport_attachDatabase(settings().cDatabaseNameA, sizeof settings().cDatabaseNameA) == TLLIB_SUCCESS)
        tlDB_describeDatabase(&tables);
    // Without a database, or when attaching fails, the caller gets an empty list instead of null.
    // The caller owns the result and passes it on to a combo box.
    return tables ? tables : newList();
}

// Creates a new list on each call, empty when no table is chosen, so that every column box can own
// its copy.
StringList* columnsOfTable()
{
    StringList* columns = newList();
    if (settings().cTableNameA[0]) {
        U16 table = tlConv_fromNarrow(settings().cTableNameA);
        tlStringList_createFromDBTable(columns, nullptr, table.c_str());
    }
    return columns;
}

// Copies the first table's name into the settings. With an empty list nothing is written, so a
// caller that wants no old name to survive must clear the field beforehand.
void firstTableIntoSettings(StringList* tables)
{
    const WChar* first = nullptr;
    if (tables && mdlStringList_size(tables) > 0 && mdlStringList_getMember(&first, nullptr, tables, 0) == SUCCESS &&
        first) {
        std::string name = tlConv_toNarrow(first);
        std::strncpy(settings().cTableNameA, name.c_str(), 63);
        settings().cTableNameA[63] = 0;
    }
}
}  // namespace

// ---- column names and the column list ---------------------------------------------------------------
int fileHooks_getFieldCodeFromName(const TChar* name)
{
    // The reverse of columnName: it tries each code up to FILECSV_FIELD_LAST and compares the
    // names exactly, including case. Null, empty and unknown names all give the ignore code.
    if (!name)
        return FILECSV_FIELD_IGNORE;
    for (int code = 0; code <= FILECSV_FIELD_LAST; ++code) {
        U16 known = columnName(code);
        // Codes without a name are passed over; otherwise an empty text would match the first of
        // them.
        if (!known.empty() && known == name)
            return code;
    }
    return FILECSV_FIELD_IGNORE;
}

// Brings the model to the wanted number of rows by removing from the end or adding there. Going
// from 5 rows to 3 drops rows 4 and 3; going from 3 to 5 adds rows 3 and 4 from codes[3] and
// codes[4]. Rows that stay keep their text, so a choice made in a cell is not rewritten.
int fileHooks_fillColumnList(ListModel* model, int count, const int32_t* codes)
{
    if (!model || !codes)
        return TLLIB_ERROR;
    // A count of zero or less leaves the rows as they are and still reports success.
    if (count <= 0)
        return TLLIB_SUCCESS;
    while (mdlListModel_getRowCount(model) > count)
        mdlListModel_removeRowAtIndex(model, mdlListModel_getRowCount(model) - 1, true);
    while (mdlListModel_getRowCount(model) < count) {
        // The current row count is the index of the row about to be added, so codes must hold at
        // least count entries.
        int index = mdlListModel_getRowCount(model);
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        U16 name = columnName(codes[index]);
        mdlListCell_setStringValue(cell, name.c_str(), true);
        // Each new cell gets the combo box as its editor. The item hook recognises it by this id
        // when the focus enters or the choice changes.
        mdlListCell_setEditor(cell, DITEM_ComboBox, FILEHOOKS_FIELD_EDITOR);
        mdlListModel_addRow(model, row);
    }
    return TLLIB_SUCCESS;
}

void fileHooks_refreshColumnList(MSDialog* dialog)
{
    RawItemHdr* listBox = item(dialog, DITEM_ListBox, FILEHOOKS_COLUMN_LIST);
    ListModel* model = listBox ? mdlDialog_listBoxGetListModelP(listBox) : nullptr;
    if (!model)
        return;
    fileHooks_fillColumnList(model, columnCount(), settings().iFieldTypesA);
    int top = 0, last = 0;
    // The top row is read before the list box learns of the new row count and is set again
    // afterwards, so the list doesn't jump while the user changes the number of columns.
    mdlDialog_listBoxGetDisplayRange(&top, &last, listBox);
    mdlDialog_listBoxNRowsChanged(listBox);
    mdlDialog_listBoxSetTopRowRedraw(listBox, std::max(top, 0), true);
}

// ---- the preview dialog ------------------------------------------------------------------------------
void fileHooks_layoutImportDialog(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return;
    TLLIB_DIALOG_ItemExtent list{};
    if (tlDialog_itemGetExtent(dialog, FILEHOOKS_PREVIEW_LIST, DITEM_ListBox, &list)) {
        // At least 1 in each direction, so a very small window can't produce a zero or negative
        // size.
        short w = static_cast<short>(std::max(width - 24, 1)), h = static_cast<short>(std::max(height - 204, 1));
        tlDialog_itemResize(dialog, FILEHOOKS_PREVIEW_LIST, DITEM_ListBox, &w, &h);
    }
    short buttonY = static_cast<short>(height - 36);
    // A null x leaves the import button's horizontal position alone; only Cancel follows the right
    // edge.
    tlDialog_itemMove(dialog, FILEITEM_PREVIEW_IMPORT, DITEM_PushButton, nullptr, &buttonY);
    short cancelX = static_cast<short>(width - 138);
    tlDialog_itemMove(dialog, CANCEL_BUTTON, DITEM_PushButton, &cancelX, &buttonY);
}

// Handles the preview window itself: it restores the last size, enforces the minimum while the
// window is dragged or resized, and lays out the items again. Messages it doesn't handle are
// marked as not understood.
void fileHooks_importCSVDialog(DialogMessage* m)
{
    IMPORT_CSV_WINDOW_SETTINGS& window = gSettings.dialog.importCSV;
    MSDialog* dialog = m->db;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE: m->u.create.interests |= 0x10048; break;
    case DIALOG_MESSAGE_INIT:
        // Sizes of zero or less mean there is nothing to restore, and the window keeps the size it
        // was created with. The layout runs in either case.
        if (window.iLastWinWidth > 0 && window.iLastWinHeight > 0)
            tlDialog_setSize(dialog, window.iLastWinWidth, window.iLastWinHeight);
        fileHooks_layoutImportDialog(dialog,
                                     mdlDialog_toDCoord(dialog, dialog->extent.corner.x - dialog->extent.origin.x),
                                     mdlDialog_toDCoord(dialog, dialog->extent.corner.y - dialog->extent.origin.y));
        break;
    case DIALOG_MESSAGE_ACTIONBUTTON:
        // OK sends the import key-in, which closes the dialog; the button
        // alone leaves it open. Cancel closes it.
        if (m->u.actionButton.actionType == ACTIONBUTTON_CANCEL)
            m->msgUnderstood = false;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING:
        // Only the proposed size is raised to the minimum here. The items move later, when the
        // resize message arrives.
        m->u.windowMoving.newWidth =
            std::max(m->u.windowMoving.newWidth, mdlDialog_toPixels(dialog, FILEHOOKS_PREVIEW_MIN_WIDTH));
        m->u.windowMoving.newHeight =
            std::max(m->u.windowMoving.newHeight, mdlDialog_toPixels(dialog, FILEHOOKS_PREVIEW_MIN_HEIGHT));
        m->u.windowMoving.handled = true;
        break;
    case DIALOG_MESSAGE_RESIZE: {
        int width = std::max(m->u.resize.newContent.corner.x - m->u.resize.newContent.origin.x,
                             mdlDialog_toPixels(dialog, FILEHOOKS_PREVIEW_MIN_WIDTH));
        int height = std::max(m->u.resize.newContent.corner.y - m->u.resize.newContent.origin.y,
                              mdlDialog_toPixels(dialog, FILEHOOKS_PREVIEW_MIN_HEIGHT));
        tlDialog_setSize(dialog, width, height);
        fileHooks_layoutImportDialog(dialog, mdlDialog_toDCoord(dialog, width), mdlDialog_toDCoord(dialog, height));
        // The size is stored in pixels after the minimum was applied, and this is what the next
        // opening hands to tlDialog_setSize. The layout call above needs the same size converted
        // to dialog units.
        window.iLastWinWidth = width;
        window.iLastWinHeight = height;
        // The corner is written back from the limited size, so the message describes the window as
        // it now is. An origin of 10 and a width of 500 give a corner of 510.
        m->u.resize.newContent.corner.x = m->u.resize.newContent.origin.x + width;
        m->u.resize.newContent.corner.y = m->u.resize.newContent.origin.y + height;
        break;
    }
    default: m->msgUnderstood = false;
    }
}

// One hook serves the items of several dialogs and decides by dialog id what to refresh. A null
// dialog gives id 0.
void fileHooks_importCSVItems(DialogItemMessage* m)
{
    MSDialog* dialog = m->db;
    int dialogId = dialog ? dialog->dialogId : 0;
    bool fieldEditor = isFieldEditor(m);
    // On entering the editor the cell's text is copied to the active field name and nothing else
    // runs, as no value has changed yet.
    if (m->messageType == DITEM_MESSAGE_FOCUSIN && fieldEditor) {
        startColumnChoice(dialog);
        return;
    }
    bool changed = m->messageType == DITEM_MESSAGE_STATECHANGED;
    bool initialised = m->messageType == DITEM_MESSAGE_ALLCREATED;
    // Must come before the refresh below: the preview is imported with iFieldTypesA, so the new
    // code has to be stored first.
    if (changed && fieldEditor)
        applyColumnChoice(dialog);
    if (dialogId == FILECSV_IMPORT_DIALOG && changed)
        refreshPreview(dialog);
    else if (dialogId == FILEHOOKS_COLUMNS_DIALOG && changed)
        fileHooks_refreshColumnList(dialog);
    // Runs when the items have been created as well as after changes, so the format file items
    // match the stored option from the start.
    if (dialogId == FILEHOOKS_GDM_DIALOG && (changed || initialised)) {
        bool on = settings().iHaveSisterFile != 0;
        tlDialog_itemEnable(dialog, FILEITEM_GDM_FORMAT_FILE, DITEM_Text, on);
        tlDialog_itemEnable(dialog, FILEITEM_GDM_FORMAT_BROWSE, DITEM_PushButton, on);
    }
    bool columnSpin = m->dialogItemP && m->dialogItemP->id == FILEHOOKS_COLUMN_SPIN;
    if (dialogId == FILEIMPORT_ODBC_DIALOG && columnSpin && (changed || initialised)) {
        // The maximum is set once, after all items exist. The boxes are then shown for the current
        // count, both at the start and after each change of the spin box.
        if (initialised)
            setColumnSpinMaximum(dialog, u"17");
        fileImport_showODBCColumnBoxes(dialog, columnCount());
    }
    if ((dialogId == FILECSV_IMPORT_DIALOG || dialogId == FILEHOOKS_COLUMNS_DIALOG) && initialised)
        fileCSV_importPreviewUpdateDialog(dialog);
}

void fileHooks_importCSVListBox(DialogItemMessage* m)
{
    RawItemHdr* listBox = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!listBox)
        return;
    // The model is created with the list box and destroyed with it. The preview gets one model
    // column per data column, at least one; the column list has a single model column with one row
    // per data column.
    if (m->messageType == DITEM_MESSAGE_CREATE) {
        bool preview = listBox->id == FILEHOOKS_PREVIEW_LIST;
        ListModel* model = tlListObject_create(preview ? std::max(columnCount(), 1) : 1, 0);
        if (!preview)
            fileHooks_fillColumnList(model, columnCount(), settings().iFieldTypesA);
        tlListObject_setForListBox(listBox, model, 0);
    } else if (m->messageType == DITEM_MESSAGE_DESTROY) {
        ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
        // The model is detached before it is destroyed, so the list box never refers to a freed
        // model.
        mdlDialog_listBoxSetListModelP(listBox, nullptr, 0);
        if (model)
            mdlListModel_destroy(model, true);
    } else
        m->msgUnderstood = false;
}

// ---- the database import ------------------------------------------------------------------------------
void fileHooks_importODBCItems(DialogItemMessage* m)
{
    MSDialog* dialog = m->db;
    RawItemHdr* self = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!dialog || !self)
        return;
    // The columns dialog shares this hook but has no database boxes. It is dealt with here and
    // returns before the switch, whose cases apply to the database items.
    if (dialog->dialogId == FILEHOOKS_COLUMNS_DIALOG) {
        if (m->messageType == DITEM_MESSAGE_ALLCREATED && self->id == FILEHOOKS_COLUMN_SPIN)
            setColumnSpinMaximum(dialog, u"40");
        if (m->messageType == DITEM_MESSAGE_STATECHANGED || m->messageType == DITEM_MESSAGE_ALLCREATED) {
            fileHooks_refreshColumnList(dialog);
            mdlDialog_itemsSynch(dialog);
        }
        return;
    }
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (self->id == FILEITEM_ODBC_DATABASE)
            setComboList(self, standard_listFileDSNs());
        else if (self->id == FILEITEM_ODBC_TABLE) {
            if (!settings().cDatabaseNameA[0])
                standard_getUserDatabaseName(settings().cDatabaseNameA, sizeof settings().cDatabaseNameA);
            StringList* tables = tablesOfDatabase();
            if (settings().cTableNameA[0])
                firstTableIntoSettings(tables);
            setComboList(self, tables);
        } else if (self->id == FILEITEM_ODBC_COLUMN)
            setComboList(self, columnsOfTable());
        break;
    // Setting a null list frees the one the combo box owns. This closes the ownership that began
    // in the create case.
    case DITEM_MESSAGE_DESTROY: setComboList(self, nullptr); break;
    case DITEM_MESSAGE_STATECHANGED:
        if (self->id == FILEITEM_ODBC_DATABASE) {
            StringList* tables = tablesOfDatabase();
            // The old table belongs to the previous database. Clearing it first means that a
            // database without tables leaves the name empty rather than stale.
            settings().cTableNameA[0] = 0;
            firstTableIntoSettings(tables);
            setComboList(item(dialog, DITEM_ComboBox, FILEITEM_ODBC_TABLE), tables);
        } else if (self->id == FILEITEM_ODBC_TABLE && settings().cTableNameA[0]) {
            // Visits the column boxes, which share one id, until no further box is found.
            // Continuing from the index of the box found lets the search go past gaps: if asking
            // for 2 returns box 4, the next search starts at 5.
            for (int index = 0;; ++index) {
                DialogItem* box = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, FILEITEM_ODBC_COLUMN, index);
                if (!box)
                    break;
                // A fresh list for every box, because setComboList gives each box ownership of its
                // list.
                setComboList(box->rawItemP, columnsOfTable());
                index = box->itemIndex;
            }
        }
        break;
    default: m->msgUnderstood = false;
    }
}

// ---- the DGN-library options and the keywords ------------------------------------------------------------
namespace {
// Ties one keyword row of the dialog to its data: the ids of the text and the edit button, and
// pointers to the members holding the on/off flag and the 256-byte keyword list. Enabling and
// editing both work from this table, so a new type needs one more row and no new branch.
struct KeywordRow
{
    int text;
    int button;
    uint8_t IMPORT_GUESS_FEATURE_TYPE::*enabled;
    char (IMPORT_GUESS_STRINGS::*list)[256];
};
const KeywordRow kKeywordRows[] = {
    {FILEITEM_KEYWORDS_CELL_TEXT, FILEITEM_KEYWORDS_CELL_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biCell,
     &IMPORT_GUESS_STRINGS::cCellA},
    {FILEITEM_KEYWORDS_LINEAR_TEXT, FILEITEM_KEYWORDS_LINEAR_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biLinear,
     &IMPORT_GUESS_STRINGS::cLinearA},
    {FILEITEM_KEYWORDS_TEXT_TEXT, FILEITEM_KEYWORDS_TEXT_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biText,
     &IMPORT_GUESS_STRINGS::cTextA},
    {FILEITEM_KEYWORDS_DIMENSION_TEXT, FILEITEM_KEYWORDS_DIMENSION_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biDim,
     &IMPORT_GUESS_STRINGS::cDimA},
    {FILEITEM_KEYWORDS_HATCH_TEXT, FILEITEM_KEYWORDS_HATCH_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biHatch,
     &IMPORT_GUESS_STRINGS::cHatchA},
    {FILEITEM_KEYWORDS_NOTE_TEXT, FILEITEM_KEYWORDS_NOTE_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biNote,
     &IMPORT_GUESS_STRINGS::cNoteA},
    {FILEITEM_KEYWORDS_3D_OBJECT_TEXT, FILEITEM_KEYWORDS_3D_OBJECT_EDIT, &IMPORT_GUESS_FEATURE_TYPE::bi3DObject,
     &IMPORT_GUESS_STRINGS::c3DObjectA},
    {FILEITEM_KEYWORDS_ANY_TYPE_TEXT, FILEITEM_KEYWORDS_ANY_TYPE_EDIT, &IMPORT_GUESS_FEATURE_TYPE::biAnyType,
     &IMPORT_GUESS_STRINGS::cAnyTypeA},
};

// Edits the keyword list of the button's row with the list editor (members
// separated by a backquote); a button without a row edits an empty list and
// stores nothing.
void editKeywords(int button)
{
    IMPORT_GUESS_FEATURE_TYPE& guess = settings().guessFeatureType;
    const KeywordRow* row = nullptr;
    for (const KeywordRow& r : kKeywordRows)
        if (r.button == button)
            row = &r;
    // The list starts as null and grows through tlStringDynamic_add. The editor receives its
    // address and may replace it, so the text is read back from list afterwards.
    TChar* list = nullptr;
    if (row) {
        U16 text = tlConv_fromNarrow(guess.strings.*(row->list));
        tlStringDynamic_add(&list, text.c_str());
    }
    // Nothing is stored unless the editor returns success, so a cancelled edit keeps the old
    // keywords.
    if (toolsEnterText_editAllowedPatterns(&list, u'`', 0) == TLLIB_SUCCESS && row) {
        std::string text = tlConv_toNarrow(list);
        char* target = guess.strings.*(row->list);
        // At most 255 characters are kept and the last byte is set to zero. A longer list is cut
        // there, possibly in the middle of a keyword.
        std::strncpy(target, text.c_str(), 255);
        target[255] = 0;
        featureTable_commitChange(gSettings.featureTableRoot);
    }
    // Reached after success and failure alike, so the dynamic string is freed on both paths.
    tlStringDynamic_free(&list);
}
}  // namespace

void fileHooks_enableDgnLibItems(MSDialog* dialog)
{
    const IMPORT_DIALOG_SETTINGS& s = settings();
    // Importing levels is the main switch for these items. The keywords button also needs type
    // guessing: with levels on and guessing off, the other five items are enabled and the button
    // stays disabled.
    bool levels = s.dgnlib.biImportLevels != 0;
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_DEFAULT_FEATURE_TYPE, DITEM_ComboBox, levels);
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_DEFAULT_FEATURE_NAME, DITEM_ComboBox, levels);
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_GUESS_TYPES, DITEM_ToggleButton, levels);
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_COLOUR_BY_LEVEL, DITEM_ToggleButton, levels);
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_WEIGHT_BY_LEVEL, DITEM_ToggleButton, levels);
    tlDialog_itemEnable(dialog, FILEITEM_DGNLIB_KEYWORDS, DITEM_PushButton, levels && s.biGuessFeatureType);
}

void fileHooks_enableGuessFeatureTypeItems(MSDialog* dialog)
{
    const IMPORT_GUESS_FEATURE_TYPE& guess = settings().guessFeatureType;
    // Each row's text and button follow that row's own flag, so switching off one type leaves the
    // others usable.
    for (const KeywordRow& row : kKeywordRows) {
        bool on = guess.*(row.enabled) != 0;
        tlDialog_itemEnable(dialog, row.text, DITEM_Text, on);
        tlDialog_itemEnable(dialog, row.button, DITEM_PushButton, on);
    }
}

// Opens the keywords dialog on the shared settings, since its hooks read and write only those. A
// different block is therefore copied in before the dialog opens and copied back when it closes. A
// null block, or the shared one itself, needs no copying.
int fileHooks_editGuessFeatureTypeOptions(IMPORT_DIALOG_SETTINGS* block)
{
    IMPORT_DIALOG_SETTINGS& own = settings();
    bool other = block && block != &own;
    if (other)
        own = *block;
    int action = 0;
    StatusInt status = mdlDialog_openModal(&action, nullptr, FILEHOOKS_KEYWORDS_DIALOG);
    if (other)
        *block = own;
    // Success needs both an opened dialog and OK; Cancel and a failure to open look the same to
    // the caller.
    return status == SUCCESS && action == ACTIONBUTTON_OK ? TLLIB_SUCCESS : TLLIB_ERROR;
}

void fileHooks_importItems(DialogItemMessage* m)
{
    MSDialog* dialog = m->db;
    RawItemHdr* self = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!dialog || !self)
        return;
    bool changed = m->messageType == DITEM_MESSAGE_STATECHANGED;
    bool initialised = m->messageType == DITEM_MESSAGE_ALLCREATED;
    // A press counts when the mouse button is released on a push button, so one click opens an
    // editor once and not on the way down as well.
    bool pressed = m->messageType == DITEM_MESSAGE_BUTTON && self->itemType == DITEM_PushButton &&
                   m->u.button.buttonTrans == BUTTONTRANS_UP;
    if (dialog->dialogId == FILEHOOKS_DGNLIB_DIALOG) {
        bool levelItems = self->id == FILEITEM_DGNLIB_IMPORT_LEVELS || self->id == FILEITEM_DGNLIB_GUESS_TYPES;
        // The enabled states are refreshed after a change of either level option. At the start a
        // single item, the import-levels toggle, triggers it, so the work isn't repeated for every
        // item of the dialog.
        if ((changed && levelItems) || (initialised && self->id == FILEITEM_DGNLIB_IMPORT_LEVELS))
            fileHooks_enableDgnLibItems(dialog);
        if (pressed && self->id == FILEITEM_DGNLIB_KEYWORDS)
            fileHooks_editGuessFeatureTypeOptions(&settings());
    } else if (dialog->dialogId == FILEHOOKS_KEYWORDS_DIALOG) {
        if ((changed && self->itemType == DITEM_ToggleButton) || initialised)
            fileHooks_enableGuessFeatureTypeItems(dialog);
        // Only buttons with action type 0 open the list editor, which keeps those with a standard
        // action such as OK from being taken for keyword buttons.
        if (pressed && self->actionType == 0)
            editKeywords(self->id);
    }
    // Runs for every message that gets this far, so the items show the settings after an editor or
    // dialog has changed them.
    mdlDialog_itemsSynch(dialog);
}

// Links the hook ids used by the dialog resources to the functions above. The cast removes type
// checking, so a dialog hook must take a DialogMessage and an item hook a DialogItemMessage, or
// the host would pass the wrong structure.
void fileHooks_publish()
{
    static const DialogHookInfo hooks[] = {
        {FILEHOOKS_IMPORT_CSV_DIALOG, reinterpret_cast<void*>(fileHooks_importCSVDialog)},
        {FILEHOOKS_IMPORT_CSV_ITEMS, reinterpret_cast<void*>(fileHooks_importCSVItems)},
        {FILEHOOKS_IMPORT_CSV_LISTBOX, reinterpret_cast<void*>(fileHooks_importCSVListBox)},
        {FILEHOOKS_IMPORT_ODBC_ITEMS, reinterpret_cast<void*>(fileHooks_importODBCItems)},
        {FILEHOOKS_IMPORT_ITEMS, reinterpret_cast<void*>(fileHooks_importItems)},
    };
    // The count is taken from the array, so a new row is published without changing this call.
    mdlDialog_hookPublish(static_cast<int>(std::size(hooks)), hooks);
}
