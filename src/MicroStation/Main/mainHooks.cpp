// mainHooks: the host event hooks of the plug-in and the unload sequence.
#include "mainHooks.h"
#include "commandNumbers.h"
#include "newHisto.h"
#include "tlConv.h"
#include "watermarkDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aboutHooks.h"
#include "adminCommands.h"
#include "adminDialog.h"
#include "batchCommand.h"
#include "comConfig.h"
#include "command.h"
#include "comSymb.h"
#include "conform.h"
#include "conformAdd.h"
#include "conformByRangesHooks.h"
#include "conformCellSettingsHooks.h"
#include "conformChangeCriteria.h"
#include "conformColourTable.h"
#include "conformDialog.h"
#include "conformPreviewHooks.h"
#include "conformScanArea.h"
#include "dialog.h"
#include "disciplineDialog.h"
#include "disciplinesUpdateThread.h"
#include "draft.h"
#include "draftByRangesHooks.h"
#include "draftChain.h"
#include "draftChooseCell.h"
#include "draftChooseCellHooks.h"
#include "draftCmdKTS.h"
#include "draftDropdown.h"
#include "draftHooks.h"
#include "draftTypes.h"
#include "elementRef.h"
#include "elementWritten.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureDraft.h"
#include "featureListBox.h"
#include "featureSettings.h"
#include "featureTable.h"
#include "fileHooks.h"
#include "fteDialog.h"
#include "fteHooks.h"
#include "fteSet.h"
#include "ftm.h"
#include "ftmHooks.h"
#include "ftmSync.h"
#include "generalLog.h"
#include "ktsDraftHooks.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlColor.h"
#include "mdlColorPal.h"
#include "mdlCommandQueue.h"
#include "mdlFence.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlNativeWindow.h"
#include "mdlRefFile.h"
#include "mdlSystemRun.h"
#include "mdlSystemTask.h"
#include "menu.h"
#include "msCfgVar.h"
#include "msResource.h"
#include "msTcb.h"
#include "msWindow.h"
#include "repFile.h"
#include "report.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportHooksDialog.h"
#include "reportOpts.h"
#include "reportOptsHooks.h"
#include "server.h"
#include "serverConfig.h"
#include "settingsFile.h"
#include "substDialog.h"
#include "tlConfig.h"
#include "tlDB.h"
#include "tlDebug.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlRefFile.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsDrawingScale.h"
#include "toolsEnterTextHooks.h"
#include "toolsFeature.h"
#include "toolsFence.h"
#include "toolsFilterHooks.h"
#include "toolsHooks.h"
#include "toolsItemIds.h"
#include "toolsMessagesDialog.h"
#include "toolsMessagesHooks.h"
#include "toolsSuggestFeature.h"
#include "usersDialog.h"
#include "viewRep.h"
#include "viewRepHooks.h"
#include "watermark.h"
#include "watermarkActive.h"
#include "watermarkRead.h"
#include "winHttpClient.h"

