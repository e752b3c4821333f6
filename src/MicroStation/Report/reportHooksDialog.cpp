// reportHooksDialog: the hooks of the report generator dialog (32).
#include "reportHooksDialog.h"

#include <cstring>
#include <string>

#include "commandNumbers.h"
#include "conform.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlFileDrop.h"
#include "mdlModelRef.h"
#include "msListModel.h"
#include "repFile.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportHooks.h"
#include "reportNames.h"
#include "substDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlStringList.h"
#include "tlTChar.h"
#include "usersTypes.h"

namespace {

using Text = std::u16string;

// Icons shown beside the "[Edit...]" and "[New...]" rows that createOutputFolderList puts above
// the folders.
constexpr int ICON_EDIT_ROW = 38814;
constexpr int ICON_NEW_ROW = 39360;
constexpr int NAMES_COLUMNS = 3;

// Copies a narrow text into a fixed-size field of the settings, cut at a
// whole character when longer.
template <size_t N>
void setField(char (&field)[N], const std::string& value)
{
    (void)tlConv_copyNarrowN(field, N, value);
}

// Hands out the live settings by reference, so a write through report() changes gSettings
// directly.
REPORT_DIALOG_SETTINGS& report() { return gSettings.dialog.report; }
bool isAdministrator() { return (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) != 0; }
// When this flag is set, the output-folder list gets no "[New...]" or "[Edit...]" row and
// initialiseNames disables both source combo boxes.
bool sourceLocked() { return (gSettings.userProfile.privileges & USERPRIV_LOCK_REPORT_DATABASE) != 0; }

RawItemHdr* item(MSDialog* dialog, int type, int id) { return tlDialog_rawItemGet(dialog, type, id); }

// ---- the dialog ---------------------------------------------------------------------------

// The job's fields describe the login the dialog was opened in.
void fillJobFields()
{
    RepFileJobState& job = repFile_jobState();
    job.standardName = tlConv_fromNarrow(gSettings.cStandardA);
    bool native = gSettings.storageMode == StorageMode_Native;
    // Native storage is described by its discipline and kind 1; every other storage mode by its
    // database name and kind 0.
    job.featureSource = tlConv_fromNarrow(native ? gSettings.Discipline : gSettings.cDatabaseNameA);
    job.featureSourceKind = native ? 1 : 0;
    // The pointer may be null when no tables are loaded; the job then gets an empty text.
    job.featureTables = tlConv_fromNarrow(gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "");
}

void loadMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(REPORTDIALOG_ID);
    // Each menu is looked up on the bar first, so one that is already there is not loaded a second
    // time.
    for (int menu : {REPORTDIALOG_MENU_OPTIONS, REPORTDIALOG_MENU_PROMPTS})
        if (!mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, menu))
            mdlDialog_menuBarLoadMenu(bar, nullptr, menu);
}

void onCreate(DialogMessage* message)
{
    MSDialog* dialog = message->db;
    REPORT_DIALOG_SETTINGS& r = report();
    // A zero in either dimension counts as no remembered size, and both are then replaced
    // together. Otherwise the size stored by onResize stays.
    if (!r.iLastDialogWidth || !r.iLastDialogHeight) {
        r.iLastDialogWidth = mdlDialog_toPixels(dialog, REPORTDIALOG_FIRST_WIDTH);
        r.iLastDialogHeight = mdlDialog_toPixels(dialog, REPORTDIALOG_FIRST_HEIGHT);
    }
    // The hook asks for the resize and window-moving messages here; onWindowMoving and onResize
    // depend on them.
    message->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
    // Files dropped on the host while the dialog is open join its list.
    mdlSystem_setFileDropFunction(reportHooks_fileDragAndDrop);
    fillJobFields();
    loadMenus();
}

// The smallest size, raised to in pixels.
void onWindowMoving(DialogMessage* message)
{
    // With all corners given, the window moves as a whole and there is no new size to limit.
    if (message->u.windowMoving.whichCorners == WINDOW_CORNER_All)
        return;
    MSDialog* dialog = message->db;
    // The minimum is defined in dialog units, while the message carries pixels, so it is converted
    // before the comparison. If it came to 400 pixels, a drag to 350 would be raised to 400 and
    // one to 500 left as it is. Width and height are limited independently.
    int minWidth = mdlDialog_toPixels(dialog, REPORTDIALOG_MIN_WIDTH);
    int minHeight = mdlDialog_toPixels(dialog, REPORTDIALOG_MIN_HEIGHT);
    if (message->u.windowMoving.newWidth < minWidth)
        message->u.windowMoving.newWidth = minWidth;
    if (message->u.windowMoving.newHeight < minHeight)
        message->u.windowMoving.newHeight = minHeight;
    message->u.windowMoving.handled = true;
}

