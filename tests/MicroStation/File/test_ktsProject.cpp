// The URD project dialogs (105 a new project from the seed, 106 the report
// file) and hook 41262 on them and on the KTS tool-settings items.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "draftCmdKTS.h"
#include "fileKTSControlSL.h"
#include "ktsDraft.h"
#include "ktsDraftHooks.h"
#include "ktsDraftReport.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "usersTypes.h"

namespace {

using testSupport::readFile;
using testSupport::utf8;
using testSupport::wide;

// Design file that SetUp writes as active.dgn and opens: one model with one line element that
// carries linkage data. After a refused create the file must still equal this text byte for byte,
// so an edit here changes both the start state and the expected result.
const char* const DESIGN = "dgnhost design file 1\n"
                           "model 0 \"Plan\" type=design 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "level 64 \"Default\" code=0\n"
                           "el 1 type=line lv=64 start=0,0,0 end=1000,0,0 lk=31575:080000000C00000000000000\n"
                           "end\n";
// Differs from DESIGN in its text, so comparing a file with SEED tells a copy of the seed from a
// copy of the active file.
const char* const SEED = "dgnhost design file 1\n"
                         "model 0 \"Seed\" type=design 3d=1\n"
                         "end\n";

// The tests share one open resource file and one published hook, while the design file, the seed,
// the control file and the login are made afresh for each test. The settings and the host's
// records are global to the test program, so SetUp starts them from known values and TearDown
// clears up what a test left.
class KTSProject : public ::testing::Test
{
protected:
    // Must stay declared before active: members are initialized in the order of their declaration,
    // and active takes its path from temp.
    testSupport::TempDir temp{"ktsProject"};
    std::string active = temp.str() + "/active.dgn";
    // Copied when the fixture object is built, before SetUp changes the privileges, so TearDown
    // can put back the profile as it was before the test.
    UserProfile savedProfile = gSettings.userProfile;
    // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object; one handle
    // serves the whole suite.
    static inline RscFileHandle s_rsc = nullptr;
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
        // Ties the hook number to the function to call. The cast is needed because the record
        // takes the function as a plain void pointer.
        const DialogHookInfo hook{KTSDRAFT_HOOK_URDTOOLS, reinterpret_cast<void*>(ktsDraftHooks_urdTools)};
        mdlDialog_hookPublish(1, &hook);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    void SetUp() override
    {
        // Each stream is a temporary that is destroyed at the semicolon, which flushes and closes
        // its file. The contents are therefore complete on disk before dgnhost_openDesignFile
        // reads active.
        std::ofstream(active) << DESIGN;
        std::ofstream(temp / "seed.dgn") << SEED;
        // The single record of the control file. Its id CU-12 is what the report test looks for in
        // the written CSV, so the two must change together.
        std::ofstream(temp / "cuid.ctl") << "12,UR,0,0,CU-12,,0,0,,,,,0,0,0,0,0,0,0,Twelve\n";
        mdlSystem_defineCfgVar(u"MS_DESIGNSEED", wide((temp / "seed.dgn").string()).c_str(), CFGLEVEL_Application);
        mdlSystem_defineCfgVar(u"KTS_CUID_FILE", wide((temp / "cuid.ctl").string()).c_str(), CFGLEVEL_Application);
        ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(wide(active).c_str(), nullptr, false))
            << utf8(dgnhost_lastFileError());
        // Login and drafting privilege are the normal state here. The tests that expect a refusal
        // take away one of them and leave the rest in place.
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_DRAFTING;
        // The report path is global and outlives its dialog. Left over from another test, it would
        // enable the items that the report test expects to find disabled at first.
        ktsDraft_setGlobalTextOutputFileName(u"");
        // Tests count these records from zero and read them by index, such as file dialog 0 or
        // queued command 0. Leftovers would shift those numbers, and an unused queued answer could
        // go to the wrong dialog.
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearFileDialogs();
        dgnhost_clearCommandQueue();
        dgnhost_resetState();
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"MS_DESIGNSEED");
        mdlSystem_deleteCfgVar(u"KTS_CUID_FILE");
        gSettings.userProfile = savedProfile;
        gSettings.biDatabaseLogin = 0;
        ktsDraft_setGlobalTextOutputFileName(u"");
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearFileDialogs();
        dgnhost_resetState();
        dgnhost_resetLocate();
        dgnhost_resetActiveModel();
    }
    std::u16string activeName()
    {
        // The name is compared with full paths built from temp, so it is asked for with its
        // folder.
        TChar name[512] = {0};
        tlDgnFile_getActiveDgnName(name, true);
        return name;
    }
    static bool enabled(MSDialog* dialog, int type, int id)
    {
        // A missing item counts as disabled. EXPECT_FALSE on the result therefore doesn't prove
        // that the item exists; EXPECT_TRUE does.
        RawItemHdr* item = dgnhost_findItem(dialog, type, id);
        return item && item->enabled;
    }
    static std::u16string lastBox()
    {
        const MessageBoxRecord* r = dgnhost_getMessageBox(-1);
        return r ? std::u16string(r->text) : u"<none>";
    }
};

