// locate: the accept step shared by the locate tools.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

// A locate tool's function for one element; true stops a selection-set walk.
typedef bool (*LOCATE_ElementFunc)(UInt32 filePos, DgnModelRef* model, bool interactive);

// Selection sets from this size on show a completion bar while processed.
constexpr int LOCATE_COMPLETIONBAR_MINIMUM = 41;

// With an active selection set: the function for each of its elements (not
// interactive) until one answers true or the user confirms "Abort processing
// selection set?"; 41 elements or more open a completion bar "Processing
// selection set... Press <RESET> to cancel". The default command starts
// afterwards. Without a selection set: the function once, interactive, on
// the picked element. The number of elements the function was called for.
int locate_acceptFunc(LOCATE_ElementFunc function, UInt32 pickedFilePos, DgnModelRef* pickedModel);
