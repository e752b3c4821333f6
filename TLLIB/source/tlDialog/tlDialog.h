// tlDialog: dialog item values as text and numbers, item state, geometry and
// look-ups, multi-line texts, menus, the host's predefined message boxes
// with a fixed or formatted text, the completion bar, dialogs and windows
// (find, open, close, docking, size, hide), drawing into dialogs, and the
// file and folder pickers.
//
// Items are named by (item id, item type) and found through the host's
// look-up by type and id from index 0. Four functions keep the host's order,
// type before id: tlDialog_itemGetValueAsString, tlDialog_itemSetLabel,
// tlDialog_itemVisibleExt (with the host's start index) and
// tlDialog_itemGetDuplicated. A null dialog or a missing item is answered
// without a host call: 0x8000, a null item or false. Otherwise results are 0
// or the host's status.
//
// Message boxes (the id is the first argument of tlDialog_openMessageBox):
//   -97, -119, -120  OK                         (3)
//   -112, -100, -13  OK (3), Cancel (4)
//   -113             Yes (6), No (7), Cancel (4)
//   -121             Yes (6), No (7)
// Icons (MessageBoxIconType): 1 information, 2 question, 3 warning, 4 error.
//
// Item geometry is in dialog coordinates; a coordinate passed by address
// may be null and then keeps the item's own.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "mdlDialogMenu.h"
#include "msDialog.h"
#include "msResource.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

// ---- item values -------------------------------------------------------------
// The item's value as text, copied with limit length (buffer of length + 1);
// 0x8000 for a missing item or a null buffer, otherwise the host's status.
int tlDialog_itemGetValueChar(TChar* buffer, int length, MSDialog* dialog, int itemId, int itemType);
// As tlDialog_itemGetValueChar, but 0 whenever the item exists (the buffer is
// emptied when the host's read fails); 0x8000 for a null buffer.
int tlDialog_itemGetValueMSWChar(MSWChar* buffer, uint64_t length, MSDialog* dialog, int itemId, int itemType);
// The value as text converted to the locale's code page into a buffer of
// length bytes; 0x8000 for a null buffer or dialog, length <= 0 or a missing
// item, and for a text that does not fit (cut at a whole character);
// otherwise the host's status.
int tlDialog_itemGetValueAChar(char* buffer, int length, MSDialog* dialog, int itemId, int itemType);
// The value as a long integer; 0x8000 for a null out or a missing item.
int tlDialog_itemGetValueInt(int* value, MSDialog* dialog, int itemId, int itemType);
// The value of an item with an access string in the library's text form of a
// host value (tlMisc_getStringFromValueDescr, buffer of size units); for an
// item without one a "<No access string ...>" text and 0x8000. 0x8000 for a
// null buffer, a size of 0 or a missing item.
int tlDialog_itemGetValueAsString(TChar* buffer, uint64_t size, MSDialog* dialog, int itemType, int itemId);

// Set the value from a text; 0x8000 for a null text or a missing item,
// otherwise the host's status.
int tlDialog_itemSetValueChar(const TChar* text, MSDialog* dialog, int itemId, int itemType);
int tlDialog_itemSetValueMSWChar(const MSWChar* text, MSDialog* dialog, int itemId, int itemType);
// 0x8000 for a null text or dialog, else tlDialog_itemSetValueMSWChar.
int tlDialog_itemSetValueTChar(const TChar* text, MSDialog* dialog, int itemId, int itemType);
// Narrow text in the locale's code page.
int tlDialog_itemSetValueAChar(const char* text, MSDialog* dialog, int itemId, int itemType);
// Set a number; 0 when the item is missing, otherwise the host's status.
int tlDialog_itemSetValueInt(int value, MSDialog* dialog, int itemId, int itemType);
int tlDialog_itemSetValueDouble(double value, MSDialog* dialog, int itemId, int itemType);

// ---- message boxes -----------------------------------------------------------
// Shows the host's predefined box and returns the action code of the button
// pressed.
int tlDialog_openMessageBox(long boxId, const TChar* text, MessageBoxIconType icon);
// Formats the text with the library's printf engine (up to 511 characters in
// a fixed buffer, longer texts on the heap) and shows it; 0 for a null
// format, a format error or when the heap is exhausted.
int tlDialog_openMessageBoxV(long boxId, MessageBoxIconType icon, const TChar* format, ...);
int tlDialog_openMessageBoxVList(long boxId, MessageBoxIconType icon, const TChar* format, va_list args);

