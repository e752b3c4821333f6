// The key-in recorder driven through the editor's option dialog and the
// host's scripted input: typed key-ins, data points, resets and commands.
#include "testFteFixture.h"

#include <algorithm>

#include "fteRecord.h"
#include "InputCallback.h"
#include "InputCallbackDriver.h"
#include "mainUtility.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlParse.h"
#include "mdlParseDriver.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemTask.h"
#include "msDialogDriver.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;

struct Recorder : FteEditorFixture
{
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        dgnhost_clearInput();
        ASSERT_EQ(SUCCESS, mdlSystem_registerCommandNumbers(mainUtility_commandTable()));
        ASSERT_EQ(SUCCESS, mdlParse_loadCommandTable(rsc, "TRELVAMOND"));
    }
    void TearDown() override
    {
        dgnhost_resetInputCallbacks();
        dgnhost_clearInput();
        dgnhost_clearKeyinWords();
        // The commands the recorder ran are forgotten with the tables, so a
        // later test that counts runs starts from none.
        dgnhost_resetCommands();
        FteEditorFixture::TearDown();
    }
    // A key-in typed by the user, carried out by the host.
    static void type(const char16_t* keyin)
    {
        ASSERT_EQ(SUCCESS, mdlInput_sendKeyinFrom(keyin, 0, INPUTQ_EOQ, nullptr, INPUTMSG_KEYSTROKE_Source));
        dgnhost_processInputQueue();
    }
    static std::string keyinText() { return symbologyDialog.keyin; }
    // What the option dialog's multi-line text shows.
    static std::string shown(MSDialog* options)
    {
        return utf8(dgnhost_itemShownText(options, DITEM_MLText, FEATURE_MLTEXT_ITEM_ID));
    }
};

TEST_F(Recorder, WithTheOptionDialogClosedTheFirstItemQueuesStopAndAppendsNothing)
{
    fte_keyinRecordStartKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 1);
    EXPECT_EQ(dgnhost_inputMonitorFilter(), INPUTMONITOR_FILTER_Parsed);
    type(u"wt=3");
    EXPECT_EQ(keyinText(), "");
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{FTERECORD_CMD_STOP});

    // The queued stop removes both input functions.
    dgnhost_runQueues();
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 5);
    EXPECT_FALSE(dgnhost_hasPreprocessKeyin());
    EXPECT_EQ(dgnhost_inputMonitorFilter(), -1);
}

TEST_F(Recorder, WithoutTheRightToEditStartOnlyQueuesStop)
{
    gSettings.userProfile.privileges = 0;
    fte_keyinRecordStartKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 0);
    EXPECT_FALSE(dgnhost_hasPreprocessKeyin());
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{FTERECORD_CMD_STOP});
}

TEST_F(Recorder, TypedKeyinsDataPointsAndResetsAreAppendedEachWithItsLineEnd)
{
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    fte_keyinRecordStartKeyin(u"");
    type(u"wt=3");
    // Coordinates off: only the view; a 2D design.
    ASSERT_EQ(SUCCESS, mdlInput_sendKeyin(u"XY=1.5,2", 0, INPUTQ_EOQ, nullptr));
    dgnhost_processInputQueue();
    gSettings.dialog.feature.keyin.bGetCoords = 1;
    // The monitor sees the point before the host finds no command for it.
    const double perMaster = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
    dgnhost_dataPoint(DPoint3d{1.5 * perMaster, 2 * perMaster, 0}, 3);
    type(u"RESET");
    // Key-ins that applications send are not the user's.
    ASSERT_EQ(SUCCESS, mdlInput_sendKeyin(u"co=4", 0, INPUTQ_EOQ, nullptr));
    dgnhost_processInputQueue();
    const std::string expected = "wt=3;\nXY=,,,1;\nXY=1.5000,2.0000,,3;\nRESET;\n";
    EXPECT_EQ(keyinText(), expected);
    EXPECT_EQ(shown(options), expected);
}

TEST_F(Recorder, ItsOwnKeyinsWindowMovesAndMessageCommandsAreNotRecorded)
{
    ASSERT_NE(openOptions(2), nullptr);
    const WChar* task = mdlSystem_getCurrTaskID();
    dgnhost_defineKeyinWords(task, 0x7f000001, u"WINDOW MOVE");
    dgnhost_defineKeyinWords(task, 0x7f000002, u"DMSG CLEAR");
    dgnhost_defineKeyinWords(task, 0x7f000003, u"window move");
    dgnhost_defineKeyinWords(task, 0x7f000004, u"FIT VIEW");
    struct Case
    {
        UInt32 command;
        const char16_t* argument;
        int source;
        bool recorded;
    };
    const Case cases[] = {
        {FTERECORD_CMD_DOWN, u"", INPUTSOURCE_Dialog, false},  // "TRELVAMOND EDIT KEYIN DOWN"
        {0x7f000001, u"1 2", INPUTSOURCE_Dialog, false},
        {0x7f000002, u"", INPUTSOURCE_Dialog, false},
        {0x7f000003, u"", INPUTSOURCE_Dialog, true},  // the words are compared with their case
        {0x7f000004, u"EXTENDED", INPUTSOURCE_Application, false},
        {0x7f000004, u"EXTENDED", INPUTSOURCE_Dialog, true},
    };
    for (const Case& c : cases) {
        std::memset(symbologyDialog.keyin, 0, sizeof symbologyDialog.keyin);
        InputMonitorElement input;
        input.type = INPUTTYPE_Command;
        input.commandNumber = c.command;
        input.taskId = task;
        input.unparsed = c.argument;
        input.source = c.source;
        EXPECT_EQ(0, fte_keyinRecordMonitorFunction(&input));
        EXPECT_EQ(keyinText().empty(), !c.recorded) << std::hex << c.command << " " << keyinText();
    }
    EXPECT_EQ(keyinText(), "FIT VIEW EXTENDED;\n");

    // Through the command loop: a push button's command is recorded, the
    // recorder's own command (queued by the recorder) is not.
    std::memset(symbologyDialog.keyin, 0, sizeof symbologyDialog.keyin);
    fte_keyinRecordStartKeyin(u"");
    mdlDialog_cmdNumberQueue(false, FTERECORD_CMD_UP, nullptr, CMDQUEUE_ALL_TASKS);
    dgnhost_runQueues();
    EXPECT_EQ(keyinText(), "");
}

