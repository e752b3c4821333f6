// The item-type tree of a design file and its selection text, both ways.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "dlmSystem.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlItemType.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// Lib: Type(Prop String, Count Integer[]); A.B: Door(Width Double).
const char kFileLine[] =
    "file kind=design p.itemtypelib.1=\"Lib\" p.itemtypelib.1.1=\"Type\" p.itemtypelib.1.1.1=\"String Prop\""
    " p.itemtypelib.1.1.2=\"Integer[] Count\" p.itemtypelib.2=\"A.B\" p.itemtypelib.2.1=\"Door\""
    " p.itemtypelib.2.1.1=\"Double Width\"";

// Fixture around one tree and one list of rows. The rows keep the addresses of tree nodes, so
// build() leaves earlier rows pointing at destroyed nodes, and showRows() has to run again before
// written().
struct ItemTypeTree : ::testing::Test
{
    // Owned by the fixture. It points at the head node, which stands for no library; the libraries
    // start at its firstChild.
    TLLIB_LINKEDLISTNODE* tree = nullptr;
    // Null until showRows() runs, and owned from then on, which is why TearDown checks it.
    ListModel* rows = nullptr;

    void SetUp() override { load(kFileLine); }
    void TearDown() override
    {
        tlList_destroy(&tree);
        if (rows)
            mdlListModel_destroy(rows, true);
        dgnhost_resetActiveModel();
        msCfgVar_reset();
    }
    // The assertion returns from load() alone. When SetUp fails this way, googletest skips the
    // test body, so no test works on a design that did not load.
    static void load(const std::string& fileLine)
    {
        std::string text = "dgnhost design file 1\n" + fileLine + "\nmodel 0 \"Default\"\nend\n";
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
    }
    void build(const char16_t* selection, bool libraries = false)
    {
        // Destroying the former tree first keeps repeated calls in one test from leaking it.
        // Entries that find() returned earlier must not be used afterwards.
        tlList_destroy(&tree);
        tree = tlItemType_buildTree(mdlModelRef_getActive(), libraries, selection);
        ASSERT_NE(tree, nullptr);
    }
    // The node of a name path ("Lib", "Lib/Type", "Lib/Type/Prop"), or null.
    TLLIB_ITEMTYPE_ENTRY* find(const std::string& path) const
    {
        // Each pass goes down one level and then along the siblings. For "Lib/Type" the first pass
        // cuts "Lib" and sets start to 4; the second finds no slash, cuts "Type" and stops there.
        TLLIB_LINKEDLISTNODE* node = tree;
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Stepping to the children before comparing skips the head node in the first pass.
            // Below a leaf this gives null, so a path that is too long ends as not found.
            node = node->firstChild;
            while (node && utf8(static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member)->name) != name)
                node = node->next;
            if (!node)
                return nullptr;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member);
    }
    // "required,option,value" of a property.
    std::string choices(const std::string& path) const
    {
        TLLIB_ITEMTYPE_ENTRY* e = find(path);
        if (!e)
            return "missing";
        return std::to_string(e->required) + "," + std::to_string(e->option) + "," + utf8(e->value);
    }
    // The rows the item-type box shows: one per node, depth first; column 0
    // the node, 1 required (Yes/No), 3 the value, 4 the option.
    void addRows(TLLIB_LINKEDLISTNODE* first)
    {
        // The loop covers the siblings and the recursion the children. A row is added before those
        // of its children, so the test design gives Lib, Type, Prop, Count, A.B, Door, Width.
        for (TLLIB_LINKEDLISTNODE* node = first; node; node = node->next) {
            auto* e = static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member);
            ListRow* row = mdlListRow_create(rows);
            MSValueDescr address;
            // The cell holds the tree node and not the entry in it. This is the link between a row
            // and the tree when edited cells are carried back into the entries.
            address.SetPointer(node);
            mdlListCell_setValue(mdlListRow_getCellAtIndex(row, 0), address, false);
            mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), e->name);
            // Libraries and item types get only their name cell, since required, value and option
            // belong to properties.
            if (e->kind == TLITEMTYPE_Property) {
                mdlListCell_setValue(mdlListRow_getCellAtIndex(row, 1), MSValueDescr(Int32(e->required)), false);
                mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), e->required ? u"Yes" : u"No");
                mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 3), e->value);
                mdlListCell_setValue(mdlListRow_getCellAtIndex(row, 4), MSValueDescr(Int32(e->option)), true);
            }
            mdlListModel_addRow(rows, row);
            addRows(node->firstChild);
        }
    }
    void showRows()
    {
        if (rows)
            mdlListModel_destroy(rows, true);
        rows = mdlListModel_create(5);
        // Starting at firstChild leaves out the head node, which has no row.
        addRows(tree->firstChild);
    }
    // Gives the first row with that name, so a name that occurs twice reaches only the earlier
    // one. A missing name is recorded as a failure and row 0 is returned, because a fatal
    // assertion cannot be used in a function that returns a value.
    int rowOf(const std::string& name)
    {
        for (int r = 0; r < mdlListModel_getRowCount(rows); ++r) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(rows, r, 0), &text);
            if (utf8(text) == name)
                return r;
        }
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    ListCell* cell(const std::string& name, int column)
    {
        return mdlListModel_getCellAtIndexes(rows, rowOf(name), column);
    }
    // The selection text the rows give.
    std::string written()
    {
        TChar* text = nullptr;
        // Writing also changes the tree: the entries take over what the cells hold. Tests that
        // check choices() after an edit therefore call written() first.
        EXPECT_EQ(tlItemType_listModelToString(rows, &text), 0);
        std::string out = text ? utf8(text) : "";
        // The writer hands over the text, so it is freed here once it has been copied to out.
        tlStringDynamic_free(&text);
        return out;
    }
};

}  // namespace

