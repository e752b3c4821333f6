// The headless dialog manager of the stand-in host (first slice).
//
// Dialogs are defined by id with their items (dgnhost_defineDialog; the full
// dialog manager will read them from the resource definitions) and opened
// with mdlDialog_open. Items are found by type and id. An item's value is
// either its own (items without an access string) or the published variable
// that its access string names (msPublish.h); values travel in MSValueDescr.
//
// The host's predefined message boxes are answered from a queue of scripted
// answers, or from the terminal when the host runs interactively; every box
// shown is recorded (id, text, icon, answer) for tests to read.
//
// The completion bar is the host's dialog COMPLETIONBAR_DIALOG_ID, open
// while the host's frame is shown (dgnhost_setCompletionBarAvailable).
#pragma once
#include <string>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"
#include "msValueDescr.h"
#include "msWindow.h"

// ---- item types (four-character codes) ------------------------------------
constexpr int dialogItemTypeCode(char a, char b, char c, char d)
{
    return (int(a) << 24) | (int(b) << 16) | (int(c) << 8) | int(d);
}
constexpr int DITEM_Text = dialogItemTypeCode('T', 'e', 'x', 't');
constexpr int DITEM_MLText = dialogItemTypeCode('M', 'L', 'T', 'x');
constexpr int DITEM_Label = dialogItemTypeCode('L', 'a', 'b', 'l');
constexpr int DITEM_PushButton = dialogItemTypeCode('P', 'B', 't', 'n');
constexpr int DITEM_PushButtonEx = dialogItemTypeCode('P', 'B', 't', 'X');   // push button with an icon
constexpr int DITEM_ToggleButton = dialogItemTypeCode('T', 'o', 'g', 'l');
constexpr int DITEM_RadioButton = dialogItemTypeCode('R', 'a', 'd', 'o');
constexpr int DITEM_OptionButton = dialogItemTypeCode('O', 'p', 't', 'n');
constexpr int DITEM_ListBox = dialogItemTypeCode('L', 'B', 'o', 'x');
constexpr int DITEM_ComboBox = dialogItemTypeCode('C', 'B', 'o', 'x');
constexpr int DITEM_Tree = dialogItemTypeCode('T', 'r', 'e', 'e');
constexpr int DITEM_IconPopup = dialogItemTypeCode('I', 'P', 'o', 'p');
constexpr int DITEM_Generic = dialogItemTypeCode('G', 'n', 'r', 'c');
constexpr int DITEM_Separator = dialogItemTypeCode('S', 'e', 'p', 'r');
constexpr int DITEM_ScrollBar = dialogItemTypeCode('S', 'B', 'a', 'r');
constexpr int DITEM_SpinBox = dialogItemTypeCode('S', 'p', 'i', 'n');
constexpr int DITEM_GroupBox = dialogItemTypeCode('G', 'B', 'o', 'x');

class MSDialog;

// One item of a dialog. Items without an access string keep their own value:
// an empty text for text, multi-line text, label, combo-box and list items,
// the int 0 for every other type.
struct RawItemHdr
{
    int itemType;
    int id;
    int itemIndex;            // position in the dialog
    MSDialog* ownerDialog;
    WString label;
    std::string accessStr;    // empty: none
    WString balloonText;
    WString disabledBalloonText;
    bool enabled;
    bool visible;
    BSIRect extent;           // dialog coordinates
    MSValueDescr value;       // own value (no access string)
    void* userDataP;
};

// The dialog's handle of an item.
struct DialogItem
{
    int type;
    int id;
    int itemIndex;
    RawItemHdr* rawItemP;
};

class MSDialog : public MSWindow
{
public:
    explicit MSDialog(int dialogId);
    ~MSDialog() override;
    MSDialog(const MSDialog&) = delete;
    MSDialog& operator=(const MSDialog&) = delete;

    int dialogId;
    std::vector<DialogItem*> items;
    std::vector<int> userMessages;     // user messages received, in order
    // Completion bar state (only the completion-bar dialog uses it).
    bool barActive;
    int barPercent;
    WString barMessage;
};

// ---- dialogs and items -----------------------------------------------------
// Opens a new instance of a defined dialog (the resource file is not used
// yet); null when no dialog of that id is defined.
MSDialog* mdlDialog_open(void* rscFile, int dialogId);
// The open dialog with that id (the first opened), null when none.
MSDialog* mdlDialog_find(int dialogId, void* owner);
// Closes an open dialog and frees it; ERROR for a null or unknown dialog and
// for the host's own completion-bar dialog.
StatusInt mdlDialog_close(MSDialog* dialog);
// The item of that type and id, searched from item index startIndex; null
// for a null dialog or when there is none.
DialogItem* mdlDialog_itemGetByTypeAndId(MSDialog* dialog, int itemType, int itemId, int startIndex);
DialogItem* mdlDialog_itemGetByIndex(MSDialog* dialog, int itemIndex);

// Reads an item's value. With VALUEFMT_None the descriptor gets the value in
// its own type; with VALUEFMT_WString the text that the item shows (numbers
// as decimal text); with a numeric type the value converted to it (a text
// read as a number; ERROR when it is none). ERROR for a bad dialog or index,
// or an access string that names no published variable.
StatusInt mdlDialog_itemGetValue(MSValueDescr& value, int requestedType, MSDialog* dialog, int itemIndex);
// Sets an item's value from a descriptor, converted to the item's type (see
// msPublish_setValue); ERROR as above or when the value does not convert.
StatusInt mdlDialog_itemSetValue(MSDialog* dialog, int itemIndex, const MSValueDescr& value);

