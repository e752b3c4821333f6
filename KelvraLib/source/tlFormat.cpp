// The library's printf engine (see tlFormat.h for the conventions).
#include "tlFormat.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "dlmSystem.h"
#include "kvConv.h"

namespace {

// The sink's limit, stored and length count units, so each size in bytes is multiplied by this.
size_t unitSize(const tlFormat_Sink* s) { return s->wide ? sizeof(WChar) : sizeof(char); }

size_t lengthOf(const char* t) { return std::strlen(t); }

size_t lengthOf(const WChar* t)
{
    size_t n = 0;
    while (t[n])
        ++n;
    return n;
}

// Looks at no more than `most` units, so a string printed with a precision needs no terminator
// within that range.
size_t lengthOf(const char* t, size_t most) { return strnlen(t, most); }

size_t lengthOf(const WChar* t, size_t most)
{
    size_t n = 0;
    while (n < most && t[n])
        ++n;
    return n;
}

// Makes room for `needed` units (besides the terminator) in a growing sink.
bool growTo(tlFormat_Sink* s, size_t needed)
{
    // A failed allocation is final for the sink: later writes store nothing, though writeUnits
    // still counts their length.
    if (s->failed)
        return false;
    if (s->data && needed <= s->limit)
        return true;
    // Doubling keeps repeated small writes from copying each time. An initial buffer with limit
    // 255 that needs 300 units moves to a block of 510; a limit below 64 starts at 128.
    size_t capacity = s->limit < 64 ? 128 : s->limit;
    while (capacity < needed)
        capacity *= 2;
    // The extra unit is for the terminator, which limit does not count.
    void* block = dlmSystem_mdlMalloc((capacity + 1) * unitSize(s));
    if (!block) {
        s->failed = true;
        return false;
    }
    if (s->data && s->stored)
        std::memcpy(block, s->data, s->stored * unitSize(s));
    // Only a block allocated here is freed. The initial buffer belongs to the caller, and onHeap
    // tells the two apart. The copy above must be made before this.
    if (s->onHeap)
        dlmSystem_mdlFree(s->data);
    s->data = block;
    s->limit = capacity;
    s->onHeap = true;
    return true;
}

// Stores n units of the sink's own width.
void writeUnits(tlFormat_Sink* s, const void* units, size_t n)
{
    if (n == 0)
        return;
    // Counted before any cut, so length tells how much the whole text needs. With a limit of 5,
    // "hello world" leaves length at 11 and stored at 5.
    s->length += n;
    size_t take = n;
    switch (s->mode) {
    case TLFORMAT_COUNT: return;
    // stored never exceeds limit, so the subtraction cannot wrap; a full buffer takes 0 units.
    case TLFORMAT_BOUNDED: take = s->limit - s->stored < n ? s->limit - s->stored : n; break;
    case TLFORMAT_GROW:
        if (!growTo(s, s->stored + n))
            return;
        break;
    }
    if (take) {
        std::memcpy(static_cast<char*>(s->data) + s->stored * unitSize(s), units, take * unitSize(s));
        s->stored += take;
    }
}

void fillUnits(tlFormat_Sink* s, unsigned value, size_t n)
{
    if (n == 0)
        return;
    if (s->wide) {
        WChar buf[64];
        for (auto& c : buf)
            c = static_cast<WChar>(value);
        // Fills in pieces of at most 64 units, so a padding of 150 goes out as 64, 64 and 22
        // without an allocation.
        while (n) {
            size_t k = n < 64 ? n : 64;
            writeUnits(s, buf, k);
            n -= k;
        }
    } else {
        char buf[64];
        std::memset(buf, static_cast<int>(value), sizeof buf);
        while (n) {
            size_t k = n < 64 ? n : 64;
            writeUnits(s, buf, k);
            n -= k;
        }
    }
}

// Narrow text (locale code page) to UTF-16 and back, whole.
std::u16string toWide(const char* t, size_t n) { return kvConv_fromNarrow(std::string_view(t, n)); }
std::string toNarrow(const WChar* t, size_t n) { return kvConv_toNarrow(std::u16string_view(t, n)); }

// n counts units of the source text. After a conversion the sink may receive a different number,
// so callers that pad must measure the converted text themselves.
void putText(tlFormat_Sink* s, const WChar* t, size_t n)
{
    if (s->wide) {
        writeUnits(s, t, n);
        return;
    }
    std::string narrow = toNarrow(t, n);
    writeUnits(s, narrow.data(), narrow.size());
}

void putText(tlFormat_Sink* s, const char* t, size_t n)
{
    if (!s->wide) {
        writeUnits(s, t, n);
        return;
    }
    std::u16string wide = toWide(t, n);
    writeUnits(s, wide.data(), wide.size());
}

// One conversion directive.
struct Spec
{
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // -1: none
    enum Size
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
    } size = None;
};

