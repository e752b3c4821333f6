// Element locate as the command states use it (host internal).
#pragma once
#include "mdlLocate.h"

// Finds the element at the point (UORs) of the active model as mdlLocate.h
// describes; the picked file position instead when pickedPos is not 0 (the same
// tests, the point not used). `at`: the point of the element for its
// accept (the point given; for a pick the centre of its range). ERROR when
// none passes.
StatusInt locatePrivate_find(const DPoint3d& uors, UInt32 pickedPos, UInt32* filePos, DgnModelRefP* model,
                             DPoint3d* at);
// Sets or clears (filePos 0) the located element.
void locatePrivate_setCurrent(UInt32 filePos, DgnModelRefP model);
