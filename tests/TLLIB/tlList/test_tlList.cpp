// The generic tree list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlList.h"
#include "tlString.h"

namespace {

// The list is given only sizeof(Item) and a pointer, so the payload is a plain fixed-size array
// that a byte copy carries over whole, with no pointer inside it to share.
struct Item
{
    char name[16];
};

// Item it{} zeroes all 16 bytes and the limit passed is 15, one less than the array, which leaves
// the last byte for the terminator. Names in these tests have to stay that short.
Item item(const char* name)
{
    Item it{};
    tlString_copyNA(it.name, name, int(sizeof(it.name)) - 1);
    return it;
}

const char* nameOf(const TLLIB_LINKEDLISTNODE* node)
{
    return node && node->member ? static_cast<const Item*>(node->member)->name : "<none>";
}

// Returning 0 lets the walk go on to the next node. The head has no member and is recorded as
// "<head>", but so is any other node whose member is null.
int collectName(void* member, void* userData)
{
    auto* names = static_cast<std::vector<std::string>*>(userData);
    names->push_back(member ? static_cast<Item*>(member)->name : "<head>");
    return 0;
}

// Names of the members in position order (the head left out).
std::string order(TLLIB_LINKEDLISTNODE* list)
{
    std::vector<std::string> names;
    tlList_processMembers(list, collectName, &names);
    std::string text;
    // The walk starts at the head, so names[0] is its entry and the text begins at index 1. With
    // an empty list the loop body doesn't run and the result is an empty string.
    for (size_t i = 1; i < names.size(); ++i)
        text += (i > 1 ? " " : "") + names[i];
    return text;
}

// Names of one chain, from its first node.
std::string chain(const TLLIB_LINKEDLISTNODE* first)
{
    std::string text;
    // Follows next alone and never goes down into firstChild, so one level can be checked by
    // itself, where order() flattens the whole tree.
    for (const TLLIB_LINKEDLISTNODE* n = first; n; n = n->next)
        text += (text.empty() ? "" : " ") + std::string(nameOf(n));
    return text;
}

// Swap when the first member's name is greater than the second's; nodes
// without member are never moved.
int byName(bool* swap, TLLIB_LINKEDLISTNODE* first, TLLIB_LINKEDLISTNODE* second, void* userData)
{
    // A caller may pass an int to count the comparisons, or null for no counting.
    if (userData)
        ++*static_cast<int*>(userData);
    // The sort offers the head to the callback as well, as the swapAlways case below shows. Its
    // member is null, so this test leaves *swap as it came and the head keeps its place. Equal
    // names give false and aren't exchanged.
    if (first->member && second->member)
        *swap = std::strcmp(nameOf(first), nameOf(second)) > 0;
    return 0;
}

// Gives each test a fresh, empty list whose nodes may have children. append() adds at the top
// level and child() below a given node, and both return the new node, so a test can build a tree
// in a few lines and then check its shape with order() and chain().
class TreeList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Boxes recorded by an earlier test would otherwise add to the counts that the delete
        // tests compare with fixed numbers.
        dgnhost_clearMessageBoxes();
        // The 7 is the type that new nodes take over, checked later through first->type, and the
        // final 0 asks for no initial nodes.
        list = tlList_create(sizeof(Item), TLLIB_LIST_FLAG_CHILDREN, 7, 0);
        ASSERT_NE(list, nullptr);
    }
    // Destroying takes the address of the pointer and accepts a null list, so this also works when
    // SetUp failed to create one.
    void TearDown() override { tlList_destroy(&list); }

    // Index -1 inserts at the end of the top level, even when the last node there has children.
    // The head and the top-level nodes share one next chain, so the last sibling of the head is
    // the node just added.
    TLLIB_LINKEDLISTNODE* append(const char* name)
    {
        Item it = item(name);
        EXPECT_EQ(tlList_insertAfterMemberIndex(list, -1, 1, &it), 0);
        return tlList_getLastSiblingNode(list);
    }
    // With true the new node goes behind the children already there. The parent may be the head
    // itself. A refused insert returns null, which callers test where it matters.
    TLLIB_LINKEDLISTNODE* child(TLLIB_LINKEDLISTNODE* parent, const char* name)
    {
        Item it = item(name);
        return tlList_insertChildNode(list, parent, true, &it);
    }

    TLLIB_LINKEDLISTNODE* list = nullptr;
};

}  // namespace

