// The users file: the writer's exact lines, the reader's checks and
// fix-ups, the password key check, look-ups, names and privilege rules.
#include <clocale>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "errorMsg.h"
#include "generalLog.h"
#include "msDialogDriver.h"
#include "syncRecorder.h"
#include "tlMath.h"
#include "usersFixture.h"

namespace {

// Runs the users-file code against real files at usersPath() and compares the bytes on disk, the
// loaded profiles and the message boxes the host recorded. Profiles usually go through
// users_formatLine or writeUsers into the file and come back from readUsers as a linked list,
// which the test that asked for it destroys. writeLines goes round the writer and so plays the
// part of damaged lines or another client. The saving tests also depend on gSettings.userList,
// which users_readConfigDefinedPasswordFile must fill before a save is tried. Calls that return a
// status give 0 for success and 0x8000 for failure.
class UsersFile : public UsersFixture
{
protected:
    // Replaces the whole file. Binary mode keeps each line end a single "\n", and the stream
    // closes on return, so a reader called next sees all the bytes.
    void writeLines(const std::vector<std::string>& lines)
    {
        std::ofstream out(usersPath(), std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\n";
    }

    // The format mixes two spellings of the same hash: name hashes are written as returned (u),
    // the password hash and the line checks as a signed int (d). A hash of 4294967291 is
    // "4294967291" from u but "-5" from d.
    static std::string u(const char* text) { return std::to_string(tlMath_encodeAString(text)); }
    static std::string d(const char* text) { return std::to_string(static_cast<int>(tlMath_encodeAString(text))); }

    // The line of the writer for fields 1 to 22 of "jsmith" with the privileges
    // (fields 5 and 6 those of the password "secret" unless given).
    static std::string jsmithLine(int privileges, const std::string& fields5and6 = d("secret") + ";6")
    {
        // Holds fields 1 to 12 with their separators. Field 13 is empty, so this is also the exact
        // text of fields 1 to 13 joined by semicolons, which is what the first check covers.
        std::string first = "jsmith;" + u("jsmith") + ";John Smith;" + u("John Smith") + ";" + fields5and6 + ";" +
                            std::to_string(privileges) + ";;;;;;";
        // Field 14 is the check over fields 1 to 13, field 18 the check over the empty fields 15
        // to 17 (joined they read ";;"), and field 21 the check over the "0" of field 20. The
        // final semicolon closes field 21 and leaves field 22 empty.
        return first + ";" + d(first.c_str()) + ";;;;" + d(";;") + ";;0;" + d("0") + ";";
    }
};

TEST_F(UsersFile, TheWriterWritesThePartFieldsThenTheKeyCheck)
{
    UserProfile p = profile("jsmith", 24, "secret", "John Smith");
    std::string line = users_formatLine(p);
    std::string expected = jsmithLine(24);
    ASSERT_EQ(line.compare(0, expected.size(), expected), 0) << line;
    // The rest starts with the separator before field 23, which is why the calls below skip one
    // character.
    std::string check = line.substr(expected.size());
    ASSERT_EQ(check.substr(0, 20), ";pbkdf2-sha256$1000$");
    EXPECT_TRUE(usersPassword_isValidCheck(check.c_str() + 1));
    EXPECT_TRUE(usersPassword_verifyPassword(check.c_str() + 1, "secret", nullptr));
    EXPECT_FALSE(usersPassword_verifyPassword(check.c_str() + 1, "Secret", nullptr));
    // Salt 16 bytes and check 32 bytes in padded Base64.
    size_t salt = check.find('$', 15);
    // The "$" after "pbkdf2-sha256" is at index 14, so the search from 15 finds the one that ends
    // the count, at index 19. The salt follows it: 16 bytes take 6 groups of 4 characters, 24 in
    // all, and 32 bytes take 11 groups, 44 in all.
    EXPECT_EQ(check.find('$', salt + 1) - salt - 1, 24u);
    EXPECT_EQ(check.size() - check.find('$', salt + 1) - 1, 44u);
}

TEST_F(UsersFile, ALineReadsBackToTheSameProfile)
{
    UserProfile admin = profile("admin",
                                USERPRIV_ADMINISTRATOR | USERPRIV_LOCK_DISCIPLINES | USERPRIV_LOCK_STANDARD |
                                    USERPRIV_LOCKED_DISCIPLINE_NATIVE,
                                "pw", "Ada Min");
    // Commas separate the names inside a field, since a semicolon would end the field. The list
    // survives reading only because the lock bit is set above.
    std::strcpy(admin.lockedDisciplines, "Roadways,Bridges");
    std::strcpy(admin.lockedStandards, "Example");
    std::strcpy(admin.signatureCell, "SIG");
    std::strcpy(admin.certifyCellLibrary, "cells.cel");
    UserProfile group = profile("team", USERPRIV_GROUP | USERPRIV_CONFORM);
    writeUsers({admin, group});
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 2);
    const UserProfile& back = member(list, 1);
    UserProfile expected = admin;
    // An administrator comes back with three more privileges than were set, so the expected
    // profile gets them too; nothing else may differ.
    expected.privileges |= USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING;
    // memcmp covers the whole structure, including the bytes after each string's terminator, so
    // the reader must leave unused bytes just as profile() does.
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof expected), 0);
    EXPECT_EQ(back.confirmHash, back.passwordHash);
    // A group made without a password has an empty key check and gains no privileges on the way.
    EXPECT_EQ(std::memcmp(&member(list, 2), &group, sizeof group), 0);
    EXPECT_EQ(member(list, 2).passwordCheck[0], 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    tlList_destroy(&list);
}

