// kvWChar: character helpers of the utility library.
#pragma once
#include "msTypes.h"

// The C runtime's towlower in the current locale, as an unsigned 16-bit value.
UInt16 kvWChar_towlower(int c);
