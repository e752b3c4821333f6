// The generic tree list (see tlList.h).
#include "tlList.h"

#include <cstring>

#include "dlmSystem.h"
#include "tlDialog.h"

namespace {

bool isHead(const TLLIB_LINKEDLISTNODE* node) { return (node->flags & TLLIB_LIST_FLAG_HEAD) != 0; }

// A new node like model (member size, flags without the head flag, type),
// with its own copy of data when data is given; null when memory runs out.
TLLIB_LINKEDLISTNODE* newNode(const TLLIB_LINKEDLISTNODE* model, const void* data)
{
    auto* node = static_cast<TLLIB_LINKEDLISTNODE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_LINKEDLISTNODE)));
    if (!node)
        return nullptr;
    node->memberSize = model->memberSize;
    node->flags = model->flags & ~TLLIB_LIST_FLAG_HEAD;
    node->type = model->type;
    if (data && node->memberSize > 0) {
        node->member = dlmSystem_mdlCalloc(1, node->memberSize);
        if (!node->member) {
            dlmSystem_mdlFree(node);
            return nullptr;
        }
        std::memcpy(node->member, data, node->memberSize);
    }
    return node;
}

void releaseNode(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc)
{
    if (node->member) {
        if (freeFunc)
            freeFunc(node->member);
        dlmSystem_mdlFree(node->member);
    }
    dlmSystem_mdlFree(node);
}

void destroyChain(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc)
{
    while (node) {
        TLLIB_LINKEDLISTNODE* next = node->next;
        if (node->firstChild)
            destroyChain(node->firstChild, freeFunc);
        releaseNode(node, freeFunc);
        node = next;
    }
}

// Takes node out of its chain; the node after it takes over the first place
// of a child chain.
void unlink(TLLIB_LINKEDLISTNODE* node)
{
    TLLIB_LINKEDLISTNODE* next = node->next;
    if (node->previous)
        node->previous->next = next;
    else if (node->parent && node->parent->firstChild == node) {
        node->parent->firstChild = next;
        if (next)
            next->parent = node->parent;
    }
    if (next)
        next->previous = node->previous;
    node->previous = nullptr;
    node->next = nullptr;
    node->parent = nullptr;
}

void linkAfter(TLLIB_LINKEDLISTNODE* anchor, TLLIB_LINKEDLISTNODE* node)
{
    node->previous = anchor;
    node->next = anchor->next;
    if (anchor->next)
        anchor->next->previous = node;
    anchor->next = node;
}

// Depth-first walk; the visitor returns true to stop at a node.
template <typename Visit>
TLLIB_LINKEDLISTNODE* walk(TLLIB_LINKEDLISTNODE* node, Visit& visit)
{
    for (; node; node = node->next) {
        if (visit(node))
            return node;
        if (node->firstChild)
            if (TLLIB_LINKEDLISTNODE* found = walk(node->firstChild, visit))
                return found;
    }
    return nullptr;
}

bool isBelow(const TLLIB_LINKEDLISTNODE* node, TLLIB_LINKEDLISTNODE* ancestor)
{
    TLLIB_LINKEDLISTNODE* target = nullptr;
    auto find = [&](TLLIB_LINKEDLISTNODE* n) { return n == node; };
    if (ancestor->firstChild)
        target = walk(ancestor->firstChild, find);
    return target != nullptr;
}

int sortChain(TLLIB_LINKEDLISTNODE* first, TLLIST_CompareFunc compare, void* userData, int mode)
{
    if (mode == 4) {
        // Every child chain is put in order first; the chain's own order
        // does not change which nodes hang below a node.
        for (TLLIB_LINKEDLISTNODE* n = first; n; n = n->next)
            if (n->firstChild)
                if (int r = sortChain(n->firstChild, compare, userData, mode))
                    return r;
    }
    if (!compare)
        return 0;

    TLLIB_LINKEDLISTNODE* cur = first;
    while (cur) {
        TLLIB_LINKEDLISTNODE* second = cur->next;
        if (!second)
            break;
        bool swap = false;
        if (int r = compare(&swap, cur, second, userData))
            return r;
        if (!swap) {
            cur = second;
            continue;
        }
        if (tlList_swapMembersByNode(cur, second) != 0)
            return TLLIB_ERROR;
        // Step back to the node before the exchanged pair, so the node that
        // moved forward is compared with its new neighbour.
        cur = second->previous ? second->previous : second;
    }
    return 0;
}

void deleteTree(TLLIB_LINKEDLISTNODE* node)
{
    while (node) {
        TLLIB_LINKEDLISTNODE* next = node->next;
        if (node->firstChild)
            deleteTree(node->firstChild);
        unlink(node);
        releaseNode(node, nullptr);
        node = next;
    }
}

}  // namespace

// ---- creating and destroying ----------------------------------------------

