// reportHooks: the design-file list in the generator dialog and its key-ins.
#include "reportHooks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "commandNumbers.h"
#include "comSymb.h"
#include "dialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "report.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlListBox.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

// The generator dialog, its list box and the list behind it, looked up afresh by each key-in that
// needs them and not freed here. A row takes two consecutive members of the list: 2 * row is the
// display name and 2 * row + 1 the level string. The info fields of the first member hold the
// row's icon (field 2) and the row of its master (field 4). Code that adds or deletes members has
// to keep these pairs whole and then have reportFile_fixStringListRows run over the list.
struct Items
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    StringList* list = nullptr;
};

// Only the list box and the list are required. The dialog pointer may still be null on success,
// which is why the drop function tests it separately.
bool generatorItems(Items& items)
{
    return reportDialog_getItems(&items.dialog, &items.listBox, &items.list) == TLLIB_SUCCESS && items.listBox &&
           items.list;
}

// Takes the selection as one flag a row before anything is changed, so callers can delete rows
// without walking a live selection. The host continues from the row and column of the previous
// call, hence the start at -1. Rows outside the list are dropped, which keeps the index in bounds.
std::vector<bool> selectedRows(RawItemHdr* listBox, int rows)
{
    std::vector<bool> selected(static_cast<size_t>(rows), false);
    bool found = true;
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listBox) == SUCCESS && found)
        if (row >= 0 && row < rows)
            selected[row] = true;
    return selected;
}

void noSelection() { tlDialog_openMessageBox(MSGBOX_INFO, u"No design files selected.", MSGBOX_ICON_Warning); }

// The list box learns that its rows changed and shows the top; the dialog
// is refreshed.
void rowsChanged(const Items& items)
{
    mdlDialog_listBoxNRowsChanged(items.listBox);
    mdlDialog_listBoxSetTopRowRedraw(items.listBox, 0, true);
    reportDialog_update();
}

// An undefined variable counts as 0, so references are then not searched; callers treat a value
// other than 0 as on.
int autoGetRefs()
{
    int value = 0;
    if (tlConfig_getInteger(u"_TRELVAMOND_REPORT_AUTOGETREFS", &value) != TLLIB_SUCCESS)
        return 0;
    return value;
}

// Finds the references of the master rows again, the last row first so
// that the rows still to be visited keep their places.
void findReferences(StringList* list, std::vector<int> masterRows, TChar** missing)
{
    // Sorting through reverse iterators gives descending order: rows 1 and 4 are visited as 4, 1.
    // References added or removed below row 4 do not move row 1, while starting with row 1 could
    // shift row 4. The vector is a copy, so the caller's order stays as it was.
    std::sort(masterRows.rbegin(), masterRows.rend());
    for (int row : masterRows) {
        const WChar* name = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&name, &info, list, 2 * row) != SUCCESS || !name)
            continue;
        // Copied first, because the name belongs to the list and the next call changes that list.
        std::u16string display = name;
        reportFile_removeRefsByMasterRow(list, row);
        int counter = 0;
        // The first failure ends the search for the remaining masters, but the rows already
        // changed are still put in order below.
        if (reportFile_getRefsByDisplayName(list, display.c_str(), row, gSettings.config.iReportRefsNestLevel, &counter,
                                            missing) != TLLIB_SUCCESS)
            break;
    }
    reportFile_fixStringListRows(list);
}

}  // namespace

