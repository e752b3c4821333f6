// tagValues: tag-count comparisons as text ("<=3") and the lists of tag
// definitions, which name each tag by its set and its name in pairs
// ("Set1,Tag1,Set2,Tag2", double quotes around a member that holds a ",").
#pragma once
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
// Splits an operator of one or two characters and a number ("<=3"); a text
// without operator reads as "=". 0; 0x8000 for a null argument or a text
// without a number.
int tagValues_parseComparison(int* op, double* value, const TChar* text);

struct DgnModelRef;

// seam: until the tag-value editor lands (its index over the host's
// definitions). The index of the tag (set, tag) in the enumeration order of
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
