// The host's one stable sort for orders that callers define (list-box
// columns, string lists). Host internal.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

// The stable order of count items under a three-way comparison of two item
// numbers (negative: the first sorts before the second). A bottom-up merge
// sort whose every index is checked against count: each pass moves every
// item exactly once whatever the comparison answers, so a comparison that is
// not a strict weak ordering (not transitive, inconsistent between calls,
// changing while the sort runs) still gives each item exactly once, in some
// order.
std::vector<size_t> hostSort_stableOrder(size_t count, const std::function<int(size_t first, size_t second)>& compare);
