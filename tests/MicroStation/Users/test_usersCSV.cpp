// The user list's CSV exchange files, with the layout and password choices
// answered as a user would.
#include <fstream>

#include "msDialogDriver.h"
#include "msResource.h"
#include "tlMath.h"
#include "usersCSV.h"
#include "usersFixture.h"

namespace {

// The resource file is shared by all tests of the suite: opened once before the first and closed
// after the last.
RscFileHandle s_rsc = nullptr;

// The tests work on a single users.csv in the fixture's directory. An export asks one radio box,
// for the layout; an import asks two, first for the layout and then for the password. The answers
// therefore have to be queued in that order before the call.
class UsersCSV : public UsersFixture
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    void SetUp() override
    {
        UsersFixture::SetUp();
        dgnhost_resetDialogs();
    }

    std::u16string csv() const { return testSupport::wide((dir.path() / "users.csv").string()); }

    // The next radio box: the choice, the copy toggle (-1: as it is) and OK.
    static void answer(int choice, int toggle = -1)
    {
        dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400 + choice, u"1");
        if (toggle >= 0)
            dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, toggle ? u"1" : u"0");
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    }

    // Binary mode keeps each line end as the single byte given. The stream is a temporary, so the
    // file is closed and complete when the statement ends.
    void writeCSV(const std::string& text) { std::ofstream(dir.path() / "users.csv", std::ios::binary) << text; }
};

// The hash and the length are all that the file holds of a password. Exporting and importing must
// bring both back, although the password itself cannot be recovered.
TEST_F(UsersCSV, Layout0RoundTripsWithTheHashForm)
{
    UserProfile ann = profile("ann", 8, "Secret");
    UserProfile bob = profile("bob", 8, "x");
    TLLIB_LINKEDLISTNODE* list = listOf({ann, bob});
    answer(0);
    ASSERT_EQ(users_exportCSV(csv().c_str(), list), 0);
    // A line holds login, hash and password length: 6 for 'Secret', 1 for 'x'. The hash is printed
    // as a signed number, so one with its top bit set appears negative and must still be read back
    // to the same 32 bits.
    EXPECT_EQ(testSupport::readFile(dir.path() / "users.csv"),
              "ann, " + std::to_string(static_cast<int>(ann.passwordHash)) + ", 6\nbob, " +
                  std::to_string(static_cast<int>(bob.passwordHash)) + ", 1\n");
    TLLIB_LINKEDLISTNODE* back = listOf({});
    answer(0, 0);
    // For a layout with a password column, choice 1 reads that column as a hash, and choice 0
    // reads it as plain text.
    answer(1);
    ASSERT_EQ(users_importCSV(csv().c_str(), back, nullptr, USERSPASSWORD_MIN_ITERATIONS), 0);
    ASSERT_EQ(tlList_getSize(back), 2);
    for (int i = 1; i <= 2; ++i) {
        const UserProfile& a = member(list, i);
        const UserProfile& b = member(back, i);
        EXPECT_STREQ(a.login, b.login);
        EXPECT_EQ(a.passwordHash, b.passwordHash);
        EXPECT_EQ(b.confirmHash, b.passwordHash);
        EXPECT_EQ(a.passwordLength, b.passwordLength);
        EXPECT_EQ(b.passwordCheck[0], 0);  // the hash form knows no password
    }
    tlList_destroy(&list);
    tlList_destroy(&back);
}

