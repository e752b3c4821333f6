// Shortening texts for list boxes, dialog fields and fixed buffers: at a
// width, at a separator, on the right, and lists at their last separators,
// marking the cut with an ellipsis. Widths of narrow forms count bytes; a
// narrow text is never cut inside a character of the locale's code page.
#pragma once
#include "tlTypes.h"

// Which part of a text survives truncation.
// Callers pass any int: a value outside the three is refused (result -1).
enum TLSTRING_TRUNCATE_Align : int
{
    TLSTRING_TRUNCATE_KeepEnd = 0,    // ellipsis, then the last characters
    TLSTRING_TRUNCATE_KeepBoth = 1,   // first characters, ellipsis, last characters
    TLSTRING_TRUNCATE_KeepStart = 2,  // first characters, then the ellipsis
};

// A text of at most width characters is copied whole (result 0). A longer
// one keeps width - (ellipsis length) - 1 characters around the ellipsis (null:
// none) as the align says; the result is then the output's length. -1 for a
// null output or text, an ellipsis of width or more characters, or an unknown
// align (output not written).
int tlStringTruncate_simple(TChar* out, const TChar* text, const TChar* ellipsis, int width,
                            TLSTRING_TRUNCATE_Align align);
int tlStringTruncate_simpleA(char* out, const char* text, const char* ellipsis, int width,
                             TLSTRING_TRUNCATE_Align align);

// Aligns 0 and 2: tlStringTruncate_simple. Align 1: a text shorter than width
// is copied whole; a text holding the separator once keeps its longer side
// whole when that and the ellipsis fit, else (and for several separators)
// simple truncation keeping both ends. Result: the output's length; -1 as
// tlStringTruncate_simple. unusedText and unusedSize have no effect.
int tlStringTruncate_atSeparator(TChar* out, const TChar* text, const TChar* ellipsis, TChar separator, int width,
                                 const TChar* unusedText, int unusedSize, TLSTRING_TRUNCATE_Align align);
int tlStringTruncate_atSeparatorA(char* out, const char* text, const char* ellipsis, char separator, int width,
                                  const char* unusedText, int unusedSize, TLSTRING_TRUNCATE_Align align);

// The text copied with limit width; a longer text ends with the ellipsis
// (null: "...") within those width characters. Result: the output's length;
// 0 for a null output or text or a width below 4.
int tlStringTruncate_right(TChar* out, const TChar* text, const TChar* ellipsis, int width);
int tlStringTruncate_rightA(char* out, const char* text, const char* ellipsis, int width);

// Shortens a list in place to at most length characters by dropping whole
// members at its last separators, and appends the ellipsis (may be null)
// after the last cut. With quote characters a separator inside a quoted part
// does not count. A member too long on its own is cut at length - (ellipsis
// length) and ends with the ellipsis. 0 (0x8000 for a null text, a length
// below 4 or an ellipsis that does not fit). The narrow forms return 0x8000
// also for a text that already fits.
int tlStringTruncate_atRightSeparatorExt(TChar* text, const TChar* ellipsis, TChar separator, int length,
                                         const TChar* quotes);
int tlStringTruncate_atRightSeparatorAExt(char* text, const char* ellipsis, char separator, int length,
                                          const char* quotes);
// The same with the ellipsis "..." and no quotes.
int tlStringTruncate_atRightSeparator(TChar* text, TChar separator, int length);
int tlStringTruncate_atRightSeparatorA(char* text, char separator, int length);