namespace {
// State the hooks of this file share for as long as the plug-in is loaded. mainHooks_newDesignFile
// writes both fields and mainHooks_modelChanged reads them, which is how one opening of a file
// leads to one set-up although the host reports it twice, as an opened file and as an activated
// model.
struct HooksState
{
    // While true, mainHooks_modelChanged skips its set-up for an activated model. It goes up for
    // every file state other than Opened and comes down on Opened; the watermark key-ins can set
    // it too, through the blocker registered near the end.
    bool blockWatermarkUpdates = false;
    // The model an opened file's set-up was done for: the host announces its
    // activation after the file has opened, still as part of the opening.
    DgnModelRefP openedModel = nullptr;
};

// The object is built on the first call. Objects at namespace scope further down hand out a
// function that uses it while the plug-in is still being initialised, so it must not depend on the
// order in which those are constructed.
HooksState& state()
{
    static HooksState s;
    return s;
}

// Sources of the active drawing scale (DrawingScaleSource).
constexpr int DRAWINGSCALE_SOURCE_DESIGN = 0;
// mainHooks_refDetached and mainHooks_refModified act on the drawing scale just for this source: a
// reference that did not supply the scale can be detached or changed without touching it.
constexpr int DRAWINGSCALE_SOURCE_BORDER = 2;

// Feature types whose last added and modified elements are kept apart.
constexpr int FEATURETYPE_CELL = 0;
// These values index the four-slot byType array in mainHooks_changeTrackChanged. Value 2 has no
// constant and its slot stays null there, so a new value of 4 or more would need a larger array
// and a wider range test.
constexpr int FEATURETYPE_LINEAR = 1;
// This is the highest index in use; with it the array in mainHooks_changeTrackChanged needs four
// slots.
constexpr int FEATURETYPE_TEXT = 3;

// Hooks hand work to the host's command queue instead of doing it on the spot, so the command runs
// after the hook has returned. Commands queued one after another rely on that order, such as
// disconnect before connect in mainHooks_workspaceChanged.
void queue(UInt64 command, const WChar* argument = nullptr)
{
    mdlDialog_cmdNumberQueue(false, command, argument, CMDQUEUE_ALL_TASKS);
}

// Remembers the host's workspace and work set; true when either changed.
bool rememberWorkspace()
{
    // Both buffers start zeroed, so a getter that writes nothing leaves an empty name to compare,
    // not random text.
    TChar workspace[256] = {}, workset[256] = {};
    tlConfig_getWorkspaceName(workspace, 256);
    tlConfig_getWorkSetName(workset, 256);
    // The comparison is case-sensitive, so a name that differs just in case counts as a change.
    bool changed = tlTChar_strcmp(workspace, gSettings.cWorkspaceName) != 0 ||
                   tlTChar_strcmp(workset, gSettings.cWorksetName) != 0;
    // Both names are stored even when one of them changed, so the remembered pair belongs
    // together. The next call with the same pair returns false, which makes this a test that
    // answers true once per change.
    if (changed) {
        tlTChar_copyN(gSettings.cWorkspaceName, workspace, 255);
        tlTChar_copyN(gSettings.cWorksetName, workset, 255);
    }
    return changed;
}

// Reads the active drawing scale again and makes it active.
void rereadActiveScale(const TChar* borderSheets)
{
    // The current scale is the starting value and the status of the read is not looked at: when no
    // source writes a scale, the current one is simply made active again.
    double scale = gSettings.ActiveScale;
    toolsDrawingScale_get(&scale, nullptr, borderSheets, false, mdlModelRef_getActive());
    toolsDrawingScale_setScale(scale, true);
}

// The menu file may come from the new file's workspace.
void rereadMenuPath()
{
    TChar menuPath[512] = {}, templatePath[512] = {};
    menu_getPath(menuPath, templatePath, u"TRELVAMOND_MENU_FILE");
}

// The ribbon comes from a DGN library the host must be told about.
constexpr const TChar* RIBBON_LIBRARY = u"Trelvamond.dgnlib";
// The path keeps its variable. It is expanded to test whether the file exists, but written
// unexpanded into the user's configuration, so the entry still holds when the server directory
// moves.
constexpr const TChar* RIBBON_LIBRARY_SERVER_PATH = u"$(TRELVAMOND_SERVER_DIR)/DgnLibs/Trelvamond.dgnlib";
constexpr const TChar* RIBBON_LIBRARY_LIST = u"MS_GUIDGNLIBLIST";
constexpr const TChar* RIBBON_WARNING =
    u"WARNING: The location of the 'Trelvamond.dgnlib' file is not currently defined in the MicroStation "
    u"configuration variable 'MS_GUIDGNLIBLIST'.";
constexpr const TChar* RIBBON_CONSEQUENCE = u"Without this file, the Trelvamond ribbon will not appear.";
// The choices of the radio box when the library is where the server keeps it.
enum RibbonChoice
{
    // The values follow the order of the radio texts in checkRibbonLibrary: ignore, add, open. A
    // text moved or inserted there needs the same change here, or the user's choice leads to
    // another action.
    RIBBON_IGNORE = 0,
    RIBBON_ADD_TO_USER_CONFIG = 1,
    RIBBON_OPEN_USER_CONFIG = 2
};

// Adds the library to the user configuration file's list, or opens that
// file for the user to do it, as chosen.
void applyRibbonChoice(int choice, const WString& list)
{
    // Without a user configuration file there is nothing to rewrite or open, so the choice has no
    // effect.
    TChar userConfig[512] = {};
    if (tlConfig_getAndExpand(userConfig, u"_USTN_USERCFG", 512) != TLLIB_SUCCESS)
        return;
    if (choice == RIBBON_ADD_TO_USER_CONFIG) {
        // The list comes from msCfgVar_getRaw and keeps its own variables unexpanded. A value of
        // "$(A)/x.dgnlib" becomes
        // "$(A)/x.dgnlib;$(TRELVAMOND_SERVER_DIR)/DgnLibs/Trelvamond.dgnlib"; the existing entries
        // stay in front.
        std::u16string value = list.c_str();
        value += u";";
        value += RIBBON_LIBRARY_SERVER_PATH;
        tlConfig_rewriteCfgVarFile(userConfig, RIBBON_LIBRARY_LIST, value.c_str());
    } else if (choice == RIBBON_OPEN_USER_CONFIG) {
        // The quotes keep a path with blanks together as one argument of the queued command.
        std::u16string quoted = u"\"" + std::u16string(userConfig) + u"\"";
        queue(CMD_RUNPROGRAM, quoted.c_str());
    }
}

// Offers to add the ribbon library to the host's list when the host does
// not know it; warns about the installation when the server lacks it.
void checkRibbonLibrary()
{
    // The tests run from the usual case to the rare one: library already known, list variable not
    // readable, server path not expandable. Each of these ends the check without a message, so a
    // box appears just when there is something concrete to tell the user.
    if (tlDgnFile_existsInDgnLibs(RIBBON_LIBRARY))
        return;
    WString list;
    ConfigurationVariableLevel level = CFGLEVEL_User;
    bool locked = false;
    if (msCfgVar_getRaw(RIBBON_LIBRARY_LIST, &list, &level, &locked) != SUCCESS)
        return;
    TChar expanded[512] = {};
    if (tlConfig_expandN(expanded, RIBBON_LIBRARY_SERVER_PATH, 512) != TLLIB_SUCCESS)
        return;
    // A reference into the settings, so the tick in either box below lasts beyond this call.
    // mainHooks_newDesignFile reads the same field and does not come here again once it is
    // non-zero.
    int32_t& disabled = gSettings.dialog.prompts.disabled.iConnectDGNLIBPrompt;
    int notAgain = disabled;
    // The file's presence decides between two messages: when it exists, just the host's list lacks
    // it and the user can have it added; when it does not, adding the entry would not help and the
    // text points to the installation.
    if (tlFile_exists(expanded)) {
        std::u16string text = std::u16string(RIBBON_WARNING) + u"\n\n" + RIBBON_CONSEQUENCE +
                              u"\n\nDo you wish to rewrite the user configuration file to automatically include "
                              u"this file?";
        // The box opens on the choice that changes nothing, so OK without a selection leaves the
        // configuration as it is.
        int choice = RIBBON_IGNORE;
        int answer = tlDialogMsgBox_radioOKCancel(
            &choice, &notAgain, u"Trelvamond", text.c_str(), u"Ignore this for now",
            u"Add Trelvamond.dgnlib to the active User Configuration File automatically (restart required)",
            u"Open the active User Configuration File for manual review", nullptr, u"Do not show me again.",
            TLDIALOG_MSGBOX_ICON_WARNING);
        // Stored before the answer is looked at, so "Do not show me again" counts even when the
        // user cancels the box.
        disabled = notAgain;
        if (answer == ACTIONBUTTON_OK)
            applyRibbonChoice(choice, list);
        return;
    }
    TChar where[2048] = {};
    // The limit is one less than the buffer, which is zeroed, so the text stays terminated even
    // when a long expanded path is cut.
    tlTChar_snprintf(where, 2047,
                     u"This file is provided with Trelvamond and usually located in the server path:\n '%s'\n\n"
                     u"which currently expands to:\n '%s'",
                     RIBBON_LIBRARY_SERVER_PATH, expanded);
    std::u16string text = std::u16string(RIBBON_WARNING) + u"\n\n\n" + where + u"\n\n" + RIBBON_CONSEQUENCE +
                          u"\n\nPlease check that Trelvamond has been installed and configured correctly.";
    tlDialogMsgBox_promptOKCancel(&notAgain, u"Trelvamond", text.c_str(), u"Do not show me again.", nullptr, nullptr,
                                  TLDIALOG_MSGBOX_ICON_QUESTION);
    disabled = notAgain;
}

// The loaded tables' line styles and fonts against the design (quietly).
void checkTableMapping()
{
    // It works on gSettings.featureTableRoot as it stands, so both callers run it after
    // mainHooks_loadDesignFeatureTables; earlier it would check the tables of the previous file.
    featureTable_checkFeatureTableMapping(gSettings.featureTableRoot, false, false, true, true, true, false, false,
                                          false);
}

// The editor's pickers follow the level its level name gives, or no level
// when the name is not a level of the model.
void syncEditorByLevelName(DgnModelRef* model)
{
    // The pickers belong to the feature table editor; with the editor closed there is nothing to
    // bring into line.
    if (!fteDialog_getDBP())
        return;
    std::u16string name = tlConv_fromNarrow(symbologyDialog.symbology.levelName);
    LevelId level = 0;
    // A missing model and a name the model does not know both end as level 0. The value is set
    // again because the failed lookup has been given the variable to write to.
    if (!model || mdlLevel_getIdFromName(&level, model, name.c_str()) != SUCCESS)
        level = 0;
    fteHooks_syncV8SymbologyByLevel(model, level, false);
}

// The editor's rows are built again; the rows the user chose stay chosen,
// so that its option windows go on editing them.
void refreshEditorKeepingSelection()
{
    // The order matters: the selection is carried from the rows to the feature table before
    // featureTable_initialise builds the rows anew, then put back. The row pointer is fetched
    // again for the last step, since the one held here belongs to the old rows.
    RawItemHdr* rows = fteDialog_getListBoxP();
    featureListBox_getSelections(gSettings.featureTableRoot, rows, true, false);
    featureTable_initialise();
    featureListBox_setSelections(gSettings.featureTableRoot, fteDialog_getListBoxP(), true);
}

// The scan-area window (38), when open, shows the scan area as it stands.
void refreshScanArea()
{
    if (MSDialog* scanArea = tlDialog_find(SCANAREA_DIALOG_ID))
        conformDialog_updateScanAreaItems(scanArea);
}

// Colour names in the watermark cross resolve through the colour table.
void rebuildWatermarkCross()
{
    CONFIG_SETTINGS& config = gSettings.config;
    // The parsed cross depends on the colour table in force, so this runs after a file opens and
    // again from mainHooks_colourTableChanged. Without a key-in text in the configuration the
    // cross is left as it is.
    if (config.heap.pWatermarkCross)
        featureDefine_symbologyFromKeyin(&config.watermarkCross, config.heap.pWatermarkCross, FEATURE_TYPE_LINEAR,
                                         config.bCheckShapesAsLinear != 0);
}

// The host's colour table, as the report viewer's icons and the conform
// checks read it.
void readColourTable()
{
    // The table is read into a local buffer first, so a failed read leaves the previous colours in
    // gSettings. The copy takes as many bytes as the settings field holds; that field must not
    // grow beyond this buffer.
    byte table[768] = {};
    if (mdlColor_getColorTable(table, nullptr) == SUCCESS)
        std::memcpy(gSettings.colourTable, table, sizeof gSettings.colourTable);
}

// What the plug-in holds on the heap goes at unload.
void freeHeapData()
{
    // mainHooks_unload calls this after the windows are closed, the settings file is written and
    // the show-by-selection is cancelled. From here on the tables, the lists and the loaded-tables
    // string in gSettings are no longer there to be read.
    if (gSettings.featureTableRoot)
        featureTable_destroyList(&gSettings.featureTableRoot);
    tlList_destroy(&gSettings.userList);
    tlList_destroy(&gSettings.featureTableInfoList);
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    main_freeDefaultSettingsHeapData();
    substDialog_destroyList();
    watermarkRead_freeTransientDisplay();
    draftChooseCell_freeAllImages();
    repFile_jobState().featureTables.clear();
    // A job read without the report generator open (a batch start-up) made
    // the global design-file list; the open generator's list went with it.
    reportFile_destroyDesignFileList();
    draftCmd_freeURDSLDec();
}

// The dialog-hook table: every hook the resource file's dialogs name.
const DialogHookInfo HOOK_TABLE[] = {
    {41021, reinterpret_cast<void*>(mainHooks_toggleUseFence)},
    {TOOLSDRAWINGSCALE_HOOK, reinterpret_cast<void*>(toolsDrawingScaleHooks_itemHook)},
    {41230, reinterpret_cast<void*>(mainHooks_toolsFenceMode)},
    {DISCIPLINESUPDATE_HOOK, reinterpret_cast<void*>(disciplineUpdateHooks_dialog)},
    {SERVERCONFIG_HOOK, reinterpret_cast<void*>(configVersion_versionComboHook)},
    {ADMINCOMMANDS_TOOLBOX_HOOK, reinterpret_cast<void*>(loginHooks_toolboxDialog)},
    {CONFORMHOOK_DIALOG, reinterpret_cast<void*>(conformHooks_dialog)},
    {CONFORMHOOK_MATCH_LIST, reinterpret_cast<void*>(conformHooks_matchesListBox)},
    {CONFORMHOOK_SASH, reinterpret_cast<void*>(conformHooks_sash)},
    {CONFORMHOOK_STRING_FILTER, reinterpret_cast<void*>(conformHooks_stringFilter)},
    {CONFORMHOOK_PREVIEW_TABS, reinterpret_cast<void*>(conformHooks_previewTabs)},
    {CONFORMHOOK_OPTIONS, reinterpret_cast<void*>(conformHooks_options)},
    {SCANAREAHOOK_ITEMS, reinterpret_cast<void*>(conformScanAreaHooks_items)},
    {CONFORMADD_HOOK, reinterpret_cast<void*>(conformAdd_dialogHook)},
    {CONFORMCHANGECRITERIA_HOOK_DIALOG, reinterpret_cast<void*>(conformChangeCriteriaHooks_dialog)},
    {CONFORMCHANGECRITERIA_HOOK_TABPAGELIST, reinterpret_cast<void*>(conformChangeCriteriaHooks_tabPageList)},
    {CONFORMPREVIEW_HOOK_DIALOG, reinterpret_cast<void*>(conformPreviewHooks_dialog)},
    {CONFORMPREVIEW_HOOK_PICTURES, reinterpret_cast<void*>(conformPreviewHooks_preview)},
    {CONFORMCELLSETTINGS_HOOK_ITEMS, reinterpret_cast<void*>(conformCellSettingsHooks_dialog)},
    {CONFORMCELLSETTINGS_HOOK_PICTURE, reinterpret_cast<void*>(conformCellSettingsHooks_preview)},
    {CONFORMCELLSETTINGS_HOOK_FRAME, reinterpret_cast<void*>(conformCellSettingsHooks_frame)},
    {CONFORMBYRANGES_HOOK_GENERAL, reinterpret_cast<void*>(conformByRangesHooks_general)},
    {CONFORMBYRANGES_HOOK_COMBO, reinterpret_cast<void*>(conformByRangesHooks_comboBox)},
    {FILEHOOKS_IMPORT_CSV_DIALOG, reinterpret_cast<void*>(fileHooks_importCSVDialog)},
    {FILEHOOKS_IMPORT_CSV_ITEMS, reinterpret_cast<void*>(fileHooks_importCSVItems)},
    {FILEHOOKS_IMPORT_CSV_LISTBOX, reinterpret_cast<void*>(fileHooks_importCSVListBox)},
    {FILEHOOKS_IMPORT_ODBC_ITEMS, reinterpret_cast<void*>(fileHooks_importODBCItems)},
    {FILEHOOKS_IMPORT_ITEMS, reinterpret_cast<void*>(fileHooks_importItems)},
    {KTSDRAFT_HOOK_URDTOOLS, reinterpret_cast<void*>(ktsDraftHooks_urdTools)},
    {LOGINHOOK_TEXT, reinterpret_cast<void*>(loginHooks_text)},
    {USERSHOOK_LISTBOX, reinterpret_cast<void*>(usersHooks_listBox)},
    {USERSHOOK_ITEMS, reinterpret_cast<void*>(usersHooks_items)},
    {USERSHOOK_PASSWORD, reinterpret_cast<void*>(usersHooks_password)},
    {LOGINHOOK_ITEMS, reinterpret_cast<void*>(loginHooks_items)},
    {USERSHOOK_COMBOS, reinterpret_cast<void*>(usersHooks_combos)},
    {ADMINHOOK_ITEMS, reinterpret_cast<void*>(adminHooks_items)},
    {ADMINHOOK_TABPAGELIST, reinterpret_cast<void*>(adminHooks_tabPageList)},
    {TOOLSDIALOG_HOOK_REGEX, reinterpret_cast<void*>(toolsDialog_regexHook)},
    {TOOLSDISPLAY_HOOK_DIALOG, reinterpret_cast<void*>(toolsDisplay_destroyHook)},
    {TOOLSFEATURE_HOOK_LIST, reinterpret_cast<void*>(toolsFeature_listHook)},
    {TOOLSFEATURE_HOOK_FILTER, reinterpret_cast<void*>(toolsFeature_filterHook)},
    {TOOLSFILTER_HOOK_HISTORY, reinterpret_cast<void*>(toolsFilterHooks_historyHook)},
    {TOOLSHOOKS_LEVEL_PICKER, reinterpret_cast<void*>(toolsHooks_levelPicker)},
    {TOOLSHOOKS_COLOUR_PICKER, reinterpret_cast<void*>(toolsHooks_colourPicker)},
    {TOOLSHOOKS_WEIGHT_PICKER, reinterpret_cast<void*>(toolsHooks_weightPicker)},
    {TOOLSHOOKS_STYLE_PICKER, reinterpret_cast<void*>(toolsHooks_stylePicker)},
    {TOOLSHOOKS_TABLE_SELECTOR, reinterpret_cast<void*>(toolsHooks_tableSelector)},
    {TOOLSHOOKS_LEVEL_MASK, reinterpret_cast<void*>(toolsHooks_levelMask)},
    {TOOLSHOOKS_CHOOSE_TEXT, reinterpret_cast<void*>(toolsHooks_chooseTextDialog)},
    {TOOLSHOOKS_CHOOSE_TEXT_MODE, reinterpret_cast<void*>(toolsHooks_chooseTextMode)},
    {MENU_HOOK_PULLDOWN, reinterpret_cast<void*>(menuHooks_pulldownButton)},
    {COMMAND_HOOK_ACCEPT_ITEM, reinterpret_cast<void*>(dialogHooks_acceptItem)},
    {COMMAND_HOOK_FILTER_TEXT, reinterpret_cast<void*>(dialogHooks_filterText)},
    {ABOUT_HOOK_PICTURE, reinterpret_cast<void*>(aboutHooks_picture)},
    {ABOUT_HOOK_DIALOG, reinterpret_cast<void*>(aboutHooks_dialog)},
    {ABOUT_HOOK_LINKS, reinterpret_cast<void*>(aboutHooks_linkButtons)},
    {DRAFT_HOOK_PULLDOWN, reinterpret_cast<void*>(draftHooks_pulldownButton)},
    {DRAFT_HOOK_LISTBOX, reinterpret_cast<void*>(draftHooks_listBox)},
    {DRAFT_HOOK_DIALOG, reinterpret_cast<void*>(draftHooks_dialog)},
    {DRAFT_HOOK_BYRANGES_GENERAL, reinterpret_cast<void*>(draftByRangesHooks_general)},
    {DRAFT_HOOK_BYRANGES_COMBO, reinterpret_cast<void*>(draftByRangesHooks_comboBox)},
    {DRAFT_HOOK_ENTER_TEXT, reinterpret_cast<void*>(draftHooks_enterTextCombo)},
    {DRAFT_HOOK_TEXT, reinterpret_cast<void*>(draftHooks_textHook)},
    {DRAFT_HOOK_BYRANGES_DIALOG, reinterpret_cast<void*>(draftByRangesHooks_dialog)},
    {DRAFT_HOOK_DROPDOWN_ITEM, reinterpret_cast<void*>(draftDropdownHook_item)},
    {DRAFT_HOOK_DROPDOWN_DIALOG, reinterpret_cast<void*>(draftDropdownHook_dialog)},
    {REPORTOPTSHOOK_ITEMS, reinterpret_cast<void*>(reportOptsHooks_dialogItems)},
    {REPORTOPTSHOOK_CUSTOM_COMMANDS, reinterpret_cast<void*>(reportOptsHooks_customCommands)},
    {REPORTOPTSHOOK_TAB_PAGE, reinterpret_cast<void*>(reportOptsHooks_tabPage)},
    {DRAFT_HOOK_TREE, reinterpret_cast<void*>(draftHooks_tree)},
    {REPORTHOOK_LIST_AND_COMBOS, reinterpret_cast<void*>(reportHooks_listBox)},
    {REPORTHOOK_DIALOG, reinterpret_cast<void*>(reportHooks_dialog)},
    {BATCHHOOK_TAB_PAGE, reinterpret_cast<void*>(batchHooks_tabPage)},
    {BATCHHOOK_GENERIC, reinterpret_cast<void*>(batchHooks_generic)},
    {VIEWREP_DIALOG_HOOK, reinterpret_cast<void*>(viewRepHooks_dialog)},
    {VIEWREP_LIST_HOOK, reinterpret_cast<void*>(viewRepHooks_listBox)},
    {SUBSTHOOK_LIST, reinterpret_cast<void*>(substHooks_listBox)},
    {SUBSTHOOK_GENERIC, reinterpret_cast<void*>(substHooks_generic)},
    {SUBSTHOOK_DIALOG, reinterpret_cast<void*>(substHooks_dialog)},
    {FTMHOOKS_DIALOG, reinterpret_cast<void*>(ftmHooks_generic)},
    {FTMHOOKS_LISTBOX, reinterpret_cast<void*>(ftmHooks_listBox)},
    {FTMSYNC_HOOK, reinterpret_cast<void*>(ftmHooks_syncComboBox)},
    {41066, reinterpret_cast<void*>(watermarkToolbox_dialogHook)},
    {41079, reinterpret_cast<void*>(histoHooks_dialogHook)},
    {41080, reinterpret_cast<void*>(histoHooks_itemHook)},
    {TOOLSMESSAGESHOOKS_LISTBOX, reinterpret_cast<void*>(toolsMessagesHooks_listBox)},
    {TOOLSMESSAGESHOOKS_ITEMS, reinterpret_cast<void*>(toolsMessagesHooks_items)},
    {TOOLSMESSAGESHOOKS_DIALOG, reinterpret_cast<void*>(toolsMessagesHooks_dialog)},
    {TOOLSSUGGESTHOOKS_ITEMS, reinterpret_cast<void*>(toolsSuggestFeatureHooks_items)},
    {TOOLSSUGGESTHOOKS_LISTBOX, reinterpret_cast<void*>(toolsSuggestFeatureHooks_listBox)},
    {TOOLSSUGGESTHOOKS_PREVIEW, reinterpret_cast<void*>(toolsSuggestFeatureHooks_preview)},
    {DISCIPLINEHOOKS_GENERIC, reinterpret_cast<void*>(disciplineHooks_generic)},
    {DISCIPLINEHOOKS_LISTBOX, reinterpret_cast<void*>(disciplineHooks_listBox)},
    {DISCIPLINEHOOKS_NEW, reinterpret_cast<void*>(disciplineHooks_newDiscipline)},
    {DISCIPLINEHOOKS_EDIT, reinterpret_cast<void*>(disciplineHooks_editDialog)},
    {FTEDIALOG_HOOK, reinterpret_cast<void*>(fteHooks_dialog)},
    {FTEDIALOG_POPUP_ENTRY_HOOK, reinterpret_cast<void*>(fteDialog_popupEntryHook)},
    {FTEHOOKS_LISTBOX, reinterpret_cast<void*>(fteHooks_listBox)},
    {FTEHOOKS_TEXT, reinterpret_cast<void*>(fteHooks_text)},
    {FTEHOOKS_TABPAGELIST, reinterpret_cast<void*>(fteHooks_tabPageList)},
    {FTEHOOKS_ITEMS, reinterpret_cast<void*>(fteHooks_items)},
    {FTEHOOKS_COMBOBOX, reinterpret_cast<void*>(fteHooks_comboBox)},
    {FTEHOOKS_TEXTSTYLEADVANCED, reinterpret_cast<void*>(fteHooks_textStyleAdvanced)},
    {FTEHOOKS_STATECHANGED, reinterpret_cast<void*>(fteHooks_stateChanged)},
    {FTEHOOKS_SELECTBUTTON, reinterpret_cast<void*>(fteHooks_selectButton)},
    {FTESET_HOOK, reinterpret_cast<void*>(fteSet_dialogHook)},
    {TOOLSENTERTEXTHOOK_COMBOBOX, reinterpret_cast<void*>(toolsEnterTextHooks_comboBox)},
    {TOOLSENTERTEXTHOOK_DIALOG, reinterpret_cast<void*>(toolsEnterTextHooks_dialog)},
    {TOOLSENTERTEXTHOOK_GENERIC, reinterpret_cast<void*>(toolsEnterTextHooks_generic)},
    {TOOLSENTERTEXTHOOK_MLTEXT, reinterpret_cast<void*>(toolsEnterTextHooks_mlineText)},
    {DRAFTCHOOSECELLHOOKS_COMBOBOX, reinterpret_cast<void*>(draftChooseCellHooks_comboBox)},
    {DRAFTCHOOSECELLHOOKS_GENERIC, reinterpret_cast<void*>(draftChooseCellHooks_generic)},
    {DRAFTCHOOSECELLHOOKS_DIALOG, reinterpret_cast<void*>(draftChooseCellHooks_dialog)},
    {DRAFTCHOOSECELLHOOKS_ICON, reinterpret_cast<void*>(draftChooseCellHooks_icon)},
    {DRAFTCHOOSECELLHOOKS_SASH, reinterpret_cast<void*>(draftChooseCellHooks_sash)},
};
// Counted from the array itself, so a hook is added with one new row. The rows cast their
// functions to void*, which means the compiler does not check a hook's parameters against what the
// host passes.
constexpr int HOOK_TABLE_COUNT = static_cast<int>(sizeof(HOOK_TABLE) / sizeof(HOOK_TABLE[0]));

// The fence-mode option of the dialogs that offer a fence: no resource
// holds it, so it has no row in an item-id table.
constexpr int ITEM_FENCE_MODE = 37074;

// Returns -1 when the dialog has no such item. Callers test for that, which lets
// mainHooks_findFenceButtons serve dialogs that hold just one of its two items.
int itemIndex(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    return item ? item->itemIndex : -1;
}

// Several dialogs show the same settings, so a value changed in one must be redrawn in the others.
// The host's list also holds windows that are not dialogs; the cast leaves those out.
void synchroniseOpenDialogs()
{
    for (MSWindow* window = mdlWindow_getFirst(); window; window = mdlWindow_getNext(window))
        if (auto* dialog = dynamic_cast<MSDialog*>(window))
            mdlDialog_itemsSynch(dialog);
}
}  // namespace

