// tlDialog: dialog item values as text and numbers, message boxes, the completion bar, windows and file pickers.
#include "tlDialog.h"

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlImage.h"
#include "mdlStringList.h"
#include "msOutput.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlImage.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlWindow.h"

namespace {

// The open completion bar: the host's bar dialog (null when the host has
// none) and whether a bar was opened and not closed yet.
struct CompletionBar
{
    // The pointer found when the bar was opened. Updates and the close use it without another
    // look-up, so it must stay valid until tlDialog_statusCloseCompletionBar resets the record.
    MSDialog* dialog = nullptr;
    // Kept apart from the pointer because a bar counts as open even when the host has no bar
    // dialog; the close then still blanks the message fields.
    bool open = false;
};

// Holds the one record that the open, update and close functions share. It is a function-local
// static, so it is built on the first call and lives until the program ends.
CompletionBar& completionBar()
{
    static CompletionBar bar;
    return bar;
}

// Takes the id before the type, while the host's look-up takes the type first; both are plain
// ints, so a swapped pair compiles without complaint. A null dialog gives null, which lets callers
// test the item alone. The search starts at index 0, so among duplicates the first one is found.
RawItemHdr* findItem(MSDialog* dialog, int itemId, int itemType)
{
    if (!dialog)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, 0);
    return item ? item->rawItemP : nullptr;
}

// Reads the item's value as text into out; the host's status.
int readText(WString& out, MSDialog* dialog, RawItemHdr* item)
{
    // The host converts the value to text whatever the item's own type is. out is assigned on
    // success only, so after a failure it still holds what the caller put there.
    MSValueDescr value;
    int status = mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex);
    if (status == SUCCESS)
        out = value.GetWString();
    return status;
}

// Gives the text that tlDialog_itemGetValueAsString writes for an item without an access string.
// Both push button types share one text, and a type without a case of its own gets the general
// one.
const TChar* noAccessStringText(int itemType)
{
    if (itemType == DITEM_MLText)
        return u"<No access string for MLText>";
    if (itemType == DITEM_Tree)
        return u"<No access string for Tree>";
    if (itemType == DITEM_PushButton || itemType == DITEM_PushButtonEx)
        return u"<No access string for Button>";
    if (itemType == DITEM_IconPopup)
        return u"<No access string for IconPopup>";
    return u"<No access string>";
}

// The setters meet here. The item must already be checked for null, because its index is read at
// once.
int setValue(MSDialog* dialog, RawItemHdr* item, const MSValueDescr& value)
{
    return mdlDialog_itemSetValue(dialog, item->itemIndex, value);
}

}  // namespace

// ---- item values -------------------------------------------------------------

int tlDialog_itemGetValueChar(TChar* buffer, int length, MSDialog* dialog, int itemId, int itemType)
{
    // A null dialog needs no test of its own here, since the look-up answers it with a null item.
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item || !buffer)
        return TLLIB_ERROR;
    WString text;
    int status = readText(text, dialog, item);
    if (status == SUCCESS)
        tlString_copyN(buffer, text.c_str(), length);
    return status;
}

// Unlike tlDialog_itemGetValueChar, a failed read is not reported: the buffer gets empty text and
// the result is success. An error means only a null buffer or an item that was not found.
int tlDialog_itemGetValueMSWChar(MSWChar* buffer, uint64_t length, MSDialog* dialog, int itemId, int itemType)
{
    if (!buffer)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    WString text;
    if (readText(text, dialog, item) != SUCCESS)
        text.clear();
    // The copy takes an int limit, so a 64-bit length is capped first. A length of 0x80000000
    // would turn negative in a plain cast; here it becomes 0x7FFFFFFF.
    int limit = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
    tlString_copyN(buffer, text.c_str(), limit);
    return TLLIB_SUCCESS;
}

int tlDialog_itemGetValueAChar(char* buffer, int length, MSDialog* dialog, int itemId, int itemType)
{
    // Lengths of zero and below are refused because the length is cast to size_t further down,
    // where -1 would become a huge capacity.
    if (!buffer || !dialog || length <= 0)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    WString text;
    int status = readText(text, dialog, item);
    // After a good read the result is that of the narrow conversion, so an error can come from
    // either step.
    if (status == SUCCESS)
        return tlConv_toNarrowN(buffer, static_cast<size_t>(length), text.c_str());
    return status;
}

// Asks the host for the value as a 32-bit integer instead of converting text here. The caller's
// int is written on success only, so a default placed in it beforehand survives a failure.
int tlDialog_itemGetValueInt(int* value, MSDialog* dialog, int itemId, int itemType)
{
    if (!value)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    MSValueDescr read;
    int status = mdlDialog_itemGetValue(read, VALUEFMT_Int32, dialog, item->itemIndex);
    if (status == SUCCESS)
        *value = read.GetLong();
    return status;
}

// The type comes before the id here, the other way round from the other value getters. The value
// is read in no particular format and turned into text by tlMisc_getStringFromValueDescr.
int tlDialog_itemGetValueAsString(TChar* buffer, uint64_t size, MSDialog* dialog, int itemType, int itemId)
{
    if (!buffer || size == 0)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    // Done before the host is asked, so the caller finds an empty string and not old content when
    // the read fails.
    buffer[0] = 0;
    // Without an access string the buffer gets an explanatory text, yet the result is an error.
    // Callers that show the buffer regardless of the status will show that text.
    if (item->accessStr.empty()) {
        // size is at least 1 here, so size - 1 cannot wrap round. The cap keeps the cast to int
        // from going negative.
        int limit = size - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size - 1);
        tlString_copyN(buffer, noAccessStringText(item->itemType), limit);
        return TLLIB_ERROR;
    }
    MSValueDescr value;
    int status = mdlDialog_itemGetValue(value, VALUEFMT_None, dialog, item->itemIndex);
    if (status == SUCCESS) {
        // The text helper takes the plain descriptor, so the value is converted first. The string
        // that the plain form may hold has to be released separately, after the text has been
        // copied out.
        ValueDescr plain;
        value.ToValueDescr(plain);
        tlMisc_getStringFromValueDescr(buffer, static_cast<size_t>(size), &plain);
        mdlValueDescr_freeStringValue(&plain);
    }
    return status;
}

int tlDialog_itemSetValueChar(const TChar* text, MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item || !text)
        return TLLIB_ERROR;
    return setValue(dialog, item, MSValueDescr(text));
}

// The narrow and TChar setters pass through here to tlDialog_itemSetValueChar, so a change to how
// text is stored in an item belongs in that one function.
int tlDialog_itemSetValueMSWChar(const MSWChar* text, MSDialog* dialog, int itemId, int itemType)
{
    return tlDialog_itemSetValueChar(text, dialog, itemId, itemType);
}

