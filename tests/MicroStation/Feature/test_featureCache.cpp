// The feature cache's root: the platform's folder in the cache folder,
// found by the platform variable's name; the cache folder itself when that
// cannot be expanded (logged once); never a folder relative to the one the
// session started in.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "featureCache.h"
#include "featureTestSupport.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "msCfgVar.h"

using namespace featureTest;
namespace fs = std::filesystem;

namespace {
// Runs fDict_getCachePath in a throwaway folder, with the variables that steer it under the test's
// control. SetUp moves the process into an empty "cwd" folder, saves and undefines five variables
// and sends the log into the temporary folder. A test then defines the variables its case needs
// and checks the returned code, the path text, the folders on disk and the lines of General.log.
// TearDown undoes this in turn: log closed, old folder, variables, globals. The current folder,
// the variables and gSettings belong to the whole process, so a missed step would reach later
// tests.
struct FeatureCacheRoot : ::testing::Test
{
    testSupport::TempDir temp{"cacheRoot"};
    fs::path oldCwd;
    // A variable that had no value gets no entry here, so it is undefined again after the test
    // instead of coming back empty.
    std::vector<std::pair<std::u16string, WString>> saved;  // variables changed, with their values

    void SetUp() override
    {
        resetGlobals();
        oldCwd = fs::current_path();
        fs::create_directories(temp.path() / "cwd");
        // Anything made through a relative path would land in this empty folder, which is why the
        // tests check that it is still empty.
        fs::current_path(temp.path() / "cwd");
        for (const char16_t* name : {u"APPDATA", u"TRELVAMOND_CACHE_DIR", u"TRELVAMOND_CURRENT_CAD_PLATFORM",
                                     u"TRELVAMOND_LOG_FILE_DIR", u"TRELVAMOND_LOG_FILE"}) {
            WString value;
            if (msCfgVar_getRaw(name, &value, nullptr, nullptr) == SUCCESS)
                saved.emplace_back(name, value);
            msCfgVar_undefine(name);
        }
        // Must come after the loop above, which undefines this same variable.
        define(u"TRELVAMOND_LOG_FILE_DIR", (temp.path() / "logs").u16string() + u"/");
        gSettings.config.iLogFileDebugLevel = 2;
    }
    void TearDown() override
    {
        // The log has to be ended before resetGlobals() zeroes gSettings, because that would drop
        // the pointer to the open file.
        while (gSettings.generalLogFile)
            generalLog_end(u"", 0);
        fs::current_path(oldCwd);
        for (const char16_t* name : {u"APPDATA", u"TRELVAMOND_CACHE_DIR", u"TRELVAMOND_CURRENT_CAD_PLATFORM",
                                     u"TRELVAMOND_LOG_FILE_DIR", u"TRELVAMOND_LOG_FILE"})
            msCfgVar_undefine(name);
        for (const auto& [name, value] : saved)
            msCfgVar_define(name.c_str(), value.c_str(), CFGLEVEL_System);
        resetGlobals();
    }
    // Returns void because ASSERT_EQ needs it; a failure here leaves this helper but does not stop
    // the calling test.
    static void define(const char16_t* name, const std::u16string& value)
    {
        ASSERT_EQ(msCfgVar_define(name, value.c_str(), CFGLEVEL_System), SUCCESS);
    }
    std::u16string appData() const { return (temp.path() / "appdata").u16string(); }
    std::string log() const { return testSupport::readFile(temp.path() / "logs" / "General.log"); }
    // The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    static size_t count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

constexpr const char16_t* CACHE = u"\\Kelvra Software\\Trelvamond Client\\Cache\\";

TEST_F(FeatureCacheRoot, ThePlatformsFolderIsFoundByTheVariablesName)
{
    define(u"APPDATA", appData());
    define(u"TRELVAMOND_CURRENT_CAD_PLATFORM", u"Plat");  // a value that names no variable
    TChar out[512] = {};
    EXPECT_EQ(fDict_getCachePath(out, u"Std", u"", u"Roads", 1, nullptr, nullptr, true), 0);
    const std::u16string expected = appData() + CACHE + u"Plat\\8.1\\Roads";
    EXPECT_EQ(std::u16string(out), expected);
    // Created with every missing parent.
    EXPECT_TRUE(fs::is_directory(temp.path() / "appdata" / "Kelvra Software" / "Trelvamond Client" / "Cache" / "Plat" /
                                 "8.1" / "Roads"));
    EXPECT_TRUE(fs::is_empty(temp.path() / "cwd"));
}

TEST_F(FeatureCacheRoot, WithoutThePlatformTheCacheFolderItselfIsUsedAndLoggedOnce)
{
    define(u"APPDATA", appData());
    TChar out[512] = {};
    // The path is filled in although the call reports 0x8000. The same request without a file
    // name, below, returns 0.
    EXPECT_EQ(fDict_getCachePath(out, u"Std", u"Roads", u"", 0, u"Kerbs", u"DICT", true), 0x8000);  // no copy yet
    const std::u16string root = appData() + CACHE;
    EXPECT_EQ(std::u16string(out), root + u"8.1\\Roads\\Kerbs.DICT");
    EXPECT_EQ(fDict_getCachePath(out, u"Std", u"Roads", u"", 0, nullptr, nullptr, false), 0);
    EXPECT_EQ(std::u16string(out), root + u"8.1\\Roads");
    EXPECT_TRUE(fs::is_empty(temp.path() / "cwd"));
    const std::string line = "WARNING: The feature cache folder '$(APPDATA)\\Kelvra Software\\Trelvamond "
                             "Client\\Cache\\$(TRELVAMOND_CURRENT_CAD_PLATFORM)\\' could not be expanded: '" +
                             testSupport::utf8(root) + "' is used.";
    // Both calls above fell back to the cache folder, yet the warning stands in the log a single
    // time.
    EXPECT_EQ(count(log(), line), 1u) << log();
}

// No full path can be had: no path at all, and nothing is made in the
// current folder.
TEST_F(FeatureCacheRoot, ARootThatIsNoFullPathGivesNoPath)
{
    struct Case
    {
        const char* name;
        const char16_t* cacheDir;  // null: not defined
    } cases[] = {
        {"nothing can be expanded", nullptr},
        {"a relative cache folder", u"Cache\\Plat\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The definition stays until TearDown, so the case that needs the variable undefined has
        // to come first.
        if (c.cacheDir)
            define(u"TRELVAMOND_CACHE_DIR", c.cacheDir);
        // The old text shows that a failing call empties the buffer and does not merely leave it
        // alone.
        TChar out[512] = u"before";
        EXPECT_EQ(fDict_getCachePath(out, u"Std", u"", u"Roads", 1, nullptr, nullptr, true), 0x8000);
        EXPECT_EQ(std::u16string(out), u"");
        EXPECT_EQ(fDict_getCachePath(out, u"Std", u"", u"Roads", 1, u"Kerbs", u"DICT", true), 0x8000);
        EXPECT_EQ(std::u16string(out), u"");
        EXPECT_TRUE(fs::is_empty(temp.path() / "cwd"));
    }
    // Each case made two failing calls, so a count of 1 means one line per bad root, not one per
    // call.
    std::string all = log();
    EXPECT_EQ(count(all, "ERROR: Neither the feature cache folder '$(APPDATA)\\Kelvra Software\\Trelvamond "
                         "Client\\Cache\\$(TRELVAMOND_CURRENT_CAD_PLATFORM)\\' nor '$(APPDATA)\\Kelvra "
                         "Software\\Trelvamond Client\\Cache\\' could be expanded: no cache is used."),
              1u)
        << all;
    EXPECT_EQ(count(all, "ERROR: The feature cache folder 'Cache\\Plat\\' is not a full path: 'Cache\\Plat\\'. "
                         "No cache is used."),
              1u)
        << all;
}
}  // namespace
