// tlDialogMsgBox: the product library's generic message boxes: a message with
// up to four radio buttons, up to four toggles, a text entry, a list box to
// select from or to edit, a tree, or up to four push buttons that the caller
// describes.
//
// The boxes are the dialogs 59000 to 59009 of the application's resource
// file; the hooks of tlDialogMsgBoxHooks lay them out when they open. Every
// opener works on the one state record below, clearing and filling only its
// own sections, and returns the action code of the button that closed the
// box (3 OK, 4 Cancel, 6 Yes, 7 No) or, for the non-modal boxes, the open
// dialog. In/out values are passed by address (null: not wanted); texts may
// be null ("none"). The icon id is the last argument of every opener: an
// icon of type Icon shown in item 59500, 0 for none.
//
// A modal box writes its in/out values back only when its modal run
// returned 0 (the box was shown); Cancel leaves them as they were, because
// only OK (in the yes/no/retry box, which has none: Yes, No and Retry) takes
// the items' values into the state. The list boxes write the
// selection back and hand back a copy of their model whichever button
// closed them: the caller's old model is destroyed and the caller destroys
// what it gets back; use them after a result of 3.
#pragma once
#include <cstdint>

#include "msDialog.h"
#include "tlTypes.h"

class ListModel;
class TreeModel;
class TreeNode;

struct TLLIB_DIALOG_PushButton;

// Called when a caller's button is released in a push-button box (59000 and
// 59009), with the message and the box's array of four button records.
typedef void (*TLLIB_DIALOG_PushButtonCallback)(DialogItemMessage* message, TLLIB_DIALOG_PushButton* buttons);
// Called by the list item hook at the start of every message it receives.
typedef void (*TLLIB_DIALOG_ListCallback)(DialogItemMessage* message, void* userValue);
// Called to fill a tree node's children (the root when the tree is made).
typedef void (*TLLIB_DIALOG_TreeCallback)(DialogItemMessage* message, TreeModel* model, TreeNode* node);

// One push button that a caller adds to a box. A null or empty label hides
// the button.
struct TLLIB_DIALOG_PushButton
{
    const TChar* label;
    UInt64 commandNumber;  // queued by the host when pressed; 0 for none
    TLLIB_DIALOG_PushButtonCallback activate;
    int commandValue;
    UInt32 iconType;  // 0x49636F6E (Icon) or another resource type
    int iconId;
    void* iconOwner;
};

constexpr int TLDIALOG_MSGBOX_TEXT = 256;   // titles and labels: 255 characters
constexpr int TLDIALOG_MSGBOX_ENTRY = 512;  // the entry text: 511 characters
constexpr int TLDIALOG_MSGBOX_FORMAT = 32;  // range and formats: 31 characters
constexpr int TLDIALOG_MSGBOX_CHARSET = 4;  // separator and quote: 3 characters

// The one state record of the boxes, in sections.
struct TLLIB_DIALOG_MsgBoxState
{
    struct Common
    {
        TChar title[TLDIALOG_MSGBOX_TEXT];
        const TChar* message;  // the caller's text, not copied
        int iconId;
        void* listUserValue;
        TLLIB_DIALOG_ListCallback listCallback;
    } common;
    struct Toggles
    {
        int states[4];
        TChar labels[4][TLDIALOG_MSGBOX_TEXT];
    } toggles;
    struct List
    {
        ListModel* model;
        bool ownsModel;     // the model is the box's own copy, not the caller's
        ListModel* shown;   // the box's own: the rows the list showed when it closed
        TChar** selection;  // the caller's selection string
        const TChar* label;
        const TChar* columnTitles;  // titles separated by ","
        TChar separator[TLDIALOG_MSGBOX_CHARSET];
        TChar quote[TLDIALOG_MSGBOX_CHARSET];
        int columnCount;
        const int* columnWidths;
        int keyColumn;
        UInt32 attributes;
        bool wholeSet;
        TLLIB_DIALOG_PushButton buttons[4];
    } list;
    struct Tree
    {
        TreeModel* model;
        TLLIB_DIALOG_TreeCallback callback;
        void* userList;
        int attributes;
        const int* columnWidths;
        const int* columnFlags;
        Int64 value1;
        Int64 value2;
        int columnCount;
    } tree;
    struct TextEntry
    {
        TChar text[TLDIALOG_MSGBOX_ENTRY];
        TChar label[TLDIALOG_MSGBOX_TEXT];
        TChar minimum[TLDIALOG_MSGBOX_FORMAT];
        TChar maximum[TLDIALOG_MSGBOX_FORMAT];
        TChar displayFormat[TLDIALOG_MSGBOX_FORMAT];
        TChar internalFormat[TLDIALOG_MSGBOX_FORMAT];
    } text;
    struct Buttons
    {
        TLLIB_DIALOG_PushButton buttons[4];
    } buttons;
    struct Radio
    {
        int chosen;
        TChar labels[4][TLDIALOG_MSGBOX_TEXT];
    } radio;
    struct Kept
    {
        int width;  // pixels, the last user resize
        int height;
        bool hooksPublished;
        void* icon;  // the icon loaded for the open box
    } kept;
};

