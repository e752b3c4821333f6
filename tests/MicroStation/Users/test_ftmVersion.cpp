// The platform-version table of a native discipline, brought up to date by
// the login.
#include <fstream>
#include <regex>

#include "ftmVersion.h"
#include "loginDialog.h"
#include "msDialogDriver.h"
#include "usersFixture.h"
#include "usersLogin.h"

namespace {

// Checks how a login reads and extends the table of versions kept beside a native discipline. The
// fixture prepares the standard, the folder "Roadways" and two users, one of them an
// administrator. A test puts a chosen version in the file with storedVersion(), logs in, and then
// counts rows and message boxes to see whether a revision was recorded, asked about or warned of.
// The installed version is expected to be 8.01.77, so each stored version is picked by how it
// compares with that.
class PlatformVersions : public UsersFixture
{
protected:
    std::filesystem::path file;

    void SetUp() override
    {
        UsersFixture::SetUp();
        std::filesystem::create_directories(dir.path() / "Disciplines" / "Roadways");
        std::u16string disciplines = testSupport::wide((dir.path() / "Disciplines").string() + "/");
        // Adding one to the size copies the terminating zero as well; the factor 2 turns UTF-16
        // units into bytes.
        std::memcpy(gSettings.config.sDisciplinesDir, disciplines.c_str(), (disciplines.size() + 1) * 2);
        std::strcpy(gSettings.cStandardA, "Example");
        gSettings.Type = StorageMode_Native;
        file = dir.path() / "Disciplines" / "Roadways" / "RVM_Version.xml";
        writeUsers({profile("admin", USERPRIV_ADMINISTRATOR, "pw", "Ada Min"),
                    profile("ann", USERPRIV_CONFORM, "pw", "Ann Example")});
        ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    }

    void login(const char* user)
    {
        // A completed login sets this to 1. Clearing it lets one test log in several times without
        // logging out.
        gSettings.biDisciplineLogin = 0;
        ASSERT_EQ(users_login(user, {UsersCredential::Password, "pw"}, "", "Roadways", u"", false, false, false, false),
                  0);
    }

    void storedVersion(const std::string& version)
    {
        // Replaces the whole file with a single row numbered 4, so rows() starts at 1 and a row
        // added later is expected to have number 5.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PlatformVersions>"
                            << "<Row Report_Number=\"4\" User_Name=\"X\" Action_Date=\"d\" Installed_Version=\""
                            << version << "\" MS_Version=\"v1\"/></PlatformVersions>\n";
    }

    int rows() const
    {
        std::string xml = testSupport::readFile(file);
        int count = 0;
        // Each search starts one character after the last hit, so the same row is not counted
        // twice.
        for (size_t at = xml.find("<Row"); at != std::string::npos; at = xml.find("<Row", at + 1))
            ++count;
        return count;
    }

    bool hasRow(int number) const
    {
        // The closing quote belongs to the search text: without it, number 5 would also be found
        // in a row numbered 50.
        return testSupport::readFile(file).find("Report_Number=\"" + std::to_string(number) + "\"") !=
               std::string::npos;
    }
};

TEST_F(PlatformVersions, TheFirstLoginCreatesTheFileWithRowOne)
{
    // Ann is no administrator, so creating the missing file does not depend on that privilege.
    login("ann");
    std::string xml = testSupport::readFile(file);
    // The date may be any text that is not empty, and the platform version any four numbers joined
    // by dots, so the check holds on another day and another host.
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex("<PlatformVersions>\\s*<Row Report_Number=\"1\" User_Name=\"Ann Example\" Action_Date=\"[^\"]+\" "
                   "Installed_Version=\"8.01.77\" MS_Version=\"v\\d+\\.\\d+\\.\\d+\\.\\d+\"/>\\s*</PlatformVersions>")))
        << xml;
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The stored version now equals the installed one, so even an administrator adds no row.
    login("admin");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(PlatformVersions, AnAdministratorRecordsARevisionAndConfirmsAnUpgrade)
{
    // Only the last part is older (70 against 77), which an administrator's login records without
    // asking.
    storedVersion("8.01.70");
    login("ann");
    EXPECT_EQ(rows(), 1);  // not an administrator
    login("admin");
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(hasRow(5));
    std::vector<std::u16string> centre = messageCentre();
    ASSERT_GE(centre.size(), 1u);
    EXPECT_EQ(centre[centre.size() - 2], u"Trelvamond has updated the current database to version 8.01.77");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Here the middle part is older (00 against 01), which needs a confirmation. Writing the file
    // again also brings it back to one row.
    storedVersion("8.00.90");
    // No answer is queued for the question, and the outcome is that of a cancelled box: the table
    // keeps its single row.
    login("admin");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -100);
    EXPECT_EQ(boxes()[0].icon, 1);
    EXPECT_EQ(boxes()[0].text,
              u"A new version of Trelvamond has been detected.\n\nNew version: v8.01.77\nOld version: v8.00.90\n\n"
              u"Existing tables will be upgraded to the new database format if necessary.\nPlease backup the database "
              u"before pressing 'OK'.\n\nDo you wish to proceed with the upgrade?");
    EXPECT_EQ(rows(), 1);  // cancelled
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    login("admin");
    EXPECT_EQ(rows(), 2);
}

TEST_F(PlatformVersions, DataOfANewerVersionWarnsByTheSwitches)
{
    struct Case
    {
        const char* stored;
        bool major, minor;
        const char16_t* text;
    } cases[] = {
        {"9.01.01", true, false,
         u"WARNING: A newer major version of Trelvamond (v9.01.01) than the current one (v8.01.77) has been used "
         u"with this database. Some features may not work correctly.\n\nIt is strongly recommended that all users "
         u"upgrade to the same version of Trelvamond."},
        {"9.01.01", false, true, nullptr},
        {"8.02.00", true, false, nullptr},
        {"8.02.00", false, true,
         u"WARNING: A newer minor version of Trelvamond (v8.02.00) than the current one (v8.01.77) has been used "
         u"with this database. Some features may not work correctly.\n\nIt is strongly recommended that all users "
         u"upgrade to the same version of Trelvamond."},
        {"8.01.80", true, true, nullptr},
    };
    // Each switch covers its own part of the version. 9.01.01 warns with the major switch and
    // stays silent with the minor one, 8.02.00 does the reverse, and 8.01.80 stays silent with
    // both on because just its last part is newer.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.major ? " major" : "") + (c.minor ? " minor" : ""));
        storedVersion(c.stored);
        gSettings.config.bWarnMajorUpgrade = c.major;
        gSettings.config.bWarnMinorUpgrade = c.minor;
        dgnhost_clearMessageBoxes();
        login("admin");
        // Data from a newer version gets no row, although the administrator logs in.
        EXPECT_EQ(rows(), 1);
        if (!c.text) {
            EXPECT_EQ(dgnhost_messageBoxCount(), 0);
            continue;
        }
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].boxId, -97);
        EXPECT_EQ(boxes()[0].text, c.text);
    }
}

}  // namespace
