// tlMath: tolerance compares, number texts, integers and bits; element checksums, CRC-32, SHA-1 and the hash log.
#include "tlMath.h"
#include "mdlLevelAccess.h"
#include "mdlLineStyle.h"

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

bool tlMath_compareDoubles(double a, double b, double tolerance) { return !(std::fabs(a - b) > tolerance); }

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

bool tlMath_compareDoublesWithinUOR(double a, double b, DgnModelRefP model, double toleranceUors, TChar* diffText,
                                    bool valuesInUors)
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
    case TLMATH_BITMASK_SetAll: std::memset(mask, 0xFF, maskLength); return TLLIB_SUCCESS;
    case TLMATH_BITMASK_ClearAll: std::memset(mask, 0, maskLength); return TLLIB_SUCCESS;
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
    case TLMATH_BITMASK_Test: return inside && (mask[byteIndex] & bitValue) ? TLLIB_SUCCESS : TLLIB_ERROR;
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
    default: return inside ? TLLIB_SUCCESS : TLLIB_ERROR;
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

int tlMath_convertDPoint2dTo3d(DPoint3d* out, const DPoint2d* in, int count)
{
    if (!out || !in)
        return TLLIB_ERROR;
    for (int i = 0; i < count; ++i)
        out[i] = {in[i].x, in[i].y, 0.0};
    return TLLIB_SUCCESS;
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

int tlMath_convert32BitTo64Bit(UInt64* out, const UInt32 in[2])
{
    if (!out || !in)
        return TLLIB_ERROR;
    *out = static_cast<UInt64>(in[0]) | static_cast<UInt64>(in[1]) << 32;
    return TLLIB_SUCCESS;
}

int tlMath_convert64BitTo32Bit(UInt32 out[2], UInt64 value)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = static_cast<UInt32>(value);
    out[1] = static_cast<UInt32>(value >> 32);
    return TLLIB_SUCCESS;
}

// =====================================================================================
// Checksums
// =====================================================================================
#include <cstdarg>
#include <vector>

#include "DgnFontManager.h"
#include "elementRef.h"
#include "mdlColor.h"
#include "mdlDependency.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlPattern.h"
#include "msElement.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlElm.h"
#include "tlFile.h"

