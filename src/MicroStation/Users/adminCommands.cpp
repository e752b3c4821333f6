// adminCommands: the administration, clear and tool-box key-ins.
#include "adminCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "adminDialog.h"
#include "commandNumbers.h"
#include "dialogIds.h"
#include "disciplineDialog.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "externalProgram.h"
#include "featureCache.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlNativeWindow.h"
#include "mdlSystemTask.h"
#include "msDialog.h"
#include "msWindow.h"
#include "server.h"
#include "serverConfig.h"
#include "settingsFile.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "users.h"
#include "usersFunc.h"
#include "usersTypes.h"

namespace {
// Bit that loginHooks_toolboxDialog adds to a tool box's interests when the box is created.
constexpr UInt32 TOOLBOX_CREATE_ATTRIBUTE = 0x20000;

// Kept as a pointer, not a copy, so the object handed over must outlive its use. While it is null
// the menu command reads no path and reloads nothing.
const AdminCommands_MenuFile* menuFile = nullptr;  // adminCommands_setMenuFile

// The tool boxes by the four tool rights (view, conform, reporting,
// drafting as bits 3 to 0) for users and for administrators.
constexpr int TOOLBOX_USER[16] = {200, 215, 213, 214, 209, 211, 210, 212, 201, 203, 204, 208, 202, 206, 205, 207};
// Indexed like TOOLBOX_USER, so a change of order in one table must be made in the other too.
// Conform and reporting together give index 6: box 210 for a user, 236 for an administrator.
constexpr int TOOLBOX_ADMIN[16] = {242, 241, 239, 240, 235, 237, 236, 238, 217, 219, 230, 234, 218, 232, 231, 233};

struct ToolboxState
{
    int openId = 0;  // the box last opened
};
// The state is a function-local static: it is built on the first call and shared by later ones.
ToolboxState& toolbox()
{
    static ToolboxState s;
    return s;
}

// The connect dialog runs first when nobody is logged in.
bool loggedIn() { return loginDialog_loggedIn() || (server_openConnectDialog() == 0 && loginDialog_loggedIn()); }

// Tests the login's privilege bits and reports a missing right itself, so callers just return
// without a message of their own. They ask loggedIn() first, joined with ||, so that somebody who
// did not connect gets no message about rights. The name is the wording for that message and takes
// no part in the test.
bool hasRight(UserPrivilege right, const TChar* name)
{
    if (gSettings.userProfile.privileges & right)
        return true;
    errorMsg_noPrivilege(name);
    return false;
}

// Replaces configuration variables in the text. A failed expansion comes back as an empty string,
// which the callers that build a program path take as "nothing to start".
std::u16string expanded(const TChar* text)
{
    TChar out[512] = {};
    if (tlConfig_expandN(out, text, 255) != TLLIB_SUCCESS)
        return {};
    return out;
}

std::u16string fullName() { return tlConv_fromNarrow(gSettings.userProfile.fullName); }

// Queues the command by its number with the line as its argument, so it runs from the host's queue
// and not inside the calling key-in. The line must already carry its own quotes.
void queueProgram(UInt64 command, const std::u16string& line)
{
    mdlDialog_cmdNumberQueue(false, command, line.c_str(), CMDQUEUE_ALL_TASKS);
}

// Unlike queueProgram this goes through the key-in text to the current task. The line is appended
// after the command words as it stands, so paths with blanks need inQuotes first.
void sendProgram(const std::u16string& line)
{
    mdlInput_sendSynchronizedKeyin((u"TRELVAMOND RUNPROGRAM " + line).c_str(), 0, 0, mdlSystem_getCurrTaskID());
}

std::u16string inQuotes(const std::u16string& text) { return u"\"" + text + u"\""; }

// The product's variables in a temporary configuration file; empty when it
// cannot be written.
std::u16string productVariablesFile(const TChar* nameFilter)
{
    // Two steps that must both succeed: a temporary name, then the variables matching the filter
    // written to it. The file is not removed here, because the program that shows it is started
    // afterwards and still has to read it.
    TChar file[512] = {};
    if (tlFile_getTemporaryFilename(file, nullptr, u"cfg") != TLLIB_SUCCESS ||
        tlConfig_outputSubset(file, nameFilter, nullptr, static_cast<TLSTRING_WILDCARD_Level>(3), false, false,
                              false) != TLLIB_SUCCESS)
        return {};
    return file;
}

// Does nothing when the editor path or the file is empty, so the result of productVariablesFile
// can be passed in unchecked. The file goes in as the DEFAULT part and the login's full name as
// USER.
void showInKestrup(const std::u16string& file)
{
    std::u16string editor = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe");
    if (editor.empty() || file.empty())
        return;
    TChar line[2048] = {};
    // The limit is one less than the zeroed buffer, so the line stays terminated when a long path
    // fills it.
    tlTChar_snprintf(line, 2047, u"\"%s\" \"DEFAULT:%s\" \"USER:%s\"", editor.c_str(), file.c_str(),
                     fullName().c_str());
    queueProgram(CMD_RUNPROGRAM, line);
}
}  // namespace

