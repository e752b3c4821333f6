// List and tree models of the dialog manager: rows of cells, tree nodes and the rows a tree shows.
#include "msListModel.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <memory>
#include <vector>

#include "hostSort.h"

// One cell of a list row or a tree node. It can hold a typed value, a string value and a display
// text side by side, and setting one of the first two changes the display text only on request.
class ListCell
{
public:
    WString displayText;
    // Tells an empty string value from none at all.
    bool hasStringValue = false;
    WString stringValue;
    MSValueDescr value;
    std::array<Int64, 16> info{};
    UInt32 iconType = 0;
    int iconId = 0;
    int openIconId = 0;  // a tree node's icon while it is expanded (0: iconId)
    // Kept as a plain pointer; the cell does not free it.
    void* iconOwner = nullptr;
    int pixelIndent = 0;
    bool enabled = true;
    UInt32 status = 0;
    int fontIndex = 0;
    int textColor = LISTCELL_COLOR_Default;
    int backgroundColor = LISTCELL_COLOR_Default;
    int selectedBackgroundColor = LISTCELL_COLOR_Default;
    int editorType = 0;  // the dialog item that edits the cell (0: none)
    int editorId = 0;
    bool iconColoured = false;  // the icon is drawn in these colours (0xRRGGBB)
    UInt32 iconForeground = 0;
    UInt32 iconBackground = 0;
};

// A row and its cells. A null owner means that the caller still has to free the row or insert it;
// once mdlListModel_insertRow sets the owner, the model's row list frees it.
class ListRow
{
public:
    ListRow() = default;
    // A copy starts without the application's data, which stays the source's.
    ListRow(const ListRow& other) : cells(other.cells), status(other.status) {}
    ListRow& operator=(const ListRow&) = delete;
    ~ListRow();
    std::vector<ListCell> cells;
    UInt32 status = 0;
    ListModel* owner = nullptr;
    // The row does not free this pointer; a row-destroy function can do so.
    void* appData = nullptr;
};

class ListModel
{
public:
    int columns = 1;
    ListRowDestroyFunc rowDestroy = nullptr;  // declared before rows: outlives them
    // A row's index is its position here, so inserting, removing and sorting shift indexes.
    // Pointers to rows stay valid through these, because each row is a separate heap object, until
    // the row itself is freed.
    std::vector<std::unique_ptr<ListRow>> rows;
};

// The model's row-destroy function sees every row of it that is freed.
ListRow::~ListRow()
{
    // A row that was not inserted has no owner, so its destruction goes unreported. This body runs
    // before the members are destroyed, which lets the function still read the cells and
    // application data.
    if (owner && owner->rowDestroy)
        owner->rowDestroy(this);
}

// A tree node, which owns its children; the model and parent pointers merely point back and have
// to be updated when a node moves. The populated and expanded flags are independent of each other
// and of whether children exist.
class TreeNode
{
public:
    TreeModel* model = nullptr;
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
    std::vector<ListCell> cells;
    MSValueDescr value;
    bool allowsChildren = true;
    // Set when a child is added or through the setter; removing the children does not clear it.
    bool populated = false;
    bool expanded = false;

    // Covers the whole branch, so that nodes moved from another model do not keep pointing to the
    // old one.
    void setModel(TreeModel* m)
    {
        model = m;
        for (auto& c : children)
            c->setModel(m);
    }
};

// Owns the tree through its root. Nodes created for the model but not yet placed are kept in
// looseNodes() and freed with it.
class TreeModel
{
public:
    int columns = 1;
    std::unique_ptr<TreeNode> root;
};

