// comSymbMatchTypes: the element-type list of a feature (Match_Types).
#include "comSymbMatchTypes.h"

#include <cstring>

#include "feature.h"
#include "mainSettings.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {
// Bit n - 1 of the mask stands for element type n.
constexpr int MATCH_MASK_BYTES = 32;  // 256 types

// A list of numbers and runs: digits, "-", "," and blanks, at least one
// digit. tlString_buildBitMaskFromString takes more (and answers 0 for
// what it cannot read), so the text is judged here.
bool isRangeList(const TChar* text)
{
    bool digit = false;
    for (const TChar* p = text; *p; ++p) {
        if (*p >= u'0' && *p <= u'9')
            digit = true;
        else if (*p != u'-' && *p != u',' && *p != u' ')
            return false;
    }
    return digit;
}
}  // namespace

int comSymb_buildMatchTypesString(TChar* out, const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!settings)
        return TLLIB_ERROR;
    byte mask[MATCH_MASK_BYTES] = {};
    bool any = false;
    for (int type = 1; type < FEATURE_ELMTYPE_COUNT; ++type)
        if (settings->elmTypeMask[type]) {
            mask[(type - 1) / 8] |= byte(1 << ((type - 1) % 8));
            any = true;
        }
    if (!any)
        return TLLIB_ERROR;
    return tlString_buildStringFromBitMask(out, mask, MATCH_MASK_BYTES, 1);
}

int comSymb_buildMatchTypesFromString(const TChar* text, TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!text || !settings || !isRangeList(text))
        return TLLIB_ERROR;
    byte mask[MATCH_MASK_BYTES] = {};
    if (tlString_buildBitMaskFromString(mask, text, MATCH_MASK_BYTES, 1) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    bool closedAsLinear = gSettings.config.bCheckShapesAsLinear != 0;
    bool open = settings->symbology.isOpen != 0;
    std::memset(settings->elmTypeMask, 0, sizeof(settings->elmTypeMask));
    for (int type = 1; type < FEATURE_ELMTYPE_COUNT; ++type)
        settings->elmTypeMask[type] =
            (mask[(type - 1) / 8] & (1 << ((type - 1) % 8))) &&
                    feature_allowElmTypeByFeatureType(type, settings->featureType, open, closedAsLinear)
                ? 1
                : 0;
    if (settings->elmTypeMask[ELMTYPE_SharedCell])
        settings->elmTypeMask[ELMTYPE_SharedCellDef] = 1;
    return TLLIB_SUCCESS;
}
