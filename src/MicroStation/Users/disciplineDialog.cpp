// disciplineDialog: the administrator's discipline dialogs.
#include "disciplineDialog.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "commandNumbers.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlDialogMenu.h"
#include "mdlFile.h"
#include "mdlStringList.h"
#include "mdlUnits.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringList.h"
#include "tlTChar.h"

namespace {

constexpr int MENU_BAR_MENU = 30598;
constexpr int ICON_DEFAULT_CONFIG = 39360;
constexpr UInt32 ICON_TYPE_CONFIG = 0x6943546E;  // 'iCTn'

// One help entry: the dialog item id and the text shown while that item has the focus. The text
// points at a literal, so rows own nothing and need no clean-up.
struct HelpRow
{
    int id;
    const TChar* text;
};
// disciplineDialog_helpText searches this table from the top and takes the first row with the id,
// so a second row for the same id would never be shown. The order has no other meaning. The focus
// handler copies at most 511 characters of a text into the help area, so a longer one would lose
// its end.
const HelpRow HELP[] = {
    {34081, u"Opens a dialog box allowing the Feature Tables to be chosen from a list."},
    {34083, u"This button allows the administrator to view and edit the configuration for the current discipline, "
            u"using a Text Editor such as Notepad. This configuration file is loaded every time the user logs into "
            u"this discipline."},
    {USERSITEM_BUTTON_DATABASES,
     u"This button allows the administrator to edit the current list of feature and reporting databases used "
     u"by Trelvamond."},
    {34193, u"This button allows the administrator to view and edit the configuration for the current discipline, "
            u"using the Kestrup Editor. This configuration is file loaded every time the user logs into this "
            u"discipline."},
    {DISCIPLINEDIALOG_SAVE, u"Saves any changes made to the Discipline and closes this window."},
    {DISCIPLINEDIALOG_DISCARD, u"Discards any changes made to the Discipline and closes this window."},
    {USERSITEM_DISCIPLINE_FILE_DSN_LOCATION, u"Opens Windows Explorer in the loction of the databases File DSNs."},
    {USERSITEM_DISCIPLINE_FEATURE_TABLES,
     u"This button allows the administrator to view the feature table files used by the current Discipline."},
    {34491, u"Opens a File Selector dialog to choose the border sheet file or cell."},
    {34493, u"Inserts a row into the list box at the currently selected position."},
    {34494, u"Deletes a row from the list box at the currently selected position."},
    {34495, u"Opens a File Selector dialog to choose the DGNLIB files."},
    {35053, u"If ON, then the specified database will always be used for reporting in this discipline."},
    {35280, u"If ON, then the specified Feature Tables will always be used for this discipline."},
    {35291, u"If ON, then only one specified Global Origin is allowed for this discipline."},
    {35292, u"If ON, then the specified Workspace User must be active when in this discipline."},
    {35293, u"If ON, then the specified Workspace Project must be active when in this discipline."},
    {35294, u"If ON, then the specified Workspace Interface must be active when in this discipline."},
    {35352, u"If ON, then the user is allowed to choose Feature Tables in addition to the one locked for this "
            u"discipline."},
    {35355, u"If ON, then the specified database will always be used for this discipline."},
    {35360, u"If ON, then the user will only be allowed to log in to the specified standard."},
    {USERSITEM_DISCIPLINE_BORDER_FILE,
     u"Represents the path to either the cell library or the reference file used for this border."},
    {USERSITEM_DISCIPLINE_MASTER_LABEL, u"This field represents the Master Unit (MU) label."},
    {36370, u"This field represents the number of Sub Units per Master Unit."},
    {USERSITEM_DISCIPLINE_SUB_LABEL, u"This field represents the Sub Unit (SU) label."},
    {36372, u"This field represents the number of positional Units of Resolution (UORs) per Sub Unit."},
    {36373, u"This field represents the X coordinate of the Global Origin"},
    {36374, u"This field represents the Y coordinate of the Global Origin"},
    {36375, u"Specifies the name of the Workspace User which is associated with this discipline."},
    {36376, u"Specifies the name of the Workspace Project which is associated with this discipline."},
    {36377, u"Specifies the name of the Workspace Interface which is associated with this discipline."},
    {36722, u"Specifies the Feature Tables that will be locked in for this discipline."},
    {USERSITEM_DISCIPLINE_CONFIG_FILE, u"Displays the full path to the current Discipline configuration file."},
    {USERSITEM_DISCIPLINE_BORDERS, u"Displays the list of allowed border sheet reference files and cells."},
    {USERSITEM_DISCIPLINE_UNITS, u"Displays the list of allowed working units in this discipline."},
    {37079, u"Differentiates between border sheets placed as reference files or cells."},
    {37081, u"Specifies the way the scale is interpreted for this border. 'Fixed' means the scale is always set to a "
            u"defined value. 'User defined' means the scale will be set by the user when the design is opened. 'From "
            u"Attachment' means the scale will be calculated from the attachment scale of the cell or model."},
    {38029, u"Specifies the database that will be locked in for this discipline."},
    {38030, u"Specifies the database that will be used for reporting in for this discipline."},
    {38031, u"Specifies the name of the standard that the user is locked into using."},
    {USERSITEM_DISCIPLINE_BORDER_MODEL,
     u"Represents the model name of the border sheet. This may be a cell name or a model within the reference "
     u"file."},
    {38654, u"Specifies the scale represented by this border sheet."},
    {USERSITEM_DISCIPLINE_STORAGE_DATABASE,
     u"Defines the Discipline storage as a database. This means that all CAD standards and user messages will "
     u"be stored as tables in a database, and an ODBC datasource will be used to connect to the database."},
    {USERSITEM_DISCIPLINE_STORAGE_NATIVE,
     u"Defines the Discipline storage as a Native datastore. This is typically much faster than a database, "
     u"and means CAD standards and user messages will be stored within a folder based on the discipline."},
    {USERSITEM_DISCIPLINE_STORAGE_NATIVE_READONLY, u"Read-only Trelvamond Native DataStore."},
    {42432, u"Controls what Trelvamond Database and Feature Tables must be used for this discipline."},
    {42433, u"Controls what border sheets can be used for this discipline."},
    {42434, u"Controls what coordinate system is allowed for this discipline."},
    {42435, u"Controls what Workspace User, Project and Interface is required for this discipline."},
};

// Tests a single bit of the privilege mask, so a user who holds other privileges as well still
// counts. It is read from gSettings on each call and never cached.
bool administrator() { return (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) != 0; }

// Finds an item by type and id together and gives null for a null dialog or when the dialog has no
// such pair. Callers lean on this: they pass the result of a dialog lookup straight in and test
// only the item.
RawItemHdr* item(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

// Does nothing when the dialog has no item of this type and id. Code shared by several dialogs can
// therefore name items that only one of them has, and the edit dialog can try several types for
// one id.
void enable(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* raw = item(dialog, type, id))
        mdlDialog_itemSetEnabledState(dialog, raw->itemIndex, enabled, false);
}

// Makes the fields of the shared state known to the host by name, so that dialog items can read
// and write them directly. The host is given their addresses, which stay valid because the state
// is one static object.
void publish()
{
    // Set only once every variable was published. The && chain stops at the first failure, and the
    // next call then starts again from the first variable; after a full success the calls cost
    // nothing.
    static bool done = false;
    if (done)
        return;
    DisciplineDialogState& s = disciplineDialog_state();
    // The narrow fields pass their size in bytes, which equals their length in characters. The
    // help text is wide, so its length of 512 characters is given instead of sizeof, which would
    // count bytes.
    done =
        msPublish_variable("disciplineDialog_name", PUBKIND_NarrowText, s.name, sizeof s.name) == SUCCESS &&
        msPublish_variable("disciplineDialog_copyFrom", PUBKIND_NarrowText, s.copyFrom, sizeof s.copyFrom) == SUCCESS &&
        msPublish_variable("disciplineDialog_configFile", PUBKIND_NarrowText, s.configFile, sizeof s.configFile) ==
            SUCCESS &&
        msPublish_variable("disciplineDialog_help", PUBKIND_WideText, s.help, 512) == SUCCESS &&
        msPublish_variable("disciplineDialog_borderFile", PUBKIND_NarrowText, s.borderFile, sizeof s.borderFile) ==
            SUCCESS &&
        msPublish_variable("disciplineDialog_borderModel", PUBKIND_NarrowText, s.borderModel, sizeof s.borderModel) ==
            SUCCESS &&
        msPublish_variable("disciplineDialog_masterUnit", PUBKIND_NarrowText, s.masterUnit, sizeof s.masterUnit) ==
            SUCCESS &&
        msPublish_variable("disciplineDialog_subUnit", PUBKIND_NarrowText, s.subUnit, sizeof s.subUnit) == SUCCESS &&
        msPublish_variable("disciplineDialog_masterLabel", PUBKIND_NarrowText, s.masterLabel, sizeof s.masterLabel) ==
            SUCCESS &&
        msPublish_variable("disciplineDialog_subLabel", PUBKIND_NarrowText, s.subLabel, sizeof s.subLabel) == SUCCESS;
}

// The host's standard units as the rows of a unit combo box.
void fillUnits(RawItemHdr* combo)
{
    // One column is enough, as the combo shows just the unit name. The model belongs to the combo
    // from here on, until the destroy message of the generic hook detaches and destroys it.
    ListModel* model = mdlListModel_create(1);
    for (int i = 0; i < mdlUnits_standardCount(); ++i) {
        StandardUnitDef unit{};
        // A unit that cannot be read gets no row, so a row number need not equal the host's unit
        // index. This is why copyUnitLabel looks the unit up by name and not by the selected row.
        if (mdlUnits_getStandard(&unit, i) != SUCCESS)
            continue;
        ListRow* row = mdlListRow_create(model);
        mdlListModel_insertRow(model, row, nullptr, -1);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), unit.name, true);
    }
    mdlDialog_comboBoxSetListModelP(combo, model);
}

