// Certifying a stand-in design at its certify marker, verifying it, the
// file-modified check after a change, and the walk's counts.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <iostream>
#include <fstream>
#include <string>

#include "certify.h"
#include "certifyWalk.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "msDialog.h"
#include "tlCell.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "pluginResources.h"
#include "tlDialogMsgBox.h"
#include "tlDgnFile.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

Bytes markerLinkage()
{
    MarkerInfo info{};
    marker_buildInfo(&info, u"CERTWM", u"Ann Example", u"", u"", false, false, false);
    byte* block = nullptr;
    UInt32 length = 0;
    EXPECT_EQ(marker_buildUserLinkage(&block, &length, &info), TLLIB_SUCCESS);
    return take(block, length);
}

struct Certify : ::testing::Test
{
    testSupport::TempDir temp{"certify"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    UserProfile savedProfile = gSettings.userProfile;
    uint8_t savedGraphics = gSettings.bGraphicsMode;
    DICTIONARY_SETTINGS saved = gSettings;
    std::u16string display;

    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        writeMarkerLibrary(temp.path());
        UserProfile& p = gSettings.userProfile;
        p = UserProfile{};
        std::strcpy(p.login, "ann");
        std::strcpy(p.fullName, "Ann Example");
        std::strcpy(p.certifyMarkerCell, "CERTMARK");
        std::strcpy(p.certifyWatermarkCell, "CERTWM");
        std::strcpy(p.certifyCellLibrary, (temp / "certify.cel").string().c_str());
        p.privileges = USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS;
        gSettings.bGraphicsMode = 0;
        std::strcpy(gSettings.config.watermarkCross.levelName, "Cross");
        gSettings.config.watermarkCross.colour = 3;
        gSettings.config.watermarkCross.weight = 2;
    }
    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.userProfile = savedProfile;
        gSettings.bGraphicsMode = savedGraphics;
        certify_reset();
        certify_clearInProgress();
        gSettings.dialog.prompts = saved.dialog.prompts;
        gSettings.iNonGraphical = saved.iNonGraphical;
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        dgnhost_resetActiveModel();
    }
    // Two lines, an orphan cell of four lines and, with a marker, the
    // certify marker at 5000,5000.
    void open(bool withMarker, const std::string& extra = "")
    {
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Plan\" type=design 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "level 64 \"Default\" code=0\nlevel 66 \"Cross\" code=2\n"
                           "el 1 type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                           "el 2 type=line lv=64 co=3 start=0,1000,0 end=1000,1000,0\n";
        if (withMarker)
            text += "el 3 type=cell name=\"CERTMARK\" lv=64 origin=5000,5000,0" + lk(markerLinkage()) +
                    "\n  el 4 type=line lv=64 start=5000,5000,0 end=6000,5000,0\n";
        text += extra;
        std::ofstream(temp / "plan.dgn.txt") << text << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
        tlDgnFile_getDisplayName(name, model, true, false);
        display = name;
    }
    CertifyRequest request(bool place)
    {
        CertifyRequest r{};
        r.rowDisplayName = r.masterDisplayName = display.c_str();
        r.certify = place;
        r.clean = true;
        r.masterRow = true;
        r.profile = &gSettings.userProfile;
        watermark_setChecksumOptions(&r.options, nullptr, -1);
        return r;
    }
    // The positions of the cells named so in the model.
    std::vector<UInt32> cellsNamed(const char16_t* name)
    {
        std::vector<UInt32> out;
        UInt32 first = 0, end = 0;
        tlDgnFile_getGraphicElmPos(model, &first, &end);
        for (UInt32 pos = first; pos < end;) {
            MSElementDescr* d = nullptr;
            UInt32 next = 0;
            if (mdlElmdscr_read(&d, pos, model, 0, &next) == 0 || !d || next <= pos) {
                mdlElmdscr_freeAll(&d);
                ++pos;   // a deleted element
                continue;
            }
            TChar cell[256] = {};
            if (d->el.ehdr.type == 2 && tlCell_extractName(cell, &d->el) == SUCCESS && std::u16string(cell) == name)
                out.push_back(pos);
            mdlElmdscr_freeAll(&d);
            pos = next;
        }
        return out;
    }
};
}  // namespace

