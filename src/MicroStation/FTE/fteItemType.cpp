// fteItemType: the item-type property requirements box.
#include "fteItemType.h"

#include <string>

#include "msDialog.h"
#include "msListModel.h"
#include "msResource.h"
#include "msValueDescr.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlItemType.h"
#include "tlListCell.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#if TRELVAMOND_V8I
#include "mdlStringList.h"
#include "v8iStubs.h"
#endif

namespace {
// Shows item-type libraries, item types and their properties as rows of a list box, lets the user
// edit the property rows, and turns the result into a requirements text.
// fteItemType_editRequirements builds the tree, opens its nodes, fills a list model from it and
// runs the message box, whose events go to fteHooks_itemTypeProperties. The first cell of each row
// holds a pointer to its tree node, so the tree must live as long as the list is in use. Opening
// or closing a node changes a flag in the tree and lists the rows again. After OK the text is
// taken from the list model.
constexpr int ICON_LIBRARY = 39511;
constexpr int ICON_ITEMTYPE = 39500;
constexpr int INDENT_ITEMTYPE = 32;
constexpr int INDENT_PROPERTY = 64;
constexpr UInt32 ICON_TYPE = 0x49636F6E;  // 'Icon'
constexpr UInt32 LIST_ATTRIBUTES = 471638800;
// The widths stand in column order: name, required, type, value, regex level. The COLUMN_
// constants and the heading text given to the message box must keep the same order.
constexpr int COLUMN_WIDTHS[FTEITEMTYPE_COLUMNS] = {180, 30, 30, 120, 60};
constexpr int COLUMN_REQUIRED = 1;
constexpr int COLUMN_TYPE = 2;
constexpr int COLUMN_VALUE = 3;
constexpr int COLUMN_REGEX = 4;
constexpr int REGEX_LEVEL_MAX = 5;
// Counts characters without the terminator, so buffers for a value are one larger.
constexpr int VALUE_LIMIT = 255;

struct TypeName
{
    int type;
    const TChar* name;
    int icon;
};
// The position in the table does not matter, as fteDialog_getItemTypeName compares the type field.
constexpr TypeName TYPE_NAMES[] = {
    {0, u"Boolean", 39509}, {1, u"Date", 39510},   {2, u"Double", 39507},    {3, u"Integer", 39508},
    {4, u"Point", 39510},   {5, u"String", 39504}, {6, u"Structure", 39505},
};
// The -1 is only a filler: this entry and the next are chosen by address and never by their type.
constexpr TypeName ARRAY_NAME = {-1, u"Array", 39506};
constexpr TypeName UNKNOWN_NAME = {-1, u"Unknown", 39505};

// Null for a null node and also for a node without a member, so callers need one test for both.
TLLIB_ITEMTYPE_ENTRY* entryOf(TLLIB_LINKEDLISTNODE* node)
{
    return node ? static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member) : nullptr;
}

// Reads back the node pointer that addRow put into column 0. The pointer is borrowed from the
// tree.
TLLIB_LINKEDLISTNODE* rowNode(ListModel* model, int row)
{
    MSValueDescr value;
    if (mdlListCell_getValue(mdlListModel_getCellAtIndexes(model, row, 0), value) != SUCCESS)
        return nullptr;
    return static_cast<TLLIB_LINKEDLISTNODE*>(value.GetPointer());
}

// Library and item-type rows give null here, which is how the stores and editorOpened keep to
// property rows.
TLLIB_ITEMTYPE_ENTRY* propertyOfRow(ListModel* model, int row)
{
    TLLIB_ITEMTYPE_ENTRY* entry = model ? entryOf(rowNode(model, row)) : nullptr;
    return entry && entry->kind == TLITEMTYPE_Property ? entry : nullptr;
}

ListCell* cellAt(ListModel* model, int row, int column) { return mdlListModel_getCellAtIndexes(model, row, column); }

void showRequired(ListCell* cell, bool required)
{
    // The cell holds 1 or 0 beside the words shown. editorOpened reads the number back, so both
    // must be set together.
    mdlListCell_setValue(cell, MSValueDescr(Int32(required ? 1 : 0)), false);
    mdlListCell_setDisplayText(cell, required ? u"Yes" : u"No");
}

