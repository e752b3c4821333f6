// users: the users file, the user list and the logged-in user.
#include "users.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlTChar.h"
#include "usersPassword.h"

namespace {
constexpr int USERS_FIELD_COUNT = 23;  // the last one is the key check
// The longest users file path that is remembered, and so read and written.
constexpr size_t USERS_PATH_LIMIT = 255;

struct UsersState
{
    std::u16string filePath;  // the users file found by the last read, whole
    bool pathHeld = false;    // it fits the remembered path: reads and writes may go to it
    bool known = false;       // crc and length describe the file's bytes
    UInt32 crc = 0;
    size_t length = 0;
    bool unreadable = false;  // the last read found the file but could not read it
    bool missing = false;     // the last read found no users file at all
    int linesRead = 0;        // the last read's profile lines, and how many of them were refused
    int linesRefused = 0;
    bool saveBlocked = false;
    TChar typeName[16] = {};  // users_getUserTypeName's shared buffer
};

UsersState& state()
{
    static UsersState s;
    return s;
}

std::filesystem::path fsPath(const TChar* path) { return std::filesystem::path(tlConv_toNarrow(path)); }

bool readBytes(const TChar* path, std::string& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath(path), ec))
        return false;
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void remember(const std::string& bytes)
{
    state().known = true;
    state().crc = tlMath_calcCRC32(0, bytes.data(), bytes.size());
    state().length = bytes.size();
}

// Numbers are read as unsigned 32 bits; a leading minus wraps.
UInt32 readNumber(const std::string& text)
{
    size_t i = 0;
    bool minus = i < text.size() && text[i] == '-';
    if (minus)
        ++i;
    UInt32 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<UInt32>(text[i] - '0');
    return minus ? 0u - value : value;
}

std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

std::string joined(const std::vector<std::string>& fields, size_t first, size_t last)
{
    std::string text;
    for (size_t i = first; i <= last; ++i)
        text += (i > first ? ";" : "") + (i < fields.size() ? fields[i] : std::string());
    return text;
}

// Copies a field into a text of the profile; false when it does not fit
// (the writer never writes one, so the line is treated as tampered).
template <size_t N>
bool copyField(char (&out)[N], const std::string& field)
{
    if (field.size() >= N)
        return false;
    std::memcpy(out, field.c_str(), field.size() + 1);
    return true;
}

enum class LineResult
{
    Accepted,
    Refused,
    RefusedLogged
};

// Reads one line into the profile by its three checks and the key check.
LineResult readLine(const std::string& line, UserProfile& p)
{
    std::vector<std::string> f = splitFields(line);
    auto field = [&](size_t number) { return number <= f.size() ? f[number - 1] : std::string(); };
    auto number = [&](size_t n) { return readNumber(field(n)); };
    (void)tlConv_copyNarrowN(p.login, sizeof p.login, field(1));  // cut only to be named in the refusal
    bool fits = copyField(p.login, field(1)) && copyField(p.fullName, field(3)) &&
                copyField(p.lockedDisciplines, field(8)) && copyField(p.lockedReportDatabase, field(9)) &&
                copyField(p.certifyMarkerCell, field(10)) && copyField(p.certifyWatermarkCell, field(11)) &&
                copyField(p.lockedFeatureTables, field(12)) && copyField(p.certifyCellLibrary, field(13)) &&
                copyField(p.signatureMarkerCell, field(15)) && copyField(p.signatureCell, field(16)) &&
                copyField(p.signatureCellLibrary, field(17));
    if (!fits)
        return LineResult::Refused;
    p.passwordHash = p.confirmHash = number(5);
    p.passwordLength = number(6);
    p.privileges = number(7);
    if (number(2) != tlMath_encodeAString(p.login) || number(4) != tlMath_encodeAString(p.fullName))
        return LineResult::Refused;
    if ((number(14) != 0 || !field(12).empty() || !field(13).empty()) &&
        number(14) != tlMath_encodeAString(joined(f, 0, 12).c_str()))
        return LineResult::Refused;
    bool second = number(18) != 0 || !field(15).empty() || !field(16).empty() || !field(17).empty();
    if (second && number(18) != tlMath_encodeAString(joined(f, 14, 16).c_str()))
        return LineResult::RefusedLogged;
    if (f.size() < 20)
        return LineResult::Accepted;
    UInt32 third = f.size() >= 21 ? number(21) : number(18);
    if (third == 0 && p.lockedDisciplines[0] == 0)
        return LineResult::Accepted;
    if (third != tlMath_encodeAString(field(20).c_str()))
        return LineResult::RefusedLogged;
    if (!copyField(p.lockedStandards, field(22)))
        return LineResult::RefusedLogged;
    // The key check is read only after the third check passed; a corrupted
    // one refuses the line, so it can never fall back to the 32-bit hash.
    if (f.size() >= USERS_FIELD_COUNT &&
        (!usersPassword_isValidCheck(field(23).c_str()) || !copyField(p.passwordCheck, field(23))))
        return LineResult::RefusedLogged;
    return LineResult::Accepted;
}

