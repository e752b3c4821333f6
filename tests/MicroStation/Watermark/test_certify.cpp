// Certifying a stand-in design at its certify marker, verifying it, the
// file-modified check after a change, and the walk's counts.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "certify.h"
#include "certifyWalk.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRecordDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "pluginResources.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkDialog.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"
#include <algorithm>
#include <filesystem>

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Certifies, verifies and walks small models that are written as text files and opened in the
// host. open() writes plan.dgn.txt with a marker built by this function, request() prepares a
// place or verify run, certify_certifyModel carries it out, and the tests find the resulting cells
// with cellsNamed() and read their stored records. Tests of the counts run certifyWalk_run
// directly. Opening a file again replaces the active model, so model must be fetched anew before
// cells are read. Settings, scripts and boxes are global, which is why the fixture saves and
// restores them.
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
    // This and the copies below are taken while the fixture is constructed, before SetUp changes
    // the settings, so they hold the values from before the test.
    CONFIG_SETTINGS savedConfig = gSettings.config;
    UserProfile savedProfile = gSettings.userProfile;
    uint8_t savedGraphics = gSettings.bGraphicsMode;
    // A copy of all the settings, of which TearDown takes back the prompts and iNonGraphical; the
    // other restored parts have copies of their own.
    DICTIONARY_SETTINGS saved = gSettings;
    std::u16string display;

    // Opened once for the whole suite and closed after its last test, since no test changes which
    // resources are in use.
    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        writeMarkerLibrary(temp.path());
        UserProfile& p = gSettings.userProfile;
        // Starts from an empty profile, so no name, cell or privilege left by another suite can
        // influence a certification.
        p = UserProfile{};
        std::strcpy(p.login, "ann");
        std::strcpy(p.fullName, "Ann Example");
        std::strcpy(p.certifyMarkerCell, "CERTMARK");
        std::strcpy(p.certifyWatermarkCell, "CERTWM");
        // Names the library by its path in this test's own directory, where writeMarkerLibrary was
        // sent above. The marker and watermark cell names have to agree with what the tests look
        // for.
        std::strcpy(p.certifyCellLibrary, (temp / "certify.cel").string().c_str());
        p.privileges = USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS;
        // Keeps questions and boxes out of the ordinary tests. Those that check a question or a
        // box turn graphics mode on themselves.
        gSettings.bGraphicsMode = 0;
        // The level has to exist in the model: open() writes a level "Cross" for it.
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
        // Tests enable single prompts by clearing their disabled flags, so the whole group is put
        // back.
        gSettings.dialog.prompts = saved.dialog.prompts;
        gSettings.iNonGraphical = saved.iNonGraphical;
        // Scripted answers that a failed test left unused are dropped; otherwise they could answer
        // a dialog of the next test.
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        dgnhost_resetActiveModel();
    }
    // Two lines, an orphan cell of four lines and, with a marker, the
    // certify marker at 5000,5000.
    void open(bool withMarker, const std::string& extra = "")
    {
        // With one UOR to the sub unit and 1000 sub units to the master unit, the first line from
        // 0 to 1000 is one master unit long. Both lines have colour 3, which tests change to 5 to
        // make a modification. The lines are elements 1 and 2, and tests read the first one at
        // position 1.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Plan\" type=design 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "level 64 \"Default\" code=0\nlevel 66 \"Cross\" code=2\n"
                           "el 1 type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                           "el 2 type=line lv=64 co=3 start=0,1000,0 end=1000,1000,0\n";
        // The indented line is a component of the marker cell. The marker linkage follows on the
        // cell's own line, because it belongs to the cell header.
        if (withMarker)
            text += "el 3 type=cell name=\"CERTMARK\" lv=64 origin=5000,5000,0" + lk(markerLinkage()) +
                    "\n  el 4 type=line lv=64 start=5000,5000,0 end=6000,5000,0\n";
        // Extra elements come after the marker, so their numbers start at 5 to stay clear of
        // elements 1 to 4.
        text += extra;
        // The stream is a temporary and is closed at the end of the statement, so the file is
        // complete when the host opens it on the next line.
        std::ofstream(temp / "plan.dgn.txt") << text << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
        tlDgnFile_getDisplayName(name, std::size(name), model, true, false);
        display = name;
    }
    CertifyRequest request(bool place)
    {
        // Starts from an empty request and sets what an ordinary run over a clean entry needs.
        // Tests then change single fields, so each of them shows just what is different about its
        // case.
        CertifyRequest r{};
        r.rowDisplayName = r.masterDisplayName = display.c_str();
        r.certify = place;
        r.clean = true;
        r.masterRow = true;
        // Points at the live settings and not at a copy, so a profile changed after the request
        // was made still counts. MarkerRowsAndNothingPlacedWithoutAMatchingMarker relies on this
        // when it renames the marker cell.
        r.profile = &gSettings.userProfile;
        certify_defaultOptions(&r.options);
        // A depth of -1 sets no limit on nested references; 0 leaves out references that are
        // nested once, as the walk test shows.
        r.options.nestingDepth = -1;
        return r;
    }
    // The positions of the cells named so in the model.
    std::vector<UInt32> cellsNamed(const char16_t* name)
    {
        std::vector<UInt32> out;
        UInt32 first = 0, end = 0;
        // The loop treats end as one past the last position, so an empty range gives an empty
        // result.
        tlDgnFile_getGraphicElmPos(model, &first, &end);
        for (UInt32 pos = first; pos < end;) {
            MSElementDescr* d = nullptr;
            UInt32 next = 0;
            // A read that fails, gives nothing or does not move forward is stepped over by one
            // position. Without the test of next, a position that did not advance would keep the
            // loop running for ever.
            if (mdlElmdscr_read(&d, pos, model, 0, &next) == 0 || !d || next <= pos) {
                // Called on this path too, since a read refused for not moving forward may still
                // have filled the descriptor.
                mdlElmdscr_freeAll(&d);
                ++pos;  // a deleted element
                continue;
            }
            TChar cell[256] = {};
            // Type 2 is a cell header. The name has to match in full, so a differently named cell
            // such as WMOLD is not taken for CERTWM.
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
    EXPECT_TRUE(cellsNamed(u"CERTMARK").empty());  // the marker is gone
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);

    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, watermarks[0], model, 0, nullptr), 0u);
    // The placed watermark cell is locked, and it stands at the origin of the marker it replaced.
    EXPECT_TRUE(cell->el.ehdr.flags & ELMFLAG_Locked);
    DPoint3d origin{};
    mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &cell->el);
    EXPECT_DOUBLE_EQ(origin.x, 5000.0);
    EXPECT_DOUBLE_EQ(origin.y, 5000.0);
    mdlElmdscr_freeAll(&cell);

    WatermarkInfo info{};
    // Starts as an error, so the success expected below must have been written by the read.
    int hash = TLLIB_ERROR;
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, &hash), TLLIB_SUCCESS);
    EXPECT_EQ(hash, TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_VALID);
    EXPECT_EQ(info.masterElementCount, 2);  // the two lines; the marker is left out of the checksums
    EXPECT_EQ(std::u16string(info.userFullName), u"Ann Example");
    EXPECT_EQ(info.modelCount, 1);
    // The record holds memory of its own, so it is released before the variable goes out of use or
    // is filled again.
    watermarkUserData_free(&info);

    // Verifying the unchanged model passes and leaves the watermark valid.
    std::u16string details;
    CertifyRequest verify = request(false);
    verify.details = &details;
    // The position and the model together say which watermark the details text is about.
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    ASSERT_EQ(certify_certifyModel(&verify, &result), TLLIB_SUCCESS);
    EXPECT_EQ(result.watermarkCount, 1);
    EXPECT_NE(details.find(u"Master elements scanned: 2 (2 certified)\n"), std::u16string::npos) << utf8(details);
    EXPECT_NE(details.find(u"This file is unmodified since certification on:\n "), std::u16string::npos)
        << utf8(details);
    // Searches the model afresh, so the count below rests on what is stored in the model after the
    // verification.
    ASSERT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 1);
}

