#include "msDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "msPublish.h"

namespace {

struct ItemDefinition
{
    int type;
    int id;
    WString label;
    std::string accessStr;
};

struct DialogDefinition
{
    WString title;
    std::vector<ItemDefinition> items;
};

struct DialogState
{
    std::map<int, DialogDefinition> definitions;
    std::vector<MSDialog*> open;                // in opening order
    std::unique_ptr<MSDialog> completionBar;    // the frame's bar, may be null
    bool completionBarAvailable = true;
    std::deque<int> answers;
    std::vector<MessageBoxRecord> boxes;
    bool interactive = false;
};

DialogState& state()
{
    static DialogState s;
    return s;
}

// The frame's completion bar lives as long as the host, so that a pointer
// to it stays valid; it is found only while it is available.
MSDialog* completionBar()
{
    DialogState& s = state();
    if (!s.completionBar) {
        s.completionBar = std::make_unique<MSDialog>(COMPLETIONBAR_DIALOG_ID);
        s.completionBar->title = u"Completion Bar";
    }
    s.completionBar->isOpen = s.completionBarAvailable;
    return s.completionBarAvailable ? s.completionBar.get() : nullptr;
}

void resetCompletionBar()
{
    DialogState& s = state();
    if (!s.completionBar)
        return;
    MSDialog* bar = s.completionBar.get();
    bar->barActive = false;
    bar->barPercent = 0;
    bar->barMessage.clear();
    bar->userMessages.clear();
}

bool isTextType(int type)
{
    return type == DITEM_Text || type == DITEM_MLText || type == DITEM_Label || type == DITEM_ComboBox ||
           type == DITEM_ListBox;
}

RawItemHdr* rawItem(MSDialog* dialog, int itemIndex)
{
    if (!dialog || itemIndex < 0 || itemIndex >= static_cast<int>(dialog->items.size()))
        return nullptr;
    return dialog->items[static_cast<size_t>(itemIndex)]->rawItemP;
}

// ---- message boxes ----------------------------------------------------------

struct BoxKind
{
    int id;
    std::vector<int> buttons;   // the first is the default for boxes of one button
    int safeDefault;
};

const BoxKind* boxKind(int id)
{
    static const BoxKind kinds[] = {
        {MSGBOX_INFO, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_ERROR, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_WARNING, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_INPUT_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_QUESTION_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_YESNOCANCEL, {ACTIONBUTTON_YES, ACTIONBUTTON_NO, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_YESNO, {ACTIONBUTTON_YES, ACTIONBUTTON_NO}, ACTIONBUTTON_NO},
    };
    for (const BoxKind& k : kinds)
        if (k.id == id)
            return &k;
    return nullptr;
}

const char* buttonName(int action)
{
    switch (action) {
    case ACTIONBUTTON_OK: return "OK";
    case ACTIONBUTTON_CANCEL: return "Cancel";
    case ACTIONBUTTON_YES: return "Yes";
    case ACTIONBUTTON_NO: return "No";
    default: return "?";
    }
}

const char* iconName(int icon)
{
    switch (icon) {
    case MSGBOX_ICON_Information: return "Information";
    case MSGBOX_ICON_Question: return "Question";
    case MSGBOX_ICON_Warning: return "Warning";
    case MSGBOX_ICON_Critical: return "Error";
    default: return "Message";
    }
}

// Asks on the terminal; the safe default at the end of the input.
int askTerminal(const BoxKind& kind, const WString& text, int icon)
{
    std::printf("\n[%s %d]\n%s\n", iconName(icon), kind.id, AString(text.c_str()).c_str());
    if (kind.buttons.size() == 1) {
        std::printf("[OK]\n");
        std::fflush(stdout);
        return kind.buttons[0];
    }
    for (;;) {
        for (size_t i = 0; i < kind.buttons.size(); ++i)
            std::printf("%s%c=%s", i ? ", " : "(", buttonName(kind.buttons[i])[0], buttonName(kind.buttons[i]));
        std::printf(")? ");
        std::fflush(stdout);
        std::string line;
        if (!std::getline(std::cin, line))
            return kind.safeDefault;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos)
            continue;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[p])));
        for (int b : kind.buttons)
            if (buttonName(b)[0] == c)
                return b;
    }
}

}  // namespace

