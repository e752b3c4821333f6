// tlTChar: the library's names for the C runtime's text, number, file and
// printf functions on the build's text type (TChar: wide UTF-16 text), the
// conversions to and from narrow text (the C runtime locale's code page,
// UTF-8 on Linux) and the bounded copy.
//
// Null handling: a function returning a pointer returns null for a null
// text, one returning a length or count returns 0, compares return 0 (equal)
// when either text is null, number readers return 0.
//
// Sizes: a limit N writes at most N units and the terminator at N (buffer of
// N + 1); a capacity C is the buffer's size including the terminator.
//
// Formats use the Windows C runtime's wide printf conventions: %s is wide
// text, %S narrow, %I64d/%I64u 64-bit (see tlFormat.h).
#pragma once
#include "tlTypes.h"
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <ctime>

// ---- numbers -------------------------------------------------------------
double tlTChar_atof(const TChar* text);
// Replaces every character of set in text by replacement (working buffer of
// 64 units; a longer or empty text gives 0.0), then reads it as tlTChar_atof.
double tlTChar_atofExt(const TChar* text, const TChar* set, const TChar* replacement);
int tlTChar_atoi(const TChar* text);
int tlTChar_toi(const TChar* text);
// 32-bit range, as on Windows.
long tlTChar_atol(const TChar* text);
Int64 tlTChar_atoi64(const TChar* text);
// 32-bit long and unsigned long ranges, as on Windows.
long tlTChar_strtol(const TChar* text, TChar** end, int base);
unsigned long tlTChar_strtoul(const TChar* text, TChar** end, int base);

// ---- strings -------------------------------------------------------------
size_t tlTChar_strlen(const TChar* text);
TChar* tlTChar_strcpy(TChar* dest, const TChar* src);
TChar* tlTChar_strcat(TChar* dest, const TChar* src);
// wcsncpy: pads with zeros up to count; no terminator when src has count or
// more units.
TChar* tlTChar_strncpy(TChar* dest, const TChar* src, size_t count);
TChar* tlTChar_strncat(TChar* dest, const TChar* src, size_t count);
int tlTChar_strcmp(const TChar* a, const TChar* b);
int tlTChar_wcscmp(const TChar* a, const TChar* b);
// Case-insensitive in the current locale.
int tlTChar_strcmpi(const TChar* a, const TChar* b);
int tlTChar_strncmp(const TChar* a, const TChar* b, size_t count);
TChar* tlTChar_strchr(const TChar* text, TChar c);
TChar* tlTChar_strrchr(const TChar* text, TChar c);
TChar* tlTChar_strstr(const TChar* text, const TChar* sought);
size_t tlTChar_strspn(const TChar* text, const TChar* set);
size_t tlTChar_strcspn(const TChar* text, const TChar* set);
// Position kept per thread between calls; text null continues.
TChar* tlTChar_strtok(TChar* text, const TChar* delimiters);
TChar* tlTChar_strlwr(TChar* text);
TChar* tlTChar_strupr(TChar* text);
// New copies from the host allocator (free with dlmSystem_mdlFree).
TChar* tlTChar_strdup(const TChar* text);
TChar* tlTChar_wcsdup(const TChar* text);
void tlTChar_memclr(TChar* buffer, size_t count);
TChar* tlTChar_memset(TChar* buffer, TChar value, size_t count);
TChar* tlTChar_memcpy(TChar* dest, const TChar* src, size_t count);

// ---- time, files, locale ------------------------------------------------
// Wide strftime: units written without the terminator, 0 when it does not fit.
size_t tlTChar_strftime(TChar* buffer, size_t capacity, const TChar* format, const struct tm* time);
// "Wed Jan 02 02:03:55 1980\n" in a per-thread buffer overwritten by the next
// call; null for a null pointer or a time before 1970.
TChar* tlTChar_ctime(const Int64* time);
// Reads a line (narrow bytes of the locale's code page) of at most count - 1
// units, the line feed kept; null at the end of the file.
TChar* tlTChar_fgets(TChar* buffer, int count, FILE* file);
// Writes text in the locale's code page; EOF for null arguments.
int tlTChar_fputs(const TChar* text, FILE* file);
// Wide setlocale: null locale queries; the result is in a per-thread buffer.
TChar* tlTChar_setlocale(int category, const TChar* locale);

