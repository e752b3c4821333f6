// fteDim: the dimension and note tab pages of the editor's option dialogs
// (dialog 48 for dimension features, dialog 6 for notes). Whenever the
// editor refills the items of such a feature, the range switches that
// cannot be on are switched off, each value item is shown only while its
// check is on, and the text-size lock follows the sizes.
#pragma once
#include "dialogIds.h"

class MSDialog;

// Brings the option dialog (or any dialog holding these items, tab pages
// included) in step with symbologyDialog: range switches, range and value
// items, the text-size lock (gSettings.dialog.feature.iTextSizeLock), the
// check toggles enabled, the placement key-in and the uniform-scaling
// toggle of cell terminators. Nothing for a null dialog. Always 0x8000 (the
// caller does not use the result).
int fteDim_updateDialog(MSDialog* dialog);
