// Element edits and the transaction that carries them out.
#include "mdlTxn.h"
#include "mdlTxnDriver.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dgnStore.h"
#include "elementRef.h"

// A private working copy of an element together with its pending attribute changes. Nothing
// reaches the store until mdlTxn_replaceElement is called.
struct ElementEdit
{
    ElementRef ref = nullptr;
    std::unique_ptr<MSElement> element = std::make_unique<MSElement>();
    // The scheduled changes in order: a write carries its bytes, a delete
    // none.
    struct Change
    {
        bool write;
        XAttribute attribute;
    };
    std::vector<Change> changes;
};

namespace {

struct TxnState
{
    std::vector<TxnRecord> records;
};

TxnState& state()
{
    static TxnState s;
    return s;
}

// Shared gate for edits: the element must exist, not be deleted, and sit in a file that isn't
// read-only.
bool writable(ElementRef ref) { return ref && !elementRef_isDeleted(ref) && !ref->model->file->readOnly; }

// Builds an attribute with its identity only; callers that write fill in the data afterwards.
XAttribute keyOf(XAttributeHandlerId handler, UInt32 xAttrId)
{
    XAttribute x;
    x.handlerMajor = handler.major;
    x.handlerMinor = handler.minor;
    x.id = xAttrId;
    return x;
}

// Removes the element's XAttribute; false when it has none.
bool removeXAttribute(ElementRef ref, const XAttribute& key)
{
    auto found = std::find_if(ref->xattrs.begin(), ref->xattrs.end(),
                              [&](const XAttribute& x) { return x.is(key.handlerMajor, key.handlerMinor, key.id); });
    if (found == ref->xattrs.end())
        return false;
    ref->xattrs.erase(found);
    return true;
}

// Overwrites the data of an attribute with the same handler and id, and appends only when there is
// none, so a repeated write doesn't create a duplicate.
void writeXAttribute(ElementRef ref, const XAttribute& attribute)
{
    for (XAttribute& x : ref->xattrs)
        if (x.is(attribute.handlerMajor, attribute.handlerMinor, attribute.id)) {
            x.data = attribute.data;
            return;
        }
    ref->xattrs.push_back(attribute);
}

void record(TxnRecordKind kind, UInt32 filePos, int writeOption)
{
    state().records.push_back(TxnRecord{kind, filePos, writeOption});
}

}  // namespace

// The model must be the element's own and not a reference; otherwise there is no edit. The caller
// frees the result with mdlElementEdit_free.
ElementEdit* mdlElementEdit_create(ElementRef ref, DgnModelRefP model)
{
    if (!writable(ref) || !model || model->kind == DgnModelRef::Reference || model->model != ref->model)
        return nullptr;
    auto* edit = new ElementEdit;
    edit->ref = ref;
    std::memcpy(edit->element.get(), ref->data.data(), ref->data.size());
    return edit;
}

void mdlElementEdit_free(ElementEdit* edit) { delete edit; }

// The pointer belongs to the edit and dies with it. Changes made through it are what
// mdlTxn_replaceElement stores.
MSElement* mdlElementEdit_getElement(ElementEdit* edit) { return edit ? edit->element.get() : nullptr; }

// Copies the bytes now, so the caller's buffer may go away before the replace. Null data is
// accepted only with size 0, which schedules an empty attribute.
StatusInt mdlElementEdit_scheduleWriteXAttribute(ElementEdit* edit, XAttributeHandlerId handler, UInt32 xAttrId,
                                                 const void* data, UInt32 size)
{
    if (!edit || (!data && size))
        return ERROR;
    XAttribute attribute = keyOf(handler, xAttrId);
    const auto* bytes = static_cast<const uint8_t*>(data);
    attribute.data.assign(bytes, bytes + size);
    edit->changes.push_back({true, attribute});
    return SUCCESS;
}

// Doesn't check that the attribute exists; deleting an absent one is passed over when the edit is
// carried out.
StatusInt mdlElementEdit_scheduleDeleteXAttribute(ElementEdit* edit, XAttributeHandlerId handler, UInt32 xAttrId)
{
    if (!edit)
        return ERROR;
    edit->changes.push_back({false, keyOf(handler, xAttrId)});
    return SUCCESS;
}

// Stores the edited element, then applies the attribute changes and logs the transaction. The edit
// isn't freed and keeps its change list, so using it again applies the same changes again.
StatusInt mdlTxn_replaceElement(UInt32* filePos, ElementEdit* edit, int writeOption)
{
    // Checked again here because the element may have been deleted, or its file made read-only,
    // since the edit was created.
    if (!edit || !writable(edit->ref))
        return ERROR;
    edit->element->ehdr.lastModified = dgnStore_nowMs();
    // A failed replace returns before any attribute is touched and before anything is logged.
    if (!dgnStore_replaceRecord(edit->ref, edit->element.get(), nullptr))
        return ERROR;
    // Order matters for changes to the same attribute: a write followed by a delete leaves none,
    // while a delete followed by a write leaves the new data.
    for (const ElementEdit::Change& change : edit->changes) {
        if (change.write)
            writeXAttribute(edit->ref, change.attribute);
        else
            removeXAttribute(edit->ref, change.attribute);
    }
    record(TXNRECORD_ReplaceElement, edit->ref->filePos, writeOption);
    if (filePos)
        *filePos = edit->ref->filePos;
    return SUCCESS;
}

// Acts at once, without an edit. Unlike a scheduled delete, a missing attribute is an error here,
// and then the file isn't marked as modified.
StatusInt mdlTxn_deleteXAttribute(ElementRef ref, XAttributeHandlerId handler, UInt32 xAttrId)
{
    if (!writable(ref) || !removeXAttribute(ref, keyOf(handler, xAttrId)))
        return ERROR;
    ref->model->file->modified = true;
    record(TXNRECORD_DeleteXAttribute, ref->filePos, 0);
    return SUCCESS;
}

int dgnhost_txnRecordCount() { return static_cast<int>(state().records.size()); }

bool dgnhost_getTxnRecord(TxnRecord* record, int index)
{
    const std::vector<TxnRecord>& records = state().records;
    // Index -1 asks for the latest record: with 3 records it becomes 2. With none it stays -1 and
    // fails the range check below.
    if (index == -1)
        index = static_cast<int>(records.size()) - 1;
    if (!record || index < 0 || index >= static_cast<int>(records.size()))
        return false;
    *record = records[static_cast<size_t>(index)];
    return true;
}

void dgnhost_resetTxnRecords() { state().records.clear(); }
