// tlDialog: dialog item values as text and numbers, message boxes, the completion bar, windows and file pickers.
#include "tlDialog.h"

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "mdlFileDialog.h"
#include "mdlStringList.h"
#include "msOutput.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {

// The open completion bar: the host's bar dialog (null when the host has
// none) and whether a bar was opened and not closed yet.
struct CompletionBar
{
    MSDialog* dialog = nullptr;
    bool open = false;
};

CompletionBar& completionBar()
{
    static CompletionBar bar;
    return bar;
}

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
    MSValueDescr value;
    int status = mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex);
    if (status == SUCCESS)
        out = value.GetWString();
    return status;
}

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

int setValue(MSDialog* dialog, RawItemHdr* item, const MSValueDescr& value)
{
    return mdlDialog_itemSetValue(dialog, item->itemIndex, value);
}

}  // namespace

// ---- item values -------------------------------------------------------------

int tlDialog_itemGetValueChar(TChar* buffer, int length, MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item || !buffer)
        return TLLIB_ERROR;
    WString text;
    int status = readText(text, dialog, item);
    if (status == SUCCESS)
        tlString_copyN(buffer, text.c_str(), length);
    return status;
}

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
    int limit = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
    tlString_copyN(buffer, text.c_str(), limit);
    return TLLIB_SUCCESS;
}

int tlDialog_itemGetValueAChar(char* buffer, int length, MSDialog* dialog, int itemId, int itemType)
{
    if (!buffer || !dialog || length <= 0)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    WString text;
    int status = readText(text, dialog, item);
    if (status == SUCCESS)
        tlTChar_tombs(buffer, text.c_str(), static_cast<size_t>(length));
    return status;
}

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

int tlDialog_itemGetValueAsString(TChar* buffer, uint64_t size, MSDialog* dialog, int itemType, int itemId)
{
    if (!buffer || size == 0)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    buffer[0] = 0;
    if (item->accessStr.empty()) {
        int limit = size - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size - 1);
        tlString_copyN(buffer, noAccessStringText(item->itemType), limit);
        return TLLIB_ERROR;
    }
    MSValueDescr value;
    int status = mdlDialog_itemGetValue(value, VALUEFMT_None, dialog, item->itemIndex);
    if (status == SUCCESS) {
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
    WString wide(text);
    return tlDialog_itemSetValueMSWChar(wide.c_str(), dialog, itemId, itemType);
}

int tlDialog_itemSetValueInt(int value, MSDialog* dialog, int itemId, int itemType)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_SUCCESS;
    return setValue(dialog, item, MSValueDescr(static_cast<Int32>(value)));
}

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

int tlDialog_openMessageBoxVList(long boxId, MessageBoxIconType icon, const TChar* format, va_list args)
{
    if (!format)
        return 0;
    TChar text[512];
    va_list again;
    va_copy(again, args);
    int length = tlTChar_vsnprintf(text, 511, format, args);
    int result = 0;
    if (length >= 0 && length <= 511) {
        result = tlDialog_openMessageBox(boxId, text, icon);
    } else if (length > 511) {
        TChar* heap = static_cast<TChar*>(dlmSystem_mdlMalloc((static_cast<size_t>(length) + 1) * sizeof(TChar)));
        if (heap) {
            int written = tlTChar_vsnprintf(heap, static_cast<size_t>(length), format, again);
            if (written > 0)
                result = tlDialog_openMessageBox(boxId, heap, icon);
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
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    if (bar) {
        CompletionBarMessage data{0, message};
        mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_SETMESSAGE, &data);
        mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_ACTIVATE, nullptr);
    }
    completionBar() = CompletionBar{bar, true};
    if (bar)
        mdlDialog_completionBarUpdate(bar, nullptr, 0);
}

void tlDialog_statusUpdateCompletionBar(const TChar* message, int percent)
{
    if (MSDialog* bar = completionBar().dialog)
        mdlDialog_completionBarUpdate(bar, message, percent);
}

