// Feature trees: roots, adding in each mode, numbering, pasting, moving,
// copying, full names and deleting groups.
#include <gtest/gtest.h>

#include <string>

#include "feature.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "tlStringDynamic.h"

using namespace featureTest;

namespace {
// Each test starts from a lone table root, builds a small tree under it and compares two printed
// forms. shape() shows the nesting, with children in brackets, and ids() lists each record as
// name=id/parentId in tree order. Records linked into the list go with it in TearDown; those that
// stay outside it or are detached must be destroyed by the test.
struct FeatureTree : ::testing::Test
{
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;

    void SetUp() override
    {
        resetGlobals();
        list = featureTable_createList(u"Root");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use list
        // without checking it.
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        featureTable_destroyList(&list);
        resetGlobals();
    }
};
}  // namespace

TEST_F(FeatureTree, TableRoot)
{
    EXPECT_EQ(list->flags, 0x18u);
    // The root has id 0 and parent id 0, and features directly below it have parent id 0 as well.
    // Only the null parent pointer marks the record as a root.
    EXPECT_EQ(list->id, 0);
    EXPECT_EQ(list->parentId, 0);
    EXPECT_EQ(list->parent, nullptr);
    EXPECT_STREQ(list->settings.name, "Root");

    // Longer names are cut without an error: of the 300 characters given, 254 remain.
    std::u16string longName(300, u'x');
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(longName.c_str());
    EXPECT_EQ(std::string(root->settings.name), std::string(254, 'x'));
    featureTable_destroyList(&root);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(featureTable_destroyList(nullptr), 0x8000);
}

TEST_F(FeatureTree, AddingInEachModeAndNumbering)
{
    TLLIB_SYMBOLOGYDIALOG g = body("G");
    // Mode 12 at a group, and the root counts as one, adds the new record as a child. The group
    // flag makes the record itself able to take children.
    TLLIB_SYMBOLOGYFEATURE* groupG = feature_addNewExt(list, &g, list, 12, FEATURE_FLAG_GROUP);
    TLLIB_SYMBOLOGYDIALOG f1 = body("F1"), f2 = body("F2"), first = body("First"), before = body("Before");
    TLLIB_SYMBOLOGYFEATURE* featureF1 = feature_addNewExt(list, &f1, groupG, 12, 0);
    // Mode 12 at a feature: its next sibling.
    TLLIB_SYMBOLOGYFEATURE* featureF2 = feature_addNewExt(list, &f2, featureF1, 12, 0);
    EXPECT_EQ(shape(list), "Root(G(F1 F2))");
    // Another mode at a group: its first child; at a feature: its previous sibling (both renumbered).
    feature_addNewExt(list, &first, groupG, 0, 0);
    feature_addNewExt(list, &before, featureF2, 0, 0);
    EXPECT_EQ(shape(list), "Root(G(First F1 Before F2))");
    // Numbers follow the tree from top to bottom. "Before" took the place of F2 and got 4, F2
    // moved on to 5, and the four records inside G have its id 1 as parent id.
    EXPECT_EQ(ids(list), "Root=0/0 G=1/0 First=2/1 F1=3/1 Before=4/1 F2=5/1 ");
    // The root is not counted: G and its four features make 5. A null list gives -1, which keeps
    // it apart from an empty one.
    EXPECT_EQ(featureTable_getListSize(list), 5);
    EXPECT_EQ(featureTable_getListSize(nullptr), -1);

    // Without list and anchor: a bare record, unlinked.
    TLLIB_SYMBOLOGYFEATURE* bare = feature_addNewExt(nullptr, nullptr, nullptr, 12, 0x2);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->id, 1);
    EXPECT_EQ(bare->settings.featureType, FEATURE_TYPE_LINEAR);
    EXPECT_EQ(bare->flags, 0x2u);
    EXPECT_EQ(bare->parent, nullptr);
    featureTable_destroyList(&bare);
}