namespace {

// Has to match the length of ListCell::info, since the info accessors check their index against
// this number.
constexpr int kInfoFields = 16;

// Compares against one text of the cell: its typed value if that is text, else its string value,
// else its display text. A cell with text value "A" that displays "B" is therefore found by "A"
// and not by "B". Text has to match exactly, including case.
bool cellEquals(const ListCell& cell, const MSValueDescr& value)
{
    if (value.IsText()) {
        const WChar* sought = value.GetWString();
        if (cell.value.IsText())
            return WString(cell.value.GetWString()) == sought;
        if (cell.hasStringValue)
            return cell.stringValue == sought;
        return cell.displayText == sought;
    }
    // A sought value that is neither text nor number matches nothing.
    if (!value.IsNumeric())
        return false;
    // Comparing as doubles lets an integer 2 match a 2.0.
    if (cell.value.IsNumeric())
        return cell.value.GetDouble() == value.GetDouble();
    // A cell that holds the number only as text matches its decimal text.
    WString number;
    value.GetAsText(number);
    if (cell.value.IsText())
        return WString(cell.value.GetWString()) == number;
    return (cell.hasStringValue ? cell.stringValue : cell.displayText) == number;
}

// Takes a node out of its parent (or its model's root); the caller owns it.
std::unique_ptr<TreeNode> detach(TreeNode* node)
{
    if (node->parent) {
        auto& siblings = node->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == node) {
                // Ownership is moved out before the slot is erased; otherwise erasing would
                // destroy the node.
                std::unique_ptr<TreeNode> owned = std::move(*it);
                siblings.erase(it);
                owned->parent = nullptr;
                return owned;
            }
        }
    }
    if (node->model && node->model->root.get() == node)
        return std::move(node->model->root);
    // A node that is in no tree is owned by no one yet.
    return std::unique_ptr<TreeNode>(node);
}

// Lists the nodes below the given one in display order, parents before children. A collapsed node
// is listed but not entered: with A expanded over A1 and A2, and B collapsed over B1, the result
// is A, A1, A2, B. The starting node is not listed and its own expanded flag is not consulted.
void displayRows(TreeNode* node, std::vector<TreeNode*>& out)
{
    for (auto& c : node->children) {
        out.push_back(c.get());
        if (c->expanded)
            displayRows(c.get(), out);
    }
}

// Nodes that were created and not yet placed in a tree belong to their model
// until then, so that nothing leaks when a caller drops one.
std::vector<TreeNode*>& looseNodes()
{
    // One list serves the tree models together, so mdlTreeModel_destroy picks out its own nodes by
    // their model pointer. The pointers here stand for ownership: a node has to leave the list
    // when it is placed or deleted, or it would be freed twice. For an unplaced branch just the
    // top node is listed.
    static std::vector<TreeNode*> nodes;
    return nodes;
}

bool isLoose(TreeNode* node)
{
    auto& l = looseNodes();
    return std::find(l.begin(), l.end(), node) != l.end();
}

void unloose(TreeNode* node)
{
    auto& l = looseNodes();
    // Does nothing for a node that is not in the list.
    l.erase(std::remove(l.begin(), l.end(), node), l.end());
}

}  // namespace

// ---- list models ----------------------------------------------------------------------

ListModel* mdlListModel_create(int nColumns)
{
    if (nColumns < 1)
        return nullptr;
    auto* m = new ListModel;
    m->columns = nColumns;
    return m;
}

// Frees the rows with the model, and the row-destroy function, if set, is called for each of them.
// Null is accepted.
void mdlListModel_destroy(ListModel* model, bool freeValues) { delete model; }

// Copies cells and row status but not application data. The copy shares the row-destroy function,
// which will therefore also meet rows whose application data is null.
ListModel* mdlListModel_copy(const ListModel* model)
{
    if (!model)
        return nullptr;
    auto* copy = new ListModel;
    copy->columns = model->columns;
    copy->rowDestroy = model->rowDestroy;
    for (const auto& r : model->rows) {
        auto row = std::make_unique<ListRow>(*r);
        // The copy constructor leaves the owner null. Without this line the row-destroy function
        // would miss the row, and mdlListRow_destroy would delete it while the copy still holds
        // it.
        row->owner = copy;
        copy->rows.push_back(std::move(row));
    }
    return copy;
}

StatusInt mdlListModel_empty(ListModel* model, bool freeValues)
{
    if (!model)
        return ERROR;
    // The column count and the row-destroy function stay, so the model can be filled again.
    model->rows.clear();
    return SUCCESS;
}

int mdlListModel_getColumnCount(const ListModel* model) { return model ? model->columns : 0; }

int mdlListModel_getRowCount(const ListModel* model) { return model ? static_cast<int>(model->rows.size()) : 0; }

