// usersLogin: logging a user of the user list in.
//
// The login's states (gSettings.biDatabaseLogin, biDisciplineLogin; both 0
// is logged out, loginDialog_loggedIn reads them):
//   LoggedOut   the start state, and after server_disconnectDatabase.
//   Checking    users_login (users_autoLogin for the start-up's names):
//               the user list (none at all: the User Manager is queued),
//               the user and credential (users_getUserProfile), the
//               standard (standardAllowed); a refusal stays LoggedOut.
//   Connecting  the native discipline (loginNative) or the database
//               (loginDatabase); a failure stays LoggedOut.
//   LoggedIn    announce sets biDisciplineLogin (native) or biDatabaseLogin;
//               afterLogin then runs the user's start-up steps.
// Transitions:
//   LoggedOut -> Checking -> Connecting -> LoggedIn   users_login
//   LoggedIn -> LoggedOut                             server_disconnectDatabase
//                                                     (DATABASE DISCONNECT, the login
//                                                     dialog's Disconnect, the unload)
#include "usersLogin.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "commandNumbers.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "disciplinesUpdateThread.h"
#include "errorMsg.h"
#include "featureTable.h"
#include "ftmVersion.h"
#include "generalLog.h"
#include "kvDomain.h"
#include "kvWinAPI.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRun.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msOutput.h"
#include "serverConfig.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlTChar.h"
#include "toolsMessages.h"
#include "users.h"
#include "usersDialog.h"
#include "usersPassword.h"

namespace {
// generalLog_begin in users_login and generalLog_end in finish must get this same name and level,
// or the section opened would not be the one closed.
constexpr const TChar* LOGIN_SECTION = u"Trelvamond Login";

// Serves an unknown login name and a wrong password alike, as both end as Proof::Mismatch; the box
// does not tell the user which of the two it was.
constexpr const TChar* TEXT_GENERAL =
    u"The Trelvamond Server could not log you on.\n\nPlease check your login name and password, or contact your "
    u"System Administrator if this message recurs.";
constexpr const TChar* TEXT_EMPTY = u"The Trelvamond Server could not log you on: the password field is empty.";
// Takes precedence over the other two texts: a failed attempt with the group flag and a name gets
// this one, even when the cause was an empty password.
constexpr const TChar* TEXT_GROUP =
    u"Trelvamond could not log you in.\n\nPlease check that you are in the correct MicroStation workspace and that "
    u"the correct Trelvamond user group has been defined. Contact your System Administrator if this message recurs.";

// In the patterns of this code %s takes a wide TChar string and %S a narrow char string. The
// arguments are not type checked, so a mix-up compiles and then misreads the memory.
void log(const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    generalLog_writeVAList(true, 2, format, args);
    va_end(args);
}

// The command is only queued, so a dialog requested during the login opens after the login code
// has returned, not in the middle of it.
void queue(UInt64 command) { mdlDialog_cmdNumberQueue(false, command, nullptr, CMDQUEUE_ALL_TASKS); }

void messageCentre(const std::u16string& text)
{
    // The one text is passed as both the brief and the detailed message, and no alert box is
    // raised.
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text.c_str(), text.c_str(), OUTPUTMESSAGE_ALERT_None);
}

// The result is an own string copied out of the local buffer. Callers that pass c_str() on must
// keep that string alive for as long as the pointer is used.
template <typename... Args>
std::u16string format(const TChar* pattern, Args... args)
{
    TChar buffer[1024] = {};
    tlTChar_sprintf(buffer, pattern, args...);
    return buffer;
}

// The login's result: the section closes and the ribbon refreshes on every return.
int finish(int result)
{
    // The ribbon is synchronised while the log section is still open, so anything it logs stays
    // inside the section. The result passes through unchanged, which lets users_login leave with a
    // single return statement.
    tlDialog_syncRibbon();
    generalLog_end(LOGIN_SECTION, 2);
    return result;
}

// Mismatch is also the starting value of the search in users_getUserProfile, so a name that is not
// in the list needs no state of its own. Empty is kept apart because it has its own message.
enum class Proof
{
    Accepted,
    Mismatch,
    Empty
};