// ---- printf family ---------------------------------------------------------
// Unbounded: the buffer must hold the text. Length written; 0 for a null
// buffer; (size_t)-1 for a format error.
size_t tlTChar_sprintf(TChar* buffer, const TChar* format, ...);
size_t tlTChar_vsprintf(TChar* buffer, const TChar* format, va_list args);
// Limit N (buffer of N + 1 units): 0 for a null buffer or format or N = 0,
// otherwise as tlTChar_vsnprintf.
int tlTChar_snprintf(TChar* buffer, size_t limit, const TChar* format, ...);
// Limit N: -1 for N = 0 (nothing written). Otherwise writes the first N units
// at most, always terminated (at N when cut, at N - 1 when the N-th unit is
// the first half of a surrogate pair), and returns the length of the whole
// text, so a result above N means "cut, take result + 1 units"; -1 for a
// format error.
int tlTChar_vsnprintf(TChar* buffer, size_t limit, const TChar* format, va_list args);
// Narrow format, narrow buffer of capacity C: always terminated inside C,
// result the full length (C99 vsnprintf).
int tlTChar_vsnprintfA(char* buffer, size_t capacity, const char* format, va_list args);
// Length the formatted text would have; -1 for a null format or format error.
int tlTChar_scprintf(const TChar* format, ...);
int tlTChar_vscprintf(const TChar* format, va_list args);
int tlTChar_vscprintfA(const char* format, va_list args);
// To standard output in the locale's code page; units printed or -1.
int tlTChar_printf(const TChar* format, ...);
// Wide format into a NARROW buffer (the whole text converted; the buffer must
// hold it). Returns the wide length; 0 for a null output.
int tlTChar_sprintfToA(char* output, const TChar* format, ...);
// Wide sscanf (Windows conventions: %s wide, %S narrow); fields assigned,
// 0 for a null text, -1 when the input ends before the first conversion.
int tlTChar_sscanf(const TChar* text, const TChar* format, ...);

// ---- conversions -----------------------------------------------------------
// Narrow (locale code page) to wide, capacity C units. Result: units
// converted without the terminator; C when the text was cut (output then
// holds C - 1 units); (size_t)-1 for an invalid sequence; 0 for a null
// pointer or C = 0. Never cuts a surrogate pair.
size_t tlTChar_frommbs(TChar* output, const char* input, size_t capacity);
// Wide to narrow (locale code page), capacity C bytes. Result: bytes written
// without the terminator; C when the text was cut (never inside a
// character); (size_t)-1 for a character the code page cannot hold; 0 for a
// null pointer or C = 0.
size_t tlTChar_tombs(char* output, const TChar* input, size_t capacity);
// Bounded copies (limit N); count copied, 0 for a null pointer or N = 0.
int tlTChar_fromwcs(TChar* output, const WChar* input, int limit);
int tlTChar_towcs(WChar* output, const TChar* input, int limit);
int tlTChar_fromMSWideChar(TChar* output, const MSWideChar* input, int limit);
int tlTChar_toMSWideChar(MSWideChar* output, const TChar* input, int limit);
// Host conversions over the whole input, capacity C; the host's result
// (units or bytes written including the terminator).
int tlTChar_fromUTF8(TChar* output, const char* input, int capacity);
int tlTChar_toUTF8(char* output, const TChar* input, int capacity);

// ---- bounded copy -----------------------------------------------------------
// n = min(length, N) units copied, terminator at n; returns n; 0 for a null
// pointer.
int tlTChar_copyN(TChar* output, const TChar* input, int limit);

// ---- sized append -----------------------------------------------------------
// Appends the formatted text to buffer's text and copies the result back with
// limit N; returns the length copied (0 for a null buffer or format).
int tlTChar_catSizedV(TChar* buffer, int limit, int unused, const TChar* format, ...);
