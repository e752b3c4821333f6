// The shell's top-level key-ins: scripts and programs, a feature's key-ins,
// selecting by file position or id, the folders of the feature tree, and
// opening a file a configuration variable names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "command.h"
#include "dlmSystem.h"
#include "draft.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlSelect.h"
#include "msDialog.h"
#include "msModel.h"
#include "shellSession.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

class Command : public ShellSession
{
protected:
    void SetUp() override
    {
        ShellSession::SetUp();
        start();
        gSettings.bGraphicsMode = 1;
        dgnhost_clearCommandQueue();
        dgnhost_clearMessageBoxes();
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        mdlSelect_freeAll();
        dgnhost_resetActiveModel();
        ShellSession::TearDown();
    }
    static std::vector<std::string> boxes()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            texts.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return texts;
    }
};

TEST_F(Command, FeatureKeyinNeedsAKnownNonZeroId)
{
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Kerb");
    std::strcpy(body.keyin, "wt=2");
    TLLIB_SYMBOLOGYFEATURE* feature = feature_addNewUnderFeature(list, &body, list, 0);
    ASSERT_NE(feature, nullptr);
    feature->id = 12;
    gSettings.featureTableRoot = list;
    for (const char16_t* argument : {u"0", u"999", u"", u"abc"}) {
        dgnhost_clearInput();
        EXPECT_EQ(dgnhost_runKeyinCommand((std::u16string(u"trelvamond featurekeyin ") + argument).c_str()), 0);
        EXPECT_EQ(dgnhost_inputRecordCount(), 0) << utf8(argument);
    }
    dgnhost_clearInput();
    EXPECT_EQ(dgnhost_runKeyinCommand(u"trelvamond featurekeyin 12"), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "wt=2");
    gSettings.featureTableRoot = nullptr;
    featureTable_destroyList(&list);
}

TEST_F(Command, ScriptIsFoundAlongItsFoldersAndQuotedWhole)
{
    std::filesystem::create_directories(dir / "scripts");
    std::ofstream(dir / "scripts" / "my script.bas") << "x";
    define("_TRELVAMOND_SCRIPTS_DIR", dir.str() + "/scripts/");
    EXPECT_EQ(cmd_trelvamond_runscript(u"my script.bas"), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "DOS \"" + dir.str() + "/scripts/my script.bas\"");
    EXPECT_EQ(dgnhost_getInputRecord(0)->literal, 1);
    EXPECT_TRUE(boxes().empty());

    EXPECT_EQ(cmd_trelvamond_runscript(u"missing.bas"), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "WARNING: Could not find script file:\n 'missing.bas' to launch.\n\nCheck that the "
                           "configuration variable 'Trelvamond_SCRIPTS' has been set correctly, and that the file "
                           "exists in this directory."}));
    EXPECT_EQ(dgnhost_inputRecordCount(), 1);
}

TEST_F(Command, ProgramThatFailsToStartIsReported)
{
    command_startExternalProgram(u"/nonexistent/folder/program-xyz");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"WARNING: Command:\n '/nonexistent/folder/program-xyz'\nfailed to "
                                                 "start."}));
    dgnhost_clearMessageBoxes();
    command_startExternalProgram(u"");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Command, FileFromConfigWarnsOnlyWhenAsked)
{
    define("MY_DOC", (dir / "missing.pdf").string());
    EXPECT_EQ(command_runFileFromConfig(u"MY_DOC", false, false), 0x8000);
    EXPECT_EQ(command_runFileFromConfig(u"NOT_DEFINED_VARIABLE", false, false), 0x8000);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(queued().empty());

    EXPECT_EQ(command_runFileFromConfig(u"NOT_DEFINED_VARIABLE", true, false), 0x8000);
    EXPECT_EQ(command_runFileFromConfig(u"MY_DOC", true, false), 0x8000);
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{
                  "WARNING: The required configuration variable: 'NOT_DEFINED_VARIABLE' has not been defined.\n\n"
                  "Check that Trelvamond has been installed correctly. You may need to reinstall the application.",
                  "WARNING: Couldn't find file:\n '" + (dir / "missing.pdf").string() +
                      "'\ndefined by configuration variable: 'MY_DOC'.\n\nCheck that this path is correct and that "
                      "the file has not been moved or deleted."}));

    std::ofstream(dir / "guide.pdf") << "%PDF";
    define("MY_DOC", (dir / "guide.pdf").string());
    EXPECT_EQ(command_runFileFromConfig(u"MY_DOC", true, false), 0);
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{
                            {0x03060000, "\"" + (dir / "guide.pdf").string() + "\""}}));
}

