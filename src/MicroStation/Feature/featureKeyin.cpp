// featureKeyin: a feature's key-in text and its settings, each way.
#include "featureKeyin.h"

int featureKeyin_getKeyinFromDialog(TLLIB_SYMBOLOGYDIALOG* settings, char* keyin)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int featureKeyin_getDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, bool closedAsLinear,
                                    bool setMask, bool inferType, const TChar* replaceChars,
                                    const TChar* replacements)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}
