// The flat candidate list, its scores and the rows of the match list.
#include "conformTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "comSymbMatchCell.h"
#include "conformFunc.h"
#include "flatList.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "scan.h"

using namespace conformTest;

namespace {

struct Candidates : ConformFixture
{
    // The head node carries no member, so the walk starts at its successor. A null list gives an
    // empty result.
    std::vector<std::string> names(TLLIB_LINKEDLISTNODE* list)
    {
        std::vector<std::string> out;
        for (TLLIB_LINKEDLISTNODE* node = list ? list->next : nullptr; node; node = node->next)
            out.push_back(static_cast<FlatFeatureEntry*>(node->member)->settings.name);
        return out;
    }
    // The rows of a list model: "name|score" with "(off)" for disabled rows.
    static std::vector<std::string> rows(ListModel* model)
    {
        std::vector<std::string> out;
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
            std::string text;
            // The columns are joined with a bar. The enabled state is taken from the first column
            // alone, so "(off)" follows the name and not the score.
            for (int column = 0; column < mdlListModel_getColumnCount(model); ++column) {
                const WChar* value = nullptr;
                ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
                mdlListCell_getStringValue(cell, &value);
                text += (column ? "|" : "") + utf8(value ? value : u"");
                if (column == 0 && !mdlListCell_isEnabled(cell))
                    text += "(off)";
            }
            out.push_back(text);
        }
        return out;
    }
};

// The group, the flagged feature, the one of the element type and the separator stay out, while
// the group's child Kerb is kept in its place before Lane. With -1 the list takes the types that
// remain; a given type narrows it further, here from four entries to two.
TEST_F(Candidates, TheFlatListKeepsTheTreesOrderWithoutWhatCannotBeACandidate)
{
    TLLIB_SYMBOLOGYFEATURE* group = addGroup(table, table, "Kerbs");
    addFeature(table, group, body("Kerb", FEATURE_TYPE_LINEAR, "Roads"));
    addFeature(table, group, body("Flagged", FEATURE_TYPE_LINEAR, "Roads"), FEATURE_FLAG_FLAGGED);
    addFeature(table, table, body("Lane", FEATURE_TYPE_LINEAR, "Roads"));
    addFeature(table, table, body("Other", FEATURE_TYPE_ELEMENT, "Roads"));
    addFeature(table, table, body("Divider", FEATURE_TYPE_SEPARATOR, nullptr));
    addFeature(table, table, body("Label", FEATURE_TYPE_TEXT, "Roads"));
    addFeature(table, table, body("Hydrant", FEATURE_TYPE_CELL, "Roads"));

    TLLIB_LINKEDLISTNODE* all = flatList_createList(table, -1);
    EXPECT_EQ(names(all), (std::vector<std::string>{"Kerb", "Lane", "Label", "Hydrant"}));
    TLLIB_LINKEDLISTNODE* linear = flatList_createList(table, FEATURE_TYPE_LINEAR);
    EXPECT_EQ(names(linear), (std::vector<std::string>{"Kerb", "Lane"}));
    // The id is looked up in the tree and then used on the flat list, which shows that both share
    // the same numbering.
    int laneId = feature_getByFullName(table, u"Lane", false, false)->id;
    ASSERT_NE(flatList_getMemberById(all, laneId), nullptr);
    EXPECT_STREQ(flatList_getMemberById(all, laneId)->name, "Lane");
    EXPECT_EQ(flatList_getMemberById(all, 9999), nullptr);
    FlatListCount count{0, FEATURE_TYPE_LINEAR, 0};
    // Starts after the head, whose member is not a feature entry.
    tlList_processMembers(all->next, flatListFunc_countMatches, &count);
    EXPECT_EQ(count.count, 2);
    flatList_destroyList(&all);
    flatList_destroyList(&linear);
    // Destroying through the pointer's address also clears it, so a later check for null is
    // reliable.
    EXPECT_EQ(all, nullptr);
}

// Method 0 prints the passed count with two digits: 7 gives "07". Method 1 prints the share of
// passed tests: 3 of 4 gives "75%", and no tests at all gives "00%" without dividing by zero.
// Method 2 pads to three places; its 75 is the third value, 300, spread over the four tests, where
// method 1 would give 50.
TEST_F(Candidates, ScoreTexts)
{
    struct Case
    {
        MATCH_SCORE score;
        int method;
        const char* text;
    } cases[] = {
        {{0, 0, 0}, 1, "00%"},    {{3, 1, 0}, 1, "75%"},  {{7, 2, 0}, 0, "07"},
        {{2, 2, 300}, 2, " 75%"}, {{0, 0, 0}, 2, "  0%"},
    };
    for (const Case& c : cases) {
        TChar text[32];
        conformFunc_formatScore(text, &c.score, c.method);
        EXPECT_EQ(utf8(text), c.text);
    }
}

