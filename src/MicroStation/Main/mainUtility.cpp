// mainUtility: the plug-in shell's services to the start-up, the hooks and
// the long loops.
#include "mainUtility.h"

#include "adminCommands.h"
#include "adminDialog.h"
#include "batchCommand.h"
#include "clipBorder.h"
#include "command.h"
#include "commandNumbers.h"
#include "conform.h"
#include "conformAdd.h"
#include "conformChange.h"
#include "conformColourTable.h"
#include "conformCommands.h"
#include "conformScanArea.h"
#include "disciplineKeyin.h"
#include "draftChain.h"
#include "draftChooseCellHooks.h"
#include "draftCmd.h"
#include "draftCmdKTS.h"
#include "draftCmdPlace.h"
#include "draftCmdSettings.h"
#include "draftCmdText.h"
#include "fBarmenu.h"
#include "fDesign.h"
#include "file.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "fileKTSControlSL.h"
#include "fte.h"
#include "fteAdd.h"
#include "fteCell.h"
#include "fteDialog.h"
#include "fteEDF.h"
#include "fteExport.h"
#include "fteMerge.h"
#include "ftePick.h"
#include "fteRecord.h"
#include "fteSave.h"
#include "fteSet.h"
#include "fteTags.h"
#include "ftmClean.h"
#include "ftmHtml.h"
#include "ftmKeyin.h"
#include "ftmSync.h"
#include "generalLog.h"
#include "ktsDraft.h"
#include "ktsDraftReport.h"
#include "loginCommands.h"
#include "mainSettings.h"
#include "marker.h"
#include "mdlSystemTask.h"
#include "menu.h"
#include "newHisto.h"
#include "reportCmd.h"
#include "reportFileXls.h"
#include "reportHooks.h"
#include "reportOpts.h"
#include "reportRun.h"
#include "reportsTable.h"
#include "settingsCommands.h"
#include "standardKeyin.h"
#include "substDialog.h"
#include "tlConfig.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsDrawingScale.h"
#include "toolsEnterText.h"
#include "toolsFind.h"
#include "toolsHide.h"
#include "toolsLocate.h"
#include "toolsSet.h"
#include "toolsSuggestFeature.h"
#include "usersDialog.h"
#include "viewRepCmd.h"
#include "watermark.h"
#include "watermarkDialog.h"