ListRow* mdlListModel_getRowAtIndex(ListModel* model, int index)
{
    if (!model || index < 0 || index >= static_cast<int>(model->rows.size()))
        return nullptr;
    return model->rows[static_cast<size_t>(index)].get();
}

// Searches by identity, not content, in time proportional to the number of rows.
int mdlListModel_getRowIndex(const ListModel* model, const ListRow* row)
{
    if (!model || !row)
        return -1;
    for (size_t i = 0; i < model->rows.size(); ++i)
        if (model->rows[i].get() == row)
            return static_cast<int>(i);
    return -1;
}

// A bad row index yields a null row, which the row function turns into a null cell. The pointer
// refers to storage inside the row and ends with it.
ListCell* mdlListModel_getCellAtIndexes(ListModel* model, int row, int column)
{
    return mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(model, row), column);
}

StatusInt mdlListModel_addRow(ListModel* model, ListRow* row)
{
    return mdlListModel_insertRow(model, row, nullptr, -1);
}

// The model takes ownership on success; after ERROR the row is still the caller's to destroy.
StatusInt mdlListModel_insertRow(ListModel* model, ListRow* row, int* index, int position)
{
    // A row belongs to the model it was inserted in until it is removed
    // (and destroyed) with it: an owned row cannot be inserted again.
    if (!model || !row || row->owner)
        return ERROR;
    int size = static_cast<int>(model->rows.size());
    // Position -1 appends. A model with 3 rows accepts 0 to 3, where 3 also appends.
    if (position == -1)
        position = size;
    if (position < 0 || position > size)
        return ERROR;
    row->owner = model;
    // Fits the row to the model's columns, dropping surplus cells or adding blank ones. Growing
    // can move the cells, so cell pointers taken before the insertion may no longer hold.
    row->cells.resize(static_cast<size_t>(model->columns));
    model->rows.insert(model->rows.begin() + position, std::unique_ptr<ListRow>(row));
    if (index)
        *index = position;
    return SUCCESS;
}

StatusInt mdlListModel_removeRowAtIndex(ListModel* model, int index, bool freeValues)
{
    if (!mdlListModel_getRowAtIndex(model, index))
        return ERROR;
    // Erasing destroys the row, so pointers to it and its cells end here.
    model->rows.erase(model->rows.begin() + index);
    return SUCCESS;
}

// Finds the first matching cell from startRow on, going through the columns of a row before the
// next row. A negative column searches all columns. To continue after a hit, pass the found row
// plus 1; a start past the last row gives ERROR and -1.
StatusInt mdlListModel_search(int* foundRow, ListModel* model, const MSValueDescr& value, int startRow, int column)
{
    if (foundRow)
        *foundRow = -1;
    if (!foundRow || !model || startRow < 0 || column >= model->columns)
        return ERROR;
    for (int r = startRow; r < static_cast<int>(model->rows.size()); ++r) {
        const ListRow& row = *model->rows[static_cast<size_t>(r)];
        // With column 2 the loop runs for c = 2 alone; with -1 it runs from 0 to the last column.
        for (int c = column < 0 ? 0 : column; c < (column < 0 ? model->columns : column + 1); ++c) {
            if (cellEquals(row.cells[static_cast<size_t>(c)], value)) {
                *foundRow = r;
                return SUCCESS;
            }
        }
    }
    return ERROR;
}

