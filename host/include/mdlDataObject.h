// Data objects: what a drag carries from its source to its drop target.
//
// A data object holds blocks of bytes, each under a clipboard format
// (mdlNativeWindow.h registers the formats by name). The drag source
// creates the object and sets its data; the drop target asks whether a
// format is offered and reads a copy of its bytes, which the target frees.
// The source destroys the object when the drag ends. The host counts the
// objects alive so that a driver can tell one was not destroyed.
#pragma once
#include <cstddef>

#include "msTypes.h"

struct DataObject;

// A new, empty data object.
DataObject* mdlDataObject_create();
// Destroys the object and the blocks it holds; the pointer is nulled.
// Nothing for null.
void mdlDataObject_destroy(DataObject** object);
// Sets the block of a format: the object takes a copy of size bytes (an
// earlier block of the format is replaced). ERROR for a null object or
// data, or format 0.
StatusInt mdlDataObject_setData(DataObject* object, UInt32 format, const void* data, size_t size);
// Whether the object offers the format.
bool mdlDataObject_hasFormat(const DataObject* object, UInt32 format);
// A copy of the format's block from the host's allocator (dlmSystem_mdlFree
// frees it) and its size (may be null). Null when the format is not offered.
void* mdlDataObject_getDataCopy(const DataObject* object, UInt32 format, size_t* size);