// Layout 0 keeps the case of a plain password, while layout 2 lowers it. Layout 1 has no password
// column, so the second choice picks a default: 0 the login in lower case, 1 the first name in
// lower case, 2 none. 'John Smith' with choice 1 thus gets 'john'.
TEST_F(UsersCSV, PlainPasswordsAndDefaultPasswords)
{
    struct Case
    {
        int layout, option;
        const char* line;
        const char* login;
        const char* fullName;
        const char* password;
    } cases[] = {
        {0, 0, "ann, MixedCase\n", "ann", "", "MixedCase"},
        {2, 0, "ann, Ann Example, MixedCase\n", "ann", "Ann Example", "mixedcase"},
        {1, 1, "jsmith, John Smith\n", "jsmith", "John Smith", "john"},
        {1, 0, "JSmith, John Smith\n", "JSmith", "John Smith", "jsmith"},
        {1, 2, "jsmith, John Smith\n", "jsmith", "John Smith", ""},
        // Quoted fields keep their commas.
        {2, 0, "\"lee\", \"Smith, John\", Pw\n", "lee", "Smith, John", "pw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeCSV(c.line);
        TLLIB_LINKEDLISTNODE* list = listOf({});
        answer(c.layout, 0);
        answer(c.option);
        ASSERT_EQ(users_importCSV(csv().c_str(), list, nullptr, USERSPASSWORD_MIN_ITERATIONS), 0);
        ASSERT_EQ(tlList_getSize(list), 1);
        const UserProfile& p = member(list, 1);
        EXPECT_STREQ(p.login, c.login);
        EXPECT_STREQ(p.fullName, c.fullName);
        EXPECT_EQ(p.passwordHash, tlMath_encodeAString(c.password));
        EXPECT_EQ(p.passwordLength, std::strlen(c.password));
        // An empty password must leave the check empty as well. Where there is a password, the
        // check has to verify against it, which the next lines try.
        EXPECT_EQ(p.passwordCheck[0] != 0, c.password[0] != 0);
        if (c.password[0]) {
            EXPECT_TRUE(usersPassword_verifyPassword(p.passwordCheck, c.password, nullptr));
        }
        tlList_destroy(&list);
    }
}

// The imported line gives only the login and the full name, and choice 2 sets no password.
// Privileges, locks and the certify cell must come from the selected profile, while its 'secret'
// must not.
TEST_F(UsersCSV, TheCopyToggleCopiesEverythingButThePassword)
{
    UserProfile selected = profile("tmpl", USERPRIV_CONFORM | USERPRIV_LOCK_DISCIPLINES, "secret", "Tem Plate");
    std::strcpy(selected.lockedDisciplines, "Roadways");
    std::strcpy(selected.certifyMarkerCell, "MARK");
    writeCSV("kim, Kim Lee\n");
    TLLIB_LINKEDLISTNODE* list = listOf({});
    answer(1, 1);
    answer(2);
    ASSERT_EQ(users_importCSV(csv().c_str(), list, &selected, USERSPASSWORD_MIN_ITERATIONS), 0);
    const UserProfile& p = member(list, 1);
    EXPECT_STREQ(p.login, "kim");
    EXPECT_EQ(p.privileges, selected.privileges);
    EXPECT_STREQ(p.lockedDisciplines, "Roadways");
    EXPECT_STREQ(p.certifyMarkerCell, "MARK");
    // A hash of zero and an empty check show that nothing of the selected user's password came
    // across.
    EXPECT_EQ(p.passwordHash, 0u);
    EXPECT_EQ(p.passwordCheck[0], 0);
    // Copying without a selected user is refused.
    answer(1, 1);
    answer(2);
    EXPECT_EQ(users_importCSV(csv().c_str(), list, nullptr, USERSPASSWORD_MIN_ITERATIONS), 0x8000);
    EXPECT_EQ(boxes().back().text, u"WARNING: No user is currently selected in the List Box");
    tlList_destroy(&list);
}

TEST_F(UsersCSV, ACommaInTheFullNameSurvivesLayout2)
{
    UserProfile smith = profile("jsmith", 8, "pw", "Smith, John");
    TLLIB_LINKEDLISTNODE* list = listOf({smith});
    answer(2);
    ASSERT_EQ(users_exportCSV(csv().c_str(), list), 0);
    // The quotes go round the full name alone, as it holds a comma. Without them the line would
    // split into five fields, and 'John' would land in the password column.
    EXPECT_EQ(testSupport::readFile(dir.path() / "users.csv"),
              "jsmith, \"Smith, John\", " + std::to_string(static_cast<int>(smith.passwordHash)) + ", 2\n");
    TLLIB_LINKEDLISTNODE* back = listOf({});
    answer(2, 0);
    answer(1);
    ASSERT_EQ(users_importCSV(csv().c_str(), back, nullptr, USERSPASSWORD_MIN_ITERATIONS), 0);
    EXPECT_STREQ(member(back, 1).fullName, "Smith, John");
    EXPECT_EQ(member(back, 1).passwordHash, smith.passwordHash);
    tlList_destroy(&list);
    tlList_destroy(&back);
}

// A login of 64 bytes or a full name of 128 does not fit the profile: the
// line is refused by name, as the users-file reader refuses one, and the
// lines around it are imported whole.
TEST_F(UsersCSV, ANameTooLongForTheProfileRefusesItsLineAlone)
{
    // 63 and 127 characters are the longest that fit once the terminating zero is counted, so each
    // limit is tried from both sides.
    std::string login63(63, 'a'), login64(64, 'b'), name127(127, 'N'), name128(128, 'M');
    writeCSV(login63 + ", " + name127 + "\n" + login64 + ", Bo\n\ncy, " + name128 + "\ndee, Dee\n");
    TLLIB_LINKEDLISTNODE* list = listOf({});
    answer(1, 0);
    answer(2);
    // A refused line is reported but does not make the import fail.
    ASSERT_EQ(users_importCSV(csv().c_str(), list, nullptr, USERSPASSWORD_MIN_ITERATIONS), 0);
    ASSERT_EQ(tlList_getSize(list), 2);
    EXPECT_EQ(std::string(member(list, 1).login), login63);
    EXPECT_EQ(std::string(member(list, 1).fullName), name127);
    EXPECT_STREQ(member(list, 2).login, "dee");
    std::vector<MessageBoxRecord> shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    auto refusal = [&](int line, const std::string& login) {
        return u"WARNING: Line " + testSupport::wide(std::to_string(line)) + u" of the file:\n '" + csv() +
               u"'\nholds a login name longer than 63 characters or a full name longer than 127 characters.\n\n"
               u"The user with login name '" +
               testSupport::wide(login) + u"' has not been imported.";
    };
    EXPECT_EQ(shown[0].text, refusal(2, login64));
    EXPECT_EQ(shown[1].text, refusal(4, "cy"));
    EXPECT_EQ(shown[0].boxId, MSGBOX_ERROR);
    tlList_destroy(&list);
}

}  // namespace
