// The visitors of the feature-tree walks: flags, moves, copies, cut and
// paste with the chain prompts, duplicates and missing resources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "feature.h"
#include "featureFunc.h"
#include "featureList.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "tlStringArray.h"
#include "tlStringDynamic.h"

using namespace featureTest;

namespace {
// Each test gets reset globals and a fresh list whose only entry is Root, also published as
// gSettings.featureTableRoot. A visitor is either called directly on one entry or handed to a
// table walk. A visitor that returns non-zero ends the walk, and the walk then returns that entry;
// a walk that reaches its end returns nullptr.
struct Visitors : ::testing::Test
{
    // Shared by the whole suite: opened once before the first test and closed after the last, so
    // no test may close it.
    static RscFileHandle rsc;
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;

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
    void SetUp() override
    {
        resetGlobals();
        list = featureTable_createList(u"Root");
        gSettings.featureTableRoot = list;
    }
    void TearDown() override
    {
        // The global pointer is dropped before the list is destroyed, so it never refers to freed
        // entries.
        gSettings.featureTableRoot = nullptr;
        featureTable_destroyList(&list);
        resetGlobals();
    }

    // Makes f call target through its post-place chain. The toggle, the mode and the text belong
    // together, and target is a dotted path that starts at the root, such as Root.Old.G.T. The
    // copy leaves the last byte of the buffer alone, so the terminator of a very long target
    // depends on that byte being zero already.
    static void chainTo(TLLIB_SYMBOLOGYFEATURE* f, const char* target)
    {
        f->settings.postPlaceToggle = 1;
        f->settings.postPlaceMode = 2;
        std::strncpy(f->settings.postPlaceText, target, sizeof(f->settings.postPlaceText) - 1);
    }
};
RscFileHandle Visitors::rsc = nullptr;

// Collects the names of the entries that carry bit, each followed by a space, in tree order: the
// entry, its subtree, then its next siblings. Starting at an inner entry therefore also covers the
// siblings after it, and a null start gives an empty string.
std::string flagged(const TLLIB_SYMBOLOGYFEATURE* first, uint32_t bit)
{
    std::string text;
    for (const TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        if (e->flags & bit)
            text += std::string(e->settings.name) + " ";
        text += flagged(e->firstChild, bit);
    }
    return text;
}
}  // namespace

TEST_F(Visitors, FlagsOverATree)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");
    // The argument is a mask, so one walk sets both bits. The SELECTED bit is not touched by the
    // clear and toggle walks below and is needed again further down.
    featureTable_modifyFeatureList(list, featureFunc_setFlag, FEATURE_FLAG_TEMPORARY | FEATURE_FLAG_SELECTED);
    EXPECT_EQ(flagged(list, FEATURE_FLAG_TEMPORARY), "Root G A B ");
    featureTable_modifyFeatureList(g, featureFunc_clearFlag, FEATURE_FLAG_TEMPORARY);  // g, its subtree and B
    EXPECT_EQ(flagged(list, FEATURE_FLAG_TEMPORARY), "Root ");
    // Only Root still has the bit at this point, so toggling turns the picture round: Root loses
    // it, and G, A and B gain it.
    featureTable_modifyFeatureList(list, featureFunc_toggleFlag, FEATURE_FLAG_TEMPORARY);
    EXPECT_EQ(flagged(list, FEATURE_FLAG_TEMPORARY), "G A B ");
    // Root no longer has the bit, so the check first succeeds on G. The walk stops there and
    // returns G.
    EXPECT_EQ(featureTable_modifyFeatureList(list, featureFunc_checkFlag, FEATURE_FLAG_TEMPORARY), g);
    EXPECT_EQ(featureTable_findFirstByFlag(list, FEATURE_FLAG_NOT_FOUND), nullptr);

    struct Setter
    {
        FEATURE_VisitFunc visit;
        uint32_t bit;
    } setters[] = {
        {featureFunc_setFlagged, FEATURE_FLAG_FLAGGED},     {featureFunc_setFolderOpen, FEATURE_FLAG_FOLDER_OPEN},
        {featureFunc_setSelected, FEATURE_FLAG_SELECTED},   {featureFunc_setSpecialOps, FEATURE_FLAG_SPECIAL_OPS},
        {featureFunc_setTemporary, FEATURE_FLAG_TEMPORARY}, {featureFunc_setNotFound, FEATURE_FLAG_NOT_FOUND},
    };
    // For these visitors the argument is an on/off value and not a mask: 1 sets the visitor's own
    // bit and 0 clears it. A null entry is accepted and gives 0, which lets a walk go on.
    for (const Setter& s : setters) {
        s.visit(a, 1);
        EXPECT_TRUE(a->flags & s.bit) << s.bit;
        s.visit(a, 0);
        EXPECT_FALSE(a->flags & s.bit) << s.bit;
        EXPECT_EQ(s.visit(nullptr, 1), 0);
    }
    // Root still has SELECTED from the first walk; the loop above cleared it only on A.
    EXPECT_EQ(featureTable_findFirstByFlag(list, FEATURE_FLAG_SELECTED), list);

    // The open state goes to the entry and its next siblings that are groups.
    TLLIB_SYMBOLOGYFEATURE* h = group(list, list, "H");
    // Closed by hand first, so that the check on G can only succeed through the call.
    g->flags &= ~FEATURE_FLAG_FOLDER_OPEN;
    featureFunc_setAllParentFoldersOpen(g, 1);
    EXPECT_TRUE(g->flags & FEATURE_FLAG_FOLDER_OPEN);
    EXPECT_TRUE(h->flags & FEATURE_FLAG_FOLDER_OPEN);
    // B lies between G and H. It is passed over because it is not a group, and it does not keep
    // the call from reaching H.
    EXPECT_FALSE(b->flags & FEATURE_FLAG_FOLDER_OPEN);
}

