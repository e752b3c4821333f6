// flatList: the flat candidate list of the conform run: one FlatFeatureEntry
// (conformTypes.h) per loaded feature that could describe an element of the
// error's kind, copied out of the tree so that the tree may change while a
// run is paused, each scored against the error's symbology.
//
// The list is a TLLIB_LINKEDLISTNODE list (tlList.h) owned by its holder
// (gSettings.matchCandidates) and freed with flatList_destroyList.
#pragma once
#include "conformTypes.h"
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// A new list of the tree's features (pre-order) that flatList_insertFeature
// takes for the feature type (-1: any type); null when there is no tree or
// no memory.
TLLIB_LINKEDLISTNODE* flatList_createList(TLLIB_SYMBOLOGYFEATURE* featureRoot, int featureType);
// Feature visitor of flatList_createList (block: the list, the feature type):
// appends a copy of the feature unless it is a group, flagged (0x8 or 0x20),
// an other element or separator, or (with a type) of an incompatible type. 0.
int flatList_insertFeature(TLLIB_SYMBOLOGYFEATURE* feature, va_list args);
// Frees the list and nulls the pointer.
void flatList_destroyList(TLLIB_LINKEDLISTNODE** list);
// The settings body of the entry with the id; null when none.
TLLIB_SYMBOLOGYDIALOG* flatList_getMemberById(TLLIB_LINKEDLISTNODE* list, int id);
// The entry itself.
FlatFeatureEntry* flatList_getEntryById(TLLIB_LINKEDLISTNODE* list, int id);
// Keeps the list's order (the candidates are shown as the tree holds them).
void flatList_sortLinear();
// Scores every entry against the symbology by the configured method
// (dialog.conform.display.iScoreMethod 2: the full comparison; else the
// attribute tests).
void flatList_scoreAll(TLLIB_LINKEDLISTNODE* list, const ELEMENT_SYMBOLOGY* symbology);

// ---- list callbacks -------------------------------------------------------------------
// List callback: true (1) when the entry's id is *(int*)userData.
int flatListFunc_matchId(void* entry, void* userData);
// The count context of flatListFunc_countMatches.
struct FlatListCount
{
    uint32_t flagMask;  // 0: any entry
    int featureType;
    int count;
};
// Counts the entries of a compatible type whose flags share a bit with the
// mask. 0.
int flatListFunc_countMatches(void* entry, void* context);
// Fill the entry's score against the symbology (the attribute tests, or the
// full comparison); 0.
int flatListFunc_getMatchScore(void* entry, void* symbology);
int flatListFunc_getAdvancedMatchScore(void* entry, void* symbology);
// Keeps (set) or hands back the three drawing-scale values the list was
// scored with: the active-scale and multi-scale switches and the
// multi-scale text. Any pointer may be null. 0.
int flatListFunc_getOrSetScale(uint8_t* activeScaleFlag, uint8_t* multiScaleFlag, const TChar** scaleText, bool set);