// ---- unload ----------------------------------------------------------------------------

int mainHooks_unload(int reason)
{
    // The steps depend on their order: the log opens first so that later steps can write to it,
    // windows close while their data still exists, settings are written before the heap data goes,
    // and the resource file closes near the end. The unload itself is requested last.
    generalLog_begin(u"Trelvamond Shutdown Log", 0);
    TChar description[256] = {};
    tlDebug_mdlUnloaded(description, reason);
    generalLog_write(true, 0, u"%s", description);

    // Raised before the windows close, so code that runs because of their closing can already see
    // that the plug-in is going.
    gSettings.bUnloading = 1;
    // Clears these two bits and leaves the rest of the host's control flags as they are.
    tcb->controlFlags &= ~(TCB_CONTROL_PROMPT_HIDDEN | TCB_CONTROL_COMMAND_HIDDEN);
    // Closing a dialog calls its hooks, and those work on gSettings and the feature tables. It
    // therefore comes before freeHeapData.
    dialog_closeAllWindows(true, true);

    // A record the defaults never filled (the resource file could not be
    // opened) must not replace the user's settings file.
    if (gSettings.bSettingsInitialised)
        main_saveSettingsFile();
    // A show-by-selection still flashing owns its position lists.
    toolsDisplay_cancelShowBySelection();
    freeHeapData();
    server_disconnectDatabase();
    // Ending the login reads the users file again for the next one: at
    // unload there is none.
    tlList_destroy(&gSettings.userList);
    // The discipline update's worker ends before the plug-in's code goes.
    disciplines_updateShutdown();
    winHttpClient_globalCleanup();
    comConfig_undefineVariables();
    comConfig_freeVariables(&gSettings);

    mdlState_startDefaultCommand();
    // The handle number is asked for while the resource file is still open; after the next call
    // there is none to report.
    generalLog_write(true, 0, u"Closing session, freeing MDL resource handle %d.", mainUtility_resourceHandleNumber());
    mainUtility_closeResourceFile();
    mdlWindow_reorganizeApplicationArea();

    generalLog_end(u"Trelvamond Shutdown Log", 0);
    // Closed after the last line of the general log. Clearing the pointer lets a later test see
    // that no file is open.
    if (gSettings.batchErrorLogFile) {
        tlFile_fclose(gSettings.batchErrorLogFile);
        gSettings.batchErrorLogFile = nullptr;
    }
    // The plug-in's own code is still running at this point, so the unload is scheduled and takes
    // place after this function has returned.
    mdlSystem_scheduleUnload();
    return 0;
}