TEST_F(ItemTypeTree, LibrariesItemTypesAndPropertiesAsNodes)
{
    build(nullptr);
    EXPECT_EQ(tree->memberSize, 3096u);
    EXPECT_EQ(tree->flags, TLLIB_LIST_FLAG_CHILDREN | TLLIB_LIST_FLAG_HEAD);
    EXPECT_EQ(tlList_getSize(tree), 1 + 7);  // the node made with the list, and the seven entries
    TLLIB_ITEMTYPE_ENTRY* library = find("Lib");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->kind, TLITEMTYPE_Library);
    EXPECT_EQ(library->reserved, 0);
    EXPECT_EQ(find("Lib/Type")->kind, TLITEMTYPE_ItemType);
    TLLIB_ITEMTYPE_ENTRY* count = find("Lib/Type/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->kind, TLITEMTYPE_Property);
    EXPECT_EQ(count->reserved, 2);
    EXPECT_EQ(count->propertyType, 3);
    EXPECT_EQ(count->isArray, 1);
    EXPECT_EQ(find("Lib/Type/Prop")->isArray, 0);
    EXPECT_EQ(find("A.B/Door/Width")->propertyType, 2);
    // The second library is reached as a sibling of the first, which checks the order of the nodes
    // as well as the name.
    EXPECT_EQ(utf8(static_cast<TLLIB_ITEMTYPE_ENTRY*>(tree->firstChild->next->member)->name), "A.B");
    EXPECT_EQ(tlItemType_buildTree(nullptr, false, nullptr), nullptr);
}

TEST_F(ItemTypeTree, AnEntryMarksItsPropertyAndTheTreeWritesItBack)
{
    // An entry is the dotted path, then required, option and value, separated by commas.
    build(u"Lib.Type.Prop,1,3,Text");
    EXPECT_EQ(choices("Lib/Type/Prop"), "1,3,Text");
    EXPECT_EQ(choices("Lib/Type/Count"), "0,0,");
    showRows();
    EXPECT_EQ(written(), "Lib.Type.Prop,1,3,Text");
}

