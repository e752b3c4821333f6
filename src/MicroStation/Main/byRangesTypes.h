// The "by ranges" settings of the conform and drafting dialogs
// ("gSettings.dialog.conform.byRanges" and "gSettings.dialog.draft.byRanges"):
// the values a feature with range lists is drafted or fixed with. Texts are
// narrow; sizes are in UORs at the scale the dialog showed them.
#pragma once
#include <cstdint>

#include "msTypes.h"

struct BYRANGES_SETTINGS
{
    char cLevelNameA[512];
    int32_t iColour;
    int32_t iWeight;
    char cLineStyleNameA[64];
    double dTextWidthUORs;
    double dTextHeightUORs;
    DPoint3d cellScalePtS;        // X, Y, Z
    char cDimStyleNameA[128];
    char cTextStyleNameA[512];
    char cTextFontNameA[256];
    int32_t iShowActualSize;      // 0: sizes are shown at dCurrentScale
    double dCurrentScale;
};