void pad(tlFormat_Sink* s, int count, char c)
{
    if (count > 0)
        fillUnits(s, static_cast<unsigned char>(c), static_cast<size_t>(count));
}

// Writes a piece of `len` output units with the width rules; `emit` writes
// the piece itself.
template <class Emit>
void padded(tlFormat_Sink* s, const Spec& sp, size_t len, Emit emit)
{
    // The width is a minimum in output units: a piece of 3 units in a width of 8 gets 5 fill
    // units, and a longer piece is never cut.
    int fill = sp.width > static_cast<int>(len) ? sp.width - static_cast<int>(len) : 0;
    // The 0 flag works on strings and characters too, so "%05s" with "ab" gives "000ab".
    // Left-justified pieces are filled with spaces whatever the flag says.
    if (!sp.left)
        pad(s, fill, sp.zero ? '0' : ' ');
    emit();
    if (sp.left)
        pad(s, fill, ' ');
}

void putNarrowString(tlFormat_Sink* s, const Spec& sp, const char* arg)
{
    // The replacement text goes through the same precision and width rules as a real argument, so
    // "%.3s" with a null pointer gives "(nu".
    if (!arg)
        arg = "(null)";
    bool cut = sp.precision >= 0;
    size_t most = cut ? static_cast<size_t>(sp.precision) : 0;
    if (!s->wide) {
        size_t n = cut ? lengthOf(arg, most) : lengthOf(arg);
        // Only a text that reached the precision can have been cut inside a multi-byte character;
        // a shorter one ended at its own terminator.
        if (cut && n == most)
            n = kvConv_wholeNarrow(std::string_view(arg, n), n);
        padded(s, sp, n, [&] { writeUnits(s, arg, n); });
        return;
    }
    // In a wide sink the precision counts UTF-16 units, so it is first turned into the number of
    // narrow bytes that yield that many.
    size_t n = cut ? kvConv_narrowBytesForUnits(arg, most) : lengthOf(arg);
    std::u16string w = toWide(arg, n);
    padded(s, sp, w.size(), [&] { writeUnits(s, w.data(), w.size()); });
}

void putWideString(tlFormat_Sink* s, const Spec& sp, const WChar* arg)
{
    if (!arg)
        arg = u"(null)";
    bool cut = sp.precision >= 0;
    // Limits how far the argument is read, in UTF-16 units. For a narrow sink this is only the
    // first cut; the limit in bytes is applied after the conversion.
    size_t n = cut ? lengthOf(arg, static_cast<size_t>(sp.precision)) : lengthOf(arg);
    if (s->wide) {
        // A precision that ends on the first half of a pair leaves the pair out.
        if (cut && n > 0 && n == static_cast<size_t>(sp.precision) && arg[n - 1] >= 0xD800 && arg[n - 1] <= 0xDBFF)
            --n;
        padded(s, sp, n, [&] { writeUnits(s, arg, n); });
        return;
    }
    // The precision counts bytes of the narrow result, whole characters only.
    std::string a = toNarrow(arg, n);
    if (cut)
        a.resize(kvConv_wholeNarrow(a, static_cast<size_t>(sp.precision)));
    padded(s, sp, a.size(), [&] { writeUnits(s, a.data(), a.size()); });
}

