// The shell's top-level key-ins: scripts and programs, a feature's key-ins,
// selecting by file position or id, the folders of the feature tree, and
// opening a file a configuration variable names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "about.h"
#include "aboutHooks.h"
#include "command.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "draft.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlSelect.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msWindow.h"
#include "shellSession.h"
#include "toolsFeature.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The commands act on global state, so each test starts with an empty command queue, box list and
// input record. A test then runs a command and checks which of the three it filled: a key-in goes
// to the input records, a program or document to the queue, a warning to the boxes.
class Command : public ShellSession
{
protected:
    void SetUp() override
    {
        // The base class prepares the session that start() then runs, so its SetUp comes first.
        // TearDown goes the other way and calls the base last.
        ShellSession::SetUp();
        start();
        gSettings.bGraphicsMode = 1;
        dgnhost_clearCommandQueue();
        dgnhost_clearMessageBoxes();
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        // A selection refers to models, so it is released before the active model is reset.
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
    // The zeroing gives every field not filled in below a known value, as the feature is made from
    // the whole body.
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Kerb");
    std::strcpy(body.keyin, "wt=2");
    TLLIB_SYMBOLOGYFEATURE* feature = feature_addNewUnderFeature(list, &body, list, 0);
    ASSERT_NE(feature, nullptr);
    // The id is set on the feature made from the body, and this is the number the key-in looks
    // for.
    feature->id = 12;
    gSettings.featureTableRoot = list;
    // An id of 0, an unknown id, no text and a word that is not a number all end the same way: the
    // command returns 0 and sends nothing.
    for (const char16_t* argument : {u"0", u"999", u"", u"abc"}) {
        dgnhost_clearInput();
        EXPECT_EQ(dgnhost_runKeyinCommand((std::u16string(u"trelvamond featurekeyin ") + argument).c_str()), 0);
        EXPECT_EQ(dgnhost_inputRecordCount(), 0) << utf8(argument);
    }
    dgnhost_clearInput();
    EXPECT_EQ(dgnhost_runKeyinCommand(u"trelvamond featurekeyin 12"), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "wt=2");
    // The global root still points at this list, so it is cleared before the list is destroyed and
    // does not dangle.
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
    // Folder and name share one pair of quotes, which keeps the blank in my script.bas from
    // splitting the path.
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "DOS \"" + dir.str() + "/scripts/my script.bas\"");
    EXPECT_EQ(dgnhost_getInputRecord(0)->literal, 1);
    EXPECT_TRUE(boxes().empty());

    // The command returns 0 for a missing script too, so the box and the unchanged count of input
    // records are the only signs of it.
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
    // An empty command line is passed over without a warning; only a program that was named and
    // did not start is reported.
    command_startExternalProgram(u"");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Command, FileFromConfigWarnsOnlyWhenAsked)
{
    define("MY_DOC", (dir / "missing.pdf").string());
    // The second argument asks for warnings. Without it an undefined variable and a missing file
    // both give just 0x8000; with it each gets its own text, so the user can tell which of the two
    // to correct.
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
    // The document is not opened directly: its path is queued in quotes as the argument of one
    // command number, the same one that launching a program uses.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{
                            {0x03060000, "\"" + (dir / "guide.pdf").string() + "\""}}));
}