// Certifying and verifying show each model's scan in the host's completion
// bar: its text names the model, its percentage grows with the scan up to
// 100, and the bar is closed when the scan ends.
TEST_F(Certify, EachModelsScanShowsItsProgressInTheCompletionBar)
{
    // The first case verifies a model without a marker and the second places a watermark; each
    // mode has its own text in the bar.
    const struct
    {
        bool marker, place;
        const char16_t* text;
    } cases[] = {{false, false, u"Watermark Report on: '%s'"}, {true, true, u"Checking integrity of Model: '%s'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        open(c.marker);
        // The host's lists keep growing from case to case. Their sizes before the run mark where
        // the entries of this run begin.
        size_t texts = dgnhost_completionBarTexts().size(), percents = dgnhost_completionBarPercents().size();
        CertifyRequest r = request(c.place);
        certify_certifyModel(&r, nullptr);
        std::u16string expected = c.text;
        // Replaces the two characters of "%s" with the model name, so the expected text is built
        // from the same pattern the case names.
        expected.replace(expected.find(u"%s"), 2, u"plan.dgn.txt, Plan");  // the model's short display name
        std::vector<WString> shown(dgnhost_completionBarTexts().begin() + long(texts),
                                   dgnhost_completionBarTexts().end());
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), expected);
        std::vector<int> grown(dgnhost_completionBarPercents().begin() + long(percents),
                               dgnhost_completionBarPercents().end());
        ASSERT_FALSE(grown.empty());
        EXPECT_EQ(grown.back(), 100);
        // Repeated percentages are accepted; a step backwards is not.
        EXPECT_TRUE(std::is_sorted(grown.begin(), grown.end()));
        MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
        // The bar's dialog can still be found after the scan, so its being closed is read from
        // barActive.
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->barActive);
    }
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
    // open() drew the line in colour 3, so 5 is a real change to the element.
    UInt32 colour = 5;
    mdlElement_setSymbology(&line->el, &colour, nullptr, nullptr);
    // The line is written back at position 1, so the model keeps the same elements and differs in
    // the colour alone.
    ASSERT_NE(mdlElmdscr_rewrite(line, nullptr, 1), 0u);
    mdlElmdscr_freeAll(&line);

    // The check returns success although it finds a change. The outcome shows in the active count,
    // which falls from 1 to 0, and in the stored validity.
    EXPECT_EQ(certify_checkFileModified(), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 0);
    // The position is looked up again, because the check has rewritten the watermark and the old
    // position need not hold any more.
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    int hash = TLLIB_ERROR;
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, &hash), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);
    // The record itself still passes its hash check: invalidating changes the stored validity but
    // leaves a record that is consistent in itself.
    EXPECT_EQ(hash, TLLIB_SUCCESS);
    // The time of the invalidation is stored with the new validity.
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
    // A model without markers or watermarks is no error; the call succeeds and reports no marker
    // result.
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
    // A marker that does not match is left in the model and not deleted.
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
    // The total itself does not matter; it is kept so that the components added by the cross can
    // be counted afterwards.
    int componentsBefore = mdlElmdscr_numElements(before);
    mdlElmdscr_freeAll(&before);

    CertifyRequest failed = request(true);
    // A certification whose entry has errors. The model is unchanged, so the errors alone turn the
    // valid watermark into an invalid one.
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
    EXPECT_EQ(mdlElmdscr_numElements(after), componentsBefore + 2);  // a double cross
    mdlElmdscr_freeAll(&after);
}

