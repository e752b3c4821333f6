// List and tree models of the host's dialog manager: the data behind list
// boxes, combo boxes and trees.
//
// A ListModel is rows x columns of ListCells. A cell has a display text (what
// a list box shows), a value (MSValueDescr), a string value, 64-bit info
// fields, an icon, a pixel indent, an enabled state, a font index and status
// flags; a row has status flags of its own. Status flag 2
// (LISTSTATUS_Heading) marks a row or cell that is a heading, not an entry. A TreeModel holds a tree of TreeNodes, each
// with one cell per column, a value, and an expanded state; its display rows
// are the root's descendants that are shown (the children of every expanded
// node, depth first).
//
// Rows, columns and indexes are 0-based; "-1" as an insert position means
// at the end. Rows and nodes belong to the model they are added to and go
// with it; "free values" is accepted for the host's interface (values are
// always owned by their cells).
#pragma once
#include "hostStrings.h"
#include "msTypes.h"
#include "msValueDescr.h"

class ListModel;
class ListRow;
class ListCell;
class TreeModel;
class TreeNode;
// The cells of tree nodes are list cells.
typedef ListCell TreeCell;

// Status flag of rows and cells: a heading (a category above its entries).
constexpr UInt32 LISTSTATUS_Heading = 0x2;

// Sort function of a list-model column: negative, 0 or positive as row1
// sorts before, with or after row2. direction is passed through from the
// caller of the sort (non-zero: ascending). The host's merge sort keeps
// every row whatever the function answers.
typedef int (*ListModelSortFunc)(ListModel* model, ListRow* row1, ListRow* row2, int direction, int column);

// ---- list models --------------------------------------------------------------------
// A new model of nColumns columns (at least 1) and no rows; null below 1.
ListModel* mdlListModel_create(int nColumns);
void mdlListModel_destroy(ListModel* model, bool freeValues);
// A deep copy (rows, cells, values); null for null.
ListModel* mdlListModel_copy(const ListModel* model);
// Removes every row.
StatusInt mdlListModel_empty(ListModel* model, bool freeValues);
int mdlListModel_getColumnCount(const ListModel* model);
int mdlListModel_getRowCount(const ListModel* model);
ListRow* mdlListModel_getRowAtIndex(ListModel* model, int index);
// The row's index in the model; -1 when it is not one of its rows.
int mdlListModel_getRowIndex(const ListModel* model, const ListRow* row);
ListCell* mdlListModel_getCellAtIndexes(ListModel* model, int row, int column);
// Adds a row made by mdlListRow_create for this model at the end.
StatusInt mdlListModel_addRow(ListModel* model, ListRow* row);
// Inserts a row before index (-1 or the row count: at the end); index gets
// where it went (may be null).
StatusInt mdlListModel_insertRow(ListModel* model, ListRow* row, int* index, int position);
// Removes and frees one row.
StatusInt mdlListModel_removeRowAtIndex(ListModel* model, int index, bool freeValues);
// The first row at or after startRow with a cell in the column (-1: any
// column) whose value equals the value sought: a text compares with the
// cell's text value, else its string value, else its display text; a number
// with a numeric value. foundRow gets the row (-1 when none: ERROR).
StatusInt mdlListModel_search(int* foundRow, ListModel* model, const MSValueDescr& value, int startRow, int column);
// Sorts the rows (stable) by the column with the sort function; a null
// function takes the host's own order of the display texts (case ignored,
// texts that differ only in case in ordinal order), reversed when direction
// is 0. ERROR for a null model or a column outside it, or when the function
// added or removed rows while the sort ran (the rows then keep their order).
StatusInt mdlListModel_sortByColumn(ListModel* model, int column, ListModelSortFunc sort, int direction);

// ---- rows ---------------------------------------------------------------------------
// A new row with the model's column count of empty cells, not yet in the
// model; null for null.
ListRow* mdlListRow_create(ListModel* model);
// A new row for the model (not yet in it) holding copies of the row's cells
// (the model's column count of them, empty ones added) and its status; null
// for a null row or model.
ListRow* mdlListRow_copy(const ListRow* row, ListModel* model);
// Frees a row that is not in a model.
void mdlListRow_destroy(ListRow* row);
int mdlListRow_getColumnCount(const ListRow* row);
ListCell* mdlListRow_getCellAtIndex(ListRow* row, int column);
UInt32 mdlListRow_getStatus(const ListRow* row);
StatusInt mdlListRow_setStatus(ListRow* row, UInt32 status);