// ---- creating, sizes, positions -------------------------------------------

TEST(tlList, CreateWithInitialCountAndSizes)
{
    // The arguments are member size, flags, type and initial count, so this asks for three nodes
    // of type 3. They exist without data until a member is set.
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(Item), 0x100, 3, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->flags, 0x100u | TLLIB_LIST_FLAG_HEAD);
    EXPECT_EQ(list->member, nullptr);
    EXPECT_EQ(tlList_getSize(list), 3);
    for (int i = 1; i <= 3; ++i) {
        TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(list, i);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->member, nullptr);
        EXPECT_EQ(node->flags, 0x100u);  // the creator's bits, not the head flag
        EXPECT_EQ(node->type, 3);
        EXPECT_EQ(node->memberSize, sizeof(Item));
    }
    EXPECT_EQ(tlList_getNodeByIndex(list, 0), list);
    EXPECT_EQ(tlList_getNodeByIndex(list, 4), nullptr);
    // Index -1 finds nothing here, although the insert call takes it as the end of the list.
    EXPECT_EQ(tlList_getNodeByIndex(list, -1), nullptr);
    tlList_destroy(&list);
    EXPECT_EQ(list, nullptr);
    tlList_destroy(&list);  // harmless on a null list

    TLLIB_LINKEDLISTNODE* empty = tlList_create(sizeof(Item), 0, 0, 0);
    EXPECT_EQ(tlList_getSize(empty), 0);
    // A null list gives -1, which keeps it apart from an empty one, whose size is 0.
    EXPECT_EQ(tlList_getSize(nullptr), -1);
    tlList_destroy(&empty);
}

TEST_F(TreeList, InsertFirstAndAppendBeyondTheEnd)
{
    append("a");
    append("b");
    append("c");
    Item first = item("first");
    // Index 0 is the head, so inserting after it makes the node the first one. An index past the
    // end, such as 99 with four nodes, is no error and appends.
    EXPECT_EQ(tlList_insertAfterMemberIndex(list, 0, 1, &first), 0);
    Item last = item("last");
    EXPECT_EQ(tlList_insertAfterMemberIndex(list, 99, 1, &last), 0);
    EXPECT_EQ(order(list), "first a b c last");
    EXPECT_STREQ(static_cast<Item*>(tlList_getMemberByIndex(list, 5))->name, "last");

    // A count of 0 and a null list are both refused, and the size of 5 below shows that nothing
    // was added.
    EXPECT_EQ(tlList_insertAfterMemberIndex(list, 1, 0, &first), 0x8000);
    EXPECT_EQ(tlList_insertAfterMemberIndex(nullptr, 1, 1, &first), 0x8000);
    EXPECT_EQ(tlList_getSize(list), 5);
}

TEST_F(TreeList, InsertSeveralKeepsBothLinks)
{
    append("a");
    append("b");
    Item n = item("new");
    // Two nodes go in after position 1, so they take positions 2 and 3 and b moves from 2 to 4.
    EXPECT_EQ(tlList_insertAfterMemberIndex(list, 1, 2, &n), 0);
    EXPECT_EQ(tlList_getSize(list), 4);
    // Each new node has its own copy of the data.
    void* m2 = tlList_getMemberByIndex(list, 2);
    void* m3 = tlList_getMemberByIndex(list, 3);
    ASSERT_NE(m2, nullptr);
    EXPECT_NE(m2, m3);
    // Writing different names through the two pointers would show up if the nodes shared one
    // block: both would then read "new2".
    std::strcpy(static_cast<Item*>(m2)->name, "new1");
    std::strcpy(static_cast<Item*>(m3)->name, "new2");
    EXPECT_EQ(order(list), "a new1 new2 b");

    std::string back;
    for (TLLIB_LINKEDLISTNODE* p = tlList_getNodeByIndex(list, 4)->previous; p; p = p->previous)
        back += std::string(back.empty() ? "" : " ") + (p == list ? "head" : nameOf(p));
    EXPECT_EQ(back, "new2 new1 a head");
}

