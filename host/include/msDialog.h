// The headless dialog manager of the stand-in host.
//
// Dialogs and their items are defined in resource files (msResource.h, the
// text form is described in host/README.md) or by the driver
// (dgnhost_defineDialog), and opened by id with mdlDialog_open or run
// modally with mdlDialog_openModal. A dialog and each of its items can have
// a hook: a function that the plug-in publishes under a hook id
// (mdlDialog_hookPublish) and that the resource names by that id. The host
// sends the hooks the dialog messages (DIALOG_MESSAGE_*) and item messages
// (DITEM_MESSAGE_*) listed below, in the order described at mdlDialog_open
// and mdlDialog_close.
//
// An item's value is either its own (items without an access string) or the
// published variable, or field of a published structure, that its access
// string names (msPublish.h, mdlCExpression.h). What an item shows is taken
// from its value when the dialog opens, when the item is synchronised
// (mdlDialog_itemSynch, mdlDialog_itemsSynch), when the plug-in sets its
// value and when the user changes it.
//
// Lengths: item extents are in dialog coordinates, window extents in
// pixels. The stand-in's dialog font is DIALOG_FONT_HEIGHT pixels high and
// every character advances half the font height. A dialog unit is 4/3 of
// a pixel: pixels = round(units * 4 / 3) and units = round(pixels * 3 / 4)
// (mdlDialog_toPixels, mdlDialog_toDCoord).
//
// Modal runs take the user's actions from a script that tests and batch
// sessions queue (dgnhost_script*): set a value, select list rows, click a
// row, press a button, resize, look at the dialog, close its window. A
// modal run whose script is used up ends as if the user had closed the
// window: with Cancel.
//
// The host's predefined message boxes are answered from a queue of scripted
// answers, or from the terminal when the host runs interactively; every box
// shown is recorded (id, text, icon, answer) for tests to read.
//
// The completion bar is the host's dialog COMPLETIONBAR_DIALOG_ID, open
// while the host's frame is shown (dgnhost_setCompletionBarAvailable). The
// tool-settings window is the dialog TOOLSETTINGS_DIALOG_ID, which the
// active tool opens like any other dialog.
//
// A tab-page list (DITEM_TabPageList) holds pages (MSTabPage); its value is
// the index of the active page. A page holds its own items, as a dialog does:
// the item functions take the page in place of a dialog.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostStrings.h"
#include "msListModel.h"
#include "msTypes.h"
#include "msValueDescr.h"
#include "msWindow.h"

class ListModel;
class TreeModel;
class StringList;
struct IconResource;

// ---- item types (four-character codes) ------------------------------------
constexpr int dialogItemTypeCode(char a, char b, char c, char d)
{
    return (int(a) << 24) | (int(b) << 16) | (int(c) << 8) | int(d);
}
constexpr int DITEM_Text = dialogItemTypeCode('T', 'e', 'x', 't');
constexpr int DITEM_MLText = dialogItemTypeCode('M', 'L', 'T', 'x');
constexpr int DITEM_Label = dialogItemTypeCode('L', 'a', 'b', 'l');
constexpr int DITEM_PushButton = dialogItemTypeCode('P', 'B', 't', 'n');
constexpr int DITEM_PushButtonEx = dialogItemTypeCode('P', 'B', 't', 'X');  // push button with an icon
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
constexpr int DITEM_Sash =
    dialogItemTypeCode('S', 'a', 's', 'h');  // a bar the user drags (mdlDialog_sashSetDragFunction)
constexpr int DITEM_TabPageList = dialogItemTypeCode('T', 'P', 'g', 'L');
constexpr int DITEM_PulldownMenu = dialogItemTypeCode('P', 'D', 'M', 'n');  // text pull-down menu (mdlDialogMenu.h)

// Resource type of icons: the letters "Icon".
constexpr UInt32 RTYPE_Icon = 0x49636F6E;

// ---- lengths ------------------------------------------------------------------
constexpr int DIALOG_FONT_HEIGHT = 12;  // pixels

class MSDialog;
class MSTabPage;
struct DialogItem;
struct ModalRun;

// ---- messages ------------------------------------------------------------------------
// Dialog messages, as their numbers stand.
enum DialogMessageType : int
{
    DIALOG_MESSAGE_CREATE = 0,
    DIALOG_MESSAGE_INIT = 1,
    DIALOG_MESSAGE_DESTROY = 2,
    DIALOG_MESSAGE_UPDATE = 3,
    DIALOG_MESSAGE_RESIZE = 4,
    DIALOG_MESSAGE_CALCSIZE = 5,
    DIALOG_MESSAGE_FONTCHANGED = 6,
    DIALOG_MESSAGE_SYNCH = 7,
    DIALOG_MESSAGE_BUTTON = 8,
    DIALOG_MESSAGE_KEYSTROKE = 9,
    DIALOG_MESSAGE_FOCUSIN = 10,
    DIALOG_MESSAGE_FOCUSOUT = 11,
    DIALOG_MESSAGE_ITEMFOCUSIN = 12,
    DIALOG_MESSAGE_ITEMFOCUSOUT = 13,
    DIALOG_MESSAGE_CHILDDESTROYED = 14,
    DIALOG_MESSAGE_ACTIONBUTTON = 15,
    DIALOG_MESSAGE_USER = 16,
    DIALOG_MESSAGE_ANOTHEROPENED = 17,
    DIALOG_MESSAGE_ANOTHERCLOSED = 18,
    DIALOG_MESSAGE_STATECHANGED = 19,
    DIALOG_MESSAGE_HIDE = 20,
    DIALOG_MESSAGE_MINIMIZE = 21,
    DIALOG_MESSAGE_MAXIMIZE = 22,
    DIALOG_MESSAGE_ACTIVATE = 23,
    DIALOG_MESSAGE_BEFOREDESTROY = 24,
    DIALOG_MESSAGE_PREBUTTON = 25,
    DIALOG_MESSAGE_DOCKEDEXTENT = 26,
    DIALOG_MESSAGE_WINDOWMOVING = 28,
    DIALOG_MESSAGE_BEFOREUNDOCK = 29,
    DIALOG_MESSAGE_SCREENCHANGE = 30,
    DIALOG_MESSAGE_ATTACH = 31,
    DIALOG_MESSAGE_CREATED = 32,
    DIALOG_MESSAGE_MOTION = 33,
    DIALOG_MESSAGE_MOUSEWHEEL = 34,
    DIALOG_MESSAGE_DETACH = 35,
    DIALOG_MESSAGE_DROPTARGET = 36,
    DIALOG_MESSAGE_TITLECHANGED = 37,
    DIALOG_MESSAGE_RESTORED = 38,
    DIALOG_MESSAGE_DOCKINGSTATE = 39,
    DIALOG_MESSAGE_AUTOHIDESTATE = 40,
    DIALOG_MESSAGE_HOOKRESOLVE = 49,
};