// The member's proof by the credential; an empty password and none keep
// the group rule, before any key check.
Proof checkCredential(const UserProfile& member, const UsersCredential& credential, bool groupLogin, char* keyOut)
{
    // A credential of kind None counts as empty even if its text is set, and so does a password or
    // key with a null or zero-length text.
    bool empty = credential.kind == UsersCredential::None || !credential.text || !credential.text[0];
    if (empty)
        return (groupLogin && (member.privileges & USERPRIV_GROUP)) ? Proof::Accepted : Proof::Empty;
    // The stored key check decides the rule. Once a profile has one, the older hash and length are
    // no longer consulted, so a failed check cannot be rescued by a matching hash.
    if (member.passwordCheck[0]) {
        bool match = credential.kind == UsersCredential::Password
                         ? usersPassword_verifyPassword(member.passwordCheck, credential.text, keyOut)
                         : usersPassword_verifyKey(member.passwordCheck, credential.text);
        // usersPassword_verifyPassword is handed keyOut itself, but usersPassword_verifyKey is
        // not. The remembered key is therefore copied here, so that both ways hand the caller a
        // key. keyOut must have room for the text and its terminator.
        if (match && keyOut && credential.kind == UsersCredential::Key)
            std::strcpy(keyOut, credential.text);
        return match ? Proof::Accepted : Proof::Mismatch;
    }
    // Without a key check in the profile there is nothing to compare a key with, so it is refused
    // and not tried as a password.
    if (credential.kind == UsersCredential::Key)
        return Proof::Mismatch;
    // The 32-bit hash alone is shared by many passwords: the length must match too.
    bool match = tlMath_encodeAString(credential.text) == member.passwordHash &&
                 std::strlen(credential.text) == member.passwordLength;
    return match ? Proof::Accepted : Proof::Mismatch;
}

// Only adds privileges to what out already holds; no profile is copied in. The cell names tested
// here must therefore be in out beforehand. With a library and a marker cell but no watermark
// cell, the user gets USERPRIV_REPORTING and USERPRIV_PLACE_CERTIFY_MARKERS, but not
// USERPRIV_CERTIFY.
void grantBuiltInUser(UserProfile* out)
{
    log(u"*** Auto-login user is defined");
    out->privileges |= USERPRIV_REPORTING;
    if (out->certifyCellLibrary[0] && out->certifyMarkerCell[0]) {
        out->privileges |= USERPRIV_PLACE_CERTIFY_MARKERS;
        if (out->certifyWatermarkCell[0])
            out->privileges |= USERPRIV_CERTIFY;
    }
}

// Changes the full name only and decides nothing about access; it runs once the user has been
// accepted. It takes effect when the group was asked for, the profile has the group privilege and
// the setting is on.
void applyWindowsAuthentication(UserProfile* out, bool groupAttempt)
{
    TChar value[16] = {};
    // An undefined or empty value and exactly "0" mean off; any other text means on. So "1" is on,
    // and "00" is on too, because its second character is set.
    bool on = tlConfig_getString(u"_TRELVAMOND_WINDOWS_AUTHENTICATION", value, 15) == TLLIB_SUCCESS && value[0] &&
              !(value[0] == u'0' && !value[1]);
    if (!groupAttempt || !(out->privileges & USERPRIV_GROUP) || !on) {
        log(u"*** Skipping Windows Authentication step");
        return;
    }
    log(u"*** Calling kvDomain_getCurrentLoginName()");
    char name[256] = {};
    int result = kvDomain_getCurrentLoginName(name, 128);
    // A nonzero result is logged but does not stop the login; the computer's name is then fetched
    // into the same buffer to serve as the full name.
    if (result != 0) {
        log(u"*** Login name returned %d", result);
        kvWinAPI_getComputerNameA(name);
    }
    (void)tlConv_copyNarrowN(out->fullName, sizeof out->fullName, name);  // a fixed field: cut intended
    log(u"*** Full Name: '%S'", out->fullName);
}

