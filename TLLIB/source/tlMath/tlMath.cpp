#include "tlMath.h"

#include "dlmSystem.h"
#include "mdlCnv.h"
#include "msModel.h"
#include "tlDgnFile.h"
#include "tlMisc.h"
#include "tlTChar.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The master-unit label of the model, "MU" when it cannot be had.
void masterLabelOf(DgnModelRefP model, TChar* label /* TLDGNFILE_UNITNAME_SIZE */)
{
    if (tlDgnFile_getUnits(label, nullptr, nullptr, nullptr, model, nullptr) != TLLIB_SUCCESS)
        tlTChar_strcpy(label, u"MU");
}

// The first unit of the locale's decimal separator.
TChar decimalSeparator()
{
    TChar separator[4];
    tlMisc_getLocaleDecimalSeparator(separator);
    return separator[0] ? separator[0] : u'.';
}

template <typename Ch>
size_t textLength(const Ch* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

template <typename Ch>
int trimDouble(Ch* text, int minDecimals, Ch separator)
{
    if (!text)
        return TLLIB_ERROR;
    if (minDecimals < 0)
        minDecimals = 0;
    auto blank = [](Ch c) { return c == Ch(' ') || c == Ch('\t') || c == Ch('\r') || c == Ch('\n'); };
    std::basic_string<Ch> work;
    try {
        size_t length = textLength(text);
        work.reserve(length + static_cast<size_t>(minDecimals) + 3);
        size_t begin = 0, end = length;
        while (begin < end && blank(text[begin]))
            ++begin;
        while (end > begin && blank(text[end - 1]))
            --end;
        work.assign(text + begin, end - begin);
    } catch (...) {
        return TLLIB_ERROR;
    }

    size_t point = work.find(separator);
    if (point == std::basic_string<Ch>::npos) {
        work += separator;
        point = work.size() - 1;
    } else {
        // Trailing zeros go only from a plain fraction: an exponent ("1.0e+10")
        // keeps its digits.
        bool plainFraction = true;
        for (size_t i = point + 1; i < work.size(); ++i)
            if (work[i] < Ch('0') || work[i] > Ch('9'))
                plainFraction = false;
        if (plainFraction)
            while (work.size() > point + 1 && work.back() == Ch('0'))
                work.pop_back();
    }
    size_t decimals = work.size() - point - 1;
    if (decimals < static_cast<size_t>(minDecimals))
        work.append(static_cast<size_t>(minDecimals) - decimals, Ch('0'));

    std::memcpy(text, work.c_str(), (work.size() + 1) * sizeof(Ch));
    return TLLIB_SUCCESS;
}

}  // namespace

// ---- compares ----

bool tlMath_compareDoubles(double a, double b, double tolerance)
{
    return !(std::fabs(a - b) > tolerance);
}

bool tlMath_compareDoublesAsMaster(double a, double b, double tolerancePercent, TChar* diffText)
{
    double u = tlDgnFile_getUors();
    double A = std::fabs(a * u), B = std::fabs(b * u), T = std::fabs(b * u * tolerancePercent * 0.01);
    if (std::fabs(A - B) <= T)
        return true;
    if (!diffText)
        return false;

    TChar label[TLDGNFILE_UNITNAME_SIZE];
    masterLabelOf(tlDgnFile_getActiveModel(), label);
    // Whole numbers of UORs; the differences are taken in double, not in the
    // unsigned type.
    double rA = static_cast<double>(mdlCnv_roundDoubleToULong(A));
    double rB = static_cast<double>(mdlCnv_roundDoubleToULong(B));
    if (rA == 0.0) {
        tlTChar_sprintf(diffText, u"%6.3f%s", b, label);
    } else if (rB == 0.0) {
        tlTChar_sprintf(diffText, u"%6.3f%s", a, label);
    } else {
        double p = std::fabs((rA - rB) / rB) * 100.0;
        if (p < 0.001)
            tlTChar_sprintf(diffText, u"%6.3fPU", rB - rA);
        else if (p > 1000.0)
            tlTChar_sprintf(diffText, u"%.0f%s", (rB - rA) / u, label);
        else if (p > 5.0)
            tlTChar_sprintf(diffText, u"%2.0f%%", p);
        else
            tlTChar_sprintf(diffText, u"%5.3f%%", p);
    }
    return false;
}

