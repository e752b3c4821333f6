// Level look-ups (own table, attached models, libraries), masks, line-style
// names and the level's style text.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "mdlBitMask.h"
#include "mdlCapability.h"
#include "mdlCapabilityDriver.h"
#include "mdlLevelAccess.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlLevel.h"
#include "tlLineStyle.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;

// Fixture with a design of four levels and one attached file. Ids and codes differ on purpose of
// the look-ups: 65 has code 1, 66 code 7 and 67 code 9, so a mix-up of the two gives a wrong
// number.
struct Levels : ::testing::Test
{
    testSupport::TempDir temp{"tlLevel"};
    fs::path dir;
    // Borrowed from the host and replaced by each SetUp; the fixture does not destroy it.
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        dir = temp.path();
        // Has to be on disk before the design is loaded, because the design attaches it. Level 90
        // exists only here, which lets the tests tell a hit in the attachment from one in the
        // model.
        std::ofstream(dir / "walls.dgn") << "dgnhost design file 1\n"
                                            "model 0 \"Default\" type=design 3d=1\n"
                                            "level 64 \"Default\" code=0\n"
                                            "level 90 \"RefOnly\" code=100 desc=\"Only in the reference\"\n"
                                            "end\n";
        // Style 3 of Walls has no linestyle line while style 12 of Doors is named. Blank has
        // neither description nor style. The tests on descriptions and style texts depend on these
        // gaps.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Walls\" code=1 desc=\"Outer walls\" style=3\n"
                           "level 66 \"Doors\" code=7 style=12\n"
                           "level 67 \"Blank\" code=9\n"
                           "linestyle 12 \"DashDot\"\n"
                           "ref number=1 file=\"walls.dgn\" depth=1\n"
                           "end\n";
        // Gives the design a place in the temporary directory, beside walls.dgn, which the ref
        // line names without a directory.
        std::u16string path = (dir / "main.dgn").u16string();
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
        dgnhost_clearMessageBoxes();
        dgnhost_resetCapabilities();
    }
    void TearDown() override
    {
        // The active model, the message boxes and the capabilities belong to the host and outlive
        // the fixture, so they are put back for the next test.
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        dgnhost_resetCapabilities();
    }
};

TEST_F(Levels, DefaultIsIdSixtyFourAndCodeZero)
{
    TChar name[TLLEVEL_NAME_SIZE];
    EXPECT_EQ(tlLevel_getNameFromId(name, 64, model, false, false), 0);
    EXPECT_EQ(std::u16string(name), u"Default");
    // Code 0 gives the default name even without a model.
    EXPECT_EQ(tlLevel_getNameFromLevelCode(name, 0, nullptr, false, false), 0);
    EXPECT_EQ(std::u16string(name), u"Default");
    // The preset 99 makes sure that the 0 checked below was written by the call.
    UInt32 code = 99, id = 0;
    EXPECT_EQ(tlLevel_getLevelCodeFromName(&code, u"DEFAULT", model, false, false), 0);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(tlLevel_getIdFromName(&id, u"Default", model, false, false), 0);
    EXPECT_EQ(id, 64u);
    EXPECT_TRUE(tlLevel_isDefaultName(u"dEfAuLt"));
    EXPECT_FALSE(tlLevel_isDefaultName(u"Default1"));
}

TEST_F(Levels, NamesCodesIdsAndDescriptionsOfTheModel)
{
    UInt32 id = 0, code = 0;
    DgnModelRef* owner = nullptr;
    // The owner comes back as the model itself when the level is in its own table; compare the
    // look-up through an attachment, where it is the attachment.
    EXPECT_EQ(tlLevel_getIdFromNameExt(&id, u"Walls", model, &owner, false, false), 0);
    EXPECT_EQ(id, 65u);
    EXPECT_EQ(owner, model);
    EXPECT_EQ(tlLevel_getLevelCodeFromName(&code, u"Doors", model, false, false), 0);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(tlLevel_getIdFromCode(&id, model, 7, false, false), 0);
    EXPECT_EQ(id, 66u);
    EXPECT_EQ(tlLevel_getCodeFromId(&code, model, 65), 0);
    EXPECT_EQ(code, 1u);
    TChar text[TLLEVEL_NAME_SIZE];
    EXPECT_EQ(tlLevel_getDescriptionFromId(text, 65, model, false, false), 0);
    EXPECT_EQ(std::u16string(text), u"Outer walls");
    EXPECT_EQ(tlLevel_getNameFromLevelCode(text, 7, model, false, false), 0);
    EXPECT_EQ(std::u16string(text), u"Doors");
    char narrow[512];
    EXPECT_EQ(tlLevel_getNameFromIdA(narrow, 66, model, false, false), 0);
    EXPECT_STREQ(narrow, "Doors");
}