// What a reader that stops after field 22 sees: the line without the key
// check passes all three checks.
TEST_F(UsersFile, AReaderOfTheOldFieldsAcceptsTheLineUnchanged)
{
    // The line ends after field 22, so the profile must load on the old hash and length alone,
    // with an empty passwordCheck.
    writeLines({jsmithLine(24)});
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 1);
    EXPECT_STREQ(member(list, 1).fullName, "John Smith");
    EXPECT_EQ(member(list, 1).passwordHash, tlMath_encodeAString("secret"));
    EXPECT_EQ(member(list, 1).passwordLength, 6u);
    EXPECT_EQ(member(list, 1).passwordCheck[0], 0);
    tlList_destroy(&list);
}

TEST_F(UsersFile, RefusedLinesAreReportedAndTheOthersLoad)
{
    std::string tampered = users_formatLine(profile("jsmith", 24, "secret", "John Smith"));
    // The privileges lie inside fields 1 to 13, so changing 24 to 25 without renewing field 14
    // breaks the first check.
    tampered.replace(tampered.find(";24;"), 4, ";25;");
    std::string noField21 = [] {
        UserProfile p = profile("kim", 8);
        std::strcpy(p.signatureCell, "SIG");
        std::string line = users_formatLine(p);
        // rfind gives the position of the separator before field 20; adding 2 keeps that separator
        // and the "0" and drops the check that should follow.
        return line.substr(0, line.rfind(";0;") + 2);  // ends after field 20
    }();
    std::string badCheck = users_formatLine(profile("lee", 8, "pw"));
    // The check's 32 bytes end in one "=" of padding, so here the last character becomes "A". The
    // 44 characters then decode to 33 bytes instead of 32.
    badCheck.back() = badCheck.back() == 'A' ? 'B' : 'A';
    std::string lowIterations = users_formatLine(profile("max", 8, "pw"));
    // A count of 999 is refused although the line is otherwise unchanged; the 1000 written by the
    // fixture loads in the other tests.
    lowIterations.replace(lowIterations.find("$1000$"), 6, "$999$");
    // The good line for ann stands second, between refused ones, to show that a refusal skips one
    // user and reading goes on.
    writeLines({tampered, users_formatLine(profile("ann", 8)), noField21, badCheck, lowIterations});
    generalLog_begin(u"Test", 2);
    TLLIB_LINKEDLISTNODE* list = readUsers();
    generalLog_end(u"Test", 2);
    ASSERT_EQ(tlList_getSize(list), 1);
    EXPECT_STREQ(member(list, 1).login, "ann");
    std::vector<MessageBoxRecord> shown = boxes();
    ASSERT_EQ(shown.size(), 4u);
    const char* logins[] = {"jsmith", "kim", "lee", "max"};
    // Each refused line gives its own box, in the order of the file, including the jsmith line
    // that the log leaves out.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].boxId, -119);
        EXPECT_EQ(shown[i].icon, 4);
        EXPECT_EQ(shown[i].text, u"WARNING: The file:\n '" + testSupport::wide(usersPath()) +
                                     u"'\nhas been tampered with or corrupted.\n\nThe user with login name '" +
                                     testSupport::wide(logins[i]) + u"' has not been imported.");
    }
    std::string log = generalLog();
    // The first check's refusal is not logged; the others are, lines from 0.
    EXPECT_EQ(log.find("User 'jsmith'"), std::string::npos);
    EXPECT_NE(log.find("*** User 'kim' on line 2 has been tampered, skipping user"), std::string::npos) << log;
    EXPECT_NE(log.find("*** User 'lee' on line 3 has been tampered, skipping user"), std::string::npos);
    EXPECT_NE(log.find("*** User 'max' on line 4 has been tampered, skipping user"), std::string::npos);
    tlList_destroy(&list);
}