TEST_F(Certify, AWatermarkReplacesTheMarkerAndVerifiesUnchanged)
{
    open(true);
    CertifyRequest place = request(true);
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    EXPECT_EQ(result.markerCount, 1);
    EXPECT_TRUE(result.markerResultReported);
    EXPECT_TRUE(cellsNamed(u"CERTMARK").empty());   // the marker is gone
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);

    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, watermarks[0], model, 0, nullptr), 0u);
    EXPECT_TRUE(cell->el.ehdr.flags & ELMFLAG_Locked);
    DPoint3d origin{};
    mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &cell->el);
    EXPECT_DOUBLE_EQ(origin.x, 5000.0);
    EXPECT_DOUBLE_EQ(origin.y, 5000.0);
    mdlElmdscr_freeAll(&cell);

    WatermarkInfo info{};
    int hash = TLLIB_ERROR;
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, &hash), TLLIB_SUCCESS);
    EXPECT_EQ(hash, TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_VALID);
    EXPECT_EQ(info.masterElementCount, 2);   // the two lines; the marker is left out of the checksums
    EXPECT_EQ(std::u16string(info.userFullName), u"Ann Example");
    EXPECT_EQ(info.modelCount, 1);
    watermarkUserData_free(&info);

    // Verifying the unchanged model passes and leaves the watermark valid.
    std::u16string details;
    CertifyRequest verify = request(false);
    verify.details = &details;
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    ASSERT_EQ(certify_certifyModel(&verify, &result), TLLIB_SUCCESS);
    EXPECT_EQ(result.watermarkCount, 1);
    EXPECT_NE(details.find(u"Master elements scanned: 2 (2 certified)\n"), std::u16string::npos) << utf8(details);
    EXPECT_NE(details.find(u"This file is unmodified since certification on:\n "), std::u16string::npos)
        << utf8(details);
    ASSERT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 1);
}

TEST_F(Certify, TheFileModifiedCheckRejectsAChangedModel)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    ASSERT_EQ(cellsNamed(u"CERTWM").size(), 1u);

    // Unchanged: the check leaves the watermark valid.
    EXPECT_EQ(certify_checkFileModified(), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 1);

    // One line gets another colour.
    MSElementDescr* line = nullptr;
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
    UInt32 colour = 5;
    mdlElement_setSymbology(&line->el, &colour, nullptr, nullptr);
    ASSERT_NE(mdlElmdscr_rewrite(line, nullptr, 1), 0u);
    mdlElmdscr_freeAll(&line);

    EXPECT_EQ(certify_checkFileModified(), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 0);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    int hash = TLLIB_ERROR;
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, &hash), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);
    EXPECT_EQ(hash, TLLIB_SUCCESS);
    EXPECT_NE(info.statusTime, 0u);
    watermarkUserData_free(&info);
    EXPECT_FALSE(certify_isInProgress());
}

TEST_F(Certify, MarkerRowsAndNothingPlacedWithoutAMatchingMarker)
{
    // Neither markers nor watermarks.
    open(false);
    CertifyRequest place = request(true);
    CertifyResult result{};
    EXPECT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    EXPECT_FALSE(result.markerResultReported);
    EXPECT_TRUE(cellsNamed(u"CERTWM").empty());

    // A marker whose name does not match the pattern.
    std::strcpy(gSettings.userProfile.certifyMarkerCell, "OTHERMARK");
    open(true);
    EXPECT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    EXPECT_FALSE(result.markerResultReported);
    EXPECT_EQ(result.markerCount, 0);
    EXPECT_TRUE(cellsNamed(u"CERTWM").empty());
    EXPECT_EQ(cellsNamed(u"CERTMARK").size(), 1u);
}

TEST_F(Certify, ErrorsFoundCrossAValidWatermarkTwiceInPlaceMode)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    MSElementDescr* before = nullptr;
    ASSERT_NE(mdlElmdscr_read(&before, watermarks[0], model, 0, nullptr), 0u);
    int componentsBefore = mdlElmdscr_numElements(before);
    mdlElmdscr_freeAll(&before);

    CertifyRequest failed = request(true);
    failed.clean = false;
    certify_certifyModel(&failed, nullptr);
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_ERRORS);
    watermarkUserData_free(&info);
    MSElementDescr* after = nullptr;
    ASSERT_NE(mdlElmdscr_read(&after, watermarks[0], model, 0, nullptr), 0u);
    EXPECT_EQ(mdlElmdscr_numElements(after), componentsBefore + 2);   // a double cross
    mdlElmdscr_freeAll(&after);
}

TEST_F(Certify, TheWalkCountsOrphanCellsExclusionsAndModifiedElements)
{
    open(false, "el 5 type=cell name=\"\" lv=64 mt=5000000\n"
                "  el 6 type=line lv=64 start=0,0,0 end=1,0,0\n"
                "  el 7 type=line lv=64 start=0,0,0 end=1,0,0\n"
                "  el 8 type=line lv=64 start=0,0,0 end=1,0,0\n"
                "  el 9 type=line lv=64 start=0,0,0 end=1,0,0\n"
                "el 10 type=cell name=\"TITLE\" lv=64\n"
                "  el 11 type=line lv=64 start=0,0,0 end=1,0,0\n");
    CertifyWalkState walk;
    walk.placeMode = true;
    walk.checkMetaData = false;
    walk.currentExclusions = u"TITLE";
    walk.wantA = true;
    CertifyModifiedList modified;
    walk.modified = &modified;
    walk.sinceTime = 1000;   // the orphan cell was modified at 5000 seconds, the lines at 0
    ASSERT_EQ(certifyWalk_run(&walk), 0);
    ASSERT_EQ(walk.position, 1);
    const CertifyModelFigures& f = walk.figures[0];
    EXPECT_EQ(f.N, 2 + 4);   // two lines, the four components of the orphan cell
    EXPECT_EQ(f.M, 2 + 1);
    EXPECT_EQ(f.g, 1);       // TITLE, only on the current exclusion list
    EXPECT_EQ(f.l, 1);
    EXPECT_EQ(f.h, 0);
    EXPECT_NE(f.A, f.B);     // B includes the set-aside cell, A does not
    ASSERT_EQ(modified.size(), 1u);   // listed once, with its model
    EXPECT_EQ(modified[0].first, 5u);
    EXPECT_EQ(modified[0].second, model);
    certifyWalk_free(&walk);
}

