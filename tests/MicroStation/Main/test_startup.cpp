// The plug-in's start-up: its numbered log, the tables it publishes, the
// hooks it registers, the resource file, the command line and another
// loaded copy.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "main.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlNativeWindow.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "mdlSystemTask.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msModel.h"
#include "msResource.h"
#include "generalLog.h"
#include "repFile.h"
#include "serverConfig.h"
#include "shellSession.h"

namespace {

using Startup = ShellSession;

// The client folder is defined but not created here, so the start-up takes its missing-settings
// path and goes on with defaults. The numbered steps are compared as a list, so adding, dropping,
// rewording or moving a step in the start-up has to be matched here. The three numbers found in
// the queue afterwards are, by the command table further down, TRELVAMOND DATABASE USERS,
// TRELVAMOND WATERMARK UNBLOCKINVALIDATION and TRELVAMOND WATERMARK UPDATEALL, in that order.
TEST_F(Startup, GraphicsModeWithAFreshClientFolderLogsEveryStepInOrder)
{
    // The folder has to be defined before start(), which reads it while it looks for the settings
    // file. The same path is used again below, in the expected log line and for the file that the
    // unload saves.
    define("TRELVAMOND_CLIENT_DIR", (dir / "client").string());
    start();
    std::vector<std::string> lines = section("Trelvamond Startup Log");
    // An assertion and not an expectation, because the next lines index into the vector and an
    // empty one must end the test first.
    ASSERT_FALSE(lines.empty());
    // PLUGIN_PATH stands between two string literals and is joined to them by the compiler, so the
    // macro has to expand to a narrow string literal and not to a variable.
    EXPECT_EQ(lines[0], "Compiled Version 8.0.1.77 loaded from location '" PLUGIN_PATH "'");
    EXPECT_EQ(lines[1], "Trelvamond configuration log level is set to: 0");

    // The two lines checked above are not among the numbered ones: the list from steps() begins
    // with the resource handle. Its texts are compared without their numbers.
    std::vector<std::string> numbered = steps();
    // The handle number and the client folder differ from run to run, so these two texts are built
    // at run time while the rest are fixed. "Update check complete, returned 0" is the ordinary
    // answer of the client check; the tests at the end of the file force the answers 1 and 0x8000
    // and get a shortened start-up.
    const std::vector<std::string> expected = {
        "MDL resource handle " + std::to_string(mainUtility_resourceHandleNumber()) + " open",
        "Command table loaded",
        "Commands and dialog hooks published",
        "Setting default values",
        "Current workspace: '', workset: ''",
        "XML settings file not found at '" + (dir / "client").string() +
            "/Settings Files/Trelvamond.xml'. Using default settings.",
        "Error loading existing settings file, using default values",
        "Default settings applied",
        "Update check complete, returned 0",
        "Setting function hooks",
        "Reading password file",
        "Password file could not be read, creating new user list",
        // Without the global file the configuration takes its defaults: the
        // automatic login may be chosen and the standards folder is the
        // server's (unexpanded here, as the server folder is not defined).
        "User-defined Auto-login is enabled. The current autologin value is set to False.",
        "Found 0 Standards defined in '$(TRELVAMOND_SERVER_DIR)\\Standards\\'",
        "Initialising ODBC drivers",
        "ODBC drivers completed successfully",
        "No predefined startup jobs",
        "No active user group defined",
        "No users defined yet",
        "Read active scale of 1.000",
        "Skipping window reordering",
        "Queueing watermark and window updates",
        "Completed load sequence for Trelvamond v8.0.1.77",
    };
    // Without the server folder the global configuration's default cannot
    // be expanded; its lines come between the hooks and the users.
    std::vector<std::string> withoutServer;
    // find() respects case, so both spellings of "config file" and "server update" are listed.
    // "Checking for server updates" and "Server update check complete" are dropped, while "Update
    // check complete, returned 0" and "XML settings file not found" contain none of the phrases
    // and stay. A new step whose text holds one of these phrases is dropped too and is not
    // compared by this test.
    for (const std::string& line : numbered)
        if (line.find("Config file") == std::string::npos && line.find("config file") == std::string::npos &&
            line.find("Version file") == std::string::npos &&
            line.find("server update") == std::string::npos && line.find("Server update") == std::string::npos)
            withoutServer.push_back(line);
    // Comparing the vectors covers length, text and order together, so an additional step fails as
    // surely as a lost one.
    EXPECT_EQ(withoutServer, expected);

    // The start-up queued its idle commands and named the native window.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{
                            {0x03140500, ""}, {0x031e0d00, ""}, {0x031e0800, ""}}));
    // The host strings are UTF-16, hence the u"" literals here, while the log helpers give narrow
    // strings.
    EXPECT_EQ(dgnhost_nativeWindowName(), u"Trelvamond");
    // The number kept in the settings is turned back into a name by the host. That proves the
    // stored value is a format that the host knows under this name, and not just some non-zero
    // number.
    EXPECT_EQ(dgnhost_clipboardFormatName(static_cast<UInt32>(gSettings.iFteClipboardFormat)),
              u"Trelvamond FTE Listbox");
    // The log is closed: a line written now goes nowhere.
    EXPECT_EQ(generalLog_write(true, 0, u"after"), 0x8000);
    // The record and the marker scale are published for the dialogs.
    PublishedVariable v;
    // The address in v means something only after a successful lookup, so the lookup is asserted
    // before the address is compared. Comparing addresses and not values shows that a dialog
    // expression reaches the live record: a published copy holding equal values would fail.
    ASSERT_EQ(mdlCExpression_resolve(&v, "gSettings.dialog.conform.iClipFence"), SUCCESS);
    EXPECT_EQ(v.address, &gSettings.dialog.conform.iClipFence);
    // The marker scale is a global of its own outside gSettings, so publishing the record does not
    // cover it and it needs its own lookup. The variable v is reused, and the assertion keeps the
    // address left from the first lookup from being judged.
    ASSERT_EQ(mdlCExpression_resolve(&v, "main_markerScale"), SUCCESS);
    EXPECT_EQ(v.address, &main_markerScale);

    // The unload saves the user's settings file.
    ASSERT_EQ(dgnhost_unloadTask(u"TRELVAMOND", UNLOAD_REASON_Command), SUCCESS);
    // TRELVAMOND_SETTINGS_DIR is not defined in this test, so the file is expected in "Settings
    // Files" below the client folder, the same path that the start-up reported as not found. The
    // test does not create that folder itself, so the save must also cope with its absence.
    std::string saved = testSupport::readFile(dir / "client" / "Settings Files" / "Trelvamond.xml");
    // The first 300 characters of the file are added to the failure message, enough to show what
    // was written without flooding the output.
    EXPECT_NE(saved.find("schemaName=\"Trelvamond Settings\""), std::string::npos) << saved.substr(0, 300);
}