TEST_F(Command, SelectByFilePositionFindsAnElementOnlyAReferenceHolds)
{
    // Both files hold an element 1 but only the reference holds an element 2, so 2 tests the
    // search in references and 1 tests which model is preferred.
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
        // The two arrays are allocated for the caller. They are copied into rows and then released
        // with dlmSystem_mdlFree, and both start as null so that an empty selection leaves nothing
        // undefined.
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
    // Position 1 fits in both models, and the single row shows that the active model wins and the
    // search ends there.
    EXPECT_EQ(cmd_trelvamond_select_filepos(u"1"), 0);
    EXPECT_EQ(selection(), (std::vector<std::pair<UInt32, DgnModelRefP>>{{1, mdlModelRef_getActive()}}));
    mdlSelect_freeAll();
    // No text and a position that no model holds both leave the selection empty, without selecting
    // something close by.
    for (const char16_t* nothing : {u"", u"9"})
        cmd_trelvamond_select_filepos(nothing);
    EXPECT_TRUE(selection().empty());
}
// The program runs from a copy in the cache folder, and the queued line names that copy. The later
// steps change the source, or the age of the copy, to see when it is copied again.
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
    // The first quote is at index 0, so the search for the closing one starts at 1, and its index
    // minus 1 is the length of the path between them.
    const std::string copy = line.substr(1, line.find('"', 1) - 1);
    // The offset is the length of the path plus its two quotes. The arguments follow, each in
    // quotes of its own, so -f gains a pair and "my file.txt" stays one argument.
    EXPECT_EQ(line.substr(copy.size() + 2), " \"-f\" \"my file.txt\"");
    EXPECT_EQ(std::filesystem::path(copy).parent_path().filename(), "Launch");
    // The folder that holds the copies must be open to its owner alone: full rights for the owner
    // and none for group or others.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(copy).parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(testSupport::readFile(copy), "#!/bin/sh\n");

    // Unchanged: the copy is not taken again.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    // The copy is dated back a day, so writing it again would show as a newer time.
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
    // Without quotes the program path ends at the first blank, so the warning names program.exe
    // without arg.
    cmd_trelvamond_launchprogram(u"/no/such/program.exe arg");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"WARNING: Couldn't run program:\n '/no/such/program.exe'\n\nThe "
                                                 "file path could not be found."}));
    EXPECT_TRUE(queued().empty());
}

// A cache folder written with "\" as its separator (as the default is)
// names nested folders: the program's copy is made in them, each made in
// turn, and not in one folder whose name is the whole text.
TEST_F(Command, LaunchCopiesIntoTheFoldersACacheFolderWithBackslashesNames)
{
    define("TRELVAMOND_CACHE_DIR", dir.str() + "\\cache\\");
    std::strcpy(gSettings.cDatabaseNameA, "Standards");
    std::filesystem::create_directories(dir / "server");
    const std::filesystem::path program = dir / "server" / "tool.sh";
    std::ofstream(program) << "#!/bin/sh\n";
    EXPECT_EQ(cmd_trelvamond_launchprogram(wide("\"" + program.string() + "\"").c_str()), 0);
    // Below the cache folder come a folder 8.1, one named after cDatabaseNameA and then Launch.
    // The expected path is built from separate parts, so one folder with backslashes in its name
    // would not match.
    const std::filesystem::path copy = dir / "cache" / "8.1" / "Standards" / "Launch" / "tool.sh";
    EXPECT_EQ(testSupport::readFile(copy), "#!/bin/sh\n");
    std::vector<std::pair<unsigned, std::string>> launched = queued();
    ASSERT_EQ(launched.size(), 1u);
    // With no arguments the line ends at the closing quote.
    EXPECT_EQ(launched[0].second, "\"" + copy.string() + "\"");
}

TEST_F(Command, ClearFilterActsOnTheDialogWhoseFilterWasUsedLast)
{
    // Before any filter was used nothing happens.
    EXPECT_EQ(command_lastFilterDialogId(), 0);
    EXPECT_EQ(cmd_trelvamond_dialog_clearfilter(u""), 0);

    // Until a filter has been used the command has no dialog to act on. Typing a filter and
    // pressing the clear button in this dialog makes it the last one, and the command must then
    // leave both the stored filter and the shown text empty.
    MSDialog* selector = mdlDialog_open(nullptr, TOOLSFEATURE_DIALOG_ID);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(dgnhost_setItemValue(selector, DITEM_Text, TOOLSFEATURE_FILTER_TEXT, u"Kerb"), SUCCESS);
    EXPECT_EQ(std::string(toolsFeature_filterText()), "Kerb");
    ASSERT_EQ(dgnhost_pressButton(selector, DITEM_PushButton, TOOLSFEATURE_CLEAR_FILTER), SUCCESS);
    EXPECT_EQ(command_lastFilterDialogId(), TOOLSFEATURE_DIALOG_ID);
    EXPECT_EQ(cmd_trelvamond_dialog_clearfilter(u""), 0);
    EXPECT_EQ(std::string(toolsFeature_filterText()), "");
    EXPECT_EQ(utf8(dgnhost_itemShownText(selector, DITEM_Text, TOOLSFEATURE_FILTER_TEXT).c_str()), "");
    // The filter text went into the history list.
    EXPECT_EQ(mdlListModel_getRowCount(
                  mdlDialog_comboBoxGetListModelP(dgnhost_findItem(selector, DITEM_ComboBox, TOOLSFEATURE_HISTORY))),
              3);
    mdlDialog_close(selector);
}