TEST_F(FeatureTree, ListSizeOfARootAndThreeFeatures)
{
    add(list, list, "A");
    add(list, list, "B");
    add(list, list, "C");
    EXPECT_EQ(featureTable_getListSize(list), 3);
    EXPECT_EQ(ids(list), "Root=0/0 A=1/0 B=2/0 C=3/0 ");
    // A null list counts as empty, and so does a table that has a root and nothing under it.
    EXPECT_TRUE(featureTable_isEmpty(nullptr));
    EXPECT_FALSE(featureTable_isEmpty(list));
    TLLIB_SYMBOLOGYFEATURE* empty = featureTable_createList(u"E");
    EXPECT_TRUE(featureTable_isEmpty(empty));
    featureTable_destroyList(&empty);
}

TEST_F(FeatureTree, ProvisionalIdsOfMode12)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    add(list, g, "F1");
    TLLIB_SYMBOLOGYFEATURE* h = group(list, list, "H");
    ASSERT_EQ(ids(list), "Root=0/0 G=1/0 F1=2/1 H=3/0 ");
    TLLIB_SYMBOLOGYDIALOG b = body("New");
    // Under a group with children: one above the last id of the whole list.
    TLLIB_SYMBOLOGYFEATURE* underG = feature_addNewUnderFeature(list, &b, g, 0);
    // The highest id so far is 3, so the new record gets 4, although it stands before H in the
    // tree. The list is not renumbered by this call.
    EXPECT_EQ(underG->id, 4);
    // Under an empty group: the group's id plus one.
    TLLIB_SYMBOLOGYFEATURE* underH = feature_addNewUnderFeature(list, &b, h, 0);
    // H still has id 3, hence 3 + 1 = 4, the same id that the record under G has. Ids given this
    // way can repeat until the list is numbered again, so do not use them as unique keys before
    // that.
    EXPECT_EQ(underH->id, 4);
    // By parent id: the entry with that id is the anchor.
    TLLIB_SYMBOLOGYFEATURE* byId = feature_addNew(list, &b, 3, 0);
    EXPECT_EQ(byId->parent, h);
    EXPECT_EQ(feature_addNew(nullptr, &b, 0, 0), nullptr);
}

TEST_F(FeatureTree, NamesOfNewRecords)
{
    // An empty name is replaced when the record is made: a group gets a fixed text, while for a
    // feature the test only requires that some name is there.
    TLLIB_SYMBOLOGYDIALOG unnamed = body("");
    TLLIB_SYMBOLOGYFEATURE* g = feature_addNewUnderFeature(list, &unnamed, list, FEATURE_FLAG_GROUP);
    EXPECT_STREQ(g->settings.name, "Untitled Group");
    TLLIB_SYMBOLOGYDIALOG named = body("Kerb");
    TLLIB_SYMBOLOGYFEATURE* f = feature_addNewUnderFeature(list, &named, list, 0);
    EXPECT_STREQ(f->settings.name, "Kerb");
    // A feature without name gets its default name.
    TLLIB_SYMBOLOGYFEATURE* d = feature_addNewUnderFeature(list, &unnamed, list, 0);
    EXPECT_NE(d->settings.name[0], 0);
}