namespace {

// The host's own order of display texts: case ignored, then ordinal.
int compareDisplayTexts(const WString& a, const WString& b)
{
    // The common length is compared in lower case first, then the shorter text comes first, and
    // ordinal order settles what is left. So "abc" precedes "ABD", and "Ab" precedes "ab" because
    // 'A' has the lower code. The result is 0 for identical texts alone.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<wint_t>(std::towlower(static_cast<wint_t>(a[i])));
        auto cb = static_cast<wint_t>(std::towlower(static_cast<wint_t>(b[i])));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

// Sorts by the caller's function or, without one, by the display texts of the column. The
// comparisons work on a snapshot of row pointers, and the model's own list is rearranged only
// after sorting has finished.
StatusInt mdlListModel_sortByColumn(ListModel* model, int column, ListModelSortFunc sort, int direction)
{
    if (!model || column < 0 || column >= model->columns)
        return ERROR;
    std::vector<ListRow*> rows;
    for (const auto& r : model->rows)
        rows.push_back(r.get());
    std::vector<size_t> order = hostSort_stableOrder(rows.size(), [&](size_t a, size_t b) {
        // A caller's function receives the direction and has to apply it itself; its result is
        // used as it is.
        if (sort)
            return sort(model, rows.at(a), rows.at(b), direction, column);
        int c = compareDisplayTexts(rows.at(a)->cells[static_cast<size_t>(column)].displayText,
                                    rows.at(b)->cells[static_cast<size_t>(column)].displayText);
        // Nonzero direction sorts ascending and 0 descending. Negating the comparison leaves equal
        // texts equal both ways.
        return direction ? c : -c;
    });
    // A sort function that changed the rows leaves nothing to reorder safely.
    if (model->rows.size() != rows.size())
        return ERROR;
    // An unchanged count is not enough: rows may have been swapped or replaced, so each position
    // is compared as well.
    for (size_t i = 0; i < rows.size(); ++i)
        if (model->rows[i].get() != rows[i])
            return ERROR;
    std::vector<std::unique_ptr<ListRow>> sorted;
    sorted.reserve(rows.size());
    // Entry k of the order is the old index of the row that goes to place k: {2, 0, 1} puts the
    // third row first.
    for (size_t i : order)
        sorted.push_back(std::move(model->rows.at(i)));
    model->rows.swap(sorted);
    return SUCCESS;
}

// ---- rows -----------------------------------------------------------------------------

StatusInt mdlListModel_setRowDestroyFunction(ListModel* model, ListRowDestroyFunc destroy)
{
    if (!model)
        return ERROR;
    // Rows look this up through their owner when they are freed, so a change also applies to rows
    // already in the model.
    model->rowDestroy = destroy;
    return SUCCESS;
}

void* mdlListRow_getAppData(const ListRow* row) { return row ? row->appData : nullptr; }

StatusInt mdlListRow_setAppData(ListRow* row, void* data)
{
    if (!row)
        return ERROR;
    // The previous pointer is overwritten without the row-destroy function being called.
    row->appData = data;
    return SUCCESS;
}

// The new row has the model's column count but is not in the model yet. The caller has to insert
// it or free it with mdlListRow_destroy.
ListRow* mdlListRow_create(ListModel* model)
{
    if (!model)
        return nullptr;
    auto* row = new ListRow;
    row->cells.resize(static_cast<size_t>(model->columns));
    return row;
}

// Makes a separate row fitted to the given model's column count, with surplus cells dropped or
// blank ones added. Neither owner nor application data is copied, and the row still has to be
// inserted.
ListRow* mdlListRow_copy(const ListRow* row, ListModel* model)
{
    if (!row || !model)
        return nullptr;
    auto* copy = new ListRow;
    copy->cells = row->cells;
    copy->cells.resize(static_cast<size_t>(model->columns));
    copy->status = row->status;
    return copy;
}

void mdlListRow_destroy(ListRow* row)
{
    // A row that belongs to a model is left alone, because the model's list would free it a second
    // time. Such rows go through mdlListModel_removeRowAtIndex.
    if (row && !row->owner)
        delete row;
}

int mdlListRow_getColumnCount(const ListRow* row) { return row ? static_cast<int>(row->cells.size()) : 0; }

ListCell* mdlListRow_getCellAtIndex(ListRow* row, int column)
{
    if (!row || column < 0 || column >= static_cast<int>(row->cells.size()))
        return nullptr;
    return &row->cells[static_cast<size_t>(column)];
}

UInt32 mdlListRow_getStatus(const ListRow* row) { return row ? row->status : 0; }

StatusInt mdlListRow_setStatus(ListRow* row, UInt32 status)
{
    if (!row)
        return ERROR;
    row->status = status;
    return SUCCESS;
}

// ---- cells ----------------------------------------------------------------------------

StatusInt mdlListCell_getDisplayText(ListCell* cell, const WChar** text)
{
    // The text points into the cell, so it holds until the display text is changed or the cell is
    // freed. A null cell also sets the output to null.
    if (text)
        *text = cell ? cell->displayText.c_str() : nullptr;
    return cell && text ? SUCCESS : ERROR;
}

StatusInt mdlListCell_setDisplayText(ListCell* cell, const WChar* text)
{
    if (!cell)
        return ERROR;
    // Null text empties the display text.
    cell->displayText = text ? text : u"";
    return SUCCESS;
}

// Fails for a cell without a string value, but succeeds with an empty text when an empty string
// was set.
StatusInt mdlListCell_getStringValue(ListCell* cell, const WChar** text)
{
    if (!text)
        return ERROR;
    *text = cell && cell->hasStringValue ? cell->stringValue.c_str() : nullptr;
    return *text ? SUCCESS : ERROR;
}

StatusInt mdlListCell_setStringValue(ListCell* cell, const WChar* text, bool setDisplayText)
{
    if (!cell)
        return ERROR;
    // Null text removes the string value and, when setDisplayText is true, empties the display
    // text as well.
    cell->hasStringValue = text != nullptr;
    cell->stringValue = text ? text : u"";
    if (setDisplayText)
        cell->displayText = cell->stringValue;
    return SUCCESS;
}

StatusInt mdlListCell_getValue(ListCell* cell, MSValueDescr& value)
{
    if (!cell)
        return ERROR;
    value = cell->value;
    return SUCCESS;
}

// A stored string value is left as it was. When asked, the display text becomes the value's text
// form.
StatusInt mdlListCell_setValue(ListCell* cell, const MSValueDescr& value, bool setDisplayText)
{
    if (!cell)
        return ERROR;
    cell->value = value;
    if (setDisplayText) {
        WString text;
        value.GetAsText(text);
        cell->displayText = text;
    }
    return SUCCESS;
}

StatusInt mdlListCell_getInfoFieldInt64(ListCell* cell, int field, Int64* value)
{
    if (!cell || !value || field < 0 || field >= kInfoFields)
        return ERROR;
    *value = cell->info[static_cast<size_t>(field)];
    return SUCCESS;
}

StatusInt mdlListCell_setInfoFieldInt64(ListCell* cell, int field, Int64 value)
{
    if (!cell || field < 0 || field >= kInfoFields)
        return ERROR;
    cell->info[static_cast<size_t>(field)] = value;
    return SUCCESS;
}

// Reads the same slots as the 64-bit accessor but keeps just the low 32 bits: a stored 0x100000005
// comes back as 5.
StatusInt mdlListCell_getInfoField(ListCell* cell, int field, Int32* value)
{
    Int64 v = 0;
    if (!value || mdlListCell_getInfoFieldInt64(cell, field, &v) != SUCCESS)
        return ERROR;
    *value = static_cast<Int32>(v);
    return SUCCESS;
}

StatusInt mdlListCell_setInfoField(ListCell* cell, int field, Int32 value)
{
    // The value widens with its sign, so -1 is stored as a 64-bit -1.
    return mdlListCell_setInfoFieldInt64(cell, field, value);
}

// Leaves openIconId unchanged; mdlTreeCell_setIcons sets both icons of a tree node.
StatusInt mdlListCell_setIcon(ListCell* cell, UInt32 iconType, int iconId, void* owner)
{
    if (!cell)
        return ERROR;
    cell->iconType = iconType;
    cell->iconId = iconId;
    cell->iconOwner = owner;
    return SUCCESS;
}

StatusInt mdlListCell_getIcon(ListCell* cell, UInt32* iconType, int* iconId)
{
    if (!cell)
        return ERROR;
    // Either output may be null when the caller wants just the other.
    if (iconType)
        *iconType = cell->iconType;
    if (iconId)
        *iconId = cell->iconId;
    return SUCCESS;
}

int mdlListCell_getPixelIndent(const ListCell* cell) { return cell ? cell->pixelIndent : 0; }

StatusInt mdlListCell_setPixelIndent(ListCell* cell, int pixels)
{
    if (!cell)
        return ERROR;
    cell->pixelIndent = pixels;
    return SUCCESS;
}

// A null cell counts as disabled, though a new cell starts enabled.
bool mdlListCell_isEnabled(const ListCell* cell) { return cell && cell->enabled; }

StatusInt mdlListCell_setEnabled(ListCell* cell, bool enabled)
{
    if (!cell)
        return ERROR;
    cell->enabled = enabled;
    return SUCCESS;
}

UInt32 mdlListCell_getStatus(const ListCell* cell) { return cell ? cell->status : 0; }

StatusInt mdlListCell_setStatus(ListCell* cell, UInt32 status)
{
    if (!cell)
        return ERROR;
    cell->status = status;
    return SUCCESS;
}

int mdlListCell_getFontIndex(const ListCell* cell) { return cell ? cell->fontIndex : 0; }

StatusInt mdlListCell_setFontIndex(ListCell* cell, int fontIndex)
{
    if (!cell)
        return ERROR;
    cell->fontIndex = fontIndex;
    return SUCCESS;
}

// A null cell gives the same answer as a cell whose colour was not set.
int mdlListCell_getTextColor(const ListCell* cell) { return cell ? cell->textColor : LISTCELL_COLOR_Default; }

StatusInt mdlListCell_setTextColor(ListCell* cell, int color)
{
    if (!cell)
        return ERROR;
    cell->textColor = color;
    return SUCCESS;
}

int mdlListCell_getBackgroundColor(const ListCell* cell)
{
    return cell ? cell->backgroundColor : LISTCELL_COLOR_Default;
}

StatusInt mdlListCell_setBackgroundColor(ListCell* cell, int color)
{
    if (!cell)
        return ERROR;
    cell->backgroundColor = color;
    return SUCCESS;
}

int mdlListCell_getSelectedBackgroundColor(const ListCell* cell)
{
    return cell ? cell->selectedBackgroundColor : LISTCELL_COLOR_Default;
}

StatusInt mdlListCell_setSelectedBackgroundColor(ListCell* cell, int color)
{
    if (!cell)
        return ERROR;
    cell->selectedBackgroundColor = color;
    return SUCCESS;
}

StatusInt mdlListCell_setEditor(ListCell* cell, int itemType, int itemId)
{
    if (!cell)
        return ERROR;
    cell->editorType = itemType;
    cell->editorId = itemId;
    return SUCCESS;
}

// Both outputs are required here, unlike in mdlListCell_getIcon. An item type of 0 means that the
// cell has no editor, and is still a success.
StatusInt mdlListCell_getEditor(const ListCell* cell, int* itemType, int* itemId)
{
    if (!cell || !itemType || !itemId)
        return ERROR;
    *itemType = cell->editorType;
    *itemId = cell->editorId;
    return SUCCESS;
}

// ---- tree cells -------------------------------------------------------------------------

StatusInt mdlTreeCell_getDisplayText(TreeCell* cell, const WChar** text)
{
    return mdlListCell_getDisplayText(cell, text);
}

StatusInt mdlTreeCell_getValue(TreeCell* cell, MSValueDescr& value) { return mdlListCell_getValue(cell, value); }

StatusInt mdlTreeCell_getInfoFieldInt64(TreeCell* cell, int field, Int64* value)
{
    return mdlListCell_getInfoFieldInt64(cell, field, value);
}

// ---- tree models ------------------------------------------------------------------------

TreeModel* mdlTreeModel_create(int nColumns)
{
    if (nColumns < 1)
        return nullptr;
    auto* m = new TreeModel;
    m->columns = nColumns;
    // The root is made directly rather than by mdlTreeNode_create, so it is not listed as loose
    // and the model's unique_ptr alone frees it.
    m->root = std::make_unique<TreeNode>();
    m->root->model = m;
    m->root->cells.resize(static_cast<size_t>(nColumns));
    return m;
}

void mdlTreeModel_destroy(TreeModel* model, bool freeValues)
{
    if (!model)
        return;
    // Unplaced nodes go with their model; left in the list, they would point to a freed model.
    // Deleting a node frees its branch and does not alter this list, so the iteration holds.
    auto& l = looseNodes();
    for (auto it = l.begin(); it != l.end();) {
        if ((*it)->model == model) {
            delete *it;
            it = l.erase(it);
        } else {
            ++it;
        }
    }
    delete model;
}

int mdlTreeModel_getColumnCount(const TreeModel* model) { return model ? model->columns : 0; }

TreeNode* mdlTreeModel_getRootNode(TreeModel* model) { return model ? model->root.get() : nullptr; }

// The model takes the node over, wherever it was, and frees the old root with whatever is still
// under it.
StatusInt mdlTreeModel_setRootNode(TreeModel* model, TreeNode* node)
{
    if (!model || !node)
        return ERROR;
    if (model->root.get() == node)
        return SUCCESS;
    // This has to be asked before unloose, which removes the answer. A loose node is owned by no
    // unique_ptr yet and is wrapped directly; a placed one must be taken from its present owner.
    bool loose = isLoose(node);
    unloose(node);
    std::unique_ptr<TreeNode> owned = loose ? std::unique_ptr<TreeNode>(node) : detach(node);
    owned->setModel(model);
    owned->cells.resize(static_cast<size_t>(model->columns));
    // The new root may come from inside the old tree. It has been detached by now, so freeing the
    // old root does not take it along.
    model->root = std::move(owned);
    return SUCCESS;
}

// Counts the rows a view would show, without the root. The list is rebuilt on each call, so the
// cost grows with the number of shown rows.
int mdlTreeModel_getDisplayRowCount(TreeModel* model)
{
    if (!model)
        return 0;
    std::vector<TreeNode*> rows;
    displayRows(model->root.get(), rows);
    return static_cast<int>(rows.size());
}

// Row 0 is the root's first child. The list of rows is built anew for each call, so stepping
// through a large tree by index takes quadratic time.
TreeNode* mdlTreeModel_getDisplayRowAtIndex(TreeModel* model, int row)
{
    if (!model || row < 0)
        return nullptr;
    std::vector<TreeNode*> rows;
    displayRows(model->root.get(), rows);
    return row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
}

TreeNode* mdlTreeNode_create(TreeModel* model, bool allowsChildren)
{
    if (!model)
        return nullptr;
    auto* node = new TreeNode;
    node->model = model;
    node->allowsChildren = allowsChildren;
    node->cells.resize(static_cast<size_t>(model->columns));
    // Until it is placed, the node is freed by mdlTreeNode_destroy or together with its model.
    looseNodes().push_back(node);
    return node;
}

// Appends the child as the last one under the parent. A child that is already in a tree is moved
// with its whole branch, not copied, even when it stays under the same parent.
StatusInt mdlTreeNode_addChild(TreeNode* parent, TreeNode* child)
{
    if (!parent || !child || parent == child || !parent->allowsChildren)
        return ERROR;
    // An ancestor cannot become a child of its own descendant: the branch would then own itself
    // and be cut off from the tree. The parent itself was ruled out above.
    for (TreeNode* p = parent->parent; p; p = p->parent)
        if (p == child)
            return ERROR;
    bool loose = isLoose(child);
    unloose(child);
    std::unique_ptr<TreeNode> owned = loose ? std::unique_ptr<TreeNode>(child) : detach(child);
    owned->parent = parent;
    // The branch may come from another model, so its model pointers are renewed down to the last
    // descendant.
    owned->setModel(parent->model);
    parent->children.push_back(std::move(owned));
    parent->populated = true;
    return SUCCESS;
}

// Frees the node together with its descendants, whether it is loose or placed. A model's current
// root is left alone.
void mdlTreeNode_destroy(TreeNode* node)
{
    if (!node)
        return;
    if (isLoose(node)) {
        unloose(node);
        delete node;
        return;
    }
    if (node->model && node->model->root.get() == node)
        return;    // the root goes with its model
    detach(node);  // the returned owner frees it
}

TreeNode* mdlTreeNode_getParent(TreeNode* node) { return node ? node->parent : nullptr; }

TreeNode* mdlTreeNode_getFirstChild(TreeNode* node)
{
    return node && !node->children.empty() ? node->children.front().get() : nullptr;
}

// Finds the node by scanning its parent's children, so walking long sibling lists this way costs
// quadratic time. The last child, a root and a loose node have no next sibling.
TreeNode* mdlTreeNode_getNextSibling(TreeNode* node)
{
    if (!node || !node->parent)
        return nullptr;
    auto& s = node->parent->children;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i].get() == node)
            return s[i + 1].get();
    return nullptr;
}

