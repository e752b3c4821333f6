// kvMath: number texts of the utility library.
#pragma once
#include "msTypes.h"

// Writes value as decimal text with its sign ("-42" for -42) into out (21
// bytes suffice). 0; 0x8000 for a null out.
int kvMath_convert64BitToStringA(char* out, Int64 value);
