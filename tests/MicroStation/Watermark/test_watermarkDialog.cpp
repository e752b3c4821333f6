// The watermark dialog's texts: the stamp text, the status word, the scope
// sentences and the checking-flags list.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <ctime>

#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlTChar.h"
#include "watermarkDialog.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

namespace {
using testSupport::utf8;

// Builds the record that the tests start from. Everything not set here is zero, so tampering,
// expiry, hash and second flags are off until a test turns them on. The program version,
// dictionaries and feature tables are filled in because the expected texts quote them.
WatermarkInfo record(UInt16 kind, UInt16 validity)
{
    WatermarkInfo w{};
    w.version = 421;
    w.kind = kind;
    w.validity = validity;
    w.modelCount = 1;
    // With -1 no nesting sentence appears: in ScopeSentences the sentence on the master design
    // file is followed directly by the one on graphical elements. A depth of 2 adds the sentence.
    w.referenceNestingDepth = -1;
    w.oldScanMode = WATERMARK_OLDSCANMODE_NONE;
    tlTChar_strcpy(w.programVersion, u"8.01.77");
    tlTChar_strcpy(w.dictionaryVersions, u"Roads: v1.2");
    tlTChar_strcpy(w.featureTables, u"Roads");
    return w;
}

// Cleanup sits in TearDown because gtest runs it even when a fatal assertion ends the test early.
// A configuration variable or active model left behind would change the texts of later tests.
struct WatermarkDialogTexts : ::testing::Test
{
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_USEDICTVERSIONING");
        dgnhost_resetActiveModel();
    }
};
}  // namespace

TEST_F(WatermarkDialogTexts, StampTextByKindAndVersion)
{
    struct Case
    {
        UInt16 kind;
        const char16_t* program;
        bool hash;
        const char16_t* expected;
    };
    // A program version, when present, is quoted as it stands. When it is empty the version comes
    // from the kind bits: V60410 or V60403 names a 6.04 release, V40100 alone gives v5.00.56 with
    // a hash and v4.2 without, and no version bit gives "v4 or lower". The last row shows that the
    // signature bit without V40100 still reads "Certification Stamp".
    const Case cases[] = {
        {WMKIND_V40100, u"8.01.77", false, u"Certification Stamp from Trelvamond v8.01.77"},
        {WMKIND_V40100 | WMKIND_DIGITAL_SIGNATURE | WMKIND_TRANSIENT, u"8.01.77", false,
         u"Transient Digital Signature from Trelvamond v8.01.77"},
        {WMKIND_V40100 | WMKIND_V60410, u"", false, u"Certification Stamp from Trelvamond v6.04.10"},
        {WMKIND_V40100 | WMKIND_V60403, u"", false, u"Certification Stamp from Trelvamond v6.04.03 or higher"},
        {WMKIND_V40100, u"", true, u"Certification Stamp from Orvalith Server v5.00.56 or higher"},
        {WMKIND_V40100, u"", false, u"Certification Stamp from Orvalith Server v4.2 or higher"},
        {0, u"", false, u"Certification Stamp from Orvalith Server v4 or lower"},
        {WMKIND_DIGITAL_SIGNATURE, u"", false, u"Certification Stamp from Orvalith Server v4 or lower"},
    };
    for (const Case& c : cases) {
        WatermarkInfo w = record(c.kind, WATERMARK_VALID);
        // This overwrites the version that record() filled in. An empty string is what brings the
        // fallback texts into play.
        tlTChar_strcpy(w.programVersion, c.program);
        w.hashPresent = c.hash;
        EXPECT_EQ(watermarkDialog_stampText(&w), c.expected) << utf8(c.expected);
    }
}