int tlDialog_itemSetValueTChar(const TChar* text, MSDialog* dialog, int itemId, int itemType)
{
    if (!text || !dialog)
        return TLLIB_ERROR;
    return tlDialog_itemSetValueMSWChar(text, dialog, itemId, itemType);
}

int tlDialog_itemSetValueAChar(const char* text, MSDialog* dialog, int itemId, int itemType)
{
    if (!text || !dialog)
        return TLLIB_ERROR;
    // The converted string is a temporary that lives until the end of this full expression, so its
    // pointer stays valid for the whole call but must not be kept afterwards.
    return tlDialog_itemSetValueMSWChar(tlConv_fromNarrow(text).c_str(), dialog, itemId, itemType);
}

// A missing item counts as success, unlike in the text setters, so callers can set values for
// items that a dialog does not have. The result therefore does not prove that anything was set.
int tlDialog_itemSetValueInt(int value, MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_SUCCESS;
    return setValue(dialog, item, MSValueDescr(static_cast<Int32>(value)));
}

// Follows the integer setter: a missing dialog or item gives success and nothing is set.
int tlDialog_itemSetValueDouble(double value, MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_SUCCESS;
    return setValue(dialog, item, MSValueDescr(value));
}

// ---- message boxes -----------------------------------------------------------

int tlDialog_openMessageBox(long boxId, const TChar* text, MessageBoxIconType icon)
{
    return mdlDialog_openMessageBox(static_cast<int>(boxId), text, icon);
}

// Formats into a stack buffer first and turns to the heap only for longer text. The result is the
// message box's own, or 0 when no box was opened: for a null format, a formatting error or a
// failed allocation.
int tlDialog_openMessageBoxVList(long boxId, MessageBoxIconType icon, const TChar* format, va_list args)
{
    if (!format)
        return 0;
    TChar text[512];
    va_list again;
    // The first formatting pass uses up args, and a va_list cannot be read twice. The copy serves
    // the second pass and is ended on the common path at the bottom, whichever branch ran.
    va_copy(again, args);
    int length = tlTChar_vsnprintf(text, 511, format, args);
    int result = 0;
    // The first pass returns the length of the text. Up to 511 units the stack buffer is used; a
    // length of 600 leads to a heap block of 601 units and a second pass; a negative length opens
    // nothing.
    if (length >= 0 && length <= 511) {
        result = tlDialog_openMessageBox(boxId, text, icon);
    } else if (length > 511) {
        TChar* heap = static_cast<TChar*>(dlmSystem_mdlMalloc((static_cast<size_t>(length) + 1) * sizeof(TChar)));
        if (heap) {
            int written = tlTChar_vsnprintf(heap, static_cast<size_t>(length), format, again);
            if (written > 0)
                result = tlDialog_openMessageBox(boxId, heap, icon);
            // Released only after the message box call has returned, because the box is given the
            // pointer to this block.
            dlmSystem_mdlFree(heap);
        }
    }
    va_end(again);
    return result;
}

int tlDialog_openMessageBoxV(long boxId, MessageBoxIconType icon, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = tlDialog_openMessageBoxVList(boxId, icon, format, args);
    va_end(args);
    return result;
}

// ---- completion bar ------------------------------------------------------------

void tlDialog_statusOpenCompletionBar(const TChar* message)
{
    if (message)
        mdlOutput_printf(MSG_FIELD_Prompt, message);
    // The bar dialog is looked up, not created. When it is absent the record is still marked open,
    // with a null dialog.
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    if (bar) {
        // The message data lives on the stack, so it is valid only while the hook handles the
        // message. The text is set before the bar is activated.
        CompletionBarMessage data{0, message};
        mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_SETMESSAGE, &data);
        mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_ACTIVATE, nullptr);
    }
    // Replaces the record without closing a bar that was opened earlier, so opens do not nest: one
    // close ends them, however many there were.
    completionBar() = CompletionBar{bar, true};
    // Starts the bar at 0 percent with no new message, since the text has already been sent to the
    // hook.
    if (bar)
        mdlDialog_completionBarUpdate(bar, nullptr, 0);
}

// Does nothing when no bar is open or the host has no bar dialog, so long-running code can report
// progress without testing first. The percentage goes to the host as given.
void tlDialog_statusUpdateCompletionBar(const TChar* message, int percent)
{
    if (MSDialog* bar = completionBar().dialog)
        mdlDialog_completionBarUpdate(bar, message, percent);
}

void tlDialog_statusCloseCompletionBar()
{
    CompletionBar& bar = completionBar();
    // Makes a second close harmless: without this test it would blank prompt and status texts that
    // other code has written since.
    if (!bar.open)
        return;
    if (bar.dialog) {
        mdlDialog_completionBarClose(bar.dialog);
        mdlDialog_hookDialogSendUserMsg(bar.dialog, COMPLETIONBAR_MSG_DEACTIVATE, nullptr);
    }
    // A single blank overwrites each field. This also happens without a bar dialog, because
    // opening may have put a message into the prompt field.
    mdlOutput_printf(MSG_FIELD_Prompt, u" ");
    mdlOutput_printf(MSG_FIELD_Status, u" ");
    // Clears both the pointer and the flag, so later updates do nothing and the getter returns
    // null.
    bar = CompletionBar{};
}

MSDialog* tlDialog_statusGetCompletionBarDBSP() { return completionBar().dialog; }

// ---- windows -----------------------------------------------------------------

MSDialog* tlDialog_find(int dialogId) { return mdlDialog_find(dialogId, nullptr); }

// An auto-hidden window counts as docked whether it is expanded or collapsed, even if its dock
// position reads as not docked or not shown.
bool tlDialog_isNETDocked(MSDialog* dialog)
{
    if (!dialog)
        return false;
    int position = mdlWindow_dockPositionGet(dialog);
    bool docked = position != DOCKPOS_NotDocked && position != DOCKPOS_NotShown;
    int autoHide = mdlWindow_autoHideStateGet(dialog);
    return docked || autoHide == AUTOHIDE_Expanded || autoHide == AUTOHIDE_Collapsed;
}

int tlDialog_setNETDockable(MSWindow* window, bool dockable) { return mdlWindow_setNETDockable(window, dockable); }