TEST_F(TreeList, PreOrderPositions)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    TLLIB_LINKEDLISTNODE* a1 = child(a, "a1");
    TLLIB_LINKEDLISTNODE* a2 = child(a, "a2");
    TLLIB_LINKEDLISTNODE* b = append("b");
    // Added last, yet it lands at position 3, since positions follow the shape of the tree: a
    // node, then its children, then its next sibling. a2 moves to 4 and b to 5, so a stored
    // position is stale after an insert before it.
    TLLIB_LINKEDLISTNODE* a11 = child(a1, "a11");
    ASSERT_TRUE(a1 && a2 && a11);

    EXPECT_EQ(tlList_getNodeByIndex(list, 1), a);
    EXPECT_EQ(tlList_getNodeByIndex(list, 2), a1);
    EXPECT_EQ(tlList_getNodeByIndex(list, 3), a11);
    EXPECT_EQ(tlList_getNodeByIndex(list, 4), a2);
    EXPECT_EQ(tlList_getNodeByIndex(list, 5), b);
    EXPECT_EQ(tlList_getSize(list), 5);

    EXPECT_EQ(a->firstChild, a1);
    EXPECT_EQ(a1->parent, a);
    EXPECT_EQ(a2->previous, a1);
    // The result is a11, the end of the firstChild links a, a1, a11, and not a2, which is last in
    // a's own child chain. A node without children, such as b, gives itself.
    EXPECT_EQ(tlList_getLastChildNode(a), a11);
    EXPECT_EQ(tlList_getLastChildNode(b), b);
    EXPECT_EQ(tlList_getLastSiblingNode(a1), a2);
    EXPECT_EQ(tlList_getLastSiblingNode(nullptr), nullptr);
}

TEST_F(TreeList, ChildrenFirstOrLastAndOnlyWhenAllowed)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    child(a, "x");
    Item y = item("y");
    // With false the node goes before x. It then has to take over the first child's role:
    // a->firstChild points to it, its parent is a and it has no previous node.
    TLLIB_LINKEDLISTNODE* first = tlList_insertChildNode(list, a, false, &y);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a->firstChild, first);
    EXPECT_EQ(first->parent, a);
    EXPECT_EQ(first->previous, nullptr);
    EXPECT_EQ(first->type, 7);
    EXPECT_EQ(chain(a->firstChild), "y x");

    // The head's own children come right after it.
    TLLIB_LINKEDLISTNODE* top = child(list, "top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tlList_getNodeByIndex(list, 1), top);

    // Created without TLLIB_LIST_FLAG_CHILDREN, so its one node doesn't carry the flag either and
    // refuses a child.
    TLLIB_LINKEDLISTNODE* flat = tlList_create(sizeof(Item), 0, 0, 1);
    EXPECT_EQ(tlList_insertChildNode(flat, tlList_getNodeByIndex(flat, 1), true, &y), nullptr);
    EXPECT_EQ(tlList_insertChildNode(nullptr, a, true, &y), nullptr);
    EXPECT_EQ(tlList_insertChildNode(list, nullptr, true, &y), nullptr);
    tlList_destroy(&flat);
}

// ---- reading members -------------------------------------------------------

TEST_F(TreeList, MembersByPointerAndReplacement)
{
    append("a");
    append("b");
    void* member = tlList_getMemberByIndex(list, 2);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(tlList_getNodeByUserDataP(list, member), tlList_getNodeByIndex(list, 2));
    EXPECT_EQ(tlList_getMemberByUserDataP(list, member), member);
    // Holds the same name as the second member but lies at another address. The lookup goes by
    // address, not by content, so it finds nothing.
    Item outside = item("b");
    EXPECT_EQ(tlList_getNodeByUserDataP(list, &outside), nullptr);
    EXPECT_EQ(tlList_getMemberByUserDataP(list, &outside), nullptr);

    Item c = item("c");
    EXPECT_EQ(tlList_setMemberByIndex(list, 2, &c), 0);
    EXPECT_STREQ(nameOf(tlList_getNodeByIndex(list, 2)), "c");
    // A null source removes the member but keeps the node, so positions don't shift.
    EXPECT_EQ(tlList_setMemberByIndex(list, 2, nullptr), 0);
    EXPECT_EQ(tlList_getMemberByIndex(list, 2), nullptr);
    EXPECT_EQ(tlList_setMemberByIndex(list, 9, &c), 0x8000);
}

