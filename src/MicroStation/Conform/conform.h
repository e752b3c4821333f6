// conform: the conform run. A run walks the active model element by element
// and stops at the first element whose symbology matches no loaded feature;
// that element becomes the current error (the run fields of gSettings), is
// shown in the view and in the conform dialog with its scored candidates,
// and the scan resumes from resumeFilePos when the user fixes it or passes
// over it.
//
// Results are 0 on success and 0x8000 on failure unless said otherwise.
#pragma once
#include "conformTypes.h"
#include "featureTypes.h"
#include "msElement.h"
#include "scan.h"
#include "scanTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

class ListModel;
struct DgnModelRef;
struct ScanCriteria;
struct ConformCellCount;

// The drawing-scale values a comparison of the run uses.
struct ConformScaleSettings
{
    bool useScale;             // UseScale
    double activeScale;        // ActiveScale
    bool multiScale;           // MultiScale
    const TChar* multiScales;  // MultiScales as wide text (may be null)
};

// Key-in CONFORM START (0x03180500; the text is ignored): resets the run
// (the previous run's temporary and flagged features, the candidate list,
// the presentation, the ten conform bytes), runs the global checks unless
// the scan is limited to the fence, and starts the run on the active model.
int cmd_trelvamond_conform_start(const TChar* unparsed);
// Clears the run state and looks for the first error: 0, or the status of
// the tracking table's creation. Without any scan type it warns "WARNING:
// No scan feature types defined. ..." and queues CONFORM SCANAREA
// (0x03180f00).
int conform_start(DgnModelRef* model);
// One step of a run from *resumePos (which receives the position reached)
// over the levels of levels (a numeric range, or level names; may be null).
// With present the candidates are built and a found error is shown. 0, or
// the non-zero result of a failed global check (nothing scanned then).
int conform_findNextError(TLLIB_SYMBOLOGYFEATURE* featureRoot, DgnModelRef* model, UInt32* resumePos,
                          const TChar* levels, bool present);
// The scan loop: steps the iterator (whose user data is the pass context)
// from *resumePos until the callback stops at an unmatched element (0) or
// the scan ends (10: the end of the model, a failed positioning, a confirmed
// abort, or an unprocessable element at or after the graphic end). At the
// end *resumePos is 0, the error fields are cleared and, with present, the
// end text is shown.
int conform_getNextUnmatched(ScanCriteria* iterator, UInt32* resumePos, DgnModelRef* model,
                             const ZOR_Clip_Array_Struct* borderClips, bool present);
// True when every checkable component of the cell matches a feature; else
// *unmatchedId (may be null) gets the first unmatched component's id.
bool conform_matchCellComponents(MSElementDescr* cell, DgnModelRef* model, UInt32 filePos,
                                 TLLIB_SYMBOLOGYFEATURE* featureRoot, bool allowRanges, double errorUors,
                                 double errorScale, const ConformScaleSettings* scale, ScanStats* stats,
                                 UInt64* unmatchedId);
// Refills the conform dialog's candidate list for the current state (an
// element error, a failed global check, or nothing). Nothing without the
// dialog.
void conform_showMatches();
// Shows an unmatched element: the level question, selection, zoom,
// highlight, the flash timer (when timerHandle is given) and the
// "Unmatched ..." text in the conform dialog. 0.
int conform_showUnmatched(UInt64 elementId, DgnModelRef* model, const ELEMENT_SYMBOLOGY* symbology, bool zoom,
                          double zoomFactor, double minimumRange, int view, bool select, bool highlight, int flashTimes,
                          int32_t* timerHandle, UInt32 headerFilePos, int keepAliveDialogId);
// Presents the element as the run presents its current error: with the
// error's symbology (gSettings.errorSymbology) and the conform dialog's
// display settings (zoom, window, selection, highlight), flashing with the
// run's timer while the dialog keepAliveDialogId is open
// (conform_showUnmatched). 0.
int conform_presentElement(UInt64 elementId, DgnModelRef* model, UInt32 headerFilePos, int keepAliveDialogId);
// The flash timer's tick (every 20 ticks): the element's display-path
// highlight toggled FlashTimes times (-1: while the error's dialog is open).
void conform_flashUnmatchedTimer(void* elementId, int timerHandle);
// Clears highlight, selection and flash of the current error and forgets it.
void conform_clearDisplay();
// Stops the presentation: the hide mode ended (selection cleared when
// asked), the display cleared, errorHeaderFilePos 0.
void conform_stop(bool clearSelection = true);
// Resets the conform dialog for a new run or new tables (the title from the
// table names when given). 0.
int conform_initialise(const char* tableNames);
// The tracking table "Track_<folder>_<file>" of the model's design file
// (its name in trackingTableName), created when missing; a failure reports
// "ERROR: Couldn't create tracking table:\n '%s'" and switches tracking off
// until the configuration is read again. 0, or the statement's status.
int conform_createTrackingTable(DgnModelRef* model);
// The list model of the active-scale combo box (38121): one row per member
// of the multi-scale list formatted with the active scale when the
// multi-scale switch is on, else of MultiScales as it stands; each number
// shown with its trailing zeros trimmed.
ListModel* conform_buildActiveScaleListModel();
// Walks the model's instances of a cell: a temporary cell feature that
// checks only the cell name (and the cell library when one is given) is
// sought with scan_processMatchingFeatures (the size tolerance and error
// scale of the model, the conform options' ranges switch, the wildcard
// level), within the fence when fenceOnly. For each instance the callback
// gets the feature, the cell, its id, the model, 0 and the further
// arguments; with a counter, conformFunc_checkCellCountIsOne counts it
// first (its stop ends the walk; allowOne sets the counter's one-allowed
// mode). 0, the first non-zero result, or 0x8000 for an empty cell name or
// when the scan cannot be made. fenceOnly is an int: the argument before
// the variable ones must not be one that is promoted.
int conform_processCells(const TChar* cellName, const TChar* library, bool allowOne, SCAN_MatchFunc callback,
                         DgnModelRef* model, ConformCellCount* counter, int fenceOnly, ...);
// Adds a row to the tracking table; 0x8000 with tracking off or native
// storage.
int conform_trackEvent(const TChar* action, const TChar* newSymbology, const TChar* feature);
// The end text of a scan from the run counters: its first line by the
// scan's limits, then the unmatched, changed and ignored counts and the
// positive added, dropped, deleted and outside-period counts.
void conform_buildEndText(TChar* out, int capacity, bool borderClipsFound);