namespace {
// Ties the plug-in's command numbers to the functions that carry them out, and looks after two
// pieces of shell state: the fence-hook switch and the handle of the open resource file. Both sit
// in one record reached through state(), while the lock names read from the configuration go to
// gSettings.config instead. The command table is constant data that mainUtility_publishCommands
// passes to the host in a single call. The fence switch is handed to the clip-border code during
// static initialisation, with no call from the start-up. The resource handle follows an open, use,
// close order, and opening again first closes the file held before.
struct UtilityState
{
    // Off until mainUtility_setFenceHookEnabled is called with a non-zero value. It only records
    // the wish: nothing in this file acts on it, so code that handles fence changes has to ask
    // mainUtility_checkFenceHookEnabled.
    bool fenceHookEnabled = false;
    // Null means that no resource file is open. mainUtility_closeResourceFile relies on this to
    // tell whether there is anything to close, so the handle must go back to null whenever the
    // file is closed.
    RscFileHandle resourceFile = nullptr;
};

// Returns the one shared record by reference, so that an assignment through state() is still there
// at the next call. Returning a copy would still compile for the reads, but the setter's change
// would then be lost.
UtilityState& state()
{
    // A function-local static is ready at its first use, whichever source file asks first. That
    // matters because the fence functions below are handed out during static initialisation, when
    // the order between source files is not fixed.
    static UtilityState s;
    return s;
}

// One row per key-in handler, ended by the all-zero pair.
// Word n (1 to 6) of the drafting sub-group 0x031d0b: 0x031d0b0n, in the V8i
// configuration 0x031d0bn0 (the resource folder of that configuration
// numbers the command table's words the same way).
constexpr UInt32 draftPlaceWord(UInt32 n)
{
#if TRELVAMOND_V8I
    // The word sits in the second hex digit from the right: word 5 gives 0x031d0b00 + 5 * 0x10 =
    // 0x031d0b50, and word 6 gives 0x031d0b60. The result stays inside the sub-group only up to n
    // = 15, since 16 would carry into the next digit group and give 0x031d0c00.
    return 0x031d0b00 + n * 0x10;
#else
    // Here the word is the last hex digit: word 5 gives 0x031d0b05 and word 6 gives 0x031d0b06.
    // The number has to agree with the command table in the resource folder built for the same
    // configuration, so the two branches cannot be swapped or merged.
    return 0x031d0b00 + n;
#endif
}

// Each row holds the handler first and its command number second. A handler may stand in several
// rows: draftCmd_noAction takes drafting words 1 to 4 and 6, so that of those six only word 5
// leads to an action, and fte_noOperationKeyin serves three numbers of the editor. New rows go
// above the closing {nullptr, 0} pair. A reader that stops at that pair would not see rows placed
// after it, although COMMAND_TABLE_COUNT would still count them.
const MdlCommandNumber COMMAND_TABLE[] = {
    {cmd_trelvamond_unload, mdlCommandNumber(CMD_UNLOAD)},
    {cmd_trelvamond_autologin, mdlCommandNumber(CMD_AUTOLOGIN)},
    {cmd_trelvamond_autostart, mdlCommandNumber(CMD_AUTOSTART)},
    {cmd_trelvamond_setfencetoggle, mdlCommandNumber(CMD_SETFENCETOGGLE)},
    {cmd_trelvamond_runscript, mdlCommandNumber(CMD_RUNSCRIPT)},
    {cmd_trelvamond_runprogram, mdlCommandNumber(CMD_RUNPROGRAM)},
    {command_startExternalProgram, mdlCommandNumber(CMD_STARTEXTERNALPROGRAM)},
    {cmd_trelvamond_featurekeyin, mdlCommandNumber(CMD_FEATUREKEYIN)},
    {fteHooks_processVORNEXMenu, mdlCommandNumber(CMD_VORNEX)},
    {cmd_trelvamond_launchprogram, mdlCommandNumber(CMD_LAUNCHPROGRAM)},
    {cmd_trelvamond_runprogramwait, mdlCommandNumber(CMD_RUNPROGRAMWAIT)},
    {cmd_trelvamond_settings_closefolders, mdlCommandNumber(DRAFTCMD_CLOSE_ALL_GROUPS)},
    {cmd_trelvamond_settings_openfolders, mdlCommandNumber(DRAFTCMD_OPEN_ALL_GROUPS)},
    {cmd_trelvamond_select_id, mdlCommandNumber(CMD_SELECT_ID)},
    {cmd_trelvamond_select_filepos, mdlCommandNumber(CMD_SELECT_FILEPOS)},
    {cmd_trelvamond_select_fileposdescr, mdlCommandNumber(CMD_SELECT_FILEPOSDESCR)},
    {cmd_trelvamond_leveldisplayed, mdlCommandNumber(CMD_LEVELDISPLAYED)},
    {cmd_trelvamond_restartcommand, mdlCommandNumber(CMD_RESTARTCOMMAND)},
    {cmd_trelvamond_dialog_clearfilter, mdlCommandNumber(CMD_DIALOG_CLEARFILTER)},
    {cmd_trelvamond_dialog_levellist_all, mdlCommandNumber(CMD_DIALOG_LEVELLIST_ALL)},
    {cmd_trelvamond_dialog_levellist_none, mdlCommandNumber(CMD_DIALOG_LEVELLIST_NONE)},
    {cmd_trelvamond_dialog_levellist_invert, mdlCommandNumber(CMD_DIALOG_LEVELLIST_INVERT)},
    {cmd_trelvamond_dialog_levellist_displayed, mdlCommandNumber(CMD_DIALOG_LEVELLIST_DISPLAYED)},
    {cmd_trelvamond_config_export, mdlCommandNumber(CMD_CONFIG_EXPORT)},
    {cmd_trelvamond_config_debuglaunch, mdlCommandNumber(CMD_CONFIG_DEBUGLAUNCH)},
    {fte_addFeatureKeyin, mdlCommandNumber(CMD_FTE_ADD_FEATURE)},
    {fte_addGroupKeyin, mdlCommandNumber(CMD_FTE_ADD_GROUP)},
    {fte_deleteRowsKeyin, mdlCommandNumber(CMD_FTE_DELETE)},
    {fteDialog_saveChangesKeyin, mdlCommandNumber(CMD_FTE_SAVE)},
    {fteDialog_showOptionsKeyin, mdlCommandNumber(CMD_FTE_OPTIONS)},
    {fte_cutRowsKeyin, mdlCommandNumber(CMD_FTE_CUT)},
    {fte_copyRowsKeyin, mdlCommandNumber(CMD_FTE_COPY)},
    {fte_pasteRowsKeyin, mdlCommandNumber(CMD_FTE_PASTE)},
    {fte_moveUpKeyin, mdlCommandNumber(CMD_FTE_MOVE_UP)},
    {fte_moveDownKeyin, mdlCommandNumber(CMD_FTE_MOVE_DOWN)},
    {fte_moveTopKeyin, mdlCommandNumber(CMD_FTE_MOVE_TOP)},
    {fte_moveBottomKeyin, mdlCommandNumber(CMD_FTE_MOVE_BOTTOM)},
    {fte_showTextStyleComponentsKeyin, mdlCommandNumber(CMD_FTE_TEXTSTYLE_COMPONENTS)},
    {fte_levelNamesKeyin, mdlCommandNumber(CMD_FTE_PICK_LEVELS)},
    {fte_colourRangesKeyin, mdlCommandNumber(CMD_FTE_PICK_COLOURS)},
    {fte_weightRangesKeyin, mdlCommandNumber(CMD_FTE_PICK_WEIGHTS)},
    {fte_styleRangesKeyin, mdlCommandNumber(CMD_FTE_PICK_STYLES)},
    {fte_selectTextStylesKeyin, mdlCommandNumber(CMD_FTE_PICK_TEXTSTYLES)},
    {fte_selectDimStylesKeyin, mdlCommandNumber(CMD_FTE_PICK_DIMSTYLES)},
    {fte_selectFontsKeyin, mdlCommandNumber(CMD_FTE_PICK_FONTS)},
    {fte_setSymbologyKeyin, mdlCommandNumber(CMD_FTE_SET_SYMBOLOGY)},
    {fte_applyTemplateKeyin, mdlCommandNumber(CMD_FTE_TEMPLATE)},
    {fte_editDataFieldsKeyin, mdlCommandNumber(CMD_FTE_DATAFIELDS_EDIT)},
    {fte_readDataFieldsFromCellKeyin, mdlCommandNumber(FTEEDF_CMD_PICK)},
    {fte_editDataFieldsFromCellKeyin, mdlCommandNumber(CMD_FTE_DATAFIELDS_FROMCELL)},
    {fte_selectAllowedTagsKeyin, mdlCommandNumber(CMD_FTE_TAGS_ALLOWED)},
    {fte_selectTagSetsKeyin, mdlCommandNumber(CMD_FTE_TAGS_SETS)},
    {fte_readTagsKeyin, mdlCommandNumber(CMD_FTE_READ_TAGS)},
    {fte_selectFeatureToMatchKeyin, mdlCommandNumber(CMD_FTE_PICK_MATCHFEATURE)},
    {fte_selectVBAProjectKeyin, mdlCommandNumber(CMD_FTE_PICK_VBAPROJECT)},
    {fte_editTagValuesKeyin, mdlCommandNumber(CMD_FTE_TAGS_VALUES)},
    {fte_selectChainFeatureKeyin, mdlCommandNumber(CMD_FTE_PICK_CHAINFEATURE)},
    {fte_editAllowedStringsKeyin, mdlCommandNumber(CMD_FTE_PICK_STRINGS)},
    {fte_noOperationKeyin, mdlCommandNumber(CMD_FTE_NOOP1)},
    {fte_mergeSelectedKeyin, mdlCommandNumber(CMD_FTE_MERGE)},
    {fte_undoAllKeyin, mdlCommandNumber(CMD_FTE_UNDOALL)},
    {fte_noOperationKeyin, mdlCommandNumber(CMD_FTE_NOOP2)},
    {fte_noOperationKeyin, mdlCommandNumber(CMD_FTE_NOOP3)},
    {fte_itemTypePropertiesKeyin, mdlCommandNumber(CMD_FTE_PICK_ITEMTYPES)},
    {fte_readItemTypesKeyin, mdlCommandNumber(CMD_FTE_READ_ITEMTYPES)},
    {fte_keyinRecordStartKeyin, mdlCommandNumber(FTERECORD_CMD_START)},
    {fte_keyinRecordSendKeyin, mdlCommandNumber(FTERECORD_CMD_SEND)},
    {fte_keyinRecordDownKeyin, mdlCommandNumber(FTERECORD_CMD_DOWN)},
    {fte_keyinRecordUpKeyin, mdlCommandNumber(FTERECORD_CMD_UP)},
    {fte_keyinRecordStopKeyin, mdlCommandNumber(FTERECORD_CMD_STOP)},
    {fteDialog_browseCell, mdlCommandNumber(CMD_FTE_BROWSE_CELL)},
    {fte_browseCellLibraryKeyin, mdlCommandNumber(CMD_FTE_PICK_CELLLIBRARY)},
    {fte_toggleCheckCellLevelsKeyin, mdlCommandNumber(CMD_FTE_TOGGLE_CELLLEVELS)},
    {fte_readUserDataKeyin, mdlCommandNumber(CMD_FTE_READ_USERDATA)},
    {cmd_trelvamond_tools_findvalidwatermarks, mdlCommandNumber(ELEMENTWRITTEN_CMD_FIND_WATERMARKS)},
    {cmd_trelvamond_tools_set, mdlCommandNumber(CMD_TOOLS_SET)},
    {cmd_trelvamond_tools_set_activefromfeature, mdlCommandNumber(CMD_TOOLS_SET_ACTIVEFROMFEATURE)},
    {cmd_trelvamond_tools_set_featurefromactive, mdlCommandNumber(CMD_TOOLS_SET_FEATUREFROMACTIVE)},
    {cmd_trelvamond_tools_set_featurefromelement, mdlCommandNumber(CMD_TOOLS_SET_FEATUREFROMELEMENT)},
    {cmd_trelvamond_tools_set_elementfromfeature, mdlCommandNumber(CMD_TOOLS_SET_ELEMENTFROMFEATURE)},
    {cmd_trelvamond_tools_hideunused_off, mdlCommandNumber(CMD_TOOLS_HIDEUNUSED_OFF)},
    {cmd_trelvamond_tools_hideunused_on, mdlCommandNumber(CMD_TOOLS_HIDEUNUSED_ON)},
    {cmd_trelvamond_tools_displaymode_highlight, mdlCommandNumber(CMD_TOOLS_DISPLAYMODE_HIGHLIGHT)},
    {cmd_trelvamond_tools_displaymode_flash, mdlCommandNumber(CMD_TOOLS_DISPLAYMODE_FLASH)},
    {cmd_trelvamond_tools_displaymode_select, mdlCommandNumber(CMD_TOOLS_DISPLAYMODE_SELECT)},
    {cmd_trelvamond_tools_elementinfo_first, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_FIRST)},
    {cmd_trelvamond_tools_elementinfo_next, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_NEXT)},
    {cmd_trelvamond_tools_elementinfo_previous, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_PREVIOUS)},
    {cmd_trelvamond_tools_elementinfo_last, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_LAST)},
    {cmd_trelvamond_tools_display, mdlCommandNumber(CMD_TOOLS_DISPLAY)},
    {cmd_trelvamond_tools_displayopen, mdlCommandNumber(CMD_TOOLS_DISPLAYOPEN)},
    {cmd_trelvamond_tools_displayclose, mdlCommandNumber(CMD_TOOLS_DISPLAYCLOSE)},
    {cmd_trelvamond_tools_findfirst, mdlCommandNumber(CMD_TOOLS_FINDFIRST)},
    {cmd_trelvamond_tools_findnext, mdlCommandNumber(CMD_TOOLS_FINDNEXT)},
    {cmd_trelvamond_tools_displayclear, mdlCommandNumber(CMD_TOOLS_DISPLAYCLEAR)},
    {cmd_trelvamond_tools_modificationchart, mdlCommandNumber(CMD_TOOLS_MODIFICATIONCHART)},
    {cmd_trelvamond_tools_elementinfo_expand, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_EXPAND)},
    {cmd_trelvamond_tools_elementinfo_shrink, mdlCommandNumber(CMD_TOOLS_ELEMENTINFO_SHRINK)},
    {cmd_trelvamond_tools_windowsfront, mdlCommandNumber(DRAFTCMD_REORDER_WINDOWS)},
    {cmd_trelvamond_tools_regex_test, mdlCommandNumber(CMD_TOOLS_REGEX_TEST)},
    {cmd_trelvamond_tools_locate, mdlCommandNumber(CMD_TOOLS_LOCATE)},
    {cmd_trelvamond_tools_find, mdlCommandNumber(CMD_TOOLS_FIND)},
    {cmd_trelvamond_tools_locate_add, mdlCommandNumber(CMD_TOOLS_LOCATE_ADD)},
    {cmd_trelvamond_tools_locate_identify, mdlCommandNumber(CMD_TOOLS_LOCATE_IDENTIFY)},
    {cmd_trelvamond_tools_locate_find, mdlCommandNumber(CMD_TOOLS_LOCATE_FIND)},
    {cmd_trelvamond_tools_suggestions_review, mdlCommandNumber(CMD_TOOLS_LOCATE_REVIEW)},
    {cmd_trelvamond_tools_regex, mdlCommandNumber(CMD_TOOLS_REGEX)},
    {cmd_trelvamond_tools_verifywatermark, mdlCommandNumber(CMD_TOOLS_VERIFYWATERMARK)},
    {cmd_trelvamond_conform_hidetoggle, mdlCommandNumber(CMD_CONFORM_HIDETOGGLE)},
    {cmd_trelvamond_dialog_tools, mdlCommandNumber(CMD_DIALOG_TOOLS)},
    {cmd_trelvamond_dialog_messages, mdlCommandNumber(CMD_DIALOG_MESSAGES)},
    {cmd_trelvamond_conform_single, mdlCommandNumber(CONFORMCMD_SINGLE)},
    {cmd_trelvamond_conform_batch, mdlCommandNumber(CONFORMCMD_BATCH)},
    {cmd_trelvamond_conform_start, mdlCommandNumber(CMD_CONFORM_START)},
    {cmd_trelvamond_conform_ignore, mdlCommandNumber(CONFORMCMD_IGNORE)},
    {cmd_trelvamond_conform_change, mdlCommandNumber(CONFORMCMD_CHANGE)},
    {cmd_trelvamond_conform_changeall, mdlCommandNumber(CONFORMCMD_CHANGEALL)},
    {cmd_trelvamond_conform_add, mdlCommandNumber(CONFORMCMD_ADD)},
    {cmd_trelvamond_conform_match, mdlCommandNumber(CONFORMCMD_MATCH)},
    {cmd_trelvamond_conform_next, mdlCommandNumber(CONFORMCMD_NEXT)},
    {cmd_trelvamond_conform_levels, mdlCommandNumber(SCANAREACMD_LEVELS)},
    {cmd_trelvamond_conform_ignoreall, mdlCommandNumber(CONFORMCMD_IGNOREALL)},
    {cmd_trelvamond_conform_scanarea, mdlCommandNumber(SCANAREACMD_OPEN)},
    {cmd_trelvamond_conform_delete, mdlCommandNumber(CONFORMCMD_DELETE)},
    {cmd_trelvamond_conform_deleteall, mdlCommandNumber(CONFORMCMD_DELETEALL)},
    {cmd_trelvamond_conform_drop, mdlCommandNumber(CONFORMCMD_DROP)},
    {cmd_trelvamond_conform_dropall, mdlCommandNumber(CONFORMCMD_DROPALL)},
    {cmd_trelvamond_conform_zoom, mdlCommandNumber(CONFORMCMD_ZOOM)},
    {cmd_trelvamond_conform_findborder, mdlCommandNumber(CLIPBORDERCMD_FINDBORDER)},
    {cmd_trelvamond_conform_showdiffs, mdlCommandNumber(CONFORMCMD_SHOWDIFFS)},
    {cmd_trelvamond_conform_checkcolourtable, mdlCommandNumber(COLOURTABLECMD_CHECK)},
    {cmd_trelvamond_conform_mldimrepair, mdlCommandNumber(CONFORMCMD_MLDIMREPAIR)},
    {cmd_trelvamond_conform_autofixtagvalues, mdlCommandNumber(CONFORMCMD_AUTOFIXTAGVALUES)},
    {cmd_trelvamond_conform_select, mdlCommandNumber(CONFORMCMD_SELECT)},
    {cmd_trelvamond_conform_prompt_cellsettings, mdlCommandNumber(CONFORMCMD_PROMPT_CELLSETTINGS)},
    {cmd_trelvamond_conform_prompt_colourtable, mdlCommandNumber(CONFORMCMD_PROMPT_COLOURTABLE)},
    {cmd_trelvamond_conform_prompt_duplicatecells, mdlCommandNumber(CONFORMCMD_PROMPT_DUPLICATECELLS)},
    {cmd_trelvamond_conform_prompt_dropcell, mdlCommandNumber(CONFORMCMD_PROMPT_DROPCELL)},
    {cmd_trelvamond_conform_selectall, mdlCommandNumber(CONFORMCMD_SELECTALL)},
    {cmd_trelvamond_tools_selectinsideperiod, mdlCommandNumber(TOOLSCMD_SELECTINSIDEPERIOD)},
    {cmd_trelvamond_tools_selectoutsideperiod, mdlCommandNumber(TOOLSCMD_SELECTOUTSIDEPERIOD)},
    {cmd_trelvamond_dialog_displaypreview, mdlCommandNumber(DIALOGCMD_DISPLAYPREVIEW)},
    {cmd_trelvamond_tools_drawingscale_savescale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_SAVESCALE)},
    {cmd_trelvamond_tools_drawingscale_deletescale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_DELETESCALE)},
    {cmd_trelvamond_tools_drawingscale_savemultiscale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_SAVEMULTISCALE)},
    {cmd_trelvamond_tools_drawingscale_deletemultiscale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_DELETEMULTISCALE)},
    {cmd_trelvamond_tools_drawingscale_fromdgn, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_FROMDGN)},
    {cmd_trelvamond_tools_drawingscale_fromanns, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_FROMANNS)},
    {cmd_trelvamond_tools_drawingscale_fromref, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_FROMREF)},
    {cmd_trelvamond_tools_drawingscale_fromcell, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_FROMCELL)},
    {cmd_trelvamond_tools_drawingscale_multifromdgn, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_MULTIFROMDGN)},
    {cmd_trelvamond_tools_drawingscale_multifromref, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_MULTIFROMREF)},
    {cmd_trelvamond_tools_drawingscale_multifromcell, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_MULTIFROMCELL)},
    {cmd_trelvamond_tools_drawingscale_expanddown, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_EXPANDDOWN)},
    {cmd_trelvamond_tools_drawingscale_shrinkup, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_SHRINKUP)},
    {cmd_trelvamond_database_connect, mdlCommandNumber(CMD_DATABASE_CONNECT)},
    {cmd_trelvamond_database_disconnect, mdlCommandNumber(CMD_DATABASE_DISCONNECT)},
    {fte_exportAllToDatabaseKeyin, mdlCommandNumber(CMD_DATABASE_EXPORTALL)},
    {cmd_trelvamond_database_users, mdlCommandNumber(CMD_DATABASE_USERS)},
    {fte_htmlReportKeyin, mdlCommandNumber(CMD_DATABASE_HTMLREPORT)},
    {cmd_trelvamond_database_autologin, mdlCommandNumber(CMD_DATABASE_AUTOLOGIN)},
    {cmd_trelvamond_profile_newuser, mdlCommandNumber(CMD_PROFILE_NEWUSER)},
    {cmd_trelvamond_profile_delete, mdlCommandNumber(CMD_PROFILE_DELETE)},
    {cmd_trelvamond_profile_save, mdlCommandNumber(CMD_PROFILE_SAVE)},
    {cmd_trelvamond_profile_cancel, mdlCommandNumber(CMD_PROFILE_CANCEL)},
    {cmd_trelvamond_profile_browsetables, mdlCommandNumber(CMD_PROFILE_BROWSETABLES)},
    {cmd_trelvamond_profile_browsemarker, mdlCommandNumber(CMD_PROFILE_BROWSEMARKER)},
    {cmd_trelvamond_profile_browsewatermark, mdlCommandNumber(CMD_PROFILE_BROWSEWATERMARK)},
    {cmd_trelvamond_profile_certifybrowsecelllib, mdlCommandNumber(CMD_PROFILE_CERTIFYBROWSECELLLIB)},
    {cmd_trelvamond_profile_sigbrowsecelllib, mdlCommandNumber(CMD_PROFILE_SIGBROWSECELLLIB)},
    {cmd_trelvamond_profile_importcsv, mdlCommandNumber(CMD_PROFILE_IMPORTCSV)},
    {cmd_trelvamond_profile_exportcsv, mdlCommandNumber(CMD_PROFILE_EXPORTCSV)},
    {cmd_trelvamond_profile_importpwl, mdlCommandNumber(CMD_PROFILE_IMPORTPWL)},
    {cmd_trelvamond_profile_exportpwl, mdlCommandNumber(CMD_PROFILE_EXPORTPWL)},
    {cmd_trelvamond_profile_newgroup, mdlCommandNumber(CMD_PROFILE_NEWGROUP)},
    {cmd_trelvamond_dialog_changepassword, mdlCommandNumber(CMD_DIALOG_CHANGEPASSWORD)},
    {cmd_trelvamond_administration, mdlCommandNumber(CMD_ADMINISTRATION)},
    {cmd_trelvamond_administration_editdefaultsettings, mdlCommandNumber(CMD_ADMINISTRATION_EDITDEFAULTSETTINGS)},
    {cmd_trelvamond_administration_editdefaultconfig, mdlCommandNumber(CMD_ADMINISTRATION_EDITDEFAULTCONFIG)},
    {cmd_trelvamond_administration_viewcurrentsettings, mdlCommandNumber(CMD_ADMINISTRATION_VIEWCURRENTSETTINGS)},
    {cmd_trelvamond_administration_viewcurrentconfig, mdlCommandNumber(CMD_ADMINISTRATION_VIEWCURRENTCONFIG)},
    {cmd_trelvamond_administration_help_releasenotes, mdlCommandNumber(CMD_ADMINISTRATION_HELP_RELEASENOTES)},
    {cmd_trelvamond_administration_help_website, mdlCommandNumber(CMD_ADMINISTRATION_HELP_WEBSITE)},
    {cmd_trelvamond_administration_help_about, mdlCommandNumber(CMD_ADMINISTRATION_HELP_ABOUT)},
    {cmd_trelvamond_administration_prompt_disablecreatenewdisciplinecfg,
     mdlCommandNumber(CMD_ADMINISTRATION_PROMPT_DISABLECREATENEWDISCIPLINECFG)},
    {cmd_trelvamond_administration_help_manual, mdlCommandNumber(CMD_ADMINISTRATION_HELP_MANUAL)},
    {cmd_trelvamond_administration_help_quick, mdlCommandNumber(CMD_ADMINISTRATION_HELP_QUICK)},
    {cmd_trelvamond_administration_help_techsupport, mdlCommandNumber(CMD_ADMINISTRATION_HELP_TECHSUPPORT)},
    {cmd_trelvamond_profile_editmenufile, mdlCommandNumber(CMD_PROFILE_EDITMENUFILE)},
    {cmd_trelvamond_profile_viewconfigfile, mdlCommandNumber(CMD_PROFILE_VIEWCONFIGFILE)},
    {cmd_trelvamond_profile_editdisciplineconfig, mdlCommandNumber(CMD_PROFILE_EDITDISCIPLINECONFIG)},
    {cmd_trelvamond_clear_settings, mdlCommandNumber(CMD_CLEAR_SETTINGS)},
    {cmd_trelvamond_clear_cache, mdlCommandNumber(CMD_CLEAR_CACHE)},
    {cmd_trelvamond_database_edit, mdlCommandNumber(CMD_DATABASE_EDIT)},
    {cmd_trelvamond_dialog_toolbox, mdlCommandNumber(CMD_DIALOG_TOOLBOX)},
    {cmd_trelvamond_settings_client, mdlCommandNumber(CMD_SETTINGS_CLIENT)},
    {cmd_trelvamond_settings_clientcfg, mdlCommandNumber(CMD_SETTINGS_CLIENTCFG)},
    {cmd_trelvamond_settings_browseclient, mdlCommandNumber(CMD_SETTINGS_BROWSECLIENT)},
    {cmd_trelvamond_settings_browseserver, mdlCommandNumber(CMD_SETTINGS_BROWSESERVER)},
    {cmd_trelvamond_settings_upgradeclientversion, mdlCommandNumber(CMD_SETTINGS_UPGRADECLIENTVERSION)},
    {cmd_trelvamond_settings_upgradeserverversion, mdlCommandNumber(CMD_SETTINGS_UPGRADESERVERVERSION)},
    {cmd_trelvamond_settings_server, mdlCommandNumber(CMD_SETTINGS_SERVER)},
    {cmd_trelvamond_settings_edit_client, mdlCommandNumber(CMD_SETTINGS_EDIT_CLIENT)},
    {cmd_trelvamond_settings_drawingscale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_SETTINGS)},
    {cmd_trelvamond_watermark_placecertifymarker, mdlCommandNumber(CMD_WATERMARK_PLACECERTIFYMARKER)},
    {cmd_trelvamond_watermark_placesignaturemarker, mdlCommandNumber(CMD_WATERMARK_PLACESIGNATUREMARKER)},
    {cmd_trelvamond_watermark_sign, mdlCommandNumber(CMD_WATERMARK_SIGN)},
    {cmd_trelvamond_watermark_findfirst, mdlCommandNumber(CMD_WATERMARK_FINDFIRST)},
    {cmd_trelvamond_watermark_findnext, mdlCommandNumber(CMD_WATERMARK_FINDNEXT)},
    {cmd_trelvamond_watermark_readwatermark, mdlCommandNumber(CMD_WATERMARK_READWATERMARK)},
    {cmd_trelvamond_watermark_updateall, mdlCommandNumber(CMD_WATERMARK_UPDATEALL)},
    {cmd_trelvamond_watermark_removeinvalidation, mdlCommandNumber(CMD_WATERMARK_REMOVEINVALIDATION)},
    {cmd_trelvamond_watermark_removeall, mdlCommandNumber(CMD_WATERMARK_REMOVEALL)},
    {cmd_trelvamond_watermark_showchanges, mdlCommandNumber(CMD_WATERMARK_SHOWCHANGES)},
    {cmd_trelvamond_watermark_blockinvalidation, mdlCommandNumber(CMD_WATERMARK_BLOCKINVALIDATION)},
    {cmd_trelvamond_watermark_unblockinvalidation, mdlCommandNumber(CMD_WATERMARK_UNBLOCKINVALIDATION)},
    {cmd_trelvamond_watermark_viewflags, mdlCommandNumber(CMD_WATERMARK_VIEWFLAGS)},
    {cmd_trelvamond_dialog_watermarking, mdlCommandNumber(CMD_DIALOG_WATERMARKING)},
    {cmd_trelvamond_disciplines_manager, mdlCommandNumber(CMD_DISCIPLINES_MANAGER)},
    {cmd_trelvamond_disciplines_new, mdlCommandNumber(CMD_DISCIPLINES_NEW)},
    {cmd_trelvamond_disciplines_delete, mdlCommandNumber(CMD_DISCIPLINES_DELETE)},
    {cmd_trelvamond_disciplines_rename, mdlCommandNumber(CMD_DISCIPLINES_RENAME)},
    {cmd_trelvamond_disciplines_save, mdlCommandNumber(CMD_DISCIPLINES_SAVE)},
    {cmd_trelvamond_disciplines_close, mdlCommandNumber(CMD_DISCIPLINES_CLOSE)},
    {cmd_trelvamond_disciplines_first, mdlCommandNumber(CMD_DISCIPLINES_FIRST)},
    {cmd_trelvamond_disciplines_edit, mdlCommandNumber(CMD_DISCIPLINES_EDIT)},
    {cmd_trelvamond_disciplines_edit_config, mdlCommandNumber(CMD_DISCIPLINES_EDIT_CONFIG)},
    {cmd_trelvamond_disciplines_edit_configtext, mdlCommandNumber(CMD_DISCIPLINES_EDIT_CONFIGTEXT)},
    {cmd_trelvamond_disciplines_edit_explore, mdlCommandNumber(CMD_DISCIPLINES_EDIT_EXPLORE)},
    {cmd_trelvamond_disciplines_edit_explorefiledsn, mdlCommandNumber(CMD_DISCIPLINES_EDIT_EXPLOREFILEDSN)},
    {cmd_trelvamond_disciplines_import_folder, mdlCommandNumber(CMD_DISCIPLINES_IMPORT_FOLDER)},
    {cmd_trelvamond_disciplines_import_filedsn, mdlCommandNumber(CMD_DISCIPLINES_IMPORT_FILEDSN)},
    {cmd_trelvamond_disciplines_import_access, mdlCommandNumber(CMD_DISCIPLINES_IMPORT_ACCESS)},
    {cmd_trelvamond_standard_new, mdlCommandNumber(CMD_STANDARD_NEW)},
    {cmd_trelvamond_standard_delete, mdlCommandNumber(CMD_STANDARD_DELETE)},
    {cmd_trelvamond_standard_edit, mdlCommandNumber(CMD_STANDARD_EDIT)},
    {cmd_trelvamond_standard_dialog, mdlCommandNumber(CMD_STANDARD_DIALOG)},
    {cmd_trelvamond_standard_rename, mdlCommandNumber(CMD_STANDARD_RENAME)},
    {cmd_trelvamond_standard_empty, mdlCommandNumber(CMD_STANDARD_EMPTY)},
    {fte_listRowNewKeyin, mdlCommandNumber(TOOLSENTERTEXT_CMD_NEW)},
    {fte_listRowDeleteKeyin, mdlCommandNumber(TOOLSENTERTEXT_CMD_DELETE)},
    {fte_listRowModifyKeyin, mdlCommandNumber(TOOLSENTERTEXT_CMD_MODIFY)},
    {cmd_trelvamond_report, mdlCommandNumber(CMD_REPORT)},
    {ftm_createTableKeyin, mdlCommandNumber(CMD_TABLES_CREATE)},
    {ftm_deleteTablesKeyin, mdlCommandNumber(CMD_TABLES_DELETE)},
    {fte_openEditorKeyin, mdlCommandNumber(CMD_TABLES_EDIT)},
    {ftm_loadTablesKeyin, mdlCommandNumber(CMD_TABLES_LOAD)},
    {ftm_cancelEditKeyin, mdlCommandNumber(CMD_TABLES_CANCEL)},
    {fte_deleteAllRowsKeyin, mdlCommandNumber(CMD_TABLES_DELETEALLROWS)},
    {fte_sortKeyin, mdlCommandNumber(CMD_TABLES_SORT)},
    {ftm_renameTableKeyin, mdlCommandNumber(CMD_TABLES_RENAME)},
    {ftm_deleteCacheKeyin, mdlCommandNumber(CMD_TABLES_DELETECACHE)},
    {ftm_openFolderKeyin, mdlCommandNumber(CMD_TABLES_OPENFOLDER)},
    {ftm_downloadDictionariesKeyin, mdlCommandNumber(CMD_TABLES_DOWNLOAD)},
    {ftm_cleanMatchTypesKeyin, mdlCommandNumber(CMD_TABLES_CLEANMATCHTYPES)},
    {ftm_brandKeyin, mdlCommandNumber(CMD_TABLES_BRAND)},
    {ftm_unbrandKeyin, mdlCommandNumber(CMD_TABLES_UNBRAND)},
    {ftm_deleteAllCacheKeyin, mdlCommandNumber(CMD_TABLES_DELETEALLCACHE)},
    {ftm_createFromDictKeyin, mdlCommandNumber(CMD_TABLES_CREATEFROMDICT)},
    {ftm_importDictionariesKeyin, mdlCommandNumber(CMD_TABLES_IMPORT)},
    {ftm_exportSelectedDictionariesKeyin, mdlCommandNumber(CMD_TABLES_EXPORT_SELECTED)},
    {ftm_exportAllDictionariesKeyin, mdlCommandNumber(CMD_TABLES_EXPORT_ALL)},
    {ftm_htmlSelectedKeyin, mdlCommandNumber(CMD_TABLES_HTML_SELECTED)},
    {ftm_htmlEachKeyin, mdlCommandNumber(CMD_TABLES_HTML_EACH)},
    {ftm_htmlAllKeyin, mdlCommandNumber(CMD_TABLES_HTML_ALL)},
    {ftm_htmlSelectedFolderKeyin, mdlCommandNumber(CMD_TABLES_HTML_SELECTEDFOLDER)},
    {ftm_synchroniseKeyin, mdlCommandNumber(CMD_TABLES_SYNCHRONISE)},
    {ftm_toggleSuggestionsKeyin, mdlCommandNumber(CMD_TABLES_TOGGLE_SUGGESTIONS)},
    {ftm_toggleMergeCssKeyin, mdlCommandNumber(CMD_TABLES_TOGGLE_MERGECSS)},
    {ftm_toggleConfirmTablesKeyin, mdlCommandNumber(CMD_TABLES_TOGGLE_CONFIRM)},
    {ftm_toggleMultiDeleteKeyin, mdlCommandNumber(CMD_TABLES_TOGGLE_MULTIDELETE)},
    {ftm_orderByNameKeyin, mdlCommandNumber(CMD_TABLES_ORDER_NAME)},
    {ftm_orderByDescriptionKeyin, mdlCommandNumber(CMD_TABLES_ORDER_DESCRIPTION)},
    {cmd_trelvamond_report_generate, mdlCommandNumber(CMD_REPORT_GENERATE)},
    {cmd_trelvamond_report_certify, mdlCommandNumber(CMD_REPORT_CERTIFY)},
    {cmd_trelvamond_report_delete, mdlCommandNumber(CMD_REPORT_DELETE)},
    {cmd_trelvamond_report_file_open, mdlCommandNumber(CMD_REPORT_FILE_OPEN)},
    {cmd_trelvamond_report_file_openselecteddgn, mdlCommandNumber(CMD_REPORT_FILE_OPENSELECTEDDGN)},
    {cmd_trelvamond_report_file_saveas, mdlCommandNumber(CMD_REPORT_FILE_SAVEAS)},
    {cmd_trelvamond_report_file_findrefs, mdlCommandNumber(CMD_REPORT_FILE_FINDREFS)},
    {cmd_trelvamond_report_file_explore, mdlCommandNumber(CMD_REPORT_FILE_EXPLORE)},
    {reportOpts_chooseTextFolder, mdlCommandNumber(CMD_REPORT_FILE_TEXTFOLDER)},
    {reportOpts_chooseCSVFolder, mdlCommandNumber(CMD_REPORT_FILE_CSVFOLDER)},
    {reportOpts_chooseXMLFolder, mdlCommandNumber(CMD_REPORT_FILE_XMLFOLDER)},
    {cmd_trelvamond_report_file_exporttoxls, mdlCommandNumber(CMD_REPORT_FILE_EXPORTTOXLS)},
    {cmd_trelvamond_report_file_sqlqueries, mdlCommandNumber(CMD_REPORT_FILE_SQLQUERIES)},
    {cmd_trelvamond_report_file_addactivemodel, mdlCommandNumber(CMD_REPORT_FILE_ADDACTIVEMODEL)},
    {cmd_trelvamond_report_file_selectdgns, mdlCommandNumber(CMD_REPORT_FILE_SELECTDGNS)},
    {cmd_trelvamond_report_edit_selectall, mdlCommandNumber(CMD_REPORT_EDIT_SELECTALL)},
    {cmd_trelvamond_report_edit_selectnone, mdlCommandNumber(CMD_REPORT_EDIT_SELECTNONE)},
    {cmd_trelvamond_report_edit_selectinvert, mdlCommandNumber(CMD_REPORT_EDIT_SELECTINVERT)},
    {cmd_trelvamond_report_edit_setlevels, mdlCommandNumber(CMD_REPORT_EDIT_SETLEVELS)},
    {cmd_trelvamond_report_edit_options, mdlCommandNumber(CMD_REPORT_EDIT_OPTIONS)},
    {cmd_trelvamond_report_edit_remove, mdlCommandNumber(CMD_REPORT_EDIT_REMOVE)},
    {cmd_trelvamond_report_edit_removerefs, mdlCommandNumber(CMD_REPORT_EDIT_REMOVEREFS)},
    {cmd_trelvamond_report_prompt_continue, mdlCommandNumber(CMD_REPORT_PROMPT_CONTINUE)},
    {cmd_trelvamond_report_prompt_overwritewms, mdlCommandNumber(CMD_REPORT_PROMPT_OVERWRITEWMS)},
    {cmd_trelvamond_report_prompt_overwritereport, mdlCommandNumber(CMD_REPORT_PROMPT_OVERWRITEREPORT)},
    {cmd_trelvamond_report_prompt_multimarkers, mdlCommandNumber(CMD_REPORT_PROMPT_MULTIMARKERS)},
    {cmd_trelvamond_report_prompt_multiwms, mdlCommandNumber(CMD_REPORT_PROMPT_MULTIWMS)},
    {cmd_trelvamond_report_prompt_differingwmsettings, mdlCommandNumber(CMD_REPORT_PROMPT_DIFFERINGWMSETTINGS)},
    {cmd_trelvamond_report_prompt_differingfeaturetables, mdlCommandNumber(CMD_REPORT_PROMPT_DIFFERINGFEATURETABLES)},
    {cmd_trelvamond_report_prompt_georeferences, mdlCommandNumber(CMD_REPORT_PROMPT_GEOREFERENCES)},
    {cmd_trelvamond_report_prompt_differingrefnestlevel, mdlCommandNumber(CMD_REPORT_PROMPT_DIFFERINGREFNESTLEVEL)},
    {cmd_trelvamond_report_prompt_maxloggable, mdlCommandNumber(CMD_REPORT_PROMPT_MAXLOGGABLE)},
    {cmd_trelvamond_report_prompt_reflimitexceeded, mdlCommandNumber(CMD_REPORT_PROMPT_REFLIMITEXCEEDED)},
    {cmd_trelvamond_report_prompt_scanperioddefined, mdlCommandNumber(CMD_REPORT_PROMPT_SCANPERIODDEFINED)},
    {reportCmd_toggleClipFlag, mdlCommandNumber(CMD_REPORT_TOGGLECLIPFLAG)},
    {cmd_trelvamond_batch_process, mdlCommandNumber(CMD_BATCH_PROCESS)},
    {cmd_trelvamond_batch_definesubstitutions, mdlCommandNumber(CMD_BATCH_DEFINESUBSTITUTIONS)},
    {cmd_trelvamond_batch_browsefile, mdlCommandNumber(CMD_BATCH_BROWSEFILE)},
    {cmd_trelvamond_batch_substitutions_editinsert, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_EDITINSERT)},
    {cmd_trelvamond_batch_substitutions_editdelete, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_EDITDELETE)},
    {cmd_trelvamond_batch_substitutions_fileopen, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_FILEOPEN)},
    {cmd_trelvamond_batch_substitutions_filesaveas, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_FILESAVEAS)},
    {cmd_trelvamond_batch_substitutions_fileedit, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_FILEEDIT)},
    {cmd_trelvamond_batch_substitutions_fileinsert, mdlCommandNumber(CMD_BATCH_SUBSTITUTIONS_FILEINSERT)},
    {viewRepCmd_open, mdlCommandNumber(VIEWREPCMD_OPEN)},
    {viewRepCmd_submit, mdlCommandNumber(VIEWREPCMD_SUBMIT)},
    {viewRepCmd_selectReportType, mdlCommandNumber(VIEWREPCMD_SELECT_REPORT_TYPE)},
    {viewRepCmd_editTextFile, mdlCommandNumber(CMD_VIEWREPORT_EDITTEXTFILE)},
    {viewRepCmd_exportTextFile, mdlCommandNumber(CMD_VIEWREPORT_EXPORTTEXTFILE)},
    {viewRepCmd_hideSqlQuery, mdlCommandNumber(CMD_VIEWREPORT_HIDESQLQUERY)},
    {viewRepCmd_showSqlQuery, mdlCommandNumber(CMD_VIEWREPORT_SHOWSQLQUERY)},
    {viewRepCmd_conformSelected, mdlCommandNumber(CMD_VIEWREPORT_CONFORM)},
    {viewRepCmd_dropSelected, mdlCommandNumber(CMD_VIEWREPORT_DROP)},
    {viewRepCmd_deleteSelected, mdlCommandNumber(CMD_VIEWREPORT_DELETE)},
    {viewRepCmd_toggleConformingElms, mdlCommandNumber(CMD_VIEWREPORT_TOGGLECONFORMINGELMS)},
    {viewRepCmd_toggleIcons, mdlCommandNumber(CMD_VIEWREPORT_TOGGLEICONS)},
    {reportCmd_defaultSQLInfo, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_INFO)},
    {reportCmd_defaultSQLDesign, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_DESIGN)},
    {reportCmd_defaultSQLAllErrors, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_ALLERRORS)},
    {reportCmd_defaultSQLErrorSummary, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_ERRORSUMMARY)},
    {reportCmd_defaultSQLFeatureSummary, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_FEATURESUMMARY)},
    {reportCmd_defaultSQLWatermarks, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_WATERMARKS)},
    {reportCmd_defaultSQLSearchReplace, mdlCommandNumber(CMD_REPORTOPTIONS_DEFAULTSQL_SEARCHREPLACE)},
    {viewRepCmd_togglePromptConformTo, mdlCommandNumber(CMD_VIEWREPORT_PROMPT_CONFORMTO)},
    {viewRepCmd_togglePromptDrop, mdlCommandNumber(CMD_VIEWREPORT_PROMPT_DROP)},
    {viewRepCmd_togglePromptDelete, mdlCommandNumber(CMD_VIEWREPORT_PROMPT_DELETE)},
    {viewRepCmd_togglePromptConformingElms, mdlCommandNumber(CMD_VIEWREPORT_PROMPT_CONFORMINGELMS)},
    {file_closeKeyin, mdlCommandNumber(FILE_CMD_CLOSE)},
    {fte_exportSelectionKeyin, mdlCommandNumber(CMD_FILE_EXPORT_SELECTION)},
    {fte_removeDuplicatesKeyin, mdlCommandNumber(CMD_FILE_REMOVEDUPLICATES)},
    {file_exploreKeyin, mdlCommandNumber(CMD_FILE_EXPLORE)},
    {fDesign_importDesignFile, mdlCommandNumber(FILE_CMD_IMPORT_DESIGN)},
    {fDesign_importCellLibraries, mdlCommandNumber(FILE_CMD_IMPORT_CELLS)},
    {fileCSV_importAsciiFile, mdlCommandNumber(FILECSV_CMD_IMPORT_FILE)},
    {fileCSV_importFromPreview, mdlCommandNumber(FILECSV_CMD_IMPORT_PREVIEW)},
    {file_importDictionaryKeyin, mdlCommandNumber(FILE_CMD_IMPORT_DICTIONARY)},
    {fBarmenu_importFile, mdlCommandNumber(FILE_CMD_IMPORT_BARMENU)},
    {fileImport_menuBarKeyin, mdlCommandNumber(FILE_CMD_IMPORT_MENUBAR)},
    {fileImport_odbcTableKeyin, mdlCommandNumber(FILE_CMD_IMPORT_ODBC)},
    {file_settingsManagerKeyin, mdlCommandNumber(FILE_CMD_IMPORT_SETTINGS_MANAGER)},
    {fileImport_sidebarMenuKeyin, mdlCommandNumber(FILE_CMD_IMPORT_SIDEBAR)},
    {fDesign_importDgnLibraries, mdlCommandNumber(FILE_CMD_IMPORT_DGNLIBS)},
    {fileImport_elementTemplates, mdlCommandNumber(FILE_CMD_IMPORT_TEMPLATES)},
    {file_importOtherKeyin, mdlCommandNumber(static_cast<UInt32>(FILE_CMD_IMPORT_OTHER))},
    {fte_exportDictionariesKeyin, mdlCommandNumber(CMD_FILE_EXPORT_DICTIONARIES)},
    {fileCSV_exportFeatureTables, mdlCommandNumber(FILECSV_CMD_EXPORT)},
    {fte_toggleExportMergeKeyin, mdlCommandNumber(CMD_FILE_EXPORT_TOGGLEMERGE)},
    {fileCSV_loadSettings, mdlCommandNumber(FILECSV_CMD_LOAD_SETTINGS)},
    {fileCSV_saveSettings, mdlCommandNumber(FILECSV_CMD_SAVE_SETTINGS)},
    {draftCmd_openDraftingMenu, mdlCommandNumber(CMD_DRAFT)},
    {draftCmd_toggleMenuBar, mdlCommandNumber(CMD_DRAFTING_MENUBAR)},
    {draftCmd_reinitialise3, mdlCommandNumber(CMD_DRAFTING_REOPEN3)},
    {draftCmd_reinitialise2, mdlCommandNumber(CMD_DRAFTING_REOPEN2)},
    {draftCmd_toggleToolBar, mdlCommandNumber(CMD_DRAFTING_TOOLBAR)},
    {draftCmd_toggleSymbology, mdlCommandNumber(CMD_DRAFTING_SYMBOLOGY)},
    {draftCmd_noAction, mdlCommandNumber(CMD_DRAFTING_NOACTION)},
    {draftCmd_reinitialise, mdlCommandNumber(DRAFTCMD_REINITIALISE)},
    {draftCmd_saveTableSettings, mdlCommandNumber(CMD_DRAFTING_SAVESETTINGS)},
    {draftCmd_toggleMenusAcross, mdlCommandNumber(CMD_DRAFTING_MENUSACROSS)},
    {draftCmd_fitWidth, mdlCommandNumber(DRAFTCMD_FIT_WIDTH)},
    {draftCmd_toggleHiddenInDrafting, mdlCommandNumber(CMD_DRAFTING_HIDE)},
    {draftCmd_toggleAllGroupsOpen, mdlCommandNumber(CMD_DRAFTING_OPENALLGROUPS)},
    {draftCmd_toggleGroupTearOff, mdlCommandNumber(CMD_DRAFTING_TEAROFF)},
    {draftCmd_toggleMenuType, mdlCommandNumber(CMD_DRAFTING_MENUTYPE)},
    {draftCmd_toggleDockingPrompt, mdlCommandNumber(CMD_DRAFTING_DOCKINGPROMPT)},
    {draftCmd_longToolBar, mdlCommandNumber(CMD_DRAFTING_LONGTOOLBAR)},
    {draftCmd_shortToolBar, mdlCommandNumber(CMD_DRAFTING_SHORTTOOLBAR)},
    {draftCmd_toggleDockable, mdlCommandNumber(CMD_DRAFTING_DOCKABLE)},
    {draftCmd_toggleTabs, mdlCommandNumber(CMD_DRAFTING_TABS)},
    {draftCmd_toggleTree, mdlCommandNumber(CMD_DRAFTING_TREE)},
    {draftCmd_toggleListBox, mdlCommandNumber(CMD_DRAFTING_LISTBOX)},
    {draftCmd_toggleDockTop, mdlCommandNumber(CMD_DRAFTING_DOCK_TOP)},
    {draftCmd_toggleDockBottom, mdlCommandNumber(CMD_DRAFTING_DOCK_BOTTOM)},
    {draftCmd_applyActiveDockHeight, mdlCommandNumber(CMD_DRAFTING_DOCK_HEIGHT)},
    {draftCmd_toggleToolsMenu, mdlCommandNumber(CMD_DRAFTING_TOOLSMENU)},
    {draftCmd_toggleLocateFilterTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_LOCATE)},
    {draftCmd_toggleMenuSizeTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_MENUSIZE)},
    {draftCmd_toggleTearOffHideTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_TEAROFF)},
    {draftCmd_toggleFeatureTypeFilterTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_TYPES)},
    {draftCmd_toggleShowEmptyGroups, mdlCommandNumber(CMD_DRAFTING_EMPTYGROUPS)},
    {draftCmd_toggleInterfaceTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_INTERFACE)},
    {draftCmd_toggleStringFilterTools, mdlCommandNumber(CMD_DRAFTING_TOOLS_FILTER)},
    {draftCmd_filterCells, mdlCommandNumber(CMD_DRAFTING_FILTER_CELLS)},
    {draftCmd_filterLinear, mdlCommandNumber(CMD_DRAFTING_FILTER_LINEAR)},
    {draftCmd_filterShapes, mdlCommandNumber(CMD_DRAFTING_FILTER_SHAPES)},
    {draftCmd_filterDimensions, mdlCommandNumber(CMD_DRAFTING_FILTER_DIMENSIONS)},
    {draftCmd_filterText, mdlCommandNumber(CMD_DRAFTING_FILTER_TEXT)},
    {draftCmd_filterOtherElements, mdlCommandNumber(CMD_DRAFTING_FILTER_OTHER)},
    {draftCmd_toggleAppendToFeature, mdlCommandNumber(CMD_DRAFTING_DESCRIBE_FEATURES)},
    {draftCmd_toggleAppendToGroup, mdlCommandNumber(CMD_DRAFTING_DESCRIBE_GROUPS)},
    {draftCmd_setDropDown, mdlCommandNumber(CMD_DRAFTING_DROPDOWN_SET)},
    {draftCmd_clearDropDown, mdlCommandNumber(CMD_DRAFTING_DROPDOWN_CLEAR)},
    {draftCmd_toggleDropDown, mdlCommandNumber(CMD_DRAFTING_DROPDOWN_TOGGLE)},
    {draftCmd_draftDropDownChoice, mdlCommandNumber(CMD_DRAFTING_DROPDOWN_DRAFT)},
    {draftCmd_clearDropDownGroup, mdlCommandNumber(CMD_DRAFTING_DROPDOWN_CLEARGROUP)},
    {draftCmd_placeFeatureText, mdlCommandNumber(CMD_DRAFTCMD_PLACETEXT)},
    {draftCmd_watchPlacementOn, mdlCommandNumber(CMD_DRAFTING_WATCH_ON)},
    {draftCmd_watchPlacementOff, mdlCommandNumber(CMD_DRAFTING_WATCH_OFF)},
    {draftCmd_chainOnPlaceByName, mdlCommandNumber(CMD_DRAFTING_CHAIN_PLACEBYNAME)},
    {draftCmd_chainOnPlaceByName2, mdlCommandNumber(CMD_DRAFTING_CHAIN_PLACEBYNAME2)},
    {draftCmd_chainOnPlace2, mdlCommandNumber(CMD_DRAFTING_CHAIN_PLACE2)},
    {draftCmd_chainOnPlace, mdlCommandNumber(CMD_DRAFTING_CHAIN_PLACE)},
    {draftCmd_chainOnResetByName, mdlCommandNumber(CMD_DRAFTING_CHAIN_RESETBYNAME)},
    {draftCmd_chainOnReset, mdlCommandNumber(CMD_DRAFTING_CHAIN_RESET)},
    {draftChooseCell_relayout, mdlCommandNumber(DRAFTCHOOSECELL_CMD_RELAYOUT)},
    {draftChooseCell_openForFeature, mdlCommandNumber(DRAFTCHOOSECELL_CMD_OPEN)},
    {draftChooseCell_focusList, mdlCommandNumber(DRAFTCHOOSECELL_CMD_FOCUSLIST)},
    {draftChooseCell_browseLibrary, mdlCommandNumber(DRAFTCHOOSECELL_CMD_BROWSE)},
    {draftChooseCell_clearStringFilter, mdlCommandNumber(DRAFTCHOOSECELL_CMD_CLEARFILTER)},
    {draftChooseCell_relayoutShowLibrary, mdlCommandNumber(DRAFTCHOOSECELL_CMD_SHOWLIBRARY)},
    {draftChooseCell_relayoutHideLibrary, mdlCommandNumber(DRAFTCHOOSECELL_CMD_HIDELIBRARY)},
    {draftChooseCell_relayoutHideFilter, mdlCommandNumber(DRAFTCHOOSECELL_CMD_HIDEFILTER)},
    {draftChooseCell_relayoutShowFilter, mdlCommandNumber(DRAFTCHOOSECELL_CMD_SHOWFILTER)},
    {draftChooseCell_clearPreviewCacheKeyin, mdlCommandNumber(DRAFTCHOOSECELL_CMD_CLEARCACHE)},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(1))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(2))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(3))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(4))},
    {draftCmd_addTextPointAtLastElement, mdlCommandNumber(draftPlaceWord(5))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(6))},
    {draftCmd_placeCellsAtLastElement, mdlCommandNumber(CMD_DRAFTING_PLACE_ENDCELLS)},
    {draftCmd_setPlacementFlag, mdlCommandNumber(CMD_DRAFTING_PLACEMENTFLAG)},
    {draftCmd_setTextSlant, mdlCommandNumber(CMD_TEXT_SLANT)},
    {draftCmd_setDimLineStyle, mdlCommandNumber(CMD_DIMENSION_LINESTYLE)},
    {draftCmd_setDimStackOffset, mdlCommandNumber(CMD_DIMENSION_STACKOFFSET)},
    {draftCmd_setDimLevel, mdlCommandNumber(CMD_DIMENSION_LEVEL)},
    {draftCmd_setDimAnnotationScale, mdlCommandNumber(CMD_DIMENSION_ANNOTATIONSCALE)},
    {draftCmd_setDimExtColour, mdlCommandNumber(CMD_DIMENSION_EXTENSION_COLOUR)},
    {draftCmd_setDimExtWeight, mdlCommandNumber(CMD_DIMENSION_EXTENSION_WEIGHT)},
    {draftCmd_setDimExtStyle, mdlCommandNumber(CMD_DIMENSION_EXTENSION_STYLE)},
    {draftCmd_setDimExtOffset, mdlCommandNumber(CMD_DIMENSION_EXTENSION_OFFSET)},
    {draftCmd_setDimExtExtent, mdlCommandNumber(CMD_DIMENSION_EXTENSION_EXTENT)},
    {draftCmd_setDimTermColour, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_COLOUR)},
    {draftCmd_setDimTermWeight, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_WEIGHT)},
    {draftCmd_setDimTermStyle, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_STYLE)},
    {draftCmd_setDimTermFit, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_FIT)},
    {draftCmd_setDimTermArrowhead, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_ARROWHEAD)},
    {draftCmd_setDimTermWidth, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_WIDTH)},
    {draftCmd_setDimTermHeight, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_HEIGHT)},
    {draftCmd_setDimTermMinLeader, mdlCommandNumber(CMD_DIMENSION_TERMINATOR_MINLEADER)},
    {draftCmd_setDimTextWidth, mdlCommandNumber(CMD_DIMENSION_TEXT_WIDTH)},
    {draftCmd_setDimTextHeight, mdlCommandNumber(CMD_DIMENSION_TEXT_HEIGHT)},
    {draftCmd_setDimTextHorizontalMargin, mdlCommandNumber(CMD_DIMENSION_TEXT_HORIZONTALMARGIN)},
    {draftCmd_setDimTextOrientation, mdlCommandNumber(CMD_DIMENSION_TEXT_ORIENTATION)},
    {draftCmd_setDimTextVerticalMargin, mdlCommandNumber(CMD_DIMENSION_TEXT_VERTICALMARGIN)},
    {draftCmd_setDimTextLocation, mdlCommandNumber(CMD_DIMENSION_TEXT_LOCATION)},
    {draftCmd_setDimTextFont, mdlCommandNumber(CMD_DIMENSION_TEXT_FONT)},
    {draftCmd_setDimTextStyle, mdlCommandNumber(CMD_DIMENSION_TEXT_STYLE)},
    {draftCmd_setDimTextJustification, mdlCommandNumber(CMD_DIMENSION_TEXT_JUSTIFICATION)},
    {draftCmd_setNoteTextRotation, mdlCommandNumber(CMD_DIMENSION_NOTE_ROTATION)},
    {draftCmd_setNoteTextFrame, mdlCommandNumber(CMD_DIMENSION_NOTE_FRAME)},
    {draftCmd_setNoteLeaderType, mdlCommandNumber(CMD_DIMENSION_NOTE_LEADERTYPE)},
    {draftCmd_setDimTermUniformScale, mdlCommandNumber(CMD_DIMENSION_SYMBOL_UNIFORMSCALE)},
    {draftCmd_setArrowDefault, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ARROW_DEFAULT)},
    {draftCmd_setArrowChar, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ARROW_CHAR)},
    {draftCmd_setArrowFont, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ARROW_FONT)},
    {draftCmd_setArrowCell, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ARROW_CELL)},
    {draftCmd_setStrokeDefault, mdlCommandNumber(CMD_DIMENSION_SYMBOL_STROKE_DEFAULT)},
    {draftCmd_setStrokeChar, mdlCommandNumber(CMD_DIMENSION_SYMBOL_STROKE_CHAR)},
    {draftCmd_setStrokeFont, mdlCommandNumber(CMD_DIMENSION_SYMBOL_STROKE_FONT)},
    {draftCmd_setStrokeCell, mdlCommandNumber(CMD_DIMENSION_SYMBOL_STROKE_CELL)},
    {draftCmd_setOriginDefault, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ORIGIN_DEFAULT)},
    {draftCmd_setOriginChar, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ORIGIN_CHAR)},
    {draftCmd_setOriginFont, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ORIGIN_FONT)},
    {draftCmd_setOriginCell, mdlCommandNumber(CMD_DIMENSION_SYMBOL_ORIGIN_CELL)},
    {draftCmd_setDotSymbolDefault, mdlCommandNumber(CMD_DIMENSION_SYMBOL_DOT_DEFAULT)},
    {draftCmd_setDotSymbolChar, mdlCommandNumber(CMD_DIMENSION_SYMBOL_DOT_CHAR)},
    {draftCmd_setDotSymbolFont, mdlCommandNumber(CMD_DIMENSION_SYMBOL_DOT_FONT)},
    {draftCmd_setDotSymbolCell, mdlCommandNumber(CMD_DIMENSION_SYMBOL_DOT_CELL)},
    {draftCmd_setNoteTermDefault, mdlCommandNumber(CMD_DIMENSION_SYMBOL_NOTE_DEFAULT)},
    {draftCmd_setNoteTermChar, mdlCommandNumber(CMD_DIMENSION_SYMBOL_NOTE_CHAR)},
    {draftCmd_setNoteTermFont, mdlCommandNumber(CMD_DIMENSION_SYMBOL_NOTE_FONT)},
    {draftCmd_setNoteTermCell, mdlCommandNumber(CMD_DIMENSION_SYMBOL_NOTE_CELL)},
    {draftCmd_setTextNodeNumber, mdlCommandNumber(CMD_TEXT_NODENUMBER)},
    {draftCmd_uprightActiveAngle, mdlCommandNumber(CMD_TEXT_UPRIGHTANGLE)},
    {draftCmd_noAction, mdlCommandNumber(CMD_TEXT_NOACTION1)},
    {draftCmd_noAction, mdlCommandNumber(CMD_TEXT_NOACTION2)},
    {draftCmd_noAction, mdlCommandNumber(CMD_TEXT_NOACTION3)},
    {draftCmd_noAction, mdlCommandNumber(CMD_TEXT_NOACTION4)},
    {draftCmd_noAction, mdlCommandNumber(CMD_TEXT_NOACTION5)},
    {draftCmd_setLineStyleScale, mdlCommandNumber(CMD_LINESTYLE_SCALE)},
    {draftCmd_setTextColour, mdlCommandNumber(CMD_TEXT_COLOUR)},
    {draftCmd_clearTextStyle, mdlCommandNumber(CMD_TEXT_CLEARSTYLE)},
    {draftCmd_placeBilingualText, mdlCommandNumber(DRAFTTEXT_CMD_PLACE_BILINGUAL)},
    {draftCmd_placeLines, mdlCommandNumber(CMD_PLACE_LINES)},
    {draftCmd_placeTextFromKeyin, mdlCommandNumber(CMD_PLACE_TEXT)},
    {draftCmd_bilingualReplaceEdited, mdlCommandNumber(DRAFTTEXT_CMD_REPLACE_EDITED)},
    {draftCmd_bilingualPickText, mdlCommandNumber(DRAFTTEXT_CMD_PICK)},
    {draftCmd_bilingualReset, mdlCommandNumber(CMD_BILINGUAL_RESET)},
    {draftCmd_bilingualCopySecondToFirst, mdlCommandNumber(CMD_BILINGUAL_COPYSECOND)},
    {draftCmd_bilingualCopyFirstToSecond, mdlCommandNumber(CMD_BILINGUAL_COPYFIRST)},
    {draftCmd_bilingualSwapLanguages, mdlCommandNumber(CMD_BILINGUAL_SWAP)},
    {draftCmd_selectMonolingualText, mdlCommandNumber(CMD_BILINGUAL_SELECT_MONOLINGUAL)},
    {draftCmd_selectBilingualText, mdlCommandNumber(CMD_BILINGUAL_SELECT_BILINGUAL)},
    {draftCmd_clearSelection, mdlCommandNumber(CMD_BILINGUAL_SELECT_CLEAR)},
    {toolsEnterText_showTemplates, mdlCommandNumber(CMD_TEXT_TEMPLATES)},
    {draftCmd_clearDimStyle, mdlCommandNumber(CMD_DIMENSION_CLEARSTYLE)},
    {draftCmd_setLineSpacing, mdlCommandNumber(CMD_TEXT_LINESPACING)},
    {ktsDraft_aboutKeyin, mdlCommandNumber(KTS_CMD_ABOUT)},
    {cmd_ktsce_decstreetlight_place, mdlCommandNumber(KTS_CMD_STREETLIGHT_PLACE)},
    {cmd_ktsce_decstreetlight_importdefinitions, mdlCommandNumber(KTS_CMD_STREETLIGHT_DEFINITIONS)},
    {cmd_ktsce_decstreetlight_importvalidation, mdlCommandNumber(KTS_CMD_STREETLIGHT_VALIDATION)},
    {cmd_ktsce_project_new, mdlCommandNumber(KTS_CMD_PROJECT_NEW)},
    {cmd_ktsce_project_save, mdlCommandNumber(KTS_CMD_PROJECT_SAVE)},
    {cmd_ktsce_project_create, mdlCommandNumber(KTS_CMD_PROJECT_CREATE)},
    {cmd_ktsce_removeid, mdlCommandNumber(KTS_CMD_REMOVEID)},
    {cmd_ktsce_place_cellwithtype, mdlCommandNumber(KTS_CMD_CELLWITHTYPE)},
    {draftCmd_setDimTextJustificationAlt, mdlCommandNumber(0x39030000)},
    {nullptr, 0},
};
// Worked out by the compiler from the size of the array, so it follows when rows are added or
// removed. The 1 taken off is the closing pair: an array of 4 elements, three commands and the end
// mark, gives 4 - 1 = 3. The closing pair must therefore stay in the table, or the last real
// command would drop out of the count.
constexpr int COMMAND_TABLE_COUNT = static_cast<int>(sizeof(COMMAND_TABLE) / sizeof(COMMAND_TABLE[0])) - 1;
}  // namespace