TEST_F(Levels, FailedLookUpsWriteTheNumber)
{
    TChar text[TLLEVEL_NAME_SIZE];
    // The number is written although the status is an error, so the buffer can be shown either way
    // and only the status tells a name from a number.
    EXPECT_EQ(tlLevel_getNameFromId(text, 4711, model, true, true), 0x8000);
    EXPECT_EQ(std::u16string(text), u"4711");
    EXPECT_EQ(tlLevel_getNameFromLevelCode(text, 33, model, true, true), 0x8000);
    EXPECT_EQ(std::u16string(text), u"33");
    // Found, but the description is empty.
    EXPECT_EQ(tlLevel_getDescriptionFromId(text, 67, model, false, false), 0x8000);
    EXPECT_EQ(std::u16string(text), u"67");
    UInt32 id = 5;
    EXPECT_EQ(tlLevel_getIdFromName(&id, u"Nowhere", model, true, true), 0x8000);
    // An empty name fails like an unknown one, and the owner may be null when the caller does not
    // need it.
    EXPECT_EQ(tlLevel_getIdFromNameExt(&id, u"", model, nullptr, true, true), 0x8000);
    UInt32 code = 1;
    // No level is called "123", so the status is an error, yet the code is filled in. A caller has
    // to check the status before taking the code for a level's.
    EXPECT_EQ(tlLevel_getLevelCodeFromName(&code, u"123", model, false, false), 0x8000);
    EXPECT_EQ(code, 123u);  // preset from the digits
}

TEST_F(Levels, AttachedModelsAreSearchedOnlyWithTheFlag)
{
    UInt32 id = 0, code = 0;
    DgnModelRef* owner = nullptr;
    EXPECT_EQ(tlLevel_getIdFromNameExt(&id, u"RefOnly", model, &owner, false, false), 0x8000);
    // The last flag brings in the attached models. The assertion is fatal because the owner is
    // used in the lines below.
    ASSERT_EQ(tlLevel_getIdFromNameExt(&id, u"RefOnly", model, &owner, false, true), 0);
    EXPECT_EQ(id, 90u);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, model);
    EXPECT_TRUE(mdlModelRef_isReference(owner));
    EXPECT_EQ(tlLevel_getLevelCodeFromName(&code, u"RefOnly", model, false, true), 0);
    EXPECT_EQ(code, 100u);
    EXPECT_EQ(tlLevel_getIdFromCode(&id, model, 100, false, true), 0);
    EXPECT_EQ(id, 90u);
    TChar text[TLLEVEL_NAME_SIZE];
    EXPECT_EQ(tlLevel_getNameFromId(text, 90, model, false, true), 0);
    EXPECT_EQ(std::u16string(text), u"RefOnly");
    EXPECT_EQ(tlLevel_getDescriptionFromId(text, 90, model, false, true), 0);
    EXPECT_EQ(std::u16string(text), u"Only in the reference");
    DgnModelRef* holder = nullptr;
    EXPECT_EQ(tlLevel_getModelRefFromLevelId(90, model, &holder, false, false), 0x8000);
    // The flags stand the other way round in this function: the first one brings in the attached
    // models, the second did not take part here.
    EXPECT_EQ(tlLevel_getModelRefFromLevelId(90, model, &holder, true, false), 0);
    EXPECT_EQ(holder, owner);
    // Existence is asked of the model and its libraries only.
    EXPECT_FALSE(tlLevel_nameExists(u"RefOnly", model, nullptr));
    // The name counts as valid although the model itself has no such level and the existence check
    // just above says no.
    EXPECT_TRUE(tlLevel_isValidLevelName(u"RefOnly", model));
}

