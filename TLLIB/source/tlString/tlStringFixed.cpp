// tlStringFixed: lists in a caller's fixed buffer, numeric / alphanumeric /
// real-number range normalisation.
#include "tlStringFixed.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlString.h"
#include "msModel.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlMathSort.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringInternal.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {

using tlStringInternal::WorkBuffer;
constexpr int kMemberUnits = 1024;     // formatted member: at most 1,023 units
constexpr int kStackCopyUnits = 1024;  // N + M + 1 up to this stays on the stack
// Widest value span a numeric list may be normalised over (bits of the mask):
// 2^27 values, a 16 MiB mask. Wider spans would take gigabytes and minutes.
constexpr int64_t kMaxMaskBytes = int64_t(1) << 24;
constexpr int kDoubleListLimit = 511;  // real-number lists are kept within 511 units

// Upper-cases a member's first unit when it is a letter (current locale).
void capitaliseFirst(TChar* text) { text[0] = tlStringInternal::upperLetter(text[0]); }

// Raises single-byte letters only. The conversion to unsigned char is needed because isalpha and
// toupper are undefined for the negative values that bytes above 127 have where char is signed.
void capitaliseFirstA(char* text)
{
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c && std::isalpha(c))
        text[0] = char(std::toupper(c));
}

// Appends src to dst while dst stays within maxLen units.
void appendBounded(TChar* dst, size_t& len, const TChar* src, size_t maxLen)
{
    // len is the caller's running length and moves on with each unit, so that a separator and a
    // member can follow each other without measuring again. dst needs room for maxLen units and
    // the terminator; a list already at maxLen takes nothing.
    for (; *src && len < maxLen; ++src)
        dst[len++] = *src;
    dst[len] = 0;
}

// Byte form of appendBounded that does not leave part of a character at the cut. It goes by the
// UTF-8 bit patterns: 10xxxxxx continues a character and 11xxxxxx starts one.
void appendBoundedA(char* dst, size_t& len, const char* src, size_t maxLen)
{
    // Marks where this text begins, so that the trimming below never reaches back into what the
    // list held before.
    size_t start = len;
    for (; *src && len < maxLen; ++src)
        dst[len++] = *src;
    // Cut inside a multibyte character: drop the part of it already copied.
    if (*src && MB_CUR_MAX > 1 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
        // First the continuation bytes go, then the lead byte. With room for one byte of the pair
        // C3 A9, C3 is copied and A9 comes next; A9 continues a character, so C3 is taken off
        // again.
        while (len > start && (static_cast<unsigned char>(dst[len - 1]) & 0xC0) == 0x80)
            --len;
        if (len > start && (static_cast<unsigned char>(dst[len - 1]) & 0xC0) == 0xC0)
            --len;
    }
    dst[len] = 0;
}

// The append core: list, the most units the list may hold (SIZE_MAX: the
// caller's buffer holds the result), separator, capitalise flag, member.
int appendCoreW(TChar* list, size_t maxLen, const TChar* separator, bool capitalise, const TChar* format, va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    if (!*format)
        return TLLIB_SUCCESS;
    TChar member[kMemberUnits];
    // The member is formatted into a fixed buffer, and what exceeds it is lost however much the
    // list could still hold.
    if (tlTChar_vsnprintf(member, kMemberUnits - 1, format, args) < 0)
        return TLLIB_ERROR;
    size_t len = tlTChar_strlen(list);
    // Taken before the separator goes in, because len changes with it and the capital depends on
    // the list's state at the start.
    bool wasEmpty = len == 0;
    // The first member and one after a line feed get no separator in front. With a null or empty
    // separator the members are joined directly.
    if (separator && *separator && !wasEmpty && list[len - 1] != u'\n')
        appendBounded(list, len, separator, maxLen);
    // Only the member that starts an empty list gets a capital. The list functions of
    // tlStringDynamic also raise one after a separator or a line feed.
    if (capitalise && wasEmpty)
        capitaliseFirst(member);
    appendBounded(list, len, member, maxLen);
    return TLLIB_SUCCESS;
}

