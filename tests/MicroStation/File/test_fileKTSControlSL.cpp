// The decorative street-light files: sections, combinations, standards,
// look-ups, revisions and the picker key-ins.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fileKTSControlSL.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::wide;

// Sections start at a START_ line in either letter case, and text before the first one is skipped.
// The part cells get the indexes the tests use: POLE-A 0 and 1, ARM-2 2, LUM-1 3 and "none" 4.
// That last name is there to collide with the keyword NONE.
const char* const DEFINITIONS = "REVISION = 5, 2024-02-02\n"
                                "ignored before any section\n"
                                "START_COLOURS\n"
                                "Black, 1, 0\n"
                                "Green, 2, 3 ; dark\n"
                                ":{\n"
                                "start_dm\n"
                                "POLE-A, 1, Pole A, PA, PA_, , 0, 10, 0\n"
                                "POLE-A, 2, Pole A, PA, PA_, , 0, 11, 0\n"
                                "ARM-2, 1, Double arm, BR, B2_, P2, 0, 20, 0\n"
                                "LUM-1, 1, Lantern, LU, L1, , 0, 40, 0\n"
                                "none, 1, Named none, NO, N_, , 0, 50, 0\n";

class KTSStreetLights : public ::testing::Test
{
protected:
    // Has to stay ahead of the two paths: members are initialised in order of declaration and both
    // paths use it.
    testSupport::TempDir temp{"ktsStreetLights"};
    KTS_DECSL_Defs defs;
    std::string definitions = temp.str() + "/def.ctl";
    std::string validation = temp.str() + "/valid.ctl";
    void SetUp() override
    {
        std::ofstream(definitions) << DEFINITIONS;
        dgnhost_clearCommandQueue();
        dgnhost_clearFileDialogs();
        // A picked path takes precedence over the configuration variable, so one left by an
        // earlier test would change which file is read.
        std::memset(gSettings.dialog.draft.kts.cDecSLDefFileA, 0, 256);
        std::memset(gSettings.dialog.draft.kts.cDecSLValidFileA, 0, 256);
    }
    void TearDown() override
    {
        // Configuration variables outlive the fixture object, so they are removed here even for
        // tests that never set them.
        mdlSystem_deleteCfgVar(u"KTS_STREETLIGHTS_DEF_FILE");
        mdlSystem_deleteCfgVar(u"KTS_STREETLIGHTS_VALID_FILE");
        std::memset(gSettings.dialog.draft.kts.cDecSLDefFileA, 0, 256);
        std::memset(gSettings.dialog.draft.kts.cDecSLValidFileA, 0, 256);
        dgnhost_clearCommandQueue();
        dgnhost_clearFileDialogs();
        dgnhost_clearFileDialogAnswers();
    }
    // Writes the validation file and reads both files into empty definitions, so nothing carries
    // over from an earlier read. The definition file is whatever the test wrote last, or the
    // default from SetUp.
    int read(const std::string& validText)
    {
        std::ofstream(validation) << validText;
        defs = KTS_DECSL_Defs{};
        return fileKTSControl_readURDSLDecFile(&defs, wide(definitions).c_str(), wide(validation).c_str());
    }
    // Flattens a combination for comparison: the indexes of pole, bracket and luminaire, then the
    // additional value from "addid".
    static std::vector<int> row(const KTS_DECSL_PBL& p) { return {p.pole, p.bracket, p.luminaire, p.addId}; }
};

TEST_F(KTSStreetLights, SectionsAndPartCells)
{
    ASSERT_EQ(0, read("POLE = POLE-A\nBRACKET = ARM-2\nLUMINAIRE = LUM-1\n"));
    ASSERT_EQ(2u, defs.colours.size());  // ":{" adds no entry
    EXPECT_EQ(u"Green", std::u16string(defs.colours[1].name));
    EXPECT_EQ(2, defs.colours[1].code);
    // The "; dark" at the end of the line is a comment and does not disturb the number before it.
    EXPECT_EQ(3, defs.colours[1].colour);
    ASSERT_EQ(5u, defs.cells.size());
    const KTS_DECSL_Cell& arm = defs.cells[2];
    EXPECT_EQ(u"Double arm", std::u16string(arm.label));
    EXPECT_EQ(u"B2_", std::u16string(arm.cellFragment));
    EXPECT_EQ(u"P2", std::u16string(arm.rotation));
    EXPECT_EQ(20, arm.ktsId);
    // A variant is another row with the same name, found by its second column: from POLE-A 1,
    // variant 2 is the row after it. A variant without a row gives null.
    EXPECT_EQ(&defs.cells[1], fileKTSControl_getCellVariant(&defs, &defs.cells[0], 2));
    EXPECT_EQ(nullptr, fileKTSControl_getCellVariant(&defs, &defs.cells[0], 3));
    EXPECT_EQ(&defs.colours[0], fileKTSControl_getColourByCode(&defs, 1));
    EXPECT_EQ(3, fileKTSControl_getCellIndexByName(&defs, u"LUM-1"));
    // Names are compared with their letter case. A name that is not found gives 0, which is also
    // the index of the first cell, so the result alone does not show whether the search succeeded.
    EXPECT_EQ(0, fileKTSControl_getCellIndexByName(&defs, u"lum-1"));

    // Colours without a part-cell section.
    std::ofstream(definitions) << "START_COLOURS\nBlack, 1, 0\n";
    // A definition file without part cells is reported as 0x8000, but the colours read so far stay
    // in the result.
    EXPECT_EQ(0x8000, read("POLE = POLE-A\nBRACKET = NONE\nLUMINAIRE = LUM-1\n"));
    EXPECT_EQ(1u, defs.colours.size());
    EXPECT_TRUE(defs.cells.empty());
}