// The boxes' one state record.
TLLIB_DIALOG_MsgBoxState& tlDialogMsgBox_state();

// Dialog ids of the boxes, one name each: X(name, dialog id, resource title)
// of resources/tlDialogMsgBox.rsc; the plug-in's dialog-id test checks each
// row against it.
#define TLDIALOGMSGBOX_DIALOGS_TABLE(X)               \
    X(TLDIALOG_MSGBOX_NONMODAL, 59000, "Message")     \
    X(TLDIALOG_MSGBOX_RADIO, 59001, "Message")        \
    X(TLDIALOG_MSGBOX_TEXTBOX, 59002, "Message")      \
    X(TLDIALOG_MSGBOX_LISTSELECT, 59003, "Message")   \
    X(TLDIALOG_MSGBOX_YESNORETRY, 59004, "Message")   \
    X(TLDIALOG_MSGBOX_TOGGLES, 59005, "Message")      \
    X(TLDIALOG_MSGBOX_LISTNONMODAL, 59006, "Message") \
    X(TLDIALOG_MSGBOX_LISTEDIT, 59007, "Message")     \
    X(TLDIALOG_MSGBOX_TREE, 59008, "Message")         \
    X(TLDIALOG_MSGBOX_PUSHBUTTONS, 59009, "Message")

#define TLDIALOGMSGBOX_DIALOG_CONSTANT(name, id, title) constexpr int name = id;
TLDIALOGMSGBOX_DIALOGS_TABLE(TLDIALOGMSGBOX_DIALOG_CONSTANT)
#undef TLDIALOGMSGBOX_DIALOG_CONSTANT

// Icons of the boxes (resource type Icon, resources/icons.rsc), the openers'
// last argument.
constexpr int TLDIALOG_MSGBOX_ICON_INFORMATION = -1301;
constexpr int TLDIALOG_MSGBOX_ICON_QUESTION = -1302;
constexpr int TLDIALOG_MSGBOX_ICON_ERROR = -1303;
constexpr int TLDIALOG_MSGBOX_ICON_WARNING = -1304;

// ---- openers ----------------------------------------------------------------------
// Radio buttons (chosen 0 to 3; unchanged when none is on at OK) and a toggle.
int tlDialogMsgBox_radioOKCancel(int* chosen, int* toggle, const TChar* title, const TChar* message,
                                 const TChar* radio1, const TChar* radio2, const TChar* radio3, const TChar* radio4,
                                 const TChar* toggleLabel, int iconId);
// The radio box without radio buttons; unused1 and unused2 are not used.
int tlDialogMsgBox_promptOKCancel(int* toggle, const TChar* title, const TChar* message, const TChar* toggleLabel,
                                  const TChar* unused1, const TChar* unused2, int iconId);
// A text entry (buffer of 512 characters) with its label, range and formats.
int tlDialogMsgBox_textOKCancel(TChar* entry, int* toggle, const TChar* title, const TChar* message,
                                const TChar* entryLabel, const TChar* minimum, const TChar* maximum,
                                const TChar* displayFormat, const TChar* internalFormat, const TChar* toggleLabel,
                                int iconId);
int tlDialogMsgBox_toggleOKCancel(int* toggle1, int* toggle2, int* toggle3, int* toggle4, const TChar* title,
                                  const TChar* message, const TChar* label1, const TChar* label2, const TChar* label3,
                                  const TChar* label4, int iconId);
// 6 Yes, 7 No, 5 Retry, 4 Cancel: the box's own buttons; the labels are kept
// in the state only. Yes, No and Retry hand back the toggle; Cancel leaves
// it.
int tlDialogMsgBox_yesNoRetryToggleCancel(int* toggle, const TChar* title, const TChar* message, const TChar* yesLabel,
                                          const TChar* noLabel, const TChar* retryLabel, const TChar* toggleLabel,
                                          int iconId);