// ---- deleting --------------------------------------------------------------

TEST_F(TreeList, DeleteByIndexCountBeforePosition)
{
    append("a");
    append("b");
    append("c");
    // The count comes before the position. A count of 0 is refused, and so is position 0, which is
    // the head.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 0, 1), 0x8000);
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 1, 0), 0x8000);
    EXPECT_EQ(order(list), "a b c");
    // Two nodes from position 1, a and b, are deleted and c moves up to position 1.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 2, 1), 0);
    EXPECT_EQ(order(list), "c");
    // Nothing left to delete at the position.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 1, 5), 0x8000);
    EXPECT_EQ(tlList_deleteMemberByIndex(nullptr, 1, 1), 0x8000);
}

TEST_F(TreeList, DeleteRestWithCountMinusOne)
{
    append("a");
    append("b");
    append("c");
    // A count of -1 deletes from position 2 to the end, here b and c. Other negative counts such
    // as -2 are refused.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, -1, 2), 0);
    EXPECT_EQ(order(list), "a");
    EXPECT_EQ(tlList_deleteMemberByIndex(list, -2, 1), 0x8000);
}

TEST_F(TreeList, DeletingAParentIsRefusedWithAMessage)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    child(a, "a1");
    TLLIB_LINKEDLISTNODE* a2 = child(a, "a2");
    append("b");

    // A node with children isn't deleted: the call fails, shows one message box and leaves the
    // tree as it was.
    EXPECT_EQ(tlList_deleteNode(a, nullptr), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->text, u"TLLIB ERROR:\nCan't delete parent nodes");
    EXPECT_EQ(box->icon, 4);
    EXPECT_EQ(order(list), "a a1 a2 b");

    // A delete by position that meets the parent stops there.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 2, 1), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(order(list), "a a1 a2 b");

    // Deleting the first child hands the first place to the next one.
    EXPECT_EQ(tlList_deleteMemberByIndex(list, 1, 2), 0);
    EXPECT_EQ(a->firstChild, a2);
    EXPECT_EQ(a2->parent, a);
    EXPECT_EQ(a2->previous, nullptr);
    EXPECT_EQ(order(list), "a a2 b");

    // Once the last child is gone the node may go.
    EXPECT_EQ(tlList_deleteNode(a2, nullptr), 0);
    EXPECT_EQ(a->firstChild, nullptr);
    EXPECT_EQ(tlList_deleteNode(a, nullptr), 0);
    EXPECT_EQ(order(list), "b");
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);

    EXPECT_EQ(tlList_deleteNode(list, nullptr), 0x8000);  // the head stays
    EXPECT_EQ(tlList_deleteNode(nullptr, nullptr), 0x8000);
}

TEST_F(TreeList, DeleteAllMembersEmptiesATree)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    child(child(a, "a1"), "a11");
    child(list, "top");
    append("b");
    // Unlike the single deletes, this empties parents together with their children and shows no
    // message.
    EXPECT_EQ(tlList_deleteAllMembers(list), 0);
    EXPECT_EQ(tlList_getSize(list), 0);
    EXPECT_EQ(list->firstChild, nullptr);
    EXPECT_EQ(list->next, nullptr);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // An already empty list and a null list both count as success, where deleteMemberByIndex
    // answers 0x8000 for null.
    EXPECT_EQ(tlList_deleteAllMembers(list), 0);
    EXPECT_EQ(tlList_deleteAllMembers(nullptr), 0);
    append("c");
    EXPECT_EQ(order(list), "c");
}