int cmd_trelvamond_administration(const TChar*)
{
    if (!loggedIn())
        return 0;
    // An open dialog is reused and not opened twice. The update below runs in both cases, so
    // repeating the key-in also refreshes a dialog that is already on screen.
    if (!mdlDialog_find(ADMINDIALOG_ID, nullptr))
        mdlDialog_open(nullptr, ADMINDIALOG_ID);
    adminDialog_updateAdminDialog();
    return 0;
}

int cmd_trelvamond_administration_editdefaultsettings(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    std::u16string editor = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe");
    if (editor.empty())
        return 0;
    std::u16string global = serverConfig_getAdministrationFile();
    // The administration file is named twice, as DEFAULT and as CURRENT, while showInKestrup
    // passes no CURRENT part. That is why this command builds its own line.
    TChar line[2048] = {};
    tlTChar_snprintf(line, 2047, u"\"%s\" \"DEFAULT:%s\" \"CURRENT:%s\" \"USER:%s\"", editor.c_str(), global.c_str(),
                     global.c_str(), fullName().c_str());
    queueProgram(CMD_LAUNCHPROGRAM, line);
    return 0;
}

int cmd_trelvamond_administration_editdefaultconfig(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    // No editor is named: the quoted file itself is the argument of the run-program key-in.
    sendProgram(inQuotes(serverConfig_getAdministrationFile()));
    return 0;
}

int cmd_trelvamond_administration_viewcurrentsettings(const TChar*)
{
    if (!loggedIn())
        return 0;
    // An empty file name, from a failed write, is dropped inside showInKestrup.
    showInKestrup(productVariablesFile(u"_|TRELVAMOND_*"));
    return 0;
}

int cmd_trelvamond_administration_viewcurrentconfig(const TChar*)
{
    if (!loggedIn())
        return 0;
    std::u16string file = productVariablesFile(u"_|TRELVAMOND_*");
    // The test is needed here because inQuotes turns an empty name into a pair of quotes, and the
    // key-in would then be sent for no file.
    if (!file.empty())
        sendProgram(inQuotes(file));
    return 0;
}

// Works without a login. There are two separate failures, each with its own message: the variable
// is not defined, or it is defined but its file does not exist.
int cmd_trelvamond_administration_help_releasenotes(const TChar*)
{
    TChar value[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_README_FILE", value, 511) != TLLIB_SUCCESS) {
        TChar text[512] = {};
        tlTChar_snprintf(text, 511,
                         u"WARNING: Couldn't find workspace configuration variable: '%s'.\n\nPlease set this variable "
                         u"to the Release Notes location, which is usually in the 'Docs' directory of the Trelvamond "
                         u"install directory.",
                         u"_TRELVAMOND_README_FILE");
        errorMsg_logInfo(text);
        return 0;
    }
    // The value may itself contain variables, so it is expanded before the file is looked for and
    // shown in the warning.
    std::u16string file = expanded(value);
    if (!tlFile_exists(file.c_str())) {
        TChar text[1024] = {};
        tlTChar_snprintf(text, 1023,
                         u"WARNING: Couldn't find Release Notes in:\n'%s'.\n\nCheck that the file exists and that the "
                         u"workspace configuration variable: '%s' has been set correctly.",
                         file.c_str(), u"_TRELVAMOND_README_FILE");
        errorMsg_logInfo(text);
        return 0;
    }
    queueProgram(CMD_LAUNCHPROGRAM, inQuotes(file));
    return 0;
}