// Resizes by moving the lower right corner; the origin stays. With an origin of 100 and a width of
// 300, the corner's x becomes 400.
int tlDialog_setSize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_ERROR;
    MSWindow* window = dialog;
    // For a dockable dialog it is the docking parent whose extent is changed, not the dialog's own
    // window. Without such a parent nothing is resized and the result is an error.
    if (mdlWindow_isNETDockable(dialog)) {
        window = mdlWindow_dockingParentGet(dialog);
        if (!window)
            return TLLIB_ERROR;
    }
    BSIRect extent;
    mdlWindow_extentGet(&extent, window);
    extent.corner.x = extent.origin.x + width;
    extent.corner.y = extent.origin.y + height;
    mdlWindow_extentSet(window, &extent);
    return TLLIB_SUCCESS;
}

// Moves each side inwards, so the width shrinks by twice dx: 10 to 50 with a dx of 5 becomes 15 to
// 45. Negative values enlarge the rectangle. Nothing stops an inset of more than half the size
// from putting the corner before the origin.
void tlDialog_rectInset(BSIRect* rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->origin.x += dx;
    rect->origin.y += dy;
    rect->corner.x -= dx;
    rect->corner.y -= dy;
}

void tlDialog_hideWindow(MSWindow* window, bool flag)
{
    if (window)
        mdlWindow_hide(window, WINDOW_HIDE, flag);
}

void tlDialog_syncRibbon() {}

// ---- item state ------------------------------------------------------------------

namespace {

// Looks the item up from the start index; null for a null dialog.
RawItemHdr* findItemFrom(MSDialog* dialog, int itemType, int itemId, int startIndex)
{
    if (!dialog)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, startIndex);
    return item ? item->rawItemP : nullptr;
}

// Goes back from the raw item to the handle that callers receive, through its owner dialog and
// index. The item must not be null.
DialogItem* handleOf(RawItemHdr* item) { return mdlDialog_itemGetByIndex(item->ownerDialog, item->itemIndex); }

// Both visibility functions end here, and the null test covers their failed look-ups. A shown item
// is also drawn, but the result is the status of the show call; the drawing's status is dropped.
int setVisible(RawItemHdr* item, bool visible)
{
    if (!item)
        return TLLIB_ERROR;
    if (!visible)
        return mdlDialog_itemHide(item->ownerDialog, item->itemIndex, false);
    int status = mdlDialog_itemShow(item->ownerDialog, item->itemIndex);
    mdlDialog_itemDraw(item->ownerDialog, item->itemIndex);
    return status;
}

}  // namespace

int tlDialog_itemEnable(MSDialog* dialog, int itemId, int itemType, bool enable)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    return mdlDialog_itemSetEnabledState(dialog, item->itemIndex, enable, false);
}

int tlDialog_itemVisible(MSDialog* dialog, int itemId, int itemType, bool visible)
{
    return setVisible(findItem(dialog, itemId, itemType), visible);
}

// The start index lets a caller reach a later item of the same type and id, which
// tlDialog_itemVisible cannot do. The type comes before the id here.
int tlDialog_itemVisibleExt(MSDialog* dialog, int itemType, int itemId, bool visible, int startIndex)
{
    return setVisible(findItemFrom(dialog, itemType, itemId, startIndex), visible);
}

void tlDialog_itemRedraw(MSDialog* dialog, int itemId, int itemType)
{
    if (RawItemHdr* item = findItem(dialog, itemId, itemType))
        mdlDialog_itemDraw(dialog, item->itemIndex);
}

void tlDialog_itemSync(MSDialog* dialog, int itemId, int itemType)
{
    if (RawItemHdr* item = findItem(dialog, itemId, itemType))
        mdlDialog_itemSynch(dialog, item->itemIndex);
}

// Has the host carry out the item's state change, without asking whether anything changed;
// tlDialog_itemApply makes the same call and reports that instead.
int tlDialog_itemSetState(MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    return mdlDialog_itemSetState(nullptr, dialog, item->itemIndex);
}

// The result is a yes or no, not a status: 1 when the host reports a change, 0 when it does not. A
// missing item and a failed call also give 0, as the flag starts out false.
int tlDialog_itemApply(MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return 0;
    bool changed = false;
    mdlDialog_itemSetState(&changed, dialog, item->itemIndex);
    return changed ? 1 : 0;
}

int tlDialog_itemSetFocus(MSDialog* dialog, int itemId, int itemType, bool flag)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    return mdlDialog_focusItemIndexSet(dialog, item->itemIndex, flag);
}

// Reads the flag kept in the raw item and does not ask the host for the focus. A missing item
// gives false.
bool tlDialog_itemHasFocus(MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    return item && item->hasFocus;
}

// The status of setting the label is not passed on: null means that the item was not found, and a
// handle does not prove that the host accepted the text.
DialogItem* tlDialog_itemSetLabel(MSDialog* dialog, int itemType, int itemId, const TChar* label)
{
    RawItemHdr* item = findItemFrom(dialog, itemType, itemId, 0);
    if (!item)
        return nullptr;
    mdlDialog_itemSetLabel(dialog, item->itemIndex, label);
    return handleOf(item);
}

// Success means only that the label item exists, because it rests on the handle that
// tlDialog_itemSetLabel returns.
int tlDialog_labelRedraw(MSDialog* dialog, int labelId, const TChar* text)
{
    return tlDialog_itemSetLabel(dialog, DITEM_Label, labelId, text) ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Null stands for two cases, a missing option button and a refusal by the host, for instance of
// the option index. The same pattern serves the default button, combo box and text attribute
// functions below.
DialogItem* tlDialog_optionSetEnabled(MSDialog* dialog, int optionButtonId, int optionIndex, bool enable)
{
    RawItemHdr* item = findItem(dialog, optionButtonId, DITEM_OptionButton);
    if (!item || mdlDialog_optionButtonSetEnabled(item, optionIndex, enable) != SUCCESS)
        return nullptr;
    return handleOf(item);
}

DialogItem* tlDialog_pushButtonSetDefault(MSDialog* dialog, int pushButtonId, bool isDefault)
{
    RawItemHdr* item = findItem(dialog, pushButtonId, DITEM_PushButton);
    if (!item || mdlDialog_pushButtonSetDefault(item, isDefault) != SUCCESS)
        return nullptr;
    return handleOf(item);
}

int tlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner)
{
    return mdlDialog_pushButtonSetIcon(item, iconKind, iconType, iconId, iconOwner);
}

int tlDialog_rItemBalloonTextSet(RawItemHdr* item, const TChar* text, bool flag)
{
    (void)flag;
    return mdlDialog_rItemBalloonTextSet(item, text);
}

