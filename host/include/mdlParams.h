// The host's locks by number.
#pragma once
#include "msTypes.h"

constexpr int LOCK_AnnotationScale = 520;

// The lock's state (0 off, nonzero on); locks never set are off.
int mdlParams_getLock(int lock);
// Sets a lock; ERROR for a negative number.
StatusInt mdlParams_setLock(int lock, int value);
