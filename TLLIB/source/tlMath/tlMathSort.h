// tlMathSort: sorting points and numbers.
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

// Sorts the numbers in place, ascending, or descending with the flag (NaNs
// after every number when ascending, before them when descending). 0;
// TLLIB_ERROR for a null array or a count below 1.
int tlMathSort_libQuickSortDoubles(double* values, int count, bool descending);
