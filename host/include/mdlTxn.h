// Edits of elements and the current transaction.
//
// An edit (ElementEdit) holds a copy of an element's record that the caller
// may change and the XAttribute writes and deletes scheduled on it; nothing
// reaches the model until the transaction replaces the element with it. The
// stand-in keeps no undo: a transaction's changes are made at once, and each
// is recorded for the driver.
#pragma once
#include "mdlXAttribute.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ElementEdit;

// A new edit of the element of the model reference's model; null for a
// null or deleted element, an element of another model, or a model
// reference that cannot be written (a reference attachment, a read-only
// file). The caller frees it.
ElementEdit* mdlElementEdit_create(ElementRef ref, DgnModelRefP model);
void mdlElementEdit_free(ElementEdit* edit);
// The edit's copy of the record (room for MAX_ELEMENT_SIZE bytes; its
// header's size counts). Null for a null edit.
MSElement* mdlElementEdit_getElement(ElementEdit* edit);
// Schedules writing the XAttribute (over one of the same handler and id) or
// deleting it. ERROR for a null edit, or null data with a size.
StatusInt mdlElementEdit_scheduleWriteXAttribute(ElementEdit* edit, XAttributeHandlerId handler, UInt32 xAttrId,
                                                 const void* data, UInt32 size);
StatusInt mdlElementEdit_scheduleDeleteXAttribute(ElementEdit* edit, XAttributeHandlerId handler, UInt32 xAttrId);

// Replaces the edited element by the edit's record (its modification time
// set to now; its file position and id kept) and carries out the scheduled
// XAttribute changes in order (a delete of one the element lacks does
// nothing). The write option is the host's and is recorded as it is given.
// SUCCESS and the element's file position (filePos may be null); ERROR,
// with nothing changed, for a null edit, an element deleted meanwhile or a
// record the model refuses.
StatusInt mdlTxn_replaceElement(UInt32* filePos, ElementEdit* edit, int writeOption);
// Deletes an XAttribute of the element. ERROR for a null or deleted
// element, an element of a read-only file, or when it has no such
// XAttribute.
StatusInt mdlTxn_deleteXAttribute(ElementRef ref, XAttributeHandlerId handler, UInt32 xAttrId);
