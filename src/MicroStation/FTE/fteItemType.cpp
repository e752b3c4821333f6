// fteItemType: the item-type property requirements box.
#include "fteItemType.h"

#include <string>

#include "msDialog.h"
#include "msResource.h"
#include "msListModel.h"
#include "msValueDescr.h"
#include "tlDialogMsgBox.h"
#include "tlItemType.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace
{
constexpr int ICON_LIBRARY = 39511;
constexpr int ICON_ITEMTYPE = 39500;
constexpr int INDENT_ITEMTYPE = 32;
constexpr int INDENT_PROPERTY = 64;
constexpr UInt32 ICON_TYPE = 0x49636F6E;   // 'Icon'
constexpr UInt32 LIST_ATTRIBUTES = 471638800;
constexpr int COLUMN_WIDTHS[FTEITEMTYPE_COLUMNS] = {180, 30, 30, 120, 60};
constexpr int LIST_ITEM = 59800;
constexpr int REGEX_LEVEL_MAX = 5;
constexpr int VALUE_LIMIT = 255;

struct TypeName
{
    int type;
    const TChar* name;
    int icon;
};
constexpr TypeName TYPE_NAMES[] = {
    {0, u"Boolean", 39509}, {1, u"Date", 39510},   {2, u"Double", 39507},    {3, u"Integer", 39508},
    {4, u"Point", 39510},   {5, u"String", 39504}, {6, u"Structure", 39505},
};
constexpr TypeName ARRAY_NAME = {-1, u"Array", 39506};
constexpr TypeName UNKNOWN_NAME = {-1, u"Unknown", 39505};

TLLIB_ITEMTYPE_ENTRY* entryOf(TLLIB_LINKEDLISTNODE* node)
{
    return node ? static_cast<TLLIB_ITEMTYPE_ENTRY*>(node->member) : nullptr;
}

TLLIB_LINKEDLISTNODE* rowNode(ListModel* model, int row)
{
    MSValueDescr value;
    if (mdlListCell_getValue(mdlListModel_getCellAtIndexes(model, row, 0), value) != SUCCESS)
        return nullptr;
    return static_cast<TLLIB_LINKEDLISTNODE*>(value.GetPointer());
}

TLLIB_ITEMTYPE_ENTRY* propertyOfRow(ListModel* model, int row)
{
    TLLIB_ITEMTYPE_ENTRY* entry = model ? entryOf(rowNode(model, row)) : nullptr;
    return entry && entry->kind == TLITEMTYPE_Property ? entry : nullptr;
}

ListCell* cellAt(ListModel* model, int row, int column) { return mdlListModel_getCellAtIndexes(model, row, column); }

void showRequired(ListCell* cell, bool required)
{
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
    TLLIB_ITEMTYPE_ENTRY* entry = entryOf(node);
    void* owner = dialog ? mdlResource_findDialogFile(dialog->dialogId) : nullptr;
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    const int index = mdlListModel_getRowCount(model) - 1;
    ListCell* name = cellAt(model, index, 0);
    MSValueDescr pointer;
    pointer.SetPointer(node);
    mdlListCell_setValue(name, pointer, false);
    mdlListCell_setDisplayText(name, entry->name);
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
    showRequired(cellAt(model, index, 1), entry->required != 0);
    mdlListCell_setEditor(cellAt(model, index, 1), DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED);
    mdlListCell_setDisplayText(cellAt(model, index, 2), typeName);
    mdlListCell_setIcon(cellAt(model, index, 2), ICON_TYPE, icon, owner);
    mdlListCell_setStringValue(cellAt(model, index, 3), entry->value, true);
    mdlListCell_setEditor(cellAt(model, index, 3), DITEM_Generic, FTEITEMTYPE_EDITOR_VALUE);
    showRegexLevel(cellAt(model, index, 4), entry->option);
    return mdlListCell_setEditor(cellAt(model, index, 4), DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX);
}

// The list shown anew from the tree's head.
void relist(MSDialog* dialog, RawItemHdr* list, TLLIB_LINKEDLISTNODE* tree)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    while (mdlListModel_getRowCount(model) > 0)
        mdlListModel_removeRowAtIndex(model, 0, true);
    fteDialog_addItemTypeRows(dialog, model, tree);
    mdlDialog_listBoxNRowsChanged(list);
}

