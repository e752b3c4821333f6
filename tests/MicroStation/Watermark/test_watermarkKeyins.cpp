// The watermark key-ins: find first and next, remove all, remove the
// invalidation, the toolbox switch and the certify key-in's argument.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>

#include "certify.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElmdscr.h"
#include "mdlViewDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msWindowDriver.h"
#include "reportCmd.h"
#include "tlDgnFile.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkDialog.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// The key-ins work on the global settings, the active model and the host's queues. The fixture
// therefore copies the settings it changes before each test and afterwards restores them and
// empties the dialog, message boxes, command queue, output and active model.
struct WatermarkKeyins : ::testing::Test
{
    testSupport::TempDir temp{"watermarkKeyins"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    UserProfile savedProfile = gSettings.userProfile;
    uint8_t savedGraphics = gSettings.bGraphicsMode;

    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.userProfile = savedProfile;
        gSettings.bGraphicsMode = savedGraphics;
        gSettings.WatermarkToolbox = 0;
        watermarkRead_closeDialog();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        dgnhost_resetActiveModel();
    }
    // Writes a design with the given number of cells, all carrying the same record, and makes it
    // the active model. A test may call it again to go on with a fresh design, since the same file
    // is overwritten and model is set anew.
    void open(int watermarks)
    {
        WatermarkInfo info = sampleRecord();
        // The linkages are turned into bytes here, so the record and its digest can be freed
        // before the design text is built.
        std::vector<std::vector<Bytes>> cells(static_cast<size_t>(watermarks), linkagesOf(info));
        watermarkUserData_free(&info);
        std::string text = designWithCells(cells);
        // Adds the level that crosses are drawn on. The text must contain "level 64", because
        // inserting at a position that was not found throws.
        text.insert(text.find("level 64"), "level 66 \"Cross\" code=2\n");
        std::ofstream(temp / "keyins.dgn.txt") << text;
        ASSERT_EQ(dgnhost_openDesignFile((temp / "keyins.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        std::strcpy(gSettings.config.watermarkCross.levelName, "Cross");
    }
    // Counts the direct components of a cell. A cell that cannot be read gives -1, so a failed
    // read is not mistaken for an empty cell.
    int components(UInt32 pos)
    {
        MSElementDescr* cell = nullptr;
        if (mdlElmdscr_read(&cell, pos, model, 0, nullptr) == 0 || !cell)
            return -1;
        int count = 0;
        for (MSElementDescr* c = cell->h.firstComponent; c; c = c->h.next)
            ++count;
        mdlElmdscr_freeAll(&cell);
        return count;
    }
};
}  // namespace

TEST_F(WatermarkKeyins, FindNextAfterFindFirstOnOneWatermarkShowsNothingNew)
{
    open(1);
    cmd_trelvamond_watermark_findfirst(u"");
    EXPECT_EQ(watermarkDialog_record().filePos, 1u);
    EXPECT_EQ(watermarkDialog_record().status, u"OK");
    EXPECT_EQ(watermarkDialog_record().stamp, u"Certification Stamp from Trelvamond v8.01.77");
    cmd_trelvamond_watermark_findnext(u"");
    EXPECT_EQ(watermarkDialog_record().filePos, 1u);
    // A next position of 0 means there is nothing further, so the dialog keeps showing the cell at
    // position 1.
    EXPECT_EQ(watermarkDialog_record().nextPos, 0u);

    open(2);
    cmd_trelvamond_watermark_findfirst(u"");
    EXPECT_EQ(watermarkDialog_record().filePos, 1u);
    cmd_trelvamond_watermark_findnext(u"");
    // The first cell is at position 1 and its line at 2, so the second watermark starts at 3.
    EXPECT_EQ(watermarkDialog_record().filePos, 3u);
}

TEST_F(WatermarkKeyins, RemoveAllCountsTheActiveModelsWatermarks)
{
    open(0);
    cmd_trelvamond_watermark_removeall(u"");
    ASSERT_GE(dgnhost_messageCenterCount(), 1);
    // Index -1 reads the newest entry, so the same check works again after the second removal.
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->brief, u"Removed 0 watermark cells from the active model");
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->priority, 15);

    open(2);
    // Drops what the first removal and the opening may have queued, so that the count below
    // belongs to this removal alone.
    dgnhost_clearCommandQueue();
    cmd_trelvamond_watermark_removeall(u"");
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->brief, u"Removed 2 watermark cells from the active model");
    UInt32 found = 0, next = 0;
    EXPECT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_ERROR);
    // One command is queued for the whole run, although two cells were removed.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x031E0800u);
    EXPECT_FALSE(certify_isInProgress());
}