// Only the attributes are meant to change; the null pointers pass no new texts to the host.
DialogItem* tlDialog_comboSetAttribs(MSDialog* dialog, int comboId, int attributes)
{
    RawItemHdr* item = findItem(dialog, comboId, DITEM_ComboBox);
    if (!item || mdlDialog_comboBoxSetInfo(item, nullptr, nullptr, attributes, 0, true) != SUCCESS)
        return nullptr;
    return handleOf(item);
}

// The limits and formats are passed as null and only the attribute bits carry a value. Widening
// through the unsigned type keeps the number positive: -32768 arrives as 32768, not as a negative
// int.
DialogItem* tlDialog_textSetAttribs(MSDialog* dialog, int textId, Int16 attributes)
{
    RawItemHdr* item = findItem(dialog, textId, DITEM_Text);
    // The 16 bits as they stand: a set top bit is an attribute, not "keep".
    int bits = static_cast<UInt16>(attributes);
    if (!item || mdlDialog_textSetInfo(item, nullptr, nullptr, nullptr, nullptr, bits, true) != SUCCESS)
        return nullptr;
    return handleOf(item);
}

int tlDialog_textSetInfo(MSDialog* dialog, int textId, const TChar* minimum, const TChar* maximum,
                         const TChar* displayFormat, const TChar* internalFormat, int attributes, bool redraw)
{
    RawItemHdr* item = findItem(dialog, textId, DITEM_Text);
    if (!item ||
        mdlDialog_textSetInfo(item, minimum, maximum, displayFormat, internalFormat, attributes, redraw) != SUCCESS)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

// Brings the spin box in line with the variable behind it: the access string is evaluated as a C
// expression and the number is written back to the item as a double. An empty access string, a
// failed evaluation or a value that is not numeric gives an error and leaves the item alone.
int tlDialog_spinBoxSync(RawItemHdr* item)
{
    if (!item || item->accessStr.empty())
        return TLLIB_ERROR;
    MSValueDescr value;
    if (mdlCExpression_getValue(value, item->accessStr.c_str()) != SUCCESS || !value.IsNumeric())
        return TLLIB_ERROR;
    return mdlDialog_itemSetValue(item->ownerDialog, item->itemIndex, MSValueDescr(value.GetDouble()));
}

// ---- item look-ups -----------------------------------------------------------------

DialogItem* tlDialog_itemGetByCoord(MSDialog* dialog, const Point2d* point)
{
    if (!dialog || !point)
        return nullptr;
    // A negative index means that there is no item at the point, so it must not reach the look-up
    // by index.
    int index = mdlDialog_itemIndexGetByPoint(dialog, point);
    return index >= 0 ? mdlDialog_itemGetByIndex(dialog, index) : nullptr;
}

RawItemHdr* tlDialog_rawItemGet(MSDialog* dialog, int itemType, int itemId)
{
    return findItem(dialog, itemId, itemType);
}

// Finds the nth item that shares a type and id, counting from 1. Fewer than n such items give
// null, not the last one found.
DialogItem* tlDialog_itemGetDuplicated(MSDialog* dialog, int itemType, int itemId, int n)
{
    if (!dialog || n < 1)
        return nullptr;
    DialogItem* item = nullptr;
    int start = 0;
    for (int found = 0; found < n; ++found) {
        item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, start);
        if (!item)
            return nullptr;
        // The next search starts just behind the match. With matches at indexes 3 and 8 and n = 2,
        // the second search starts at 4 and finds 8; without the + 1 it would find 3 again.
        start = item->itemIndex + 1;
    }
    return item;
}

DialogItem* tlDialog_itemFindByType(MSDialog* dialog, int itemType, int startIndex)
{
    if (!dialog)
        return nullptr;
    // The loop has no upper bound of its own: it ends when the host has no item at the index, and
    // that null is then the result. A negative start counts as 0.
    for (int i = startIndex > 0 ? startIndex : 0;; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, i);
        if (!item || item->type == itemType)
            return item;
    }
}

// Searches the resource list, not an open dialog. The returned pointer refers to an entry inside
// the list, so it is valid only as long as the list and its items stay in place.
const DialogItemRsc* tlDialog_itemRscFind(const DialogItemListRsc* list, int itemType, int itemId, int startIndex,
                                          int* index)
{
    if (!list)
        return nullptr;
    for (size_t i = startIndex > 0 ? static_cast<size_t>(startIndex) : 0; i < list->items.size(); ++i) {
        const DialogItemRsc& entry = list->items[i];
        if (entry.type == itemType && entry.id == itemId) {
            // The position counts from the start of the list, not from startIndex, so position + 1
            // can be used to continue the search. It is left unwritten when nothing matches.
            if (index)
                *index = static_cast<int>(i);
            return &entry;
        }
    }
    return nullptr;
}

// ---- item geometry -------------------------------------------------------------------

namespace {

// An item's rectangle as origin and size, so that a move can change x and y without touching the
// width. The host's form, with two corners, is restored in writeExtent.
struct Extent
{
    int x, y, width, height;
};

bool readExtent(Extent& e, RawItemHdr* item)
{
    BSIRect r;
    if (mdlDialog_itemGetExtent(&r, item->ownerDialog, item->itemIndex) != SUCCESS)
        return false;
    // The size is corner minus origin with no + 1, unlike rectSize further down. writeExtent adds
    // it back in the same way: 10 to 110 is read as a width of 100 and written as 10 to 110 again.
    e = Extent{r.origin.x, r.origin.y, r.corner.x - r.origin.x, r.corner.y - r.origin.y};
    return true;
}

int writeExtent(RawItemHdr* item, const Extent& e)
{
    BSIRect r{{e.x, e.y}, {e.x + e.width, e.y + e.height}};
    return mdlDialog_rItemExtentSet(item, &r);
}

// The extent as the library reports it: a text item's x and y one more than
// the host stores them.
bool reportedExtent(Extent& e, RawItemHdr* item)
{
    if (!readExtent(e, item))
        return false;
    if (item->itemType == DITEM_Text) {
        ++e.x;
        ++e.y;
    }
    return true;
}

// A null pointer means "keep the present value". The geometry functions use this to take any mix
// of new and unchanged numbers.
void replace(int& value, const short* given)
{
    if (given)
        value = *given;
}

int moveAndResize(RawItemHdr* item, const short* x, const short* y, const short* width, const short* height)
{
    Extent e;
    if (!item || !readExtent(e, item))
        return TLLIB_ERROR;
    // A text item's frame lies outside the extent the host keeps; the kept
    // origin is shifted by how far, which depends on the dialog's font.
    int offset = item->itemType == DITEM_Text ? (mdlDialog_fontHeight(item->ownerDialog) < 16 ? 2 : 1) : 0;
    // The shift comes before the replacements, so an x or y given by the caller is written exactly
    // as given; only a coordinate left null carries the shift.
    e.x += offset;
    e.y += offset;
    replace(e.width, width);
    replace(e.height, height);
    replace(e.x, x);
    replace(e.y, y);
    if (item->itemType != DITEM_ScrollBar)
        return writeExtent(item, e);
    // A scroll bar is hidden while its rectangle changes and is shown again whatever the outcome.
    // The status returned is that of the change, so it is kept in a variable across the show call.
    mdlDialog_itemHide(item->ownerDialog, item->itemIndex, false);
    int status = writeExtent(item, e);
    mdlDialog_itemShow(item->ownerDialog, item->itemIndex);
    return status;
}

}  // namespace