namespace {
// A member that owns heap memory. Inserting it copies just the pointer, so from then on the text
// belongs to the node's copy, and one Owned must not be inserted into two nodes.
struct Owned
{
    char* text;
};
int gFreed = 0;
// Releases what the member points to, not the member block itself, and counts the calls so that a
// test can tell how many members were reached.
void freeOwned(void* member)
{
    auto* owned = static_cast<Owned*>(member);
    dlmSystem_mdlFree(owned->text);
    owned->text = nullptr;
    ++gFreed;
}
// Allocates with dlmSystem_mdlMalloc to match the dlmSystem_mdlFree in freeOwned(). The extra byte
// is for the terminator.
Owned makeOwned(const char* s)
{
    Owned o{static_cast<char*>(dlmSystem_mdlMalloc(std::strlen(s) + 1))};
    std::strcpy(o.text, s);
    return o;
}
}  // namespace

TEST(tlList, FreeCallbackOnDeleteAndDestroy)
{
    // The counter is shared by the whole program, so it starts again from 0 here.
    gFreed = 0;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(Owned), TLLIB_LIST_FLAG_CHILDREN, 0, 0);
    Owned o = makeOwned("one");
    tlList_insertAfterMemberIndex(list, -1, 1, &o);
    // Overwriting o loses nothing, as the first node already holds its own copy of the pointer to
    // "one".
    o = makeOwned("two");
    tlList_insertAfterMemberIndex(list, -1, 1, &o);
    o = makeOwned("kid");
    // "two" is at position 2, so the child hangs below it and is reached by the destroy later on.
    tlList_insertChildNode(list, tlList_getNodeByIndex(list, 2), true, &o);
    tlList_insertAfterMemberIndex(list, -1, 1, nullptr);  // a node without member

    EXPECT_EQ(tlList_deleteMemberByIndexExt(list, 1, 1, freeOwned), 0);
    EXPECT_EQ(gFreed, 1);
    tlList_destroyExt(&list, freeOwned);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(gFreed, 3);  // "two" and its child; the node without member has nothing to free

    TLLIB_LINKEDLISTNODE* loose = tlList_create(sizeof(Owned), 0, 0, 0);
    o = makeOwned("loose");
    tlList_insertAfterMemberIndex(loose, 0, 1, &o);
    // Takes the node out by hand: the link to it is cleared before it is freed, or the destroy of
    // loose at the end would reach a node that is already gone.
    TLLIB_LINKEDLISTNODE* node = loose->next;
    loose->next = nullptr;  // the caller has unlinked it
    EXPECT_EQ(tlList_freeNodeExt(node, freeOwned), 0);
    EXPECT_EQ(gFreed, 4);
    EXPECT_EQ(tlList_freeNode(nullptr), 0x8000);
    tlList_destroy(&loose);
}

// ---- moving and exchanging -------------------------------------------------

TEST_F(TreeList, MoveKeepsChildren)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    child(a, "a1");
    append("b");
    append("c");
    // c (position 4) after a (position 1)
    EXPECT_EQ(tlList_moveMemberByIndex(list, 4, 1), 0);
    EXPECT_EQ(order(list), "a a1 c b");
    // a with its child after b
    EXPECT_EQ(tlList_moveMemberByIndex(list, 1, 4), 0);
    EXPECT_EQ(order(list), "c b a a1");
    EXPECT_EQ(chain(a->firstChild), "a1");

    // With the head as source or target the call reports success but changes nothing, unlike a
    // position that doesn't exist.
    EXPECT_EQ(tlList_moveMemberByIndex(list, 0, 2), 0);
    EXPECT_EQ(tlList_moveMemberByIndex(list, 2, 0), 0);
    EXPECT_EQ(order(list), "c b a a1");
    EXPECT_EQ(tlList_moveMemberByIndex(list, 9, 1), 0x8000);
    EXPECT_EQ(tlList_moveMemberByIndex(list, 1, 9), 0x8000);
    // a node cannot go below itself
    EXPECT_EQ(tlList_moveMemberByIndex(list, 3, 4), 0x8000);
    EXPECT_EQ(order(list), "c b a a1");
}