// Both lists are compared by position, so a new hook or command has to be entered here at the
// place it has in the plug-in's table, not at the end or in numeric order. The numbers cannot be
// worked out from the words alone: TRELVAMOND DRAFTING FILTER CELLS is 0x031b1a08 and directly
// follows TRELVAMOND DRAFTING TOOLS FILTER, 0x031b1a07, although the words differ from the second
// level on.
TEST_F(Startup, CommandNumbersArePublishedInOneCallWithTheirNumbersInTheUpperHalf)
{
    start();
    // The dialog hooks built so far, ids between 41001 and 41293.
    const std::vector<long> hookIds = {41021, 41200, 41230, 41258, 41078, 41241, 41029, 41012, 41100, 41252, 41255,
                                       41027, 41038, 41095, 41253, 41254, 41093, 41094, 41039, 41040, 41271, 41060,
                                       41061, 41290, 41026, 41070, 41043, 41280, 41262,
                                       41006, 41007,
                                       41009, 41010, 41014, 41037, 41104, 41281, 41201, 41202,
                                       41203, 41204, 41293, 41074, 41075, 41076, 41077, 41205,
                                       41033, 41282,
                                       41283, 41022, 41064, 41084, 41063, 41291, 41292, 41023,
                                       41024, 41025, 41053, 41054, 41068, 41083, 41085, 41261, 41270,
                                       41041, 41101, 41102, 41284, 41013, 41015, 41055, 41056,
                                       41018, 41020, 41057, 41058, 41240, 41042, 41011, 41086, 41066, 41079, 41080, 41220,
                                       41221, 41222, 41206, 41207, 41208, 41048, 41049, 41259, 41260,
                                       41001, 41004, 41096, 41082, 41002, 41005, 41028, 41032, 41034,
                                       41062, 41069, 41103, 41256,
                                       41050, 41051, 41071, 41072, 41250};
    // The loop below runs to the table's count but also indexes hookIds, so unequal lengths must
    // stop the test here before it reads past the end of the shorter list.
    ASSERT_EQ(mainHooks_hookTableCount(), static_cast<int>(hookIds.size()));
    for (int i = 0; i < mainHooks_hookTableCount(); ++i) {
        const DialogHookInfo& row = mainHooks_hookTable()[i];
        // The ids do not ascend, for example 41021 is followed by 41200 and later by 41078, so
        // this check fixes the order of the rows as well as their presence.
        EXPECT_EQ(row.hookId, hookIds[static_cast<size_t>(i)]);
        EXPECT_NE(row.hookFunc, nullptr);
        // Looking the id up through the dialog manager proves that the table was published and not
        // merely built. It also catches an id given to two different functions: the lookup has one
        // answer for the id, so one of the two rows would not match it.
        EXPECT_EQ(mdlDialog_hookFind(row.hookId), row.hookFunc);
    }

    // Every handler built so far, with the key-in words of the command table.
    const std::vector<std::pair<const char*, unsigned>> rows = {
        {"TRELVAMOND UNLOAD", 0x03010000},
        {"TRELVAMOND AUTOLOGIN", 0x03020000},
        {"TRELVAMOND AUTOSTART", 0x03090000},
        {"TRELVAMOND SETFENCETOGGLE", 0x030b0000},
        {"TRELVAMOND RUNSCRIPT", 0x03050000},
        {"TRELVAMOND RUNPROGRAM", 0x03060000},
        {"TRELVAMOND STARTEXTERNALPROGRAM", 0x03070000},
        {"TRELVAMOND FEATUREKEYIN", 0x030a0000},
        {"TRELVAMOND VORNEX", 0x030c0000},
        {"TRELVAMOND LAUNCHPROGRAM", 0x030d0000},
        {"TRELVAMOND RUNPROGRAMWAIT", 0x030e0000},
        {"TRELVAMOND SETTINGS CLOSEFOLDERS", 0x03190600},
        {"TRELVAMOND SETTINGS OPENFOLDERS", 0x03190700},
        {"TRELVAMOND SELECT ID", 0x03200100},
        {"TRELVAMOND SELECT FILEPOS", 0x03200200},
        {"TRELVAMOND SELECT FILEPOSDESCR", 0x03200300},
        {"TRELVAMOND LEVELDISPLAYED", 0x03030000},
        {"TRELVAMOND RESTARTCOMMAND", 0x03080000},
        {"TRELVAMOND DIALOG CLEARFILTER", 0x031a0700},
        {"TRELVAMOND DIALOG LEVELLIST ALL", 0x031a0a01},
        {"TRELVAMOND DIALOG LEVELLIST NONE", 0x031a0a02},
        {"TRELVAMOND DIALOG LEVELLIST INVERT", 0x031a0a03},
        {"TRELVAMOND DIALOG LEVELLIST DISPLAYED", 0x031a0a04},
        {"TRELVAMOND CONFIG EXPORT", 0x03240100},
        {"TRELVAMOND CONFIG DEBUGLAUNCH", 0x03240300},
        {"TRELVAMOND FTE ADD FEATURE", 0x03100100},
        {"TRELVAMOND FTE ADD GROUP", 0x03100200},
        {"TRELVAMOND FTE DELETE", 0x03100300},
        {"TRELVAMOND FTE SAVE", 0x03100400},
        {"TRELVAMOND FTE OPTIONS", 0x03100500},
        {"TRELVAMOND FTE CUT", 0x03100700},
        {"TRELVAMOND FTE COPY", 0x03100800},
        {"TRELVAMOND FTE PASTE", 0x03100900},
        {"TRELVAMOND FTE MOVE UP", 0x03100b00},
        {"TRELVAMOND FTE MOVE DOWN", 0x03100c00},
        {"TRELVAMOND FTE MOVE TOP", 0x03100d00},
        {"TRELVAMOND FTE MOVE BOTTOM", 0x03100e00},
        {"TRELVAMOND FTE TEMPLATE", 0x03101b00},
        {"TRELVAMOND FTE TAGS ALLOWED", 0x03102000},
        {"TRELVAMOND FTE TAGS SETS", 0x03102100},
        {"TRELVAMOND FTE TAGS VALUES", 0x03102500},
        {"TRELVAMOND FTE MERGE", 0x03102600},
        {"TRELVAMOND FTE UNDOALL", 0x03102a00},
        {"TRELVAMOND TOOLS FINDVALIDWATERMARKS", 0x03111300},
        {"TRELVAMOND TOOLS SET", 0x03110800},
        {"TRELVAMOND TOOLS SET ACTIVEFROMFEATURE", 0x03110900},
        {"TRELVAMOND TOOLS SET FEATUREFROMACTIVE", 0x03110a00},
        {"TRELVAMOND TOOLS SET FEATUREFROMELEMENT", 0x03110b00},
        {"TRELVAMOND TOOLS SET ELEMENTFROMFEATURE", 0x03110c00},
        {"TRELVAMOND TOOLS HIDEUNUSED OFF", 0x03111100},
        {"TRELVAMOND TOOLS HIDEUNUSED ON", 0x03111200},
        {"TRELVAMOND TOOLS DISPLAYMODE HIGHLIGHT", 0x03111d01},
        {"TRELVAMOND TOOLS DISPLAYMODE FLASH", 0x03111d02},
        {"TRELVAMOND TOOLS DISPLAYMODE SELECT", 0x03111d03},
        {"TRELVAMOND TOOLS ELEMENTINFO FIRST", 0x03111e01},
        {"TRELVAMOND TOOLS ELEMENTINFO NEXT", 0x03111e02},
        {"TRELVAMOND TOOLS ELEMENTINFO PREVIOUS", 0x03111e03},
        {"TRELVAMOND TOOLS ELEMENTINFO LAST", 0x03111e04},
        {"TRELVAMOND TOOLS DISPLAY", 0x03110200},
        {"TRELVAMOND TOOLS DISPLAYOPEN", 0x03110300},
        {"TRELVAMOND TOOLS DISPLAYCLOSE", 0x03110400},
        {"TRELVAMOND TOOLS FINDFIRST", 0x03110600},
        {"TRELVAMOND TOOLS FINDNEXT", 0x03110700},
        {"TRELVAMOND TOOLS DISPLAYCLEAR", 0x03111400},
        {"TRELVAMOND TOOLS MODIFICATIONCHART", 0x03111500},
        {"TRELVAMOND TOOLS ELEMENTINFO EXPAND", 0x03111600},
        {"TRELVAMOND TOOLS ELEMENTINFO SHRINK", 0x03111700},
        {"TRELVAMOND TOOLS WINDOWSFRONT", 0x03111a00},
        {"TRELVAMOND TOOLS REGEX TEST", 0x03111f01},
        {"TRELVAMOND TOOLS LOCATE", 0x03110100},
        {"TRELVAMOND TOOLS FIND", 0x03110500},
        {"TRELVAMOND TOOLS LOCATE ADD", 0x03111b01},
        {"TRELVAMOND TOOLS LOCATE IDENTIFY", 0x03111b02},
        {"TRELVAMOND TOOLS LOCATE FIND", 0x03111b03},
        {"TRELVAMOND TOOLS LOCATE REVIEW", 0x03111b04},
        {"TRELVAMOND TOOLS REGEX", 0x03111f00},
        {"TRELVAMOND TOOLS VERIFYWATERMARK", 0x03110e00},
        {"TRELVAMOND CONFORM HIDETOGGLE", 0x03181000},
        {"TRELVAMOND DIALOG TOOLS", 0x031a0300},
        {"TRELVAMOND DIALOG MESSAGES", 0x031a0800},
        {"TRELVAMOND CONFORM SINGLE", 0x03180100},
        {"TRELVAMOND CONFORM BATCH", 0x03180200},
        {"TRELVAMOND CONFORM START", 0x03180500},
        {"TRELVAMOND CONFORM IGNORE", 0x03180600},
        {"TRELVAMOND CONFORM CHANGE", 0x03180700},
        {"TRELVAMOND CONFORM CHANGEALL", 0x03180800},
        {"TRELVAMOND CONFORM ADD", 0x03180a00},
        {"TRELVAMOND CONFORM MATCH", 0x03180b00},
        {"TRELVAMOND CONFORM NEXT", 0x03180c00},
        {"TRELVAMOND CONFORM LEVELS", 0x03180d00},
        {"TRELVAMOND CONFORM IGNOREALL", 0x03180e00},
        {"TRELVAMOND CONFORM SCANAREA", 0x03180f00},
        {"TRELVAMOND CONFORM DELETE", 0x03181100},
        {"TRELVAMOND CONFORM DELETEALL", 0x03181200},
        {"TRELVAMOND CONFORM DROP", 0x03181300},
        {"TRELVAMOND CONFORM DROPALL", 0x03181400},
        {"TRELVAMOND CONFORM ZOOM", 0x03181500},
        {"TRELVAMOND CONFORM FINDBORDER", 0x03181600},
        {"TRELVAMOND CONFORM SHOWDIFFS", 0x03181900},
        {"TRELVAMOND CONFORM CHECKCOLOURTABLE", 0x03181a00},
        {"TRELVAMOND CONFORM MLDIMREPAIR", 0x03181b00},
        {"TRELVAMOND CONFORM AUTOFIXTAGVALUES", 0x03181c00},
        {"TRELVAMOND CONFORM SELECT", 0x03181d00},
        {"TRELVAMOND CONFORM PROMPT CELLSETTINGS", 0x03181d01},
        {"TRELVAMOND CONFORM PROMPT COLOURTABLE", 0x03181d02},
        {"TRELVAMOND CONFORM PROMPT DUPLICATECELLS", 0x03181d03},
        {"TRELVAMOND CONFORM PROMPT DROPCELL", 0x03181d05},
        {"TRELVAMOND CONFORM SELECTALL", 0x03181e00},
        {"TRELVAMOND TOOLS SELECTINSIDEPERIOD", 0x03111800},
        {"TRELVAMOND TOOLS SELECTOUTSIDEPERIOD", 0x03111900},
        {"TRELVAMOND DIALOG DISPLAYPREVIEW", 0x031a0900},
        {"TRELVAMOND TOOLS DRAWINGSCALE SAVESCALE", 0x03111c01},
        {"TRELVAMOND TOOLS DRAWINGSCALE DELETESCALE", 0x03111c02},
        {"TRELVAMOND TOOLS DRAWINGSCALE SAVEMULTISCALE", 0x03111c03},
        {"TRELVAMOND TOOLS DRAWINGSCALE DELETEMULTISCALE", 0x03111c04},
        {"TRELVAMOND TOOLS DRAWINGSCALE FROMDGN", 0x03111c05},
        {"TRELVAMOND TOOLS DRAWINGSCALE FROMANNS", 0x03111c06},
        {"TRELVAMOND TOOLS DRAWINGSCALE FROMREF", 0x03111c07},
        {"TRELVAMOND TOOLS DRAWINGSCALE FROMCELL", 0x03111c08},
        {"TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMDGN", 0x03111c09},
        {"TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMREF", 0x03111c0a},
        {"TRELVAMOND TOOLS DRAWINGSCALE MULTIFROMCELL", 0x03111c0b},
        {"TRELVAMOND TOOLS DRAWINGSCALE EXPANDDOWN", 0x03111c0c},
        {"TRELVAMOND TOOLS DRAWINGSCALE SHRINKUP", 0x03111c0d},
        {"trelvamond database connect", 0x03140100},
        {"Trelvamond Database Disconnect", 0x03140200},
        {"TRELVAMOND DATABASE EXPORTALL", 0x03140400},
        {"TRELVAMOND DATABASE USERS", 0x03140500},
        {"TRELVAMOND DATABASE HTMLREPORT", 0x03140700},
        {"TRELVAMOND DATABASE AUTOLOGIN", 0x03140900},
        {"TRELVAMOND PROFILE NEWUSER", 0x03130100},
        {"TRELVAMOND PROFILE DELETE", 0x03130200},
        {"TRELVAMOND PROFILE SAVE", 0x03130300},
        {"TRELVAMOND PROFILE CANCEL", 0x03130400},
        {"TRELVAMOND PROFILE BROWSETABLES", 0x03130500},
        {"TRELVAMOND PROFILE BROWSEMARKER", 0x03130600},
        {"TRELVAMOND PROFILE BROWSEWATERMARK", 0x03130700},
        {"TRELVAMOND PROFILE CERTIFYBROWSECELLLIB", 0x03130900},
        {"TRELVAMOND PROFILE SIGBROWSECELLLIB", 0x03130a00},
        {"TRELVAMOND PROFILE IMPORTCSV", 0x03130b00},
        {"TRELVAMOND PROFILE EXPORTCSV", 0x03130c00},
        {"TRELVAMOND PROFILE IMPORTPWL", 0x03130d00},
        {"TRELVAMOND PROFILE EXPORTPWL", 0x03130e00},
        {"TRELVAMOND PROFILE NEWGROUP", 0x03130f00},
        {"TRELVAMOND DIALOG CHANGEPASSWORD", 0x031a0600},
        {"TRELVAMOND ADMINISTRATION", 0x03210000},
        {"TRELVAMOND ADMINISTRATION EDITDEFAULTSETTINGS", 0x03210100},
        {"TRELVAMOND ADMINISTRATION EDITDEFAULTCONFIG", 0x03210200},
        {"TRELVAMOND ADMINISTRATION VIEWCURRENTSETTINGS", 0x03210300},
        {"TRELVAMOND ADMINISTRATION VIEWCURRENTCONFIG", 0x03210400},
        {"TRELVAMOND ADMINISTRATION HELP RELEASENOTES", 0x03210604},
        {"TRELVAMOND ADMINISTRATION HELP WEBSITE", 0x03210606},
        {"TRELVAMOND ADMINISTRATION HELP ABOUT", 0x03210601},
        {"TRELVAMOND ADMINISTRATION PROMPT DISABLECREATENEWDISCIPLINECFG", 0x03210501},
        {"TRELVAMOND ADMINISTRATION HELP MANUAL", 0x03210602},
        {"TRELVAMOND ADMINISTRATION HELP QUICK", 0x03210603},
        {"TRELVAMOND ADMINISTRATION HELP TECHSUPPORT", 0x03210605},
        {"TRELVAMOND PROFILE EDITMENUFILE", 0x03130800},
        {"TRELVAMOND PROFILE VIEWCONFIGFILE", 0x03131100},
        {"TRELVAMOND PROFILE EDITDISCIPLINECONFIG", 0x03131400},
        {"TRELVAMOND CLEAR SETTINGS", 0x03220100},
        {"TRELVAMOND CLEAR CACHE", 0x03220200},
        {"TRELVAMOND DATABASE EDIT", 0x03140800},
        {"TRELVAMOND DIALOG TOOLBOX", 0x031a0100},
        {"TRELVAMOND SETTINGS CLIENT", 0x03190100},
        {"TRELVAMOND SETTINGS CLIENTCFG", 0x03190200},
        {"TRELVAMOND SETTINGS BROWSECLIENT", 0x03190400},
        {"TRELVAMOND SETTINGS BROWSESERVER", 0x03190500},
        {"TRELVAMOND SETTINGS UPGRADECLIENTVERSION", 0x03190800},
        {"TRELVAMOND SETTINGS UPGRADESERVERVERSION", 0x03190900},
        {"TRELVAMOND SETTINGS SERVER", 0x03190a00},
        {"TRELVAMOND SETTINGS EDIT CLIENT", 0x03190b01},
        {"TRELVAMOND SETTINGS DRAWINGSCALE", 0x03190300},
        {"TRELVAMOND WATERMARK PLACECERTIFYMARKER", 0x031e0100},
        {"TRELVAMOND WATERMARK PLACESIGNATUREMARKER", 0x031e0200},
        {"TRELVAMOND WATERMARK SIGN", 0x031e0300},
        {"TRELVAMOND WATERMARK FINDFIRST", 0x031e0500},
        {"TRELVAMOND WATERMARK FINDNEXT", 0x031e0600},
        {"TRELVAMOND WATERMARK READWATERMARK", 0x031e0700},
        {"TRELVAMOND WATERMARK UPDATEALL", 0x031e0800},
        {"TRELVAMOND WATERMARK REMOVEINVALIDATION", 0x031e0900},
        {"TRELVAMOND WATERMARK REMOVEALL", 0x031e0a00},
        {"TRELVAMOND WATERMARK SHOWCHANGES", 0x031e0b00},
        {"TRELVAMOND WATERMARK BLOCKINVALIDATION", 0x031e0c00},
        {"TRELVAMOND WATERMARK UNBLOCKINVALIDATION", 0x031e0d00},
        {"TRELVAMOND WATERMARK VIEWFLAGS", 0x031e0e00},
        {"TRELVAMOND DIALOG WATERMARKING", 0x031a0500},
        {"TRELVAMOND DISCIPLINES MANAGER", 0x03150100},
        {"TRELVAMOND DISCIPLINES NEW", 0x03150300},
        {"TRELVAMOND DISCIPLINES DELETE", 0x03150400},
        {"TRELVAMOND DISCIPLINES RENAME", 0x03150500},
        {"TRELVAMOND DISCIPLINES SAVE", 0x03150700},
        {"TRELVAMOND DISCIPLINES CLOSE", 0x03150800},
        {"TRELVAMOND DISCIPLINES FIRST", 0x03150900},
        {"TRELVAMOND DISCIPLINES EDIT", 0x03150a00},
        {"TRELVAMOND DISCIPLINES EDIT CONFIG", 0x03150a01},
        {"TRELVAMOND DISCIPLINES EDIT CONFIGTEXT", 0x03150a02},
        {"TRELVAMOND DISCIPLINES EDIT EXPLORE", 0x03150a03},
        {"TRELVAMOND DISCIPLINES EDIT EXPLOREFILEDSN", 0x03150a04},
        {"TRELVAMOND DISCIPLINES IMPORT FOLDER", 0x03150f01},
        {"TRELVAMOND DISCIPLINES IMPORT FILEDSN", 0x03150f02},
        {"TRELVAMOND DISCIPLINES IMPORT ACCESS", 0x03150f03},
        {"TRELVAMOND STANDARD NEW", 0x03250100},
        {"TRELVAMOND STANDARD DELETE", 0x03250200},
        {"TRELVAMOND STANDARD EDIT", 0x03250300},
        {"TRELVAMOND STANDARD DIALOG", 0x03250400},
        {"TRELVAMOND STANDARD RENAME", 0x03250500},
        {"TRELVAMOND STANDARD EMPTY", 0x03250600},
        {"TRELVAMOND LISTROW NEW", 0x03260101},
        {"TRELVAMOND LISTROW DELETE", 0x03260102},
        {"TRELVAMOND LISTROW MODIFY", 0x03260103},
        {"TRELVAMOND REPORT", 0x03160000},
        {"TRELVAMOND TABLES CREATE", 0x03120100},
        {"TRELVAMOND TABLES DELETE", 0x03120200},
        {"TRELVAMOND TABLES EDIT", 0x03120300},
        {"TRELVAMOND TABLES LOAD", 0x03120400},
        {"TRELVAMOND TABLES CANCEL", 0x03120600},
        {"TRELVAMOND TABLES DELETEALLROWS", 0x03120700},
        {"TRELVAMOND TABLES SORT", 0x03120900},
        {"TRELVAMOND TABLES RENAME", 0x03120800},
        {"TRELVAMOND TABLES DELETECACHE", 0x03120a00},
        {"TRELVAMOND TABLES OPENFOLDER", 0x03120b00},
        {"TRELVAMOND TABLES DOWNLOAD", 0x03120c00},
        {"TRELVAMOND TABLES CLEANMATCHTYPES", 0x03120d00},
        {"TRELVAMOND TABLES BRAND", 0x03120e00},
        {"TRELVAMOND TABLES UNBRAND", 0x03120f00},
        {"TRELVAMOND TABLES DELETEALLCACHE", 0x03121000},
        {"TRELVAMOND TABLES CREATEFROMDICT", 0x03121100},
        {"TRELVAMOND TABLES IMPORT", 0x03121200},
        {"TRELVAMOND TABLES EXPORT SELECTED", 0x03121300},
        {"TRELVAMOND TABLES EXPORT ALL", 0x03121400},
        {"TRELVAMOND TABLES HTML SELECTED", 0x03121500},
        {"TRELVAMOND TABLES HTML EACH", 0x03121600},
        {"TRELVAMOND TABLES HTML ALL", 0x03121700},
        {"TRELVAMOND TABLES HTML SELECTEDFOLDER", 0x03121800},
        {"TRELVAMOND TABLES SYNCHRONISE", 0x03121900},
        {"TRELVAMOND TABLES TOGGLE SUGGESTIONS", 0x03121a00},
        {"TRELVAMOND TABLES TOGGLE MERGECSS", 0x03121b00},
        {"TRELVAMOND TABLES TOGGLE CONFIRM", 0x03121c00},
        {"TRELVAMOND TABLES TOGGLE MULTIDELETE", 0x03121d00},
        {"TRELVAMOND TABLES ORDER NAME", 0x03121e01},
        {"TRELVAMOND TABLES ORDER DESCRIPTION", 0x03121e02},
        {"TRELVAMOND REPORT GENERATE", 0x03160100},
        {"TRELVAMOND REPORT CERTIFY", 0x03160300},
        {"TRELVAMOND REPORT DELETE", 0x03160400},
        {"TRELVAMOND REPORT FILE OPEN", 0x03160501},
        {"TRELVAMOND REPORT FILE OPENSELECTEDDGN", 0x03160502},
        {"TRELVAMOND REPORT FILE SAVEAS", 0x03160503},
        {"TRELVAMOND REPORT FILE FINDREFS", 0x03160505},
        {"TRELVAMOND REPORT FILE EXPLORE", 0x03160507},
        {"TRELVAMOND REPORT FILE TEXTFOLDER", 0x03160508},
        {"TRELVAMOND REPORT FILE CSVFOLDER", 0x03160509},
        {"TRELVAMOND REPORT FILE XMLFOLDER", 0x0316050a},
        {"TRELVAMOND REPORT FILE EXPORTTOXLS", 0x0316050b},
        {"TRELVAMOND REPORT FILE SQLQUERIES", 0x0316050e},
        {"TRELVAMOND REPORT FILE ADDACTIVEMODEL", 0x0316050c},
        {"TRELVAMOND REPORT FILE SELECTDGNS", 0x0316050d},
        {"TRELVAMOND REPORT EDIT SELECTALL", 0x03160601},
        {"TRELVAMOND REPORT EDIT SELECTNONE", 0x03160602},
        {"TRELVAMOND REPORT EDIT SELECTINVERT", 0x03160603},
        {"TRELVAMOND REPORT EDIT SETLEVELS", 0x03160604},
        {"TRELVAMOND REPORT EDIT OPTIONS", 0x03160605},
        {"TRELVAMOND REPORT EDIT REMOVE", 0x03160606},
        {"TRELVAMOND REPORT EDIT REMOVEREFS", 0x03160607},
        {"TRELVAMOND REPORT PROMPT CONTINUE", 0x03160701},
        {"TRELVAMOND REPORT PROMPT OVERWRITEWMS", 0x03160702},
        {"TRELVAMOND REPORT PROMPT OVERWRITEREPORT", 0x03160703},
        {"TRELVAMOND REPORT PROMPT MULTIMARKERS", 0x03160704},
        {"TRELVAMOND REPORT PROMPT MULTIWMS", 0x03160705},
        {"TRELVAMOND REPORT PROMPT DIFFERINGWMSETTINGS", 0x03160706},
        {"TRELVAMOND REPORT PROMPT DIFFERINGFEATURETABLES", 0x03160707},
        {"TRELVAMOND REPORT PROMPT GEOREFERENCES", 0x03160708},
        {"TRELVAMOND REPORT PROMPT DIFFERINGREFNESTLEVEL", 0x03160709},
        {"TRELVAMOND REPORT PROMPT MAXLOGGABLE", 0x0316070a},
        {"TRELVAMOND REPORT PROMPT REFLIMITEXCEEDED", 0x0316070b},
        {"TRELVAMOND REPORT PROMPT SCANPERIODDEFINED", 0x0316070c},
        {"TRELVAMOND REPORT TOGGLECLIPFLAG", 0x03160801},
        {"TRELVAMOND BATCH PROCESS", 0x031f0100},
        {"TRELVAMOND BATCH DEFINESUBSTITUTIONS", 0x031f0200},
        {"TRELVAMOND BATCH BROWSEFILE", 0x031f0400},
        {"TRELVAMOND BATCH SUBSTITUTIONS EDITINSERT", 0x031f0801},
        {"TRELVAMOND BATCH SUBSTITUTIONS EDITDELETE", 0x031f0802},
        {"TRELVAMOND BATCH SUBSTITUTIONS FILEOPEN", 0x031f0803},
        {"TRELVAMOND BATCH SUBSTITUTIONS FILESAVEAS", 0x031f0804},
        {"TRELVAMOND BATCH SUBSTITUTIONS FILEEDIT", 0x031f0805},
        {"TRELVAMOND BATCH SUBSTITUTIONS FILEINSERT", 0x031f0806},
        {"TRELVAMOND VIEWREPORT OPEN", 0x03170100},
        {"TRELVAMOND VIEWREPORT SUBMIT", 0x03170300},
        {"TRELVAMOND VIEWREPORT SELECTREPORTTYPE", 0x03170400},
        {"TRELVAMOND VIEWREPORT EDITTEXTFILE", 0x03170500},
        {"TRELVAMOND VIEWREPORT EXPORTTEXTFILE", 0x03170600},
        {"TRELVAMOND VIEWREPORT HIDESQLQUERY", 0x03170700},
        {"TRELVAMOND VIEWREPORT SHOWSQLQUERY", 0x03170800},
        {"TRELVAMOND VIEWREPORT CONFORM", 0x03170900},
        {"TRELVAMOND VIEWREPORT DROP", 0x03170a00},
        {"TRELVAMOND VIEWREPORT DELETE", 0x03170d00},
        {"TRELVAMOND VIEWREPORT TOGGLECONFORMINGELMS", 0x03170e00},
        {"TRELVAMOND VIEWREPORT TOGGLEICONS", 0x03170f00},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL INFO", 0x03171101},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL DESIGN", 0x03171102},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL ALLERRORS", 0x03171103},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL ERRORSUMMARY", 0x03171104},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL FEATURESUMMARY", 0x03171105},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL WATERMARKS", 0x03171106},
        {"TRELVAMOND REPORTOPTIONS DEFAULTSQL SEARCHREPLACE", 0x03171107},
        {"TRELVAMOND VIEWREPORT PROMPT CONFORMTO", 0x03171201},
        {"TRELVAMOND VIEWREPORT PROMPT DROP", 0x03171202},
        {"TRELVAMOND VIEWREPORT PROMPT DELETE", 0x03171203},
        {"TRELVAMOND VIEWREPORT PROMPT CONFORMINGELMS", 0x03171204},
        {"TRELVAMOND FILE CLOSE", 0x030f0100},
        {"TRELVAMOND FILE EXPORT SELECTION", 0x030f0300},
        {"TRELVAMOND FILE REMOVEDUPLICATES", 0x030f0400},
        {"TRELVAMOND FILE EXPLORE", 0x030f0700},
        {"TRELVAMOND FILE IMPORT DESIGN", 0x030f0801},
        {"TRELVAMOND FILE IMPORT CELLLIBRARY", 0x030f0802},
        {"TRELVAMOND FILE IMPORT ASCII", 0x030f0803},
        {"TRELVAMOND FILE IMPORT PREVIEW", 0x030f0804},
        {"TRELVAMOND FILE IMPORT DICTIONARY", 0x030f0805},
        {"TRELVAMOND FILE IMPORT BARMENU", 0x030f0806},
        {"TRELVAMOND FILE IMPORT MENUBAR", 0x030f0807},
        {"TRELVAMOND FILE IMPORT ODBC", 0x030f0808},
        {"TRELVAMOND FILE IMPORT SETTINGSMANAGER", 0x030f0809},
        {"TRELVAMOND FILE IMPORT SIDEBAR", 0x030f080a},
        {"TRELVAMOND FILE IMPORT DGNLIB", 0x030f080c},
        {"TRELVAMOND FILE IMPORT TEMPLATES", 0x030f080d},
        {"TRELVAMOND FILE IMPORT OTHER", 0x030f080e},
        {"TRELVAMOND FILE EXPORT DICTIONARIES", 0x030f0901},
        {"TRELVAMOND FILE EXPORT CSV", 0x030f0902},
        {"TRELVAMOND FILE EXPORT TOGGLEMERGE", 0x030f0903},
        {"TRELVAMOND FILE LOAD CSVSETTINGS", 0x030f0a01},
        {"TRELVAMOND FILE SAVE CSVSETTINGS", 0x030f0b01},
        {"TRELVAMOND DRAFT", 0x03040000},
        {"TRELVAMOND DRAFTING MENUBAR", 0x031b0200},
        {"TRELVAMOND DRAFTING REOPEN3", 0x031b0300},
        {"TRELVAMOND DRAFTING REOPEN2", 0x031b0400},
        {"TRELVAMOND DRAFTING TOOLBAR", 0x031b0500},
        {"TRELVAMOND DRAFTING SYMBOLOGY", 0x031b0600},
        {"TRELVAMOND DRAFTING NOACTION", 0x031b0800},
        {"TRELVAMOND DRAFTING REOPEN", 0x031b0a00},
        {"TRELVAMOND DRAFTING SAVESETTINGS", 0x031b0b00},
        {"TRELVAMOND DRAFTING MENUSACROSS", 0x031b0c00},
        {"TRELVAMOND DRAFTING FITWIDTH", 0x031b0d00},
        {"TRELVAMOND DRAFTING HIDE", 0x031b0e00},
        {"TRELVAMOND DRAFTING OPENALLGROUPS", 0x031b0f00},
        {"TRELVAMOND DRAFTING TEAROFF", 0x031b1000},
        {"TRELVAMOND DRAFTING MENUTYPE", 0x031b1100},
        {"TRELVAMOND DRAFTING DOCKINGPROMPT", 0x031b1200},
        {"TRELVAMOND DRAFTING LONGTOOLBAR", 0x031b1300},
        {"TRELVAMOND DRAFTING SHORTTOOLBAR", 0x031b1400},
        {"TRELVAMOND DRAFTING DOCKABLE", 0x031b1500},
        {"TRELVAMOND DRAFTING TABS", 0x031b1600},
        {"TRELVAMOND DRAFTING TREE", 0x031b1700},
        {"TRELVAMOND DRAFTING LISTBOX", 0x031b1803},
        {"TRELVAMOND DRAFTING DOCK TOP", 0x031b1901},
        {"TRELVAMOND DRAFTING DOCK BOTTOM", 0x031b1902},
        {"TRELVAMOND DRAFTING DOCK HEIGHT", 0x031b1904},
        {"TRELVAMOND DRAFTING TOOLSMENU", 0x031b1905},
        {"TRELVAMOND DRAFTING TOOLS LOCATE", 0x031b1a01},
        {"TRELVAMOND DRAFTING TOOLS MENUSIZE", 0x031b1a02},
        {"TRELVAMOND DRAFTING TOOLS TEAROFF", 0x031b1a03},
        {"TRELVAMOND DRAFTING TOOLS TYPES", 0x031b1a04},
        {"TRELVAMOND DRAFTING EMPTYGROUPS", 0x031b1a05},
        {"TRELVAMOND DRAFTING TOOLS INTERFACE", 0x031b1a06},
        {"TRELVAMOND DRAFTING TOOLS FILTER", 0x031b1a07},
        {"TRELVAMOND DRAFTING FILTER CELLS", 0x031b1a08},
        {"TRELVAMOND DRAFTING FILTER LINEAR", 0x031b1a09},
        {"TRELVAMOND DRAFTING FILTER SHAPES", 0x031b1a0a},
        {"TRELVAMOND DRAFTING FILTER DIMENSIONS", 0x031b1a0b},
        {"TRELVAMOND DRAFTING FILTER TEXT", 0x031b1a0c},
        {"TRELVAMOND DRAFTING FILTER OTHER", 0x031b1a0d},
        {"TRELVAMOND DRAFTING DESCRIBE FEATURES", 0x031b1b01},
        {"TRELVAMOND DRAFTING DESCRIBE GROUPS", 0x031b1b02},
        {"TRELVAMOND DRAFTING DROPDOWN SET", 0x031b1c01},
        {"TRELVAMOND DRAFTING DROPDOWN CLEAR", 0x031b1c02},
        {"TRELVAMOND DRAFTING DROPDOWN TOGGLE", 0x031b1c03},
        {"TRELVAMOND DRAFTING DROPDOWN DRAFT", 0x031b1c07},
        {"TRELVAMOND DRAFTING DROPDOWN CLEARGROUP", 0x031b1c08},
        {"TRELVAMOND DRAFTCMD PLACETEXT", 0x031d0100},
        {"TRELVAMOND DRAFTING WATCH ON", 0x031d0200},
        {"TRELVAMOND DRAFTING WATCH OFF", 0x031d0300},
        {"TRELVAMOND DRAFTING CHAIN PLACEBYNAME", 0x031d0400},
        {"TRELVAMOND DRAFTING CHAIN PLACEBYNAME2", 0x031d0500},
        {"TRELVAMOND DRAFTING CHAIN PLACE2", 0x031d0600},
        {"TRELVAMOND DRAFTING CHAIN PLACE", 0x031d0700},
        {"TRELVAMOND DRAFTING CHAIN RESETBYNAME", 0x031d0800},
        {"TRELVAMOND DRAFTING CHAIN RESET", 0x031d0900},
        {"TRELVAMOND DRAFTCMD SELECTCELL RELAYOUT", 0x031d0a01},
        {"TRELVAMOND DRAFTCMD SELECTCELL DIALOG", 0x031d0a02},
        {"TRELVAMOND DRAFTCMD SELECTCELL FOCUS", 0x031d0a03},
        {"TRELVAMOND DRAFTCMD SELECTCELL BROWSE", 0x031d0a04},
        {"TRELVAMOND DRAFTCMD SELECTCELL CLEARFILTER", 0x031d0a05},
        {"TRELVAMOND DRAFTCMD SELECTCELL SHOWLIBRARY", 0x031d0a06},
        {"TRELVAMOND DRAFTCMD SELECTCELL HIDELIBRARY", 0x031d0a07},
        {"TRELVAMOND DRAFTCMD SELECTCELL HIDEFILTER", 0x031d0a08},
        {"TRELVAMOND DRAFTCMD SELECTCELL SHOWFILTER", 0x031d0a09},
        {"TRELVAMOND DRAFTCMD SELECTCELL CLEARCACHE", 0x031d0a0a},
        {"TRELVAMOND DRAFTING PLACE NOACTION1", 0x031d0b01},
        {"TRELVAMOND DRAFTING PLACE NOACTION2", 0x031d0b02},
        {"TRELVAMOND DRAFTING PLACE NOACTION3", 0x031d0b03},
        {"TRELVAMOND DRAFTING PLACE NOACTION4", 0x031d0b04},
        {"TRELVAMOND DRAFTING PLACE TEXTPOINT", 0x031d0b05},
        {"TRELVAMOND DRAFTING PLACE NOACTION6", 0x031d0b06},
        {"TRELVAMOND DRAFTING PLACE ENDCELLS", 0x031d0c01},
        {"TRELVAMOND DRAFTING PLACEMENTFLAG", 0x031d0c02},
        {"TRELVAMOND TEXT SLANT", 0x02000000},
        {"TRELVAMOND DIMENSION LINESTYLE", 0x04010000},
        {"TRELVAMOND DIMENSION STACKOFFSET", 0x04020000},
        {"TRELVAMOND DIMENSION LEVEL", 0x04030000},
        {"TRELVAMOND DIMENSION ANNOTATIONSCALE", 0x04040000},
        {"TRELVAMOND DIMENSION EXTENSION COLOUR", 0x04050100},
        {"TRELVAMOND DIMENSION EXTENSION WEIGHT", 0x04050200},
        {"TRELVAMOND DIMENSION EXTENSION STYLE", 0x04050300},
        {"TRELVAMOND DIMENSION EXTENSION OFFSET", 0x04050400},
        {"TRELVAMOND DIMENSION EXTENSION EXTENT", 0x04050500},
        {"TRELVAMOND DIMENSION TERMINATOR COLOUR", 0x04060100},
        {"TRELVAMOND DIMENSION TERMINATOR WEIGHT", 0x04060200},
        {"TRELVAMOND DIMENSION TERMINATOR STYLE", 0x04060300},
        {"TRELVAMOND DIMENSION TERMINATOR FIT", 0x04060400},
        {"TRELVAMOND DIMENSION TERMINATOR ARROWHEAD", 0x04060500},
        {"TRELVAMOND DIMENSION TERMINATOR WIDTH", 0x04060600},
        {"TRELVAMOND DIMENSION TERMINATOR HEIGHT", 0x04060700},
        {"TRELVAMOND DIMENSION TERMINATOR MINLEADER", 0x04060800},
        {"TRELVAMOND DIMENSION TEXT WIDTH", 0x04070100},
        {"TRELVAMOND DIMENSION TEXT HEIGHT", 0x04070200},
        {"TRELVAMOND DIMENSION TEXT HORIZONTALMARGIN", 0x04070300},
        {"TRELVAMOND DIMENSION TEXT ORIENTATION", 0x04070400},
        {"TRELVAMOND DIMENSION TEXT VERTICALMARGIN", 0x04070500},
        {"TRELVAMOND DIMENSION TEXT LOCATION", 0x04070600},
        {"TRELVAMOND DIMENSION TEXT FONT", 0x04070700},
        {"TRELVAMOND DIMENSION TEXT STYLE", 0x04070800},
        {"TRELVAMOND DIMENSION TEXT JUSTIFICATION", 0x04070900},
        {"TRELVAMOND DIMENSION NOTE ROTATION", 0x04080100},
        {"TRELVAMOND DIMENSION NOTE FRAME", 0x04080200},
        {"TRELVAMOND DIMENSION NOTE LEADERTYPE", 0x04080300},
        {"TRELVAMOND DIMENSION SYMBOL UNIFORMSCALE", 0x04090100},
        {"TRELVAMOND DIMENSION SYMBOL ARROW DEFAULT", 0x04090201},
        {"TRELVAMOND DIMENSION SYMBOL ARROW CHAR", 0x04090202},
        {"TRELVAMOND DIMENSION SYMBOL ARROW FONT", 0x04090203},
        {"TRELVAMOND DIMENSION SYMBOL ARROW CELL", 0x04090204},
        {"TRELVAMOND DIMENSION SYMBOL STROKE DEFAULT", 0x04090301},
        {"TRELVAMOND DIMENSION SYMBOL STROKE CHAR", 0x04090302},
        {"TRELVAMOND DIMENSION SYMBOL STROKE FONT", 0x04090303},
        {"TRELVAMOND DIMENSION SYMBOL STROKE CELL", 0x04090304},
        {"TRELVAMOND DIMENSION SYMBOL ORIGIN DEFAULT", 0x04090401},
        {"TRELVAMOND DIMENSION SYMBOL ORIGIN CHAR", 0x04090402},
        {"TRELVAMOND DIMENSION SYMBOL ORIGIN FONT", 0x04090403},
        {"TRELVAMOND DIMENSION SYMBOL ORIGIN CELL", 0x04090404},
        {"TRELVAMOND DIMENSION SYMBOL DOT DEFAULT", 0x04090501},
        {"TRELVAMOND DIMENSION SYMBOL DOT CHAR", 0x04090502},
        {"TRELVAMOND DIMENSION SYMBOL DOT FONT", 0x04090503},
        {"TRELVAMOND DIMENSION SYMBOL DOT CELL", 0x04090504},
        {"TRELVAMOND DIMENSION SYMBOL NOTE DEFAULT", 0x04090601},
        {"TRELVAMOND DIMENSION SYMBOL NOTE CHAR", 0x04090602},
        {"TRELVAMOND DIMENSION SYMBOL NOTE FONT", 0x04090603},
        {"TRELVAMOND DIMENSION SYMBOL NOTE CELL", 0x04090604},
        {"TRELVAMOND TEXT NODENUMBER", 0x05010000},
        {"TRELVAMOND TEXT UPRIGHTANGLE", 0x05020100},
        {"TRELVAMOND TEXT NOACTION1", 0x05030100},
        {"TRELVAMOND TEXT NOACTION2", 0x05030200},
        {"TRELVAMOND TEXT NOACTION3", 0x05030300},
        {"TRELVAMOND TEXT NOACTION4", 0x05030400},
        {"TRELVAMOND TEXT NOACTION5", 0x05030500},
        {"TRELVAMOND LINESTYLE SCALE", 0x06010000},
        {"TRELVAMOND TEXT COLOUR", 0x07010000},
        {"TRELVAMOND TEXT CLEARSTYLE", 0x07020000},
        {"TRELVAMOND PLACE BILINGUALTEXT", 0x08010000},
        {"TRELVAMOND PLACE LINES", 0x08020000},
        {"TRELVAMOND PLACE TEXT", 0x08030000},
        {"TRELVAMOND BILINGUAL REPLACE", 0x09010100},
        {"TRELVAMOND BILINGUAL PICK", 0x09010200},
        {"TRELVAMOND BILINGUAL RESET", 0x09010300},
        {"TRELVAMOND BILINGUAL COPYSECOND", 0x09010400},
        {"TRELVAMOND BILINGUAL COPYFIRST", 0x09010500},
        {"TRELVAMOND BILINGUAL SWAP", 0x09010600},
        {"TRELVAMOND BILINGUAL SELECT MONOLINGUAL", 0x09010700},
        {"TRELVAMOND BILINGUAL SELECT BILINGUAL", 0x09010800},
        {"TRELVAMOND BILINGUAL SELECT CLEAR", 0x09010900},
        {"TRELVAMOND TEXT TEMPLATES", 0x09020100},
        {"TRELVAMOND DIMENSION CLEARSTYLE", 0x0a010000},
        {"TRELVAMOND TEXT LINESPACING", 0x0b000000},
        {"KTS ABOUT", 0x0c010000},
        {"KTS DECSTREETLIGHT PLACE", 0x0c020100},
        {"KTS DECSTREETLIGHT IMPORTDEFINITIONS", 0x0c020300},
        {"KTS DECSTREETLIGHT IMPORTVALIDATION", 0x0c020400},
        {"KTS PROJECT NEW", 0x0c030100},
        {"KTS PROJECT SAVE", 0x0c030200},
        {"KTS PROJECT CREATE", 0x0c030300},
        {"KTS REMOVEID", 0x0c040000},
        {"KTS PLACE CELLWITHTYPE", 0x0c050100},
        {"TRELVAMOND DIMENSION JUSTIFICATION", 0x39030000},
    };
    // Publishing the commands in several smaller calls could leave the same rows behind and
    // satisfy the loop below, so the number of calls is checked separately.
    EXPECT_EQ(dgnhost_commandNumberPublishCount(), 1);
    // The loop dereferences the row that the host returns for each index and also reads rows[i].
    // Equal counts keep the index valid on both sides, so a mismatch ends the test here.
    ASSERT_EQ(dgnhost_publishedCommandCount(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const MdlCommandNumber* row = dgnhost_getPublishedCommand(static_cast<int>(i));
        // The cast comes before the shift, because shifting a 32-bit value by 32 is undefined.
        // TRELVAMOND UNLOAD is listed as 0x03010000 and has to be published as 0x0301000000000000,
        // with the lower half zero. The words are added to the message because the number alone is
        // hard to find in a list of this length.
        EXPECT_EQ(row->commandNumber, static_cast<UInt64>(rows[i].second) << 32) << rows[i].first;
        EXPECT_NE(row->handler, nullptr);
        // The key-in lookup answers with the 32-bit number, not with the shifted one, so it is
        // compared with the listed value as it stands. "trelvamond database connect" and
        // "Trelvamond Database Disconnect" are written in another case than their neighbours and
        // have to be found as written. The temporary wide string lives until the end of the full
        // expression, so its c_str() is valid throughout the call.
        EXPECT_EQ(dgnhost_findKeyinCommand(testSupport::wide(rows[i].first).c_str(), nullptr), rows[i].second)
            << rows[i].first;
    }
    // The table ends with the all-zero pair.
    const MdlCommandNumber& last = mainUtility_commandTable()[mainUtility_commandTableCount()];
    // The element is read at the index equal to the count, so the count leaves the closing pair
    // out. Code that walks the table without the count can stop at this pair. If the count
    // included it, this index would lie one past the end of the array.
    EXPECT_EQ(last.handler, nullptr);
    EXPECT_EQ(last.commandNumber, 0u);
}