// The output is filled only when the item was found and its extent could be read; otherwise the
// result is null and the caller's structure is untouched.
DialogItem* tlDialog_itemGetExtent(MSDialog* dialog, int itemId, int itemType, TLLIB_DIALOG_ItemExtent* extent)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    Extent e;
    if (!item || !extent || !reportedExtent(e, item))
        return nullptr;
    *extent = TLLIB_DIALOG_ItemExtent{static_cast<Int16>(e.x), static_cast<Int16>(e.y), static_cast<Int16>(e.width),
                                      static_cast<Int16>(e.height)};
    return handleOf(item);
}

// The host sets a whole rectangle at once, so the present one is read first and written back with
// the new coordinates. The width and height are those just read.
int tlDialog_itemMove(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    Extent e;
    if (!item || !reportedExtent(e, item))
        return TLLIB_ERROR;
    replace(e.x, x);
    replace(e.y, y);
    return writeExtent(item, e);
}

int tlDialog_itemResize(MSDialog* dialog, int itemId, int itemType, const short* width, const short* height)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    Extent e;
    if (!item || !reportedExtent(e, item))
        return TLLIB_ERROR;
    replace(e.width, width);
    replace(e.height, height);
    return writeExtent(item, e);
}

int tlDialog_itemMoveAndResize(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y,
                               const short* width, const short* height)
{
    return moveAndResize(findItem(dialog, itemId, itemType), x, y, width, height);
}

// ---- multi-line text -------------------------------------------------------------------

namespace {

// The multi-line item's text; the host's status, 0x8000 for a missing item.
int readMLText(WString& text, MSDialog* dialog, int itemId)
{
    RawItemHdr* item = findItem(dialog, itemId, DITEM_MLText);
    if (!item)
        return TLLIB_ERROR;
    return readText(text, dialog, item);
}

}  // namespace

// size is the capacity of the buffer, of which size - 1 is passed as the copy limit. A size below
// 1 is refused, so the limit cannot be negative. The buffer is not written when the read fails.
int tlDialog_getMLText(MSDialog* dialog, int itemId, TChar* buffer, int size)
{
    if (!buffer || size < 1)
        return TLLIB_ERROR;
    WString text;
    int status = readMLText(text, dialog, itemId);
    if (status == SUCCESS)
        tlString_copyN(buffer, text.c_str(), size - 1);
    return status;
}

int tlDialog_getMLTextA(MSDialog* dialog, int itemId, char* buffer, int size)
{
    if (!buffer || size < 1)
        return TLLIB_ERROR;
    WString text;
    int status = readMLText(text, dialog, itemId);
    if (status == SUCCESS)
        return tlConv_toNarrowN(buffer, static_cast<size_t>(size), text.c_str());
    return status;
}

// For texts of unknown length: the value is read into a local string and handed to
// tlStringDynamic_add with the caller's pointer. Once the read has succeeded, that function's
// status is the result.
int tlDialog_getMLTextDynamic(MSDialog* dialog, int itemId, TChar** text)
{
    if (!text)
        return TLLIB_ERROR;
    WString value;
    int status = readMLText(value, dialog, itemId);
    if (status == SUCCESS)
        status = tlStringDynamic_add(text, value.c_str());
    return status;
}

// The result is the status of setting the text; the drawing and the synchronising do not change
// it.
int tlDialog_setMLText(MSDialog* dialog, int itemId, const TChar* text)
{
    if (!dialog || !text)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, DITEM_MLText);
    int status = TLLIB_ERROR;
    if (item) {
        status = setValue(dialog, item, MSValueDescr(text));
        // The item is drawn even when setting the value failed.
        mdlDialog_itemDraw(dialog, item->itemIndex);
    }
    // Synchronises the items of the whole dialog, also when the multi-line item was not found.
    // Callers should therefore expect other items to be refreshed by this call.
    mdlDialog_itemsSynch(dialog);
    return status;
}

int tlDialog_setMLTextA(MSDialog* dialog, int itemId, const char* text)
{
    if (!dialog || !text)
        return TLLIB_ERROR;
    return tlDialog_setMLText(dialog, itemId, tlConv_fromNarrow(text).c_str());
}

// ---- menus ------------------------------------------------------------------------------

namespace {

// A null menu bar stands for the one of the host's command window. The functions that enable menus
// and pulldown items or set marks go through here; tlDialog_menuPDItemSetLabel and
// tlDialog_pulldownMenuItemEnable pass the menu bar on as given.
DialogMenuBar* barOrCommandWindow(DialogMenuBar* menuBar) { return menuBar ? menuBar : mdlDialog_menuBarGetCmdWinP(); }

// Searches in two steps, first the pulldown menu by its id and then the item within it, so an item
// id needs to be unique only inside its menu.
DialogMenuItem* pulldownItem(DialogMenuBar* menuBar, int menuId, int itemId)
{
    return mdlDialog_menuFindItem(mdlDialog_menuBarFindMenu(menuBar, DITEM_PulldownMenu, menuId), itemId);
}

}  // namespace

int tlDialog_menuEnable(DialogMenuBar* menuBar, int menuType, int menuId, bool enable)
{
    DialogMenu* menu = mdlDialog_menuBarFindMenu(barOrCommandWindow(menuBar), menuType, menuId);
    return menu ? mdlDialog_menuSetEnabled(menu, enable) : TLLIB_ERROR;
}

int tlDialog_menuPDItemEnable(DialogMenuBar* menuBar, int menuId, int itemId, bool enable)
{
    DialogMenuItem* item = pulldownItem(barOrCommandWindow(menuBar), menuId, itemId);
    return item ? mdlDialog_menuItemSetEnabled(item, enable) : TLLIB_ERROR;
}

