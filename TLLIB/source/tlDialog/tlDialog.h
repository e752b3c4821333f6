// tlDialog: dialog item values as text and numbers, the host's predefined
// message boxes with a fixed or formatted text, the completion bar and a few
// window functions (find, docking, size, hide).
//
// Items are named by (item id, item type) - except tlDialog_itemGetValueAsString,
// which takes the type first - and found through the host's look-up by type
// and id from index 0. Results are 0, 0x8000, or the host's status.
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

#include "msDialog.h"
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
// item; otherwise the host's status.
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

// ---- items ---------------------------------------------------------------------
// Moves the item: its extent is read (a text item reports x and y one more
// than stored), the given column and row replace the read ones and the
// extent is set. 0x8000 for a null dialog or a missing item, otherwise the
// host's status.
int tlDialog_itemMove(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y);
// The same for the width and the height.
int tlDialog_itemResize(MSDialog* dialog, int itemId, int itemType, const short* width, const short* height);
// Sets all four at once: a text item's kept column and row are shifted by 2
// when the dialog font is less than 16 pixels high, else by 1; a scroll bar
// is hidden while its extent changes. 0x8000 for a null dialog or a missing
// item, otherwise the host's status.
int tlDialog_itemMoveAndResize(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y,
                               const short* width, const short* height);
// Sets the item's label (the type comes before the id); the item, or null
// when it is missing.
DialogItem* tlDialog_itemSetLabel(MSDialog* dialog, int itemType, int itemId, const TChar* label);
// Hides the item, or shows and draws it; 0x8000 for a null dialog or a
// missing item, otherwise the host's status.
int tlDialog_itemVisible(MSDialog* dialog, int itemId, int itemType, bool visible);
// Puts the text into the multi-line text item, draws it and synchronises the
// dialog's items; 0x8000 for a null dialog or text or a missing item (the
// items are synchronised all the same), otherwise the host's status.
int tlDialog_setMLText(MSDialog* dialog, int itemId, const TChar* text);
// The host's push-button icon (mdlDialog_pushButtonSetIcon).
int tlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner);

// ---- dialogs -------------------------------------------------------------------
// The open dialog of that id brought to the front, or the dialog opened from
// the open resource files; null when the host cannot open it.
MSDialog* tlDialog_open(int dialogId);

// ---- file and folder pickers ------------------------------------------------------
// The chosen path goes into the caller's buffer of TLDIALOG_PATH_LENGTH
// units; a choice that does not fit counts as no choice. 0 when the user
// chose a file or folder; 0x8000 when the picker was cancelled or for a null
// buffer or record.
struct FileOpenParams;
constexpr int TLDIALOG_PATH_LENGTH = 256;
// Zeroes a record and sets the open mode (0x1020 with the open flag, else
// 0x10), the default name, the filter list and its first ","-member as the
// default filter, the title, the default folder (second form) and the
// settings id; then tlDialog_requestFileExt.
int tlDialog_requestSingleFile(TChar* buffer, const TChar* defaultName, const TChar* filterList, const TChar* title,
                               bool openFlag, int fileListId);
int tlDialog_requestSingleFileWithDir(TChar* buffer, const TChar* defaultName, const TChar* filterList,
                                      const TChar* title, const TChar* defaultDir, bool openFlag, int fileListId);
// The host's file dialog from an empty name; with a settings id and the
// open mode 0x1020 the record's default folder becomes the file remembered
// under that id in the user's settings file.
int tlDialog_requestFileExt(TChar* buffer, FileOpenParams* params);
// The plug-in's common picker: starts from the name in the buffer; with
// the open mode 0x1020 the record's default folder becomes the file that the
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