void onResize(DialogMessage* message)
{
    if (message->u.resize.corners == WINDOW_CORNER_All)
        return;
    const BSIRect& content = message->u.resize.newContent;
    // The content rectangle is given by two corner points, so the size is their difference: an
    // origin x of 10 and a corner x of 410 give a width of 400.
    int width = content.corner.x - content.origin.x;
    int height = content.corner.y - content.origin.y;
    reportDialog_resize(message->db, width, height);
    // Remembered after the items are laid out; onCreate keeps these values as long as neither is
    // zero.
    report().iLastDialogWidth = width;
    report().iLastDialogHeight = height;
    message->u.resize.forceCompleteRedraw = true;
}

// ---- the combo boxes ----------------------------------------------------------------------

// A row of the output-folder list: name and storage name, with an icon.
void insertSourceRow(ListModel* model, const TChar* name, const TChar* storage, int icon, int position)
{
    // Column 0 holds the name that findSourceRow compares, column 1 the storage name from which
    // outputFolderChosen and takeSource derive the storage type. Both must be filled for a row
    // that can be chosen as a source. Position 0 puts the row on top; newOutputFolder passes -1 to
    // append.
    ListRow* row = mdlListRow_create(model);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    mdlListCell_setStringValue(cell, name, true);
    mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), storage, true);
    mdlListModel_insertRow(model, row, nullptr, position);
}

Text cellText(ListModel* model, int row, int column)
{
    // Starts as null so that a cell without text yields an empty string instead of being read
    // through an unset pointer. The caller gets its own copy.
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return text ? Text(text) : Text();
}

// The row of the output-folder list of that name; -1 when none.
int findSourceRow(ListModel* model, const Text& name)
{
    // A null model ends the loop at once and gives -1. The comparison is exact, including case,
    // and the first matching row wins.
    for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row)
        if (cellText(model, row, 0) == name)
            return row;
    return -1;
}

// The data sources of the reporting File DSN folders; the current source
// alone when there are none.
void createDataSourceList(RawItemHdr* combo)
{
    StringList* list = nullptr;
    const TChar* folders = gSettings.config.lists.pReportFileDsnDir;
    Text current = tlConv_fromNarrow(report().cDatabaseNameA);
    if (folders && *folders)
        tlStringList_createFromPath(&list, folders, current.c_str(), true);
    // The list is still null when no folders are configured, and also when the search left it
    // unset. Either way the combo box gets one member, the current source, which may be an empty
    // text.
    if (!list) {
        list = mdlStringList_create(0, 6);
        mdlStringList_insertMember(nullptr, list, -1, 1);
        mdlStringList_setMember(list, 0, current.c_str(), nullptr);
    }
    // The list stays attached to the combo box until onItemDestroy detaches and destroys it.
    mdlDialog_comboBoxSetStrListP(combo, list);
}

// The first report output folder: named by the configuration's default
// without asking, else asked for with the proposal "Untitled". 0 when made.
int createFirstOutputFolder(TChar* name)
{
    // The caller's buffer must hold 256 characters, the limit used for the proposal. On success it
    // contains the folder's name, which createOutputFolderList then makes the current source.
    const TChar* reports = gSettings.config.sReportDisciplinesDir;
    if (gSettings.config.sReportOutputDefaultName[0]) {
        reportNames_getDefaultReportOutputName(name, gSettings.config.sReportOutputDefaultName, 128);
        return disciplineFile_createNewEmpty(name, nullptr, nullptr, reports);
    }
    (void)tlConv_copyN(name, 256, u"Untitled");
    return reportFile_createNewDiscipline(name, reports, true);
}

ListModel* buildOutputFolders()
{
    ListModel* model = nullptr;
    std::string folder = tlConv_toNarrow(gSettings.config.sReportDisciplinesDir);
    char active[256] = {};
    // The current source is passed as the active entry, so the setting has to be up to date before
    // the model is built.
    setField(active, report().cDatabaseNameA);
    static char noDiscipline[] = "[No Discipline]";
    disciplines_buildListModel(&model, folder.c_str(), nullptr, active, nullptr, noDiscipline, nullptr);
    return model;
}

