// The users file of the bundled example server: written by the system's
// writer (with TRELVAMOND_WRITE_EXAMPLE_USERS=1 in the environment, see
// scripts/write-example-users), and checked here on every run: it reads
// without a refused line and its two users log in with the passwords of
// examples/README.md, and the group "roads" logs in as a group.
#include <cstdlib>

#include "loginDialog.h"
#include "msDialogDriver.h"
#include "tlMath.h"
#include "usersFixture.h"
#include "usersLogin.h"

namespace {

const std::string SERVER = std::string(PROJECT_SOURCE_DIR) + "/examples/server";
const std::string USERS_FILE = SERVER + "/Users/Trelvamond.pwl";

constexpr UserPrivilege ANN = USERPRIV_REPORTING | USERPRIV_CONFORM | USERPRIV_VIEW_STANDARD | USERPRIV_CERTIFY |
                              USERPRIV_PLACE_CERTIFY_MARKERS | USERPRIV_RETAIN_PASSWORD;
constexpr UserPrivilege BOB = USERPRIV_CONFORM | USERPRIV_REPORTING;
// Ann certifies with the example standard's cells (its cell library).
constexpr const char* CERTIFY_MARKER = "CERTMARK";
constexpr const char* CERTIFY_WATERMARK = "CERTWM";
constexpr const char* CERTIFY_LIBRARY = "$(TRELVAMOND_SERVER_DIR)Standards/Example/Cells/Certify.cel";
// The group the example job logs in with automatically (examples/dgnhost.cfg);
// it reports on the plan after conforming it.
constexpr UserPrivilege ROADS = USERPRIV_GROUP | USERPRIV_CONFORM | USERPRIV_SUGGEST_FEATURES | USERPRIV_REPORTING;

class ExampleUsers : public UsersFixture
{};

TEST_F(ExampleUsers, Write)
{
    const char* write = std::getenv("TRELVAMOND_WRITE_EXAMPLE_USERS");
    if (!write || std::string(write) != "1")
        GTEST_SKIP() << "the bundled users file is written only on request";
    std::filesystem::create_directories(SERVER + "/Users");
    UserProfile ann{}, bob{}, roads{};
    std::strcpy(ann.login, "ann");
    std::strcpy(ann.fullName, "Ann Example");
    ann.privileges = users_applyPrivilegeRules(ANN);
    std::strcpy(ann.certifyMarkerCell, CERTIFY_MARKER);
    std::strcpy(ann.certifyWatermarkCell, CERTIFY_WATERMARK);
    std::strcpy(ann.certifyCellLibrary, CERTIFY_LIBRARY);
    ASSERT_EQ(users_setPassword(&ann, "ann-example"), 0);
    std::strcpy(bob.login, "bob");
    std::strcpy(bob.fullName, "Bob Example");
    bob.privileges = users_applyPrivilegeRules(BOB);
    ASSERT_EQ(users_setPassword(&bob, "bob-example"), 0);
    std::strcpy(roads.login, "roads");
    std::strcpy(roads.fullName, "Roads Team");
    roads.privileges = users_applyPrivilegeRules(ROADS);
    TLLIB_LINKEDLISTNODE* list = listOf({ann, bob, roads});
    ASSERT_EQ(users_writeUserFile(testSupport::wide(USERS_FILE).c_str(), list), 0);
    tlList_destroy(&list);
}

TEST_F(ExampleUsers, TheBundledUsersLogIn)
{
    define("TRELVAMOND_SERVER_DIR", SERVER + "/");
    ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    EXPECT_EQ(std::u16string(users_getUserFilePath()), testSupport::wide(USERS_FILE));
    ASSERT_EQ(tlList_getSize(gSettings.userList), 3);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    struct Case
    {
        const char* login;
        const char* password;
        UserPrivilege privileges;
    } cases[] = {{"ann", "ann-example", users_applyPrivilegeRules(ANN)},
                 {"bob", "bob-example", users_applyPrivilegeRules(BOB)}};
    for (const Case& c : cases) {
        const UserProfile* p = users_getProfileFromLoginName(gSettings.userList, testSupport::wide(c.login).c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->privileges, c.privileges) << c.login;
        EXPECT_TRUE(usersPassword_verifyPassword(p->passwordCheck, c.password, nullptr)) << c.login;
        EXPECT_EQ(p->passwordHash, tlMath_encodeAString(c.password));
    }
    // Ann's certification cells; bob has none.
    const UserProfile* ann = users_getProfileFromLoginName(gSettings.userList, u"ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->certifyMarkerCell, CERTIFY_MARKER);
    EXPECT_STREQ(ann->certifyWatermarkCell, CERTIFY_WATERMARK);
    EXPECT_STREQ(ann->certifyCellLibrary, CERTIFY_LIBRARY);
    EXPECT_STREQ(users_getProfileFromLoginName(gSettings.userList, u"bob")->certifyMarkerCell, "");
    // The group logs in with no password, and only as a group.
    UserProfile group{};
    EXPECT_EQ(users_getUserProfile(gSettings.userList, &group, u"roads", UsersCredential{}, false, false, false, true,
                                   nullptr),
              0);
    EXPECT_EQ(group.privileges, users_applyPrivilegeRules(ROADS));
    EXPECT_NE(users_getUserProfile(gSettings.userList, &group, u"roads", UsersCredential{}, false, false, false, false,
                                   nullptr),
              0);
}

}  // namespace
