// The CSV and fixed-width import: rows into features and groups, every
// field code's cell rule, and where the entries land in the loaded tables.
#include <gtest/gtest.h>

#include "importFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fileCSV.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The last test defines this dialog with a single list box. The row selected there decides where
// imported entries are pasted.
constexpr int EDITOR_DIALOG = 1;
constexpr int EDITOR_LIST = 36800;

// Fixture whose fields are the arguments of import(), so a test sets them before the call. Entries
// go into gSettings.featureTableRoot, and the tests compare the resulting tree as text.
struct CSVImport : ::testing::Test
{
    testSupport::TempDir dir{"csvimport"};
    // The tests keep 3, apart from the level range test: its 0 lets a level cell also give the
    // range.
    int wildcardLevel = 3;
    double skipLines = 0;
    std::string separator = "{Comma}";
    std::string comment = "#";
    // Left empty, a null pointer is passed and the separator divides the cells. For fixed width it
    // needs one entry per code.
    std::vector<int32_t> widths;

    void SetUp() override
    {
        reset();
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"EDGE\" code=1\n"
                                         "level 66 \"KERB\" code=12\n"
                                         "end\n",
                                         nullptr),
                  0);
        importFixture::loginWithTable();
    }
    void TearDown() override
    {
        reset();
        dgnhost_resetActiveModel();
    }
    static void reset() { importFixture::reset(); }

    std::string write(const std::string& text, const char* name = "in.csv")
    {
        return importFixture::writeFile(dir.path(), name, text).string();
    }
    int import(const std::string& text, std::vector<int32_t> codes)
    {
        // The number of codes is also the number of columns: the first code says what the first
        // cell means, and so on.
        std::string file = write(text);
        return fileCSV_importReadCSVFile(gSettings.featureTableRoot, wide(file).c_str(), static_cast<int>(codes.size()),
                                         separator.c_str(), "\"", "", comment.c_str(), skipLines, codes.data(),
                                         widths.empty() ? nullptr : widths.data(), 0, wildcardLevel, "UTF-8");
    }
    static std::string tree() { return importFixture::tree(); }
    static TLLIB_SYMBOLOGYFEATURE* first() { return gSettings.featureTableRoot->firstChild; }
    // The settings of the one feature a single data line gives.
    TLLIB_SYMBOLOGYDIALOG& only(const std::string& line, std::vector<int32_t> codes)
    {
        // The import adds to the table already there, and first() returns its first entry. A test
        // that calls this twice must put in a new table between the calls, or it would read the
        // earlier feature again. The returned reference ends with the old table.
        EXPECT_EQ(import(line + "\n", codes), 0);
        EXPECT_NE(first(), nullptr);
        return first()->settings;
    }
};
}  // namespace

TEST_F(CSVImport, HeaderLineIsSkippedOrReadAsData)
{
    skipLines = 1;
    ASSERT_EQ(import("Feature Name,Level\nKerb,EDGE\n", {2, 4}), 0);
    EXPECT_EQ(tree(), "Kerb\n");
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    skipLines = 0;
    ASSERT_EQ(import("Feature Name,Level\nKerb,EDGE\n", {2, 4}), 0);
    // With nothing skipped, the header is an ordinary row: a feature called "Feature Name" on a
    // level called "Level".
    EXPECT_EQ(tree(), "Feature Name\nKerb\n");
    EXPECT_STREQ(first()->settings.symbology.levelName, "Level");
    EXPECT_EQ(first()->settings.levelToggle, 1);
}

TEST_F(CSVImport, NameOnlyLinesStartGroupsAtTheTop)
{
    // A row with a name and an empty level starts a group that takes the rows after it. "Water,"
    // does so again and lands beside Roads, not inside it. In the tree text a "+" marks a group.
    ASSERT_EQ(import("Roads,\nKerb,EDGE\nCentre,EDGE\nWater,\nPipe,KERB\n", {2, 4}), 0);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n  Centre\n+Water\n  Pipe\n");
    // A line with neither a name nor a counted cell adds nothing.
    TLLIB_SYMBOLOGYFEATURE* water = first()->next;
    EXPECT_STREQ(water->firstChild->settings.symbology.levelName, "KERB");
}