void putChar(tlFormat_Sink* s, const Spec& sp, bool wideArg, unsigned value)
{
    if (value == 0) {
        // A zero character is written as one zero unit, as the runtime does.
        padded(s, sp, 1, [&] { fillUnits(s, 0, 1); });
        return;
    }
    if (wideArg) {
        WChar c = static_cast<WChar>(value);
        if (s->wide) {
            padded(s, sp, 1, [&] { writeUnits(s, &c, 1); });
        } else {
            // One wide character can become several bytes, so the padding uses the converted size:
            // in a UTF-8 locale an accented letter of two bytes in a width of 5 gets 3 spaces.
            std::string a = toNarrow(&c, 1);
            padded(s, sp, a.size(), [&] { writeUnits(s, a.data(), a.size()); });
        }
    } else {
        char c = static_cast<char>(value);
        if (!s->wide) {
            padded(s, sp, 1, [&] { writeUnits(s, &c, 1); });
        } else {
            std::u16string w = toWide(&c, 1);
            padded(s, sp, w.size(), [&] { writeUnits(s, w.data(), w.size()); });
        }
    }
}

// Takes the sign apart from the magnitude, so that the most negative value needs no special case.
// Digits are collected from the lowest up in tmp, extended with zeros there, then reversed into
// digits.
void putInteger(tlFormat_Sink* s, const Spec& sp, char conv, unsigned long long magnitude, bool negative)
{
    char digits[80];
    int nd = 0;
    unsigned base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    const char* set = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[80];
    int nt = 0;
    // A magnitude of 0 yields no digit here; its "0" comes from minDigits below.
    for (unsigned long long v = magnitude; v; v /= base)
        tmp[nt++] = set[v % base];
    int precision = sp.precision;
    // Together with the 22 octal digits a 64-bit value can need, this bound keeps tmp and digits
    // within their 80 characters.
    if (precision > 64)
        precision = 64;
    int minDigits = precision >= 0 ? precision : 1;
    // An explicit precision of 0 prints the value 0 as no digits at all, though a sign or padding
    // may still appear.
    if (magnitude == 0 && precision == 0)
        minDigits = 0;
    while (nt < minDigits)
        tmp[nt++] = '0';
    // Adds the octal zero only where the number does not start with one: 8 becomes "010" with
    // "%#o", but "%#.4o" already gives "0010". With "%#.0o" the value 0 still prints "0".
    if (conv == 'o' && sp.alt && (nt == 0 || tmp[nt - 1] != '0'))
        tmp[nt++] = '0';
    for (int i = nt - 1; i >= 0; --i)
        digits[nd++] = tmp[i];
    char prefix[3];
    int np = 0;
    bool isSigned = conv == 'd' || conv == 'i';
    if (isSigned) {
        if (negative)
            prefix[np++] = '-';
        else if (sp.plus)
            prefix[np++] = '+';
        else if (sp.space)
            prefix[np++] = ' ';
    }
    // Zero gets no prefix. The conversion letter doubles as the x of the prefix, so 31 gives
    // "0x1f" or "0X1F".
    if ((conv == 'x' || conv == 'X') && sp.alt && magnitude != 0) {
        prefix[np++] = '0';
        prefix[np++] = conv;
    }
    int total = np + nd;
    int fill = sp.width > total ? sp.width - total : 0;
    // A precision or left-justification switches zero filling off: "%08.3d" with 5 gives five
    // spaces and "005".
    bool zeroPad = sp.zero && !sp.left && sp.precision < 0;
    if (!sp.left && !zeroPad)
        pad(s, fill, ' ');
    // Zeros go between the sign or prefix and the digits, spaces before both: "%+06d" with 42
    // writes "+", "000" and "42".
    putText(s, prefix, static_cast<size_t>(np));
    if (zeroPad)
        pad(s, fill, '0');
    putText(s, digits, static_cast<size_t>(nd));
    if (sp.left)
        pad(s, fill, ' ');
}