TEST_F(Levels, LibraryLevelsWithTheLibrariesFlag)
{
    std::ofstream(dir / "lib.dgnlib") << "dgnhost design file 1\n"
                                         "file kind=dgnlib\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "level 70 \"LibLevel\" code=20\n"
                                         "end\n";
    std::u16string value = (dir / "lib.dgnlib").u16string();
    // Library files are found through this variable, so it must be defined before the look-ups
    // that ask for them.
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", value.c_str(), CFGLEVEL_User), SUCCESS);
    UInt32 id = 0;
    EXPECT_EQ(tlLevel_getIdFromName(&id, u"LibLevel", model, false, false), 0x8000);
    EXPECT_EQ(tlLevel_getIdFromName(&id, u"LibLevel", model, true, false), 0);
    EXPECT_EQ(id, 70u);
    DgnModelRef* owner = nullptr;
    EXPECT_TRUE(tlLevel_nameExists(u"LibLevel", model, &owner));
    // A library level is reported with the model that was asked, not with the library, unlike a
    // level from an attached model.
    EXPECT_EQ(owner, model);
    // TearDown does not touch configuration variables, so without this line later tests would
    // still see the library.
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
}

TEST_F(Levels, MaskOperations)
{
    BitMask* mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    // This operation asks whether some bit is set and does not depend on the value, hence the 0.
    // 0x8000 stands for "no" here as well as for an error.
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_ANY), 0x8000);
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_SET), 0);
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_TEST), 0);
    EXPECT_EQ(tlLevel_setLevelMask(4, mask, TLLEVEL_MASK_TEST), 0x8000);
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_ANY), 0);
    // Bit 5 goes from set to clear, back to set with the second inversion, and is then cleared
    // outright, after which the mask has no bit left.
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_INVERT), 0);
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_TEST), 0x8000);
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_INVERT), 0);
    EXPECT_EQ(tlLevel_setLevelMask(5, mask, TLLEVEL_MASK_CLEAR), 0);
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_ANY), 0x8000);
    // 3 to 6 grow the mask to the value first.
    EXPECT_EQ(tlLevel_setLevelMask(40, mask, TLLEVEL_MASK_TEST), 0x8000);
    EXPECT_GE(mdlBitMask_getNumBits(mask), 40u);
    // No bit was set before, so inverting them all sets every bit, and both counts agree.
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_INVERTALL), 0);
    EXPECT_EQ(mdlBitMask_getNumBitsSet(mask), mdlBitMask_getNumBits(mask));
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_CLEARALL), 0);
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_ANY), 0x8000);
    EXPECT_EQ(tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_SETALL), 0);
    EXPECT_EQ(tlLevel_setLevelMask(3, mask, TLLEVEL_MASK_TEST), 0);
    // An operation number of 9 still returns 0, so success does not prove that the mask was
    // changed.
    EXPECT_EQ(tlLevel_setLevelMask(3, mask, 9), 0);
    EXPECT_EQ(tlLevel_setLevelMask(3, nullptr, TLLEVEL_MASK_SET), 0x8000);
    // Destroying also sets the caller's pointer to null, which is what lets the second call report
    // an error instead of freeing twice.
    EXPECT_EQ(tlLevel_destroyLevelMask(&mask), 0);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(tlLevel_destroyLevelMask(&mask), 0x8000);
}

TEST_F(Levels, MasksAreSizedToTheHighestCodeOrId)
{
    BitMask* codes = tlLevel_createLevelCodeMask(model, true, false, false);
    ASSERT_NE(codes, nullptr);
    // A copy of the display mask (bit id - 1 for ids up to 67), holding at
    // least the highest code (9) plus one, all set.
    EXPECT_EQ(mdlBitMask_getNumBits(codes), 67u);
    EXPECT_EQ(mdlBitMask_getNumBitsSet(codes), 67u);
    ASSERT_EQ(tlLevel_createLevel(nullptr, u"High", model), 0);  // code 10, id 68
    // Takes id 69 and code 90. From here the highest code, not the display mask, decides the size
    // of a code mask: 90 plus one is 91.
    mdlLevel_create(nullptr, model, u"Higher", 90, LEVEL_NULL_ID);
    BitMask* more = tlLevel_createLevelCodeMask(model, true, false, false);
    EXPECT_EQ(mdlBitMask_getNumBits(more), 91u);
    tlLevel_destroyLevelMask(&more);
    // With the attached models included, code 100 of RefOnly is the highest. The second argument
    // is false, so no bit starts out set.
    BitMask* codesWithRefs = tlLevel_createLevelCodeMask(model, false, false, true);
    EXPECT_EQ(mdlBitMask_getNumBits(codesWithRefs), 101u);  // the reference's code 100
    EXPECT_EQ(mdlBitMask_getNumBitsSet(codesWithRefs), 0u);
    BitMask* ids = tlLevel_createLevelIDMask(model, false, false, false);
    EXPECT_EQ(mdlBitMask_getNumBits(ids), 70u);  // highest id 69 plus one
    tlLevel_destroyLevelMask(&codes);
    tlLevel_destroyLevelMask(&codesWithRefs);
    tlLevel_destroyLevelMask(&ids);
}