MSDialog::MSDialog(int id) : dialogId(id), barActive(false), barPercent(0) {}

MSDialog::~MSDialog()
{
    for (DialogItem* item : items) {
        delete item->rawItemP;
        delete item;
    }
}

// ---- dialogs and items ----------------------------------------------------------

MSDialog* mdlDialog_open(void* rscFile, int dialogId)
{
    (void)rscFile;
    auto it = state().definitions.find(dialogId);
    if (it == state().definitions.end())
        return nullptr;
    auto* dialog = new MSDialog(dialogId);
    dialog->title = it->second.title;
    dialog->isOpen = true;
    int index = 0;
    for (const ItemDefinition& d : it->second.items) {
        auto* raw = new RawItemHdr{};
        raw->itemType = d.type;
        raw->id = d.id;
        raw->itemIndex = index;
        raw->ownerDialog = dialog;
        raw->label = d.label;
        raw->accessStr = d.accessStr;
        raw->enabled = true;
        raw->visible = true;
        raw->extent = BSIRect{{0, 0}, {0, 0}};
        if (isTextType(d.type))
            raw->value.SetWString(u"");
        else
            raw->value.SetInt32(0);
        raw->userDataP = nullptr;
        dialog->items.push_back(new DialogItem{d.type, d.id, index, raw});
        ++index;
    }
    state().open.push_back(dialog);
    return dialog;
}

MSDialog* mdlDialog_find(int dialogId, void* owner)
{
    (void)owner;
    if (dialogId == COMPLETIONBAR_DIALOG_ID)
        return completionBar();
    for (MSDialog* d : state().open)
        if (d->dialogId == dialogId)
            return d;
    return nullptr;
}

StatusInt mdlDialog_close(MSDialog* dialog)
{
    auto& open = state().open;
    auto it = std::find(open.begin(), open.end(), dialog);
    if (!dialog || it == open.end())
        return ERROR;
    open.erase(it);
    delete dialog;
    return SUCCESS;
}

DialogItem* mdlDialog_itemGetByTypeAndId(MSDialog* dialog, int itemType, int itemId, int startIndex)
{
    if (!dialog)
        return nullptr;
    for (size_t i = startIndex > 0 ? static_cast<size_t>(startIndex) : 0; i < dialog->items.size(); ++i) {
        DialogItem* item = dialog->items[i];
        if (item->type == itemType && item->id == itemId)
            return item;
    }
    return nullptr;
}

DialogItem* mdlDialog_itemGetByIndex(MSDialog* dialog, int itemIndex)
{
    if (!rawItem(dialog, itemIndex))
        return nullptr;
    return dialog->items[static_cast<size_t>(itemIndex)];
}

StatusInt mdlDialog_itemGetValue(MSValueDescr& value, int requestedType, MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    MSValueDescr own;
    if (!item->accessStr.empty()) {
        if (msPublish_getValue(own, item->accessStr.c_str()) != SUCCESS)
            return ERROR;
    } else {
        own = item->value;
    }
    MSValueDescr converted;
    if (!own.ConvertTo(requestedType, converted))
        return ERROR;
    value = converted;
    return SUCCESS;
}

StatusInt mdlDialog_itemSetValue(MSDialog* dialog, int itemIndex, const MSValueDescr& value)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item || value.IsEmpty())
        return ERROR;
    if (!item->accessStr.empty())
        return msPublish_setValue(item->accessStr.c_str(), value);
    MSValueDescr converted;
    if (!value.ConvertTo(item->value.GetFormatType(), converted))
        return ERROR;
    item->value = converted;
    return SUCCESS;
}

StatusInt mdlDialog_rItemBalloonTextSet(RawItemHdr* item, const WChar* text)
{
    if (!item)
        return ERROR;
    item->balloonText = text ? text : u"";
    return SUCCESS;
}

StatusInt mdlDialog_rItemDisabledBalloonTextSet(RawItemHdr* item, const WChar* text)
{
    if (!item)
        return ERROR;
    item->disabledBalloonText = text ? text : u"";
    return SUCCESS;
}

