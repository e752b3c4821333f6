// tlMSWChar: host wide text (MSWChar, UTF-16) against narrow (mono) text of
// the locale's code page: conversions, duplicates, compares of a narrow with
// a wide text, UTF-8 output and bounded printf.
#pragma once
#include "tlTypes.h"
#include <cstddef>

// Host conversions with capacity C. The output is emptied first (when
// given); 0 for a null output, a null input or C = 0; otherwise the host's
// result r (units or bytes written including the terminator).
int tlMSWChar_fromMonoN(MSWChar* output, const char* input, int capacity);
int tlMSWChar_toMonoN(char* output, const MSWChar* input, int capacity);
// Capacity = the input's byte length + 1 (every narrow character gives at
// least one unit).
int tlMSWChar_fromMono(MSWChar* output, const char* input);
// The whole input is converted; the output must hold it (up to MB_CUR_MAX
// bytes a unit).
int tlMSWChar_toMono(char* output, const MSWChar* input);
// Narrow text of the locale's code page (despite the name) to wide, capacity
// C (0: the whole input); units converted, -1 for an invalid sequence.
int tlMSWChar_fromUTF8(MSWChar* output, const char* input, int capacity);
// UTF-8 of input, at most C - 1 bytes (never half a character), terminated;
// bytes copied; 0 for a null pointer or C = 0.
int tlMSWChar_toUTF8(char* output, int capacity, const MSWChar* input);

// New texts from the host allocator; null for null or no memory.
TChar* tlMSWChar_tcsDup(const MSWChar* text);
MSWChar* tlMSWChar_mbsDup(const char* text);
char* tlMSWChar_toMbsDup(const MSWChar* text);

// Narrow against wide: -1 when either is null; a shorter narrow text -1, a
// longer 1; equal lengths: 0 when every narrow byte, read as a signed 8-bit
// number, equals its wide unit, else 1. (So a byte of 128 or more never
// equals a wide character.) The i forms upper-case both first.
int tlMSWChar_strcmp(const char* narrow, const MSWChar* wide);
int tlMSWChar_strcmpi(const char* narrow, const MSWChar* wide);
// 0 when the first count characters are equal (stops at a terminator), else
// 1; -1 when either is null.
int tlMSWChar_strncmp(const char* narrow, const MSWChar* wide, size_t count);
int tlMSWChar_strncmpi(const char* narrow, const MSWChar* wide, size_t count);
// Case-insensitive wide compare (0 when either is null).
int tlMSWChar_cmpi(const MSWChar* a, const MSWChar* b);
int tlMSWChar_wtoi(const MSWChar* text);

// Capacity C: 0 when the buffer, C or the format is missing; otherwise the
// length written, -1 when the text does not fit in C - 1 units.
int tlMSWChar_swprintf(MSWChar* buffer, size_t capacity, const MSWChar* format, ...);
