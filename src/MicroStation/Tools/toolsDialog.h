// toolsDialog: the tools' dialogs: the tools dialog (31), the element-
// information dialog (82) over the scan-border shapes, and the expression
// test's dialog with its key-ins.
#pragma once
#include <string>

#include "dialogIds.h"
#include "tlTypes.h"
#include "toolsItemIds.h"

class MSDialog;
struct DialogMessage;
struct DialogItemMessage;
struct ZOR_Clip_Entry_Struct;

// The element-information dialog's sizes in dialog units (its items and the
// expression test's: toolsItemIds.h).
constexpr int TOOLSDIALOG_ELEMENTINFO_WIDTH = 330;
constexpr int TOOLSDIALOG_ELEMENTINFO_HEIGHT_EXPANDED = 264;
constexpr int TOOLSDIALOG_ELEMENTINFO_HEIGHT = 108;
// Hook 41201: the expression test's items.
constexpr long TOOLSDIALOG_HOOK_REGEX = 41201;

// The tools dialog when open, else null.
MSDialog* toolsDialog_getDialogP();
// 0x031a0300: brings the tools dialog to the front, or opens it. 0.
int cmd_trelvamond_dialog_tools(const TChar* unparsed);
// 0x031a0800: when logged in, opens the mailbox. 0.
int cmd_trelvamond_dialog_messages(const TChar* unparsed);

// ---- element information ----
// The texts of one scan-border shape into the element-information fields
// (dialog.feature.find): the feature's name, description and group path;
// and the element text of item 40420 ("Model: ...", "Element ID: ...",
// "Found [invisible ]<type>[ component of <header>]", the feature's full
// description). The element text, empty when the entry is null.
std::u16string toolsDialog_elementInfoText(const ZOR_Clip_Entry_Struct* entry);
// Lays the element-information dialog out for biExpanded (330 x 264
// dialog units expanded, 330 x 108 otherwise; shrink button 34401 shown
// when expanded, expand button 34400 otherwise) and enables the first and
// previous buttons above the first shape, next and last below the last.
// Nothing without the dialog.
void toolsDialog_layoutElementInfo(MSDialog* dialog);
// Shows the scan-border shape at the current position in the open
// element-information dialog (its texts, its buttons) and presents the
// element like a conform error. Nothing without the dialog.
void toolsDialog_showElementInfo(const ZOR_Clip_Entry_Struct* entry);
// 0x03111600 and 0x03111700: with the element-information dialog open,
// biExpanded on (off) and the dialog laid out again. 0.
int cmd_trelvamond_tools_elementinfo_expand(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_shrink(const TChar* unparsed);

// ---- the expression test ----
// The test on the pattern of item 40421 and the text of 40422 of the
// dialog (null: the test dialog when open), by tools_matchRegexText; the
// dialog is synchronised. True on a match.
bool tools_matchRegex(MSDialog* dialog);
// 0x03111f00: a resting modify command while the test dialog is used:
// its accept and restart start the same command again. 0.
int cmd_trelvamond_tools_regex(const TChar* unparsed);
// 0x03111f01: Result cleared, then the test without a dialog (the test
// dialog's items when it is open). 0.
int cmd_trelvamond_tools_regex_test(const TChar* unparsed);
// Hook 41201: the mode item 37177 shows the wildcard hints of its level in
// 40423 when created or changed; a change clears Result; 34173 runs the
// test. While the list-edit box (dialog 59007) is open with its cell
// editor on a cell of list 59800, WildcardMode follows that cell: the mode
// item starts from the level the cell holds (0 to 5; other texts leave it),
// and a level chosen in it is written into the cell.
void toolsDialog_regexHook(DialogItemMessage* message);