int mdlTreeNode_getChildCount(const TreeNode* node) { return node ? static_cast<int>(node->children.size()) : 0; }

bool mdlTreeNode_allowsChildren(const TreeNode* node) { return node && node->allowsChildren; }

bool mdlTreeNode_areChildrenPopulated(const TreeNode* node) { return node && node->populated; }

// Changes the flag alone; children are neither added nor removed.
StatusInt mdlTreeNode_setChildrenPopulated(TreeNode* node, bool populated)
{
    if (!node)
        return ERROR;
    node->populated = populated;
    return SUCCESS;
}

// A node that allows children can be expanded before it has any. Ancestors are not expanded with
// it, so its children stay out of the display rows while a node between it and the root is
// collapsed.
StatusInt mdlTreeNode_expand(TreeNode* node)
{
    if (!node || !node->allowsChildren)
        return ERROR;
    node->expanded = true;
    return SUCCESS;
}

StatusInt mdlTreeNode_collapse(TreeNode* node)
{
    if (!node)
        return ERROR;
    // Descendants keep their own flags, so expanding the node again shows the branch as it was.
    node->expanded = false;
    return SUCCESS;
}

bool mdlTreeNode_isExpanded(const TreeNode* node) { return node && node->expanded; }

StatusInt mdlTreeCell_setIcons(ListCell* cell, UInt32 iconType, int closedIconId, int openIconId, void* owner)
{
    // This call also rejects a null cell, which makes the assignment below valid.
    if (mdlListCell_setIcon(cell, iconType, closedIconId, owner) != SUCCESS)
        return ERROR;
    cell->openIconId = openIconId;
    return SUCCESS;
}