namespace {

// ---- CRC-32, eight bytes a pass ----
struct CrcTables
{
    UInt32 t[8][256];
    constexpr CrcTables() : t()
    {
        for (UInt32 i = 0; i < 256; ++i) {
            UInt32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (UInt32 i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
constexpr CrcTables crcTables;

// ---- SHA-1 ----
// The library's saved state: the standard initial state until a chained call.
UInt32 sha1SavedState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

UInt32 rotl(UInt32 v, int n) { return (v << n) | (v >> (32 - n)); }

// out = state + the block function of state and the block.
void sha1Block(UInt32 out[5], const UInt32 state[5], const byte* block)
{
    UInt32 w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<UInt32>(block[4 * i]) << 24 | static_cast<UInt32>(block[4 * i + 1]) << 16 |
               static_cast<UInt32>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    UInt32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        UInt32 f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        UInt32 t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    out[0] = state[0] + a;
    out[1] = state[1] + b;
    out[2] = state[2] + c;
    out[3] = state[3] + d;
    out[4] = state[4] + e;
}

// ---- the password hash's multipliers (fixed once: stored hashes depend on them) ----
constexpr UInt32 encodeMultipliers[29] = {
    0x3745F155u, 0xF5F83E73u, 0xA25F7D5Fu, 0x68B1BC21u, 0x4ED2F519u, 0x8B6F47F7u, 0xC428690Bu, 0x17A5300Du,
    0x597FC90Du, 0xE0A2AE0Bu, 0x1E248D37u, 0x5C6FD419u, 0x83EAE6E1u, 0xD9B206DFu, 0x101F5333u, 0xAAF4D855u,
    0x6D099F45u, 0x2F8F5E43u, 0xCA0253CFu, 0x838105F1u, 0x493C27E9u, 0x369B51A7u, 0xE4758B9Bu, 0xBD8EE07Du,
    0x7F13CE9Du, 0x387472BBu, 0x82192487u, 0x34BBC489u, 0x7566B691u,
};

// ---- the hash log ----
// One line (or part of one) of at most 4,096 characters, line feeds
// written as CR LF.
void logLine(FILE* log, const TChar* format, ...)
{
    if (!log)
        return;
    TChar line[4096];
    va_list args;
    va_start(args, format);
    int n = tlTChar_vsnprintf(line, 4095, format, args);
    va_end(args);
    if (n < 0)
        return;
    std::u16string out;
    for (const TChar* p = line; *p; ++p) {
        if (*p == u'\n')
            out += u'\r';
        out += *p;
    }
    tlTChar_fputs(out.c_str(), log);
}

// A file-name part: characters that cannot stand in a file name (and
// control characters) become '_'; an empty part becomes "_".
std::u16string cleanNamePart(const TChar* text)
{
    std::u16string out;
    for (const TChar* p = text; p && *p; ++p) {
        TChar c = *p;
        bool bad = c < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
                   c == u'<' || c == u'>' || c == u'|';
        out += bad ? u'_' : c;
    }
    if (out.empty() || out == u"." || out == u"..")
        out = u"_";
    return out;
}

// ---- host services of the design-file layer, as the checksums use them ----
// The name of the model's font with that number, else the number as "%d";
// 0 when the font was found, TLLIB_ERROR otherwise (256 units).
int textFontNameFromNumAndModel(TChar* name, int number, int /*fontType*/, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    name[0] = 0;
    if (DgnFontManager::GetFontName(name, 256, static_cast<UInt32>(number), model) == SUCCESS)
        return TLLIB_SUCCESS;
    tlTChar_sprintf(name, u"%d", number);
    return TLLIB_ERROR;
}

// A dimension's font: the font number of the dimension record (32 bits at
// 112) and that font's name in the model; 0 when a name or type was
// written, TLLIB_ERROR otherwise. The record is the checksum's own copy, whose
// size word may have been cleared: only its type is checked.
int dimFontNameAndType(const MSElement* dim, DgnModelRef* model, TChar* name, int* type)
{
    if (!dim || mdlElement_getType(dim) != ELMTYPE_Dimension)
        return TLLIB_ERROR;
    UInt32 font = dim->dim.font;
    bool written = false;
    if (name && DgnFontManager::GetFontName(name, 256, font, model) == SUCCESS)
        written = true;
    if (type && DgnFontManager::GetFontType(type, font, model) == SUCCESS)
        written = true;
    return written ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Sets the dimension's font (the font word of the dimension record).
// Always TLLIB_ERROR, as the host's dimension-edit result is not reported.
int dimSetFont(MSElement* dim, DgnModelRef* /*model*/, UInt32 font)
{
    if (dim && mdlElement_getType(dim) == ELMTYPE_Dimension)
        dim->dim.font = font;
    return TLLIB_ERROR;
}

// The sum of the lengths of a text's enter-data fields (the length byte of
// each 3-byte field record that follows the text); false when the fields
// cannot be read.
bool textEnterDataLengths(const MSElement* text, bool is3D, UInt32* sum)
{
    *sum = 0;
    int size = mdlElement_size(text);
    int countAt = ELM_OFFSET_3D2D(is3D, ElmText, edfCount);
    if (mdlElement_getType(text) != ELMTYPE_Text || size < countAt + 2)
        return false;
    UInt16 count = is3D ? text->text3d.edfCount : text->text2d.edfCount;
    int at = ELM_OFFSET_3D2D(is3D, ElmText, text) + text->text3d.numBytes;  // the text's bytes, same place in 2-D
    if (at + 3 * count > size)
        return false;
    for (int i = 0; i < count; ++i)
        *sum += text->bytes[at + 3 * i + 1];
    return true;
}

// The name of the element's line style as the host knows it: the name of a
// style defined in the file; the standard styles 0 to 7, ByLevel, ByCell and
// the cleared value -1 have none.
bool elementLineStyleName(const MSElement* element, DgnModelRef* model, TChar* name)
{
    name[0] = 0;
    Int32 style = element->hdr.dhdr.style;
    if ((style >= 0 && style <= 7) || style == -1 || style == STYLE_BYLEVEL || style == STYLE_BYCELL)
        return false;
    return mdlLineStyle_nameFromNumber(name, 512, style, model) == SUCCESS;
}

// The name of the level with that id in the model (512 units).
bool levelName(DgnModelRef* model, UInt32 levelId, TChar* name)
{
    name[0] = 0;
    return mdlLevel_getName(name, 512, model, static_cast<LevelId>(levelId)) == SUCCESS;
}

// Red, green and blue of an element colour in the model.
bool elementColorToRGB(UInt32 color, DgnModelRef* model, byte rgb[3])
{
    RgbColorDef def{};
    if (mdlColor_rgbColorFromRawColor(&def, color, model) != SUCCESS)
        return false;
    rgb[0] = def.red;
    rgb[1] = def.green;
    rgb[2] = def.blue;
    return true;
}

// A cell header marked as a point cell.
bool isPointCell(const MSElement* cell)
{
    return mdlElement_getType(cell) == ELMTYPE_CellHeader &&
           mdlElement_size(cell) >= ELM_OFFSET(ElmCell3d, cellFlags) + static_cast<int>(sizeof(UInt16)) &&
           (cell->cell3d.cellFlags & CELLFLAG_PointCell) != 0;
}

// ---- the element copy ----
UInt16 rd16(const byte* b, int at) { return static_cast<UInt16>(b[at] | b[at + 1] << 8); }
UInt32 rd32(const byte* b, int at)
{
    return static_cast<UInt32>(b[at]) | static_cast<UInt32>(b[at + 1]) << 8 | static_cast<UInt32>(b[at + 2]) << 16 |
           static_cast<UInt32>(b[at + 3]) << 24;
}
void wr16(byte* b, int at, UInt16 v)
{
    b[at] = static_cast<byte>(v);
    b[at + 1] = static_cast<byte>(v >> 8);
}
void wr32(byte* b, int at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<byte>(v >> (8 * i));
}
// Zeros over bytes from to end (not included).
void clear(byte* b, int from, int end) { std::memset(b + from, 0, static_cast<size_t>(end - from)); }

void fold(UInt32* checksum, int mode, const void* bytes, size_t length)
{
    if (mode == TLMATH_CHECKSUM_CRC32)
        *checksum = tlMath_calcCRC32(*checksum, bytes, length);
    else if (mode == TLMATH_CHECKSUM_SHA1)
        tlMath_calcSHA1(checksum, bytes, length, false);
}

// The first L bytes of the text's UTF-16 little-endian form, L its length in
// characters.
void foldHalfText(UInt32* checksum, int mode, const std::u16string& text)
{
    std::vector<byte> bytes(2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<byte>(text[i]);
        bytes[2 * i + 1] = static_cast<byte>(text[i] >> 8);
    }
    fold(checksum, mode, bytes.data(), text.size());
}

// The id as decimal text.
std::u16string idText(UInt64 id)
{
    TChar buf[32];
    tlTChar_sprintf(buf, u"%I64u", static_cast<unsigned long long>(id));
    return buf;
}

void logFlags(FILE* log, TLLIB_CHECKSUMFLAGS f)
{
    logLine(log,
            u"Checksum flags: biMatchLevel = %d, biMatchUnique = %d, biMatchModifyDate = %d, biMatchDependencies = %d, "
            u"biDontChecksumArchive = %d\n",
            f.biMatchLevel, f.biMatchUnique, f.biMatchModifyDate, f.biMatchDependencies, f.biDontChecksumArchive);
    logLine(log,
            u"                biFullTextLength = %d, biMatchLocked = %d, biMatchBSplineLevel = %d, biIgnoreTags = %d, "
            u"biMatchEDFCount = %d\n",
            f.biFullTextLength, f.biMatchLocked, f.biMatchBSplineLevel, f.biIgnoreTags, f.biMatchEDFCount);
    logLine(log,
            u"                biMatchFontNum = %d, biMatchFontName = %d, biClearSymbology = %d, biClearCoords = %d, "
            u"biClearCustomLineStyle = %d\n",
            f.biMatchFontNum, f.biMatchFontName, f.biClearSymbology, f.biClearCoords, f.biClearCustomLineStyle);
    logLine(log,
            u"                biClearCustomLineStyleName = %d, biClearSolidHole = %d, biDimHdrOnly = %d, "
            u"biClearHighColour = %d, biMatchRGBColour = %d\n",
            f.biClearCustomLineStyleName, f.biClearSolidHole, f.biDimHdrOnly, f.biClearHighColour, f.biMatchRGBColour);
    logLine(log,
            u"                biClearEDFColour = %d, biClearModTimeOnAllDepLinks = %d, biClearItemTypeText = %d, "
            u"biUnused = %d\n",
            f.biClearEDFColour, f.biClearModTimeOnAllDepLinks, f.biClearItemTypeText, f.biUnused);
}

void logChecksum(FILE* log, int mode, const UInt32* checksum, bool initial)
{
    if (mode == TLMATH_CHECKSUM_SHA1) {
        logLine(log,
                initial ? u"Initial checksum %04x %04x %04x %04x %04x. " : u"Final checksum %04x %04x %04x %04x %04x",
                checksum[0], checksum[1], checksum[2], checksum[3], checksum[4]);
    } else {
        logLine(log, initial ? u"Initial checksum %08X. " : u"Final checksum %08X", checksum[0]);
    }
}

// The hashed bytes as 16-bit words ("*" for a zero word) in three groups.
void logDump(FILE* log, const byte* b, int length)
{
    std::u16string line = u"ehdr: ";
    auto words = [&](int from, int to) {
        for (int at = from; at < to && at < length; at += 2) {
            UInt16 w = static_cast<UInt16>(b[at] | (at + 1 < length ? b[at + 1] << 8 : 0));
            TChar buf[8];
            if (w == 0)
                tlTChar_strcpy(buf, u"*");
            else
                tlTChar_sprintf(buf, u"%04X", w);
            line += buf;
            line += u' ';
        }
    };
    words(0, ELM_HEADER_SIZE);
    if (length > ELM_HEADER_SIZE) {
        line += u" dhdr: ";
        words(ELM_HEADER_SIZE, DISP_HEADER_END);
    }
    if (length > DISP_HEADER_END) {
        TChar head[64];
        tlTChar_sprintf(head, u" type-specific (%d bytes): ", length - DISP_HEADER_END);
        line += head;
        words(DISP_HEADER_END, length);
    }
    line += u'\n';
    // Long dumps go out in pieces that each fit a log line.
    for (size_t at = 0; at < line.size(); at += 4000)
        logLine(log, u"%s", line.substr(at, 4000).c_str());
}

// ---- the descriptor walks ----
struct WalkArgs
{
    bool geometry;
    UInt32* checksum;
    const TLLIB_CHECKSUMOPTIONS* options;
    int mode;
    FILE* log;
};

int checksumCallback(MSElement* element, void* arg, DgnModelRef* model, MSElementDescr* descriptor)
{
    WalkArgs* a = static_cast<WalkArgs*>(arg);
    if (!(element->ehdr.flags & ELMFLAG_Complex)) {
        tlMath_addCheckSumForElement(element, a->checksum, a->geometry, a->options, a->mode, model, a->log);
        return 0;
    }
    if (mdlElement_getType(element) != ELMTYPE_CellHeader)
        return 0;
    if (a->log) {
        TChar name[512];
        tlCell_extractName(name, element);
        logLine(a->log, u"Cell name: '%s'\n", name);
    }
    if (a->geometry)
        return 0;
    bool region = tlElm_isAssociativeRegion(element, model);
    bool point = isPointCell(element);
    if (!region && !point)
        return 0;
    if (region)
        tlMath_addChecksumForAssociativeRegion(element, a->checksum, false, a->options->flags, a->mode);
    if (point && descriptor && descriptor->h.firstComponent) {
        TLLIB_CHECKSUMOPTIONS nested = *a->options;
        nested.flags.biClearSymbology = 1;
        WalkArgs inner = *a;
        inner.options = &nested;
        MSElementDescr* first = descriptor->h.firstComponent;
        tlElm_modifyElementDescr(&first, model, 0, checksumCallback, &inner);
    }
    return 1;
}

struct LevelArgs
{
    UInt32* checksum;
    FILE* log;
};

int levelCallback(MSElement* element, void* arg, DgnModelRef* model, MSElementDescr*)
{
    LevelArgs* a = static_cast<LevelArgs*>(arg);
    int type = mdlElement_getType(element);
    if (!(element->ehdr.flags & ELMFLAG_Graphic) || type == ELMTYPE_BsplineKnot)
        return 0;
    UInt32 level = 0;
    if (mdlElement_getProperties(element, &level, nullptr, nullptr, nullptr, nullptr, nullptr) != SUCCESS || level == 0)
        return 0;
    TChar name[512];
    if (levelName(model, level, name)) {
        size_t units = tlTChar_strlen(name);
        std::vector<byte> bytes(2 * units);
        for (size_t i = 0; i < units; ++i) {
            bytes[2 * i] = static_cast<byte>(name[i]);
            bytes[2 * i + 1] = static_cast<byte>(name[i] >> 8);
        }
        *a->checksum = tlMath_calcCRC32(*a->checksum, bytes.data(), bytes.size());
        logLine(a->log, u"type = %02d, uiLevel = %05d (%s), checksum = %08X, unique ID: %ld\n", type, level, name,
                *a->checksum, static_cast<long>(element->ehdr.uniqueId));
    } else {
        logLine(a->log, u"type = %02d, uiLevel = %05d (LEVEL NOT FOUND!!!), checksum = %08X\n", type, level,
                *a->checksum);
    }
    return 0;
}

}  // namespace

// ---- CRC-32 ---------------------------------------------------------------------------------
UInt32 tlMath_calcCRC32(UInt32 crc, const void* bytes, size_t length)
{
    if (!bytes)
        return 0;
    const byte* p = static_cast<const byte*>(bytes);
    UInt32 c = ~crc;
    const auto& t = crcTables.t;
    while (length >= 8) {
        UInt32 lo = c ^ (static_cast<UInt32>(p[0]) | static_cast<UInt32>(p[1]) << 8 | static_cast<UInt32>(p[2]) << 16 |
                         static_cast<UInt32>(p[3]) << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        length -= 8;
    }
    while (length--)
        c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

UInt32 tlMath_calcCRCFromFile(UInt32 crc, const TChar* path)
{
    FILE* file = path ? tlFile_fopen(path, u"rb") : nullptr;
    if (!file)
        return crc;
    byte block[2048];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        crc = tlMath_calcCRC32(crc, block, n);
    std::fclose(file);
    return crc;
}

UInt32 tlMath_calcCRCFromTextFileExt(UInt32 crc, const TChar* path, int headLines, int tailLines)
{
    FILE* file = path ? tlFile_fopen(path, u"r") : nullptr;
    if (!file)
        return 0xFFFFFFFFu;
    long lineCount = 0;
    int ch;
    while ((ch = std::fgetc(file)) != EOF)
        if (ch == '\n')
            ++lineCount;
    if (static_cast<long>(headLines) + tailLines < lineCount) {
        std::rewind(file);
        long last = lineCount - tailLines;
        long number = 1;
        TChar line[2048];
        while (number <= last && tlTChar_fgets(line, 2048, file)) {
            size_t len = tlTChar_strlen(line);
            // Text mode: CR LF reads as LF.
            if (len >= 2 && line[len - 1] == u'\n' && line[len - 2] == u'\r') {
                line[len - 2] = u'\n';
                line[--len] = 0;
            }
            if (number > headLines && number < last)
                foldHalfText(&crc, TLMATH_CHECKSUM_CRC32, std::u16string(line, len));
            if (len && line[len - 1] == u'\n')
                ++number;
        }
    }
    std::fclose(file);
    return crc;
}

// ---- SHA-1 -------------------------------------------------------------------------------------
int tlMath_calcSHA1(UInt32 digest[5], const void* bytes, size_t length, bool chain)
{
    if (!digest || !bytes)
        return 0;
    size_t padded = ((length + 8) / 64 + 1) * 64;
    std::vector<byte> message(padded, 0);
    if (length)
        std::memcpy(message.data(), bytes, length);
    message[length] = 0x80;
    UInt64 bits = static_cast<UInt64>(length) * 8;
    for (int i = 0; i < 8; ++i)
        message[padded - 1 - i] = static_cast<byte>(bits >> (8 * i));
    for (size_t at = 0; at < padded; at += 64) {
        sha1Block(digest, sha1SavedState, message.data() + at);
        if (chain)
            std::memcpy(sha1SavedState, digest, sizeof sha1SavedState);
    }
    return 0;
}

// ---- the element checksum ---------------------------------------------------------------------
namespace {

// One element's checksum in the making: a copy of the element that the
// steps reduce in place, the hashed length and the extra text. The copy
// has room for the largest element and zeros behind it, so that a hashed
// length beyond the element reads zeros; it belongs to the call.
struct ElementDigest
{
    const MSElement* element;  // the element as given
    const TLLIB_CHECKSUMOPTIONS& options;
    const TLLIB_CHECKSUMFLAGS f;
    DgnModelRef* model;
    int type;
    int fullSize;  // bytes of the element, at most MAX_ELEMENT_SIZE
    std::vector<byte> bytes;
    byte* b;
    MSElement* copy;
    bool graphic, is3D;
    int fixedSize = 0;     // the type's memory size
    int length = 0;        // bytes hashed
    std::u16string extra;  // hashed after the copy on the geometry-free path
    bool colorCleared = false;
    byte rgb[3] = {};

    ElementDigest(const MSElement* el, const TLLIB_CHECKSUMOPTIONS& o, DgnModelRef* m)
        : element(el), options(o), f(o.flags), model(m), type(mdlElement_getType(el)),
          fullSize(std::min(mdlElement_size(el), MAX_ELEMENT_SIZE)),
          bytes(static_cast<size_t>(MAX_ELEMENT_SIZE) + 512, 0), b(bytes.data()), copy(reinterpret_cast<MSElement*>(b))
    {
        std::memcpy(b, el->bytes, static_cast<size_t>(fullSize));
        graphic = (rd16(b, ELMOFF_Flags) & ELMFLAG_Graphic) != 0;
        is3D = graphic && (rd16(b, ELMOFF_Props) & DISPPROP_3d) != 0;
    }
    int copyBytes() const { return static_cast<int>(bytes.size()); }
    void clearFlags(UInt16 bits) { wr16(b, ELMOFF_Flags, static_cast<UInt16>(rd16(b, ELMOFF_Flags) & ~bits)); }
    void clearProps(UInt16 bits) { wr16(b, ELMOFF_Props, static_cast<UInt16>(rd16(b, ELMOFF_Props) & ~bits)); }
    void clearTime() { clear(b, ELMOFF_LastModified, ELMOFF_LastModified + static_cast<int>(sizeof(double))); }
};

// Property bits the checksum never counts (bits 9, 10 and 14).
constexpr UInt16 PROPS_NotCounted = (1u << 9) | (1u << 10) | (1u << 14);
// Flag bits 6 and 7, and the archive bits 0 to 9.
constexpr UInt16 FLAGS_Unique = 0xC0;
constexpr UInt16 FLAGS_Archive = 0x3FF;

// A visible element loses the property bits that do not count and, when
// asked, its hole bit and a colour above the 256 indexed ones (whose red,
// green and blue may go to the extra text).
void clearDisplayBits(ElementDigest& d)
{
    if (!tlElm_isVisible(d.copy))
        return;
    d.clearProps(d.f.biClearSolidHole ? PROPS_NotCounted | DISPPROP_Hole : PROPS_NotCounted);
    if (!d.f.biClearHighColour)
        return;
    Int32 color = static_cast<Int32>(rd32(d.b, ELMOFF_Color));
    if (color <= 255 || color == -1 || color == -2)
        return;
    wr32(d.b, ELMOFF_Color, 0);
    d.colorCleared = true;
    if (d.f.biMatchRGBColour && elementColorToRGB(static_cast<UInt32>(color), d.model, d.rgb)) {
        TChar hex[16];
        tlTChar_sprintf(hex, u"%02X%02X%02X", d.rgb[0], d.rgb[1], d.rgb[2]);
        d.extra += hex;
    }
}

void clearLevelLockAndSymbology(ElementDigest& d)
{
    if (!d.f.biMatchLevel)
        wr32(d.b, ELMOFF_Level, 0);
    if (!d.f.biMatchLocked)
        d.clearFlags(ELMFLAG_Locked);
    if (d.f.biClearSymbology) {
        wr32(d.b, ELMOFF_Color, 0);
        wr32(d.b, ELMOFF_Weight, 0);
        wr32(d.b, ELMOFF_Style, 0);
    }
}

// A custom line style becomes -1; its name, in lower case, may go to the extra text.
void clearCustomLineStyle(ElementDigest& d)
{
    if (!d.f.biClearCustomLineStyle)
        return;
    Int32 style = static_cast<Int32>(rd32(d.b, ELMOFF_Style));
    if ((style < 0 || style > 7) && style != STYLE_BYLEVEL && style != STYLE_BYCELL)
        wr32(d.b, ELMOFF_Style, static_cast<UInt32>(-1));
    if (d.f.biClearCustomLineStyleName)
        return;
    TChar name[512];
    if (elementLineStyleName(d.copy, d.model, name) && name[0]) {
        tlTChar_strlwr(name);
        d.extra += name;
    }
}

// The font of a text or text node (the font word at fontAt): its name to
// the extra text, the word cleared unless font numbers count.
void takeTextFont(ElementDigest& d, int fontAt)
{
    if (d.f.biMatchFontName) {
        TChar fontName[256];
        textFontNameFromNumAndModel(fontName, static_cast<int>(rd32(d.b, fontAt)), -1, d.model);
        d.extra += fontName;
    }
    if (!d.f.biMatchFontNum)
        wr32(d.b, fontAt, 0);
}

// The font of a dimension: its name to the extra text when the model knows
// it, the font set to 0 unless font numbers count.
void takeDimensionFont(ElementDigest& d)
{
    TChar fontName[256];
    if (d.f.biMatchFontName && dimFontNameAndType(d.copy, d.model, fontName, nullptr) == TLLIB_SUCCESS)
        d.extra += fontName;
    if (!d.f.biMatchFontNum)
        dimSetFont(d.copy, d.model, 0);
}

// The element id, time, flag bits 6 and 7 and size word unless elements
// must be unique (the geometry-free path also the attribute offset and the
// 3-D bit; the component path keeps the time only when dates count), and
// the archive bits when archives do not count.
void clearUniqueness(ElementDigest& d, bool geometryFree)
{
    if (!d.f.biMatchUnique) {
        d.clearTime();
        clear(d.b, ELMOFF_UniqueId, ELMOFF_UniqueId + static_cast<int>(sizeof(UInt64)));
        d.clearFlags(FLAGS_Unique);
        wr32(d.b, ELMOFF_Size, 0);
        if (geometryFree) {
            wr32(d.b, ELMOFF_AttrOffset, 0);
            d.clearProps(DISPPROP_3d);
        }
    } else if (!geometryFree && !d.f.biMatchModifyDate) {
        d.clearTime();
    }
    if (d.f.biDontChecksumArchive)
        d.clearFlags(FLAGS_Archive);
}

// A dependent: an element with an attribute id of the options' list, or
// one the host finds a dependency linkage on.
bool isDependent(const ElementDigest& d)
{
    if (!d.f.biClearModTimeOnAllDepLinks)
        return mdlDependency_getLinkage(nullptr, 0, d.element, 10000, 1) == SUCCESS;
    int ids[TLLIB_CHECKSUM_MAXATTRIBUTEIDS];
    int n = static_cast<int>(std::min<UInt32>(d.options.numAttributeIds, TLLIB_CHECKSUM_MAXATTRIBUTEIDS));
    for (int i = 0; i < n; ++i)
        ids[i] = static_cast<int>(d.options.attributeIds[i]);
    return tlElm_hasAttributeIdInList(d.element, ids, n);
}

// The copy's first hashed-length bytes into the running value, then, when
// asked, the extra text; the hash log shows the values and the bytes.
void hashCopy(ElementDigest& d, UInt32* checksum, int mode, FILE* log, bool withExtra)
{
    UInt32 before[5];
    std::memcpy(before, checksum, (mode == TLMATH_CHECKSUM_SHA1 ? 5 : 1) * sizeof(UInt32));
    fold(checksum, mode, d.b, static_cast<size_t>(d.length));
    if (withExtra && !d.extra.empty())
        foldHalfText(checksum, mode, d.extra);
    if (!log)
        return;
    logLine(log, u"Element ID: %s, ", idText(d.element->ehdr.uniqueId).c_str());
    logChecksum(log, mode, before, true);
    if (!d.extra.empty())
        logLine(log, u"Extra checksum '%s'", d.extra.c_str());
    logChecksum(log, mode, checksum, false);
    logLine(log, mode == TLMATH_CHECKSUM_SHA1 ? u", Mem dump: (%d)\n" : u", Mem dump (%d): \n", d.length);
    logDump(log, d.b, d.length);
}

// The component path: the element as drawn, coordinates included; the
// extra text is not hashed here and the length has no lower bound.
void componentPath(ElementDigest& d, UInt32* checksum, int mode, FILE* log)
{
    if (d.type == ELMTYPE_Text || d.type == ELMTYPE_TextNode) {
        if (d.f.biFullTextLength)
            d.length = d.fullSize;
        takeTextFont(d, d.type == ELMTYPE_Text ? ELM_OFFSET(ElmText3d, font) : ELM_OFFSET(ElmTextNode3d, font));
    } else if (d.type == ELMTYPE_Dimension) {
        takeDimensionFont(d);
        if (d.f.biDimHdrOnly)
            d.length = DISP_HEADER_END;
    }
    clearUniqueness(d, false);
    if (!d.f.biMatchDependencies && isDependent(d)) {
        d.clearTime();
        d.length = DISP_HEADER_END;
    }
    if (!d.f.biMatchBSplineLevel && d.type == ELMTYPE_BsplineKnot)
        wr32(d.b, ELMOFF_Level, 0);
    hashCopy(d, checksum, mode, log, false);
}

// ---- the geometry-free path's hashed length by type ----
// Lengths that end inside a type's body: the headers and the vertex count
// of a point list; the headers, component words and count and the flags of
// a cell header; the types without a record here by their byte counts.
constexpr int HASHED_PointCount = ELM_OFFSET(ElmPointList3d, reserved);
constexpr int HASHED_CellFlags = ELM_OFFSET(ElmCell3d, classMap);
constexpr int HASHED_BsplineBoundary = 112;
constexpr int HASHED_SharedCell = 106;
static_assert(HASHED_PointCount == 108 && HASHED_CellFlags == 112);

// The coordinates of a text node (from its multipliers on; with
// biClearCoords also its line spacing), its font as on the component path.
void textNodeLength(ElementDigest& d)
{
    clear(d.b, ELM_OFFSET(ElmTextNode3d, lengthMult), d.is3D ? sizeof(ElmTextNode3d) : sizeof(ElmTextNode2d));
    if (d.f.biClearCoords)
        clear(d.b, ELM_OFFSET(ElmTextNode3d, lineSpacing), ELM_OFFSET(ElmTextNode3d, lengthMult));
    takeTextFont(d, ELM_OFFSET(ElmTextNode3d, font));
}

void ellipseLength(ElementDigest& d)
{
    clear(d.b, ELM_OFFSET(ElmEllipse3d, primary), d.is3D ? sizeof(ElmEllipse3d) : sizeof(ElmEllipse2d));
}

void arcLength(ElementDigest& d)
{
    clear(d.b, ELM_OFFSET(ElmArc3d, startAngle), d.is3D ? sizeof(ElmArc3d) : sizeof(ElmArc2d));
}

// A text: its coordinates (multipliers to slant) cleared, its font as on the
// component path; the length from its enter-data fields (with M the fixed
// size: M - 2 with their summed lengths in place of the text, else M - 8;
// without fields M plus the text's bytes less 6 in 3-D); nothing when it is
// invisible.
void textLength(ElementDigest& d)
{
    const int edfCountAt = ELM_OFFSET_3D2D(d.is3D, ElmText, edfCount);
    clear(d.b, ELM_OFFSET(ElmText3d, lengthMult), edfCountAt);
    takeTextFont(d, ELM_OFFSET(ElmText3d, font));
    const int m = d.fixedSize;
    if (rd16(d.b, edfCountAt) > 0) {
        if (d.f.biClearEDFColour)
            wr32(d.b, ELMOFF_Color, 0);
        if (d.f.biMatchEDFCount) {
            d.length = m - 2;
            UInt32 sum = 0;
            if (!textEnterDataLengths(d.element, d.is3D, &sum))
                sum = 0;
            wr32(d.b, ELM_OFFSET_3D2D(d.is3D, ElmText, text), sum);
        } else {
            d.length = m - 8;
        }
        if (d.is3D)
            wr16(d.b, ELM_OFFSET(ElmText3d, numBytes), 0);
    } else if (d.is3D) {
        d.length = m + rd16(d.b, ELM_OFFSET(ElmText3d, numBytes)) - 6;
    }
    if (rd16(d.b, ELMOFF_Props) & DISPPROP_Invisible)
        d.length = 0;
}

void dimensionLength(ElementDigest& d)
{
    if (d.f.biClearCoords || d.f.biDimHdrOnly)
        d.length = DISP_HEADER_END;
    else
        takeDimensionFont(d);
}

void tagLength(ElementDigest& d) { d.length = d.f.biIgnoreTags ? 0 : DISP_HEADER_END; }

enum class Hashed
{
    Unchanged,  // the smaller of the size and the fixed size
    Bytes,      // the bytes given
    AtMost,     // the smaller of the length and the bytes given
    ByType,     // the type's own step
};
struct TypeLength
{
    int type;
    Hashed rule;
    int bytes;
    void (*step)(ElementDigest&);
};
// Any type not listed: the element header only.
const TypeLength GEOMETRY_FREE_LENGTHS[] = {
    {ELMTYPE_LibraryCell, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_ComplexChain, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_ComplexShape, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_Surface, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_BsplineSurface, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_BsplineCurve, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_RasterHeader, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_RasterComponent, Hashed::Unchanged, 0, nullptr},
    {ELMTYPE_CellHeader, Hashed::Bytes, HASHED_CellFlags, nullptr},
    {ELMTYPE_BsplineBoundary, Hashed::Bytes, HASHED_BsplineBoundary, nullptr},
    {ELMTYPE_Line, Hashed::Bytes, DISP_HEADER_END, nullptr},
    {ELMTYPE_Cone, Hashed::Bytes, DISP_HEADER_END, nullptr},
    {ELMTYPE_LineString, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_Shape, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_Curve, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_Conic, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_BsplinePole, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_PointString, Hashed::Bytes, HASHED_PointCount, nullptr},
    {ELMTYPE_GroupData, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_DigitizerSetup, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_FileHeader, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_LevelSymbology, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_Solid, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_SharedCellDef, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_MultiLine, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_Reserved44, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_ApplicationData, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_Raster, Hashed::AtMost, DISP_HEADER_END, nullptr},
    {ELMTYPE_BsplineKnot, Hashed::Bytes, ELM_HEADER_SIZE, nullptr},
    {ELMTYPE_BsplineWeight, Hashed::Bytes, ELM_HEADER_SIZE, nullptr},
    {ELMTYPE_SharedCell, Hashed::Bytes, HASHED_SharedCell, nullptr},
    {ELMTYPE_Dimension, Hashed::ByType, 0, dimensionLength},
    {ELMTYPE_Tag, Hashed::ByType, 0, tagLength},
    {ELMTYPE_TextNode, Hashed::ByType, 0, textNodeLength},
    {ELMTYPE_Ellipse, Hashed::ByType, 0, ellipseLength},
    {ELMTYPE_Arc, Hashed::ByType, 0, arcLength},
    {ELMTYPE_Text, Hashed::ByType, 0, textLength},
};

void geometryFreeLength(ElementDigest& d)
{
    const TypeLength* entry = nullptr;
    for (const TypeLength& t : GEOMETRY_FREE_LENGTHS)
        if (t.type == d.type)
            entry = &t;
    if (!entry) {
        d.length = ELM_HEADER_SIZE;
        return;
    }
    switch (entry->rule) {
    case Hashed::Unchanged: break;
    case Hashed::Bytes: d.length = entry->bytes; break;
    case Hashed::AtMost: d.length = std::min(d.length, entry->bytes); break;
    case Hashed::ByType: entry->step(d); break;
    }
}

// The geometry-free path: the element without its range, display words,
// class and (by type) coordinates; a zero length adds nothing, any other at
// least the element header, then the extra text.
void geometryFreePath(ElementDigest& d, UInt32* checksum, int mode, FILE* log)
{
    if (d.graphic) {
        clear(d.b, ELMOFF_Range, ELMOFF_Range + static_cast<int>(sizeof(DRange3dRec)));
        clear(d.b, ELMOFF_GraphicGroup, ELMOFF_Props);
        d.clearProps(DISPPROP_ClassMask);
    }
    clearUniqueness(d, true);
    geometryFreeLength(d);
    d.length = std::min(d.length, d.copyBytes());
    if (d.length <= 0) {
        logLine(log, u"element ID %ld type %d has checksum size of zero\n", static_cast<long>(d.element->ehdr.uniqueId),
                d.type);
        return;
    }
    d.length = std::max(d.length, ELM_HEADER_SIZE);
    hashCopy(d, checksum, mode, log, true);
}

void logElement(FILE* log, const MSElement* element, const UInt32* checksum, TLLIB_CHECKSUMFLAGS f)
{
    logFlags(log, f);
    logLine(log, u"Elm ID = %s, checksum = %08X\n", idText(element->ehdr.uniqueId).c_str(), checksum[0]);
    const Elm_hdr& h = element->ehdr;
    logLine(log, u"elmSP type %d, ehdr: %d %d %d %d %d %d %d %d %d\n", mdlElement_getType(element), h.flags,
            h.elementSize, h.attrOffset, h.level, (h.flags & ELMFLAG_Locked) != 0, (h.flags & ELMFLAG_Graphic) != 0,
            (h.flags & ELMFLAG_Complex) != 0, (h.flags & ELMFLAG_Component) != 0, (h.flags & ELMFLAG_Deleted) != 0);
}

// The copy's type, size, property bits, class and symbology as hashed.
void logReduced(FILE* log, const ElementDigest& d, const UInt32* checksum)
{
    UInt16 props = rd16(d.b, ELMOFF_Props);
    logLine(log,
            u"\nelm type %d, size %d, props.s = %d, props.b = %d, props.h = %d, props.p = %d, class = %d, "
            u"reserved = %d, sym = %d %d %d",
            d.type, d.fullSize, (props >> 15) & 1, (props >> 10) & 1, (props >> 7) & 1, (props >> 9) & 1,
            props & DISPPROP_ClassMask, rd16(d.b, ELMOFF_DispReserved), static_cast<Int32>(rd32(d.b, ELMOFF_Style)),
            rd32(d.b, ELMOFF_Weight), static_cast<Int32>(rd32(d.b, ELMOFF_Color)));
    if (d.colorCleared)
        logLine(log, u" (%02X,%02X,%02X)", d.rgb[0], d.rgb[1], d.rgb[2]);
    logLine(log, u", checksum %08X\n", checksum[0]);
}

}  // namespace

void tlMath_addCheckSumForElement(const MSElement* element, UInt32* checksum, bool geometry,
                                  const TLLIB_CHECKSUMOPTIONS* options, int mode, DgnModelRef* model, FILE* log)
{
    if (!element || !checksum || !options)
        return;
    if (log)
        logElement(log, element, checksum, options->flags);
    ElementDigest d(element, *options, model);
    clearDisplayBits(d);
    clearLevelLockAndSymbology(d);
    clearCustomLineStyle(d);
    d.fixedSize = tlElm_getMemorySize(d.copy, d.is3D);
    d.length = std::min(d.fullSize, d.fixedSize);
    if (geometry && !d.f.biClearCoords)
        componentPath(d, checksum, mode, log);
    else
        geometryFreePath(d, checksum, mode, log);
    if (log)
        logReduced(log, d, checksum);
}

int tlMath_addCheckSumForElmDescr(MSElementDescr* descriptor, DgnModelRef* model, bool geometry, UInt32* checksum,
                                  const TLLIB_CHECKSUMOPTIONS* options, int mode, FILE* log)
{
    if (!descriptor || !checksum)
        return TLLIB_ERROR;
    if (!options)
        return TLLIB_ERROR;
    int type = mdlElement_getType(&descriptor->el);
    int filePos = static_cast<int>(elementRef_getFilePos(descriptor->h.elementRef));
    if (log) {
        TChar name[512] = {};
        mdlModelRef_getModelName(model, name, 512);
        logLine(log, u"\n***********Start of Hash Log for ElemDescr of type %d at filepos %d ************\n", type,
                filePos);
        logLine(log, u"'%s', ElmDSP = %p, checksum = %08X\n", name, static_cast<void*>(descriptor), checksum[0]);
        logLine(log, u"Elm_hdr size = %d bytes. Disp_hdr size = %d. Total Header size = %d bytes\n", ELM_HEADER_SIZE,
                DISP_HEADER_END - ELM_HEADER_SIZE, DISP_HEADER_END);
    }
    WalkArgs args{geometry, checksum, options, mode, log};
    MSElementDescr* chain = descriptor;
    int status = tlElm_modifyElementDescr(&chain, model, 0, checksumCallback, &args);
    logLine(log, u"\n***********End of Hash Log for ElemDescr of type %d at filepos %d ************\n", type, filePos);
    return status;
}

int tlMath_addChecksumForAssociativeRegion(const MSElement* element, UInt32* checksum, bool skip,
                                           TLLIB_CHECKSUMFLAGS /*flags*/, int mode)
{
    if (skip || !element || !checksum)
        return TLLIB_SUCCESS;
    PatternParams* params = PatternParams::Create();
    if (!params)
        return TLLIB_SUCCESS;
    std::vector<DwgHatchDefLine> hatchLines(50);
    if (mdlPattern_extractAssociative2(params, hatchLines.data(), 50, element, mdlModelRef_getActive()) == SUCCESS) {
        TChar text[1024];
        std::u16string settings;
        if (params->cellId != 0) {
            tlTChar_sprintf(text, u"%d", static_cast<int>(params->cellId));
            settings += text;
        } else {
            settings += params->cellName;
        }
        tlTChar_sprintf(text, u"%lu%ld%ld%lu%lu%lu%hd", static_cast<unsigned long>(params->modifiers),
                        static_cast<long>(params->minLine), static_cast<long>(params->maxLine),
                        static_cast<unsigned long>(params->color), static_cast<unsigned long>(params->weight),
                        static_cast<unsigned long>(static_cast<UInt32>(params->style)),
                        static_cast<int>(params->holeStyle));
        settings += text;
        foldHalfText(checksum, mode, settings);
    }
    params->Release();
    return TLLIB_SUCCESS;
}

int tlMath_addChecksumForCellLevels(MSElementDescr* descriptor, DgnModelRef* model, UInt32* checksum, FILE* log)
{
    if (!descriptor || !checksum)
        return TLLIB_ERROR;
    logLine(log, u"\n*********** Cell checksum at %s ************\n", tlMisc_getAsciiTime());
    LevelArgs args{checksum, log};
    MSElementDescr* chain = descriptor;
    return tlElm_modifyElementDescr(&chain, model, 0, levelCallback, &args);
}

// ---- the password hash ----------------------------------------------------------------------
UInt32 tlMath_encodeAString(const char* text)
{
    if (!text || !text[0])
        return 0;
    UInt32 value = encodeMultipliers[14 + 2] * encodeMultipliers[14 + 4] * encodeMultipliers[14 + 6] *
                   encodeMultipliers[14 + 8] * encodeMultipliers[14 + 10];
    for (UInt32 i = 0; text[i]; ++i) {
        int b = static_cast<signed char>(text[i]);
        value = value * encodeMultipliers[14 + b % 15] + i;
    }
    return value;
}

// ---- the hash log ------------------------------------------------------------------------------
bool tlMath_openHashLog(const TChar* name, FILE** file)
{
    if (!file || *file)
        return false;
    TChar folder[1024] = {};
    if (tlConfig_getString(u"TRELVAMOND_LOG_FILE_DIR", folder, 1023) != TLLIB_SUCCESS || !folder[0])
        return false;
    tlFile_ensurePathExists(folder, true);
    std::u16string fileName = cleanNamePart(name) + u"_" + cleanNamePart(tlMisc_getMSFormatString(false)) + u".log";
    TChar path[2048];
    tlFile_appendPaths(path, folder, fileName.c_str(), false, 2047);
    FILE* log = tlFile_fopen(path, u"a");
    if (!log)
        return false;
    logLine(log, u"\n*********** Open Hashlog at %s ************\n", tlMisc_getAsciiTime());
    *file = log;
    return true;
}

void tlMath_closeHashLog(FILE** file)
{
    if (!file || !*file)
        return;
    logLine(*file, u"\n*********** Close Hashlog at %s ************\n", tlMisc_getAsciiTime());
    std::fclose(*file);
    *file = nullptr;
}
