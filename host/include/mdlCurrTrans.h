// The host's current transformation: a stack of transforms that drawing
// code builds up (begin pushes a copy of the current one, end pops it).
#pragma once
#include "msRotMatrix.h"
#include "msTypes.h"

// Pushes a copy of the current transform (outside every begin and end the
// current transform is the identity unless changed there).
void mdlCurrTrans_begin();
// The current transform becomes the identity.
void mdlCurrTrans_identity();
// The current transform is rotated by the view's rotation (applied after
// it). ERROR for a view out of range.
StatusInt mdlCurrTrans_rotateByView(int view);
// The rotation part of the current transform. ERROR for a null out.
StatusInt mdlCurrTrans_getRotMatrix(RotMatrix* rotation);
// Pops the transform pushed by the matching begin; nothing when the stack
// is empty.
void mdlCurrTrans_end();