// Rebuilds the directive as narrow text and leaves the number to the C library, which also applies
// flags, width and precision. The result therefore goes out through putText without padded.
void putFloat(tlFormat_Sink* s, const Spec& sp, char conv, bool longDouble, long double value)
{
    // Large enough for the longest directive: a percent sign, 5 flags, a width of 10 digits, a
    // point with 10 digits, L, the conversion and the terminator make 30.
    char spec[48];
    int k = 0;
    spec[k++] = '%';
    if (sp.left)
        spec[k++] = '-';
    if (sp.plus)
        spec[k++] = '+';
    if (sp.space)
        spec[k++] = ' ';
    if (sp.alt)
        spec[k++] = '#';
    if (sp.zero)
        spec[k++] = '0';
    k += std::snprintf(spec + k, sizeof spec - k, "%d", sp.width);
    if (sp.precision >= 0)
        k += std::snprintf(spec + k, sizeof spec - k, ".%d", sp.precision);
    if (longDouble)
        spec[k++] = 'L';
    spec[k++] = conv;
    spec[k] = 0;
    char buf[160];
    // The argument's type must agree with the L in spec, hence the cast to double in the other
    // branch.
    int n = longDouble ? std::snprintf(buf, sizeof buf, spec, value)
                       : std::snprintf(buf, sizeof buf, spec, static_cast<double>(value));
    if (n < 0)
        return;
    // snprintf returns the full length even when it had to cut. "%f" of 1e200 needs 208
    // characters, so it is formatted a second time into a string of 209 bytes.
    if (static_cast<size_t>(n) < sizeof buf) {
        putText(s, buf, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    longDouble ? std::snprintf(big.data(), big.size(), spec, value)
               : std::snprintf(big.data(), big.size(), spec, static_cast<double>(value));
    putText(s, big.data(), static_cast<size_t>(n));
}

// Returns 0 and leaves p alone when there is no digit. A number too large becomes INT_MAX, but its
// remaining digits are still skipped, or they would be taken for the conversion.
template <class FC>
int readNumber(const FC*& p)
{
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < INT_MAX)
            v = v * 10 + (*p - '0');
        ++p;
    }
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// ---- the directive: %[flags][width][.precision][size]conversion ----------------------------

struct FlagChar
{
    char c;
    // A pointer to member lets readFlags set the right field from the table without a case for
    // each flag.
    bool Spec::*flag;
};
constexpr FlagChar kFlags[] = {
    {'-', &Spec::left}, {'+', &Spec::plus}, {' ', &Spec::space}, {'#', &Spec::alt}, {'0', &Spec::zero},
};

// The size prefixes of the Windows runtime (and q for ll), longest first
// where one begins another.
struct SizeWord
{
    const char* text;
    Spec::Size size;
};
constexpr SizeWord kSizes[] = {
    {"hh", Spec::HH},   {"h", Spec::H},     {"ll", Spec::LL}, {"l", Spec::L}, {"L", Spec::BigL},
    {"q", Spec::LL},    {"j", Spec::J},     {"z", Spec::Z},   {"t", Spec::T}, {"w", Spec::W},
    {"I64", Spec::I64}, {"I32", Spec::I32}, {"I", Spec::I},
};

template <class FC>
void readFlags(const FC*& p, Spec& sp)
{
    // Flags may come in any order and repeat. A leading 0 is used up here, so "%08d" sets zero and
    // leaves 8 for the width.
    for (;;) {
        const FlagChar* found = nullptr;
        for (const FlagChar& f : kFlags)
            if (*p == f.c)
                found = &f;
        if (!found)
            return;
        sp.*(found->flag) = true;
        ++p;
    }
}

// The width: digits, or * for an int argument (a negative one
// left-justifies; INT_MIN counts as INT_MAX).
template <class FC>
void readWidth(const FC*& p, va_list* ap, Spec& sp)
{
    if (*p != '*') {
        sp.width = readNumber(p);
        return;
    }
    int w = va_arg(*ap, int);
    if (w < 0) {
        sp.left = true;
        w = w == INT_MIN ? INT_MAX : -w;
    }
    sp.width = w;
    ++p;
}

// The precision: '.' and digits (none: 0), or .* for an int argument (a
// negative one counts as no precision).
template <class FC>
void readPrecision(const FC*& p, va_list* ap, Spec& sp)
{
    if (*p != '.')
        return;
    ++p;
    if (*p != '*') {
        sp.precision = readNumber(p);
        return;
    }
    int pr = va_arg(*ap, int);
    sp.precision = pr < 0 ? -1 : pr;
    ++p;
}

template <class FC>
void readSize(const FC*& p, Spec& sp)
{
    for (const SizeWord& word : kSizes) {
        size_t n = 0;
        // The format's terminator matches no letter of a size word, so the comparison cannot run
        // past the end of the format.
        while (word.text[n] && p[n] == static_cast<FC>(word.text[n]))
            ++n;
        if (!word.text[n]) {
            p += n;
            sp.size = word.size;
            return;
        }
    }
}

// ---- the conversions ---------------------------------------------------------------------

long long signedArgument(va_list* ap, Spec::Size size)
{
    // va_arg must name the type the caller passed after the default promotions. char and short
    // arrive as int and are cut afterwards: 300 with "%hhd" prints 44.
    switch (size) {
    case Spec::HH: return static_cast<signed char>(va_arg(*ap, int));
    case Spec::H: return static_cast<short>(va_arg(*ap, int));
    case Spec::L: return va_arg(*ap, long);
    case Spec::LL:
    case Spec::I64:
    case Spec::BigL: return va_arg(*ap, long long);
    case Spec::I32: return va_arg(*ap, int32_t);
    case Spec::I:
    case Spec::T: return va_arg(*ap, ptrdiff_t);
    case Spec::J: return va_arg(*ap, intmax_t);
    case Spec::Z: return static_cast<long long>(va_arg(*ap, size_t));
    default: return va_arg(*ap, int);
    }
}

unsigned long long unsignedArgument(va_list* ap, Spec::Size size)
{
    // Follows signedArgument, with the small sizes cut to unsigned types: -1 prints 255 with
    // "%hhu" and 65535 with "%hu".
    switch (size) {
    case Spec::HH: return static_cast<unsigned char>(va_arg(*ap, unsigned));
    case Spec::H: return static_cast<unsigned short>(va_arg(*ap, unsigned));
    case Spec::L: return va_arg(*ap, unsigned long);
    case Spec::LL:
    case Spec::I64:
    case Spec::BigL: return va_arg(*ap, unsigned long long);
    case Spec::I32: return va_arg(*ap, uint32_t);
    case Spec::I:
    case Spec::Z: return va_arg(*ap, size_t);
    case Spec::T: return static_cast<unsigned long long>(va_arg(*ap, ptrdiff_t));
    case Spec::J: return va_arg(*ap, uintmax_t);
    default: return va_arg(*ap, unsigned);
    }
}

// Whether a %c/%C or %s/%S argument is wide text: h and hh say narrow, l
// and w wide; without a size the lower-case conversion takes the format's
// own width and the upper-case one the other.
bool wideArgument(const Spec& sp, bool lowerCase, bool wideFormat)
{
    if (sp.size == Spec::H || sp.size == Spec::HH)
        return false;
    if (sp.size == Spec::L || sp.size == Spec::W)
        return true;
    // In a wide format %s is wide (true == true) and %S narrow; in a narrow format %S is wide
    // (false == false) and %s narrow. Size prefixes not tested above have no influence.
    return lowerCase == wideFormat;
}

void formatSigned(tlFormat_Sink* s, const Spec& sp, va_list* ap)
{
    long long v = signedArgument(ap, sp.size);
    // Negating in unsigned arithmetic avoids signed overflow: -5 gives 5, and the lowest 64-bit
    // value gives 9223372036854775808.
    unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    putInteger(s, sp, 'd', m, v < 0);
}

void formatUnsigned(tlFormat_Sink* s, const Spec& sp, char conv, va_list* ap)
{
    putInteger(s, sp, conv, unsignedArgument(ap, sp.size), false);
}

void formatFloat(tlFormat_Sink* s, const Spec& sp, char conv, va_list* ap)
{
    // Only L selects long double. The other sizes, l included, read a double.
    if (sp.size == Spec::BigL)
        putFloat(s, sp, conv, true, va_arg(*ap, long double));
    else
        putFloat(s, sp, conv, false, va_arg(*ap, double));
}

void formatChar(tlFormat_Sink* s, const Spec& sp, char conv, bool wideFormat, va_list* ap)
{
    unsigned v = static_cast<unsigned>(va_arg(*ap, int));
    bool wide = wideArgument(sp, conv == 'c', wideFormat);
    // The mask removes the sign extension of a promoted char: -23 arrives as 0xFFFFFFE9 and is
    // written as 0xE9.
    putChar(s, sp, wide, wide ? (v & 0xFFFF) : (v & 0xFF));
}

void formatString(tlFormat_Sink* s, const Spec& sp, char conv, bool wideFormat, va_list* ap)
{
    if (wideArgument(sp, conv == 's', wideFormat))
        putWideString(s, sp, va_arg(*ap, const WChar*));
    else
        putNarrowString(s, sp, va_arg(*ap, const char*));
}

// %p: the address in upper-case hexadecimal, all digits of a pointer.
void formatPointer(tlFormat_Sink* s, const Spec& sp, va_list* ap)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(*ap, void*));
    Spec hex = sp;
    // Two digits for each byte: with 8-byte pointers 0x1234 prints as 0000000000001234. A width
    // can still pad this with spaces.
    hex.precision = static_cast<int>(2 * sizeof(void*));
    hex.alt = false;
    hex.zero = false;
    putInteger(s, hex, 'X', v, false);
}

