// elementWritten: what the element-written hook does with an element that
// is appended to, replaced in or deleted from a design file: the check of a
// drafted element against the active drafting feature (with its attribute
// data added, or a placed cell resymbolised, through the output
// descriptor), the drafting chain's pending "wait" action, and the
// invalidation of the watermarks the change touches.
//
// Every step is traced in the named log "mainHooks_elmDSPWritten" when the
// log level is 2 or more.
#pragma once
#include "commandNumbers.h"
#include "msElement.h"
#include "msTypes.h"

struct DgnModelRef;

// kind ELMWRITE_Append, _Delete or _Replace. ELMWRITE_Unchanged,
// ELMWRITE_UseOutput (*out holds the copy to write) or ELMWRITE_Cancelled.
int elementWritten_process(int kind, DgnModelRef* model, UInt32 filePos, MSElementDescr* newDescriptor,
                           MSElementDescr* oldDescriptor, MSElementDescr** out);
