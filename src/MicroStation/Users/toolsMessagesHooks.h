// toolsMessagesHooks: the hooks of the mailbox dialog (81).
#pragma once
#include "msDialog.h"

constexpr int TOOLSMESSAGESHOOKS_LISTBOX = 41220;
constexpr int TOOLSMESSAGESHOOKS_ITEMS = 41221;
constexpr int TOOLSMESSAGESHOOKS_DIALOG = 41222;

// Hooks 41220 (list box 36824), 41221 (the buttons 34163 to 34167 and the
// mailbox selector 37176) and 41222 (the dialog: on destroy a message being
// written is kept as a draft and the changed mailboxes written back, with
// the messages delivered to them meanwhile kept).
void toolsMessagesHooks_listBox(DialogItemMessage* message);
void toolsMessagesHooks_items(DialogItemMessage* message);
void toolsMessagesHooks_dialog(DialogMessage* message);