// Writes one conversion; false for a conversion the runtime does not know.
bool formatConversion(tlFormat_Sink* s, const Spec& sp, char conv, bool wideFormat, va_list* ap)
{
    switch (conv) {
    case 'd':
    case 'i': formatSigned(s, sp, ap); return true;
    case 'u':
    case 'x':
    case 'X':
    case 'o': formatUnsigned(s, sp, conv, ap); return true;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A': formatFloat(s, sp, conv, ap); return true;
    case 'c':
    case 'C': formatChar(s, sp, conv, wideFormat, ap); return true;
    case 's':
    case 'S': formatString(s, sp, conv, wideFormat, ap); return true;
    case 'p': formatPointer(s, sp, ap); return true;
    case 'n':
        // Refused: the pointer is taken so that the arguments stay in
        // step, but nothing is stored through it.
        (void)va_arg(*ap, void*);
        return true;
    // No argument is taken, since its type is unknown. Later ones could no longer be matched, so
    // formatCore gives up here.
    default: return false;
    }
}

// Writes the format: literal runs as they stand, %% as one percent sign,
// each directive as its conversion. -1 for a directive the format ends
// inside or an unknown conversion (what was written stays), else the units
// produced.
template <class FC>
int formatCore(tlFormat_Sink* s, const FC* fmt, va_list* ap)
{
    // The sink may already hold text from earlier calls; the result counts only what this call
    // adds.
    const size_t start = s->length;
    const bool wideFormat = sizeof(FC) == sizeof(WChar);
    const FC* p = fmt;
    while (*p) {
        const FC* run = p;
        while (*p && *p != '%')
            ++p;
        // The run is handed over in one piece, so a multi-byte character in it is converted whole.
        if (p > run)
            putText(s, run, static_cast<size_t>(p - run));
        if (!*p)
            break;
        ++p;  // past '%'
        if (*p == '%') {
            putText(s, "%", 1);
            ++p;
            continue;
        }
        Spec sp;
        // The order follows the directive and also the argument list: a * width is taken before a
        // * precision, and both before the value.
        readFlags(p, sp);
        readWidth(p, ap, sp);
        readPrecision(p, ap, sp);
        readSize(p, sp);
        FC conv = *p;
        // A format such as "100%" ends here: "100" stays in the sink and the call returns -1.
        if (!conv)
            return -1;
        ++p;
        // Conversions are ASCII: a wide unit above 0x7F is none of them.
        if (conv > 0x7F || !formatConversion(s, sp, static_cast<char>(conv), wideFormat, ap))
            return -1;
    }
    size_t produced = s->length - start;
    return produced > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(produced);
}

}  // namespace

