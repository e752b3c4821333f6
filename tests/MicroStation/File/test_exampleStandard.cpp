// The bundled example standard: examples/server/Standards/Example, discipline
// Roadways, feature table Roads.
//
// The table is built here through the feature API and written by the
// dictionary writer. With TRELVAMOND_WRITE_EXAMPLE=1 in the environment the
// test ExampleStandard.Write writes examples/.../Roadways/Roads.dict (run
// scripts/write-example-standard); otherwise it checks that the bundled
// file is what the writer makes of the same tree today. The other tests
// load the bundled file and check its shape.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fDict.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {

using testSupport::readFile;
using testSupport::wide;
// These three paths are built at run time and must stay in this order: objects at namespace scope
// in one source file are initialised in the order they are defined, and the second and third read
// the one before them.
const std::string STANDARD = std::string(PROJECT_SOURCE_DIR) + "/examples/server/Standards/Example";
const std::string DISCIPLINES = STANDARD + "/Disciplines";
const std::string DICTIONARY = DISCIPLINES + "/Roadways/Roads.dict";

// One feature of the example: its settings as a designer would enter them.
struct Spec
{
    // Becomes the entry's name in the table and the key findByName searches for. For a separator
    // the "-" is just a mark in the list, which settingsOf replaces with an empty name.
    const char* name;
    const char* description;
    int type;          // FEATURE_TYPE_*, or -1 for a group
    unsigned elmType;  // host element type
    const char* level;
    // Stored as an unsigned 32-bit value, like the weight below, so a negative number here would
    // turn into a very large one.
    int colour;
    int weight;
    const char* style;
    const char* cell;  // cells
    const char* font;  // text
    double height;     // text
    // Zero is a real fill colour, so "not filled" has to be negative. Footway has 9 and is filled
    // with colour 9; Building Outline has -1 and keeps its fill settings at zero.
    int fillColour;    // shapes: -1 not filled
};

struct Group
{
    const char* name;
    const char* description;
    std::vector<Spec> features;  // a name of "-" is a separator; a type of -1 a sub-group's start
};

// GROUP and END_GROUP are marks for the flat FEATURES list and work like brackets: the rows
// between them become children of the group. They may nest, as Vegetation does inside Survey. Each
// GROUP row needs its END_GROUP row, or the rows after it land one level too deep.
const int GROUP = -1;
const int END_GROUP = -2;