TEST_F(KTSStreetLights, CombinationsOfTheValidationFile)
{
    // POLE and BRACKET are remembered, and each LUMINAIRE line adds one combination with the
    // current pair. That is why the first line adds nothing and the later ones need no new POLE.
    // The keyword is taken in any letter case and also spelled LUMINARE.
    ASSERT_EQ(0, read("LUMINAIRE = LUM-1\n"  // no pole and bracket yet: nothing
                      "POLE = POLE-A\n"
                      "BRACKET = ARM-2\n"
                      "LUMINAIRE = LUM-1\n"
                      "luminare = LUM-1, addid= 7\n"
                      "BRACKET = NONE\n"
                      "LUMINARE = LUM-1\n"
                      "BRACKET = none\n"
                      "Luminaire = UNKNOWN\n"));
    ASSERT_EQ(4u, defs.combinations.size());
    EXPECT_EQ((std::vector<int>{0, 2, 3, 0}), row(defs.combinations[0]));
    // The additional value belongs to its own line only; the next combination is back to 0.
    EXPECT_EQ((std::vector<int>{0, 2, 3, 7}), row(defs.combinations[1]));
    // The keyword NONE in capitals gives a bracket of -1, meaning no bracket.
    EXPECT_EQ((std::vector<int>{0, -1, 3, 0}), row(defs.combinations[2]));
    // Lower-case "none" is looked up as a name and finds cell 4. The unknown luminaire gets index
    // 0, as a failed look-up does.
    EXPECT_EQ((std::vector<int>{0, 4, 0, 0}), row(defs.combinations[3]));  // "none" is a part cell's name
    EXPECT_EQ(&defs.combinations[2], fileKTSControl_getPBLFromIDs(&defs, 0, -1, 3));
    // No combination uses pole 1, so the look-up gives null and not the nearest row.
    EXPECT_EQ(nullptr, fileKTSControl_getPBLFromIDs(&defs, 1, -1, 3));
}

TEST_F(KTSStreetLights, TextAndCellStandardsInAnyOrder)
{
    // The settings may come in either order, with or without blanks around "=", and in lower case.
    // The unknown FOO is passed over without harm to the rest.
    for (const char* line : {"TEXT_STANDARD TXSIZE=2.5, TXFONT=27, TXCO=4, TXWT=1, TXLC=2, TXANGLE=90, FOO=1\n",
                             "TEXT_STANDARD TXFONT = 27,TXSIZE = 2.5,txco=4,TXWT=1,TXLC=2,TXANGLE=90\n"}) {
        read(std::string(line) + "CELL_STANDARD WT=3, LC=1\n");
        // TXSIZE sets height and width together.
        EXPECT_DOUBLE_EQ(2.5, defs.textHeight) << line;
        EXPECT_DOUBLE_EQ(2.5, defs.textWidth) << line;
        EXPECT_EQ(27, defs.textFont) << line;
        EXPECT_EQ(4, defs.textColour) << line;
        EXPECT_EQ(1, defs.textWeight) << line;
        EXPECT_EQ(2, defs.textStyle) << line;
        EXPECT_DOUBLE_EQ(90, defs.textAngle) << line;
        EXPECT_EQ(3, defs.cellWeight) << line;
        EXPECT_EQ(1, defs.cellStyle) << line;
    }
}

TEST_F(KTSStreetLights, ValidationFileIsReadWithoutTheDefinitionFile)
{
    std::ofstream(validation) << "TEXT_STANDARD TXFONT=27\nPOLE = X\nBRACKET = NONE\nLUMINAIRE = Y\n";
    defs = KTS_DECSL_Defs{};
    // The missing definition file makes the status 0x8000, yet the validation file is still read.
    EXPECT_EQ(0x8000, fileKTSControl_readURDSLDecFile(&defs, wide(temp.str() + "/missing.ctl").c_str(),
                                                      wide(validation).c_str()));
    EXPECT_EQ(27, defs.textFont);
    ASSERT_EQ(1u, defs.combinations.size());
    // Without part cells no name can be found, so pole and luminaire get 0, while NONE still gives
    // -1.
    EXPECT_EQ((std::vector<int>{0, -1, 0, 0}), row(defs.combinations[0]));
    EXPECT_EQ(0x8000, fileKTSControl_readURDSLDecFile(nullptr, wide(definitions).c_str(), wide(validation).c_str()));
}

