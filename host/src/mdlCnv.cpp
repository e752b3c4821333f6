/*
 * Converts text between UTF-16, UTF-8 and the locale's multibyte encoding, and lengths between
 * master units, sub units and UORs. The text converters go through one code point at a time, stop
 * at a null character or the given length, and cut at a whole character when the output is full.
 * They always terminate a usable buffer and return the count including the terminator, which is
 * why the string classes subtract one. The unit converters read their factors from the model's
 * info and give 0 without it.
 */
#include "mdlCnv.h"
#include "hostStrings.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace {

// The "C" locale maps every byte to the character of the same value, as the
// Windows runtime does; glibc's "C" would reject bytes above 127.
bool isByteLocale()
{
    // Asked on every call, so a later change of locale takes effect.
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "ANSI_X3.4-1968") == 0 || std::strcmp(cs, "ASCII") == 0);
}

// A negative length means the text is null-terminated.
size_t wideLength(const WChar* s, int length)
{
    if (length >= 0)
        return static_cast<size_t>(length);
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Reads one code point from UTF-16; unpaired surrogates give U+FFFD.
char32_t nextCodePoint(const WChar* s, size_t n, size_t& i)
{
    char32_t c = s[i++];
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (i < n && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            char32_t lo = s[i++];
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            return 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        }
        // The index stays on the following unit, which is then read as a character of its own.
        return 0xFFFD;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 0xFFFD;
    return c;
}

// Returns the units written, or -1 when they would not fit in front of the terminator. With
// capacity 3 and pos 1, a single unit fits but a surrogate pair does not, and nothing is written.
int putCodePoint(char32_t c, WChar* out, int pos, int capacity)
{
    if (c >= 0x10000) {
        if (pos + 2 > capacity - 1)
            return -1;
        c -= 0x10000;
        out[pos] = static_cast<WChar>(0xD800 + (c >> 10));
        out[pos + 1] = static_cast<WChar>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    if (pos + 1 > capacity - 1)
        return -1;
    out[pos] = static_cast<WChar>(c);
    return 1;
}

// Writes one to four bytes with no terminator and no bounds check, so buf must hold four.
int encodeUtf8(char32_t c, char* buf)
{
    if (c < 0x80) {
        buf[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (c >> 6));
        buf[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | (c >> 12));
        buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    buf[0] = static_cast<char>(0xF0 | (c >> 18));
    buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buf[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Decodes one UTF-8 sequence; malformed input gives U+FFFD and consumes one byte.
char32_t decodeUtf8(const unsigned char* s, size_t n, size_t& i)
{
    unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    // Number of continuation bytes announced by the lead byte; -1 for a stray continuation byte or
    // an invalid lead.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= n) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload of the lead byte. For E2 82 AC, c starts as 2, becomes 0x82 and
    // ends as 0x20AC.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (t & 0x3F);
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values above U+10FFFF. C0 80 decodes to 0, below the
    // minimum of 0x80, so each of its two bytes becomes a U+FFFD.
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return c;
}

}  // namespace

// Null input gives an empty string and returns 1; only a missing or zero-sized output returns 0.
int mdlCnv_convertMultibyteToUnicode(const char* mb, int mbLength, WChar* out, int outCapacity)
{
    if (!out || outCapacity < 1)
        return 0;
    int pos = 0;
    if (mb) {
        size_t n = mbLength >= 0 ? static_cast<size_t>(mbLength) : std::strlen(mb);
        if (isByteLocale()) {
            for (size_t i = 0; i < n && mb[i] && pos + 1 <= outCapacity - 1; ++i)
                out[pos++] = static_cast<unsigned char>(mb[i]);
            out[pos] = 0;
            return pos + 1;
        }
        std::mbstate_t state{};
        size_t i = 0;
        while (i < n && mb[i]) {
            wchar_t wc = 0;
            size_t used = std::mbrtowc(&wc, mb + i, n - i, &state);
            char32_t c;
            // The C library's UTF-8 also takes sequences for values beyond
            // U+10FFFF, which UTF-16 cannot hold: no character either.
            if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2) ||
                static_cast<unsigned long>(wc) > 0x10FFFF) {
                // The conversion state is unusable after a failed sequence, so it is reset and
                // decoding resumes one byte later. An ASCII byte is kept as it is.
                state = std::mbstate_t{};
                c = static_cast<unsigned char>(mb[i]) < 0x80 ? static_cast<unsigned char>(mb[i]) : 0xFFFD;
                used = 1;
            } else {
                if (used == 0)
                    break;
                c = static_cast<char32_t>(wc);
            }
            int put = putCodePoint(c, out, pos, outCapacity);
            if (put < 0)
                break;
            pos += put;
            i += used;
        }
    }
    out[pos] = 0;
    return pos + 1;
}

// Characters the locale cannot represent become a question mark instead of ending the conversion.
int mdlCnv_convertUnicodeToMultibyte(const WChar* uni, int uniLength, char* out, int outCapacity)
{
    if (!out || outCapacity < 1)
        return 0;
    int pos = 0;
    if (uni) {
        size_t n = wideLength(uni, uniLength);
        std::mbstate_t state{};
        size_t i = 0;
        char buf[MB_LEN_MAX + 1];
        const bool byteLocale = isByteLocale();
        while (i < n && uni[i]) {
            char32_t c = nextCodePoint(uni, n, i);
            size_t len;
            if (byteLocale) {
                // U+00E9 stays the byte E9, while U+20AC has no single byte and becomes a question
                // mark.
                buf[0] = c <= 0xFF ? static_cast<char>(c) : '?';
                len = 1;
            } else {
                len = std::wcrtomb(buf, static_cast<wchar_t>(c), &state);
            }
            if (len == static_cast<size_t>(-1)) {
                state = std::mbstate_t{};
                buf[0] = '?';
                len = 1;
            }
            // Checked before copying, so a multibyte character is never split at the end of the
            // buffer.
            if (pos + static_cast<int>(len) > outCapacity - 1)
                break;
            std::memcpy(out + pos, buf, len);
            pos += static_cast<int>(len);
        }
    }
    out[pos] = 0;
    return pos + 1;
}

// Independent of the locale, unlike the multibyte conversions above.
int mdlCnv_convertUnicodeToUtf8(const WChar* uni, int uniLength, char* out, int outCapacity)
{
    if (!out || outCapacity < 1)
        return 0;
    int pos = 0;
    if (uni) {
        size_t n = wideLength(uni, uniLength);
        size_t i = 0;
        char buf[4];
        while (i < n && uni[i]) {
            int len = encodeUtf8(nextCodePoint(uni, n, i), buf);
            if (pos + len > outCapacity - 1)
                break;
            std::memcpy(out + pos, buf, len);
            pos += len;
        }
    }
    out[pos] = 0;
    return pos + 1;
}

int mdlCnv_convertUtf8ToUnicode(const char* utf8, int utf8Length, WChar* out, int outCapacity)
{
    if (!out || outCapacity < 1)
        return 0;
    int pos = 0;
    if (utf8) {
        size_t n = utf8Length >= 0 ? static_cast<size_t>(utf8Length) : std::strlen(utf8);
        const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
        size_t i = 0;
        while (i < n && s[i]) {
            // Malformed bytes arrive here as U+FFFD, so they take up output space like other
            // characters.
            int put = putCodePoint(decodeUtf8(s, n, i), out, pos, outCapacity);
            if (put < 0)
                break;
            pos += put;
        }
    }
    out[pos] = 0;
    return pos + 1;
}

WString::WString(const char* narrow)
{
    if (!narrow)
        return;
    size_t n = std::strlen(narrow);
    std::u16string buf(n + 1, u'\0');
    int written = mdlCnv_convertMultibyteToUnicode(narrow, static_cast<int>(n), buf.data(), static_cast<int>(n + 1));
    assign(buf.data(), written > 0 ? written - 1 : 0);
}

AString::AString(const WChar* wide)
{
    if (!wide)
        return;
    size_t n = wideLength(wide, -1);
    // Room for the longest encoding of every unit, so nothing is cut off.
    std::string buf(n * MB_LEN_MAX + 1, '\0');
    int written = mdlCnv_convertUnicodeToMultibyte(wide, static_cast<int>(n), buf.data(), static_cast<int>(buf.size()));
    assign(buf.data(), written > 0 ? written - 1 : 0);
}

StatusInt BeStringUtilities::WCharToUtf8(Utf8String& out, const WChar* in, size_t count)
{
    out.clear();
    if (!in)
        return SUCCESS;
    size_t n = 0;
    while ((count == std::string::npos || n < count) && in[n])
        ++n;
    // Three bytes per unit suffice: a single unit needs at most three, and a surrogate pair needs
    // four for its two units.
    std::string buf(n * 3 + 1, '\0');
    int written = mdlCnv_convertUnicodeToUtf8(in, static_cast<int>(n), buf.data(), static_cast<int>(buf.size()));
    out.assign(buf.data(), written > 0 ? written - 1 : 0);
    return SUCCESS;
}

StatusInt BeStringUtilities::Utf8ToWChar(WString& out, const char* in, size_t count)
{
    out.clear();
    if (!in)
        return SUCCESS;
    // With a count, the input need not be null-terminated, since strnlen reads no further than
    // count bytes.
    size_t n = count == std::string::npos ? std::strlen(in) : strnlen(in, count);
    // UTF-8 never yields more UTF-16 units than it has bytes; a four-byte sequence gives two.
    std::u16string buf(n + 1, u'\0');
    int written = mdlCnv_convertUtf8ToUnicode(in, static_cast<int>(n), buf.data(), static_cast<int>(n + 1));
    out.assign(buf.data(), written > 0 ? written - 1 : 0);
    return SUCCESS;
}

// ---- Unit conversions ----
#include "msModel.h"

#include <cmath>

namespace {

// A null model stands for the active one. The result can be null, which callers must check.
const MSModelInfo* unitsOf(DgnModelRef* model)
{
    return mdlModelRef_getModelInfo(model ? model : mdlModelRef_getActive());
}

}  // namespace

// With 1000 sub units per master and 10 UORs per sub unit, 2 master units give 20000.
double mdlCnv_masterUnitsToUors(double masterUnits, DgnModelRef* model)
{
    const MSModelInfo* info = unitsOf(model);
    return info ? masterUnits * info->subPerMaster * info->uorPerSub : 0.0;
}

double mdlCnv_subUnitsToUors(double subUnits, DgnModelRef* model)
{
    const MSModelInfo* info = unitsOf(model);
    return info ? subUnits * info->uorPerSub : 0.0;
}

double mdlCnv_uorsToMasterUnits(double uors, DgnModelRef* model)
{
    const MSModelInfo* info = unitsOf(model);
    // Missing model info and zero factors both lead to 0 here, which avoids a division by zero.
    double perMaster = info ? info->subPerMaster * info->uorPerSub : 0.0;
    return perMaster != 0.0 ? uors / perMaster : 0.0;
}

double mdlCnv_uorsToSubUnits(double uors, DgnModelRef* model)
{
    const MSModelInfo* info = unitsOf(model);
    return info && info->uorPerSub != 0.0 ? uors / info->uorPerSub : 0.0;
}

unsigned long mdlCnv_roundDoubleToULong(double value)
{
    if (!(value > 0.0))  // negative, zero and NaN
        return 0;
    // Halves go up: 2.5 gives 3.
    double r = std::floor(value + 0.5);
    // The limit is tested as a double before the cast, because converting an out-of-range value is
    // undefined behaviour.
    if (r >= 18446744073709551616.0)  // 2^64
        return ULONG_MAX;
    return static_cast<unsigned long>(r);
}

long mdlCnv_roundDoubleToLong(double value)
{
    if (std::isnan(value))
        return 0;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Values beyond the range of long are
    // clamped to its limits below.
    double r = std::round(value);
    if (r >= 9223372036854775808.0)  // 2^63
        return LONG_MAX;
    if (r <= -9223372036854775808.0)
        return LONG_MIN;
    return static_cast<long>(r);
}