void applyReadFixUps(UserProfile& p)
{
    if (p.privileges & USERPRIV_ADMINISTRATOR)
        p.privileges |= USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING;
    if (!(p.privileges & USERPRIV_LOCK_FEATURE_TABLES))
        p.lockedFeatureTables[0] = 0;
    if (!(p.privileges & USERPRIV_LOCK_DISCIPLINES))
        p.lockedDisciplines[0] = 0;
    if (!(p.privileges & USERPRIV_LOCK_STANDARD))
        p.lockedStandards[0] = 0;
}

bool openForReading(const TChar* path, std::string& bytes)
{
    while (!readBytes(path, bytes)) {
        generalLog_write(true, 2, u"*** ERROR: User file could not be read");
        int answer = errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, 0,
                                          u"WARNING: Couldn't read the user profile file:\n '%s'\n\nThe file may be "
                                          u"being written to by another user. Retry ?",
                                          path);
        if (answer != ACTIONBUTTON_OK)
            return false;
    }
    generalLog_write(true, 2, u"*** User file opened for reading");
    return true;
}

std::string formatNumbers(const char* format, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintfA(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Replaces the file whole (a reader or a crash sees the old file or the new
// one). A users file that cannot be replaced that way is left as it is: it
// is never truncated and written in place.
bool writeIntoPlace(const TChar* path, const std::string& text)
{
    return tlFile_replaceContents(path, text.data(), text.size(), TLFILE_MODES_SHARED) == TLLIB_SUCCESS;
}

void trimRight(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
}

// The expanded value of a configuration variable, whole. Absent: it is not
// defined; Failed: it is defined but cannot be expanded.
enum class Lookup
{
    Found,
    Absent,
    Failed
};

Lookup expandedVariable(const TChar* name, std::u16string& value)
{
    value.clear();
    ConfigurationVariableLevel level = 0;
    if (tlConfig_getCfgVarLevel(&level, name) != TLLIB_SUCCESS)
        return Lookup::Absent;
    TChar* expanded = tlConfig_getExpandedCfgVar(name);
    if (!expanded)
        return Lookup::Failed;
    value = expanded;
    tlConfig_free(expanded);
    if (!tlConfig_stringHasMacro(value.c_str()))
        return Lookup::Found;
    TChar* again = nullptr;
    bool done = tlConfig_expand(&again, value.c_str()) == TLLIB_SUCCESS && again;
    if (done)
        value = again;
    tlConfig_free(again);
    return done ? Lookup::Found : Lookup::Failed;
}

// The users file's path, whole: _TRELVAMOND_USERS_FILE expanded, else
// "Users/Trelvamond.pwl" in TRELVAMOND_SERVER_DIR. False when a variable
// that is defined cannot be expanded: the path then names the variable.
bool findUsersFile(std::u16string& path)
{
    std::u16string named;
    Lookup users = expandedVariable(u"_TRELVAMOND_USERS_FILE", named);
    if (users == Lookup::Found && !named.empty()) {
        path = named;
        return true;
    }
    std::u16string server;
    Lookup folder = users == Lookup::Failed ? Lookup::Failed : expandedVariable(u"TRELVAMOND_SERVER_DIR", server);
    if (folder == Lookup::Failed) {
        path = users == Lookup::Failed ? u"$(_TRELVAMOND_USERS_FILE)" : u"$(TRELVAMOND_SERVER_DIR)";
        generalLog_write(true, 2, u"*** ERROR: User file path could not be expanded: '%s'", path.c_str());
        return false;
    }
    // The folder is unquoted as file names are built everywhere.
    tlFile_unquote(server.data());
    server.resize(tlTChar_strlen(server.c_str()));
    WString built;
    mdlFile_buildName(&built, nullptr, server.c_str(), u"Users/Trelvamond", u"pwl");
    path = built;
    generalLog_write(true, 2, u"*** User file not found, looking in default location: '%s'", path.c_str());
    return true;
}

// A users file that is there (or may be) but cannot be read: an empty list,
// which grants nothing.
int refuseUnreadable(DICTIONARY_SETTINGS* settings)
{
    generalLog_write(true, 2, u"*** ERROR: User file could not be read");
    settings->userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
    state().unreadable = true;
    return TLLIB_ERROR;
}

// The remembered path that writes go to; empty when the last read found
// none that can be held.
const TChar* heldPath() { return state().pathHeld ? state().filePath.c_str() : u""; }
}  // namespace

// ---- the users file --------------------------------------------------------------------

int users_readConfigDefinedPasswordFile(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    tlList_destroy(&settings->userList);
    state().unreadable = false;
    state().missing = false;
    state().linesRead = state().linesRefused = 0;
    generalLog_write(true, 2, u"*** Reading user file");
    std::u16string path;
    bool found = findUsersFile(path);
    state().filePath = path;
    state().pathHeld = found && path.size() <= USERS_PATH_LIMIT;
    if (!state().pathHeld) {
        // Only a file that is surely not there opens the first installation:
        // a path that cannot be read whole or held is unreadable.
        if (found)
            generalLog_write(true, 2, u"*** ERROR: User file path is longer than %d characters: '%s'",
                             static_cast<int>(USERS_PATH_LIMIT), path.c_str());
        return refuseUnreadable(settings);
    }
    std::error_code ec;
    bool exists = std::filesystem::exists(fsPath(path.c_str()), ec);
    state().missing = !exists && !ec;
    if (state().missing) {
        generalLog_write(true, 2, u"*** No user file located");
        // Nothing was read: the first save of the installation may write it.
        state().known = false;
        return TLLIB_ERROR;
    }
    if (!exists)
        return refuseUnreadable(settings);
    settings->userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
    int result = users_readUserFile(settings->userList, path.c_str());
    state().unreadable = result != TLLIB_SUCCESS;
    return result;
}

bool users_userFileUnreadable() { return state().unreadable; }

UsersFileState users_getUserFileState()
{
    if (state().missing)
        return UsersFileState::Missing;
    if (state().unreadable)
        return UsersFileState::Unreadable;
    if (state().linesRead == 0)
        return UsersFileState::NoLines;
    return state().linesRefused == state().linesRead ? UsersFileState::AllRefused : UsersFileState::HasUsers;
}

int users_getRefusedLineCount() { return state().linesRefused; }

const TChar* users_getUserFilePath() { return state().filePath.c_str(); }

int users_readUserFile(TLLIB_LINKEDLISTNODE* list, const TChar* path)
{
    std::string bytes;
    if (!list || !path || !openForReading(path, bytes))
        return TLLIB_ERROR;
    remember(bytes);
    state().linesRead = state().linesRefused = 0;
    std::istringstream in(bytes);
    std::string line;
    for (int lineNumber = 0; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        UserProfile profile{};
        LineResult result = readLine(line, profile);
        ++state().linesRead;
        if (result != LineResult::Accepted) {
            ++state().linesRefused;
            std::u16string login = tlConv_fromNarrow(profile.login);
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                 u"WARNING: The file:\n '%s'\nhas been tampered with or corrupted.\n\nThe user with "
                                 u"login name '%s' has not been imported.",
                                 path, login.c_str());
            if (result == LineResult::RefusedLogged)
                generalLog_write(true, 2, u"*** User '%s' on line %d has been tampered, skipping user", login.c_str(),
                                 lineNumber);
            continue;
        }
        applyReadFixUps(profile);
        tlList_insertAfterMemberIndex(list, -1, 1, &profile);
    }
    tlList_sort(list, usersFunc_sortUsersList, nullptr);
    return TLLIB_SUCCESS;
}

bool users_omitsOldPasswordHash()
{
    bool on = false;
    return tlConfig_getBoolean(u"_TRELVAMOND_USERS_OMIT_OLD_PASSWORD_HASH", &on) == TLLIB_SUCCESS && on;
}

std::string users_formatLine(const UserProfile& p)
{
    // Fields 5 and 6 (the 32-bit hash and the length) let clients without
    // the key check log in, but with the length they give the password away
    // to anyone who reads the file; the setting writes the empty password's
    // 0 and 0 in their place for a profile that has the key check.
    bool oldHash = !p.passwordCheck[0] || !users_omitsOldPasswordHash();
    std::string first =
        p.login + formatNumbers(";%u;", tlMath_encodeAString(p.login)) + p.fullName +
        formatNumbers(";%u;%d;%d;%u;", tlMath_encodeAString(p.fullName), oldHash ? static_cast<int>(p.passwordHash) : 0,
                      oldHash ? static_cast<int>(p.passwordLength) : 0, p.privileges) +
        p.lockedDisciplines + ";" + p.lockedReportDatabase + ";" + p.certifyMarkerCell + ";" + p.certifyWatermarkCell +
        ";" + p.lockedFeatureTables + ";" + p.certifyCellLibrary;
    std::string second = std::string(p.signatureMarkerCell) + ";" + p.signatureCell + ";" + p.signatureCellLibrary;
    std::string line = first + formatNumbers(";%d;", static_cast<int>(tlMath_encodeAString(first.c_str()))) + second +
                       formatNumbers(";%d", static_cast<int>(tlMath_encodeAString(second.c_str())));
    line += std::string(";") + ((p.privileges & USERPRIV_LOCKED_DISCIPLINE_NATIVE) ? p.lockedDisciplines : "") +
            formatNumbers(";%d;%d", 0, static_cast<int>(tlMath_encodeAString("0")));
    line += std::string(";") + ((p.privileges & USERPRIV_LOCK_STANDARD) ? p.lockedStandards : "");
    if (p.passwordCheck[0])
        line += std::string(";") + p.passwordCheck;
    return line;
}

namespace {
std::string fileText(TLLIB_LINKEDLISTNODE* list)
{
    std::string text;
    for (int i = 1; i <= tlList_getSize(list); ++i)
        text += users_formatLine(*static_cast<UserProfile*>(tlList_getMemberByIndex(list, i))) + "\n";
    return text;
}

// What a writer does when the file changed since it was read: nothing
// (refuse), or a list to write in its place (change password).
typedef bool (*ChangedFunc)(const TChar* path, TLLIB_LINKEDLISTNODE** list, void* data);

// How a writer meets a lock held by another or a failed write: asking the
// user to retry (saves the user asked for), or only logging it (the password
// upgrade at login, which must not stand in the user's way).
enum class Asking
{
    Prompt,
    Quiet
};

// Composes the file's new text while the lock is held; false writes nothing.
typedef std::function<bool(std::string& text)> ComposeFunc;

// Writes under the users file's lock file, held from the check for changes
// by others until the new file is in place. Without the lock nothing is
// written: two writers would overwrite each other's changes.
int writeUnderLock(const TChar* path, const ComposeFunc& compose, Asking asking)
{
    for (;;) {
        FILE* lock = tlFile_createLockFile(path, nullptr, nullptr, asking == Asking::Prompt);
        if (!lock) {
            if (asking == Asking::Quiet)
                generalLog_write(true, 2, u"*** User file '%s' is locked, nothing written", path);
            else
                errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                                     u"ERROR: Couldn't lock the user profile file:\n '%s'\n\nNothing has been "
                                     u"saved.",
                                     path);
            return TLLIB_ERROR;
        }
        std::string text;
        if (!compose(text)) {
            tlFile_deleteLockFile(&lock, path);
            return TLLIB_ERROR;
        }
        bool done = writeIntoPlace(path, text);
        tlFile_deleteLockFile(&lock, path);
        if (done) {
            remember(text);
            return TLLIB_SUCCESS;
        }
        if (asking == Asking::Quiet) {
            generalLog_write(true, 2, u"*** User file '%s' could not be written", path);
            return TLLIB_ERROR;
        }
        int answer = tlDialog_openMessageBoxV(
            MSGBOX_OKCANCEL, MSGBOX_ICON_Question,
            u"WARNING: Couldn't write to the user profile file:\n '%s'\n\nThe file may be locked by another user, or "
            u"you may not have permissions to write to this directory. Retry ?",
            path);
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
}

// The list written under the lock; when the file changed since it was read,
// the changed function decides (refuse, or a list to write in its place).
int writeLocked(const TChar* path, TLLIB_LINKEDLISTNODE* list, ChangedFunc changed, void* data)
{
    return writeUnderLock(
        path,
        [&](std::string& text) {
            TLLIB_LINKEDLISTNODE* written = list;
            if (changed && users_userFileChanged(path) && !changed(path, &written, data))
                return false;
            text = fileText(written);
            if (written != list)
                tlList_destroy(&written);
            return true;
        },
        Asking::Prompt);
}

bool refuseChangedFile(const TChar* path, TLLIB_LINKEDLISTNODE**, void*)
{
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"WARNING: The users file:\n '%s'\nwas changed by another user after the User Manager "
                         u"opened it.\n\nNothing has been saved. Cancel the User Manager to read the file again, "
                         u"then repeat your changes.",
                         path);
    return false;
}

// The file as it is now, with only the own profile's line changed.
bool mergeOwnProfile(const TChar* path, TLLIB_LINKEDLISTNODE** list, void* data)
{
    const auto* own = static_cast<const UserProfile*>(data);
    TLLIB_LINKEDLISTNODE* fresh = tlList_create(sizeof(UserProfile), 0, 0, 0);
    if (users_readUserFile(fresh, path) != TLLIB_SUCCESS) {
        tlList_destroy(&fresh);
        return false;
    }
    for (int i = 1; i <= tlList_getSize(fresh); ++i) {
        auto* member = static_cast<UserProfile*>(tlList_getMemberByIndex(fresh, i));
        if (std::strcmp(member->login, own->login) == 0)
            *member = *own;
    }
    *list = fresh;
    return true;
}
}  // namespace

