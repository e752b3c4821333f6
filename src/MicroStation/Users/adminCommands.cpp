// adminCommands: the administration, clear and tool-box key-ins.
#include "adminCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "adminDialog.h"
#include "command.h"
#include "errorMsg.h"
#include "fileDict.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlNativeWindow.h"
#include "mdlSystemTask.h"
#include "msDialog.h"
#include "server.h"
#include "serverConfig.h"
#include "settingsFile.h"
#include "tlConfig.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "users.h"
#include "usersFunc.h"
#include "usersTypes.h"

namespace
{
constexpr UInt64 CMD_RUNPROGRAM = 0x03060000;
constexpr UInt64 CMD_LAUNCHPROGRAM = 0x030d0000;
constexpr UInt64 CMD_REORDER_WINDOWS = 0x03111a00;
constexpr UInt64 CMD_DISCIPLINES_FILEDSN = 0x03150a04;
constexpr UInt32 TOOLBOX_CREATE_ATTRIBUTE = 0x20000;

// The tool boxes by the four tool rights (view, conform, reporting,
// drafting as bits 3 to 0) for users and for administrators.
constexpr int TOOLBOX_USER[16] = {200, 215, 213, 214, 209, 211, 210, 212, 201, 203, 204, 208, 202, 206, 205, 207};
constexpr int TOOLBOX_ADMIN[16] = {242, 241, 239, 240, 235, 237, 236, 238, 217, 219, 230, 234, 218, 232, 231, 233};

struct ToolboxState
{
    int openId = 0;   // the box last opened
};
ToolboxState& toolbox()
{
    static ToolboxState s;
    return s;
}

// The connect dialog runs first when nobody is logged in.
bool loggedIn() { return loginDialog_loggedIn() || (server_openConnectDialog() == 0 && loginDialog_loggedIn()); }

bool hasRight(UserPrivilege right, const TChar* name)
{
    if (gSettings.userProfile.privileges & right)
        return true;
    errorMsg_noPrivilege(name);
    return false;
}

std::u16string expanded(const TChar* text)
{
    TChar out[512] = {};
    if (tlConfig_expandN(out, text, 255) != TLLIB_SUCCESS)
        return {};
    return out;
}

std::u16string fullName() { return usersFunc_wide(gSettings.userProfile.fullName); }

void queueProgram(UInt64 command, const std::u16string& line)
{
    mdlDialog_cmdNumberQueue(false, command, line.c_str(), CMDQUEUE_ALL_TASKS);
}

void sendProgram(const std::u16string& line)
{
    mdlInput_sendSynchronizedKeyin((u"TRELVAMOND RUNPROGRAM " + line).c_str(), 0, 0, mdlSystem_getCurrTaskID());
}

std::u16string inQuotes(const std::u16string& text) { return u"\"" + text + u"\""; }

// The product's variables in a temporary configuration file; empty when it
// cannot be written.
std::u16string productVariablesFile(const TChar* nameFilter)
{
    TChar file[512] = {};
    if (tlFile_getTemporaryFilename(file, nullptr, u"cfg") != TLLIB_SUCCESS ||
        tlConfig_outputSubset(file, nameFilter, nullptr, static_cast<TLSTRING_WILDCARD_Level>(3), false, false,
                              false) != TLLIB_SUCCESS)
        return {};
    return file;
}

void showInKestrup(const std::u16string& file)
{
    std::u16string editor = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe");
    if (editor.empty() || file.empty())
        return;
    TChar line[2048] = {};
    tlTChar_snprintf(line, 2047, u"\"%s\" \"DEFAULT:%s\" \"USER:%s\"", editor.c_str(), file.c_str(),
                     fullName().c_str());
    queueProgram(CMD_RUNPROGRAM, line);
}
}  // namespace

int cmd_trelvamond_administration(const TChar*)
{
    if (!loggedIn())
        return 0;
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
    sendProgram(inQuotes(serverConfig_getAdministrationFile()));
    return 0;
}

int cmd_trelvamond_administration_viewcurrentsettings(const TChar*)
{
    if (!loggedIn())
        return 0;
    showInKestrup(productVariablesFile(u"[_]TRELVAMOND_*"));
    return 0;
}