// Needs no login. The address is handed on as read from the configuration, without the extra
// expansion that the release notes path gets.
int cmd_trelvamond_administration_help_website(const TChar*)
{
    TChar url[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_WEBSITE_URL", url, 511) != TLLIB_SUCCESS) {
        TChar text[512] = {};
        // The example address is empty (no address of a vendor is built in).
        tlTChar_snprintf(text, 511,
                         u"WARNING: Couldn't find website definition.\n\nCheck that the workspace configuration "
                         u"variable:\n'%s'\nhas been set to a valid internet URL, eg:",
                         u"_TRELVAMOND_WEBSITE_URL");
        errorMsg_logInfo(text);
        return 0;
    }
    externalProgram_start(url);
    return 0;
}

// Picks one of three texts: deleted, could not be deleted, or not there any more. Each has exactly
// one '%s', which the single message call at the end fills with the path; a new text must keep to
// that.
int cmd_trelvamond_clear_settings(const TChar*)
{
    TChar path[512] = {};
    settingsFile_getPath(path);
    const TChar* text = nullptr;
    std::string system;
    std::error_code error;
    if (mdlFile_getSystemPath(system, path) == SUCCESS && std::filesystem::exists(system, error)) {
        // Saving is blocked before the file is removed; otherwise a later save in this session
        // would write the settings back and undo the deletion. The block is not lifted here, which
        // is why the message asks for a restart.
        users_blockSaveSettings(true);
        // Both conditions count: remove() returns false when there was nothing to delete, and sets
        // the error code when the system refused.
        text = std::filesystem::remove(system, error) && !error
                   ? u"The following settings file was deleted:\n '%s'.\n\nRestart Trelvamond now to initialise all "
                     u"dialog settings."
                   : u"Couldn't delete settings file:\n '%s'.\n\nTry closing MicroStation before trying again.";
    } else {
        text = u"Couldn't delete settings file:\n '%s'.\n\nThis settings file has already been deleted.";
    }
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK, text, path);
    return 0;
}

int cmd_trelvamond_clear_cache(const TChar*)
{
    fileDict_deleteAllCacheFiles();
    return 0;
}

int cmd_trelvamond_database_edit(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Edit Data Sources",
                                     u"This option will allow you to modify the Data Sources either directly, or "
                                     u"through ODBC Data Source Administrator. Please select your preferred method:",
                                     u"Open the ODBC Data Source Administrator", u"Modify the File DSNs manually",
                                     nullptr, nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return 0;
    // The radio value follows the order of the labels: 0 is the ODBC administrator, 1 the manual
    // way, which only opens the folder command and needs none of the paths below.
    if (choice == 1) {
        mdlDialog_cmdNumberQueue(false, CMD_DISCIPLINES_EDIT_EXPLOREFILEDSN, u"", CMDQUEUE_ALL_TASKS);
        return 0;
    }
    std::u16string administrator = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Dsnvolt.exe");
    if (administrator.empty())
        return 0;
    TChar folders[512] = {};
    tlConfig_getString(u"_TRELVAMOND_FILEDSN_DIR", folders, 511);
    std::u16string folder = expanded(folders);
    // The value is cut at the first blank or tab, so of several folders separated that way the
    // first is used.
    size_t blank = folder.find_first_of(u" \t");
    if (blank != std::u16string::npos)
        folder.resize(blank);
    // Trailing separators are stripped from a copy so that the last separator left is the one
    // before the folder's own name. For "D:/Data/Dsn/" the copy becomes "D:/Data/Dsn", the
    // separator found is at index 7, and the result is "D:/Data/Database", a sibling of the
    // folder. Without the stripping it would be "D:/Data/Dsn/Database". A name with no separator
    // gives plain "Database".
    std::u16string trimmed = folder;
    while (!trimmed.empty() && (trimmed.back() == u'/' || trimmed.back() == u'\\'))
        trimmed.pop_back();
    size_t slash = trimmed.find_last_of(u"/\\");
    std::u16string database = (slash == std::u16string::npos ? u"" : trimmed.substr(0, slash + 1)) + u"Database";
    TChar line[2048] = {};
    tlTChar_snprintf(line, 2047, u"\"%s\" \"%s\" \"%s\"", administrator.c_str(), folder.c_str(), database.c_str());
    sendProgram(line);
    return 0;
}

