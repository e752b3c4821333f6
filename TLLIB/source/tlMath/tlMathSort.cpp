/*
 * Sorts points by one coordinate with a bubble sort, and plain numbers with std::sort, both inside
 * the caller's array. The two functions share no state. An unknown order, a null array or too few
 * points counts as success for the points, while the numbers report an error for null or a count
 * below 1.
 */
#include "tlMathSort.h"

#include <algorithm>
#include <cmath>
#include <utility>

int tlMathSort_bubbleSortDPoint3d(DPoint3d* points, int count, UInt32 order)
{
    double DPoint3d::*key;
    bool descending;
    switch (order) {
    case TLMATHSORT_XAscending:
        key = &DPoint3d::x;
        descending = false;
        break;
    case TLMATHSORT_XDescending:
        key = &DPoint3d::x;
        descending = true;
        break;
    case TLMATHSORT_YAscending:
        key = &DPoint3d::y;
        descending = false;
        break;
    case TLMATHSORT_YDescending:
        key = &DPoint3d::y;
        descending = true;
        break;
    case TLMATHSORT_ZAscending:
        key = &DPoint3d::z;
        descending = false;
        break;
    case TLMATHSORT_ZDescending:
        key = &DPoint3d::z;
        descending = true;
        break;
    default: return TLLIB_SUCCESS;
    }
    if (!points || count < 2)
        return TLLIB_SUCCESS;
    bool swapped = true;
    // A pass carries the extreme key to the end, so the next can stop one earlier; 3, 1, 2 is
    // sorted after one pass and a second without swaps ends the loop.
    for (int end = count - 1; swapped && end > 0; --end) {
        swapped = false;
        for (int i = 0; i < end; ++i) {
            double a = points[i].*key, b = points[i + 1].*key;
            // Strict comparisons leave equal keys in place, which keeps the sort stable.
            if (descending ? a < b : a > b) {
                std::swap(points[i], points[i + 1]);
                swapped = true;
            }
        }
    }
    return TLLIB_SUCCESS;
}

int tlMathSort_libQuickSortDoubles(double* values, int count, bool descending)
{
    if (!values || count < 1)
        return TLLIB_ERROR;
    // A strict weak order needs a place for NaN, which compares false with
    // everything: after every number.
    auto ascending = [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; };
    if (descending)
        std::sort(values, values + count, [&](double a, double b) { return ascending(b, a); });
    else
        std::sort(values, values + count, ascending);
    return TLLIB_SUCCESS;
}