// ---- the other hooks ---------------------------------------------------------------------

void mainHooks_reload() {}

// The host calls this for more than one stage of a file change. States other than Opened drop what
// belongs to the old file and block the set-up on model activation; Opened lifts the block, sets
// up the new file and remembers its model.
void mainHooks_newDesignFile(const WChar* path, int fileState)
{
    state().openedModel = nullptr;
    if (fileState != NEWFILE_STATE_Opened) {
        // From here until the file is open, a model activation must not start a set-up of its own:
        // it would work on a file that is still changing.
        mainHooks_setBlockUpdateWatermarksFromHooks(1);
        mainHooks_loadDesignFeatureTables(path, fileState);
        return;
    }
    mainHooks_setBlockUpdateWatermarksFromHooks(0);
    rereadMenuPath();
    // The box would hold up a report that walks through many files, so it is left out while one is
    // generated. The second test honours the user's earlier "Do not show me again".
    if (!gSettings.dialog.report.bGenerating && !gSettings.dialog.prompts.disabled.iConnectDGNLIBPrompt)
        checkRibbonLibrary();
    mainHooks_loadDesignFeatureTables(path, NEWFILE_STATE_Opened);
    checkTableMapping();
    // Recorded after the set-up has finished. The activation that follows for this same model
    // finds the pointer in mainHooks_modelChanged and does not repeat the work.
    state().openedModel = tlDgnFile_getActiveModel();
}