// Bits of the hook-interest word that the dialog hook sets on CREATE: the
// host sends RESIZE, WINDOWMOVING, the dialog's FOCUSIN and FOCUSOUT, its
// ITEMFOCUSIN and ITEMFOCUSOUT, and PREBUTTON only to hooks that ask for
// them.
constexpr UInt32 DIALOG_INTEREST_FOCUS = 0x8;
constexpr UInt32 DIALOG_INTEREST_RESIZE = 0x40;
constexpr UInt32 DIALOG_INTEREST_ITEMFOCUS = 0x200;
constexpr UInt32 DIALOG_INTEREST_PREBUTTON = 0x8000;
constexpr UInt32 DIALOG_INTEREST_WINDOWMOVING = 0x10000;

// Corner codes of RESIZE and WINDOWMOVING: the corner being dragged, or the
// whole window moved without a change of size.
constexpr int WINDOW_CORNER_LowerRight = 3;
constexpr int WINDOW_CORNER_All = 4;

// Mouse buttons and transitions of button messages.
constexpr int BUTTON_DATA = 512;   // left
constexpr int BUTTON_RESET = 515;  // right
constexpr int BUTTONTRANS_UP = 1;  // release
constexpr int BUTTONTRANS_DOWN = 2;

struct DialogMessage
{
    int messageType;  // DialogMessageType
    int dialogId;
    MSDialog* db;
    bool msgUnderstood;  // the hook clears it for messages it leaves to the host
    union
    {
        struct
        {
            UInt32 interests;
        } create;
        struct
        {
            int corners;
            BSIRect oldContent;
            BSIRect newContent;
            bool forceCompleteRedraw;
        } resize;
        struct
        {
            int whichCorners;
            int newWidth;
            int newHeight;
            bool handled;
        } windowMoving;  // pixels
        // popupMenuId: the pop-up menu the hook hands back for a right button (0: none).
        // itemId and point: the item under the pointer (0: none) and the
        // point in pixels from the item's top left corner.
        struct
        {
            int buttonNumber;
            int buttonTrans;
            int qualifierMask;
            int clickCount;
            char noDrag;
            int upTime;
            int popupMenuId;
            int itemId;
            Point2d point;
        } preButton;
        struct
        {
            int dockPosition;
            int extentFlag;
            int width;
            int height;
        } dockedExtent;
        struct
        {
            int wheelDelta;
            int scrollIncrement;
        } mouseWheel;
        struct
        {
            int state;
        } dockingState;
        struct
        {
            int state;
        } autoHideState;
        struct
        {
            int actionType;
        } actionButton;
        // refuse: the hook keeps the dialog open (mdlDialog_close then fails).
        struct
        {
            bool refuse;
        } beforeDestroy;
        struct
        {
            int type;
            void* data;
        } user;
    } u;
};

// Item messages.
enum DialogItemMessageType : int
{
    DITEM_MESSAGE_CREATE = 50,        // the item was made (dialog opening)
    DITEM_MESSAGE_DESTROY = 51,       // the item goes (dialog closing)
    DITEM_MESSAGE_DRAW = 52,          // the item is drawn
    DITEM_MESSAGE_SYNCHRONIZE = 53,   // the item shows its value again
    DITEM_MESSAGE_BUTTON = 54,        // a mouse button on the item (u.button)
    DITEM_MESSAGE_STATECHANGED = 55,  // the user changed the item's value or selection
    DITEM_MESSAGE_FOCUSIN = 56,
    DITEM_MESSAGE_FOCUSOUT = 57,
    DITEM_MESSAGE_KEYSTROKE =
        58,  // a key typed while the item has the focus (u.keystroke); in a text item it is about to change its value
    DITEM_MESSAGE_KEYSTROKEDONE = 59,  // a key typed in a text item changed its value
    DITEM_MESSAGE_ALLCREATED = 69,     // the dialog is initialised: resources may be loaded
    DITEM_MESSAGE_ROWBUTTON = 71,      // a mouse button on a row of a list or tree (u.button)
    DITEM_MESSAGE_INITFOCUS = 73,      // an input item may take the first focus
    DITEM_MESSAGE_BALLOON = 76,        // the pointer rests on the item (u.balloon): its balloon text may be set
    DITEM_MESSAGE_QUERYROW = 81,       // a tree asks about a displayed row (u.queryRow)
    DITEM_MESSAGE_DRAGSOURCE = 86,     // a drag from the item starts or ends (u.drag, DRAG_CODE_*)
    DITEM_MESSAGE_DROPTARGET = 87,     // a drag enters the item or is dropped on it (u.drag, DRAG_CODE_*)
    DITEM_MESSAGE_REEVALUATE = 88,  // the host asks the item to show again what it stands for (dgnhost_reevaluateItem)
};

