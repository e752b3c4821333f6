// tlDialogMsgBoxHooks: the hooks of the generic message boxes
// (tlDialogMsgBox.h) and their run-time layout.
//
//   59100  tlDialogMsgBoxHooks_msgBox          dialog hook of the ten boxes
//   59200  tlDialogMsgBoxHooks_msgBoxItems     icon, toggles, radio buttons, OK, Cancel, 60005-60008
//   59201  tlDialogMsgBoxHooks_msgBoxListBox   list box 59800, 60002-60004, text item 59700
//   59202  tlDialogMsgBoxHooks_msgBoxTree      tree 60009
//
// Lengths are dialog coordinates unless said otherwise.
#pragma once
#include "msDialog.h"
#include "tlTypes.h"

constexpr long TLDIALOG_HOOK_MSGBOX = 59100;
constexpr long TLDIALOG_HOOK_MSGBOXITEMS = 59200;
constexpr long TLDIALOG_HOOK_MSGBOXLIST = 59201;
constexpr long TLDIALOG_HOOK_MSGBOXTREE = 59202;

// Publishes the four hooks once while the plug-in is loaded.
void tlDialogMsgBoxHooks_install();

void tlDialogMsgBoxHooks_msgBox(DialogMessage* message);
void tlDialogMsgBoxHooks_msgBoxItems(DialogItemMessage* message);
void tlDialogMsgBoxHooks_msgBoxListBox(DialogItemMessage* message);
void tlDialogMsgBoxHooks_msgBoxTree(DialogItemMessage* message);

// Lays the box out for its message, with a toggle row and an OK/Cancel row
// as asked; givenSize (pixels) is the size the user gave the box, null to
// size the box to its contents.
void tlDialogMsgBoxHooks_layout(MSDialog* dialog, const TChar* message, bool toggleRow, bool okCancelRow,
                                const Point2d* givenSize);
// Fits the list box into a box of width x height, reserving some of the
// width and height: its width, visible rows and column widths.
void tlDialogMsgBoxHooks_fitListBox(MSDialog* dialog, int width, int height, int reservedWidth, int reservedHeight);
// Fits the tree into a box of width x height pixels.
void tlDialogMsgBoxHooks_fitTree(MSDialog* dialog, int width, int height, int reservedWidth, int reservedHeight);
// Fits the tree box's items to a new size in pixels.
void tlDialogMsgBoxHooks_resizeTreeBox(MSDialog* dialog, int width, int height);
