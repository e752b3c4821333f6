// The host's workspace: where its stand-in variables point and which
// configuration files a session reads from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hostWorkspace.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "testSupport.h"

namespace {

// Checks which places a session's workspace variables point to and which configuration files it
// reads from them. The variables are shared by the whole process, so each test begins and ends
// with a reset. Within a test the order matters: variables of its own come first, then
// dgnhost_defineWorkspaceVariables derives the rest from MSDIR without replacing them, and
// dgnhost_processWorkspaceFiles reads what has been written there by then.
struct HostWorkspace : ::testing::Test
{
    testSupport::TempDir temp{"workspace"};
    void SetUp() override { msCfgVar_reset(); }
    void TearDown() override { msCfgVar_reset(); }

    static std::string value(const char16_t* name)
    {
        WString v;
        // The marker keeps a variable that is not defined apart from one whose value is empty.
        if (mdlSystem_getCfgVar(&v, name) != SUCCESS)
            return "<undefined>";
        return testSupport::utf8(v);
    }
    static ConfigurationVariableLevel levelOf(const char16_t* name)
    {
        ConfigurationVariableLevel level = CFGLEVEL_Predefined;
        mdlSystem_getCfgVarLevel(&level, name);
        return level;
    }
    void write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the host reads it. It does not create folders, hence the call above.
        std::ofstream(file, std::ios::binary) << text;
    }
    void define(const char16_t* name, const std::string& v)
    {
        ASSERT_EQ(mdlSystem_defineCfgVar(name, testSupport::wide(v).c_str(), CFGLEVEL_System), SUCCESS);
    }
};

TEST_F(HostWorkspace, WithoutMsdirEveryPlaceLiesInTheSessionsOwnTemporaryFolder)
{
    dgnhost_defineWorkspaceVariables();
    const std::string own = dgnhost_sessionFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(std::filesystem::is_directory(own));
    const char* tmp = std::getenv("TMPDIR");
    // rfind with position 0 can match only at the start, so this tests a prefix. An unset or empty
    // TMPDIR falls back to /tmp.
    EXPECT_EQ(own.rfind(std::string(tmp && *tmp ? tmp : "/tmp") + "/dgnhost_session_", 0), 0u) << own;
    const std::string msdir = own + "/";
    EXPECT_EQ(value(u"MSDIR"), msdir);
    const struct
    {
        const char16_t* name;
        std::string expected;
    } places[] = {
        {u"_USTN_APPL", msdir + "config/appl/"},
        {u"_USTN_SITE", msdir + "workspace/standards/"},
        {u"_USTN_PROJECTCFG", msdir + "workspace/projects/untitled.pcf"},
        {u"_USTN_WORKSPACECFG", msdir + "workspace/projects/untitled.pcf"},
        {u"_USTN_USERCFG", msdir + "workspace/users/untitled.ucf"},
        {u"MS_DEF", msdir + "workspace/projects/untitled/dgn/"},
    };
    for (const auto& place : places) {
        EXPECT_EQ(value(place.name), place.expected) << testSupport::utf8(place.name);
        EXPECT_EQ(levelOf(place.name), CFGLEVEL_System) << testSupport::utf8(place.name);
    }
    // A second session start in the same process keeps the one folder.
    msCfgVar_reset();
    // The reset drops the variables but not the folder, which the host remembers for the process.
    dgnhost_defineWorkspaceVariables();
    EXPECT_EQ(dgnhost_sessionFolder(), own);
}

TEST_F(HostWorkspace, AGivenMsdirAndVariablesAlreadyDefinedKeepTheirValues)
{
    define(u"MSDIR", temp.str() + "/");
    define(u"_USTN_USERCFG", temp.str() + "/mine.ucf");
    dgnhost_defineWorkspaceVariables();
    EXPECT_EQ(value(u"MSDIR"), temp.str() + "/");
    EXPECT_EQ(value(u"_USTN_USERCFG"), temp.str() + "/mine.ucf");
    EXPECT_EQ(value(u"_USTN_APPL"), temp.str() + "/config/appl/");
    EXPECT_FALSE(std::filesystem::exists(temp / "config"));  // nothing created
}

TEST_F(HostWorkspace, TheSessionReadsItsApplicationSiteProjectAndUserFilesAtTheirLevels)
{
    define(u"MSDIR", temp.str() + "/");
    dgnhost_defineWorkspaceVariables();
    write(temp / "config/appl/b.cfg", "ORDER = b\nFROM_B = 1\n");
    write(temp / "config/appl/a.cfg", "ORDER = a\nFROM_A = 1\n");
    write(temp / "config/appl/notes.txt", "NOT_READ = 1\n");
    // The assignment stands before the faulty %if, yet BROKEN must stay undefined: a file with an
    // error contributes nothing, not even its good lines.
    write(temp / "config/appl/broken.cfg", "BROKEN = 1\n%if\n");
    write(temp / "workspace/standards/standards.cfg", "SITE = 1\n");
    write(temp / "workspace/projects/untitled.pcf", "PROJECT = 1\nORDER = project\n");
    write(temp / "workspace/users/untitled.ucf", "USER = 1\n");
    // The five are a.cfg, b.cfg, standards.cfg, untitled.pcf and untitled.ucf; notes.txt and
    // broken.cfg do not count. The .pcf is named by both _USTN_PROJECTCFG and _USTN_WORKSPACECFG
    // but counts once.
    EXPECT_EQ(dgnhost_processWorkspaceFiles(), 5);
    EXPECT_EQ(value(u"ORDER"), "project");  // a, b, then the project's
    EXPECT_EQ(value(u"FROM_A"), "1");
    EXPECT_EQ(levelOf(u"FROM_B"), CFGLEVEL_Application);
    EXPECT_EQ(value(u"NOT_READ"), "<undefined>");
    EXPECT_EQ(value(u"BROKEN"), "<undefined>");
    EXPECT_EQ(levelOf(u"SITE"), CFGLEVEL_Organization);
    EXPECT_EQ(levelOf(u"PROJECT"), CFGLEVEL_WorkSpace);
    EXPECT_EQ(levelOf(u"USER"), CFGLEVEL_User);
}

TEST_F(HostWorkspace, AnEmptyWorkspaceReadsNothing)
{
    define(u"MSDIR", temp.str() + "/");
    dgnhost_defineWorkspaceVariables();
    // The folders under MSDIR do not exist here, and that gives a count of 0, not a failure.
    EXPECT_EQ(dgnhost_processWorkspaceFiles(), 0);
}

}  // namespace
