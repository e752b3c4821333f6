// toolsEnterTextHooks: the hooks of the text-entry dialog (dialog 66, run by
// dialog_getTextModal over the shared chooser state, dialog_getChooserState()
// ->text). The combo box offers the earlier entries and the templates and
// carries the typed text into the chooser state; OK is enabled only while
// that text is allowed (toolsEnterText_allowsOK).
#pragma once
#include "toolsItemIds.h"

struct DialogMessage;
struct DialogItemMessage;
class MSDialog;

constexpr long TOOLSENTERTEXTHOOK_DIALOG = 41069;
constexpr long TOOLSENTERTEXTHOOK_COMBOBOX = 41062;
constexpr long TOOLSENTERTEXTHOOK_GENERIC = 41103;
constexpr long TOOLSENTERTEXTHOOK_MLTEXT = 41256;

// Items of dialog 66 (the others: toolsItemIds.h).
constexpr int TOOLSENTERTEXT_ITEM_OK = -3;
constexpr int TOOLSENTERTEXT_ITEM_CANCEL = -4;

// Tests the chooser's text and sets the items: OK enabled only while the
// text is allowed; the template texts shown only while the text is checked
// against templates, the explain button and wildcard note only then and at a
// wildcard level above 0; the picture only with an element and a model.
void toolsEnterText_validate(MSDialog* dialog);

void toolsEnterTextHooks_dialog(DialogMessage* message);
void toolsEnterTextHooks_comboBox(DialogItemMessage* message);
void toolsEnterTextHooks_generic(DialogItemMessage* message);
void toolsEnterTextHooks_mlineText(DialogItemMessage* message);
