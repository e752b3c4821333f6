// Helpers shared by the string modules (see tlStringInternal.h).
#include "tlStringInternal.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <new>
#include <vector>

#include "mdlString.h"
#include "tlConv.h"
#include "tlMath.h"

namespace tlStringInternal {

TChar upperUnit(TChar c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    wint_t u = std::towupper(static_cast<wint_t>(c));
    return u <= 0xFFFF ? static_cast<TChar>(u) : c;
}

TChar upperLetter(TChar c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || !std::iswalpha(static_cast<wint_t>(c)))
        return c;
    return upperUnit(c);
}

size_t narrowBoundary(const char* text, size_t length, size_t max)
{
    return tlConv_wholeNarrow(std::string_view(text, length), max);
}

namespace {

// Units a value's text may take: every digit of the largest double (309),
// sign and point, and the decimals asked for (a negative count asks for
// significant figures, which may add as many decimals again as a small
// value has leading zeros).
size_t valueTextUnits(int decimals)
{
    long long d = decimals < 0 ? -static_cast<long long>(decimals) : decimals;
    return 700 + static_cast<size_t>(d);
}

void formatDoubleValue(TChar* out, double value, int decimals, bool workingUnits)
{
    out[0] = 0;
    if (workingUnits) {
        if (mdlString_fromUors(out, value) != SUCCESS)
            out[0] = 0;
        tlMath_trimDoubleAsTString(out, 1);
    } else {
        tlMath_formatDoubleAsString(out, value, 1, decimals);
    }
}

}  // namespace

bool formatDoubleRange(std::u16string& lowText, std::u16string& highText, double low, double high, int decimals,
                       bool workingUnits)
{
    std::vector<TChar> buffer;
    try {
        buffer.assign(valueTextUnits(decimals), 0);
        formatDoubleValue(buffer.data(), low, decimals, workingUnits);
        lowText = buffer.data();
        highText.clear();
        if (low < high) {
            formatDoubleValue(buffer.data(), high, decimals, workingUnits);
            highText = buffer.data();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace tlStringInternal
