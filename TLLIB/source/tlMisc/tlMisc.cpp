#include "tlMisc.h"

#include "mdlCnv.h"
#include "tlTChar.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>

// ---- numeric locale ----

int tlMisc_getLocaleDecimalSeparator(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    const char* radix = nl_langinfo(RADIXCHAR);
    // Capacity 4: at most 3 units and the terminator.
    if (!radix || !*radix || mdlCnv_convertMultibyteToUnicode(radix, -1, out, 4) < 2) {
        out[0] = u'.';
        out[1] = 0;
    }
    return TLLIB_SUCCESS;
}

void tlMisc_setNumericLocale(const char* locale, char* savedName)
{
    if (savedName) {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        savedName[0] = 0;
        if (current) {
            std::strncpy(savedName, current, 31);
            savedName[31] = 0;
        }
    }
    if (locale)
        std::setlocale(LC_NUMERIC, locale);
}

void tlMisc_restoreNumericLocale(const char* savedName)
{
    if (savedName && *savedName)
        std::setlocale(LC_NUMERIC, savedName);
}

// ---- time texts ----

namespace {

// Copies the ctime text of now without its line feed; false when the time
// cannot be had.
bool currentTimeText(TChar* out /* 26 units */)
{
    Int64 now = static_cast<Int64>(std::time(nullptr));
    const TChar* text = tlTChar_ctime(&now);
    out[0] = 0;
    if (!text)
        return false;
    int n = 0;
    for (; n < 25 && text[n] && text[n] != u'\n'; ++n)
        out[n] = text[n];
    out[n] = 0;
    return true;
}

}  // namespace

TChar* tlMisc_getAsciiTime()
{
    static TChar buffer[26];
    currentTimeText(buffer);
    return buffer;
}

char* tlMisc_getAsciiTimeA()
{
    static char buffer[32];
    TChar wide[26];
    currentTimeText(wide);
    mdlCnv_convertUnicodeToMultibyte(wide, -1, buffer, sizeof buffer);
    return buffer;
}

// ---- text of a host value ----

#include "msValueDescr.h"

int tlMisc_getStringFromValueDescr(TChar* out, size_t size, const ValueDescr* value)
{
    if (!out || size == 0)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!value)
        return TLLIB_ERROR;
    size_t limit = size - 1;
    const auto& v = value->value;
    int type = value->formatType;
    if (type < 0) {
        tlTChar_snprintf(out, limit, u"Array of type %d (%0X)", type, type);
        return TLLIB_ERROR;
    }
    switch (type) {
    case VALUEFMT_Int16: tlTChar_snprintf(out, limit, u"%hd", static_cast<int>(v.sShortFormat)); break;
    case VALUEFMT_Int32: tlTChar_snprintf(out, limit, u"%ld", static_cast<long>(v.sLongFormat)); break;
    case VALUEFMT_Double:
    case VALUEFMT_Double8: tlTChar_snprintf(out, limit, u"%lf", v.doubleFormat); break;
    case VALUEFMT_Char: tlTChar_snprintf(out, limit, u"%c", static_cast<int>(static_cast<unsigned char>(v.charFormat))); break;
    case VALUEFMT_UInt16: tlTChar_snprintf(out, limit, u"%hu", static_cast<unsigned>(v.uShortFormat)); break;
    case VALUEFMT_UInt32: tlTChar_snprintf(out, limit, u"%lu", static_cast<unsigned long>(v.uLongFormat)); break;
    case VALUEFMT_Int64: tlTChar_snprintf(out, limit, u"%lld", static_cast<long long>(v.int64Format)); break;
    case VALUEFMT_Pointer: tlTChar_snprintf(out, limit, u"%p", v.voidPFormat); break;
    case VALUEFMT_WString: tlTChar_snprintf(out, limit, u"%s", v.stringFormat); break;
    case VALUEFMT_UInt64: tlTChar_snprintf(out, limit, u"%llu", static_cast<unsigned long long>(v.uint64Format)); break;
    default: return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}
