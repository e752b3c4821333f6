// toolsEnterTextRows: the list box's row key-ins.
#include "toolsEnterTextRows.h"

#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "server.h"
#include "tlDialogMsgBox.h"
#include "tlTChar.h"
#include "usersTypes.h"

namespace
{
constexpr int LIST_ITEM = 59800;
// Size of the entry buffers, terminator included, so a pattern holds at most 511 characters.
// askText relies on its callers passing a buffer of this size.
constexpr int ENTRY_SIZE = 512;

// The open box's list, when the user may edit it: logged in (New asks for
// nothing; the others open the connect dialog first) with the right.
RawItemHdr* editableList(bool connect)
{
    // Without connect, a user who is not logged in ends here and no dialog opens. With it, the
    // connect dialog is offered and the login is tested again afterwards, because a dialog that
    // returned 0 is not taken as proof of a login.
    if (!loginDialog_loggedIn() && (!connect || server_openConnectDialog() != 0 || !loginDialog_loggedIn()))
        return nullptr;
    MSDialog* box = mdlDialog_find(TLDIALOG_MSGBOX_LISTEDIT, nullptr);
    DialogItem* item = box ? mdlDialog_itemGetByTypeAndId(box, DITEM_ListBox, LIST_ITEM, 0) : nullptr;
    // The model is tested as well, so the callers can use it without a test of their own.
    if (!item || !mdlDialog_listBoxGetListModelP(item->rawItemP))
        return nullptr;
    // Tested last, so the message about the missing right appears only when there is an open list
    // that could have been edited.
    if (!(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR)) {
        errorMsg_noPrivilege(u"Administrator");
        return nullptr;
    }
    return item->rawItemP;
}

int selectedRow(RawItemHdr* list)
{
    bool found = false;
    int row = -1, column = -1;
    mdlDialog_listBoxGetNextSelection(&found, &row, &column, list);
    // The row counts only when a selection was found; -1 stands for none and is understood by
    // rowText and showRow.
    return found ? row : -1;
}

// Gives null for row -1, which askText turns into an empty preset.
const WChar* rowText(ListModel* model, int row)
{
    const WChar* text = nullptr;
    if (row >= 0)
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    return text;
}

// The text box "String", preset; false when cancelled.
bool askText(TChar* entry, const WChar* preset)
{
    tlTChar_strncpy(entry, preset ? reinterpret_cast<const TChar*>(preset) : u"", ENTRY_SIZE - 1);
    // Ends the text explicitly, since a preset of 511 characters or more may fill the copy without
    // leaving a terminator.
    entry[ENTRY_SIZE - 1] = 0;
    // The box edits the buffer in place, so after a cancel its content must not be used.
    return tlDialogMsgBox_textOKCancel(entry, nullptr, u"Allowed String Patterns", nullptr, u"String", nullptr,
                                       nullptr, nullptr, nullptr, nullptr, 0) == ACTIONBUTTON_OK;
}

void setRowText(ListModel* model, int row, const TChar* text)
{
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, 0), reinterpret_cast<const WChar*>(text),
                               true);
}

// The list box shows the changed rows with the row selected and in view.
void showRow(RawItemHdr* list, int row)
{
    mdlDialog_listBoxNRowsChanged(list);
    // A list that has become empty has no row to select; telling the box about the changed rows is
    // then enough.
    if (row < 0)
        return;
    // Clears the old selection before the one row is selected, so that two rows are never left
    // selected together.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, 0, false, false);
    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
    mdlDialog_listBoxSetTopRowRedraw(list, row, true);
}
}  // namespace

// Adds a row at the end, with the selected row's text as the preset, so a variant of an existing
// pattern can be made quickly. A cancel adds nothing, and 0 is returned either way.
int toolsEnterTextRows_new(const TChar*)
{
    RawItemHdr* list = editableList(false);
    if (!list)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    TChar entry[ENTRY_SIZE];
    // The text is asked for before the row is created, so a cancel leaves no empty row behind.
    if (!askText(entry, rowText(model, selectedRow(list))))
        return 0;
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    // The text is set by index, and the new row is the last one: with 3 rows before, the count is
    // now 4 and the index 3.
    const int added = mdlListModel_getRowCount(model) - 1;
    setRowText(model, added, entry);
    showRow(list, added);
    return 0;
}

int toolsEnterTextRows_delete(const TChar*)
{
    RawItemHdr* list = editableList(true);
    if (!list)
        return 0;
    const int row = selectedRow(list);
    if (row < 0)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    mdlListModel_removeRowAtIndex(model, row, true);
    const int count = mdlListModel_getRowCount(model);
    // Selects the row that moved up into the gap, or the new last row. Of 5 rows, deleting row 2
    // selects row 2 again and deleting row 4 selects row 3. Deleting the only row gives -1, and
    // nothing is selected.
    showRow(list, row < count ? row : count - 1);
    return 0;
}

// Changes the selected row in place, so the order and number of the patterns stay the same.
// Without a selection or after a cancel the list is left as it is.
int toolsEnterTextRows_modify(const TChar*)
{
    RawItemHdr* list = editableList(true);
    if (!list)
        return 0;
    const int row = selectedRow(list);
    if (row < 0)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    TChar entry[ENTRY_SIZE];
    if (!askText(entry, rowText(model, row)))
        return 0;
    setRowText(model, row, entry);
    showRow(list, row);
    return 0;
}
