// Marker-cell records, finding the marker and watermark cells in a cell
// library, and the placement switches.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "mainSettings.h"
#include "marker.h"
#include "mdlFile.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringMatch.h"
#include "watermarkFixture.h"
#include "watermarkUserData.h"

using namespace watermarkFixture;

TEST(MarkerInfo, FlagsAndTexts)
{
    MarkerInfo marker{};
    // Starting with one unrelated bit and the signature bit set shows which bits the builder owns
    // and which it leaves alone.
    marker.flags = 0x0100 | MARKER_FLAG_SIGNATURE;  // bit 8 is kept, bit 3 replaced
    marker_buildInfo(&marker, u"CERTWM", u"Ann Surveyor", std::u16string(200, u'x').c_str(), u"", false, false, true);
    // All three switches are passed here as false, false, true: the signature bit goes, 0x0020
    // comes from the last switch, 0x0001 is set regardless, and 0x0100 survives, giving 0x0121.
    EXPECT_EQ(marker.flags, 0x0100 | 0x0001 | 0x0020);
    EXPECT_EQ(std::u16string(marker.watermarkCellName), u"CERTWM");
    // The 200 characters passed in are cut to 127.
    EXPECT_EQ(std::u16string(marker.thirdText).size(), 127u);
    marker_buildInfo(&marker, u"SIGWM", u"Ann", u"", u"", true, true, false);
    // The same record is built again with the switches reversed, so 0x0008 and 0x0010 appear and
    // 0x0020 is cleared again.
    EXPECT_EQ(marker.flags & 0x003F, 0x0001 | 0x0008 | 0x0010);
    // A null record must be tolerated; returning without a crash is all that is tested.
    marker_buildInfo(nullptr, u"", u"", u"", u"", true, true, true);

    byte* block = nullptr;
    UInt32 length = 0;
    ASSERT_EQ(marker_buildUserLinkage(&block, &length, &marker), TLLIB_SUCCESS);
    // The linkage is built into a block that the fixture's helper takes over. It is compared as
    // bytes, because this layout is what gets stored on the element.
    Bytes linkage = take(block, length);
    EXPECT_EQ(hexOf(linkage, 2), "ff4e1000a501534947574d00416e6e0000001901");
}

TEST(MarkerSwitches, TriState)
{
    // 1 switches on, 0 switches off, and other values leave the state alone; each call returns the
    // state that results. So -1 reports true after 1, while 7 reports false after 0.
    EXPECT_TRUE(marker_testForMarkerCell(1));
    EXPECT_TRUE(marker_testForMarkerCell(-1));
    EXPECT_FALSE(marker_testForMarkerCell(0));
    EXPECT_FALSE(marker_testForMarkerCell(7));
    EXPECT_TRUE(marker_waitForDataPoint(1));
    EXPECT_FALSE(marker_testForMarkerCell(2));  // the two are separate
    // Leaves both switches off, since their state lasts beyond this test.
    EXPECT_FALSE(marker_waitForDataPoint(0));
}

TEST(MarkerLibrary, FindsTheCellsOrSaysWhichIsMissing)
{
    testSupport::TempDir temp{"markerLibrary"};
    ASSERT_NO_FATAL_FAILURE(writeMarkerLibrary(temp.path()));
    // A design without cells is enough: the names are looked up in the library, but a design has
    // to be open.
    std::ofstream(temp / "main.dgn.txt") << designWithCells({});
    ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    const std::u16string library = (temp / "certify.cel").u16string();
    // There is no fixture here to restore gSettings, so the two changed settings are kept and put
    // back at the end.
    uint8_t graphics = gSettings.bGraphicsMode;
    int32_t wildcards = gSettings.WildcardMode;
    gSettings.bGraphicsMode = 1;
    gSettings.WildcardMode = TLSTRING_WILDCARD_LEVEL_FILENAME;
    dgnhost_clearMessageBoxes();

    // Finding CERTMARK through "CERT*" relies on the wildcard mode set above.
    EXPECT_TRUE(marker_findLibCells(u"CERT*", u"CERTWM", library.c_str(), true));
    ASSERT_EQ(dgnhost_messageBoxCount(), 0) << testSupport::utf8(dgnhost_getMessageBox(0)->text);

    // The missing marker is reported by itself, in a single box, though the watermark cell exists.
    EXPECT_FALSE(marker_findLibCells(u"NOMARK", u"CERTWM", library.c_str(), true));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 3);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"WARNING: The marker cell 'NOMARK' could not be found in any of the "
                                              u"cell libraries defined by 'MS_CELLLIST'.");

    dgnhost_clearMessageBoxes();
    // Here the marker is found and the watermark cell is not, which has its own box and text.
    EXPECT_FALSE(marker_findLibCells(u"CERTMARK", u"NOWM", library.c_str(), true));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: The watermark cell 'NOWM' could not be found in any of the cell libraries defined by "
              u"'MS_CELLLIST'.\n\nNo watermark will be placed.");

    // Without warnings nothing is shown; without a watermark cell the
    // marker alone decides.
    dgnhost_clearMessageBoxes();
    EXPECT_FALSE(marker_findLibCells(u"NOMARK", nullptr, library.c_str(), false));
    EXPECT_TRUE(marker_findLibCells(u"CERTMARK", nullptr, library.c_str(), false));
    // Without a marker name there is nothing to find, so the answer is false, again with no
    // warning.
    EXPECT_FALSE(marker_findLibCells(nullptr, nullptr, library.c_str(), false));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    gSettings.bGraphicsMode = graphics;
    gSettings.WildcardMode = wildcards;
}