TEST_F(Command, DebugLaunchLineTakesTheWorkspaceSwitches)
{
    // The install folder is the one part that cannot be left out: without _ROOTDIR the line is
    // empty, not a program name without a path.
    EXPECT_EQ(utf8(command_debugLaunchLine().c_str()), "");
    define("_ROOTDIR", "/opt/cad/");
    // When no product name is defined the program is ustation.exe. The blank at the end lets
    // switches be added directly.
    EXPECT_EQ(utf8(command_debugLaunchLine().c_str()), "\"/opt/cad/ustation.exe\" ");
    define("_USTN_PRODUCT_FILEBASENAME", "mstn");
    define("_USTN_WORKSPACEROOT", "/ws/");
    define("_USTN_INSTALLED_WORKSPACEROOT", "/opt/cad/ws/");
    define("_USTN_PROJECTSROOT", "/projects/");
    define("_USTN_PROJECTCFG", "/projects/roads.pcf");
    define("_USTN_PROJECTNAME", "roads");
    define("_USTN_USER", "ann");
    define("_USTN_USERCFG", "/users/ann.ucf");
    // Each switch takes its value from a different kind of variable: the workspace root by folder,
    // the project by name and the user by the path of the configuration file.
    EXPECT_EQ(utf8(command_debugLaunchLine().c_str()),
              "\"/opt/cad/mstn.exe\" -wr \"/ws/\" -wp \"roads\" -wu \"/users/ann.ucf\" ");
    // A configuration switch wins over the workspace root; the project
    // outside the workspace root then comes by its name.
    define("MS_CONFIG", "/opt/cad/msconfig.cfg");
    EXPECT_EQ(utf8(command_debugLaunchLine().c_str()),
              "\"/opt/cad/mstn.exe\" -wc \"/opt/cad/msconfig.cfg\" -wp \"roads\" -wu \"/users/ann.ucf\" ");
}

TEST_F(Command, ConfigExportWritesTheMatchingVariablesAndOpensTheFile)
{
    define("TRELVAMOND_EXPORT_ME", "yes");
    std::string file = dir.str() + "/export.cfg";
    // The answer has to wait in the queue before the command runs, as the command opens the file
    // dialog and goes on with whatever it returns.
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    EXPECT_EQ(cmd_trelvamond_config_export(u"TRELVAMOND_EXPORT_*"), 0);
    std::string text = testSupport::readFile(file);
    EXPECT_NE(text.find("TRELVAMOND_EXPORT_ME"), std::string::npos) << text;
    EXPECT_EQ(text.find("_ROOTDIR"), std::string::npos) << text;
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), "\"" + file + "\"");

    // Cancel stops.
    dgnhost_clearCommandQueue();
    dgnhost_queueFileDialogCancel();
    // After a cancel nothing may be queued, as there is no file to open.
    cmd_trelvamond_config_export(u"");
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

