// featureDefaults: the defaults of a feature that is created, imported or
// reset: its toggles, its element-type mask and its default name.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Fills the record's defaults: with resetToggles the toggle block is
// cleared, with rebuildKeyins the key-in text is emptied and rebuilt,
// keyinOrder becomes -1; for a feature (not a group) with elementMask the
// type's element types are marked in elmTypeMask. 0.
//
// So far this covers the parts above; the per-type toggles, range lists,
// type words, default names and the host's active settings are not filled.
int feature_setDefaultOptions(TLLIB_SYMBOLOGYFEATURE* record, bool valueToggles, bool typeWord,
                              bool resetToggles, bool rebuildKeyins, bool takeActiveSettings, bool elementMask);
// Sets featureType and marks the feature type's host element types in
// elmTypeMask (entries are only set, never cleared). 0.
int featureDefaults_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body, int featureType, bool closedAsLinear);
// The default host element type of a feature type: cell, note and hatch 2
// (cell header), linear and any element 4 (line string), shape 6, text 17,
// dimension 33, 3D object 19; other types 0.
int featureDefaults_getElmTypeFromFeatureType(int featureType);
// The default name of a record, narrow, at most 254 characters: "New Group"
// for a group; for a feature, so far the display name of its type.
// 0, or 0x8000 for a null argument.
int featureDefaults_getNameA(const TLLIB_SYMBOLOGYFEATURE* record, char* out, bool withTypeWord);