// The separator carries the flag like A does, so counting it would give 3 entries and 2 flagged
// ones instead of 2 and 1.
TEST_F(Visitors, CountingFlagsSkipsSeparators)
{
    add(list, list, "A", FEATURE_FLAG_TEMPORARY);
    add(list, list, "-", FEATURE_FLAG_TEMPORARY, FEATURE_TYPE_SEPARATOR);
    add(list, list, "B");
    int flaggedCount = 0, total = 0;
    // The walk starts at the first child, which keeps Root out of the total. The visitor adds to
    // both counters through their addresses, so they have to start at zero.
    featureTable_modifyFeatureListV(featureFunc_countFlag, list->firstChild, &flaggedCount, &total,
                                    uint32_t(FEATURE_FLAG_TEMPORARY));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(flaggedCount, 1);
}

// An entry counts as hidden only if it has the HIDDEN_BY_USER bit, the caller does not ask to show
// hidden entries, and the user lacks the right to modify standards. The plain HIDDEN bit has no
// part in this, and a missing user or feature gives false.
TEST_F(Visitors, HiddenByUser)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(list, list, "F", FEATURE_FLAG_HIDDEN_BY_USER);
    TLLIB_SYMBOLOGYFEATURE* plain = add(list, list, "P", FEATURE_FLAG_HIDDEN);
    // Value initialisation leaves the user without privileges, which the first check needs.
    UserProfile user{};
    EXPECT_TRUE(featureFunc_isFeatureHiddenByUser(f, &user, false));
    EXPECT_FALSE(featureFunc_isFeatureHiddenByUser(f, &user, true));  // show hidden
    EXPECT_FALSE(featureFunc_isFeatureHiddenByUser(plain, &user, false));
    user.privileges = USERPRIV_MODIFY_STANDARD;
    EXPECT_FALSE(featureFunc_isFeatureHiddenByUser(f, &user, false));
    EXPECT_FALSE(featureFunc_isFeatureHiddenByUser(f, nullptr, false));
    EXPECT_FALSE(featureFunc_isFeatureHiddenByUser(nullptr, &user, false));
}

