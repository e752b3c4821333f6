// fteItemType: the "Item Type Properties" box, in which the user sets the
// item-type property values that elements of a feature must carry. Its
// list (the list-box modify box 59007, list 59800) shows the item-type
// libraries of the active model, their item types and properties, one row
// each, in five columns: the name (libraries with icon 39511, item types
// indented 32 pixels with icon 39500, properties 64 pixels with the icon of
// their type), and for properties "Required" ("No" or "Yes"), the type's
// icon and name, the required value and the regex level (0 to 5). Column
// 0's value is the row's node of the tree list (tlItemType.h); the set
// rows become the feature's requirements text (tlItemType_listModelToString).
#pragma once
#include "fteItemIds.h"
#include "tlList.h"
#include "tlTypes.h"

class ListModel;
struct DialogItemMessage;
struct DgnModelRef;
struct MSDialog;

// A node's flag: its rows below are shown.
constexpr UInt32 FTEITEMTYPE_NODE_OPENED = 0x10;
constexpr int FTEITEMTYPE_COLUMNS = 5;
constexpr int FTEITEMTYPE_NAME_SIZE = 128;  // type names: 127 characters

// The name of a property type ("Array" for any array) into out (size
// units) and its icon id.
int fteDialog_getItemTypeName(TChar* out, int size, int type, bool isArray);
// Appends one row per member below the node, depth first; the rows below
// a node that is not opened are left out. The host's status of the last
// row added (0 when none was added); 0x8000 for a null node or model.
int fteDialog_addItemTypeRows(MSDialog* dialog, ListModel* model, TLLIB_LINKEDLISTNODE* node);
// The box's list hook (a list callback of the message boxes; userValue the
// tree list). A double click in column 0 opens or closes the row's node and
// lists its rows anew. The cell editors of a property row open on what the
// row holds: Required (37416, "No" or "Yes"), the value (55224: the value
// on one line 35768 or several 40421, the regex level 37177 and the button
// 34520) and the regex level (37177). A changed Required, a changed value
// or a regex level from 0 to 5 is written into the row and the editor
// closes; the button writes the multi-line value and the level.
void fteHooks_itemTypeProperties(DialogItemMessage* message, void* userValue);

// The box over the item-type libraries of the model's file, seeded with the
// requirements text: OK (ACTIONBUTTON_OK) replaces *requirements (a dynamic
// string) by the set rows' text, cut to 767 characters at its last whole
// entry; any other answer leaves it. 0x8000 without item-type libraries
// (no box is shown).
int fteItemType_editRequirements(TChar** requirements, DgnModelRef* model);