// Codes of the drag messages (u.drag.code).
constexpr int DRAG_CODE_Start = 1;  // DRAGSOURCE: the hook offers a data object (or none: no drag)
constexpr int DRAG_CODE_Enter = 2;  // DROPTARGET: the hook accepts the data object or refuses it
constexpr int DRAG_CODE_Drop = 4;   // DROPTARGET: the data is dropped on u.drag.row
constexpr int DRAG_CODE_End = 5;    // DRAGSOURCE: the drag is over, dropped or not
// Drop effects a drag source allows (u.drag.allowedEffects).
constexpr UInt32 DROPEFFECT_Copy = 0x1;
constexpr UInt32 DROPEFFECT_Move = 0x2;
constexpr UInt32 DROPEFFECT_Scroll = 0x80000000;
struct DataObject;

struct DialogItemMessage
{
    int messageType;  // DialogItemMessageType
    int dialogId;
    MSDialog* db;
    int itemIndex;
    DialogItem* dialogItemP;
    bool msgUnderstood;
    union
    {
        // point: pixels from the item's top left corner.
        struct
        {
            int buttonNumber;
            int buttonTrans;
            int clickCount;
            int qualifierMask;
            int row;
            int column;
            Point2d point;
        } button;
        struct
        {
            int flag;
            int row;
            int answer;
        } queryRow;  // flag 1: the row is being expanded
        struct
        {
            bool changed;
        } stateChanged;
        // keyCode: the character typed (a control key as its control code,
        // Ctrl+X 24); the hook leaves msgUnderstood set for a key it took.
        struct
        {
            int keyCode;
            int qualifierMask;
        } keystroke;
        struct
        {
            int row;
        } balloon;  // the list or tree row under the pointer; -1 none
        // Drag and drop: the source's hook sets dataObject and
        // allowedEffects on DRAG_CODE_Start (cancelling: the user gave the
        // drag up before it began); the target's hook sets accepted on
        // DRAG_CODE_Enter and DRAG_CODE_Drop. row: the row under the
        // pointer, -1 below the last row.
        struct
        {
            int code;
            DataObject* dataObject;
            UInt32 allowedEffects;
            bool cancelling;
            bool accepted;
            int row;
        } drag;
    } u;
};

typedef void (*DialogHookFunc)(DialogMessage* message);
typedef void (*DialogItemHookFunc)(DialogItemMessage* message);

// One published hook: its id and its function (a DialogHookFunc or a
// DialogItemHookFunc, as the resources use the id).
struct DialogHookInfo
{
    long hookId;
    void* hookFunc;
};
// Publishes (or re-publishes) count hooks; ERROR for a null table.
StatusInt mdlDialog_hookPublish(int count, const DialogHookInfo* hooks);
// The function published under the id; null when none.
void* mdlDialog_hookFind(long hookId);

// ---- items ------------------------------------------------------------------------
// Attributes of list boxes (mdlDialog_listBoxSetInfo).
constexpr UInt32 LISTATTR_MULTISELECT = 0x4;     // rows are toggled one by one
constexpr UInt32 LISTATTR_EXTENDEDSELECT = 0x8;  // ranges of rows are selected
// Attributes of dialogs.
constexpr UInt32 DIALOGATTR_GROWABLE = 0x8;  // the user may resize the window

struct ListBoxColumn
{
    int width;  // dialog coordinates
    WString title;
    ListModelSortFunc sortFunc = nullptr;  // list boxes: the column's sort order (null: the host's own)
    int textLimit = 0;      // characters a cell shows at most (0: no limit; mdlDialog_listBoxSetColInfoEx)
    UInt32 attributes = 0;  // LISTCOLATTR_*
};

// One entry of an option button (its value is the entry's index).
struct OptionButtonEntry
{
    WString label;
    bool enabled;
    Int64 value = 0;  // what the application keeps with the entry (0 from a resource)
};

// One item of a dialog or tab page. Items without an access string keep
// their own value: an empty text for text, multi-line text, label,
// combo-box and list items, the double 0 for spin boxes, the int 0 for every
// other type. Lists select whole rows.
struct RawItemHdr
{
    int itemType;
    int id;
    int itemIndex;          // position in the dialog (or tab page)
    MSDialog* ownerDialog;  // the dialog, or the tab page, that holds the item
    WString label;
    std::string accessStr;  // empty: none
    WString balloonText;
    WString disabledBalloonText;
    bool enabled;
    bool visible;
    BSIRect extent;      // dialog coordinates: origin x, y; corner x + width, y + height
    MSValueDescr value;  // own value (no access string)
    void* userDataP;