// Narrow twin of appendCoreW. maxLen counts bytes, and both the separator and the member are cut
// at whole characters.
int appendCoreA(char* list, size_t maxLen, const char* separator, bool capitalise, const char* format, va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    if (!*format)
        return TLLIB_SUCCESS;
    char member[kMemberUnits];
    if (tlTChar_vsnprintfA(member, kMemberUnits - 1, format, args) < 0)
        return TLLIB_ERROR;
    size_t len = std::strlen(list);
    bool wasEmpty = len == 0;
    if (separator && *separator && !wasEmpty && list[len - 1] != '\n')
        appendBoundedA(list, len, separator, maxLen);
    if (capitalise && wasEmpty)
        capitaliseFirstA(member);
    appendBoundedA(list, len, member, maxLen);
    return TLLIB_SUCCESS;
}

// Appends within a limit by way of a working copy. The copy may outgrow the limit by the extra
// units, is then cut back to the limit at a separator, and is written to the list at the very end.
// A failure before that leaves the list as it was.
int appendNW(TChar* list, const TChar* separator, bool capitalise, const TChar* format, int limit, int extra,
             va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    // Negative values count as 0; converted as they are they would wrap to huge sizes.
    size_t n = limit > 0 ? size_t(limit) : 0;
    size_t m = extra > 0 ? size_t(extra) : 0;
    // Room for the limit, the overshoot and the terminator: a limit of 100 with 50 extra gives 151
    // units.
    WorkBuffer<TChar, kStackCopyUnits> copy(n + m + 1);
    if (!copy.get())
        return TLLIB_ERROR;
    tlString_copyN(copy.get(), list, int(n));
    int status = appendCoreW(copy.get(), n + m, separator, capitalise, format, args);
    if (status != TLLIB_SUCCESS)
        return status;
    // The cut looks for a single character, so the separator's first one stands for all of it: a
    // comma for ", ". Without a separator a comma is used as well.
    TChar cut = separator && *separator ? separator[0] : u',';
    tlStringTruncate_atRightSeparatorExt(copy.get(), nullptr, cut, int(n), nullptr);
    tlString_copyN(list, copy.get(), int(n));
    return status;
}

// Narrow twin of appendNW; the limit and the extra room count bytes.
int appendNA(char* list, const char* separator, bool capitalise, const char* format, int limit, int extra, va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    size_t n = limit > 0 ? size_t(limit) : 0;
    size_t m = extra > 0 ? size_t(extra) : 0;
    WorkBuffer<char, kStackCopyUnits> copy(n + m + 1);
    if (!copy.get())
        return TLLIB_ERROR;
    tlString_copyNA(copy.get(), list, int(n));
    int status = appendCoreA(copy.get(), n + m, separator, capitalise, format, args);
    if (status != TLLIB_SUCCESS)
        return status;
    char cut = separator && *separator ? separator[0] : ',';
    tlStringTruncate_atRightSeparatorAExt(copy.get(), nullptr, cut, int(n), nullptr);
    tlString_copyNA(list, copy.get(), int(n));
    return status;
}

bool isDigit(TChar c) { return c >= u'0' && c <= u'9'; }

// First and (when present) second number of a range member, scanned from its
// start: the first number as wide atol reads it; after an optional leading
// "-" and the digits, a "-" followed by at least one character gives the
// second number.
bool scanRange(const TChar* member, long* first, long* second)
{
    *first = tlTChar_atol(member);
    // Walks over the first number again to find where it ends. In "-5--2" it passes the sign and
    // the 5, takes the next "-" as the dash and reads -2 after it. In "5-" nothing follows the
    // dash, so there is one number.
    const TChar* p = member;
    if (*p == u'-')
        ++p;
    while (isDigit(*p))
        ++p;
    if (*p == u'-' && p[1]) {
        *second = tlTChar_atol(p + 1);
        return true;
    }
    // second keeps its former value here, so a caller must not use it after false.
    return false;
}