// The label of the standard unit the combo names goes into the unit's
// label (63 characters); an unknown name leaves it alone.
void copyUnitLabel(MSDialog* dialog, int comboId)
{
    // Runs after the combo has stored its choice in masterUnit or subUnit through the published
    // variables. The name is turned into an index, the index into a definition, and the label of
    // that definition is then written to the matching field.
    DisciplineDialogState& s = disciplineDialog_state();
    std::string name = comboId == USERSITEM_DISCIPLINE_MASTER_UNIT ? s.masterUnit : s.subUnit;
    StandardUnitDef unit{};
    if (mdlUnits_getStandard(&unit, mdlUnits_findStandardByName(tlConv_fromNarrow(name).c_str())) != SUCCESS)
        return;
    // The labels hold 64 bytes: a longer one is cut at a whole character.
    tlConv_toNarrowN(comboId == USERSITEM_DISCIPLINE_MASTER_UNIT ? s.masterLabel : s.subLabel, sizeof s.masterLabel,
                     unit.label);
    // The label was changed in memory only; this makes the dialog show it.
    mdlDialog_itemsSynch(dialog);
}

// Gives the row of the first selected cell, starting the search before the first row and column,
// or -1 for a null list, a failed call or no selection. Callers must test for a negative value
// before using it as a row.
int selectedIndex(RawItemHdr* list)
{
    bool found = false;
    int row = -1, column = -1;
    if (!list || mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) != SUCCESS || !found)
        return -1;
    return row;
}

