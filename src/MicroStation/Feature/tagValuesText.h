// tagValuesText: the tag values a feature checks, as the texts its record
// and the dictionaries hold them: tag-count comparisons ("<=3"), the lists
// of tag definitions, which name each tag by its set and its name in pairs
// ("Set1,Tag1,Set2,Tag2", double quotes around a member that holds a ","),
// and the names of a tag value's type and display fields. The five-column
// edit list of the values is the symbology's (tagValues.h).
//
// The field names keep the editor's names (fteDialog_getTagValueField*),
// which its dialog and tests call.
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
// Reads an operator and a count ("<=3"): the first character is always
// (part of) the operator, the second too unless it is a decimal digit; the
// rest (up to 31 characters) is the count, read as a double. An operator
// text that is none of the five gives code 0. Either out may be null. 0.
int tagValues_parseComparison(int* op, double* value, const TChar* text);

struct DgnModelRef;

// Characters of a set or tag member read from a list, and of a set name the
// host keeps.
constexpr int TAGVALUES_MEMBER_LIMIT = 32;
constexpr int TAGVALUES_HOST_SET_NAME_LIMIT = 31;

// Reads the next member of a set or tag list into out
// (TAGVALUES_MEMBER_LIMIT + 1 units), blanks around it dropped; the
// characters consumed, 0 at the end of the list.
int tagValues_readListMember(TChar* out, const TChar* list);
// Whether a tag list names (set, tag) pairs: neither null, "<ALL>" nor
// "<NONE>".
bool tagValues_isPairList(const TChar* tagList);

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

// The name of a tag-value kind: 0 "Character", 1 "Integer", any other
// "Real"; and of a display flag: 0 "Off", 1 "On", any other "Don't Check".
// 0; 0x8000 for a null buffer (16 units are enough).
int fteDialog_getTagValueFieldTypeName(TChar* out, int type);
int fteDialog_getTagValueFieldDisplayName(TChar* out, int value);
// The reverse: "Character" (or null) 0, "Integer" 1, any other text 2;
// "On" 1, "Off" 0, any other text 2, null 0.
int fteDialog_getTagValueFieldTypeInt(const TChar* text);
int fteDialog_getTagValueFieldDisplayInt(const TChar* text);