TEST_F(Command, AboutBoxShowsTheLoginAndStartsOnlyGivenLinks)
{
    MSDialog* about = mdlDialog_open(nullptr, ABOUT_DIALOG_ID);
    ASSERT_NE(about, nullptr);
    std::strcpy(gSettings.User, "ann");
    std::strcpy(gSettings.Discipline, "Roads");
    gSettings.biDisciplineLogin = 1;
    // The login fields were changed while the first box was open, so the label is read from a box
    // opened after the change.
    mdlDialog_close(about);
    about = mdlDialog_open(nullptr, ABOUT_DIALOG_ID);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(utf8(dgnhost_findItem(about, DITEM_Label, ABOUT_ITEM_LOGIN)->label),
              "Logged in as: 'ann' to discipline: 'Roads'.");
    // gSettings outlives this test, so the login flag is put back.
    gSettings.biDisciplineLogin = 0;
    // A button without an address does nothing; one with an address starts it.
    RawItemHdr* tabs = dgnhost_findItem(about, DITEM_TabPageList, 27002);
    ASSERT_NE(tabs, nullptr);
    MSDialog* links = mdlDialog_tabPageListGetPageByIndex(tabs, 1);
    ASSERT_NE(links, nullptr);
    // The first link has no variable defined, so pressing it must not even try to start a program,
    // which would leave a warning.
    ASSERT_EQ(dgnhost_pressButton(links, DITEM_PushButton, ABOUT_LINK_FIRST), SUCCESS);
    EXPECT_TRUE(boxes().empty());
    // The last button belongs to variable 5. A path that cannot start is used on purpose: the
    // warning proves that the button passed on this very text, and no browser opens.
    define("TRELVAMOND_ABOUT_LINK_5", "/nonexistent/browser-xyz");
    ASSERT_EQ(dgnhost_pressButton(links, DITEM_PushButton, ABOUT_LINK_LAST), SUCCESS);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"WARNING: Command:\n '/nonexistent/browser-xyz'\nfailed to start."}));
    mdlDialog_close(about);
}

TEST_F(Command, AboutPictureIsReadOnceDrawnFramedAndFreed)
{
    // A picture file of the first name (any readable type).
    std::filesystem::create_directories(dir / "docs" / "HTMLExtras");
    // The content is a binary PPM of two pixels, one red and one green, under a .jpg name, so the
    // reader must go by the bytes and not the extension. The pixel string is given its length of
    // 6, because it holds zero bytes that would end a plain C string.
    std::ofstream(dir / "docs" / "HTMLExtras" / "About Trelvamond for MicroStation.jpg", std::ios::binary)
        << "P6\n2 1\n255\n"
        << std::string("\xff\x00\x00\x00\xff\x00", 6);
    define("_TRELVAMOND_DOCS_DIR", dir.str() + "/docs/");
    MSDialog* about = mdlDialog_open(nullptr, ABOUT_DIALOG_ID);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(aboutHooks_pictureHeld());
    int images = 0, frames = 0;
    for (const auto& record : about->drawLog) {
        // Each comparison adds 1 when it is true, so one pass over the draw log counts both kinds
        // of drawing.
        images += record.kind == WINDOWDRAW_RGBImage;
        frames += record.kind == WINDOWDRAW_Rect;
    }
    EXPECT_EQ(images, 1);
    EXPECT_EQ(frames, 1);
    mdlDialog_close(about);
    // Closing the box must release the picture, which was still held while the box was open.
    EXPECT_FALSE(aboutHooks_pictureHeld());
}

TEST_F(Command, LevelListDisplayedTakesTheCurrentViewsLevels)
{
    std::ofstream(dir / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                           "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
                                           "level 66 \"Walls\" code=2\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile((dir / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();
    // Level 65, Roads, is switched off in view 0, and the list is then made of the levels still
    // shown, Default and Walls, joined by a comma.
    ASSERT_EQ(mdlView_setLevelDisplay(model, 0, 65, false), SUCCESS);
    EXPECT_EQ(cmd_trelvamond_dialog_levellist_displayed(u""), 0);
    EXPECT_EQ(utf8(dialog_getChooserState()->levelMap.text), "Default,Walls");
    EXPECT_TRUE(command_isLevelDisplayed(u"Walls"));
    EXPECT_FALSE(command_isLevelDisplayed(u"Roads"));
    // A name that is no level of the model counts as not displayed, so false does not prove that
    // the level exists.
    EXPECT_FALSE(command_isLevelDisplayed(u"NoSuchLevel"));
}
}  // namespace