TEST_F(KTSProject, NewProjectCopiesTheSeedOpensItAndCloses)
{
    ASSERT_EQ(0, cmd_ktsce_project_new(u""));
    MSDialog* dialog = mdlDialog_find(KTS_DIALOG_NEW_PROJECT, nullptr);
    ASSERT_NE(nullptr, dialog);
    std::string project = temp.str() + "/project.dgn";
    // The answer has to wait in the queue before the press, because the browse button opens its
    // file dialog while the press is being handled.
    dgnhost_queueFileDialogAnswer(wide(project).c_str());
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_BROWSE_PROJECT));
    ASSERT_EQ(1, dgnhost_fileDialogCount());
    EXPECT_EQ(u"New URD Project", dgnhost_getFileDialog(0)->title);
    EXPECT_EQ(u"*.dgn,MicroStation Design File [*.dgn]", dgnhost_getFileDialog(0)->filterList);

    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    // Equality with SEED shows two things: the seed was copied whole, and opening the copy as the
    // active file didn't rewrite it.
    EXPECT_EQ(SEED, readFile(project));
    EXPECT_EQ(wide(project), activeName());
    // A successful create closes the dialog, so the pointer held in dialog must not be used after
    // this press.
    EXPECT_EQ(nullptr, mdlDialog_find(KTS_DIALOG_NEW_PROJECT, nullptr));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(KTSProject, CreateRefusesTheActiveFileAndAsksBeforeReplacing)
{
    ASSERT_EQ(0, cmd_ktsce_project_new(u""));
    MSDialog* dialog = mdlDialog_find(KTS_DIALOG_NEW_PROJECT, nullptr);
    ASSERT_NE(nullptr, dialog);
    // The active design file: refused, nothing copied.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_Text, KTS_ITEM_PATH, wide(active).c_str()));
    // No file dialog takes part here: the path is set straight into the text item, which is where
    // the create button reads it.
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    EXPECT_EQ(DESIGN, readFile(active));
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(-1)->boxId);
    EXPECT_EQ(u"ERROR: The new URD project '" + wide(active) +
                  u"' is the active design file. Choose another file name.",
              lastBox());

    // Another existing file: replaced only on Yes.
    std::string other = temp.str() + "/other.dgn";
    // The content is neither DESIGN nor SEED, so the later reads can tell an untouched file from a
    // replaced one.
    std::ofstream(other) << "keep me";
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_Text, KTS_ITEM_PATH, wide(other).c_str()));
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    EXPECT_EQ(MSGBOX_YESNO, dgnhost_getMessageBox(-1)->boxId);
    EXPECT_EQ(u"The file '" + wide(other) + u"' exists already.\n\nReplace it with a new URD project?", lastBox());
    EXPECT_EQ("keep me", readFile(other));
    // Answering No also keeps the old design file active. The dialog stays open with its path, so
    // the next press repeats the same request and only the answer differs.
    EXPECT_EQ(wide(active), activeName());
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    EXPECT_EQ(SEED, readFile(other));
    EXPECT_EQ(wide(other), activeName());
}