// Builds a fresh list model from the folder and File DSN list in the manager state, so
// disciplineDialog_initManager must have run for the wanted mode. An empty DSN list is passed as
// null. The result is null when the builder set no model; otherwise the caller must attach or
// destroy it.
ListModel* buildModel(char* activeName)
{
    DisciplineDialogState& s = disciplineDialog_state();
    std::string root = tlConv_toNarrow(s.root);
    ListModel* model = nullptr;
    disciplines_buildListModel(&model, root.c_str(), nullptr, activeName, nullptr, nullptr,
                               s.fileDsnList.empty() ? nullptr : s.fileDsnList.c_str());
    return model;
}

// The list's first filling: the active name selected.
void fillList(RawItemHdr* list)
{
    DisciplineDialogState& s = disciplineDialog_state();
    // A zeroed copy is needed because the builder takes a writable buffer, while the state holds a
    // std::string. Copying at most 255 characters leaves the last byte as the terminator.
    char active[256] = {};
    tlString_copyNA(active, s.activeName.c_str(), 255);
    ListModel* model = buildModel(active);
    if (!model)
        return;
    mdlDialog_listBoxSetListModelP(list, model, 2);
    // Clears the selection before the active row is looked for, so when the active name is not in
    // the list no row is selected and the buttons that need one stay disabled.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
        std::u16string name = text ? text : u"";
        // Compared as wide text, since the cells hold wide characters and the state holds the name
        // in narrow ones. The match is exact, including case.
        if (name == tlConv_fromNarrow(s.activeName)) {
            mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
            break;
        }
    }
    mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
}

// Storage 0 is a database, which is reached through File DSNs and the database list; any other
// value enables the feature table files instead. The two groups are never enabled together. It has
// to be called again after each change of the storage type.
void setStorageButtons(MSDialog* dialog)
{
    bool database = disciplineDialog_state().storage == 0;
    enable(dialog, DITEM_PushButton, USERSITEM_DISCIPLINE_FILE_DSN_LOCATION, database);
    enable(dialog, DITEM_PushButton, USERSITEM_BUTTON_DATABASES, database);
    enable(dialog, DITEM_PushButton, USERSITEM_DISCIPLINE_FEATURE_TABLES, !database);
}

// The action is recorded before the close is queued, so it is already in place when the dialog
// goes away and its opener asks how it ended.
void closeWith(MSDialog* dialog, int action)
{
    mdlDialog_lastActionTypeSet(dialog, action);
    mdlDialog_closeCommandQueue(dialog);
}

}  // namespace