// Every node opened, so that every property is listed.
void openAll(TLLIB_LINKEDLISTNODE* node)
{
    for (; node; node = node->next) {
        node->flags |= FTEITEMTYPE_NODE_OPENED;
        openAll(node->firstChild);
    }
}

// The text an editor item shows; empty when the box has no such item.
std::u16string itemText(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    MSValueDescr value;
    WString text;
    if (item && mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex) == SUCCESS)
        value.GetAsText(text);
    return std::u16string(text.begin(), text.end());
}

// The row and list the cell editor is open on; -1 when none.
int editedRow(MSDialog* dialog, RawItemHdr** list)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, LIST_ITEM, 0);
    *list = item ? item->rawItemP : nullptr;
    ListModel* model = *list ? mdlDialog_listBoxGetListModelP(*list) : nullptr;
    ListCell* cell = *list ? mdlDialog_listBoxGetEditCell(*list) : nullptr;
    if (!model || !cell)
        return -1;
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
        for (int column = 0; column < FTEITEMTYPE_COLUMNS; ++column)
            if (cellAt(model, row, column) == cell)
                return row;
    return -1;
}

// An editor changed: its choice goes into the edited row.
void editorChanged(MSDialog* dialog, int editorId)
{
    RawItemHdr* list = nullptr;
    const int row = editedRow(dialog, &list);
    if (row < 0)
        return;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    if (editorId == FTEITEMTYPE_EDITOR_REQUIRED)
        fteItemType_setRequired(model, row, itemText(dialog, DITEM_OptionButton, editorId) == u"Yes");
    else if (editorId == FTEITEMTYPE_VALUE_FIELD)
        fteItemType_setValue(model, row, itemText(dialog, DITEM_Text, editorId).c_str());
    else if (editorId == FTEITEMTYPE_VALUE_TEXT)
        fteItemType_setValue(model, row, itemText(dialog, DITEM_MLText, editorId).c_str());
    else if (editorId == FTEITEMTYPE_EDITOR_REGEX)
        fteItemType_setRegexLevel(model, row, itemText(dialog, DITEM_OptionButton, editorId).c_str());
    else
        return;
    mdlDialog_listBoxNRowsChanged(list);
}
// The requirements text cut after its last whole entry (entries separated
// by ";" outside double quotes) that fits in the stored field.
std::u16string cutToWholeEntries(const std::u16string& text)
{
    if (text.size() <= static_cast<size_t>(TLITEMTYPE_TEXT_MAX))
        return text;
    size_t cut = 0;
    bool quoted = false;
    for (size_t i = 0; i <= static_cast<size_t>(TLITEMTYPE_TEXT_MAX); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u';' && !quoted)
            cut = i;
    }
    return text.substr(0, cut);
}
}  // namespace

int fteDialog_getItemTypeName(TChar* out, int size, int type, bool isArray)
{
    const TypeName* found = &UNKNOWN_NAME;
    if (isArray)
        found = &ARRAY_NAME;
    else
        for (const TypeName& t : TYPE_NAMES)
            if (t.type == type)
                found = &t;
    if (out && size > 0)
        tlTChar_strncpy(out, found->name, size - 1), out[size - 1] = 0;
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
        if ((child->flags & FTEITEMTYPE_NODE_OPENED) || !entryOf(child))
            if (child->firstChild)
                status = fteDialog_addItemTypeRows(dialog, model, child);
    }
    return status;
}