TEST_F(UsersFile, ShortLinesNumbersAndFixUps)
{
    // An old line that stops at field 14, with 0 as its check, is still accepted. The password
    // hash is written signed: -5 reads back as 4294967296 - 5 = 4294967291.
    std::string login = "old;" + u("old") + ";;0;-5;3;40;Roadways;;;;;;0";
    std::string locked = users_formatLine([] {
        UserProfile p = profile("ina", USERPRIV_CONFORM);
        std::strcpy(p.lockedDisciplines, "Roadways");  // kept only with the lock bit
        return p;
    }());
    writeLines({login, locked});
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 2);
    // The list is sorted by login, so ina comes first although her line is the second in the file.
    const UserProfile& ina = member(list, 1);
    const UserProfile& old = member(list, 2);
    EXPECT_STREQ(ina.login, "ina");
    EXPECT_EQ(ina.lockedDisciplines[0], 0);
    EXPECT_STREQ(old.login, "old");
    EXPECT_EQ(old.passwordHash, 4294967291u);
    EXPECT_EQ(old.privileges, 40u);
    EXPECT_STREQ(old.lockedDisciplines, "Roadways");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    tlList_destroy(&list);
}

TEST_F(UsersFile, SortingComparesBytesAndLookUpsIgnoreCase)
{
    writeUsers({profile("bob", 8), profile("alice", 8), profile("Zed", 8), profile("ALICE", 8)});
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 4);
    // Capitals sort before small letters by byte value: "A" is 65, "Z" is 90 and "a" is 97.
    const char* order[] = {"ALICE", "Zed", "alice", "bob"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(member(list, i + 1).login, order[i]);
    UserProfile* found = users_getProfileFromLoginName(list, u"zED");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->login, "Zed");
    // Both ALICE and alice match when case is ignored; the look-up returns the first in list
    // order, which is ALICE.
    EXPECT_STREQ(users_getProfileFromLoginName(list, u"Alice")->login, "ALICE");
    EXPECT_EQ(users_getProfileFromLoginName(list, u"carol"), nullptr);
    // Counting, unlike the look-up, respects case: of ALICE and alice only the second is counted.
    // The structure carries the login in and the count out through the list walk.
    UsersLoginCount count{"alice", 0};
    tlList_processMembers(list, usersFunc_countNumLoginMatches, &count);
    EXPECT_EQ(count.count, 1);
    tlList_destroy(&list);
}