// clang-format off
const std::vector<Spec> FEATURES = {
    {"Roads", "Road features", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Kerb", "Kerb line", FEATURE_TYPE_LINEAR, 4, "Kerbs", 1, 2, "0", "", "", 0, -1},
    {"Edge of Carriageway", "Edge of the running surface", FEATURE_TYPE_LINEAR, 4, "Road Edges", 7, 1, "0", "", "", 0, -1},
    {"Centre Line", "Road centre line", FEATURE_TYPE_LINEAR, 4, "Road Centre", 3, 0, "4", "", "", 0, -1},
    {"-", "", FEATURE_TYPE_SEPARATOR, 0, "", 0, 0, "", "", "", 0, -1},
    {"Road Marking", "White lining", FEATURE_TYPE_LINEAR, 4, "Markings", 0, 3, "2", "", "", 0, -1},
    {"Carriageway", "Running surface", FEATURE_TYPE_SHAPE, 6, "Surfaces", 8, 0, "0", "", "", 0, 8},
    {"Footway", "Footway surface", FEATURE_TYPE_SHAPE, 6, "Surfaces", 9, 0, "0", "", "", 0, 9},
    {"Road Name", "Street name text", FEATURE_TYPE_TEXT, 17, "Road Text", 1, 0, "0", "", "Arial", 2.5, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},

    {"Drainage", "Drainage features", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Surface Water Pipe", "Surface water sewer", FEATURE_TYPE_LINEAR, 4, "Drainage", 5, 2, "0", "", "", 0, -1},
    {"Foul Water Pipe", "Foul sewer", FEATURE_TYPE_LINEAR, 4, "Drainage", 6, 2, "3", "", "", 0, -1},
    {"Ditch", "Open ditch", FEATURE_TYPE_LINEAR, 4, "Drainage", 4, 1, "2", "", "", 0, -1},
    {"-", "", FEATURE_TYPE_SEPARATOR, 0, "", 0, 0, "", "", "", 0, -1},
    {"Manhole", "Manhole cover", FEATURE_TYPE_CELL, 2, "Drainage Cells", 5, 0, "0", "MH01", "", 0, -1},
    {"Gully", "Road gully", FEATURE_TYPE_CELL, 2, "Drainage Cells", 5, 0, "0", "GULLY", "", 0, -1},
    {"Pipe Label", "Pipe size and gradient", FEATURE_TYPE_TEXT, 17, "Drainage Text", 5, 0, "0", "", "Arial", 1.8, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},

    {"Buildings", "Buildings and structures", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Building Outline", "Outline of a building", FEATURE_TYPE_SHAPE, 6, "Buildings", 0, 2, "0", "", "", 0, -1},
    {"Roof", "Roof area", FEATURE_TYPE_SHAPE, 6, "Roofs", 2, 0, "0", "", "", 0, 2},
    {"Wall", "Free-standing wall", FEATURE_TYPE_LINEAR, 4, "Walls", 0, 3, "0", "", "", 0, -1},
    {"Door", "Door symbol", FEATURE_TYPE_CELL, 2, "Building Cells", 0, 0, "0", "DOOR", "", 0, -1},
    {"Building Name", "Name of a building", FEATURE_TYPE_TEXT, 17, "Building Text", 0, 0, "0", "", "Arial", 2.0, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},

    {"Survey", "Topographic survey", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Spot Level", "Spot height symbol", FEATURE_TYPE_CELL, 2, "Levels", 3, 0, "0", "SPOT", "", 0, -1},
    {"Level Text", "Spot height value", FEATURE_TYPE_TEXT, 17, "Levels", 3, 0, "0", "", "Arial", 1.5, -1},
    {"Boundary", "Site boundary", FEATURE_TYPE_SHAPE, 6, "Boundary", 1, 4, "6", "", "", 0, -1},
    {"Vegetation", "Trees and hedges", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Tree", "Tree symbol", FEATURE_TYPE_CELL, 2, "Vegetation", 2, 0, "0", "TREE", "", 0, -1},
    {"Hedge", "Hedge line", FEATURE_TYPE_LINEAR, 4, "Vegetation", 2, 1, "0", "", "", 0, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Fence", "Fence line", FEATURE_TYPE_LINEAR, 4, "Fences", 0, 1, "1", "", "", 0, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},

    {"Annotation", "Drawing annotation", GROUP, 0, "", 0, 0, "", "", "", 0, -1},
    {"Title", "Drawing title", FEATURE_TYPE_TEXT, 17, "Annotation", 0, 0, "0", "", "Arial", 5.0, -1},
    {"General Note", "Notes text", FEATURE_TYPE_TEXT, 17, "Annotation", 0, 0, "0", "", "Arial", 2.5, -1},
    {"North Arrow", "North point", FEATURE_TYPE_CELL, 2, "Annotation", 0, 0, "0", "NORTH", "", 0, -1},
    {"", "", END_GROUP, 0, "", 0, 0, "", "", "", 0, -1},
};
// clang-format on

TLLIB_SYMBOLOGYDIALOG settingsOf(const Spec& spec)
{
    TLLIB_SYMBOLOGYDIALOG b;
    // Zeroing the whole structure first gives unset fields a known value and also ends the
    // strings: the strncpy calls below copy at most size - 1 bytes and leave the last byte zero.
    std::memset(&b, 0, sizeof(b));
    std::strncpy(b.name, spec.name, sizeof(b.name) - 1);
    std::strncpy(b.description, spec.description, sizeof(b.description) - 1);
    b.keyinOrder = -1;
    // A group keeps just its name, description and key-in order. Returning before featureType is
    // assigned keeps the marker -1 out of the settings, so a group's type stays 0.
    if (spec.type == GROUP)
        return b;
    b.featureType = spec.type;
    if (spec.type == FEATURE_TYPE_SEPARATOR) {
        // The separator is written with an empty name. After loading it comes back as a single
        // space, which BundledDictionaryLoadsWithItsShape checks for.
        b.name[0] = 0;
        return b;
    }
    // This is a reference into b, so what is written through y is part of the returned settings.
    ELEMENT_SYMBOLOGY& y = b.symbology;
    y.elmType = spec.elmType;
    // Every element type of the feature's type (a linear feature takes
    // lines as well as line strings), as a designer's new feature gets.
    featureDefaults_setElmTypeMask(&b, spec.type, false);
    std::strncpy(y.levelName, spec.level, sizeof(y.levelName) - 1);
    y.colour = uint32_t(spec.colour);
    y.weight = uint32_t(spec.weight);
    std::strncpy(y.lineStyle, spec.style, sizeof(y.lineStyle) - 1);
    // The scales must be set by hand, because the memset above left them at zero and the unscaled
    // size is 1.
    y.lineStyleScale = 1;
    y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = 1;
    // The toggles mark which settings belong to the feature. These four are set for all types that
    // get this far, and the cell and text branches below then take weight and line style back out.
    b.levelToggle = b.colourToggle = b.weightToggle = b.lineStyleToggle = 1;
    if (spec.type == FEATURE_TYPE_CELL) {
        std::strncpy(y.cellName, spec.cell, sizeof(y.cellName) - 1);
        b.cellNameToggle = 1;
        // The weight and style values stay stored in the symbology, but their toggles are off.
        // Manhole therefore ends with level, colour and cell name switched on.
        b.weightToggle = b.lineStyleToggle = 0;
    }
    if (spec.type == FEATURE_TYPE_TEXT) {
        std::strncpy(y.fontName, spec.font, sizeof(y.fontName) - 1);
        // The example has one size per text, used for both directions: Road Name gets a height and
        // a width of 2.5.
        y.textHeight = y.textWidth = spec.height;
        b.fontToggle = b.textHeightToggle = b.textWidthToggle = 1;
        b.weightToggle = b.lineStyleToggle = 0;
    }
    if (spec.fillColour >= 0) {
        y.isFilled = 1;
        y.fillColour = uint32_t(spec.fillColour);
        b.fillToggle = b.fillColourToggle = 1;
    }
    // The key-in text is made from the finished settings, so this has to come last; a setting
    // changed after it would be missing from the text. Groups and separators have returned by now
    // and keep an empty key-in.
    featureKeyin_getKeyinFromDialog(&b, b.keyin);
    return b;
}

// The example table as the feature API builds it.
TLLIB_SYMBOLOGYFEATURE* buildTable()
{
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
    // This is a stack of the open groups, with the table's root at the bottom, and new entries go
    // under the top one. At Tree it holds root, Survey, Vegetation; the END_GROUP after Hedge
    // removes Vegetation, so Fence goes under Survey again.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> groups = {root};
    for (const Spec& spec : FEATURES) {
        if (spec.type == END_GROUP) {
            // An END_GROUP row adds nothing to the table. One too many would remove the root as
            // well, and groups.back() may not be called on an empty vector.
            groups.pop_back();
            continue;
        }
        TLLIB_SYMBOLOGYDIALOG b = settingsOf(spec);
        // The entry is added at once, so siblings keep the order of FEATURES. The outline indexes
        // and the byte comparison in the tests depend on that order.
        TLLIB_SYMBOLOGYFEATURE* added =
            feature_addNewUnderFeature(root, &b, groups.back(), spec.type == GROUP ? FEATURE_FLAG_GROUP : 0);
        if (spec.type == GROUP)
            groups.push_back(added);
    }
    // Ids are given in one pass after the last entry is in place, since the dictionary stores an
    // Id and a ParentId for its rows.
    featureTable_addListIds(root);
    // The caller owns the tree and releases it with featureTable_destroyList.
    return root;
}

// Saves the tree with fixed header texts and returns the writer's status, 0 for success. The tree
// is borrowed: the caller still has to destroy it afterwards.
int writeTable(TLLIB_SYMBOLOGYFEATURE* root, const std::string& path)
{
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    std::strcpy(info.cDescrA, "Example road and site features");
    // The created and modified texts are constants rather than the current time. With a real clock
    // two runs would give different bytes, and the comparison in the Write test could not hold.
    std::strcpy(info.cCreatedA, "Mon Mar  4 09:00:00 2024 by Example Author.");
    std::strcpy(info.cModifiedA, "Mon Mar  4 09:00:00 2024 by Example Author.");
    std::strcpy(info.cVersionA, "1.0");
    std::strcpy(info.cIsVORNEXA, "VORNEX=False");
    info.root = root;
    // The third argument ends up as a line of the dictionary's header and the last one selects
    // format 4; DictTest.HeaderWithChecksumsAndEmptyTable spells that header out.
    return fDict_saveDictionary(&info, wide(path).c_str(), "Trelvamond Example", 4);
}

// Gives the tests a known global state. gSettings, the C locale and the host's message box records
// outlive a single test, so they are put back before it, and the settings and locale again after
// it.
struct ExampleStandard : ::testing::Test
{
    void SetUp() override
    {
        // The "C" locale writes a decimal point, so 2.5 is written and read as "2.5" whatever
        // language the machine is set to.
        std::setlocale(LC_ALL, "C");
        std::memset(&gSettings, 0, sizeof(gSettings));
        // This has to follow the memset, which would otherwise clear it again.
        gSettings.bGraphicsMode = 1;
        // The load test expects a message box count of zero, so boxes recorded by an earlier test
        // must be gone. Clearing the answers keeps a leftover one from being given to a later
        // question.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::setlocale(LC_ALL, "C");
    }
};

// Walks the tree with parents before children, adding one count per kind and one indented name per
// entry to the outline. Siblings are handled by the loop and children by recursion, so the stack
// grows with the depth of the tree and not with its number of entries.
void countTree(const TLLIB_SYMBOLOGYFEATURE* entry, std::map<std::string, int>& counts, int depth,
               std::vector<std::string>& outline)
{
    for (; entry; entry = entry->next) {
        // The group flag is tested before the type, because a group has no feature type of its
        // own. The key is "group", "separator" or the type number in decimal, which is why the
        // test looks counts up with std::to_string.
        std::string kind = (entry->flags & FEATURE_FLAG_GROUP) ? "group"
                           : entry->settings.featureType == FEATURE_TYPE_SEPARATOR
                               ? "separator"
                               : std::to_string(entry->settings.featureType);
        ++counts[kind];
        // Two spaces per level show the nesting: Tree at depth 2 becomes "    Tree".
        outline.push_back(std::string(size_t(depth) * 2, ' ') + entry->settings.name);
        countTree(entry->firstChild, counts, depth + 1, outline);
    }
}

// Searches depth first and returns the first entry whose name matches exactly, or null if there is
// none. With duplicate names the one nearer the top of the outline wins. The result points into
// the tree and is valid until the tree is destroyed.
const TLLIB_SYMBOLOGYFEATURE* findByName(const TLLIB_SYMBOLOGYFEATURE* entry, const char* name)
{
    for (; entry; entry = entry->next) {
        if (std::strcmp(entry->settings.name, name) == 0)
            return entry;
        if (const TLLIB_SYMBOLOGYFEATURE* found = findByName(entry->firstChild, name))
            return found;
    }
    return nullptr;
}
}  // namespace

TEST_F(ExampleStandard, Write)
{
    TLLIB_SYMBOLOGYFEATURE* root = buildTable();
    // getenv returns null when the variable is not set, so the pointer is tested before a string
    // is made from it. A value other than "1" leaves the test in its checking mode.
    const char* write = std::getenv("TRELVAMOND_WRITE_EXAMPLE");
    if (write && std::string(write) == "1") {
        ASSERT_EQ(0, writeTable(root, DICTIONARY));
    } else {
        // The bundled file is what the writer makes of this tree today.
        testSupport::TempDir temp("example");
        std::string folder = temp.str();
        ASSERT_EQ(0, writeTable(root, folder + "/Roads.dict"));
        // The comparison covers the header as well as the rows, so a changed text in writeTable
        // shows up here just like a changed feature.
        EXPECT_EQ(readFile(DICTIONARY), readFile(folder + "/Roads.dict"))
            << "run scripts/write-example-standard after a deliberate change of the writer";
    }
    featureTable_destroyList(&root);
}

TEST_F(ExampleStandard, LayoutOfTheStandard)
{
    std::ifstream config(DISCIPLINES + "/Roadways.cfg");
    ASSERT_TRUE(config.good());
    // The extra parentheses around the first iterator are needed. Without them the line would
    // declare a function named text instead of reading the file into a string.
    std::string text((std::istreambuf_iterator<char>(config)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("_TRELVAMOND_TABLE_BACKUP_MAX"));
    char description[256] = {}, created[128] = {}, modified[128] = {}, version[64] = {}, vornex[64] = {};
    int rows = 0;
    // The call fills the buffers it is given and reports through its status; null is passed for
    // items this test does not look at.
    ASSERT_EQ(0, fDict_getFileInfo(wide(DICTIONARY).c_str(), description, created, modified, nullptr, nullptr, nullptr,
                                   &rows, version, vornex, nullptr, nullptr, nullptr));
    EXPECT_STREQ("Example road and site features", description);
    EXPECT_STREQ("Mon Mar  4 09:00:00 2024 by Example Author.", modified);
    EXPECT_STREQ("1.0", version);
    EXPECT_STREQ("VORNEX=False", vornex);
    // FEATURES has 41 rows, and its 6 END_GROUP rows produce no entry, which leaves 35.
    EXPECT_EQ(35, rows);  // 6 groups, 2 separators, 27 features
}

TEST_F(ExampleStandard, BundledDictionaryLoadsWithItsShape)
{
    // The loaded entries are placed below this empty root, so the checks start from
    // target->firstChild and the root itself is not counted.
    TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(u"Roads");
    // It starts as true so that the false checked below must have come from the loader.
    bool partial = true;
    ASSERT_EQ(0, fDict_loadDictionaryEx(target, 0, wide(DICTIONARY).c_str(), 8, 1, 36, &partial));
    EXPECT_FALSE(partial);
    EXPECT_EQ(0, dgnhost_messageBoxCount());  // checksums intact, nothing to ask

    std::map<std::string, int> counts;
    std::vector<std::string> outline;
    countTree(target->firstChild, counts, 0, outline);
    EXPECT_EQ(6, counts["group"]);
    EXPECT_EQ(2, counts["separator"]);
    EXPECT_EQ(6, counts[std::to_string(FEATURE_TYPE_CELL)]);
    EXPECT_EQ(10, counts[std::to_string(FEATURE_TYPE_LINEAR)]);
    EXPECT_EQ(5, counts[std::to_string(FEATURE_TYPE_SHAPE)]);
    EXPECT_EQ(6, counts[std::to_string(FEATURE_TYPE_TEXT)]);
    // This one is an ASSERT because the lines below index the outline up to 31. The index follows
    // the order of FEATURES without END_GROUP rows: Roads and its 8 entries take 0 to 8, Drainage
    // starts at 9, Buildings at 17, Survey at 23.
    ASSERT_EQ(35u, outline.size());
    EXPECT_EQ("Roads", outline[0]);
    EXPECT_EQ("  Kerb", outline[1]);
    EXPECT_EQ("   ", outline[4]);        // the separator (default name " ")
    EXPECT_EQ("    Tree", outline[28]);  // Survey > Vegetation > Tree
    EXPECT_EQ("  Fence", outline[30]);   // back in Survey
    EXPECT_EQ("Annotation", outline[31]);

    // Settings come back from the stored rows and key-in text.
    const TLLIB_SYMBOLOGYFEATURE* kerb = findByName(target->firstChild, "Kerb");
    ASSERT_NE(nullptr, kerb);
    EXPECT_STREQ("Kerb line", kerb->settings.description);
    EXPECT_STREQ("Kerbs", kerb->settings.symbology.levelName);
    EXPECT_EQ(1u, kerb->settings.symbology.colour);
    EXPECT_EQ(2u, kerb->settings.symbology.weight);
    EXPECT_EQ(1, kerb->settings.elmTypeMask[3]);  // lines
    EXPECT_EQ(1, kerb->settings.elmTypeMask[4]);  // line strings
    EXPECT_EQ(0, kerb->settings.elmTypeMask[6]);
    const TLLIB_SYMBOLOGYFEATURE* manhole = findByName(target->firstChild, "Manhole");
    ASSERT_NE(nullptr, manhole);
    EXPECT_EQ(FEATURE_TYPE_CELL, manhole->settings.featureType);
    EXPECT_STREQ("MH01", manhole->settings.symbology.cellName);
    EXPECT_EQ(1, manhole->settings.cellNameToggle);
    const TLLIB_SYMBOLOGYFEATURE* footway = findByName(target->firstChild, "Footway");
    ASSERT_NE(nullptr, footway);
    // Footway has fill colour 9 in FEATURES, so both the fill flag and the colour must survive the
    // trip through the file.
    EXPECT_EQ(1, footway->settings.symbology.isFilled);
    EXPECT_EQ(9u, footway->settings.symbology.fillColour);
    const TLLIB_SYMBOLOGYFEATURE* title = findByName(target->firstChild, "Title");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(FEATURE_TYPE_TEXT, title->settings.featureType);
    EXPECT_STREQ("Arial", title->settings.symbology.fontName);
    EXPECT_DOUBLE_EQ(5.0, title->settings.symbology.textHeight);
    featureTable_destroyList(&target);
}