StatusInt mdlDialog_hookDialogSendUserMsg(MSDialog* dialog, int messageType, void* data)
{
    if (!dialog)
        return ERROR;
    dialog->userMessages.push_back(messageType);
    if (dialog->dialogId == COMPLETIONBAR_DIALOG_ID) {
        if (messageType == COMPLETIONBAR_MSG_SETMESSAGE && data) {
            const auto* m = static_cast<const CompletionBarMessage*>(data);
            dialog->barMessage = m->message ? m->message : u"";
        } else if (messageType == COMPLETIONBAR_MSG_ACTIVATE) {
            dialog->barActive = true;
        } else if (messageType == COMPLETIONBAR_MSG_DEACTIVATE) {
            dialog->barActive = false;
        }
    }
    return SUCCESS;
}

// ---- message boxes ---------------------------------------------------------------

int mdlDialog_openMessageBox(int boxId, const WChar* message, MessageBoxIconType icon)
{
    const BoxKind* kind = boxKind(boxId);
    if (!kind) {
        std::fprintf(stderr, "dgnhost: %d is not a predefined message box\n", boxId);
        return 0;
    }
    DialogState& s = state();
    MessageBoxRecord record{boxId, WString(message ? message : u""), icon, kind->safeDefault, false};
    if (kind->buttons.size() == 1) {
        record.answer = kind->buttons[0];
        if (s.interactive)
            askTerminal(*kind, record.text, icon);
    } else if (!s.answers.empty()) {
        int answer = s.answers.front();
        s.answers.pop_front();
        if (std::find(kind->buttons.begin(), kind->buttons.end(), answer) != kind->buttons.end())
            record.answer = answer;
        else
            record.answerRefused = true;
    } else if (s.interactive) {
        record.answer = askTerminal(*kind, record.text, icon);
    }
    s.boxes.push_back(record);
    return record.answer;
}

// ---- completion bar ---------------------------------------------------------------

StatusInt mdlDialog_completionBarUpdate(MSDialog* dialog, const WChar* message, int percent)
{
    if (!dialog || dialog->dialogId != COMPLETIONBAR_DIALOG_ID)
        return ERROR;
    dialog->barPercent = std::clamp(percent, 0, 100);
    if (message)
        dialog->barMessage = message;
    return SUCCESS;
}

void mdlDialog_completionBarClose(MSDialog* dialog)
{
    if (!dialog || dialog->dialogId != COMPLETIONBAR_DIALOG_ID)
        return;
    dialog->barActive = false;
    dialog->barPercent = 0;
    dialog->barMessage.clear();
}

// ---- driver ----------------------------------------------------------------------

StatusInt dgnhost_defineDialog(int dialogId, const WChar* title, const DialogItemDefinition* items, int count)
{
    if (dialogId == COMPLETIONBAR_DIALOG_ID || count < 0 || (count > 0 && !items))
        return ERROR;
    DialogDefinition def;
    def.title = title ? title : u"";
    for (int i = 0; i < count; ++i)
        def.items.push_back(ItemDefinition{items[i].type, items[i].id, WString(items[i].label ? items[i].label : u""),
                                           items[i].accessStr ? items[i].accessStr : ""});
    state().definitions[dialogId] = def;
    return SUCCESS;
}

void dgnhost_resetDialogs()
{
    DialogState& s = state();
    for (MSDialog* d : s.open)
        delete d;
    s.open.clear();
    s.definitions.clear();
    s.answers.clear();
    s.boxes.clear();
    resetCompletionBar();
    s.completionBarAvailable = true;
}

void dgnhost_queueMessageBoxAnswer(int actionCode) { state().answers.push_back(actionCode); }

int dgnhost_pendingMessageBoxAnswers() { return static_cast<int>(state().answers.size()); }

void dgnhost_clearMessageBoxAnswers() { state().answers.clear(); }

void dgnhost_setInteractive(bool interactive) { state().interactive = interactive; }

bool dgnhost_isInteractive() { return state().interactive; }

int dgnhost_messageBoxCount() { return static_cast<int>(state().boxes.size()); }

const MessageBoxRecord* dgnhost_getMessageBox(int index)
{
    auto& b = state().boxes;
    if (index < 0)
        index += static_cast<int>(b.size());
    if (index < 0 || index >= static_cast<int>(b.size()))
        return nullptr;
    return &b[static_cast<size_t>(index)];
}

void dgnhost_clearMessageBoxes() { state().boxes.clear(); }

void dgnhost_setCompletionBarAvailable(bool available)
{
    state().completionBarAvailable = available;
    completionBar();
}