void tlDialog_statusCloseCompletionBar()
{
    CompletionBar& bar = completionBar();
    if (!bar.open)
        return;
    if (bar.dialog) {
        mdlDialog_completionBarClose(bar.dialog);
        mdlDialog_hookDialogSendUserMsg(bar.dialog, COMPLETIONBAR_MSG_DEACTIVATE, nullptr);
    }
    mdlOutput_printf(MSG_FIELD_Prompt, u" ");
    mdlOutput_printf(MSG_FIELD_Status, u" ");
    bar = CompletionBar{};
}

MSDialog* tlDialog_statusGetCompletionBarDBSP() { return completionBar().dialog; }

// ---- windows -----------------------------------------------------------------

MSDialog* tlDialog_find(int dialogId) { return mdlDialog_find(dialogId, nullptr); }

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

int tlDialog_setSize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_ERROR;
    MSWindow* window = dialog;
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

// ---- items ---------------------------------------------------------------------

namespace {

struct Extent
{
    int x, y, width, height;
};

// The item's extent as the library reads it: a text item's x and y one more
// than the host stores them.
bool readExtent(Extent& e, MSDialog* dialog, RawItemHdr* item)
{
    BSIRect r;
    if (mdlDialog_itemGetExtent(&r, dialog, item->itemIndex) != SUCCESS)
        return false;
    e = Extent{r.origin.x, r.origin.y, r.corner.x - r.origin.x, r.corner.y - r.origin.y};
    if (item->itemType == DITEM_Text) {
        ++e.x;
        ++e.y;
    }
    return true;
}

int writeExtent(MSDialog* dialog, RawItemHdr* item, const Extent& e)
{
    BSIRect r{{e.x, e.y}, {e.x + e.width, e.y + e.height}};
    return mdlDialog_itemSetExtent(dialog, item->itemIndex, &r);
}

}  // namespace

int tlDialog_itemMove(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    Extent e;
    if (!item || !readExtent(e, dialog, item))
        return TLLIB_ERROR;
    if (x)
        e.x = *x;
    if (y)
        e.y = *y;
    return writeExtent(dialog, item, e);
}

int tlDialog_itemResize(MSDialog* dialog, int itemId, int itemType, const short* width, const short* height)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    Extent e;
    if (!item || !readExtent(e, dialog, item))
        return TLLIB_ERROR;
    if (width)
        e.width = *width;
    if (height)
        e.height = *height;
    return writeExtent(dialog, item, e);
}

int tlDialog_itemMoveAndResize(MSDialog* dialog, int itemId, int itemType, const short* x, const short* y,
                               const short* width, const short* height)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    BSIRect r;
    if (!item || mdlDialog_itemGetExtent(&r, dialog, item->itemIndex) != SUCCESS)
        return TLLIB_ERROR;
    int offset = item->itemType == DITEM_Text ? (mdlDialog_fontHeight(dialog) < 16 ? 2 : 1) : 0;
    Extent e{r.origin.x + offset, r.origin.y + offset, r.corner.x - r.origin.x, r.corner.y - r.origin.y};
    if (width)
        e.width = *width;
    if (height)
        e.height = *height;
    if (x)
        e.x = *x;
    if (y)
        e.y = *y;
    if (item->itemType != DITEM_ScrollBar)
        return writeExtent(dialog, item, e);
    mdlDialog_itemHide(dialog, item->itemIndex, false);
    int status = writeExtent(dialog, item, e);
    mdlDialog_itemShow(dialog, item->itemIndex);
    return status;
}

DialogItem* tlDialog_itemSetLabel(MSDialog* dialog, int itemType, int itemId, const TChar* label)
{
    if (!dialog)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, 0);
    if (item)
        mdlDialog_itemSetLabel(dialog, item->itemIndex, label);
    return item;
}