// The single state shared by the manager, the settings dialog, the new discipline dialog and their
// hooks. It is created on the first call and lives until the program ends, which the published
// addresses depend on. Since there is only one, values left by one dialog are seen by the next
// unless they are reset.
DisciplineDialogState& disciplineDialog_state()
{
    static DisciplineDialogState s;
    return s;
}

MSDialog* disciplineDialog_getDialogP() { return mdlDialog_find(DISCIPLINEDIALOG_SETTINGS, nullptr); }
MSDialog* disciplineDialog_getManagerDialogP() { return mdlDialog_find(DISCIPLINEDIALOG_MANAGER, nullptr); }

// Any mode but 1 is taken as 0, so the rest of the code can rely on these two values. Only the
// state changes here: an open manager shows the new mode after disciplineDialog_rebuildListModel
// and disciplineDialog_updateMgr, which the callers run next in that order.
void disciplineDialog_initManager(int mode)
{
    DisciplineDialogState& s = disciplineDialog_state();
    s.mode = mode == 1 ? 1 : 0;
    const CONFIG_SETTINGS& config = gSettings.config;
    s.root = s.mode == 1 ? config.sReportDisciplinesDir : config.sDisciplinesDir;
    s.activeName = s.mode == 1 ? gSettings.dialog.report.cDatabaseNameA : gSettings.Discipline;
    const TChar* list = s.mode == 1 ? config.lists.pReportFileDsnDir : config.lists.pFileDsnDir;
    // A null list becomes an empty string, because a std::u16string cannot be made from null;
    // buildModel turns the empty string back into null.
    s.fileDsnList = list ? list : u"";
}

int disciplineDialog_rebuildListModel(RawItemHdr* list)
{
    if (!list)
        return TLLIB_ERROR;
    // Read before the model is replaced, since the selection belongs to the old rows. The row
    // number is kept, not the name: when row 2 of five is deleted, the discipline that moves up
    // into row 2 is selected next.
    int row = selectedIndex(list);
    ListModel* model = buildModel(nullptr);
    // Leaving here keeps the old model attached and the list box as it was.
    if (!model)
        return TLLIB_ERROR;
    // The new model is attached before the old one is destroyed, so the list box never points at
    // freed memory.
    ListModel* old = mdlDialog_listBoxGetListModelP(list);
    mdlDialog_listBoxSetListModelP(list, model, 2);
    if (old)
        mdlListModel_destroy(old, true);
    // With row 4 selected and three rows left, 4 >= 3 gives row 0. No selection (-1) also ends at
    // row 0, so after a rebuild a list that is not empty has a selected row. An empty list selects
    // nothing and still counts as success.
    if (row < 0 || row >= mdlListModel_getRowCount(model))
        row = 0;
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (mdlListModel_getRowCount(model) > 0) {
        mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
        mdlDialog_listBoxSetTopRowRedraw(list, row, false);
    }
    return TLLIB_SUCCESS;
}

int disciplineDialog_refreshManager()
{
    MSDialog* dialog = disciplineDialog_getManagerDialogP();
    RawItemHdr* list = item(dialog, DITEM_ListBox, DISCIPLINEDIALOG_LIST);
    if (!list)
        return TLLIB_ERROR;
    // The configuration variables must be read first, because disciplineDialog_initManager copies
    // the folder, active name and DSN list out of gSettings, and the list is then built from those
    // copies. The current mode is passed back in so that the manager stays on feature or reporting
    // disciplines.
    discipline_rereadConfigVariables();
    disciplineDialog_initManager(disciplineDialog_state().mode);
    int status = disciplineDialog_rebuildListModel(list);
    // Runs even when the rebuild failed, so the buttons fit whatever the list shows now.
    disciplineDialog_updateMgr(dialog);
    return status;
}

// Resets the names, configuration path, title, both storage types (to 1, native) and the modified
// flag. The manager's fields, the border and unit fields and the help text keep their values, so a
// caller that needs those empty must clear them itself.
void disciplineDialog_setDefaults()
{
    DisciplineDialogState& s = disciplineDialog_state();
    std::memset(s.name, 0, sizeof s.name);
    std::memset(s.copyFrom, 0, sizeof s.copyFrom);
    std::memset(s.configFile, 0, sizeof s.configFile);
    std::memset(s.title, 0, sizeof s.title);
    s.storage = 1;
    s.newStorage = 1;
    s.modified = false;
}

// Call this after changing the modified flag or a published field: the Save button follows the
// flag, and the synchronising makes the items show the fields' present values. A null dialog is
// accepted and ignored.
void disciplineDialog_update(MSDialog* dialog)
{
    if (!dialog)
        return;
    enable(dialog, DITEM_PushButton, DISCIPLINEDIALOG_SAVE, disciplineDialog_state().modified);
    mdlDialog_itemsSynch(dialog);
}

