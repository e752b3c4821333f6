// tlDialogMsgBoxItemIds: the item ids of the generic message boxes (dialogs
// 59000 to 59009 of resources/tlDialogMsgBox.rsc), one name each. The
// library's hooks lay these items out; the plug-in reaches into a box (the
// list of the list selection and list edit boxes, the caller's push buttons)
// by the same names. A run of items (the radio buttons, the caller's push
// buttons, four of each) is named by its first id; the others follow it one
// by one.
#pragma once

// X(name, item id, dialog id): the dialog is a box of the resource that holds
// the item; the plug-in's item-id test checks each row against it.
#define TLDIALOGMSGBOXITEMIDS_TABLE(X)                 \
    X(TLDIALOG_MSGBOX_ITEM_MESSAGE, 59300, 59000)      \
    X(TLDIALOG_MSGBOX_ITEM_RADIO, 59400, 59001)        \
    X(TLDIALOG_MSGBOX_ITEM_ICON, 59500, 59000)         \
    X(TLDIALOG_MSGBOX_ITEM_TOGGLE, 59600, 59001)       \
    X(TLDIALOG_MSGBOX_ITEM_TEXT, 59700, 59002)         \
    X(TLDIALOG_MSGBOX_ITEM_LIST, 59800, 59003)         \
    X(TLDIALOG_MSGBOX_ITEM_OK, 60000, 59001)           \
    X(TLDIALOG_MSGBOX_ITEM_CANCEL, 60001, 59001)       \
    X(TLDIALOG_MSGBOX_ITEM_SELECTALL, 60002, 59003)    \
    X(TLDIALOG_MSGBOX_ITEM_SELECTNONE, 60003, 59003)   \
    X(TLDIALOG_MSGBOX_ITEM_SELECTINVERT, 60004, 59003) \
    X(TLDIALOG_MSGBOX_ITEM_BUTTON, 60005, 59000)       \
    X(TLDIALOG_MSGBOX_ITEM_TREE, 60009, 59008)

#define TLDIALOGMSGBOXITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
TLDIALOGMSGBOXITEMIDS_TABLE(TLDIALOGMSGBOXITEMIDS_CONSTANT)
#undef TLDIALOGMSGBOXITEMIDS_CONSTANT