// Membership in a comma or semicolon list, ignoring case.
bool inList(const char* list, const char* name)
{
    std::string all = list;
    size_t start = 0;
    // The <= is deliberate: for "A," the search resumes at 2, which equals the size, and substr
    // still validly yields an empty last entry. For "A,B;C" the entries are "A", "B" and "C".
    // Blanks are not trimmed, so they count in the comparison.
    while (start <= all.size()) {
        size_t end = all.find_first_of(",;", start);
        std::string entry = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (strcasecmp(entry.c_str(), name) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// One flag is enough. Such a login skips the user list and the credential in users_getUserProfile,
// the standard and discipline locks, and the prompt to renew an old password.
bool isBuiltIn(bool report, bool certify, bool signing) { return report || certify || signing; }

// The locks the login enforces for a user of the list (groups and the
// built-in job users have none).
bool standardAllowed(bool builtIn)
{
    // Reads the profile from gSettings, so it must run after users_getUserProfile has filled it;
    // earlier it would judge the previous user's locks.
    const UserProfile& p = gSettings.userProfile;
    const char* standard = gSettings.cStandardA;
    // The lock applies only when the privilege is set, the list has text and a real standard is
    // chosen. With "ISO;DIN" as the list, "iso" passes and "ANSI" is refused. An empty standard is
    // ruled out before inList, where it would match an empty entry.
    if (builtIn || (p.privileges & USERPRIV_GROUP) || !(p.privileges & USERPRIV_LOCK_STANDARD) ||
        !p.lockedStandards[0] || !standard[0] || !std::strcmp(standard, "(Unnamed)") ||
        !std::strcmp(standard, "[New...]") || !std::strcmp(standard, "[Edit...]") ||
        inList(p.lockedStandards, standard))
        return true;
    std::u16string s = tlConv_fromNarrow(standard), allowed = tlConv_fromNarrow(p.lockedStandards);
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"ERROR: The standard '%s' is not available for the current user.\n\nThe allowed standards "
                         u"are: '%s'",
                         s.c_str(), allowed.c_str());
    return false;
}

// Used on the database path, where the database name stands in as the discipline name. The native
// path does not come here; it leaves the check to disciplines_load.
bool disciplineAllowed(const char* discipline, bool builtIn)
{
    const UserProfile& p = gSettings.userProfile;
    if (builtIn || (p.privileges & USERPRIV_GROUP) || disciplines_isAllowed(discipline, &p))
        return true;
    std::u16string d = tlConv_fromNarrow(discipline), allowed = tlConv_fromNarrow(p.lockedDisciplines);
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"ERROR: The discipline '%s' is not available for the current user.\n\nThe allowed "
                         u"disciplines are: '%s'",
                         d.c_str(), allowed.c_str());
    return false;
}

// Missing and Refused lead to different ends in users_login: after Missing the login goes on to
// the database, after Refused it stops.
enum class Native
{
    Loaded,
    Missing,
    Refused
};

// The native store: the discipline's folder, its lock and its configuration.
Native loginNative(const char* discipline, bool builtIn)
{
    TChar folder[256] = {};
    std::u16string name = tlConv_fromNarrow(discipline);
    // When no active folder is reported, the path is built from the disciplines directory and the
    // name, so the check and the warning below have a path to work with.
    if (disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, name.c_str()) != TLLIB_SUCCESS)
        tlFile_buildName(folder, nullptr, gSettings.config.sDisciplinesDir, name.c_str(), nullptr);
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined returns false
    // and is treated like a missing folder.
    if (!std::filesystem::is_directory(tlConv_toNarrow(folder), ec)) {
        std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The discipline named '%s' could not be found in the standard '%s'.\n\nSearch "
                             u"path:\n '%s'",
                             name.c_str(), standard.c_str(), folder);
        return Native::Missing;
    }
    // The discipline lock is disciplines_load's own check, for every
    // native login (groups and the built-in job users have none).
    UserProfile unlocked = gSettings.userProfile;
    // The lock is lifted in the local copy only. gSettings.userProfile keeps its privilege bits,
    // which later code goes on reading.
    if (builtIn || (unlocked.privileges & USERPRIV_GROUP))
        unlocked.privileges &= ~USERPRIV_LOCK_DISCIPLINES;
    if (disciplines_load(discipline, &unlocked) != TLLIB_SUCCESS)
        return Native::Refused;
    // Set only after a successful load, so a missing or refused discipline leaves the storage mode
    // as it was.
    gSettings.storageMode = StorageMode_Native;
    return Native::Loaded;
}

