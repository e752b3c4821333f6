// conformChange: CONFORM CHANGE, rewriting the run's current element to the
// feature chosen in the conform dialog.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct SYMBOLOGY_WRITE_PARAMS;

// Key-in CONFORM CHANGE (0x03180700): with an element error pending and a
// candidate selected, the element is rewritten to the candidate (after the
// element-type question when the candidate lacks the element's type), the
// change is counted and shown, and the run waits for NEXT. A failed write
// shows the read-only warning and counts nothing. 0.
int cmd_trelvamond_conform_change(const TChar* unparsed);
// Rewrites the element at the position with the writer and the record, as
// the host's single-element modify does: in place for MODIFY_STATUS_REPLACE,
// by the new descriptor for MODIFY_STATUS_REPLACEDSCR, nothing when the
// result holds MODIFY_STATUS_FAIL or MODIFY_STATUS_ABORT without a
// replacement. The writer's result, or -1 when the element cannot be read
// or the rewrite fails.
int conformChange_modifySingle(UInt32 filePos, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params);
