// featureTypeMask: the element-type mask of a feature's settings.
#pragma once
#include <cstdint>

struct TLLIB_SYMBOLOGYDIALOG;

// The mask as the toggle block holds it has 131 entries: 0 to 110 are
// elmTypeMask itself (entry n: host element type n), 111 to 130 the named
// switches that follow the array in the record (line spacing, the range
// switches 112 to 120, rotation X/Y, angle, cell type, cell library, level
// checksum, draft by ranges at 127, a reserved entry, the annotation scale
// lock and annotation scale switches).
constexpr int FEATURE_TYPE_MASK_ENTRIES = 131;

// True for a null pointer or when all 111 entries of the mask are zero.
bool featureTypeMask_isEmpty(const int32_t* elmTypeMask);
// Entry n of the mask, reaching the switches after the array through their
// own fields; 0 for an entry outside 0 to 130 (and for the reserved one).
int32_t featureTypeMask_entry(const TLLIB_SYMBOLOGYDIALOG& settings, int entry);