TEST_F(UsersFile, PrivilegeRulesInTheirOrder)
{
    // Bit 0x1 brings in 0x0E000000 and 0x8000.
    EXPECT_EQ(users_applyPrivilegeRules(0x00000001), 0x0E008001u);
    // Here 0x800 is replaced by 0x1000, 0x2 stays and 0x8000 is added: 0x8000 + 0x1000 + 0x2 =
    // 0x9002.
    EXPECT_EQ(users_applyPrivilegeRules(0x00000802), 0x00009002u);
    // The check looks at the current user in gSettings, not at a profile passed in. A granted
    // privilege shows nothing, a missing one shows exactly one box.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    EXPECT_TRUE(users_checkPrivilege(USERPRIV_CONFORM, u"Conform"));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_FALSE(users_checkPrivilege(USERPRIV_REPORTING, u"Reporting"));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    // The refusal is the message service's, with the display name.
    dgnhost_clearMessageBoxes();
    errorMsg_noPrivilege(u"Reporting");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].text, dgnhost_getMessageBox(0)->text);
}

TEST_F(UsersFile, NamesOfUsers)
{
    char out[300] = {};
    EXPECT_EQ(users_buildDisplayName(out, "jsmith", "John Smith", 300), 0);
    EXPECT_STREQ(out, "jsmith (John Smith)");
    char name[256] = {}, other[256] = {};
    // Splitting undoes the building: the text before the bracket goes to the first buffer and the
    // text inside it to the second.
    EXPECT_EQ(users_splitDisplayName(name, other, out), 0);
    EXPECT_STREQ(name, "jsmith");
    EXPECT_STREQ(other, "John Smith");
    EXPECT_EQ(users_buildDisplayName(out, "jsmith", "", 300), 0);
    EXPECT_STREQ(out, "jsmith");
    // A user without a login has no display name, so this fails, while an empty full name above
    // just drops the brackets.
    EXPECT_EQ(users_buildDisplayName(out, "", "", 300), 0x8000);
    // Under a UTF-8 locale the cut keeps whole characters: in 6 bytes
    // "abcd" and é (C3 A9) would need 7 with the terminator.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    EXPECT_EQ(users_buildDisplayName(out, "abcd\xC3\xA9", "", 6), 0);
    // The locale belongs to the whole process, so it is put back before the next expectation;
    // otherwise later tests would run under UTF-8 rules.
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(users_splitDisplayName(nullptr, nullptr, "x"), 0x8000);
    TChar word[65] = {};
    // The first word is taken and its first letter made a capital.
    usersFunc_getFirstName(word, u"john smith");
    EXPECT_EQ(std::u16string(word), u"John");
    // Only the first initial becomes a capital, hence "Js" and not "JS"; a single word gives a
    // single letter.
    usersFunc_getInitials(word, u"john smith");
    EXPECT_EQ(std::u16string(word), u"Js");
    usersFunc_getInitials(word, u"cher");
    EXPECT_EQ(std::u16string(word), u"C");
    UserProfile group = profile("team", USERPRIV_GROUP);
    UserProfile user = profile("ann", 8);
    const TChar* shared = users_getUserTypeName(&group);
    // This must be compared before the next call, because that call overwrites the text behind the
    // same pointer. A caller who needs the name for longer has to copy it.
    EXPECT_EQ(std::u16string(shared), u"Group");
    EXPECT_EQ(users_getUserTypeName(&user), shared);  // one buffer for every caller
    EXPECT_EQ(std::u16string(shared), u"User");
    TLLIB_LINKEDLISTNODE* list = listOf({group, user, profile("crew", USERPRIV_GROUP)});
    std::string groups;
    // The walk appends only groups to the string and puts a semicolon between them, so ann is
    // passed over.
    tlList_processMembers(list, users_buildGroupStringAsList, &groups);
    EXPECT_EQ(groups, "team;crew");
    tlList_destroy(&list);
}

