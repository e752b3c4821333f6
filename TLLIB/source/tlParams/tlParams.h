// tlParams: the host's active parameters of the session.
#pragma once
#include "tlTypes.h"

// Reads the host's active string parameter and copies it into the buffer
// with size as the limit (at most size characters and the terminator).
// 0x8000 for a null buffer, otherwise the host's status.
int tlParams_getActiveTChar(TChar* buffer, int size, int param);