// ---- completion bar ------------------------------------------------------------
// Opens the bar (the message, when given, goes to message field 3); opening
// again resets an open bar to 0 per cent.
void tlDialog_statusOpenCompletionBar(const TChar* message);
// Message (may be null) and percentage of an open bar; nothing when closed.
void tlDialog_statusUpdateCompletionBar(const TChar* message, int percent);
// Closes the bar and clears message fields 3 and 1; nothing when none is open.
void tlDialog_statusCloseCompletionBar();
// The open completion-bar dialog; null when no bar is open.
MSDialog* tlDialog_statusGetCompletionBarDBSP();

// ---- windows -----------------------------------------------------------------
// The open dialog with that id; null when it is not open.
MSDialog* tlDialog_find(int dialogId);
// True when the dialog is docked or in the auto-hide state (expanded or
// collapsed); false for null.
bool tlDialog_isNETDocked(MSDialog* dialog);
// Makes the window dockable or not; the host's status.
int tlDialog_setNETDockable(MSWindow* window, bool dockable);
// Sizes the dialog (a dockable one through its docking frame) to width x
// height pixels; 0x8000 for a null dialog or a dockable one without a frame.
int tlDialog_setSize(MSDialog* dialog, int width, int height);
// Shrinks the rectangle by dx on the left and right and dy at the top and
// bottom; nothing for null.
void tlDialog_rectInset(BSIRect* rect, int dx, int dy);
// Hides the window (flag kept by the host); nothing for null.
void tlDialog_hideWindow(MSWindow* window, bool flag);
// Nothing to synchronise in these builds.
void tlDialog_syncRibbon();

// ---- item state ------------------------------------------------------------------
// Enables or disables the item.
int tlDialog_itemEnable(MSDialog* dialog, int itemId, int itemType, bool enable);
// Hides the item, or shows and then draws it; the status of the hide or the
// show. The Ext form takes the type first and the host's start index.
int tlDialog_itemVisible(MSDialog* dialog, int itemId, int itemType, bool visible);
int tlDialog_itemVisibleExt(MSDialog* dialog, int itemType, int itemId, bool visible, int startIndex);
// Draws the item; shows its access variable's value again.
void tlDialog_itemRedraw(MSDialog* dialog, int itemId, int itemType);
void tlDialog_itemSync(MSDialog* dialog, int itemId, int itemType);
// Takes what the item shows into its access variable: the host's status;
// the Apply form answers whether that changed the value (1 or 0, 0 also for a
// missing item).
int tlDialog_itemSetState(MSDialog* dialog, int itemId, int itemType);
int tlDialog_itemApply(MSDialog* dialog, int itemId, int itemType);
// Gives the item the focus (the flag goes to the host); whether it has it.
int tlDialog_itemSetFocus(MSDialog* dialog, int itemId, int itemType, bool flag);
bool tlDialog_itemHasFocus(MSDialog* dialog, int itemId, int itemType);
// Sets the item's label (the type comes before the id); the item, or null
// when it is missing.
DialogItem* tlDialog_itemSetLabel(MSDialog* dialog, int itemType, int itemId, const TChar* label);
// Sets the label of the label item of that id; 0, or 0x8000 when it is missing.
int tlDialog_labelRedraw(MSDialog* dialog, int labelId, const TChar* text);
// Enables one entry of an option button; the item, or null when it is
// missing or the host refuses (an index outside the entries).
DialogItem* tlDialog_optionSetEnabled(MSDialog* dialog, int optionButtonId, int optionIndex, bool enable);
// Makes the push button the dialog's default button (or not); the item or null.
DialogItem* tlDialog_pushButtonSetDefault(MSDialog* dialog, int pushButtonId, bool isDefault);
// Direct host calls on a raw item: the push-button icon, the balloon text
// (the flag is accepted for the host's interface).
int tlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner);
int tlDialog_rItemBalloonTextSet(RawItemHdr* item, const TChar* text, bool flag);
// Only the attributes of a combo box or of a text item (the rest kept); the
// item, or null when it is missing or the host refuses.
DialogItem* tlDialog_comboSetAttribs(MSDialog* dialog, int comboId, int attributes);
DialogItem* tlDialog_textSetAttribs(MSDialog* dialog, int textId, Int16 attributes);
// Every value of the host's text-item settings (null texts and attributes -1
// keep the item's); 0, or 0x8000 for a missing item or when the host refuses.
int tlDialog_textSetInfo(MSDialog* dialog, int textId, const TChar* minimum, const TChar* maximum,
                         const TChar* displayFormat, const TChar* internalFormat, int attributes, bool redraw);
// Evaluates the item's access expression as a double and sets that as the
// item's value; 0x8000 for a null item, an item without an access string or
// an expression that cannot be evaluated, otherwise the host's status.
int tlDialog_spinBoxSync(RawItemHdr* item);