int tlDialog_menuPDItemSetLabel(DialogMenuBar* menuBar, int menuId, int itemId, const TChar* label)
{
    DialogMenuItem* item = pulldownItem(menuBar, menuId, itemId);
    return item ? mdlDialog_menuItemSetLabel(item, label) : TLLIB_ERROR;
}

int tlDialog_setPulldownMenuMark(DialogMenuBar* menuBar, int menuId, int itemId, bool on)
{
    DialogMenuItem* item = pulldownItem(barOrCommandWindow(menuBar), menuId, itemId);
    return item ? mdlDialog_menuItemSetMark(item, on ? MENUMARK_Checked : MENUMARK_Off) : TLLIB_ERROR;
}

// Searches the whole menu bar for the item by a search type and does not need the id of its menu,
// unlike tlDialog_menuPDItemEnable.
int tlDialog_pulldownMenuItemEnable(DialogMenuBar* menuBar, int searchType, int itemId, bool enable)
{
    DialogMenuItem* item = mdlDialog_menuBarFindItem(menuBar, searchType, itemId);
    return item ? mdlDialog_menuItemSetEnabled(item, enable) : TLLIB_ERROR;
}

// ---- dialogs -------------------------------------------------------------------

MSDialog* tlDialog_open(int dialogId)
{
    // Keeps a dialog from being opened twice: one that is already open is brought to the front and
    // returned.
    if (MSDialog* open = mdlDialog_find(dialogId, nullptr)) {
        mdlWindow_toFront(open);
        return open;
    }
    return mdlDialog_open(nullptr, dialogId);
}

int tlDialog_close(int dialogId)
{
    MSDialog* open = mdlDialog_find(dialogId, nullptr);
    return open ? tlWindow_close(open) : TLLIB_ERROR;
}

// Closes the dialog when it is open and opens it anew, so the pointer returned replaces those the
// caller held. With onlyIfOpen set, a dialog that was not open stays closed and the result is
// null.
MSDialog* tlDialog_reopen(int dialogId, bool onlyIfOpen)
{
    if (MSDialog* open = mdlDialog_find(dialogId, nullptr))
        tlWindow_close(open);
    else if (onlyIfOpen)
        return nullptr;
    // Goes through tlDialog_open, which searches again: should the dialog still be found after the
    // close, it is brought to the front instead of being opened a second time.
    return tlDialog_open(dialogId);
}

MSDialog* tlDialog_getToolSettings() { return mdlDialog_find(TOOLSETTINGS_DIALOG_ID, nullptr); }

int tlDialog_syncToolSettings()
{
    MSDialog* toolSettings = tlDialog_getToolSettings();
    return toolSettings ? mdlDialog_itemsSynch(toolSettings) : TLLIB_ERROR;
}

// Walks the host's windows in their own order and returns the first dialog whose title matches the
// pattern, so a broad pattern depends on that order.
MSDialog* tlDialog_findByTitle(const TChar* pattern, TLSTRING_WILDCARD_Level level)
{
    if (!pattern)
        return nullptr;
    constexpr int TITLE_LENGTH = 1024;
    TChar title[TITLE_LENGTH];
    for (MSWindow* window = mdlWindow_getFirst(); window; window = mdlWindow_getNext(window)) {
        // The window list also holds windows that are not dialogs; the cast gives null for those
        // and they are passed over.
        auto* dialog = dynamic_cast<MSDialog*>(window);
        bool matched = false;
        // A title that cannot be read or a comparison that fails only skips this window, and the
        // search goes on. Both the status and the matched flag must be good.
        if (dialog && tlWindow_titleGet(title, TITLE_LENGTH, window) == TLLIB_SUCCESS &&
            tlStringMatch_withWildcards(&matched, pattern, title, level, true) == TLLIB_SUCCESS && matched)
            return dialog;
    }
    return nullptr;
}

int tlDialog_getScreenSize(int* width, int* height, int screenNumber)
{
    int w = 0;
    int h = 0;
    // A failure is not reported through the result, which is success either way. Callers recognise
    // it by a width and height of 0. Either output may be null.
    if (mdlWindow_screenSizeGet(&w, &h, screenNumber) != SUCCESS)
        w = h = 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return TLLIB_SUCCESS;
}

// ---- drawing into dialogs --------------------------------------------------------------

namespace {

// Width and height of a pixel rectangle whose corner is inclusive.
Point2d rectSize(const BSIRect& rect)
{
    // Both end pixels belong to the rectangle, hence the + 1: 100 to 199 is 100 pixels wide.
    return Point2d{rect.corner.x - rect.origin.x + 1, rect.corner.y - rect.origin.y + 1};
}

// Palette entries of the lock icon: its colour, and its colour highlighted.
constexpr int LOCK_PALETTE_NORMAL = 0;
// The palette given to tlDialog_drawLock must hold at least 11 entries, because this index is read
// when the icon is highlighted.
constexpr int LOCK_PALETTE_HIGHLIGHT = 10;
constexpr int ICONMODE_NORMAL = 0;
constexpr int ICONMODE_HIGHLIGHT = 3;

}  // namespace

// Fits an existing group box around an item by moving and resizing it. The item can be passed
// directly; the type and id are used only when it is null. A missing item, or one without a
// rectangle, gives success and leaves the group box alone.
int tlDialog_drawGroupBoxAroundItem(MSDialog* dialog, RawItemHdr* item, int itemType, int itemId, int groupBoxId,
                                    const Point2d* margin)
{
    if (!dialog)
        return TLLIB_ERROR;
    if (!item)
        item = findItem(dialog, itemId, itemType);
    BSIRect rect;
    if (!item || mdlDialog_rItemRectGet(&rect, item) != SUCCESS)
        return TLLIB_SUCCESS;
    Point2d size = rectSize(rect);
    Point2d m = margin ? *margin : Point2d{0, 0};
    // The margin is applied in pixels before the conversion to dialog coordinates. An item from
    // 100 to 199 with a margin of 5 gives a start of 95 and a width of 100 + 2 * 5 = 110, each
    // then converted.
    short x = static_cast<short>(mdlDialog_toDCoord(dialog, rect.origin.x - m.x));
    short y = static_cast<short>(mdlDialog_toDCoord(dialog, rect.origin.y - m.y));
    short width = static_cast<short>(mdlDialog_toDCoord(dialog, size.x + 2 * m.x));
    short height = static_cast<short>(mdlDialog_toDCoord(dialog, size.y + 2 * m.y));
    return tlDialog_itemMoveAndResize(dialog, groupBoxId, DITEM_GroupBox, &x, &y, &width, &height);
}