// limit leaves out the terminator: if tlFormat_terminate is to be called, the buffer needs limit +
// 1 units, as a full sink gets its zero at index limit. A null buffer becomes limit 0 and only
// counts.
void tlFormat_initBoundedW(tlFormat_Sink* sink, WChar* buffer, size_t limit)
{
    *sink = tlFormat_Sink{TLFORMAT_BOUNDED, true, buffer, buffer ? limit : 0, 0, 0, false, false};
}

void tlFormat_initBoundedA(tlFormat_Sink* sink, char* buffer, size_t limit)
{
    *sink = tlFormat_Sink{TLFORMAT_BOUNDED, false, buffer, buffer ? limit : 0, 0, 0, false, false};
}

// Keeps no text at all; length is the only result, and wide decides which units it counts.
void tlFormat_initCount(tlFormat_Sink* sink, bool wide)
{
    *sink = tlFormat_Sink{TLFORMAT_COUNT, wide, nullptr, 0, 0, 0, false, false};
}

// initialUnits is the size of the whole buffer, so one unit is set aside for the terminator: 256
// gives a limit of 255. The buffer stays the caller's and must live as long as the sink uses it.
void tlFormat_initGrowW(tlFormat_Sink* sink, WChar* initial, size_t initialUnits)
{
    bool has = initial && initialUnits > 0;
    *sink = tlFormat_Sink{TLFORMAT_GROW, true, has ? initial : nullptr, has ? initialUnits - 1 : 0, 0, 0, false, false};
}