// A users file that changed since it was read is noticed before writing.
TEST_F(UsersFile, ChangesByOthersAreNoticed)
{
    writeUsers({profile("ann", 8)});
    const std::u16string path = testSupport::wide(usersPath());
    // The program's own write does not count as a change by others.
    EXPECT_FALSE(users_userFileChanged(path.c_str()));
    // Written round the writer, so this looks like another client's change. It stays noticed until
    // the file is read again.
    writeLines({users_formatLine(profile("bob", 8))});
    EXPECT_TRUE(users_userFileChanged(path.c_str()));
    TLLIB_LINKEDLISTNODE* list = readUsers();
    EXPECT_FALSE(users_userFileChanged(path.c_str()));
    tlList_destroy(&list);
    // The lock file is gone after the write.
    EXPECT_FALSE(std::filesystem::exists(usersPath() + ".lock"));
}

TEST_F(UsersFile, MissingAndUnreadableFiles)
{
    define("_TRELVAMOND_USERS_FILE", usersPath());
    // A missing file fails without a question and leaves no list at all.
    EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
    EXPECT_EQ(gSettings.userList, nullptr);
    // A folder of that name makes the path exist but impossible to read as a file. This case asks
    // whether to retry and leaves an empty list instead of a null one.
    std::filesystem::create_directories(usersPath());
    EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
    ASSERT_NE(gSettings.userList, nullptr);
    EXPECT_EQ(tlList_getSize(gSettings.userList), 0);
    // The retry question was asked once and cancelled.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -112);
    EXPECT_EQ(boxes()[0].text, u"WARNING: Couldn't read the user profile file:\n '" + testSupport::wide(usersPath()) +
                                   u"'\n\nThe file may be being written to by another user. Retry ?");
}

}  // namespace

namespace {

// Two writers of one users file lose nothing of each other's.
TEST_F(UsersFile, WritersDoNotRevertEachOther)
{
    writeUsers({profile("ann", 8, "old"), profile("bob", 8)});
    ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    // Another client adds carol.
    std::string before = testSupport::readFile(usersPath()) + users_formatLine(profile("carol", 8)) + "\n";
    // writeLines adds a line end itself, so the last one is cut off to avoid an empty line at the
    // end.
    writeLines({before.substr(0, before.size() - 1)});
    before = testSupport::readFile(usersPath());

    // The user manager would write its whole list, which still lacks carol, so it must refuse once
    // the file has changed since the list was read.
    EXPECT_EQ(users_profile_applyChanges(), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -119);
    EXPECT_EQ(boxes()[0].icon, 3);
    EXPECT_EQ(boxes()[0].text, u"WARNING: The users file:\n '" + testSupport::wide(usersPath()) +
                                   u"'\nwas changed by another user after the User Manager opened it.\n\nNothing has "
                                   u"been saved. Cancel the User Manager to read the file again, then repeat your "
                                   u"changes.");
    EXPECT_EQ(testSupport::readFile(usersPath()), before);

    // Changing one's own password keeps carol and changes ann's line only.
    UserProfile ann = member(gSettings.userList, 1);
    ASSERT_EQ(users_setPassword(&ann, "new", USERSPASSWORD_MIN_ITERATIONS), 0);
    // Saving one's own profile succeeds where the user manager was refused, because it puts one
    // user's line into the file's present content instead of writing the list loaded earlier.
    EXPECT_EQ(users_saveOwnProfile(&ann), 0);
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 3);
    EXPECT_STREQ(member(list, 3).login, "carol");
    EXPECT_TRUE(usersPassword_verifyPassword(member(list, 1).passwordCheck, "new", nullptr));
    // bob has no key check, so his line depends only on fixed values and can be compared whole.
    EXPECT_EQ(users_formatLine(member(list, 2)), users_formatLine(profile("bob", 8)));
    tlList_destroy(&list);
    // Nothing changed since: the user manager saves, carol included.
    EXPECT_EQ(tlList_getSize(gSettings.userList), 3);
    EXPECT_EQ(users_profile_applyChanges(), 0);
    list = readUsers();
    EXPECT_EQ(tlList_getSize(list), 3);
    tlList_destroy(&list);
}

}  // namespace