TEST_F(Candidates, AttributeScoresOfALine)
{
    TLLIB_SYMBOLOGYDIALOG road = body("Road", FEATURE_TYPE_LINEAR, "Roads", 3);
    TLLIB_SYMBOLOGYDIALOG none = body("None", FEATURE_TYPE_LINEAR, nullptr);
    // An empty type mask accepts no element type, so this feature fails the type test, its only
    // one.
    std::memset(none.elmTypeMask, 0, sizeof(none.elmTypeMask));
    FlatFeatureEntry entry{};
    ELEMENT_SYMBOLOGY line{};
    std::strcpy(line.levelName, "Roads");
    line.colour = 5;
    line.elmType = 3;
    line.isOpen = 1;
    entry.settings = road;
    // The score in the entry is computed afresh, not added to: the same entry goes from 2 and 1 to
    // 0 and 1, and then to nothing at all for a group.
    flatListFunc_getMatchScore(&entry, &line);
    // The element type and the level pass, the colour fails.
    EXPECT_EQ(entry.score.passed, 2);
    EXPECT_EQ(entry.score.failed, 1);
    entry.settings = none;
    flatListFunc_getMatchScore(&entry, &line);
    EXPECT_EQ(entry.score.passed, 0);
    EXPECT_EQ(entry.score.failed, 1);
    // A group scores nothing.
    entry.flags = FEATURE_FLAG_GROUP;
    flatListFunc_getMatchScore(&entry, &line);
    EXPECT_EQ(entry.score.passed + entry.score.failed, 0);
}