TEST_F(Certify, TheWalkCountsOrphanCellsExclusionsAndModifiedElements)
{
    // The cell without a name stands for an orphan cell with four lines, and TITLE is there to be
    // excluded. mt is given in milliseconds, so 5000000 is 5000 seconds.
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
    // TITLE is put on the current list and on no earlier one, which is the case that the figures
    // below tell apart.
    walk.currentExclusions = u"TITLE";
    walk.wantA = true;
    CertifyModifiedList modified;
    // The walk adds its findings to this list through the pointer, so the list has to live as long
    // as the walk uses it.
    walk.modified = &modified;
    walk.sinceTime = 1000;  // the orphan cell was modified at 5000 seconds, the lines at 0
    ASSERT_EQ(certifyWalk_run(&walk), 0);
    // One position was used, that of the master model, since no references were asked for.
    ASSERT_EQ(walk.position, 1);
    const CertifyModelFigures& f = walk.figures[0];
    EXPECT_EQ(f.N, 2 + 4);  // two lines, the four components of the orphan cell
    EXPECT_EQ(f.M, 2 + 1);
    EXPECT_EQ(f.g, 1);  // TITLE, only on the current exclusion list
    EXPECT_EQ(f.l, 1);
    EXPECT_EQ(f.h, 0);
    EXPECT_NE(f.A, f.B);             // B includes the set-aside cell, A does not
    // The cell's four lines do not get entries of their own, and the two lines of the model, last
    // changed at 0, are older than the limit of 1000 seconds.
    ASSERT_EQ(modified.size(), 1u);  // listed once, with its model
    EXPECT_EQ(modified[0].first, 5u);
    EXPECT_EQ(modified[0].second, model);
    // Releases what the walk allocated; the state itself is a local variable.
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
    // The vectors hold positions, so equality shows that the watermark was not moved or doubled.
    EXPECT_EQ(cellsNamed(u"CERTWM"), first);

    CertifyRequest replace = request(true);
    replace.replace = true;
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&replace, &result), TLLIB_SUCCESS);
    // With replace set, the existing watermark does not count as skipped.
    EXPECT_EQ(result.watermarksSkipped, 0);
    std::vector<UInt32> second = cellsNamed(u"CERTWM");
    ASSERT_EQ(second.size(), 1u);
    // The new watermark is a new element at another position in the file, while its origin,
    // checked below, is that of the old one.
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
    // The details call the watermark invalid, yet the stored record must stay valid: without the
    // comparison of counts the run reports and does not reject.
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
    // The second marker carries the same linkage as the first and differs in its origin, so both
    // match and each should get a watermark.
    open(true, "el 5 type=cell name=\"CERTMARK\" lv=64 origin=9000,9000,0" + lk(markerLinkage()) +
                   "\n  el 6 type=line lv=64 start=9000,9000,0 end=9500,9000,0\n");
    // The question appears in graphics mode with iNonGraphical at 0 and its own prompt not
    // disabled, so all three are set.
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;
    gSettings.dialog.prompts.disabled.iMultipleMarkers = 0;
    std::string text;
    // The script is queued before the call because the question runs inside it. The text is
    // captured first, while the box is open, and then the button is pressed.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                          [&](MSDialog*) { text = utf8(tlDialogMsgBox_state().common.message); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);  // OK
    CertifyRequest place = request(true);
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    // Nothing left over means that the question did come and used both scripted actions.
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
    // An existing watermark with another cell name, so that the check for CERTWM at the end sees
    // new watermarks only.
    WatermarkInfo stored = sampleRecord();  // nesting depth -1, cell "OTHERWM"
    std::string cell = "el 5 type=cell name=\"OTHERWM\" lv=64 origin=0,9000,0";
    for (const Bytes& b : linkagesOf(stored))
        cell += lk(b);
    // The linkages have been turned into text above, so the record can be released before the file
    // is opened.
    watermarkUserData_free(&stored);
    open(true, cell + "\n  el 6 type=line lv=64 start=0,9000,0 end=500,9000,0\n");
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;
    // The request's own depth is -1, the same as the stored one. The question still comes and
    // names 3, so the configured depth is the one compared with the watermark.
    gSettings.config.iReportRefsNestLevel = 3;
    gSettings.dialog.prompts.disabled.iDifferingNestingLevel = 0;
    std::string text;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                          [&](MSDialog*) { text = utf8(tlDialogMsgBox_state().common.message); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60001);  // Cancel
    CertifyRequest place = request(true);
    // Cancel makes the whole certification fail, and the marker stays for a later attempt.
    EXPECT_EQ(certify_certifyModel(&place, nullptr), TLLIB_ERROR);
    // rfind with a start of 0 can match at the beginning alone, so this checks what the text
    // starts with.
    EXPECT_EQ(text.rfind("WARNING: The current reference nesting depth is set to 3, which does not match the nesting "
                         "depth of -1 in one or more existing watermarks.",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n\nDo you wish to continue with certification?"), std::string::npos);
    EXPECT_TRUE(cellsNamed(u"CERTWM").empty());  // cancelled: nothing placed
    EXPECT_EQ(cellsNamed(u"CERTMARK").size(), 1u);
}

TEST_F(Certify, TheWalkSkipsReferencesNestedTooDeepAndExtractions)
{
    std::ofstream(temp / "furniture.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
    // The walls have two lines of their own and attach the furniture, which has one. A second
    // model in the same file is an extraction with one more line.
    std::ofstream(temp / "walls.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
           "ref number=1 file=\"furniture.dgn.txt\" logical=\"F\"\n"
           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nel 2 type=line lv=64 start=0,5,0 end=10,5,0\n"
           "model 1 \"Hidden lines\" type=extraction 3d=1\nlevel 64 \"Default\" code=0\n"
           "el 3 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
    open(false, "");
    std::string text = testSupport::readFile(temp / "plan.dgn.txt");
    // The attachments go in front of the first element. The walls are attached with depth=2, so
    // the furniture nested in them is reachable; the extraction is attached by its model name.
    text.insert(text.find("el 1 "), "ref number=1 file=\"walls.dgn.txt\" logical=\"W\" depth=2\n"
                                    "ref number=2 file=\"walls.dgn.txt\" model=\"Hidden lines\" logical=\"H\"\n");
    std::ofstream(temp / "plan.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    // Opening the file again has replaced the active model that open() stored.
    model = tlDgnFile_getActiveModel();
    const std::u16string log = (temp / "General.log").u16string();
    // u16string::copy writes no terminating zero, so the next line adds it.
    log.copy(gSettings.config.sLogFile, log.size());
    gSettings.config.sLogFile[log.size()] = 0;
    gSettings.config.iLogFileDebugLevel = 2;
    // The hash logs go to this directory, where they are collected at the end of the test.
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", temp.path().u16string().c_str(), CFGLEVEL_User);

    struct Case
    {
        int depth;
        bool ignoreExtracted;
        // Depth 0 walks the plan and the walls, 2 positions; without a limit the furniture makes
        // 3, and with extractions included the hidden lines make 4.
        int positions;     // the master and the references walked
        // Follows from the same models: the walls' two lines, then the furniture's one more, then
        // the extraction's one, giving 2, 3 and 4.
        Int32 referenceN;  // elements counted in the references
    };
    const Case cases[] = {
        {0, true, 2, 2},    // the furniture (nested once) and the extraction are skipped
        {-1, true, 3, 3},   // every level is walked
        {-1, false, 4, 4},  // the extraction too
    };
    for (const Case& c : cases) {
        CertifyWalkState walk;
        walk.checkReferences = true;
        walk.nestingDepth = c.depth;
        walk.ignoreExtracted = c.ignoreExtracted;
        generalLog_begin(u"Walk", 1);
        ASSERT_EQ(certifyWalk_run(&walk), 0);
        generalLog_end(u"Walk", 1);
        EXPECT_EQ(walk.position, c.positions) << c.depth;
        EXPECT_EQ(walk.figures[0].N, 2);
        Int32 referenceN = 0;
        // Starts at 1 because position 0 is the master model, which is checked on its own above.
        for (int i = 1; i < walk.position; ++i)
            referenceN += walk.figures[i].N;
        EXPECT_EQ(referenceN, c.referenceN) << c.depth;
        // Expected in all three cases, so the extraction is counted whether it is skipped or
        // walked.
        EXPECT_EQ(walk.extractedModels, 1);
        certifyWalk_free(&walk);
    }
    // Read after the loop, so the log holds the messages of all three walks; each skip message
    // needs to appear at least once.
    std::string written = testSupport::readFile(temp / "General.log");
    EXPECT_NE(written.find(":Default skipped due to nesting level 1\n"), std::string::npos) << written;
    EXPECT_NE(written.find(":Hidden lines skipped due to extractions being ignored via config setting\n"),
              std::string::npos)
        << written;
    // Each model walked has its hash log (check mode, errors).
    std::vector<std::string> hashLogs;
    // The models of walls.dgn.txt share one log name once it is cut to 35 characters:
    // "Hash_Certify_Check_Fail_" takes 24 and leaves 11 for "walls_dgn_t". That is why four walked
    // models give three files.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        if (entry.path().filename().string().rfind("Hash_Certify_", 0) == 0)
            hashLogs.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(hashLogs.begin(), hashLogs.end());
    // "Hash_Certify_%s_%s_%s" cut to 35 characters and made a file name
    EXPECT_EQ(hashLogs, (std::vector<std::string>{"Hash_Certify_Check_Fail_furniture_d.log",
                                                  "Hash_Certify_Check_Fail_plan_dgn_tx.log",
                                                  "Hash_Certify_Check_Fail_walls_dgn_t.log"}));
    // TearDown does not delete this variable, so the test does it.
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
}

TEST_F(Certify, TheWalkStopsAfter256Models)
{
    std::ofstream(temp / "part.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
    std::string refs;
    // 300 attachments and the master make 301 models, well over the limit of 256. All of them show
    // the same small file.
    for (int i = 1; i <= 300; ++i)
        refs += "ref number=" + std::to_string(i) + " file=\"part.dgn.txt\" logical=\"R" + std::to_string(i) + "\"\n";
    open(false);
    std::string text = testSupport::readFile(temp / "plan.dgn.txt");
    text.insert(text.find("el 1 "), refs);
    std::ofstream(temp / "plan.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    CertifyWalkState walk;
    walk.checkReferences = true;
    // Reaching the limit gives a status of 1 but does not set aborted, so a caller can tell it
    // from an aborted walk.
    EXPECT_EQ(certifyWalk_run(&walk), 1);  // stopped by the step
    EXPECT_EQ(walk.position, CERTIFY_MAX_MODELS);
    EXPECT_FALSE(walk.aborted);
    // A walk that stopped early has to be released like a complete one.
    certifyWalk_free(&walk);
}

TEST_F(Certify, DetachedReferencesFailAWatermarkThatChecksThem)
{
    std::ofstream(temp / "part.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
    open(true, "");
    std::string plain = testSupport::readFile(temp / "plan.dgn.txt");
    std::string withRefs = plain;
    // Three attachments of one file count as three models: with the master that gives a model
    // count of 4, and with one line each a reference element total of 3.
    withRefs.insert(withRefs.find("el 1 "), "ref number=1 file=\"part.dgn.txt\" logical=\"A\"\n"
                                            "ref number=2 file=\"part.dgn.txt\" logical=\"B\"\n"
                                            "ref number=3 file=\"part.dgn.txt\" logical=\"C\"\n");
    std::ofstream(temp / "plan.dgn.txt") << withRefs;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    model = tlDgnFile_getActiveModel();
    CertifyRequest place = request(true);
    place.references = true;
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.modelCount, 4);
    EXPECT_EQ(info.referenceElementTotal, 3);
    watermarkUserData_free(&info);

    // Verified with its references: it passes; the details give the
    // reference figures against the stored ones.
    CertifyRequest verify = request(false);
    verify.references = true;
    std::u16string details;
    verify.details = &details;
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    // This choice is what the last line of the expected details, about references that are not
    // displayed, reports.
    verify.options.checkUndisplayedRefs = false;
    ASSERT_EQ(certify_certifyModel(&verify, nullptr), TLLIB_SUCCESS);
    ASSERT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    // The stored total is used for both the watermark line and the calculated line below, so the
    // text matches only if the two checksums are equal.
    std::u16string stored = u"'" + certifyWalk_format(u"%08X", info.referenceChecksumTotal) + u"'\n";
    watermarkUserData_free(&info);
    EXPECT_NE(details.find(u"Number of reference elements scanned: 3 (3 certified)\n"
                           u"Number of reference elements excluded from certification: 0\n"
                           u"Watermark Reference files checksum: " +
                           stored + u"Calculated Reference files checksum: " + stored +
                           u"Reference files not displayed are ignored"),
              std::u16string::npos)
        << utf8(details);

    // The three references detached (the file saved without them): it fails
    // and is invalidated.
    ASSERT_EQ(dgnhost_saveDesignFile((temp / "saved.dgn.txt").u16string().c_str(), 0), SUCCESS);
    std::string saved = testSupport::readFile(temp / "saved.dgn.txt");
    std::string detached;
    for (size_t start = 0; start < saved.size();) {
        size_t end = saved.find('\n', start);
        std::string line = saved.substr(start, end - start + 1);
        // Lines that begin with "ref " are the attachments. Leaving them out and keeping all the
        // rest gives the same certified master without its references.
        if (line.rfind("ref ", 0) != 0)
            detached += line;
        start = end == std::string::npos ? saved.size() : end + 1;
    }
    std::ofstream(temp / "detached.dgn.txt") << detached;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "detached.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    // The file opened here has its own model and display name, so both are fetched again before a
    // request is made from them.
    model = tlDgnFile_getActiveModel();
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    tlDgnFile_getDisplayName(name, std::size(name), model, true, false);
    display = name;
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    // A fresh request clears the pointers and options of the first verification, so the details
    // and the watermark have to be named again.
    verify = request(false);
    verify.references = true;
    details.clear();
    verify.details = &details;
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    // The call succeeds even though the watermark fails; the failure is seen in the details and in
    // the stored validity.
    ASSERT_EQ(certify_certifyModel(&verify, nullptr), TLLIB_SUCCESS);
    EXPECT_NE(details.find(u"No reference files are attached\n"), std::u16string::npos) << utf8(details);
    EXPECT_NE(details.find(u"3 reference files were detached"), std::u16string::npos) << utf8(details);
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);
    watermarkUserData_free(&info);
}

TEST_F(Certify, TheLegacyChecksumsReadReferencesInTheMastersCoordinates)
{
    // The same line once in a reference displaced by 5000 UORs (scale 1),
    // once in the master where the reference shows it.
    std::ofstream(temp / "part.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\n"
           "el 1 type=line lv=64 co=3 start=0,0,0 end=1000,0,0\nend\n";
    // Writes a model with the given body, opens it and returns its finished walk. Both bodies go
    // through the same units and level, so the position of the line is what sets them apart.
    auto walkOf = [&](const std::string& body) {
        std::ofstream(temp / "legacy.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
            << body << "end\n";
        EXPECT_EQ(dgnhost_openDesignFile((temp / "legacy.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Held through a pointer, so the state is handed to the caller without being copied.
        auto walk = std::make_unique<CertifyWalkState>();
        walk->checkReferences = true;
        walk->wantA = walk->wantLegacy = true;
        EXPECT_EQ(certifyWalk_run(walk.get()), 0);
        return walk;
    };
    // The line runs from 0 to 1000 in the reference, and the displacement of 5000 shows it from
    // 5000 to 6000, exactly where the second body draws it in the master.
    auto displaced = walkOf("ref number=1 file=\"part.dgn.txt\" logical=\"P\" dx=5000\n");
    auto inPlace = walkOf("el 1 type=line lv=64 co=3 start=5000,0,0 end=6000,0,0\n");
    // The first walk used positions for the master and its reference, so the reference's figures
    // are at index 1; the second has the master at index 0.
    ASSERT_EQ(displaced->position, 2);
    ASSERT_EQ(inPlace->position, 1);
    const CertifyModelFigures& reference = displaced->figures[1];
    const CertifyModelFigures& master = inPlace->figures[0];
    // A and B are the reference's own coordinates; A' and B' those the
    // master sees, the checksums of the line placed there.
    EXPECT_EQ(reference.A2, master.A);
    EXPECT_EQ(reference.B2, master.B);
    // Guards the two equalities above: they would say little if the displacement made no
    // difference to the figures at all.
    EXPECT_NE(reference.A, master.A);
    // In the master model itself the two forms agree.
    EXPECT_EQ(master.A2, master.A);
    // Releases what the walk holds; the object itself is deleted by its unique_ptr.
    certifyWalk_free(displaced.get());
    certifyWalk_free(inPlace.get());
}

TEST_F(Certify, AMarkerInAReferenceIsWatermarkedWhereTheMasterShowsIt)
{
    // The reference's marker lies at its own 0,0; the reference is attached
    // at 5000,0, so the master shows the marker there.
    std::ofstream(temp / "part.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\n"
           "el 1 type=cell name=\"CERTMARK\" lv=64 origin=0,0,0"
        << lk(markerLinkage()) << "\n  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\nend\n";
    // The plan gets no marker of its own, so the one found must come from the reference.
    open(false);
    std::string text = testSupport::readFile(temp / "plan.dgn.txt");
    // The displacement moves the marker's own 0,0 to 5000,0 in the master, which is the origin
    // expected for the watermark.
    text.insert(text.find("el 1 "), "ref number=1 file=\"part.dgn.txt\" logical=\"P\" dx=5000\n");
    std::ofstream(temp / "plan.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    model = tlDgnFile_getActiveModel();
    // Collects the origins of all the watermarks in the master, so one comparison checks both
    // their number and their place. EXPECT is used inside because ASSERT cannot leave a lambda
    // that returns a value.
    auto origins = [&] {
        std::vector<std::pair<double, double>> out;
        for (UInt32 pos : cellsNamed(u"CERTWM")) {
            MSElementDescr* cell = nullptr;
            EXPECT_NE(mdlElmdscr_read(&cell, pos, model, 0, nullptr), 0u);
            DPoint3d origin{};
            mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &cell->el);
            mdlElmdscr_freeAll(&cell);
            out.emplace_back(origin.x, origin.y);
        }
        return out;
    };
    CertifyRequest place = request(true);
    place.references = true;
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    // The marker is counted although it lies in the reference and not in the master.
    EXPECT_EQ(result.markerCount, 1);
    using Origins = std::vector<std::pair<double, double>>;
    EXPECT_EQ(origins(), (Origins{{5000.0, 0.0}}));
    // Certified again: the master already has a watermark where the marker
    // shows, so none is added.
    ASSERT_EQ(certify_certifyModel(&place, &result), TLLIB_SUCCESS);
    EXPECT_EQ(origins(), (Origins{{5000.0, 0.0}}));
}

TEST_F(Certify, UndisplayedReferencesAreCertifiedOnlyWhenAsked)
{
    std::ofstream(temp / "part.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
    struct Case
    {
        const char* what;
        bool checkUndisplayed;
        // The master and the displayed reference make 2; loading the undisplayed one as well makes
        // 3.
        int models;  // the watermark's model count
        Int32 referenceElements;
    };
    const Case cases[] = {
        {"undisplayed references left out", false, 2, 1},
        {"undisplayed references loaded and walked", true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new file with a marker, since the case before has replaced its
        // marker with a watermark.
        open(true, "");
        std::string text = testSupport::readFile(temp / "plan.dgn.txt");
        text.insert(text.find("el 1 "), "ref number=1 file=\"part.dgn.txt\" logical=\"On\"\n"
                                        "ref number=2 file=\"part.dgn.txt\" logical=\"Off\" display=0\n");
        std::ofstream(temp / "plan.dgn.txt") << text;
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = tlDgnFile_getActiveModel();
        CertifyRequest place = request(true);
        place.references = true;
        // Set on the request itself, which makes this the one setting that differs between the two
        // cases.
        place.options.checkUndisplayedRefs = c.checkUndisplayed;
        ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
        std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
        ASSERT_EQ(watermarks.size(), 1u);
        WatermarkInfo info{};
        ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr),
                  TLLIB_SUCCESS);
        EXPECT_EQ(info.modelCount, c.models);
        // an undisplayed reference is walked but its elements do not take part
        EXPECT_EQ(info.referenceElementTotal, c.referenceElements);
        watermarkUserData_free(&info);
    }
}

TEST_F(Certify, ShowChangesTellsWhatChangedSinceCertificationAndSelectsIt)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    TChar file[MAXFILELENGTH] = {};
    mdlModelRef_getFileName(model, file, MAXFILELENGTH);
    // Both the box and the dialog begin with this heading, so it is built once from the file name
    // the model reports.
    std::u16string heading = u"Watermark information for design file:\n '" + std::u16string(file) + u"'\n\n";
    // Switched on after the watermark is placed, because the details are to come in boxes.
    gSettings.bGraphicsMode = 1;

    // The dialog closed: nothing.
    EXPECT_EQ(watermark_showChanges(), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Unchanged: the details in an information box.
    ASSERT_EQ(watermarkRead_showDialog(watermarks[0], model), TLLIB_SUCCESS);
    // Boxes from opening the dialog are dropped, so the count below covers the details alone.
    dgnhost_clearMessageBoxes();
    ASSERT_EQ(watermark_showChanges(), TLLIB_SUCCESS);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    std::u16string text = dgnhost_getMessageBox(0)->text;
    EXPECT_EQ(text.rfind(heading, 0), 0u) << utf8(text);
    EXPECT_NE(text.find(u"Master elements scanned: 2 (2 certified)\n"), std::u16string::npos) << utf8(text);
    EXPECT_NE(text.find(u"This file is unmodified since certification on:\n "), std::u16string::npos) << utf8(text);

    // A line changed after certification: the radio box names the change;
    // its toggle selects the changed line, and the watermark is invalidated.
    MSElementDescr* line = nullptr;
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
    UInt32 colour = 5;
    mdlElement_setSymbology(&line->el, &colour, nullptr, nullptr);
    ASSERT_NE(mdlElmdscr_rewrite(line, nullptr, 1), 0u);
    mdlElmdscr_freeAll(&line);
    // The dialog is filled again after the line was changed, so the comparison starts from the
    // watermark at its current position.
    ASSERT_EQ(watermarkRead_showDialog(watermarks[0], model), TLLIB_SUCCESS);
    std::u16string shown;
    // The actions run in this order inside watermark_showChanges: read the text, set the toggle,
    // press the button. The text has to be taken while the box is open, as it is gone afterwards.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_EQ(db->title, u"Watermark Information");
        shown = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        RawItemHdr* toggle = dgnhost_findItem(db, DITEM_ToggleButton, 59600);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->label, u"Select added or modified elements");
    });
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // Empties the selection first, so an element found selected below was selected by the toggle.
    mdlSelect_freeAll();
    watermark_showChanges();
    EXPECT_EQ(shown.rfind(heading, 0), 0u) << utf8(shown);
    EXPECT_NE(shown.find(u"1 element was modified in the master model\n"), std::u16string::npos) << utf8(shown);
    // Position 1 is the recoloured line and position 2 the untouched one, so the pair shows that
    // just the change was selected.
    EXPECT_TRUE(mdlSelect_isElementSelected(1, model));
    EXPECT_FALSE(mdlSelect_isElementSelected(2, model));
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);
    watermarkUserData_free(&info);
    mdlSelect_freeAll();
    // The watermark dialog is still open at this point and would be found by a later test that
    // expects none.
    mdlDialog_closeCommandQueue(mdlDialog_find(40, nullptr));
}

namespace {
// The statuses of the certification rows recorded since recording began.
// The dialog's Verify checks the shown watermark as a verification of a clean
// entry: an unchanged model keeps it valid (even where failed reports cross
// watermarks twice) and a changed one invalidates it as changed.
TEST_F(Certify, VerifyingTheShownWatermarkComparesItWithTheModel)
{
    struct Case
    {
        bool changeLine;
        // Set for the unchanged model, where it must have no effect: a double cross belongs to
        // failed reports, and this verification counts as one of a clean entry.
        bool doubleCrossOnFail;
        int validity;
    };
    for (const Case& k : {Case{false, true, WATERMARK_VALID}, Case{true, false, WATERMARK_INVALID_CHANGED}}) {
        SCOPED_TRACE(k.changeLine);
        open(true);
        CertifyRequest place = request(true);
        ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
        std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
        ASSERT_EQ(watermarks.size(), 1u);
        // Set after the watermark is placed, so it can influence the verification but not the
        // placing.
        gSettings.config.bReportDoubleCrossOnFail = k.doubleCrossOnFail;
        if (k.changeLine) {
            MSElementDescr* line = nullptr;
            ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
            UInt32 colour = 5;
            mdlElement_setSymbology(&line->el, &colour, nullptr, nullptr);
            ASSERT_NE(mdlElmdscr_rewrite(line, nullptr, 1), 0u);
            mdlElmdscr_freeAll(&line);
        }
        ASSERT_EQ(watermarkRead_showDialog(watermarks[0], model), TLLIB_SUCCESS);
        // Takes no arguments: it works on the watermark that the dialog shows, so the dialog has
        // to be opened first.
        watermarkRead_verifyWatermark();
        watermarks = cellsNamed(u"CERTWM");
        ASSERT_EQ(watermarks.size(), 1u);
        WatermarkInfo info{};
        ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr),
                  TLLIB_SUCCESS);
        EXPECT_EQ(info.validity, k.validity);
        watermarkUserData_free(&info);
        watermarkRead_closeDialog();
        // Puts the configuration back for the next case and undoes the double cross setting. It
        // also brings back values from before SetUp, among them those of the cross.
        gSettings.config = savedConfig;
    }
}

std::vector<std::u16string> statuses()
{
    std::vector<std::u16string> out;
    // The status is the last of the six fields of a certification row. Events of another kind or
    // with another number of fields are passed over.
    for (const SessionEvent& e : dgnhost_sessionEvents())
        if (e.kind == u"certification" && e.fields.size() == 6)
            out.push_back(e.fields[5]);
    return out;
}

// Records the rows of the test's certifications; stops at the end.
struct Rows
{
    Rows()
    {
        // Cleared before recording starts, so rows of earlier certifications do not reach
        // statuses().
        dgnhost_clearSessionEvents();
        dgnhost_setRecording(true);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so recording
    // does not go on into the next test.
    ~Rows()
    {
        dgnhost_setRecording(false);
        dgnhost_clearSessionEvents();
    }
};
}  // namespace

TEST_F(Certify, AWatermarkAcceptedOnlyByTheLegacyRuleIsUndetermined)
{
    open(true);
    CertifyRequest place = request(true);
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    // The watermark as an older version placed it: the count matches, the
    // checksum does not.
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    // Seven characters are copied without a terminating zero, so the line after adds it at index
    // 7.
    std::u16string(u"8.00.80").copy(info.programVersion, 7);
    info.programVersion[7] = 0;
    // An exclusive or with a value other than zero always changes the number, so the stored
    // checksum is sure to differ from the calculated one while the element count still agrees.
    info.masterChecksum ^= 0x5A5A;
    UInt32 digest[5] = {};
    // The record was altered, so its digest is calculated again. With the old digest the record
    // would no longer be consistent in itself and the test would check something else.
    ASSERT_EQ(watermarkUserData_encodeWatermarkInfo(digest, &info, info.version), TLLIB_SUCCESS);
    ASSERT_NE(info.digestBytes, nullptr);
    // Writes the five words as 20 bytes with the lowest byte first: a word of 0x11223344 becomes
    // 44 33 22 11.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            info.digestBytes[4 * i + b] = static_cast<uint8_t>(digest[i] >> (8 * b));
    // Passed by address to the writer and used from then on in place of watermarks[0], so a
    // position changed by the write is followed.
    UInt32 pos = watermarks[0];
    ASSERT_EQ(watermark_writeLinkages(&pos, &info), TLLIB_SUCCESS);
    watermarkUserData_free(&info);

    // Created after the first certification, so the row of placing the watermark is not recorded
    // and the verification's row stands alone.
    Rows rows;
    std::u16string details;
    CertifyRequest verify = request(false);
    verify.reportName = u"1";
    verify.details = &details;
    verify.detailsFilePos = pos;
    verify.detailsModel = model;
    ASSERT_EQ(certify_certifyModel(&verify, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(statuses(), (std::vector<std::u16string>{u"UNDETERMINED"}));
    EXPECT_NE(details.find(u"\r\nThis watermark was placed with MicroStation V8i or earlier.\r\n"),
              std::u16string::npos)
        << utf8(details);
    EXPECT_NE(details.find(u"The checksum for this model does not match the watermark, indicating the file may have "
                           u"been modified.\r\nThis watermark will need to be checked in MicroStation V8i or earlier "
                           u"to determine whether the file has been modified.\r\n"),
              std::u16string::npos)
        << utf8(details);
    EXPECT_EQ(details.find(u"This file is unmodified since certification on:"), std::u16string::npos);
    // Undetermined is no failure: the watermark stays valid.
    ASSERT_EQ(watermarkUserData_readLinkages(pos, &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_VALID);
    watermarkUserData_free(&info);
}

TEST_F(Certify, ReportingWithOtherFeatureTablesWarnsBeforeFailingAWatermark)
{
    struct Case
    {
        const char* what;
        int button;  // of the question
        // Going on adds the row of the failed watermark to the two that come in either case;
        // cancelling leaves it out.
        std::vector<std::u16string> rows;
        UInt16 validity;
    };
    // The entry's row comes first; then the watermark's.
    const Case cases[] = {
        {"OK: the watermark fails, crossed twice in place mode",
         60000,
         {u"FAILED: ERRORS FOUND", u"DIFFERING FEATURE TABLES", u"FAILED: ERRORS FOUND"},
         WATERMARK_INVALID_ERRORS},
        {"Cancel: it is left", 60001, {u"FAILED: ERRORS FOUND", u"DIFFERING FEATURE TABLES"}, WATERMARK_VALID},
    };
    char* savedTables = gSettings.cLoadedTablesP;
    // The pointer is set to null before the append, so a new list is started and the saved one is
    // not extended. At the end the new list is freed and the old pointer put back.
    gSettings.cLoadedTablesP = nullptr;
    tlStringDynamic_addA(&gSettings.cLoadedTablesP, "Rail");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(true);
        CertifyRequest place = request(true);
        // The watermark stores Roads while the loaded tables say Rail, which is the difference the
        // question is about.
        place.featureTablesText = u"Roads";
        ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
        // Turned on after the first certification, which is to run without questions.
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        gSettings.dialog.prompts.disabled.iDifferingFeatureTables = 0;
        std::string title, text;
        // The inspection takes the title and the text while the question is open; the button of
        // the case is pressed after it.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog* db) {
            title = utf8(db->title);
            text = utf8(tlDialogMsgBox_state().common.message);
        });
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, c.button);
        Rows rows;
        CertifyRequest failed = request(true);
        // The entry has errors, so the watermark would fail; the question comes before that is
        // written to it.
        failed.clean = false;
        failed.reportName = u"1";
        certify_certifyModel(&failed, nullptr);
        // Back to no questions, so the next pass can place its first watermark undisturbed.
        gSettings.bGraphicsMode = 0;
        EXPECT_EQ(title, "Certification Alert");
        EXPECT_EQ(text, "WARNING: This design file was certified with Feature Tables:\n'Roads'.\n\nYou are currently "
                        "reporting with Feature Tables:\n'Rail'.\n\nDo you wish to continue?");
        EXPECT_EQ(statuses(), c.rows);
        std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
        ASSERT_EQ(watermarks.size(), 1u);
        WatermarkInfo info{};
        ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr),
                  TLLIB_SUCCESS);
        EXPECT_EQ(info.validity, c.validity);
        watermarkUserData_free(&info);
    }
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    gSettings.cLoadedTablesP = savedTables;
}

TEST_F(Certify, AnExistingWatermarkWithOtherSettingsStopsOrWarnsTheCertification)
{
    // First certification: no exclusions, no metadata. Its watermark cell is
    // then another cell (renamed), with a new marker and a TITLE cell.
    open(true, "el 5 type=cell name=\"TITLE\" lv=64\n  el 6 type=line lv=64 start=0,0,0 end=1,0,0\n");
    CertifyRequest first = request(true);
    ASSERT_EQ(certify_certifyModel(&first, nullptr), TLLIB_SUCCESS);
    ASSERT_EQ(dgnhost_saveDesignFile((temp / "certified.dgn.txt").u16string().c_str(), 0), SUCCESS);
    std::string certified = testSupport::readFile(temp / "certified.dgn.txt");
    size_t name = certified.find("name=\"CERTWM\"");
    ASSERT_NE(name, std::string::npos);
    // Thirteen characters are the whole of name="CERTWM" with its quotes. Under the new name the
    // old watermark is kept apart from the one the second certification may place.
    certified.replace(name, 13, "name=\"WMOLD\"");
    // The new marker goes before the last "end", so it belongs to the model. It stands at
    // 20000,5000, away from the existing watermark, which would otherwise keep a new one from
    // being added.
    certified.insert(certified.rfind("end\n"), "el type=cell name=\"CERTMARK\" lv=64 origin=20000,5000,0" +
                                                   lk(markerLinkage()) +
                                                   "\n  el type=line lv=64 start=20000,5000,0 end=21000,5000,0\n");
    gSettings.config.iReportRefsNestLevel = -1;  // the stored depth
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;

    struct Case
    {
        const char* what;
        bool metadata;
        const TChar* exclusions;
        // Decides between the two ways out: set, a difference stops the certification with a box;
        // clear, the user is asked and may go on.
        bool noDifferingSettings;  // _TRELVAMOND_CERTIFY_NO_DIFFERING_STGS
        std::string text;          // of the box or question
        int boxId;                 // 0: the OK/Cancel question
        bool placed;
    };
    const std::string metadata = "WARNING: The current certify settings for checking of Meta-Data (colour table, "
                                 "working units, etc) does not match the corresponding settings in one or more "
                                 "existing watermarks.";
    const std::string exclusions =
        "WARNING: The current exclusion cell list has 2 excluded cells that are not currently excluded in one or "
        "more existing valid watermarks. Any changes made to instances of these cells in the model will cause "
        "previous watermarks to invalidate. The list of cells affected is below:\n\n";
    const Case cases[] = {
        {"other metadata checking: refused", true, nullptr, true,
         metadata + "\n\nCertification cannot continue as it will invalidate the existing watermarks.", -120, false},
        {"other metadata checking, allowed: asked, OK", true, nullptr, false,
         metadata + "\nContinuing with certification may invalidate existing watermarks.\n\nDo you wish to "
                    "continue with certification?",
         0, true},
        {"cells newly excluded: refused", false, u"TITLE;DOOR", true,
         exclusions + "TITLE;DOOR\n\nCertification cannot continue as it will invalidate the existing watermarks.",
         -120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, because the second case places a watermark.
        std::ofstream(temp / "plan.dgn.txt") << certified;
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        gSettings.config.bCertifyNoDifferingStgs = c.noDifferingSettings ? 1 : 0;
        gSettings.dialog.prompts.disabled.iDifferingWMSettings = 0;
        gSettings.dialog.prompts.disabled.iDifferingNestingLevel = 0;
        dgnhost_clearMessageBoxes();
        std::string asked;
        // A refusal shows a plain box that is read after the call, while the question has to be
        // answered by a script queued before it.
        if (c.boxId == 0) {
            dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                                  [&](MSDialog*) { asked = utf8(tlDialogMsgBox_state().common.message); });
            dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
        }
        Rows rows;
        CertifyRequest second = request(true);
        second.reportName = u"1";
        second.metadata = c.metadata;
        // The request keeps a pointer to these lists, so they stay alive in this scope until the
        // call is over. DOOR does not occur in the model, yet the expected text speaks of 2 cells:
        // it counts the names on the list and not the cells found.
        CertifyExclusions lists{c.exclusions, nullptr, nullptr, nullptr};
        second.exclusions = &lists;
        int result = certify_certifyModel(&second, nullptr);
        if (c.boxId) {
            // (the rows that follow find no report table here and say so)
            ASSERT_GE(dgnhost_messageBoxCount(), 1);
            // The first box is the refusal; later ones may come from the rows and are not looked
            // at.
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, c.boxId);
            asked = utf8(dgnhost_getMessageBox(0)->text);
        }
        EXPECT_EQ(asked, c.text);
        EXPECT_EQ(result, c.placed ? TLLIB_SUCCESS : TLLIB_ERROR);
        std::vector<std::u16string> got = statuses();
        ASSERT_FALSE(got.empty());
        // This row is written first whether the certification is refused or goes on after the
        // question.
        EXPECT_EQ(got.front(), u"DIFFERING WATERMARK SETTINGS");
        // A refusal places nothing, and consent places one watermark at the new marker.
        EXPECT_EQ(cellsNamed(u"CERTWM").size(), c.placed ? 1u : 0u);
        EXPECT_EQ(cellsNamed(u"WMOLD").size(), 1u);  // the other cell's watermark stays
    }
}

TEST_F(Certify, AReferenceChangedSinceCertificationFailsWithTheNumberOfItsChanges)
{
    // Writes the referenced file with a chosen colour and a modification time in milliseconds, so
    // the same line can be written again as a later change.
    auto writePart = [&](int colour, long long modified) {
        std::ofstream(temp / "part.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nlevel 64 \"Default\" code=0\n"
               "el 1 type=line lv=64 co="
            << colour << " mt=" << modified << " start=0,0,0 end=10,0,0\nend\n";
    };
    writePart(1, 0);
    open(true, "");
    std::string text = testSupport::readFile(temp / "plan.dgn.txt");
    // Two attachments of the same file, so one changed line will be met twice.
    text.insert(text.find("el 1 "), "ref number=1 file=\"part.dgn.txt\" logical=\"A\"\n"
                                    "ref number=2 file=\"part.dgn.txt\" logical=\"B\"\n");
    std::ofstream(temp / "plan.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    model = tlDgnFile_getActiveModel();
    CertifyRequest place = request(true);
    place.references = true;
    ASSERT_EQ(certify_certifyModel(&place, nullptr), TLLIB_SUCCESS);
    // Saved over the plan itself, so the watermark is still there when the plan is opened again
    // after the reference has changed.
    ASSERT_EQ(dgnhost_saveDesignFile((temp / "plan.dgn.txt").u16string().c_str(), 0), SUCCESS);

    // The referenced line recoloured later: each of its two attachments
    // shows one modified element.
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    UInt32 certified = info.certifiedTime;
    watermarkUserData_free(&info);
    // The certified time is in seconds and mt in milliseconds: 1000 would become (1000 + 60) *
    // 1000 = 1060000, one minute after certification. The conversion to long long comes first,
    // since the product would not fit into 32 bits.
    writePart(5, (static_cast<long long>(certified) + 60) * 1000);
    // The plan is opened again so that its references are read from the rewritten file.
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    model = tlDgnFile_getActiveModel();
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    Rows rows;
    std::u16string details;
    CertifyModifiedList modified;
    CertifyRequest verify = request(false);
    verify.references = true;
    verify.reportName = u"1";
    verify.details = &details;
    verify.detailsFilePos = watermarks[0];
    verify.detailsModel = model;
    // Changes count from the moment of certification, so the line stamped 60 seconds later is
    // found as modified.
    verify.sinceTime = static_cast<Int32>(certified);
    verify.modifiedList = &modified;
    // The call succeeds although the watermark fails. The row names the references as the cause,
    // and the details count 2 modifications, one changed line for each of the two attachments.
    ASSERT_EQ(certify_certifyModel(&verify, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(statuses(), (std::vector<std::u16string>{u"FAILED: ONE OR MORE REFS MODIFIED"}));
    EXPECT_NE(details.find(u"Watermark invalidated by 2 element modifications to reference files\n"),
              std::u16string::npos)
        << utf8(details);
}