// Takes the icon from the first column. With closed icon 10 and open icon 11, an expanded node
// shows 11 and a collapsed one 10; an open icon of 0 gives 10 in both states.
StatusInt mdlTreeNode_getShownIcon(TreeNode* node, UInt32* iconType, int* iconId)
{
    ListCell* cell = mdlTreeNode_getCellAtIndex(node, 0);
    if (!cell)
        return ERROR;
    if (iconType)
        *iconType = cell->iconType;
    if (iconId)
        *iconId = node->expanded && cell->openIconId ? cell->openIconId : cell->iconId;
    return SUCCESS;
}

StatusInt mdlTreeNode_getValue(TreeNode* node, MSValueDescr& value)
{
    if (!node)
        return ERROR;
    value = node->value;
    return SUCCESS;
}

// The node's value is separate from the value of its first cell. Just the display text, when asked
// for, goes into that cell, so mdlListCell_getValue on it does not return what is set here.
StatusInt mdlTreeNode_setValue(TreeNode* node, const MSValueDescr& value, bool setDisplayText)
{
    if (!node)
        return ERROR;
    node->value = value;
    if (setDisplayText && !node->cells.empty()) {
        WString text;
        value.GetAsText(text);
        node->cells[0].displayText = text;
    }
    return SUCCESS;
}