TEST_F(Visitors, MoveCodes)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, g, "B");
    TLLIB_SYMBOLOGYFEATURE* c = add(list, g, "C");
    TLLIB_SYMBOLOGYFEATURE* d = add(list, g, "D");
    int code = FEATURE_MOVE_BOTTOM;
    // The move code travels as the address of an int, so the variable must live until the call
    // returns. The same variable is reused with new values below.
    featureFunc_moveFeature(a, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "B C D A");
    EXPECT_TRUE(a->flags & FEATURE_FLAG_SPECIAL_OPS);
    code = FEATURE_MOVE_TOP;
    // D is taken out of B C D A and put in front, while the others keep their order: D B C A.
    featureFunc_moveFeature(d, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "D B C A");
    code = FEATURE_MOVE_UP;
    featureFunc_moveFeature(c, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "D C B A");
    // Each item reads name=id/parent id. After the moves the ids follow the new order of the tree,
    // so D, now first in G, has id 2, and A, now last, has id 5.
    EXPECT_EQ(ids(list), "Root=0/0 G=1/0 D=2/1 C=3/1 B=4/1 A=5/1 ");
    // Unknown codes and the first entry moving up do nothing.
    code = 2504;
    featureFunc_moveFeature(b, reinterpret_cast<intptr_t>(&code));
    code = FEATURE_MOVE_UP;
    featureFunc_moveFeature(d, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "D C B A");
    // A top-level entry (no parent) is never moved.
    TLLIB_SYMBOLOGYFEATURE* second = featureTable_createList(u"Second");
    // Puts Second next to Root at the top level. Both now have a sibling to change places with, so
    // the unchanged order below comes from the missing parent and not from a lack of neighbours.
    feature_pasteChainByFeature(list, second, list, 2, true);
    for (int top : {FEATURE_MOVE_TOP, FEATURE_MOVE_UP, FEATURE_MOVE_DOWN, FEATURE_MOVE_BOTTOM}) {
        featureFunc_moveFeature(second, reinterpret_cast<intptr_t>(&top));
        featureFunc_moveFeature(list, reinterpret_cast<intptr_t>(&top));
    }
    EXPECT_EQ(shape(list), "Root(G(D C B A)) Second");
}

TEST_F(Visitors, MovingDownSkipsSelectedSiblings)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, "A", FEATURE_FLAG_SELECTED);
    TLLIB_SYMBOLOGYFEATURE* b = add(list, g, "B", FEATURE_FLAG_SELECTED);
    add(list, g, "C");
    add(list, g, "D");
    // The selected block moves down past C as a unit, lowest entry first.
    int code = FEATURE_MOVE_DOWN;
    // B is the lower of the two selected entries and goes first. It changes places with C, which
    // leaves C directly behind A.
    featureFunc_moveFeature(b, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "A C B D");
    // The next sibling of A is now the unselected C, so A also moves one place and ends up
    // directly in front of B again.
    featureFunc_moveFeature(a, reinterpret_cast<intptr_t>(&code));
    EXPECT_EQ(shape(g->firstChild), "C A B D");
    // A moved entry loses SELECTED and gains SPECIAL_OPS; one half is checked on A and the other
    // on B.
    EXPECT_FALSE(a->flags & FEATURE_FLAG_SELECTED);
    EXPECT_TRUE(b->flags & FEATURE_FLAG_SPECIAL_OPS);
}

TEST_F(Visitors, CopyingBetweenTables)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    add(list, g, "A");
    add(list, list, "B");
    TLLIB_SYMBOLOGYFEATURE* destination = featureTable_createList(u"Copy");
    // Copying a group and its child keeps the shape: the child finds its
    // copied parent by id.
    featureTable_modifyFeatureList(g, featureFunc_copyFeature, reinterpret_cast<intptr_t>(destination));
    EXPECT_EQ(shape(destination), "Copy(G(A) B)");

    TLLIB_SYMBOLOGYFEATURE* other = featureTable_createList(u"Other");
    TLLIB_SYMBOLOGYFEATURE* anchor = add(other, other, "Anchor");
    // B has neither children nor later siblings, so only B is copied. It lands in front of the
    // anchor, and the ids are assigned anew: Anchor goes from 1 to 2.
    featureTable_modifyFeatureListV(featureFunc_copyFeatureBetweenTables, list->firstChild->next, other, anchor, 0);
    EXPECT_EQ(shape(other), "Other(B Anchor)");
    EXPECT_EQ(ids(other), "Other=0/0 B=1/0 Anchor=2/0 ");
    // The fixture destroys only its own list, so the extra tables must be released here.
    featureTable_destroyList(&destination);
    featureTable_destroyList(&other);
}