// ---- help, support and the menu file --------------------------------------------------------

namespace {
// Optional function called with the About dialog after it is found or opened; null skips the call.
AdminCommands_AboutLoginLine aboutLoginLine = nullptr;
// Running levels from this value up count as high; below it, levelWord names them.
constexpr int LOG_HIGH = 2;

void sendKeyin(const std::u16string& keyin)
{
    mdlInput_sendSynchronizedKeyin(keyin.c_str(), 0, 0, mdlSystem_getCurrTaskID());
}

// The variable is sent unexpanded inside the quotes, and the document name follows it directly.
// The folder in the variable must therefore end with a separator.
void runFromCache(const TChar* document)
{
    sendKeyin(u"TRELVAMOND RUNFROMCACHE \"$(_TRELVAMOND_DOCS_DIR)" + std::u16string(document) + u"\"");
}

// The user's configured folder, or the default below the application data folder when none is set.
// Both the Explorer command and the deletion of old logs use it, so they work on the same place.
std::u16string logFolder()
{
    TChar folder[512] = {};
    tlConfig_getExpandedWithDefault(folder, u"TRELVAMOND_LOG_FILE_DIR",
                                    u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Log Files", nullptr,
                                    CFGLEVEL_User, false, false, false, 511);
    return folder;
}

// Names 0 as Low and every other value as Medium. It has no word for the high level, which the
// texts below write out themselves.
const TChar* levelWord(int level) { return level != 0 ? u"Medium" : u"Low"; }

// The logging options of the running plug-in: lowered back to the
// configured level, or raised to high until the next start.
void loggingOptions()
{
    // A reference into the settings, so an assignment below changes the level of the running
    // plug-in at once. The configuration variable is read here but not written.
    int& running = gSettings.config.iLogFileDebugLevel;
    TChar value[32] = {};
    // A variable that is not defined counts as level 0, shown as Low.
    int configured =
        tlConfig_getString(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", value, 31) == TLLIB_SUCCESS ? tlTChar_atoi(value) : 0;
    int explore = 0, clear = 0;
    if (running >= LOG_HIGH) {
        TChar text[1024] = {};
        // When the configured level is itself high there is nothing to go back to, so the box only
        // informs and its answer is ignored. With a configured level of 1 and a running level of
        // 2, the other branch offers to return to Medium.
        if (configured == LOG_HIGH) {
            tlTChar_snprintf(text, 1023,
                             u"The logging level has been set to the highest allowed value by the global "
                             u"configuration variable:\n%s\n\nYou will always get detailed logging, but this may "
                             u"impact performance on all machines.\n\nTo lower the debug level, you will need to "
                             u"edit the configuration variable in your Trelvamond Kestrup.",
                             u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL");
            tlDialogMsgBox_promptOKCancel(&explore, u"Logging Options", text,
                                          u"Open Windows Explorer to the current logging directory", nullptr, nullptr,
                                          TLDIALOG_MSGBOX_ICON_INFORMATION);
        } else {
            tlTChar_snprintf(text, 1023,
                             u"The logging level is currently set to the highest allowed value.\n\nDo you wish to "
                             u"lower the current logging level back to the current default value of %s?",
                             levelWord(configured));
            if (tlDialogMsgBox_promptOKCancel(&explore, u"Logging Options", text,
                                              u"Open Windows Explorer to the current logging directory", nullptr,
                                              nullptr, TLDIALOG_MSGBOX_ICON_QUESTION) == ACTIONBUTTON_OK)
                running = configured;
        }
    } else {
        std::u16string text =
            std::u16string(u"In order to diagnose problems with specific datasets, Trelvamond can temporarily "
                           u"increase the amount of logging information that is stored on the current machine. This "
                           u"may make Trelvamond slower when running Batch Reports and Conforming, however it "
                           u"greatly increases the amount of data that is logged.\n\nWhen Trelvamond is restarted, "
                           u"the logging level will return to its default level of logging.") +
            u"\n\n" + u"Current logging level:" + levelWord(running) + u"\n" + u"Proposed temporary logging level:" +
            u"High" + u"\n" + u"\n\nDo you wish to increase the logging level temporarily now?";
        // The two ticks are treated differently: clearing the logs needs OK, since it is tested
        // inside this branch, while the Explorer tick is tested after all the branches.
        if (tlDialogMsgBox_toggleOKCancel(&explore, &clear, nullptr, nullptr, u"Logging Options", text.c_str(),
                                          u"Open Windows Explorer to the current logging directory",
                                          u"Clear all current log files", nullptr, nullptr,
                                          TLDIALOG_MSGBOX_ICON_QUESTION) == ACTIONBUTTON_OK) {
            running = LOG_HIGH;
            errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                                 u"Current logging level: High\n\nThe logging level will reset to the default level "
                                 u"when Trelvamond is restarted, or when the Advanced Logging Options tool is "
                                 u"revisited.");
            if (clear) {
                int deleted = 0;
                tlFile_remove((logFolder() + u"/*").c_str(), 0, false, &deleted, nullptr);
                // The count comes back from the removal; with no file deleted, no message appears.
                if (deleted > 0)
                    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                                         u"%d log files successfully deleted", deleted);
            }
        }
    }
    // Stands outside the branches so that the log folder can be opened whether the level was
    // raised, lowered or left alone.
    if (explore)
        mdlDialog_cmdNumberQueue(false, CMD_FILE_EXPLORE, logFolder().c_str(), CMDQUEUE_ALL_TASKS);
}

// The four diagnostic tools of the advanced support options.
void advancedSupport()
{
    // Four independent ticks, handled one after the other in the order shown, so several tools can
    // start from one answer.
    int values = 0, debugLog = 0, logging = 0, recorder = 0;
    if (tlDialogMsgBox_toggleOKCancel(&values, &debugLog, &logging, &recorder, u"Technical Support Options",
                                      u"Choose one or more of the diagnostic tools below:",
                                      u"Show active MicroStation configuration variable values",
                                      u"Create a MicroStation debug log showing the read order of all configuration "
                                      u"files",
                                      u"View the Advanced Logging Options",
                                      u"Start the Windows Problem Steps Recorder (Windows 7 and higher)",
                                      TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return;
    if (values) {
        TChar filter[512] = u"*[TRELVAMOND,Trelvamond,trelvamond]*";
        // Cancel here gives up the export alone; the other ticked tools still run. The filter is
        // sent as typed, so a blank one leaves the export key-in without an argument.
        if (tlDialogMsgBox_textOKCancel(filter, nullptr, u"Trelvamond Configuration",
                                        u"Enter a filter string to restrict results to a matching set of "
                                        u"configuration variables (supporting wildcards '*' and '?'), or leave blank "
                                        u"to show all current MicroStation configuration variables.\n\nAfter "
                                        u"clicking 'OK', you will need to enter an output file name.",
                                        u"Filter:", nullptr, nullptr, nullptr, nullptr, nullptr,
                                        TLDIALOG_MSGBOX_ICON_QUESTION) == ACTIONBUTTON_OK)
            sendKeyin(u"TRELVAMOND CONFIG EXPORT " + std::u16string(filter));
    }
    if (debugLog)
        sendKeyin(u"TRELVAMOND CONFIG DEBUGLAUNCH");
    if (logging)
        loggingOptions();
    if (recorder)
        sendKeyin(u"TRELVAMOND STARTEXTERNALPROGRAM PSR.EXE");
}
}  // namespace

int cmd_trelvamond_administration_prompt_disablecreatenewdisciplinecfg(const TChar*)
{
    if (!loggedIn())
        return 0;
    // The flag is stored inverted: nonzero means the prompt is off. Each call flips it.
    int& disabled = gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig;
    disabled = !disabled;
    // The manager dialog may be closed; when it is open, its items are synchronized so that they
    // show the new state.
    if (MSDialog* manager = mdlDialog_find(DISCIPLINEDIALOG_MANAGER, nullptr))
        mdlDialog_itemsSynch(manager);
    return 0;
}

int cmd_trelvamond_administration_help_about(const TChar*)
{
    MSDialog* dialog = mdlDialog_find(ABOUT_DIALOG_ID, nullptr);
    if (!dialog)
        dialog = mdlDialog_open(nullptr, ABOUT_DIALOG_ID);
    if (aboutLoginLine)
        aboutLoginLine(dialog);
    return 0;
}

void adminCommands_setAboutLoginLine(AdminCommands_AboutLoginLine show) { aboutLoginLine = show; }

int cmd_trelvamond_administration_help_manual(const TChar*)
{
    runFromCache(u"Trelvamond for MicroStation Reference Guide.pdf");
    return 0;
}

int cmd_trelvamond_administration_help_quick(const TChar*)
{
    runFromCache(u"Trelvamond for MicroStation Help.chm");
    return 0;
}

int cmd_trelvamond_administration_help_techsupport(const TChar*)
{
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(
            &choice, nullptr, u"Technical Support Options",
            u"Technical support for Trelvamond can be obtained by contacting your nearest "
            u"Trelvamond vendor, which is listed on the Kelvra website.\n\nAlternatively, "
            u"problems may be diagnosed or recorded through the Advanced Support Options tool. "
            u"This may assist us in replicating your problem.\n\nPlease choose your "
            u"preferred method of obtaining support below:",
            u"View the website for Trelvamond Technical Support", u"Open the Advanced Support Options tool", nullptr,
            nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return 0;
    // Choice 0 is the first label, the website; the other label leads to the diagnostic tools.
    if (choice == 0) {
        TChar url[512] = {};
        tlConfig_getString(u"_TRELVAMOND_TECHSUPPORT_URL", url, 511);
        sendKeyin(u"TRELVAMOND STARTEXTERNALPROGRAM " + std::u16string(url));
        return 0;
    }
    advancedSupport();
    return 0;
}

// Opens the menu file in the text editor, then waits in a message box while the user edits. The
// reload has to come after that box, or it would read the file before the changes are saved.
// Cancel leaves the loaded menu as it is.
int cmd_trelvamond_profile_editmenufile(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_CONFIGURE, u"Configure"))
        return 0;
    TChar menu[512] = {}, templ[512] = {};
    if (menuFile)
        menuFile->getPath(menu, templ, u"TRELVAMOND_MENU_FILE");
    sendProgram(inQuotes(tlConv_cutAt(menu, 257)));
    if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                             u"The Trelvamond menu text should now be open in your Text Editor.\n\nOnce you have "
                             u"finished any changes, Press 'OK' to reload the Trelvamond menu after changes to the "
                             u"menu file have been completed.") == ACTIONBUTTON_OK) {
        if (menuFile) {
            menuFile->getPath(menu, templ, u"TRELVAMOND_MENU_FILE");
            menuFile->load();
        }
    }
    return 0;
}