int reportHooks_initModelStringList(MSDialog* dialog, RawItemHdr* listBox, DgnModelRef* model)
{
    if (!model)
        return TLLIB_ERROR;
    // The list is built once and kept in the settings. Later calls, for example when the dialog
    // opens again, only attach the existing list to the list box, and the model then no longer
    // matters beyond not being null.
    if (!gSettings.DesignFileList) {
        gSettings.DesignFileList = reportFile_createDesignFileList();
        mdlModelRef_loadReferenceModels(model, true);
        TChar file[1024] = {};
        TChar name[512] = {};
        mdlModelRef_getFileName(model, file, 1024);
        mdlModelRef_getModelName(model, name, 512);
        StringList* list = gSettings.DesignFileList;
        // The rows from this count up to the new count are the ones the insertion added, possibly
        // several when all models are taken. If 0 rows become 3, the masters to search are 0, 1
        // and 2.
        int before = reportFile_rowCount(list);
        reportFile_insertDgnFile(list, file, name, nullptr, gSettings.dialog.report.iAddAllModels, nullptr);
        TChar* missing = nullptr;
        if (autoGetRefs()) {
            std::vector<int> added;
            for (int row = before; row < reportFile_rowCount(list); ++row)
                added.push_back(row);
            findReferences(list, added, &missing);
        }
        reportFile_showMissingReferences(missing);
        tlStringDynamic_free(&missing);
    }
    if (dialog && listBox) {
        // The 2 is the number of columns and must match the two members a row takes in the list.
        mdlDialog_listBoxSetStrListP(listBox, gSettings.DesignFileList, 2);
        mdlDialog_listBoxNRowsChanged(listBox);
        mdlDialog_listBoxSetTopRowRedraw(listBox, 0, true);
        reportDialog_update();
    }
    return TLLIB_SUCCESS;
}