// Options are merged into the target and do not replace it: co=1 from the target stays in front,
// wt=2 from the source follows, and the placement command comes last. Masks, toggles, the level
// range and the cell flags take the values of the source.
TEST_F(Visitors, CopyingOptionsOfACompatibleFeature)
{
    TLLIB_SYMBOLOGYFEATURE* target = add(list, list, "Target");
    std::strcpy(target->settings.keyin, "co=1;\n");
    TLLIB_SYMBOLOGYDIALOG source = body("Source", FEATURE_TYPE_LINEAR);
    std::strcpy(source.keyin, "wt=2;\n");
    source.elmTypeMask[4] = 1;
    source.cellTypeToggle = 1;
    source.levelRangeToggle = 1;
    std::strcpy(source.levelRange, "A,B");
    source.symbology.cellFlags = 0x30;
    featureFunc_copyFeatureOptions(target, reinterpret_cast<intptr_t>(&source));
    // The key-in text is rebuilt from the settings: a linear feature that
    // names no element type ends with the generic placement.
    EXPECT_STREQ(target->settings.keyin, "co=1;\nwt=2;\nplace smartline;\n");
    EXPECT_EQ(target->settings.elmTypeMask[4], 1);
    EXPECT_EQ(target->settings.cellTypeToggle, 1);
    EXPECT_EQ(target->settings.levelRangeToggle, 1);
    EXPECT_STREQ(target->settings.levelRange, "A,B");
    EXPECT_EQ(target->settings.symbology.cellFlags, 0x30u);

    // A text feature's options do not go onto a linear feature.
    TLLIB_SYMBOLOGYDIALOG text = body("Text", FEATURE_TYPE_TEXT);
    std::strcpy(text.keyin, "th=2;\n");
    featureFunc_copyFeatureOptions(target, reinterpret_cast<intptr_t>(&text));
    // The refused copy leaves the text exactly as the first copy made it, without th=2.
    EXPECT_STREQ(target->settings.keyin, "co=1;\nwt=2;\nplace smartline;\n");
}

// Entries with the bit are deleted together with what lies below them. The root stays even when it
// has the bit and only loses it, and other bits such as FLAGGED on Keep survive.
TEST_F(Visitors, DeletingAndClearingByFlag)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    add(list, g, "Temp1", FEATURE_FLAG_TEMPORARY);
    add(list, g, "Keep", FEATURE_FLAG_FLAGGED);
    TLLIB_SYMBOLOGYFEATURE* tg = add(list, list, "TempGroup", FEATURE_FLAG_GROUP | FEATURE_FLAG_TEMPORARY);
    // Inner is flagged below a group that is flagged too, so it has to disappear along with its
    // parent.
    add(list, tg, "Inner", FEATURE_FLAG_TEMPORARY);
    list->flags |= FEATURE_FLAG_TEMPORARY;
    EXPECT_EQ(featureList_deleteAndClearByFlag(list, FEATURE_FLAG_TEMPORARY), 0);
    EXPECT_EQ(shape(list), "Root(G(Keep))");
    EXPECT_EQ(flagged(list, FEATURE_FLAG_TEMPORARY), "");
    EXPECT_EQ(flagged(list, FEATURE_FLAG_FLAGGED), "Keep ");
}

