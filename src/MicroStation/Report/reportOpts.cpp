// reportOpts: the report options dialog.
#include "reportOpts.h"

// seam: until the report options dialog lands: it is never open.
MSDialog* reportOpts_getDialog() { return nullptr; }
