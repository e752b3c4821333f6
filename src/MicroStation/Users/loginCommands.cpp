// loginCommands: the database key-ins of the login.
#include "loginCommands.h"
#include "commandNumbers.h"
#include "usersFunc.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

#include "buildBanner.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlSystemTask.h"
#include "msCfgVar.h"
#include "server.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlString.h"
#include "tlTChar.h"
#include "usersLogin.h"

namespace {

void log(const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    generalLog_writeVAList(true, 2, format, args);
    va_end(args);
}

// One of these job flags is enough for cmd_trelvamond_database_autologin to try a login without a
// user name or a database, and it silences the missing-key line in chooseKind.
bool builtInUser() { return gSettings.bJobReportUser || gSettings.bJobCertifyUser || gSettings.bJobSigningUser; }

// Takes its text by value, so the caller's string stays as it was. The 16-bit units are lowered
// one by one, which keeps the length unchanged.
std::u16string lowered(std::u16string text)
{
    for (char16_t& c : text)
        c = static_cast<char16_t>(std::towlower(c));
    return text;
}

// Member of a ";" list, comparing exactly or ignoring case.
bool inGroupList(const TChar* list, const char* login, bool ignoreCase)
{
    // A null list counts as empty text. Entries are compared as they stand, so blanks around a ";"
    // are part of the name.
    std::u16string all = list ? list : u"";
    std::u16string name = tlConv_fromNarrow(login);
    size_t start = 0;
    // The limit is inclusive because a list ending in ";" has an empty last entry: for "A;" the
    // second pass starts at 2, the size, where substr is still valid and gives an empty text.
    while (start <= all.size()) {
        size_t end = all.find(u';', start);
        std::u16string entry = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (ignoreCase ? lowered(entry) == lowered(name) : entry == name)
            return true;
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// The kind of automatic login: what proves it and whether it is a group
// login; false when it cannot be tried.
bool chooseKind(UsersCredential& credential, bool& group)
{
    const char* user = gSettings.User;
    std::u16string login = tlConv_fromNarrow(user);
    credential = UsersCredential{};
    // The key is taken as proof up front; only the workspace-group branch below drops it again.
    if (gSettings.LoginKey[0])
        credential = UsersCredential{UsersCredential::Key, gSettings.LoginKey};
    const TChar* groups = gSettings.config.sUsersCurrentGroup;
    if (!gSettings.config.bUsersAllowGroups) {
        log(u"Individual (%s)", login.c_str());
        group = false;
    } else if (groups[0]) {
        // The comparison is exact here, so a login "Draft" is not found in a list holding "draft"
        // and goes on as an individual.
        if (inGroupList(groups, user, false)) {
            log(u"Group (%s) logging in as defined by workspace", login.c_str());
            // Membership of the workspace's list decides this login, so a remembered key is not
            // passed on with it.
            credential = UsersCredential{};
            group = true;
            return true;
        }
        // With workspace groups defined and no match, an individual needs a key. Returning false
        // skips users_autoLogin and leads the command into its failure branch.
        if (!gSettings.LoginKey[0])
            return false;
        log(u"Individual (%s) logging in, does not match allowed workspace groups", login.c_str());
        group = false;
    } else {
        // Nothing tells a group from a user here, so the login is marked as a group while a key
        // found above stays in the credential.
        log(u"Individual or group (%s) logging in, no workspace group defined", login.c_str());
        group = true;
    }
    // A key is the only proof the automatic login accepts for a user; the
    // public 32-bit hash never is.
    if (credential.kind == UsersCredential::None && !group && user[0] && !builtInUser())
        log(u"*** No login key for user '%s': set the password again to enable automatic login", login.c_str());
    // True means that the login can be tried, even without a key; the result of users_autoLogin
    // decides.
    return true;
}

void reportMissingSettings()
{
    std::u16string missing;
    auto add = [&](const TChar* entry) {
        if (!missing.empty())
            missing += u"\n";
        missing += entry;
    };
    if (!gSettings.User[0])
        add(u"User Name");
    if (!gSettings.LoginKey[0])
        add(u"Password");
    // Either a database name or a discipline satisfies the command's own check, so this entry
    // appears only when both are empty.
    if (!gSettings.cDatabaseNameA[0] && !gSettings.Discipline[0])
        add(u"Discipline");
    // Reached when the settings are filled in but the login still failed, so that the message does
    // not show an empty list.
    if (missing.empty())
        add(u"Login / User Manager settings");
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047,
                     u"ERROR: The following settings need to be revised:\n%s.\n\nPlease set this before attempting to "
                     u"run %s in batch mode again.",
                     missing.c_str(), gSettings.cProductName);
    errorMsg_logInfo(text);
}

// Null until loginCommands_setStartupJobs is called. Only the pointer is kept, so the structure
// must outlive its use here.
const LoginCommands_StartupJobs* startupJobs = nullptr;

// What a batch run without a job is told.
void printBatchUsage()
{
    TChar logFile[512] = {};
    tlConfig_getExpandedWithDefault(logFile, u"TRELVAMOND_LOG_FILE",
                                    u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Log Files\\batch report.log",
                                    nullptr, CFGLEVEL_User, true, false, false, 511);
    tlTChar_printf(u"%s batch mode.\n\n", buildBanner_get());
    tlTChar_printf(u"Command Line Syntax: MSBATCH TRELVAMOND J<Report Job File> [L<Log file>] [CERTIFY]\n\n");
    tlTChar_printf(u"Options:\n");
    tlTChar_printf(u"<Report Job File> - Full path to a report job file (*.repjob). No default.\n");
    tlTChar_printf(u"<Log File>        - Full path to the output log file (*.log). Default: %s.\n", logFile);
    tlTChar_printf(u"CERTIFY           - Certifies design files that are 100%% correct. Default: FALSE.\n\n\n");
    tlTChar_printf(u"Example:\n");
    tlTChar_printf(u"MSBATCH TRELVAMOND JC:\\temp\\test.repjob LC:\\temp\\test.log CERTIFY\n\n");
    // Pushes buffered output out before runStartupJob, the caller, asks for the exit.
    std::fflush(stdout);
}

// The extension of the start-up job, lower case.
std::string jobExtension(const char* job)
{
    std::string name = job;
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.rfind('.');
    // A dot before the last separator belongs to a folder: in "C:\jobs.v2\run" the dot is at 7 and
    // the separator at 10, so there is no extension. "C:\temp\Test.RepJob" gives "repjob".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = name.substr(dot + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a signed char can hold for non-ASCII letters.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// A batch run goes on with its start-up job once logged in: a report job
// ("repjob") or a key-in file ("cmd", "keyin"); any other extension runs
// nothing.
void runStartupJob()
{
    // The automatic login calls this after a failure too, so the login state is checked here and
    // not left to the caller.
    if (gSettings.bGraphicsMode || !loginDialog_loggedIn())
        return;
    const char* job = gSettings.cStartupJobFile;
    if (!job[0]) {
        errorMsg_logInfo(u"ERROR: No report job specified.\n");
        printBatchUsage();
        mdlSystem_exit(1);
        return;
    }
    std::string extension = jobExtension(job);
    if (extension == "repjob") {
        if (startupJobs)
            startupJobs->runReportJob(job);
    } else if (extension == "cmd" || extension == "keyin") {
        errorMsg_logInfoV(u"Reading and executing Keyin file at '%s'", tlConv_fromNarrow(job).c_str());
        if (startupJobs)
            startupJobs->runKeyinFile(job);
    }
}

// With database storage the discipline takes the database's name, so that code reading either
// setting after the login sees the same one.
void afterDatabaseLogin()
{
    if (gSettings.storageMode == StorageMode_Database && gSettings.cDatabaseNameA[0] &&
        std::strcmp(gSettings.Discipline, gSettings.cDatabaseNameA) != 0)
        tlString_copyNA(gSettings.Discipline, gSettings.cDatabaseNameA,
                        int(sizeof gSettings.Discipline) - 1);  // same size
}
}  // namespace

int cmd_trelvamond_database_autologin(const TChar* unparsed)
{
    // With automatic login off the command ends here, and a start-up job is not run either.
    if (!gSettings.AutoLogin)
        return 0;
    log(u"*** Beginning auto-login type: %s", unparsed ? unparsed : u"");
    // A user name needs a database or a discipline beside it; a built-in job user needs neither.
    bool ready = (gSettings.User[0] && (gSettings.cDatabaseNameA[0] || gSettings.Discipline[0])) || builtInUser();
    UsersCredential credential;
    bool group = false;
    bool loggedIn = false;
    if (!ready)
        log(u"Invalid (User or DB not set)");
    else if (chooseKind(credential, group))
        loggedIn = users_autoLogin(gSettings.User, credential, gSettings.cDatabaseNameA, gSettings.Discipline,
                                   gSettings.config.lists.pFileDsnDir, gSettings.bJobReportUser,
                                   gSettings.bJobCertifyUser, gSettings.bJobSigningUser, group) == 0;
    // users_autoLogin reports success as 0. A false chooseKind or incomplete settings leave
    // loggedIn false and share the failure handling below.
    if (loggedIn) {
        afterDatabaseLogin();
        if (gSettings.bGraphicsMode && loginDialog_loggedIn())
            mdlDialog_cmdNumberQueue(false, CMD_DIALOG_TOOLBOX, u"-1", CMDQUEUE_ALL_TASKS);
    } else if (gSettings.bGraphicsMode) {
        // In graphics mode a failure is not final: the connect dialog is queued so that the user
        // can log in by hand.
        mdlDialog_cmdNumberQueue(false, CMD_DATABASE_CONNECT, nullptr, CMDQUEUE_ALL_TASKS);
    } else {
        reportMissingSettings();
        // A batch run that cannot log in ends with status 1.
        mdlSystem_exit(1);
    }
    runStartupJob();
    // The key-in returns 0 after a failed login as well; a batch run shows the failure through its
    // exit status.
    return 0;
}

// Passing null takes the registration back, after which runStartupJob starts nothing.
void loginCommands_setStartupJobs(const LoginCommands_StartupJobs* jobs) { startupJobs = jobs; }

int cmd_trelvamond_database_connect(const TChar*)
{
    server_openConnectDialog();
    return 0;
}

int cmd_trelvamond_database_disconnect(const TChar*)
{
    server_disconnectDatabase();
    return 0;
}
