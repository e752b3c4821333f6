// The driver of the user's changes of elements (mdlModify.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlModify.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlModify.h"

// ---- the user's change of an element --------------------------------------------------
// What the host's own modify tools do when the user changes an element of
// a model (dgnhost scripts use it): the element at the position is read,
// the change function alters a copy, the applications' element-written
// hook is asked (ELMWRITE_Replace with the new and the old descriptor; it
// may cancel or hand back its own copy) and the result is rewritten. The
// element's position afterwards; 0 when it cannot be read, is locked, the
// hook cancelled or the write was refused.
UInt32 dgnhost_userChangeElement(DgnModelRef* model, UInt32 filePos, void (*change)(MSElementDescr*, void*),
                                 void* changeArg);