// Works from the current selection, so it has to run after the list was filled, rebuilt or
// clicked. A null dialog is accepted, which lets disciplineDialog_refreshManager and the hooks
// call it without a check.
void disciplineDialog_updateMgr(MSDialog* dialog)
{
    if (!dialog)
        return;
    tlDialog_setPulldownMenuMark(mdlDialog_menuBarGetDialogP(DISCIPLINEDIALOG_MANAGER), MENU_BAR_MENU,
                                 USERSITEM_DISCIPLINES_MENU_PROMPT,
                                 gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig != 0);
    bool selected = selectedIndex(item(dialog, DITEM_ListBox, DISCIPLINEDIALOG_LIST)) >= 0;
    enable(dialog, DITEM_PushButton, USERSITEM_DISCIPLINES_NEW, administrator());
    // These act on an existing discipline and so need a selected row, while the button for a new
    // one depends on the privilege alone.
    for (int id : {USERSITEM_DISCIPLINES_DELETE, USERSITEM_DISCIPLINES_RENAME, USERSITEM_DISCIPLINES_SETTINGS})
        enable(dialog, DITEM_PushButton, id, administrator() && selected);
    mdlDialog_itemsSynch(dialog);
}

int disciplineDialog_updateCells(RawItemHdr* combo)
{
    DisciplineDialogState& s = disciplineDialog_state();
    // The old entries go before the file is checked, so a file that is rejected below leaves an
    // empty combo and not the models of the previous file. As with the list box, the new list is
    // attached before the old one is destroyed.
    if (combo) {
        StringList* old = mdlDialog_comboBoxGetStrListP(combo);
        mdlDialog_comboBoxSetStrListP(combo, mdlStringList_create(0, 1));
        if (old)
            mdlStringList_destroy(old);
    }
    std::u16string path = tlConv_fromNarrow(s.borderFile);
    int kind = 0, version = 0;
    bool is3D = false;
    // A call that succeeds but reports kind 0 also counts as an unknown file.
    bool known = tlFile_getCADFileType(path.c_str(), &kind, &version, &is3D) == TLLIB_SUCCESS && kind != 0;
    bool reference = s.borderKind == 0;
    // A reference border accepts kinds 1 to 3 here. For example, a file of kind 4 gives this
    // warning when borderKind is 0, but passes when borderKind is 1, where the check further down
    // allows kinds 1 and 4.
    if (!known || (reference && kind > 3)) {
        std::u16string text = u"WARNING: CAD File not in a recognised format:\n'" + path + u"'.";
        errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Warning, 1);
        return TLLIB_ERROR;
    }
    // Only kind 1 of version 8 has models to list. A reference of kind 1 and version 7, or of kind
    // 2, gets the fixed name "Default". The error status here means that the combo was not filled,
    // not that the file is unusable, and no message is shown.
    if (reference && !(kind == 1 && version == 8)) {
        std::strcpy(s.borderModel, "Default");
        return TLLIB_ERROR;
    }
    if (!reference && kind != 1 && kind != 4) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"This file is not a valid %s cell library:\n\n '%s'", tlMisc_getMSFormatString(false),
                             path.c_str());
        return TLLIB_ERROR;
    }
    // Without a combo the file has still been checked and any warning shown, but there is no list
    // to fill, so the status is an error.
    StringList* cells = combo ? mdlDialog_comboBoxGetStrListP(combo) : nullptr;
    if (!cells)
        return TLLIB_ERROR;
    tlStringList_getCells(cells, path.c_str(), 1, false, !reference);
    const WChar* first = nullptr;
    // When the file yields no entry, borderModel keeps its earlier value and the status is still
    // success.
    if (mdlStringList_size(cells) > 0 && mdlStringList_getMember(&first, nullptr, cells, 0) == SUCCESS && first) {
        // The setting holds 512 bytes: a longer name is cut at a whole
        // character.
        tlConv_toNarrowN(s.borderModel, sizeof s.borderModel, first);
    }
    return TLLIB_SUCCESS;
}

int disciplineFile_saveChanges()
{
    disciplineDialog_getDialogP();
    return TLLIB_ERROR;
}

// Never gives null, so the caller can copy the result without a check. The pointer refers to a
// literal and must not be freed.
const TChar* disciplineDialog_helpText(int itemId)
{
    for (const HelpRow& row : HELP)
        if (row.id == itemId)
            return row.text;
    return u"Unknown dialog item.";
}

