// tlTransient: transient displays of element descriptors (mdlTransient.h).
#pragma once
#include "tlTypes.h"

struct TransientDisplay;

// Takes the transient off the display (with updateViews at once); its
// descriptors stay in it. Always 0.
int tlTransient_eraseDisplay(TransientDisplay* transient, bool updateViews);
