// conformFind: the find pass: from a file position, the next element of a
// model whose symbology matches a feature (the whole element, or a component
// of a complex element or cell as the configuration allows), and the driver
// that finds, shows and selects the elements of a chosen feature.
//
// The pass works in a ConformGetNextErrorS context (conformTypes.h) that
// conformFind_setActiveSearchParams fills. Results are 0 on success and
// 0x8000 on failure unless said otherwise.
//
// The find belongs to the tools: the scans, the find tools and the areas
// above build on it. What it shows of the conform run (the progress text
// in the conform dialog, a found element presented as a conform error, the
// run's presentation stopped) it reaches through the run that the Conform
// area registers (tools.h); the report viewer's row reaches the driver from
// the find tools. Its functions keep the conformFind_ names that tests and
// the areas above call.
#pragma once
#include "conformTypes.h"
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;
struct ScanCriteria;

// Zeroes the context and fills it for a find pass over the model for the
// feature: the options, the tolerance and error scale, the fence clip (by
// dialog.feature.iFenceMode, when clipFence and a fence exists), the
// reference clip (when clipReference and the model is a reference with a
// boundary), the graphic start and end positions. 0; 0x8000 without a
// context.
int conformFind_setActiveSearchParams(ConformGetNextErrorS* context, DgnModelRef* model,
                                      const TLLIB_SYMBOLOGYFEATURE* feature, const ConformFindOptions* options,
                                      double tolerance, double errorScale);
// Releases the context's clips.
void conformFind_freeSearchParams(ConformGetNextErrorS* context);
// The scan callback of the find pass (the host's descriptor form, the
// context as user data): 0 to go on; 0x8000 to stop, at a match (its id,
// component offset and outermost position are in the context) or when the
// user confirmed the abort question (nothing found; report.biAbortReport
// set).
int conformFind_scanCallbackFunc(MSElementDescr* descriptor, void* context, ScanCriteria* criteria);
// The per-component test of a complex element walked as a whole (the
// element modifier's callback, the context as argument): 0x8000 and the
// component's id in the context when it matches, else 0.
int conformFind_componentCallback(MSElement* component, void* context, DgnModelRef* model, MSElementDescr* descriptor);
// Positions the iterator at *filePos (10 when that fails) and scans with the
// host's abort request enabled until the callback stops it: the host's code
// (11 stopped at a match, 10 the end); *filePos gets the resume position.
int conformFind_elmByFeature(ScanCriteria* iterator, UInt32* filePos, DgnModelRef* model);
// Finds the next element from *filePos that matches the feature. Groups find
// nothing. The level filter is the feature's level name when it checks its
// level; with useLevelRanges and the feature's level-range switch its range
// text. *lastId and *lastOffset (may be null) say what was found last (it is
// passed over); they receive the found element's id and component offset.
// *foundPos (may be null) gets the found element's outermost position. The
// found id; 0 when none.
UInt64 conformFind_byFeature(const TLLIB_SYMBOLOGYFEATURE* feature, bool useLevelRanges, DgnModelRef* model,
                             UInt32* filePos, const ConformFindOptions* options, double tolerance, double errorScale,
                             UInt64* lastId, UInt32* lastOffset, UInt32* foundPos);

// The selected row of the report viewer as the driver reads it. The viewer
// fills it from its selection and hands it to the driver; a search "from
// the report" without a row has nothing to find.
struct ConformFindReportRow
{
    const TLLIB_SYMBOLOGYFEATURE* feature;  // the row's feature; null for rows of no feature
    TChar designFile[512];                  // the design file the row names; empty: the active one
    TChar modelName[256];                   // its model; empty: the file's default model
    UInt32 filePos;                         // the element's file position; 0 unknown
    UInt64 elementId;                       // the element's id; 0 unknown
    char errorText[256];                    // the row's error text
};

// What the driver does.
struct ConformFindSelection
{
    bool interactive;                       // stop the presentation, show the element, write to the message centre
    bool testOtherFeatures;                 // ask before showing elements that also match another loaded feature
    bool useCompletionBar;                  // progress in the completion bar
    const TLLIB_SYMBOLOGYFEATURE* feature;  // the feature sought; null: the feature list's selection
    UInt32 startPos;                        // where the search starts (0 the model's start)
    UInt64 lastElementId;                   // the element reported last and its component offset (passed over)
    UInt32 lastComponentOffset;
    bool fromReport;                        // the feature and element come from the report viewer's row
    const ConformFindReportRow* reportRow;  // that row (null: no row selected)
};
// The driver of the find tools and the report viewer. The feature is the
// given one, the feature list's selection, or the report row's feature.
// A row naming another design file opens it (a missing file is looked for
// by its name in MS_DEF; not found: a warning, 0x8000). A row that gives
// the element's position or id makes that element the current error
// directly; otherwise the next element of the feature in the active model
// from the start position is found. With testOtherFeatures an element
// that also matches another loaded feature is shown, skipped or asked
// about ("Show Conforming Features?") by viewReport.biDontShowConformingElms
// and prompts.disabled.iDisplayConformingElms. Interactively the element is
// shown as a conform error with "Found '%s'" (the feature's full name) in
// the message centre; "End of design file." when there is none. Rows
// without a feature and without a position answer their error text
// (border, file-name, scale and plot-border errors). 0 found; 0x8000 not
// found or nothing to find.
int conformFind_bySelection(const ConformFindSelection* selection);

// A feature-tree visitor (featureTable_modifyFeatureList) under the
// visitors' name (featureFunc, Feature), here because it finds: sets
// FEATURE_FLAG_NOT_FOUND on a feature (not a group) that no element of the
// active model matches; TLLIB_ERROR stops the walk when the user asks to
// abort, else 0.
int featureFunc_checkNotFound(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused);