    UInt32 attributes;        // the item's attribute word (from its resource)
    long hookId;              // 0: none
    DialogItemHookFunc hook;  // resolved when the dialog opens
    WString shownText;        // what the item shows of its value
    int drawCount;            // how often the item was drawn
    bool hasFocus;
    int actionType;  // push buttons that close a modal dialog: the action code, else 0
    int radioGroup;  // radio buttons of one group turn each other off
    // Push buttons.
    UInt64 commandNumber;
    int commandValue;
    bool isDefault;  // the dialog's default button (at most one a dialog)
    int iconKind;    // 1 when the button shows an icon
    UInt32 iconType;
    int iconId;
    void* iconOwner;
    // Text items.
    WString minimum, maximum, displayFormat, internalFormat;
    int textAttributes;
    // Multi-line text items.
    int mlVisibleLines;
    int mlTopLine;
    int mlCursor;          // the cursor: characters before it
    int mlHighlightStart;  // the highlighted characters: from start up to
    int mlHighlightEnd;    // end (not included); equal: none
    // Option buttons.
    std::vector<OptionButtonEntry> options;
    // List boxes (and the pop-up list of combo boxes: the model or string
    // list, and its visible rows).
    ListModel* listModel;
    StringList* stringList;
    std::vector<ListBoxColumn> columns;
    std::vector<int> selectedRows;   // ascending
    size_t stringListEditsSeen = 0;  // string lists: the member edits the selection has followed
    int listVisibleRows;
    int listTopRow;
    int rowsChangedCount;
    int editRow = -1;  // the cell being edited (-1: none)
    int editColumn = -1;
    std::vector<int> disabledMembers;  // string lists: members whose cells are disabled, ascending
    int comboCurrentIndex = -1;        // combo boxes: the current entry of the pop-up list (-1: none)
    // Trees (and the pop-up list of combo boxes).
    TreeModel* treeModel;
    int treeAttributes;
    std::vector<ListBoxColumn> treeColumns;
    std::vector<int> treeColumnFlags;
    // Tab-page lists: the pages in order (the value is the active one's index).
    std::vector<std::unique_ptr<MSTabPage>> tabPages;
    // Scroll bars (mdlDialog_scrollBarSetInfo); the value is the position.
    int scrollMinimum = 0;
    int scrollMaximum = 0;
    int scrollIncrement = 1;
    int scrollPage = 1;
    // Sashes: the function that follows the pointer while it is dragged.
    void (*sashDrag)(MSDialog* dialog, RawItemHdr* sash, int x) = nullptr;
    // The background colour: an index of the dialog palette, 0 the window's
    // own (mdlDialogColour.h).
    int backgroundColour = 0;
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
    std::vector<int> userMessages;  // user messages received, in order
    // Completion bar state (only the completion-bar dialog uses it).
    bool barActive;
    int barPercent;
    WString barMessage;

    UInt32 attributes;  // DIALOGATTR_*
    long hookId;
    DialogHookFunc hook;
    UInt32 interests;  // DIALOG_INTEREST_* set by the hook on CREATE
    int fontHeight;    // pixels
    bool modal;
    int* lastActionP;         // the modal caller's action variable
    bool commandQueueClosed;  // the modal run is to end
    int focusItemIndex;       // -1: none
    void* userDataP;
    unsigned long serialNumber;  // tells dialogs at the same address apart
    ModalRun* modalRun;          // the running modal run, null when not modal
    bool closing;                // the closing messages are being sent
    WString cacheName;           // a dockable dialog's name for the host's window cache (empty: none)
};

// A page of a tab-page list. Its dialogId is the page's id; it is not among
// the open dialogs (mdlDialog_find does not find it) and shares the font of
// the dialog that holds it. The tab-page list's item owns it.
class MSTabPage : public MSDialog
{
public:
    MSTabPage(int pageId, MSDialog* hostDialog, RawItemHdr* list);

    MSDialog* dialog;      // the dialog that holds the page (also when nested in another page)
    RawItemHdr* listItem;  // the tab-page list the page belongs to
    WString label;
};

// The host's tool-settings window.
constexpr int TOOLSETTINGS_DIALOG_ID = -79;

// ---- dialogs ---------------------------------------------------------------------
// Opens a new instance of a dialog of the resource file (null: any open
// resource file, then the driver's definitions). The hooks receive, in this
// order: dialog CREATE; CREATE for each item; dialog INIT; ALLCREATED for
// each item; INITFOCUS for each visible and enabled text item until one
// takes the focus; DRAW for each visible item; dialog CREATED. Null when no
// dialog of that id is defined.
MSDialog* mdlDialog_open(void* rscFile, int dialogId);
// Opens the dialog and runs it modally on the script's actions until a
// hook ends the run (mdlDialog_closeCommandQueue), an action button closes
// it, or the script is used up (Cancel). The dialog is then closed. The
// action goes to *lastAction (may be null) whenever it is set. SUCCESS when
// the dialog was shown and closed; ERROR when it cannot be opened.
StatusInt mdlDialog_openModal(int* lastAction, void* rscFile, int dialogId);
// The open dialog with that id (the first opened), null when none.
MSDialog* mdlDialog_find(int dialogId, void* owner);
// Closes an open dialog and frees it. The hooks receive dialog
// BEFOREDESTROY, DESTROY for each item, then dialog DESTROY. ERROR for a null
// or unknown dialog, for the host's own completion-bar dialog and when the
// hook refuses the close on BEFOREDESTROY (the dialog stays open). Closing a
// modal dialog ends its run.
StatusInt mdlDialog_close(MSDialog* dialog);
// Sets the action that a modal run returns (also while it is not ending).
StatusInt mdlDialog_lastActionTypeSet(MSDialog* dialog, int actionType);
// Ends the modal run of the dialog once its current message is handled.
StatusInt mdlDialog_closeCommandQueue(MSDialog* dialog);
// Every open dialog, in opening order (the completion bar not included).
std::vector<MSDialog*> mdlDialog_getOpenDialogs();
// The name under which the host keeps a dockable dialog's place and size
// (its window cache); the stand-in keeps the name with the dialog. ERROR for
// a null dialog or name.
StatusInt mdlDialog_setCacheName(MSDialog* dialog, const WChar* name);