TEST_F(Visitors, PastingCutEntries)
{
    TLLIB_SYMBOLOGYFEATURE* a = group(list, list, "A");
    TLLIB_SYMBOLOGYFEATURE* a1 = add(list, a, "a1");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");
    TLLIB_SYMBOLOGYFEATURE* target = group(list, list, "Target");
    add(list, target, "t1");
    TLLIB_SYMBOLOGYFEATURE* empty = group(list, list, "Empty");
    // a1 is flagged as well as its group A, so the paste must not insert it once inside A and once
    // more on its own.
    for (TLLIB_SYMBOLOGYFEATURE* cut : {a, a1, b})
        cut->flags |= FEATURE_FLAG_FLAGGED;
    // Closed beforehand to show that pasting into a group opens it.
    target->flags &= ~FEATURE_FLAG_FOLDER_OPEN;

    FEATURE_TABLE_INFO info{};
    // The record has the same name as the root of the list. The paste is expected to mark it as
    // modified, which is checked below.
    std::strcpy(info.cShortNameA, "Root");
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    gSettings.dialog.fte.iClipboardMode = 2;

    TLLIB_SYMBOLOGYFEATURE* cursor = target;
    // The cursor is passed by address because the visitor moves it on after a paste. That is how
    // several cut entries keep their order: the next one is placed relative to the new position
    // and not to the original target.
    featureTable_modifyFeaturesByFlag(list, featureFunc_pasteFeature, reinterpret_cast<intptr_t>(&cursor), false,
                                      FEATURE_FLAG_FLAGGED);
    // The first goes in front of the target's only child, the next after its last child.
    EXPECT_EQ(shape(target), "Target(A(a1) t1 B) Empty");
    EXPECT_TRUE(target->flags & FEATURE_FLAG_FOLDER_OPEN);
    // The pasted copies must not carry the flag, or the later delete by flag would remove them
    // along with the originals.
    EXPECT_EQ(flagged(target->firstChild, FEATURE_FLAG_FLAGGED), "");
    auto* stored = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_EQ(stored->biModified, 1);
    // The paste only copies. The originals of A and B stay in the list with their flag until they
    // are deleted by flag, while the original a1 has lost its own.
    EXPECT_EQ(flagged(list, FEATURE_FLAG_FLAGGED), "A B ");
    // Root is not counted: the originals A, a1 and B, then Target with A, a1, t1 and B, then Empty
    // make 9. As ids follow tree order, Empty as the last entry has id 9.
    EXPECT_EQ(featureTable_getListSize(list), 9);
    EXPECT_EQ(feature_getById(list, 9)->settings.name, std::string("Empty"));

    // Into an empty group: the pasted entry becomes the cursor.
    featureList_deleteAndClearByFlag(list, FEATURE_FLAG_FLAGGED);
    TLLIB_SYMBOLOGYFEATURE* x = add(list, list, "X", FEATURE_FLAG_FLAGGED);
    add(list, list, "Y", FEATURE_FLAG_FLAGGED);
    cursor = empty;
    // X goes into the empty group and becomes the cursor, so Y is placed behind X and not in front
    // of it.
    featureTable_modifyFeaturesByFlag(x, featureFunc_pasteFeature, reinterpret_cast<intptr_t>(&cursor), false,
                                      FEATURE_FLAG_FLAGGED);
    EXPECT_EQ(shape(empty->firstChild), "X Y");
    EXPECT_STREQ(cursor->settings.name, "Y");
}

// A cut and paste takes four steps in a fixed order: paste the copies, collect the old and new
// paths, delete the originals, then remap the chains. The three callers chain to an entry directly
// in the moved group, to one in a nested group, and to a path that does not exist.
TEST_F(Visitors, ChainsFollowACutAndPaste)
{
    TLLIB_SYMBOLOGYFEATURE* old = group(list, list, "Old");
    TLLIB_SYMBOLOGYFEATURE* g = group(list, old, "G");
    add(list, g, "T");
    TLLIB_SYMBOLOGYFEATURE* h = group(list, g, "H");
    add(list, h, "y");
    TLLIB_SYMBOLOGYFEATURE* target = group(list, list, "New");
    TLLIB_SYMBOLOGYFEATURE* caller = add(list, list, "Caller");
    TLLIB_SYMBOLOGYFEATURE* deep = add(list, list, "Deep");
    TLLIB_SYMBOLOGYFEATURE* lost = add(list, list, "Lost");
    chainTo(caller, "Root.Old.G.T");
    chainTo(deep, "Root.Old.G.H.y");
    chainTo(lost, "Root.Gone.Z");

    // Cut G, paste under New, collect the moved paths, delete the cut entries.
    g->flags |= FEATURE_FLAG_FLAGGED;
    TLLIB_SYMBOLOGYFEATURE* cursor = target;
    featureTable_modifyFeaturesByFlag(list, featureFunc_pasteFeature, reinterpret_cast<intptr_t>(&cursor), false,
                                      FEATURE_FLAG_FLAGGED);
    TChar** oldNames = nullptr;
    TChar** newNames = nullptr;
    int oldCount = 0, newCount = 0;
    // This must run between the paste and the delete, because the old paths are read from the
    // originals, which are still in place and flagged.
    featureTable_modifyFeaturesByFlagV(list, featureFunc_collectMovedPaths, false, FEATURE_FLAG_FLAGGED, &oldNames,
                                       &newNames, target, &oldCount, &newCount);
    // Only groups yield a pair of paths. G and its nested group H are listed, while T and y are
    // covered by the path of the group they are in.
    ASSERT_EQ(oldCount, 2);
    EXPECT_EQ(std::u16string(oldNames[0]), u"Root.Old.G");
    EXPECT_EQ(std::u16string(newNames[0]), u"Root.New.G");
    EXPECT_EQ(std::u16string(oldNames[1]), u"Root.Old.G.H");
    EXPECT_EQ(std::u16string(newNames[1]), u"Root.New.G.H");
    featureList_deleteAndClearByFlag(list, FEATURE_FLAG_FLAGGED);
    ASSERT_EQ(shape(list), "Root(Old New(G(T H(y))) Caller Deep Lost)");

    WString title, message, toggleLabel;
    // The dialog steps are queued before the walk that opens the dialogs. The lambda fills the
    // local strings while the first prompt, the one for Caller, is showing.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        toggleLabel = dgnhost_findItem(db, DITEM_ToggleButton, 59600)->label;
    });
    // One press for each expected prompt, Caller and then Deep. Lost gets no prompt, because no
    // moved path matches its target.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int forAll = 0;
    TChar** unresolved = nullptr;
    int unresolvedCount = 0;
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_remapChain, list, oldNames, newNames, oldCount, newCount,
                                              &forAll, &unresolved, &unresolvedCount),
              nullptr);
    EXPECT_EQ(title, u"Trelvamond");
    EXPECT_EQ(toggleLabel, u"Do this for all currently loaded features");
    EXPECT_EQ(message,
              u"The chained feature:\n 'Root.Old.G.T'\nis now located at:\n 'Root.New.G.T'\n\nDo you wish to "
              u"automatically update feature:\n 'Root.Caller'\n with the new location?\n\nNote: If the location is "
              u"not automatically remapped now, then you will need to manually update it feature from the 'Drafting "
              u"Settings' tab of the Feature Options dialog.");
    EXPECT_STREQ(caller->settings.postPlaceText, "Root.New.G.T");
    // Only the part that matches a moved group is exchanged and the rest is kept: Root.Old.G
    // becomes Root.New.G, and H.y stays behind it.
    EXPECT_STREQ(deep->settings.postPlaceText, "Root.New.G.H.y");
    ASSERT_EQ(unresolvedCount, 1);
    // The list names the feature whose chain leads nowhere, not the missing target Root.Gone.Z.
    EXPECT_EQ(std::u16string(unresolved[0]), u"Root.Lost");
    // The path arrays are built by the visitors but belong to the caller, who frees each one with
    // its own count.
    tlStringArray_free(&oldNames, oldCount);
    tlStringArray_free(&newNames, newCount);
    tlStringArray_free(&unresolved, unresolvedCount);
}

