// commandNumbers: the plug-in's command numbers, one name each, with the
// key-in words resources/commands.rsc gives them. Every module names a
// command by the constant here; the table is the one place a number is
// spelled. Names are CMD_ and the key-in words after TRELVAMOND, except
// where an area named the command first (its name is kept).
#pragma once

#include "msTypes.h"

// X(name, number, key-in words): one row per command of the "TRELVAMOND"
// command table, in the table's order.
#define COMMANDNUMBERS_TABLE(X)                                                                                      \
    X(CMD_UNLOAD, 0x03010000, "TRELVAMOND UNLOAD")                                                                   \
    X(CMD_AUTOLOGIN, 0x03020000, "TRELVAMOND AUTOLOGIN")                                                             \
    X(CMD_AUTOSTART, 0x03090000, "TRELVAMOND AUTOSTART")                                                             \
    X(CMD_SETFENCETOGGLE, 0x030b0000, "TRELVAMOND SETFENCETOGGLE")                                                   \
    X(CMD_RUNSCRIPT, 0x03050000, "TRELVAMOND RUNSCRIPT")                                                             \
    X(CMD_RUNPROGRAM, 0x03060000, "TRELVAMOND RUNPROGRAM")                                                           \
    X(CMD_STARTEXTERNALPROGRAM, 0x03070000, "TRELVAMOND STARTEXTERNALPROGRAM")                                       \
    X(CMD_FEATUREKEYIN, 0x030a0000, "TRELVAMOND FEATUREKEYIN")                                                       \
    X(CMD_VORNEX, 0x030c0000, "TRELVAMOND VORNEX")                                                                   \
    X(CMD_LAUNCHPROGRAM, 0x030d0000, "TRELVAMOND LAUNCHPROGRAM")                                                     \
    X(CMD_RUNPROGRAMWAIT, 0x030e0000, "TRELVAMOND RUNPROGRAMWAIT")                                                   \
    X(DRAFTCMD_CLOSE_ALL_GROUPS, 0x03190600, "TRELVAMOND SETTINGS CLOSEFOLDERS")                                     \
    X(DRAFTCMD_OPEN_ALL_GROUPS, 0x03190700, "TRELVAMOND SETTINGS OPENFOLDERS")                                       \
    X(CMD_SELECT_ID, 0x03200100, "TRELVAMOND SELECT ID")                                                             \
    X(CMD_SELECT_FILEPOS, 0x03200200, "TRELVAMOND SELECT FILEPOS")                                                   \
    X(CMD_SELECT_FILEPOSDESCR, 0x03200300, "TRELVAMOND SELECT FILEPOSDESCR")                                         \
    X(CMD_LEVELDISPLAYED, 0x03030000, "TRELVAMOND LEVELDISPLAYED")                                                   \
    X(CMD_RESTARTCOMMAND, 0x03080000, "TRELVAMOND RESTARTCOMMAND")                                                   \
    X(CMD_DIALOG_CLEARFILTER, 0x031a0700, "TRELVAMOND DIALOG CLEARFILTER")                                           \
    X(CMD_DIALOG_LEVELLIST_ALL, 0x031a0a01, "TRELVAMOND DIALOG LEVELLIST ALL")                                       \
    X(CMD_DIALOG_LEVELLIST_NONE, 0x031a0a02, "TRELVAMOND DIALOG LEVELLIST NONE")                                     \
    X(CMD_DIALOG_LEVELLIST_INVERT, 0x031a0a03, "TRELVAMOND DIALOG LEVELLIST INVERT")                                 \
    X(CMD_DIALOG_LEVELLIST_DISPLAYED, 0x031a0a04, "TRELVAMOND DIALOG LEVELLIST DISPLAYED")                           \
    X(CMD_CONFIG_EXPORT, 0x03240100, "TRELVAMOND CONFIG EXPORT")                                                     \
    X(CMD_CONFIG_DEBUGLAUNCH, 0x03240300, "TRELVAMOND CONFIG DEBUGLAUNCH")                                           \
    X(ELEMENTWRITTEN_CMD_FIND_WATERMARKS, 0x03111300, "TRELVAMOND TOOLS FINDVALIDWATERMARKS")                        \
    X(CMD_TOOLS_SET, 0x03110800, "TRELVAMOND TOOLS SET")                                                             \
    X(CMD_TOOLS_SET_ACTIVEFROMFEATURE, 0x03110900, "TRELVAMOND TOOLS SET ACTIVEFROMFEATURE")                         \
    X(CMD_TOOLS_SET_FEATUREFROMACTIVE, 0x03110a00, "TRELVAMOND TOOLS SET FEATUREFROMACTIVE")                         \
    X(CMD_TOOLS_SET_FEATUREFROMELEMENT, 0x03110b00, "TRELVAMOND TOOLS SET FEATUREFROMELEMENT")                       \
    X(CMD_TOOLS_SET_ELEMENTFROMFEATURE, 0x03110c00, "TRELVAMOND TOOLS SET ELEMENTFROMFEATURE")                       \
    X(CMD_TOOLS_VERIFYWATERMARK, 0x03110e00, "TRELVAMOND TOOLS VERIFYWATERMARK")                                     \
    X(CMD_TOOLS_HIDEUNUSED_OFF, 0x03111100, "TRELVAMOND TOOLS HIDEUNUSED OFF")                                       \
    X(CMD_TOOLS_HIDEUNUSED_ON, 0x03111200, "TRELVAMOND TOOLS HIDEUNUSED ON")                                         \
    X(CMD_TOOLS_DISPLAYMODE_HIGHLIGHT, 0x03111d01, "TRELVAMOND TOOLS DISPLAYMODE HIGHLIGHT")                         \
    X(CMD_TOOLS_DISPLAYMODE_FLASH, 0x03111d02, "TRELVAMOND TOOLS DISPLAYMODE FLASH")                                 \
    X(CMD_TOOLS_DISPLAYMODE_SELECT, 0x03111d03, "TRELVAMOND TOOLS DISPLAYMODE SELECT")                               \
    X(CMD_TOOLS_ELEMENTINFO_FIRST, 0x03111e01, "TRELVAMOND TOOLS ELEMENTINFO FIRST")                                 \
    X(CMD_TOOLS_ELEMENTINFO_NEXT, 0x03111e02, "TRELVAMOND TOOLS ELEMENTINFO NEXT")                                   \
    X(CMD_TOOLS_ELEMENTINFO_PREVIOUS, 0x03111e03, "TRELVAMOND TOOLS ELEMENTINFO PREVIOUS")                           \
    X(CMD_TOOLS_ELEMENTINFO_LAST, 0x03111e04, "TRELVAMOND TOOLS ELEMENTINFO LAST")                                   \
    X(CMD_TOOLS_DISPLAY, 0x03110200, "TRELVAMOND TOOLS DISPLAY")                                                     \
    X(CMD_TOOLS_DISPLAYOPEN, 0x03110300, "TRELVAMOND TOOLS DISPLAYOPEN")                                             \
    X(CMD_TOOLS_DISPLAYCLOSE, 0x03110400, "TRELVAMOND TOOLS DISPLAYCLOSE")                                           \
    X(CMD_TOOLS_FINDFIRST, 0x03110600, "TRELVAMOND TOOLS FINDFIRST")                                                 \
    X(CMD_TOOLS_FINDNEXT, 0x03110700, "TRELVAMOND TOOLS FINDNEXT")                                                   \
    X(CMD_TOOLS_DISPLAYCLEAR, 0x03111400, "TRELVAMOND TOOLS DISPLAYCLEAR")                                           \
    X(CMD_TOOLS_MODIFICATIONCHART, 0x03111500, "TRELVAMOND TOOLS MODIFICATIONCHART")                                 \
    X(CMD_TOOLS_ELEMENTINFO_EXPAND, 0x03111600, "TRELVAMOND TOOLS ELEMENTINFO EXPAND")                               \
    X(CMD_TOOLS_ELEMENTINFO_SHRINK, 0x03111700, "TRELVAMOND TOOLS ELEMENTINFO SHRINK")                               \
    X(DRAFTCMD_REORDER_WINDOWS, 0x03111a00, "TRELVAMOND TOOLS WINDOWSFRONT")                                         \
    X(CMD_TOOLS_REGEX_TEST, 0x03111f01, "TRELVAMOND TOOLS REGEX TEST")                                               \
    X(CMD_TOOLS_LOCATE, 0x03110100, "TRELVAMOND TOOLS LOCATE")                                                       \
    X(CMD_TOOLS_FIND, 0x03110500, "TRELVAMOND TOOLS FIND")                                                           \
    X(CMD_TOOLS_LOCATE_ADD, 0x03111b01, "TRELVAMOND TOOLS LOCATE ADD")                                               \
    X(CMD_TOOLS_LOCATE_IDENTIFY, 0x03111b02, "TRELVAMOND TOOLS LOCATE IDENTIFY")                                     \
    X(CMD_TOOLS_LOCATE_FIND, 0x03111b03, "TRELVAMOND TOOLS LOCATE FIND")                                             \
    X(CMD_TOOLS_LOCATE_REVIEW, 0x03111b04, "TRELVAMOND TOOLS LOCATE REVIEW")                                         \
    X(CMD_TOOLS_REGEX, 0x03111f00, "TRELVAMOND TOOLS REGEX")                                                         \
    X(CMD_CONFORM_HIDETOGGLE, 0x03181000, "TRELVAMOND CONFORM HIDETOGGLE")                                           \
    X(CMD_DIALOG_TOOLS, 0x031a0300, "TRELVAMOND DIALOG TOOLS")                                                       \
    X(CMD_DIALOG_MESSAGES, 0x031a0800, "TRELVAMOND DIALOG MESSAGES")                                                 \
    X(CONFORMCMD_SINGLE, 0x03180100, "TRELVAMOND CONFORM SINGLE")                                                    \
    X(CONFORMCMD_BATCH, 0x03180200, "TRELVAMOND CONFORM BATCH")                                                      \
    X(CMD_CONFORM_START, 0x03180500, "TRELVAMOND CONFORM START")                                                     \
    X(CONFORMCMD_IGNORE, 0x03180600, "TRELVAMOND CONFORM IGNORE")                                                    \
    X(CONFORMCMD_CHANGE, 0x03180700, "TRELVAMOND CONFORM CHANGE")                                                    \
    X(CONFORMCMD_CHANGEALL, 0x03180800, "TRELVAMOND CONFORM CHANGEALL")                                              \
    X(CONFORMCMD_ADD, 0x03180a00, "TRELVAMOND CONFORM ADD")                                                          \
    X(CONFORMCMD_MATCH, 0x03180b00, "TRELVAMOND CONFORM MATCH")                                                      \
    X(CONFORMCMD_NEXT, 0x03180c00, "TRELVAMOND CONFORM NEXT")                                                        \
    X(SCANAREACMD_LEVELS, 0x03180d00, "TRELVAMOND CONFORM LEVELS")                                                   \
    X(CONFORMCMD_IGNOREALL, 0x03180e00, "TRELVAMOND CONFORM IGNOREALL")                                              \
    X(SCANAREACMD_OPEN, 0x03180f00, "TRELVAMOND CONFORM SCANAREA")                                                   \
    X(CONFORMCMD_DELETE, 0x03181100, "TRELVAMOND CONFORM DELETE")                                                    \
    X(CONFORMCMD_DELETEALL, 0x03181200, "TRELVAMOND CONFORM DELETEALL")                                              \
    X(CONFORMCMD_DROP, 0x03181300, "TRELVAMOND CONFORM DROP")                                                        \
    X(CONFORMCMD_DROPALL, 0x03181400, "TRELVAMOND CONFORM DROPALL")                                                  \
    X(CONFORMCMD_ZOOM, 0x03181500, "TRELVAMOND CONFORM ZOOM")                                                        \
    X(CLIPBORDERCMD_FINDBORDER, 0x03181600, "TRELVAMOND CONFORM FINDBORDER")                                         \
    X(CONFORMCMD_SHOWDIFFS, 0x03181900, "TRELVAMOND CONFORM SHOWDIFFS")                                              \
    X(COLOURTABLECMD_CHECK, 0x03181a00, "TRELVAMOND CONFORM CHECKCOLOURTABLE")                                       \
    X(CONFORMCMD_MLDIMREPAIR, 0x03181b00, "TRELVAMOND CONFORM MLDIMREPAIR")                                          \
    X(CONFORMCMD_AUTOFIXTAGVALUES, 0x03181c00, "TRELVAMOND CONFORM AUTOFIXTAGVALUES")                                \
    X(CONFORMCMD_SELECT, 0x03181d00, "TRELVAMOND CONFORM SELECT")                                                    \
    X(CONFORMCMD_PROMPT_CELLSETTINGS, 0x03181d01, "TRELVAMOND CONFORM PROMPT CELLSETTINGS")                          \
    X(CONFORMCMD_PROMPT_COLOURTABLE, 0x03181d02, "TRELVAMOND CONFORM PROMPT COLOURTABLE")                            \
    X(CONFORMCMD_PROMPT_DUPLICATECELLS, 0x03181d03, "TRELVAMOND CONFORM PROMPT DUPLICATECELLS")                      \
    X(CONFORMCMD_PROMPT_DROPCELL, 0x03181d05, "TRELVAMOND CONFORM PROMPT DROPCELL")                                  \
    X(CONFORMCMD_SELECTALL, 0x03181e00, "TRELVAMOND CONFORM SELECTALL")                                              \
    X(TOOLSCMD_SELECTINSIDEPERIOD, 0x03111800, "TRELVAMOND TOOLS SELECTINSIDEPERIOD")                                \
    X(TOOLSCMD_SELECTOUTSIDEPERIOD, 0x03111900, "TRELVAMOND TOOLS SELECTOUTSIDEPERIOD")                              \
    X(DIALOGCMD_DISPLAYPREVIEW, 0x031a0900, "TRELVAMOND DIALOG DISPLAYPREVIEW")                                      \
    X(TOOLSDRAWINGSCALE_CMD_SETTINGS, 0x03190300, "TRELVAMOND SETTINGS DRAWINGSCALE")                                \
    X(TOOLSDRAWINGSCALE_CMD_SAVESCALE, 0x03111c01, "TRELVAMOND TOOLS DRAWINGSCALE SAVESCALE")                        \
    X(TOOLSDRAWINGSCALE_CMD_DELETESCALE, 0x03111c02, "TRELVAMOND TOOLS DRAWINGSCALE DELETESCALE")                    \
    X(TOOLSDRAWINGSCALE_CMD_SAVEMULTISCALE, 0x03111c03, "TRELVAMOND TOOLS DRAWINGSCALE SAVEMULTISCALE")              \
    X(TOOLSDRAWINGSCALE_CMD_DELETEMULTISCALE, 0x03111c04, "TRELVAMOND TOOLS DRAWINGSCALE DELETEMULTISCALE")          \
    X(TOOLSDRAWINGSCALE_CMD_FROMDGN, 0x03111c05, "TRELVAMOND TOOLS DRAWINGSCALE FROMDGN")                            \
    X(TOOLSDRAWINGSCALE_CMD_FROMANNS, 0x03111c06, "TRELVAMOND TOOLS DRAWINGSCALE FROMANNS")                          \
    X(TOOLSDRAWINGSCALE_CMD_FROMREF, 0x03111c07, "TRELVAMOND TOOLS DRAWINGSCALE FROMREF")                            \
    X(TOOLSDRAWINGSCALE_CMD_FROMCELL, 0x03111c08, "TRELVAMOND TOOLS DRAWINGSCALE FROMCELL")                          \
    X(TOOLSDRAWINGSCALE_CMD_MULTIFROMDGN, 0x03111c09, "TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMDGN")                  \
    X(TOOLSDRAWINGSCALE_CMD_MULTIFROMREF, 0x03111c0a, "TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMREF")                  \
    X(TOOLSDRAWINGSCALE_CMD_MULTIFROMCELL, 0x03111c0b, "TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMCELL")                \
    X(TOOLSDRAWINGSCALE_CMD_EXPANDDOWN, 0x03111c0c, "TRELVAMOND TOOLS DRAWINGSCALE EXPANDDOWN")                      \
    X(TOOLSDRAWINGSCALE_CMD_SHRINKUP, 0x03111c0d, "TRELVAMOND TOOLS DRAWINGSCALE SHRINKUP")                          \
    X(CMD_DATABASE_CONNECT, 0x03140100, "TRELVAMOND DATABASE CONNECT")                                               \
    X(CMD_DATABASE_DISCONNECT, 0x03140200, "TRELVAMOND DATABASE DISCONNECT")                                         \
    X(CMD_DATABASE_EXPORTALL, 0x03140400, "TRELVAMOND DATABASE EXPORTALL")                                           \
    X(CMD_DATABASE_USERS, 0x03140500, "TRELVAMOND DATABASE USERS")                                                   \
    X(CMD_DATABASE_HTMLREPORT, 0x03140700, "TRELVAMOND DATABASE HTMLREPORT")                                         \
    X(CMD_DATABASE_AUTOLOGIN, 0x03140900, "TRELVAMOND DATABASE AUTOLOGIN")                                           \
    X(CMD_PROFILE_NEWUSER, 0x03130100, "TRELVAMOND PROFILE NEWUSER")                                                 \
    X(CMD_PROFILE_DELETE, 0x03130200, "TRELVAMOND PROFILE DELETE")                                                   \
    X(CMD_PROFILE_SAVE, 0x03130300, "TRELVAMOND PROFILE SAVE")                                                       \
    X(CMD_PROFILE_CANCEL, 0x03130400, "TRELVAMOND PROFILE CANCEL")                                                   \
    X(CMD_PROFILE_BROWSETABLES, 0x03130500, "TRELVAMOND PROFILE BROWSETABLES")                                       \
    X(CMD_PROFILE_BROWSEMARKER, 0x03130600, "TRELVAMOND PROFILE BROWSEMARKER")                                       \
    X(CMD_PROFILE_BROWSEWATERMARK, 0x03130700, "TRELVAMOND PROFILE BROWSEWATERMARK")                                 \
    X(CMD_PROFILE_CERTIFYBROWSECELLLIB, 0x03130900, "TRELVAMOND PROFILE CERTIFYBROWSECELLLIB")                       \
    X(CMD_PROFILE_SIGBROWSECELLLIB, 0x03130a00, "TRELVAMOND PROFILE SIGBROWSECELLLIB")                               \
    X(CMD_PROFILE_IMPORTCSV, 0x03130b00, "TRELVAMOND PROFILE IMPORTCSV")                                             \
    X(CMD_PROFILE_EXPORTCSV, 0x03130c00, "TRELVAMOND PROFILE EXPORTCSV")                                             \
    X(CMD_PROFILE_IMPORTPWL, 0x03130d00, "TRELVAMOND PROFILE IMPORTPWL")                                             \
    X(CMD_PROFILE_EXPORTPWL, 0x03130e00, "TRELVAMOND PROFILE EXPORTPWL")                                             \
    X(CMD_PROFILE_NEWGROUP, 0x03130f00, "TRELVAMOND PROFILE NEWGROUP")                                               \
    X(CMD_DIALOG_CHANGEPASSWORD, 0x031a0600, "TRELVAMOND DIALOG CHANGEPASSWORD")                                     \
    X(CMD_ADMINISTRATION, 0x03210000, "TRELVAMOND ADMINISTRATION")                                                   \
    X(CMD_ADMINISTRATION_EDITDEFAULTSETTINGS, 0x03210100, "TRELVAMOND ADMINISTRATION EDITDEFAULTSETTINGS")           \
    X(CMD_ADMINISTRATION_EDITDEFAULTCONFIG, 0x03210200, "TRELVAMOND ADMINISTRATION EDITDEFAULTCONFIG")               \
    X(CMD_ADMINISTRATION_VIEWCURRENTSETTINGS, 0x03210300, "TRELVAMOND ADMINISTRATION VIEWCURRENTSETTINGS")           \
    X(CMD_ADMINISTRATION_VIEWCURRENTCONFIG, 0x03210400, "TRELVAMOND ADMINISTRATION VIEWCURRENTCONFIG")               \
    X(CMD_ADMINISTRATION_HELP_RELEASENOTES, 0x03210604, "TRELVAMOND ADMINISTRATION HELP RELEASENOTES")               \
    X(CMD_ADMINISTRATION_HELP_WEBSITE, 0x03210606, "TRELVAMOND ADMINISTRATION HELP WEBSITE")                         \
    X(CMD_ADMINISTRATION_HELP_ABOUT, 0x03210601, "TRELVAMOND ADMINISTRATION HELP ABOUT")                             \
    X(CMD_ADMINISTRATION_PROMPT_DISABLECREATENEWDISCIPLINECFG, 0x03210501,                                           \
      "TRELVAMOND ADMINISTRATION PROMPT DISABLECREATENEWDISCIPLINECFG")                                              \
    X(CMD_ADMINISTRATION_HELP_MANUAL, 0x03210602, "TRELVAMOND ADMINISTRATION HELP MANUAL")                           \
    X(CMD_ADMINISTRATION_HELP_QUICK, 0x03210603, "TRELVAMOND ADMINISTRATION HELP QUICK")                             \
    X(CMD_ADMINISTRATION_HELP_TECHSUPPORT, 0x03210605, "TRELVAMOND ADMINISTRATION HELP TECHSUPPORT")                 \
    X(CMD_PROFILE_EDITMENUFILE, 0x03130800, "TRELVAMOND PROFILE EDITMENUFILE")                                       \
    X(CMD_PROFILE_VIEWCONFIGFILE, 0x03131100, "TRELVAMOND PROFILE VIEWCONFIGFILE")                                   \
    X(CMD_PROFILE_EDITDISCIPLINECONFIG, 0x03131400, "TRELVAMOND PROFILE EDITDISCIPLINECONFIG")                       \
    X(CMD_CLEAR_SETTINGS, 0x03220100, "TRELVAMOND CLEAR SETTINGS")                                                   \
    X(CMD_CLEAR_CACHE, 0x03220200, "TRELVAMOND CLEAR CACHE")                                                         \
    X(CMD_DATABASE_EDIT, 0x03140800, "TRELVAMOND DATABASE EDIT")                                                     \
    X(CMD_DIALOG_TOOLBOX, 0x031a0100, "TRELVAMOND DIALOG TOOLBOX")                                                   \
    X(CMD_SETTINGS_CLIENT, 0x03190100, "TRELVAMOND SETTINGS CLIENT")                                                 \
    X(CMD_SETTINGS_CLIENTCFG, 0x03190200, "TRELVAMOND SETTINGS CLIENTCFG")                                           \
    X(CMD_SETTINGS_BROWSECLIENT, 0x03190400, "TRELVAMOND SETTINGS BROWSECLIENT")                                     \
    X(CMD_SETTINGS_BROWSESERVER, 0x03190500, "TRELVAMOND SETTINGS BROWSESERVER")                                     \
    X(CMD_SETTINGS_UPGRADECLIENTVERSION, 0x03190800, "TRELVAMOND SETTINGS UPGRADECLIENTVERSION")                     \
    X(CMD_SETTINGS_UPGRADESERVERVERSION, 0x03190900, "TRELVAMOND SETTINGS UPGRADESERVERVERSION")                     \
    X(CMD_SETTINGS_SERVER, 0x03190a00, "TRELVAMOND SETTINGS SERVER")                                                 \
    X(CMD_SETTINGS_EDIT_CLIENT, 0x03190b01, "TRELVAMOND SETTINGS EDIT CLIENT")                                       \
    X(CMD_WATERMARK_PLACECERTIFYMARKER, 0x031e0100, "TRELVAMOND WATERMARK PLACECERTIFYMARKER")                       \
    X(CMD_WATERMARK_PLACESIGNATUREMARKER, 0x031e0200, "TRELVAMOND WATERMARK PLACESIGNATUREMARKER")                   \
    X(CMD_WATERMARK_SIGN, 0x031e0300, "TRELVAMOND WATERMARK SIGN")                                                   \
    X(CMD_WATERMARK_FINDFIRST, 0x031e0500, "TRELVAMOND WATERMARK FINDFIRST")                                         \
    X(CMD_WATERMARK_FINDNEXT, 0x031e0600, "TRELVAMOND WATERMARK FINDNEXT")                                           \
    X(CMD_WATERMARK_READWATERMARK, 0x031e0700, "TRELVAMOND WATERMARK READWATERMARK")                                 \
    X(CMD_WATERMARK_UPDATEALL, 0x031e0800, "TRELVAMOND WATERMARK UPDATEALL")                                         \
    X(CMD_WATERMARK_REMOVEINVALIDATION, 0x031e0900, "TRELVAMOND WATERMARK REMOVEINVALIDATION")                       \
    X(CMD_WATERMARK_REMOVEALL, 0x031e0a00, "TRELVAMOND WATERMARK REMOVEALL")                                         \
    X(CMD_WATERMARK_SHOWCHANGES, 0x031e0b00, "TRELVAMOND WATERMARK SHOWCHANGES")                                     \
    X(CMD_WATERMARK_BLOCKINVALIDATION, 0x031e0c00, "TRELVAMOND WATERMARK BLOCKINVALIDATION")                         \
    X(CMD_WATERMARK_UNBLOCKINVALIDATION, 0x031e0d00, "TRELVAMOND WATERMARK UNBLOCKINVALIDATION")                     \
    X(CMD_WATERMARK_VIEWFLAGS, 0x031e0e00, "TRELVAMOND WATERMARK VIEWFLAGS")                                         \
    X(CMD_DIALOG_WATERMARKING, 0x031a0500, "TRELVAMOND DIALOG WATERMARKING")                                         \
    X(CMD_DISCIPLINES_MANAGER, 0x03150100, "TRELVAMOND DISCIPLINES MANAGER")                                         \
    X(CMD_DISCIPLINES_NEW, 0x03150300, "TRELVAMOND DISCIPLINES NEW")                                                 \
    X(CMD_DISCIPLINES_DELETE, 0x03150400, "TRELVAMOND DISCIPLINES DELETE")                                           \
    X(CMD_DISCIPLINES_RENAME, 0x03150500, "TRELVAMOND DISCIPLINES RENAME")                                           \
    X(CMD_DISCIPLINES_SAVE, 0x03150700, "TRELVAMOND DISCIPLINES SAVE")                                               \
    X(CMD_DISCIPLINES_CLOSE, 0x03150800, "TRELVAMOND DISCIPLINES CLOSE")                                             \
    X(CMD_DISCIPLINES_FIRST, 0x03150900, "TRELVAMOND DISCIPLINES FIRST")                                             \
    X(CMD_DISCIPLINES_EDIT, 0x03150a00, "TRELVAMOND DISCIPLINES EDIT")                                               \
    X(CMD_DISCIPLINES_EDIT_CONFIG, 0x03150a01, "TRELVAMOND DISCIPLINES EDIT CONFIG")                                 \
    X(CMD_DISCIPLINES_EDIT_CONFIGTEXT, 0x03150a02, "TRELVAMOND DISCIPLINES EDIT CONFIGTEXT")                         \
    X(CMD_DISCIPLINES_EDIT_EXPLORE, 0x03150a03, "TRELVAMOND DISCIPLINES EDIT EXPLORE")                               \
    X(CMD_DISCIPLINES_EDIT_EXPLOREFILEDSN, 0x03150a04, "TRELVAMOND DISCIPLINES EDIT EXPLOREFILEDSN")                 \
    X(CMD_DISCIPLINES_IMPORT_FOLDER, 0x03150f01, "TRELVAMOND DISCIPLINES IMPORT FOLDER")                             \
    X(CMD_DISCIPLINES_IMPORT_FILEDSN, 0x03150f02, "TRELVAMOND DISCIPLINES IMPORT FILEDSN")                           \
    X(CMD_DISCIPLINES_IMPORT_ACCESS, 0x03150f03, "TRELVAMOND DISCIPLINES IMPORT ACCESS")                             \
    X(CMD_STANDARD_NEW, 0x03250100, "TRELVAMOND STANDARD NEW")                                                       \
    X(CMD_STANDARD_DELETE, 0x03250200, "TRELVAMOND STANDARD DELETE")                                                 \
    X(CMD_STANDARD_EDIT, 0x03250300, "TRELVAMOND STANDARD EDIT")                                                     \
    X(CMD_STANDARD_DIALOG, 0x03250400, "TRELVAMOND STANDARD DIALOG")                                                 \
    X(CMD_STANDARD_RENAME, 0x03250500, "TRELVAMOND STANDARD RENAME")                                                 \
    X(CMD_STANDARD_EMPTY, 0x03250600, "TRELVAMOND STANDARD EMPTY")                                                   \
    X(TOOLSENTERTEXT_CMD_NEW, 0x03260101, "TRELVAMOND LISTROW NEW")                                                  \
    X(TOOLSENTERTEXT_CMD_DELETE, 0x03260102, "TRELVAMOND LISTROW DELETE")                                            \
    X(TOOLSENTERTEXT_CMD_MODIFY, 0x03260103, "TRELVAMOND LISTROW MODIFY")                                            \
    X(CMD_REPORT, 0x03160000, "TRELVAMOND REPORT")                                                                   \
    X(CMD_FTE_ADD_FEATURE, 0x03100100, "TRELVAMOND FTE ADD FEATURE")                                                 \
    X(CMD_FTE_ADD_GROUP, 0x03100200, "TRELVAMOND FTE ADD GROUP")                                                     \
    X(CMD_FTE_DELETE, 0x03100300, "TRELVAMOND FTE DELETE")                                                           \
    X(CMD_FTE_SAVE, 0x03100400, "TRELVAMOND FTE SAVE")                                                               \
    X(CMD_FTE_OPTIONS, 0x03100500, "TRELVAMOND FTE OPTIONS")                                                         \
    X(CMD_FTE_CUT, 0x03100700, "TRELVAMOND FTE CUT")                                                                 \
    X(CMD_FTE_COPY, 0x03100800, "TRELVAMOND FTE COPY")                                                               \
    X(CMD_FTE_PASTE, 0x03100900, "TRELVAMOND FTE PASTE")                                                             \
    X(CMD_FTE_MOVE_UP, 0x03100b00, "TRELVAMOND FTE MOVE UP")                                                         \
    X(CMD_FTE_MOVE_DOWN, 0x03100c00, "TRELVAMOND FTE MOVE DOWN")                                                     \
    X(CMD_FTE_MOVE_TOP, 0x03100d00, "TRELVAMOND FTE MOVE TOP")                                                       \
    X(CMD_FTE_MOVE_BOTTOM, 0x03100e00, "TRELVAMOND FTE MOVE BOTTOM")                                                 \
    X(CMD_FTE_TEXTSTYLE_COMPONENTS, 0x03101000, "TRELVAMOND FTE TEXTSTYLE COMPONENTS")                               \
    X(CMD_FTE_PICK_LEVELS, 0x03101100, "TRELVAMOND FTE PICK LEVELS")                                                 \
    X(CMD_FTE_PICK_COLOURS, 0x03101200, "TRELVAMOND FTE PICK COLOURS")                                               \
    X(CMD_FTE_PICK_WEIGHTS, 0x03101300, "TRELVAMOND FTE PICK WEIGHTS")                                               \
    X(CMD_FTE_PICK_STYLES, 0x03101400, "TRELVAMOND FTE PICK STYLES")                                                 \
    X(CMD_FTE_PICK_TEXTSTYLES, 0x03101500, "TRELVAMOND FTE PICK TEXTSTYLES")                                         \
    X(CMD_FTE_PICK_DIMSTYLES, 0x03101600, "TRELVAMOND FTE PICK DIMSTYLES")                                           \
    X(CMD_FTE_PICK_FONTS, 0x03101700, "TRELVAMOND FTE PICK FONTS")                                                   \
    X(CMD_FTE_SET_SYMBOLOGY, 0x03101a00, "TRELVAMOND FTE SET SYMBOLOGY")                                             \
    X(CMD_FTE_TEMPLATE, 0x03101b00, "TRELVAMOND FTE TEMPLATE")                                                       \
    X(CMD_FTE_DATAFIELDS_EDIT, 0x03101c00, "TRELVAMOND FTE DATAFIELDS EDIT")                                         \
    X(FTEEDF_CMD_PICK, 0x03101d00, "TRELVAMOND FTE DATAFIELDS PICK")                                                 \
    X(CMD_FTE_DATAFIELDS_FROMCELL, 0x03101e00, "TRELVAMOND FTE DATAFIELDS FROMCELL")                                 \
    X(CMD_FTE_TAGS_ALLOWED, 0x03102000, "TRELVAMOND FTE TAGS ALLOWED")                                               \
    X(CMD_FTE_TAGS_SETS, 0x03102100, "TRELVAMOND FTE TAGS SETS")                                                     \
    X(CMD_FTE_READ_TAGS, 0x03102200, "TRELVAMOND FTE READ TAGS")                                                     \
    X(CMD_FTE_PICK_MATCHFEATURE, 0x03102300, "TRELVAMOND FTE PICK MATCHFEATURE")                                     \
    X(CMD_FTE_PICK_VBAPROJECT, 0x03102400, "TRELVAMOND FTE PICK VBAPROJECT")                                         \
    X(CMD_FTE_TAGS_VALUES, 0x03102500, "TRELVAMOND FTE TAGS VALUES")                                                 \
    X(CMD_FTE_PICK_CHAINFEATURE, 0x03102700, "TRELVAMOND FTE PICK CHAINFEATURE")                                     \
    X(CMD_FTE_PICK_STRINGS, 0x03102800, "TRELVAMOND FTE PICK STRINGS")                                               \
    X(CMD_FTE_NOOP1, 0x03102900, "TRELVAMOND FTE NOOP1")                                                             \
    X(CMD_FTE_MERGE, 0x03102600, "TRELVAMOND FTE MERGE")                                                             \
    X(CMD_FTE_UNDOALL, 0x03102a00, "TRELVAMOND FTE UNDOALL")                                                         \
    X(CMD_FTE_NOOP2, 0x03102b00, "TRELVAMOND FTE NOOP2")                                                             \
    X(CMD_FTE_NOOP3, 0x03102c00, "TRELVAMOND FTE NOOP3")                                                             \
    X(CMD_FTE_PICK_ITEMTYPES, 0x03102d02, "TRELVAMOND FTE PICK ITEMTYPES")                                           \
    X(CMD_FTE_READ_ITEMTYPES, 0x03102d05, "TRELVAMOND FTE READ ITEMTYPES")                                           \
    X(FTERECORD_CMD_START, 0x03102e01, "TRELVAMOND EDIT KEYIN START")                                                \
    X(FTERECORD_CMD_SEND, 0x03102e02, "TRELVAMOND EDIT KEYIN SEND")                                                  \
    X(FTERECORD_CMD_DOWN, 0x03102e03, "TRELVAMOND EDIT KEYIN DOWN")                                                  \
    X(FTERECORD_CMD_UP, 0x03102e04, "TRELVAMOND EDIT KEYIN UP")                                                      \
    X(FTERECORD_CMD_STOP, 0x03102e05, "TRELVAMOND EDIT KEYIN STOP")                                                  \
    X(CMD_FTE_BROWSE_CELL, 0x031c0100, "TRELVAMOND FTE BROWSE CELL")                                                 \
    X(CMD_FTE_PICK_CELLLIBRARY, 0x031c0200, "TRELVAMOND FTE PICK CELLLIBRARY")                                       \
    X(CMD_FTE_TOGGLE_CELLLEVELS, 0x031c0300, "TRELVAMOND FTE TOGGLE CELLLEVELS")                                     \
    X(CMD_FTE_READ_USERDATA, 0x031c0400, "TRELVAMOND FTE READ USERDATA")                                             \
    X(CMD_TABLES_CREATE, 0x03120100, "TRELVAMOND TABLES CREATE")                                                     \
    X(CMD_TABLES_DELETE, 0x03120200, "TRELVAMOND TABLES DELETE")                                                     \
    X(CMD_TABLES_EDIT, 0x03120300, "TRELVAMOND TABLES EDIT")                                                         \
    X(CMD_TABLES_LOAD, 0x03120400, "TRELVAMOND TABLES LOAD")                                                         \
    X(CMD_TABLES_CANCEL, 0x03120600, "TRELVAMOND TABLES CANCEL")                                                     \
    X(CMD_TABLES_DELETEALLROWS, 0x03120700, "TRELVAMOND TABLES DELETEALLROWS")                                       \
    X(CMD_TABLES_SORT, 0x03120900, "TRELVAMOND TABLES SORT")                                                         \
    X(CMD_TABLES_RENAME, 0x03120800, "TRELVAMOND TABLES RENAME")                                                     \
    X(CMD_TABLES_DELETECACHE, 0x03120a00, "TRELVAMOND TABLES DELETECACHE")                                           \
    X(CMD_TABLES_OPENFOLDER, 0x03120b00, "TRELVAMOND TABLES OPENFOLDER")                                             \
    X(CMD_TABLES_DOWNLOAD, 0x03120c00, "TRELVAMOND TABLES DOWNLOAD")                                                 \
    X(CMD_TABLES_CLEANMATCHTYPES, 0x03120d00, "TRELVAMOND TABLES CLEANMATCHTYPES")                                   \
    X(CMD_TABLES_BRAND, 0x03120e00, "TRELVAMOND TABLES BRAND")                                                       \
    X(CMD_TABLES_UNBRAND, 0x03120f00, "TRELVAMOND TABLES UNBRAND")                                                   \
    X(CMD_TABLES_DELETEALLCACHE, 0x03121000, "TRELVAMOND TABLES DELETEALLCACHE")                                     \
    X(CMD_TABLES_CREATEFROMDICT, 0x03121100, "TRELVAMOND TABLES CREATEFROMDICT")                                     \
    X(CMD_TABLES_IMPORT, 0x03121200, "TRELVAMOND TABLES IMPORT")                                                     \
    X(CMD_TABLES_EXPORT_SELECTED, 0x03121300, "TRELVAMOND TABLES EXPORT SELECTED")                                   \
    X(CMD_TABLES_EXPORT_ALL, 0x03121400, "TRELVAMOND TABLES EXPORT ALL")                                             \
    X(CMD_TABLES_HTML_SELECTED, 0x03121500, "TRELVAMOND TABLES HTML SELECTED")                                       \
    X(CMD_TABLES_HTML_EACH, 0x03121600, "TRELVAMOND TABLES HTML EACH")                                               \
    X(CMD_TABLES_HTML_ALL, 0x03121700, "TRELVAMOND TABLES HTML ALL")                                                 \
    X(CMD_TABLES_HTML_SELECTEDFOLDER, 0x03121800, "TRELVAMOND TABLES HTML SELECTEDFOLDER")                           \
    X(CMD_TABLES_SYNCHRONISE, 0x03121900, "TRELVAMOND TABLES SYNCHRONISE")                                           \
    X(CMD_TABLES_TOGGLE_SUGGESTIONS, 0x03121a00, "TRELVAMOND TABLES TOGGLE SUGGESTIONS")                             \
    X(CMD_TABLES_TOGGLE_MERGECSS, 0x03121b00, "TRELVAMOND TABLES TOGGLE MERGECSS")                                   \
    X(CMD_TABLES_TOGGLE_CONFIRM, 0x03121c00, "TRELVAMOND TABLES TOGGLE CONFIRM")                                     \
    X(CMD_TABLES_TOGGLE_MULTIDELETE, 0x03121d00, "TRELVAMOND TABLES TOGGLE MULTIDELETE")                             \
    X(CMD_TABLES_ORDER_NAME, 0x03121e01, "TRELVAMOND TABLES ORDER NAME")                                             \
    X(CMD_TABLES_ORDER_DESCRIPTION, 0x03121e02, "TRELVAMOND TABLES ORDER DESCRIPTION")                               \
    X(CMD_REPORT_GENERATE, 0x03160100, "TRELVAMOND REPORT GENERATE")                                                 \
    X(CMD_REPORT_CERTIFY, 0x03160300, "TRELVAMOND REPORT CERTIFY")                                                   \
    X(CMD_REPORT_DELETE, 0x03160400, "TRELVAMOND REPORT DELETE")                                                     \
    X(CMD_REPORT_FILE_OPEN, 0x03160501, "TRELVAMOND REPORT FILE OPEN")                                               \
    X(CMD_REPORT_FILE_OPENSELECTEDDGN, 0x03160502, "TRELVAMOND REPORT FILE OPENSELECTEDDGN")                         \
    X(CMD_REPORT_FILE_SAVEAS, 0x03160503, "TRELVAMOND REPORT FILE SAVEAS")                                           \
    X(CMD_REPORT_FILE_FINDREFS, 0x03160505, "TRELVAMOND REPORT FILE FINDREFS")                                       \
    X(CMD_REPORT_FILE_EXPLORE, 0x03160507, "TRELVAMOND REPORT FILE EXPLORE")                                         \
    X(CMD_REPORT_FILE_TEXTFOLDER, 0x03160508, "TRELVAMOND REPORT FILE TEXTFOLDER")                                   \
    X(CMD_REPORT_FILE_CSVFOLDER, 0x03160509, "TRELVAMOND REPORT FILE CSVFOLDER")                                     \
    X(CMD_REPORT_FILE_XMLFOLDER, 0x0316050a, "TRELVAMOND REPORT FILE XMLFOLDER")                                     \
    X(CMD_REPORT_FILE_EXPORTTOXLS, 0x0316050b, "TRELVAMOND REPORT FILE EXPORTTOXLS")                                 \
    X(CMD_REPORT_FILE_ADDACTIVEMODEL, 0x0316050c, "TRELVAMOND REPORT FILE ADDACTIVEMODEL")                           \
    X(CMD_REPORT_FILE_SELECTDGNS, 0x0316050d, "TRELVAMOND REPORT FILE SELECTDGNS")                                   \
    X(CMD_REPORT_FILE_SQLQUERIES, 0x0316050e, "TRELVAMOND REPORT FILE SQLQUERIES")                                   \
    X(CMD_REPORT_EDIT_SELECTALL, 0x03160601, "TRELVAMOND REPORT EDIT SELECTALL")                                     \
    X(CMD_REPORT_EDIT_SELECTNONE, 0x03160602, "TRELVAMOND REPORT EDIT SELECTNONE")                                   \
    X(CMD_REPORT_EDIT_SELECTINVERT, 0x03160603, "TRELVAMOND REPORT EDIT SELECTINVERT")                               \
    X(CMD_REPORT_EDIT_SETLEVELS, 0x03160604, "TRELVAMOND REPORT EDIT SETLEVELS")                                     \
    X(CMD_REPORT_EDIT_OPTIONS, 0x03160605, "TRELVAMOND REPORT EDIT OPTIONS")                                         \
    X(CMD_REPORT_EDIT_REMOVE, 0x03160606, "TRELVAMOND REPORT EDIT REMOVE")                                           \
    X(CMD_REPORT_EDIT_REMOVEREFS, 0x03160607, "TRELVAMOND REPORT EDIT REMOVEREFS")                                   \
    X(CMD_REPORT_PROMPT_CONTINUE, 0x03160701, "TRELVAMOND REPORT PROMPT CONTINUE")                                   \
    X(CMD_REPORT_PROMPT_OVERWRITEWMS, 0x03160702, "TRELVAMOND REPORT PROMPT OVERWRITEWMS")                           \
    X(CMD_REPORT_PROMPT_OVERWRITEREPORT, 0x03160703, "TRELVAMOND REPORT PROMPT OVERWRITEREPORT")                     \
    X(CMD_REPORT_PROMPT_MULTIMARKERS, 0x03160704, "TRELVAMOND REPORT PROMPT MULTIMARKERS")                           \
    X(CMD_REPORT_PROMPT_MULTIWMS, 0x03160705, "TRELVAMOND REPORT PROMPT MULTIWMS")                                   \
    X(CMD_REPORT_PROMPT_DIFFERINGWMSETTINGS, 0x03160706, "TRELVAMOND REPORT PROMPT DIFFERINGWMSETTINGS")             \
    X(CMD_REPORT_PROMPT_DIFFERINGFEATURETABLES, 0x03160707, "TRELVAMOND REPORT PROMPT DIFFERINGFEATURETABLES")       \
    X(CMD_REPORT_PROMPT_GEOREFERENCES, 0x03160708, "TRELVAMOND REPORT PROMPT GEOREFERENCES")                         \
    X(CMD_REPORT_PROMPT_DIFFERINGREFNESTLEVEL, 0x03160709, "TRELVAMOND REPORT PROMPT DIFFERINGREFNESTLEVEL")         \
    X(CMD_REPORT_PROMPT_MAXLOGGABLE, 0x0316070a, "TRELVAMOND REPORT PROMPT MAXLOGGABLE")                             \
    X(CMD_REPORT_PROMPT_REFLIMITEXCEEDED, 0x0316070b, "TRELVAMOND REPORT PROMPT REFLIMITEXCEEDED")                   \
    X(CMD_REPORT_PROMPT_SCANPERIODDEFINED, 0x0316070c, "TRELVAMOND REPORT PROMPT SCANPERIODDEFINED")                 \
    X(CMD_REPORT_TOGGLECLIPFLAG, 0x03160801, "TRELVAMOND REPORT TOGGLECLIPFLAG")                                     \
    X(CMD_BATCH_PROCESS, 0x031f0100, "TRELVAMOND BATCH PROCESS")                                                     \
    X(CMD_BATCH_DEFINESUBSTITUTIONS, 0x031f0200, "TRELVAMOND BATCH DEFINESUBSTITUTIONS")                             \
    X(CMD_BATCH_BROWSEFILE, 0x031f0400, "TRELVAMOND BATCH BROWSEFILE")                                               \
    X(CMD_BATCH_SUBSTITUTIONS_EDITINSERT, 0x031f0801, "TRELVAMOND BATCH SUBSTITUTIONS EDITINSERT")                   \
    X(CMD_BATCH_SUBSTITUTIONS_EDITDELETE, 0x031f0802, "TRELVAMOND BATCH SUBSTITUTIONS EDITDELETE")                   \
    X(CMD_BATCH_SUBSTITUTIONS_FILEOPEN, 0x031f0803, "TRELVAMOND BATCH SUBSTITUTIONS FILEOPEN")                       \
    X(CMD_BATCH_SUBSTITUTIONS_FILESAVEAS, 0x031f0804, "TRELVAMOND BATCH SUBSTITUTIONS FILESAVEAS")                   \
    X(CMD_BATCH_SUBSTITUTIONS_FILEEDIT, 0x031f0805, "TRELVAMOND BATCH SUBSTITUTIONS FILEEDIT")                       \
    X(CMD_BATCH_SUBSTITUTIONS_FILEINSERT, 0x031f0806, "TRELVAMOND BATCH SUBSTITUTIONS FILEINSERT")                   \
    X(VIEWREPCMD_OPEN, 0x03170100, "TRELVAMOND VIEWREPORT OPEN")                                                     \
    X(VIEWREPCMD_SUBMIT, 0x03170300, "TRELVAMOND VIEWREPORT SUBMIT")                                                 \
    X(VIEWREPCMD_SELECT_REPORT_TYPE, 0x03170400, "TRELVAMOND VIEWREPORT SELECTREPORTTYPE")                           \
    X(CMD_VIEWREPORT_EDITTEXTFILE, 0x03170500, "TRELVAMOND VIEWREPORT EDITTEXTFILE")                                 \
    X(CMD_VIEWREPORT_EXPORTTEXTFILE, 0x03170600, "TRELVAMOND VIEWREPORT EXPORTTEXTFILE")                             \
    X(CMD_VIEWREPORT_HIDESQLQUERY, 0x03170700, "TRELVAMOND VIEWREPORT HIDESQLQUERY")                                 \
    X(CMD_VIEWREPORT_SHOWSQLQUERY, 0x03170800, "TRELVAMOND VIEWREPORT SHOWSQLQUERY")                                 \
    X(CMD_VIEWREPORT_CONFORM, 0x03170900, "TRELVAMOND VIEWREPORT CONFORM")                                           \
    X(CMD_VIEWREPORT_DROP, 0x03170a00, "TRELVAMOND VIEWREPORT DROP")                                                 \
    X(CMD_VIEWREPORT_DELETE, 0x03170d00, "TRELVAMOND VIEWREPORT DELETE")                                             \
    X(CMD_VIEWREPORT_TOGGLECONFORMINGELMS, 0x03170e00, "TRELVAMOND VIEWREPORT TOGGLECONFORMINGELMS")                 \
    X(CMD_VIEWREPORT_TOGGLEICONS, 0x03170f00, "TRELVAMOND VIEWREPORT TOGGLEICONS")                                   \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_INFO, 0x03171101, "TRELVAMOND REPORTOPTIONS DEFAULTSQL INFO")                     \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_DESIGN, 0x03171102, "TRELVAMOND REPORTOPTIONS DEFAULTSQL DESIGN")                 \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_ALLERRORS, 0x03171103, "TRELVAMOND REPORTOPTIONS DEFAULTSQL ALLERRORS")           \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_ERRORSUMMARY, 0x03171104, "TRELVAMOND REPORTOPTIONS DEFAULTSQL ERRORSUMMARY")     \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_FEATURESUMMARY, 0x03171105, "TRELVAMOND REPORTOPTIONS DEFAULTSQL FEATURESUMMARY") \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_WATERMARKS, 0x03171106, "TRELVAMOND REPORTOPTIONS DEFAULTSQL WATERMARKS")         \
    X(CMD_REPORTOPTIONS_DEFAULTSQL_SEARCHREPLACE, 0x03171107, "TRELVAMOND REPORTOPTIONS DEFAULTSQL SEARCHREPLACE")   \
    X(CMD_VIEWREPORT_PROMPT_CONFORMTO, 0x03171201, "TRELVAMOND VIEWREPORT PROMPT CONFORMTO")                         \
    X(CMD_VIEWREPORT_PROMPT_DROP, 0x03171202, "TRELVAMOND VIEWREPORT PROMPT DROP")                                   \
    X(CMD_VIEWREPORT_PROMPT_DELETE, 0x03171203, "TRELVAMOND VIEWREPORT PROMPT DELETE")                               \
    X(CMD_VIEWREPORT_PROMPT_CONFORMINGELMS, 0x03171204, "TRELVAMOND VIEWREPORT PROMPT CONFORMINGELMS")               \
    X(FILE_CMD_CLOSE, 0x030f0100, "TRELVAMOND FILE CLOSE")                                                           \
    X(CMD_FILE_EXPORT_SELECTION, 0x030f0300, "TRELVAMOND FILE EXPORT SELECTION")                                     \
    X(CMD_FILE_REMOVEDUPLICATES, 0x030f0400, "TRELVAMOND FILE REMOVEDUPLICATES")                                     \
    X(CMD_FILE_EXPLORE, 0x030f0700, "TRELVAMOND FILE EXPLORE")                                                       \
    X(FILE_CMD_IMPORT_DESIGN, 0x030f0801, "TRELVAMOND FILE IMPORT DESIGN")                                           \
    X(FILE_CMD_IMPORT_CELLS, 0x030f0802, "TRELVAMOND FILE IMPORT CELLLIBRARY")                                       \
    X(FILECSV_CMD_IMPORT_FILE, 0x030f0803, "TRELVAMOND FILE IMPORT ASCII")                                           \
    X(FILECSV_CMD_IMPORT_PREVIEW, 0x030f0804, "TRELVAMOND FILE IMPORT PREVIEW")                                      \
    X(FILE_CMD_IMPORT_DICTIONARY, 0x030f0805, "TRELVAMOND FILE IMPORT DICTIONARY")                                   \
    X(FILE_CMD_IMPORT_BARMENU, 0x030f0806, "TRELVAMOND FILE IMPORT BARMENU")                                         \
    X(FILE_CMD_IMPORT_MENUBAR, 0x030f0807, "TRELVAMOND FILE IMPORT MENUBAR")                                         \
    X(FILE_CMD_IMPORT_ODBC, 0x030f0808, "TRELVAMOND FILE IMPORT ODBC")                                               \
    X(FILE_CMD_IMPORT_SETTINGS_MANAGER, 0x030f0809, "TRELVAMOND FILE IMPORT SETTINGSMANAGER")                        \
    X(FILE_CMD_IMPORT_SIDEBAR, 0x030f080a, "TRELVAMOND FILE IMPORT SIDEBAR")                                         \
    X(FILE_CMD_IMPORT_DGNLIBS, 0x030f080c, "TRELVAMOND FILE IMPORT DGNLIB")                                          \
    X(FILE_CMD_IMPORT_TEMPLATES, 0x030f080d, "TRELVAMOND FILE IMPORT TEMPLATES")                                     \
    X(FILE_CMD_IMPORT_OTHER, 0x030f080e, "TRELVAMOND FILE IMPORT OTHER")                                             \
    X(CMD_FILE_EXPORT_DICTIONARIES, 0x030f0901, "TRELVAMOND FILE EXPORT DICTIONARIES")                               \
    X(FILECSV_CMD_EXPORT, 0x030f0902, "TRELVAMOND FILE EXPORT CSV")                                                  \
    X(CMD_FILE_EXPORT_TOGGLEMERGE, 0x030f0903, "TRELVAMOND FILE EXPORT TOGGLEMERGE")                                 \
    X(FILECSV_CMD_LOAD_SETTINGS, 0x030f0a01, "TRELVAMOND FILE LOAD CSVSETTINGS")                                     \
    X(FILECSV_CMD_SAVE_SETTINGS, 0x030f0b01, "TRELVAMOND FILE SAVE CSVSETTINGS")                                     \
    X(CMD_DRAFT, 0x03040000, "TRELVAMOND DRAFT")                                                                     \
    X(CMD_DRAFTING_MENUBAR, 0x031b0200, "TRELVAMOND DRAFTING MENUBAR")                                               \
    X(CMD_DRAFTING_REOPEN3, 0x031b0300, "TRELVAMOND DRAFTING REOPEN3")                                               \
    X(CMD_DRAFTING_REOPEN2, 0x031b0400, "TRELVAMOND DRAFTING REOPEN2")                                               \
    X(CMD_DRAFTING_TOOLBAR, 0x031b0500, "TRELVAMOND DRAFTING TOOLBAR")                                               \
    X(CMD_DRAFTING_SYMBOLOGY, 0x031b0600, "TRELVAMOND DRAFTING SYMBOLOGY")                                           \
    X(CMD_DRAFTING_NOACTION, 0x031b0800, "TRELVAMOND DRAFTING NOACTION")                                             \
    X(DRAFTCMD_REINITIALISE, 0x031b0a00, "TRELVAMOND DRAFTING REOPEN")                                               \
    X(CMD_DRAFTING_SAVESETTINGS, 0x031b0b00, "TRELVAMOND DRAFTING SAVESETTINGS")                                     \
    X(CMD_DRAFTING_MENUSACROSS, 0x031b0c00, "TRELVAMOND DRAFTING MENUSACROSS")                                       \
    X(DRAFTCMD_FIT_WIDTH, 0x031b0d00, "TRELVAMOND DRAFTING FITWIDTH")                                                \
    X(CMD_DRAFTING_HIDE, 0x031b0e00, "TRELVAMOND DRAFTING HIDE")                                                     \
    X(CMD_DRAFTING_OPENALLGROUPS, 0x031b0f00, "TRELVAMOND DRAFTING OPENALLGROUPS")                                   \
    X(CMD_DRAFTING_TEAROFF, 0x031b1000, "TRELVAMOND DRAFTING TEAROFF")                                               \
    X(CMD_DRAFTING_MENUTYPE, 0x031b1100, "TRELVAMOND DRAFTING MENUTYPE")                                             \
    X(CMD_DRAFTING_DOCKINGPROMPT, 0x031b1200, "TRELVAMOND DRAFTING DOCKINGPROMPT")                                   \
    X(CMD_DRAFTING_LONGTOOLBAR, 0x031b1300, "TRELVAMOND DRAFTING LONGTOOLBAR")                                       \
    X(CMD_DRAFTING_SHORTTOOLBAR, 0x031b1400, "TRELVAMOND DRAFTING SHORTTOOLBAR")                                     \
    X(CMD_DRAFTING_DOCKABLE, 0x031b1500, "TRELVAMOND DRAFTING DOCKABLE")                                             \
    X(CMD_DRAFTING_TABS, 0x031b1600, "TRELVAMOND DRAFTING TABS")                                                     \
    X(CMD_DRAFTING_TREE, 0x031b1700, "TRELVAMOND DRAFTING TREE")                                                     \
    X(CMD_DRAFTING_LISTBOX, 0x031b1803, "TRELVAMOND DRAFTING LISTBOX")                                               \
    X(CMD_DRAFTING_DOCK_TOP, 0x031b1901, "TRELVAMOND DRAFTING DOCK TOP")                                             \
    X(CMD_DRAFTING_DOCK_BOTTOM, 0x031b1902, "TRELVAMOND DRAFTING DOCK BOTTOM")                                       \
    X(CMD_DRAFTING_DOCK_HEIGHT, 0x031b1904, "TRELVAMOND DRAFTING DOCK HEIGHT")                                       \
    X(CMD_DRAFTING_TOOLSMENU, 0x031b1905, "TRELVAMOND DRAFTING TOOLSMENU")                                           \
    X(CMD_DRAFTING_TOOLS_LOCATE, 0x031b1a01, "TRELVAMOND DRAFTING TOOLS LOCATE")                                     \
    X(CMD_DRAFTING_TOOLS_MENUSIZE, 0x031b1a02, "TRELVAMOND DRAFTING TOOLS MENUSIZE")                                 \
    X(CMD_DRAFTING_TOOLS_TEAROFF, 0x031b1a03, "TRELVAMOND DRAFTING TOOLS TEAROFF")                                   \
    X(CMD_DRAFTING_TOOLS_TYPES, 0x031b1a04, "TRELVAMOND DRAFTING TOOLS TYPES")                                       \
    X(CMD_DRAFTING_EMPTYGROUPS, 0x031b1a05, "TRELVAMOND DRAFTING EMPTYGROUPS")                                       \
    X(CMD_DRAFTING_TOOLS_INTERFACE, 0x031b1a06, "TRELVAMOND DRAFTING TOOLS INTERFACE")                               \
    X(CMD_DRAFTING_TOOLS_FILTER, 0x031b1a07, "TRELVAMOND DRAFTING TOOLS FILTER")                                     \
    X(CMD_DRAFTING_FILTER_CELLS, 0x031b1a08, "TRELVAMOND DRAFTING FILTER CELLS")                                     \
    X(CMD_DRAFTING_FILTER_LINEAR, 0x031b1a09, "TRELVAMOND DRAFTING FILTER LINEAR")                                   \
    X(CMD_DRAFTING_FILTER_SHAPES, 0x031b1a0a, "TRELVAMOND DRAFTING FILTER SHAPES")                                   \
    X(CMD_DRAFTING_FILTER_DIMENSIONS, 0x031b1a0b, "TRELVAMOND DRAFTING FILTER DIMENSIONS")                           \
    X(CMD_DRAFTING_FILTER_TEXT, 0x031b1a0c, "TRELVAMOND DRAFTING FILTER TEXT")                                       \
    X(CMD_DRAFTING_FILTER_OTHER, 0x031b1a0d, "TRELVAMOND DRAFTING FILTER OTHER")                                     \
    X(CMD_DRAFTING_DESCRIBE_FEATURES, 0x031b1b01, "TRELVAMOND DRAFTING DESCRIBE FEATURES")                           \
    X(CMD_DRAFTING_DESCRIBE_GROUPS, 0x031b1b02, "TRELVAMOND DRAFTING DESCRIBE GROUPS")                               \
    X(CMD_DRAFTING_DROPDOWN_SET, 0x031b1c01, "TRELVAMOND DRAFTING DROPDOWN SET")                                     \
    X(CMD_DRAFTING_DROPDOWN_CLEAR, 0x031b1c02, "TRELVAMOND DRAFTING DROPDOWN CLEAR")                                 \
    X(CMD_DRAFTING_DROPDOWN_TOGGLE, 0x031b1c03, "TRELVAMOND DRAFTING DROPDOWN TOGGLE")                               \
    X(CMD_DRAFTING_DROPDOWN_DRAFT, 0x031b1c07, "TRELVAMOND DRAFTING DROPDOWN DRAFT")                                 \
    X(CMD_DRAFTING_DROPDOWN_CLEARGROUP, 0x031b1c08, "TRELVAMOND DRAFTING DROPDOWN CLEARGROUP")                       \
    X(CMD_DRAFTCMD_PLACETEXT, 0x031d0100, "TRELVAMOND DRAFTCMD PLACETEXT")                                           \
    X(CMD_DRAFTING_WATCH_ON, 0x031d0200, "TRELVAMOND DRAFTING WATCH ON")                                             \
    X(CMD_DRAFTING_WATCH_OFF, 0x031d0300, "TRELVAMOND DRAFTING WATCH OFF")                                           \
    X(CMD_DRAFTING_CHAIN_PLACEBYNAME, 0x031d0400, "TRELVAMOND DRAFTING CHAIN PLACEBYNAME")                           \
    X(CMD_DRAFTING_CHAIN_PLACEBYNAME2, 0x031d0500, "TRELVAMOND DRAFTING CHAIN PLACEBYNAME2")                         \
    X(CMD_DRAFTING_CHAIN_PLACE2, 0x031d0600, "TRELVAMOND DRAFTING CHAIN PLACE2")                                     \
    X(CMD_DRAFTING_CHAIN_PLACE, 0x031d0700, "TRELVAMOND DRAFTING CHAIN PLACE")                                       \
    X(CMD_DRAFTING_CHAIN_RESETBYNAME, 0x031d0800, "TRELVAMOND DRAFTING CHAIN RESETBYNAME")                           \
    X(CMD_DRAFTING_CHAIN_RESET, 0x031d0900, "TRELVAMOND DRAFTING CHAIN RESET")                                       \
    X(DRAFTCHOOSECELL_CMD_RELAYOUT, 0x031d0a01, "TRELVAMOND DRAFTCMD SELECTCELL RELAYOUT")                           \
    X(DRAFTCHOOSECELL_CMD_OPEN, 0x031d0a02, "TRELVAMOND DRAFTCMD SELECTCELL DIALOG")                                 \
    X(DRAFTCHOOSECELL_CMD_FOCUSLIST, 0x031d0a03, "TRELVAMOND DRAFTCMD SELECTCELL FOCUS")                             \
    X(DRAFTCHOOSECELL_CMD_BROWSE, 0x031d0a04, "TRELVAMOND DRAFTCMD SELECTCELL BROWSE")                               \
    X(DRAFTCHOOSECELL_CMD_CLEARFILTER, 0x031d0a05, "TRELVAMOND DRAFTCMD SELECTCELL CLEARFILTER")                     \
    X(DRAFTCHOOSECELL_CMD_SHOWLIBRARY, 0x031d0a06, "TRELVAMOND DRAFTCMD SELECTCELL SHOWLIBRARY")                     \
    X(DRAFTCHOOSECELL_CMD_HIDELIBRARY, 0x031d0a07, "TRELVAMOND DRAFTCMD SELECTCELL HIDELIBRARY")                     \
    X(DRAFTCHOOSECELL_CMD_HIDEFILTER, 0x031d0a08, "TRELVAMOND DRAFTCMD SELECTCELL HIDEFILTER")                       \
    X(DRAFTCHOOSECELL_CMD_SHOWFILTER, 0x031d0a09, "TRELVAMOND DRAFTCMD SELECTCELL SHOWFILTER")                       \
    X(DRAFTCHOOSECELL_CMD_CLEARCACHE, 0x031d0a0a, "TRELVAMOND DRAFTCMD SELECTCELL CLEARCACHE")                       \
    X(CMD_DRAFTING_PLACE_NOACTION1, 0x031d0b01, "TRELVAMOND DRAFTING PLACE NOACTION1")                               \
    X(CMD_DRAFTING_PLACE_NOACTION2, 0x031d0b02, "TRELVAMOND DRAFTING PLACE NOACTION2")                               \
    X(CMD_DRAFTING_PLACE_NOACTION3, 0x031d0b03, "TRELVAMOND DRAFTING PLACE NOACTION3")                               \
    X(CMD_DRAFTING_PLACE_NOACTION4, 0x031d0b04, "TRELVAMOND DRAFTING PLACE NOACTION4")                               \
    X(CMD_DRAFTING_PLACE_TEXTPOINT, 0x031d0b05, "TRELVAMOND DRAFTING PLACE TEXTPOINT")                               \
    X(CMD_DRAFTING_PLACE_NOACTION6, 0x031d0b06, "TRELVAMOND DRAFTING PLACE NOACTION6")                               \
    X(CMD_DRAFTING_PLACE_ENDCELLS, 0x031d0c01, "TRELVAMOND DRAFTING PLACE ENDCELLS")                                 \
    X(CMD_DRAFTING_PLACEMENTFLAG, 0x031d0c02, "TRELVAMOND DRAFTING PLACEMENTFLAG")                                   \
    X(CMD_TEXT_SLANT, 0x02000000, "TRELVAMOND TEXT SLANT")                                                           \
    X(CMD_DIMENSION_LINESTYLE, 0x04010000, "TRELVAMOND DIMENSION LINESTYLE")                                         \
    X(CMD_DIMENSION_STACKOFFSET, 0x04020000, "TRELVAMOND DIMENSION STACKOFFSET")                                     \
    X(CMD_DIMENSION_LEVEL, 0x04030000, "TRELVAMOND DIMENSION LEVEL")                                                 \
    X(CMD_DIMENSION_ANNOTATIONSCALE, 0x04040000, "TRELVAMOND DIMENSION ANNOTATIONSCALE")                             \
    X(CMD_DIMENSION_EXTENSION_COLOUR, 0x04050100, "TRELVAMOND DIMENSION EXTENSION COLOUR")                           \
    X(CMD_DIMENSION_EXTENSION_WEIGHT, 0x04050200, "TRELVAMOND DIMENSION EXTENSION WEIGHT")                           \
    X(CMD_DIMENSION_EXTENSION_STYLE, 0x04050300, "TRELVAMOND DIMENSION EXTENSION STYLE")                             \
    X(CMD_DIMENSION_EXTENSION_OFFSET, 0x04050400, "TRELVAMOND DIMENSION EXTENSION OFFSET")                           \
    X(CMD_DIMENSION_EXTENSION_EXTENT, 0x04050500, "TRELVAMOND DIMENSION EXTENSION EXTENT")                           \
    X(CMD_DIMENSION_TERMINATOR_COLOUR, 0x04060100, "TRELVAMOND DIMENSION TERMINATOR COLOUR")                         \
    X(CMD_DIMENSION_TERMINATOR_WEIGHT, 0x04060200, "TRELVAMOND DIMENSION TERMINATOR WEIGHT")                         \
    X(CMD_DIMENSION_TERMINATOR_STYLE, 0x04060300, "TRELVAMOND DIMENSION TERMINATOR STYLE")                           \
    X(CMD_DIMENSION_TERMINATOR_FIT, 0x04060400, "TRELVAMOND DIMENSION TERMINATOR FIT")                               \
    X(CMD_DIMENSION_TERMINATOR_ARROWHEAD, 0x04060500, "TRELVAMOND DIMENSION TERMINATOR ARROWHEAD")                   \
    X(CMD_DIMENSION_TERMINATOR_WIDTH, 0x04060600, "TRELVAMOND DIMENSION TERMINATOR WIDTH")                           \
    X(CMD_DIMENSION_TERMINATOR_HEIGHT, 0x04060700, "TRELVAMOND DIMENSION TERMINATOR HEIGHT")                         \
    X(CMD_DIMENSION_TERMINATOR_MINLEADER, 0x04060800, "TRELVAMOND DIMENSION TERMINATOR MINLEADER")                   \
    X(CMD_DIMENSION_TEXT_WIDTH, 0x04070100, "TRELVAMOND DIMENSION TEXT WIDTH")                                       \
    X(CMD_DIMENSION_TEXT_HEIGHT, 0x04070200, "TRELVAMOND DIMENSION TEXT HEIGHT")                                     \
    X(CMD_DIMENSION_TEXT_HORIZONTALMARGIN, 0x04070300, "TRELVAMOND DIMENSION TEXT HORIZONTALMARGIN")                 \
    X(CMD_DIMENSION_TEXT_ORIENTATION, 0x04070400, "TRELVAMOND DIMENSION TEXT ORIENTATION")                           \
    X(CMD_DIMENSION_TEXT_VERTICALMARGIN, 0x04070500, "TRELVAMOND DIMENSION TEXT VERTICALMARGIN")                     \
    X(CMD_DIMENSION_TEXT_LOCATION, 0x04070600, "TRELVAMOND DIMENSION TEXT LOCATION")                                 \
    X(CMD_DIMENSION_TEXT_FONT, 0x04070700, "TRELVAMOND DIMENSION TEXT FONT")                                         \
    X(CMD_DIMENSION_TEXT_STYLE, 0x04070800, "TRELVAMOND DIMENSION TEXT STYLE")                                       \
    X(CMD_DIMENSION_TEXT_JUSTIFICATION, 0x04070900, "TRELVAMOND DIMENSION TEXT JUSTIFICATION")                       \
    X(CMD_DIMENSION_NOTE_ROTATION, 0x04080100, "TRELVAMOND DIMENSION NOTE ROTATION")                                 \
    X(CMD_DIMENSION_NOTE_FRAME, 0x04080200, "TRELVAMOND DIMENSION NOTE FRAME")                                       \
    X(CMD_DIMENSION_NOTE_LEADERTYPE, 0x04080300, "TRELVAMOND DIMENSION NOTE LEADERTYPE")                             \
    X(CMD_DIMENSION_SYMBOL_UNIFORMSCALE, 0x04090100, "TRELVAMOND DIMENSION SYMBOL UNIFORMSCALE")                     \
    X(CMD_DIMENSION_SYMBOL_ARROW_DEFAULT, 0x04090201, "TRELVAMOND DIMENSION SYMBOL ARROW DEFAULT")                   \
    X(CMD_DIMENSION_SYMBOL_ARROW_CHAR, 0x04090202, "TRELVAMOND DIMENSION SYMBOL ARROW CHAR")                         \
    X(CMD_DIMENSION_SYMBOL_ARROW_FONT, 0x04090203, "TRELVAMOND DIMENSION SYMBOL ARROW FONT")                         \
    X(CMD_DIMENSION_SYMBOL_ARROW_CELL, 0x04090204, "TRELVAMOND DIMENSION SYMBOL ARROW CELL")                         \
    X(CMD_DIMENSION_SYMBOL_STROKE_DEFAULT, 0x04090301, "TRELVAMOND DIMENSION SYMBOL STROKE DEFAULT")                 \
    X(CMD_DIMENSION_SYMBOL_STROKE_CHAR, 0x04090302, "TRELVAMOND DIMENSION SYMBOL STROKE CHAR")                       \
    X(CMD_DIMENSION_SYMBOL_STROKE_FONT, 0x04090303, "TRELVAMOND DIMENSION SYMBOL STROKE FONT")                       \
    X(CMD_DIMENSION_SYMBOL_STROKE_CELL, 0x04090304, "TRELVAMOND DIMENSION SYMBOL STROKE CELL")                       \
    X(CMD_DIMENSION_SYMBOL_ORIGIN_DEFAULT, 0x04090401, "TRELVAMOND DIMENSION SYMBOL ORIGIN DEFAULT")                 \
    X(CMD_DIMENSION_SYMBOL_ORIGIN_CHAR, 0x04090402, "TRELVAMOND DIMENSION SYMBOL ORIGIN CHAR")                       \
    X(CMD_DIMENSION_SYMBOL_ORIGIN_FONT, 0x04090403, "TRELVAMOND DIMENSION SYMBOL ORIGIN FONT")                       \
    X(CMD_DIMENSION_SYMBOL_ORIGIN_CELL, 0x04090404, "TRELVAMOND DIMENSION SYMBOL ORIGIN CELL")                       \
    X(CMD_DIMENSION_SYMBOL_DOT_DEFAULT, 0x04090501, "TRELVAMOND DIMENSION SYMBOL DOT DEFAULT")                       \
    X(CMD_DIMENSION_SYMBOL_DOT_CHAR, 0x04090502, "TRELVAMOND DIMENSION SYMBOL DOT CHAR")                             \
    X(CMD_DIMENSION_SYMBOL_DOT_FONT, 0x04090503, "TRELVAMOND DIMENSION SYMBOL DOT FONT")                             \
    X(CMD_DIMENSION_SYMBOL_DOT_CELL, 0x04090504, "TRELVAMOND DIMENSION SYMBOL DOT CELL")                             \
    X(CMD_DIMENSION_SYMBOL_NOTE_DEFAULT, 0x04090601, "TRELVAMOND DIMENSION SYMBOL NOTE DEFAULT")                     \
    X(CMD_DIMENSION_SYMBOL_NOTE_CHAR, 0x04090602, "TRELVAMOND DIMENSION SYMBOL NOTE CHAR")                           \
    X(CMD_DIMENSION_SYMBOL_NOTE_FONT, 0x04090603, "TRELVAMOND DIMENSION SYMBOL NOTE FONT")                           \
    X(CMD_DIMENSION_SYMBOL_NOTE_CELL, 0x04090604, "TRELVAMOND DIMENSION SYMBOL NOTE CELL")                           \
    X(CMD_TEXT_NODENUMBER, 0x05010000, "TRELVAMOND TEXT NODENUMBER")                                                 \
    X(CMD_TEXT_UPRIGHTANGLE, 0x05020100, "TRELVAMOND TEXT UPRIGHTANGLE")                                             \
    X(CMD_TEXT_NOACTION1, 0x05030100, "TRELVAMOND TEXT NOACTION1")                                                   \
    X(CMD_TEXT_NOACTION2, 0x05030200, "TRELVAMOND TEXT NOACTION2")                                                   \
    X(CMD_TEXT_NOACTION3, 0x05030300, "TRELVAMOND TEXT NOACTION3")                                                   \
    X(CMD_TEXT_NOACTION4, 0x05030400, "TRELVAMOND TEXT NOACTION4")                                                   \
    X(CMD_TEXT_NOACTION5, 0x05030500, "TRELVAMOND TEXT NOACTION5")                                                   \
    X(CMD_LINESTYLE_SCALE, 0x06010000, "TRELVAMOND LINESTYLE SCALE")                                                 \
    X(CMD_TEXT_COLOUR, 0x07010000, "TRELVAMOND TEXT COLOUR")                                                         \
    X(CMD_TEXT_CLEARSTYLE, 0x07020000, "TRELVAMOND TEXT CLEARSTYLE")                                                 \
    X(DRAFTTEXT_CMD_PLACE_BILINGUAL, 0x08010000, "TRELVAMOND PLACE BILINGUALTEXT")                                   \
    X(CMD_PLACE_LINES, 0x08020000, "TRELVAMOND PLACE LINES")                                                         \
    X(CMD_PLACE_TEXT, 0x08030000, "TRELVAMOND PLACE TEXT")                                                           \
    X(DRAFTTEXT_CMD_REPLACE_EDITED, 0x09010100, "TRELVAMOND BILINGUAL REPLACE")                                      \
    X(DRAFTTEXT_CMD_PICK, 0x09010200, "TRELVAMOND BILINGUAL PICK")                                                   \
    X(CMD_BILINGUAL_RESET, 0x09010300, "TRELVAMOND BILINGUAL RESET")                                                 \
    X(CMD_BILINGUAL_COPYSECOND, 0x09010400, "TRELVAMOND BILINGUAL COPYSECOND")                                       \
    X(CMD_BILINGUAL_COPYFIRST, 0x09010500, "TRELVAMOND BILINGUAL COPYFIRST")                                         \
    X(CMD_BILINGUAL_SWAP, 0x09010600, "TRELVAMOND BILINGUAL SWAP")                                                   \
    X(CMD_BILINGUAL_SELECT_MONOLINGUAL, 0x09010700, "TRELVAMOND BILINGUAL SELECT MONOLINGUAL")                       \
    X(CMD_BILINGUAL_SELECT_BILINGUAL, 0x09010800, "TRELVAMOND BILINGUAL SELECT BILINGUAL")                           \
    X(CMD_BILINGUAL_SELECT_CLEAR, 0x09010900, "TRELVAMOND BILINGUAL SELECT CLEAR")                                   \
    X(CMD_TEXT_TEMPLATES, 0x09020100, "TRELVAMOND TEXT TEMPLATES")                                                   \
    X(CMD_DIMENSION_CLEARSTYLE, 0x0a010000, "TRELVAMOND DIMENSION CLEARSTYLE")                                       \
    X(CMD_TEXT_LINESPACING, 0x0b000000, "TRELVAMOND TEXT LINESPACING")                                               \
    X(KTS_CMD_ABOUT, 0x0c010000, "KTS ABOUT")                                                                        \
    X(KTS_CMD_STREETLIGHT_PLACE, 0x0c020100, "KTS DECSTREETLIGHT PLACE")                                             \
    X(KTS_CMD_STREETLIGHT_DEFINITIONS, 0x0c020300, "KTS DECSTREETLIGHT IMPORTDEFINITIONS")                           \
    X(KTS_CMD_STREETLIGHT_VALIDATION, 0x0c020400, "KTS DECSTREETLIGHT IMPORTVALIDATION")                             \
    X(KTS_CMD_PROJECT_NEW, 0x0c030100, "KTS PROJECT NEW")                                                            \
    X(KTS_CMD_PROJECT_SAVE, 0x0c030200, "KTS PROJECT SAVE")                                                          \
    X(KTS_CMD_PROJECT_CREATE, 0x0c030300, "KTS PROJECT CREATE")                                                      \
    X(KTS_CMD_REMOVEID, 0x0c040000, "KTS REMOVEID")                                                                  \
    X(KTS_CMD_CELLWITHTYPE, 0x0c050100, "KTS PLACE CELLWITHTYPE")                                                    \
    X(CMD_DIMENSION_JUSTIFICATION, 0x39030000, "TRELVAMOND DIMENSION JUSTIFICATION")

