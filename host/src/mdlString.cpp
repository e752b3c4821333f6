/*
 * Converts distances and points between UORs and text, using the units and precision of the active
 * model. Output is a plain number in master units, while input may also be split by colons into
 * master units, sub units and UORs. Points are written by formatting their coordinates one after
 * another with the distance function.
 */
#include "mdlString.h"

#include "mdlCnv.h"
#include "mdlModelRef.h"
#include "msModel.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <string>

namespace {

// The last two digits of the precision give the decimals: 103 means 3, 205 means 5, and 302 means
// 2 in scientific notation. Values outside the three ranges fall back to 4 decimals.
int decimalsOf(int precision, bool& scientific)
{
    scientific = false;
    if (precision >= 100 && precision <= 199)
        return precision - 100;
    if (precision >= 200 && precision <= 299)
        return precision - 200;
    if (precision >= 300 && precision <= 308) {
        scientific = true;
        return precision - 300;
    }
    return 4;
}

// The current C runtime locale's decimal point as one UTF-16 unit ('.' when it
// is not a single unit).
WChar localeDecimalPoint()
{
    const char* radix = nl_langinfo(RADIXCHAR);
    WChar wide[4] = {};
    // A result of 2 is one unit and its terminator.
    if (radix && *radix && mdlCnv_convertMultibyteToUnicode(radix, -1, wide, 4) == 2)
        return wide[0];
    return u'.';
}

}  // namespace

StatusInt mdlString_fromUors(WChar* out, double uors)
{
    if (!out)
        return ERROR;
    // Emptied before the first check that can fail on the model, so the caller has a valid string
    // even after ERROR. The buffer must hold MDLSTRING_UORS_SIZE units.
    out[0] = 0;
    DgnModelRefP model = mdlModelRef_getActive();
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    double perMaster = mdlModelRef_getUorPerMaster(model);
    if (!info || perMaster == 0.0)
        return ERROR;
    bool scientific;
    int decimals = decimalsOf(info->linearPrecision, scientific);
    double value = uors / perMaster;
    char text[MDLSTRING_UORS_SIZE];
    int n = std::snprintf(text, sizeof text, scientific ? "%.*e" : "%.*f", decimals, value);
    // A length that reaches the buffer size means the text was cut off. Scientific notation with
    // at most 16 decimals is then written over it.
    if (n < 0 || n >= static_cast<int>(sizeof text))
        std::snprintf(text, sizeof text, "%.*e", decimals > 16 ? 16 : decimals, value);
    mdlCnv_convertMultibyteToUnicode(text, -1, out, MDLSTRING_UORS_SIZE);
    return SUCCESS;
}

StatusInt mdlString_toUors(double* uors, const WChar* text)
{
    if (!uors || !text)
        return ERROR;
    DgnModelRefP model = mdlModelRef_getActive();
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    if (!info)
        return ERROR;
    // snprintf writes the locale's decimal point, so text from mdlString_fromUors can be read back
    // only if that is accepted beside '.'.
    const WChar point = localeDecimalPoint();
    const WChar* p = text;
    auto blank = [](WChar c) { return c == u' ' || c == u'\t'; };
    while (blank(*p))
        ++p;
    bool negative = false;
    // The sign covers the whole value: "-1:2" is minus the sum of both fields.
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    double parts[3] = {0.0, 0.0, 0.0};
    int count = 0;
    bool anyDigit = false;
    for (;;) {
        std::string number;
        bool seenPoint = false;
        for (; *p; ++p) {
            if (*p >= u'0' && *p <= u'9') {
                number += static_cast<char>(*p);
                anyDigit = true;
            } else if ((*p == u'.' || *p == point) && !seenPoint) {
                // from_chars knows only '.', whichever mark was typed.
                number += '.';
                seenPoint = true;
            } else {
                break;
            }
        }
        if (number == ".")
            return ERROR;
        // An empty field keeps its 0, so ":5" means 5 sub units.
        if (!number.empty()) {
            auto res = std::from_chars(number.data(), number.data() + number.size(), parts[count]);
            if (res.ec != std::errc())
                return ERROR;
        }
        ++count;
        if (*p != u':')
            break;
        // A colon after the third field would open a fourth, for which parts has no room.
        if (count == 3)
            return ERROR;
        ++p;
    }
    while (blank(*p))
        ++p;
    if (*p || !anyDigit)
        return ERROR;
    // With 10 sub units per master unit and 100 UORs per sub unit, "1:2:3" gives 1000 + 200 + 3 =
    // 1203.
    double value = parts[0] * info->subPerMaster * info->uorPerSub + parts[1] * info->uorPerSub + parts[2];
    *uors = negative ? -value : value;
    return SUCCESS;
}

// ---- points as text ---------------------------------------------------------------

StatusInt mdlString_fromPoint(WChar* out, const DPoint3d* point, int option)
{
    if (!out || !point)
        return ERROR;
    out[0] = 0;
    const double coordinates[3] = {point->x, point->y, point->z};
    const int count = mdlModelRef_is3D(mdlModelRef_getActive()) ? 3 : 2;
    // Collected here first, so that out stays empty if a coordinate fails.
    WString text;
    for (int i = 0; i < count; ++i) {
        WChar one[MDLSTRING_UORS_SIZE];
        if (mdlString_fromUors(one, coordinates[i]) != SUCCESS)
            return ERROR;
        if (i > 0)
            text += option == 1 ? u", " : u",";
        text += one;
    }
    text.copy(out, text.size());
    // WString's copy adds no terminator. The caller's buffer must have room for two or three
    // numbers, their separators and this 0.
    out[text.size()] = 0;
    return SUCCESS;
}