TEST_F(Visitors, RefusingTheChainRemapStopsTheWalk)
{
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "New");
    add(list, g, "T");
    TLLIB_SYMBOLOGYFEATURE* caller = add(list, list, "Caller");
    chainTo(caller, "Root.Old.T");
    // The visitor takes arrays of non-const strings, hence the casts. The literals themselves must
    // only be read.
    TChar* oldNames[] = {const_cast<TChar*>(u"Root.Old")};
    TChar* newNames[] = {const_cast<TChar*>(u"Root.New")};
    int forAll = 0;
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    // The refusal makes the visitor return non-zero, so the walk ends at Caller and the chain text
    // stays as it was. The list of unresolved features is optional and may be null.
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_remapChain, list, oldNames, newNames, 1, 1, &forAll, nullptr,
                                              nullptr),
              caller);
    EXPECT_STREQ(caller->settings.postPlaceText, "Root.Old.T");
    // With the for-all answer set nobody is asked.
    forAll = 1;
    // The number of dialog runs is noted first, so that an unchanged number proves that no prompt
    // appeared.
    size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_remapChain, list, oldNames, newNames, 1, 1, &forAll, nullptr,
                                              nullptr),
              nullptr);
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    EXPECT_STREQ(caller->settings.postPlaceText, "Root.New.T");
}

