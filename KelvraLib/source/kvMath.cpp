/*
 * Writes 64-bit integers as text, keeps heap lists of integers, reads and edits bit masks,
 * compares doubles within a tolerance, trims number texts and sorts points. The calls keep no
 * state between them; lists, masks and texts belong to the caller and are changed in place. The A
 * and W forms of the trimming share one template, and those of the percentage compare share the
 * rounding and the choice of the difference text, so they differ only in how they append the unit
 * label.
 */
#include "kvMath.h"

#include <cstdio>

int kvMath_convert64BitToStringA(char* out, Int64 value)
{
    if (!out)
        return ERROR;
    // 21 bytes fit the longest value, -9223372036854775808: 20 characters and the terminator.
    std::snprintf(out, 21, "%lld", static_cast<long long>(value));
    return SUCCESS;
}

// =====================================================================================
// Integer lists, bit masks, tolerance compares, number trimming, point sorting.
// =====================================================================================
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "kvString.h"

// Grows the list by one entry per call; a null *list with a count of 0 starts a new one, since
// realloc of null allocates. kvMath_freeIntList does not see the count, so the caller sets it back
// to 0 before filling the list again.
int kvMath_addIntToList(int** list, int value, int* count)
{
    if (!list || !count || value <= 0 || *count < 0)
        return ERROR;
    int* grown = static_cast<int*>(std::realloc(*list, (static_cast<size_t>(*count) + 1) * sizeof(int)));
    // When realloc fails the old block stays valid, and *list still points to it because the
    // result is held apart until here.
    if (!grown)
        return ERROR;
    grown[*count] = value;
    *list = grown;
    ++*count;
    return SUCCESS;
}

int kvMath_freeIntList(int** list)
{
    if (!list || !*list)
        return ERROR;
    std::free(*list);
    *list = nullptr;
    return SUCCESS;
}

int kvMath_isIntInList(const int* list, int count, int value)
{
    if (!list)
        return 0;
    for (int k = 0; k < count; ++k)
        if (list[k] == value)
            return 1;
    return 0;
}

// Written as a negated "greater than", so a difference equal to the tolerance counts as equal, and
// so does a NaN, for which the comparison is false.
bool kvMath_compareDoubles(double a, double b, double tolerance) { return !(std::fabs(a - b) > tolerance); }

UInt32 kvMath_extractBitsFromLong(UInt32 value, int firstBit, int lastBit)
{
    if (firstBit < 0 || lastBit > 31 || firstBit > lastBit)
        return 0;
    // The width can be 32, so the mask is built in 64 bits, where that shift is defined. Bits 2 to
    // 5 of 0xB4: shifted down it is 0x2D, and the 4-bit mask 0x0F leaves 13.
    const uint64_t width = static_cast<uint64_t>(lastBit - firstBit + 1);
    return static_cast<UInt32>((value >> firstBit) & ((uint64_t(1) << width) - 1));
}

int kvMath_extractBitsFromByte(byte value, int firstBit, int lastBit)
{
    if (firstBit < 0 || lastBit > 7 || firstBit > lastBit)
        return 0;
    return static_cast<int>(kvMath_extractBitsFromLong(value, firstBit, lastBit));
}