// Passing null takes the menu file away again; editmenufile tests for that.
void adminCommands_setMenuFile(const AdminCommands_MenuFile* file) { menuFile = file; }

int cmd_trelvamond_profile_viewconfigfile(const TChar*)
{
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"View Current Configuration",
                                     u"This option will allow you to view the current configuration either directly, "
                                     u"or through the Kestrup dialog box. This configuration represents the current "
                                     u"settings after all workspace configuration files have been read. Please select "
                                     u"your preferred method:",
                                     u"Open the Kestrup Editor", u"View the configuration as a text file", nullptr,
                                     nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return 0;
    // Written after the box was confirmed, so a cancelled command leaves no temporary file behind.
    std::u16string file = productVariablesFile(u"[TRELVAMOND_LOG_FILE_MAXSIZE,_TRELVAMOND_*]");
    if (file.empty())
        return 0;
    if (choice == 1) {
        sendProgram(inQuotes(file));
        return 0;
    }
    std::u16string editor = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe");
    if (editor.empty())
        return 0;
    // The same parts as in showInKestrup, but sent as a key-in to the current task and not queued
    // by number.
    TChar line[2048] = {};
    tlTChar_snprintf(line, 2047, u"\"%s\" \"DEFAULT:%s\" \"USER:%s\"", editor.c_str(), file.c_str(),
                     fullName().c_str());
    sendProgram(line);
    return 0;
}