void createOutputFolderList(RawItemHdr* combo)
{
    ListModel* model = buildOutputFolders();
    // An absent model and an empty one are treated alike: a first folder is made, so that the list
    // has something to offer.
    if (!model || mdlListModel_getRowCount(model) == 0) {
        TChar name[256] = {};
        if (createFirstOutputFolder(name) == TLLIB_SUCCESS) {
            // The new folder becomes the current native source before the list is rebuilt, because
            // buildOutputFolders reads that setting. The old empty model is destroyed first, as
            // the pointer is about to be overwritten. If no folder was made, the settings and the
            // existing model stay as they were.
            setField(report().cDatabaseNameA, tlConv_toNarrow(name));
            report().iType = StorageMode_Native;
            if (model)
                mdlListModel_destroy(model, true);
            model = buildOutputFolders();
        }
    }
    if (!model)
        model = mdlListModel_create(2);
    // Both rows are inserted at position 0, so the one inserted last ends on top: "[New...]", then
    // "[Edit...]" for administrators, then the folders. firstSource skips these rows by count, so
    // a change to their number or conditions must be made there too.
    if (!sourceLocked()) {
        if (isAdministrator())
            insertSourceRow(model, tlConv_fromNarrow(REPORTHOOKS_EDIT_ROW).c_str(), u"", ICON_EDIT_ROW, 0);
        insertSourceRow(model, tlConv_fromNarrow(REPORTHOOKS_NEW_ROW).c_str(), u"", ICON_NEW_ROW, 0);
    }
    mdlDialog_comboBoxSetListModelP(combo, model);
}

void onItemCreate(DialogItemMessage* message)
{
    // The four items share one hook, and the item id decides which list is built. The names combo
    // box starts with an empty model of three columns; initialiseNames sees to its names after all
    // items exist.
    RawItemHdr* raw = message->dialogItemP->rawItemP;
    switch (raw->id) {
    case REPORTHOOKS_LIST_ID: reportHooks_initModelStringList(message->db, raw, mdlModelRef_getActive()); break;
    case REPORTHOOKS_NAMES_COMBO: mdlDialog_comboBoxSetListModelP(raw, mdlListModel_create(NAMES_COLUMNS)); break;
    case REPORTHOOKS_DATASOURCE_COMBO: createDataSourceList(raw); break;
    case REPORTHOOKS_OUTPUT_COMBO: createOutputFolderList(raw); break;
    default: break;
    }
}

void onItemDestroy(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP->rawItemP;
    if (raw->id == REPORTHOOKS_LIST_ID) {
        // The design-file list lives as long as the list box showing it.
        mdlDialog_listBoxSetStrListP(raw, nullptr, 2);
        // Runs after the list box has let go of the list, so the control is not left pointing at
        // destroyed data.
        reportFile_destroyDesignFileList();
    } else if (raw->id == REPORTHOOKS_NAMES_COMBO || raw->id == REPORTHOOKS_OUTPUT_COMBO) {
        // The model is fetched, detached and only then destroyed. Destroying it first would leave
        // the combo box holding a dangling pointer; detaching without fetching it would lose the
        // only pointer used here to free it.
        ListModel* model = mdlDialog_comboBoxGetListModelP(raw);
        mdlDialog_comboBoxSetListModelP(raw, nullptr);
        mdlListModel_destroy(model, true);
    } else if (raw->id == REPORTHOOKS_DATASOURCE_COMBO) {
        // Same order as for the models, but this combo box carries a string list and needs the
        // matching destroy call.
        StringList* list = mdlDialog_comboBoxGetStrListP(raw);
        mdlDialog_comboBoxSetStrListP(raw, nullptr);
        mdlStringList_destroy(list);
    }
}