// Lengths: pixels and dialog coordinates; string widths in pixels in the
// dialog's font. The dialog may be null (the default font).
int mdlDialog_toPixels(MSDialog* dialog, int dcoord);
int mdlDialog_toDCoord(MSDialog* dialog, int pixels);
int mdlDialog_fontHeight(MSDialog* dialog);
int mdlDialog_stringWidth(MSDialog* dialog, const WChar* text);

// ---- dialogs made from item lists ---------------------------------------------------
// An item list is a resource of items, each an item type and id with the
// item's definition, that applications load one by one into a dialog they
// create (the text form's `itemlist <id>` block; items as in a dialog).
constexpr UInt32 RTYPE_DialogItemList = 0x64696C74;  // 'dilt'
constexpr UInt32 RTYPE_DialogBox = 0x64426F78;       // 'dBox'
struct DialogItemListEntry
{
    int type;
    int id;
};
// The entries of the item list of that id (null file: the open files);
// ERROR when there is none.
StatusInt mdlDialog_itemListGet(std::vector<DialogItemListEntry>* entries, void* rscFile, int listId);
// Creates and opens an empty dialog with that id (dialog type
// RTYPE_DialogBox), its title, hook, size (dialog coordinates) and
// attributes; the hook receives CREATE and INIT. Null for another type or
// when the hook closed it.
MSDialog* mdlDialog_create(int dialogId, UInt32 dialogType, const WChar* title, long hookId, int width, int height,
                           UInt32 attributes);
// Adds the item of that type and id, as the item list defines it, at the
// end of the dialog's items, moved by the origin (dialog coordinates); the
// item's hook receives CREATE and the item shows its value. ERROR for a
// null dialog or an item the list does not hold.
StatusInt mdlDialog_itemLoad(MSDialog* dialog, void* rscFile, int listId, int itemType, int itemId, int originX,
                             int originY);

// ---- items made and removed at run time ----------------------------------------------
// Removes an item of an open dialog: its hook gets DESTROY, the items after
// it move up one index. ERROR for a bad dialog or index.
StatusInt mdlDialog_itemDelete(MSDialog* dialog, int itemIndex);
// Scroll bars: the range of positions, the step of the arrows and of a
// page; the position (the item's value) is kept within the range. ERROR for
// a null item, another item type or a maximum below the minimum.
StatusInt mdlDialog_scrollBarSetInfo(RawItemHdr* item, int minimum, int maximum, int increment, int page, bool redraw);
StatusInt mdlDialog_scrollBarGetInfo(int* minimum, int* maximum, int* increment, int* page, RawItemHdr* item);
// Sashes: the drag function (null: none) is called with the pointer's x
// (dialog coordinates) at each move of a drag that the sash's hook started
// on the button press. ERROR for a null item or another item type.
typedef void (*SashDragFunc)(MSDialog* dialog, RawItemHdr* sash, int x);
StatusInt mdlDialog_sashSetDragFunction(RawItemHdr* item, SashDragFunc drag);

// ---- items -----------------------------------------------------------------------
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
// msPublish_setValue), and shows it; ERROR as above or when the value does
// not convert.
StatusInt mdlDialog_itemSetValue(MSDialog* dialog, int itemIndex, const MSValueDescr& value);
// Shows the item's value again (reads its access string); the item hook gets
// SYNCHRONIZE. mdlDialog_itemsSynch does so for every item of the dialog (or
// page), the items of its tab pages included.
StatusInt mdlDialog_itemSynch(MSDialog* dialog, int itemIndex);
StatusInt mdlDialog_itemsSynch(MSDialog* dialog);
// Takes what the item shows into its value; valueChanged (may be null) tells
// whether that changed it.
StatusInt mdlDialog_itemSetState(bool* valueChanged, MSDialog* dialog, int itemIndex);

StatusInt mdlDialog_itemGetExtent(BSIRect* extent, MSDialog* dialog, int itemIndex);
StatusInt mdlDialog_itemSetExtent(MSDialog* dialog, int itemIndex, const BSIRect* extent);
StatusInt mdlDialog_rItemExtentSet(RawItemHdr* item, const BSIRect* extent);
// The item's rectangle in pixels (corner inclusive).
StatusInt mdlDialog_rItemRectGet(BSIRect* rect, RawItemHdr* item);
// Hides the item (the flag is accepted for the host's interface).
StatusInt mdlDialog_itemHide(MSDialog* dialog, int itemIndex, bool flag);
StatusInt mdlDialog_itemShow(MSDialog* dialog, int itemIndex);
// Draws the item (its hook gets DRAW); ERROR for a hidden item.
StatusInt mdlDialog_itemDraw(MSDialog* dialog, int itemIndex);
StatusInt mdlDialog_itemSetLabel(MSDialog* dialog, int itemIndex, const WChar* label);
StatusInt mdlDialog_itemSetEnabledState(MSDialog* dialog, int itemIndex, bool enabled, bool flag);
StatusInt mdlDialog_focusItemIndexSet(MSDialog* dialog, int itemIndex, bool flag);

StatusInt mdlDialog_rItemBalloonTextSet(RawItemHdr* item, const WChar* text);
StatusInt mdlDialog_rItemDisabledBalloonTextSet(RawItemHdr* item, const WChar* text);

// The same on the item itself (an item of a dialog or of a tab page):
// enabled state; the value the item shows (valueChanged, may be null, tells
// whether what it shows changed; the access variable is not written); and
// taking what it shows into its value (mdlDialog_itemSetState). ERROR for a
// null item or, for the value, one that does not convert to text.
StatusInt mdlDialog_rItemEnabledStateSet(RawItemHdr* item, bool enabled, bool flag);
StatusInt mdlDialog_rItemValueSet(bool* valueChanged, RawItemHdr* item, const MSValueDescr& value);
StatusInt mdlDialog_rItemStateSet(bool* valueChanged, RawItemHdr* item);

