// fteTags: the editor's three tag commands, which edit the tag requirements
// of the selected feature (its allowed tag sets, its allowed tags and the
// values its tags must hold) through the list selection box and store them
// with fteDialog_saveChanges.
#pragma once
#include "tlTypes.h"

// The stored lists' lengths: sets and tags 255 characters, tag values 511.
constexpr int FTETAGS_LIST_LIMIT = 255;
constexpr int FTETAGS_VALUES_LIMIT = 511;

// Key-in 0x03102100: the tag sets of the active model to choose from
// ("Select Tag Sets", preselected with the feature's set list). Without
// tag sets only says so. On OK the chosen names (shortened at "," to 255
// characters) become the set list. Needs the right to edit. 0.
int fte_selectTagSetsKeyin(const TChar* argument);
// Key-in 0x03102000: the (set, tag) pairs of the feature's allowed sets to
// choose from ("Select Allowed Tags"). Says why not when the sets are not
// switched on or empty, when a set is not defined by the active model (all
// such sets listed) or when the sets define no tags. On OK the chosen pairs
// (shortened at "," to 255 characters) become the tag list. 0.
int fte_selectAllowedTagsKeyin(const TChar* argument);
// Key-in 0x03102500: the feature's tag values, one row per tag of its sets
// (or of its pairs), edited in place ("Edit Tag Values"). On OK the rows
// become the tag-value text; a text over 511 characters is reported and
// shortened at ";". Needs the right to edit and the sets switched on and
// not empty, otherwise does nothing. 0.
int fte_editTagValuesKeyin(const TChar* argument);