// Number of runs of set bits in the mask: sizes the normalised text.
size_t countRuns(const std::vector<byte>& mask)
{
    size_t runs = 0;
    bool previous = false;
    for (size_t i = 0; i < mask.size() * 8; ++i) {
        // Empty stretches, and full ones inside a run, add no run: eight
        // bytes or one byte at a time.
        if (i % 8 == 0) {
            // Eight bytes are taken when the position is a multiple of 64 bits and that many are
            // left, otherwise one. In a mask of ten bytes the first eight go as one word and the
            // last two singly.
            size_t bytes = i % 64 == 0 && i / 8 + 8 <= mask.size() ? 8 : 1;
            uint64_t word = 0;
            // Copying avoids reading the bytes through a pointer to a wider type. A single byte
            // lands in the low end of word on a little-endian machine, which the comparison with
            // 0xFF expects.
            std::memcpy(&word, mask.data() + i / 8, bytes);
            uint64_t full = bytes == 8 ? ~uint64_t(0) : uint64_t(0xFF);
            // A full stretch may be skipped only inside a run. Otherwise its first bit opens a new
            // run, which has to be counted below.
            if (word == 0 || (word == full && previous)) {
                previous = word != 0;
                // One less than the bits skipped, because the loop's own step adds the last one.
                i += 8 * bytes - 1;
                continue;
            }
        }
        bool set = (mask[i / 8] >> (i % 8)) & 1;
        // A run is counted at its first set bit, so the bits 01101110 hold two.
        if (set && !previous)
            ++runs;
        previous = set;
    }
    return runs;
}