TEST_F(FeatureTree, PastingChains)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    add(list, g, "Old");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, list, "F");

    // Builds two loose records and links them as siblings in both directions, as a chain must be
    // before it is pasted. The names are copied in afterwards, so they do not depend on what a
    // record made without a list is given. Pasting hands the chain over to the list.
    auto chainOf = [](const char* a, const char* b) {
        TLLIB_SYMBOLOGYDIALOG ba = body(a), bb = body(b);
        TLLIB_SYMBOLOGYFEATURE* first = feature_addNewExt(nullptr, &ba, nullptr, 12, 0);
        TLLIB_SYMBOLOGYFEATURE* second = feature_addNewExt(nullptr, &bb, nullptr, 12, 0);
        std::memcpy(first->settings.name, a, std::strlen(a) + 1);
        std::memcpy(second->settings.name, b, std::strlen(b) + 1);
        first->next = second;
        second->prev = first;
        return first;
    };
    // Bit 1 at a group: in front of its children, the chain's first record
    // becomes the group's first child.
    TLLIB_SYMBOLOGYFEATURE* c1 = chainOf("A", "B");
    EXPECT_EQ(feature_pasteChainByFeature(list, c1, g, 1, true), 0);
    EXPECT_EQ(g->firstChild, c1);
    EXPECT_EQ(c1->parent, g);
    EXPECT_EQ(c1->next->parent, g);
    // Paste flags 12 at a group: after its last child.
    EXPECT_EQ(feature_pasteChainByFeature(list, chainOf("C", "D"), g, 12, true), 0);
    // Bit 2 at a group: beside it; with bit 1 before it.
    EXPECT_EQ(feature_pasteChainByFeature(list, chainOf("E", "H"), g, 3, true), 0);
    // No anchor: after the last top-level record.
    EXPECT_EQ(feature_pasteChainByFeature(list, chainOf("X", "Y"), nullptr, 12, true), 0);
    // Bit 1 at a feature: before it.
    EXPECT_EQ(feature_pasteChainByFeature(list, chainOf("P", "Q"), f, 1, true), 0);
    // Worked through: A and B went before Old, C and D after it, E and H before G, P and Q before
    // F. X and Y had no anchor and therefore stand beside the root, not below it.
    EXPECT_EQ(shape(list), "Root(E H G(A B Old C D) P Q F) X Y");
    // The comparison stops at 40 characters, just after the first letter of Old. That covers the
    // root, the records pasted before G and the new children at its front.
    EXPECT_EQ(ids(list).substr(0, 40), "Root=0/0 E=1/0 H=2/0 G=3/0 A=4/3 B=5/3 O");

    EXPECT_EQ(feature_pasteChainByFeature(nullptr, f, g, 1, true), 0x8000);
    // Pasting nothing succeeds and changes nothing, while a missing list is an error for this
    // function. The variant that takes an id returns 0 for a missing list.
    EXPECT_EQ(feature_pasteChainByFeature(list, nullptr, g, 1, true), 0);
    EXPECT_EQ(feature_pasteChainById(nullptr, f, 0, 1, true), 0);
}

TEST_F(FeatureTree, MovingAndDetaching)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* inner = group(list, g, "Inner");
    TLLIB_SYMBOLOGYFEATURE* leaf = add(list, inner, "Leaf");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, list, "F");
    const std::string before = shape(list);

    // An anchor inside the moved subtree is refused and changes nothing.
    EXPECT_EQ(feature_moveFeature(list, g, leaf, 12), 0x8000);
    EXPECT_EQ(feature_moveFeature(list, g, inner, 2), 0x8000);
    EXPECT_EQ(feature_moveFeature(list, g, g, 2), 0x8000);
    EXPECT_EQ(feature_moveFeature(list, nullptr, g, 2), 0x8000);
    EXPECT_EQ(shape(list), before);

    EXPECT_EQ(feature_moveFeature(list, f, inner, 12), 0);
    EXPECT_EQ(shape(list), "Root(G(Inner(Leaf F)))");
    // The stored parent id has to follow the move along with the links; the numbering is then
    // again in tree order.
    EXPECT_EQ(f->parentId, inner->id);
    EXPECT_EQ(ids(list), "Root=0/0 G=1/0 Inner=2/1 Leaf=3/2 F=4/2 ");

    // Detaching takes the record out with all its children, which stay linked below it. From here
    // on the list no longer reaches them, so the test destroys the subtree itself.
    EXPECT_EQ(feature_detachFeature(inner), 0);
    EXPECT_EQ(shape(list), "Root(G)");
    EXPECT_EQ(inner->parent, nullptr);
    EXPECT_EQ(shape(inner), "Inner(Leaf F)");
    featureTable_destroyList(&inner);
    EXPECT_EQ(feature_detachFeature(nullptr), 0x8000);
}