TLLIB_LINKEDLISTNODE* tlList_create(UInt64 memberSize, UInt32 flags, int type, int initialCount)
{
    auto* head = static_cast<TLLIB_LINKEDLISTNODE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_LINKEDLISTNODE)));
    if (!head)
        return nullptr;
    head->memberSize = memberSize;
    head->flags = flags | TLLIB_LIST_FLAG_HEAD;
    head->type = type;
    if (initialCount > 0 && tlList_insertAfterMemberIndex(head, 0, initialCount, nullptr) != 0) {
        tlList_destroy(&head);
        return nullptr;
    }
    return head;
}

void tlList_destroy(TLLIB_LINKEDLISTNODE** list) { tlList_destroyExt(list, nullptr); }

void tlList_destroyExt(TLLIB_LINKEDLISTNODE** list, TLLIST_FreeFunc freeFunc)
{
    if (!list)
        return;
    destroyChain(*list, freeFunc);
    *list = nullptr;
}

int tlList_freeNode(TLLIB_LINKEDLISTNODE* node) { return tlList_freeNodeExt(node, nullptr); }

int tlList_freeNodeExt(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc)
{
    if (!node)
        return TLLIB_ERROR;
    releaseNode(node, freeFunc);
    return 0;
}

// ---- reading ---------------------------------------------------------------

int tlList_getSize(TLLIB_LINKEDLISTNODE* list)
{
    if (!list)
        return -1;
    int count = -1;
    auto counter = [&](TLLIB_LINKEDLISTNODE*) {
        ++count;
        return false;
    };
    walk(list, counter);
    return count;
}

TLLIB_LINKEDLISTNODE* tlList_getNodeByIndex(TLLIB_LINKEDLISTNODE* list, int position)
{
    if (!list || position < 0)
        return nullptr;
    int count = 0;
    auto at = [&](TLLIB_LINKEDLISTNODE*) { return count++ == position; };
    return walk(list, at);
}

void* tlList_getMemberByIndex(TLLIB_LINKEDLISTNODE* list, int position)
{
    TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(list, position);
    return node ? node->member : nullptr;
}

TLLIB_LINKEDLISTNODE* tlList_getNodeByUserDataP(TLLIB_LINKEDLISTNODE* list, const void* member)
{
    if (!list || !member)
        return nullptr;
    auto same = [&](TLLIB_LINKEDLISTNODE* n) { return n->member == member; };
    return walk(list, same);
}

void* tlList_getMemberByUserDataP(TLLIB_LINKEDLISTNODE* list, const void* member)
{
    TLLIB_LINKEDLISTNODE* node = tlList_getNodeByUserDataP(list, member);
    return node ? node->member : nullptr;
}

TLLIB_LINKEDLISTNODE* tlList_getLastSiblingNode(TLLIB_LINKEDLISTNODE* node)
{
    if (!node)
        return nullptr;
    while (node->next)
        node = node->next;
    return node;
}

TLLIB_LINKEDLISTNODE* tlList_getLastChildNode(TLLIB_LINKEDLISTNODE* node)
{
    if (!node)
        return nullptr;
    while (node->firstChild)
        node = node->firstChild;
    return node;
}

// ---- changing --------------------------------------------------------------

int tlList_insertAfterMemberIndex(TLLIB_LINKEDLISTNODE* list, int position, int count, const void* data)
{
    if (!list || count < 1)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* anchor = tlList_getNodeByIndex(list, position);
    if (!anchor)
        anchor = tlList_getLastSiblingNode(list);
    const TLLIB_LINKEDLISTNODE* model = anchor;
    for (int i = 0; i < count; ++i) {
        TLLIB_LINKEDLISTNODE* node = newNode(model, data);
        if (!node)
            return TLLIB_ERROR;
        linkAfter(anchor, node);
        anchor = node;
    }
    return 0;
}

TLLIB_LINKEDLISTNODE* tlList_insertChildNode(TLLIB_LINKEDLISTNODE* head, TLLIB_LINKEDLISTNODE* parent, bool asLast,
                                             const void* data)
{
    if (!head || !parent || !(head->flags & TLLIB_LIST_FLAG_CHILDREN))
        return nullptr;
    TLLIB_LINKEDLISTNODE* node = newNode(parent, data);
    if (!node)
        return nullptr;
    node->parent = parent;
    if (asLast && parent->firstChild) {
        linkAfter(tlList_getLastSiblingNode(parent->firstChild), node);
    } else {
        node->next = parent->firstChild;
        if (parent->firstChild)
            parent->firstChild->previous = node;
        parent->firstChild = node;
    }
    return node;
}

int tlList_setMemberByIndex(TLLIB_LINKEDLISTNODE* list, int position, const void* data)
{
    TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(list, position);
    if (!node)
        return TLLIB_ERROR;
    if (node->member) {
        dlmSystem_mdlFree(node->member);
        node->member = nullptr;
    }
    if (data && node->memberSize > 0) {
        node->member = dlmSystem_mdlCalloc(1, node->memberSize);
        if (node->member)
            std::memcpy(node->member, data, node->memberSize);
    }
    return 0;
}