// The steps run from cheap to costly: name, lock, attach. The settings are written last, so each
// failure returns with the storage mode, type and database name unchanged.
bool loginDatabase(const std::string& database, const TChar* fileDsnList, bool builtIn)
{
    if (database.empty()) {
        log(u"*** Database connection failed, no name defined");
        int answer = errorMsg_logMessage(
            u"ERROR: Please enter an ODBC data source name, eg: 'Trelvamond Demo', or pick one from the drop down "
            u"list.\n\nThe ODBC data source name appears under:\n'Control Panel > ODBC > User DSN > Name \n\nTo set "
            u"up a new datasource now, click 'Yes'.\n\nDo you wish to create a new data source?",
            MSGBOX_YESNO, MSGBOX_ICON_Warning, 0);
        // Yes only queues the command that creates a data source. This login still fails, and the
        // user has to log in again afterwards.
        if (answer == ACTIONBUTTON_YES)
            queue(CMD_DATABASE_EDIT);
        return false;
    }
    // Checked before attaching, so that no connection is opened to a database the user may not
    // use.
    if (!disciplineAllowed(database.c_str(), builtIn))
        return false;
    std::u16string name = tlConv_fromNarrow(database.c_str());
    std::u16string attempting = format(u"Attempting to connect to database '%s'. Please wait...", name.c_str());
    mdlOutput_printf(MSG_FIELD_Status, attempting.c_str());
    std::string dsns = fileDsnList ? tlConv_toNarrow(fileDsnList) : std::string();
    log(u"*** Attaching to DB: %s in %S", name.c_str(), dsns.c_str());
    // The call gets a writable copy, so database itself cannot be altered and still holds the
    // given name when it is stored below. The length passed includes the terminator: a name of 4
    // characters passes 5.
    std::string attach = database;
    if (tlDB_attachDatabaseA(attach.data(), static_cast<int>(attach.size() + 1), dsns.c_str()) != TLLIB_SUCCESS) {
        log(u"*** Database connection failed");
        messageCentre(format(u"Connection to database '%s' failed.", name.c_str()));
        return false;
    }
    log(u"*** DB '%s' attached successfully", name.c_str());
    gSettings.storageMode = StorageMode_Database;
    // Matters when a native login fell back to the database: Type moves from native to database,
    // so login_getActiveDataTypeNameP returns the database name from here on.
    gSettings.Type = StorageMode_Database;
    // The name came from a field of the same size, so it fits.
    (void)tlConv_copyNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, database);
    mdlSystem_defineCfgVar(u"TRELVAMOND_CURRENT_DATABASE", name.c_str(), CFGLEVEL_User);
    return true;
}

// Setting the login flag is the step that makes the user count as logged in, so this must run only
// after the discipline or database is in place. The native branch updates the version table
// directly; the database branch first asks whether the database is readable.
void announce(bool native)
{
    std::u16string fullName = tlConv_fromNarrow(gSettings.userProfile.fullName);
    if (native) {
        gSettings.biDisciplineLogin = 1;
        ftm_updateRVMVersionTable(u"RVM_Version", &gSettings.userProfile);
        std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
        messageCentre(format(u"%s logged into discipline: '%s'", fullName.c_str(), discipline.c_str()));
        return;
    }
    gSettings.biDatabaseLogin = 1;
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    messageCentre(format(u"%s connected to database: '%s'", fullName.c_str(), database.c_str()));
    if (tlDB_isReadable(nullptr)) {
        log(u"*** Database is readable, checking for version");
        ftm_updateRVMVersionTable(u"RVM_Version", &gSettings.userProfile);
        return;
    }
    log(u"*** Database is not readable, skipping version check");
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, u"Database '%s' is set to Read-Only.)",
                         database.c_str());
}

// The timer's callback: the discipline update starts once, a moment after
// the first login.
void startDisciplineUpdate(void*, int handle) { login_startDisciplineUpdate(handle); }

// The user's unread messages, offered in graphics mode.
void offerMessages(const char* user)
{
    log(u"*** Checking Database for user messages");
    int count = toolsMessages_getNumMsgsByStatus(user, 0, 0);
    if (count == 0) {
        log(u"*** User has no new messages");
        return;
    }
    log(u"*** User has %d new messages", count);
    // One message has a fixed singular text, other counts go through format: 3 gives "You have 3
    // new messages in your Inbox."
    std::u16string text = count == 1 ? std::u16string(u"You have 1 new message in your Inbox.")
                                     : format(u"You have %d new messages in your Inbox.", count);
    text += u"\n\nWould you like to view your messages now?";
    if (tlDialog_openMessageBox(MSGBOX_YESNO, text.c_str(), MSGBOX_ICON_Question) == ACTIONBUTTON_YES)
        queue(CMD_DIALOG_MESSAGES);
}