StatusInt mdlDialog_rItemBalloonTextSet(RawItemHdr* item, const WChar* text);
StatusInt mdlDialog_rItemDisabledBalloonTextSet(RawItemHdr* item, const WChar* text);
// User messages to a dialog's hook. The completion-bar dialog acts on
// COMPLETIONBAR_MSG_SETMESSAGE (data: CompletionBarMessage*),
// COMPLETIONBAR_MSG_ACTIVATE and COMPLETIONBAR_MSG_DEACTIVATE; every
// message is recorded in the dialog's userMessages. ERROR for a null dialog.
StatusInt mdlDialog_hookDialogSendUserMsg(MSDialog* dialog, int messageType, void* data);

// ---- message boxes -----------------------------------------------------------
// Icons of the predefined message boxes (callers pass the numbers).
typedef int MessageBoxIconType;
constexpr MessageBoxIconType MSGBOX_ICON_None = 0;
constexpr MessageBoxIconType MSGBOX_ICON_Information = 1;
constexpr MessageBoxIconType MSGBOX_ICON_Question = 2;
constexpr MessageBoxIconType MSGBOX_ICON_Warning = 3;
constexpr MessageBoxIconType MSGBOX_ICON_Critical = 4;

// Action codes of the buttons that close a box.
constexpr int ACTIONBUTTON_OK = 3;
constexpr int ACTIONBUTTON_CANCEL = 4;
constexpr int ACTIONBUTTON_YES = 6;
constexpr int ACTIONBUTTON_NO = 7;

// The host's predefined message boxes and their buttons:
//   -97, -119, -120        OK
//   -112, -100, -13        OK, Cancel
//   -113                   Yes, No, Cancel
//   -121                   Yes, No
constexpr int MSGBOX_INFO = -97;
constexpr int MSGBOX_ERROR = -119;
constexpr int MSGBOX_WARNING = -120;
constexpr int MSGBOX_OKCANCEL = -112;
constexpr int MSGBOX_INPUT_OKCANCEL = -100;
constexpr int MSGBOX_QUESTION_OKCANCEL = -13;
constexpr int MSGBOX_YESNOCANCEL = -113;
constexpr int MSGBOX_YESNO = -121;

// Shows a predefined box and returns the action code of the button pressed:
// the next scripted answer (dgnhost_queueMessageBoxAnswer) for a box with
// more than one button, the terminal's answer when interactive, else the
// box's safe default: OK for an OK box, Cancel where the box has Cancel, No
// for the Yes/No box. A scripted answer that is not one of the box's buttons
// is taken off the queue but refused: the default answers and the record
// marks it (answerRefused). Boxes with only OK leave the queue alone.
// An id that is not a predefined box shows nothing and returns 0.
int mdlDialog_openMessageBox(int boxId, const WChar* message, MessageBoxIconType icon);

// ---- completion bar -------------------------------------------------------------
constexpr int COMPLETIONBAR_DIALOG_ID = -400;
constexpr int COMPLETIONBAR_MSG_SETMESSAGE = -10603;
constexpr int COMPLETIONBAR_MSG_ACTIVATE = -10601;
constexpr int COMPLETIONBAR_MSG_DEACTIVATE = 10601;
// Data of COMPLETIONBAR_MSG_SETMESSAGE.
struct CompletionBarMessage
{
    int reserved;            // 0
    const WChar* message;
};
// Sets the bar's percentage (held to 0..100) and, when given, its message;
// ERROR for a dialog that is not the completion bar.
StatusInt mdlDialog_completionBarUpdate(MSDialog* dialog, const WChar* message, int percent);
// Ends the bar's display (inactive, 0 per cent, no message).
void mdlDialog_completionBarClose(MSDialog* dialog);

// ---- driver: tests and scripted sessions ----------------------------------
struct DialogItemDefinition
{
    int type;
    int id;
    const WChar* label;        // may be null
    const char* accessStr;     // may be null
};
// Defines (or redefines) a dialog that mdlDialog_open can open.
StatusInt dgnhost_defineDialog(int dialogId, const WChar* title, const DialogItemDefinition* items, int count);
// Closes every open dialog (but the completion bar) and forgets every
// definition, queued answer and recorded box.
void dgnhost_resetDialogs();

struct MessageBoxRecord
{
    int boxId;
    WString text;
    int icon;
    int answer;              // the action code returned
    bool answerRefused;      // a scripted answer was not one of the buttons
};
void dgnhost_queueMessageBoxAnswer(int actionCode);
int dgnhost_pendingMessageBoxAnswers();
void dgnhost_clearMessageBoxAnswers();
// Answers from the terminal (standard input and output) when no scripted
// answer is queued.
void dgnhost_setInteractive(bool interactive);
bool dgnhost_isInteractive();
int dgnhost_messageBoxCount();
// Box number index in showing order; -1 is the last one. Null when none.
const MessageBoxRecord* dgnhost_getMessageBox(int index);
void dgnhost_clearMessageBoxes();
// Shows or removes the host frame's completion bar (removed in a
// non-graphical session).
void dgnhost_setCompletionBarAvailable(bool available);
