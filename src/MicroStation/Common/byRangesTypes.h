// The "by ranges" settings of the conform and drafting dialogs
// ("gSettings.dialog.conform.byRanges" and "gSettings.dialog.draft.byRanges"):
// the values a feature with range lists is drafted or fixed with. Texts are
// narrow; sizes are in UORs at the scale the dialog showed them. The conform
// section stores the level names and keeps its cell scale in cellScaleX to
// cellScaleZ; the drafting section stores cellScalePtS.
#pragma once
#include <cstdint>

#include "msTypes.h"

struct BYRANGES_SETTINGS
{
    char cLevelNameA[512];
    char cDisplayLevelNameA[512];
    int32_t iColour;
    int32_t iWeight;
    char cLineStyleNameA[256];
    double dTextWidth;
    double dTextHeight;
    double dTextWidthUORs;
    double dTextHeightUORs;
    DPoint3d cellScalePtS;  // X, Y, Z
    char cTextWidthHintA[256];
    char cTextHeightHintA[256];
    char cCellScaleXHintA[256];
    char cCellScaleYHintA[256];
    char cCellScaleZHintA[256];
    char cDimStyleNameA[512];
    char cTextStyleNameA[512];
    char cTextFontNameA[256];
    int32_t iShowActualSize;  // 0: sizes are shown at dCurrentScale
    double dCurrentScale;
    int32_t iScaleLock;
    double cellScaleX;  // the conform dialog's cell scale (not stored)
    double cellScaleY;
    double cellScaleZ;
};