// Takes an int but stores a plain yes or no: 0 switches off and any other value, 2 or -1 as well,
// switches on. The number itself is not kept, and calls do not nest: after two calls with 1, a
// single call with 0 switches the hook off.
void mainUtility_setFenceHookEnabled(int enabled) { state().fenceHookEnabled = enabled != 0; }

// Reads the switch without changing it. A caller that turns the hook off for a while can keep this
// answer and pass it back to mainUtility_setFenceHookEnabled afterwards, which restores the
// earlier state even when the hook was already off.
bool mainUtility_checkFenceHookEnabled() { return state().fenceHookEnabled; }

namespace {
// Making a scan-border shape switches the fence hook off meanwhile.
const ClipBorder_FenceHook fenceHook = {mainUtility_checkFenceHookEnabled, mainUtility_setFenceHookEnabled};
// The variable exists only for the call in its initialiser. The comma expression runs
// clipBorder_setFenceHook, drops any result and yields true, which gives the constant a value, and
// the attribute keeps the compiler quiet about a name that is not read. Removing the line as
// unused would leave the clip-border code without these two functions. The record passed by
// address has static storage, so the pointer stays good for as long as the module is loaded. Its
// two function addresses must keep the order that ClipBorder_FenceHook declares: the check first,
// then the setter.
[[maybe_unused]] const bool fenceHookRegistered = (clipBorder_setFenceHook(&fenceHook), true);
}  // namespace

