// comSymbMatchTypes: element-type lists and user-data signatures.
#include "comSymbMatchTypes.h"

#include <cstring>
#include <string>

#include "tlTChar.h"

int comSymb_buildMatchTypesString(TChar* out, const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!settings)
        return TLLIB_ERROR;
    std::string text;
    int type = 0;
    while (type < FEATURE_ELMTYPE_COUNT)
    {
        if (!settings->elmTypeMask[type])
        {
            ++type;
            continue;
        }
        int last = type;
        while (last + 1 < FEATURE_ELMTYPE_COUNT && settings->elmTypeMask[last + 1])
            ++last;
        if (!text.empty())
            text += ',';
        text += std::to_string(type);
        if (last > type)
            text += '-' + std::to_string(last);
        type = last + 1;
    }
    if (text.empty())
        return TLLIB_ERROR;
    tlTChar_frommbs(out, text.c_str(), 512);
    return TLLIB_SUCCESS;
}

int comSymb_buildMatchTypesFromString(const TChar* text, TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!text || !settings)
        return TLLIB_ERROR;
    std::memset(settings->elmTypeMask, 0, sizeof(settings->elmTypeMask));
    const TChar* p = text;
    auto number = [&p](long& value) {
        while (*p == ' ')
            ++p;
        if (*p < '0' || *p > '9')
            return false;
        value = 0;
        while (*p >= '0' && *p <= '9')
        {
            if (value < 100000)
                value = value * 10 + (*p - '0');
            ++p;
        }
        while (*p == ' ')
            ++p;
        return true;
    };
    while (*p)
    {
        long first = 0;
        if (!number(first))
        {
            // Not a number: the character is passed over, but not the
            // terminator that trailing blanks led to.
            if (*p)
                ++p;
            continue;
        }
        long last = first;
        if (*p == '-')
        {
            ++p;
            if (!number(last))
                last = first;
        }
        for (long type = first; type <= last; ++type)
            if (type >= 0 && type < FEATURE_ELMTYPE_COUNT)
                settings->elmTypeMask[type] = 1;
        if (*p == ',' || *p == ';')
            ++p;
    }
    return TLLIB_SUCCESS;
}

// Not known yet: no signature is recognised.
int comSymb_getUserDataTypeFromSig(unsigned int signature)
{
    (void)signature;
    return 0;
}

int comSymb_getThirdPartyType(unsigned int linkageId)
{
    (void)linkageId;
    return 0;
}