void showRegexLevel(ListCell* cell, int level)
{
    TChar text[16];
    tlTChar_snprintf(text, 15, u"%d", level);
    mdlListCell_setValue(cell, MSValueDescr(Int32(level)), false);
    mdlListCell_setDisplayText(cell, text);
}

// One row for the node's member.
int addRow(MSDialog* dialog, ListModel* model, TLLIB_LINKEDLISTNODE* node)
{
    // The entry is used without a test: the caller must pass only nodes with a member, as
    // fteDialog_addItemTypeRows does.
    TLLIB_ITEMTYPE_ENTRY* entry = entryOf(node);
    // On the first fill there is no dialog yet, so the icons are set with a null owner. relist
    // passes the open dialog.
    void* owner = dialog ? mdlResource_findDialogFile(dialog->dialogId) : nullptr;
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    // The row was added at the end, so its index is the new count less one.
    const int index = mdlListModel_getRowCount(model) - 1;
    ListCell* name = cellAt(model, index, 0);
    MSValueDescr pointer;
    pointer.SetPointer(node);
    mdlListCell_setValue(name, pointer, false);
    mdlListCell_setDisplayText(name, entry->name);
    // Library and item-type rows return early with only the name cell filled. They get no cell
    // editors, and so offer nothing to edit.
    if (entry->kind == TLITEMTYPE_Library)
        return mdlListCell_setIcon(name, ICON_TYPE, ICON_LIBRARY, owner);
    if (entry->kind == TLITEMTYPE_ItemType) {
        mdlListCell_setPixelIndent(name, INDENT_ITEMTYPE);
        return mdlListCell_setIcon(name, ICON_TYPE, ICON_ITEMTYPE, owner);
    }
    TChar typeName[FTEITEMTYPE_NAME_SIZE];
    const int icon = fteDialog_getItemTypeName(typeName, FTEITEMTYPE_NAME_SIZE, entry->propertyType, entry->isArray);
    mdlListCell_setPixelIndent(name, INDENT_PROPERTY);
    mdlListCell_setIcon(name, ICON_TYPE, icon, owner);
    showRequired(cellAt(model, index, COLUMN_REQUIRED), entry->required != 0);
    // The editor's type and id are kept with the cell. editedCell reads the id back to learn which
    // editor is open.
    mdlListCell_setEditor(cellAt(model, index, COLUMN_REQUIRED), DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED);
    mdlListCell_setDisplayText(cellAt(model, index, COLUMN_TYPE), typeName);
    mdlListCell_setIcon(cellAt(model, index, COLUMN_TYPE), ICON_TYPE, icon, owner);
    mdlListCell_setStringValue(cellAt(model, index, COLUMN_VALUE), entry->value, true);
    mdlListCell_setEditor(cellAt(model, index, COLUMN_VALUE), DITEM_Generic, FTEITEMTYPE_EDITOR_VALUE);
    showRegexLevel(cellAt(model, index, COLUMN_REGEX), entry->option);
    return mdlListCell_setEditor(cellAt(model, index, COLUMN_REGEX), DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX);
}

// The list shown anew from the tree's head.
void relist(MSDialog* dialog, RawItemHdr* list, TLLIB_LINKEDLISTNODE* tree)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    // Rows are taken from the top until none is left. The nodes they point to stay in the tree,
    // with their opened flags, for the refill.
    while (mdlListModel_getRowCount(model) > 0)
        mdlListModel_removeRowAtIndex(model, 0, true);
    // The head itself gets no row; listing starts with its children.
    fteDialog_addItemTypeRows(dialog, model, tree);
    mdlDialog_listBoxNRowsChanged(list);
}

// Every node opened, so that every property is listed.
void openAll(TLLIB_LINKEDLISTNODE* node)
{
    // Siblings are walked by the loop and children by recursion, so the call depth grows with the
    // depth of the tree and not with its width.
    for (; node; node = node->next) {
        node->flags |= FTEITEMTYPE_NODE_OPENED;
        openAll(node->firstChild);
    }
}

// ---- the stores of the property rows ----
// Each takes a property row only.
bool setRequired(ListModel* model, int row, bool required)
{
    TLLIB_ITEMTYPE_ENTRY* entry = propertyOfRow(model, row);
    if (!entry)
        return false;
    // The tree entry is changed along with the cell, so the flag is still there when relist builds
    // the rows again.
    entry->required = required ? 1 : 0;
    showRequired(cellAt(model, row, COLUMN_REQUIRED), required);
    return true;
}