// The attribute tests beyond level, colour, weight and style: each case
// switches one test on in a feature that checks only its element type (one
// passed test already) and gives the element a value that passes or fails;
// the counts are the tests passed and failed at drawing scale 2.
namespace {
// setup is a plain function pointer, so the lambdas in the table cannot capture. They change the
// two records they are given, and reach anything else, such as the switch for ranges, through the
// global gSettings.
struct AttributeCase
{
    const char* what;
    int featureType;
    void (*setup)(TLLIB_SYMBOLOGYDIALOG&, ELEMENT_SYMBOLOGY&);
    int passed;
    int failed;
};
// When adding a row, start from 1 passed for the element type and add one for each test the setup
// switches on, unless the row shows that it is skipped or counts differently.
const AttributeCase ATTRIBUTE_CASES[] = {
    {"custom style scale equal", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         // Style name and scale are separate tests, so a match in both gives 1 + 1 + 1 = 3.
         s.lineStyleToggle = s.lineStyleScaleToggle = 1;
         std::strcpy(s.symbology.lineStyle, "Dashes");
         std::strcpy(e.lineStyle, "Dashes");
         s.symbology.lineStyleScale = e.lineStyleScale = 2.0;
     },
     3, 0},
    {"custom style scale differs", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.lineStyleToggle = s.lineStyleScaleToggle = 1;
         std::strcpy(s.symbology.lineStyle, "Dashes");
         std::strcpy(e.lineStyle, "Dashes");
         // Only the scale is wrong; the name still earns its pass, hence 2 and 1.
         s.symbology.lineStyleScale = 2.0;
         e.lineStyleScale = 3.0;
     },
     2, 1},
    {"style scale by the drawing scale", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.lineStyleToggle = s.lineStyleScaleToggle = 1;
         std::strcpy(s.symbology.lineStyle, "Dashes");
         std::strcpy(e.lineStyle, "Dashes");
         // With this switch the required scale is multiplied by the drawing scale: 1.5 x 2 = 3.0,
         // equal to the element's.
         s.symbology.lineStyleScaleByScale = 1;
         s.symbology.lineStyleScale = 1.5;
         e.lineStyleScale = 3.0;  // at drawing scale 2
     },
     3, 0},
    {"no scale test for a standard style", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.lineStyleToggle = s.lineStyleScaleToggle = 1;
         // A numbered style takes no scale test. The scales 2.0 and 3.0 differ, yet nothing fails
         // and nothing is added beyond type and style.
         std::strcpy(s.symbology.lineStyle, "2");
         std::strcpy(e.lineStyle, "2");
         s.symbology.lineStyleScale = 2.0;
         e.lineStyleScale = 3.0;
     },
     2, 0},
    {"model in the list", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.modelNameToggle = 1;
         // The names are separated by commas and may hold wildcards; "Sheet 2" passes through the
         // second entry.
         std::strcpy(s.symbology.modelName, "Plan,Sheet*");
         std::strcpy(e.modelName, "Sheet 2");
     },
     2, 0},
    {"model not in the list", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.modelNameToggle = 1;
         std::strcpy(s.symbology.modelName, "Plan,Sheet*");
         std::strcpy(e.modelName, "Detail");
     },
     1, 1},
    {"attribute differs", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.userDataToggle = 1;
         s.symbology.userDataSignature = 22245;
         e.userDataSignature = 7;
     },
     1, 1},
    {"user data starts with the feature's", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.userDataContentToggle = 1;
         // In this mode the feature's bytes need only open the element's data, so "AB" accepts
         // "ABC". The data are bytes with a length and no terminator, which is why memcpy is used
         // and both lengths are set.
         s.symbology.userDataMatchMode = 2;
         std::memcpy(s.symbology.userData, "AB", 2);
         s.symbology.userDataLength = 2;
         std::memcpy(e.userData, "ABC", 3);
         e.userDataLength = 3;
     },
     2, 0},
    {"user data does not", FEATURE_TYPE_LINEAR,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.userDataContentToggle = 1;
         s.symbology.userDataMatchMode = 2;
         std::memcpy(s.symbology.userData, "AB", 2);
         s.symbology.userDataLength = 2;
         // The bytes occur here too, but not at the start, so the test fails.
         std::memcpy(e.userData, "XAB", 3);
         e.userDataLength = 3;
     },
     1, 1},
    {"text colour and its override", FEATURE_TYPE_TEXT,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         // One toggle brings two tests. The colours agree at 4 and pass, but the feature has the
         // override flag set and the element does not, which is the one failure.
         s.textColourToggle = 1;
         s.symbology.noteColourDiffers = 1;
         s.symbology.textColour = e.textColour = 4;
     },
     2, 1},
    {"text style by its range", FEATURE_TYPE_TEXT,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.textStyleToggle = 1;
         std::strcpy(s.symbology.textStyle, "Notes");
         // The element's "Labels" is not the required "Notes", but it is listed in the range, and
         // that is enough for a single pass.
         std::strcpy(s.textStyleRange, "Notes*,Labels");
         s.textStyleRangeToggle = 1;
         std::strcpy(e.textStyle, "Labels");
     },
     2, 0},
    // A hatch: spacing passes, the angle fails, the colour is not
    // tested as the element's pattern does not carry it.
    {"hatch", FEATURE_TYPE_HATCH,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         // The required spacing grows with the drawing scale, 0.5 x 2 = 1.0, and passes; the angle
         // of 30 against 45 fails. The colours 4 and 9 would fail as well, but with these modifier
         // bits the colour is left out of the count.
         s.hatchSpacingToggle = s.hatchAngleToggle = s.hatchColourToggle = 1;
         s.symbology.patternSpacing1 = 0.5;  // at drawing scale 2
         e.patternSpacing1 = 1.0;
         s.symbology.patternAngle1 = 45;
         e.patternAngle1 = 30;
         s.symbology.hatchColour = 4;
         e.hatchColour = 9;
         e.patternModifiers = 0x1 | 0x2;
     },
     2, 1},
    {"cross-hatch colour and weight", FEATURE_TYPE_HATCH,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         // With these modifier bits all three attributes are tested: the colour passes, the weight
         // of 1 against 2 fails, and the style passes because its case is ignored. With the type
         // that makes 3 and 1.
         s.hatchColourToggle = s.hatchWeightToggle = s.hatchStyleToggle = 1;
         s.symbology.hatchColour = e.hatchColour = 4;
         s.symbology.hatchWeight = 1;
         e.hatchWeight = 2;
         std::strcpy(s.symbology.hatchStyle, "ByLevel");
         std::strcpy(e.hatchStyle, "bylevel");
         e.patternModifiers = 0x80 | 0x100 | 0x200;
     },
     3, 1},
    // A dimension: style by range, stack offset at the drawing scale,
    // extension offset as a multiple of the text height, a symbol
    // terminator with another character, the font without regard to
    // case.
    {"dimension", FEATURE_TYPE_DIMENSION,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.dimStyleToggle = s.stackOffsetToggle = s.extensionOffsetToggle = 1;
         s.arrowSymbolToggle = s.dimFontToggle = 1;
         std::strcpy(s.symbology.dimStyle, "Civil");
         std::strcpy(s.dimStyleRange, "Civ*");
         s.dimStyleRangeToggle = 1;
         std::strcpy(e.dimStyle, "Civil 2");
         // The required stack offset of 5 becomes 10 at drawing scale 2 and so equals the
         // element's.
         s.symbology.dimStackOffset = 5;
         e.dimStackOffset = 10;
         e.dimTextHeight = 2;
         s.symbology.dimExtLineOffset = e.dimExtLineOffset = 1;
         s.symbology.dimArrow.symbolType = e.dimArrow.symbolType = 1;
         s.symbology.dimArrow.symbolChar = 'A';
         e.dimArrow.symbolChar = 'B';
         std::strcpy(s.symbology.dimFont, "Arial");
         std::strcpy(e.dimFont, "ARIAL");
     },
     // type, style, stack, extension, terminator type, its font,
     // the record's further setting, font; the character fails
     8, 1},
    {"dimension style without ranges", FEATURE_TYPE_DIMENSION,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.dimStyleToggle = 1;
         std::strcpy(s.symbology.dimStyle, "Civil");
         std::strcpy(s.dimStyleRange, "Civ*");
         s.dimStyleRangeToggle = 1;
         std::strcpy(e.dimStyle, "Civil 2");
         // With ranges off, "Civ*" is not consulted and "Civil" has to equal "Civil 2", which it
         // does not. The previous row passes the same pair of names because ranges are on there.
         gSettings.dialog.conform.scanType.iAllowRanges = 0;
     },
     1, 1},
    {"cell X and Y scales equal", FEATURE_TYPE_CELL,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         // Three toggles give three tests: X, Y, and X equal to Y. All hold, since 1.0 x 2 = 2.0,
         // which makes 4 with the type.
         s.cellScaleXToggle = s.cellScaleYToggle = s.specialFlag16 = 1;
         s.symbology.cellScale[0] = s.symbology.cellScale[1] = 1.0;
         e.cellScale[0] = e.cellScale[1] = 2.0;  // at the drawing scale 2
     },
     4, 0},
    {"cell Y scale differs and the scales are not equal", FEATURE_TYPE_CELL,
     [](TLLIB_SYMBOLOGYDIALOG& s, ELEMENT_SYMBOLOGY& e) {
         s.cellScaleXToggle = s.cellScaleYToggle = s.specialFlag16 = 1;
         s.symbology.cellScale[0] = s.symbology.cellScale[1] = 1.0;
         e.cellScale[0] = 2.0;
         // Y is 4.0 where 2.0 is required, and it also differs from X, so one wrong value fails
         // two tests.
         e.cellScale[1] = 4.0;
     },
     2, 2},
};
}  // namespace

