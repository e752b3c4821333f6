// Driver record of the host frame's completion bar: the texts it showed.
// The bar's own text (MSDialog::barMessage) is cleared when the bar is
// closed, so a caller that opens the bar, works and closes it again leaves
// nothing there; this record keeps each text given to the bar
// (COMPLETIONBAR_MSG_SETMESSAGE or mdlDialog_completionBarUpdate with a
// message), in order, until the dialogs are reset (dgnhost_resetDialogs).
#pragma once
#include <vector>

#include "hostStrings.h"

const std::vector<WString>& dgnhost_completionBarTexts();