int reportHooks_fileDragAndDrop(MSFileDrop* drop)
{
    Items items;
    if (!drop || drop->count < 1 || !drop->entries || drop->entries[0].handled || !generatorItems(items) ||
        !items.dialog)
        return TLLIB_SUCCESS;
    // Cleared before the paths are looked at, so a drop with its leading field set also stops the
    // list from following the active file although it adds nothing.
    gSettings.dialog.report.biLockActiveFile = 0;
    TChar* missing = nullptr;
    if (!drop->leading) {
        for (int i = 0; i < drop->count; ++i) {
            MSFileDropEntry& entry = drop->entries[i];
            // An entry without a path is passed over and stays unmarked, while the rest of the
            // drop is still taken.
            if (!entry.path)
                continue;
            reportFile_addFileOrDirToStringList(items.list, entry.path, nullptr, &missing);
            entry.handled = true;
        }
        reportFile_fixStringListRows(items.list);
    }
    mdlDialog_listBoxNRowsChanged(items.listBox);
    reportFile_showMissingReferences(missing);
    tlStringDynamic_free(&missing);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_edit_remove(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    int rows = reportFile_rowCount(items.list);
    // The flags are gathered before the call and the rows go in one step. A result of 0 means that
    // nothing was selected to remove, and only then does the message appear.
    if (reportFile_removeSelectedRows(items.list, selectedRows(items.listBox, rows)) == 0)
        noSelection();
    // Clears the selection over all rows and columns (-1 stands for the last), since the old row
    // numbers no longer fit the shortened list. No redraw is asked for here; rowsChanged does it
    // next.
    mdlDialog_listBoxSelectCells(items.listBox, 0, -1, 0, -1, false, false);
    rowsChanged(items);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_edit_removerefs(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    std::vector<bool> selected = selectedRows(items.listBox, reportFile_rowCount(items.list));
    // From the last row up, so that the rows still to be visited keep their
    // places.
    for (int row = static_cast<int>(selected.size()) - 1; row >= 0; --row) {
        if (!selected[row])
            continue;
        Int64 icon = 0;
        mdlStringList_getInfoFieldInt64(&icon, items.list, 2 * row, 2);
        // A master row stays and loses only its references; a reference row goes itself, with both
        // of its members so that the pairs after it stay aligned.
        if (icon == REPORTLIST_MASTER_ICON)
            reportFile_removeRefsByMasterRow(items.list, row);
        else
            mdlStringList_deleteMember(items.list, 2 * row, 2);
    }
    // Run once after the loop, as the deletions have moved rows and the row numbers kept in the
    // info fields have to fit the new places.
    reportFile_fixStringListRows(items.list);
    mdlDialog_listBoxSelectCells(items.listBox, 0, -1, 0, -1, false, false);
    rowsChanged(items);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_file_findrefs(const TChar* unparsed)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    std::vector<int> masters;
    if (unparsed && *unparsed) {
        // The row of that display name, as queued after an insertion.
        for (int row = 0; row < reportFile_rowCount(items.list); ++row) {
            const WChar* name = nullptr;
            Int64* info = nullptr;
            if (mdlStringList_getMember(&name, &info, items.list, 2 * row) == SUCCESS && name &&
                std::u16string(name) == unparsed) {
                // The comparison is exact and the first match wins. Unlike the selection below,
                // the row's icon is not checked, so the name alone decides.
                masters.push_back(row);
                break;
            }
        }
    } else {
        std::vector<bool> selected = selectedRows(items.listBox, reportFile_rowCount(items.list));
        for (int row = 0; row < static_cast<int>(selected.size()); ++row) {
            Int64 icon = 0;
            mdlStringList_getInfoFieldInt64(&icon, items.list, 2 * row, 2);
            // Selected reference rows are ignored. When only such rows are selected, the message
            // below appears just as it does for no selection or an unknown display name.
            if (selected[row] && icon == REPORTLIST_MASTER_ICON)
                masters.push_back(row);
        }
    }
    if (masters.empty()) {
        noSelection();
        return TLLIB_SUCCESS;
    }
    // Argument 2 asks for the present state and 1 turns the blocking on. The flag becomes true
    // only when this call did the blocking, so an outer caller that had already blocked the
    // prompts does not find them released at the end.
    bool blocked = !report_blockMSPrompts(2) && (report_blockMSPrompts(1), true);
    // The search runs on a copy, so the list the dialog shows keeps its old rows until the result
    // is complete.
    StringList* copy = mdlStringList_copy(items.list);
    TChar* missing = nullptr;
    findReferences(copy, masters, &missing);
    reportFile_showMissingReferences(missing);
    tlStringDynamic_free(&missing);
    // The shown list is emptied and refilled in place instead of being exchanged for the copy,
    // because the list box and the settings hold this very pointer.
    mdlStringList_deleteMember(items.list, 0, mdlStringList_size(items.list));
    int at = 0;
    mdlStringList_insertMember(&at, items.list, 0, mdlStringList_size(copy));
    // Goes by member and not by row, so names and level strings are both carried over with their
    // info fields. The insertion above made exactly as many members as the copy has, so each index
    // exists.
    for (int i = 0; i < mdlStringList_size(copy); ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        mdlStringList_getMember(&text, &info, copy, i);
        mdlStringList_setMember(items.list, i, text, info);
    }
    mdlStringList_destroy(copy);
    reportFile_fixStringListRows(items.list);
    rowsChanged(items);
    if (blocked)
        report_blockMSPrompts(0);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_edit_selectall(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    tlListBox_selectAll(items.listBox);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_edit_selectnone(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    tlListBox_selectNone(items.listBox);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_edit_selectinvert(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    tlListBox_selectInvert(items.listBox);
    return TLLIB_SUCCESS;
}

namespace {

// The folder of a path ("" without one).
std::u16string folderOf(const TChar* path)
{
    TChar device[64] = {}, folder[1024] = {};
    // Device and folder are split off and joined again without name and extension, which leaves
    // the folder part alone.
    tlFile_parseName(path, device, folder, nullptr, nullptr);
    TChar out[1024] = {};
    tlFile_buildName(out, device, folder, nullptr, nullptr);
    return out;
}

// The file a row's display name names, when it can be found: as given,
// along MS_RFDIR, by its name in the folder of the row's master (a
// reference's file is written as it was attached, often without a folder),
// or by its name in the folder given. Empty when it is not found.
std::u16string listedFile(const TChar* file, StringList* list, int row, const TChar* activeFolder)
{
    if (!file || !file[0])
        return {};
    // The name as written wins over the searches below, so a full path that exists is never
    // replaced by a file of the same name elsewhere.
    if (tlFile_exists(file))
        return file;
    TChar name[256] = {};
    TChar extension[64] = {};
    tlFile_parseName(file, nullptr, nullptr, name, extension);
    TChar nameAndExtension[512] = {};
    tlFile_buildName(nameAndExtension, nullptr, nullptr, name, extension);
    TChar found[1024] = {};
    if (tlFile_find(found, nameAndExtension, u"MS_RFDIR", nullptr) == TLLIB_SUCCESS && found[0])
        return found;
    std::vector<std::u16string> folders;
    const WChar* display = nullptr;
    Int64* info = nullptr;
    // Field 4 is negative for a row without a master. Otherwise it is a row number, so it is
    // doubled to reach the member: master row 3 is member 6. Callers without a list pass row -1
    // and skip this step.
    if (list && row >= 0 && mdlStringList_getMember(&display, &info, list, 2 * row) == SUCCESS && info &&
        info[4] >= 0) {
        const WChar* masterDisplay = nullptr;
        Int64* masterInfo = nullptr;
        TChar masterFile[1024] = {};
        if (mdlStringList_getMember(&masterDisplay, &masterInfo, list, static_cast<int>(2 * info[4])) == SUCCESS &&
            masterDisplay && tlDgnFile_parseDisplayName(masterDisplay, masterFile, nullptr, nullptr) == TLLIB_SUCCESS)
            folders.push_back(folderOf(masterFile));
    }
    if (activeFolder)
        folders.push_back(activeFolder);
    // The master's folder was added first and is therefore tried before the active file's folder.
    for (const std::u16string& folder : folders) {
        TChar candidate[1024] = {};
        tlFile_buildName(candidate, nullptr, folder.c_str(), name, extension);
        // With an empty folder the candidate would be a bare name, whose meaning depends on the
        // current directory, so it is not accepted.
        if (!folder.empty() && tlFile_exists(candidate))
            return candidate;
    }
    return {};
}

std::u16string activeFolder()
{
    TChar active[1024] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), active, 1024);
    return folderOf(active);
}

// The file of the first selected row when it can be found (listedFile).
std::u16string selectedFile(const TChar* activeFolder)
{
    Items items;
    if (!generatorItems(items))
        return {};
    bool found = false;
    int row = -1, column = -1;
    // Only the first selected cell is asked for, and it must lie in the display name column. In
    // the other cases the result is empty and the caller falls back to the active folder.
    if (mdlDialog_listBoxGetNextSelection(&found, &row, &column, items.listBox) != SUCCESS || !found || column != 0)
        return {};
    const WChar* display = nullptr;
    Int64* info = nullptr;
    if (mdlStringList_getMember(&display, &info, items.list, 2 * row) != SUCCESS || !display)
        return {};
    TChar file[1024] = {};
    tlDgnFile_parseDisplayName(display, file, nullptr, nullptr);
    return listedFile(file, items.list, row, activeFolder);
}

}  // namespace

int cmd_trelvamond_report_file_explore(const TChar* unparsed)
{
    std::u16string path = unparsed ? unparsed : u"";
    // An argument is used as given, without a check that the file exists. The dialog is consulted
    // only for an empty one, and selectedFile returns an empty path when there is no dialog, so
    // the key-in still reaches the folder.
    if (path.empty()) {
        std::u16string folder = activeFolder();
        path = selectedFile(folder.c_str());
        if (path.empty())
            path = folder;
    }
    TChar* argument = nullptr;
    // For a selected file C:\work\plan.dgn the argument reads /E,/SELECT,C:\work\plan.dgn.
    tlStringDynamic_addV(&argument, u"/E,/SELECT,%s", path.c_str());
    mdlDialog_cmdNumberQueue(false, CMD_FILE_EXPLORE, argument, CMDQUEUE_ALL_TASKS);
    tlStringDynamic_free(&argument);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_file_selectdgns(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // Done before the file dialog opens, so the list stops following the active file even when the
    // choice is then cancelled.
    report.biLockActiveFile = 0;
    TChar activeFile[1024] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), activeFile, 1024);
    StringList* chosen = nullptr;
    int action = 0;
    // The host's file-list dialog takes no filter; the design-file kinds
    // (*.dgn;*.dwg;*.dxf;*.cel) are checked as each file is added.
    if (mdlDialog_fileListEdit(&action, &chosen, u"Design Files to Process", u"Current List", activeFile, 0) !=
            SUCCESS ||
        action != ACTIONBUTTON_OK || !chosen) {
        // The host may hand back a list although the choice was not confirmed; it belongs to this
        // function and is destroyed on both ways out.
        if (chosen)
            mdlStringList_destroy(chosen);
        return TLLIB_SUCCESS;
    }
    mdlStringList_deleteMember(items.list, 0, mdlStringList_size(items.list));
    int count = mdlStringList_size(chosen);
    // Two files load their tables as usual and three or more suspend the loading, as does the
    // branding override when both of its settings are on. The chosen list has one member a file,
    // so its size is the number of files, not twice that.
    bool suspend = count > 2 || (gSettings.config.bBrandingOverride && report.biBrandingOverride);
    if (suspend)
        gSettings.biSuspendTableLoad = 1;
    bool blocked = !report_blockMSPrompts(2) && (report_blockMSPrompts(1), true);
    report.bGenerating = 1;
    for (int i = 0; i < count; ++i) {
        const WChar* file = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&file, &info, chosen, i) != SUCCESS || !file)
            continue;
        reportFile_insertDgnFile(items.list, file, nullptr, nullptr, report.iAddAllModels, nullptr);
    }
    TChar* missing = nullptr;
    // Here the setting decides, not the configuration variable that autoGetRefs reads. The list
    // was emptied before the insertions, so all rows now in it come from the chosen files and are
    // passed as masters.
    if (gSettings.config.bReportAutoGetRefs) {
        std::vector<int> masters;
        for (int row = 0; row < reportFile_rowCount(items.list); ++row)
            masters.push_back(row);
        findReferences(items.list, masters, &missing);
    }
    if (blocked)
        report_blockMSPrompts(0);
    report.bGenerating = 0;
    if (suspend)
        gSettings.biSuspendTableLoad = 0;
    reportFile_showMissingReferences(missing);
    tlStringDynamic_free(&missing);
    mdlStringList_destroy(chosen);
    reportFile_fixStringListRows(items.list);
    rowsChanged(items);
    return TLLIB_SUCCESS;
}

