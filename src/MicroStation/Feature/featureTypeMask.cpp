// featureTypeMask: the element-type mask of a feature's settings.
#include "featureTypeMask.h"

#include <cstddef>
#include <iterator>

#include "featureTypes.h"

namespace {
// The entries after the 111 element types, in the record's order; the
// reserved entry 128 has no field.
constexpr int32_t TLLIB_SYMBOLOGYDIALOG::*NAMED_ENTRIES[] = {
    &TLLIB_SYMBOLOGYDIALOG::lineSpacingToggle,
    &TLLIB_SYMBOLOGYDIALOG::levelRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::colourRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::weightRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::lineStyleRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::rotationXToggle,
    &TLLIB_SYMBOLOGYDIALOG::rotationYToggle,
    &TLLIB_SYMBOLOGYDIALOG::angleToggle,
    &TLLIB_SYMBOLOGYDIALOG::cellTypeToggle,
    &TLLIB_SYMBOLOGYDIALOG::cellLibraryToggle,
    &TLLIB_SYMBOLOGYDIALOG::levelChecksumToggle,
    &TLLIB_SYMBOLOGYDIALOG::draftByRangesToggle,
    nullptr,
    &TLLIB_SYMBOLOGYDIALOG::annotationScaleLockToggle,
    &TLLIB_SYMBOLOGYDIALOG::annotationScaleToggle,
};
// The null entry counts here too: 111 + 20 = 131. It holds place 128, so the two annotation scale
// fields keep table positions 18 and 19.
static_assert(FEATURE_ELMTYPE_COUNT + std::size(NAMED_ENTRIES) == FEATURE_TYPE_MASK_ENTRIES);
// Each named entry sits where the mask's entry of that number would be.
constexpr size_t entryOffset(int entry) { return offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + size_t(entry) * 4; }
// These checks tie the table to the record layout at four bytes per entry. A field inserted,
// removed or resized between the checked ones stops the build; the entries not checked here rely
// on the table's order.
static_assert(entryOffset(111) == offsetof(TLLIB_SYMBOLOGYDIALOG, lineSpacingToggle));
static_assert(entryOffset(112) == offsetof(TLLIB_SYMBOLOGYDIALOG, levelRangeToggle));
static_assert(entryOffset(120) == offsetof(TLLIB_SYMBOLOGYDIALOG, dimStyleRangeToggle));
static_assert(entryOffset(126) == offsetof(TLLIB_SYMBOLOGYDIALOG, levelChecksumToggle));
static_assert(entryOffset(127) == offsetof(TLLIB_SYMBOLOGYDIALOG, draftByRangesToggle));
static_assert(entryOffset(129) == offsetof(TLLIB_SYMBOLOGYDIALOG, annotationScaleLockToggle));
static_assert(entryOffset(130) == offsetof(TLLIB_SYMBOLOGYDIALOG, annotationScaleToggle));
}  // namespace

// Only the 111 element types are looked at, so a mask with nothing but named switches set still
// counts as empty. A non-null pointer must lead to at least 111 values.
bool featureTypeMask_isEmpty(const int32_t* elmTypeMask)
{
    if (!elmTypeMask)
        return true;
    for (int i = 0; i < FEATURE_ELMTYPE_COUNT; ++i)
        if (elmTypeMask[i])
            return false;
    return true;
}

int32_t featureTypeMask_entry(const TLLIB_SYMBOLOGYDIALOG& settings, int entry)
{
    if (entry >= 0 && entry < FEATURE_ELMTYPE_COUNT)
        return settings.elmTypeMask[entry];
    // Entry 127 gives 127 - 111 = 16, the draft by ranges field; entry 128 gives 17, the null
    // place, and so returns 0.
    int named = entry - FEATURE_ELMTYPE_COUNT;
    // The range tests must come before the table lookup, which would otherwise read outside the
    // table.
    if (named < 0 || named >= static_cast<int>(std::size(NAMED_ENTRIES)) || !NAMED_ENTRIES[named])
        return 0;
    // Going through the member pointer avoids indexing elmTypeMask past its end, which C++ leaves
    // undefined.
    return settings.*NAMED_ENTRIES[named];
}