TEST_F(Candidates, AttributeScoresOfTheFurtherTests)
{
    // The fixture leaves this switch off; it is turned on here for the hatch rows of the table.
    gSettings.config.bCheckPatterns = 1;
    for (const AttributeCase& c : ATTRIBUTE_CASES) {
        // Set again for each row, because a setup may change global settings: the dimension row
        // without ranges switches them off, and the cell rows after it must not inherit that.
        gSettings.ActiveScale = 2.0;
        gSettings.dialog.conform.scanType.iAllowRanges = 1;
        FlatFeatureEntry entry{};
        entry.settings = body("Feature", c.featureType, nullptr);
        ELEMENT_SYMBOLOGY element{};
        // Picks an element type that the feature's mask accepts, so the type test passes in all
        // rows: 33 is a dimension, 2 a cell, 6 a shape, 17 a text and 3 a line string or line-like
        // element for the linear rows.
        element.elmType = c.featureType == FEATURE_TYPE_DIMENSION ? 33
                          : c.featureType == FEATURE_TYPE_CELL    ? 2
                          : c.featureType == FEATURE_TYPE_HATCH   ? 6
                          : c.featureType == FEATURE_TYPE_TEXT    ? 17
                                                                  : 3;
        element.isOpen = 1;
        element.isHatched = c.featureType == FEATURE_TYPE_HATCH;
        // Runs after the defaults above, so a row may override them.
        c.setup(entry.settings, element);
        flatListFunc_getMatchScore(&entry, &element);
        EXPECT_EQ(entry.score.passed, c.passed) << c.what;
        EXPECT_EQ(entry.score.failed, c.failed) << c.what;
    }
}

