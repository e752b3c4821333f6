// featureDefaults: the defaults of a feature that is created, imported or
// reset: its element-type mask, the mapping between feature types and host
// element types, its default name, and a feature read from a default-style
// name ("Shape: lv=Walls co=3 Filled").
//
// feature_setDefaultOptions, which fills a record's default options, is
// declared in feature.h (included here for its callers).
#pragma once
#include "feature.h"
#include "featureTypes.h"
#include "tlTypes.h"

// Sets featureType and marks the feature type's host element types in
// elmTypeMask (entries are only set, never cleared). 0.
int featureDefaults_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body, int featureType, bool closedAsLinear);
// The default host element type of a feature type: cell, note and hatch 2
// (cell header), linear and any element 4 (line string), shape 6, text 17,
// dimension 33, 3D object 19; other types 0.
int featureDefaults_getElmTypeFromFeatureType(int featureType);
// The feature type of a host element type: 1, 2, 34, 35 cell; 6, 14, 15
// linear when closed shapes count as linear, else shape; 7, 17, 37 text;
// 18, 19, 23, 24, 105 3D object; 27 linear when open or when closed shapes
// count as linear, else shape; 33 dimension; every other type any element.
int featureDefaults_getFeatureTypeFromElmType(int elementType, bool open, bool closedAsLinear);
// The default name of a record: "New Group" for a group; otherwise the
// default name of its settings (featureSym_getDefaultName, worked out on a
// copy so the record is not changed; withTypeWord passes on as its
// with-symbology-words switch), cut at a blank outside single quotes to at
// most 254 characters. out holds at least 255 units. 0; 0x8000 for a null
// argument.
int featureDefaults_getName(const TLLIB_SYMBOLOGYFEATURE* record, TChar* out, bool withTypeWord);
// The same as narrow text (out holds 255 bytes).
int featureDefaults_getNameA(const TLLIB_SYMBOLOGYFEATURE* record, char* out, bool withTypeWord);
// Fills the record from a name of the form "type phrase: values". With clear
// the record is zeroed first (and with setType its type becomes linear);
// with setType the type (and the owner application of the first word) is
// taken from the phrase. The whole text becomes the name. The values are
// read by type: cell name and kind, fill and pattern words of shapes and
// hatches, style, font, size, spacing, slant and placement words of texts,
// dimensions and notes, and "lv=", "co=", "wt=", "lc=" for every type; a
// key counts at the start of a word only, "'" quotes a value with blanks.
// Then the defaults are applied (no value toggles, type word, toggles
// kept, key-ins rebuilt, element mask). 0 when the name has a ":" or any
// toggle is set; 0x8000 otherwise and for a null record or an empty name.
int featureDefaults_getByName(TLLIB_SYMBOLOGYFEATURE* record, const TChar* name, bool clear, bool setType);
