// featureMerge: folding one feature's settings into another's, so that the
// merged feature accepts the elements of both (the feature table editor
// merges each further selected feature into the first and then deletes it).
#pragma once
#include "featureTypes.h"

// Merges the second feature's settings into the first's, rule by rule in
// the order of the rule table in featureMerge.cpp:
// - where both check an attribute that has a list of allowed values (level,
//   colour, weight, line style, font, text width and height, text style,
//   dimension style, cell X, Y and Z scale) and their values differ: with
//   useLists the first's range list is switched on and takes the second's
//   value, and the second's own list when its range toggle is 1; the list is
//   normalised and held to 255 characters by dropping whole members at its
//   last ",". Without useLists the first stops checking the attribute;
// - where both check any other attribute and their values differ, the
//   first stops checking it (a few, the cell checksums among them, stop
//   whenever both check them);
// - draft by ranges and the annotation-scale toggles go on, and text
//   justification goes off, when the second has them on; the element-type
//   masks are united;
// - the second's tag sets and tag definitions that the first lacks are
//   added (a second's "<ALL>" definitions make the first's "<ALL>"), the
//   lists held to 255 characters by dropping whole sets or (set, tag) pairs.
// 0; 0x8000 when an argument is null or the two feature types may not
// stand for each other (feature_typesAreCompatible, closed shapes counting
// as linear by the configuration), and then nothing is changed.
int featureMerge_mergeTwoFeatures(TLLIB_SYMBOLOGYDIALOG* first, const TLLIB_SYMBOLOGYDIALOG* second, bool useLists);