void fteHooks_itemTypeProperties(DialogItemMessage* message, void* userValue)
{
    if (!message || !message->db)
        return;
    auto* tree = static_cast<TLLIB_LINKEDLISTNODE*>(userValue);
    MSDialog* dialog = message->db;
    switch (message->messageType) {
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ROWBUTTON: {
        // A double click on a name opens or closes the row's node.
        const auto& button = message->u.button;
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, LIST_ITEM, 0);
        if (!item || message->itemIndex != item->itemIndex || button.buttonTrans != BUTTONTRANS_UP ||
            button.clickCount != 2 || button.column != 0)
            return;
        ListModel* model = mdlDialog_listBoxGetListModelP(item->rawItemP);
        TLLIB_LINKEDLISTNODE* node = model ? rowNode(model, button.row) : nullptr;
        if (!node || !node->firstChild)
            return;
        node->flags ^= FTEITEMTYPE_NODE_OPENED;
        relist(dialog, item->rawItemP, tree);
        return;
    }
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed) {
            DialogItem* item = mdlDialog_itemGetByIndex(dialog, message->itemIndex);
            if (item)
                editorChanged(dialog, item->id);
        }
        return;
    default:
        return;
    }
}

bool fteItemType_setRequired(ListModel* model, int row, bool required)
{
    TLLIB_ITEMTYPE_ENTRY* entry = propertyOfRow(model, row);
    if (!entry)
        return false;
    entry->required = required ? 1 : 0;
    showRequired(cellAt(model, row, 1), required);
    return true;
}

bool fteItemType_setValue(ListModel* model, int row, const TChar* value)
{
    TLLIB_ITEMTYPE_ENTRY* entry = propertyOfRow(model, row);
    if (!entry || !value)
        return false;
    std::u16string text(value);
    if (text.size() > VALUE_LIMIT)
        text.resize(VALUE_LIMIT);
    mdlListCell_setStringValue(cellAt(model, row, 3), text.c_str(), true);
    return true;
}

bool fteItemType_setRegexLevel(ListModel* model, int row, const TChar* level)
{
    TLLIB_ITEMTYPE_ENTRY* entry = propertyOfRow(model, row);
    if (!entry || !level || !level[0])
        return false;
    int number = 0;
    for (const TChar* c = level; *c; ++c) {
        if (*c < u'0' || *c > u'9' || number > REGEX_LEVEL_MAX)
            return false;
        number = number * 10 + (*c - u'0');
    }
    if (number > REGEX_LEVEL_MAX)
        return false;
    entry->option = number;
    showRegexLevel(cellAt(model, row, 4), number);
    return true;
}

int fteItemType_editRequirements(TChar** requirements, DgnModelRef* model)
{
    if (!requirements)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* tree = tlItemType_buildTree(model, false, *requirements);
    if (!tree)
        return TLLIB_ERROR;
    openAll(tree);
    ListModel* list = mdlListModel_create(FTEITEMTYPE_COLUMNS);
    fteDialog_addItemTypeRows(nullptr, list, tree);
    int answer = TLLIB_ERROR;
    if (mdlListModel_getRowCount(list) > 0) {
        answer = tlDialogMsgBox_listBoxModifyOKCancel(
            nullptr, nullptr, nullptr, &list, nullptr,
            u"Click on the fields in the list-box below to set the required value.\nFields left blank will not be "
            u"matched on.",
            u"Item Type Properties", nullptr, nullptr, nullptr, nullptr, fteHooks_itemTypeProperties, tree, nullptr,
            u"Properties, Required, Type, Value, Regex-Level", nullptr, LIST_ATTRIBUTES, false, COLUMN_WIDTHS, -1,
            TLDIALOG_MSGBOX_ICON_QUESTION);
        if (answer == ACTIONBUTTON_OK) {
            TChar* text = nullptr;
            tlItemType_listModelToString(list, &text);
            std::u16string written = text ? text : u"";
            tlStringDynamic_free(&text);
            tlStringDynamic_free(requirements);
            tlStringDynamic_add(requirements, cutToWholeEntries(written).c_str());
        }
    }
    mdlListModel_destroy(list, false);
    tlList_destroy(&tree);
    return answer;
}