// A new source: no report name until one is proposed, and its names.
void proposeReportName(MSDialog* dialog)
{
    // Callers set the storage type, and where needed the source, before calling, since the names
    // belong to that source.
    REPORT_DIALOG_SETTINGS& r = report();
    r.cUserReportNameA[0] = 0;
    // The buffer is zeroed and the limit passed is 127, one less than its 128 characters.
    TChar proposal[128] = {};
    reportNames_getDefaultReportName(proposal, gSettings.config.sReportNaming, 127);
    // The setting holds 256 bytes: a longer name is cut at a whole character.
    tlConv_toNarrowN(r.cUserReportNameA, sizeof r.cUserReportNameA, proposal);
    reportNames_buildReportNames(dialog);
}

// "[New...]": a new report output folder, appended and made the source.
void newOutputFolder(MSDialog* dialog, RawItemHdr* combo)
{
    // outputFolderChosen has already put the previous source back, so returning on failure leaves
    // the dialog on that source.
    TChar name[256] = u"Untitled";
    if (reportFile_createNewDiscipline(name, gSettings.config.sReportDisciplinesDir, false) != TLLIB_SUCCESS)
        return;
    // Appended with -1, so the special rows keep their places on top. The storage text "Native"
    // agrees with the type set below, and choosing the row again later derives the type from that
    // text.
    insertSourceRow(mdlDialog_comboBoxGetListModelP(combo), name, u"Native", DISCIPLINES_ICON_NATIVE, -1);
    setField(report().cDatabaseNameA, tlConv_toNarrow(name));
    report().iType = StorageMode_Native;
    proposeReportName(dialog);
}

void outputFolderChosen(MSDialog* dialog, RawItemHdr* combo)
{
    REPORT_DIALOG_SETTINGS& r = report();
    // The combo box has already stored the chosen text in the setting, even when it is a special
    // row. A copy is taken because the setting may be overwritten just below.
    std::string chosen = r.cDatabaseNameA;
    bool edit = chosen == REPORTHOOKS_EDIT_ROW, create = chosen == REPORTHOOKS_NEW_ROW;
    if (edit || create) {
        // "[Edit...]" and "[New...]" are commands, not sources, so the previous source is restored
        // before either is carried out. If it was "Roads", choosing "[New...]" and failing to
        // create a folder leaves "Roads" in place.
        setField(r.cDatabaseNameA, reportDialog_previousSource());
        // The privilege is tested again here, although the row is only inserted for
        // administrators. The manager is queued as a command, not run inside this hook.
        if (edit && isAdministrator())
            mdlDialog_cmdNumberQueue(false, CMD_DISCIPLINES_MANAGER, u"REPORT", CMDQUEUE_ALL_TASKS);
        if (create)
            newOutputFolder(dialog, combo);
        return;
    }
    ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
    int row = findSourceRow(model, tlConv_fromNarrow(chosen.c_str()));
    if (row < 0)
        return;
    // The storage type comes from the row's second column, and is set before the report names are
    // rebuilt for the new source.
    r.iType = disciplines_getStorageTypeFromName(cellText(model, row, 1).c_str());
    proposeReportName(dialog);
}

void onStateChanged(DialogItemMessage* message)
{
    // Messages that report no actual change are dropped, so the report name is not cleared and
    // proposed again for nothing.
    if (!message->u.stateChanged.changed)
        return;
    MSDialog* dialog = message->db;
    RawItemHdr* raw = message->dialogItemP->rawItemP;
    switch (raw->id) {
    case REPORTHOOKS_DATASOURCE_COMBO:
        report().iType = StorageMode_Database;
        proposeReportName(dialog);
        // Recorded after the choice is dealt with, so that a later "[New...]" or "[Edit...]" has
        // this source to return to.
        reportDialog_previousSource() = report().cDatabaseNameA;
        break;
    case REPORTHOOKS_OUTPUT_COMBO:
        outputFolderChosen(dialog, raw);
        // Read again after outputFolderChosen, which may have replaced a special row's text by the
        // previous source or by a newly made folder.
        reportDialog_previousSource() = report().cDatabaseNameA;
        break;
    case REPORTHOOKS_NAMES_COMBO: reportNames_updateReportNumFromName(mdlDialog_comboBoxGetListModelP(raw)); break;
    default: break;
    }
    // The cases above change settings behind other items, such as the report name, so the items
    // are brought back in line with them.
    mdlDialog_itemsSynch(dialog);
}