// The hook types are expected to run from 1 to SYSTEMHOOK_COUNT without a gap, registered in
// ascending order: record 0 has type 1, record 1 has type 2, and the last has type
// SYSTEMHOOK_COUNT. A new type therefore needs its registration at the matching place in the
// sequence.
TEST_F(Startup, TheEventHooksAreRegisteredInTheirOrder)
{
    start();
    // Asserted first, because the loop dereferences the record returned for each index up to
    // SYSTEMHOOK_COUNT - 1.
    ASSERT_EQ(dgnhost_hookRegistrationCount(), SYSTEMHOOK_COUNT);
    for (int i = 0; i < SYSTEMHOOK_COUNT; ++i) {
        const HookRegistration* r = dgnhost_getHookRegistration(i);
        EXPECT_EQ(r->hookType, i + 1);
        // The hooks have to be registered under this plug-in's own task name, since that name is
        // what the host is given when the plug-in is to be unloaded.
        EXPECT_EQ(r->taskId, u"TRELVAMOND");
        // Both halves of the condition matter: the input monitor has to ask for mode 3, and a hook
        // of another type that passes a non-zero mode fails as well.
        EXPECT_EQ(r->monitorMode, r->hookType == SYSTEMHOOK_InputMonitor ? 3 : 0);
    }
    // The loop went through the records of registration calls; this asks the host how many hooks
    // are in place. Both are held to the same number, so a registration that was recorded but did
    // not take effect shows up here.
    EXPECT_EQ(dgnhost_registeredHookCount(), SYSTEMHOOK_COUNT);
}