// The result depends on the operation: Test and TestAny give SUCCESS for a set bit and ERROR for
// none, Lowest and Highest give a bit number or -1, the others a status. An unknown operation
// tells whether the bit lies inside the mask.
int kvMath_setBitMask(UInt32 bit, byte* mask, int maskLength, int operation)
{
    if (!mask || maskLength < 1)
        return ERROR;
    const size_t length = static_cast<size_t>(maskLength);
    // Bit 10 is in byte 1 and has the value 1 << 2, that is 4.
    const size_t index = bit / 8;
    const bool inside = index < length;
    const byte value = static_cast<byte>(1u << (bit % 8));
    switch (operation) {
    case KVMATH_BITMASK_SetAll: std::memset(mask, 0xFF, length); return SUCCESS;
    case KVMATH_BITMASK_ClearAll: std::memset(mask, 0, length); return SUCCESS;
    case KVMATH_BITMASK_Set:
    case KVMATH_BITMASK_Clear:
    case KVMATH_BITMASK_Toggle:
        if (!inside)
            return ERROR;
        if (operation == KVMATH_BITMASK_Set)
            mask[index] |= value;
        else if (operation == KVMATH_BITMASK_Clear)
            mask[index] &= static_cast<byte>(~value);
        else
            mask[index] ^= value;
        return SUCCESS;
    // A bit beyond the mask reads as clear; the range is tested first so that no byte past the end
    // is read.
    case KVMATH_BITMASK_Test: return inside && (mask[index] & value) ? SUCCESS : ERROR;
    case KVMATH_BITMASK_Invert:
        for (size_t k = 0; k < length; ++k)
            mask[k] = static_cast<byte>(~mask[k]);
        return SUCCESS;
    case KVMATH_BITMASK_TestAny:
        for (size_t k = 0; k < length; ++k)
            if (mask[k])
                return SUCCESS;
        return ERROR;
    // For the bytes 0x00, 0x28 this gives 11 (byte 1, bit 3), and Highest gives 13 (byte 1, bit
    // 5).
    case KVMATH_BITMASK_Lowest:
        for (size_t k = 0; k < length; ++k)
            for (int b = 0; b < 8; ++b)
                if (mask[k] & (1u << b))
                    return static_cast<int>(k * 8 + b);
        return -1;
    case KVMATH_BITMASK_Highest:
        // The test comes before the decrement, so the body sees length - 1 down to 0 and the
        // unsigned index does not wrap there.
        for (size_t k = length; k-- > 0;)
            for (int b = 7; b >= 0; --b)
                if (mask[k] & (1u << b))
                    return static_cast<int>(k * 8 + b);
        return -1;
    default: return inside ? SUCCESS : ERROR;
    }
}

namespace {
namespace kvmath {

// The difference text of a failed percentage compare, narrow; the caller
// adds the label where the format has "%s".
struct Difference
{
    // snprintf cuts a longer number to 63 characters.
    char number[64];
    bool labelled;
};

// Picks the form by the size of the difference in percent of the rounded b. A zero on either side
// shows the other value, which also keeps rB out of the division. Rounded values 1100 and 1000
// give "10%", 1025 and 1000 give "2.500%"; 20000 and 1000 are 1900% apart, so with 1000 UORs per
// master unit the text is "-19" plus the label (b minus a).
Difference describeDifference(double a, double b, double rA, double rB, double uorsPerMaster)
{
    Difference d{};
    if (rA == 0) {
        std::snprintf(d.number, sizeof d.number, "%6.3f", b);
        d.labelled = true;
    } else if (rB == 0) {
        std::snprintf(d.number, sizeof d.number, "%6.3f", a);
        d.labelled = true;
    } else {
        const double p = std::fabs((rA - rB) / rB) * 100.0;
        if (p < 0.001)
            std::snprintf(d.number, sizeof d.number, "%6.3fPU", rB - rA);
        else if (p > 1000) {
            std::snprintf(d.number, sizeof d.number, "%.0f", (rB - rA) / uorsPerMaster);
            d.labelled = true;
        } else if (p > 5)
            std::snprintf(d.number, sizeof d.number, "%2.0f%%", p);
        else
            std::snprintf(d.number, sizeof d.number, "%5.3f%%", p);
    }
    return d;
}

// Equal by the rounded or the unrounded values; the rounded ones come back.
bool equalAsMaster(double a, double b, double tolerancePercent, double u, double& rA, double& rB)
{
    // The tolerance is a percentage of b, in UORs like A and B.
    const double A = a * u, B = b * u, T = B * tolerancePercent * 0.01;
    rA = std::floor(A + 0.5);
    rB = std::floor(B + 0.5);
    const double rT = std::floor(T + 0.5);
    // With 1000 UORs per master unit and no tolerance, 1.0004 and 1.0 become 1000.4 and 1000; both
    // round to 1000 and count as equal.
    return std::fabs(rA - rB) <= rT || std::fabs(A - B) <= T;
}

template <typename C>
size_t length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Skips leading blanks and strips the trim characters from the end. The two overloads let
// trimDouble serve both character types.
inline int token(char* out, const char* source, const char* trim)
{
    return kvString_getTokenA(out, source, " ", trim, nullptr, nullptr, nullptr);
}
inline int token(WChar* out, const WChar* source, const WChar* trim)
{
    static const WChar blank[] = {' ', 0};
    return kvString_getTokenW(out, source, blank, trim, nullptr, nullptr, nullptr);
}

template <typename C>
int trimDouble(C* text, int minDecimals)
{
    if (!text || !*text)
        return ERROR;
    const size_t n = length(text);
    bool hasPoint = false;
    for (size_t k = 0; k < n; ++k)
        hasPoint = hasPoint || text[k] == '.';
    static const C blankOnly[] = {' ', 0};
    // Zeros may go only after a point: "1.500" becomes "1.5", but "100" must stay "100".
    static const C blankAndZero[] = {' ', '0', 0};
    std::basic_string<C> work(n + 1, C(0));
    token(work.data(), text, hasPoint ? blankAndZero : blankOnly);
    work.resize(length(work.c_str()));
    const size_t point = work.find(C('.'));
    if (point != std::basic_string<C>::npos) {
        size_t decimals = work.size() - point - 1;
        // "100.00" has been cut to "100." and loses its point unless decimals are wanted. Without
        // a digit before it, as in ".", the point stays.
        if (decimals == 0 && minDecimals <= 0 && point > 0 && work[point - 1] >= '0' && work[point - 1] <= '9')
            work.erase(point);  // no separator left dangling
        for (; static_cast<long long>(decimals) < minDecimals; ++decimals)
            work.push_back(C('0'));
    }
    std::memcpy(text, work.c_str(), (work.size() + 1) * sizeof(C));
    return SUCCESS;
}

// Strict compares: points with equal coordinates are not exchanged, which keeps the sort stable
// and lets it end.
template <typename P>
bool outOfOrder(const P& a, const P& b, int sortType)
{
    switch (sortType) {
    case KVMATH_SORT_XAscending: return a.x > b.x;
    case KVMATH_SORT_XDescending: return a.x < b.x;
    case KVMATH_SORT_YAscending: return a.y > b.y;
    case KVMATH_SORT_YDescending: return a.y < b.y;
    case KVMATH_SORT_ZAscending: return a.z > b.z;
    case KVMATH_SORT_ZDescending: return a.z < b.z;
    default: return false;
    }
}

}  // namespace kvmath
}  // namespace