// The index of the first visible item whose rectangle (pixels,
// mdlDialog_rItemRectGet) holds the point; -1 when none or for a null
// argument.
int mdlDialog_itemIndexGetByPoint(MSDialog* dialog, const Point2d* point);

// A dialog's item-resource list: its items as the resource defines them, in
// item order (the count is the entries' size).
struct DialogItemRsc
{
    BSIRect extent;  // dialog coordinates: origin x, y; corner x + width, y + height
    int type;
    int id;
    WString label;
};
struct DialogItemListRsc
{
    std::vector<DialogItemRsc> items;
};
// Fills the list from the dialog's definition in the resource file (null:
// the open files, then the driver's definitions). ERROR for a null list or
// an unknown dialog.
StatusInt mdlDialog_itemListRscGet(DialogItemListRsc* list, void* rscFile, int dialogId);

// Multi-line text: the line (from 0) that holds the character at position
// (the text broken at line feeds and wrapped at the item's width); -1 for a
// bad position.
int mdlDialog_mlTextLineOfPosition(RawItemHdr* item, int position);
// Shows visibleLines lines (1 or more): the item's height becomes that many
// lines of the dialog font plus 4.
StatusInt mdlDialog_mlTextSetInfo(RawItemHdr* item, int visibleLines, bool redraw);
StatusInt mdlDialog_mlTextSetTopLine(RawItemHdr* item, int line);
// Puts the cursor before the character at position; a position past the
// text, or -1, puts it at the end. ERROR for another item or a position
// below -1.
StatusInt mdlDialog_mlTextSetCursor(RawItemHdr* item, int position);
// The cursor's position; -1 for another item.
int mdlDialog_mlTextGetCursor(const RawItemHdr* item);
// Highlights the characters from start up to end (not included; both
// clipped to the text; equal: nothing highlighted). ERROR for another item
// or start above end.
StatusInt mdlDialog_mlTextSetHighlight(RawItemHdr* item, int start, int end);
// The highlighted range; ERROR (both -1) for another item.
StatusInt mdlDialog_mlTextGetHighlight(const RawItemHdr* item, int* start, int* end);

// Text items: range and formats (null keeps one), attributes (-1 keeps).
StatusInt mdlDialog_textSetInfo(RawItemHdr* item, const WChar* minimum, const WChar* maximum,
                                const WChar* displayFormat, const WChar* internalFormat, int attributes, bool redraw);

// Push buttons: the command number and value the host queues when the
// button is pressed and its hook leaves it alone.
StatusInt mdlDialog_pushButtonSetInfo(RawItemHdr* item, UInt64 commandNumber, int commandValue, bool redraw);
// The icon of a push button, looked up in the open resource files: iconKind
// (may be null) gets 1 when it shows one, 0 for icon id 0 (none). ERROR for a
// null item or an icon that no open resource file holds.
StatusInt mdlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner);
// Acts as if the user had pressed and released the button.
StatusInt mdlDialog_pushButtonActivate(MSDialog* dialog, int itemIndex);
// Makes the button the default button of its dialog (the one that was
// loses it), or takes the default from it. ERROR for a null item or another
// item type.
StatusInt mdlDialog_pushButtonSetDefault(RawItemHdr* item, bool isDefault);

// ---- multi-state push buttons -----------------------------------------------------------
// A push button whose resource gives states="First|Second|..." shows one
// label a state (kept in the item's options, in order). Its value is the
// state's index (the int 0 unless given, or the int32 its access string
// names); what it shows is that state's label. Pressing it
// (dgnhost_pressButton) gives it the focus first, as a click does, then
// acts as any push button: the state stays what the application or the
// value set, so the command it queues can read the state and the focus.
bool mdlDialog_pushButtonIsMultiState(const RawItemHdr* item);
// The state shown; -1 for a null item or an item that is not a multi-state
// push button.
int mdlDialog_pushButtonGetState(RawItemHdr* item);
// Shows a state: its index goes into the value (and the access string) and
// its label is shown. ERROR for a null item, another item or a state
// outside the labels.
StatusInt mdlDialog_pushButtonSetState(RawItemHdr* item, int state);

// ---- option buttons -----------------------------------------------------------------
// The entries come from the resource (options="First|Second"); the value is
// the chosen entry's index. Enables or disables one entry; ERROR for a null
// item, another item type or an index outside the entries.
StatusInt mdlDialog_optionButtonSetEnabled(RawItemHdr* item, int index, bool enabled);

// ---- combo boxes ----------------------------------------------------------------------
// Attribute of a combo box: the user picks from its list only; a typed value
// (dgnhost_setItemValue) is refused.
constexpr UInt32 COMBOATTR_READONLY = 0x10;
// A combo box is a text field (its value is its text) with a pop-up list of a
// list model, a tree model or a string list. Sets its formats (null keeps
// one), attributes (-1 keeps them) and the visible rows of its list (below 1
// keeps them). ERROR for a null item or another item type.
StatusInt mdlDialog_comboBoxSetInfo(RawItemHdr* item, const WChar* displayFormat, const WChar* internalFormat,
                                    int attributes, int listRows, bool redraw);