ListCell* mdlTreeNode_getCellAtIndex(TreeNode* node, int column)
{
    // Checked against the node's own cells rather than the model's column count, which can differ
    // for a node moved in from another model.
    if (!node || column < 0 || column >= static_cast<int>(node->cells.size()))
        return nullptr;
    return &node->cells[static_cast<size_t>(column)];
}

// ---- list cells: icon colours ------------------------------------------------------------

StatusInt mdlListCell_setIconColors(ListCell* cell, UInt32 foregroundRgb, UInt32 backgroundRgb)
{
    if (!cell)
        return ERROR;
    // Black is 0 and a valid colour, so a flag records that colours were set. The masks drop the
    // top byte: 0xFF123456 is stored as 0x123456.
    cell->iconColoured = true;
    cell->iconForeground = foregroundRgb & 0xFFFFFF;
    cell->iconBackground = backgroundRgb & 0xFFFFFF;
    return SUCCESS;
}

// Returns ERROR and leaves the outputs untouched until colours have been set. Either output may be
// null.
StatusInt mdlListCell_getIconColors(ListCell* cell, UInt32* foregroundRgb, UInt32* backgroundRgb)
{
    if (!cell || !cell->iconColoured)
        return ERROR;
    if (foregroundRgb)
        *foregroundRgb = cell->iconForeground;
    if (backgroundRgb)
        *backgroundRgb = cell->iconBackground;
    return SUCCESS;
}
