// conformTypes: the context of one scan pass of the conform run and of the
// find pass, the find options, and one scored candidate of the flat list.
#pragma once
#include <cstdint>
#include <cstdio>

#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlClip.h"
#include "tlTypes.h"

struct ClipVector;
struct DgnModelRef;
struct MSElementDescr;

// The six switches that the find functions take from their callers
// unchanged (the report's search and the tools' selection pass them on).
struct ConformFindOptions
{
    bool allowRanges;      // match level, colour, ... by the feature's range texts
    bool clipFence;        // only inside the fence (by dialog.feature.iFenceMode)
    bool clipReference;    // only inside a reference's clip boundary
    bool scanBorders;      // only inside the scan-border shapes
    bool selectionOnly;    // only elements of the selection set
    bool invertSelection;  // ... or, inverted, only those outside it
};

// The context of one scan pass, created zeroed for each pass and handed to
// every callback invocation. The conform pass fills the first part; the find
// pass fills the fields marked "find" as well. The clips belong to the pass
// that fills them and are released at its end.
struct ConformGetNextErrorS
{
    UInt64 foundElementId;                // where the pass stopped; 0 while none
    MSElementDescr* headerDescriptor;     // the outermost complex element being walked
    ClipVector* fenceClip;                // one reference, or null
    ClipVector* referenceClip;            // one reference, or null (find)
    ZOR_Clip_Array_Struct borderClips;    // the scan-border shapes
    TLLIB_SYMBOLOGYFEATURE* featureRoot;  // the loaded tree (conform) or the feature sought (find)
    ELEMENT_SYMBOLOGY* symbology;         // where each element's symbology is read
    bool buildCandidates;                 // build and score the candidate list at a stop
    bool selectionOnly;
    bool invertSelection;
    double periodStart1, periodEnd1, periodStart2, periodEnd2;
    bool periodUntil;
    UInt32 graphicStart;
    UInt32 graphicEnd;
    int32_t elementsVisited;
    int32_t modelElementCount;
    int32_t lastPercent;   // the last progress shown
    UInt64* componentMap;  // element id to component offset of the header being walked
    int32_t componentMapCount;

    // ---- find ----
    UInt32 foundComponentOffset;  // offset of the found component (0: the element itself)
    UInt32 foundHeaderFilePos;    // file position of the found element's outermost element
    DgnModelRef* model;           // the model of the read symbology
    ConformFindOptions options;
    double tolerance;  // global size tolerance in UORs
    double errorScale;
    bool findAgain;  // test the element found last again
    bool wholeElementsOnly;
    bool useCompletionBar;  // progress in the completion bar, not the conform dialog
    bool byCellName;        // pass over cells whose name does not match the feature's
    UInt32 startPos;        // where the pass started (what was found last lies there)
    UInt32 endPos;
    UInt64 lastFoundId;  // skip what was found last
    UInt32 lastFoundOffset;
    int32_t comparisons;  // elements compared with the feature
    FILE* log;            // "Conform Find Callback.log" (level 2), opened on first use
};

// One candidate of the flat list: a copy of a feature, independent of the
// tree, with its score against the current error.
struct FlatFeatureEntry
{
    TLLIB_SYMBOLOGYDIALOG settings;  // the feature's settings body, copied whole
    uint32_t flags;                  // FEATURE_FLAG_*
    MATCH_SCORE score;
    int32_t id;
    const TLLIB_SYMBOLOGYDIALOG* parent;  // the parent's body (the group name); null for a root
};