// An existing users file that gives no user: nobody is logged in, and the
// message names the file and the reason.
void refuseUnusableUsersFile()
{
    const TChar* path = users_getUserFilePath();
    std::u16string reason;
    // UsersFileState::Missing does not arrive here, as users_login handles it before the call. The
    // default therefore stands for a file that was read but contains no users.
    switch (users_getUserFileState()) {
    case UsersFileState::Unreadable: reason = u"The file could not be read."; break;
    case UsersFileState::AllRefused:
        reason = format(u"Every user in it (%d) was refused as changed or corrupted.", users_getRefusedLineCount());
        break;
    default: reason = u"The file holds no users."; break;
    }
    log(u"*** WARNING: No users read from '%s'", path);
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"WARNING: Nobody can log in from the user profile file:\n '%s'\n\n%s\n\nAsk your System "
                         u"Administrator to restore the file.",
                         path, reason.c_str());
}

// Runs last in users_login, after announce has set the login flag, and relies on the profile in
// gSettings being the new user's. Nothing here can turn the login into a failure.
void afterLogin(const char* user)
{
    // The message offer ends in a yes/no box, which needs someone to answer it; without graphics
    // mode it is skipped.
    if (gSettings.bGraphicsMode)
        offerMessages(user);
    if (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) {
        log(u"*** Checking administrator for new server versions");
        serverConfig_checkForNewerServerVersions();
    } else {
        log(u"*** Skipping check for new server versions, user is non-administrator");
    }
    if (gSettings.userProfile.privileges & USERPRIV_AUTOSTART_DRAFTING) {
        log(u"*** Auto-starting Drafting menu");
        queue(CMD_DRAFT);
    }
    // This depends on a setting and not on a privilege, so the toolbox opens for whichever user
    // logs in while it is on.
    if (gSettings.WatermarkToolbox) {
        log(u"*** Opening watermarking toolbox");
        mdlDialog_cmdNumberQueue(false, CMD_DIALOG_WATERMARKING, u"1", CMDQUEUE_ALL_TASKS);
    }
    (void)tlConv_copyNarrowN(gSettings.User, sizeof gSettings.User, user);  // a fixed field: cut intended
    // The flag is cleared as well as set, so that a previous user's right to keep the password
    // does not carry over to the next one. The other bits of ulLoginFlags stay as they are.
    if (gSettings.userProfile.privileges & USERPRIV_RETAIN_PASSWORD)
        gSettings.ulLoginFlags |= LOGINFLAG_KEEP_PASSWORD;
    else
        gSettings.ulLoginFlags &= ~LOGINFLAG_KEEP_PASSWORD;
}
}  // namespace