TEST_F(TreeList, MoveOutOfAChildChain)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    TLLIB_LINKEDLISTNODE* a1 = child(a, "a1");
    TLLIB_LINKEDLISTNODE* a2 = child(a, "a2");
    append("b");
    // Taking away the first child makes the parent point to the next one, and the moved node loses
    // its parent link because it now stands at the top level.
    EXPECT_EQ(tlList_moveMemberByIndex(list, 2, 4), 0);  // a1 after b
    EXPECT_EQ(a->firstChild, a2);
    EXPECT_EQ(a2->parent, a);
    EXPECT_EQ(a2->previous, nullptr);
    EXPECT_EQ(order(list), "a a2 b a1");
    EXPECT_EQ(a1->parent, nullptr);
}

TEST_F(TreeList, SwapNeighbours)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    TLLIB_LINKEDLISTNODE* a1 = child(a, "a1");
    TLLIB_LINKEDLISTNODE* a2 = child(a, "a2");
    child(a, "a3");
    append("b");

    EXPECT_EQ(tlList_swapMembersByNode(a1, a2), 0);
    EXPECT_EQ(a->firstChild, a2);
    EXPECT_EQ(a2->parent, a);
    EXPECT_EQ(a2->previous, nullptr);
    EXPECT_EQ(chain(a->firstChild), "a2 a1 a3");
    // a3 follows the exchanged pair, and its previous link has to be turned to a1 as well.
    EXPECT_EQ(a1->next->previous, a1);

    // Positions 1 and 5 are far apart in the order but a and b are direct siblings, which is what
    // counts. a takes its three children along.
    EXPECT_EQ(tlList_swapMembersByIndex(list, 1, 5), 0);  // a and b
    EXPECT_EQ(order(list), "b a a2 a1 a3");

    EXPECT_EQ(tlList_swapMembersByNode(list, list->next), 0x8000);
    EXPECT_EQ(tlList_swapMembersByNode(a1, nullptr), 0x8000);
    // Position 5 is now a3. a1 stands between it and a2, so the exchange is refused although they
    // share a parent.
    EXPECT_EQ(tlList_swapMembersByNode(a2, tlList_getNodeByIndex(list, 5)), 0x8000);  // not neighbours
    EXPECT_EQ(order(list), "b a a2 a1 a3");
}

// ---- walking ---------------------------------------------------------------

namespace {
// A result other than 0 ends the search at this node. A null member gives 0, so the head is passed
// over.
int findName(void* member, void* userData)
{
    return member && std::strcmp(static_cast<Item*>(member)->name, static_cast<const char*>(userData)) == 0;
}

// Reads the extra arguments in the order and with the types given to tlList_processMembersV.
// Reading uses them up, so every call needs a list that starts at the first one again; the tag on
// all five entries checks this.
int recordWithTag(void* member, va_list args)
{
    auto* names = va_arg(args, std::vector<std::string>*);
    const char* tag = va_arg(args, const char*);
    names->push_back(std::string(member ? static_cast<Item*>(member)->name : "<head>") + ":" + tag);
    return 0;
}
}  // namespace

TEST_F(TreeList, WalkAndSearch)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    TLLIB_LINKEDLISTNODE* a1 = child(a, "a1");
    append("b");

    std::vector<std::string> names;
    // Null means that no callback stopped the walk. A search returns the node where it stopped,
    // and searchForData returns that node's member.
    EXPECT_EQ(tlList_processMembers(list, collectName, &names), nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"<head>", "a", "a1", "b"}));

    EXPECT_EQ(tlList_search(list, findName, (void*)"a1"), a1);
    EXPECT_EQ(tlList_searchForData(list, findName, (void*)"a1"), a1->member);
    EXPECT_EQ(tlList_searchForData(list, findName, (void*)"zz"), nullptr);
    EXPECT_EQ(tlList_search(list, nullptr, nullptr), nullptr);
    EXPECT_EQ(tlList_search(nullptr, findName, (void*)"a"), nullptr);
    EXPECT_EQ(tlList_processMembers(list, nullptr, nullptr), nullptr);
}

TEST_F(TreeList, VariableArgumentsReachEveryDepth)
{
    TLLIB_LINKEDLISTNODE* a = append("a");
    child(child(a, "a1"), "a11");
    append("b");
    std::vector<std::string> names;
    EXPECT_EQ(tlList_processMembersV(recordWithTag, list, &names, "t"), nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"<head>:t", "a:t", "a1:t", "a11:t", "b:t"}));
    EXPECT_EQ(tlList_processMembersV(recordWithTag, nullptr, &names, "t"), nullptr);
    EXPECT_EQ(tlList_processMembersV(nullptr, list, &names, "t"), nullptr);
    EXPECT_EQ(names.size(), 5u);
}