// ---- item look-ups -----------------------------------------------------------------
// The visible item whose rectangle (pixels) holds the point; null when none.
DialogItem* tlDialog_itemGetByCoord(MSDialog* dialog, const Point2d* point);
// The raw item of the first item of that type and id; null for a null
// dialog or when none carries them.
RawItemHdr* tlDialog_rawItemGet(MSDialog* dialog, int itemType, int itemId);
// The n-th item (from 1) of that type and id; null for n below 1 or when
// fewer carry them.
DialogItem* tlDialog_itemGetDuplicated(MSDialog* dialog, int itemType, int itemId, int n);
// The first item at or after the start index of that type; null when none.
DialogItem* tlDialog_itemFindByType(MSDialog* dialog, int itemType, int startIndex);
// In a dialog's item-resource list, the first entry at or after the start
// index of that type and id; its index goes to *index (may be null). Null
// when none or for a null list.
const DialogItemRsc* tlDialog_itemRscFind(const DialogItemListRsc* list, int itemType, int itemId, int startIndex,
                                          int* index);

// ---- item geometry -------------------------------------------------------------------
// An item's extent in dialog coordinates.
struct TLLIB_DIALOG_ItemExtent
{
    Int16 x, y, width, height;
};
// The item's extent; a text item reports x and y one more than the host
// stores them. The item, or null when it is missing or extent is null.
DialogItem* tlDialog_itemGetExtent(MSDialog* dialog, int itemId, int itemType, TLLIB_DIALOG_ItemExtent* extent);
// Moves the item: its extent is read as tlDialog_itemGetExtent reads it (so
// a text item comes down and right by one unit), the given column and row
// replace the read ones and the extent is set. The host's status.
int tlDialog_itemMove(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y);
// The same for the width and the height.
int tlDialog_itemResize(MSDialog* dialog, int itemId, int itemType, const short* width, const short* height);
// Sets all four at once: a text item's kept column and row are shifted by 2
// when the dialog font is less than 16 pixels high, else by 1; a scroll bar
// is hidden while its extent changes. The host's status.
int tlDialog_itemMoveAndResize(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y,
                               const short* width, const short* height);

// ---- multi-line text -------------------------------------------------------------------
// The item's text cut to size units, terminated; the narrow form converts to
// the locale's code page into size bytes (cut at a whole character, and then
// 0x8000); the dynamic form appends it to a heap-grown string. 0x8000 for a
// null argument, a size below 1 or a missing item, otherwise the host's
// status.
int tlDialog_getMLText(MSDialog* dialog, int itemId, TChar* buffer, int size);
int tlDialog_getMLTextA(MSDialog* dialog, int itemId, char* buffer, int size);
int tlDialog_getMLTextDynamic(MSDialog* dialog, int itemId, TChar** text);
// Puts the text into the multi-line text item, draws it and synchronises the
// dialog's items; 0x8000 for a null dialog or text or a missing item (the
// items are synchronised all the same), otherwise the host's status.
int tlDialog_setMLText(MSDialog* dialog, int itemId, const TChar* text);
int tlDialog_setMLTextA(MSDialog* dialog, int itemId, const char* text);

// ---- menus ------------------------------------------------------------------------------
// A null menu bar means the command window's, except where it is required.
// 0x8000 when the bar, menu or item is missing, otherwise the host's status.
int tlDialog_menuEnable(DialogMenuBar* menuBar, int menuType, int menuId, bool enable);
// An item of the text pull-down menu of that id.
int tlDialog_menuPDItemEnable(DialogMenuBar* menuBar, int menuId, int itemId, bool enable);
int tlDialog_menuPDItemSetLabel(DialogMenuBar* menuBar, int menuId, int itemId, const TChar* label);
// Checks the item (MENUMARK_Checked) or leaves its mark box empty (MENUMARK_Off).
int tlDialog_setPulldownMenuMark(DialogMenuBar* menuBar, int menuId, int itemId, bool on);
// The first item of that id in the bar's menus of the search type.
int tlDialog_pulldownMenuItemEnable(DialogMenuBar* menuBar, int searchType, int itemId, bool enable);