TEST_F(FeatureTree, SiblingsParentsAndLastChild)
{
    TLLIB_SYMBOLOGYFEATURE* a = group(list, list, "A");
    TLLIB_SYMBOLOGYFEATURE* a1 = add(list, a, "A1");
    TLLIB_SYMBOLOGYFEATURE* b = group(list, list, "B");
    TLLIB_SYMBOLOGYFEATURE* b1 = group(list, b, "B1");
    TLLIB_SYMBOLOGYFEATURE* b1x = add(list, b1, "B1x");
    EXPECT_EQ(feature_getFirstSibling(b), a);
    EXPECT_EQ(feature_getLastSibling(a), b);
    EXPECT_EQ(feature_getTopParent(b1x), list);
    EXPECT_EQ(feature_getTopParent(list), list);
    // Follows the last child down through each level, Root to B to B1 to B1x, and does not stop at
    // the direct child B. A record without children is its own result.
    EXPECT_EQ(feature_getLastChild(list), b1x);
    EXPECT_EQ(feature_getLastChild(a1), a1);
    EXPECT_EQ(feature_getLastChild(nullptr), nullptr);
    // Ids run in tree order: A is 1, A1 is 2 and so B is 3.
    EXPECT_EQ(feature_getById(list, 3), b);
    EXPECT_EQ(feature_getById(list, -1), nullptr);
    EXPECT_TRUE(featureTable_containsFeature(list, b1));
    TLLIB_SYMBOLOGYFEATURE* other = featureTable_createList(u"Other");
    EXPECT_FALSE(featureTable_containsFeature(list, other));
    featureTable_destroyList(&other);
}

TEST_F(FeatureTree, EscapedFullNames)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "Group");
    TLLIB_SYMBOLOGYFEATURE* dotted = add(list, g, "a.b");
    // A dot separates the components, so a dot inside a name is doubled when escaping is on. The
    // first flag includes the root name, the second turns on escaping.
    EXPECT_EQ(fullName(dotted, true, true), u"Root.Group.a..b");
    EXPECT_EQ(fullName(dotted, false, true), u"Group.a..b");
    EXPECT_EQ(fullName(dotted, true, false), u"Root.Group.a.b");

    EXPECT_EQ(feature_getByFullName(list, u"Root.Group.a..b", true, true), dotted);
    EXPECT_EQ(feature_getByFullName(list, u"Group.a..b", false, true), dotted);
    // Without escaping "a.b" is two components: not found.
    EXPECT_EQ(feature_getByFullName(list, u"Root.Group.a.b", true, false), nullptr);
    // The flags of the lookup must match those used to build the name. Read without escaping, the
    // doubled dot is just two separators, so this name is not found either.
    EXPECT_EQ(feature_getByFullName(list, u"Root.Group.a..b", true, false), nullptr);

    char narrowName[1024] = {};
    EXPECT_EQ(feature_buildFullPathNameA(narrowName, dotted, true, true), 0);
    EXPECT_STREQ(narrowName, "Root.Group.a..b");
    EXPECT_EQ(feature_getByFullName(nullptr, u"Root", true, true), nullptr);
    EXPECT_EQ(feature_getByFullName(list, nullptr, true, true), nullptr);
}

TEST_F(FeatureTree, FullNameCaseRules)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "Group");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, g, "Feature");
    EXPECT_EQ(feature_getByFullName(list, u"Group.Feature", false, true), f);
    // The group part may differ in case, the last component may not.
    EXPECT_EQ(feature_getByFullName(list, u"GROUP.Feature", false, true), f);
    EXPECT_EQ(feature_getByFullName(list, u"Group.feature", false, true), nullptr);
    // The root name belongs to the part that may differ in case, and only "Feature" has to match
    // exactly.
    EXPECT_EQ(feature_getByFullName(list, u"root.group.Feature", true, true), f);
}

TEST_F(FeatureTree, EmptyNamesContributeNothing)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, g, "F");
    // The name is emptied after the group has been made, because an unnamed group would get a
    // default name on creation. The level is skipped with its separator, so no double dot appears.
    g->settings.name[0] = 0;
    EXPECT_EQ(fullName(f, true, true), u"Root.F");
}

