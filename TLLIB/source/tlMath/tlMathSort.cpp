#include "tlMathSort.h"

#include <utility>

int tlMathSort_bubbleSortDPoint3d(DPoint3d* points, int count, UInt32 order)
{
    double DPoint3d::*key;
    bool descending;
    switch (order) {
    case TLMATHSORT_XAscending: key = &DPoint3d::x; descending = false; break;
    case TLMATHSORT_XDescending: key = &DPoint3d::x; descending = true; break;
    case TLMATHSORT_YAscending: key = &DPoint3d::y; descending = false; break;
    case TLMATHSORT_YDescending: key = &DPoint3d::y; descending = true; break;
    case TLMATHSORT_ZAscending: key = &DPoint3d::z; descending = false; break;
    case TLMATHSORT_ZDescending: key = &DPoint3d::z; descending = true; break;
    default: return TLLIB_SUCCESS;
    }
    if (!points || count < 2)
        return TLLIB_SUCCESS;
    bool swapped = true;
    for (int end = count - 1; swapped && end > 0; --end) {
        swapped = false;
        for (int i = 0; i < end; ++i) {
            double a = points[i].*key, b = points[i + 1].*key;
            if (descending ? a < b : a > b) {
                std::swap(points[i], points[i + 1]);
                swapped = true;
            }
        }
    }
    return TLLIB_SUCCESS;
}