// ---- a discipline's configuration ------------------------------------------------------------

int cmd_trelvamond_disciplines_edit_config(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    std::string name;
    int storage = 0;
    // Without a selected row there is no discipline to edit, and the command ends quietly.
    if (!disciplineDialog_selectedRow(name, storage))
        return 0;
    const std::u16string discipline = tlConv_fromNarrow(name.c_str());
    TChar folder[512] = {}, file[1024] = {};
    // At most 510 units are copied into the 512, which leaves room for the separator added next
    // and for the terminator.
    tlTChar_copyN(folder, gSettings.config.sDisciplinesDir, 510);
    tlFile_ensureLastDirSeparator(folder);
    tlFile_buildName(file, nullptr, folder, discipline.c_str(), u"cfg");
    // The question appears only for a missing file, because the && stops at the first test when
    // the file exists.
    if (!tlFile_exists(file) &&
        errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                             u"No existing configuration file has been found for discipline: '%s'\n\nDo you wish to "
                             u"create one now?",
                             discipline.c_str()) == ACTIONBUTTON_OK)
        disciplineFile_promptForNewConfig(folder, discipline.c_str(), file, false);
    // Tested again because the user may have declined, or the creation may not have produced the
    // file. One warning covers both cases.
    if (!tlFile_exists(file)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The config file:\n '%s'\ndoes not exist.", file);
        return 0;
    }
    showInKestrup(file);
    return 0;
}