int tlDialog_drawLock(MSDialog* dialog, const int* palette, const IconResource* unlockedIcon,
                      const IconResource* lockedIcon, RawItemHdr* item, bool locked, bool enabled, bool highlighted,
                      bool framed)
{
    if (!dialog || !palette || !unlockedIcon || !lockedIcon || !item)
        return TLLIB_ERROR;
    BSIRect rect;
    if (mdlDialog_rItemRectGet(&rect, item) != SUCCESS)
        return TLLIB_ERROR;
    int background = mdlWindow_backgroundColorGet(dialog);
    const IconResource* icon = locked ? lockedIcon : unlockedIcon;
    Point2d origin = rect.origin;
    // With a frame the icon is centred in the rectangle: 20 pixels of width and a 16-pixel icon
    // give an offset of 2. Without a frame it is drawn at the rectangle's origin.
    if (framed) {
        mdlWindow_rectDraw(dialog, &rect, enabled ? palette[LOCK_PALETTE_NORMAL] : background);
        Point2d size = rectSize(rect);
        origin.x += (size.x - icon->width) / 2;
        origin.y += (size.y - icon->height) / 2;
    }
    // A disabled lock shows no icon: its rectangle is filled with the window's background colour,
    // which also covers a frame drawn just before.
    if (!enabled)
        return mdlWindow_rectFill(dialog, &rect, background) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
    int foreground = palette[highlighted ? LOCK_PALETTE_HIGHLIGHT : LOCK_PALETTE_NORMAL];
    mdlWindow_iconDraw(dialog, icon, &origin, highlighted ? ICONMODE_HIGHLIGHT : ICONMODE_NORMAL, foreground,
                       background, &rect);
    return TLLIB_SUCCESS;
}

namespace {

// The image type of a file: from its content, else from its extension.
int imageFileType(const TChar* fileName)
{
    // The content decides first, so a file with a misleading extension is still read by its real
    // type. The extension counts only when the content is not recognised.
    int type = mdlImage_typeFromFile(fileName);
    return type != IMAGEFILE_Unknown ? type : mdlImage_typeFromExtension(fileName);
}

}  // namespace

