// mdlUndo: the undo journal of element changes (see mdlUndo.h). The store
// tells it of each change (dgnUndo_* in dgnStore.h) before the change for
// an element it alters and after it for an element it adds.
#include "mdlUndo.h"
#include "mdlUndoDriver.h"

#include <vector>

#include "dgnStore.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

namespace {

// What an element was before a change, or that it was added.
struct Record
{
    // For a changed element, data, children and parent hold the state before the change; for an
    // added one they stay empty and only added is set.
    ElementRefEntry* entry = nullptr;
    DgnFile* file = nullptr;
    bool added = false;
    std::vector<uint8_t> data;
    std::vector<ElementRefEntry*> children;
    ElementRefEntry* parent = nullptr;
};

using Step = std::vector<Record>;

// The last step is the one being filled while stepOpen is set. Marks hold numbers of steps, not
// positions of records.
struct Journal
{
    std::vector<Step> steps;
    std::vector<size_t> marks;  // step counts at the marks
    int groupDepth = 0;
    int operationDepth = 0;
    bool stepOpen = false;
    bool replaying = false;
};

Journal& journal()
{
    static Journal j;
    return j;
}

// Changes are left out while an undo is being replayed, so undoing doesn't journal itself, and
// also when the element has no model or its file isn't open.
bool recording(const ElementRefEntry* entry)
{
    const Journal& j = journal();
    return entry && !j.replaying && entry->model && dgnStore_isOpen(entry->model->file);
}

void openStep()
{
    Journal& j = journal();
    if (!j.stepOpen) {
        j.steps.emplace_back();
        j.stepOpen = true;
    }
}

// Drops a step that gathered no records, so an undo never spends itself on an empty step.
void closeStep()
{
    Journal& j = journal();
    if (!j.stepOpen)
        return;
    j.stepOpen = false;
    if (j.steps.back().empty())
        j.steps.pop_back();
}

// The reference points into the step's vector, so it must be filled in before the next record is
// added.
Record& record(ElementRefEntry* entry)
{
    openStep();
    Step& step = journal().steps.back();
    step.push_back(Record{entry, entry->model->file});
    return step.back();
}

void undoRecord(const Record& r)
{
    // The entry is not touched once its file is closed.
    if (!dgnStore_isOpen(r.file))
        return;
    if (r.added) {
        // An added element is undone by flagging it deleted; its entry isn't removed here.
        r.entry->el()->ehdr.flags |= ELMFLAG_Deleted;
        return;
    }
    r.entry->data = r.data;
    r.entry->children = r.children;
    r.entry->parent = r.parent;
    r.file->modified = true;
}

// Undoes whole steps from the newest back until keep steps remain. ERROR means there was nothing
// beyond that number.
StatusInt undoSteps(size_t keep)
{
    Journal& j = journal();
    closeStep();
    if (j.steps.size() <= keep)
        return ERROR;
    j.replaying = true;
    while (j.steps.size() > keep) {
        const Step& step = j.steps.back();
        // Newest record first: if an element went from A to B to C in one step, the records hold A
        // and B, and going backwards restores B and then A.
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            undoRecord(*it);
        j.steps.pop_back();
    }
    j.replaying = false;
    // Marks beyond the remaining steps no longer point at anything: with marks 2 and 5 and 4 steps
    // left, 5 is dropped.
    while (!j.marks.empty() && j.marks.back() > j.steps.size())
        j.marks.pop_back();
    // Fired after replaying is switched off, so hooks run against the finished state.
    dgnhost_fireUndoRedo();
    return SUCCESS;
}

}  // namespace

// ---- the store's side ----------------------------------------------------------

void dgnUndo_beginOperation()
{
    Journal& j = journal();
    if (j.operationDepth++ == 0 && j.groupDepth == 0)
        closeStep();
}

void dgnUndo_endOperation()
{
    Journal& j = journal();
    if (--j.operationDepth == 0 && j.groupDepth == 0)
        closeStep();
}

// Must be called before the change, because it copies the element as it stands.
void dgnUndo_changing(ElementRefEntry* entry)
{
    if (!recording(entry))
        return;
    Record& r = record(entry);
    r.data = entry->data;
    r.children = entry->children;
    r.parent = entry->parent;
}

void dgnUndo_added(ElementRefEntry* entry)
{
    if (recording(entry))
        record(entry).added = true;
}

void dgnUndo_fileClosing() { dgnhost_clearUndo(); }

// ---- the interface -------------------------------------------------------------

void mdlUndo_startGroup()
{
    Journal& j = journal();
    if (j.groupDepth++ == 0)
        closeStep();
}

void mdlUndo_endGroup()
{
    Journal& j = journal();
    if (j.groupDepth > 0 && --j.groupDepth == 0)
        closeStep();
}

void mdlUndo_setMark()
{
    // Closing first keeps later changes out of the step counted by the mark; otherwise undoing to
    // the mark would leave them in place.
    closeStep();
    journal().marks.push_back(journal().steps.size());
}

StatusInt mdlUndo_undo()
{
    closeStep();
    size_t count = journal().steps.size();
    return count == 0 ? ERROR : undoSteps(count - 1);
}

// Undoes everything made since the latest mark and uses that mark up: a mark at 3 with 5 steps now
// undoes 2. Without a mark all steps are undone.
StatusInt mdlUndo_undoToMark()
{
    Journal& j = journal();
    closeStep();
    size_t keep = j.marks.empty() ? 0 : j.marks.back();
    if (!j.marks.empty())
        j.marks.pop_back();
    return undoSteps(keep);
}

int dgnhost_undoStepCount()
{
    Journal& j = journal();
    size_t count = j.steps.size();
    if (j.stepOpen && j.steps.back().empty())
        --count;
    return static_cast<int>(count);
}

void dgnhost_clearUndo()
{
    Journal& j = journal();
    j.steps.clear();
    j.marks.clear();
    j.stepOpen = false;
}