int kvMath_compareDoublesAsMasterW(double a, double b, double tolerancePercent, WChar* diffText, const WChar* unitLabel,
                                   double uorsPerMaster)
{
    double rA, rB;
    if (kvmath::equalAsMaster(a, b, tolerancePercent, uorsPerMaster, rA, rB))
        return 1;
    if (diffText) {
        const kvmath::Difference d = kvmath::describeDifference(a, b, rA, rB, uorsPerMaster);
        size_t n = 0;
        for (const char* p = d.number; *p; ++p)
            diffText[n++] = static_cast<WChar>(static_cast<unsigned char>(*p));
        if (d.labelled) {
            static const WChar fallback[] = {'M', 'U', 0};
            const WChar* label = unitLabel ? unitLabel : fallback;
            // The label is cut to 254 characters, so with the number's 63 and the terminator
            // diffText needs at most 318. The narrow form cuts it to 63, which makes 127.
            for (size_t k = 0; k < 254 && label[k]; ++k)
                diffText[n++] = label[k];
        }
        diffText[n] = 0;
    }
    return 0;
}

int kvMath_compareDoublesAsMasterA(double a, double b, double tolerancePercent, char* diffText, const char* unitLabel,
                                   double uorsPerMaster)
{
    double rA, rB;
    if (kvmath::equalAsMaster(a, b, tolerancePercent, uorsPerMaster, rA, rB))
        return 1;
    if (diffText) {
        const kvmath::Difference d = kvmath::describeDifference(a, b, rA, rB, uorsPerMaster);
        std::string text = d.number;
        if (d.labelled)
            text += std::string(unitLabel ? unitLabel : "MU").substr(0, 63);
        std::memcpy(diffText, text.c_str(), text.size() + 1);
    }
    return 0;
}

int kvMath_trimDoubleAsStringW(WChar* text, int minDecimals) { return kvmath::trimDouble(text, minDecimals); }

int kvMath_trimDoubleAsStringA(char* text, int minDecimals) { return kvmath::trimDouble(text, minDecimals); }

int kvMath_sortPoints(DPoint3d* points, int count, int sortType)
{
    if (!points || count < 2)
        return SUCCESS;
    // Passes repeat until one makes no exchange. X values 3, 1, 2 become 1, 2, 3 in the first
    // ascending pass, and the second finds nothing to do.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int k = 0; k + 1 < count; ++k)
            if (kvmath::outOfOrder(points[k], points[k + 1], sortType)) {
                std::swap(points[k], points[k + 1]);
                exchanged = true;
            }
    }
    return SUCCESS;
}
