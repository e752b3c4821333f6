// kvConv: the one place where text (WChar, UTF-16) changes its encoding: to
// and from UTF-8, and to and from the narrow form (the C runtime locale's code
// page, as the Windows runtime's narrow functions use it; in the "C" locale
// every byte maps to the character of the same value). The encodings are the
// host's conversions (mdlCnv); this module adds whole-text results, buffer
// forms that report a cut and a decoder for bytes that come one at a time
// (from a file). TLLIB's tlConv is this module under its own names.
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
//   return 0 when the whole text fits and 0x8000 (the libraries' error) when
//   it was cut, with the output then holding the longest beginning that
//   fits, terminated; 0x8000 and nothing written for a null output or C = 0.
//   A caller storing into a fixed-size field where the cut is intended says
//   so where it ignores the result.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "msTypes.h"

constexpr int KVCONV_CUT = 0x8000;

// ---- whole text ----------------------------------------------------------------
std::string kvConv_toUTF8(std::u16string_view text);
std::string kvConv_toUTF8(const WChar* text);
std::u16string kvConv_fromUTF8(std::string_view text);
std::u16string kvConv_fromUTF8(const char* text);
std::string kvConv_toNarrow(std::u16string_view text);
std::string kvConv_toNarrow(const WChar* text);
std::u16string kvConv_fromNarrow(std::string_view text);
std::u16string kvConv_fromNarrow(const char* text);
// The text of a fixed-size narrow field of size bytes, which is not
// terminated when the text fills it.
std::u16string kvConv_fromNarrowField(const char* field, size_t size);
// The narrow form of text when the code page holds every character of it
// (a lone half of a surrogate pair is no character): true and out set;
// false and out empty otherwise.
bool kvConv_toNarrowExact(std::u16string_view text, std::string& out);
// The other way: the text of narrow text made of characters of the code page
// only (no byte that is none): true and out set; false and out empty.
bool kvConv_fromNarrowExact(std::string_view text, std::u16string& out);

// Whether text is made of UTF-8 sequences only (a lead byte and the number of
// continuation bytes it announces; overlong forms are not looked for): the
// test that tells UTF-8 text from text in the code page.
bool kvConv_isUTF8(std::string_view text);

// ---- into a caller's buffer of capacity C -------------------------------------
int kvConv_toUTF8N(char* output, size_t capacity, const WChar* text);
int kvConv_fromUTF8N(WChar* output, size_t capacity, const char* text);
int kvConv_toNarrowN(char* output, size_t capacity, const WChar* text);
int kvConv_fromNarrowN(WChar* output, size_t capacity, const char* text);
// Copies of a text already in the wanted form under the same rule (whole
// characters, 0x8000 when cut); the text ends at its first terminator.
int kvConv_copyN(WChar* output, size_t capacity, std::u16string_view text);
int kvConv_copyUTF8N(char* output, size_t capacity, std::string_view text);
int kvConv_copyNarrowN(char* output, size_t capacity, std::string_view text);

// ---- whole characters ------------------------------------------------------------
// The longest length of at most limit units that does not end inside a
// surrogate pair.
size_t kvConv_wholeUnits(std::u16string_view text, size_t limit);
// The longest length of at most limit bytes of narrow text that does not end
// inside a character of the code page: a character that the limit cuts, or
// one cut short by the end of the text, is left out; a byte that is no
// character counts as one. Reads nothing past the text.
size_t kvConv_wholeNarrow(std::string_view text, size_t limit);
// The bytes of the character at the start of narrow text: 1 for a byte that
// is no character or begins one cut short, and for an empty text.
size_t kvConv_narrowCharBytes(std::string_view text);
// The bytes at the start of the terminated narrow text that give at most
// units UTF-16 units, whole characters only; reads no further than those
// characters (a byte that is no character counts as one unit).
size_t kvConv_narrowBytesForUnits(const char* text, size_t units);

// ---- one byte at a time -----------------------------------------------------------
// Decodes bytes that come one at a time (a reader of a file) into the
// characters the whole-text forms give for the same bytes: kvConv_fromUTF8
// for UTF8, kvConv_fromNarrow for Narrow (the locale in force when a
// character is decided). The decoder only finds where a character's bytes
// end; the whole-text form decides which character they are, so the two
// cannot disagree. Unlike the whole-text forms, which end at a zero byte, a
// zero byte is the character U+0000. The decoder owns the bytes it holds.
class KvConvDecoder
{
public:
    enum Form
    {
        UTF8,
        Narrow
    };
    explicit KvConvDecoder(Form form) : m_form(form) {}

    // Adds the next byte.
    void put(char byte) { m_held.push_back(byte); }
    // The first character of the bytes held, as UTF-16 into units: returns 1,
    // or 2 for a surrogate pair, and drops its bytes; 0 when the bytes end
    // inside a character (more are needed) or none are held. atEnd says that
    // no more bytes come, so a sequence cut short is decided (U+FFFD).
    int next(WChar units[2], bool atEnd = false);
    // The bytes added and not yet given out as characters (a reader that
    // stops gives them back to its stream).
    std::string_view held() const { return m_held; }
    void clear() { m_held.clear(); }

private:
    size_t firstCharBytes(bool atEnd) const;
    std::u16string decode(size_t bytes) const;

    Form m_form;
    std::string m_held;
};