// The status word is not returned by a call: watermarkInfo_copyToDialog works it out and leaves it
// in the dialog record, where each row reads it back.
TEST_F(WatermarkDialogTexts, StatusWordByValidity)
{
    DgnModelRef* active = mdlModelRef_getActive();
    DgnModelRef* other = dgnhost_createModel(nullptr);
    dgnhost_setActiveModel(active);
    // One hour ago counts as expired whenever the test runs. The other rows use 0, which stands
    // for no expiry.
    UInt32 past = static_cast<UInt32>(std::time(nullptr)) - 3600;
    struct Case
    {
        UInt16 validity;
        bool tampered;
        UInt32 expiry;
        bool fromOtherModel;
        const char16_t* status;
    };
    // Several conditions can hold at once, and the rows fix which one wins. A changed, tampered
    // and expired watermark reads "WATERMARK EXPIRED"; without the expiry it reads "FAILED:
    // TAMPERED WATERMARK"; without the tampering too it reads "FILE MODIFIED". Tampering also
    // outranks a valid state.
    const Case cases[] = {
        {WATERMARK_VALID, false, 0, false, u"OK"},
        {WATERMARK_VALID, false, 0, true, u"OK (UNVERIFIED)"},
        {WATERMARK_VALID, true, 0, false, u"FAILED: TAMPERED WATERMARK"},
        {WATERMARK_INVALID_CHANGED, false, 0, false, u"FILE MODIFIED"},
        {WATERMARK_INVALID_CHANGED, true, 0, false, u"FAILED: TAMPERED WATERMARK"},
        {WATERMARK_INVALID_CHANGED, true, past, false, u"WATERMARK EXPIRED"},
        {WATERMARK_INVALID_ERRORS, false, 0, false, u"CONFORM FAILED"},
        {WATERMARK_INVALID, false, 0, false, u"INVALID"},
    };
    for (const Case& c : cases) {
        WatermarkInfo w = record(WMKIND_V40100, c.validity);
        w.tampered = c.tampered;
        w.expiryTime = c.expiry;
        w.statusTime = 1700000000u;
        // Only the model passed here differs between the first two rows. A valid watermark that
        // belongs to a model other than the active one gains "(UNVERIFIED)".
        ASSERT_EQ(watermarkInfo_copyToDialog(&w, 7, c.fromOtherModel ? other : active), TLLIB_SUCCESS);
        EXPECT_EQ(watermarkDialog_record().status, c.status) << utf8(c.status);
    }
    EXPECT_EQ(watermarkInfo_copyToDialog(nullptr, 7, active), TLLIB_ERROR);
    // The loop still passes this model to the dialog, so it is freed last.
    dgnhost_freeModel(other);
}

