// tagValues: the five-column edit list of the values a feature's tags must
// hold ("<type>`<value>`<display>;" per tag): filled from the tag lists and
// held against a reference, and written back as definition text. The
// texts it reads (comparisons, tag lists, field names) are the feature
// model's (tagValuesText.h).
#pragma once
#include "tagValuesText.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct DgnModelRef;
struct ListModel;
class ListRow;

// Fills the five-column edit list (set, tag, type name, value, display name)
// with one row per tag, in the enumeration order of the lists: with a list
// of (set, tag) pairs (neither "<ALL>" nor "<NONE>"), the definitions in the
// model of each pair's set named like its tag; otherwise every definition of
// every set of setList. Sets are read up to 31 characters; a set the model
// does not define gives nothing. The N-th row takes the N-th entry of the
// definitions ("<type>`<value>`<display>" entries ended by ";"); a missing
// entry or field takes the definition's type (text 0, double 2, other 1),
// default value and display (hidden "Off", else "On").
//
// With all three reference texts, each row is held against the reference's
// entry of the same tag (tagValues_getTagIndex over the reference lists):
// the row is judged by the required type; a type, a value the required one
// does not allow (a pattern of the level for Character, a list of values
// and ranges for Integer, ranges or values for Real, exactly) or a display
// ("2" passes) that differs is fixed when the conform dialog's auto-fix
// switch is on (a value only when the required one is a single plain value
// of the type) and counted in *fixed, else counted in *mismatched; the
// cells are coloured from the plug-in palette (fixed 2, mismatch 4 and 5
// when selected). Such a row holds a copy of the required value as its
// application data, freed by tagValues_freeRowData, which the model's
// creator installs as its row-destroy function. The counters may be null.
// 0; 0x8000 for a null list or one of fewer than five columns.
int tagValues_parseDefinition(ListModel* list, const TChar* setList, const TChar* tagList, const TChar* definitions,
                              const TChar* referenceSets, const TChar* referenceTags, const TChar* referenceDefinitions,
                              int* fixed, int* mismatched, DgnModelRef* model, TLSTRING_WILDCARD_Level level);
// Row-destroy function of the edit list: frees the row's application data.
void tagValues_freeRowData(ListRow* row);
// The definition text of the edit list's rows appended to *out: per row
// "<type>`<value>`<display>;" with the type code of column 2 ("Character"
// or no text 0, "Integer" 1, any other 2), the value of column 3 written as
// a CSV cell with the grave accent as separator and the double quote as
// quote (at most 511 characters; empty without text) and the display code of
// column 4 ("On" 1, "Off" or no text 0, any other 2). The status of the last
// append; 0x8000 for a null argument or a list without rows (nothing
// appended).
int tagValues_formatDefinition(ListModel* list, TChar** out);
// Destroys the edit list with its rows and cells; nothing for null.
void tagValues_destroyListModel(ListModel* list);