namespace {

// Drops the current conform error of the file that closes, and its flash.
void forgetConformError()
{
    // The timer is cancelled while its handle is still known; clearing the handle first would
    // leave the flash running with no way to stop it.
    if (gSettings.dialog.conform.iTimerHandle)
        mdlSystem_cancelTimer(gSettings.dialog.conform.iTimerHandle);
    gSettings.dialog.conform.iTimerHandle = 0;
    // File positions, element ids and the model pointer have a meaning just inside the file that
    // closes, so they go together. A position left behind would point at an unrelated element of
    // the next file.
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
    gSettings.lastErrorElementId = 0;
    gSettings.errorHeaderFilePos = 0;
    gSettings.errorModelRef = nullptr;
}

// The drafting chain waits for nothing in the next file.
void forgetDraftingChain()
{
    gSettings.iDraftFirstChainId = 0;
    gSettings.bDraftWait = 0;
    gSettings.bDraftReset = 0;
}

// Outside reports: the menu, the drawing scale of the file (with the scale
// prompt when no source gives one), the watermarks checked again once the
// host is idle, the colour-table check queued when the configuration lists
// tables that the file must use, and the report generator's file list.
void setUpForUser(DgnModelRef* model)
{
    dialogMenu_updateZORMainMenu();
    // A stored scale of zero or less cannot serve as a starting value, so 1.0 takes its place.
    double scale = gSettings.ActiveScale > 0 ? gSettings.ActiveScale : 1.0;
    // Here the status is what counts: the local scale is not stored, and a failure leads to the
    // prompt. The caller runs toolsDrawingScale_init a little later for the active scale.
    if (toolsDrawingScale_get(&scale, nullptr, gSettings.config.lists.pBorderSheets, false, model) != TLLIB_SUCCESS)
        toolsDrawingScale_checkForScalePrompt();
    // The entries carry file positions of the model shown before, so they go before the update for
    // this one is queued.
    watermark_activeList().clear();
    // The block is set before the command is queued. A second set-up that comes before the update
    // has run finds it and does not queue another.
    if (gSettings.bGraphicsMode && !watermark_checkWatermarkUpdateAllBlocked()) {
        watermark_blockWatermarkUpdateAll();
        queue(CMD_WATERMARK_UPDATEALL);
    }
    const CONFIG_SETTINGS& config = gSettings.config;
    // A missing list and an empty one both count as no tables listed; in that case there is
    // nothing to hold the file's colour table against and no check is queued.
    bool tablesListed = config.lists.pColourTables && config.lists.pColourTables[0];
    // All four conditions must hold. Switching models inside the colour-table check also ends in
    // this set-up, and the last test keeps the check from queueing itself again.
    if (config.bPromptColourTableOnFileOpen && !config.bAllowAnyColourTable && tablesListed &&
        !conformColourTable_isSwitchingModel())
        queue(COLOURTABLECMD_CHECK);
    reportDialog_update();
    // The generator's list follows the active model just when it is locked to the active file. A
    // find over several files opens them one by one and must not have its list replaced on the
    // way.
    if (gSettings.dialog.report.biLockActiveFile && !gSettings.biInMultiFind)
        report_replaceWithModel(model);
}

// ---- choosing the feature tables of the opened file ----

bool fromDiscipline() { return gSettings.storageMode == StorageMode_Native; }

// The discipline or the data source the tables come from.
std::u16string tableSource()
{
    // Follows storageMode at the moment of the call, so it must be called after switchToJobSource
    // and not before; otherwise it names the old source.
    return tlConv_fromNarrow(fromDiscipline() ? gSettings.Discipline : gSettings.cDatabaseNameA);
}

// A missing list becomes an empty string, so callers can use empty() and need no null test.
std::u16string loadedTables() { return tlConv_fromNarrow(gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : ""); }

// The names of a table list separated by ",", blanks trimmed.
std::vector<std::u16string> tableNames(const std::u16string& list)
{
    // For "A1, B2" the first round has begin 0 and end 2 and gives "A1"; the second has begin 3
    // and end 6, trims the blank and gives "B2"; then begin is 7 and the loop ends. An empty list
    // gives one empty name, not an empty vector.
    std::vector<std::u16string> names;
    size_t begin = 0;
    // The "<=" keeps the piece after a trailing comma: "A," gives "A" and an empty name, and so
    // does not equal "A" in sameTableLists.
    while (begin <= list.size()) {
        size_t end = list.find(u',', begin);
        if (end == std::u16string::npos)
            end = list.size();
        size_t first = list.find_first_not_of(u' ', begin);
        // With a comma at position 0, or an empty list, end is 0 and end - 1 would wrap round to
        // the largest value; the search then starts at 0 instead.
        size_t last = list.find_last_not_of(u' ', end ? end - 1 : 0);
        // The forward search may run past the comma. In "A, ,B" the second piece has end 3 and
        // first is 3 as well, so the test fails and the blank piece becomes an empty name.
        names.push_back(first < end && last >= first ? list.substr(first, last - first + 1) : u"");
        begin = end + 1;
    }
    return names;
}

bool sameTableLists(const std::u16string& a, const std::u16string& b)
{
    // Names are compared without regard to case, but their order counts: "a,B" equals "A, b" and
    // differs from "B,A". Giving both ends to std::equal makes lists of different length unequal
    // without reading beyond the shorter one.
    std::vector<std::u16string> left = tableNames(a), right = tableNames(b);
    return std::equal(
        left.begin(), left.end(), right.begin(), right.end(),
        [](const std::u16string& x, const std::u16string& y) { return tlTChar_strcmpi(x.c_str(), y.c_str()) == 0; });
}

// Loads the report job's tables; on success they are the loaded tables and
// the last chosen ones.
void loadJobTables(const std::u16string& tables)
{
    // The source is taken from the settings as they stand, so a caller that changes the discipline
    // or database must do so first. When the import fails, the function returns before it touches
    // the loaded list and the last chosen one.
    std::u16string source = tableSource();
    if (featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList, tables.c_str(),
                                         source.c_str(), nullptr, 0, false) != TLLIB_SUCCESS) {
        errorMsg_logInfoV(u"WARNING: One or more tables failed to load from feature table list: '%s'", tables.c_str());
        return;
    }
    // The job's names are wide and both settings hold narrow text, so one converted copy serves
    // both.
    std::string narrow = tlConv_toNarrow(tables);
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    tlStringDynamic_addA(&gSettings.cLoadedTablesP, narrow.c_str());
    // The last chosen list keeps what fits; the loaded list holds them all.
    tlString_copyNA(gSettings.dialog.feature.cLastShortNameListA, narrow.c_str(),
                    sizeof gSettings.dialog.feature.cLastShortNameListA - 1);
}

void warnNoTables(const TChar* design)
{
    errorMsg_logInfoV(u"WARNING: No tables defined in Report Job file and no branding present in the design file: "
                      u"'%s'. No features will be defined for checking.",
                      design);
}

// A branded design during a report: its tables, or the job's when the
// branded ones could not be loaded.
void reportOnBrandedDesign(const TChar* design)
{
    // An empty loaded list is the sign that the branding was found but its tables did not load;
    // the caller has already tried to load them through ftm_checkFeatureTable. Just in that case
    // are the job's tables used.
    std::u16string loaded = loadedTables(), source = tableSource();
    if (!loaded.empty()) {
        // The success message goes to the log of an unattended run; with a user at the screen it
        // is left out. The failures below are logged in both modes.
        if (!gSettings.bGraphicsMode)
            errorMsg_logInfoV(fromDiscipline() ? u"Loading branded tables '%s' from discipline '%s' for design '%s'\n"
                                               : u"Loading branded tables '%s' from database '%s' for design '%s'\n",
                              loaded.c_str(), source.c_str(), design);
        return;
    }
    errorMsg_logInfoV(fromDiscipline() ? u"Couldn't load branded tables from discipline '%s', for design file: '%s'"
                                       : u"Couldn't load branded tables from database '%s', for design file: '%s'",
                      source.c_str(), design);
    const std::u16string& jobTables = repFile_jobState().featureTables;
    if (jobTables.empty()) {
        warnNoTables(design);
        return;
    }
    errorMsg_logInfoV(u"Restoring feature tables defined by the report job: '%s' for design file '%s'",
                      jobTables.c_str(), design);
    loadJobTables(jobTables);
}

// The report job's standard replaces the current one.
void switchToJobStandard(const std::u16string& standard)
{
    // An empty name means that the job does not ask for a standard. The same name in other case
    // counts as the current one, so the standard is not applied again for each file of the report.
    if (standard.empty() || tlTChar_strcmpi(standard.c_str(), tlConv_fromNarrow(gSettings.cStandardA).c_str()) == 0)
        return;
    if (!gSettings.bGraphicsMode)
        errorMsg_logInfoV(u"Report job is switching current standard to '%s'.", standard.c_str());
    repFile_useStandard(standard.c_str(), CFGLEVEL_Application);
}

// The report job's discipline or data source becomes the tables' source.
void switchToJobSource(const RepFileJobState& job)
{
    // The last chosen table names belong to the source they were picked from, so they are cleared
    // when the source changes and kept when it stays the same.
    char* lastChosen = gSettings.dialog.feature.cLastShortNameListA;
    // Kind 1 is a discipline; any other kind is handled as a database below.
    if (job.featureSourceKind == 1) {
        // The storage mode is set even when the job names no discipline or the one already in use,
        // so the tables come from a discipline in those cases too.
        gSettings.storageMode = StorageMode_Native;
        if (!job.featureSource.empty() &&
            tlTChar_strcmp(job.featureSource.c_str(), tlConv_fromNarrow(gSettings.Discipline).c_str()) != 0) {
            // The setting holds 256 bytes: a longer name is cut at a whole character.
            tlConv_toNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, job.featureSource.c_str());
            lastChosen[0] = 0;
        }
        return;
    }
    // This return leaves storageMode untouched. reportOnUnbrandedDesign sets the mode from the
    // job's kind again before it loads tables, so an already active database is still read as one.
    if (job.featureSource.empty() || tlDB_isDBActive(job.featureSource.c_str()))
        return;
    lastChosen[0] = 0;
    gSettings.storageMode = StorageMode_Database;
    // The setting holds 256 bytes: a longer name is cut at a whole character.
    tlConv_toNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, job.featureSource.c_str());
    if (!gSettings.bGraphicsMode)
        errorMsg_logInfoV(u"Switching to feature table database: '%s'", job.featureSource.c_str());
    // An unset folder list is passed on as an empty one. A failed attachment does not stop the job
    // here; it is logged in an unattended run, and the loading of the tables that follows reports
    // its own failure.
    std::string dsnFolders =
        tlConv_toNarrow(gSettings.config.lists.pFileDsnDir ? gSettings.config.lists.pFileDsnDir : u"");
    if (tlDB_attachDatabaseA(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, dsnFolders.c_str()) !=
            TLLIB_SUCCESS &&
        !gSettings.bGraphicsMode)
        errorMsg_logInfoV(u"Connection to database '%s' failed.", job.featureSource.c_str());
}

// A design without branding during a report run by a job: the job's
// standard, source and tables; the tables used last otherwise.
void reportOnUnbrandedDesign(const TChar* design)
{
    // The standard comes first, then the source, then the tables, because loadJobTables reads its
    // source from the settings the two switches have just changed.
    const RepFileJobState& job = repFile_jobState();
    switchToJobStandard(job.standardName);
    switchToJobSource(job);
    const std::u16string& tables = job.featureTables;
    bool alreadyLoaded = !tables.empty() && sameTableLists(tables, loadedTables());
    // With a user present, tables load just when the job names some and they are not the loaded
    // ones. Unattended, the block is entered in any case: it warns when the job names none, and
    // loads named tables again even when the lists are equal.
    if (!gSettings.bGraphicsMode || !(tables.empty() || alreadyLoaded)) {
        if (tables.empty()) {
            warnNoTables(design);
        } else {
            if (!gSettings.bGraphicsMode)
                errorMsg_logInfoV(
                    u"Loading feature tables '%s' from discipline '%s' from Report Job file for design file: '%s'",
                    tables.c_str(), job.featureSource.c_str(), design);
            // Set here as well, since switchToJobSource may have returned before it reached the
            // mode.
            gSettings.storageMode = job.featureSourceKind == 1 ? StorageMode_Native : StorageMode_Database;
            loadJobTables(tables);
        }
    }
    // With a user present, the result shows in the open editor and the report options, and the
    // function ends. What follows is the log of an unattended run.
    if (gSettings.bGraphicsMode) {
        if (MSDialog* editor = fteDialog_getDBP())
            mdlDialog_itemsSynch(editor);
        reportOpts_updateDialog();
        return;
    }
    // Read again after the loading, so the log names the tables in use. After a failed load these
    // are still the earlier ones.
    std::u16string loaded = loadedTables(), source = tableSource();
    if (loaded.empty())
        errorMsg_logInfoV(u"No branding on design '%s' and no active feature tables have been loaded or defined in "
                          u"this Report Job file.\n",
                          design);
    else
        errorMsg_logInfoV(fromDiscipline() ? u"No branding on design '%s'. Using last defined tables '%s' from "
                                             u"discipline '%s'\n"
                                           : u"No branding on design '%s'. Using last defined tables '%s' from "
                                             u"database '%s'\n",
                          design, loaded.c_str(), source.c_str());
}

