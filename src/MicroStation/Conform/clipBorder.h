// clipBorder: the scan borders of a model: the elements of its border-sheet
// references that match the plot-shape features, each enlarged slightly
// about its centre and kept as a clip of the border clip array, and the
// tests of a reference clip against them.
//
// The array owns its clips (clipBorder_freeClipArray gives them back); the
// model and feature of an entry are borrowed from the host and the loaded
// tables and stay valid while those do.
#pragma once
#include "commandNumbers.h"
#include "tlClip.h"
#include "tlTypes.h"

struct DgnModelRef;

// Room of the status text of clipBorder_findAll.
constexpr int CLIPBORDER_STATUS_SIZE = 512;

// Empties the array and looks for the scan borders of the model: for each
// name of the ";" plot-shape list (members may be quoted) the feature of
// that full name in the loaded tables, and in the model's references two
// levels deep (only those of the border-sheet list when onlyBorderSheets)
// every element that matches it, enlarged by _TRELVAMOND_BORDERSHEETS_ERROR_SCALE
// about its centroid when that is above 0 and not 1. The first feature that
// gives shapes ends the search: 0 and the status "Found scan border '%s'" or
// "Found %d scan borders for '%s'". Otherwise 0x8000 with "No scan border
// found" when a feature was known, else "Scan border feature not found"; an
// empty name ends the search. status (may be null) holds statusSize
// characters.
int clipBorder_findAll(ZOR_Clip_Array_Struct* clips, DgnModelRef* model, const TChar* plotShapeFeatures,
                       const TChar* borderSheets, bool onlyBorderSheets, TChar* status = nullptr, int statusSize = 0);
// Releases the clips and empties the array; 0, 0x8000 for null.
int clipBorder_freeClipArray(ZOR_Clip_Array_Struct* clips);
// True when the range of every recorded shape lies inside the clip (both
// corners; the first that does not ends the test). False for an empty array
// or a null clip.
bool clipBorder_areBordersInsideClip(const ZOR_Clip_Array_Struct* clips, ClipVector* clip, DgnModelRef* model);
// True when any recorded shape lies inside the clip.
bool clipBorder_isPlotBoundaryInsideClip(const ZOR_Clip_Array_Struct* clips, ClipVector* clip, DgnModelRef* model);

// The shell's fence hook, which making a scan-border shape switches off
// meanwhile (mainUtility_checkFenceHookEnabled, mainUtility_setFenceHookEnabled);
// the shell registers it when the plug-in is loaded. Without it the shapes
// are made with nothing switched.
struct ClipBorder_FenceHook
{
    bool (*isEnabled)();
    void (*setEnabled)(int enabled);
};
void clipBorder_setFenceHook(const ClipBorder_FenceHook* hook);

// CONFORM FINDBORDER: looks for the scan borders of the active model; when
// none is found the status text is shown (box -119), else the element
// information dialog opens on the first border. 0.
int cmd_trelvamond_conform_findborder(const TChar* unparsed);

// 0x03111e01 to 0x03111e04: the element-information walk
// (toolsDisplay_elementInfoMove) over the scan-border shapes of the active
// model, the shape at the new position shown in the element information
// dialog (toolsDialog_showElementInfo). 0.
int cmd_trelvamond_tools_elementinfo_first(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_next(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_previous(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_last(const TChar* unparsed);