TEST_F(KTSProject, CreateNeedsALoginAPathAndTheSeed)
{
    // The conditions are taken away one at a time: first the path, then the login, then the seed.
    // Each earlier one is restored before the next is tested, so a refusal has one possible cause.
    ASSERT_EQ(0, cmd_ktsce_project_new(u""));
    MSDialog* dialog = mdlDialog_find(KTS_DIALOG_NEW_PROJECT, nullptr);
    ASSERT_NE(nullptr, dialog);
    std::string project = temp.str() + "/project.dgn";
    // An empty path does nothing.
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_Text, KTS_ITEM_PATH, wide(project).c_str()));
    gSettings.biDatabaseLogin = 0;
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    // A stream on a file that doesn't exist is not good, so this checks that nothing was created
    // at the path.
    EXPECT_FALSE(std::ifstream(project).good());
    gSettings.biDatabaseLogin = 1;
    std::string seed = temp.str() + "/missing.dgn";
    // Defined again with a path in the test's folder where no file was written. The variable
    // itself still has a value, and the message has to name that path.
    mdlSystem_defineCfgVar(u"MS_DESIGNSEED", wide(seed).c_str(), CFGLEVEL_Application);
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_PROJECT));
    EXPECT_FALSE(std::ifstream(project).good());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(-1)->boxId);
    EXPECT_EQ(u"ERROR: Couldn't locate the seed design file '" + wide(seed) +
                  u"' from the workspace configuration variable 'MS_DESIGNSEED'. Check that you are in the correct "
                  u"Dunmarra Grid workspace.",
              lastBox());
    // After the refusals the dialog is still there, so the user can correct the cause and press
    // again.
    EXPECT_NE(nullptr, mdlDialog_find(KTS_DIALOG_NEW_PROJECT, nullptr));
}

TEST_F(KTSProject, ReportDialogSelectsCreatesAndViewsTheReport)
{
    ASSERT_EQ(0, cmd_ktsce_project_save(u""));
    MSDialog* dialog = mdlDialog_find(KTS_DIALOG_REPORT, nullptr);
    ASSERT_NE(nullptr, dialog);
    // Without a report path only the select button works.
    for (int id : {KTS_ITEM_VIEW_REPORT, KTS_ITEM_CREATE_REPORT})
        EXPECT_FALSE(enabled(dialog, DITEM_PushButton, id)) << id;
    for (int id : {KTS_ITEM_FORMAT_TEXT, KTS_ITEM_FORMAT_CSV})
        EXPECT_FALSE(enabled(dialog, DITEM_RadioButton, id)) << id;

    // A cancelled pick leaves them disabled; a chosen file enables them.
    dgnhost_queueFileDialogCancel();
    // The press itself succeeds even though the pick is cancelled; the cancel shows only in the
    // items, which stay disabled.
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_SELECT_REPORT));
    EXPECT_FALSE(enabled(dialog, DITEM_PushButton, KTS_ITEM_CREATE_REPORT));
    std::string report = temp.str() + "/urd.txt";
    dgnhost_queueFileDialogAnswer(wide(report).c_str());
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_SELECT_REPORT));
    EXPECT_EQ(u"Select Dunmarra Grid KTS ASCII Text File", dgnhost_getFileDialog(-1)->title);
    // The chosen path goes into the global report name, not only into the dialog, which is why a
    // dialog opened later can show it.
    EXPECT_EQ(wide(report), std::u16string(ktsDraft_getGlobalTextOutputFileName()));
    EXPECT_TRUE(enabled(dialog, DITEM_PushButton, KTS_ITEM_CREATE_REPORT));
    EXPECT_TRUE(enabled(dialog, DITEM_RadioButton, KTS_ITEM_FORMAT_CSV));

    // The report is not there yet.
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_VIEW_REPORT));
    EXPECT_EQ(u"ERROR: The ASCII report file: \n '" + wide(report) + u"'\nhas not been created yet.", lastBox());
    // Viewing a missing report ends with the message; no command may be queued for it.
    EXPECT_EQ(0, dgnhost_commandQueueCount());

    // CSV: the path takes "csv"; the picker confirms it; the report is written.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_RadioButton, KTS_ITEM_FORMAT_CSV, u"1"));
    std::string csv = temp.str() + "/urd.csv";
    dgnhost_queueFileDialogAnswer(wide(csv).c_str());
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_CREATE_REPORT));
    EXPECT_EQ(u"*.csv,Comma Separated Values [*.csv]", dgnhost_getFileDialog(-1)->filterList);
    EXPECT_EQ(wide(csv), std::u16string(ktsDraft_getGlobalTextOutputFileName()));
    std::string written = readFile(csv);
    // Position 0 means the file begins with the quoted column name, so nothing is written ahead of
    // the header.
    EXPECT_EQ(0u, written.find("\"URCAB\""));
    EXPECT_NE(std::string::npos, written.find("CU-12"));

    // Viewing the written file queues the plug-in's start command with it quoted.
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, KTS_ITEM_VIEW_REPORT));
    // Exactly one command, although the view button was pressed twice: the earlier press, before
    // the report existed, added none.
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(static_cast<UInt64>(CMD_RUNPROGRAM), dgnhost_getQueuedCommand(0)->commandNumber);
    // The quotes keep a path that contains spaces together as one argument.
    EXPECT_EQ(u"\"" + wide(csv) + u"\"", dgnhost_getQueuedCommand(0)->argument);

    // Opened again: the existing report is shown and the items are enabled.
    mdlDialog_close(dialog);
    // The new dialog gets its path from the global report name, which closing the old dialog
    // didn't clear.
    ASSERT_EQ(0, cmd_ktsce_project_save(u""));
    dialog = mdlDialog_find(KTS_DIALOG_REPORT, nullptr);
    TChar shown[512] = {0};
    ASSERT_EQ(0, tlDialog_itemGetValueChar(shown, 512, dialog, KTS_ITEM_PATH, DITEM_Text));
    EXPECT_EQ(wide(csv), std::u16string(shown));
    EXPECT_TRUE(enabled(dialog, DITEM_PushButton, KTS_ITEM_VIEW_REPORT));
}