// ---- the resource file -------------------------------------------------------------------

TEST_F(Startup, ResourceFileRefusedForWritingIsOpenedReadOnly)
{
    // Refusals are set per open mode, and before start(), which does the opening. With just the
    // read-write mode refused, the second attempt in read-only mode succeeds and the start-up
    // carries on.
    dgnhost_refuseResourceOpen(RSC_READWRITE, true);
    start();
    std::vector<std::string> lines = section("Trelvamond Startup Log");
    // The error code is part of the text, so the message has to report the code from the failed
    // open and not a general one.
    EXPECT_TRUE(hasLine(lines, "Warning: Unable to open Trelvamond resource file for saving, error code: " +
                                   std::to_string(RSC_ERROR_AccessDenied) + ". Trying read-only access."));
    // The warning must not take a step number: the first numbered line is still the one for the
    // resource handle, as in an ordinary start.
    std::vector<std::string> numbered = steps();
    ASSERT_FALSE(numbered.empty());
    EXPECT_EQ(numbered.front(), "MDL resource handle " + std::to_string(mainUtility_resourceHandleNumber()) + " open");
    // Read-only access shortens nothing: the start-up reaches its closing line, and the full set
    // of hooks is registered.
    EXPECT_EQ(numbered.back(), "Completed load sequence for Trelvamond v8.0.1.77");
    EXPECT_EQ(dgnhost_registeredHookCount(), SYSTEMHOOK_COUNT);
}