// ---- dialogs -------------------------------------------------------------------
// The open dialog of that id brought to the front, or the dialog opened from
// the open resource files; null when the host cannot open it.
MSDialog* tlDialog_open(int dialogId);
// Closes the open dialog (tlWindow_close); 0x8000 when it is not open.
int tlDialog_close(int dialogId);
// Closes the dialog when it is open and opens it again; with onlyIfOpen a
// dialog that was not open stays closed (null).
MSDialog* tlDialog_reopen(int dialogId, bool onlyIfOpen);
// The host's tool-settings dialog; null when it is not open. Synchronising
// it: 0, or 0x8000 when it is not open.
MSDialog* tlDialog_getToolSettings();
int tlDialog_syncToolSettings();
// The first open dialog whose title (up to 1023 characters) matches the
// pattern at the wildcard level, case-sensitively; null when none.
MSDialog* tlDialog_findByTitle(const TChar* pattern, TLSTRING_WILDCARD_Level level);
// The screen's size in pixels into the outs that are given (0 for a screen
// the host lacks); always 0.
int tlDialog_getScreenSize(int* width, int* height, int screenNumber);

// ---- drawing into dialogs --------------------------------------------------------------
// Moves and sizes the group box of that id around the item (the one given,
// else the one of that type and id) with a margin in pixels on each side
// (may be null). 0 also when there is no such item; 0x8000 for a null
// dialog; otherwise the status of moving the group box.
int tlDialog_drawGroupBoxAroundItem(MSDialog* dialog, RawItemHdr* item, int itemType, int itemId, int groupBoxId,
                                    const Point2d* margin);
// Draws the lock icon item: with framed, a frame in palette colour 0
// (enabled) or the background, and the icon centred; when enabled the locked
// or unlocked icon in palette colour 10 (highlighted, icon mode 3) or 0 (mode
// 0) on the window's background; when not, the item filled with the
// background. palette holds window colours (at least 11). 0, or 0x8000 for
// a null argument.
int tlDialog_drawLock(MSDialog* dialog, const int* palette, const IconResource* unlockedIcon,
                      const IconResource* lockedIcon, RawItemHdr* item, bool locked, bool enabled, bool highlighted,
                      bool framed);
// Draws into the rectangle (pixels, corner inclusive) the image of the file
// that the configuration variable names, read at the rectangle's size. The
// caller keeps the image and its size between calls (*image null at first;
// freed with dlmSystem_mdlFree); an image of another size is read again.
// With framed a solid frame in palette colour 0 one pixel outside. 0x8000
// for a null argument, an unset variable or a file of no known image type,
// otherwise the status of reading or drawing.
int tlDialog_drawImageInWindow(byte** image, Point2d* imageSize, MSWindow* window, const BSIRect* rect,
                               const TChar* cfgVarName, bool framed);

// ---- file and folder pickers ------------------------------------------------------
// The chosen path goes into the caller's buffer of TLDIALOG_PATH_LENGTH
// units; a choice that does not fit counts as no choice. 0 when the user
// chose a file or folder; 0x8000 when the picker was cancelled or for a null
// buffer or record.
struct FileOpenParams;
constexpr int TLDIALOG_PATH_LENGTH = 256;
// Zeroes a record and sets the open mode (FILEOPEN_MODE_OPEN with the open
// flag, else FILEOPEN_MODE_CREATE), the default name, the filter list and its first ","-member as the
// default filter, the title, the default folder (second form) and the
// settings id; then tlDialog_requestFileExt.
int tlDialog_requestSingleFile(TChar* buffer, const TChar* defaultName, const TChar* filterList, const TChar* title,
                               bool openFlag, int fileListId);
int tlDialog_requestSingleFileWithDir(TChar* buffer, const TChar* defaultName, const TChar* filterList,
                                      const TChar* title, const TChar* defaultDir, bool openFlag, int fileListId);
// The host's file dialog from an empty name; with a settings id and the
// open mode FILEOPEN_MODE_OPEN the record's default folder becomes the file remembered
// under that id in the user's settings file.
int tlDialog_requestFileExt(TChar* buffer, FileOpenParams* params);
// The plug-in's common picker: starts from the name in the buffer; with
// the open mode FILEOPEN_MODE_OPEN the record's default folder becomes the file that the
// user's settings file remembers under the record's settings id. A chosen
// name without an extension gets that of the default filter's first member
// when the extension holds no wildcard ("*.dgn" adds ".dgn", "*.*" nothing).
int tlDialog_requestSingleFileExt(TChar* buffer, FileOpenParams* params);
// The host's dialog with the caller's record and second answer buffer (may
// be null), from an empty name, without remembered folders; the host's
// status (0 chosen, non-zero cancelled; 0x8000 for a null argument).
int tlDialog_requestSingleFileWithParams(TChar* buffer, void* extendedAnswer, FileOpenParams* params);
// The host's file-list dialog for a folder (label "Directory") from the
// start folder with the title; the settings id is not used.
int tlDialog_requestSingleDir(TChar* buffer, const TChar* startDir, const TChar* title, int fileListId);