// Whether the data-source list names the source.
bool listsDataSource(MSDialog* dialog, const Text& source)
{
    StringList* list = mdlDialog_comboBoxGetStrListP(item(dialog, DITEM_ComboBox, REPORTHOOKS_DATASOURCE_COMBO));
    // A combo box without a list simply gives false, and members without text are skipped.
    for (int i = 0; list && i < mdlStringList_size(list); ++i) {
        const WChar* member = nullptr;
        mdlStringList_getMember(&member, nullptr, list, i);
        if (member && source == member)
            return true;
    }
    return false;
}

// Takes the source when one of the two lists holds it (with its storage
// type); false when neither does.
bool takeSource(MSDialog* dialog, const Text& source)
{
    // Data sources are searched first, so a name found in both lists is taken as a database. Only
    // the storage type is set here; writing the source name is left to the caller.
    if (listsDataSource(dialog, source)) {
        report().iType = StorageMode_Database;
        return true;
    }
    ListModel* folders = mdlDialog_comboBoxGetListModelP(item(dialog, DITEM_ComboBox, REPORTHOOKS_OUTPUT_COMBO));
    int row = findSourceRow(folders, source);
    if (row < 0)
        return false;
    report().iType = disciplines_getStorageTypeFromName(cellText(folders, row, 1).c_str());
    return true;
}

// The first source the two lists offer: the first data source, else the
// first output folder after "[New...]" and "[Edit...]".
Text firstSource(MSDialog* dialog)
{
    StringList* list = mdlDialog_comboBoxGetStrListP(item(dialog, DITEM_ComboBox, REPORTHOOKS_DATASOURCE_COMBO));
    const WChar* member = nullptr;
    // The first data source counts only when it can be read and is not empty. The single member
    // that createDataSourceList adds as a fallback can be empty, and the search then goes on to
    // the folders.
    if (list && mdlStringList_size(list) > 0 && mdlStringList_getMember(&member, nullptr, list, 0) == SUCCESS &&
        member && *member)
        return member;
    ListModel* folders = mdlDialog_comboBoxGetListModelP(item(dialog, DITEM_ComboBox, REPORTHOOKS_OUTPUT_COMBO));
    // Must match the rows that createOutputFolderList inserts: none when locked, two for an
    // administrator, otherwise one. With the rows "[New...]", "[Edit...]" and "Roads", an
    // administrator gets index 2, "Roads".
    int first = sourceLocked() ? 0 : (isAdministrator() ? 2 : 1);
    // A list holding nothing but the special rows has no row at this index and gives an empty
    // text.
    return folders && first < mdlListModel_getRowCount(folders) ? cellText(folders, first, 0) : Text();
}

// The report-name combo box once every item exists: the source the dialog
// starts on and its names.
void initialiseNames(MSDialog* dialog)
{
    REPORT_DIALOG_SETTINGS& r = report();
    // A locked source replaces the remembered one only if one of the lists holds it; otherwise the
    // setting stays as it was. In both cases a report name is proposed and the two source combo
    // boxes are disabled, so the user cannot switch to another source.
    if (sourceLocked()) {
        Text locked = tlConv_fromNarrow(gSettings.userProfile.lockedReportDatabase);
        if (takeSource(dialog, locked))
            setField(r.cDatabaseNameA, gSettings.userProfile.lockedReportDatabase);
        proposeReportName(dialog);
        for (int id : {REPORTHOOKS_DATASOURCE_COMBO, REPORTHOOKS_OUTPUT_COMBO})
            mdlDialog_rItemEnabledStateSet(item(dialog, DITEM_ComboBox, id), false, false);
        mdlDialog_itemsSynch(dialog);
        return;
    }
    // With no source yet the dialog opens on the first source it offers.
    if (!r.cDatabaseNameA[0])
        setField(r.cDatabaseNameA, tlConv_toNarrow(firstSource(dialog).c_str()));
    // Neither list offers a source, so there is nothing to build report names from.
    if (!r.cDatabaseNameA[0])
        return;
    // A remembered source that is in neither list is dropped, and the dialog starts without one.
    // When it is found, takeSource has set the storage type that goes with it.
    if (!takeSource(dialog, tlConv_fromNarrow(r.cDatabaseNameA))) {
        r.cDatabaseNameA[0] = 0;
        return;
    }
    reportDialog_previousSource() = r.cDatabaseNameA;
    // The names are built for the source first. A report name kept in the settings is left alone;
    // only an empty one is replaced by a proposal, which builds the names again.
    reportNames_buildReportNames(dialog);
    if (!r.cUserReportNameA[0])
        proposeReportName(dialog);
    // Comes last because it works from the combo box's model and the report name, both settled by
    // the steps above.
    reportNames_updateReportNumFromName(
        mdlDialog_comboBoxGetListModelP(item(dialog, DITEM_ComboBox, REPORTHOOKS_NAMES_COMBO)));
    mdlDialog_itemsSynch(dialog);
}

