// mdlModify: the element-modify walk (see mdlModify.h).
#include "mdlModify.h"
#include "mdlModifyDriver.h"

#include <cstring>
#include <memory>
#include <vector>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

namespace {

// One walk over a descriptor: the function, what it is offered and what its
// answers left to do.
struct Walk
{
    MdlModifyFunc func;
    void* params;
    DgnModelRef* model;
    int modifyType;
    int bits = 0;
    bool stopped = false;
    bool changed = false;
    bool topDeleted = false;
    MSElementDescr* top = nullptr;
    MSElementDescr* replacement = nullptr;  // owned
    std::vector<MSElementDescr*> deleted;   // components to unlink
};

// The node's element copied into a whole record (a descriptor holds only
// the element's own size).
std::unique_ptr<MSElement> copyOf(const MSElementDescr* node)
{
    auto copy = std::make_unique<MSElement>();
    std::memset(copy.get(), 0, sizeof(MSElement));
    std::memcpy(copy.get(), &node->el, static_cast<size_t>(mdlElement_size(&node->el)));
    return copy;
}

// Offers the node; a replaced element may move the node (and the top).
void offer(Walk& walk, MSElementDescr*& node)
{
    std::unique_ptr<MSElement> copy = copyOf(node);
    MSElementDescr* fresh = nullptr;
    int bits = walk.func(copy.get(), walk.params, walk.model, node, &fresh);
    walk.bits |= bits;
    if ((bits & MODIFY_STATUS_REPLACEDSCR) && fresh) {
        mdlElmdscr_freeAll(&walk.replacement);
        walk.replacement = fresh;
        walk.stopped = true;
        return;
    }
    mdlElmdscr_freeAll(&fresh);
    if (bits & MODIFY_STATUS_DELETE) {
        if (node == walk.top)
            walk.topDeleted = true;
        else
            walk.deleted.push_back(node);
        walk.changed = true;
    } else if (bits & MODIFY_STATUS_REPLACE) {
        bool top = node == walk.top;
        mdlElmdscr_replaceElement(&node, copy.get());
        if (top)
            walk.top = node;
        walk.changed = true;
    }
    if (bits & (MODIFY_STATUS_ABORT | MODIFY_STATUS_FAIL) || walk.topDeleted)
        walk.stopped = true;
}

// The node and, as requested, its components, each header before its
// components.
void walkNode(Walk& walk, MSElementDescr*& node)
{
    bool header = node->h.isHeader != 0;
    bool offerHeader =
        !header || (walk.modifyType & MODIFY_REQUEST_HEADERS) || !(walk.modifyType & MODIFY_REQUEST_COMPONENTS);
    if (offerHeader)
        offer(walk, node);
    if (walk.stopped || !header || !(walk.modifyType & MODIFY_REQUEST_COMPONENTS))
        return;
    for (MSElementDescr* child = node->h.firstComponent; child && !walk.stopped; child = child->h.next)
        walkNode(walk, child);
}

void unlink(MSElementDescr* node)
{
    if (node->h.previous)
        node->h.previous->h.next = node->h.next;
    else if (node->h.owner && node->h.owner != node)
        node->h.owner->h.firstComponent = node->h.next;
    if (node->h.next)
        node->h.next->h.previous = node->h.previous;
    node->h.next = node->h.previous = nullptr;
    mdlElmdscr_freeAll(&node);
}

// The walk from the top element; *top follows a moved top.
void run(Walk& walk, MSElementDescr** top)
{
    walk.top = *top;
    walkNode(walk, walk.top);
    *top = walk.top;
    for (MSElementDescr* node : walk.deleted)
        unlink(node);
}

}  // namespace

int mdlModify_elementDescr(MSElementDescr** descriptor, DgnModelRef* model, int modifyType, MdlModifyFunc func,
                           void* params)
{
    if (!descriptor || !*descriptor || !func)
        return -1;
    Walk walk{func, params, model, modifyType};
    run(walk, descriptor);
    if (walk.bits & MODIFY_STATUS_FAIL) {
        mdlElmdscr_freeAll(&walk.replacement);
        return walk.bits;
    }
    if (walk.replacement) {
        mdlElmdscr_freeAll(descriptor);
        *descriptor = walk.replacement;
    } else if (walk.topDeleted) {
        mdlElmdscr_freeAll(descriptor);
    }
    return walk.bits;
}

int mdlModify_elementSingle(DgnModelRef* model, UInt32 filePos, int modifyType, bool allowLocked, MdlModifyFunc func,
                            void* params, UInt32* newFilePos)
{
    if (newFilePos)
        *newFilePos = filePos;
    MSElementDescr* descriptor = nullptr;
    if (!func || !mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) || !descriptor)
        return -1;
    if ((descriptor->el.ehdr.flags & ELMFLAG_Locked) && !allowLocked) {
        mdlElmdscr_freeAll(&descriptor);
        return -1;
    }
    MSElementDescr* original = nullptr;
    mdlElmdscr_duplicate(&original, descriptor);
    Walk walk{func, params, model, modifyType};
    run(walk, &descriptor);
    int result = walk.bits;
    if (!(walk.bits & MODIFY_STATUS_FAIL)) {
        UInt32 written = filePos;
        if (walk.replacement)
            written = mdlElmdscr_rewrite(walk.replacement, original, filePos);
        else if (walk.topDeleted)
            written = mdlElmdscr_undoableDelete(original, filePos, true) == SUCCESS ? 0 : static_cast<UInt32>(-1);
        else if (walk.changed)
            written = mdlElmdscr_rewrite(descriptor, original, filePos);
        if (written == static_cast<UInt32>(-1) || (written == 0 && !walk.topDeleted))
            result = -1;
        else if (newFilePos)
            *newFilePos = written;
    }
    mdlElmdscr_freeAll(&walk.replacement);
    mdlElmdscr_freeAll(&original);
    mdlElmdscr_freeAll(&descriptor);
    return result;
}

// ---- the user's change of an element --------------------------------------------------

UInt32 dgnhost_userChangeElement(DgnModelRef* model, UInt32 filePos, void (*change)(MSElementDescr*, void*),
                                 void* changeArg)
{
    MSElementDescr* old = nullptr;
    if (!change || !mdlElmdscr_read(&old, filePos, model, 0, nullptr) || !old)
        return 0;
    MSElementDescr* changed = nullptr;
    if ((old->el.ehdr.flags & ELMFLAG_Locked) || mdlElmdscr_duplicate(&changed, old) != SUCCESS) {
        mdlElmdscr_freeAll(&old);
        return 0;
    }
    change(changed, changeArg);
    MSElementDescr* hookCopy = nullptr;
    int answer = dgnhost_fireElmDscrWritten(ELMWRITE_Replace, model, filePos, changed, old, &hookCopy);
    UInt32 written = 0;
    if (answer != ELMWRITE_Cancelled)
        written =
            mdlElmdscr_rewriteByModelRef(answer == ELMWRITE_UseOutput && hookCopy ? hookCopy : changed, filePos, model);
    mdlElmdscr_freeAll(&hookCopy);
    mdlElmdscr_freeAll(&changed);
    mdlElmdscr_freeAll(&old);
    return written;
}