TEST_F(FeatureTree, FullNamesCutToTheBuffer)
{
    TLLIB_SYMBOLOGYFEATURE* a = group(list, list, "Alpha");
    TLLIB_SYMBOLOGYFEATURE* b = group(list, a, "Beta");
    TLLIB_SYMBOLOGYFEATURE* c = add(list, b, "Gamma");
    TChar buffer[64] = {};
    // The last argument is a limit chosen by the caller, not the size of this buffer, which holds
    // 64. It works here because the full name has just 21 characters.
    EXPECT_EQ(feature_buildFullPathNameN(buffer, c, true, true, 1023), 0);
    EXPECT_EQ(std::u16string(buffer), u"Root.Alpha.Beta.Gamma");
    // The 21 characters do not fit into 16, so the end is replaced by "...", which counts towards
    // the limit. The status is still 0; a cut name is not reported as an error.
    EXPECT_EQ(feature_buildFullPathNameN(buffer, c, true, true, 16), 0);
    std::u16string cut(buffer);
    EXPECT_LE(cut.size(), 16u);
    EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
    EXPECT_EQ(cut.substr(0, 10), u"Root.Alpha");
}

TEST_F(FeatureTree, CutLastNameComponent)
{
    struct Case
    {
        const char16_t* in;
        int status;
        const char16_t* out;
    } cases[] = {
        {u"A.B..C", 0, u"A"},     {u"A.B", 0, u"A"},        {u"Root.Group.F", 0, u"Root.Group"},
        {u"AB", 0x8000, nullptr}, {u".A", 0x8000, nullptr},
    };
    // In "A.B..C" the double dot is an escaped one, so the last component is "B..C" and A remains.
    // A name without a separator, or with nothing in front of it, is refused, and the output is
    // then not checked.
    for (const Case& c : cases) {
        TChar out[64] = {};
        EXPECT_EQ(feature_cutLastNameComponent(out, c.in), c.status) << utf8(c.in);
        if (c.out) {
            EXPECT_EQ(std::u16string(out), c.out) << utf8(c.in);
        }
    }
    // Input and output may be the same buffer.
    TChar inPlace[32] = u"X.Y.Z";
    EXPECT_EQ(feature_cutLastNameComponent(inPlace, inPlace), 0);
    EXPECT_EQ(std::u16string(inPlace), u"X.Y");
    EXPECT_EQ(feature_cutLastNameComponent(nullptr, u"A.B"), 0x8000);
}

TEST_F(FeatureTree, SplitAndBuildNameAndPath)
{
    TChar name[64] = {}, path[64] = {};
    // Splitting also removes the escaping from the name: "a..b" comes out as "a.b", while the path
    // is returned without its last dot.
    EXPECT_EQ(feature_splitNameAndPath(name, path, u"Root.Group.a..b", true), 0);
    EXPECT_EQ(std::u16string(name), u"a.b");
    EXPECT_EQ(std::u16string(path), u"Root.Group");
    // Without escaping the last dot separates, even if another dot stands right before it. The
    // first of the two stays at the end of the path, giving "x.y.".
    EXPECT_EQ(feature_splitNameAndPath(name, path, u"x.y..z", false), 0);
    EXPECT_EQ(std::u16string(name), u"z");
    EXPECT_EQ(std::u16string(path), u"x.y.");
    // A name without any dot is valid here and gives an empty path, unlike in
    // feature_cutLastNameComponent, which refuses it.
    EXPECT_EQ(feature_splitNameAndPath(name, path, u"Single", true), 0);
    EXPECT_EQ(std::u16string(name), u"Single");
    EXPECT_EQ(std::u16string(path), u"");
    EXPECT_EQ(feature_splitNameAndPath(nullptr, nullptr, u"a.b", true), 0x8000);
    EXPECT_EQ(feature_splitNameAndPath(name, path, nullptr, true), 0x8000);

    TChar* built = nullptr;
    // The reverse of splitting: the dot in the name is doubled again. A path that already ends in
    // a dot gets no second one. The result is allocated and has to be freed before the pointer is
    // used again.
    EXPECT_EQ(feature_buildNameAndPath(&built, u"a.b", u"Root.G", true), 0);
    EXPECT_EQ(std::u16string(built), u"Root.G.a..b");
    tlStringDynamic_free(&built);
    EXPECT_EQ(feature_buildNameAndPath(&built, u"c", u"Root.G.", true), 0);
    EXPECT_EQ(std::u16string(built), u"Root.G.c");
    tlStringDynamic_free(&built);
    EXPECT_EQ(feature_buildNameAndPath(nullptr, u"c", u"R", true), 0x8000);
}