int users_writeUserFile(const TChar* path, TLLIB_LINKEDLISTNODE* list)
{
    if (!path || !list)
        return TLLIB_ERROR;
    return writeLocked(path, list, nullptr, nullptr);
}

int users_saveUserManagerList(TLLIB_LINKEDLISTNODE* list)
{
    if (!list || !heldPath()[0])
        return TLLIB_ERROR;
    return writeLocked(heldPath(), list, refuseChangedFile, nullptr);
}

int users_saveOwnProfile(const UserProfile* profile)
{
    if (!profile || !gSettings.userList || !heldPath()[0])
        return TLLIB_ERROR;
    for (int i = 1; i <= tlList_getSize(gSettings.userList); ++i) {
        auto* member = static_cast<UserProfile*>(tlList_getMemberByIndex(gSettings.userList, i));
        if (std::strcmp(member->login, profile->login) == 0)
            *member = *profile;
    }
    UserProfile own = *profile;
    if (writeLocked(heldPath(), gSettings.userList, mergeOwnProfile, &own) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The list becomes what the file now holds (others' changes included).
    TLLIB_LINKEDLISTNODE* fresh = tlList_create(sizeof(UserProfile), 0, 0, 0);
    if (users_readUserFile(fresh, heldPath()) != TLLIB_SUCCESS) {
        tlList_destroy(&fresh);
        return TLLIB_ERROR;
    }
    tlList_destroy(&gSettings.userList);
    gSettings.userList = fresh;
    return TLLIB_SUCCESS;
}

bool users_userFileChanged(const TChar* path)
{
    std::string bytes;
    if (!path || !readBytes(path, bytes))
        return state().known;
    return !state().known || state().length != bytes.size() ||
           state().crc != tlMath_calcCRC32(0, bytes.data(), bytes.size());
}

int users_profile_applyChanges() { return users_saveUserManagerList(gSettings.userList); }

// ---- passwords ------------------------------------------------------------------------

int users_setPassword(UserProfile* profile, const char* password, int iterations, char* keyOut)
{
    if (!profile || !password)
        return TLLIB_ERROR;
    profile->passwordHash = profile->confirmHash = tlMath_encodeAString(password);
    profile->passwordLength = std::strlen(password);
    profile->passwordCheck[0] = 0;
    if (!password[0] || (profile->privileges & USERPRIV_GROUP))
        return TLLIB_SUCCESS;
    return usersPassword_makeCheck(profile->passwordCheck, keyOut, password, iterations);
}

namespace {
// The file's text with the login's line given the renewed password (hash,
// length and key check), when that line still holds the password checked
// at the login (hash and length) and no key check; every other line stays
// as it is. False when there is no such line.
bool withRenewedPassword(std::string& text, const std::string& bytes, const UserProfile& checked,
                         const UserProfile& renewed)
{
    bool renewedLine = false;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.pop_back();
        UserProfile stored{};
        if (!renewedLine && !line.empty() && readLine(line, stored) == LineResult::Accepted &&
            std::strcmp(stored.login, checked.login) == 0 && !stored.passwordCheck[0] &&
            stored.passwordHash == checked.passwordHash && stored.passwordLength == checked.passwordLength) {
            stored.passwordHash = stored.confirmHash = renewed.passwordHash;
            stored.passwordLength = renewed.passwordLength;
            std::memcpy(stored.passwordCheck, renewed.passwordCheck, sizeof stored.passwordCheck);
            line = users_formatLine(stored);
            renewedLine = true;
        }
        text += line + (crlf ? "\r\n" : "\n");
    }
    return renewedLine;
}
}  // namespace

int users_renewPasswordAtLogin(UserProfile* profile, const char* password, char* keyOut, int iterations)
{
    if (!profile || !password || !password[0] || profile->passwordCheck[0] || (profile->privileges & USERPRIV_GROUP) ||
        !heldPath()[0])
        return TLLIB_ERROR;
    UserProfile renewed = *profile;
    char key[64] = {};
    if (users_setPassword(&renewed, password, iterations, key) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    const TChar* path = heldPath();
    bool lineFound = true;
    int status = writeUnderLock(
        path,
        [&](std::string& text) {
            std::string bytes;
            lineFound = readBytes(path, bytes) && withRenewedPassword(text, bytes, *profile, renewed);
            return lineFound;
        },
        Asking::Prompt);
    if (status != TLLIB_SUCCESS) {
        if (!lineFound)
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                                 u"WARNING: The users file:\n '%s'\nwas changed by another user since you logged "
                                 u"in.\n\nYour new password has not been saved.",
                                 path);
        return TLLIB_ERROR;
    }
    generalLog_write(true, 2, u"*** Password set anew for user '%S'", profile->login);
    for (int i = 1; gSettings.userList && i <= tlList_getSize(gSettings.userList); ++i) {
        auto* member = static_cast<UserProfile*>(tlList_getMemberByIndex(gSettings.userList, i));
        if (std::strcmp(member->login, profile->login) == 0 && !member->passwordCheck[0] &&
            member->passwordHash == profile->passwordHash && member->passwordLength == profile->passwordLength) {
            member->passwordHash = member->confirmHash = renewed.passwordHash;
            member->passwordLength = renewed.passwordLength;
            std::memcpy(member->passwordCheck, renewed.passwordCheck, sizeof member->passwordCheck);
        }
    }
    profile->passwordHash = profile->confirmHash = renewed.passwordHash;
    profile->passwordLength = renewed.passwordLength;
    std::memcpy(profile->passwordCheck, renewed.passwordCheck, sizeof profile->passwordCheck);
    if (keyOut)
        std::memcpy(keyOut, key, sizeof key);
    return TLLIB_SUCCESS;
}

// ---- privileges -----------------------------------------------------------------------

UserPrivilege users_applyPrivilegeRules(UserPrivilege w)
{
    auto has = [&](UserPrivilege bit) { return (w & bit) != 0; };
    if (has(USERPRIV_MODIFY_STANDARD))
        w |= USERPRIV_VIEW_STANDARD;
    if (!has(USERPRIV_CONFORM))
        w &= ~USERPRIV_SUGGEST_FEATURES;
    if (!has(USERPRIV_LOCK_DISCIPLINES))
        w &= ~USERPRIV_LOCK_FEATURE_TABLES;
    if (!has(USERPRIV_DRAFTING))
        w &= ~USERPRIV_AUTOSTART_DRAFTING;
    if (!has(USERPRIV_LOCK_FEATURE_TABLES))
        w |= USERPRIV_ALLOW_OTHER_TABLES;
    if (!has(USERPRIV_REPORTING) || !has(USERPRIV_PLACE_CERTIFY_MARKERS))
        w &= ~USERPRIV_CERTIFY;
    if (!has(USERPRIV_CERTIFY))
        w &= ~USERPRIV_TRANSIENT_WATERMARK;
    if (!has(USERPRIV_PLACE_SIGNATURE_MARKERS))
        w &= ~USERPRIV_SIGN;
    if (!has(USERPRIV_SIGN))
        w &= ~USERPRIV_TRANSIENT_SIGNATURE;
    if (has(USERPRIV_ADMINISTRATOR))
        w |= USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING;
    if (!has(USERPRIV_BRAND))
        w &= ~USERPRIV_MODIFY_BRANDING;
    return w;
}

bool users_checkPrivilege(UserPrivilege right, const TChar* displayName)
{
    if (gSettings.userProfile.privileges & right)
        return true;
    errorMsg_noPrivilege(displayName);
    return false;
}

// ---- look-ups and names ---------------------------------------------------------------

UserProfile* users_getProfileFromLoginName(TLLIB_LINKEDLISTNODE* list, const TChar* name)
{
    if (!list || !name)
        return nullptr;
    std::string text = tlConv_toNarrow(name);
    return static_cast<UserProfile*>(tlList_searchForData(list, usersFunc_matchLoginName, text.data()));
}

UserProfile* users_getProfileFromFullName(TLLIB_LINKEDLISTNODE* list, const TChar* name)
{
    if (!list || !name)
        return nullptr;
    std::string text = tlConv_toNarrow(name);
    return static_cast<UserProfile*>(tlList_searchForData(list, usersFunc_matchFullName, text.data()));
}

const TChar* users_getUserTypeName(const UserProfile* profile)
{
    if (profile)
        (void)tlConv_copyN(state().typeName, 16, (profile->privileges & USERPRIV_GROUP) ? u"Group" : u"User");
    return state().typeName;
}

int users_buildDisplayName(char* out, const char* name, const char* other, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    std::string first = name ? name : "";
    std::string second = other ? other : "";
    if (first.empty() && second.empty())
        return TLLIB_ERROR;
    std::string text = first;
    if (!second.empty())
        text += " (" + second + ")";
    (void)tlConv_copyNarrowN(out, static_cast<size_t>(size), text);  // shown in a list: a cut is intended
    return TLLIB_SUCCESS;
}

int users_splitDisplayName(char* name, char* other, const char* text)
{
    if (!text || (!name && !other))
        return TLLIB_ERROR;
    std::string all = text;
    size_t open = all.find('(');
    std::string first = all.substr(0, open);
    std::string second;
    if (open != std::string::npos) {
        size_t close = all.find(')', open + 1);
        second = all.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    trimRight(first);
    trimRight(second);
    if (name)
        (void)tlConv_copyNarrowN(name, 256, first);  // the caller's fields hold 256 bytes
    if (other)
        (void)tlConv_copyNarrowN(other, 256, second);
    return TLLIB_SUCCESS;
}

int users_buildGroupStringAsList(void* member, void* text)
{
    auto* profile = static_cast<UserProfile*>(member);
    auto* list = static_cast<std::string*>(text);
    if (profile && list && (profile->privileges & USERPRIV_GROUP)) {
        if (!list->empty())
            *list += ";";
        *list += profile->login;
    }
    return 0;
}

// ---- saving the settings file ---------------------------------------------------------

void users_blockSaveSettings(bool blocked) { state().saveBlocked = blocked; }

bool users_isSaveSettingsBlocked() { return state().saveBlocked; }

// The settings file asks whether its saving is blocked through this,
// registered when the plug-in is loaded.
namespace {
[[maybe_unused]] const bool saveBlockRegistered = (main_setSaveBlockedQuery(users_isSaveSettingsBlocked), true);
}  // namespace