// Further key-in words of a command that already has a row: X(name, words).
#define COMMANDNUMBERS_ALIASES(X) X(DRAFTTEXT_CMD_PLACE_BILINGUAL, "PLACE BILINGUALTEXT")

// Turns one table row into one typed constant: the first row becomes constexpr UInt32 CMD_UNLOAD =
// 0x03010000; and its key-in words are dropped, so no string is produced here. The semicolon
// belongs to the macro because the rows follow each other with no separator. A constexpr variable
// at namespace scope has internal linkage, so several source files can include the header without
// clashing definitions, and the names can serve as case labels. A name used by two rows stops the
// build as a redefinition, but two names sharing one number compile here without complaint.
#define COMMANDNUMBERS_CONSTANT(name, number, words) constexpr UInt32 name = number;
// Declares the constants for the whole table, in row order. That order is not numeric
// (CMD_SELECT_FILEPOSDESCR, 0x03200300, comes just before CMD_LEVELDISPLAYED, 0x03030000), so code
// that walks the table must not assume sorted numbers. The alias list is left out because its name
// already has a row, and a second row would define the constant twice. Each row but the last needs
// its closing backslash, and a // comment inside the table would swallow the rows after it, since
// lines are joined before comments are removed. Only the helper macro is undefined afterwards; the
// table stays available for expansion with another X.
COMMANDNUMBERS_TABLE(COMMANDNUMBERS_CONSTANT)
#undef COMMANDNUMBERS_CONSTANT