TEST_F(FeatureTree, FindByTableNameIsCaseSensitive)
{
    TLLIB_SYMBOLOGYFEATURE* roads = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYFEATURE* rail = featureTable_createList(u"Rail");
    // Flag 2 puts the new tables beside the root, so three tables stand next to each other: Root,
    // Roads, Rail.
    feature_pasteChainByFeature(list, roads, list, 2, true);
    feature_pasteChainByFeature(list, rail, roads, 2, true);
    TLLIB_SYMBOLOGYFEATURE* inRail = add(list, rail, "Track");
    // The search may start at a record deep inside one table and still finds another table that
    // stands before it. With the last argument true it only looks onwards, so Roads is out of
    // reach from Rail.
    EXPECT_EQ(featureTable_findByTableName(inRail, u"Roads", false), roads);
    EXPECT_EQ(featureTable_findByTableName(inRail, u"roads", false), nullptr);
    EXPECT_EQ(featureTable_findByTableName(rail, u"Roads", true), nullptr);  // from here on only
    EXPECT_EQ(featureTable_findByTableName(rail, u"Rail", true), rail);
    EXPECT_EQ(featureTable_getSuggestionTable(list), nullptr);
}

TEST_F(FeatureTree, CopyChainKeepsShapeAndIds)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    add(list, g, "F1");
    TLLIB_SYMBOLOGYFEATURE* sub = group(list, g, "Sub");
    add(list, sub, "F2");
    add(list, list, "After");
    ASSERT_EQ(ids(list), "Root=0/0 G=1/0 F1=2/1 Sub=3/1 F2=4/3 After=5/0 ");

    // The copy gets a root of its own, named after the copied group and with the same flags as a
    // new table. The group itself is a child of it, and its sibling "After" is left out.
    TLLIB_SYMBOLOGYFEATURE* copy = feature_copyChain(g);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->settings.name, "G");
    EXPECT_EQ(copy->flags, 0x18u);
    EXPECT_EQ(shape(copy), "G(G(F1 Sub(F2)))");
    EXPECT_EQ(ids(copy->firstChild), "G=1/0 F1=2/1 Sub=3/1 F2=4/3 ");
    featureTable_destroyList(&copy);

    // With siblings: the source chain is renumbered from 1, the copy from 0.
    TLLIB_SYMBOLOGYFEATURE* all = feature_copyChainWithSiblings(g);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(shape(all), "G(G(F1 Sub(F2)) After)");
    EXPECT_EQ(ids(all), "G=0/0 G=1/0 F1=2/1 Sub=3/1 F2=4/3 After=5/0 ");
    // Checked on the source as well, because copying with siblings also numbers the original
    // records.
    EXPECT_EQ(ids(g), "G=1/0 F1=2/1 Sub=3/1 F2=4/3 After=5/0 ");
    featureTable_destroyList(&all);
    EXPECT_EQ(feature_copyChain(nullptr), nullptr);
}