TEST_F(ItemTypeTree, DotsOfNamesAreDoubledAndReadBack)
{
    build(nullptr);
    showRows();
    // Only the value is set. That alone gets the property written, with 0 for both required and
    // option.
    mdlListCell_setDisplayText(cell("Width", 3), u"5.5");
    EXPECT_EQ(written(), "A..B.Door.Width,0,0,5.5");

    build(u"A..B.Door.Width,1,2,5.5");
    EXPECT_EQ(choices("A.B/Door/Width"), "1,2,5.5");
    // A single dot separates: "A.B.Door.Width" names four things and selects nothing.
    build(u"A.B.Door.Width,1,2,5.5");
    EXPECT_EQ(choices("A.B/Door/Width"), "0,0,");
}

TEST_F(ItemTypeTree, LongValuesAndEntriesReadBackWhole)
{
    std::u16string value(400, u'v');
    // A different first character shows up a text that lost its beginning, which 400 equal
    // characters would hide.
    value[0] = u'W';
    build(nullptr);
    showRows();
    mdlListCell_setDisplayText(cell("Prop", 3), value.c_str());
    // With the 18 characters of "Lib.Type.Prop,0,0," in front, the entry is 418 characters long.
    std::string text = written();
    EXPECT_EQ(text, "Lib.Type.Prop,0,0," + utf8(value));
    build(wide(text).c_str());
    EXPECT_EQ(utf8(find("Lib/Type/Prop")->value), utf8(value));

    // Values stop at the writer's 511 characters.
    std::u16string longer(600, u'x');
    build((u"Lib.Type.Prop,1,0," + longer).c_str());
    EXPECT_EQ(std::u16string(find("Lib/Type/Prop")->value).size(), 511u);
}

TEST_F(ItemTypeTree, QuotedCellsAndEntriesReadBackAsWritten)
{
    build(nullptr);
    showRows();
    // The values hold the characters with a meaning in the selection text: the comma between
    // cells, the semicolon between entries, the quote itself, and outer blanks that would
    // otherwise be trimmed.
    const char16_t* values[] = {u"1,2", u"a;b", u"say \"hi\"", u"a,\"b\";c", u" padded "};
    for (const char16_t* value : values) {
        mdlListCell_setDisplayText(cell("Prop", 3), value);
        std::string text = written();
        build(wide(text).c_str());
        EXPECT_EQ(utf8(find("Lib/Type/Prop")->value), utf8(value)) << text;
        // build() has just replaced the tree, so the rows are made anew before the next pass edits
        // and writes them.
        showRows();
    }
    mdlListCell_setDisplayText(cell("Prop", 3), u"a;b");
    // A semicolon would end the entry, so the entry is quoted as a whole; the cell needs no quotes
    // of its own.
    EXPECT_EQ(written(), "\"Lib.Type.Prop,0,0,a;b\"");
    // A quoted cell makes the entry quoted whole, its quotes doubled.
    mdlListCell_setDisplayText(cell("Prop", 3), u"1,2");
    // Of the three quotes at the end, two are the doubled closing quote of the cell and the last
    // closes the entry.
    EXPECT_EQ(written(), "\"Lib.Type.Prop,0,0,\"\"1,2\"\"\"");
}

TEST_F(ItemTypeTree, LaterEntriesWinAndEmptyCellsKeepWhatWasSet)
{
    // The second entry leaves required and option empty, so 1 and 3 stay and only the value
    // changes. The third differs in case and matches nothing. Blanks around the semicolons do not
    // count.
    build(u"Lib.Type.Prop,1,3,First; Lib.Type.Prop,,,Second ;lib.type.prop,0,1,Case");
    EXPECT_EQ(choices("Lib/Type/Prop"), "1,3,Second");
    // A required cell of 7 is read as 0. Unlike the other two cells, an empty value cell does
    // replace the value, so "First" is gone.
    build(u"Lib.Type.Prop,1,3,First;Lib.Type.Prop,7,4,");
    EXPECT_EQ(choices("Lib/Type/Prop"), "0,4,");
    // Entries that name an item type, nothing at all, or something below a property are passed
    // over without disturbing their neighbours.
    build(u"Lib.Type.Count,1,2,x;Lib.Type,1,1,y;;Lib.Type.Prop.More,1,1,z");
    EXPECT_EQ(choices("Lib/Type/Count"), "1,2,x");
    EXPECT_EQ(choices("Lib/Type/Prop"), "0,0,");
}