bool setValue(ListModel* model, int row, const std::u16string& value)
{
    if (!propertyOfRow(model, row))
        return false;
    mdlListCell_setStringValue(cellAt(model, row, COLUMN_VALUE), tlConv_cutAt(value, VALUE_LIMIT).c_str(), true);
    return true;
}

// A regex level is a whole number from 0 to 5.
bool setRegexLevel(ListModel* model, int row, int level)
{
    TLLIB_ITEMTYPE_ENTRY* entry = propertyOfRow(model, row);
    // A level of 6 or -1 is refused before anything is written, so the entry and the cell keep the
    // old level.
    if (!entry || level < 0 || level > REGEX_LEVEL_MAX)
        return false;
    entry->option = level;
    showRegexLevel(cellAt(model, row, COLUMN_REGEX), level);
    return true;
}

// ---- the cell editors ----
// The editors of the property rows and the items each shows while it is
// open (hidden in the box otherwise). The regex level's option button is
// the column's own editor and part of the value editor.
struct EditorItem
{
    int type;
    int id;
};
// An item that an editor shows must be listed here, or showEditorItems will neither show nor hide
// it.
constexpr EditorItem EDITOR_ITEMS[] = {
    {DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED},
    {DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX},
    {DITEM_Generic, FTEITEMTYPE_EDITOR_VALUE},
    {DITEM_Text, FTEITEMTYPE_VALUE_FIELD},
    {DITEM_MLText, FTEITEMTYPE_VALUE_TEXT},
    {DITEM_PushButton, FTEITEMTYPE_VALUE_APPLY},
};

// The open cell editor: the list, its model, the edited row and the id of
// the cell's editor item.
struct EditedCell
{
    RawItemHdr* list = nullptr;
    ListModel* model = nullptr;
    int row = -1;
    int editorId = 0;
};

// The cell the editor is open on; row -1 when none.
EditedCell editedCell(MSDialog* dialog)
{
    EditedCell edited;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0);
    edited.list = item ? item->rawItemP : nullptr;
    edited.model = edited.list ? mdlDialog_listBoxGetListModelP(edited.list) : nullptr;
    ListCell* cell = edited.list ? mdlDialog_listBoxGetEditCell(edited.list) : nullptr;
    // The list may already be set in this early return, so callers must test row and not list.
    if (!edited.model || !cell)
        return edited;
    int editorType = 0;
    mdlListCell_getEditor(cell, &editorType, &edited.editorId);
    // The search compares cell pointers over all rows and columns, and the outer loop ends once a
    // row is found.
    for (int row = 0; row < mdlListModel_getRowCount(edited.model) && edited.row < 0; ++row)
        for (int column = 0; column < FTEITEMTYPE_COLUMNS; ++column)
            if (cellAt(edited.model, row, column) == cell)
                edited.row = row;
    return edited;
}

Int32 cellInteger(ListModel* model, int row, int column)
{
    // Stays 0 if the call writes nothing, so an empty cell reads as "No" or as level 0.
    Int32 value = 0;
    tlListCell_getIntegerValue(cellAt(model, row, column), &value);
    return value;
}

std::u16string cellText(ListModel* model, int row, int column)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(cellAt(model, row, column), &text);
    return text ? std::u16string(text) : std::u16string();
}

int itemInteger(MSDialog* dialog, int type, int id)
{
    int value = 0;
    tlDialog_itemGetValueInt(&value, dialog, id, type);
    return value;
}

std::u16string itemText(MSDialog* dialog, int type, int id)
{
    // Zero-filled, so the result is an empty text if neither call writes anything. The multi-line
    // call is given the full size of 256, the other one the limit of 255.
    TChar text[VALUE_LIMIT + 1] = {};
    if (type == DITEM_MLText)
        tlDialog_getMLText(dialog, id, text, VALUE_LIMIT + 1);
    else
        tlDialog_itemGetValueChar(text, VALUE_LIMIT, dialog, id, type);
    return text;
}