int tlList_deleteNode(TLLIB_LINKEDLISTNODE* node, TLLIST_FreeFunc freeFunc)
{
    if (!node || isHead(node))
        return TLLIB_ERROR;
    if (node->firstChild) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"TLLIB ERROR:\nCan't delete parent nodes", MSGBOX_ICON_Critical);
        return TLLIB_ERROR;
    }
    unlink(node);
    releaseNode(node, freeFunc);
    return 0;
}

int tlList_deleteMemberByIndexExt(TLLIB_LINKEDLISTNODE* list, int count, int position, TLLIST_FreeFunc freeFunc)
{
    if (!list || position < 1 || (count < 1 && count != -1))
        return TLLIB_ERROR;
    if (count == -1)
        count = tlList_getSize(list);
    int deleted = 0;
    for (int i = 0; i < count; ++i) {
        TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(list, position);
        if (!node)
            break;
        if (tlList_deleteNode(node, freeFunc) != 0)
            return TLLIB_ERROR;
        ++deleted;
    }
    return deleted > 0 ? 0 : TLLIB_ERROR;
}

int tlList_deleteMemberByIndex(TLLIB_LINKEDLISTNODE* list, int count, int position)
{
    return tlList_deleteMemberByIndexExt(list, count, position, nullptr);
}

int tlList_deleteAllMembers(TLLIB_LINKEDLISTNODE* list)
{
    if (!list)
        return 0;
    // Children go before their parents, so no node is refused as a parent.
    if (list->firstChild)
        deleteTree(list->firstChild);
    deleteTree(list->next);
    return 0;
}

int tlList_moveMemberByIndex(TLLIB_LINKEDLISTNODE* list, int from, int after)
{
    TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(list, from);
    TLLIB_LINKEDLISTNODE* anchor = tlList_getNodeByIndex(list, after);
    if (!node || !anchor)
        return TLLIB_ERROR;
    if (isHead(node) || isHead(anchor) || node == anchor)
        return 0;
    // A node cannot go below itself.
    if (isBelow(anchor, node))
        return TLLIB_ERROR;
    unlink(node);
    linkAfter(anchor, node);
    return 0;
}

int tlList_swapMembersByNode(TLLIB_LINKEDLISTNODE* node, TLLIB_LINKEDLISTNODE* second)
{
    if (!node || !second || isHead(node) || isHead(second) || node->next != second)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* before = node->previous;
    TLLIB_LINKEDLISTNODE* after = second->next;
    if (before)
        before->next = second;
    else {
        // node was the first of a child chain: second takes that place.
        TLLIB_LINKEDLISTNODE* parent = node->parent;
        if (parent)
            parent->firstChild = second;
        second->parent = parent;
    }
    second->previous = before;
    second->next = node;
    node->previous = second;
    node->next = after;
    if (after)
        after->previous = node;
    return 0;
}

int tlList_swapMembersByIndex(TLLIB_LINKEDLISTNODE* list, int position, int secondPosition)
{
    return tlList_swapMembersByNode(tlList_getNodeByIndex(list, position), tlList_getNodeByIndex(list, secondPosition));
}

// ---- walking and searching -------------------------------------------------

TLLIB_LINKEDLISTNODE* tlList_processMembers(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData)
{
    if (!func)
        return nullptr;
    auto call = [&](TLLIB_LINKEDLISTNODE* n) { return func(n->member, userData) != 0; };
    return walk(start, call);
}

TLLIB_LINKEDLISTNODE* tlList_processMembersV(TLLIST_ProcessFuncV func, TLLIB_LINKEDLISTNODE* start, ...)
{
    va_list args;
    va_start(args, start);
    TLLIB_LINKEDLISTNODE* found = tlList_processMembersVAList(func, start, args);
    va_end(args);
    return found;
}

TLLIB_LINKEDLISTNODE* tlList_processMembersVAList(TLLIST_ProcessFuncV func, TLLIB_LINKEDLISTNODE* start, va_list args)
{
    if (!func || !start)
        return nullptr;
    auto call = [&](TLLIB_LINKEDLISTNODE* n) {
        // Every call reads the argument block from its start.
        va_list copy;
        va_copy(copy, args);
        int r = func(n->member, copy);
        va_end(copy);
        return r != 0;
    };
    return walk(start, call);
}

TLLIB_LINKEDLISTNODE* tlList_search(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData)
{
    if (!start || !func)
        return nullptr;
    return tlList_processMembers(start, func, userData);
}

void* tlList_searchForData(TLLIB_LINKEDLISTNODE* start, TLLIST_ProcessFunc func, void* userData)
{
    TLLIB_LINKEDLISTNODE* node = tlList_search(start, func, userData);
    return node ? node->member : nullptr;
}

int tlList_sort(TLLIB_LINKEDLISTNODE* list, TLLIST_CompareFunc compare, void* userData)
{
    return tlList_sortExt(list, compare, userData, 4);
}

int tlList_sortExt(TLLIB_LINKEDLISTNODE* list, TLLIST_CompareFunc compare, void* userData, int mode)
{
    if (!list)
        return 0;
    return sortChain(list, compare, userData, mode);
}
