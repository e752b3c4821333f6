// Tag sets of a design file. The stand-in keeps a file's tag sets as file
// properties "tagset.<n>" (n from 1) whose value is the set's name (the
// text form's `p.tagset.1="Door"` on the `file` line), in the order of the
// properties.
#pragma once
#include "msElement.h"
#include "msTypes.h"

class StringList;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// A new string list (the caller's, mdlStringList_destroy) of the names of
// the tag sets of the model's file, one member each, with one info field:
// the set's number (n). ERROR (list null) for a null out or model, or a
// file without tag sets.
StatusInt mdlTag_getSetNames(StringList** names, DgnModelRefP model);

constexpr int TAG_NAME_SIZE = 64;  // units with the terminator
constexpr int TAG_VALUE_SIZE = 512;

// One tag of a set's definition.
struct DgnTagDefinition
{
    WChar name[32];  // the tag's name, at most 31 units
    int type;        // TAGVALUE_*
    // The default value as text (an integer or real one in decimal), at
    // most TAG_VALUE_SIZE - 1 units; empty when the definition has none.
    WChar defaultValue[TAG_VALUE_SIZE];
    // Property bits: TAGPROP_Hidden is the file property
    // "tagset.<n>.hidden.<tag name>" = "1" (`p.tagset.1.hidden.Width="1"`).
    UInt32 props;
};
constexpr UInt32 TAGPROP_Hidden = 0x1;  // the tag is not displayed by default

// The tags that the set defines, in definition order, as a new array
// (*defs, *count; freed with mdlTag_freeSetDef). The set is named exactly;
// its tags are the file property "tagset.<n>.tags" of the set's number n:
// the names separated by ",", each optionally followed by ":" and its
// TAGVALUE_* (text when none is given), e.g. `p.tagset.1.tags="Width:4,
// Material"`; a tag's default value is the property
// "tagset.<n>.default.<tag name>" (`p.tagset.1.default.Width="90"`). ERROR (null and 0) for a null argument or a set that the
// model's file does not define; a defined set without tags gives SUCCESS
// and no tags.
StatusInt mdlTag_getSetDef(DgnTagDefinition** defs, int* count, const WChar* setName, DgnModelRefP model);
void mdlTag_freeSetDef(DgnTagDefinition** defs);
// One tag's definition in the named set (names compared exactly). ERROR
// for null arguments, a set the file does not define or a tag it lacks.
StatusInt mdlTag_getTagDef(DgnTagDefinition* def, const WChar* setName, const WChar* tagName, DgnModelRefP model);
// Stores the definition's type and default value for the tag of its name in
// the set (the set's "tagset.<n>.tags" and the tag's default property are
// written again). ERROR as mdlTag_getTagDef.
StatusInt mdlTag_setTagDef(const DgnTagDefinition* def, const WChar* setName, DgnModelRefP model);
// ---- tag elements -------------------------------------------------------------------
// A tag element (type 37) holds one tag of a set attached to another element
// of its model (its target, by element id). The stand-in keeps what the tag
// holds in a linkage of the tag element (LINKAGEID_TagData):
//   0 target id (64) | 8 value kind (16) | 10 displayed (16) | 12 integer
//   value (32) | 16 double value | 24 origin x, y, z | 48 width | 56 height
//   (doubles, UORs) | 64 font (32) | 68 justification (32) | 72 angle about
//   z (double, degrees) | 80 set name, 82 tag name, 84 string value lengths
//   in units (16 each) | 86 spare (16) | 88 the three texts (UTF-16 units,
//   no terminators).
constexpr UInt16 LINKAGEID_TagData = 21104;

// Value kinds of a tag.
constexpr int TAGVALUE_String = 1;
constexpr int TAGVALUE_Short = 2;  // 16-bit integer, in longValue
constexpr int TAGVALUE_Long = 3;   // 32-bit integer
constexpr int TAGVALUE_Double = 4;

struct TagInfo
{
    UInt64 targetId;
    WChar setName[TAG_NAME_SIZE];
    WChar tagName[TAG_NAME_SIZE];
    int valueKind;  // TAGVALUE_*
    WChar stringValue[TAG_VALUE_SIZE];
    Int32 longValue;
    double doubleValue;
    bool displayed;
    DPoint3d origin;       // UORs
    double width, height;  // UORs
    UInt32 font;
    int justification;
    double angle;  // degrees about z
};

// What the tag element holds. ERROR for null arguments, an element that is
// not a tag element or one without tag data.
StatusInt mdlTag_extract(TagInfo* info, MSElementCP tagElement);
// The file positions of the tag elements of the model whose target is the
// element, in file order: at most max into positions (may be null to
// count). The number found; 0 for null arguments or an element without id.
int mdlTag_getElementTags(UInt32* positions, int max, MSElementCP element, DgnModelRefP model);

// A tag element of the info (set, tag, value, display and placement; the
// target by its id) on the level, in the model's dimension, for the caller
// to add or to write over a tag element. ERROR for null arguments.
StatusInt mdlTag_create(MSElementP out, const TagInfo* info, UInt32 level, DgnModelRefP model);