// Registers the whole table in one call and hands the host's status back unchanged. A failure is
// logged here but not acted on, so the caller decides whether the start-up goes on without its
// key-ins.
int mainUtility_publishCommands()
{
    // Only the address of the table is passed, with no row count, so the closing {nullptr, 0} pair
    // is what tells the receiver where the rows end. COMMAND_TABLE_COUNT plays no part in the
    // registration.
    int status = mdlSystem_registerCommandNumbers(COMMAND_TABLE);
    // Whatever differs from SUCCESS counts as a failure, whether positive or negative. The message
    // does not include the status, so a caller that wants the number in the log has to write it
    // from the returned value.
    if (status != SUCCESS)
        generalLog_write(true, 0, u"2) WARNING: Command table could not be published.");
    // Returned on both paths, so the warning above never replaces the host's own answer.
    return status;
}

// Counts rows, not different handlers, because several handlers stand in more than one row. The
// closing pair is left out, so valid indexes into mainUtility_commandTable run from 0 to this
// count - 1, and the element at the count itself is the {nullptr, 0} pair.
int mainUtility_commandTableCount() { return COMMAND_TABLE_COUNT; }

// Gives out the table itself, not a copy. It is constant and lives as long as the module, so the
// caller must neither change nor free it. It can be walked with mainUtility_commandTableCount or
// up to the row whose handler is null.
const MdlCommandNumber* mainUtility_commandTable() { return COMMAND_TABLE; }

