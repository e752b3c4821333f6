// mainUtility: the plug-in shell's services to the start-up, the hooks and
// the long loops.
#include "mainUtility.h"

#include "ftmKeyin.h"
#include "ftmHtml.h"
#include "ftmClean.h"
#include "ftmSync.h"
#include "fteMerge.h"
#include "fteSave.h"
#include "disciplineKeyin.h"
#include "standardKeyin.h"
#include "toolsSuggestFeature.h"
#include "command.h"
#include "conform.h"
#include "conformAdd.h"
#include "conformChange.h"
#include "clipBorder.h"
#include "conformColourTable.h"
#include "conformCommands.h"
#include "conformScanArea.h"
#include "draftChooseCellHooks.h"
#include "draftChain.h"
#include "draftCmd.h"
#include "draftCmdSettings.h"
#include "draftCmdKTS.h"
#include "draftCmdPlace.h"
#include "draftCmdText.h"
#include "toolsEnterText.h"
#include "errorMsg.h"
#include "fileKTSControlSL.h"
#include "fBarmenu.h"
#include "fDesign.h"
#include "file.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "generalLog.h"
#include "ktsDraft.h"
#include "ktsDraftReport.h"
#include "loginCommands.h"
#include "usersDialog.h"
#include "adminDialog.h"
#include "mainSettings.h"
#include "mdlSystemTask.h"
#include "menu.h"
#include "batchCommand.h"
#include "reportCmd.h"
#include "viewRepCmd.h"
#include "reportFileXls.h"
#include "reportHooks.h"
#include "reportOpts.h"
#include "reportRun.h"
#include "adminCommands.h"
#include "reportsTable.h"
#include "substDialog.h"
#include "settingsCommands.h"
#include "tlConfig.h"
#include "tlMisc.h"
#include "toolsDrawingScale.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsFind.h"
#include "toolsHide.h"
#include "toolsLocate.h"
#include "toolsSet.h"
#include "fte.h"
#include "fteAdd.h"
#include "fteCell.h"
#include "fteDialog.h"
#include "fteEDF.h"
#include "fteExport.h"
#include "ftePick.h"
#include "fteRecord.h"
#include "fteSet.h"
#include "fteTags.h"
#include "marker.h"
#include "watermark.h"
#include "watermarkDialog.h"
#include "newHisto.h"