// C1 calls the feature through its post-place chain and C2 through its reset chain, so both kinds
// of chain have to be found. The walk asks once for each caller, and the two answers differ.
TEST_F(Visitors, DeletingAFeatureThatOthersChainTo)
{
    add(list, list, "T");
    TLLIB_SYMBOLOGYFEATURE* c1 = add(list, list, "C1");
    TLLIB_SYMBOLOGYFEATURE* c2 = add(list, list, "C2");
    chainTo(c1, "Root.T");
    c2->settings.resetToggle = 1;
    c2->settings.resetMode = 2;
    std::strcpy(c2->settings.resetText, "Root.T");

    WString title, message;
    std::vector<WString> labels;
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        for (int id : {59400, 59401, 59402})
            labels.push_back(dgnhost_findItem(db, DITEM_RadioButton, id)->label);
        labels.push_back(dgnhost_findItem(db, DITEM_ToggleButton, 59600)->label);
    });
    // The steps are used up in order: the first prompt, for C1, removes the chain, and the second,
    // for C2, keeps the feature.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);

    int forAll = 0, choice = 0, kept = 0, removed = 0, count = 0;
    TChar** chaining = nullptr;
    // The last argument is the path of the feature to be deleted, which is compared with the
    // chains of each visited entry. The answers are added up in removed and kept, and the callers
    // are collected in chaining.
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_checkChainReference, list, list, &forAll, &choice, &kept,
                                              &removed, &chaining, &count, u"Root.T"),
              nullptr);
    EXPECT_EQ(title, u"Trelvamond Delete Feature");
    EXPECT_EQ(message, u"WARNING: The deleted feature:\n 'Root.T'\nis part of a feature chain called by the "
                       u"feature:\n C1\nHow do you wish to continue?");
    // Stops the test before the labels are indexed if the dialog was never shown.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], u"Don't delete this feature");
    EXPECT_EQ(labels[1], u"Delete the feature and remove the feature chain from all features that call it");
    EXPECT_EQ(labels[2], u"Don't delete anything, abort the current delete operation");
    EXPECT_EQ(labels[3], u"Do this for all deleted features");
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(kept, 1);
    // Removing a chain empties the text and also switches its toggle off.
    EXPECT_EQ(c1->settings.postPlaceText[0], 0);
    EXPECT_EQ(c1->settings.postPlaceToggle, 0);
    EXPECT_STREQ(c2->settings.resetText, "Root.T");
    // Both callers are listed, whatever was answered for them.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::u16string(chaining[0]), u"Root.C1");
    tlStringArray_free(&chaining, count);
}

TEST_F(Visitors, AbortingADeleteStopsAtTheFirstChainingFeature)
{
    add(list, list, "T");
    TLLIB_SYMBOLOGYFEATURE* c1 = add(list, list, "C1");
    TLLIB_SYMBOLOGYFEATURE* c2 = add(list, list, "C2");
    chainTo(c1, "Root.T");
    chainTo(c2, "Root.T");
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59402, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int forAll = 0, choice = 0, kept = 0, removed = 0, count = 0;
    TChar** chaining = nullptr;
    // The abort makes the walk return C1, so C2 is never reached, although it chains to the same
    // feature.
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_checkChainReference, list, list, &forAll, &choice, &kept,
                                              &removed, &chaining, &count, u"Root.T"),
              c1);
    EXPECT_EQ(count, 1);  // the features already counted stay counted
    EXPECT_EQ(kept + removed, 0);
    tlStringArray_free(&chaining, count);

    // "Do this for all": asked once, the choice applies to every later one.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    // The toggle is set in the same dialog run as the radio button, so the answer and its
    // extension to later callers are confirmed by one press.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    forAll = 0;
    count = 0;
    size_t runs = dgnhost_getDialogRuns().size();
    featureTable_modifyFeatureListV(featureFunc_checkChainReference, list, list, &forAll, &choice, &kept, &removed,
                                    &chaining, &count, u"Root.T");
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs + 1);
    // The aborted walk added nothing to removed, so both of these come from the second walk: C1 by
    // the answer given, C2 without a prompt.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(c2->settings.postPlaceToggle, 0);
    tlStringArray_free(&chaining, count);
}