// A colour name longer than its 63 units keeps its whole characters only:
// never half of a surrogate pair. The file is read in the locale's code
// page, here UTF-8.
TEST_F(KTSStreetLights, ALongColourNameIsCutAtAWholeCharacter)
{
    testSupport::CharLocale utf8("en_US.UTF-8");
    ASSERT_TRUE(utf8.ok());
    // The character takes two UTF-16 units. After 61 letters it fills the name to exactly 63
    // units; after 62 it would need 64, so it is left out whole and 62 letters remain.
    const struct
    {
        size_t letters;
        std::u16string name;
    } cases[] = {{61, std::u16string(61, u'a') + u"\U0001F600"}, {62, std::u16string(62, u'a')}};
    for (const auto& c : cases) {
        std::ofstream(definitions, std::ios::trunc) << "START_COLOURS\n"
                                                    << std::string(c.letters, 'a') << "\xF0\x9F\x98\x80, 1, 0\n";
        // The status is not looked at, because a file with colours only is reported as 0x8000
        // anyway.
        read("POLE = POLE-A\nBRACKET = NONE\nLUMINAIRE = LUM-1\n");
        ASSERT_EQ(1u, defs.colours.size()) << c.letters;
        EXPECT_EQ(c.name, std::u16string(defs.colours[0].name)) << c.letters;
    }
}

// A picked file is handed over whole, or reported as not fitting the buffer.

TEST_F(KTSStreetLights, APickedFileThatDoesNotFitTheBufferIsReported)
{
    // The path has 13 characters, so it needs a buffer of 14 with the terminator. A size of 13
    // leaves room for 12 characters and a size of 6 for 5.
    std::strcpy(gSettings.dialog.draft.kts.cDecSLDefFileA, "/data/def.ctl");
    const struct
    {
        int size;
        int status;
        std::u16string path;
    } cases[] = {{14, 0, u"/data/def.ctl"}, {13, 0x8000, u"/data/def.ct"}, {6, 0x8000, u"/data"}};
    for (const auto& c : cases) {
        // Larger than the sizes passed in, so the limit being tested is the size argument and not
        // the array.
        TChar path[32] = {};
        EXPECT_EQ(c.status, fileKTSControl_getDecSLPath(false, path, c.size)) << c.size;
        EXPECT_EQ(c.path, std::u16string(path)) << c.size;
    }
}

TEST_F(KTSStreetLights, DescriptionUsesTheFilesInEffect)

{
    // The revision and its date may be separated by tabs as well as by commas; the definition file
    // uses commas.
    std::ofstream(validation) << "REVISION =\t9\t2025-01-01\n";
    TChar* list = nullptr;
    // No file has been picked and neither variable is set, so there is nothing to describe.
    EXPECT_EQ(0x8000, fileKTSControl_getDecSLDescription(&list));
    mdlSystem_defineCfgVar(u"KTS_STREETLIGHTS_DEF_FILE", wide(definitions).c_str(), CFGLEVEL_Application);
    mdlSystem_defineCfgVar(u"KTS_STREETLIGHTS_VALID_FILE", wide(validation).c_str(), CFGLEVEL_Application);
    ASSERT_EQ(0, fileKTSControl_getDecSLDescription(&list));
    ASSERT_NE(nullptr, list);
    // For each file the list gives name, revision and date, definition file first. The names
    // appear with a capital first letter, though the files are called def.ctl and valid.ctl.
    EXPECT_EQ(u"Def.ctl, 5, 2024-02-02, Valid.ctl, 9, 2025-01-01", std::u16string(list));
    // The list belongs to the caller and has to be freed before the pointer is used for the next
    // one.
    tlStringDynamic_free(&list);

    // A picked file takes the variable's place.
    std::string picked = temp.str() + "/picked.ctl";
    std::ofstream(picked) << "REVISION = 12, 2026-06-06\n";
    // The first call is refused before it reaches the picker, so this one answer is still there
    // for the second call.
    dgnhost_queueFileDialogAnswer(wide(picked).c_str());
    cmd_ktsce_decstreetlight_importvalidation(u"");
    EXPECT_EQ(0, dgnhost_fileDialogCount());  // not logged in: no picker
    gSettings.biDatabaseLogin = 1;
    cmd_ktsce_decstreetlight_importvalidation(u"");
    gSettings.biDatabaseLogin = 0;
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(u"Import Dunmarra Grid Decorative Street Lights Validation Control File", r->title);
    ASSERT_EQ(0, fileKTSControl_getDecSLDescription(&list));
    // Only the validation half changes; the definition file still comes from its variable.
    EXPECT_EQ(u"Def.ctl, 5, 2024-02-02, Picked.ctl, 12, 2026-06-06", std::u16string(list));
    tlStringDynamic_free(&list);
    // Both runs queue the placement.
    ASSERT_EQ(2, dgnhost_commandQueueCount());
    EXPECT_EQ(0x0C020100u, dgnhost_getQueuedCommand(1)->commandNumber);
}

}  // namespace