namespace {

const char16_t* const NOT_LOCKED = u"ERROR: Couldn't lock the user profile file:\n '%s'\n\nNothing has been saved.";

// Puts the path in place of the first "%s". The pattern must contain one: otherwise find returns
// npos and replace throws std::out_of_range.
std::u16string withPath(const char16_t* pattern, const std::string& path)
{
    std::u16string text = pattern;
    text.replace(text.find(u"%s"), 2, testSupport::wide(path));
    return text;
}

// Without the users file's lock nothing is written, and the user is told;
// the answer to the lock's retry question (Cancel) is honoured.
TEST_F(UsersFile, NoLockNoWrite)
{
    writeUsers({profile("ann", 8)});
    ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    const std::string before = testSupport::readFile(usersPath());
    // Keeps the lock until the end of the test, so each writer below meets it.
    OtherLockHolder other(usersPath());
    ASSERT_TRUE(other.holds());
    // Holds bob, not ann, so that a write that got through would change the file's bytes.
    TLLIB_LINKEDLISTNODE* list = listOf({profile("bob", 8)});
    using Writer = std::function<int()>;
    const std::pair<const char*, Writer> writers[] = {
        {"write", [&] { return users_writeUserFile(testSupport::wide(usersPath()).c_str(), list); }},
        {"user manager", [&] { return users_saveUserManagerList(list); }},
        {"own profile", [&] { return users_saveOwnProfile(&member(gSettings.userList, 1)); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        // Clearing on each pass lets the count of two below apply to one writer alone.
        dgnhost_clearMessageBoxes();
        EXPECT_EQ(write(), 0x8000);
        EXPECT_EQ(testSupport::readFile(usersPath()), before);
        ASSERT_EQ(dgnhost_messageBoxCount(), 2);
        EXPECT_EQ(boxes()[0].boxId, -100);  // locked by other: retry? (Cancel)
        EXPECT_EQ(boxes()[1].boxId, -119);
        EXPECT_EQ(boxes()[1].text, withPath(NOT_LOCKED, usersPath()));
    }
    tlList_destroy(&list);
}

// The file is replaced whole: a second link to the old file keeps the old
// bytes (no truncation in place, even when the folder is full of the old
// temporary names), and the new bytes are on the disk before the rename.
TEST_F(UsersFile, TheFileIsReplacedWholeNeverRewrittenInPlace)
{
    writeUsers({profile("ann", 8)});
    const std::string before = testSupport::readFile(usersPath());
    // Both names lead to the same file on disk. Writing in place would change old.pwl too, while a
    // rename over the users file leaves the old content reachable through it.
    std::filesystem::create_hard_link(usersPath(), dir.path() / "old.pwl");
    for (int i = 0; i < 100; ++i) {
        char name[16];
        // Takes every name from _TL_000.tmp to _TL_099.tmp, so a writer limited to these names
        // would find none free.
        std::snprintf(name, sizeof name, "_TL_%03d.tmp", i);
        std::ofstream(dir.path() / name) << "";
    }
    TLLIB_LINKEDLISTNODE* list = listOf({profile("bob", 8)});
    testSupport::startSyncRecording(usersPath());
    EXPECT_EQ(users_writeUserFile(testSupport::wide(usersPath()).c_str(), list), 0);
    std::vector<testSupport::SyncRecord> syncs = testSupport::stopSyncRecording();
    tlList_destroy(&list);
    const std::string after = users_formatLine(profile("bob", 8)) + "\n";
    EXPECT_EQ(testSupport::readFile(usersPath()), after);
    EXPECT_EQ(testSupport::readFile(dir.path() / "old.pwl"), before);
    // The first sync is of the new file while the users path still shows the old bytes; the second
    // is of the folder, after the rename, and makes the new name itself last. In the other order a
    // crash could leave the name pointing to unwritten data.
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].watchedBytes, before);
    EXPECT_FALSE(syncs[0].folder);
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(syncs[1].watchedBytes, after);
}

// When no temporary file can be made beside it (here: a name too long for
// a suffix), the file keeps its bytes and the failure is reported.
TEST_F(UsersFile, NoTemporaryFileLeavesTheFileAsItWas)
{
    // The name has 254 characters. File systems commonly allow 255 bytes, so the file itself can
    // be made but a longer name beside it cannot.
    const std::string path = (dir.path() / (std::string(250, 'u') + ".pwl")).string();
    std::ofstream(path, std::ios::binary) << "kept\n";
    TLLIB_LINKEDLISTNODE* list = listOf({profile("bob", 8)});
    EXPECT_EQ(users_writeUserFile(testSupport::wide(path).c_str(), list), 0x8000);
    tlList_destroy(&list);
    EXPECT_EQ(testSupport::readFile(path), "kept\n");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);  // retry? (Cancel)
    EXPECT_EQ(boxes()[0].text, withPath(u"WARNING: Couldn't write to the user profile file:\n '%s'\n\nThe file may "
                                        u"be locked by another user, or you may not have permissions to write to "
                                        u"this directory. Retry ?",
                                        path));
}

