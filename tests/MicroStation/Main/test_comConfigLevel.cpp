// The prompt that creates a level missing from the active model.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "comConfig.h"
#include "mdlCapability.h"
#include "mdlCapabilityDriver.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlLevel.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;

// Two design files are set up: main.dgn is the active model and walls.dgn is attached to it as a
// reference. That lets the tests tell a level of the active model from one that only the reference
// holds.
struct Levels : ::testing::Test
{
    testSupport::TempDir temp{"comConfigLevel"};
    fs::path dir;
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        dir = temp.path();
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the main design that refers to it is loaded.
        std::ofstream(dir / "walls.dgn") << "dgnhost design file 1\n"
                                            "model 0 \"Default\" type=design 3d=1\n"
                                            "level 64 \"Default\" code=0\n"
                                            "level 90 \"RefOnly\" code=100 desc=\"Only in the reference\"\n"
                                            "end\n";
        // The level codes in use are 0, 1, 7 and 9, with gaps between them; CreateLevelPrompts
        // depends on 9 being the highest.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Walls\" code=1 desc=\"Outer walls\" style=3\n"
                           "level 66 \"Doors\" code=7 style=12\n"
                           "level 67 \"Blank\" code=9\n"
                           "linestyle 12 \"DashDot\"\n"
                           "ref number=1 file=\"walls.dgn\" depth=1\n"
                           "end\n";
        // The design comes from the text in memory. The path gives it a name beside walls.dgn,
        // which the ref line names without a folder.
        std::u16string path = (dir / "main.dgn").u16string();
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
        dgnhost_clearMessageBoxes();
        dgnhost_resetCapabilities();
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        dgnhost_resetCapabilities();
    }
};

// The steps share one model and one growing list of boxes, so their order matters: Roof must stay
// missing through the refusals before it is created.
TEST_F(Levels, CreateLevelPrompts)
{
    // An existing level: no box.
    EXPECT_EQ(comConfig_checkLevelExists(u"Walls", true, nullptr), 0);
    EXPECT_EQ(comConfig_checkLevelExists(u"", true, nullptr), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // With level creation switched off the user gets a note instead of the question. The
    // non-interactive call fails with the same code and adds no box.
    dgnhost_setCapability(CAPABILITY_LEVELS_CREATE, false);
    EXPECT_EQ(comConfig_checkLevelExists(u"Roof", true, nullptr), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -119);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text),
              "Note: The level 'Roof' does not exist.\n\nLevel creation has been disabled.");
    EXPECT_EQ(comConfig_checkLevelExists(u"Roof", false, nullptr), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
    dgnhost_setCapability(CAPABILITY_LEVELS_CREATE, true);

    const std::string question =
        "The level 'Roof' does not exist in this model and is not defined in your active DGNLIB files for the "
        "current workspace.\n\nDo you wish to create it now?";
    // The answer must be queued before the call, as the box is answered while it runs. Answer 7
    // declines, so the result is 0x8000 and the lookup below finds no Roof; answer 6 accepts.
    dgnhost_queueMessageBoxAnswer(7);
    EXPECT_EQ(comConfig_checkLevelExists(u"Roof", true, nullptr), 0x8000);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -121);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text), question);
    UInt32 id = 0;
    EXPECT_EQ(tlLevel_getIdFromName(&id, u"Roof", model, false, false), 0x8000);

    bool doNotShow = true;  // already set: the Yes/No box again
    dgnhost_queueMessageBoxAnswer(6);
    EXPECT_EQ(comConfig_checkLevelExists(u"Roof", true, &doNotShow), 0);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -121);
    // The code can be looked up only with a valid id, so the test stops here if the level was not
    // created.
    ASSERT_EQ(tlLevel_getIdFromName(&id, u"Roof", model, false, false), 0);
    UInt32 code = 0;
    EXPECT_EQ(tlLevel_getCodeFromId(&code, model, id), 0);
    // The new code is one above the highest in the active model, 9 + 1 = 10. The gap at 2 is not
    // filled, and code 100 of the reference does not count, or this would be 101.
    EXPECT_EQ(code, 10u);  // the next free code

    // Not interactive: created without asking.
    int boxes = dgnhost_messageBoxCount();
    EXPECT_EQ(comConfig_checkLevelExists(u"Gutter", false, nullptr), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
    EXPECT_TRUE(tlLevel_nameExists(u"Gutter", model, nullptr));
}

TEST_F(Levels, CreationFailureShowsTheHostText)
{
    // A name with a line break is refused by the host.
    EXPECT_EQ(comConfig_checkLevelExists(u"Bad\nName", false, nullptr), LEVEL_ERROR_BadName);
    dgnhost_queueMessageBoxAnswer(6);
    EXPECT_EQ(comConfig_checkLevelExists(u"Bad\nName", true, nullptr), LEVEL_ERROR_BadName);
    // The interactive call shows at least the question and then the failure, and the failure must
    // be the latest box.
    ASSERT_GE(dgnhost_messageBoxCount(), 2);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -119);
    EXPECT_EQ(utf8(box->text),
              "WARNING: Couldn't rewrite level table, error code " + std::to_string(LEVEL_ERROR_BadName) +
                  ". MicroStation reports the problem as follows:\n\nThe level name is empty, too long "
                  "or holds a control character.");
}

}  // namespace