int cmd_trelvamond_administration_viewcurrentconfig(const TChar*)
{
    if (!loggedIn())
        return 0;
    std::u16string file = productVariablesFile(u"[_]TRELVAMOND_*");
    if (!file.empty())
        sendProgram(inQuotes(file));
    return 0;
}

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
    command_startExternalProgram(url);
    return 0;
}

int cmd_trelvamond_clear_settings(const TChar*)
{
    TChar path[512] = {};
    settingsFile_getPath(path);
    const TChar* text = nullptr;
    std::string system;
    std::error_code error;
    if (mdlFile_getSystemPath(system, path) == SUCCESS && std::filesystem::exists(system, error)) {
        users_blockSaveSettings(true);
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
    if (choice == 1) {
        mdlDialog_cmdNumberQueue(false, CMD_DISCIPLINES_FILEDSN, u"", CMDQUEUE_ALL_TASKS);
        return 0;
    }
    std::u16string administrator = expanded(u"$(TRELVAMOND_SERVER_DIR)bin/Dsnvolt.exe");
    if (administrator.empty())
        return 0;
    TChar folders[512] = {};
    tlConfig_getString(u"_TRELVAMOND_FILEDSN_DIR", folders, 511);
    std::u16string folder = expanded(folders);
    size_t blank = folder.find_first_of(u" \t");
    if (blank != std::u16string::npos)
        folder.resize(blank);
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

// ---- the tool box ----------------------------------------------------------------------------

int adminCommands_toolboxId(UInt32 privileges)
{
    int index = ((privileges & (USERPRIV_MODIFY_STANDARD | USERPRIV_VIEW_STANDARD)) ? 8 : 0) |
                ((privileges & USERPRIV_CONFORM) ? 4 : 0) | ((privileges & USERPRIV_REPORTING) ? 2 : 0) |
                ((privileges & USERPRIV_DRAFTING) ? 1 : 0);
    bool manager = privileges & (USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER);
    return manager ? TOOLBOX_ADMIN[index] : TOOLBOX_USER[index];
}

int cmd_trelvamond_dialog_toolbox(const TChar* unparsed)
{
    std::u16string argument = unparsed ? unparsed : u"";
    if (loggedIn()) {
        int chosen = adminCommands_toolboxId(gSettings.userProfile.privileges);
        if (argument == u"0")
            gSettings.iTrelvamondToolbox = 0;
        else if (argument == u"1")
            gSettings.iTrelvamondToolbox = 1;
        else if (argument.empty())
            gSettings.iTrelvamondToolbox = !gSettings.iTrelvamondToolbox;
        for (const int* table : {TOOLBOX_USER, TOOLBOX_ADMIN})
            for (int i = 0; i < 16; ++i)
                if (MSDialog* open = mdlDialog_find(table[i], nullptr)) {
                    mdlDialog_close(open);
                    i = 16;
                }
        if (gSettings.iTrelvamondToolbox && mdlDialog_open(nullptr, chosen))
            toolbox().openId = chosen;
    }
    mdlWindow_reorganizeApplicationArea();
    bool reorder = false;
    if (tlConfig_getBoolean(u"_TRELVAMOND_TOOLS_REORDERALLWINDOWS", &reorder) == TLLIB_SUCCESS && reorder)
        mdlDialog_cmdNumberQueue(false, CMD_REORDER_WINDOWS, u"", CMDQUEUE_ALL_TASKS);
    return 0;
}

void loginHooks_toolboxDialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    bool reorder = false;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        message->u.create.interests |= TOOLBOX_CREATE_ATTRIBUTE;
        break;
    case DIALOG_MESSAGE_DOCKEDEXTENT:
        if ((message->u.dockedExtent.dockPosition == 3 || message->u.dockedExtent.dockPosition == 4) &&
            tlConfig_getBoolean(u"_TRELVAMOND_TOOLS_REORDERALLWINDOWS", &reorder) == TLLIB_SUCCESS && reorder) {
            message->u.dockedExtent.extentFlag = 0;
            mdlDialog_cmdNumberQueue(false, CMD_REORDER_WINDOWS, u"", CMDQUEUE_ALL_TASKS);
        }
        break;
    default:
        message->msgUnderstood = false;
        break;
    }
}
