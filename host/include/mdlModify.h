// The element-modify walk: a modify function is offered an element of the
// model (the element at a position, or each element of a descriptor) and
// answers with status bits that tell the walk what to write.
//
// The function gets a copy of the element it may change, the caller's
// parameters, the model, the element's descriptor (its header for a
// complex element; the caller may read the components through it) and a
// place for a new descriptor. Its bits:
//   MODIFY_STATUS_REPLACE      the changed copy replaces the element
//   MODIFY_STATUS_DELETE       the element is deleted (a component leaves
//                              its header)
//   MODIFY_STATUS_ABORT        the walk stops: no further element is offered
//   MODIFY_STATUS_FAIL         nothing of the walk is written
//   MODIFY_STATUS_REPLACEDSCR  the new descriptor (the walk takes it)
//                              replaces the whole element at the position;
//                              the walk stops
// MODIFY_STATUS_NOCHANGE (0) leaves the element as it is.
#pragma once
#include "msElement.h"

struct DgnModelRef;

constexpr int MODIFY_STATUS_NOCHANGE = 0x0;
constexpr int MODIFY_STATUS_REPLACE = 0x1;
constexpr int MODIFY_STATUS_DELETE = 0x2;
constexpr int MODIFY_STATUS_ABORT = 0x4;
constexpr int MODIFY_STATUS_FAIL = 0x8;
constexpr int MODIFY_STATUS_REPLACEDSCR = 0x10;

// What the walk offers: complex headers, their components (depth first,
// each header before its components), or both. A simple element is always
// offered.
constexpr int MODIFY_REQUEST_HEADERS = 0x1;
constexpr int MODIFY_REQUEST_COMPONENTS = 0x2;

typedef int (*MdlModifyFunc)(MSElement* element, void* params, DgnModelRef* model, MSElementDescr* descriptor,
                             MSElementDescr** newDescriptor);

// Offers the element at the position (and, as requested, its components)
// to the function and writes what its answers ask for: the element
// rewritten in place or as a new descriptor (mdlElmdscr_rewrite), or
// deleted undoably. Returns the bits of every answer or'ed together, or -1
// when the element cannot be read, is locked and allowLocked is false, or
// the write is refused (a read-only file: nothing is changed). newFilePos
// (may be null) gets the element's position afterwards (0 when deleted).
int mdlModify_elementSingle(DgnModelRef* model, UInt32 filePos, int modifyType, bool allowLocked, MdlModifyFunc func,
                            void* params, UInt32* newFilePos);
// The same walk over a descriptor in memory (nothing is written to a
// model): answers change the descriptor (*descriptor is replaced for
// MODIFY_STATUS_REPLACEDSCR; a deleted top element leaves it null). The bits
// or'ed together; -1 for a null descriptor or function.
int mdlModify_elementDescr(MSElementDescr** descriptor, DgnModelRef* model, int modifyType, MdlModifyFunc func,
                           void* params);