// The library checks of a cell feature run only through the cell cache; a
// library that cannot be looked up fails the library test and counts each
// other library check both ways.
TEST_F(Candidates, CellLibraryScores)
{
    testSupport::TempDir cells{"cells"};
    // These variables outlive the fixture, which clears just its own log directory, so the test
    // deletes them at its end.
    mdlSystem_defineCfgVar(u"MS_CELL", (cells.u16() + u"/").c_str(), CFGLEVEL_User);
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cells.u16() + u"/cache/").c_str(), CFGLEVEL_User);
    FlatFeatureEntry entry{};
    entry.settings = body("Hydrant", FEATURE_TYPE_CELL, nullptr);
    entry.settings.cellLibraryToggle = 1;
    entry.settings.cellChecksumToggle = 1;
    std::strcpy(entry.settings.symbology.cellLibrary, "missing.cel");
    std::strcpy(entry.settings.symbology.cellName, "HYD");
    ELEMENT_SYMBOLOGY cell{};
    cell.elmType = 2;
    std::strcpy(cell.cellName, "HYD");
    // Without the cache the library and checksum toggles count for nothing, and the score is the
    // element type's single pass.
    gSettings.config.bCellCaching = 0;
    flatListFunc_getMatchScore(&entry, &cell);
    EXPECT_EQ(entry.score.passed, 1);  // the element type only
    EXPECT_EQ(entry.score.failed, 0);
    gSettings.config.bCellCaching = 1;
    flatListFunc_getMatchScore(&entry, &cell);
    // The type passes and the library fails. The checksum cannot be compared and counts once on
    // each side, which gives 2 and 2. The cell name adds nothing, because its toggle is off.
    EXPECT_EQ(entry.score.passed, 2);
    EXPECT_EQ(entry.score.failed, 2);
    mdlSystem_deleteCfgVar(u"MS_CELL");
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// A library that holds the cell: the library passes, and each further
// check compares the element with what the cache read from the library.
TEST_F(Candidates, CellLibraryScoresWhenTheLibraryHoldsTheCell)
{
    testSupport::TempDir cells{"cells"};
    mdlSystem_defineCfgVar(u"MS_CELL", (cells.u16() + u"/").c_str(), CFGLEVEL_User);
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cells.u16() + u"/cache/").c_str(), CFGLEVEL_User);
    gSettings.storageMode = StorageMode_Native;
    std::strcpy(gSettings.Discipline, "Roads");
    std::filesystem::path text = cells.path() / "hydrants.cel.txt";
    // The stream is closed at the end of the statement, so the conversion below reads a complete
    // file.
    std::ofstream(text) << "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n"
                           "model 1 \"HYD\" type=cell 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                           "el type=line lv=64 co=3 start=0,0,0 end=0,1000,0\n"
                           "end\n";
    std::filesystem::path library = cells.path() / "hydrants.cel";
    // The library is written as text for readability and then converted to the container format;
    // the cache lookup works on the converted file.
    ASSERT_EQ(
        dgnhost_convertDesignFile(text.u16string().c_str(), library.u16string().c_str(), DGNFILE_FORMAT_Container),
        SUCCESS);
    std::filesystem::last_write_time(library, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // What the cache knows of the cell.
    int named = 0, found = 0;
    UInt32 geometry = 0, levels = 0, fields = 0, components = 0;
    double modified = 0;
    // The record holds pointers to the locals above, so they must stay in scope for the lookup
    // that fills them.
    COMSYMBMATCH_CELL_INFO info{nullptr, &named, &found, &geometry, &levels, &modified, &fields, &components};
    // Run before the scoring to learn the geometry checksum the cache holds for the cell. Taking
    // it from here keeps the test independent of how the checksum is calculated.
    ASSERT_EQ(comSymbMatch_findCellInLibraryCached(u"hydrants.cel", u"HYD", TLSTRING_WILDCARD_LEVEL_FILENAME, &info,
                                                   false, false, true, true),
              0);
    // The call may return 0 without a cell, so the found flag is checked before the checksum is
    // used.
    ASSERT_EQ(found, 1);

    FlatFeatureEntry entry{};
    entry.settings = body("Hydrant", FEATURE_TYPE_CELL, nullptr);
    entry.settings.cellLibraryToggle = 1;
    entry.settings.cellNameToggle = 1;
    entry.settings.cellChecksumToggle = 1;
    std::strcpy(entry.settings.symbology.cellLibrary, "hydrants.cel");
    std::strcpy(entry.settings.symbology.cellName, "HYD");
    ELEMENT_SYMBOLOGY cell{};
    cell.elmType = 2;
    std::strcpy(cell.cellName, "HYD");
    cell.cellGeometryChecksum = geometry;
    gSettings.config.bCellCaching = 1;
    flatListFunc_getMatchScore(&entry, &cell);
    // Element type, cell name, library and geometry.
    EXPECT_EQ(entry.score.passed, 4);
    EXPECT_EQ(entry.score.failed, 0);
    // Another geometry than the library's cell: that check alone fails.
    cell.cellGeometryChecksum = geometry + 1;
    flatListFunc_getMatchScore(&entry, &cell);
    EXPECT_EQ(entry.score.passed, 3);
    EXPECT_EQ(entry.score.failed, 1);
    mdlSystem_deleteCfgVar(u"MS_CELL");
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// Turns candidates into rows of a private two-column list, name and score, with no dialog
// involved. Its model member hides the fixture's design model of the same name, so code in these
// tests sees the list, while open() still sets the inherited one.
struct MatchRows : Candidates
{
    ListModel* model = nullptr;
    void SetUp() override
    {
        // Has to run first: it zeroes gSettings and with it the error symbology and the score
        // method set below.
        Candidates::SetUp();
        model = mdlListModel_create(2);
        // The current error is an open line, so linear features are offered and text features are
        // not.
        gSettings.errorSymbology.elmType = 3;
        gSettings.errorSymbology.isOpen = 1;
        // Unscored entries therefore appear as "00%" in the expected rows.
        gSettings.dialog.conform.display.iScoreMethod = 1;
    }
    void TearDown() override
    {
        mdlListModel_destroy(model, true);
        Candidates::TearDown();
    }
    std::vector<std::string> copy(TLLIB_LINKEDLISTNODE* list)
    {
        // Emptied on each call, so a test can change a filter and compare the complete new rows.
        // The list must exist, as its head is read without a null check.
        mdlListModel_empty(model, true);
        for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next)
            conformFunc_copyMatchesToListModel(node->member, model);
        return rows(model);
    }
};