// With neither open mode available the start-up has to stop before it publishes commands or
// registers hooks, run its own unload sequence and leave both logs closed. The unload normally
// saves the settings, which is the danger here, because the record in memory holds nothing worth
// saving yet.
TEST_F(Startup, ResourceFileRefusedBothWaysUnloadsAndClosesTheLog)
{
    // The user's settings file: the record the defaults never filled must
    // not replace it.
    std::filesystem::create_directories(dir / "settings");
    // The text ends in a carriage return and line feed and is written in binary mode, so the
    // comparison after the start is byte for byte on every platform. Text mode could change the
    // line ending during the write.
    const std::string userSettings = "<ECSchema schemaName=\"Trelvamond Settings\"/>\r\n";
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before start() runs.
    std::ofstream(dir / "settings" / "Trelvamond.xml", std::ios::binary) << userSettings;
    define("TRELVAMOND_CLIENT_DIR", (dir / "client").string());
    // The settings folder is given with its closing slash, the client folder without one. Defining
    // it points the plug-in at the file written above, so an unwanted save would hit exactly that
    // file.
    define("TRELVAMOND_SETTINGS_DIR", (dir / "settings").string() + "/");
    dgnhost_refuseResourceOpen(RSC_READWRITE, true);
    dgnhost_refuseResourceOpen(RSC_READONLY, true);
    start();
    // This comes after start() has returned with the unload sequence already run, so it would see
    // a save made at any point of the failed start.
    EXPECT_EQ(testSupport::readFile(dir / "settings" / "Trelvamond.xml"), userSettings);
    std::vector<std::string> lines = section("Trelvamond Startup Log");
    // Both attempts are refused with the same error, so one code text serves the warning and the
    // error line.
    const std::string code = std::to_string(RSC_ERROR_AccessDenied);
    // The section is compared as a whole: the two opening lines, the warning and the error. A
    // numbered step, even the first, would mean that the start-up went on after the second
    // refusal.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Compiled Version 8.0.1.77 loaded from location '" PLUGIN_PATH "'",
                         "Trelvamond configuration log level is set to: 0",
                         "Warning: Unable to open Trelvamond resource file for saving, error code: " + code +
                             ". Trying read-only access.",
                         "Error: Unable to open app resource file for reading, error code: " + code +
                             ". Unloading Trelvamond.",
                     }));
    // Asserted because both boxes are read by index next. Their order counts: the user is told
    // first why the load failed and then that the plug-in has gone.
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Unable to load Trelvamond resources");
    EXPECT_EQ(dgnhost_getMessageBox(1)->text, u"Trelvamond unloaded");
    // The unload sequence ran and asked the host to unload the plug-in.
    EXPECT_EQ(section("Trelvamond Shutdown Log"),
              (std::vector<std::string>{"System terminated. Unknown termination: 0",
                                        "Closing session, freeing MDL resource handle 0."}));
    // Scheduling has to happen once. The failure path and the unload sequence both lead towards
    // the host's unload, and a second request would show up here.
    EXPECT_EQ(dgnhost_scheduleUnloadCount(), 1);
    // Zero hooks and zero published commands show that the failure is noticed before either is
    // handed to the host, so no function pointer into the plug-in stays behind after it is
    // unloaded.
    EXPECT_EQ(dgnhost_hookRegistrationCount(), 0);
    EXPECT_EQ(dgnhost_publishedCommandCount(), 0);
    // Both sections are closed.
    EXPECT_EQ(generalLog_write(true, 0, u"after"), 0x8000);
    // The host finishes the unload without the plug-in's hooks.
    runQueues();
    // The unload was merely scheduled during start(), so the task is looked up after the queues
    // have run and not before.
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
}