TEST_F(ItemTypeTree, RowsSetTheEntriesAndOnlyMarkedPropertiesAreWritten)
{
    build(u"Lib.Type.Prop,1,3,Text;Lib.Type.Count,1,1,4");
    showRows();
    // Required switched off, the value emptied and the level back to 0:
    // nothing is left to match.
    mdlListCell_setValue(cell("Prop", 1), MSValueDescr(Int32(0)), false);
    mdlListCell_setDisplayText(cell("Prop", 3), u"");
    mdlListCell_setValue(cell("Prop", 4), MSValueDescr(Int32(0)), true);
    // An option outside 0 to 5 is not taken; required alone marks.
    mdlListCell_setValue(cell("Count", 4), MSValueDescr(Int32(9)), true);
    mdlListCell_setDisplayText(cell("Count", 3), u"");
    EXPECT_EQ(written(), "Lib.Type.Count,1,1,");
    EXPECT_EQ(choices("Lib/Type/Prop"), "0,0,");
    EXPECT_EQ(choices("Lib/Type/Count"), "1,1,");
    // An option shown as text is read from the text.
    mdlListCell_setDisplayText(cell("Count", 4), u"5");
    mdlListCell_setValue(cell("Count", 4), MSValueDescr(u"5"), false);
    EXPECT_EQ(written(), "Lib.Type.Count,1,5,");

    TChar* text = nullptr;
    EXPECT_EQ(tlItemType_listModelToString(nullptr, &text), 0x8000);
    EXPECT_EQ(tlItemType_listModelToString(rows, nullptr), 0x8000);
}

TEST_F(ItemTypeTree, ARegexLevelAloneIsARequirement)
{
    build(u"Lib.Type.Prop,1,3,Text");
    showRows();
    // With required at 0 and the value empty, the option 3 is all that is left, and it is enough
    // to get the property written.
    mdlListCell_setValue(cell("Prop", 1), MSValueDescr(Int32(0)), false);
    mdlListCell_setDisplayText(cell("Prop", 3), u"");
    EXPECT_EQ(written(), "Lib.Type.Prop,0,3,");
    EXPECT_EQ(choices("Lib/Type/Prop"), "0,3,");
}

TEST_F(ItemTypeTree, DgnLibrariesFollowWithoutTheSelection)
{
    testSupport::TempDir temp("itemTypeLibs");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before build() looks for it.
    std::ofstream(temp / "standards.dgnlib")
        << "dgnhost design file 1\nfile kind=dgnlib p.itemtypelib.1=\"Lib\" p.itemtypelib.1.1=\"Type\""
           " p.itemtypelib.1.1.1=\"String Prop\" p.itemtypelib.2=\"Shared\" p.itemtypelib.2.1=\"Kind\"\n"
           "model 0 \"Default\"\nend\n";
    msCfgVar_define(u"MS_DGNLIBLIST", wide(temp.str() + "/").c_str(), CFGLEVEL_User);
    build(u"Lib.Type.Prop,1,3,Text", true);
    std::string names;
    for (TLLIB_LINKEDLISTNODE* node = tree->firstChild; node; node = node->next)
        names += utf8(static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member)->name) + " ";
    // The design's own libraries come first and those of the library file after them. Equal names
    // are not merged, so "Lib" appears twice.
    EXPECT_EQ(names, "Lib A.B Lib Shared ");
    // find() would stop at the design's own "Lib", so the third library is reached by position,
    // then its first item type and first property.
    auto* fromLibrary =
        static_cast<TLLIB_ITEMTYPE_ENTRY*>(tree->firstChild->next->next->firstChild->firstChild->member);
    EXPECT_EQ(utf8(fromLibrary->name), "Prop");
    EXPECT_EQ(fromLibrary->required, 0);
    EXPECT_EQ(choices("Lib/Type/Prop"), "1,3,Text");
    // The configuration variable is still defined, so the count of seven entries shows that the
    // flag alone keeps library files out.
    build(u"", false);
    EXPECT_EQ(tlList_getSize(tree), 1 + 7);
}