TEST_F(Command, SelectByFilePositionFindsAnElementOnlyAReferenceHolds)
{
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                           "el 1 type=line lv=64 start=0,0,0 end=1,0,0\nend\n";
    std::ofstream(dir / "Ref.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                          "el 1 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                          "el 2 type=line lv=64 start=0,0,0 end=5,0,0\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile(wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false), SUCCESS);
    DgnModelRefP ref = nullptr;
    ASSERT_EQ(mdlRefFile_attach(&ref, mdlModelRef_getActive(), wide((dir / "Ref.dgn.txt").string()).c_str(), nullptr,
                                nullptr, nullptr, 0),
              SUCCESS);
    auto selection = [] {
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        int count = 0;
        mdlSelect_returnPositions(&positions, &models, &count);
        std::vector<std::pair<UInt32, DgnModelRefP>> rows;
        for (int i = 0; i < count; ++i)
            rows.emplace_back(positions[i], models[i]);
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        return rows;
    };
    EXPECT_EQ(cmd_trelvamond_select_filepos(u"2"), 0);
    EXPECT_EQ(selection(), (std::vector<std::pair<UInt32, DgnModelRefP>>{{2, ref}}));
    mdlSelect_freeAll();
    EXPECT_EQ(cmd_trelvamond_select_filepos(u"1"), 0);
    EXPECT_EQ(selection(), (std::vector<std::pair<UInt32, DgnModelRefP>>{{1, mdlModelRef_getActive()}}));
    mdlSelect_freeAll();
    for (const char16_t* nothing : {u"", u"9"})
        cmd_trelvamond_select_filepos(nothing);
    EXPECT_TRUE(selection().empty());
}
TEST_F(Command, LaunchCopiesTheProgramOnlyWhenItChangedAndKeepsQuotedArguments)
{
    define("TRELVAMOND_CACHE_DIR", dir.str() + "/cache/");
    std::strcpy(gSettings.cDatabaseNameA, "Standards");
    std::filesystem::create_directories(dir / "server");
    const std::filesystem::path program = dir / "server" / "tool.sh";
    std::ofstream(program) << "#!/bin/sh\n";
    const std::string keyin = "\"" + program.string() + "\" -f \"my file.txt\"";

    EXPECT_EQ(cmd_trelvamond_launchprogram(wide(keyin).c_str()), 0);
    std::vector<std::pair<unsigned, std::string>> first = queued();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].first, 0x03060000u);
    const std::string& line = first[0].second;
    ASSERT_EQ(line.front(), '"');
    const std::string copy = line.substr(1, line.find('"', 1) - 1);
    EXPECT_EQ(line.substr(copy.size() + 2), " \"-f\" \"my file.txt\"");
    EXPECT_EQ(std::filesystem::path(copy).parent_path().filename(), "Launch");
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(copy).parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(testSupport::readFile(copy), "#!/bin/sh\n");

    // Unchanged: the copy is not taken again.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(copy, stamp);
    dgnhost_clearCommandQueue();
    cmd_trelvamond_launchprogram(wide(keyin).c_str());
    EXPECT_EQ(std::filesystem::last_write_time(copy), stamp);
    EXPECT_EQ(queued(), first);
    // Changed bytes (even of the same size): taken again.
    std::ofstream(program) << "#!/bin/zz\n";
    cmd_trelvamond_launchprogram(wide(keyin).c_str());
    EXPECT_EQ(testSupport::readFile(copy), "#!/bin/zz\n");

    // A missing program is reported and nothing is queued.
    dgnhost_clearCommandQueue();
    cmd_trelvamond_launchprogram(u"/no/such/program.exe arg");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"WARNING: Couldn't run program:\n '/no/such/program.exe'\n\nThe "
                                                 "file path could not be found."}));
    EXPECT_TRUE(queued().empty());
}
}  // namespace