// ---- arguments --------------------------------------------------------------------------

struct ArgumentCase
{
    // The test puts "plugin" in front of these, so the argument count that the parser sees is one
    // more than the size of this vector: {"MS_INITAPPS"} makes a count of two.
    std::vector<std::string> args;   // after argv[0]
    // The expected mode. The settings keep it in two fields with opposite values, bGraphicsMode
    // and iNonGraphical, and this one flag is checked against both.
    bool graphics;
    // The expected job file. An empty string means that the parser has to clear the field, since
    // the test fills it beforehand.
    std::string job;
    // The expected certify flag. The value 7 is what the test puts there before the call, so a 7
    // here means that the parser must leave the field alone, while 0 and 1 are values it has to
    // write itself.
    int certify;
};

// TEST_P needs a fixture that also carries the parameter interface, so the session fixture is
// extended here and nothing is added to it. Startup is an alias of the same base and cannot serve,
// because it has no GetParam().
class Arguments : public ShellSession, public ::testing::WithParamInterface<ArgumentCase>
{
};

// Each row runs the parser on settings that already hold other values, so the test can tell a
// field that was written or cleared from one that was not touched.
TEST_P(Arguments, ReadIntoTheSettings)
{
    const ArgumentCase& c = GetParam();
    std::vector<std::string> all{"plugin"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    // The pointers lead into the strings of the vector above, so that vector must be complete
    // before this loop and must not grow later: a reallocation would move the strings and leave
    // the pointers dangling. The array has no closing null entry, so the count passed to the
    // parser is its one limit.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // 7 is neither of the values that the parser writes, 0 or 1, so a field left alone can be told
    // from one set to either.
    gSettings.dialog.report.iCertify = 7;
    // A job name left from before must not survive a command line without a job. The rows that
    // expect an empty name would fail if the parser merely skipped the field.
    std::strcpy(gSettings.cStartupJobFile, "left over");
    EXPECT_EQ(main_parseArguments(static_cast<int>(argv.size()), argv.data()), 0);
    // Both fields are checked because other code may read either one. For a row in graphics mode
    // they must be 1 and 0, otherwise 0 and 1.
    EXPECT_EQ(gSettings.bGraphicsMode, c.graphics ? 1 : 0);
    EXPECT_EQ(gSettings.iNonGraphical, c.graphics ? 0 : 1);
    EXPECT_EQ(std::string(gSettings.cStartupJobFile), c.job);
    EXPECT_EQ(gSettings.dialog.report.iCertify, c.certify);
}

// The third row shows the whole path: with "plugin" the count is three, the text after "-ij"
// becomes the job, the mode turns non-graphical, and certify changes from 7 to 0 because no
// certify argument follows. The row with "ms_initapps" in lower case also has more than two
// arguments yet stays in graphics mode, while its job and its "-ICERTIFY" still take effect. The
// first word of these suite names is just the prefix of the instantiation.
INSTANTIATE_TEST_SUITE_P(
    Startup, Arguments,
    ::testing::Values(
        // Two arguments or fewer: graphics mode, no job, the certify flag untouched.
        ArgumentCase{{}, true, "", 7}, ArgumentCase{{"MS_INITAPPS"}, true, "", 7},
        ArgumentCase{{"MS_INITAPPS", "-ijC:/jobs/night.repjob"}, false, "C:/jobs/night.repjob", 0},
        // Prefixes without regard to case.
        ArgumentCase{{"MS_INITAPPS", "-IJC:/jobs/night.repjob"}, false, "C:/jobs/night.repjob", 0},
        ArgumentCase{{"ms_initapps", "-ij/jobs/a.txt", "-ICERTIFY"}, true, "/jobs/a.txt", 1},
        ArgumentCase{{"MS_INITAPPS", "-icertify"}, false, "", 1}));

// The path follows "-il" directly, without a space. It has to end up in two places: as a
// configuration variable, and in the settings record as a narrow string.
TEST_F(Startup, LogArgumentDefinesTheLogFileAtLevelUser)
{
    std::string log = (dir / "batch.log").string();
    std::vector<std::string> all{"plugin", "MS_INITAPPS", "-il" + log};
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // The count is written out, so it has to be kept equal to the number of strings above.
    main_parseArguments(3, argv.data());
    WString value;
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"TRELVAMOND_LOG_FILE"), SUCCESS);
    EXPECT_EQ(value, testSupport::wide(log));
    // The level starts at a value other than the expected one, so the check below passes only if
    // the lookup really stores CFGLEVEL_User.
    ConfigurationVariableLevel level = CFGLEVEL_System;
    mdlSystem_getCfgVarLevel(&level, u"TRELVAMOND_LOG_FILE");
    EXPECT_EQ(level, CFGLEVEL_User);
    EXPECT_EQ(std::string(gSettings.cLogFileArgument), log);
}

