// Tag sets of a design file. The stand-in keeps a file's tag sets as file
// properties "tagset.<n>" (n from 1) whose value is the set's name (the
// text form's `p.tagset.1="Door"` on the `file` line), in the order of the
// properties.
#pragma once
#include "msTypes.h"

class StringList;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// A new string list (the caller's, mdlStringList_destroy) of the names of
// the tag sets of the model's file, one member each, with one info field:
// the set's number (n). ERROR (list null) for a null out or model, or a
// file without tag sets.
StatusInt mdlTag_getSetNames(StringList** names, DgnModelRefP model);