void tlFormat_initGrowA(tlFormat_Sink* sink, char* initial, size_t initialUnits)
{
    bool has = initial && initialUnits > 0;
    *sink =
        tlFormat_Sink{TLFORMAT_GROW, false, has ? initial : nullptr, has ? initialUnits - 1 : 0, 0, 0, false, false};
}

int tlFormat_vformatW(tlFormat_Sink* sink, const WChar* format, va_list args)
{
    if (!sink || !format)
        return -1;
    va_list ap;
    // Works on a copy so the caller's list is left as it was. The copy also has a plain va_list
    // type: as a parameter, args may be a pointer on platforms where va_list is an array, and its
    // address would not fit formatCore.
    va_copy(ap, args);
    int r = formatCore(sink, format, &ap);
    va_end(ap);
    return r;
}

int tlFormat_vformatA(tlFormat_Sink* sink, const char* format, va_list args)
{
    if (!sink || !format)
        return -1;
    va_list ap;
    va_copy(ap, args);
    int r = formatCore(sink, format, &ap);
    va_end(ap);
    return r;
}

int tlFormat_formatW(tlFormat_Sink* sink, const WChar* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatW(sink, format, ap);
    va_end(ap);
    return r;
}

int tlFormat_formatA(tlFormat_Sink* sink, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatA(sink, format, ap);
    va_end(ap);
    return r;
}

void tlFormat_putW(tlFormat_Sink* sink, const WChar* text, size_t count)
{
    if (!sink || !text)
        return;
    // A count of -1 means up to the terminator. Any other count is taken as given, so zero units
    // inside the text are written too.
    putText(sink, text, count == static_cast<size_t>(-1) ? lengthOf(text) : count);
}

void tlFormat_putA(tlFormat_Sink* sink, const char* text, size_t count)
{
    if (!sink || !text)
        return;
    putText(sink, text, count == static_cast<size_t>(-1) ? lengthOf(text) : count);
}

void tlFormat_terminate(tlFormat_Sink* sink)
{
    if (!sink || sink->mode == TLFORMAT_COUNT)
        return;
    // A growing sink that received nothing may have no block yet; asking for 0 units creates one,
    // so that an empty result is still a terminated string.
    if (sink->mode == TLFORMAT_GROW && !sink->data && !growTo(sink, 0))
        return;
    if (!sink->data)
        return;
    // Neither stored nor length changes, so the call can be repeated, and a later write simply
    // overwrites the zero.
    if (sink->wide)
        static_cast<WChar*>(sink->data)[sink->stored] = 0;
    else
        static_cast<char*>(sink->data)[sink->stored] = 0;
}