// A double click: the levels of the row in the second column, else the
// file choice.
void onRowButton(DialogItemMessage* message)
{
    // Acts on the release of the second click only, so that one double click queues one command.
    if (message->u.button.clickCount != 2 || message->u.button.buttonTrans != BUTTONTRANS_UP)
        return;
    // Columns count from 0, so column 1 is the second one.
    UInt64 command = message->u.button.column == 1 ? CMD_REPORT_EDIT_SETLEVELS : CMD_REPORT_FILE_SELECTDGNS;
    mdlDialog_cmdNumberQueue(false, command, nullptr, CMDQUEUE_ALL_TASKS);
}

}  // namespace

void reportHooks_dialog(DialogMessage* message)
{
    // Assumed understood for every case below; the default branch takes it back for messages this
    // hook does not handle.
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE: onCreate(message); break;
    case DIALOG_MESSAGE_DESTROY:
        // Undoes what onCreate set up for the time the dialog is open: the job's table list here,
        // the file-drop function further down.
        repFile_jobState().featureTables.clear();
        // A conform presentation kept alive by this dialog ends with it.
        if (gSettings.flashDialogId == REPORTDIALOG_ID) {
            gSettings.flashDialogId = 0;
            conform_stop(true);
        }
        mdlSystem_setFileDropFunction(nullptr);
        // Cleared only if it still points to this dialog, which is about to go; another dialog
        // that took the focus since then keeps its entry.
        if (gSettings.lastFocusedDialog == message->db)
            gSettings.lastFocusedDialog = nullptr;
        break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = message->db; break;
    // The flag stays true for every action except Cancel, which claims the action for the hook;
    // for Cancel it becomes false and the action is left to the dialog's normal handling.
    case DIALOG_MESSAGE_ACTIONBUTTON:
        // Only Cancel closes the dialog.
        message->msgUnderstood = message->u.actionButton.actionType != ACTIONBUTTON_CANCEL;
        break;
    // The reset button opens the list's pop-up menu; other buttons pass without a change.
    case DIALOG_MESSAGE_PREBUTTON:
        if (message->u.preButton.buttonNumber == BUTTON_RESET)
            message->u.preButton.popupMenuId = REPORTDIALOG_POPUP_MENU;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING: onWindowMoving(message); break;
    case DIALOG_MESSAGE_RESIZE: onResize(message); break;
    default: message->msgUnderstood = false; break;
    }
}

void reportHooks_listBox(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    // The item may be missing from the message. Every case below dispatches on its id, so such a
    // message is returned as not understood.
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!raw) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: onItemCreate(message); break;
    case DITEM_MESSAGE_DESTROY: onItemDestroy(message); break;
    // Sent once all items exist. The names combo box has to wait for it because initialiseNames
    // searches the lists of the two source combo boxes, which are built in their own create
    // messages and may not be there earlier.
    case DITEM_MESSAGE_ALLCREATED:
        if (raw->id == REPORTHOOKS_NAMES_COMBO)
            initialiseNames(message->db);
        else if (raw->id == REPORTHOOKS_DATASOURCE_COMBO || raw->id == REPORTHOOKS_OUTPUT_COMBO)
            substDialog_updateRowSummary(substDialog_list());
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        if (raw->id == REPORTHOOKS_LIST_ID)
            onRowButton(message);
        break;
    // This keeps a source to restore if the user then picks a special row, whose text overwrites
    // the setting before outputFolderChosen runs.
    case DITEM_MESSAGE_QUERYROW:
        // Opening the output-folder list: remember the source it replaces.
        if (raw->id == REPORTHOOKS_OUTPUT_COMBO && reportDialog_previousSource() != REPORTHOOKS_EDIT_ROW)
            reportDialog_previousSource() = report().cDatabaseNameA;
        break;
    case DITEM_MESSAGE_STATECHANGED: onStateChanged(message); break;
    default: message->msgUnderstood = false; break;
    }
}
