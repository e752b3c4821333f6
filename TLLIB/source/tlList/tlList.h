// The generic tree list: a chain of nodes behind a head node, each node
// owning a heap copy of one fixed-size record (the member), with optional
// chains of child nodes under any node.
//
// Positions count the nodes in depth-first order with the head as 0: a node,
// then its child chain (recursively), then its next sibling. Member positions
// are therefore 1-based and count the members of every level.
//
// The list owns every node and every member copy; all memory is the host
// allocator's. A member that owns heap data of its own is released through
// the free callback that the destroying and deleting functions accept.
#pragma once
#include <cstdarg>

#include "tlTypes.h"

// Flags of a node.
constexpr UInt32 TLLIB_LIST_FLAG_CHILDREN = 4;  // on the head: the list allows child nodes
constexpr UInt32 TLLIB_LIST_FLAG_HEAD = 8;      // this node is the head

struct TLLIB_LINKEDLISTNODE
{
    TLLIB_LINKEDLISTNODE* previous;    // previous node of the same chain; null for the first
    TLLIB_LINKEDLISTNODE* next;        // next node of the same chain; null for the last
    TLLIB_LINKEDLISTNODE* parent;      // node this one hangs under (kept by the first of a child chain)
    TLLIB_LINKEDLISTNODE* firstChild;  // first node of the child chain; null when none
    UInt64 memberSize;                 // bytes of the member record, the same in every node
    UInt32 flags;                      // TLLIB_LIST_FLAG_*; other bits are the creator's
    int type;                          // the creator's value, copied into every new node
    void* member;                      // the node's own copy of the member; null for the head
};

// Called with a member pointer before the member copy is freed.
typedef void (*TLLIST_FreeFunc)(void* member);
// Called for each node with its member (null for the head and for nodes made
// without data); non-zero means found / stop.
typedef int (*TLLIST_ProcessFunc)(void* member, void* userData);
typedef int (*TLLIST_ProcessFuncV)(void* member, va_list args);
// Sort comparison: sets *swap when the second node's member belongs before
// the first's; a non-zero result ends the sort and is returned.
typedef int (*TLLIST_CompareFunc)(bool* swap, TLLIB_LINKEDLISTNODE* first, TLLIB_LINKEDLISTNODE* second,
                                  void* userData);

// ---- creating and destroying ----------------------------------------------
// New head (flags plus TLLIB_LIST_FLAG_HEAD) followed by initialCount nodes
// without data; null when memory runs out.
TLLIB_LINKEDLISTNODE* tlList_create(UInt64 memberSize, UInt32 flags, int type, int initialCount);
// Frees the whole tree and sets *list to null.
void tlList_destroy(TLLIB_LINKEDLISTNODE** list);
void tlList_destroyExt(TLLIB_LINKEDLISTNODE** list, TLLIST_FreeFunc freeFunc);
// Frees one node and its member without unlinking it: 0; 0x8000 for null.
int tlList_freeNode(TLLIB_LINKEDLISTNODE* node);
int tlList_freeNodeExt(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc);

// ---- reading ---------------------------------------------------------------
// Nodes of the whole tree minus the head; -1 for a null list.
int tlList_getSize(TLLIB_LINKEDLISTNODE* list);
TLLIB_LINKEDLISTNODE* tlList_getNodeByIndex(TLLIB_LINKEDLISTNODE* list, int position);
void* tlList_getMemberByIndex(TLLIB_LINKEDLISTNODE* list, int position);
TLLIB_LINKEDLISTNODE* tlList_getNodeByUserDataP(TLLIB_LINKEDLISTNODE* list, const void* member);
void* tlList_getMemberByUserDataP(TLLIB_LINKEDLISTNODE* list, const void* member);
TLLIB_LINKEDLISTNODE* tlList_getLastSiblingNode(TLLIB_LINKEDLISTNODE* node);
TLLIB_LINKEDLISTNODE* tlList_getLastChildNode(TLLIB_LINKEDLISTNODE* node);

// ---- changing --------------------------------------------------------------
// Inserts count nodes (each with its own copy of data, or without member)
// after the node at position; a position without node (beyond the tree or
// negative, e.g. -1) appends to the top-level chain. 0, or 0x8000 for a null
// list, a count below 1 or when memory runs out (nodes made so far stay).
int tlList_insertAfterMemberIndex(TLLIB_LINKEDLISTNODE* list, int position, int count, const void* data);
// New child of parent: after its last child when asLast is set, else its
// first child. Null for a null head or parent, a head that does not allow
// children, or when memory runs out.
TLLIB_LINKEDLISTNODE* tlList_insertChildNode(TLLIB_LINKEDLISTNODE* head, TLLIB_LINKEDLISTNODE* parent, bool asLast,
                                             const void* data);
// Replaces the member copy of the node at position (no member for null
// data): 0; 0x8000 when there is no such node.
int tlList_setMemberByIndex(TLLIB_LINKEDLISTNODE* list, int position, const void* data);
// Unlinks and frees a node without children: 0. A node with children is
// refused with a message box and 0x8000; so are null and the head.
int tlList_deleteNode(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc);
// Deletes count members starting at position (count before position!);
// count -1 deletes every member from the position on. 0 when at least one
// was deleted and none refused; 0x8000 for a null list, a bad count or
// position, nothing deleted, or a refused delete (which stops the loop).
int tlList_deleteMemberByIndexExt(TLLIB_LINKEDLISTNODE* list, int count, int position, TLLIST_FreeFunc freeFunc);
int tlList_deleteMemberByIndex(TLLIB_LINKEDLISTNODE* list, int count, int position);
// Deletes every member of the tree (children included), without callback: 0.
int tlList_deleteAllMembers(TLLIB_LINKEDLISTNODE* list);
// Puts the node at position `from` (with its children) directly after the
// node at position `after`, in that node's chain. 0 when moved, 0 with
// nothing done when either is the head; 0x8000 when either position has no
// node or `after` lies below `from`.
int tlList_moveMemberByIndex(TLLIB_LINKEDLISTNODE* list, int from, int after);
// Exchanges node and the node that directly follows it in its chain: 0;
// 0x8000 when either is null or the head, or second is not node's next.
int tlList_swapMembersByNode(TLLIB_LINKEDLISTNODE* node, TLLIB_LINKEDLISTNODE* second);
int tlList_swapMembersByIndex(TLLIB_LINKEDLISTNODE* list, int position, int secondPosition);

// ---- walking and searching -------------------------------------------------
// Depth-first walk from start over its chain (children before the next
// sibling); returns the first node for which the callback is non-zero.
TLLIB_LINKEDLISTNODE* tlList_processMembers(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData);
// The same, every call getting the same argument block.
TLLIB_LINKEDLISTNODE* tlList_processMembersV(TLLIST_ProcessFuncV func, TLLIB_LINKEDLISTNODE* start, ...);
TLLIB_LINKEDLISTNODE* tlList_processMembersVAList(TLLIST_ProcessFuncV func, TLLIB_LINKEDLISTNODE* start, va_list args);
TLLIB_LINKEDLISTNODE* tlList_search(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData);
// The member of the node tlList_search finds, or null.
void* tlList_searchForData(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData);
// Exchange sort of the chain from list (normally the head); mode 4 sorts
// every child chain as well, other modes leave child chains as they are.
// 0, or the first non-zero callback result, or 0x8000 for a refused exchange.
int tlList_sort(TLLIB_LINKEDLISTNODE* list, TLLIST_CompareFunc compare, void* userData);
int tlList_sortExt(TLLIB_LINKEDLISTNODE* list, TLLIST_CompareFunc compare, void* userData, int mode);