namespace {

// The index counts members, not rows: callers pass 2 * row or 2 * row + 1. The text is returned as
// a copy and stays valid when the list changes; a missing member gives an empty text.
std::u16string rowMember(StringList* list, int index)
{
    const WChar* text = nullptr;
    Int64* info = nullptr;
    if (mdlStringList_getMember(&text, &info, list, index) != SUCCESS || !text)
        return {};
    return text;
}

// The level chooser over one row's levels, with the row's file and model
// active. False when the row's level string could not be set.
bool chooseRowLevels(StringList* list, int row, const TChar* activeFolder)
{
    TChar file[1024] = {};
    TChar model[512] = {};
    tlDgnFile_parseDisplayName(rowMember(list, 2 * row).c_str(), file, model, nullptr);
    std::u16string found = listedFile(file, list, row, activeFolder);
    // A file that could not be found is still tried under the name written in the row. The chooser
    // below works on the active model, so the opening has to come first.
    tlDgnFile_openDesignAndModel(found.empty() ? file : found.c_str(), model);
    TChar* levels = nullptr;
    // The chooser starts from the levels the row already has and replaces this text by the choice;
    // the buffer is freed below whatever the outcome.
    tlStringDynamic_add(&levels, rowMember(list, 2 * row + 1).c_str());
    bool set = true;
    // A cancelled chooser leaves the row as it was and still counts as success, so the caller goes
    // on to the next selected row.
    if (dialog_getLevelNames(&levels, mdlModelRef_getActive(), 0, 0, 0, 0, nullptr, nullptr) == TLLIB_SUCCESS &&
        levels) {
        std::string narrow = tlConv_toNarrow(levels);
        // Clipped in place to 767 characters, which with the closing zero fill the 768 bytes of
        // the setting.
        comSymb_levelStringClipToSize(narrow.data(), mdlModelRef_getActive(), REPORTHOOKS_LEVELS_LENGTH, false, true,
                                      false);
        // The clipped text fits the setting's 768 bytes; the copy would cut
        // at a whole character.
        char* kept = gSettings.dialog.conform.cLevelDescrA;
        // The setting is overwritten for each confirmed row, so after several rows it holds the
        // levels of the last one. The row below receives the same clipped text.
        tlConv_copyNarrowN(kept, sizeof gSettings.dialog.conform.cLevelDescrA, narrow.c_str());
        set = mdlStringList_setMember(list, 2 * row + 1, tlConv_fromNarrow(narrow.c_str()).c_str(), nullptr) == SUCCESS;
    }
    tlStringDynamic_free(&levels);
    return set;
}

}  // namespace