int users_getUserProfile(TLLIB_LINKEDLISTNODE* list, UserProfile* out, const TChar* login,
                         const UsersCredential& credential, bool reportUser, bool certifyUser, bool signingUser,
                         bool groupLogin, char* keyOut)
{
    if (!out || !login)
        return TLLIB_ERROR;
    // Needs both the flag and a name. It only steers the log, the Windows name and the choice of
    // box; whether an empty password is accepted is decided in checkCredential from groupLogin and
    // the member's own privilege.
    bool groupAttempt = groupLogin && login[0];
    if (groupAttempt)
        log(u"*** Group '%s' is predefined", login);
    // Returns before the list is touched, so a built-in user works with a null or empty list, and
    // the login name is not looked up.
    if (isBuiltIn(reportUser, certifyUser, signingUser)) {
        grantBuiltInUser(out);
        applyWindowsAuthentication(out, groupAttempt);
        return TLLIB_SUCCESS;
    }
    // A null list counts as 0 members: the loop does not run and the login is refused like an
    // unknown name.
    int count = list ? tlList_getSize(list) : 0;
    log(u"*** Search for user '%s' from %d users", login, count);
    std::string name = tlConv_toNarrow(login);
    Proof proof = Proof::Mismatch;
    // The list is indexed from 1, so the last member has the index count; the logged line number
    // is this index.
    for (int i = 1; i <= count; ++i) {
        auto* member = static_cast<UserProfile*>(tlList_getMemberByIndex(list, i));
        if (std::strcmp(member->login, name.c_str()) != 0)
            continue;
        // The first member with the name settles the matter, whatever the result, because the loop
        // breaks after it. A later duplicate of the same login is not tried, even if its password
        // would match.
        proof = checkCredential(*member, credential, groupLogin, keyOut);
        if (proof == Proof::Accepted) {
            log(credential.kind == UsersCredential::None || !credential.text || !credential.text[0]
                    ? u"*** Found group user at line %d"
                    : u"*** Found individual user at line %d",
                i);
            *out = *member;
        } else if (proof == Proof::Empty) {
            log(u"*** Supplied password for user '%s' is empty, group login is not allowed", login);
        } else {
            log(u"*** Password mismatch for user '%s' at line %d", login, i);
        }
        break;
    }
    // A refusal leaves out unwritten, since the member is copied only on Proof::Accepted. The
    // caller's previous profile is therefore still in place after a failed attempt.
    if (proof != Proof::Accepted) {
        log(u"*** users_getUserProfile() failed for user '%s'", login);
        tlDialog_openMessageBox(MSGBOX_INFO,
                                groupAttempt            ? TEXT_GROUP
                                : proof == Proof::Empty ? TEXT_EMPTY
                                                        : TEXT_GENERAL,
                                MSGBOX_ICON_Information);
        return TLLIB_ERROR;
    }
    // Must follow the copy of the member, which would otherwise overwrite the Windows name. Only
    // out is changed; the list keeps the group's own full name.
    applyWindowsAuthentication(out, groupAttempt);
    return TLLIB_SUCCESS;
}

int users_login(const char* user, const UsersCredential& credential, const char* database, const char* discipline,
                const TChar* fileDsnList, bool reportUser, bool certifyUser, bool signingUser, bool groupLogin)
{
    generalLog_begin(LOGIN_SECTION, 2);
    // Null arguments become empty strings. The copies also stay intact if a caller passes pointers
    // into gSettings, whose name fields this login rewrites.
    std::string name = user ? user : "";
    std::string db = database ? database : "";
    std::string disc = discipline ? discipline : "";
    // With no database but the discipline "Piping", db becomes "Piping". If its folder turns out
    // to be missing, loginDatabase tries a database of that name and does not ask for one. The
    // reverse is not done: an empty discipline stays empty.
    if (db.empty() && !disc.empty())
        db = disc;
    bool builtIn = isBuiltIn(reportUser, certifyUser, signingUser);
    if ((!gSettings.userList || tlList_getSize(gSettings.userList) == 0) && !builtIn) {
        // Only a missing file opens the installation; a file that exists
        // but gives no user grants nothing.
        if (users_getUserFileState() == UsersFileState::Missing) {
            log(u"*** WARNING: No users defined");
            gSettings.userProfile.privileges |= USERPRIV_ADMINISTRATOR;
            tlDialog_openMessageBox(
                MSGBOX_WARNING,
                u"No users have been created for this installation of Trelvamond. The User Manager dialog box will "
                u"now open.\n\n* Use the 'New' button to add users. You can add new users at any time provided you "
                u"are logged in as a Trelvamond Administrator.\n\n* You should have at least one Administrator who "
                u"has full control privileges.",
                MSGBOX_ICON_Information);
            log(u"*** No users");
            // The list may be null or empty here. It is replaced by a fresh empty one before the
            // command is queued, so the User Manager does not start with a null list.
            tlList_destroy(&gSettings.userList);
            gSettings.userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
            queue(CMD_DATABASE_USERS);
            return finish(TLLIB_ERROR);
        }
        refuseUnusableUsersFile();
        return finish(TLLIB_ERROR);
    }
    std::u16string login = tlConv_fromNarrow(name.c_str());
    log(u"*** Getting settings for user '%s'", login.c_str());
    // Zeroed so that a login yielding no key leaves it empty; the copy into LoginKey further down
    // then also wipes the key of an earlier user.
    char key[64] = {};
    if (users_getUserProfile(gSettings.userList, &gSettings.userProfile, login.c_str(), credential, reportUser,
                             certifyUser, signingUser, groupLogin, key) != TLLIB_SUCCESS)
        return finish(TLLIB_ERROR);
    // Must come after the profile is filled and before anything is loaded or attached, so that a
    // refused standard leaves the storage untouched.
    if (!standardAllowed(builtIn))
        return finish(TLLIB_ERROR);
    bool native = false;
    if (gSettings.Type == StorageMode_Native) {
        Native result = loginNative(disc.c_str(), builtIn);
        if (result == Native::Refused)
            return finish(TLLIB_ERROR);
        // A missing discipline folder leaves native false, and the next condition then tries the
        // database with db. The same happens directly when Type is not native.
        native = result == Native::Loaded;
    }
    if (!native && !loginDatabase(db, fileDsnList, builtIn)) {
        log(u"*** Get User failed for '%s'", login.c_str());
        return finish(TLLIB_ERROR);
    }
    // No step from here on makes the login fail, so the configuration variables are defined only
    // for a user who is really connected.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CURRENT_USER", login.c_str(), CFGLEVEL_User);
    // These two texts are choices of a list and not names of a standard. If one is selected,
    // TRELVAMOND_STANDARD_NAME is not redefined.
    if (std::strcmp(gSettings.cStandardA, "[New...]") && std::strcmp(gSettings.cStandardA, "[Edit...]")) {
        std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
        mdlSystem_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", standard.c_str(), CFGLEVEL_Application);
    }
    // A password that passed only the 32-bit rule may be any of the many
    // that share its hash and length: nothing is derived from it. At an
    // interactive login the user sets the password anew; batch and
    // automatic logins leave the profile as it is.
    if (credential.kind == UsersCredential::Password && !gSettings.userProfile.passwordCheck[0] && !builtIn &&
        gSettings.bGraphicsMode && !(gSettings.userProfile.privileges & USERPRIV_GROUP))
        usersDialog_renewOldRulePassword(&gSettings.userProfile, key);
    // The size of the target decides how much is read, so LoginKey must not grow beyond the 64
    // bytes of key. The copy is unconditional: an empty key replaces an old one.
    std::memcpy(gSettings.LoginKey, key, sizeof gSettings.LoginKey);
    // Set before the timer starts and not reset here, so logging out and in again does not
    // schedule a second discipline update.
    if (!gSettings.bLoggedInOnce) {
        gSettings.bLoggedInOnce = 1;
        mdlSystem_setTimerFunction(nullptr, 60, startDisciplineUpdate, nullptr, false);
    }
    announce(native);
    afterLogin(name.c_str());
    return finish(TLLIB_SUCCESS);
}