namespace
{
struct UtilityState
{
    bool fenceHookEnabled = false;
    RscFileHandle resourceFile = nullptr;
};

UtilityState& state()
{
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
    return 0x031d0b00 + n * 0x10;
#else
    return 0x031d0b00 + n;
#endif
}

const MdlCommandNumber COMMAND_TABLE[] = {
    {cmd_trelvamond_unload, mdlCommandNumber(0x03010000)},
    {cmd_trelvamond_autologin, mdlCommandNumber(0x03020000)},
    {cmd_trelvamond_autostart, mdlCommandNumber(0x03090000)},
    {cmd_trelvamond_setfencetoggle, mdlCommandNumber(0x030b0000)},
    {cmd_trelvamond_runscript, mdlCommandNumber(0x03050000)},
    {cmd_trelvamond_runprogram, mdlCommandNumber(0x03060000)},
    {command_startExternalProgram, mdlCommandNumber(0x03070000)},
    {cmd_trelvamond_featurekeyin, mdlCommandNumber(0x030a0000)},
    {fteHooks_processVORNEXMenu, mdlCommandNumber(0x030c0000)},
    {cmd_trelvamond_launchprogram, mdlCommandNumber(0x030d0000)},
    {cmd_trelvamond_runprogramwait, mdlCommandNumber(0x030e0000)},
    {cmd_trelvamond_settings_closefolders, mdlCommandNumber(0x03190600)},
    {cmd_trelvamond_settings_openfolders, mdlCommandNumber(0x03190700)},
    {cmd_trelvamond_select_id, mdlCommandNumber(0x03200100)},
    {cmd_trelvamond_select_filepos, mdlCommandNumber(0x03200200)},
    {cmd_trelvamond_select_fileposdescr, mdlCommandNumber(0x03200300)},
    {cmd_trelvamond_leveldisplayed, mdlCommandNumber(0x03030000)},
    {cmd_trelvamond_restartcommand, mdlCommandNumber(0x03080000)},
    {cmd_trelvamond_dialog_clearfilter, mdlCommandNumber(0x031a0700)},
    {cmd_trelvamond_dialog_levellist_all, mdlCommandNumber(0x031a0a01)},
    {cmd_trelvamond_dialog_levellist_none, mdlCommandNumber(0x031a0a02)},
    {cmd_trelvamond_dialog_levellist_invert, mdlCommandNumber(0x031a0a03)},
    {cmd_trelvamond_dialog_levellist_displayed, mdlCommandNumber(0x031a0a04)},
    {cmd_trelvamond_config_export, mdlCommandNumber(0x03240100)},
    {cmd_trelvamond_config_debuglaunch, mdlCommandNumber(0x03240300)},
    {fte_addFeatureKeyin, mdlCommandNumber(0x03100100)},
    {fte_addGroupKeyin, mdlCommandNumber(0x03100200)},
    {fte_deleteRowsKeyin, mdlCommandNumber(0x03100300)},
    {fteDialog_saveChangesKeyin, mdlCommandNumber(0x03100400)},
    {fteDialog_showOptionsKeyin, mdlCommandNumber(0x03100500)},
    {fte_cutRowsKeyin, mdlCommandNumber(0x03100700)},
    {fte_copyRowsKeyin, mdlCommandNumber(0x03100800)},
    {fte_pasteRowsKeyin, mdlCommandNumber(0x03100900)},
    {fte_moveUpKeyin, mdlCommandNumber(0x03100b00)},
    {fte_moveDownKeyin, mdlCommandNumber(0x03100c00)},
    {fte_moveTopKeyin, mdlCommandNumber(0x03100d00)},
    {fte_moveBottomKeyin, mdlCommandNumber(0x03100e00)},
    {fte_showTextStyleComponentsKeyin, mdlCommandNumber(0x03101000)},
    {fte_levelNamesKeyin, mdlCommandNumber(0x03101100)},
    {fte_colourRangesKeyin, mdlCommandNumber(0x03101200)},
    {fte_weightRangesKeyin, mdlCommandNumber(0x03101300)},
    {fte_styleRangesKeyin, mdlCommandNumber(0x03101400)},
    {fte_selectTextStylesKeyin, mdlCommandNumber(0x03101500)},
    {fte_selectDimStylesKeyin, mdlCommandNumber(0x03101600)},
    {fte_selectFontsKeyin, mdlCommandNumber(0x03101700)},
    {fte_setSymbologyKeyin, mdlCommandNumber(0x03101a00)},
    {fte_applyTemplateKeyin, mdlCommandNumber(0x03101b00)},
    {fte_editDataFieldsKeyin, mdlCommandNumber(0x03101c00)},
    {fte_readDataFieldsFromCellKeyin, mdlCommandNumber(0x03101d00)},
    {fte_editDataFieldsFromCellKeyin, mdlCommandNumber(0x03101e00)},
    {fte_selectAllowedTagsKeyin, mdlCommandNumber(0x03102000)},
    {fte_selectTagSetsKeyin, mdlCommandNumber(0x03102100)},
    {fte_readTagsKeyin, mdlCommandNumber(0x03102200)},
    {fte_selectFeatureToMatchKeyin, mdlCommandNumber(0x03102300)},
    {fte_selectVBAProjectKeyin, mdlCommandNumber(0x03102400)},
    {fte_editTagValuesKeyin, mdlCommandNumber(0x03102500)},
    {fte_selectChainFeatureKeyin, mdlCommandNumber(0x03102700)},
    {fte_editAllowedStringsKeyin, mdlCommandNumber(0x03102800)},
    {fte_noOperationKeyin, mdlCommandNumber(0x03102900)},
    {fte_mergeSelectedKeyin, mdlCommandNumber(0x03102600)},
    {fte_undoAllKeyin, mdlCommandNumber(0x03102a00)},
    {fte_noOperationKeyin, mdlCommandNumber(0x03102b00)},
    {fte_noOperationKeyin, mdlCommandNumber(0x03102c00)},
    {fte_itemTypePropertiesKeyin, mdlCommandNumber(0x03102d02)},
    {fte_readItemTypesKeyin, mdlCommandNumber(0x03102d05)},
    {fte_keyinRecordStartKeyin, mdlCommandNumber(0x03102e01)},
    {fte_keyinRecordSendKeyin, mdlCommandNumber(0x03102e02)},
    {fte_keyinRecordDownKeyin, mdlCommandNumber(0x03102e03)},
    {fte_keyinRecordUpKeyin, mdlCommandNumber(0x03102e04)},
    {fte_keyinRecordStopKeyin, mdlCommandNumber(0x03102e05)},
    {fteDialog_browseCell, mdlCommandNumber(0x031c0100)},
    {fte_browseCellLibraryKeyin, mdlCommandNumber(0x031c0200)},
    {fte_toggleCheckCellLevelsKeyin, mdlCommandNumber(0x031c0300)},
    {fte_readUserDataKeyin, mdlCommandNumber(0x031c0400)},
    {cmd_trelvamond_tools_findvalidwatermarks, mdlCommandNumber(0x03111300)},
    {cmd_trelvamond_tools_set, mdlCommandNumber(0x03110800)},
    {cmd_trelvamond_tools_set_activefromfeature, mdlCommandNumber(0x03110900)},
    {cmd_trelvamond_tools_set_featurefromactive, mdlCommandNumber(0x03110a00)},
    {cmd_trelvamond_tools_set_featurefromelement, mdlCommandNumber(0x03110b00)},
    {cmd_trelvamond_tools_set_elementfromfeature, mdlCommandNumber(0x03110c00)},
    {cmd_trelvamond_tools_hideunused_off, mdlCommandNumber(0x03111100)},
    {cmd_trelvamond_tools_hideunused_on, mdlCommandNumber(0x03111200)},
    {cmd_trelvamond_tools_displaymode_highlight, mdlCommandNumber(0x03111d01)},
    {cmd_trelvamond_tools_displaymode_flash, mdlCommandNumber(0x03111d02)},
    {cmd_trelvamond_tools_displaymode_select, mdlCommandNumber(0x03111d03)},
    {cmd_trelvamond_tools_elementinfo_first, mdlCommandNumber(0x03111e01)},
    {cmd_trelvamond_tools_elementinfo_next, mdlCommandNumber(0x03111e02)},
    {cmd_trelvamond_tools_elementinfo_previous, mdlCommandNumber(0x03111e03)},
    {cmd_trelvamond_tools_elementinfo_last, mdlCommandNumber(0x03111e04)},
    {cmd_trelvamond_tools_display, mdlCommandNumber(0x03110200)},
    {cmd_trelvamond_tools_displayopen, mdlCommandNumber(0x03110300)},
    {cmd_trelvamond_tools_displayclose, mdlCommandNumber(0x03110400)},
    {cmd_trelvamond_tools_findfirst, mdlCommandNumber(0x03110600)},
    {cmd_trelvamond_tools_findnext, mdlCommandNumber(0x03110700)},
    {cmd_trelvamond_tools_displayclear, mdlCommandNumber(0x03111400)},
    {cmd_trelvamond_tools_modificationchart, mdlCommandNumber(0x03111500)},
    {cmd_trelvamond_tools_elementinfo_expand, mdlCommandNumber(0x03111600)},
    {cmd_trelvamond_tools_elementinfo_shrink, mdlCommandNumber(0x03111700)},
    {cmd_trelvamond_tools_windowsfront, mdlCommandNumber(0x03111a00)},
    {cmd_trelvamond_tools_regex_test, mdlCommandNumber(0x03111f01)},
    {cmd_trelvamond_tools_locate, mdlCommandNumber(0x03110100)},
    {cmd_trelvamond_tools_find, mdlCommandNumber(0x03110500)},
    {cmd_trelvamond_tools_locate_add, mdlCommandNumber(0x03111b01)},
    {cmd_trelvamond_tools_locate_identify, mdlCommandNumber(0x03111b02)},
    {cmd_trelvamond_tools_locate_find, mdlCommandNumber(0x03111b03)},
    {cmd_trelvamond_tools_suggestions_review, mdlCommandNumber(0x03111b04)},
    {cmd_trelvamond_tools_regex, mdlCommandNumber(0x03111f00)},
    {cmd_trelvamond_tools_verifywatermark, mdlCommandNumber(0x03110e00)},
    {cmd_trelvamond_conform_hidetoggle, mdlCommandNumber(0x03181000)},
    {cmd_trelvamond_dialog_tools, mdlCommandNumber(0x031a0300)},
    {cmd_trelvamond_dialog_messages, mdlCommandNumber(0x031a0800)},
    {cmd_trelvamond_conform_single, mdlCommandNumber(CONFORMCMD_SINGLE)},
    {cmd_trelvamond_conform_batch, mdlCommandNumber(CONFORMCMD_BATCH)},
    {cmd_trelvamond_conform_start, mdlCommandNumber(0x03180500)},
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
    {cmd_trelvamond_database_connect, mdlCommandNumber(0x03140100)},
    {cmd_trelvamond_database_disconnect, mdlCommandNumber(0x03140200)},
    {fte_exportAllToDatabaseKeyin, mdlCommandNumber(0x03140400)},
    {cmd_trelvamond_database_users, mdlCommandNumber(0x03140500)},
    {fte_htmlReportKeyin, mdlCommandNumber(0x03140700)},
    {cmd_trelvamond_database_autologin, mdlCommandNumber(0x03140900)},
    {cmd_trelvamond_profile_newuser, mdlCommandNumber(0x03130100)},
    {cmd_trelvamond_profile_delete, mdlCommandNumber(0x03130200)},
    {cmd_trelvamond_profile_save, mdlCommandNumber(0x03130300)},
    {cmd_trelvamond_profile_cancel, mdlCommandNumber(0x03130400)},
    {cmd_trelvamond_profile_browsetables, mdlCommandNumber(0x03130500)},
    {cmd_trelvamond_profile_browsemarker, mdlCommandNumber(0x03130600)},
    {cmd_trelvamond_profile_browsewatermark, mdlCommandNumber(0x03130700)},
    {cmd_trelvamond_profile_certifybrowsecelllib, mdlCommandNumber(0x03130900)},
    {cmd_trelvamond_profile_sigbrowsecelllib, mdlCommandNumber(0x03130a00)},
    {cmd_trelvamond_profile_importcsv, mdlCommandNumber(0x03130b00)},
    {cmd_trelvamond_profile_exportcsv, mdlCommandNumber(0x03130c00)},
    {cmd_trelvamond_profile_importpwl, mdlCommandNumber(0x03130d00)},
    {cmd_trelvamond_profile_exportpwl, mdlCommandNumber(0x03130e00)},
    {cmd_trelvamond_profile_newgroup, mdlCommandNumber(0x03130f00)},
    {cmd_trelvamond_dialog_changepassword, mdlCommandNumber(0x031a0600)},
    {cmd_trelvamond_administration, mdlCommandNumber(0x03210000)},
    {cmd_trelvamond_administration_editdefaultsettings, mdlCommandNumber(0x03210100)},
    {cmd_trelvamond_administration_editdefaultconfig, mdlCommandNumber(0x03210200)},
    {cmd_trelvamond_administration_viewcurrentsettings, mdlCommandNumber(0x03210300)},
    {cmd_trelvamond_administration_viewcurrentconfig, mdlCommandNumber(0x03210400)},
    {cmd_trelvamond_administration_help_releasenotes, mdlCommandNumber(0x03210604)},
    {cmd_trelvamond_administration_help_website, mdlCommandNumber(0x03210606)},
    {cmd_trelvamond_administration_help_about, mdlCommandNumber(0x03210601)},
    {cmd_trelvamond_administration_prompt_disablecreatenewdisciplinecfg, mdlCommandNumber(0x03210501)},
    {cmd_trelvamond_administration_help_manual, mdlCommandNumber(0x03210602)},
    {cmd_trelvamond_administration_help_quick, mdlCommandNumber(0x03210603)},
    {cmd_trelvamond_administration_help_techsupport, mdlCommandNumber(0x03210605)},
    {cmd_trelvamond_profile_editmenufile, mdlCommandNumber(0x03130800)},
    {cmd_trelvamond_profile_viewconfigfile, mdlCommandNumber(0x03131100)},
    {cmd_trelvamond_profile_editdisciplineconfig, mdlCommandNumber(0x03131400)},
    {cmd_trelvamond_clear_settings, mdlCommandNumber(0x03220100)},
    {cmd_trelvamond_clear_cache, mdlCommandNumber(0x03220200)},
    {cmd_trelvamond_database_edit, mdlCommandNumber(0x03140800)},
    {cmd_trelvamond_dialog_toolbox, mdlCommandNumber(0x031a0100)},
    {cmd_trelvamond_settings_client, mdlCommandNumber(0x03190100)},
    {cmd_trelvamond_settings_clientcfg, mdlCommandNumber(0x03190200)},
    {cmd_trelvamond_settings_browseclient, mdlCommandNumber(0x03190400)},
    {cmd_trelvamond_settings_browseserver, mdlCommandNumber(0x03190500)},
    {cmd_trelvamond_settings_upgradeclientversion, mdlCommandNumber(0x03190800)},
    {cmd_trelvamond_settings_upgradeserverversion, mdlCommandNumber(0x03190900)},
    {cmd_trelvamond_settings_server, mdlCommandNumber(0x03190a00)},
    {cmd_trelvamond_settings_edit_client, mdlCommandNumber(0x03190b01)},
    {cmd_trelvamond_settings_drawingscale, mdlCommandNumber(TOOLSDRAWINGSCALE_CMD_SETTINGS)},
    {cmd_trelvamond_watermark_placecertifymarker, mdlCommandNumber(0x031e0100)},
    {cmd_trelvamond_watermark_placesignaturemarker, mdlCommandNumber(0x031e0200)},
    {cmd_trelvamond_watermark_sign, mdlCommandNumber(0x031e0300)},
    {cmd_trelvamond_watermark_findfirst, mdlCommandNumber(0x031e0500)},
    {cmd_trelvamond_watermark_findnext, mdlCommandNumber(0x031e0600)},
    {cmd_trelvamond_watermark_readwatermark, mdlCommandNumber(0x031e0700)},
    {cmd_trelvamond_watermark_updateall, mdlCommandNumber(0x031e0800)},
    {cmd_trelvamond_watermark_removeinvalidation, mdlCommandNumber(0x031e0900)},
    {cmd_trelvamond_watermark_removeall, mdlCommandNumber(0x031e0a00)},
    {cmd_trelvamond_watermark_showchanges, mdlCommandNumber(0x031e0b00)},
    {cmd_trelvamond_watermark_blockinvalidation, mdlCommandNumber(0x031e0c00)},
    {cmd_trelvamond_watermark_unblockinvalidation, mdlCommandNumber(0x031e0d00)},
    {cmd_trelvamond_watermark_viewflags, mdlCommandNumber(0x031e0e00)},
    {cmd_trelvamond_dialog_watermarking, mdlCommandNumber(0x031a0500)},
    {cmd_trelvamond_disciplines_manager, mdlCommandNumber(0x03150100)},
    {cmd_trelvamond_disciplines_new, mdlCommandNumber(0x03150300)},
    {cmd_trelvamond_disciplines_delete, mdlCommandNumber(0x03150400)},
    {cmd_trelvamond_disciplines_rename, mdlCommandNumber(0x03150500)},
    {cmd_trelvamond_disciplines_save, mdlCommandNumber(0x03150700)},
    {cmd_trelvamond_disciplines_close, mdlCommandNumber(0x03150800)},
    {cmd_trelvamond_disciplines_first, mdlCommandNumber(0x03150900)},
    {cmd_trelvamond_disciplines_edit, mdlCommandNumber(0x03150a00)},
    {cmd_trelvamond_disciplines_edit_config, mdlCommandNumber(0x03150a01)},
    {cmd_trelvamond_disciplines_edit_configtext, mdlCommandNumber(0x03150a02)},
    {cmd_trelvamond_disciplines_edit_explore, mdlCommandNumber(0x03150a03)},
    {cmd_trelvamond_disciplines_edit_explorefiledsn, mdlCommandNumber(0x03150a04)},
    {cmd_trelvamond_disciplines_import_folder, mdlCommandNumber(0x03150f01)},
    {cmd_trelvamond_disciplines_import_filedsn, mdlCommandNumber(0x03150f02)},
    {cmd_trelvamond_disciplines_import_access, mdlCommandNumber(0x03150f03)},
    {cmd_trelvamond_standard_new, mdlCommandNumber(0x03250100)},
    {cmd_trelvamond_standard_delete, mdlCommandNumber(0x03250200)},
    {cmd_trelvamond_standard_edit, mdlCommandNumber(0x03250300)},
    {cmd_trelvamond_standard_dialog, mdlCommandNumber(0x03250400)},
    {cmd_trelvamond_standard_rename, mdlCommandNumber(0x03250500)},
    {cmd_trelvamond_standard_empty, mdlCommandNumber(0x03250600)},
    {fte_listRowNewKeyin, mdlCommandNumber(0x03260101)},
    {fte_listRowDeleteKeyin, mdlCommandNumber(0x03260102)},
    {fte_listRowModifyKeyin, mdlCommandNumber(0x03260103)},
    {cmd_trelvamond_report, mdlCommandNumber(0x03160000)},
    {ftm_createTableKeyin, mdlCommandNumber(0x03120100)},
    {ftm_deleteTablesKeyin, mdlCommandNumber(0x03120200)},
    {fte_openEditorKeyin, mdlCommandNumber(0x03120300)},
    {ftm_loadTablesKeyin, mdlCommandNumber(0x03120400)},
    {ftm_cancelEditKeyin, mdlCommandNumber(0x03120600)},
    {fte_deleteAllRowsKeyin, mdlCommandNumber(0x03120700)},
    {fte_sortKeyin, mdlCommandNumber(0x03120900)},
    {ftm_renameTableKeyin, mdlCommandNumber(0x03120800)},
    {ftm_deleteCacheKeyin, mdlCommandNumber(0x03120a00)},
    {ftm_openFolderKeyin, mdlCommandNumber(0x03120b00)},
    {ftm_downloadDictionariesKeyin, mdlCommandNumber(0x03120c00)},
    {ftm_cleanMatchTypesKeyin, mdlCommandNumber(0x03120d00)},
    {ftm_brandKeyin, mdlCommandNumber(0x03120e00)},
    {ftm_unbrandKeyin, mdlCommandNumber(0x03120f00)},
    {ftm_deleteAllCacheKeyin, mdlCommandNumber(0x03121000)},
    {ftm_createFromDictKeyin, mdlCommandNumber(0x03121100)},
    {ftm_importDictionariesKeyin, mdlCommandNumber(0x03121200)},
    {ftm_exportSelectedDictionariesKeyin, mdlCommandNumber(0x03121300)},
    {ftm_exportAllDictionariesKeyin, mdlCommandNumber(0x03121400)},
    {ftm_htmlSelectedKeyin, mdlCommandNumber(0x03121500)},
    {ftm_htmlEachKeyin, mdlCommandNumber(0x03121600)},
    {ftm_htmlAllKeyin, mdlCommandNumber(0x03121700)},
    {ftm_htmlSelectedFolderKeyin, mdlCommandNumber(0x03121800)},
    {ftm_synchroniseKeyin, mdlCommandNumber(0x03121900)},
    {ftm_toggleSuggestionsKeyin, mdlCommandNumber(0x03121a00)},
    {ftm_toggleMergeCssKeyin, mdlCommandNumber(0x03121b00)},
    {ftm_toggleConfirmTablesKeyin, mdlCommandNumber(0x03121c00)},
    {ftm_toggleMultiDeleteKeyin, mdlCommandNumber(0x03121d00)},
    {ftm_orderByNameKeyin, mdlCommandNumber(0x03121e01)},
    {ftm_orderByDescriptionKeyin, mdlCommandNumber(0x03121e02)},
    {cmd_trelvamond_report_generate, mdlCommandNumber(0x03160100)},
    {cmd_trelvamond_report_certify, mdlCommandNumber(0x03160300)},
    {cmd_trelvamond_report_delete, mdlCommandNumber(0x03160400)},
    {cmd_trelvamond_report_file_open, mdlCommandNumber(0x03160501)},
    {cmd_trelvamond_report_file_openselecteddgn, mdlCommandNumber(0x03160502)},
    {cmd_trelvamond_report_file_saveas, mdlCommandNumber(0x03160503)},
    {cmd_trelvamond_report_file_findrefs, mdlCommandNumber(0x03160505)},
    {cmd_trelvamond_report_file_explore, mdlCommandNumber(0x03160507)},
    {reportOpts_chooseTextFolder, mdlCommandNumber(0x03160508)},
    {reportOpts_chooseCSVFolder, mdlCommandNumber(0x03160509)},
    {reportOpts_chooseXMLFolder, mdlCommandNumber(0x0316050a)},
    {cmd_trelvamond_report_file_exporttoxls, mdlCommandNumber(0x0316050b)},
    {cmd_trelvamond_report_file_sqlqueries, mdlCommandNumber(0x0316050e)},
    {cmd_trelvamond_report_file_addactivemodel, mdlCommandNumber(0x0316050c)},
    {cmd_trelvamond_report_file_selectdgns, mdlCommandNumber(0x0316050d)},
    {cmd_trelvamond_report_edit_selectall, mdlCommandNumber(0x03160601)},
    {cmd_trelvamond_report_edit_selectnone, mdlCommandNumber(0x03160602)},
    {cmd_trelvamond_report_edit_selectinvert, mdlCommandNumber(0x03160603)},
    {cmd_trelvamond_report_edit_setlevels, mdlCommandNumber(0x03160604)},
    {cmd_trelvamond_report_edit_options, mdlCommandNumber(0x03160605)},
    {cmd_trelvamond_report_edit_remove, mdlCommandNumber(0x03160606)},
    {cmd_trelvamond_report_edit_removerefs, mdlCommandNumber(0x03160607)},
    {cmd_trelvamond_report_prompt_continue, mdlCommandNumber(0x03160701)},
    {cmd_trelvamond_report_prompt_overwritewms, mdlCommandNumber(0x03160702)},
    {cmd_trelvamond_report_prompt_overwritereport, mdlCommandNumber(0x03160703)},
    {cmd_trelvamond_report_prompt_multimarkers, mdlCommandNumber(0x03160704)},
    {cmd_trelvamond_report_prompt_multiwms, mdlCommandNumber(0x03160705)},
    {cmd_trelvamond_report_prompt_differingwmsettings, mdlCommandNumber(0x03160706)},
    {cmd_trelvamond_report_prompt_differingfeaturetables, mdlCommandNumber(0x03160707)},
    {cmd_trelvamond_report_prompt_georeferences, mdlCommandNumber(0x03160708)},
    {cmd_trelvamond_report_prompt_differingrefnestlevel, mdlCommandNumber(0x03160709)},
    {cmd_trelvamond_report_prompt_maxloggable, mdlCommandNumber(0x0316070a)},
    {cmd_trelvamond_report_prompt_reflimitexceeded, mdlCommandNumber(0x0316070b)},
    {cmd_trelvamond_report_prompt_scanperioddefined, mdlCommandNumber(0x0316070c)},
    {reportCmd_toggleClipFlag, mdlCommandNumber(0x03160801)},
    {cmd_trelvamond_batch_process, mdlCommandNumber(0x031f0100)},
    {cmd_trelvamond_batch_definesubstitutions, mdlCommandNumber(0x031f0200)},
    {cmd_trelvamond_batch_browsefile, mdlCommandNumber(0x031f0400)},
    {cmd_trelvamond_batch_substitutions_editinsert, mdlCommandNumber(0x031f0801)},
    {cmd_trelvamond_batch_substitutions_editdelete, mdlCommandNumber(0x031f0802)},
    {cmd_trelvamond_batch_substitutions_fileopen, mdlCommandNumber(0x031f0803)},
    {cmd_trelvamond_batch_substitutions_filesaveas, mdlCommandNumber(0x031f0804)},
    {cmd_trelvamond_batch_substitutions_fileedit, mdlCommandNumber(0x031f0805)},
    {cmd_trelvamond_batch_substitutions_fileinsert, mdlCommandNumber(0x031f0806)},
    {viewRepCmd_open, mdlCommandNumber(0x03170100)},
    {viewRepCmd_submit, mdlCommandNumber(0x03170300)},
    {viewRepCmd_selectReportType, mdlCommandNumber(0x03170400)},
    {viewRepCmd_editTextFile, mdlCommandNumber(0x03170500)},
    {viewRepCmd_exportTextFile, mdlCommandNumber(0x03170600)},
    {viewRepCmd_hideSqlQuery, mdlCommandNumber(0x03170700)},
    {viewRepCmd_showSqlQuery, mdlCommandNumber(0x03170800)},
    {viewRepCmd_conformSelected, mdlCommandNumber(0x03170900)},
    {viewRepCmd_dropSelected, mdlCommandNumber(0x03170a00)},
    {viewRepCmd_deleteSelected, mdlCommandNumber(0x03170d00)},
    {viewRepCmd_toggleConformingElms, mdlCommandNumber(0x03170e00)},
    {viewRepCmd_toggleIcons, mdlCommandNumber(0x03170f00)},
    {reportCmd_defaultSQLInfo, mdlCommandNumber(0x03171101)},
    {reportCmd_defaultSQLDesign, mdlCommandNumber(0x03171102)},
    {reportCmd_defaultSQLAllErrors, mdlCommandNumber(0x03171103)},
    {reportCmd_defaultSQLErrorSummary, mdlCommandNumber(0x03171104)},
    {reportCmd_defaultSQLFeatureSummary, mdlCommandNumber(0x03171105)},
    {reportCmd_defaultSQLWatermarks, mdlCommandNumber(0x03171106)},
    {reportCmd_defaultSQLSearchReplace, mdlCommandNumber(0x03171107)},
    {viewRepCmd_togglePromptConformTo, mdlCommandNumber(0x03171201)},
    {viewRepCmd_togglePromptDrop, mdlCommandNumber(0x03171202)},
    {viewRepCmd_togglePromptDelete, mdlCommandNumber(0x03171203)},
    {viewRepCmd_togglePromptConformingElms, mdlCommandNumber(0x03171204)},
    {file_closeKeyin, mdlCommandNumber(FILE_CMD_CLOSE)},
    {fte_exportSelectionKeyin, mdlCommandNumber(0x030f0300)},
    {fte_removeDuplicatesKeyin, mdlCommandNumber(0x030f0400)},
    {file_exploreKeyin, mdlCommandNumber(FILE_CMD_EXPLORE)},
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
    {fte_exportDictionariesKeyin, mdlCommandNumber(0x030f0901)},
    {fileCSV_exportFeatureTables, mdlCommandNumber(FILECSV_CMD_EXPORT)},
    {fte_toggleExportMergeKeyin, mdlCommandNumber(0x030f0903)},
    {fileCSV_loadSettings, mdlCommandNumber(FILECSV_CMD_LOAD_SETTINGS)},
    {fileCSV_saveSettings, mdlCommandNumber(FILECSV_CMD_SAVE_SETTINGS)},
    {draftCmd_openDraftingMenu, mdlCommandNumber(0x03040000)},
    {draftCmd_toggleMenuBar, mdlCommandNumber(0x031b0200)},
    {draftCmd_reinitialise3, mdlCommandNumber(0x031b0300)},
    {draftCmd_reinitialise2, mdlCommandNumber(0x031b0400)},
    {draftCmd_toggleToolBar, mdlCommandNumber(0x031b0500)},
    {draftCmd_toggleSymbology, mdlCommandNumber(0x031b0600)},
    {draftCmd_noAction, mdlCommandNumber(0x031b0800)},
    {draftCmd_reinitialise, mdlCommandNumber(0x031b0a00)},
    {draftCmd_saveTableSettings, mdlCommandNumber(0x031b0b00)},
    {draftCmd_toggleMenusAcross, mdlCommandNumber(0x031b0c00)},
    {draftCmd_fitWidth, mdlCommandNumber(0x031b0d00)},
    {draftCmd_toggleHiddenInDrafting, mdlCommandNumber(0x031b0e00)},
    {draftCmd_toggleAllGroupsOpen, mdlCommandNumber(0x031b0f00)},
    {draftCmd_toggleGroupTearOff, mdlCommandNumber(0x031b1000)},
    {draftCmd_toggleMenuType, mdlCommandNumber(0x031b1100)},
    {draftCmd_toggleDockingPrompt, mdlCommandNumber(0x031b1200)},
    {draftCmd_longToolBar, mdlCommandNumber(0x031b1300)},
    {draftCmd_shortToolBar, mdlCommandNumber(0x031b1400)},
    {draftCmd_toggleDockable, mdlCommandNumber(0x031b1500)},
    {draftCmd_toggleTabs, mdlCommandNumber(0x031b1600)},
    {draftCmd_toggleTree, mdlCommandNumber(0x031b1700)},
    {draftCmd_toggleListBox, mdlCommandNumber(0x031b1803)},
    {draftCmd_toggleDockTop, mdlCommandNumber(0x031b1901)},
    {draftCmd_toggleDockBottom, mdlCommandNumber(0x031b1902)},
    {draftCmd_applyActiveDockHeight, mdlCommandNumber(0x031b1904)},
    {draftCmd_toggleToolsMenu, mdlCommandNumber(0x031b1905)},
    {draftCmd_toggleLocateFilterTools, mdlCommandNumber(0x031b1a01)},
    {draftCmd_toggleMenuSizeTools, mdlCommandNumber(0x031b1a02)},
    {draftCmd_toggleTearOffHideTools, mdlCommandNumber(0x031b1a03)},
    {draftCmd_toggleFeatureTypeFilterTools, mdlCommandNumber(0x031b1a04)},
    {draftCmd_toggleShowEmptyGroups, mdlCommandNumber(0x031b1a05)},
    {draftCmd_toggleInterfaceTools, mdlCommandNumber(0x031b1a06)},
    {draftCmd_toggleStringFilterTools, mdlCommandNumber(0x031b1a07)},
    {draftCmd_filterCells, mdlCommandNumber(0x031b1a08)},
    {draftCmd_filterLinear, mdlCommandNumber(0x031b1a09)},
    {draftCmd_filterShapes, mdlCommandNumber(0x031b1a0a)},
    {draftCmd_filterDimensions, mdlCommandNumber(0x031b1a0b)},
    {draftCmd_filterText, mdlCommandNumber(0x031b1a0c)},
    {draftCmd_filterOtherElements, mdlCommandNumber(0x031b1a0d)},
    {draftCmd_toggleAppendToFeature, mdlCommandNumber(0x031b1b01)},
    {draftCmd_toggleAppendToGroup, mdlCommandNumber(0x031b1b02)},
    {draftCmd_setDropDown, mdlCommandNumber(0x031b1c01)},
    {draftCmd_clearDropDown, mdlCommandNumber(0x031b1c02)},
    {draftCmd_toggleDropDown, mdlCommandNumber(0x031b1c03)},
    {draftCmd_draftDropDownChoice, mdlCommandNumber(0x031b1c07)},
    {draftCmd_clearDropDownGroup, mdlCommandNumber(0x031b1c08)},
    {draftCmd_placeFeatureText, mdlCommandNumber(0x031d0100)},
    {draftCmd_watchPlacementOn, mdlCommandNumber(0x031d0200)},
    {draftCmd_watchPlacementOff, mdlCommandNumber(0x031d0300)},
    {draftCmd_chainOnPlaceByName, mdlCommandNumber(0x031d0400)},
    {draftCmd_chainOnPlaceByName2, mdlCommandNumber(0x031d0500)},
    {draftCmd_chainOnPlace2, mdlCommandNumber(0x031d0600)},
    {draftCmd_chainOnPlace, mdlCommandNumber(0x031d0700)},
    {draftCmd_chainOnResetByName, mdlCommandNumber(0x031d0800)},
    {draftCmd_chainOnReset, mdlCommandNumber(0x031d0900)},
    {draftChooseCell_relayout, mdlCommandNumber(0x031d0a01)},
    {draftChooseCell_openForFeature, mdlCommandNumber(0x031d0a02)},
    {draftChooseCell_focusList, mdlCommandNumber(0x031d0a03)},
    {draftChooseCell_browseLibrary, mdlCommandNumber(0x031d0a04)},
    {draftChooseCell_clearStringFilter, mdlCommandNumber(0x031d0a05)},
    {draftChooseCell_relayoutShowLibrary, mdlCommandNumber(0x031d0a06)},
    {draftChooseCell_relayoutHideLibrary, mdlCommandNumber(0x031d0a07)},
    {draftChooseCell_relayoutHideFilter, mdlCommandNumber(0x031d0a08)},
    {draftChooseCell_relayoutShowFilter, mdlCommandNumber(0x031d0a09)},
    {draftChooseCell_clearPreviewCacheKeyin, mdlCommandNumber(0x031d0a0a)},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(1))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(2))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(3))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(4))},
    {draftCmd_addTextPointAtLastElement, mdlCommandNumber(draftPlaceWord(5))},
    {draftCmd_noAction, mdlCommandNumber(draftPlaceWord(6))},
    {draftCmd_placeCellsAtLastElement, mdlCommandNumber(0x031d0c01)},
    {draftCmd_setPlacementFlag, mdlCommandNumber(0x031d0c02)},
    {draftCmd_setTextSlant, mdlCommandNumber(0x02000000)},
    {draftCmd_setDimLineStyle, mdlCommandNumber(0x04010000)},
    {draftCmd_setDimStackOffset, mdlCommandNumber(0x04020000)},
    {draftCmd_setDimLevel, mdlCommandNumber(0x04030000)},
    {draftCmd_setDimAnnotationScale, mdlCommandNumber(0x04040000)},
    {draftCmd_setDimExtColour, mdlCommandNumber(0x04050100)},
    {draftCmd_setDimExtWeight, mdlCommandNumber(0x04050200)},
    {draftCmd_setDimExtStyle, mdlCommandNumber(0x04050300)},
    {draftCmd_setDimExtOffset, mdlCommandNumber(0x04050400)},
    {draftCmd_setDimExtExtent, mdlCommandNumber(0x04050500)},
    {draftCmd_setDimTermColour, mdlCommandNumber(0x04060100)},
    {draftCmd_setDimTermWeight, mdlCommandNumber(0x04060200)},
    {draftCmd_setDimTermStyle, mdlCommandNumber(0x04060300)},
    {draftCmd_setDimTermFit, mdlCommandNumber(0x04060400)},
    {draftCmd_setDimTermArrowhead, mdlCommandNumber(0x04060500)},
    {draftCmd_setDimTermWidth, mdlCommandNumber(0x04060600)},
    {draftCmd_setDimTermHeight, mdlCommandNumber(0x04060700)},
    {draftCmd_setDimTermMinLeader, mdlCommandNumber(0x04060800)},
    {draftCmd_setDimTextWidth, mdlCommandNumber(0x04070100)},
    {draftCmd_setDimTextHeight, mdlCommandNumber(0x04070200)},
    {draftCmd_setDimTextHorizontalMargin, mdlCommandNumber(0x04070300)},
    {draftCmd_setDimTextOrientation, mdlCommandNumber(0x04070400)},
    {draftCmd_setDimTextVerticalMargin, mdlCommandNumber(0x04070500)},
    {draftCmd_setDimTextLocation, mdlCommandNumber(0x04070600)},
    {draftCmd_setDimTextFont, mdlCommandNumber(0x04070700)},
    {draftCmd_setDimTextStyle, mdlCommandNumber(0x04070800)},
    {draftCmd_setDimTextJustification, mdlCommandNumber(0x04070900)},
    {draftCmd_setNoteTextRotation, mdlCommandNumber(0x04080100)},
    {draftCmd_setNoteTextFrame, mdlCommandNumber(0x04080200)},
    {draftCmd_setNoteLeaderType, mdlCommandNumber(0x04080300)},
    {draftCmd_setDimTermUniformScale, mdlCommandNumber(0x04090100)},
    {draftCmd_setArrowDefault, mdlCommandNumber(0x04090201)},
    {draftCmd_setArrowChar, mdlCommandNumber(0x04090202)},
    {draftCmd_setArrowFont, mdlCommandNumber(0x04090203)},
    {draftCmd_setArrowCell, mdlCommandNumber(0x04090204)},
    {draftCmd_setStrokeDefault, mdlCommandNumber(0x04090301)},
    {draftCmd_setStrokeChar, mdlCommandNumber(0x04090302)},
    {draftCmd_setStrokeFont, mdlCommandNumber(0x04090303)},
    {draftCmd_setStrokeCell, mdlCommandNumber(0x04090304)},
    {draftCmd_setOriginDefault, mdlCommandNumber(0x04090401)},
    {draftCmd_setOriginChar, mdlCommandNumber(0x04090402)},
    {draftCmd_setOriginFont, mdlCommandNumber(0x04090403)},
    {draftCmd_setOriginCell, mdlCommandNumber(0x04090404)},
    {draftCmd_setDotSymbolDefault, mdlCommandNumber(0x04090501)},
    {draftCmd_setDotSymbolChar, mdlCommandNumber(0x04090502)},
    {draftCmd_setDotSymbolFont, mdlCommandNumber(0x04090503)},
    {draftCmd_setDotSymbolCell, mdlCommandNumber(0x04090504)},
    {draftCmd_setNoteTermDefault, mdlCommandNumber(0x04090601)},
    {draftCmd_setNoteTermChar, mdlCommandNumber(0x04090602)},
    {draftCmd_setNoteTermFont, mdlCommandNumber(0x04090603)},
    {draftCmd_setNoteTermCell, mdlCommandNumber(0x04090604)},
    {draftCmd_setTextNodeNumber, mdlCommandNumber(0x05010000)},
    {draftCmd_uprightActiveAngle, mdlCommandNumber(0x05020100)},
    {draftCmd_noAction, mdlCommandNumber(0x05030100)},
    {draftCmd_noAction, mdlCommandNumber(0x05030200)},
    {draftCmd_noAction, mdlCommandNumber(0x05030300)},
    {draftCmd_noAction, mdlCommandNumber(0x05030400)},
    {draftCmd_noAction, mdlCommandNumber(0x05030500)},
    {draftCmd_setLineStyleScale, mdlCommandNumber(0x06010000)},
    {draftCmd_setTextColour, mdlCommandNumber(0x07010000)},
    {draftCmd_clearTextStyle, mdlCommandNumber(0x07020000)},
    {draftCmd_placeBilingualText, mdlCommandNumber(0x08010000)},
    {draftCmd_placeLines, mdlCommandNumber(0x08020000)},
    {draftCmd_placeTextFromKeyin, mdlCommandNumber(0x08030000)},
    {draftCmd_bilingualReplaceEdited, mdlCommandNumber(0x09010100)},
    {draftCmd_bilingualPickText, mdlCommandNumber(0x09010200)},
    {draftCmd_bilingualReset, mdlCommandNumber(0x09010300)},
    {draftCmd_bilingualCopySecondToFirst, mdlCommandNumber(0x09010400)},
    {draftCmd_bilingualCopyFirstToSecond, mdlCommandNumber(0x09010500)},
    {draftCmd_bilingualSwapLanguages, mdlCommandNumber(0x09010600)},
    {draftCmd_selectMonolingualText, mdlCommandNumber(0x09010700)},
    {draftCmd_selectBilingualText, mdlCommandNumber(0x09010800)},
    {draftCmd_clearSelection, mdlCommandNumber(0x09010900)},
    {toolsEnterText_showTemplates, mdlCommandNumber(0x09020100)},
    {draftCmd_clearDimStyle, mdlCommandNumber(0x0a010000)},
    {draftCmd_setLineSpacing, mdlCommandNumber(0x0b000000)},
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
constexpr int COMMAND_TABLE_COUNT = static_cast<int>(sizeof(COMMAND_TABLE) / sizeof(COMMAND_TABLE[0])) - 1;