StatusInt mdlDialog_comboBoxGetInfo(UInt32* attributes, int* listRows, RawItemHdr* item);
// The pop-up list: a list model, a tree model or a string list (setting one
// drops the others and leaves no entry current; the caller keeps
// ownership).
StatusInt mdlDialog_comboBoxSetListModelP(RawItemHdr* item, ListModel* model);
ListModel* mdlDialog_comboBoxGetListModelP(RawItemHdr* item);
StatusInt mdlDialog_comboBoxSetTreeModelP(RawItemHdr* item, TreeModel* model);
TreeModel* mdlDialog_comboBoxGetTreeModelP(RawItemHdr* item);
StatusInt mdlDialog_comboBoxSetStrListP(RawItemHdr* item, StringList* list);
StringList* mdlDialog_comboBoxGetStrListP(RawItemHdr* item);
// The current entry of the pop-up list: a row of the list model, a display
// row of the tree model, a member of the string list; -1 when none is (or
// for another item). The user's pick (dgnhost_pickComboBoxEntry) makes an
// entry current, and so does the setter, which leaves the value alone.
// ERROR for another item or an index outside -1 and the entries.
int mdlDialog_comboBoxGetCurrentIndex(RawItemHdr* item);
StatusInt mdlDialog_comboBoxSetCurrentIndex(RawItemHdr* item, int index);

// ---- tab pages --------------------------------------------------------------------------
// The pages of a tab-page list item, in order; null (0) for another item or
// an index outside them.
int mdlDialog_tabPageListGetNPages(RawItemHdr* list);
MSTabPage* mdlDialog_tabPageListGetPageByIndex(RawItemHdr* list, int index);
// Replaces the list's pages by those of the first tab-page list of the page
// set, a dialog resource of that id in the file (null: the open files) that
// only carries pages. ERROR for a list that is no tab-page list or a page
// set that is not found.
StatusInt mdlDialog_tabPageListLoadPages(RawItemHdr* list, struct RscFile* rscFile, int pageSetId);
// As the loading above, but the page set's pages come after those the list
// already has (a dialog shows further pages only under some setting).
StatusInt mdlDialog_tabPageListAddPages(RawItemHdr* list, struct RscFile* rscFile, int pageSetId);

// ---- list boxes -------------------------------------------------------------------
// A list box shows a list model or a string list (one member per cell, row
// by row). Its columns are its own (the resource's, set and inserted by the
// plug-in).
StatusInt mdlDialog_listBoxSetListModelP(RawItemHdr* item, ListModel* model, int nColumns);
ListModel* mdlDialog_listBoxGetListModelP(RawItemHdr* item);
StatusInt mdlDialog_listBoxSetStrListP(RawItemHdr* item, StringList* list, int nColumns);
StringList* mdlDialog_listBoxGetStrListP(RawItemHdr* item);
int mdlDialog_listBoxGetNColumns(RawItemHdr* item);
// Number of rows shown by the list (model rows, or members / columns).
int mdlDialog_listBoxGetNRows(RawItemHdr* item);
StatusInt mdlDialog_listBoxGetInfo(UInt32* attributes, int* visibleRows, RawItemHdr* item);
// Attributes, and the number of visible rows when above 0.
StatusInt mdlDialog_listBoxSetInfo(RawItemHdr* item, UInt32 attributes, int visibleRows, bool redraw);
StatusInt mdlDialog_listBoxGetColInfo(int* width, const WChar** title, RawItemHdr* item, int column);
// Sets an existing column's width (dialog coordinates; negative keeps it)
// and title (null: none).
StatusInt mdlDialog_listBoxSetColInfo(RawItemHdr* item, int column, int width, const WChar* title, bool redraw);
// Inserts a column before column (the column count: at the end); a negative
// width shares the list's width among the columns.
StatusInt mdlDialog_listBoxInsertColumn(RawItemHdr* item, int column, int width, const WChar* title);
// Removes a column of the list box (not of its model). ERROR for a column
// the list box does not have.
StatusInt mdlDialog_listBoxDeleteColumn(RawItemHdr* item, int column);
// Selects or deselects the rows startRow..endRow (-1: the last row); the
// column range is accepted for the host's interface.
StatusInt mdlDialog_listBoxSelectCells(RawItemHdr* item, int startRow, int endRow, int startCol, int endCol,
                                       bool selected, bool redraw);
// The next selected row after (*row, *col) (start at -1, -1): found, row and
// column 0. ERROR for a null item.
StatusInt mdlDialog_listBoxGetNextSelection(bool* found, int* row, int* col, RawItemHdr* item);
StatusInt mdlDialog_listBoxGetSelections(int* count, RawItemHdr* item);
// The selected rows as ranges of consecutive rows, ascending (every column):
// a new array from the host's allocator (dlmSystem_mdlFree frees it; null
// when no row is selected) and its length. ERROR for a null argument.
struct ListSelectRange
{
    int startRow;
    int endRow;
    int startCol;
    int endCol;
};
StatusInt mdlDialog_listBoxGetSelectRanges(ListSelectRange** ranges, int* count, RawItemHdr* item);
StatusInt mdlDialog_listBoxGetDisplayRange(int* firstRow, int* lastRow, RawItemHdr* item);
StatusInt mdlDialog_listBoxSetTopRowRedraw(RawItemHdr* item, int row, bool redraw);
// Tells the list box that its rows changed: selections beyond the rows go.
StatusInt mdlDialog_listBoxNRowsChanged(RawItemHdr* item);

// ---- list boxes: cells, the cell editor and sorting --------------------------------
// Enables or disables the cells of the rows startRow..endRow and the columns
// startCol..endCol (an end of -1: the last; a negative start: the first): a
// list model's own cells (mdlListCell_isEnabled), a string list's cells in
// the list box. ERROR for a null item or an item that is no list box.
StatusInt mdlDialog_listBoxEnableCells(RawItemHdr* item, int startRow, int endRow, int startCol, int endCol,
                                       bool enabled, bool redraw);