// The removal key-in opens its tool settings from the plug-in's resources;
// their radio buttons start the removal by mode.
TEST_F(KTSProject, ToolSettingsRadioButtonsStartTheRemovalByMode)
{
    // Set before the key-in, because the radio buttons take their first state from this mode:
    // Fence is expected with value 1 and the others with 0.
    gSettings.dialog.draft.kts.iRemoveIDMode = KTS_REMOVE_FENCE;
    ASSERT_EQ(0, cmd_ktsce_removeid(u""));
    MSDialog* tools = tlDialog_getToolSettings();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(u"Remove KTS ID", std::u16string(tools->title));
    std::vector<std::string> shown;
    // The loop has no count to go by; it ends when the index runs past the last item and the call
    // returns null.
    for (int i = 0; DialogItem* item = mdlDialog_itemGetByIndex(tools, i); ++i)
        shown.push_back(std::to_string(item->rawItemP->id) + " " + testSupport::utf8(item->rawItemP->label) + " " +
                        std::to_string(item->rawItemP->value.GetLong()));
    // Each entry reads id, label, value, so "40175 Fence 1" is the fence button switched on. The
    // order of the items is checked as well.
    EXPECT_EQ(
        (std::vector<std::string>{"40173 Element 0", "40174 Selection set 0", "40175 Fence 1", "40176 Whole model 0"}),
        shown);
    struct Case
    {
        int item;
        int mode;
        int kind;
        int prompt;
    };
    // The located removal comes up as a modify command, the other three as primitive commands.
    // Each row also has a prompt number of its own, so a command left running from the row before
    // can't pass for the new one.
    const Case cases[] = {{40175, KTS_REMOVE_FENCE, STATECMD_Primitive, 102},
                          {40176, KTS_REMOVE_MODEL, STATECMD_Primitive, 106},
                          {40174, KTS_REMOVE_SELECTION, STATECMD_Primitive, 104},
                          {40173, KTS_REMOVE_LOCATED, STATECMD_Modify, 101}};
    for (const Case& c : cases) {
        ASSERT_EQ(SUCCESS, dgnhost_setItemValue(tools, DITEM_RadioButton, c.item, u"1"));
        EXPECT_EQ(c.mode, gSettings.dialog.draft.kts.iRemoveIDMode) << c.item;
        EXPECT_EQ(c.kind, dgnhost_currentCommand().kind) << c.item;
        EXPECT_EQ(c.prompt, dgnhost_currentCommand().promptMessage) << c.item;
    }
    // Without the drafting privilege: "Draft", and no command starts.
    gSettings.bGraphicsMode = 1;
    gSettings.userProfile.privileges = 0;
    // Taken before the press and compared after it: an unchanged value shows that the button
    // started nothing, even though a command from the last row is still current.
    int started = dgnhost_currentCommand().started;
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(tools, DITEM_RadioButton, 40176, u"1"));
    EXPECT_EQ(started, dgnhost_currentCommand().started);
    EXPECT_NE(std::u16string::npos, lastBox().find(u"'Draft' privilege"));
    // Put back by hand, since TearDown restores the profile and the login but not this flag.
    gSettings.bGraphicsMode = 0;
    mdlDialog_close(tools);
}

}  // namespace
