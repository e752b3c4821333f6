// fteFind: selecting in the active model the elements that match the
// features chosen in a feature list (the find pass of the conform dialogs,
// Tools/conformFind.h, run once per feature).
#pragma once
#include <cstdarg>

#include "featureTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct RawItemHdr;
struct ScanCriteria;

// For every feature selected in the list box (every feature below a
// selected group, stopping at the first that fails) adds the matching
// elements of the active model to the host's selection set (select true)
// or removes them from it. One scan over every element but raster
// references serves all features. 0; 0x8000 for a null list box, no
// active model, or when the user aborted (what was selected stays).
int fte_findAndSelectByListBox(RawItemHdr* listBox, bool select);
// The same for one feature over a scan that fte_findAndSelectByListBox
// made (it is prepared for the feature here): each match is added to or
// removed from the selection set. 0; 0x8000 for a null feature or scan, or
// when the user asked the host to abort.
int fte_findAndSelectOneFeature(const TLLIB_SYMBOLOGYFEATURE* feature, ScanCriteria* scan, DgnModelRef* model,
                                bool select);
// The visitor forms (featureTable_modifyFeatureListV): the arguments are
// ScanCriteria* scan, DgnModelRef* model, int select. Groups are passed
// over (0).
int fte_findAndSelectOneFeatureV(TLLIB_SYMBOLOGYFEATURE* feature, ...);
int fte_findAndSelectOneFeatureVAList(TLLIB_SYMBOLOGYFEATURE* feature, va_list args);