// Two entries are compared by name and by symbology. If just one of the two matches, the user is
// asked; if both match, the later entry is flagged at once.
TEST_F(Visitors, DuplicateDetection)
{
    TLLIB_SYMBOLOGYFEATURE* a = add(list, list, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");
    // Both entries get the same colour and element type, so at first they differ only in their
    // names.
    for (TLLIB_SYMBOLOGYFEATURE* f : {a, b}) {
        f->settings.colourToggle = 1;
        f->settings.symbology.colour = 3;
        f->settings.symbology.elmType = 3;
        f->settings.elmTypeMask[3] = 1;
    }
    // Different names, matching symbology: asked; Yes flags the entry.
    dgnhost_queueMessageBoxAnswer(6);
    EXPECT_EQ(featureFunc_compareSymbology(a, reinterpret_cast<intptr_t>(&gSettings)), 0);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -113);
    EXPECT_EQ(box->icon, 2);
    EXPECT_EQ(box->text, u"Feature:\n'Root.B'\nmatches the symbology of feature:\n'Root.A'.\n\nDo you wish to "
                         u"remove feature:\n 'Root.B' ?");
    // The later entry, B, is marked for removal and A stays. The visitor only sets the flag; B is
    // still in the list.
    EXPECT_TRUE(b->flags & FEATURE_FLAG_FLAGGED);
    EXPECT_FALSE(a->flags & FEATURE_FLAG_FLAGGED);

    // Equal names, different symbology: asked; Cancel stops the walk.
    b->flags &= ~FEATURE_FLAG_FLAGGED;
    std::strcpy(b->settings.name, "A");
    b->settings.symbology.colour = 4;
    dgnhost_queueMessageBoxAnswer(4);
    EXPECT_NE(featureFunc_compareSymbology(a, reinterpret_cast<intptr_t>(&gSettings)), 0);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text,
              u"There are two features named:\n'Root.A'\n\nDo you wish to delete one of "
              u"them?");
    EXPECT_FALSE(b->flags & FEATURE_FLAG_FLAGGED);

    // Equal names and matching symbology: flagged without a question.
    b->settings.symbology.colour = 3;
    int boxes = dgnhost_messageBoxCount();
    EXPECT_EQ(featureFunc_compareSymbology(a, reinterpret_cast<intptr_t>(&gSettings)), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
    EXPECT_TRUE(b->flags & FEATURE_FLAG_FLAGGED);
    // Groups are never compared.
    EXPECT_EQ(featureFunc_compareSymbology(list, reinterpret_cast<intptr_t>(&gSettings)), 0);
}

// Three walks over the same growing list, each collecting the names of one kind of resource.
// Entries made for an earlier walk stay in the list but do not count later, because the toggle for
// the other kind is not set on them.
TEST_F(Visitors, MissingLevelsFontsAndLineStyles)
{
    auto withLevel = [&](const char* name, const char* level, int toggle) {
        TLLIB_SYMBOLOGYFEATURE* f = add(list, list, name);
        f->settings.levelToggle = toggle;
        std::strcpy(f->settings.symbology.levelName, level);
        return f;
    };
    withLevel("L1", "Walls", 1);
    withLevel("L2", "WALLS", 1);    // counted once
    withLevel("L3", "Other", 2);    // a toggle other than 1 does not count
    withLevel("L4", "Default", 1);  // every model has it
    withLevel("L5", "Doors", 1);
    TChar* names = nullptr;
    int count = 0;
    // Names are joined into one string with a line break after each. Levels are compared without
    // regard to case and the first spelling is kept: Walls and WALLS give one line, Walls.
    featureTable_modifyFeatureListV(featureFunc_checkLevelName, list, &names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(names), u"Walls\nDoors\n");
    tlStringDynamic_free(&names);

    auto withStyle = [&](const char* name, const char* style) {
        TLLIB_SYMBOLOGYFEATURE* f = add(list, list, name);
        f->settings.lineStyleToggle = 1;
        std::strcpy(f->settings.symbology.lineStyle, style);
    };
    withStyle("S1", "Dashed Fence");
    withStyle("S2", "3");
    withStyle("S3", "ByLevel");
    withStyle("S4", "(2) ByCell");
    withStyle("S5", "dashed fence");
    // The visitors add to the counter, so it has to be set back by hand before each new walk. The
    // text is freed for the same reason, as names is used again.
    count = 0;
    featureTable_modifyFeatureListV(featureFunc_checkUDLMapped, list, &names, &count);
    // Only the named custom style counts. The plain number, ByLevel and the numbered ByCell entry
    // are not reported, and the second spelling of Dashed Fence is a duplicate.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::u16string(names), u"'Dashed Fence'\n");
    tlStringDynamic_free(&names);

    // Unlike the other helpers this one needs the feature type, because a font counts only on text
    // and dimension features.
    auto withFont = [&](const char* name, const char* font, int type) {
        TLLIB_SYMBOLOGYFEATURE* f = add(list, list, name, 0, type);
        f->settings.fontToggle = 1;
        std::strcpy(f->settings.symbology.fontName, font);
    };
    withFont("T1", "Arial", FEATURE_TYPE_TEXT);
    withFont("T2", "arial", FEATURE_TYPE_DIMENSION);  // fonts compare exactly
    withFont("T3", "Courier", FEATURE_TYPE_LINEAR);   // not a text or dimension feature
    count = 0;
    featureTable_modifyFeatureListV(featureFunc_checkFontMapped, list, &names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(names), u"Arial\narial\n");
    tlStringDynamic_free(&names);
}