// Draws an image whose file name comes from a configuration variable. The pixels stay with the
// caller between calls through image and imageSize, so repeated drawing does not read the file
// again. The caller starts with a null *image and releases the last block.
int tlDialog_drawImageInWindow(byte** image, Point2d* imageSize, MSWindow* window, const BSIRect* rect,
                               const TChar* cfgVarName, bool framed)
{
    if (!image || !imageSize || !window || !rect || !cfgVarName)
        return TLLIB_ERROR;
    Point2d wanted = rectSize(*rect);
    // Kept pixels are dropped when their size no longer equals the rectangle's, for example after
    // the window was resized.
    if (*image && (imageSize->x != wanted.x || imageSize->y != wanted.y)) {
        dlmSystem_mdlFree(*image);
        *image = nullptr;
    }
    // The configuration variable is read only here, so a changed file name takes effect when the
    // pixels are next loaded, not on the next drawing.
    if (!*image) {
        TChar fileName[TLDIALOG_PATH_LENGTH];
        if (tlConfig_getString(cfgVarName, fileName, TLDIALOG_PATH_LENGTH) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        int type = imageFileType(fileName);
        if (type == IMAGEFILE_Unknown)
            return TLLIB_ERROR;
        // The reader gets the size wanted and may write back another one in size; what it wrote is
        // stored in *imageSize and used for the drawing.
        Point2d size = wanted;
        int status = tlImage_readFileToRGB(image, &size, fileName, type, nullptr, &wanted);
        if (status != TLLIB_SUCCESS)
            return status;
        *imageSize = size;
    }
    int status = mdlWindow_rgbDataDraw(window, rect, *image, imageSize, nullptr);
    if (framed) {
        // The frame lies one pixel outside the image on each side, so it covers no image pixels:
        // 10 to 20 gets a frame from 9 to 21. It is drawn whatever the status of the image
        // drawing, which is what gets returned.
        BSIRect frame{{rect->origin.x - 1, rect->origin.y - 1}, {rect->corner.x + 1, rect->corner.y + 1}};
        mdlWindow_lineStyleSet(window, 0);
        mdlWindow_rectDraw(window, &frame, WINDOW_COLOR_Foreground);
    }
    return status;
}

// ---- file and folder pickers ------------------------------------------------------

namespace {

// Copies at most capacity - 1 units and a terminator; null text gives "".
void copyField(WChar* out, size_t capacity, const TChar* text)
{
    size_t n = 0;
    // n + 1 is compared so that one unit remains for the terminator: a capacity of 4 takes "abc"
    // from "abcdef". The capacity must be at least 1, as the terminator is always written.
    if (text)
        for (; n + 1 < capacity && text[n]; ++n)
            out[n] = text[n];
    out[n] = 0;
}

// The chosen path into the caller's buffer; false when it does not fit.
bool copyChoice(TChar* buffer, const WChar* chosen)
{
    size_t n = tlTChar_strlen(chosen);
    // The caller's buffer must hold TLDIALOG_PATH_LENGTH units. A path that does not fit with its
    // terminator is refused as a whole and not cut, since a cut path would name another file. An
    // empty choice is refused too.
    if (n == 0 || n >= static_cast<size_t>(TLDIALOG_PATH_LENGTH))
        return false;
    // Runs up to and including n, so the terminator is copied with the text.
    for (size_t i = 0; i <= n; ++i)
        buffer[i] = chosen[i];
    return true;
}

// The default folder of an open dialog becomes what the user's settings
// remember under the record's settings id (left alone when nothing is).
void useRememberedFolder(FileOpenParams* params)
{
    UserPrefsFile* prefs = mdlUserPrefs_openFile(false);
    if (!prefs)
        return;
    // Read into a local buffer so that a failed look-up leaves the default folder in params
    // untouched.
    WChar remembered[MAXFILELENGTH];
    if (mdlUserPrefs_getFileName(remembered, MAXFILELENGTH, prefs, params->fileListId) == SUCCESS)
        copyField(params->defaultDir, MAXFILELENGTH, remembered);
    mdlUserPrefs_closeFile(prefs);
}

// The extension of the default filter's first member when it has one
// without wildcards; empty otherwise.
std::u16string filterExtension(const WChar* filter)
{
    std::u16string first;
    // Only the text before the first comma counts: "*.dgn,*.dwg" gives "*.dgn", from which the
    // extension "dgn" is taken.
    for (const WChar* p = filter; *p && *p != u','; ++p)
        first.push_back(*p);
    size_t dot = first.find_last_of(u'.');
    size_t separator = first.find_last_of(u"/\\");
    // A dot that stands before the last separator belongs to a folder name and not to an
    // extension.
    if (dot == std::u16string::npos || (separator != std::u16string::npos && separator > dot))
        return std::u16string();
    std::u16string extension = first.substr(dot + 1);
    while (!extension.empty() && (extension.back() == u' ' || extension.back() == u'\t'))
        extension.pop_back();
    // "*.*" and "*.d*" name no single extension, so nothing can be added to a file name for them.
    if (extension.empty() || extension.find_first_of(u"*?") != std::u16string::npos)
        return std::u16string();
    return extension;
}

// Looks only at the part behind the last slash, backslash or colon, so the dot in "C:\v1.2\plan"
// does not count. A dot anywhere in the name does, even a trailing one, so "plan." is left as
// typed.
bool hasExtension(const WChar* path)
{
    const WChar* name = path;
    for (const WChar* p = path; *p; ++p)
        if (*p == u'/' || *p == u'\\' || *p == u':')
            name = p + 1;
    for (const WChar* p = name; *p; ++p)
        if (*p == u'.')
            return true;
    return false;
}

int requestSingle(TChar* buffer, const TChar* defaultName, const TChar* filterList, const TChar* title,
                  const TChar* defaultDir, bool openFlag, int fileListId)
{
    if (!buffer)
        return TLLIB_ERROR;
    FileOpenParams params;
    // Clears the whole record first, so that the fields not set below reach the host as zero. This
    // requires the structure to remain plain data.
    std::memset(&params, 0, sizeof params);
    params.openMode = openFlag ? FILEOPEN_MODE_OPEN : FILEOPEN_MODE_CREATE;
    copyField(params.defaultName, MAXFILELENGTH, defaultName);
    copyField(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filterList);
    std::u16string first;
    if (filterList)
        for (const TChar* p = filterList; *p && *p != u','; ++p)
            first.push_back(*p);
    // The first member of the filter list, up to the comma, becomes the default filter. Without a
    // list it is empty.
    copyField(params.defaultFilter, MAXFILELENGTH, first.c_str());
    copyField(params.title, FILEOPEN_TITLE_LENGTH, title);
    copyField(params.defaultDir, MAXFILELENGTH, defaultDir);
    params.fileListId = fileListId;
    return tlDialog_requestFileExt(buffer, &params);
}

}  // namespace

int tlDialog_requestSingleFile(TChar* buffer, const TChar* defaultName, const TChar* filterList, const TChar* title,
                               bool openFlag, int fileListId)
{
    return requestSingle(buffer, defaultName, filterList, title, nullptr, openFlag, fileListId);
}

int tlDialog_requestSingleFileWithDir(TChar* buffer, const TChar* defaultName, const TChar* filterList,
                                      const TChar* title, const TChar* defaultDir, bool openFlag, int fileListId)
{
    return requestSingle(buffer, defaultName, filterList, title, defaultDir, openFlag, fileListId);
}

// The remembered folder replaces params->defaultDir, but only for opening and with a settings id
// other than 0. The caller's record is changed by this. A cancelled dialog and a path that is too
// long both give the same error.
int tlDialog_requestFileExt(TChar* buffer, FileOpenParams* params)
{
    if (!buffer || !params)
        return TLLIB_ERROR;
    if (params->fileListId != 0 && params->openMode == FILEOPEN_MODE_OPEN)
        useRememberedFolder(params);
    WChar chosen[MAXFILELENGTH] = {0};
    if (mdlDialog_fileOpenExt(chosen, nullptr, params) != SUCCESS || !copyChoice(buffer, chosen))
        return TLLIB_ERROR;
    return 0;
}

// Differs from tlDialog_requestFileExt in two ways: the buffer's text goes in as the initial name,
// so it must be terminated before the call, and a chosen name without an extension gets the one
// from the default filter.
int tlDialog_requestSingleFileExt(TChar* buffer, FileOpenParams* params)
{
    if (!buffer || !params)
        return TLLIB_ERROR;
    if (params->openMode == FILEOPEN_MODE_OPEN)
        useRememberedFolder(params);
    WChar chosen[MAXFILELENGTH];
    copyField(chosen, MAXFILELENGTH, buffer);
    if (mdlDialog_fileOpenExt(chosen, nullptr, params) != SUCCESS)
        return TLLIB_ERROR;
    std::u16string path(chosen);
    // With the filter "*.dgn", "plan" becomes "plan.dgn", while "plan.txt" stays as it is.
    if (!path.empty() && !hasExtension(chosen)) {
        std::u16string extension = filterExtension(params->defaultFilter);
        if (!extension.empty())
            path += u"." + extension;
    }
    // The length is checked after the extension has been added, so a path that would fit only
    // without it is refused and the buffer keeps its old text.
    if (!copyChoice(buffer, path.c_str()))
        return TLLIB_ERROR;
    return 0;
}

// Passes on the host's own status when the dialog fails or is cancelled, and does not look up a
// remembered folder. extendedAnswer must point to a FileOpenExtAnswer or be null, because it is
// cast without a check.
int tlDialog_requestSingleFileWithParams(TChar* buffer, void* extendedAnswer, FileOpenParams* params)
{
    if (!buffer || !params)
        return TLLIB_ERROR;
    WChar chosen[MAXFILELENGTH] = {0};
    int status = mdlDialog_fileOpenExt(chosen, static_cast<FileOpenExtAnswer*>(extendedAnswer), params);
    if (status != SUCCESS)
        return status;
    return copyChoice(buffer, chosen) ? 0 : TLLIB_ERROR;
}

// Picks a folder through the host's file list editor in its directory mode. Only the first member
// of the returned list is used.
int tlDialog_requestSingleDir(TChar* buffer, const TChar* startDir, const TChar* title, int fileListId)
{
    (void)fileListId;
    if (!buffer)
        return TLLIB_ERROR;
    StringList* list = nullptr;
    int lastAction = 0;
    int result = TLLIB_ERROR;
    // A successful call is not enough, since the user may have left the dialog by another button.
    // Both the status and the OK action are needed.
    if (mdlDialog_fileListEdit(&lastAction, &list, title, u"Directory", startDir, FILELISTATTR_DIRECTORY) == SUCCESS &&
        lastAction == ACTIONBUTTON_OK) {
        const WChar* folder = nullptr;
        if (mdlStringList_getMember(&folder, nullptr, list, 0) == SUCCESS && folder && copyChoice(buffer, folder))
            result = 0;
    }
    // The list has to be destroyed here even after a cancel or a failure. It comes after the copy
    // because folder points to text obtained from the list.
    if (list)
        mdlStringList_destroy(list);
    return result;
}
