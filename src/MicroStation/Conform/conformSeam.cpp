// seam: until the conform run and its dialog land. Contract: conform_initialise
// resets the conform engine after the tables changed (0);
// conformDialog_updateDialog refreshes the conform dialog. Until then there
// is no engine state or dialog to reset.
#include "conformSeam.h"

int conform_initialise()
{
    return 0;
}

void conformDialog_updateDialog() {}