bool tlMath_compareDoublesWithinUOR(double a, double b, DgnModelRefP model, double toleranceUors,
                                    TChar* diffText, bool valuesInUors)
{
    // UORs per master unit of the model; the compare works in UORs.
    double perMaster = tlDgnFile_getUnitsByModel(model);
    double f = valuesInUors ? 1.0 : perMaster;
    double d = std::fabs(a * f - b * f);
    if (d <= toleranceUors)
        return true;
    if (!diffText)
        return false;

    TChar label[TLDGNFILE_UNITNAME_SIZE];
    masterLabelOf(model, label);
    // Texts labelled with the master unit show master units, also when the
    // values came in UORs.
    double toMaster = valuesInUors ? (perMaster > 0.0 ? 1.0 / perMaster : 1.0) : 1.0;
    double shown = valuesInUors && perMaster > 0.0 ? perMaster : f;
    if (a == 0.0)
        tlTChar_sprintf(diffText, u"%6.3f%s", b * toMaster, label);
    else if (b == 0.0)
        tlTChar_sprintf(diffText, u"%6.3f%s", a * toMaster, label);
    else if (100.0 * d > shown)
        tlTChar_sprintf(diffText, u"%6.3f%s", d / shown, label);
    else if (d < 1.0)
        tlTChar_sprintf(diffText, u"%.3f UOR%s", d, u"s");
    else
        tlTChar_sprintf(diffText, u"%.0f UOR%s", d, d == 1.0 ? u"" : u"s");
    return false;
}

// ---- formatting ----

int tlMath_formatDoubleToSigFigsAsString(TChar* out, double value, int sigFigs)
{
    if (!out)
        return TLLIB_ERROR;
    int figures = sigFigs < 0 ? -sigFigs : sigFigs;
    double magnitude = std::fabs(value);
    // 0 (and what is not a finite number) is written as a value of 1 to 10.
    int e = magnitude > 0.0 && std::isfinite(magnitude) ? static_cast<int>(std::log10(magnitude)) : 0;
    int decimals = e > figures ? 1 : std::abs(e - figures);
    tlTChar_sprintf(out, u"%.*lf", decimals, value);
    return TLLIB_SUCCESS;
}

int tlMath_formatDoubleAsString(TChar* out, double value, int minDecimals, int decimals)
{
    if (!out)
        return TLLIB_SUCCESS;
    if (decimals >= 0)
        tlTChar_sprintf(out, u"%.*f", decimals, value);
    else
        tlMath_formatDoubleToSigFigsAsString(out, value, -decimals);
    tlMath_trimDoubleAsTString(out, minDecimals);
    size_t n = tlTChar_strlen(out);
    if (n > 0 && out[n - 1] == decimalSeparator())
        out[n - 1] = 0;
    return TLLIB_SUCCESS;
}

int tlMath_trimDoubleAsTString(TChar* text, int minDecimals)
{
    return trimDouble<TChar>(text, minDecimals, decimalSeparator());
}

int tlMath_trimDoubleAsAString(char* text, int minDecimals)
{
    TChar separator = decimalSeparator();
    return trimDouble<char>(text, minDecimals, separator < 0x80 ? static_cast<char>(separator) : '.');
}

double tlMath_roundToDecimalPlaces(double value, int n)
{
    double scale = std::pow(10.0, n);
    return std::floor(value * scale + 0.5) / scale;
}

// ---- integers ----

bool tlMath_matchIntByOperator(int a, TLMATH_LOGIC_Operator op, int b)
{
    switch (op) {
    case TLMATH_LOGIC_LessThan: return a < b;
    case TLMATH_LOGIC_LessThanOrEqual: return a <= b;
    case TLMATH_LOGIC_Equal: return a == b;
    case TLMATH_LOGIC_GreaterThanOrEqual: return a >= b;
    case TLMATH_LOGIC_GreaterThan: return a > b;
    }
    return false;
}

int tlMath_addIntToList(int** list, int value, int* count)
{
    if (!list || !count || value <= 0 || *count < 0)
        return TLLIB_ERROR;
    int* grown = static_cast<int*>(dlmSystem_mdlRealloc(*list, (static_cast<size_t>(*count) + 1) * sizeof(int)));
    if (!grown)
        return TLLIB_ERROR;
    grown[*count] = value;
    *list = grown;
    ++*count;
    return TLLIB_SUCCESS;
}

int tlMath_freeIntList(int** list, int* /*count*/)
{
    if (!list || !*list)
        return TLLIB_ERROR;
    dlmSystem_mdlFree(*list);
    *list = nullptr;
    return TLLIB_SUCCESS;
}