// ---- the tool box ----------------------------------------------------------------------------

namespace {
// The smallest user-interface area (character cells) in which a tool box
// keeps its own size, and the size it takes on a smaller one (pixels).
constexpr int SMALL_AREA_COLUMNS = 18, SMALL_AREA_ROWS = 12;
constexpr int SMALL_TOOLBOX_WIDTH = 300, SMALL_TOOLBOX_HEIGHT = 60;

// True needs both a readable variable and a true value, so an undefined variable means no
// reordering.
bool reorderAllWindows()
{
    bool reorder = false;
    return tlConfig_getBoolean(u"_TRELVAMOND_TOOLS_REORDERALLWINDOWS", &reorder) == TLLIB_SUCCESS && reorder;
}

void fitToSmallScreen(MSDialog* toolboxDialog)
{
    int columns = 0, rows = 0;
    // One short side is enough: 40 columns by 10 rows is resized because 10 is below 12, while
    // exactly 18 by 12 keeps the box's own size. If the host cannot tell the area, the box is left
    // alone.
    if (mdlWindow_userInterfaceAreaGet(&columns, &rows, 0) != SUCCESS ||
        (columns >= SMALL_AREA_COLUMNS && rows >= SMALL_AREA_ROWS))
        return;
    BSIRect extent{};
    mdlWindow_extentGet(&extent, toolboxDialog);
    // The far corner is computed from the current origin, so the box changes size but not place.
    // An origin of (100, 50) gives the corner (400, 110).
    extent.corner = Point2d{extent.origin.x + SMALL_TOOLBOX_WIDTH, extent.origin.y + SMALL_TOOLBOX_HEIGHT};
    mdlWindow_extentSet(toolboxDialog, &extent);
}
}  // namespace