// The setting that leaves out the 32-bit hash and the length writes 0 and 0
// for them, only for profiles that have the key check; such a line reads back
// and logs in by the key check alone.
TEST_F(UsersFile, TheOldHashCanBeLeftOutForProfilesWithTheKeyCheck)
{
    // Made without a password and so without a key check; the old hash and length are then set by
    // hand, as in a profile from before the key check.
    UserProfile legacy = profile("jsmith", 24);
    legacy.passwordHash = legacy.confirmHash = tlMath_encodeAString("secret");
    legacy.passwordLength = 6;
    struct Case
    {
        const char* setting;  // null: not defined
        bool keyCheck;
        const char* fields5and6;
    };
    // The cases keep pointers into this string, so it must outlive them.
    const std::string hashed = d("secret") + ";6";
    // Only the setting "1" together with a key check gives "0;0". Without a key check the old hash
    // is the only proof of the password, so it must stay even when the setting is on.
    const Case cases[] = {
        {nullptr, true, hashed.c_str()},
        {"0", true, hashed.c_str()},
        {"1", true, "0;0"},
        {"1", false, hashed.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "undefined") + (c.keyCheck ? " with" : " without"));
        // Removes the setting of the pass before, so a case with a null setting really runs with
        // it undefined.
        msCfgVar_reset();
        if (c.setting)
            define("_TRELVAMOND_USERS_OMIT_OLD_PASSWORD_HASH", c.setting);
        UserProfile p = c.keyCheck ? profile("jsmith", 24, "secret", "John Smith") : legacy;
        if (!c.keyCheck)
            std::strcpy(p.fullName, "John Smith");
        std::string expected = jsmithLine(24, c.fields5and6);
        std::string line = users_formatLine(p);
        // Only the first 22 fields are compared, since the key check after them is not part of the
        // expected text. The line may be longer than that only when there is a key check.
        EXPECT_EQ(line.substr(0, expected.size()), expected);
        EXPECT_EQ(line.size() > expected.size(), c.keyCheck);
        // The line reads back; with the key check the password still proves the login.
        writeLines({line});
        TLLIB_LINKEDLISTNODE* list = readUsers();
        ASSERT_EQ(tlList_getSize(list), 1);
        if (c.keyCheck) {
            EXPECT_TRUE(usersPassword_verifyPassword(member(list, 1).passwordCheck, "secret", nullptr));
        }
        tlList_destroy(&list);
    }
    // Covers all four passes: a line with "0;0" must not be reported as tampered either.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

}  // namespace
