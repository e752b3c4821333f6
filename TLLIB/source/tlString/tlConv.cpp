// Text encodings in one place (see tlConv.h): the product library's names for
// the utility library's conversions (kvConv), which hold every rule. The
// result codes are the same (0 = TLLIB_SUCCESS, 0x8000 = TLLIB_ERROR).
#include "tlConv.h"

#include "kvConv.h"

// The buffer forms below hand on the kvConv result code untranslated, so the two values must
// agree; a change to either one stops the build here.
static_assert(KVCONV_CUT == TLLIB_ERROR, "a cut reads as the library's error");

// ---- whole text ----------------------------------------------------------------

std::string tlConv_toUTF8(std::u16string_view text) { return kvConv_toUTF8(text); }
std::string tlConv_toUTF8(const TChar* text) { return kvConv_toUTF8(text); }
std::u16string tlConv_fromUTF8(std::string_view text) { return kvConv_fromUTF8(text); }
std::u16string tlConv_fromUTF8(const char* text) { return kvConv_fromUTF8(text); }
std::string tlConv_toNarrow(std::u16string_view text) { return kvConv_toNarrow(text); }
std::string tlConv_toNarrow(const TChar* text) { return kvConv_toNarrow(text); }
std::u16string tlConv_fromNarrow(std::string_view text) { return kvConv_fromNarrow(text); }
std::u16string tlConv_fromNarrow(const char* text) { return kvConv_fromNarrow(text); }
std::u16string tlConv_fromNarrowField(const char* field, size_t size) { return kvConv_fromNarrowField(field, size); }
bool tlConv_toNarrowExact(std::u16string_view text, std::string& out) { return kvConv_toNarrowExact(text, out); }
bool tlConv_fromNarrowExact(std::string_view text, std::u16string& out) { return kvConv_fromNarrowExact(text, out); }
bool tlConv_isUTF8(std::string_view text) { return kvConv_isUTF8(text); }

std::u16string tlConv_cutAt(std::u16string_view text, size_t units)
{
    // The length is worked out first and the text cut after it. For "A" followed by a surrogate
    // pair (3 units) and a limit of 2, the second unit would be half the pair, so the length is 1
    // and the result is "A".
    return std::u16string(text.substr(0, kvConv_wholeUnits(text, units)));
}

std::string tlConv_cutNarrowAt(std::string_view text, size_t bytes)
{
    // Where characters end depends on the code page of the current locale, so the same bytes and
    // limit can give another length after a locale change.
    return std::string(text.substr(0, kvConv_wholeNarrow(text, bytes)));
}

// ---- into a caller's buffer ----------------------------------------------------

int tlConv_toUTF8N(char* output, size_t capacity, const TChar* text) { return kvConv_toUTF8N(output, capacity, text); }
int tlConv_fromUTF8N(TChar* output, size_t capacity, const char* text)
{
    return kvConv_fromUTF8N(output, capacity, text);
}
int tlConv_toNarrowN(char* output, size_t capacity, const TChar* text)
{
    return kvConv_toNarrowN(output, capacity, text);
}
int tlConv_fromNarrowN(TChar* output, size_t capacity, const char* text)
{
    return kvConv_fromNarrowN(output, capacity, text);
}
int tlConv_copyN(TChar* output, size_t capacity, std::u16string_view text)
{
    return kvConv_copyN(output, capacity, text);
}
int tlConv_copyUTF8N(char* output, size_t capacity, std::string_view text)
{
    return kvConv_copyUTF8N(output, capacity, text);
}
int tlConv_copyNarrowN(char* output, size_t capacity, std::string_view text)
{
    return kvConv_copyNarrowN(output, capacity, text);
}

// ---- whole characters ------------------------------------------------------------

size_t tlConv_wholeUnits(std::u16string_view text, size_t limit) { return kvConv_wholeUnits(text, limit); }
size_t tlConv_wholeNarrow(std::string_view text, size_t limit) { return kvConv_wholeNarrow(text, limit); }
size_t tlConv_narrowCharBytes(std::string_view text) { return kvConv_narrowCharBytes(text); }

// ---- from a C stream, one character at a time ------------------------------------

int tlConv_getChar(FILE* stream, TlConvDecoder::Form form, TChar units[2], std::string& bytes)
{
    bytes.clear();
    TlConvDecoder decoder(form);
    int n;
    // 0 from next means that the decoder needs another byte, so bytes are read singly until a
    // character is complete. This takes no more of the stream than is needed to decide.
    while ((n = decoder.next(units)) == 0) {
        int b = std::getc(stream);
        if (b == EOF) {
            // At the end of the stream the decoder is told that no more bytes follow, so an
            // unfinished sequence is settled now. With nothing held n stays 0, which the caller
            // reads as the end.
            n = decoder.next(units, true);
            break;
        }
        // The narrowing to char comes only after the EOF test: as a signed char, byte 0xFF would
        // look the same as EOF.
        decoder.put(static_cast<char>(b));
        bytes.push_back(static_cast<char>(b));
    }
    // Bytes still held were read but are not part of the returned character. In UTF-8, E2 followed
    // by 41 shows a broken sequence only at 41; that byte goes back to the stream and bytes
    // shrinks from 2 to 1, keeping just E2.
    std::string_view after = decoder.held();
    tlConv_ungetBytes(stream, after);
    bytes.resize(bytes.size() - after.size());
    return n;
}

void tlConv_ungetBytes(FILE* stream, std::string_view bytes)
{
    // Pushed-back bytes come out in reverse order, so for "AB" the B goes first and the next read
    // gives A. The index counts down to 1 because size_t cannot go below 0, and an empty text does
    // nothing. The unsigned char cast keeps byte 0xFF from being passed as EOF, which ungetc would
    // refuse.
    for (size_t i = bytes.size(); i > 0; --i)
        std::ungetc(static_cast<unsigned char>(bytes[i - 1]), stream);
}
