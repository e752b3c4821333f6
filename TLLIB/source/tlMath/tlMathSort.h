// tlMathSort: sorting points.
#pragma once
#include "tlTypes.h"

// Sort orders of tlMathSort_bubbleSortDPoint3d.
enum
{
    TLMATHSORT_XAscending = 1,
    TLMATHSORT_XDescending = 2,
    TLMATHSORT_YAscending = 4,
    TLMATHSORT_YDescending = 8,
    TLMATHSORT_ZAscending = 16,
    TLMATHSORT_ZDescending = 32,
};

// Stable in-place sort by one coordinate; any other order leaves the array as
// it is. Always 0.
int tlMathSort_bubbleSortDPoint3d(DPoint3d* points, int count, UInt32 order);