int users_autoLogin(const char* user, const UsersCredential& credential, const char* database, const char* discipline,
                    const TChar* fileDsnList, bool reportUser, bool certifyUser, bool signingUser, bool groupLogin)
{
    bool noNames = (!database || !database[0]) && (!discipline || !discipline[0]);
    // A user with a discipline but no database goes on, while a user with neither is turned away.
    // That return comes before users_login, so it opens no log section and shows no box. A
    // built-in user passes even without any name.
    if (!isBuiltIn(reportUser, certifyUser, signingUser) && (!user || !user[0] || noNames))
        return TLLIB_ERROR;
    return users_login(user, credential, database, discipline, fileDsnList, reportUser, certifyUser, signingUser,
                       groupLogin);
}

void login_startDisciplineUpdate(int timer)
{
    // Cancelled before the first possible return, so the timer does not fire again even when no
    // address is configured.
    mdlSystem_cancelTimer(timer);
    TChar url[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_DISCIPLINES_URL", url, 511) != TLLIB_SUCCESS)
        return;
    TChar proxy[512] = {};
    // The result is ignored on purpose: the proxy is optional, and the buffer starts zeroed. The
    // 511 leaves room for the terminator in the 512 characters.
    tlConfig_getString(u"_TRELVAMOND_DISCIPLINES_PROXY", proxy, 511);
    disciplines_updateHttpStart(url, proxy);
}

const char* login_getActiveDataTypeNameP()
{
    // Returns a pointer into gSettings and not a copy: the text can change with the next login,
    // and the caller must not free it. It does not check whether anyone is logged in.
    return gSettings.Type == StorageMode_Native ? gSettings.Discipline : gSettings.cDatabaseNameA;
}

// Callers must test for null before using the text. Otherwise the pointer refers to the live field
// in gSettings and follows its changes.
const char* login_getActiveStandardNameP() { return loginDialog_loggedIn() ? gSettings.cStandardA : nullptr; }