void showEditorItems(MSDialog* dialog, int editorId)
{
    for (const EditorItem& item : EDITOR_ITEMS) {
        bool shown = item.id == editorId;
        // The value editor shows all the items but the Required button, with the regex level among
        // them. The other editors show just the item with their own id.
        if (editorId == FTEITEMTYPE_EDITOR_VALUE)
            shown = item.id != FTEITEMTYPE_EDITOR_REQUIRED;
        tlDialog_itemVisible(dialog, item.id, item.type, shown);
    }
}

// The editor opens on its cell: it starts from what the row holds.
void editorOpened(MSDialog* dialog, int editorId)
{
    EditedCell edited = editedCell(dialog);
    // Focus also arrives at items that are not the open cell's editor, and these are ignored. So
    // is a row that is no property.
    if (edited.row < 0 || edited.editorId != editorId || !propertyOfRow(edited.model, edited.row))
        return;
    const int level = cellInteger(edited.model, edited.row, COLUMN_REGEX);
    if (editorId == FTEITEMTYPE_EDITOR_REQUIRED) {
        // Any number other than 1 is shown as "No".
        tlDialog_itemSetValueInt(cellInteger(edited.model, edited.row, COLUMN_REQUIRED) == 1 ? 1 : 0, dialog, editorId,
                                 DITEM_OptionButton);
    } else if (editorId == FTEITEMTYPE_EDITOR_REGEX) {
        tlDialog_itemSetValueInt(level, dialog, editorId, DITEM_OptionButton);
    } else if (editorId == FTEITEMTYPE_EDITOR_VALUE) {
        // The single-line and the multi-line field both start from the same cut text, so either
        // can be edited.
        std::u16string value = tlConv_cutAt(cellText(edited.model, edited.row, COLUMN_VALUE), VALUE_LIMIT);
        tlDialog_itemSetValueChar(value.c_str(), dialog, FTEITEMTYPE_VALUE_FIELD, DITEM_Text);
        tlDialog_setMLText(dialog, FTEITEMTYPE_VALUE_TEXT, value.c_str());
        tlDialog_itemSetValueInt(level, dialog, FTEITEMTYPE_EDITOR_REGEX, DITEM_OptionButton);
    } else {
        return;
    }
    // The items are filled before they are made visible, and synchronised last so that the dialog
    // draws the new values.
    showEditorItems(dialog, editorId);
    mdlDialog_itemsSynch(dialog);
}

// The editor has written its cell: it closes and the list shows the row.
void closeEditor(MSDialog* dialog, RawItemHdr* list)
{
    // An id of 0 stands for no editor, so the editor items are hidden before the list ends its
    // cell edit.
    showEditorItems(dialog, 0);
    mdlDialog_listBoxEndCellEdit(list);
    mdlDialog_listBoxNRowsChanged(list);
}

// An editor item changed (itemId) or the value editor's button was
// pressed: what it holds goes into the edited row, and the editor closes;
// a regex level outside 0 to 5 is not taken and leaves it open.
void editorChanged(MSDialog* dialog, int itemId)
{
    EditedCell edited = editedCell(dialog);
    if (edited.row < 0)
        return;
    bool stored = false;
    switch (itemId) {
    case FTEITEMTYPE_EDITOR_REQUIRED:
        // The ids are compared first, so a change of this button while another editor is open
        // reads and stores nothing.
        stored = edited.editorId == itemId &&
                 setRequired(edited.model, edited.row, itemInteger(dialog, DITEM_OptionButton, itemId) == 1);
        break;
    case FTEITEMTYPE_EDITOR_REGEX:
        // Within the value editor the level waits for its button.
        stored = edited.editorId == itemId &&
                 setRegexLevel(edited.model, edited.row, itemInteger(dialog, DITEM_OptionButton, itemId));
        break;
    case FTEITEMTYPE_VALUE_FIELD:
        stored = edited.editorId == FTEITEMTYPE_EDITOR_VALUE &&
                 setValue(edited.model, edited.row, itemText(dialog, DITEM_Text, itemId));
        break;
    case FTEITEMTYPE_VALUE_TEXT:
        stored = edited.editorId == FTEITEMTYPE_EDITOR_VALUE &&
                 setValue(edited.model, edited.row, itemText(dialog, DITEM_MLText, itemId));
        break;
    case FTEITEMTYPE_VALUE_APPLY:
        if (edited.editorId == FTEITEMTYPE_EDITOR_VALUE) {
            // The button takes the multi-line text; the single-line field stores through its own
            // case. The level is stored here because its own case passes it over while the value
            // editor is open.
            stored = setValue(edited.model, edited.row, itemText(dialog, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT));
            setRegexLevel(edited.model, edited.row, itemInteger(dialog, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX));
        }
        break;
    default: return;
    }
    // A refused or ignored change leaves the editor open with the row as it was.
    if (stored)
        closeEditor(dialog, edited.list);
}