// ---- sorting ---------------------------------------------------------------

class SortedTree : public TreeList
{
protected:
    // Builds c, b, a, each with children 3, 1, 2, so neither level starts sorted. The base SetUp
    // has to run first, as it creates the list.
    void SetUp() override
    {
        TreeList::SetUp();
        for (const char* top : {"c", "b", "a"}) {
            TLLIB_LINKEDLISTNODE* n = append(top);
            for (const char* suffix : {"3", "1", "2"})
                child(n, (std::string(top) + suffix).c_str());
        }
        // c3 is at position 2, right behind c, and stays there as its children come after it, so
        // the same index serves for both calls. The tree then has 14 nodes.
        child(tlList_getNodeByIndex(list, 2), "c3z");  // a grandchild under c3
        child(tlList_getNodeByIndex(list, 2), "c3y");
    }
};

TEST_F(SortedTree, SortOrdersEveryChainInMode4)
{
    int calls = 0;
    EXPECT_EQ(tlList_sort(list, byName, &calls), 0);
    // Shows that userData reached the callback, since byName counts its calls there.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(chain(list->next), "a b c");
    for (TLLIB_LINKEDLISTNODE* n = list->next; n; n = n->next) {
        std::string p = nameOf(n);
        EXPECT_EQ(chain(n->firstChild), p + "1 " + p + "2 " + p + "3");
        EXPECT_EQ(n->firstChild->parent, n);
        EXPECT_EQ(n->firstChild->previous, nullptr);
    }
    // Four nodes each for a and b, then c, c1, c2, put c3 at position 12. Its children were added
    // as c3z, c3y and have been sorted too.
    EXPECT_EQ(chain(tlList_getNodeByIndex(list, 12)->firstChild), "c3y c3z");
    EXPECT_EQ(order(list), "a a1 a2 a3 b b1 b2 b3 c c1 c2 c3 c3y c3z");
}

TEST_F(SortedTree, OtherModesLeaveChildChains)
{
    // Mode 0 sorts the top level alone. The children move with their parents but keep the order 3,
    // 1, 2.
    EXPECT_EQ(tlList_sortExt(list, byName, nullptr, 0), 0);
    EXPECT_EQ(chain(list->next), "a b c");
    EXPECT_EQ(chain(list->next->firstChild), "a3 a1 a2");
    EXPECT_EQ(order(list), "a a3 a1 a2 b b3 b1 b2 c c3 c3z c3y c1 c2");
}

namespace {
// Any result other than 0 ends the sort, which hands the value on to its caller; 42 is used
// because it can't be mistaken for the list's own 0 or 0x8000.
int stopAtB(bool* swap, TLLIB_LINKEDLISTNODE* first, TLLIB_LINKEDLISTNODE* second, void*)
{
    if (first->member && std::strcmp(nameOf(first), "b") == 0)
        return 42;
    return byName(swap, first, second, nullptr);
}
int swapAlways(bool* swap, TLLIB_LINKEDLISTNODE*, TLLIB_LINKEDLISTNODE*, void*)
{
    *swap = true;
    return 0;
}
}  // namespace

TEST_F(TreeList, SortStopsOnCallbackResultAndRefusedExchange)
{
    append("c");
    append("b");
    append("a");
    EXPECT_EQ(tlList_sortExt(list, stopAtB, nullptr, 0), 42);
    // A callback that asks to move the head ends the sort with 0x8000.
    EXPECT_EQ(tlList_sortExt(list, swapAlways, nullptr, 0), 0x8000);
    // After the refused exchange the head must still be the first node, since the list pointer
    // held by the caller refers to it.
    EXPECT_EQ(list->previous, nullptr);
    EXPECT_EQ(tlList_getNodeByIndex(list, 0), list);
    // A null callback means there is nothing to sort by, and this counts as success.
    EXPECT_EQ(tlList_sort(list, nullptr, nullptr), 0);
}