int tlDialog_itemVisible(MSDialog* dialog, int itemId, int itemType, bool visible)
{
    RawItemHdr* item = findItem(dialog, itemId, itemType);
    if (!item)
        return TLLIB_ERROR;
    if (!visible)
        return mdlDialog_itemHide(dialog, item->itemIndex, false);
    int status = mdlDialog_itemShow(dialog, item->itemIndex);
    mdlDialog_itemDraw(dialog, item->itemIndex);
    return status;
}

int tlDialog_setMLText(MSDialog* dialog, int itemId, const TChar* text)
{
    if (!dialog || !text)
        return TLLIB_ERROR;
    RawItemHdr* item = findItem(dialog, itemId, DITEM_MLText);
    int status = TLLIB_ERROR;
    if (item) {
        status = setValue(dialog, item, MSValueDescr(text));
        mdlDialog_itemDraw(dialog, item->itemIndex);
    }
    mdlDialog_itemsSynch(dialog);
    return status;
}

int tlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner)
{
    return mdlDialog_pushButtonSetIcon(item, iconKind, iconType, iconId, iconOwner);
}

// ---- dialogs -------------------------------------------------------------------

MSDialog* tlDialog_open(int dialogId)
{
    if (MSDialog* open = mdlDialog_find(dialogId, nullptr)) {
        mdlWindow_toFront(open);
        return open;
    }
    return mdlDialog_open(nullptr, dialogId);
}

// ---- file and folder pickers ------------------------------------------------------

namespace {

// Copies at most capacity - 1 units and a terminator; null text gives "".
void copyField(WChar* out, size_t capacity, const TChar* text)
{
    size_t n = 0;
    if (text)
        for (; n + 1 < capacity && text[n]; ++n)
            out[n] = text[n];
    out[n] = 0;
}

// The chosen path into the caller's buffer; false when it does not fit.
bool copyChoice(TChar* buffer, const WChar* chosen)
{
    size_t n = tlTChar_strlen(chosen);
    if (n == 0 || n >= static_cast<size_t>(TLDIALOG_PATH_LENGTH))
        return false;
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
    for (const WChar* p = filter; *p && *p != u','; ++p)
        first.push_back(*p);
    size_t dot = first.find_last_of(u'.');
    size_t separator = first.find_last_of(u"/\\");
    if (dot == std::u16string::npos || (separator != std::u16string::npos && separator > dot))
        return std::u16string();
    std::u16string extension = first.substr(dot + 1);
    while (!extension.empty() && (extension.back() == u' ' || extension.back() == u'\t'))
        extension.pop_back();
    if (extension.empty() || extension.find_first_of(u"*?") != std::u16string::npos)
        return std::u16string();
    return extension;
}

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
    std::memset(&params, 0, sizeof params);
    params.openMode = openFlag ? FILEOPEN_MODE_OPEN : FILEOPEN_MODE_CREATE;
    copyField(params.defaultName, MAXFILELENGTH, defaultName);
    copyField(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filterList);
    std::u16string first;
    if (filterList)
        for (const TChar* p = filterList; *p && *p != u','; ++p)
            first.push_back(*p);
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
    if (!path.empty() && !hasExtension(chosen)) {
        std::u16string extension = filterExtension(params->defaultFilter);
        if (!extension.empty())
            path += u"." + extension;
    }
    if (!copyChoice(buffer, path.c_str()))
        return TLLIB_ERROR;
    return 0;
}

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

int tlDialog_requestSingleDir(TChar* buffer, const TChar* startDir, const TChar* title, int fileListId)
{
    (void)fileListId;
    if (!buffer)
        return TLLIB_ERROR;
    StringList* list = nullptr;
    int lastAction = 0;
    int result = TLLIB_ERROR;
    if (mdlDialog_fileListEdit(&lastAction, &list, title, u"Directory", startDir, FILELISTATTR_DIRECTORY) == SUCCESS &&
        lastAction == ACTIONBUTTON_OK) {
        const WChar* folder = nullptr;
        if (mdlStringList_getMember(&folder, nullptr, list, 0) == SUCCESS && folder && copyChoice(buffer, folder))
            result = 0;
    }
    if (list)
        mdlStringList_destroy(list);
    return result;
}
