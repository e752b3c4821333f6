// conformDialog: the conform dialog (dialog 30).
#include "conformDialog.h"

// seam: until the conform dialog lands. Contract: refreshes the dialog from
// the current error and run state. Until then there is no dialog to refresh.
void conformDialog_updateDialog() {}
