// The marker key-ins: the privilege, the cell library, the question when a
// marker exists already.
#include <gtest/gtest.h>

#include "pluginResources.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>

#include "dialog.h"
#include "mainSettings.h"
#include "marker.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlDgnFile.h"
#include "usersTypes.h"
#include "watermarkFixture.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Fixture for the marker key-in: a small cell library in a temporary directory and a user who may
// place certify markers. The tests call open with the cells they need, then run the key-in and
// look at the boxes, the current command and the element written.
struct MarkerKeyin : ::testing::Test
{
    testSupport::TempDir temp{"markerPlace"};
    // Copied before SetUp changes the profile and the modes; TearDown puts it back and deletes it.
    DICTIONARY_SETTINGS* saved = new DICTIONARY_SETTINGS(gSettings);
    std::string library;
    // the cell selector's dialog comes from the application's resources
    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        // A fatal failure inside the helper would end just the helper, so the wrapper is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(writeMarkerLibrary(temp.path()));
        library = (temp / "certify.cel").string();
        gSettings.biDatabaseLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.WildcardMode = TLSTRING_WILDCARD_LEVEL_FILENAME;
        UserProfile& user = gSettings.userProfile;
        std::strcpy(user.fullName, "Ann Surveyor");
        std::strcpy(user.certifyMarkerCell, "CERTMARK");
        std::strcpy(user.certifyWatermarkCell, "CERTWM");
        // The temporary path has no fixed length, unlike the literals above, so this copy is
        // limited to the size of the field.
        std::strncpy(user.certifyCellLibrary, library.c_str(), sizeof user.certifyCellLibrary - 1);
        // Assigned, not added, so the user holds this one privilege and no other.
        user.privileges = USERPRIV_PLACE_CERTIFY_MARKERS;
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        gSettings = *saved;
        delete saved;
        dgnhost_clearMessageBoxes();
        dgnhost_resetState();
    }
    void open(const std::string& cells)
    {
        std::ofstream(temp / "main.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
            << cells << "end\n";
        // Fatal, but it ends just this helper; the tests go on to their own checks.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
};
}  // namespace

TEST_F(MarkerKeyin, WithoutThePrivilegeNothingIsLookedUp)
{
    open("");
    gSettings.userProfile.privileges = 0;
    // The library is made unfindable too. A lookup made before the privilege check would show a
    // different warning, so the single box expected below proves the order.
    std::strcpy(gSettings.userProfile.certifyCellLibrary, "missing.cel");
    EXPECT_EQ(cmd_trelvamond_watermark_placecertifymarker(u""), TLLIB_ERROR);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: You do not currently have the required 'Place Marker Cells' privilege.\n\nContact your "
              u"Trelvamond Server Administrator to be granted this privilege.");
    // No placement command may be left running after the refusal.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
}

TEST_F(MarkerKeyin, AMissingMarkerCellIsReported)
{
    open("");
    std::strcpy(gSettings.userProfile.certifyMarkerCell, "NOMARK");
    // Unlike the test before, the user has the privilege, so the key-in gets as far as the
    // library, where the marker name is not found.
    EXPECT_EQ(cmd_trelvamond_watermark_placecertifymarker(u""), TLLIB_ERROR);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 3);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"WARNING: The marker cell 'NOMARK' could not be found in any of the "
                                              u"cell libraries defined by 'MS_CELLLIST'.");
}

TEST_F(MarkerKeyin, AnExistingMarkerAsksAndNoPlacesNothing)
{
    MarkerInfo info{};
    // Built with the same two functions the production code offers, so the cell below counts as a
    // marker by its linkage and not merely by its name.
    marker_buildInfo(&info, u"CERTWM", u"Ann Surveyor", u"", u"", false, false, false);
    byte* block = nullptr;
    UInt32 length = 0;
    ASSERT_EQ(marker_buildUserLinkage(&block, &length, &info), TLLIB_SUCCESS);
    // The linkage is added to the cell's own line, before the line break; the indented second
    // element becomes the cell's component.
    open("el 1 type=cell name=\"CERTMARK\" lv=64" + lk(take(block, length)) +
         "\n  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n");
    // Must be queued before the key-in, which asks its question before it returns.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(cmd_trelvamond_watermark_placecertifymarker(u""), TLLIB_ERROR);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"A Certify Marker cell 'CERTMARK' already exists in the master "
                                              u"model.\n\nAre you sure you wish to place another "
                                              u"Certify Marker cell?");
    // Cancelling ends the key-in before a placement command starts.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
}

// The selector's cell and scale are taken; a data point writes the marker
// locked with its linkage (signature bit clear for a certify marker).
TEST_F(MarkerKeyin, ADataPointPlacesTheMarkerLockedWithItsLinkage)
{
    open("");
    gSettings.UseScale = 0;
    DPoint3d shownScale{};
    // Runs while the selector is open and ahead of the OK press queued below. It notes the scale
    // on display and then replaces it, as a user typing 3 would.
    dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&](MSDialog*) {
        // A reference into the live chooser state, so the new scale is what OK will take.
        DIALOG_CELL_CHOOSER& cell = dialog_getChooserState()->cell;
        shownScale = cell.scale;
        cell.scale = {3.0, 3.0, 3.0};
    });
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, 49013);
    ASSERT_EQ(cmd_trelvamond_watermark_placecertifymarker(u""), TLLIB_SUCCESS) << dgnhost_messageBoxCount();
    // With the use of the active scale switched off, the selector starts at 1.
    EXPECT_EQ(shownScale.x, 1.0);
    // The changed value, not the one first shown, reaches the placement.
    EXPECT_EQ(main_markerScale, 3.0);
    // The key-in returns with the command waiting; nothing is written until the data point comes.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Primitive);
    ASSERT_EQ(dgnhost_dataPoint(DPoint3d{5000, 5000, 0}, 1), SUCCESS);
    // One point completes the placement and ends the command, so a second point would not place
    // another marker.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);

    DgnModelRef* model = tlDgnFile_getActiveModel();
    MSElementDescr* cell = nullptr;
    // The design was empty, so the new cell is its first element, at position 1.
    ASSERT_NE(mdlElmdscr_read(&cell, 1, model, 0, nullptr), 0u);
    bool locked = false;
    mdlElement_getProperties(&cell->el, nullptr, nullptr, nullptr, &locked, nullptr, nullptr);
    EXPECT_TRUE(locked);
    mdlElmdscr_freeAll(&cell);
    WatermarkInfo info{};
    MarkerInfo marker{};
    // Starts as an error, so a reader that never sets it is caught.
    int markerResult = TLLIB_ERROR;
    watermarkUserData_readLinkages(1, &info, &marker, &markerResult, model, nullptr);
    watermarkUserData_free(&info);
    EXPECT_EQ(markerResult, TLLIB_SUCCESS);
    // The signature bit is masked in and must be clear; further bits are not checked.
    EXPECT_EQ(marker.flags & (MARKER_FLAG_ALWAYS | MARKER_FLAG_SIGNATURE), MARKER_FLAG_ALWAYS);
    EXPECT_EQ(std::u16string(marker.watermarkCellName), u"CERTWM");
    EXPECT_EQ(std::u16string(marker.userFullName), u"Ann Surveyor");
}