TEST_F(CSVImport, IdsRebuildTheHierarchyAndIdZeroIsTheRoot)
{
    // Feature ID, Parent ID, name, level; the ids are not in pre-order, so
    // a child finds its parent only when the ids stay as read.
    ASSERT_EQ(import("0,0,Imported,\n"
                     "70,0,Water,\n"
                     "40,0,Roads,\n"
                     "41,40,Kerb,EDGE\n"
                     "71,70,Pipe,KERB\n"
                     "42,40,Centre,EDGE\n",
                     {24, 25, 2, 4}),
              0);
    // The row with id 0 stands for the table itself, so "Imported" is not an entry. Water stays
    // ahead of Roads as in the file, although 70 is greater than 40. Centre comes after Pipe in
    // the file but goes to Roads by its parent id 40.
    EXPECT_EQ(tree(), "+Water\n  Pipe\n+Roads\n  Kerb\n  Centre\n");
}

TEST_F(CSVImport, FeatureTypeCells)
{
    struct Case
    {
        const char* cell;
        int type;
    } cases[] = {{"Cell", FEATURE_TYPE_CELL},
                 {"Text", FEATURE_TYPE_TEXT},
                 {"Anno", FEATURE_TYPE_TEXT},
                 {"2101", FEATURE_TYPE_TEXT},
                 {"HATCH", FEATURE_TYPE_SHAPE},
                 {"Dimension", FEATURE_TYPE_DIMENSION},
                 {"Line", FEATURE_TYPE_LINEAR},
                 {"-", FEATURE_TYPE_SEPARATOR},
                 // The export writes the type as its number.
                 {"6", FEATURE_TYPE_DIMENSION},
                 {"0", FEATURE_TYPE_CELL},
                 {"42", FEATURE_TYPE_ELEMENT}};
    // Every row has a level cell, which makes it a feature like "Kerb,EDGE" and not the start of a
    // group.
    std::string text;
    for (const Case& c : cases)
        text += std::string("F,") + c.cell + ",EDGE\n";
    ASSERT_EQ(import(text, {2, 18, 4}), 0);
    // The features keep the order of the rows, so f and the table of cases advance together.
    const TLLIB_SYMBOLOGYFEATURE* f = first();
    for (const Case& c : cases) {
        ASSERT_NE(f, nullptr) << c.cell;
        // Words and numbers are both understood: "Dimension" and "6" give the same type, "2101" is
        // a text, and a number such as "42" ends up as the general element type.
        EXPECT_EQ(f->settings.featureType, c.type) << c.cell;
        f = f->next;
    }
}

TEST_F(CSVImport, ElementTypeCells)
{
    // A bare number sets the element type, marks that type in the mask, and decides the feature
    // type too, as there is no type column.
    TLLIB_SYMBOLOGYDIALOG& plain = only("Label,17", {2, 22});
    EXPECT_EQ(plain.symbology.elmType, 17u);
    EXPECT_EQ(plain.featureType, feature_getFeatureType(17, false));
    EXPECT_EQ(plain.elmTypeMask[17], 1);
    // `plain` refers into the table destroyed here, so its checks have to come before this line.
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    // The list holds a comma, which is also the separator, so the cell has to be enclosed. This is
    // the form the export writes.
    TLLIB_SYMBOLOGYDIALOG& ranged = only("Label,\"17 [7,17]\"", {2, 22});
    EXPECT_EQ(ranged.symbology.elmType, 17u);
    std::vector<int> marked;
    // Collecting the marked types also shows that none was set beyond the two in the list: the
    // brackets name 7 and 17, not a range between them.
    for (int t = 0; t < 111; ++t)
        if (ranged.elmTypeMask[t])
            marked.push_back(t);
    EXPECT_EQ(marked, (std::vector<int>{7, 17}));
}

TEST_F(CSVImport, FontCellSetsTheTypeOnlyWithoutATypeColumn)
{
    // With no type column the font makes the feature a text. Below, the cell "Line" decides the
    // type instead, and the font is still stored with its toggle on.
    EXPECT_EQ(only("Label,Arial", {2, 12}).featureType, FEATURE_TYPE_TEXT);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYDIALOG& typed = only("Label,Arial,Line", {2, 12, 18});
    EXPECT_EQ(typed.featureType, FEATURE_TYPE_LINEAR);
    EXPECT_STREQ(typed.symbology.fontName, "Arial");
    EXPECT_EQ(typed.fontToggle, 1);
}