// The pointer holds only until the sink grows, is released or is detached. A sink of the other
// width gives null.
WChar* tlFormat_textW(tlFormat_Sink* sink) { return sink && sink->wide ? static_cast<WChar*>(sink->data) : nullptr; }

char* tlFormat_textA(tlFormat_Sink* sink) { return sink && !sink->wide ? static_cast<char*>(sink->data) : nullptr; }

// Hands the text over as a block the caller must free with dlmSystem_mdlFree, and leaves the sink
// empty. Null for a sink that does not grow or when an allocation failed.
void* tlFormat_detach(tlFormat_Sink* sink)
{
    if (!sink || sink->mode != TLFORMAT_GROW)
        return nullptr;
    void* result = nullptr;
    if (!sink->failed) {
        tlFormat_terminate(sink);
        if (sink->onHeap) {
            result = sink->data;
            // Ownership passes to the caller here; otherwise tlFormat_release below would free the
            // block being returned.
            sink->onHeap = false;
        } else if (sink->data) {
            // The text still lies in the caller's initial buffer, so it is copied with its
            // terminator. The result is thus a heap block in both cases.
            size_t bytes = (sink->stored + 1) * unitSize(sink);
            result = dlmSystem_mdlMalloc(bytes);
            if (result)
                std::memcpy(result, sink->data, bytes);
        }
    }
    tlFormat_release(sink);
    sink->data = nullptr;
    sink->limit = sink->stored = sink->length = 0;
    return result;
}

// Frees only the sink's own block, never the initial buffer. length is kept, so the number of
// units produced can still be read.
void tlFormat_release(tlFormat_Sink* sink)
{
    if (!sink || sink->mode != TLFORMAT_GROW)
        return;
    if (sink->onHeap)
        dlmSystem_mdlFree(sink->data);
    sink->onHeap = false;
    sink->data = nullptr;
    sink->limit = sink->stored = 0;
}

namespace {
// Common body of the two valloc functions; init and vformat must be of the width of C. Texts of up
// to 255 units are built on the stack and allocated once, at their exact size, by tlFormat_detach.
template <typename C, typename Init, typename Format>
C* allocFormatted(const C* format, va_list args, size_t* length, Init init, Format vformat)
{
    if (length)
        *length = 0;
    if (!format)
        return nullptr;
    C initial[256];
    tlFormat_Sink sink;
    init(&sink, initial, 256);
    int n = vformat(&sink, format, args);
    // Both tests are needed: after a failed allocation the length is still counted, so vformat can
    // return a normal result for a text that was not stored.
    if (n < 0 || sink.failed) {
        tlFormat_release(&sink);
        return nullptr;
    }
    // Read before tlFormat_detach, which sets stored to 0.
    size_t units = sink.stored;
    C* text = static_cast<C*>(tlFormat_detach(&sink));
    if (text && length)
        *length = units;
    return text;
}
}  // namespace

WChar* tlFormat_vallocW(const WChar* format, va_list args, size_t* length)
{
    return allocFormatted<WChar>(format, args, length, tlFormat_initGrowW, tlFormat_vformatW);
}

char* tlFormat_vallocA(const char* format, va_list args, size_t* length)
{
    return allocFormatted<char>(format, args, length, tlFormat_initGrowA, tlFormat_vformatA);
}

bool tlFormat_vstringW(std::u16string& out, const WChar* format, va_list args)
{
    size_t length = 0;
    WChar* text = tlFormat_vallocW(format, args, &length);
    if (!text)
        return false;
    // Assigned by length rather than up to the first zero, so a zero character written by %c stays
    // in the string. On failure out keeps its former value.
    out.assign(text, length);
    dlmSystem_mdlFree(text);
    return true;
}

std::u16string tlFormat_stringW(const WChar* format, ...)
{
    std::u16string text;
    va_list args;
    va_start(args, format);
    // The result is not passed on: a failed format returns an empty string, the same as a format
    // that produces nothing.
    tlFormat_vstringW(text, format, args);
    va_end(args);
    return text;
}
