// tlFormat: the one printf engine of the product and utility libraries.
//
// Formats follow the Windows C runtime's conventions:
//   - in a wide format %s and %c take wide text, %S and %C narrow; in a
//     narrow format it is the other way round; %hs/%hc are always narrow and
//     %ls/%lc/%ws/%wc always wide;
//   - integer sizes: h, hh, l (the caller's long), ll, I64, I32, I (pointer
//     sized), j, z, t; conversions d i u x X o c C s S e E f F g G a A p %;
//   - flags - + space # 0, '*' width and precision (a negative '*' width
//     left-justifies, a negative '*' precision counts as none);
//   - %p prints the pointer as 16 upper-case hexadecimal digits;
//   - a null text for %s/%S prints "(null)";
//   - %n is refused: its pointer is taken from the arguments and nothing is
//     stored through it;
//   - an unknown conversion is a format error (result -1).
// Text handed over in the other width (a narrow argument in a wide output, or
// a wide format into a narrow sink) goes through the host's conversions in
// the locale's code page; a precision never cuts inside a character.
// Floating-point output uses the decimal point of the C locale's LC_NUMERIC
// category.
//
// Output goes to a sink: a caller's buffer with a limit (everything past the
// limit is counted but not stored), nothing (count only), or a growing buffer
// that starts in a caller's (stack) buffer and moves to the host allocator
// when the text outgrows it.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

#include "msTypes.h"

enum tlFormat_Mode
{
    TLFORMAT_BOUNDED = 0,  // caller's buffer, at most `limit` units stored
    TLFORMAT_COUNT = 1,    // nothing stored, only counted
    TLFORMAT_GROW = 2,     // growing buffer
};

struct tlFormat_Sink
{
    tlFormat_Mode mode;
    bool wide;      // output units: WChar (true) or char (false)
    void* data;     // bounded: the caller's buffer; grow: current block
    size_t limit;   // bounded: most units stored; grow: units the block holds besides the terminator
    size_t stored;  // units stored in data
    size_t length;  // units of the whole text, stored or not
    bool onHeap;    // grow: data came from the host allocator
    bool failed;    // grow: the allocator failed, the text is incomplete
};

// Bounded sinks: the buffer must hold limit + 1 units if it is terminated.
void tlFormat_initBoundedW(tlFormat_Sink* sink, WChar* buffer, size_t limit);
void tlFormat_initBoundedA(tlFormat_Sink* sink, char* buffer, size_t limit);
void tlFormat_initCount(tlFormat_Sink* sink, bool wide);
// Growing sinks: initial (may be null) holds initialUnits units including the
// terminator; longer texts move to the host allocator.
void tlFormat_initGrowW(tlFormat_Sink* sink, WChar* initial, size_t initialUnits);
void tlFormat_initGrowA(tlFormat_Sink* sink, char* initial, size_t initialUnits);

// Appends the formatted text to the sink. Returns the number of units this
// call produced (stored or not), -1 for a null format or a format error.
int tlFormat_vformatW(tlFormat_Sink* sink, const WChar* format, va_list args);
int tlFormat_vformatA(tlFormat_Sink* sink, const char* format, va_list args);
int tlFormat_formatW(tlFormat_Sink* sink, const WChar* format, ...);
int tlFormat_formatA(tlFormat_Sink* sink, const char* format, ...);

// Appends plain text (converted when its width differs from the sink's);
// count (size_t)-1 reads to the terminator.
void tlFormat_putW(tlFormat_Sink* sink, const WChar* text, size_t count);
void tlFormat_putA(tlFormat_Sink* sink, const char* text, size_t count);

// Writes the terminator after the stored units (bounded: at
// min(stored, limit), so the buffer needs limit + 1 units).
void tlFormat_terminate(tlFormat_Sink* sink);
// The stored text (terminated by tlFormat_terminate).
WChar* tlFormat_textW(tlFormat_Sink* sink);
char* tlFormat_textA(tlFormat_Sink* sink);
// Grow sinks: hands the terminated text to the caller as a block of the host
// allocator (copying it out of the initial buffer if needed); null when
// memory failed. The sink is empty afterwards.
void* tlFormat_detach(tlFormat_Sink* sink);
// Grow sinks: releases a heap block the sink still holds.
void tlFormat_release(tlFormat_Sink* sink);

// Formats the whole text into a new block of the host allocator (the caller
// frees it with dlmSystem_mdlFree). Null for a null format, a format error or
// when memory fails; *length (may be null) receives the units written.
WChar* tlFormat_vallocW(const WChar* format, va_list args, size_t* length);
char* tlFormat_vallocA(const char* format, va_list args, size_t* length);
// The same into a string; false (out unchanged) for a null format, a format
// error or when memory fails.
bool tlFormat_vstringW(std::u16string& out, const WChar* format, va_list args);
// The whole text as a string; "" for a null format, a format error or when
// memory fails.
std::u16string tlFormat_stringW(const WChar* format, ...);