// Needs the manager to be open: without the dialog, its list, a model or a selected row it returns
// false and leaves name and storage untouched. Column 0 holds the discipline's name; the storage
// type is worked out from the row by the list model's own helper.
bool disciplineDialog_selectedRow(std::string& name, int& storage)
{
    RawItemHdr* list = item(disciplineDialog_getManagerDialogP(), DITEM_ListBox, DISCIPLINEDIALOG_LIST);
    int row = selectedIndex(list);
    ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr;
    if (row < 0 || !model)
        return false;
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    name = tlConv_toNarrow(text);
    storage = disciplines_getStorageTypeFromListModelRow(model, row);
    return true;
}

// Shows the dialog until the user cancels or gives a valid name, then creates the discipline in
// one of three ways: empty for reporting disciplines, from the default configuration, or as a copy
// of another discipline. The caller's buffers are written only on success.
int disciplineFile_promptForNew(char* name, char* copyFrom, const char* initialCopyFrom, const TChar* defaultConfig,
                                const TChar* root, int mode)
{
    DisciplineDialogState& s = disciplineDialog_state();
    publish();
    // The caller may pass the state's own buffer as name. The pointers are compared so that the
    // buffer is not copied onto itself; the same test guards both copies back at the end.
    if (name && name != s.name)
        tlString_copyNA(s.name, name, 255);
    int result = TLLIB_ERROR;
    for (;;) {
        // Done on every pass, so after an invalid name the dialog opens again with the suggested
        // source, while the name the user typed stays in place for correction.
        if (initialCopyFrom)
            tlString_copyNA(s.copyFrom, initialCopyFrom, 255);
        int action = 0;
        // A cancelled dialog returns the initial error value: result is not assigned until a name
        // was accepted, and from then on the loop does not repeat.
        if (mdlDialog_openModal(&action, nullptr, DISCIPLINEDIALOG_NEW) != SUCCESS || action != ACTIONBUTTON_OK)
            return result;
        if (!disciplineFile_isValidName(s.name, true))
            continue;
        std::string system;
        // The path must both resolve to a system path and exist on disk. A null defaultConfig
        // counts as not existing.
        bool defaultExists = defaultConfig && mdlFile_resolveSystemPath(system, defaultConfig) == SUCCESS &&
                             std::filesystem::exists(system);
        // The compared text is the label that disciplineHooks_newDiscipline puts in the first row
        // of the combo, so the two must be changed together. An empty choice means the default as
        // well.
        bool fromDefault = !s.copyFrom[0] || std::strcmp(s.copyFrom, "<Default Configuration>") == 0;
        std::u16string rootText = root ? root : u"";
        // A separator is added only when the root has none, since the name is appended directly.
        // Root "D:/disc" and name "Roads" give the folder "D:/disc/Roads/" and the file
        // "D:/disc/Roads.cfg".
        if (!rootText.empty() && rootText.back() != u'/' && rootText.back() != u'\\')
            rootText += u'/';
        std::u16string newName = tlConv_fromNarrow(s.name);
        // Reporting disciplines start empty whatever copyFrom holds. The hook hides the combo by
        // the mode in the shared state, not by this parameter, so the two should agree.
        if (mode == 1)
            result = disciplineFile_createNewEmpty(newName.c_str(), nullptr, nullptr, rootText.c_str());
        else if (fromDefault) {
            if (defaultExists)
                result = disciplineFile_copyByPaths((rootText + newName + u"/").c_str(), nullptr,
                                                    (rootText + newName + u".cfg").c_str(), defaultConfig);
            else if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                                          u"WARNING: The Default Configuration which should be located in:\n'%s'\n\n"
                                          u"could not be located. Do you wish to create a new discipline with an empty "
                                          u"configuration file?",
                                          defaultConfig ? defaultConfig : u"") == ACTIONBUTTON_OK)
                result = disciplineFile_createNewEmpty(newName.c_str(), nullptr, nullptr, rootText.c_str());
        } else {
            // The source is looked up in the feature disciplines folder, not under root. Its own
            // configuration or the default one is enough to go ahead with the copy; the user is
            // asked only when both are absent.
            std::u16string cfg = std::u16string(gSettings.config.sDisciplinesDir) + u"/";
            std::u16string from = tlConv_fromNarrow(s.copyFrom);
            std::string cfgSystem;
            bool cfgExists = mdlFile_resolveSystemPath(cfgSystem, (cfg + from + u".cfg").c_str()) == SUCCESS &&
                             std::filesystem::exists(cfgSystem);
            if (cfgExists || defaultExists)
                result = disciplineFile_copy(s.name, s.copyFrom);
            else if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                                          u"WARNING: The existing discipline '%s' does not have a configuration file "
                                          u"yet, and the Default Configuration which should be located in:\n'%s'\n\n"
                                          u"could not be located. Do you wish to create a new discipline with an empty "
                                          u"configuration file?",
                                          from.c_str(), defaultConfig ? defaultConfig : u"") == ACTIONBUTTON_OK &&
                     s.newStorage == 1)
                result = disciplineFile_createNewEmpty(newName.c_str(), nullptr, nullptr, rootText.c_str());
        }
        if (result != TLLIB_SUCCESS)
            return result;
        if (name && name != s.name)
            tlString_copyNA(name, s.name, 255);
        if (copyFrom && copyFrom != s.copyFrom)
            tlString_copyNA(copyFrom, s.copyFrom, 255);
        return TLLIB_SUCCESS;
    }
}