// The scope names the scan period the watermark was certified with, whatever
// period the conform settings hold now.
TEST_F(WatermarkDialogTexts, TheScanPeriodSentenceNamesTheRecordedPeriod)
{
    // The loop overwrites this global setting. The checks below are all EXPECT, which do not leave
    // the test, so the restore at the end is reached even after a mismatch.
    SCAN_PERIOD_SETTINGS savedPeriod = gSettings.dialog.conform.period;
    const std::u16string recorded = u"This watermark only certifies conformance of elements before midnight on "
                                    u"02-Jan-2026.\n";
    struct Case
    {
        bool dialogPeriodOn;
        bool recordPeriodOn;
        bool sentence;
    };
    // The sentence must follow the second flag alone: it appears with the dialog's period off or
    // on, and is missing when only the dialog has a period.
    for (const Case& k : {Case{false, true, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << k.dialogPeriodOn << k.recordPeriodOn);
        SCAN_PERIOD_SETTINGS& now = gSettings.dialog.conform.period;
        now = SCAN_PERIOD_SETTINGS{};
        now.bAllow = now.bActiveDate1 = k.dialogPeriodOn;
        now.iSegment1 = 1;  // "after"
        now.date1 = PERIOD_DATE{0, 0, 0, 9, 9, 2025};
        SCAN_PERIOD_SETTINGS certified{};
        certified.bAllow = certified.bActiveDate1 = k.recordPeriodOn;
        // The last three numbers are day, month counted from 1, and year, so 2, 1, 2026 is printed
        // as 02-Jan-2026.
        certified.date1 = PERIOD_DATE{0, 0, 0, 2, 1, 2026};  // segment 0: "before"
        WatermarkInfo w = record(WMKIND_V40100, WATERMARK_VALID);
        watermarkInfo_setScanPeriod(&w, &certified);
        watermarkInfo_copyToDialog(&w, 7, mdlModelRef_getActive());
        const std::u16string& scope = watermarkDialog_record().scope;
        EXPECT_EQ(scope.find(recorded) != std::u16string::npos, k.sentence) << utf8(scope);
        // The dialog's period was given the other segment, "after", so this wording would appear
        // if the text were taken from the current settings instead of the record.
        EXPECT_EQ(scope.find(u"only certifies conformance of elements after"), std::u16string::npos) << utf8(scope);
    }
    gSettings.dialog.conform.period = savedPeriod;
}

// One record is changed step by step and copied to the dialog again after each change, since the
// scope text is made during the copy.
TEST_F(WatermarkDialogTexts, ScopeSentences)
{
    DgnModelRef* active = mdlModelRef_getActive();
    // A watermark of one model that checks references certifies the master only.
    WatermarkInfo w = record(WMKIND_V40100 | WMKIND_CHECK_REFERENCES, WATERMARK_INVALID_CHANGED);
    w.statusTime = 1700000000u;
    watermarkInfo_copyToDialog(&w, 7, active);
    const std::u16string& scope = watermarkDialog_record().scope;
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the scope begins with these sentences in this order.
    EXPECT_EQ(scope.rfind(u"This watermark certifies the integrity of the master design file only.\n"
                          u"This watermark certifies the integrity of graphical elements and not design file "
                          u"settings.\n",
                          0),
              0u)
        << utf8(scope);
    EXPECT_NE(scope.find(u"\nThis watermark was certified against the following dictionaries:\nRoads: v1.2\n"),
              std::u16string::npos);
    // The check stops at the colon because the date that follows is not part of what is tested.
    EXPECT_NE(scope.find(u"\nThis watermark was invalidated by design file changes on: "), std::u16string::npos);

    // Three models with a nesting depth.
    w.modelCount = 3;
    // The two 2s in the expected text have different sources: three models are the master plus 2
    // references, while the nesting depth is this field.
    w.referenceNestingDepth = 2;
    watermarkInfo_copyToDialog(&w, 7, active);
    EXPECT_EQ(watermarkDialog_record().scope.rfind(
                  u"This watermark certifies the integrity of the master model and 2 attached reference models.\n"
                  u"This watermark only certifies reference files to a nesting depth of 2.\n",
                  0),
              0u);

    // Without dictionary versioning the feature tables are named instead.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_USEDICTVERSIONING", u"0", CFGLEVEL_User);
    // The variable is looked at while copying, so the same record must be copied again. The list
    // then reads "Roads" from the feature tables where it read "Roads: v1.2" before.
    watermarkInfo_copyToDialog(&w, 7, active);
    EXPECT_NE(watermarkDialog_record().scope.find(u"the following dictionaries:\nRoads\n"), std::u16string::npos);
}

// Each row of the list is a pair, 1 or 0 and then the label. The whole string is compared, so a
// row that is added, dropped, reworded or moved makes the test fail.
TEST_F(WatermarkDialogTexts, TheCheckingFlagsListOneRowPerFlagInOrder)
{
    // Some kind bits switch a check off, so their rows are inverted: the no-marker bit set here
    // gives "0,Check marker cells", while dependency linkages, archive bit, raster frames, raster
    // attachments and font numbers read 1 with no bit set for them.
    WatermarkInfo w = record(WMKIND_V40100 | WMKIND_CHECK_REFERENCES | WMKIND_NO_MARKER_CHECK, WATERMARK_VALID);
    // These two bits account for the 1 at "Check font names" and the 1 at "Ignore hidden models";
    // the other rows from the second flags stay 0.
    w.secondFlags = WMFLAG2_CHECK_FONTNAMES | WMFLAG2_IGNORE_HIDDEN_MODELS;
    std::u16string list = watermarkDialog_flagsList(&w);
    EXPECT_EQ(list,
              u"1,Contains version 4.01.00 additions,0,Watermark is a digital signature,0,Watermark is a transient "
              u"element,0,Watermark is placed at true scale,0,Use reference file clipping,0,Count orphan cell "
              u"components,1,Check reference file elements,0,Check design file metadata,0,Check marker cells,1,Check "
              u"dependency linkages,1,Check the element archive bit,1,Check raster frames,1,Check raster "
              u"attachments,1,Check font numbers,1,Check font names,0,Check dimension symbology only,0,Clear custom "
              u"line-style names,0,Clear coordinates,0,Clear custom line-style,0,Clear Solid/Hole,0,Clear "
              u"modification date for dependent elements,0,Ignore georeferenced elements,0,Ignore non-displayed "
              u"reference files,0,Ignore clipped reference elements,0,Ignore extracted models,1,Ignore hidden models");
}
