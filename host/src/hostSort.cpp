// The host's stable merge sort with checked indexes.
#include "hostSort.h"

#include <algorithm>
#include <numeric>

namespace {

// Merges the sorted runs [lo, mid) and [mid, hi) of from into to. An item of
// the second run goes first only when it sorts strictly before, which keeps
// equal items in their order.
void mergeRuns(const std::vector<size_t>& from, std::vector<size_t>& to, size_t lo, size_t mid, size_t hi,
               const std::function<int(size_t, size_t)>& compare)
{
    size_t i = lo;
    size_t j = mid;
    size_t k = lo;
    while (i < mid && j < hi) {
        if (compare(from.at(j), from.at(i)) < 0)
            to.at(k++) = from.at(j++);
        else
            to.at(k++) = from.at(i++);
    }
    while (i < mid)
        to.at(k++) = from.at(i++);
    while (j < hi)
        to.at(k++) = from.at(j++);
}

}  // namespace

std::vector<size_t> hostSort_stableOrder(size_t count, const std::function<int(size_t first, size_t second)>& compare)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    if (!compare || count < 2)
        return order;
    std::vector<size_t> merged(count);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t lo = 0; lo < count; lo += 2 * width) {
            size_t mid = std::min(lo + width, count);
            size_t hi = std::min(lo + 2 * width, count);
            mergeRuns(order, merged, lo, mid, hi, compare);
        }
        order.swap(merged);
    }
    return order;
}