bool reportJobGiven()
{
    // The source kind alone does not count as a job: without a standard, source or table name, an
    // unbranded design keeps the tables that are loaded.
    const RepFileJobState& job = repFile_jobState();
    return !job.standardName.empty() || !job.featureSource.empty() || !job.featureTables.empty();
}

// The tables the design's branding names, or, during a report, what the
// report job names; with branding switched off a certifying report brands
// the design with the loaded tables instead.
void chooseFeatureTables(DgnModelRef* model)
{
    // Loading would replace the rows of an editor in which the user may change features, so an
    // open editor with editing allowed keeps its tables. The suspend setting stops the loading
    // outright.
    if (gSettings.biSuspendTableLoad || (fteDialog_getDBP() && tools_allowFeatureEdit()))
        return;
    const CONFIG_SETTINGS& config = gSettings.config;
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // An open report dialog counts as reporting even before it generates, so the override the user
    // has set there is honoured from that moment.
    bool reporting = report.bGenerating || tlDialog_find(REPORTDIALOG_ID);
    // Either of two things turns branding off: the configuration alone, or during a report the
    // configuration's permission together with the user's choice. With both override flags set but
    // no report going on, the branding is still read.
    if (config.bBrandingDisableAutoload || (reporting && config.bBrandingOverride && report.biBrandingOverride)) {
        if (report.iCertify && config.bBrandingCertify) {
            // The old branding is removed before the new one is written, so the design ends up
            // branded with the loaded tables and not with a mixture.
            ftm_unbrandAll();
            ftm_brandSelected(gSettings.featureTableInfoList, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                              tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                              tlConv_fromNarrow(gSettings.Discipline).c_str(), false);
        }
        return;
    }
    // Without a login no tables are looked for. The branding branch above does not need one and
    // comes before this test.
    if (!loginDialog_loggedIn())
        return;
    // Runs for a normal opening as well as for a report. The status tells whether the branding
    // check succeeded and decides between the two report functions below; outside a report nothing
    // more is done with it.
    int status = ftm_checkFeatureTable(nullptr, 0, 1, 1, 0, 0, 1, 0);
    if (!report.bGenerating)
        return;
    TChar design[256] = {};
    tlDgnFile_getFileNameFromModel(design, model);
    // A failed check is taken as a design without branding. When no job was given either, nothing
    // is loaded and the current tables stay in use.
    if (status == TLLIB_SUCCESS)
        reportOnBrandedDesign(design);
    else if (reportJobGiven())
        reportOnUnbrandedDesign(design);
}

}  // namespace

// The path is not used, so mainHooks_modelChanged can pass null. Any state but Opened just forgets
// what belongs to the old file; Opened does the full set-up for the active model, whether a file
// was opened or another model activated.
void mainHooks_loadDesignFeatureTables(const WChar*, int state)
{
    if (state != NEWFILE_STATE_Opened) {
        forgetConformError();
        forgetDraftingChain();
        watermarkRead_freeTransientDisplay();
        return;
    }
    // The windows go first, before the data they show is replaced by that of the new model.
    dialog_closeAllWindows(false, false);
    DgnModelRef* model = tlDgnFile_getActiveModel();
    conformScanArea_applyDefaultLevelMode(model);
    conform_initialise(gSettings.cLoadedTablesP);
    syncEditorByLevelName(model);
    // The prompts, the queued checks and the menu are for a user at work; a report goes through
    // its files without them.
    if (!gSettings.dialog.report.bGenerating)
        setUpForUser(model);
    rebuildWatermarkCross();
    toolsDrawingScale_init();
    // Comes after the login-free set-up and before draft_initialise, so drafting starts with the
    // tables chosen for this file.
    chooseFeatureTables(model);
    draft_initialise();
    // Must come before viewRep_updateAllIcons, which draws from the copy in gSettings; in the
    // other order the icons would show the previous file's colours.
    readColourTable();
    viewRep_updateAllIcons();
    if (gSettings.config.bToolsReorderAllWindows)
        queue(DRAFTCMD_REORDER_WINDOWS);
}

void mainHooks_systemFenceChanged()
{
    if (mainUtility_checkFenceHookEnabled())
        queue(CMD_SETFENCETOGGLE);
}

int mainHooks_elmDSPWritten(int kind, DgnModelRefP model, UInt32 filePos, MSElementDescr* newDescriptor,
                            MSElementDescr* oldDescriptor, MSElementDescr** out)
{
    return elementWritten_process(kind, model, filePos, newDescriptor, oldDescriptor, out);
}

namespace {

// The option flag of an active watermark that has it checked again when the
// colour table changes.
constexpr uint32_t WATERMARK_OPTION_COLOUR_SENSITIVE = 1u << 4;

// The settings are tested before the list is searched. A blocked update means one is already
// waiting, so another would add nothing. One watermark with a file position and the colour option
// is enough for true.
bool watermarksFollowColours()
{
    if (!gSettings.config.bWatermarksInstantInvalidate || certify_isInProgress() ||
        watermark_checkWatermarkUpdateAllBlocked())
        return false;
    const std::vector<WATERMARK_ACTIVE>& active = watermark_activeList();
    return std::any_of(active.begin(), active.end(), [](const WATERMARK_ACTIVE& w) {
        return w.filePos != 0 && (w.options & WATERMARK_OPTION_COLOUR_SENSITIVE) != 0;
    });
}

}  // namespace

void mainHooks_colourTableChanged()
{
    if (watermarksFollowColours())
        queue(CMD_WATERMARK_UPDATEALL);
    // First the cross is resolved against the new colours and the copy in gSettings is refreshed,
    // then the icons are drawn from that copy.
    rebuildWatermarkCross();
    readColourTable();
    viewRep_updateAllIcons();
}

int mainHooks_preprocessKeyin(const WChar*) { return 0; }

// A completed input ends the drafting chain's pending step: the post-place
// action while the feature's settings are still active, else the feature
// is no longer active; the same for a pending reset.
int mainHooks_monitorFunc(const InputMonitorEvent* event)
{
    if (!event || event->type != INPUTEVENT_Completed)
        return 0;
    // A reference, so writing 0 to it below ends the active feature in the settings themselves.
    int32_t& activeId = gSettings.dialog.draft.iActiveFeatureID;
    // Looks the feature up by id at each use and keeps no pointer: the post-place action may
    // change the active feature or the tables before the reset step asks again. Null means that
    // the id is unknown or the user has since changed the active settings.
    auto activeFeature = [&activeId]() -> TLLIB_SYMBOLOGYFEATURE* {
        TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, activeId);
        return feature && featureSettings_matchActive(feature, nullptr, 0, nullptr, false, nullptr, nullptr) ? feature
                                                                                                             : nullptr;
    };
    // When the feature is still active but has no post-place toggle, the wait flag stays up; it is
    // cleared when the action runs or the feature is no longer active.
    if (gSettings.bDraftWait && activeId > 0) {
        if (TLLIB_SYMBOLOGYFEATURE* feature = activeFeature()) {
            if (feature->settings.postPlaceToggle) {
                // Lowered before the action runs, so an input the action itself completes does not
                // start it a second time.
                gSettings.bDraftWait = 0;
                featureDraft_runPostPlaceAction(feature, gSettings.featureTableRoot, gSettings.iDraftFirstChainId);
            }
        } else {
            gSettings.bDraftWait = 0;
            activeId = 0;
        }
    }
    // The id is tested again because the step above may have set it to 0. Unlike the wait flag,
    // the reset flag is cleared whatever the feature's toggle says.
    if (gSettings.bDraftReset && activeId > 0) {
        gSettings.bDraftReset = 0;
        if (TLLIB_SYMBOLOGYFEATURE* feature = activeFeature()) {
            if (feature->settings.resetToggle)
                featureDraft_runResetAction(feature, gSettings.featureTableRoot, gSettings.iDraftFirstChainId);
        } else {
            activeId = 0;
        }
    }
    return 0;
}