// Builds the table index from the rights; viewing and modifying standards share the top bit.
// Administrator and user manager rights do not enter the index, they pick the table. Viewing
// standards plus drafting is 8 + 1 = 9: box 203 for a user, 219 for a manager.
int adminCommands_toolboxId(UInt32 privileges)
{
    int index = ((privileges & (USERPRIV_MODIFY_STANDARD | USERPRIV_VIEW_STANDARD)) ? 8 : 0) |
                ((privileges & USERPRIV_CONFORM) ? 4 : 0) | ((privileges & USERPRIV_REPORTING) ? 2 : 0) |
                ((privileges & USERPRIV_DRAFTING) ? 1 : 0);
    bool manager = privileges & (USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER);
    return manager ? TOOLBOX_ADMIN[index] : TOOLBOX_USER[index];
}

// "0" turns the box off, "1" on, and no argument toggles it. Any other argument keeps the setting,
// but the box is still closed and, if switched on, opened again to suit the current rights.
// Without a login the setting and the open box stay as they are, and just the window arrangement
// below runs.
int cmd_trelvamond_dialog_toolbox(const TChar* unparsed)
{
    std::u16string argument = unparsed ? unparsed : u"";
    MSDialog* opened = nullptr;
    if (loggedIn()) {
        int chosen = adminCommands_toolboxId(gSettings.userProfile.privileges);
        if (argument == u"0")
            gSettings.iTrelvamondToolbox = 0;
        else if (argument == u"1")
            gSettings.iTrelvamondToolbox = 1;
        else if (argument.empty())
            gSettings.iTrelvamondToolbox = !gSettings.iTrelvamondToolbox;
        // Both tables are searched, not just the chosen id, since the open box may belong to other
        // rights than the present ones.
        for (const int* table : {TOOLBOX_USER, TOOLBOX_ADMIN})
            for (int i = 0; i < 16; ++i)
                if (MSDialog* open = mdlDialog_find(table[i], nullptr)) {
                    mdlDialog_close(open);
                    // Ends the inner loop only, so the search goes on in the second table.
                    i = 16;
                }
        // The pointer stays null when the box is switched off or could not be opened, and the size
        // step at the end is then skipped.
        if (gSettings.iTrelvamondToolbox && (opened = mdlDialog_open(nullptr, chosen)))
            toolbox().openId = chosen;
    }
    mdlWindow_reorganizeApplicationArea();
    if (reorderAllWindows())
        mdlDialog_cmdNumberQueue(false, DRAFTCMD_REORDER_WINDOWS, u"", CMDQUEUE_ALL_TASKS);
    // Comes after the reorganization of the application area, so the size is set on the box where
    // that step left it.
    if (opened)
        fitToSmallScreen(opened);
    return 0;
}

// Claims the message first and gives up the claim in the default case, so a new case needs no line
// for it, but one that leaves the message to the host must clear the flag.
void loginHooks_toolboxDialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE: message->u.create.interests |= TOOLBOX_CREATE_ATTRIBUTE; break;
    case DIALOG_MESSAGE_DOCKEDEXTENT:
        // Applies when the proposed position is the top or bottom edge and the box is already
        // docked somewhere. The dialog pointer is tested before its position is read, and the
        // configuration variable is looked up last, once the cheaper tests have passed.
        if ((message->u.dockedExtent.dockPosition == DOCKPOS_Top ||
             message->u.dockedExtent.dockPosition == DOCKPOS_Bottom) &&
            message->db && message->db->dockPosition != DOCKPOS_NotDocked && reorderAllWindows()) {
            message->u.dockedExtent.extentFlag = 0;
            // Queued, so the windows are reordered after this message has been answered and not in
            // the middle of the docking.
            mdlDialog_cmdNumberQueue(false, DRAFTCMD_REORDER_WINDOWS, u"", CMDQUEUE_ALL_TASKS);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}