// Both files have the same content and are passed at the same position, so the file name alone
// decides whether the file is opened. This matters because the host's own program path can stand
// on the command line where a design file is looked for.
TEST_F(Startup, DesignFileArgumentIsOpenedUnlessItIsTheHostProgram)
{
    // The model name "Plan" is what the listing is searched for later, so the content must keep a
    // model of that name. It is a valid design file for the simulated host, which means that the
    // program name is refused by its name and not because the content cannot be read.
    const char* design = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\nend\n";
    for (const char* name : {"MicroStation.exe", "Plan.dgn.txt"}) {
        std::ofstream(dir / name) << design;
        // The active model is dropped before each name is tried, so a model opened in one round
        // cannot be taken for the result of the next.
        dgnhost_resetActiveModel();
        // "x" just fills the place before the file, which makes the path the third of three
        // arguments.
        std::vector<std::string> all{"plugin", "x", (dir / name).string()};
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        main_parseArguments(3, argv.data());
        // The quotes belong to the search text. They keep the file name Plan.dgn.txt, should the
        // listing show it, from being taken for the model.
        bool opened = testSupport::utf8(dgnhost_listMasterFile()).find("\"Plan\"") != std::string::npos;
        // The comparison gives the expected answer per round: false for MicroStation.exe and true
        // for Plan.dgn.txt. The name is added to the message, since both rounds fail on the same
        // line.
        EXPECT_EQ(opened, std::string(name) == "Plan.dgn.txt") << name;
    }
}

// ---- another loaded copy ---------------------------------------------------------------

TEST_F(Startup, AnotherCopyInNonGraphicalModeIsUnloadedWithoutAQuestion)
{
    // The other copy has to be loaded before start(), because the search for other copies is part
    // of the start-up.
    dgnhost_loadTask(u"Orvalith_PE");
    // These arguments match the form that the argument table lists as non-graphical: MS_INITAPPS
    // followed by "-ij". Nobody is there to answer a question in this mode, so the start-up has to
    // decide by itself.
    start({"MS_INITAPPS", "-ijnothing.txt"});
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    auto q = queued();
    ASSERT_FALSE(q.empty());
    // The text that goes with this command is the task to be unloaded: the other copy here, this
    // copy in the cancel test. It stands at the front, ahead of what the rest of the start-up
    // queues.
    EXPECT_EQ(q.front(), (std::pair<unsigned, std::string>{0x79020000, "Orvalith_PE"}));
    // This copy carries on with its session although the other one is still loaded at this point;
    // the unload is queued and takes effect when the queues run.
    EXPECT_TRUE(hasLine(steps(), "Setting function hooks"));
    runQueues();
    // Both tasks are looked up, so an unload aimed at the wrong copy, or at both, would be
    // noticed.
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"Orvalith_PE"));
    EXPECT_TRUE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
}

// In graphics mode the choice is left to the user, and cancelling gives way to the copy that was
// there first. This copy then skips its session part, closes its log in the ordinary way and
// queues its own unload.
TEST_F(Startup, AnotherCopyInGraphicsModeAsksAndCancelUnloadsThisCopy)
{
    dgnhost_loadTask(u"Orvalith");
    // The expectations inside the inspector run only if the dialog opens. Without this flag a
    // start-up that never asked would pass them unnoticed. The lambda holds a reference to it, so
    // it has to outlive start().
    bool asked = false;
    // The inspector, like the button press below, is set up before start(), because the dialog
    // opens and is answered while start() is still running.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        asked = true;
        EXPECT_EQ(db->title, u"Trelvamond: Launch Options");
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, 59300),
                  u"Trelvamond has detected another version of Trelvamond already loaded.\n\nPlease choose which "
                  u"version you wish to use.");
        // The toggle starts switched off, so the user has to tick it before anything about
        // automatic start is changed. The two tests that tick it show what it does for either
        // choice.
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59600), u"0");
    });
    // Button 60001 is the cancel button; the tests that confirm a choice press 60000.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    start();
    EXPECT_TRUE(asked);
    // The session's part is skipped; the closing line is written.
    std::vector<std::string> numbered = steps();
    // The session's steps must be missing, but the log must still end with its closing line, so a
    // reader can tell a start that gave way from one that broke off.
    EXPECT_FALSE(hasLine(numbered, "Setting function hooks"));
    ASSERT_FALSE(numbered.empty());
    EXPECT_EQ(numbered.back(), "Completed load sequence for Trelvamond v8.0.1.77");
    // The queue is compared as a whole: this copy's unload is its one entry, so none of the idle
    // commands of an ordinary start-up may be waiting for a plug-in that is about to go.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x79020000, "TRELVAMOND"}}));
    // With no hook registered the host has nothing to call in this copy during the unload, which
    // is why the shutdown log checked below has to be empty.
    EXPECT_EQ(dgnhost_hookRegistrationCount(), 0);
    // The host unloads this copy; no unload hook was registered, so its
    // unload sequence does not run.
    runQueues();
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
    EXPECT_TRUE(section("Trelvamond Shutdown Log").empty());
}