TEST_F(FeatureTree, DestroyChain)
{
    TLLIB_SYMBOLOGYFEATURE* second = featureTable_createList(u"Second");
    feature_pasteChainByFeature(list, second, list, 2, true);
    add(list, list, "F");
    // The call below changes list itself, so the first record is remembered separately.
    TLLIB_SYMBOLOGYFEATURE* head = list;
    // The first entry: the list pointer moves to its next sibling.
    EXPECT_EQ(featureTable_destroyChain(&list, head), 0);
    EXPECT_EQ(list, second);
    EXPECT_EQ(second->prev, nullptr);
    TLLIB_SYMBOLOGYFEATURE* stranger = featureTable_createList(u"X");
    // A record that is not in this list is refused and not freed, so the test still has to destroy
    // it itself.
    EXPECT_EQ(featureTable_destroyChain(&list, stranger), 0x8000);
    EXPECT_EQ(featureTable_destroyChain(&list, nullptr), 0x8000);
    TLLIB_SYMBOLOGYFEATURE* none = nullptr;
    EXPECT_EQ(featureTable_destroyChain(&none, stranger), 0x8000);
    featureTable_destroyList(&stranger);
}

// ---- deleting groups --------------------------------------------------------------------------

namespace {
// Adds the resource file to the tree fixture. It is opened once for all tests of the suite and
// closed after the last one, so the handle is static, while the tree is still built anew for each
// test.
struct GroupDelete : FeatureTree
{
    static RscFileHandle rsc;
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
};
RscFileHandle GroupDelete::rsc = nullptr;
}  // namespace

TEST_F(GroupDelete, AsksWhileTheMultiDeleteValueIs1)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "Kerbs");
    add(list, g, "Kerb");
    // The second argument decides between setting and asking: true stores the first argument,
    // false returns the current value and leaves it alone.
    feature_promptMultiDeleteFlag(1, true);
    ASSERT_EQ(feature_promptMultiDeleteFlag(0, false), 1);

    WString title, message, toggleLabel;
    // The answers are queued before the deletion is called, since the call does not return until
    // the dialog has closed. The texts are copied while it is open, because the dialog record
    // cannot be used afterwards.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        toggleLabel = dgnhost_findItem(db, DITEM_ToggleButton, 59600)->label;
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);  // Cancel
    // Cancelling gives 0x8000 and leaves both the tree and the stored value as they were, so the
    // next deletion asks again.
    EXPECT_EQ(featureFunc_delete(g), 0x8000);
    EXPECT_EQ(title, u"Trelvamond Delete Operation");
    EXPECT_EQ(message, u"WARNING: Group:\n'Kerbs'\nis not empty. Do you wish to delete all features and sub-groups "
                       u"within this group?");
    EXPECT_EQ(toggleLabel, u"Do not show me again.");
    EXPECT_EQ(shape(list), "Root(Kerbs(Kerb))");
    EXPECT_EQ(feature_promptMultiDeleteFlag(0, false), 1);

    // OK with the toggle ticked: deleted, and no further group asks.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(featureFunc_delete(g), 0);
    EXPECT_EQ(shape(list), "Root");
    EXPECT_EQ(feature_promptMultiDeleteFlag(0, false), 0);
    // No queued action may be left over. A remainder would mean that the dialog did not open as
    // often as expected, and it could answer the dialog of a later test.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(GroupDelete, WithTheValue0DeletesWithoutAsking)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* inner = group(list, g, "Inner");
    add(list, inner, "F");
    add(list, list, "Keep");
    // This test sets no value itself and relies on the fixture to begin with 0. Dialogs are
    // counted before and after, because earlier tests may have opened some already.
    size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_EQ(feature_deleteById(list, g->id), 0);
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    EXPECT_EQ(shape(list), "Root(Keep)");
    // An id that is not in the list is an error, and nothing is deleted.
    EXPECT_EQ(feature_deleteById(list, 99), 0x8000);
}

TEST_F(GroupDelete, AGroupWithoutChildrenIsNotAskedFor)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "Empty");
    // The value 1 would ask for a group with content. This one is empty, so it is deleted at once
    // and the number of dialogs does not change.
    feature_promptMultiDeleteFlag(1, true);
    size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_EQ(featureFunc_delete(g), 0);
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    EXPECT_EQ(shape(list), "Root");
}