int mainHooks_refAttached(DgnModelRefP attachment)
{
    TChar name[256] = {};
    // The name itself is not used further; the call serves to find out whether the attachment's
    // file can be read at all, and an unreadable one is passed over.
    if (tlRefFile_getTLTStringParams(name, 255, REFPARAM_FileSpec, attachment) != 0)
        return 0;
    refreshScanArea();
    const TChar* borderSheets = gSettings.config.lists.pBorderSheets;
    if (!toolsDrawingScale_isBorderRefByModel(attachment, borderSheets))
        return 0;
    // The question makes sense just when a scale saved in the design is in force and would compete
    // with that of the new border. The settings command is queued whatever the answer is.
    if (gSettings.DrawingScaleSource == DRAWINGSCALE_SOURCE_DESIGN && gSettings.ScaleFromDgn > 0 &&
        gSettings.config.bPromptRefAttached) {
        if (tlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL,
                                    u"A standard border sheet has been attached. Do you wish to delete the saved "
                                    u"scale for this design file?",
                                    MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
            queue(TOOLSDRAWINGSCALE_CMD_DELETESCALE);
        queue(TOOLSDRAWINGSCALE_CMD_SETTINGS);
    }
    // Reached for every attached border sheet, with or without the question.
    rereadActiveScale(borderSheets);
    return 0;
}

int mainHooks_refDetached(DgnModelRefP, const WChar* fileName)
{
    // The border is recognised by the file name the host passes, not by the model reference, so
    // nothing can be decided without a name.
    if (!fileName)
        return 0;
    refreshScanArea();
    const TChar* borderSheets = gSettings.config.lists.pBorderSheets;
    // Just the loss of the sheet that supplies the scale matters. With another source, without a
    // border list or with a name not on it, the current scale remains valid.
    if (gSettings.DrawingScaleSource != DRAWINGSCALE_SOURCE_BORDER || !borderSheets ||
        !tlDgnFile_isFileNameModelNameInList(fileName, borderSheets, TLSTRING_WILDCARD_LEVEL_EXTENDED))
        return 0;
    // Without prompts the scale is worked out anew at once, since the sheet it came from has gone.
    if (!gSettings.config.bPromptRefDetached) {
        toolsDrawingScale_init();
        return 0;
    }
    // A list of scales is not offered for saving; the test comes first, so the box does not even
    // open then. The save command is queued ahead of the settings command and so takes its turn
    // first.
    if (!gSettings.MultiScale &&
        tlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL,
                                u"The standard border sheet has been detached. Do you wish to save the current scale "
                                u"for this design file?",
                                MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
        queue(TOOLSDRAWINGSCALE_CMD_SAVESCALE);
    queue(TOOLSDRAWINGSCALE_CMD_SETTINGS);
    return 0;
}

int mainHooks_refModified(DgnModelRefP, DgnModelRefP attachment)
{
    if (gSettings.dialog.report.bGenerating)
        return 0;
    if (gSettings.DrawingScaleSource == DRAWINGSCALE_SOURCE_BORDER) {
        TChar file[256] = {}, model[256] = {}, name[512] = {};
        mdlRefFile_getStringParameters(file, 255, REFPARAM_FileName, attachment);
        mdlRefFile_getStringParameters(model, 255, REFPARAM_ModelName, attachment);
        // Joins the names the way the border list is matched, so file "sheet.dgn" with model
        // "Default" is looked up as "sheet.dgn, Default".
        tlTChar_snprintf(name, 511, u"%s, %s", file, model);
        const TChar* borderSheets = gSettings.config.lists.pBorderSheets;
        if (borderSheets && tlDgnFile_isFileNameModelNameInList(name, borderSheets, TLSTRING_WILDCARD_LEVEL_EXTENDED)) {
            // With prompts the user settles the scale in the settings window; without them it is
            // read again on the spot.
            if (gSettings.config.bPromptRefModified)
                queue(TOOLSDRAWINGSCALE_CMD_SETTINGS);
            else
                rereadActiveScale(borderSheets);
        }
    }
    refreshScanArea();
    return 0;
}

void mainHooks_modelChanged(DgnModelRefP model, int changeType)
{
    if (changeType == MODELCHANGE_Activated) {
        // The activation of the model a file has just opened with belongs to
        // the opening, whose set-up has run already.
        bool opening = model && model == state().openedModel;
        // Cleared at the first activation whether it matched or not. A later return to the same
        // model is then a real switch and gets the full set-up.
        state().openedModel = nullptr;
        if (!opening && !mainHooks_checkBlockUpdateWatermarksFromHooks()) {
            mainHooks_loadDesignFeatureTables(nullptr, NEWFILE_STATE_Opened);
            checkTableMapping();
        }
    } else if (changeType == MODELCHANGE_Properties && !gSettings.dialog.report.bGenerating) {
        // The model's properties may include what the drawing scale is taken from, so the user is
        // shown the scale settings; not during a report.
        queue(TOOLSDRAWINGSCALE_CMD_SETTINGS);
    }
}

void mainHooks_levelChange(DgnModelRefP model, UInt32, int changeType)
{
    if (changeType != LEVELCHANGE_Settings)
        return;
    // The editor's pickers show the level's own symbology in their ByLevel
    // entries; the report viewer's icons follow the level too.
    if (fteDialog_getDBP()) {
        // The pickers are brought into line with the level first, and the rows are rebuilt after
        // that with the selection kept.
        syncEditorByLevelName(model);
        refreshEditorKeepingSelection();
    }
    viewRep_updateAllIcons();
}

void mainHooks_workspaceChanged()
{
    // rememberWorkspace stands first so that the new names are stored even when nobody is logged
    // in. The login test alone then ends the call, and the same workspace does not count as new
    // again later.
    if (!rememberWorkspace() || !loginDialog_loggedIn())
        return;
    TChar settingsPath[256] = {};
    // The new workspace can bring its own settings file, so the path is asked for first and the
    // file is read just when there is one.
    if (settingsFile_getPath(settingsPath) == 0)
        main_loadSettingsFile(nullptr);
    mainUtility_readLocks();
    const CONFIG_SETTINGS& config = gSettings.config;
    // The session is kept when the new workspace fixes neither a discipline nor a standard; the
    // login below is repeated for locked names alone.
    if (!config.sLockDisciplineName[0] && !config.sLockStandardName[0])
        return;
    // Queued ahead of the connection below, so the old session ends before the new one begins.
    queue(CMD_DATABASE_DISCONNECT);
    // The settings hold 256 bytes each: longer names are cut at a whole character.
    tlConv_toNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA, config.sLockStandardName);
    // Both names are taken over together: with one of the locks set, the other setting becomes
    // empty.
    tlConv_toNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, config.sLockDisciplineName);
    // Without graphics there is nobody to fill in a login window, so the automatic login is used
    // there whatever the AutoLogin setting says.
    queue(gSettings.AutoLogin || !gSettings.bGraphicsMode ? CMD_DATABASE_AUTOLOGIN : CMD_DATABASE_CONNECT);
}

void mainHooks_dgnCacheFill(DgnModelRefP) {}

void mainHooks_dgnCacheFilled(DgnModelRefP) {}

void mainHooks_undoCommand()
{
    // An undone change may have changed the drawing scale, or the list of
    // scales, the features are compared at.
    double before = 1.0;
    const char* multiScale = nullptr;
    comSymb_getActiveScale(&before, &multiScale);
    // A copy, because the pointer leads to text that the reading of the scale below may replace.
    // Whether there was a list at all is kept apart, since an empty list and none would look the
    // same in the string.
    std::string scalesBefore = multiScale ? multiScale : "";
    bool hadScales = multiScale != nullptr;
    const TChar* borderSheets = gSettings.config.lists.pBorderSheets;
    // Writes straight into gSettings.ActiveScale between the two readings, so the second one shows
    // the effect of the undo.
    toolsDrawingScale_get(&gSettings.ActiveScale, nullptr, borderSheets, false, mdlModelRef_getActive());
    double after = 1.0;
    multiScale = nullptr;
    comSymb_getActiveScale(&after, &multiScale);
    // Differences up to 0.01 count as rounding: from 500 to 500.005 nothing happens, from 500 to
    // 1000 the conform check starts afresh. With scales switched off the value does not matter.
    bool scaleMoved = gSettings.UseScale && std::fabs(after - before) > 0.01;
    // "500,1000" before and after gives false; the same list before and none after gives true.
    // With no list at either time this is true as well, and the next line then lets it count just
    // when MultiScale is on.
    bool scalesChanged = !hadScales || !multiScale || scalesBefore != multiScale;
    bool scalesMoved = (gSettings.MultiScale || hadScales) && scalesChanged;
    if (scaleMoved || scalesMoved)
        conform_initialise(nullptr);
    // The watermarks are checked once the host is idle; the queued flag,
    // which the update clears when it has run, keeps a run of undos from
    // queueing it more than once.
    if (!watermark_checkWatermarkUpdateAllBlocked()) {
        watermark_blockWatermarkUpdateAll();
        queue(CMD_WATERMARK_UPDATEALL);
    }
    // The modification-date chart no longer shows the file as it stands.
    newHisto_closeDialog();
}

void mainHooks_changeTrackChanged(MSElementDescr* newDscr, MSElementDescr*, const ChangeTrackInfo* info)
{
    // A change that leaves no new element, or one without a reference, has no position to
    // remember.
    if (!info || !newDscr || !newDscr->h.elementRef)
        return;
    // Elements the host keeps out of view and scans are not the user's.
    const MSElement& element = newDscr->el;
    // The graphic flag is tested first because the display header, which holds the invisible bit,
    // exists in graphic elements alone.
    if ((element.ehdr.flags & ELMFLAG_Graphic) && (element.hdr.dhdr.props & DISPPROP_Invisible))
        return;
    UInt32 filePos = elementRef_getFilePos(newDscr->h.elementRef);
    DgnModelRefP model = mdlModelRef_getActive();
    // Position 0 means that the element has no place in the file yet. It and unsupported element
    // types leave the remembered positions as they were.
    if (!filePos || !tlSymb_elmIsSupported(&newDscr->el, false, filePos, model, false))
        return;
    int type = feature_getFeatureTypeByElm(newDscr, 0, model);
    // Pointers to the settings to fill, chosen by the action, so that one piece of code below
    // writes both the general position and the one for the feature type.
    uint32_t* all = nullptr;
    uint32_t* byType[4] = {};
    if (info->action == CHANGETRACK_Added) {
        all = &gSettings.lastAddedFilePos;
        byType[FEATURETYPE_CELL] = &gSettings.lastAddedCellFilePos;
        byType[FEATURETYPE_LINEAR] = &gSettings.lastAddedLinearFilePos;
        byType[FEATURETYPE_TEXT] = &gSettings.lastAddedTextFilePos;
    } else if (info->action == CHANGETRACK_Modified) {
        all = &gSettings.lastModifiedFilePos;
        byType[FEATURETYPE_CELL] = &gSettings.lastModifiedCellFilePos;
        byType[FEATURETYPE_LINEAR] = &gSettings.lastModifiedLinearFilePos;
        byType[FEATURETYPE_TEXT] = &gSettings.lastModifiedTextFilePos;
    } else {
        // Other actions, such as a deletion, change neither the positions nor the model they
        // belong to.
        return;
    }
    *all = filePos;
    // A linear element added at 5000 sets lastAddedFilePos and lastAddedLinearFilePos. Type 2 has
    // a null slot and a type outside 0 to 3 has none, so those set the general position alone.
    if (type >= 0 && type < 4 && byType[type])
        *byType[type] = filePos;
    // A file position has a meaning just within its model, so the model is stored with it.
    gSettings.lastChangedModel = model;
}