TEST_F(CSVImport, TextScaleForms)
{
    // Width and height can come as "2 x 3" or with TW and TH. A single number, bare or after TX,
    // counts for both, so "2.5" gives 2.5 by 2.5.
    ASSERT_EQ(import("A,2 x 3\nB,TW=2 TH=3\nC,2.5\nD,TX=4\n", {2, 9}), 0);
    struct Case
    {
        double width, height;
    } expected[] = {{2, 3}, {2, 3}, {2.5, 2.5}, {4, 4}};
    const TLLIB_SYMBOLOGYFEATURE* f = first();
    for (const Case& c : expected) {
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(f->settings.symbology.textWidth, c.width) << f->settings.name;
        EXPECT_DOUBLE_EQ(f->settings.symbology.textHeight, c.height) << f->settings.name;
        EXPECT_EQ(f->settings.textWidthToggle, 1);
        // The columns are a name and a scale only, so the text type comes from the scale cell.
        EXPECT_EQ(f->settings.featureType, FEATURE_TYPE_TEXT);
        f = f->next;
    }
}

TEST_F(CSVImport, RgbColourGivesTheIndexOfTheColour)
{
    // The stand-in's default table has pure red at index 3.
    EXPECT_EQ(only("Label,FF0000", {2, 33}).symbology.colour, 3u);
}

TEST_F(CSVImport, LevelRangeFromTheLevelCellWithWildcardLevelZero)
{
    wildcardLevel = 0;
    TLLIB_SYMBOLOGYDIALOG& s = only("Label,10-20", {2, 4});
    // The same cell is used twice: as the level name and as the range, with both range toggles
    // switched on.
    EXPECT_STREQ(s.symbology.levelName, "10-20");
    EXPECT_STREQ(s.levelRange, "10-20");
    EXPECT_EQ(s.levelRangeToggle, 1);
    EXPECT_EQ(s.draftByRangesToggle, 1);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    // Here the range column is present, though its cell is empty. That is enough to keep the level
    // cell from being taken as a range.
    TLLIB_SYMBOLOGYDIALOG& withColumn = only("Label,10-20,", {2, 4, 35});
    EXPECT_STREQ(withColumn.symbology.levelName, "10-20");
    EXPECT_EQ(withColumn.levelRangeToggle, 0);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    // A level number is the level of that code in the active model.
    EXPECT_STREQ(only("Label,12", {2, 4}).symbology.levelName, "KERB");
}

TEST_F(CSVImport, CascadeCodesBuildTheTree)
{
    // A code that ends with a dot is a group, and the numbers before the last one name the parent:
    // "1.2.1" goes under "1.2.". A leading "*" is not part of the number but hides the entry.
    ASSERT_EQ(import("1.,Roads\n1.1,Kerb\n1.2.,Lines\n1.2.1,Centre\n2.,Water\n*2.1,Pipe\n", {34, 2}), 0);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n  +Lines\n    Centre\n+Water\n  Pipe\n");
    const TLLIB_SYMBOLOGYFEATURE* pipe = first()->next->firstChild;
    // The flag belongs to the row with the "*" alone; the group Roads is checked to be without it.
    EXPECT_NE(pipe->flags & FEATURE_FLAG_HIDDEN_BY_USER, 0u);
    EXPECT_EQ(first()->flags & FEATURE_FLAG_HIDDEN_BY_USER, 0u);
}

TEST_F(CSVImport, AFileThatCannotBeOpenedImportsNothing)
{
    std::string missing = (dir / "missing.csv").string();
    int32_t codes[] = {2, 4};
    // Called directly, because import() would first write the file that has to be missing here.
    EXPECT_EQ(fileCSV_importReadCSVFile(gSettings.featureTableRoot, wide(missing).c_str(), 2, "{Comma}", "\"", "", "#",
                                        0, codes, nullptr, 0, 3, "UTF-8"),
              0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text), "Couldn't find CSV file:\n '" + missing + "'");
    EXPECT_EQ(gSettings.featureTableRoot->firstChild, nullptr);
}

