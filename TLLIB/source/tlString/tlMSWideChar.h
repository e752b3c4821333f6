// tlMSWideChar: copies between wide text and host wide text (the same UTF-16
// type here) and UTF-8 in and out.
#pragma once
#include "tlTypes.h"
#include <cstddef>

// Copy with capacity C, skipping a leading byte-order mark (U+FEFF):
// n = min(remaining length, C - 1) units and the terminator; returns n; 0 for
// a null pointer, the same pointer twice or C = 0.
int tlMSWideChar_toMSWChar(MSWChar* output, const MSWideChar* input, size_t capacity);
// The same copy without the mark handling; bad arguments give (size_t)-1.
size_t tlMSWideChar_fromMSWChar(MSWideChar* output, const MSWChar* input, size_t capacity);
// Narrow text of the locale's code page to wide (tlMSWChar_fromUTF8).
int tlMSWideChar_fromUTF8(MSWideChar* output, const char* input, int capacity);
// UTF-8 of the whole input; the output must hold it (3 bytes a unit).
int tlMSWideChar_toUTF8(char* output, const MSWideChar* input);