// The flat list contains all four features; the hiding is applied when rows are copied. At first
// only Road appears. The filter switch then adds Old, but not Mine, which carries the other hiding
// flag, and Label stays out because the error is a line.
TEST_F(MatchRows, HiddenFeaturesOnRequestInTheirColour)
{
    addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads"));
    addFeature(table, table, body("Old", FEATURE_TYPE_LINEAR, "Roads"), FEATURE_FLAG_HIDDEN);
    addFeature(table, table, body("Mine", FEATURE_TYPE_LINEAR, "Roads"), FEATURE_FLAG_HIDDEN_BY_USER);
    addFeature(table, table, body("Label", FEATURE_TYPE_TEXT, "Roads"));
    TLLIB_LINKEDLISTNODE* list = flatList_createList(table, -1);
    EXPECT_EQ(copy(list), (std::vector<std::string>{"Road|00%"}));
    gSettings.dialog.conform.filter.iShowFeatures = 1;
    EXPECT_EQ(copy(list), (std::vector<std::string>{"Road|00%", "Old|00%"}));
    // The revealed feature is told apart by text colour 5, while an ordinary row keeps the default
    // colour.
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(model, 1, 0)), 5);
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(model, 0, 0)), LISTCELL_COLOR_Default);
    Int32 id = -1;
    // The first info field of a name cell carries the feature's id, which ties a row back to its
    // feature without relying on the text.
    mdlListCell_getInfoField(mdlListModel_getCellAtIndexes(model, 1, 0), 0, &id);
    EXPECT_EQ(id, feature_getByFullName(table, u"Old", false, false)->id);
    flatList_destroyList(&list);
}

// The same filter text is tried in two modes. Mode 4 looks at the levels, finds "roads" in
// "Kerbs,Roads" regardless of case and keeps Kerb. Mode 1 looks at the feature names, and neither
// Kerb nor Wall contains it, so no row is left.
TEST_F(MatchRows, TheStringFilterByLevelName)
{
    TLLIB_SYMBOLOGYDIALOG kerb = body("Kerb", FEATURE_TYPE_LINEAR, "Kerbs,Roads");
    addFeature(table, table, kerb);
    addFeature(table, table, body("Wall", FEATURE_TYPE_LINEAR, "Walls"));
    TLLIB_LINKEDLISTNODE* list = flatList_createList(table, -1);
    CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    d.filter.biOn = 1;
    std::strcpy(d.stringFilter.cStringFilterA, "roads");
    d.stringFilter.iFilterMode = 4;
    EXPECT_EQ(copy(list), (std::vector<std::string>{"Kerb|00%"}));
    d.stringFilter.iFilterMode = 1;
    EXPECT_EQ(copy(list), std::vector<std::string>{});
    flatList_destroyList(&list);
}