// The list-model cell that the user's cell editor is open on; null when
// none is open or the list box shows no list model.
ListCell* mdlDialog_listBoxGetEditCell(RawItemHdr* item);
// The sort function of a column of a list box (null: the host's own order,
// mdlListModel_sortByColumn); the user sorts by clicking a column title.
StatusInt mdlDialog_listBoxSetColumnSortFunc(RawItemHdr* item, int column, ListModelSortFunc sort);

// ---- list boxes: ending the cell editor --------------------------------------------
// Ends the cell editor of a list box, as the host does when the user leaves
// it (the editor's hook has written what it takes into the cell; the host
// writes nothing). SUCCESS also when none was open; ERROR for a null item or
// an item that is no list box.
StatusInt mdlDialog_listBoxEndCellEdit(RawItemHdr* item);

// ---- list boxes: column limits and attributes, points -------------------------------
// Column attributes: numbers aligned to the right, short values centred.
constexpr UInt32 LISTCOLATTR_RIGHTJUSTIFY = 0x20;
constexpr UInt32 LISTCOLATTR_CENTERJUSTIFY = 0x40;
// A column's width (negative keeps it), text limit (characters a cell
// shows at most; 0 none; negative keeps it), title (null: none) and
// attributes. ERROR for a column the list box does not have.
StatusInt mdlDialog_listBoxSetColInfoEx(RawItemHdr* item, int column, int width, int textLimit, const WChar* title,
                                        UInt32 attributes, bool redraw);
// The same read back; any out may be null.
StatusInt mdlDialog_listBoxGetColInfoEx(int* width, int* textLimit, const WChar** title, UInt32* attributes,
                                        RawItemHdr* item, int column);
// The cell under a point in pixels from the list box's top left corner:
// below the title line (one list row), rows of 11 dialog units from the
// top row shown, columns by their widths. ERROR when no cell lies there.
StatusInt mdlDialog_listBoxGetCellAtPoint(int* row, int* column, RawItemHdr* item, Point2d point);

// ---- trees ------------------------------------------------------------------------
StatusInt mdlDialog_treeSetTreeModelP(RawItemHdr* item, TreeModel* model);
TreeModel* mdlDialog_treeGetTreeModelP(RawItemHdr* item);
StatusInt mdlDialog_treeSetColInfo(RawItemHdr* item, int column, int width, const WChar* title, int flags);
StatusInt mdlDialog_treeSetInfo(RawItemHdr* item, int attributes);
// A tree selects whole display rows (mdlTreeModel_getDisplayRowAtIndex) as a
// list box selects rows, in the item's selectedRows; a new tree model clears
// them. The next selected row after (*row, *col) (start at -1, -1): found,
// row and column 0. ERROR for a null argument or an item that is no tree.
StatusInt mdlDialog_treeGetNextSelection(bool* found, int* row, int* col, RawItemHdr* item);

// ---- user messages -----------------------------------------------------------------
// User messages to a dialog's hook (DIALOG_MESSAGE_USER). The completion-bar
// dialog acts on COMPLETIONBAR_MSG_SETMESSAGE (data: CompletionBarMessage*),
// COMPLETIONBAR_MSG_ACTIVATE and COMPLETIONBAR_MSG_DEACTIVATE; every
// message is recorded in the dialog's userMessages. ERROR for a null dialog.
StatusInt mdlDialog_hookDialogSendUserMsg(MSDialog* dialog, int messageType, void* data);

// ---- message boxes -----------------------------------------------------------
// Icons of the predefined message boxes.
typedef int MessageBoxIconType;
constexpr MessageBoxIconType MSGBOX_ICON_None = 0;
constexpr MessageBoxIconType MSGBOX_ICON_Information = 1;
constexpr MessageBoxIconType MSGBOX_ICON_Question = 2;
constexpr MessageBoxIconType MSGBOX_ICON_Warning = 3;
constexpr MessageBoxIconType MSGBOX_ICON_Critical = 4;

// Action codes of the buttons that close a box.
constexpr int ACTIONBUTTON_OK = 3;
constexpr int ACTIONBUTTON_CANCEL = 4;
constexpr int ACTIONBUTTON_RETRY = 5;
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

// The operating system's message box (an OK box with a title, shown also in
// a non-graphical session), recorded with the host's boxes under the box id
// MSGBOX_SYSTEM with its title. Returns OK; nothing is asked of the queue.
constexpr int MSGBOX_SYSTEM = -1000;
int mdlDialog_openSystemMessageBox(const WChar* title, const WChar* message, MessageBoxIconType icon);

// ---- completion bar -------------------------------------------------------------
constexpr int COMPLETIONBAR_DIALOG_ID = -400;
constexpr int COMPLETIONBAR_MSG_SETMESSAGE = -10603;
constexpr int COMPLETIONBAR_MSG_ACTIVATE = -10601;
constexpr int COMPLETIONBAR_MSG_DEACTIVATE = 10601;
// Data of COMPLETIONBAR_MSG_SETMESSAGE.
struct CompletionBarMessage
{
    int reserved;  // 0
    const WChar* message;
};
// Starts the host frame's completion bar: active, at 0 per cent, showing the
// message (may be null). The bar; null when the frame has none (a
// non-graphical session).
MSDialog* mdlDialog_completionBarOpen(const WChar* message);
// Sets the bar's percentage (held to 0..100) and, when given, its message;
// ERROR for a dialog that is not the completion bar.
StatusInt mdlDialog_completionBarUpdate(MSDialog* dialog, const WChar* message, int percent);
// Ends the bar's display (inactive, 0 per cent, no message).
void mdlDialog_completionBarClose(MSDialog* dialog);
