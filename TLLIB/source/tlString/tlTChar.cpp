// The library's C runtime layer on wide (UTF-16) text.
#include "tlTChar.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "dlmSystem.h"
#include "tlConv.h"
#include "tlFormat.h"
#include "tlStringInternal.h"
#include "tlWChar.h"

namespace {

// The error result of the functions that return size_t, the same value the C library's mbstowcs
// and wcstombs use.
constexpr size_t kBadSize = static_cast<size_t>(-1);

using tlStringInternal::inSet;
using tlStringInternal::lowerUnit;
using tlStringInternal::textLength;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// ASCII prefix of a wide text, for the C library's number readers. A unit of
// 128 or more ends it (no number contains one).
std::string asciiPrefix(const TChar* t)
{
    // One byte is stored for each unit, so an offset into this string is also an offset into the
    // wide text. The strtol and strtoul forms rely on that for their end pointers.
    std::string a;
    for (size_t i = 0; t[i] && t[i] < 0x80; ++i)
        a.push_back(static_cast<char>(t[i]));
    return a;
}

// errno is set only when the value is out of range; otherwise it stays as the C library left it.
long long clampLL(long long v, long long lo, long long hi)
{
    if (v < lo) {
        errno = ERANGE;
        return lo;
    }
    if (v > hi) {
        errno = ERANGE;
        return hi;
    }
    return v;
}

// The bound keeps surrogate halves and the units above them away from iswspace, so they never
// count as blanks.
bool isWideSpace(TChar c) { return c < 0xD800 && std::iswspace(c); }

}  // namespace

// ---- numbers -------------------------------------------------------------

double tlTChar_atof(const TChar* text)
{
    if (!text)
        return 0.0;
    std::string a = asciiPrefix(text);
    // strtod expects the decimal point of the current C locale; tlTChar_atofExt can put another
    // character in its place first.
    return std::strtod(a.c_str(), nullptr);
}

// Rewrites the text before reading it: "1,5" with the set "," and the replacement "." is read as
// 1.5. An empty replacement removes the characters of the set.
double tlTChar_atofExt(const TChar* text, const TChar* set, const TChar* replacement)
{
    if (!text)
        return 0.0;
    if (!set || !replacement)
        return tlTChar_atof(text);
    if (!*text)
        return 0.0;
    // Holds 63 units and the terminator. A text that would be longer after replacement gives 0.0,
    // not the value of its first part.
    TChar work[64];
    size_t n = 0;
    size_t repLen = textLength(replacement);
    for (const TChar* p = text; *p; ++p) {
        if (inSet(set, *p)) {
            if (n + repLen > 63)
                return 0.0;
            for (size_t k = 0; k < repLen; ++k)
                work[n++] = replacement[k];
        } else {
            if (n + 1 > 63)
                return 0.0;
            work[n++] = *p;
        }
    }
    work[n] = 0;
    return tlTChar_atof(work);
}