constexpr int CRITICAL_ERROR_EXIT_STATUS = 1;
}  // namespace

// The product library asks the same question the same way; the shell keeps
// its own name for the loops of the plug-in.
bool mainUtility_handleUserAbort(const TChar* prompt, bool ask) { return tlMisc_handleUserAbort(prompt, ask); }

void mainUtility_criticalError(const TChar* sqlText)
{
    if (sqlText)
        errorMsg_logDBError(sqlText, 0);
    mdlSystem_exit(CRITICAL_ERROR_EXIT_STATUS);
}

void mainUtility_setFenceHookEnabled(int enabled) { state().fenceHookEnabled = enabled != 0; }

bool mainUtility_checkFenceHookEnabled() { return state().fenceHookEnabled; }

int mainUtility_publishCommands()
{
    int status = mdlSystem_registerCommandNumbers(COMMAND_TABLE);
    if (status != SUCCESS)
        generalLog_write(true, 0, u"2) WARNING: Command table could not be published.");
    return status;
}

int mainUtility_commandTableCount() { return COMMAND_TABLE_COUNT; }

const MdlCommandNumber* mainUtility_commandTable() { return COMMAND_TABLE; }

void mainUtility_readLocks()
{
    CONFIG_SETTINGS& config = gSettings.config;
    config.sLockStandardName[0] = 0;
    config.sLockDisciplineName[0] = 0;
    tlConfig_getStringExt(u"TRELVAMOND_LOCK_STANDARD_NAME", config.sLockStandardName, 255, u"\"");
    tlConfig_getStringExt(u"TRELVAMOND_LOCK_DISCIPLINE_NAME", config.sLockDisciplineName, 255, u"\"");
}

int mainUtility_openResourceFile(int mode)
{
    mainUtility_closeResourceFile();
    return mdlResource_openFile(&state().resourceFile, u"Trelvamond.rsc", mode);
}

int mainUtility_resourceHandleNumber() { return mdlResource_getFileNumber(state().resourceFile); }

RscFileHandle mainUtility_resourceFile() { return state().resourceFile; }

void mainUtility_closeResourceFile()
{
    if (state().resourceFile)
        mdlResource_closeFile(state().resourceFile);
    state().resourceFile = nullptr;
}
