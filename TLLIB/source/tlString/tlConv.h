// tlConv: the product library's names for the one place where text (TChar,
// UTF-16) changes its encoding: to and from UTF-8, and to and from the narrow
// form (the C runtime locale's code page; in the "C" locale every byte maps
// to the character of the same value). Each function is the utility
// library's kvConv function of the same name, whose header states the
// conventions once (null texts, U+FFFD and "?", whole-text forms that never
// cut, buffer forms of capacity C that cut only at whole characters). A
// buffer form returns TLLIB_SUCCESS when the whole text fits and TLLIB_ERROR
// when it was cut (or for a null output or C = 0). A caller storing into a
// fixed-size field where the cut is intended says so where it ignores the
// result.
#pragma once
#include "kvConv.h"
#include "tlTypes.h"
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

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
// The narrow form of text when the code page holds every character: true
// and out set; false and out empty otherwise. The other way: narrow text
// that is made of characters of the code page only.
bool tlConv_toNarrowExact(std::u16string_view text, std::string& out);
bool tlConv_fromNarrowExact(std::string_view text, std::u16string& out);
// Whether text is made of UTF-8 sequences only.
bool tlConv_isUTF8(std::string_view text);
// The longest beginning of text of at most units UTF-16 units that does not
// end inside a surrogate pair: the whole text when it fits. For a field of a
// fixed size where the cut is intended; a caller that must report the cut
// compares the sizes.
std::u16string tlConv_cutAt(std::u16string_view text, size_t units);
// The same for narrow text of at most bytes bytes: never ends inside a
// character of the locale's narrow form.
std::string tlConv_cutNarrowAt(std::string_view text, size_t bytes);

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

// ---- whole characters ------------------------------------------------------------
// The longest length of at most limit units / bytes of narrow text that does
// not end inside a character (reads nothing past the text).
size_t tlConv_wholeUnits(std::u16string_view text, size_t limit);
size_t tlConv_wholeNarrow(std::string_view text, size_t limit);
// The bytes of the narrow character at the start of text (1 for a byte that
// is none).
size_t tlConv_narrowCharBytes(std::string_view text);

// ---- from a C stream, one character at a time ------------------------------------
// The utility library's decoder of bytes that come one at a time.
using TlConvDecoder = KvConvDecoder;
// Reads the next character of stream in form (UTF8 or Narrow) as its UTF-16
// units: returns 1, or 2 for a surrogate pair, and 0 at the end; bytes gets
// the bytes it took. The stream is left just after the character: a byte
// read only to see that a sequence was broken is given back.
int tlConv_getChar(FILE* stream, TlConvDecoder::Form form, TChar units[2], std::string& bytes);
// Gives bytes read from stream back to it, the last first, so that the next
// read starts with them (the C library here keeps them all, not only one).
void tlConv_ungetBytes(FILE* stream, std::string_view bytes);