// Choosing this copy leads to two actions on the other one, in different ways: a command is sent
// to it at once, and its unload is queued. The order matters, since the other copy must still be
// loaded to act on the command.
TEST_F(Startup, AnotherCopyInGraphicsModeThisOneChosenQuietsAndUnloadsTheOther)
{
    dgnhost_loadTask(u"Orvalith_CE");
    dgnhost_loadTask(u"Orvalith_DE");   // the last one found is the other copy
    // Radio button 59400 stands for this copy; the later test that chooses the other copy uses
    // 59401.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");
    // With the toggle ticked, the copy that was not chosen also loses its automatic start. For the
    // other copy that is done by the command checked below.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    start();
    // One command for two loaded copies: Orvalith_CE was found first and is not addressed. The
    // assertion also protects the index used in the following lines.
    ASSERT_EQ(dgnhost_sentCommandCount(), 1);
    // In the command table above, 0x03090000 is TRELVAMOND AUTOSTART. It goes to the other task
    // with the argument QUIET.
    EXPECT_EQ(dgnhost_getSentCommand(0)->commandNumber, 0x03090000u);
    EXPECT_EQ(dgnhost_getSentCommand(0)->text, u"QUIET");
    EXPECT_EQ(dgnhost_getSentCommand(0)->taskId, u"Orvalith_DE");
    // front() is enough here, because this copy goes on to a full start and queues its own
    // commands behind the unload of the other one.
    EXPECT_EQ(queued().front(), (std::pair<unsigned, std::string>{0x79020000, "Orvalith_DE"}));
    EXPECT_TRUE(hasLine(steps(), "Setting function hooks"));
}

}  // namespace

namespace {

// The first test runs without a server folder and with the optional steps switched off; this one
// supplies the server folder, a group, a job and window reordering, and so covers the other branch
// of those steps. The variables have to be defined and the files written before start(), which
// reads them once on its way through.
TEST_F(Startup, ServerConfigurationIconsGroupJobAndWindowOrderSteps)
{
    std::filesystem::create_directories(dir / "server" / "Config");
    // The single assignment in this file is followed to the end: the value has to arrive in
    // gSettings.sStandardsDir unchanged, as "/nowhere/". The folder does not exist, so the value
    // must be taken over without regard to that.
    std::ofstream(dir / "server" / "Config" / "Global Configuration.cfg") << "TRELVAMOND_STANDARDS_DIR = /nowhere/\n";
    // The closing slash belongs to the value. The expected paths below hold exactly one slash
    // between the folder and "Config".
    define("TRELVAMOND_SERVER_DIR", (dir / "server").string() + "/");
    // The variable already has an entry, as it may on a real host, so the start-up has to add to
    // the list and not replace it.
    define("MS_ICONRSCLIST", "host.rsc");
    define("_TRELVAMOND_USERS_ALLOW_GROUPS", "1");
    // The value mixes a space, a comma and a semicolon on purpose. The log has to show it whole,
    // while the user name checked below takes just the part before the first separator.
    define("_TRELVAMOND_USERS_CURRENT_GROUP", "Survey Team,Roads;Design");
    define("_TRELVAMOND_TOOLS_REORDERALLWINDOWS", "1");
    std::ofstream(dir / "night.repjob") << "job\n";
    start({"MS_INITAPPS", "-ij" + (dir / "night.repjob").string()});
    std::vector<std::string> numbered = steps();
    const std::string config = (dir / "server").string() + "/Config/Global Configuration.cfg";
    // Presence is checked here and not order; the order of the ordinary steps is held by the first
    // test. The plain texts are wrapped in std::string because the elements of the braced list
    // must have one common type for the loop to deduce it, and the others are already strings.
    for (const std::string& line :
         {"Config file will be read from '" + config + "'",
          "Version file will be read from '" + (dir / "server").string() + "/Config/Version.cfg'",
          std::string("Config file read successfully"), std::string("Checking for server updates"),
          std::string("Server update check complete"),
          "Reading Report Job file at '" + (dir / "night.repjob").string() + "'",
          std::string("Setting active user group as 'Survey Team,Roads;Design'"),
          std::string("Queueing window reordering")})
        EXPECT_TRUE(hasLine(numbered, line)) << line;
    // The global configuration was processed into the block.
    EXPECT_EQ(gSettings.sStandardsDir, std::u16string(u"/nowhere/"));
    // _TRELVAMOND_CONFIG_FILE is defined with its default at level User.
    WString value;
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"_TRELVAMOND_CONFIG_FILE"), SUCCESS);
    EXPECT_EQ(testSupport::utf8(value), config);
    // The starting value again differs from the expected one, so a lookup that stored nothing
    // would fail the check.
    ConfigurationVariableLevel level = CFGLEVEL_System;
    mdlSystem_getCfgVarLevel(&level, u"_TRELVAMOND_CONFIG_FILE");
    EXPECT_EQ(level, CFGLEVEL_User);
    // The icons are added once.
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"MS_ICONRSCLIST"), SUCCESS);
    // The new entry comes after the existing one, separated by a semicolon. Its $(...) reference
    // is kept unexpanded in the stored value. An exact comparison also rules out a second copy of
    // the entry.
    EXPECT_EQ(testSupport::utf8(value), "host.rsc;" + std::string("$(TRELVAMOND_CLIENT_BIN_PATH)TrelvamondIcons.rsc"));
    // The group's first token is the user name.
    EXPECT_STREQ(gSettings.User, "Survey Team");
    // The path after "-ij" has to reach the report file code unchanged, which shows that the job
    // was really opened and not just mentioned in the log.
    EXPECT_EQ(repFile_lastOpenedJob(), (dir / "night.repjob").string());
    // 0x03111a00 is TRELVAMOND TOOLS WINDOWSFRONT in the command table. The first test, without
    // the reorder variable, logs that the step is skipped and does not have this command in its
    // queue.
    EXPECT_TRUE(isQueued(0x03111a00));
}

// This is the counterpart of the test in which this copy is chosen with the toggle ticked. Now
// this copy gives way, so it removes its own automatic start directly and sends no command to
// anyone. Three traces have to go: the configuration file below the host folder and the entries in
// two host variables.
TEST_F(Startup, AnotherCopyChosenWithTheToggleRemovesThisCopysAutoStart)
{
    std::filesystem::create_directories(dir / "config" / "appl");
    std::ofstream(dir / "config" / "appl" / "Trelvamond Startup.cfg") << "# off\n";
    // The host folder is defined with its closing slash, and the start-up file is looked for below
    // it in config/appl, where it was written above.
    define("MSDIR", dir.str() + "/");
    // The entry stands between two foreign ones, so the test can see that both neighbours survive
    // and keep their order.
    define("_USTN_FIRSTDGNFILE", "Tools;TRELVAMOND;Maps");
    // Here the entry is in lower case and stands alone. The name has to be matched without regard
    // to case, and removing it leaves an empty list.
    define("_USTN_NEWDGNFILE", "trelvamond");
    dgnhost_loadTask(u"Orvalith_PE");
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    start();
    // An exact comparison of the queue: the other copy must not be unloaded, and no idle command
    // of this copy may be left waiting.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x79020000, "TRELVAMOND"}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "config" / "appl" / "Trelvamond Startup.cfg"));
    WString value;
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"_USTN_FIRSTDGNFILE"), SUCCESS);
    // "Tools;TRELVAMOND;Maps" becomes "Tools;Maps;": the remaining entries are written back one by
    // one, each followed by a semicolon, so the result ends in a separator that the original did
    // not have.
    EXPECT_EQ(value, u"Tools;Maps;");
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"_USTN_NEWDGNFILE"), SUCCESS);
    // The lookup still succeeds and gives an empty text, so the variable stays defined when its
    // last entry is removed.
    EXPECT_EQ(value, u"");
    // The AUTOSTART command is meant for another copy. Giving way concerns this copy's own
    // settings, so nothing may be sent.
    EXPECT_EQ(dgnhost_sentCommandCount(), 0);
    EXPECT_FALSE(hasLine(steps(), "Setting function hooks"));
}

}  // namespace

namespace {

// An answer of 1 from the client check means that an unload is already on its way. That is not a
// failure: the session part is left out, the log ends with the ordinary closing line, and the host
// process keeps running.
TEST_F(Startup, ClientCheckThatScheduledAnUnloadSkipsTheSessionButClosesTheLog)
{
    // The answer has to be set before start(), because the check runs during the start-up.
    serverConfigHarness_setClientInstallAnswer(1);
    start();
    std::vector<std::string> numbered = steps();
    EXPECT_TRUE(hasLine(numbered, "Update check complete, returned 1"));
    EXPECT_TRUE(hasLine(numbered, "Unload has been scheduled"));
    EXPECT_FALSE(hasLine(numbered, "Setting function hooks"));
    ASSERT_FALSE(numbered.empty());
    EXPECT_EQ(numbered.back(), "Completed load sequence for Trelvamond v8.0.1.77");
    EXPECT_EQ(dgnhost_hookRegistrationCount(), 0);
    // No status is asked for, so a null pointer is passed; the one question is whether the process
    // was told to end. The failed check in the next test has to end it.
    EXPECT_FALSE(dgnhost_processEndRequested(nullptr));
}

// The answer 0x8000 is a failure, unlike the 1 in the test before. The plug-in runs its unload
// sequence and also asks the host process to end, because a batch run without its plug-in would
// otherwise finish as if the work had been done.
TEST_F(Startup, FailedClientCheckUnloadsAndEndsTheProcessWithOne)
{
    serverConfigHarness_setClientInstallAnswer(0x8000);
    // The job argument puts the start in the non-graphical form that a batch run uses. The job
    // file is not created, since the start-up has to stop before reading it.
    start({"MS_INITAPPS", "-ijjob.txt"});
    std::vector<std::string> numbered = steps();
    ASSERT_FALSE(numbered.empty());
    // The last numbered line is the error and not the closing line for a completed load, which is
    // how the log shows that the start-up broke off here.
    EXPECT_EQ(numbered.back(), "Error checking for client install, unloading....");
    // The shutdown log has content, so the unload sequence ran although start() never got as far
    // as registering hooks. In the cancel test the unload is left to the host and this section
    // stays empty.
    EXPECT_FALSE(section("Trelvamond Shutdown Log").empty());
    EXPECT_EQ(dgnhost_scheduleUnloadCount(), 1);
    // The status starts at 0, the value that stands for success, so the 1 expected below can only
    // come from the request itself.
    int status = 0;
    ASSERT_TRUE(dgnhost_processEndRequested(&status));
    // A batch processor must not take the failure for success.
    EXPECT_EQ(status, 1);
    // The early way out has to close the log too. A write to a closed log returns 0x8000, the same
    // answer as after an ordinary start.
    EXPECT_EQ(generalLog_write(true, 0, u"after"), 0x8000);
}

}  // namespace