TEST_F(Levels, LevelDisplayInViews)
{
    EXPECT_TRUE(tlLevel_isLevelDisplayed(model, 0, 65));
    // Switches the level off in view 0 only; view 1 still shows it below.
    EXPECT_EQ(tlLevel_setLevelDisplayed(model, 0, 65, false), 0);
    EXPECT_FALSE(tlLevel_isNamedLevelDisplayed(model, 0, u"Walls"));
    EXPECT_TRUE(tlLevel_isNamedLevelDisplayed(model, 1, u"Walls"));
    // An unknown name reads as not displayed, so this answer alone does not prove that the level
    // exists.
    EXPECT_FALSE(tlLevel_isNamedLevelDisplayed(model, 1, u"Nowhere"));
    EXPECT_NE(tlLevel_setLevelDisplayed(model, 0, 4711, false), 0);
    // The display state is kept by the host and TearDown does not reset it, so the test does it
    // itself.
    dgnhost_resetLevelDisplay();
}

TEST_F(Levels, LineStyleNamesAndNumbers)
{
    TChar name[TLLINESTYLE_NAME_SIZE + 1];
    // The two largest int values stand for ByLevel and ByCell. 0 and 7 are named by their digits,
    // 12 gets its name from the design, and 13 and -5 have none: their digits are written, with an
    // error status.
    struct
    {
        int number;
        const char16_t* name;
        int status;
    } rows[] = {
        {2147483647, u"ByLevel", 0}, {2147483646, u"ByCell", 0}, {0, u"0", 0},        {7, u"7", 0},
        {12, u"DashDot", 0},         {13, u"13", 0x8000},        {-5, u"-5", 0x8000},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tlLineStyle_getNameFromNumber(name, row.number, model), row.status) << row.number;
        EXPECT_EQ(std::u16string(name), row.name) << row.number;
    }
    char narrow[TLLINESTYLE_NAME_SIZE];
    EXPECT_EQ(tlLineStyle_getNameFromNumberA(narrow, 2147483646, model), 0);
    EXPECT_STREQ(narrow, "ByCell");
    EXPECT_EQ(tlLineStyle_getNumberFromName(nullptr, model, false), -1);
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"ByLevel", model, false), 2147483647);
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"bycell", model, false), 2147483646);
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"3", model, false), 3);
    // Leading digits are enough, and what follows them is ignored.
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"7x", model, false), 7);
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"0", model, false), 0);  // from the host
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"dashdot", model, false), 12);
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"8", model, false), -1);  // no such style in the host
    EXPECT_EQ(tlLineStyle_getNumberFromName(u"Nothing", model, false), -1);
    EXPECT_TRUE(tlLineStyle_isContinuous(u"Continuous"));
    // Case matters for this name, while "bycell" and "dashdot" above are found in any case.
    EXPECT_FALSE(tlLineStyle_isContinuous(u"continuous"));
    EXPECT_EQ(tlLineStyle_nameQuery(nullptr, u"DashDot", model, 0), 0);
    EXPECT_EQ(tlLineStyle_nameQuery(nullptr, nullptr, model, 0), 0x8000);
    EXPECT_EQ(tlLineStyle_nameQuery(nullptr, u"Nothing", model, 0), 0x8000);
}