TEST_F(Certify, ReplacingPutsANewWatermarkAtTheOldOnesOrigin)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> first = cellsNamed(u"CERTWM");
    ASSERT_EQ(first.size(), 1u);

    // Without replacing, the existing watermark stays as it is.
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(cellsNamed(u"CERTWM"), first);

    CertifyRequest replace = request(true);
    replace.replace = true;
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&replace, &result), TLLIB_SUCCESS);
    EXPECT_EQ(result.watermarksSkipped, 0);
    std::vector<UInt32> second = cellsNamed(u"CERTWM");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, second[0], model, 0, nullptr), 0u);
    DPoint3d origin{};
    mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &cell->el);
    mdlElmdscr_freeAll(&cell);
    EXPECT_DOUBLE_EQ(origin.x, 5000.0);
    EXPECT_DOUBLE_EQ(origin.y, 5000.0);
}

TEST_F(Certify, WithoutComparingCountsEveryWatermarkIsInvalidButNoneRejected)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    std::u16string details;
    CertifyRequest verify = request(false);
    verify.compareCounts = false;
    verify.details = &details;
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    ASSERT_EQ(certify_certifyModel(&verify, nullptr), TLLIB_SUCCESS);
    EXPECT_NE(details.find(u"Watermark invalid"), std::u16string::npos) << utf8(details);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(cellsNamed(u"CERTWM")[0], &info, nullptr, nullptr, model, nullptr),
              TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_VALID);
    watermarkUserData_free(&info);
}

TEST_F(Certify, TwoMatchingMarkersAskOnceAndGetAWatermarkEach)
{
    open(true, "el 5 type=cell name=\"CERTMARK\" lv=64 origin=9000,9000,0" + lk(markerLinkage()) +
                   "\n  el 6 type=line lv=64 start=9000,9000,0 end=9500,9000,0\n");
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;
    gSettings.dialog.prompts.disabled.iMultipleMarkers = 0;
    std::string text;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog*) { text = utf8(tlDialogMsgBox_state().common.message); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);   // OK
    CertifyRequest place = request(true);
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    EXPECT_EQ(text, "There are 2 matching marker cells found in the current model and attached reference files. "
                    "Continuing with certification will place a watermark for each of these markers.\n\nDo you wish "
                    "to continue with certification?");
    EXPECT_EQ(result.markerCount, 2);
    EXPECT_EQ(cellsNamed(u"CERTWM").size(), 2u);
    EXPECT_TRUE(cellsNamed(u"CERTMARK").empty());
}

TEST_F(Certify, AnotherDepthInAnExistingWatermarkIsAskedAboutConfiguredDepthFirst)
{
    WatermarkInfo stored = sampleRecord();   // nesting depth -1, cell "OTHERWM"
    std::string cell = "el 5 type=cell name=\"OTHERWM\" lv=64 origin=0,9000,0";
    for (const Bytes& b : linkagesOf(stored))
        cell += lk(b);
    watermarkUserData_free(&stored);
    open(true, cell + "\n  el 6 type=line lv=64 start=0,9000,0 end=500,9000,0\n");
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;
    gSettings.config.iReportRefsNestLevel = 3;
    gSettings.dialog.prompts.disabled.iDifferingNestingLevel = 0;
    std::string text;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog*) { text = utf8(tlDialogMsgBox_state().common.message); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60001);   // Cancel
    CertifyRequest place = request(true);
    EXPECT_EQ(certify_certifyModel(&place, nullptr), TLLIB_ERROR);
    EXPECT_EQ(text.rfind("WARNING: The current reference nesting depth is set to 3, which does not match the nesting "
                         "depth of -1 in one or more existing watermarks.",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n\nDo you wish to continue with certification?"), std::string::npos);
    EXPECT_TRUE(cellsNamed(u"CERTWM").empty());   // cancelled: nothing placed
    EXPECT_EQ(cellsNamed(u"CERTMARK").size(), 1u);
}