TEST_F(Recorder, AnItemIsAppendedOnlyWhenItAndItsLineEndFitInTheText)
{
    ASSERT_NE(openOptions(2), nullptr);
    struct Case
    {
        size_t length;  // characters already in the text
        bool appended;
    };
    // "RESET;\n" takes 7 characters of the 8,191.
    for (const Case c : {Case{8191, false}, Case{8185, false}, Case{8184, true}}) {
        std::memset(symbologyDialog.keyin, 0, sizeof symbologyDialog.keyin);
        std::memset(symbologyDialog.keyin, 'a', c.length);
        fte_processUserString(u"RESET");
        EXPECT_EQ(keyinText().size(), c.appended ? c.length + 7 : c.length) << c.length;
        if (c.appended) {
            EXPECT_EQ(keyinText().substr(c.length), "RESET;\n");
        }
    }
}

// The key-in text is narrow, as everywhere else it is read: where the narrow
// form is not UTF-8, a recorded key-in keeps its characters and the text
// shown keeps those already there.
TEST_F(Recorder, NonAsciiKeyinsAreRecordedInTheNarrowForm)
{
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    std::strcpy(symbologyDialog.keyin, "lv=Stra\xDF"
                                       "e;\n");
    fte_keyinRecordStartKeyin(u"");
    type(u"lv=Gr\u00FCn");
    EXPECT_EQ(keyinText(), "lv=Stra\xDF"
                           "e;\nlv=Gr\xFCn;\n");
    EXPECT_EQ(shown(options), "lv=Stra\xC3\x9F"
                              "e;\nlv=Gr\xC3\xBCn;\n");
}

TEST_F(Recorder, StopReadsTheTextBackIntoTheSettingsAndStoresThemInTheFeature)

{
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    fte_keyinRecordStartKeyin(u"");
    type(u"wt=3");
    fte_keyinRecordStopKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 5);
    const TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    EXPECT_EQ(std::string(lane->settings.name), "Lane");
    EXPECT_EQ(lane->settings.weightToggle, 1);
    EXPECT_EQ(lane->settings.symbology.weight, 3);
    EXPECT_EQ(std::string(lane->settings.keyin), "wt=3;\n");
    // Recording has ended: later key-ins are not appended.
    type(u"wt=5");
    EXPECT_EQ(keyinText(), "wt=3;\n");
}

TEST_F(Recorder, SendSendsTheTextAsTheSelectedFeaturesKeyinsOnceAndQueuesStop)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::strcpy(symbologyDialog.keyin, "wt=3;\nco=4;\n");
    const int before = dgnhost_inputRecordCount();
    fte_keyinRecordSendKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 2);
    std::vector<std::string> sent;
    for (int i = before; i < dgnhost_inputRecordCount(); ++i)
        sent.push_back(utf8(dgnhost_getInputRecord(i)->keyin));
    // Drafting sends them with the feature's rules (a colour also in its
    // long form), each once.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "wt=3");
    EXPECT_EQ(sent.back(), "co=4");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "wt=3"), 1);
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{FTERECORD_CMD_STOP});
}

TEST_F(Recorder, DownAndUpMoveTheCursorALineAndHighlightIt)
{
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    std::strcpy(symbologyDialog.keyin, "wt=3;\nco=4;\nRESET;\n");
    feature_setMLText(options, u"wt=3;\nco=4;\nRESET;\n");
    RawItemHdr* text = dgnhost_findItem(options, DITEM_MLText, FEATURE_MLTEXT_ITEM_ID);
    ASSERT_NE(text, nullptr);
    auto highlight = [text] {
        int start = -1, end = -1;
        mdlDialog_mlTextGetHighlight(text, &start, &end);
        return std::pair<int, int>(start, end);
    };
    ASSERT_EQ(SUCCESS, mdlDialog_mlTextSetCursor(text, 0));
    fte_keyinRecordDownKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 4);
    EXPECT_EQ(mdlDialog_mlTextGetCursor(text), 6);
    EXPECT_EQ(highlight(), std::make_pair(6, 11));  // "co=4;"
    fte_keyinRecordDownKeyin(u"");
    EXPECT_EQ(mdlDialog_mlTextGetCursor(text), 12);
    fte_keyinRecordDownKeyin(u"");  // the last line: the cursor stays
    EXPECT_EQ(mdlDialog_mlTextGetCursor(text), 12);
    fte_keyinRecordUpKeyin(u"");
    EXPECT_EQ(gSettings.dialog.feature.keyin.iKeyinTools, 3);
    EXPECT_EQ(mdlDialog_mlTextGetCursor(text), 6);
    fte_keyinRecordUpKeyin(u"");
    fte_keyinRecordUpKeyin(u"");  // not before the first line
    EXPECT_EQ(mdlDialog_mlTextGetCursor(text), 0);
    EXPECT_EQ(highlight(), std::make_pair(0, 5));
    // Each queues the stop command.
    EXPECT_EQ(queuedCommands().size(), 6u);
}
}  // namespace