int cmd_trelvamond_report_edit_setlevels(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    bool blocked = !report_blockMSPrompts(2) && (report_blockMSPrompts(1), true);
    report.bGenerating = 1;
    gSettings.biSuspendTableLoad = 1;
    // File, model and folder are noted before the loop, because chooseRowLevels makes other files
    // active. Asked for later, the folder would be that of the previous row's file, and the way
    // back would be lost.
    TChar activeFile[1024] = {};
    TChar activeModel[512] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), activeFile, 1024);
    mdlModelRef_getModelName(mdlModelRef_getActive(), activeModel, 512);
    std::u16string folder = activeFolder();
    std::vector<bool> selected = selectedRows(items.listBox, reportFile_rowCount(items.list));
    // The message does not end the function: the loop then finds nothing to do, and the steps
    // after it still run and reset the flags set above.
    if (std::find(selected.begin(), selected.end(), true) == selected.end())
        noSelection();
    // A level string that cannot be set ends the loop, yet the active file is still opened again
    // and the flags are still reset.
    for (int row = 0; row < static_cast<int>(selected.size()); ++row)
        if (selected[row] && !chooseRowLevels(items.list, row, folder.c_str()))
            break;
    if (activeFile[0])
        tlDgnFile_openDesignAndModel(activeFile, activeModel);
    // The blocking and the flags last until the first file is active again, so that this opening
    // is covered by them as well.
    if (blocked)
        report_blockMSPrompts(0);
    report.bGenerating = 0;
    gSettings.biSuspendTableLoad = 0;
    mdlDialog_listBoxNRowsChanged(items.listBox);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_report_file_openselecteddgn(const TChar* unparsed)
{
    std::u16string display = unparsed ? unparsed : u"";
    StringList* list = nullptr;
    int row = -1;
    // With an argument the list stays null and the row -1, so no dialog is needed and listedFile
    // leaves out the folder of the master.
    if (display.empty()) {
        Items items;
        if (!generatorItems(items))
            return TLLIB_ERROR;
        row = tlListBox_getSelection(items.dialog, REPORTHOOKS_LIST_ID, nullptr, nullptr, 0);
        // No selection is not an error: nothing is opened and the result is 0.
        if (row < 0)
            return TLLIB_SUCCESS;
        list = items.list;
        display = rowMember(items.list, 2 * row);
    }
    TChar file[1024] = {};
    TChar model[512] = {};
    tlDgnFile_parseDisplayName(display.c_str(), file, model, nullptr);
    std::u16string found = listedFile(file, list, row, activeFolder().c_str());
    return tlDgnFile_openDesignAndModel(found.empty() ? file : found.c_str(), model);
}

int cmd_trelvamond_report_file_addactivemodel(const TChar* /*unparsed*/)
{
    Items items;
    if (!generatorItems(items))
        return TLLIB_ERROR;
    // A file drop and the choice of design files both clear this flag, so a list put together by
    // hand is not replaced by the active model until the flag is set again.
    if (!gSettings.dialog.report.biLockActiveFile)
        return TLLIB_SUCCESS;
    return report_replaceWithModel(mdlModelRef_getActive());
}
