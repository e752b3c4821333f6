// reportOpts: the report options dialog.
#pragma once
#include "msDialog.h"

// The open report options dialog, or null.
MSDialog* reportOpts_getDialog();
