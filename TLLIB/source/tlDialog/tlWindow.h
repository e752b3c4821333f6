// tlWindow: the product library's window functions.
#pragma once
#include "msWindow.h"
#include "tlTypes.h"

// Closes the window or dialog (the host's close mode 2); the host's status.
int tlWindow_close(MSWindow* window);