TEST_F(CSVImport, LongRowsAreOneFeatureWithTheWholeKeyin)
{
    // A row of about 3,000 characters whose key-in cell holds 2,500.
    std::string keyin = "echo " + std::string(2495, 'k');
    std::string description(480, 'd');
    ASSERT_EQ(import("Kerb," + description + ",\"" + keyin + "\"\nNext,d,co=3\n", {2, 3, 27}), 0);
    // Two entries for two rows: the long row was not broken up, and the row after it was read from
    // its proper start.
    EXPECT_EQ(tree(), "Kerb\nNext\n");
    EXPECT_NE(std::string(first()->settings.keyin).find(keyin), std::string::npos);
    // The description was 480 characters long and is cut to 254, while the key-in in the same row
    // is kept whole.
    EXPECT_EQ(std::string(first()->settings.description).size(), 254u);
}

TEST_F(CSVImport, FixedWidthColumns)
{
    separator = "{Fixed Width}";
    // The first 14 characters are the name and the next 6 the level. The blanks that fill up each
    // cell are dropped, so "EDGE  " is stored as "EDGE".
    widths = {14, 6};
    ASSERT_EQ(import("Kerb          EDGE  \n", {2, 4}), 0);
    EXPECT_EQ(tree(), "Kerb\n");
    EXPECT_STREQ(first()->settings.symbology.levelName, "EDGE");
}

TEST_F(CSVImport, CommentOutsideQuotesOnly)
{
    // The "#" inside the quotes is part of the name. The one after EDGE ends the row, and the
    // blank before it is dropped as well. The second line is nothing but a comment and adds no
    // entry.
    ASSERT_EQ(import("\"Pipe #2\",EDGE # a comment\n# only a comment\n", {2, 4}), 0);
    EXPECT_EQ(tree(), "Pipe #2\n");
    EXPECT_STREQ(first()->settings.symbology.levelName, "EDGE");
}

TEST_F(CSVImport, EntriesArePastedAtTheEditorsSelection)
{
    // The loaded table: group G holding feature A, then feature B.
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    std::strcpy(body.name, "G");
    // The group is open so that its child A has a row of its own in the editor's list. The rows
    // are then 0 for the root, 1 for G, 2 for A and 3 for B.
    TLLIB_SYMBOLOGYFEATURE* g = feature_addNewUnderFeature(
        gSettings.featureTableRoot, &body, gSettings.featureTableRoot, FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN);
    std::strcpy(body.name, "A");
    feature_addNewUnderFeature(gSettings.featureTableRoot, &body, g, 0);
    std::strcpy(body.name, "B");
    feature_addNewUnderFeature(gSettings.featureTableRoot, &body, gSettings.featureTableRoot, 0);
    featureTable_addListIds(gSettings.featureTableRoot);
    DialogItemDefinition list{DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 0, 0, 200, 200, 0, 0, 0};
    ASSERT_EQ(dgnhost_defineDialog(EDITOR_DIALOG, u"Editor", &list, 1), SUCCESS);
    MSDialog* editor = mdlDialog_open(nullptr, EDITOR_DIALOG);
    ASSERT_NE(editor, nullptr);
    // Called once the list box exists, and again after each import, so that the row numbers used
    // below match the tree as it then is.
    featureTable_initialise();

    auto importSelected = [&](int row) {
        std::vector<int> rows;
        // A negative row leaves the vector empty, which clears the selection made for the import
        // before.
        if (row >= 0)
            rows.push_back(row);
        dgnhost_selectListRows(editor, EDITOR_LIST, rows);
        ASSERT_EQ(import("New,EDGE\n", {2, 4}), 0);
        featureTable_initialise();
    };
    // The editor lists the table root first, then G (open), A and B.
    importSelected(1);  // the group G: its last child
    EXPECT_EQ(tree(), "+G\n  A\n  New\nB\n");
    // A is still row 2 after the first import, since New was added behind it. The second New goes
    // straight after A, ahead of the first.
    importSelected(2);  // feature A: after it
    EXPECT_EQ(tree(), "+G\n  A\n  New\n  New\nB\n");
    // With no row selected the entry goes to the end of the table, after B.
    importSelected(-1);  // nothing: into the first table
    EXPECT_EQ(tree(), "+G\n  A\n  New\n  New\nB\nNew\n");
    testSupport::freeListBoxModel(EDITOR_DIALOG, EDITOR_LIST);
}
