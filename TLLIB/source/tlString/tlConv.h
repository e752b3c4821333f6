// tlConv: the one place where the product's text (TChar, UTF-16) changes its
// encoding: to and from UTF-8, and to and from the narrow form (the C runtime
// locale's code page, as the Windows runtime's narrow functions use it; in
// the "C" locale every byte maps to the character of the same value).
//
// Conventions:
// - A null text converts as the empty text.
// - UTF-8 follows the host's conversions: half a surrogate pair, and a byte
//   that is not part of a UTF-8 sequence, become U+FFFD.
// - The narrow form follows the host's conversions too, as the Windows
//   runtime's: a character the code page cannot hold becomes "?", a byte
//   that is no character of it U+FFFD (an ASCII byte stays itself).
// - Whole-text forms return std::string / std::u16string and never cut.
// - Buffer forms take the buffer's capacity C (terminator included; the
//   buffer holds C - 1 units or bytes and the terminator) and never split a
//   character (neither a surrogate pair nor a multi-byte sequence). They
//   return TLLIB_SUCCESS when the whole text fits and TLLIB_ERROR when it was
//   cut, with the output then holding the longest beginning that fits,
//   terminated; TLLIB_ERROR and nothing written for a null output or C = 0. A caller storing into a fixed-size field
//   where the cut is intended says so where it ignores the result.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include "tlTypes.h"

// ---- whole text ----------------------------------------------------------------
std::string tlConv_toUTF8(std::u16string_view text);
std::string tlConv_toUTF8(const TChar* text);
std::u16string tlConv_fromUTF8(std::string_view text);
std::u16string tlConv_fromUTF8(const char* text);
std::string tlConv_toNarrow(std::u16string_view text);
std::string tlConv_toNarrow(const TChar* text);
std::u16string tlConv_fromNarrow(std::string_view text);
std::u16string tlConv_fromNarrow(const char* text);
// The text of a fixed-size narrow field of size bytes, which is not
// terminated when the text fills it.
std::u16string tlConv_fromNarrowField(const char* field, size_t size);
// The longest beginning of text of at most units UTF-16 units that does not
// end inside a surrogate pair: the whole text when it fits. For a field of a
// fixed size where the cut is intended; a caller that must report the cut
// compares the sizes.
std::u16string tlConv_cutAt(std::u16string_view text, size_t units);

// ---- into a caller's buffer of capacity C -------------------------------------
int tlConv_toUTF8N(char* output, size_t capacity, const TChar* text);
int tlConv_fromUTF8N(TChar* output, size_t capacity, const char* text);
int tlConv_toNarrowN(char* output, size_t capacity, const TChar* text);
int tlConv_fromNarrowN(TChar* output, size_t capacity, const char* text);
// Copies of a text already in the wanted form under the same rule (whole
// characters, TLLIB_ERROR when cut); the text ends at its first terminator.
int tlConv_copyN(TChar* output, size_t capacity, std::u16string_view text);
int tlConv_copyUTF8N(char* output, size_t capacity, std::string_view text);
int tlConv_copyNarrowN(char* output, size_t capacity, std::string_view text);