int tlTChar_atoi(const TChar* text)
{
    if (!text)
        return 0;
    std::string a = asciiPrefix(text);
    // strtoll reads 64 bits and clampLL narrows them: 99999999999 becomes INT_MAX with errno set
    // to ERANGE. Text without a number gives 0.
    return static_cast<int>(clampLL(std::strtoll(a.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

int tlTChar_toi(const TChar* text) { return tlTChar_atoi(text); }

long tlTChar_atol(const TChar* text)
{
    if (!text)
        return 0;
    std::string a = asciiPrefix(text);
    // The range is 32 bits even where long has 64, so results do not depend on the platform's
    // long.
    return static_cast<long>(clampLL(std::strtoll(a.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

Int64 tlTChar_atoi64(const TChar* text)
{
    if (!text)
        return 0;
    std::string a = asciiPrefix(text);
    // No clamp is needed here, as strtoll itself stops at the 64-bit limits.
    return std::strtoll(a.c_str(), nullptr, 10);
}

// Reads through a narrow copy and carries the stop position back to the wide text.
long tlTChar_strtol(const TChar* text, TChar** end, int base)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0;
    }
    std::string a = asciiPrefix(text);
    char* e = nullptr;
    long long v = std::strtoll(a.c_str(), &e, base);
    // When no number was found, e is still the start of the copy and *end is set to text, as
    // strtol does.
    if (end)
        *end = const_cast<TChar*>(text) + (e - a.c_str());
    return static_cast<long>(clampLL(v, INT32_MIN, INT32_MAX));
}

// Gives 32-bit results whatever the size of unsigned long, including the wrap of negative numbers.
unsigned long tlTChar_strtoul(const TChar* text, TChar** end, int base)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0;
    }
    std::string a = asciiPrefix(text);
    char* e = nullptr;
    // Cleared because the largest 64-bit value can be a proper result; only errno tells it from an
    // overflow.
    errno = 0;
    unsigned long long v = std::strtoull(a.c_str(), &e, base);
    if (end)
        *end = const_cast<TChar*>(text) + (e - a.c_str());
    // *end was set before this test, so the caller can go on reading behind a number that is too
    // large.
    if (errno == ERANGE)
        return 0xFFFFFFFFUL;
    // Passes over the blanks strtoull skipped, to look at the sign character.
    size_t i = 0;
    while (i < a.size() && std::isspace(static_cast<unsigned char>(a[i])))
        ++i;
    bool negative = e != a.c_str() && i < a.size() && a[i] == '-';
    // strtoull returns negative input wrapped in 64 bits. For -1 it gives the largest value, and
    // subtracting that from 0 restores 1, so the range test sees the true magnitude.
    unsigned long long magnitude = negative ? 0ULL - v : v;
    if (magnitude > 0xFFFFFFFFULL) {
        errno = ERANGE;
        return 0xFFFFFFFFUL;
    }
    uint32_t m = static_cast<uint32_t>(magnitude);
    // The negation is done in 32 bits: -1 gives 0xFFFFFFFF and not a 64-bit value of all ones.
    return negative ? static_cast<uint32_t>(0U - m) : m;
}

// ---- strings -------------------------------------------------------------

size_t tlTChar_strlen(const TChar* text) { return textLength(text); }

// A null argument gives null and writes nothing. Otherwise dest must have room for src and its
// terminator.
TChar* tlTChar_strcpy(TChar* dest, const TChar* src)
{
    if (!dest || !src)
        return nullptr;
    TChar* d = dest;
    while ((*d++ = *src++))
        ;
    return dest;
}

TChar* tlTChar_strcat(TChar* dest, const TChar* src)
{
    if (!dest || !src)
        return nullptr;
    // The copy starts on dest's terminator, so dest must already hold a terminated text.
    tlTChar_strcpy(dest + textLength(dest), src);
    return dest;
}

// Writes exactly count units: a shorter src is padded with zeros, while one of count or more units
// leaves dest without a terminator.
TChar* tlTChar_strncpy(TChar* dest, const TChar* src, size_t count)
{
    if (!dest || !src)
        return nullptr;
    size_t i = 0;
    for (; i < count && src[i]; ++i)
        dest[i] = src[i];
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

// Unlike tlTChar_strncpy it does not pad and does add a terminator, so dest needs room for up to
// count + 1 units behind its present text.
TChar* tlTChar_strncat(TChar* dest, const TChar* src, size_t count)
{
    if (!dest || !src)
        return nullptr;
    TChar* d = dest + textLength(dest);
    size_t i = 0;
    for (; i < count && src[i]; ++i)
        d[i] = src[i];
    d[i] = 0;
    return dest;
}

// A null on either side compares as equal. Units are compared as numbers, not as characters: a
// surrogate pair sorts before U+E000 to U+FFFF although its code point is higher.
int tlTChar_strcmp(const TChar* a, const TChar* b)
{
    if (!a || !b)
        return 0;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

int tlTChar_wcscmp(const TChar* a, const TChar* b) { return tlTChar_strcmp(a, b); }

// The result is the difference of the two lower-cased units, so callers should test its sign and
// not expect -1 or 1.
int tlTChar_strcmpi(const TChar* a, const TChar* b)
{
    if (!a || !b)
        return 0;
    for (;; ++a, ++b) {
        int ca = lowerUnit(*a), cb = lowerUnit(*b);
        if (ca != cb || !ca)
            return ca - cb;
    }
}

int tlTChar_strncmp(const TChar* a, const TChar* b, size_t count)
{
    if (!a || !b)
        return 0;
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        // The units are equal here, so a zero means that both texts ended before count.
        if (!a[i])
            break;
    }
    return 0;
}

TChar* tlTChar_strchr(const TChar* text, TChar c)
{
    if (!text)
        return nullptr;
    // The comparison comes before the end test, so a search for 0 finds the terminator, as strchr
    // does.
    for (;; ++text) {
        if (*text == c)
            return const_cast<TChar*>(text);
        if (!*text)
            return nullptr;
    }
}

TChar* tlTChar_strrchr(const TChar* text, TChar c)
{
    if (!text)
        return nullptr;
    const TChar* found = nullptr;
    for (;; ++text) {
        // As in tlTChar_strchr, a search for 0 gives the terminator, because the last unit is
        // compared before the loop ends.
        if (*text == c)
            found = text;
        if (!*text)
            return const_cast<TChar*>(found);
    }
}

TChar* tlTChar_strstr(const TChar* text, const TChar* sought)
{
    if (!text || !sought)
        return nullptr;
    // An empty sought text is found at the very start, even in an empty text.
    if (!*sought)
        return const_cast<TChar*>(text);
    for (; *text; ++text) {
        size_t i = 0;
        // Cannot run past the end of text: its terminator differs from the non-zero unit of sought
        // it is compared with.
        while (sought[i] && text[i] == sought[i])
            ++i;
        if (!sought[i])
            return const_cast<TChar*>(text);
    }
    return nullptr;
}

size_t tlTChar_strspn(const TChar* text, const TChar* set)
{
    if (!text || !set)
        return 0;
    size_t n = 0;
    // The end test must come first, so that the terminator is never looked up in the set.
    while (text[n] && inSet(set, text[n]))
        ++n;
    return n;
}

size_t tlTChar_strcspn(const TChar* text, const TChar* set)
{
    if (!text || !set)
        return 0;
    size_t n = 0;
    while (text[n] && !inSet(set, text[n]))
        ++n;
    return n;
}

// Cuts tokens out of the caller's own buffer. The first call passes the text, later calls pass
// null and go on from the saved position. "a,,b" gives a, then b, then null, since a run of
// delimiters counts as one and no empty token is returned.
TChar* tlTChar_strtok(TChar* text, const TChar* delimiters)
{
    // One position per thread: two texts cannot be split in turns on the same thread.
    static thread_local TChar* position = nullptr;
    if (!delimiters)
        return nullptr;
    TChar* p = text ? text : position;
    if (!p)
        return nullptr;
    while (*p && inSet(delimiters, *p))
        ++p;
    if (!*p) {
        // Forgetting the position makes further calls with a null text return null and not touch
        // the old buffer.
        position = nullptr;
        return nullptr;
    }
    TChar* token = p;
    while (*p && !inSet(delimiters, *p))
        ++p;
    if (*p) {
        *p = 0;
        position = p + 1;
    } else {
        // Points at the terminator, so the next call finds nothing left and ends the sequence.
        position = p;
    }
    return token;
}

TChar* tlTChar_strlwr(TChar* text) { return tlWChar_lwr(text); }

TChar* tlTChar_strupr(TChar* text) { return tlWChar_upr(text); }

// The null test is made here, so a null text does not reach the host function.
TChar* tlTChar_strdup(const TChar* text) { return text ? dlmSystem_wcsdup(text) : nullptr; }

TChar* tlTChar_wcsdup(const TChar* text) { return tlTChar_strdup(text); }

// count is in units, not bytes; the same holds for tlTChar_memset and tlTChar_memcpy.
void tlTChar_memclr(TChar* buffer, size_t count)
{
    if (buffer && count)
        std::memset(buffer, 0, count * sizeof(TChar));
}

TChar* tlTChar_memset(TChar* buffer, TChar value, size_t count)
{
    if (!buffer)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
        buffer[i] = value;
    return buffer;
}

// memmove allows the two ranges to overlap. A null src returns dest unchanged, where
// tlTChar_strcpy would return null.
TChar* tlTChar_memcpy(TChar* dest, const TChar* src, size_t count)
{
    if (!dest || !src)
        return dest;
    if (count)
        std::memmove(dest, src, count * sizeof(TChar));
    return dest;
}

// ---- time, files, locale ------------------------------------------------

size_t tlTChar_strftime(TChar* buffer, size_t capacity, const TChar* format, const struct tm* time)
{
    if (!buffer || !capacity || !format || !time)
        return 0;
    std::string narrowFormat = tlConv_toNarrow(format);
    // An empty format is handled apart, because strftime's 0 would not tell an empty result from
    // one without room.
    if (narrowFormat.empty()) {
        buffer[0] = 0;
        return 0;
    }
    // Room for a narrow text that fills capacity at the widest character of the locale, and some
    // to spare.
    size_t room = capacity * MB_CUR_MAX + 64;
    std::string out(room, '\0');
    size_t n = std::strftime(out.data(), room, narrowFormat.c_str(), time);
    if (n == 0)
        return 0;
    std::u16string w = tlConv_fromNarrow(std::string_view(out.c_str(), n));
    size_t units = w.size();
    // A text that does not fit with its terminator is not cut: the result is 0 and the buffer
    // keeps its old content.
    if (units + 1 > capacity)
        return 0;
    std::memcpy(buffer, w.data(), units * sizeof(TChar));
    buffer[units] = 0;
    return units;
}

TChar* tlTChar_ctime(const Int64* time)
{
    // One buffer per thread, overwritten by the thread's next call. Callers that keep the text
    // must copy it.
    static thread_local TChar result[32];
    if (!time || *time < 0)
        return nullptr;
    time_t t = static_cast<time_t>(*time);
    struct tm parts;
    if (!localtime_r(&t, &parts))
        return nullptr;
    // Fixed English names keep the text independent of the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %04d\n", days[parts.tm_wday % 7],
                          months[parts.tm_mon % 12], parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                          parts.tm_year + 1900);
    // A four-digit year gives 25 characters with the line feed. The test guards the 32 units of
    // result against longer years.
    if (n < 0 || n >= 32)
        return nullptr;
    // The bound includes n so that the terminator is copied too.
    for (int i = 0; i <= n; ++i)
        result[i] = static_cast<unsigned char>(buf[i]);
    return result;
}

// count includes the terminator. The line feed is kept when it fits; null means that nothing was
// read, which is also the result for a count of 1.
TChar* tlTChar_fgets(TChar* buffer, int count, FILE* file)
{
    if (!buffer || count <= 0 || !file)
        return nullptr;
    int stored = 0;
    bool any = false;
    std::string bytes;
    while (stored < count - 1) {
        TChar units[2];
        // bytes receives the raw bytes of the character, so that it can be handed back to the file
        // below.
        int n = tlConv_getChar(file, TlConvDecoder::Narrow, units, bytes);
        if (n == 0)
            break;
        any = true;
        // With count 3 and a pair after one stored unit, 1 + 2 is above 2, so the pair goes back
        // to the file. With count 2 nothing is stored yet, and handing it back would stop every
        // later read at the same place.
        if (stored + n > count - 1) {
            // No room for the surrogate pair: the line ends before it and
            // the next read takes the character whole. A buffer too short
            // ever to hold a pair gets U+FFFD for it instead.
            if (stored > 0) {
                tlConv_ungetBytes(file, bytes);
                break;
            }
            units[0] = u'\uFFFD';
            n = 1;
        }
        std::copy_n(units, n, buffer + stored);
        stored += n;
        if (units[0] == u'\n')
            break;
    }
    if (!any)
        return nullptr;
    buffer[stored] = 0;
    return buffer;
}

int tlTChar_fputs(const TChar* text, FILE* file)
{
    if (!text || !file)
        return EOF;
    // Characters the code page cannot hold are written as the host does.
    return std::fputs(tlConv_toNarrow(text).c_str(), file) < 0 ? EOF : 0;
}

TChar* tlTChar_setlocale(int category, const TChar* locale)
{
    // Owned by the thread and replaced by its next successful call, so the returned pointer does
    // not last beyond that.
    static thread_local std::u16string result;
    std::string name;
    if (locale)
        name = asciiPrefix(locale);
    // A null locale must stay null, as that only asks for the current setting; an empty name would
    // switch to the environment's locale.
    const char* r = std::setlocale(category, locale ? name.c_str() : nullptr);
    if (!r)
        return nullptr;
    result.assign(r, r + std::strlen(r));
    return result.data();
}

// ---- printf family ---------------------------------------------------------

size_t tlTChar_vsprintf(TChar* buffer, const TChar* format, va_list args)
{
    if (!buffer)
        return 0;
    tlFormat_Sink sink;
    // The limit is only nominal: nothing checks the real size, and the caller's buffer must hold
    // the whole text and its terminator.
    tlFormat_initBoundedW(&sink, buffer, SIZE_MAX - 1);
    int r = tlFormat_vformatW(&sink, format, args);
    tlFormat_terminate(&sink);
    return r < 0 ? kBadSize : static_cast<size_t>(r);
}

size_t tlTChar_sprintf(TChar* buffer, const TChar* format, ...)
{
    va_list ap;
    va_start(ap, format);
    size_t r = tlTChar_vsprintf(buffer, format, ap);
    va_end(ap);
    return r;
}

// limit does not count the terminator, so the buffer needs limit + 1 units. The result is the
// length of the full text; a result above limit means that it was cut.
int tlTChar_vsnprintf(TChar* buffer, size_t limit, const TChar* format, va_list args)
{
    if (limit == 0 || !buffer)
        return -1;
    tlFormat_Sink sink;
    tlFormat_initBoundedW(&sink, buffer, limit);
    int r = tlFormat_vformatW(&sink, format, args);
    // Terminated at the length, or at N when the text was cut; a cut never
    // keeps the first half of a surrogate pair without its second.
    tlFormat_terminate(&sink);
    // With limit 4 and a text of abc and a pair, r is 5 and buffer[3] holds the first half of the
    // pair; clearing it leaves abc.
    if (r > 0 && static_cast<size_t>(r) > limit && isHighSurrogate(buffer[limit - 1]))
        buffer[limit - 1] = 0;
    return r;
}

int tlTChar_snprintf(TChar* buffer, size_t limit, const TChar* format, ...)
{
    // Bad arguments give 0 here, while tlTChar_vsnprintf answers a null buffer or a zero limit
    // with -1.
    if (!buffer || !format || limit == 0)
        return 0;
    va_list ap;
    va_start(ap, format);
    int r = tlTChar_vsnprintf(buffer, limit, format, ap);
    va_end(ap);
    return r;
}

// Here capacity includes the terminator, unlike limit in the wide form. A null buffer or a
// capacity of 0 only measures the text.
int tlTChar_vsnprintfA(char* buffer, size_t capacity, const char* format, va_list args)
{
    tlFormat_Sink sink;
    if (!buffer || capacity == 0)
        tlFormat_initCount(&sink, false);
    else
        tlFormat_initBoundedA(&sink, buffer, capacity - 1);
    int r = tlFormat_vformatA(&sink, format, args);
    tlFormat_terminate(&sink);
    return r;
}

// Formats into a sink that only counts. The terminator is not part of the count, so a buffer for
// the text needs one unit more.
int tlTChar_vscprintf(const TChar* format, va_list args)
{
    tlFormat_Sink sink;
    tlFormat_initCount(&sink, true);
    return tlFormat_vformatW(&sink, format, args);
}

int tlTChar_scprintf(const TChar* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = tlTChar_vscprintf(format, ap);
    va_end(ap);
    return r;
}

int tlTChar_vscprintfA(const char* format, va_list args)
{
    tlFormat_Sink sink;
    tlFormat_initCount(&sink, false);
    return tlFormat_vformatA(&sink, format, args);
}

int tlTChar_printf(const TChar* format, ...)
{
    // The sink starts on this array and grows when the text is longer, so the output has no fixed
    // limit.
    TChar stack[512];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, stack, 512);
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatW(&sink, format, ap);
    va_end(ap);
    // The text is complete before anything is written, so a formatting error prints nothing rather
    // than half a line.
    if (r >= 0 && !sink.failed) {
        tlFormat_terminate(&sink);
        std::string a = tlConv_toNarrow(tlFormat_textW(&sink));
        if (std::fputs(a.c_str(), stdout) < 0)
            r = -1;
    } else {
        r = -1;
    }
    // Reached on success and failure alike, so that memory the sink may have taken is given back.
    tlFormat_release(&sink);
    return r;
}

int tlTChar_sprintfToA(char* output, const TChar* format, ...)
{
    if (!output)
        return 0;
    TChar stack[512];
    va_list ap;
    va_start(ap, format);
    // Limit 511 leaves the last of the 512 units for the terminator. r is the full length even
    // when the text was cut.
    int r = tlTChar_vsnprintf(stack, 511, format, ap);
    va_end(ap);
    TChar* text = stack;
    TChar* heap = nullptr;
    // A text of exactly 511 units still fits the array; only a longer one is formatted a second
    // time, at its now known length.
    if (r > 511) {
        heap = static_cast<TChar*>(dlmSystem_mdlMalloc((static_cast<size_t>(r) + 1) * sizeof(TChar)));
        if (!heap) {
            // Without memory the output is an empty text, yet the result is still the length the
            // text would have had.
            output[0] = 0;
            return r;
        }
        // The first pass used up the arguments, so the list has to be started again.
        va_start(ap, format);
        tlTChar_vsnprintf(heap, static_cast<size_t>(r), format, ap);
        va_end(ap);
        text = heap;
    }
    if (r > 0) {
        // The whole text: the caller's buffer holds it (up to MB_CUR_MAX
        // bytes a unit).
        std::string narrow = tlConv_toNarrow(text);
        // The + 1 copies the terminator. The output is sized by the caller; nothing here limits
        // the copy.
        std::memcpy(output, narrow.c_str(), narrow.size() + 1);
    } else {
        output[0] = 0;
    }
    if (heap)
        dlmSystem_mdlFree(heap);
    return r;
}

// ---- wide scanner ---------------------------------------------------------
//
// The scanner follows the Windows runtime's swscanf: blanks in the format
// match any run of blanks, other characters match themselves, and each
// directive %[*][width][size]conversion reads one field. The result is the
// number of fields assigned, or -1 when the input ends before anything was
// converted.

namespace {

// The size prefixes the scanner knows. Together with the conversion letter they fix the type of
// pointer taken from the argument list.
enum class ScanSize
{
    None,
    HH,
    H,
    L,
    LL,
    BigL,
    I64,
    I32,
    I,
    J,
    Z,
    T,
    W
};

// The size prefixes, longest first where one begins another.
struct ScanSizeWord
{
    const char16_t* text;
    ScanSize size;
};
constexpr ScanSizeWord kScanSizes[] = {
    {u"hh", ScanSize::HH},  {u"h", ScanSize::H},     {u"ll", ScanSize::LL},   {u"l", ScanSize::L},
    {u"L", ScanSize::BigL}, {u"j", ScanSize::J},     {u"z", ScanSize::Z},     {u"t", ScanSize::T},
    {u"w", ScanSize::W},    {u"I64", ScanSize::I64}, {u"I32", ScanSize::I32}, {u"I", ScanSize::I},
};

// Tries the table in order and moves f only behind a full match: for I64d it stops at d and
// returns I64. Without a prefix f stays where it is.
ScanSize readScanSize(const TChar*& f)
{
    for (const ScanSizeWord& word : kScanSizes) {
        size_t n = 0;
        // The format's terminator ends the loop, since it differs from the word's next character.
        while (word.text[n] && f[n] == word.text[n])
            ++n;
        if (!word.text[n]) {
            f += n;
            return word.size;
        }
    }
    return ScanSize::None;
}

// One directive: %[*][width][size]conversion.
struct ScanDirective
{
    bool suppress = false;
    size_t width = 0;  // 0: none
    ScanSize size = ScanSize::None;
    TChar conversion = 0;
};

// Reads the directive after its '%'; false when the format ends inside it.
bool readDirective(const TChar*& f, ScanDirective& d)
{
    // The parts are read in their fixed order: star, width, size, conversion. f ends up behind the
    // conversion letter, which for %[ is the start of the set.
    if (*f == u'*') {
        d.suppress = true;
        ++f;
    }
    // A width past INT_MAX counts as INT_MAX (more digits would overflow).
    long long width = 0;
    while (*f >= u'0' && *f <= u'9') {
        // Once the limit is reached the value stops growing, but the remaining digits are still
        // passed over. The last step gives at most about ten times INT_MAX, which long long holds.
        if (width < INT_MAX)
            width = width * 10 + (*f - u'0');
        ++f;
    }
    // A width of 0 is the same as no width.
    d.width = width > 0 ? static_cast<size_t>(width < INT_MAX ? width : INT_MAX) : 0;
    d.size = readScanSize(f);
    d.conversion = *f;
    if (!d.conversion)
        return false;
    ++f;
    return true;
}

// Where the scan stands: the input read so far and what was assigned.
struct Scanner
{
    // start stays fixed for %n, in moves forward. ap is a pointer, so that arguments taken in one
    // helper stay taken for the next.
    const TChar* start;
    const TChar* in;
    va_list* ap;
    int assigned = 0;
    // Kept apart from assigned because a suppressed field converts without assigning: after %*d,
    // input that ends gives 0 and not -1.
    bool converted = false;

    // The result when the input ends: -1 before the first conversion.
    int atInputEnd() const { return converted ? assigned : -1; }
    void skipBlanks()
    {
        while (isWideSpace(*in))
            ++in;
    }
};

// Stores one wide character (one unit or a pair) into a narrow destination
// (locale code page); "?" when the code page lacks it.
size_t putNarrowChar(char* out, std::u16string_view character)
{
    std::string narrow;
    if (!tlConv_toNarrowExact(character, narrow))
        narrow.assign(1, '?');  // also half a pair, which a width can leave alone
    // No terminator is written. The caller moves on by the returned byte count and needs room for
    // the widest character of the code page.
    std::memcpy(out, narrow.data(), narrow.size());
    return narrow.size();
}

// The ASCII text a number is read from: at most the width (4096 without
// one), ending at the first unit of 128 or more.
std::string numberText(const TChar* in, size_t width)
{
    std::string a;
    // Cutting the copy is what enforces the width: for %3d and 12345 the C library sees only 123,
    // and 45 stays for the next field.
    size_t most = width > 0 ? width : 4096;
    for (size_t k = 0; k < most && in[k] && in[k] < 0x80; ++k)
        a.push_back(static_cast<char>(in[k]));
    return a;
}

// Takes one pointer of the type the size calls for and writes the low bits of the value through
// it. Signed and unsigned conversions share these cases, as their bits are the same.
void storeInteger(va_list* ap, ScanSize size, unsigned long long bits)
{
    switch (size) {
    case ScanSize::HH: *va_arg(*ap, char*) = static_cast<char>(bits); break;
    case ScanSize::H: *va_arg(*ap, short*) = static_cast<short>(bits); break;
    case ScanSize::L: *va_arg(*ap, long*) = static_cast<long>(bits); break;
    case ScanSize::LL:
    case ScanSize::I64:
    case ScanSize::BigL:
    case ScanSize::J: *va_arg(*ap, long long*) = static_cast<long long>(bits); break;
    // These take the width of a pointer-sized integer, so the caller must pass a size_t or a type
    // of the same size.
    case ScanSize::I:
    case ScanSize::Z:
    case ScanSize::T: *va_arg(*ap, size_t*) = static_cast<size_t>(bits); break;
    // No size, I32 and w all store an int.
    default: *va_arg(*ap, int*) = static_cast<int>(bits); break;
    }
}

// Without a size the target is a float, unlike in printf; a double needs l.
void storeFloat(va_list* ap, ScanSize size, long double v)
{
    if (size == ScanSize::L)
        *va_arg(*ap, double*) = static_cast<double>(v);
    else if (size == ScanSize::BigL)
        *va_arg(*ap, long double*) = v;
    else
        *va_arg(*ap, float*) = static_cast<float>(v);
}

// A number of `used` characters was read (none: no conversion): they are
// consumed and, unless the directive suppresses it, stored.
template <class Store>
bool takeNumber(Scanner& sc, const ScanDirective& d, size_t used, Store store)
{
    // Nothing is consumed or stored on failure, so the scan stops with the input at the field that
    // did not match.
    if (used == 0)
        return false;
    sc.in += used;
    sc.converted = true;
    // A suppressed directive has no argument; taking one would shift the later ones.
    if (!d.suppress) {
        store();
        ++sc.assigned;
    }
    return true;
}

// %d %i %u %o %x %X: the C library reads the number (%i finds its base from
// its prefix); false when no digit is there.
bool scanInteger(Scanner& sc, const ScanDirective& d)
{
    std::string a = numberText(sc.in, d.width);
    TChar conv = d.conversion;
    // Base 0 lets the prefix decide: %i reads 0x1F as 31 and 010 as 8, while %d reads only the 0
    // of 0x1F and leaves x1F in the input.
    int base = conv == u'i' ? 0 : conv == u'o' ? 8 : (conv == u'x' || conv == u'X') ? 16 : 10;
    char* e = nullptr;
    unsigned long long bits;
    // Signed conversions use strtoll, so that a value past the range stops at the signed 64-bit
    // limits.
    if (conv == u'd' || conv == u'i')
        bits = static_cast<unsigned long long>(std::strtoll(a.c_str(), &e, base));
    else
        bits = std::strtoull(a.c_str(), &e, base);
    // The distance read in the copy equals the number of input units, since the copy has one byte
    // a unit.
    return takeNumber(sc, d, static_cast<size_t>(e - a.c_str()), [&] { storeInteger(sc.ap, d.size, bits); });
}

// %e %f %g %a (either case): float, double with l, long double with L.
bool scanFloat(Scanner& sc, const ScanDirective& d)
{
    std::string a = numberText(sc.in, d.width);
    char* e = nullptr;
    // Read at the greatest precision and narrowed only when stored. strtold uses the decimal point
    // of the current locale.
    long double v = std::strtold(a.c_str(), &e);
    return takeNumber(sc, d, static_cast<size_t>(e - a.c_str()), [&] { storeFloat(sc.ap, d.size, v); });
}

// The characters a text conversion takes: %s all but blanks, %c all, %[...]
// the members of its set (a leading ^ negates, a leading ] is a member,
// a-z is a range).
struct ScanSet
{
    TChar conversion = 0;
    // The set as written in the format, ranges included; isMember interprets it for each
    // character.
    std::u16string members;
    bool negate = false;

    // Reads the set of %[ after its '['; false when the format ends inside it.
    bool read(const TChar*& f)
    {
        if (*f == u'^') {
            negate = true;
            ++f;
        }
        // Taken before the loop, which would otherwise see this bracket as the end: []a] holds ]
        // and a.
        if (*f == u']')
            members.push_back(*f++);
        while (*f && *f != u']')
            members.push_back(*f++);
        if (*f != u']')
            return false;
        // f must end behind the closing bracket, because scanCore goes on reading the format from
        // there.
        ++f;
        return true;
    }

    bool isMember(TChar c) const
    {
        bool member = false;
        for (size_t k = 0; k < members.size(); ++k) {
            // A range needs a character on both sides, so a hyphen at the start or end of the set
            // stands for itself. In a-z the three units are used together: k moves by 2 here and
            // by 1 in the loop. A range written backwards matches nothing.
            if (k + 2 < members.size() && members[k + 1] == u'-') {
                if (c >= members[k] && c <= members[k + 2])
                    member = true;
                k += 2;
            } else if (members[k] == c) {
                member = true;
            }
        }
        // Flips the answer for a negated set.
        return member != negate;
    }

    bool accepts(TChar c) const
    {
        // The terminator has to be refused first: %c and a negated set would otherwise accept it
        // and read past the input's end.
        if (c == 0)
            return false;
        if (conversion == u's' || conversion == u'S')
            return !isWideSpace(c);
        if (conversion == u'c' || conversion == u'C')
            return true;
        return isMember(c);
    }
};

bool isCharConversion(TChar conv) { return conv == u'c' || conv == u'C'; }

// h and hh store narrow text, l and w wide; without a size the lower-case
// conversions (and %[) store wide text, as the wide runtime does.
bool storesWide(const ScanDirective& d)
{
    // An explicit size wins over the letter: %hs is narrow and %lS is wide. Without one of these
    // sizes, %S and %C store narrow text.
    if (d.size == ScanSize::H || d.size == ScanSize::HH)
        return false;
    if (d.size == ScanSize::L || d.size == ScanSize::W)
        return true;
    return d.conversion == u's' || d.conversion == u'c' || d.conversion == u'[';
}

// %s %S %c %C %[...]: copies the accepted characters (at most the width; one
// for %c without it); a narrow destination takes a surrogate pair as one
// character when the width leaves room for both units. %c writes no
// terminator.
bool scanText(Scanner& sc, const ScanDirective& d, const TChar*& f)
{
    ScanSet set;
    set.conversion = d.conversion;
    // The set is read before an argument is taken, and f moves on even for a suppressed directive,
    // so the format stays in step.
    if (d.conversion == u'[' && !set.read(f))
        return false;
    const bool chars = isCharConversion(d.conversion);
    // %s and %[ without a width have no limit, so the caller's buffer must hold the whole field
    // and a terminator.
    size_t most = d.width > 0 ? d.width : chars ? 1 : SIZE_MAX;
    TChar* wout = nullptr;
    char* nout = nullptr;
    // When suppressed both pointers stay null, and the loop below only moves through the input.
    if (!d.suppress) {
        if (storesWide(d))
            wout = va_arg(*sc.ap, TChar*);
        else
            nout = va_arg(*sc.ap, char*);
    }
    const TChar*& in = sc.in;
    size_t taken = 0;
    while (taken < most && set.accepts(*in)) {
        if (wout)
            *wout++ = *in;
        else if (nout) {
            // Only the narrow form joins the pair, as its two halves cannot be converted alone.
            // With one unit of width left the first half is taken by itself and becomes a question
            // mark. Reading in[1] is allowed because in[0] is not the terminator.
            if (isHighSurrogate(in[0]) && isLowSurrogate(in[1]) && taken + 1 < most) {
                nout += putNarrowChar(nout, std::u16string_view(in, 2));
                in += 2;
                // The width counts input units, so a pair uses two of it however many bytes it
                // becomes.
                taken += 2;
                continue;
            }
            nout += putNarrowChar(nout, std::u16string_view(in, 1));
        }
        ++in;
        ++taken;
    }
    // An empty field is a failed match: the destination gets no terminator and keeps its old
    // content.
    if (taken == 0)
        return false;
    sc.converted = true;
    if (!chars) {
        if (wout)
            *wout = 0;
        if (nout)
            *nout = 0;
    }
    if (!d.suppress)
        ++sc.assigned;
    return true;
}

// %n: the units read so far (assigns nothing).
void storeCount(Scanner& sc, const ScanDirective& d)
{
    // A suppressed %n takes no argument. The count is stored as an int whatever size the directive
    // names, and neither assigned nor converted changes.
    if (d.suppress)
        return;
    int* p = va_arg(*sc.ap, int*);
    if (p)
        *p = static_cast<int>(sc.in - sc.start);
}

enum class ScanKind
{
    Integer,
    Float,
    Text,
    Unknown
};

// %n does not appear here because scanCore handles it first. A letter that is not listed is
// Unknown and ends the scan.
ScanKind kindOf(TChar conv)
{
    switch (conv) {
    case u'd':
    case u'i':
    case u'u':
    case u'o':
    case u'x':
    case u'X': return ScanKind::Integer;
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A': return ScanKind::Float;
    case u's':
    case u'S':
    case u'c':
    case u'C':
    case u'[': return ScanKind::Text;
    default: return ScanKind::Unknown;
    }
}

// Reads one field; false stops the scan.
bool scanField(Scanner& sc, const ScanDirective& d, const TChar*& f)
{
    switch (kindOf(d.conversion)) {
    case ScanKind::Integer: return scanInteger(sc, d);
    case ScanKind::Float: return scanFloat(sc, d);
    case ScanKind::Text: return scanText(sc, d, f);
    case ScanKind::Unknown: break;
    }
    return false;
}

// Walks the format and input together. For the input "12 x" and the format "%d %d" the first field
// stores 12, the second finds no digit and the result is 1; an empty input gives -1.
int scanCore(const TChar* in, const TChar* fmt, va_list* ap)
{
    Scanner sc{in, in, ap};
    const TChar* f = fmt;
    while (*f) {
        if (isWideSpace(*f)) {
            // A run of blanks matches any run of blanks, none included.
            while (isWideSpace(*f))
                ++f;
            // Needs no blank to be there, so the end of the input is not a failure at this point.
            sc.skipBlanks();
            continue;
        }
        if (*f != u'%' || f[1] == u'%') {
            // A literal (%% for a percent sign) matches itself.
            if (*f == u'%')
                ++f;
            // Input that has ended and input that differs are kept apart: the first may give -1,
            // the second gives the count so far, which can be 0.
            if (*sc.in == 0)
                return sc.atInputEnd();
            if (*sc.in != *f)
                return sc.assigned;
            ++sc.in;
            ++f;
            continue;
        }
        ++f;
        ScanDirective d;
        // A format that ends inside a directive stops the scan and keeps what was assigned.
        if (!readDirective(f, d))
            return sc.assigned;
        // Comes before the blanks are skipped and the end is tested, so %n also works at the end
        // of the input and does not count blanks that follow.
        if (d.conversion == u'n') {
            storeCount(sc, d);
            continue;
        }
        // Every field but %c and %[ starts after blanks.
        if (!isCharConversion(d.conversion) && d.conversion != u'[')
            sc.skipBlanks();
        if (*sc.in == 0)
            return sc.atInputEnd();
        // f is passed along because a %[ directive reads its set from the format.
        if (!scanField(sc, d, f))
            return sc.assigned;
    }
    return sc.assigned;
}

}  // namespace

// Each argument after format must be a pointer matching its directive, since nothing can check the
// types. A null text or format gives 0, not -1.
int tlTChar_sscanf(const TChar* text, const TChar* format, ...)
{
    if (!text || !format)
        return 0;
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int r = scanCore(text, format, &copy);
    va_end(copy);
    va_end(ap);
    return r;
}

// ---- conversions -----------------------------------------------------------

size_t tlTChar_frommbs(TChar* output, const char* input, size_t capacity)
{
    // Converts the whole input first, so bad input is found even beyond the part that would fit.
    if (!output || !input || capacity == 0)
        return 0;
    std::u16string wide;
    if (!tlConv_fromNarrowExact(input, wide)) {
        // Input that cannot be converted leaves an empty text and not a partial one.
        output[0] = 0;
        return kBadSize;
    }
    // Returns the length in units when the copy succeeds and capacity when it does not.
    return tlConv_copyN(output, capacity, wide) == TLLIB_SUCCESS ? wide.size() : capacity;
}

// The counterpart of tlTChar_frommbs: a character the code page lacks is an error here, where the
// scanner would store a question mark. Lengths and capacity count bytes.
size_t tlTChar_tombs(char* output, const TChar* input, size_t capacity)
{
    if (!output || !input || capacity == 0)
        return 0;
    std::string narrow;
    if (!tlConv_toNarrowExact(input, narrow)) {
        output[0] = 0;
        return kBadSize;
    }
    return tlConv_copyNarrowN(output, capacity, narrow) == TLLIB_SUCCESS ? narrow.size() : capacity;
}

// limit does not count the terminator, so the output needs limit + 1 units. A limit of 0 writes an
// empty text; a negative one writes nothing.
int tlTChar_copyN(TChar* output, const TChar* input, int limit)
{
    if (!output || !input || limit < 0)
        return 0;
    int n = 0;
    while (n < limit && input[n]) {
        output[n] = input[n];
        ++n;
    }
    output[n] = 0;
    return n;
}

int tlTChar_fromwcs(TChar* output, const WChar* input, int limit)
{
    // A limit of 0 leaves the output untouched here, whereas tlTChar_copyN would terminate it.
    if (!output || !input || limit <= 0)
        return 0;
    return tlTChar_copyN(output, input, limit);
}

int tlTChar_towcs(WChar* output, const TChar* input, int limit)
{
    if (!output || !input || limit <= 0)
        return 0;
    return tlTChar_copyN(output, input, limit);
}

int tlTChar_fromMSWideChar(TChar* output, const MSWideChar* input, int limit)
{
    // Passed on without a test of its own, so a limit of 0 gives an empty text.
    return tlTChar_copyN(output, input, limit);
}

int tlTChar_toMSWideChar(MSWideChar* output, const TChar* input, int limit)
{
    return tlTChar_copyN(output, input, limit);
}

int tlTChar_fromUTF8(TChar* output, const char* input, int capacity)
{
    return tlWChar_fromUTF8(output, input, capacity);
}

int tlTChar_toUTF8(char* output, const TChar* input, int capacity) { return tlWChar_toUTF8(output, input, capacity); }

// ---- sized append -----------------------------------------------------------

int tlTChar_catSizedV(TChar* buffer, int limit, int unused, const TChar* format, ...)
{
    (void)unused;
    // Appends by building old and new text together in a sink and copying the result back. limit
    // is for the whole text, not the added part: abc with limit 5 and defg appended becomes abcde,
    // result 5.
    if (!buffer || !format)
        return 0;
    TChar stack[512];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, stack, 512);
    // The old text goes in first, ahead of the formatted part. The size of -1 sets no limit on it.
    tlFormat_putW(&sink, buffer, static_cast<size_t>(-1));
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatW(&sink, format, ap);
    va_end(ap);
    int n = 0;
    if (r >= 0 && !sink.failed) {
        tlFormat_terminate(&sink);
        // Only now is the buffer overwritten. It needs limit + 1 units, as for tlTChar_copyN.
        n = tlTChar_copyN(buffer, tlFormat_textW(&sink), limit);
    } else {
        // After a formatting failure the old text is kept, but still cut to the limit, so the
        // result stays within it for a limit of 0 or more.
        n = static_cast<int>(tlTChar_strlen(buffer));
        if (n > limit && limit >= 0) {
            buffer[limit] = 0;
            n = limit;
        }
    }
    tlFormat_release(&sink);
    return n;
}