// ---- row application data and the row-destroy function ------------------------------
// A row may carry one pointer of the application's (null until set). The
// host never frees it itself: the model's row-destroy function, when one is
// installed, is called with each of its rows just before the row is freed
// (the model destroyed or emptied, the row removed). A copied model or row
// starts without application data; a copied model keeps the function.
typedef void (*ListRowDestroyFunc)(ListRow* row);
StatusInt mdlListModel_setRowDestroyFunction(ListModel* model, ListRowDestroyFunc destroy);
void* mdlListRow_getAppData(const ListRow* row);
StatusInt mdlListRow_setAppData(ListRow* row, void* data);

// ---- cells --------------------------------------------------------------------------
// The display text; points into the cell. ERROR (and null) for a null cell.
StatusInt mdlListCell_getDisplayText(ListCell* cell, const WChar** text);
StatusInt mdlListCell_setDisplayText(ListCell* cell, const WChar* text);
// The string value; ERROR (and null) when the cell has none.
StatusInt mdlListCell_getStringValue(ListCell* cell, const WChar** text);
// Sets the string value (null removes it), and the display text too when
// asked.
StatusInt mdlListCell_setStringValue(ListCell* cell, const WChar* text, bool setDisplayText);
StatusInt mdlListCell_getValue(ListCell* cell, MSValueDescr& value);
// Sets the value; with setDisplayText the display text becomes its text form.
StatusInt mdlListCell_setValue(ListCell* cell, const MSValueDescr& value, bool setDisplayText);
// Info fields, 0 until set (fields 0 to 15).
StatusInt mdlListCell_getInfoFieldInt64(ListCell* cell, int field, Int64* value);
StatusInt mdlListCell_setInfoFieldInt64(ListCell* cell, int field, Int64 value);
StatusInt mdlListCell_getInfoField(ListCell* cell, int field, Int32* value);
StatusInt mdlListCell_setInfoField(ListCell* cell, int field, Int32 value);
// The cell's icon (type 0 or id 0: none) and its owner's resource.
StatusInt mdlListCell_setIcon(ListCell* cell, UInt32 iconType, int iconId, void* owner);
StatusInt mdlListCell_getIcon(ListCell* cell, UInt32* iconType, int* iconId);
// ---- list cells: icon colours
// The icon is drawn in the foreground colour over the background colour
// (red, green, blue as 0xRRGGBB); until set it is drawn in its own colours.
// The getter answers ERROR when none were set.
StatusInt mdlListCell_setIconColors(ListCell* cell, UInt32 foregroundRgb, UInt32 backgroundRgb);
StatusInt mdlListCell_getIconColors(ListCell* cell, UInt32* foregroundRgb, UInt32* backgroundRgb);
int mdlListCell_getPixelIndent(const ListCell* cell);
StatusInt mdlListCell_setPixelIndent(ListCell* cell, int pixels);
bool mdlListCell_isEnabled(const ListCell* cell);
StatusInt mdlListCell_setEnabled(ListCell* cell, bool enabled);
// Status flags (LISTSTATUS_*); 0 for a null cell.
UInt32 mdlListCell_getStatus(const ListCell* cell);
StatusInt mdlListCell_setStatus(ListCell* cell, UInt32 status);
// The index of the font the cell is shown in (0: the list's own font).
int mdlListCell_getFontIndex(const ListCell* cell);
StatusInt mdlListCell_setFontIndex(ListCell* cell, int fontIndex);
// The colour of the cell's text: a window colour (msWindow.h), or
// LISTCELL_COLOR_Default, the list's own text colour, unless set. Kept and
// reported only, as the font index.
constexpr int LISTCELL_COLOR_Default = -1;
int mdlListCell_getTextColor(const ListCell* cell);
StatusInt mdlListCell_setTextColor(ListCell* cell, int color);
// The cell's background colour, kept and reported like the text colour.
int mdlListCell_getBackgroundColor(const ListCell* cell);
StatusInt mdlListCell_setBackgroundColor(ListCell* cell, int color);
// The background colour of the cell while its row is selected, kept and
// reported like the text colour.
int mdlListCell_getSelectedBackgroundColor(const ListCell* cell);
StatusInt mdlListCell_setSelectedBackgroundColor(ListCell* cell, int color);
// The dialog item that edits the cell: a combo box or text item of the list
// box's dialog (type 0: none, the host's own text editor). When the user
// opens the cell editor on such a cell (dgnhost_editListCell) the editor
// item's hook gets DITEM_MESSAGE_FOCUSIN, with the list box's edit cell
// set; the user's value in it (dgnhost_setItemValue) is the edit.
StatusInt mdlListCell_setEditor(ListCell* cell, int itemType, int itemId);
StatusInt mdlListCell_getEditor(const ListCell* cell, int* itemType, int* itemId);