TEST_F(MatchRows, EmptyListRowsAreAddedDisabled)
{
    // The rows are read from this dialog's own list and not from the fixture's list, so the dialog
    // has to be open before its pointers are fetched.
    MSDialog* dialog = openDialog();
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    ListModel* listModel = nullptr;
    ASSERT_EQ(conformDialog_getMatchesPtrs(nullptr, nullptr, &listModel), 0);
    gSettings.errorFilePos = 1;
    // The cases build on one another, as the table is not cleared between them: empty, then with a
    // text feature, then with a hidden linear one as well, and finally with a name filter that
    // matches nothing. Changing their order changes the messages.
    struct Case
    {
        void (*setUp)(TLLIB_SYMBOLOGYFEATURE*);
        const char* row;
    } cases[] = {
        {[](TLLIB_SYMBOLOGYFEATURE*) {}, "<No Features Are Currently Loaded>(off)|"},
        {[](TLLIB_SYMBOLOGYFEATURE* t) { addFeature(t, t, body("Label", FEATURE_TYPE_TEXT, "Roads")); },
         "<No Linear Features Are Currently Loaded>(off)|"},
        {[](TLLIB_SYMBOLOGYFEATURE* t) {
             addFeature(t, t, body("Hidden", FEATURE_TYPE_LINEAR, "Roads"), FEATURE_FLAG_HIDDEN);
         },
         "<No Visible Linear Features Are Currently Loaded>(off)|"},
        {[](TLLIB_SYMBOLOGYFEATURE*) {
             gSettings.dialog.conform.filter.biOn = 1;
             std::strcpy(gSettings.dialog.conform.stringFilter.cStringFilterA, "zzz");
             gSettings.dialog.conform.stringFilter.iFilterMode = 1;
         },
         "<No Matching Feature Names Found>(off)|"},
    };
    for (const Case& c : cases) {
        c.setUp(table);
        // The candidates are rebuilt from the table after each step, since the old list does not
        // know the feature just added.
        tlList_destroy(&gSettings.matchCandidates);
        gSettings.matchCandidates = flatList_createList(table, -1);
        conform_showMatches();
        // The message takes the name column of a disabled row, so that it cannot be chosen, and
        // its score column is empty.
        EXPECT_EQ(rows(listModel), std::vector<std::string>{c.row});
    }
    gSettings.errorFilePos = 0;
    (void)dialog;
}

// Rows that are not features use the same two columns. A plain text or a file name leaves the
// score empty, while the other two forms write the given number as a percentage.
TEST_F(MatchRows, TheRowsOfTheFixes)
{
    EXPECT_EQ(conformFunc_copyOneStringToListModel(u"Plain", model), 0);
    EXPECT_EQ(conformFunc_copyStringToListModel(u"Scored", 42, model), 0);
    EXPECT_EQ(conformFunc_copyFormattedStringToListModel(u"Add cell '%s'", u"DOOR", 10, model), 0);
    EXPECT_EQ(conformFunc_copyRefFileToListModel(u"walls.dgn", model), 0);
    EXPECT_EQ(rows(model), (std::vector<std::string>{"Plain|", "Scored|42%", "Add cell 'DOOR'|10%", "walls.dgn|"}));
    // One slot is needed for each entry of the comma-separated list, three here.
    int scores[3];
    // The return value is the number of entries scored. With this last argument "PLAN" scores 0
    // against "plan", so the comparison minds case, and the exact entry scores 100.
    EXPECT_EQ(conformFunc_getStringMatchScores(u"PLAN,plan,XYZ", u"plan", u",", scores, true), 3);
    EXPECT_EQ(scores[0], 0);
    EXPECT_EQ(scores[1], 100);
    EXPECT_EQ(scores[2], 0);
}

TEST_F(MatchRows, OneCellInstanceAllowed)
{
    ConformCellCount counting{false, 0, 0};
    for (UInt32 position : {5u, 5u, 9u, 12u})
        EXPECT_EQ(conformFunc_checkCellCountIsOne(position, &counting), 0);
    // Without the limit each call is counted, the repeated position 5 included, and none of them
    // stops the scan.
    EXPECT_EQ(counting.count, 4);
    ConformCellCount one{true, 0, 0};
    EXPECT_EQ(conformFunc_checkCellCountIsOne(5, &one), 0);
    EXPECT_EQ(conformFunc_checkCellCountIsOne(5, &one), 0);
    EXPECT_EQ(conformFunc_checkCellCountIsOne(9, &one), 0);
    EXPECT_EQ(conformFunc_checkCellCountIsOne(12, &one), 0x8000);
}

}  // namespace

