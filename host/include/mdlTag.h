// Tag sets of a design file. The stand-in keeps a file's tag sets as file
// properties "tagset.<n>" (n from 1) whose value is the set's name (the
// text form's `p.tagset.1="Door"` on the `file` line), in the order of the
// properties.
#pragma once
#include "msTypes.h"

class StringList;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// One tag of a set's definition.
struct DgnTagDefinition
{
    WChar name[32];   // the tag's name, at most 31 units
    int type;         // MS_TAGTYPE_*
};
constexpr int MS_TAGTYPE_CHAR = 1;
constexpr int MS_TAGTYPE_SINT = 2;
constexpr int MS_TAGTYPE_LINT = 3;
constexpr int MS_TAGTYPE_DOUBLE = 4;

// A new string list (the caller's, mdlStringList_destroy) of the names of
// the tag sets of the model's file, one member each, with one info field:
// the set's number (n). ERROR (list null) for a null out or model, or a
// file without tag sets.
StatusInt mdlTag_getSetNames(StringList** names, DgnModelRefP model);

// The tags that the set defines, in definition order, as a new array
// (*defs, *count; freed with mdlTag_freeSetDef). The set is named exactly;
// its tags are the file property "tagset.<n>.tags" of the set's number n:
// the names separated by ",", each optionally followed by ":" and its
// MS_TAGTYPE_* (text when none is given), e.g. `p.tagset.1.tags="Width:4,
// Material"`. ERROR (null and 0) for a null argument or a set that the
// model's file does not define; a defined set without tags gives SUCCESS
// and no tags.
StatusInt mdlTag_getSetDef(DgnTagDefinition** defs, int* count, const WChar* setName, DgnModelRefP model);
void mdlTag_freeSetDef(DgnTagDefinition** defs);