TEST_F(WatermarkKeyins, RemoveInvalidationTakesOffOneLine)
{
    open(1);
    // Passed by address because rewriting the cell can move it. Later calls must use the updated
    // value.
    UInt32 pos = 1;
    ASSERT_EQ(watermark_rejectWaterMark(&pos, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    ASSERT_EQ(watermark_rejectWaterMark(&pos, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    ASSERT_EQ(components(pos), 3);  // its line and two crosses
    cmd_trelvamond_watermark_removeinvalidation(u"");
    // The key-in does not hand back a position, so the cell has to be searched for again.
    UInt32 found = 0, next = 0;
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(components(found), 2);
    WatermarkInfo info{};
    // Starts as success, so the error expected below must have been written by the read.
    int hash = TLLIB_SUCCESS;
    ASSERT_EQ(watermarkUserData_readLinkages(found, &info, nullptr, nullptr, model, &hash), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);  // still invalid, now with a cell that does not match
    EXPECT_EQ(hash, TLLIB_ERROR);
    watermarkUserData_free(&info);
}

// An invalidated watermark whose cell no longer matches its hash (its
// cross taken off) is invalidated again when the valid watermarks are
// looked for, and every one of the eight views is redrawn to show it.
TEST_F(WatermarkKeyins, AWatermarkInvalidatedAgainRedrawsEveryView)
{
    open(1);
    UInt32 pos = 1;
    ASSERT_EQ(watermark_rejectWaterMark(&pos, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    // Takes the single cross off again, leaving the cell's own line while the record still says
    // invalid.
    cmd_trelvamond_watermark_removeinvalidation(u"");
    UInt32 found = 0, next = 0;
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    ASSERT_EQ(components(found), 1);
    // The steps above may have redrawn views too, so the counts are taken here and the difference
    // is compared, not the total.
    int before[MAX_VIEWS];
    for (int view = 0; view < MAX_VIEWS; ++view)
        before[view] = dgnhost_viewUpdateCount(view);
    watermarkRead_findValidWatermarks(model, true);
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(components(found), 2);  // its cross again
    for (int view = 0; view < MAX_VIEWS; ++view)
        EXPECT_EQ(dgnhost_viewUpdateCount(view), before[view] + 1) << "view " << view;
}

TEST_F(WatermarkKeyins, TheToolboxKeyinWithZeroCloses)
{
    gSettings.WatermarkToolbox = 0;
    // A zero closes instead of toggling: the setting was already 0 and must not turn to 1.
    cmd_trelvamond_dialog_watermarking(u"0");
    EXPECT_EQ(gSettings.WatermarkToolbox, 0);
    EXPECT_EQ(mdlDialog_find(WATERMARKTOOLBOX_ID, nullptr), nullptr);
    cmd_trelvamond_dialog_watermarking(u"");  // toggles on (nobody logged in: nothing opens)
    EXPECT_EQ(gSettings.WatermarkToolbox, 1);
    cmd_trelvamond_dialog_watermarking(u"");
    EXPECT_EQ(gSettings.WatermarkToolbox, 0);
}

TEST_F(WatermarkKeyins, TheCertifyKeyinQueuesTheReportRun)
{
    struct Case
    {
        UserPrivilege rights;
        const char16_t* argument;
        bool graphics;
        int boxes;
        std::vector<UInt64> queued;
    };
    const UserPrivilege both = USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS;
    // The first user may certify but not place markers, so one message box appears and nothing is
    // queued, even with the silent argument. The other two hold both rights and queue the run,
    // with the argument in lower case or left out.
    const Case cases[] = {
        {USERPRIV_CERTIFY, u"SILENT", true, 1, {}},
        {both, u"silent", true, 0, {0x03160100}},
        {both, u"", false, 0, {0x03160100}},
    };
    for (const Case& c : cases) {
        // Boxes and commands pile up in the host, so both are emptied for each case to keep its
        // counts its own.
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        gSettings.userProfile.privileges = c.rights;
        gSettings.bGraphicsMode = c.graphics;
        gSettings.dialog.conform.scanType = CONFORM_SCAN_TYPES{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        cmd_trelvamond_report_certify(c.argument);
        EXPECT_EQ(dgnhost_messageBoxCount(), c.boxes) << utf8(c.argument);
        std::vector<UInt64> queued;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            queued.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        EXPECT_EQ(queued, c.queued) << utf8(c.argument);
    }
    // Silent: the report run is told so.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
}

TEST_F(WatermarkKeyins, TheDockedToolboxAtTopOrBottomBringsFloatingDialogsToTheFront)
{
    struct Case
    {
        int edge;      // of the docked-extent message
        bool docked;   // the toolbox is docked
        bool reorder;  // _TRELVAMOND_TOOLS_REORDERALLWINDOWS
        bool queued;   // 0x03111A00
    };
    // Queuing needs three things at once: a top or bottom edge, a toolbox that is docked, and the
    // reorder option. Each of the last four cases lacks exactly one of them.
    const Case cases[] = {
        {DOCKPOS_Top, true, true, true},    {DOCKPOS_Bottom, true, true, true}, {DOCKPOS_Left, true, true, false},
        {DOCKPOS_Right, true, true, false}, {DOCKPOS_Top, false, true, false},  {DOCKPOS_Bottom, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " docked " << c.docked << " reorder " << c.reorder);
        dgnhost_clearCommandQueue();
        gSettings.config.bToolsReorderAllWindows = c.reorder ? 1 : 0;
        MSDialog toolbox(WATERMARKTOOLBOX_ID);
        // The window's own state is set apart from the edge in the message. In the fifth case the
        // message says top while the toolbox floats, so the hook cannot rely on the message alone.
        dgnhost_setWindowDocking(&toolbox, c.docked ? c.edge : DOCKPOS_NotDocked, AUTOHIDE_Off, nullptr);
        DialogMessage m{};
        m.messageType = DIALOG_MESSAGE_DOCKEDEXTENT;
        m.db = &toolbox;
        m.u.dockedExtent.dockPosition = c.edge;
        // Starts at 1, so the 0 expected below shows that the hook answers the message in every
        // case, whether or not it queues a command.
        m.u.dockedExtent.extentFlag = 1;
        watermarkToolbox_dialogHook(&m);
        EXPECT_TRUE(m.msgUnderstood);
        EXPECT_EQ(m.u.dockedExtent.extentFlag, 0);
        ASSERT_EQ(dgnhost_commandQueueCount(), c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03111A00u);
        }
    }
}