namespace {

struct ElementSteps : Candidates
{};

TEST_F(ElementSteps, SelectAndDeleteTheFirstOrNextElement)
{
    // The elements are numbered 1 to 3 in file order; the steps below are checked against these
    // positions.
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,5 end=10,5\n"
         "el 3 type=line lv=65 co=3 start=0,9 end=10,9\n");
    ConformElementStep step{};
    // The scan hands the step record to the callback through its last argument, and the position
    // found comes back in it.
    scan_processAllElements(conformFunc_selectFirstElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 1u);
    EXPECT_TRUE(mdlSelect_isElementSelected(1, model));
    // The first value is the position to continue after, so 2 leads to element 3. The found
    // position is cleared along with it, so an old result cannot pass for a new one.
    step = ConformElementStep{2, 0};
    scan_processAllElements(conformFunc_selectNextElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 3u);
    // Continues after element 1, so element 2 is the one deleted and element 1 is left for the
    // last step.
    step = ConformElementStep{1, 0};
    scan_processAllElements(conformFunc_deleteNextElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 2u);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 2), SUCCESS);
    // A deleted element can still be read at its position; the flag is what tells that it is gone.
    EXPECT_TRUE(element.ehdr.flags & ELMFLAG_Deleted);
    // The record is cleared because the search starts from the beginning of the model again, where
    // element 1 is still present.
    step = ConformElementStep{};
    scan_processAllElements(conformFunc_deleteFirstElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 1u);
}

}  // namespace

namespace {

TEST_F(Candidates, AttributeScoresOfRangesAnglesAndTexts)
{
    // One text element serves all the cases; they alter the feature's settings and leave the
    // element alone.
    ELEMENT_SYMBOLOGY text{};
    std::strcpy(text.levelName, "Roads");
    text.elmType = 17;
    std::strcpy(text.textString, "MAIN ST");
    text.angleZ = 180;
    struct Case
    {
        const char* name;
        void (*set)(TLLIB_SYMBOLOGYDIALOG&);
        int passed, failed;
    } cases[] = {
        // Type alone.
        {"type", [](TLLIB_SYMBOLOGYDIALOG&) {}, 1, 0},
        // A colour in the range passes only with ranges allowed.
        {"colour range",
         [](TLLIB_SYMBOLOGYDIALOG& b) {
             b.colourToggle = 1;
             b.symbology.colour = 1;
             b.colourRangeToggle = 1;
             // The required colour is 1 and the element has 4. The range lists 4, and ranges are
             // switched on for this case, so the colour passes.
             std::strcpy(b.colourRange, "0,4");
             gSettings.dialog.conform.scanType.iAllowRanges = 1;
         },
         2, 0},
        // The text patterns: a match is worth two.
        {"pattern",
         [](TLLIB_SYMBOLOGYDIALOG& b) {
             b.textStringToggle = 1;
             b.textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
             // The patterns are alternatives separated by a backquote. "ROAD*" misses "MAIN ST"
             // and "MAIN*" matches it; the match counts two, which with the type makes 3.
             std::strcpy(b.symbology.textString, "ROAD*`MAIN*");
         },
         3, 0},
        // Upper case required.
        {"case",
         [](TLLIB_SYMBOLOGYDIALOG& b) {
             b.textStringCaseToggle = 1;
             b.textStringCase = 3;
         },
         1, 1},
        // Upside-down text fails the upright test; a Z angle near enough passes.
        {"angles",
         [](TLLIB_SYMBOLOGYDIALOG& b) {
             b.normalisedAngleToggle = 1;
             b.angleToggle = 1;
             // The element's angle is 180, a tenth of a degree off, and passes as near enough.
             // Together with the type that is 2 passed, and the upright test is the 1 failed.
             b.symbology.angleZ = 180.1;
         },
         2, 1},
    };
    for (const Case& c : cases) {
        // Ranges are switched off before the setup runs, so the colour case can turn them on for
        // itself and the cases after it start without them.
        gSettings.dialog.conform.scanType.iAllowRanges = 0;
        FlatFeatureEntry entry{};
        entry.settings = body("Label", FEATURE_TYPE_TEXT, nullptr);
        c.set(entry.settings);
        text.colour = 4;
        flatListFunc_getMatchScore(&entry, &text);
        EXPECT_EQ(entry.score.passed, c.passed) << c.name;
        EXPECT_EQ(entry.score.failed, c.failed) << c.name;
    }
}

}  // namespace
