// scanTypes: the counters of one run of the element scans.
#pragma once
#include <cstdint>

// The 22 counters of a conform, report or batch run, in their stored order.
// The conform run keeps its instance in gSettings.conformStats; the batch
// worker and the report runs keep their own and add them up (scan_addStats).
struct ScanStats
{
    int32_t unmatched;          //  0 elements that match no feature, or one of the ignore-list group
    int32_t changed;            //  1 elements (or components) rewritten; batch substitutions
    int32_t componentsChanged;  //  2 components rewritten one by one inside a complex element
    int32_t complexChanged;     //  3 complex elements rewritten through their header by the set tools
    int32_t ignored;            //  4 ignore, ignore all, and matches of the ignore-list group
    int32_t added;              //  5 features added to the table during the run
    int32_t matched;            //  6 elements matched in a conform run
    int32_t dropped;            //  7
    int32_t deleted;            //  8
    int32_t errors;             //  9 errors of a batch run
    int32_t spare10;            // 10
    int32_t scanned;            // 11 elements scanned by a report or batch run
    int32_t matchedElements;    // 12 matched elements of a report or batch run
    int32_t imported;           // 13
    int32_t exported;           // 14
    int32_t processedFiles;     // 15
    int32_t skippedFiles;       // 16
    int32_t spare17;            // 17
    int32_t spare18;            // 18
    int32_t spare19;            // 19
    int32_t spare20;            // 20
    int32_t outsidePeriod;      // 21 elements outside the scan period in a conform run
};
static_assert(sizeof(ScanStats) == 22 * sizeof(int32_t), "ScanStats holds 22 counters");