// The requirements text cut after its last whole entry (entries separated
// by ";" outside double quotes) that fits in the stored field.
std::u16string cutToWholeEntries(const std::u16string& text)
{
    if (text.size() <= static_cast<size_t>(TLITEMTYPE_TEXT_MAX))
        return text;
    size_t cut = 0;
    bool quoted = false;
    // The loop runs up to and including the limit, which is in range because the text is longer
    // than that. A separator right at the limit counts: with a limit of 10, "aaaa;bbbbb;cc" is cut
    // at 10 and gives "aaaa;bbbbb".
    for (size_t i = 0; i <= static_cast<size_t>(TLITEMTYPE_TEXT_MAX); ++i) {
        // A doubled quote flips the flag twice and so leaves the state unchanged.
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u';' && !quoted)
            cut = i;
    }
    // The separator at the cut is dropped. If no separator lies outside quotes within the limit,
    // cut is still 0 and the result is empty.
    return text.substr(0, cut);
}

// The item-type libraries of the model's file as a tree seeded with the
// requirements text; null when the file has none. The V8i hosts offer no
// item-type libraries: there the library list is the stand-in's, empty.
TLLIB_LINKEDLISTNODE* libraryTree(DgnModelRef* model, const TChar* requirements)
{
#if TRELVAMOND_V8I
    // The list only tells whether there are libraries and is destroyed at once. The tree is built
    // from the model.
    StringList* libraries = v8iStubs_getItemTypeLibraries(model);
    if (!libraries)
        return nullptr;
    mdlStringList_destroy(libraries);
#endif
    return tlItemType_buildTree(model, false, requirements);
}

// The set property rows as the requirements text; in V8i the stand-in
// builder's, which writes nothing.
std::u16string requirementsText(ListModel* list, DgnModelRef* model)
{
#if TRELVAMOND_V8I
    TChar text[TLITEMTYPE_TEXT_MAX + 1] = {};
    v8iStubs_buildItemTypeRequirement(text, list, model);
    return text;
#else
    (void)model;
    TChar* text = nullptr;
    tlItemType_listModelToString(list, &text);
    // Copied into a string before the buffer is freed; a null buffer gives an empty text.
    std::u16string written = text ? text : u"";
    tlStringDynamic_free(&text);
    return written;
#endif
}
}  // namespace

int fteDialog_getItemTypeName(TChar* out, int size, int type, bool isArray)
{
    const TypeName* found = &UNKNOWN_NAME;
    // The array flag goes before the type: type 3 gives "Integer" and icon 39508, but "Array" and
    // 39506 when isArray is set. A type not in the table, such as 9, gives "Unknown" and 39505.
    if (isArray)
        found = &ARRAY_NAME;
    else
        for (const TypeName& t : TYPE_NAMES)
            if (t.type == type)
                found = &t;
    // With no buffer the name is skipped, and the call still returns the icon.
    if (out && size > 0)
        // The caller's buffer holds size units: a longer name is cut at a whole character.
        (void)tlConv_copyN(out, static_cast<size_t>(size), found->name);
    return found->icon;
}

int fteDialog_addItemTypeRows(MSDialog* dialog, ListModel* model, TLLIB_LINKEDLISTNODE* node)
{
    if (!node || !model)
        return TLLIB_ERROR;
    int status = 0;
    for (TLLIB_LINKEDLISTNODE* child = node->firstChild; child; child = child->next) {
        if (entryOf(child))
            status = addRow(dialog, model, child);
        // A closed node hides everything below it. A node without a member gets no row itself, but
        // its children are listed whether it is opened or not.
        if ((child->flags & FTEITEMTYPE_NODE_OPENED) || !entryOf(child))
            if (child->firstChild)
                status = fteDialog_addItemTypeRows(dialog, model, child);
    }
    // This is the status of the last row or subtree only, and 0 when the node has no children.
    return status;
}