// ---- hooks ----------------------------------------------------------------------------------

void disciplineHooks_generic(DialogItemMessage* message)
{
    MSDialog* dialog = message->db;
    DisciplineDialogState& s = disciplineDialog_state();
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    // Placed ahead of the switch so that the variables are published before any message is
    // handled, whichever item sends the first one.
    publish();
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (id == DISCIPLINEDIALOG_LIST) {
            fillList(raw);
            disciplineDialog_updateMgr(dialog);
        } else if (id == USERSITEM_DISCIPLINE_MASTER_UNIT || id == USERSITEM_DISCIPLINE_SUB_UNIT)
            fillUnits(raw);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (id == DISCIPLINEDIALOG_LIST) {
            // The models and string lists are detached before they are destroyed, so that the
            // control holds no pointer to freed memory while it is torn down itself. Each kind of
            // item needs the release that matches how it was filled.
            if (ListModel* model = mdlDialog_listBoxGetListModelP(raw)) {
                mdlDialog_listBoxSetListModelP(raw, nullptr, 2);
                mdlListModel_destroy(model, true);
            }
        } else if (id == USERSITEM_DISCIPLINE_BORDER_MODEL) {
            if (StringList* cells = mdlDialog_comboBoxGetStrListP(raw)) {
                mdlDialog_comboBoxSetStrListP(raw, nullptr);
                mdlStringList_destroy(cells);
            }
        } else if (id == USERSITEM_DISCIPLINE_MASTER_UNIT || id == USERSITEM_DISCIPLINE_SUB_UNIT) {
            if (ListModel* model = mdlDialog_comboBoxGetListModelP(raw)) {
                mdlDialog_comboBoxSetListModelP(raw, nullptr);
                mdlListModel_destroy(model, true);
            }
        }
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Waits for the release of the second click and queues the edit command instead of running
        // it inside the list's own message. Other clicks only refresh the buttons, as they may
        // have changed the selection.
        if (id == DISCIPLINEDIALOG_LIST && message->u.button.clickCount == 2 &&
            message->u.button.buttonTrans == BUTTONTRANS_UP)
            mdlDialog_cmdNumberQueue(false, mdlCommandNumber(CMD_DISCIPLINES_EDIT), nullptr, CMDQUEUE_ALL_TASKS);
        else if (id == DISCIPLINEDIALOG_LIST)
            disciplineDialog_updateMgr(dialog);
        break;
    case DITEM_MESSAGE_BUTTON:
        // Acts on the release only; the press sends this message too and would otherwise run the
        // action twice.
        if (message->u.button.buttonTrans != BUTTONTRANS_UP)
            break;
        if (id == DISCIPLINEDIALOG_SAVE)
            closeWith(dialog, DISCIPLINEDIALOG_SAVE);
        else if (id == DISCIPLINEDIALOG_DISCARD) {
            // With nothing changed there is nothing to ask, and the window closes with the cancel
            // action.
            if (!s.modified) {
                closeWith(dialog, ACTIONBUTTON_CANCEL);
                break;
            }
            int answer = mdlDialog_openMessageBox(MSGBOX_YESNOCANCEL,
                                                  u"Do you wish to save the changes before closing the window?",
                                                  MSGBOX_ICON_Question);
            // Cancel in the question keeps the window open with its changes. Answering No closes
            // it with that answer as the action, which differs from the cancel action of an
            // unchanged window.
            if (answer == ACTIONBUTTON_CANCEL)
                break;
            if (answer == ACTIONBUTTON_YES)
                disciplineFile_saveChanges();
            closeWith(dialog, answer);
        } else
            message->msgUnderstood = false;
        break;
    case DITEM_MESSAGE_FOCUSIN:
        // At most 511 characters are copied, which leaves room for the terminator in the 512 of
        // the help field. The synchronising then brings the new text into the help area.
        tlTChar_copyN(s.help, disciplineDialog_helpText(id), 511);
        mdlDialog_itemsSynch(dialog);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (id == DISCIPLINEDIALOG_LIST)
            disciplineDialog_updateMgr(dialog);
        else if (id >= USERSITEM_DISCIPLINE_STORAGE_DATABASE && id <= USERSITEM_DISCIPLINE_STORAGE_NATIVE_READONLY) {
            s.storage = id == USERSITEM_DISCIPLINE_STORAGE_DATABASE ? 0 : 1;
            s.modified = true;
            setStorageButtons(dialog);
            disciplineDialog_update(dialog);
        } else if (id == USERSITEM_DISCIPLINE_BORDER_FILE) {
            disciplineDialog_updateCells(item(dialog, DITEM_ComboBox, USERSITEM_DISCIPLINE_BORDER_MODEL));
            // Runs whatever the status was, because borderModel may have been set to "Default"
            // even though the combo was not filled.
            mdlDialog_itemsSynch(dialog);
        } else if (id == USERSITEM_DISCIPLINE_MASTER_UNIT || id == USERSITEM_DISCIPLINE_SUB_UNIT)
            copyUnitLabel(dialog, id);
        else if (id == USERSITEM_DISCIPLINES_FEATURE || id == USERSITEM_DISCIPLINES_REPORTING) {
            // The state must be switched to the other mode first, as the rebuild reads its folder
            // and lists from there. The selected row number carries over to the new list when it
            // is in range.
            disciplineDialog_initManager(id == USERSITEM_DISCIPLINES_REPORTING ? 1 : 0);
            disciplineDialog_rebuildListModel(item(dialog, DITEM_ListBox, DISCIPLINEDIALOG_LIST));
            disciplineDialog_updateMgr(dialog);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Takes the initial focus message without doing anything for it and leaves all others to the host.
void disciplineHooks_listBox(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_INITFOCUS)
        message->msgUnderstood = false;
}

void disciplineHooks_newDiscipline(DialogItemMessage* message)
{
    RawItemHdr* combo = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: {
        publish();
        // Reporting disciplines are created empty, so there is no source to choose: the combo is
        // hidden and gets no model.
        if (disciplineDialog_state().mode == 1) {
            mdlDialog_itemHide(message->db, combo->itemIndex, false);
            break;
        }
        ListModel* model = buildModel(nullptr);
        // Without a model from the builder an empty one is made, so the default configuration can
        // still be chosen when there are no disciplines to copy.
        if (!model)
            model = mdlListModel_create(2);
        ListRow* first = mdlListRow_create(model);
        // Index 0 puts the default configuration ahead of the disciplines. The cell is then
        // fetched by position 0,0, which is right only after the row was inserted.
        mdlListModel_insertRow(model, first, nullptr, 0);
        ListCell* cell = mdlListModel_getCellAtIndexes(model, 0, 0);
        mdlListCell_setStringValue(cell, u"<Default Configuration>", true);
        mdlListCell_setIcon(cell, ICON_TYPE_CONFIG, ICON_DEFAULT_CONFIG, nullptr);
        mdlDialog_comboBoxSetListModelP(combo, model);
        break;
    }
    case DITEM_MESSAGE_DESTROY:
        // The combo may have no model, as in the reporting mode, and then there is nothing to
        // release.
        if (ListModel* model = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr) {
            mdlDialog_comboBoxSetListModelP(combo, nullptr);
            mdlListModel_destroy(model, true);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

void disciplineHooks_editDialog(DialogMessage* message)
{
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
    case DIALOG_MESSAGE_DESTROY: break;
    case DIALOG_MESSAGE_INIT:
        // An empty title keeps the one the window already has, so the title field must be filled
        // before the dialog is opened.
        if (disciplineDialog_state().title[0])
            mdlWindow_titleSet(message->db, disciplineDialog_state().title);
        setStorageButtons(message->db);
        // The settings beyond the storage type are stored nowhere: shown only.
        for (int id :
             {USERSITEM_DISCIPLINE_BORDER_FILE, USERSITEM_DISCIPLINE_BORDER_MODEL, USERSITEM_DISCIPLINE_BORDERS,
              USERSITEM_DISCIPLINE_UNITS, USERSITEM_DISCIPLINE_MASTER_UNIT, USERSITEM_DISCIPLINE_SUB_UNIT,
              USERSITEM_DISCIPLINE_MASTER_LABEL, USERSITEM_DISCIPLINE_SUB_LABEL})
            for (int type : {DITEM_Text, DITEM_ComboBox, DITEM_ListBox})
                enable(message->db, type, id, false);
        // Comes last, so that the Save button and the shown values reflect the state once the
        // other items are set up.
        disciplineDialog_update(message->db);
        break;
    default: message->msgUnderstood = false; break;
    }
}
