// seam: until the conform dialog lands. Contract: conformDialog_updateDialog
// refreshes the conform dialog. Until then there is no dialog to refresh.
#include "conformSeam.h"

void conformDialog_updateDialog() {}