// Compressing moves the elements: the report viewer's icons are drawn again.
int main_onCompressDesign(void*, int state)
{
    if (state == 2)
        viewRep_updateAllIcons();
    return 0;
}

int mainHooks_activeParamChanged(int) { return 0; }

int main_onLockChanged(int lock)
{
    if (lock == LOCKCHANGE_AnnotationScale) {
        const TChar* borderSheets = gSettings.config.lists.pBorderSheets;
        // The scale goes straight into the settings, which lets the next comparison use the new
        // annotation scale; a lock of another kind has no bearing on it.
        toolsDrawingScale_get(&gSettings.ActiveScale, nullptr, borderSheets, false, mdlModelRef_getActive());
    }
    return 0;
}

int mainHooks_saveSettings() { return 0; }

void mainHooks_dgnLoaded() {}

void mainHooks_dgnUnLoading() {}

void mainHooks_symbologyChanged() {}

namespace {
// The drafting placement watch installs this hook with the host.
[[maybe_unused]] const bool symbologyHookRegistered = (draftCmd_setSymbologyHook(mainHooks_symbologyChanged), true);
}  // namespace

void mainHooks_registerAll()
{
    // The casts to void* hide the parameter lists from the compiler. A hook whose signature
    // changes must still match what the host passes for its number, as a mismatch shows up at run
    // time and not in the build.
    mdlSystem_setFunction(SYSTEMHOOK_Unload, reinterpret_cast<void*>(mainHooks_unload));
    mdlSystem_setFunction(SYSTEMHOOK_Reload, reinterpret_cast<void*>(mainHooks_reload));
    mdlSystem_setFunction(SYSTEMHOOK_NewDesignFile, reinterpret_cast<void*>(mainHooks_newDesignFile));
    mdlSystem_setFunction(SYSTEMHOOK_FenceChanged, reinterpret_cast<void*>(mainHooks_systemFenceChanged));
    mdlSystem_setFunction(SYSTEMHOOK_ElmDscrWritten, reinterpret_cast<void*>(mainHooks_elmDSPWritten));
    mdlSystem_setFunction(SYSTEMHOOK_ColorMapChanged, reinterpret_cast<void*>(mainHooks_colourTableChanged));
    mdlSystem_setFunction(SYSTEMHOOK_PreprocessKeyin, reinterpret_cast<void*>(mainHooks_preprocessKeyin));
    // The input monitor has its own registration call with a typed function pointer, so here the
    // compiler does check the signature.
    mdlInput_setMonitorFunction(3, mainHooks_monitorFunc);
    mdlSystem_setFunction(SYSTEMHOOK_RefAttached, reinterpret_cast<void*>(mainHooks_refAttached));
    mdlSystem_setFunction(SYSTEMHOOK_RefDetached, reinterpret_cast<void*>(mainHooks_refDetached));
    mdlSystem_setFunction(SYSTEMHOOK_RefModified, reinterpret_cast<void*>(mainHooks_refModified));
    mdlSystem_setFunction(SYSTEMHOOK_ModelChanged, reinterpret_cast<void*>(mainHooks_modelChanged));
    mdlSystem_setFunction(SYSTEMHOOK_LevelChanged, reinterpret_cast<void*>(mainHooks_levelChange));
    mdlSystem_setFunction(SYSTEMHOOK_WorkspaceChanged, reinterpret_cast<void*>(mainHooks_workspaceChanged));
    mdlSystem_setFunction(SYSTEMHOOK_CacheFill, reinterpret_cast<void*>(mainHooks_dgnCacheFill));
    mdlSystem_setFunction(SYSTEMHOOK_CacheFilled, reinterpret_cast<void*>(mainHooks_dgnCacheFilled));
    mdlSystem_setFunction(SYSTEMHOOK_UndoRedo, reinterpret_cast<void*>(mainHooks_undoCommand));
    mdlSystem_setFunction(SYSTEMHOOK_ChangeTrack, reinterpret_cast<void*>(mainHooks_changeTrackChanged));
    mdlSystem_setFunction(SYSTEMHOOK_CompressDesign, reinterpret_cast<void*>(main_onCompressDesign));
    mdlSystem_setFunction(SYSTEMHOOK_ActiveParamChanged, reinterpret_cast<void*>(mainHooks_activeParamChanged));
    mdlSystem_setFunction(SYSTEMHOOK_LockChanged, reinterpret_cast<void*>(main_onLockChanged));
    mdlSystem_setFunction(SYSTEMHOOK_SaveSettings, reinterpret_cast<void*>(mainHooks_saveSettings));
}

void mainHooks_findFenceButtons(MSDialog* dialog, int)
{
    if (!dialog)
        return;
    bool fence = mdlFence_isDefined();
    int useFence = itemIndex(dialog, DITEM_ToggleButton, TOOLSDISPLAY_ITEM_USE_FENCE);
    if (useFence >= 0)
        mdlDialog_itemSetEnabledState(dialog, useFence, fence, false);
    // The fence mode needs both a defined fence and the conform option switched on: with a fence
    // but iClipFence 0 the item is disabled while the toggle above stays enabled.
    int fenceMode = itemIndex(dialog, DITEM_OptionButton, ITEM_FENCE_MODE);
    if (fenceMode >= 0)
        mdlDialog_itemSetEnabledState(dialog, fenceMode, gSettings.dialog.conform.iClipFence && fence, false);
    // The setting is refreshed before the synchronisation, which makes the items show the mode the
    // host has now.
    gSettings.dialog.feature.iFenceMode = tools_getActiveFenceMode();
    mdlDialog_itemsSynch(dialog);
}

void mainHooks_toggleUseFence(DialogItemMessage* message)
{
    // A message may come without an item; the id is then 0 and matches none of the cases that ask
    // for a particular item.
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN:
        if (id == TOOLSDISPLAY_ITEM_USE_FENCE)
            dialog_displayFocusMLText(message->db,
                                      u"If ON, then Conform will restrict the scan area of the design file according "
                                      u"to the currently defined fence. This option is only available in 2D design "
                                      u"files.");
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!message->u.stateChanged.changed)
            break;
        // The fence-mode item depends on the toggle that has just changed, so both are set again
        // before the conform check and the other windows follow.
        mainHooks_findFenceButtons(message->db, id);
        if (id == TOOLSDISPLAY_ITEM_USE_FENCE)
            conform_initialise(nullptr);
        reportOpts_updateDialog();
        refreshScanArea();
        break;
    case DITEM_MESSAGE_INITFOCUS:
        // A fence may have been placed or removed before the dialog came up, so the enabled states
        // are worked out when the item first gets the focus.
        if (id == TOOLSDISPLAY_ITEM_USE_FENCE)
            mainHooks_findFenceButtons(message->db, id);
        break;
    // Tells the host that this hook did not deal with the message, which leaves the default
    // handling to it.
    default: message->msgUnderstood = false; break;
    }
}

void mainHooks_toolsFenceMode(DialogItemMessage* message)
{
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN:
        if (id == ITEM_FENCE_MODE)
            dialog_displayFocusMLText(message->db, u"Allows the user to choose the fence mode when restricting the "
                                                   u"scan area of the design file by fence.");
        break;
    case DITEM_MESSAGE_ALLCREATED:
        if (id == ITEM_FENCE_MODE) {
            // The mode is fetched from the host when the dialog is created, since the stored value
            // may date from an earlier fence.
            gSettings.dialog.feature.iFenceMode = tools_getActiveFenceMode();
            mdlDialog_itemSynch(message->db, message->itemIndex);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!message->u.stateChanged.changed)
            break;
        // Order matters: the new mode becomes active, then the other dialogs redraw the shared
        // setting, and last the conform check starts afresh, because a different mode selects
        // different elements.
        tools_setActiveFenceMode(gSettings.dialog.feature.iFenceMode);
        synchroniseOpenDialogs();
        conform_initialise(nullptr);
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Takes an int because it is also handed out as a callback to the watermark code; any non-zero
// value blocks.
void mainHooks_setBlockUpdateWatermarksFromHooks(int block) { state().blockWatermarkUpdates = block != 0; }

bool mainHooks_checkBlockUpdateWatermarksFromHooks() { return state().blockWatermarkUpdates; }

namespace {
// The watermark key-ins hold the hooks' watermark updates off and on.
[[maybe_unused]] const bool hookBlockerRegistered =
    (watermark_setHookBlocker(mainHooks_setBlockUpdateWatermarksFromHooks), true);
}  // namespace

// The ids in the table must be those the resource file's dialogs name, since the host finds a hook
// by its number alone.
int mainHooks_publishHooks() { return mdlDialog_hookPublish(HOOK_TABLE_COUNT, HOOK_TABLE); }

int mainHooks_hookTableCount() { return HOOK_TABLE_COUNT; }

const DialogHookInfo* mainHooks_hookTable() { return HOOK_TABLE; }