// Reads the names of the locked standard and the locked discipline from the configuration into
// gSettings.config. It has to run after main_setDefaultSettings, which zeroes the whole record and
// these two names with it. Nothing is reported back: a caller learns the outcome by looking at the
// names, where an empty one means that no name was read. It can be called again to pick up a
// changed configuration, since each run starts from empty names.
void mainUtility_readLocks()
{
    // A reference, not a copy, so the names read below land directly in the global record.
    CONFIG_SETTINGS& config = gSettings.config;
    // Both names are emptied before either variable is read. If a read leaves its buffer alone,
    // the result is then an empty name and not the one left by an earlier call, which would keep a
    // lock in force after its variable had been removed.
    config.sLockStandardName[0] = 0;
    config.sLockDisciplineName[0] = 0;
    // The text is written straight into the record, with 255 passed as the limit. That limit is a
    // plain number here and not taken from the field's size, so a change to the length of either
    // name field has to be carried over to these two calls by hand.
    tlConfig_getStringExt(u"TRELVAMOND_LOCK_STANDARD_NAME", config.sLockStandardName, 255, u"\"");
    tlConfig_getStringExt(u"TRELVAMOND_LOCK_DISCIPLINE_NAME", config.sLockDisciplineName, 255, u"\"");
}

// Opens the plug-in's resource file and keeps its handle for mainUtility_resourceFile and
// mainUtility_resourceHandleNumber. The mode goes to the host as given, and the host's status
// comes back as given. Calling it again is how the file is reopened in another mode. Handles
// fetched before such a call belong to the closed file and must be fetched anew.
int mainUtility_openResourceFile(int mode)
{
    // The record has room for one handle, so a file still open must be closed before its handle is
    // overwritten, or nothing could close it later. This also sets the handle to null ahead of the
    // open. The old file is gone even when the open then fails, so there is no falling back to it.
    mainUtility_closeResourceFile();
    // The host writes the new handle directly into the shared record through its address. Nothing
    // is logged here on a failure, so the returned status is the caller's only direct notice and
    // should be looked at before the handle is used.
    return mdlResource_openFile(&state().resourceFile, u"Trelvamond.rsc", mode);
}

// Translates the stored handle into the host's number for the file, asking afresh each time, so
// the answer follows a reopened file. Call it between mainUtility_openResourceFile and
// mainUtility_closeResourceFile: outside that span the handle passed on is null.
int mainUtility_resourceHandleNumber() { return mdlResource_getFileNumber(state().resourceFile); }

// Lends the handle, which stays owned by this file. Null says that no file is open. A caller
// should not close the handle itself, because the record would go on holding it and
// mainUtility_closeResourceFile would later close it a second time.
RscFileHandle mainUtility_resourceFile() { return state().resourceFile; }

// Closes the resource file if one is open and forgets its handle. It may be called at any time and
// more than once: with nothing open it does no more than set a null handle to null. That lets
// mainUtility_openResourceFile call it without a check of its own, on the first open too.
void mainUtility_closeResourceFile()
{
    // Keeps a null handle away from the host, which is the case before the first open and after an
    // earlier close.
    if (state().resourceFile)
        mdlResource_closeFile(state().resourceFile);
    // Forgetting the handle is what makes a second close harmless: the test above then fails, and
    // the host is not given a handle it has already released. The host's answer to the close is
    // not looked at, so the handle is dropped whatever came of it.
    state().resourceFile = nullptr;
}
