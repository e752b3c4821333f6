// featureCopy: copying parts of one feature's settings into another's.
#include "featureCopy.h"

#include <cstring>

// Each list is copied whole as a fixed-size array, sized by the destination's field, so nothing of
// the old list remains behind a shorter new one. The result is 0 for a null argument too, so a
// caller cannot tell from it whether anything was copied. The toggles stay as they were; a caller
// that wants both calls featureCopy_rangesToggles as well.
int featureCopy_rangesText(TLLIB_SYMBOLOGYDIALOG* destination, const TLLIB_SYMBOLOGYDIALOG* source)
{
    if (!destination || !source)
        return 0;
    std::memcpy(destination->levelRange, source->levelRange, sizeof(destination->levelRange));
    std::memcpy(destination->colourRange, source->colourRange, sizeof(destination->colourRange));
    std::memcpy(destination->weightRange, source->weightRange, sizeof(destination->weightRange));
    std::memcpy(destination->lineStyleRange, source->lineStyleRange, sizeof(destination->lineStyleRange));
    std::memcpy(destination->cellScaleXRange, source->cellScaleXRange, sizeof(destination->cellScaleXRange));
    std::memcpy(destination->cellScaleYRange, source->cellScaleYRange, sizeof(destination->cellScaleYRange));
    std::memcpy(destination->cellScaleZRange, source->cellScaleZRange, sizeof(destination->cellScaleZRange));
    std::memcpy(destination->fontRange, source->fontRange, sizeof(destination->fontRange));
    std::memcpy(destination->textWidthRange, source->textWidthRange, sizeof(destination->textWidthRange));
    std::memcpy(destination->textHeightRange, source->textHeightRange, sizeof(destination->textHeightRange));
    std::memcpy(destination->textStyleRange, source->textStyleRange, sizeof(destination->textStyleRange));
    std::memcpy(destination->dimStyleRange, source->dimStyleRange, sizeof(destination->dimStyleRange));
    // Goes with the lists: copying only the toggles leaves the destination's own rangeRegex in
    // force.
    destination->rangeRegex = source->rangeRegex;
    return 0;
}

// After this and featureCopy_rangesText the destination has the source's font, text-style and
// dimension-style lists but still its own toggles for them.
int featureCopy_rangesToggles(TLLIB_SYMBOLOGYDIALOG* destination, const TLLIB_SYMBOLOGYDIALOG* source)
{
    if (!destination || !source)
        return 0;
    destination->draftByRangesToggle = source->draftByRangesToggle;
    destination->levelRangeToggle = source->levelRangeToggle;
    destination->colourRangeToggle = source->colourRangeToggle;
    destination->weightRangeToggle = source->weightRangeToggle;
    destination->lineStyleRangeToggle = source->lineStyleRangeToggle;
    destination->textWidthRangeToggle = source->textWidthRangeToggle;
    destination->textHeightRangeToggle = source->textHeightRangeToggle;
    destination->cellScaleXRangeToggle = source->cellScaleXRangeToggle;
    destination->cellScaleYRangeToggle = source->cellScaleYRangeToggle;
    destination->cellScaleZRangeToggle = source->cellScaleZRangeToggle;
    // Copied next to the cell-scale and text-size toggles, so the destination's own lock does not
    // survive beside copied ones.
    destination->scaleLock = source->scaleLock;
    return 0;
}