// Selection from a list model (4 at once without a model or rows). The
// selection (a heap string of the caller, consumed when the box opens and
// written anew when it closes) names rows by the key column's text, or whole
// rows with the key column -1; separator (null: ",") and quote up to 3
// characters each. The model stays the caller's, who frees it: the box
// lists a copy and, once it has run (OK or Cancel), the caller's rows are
// replaced by copies of the rows it showed when it closed (in-place edits
// and added or removed rows); the rows' application data does not follow.
int tlDialogMsgBox_listBoxSelectOKCancel(TChar** selection, const TChar* separator, const TChar* quote,
                                         ListModel* model, int* toggle, const TChar* message, const TChar* title,
                                         const TChar* listLabel, const TChar* columnTitles, const TChar* toggleLabel,
                                         UInt32 attributes, bool wholeSet, const int* columnWidths, int keyColumn,
                                         int iconId);
// The list edit box: the model as for the selection box.
int tlDialogMsgBox_listBoxModifyOKCancel(TChar** selection, const TChar* separator, const TChar* quote,
                                         ListModel* model, int* toggle, const TChar* message, const TChar* title,
                                         const TLLIB_DIALOG_PushButton* button1, const TLLIB_DIALOG_PushButton* button2,
                                         const TLLIB_DIALOG_PushButton* button3, const TLLIB_DIALOG_PushButton* button4,
                                         TLLIB_DIALOG_ListCallback listCallback, void* listUserValue,
                                         const TChar* listLabel, const TChar* columnTitles, const TChar* toggleLabel,
                                         UInt32 attributes, bool wholeSet, const int* columnWidths, int keyColumn,
                                         int iconId);
// The non-modal list box over a copy of the caller's model (the caller keeps
// and frees its own); null without a model or rows.
MSDialog* tlDialogMsgBox_listBoxModify(TChar** selection, const TChar* separator, const TChar* quote, ListModel* model,
                                       const TChar* message, const TChar* title, const TLLIB_DIALOG_PushButton* button1,
                                       const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                       const TLLIB_DIALOG_PushButton* button4, TLLIB_DIALOG_ListCallback listCallback,
                                       const TChar* listLabel, const TChar* columnTitles, UInt32 attributes,
                                       bool wholeSet, const int* columnWidths, int keyColumn, int iconId);
// The non-modal push-button box; the open dialog.
MSDialog* tlDialogMsgBox_nonModal(const TChar* title, const TChar* message, const TLLIB_DIALOG_PushButton* button1,
                                  const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                  const TLLIB_DIALOG_PushButton* button4, int iconId);
// The modal push-button box; the host's status of the modal run (0 when the
// box was shown and closed). The choice reaches the caller through the
// buttons' callbacks.
int tlDialogMsgBox_pushButtonModal(const TChar* title, const TChar* message, const TLLIB_DIALOG_PushButton* button1,
                                   const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                   const TLLIB_DIALOG_PushButton* button4, int iconId);
// A tree (4 at once when it shows no rows); the caller's model is replaced
// by one whose root holds the first child of the box's root.
int tlDialogMsgBox_treeSelectOKCancel(TreeModel** model, TLLIB_DIALOG_TreeCallback treeCallback, void* userList,
                                      int treeAttributes, int* toggle, const TChar* message, const TChar* title,
                                      const TChar* toggleLabel, const int* columnWidths, const int* columnFlags,
                                      Int64 value1, Int64 value2, int iconId);

// ---- other operations ---------------------------------------------------------------
// Fills a button record; nothing for a null record.
void tlDialogMsgBox_initPushButton(TLLIB_DIALOG_PushButton* button, const TChar* label, UInt64 commandNumber,
                                   TLLIB_DIALOG_PushButtonCallback activate, int commandValue, UInt32 iconType,
                                   int iconId, void* iconOwner);
// Closes the open dialogs 59000 and 59006; true when one was closed.
bool tlDialogMsgBox_closeAllNonModals();
// Ends and closes the open modal boxes (59001 to 59005, 59007) with Cancel;
// true when one was closed.
bool tlDialogMsgBox_closeAllModals();
// Both; the result of closing the modal boxes.
bool tlDialogMsgBox_closeAll();
// The open dialog 59000, or null.
MSDialog* tlDialogMsgBox_findNonModal();