void fteHooks_itemTypeProperties(DialogItemMessage* message, void* userValue)
{
    if (!message || !message->db)
        return;
    // The tree is the user value that fteItemType_editRequirements gave to the message box; relist
    // needs it to build the rows again.
    auto* tree = static_cast<TLLIB_LINKEDLISTNODE*>(userValue);
    MSDialog* dialog = message->db;
    switch (message->messageType) {
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ROWBUTTON: {
        const auto& button = message->u.button;
        DialogItem* apply = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButton, FTEITEMTYPE_VALUE_APPLY, 0);
        // The push button is told by its item index. Both press and release end here, but only the
        // release stores, so one click stores once.
        if (apply && message->itemIndex == apply->itemIndex) {
            if (button.buttonTrans == BUTTONTRANS_UP)
                editorChanged(dialog, FTEITEMTYPE_VALUE_APPLY);
            return;
        }
        // A double click on a name opens or closes the row's node; an open
        // cell editor closes, as its row may go.
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0);
        if (!item || message->itemIndex != item->itemIndex || button.buttonTrans != BUTTONTRANS_UP ||
            button.clickCount != 2 || button.column != 0)
            return;
        ListModel* model = mdlDialog_listBoxGetListModelP(item->rawItemP);
        TLLIB_LINKEDLISTNODE* node = model ? rowNode(model, button.row) : nullptr;
        // A row without children has nothing to open or close, so the list and any open editor
        // stay as they are.
        if (!node || !node->firstChild)
            return;
        // The editor must close first, because relist removes all rows and with them the cell
        // being edited.
        closeEditor(dialog, item->rawItemP);
        node->flags ^= FTEITEMTYPE_NODE_OPENED;
        relist(dialog, item->rawItemP, tree);
        return;
    }
    case DITEM_MESSAGE_FOCUSIN:
        // Any item that gains focus is passed on; editorOpened sorts out those that are not the
        // cell's editor.
        if (DialogItem* item = mdlDialog_itemGetByIndex(dialog, message->itemIndex))
            editorOpened(dialog, item->id);
        return;
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed) {
            DialogItem* item = mdlDialog_itemGetByIndex(dialog, message->itemIndex);
            if (item)
                editorChanged(dialog, item->id);
        }
        return;
    default: return;
    }
}

int fteItemType_editRequirements(TChar** requirements, DgnModelRef* model)
{
    if (!requirements)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* tree = libraryTree(model, *requirements);
    if (!tree)
        return TLLIB_ERROR;
    // All nodes start opened, so the first fill lists every property and none is hidden from the
    // count below.
    openAll(tree);
    ListModel* list = mdlListModel_create(FTEITEMTYPE_COLUMNS);
    fteDialog_addItemTypeRows(nullptr, list, tree);
    int answer = TLLIB_ERROR;
    // With no rows the box is not shown, the caller gets the error status, and the requirements
    // stay untouched.
    if (mdlListModel_getRowCount(list) > 0) {
        answer = tlDialogMsgBox_listBoxModifyOKCancel(
            nullptr, nullptr, nullptr, list, nullptr,
            u"Click on the fields in the list-box below to set the required value.\nFields left blank will not be "
            u"matched on.",
            u"Item Type Properties", nullptr, nullptr, nullptr, nullptr, fteHooks_itemTypeProperties, tree, nullptr,
            u"Properties, Required, Type, Value, Regex-Level", nullptr, LIST_ATTRIBUTES, false, COLUMN_WIDTHS, -1,
            TLDIALOG_MSGBOX_ICON_QUESTION);
        // Any other answer leaves the caller's text as it was.
        if (answer == ACTIONBUTTON_OK) {
            // The new text is complete before the old one is freed. The caller's pointer is then
            // filled again and stays the caller's to free.
            const std::u16string written = requirementsText(list, model);
            tlStringDynamic_free(requirements);
            tlStringDynamic_add(requirements, cutToWholeEntries(written).c_str());
        }
    }
    // The list goes before the tree, as its rows hold pointers to the tree's nodes.
    mdlListModel_destroy(list, false);
    tlList_destroy(&tree);
    return answer;
}
