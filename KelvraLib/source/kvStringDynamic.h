// kvStringDynamic: texts grown on the C runtime heap. The caller holds the
// text in a pointer variable (null stands for the empty text) and passes its
// address; the text is released with kvStringDynamic_freeA / freeW.
#pragma once
#include "msTypes.h"

// Appends text; 0, or 0x8000 for a null argument or when the block cannot
// grow (the text is then unchanged).
int kvStringDynamic_addA(char** variable, const char* text);
int kvStringDynamic_addW(WChar** variable, const WChar* text);
// Formats (the C library's printf rules, at most 1,023 characters) and
// appends; 0x8000 for a null argument, a format error or an empty result.
int kvStringDynamic_addV(char** variable, const char* format, ...);
// Frees the text and sets the variable to null; 0, or 0x8000 when the
// address or the text is null.
int kvStringDynamic_freeA(char** variable);
int kvStringDynamic_freeW(WChar** variable);
