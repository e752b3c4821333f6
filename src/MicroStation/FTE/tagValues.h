// tagValues: tag-count comparisons as text ("<=3"), the lists of tag
// definitions, which name each tag by its set and its name in pairs
// ("Set1,Tag1,Set2,Tag2", double quotes around a member that holds a ","),
// and the five-column edit list of the values a feature's tags must hold
// ("<type>`<value>`<display>;" per tag).
#pragma once
#include "tlStringMatch.h"
#include "tlTypes.h"

// Operator codes are those of TLMATH_LOGIC_Operator, the codes that the
// feature record holds and the comparison tests by: 0 "<", 1 "<=", 2 "=",
// 3 ">=", 4 ">". Dictionaries and Extra_Info texts hold the operator text,
// so the codes never reach a file.
//
// Writes the operator text of a code 0 to 4; nothing for another code.
void tagValues_getOperatorString(TChar* out, int op);
// Sets *op to the code of one of the five operator texts; leaves it
// unchanged for any other text.
void tagValues_getOperatorFromString(int* op, const TChar* text);
// Writes the operator text followed by the number without decimals
// ("%s%.0lf"); a code outside 0 to 4 gives the number alone. 0; 0x8000 for a
// null out.
int tagValues_formatComparison(TChar* out, int op, double value);
// Reads an operator and a count ("<=3"): the first character is always
// (part of) the operator, the second too unless it is a decimal digit; the
// rest (up to 31 characters) is the count, read as a double. An operator
// text that is none of the five gives code 0. Either out may be null. 0.
int tagValues_parseComparison(int* op, double* value, const TChar* text);

struct DgnModelRef;

// The index of the tag (set, tag) in the enumeration order of
// the lists: with a tag list of pairs, tagValues_findSetTagIndex over it;
// with "<ALL>" or "<NONE>", the running count of the host's definitions of
// every set named in the set list (read up to 31 characters each; a set the
// model does not define is passed over) at the matching definition. -1 when
// absent or an argument is null.
int tagValues_getTagIndex(const TChar* set, const TChar* tag, const TChar* setList, const TChar* tagList,
                          DgnModelRef* model);

// Tag definitions: the 0-based number of the pair (set, tag) in the list,
// both compared exactly; members are read up to 32 characters, blanks around
// them dropped, and a last set without its tag is no pair. -1 when the pair
// is absent or an argument is null.
int tagValues_findSetTagIndex(const TChar* set, const TChar* tag, const TChar* list);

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
