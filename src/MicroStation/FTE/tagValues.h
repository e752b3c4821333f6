// tagValues: tag-count comparisons as text ("<=3") and the lists of tag
// definitions, which name each tag by its set and its name in pairs
// ("Set1,Tag1,Set2,Tag2", double quotes around a member that holds a ",").
#pragma once
#include "tlTypes.h"

// Operator codes: 0 "=", 1 "<", 2 ">", 3 "<=", 4 ">=", 5 "!=".
// Writes the operator text followed by the number without decimals ("%s%.0lf").
// 0; 0x8000 for a null out.
int tagValues_formatComparison(TChar* out, int op, double value);
// Splits an operator of one or two characters and a number ("<=3"); a text
// without operator reads as "=". 0; 0x8000 for a null argument or a text
// without a number.
int tagValues_parseComparison(int* op, double* value, const TChar* text);

// Tag definitions: the 0-based number of the pair (set, tag) in the list,
// both compared exactly; members are read up to 32 characters, blanks around
// them dropped, and a last set without its tag is no pair. -1 when the pair
// is absent or an argument is null.
int tagValues_findSetTagIndex(const TChar* set, const TChar* tag, const TChar* list);