// The list's values from low to high, through a mask of (high - low + 8) / 8
// bytes, written as a normalised list into out. The mask holds a few values
// above high; their bits are cleared so that nothing above high is written.
// False when the mask is too large or memory runs out.
bool normaliseThroughMask(const TChar* list, int low, int high, std::u16string& out)
{
    // Worked out in 64 bits because high - low can exceed the range of int. The values 1 to 10
    // give (9 + 8) / 8 = 2 bytes, which is 16 bits for 10 values.
    int64_t maskBytes = (int64_t(high) - low + 8) / 8;
    // A high below low gives zero or less and is refused. The upper bound also keeps the
    // conversions of maskBytes to int exact.
    if (maskBytes <= 0 || maskBytes > kMaxMaskBytes)
        return false;
    try {
        std::vector<byte> mask(size_t(maskBytes), 0);
        tlString_buildBitMaskFromString(mask.data(), list, int(maskBytes), low);
        // For the values 1 to 10 these are the bits 10 to 15, which stand for 11 to 16.
        for (int64_t bit = int64_t(high) - low + 1; bit < maskBytes * 8; ++bit)
            mask[size_t(bit / 8)] &= byte(~(1u << (bit % 8)));
        // Each run is at most "-2147483648--2147483647" and a ",".
        std::vector<TChar> text(countRuns(mask) * 24 + 1, 0);
        tlString_buildStringFromBitMask(text.data(), mask.data(), int(maskBytes), low);
        // The buffer is sized for the worst case, so only the text up to its terminator is taken.
        out.assign(text.data());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A number of a real-number member: working units of model (scaled to the
// active model) with the flag, else wide atof.
double parseDoubleValue(const TChar* text, bool workingUnits, DgnModelRef* model)
{
    if (!workingUnits)
        return tlTChar_atof(text);
    double uors = 0.0;
    // A text that cannot be read as a distance counts as 0.
    if (mdlString_toUors(&uors, text) != SUCCESS)
        return 0.0;
    DgnModelRef* active = mdlModelRef_getActive();
    if (model && model != active) {
        double activeUors = mdlModelRef_getUorPerMaster(active);
        double modelUors = mdlModelRef_getUorPerMaster(model);
        // The ratio carries the value over from the active model's resolution to that of the given
        // one: 5000 at 1000 units per master unit becomes 500 at 100. Without two positive
        // resolutions the value stays unscaled, which also avoids a division by zero.
        if (activeUors > 0.0 && modelUors > 0.0)
            uors *= modelUors / activeUors;
    }
    return uors;
}

// One member of a real-number list; a single value has both ends equal.
struct DoubleRange
{
    double low, high;
};

std::vector<DoubleRange> readDoubleRanges(const TChar* list, bool workingUnits)
{
    std::vector<DoubleRange> ranges;
    DgnModelRef* active = mdlModelRef_getActive();
    const TChar* p = list;
    DoubleRange r;
    // A return of 0 ends the list, and a nonzero one means that r has been set, so r needs no
    // initial value.
    while (int n = tlStringFixed_listReadDoubleRange(p, &r.low, &r.high, workingUnits, active)) {
        p += n;
        ranges.push_back(r);
    }
    return ranges;
}

std::u16string writeDoubleRanges(const std::vector<DoubleRange>& ranges, int decimals, bool workingUnits)
{
    TChar* text = nullptr;
    for (const DoubleRange& r : ranges)
        tlStringAsList_dynamicAddDoubleRange(&text, r.low, r.high, decimals, workingUnits);
    // Without ranges nothing was appended and the pointer is still null, hence the empty text in
    // its place.
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    return out;
}

// Appends one name to a heap-grown list of names, quoted (quotes doubled)
// when it holds a "," or a double quote, so that it stays one member.
void appendName(TChar** names, const TChar* name)
{
    if (tlTChar_strchr(name, u',') || tlTChar_strchr(name, u'"')) {
        // Inside the added quotes each double quote is written twice: the name 4" pipe becomes
        // "4"" pipe".
        std::u16string quoted = u"\"";
        for (const TChar* p = name; *p; ++p) {
            if (*p == u'"')
                quoted += u'"';
            quoted += *p;
        }
        quoted += u'"';
        // The member now starts with a quote and not with a letter, so the capitalise flag leaves
        // the name inside as it is. An unquoted name does get its first letter raised.
        tlStringDynamic_listAppendExt(names, u", ", nullptr, true, quoted.c_str());
    } else {
        tlStringDynamic_listAppendExt(names, u", ", nullptr, true, name);
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// Appending a member

int tlStringFixed_listAppendExtV(TChar* list, const TChar* separator, bool capitalise, const TChar* format,
                                 va_list args)
{
    return appendCoreW(list, SIZE_MAX, separator, capitalise, format, args);
}

int tlStringFixed_listAppendAExtV(char* list, const char* separator, bool capitalise, const char* format, va_list args)
{
    return appendCoreA(list, SIZE_MAX, separator, capitalise, format, args);
}

// Nothing limits the list here. The caller's buffer must hold the present text, the separator, a
// member of up to 1,023 units and the terminator.
int tlStringFixed_listAppend(TChar* list, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = appendCoreW(list, SIZE_MAX, u", ", true, format, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendA(char* list, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = appendCoreA(list, SIZE_MAX, ", ", true, format, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendExt(TChar* list, const TChar* separator, bool capitalise, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = appendCoreW(list, SIZE_MAX, separator, capitalise, format, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendAExt(char* list, const char* separator, bool capitalise, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = appendCoreA(list, SIZE_MAX, separator, capitalise, format, args);
    va_end(args);
    return status;
}

// The values for the format follow extra, since variable arguments begin after the last named
// parameter. The format itself stands in front of the two sizes.
int tlStringFixed_listAppendN(TChar* list, const TChar* format, int limit, int extra, ...)
{
    va_list args;
    va_start(args, extra);
    int status = appendNW(list, u", ", true, format, limit, extra, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendNA(char* list, const char* format, int limit, int extra, ...)
{
    va_list args;
    va_start(args, extra);
    int status = appendNA(list, ", ", true, format, limit, extra, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendExtN(TChar* list, const TChar* separator, bool capitalise, const TChar* format, int limit,
                                 int extra, ...)
{
    va_list args;
    va_start(args, extra);
    int status = appendNW(list, separator, capitalise, format, limit, extra, args);
    va_end(args);
    return status;
}

int tlStringFixed_listAppendAExtN(char* list, const char* separator, bool capitalise, const char* format, int limit,
                                  int extra, ...)
{
    va_list args;
    va_start(args, extra);
    int status = appendNA(list, separator, capitalise, format, limit, extra, args);
    va_end(args);
    return status;
}

// ---------------------------------------------------------------------------
// Numeric range lists

int tlStringFixed_listFindNumericRangeLowHigh(const TChar* list, int* low, int* high)
{
    // These stay 0 when the list is null or has no usable member, so such a list reports the range
    // 0 to 0.
    long lo = 0, hi = 0;
    bool any = false;
    if (list) {
        TChar member[64];
        const TChar* p = list;
        // A token cannot be longer than the list it comes from, so this size holds any of them.
        // The copy into member then keeps the first 63 units.
        std::vector<TChar> whole(tlTChar_strlen(list) + 1);
        while (int n = tlStringToken_getTTokenN(whole.data(), p, nullptr, nullptr, u" ", u",", nullptr, 0)) {
            p += n;
            tlString_copyN(member, whole.data(), 63);
            size_t len = tlTChar_strlen(member);
            // An open range such as "12-" is passed over entirely; its 12 does not count.
            if (len == 0 || member[len - 1] == u'-')
                continue;
            long first = 0, second = 0;
            long mlo, mhi;
            if (tlStringMatch_isNumeric(member, true, false, true)) {
                mlo = mhi = tlTChar_atol(member);
            } else if (scanRange(member, &first, &second)) {
                // The ends may come in either order: "9-4" counts as 4 to 9.
                mlo = std::min(first, second);
                mhi = std::max(first, second);
            } else {
                // Neither a number nor a range: what the member starts with counts, as 12 does for
                // "12abc".
                mlo = mhi = first;
            }
            // The first member sets both ends. Compared with the initial zeros, the list "7,3-5"
            // would get a low of 0, while this way it gives 3 to 7.
            if (!any) {
                lo = mlo;
                hi = mhi;
                any = true;
            } else {
                lo = std::min(lo, mlo);
                hi = std::max(hi, mhi);
            }
        }
    }
    if (low)
        *low = int(lo);
    if (high)
        *high = int(hi);
    return TLLIB_SUCCESS;
}

int tlStringFixed_listFindNumericRangeLow(const TChar* list)
{
    int low = 0;
    // Either end may be passed as null when only the other one is wanted.
    tlStringFixed_listFindNumericRangeLowHigh(list, &low, nullptr);
    return low;
}

int tlStringFixed_listFindNumericRangeHigh(const TChar* list)
{
    int high = 0;
    tlStringFixed_listFindNumericRangeLowHigh(list, nullptr, &high);
    return high;
}

int tlStringFixed_listFormatNumericRange(TChar* list, int low, int high)
{
    if (!list)
        return TLLIB_ERROR;
    // Zero for both asks for the list's own lowest and highest value, so a caller cannot tell this
    // function to use the range 0 to 0 as a fixed one.
    if (low == 0 && high == 0)
        tlStringFixed_listFindNumericRangeLowHigh(list, &low, &high);
    if (high < low)
        std::swap(low, high);
    // The result is built apart from the list, which is still being read meanwhile. The list is
    // overwritten only after success.
    std::u16string out;
    if (!normaliseThroughMask(list, low, high, out))
        return TLLIB_ERROR;
    tlTChar_strcpy(list, out.c_str());
    return TLLIB_SUCCESS;
}

int tlStringFixed_listFormatNumericRangeA(char* list, int low, int high)
{
    if (!list)
        return TLLIB_ERROR;
    size_t len = std::strlen(list);
    // The wide form writes its result back into the block it is given, so the block gets spare
    // room beyond the text itself.
    size_t units = 2 * len + 10;
    TChar* wide = static_cast<TChar*>(dlmSystem_mdlMalloc(units * sizeof(TChar)));
    if (!wide)
        return TLLIB_SUCCESS;
    tlConv_fromNarrowN(wide, units, list);  // a byte gives a unit at most
    int status = tlStringFixed_listFormatNumericRange(wide, low, high);
    if (status == TLLIB_SUCCESS) {
        // Digits, "-" and ",": the caller's list holds the result, as the
        // wide form's does.
        std::string narrow = tlConv_toNarrow(wide);
        std::memcpy(list, narrow.c_str(), narrow.size() + 1);
    }
    dlmSystem_mdlFree(wide);
    return status;
}

int tlStringFixed_listFormatAlphaNumericRange(TChar* list, int low, int high, bool numbersFirst, bool unused, int limit)
{
    (void)unused;
    // low must be below high, so a range of one number is refused, and two zeros do not ask for
    // the list's own range as they do in tlStringFixed_listFormatNumericRange.
    if (!list || low < 0 || low >= high)
        return TLLIB_ERROR;
    TChar* numbers = nullptr;
    TChar* names = nullptr;
    TChar member[256];
    const TChar* p = list;
    // One pass sorts the members into two heap strings, numbers and names, which are joined again
    // below. Both stay null until something is added to them.
    while (int n = tlStringToken_getTTokenExtN(member, p, u" ", u" ", nullptr, u",", nullptr, u"\"", 255)) {
        p += n;
        if (!member[0])
            continue;
        // The leading number decides. With the range 1 to 10, "8-12" goes to the numbers, where
        // the mask later drops what lies above 10, while "12" is outside the range and is kept as
        // a name.
        long lead = tlTChar_atol(member);
        // Repeated numbers may be collected, since they set the same bit of the mask. Names have
        // no such step, so each is looked up before it is added.
        if (lead >= low && lead <= high && tlStringAsList_isValidNumericRange(member, nullptr, nullptr))
            tlStringDynamic_listAppendV(&numbers, u"%s", member);
        else if (!tlStringAsList_isMemberExt(names, member, u",", u" ", u"\"", true))
            appendName(&names, member);
    }

    std::u16string numeric;
    // Without any number the mask is not built and numeric stays empty, which the joining below
    // takes as no numbers.
    if (numbers && *numbers) {
        if (!normaliseThroughMask(numbers, low, high, numeric)) {
            tlStringDynamic_free(&numbers);
            tlStringDynamic_free(&names);
            return TLLIB_ERROR;
        }
    }
    tlStringDynamic_free(&numbers);

    TChar* result = nullptr;
    bool haveNames = names && *names;
    if (!numeric.empty() && haveNames) {
        // These point into numeric and names, so names must not be released before both parts have
        // been copied into result.
        const TChar* first = numbersFirst ? numeric.c_str() : names;
        const TChar* second = numbersFirst ? names : numeric.c_str();
        tlStringDynamic_add(&result, first);
        tlStringDynamic_listAppendExt(&result, u", ", nullptr, true, second);
    } else if (haveNames) {
        tlStringDynamic_add(&result, names);
    } else {
        // Also reached when there are neither numbers nor names: the append then makes an empty
        // string and the list ends up empty.
        tlStringDynamic_add(&result, numeric.c_str());
    }
    tlString_copyN(list, result ? result : u"", limit);
    tlStringDynamic_free(&result);
    tlStringDynamic_free(&names);
    return TLLIB_SUCCESS;
}

int tlStringFixed_listFormatAlphaNumericRangeA(char* list, int low, int high, bool numbersFirst, bool unused, int limit)
{
    if (!list)
        return TLLIB_ERROR;
    int n = limit > 0 ? limit : 0;
    std::u16string given = tlConv_fromNarrow(list);
    // The block has to hold the text going in as well as up to n units coming out, so the longer
    // one counts: 30 units with a limit of 100 give 102.
    size_t units = std::max(given.size(), size_t(n)) + 2;
    TChar* wide = static_cast<TChar*>(dlmSystem_mdlMalloc(units * sizeof(TChar)));
    if (!wide)
        return TLLIB_ERROR;
    tlConv_copyN(wide, units, given);
    int status = tlStringFixed_listFormatAlphaNumericRange(wide, low, high, numbersFirst, unused, n);
    // The size passed includes the terminator, hence the + 1. The status of this conversion
    // becomes the result.
    if (status == TLLIB_SUCCESS)
        status = tlConv_toNarrowN(list, size_t(n) + 1, wide);
    dlmSystem_mdlFree(wide);
    return status;
}

// ---------------------------------------------------------------------------
// Real-number range lists

int tlStringFixed_listAddDoubleRange(TChar* list, double low, double high, int decimals, bool workingUnits)
{
    if (!list)
        return TLLIB_ERROR;
    std::u16string lowText, highText;
    if (!tlStringInternal::formatDoubleRange(lowText, highText, low, high, decimals, workingUnits))
        return TLLIB_ERROR;
    // Written as a negation so that equal ends, a low above the high and a NaN all take this
    // branch and give a single value without a dash.
    if (!(low < high))
        return tlStringFixed_listAppend(list, u"%s", lowText.c_str());
    return tlStringFixed_listAppendExt(list, u", ", false, u"%s-%s", lowText.c_str(), highText.c_str());
}

int tlStringFixed_listReadDoubleRange(const TChar* text, double* low, double* high, bool workingUnits,
                                      DgnModelRef* model)
{
    if (!text || !low || !high || !*text)
        return 0;
    std::vector<TChar> whole(tlTChar_strlen(text) + 1);
    TChar member[256];
    int consumed = 0;
    // Empty members (",,") name no range: they are passed over.
    for (;;) {
        int n = tlStringToken_getTTokenN(whole.data(), text + consumed, nullptr, nullptr, u" ", u",", nullptr, 0);
        // low and high are left untouched at the end of the list.
        if (n == 0)
            return 0;
        consumed += n;
        // Only the first 255 units are read as numbers, but the whole member counts as consumed,
        // so the next read does not start in the middle of it.
        tlString_copyN(member, whole.data(), 255);
        if (member[0])
            break;
    }

    // A "-" in front of the first number is its sign; the range dash is the
    // first "-" after the first number (an exponent's sign, as in 1e-3, is
    // part of the number).
    TChar* start = member;
    // With the sign passed over, "-1.5--0.5" is split at the first "-" after 1.5, into -1.5 and
    // -0.5.
    if (*start == u'-' || *start == u'+')
        ++start;
    TChar* dash = nullptr;
    for (TChar* q = start; *q; ++q) {
        if (*q != u'-')
            continue;
        // The distance is tested first so that q[-2] is not read from before the number. In
        // "1e-3-2" the first "-" follows a digit and an e and belongs to the number; the second
        // one is the range dash.
        bool exponent = q - start >= 2 && (q[-1] == u'e' || q[-1] == u'E') && (isDigit(q[-2]) || q[-2] == u'.');
        if (!exponent) {
            dash = q;
            break;
        }
    }
    const TChar* highText = nullptr;
    if (dash) {
        *dash = 0;
        // The dash has become a terminator, so member now ends after the first number and the
        // second is a text of its own.
        highText = dash + 1;
    }
    double lo = parseDoubleValue(member, workingUnits, model);
    // An open range such as "5-" has no text after the dash and is read as 5 to 5.
    double hi = lo;
    if (highText && *highText)
        hi = parseDoubleValue(highText, workingUnits, model);
    if (hi < lo)
        std::swap(lo, hi);
    *low = lo;
    *high = hi;
    // Empty members passed over are included, so the caller can add this to its position and go on
    // behind them.
    return consumed;
}

int tlStringFixed_listFormatDoubleRange(TChar* list, bool workingUnits)
{
    if (!list)
        return 0;
    int decimals = tlDgnFile_getNumDecPlaces() + 2;

    // Normalise every member, then read the normalised values back.
    std::u16string text = writeDoubleRanges(readDoubleRanges(list, workingUnits), decimals, workingUnits);
    // Reading the text back gives the values as rounded to the written decimals, so sorting and
    // comparing below work on what the list will show.
    std::vector<DoubleRange> ranges = readDoubleRanges(text.c_str(), workingUnits);

    // Sort by low value.
    std::vector<DPoint3d> points;
    points.reserve(ranges.size());
    // The sorter takes points, so the low end travels in x, which is the sort key, and the high
    // end in y; z is not used.
    for (const DoubleRange& r : ranges)
        points.push_back(DPoint3d{r.low, r.high, 0.0});
    if (!points.empty())
        tlMathSort_bubbleSortDPoint3d(points.data(), int(points.size()), TLMATHSORT_XAscending);

    // Drop every range that lies inside an earlier one.
    std::vector<DoubleRange> kept;
    for (const DPoint3d& pt : points) {
        // For 1-5, 2-3 and 4-8 the second range lies within 1 to 5 and is dropped. The third ends
        // at 8, beyond 5, and is kept whole: ranges that merely overlap are not merged.
        bool inside = false;
        for (const DoubleRange& k : kept)
            if (pt.x >= k.low && pt.y <= k.high) {
                inside = true;
                break;
            }
        if (!inside)
            kept.push_back(DoubleRange{pt.x, pt.y});
    }

    // Normalise once more and keep the list within 511 units, dropping whole
    // members at the end.
    text = writeDoubleRanges(kept, decimals, workingUnits);
    text = writeDoubleRanges(readDoubleRanges(text.c_str(), workingUnits), decimals, workingUnits);
    // The cut works in place on a terminated text, so it gets a copy that is closed with a zero.
    std::vector<TChar> out(text.begin(), text.end());
    out.push_back(0);
    if (text.size() > size_t(kDoubleListLimit))
        tlStringTruncate_atRightSeparatorExt(out.data(), nullptr, u',', kDoubleListLimit, nullptr);
    // The result can be longer than the text that came in, so the caller's list needs room for 511
    // units and the terminator.
    tlString_copyN(list, out.data(), kDoubleListLimit);
    return TLLIB_SUCCESS;
}

int tlStringFixed_listFormatDoubleRangeA(char* list, bool workingUnits)
{
    if (!list)
        return 0;
    try {
        std::u16string wide = tlConv_fromNarrow(list);
        // The buffer is 512 units longer than the text, enough for the 511 units and terminator
        // that the wide form may write. Filling it with zeros also terminates the text copied in
        // below.
        std::vector<TChar> buffer(wide.size() + kDoubleListLimit + 1, 0);
        std::copy(wide.begin(), wide.end(), buffer.begin());
        int status = tlStringFixed_listFormatDoubleRange(buffer.data(), workingUnits);
        // Numbers and separators: the caller's list holds the result.
        std::string narrow = tlConv_toNarrow(buffer.data());
        std::memcpy(list, narrow.c_str(), narrow.size() + 1);
        return status;
    } catch (const std::bad_alloc&) {
        return TLLIB_ERROR;
    }
}