TEST_F(Levels, StyleByLevelName)
{
    // Gives the default level the number of ByLevel, so that the last row has a level whose own
    // style is ByLevel.
    ASSERT_EQ(mdlLevel_setElementStyle(model, 64, 2147483647), SUCCESS);
    // An unnamed style shows its number in brackets, as with 3 for Walls. A named one is followed
    // by two blanks. An unknown level reads as style 0 and still succeeds.
    struct
    {
        const char16_t* level;
        const char* text;
        int status;
    } rows[] = {
        {u"Walls", "(3) ByLevel", 0},
        {u"Doors", "DashDot  ByLevel", 0},
        {u"Nowhere", "(0) ByLevel", 0},
        {u"Default", "ByLevel  ByLevel", 0},
    };
    for (const auto& row : rows) {
        char out[64] = "x";
        EXPECT_EQ(tlLevel_getStyleByLevelName(out, u"ByLevel", row.level, 64, model), row.status);
        EXPECT_STREQ(out, row.text);
    }
    // A style without a name fails at once.
    ASSERT_EQ(mdlLevel_setElementStyle(model, 65, 99), SUCCESS);
    char out[64] = "";
    EXPECT_EQ(tlLevel_getStyleByLevelName(out, u"ByLevel", u"Walls", 64, model), 0x8000);
    // The size bounds the text, and the cut is reported.
    char small[8];
    // "DashDot  ByLevel" has 16 characters and needs 17 with the terminator, so a size of 8 leaves
    // room for 7 at most.
    EXPECT_EQ(tlLevel_getStyleByLevelName(small, u"ByLevel", u"Doors", 8, model), 0x8000);
    EXPECT_LT(std::string(small).size(), 8u);
}

TEST_F(Levels, GivingAModelALevelAndTheNearestParent)
{
    UInt32 id = 0;
    ASSERT_EQ(tlLevel_createLevel(&id, u"Walls\\Inner", model), 0);
    EXPECT_GT(id, 67u);
    EXPECT_NE(tlLevel_createLevel(&id, u"Walls", model), 0);  // exists
    TChar found[TLLEVEL_NAME_SIZE];
    // "Walls" exists too, but the longest existing part of the path is wanted, so "Walls\Inner" is
    // the answer.
    EXPECT_EQ(tlLevel_getNearestExistingParent(found, u"Walls\\Inner\\Paint\\Red", u'\\', model), 0);
    EXPECT_EQ(std::u16string(found), u"Walls\\Inner");
    EXPECT_EQ(tlLevel_getNearestExistingParent(found, u"Roofs\\Tiles", u'\\', model), 0x8000);
    // A level name of 511 characters fits every buffer.
    std::u16string longName(511, u'L');
    ASSERT_EQ(tlLevel_createLevel(&id, longName.c_str(), model), 0);
    TChar name[TLLEVEL_NAME_SIZE];
    EXPECT_EQ(tlLevel_getNameFromId(name, id, model, false, false), 0);
    EXPECT_EQ(std::u16string(name), longName);
    char narrow[512];
    // These characters take one byte each, so 511 of them and the terminator just fill the 512
    // bytes.
    EXPECT_EQ(tlLevel_getNameFromIdA(narrow, id, model, false, false), 0);
    EXPECT_EQ(std::string(narrow), std::string(511, 'L'));
}

TEST_F(Levels, NarrowNamesThatDoNotFitAreCutAtAWholeCharacterAndSaySo)
{
    // In UTF-8 "é" is C3 A9: 300 of them need 600 bytes, and the 511 bytes
    // of the narrow buffer hold 255 of them (half of the 256th is left out).
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    UInt32 id = 0;
    ASSERT_EQ(tlLevel_createLevel(&id, std::u16string(300, u'\u00e9').c_str(), model), 0);
    char narrow[TLLEVEL_NAME_SIZE];
    EXPECT_EQ(tlLevel_getNameFromIdA(narrow, id, model, false, false), 0x8000);
    std::string kept;
    // 255 characters of two bytes make 510, one less than the buffer could hold, because the last
    // byte would be half a character.
    for (int i = 0; i < 255; ++i)
        kept += "\xC3\xA9";
    EXPECT_EQ(std::string(narrow), kept);
    // The locale applies to the whole process, so it is set back before other tests convert names.
    setlocale(LC_ALL, "C");

    // A line style name of 64 characters does not fit the narrow buffer of
    // TLLINESTYLE_NAME_SIZE bytes: 63 are kept.
    const std::string name(64, 'S');
    std::string text = "dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=1\n"
                       "level 64 \"Default\" code=0\n"
                       "linestyle 20 \"" +
                       name +
                       "\"\n"
                       "end\n";
    std::u16string path = (dir / "styles.dgn").u16string();
    ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
    char style[TLLINESTYLE_NAME_SIZE];
    // Asks the host for the active model again, because the member still holds the one from SetUp
    // and the design with style 20 was loaded after it.
    EXPECT_EQ(tlLineStyle_getNameFromNumberA(style, 20, mdlModelRef_getActive()), 0x8000);
    EXPECT_EQ(std::string(style), std::string(63, 'S'));
}

}  // namespace
