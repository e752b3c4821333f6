// featureDefaults: the defaults of a feature.
#include "featureDefaults.h"

#include <cstring>
#include <initializer_list>

#include "feature.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "tlString.h"
#include "tlTChar.h"

namespace
{
void mark(TLLIB_SYMBOLOGYDIALOG* body, std::initializer_list<int> types)
{
    for (int t : types)
        body->elmTypeMask[t] = 1;
}
}  // namespace

int featureDefaults_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body, int featureType, bool closedAsLinear)
{
    if (!body)
        return TLLIB_ERROR;
    body->featureType = featureType;
    switch (featureType)
    {
        case FEATURE_TYPE_CELL: mark(body, {2, 34, 35}); break;
        case FEATURE_TYPE_LINEAR:
            mark(body, {3, 4, 11, 12, 16, 27});
            if (closedAsLinear)
                mark(body, {6, 14, 15});
            break;
        case FEATURE_TYPE_SHAPE: mark(body, {6, 14, 15, 27}); break;
        case FEATURE_TYPE_TEXT: mark(body, {7, 17, 37}); break;
        case FEATURE_TYPE_DIMENSION: mark(body, {33}); break;
        case FEATURE_TYPE_NOTE: mark(body, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 27, 33}); break;
        case FEATURE_TYPE_HATCH: mark(body, {2, 3, 4, 6, 11, 12, 14, 15, 16, 27}); break;
        case FEATURE_TYPE_SOLID: mark(body, {2, 18, 19, 23, 24, 105}); break;
        case FEATURE_TYPE_ANY:
            mark(body, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 18, 19, 23, 24, 27, 33, 34, 35, 37, 105});
            break;
        default: break;
    }
    return TLLIB_SUCCESS;
}

int featureDefaults_getElmTypeFromFeatureType(int featureType)
{
    switch (featureType)
    {
        case FEATURE_TYPE_CELL:
        case FEATURE_TYPE_NOTE:
        case FEATURE_TYPE_HATCH: return 2;
        case FEATURE_TYPE_LINEAR:
        case FEATURE_TYPE_ANY: return 4;
        case FEATURE_TYPE_SHAPE: return 6;
        case FEATURE_TYPE_TEXT: return 17;
        case FEATURE_TYPE_DIMENSION: return 33;
        case FEATURE_TYPE_SOLID: return 19;
        default: return 0;
    }
}

int feature_setDefaultOptions(TLLIB_SYMBOLOGYFEATURE* record, bool valueToggles, bool typeWord,
                              bool resetToggles, bool rebuildKeyins, bool takeActiveSettings, bool elementMask)
{
    if (!record)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG* body = &record->settings;
    if (resetToggles)
        std::memset(reinterpret_cast<byte*>(body) + FEATURE_TOGGLE_BLOCK_OFFSET, 0, FEATURE_TOGGLE_BLOCK_SIZE);
    if (rebuildKeyins)
        body->keyin[0] = 0;
    body->keyinOrder = -1;
    if (feature_isGroup(record))
        return TLLIB_SUCCESS;
    if (elementMask)
        featureDefaults_setElmTypeMask(body, body->featureType, gSettings.config.bCheckShapesAsLinear != 0);
    if (rebuildKeyins)
        featureKeyin_getKeyinFromDialog(body, body->keyin);
    return TLLIB_SUCCESS;
}

int featureDefaults_getNameA(const TLLIB_SYMBOLOGYFEATURE* record, char* out, bool withTypeWord)
{
    if (!record || !out)
        return TLLIB_ERROR;
    if (feature_isGroup(record))
        tlString_copyNA(out, "New Group", 254);
    else
        tlTChar_tombs(out, feature_getFeatureTypeName(record->settings.featureType), 255);
    return TLLIB_SUCCESS;
}
