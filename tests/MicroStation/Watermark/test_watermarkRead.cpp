// Finding the valid watermarks of a model, and the update of all
// watermarks with its log lines.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "certify.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlTag.h"
#include "mdlTagDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "tlDgnFile.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Fixture that writes a design file as text into a temporary folder, opens it through the host and
// keeps its active model for the test. The searches under test fill a list of active watermarks
// that is read back through free functions, not through the model, so a test that opens another
// design has to search again before it reads the list.
struct ValidWatermarks : ::testing::Test
{
    testSupport::TempDir temp{"watermarkRead"};
    DgnModelRef* model = nullptr;
    // Copied when the fixture is constructed, before a test body can change the settings, and
    // written back in TearDown. It covers only the config part; a test that changes the user
    // profile has to save that itself.
    CONFIG_SETTINGS savedConfig = gSettings.config;

    void TearDown() override
    {
        gSettings.config = savedConfig;
        certify_reset();
    }
    // Each inner vector holds the linkages of one cell. The cells are expected at every second
    // position, so the first is at 1, the second at 3 and the third at 5. The ASSERT leaves only
    // this helper, and after a failed open the test body goes on with the model it had before.
    void open(const std::vector<std::vector<Bytes>>& cells)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host opens it.
        std::ofstream(temp / "wm.dgn.txt") << designWithCells(cells);
        ASSERT_EQ(dgnhost_openDesignFile((temp / "wm.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    // Cells (a marker, an excluded TITLE1, a DOOR) and lines on the
    // "Notes" level (position 7) and on "Default" (position 8).
    void openScopeDesign()
    {
        // The text is laid out so that positions match the element numbers: 1, 3 and 5 are the
        // cells, each followed by its one line, and 7 and 8 are the free lines.
        std::ofstream(temp / "scope.dgn.txt") << "dgnhost design file 1\n"
                                                 "model 0 \"Plan\" type=design 3d=1\n"
                                                 "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                                 "precision=103 origin=0,0,0\n"
                                                 "level 64 \"Default\" code=0\n"
                                                 "level 65 \"Notes\" code=1\n"
                                                 "el 1 type=cell name=\"certmark\" lv=64\n"
                                                 "  el 2 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                 "el 3 type=cell name=\"TITLE1\" lv=64\n"
                                                 "  el 4 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                 "el 5 type=cell name=\"DOOR\" lv=64\n"
                                                 "  el 6 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                 "el 7 type=line lv=65 start=0,0,0 end=1,0,0\n"
                                                 "el 8 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                 "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "scope.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = tlDgnFile_getActiveModel();
    }
    // Gives the linkages of a sample record whose digest agrees with the wanted validity. The
    // validity is set before the build because the digest covers it, and the linkages are taken
    // before the record's data is freed.
    static std::vector<Bytes> withValidity(UInt16 validity)
    {
        WatermarkInfo info = sampleRecord();
        info.validity = validity;
        WatermarkBuildSwitches switches{};
        watermarkUserData_free(&info);           // the digest is built anew
        waterMarkInfo_build2(&info, &switches);  // a fresh digest over the validity
        std::vector<Bytes> out = linkagesOf(info);
        watermarkUserData_free(&info);
        return out;
    }
};

}  // namespace

TEST_F(ValidWatermarks, EightAreKeptWithOneWarning)
{
    // Eight cells are exactly the number the list is to keep, and already enough to bring up the
    // warning.
    open(std::vector<std::vector<Bytes>>(8, withValidity(WATERMARK_VALID)));
    // The message center may hold entries from earlier work, so the test compares against this
    // count and not against zero.
    int before = dgnhost_messageCenterCount();
    EXPECT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 8);
    EXPECT_EQ(watermarkRead_activePositions()[0], 1u);
    // The eighth cell starts at 1 + 7 * 2 = 15.
    EXPECT_EQ(watermarkRead_activePositions()[7], 15u);
    EXPECT_EQ(watermarkRead_activeRecords()[7].masterElementCount, 120);
    // One warning for the whole search, not one for each cell.
    ASSERT_EQ(dgnhost_messageCenterCount(), before + 1);
    const MessageCenterRecord* warning = dgnhost_getMessageCenterEntry(-1);
    EXPECT_EQ(warning->brief, u"Warning: More than 8 watermarks in the current model.");
    // Only the first 72 characters are compared, which is exactly the length of the expected text;
    // whatever follows is left open.
    EXPECT_EQ(warning->detail.substr(0, 72),
              u"Trelvamond instant watermark invalidation only supports 8 watermarks per");
}

TEST_F(ValidWatermarks, InvalidatedAndLegacyCellsAreNotKept)
{
    Bytes legacy = parseHex("00 00 03 4f a5 01 0c 00 00 00 34 12 00 00 00 00 00 00 01 00 00 00");
    // The first byte holds half the length in bytes, here 22 / 2 = 11, and is set from the real
    // size so that it stays right if the bytes above change.
    legacy[0] = static_cast<unsigned char>(legacy.size() / 2);
    // The cells land at positions 1 (invalidated), 3 (legacy) and 5 (valid), so only position 5
    // may reach the list.
    open({withValidity(WATERMARK_INVALID_CHANGED), {legacy}, withValidity(WATERMARK_VALID)});
    int before = dgnhost_messageCenterCount();
    EXPECT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    EXPECT_EQ(watermarkRead_activeCount(), 1);
    EXPECT_EQ(watermarkRead_activePositions()[0], 5u);
    EXPECT_EQ(dgnhost_messageCenterCount(), before);

    UInt32 found = 0, next = 0;
    // Unlike the list, this search ignores validity. It starts at the given position and hands
    // back in next where to go on, so passing next in again walks through the model until 0x8000
    // says that nothing is left.
    EXPECT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(found, 1u);  // invalidated, still a watermark
    EXPECT_EQ(marker_findAnyWatermark(next, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(found, 5u);  // the legacy cell is passed over
    EXPECT_EQ(marker_findAnyWatermark(next, model, &found, &next), 0x8000);

    // A second design without a valid watermark: the search reports 0x8000 and also empties the
    // list, which still held one entry from the first design.
    open({withValidity(WATERMARK_INVALID_ERRORS)});
    EXPECT_EQ(watermarkRead_findValidWatermarks(model, true), 0x8000);
    EXPECT_EQ(watermarkRead_activeCount(), 0);
}

TEST_F(ValidWatermarks, ActiveSettingsOfTheList)
{
    WatermarkInfo info = sampleRecord();
    WatermarkBuildSwitches switches{};
    // Two switches are turned on and the metadata one stays false, so the expectations below show
    // that each setting comes from the stored watermark and not from a common default.
    switches.checkReferences = true;
    switches.transient = true;
    watermarkUserData_free(&info);  // the digest is built anew
    waterMarkInfo_build2(&info, &switches);
    open({linkagesOf(info)});
    watermarkUserData_free(&info);
    watermarkRead_findValidWatermarks(model, true);
    // The settings are worked out from the list of active watermarks, so this call comes after the
    // search and before the settings are read.
    watermarkRead_getActiveWMSettings();
    WatermarkActiveSettings s = watermarkRead_activeSettings();
    EXPECT_TRUE(s.checkReferences);
    EXPECT_FALSE(s.checkMetadata);
    EXPECT_TRUE(s.transient);
}

TEST_F(ValidWatermarks, UpdateAllWithoutInstantInvalidationOnlyRebuildsTheList)
{
    open({withValidity(WATERMARK_VALID)});
    const std::u16string log = (temp / "General.log").u16string();
    log.copy(gSettings.config.sLogFile, log.size());
    // copy() writes no terminator, so the end of the path is set by hand.
    gSettings.config.sLogFile[log.size()] = 0;
    gSettings.config.iLogFileDebugLevel = 2;
    gSettings.config.bWatermarksInstantInvalidate = 0;
    // Set on purpose, so that the check after the command shows that the command lifts the block.
    watermark_blockWatermarkUpdateAll();
    // Clears what earlier certifications left behind, so that the calls counted below come from
    // the commands of this test.
    certify_reset();
    EXPECT_EQ(cmd_trelvamond_watermark_updateall(u""), 0);
    EXPECT_FALSE(watermark_checkWatermarkUpdateAllBlocked());
    EXPECT_EQ(watermarkRead_activeCount(), 1);
    EXPECT_TRUE(certify_calls().empty());
    std::string text = testSupport::readFile(temp / "General.log");
    std::string file = utf8((temp / "wm.dgn.txt").u16string());
    EXPECT_NE(text.find("*** Finding valid watermark in '"), std::string::npos) << text;
    EXPECT_NE(text.find("*** ...Found 1 valid watermarks in '"), std::string::npos) << text;
    // The search is case sensitive. This spelling is the one in the completion line, while the
    // opening line, looked for further down, is written "Check File Modified".
    EXPECT_EQ(text.find("Check file modified"), std::string::npos);

    // With instant invalidation the file is checked against its watermarks.
    gSettings.config.bWatermarksInstantInvalidate = 1;
    EXPECT_EQ(cmd_trelvamond_watermark_updateall(u""), 0);
    ASSERT_EQ(certify_calls().size(), 1u);  // the check verified the watermark
    // The request compares the element counts and does not certify, so the check leaves the
    // watermark as it is.
    EXPECT_TRUE(certify_calls()[0].request.compareCounts);
    EXPECT_FALSE(certify_calls()[0].request.certify);
    // The log is read again because the earlier text is a copy from before the second command.
    text = testSupport::readFile(temp / "General.log");
    EXPECT_NE(text.find("Check File Modified"), std::string::npos);
    EXPECT_NE(text.find("*** ...Check file modified complete for '"), std::string::npos);

    // While the program writes watermarks itself, only the list again.
    certify_setInProgress();
    EXPECT_EQ(cmd_trelvamond_watermark_updateall(u""), 0);
    certify_clearInProgress();
    // The calls were not reset in between, so a count still at 1 means that this third command
    // added none.
    EXPECT_EQ(certify_calls().size(), 1u);
}

TEST_F(ValidWatermarks, WhatAWatermarkCounts)
{
    openScopeDesign();
    WatermarkScope scope{};
    scope.markerCellName = u"CERTMARK";
    scope.watermarkCellName = u"CERTWM";
    // A list parted by semicolons in which * stands for any ending: TITLE* covers TITLE1, and DOOR
    // fits neither entry.
    scope.excludedCells = u"TITLE*;BORDER";
    scope.exclusionLevels = u"Notes";
    auto counts = [&](UInt32 pos) {
        MSElement element{};
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT can only be used
        // where the function returns void.
        EXPECT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        return watermarkRead_elmIsCertifiable(&element, pos, model, scope);
    };
    EXPECT_FALSE(counts(1));  // the user's marker cell in another case, without linkages
    EXPECT_FALSE(counts(3));  // an excluded cell
    EXPECT_TRUE(counts(5));
    EXPECT_FALSE(counts(7));  // on an excluded level
    EXPECT_TRUE(counts(8));
    // With no element to judge, the answer is that it counts.
    EXPECT_TRUE(watermarkRead_elmIsCertifiable(nullptr, 0, model, scope));

    // By element type.
    struct Case
    {
        int type;
        bool references;
        bool expected;
    };
    // Of these types only 100 depends on the references switch: it counts with the switch and not
    // without it. The others stay out even with it on.
    const Case cases[] = {{66, true, false}, {100, true, true}, {100, false, false}, {97, true, false},
                          {92, true, false}, {87, true, false}, {10, true, false}};
    for (const Case& c : cases) {
        MSElement element{};
        // Each row starts from a fresh copy of the line at position 8, which counts as it stands.
        // Only its type and level are changed, in memory, so the model keeps its elements.
        ASSERT_EQ(mdlElement_read(&element, model, 8), SUCCESS);
        element.ehdr.type = static_cast<UInt16>(c.type);
        element.ehdr.level = 0;
        scope.references = c.references;
        EXPECT_EQ(watermarkRead_elmIsCertifiable(&element, 0, model, scope), c.expected) << c.type;
    }
    // Types 92 and 10, left out in the table above, count once these switches are on.
    scope.metadata = scope.rasterFrames = true;
    MSElement element{};
    ASSERT_EQ(mdlElement_read(&element, model, 8), SUCCESS);
    element.ehdr.type = 92;
    EXPECT_TRUE(watermarkRead_elmIsCertifiable(&element, 0, model, scope));
    element.ehdr.type = 10;
    EXPECT_TRUE(watermarkRead_elmIsCertifiable(&element, 0, model, scope));
}

TEST_F(ValidWatermarks, ATagCountsAsTheElementItIsAttachedTo)
{
    openScopeDesign();
    WatermarkScope scope{};
    scope.excludedCells = u"TITLE*;BORDER";
    scope.exclusionLevels = u"Notes";
    // A tag refers to its target by element id, while the design is laid out by position, so the
    // positions are turned into ids here.
    auto idAt = [&](UInt32 pos) {
        MSElement element{};
        EXPECT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        return element.ehdr.uniqueId;
    };
    // A tag on "Default" attached to the element of the case's id.
    auto tagCounts = [&](UInt64 targetId) {
        TagInfo info{};
        info.targetId = targetId;
        // At most one character less than the array is copied; the zeroed TagInfo supplies the
        // terminator. The same holds for the other two texts.
        std::u16string(u"Part").copy(info.setName, TAG_NAME_SIZE - 1);
        std::u16string(u"Number").copy(info.tagName, TAG_NAME_SIZE - 1);
        info.valueKind = TAGVALUE_String;
        std::u16string(u"7").copy(info.stringValue, TAG_VALUE_SIZE - 1);
        MSElement tag{};
        // The tag itself lies on level 64, "Default", which no list names. A false result can
        // therefore come only from the element it is attached to.
        EXPECT_EQ(dgnhost_makeTagElement(&tag, &info, 64, model), SUCCESS);
        UInt32 pos = mdlElement_addByModelRef(&tag, model);
        EXPECT_NE(pos, 0u);
        // The tag is judged as read back from the model at its new position, not as built in
        // memory. Each call adds one more tag to the model.
        MSElement read{};
        EXPECT_EQ(mdlElement_read(&read, model, pos), SUCCESS);
        return watermarkRead_elmIsCertifiable(&read, pos, model, scope);
    };
    struct Case
    {
        const char* target;
        UInt64 id;
        bool counts;
    };
    // The targets are the ones judged directly in the test above, with the same answers. An id
    // that leads nowhere gives no reason to leave the tag out, so it counts.
    const Case cases[] = {
        {"the excluded cell TITLE1", idAt(3), false},       {"the DOOR cell", idAt(5), true},
        {"a line on the excluded level", idAt(7), false},   {"a line on Default", idAt(8), true},
        {"an id the model does not hold", 987654321, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagCounts(c.id), c.counts) << c.target;

    // Without the lists every tag counts; an ignored level leaves it out too.
    scope.excludedCells = nullptr;
    scope.exclusionLevels = nullptr;
    EXPECT_TRUE(tagCounts(idAt(3)));
    // The same "Notes" level, now given as ignored and not as excluded, so the tag on the line at
    // position 7 drops out again although the exclusion lists are empty.
    scope.ignoredLevels = u"Notes";
    EXPECT_FALSE(tagCounts(idAt(7)));
}

// A report run certifies with the switches of the model's last valid
// watermark; with none, or when it replaces them, with the defaults.
TEST_F(ValidWatermarks, AReportRunCertifiesWithTheLastValidWatermarksOptions)
{
    // Restored at the end of the test, since TearDown puts back only the config.
    UserProfile savedProfile = gSettings.userProfile;
    gSettings.config.bReportRefsLegacyNesting = 0;
    // The default depth 7 differs from the 3 stored in the watermark, so the depth alone already
    // tells which source the options came from.
    gSettings.config.iReportRefsNestLevel = 7;
    gSettings.config.iClearByAttribCount = 0;  // the default id 22224
    WatermarkInfo info = sampleRecord();
    waterMarkInfo_buildExtraInfo(&info, 1700000000u, 0, nullptr, 3);
    WatermarkBuildSwitches switches{};
    // The dependencies and undisplayed switches are both set opposite to the defaults, so stored
    // and default options cannot be mistaken for each other.
    switches.checksumFlags.biMatchLevel = 1;
    switches.checksumFlags.biMatchDependencies = 1;
    switches.checkUndisplayedRefs = false;
    watermarkUserData_free(&info);  // the digest is built anew
    waterMarkInfo_build2(&info, &switches);
    const UInt32 ids[] = {31000, 31001};
    waterMarkInfo_buildClearModifyAttribs(&info, ids, 2);
    // The watermark with the special options is second. The first is a plain sample, so taking the
    // options from the wrong one would show.
    open({withValidity(WATERMARK_VALID), linkagesOf(info)});
    watermarkUserData_free(&info);
    ASSERT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    ASSERT_EQ(watermarkRead_activeCount(), 2);

    struct Outcome
    {
        bool dependencies, undisplayed;
        int depth;
        std::vector<UInt32> ids;
    };
    // Runs certify_runOptions once and gathers the values to compare. The dependency switch is
    // delivered in both output structures, and the two have to agree.
    auto run = [&](bool replace) {
        TLLIB_CHECKSUMOPTIONS checksum{};
        WatermarkChecksumOptions scope{};
        certify_runOptions(&checksum, &scope, replace, &gSettings.userProfile);
        EXPECT_EQ(checksum.flags.biMatchDependencies != 0, scope.checksumDependencies);
        // The ids are copied into a vector of their own, because the checksum structure ends with
        // this call.
        return Outcome{scope.checksumDependencies, scope.checkUndisplayedRefs, scope.nestingDepth,
                       std::vector<UInt32>(checksum.attributeIds, checksum.attributeIds + checksum.numAttributeIds)};
    };
    auto expectStored = [](const Outcome& o) {
        EXPECT_TRUE(o.dependencies);
        EXPECT_FALSE(o.undisplayed);
        EXPECT_EQ(o.depth, 3);
        EXPECT_EQ(o.ids, (std::vector<UInt32>{31000, 31001}));
    };
    auto expectDefaults = [](const Outcome& o) {
        EXPECT_FALSE(o.dependencies);
        EXPECT_TRUE(o.undisplayed);
        EXPECT_EQ(o.depth, 7);
        EXPECT_EQ(o.ids, (std::vector<UInt32>{22224}));
    };

    // The last of the two valid watermarks gives the options.
    expectStored(run(false));
    // Replacing, but the watermarks were made with another cell.
    marker_testForMarkerCell(1);
    // Replacing is asked for and the marker state is set, but the cell name does not match the
    // watermarks, so the stored options stay.
    std::strcpy(gSettings.userProfile.certifyWatermarkCell, "OTHERWM");
    expectStored(run(true));
    // Every valid watermark is the user's certify cell (any case): replaced.
    std::strcpy(gSettings.userProfile.certifyWatermarkCell, "wmark");
    expectDefaults(run(true));
    // Without the marker state the certification does not replace.
    marker_testForMarkerCell(0);
    // The cell name still matches from the step before; only the marker state has changed, and
    // that alone brings the stored options back.
    expectStored(run(true));
    // Legacy nesting walks every depth either way.
    gSettings.config.bReportRefsLegacyNesting = 1;
    // -1 takes the place of the stored depth 3.
    EXPECT_EQ(run(false).depth, -1);
    gSettings.config.bReportRefsLegacyNesting = 0;

    // A model without valid watermarks: the defaults.
    open({withValidity(WATERMARK_INVALID_CHANGED)});
    // The search has to run again for the new design. It finds nothing valid and leaves the list
    // empty, so the defaults apply even without replacing.
    watermarkRead_findValidWatermarks(model, true);
    expectDefaults(run(false));
    gSettings.userProfile = savedProfile;
}

// The model's watermark records, valid or not; a reference's only when
// asked for; at most eight.
TEST_F(ValidWatermarks, TheWatermarkRecordsOfAModel)
{
    WatermarkInfo* records[WATERMARK_MAX_RECORDS] = {};
    // Starts at -1 so that the 0 expected after the call without a model proves that the function
    // writes the count even when it fails.
    int count = -1;
    EXPECT_EQ(watermarkRead_array(records, &count, nullptr, false), 0x8000);
    EXPECT_EQ(count, 0);

    // The reference holds one valid watermark, certified at a time of its own.
    WatermarkInfo info = sampleRecord();
    // Differs from the time in the sample record, which makes the reference's watermark
    // recognizable among the results.
    info.certifiedTime = 1600000000u;
    WatermarkBuildSwitches switches{};
    watermarkUserData_free(&info);  // the digest is built anew
    waterMarkInfo_build2(&info, &switches);
    // The reference file has to be in place before the master design that names it is opened.
    std::ofstream(temp / "ref.dgn.txt") << designWithCells({linkagesOf(info)});
    watermarkUserData_free(&info);
    std::string master = designWithCells({withValidity(WATERMARK_INVALID_CHANGED), withValidity(WATERMARK_VALID)});
    // The reference line goes in before the first element, after the header lines.
    master.insert(master.find("el 1 "), "ref number=1 file=\"ref.dgn.txt\" logical=\"R\"\n");
    std::ofstream(temp / "wm.dgn.txt") << master;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "wm.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    model = tlDgnFile_getActiveModel();

    // Without references only the model's own two records come back, in the order of their cells,
    // the invalidated one first.
    ASSERT_EQ(watermarkRead_array(records, &count, model, false), TLLIB_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_FALSE(watermarkInfo_isSetValid(records[0]));
    EXPECT_TRUE(watermarkInfo_isSetValid(records[1]));
    EXPECT_EQ(records[1]->statusTime, 1700000000u);  // the sample record's
    EXPECT_EQ(records[1]->masterElementCount, 120);
    // Frees the records and sets their slots to null, so the same array can be filled again by the
    // next call.
    watermarkRead_freeArray(records, count);
    EXPECT_EQ(records[0], nullptr);

    ASSERT_EQ(watermarkRead_array(records, &count, model, true), TLLIB_SUCCESS);
    ASSERT_EQ(count, 3);
    // The reference's record follows the two of the model itself.
    EXPECT_EQ(records[2]->certifiedTime, 1600000000u);
    watermarkRead_freeArray(records, count);

    // Nine cells: the first eight.
    open(std::vector<std::vector<Bytes>>(9, withValidity(WATERMARK_VALID)));
    // The ninth watermark is dropped without an error: the call still succeeds and the array is
    // full.
    ASSERT_EQ(watermarkRead_array(records, &count, model, false), TLLIB_SUCCESS);
    EXPECT_EQ(count, WATERMARK_MAX_RECORDS);
    watermarkRead_freeArray(records, count);

    // No watermark cell at all.
    openScopeDesign();
    // The design has cells, among them one named "certmark", but none carries a watermark, so the
    // result is the same as without a model: 0x8000 and a count of 0.
    EXPECT_EQ(watermarkRead_array(records, &count, model, true), 0x8000);
    EXPECT_EQ(count, 0);
}
