// The flat candidate list, its scores and the rows of the match list.
#include "conformTestSupport.h"

#include "conformFunc.h"
#include "flatList.h"
#include "msListModel.h"
#include "scan.h"

using namespace conformTest;

namespace {

struct Candidates : ConformFixture
{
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
    int laneId = feature_getByFullName(table, u"Lane", false, false)->id;
    ASSERT_NE(flatList_getMemberById(all, laneId), nullptr);
    EXPECT_STREQ(flatList_getMemberById(all, laneId)->name, "Lane");
    EXPECT_EQ(flatList_getMemberById(all, 9999), nullptr);
    FlatListCount count{0, FEATURE_TYPE_LINEAR, 0};
    tlList_processMembers(all->next, flatListFunc_countMatches, &count);
    EXPECT_EQ(count.count, 2);
    flatList_destroyList(&all);
    flatList_destroyList(&linear);
    EXPECT_EQ(all, nullptr);
}

TEST_F(Candidates, ScoreTexts)
{
    struct Case
    {
        MATCH_SCORE score;
        int method;
        const char* text;
    } cases[] = {
        {{0, 0, 0}, 1, "00%"},   {{3, 1, 0}, 1, "75%"},  {{7, 2, 0}, 0, "07"},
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
    std::memset(none.elmTypeMask, 0, sizeof(none.elmTypeMask));
    FlatFeatureEntry entry{};
    ELEMENT_SYMBOLOGY line{};
    std::strcpy(line.levelName, "Roads");
    line.colour = 5;
    line.elmType = 3;
    line.isOpen = 1;
    entry.settings = road;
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

struct MatchRows : Candidates
{
    ListModel* model = nullptr;
    void SetUp() override
    {
        Candidates::SetUp();
        model = mdlListModel_create(2);
        gSettings.errorSymbology.elmType = 3;
        gSettings.errorSymbology.isOpen = 1;
        gSettings.dialog.conform.display.iScoreMethod = 1;
    }
    void TearDown() override
    {
        mdlListModel_destroy(model, true);
        Candidates::TearDown();
    }
    std::vector<std::string> copy(TLLIB_LINKEDLISTNODE* list)
    {
        mdlListModel_empty(model, true);
        for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next)
            conformFunc_copyMatchesToListModel(node->member, model);
        return rows(model);
    }
};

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
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(model, 1, 0)), 5);
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(model, 0, 0)), LISTCELL_COLOR_Default);
    Int32 id = -1;
    mdlListCell_getInfoField(mdlListModel_getCellAtIndexes(model, 1, 0), 0, &id);
    EXPECT_EQ(id, feature_getByFullName(table, u"Old", false, false)->id);
    flatList_destroyList(&list);
}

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
    MSDialog* dialog = openDialog();
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    ListModel* listModel = nullptr;
    ASSERT_EQ(conformDialog_getMatchesPtrs(nullptr, nullptr, &listModel), 0);
    gSettings.errorFilePos = 1;
    struct Case
    {
        void (*setUp)(TLLIB_SYMBOLOGYFEATURE*);
        const char* row;
    } cases[] = {
        {[](TLLIB_SYMBOLOGYFEATURE*) {}, "<No Features Are Currently Loaded>(off)|"},
        {[](TLLIB_SYMBOLOGYFEATURE* t) {
             addFeature(t, t, body("Label", FEATURE_TYPE_TEXT, "Roads"));
         },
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
        tlList_destroy(&gSettings.matchCandidates);
        gSettings.matchCandidates = flatList_createList(table, -1);
        conform_showMatches();
        EXPECT_EQ(rows(listModel), std::vector<std::string>{c.row});
    }
    gSettings.errorFilePos = 0;
    (void)dialog;
}

TEST_F(MatchRows, TheRowsOfTheFixes)
{
    EXPECT_EQ(conformFunc_copyOneStringToListModel(u"Plain", model), 0);
    EXPECT_EQ(conformFunc_copyStringToListModel(u"Scored", 42, model), 0);
    EXPECT_EQ(conformFunc_copyFormattedStringToListModel(u"Add cell '%s'", u"DOOR", 10, model), 0);
    EXPECT_EQ(conformFunc_copyRefFileToListModel(u"walls.dgn", model), 0);
    EXPECT_EQ(rows(model),
              (std::vector<std::string>{"Plain|", "Scored|42%", "Add cell 'DOOR'|10%", "walls.dgn|"}));
    int scores[3];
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
{
};

TEST_F(ElementSteps, SelectAndDeleteTheFirstOrNextElement)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,5 end=10,5\n"
         "el 3 type=line lv=65 co=3 start=0,9 end=10,9\n");
    ConformElementStep step{};
    scan_processAllElements(conformFunc_selectFirstElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 1u);
    EXPECT_TRUE(mdlSelect_isElementSelected(1, model));
    step = ConformElementStep{2, 0};
    scan_processAllElements(conformFunc_selectNextElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 3u);
    step = ConformElementStep{1, 0};
    scan_processAllElements(conformFunc_deleteNextElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 2u);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 2), SUCCESS);
    EXPECT_TRUE(element.ehdr.flags & ELMFLAG_Deleted);
    step = ConformElementStep{};
    scan_processAllElements(conformFunc_deleteFirstElm, nullptr, 0, 0, false, nullptr, model, false, false, nullptr,
                            nullptr, nullptr, false, nullptr, &step);
    EXPECT_EQ(step.foundPos, 1u);
}

}  // namespace

namespace {

TEST_F(Candidates, AttributeScoresOfRangesAnglesAndTexts)
{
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
             std::strcpy(b.colourRange, "0,4");
             gSettings.dialog.conform.scanType.iAllowRanges = 1;
         },
         2, 0},
        // The text patterns: a match is worth two.
        {"pattern",
         [](TLLIB_SYMBOLOGYDIALOG& b) {
             b.textStringToggle = 1;
             b.textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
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
             b.symbology.angleZ = 180.1;
         },
         2, 1},
    };
    for (const Case& c : cases) {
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
