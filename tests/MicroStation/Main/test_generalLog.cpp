// The general log's sections, its size limit and level, and the named trace logs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "comConfig.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "testSupport.h"

namespace {

// The 24-character times of a log as "TIME".
std::string withoutTimes(const std::string& text)
{
    // Accepts a day padded with a space or a digit, and is compiled once for all calls.
    static const std::regex time("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    return std::regex_replace(text, time, "TIME");
}

void define(const TChar* name, const std::string& value)
{
    mdlSystem_defineCfgVar(name, testSupport::wide(value).c_str(), CFGLEVEL_User);
}

// Gives a test zeroed settings and a log file in a folder of its own. Tests that need a size limit
// or a level define those variables themselves, before the section that should read them.
struct GeneralLog : ::testing::Test
{
    testSupport::TempDir temp{"generalLog"};
    // Built from `temp`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path general = temp / "General.log";
    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof gSettings);
        define(u"TRELVAMOND_LOG_FILE_DIR", temp.str());
        define(u"TRELVAMOND_LOG_FILE", general.string());
    }
    void TearDown() override
    {
        // Ends sections until the call reports that none is open, so a test that stopped halfway
        // does not leave its nesting to the next one.
        while (generalLog_end(u"", 99) == 0) {
        }
        std::memset(&gSettings, 0, sizeof gSettings);
        // Covers the variables that tests of this fixture define, whether or not the test just run
        // did so; a test that defines another one has to delete it itself.
        for (const TChar* name : {u"TRELVAMOND_LOG_FILE_DIR", u"TRELVAMOND_LOG_FILE", u"TRELVAMOND_LOG_FILE_MAXSIZE",
                                  u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL"})
            mdlSystem_deleteCfgVar(name);
    }
    std::string log() { return withoutTimes(testSupport::readFile(general)); }
};

TEST_F(GeneralLog, NestedSectionsInterruptAndResume)
{
    // Without an open section nothing is written and the call returns 0x8000; the same holds again
    // after the last end below.
    EXPECT_EQ(generalLog_write(true, 0, u"before any section"), 0x8000);
    ASSERT_EQ(generalLog_begin(u"Trelvamond Startup Log", 0), 0);
    EXPECT_EQ(generalLog_write(true, 0, u"%d) Setting default values", 1), 0);
    // A section begun inside another first notes the interruption in the log, then writes its own
    // heading. Its end adds the line about resuming, and the outer section goes on.
    ASSERT_EQ(generalLog_begin(u"Trelvamond Login", 0), 0);
    EXPECT_EQ(generalLog_write(true, 0, u"inside"), 0);
    EXPECT_EQ(generalLog_end(u"Trelvamond Login", 0), 0);
    // With false the text gets neither a time nor a line break. The break after "plain text" in
    // the expected log belongs to the end line, which starts with one.
    EXPECT_EQ(generalLog_write(false, 0, u"plain %s", u"text"), 0);
    EXPECT_EQ(generalLog_write(true, 0, nullptr), 0x8000);
    EXPECT_EQ(generalLog_end(u"Trelvamond Startup Log", 0), 0);
    EXPECT_EQ(generalLog_write(true, 0, u"after the last section"), 0x8000);
    EXPECT_EQ(generalLog_end(u"Trelvamond Startup Log", 0), 0x8000);

    EXPECT_EQ(log(), "TIME> ***** Begin log 'Trelvamond Startup Log' *****\n"
                     "TIME> 1) Setting default values\n"
                     "TIME> *** Log file interrupted by 'Trelvamond Login'\n"
                     "TIME> ***** Begin log 'Trelvamond Login' *****\n"
                     "TIME> inside\n"
                     "\nTIME> ***** End log 'Trelvamond Login' *****\n\n"
                     "\nTIME> *** Resuming previous log\n"
                     "plain text"
                     "\nTIME> ***** End log 'Trelvamond Startup Log' *****\n\n");
}

TEST_F(GeneralLog, ALogOverTheLimitIsEmptiedOnlyByAnOutermostSection)
{
    define(u"TRELVAMOND_LOG_FILE_MAXSIZE", "1");  // kilobytes
    // 600 bytes stay below the limit of 1024. The temporary stream closes at the end of the
    // statement, so the text is on disk before the section begins.
    std::ofstream(general) << std::string(600, 'o');
    // Under the limit: appended to.
    ASSERT_EQ(generalLog_begin(u"First", 0), 0);
    EXPECT_EQ(gSettings.config.iLogFileMaxSize, 1024);
    ASSERT_EQ(generalLog_begin(u"Nested", 0), 0);
    // Takes the file past 1024 bytes while two sections are open; nothing may be cut at this
    // point.
    generalLog_write(true, 0, u"%s", std::u16string(600, u'n').c_str());
    generalLog_end(u"Nested", 0);
    generalLog_end(u"First", 0);
    std::string first = log();
    // The old text is still in front, so "First" appended to the file.
    EXPECT_EQ(first.substr(0, 600), std::string(600, 'o'));
    EXPECT_GT(first.size(), 1224u);

    // Over the limit: the next outermost section empties it.
    ASSERT_EQ(generalLog_begin(u"Second", 0), 0);
    generalLog_end(u"Second", 0);
    EXPECT_EQ(log(), "TIME> ***** Begin log 'Second' *****\n\nTIME> ***** End log 'Second' *****\n\n");
}

TEST_F(GeneralLog, LevelTwoLinesNeedLevelTwo)
{
    // A new log file does not read the level: it stays 0.
    define(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", "2");
    ASSERT_EQ(generalLog_begin(u"Run", 0), 0);
    // Level 2 is above the current level 0, so the line is refused with 0x8000.
    EXPECT_EQ(generalLog_write(true, 2, u"detail"), 0x8000);
    EXPECT_EQ(generalLog_begin(u"Detail section", 2), 0);  // counted, not written
    // The end has to be called with the section's level: it undoes the count and stays unwritten
    // like the beginning.
    EXPECT_EQ(generalLog_end(u"Detail section", 2), 0);
    EXPECT_EQ(generalLog_write(true, 0, u"summary"), 0);
    // The named trace logs obey the same level, and a refused call does not create the file, as
    // checked below.
    EXPECT_EQ(generalLog_openFile(2, u"Conform Change Cmd.log"), nullptr);
    EXPECT_EQ(generalLog_appendLine(u"Hash", 2, true, u"x"), 0x8000);
    generalLog_end(u"Run", 0);
    EXPECT_EQ(log(), "TIME> ***** Begin log 'Run' *****\nTIME> summary\n\nTIME> ***** End log 'Run' *****\n\n");
    EXPECT_FALSE(std::filesystem::exists(temp / "Conform Change Cmd.log"));
    EXPECT_FALSE(std::filesystem::exists(temp / "Hash.log"));

    // An existing file reads it when its first section opens.
    ASSERT_EQ(generalLog_begin(u"Again", 0), 0);
    // The file now exists from the "Run" section, so this time the variable is read.
    EXPECT_EQ(gSettings.config.iLogFileDebugLevel, 2);
    EXPECT_EQ(generalLog_write(true, 2, u"detail"), 0);
    generalLog_end(u"Again", 0);
    EXPECT_NE(log().find("TIME> detail\n"), std::string::npos);
}

TEST_F(GeneralLog, FormattedTextsAreCutAt4096Characters)
{
    ASSERT_EQ(generalLog_begin(u"Long", 0), 0);
    // The bracket and 4095 letters make up the 4096 characters; the last 905 letters and the
    // closing bracket are lost.
    generalLog_write(false, 0, u"[%s]", std::u16string(5000, u'a').c_str());
    // Marks where the cut text ends, so that the comparison below catches one character too many
    // or too few.
    generalLog_write(false, 0, u"|");
    // A format longer than the limit is written whole.
    std::u16string longFormat(5000, u'b');
    generalLog_write(false, 0, longFormat.c_str());
    generalLog_end(u"Long", 0);
    std::string text = log();
    size_t start = text.find('[');
    ASSERT_NE(start, std::string::npos);
    // 4097 characters are the 4096 that were kept plus the marker.
    EXPECT_EQ(text.substr(start, 4097), "[" + std::string(4095, 'a') + "|");
    EXPECT_NE(text.find("|" + std::string(5000, 'b') + "\n"), std::string::npos);
}

TEST_F(GeneralLog, FileNamesLieInTheLogFolder)
{
    TChar path[256] = {};
    struct Case
    {
        const TChar* name;
        const char* file;
    };
    // A folder in front of the name is dropped, with either kind of slash, and ".log" is added
    // only to a name without an extension: "lib.CELCache" keeps its own.
    for (const Case& c : {Case{u"mainHooks_elmDSPWritten", "mainHooks_elmDSPWritten.log"},
                          Case{u"/elsewhere/Conform Find Callback.log", "Conform Find Callback.log"},
                          Case{u"C:\\cells\\lib.CELCache", "lib.CELCache"}}) {
        ASSERT_EQ(generalLog_buildFileName(path, c.name), 0);
        EXPECT_EQ(std::filesystem::path(testSupport::utf8(path)), temp / c.file);
    }
    EXPECT_EQ(generalLog_buildFileName(nullptr, u"x"), 0x8000);
    EXPECT_EQ(generalLog_buildFileName(path, nullptr), 0x8000);
}

TEST_F(GeneralLog, NamedTraceLogs)
{
    // Set directly, because the trace logs need the level but no open section.
    gSettings.config.iLogFileDebugLevel = 2;
    FILE* file = generalLog_openFile(2, u"mainHooks_elmDSPWritten");
    ASSERT_NE(file, nullptr);
    generalLog_printToFile(file, 2, u"element %d", 7);
    // A line is written when its level is not above the current one: 2 passes here and 3 below
    // does not.
    generalLog_printToFile(file, 3, u"too detailed");
    generalLog_printToFileAlways(file, u" always");
    // Takes the address of the handle so that it can set it to null, which makes the second close
    // harmless.
    generalLog_closeFile(&file);
    EXPECT_EQ(file, nullptr);
    generalLog_closeFile(&file);  // closed already: nothing
    EXPECT_EQ(withoutTimes(testSupport::readFile(temp / "mainHooks_elmDSPWritten.log")),
              "\n*********** Open mainHooks_elmDSPWritten at level 2: TIME ************\n"
              "element 7 always"
              "\n*********** Close log: TIME ************\n");

    // Needs no open or close from the caller. With true the line gets a time and a line break,
    // with false it is added as it is.
    EXPECT_EQ(generalLog_appendLine(u"Cell Hash", 1, true, u"cell %s", u"NORTH"), 0);
    EXPECT_EQ(generalLog_appendLine(u"Cell Hash", 1, false, u"raw"), 0);
    EXPECT_EQ(generalLog_appendLine(nullptr, 1, false, u"raw"), 0x8000);
    EXPECT_EQ(withoutTimes(testSupport::readFile(temp / "Cell Hash.log")), "TIME> cell NORTH\nraw");
}

TEST_F(GeneralLog, ATraceLogThatCannotOpenIsAnnouncedOnTheConsole)
{
    // High enough for the call below, so the null it returns comes from the failed open and not
    // from the level.
    gSettings.config.iLogFileDebugLevel = 2;
    std::filesystem::create_directory(temp / "Blocked.log");  // a folder where the file should be
    // Output is captured around this one call only, so the console text can be compared exactly.
    testing::internal::CaptureStdout();
    EXPECT_EQ(generalLog_openFile(2, u"Blocked"), nullptr);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "Failed to open log file: '" + (temp / "Blocked.log").string() +
                           "'\nCheck local user file write permissions.\n");
    EXPECT_EQ(generalLog_appendLine(u"Blocked", 0, false, u"x"), 0x8000);
}

}  // namespace

namespace {

TEST_F(GeneralLog, WithTheDefaultsTheLogIsGeneralLogInTheLogFolderMadeOnFirstUse)
{
    // A first run: neither the log folder nor the log file is named, and the
    // default folder below the application data does not exist yet.
    std::filesystem::path folder = temp / "First Run" / "Kelvra Software" / "Trelvamond Client" / "Log Files";
    // SetUp named both the folder and the file; without these variables the service has to fall
    // back on its defaults.
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE");
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
    define(u"APPDATA", (temp / "First Run").string());
    ASSERT_EQ(generalLog_begin(u"Trelvamond Startup Log", 0), 0);
    generalLog_write(true, 0, u"1) MDL resource handle %d open", 1);
    ASSERT_EQ(generalLog_end(u"Trelvamond Startup Log", 0), 0);
    EXPECT_EQ(withoutTimes(testSupport::readFile(folder / "General.log")),
              "TIME> ***** Begin log 'Trelvamond Startup Log' *****\n"
              "TIME> 1) MDL resource handle 1 open\n"
              "\nTIME> ***** End log 'Trelvamond Startup Log' *****\n\n");
    // Kept as text to compare with the path that the separate configuration read below works out.
    std::string startup = testSupport::utf8(gSettings.config.sLogFile);

    // The configuration read names the same file.
    auto settings = std::make_unique<DICTIONARY_SETTINGS>();
    comConfig_getVariables(settings.get());
    EXPECT_EQ(testSupport::utf8(settings->config.sLogFile), startup);
    // Releases what the read stored in the structure, while the structure itself still exists.
    comConfig_freeVariables(settings.get());
    // Not in TearDown's list, so it is deleted here; otherwise later tests would see this folder.
    mdlSystem_deleteCfgVar(u"APPDATA");
}

}  // namespace
