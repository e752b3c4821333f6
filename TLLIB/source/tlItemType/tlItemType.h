// tlItemType: the item-type libraries of a design file (and of the DGN
// libraries) as a tree list of libraries, item types and properties, with
// the user's choices per property read from and written to one selection
// text, which features store.
//
// The selection text holds one entry per chosen property, entries separated
// by ";"; each entry is a comma list of four cells: the path "<library>.<item
// type>.<property>" in which every "." of a name is written "..", the
// required flag (1 or 0), the option (0 to 5) and the value text, e.g.
//     Furniture.Chair.Maker,1,3,Kelvra;A..B.Door.Width,0,0,"1,2"
// A cell holding "," is quoted with the double quote, and so is a path or
// value that holds the quote or begins or ends with a blank; an entry
// holding ";" or the quote is quoted as a whole (quotes inside doubled).
// Entries are read up to TLITEMTYPE_TEXT_MAX characters (the stored text's
// length) and values up to TLITEMTYPE_VALUE_MAX (the writer's).
#pragma once
#include "tlList.h"
#include "tlTypes.h"

class ListModel;
struct DgnModelRef;

constexpr int TLITEMTYPE_TEXT_SIZE = 768;  // units of the name and value fields
constexpr int TLITEMTYPE_TEXT_MAX = 767;   // characters of an entry of the selection text
constexpr int TLITEMTYPE_VALUE_MAX = 511;  // characters of a value taken from the text or a list row

// What a node of the tree is.
enum TLITEMTYPE_KIND : Int32
{
    TLITEMTYPE_Library = 0,
    TLITEMTYPE_ItemType = 1,
    TLITEMTYPE_Property = 2,
};

// The member of each node: libraries hang below the list head, item types
// below their library, properties below their item type, each appended as
// the last child.
struct TLLIB_ITEMTYPE_ENTRY
{
    TChar name[TLITEMTYPE_TEXT_SIZE];   // library, item-type or property name
    TChar value[TLITEMTYPE_TEXT_SIZE];  // the property's value text from the selection
    Int32 propertyType;                 // CustomPropertyType of the property
    Int32 isArray;                      // 1: the property is an array
    Int32 kind;                         // TLITEMTYPE_KIND
    Int32 reserved;                     // 2 for properties, 0 otherwise
    Int32 required;                     // 1: the property is marked required
    Int32 option;                       // 0 to 5, chosen for the property
};
static_assert(sizeof(TLLIB_ITEMTYPE_ENTRY) == 3096, "an item-type entry is 3096 bytes");

// A new tree list (one node without member after the head, then the
// libraries as the head's children) of the item-type libraries of the
// model's design file, each property carrying what the selection text (may
// be null) gives it: an entry whose names all equal the property's
// (case-sensitive) sets required (a non-empty second cell: 1 when it is 1,
// else 0), the option (a non-empty third cell) and the value (the fourth
// cell); a later entry overrides an earlier one. Libraries that cannot be
// obtained are passed over. With includeLibraries the libraries of every
// DGN library follow, without the selection. Null when the model reference
// has no model or memory runs out. The caller destroys the list.
TLLIB_LINKEDLISTNODE* tlItemType_buildTree(DgnModelRef* model, bool includeLibraries, const TChar* selection);

// Appends the selection text of a list model whose rows carry the tree's
// nodes (column 0's value: the node's address) to *selection (a heap-grown
// string). For each property row: column 1 (display text not empty, integer
// value 1 or 0) sets required, 1 marking the property; column 3 is the
// value (at most TLITEMTYPE_VALUE_MAX characters; not empty marks it, empty
// clears it); column 4 (display text not empty, a value from 0 to 5) is the
// option, one above 0 marking the property. The node's member takes these,
// and each marked property appends one entry. 0; TLLIB_ERROR for a null model or string address.
int tlItemType_listModelToString(ListModel* model, TChar** selection);