bool tlMath_isIntInList(const int* list, int count, int value)
{
    if (!list)
        return false;
    for (int i = 0; i < count; ++i)
        if (list[i] == value)
            return true;
    return false;
}

// ---- bits ----

int tlMath_setBitMask(UInt32 bit, byte* mask, UInt32 maskLength, int operation)
{
    if (!mask || maskLength == 0)
        return TLLIB_ERROR;
    const bool inside = bit / 8 < maskLength;
    const UInt32 byteIndex = bit / 8;
    const byte bitValue = static_cast<byte>(1u << (bit % 8));
    switch (operation) {
    case TLMATH_BITMASK_SetAll:
        std::memset(mask, 0xFF, maskLength);
        return TLLIB_SUCCESS;
    case TLMATH_BITMASK_ClearAll:
        std::memset(mask, 0, maskLength);
        return TLLIB_SUCCESS;
    case TLMATH_BITMASK_Set:
    case TLMATH_BITMASK_Clear:
    case TLMATH_BITMASK_Toggle:
        if (!inside)
            return TLLIB_ERROR;
        if (operation == TLMATH_BITMASK_Set)
            mask[byteIndex] |= bitValue;
        else if (operation == TLMATH_BITMASK_Clear)
            mask[byteIndex] &= static_cast<byte>(~bitValue);
        else
            mask[byteIndex] ^= bitValue;
        return TLLIB_SUCCESS;
    case TLMATH_BITMASK_Test:
        return inside && (mask[byteIndex] & bitValue) ? TLLIB_SUCCESS : TLLIB_ERROR;
    case TLMATH_BITMASK_Invert:
        for (UInt32 i = 0; i < maskLength; ++i)
            mask[i] = static_cast<byte>(~mask[i]);
        return TLLIB_SUCCESS;
    case TLMATH_BITMASK_TestAny:
        for (UInt32 i = 0; i < maskLength; ++i)
            if (mask[i])
                return TLLIB_SUCCESS;
        return TLLIB_ERROR;
    case TLMATH_BITMASK_Lowest:
        for (UInt32 i = 0; i < maskLength; ++i)
            if (mask[i])
                for (int b = 0; b < 8; ++b)
                    if (mask[i] & (1u << b))
                        return static_cast<int>(i * 8 + b);
        return -1;
    case TLMATH_BITMASK_Highest:
        for (UInt32 i = maskLength; i-- > 0;)
            if (mask[i])
                for (int b = 7; b >= 0; --b)
                    if (mask[i] & (1u << b))
                        return static_cast<int>(i * 8 + b);
        return -1;
    default:
        return inside ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
}

int tlMath_extractBitsFromByte(byte value, int firstBit, int lastBit)
{
    if (firstBit < 0 || lastBit > 7 || firstBit > lastBit)
        return 0;
    return static_cast<int>(tlMath_extractBitsFromLong(value, firstBit, lastBit));
}

UInt32 tlMath_extractBitsFromLong(UInt32 value, int firstBit, int lastBit)
{
    if (firstBit < 0 || lastBit > 31 || firstBit > lastBit)
        return 0;
    uint64_t width = static_cast<uint64_t>(lastBit - firstBit + 1);
    return static_cast<UInt32>((value >> firstBit) & ((uint64_t(1) << width) - 1));
}

// ---- geometry ----

double tlMath_angleBetweenThreePoints(const DPoint3d* p1, const DPoint3d* p2, const DPoint3d* p3)
{
    if (!p1 || !p2 || !p3)
        return 0.0;
    double ux = p2->x - p1->x, uy = p2->y - p1->y, uz = p2->z - p1->z;
    double vx = p3->x - p2->x, vy = p3->y - p2->y, vz = p3->z - p2->z;
    double lu = std::sqrt(ux * ux + uy * uy + uz * uz);
    double lv = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    double c = (ux * vx + uy * vy + uz * vz) / (lu * lv);
    // Rounding can push the cosine just past +-1.
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    return std::acos(c);
}

// ---- 64-bit numbers ----

int tlMath_convert64BitToStringA(TChar* out, Int64 value)
{
    if (!out)
        return TLLIB_SUCCESS;
    // Digits of the magnitude in unsigned arithmetic (INT64_MIN included).
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    TChar digits[21];
    int n = 0;
    do {
        digits[n++] = static_cast<TChar>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int pos = 0;
    if (value < 0)
        out[pos++] = u'-';
    while (n)
        out[pos++] = digits[--n];
    out[pos] = 0;
    return TLLIB_SUCCESS;
}