// ---- tree cells ------------------------------------------------------------------------
// The cells of tree nodes (mdlTreeNode_getCellAtIndex), read as list cells.
StatusInt mdlTreeCell_getDisplayText(TreeCell* cell, const WChar** text);
StatusInt mdlTreeCell_getValue(TreeCell* cell, MSValueDescr& value);
StatusInt mdlTreeCell_getInfoFieldInt64(TreeCell* cell, int field, Int64* value);

// ---- tree models ----------------------------------------------------------------------
// A new tree model of nColumns columns with an empty root node.
TreeModel* mdlTreeModel_create(int nColumns);
void mdlTreeModel_destroy(TreeModel* model, bool freeValues);
int mdlTreeModel_getColumnCount(const TreeModel* model);
TreeNode* mdlTreeModel_getRootNode(TreeModel* model);
// Makes node (and its subtree) the model's root; the old root is freed.
// The node is taken out of the tree it was in. ERROR for null arguments.
StatusInt mdlTreeModel_setRootNode(TreeModel* model, TreeNode* node);
// The rows a tree shows: the root's children, and under every expanded
// node its children, depth first.
int mdlTreeModel_getDisplayRowCount(TreeModel* model);
TreeNode* mdlTreeModel_getDisplayRowAtIndex(TreeModel* model, int row);

// A new node of the model (not yet in its tree).
TreeNode* mdlTreeNode_create(TreeModel* model, bool allowsChildren);
// Appends child (taken out of wherever it was) to parent's children.
StatusInt mdlTreeNode_addChild(TreeNode* parent, TreeNode* child);
// Frees a node and its subtree (taken out of its parent first).
void mdlTreeNode_destroy(TreeNode* node);
TreeNode* mdlTreeNode_getParent(TreeNode* node);
TreeNode* mdlTreeNode_getFirstChild(TreeNode* node);
TreeNode* mdlTreeNode_getNextSibling(TreeNode* node);
int mdlTreeNode_getChildCount(const TreeNode* node);
bool mdlTreeNode_allowsChildren(const TreeNode* node);
// A node's children are "populated" once any was added or the flag was set.
bool mdlTreeNode_areChildrenPopulated(const TreeNode* node);
StatusInt mdlTreeNode_setChildrenPopulated(TreeNode* node, bool populated);
StatusInt mdlTreeNode_expand(TreeNode* node);
StatusInt mdlTreeNode_collapse(TreeNode* node);
bool mdlTreeNode_isExpanded(const TreeNode* node);
// A tree cell's icon pair: the closed icon (what mdlListCell_getIcon
// gives) and the icon shown while its node is expanded (0: the closed one).
StatusInt mdlTreeCell_setIcons(ListCell* cell, UInt32 iconType, int closedIconId, int openIconId, void* owner);
// The icon the node's first cell shows: the open icon while the node is
// expanded, else the closed one. ERROR for a node without cells.
StatusInt mdlTreeNode_getShownIcon(TreeNode* node, UInt32* iconType, int* iconId);
StatusInt mdlTreeNode_getValue(TreeNode* node, MSValueDescr& value);
StatusInt mdlTreeNode_setValue(TreeNode* node, const MSValueDescr& value, bool setDisplayText);
ListCell* mdlTreeNode_getCellAtIndex(TreeNode* node, int column);
