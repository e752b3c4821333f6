// fteRecord: the key-in recorder.
#include "fteRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "feature.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "fteDialog.h"
#include "InputCallback.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlModelRef.h"
#include "mdlParse.h"
#include "mdlString.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlTChar.h"

#include "tools.h"

namespace {
// The recorder's last action (iKeyinTools).
enum RecorderAction : int32_t
{
    RECORDING = 1,
    SENT = 2,
    MOVED_UP = 3,
    MOVED_DOWN = 4,
    STOPPED = 5,
};
constexpr int FULL_KEYIN_MAX = 255;
constexpr int SOURCE_APPLICATION = 400;

FteRecord_KeyinSender keyinSender = nullptr;

FEATURE_KEYIN_SETTINGS& recorder() { return gSettings.dialog.feature.keyin; }

void queueStop() { mdlDialog_cmdNumberQueue(false, FTERECORD_CMD_STOP, nullptr, CMDQUEUE_ALL_TASKS); }

// The key-in text as the dialog's wide text (the field holds the narrow
// form, as the feature's other texts).
std::u16string keyinText() { return tlConv_fromNarrow(symbologyDialog.keyin); }

// The item with ";" and a line end after the current text, when all of it
// fits in the key-in text; false leaves the text as it was.
bool appendItem(const TChar* item)
{
    std::string narrow = tlConv_toNarrow(item) + ";\n";
    const size_t used = std::strlen(symbologyDialog.keyin);
    if (used + narrow.size() > static_cast<size_t>(FTERECORD_KEYIN_MAX))
        return false;
    std::memcpy(symbologyDialog.keyin + used, narrow.c_str(), narrow.size() + 1);
    return true;
}

// The text holds a as a part, letters compared in any case.
bool containsNoCase(const std::u16string& text, const std::u16string& part)
{
    auto upper = [](std::u16string s) {
        for (char16_t& c : s)
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - u'a' + u'A');
        return s;
    };
    return upper(text).find(upper(part)) != std::u16string::npos;
}

// The full key-in of a command, unless the recorder must not record it: its
// own key-ins, window moves and message-centre commands.
bool recordableCommand(const InputMonitorElement& input, std::u16string* keyin)
{
    if (input.source == SOURCE_APPLICATION)
        return false;
    WChar full[FULL_KEYIN_MAX + 1] = {};
    mdlParse_reconstructFullKeyin(full, FULL_KEYIN_MAX + 1, input.taskId.c_str(), input.commandNumber,
                                  input.unparsed.empty() ? nullptr : input.unparsed.c_str());
    *keyin = full;
    return !keyin->empty() && !containsNoCase(*keyin, u"Trelvamond Edit Keyin") &&
           keyin->find(u"WINDOW MOVE") == std::u16string::npos && keyin->find(u"DMSG ") == std::u16string::npos;
}

// The option dialog's multi-line text item, when the dialog is open.
RawItemHdr* keyinItem()
{
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    DialogItem* item =
        options ? mdlDialog_itemGetByTypeAndId(options, DITEM_MLText, FEATURE_MLTEXT_ITEM_ID, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// The line that holds the position: its first character and the position
// of its line end (the text's length for the last line without one).
struct Line
{
    size_t start;
    size_t end;
};
Line lineAt(const std::u16string& text, size_t position)
{
    size_t start = position == 0 ? 0 : text.rfind(u'\n', position - 1);
    start = start == std::u16string::npos || position == 0 ? 0 : start + 1;
    size_t end = text.find(u'\n', position);
    return Line{start, end == std::u16string::npos ? text.size() : end};
}

// Moves the cursor of the item a line down (+1) or up (-1) and highlights
// the line it reaches; nothing at the last or the first line.
void moveCursor(RawItemHdr* item, const std::u16string& text, int direction)
{
    const int cursor = mdlDialog_mlTextGetCursor(item);
    const Line current = lineAt(text, static_cast<size_t>(std::max(0, cursor)));
    Line target;
    if (direction > 0) {
        if (current.end + 1 >= text.size())
            return;
        target = lineAt(text, current.end + 1);
    } else {
        if (current.start == 0)
            return;
        target = lineAt(text, current.start - 1);
    }
    mdlDialog_mlTextSetCursor(item, static_cast<int>(target.start));
    mdlDialog_mlTextSetHighlight(item, static_cast<int>(target.start), static_cast<int>(target.end));
}

int moveKeyin(RecorderAction action, int direction)
{
    if (tools_allowFeatureEdit()) {
        recorder().iKeyinTools = action;
        const std::u16string text = keyinText();
        if (RawItemHdr* item = keyinItem(); item && !text.empty())
            moveCursor(item, text, direction);
    }
    queueStop();
    return 0;
}

// The feature the sent key-ins belong to: the selected row of the editor's
// list or else of the first drafting dialog; -1 when none.
int selectedFeatureId()
{
    RawItemHdr* list = dialog_getFTEorDraftListBox(nullptr);
    TLLIB_SYMBOLOGYFEATURE* feature = list ? featureListBox_getSelectedFeature(list, 0) : nullptr;
    return feature ? feature->id : -1;
}
}  // namespace

int fte_keyinRecordStartKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit()) {
        queueStop();
        return 0;
    }
    recorder().iKeyinTools = RECORDING;
    InputCallback::SetPreprocessKeyinFunction(fte_processUserString);
    InputCallback::SetMonitorFunction(fte_keyinRecordMonitorFunction, INPUTMONITOR_FILTER_Parsed);
    return 0;
}

void fte_setKeyinSender(FteRecord_KeyinSender sender) { keyinSender = sender; }

int fte_keyinRecordSendKeyin(const TChar*)
{
    if (tools_allowFeatureEdit()) {
        recorder().iKeyinTools = SENT;
        if (symbologyDialog.keyin[0]) {
            const std::u16string text = keyinText();
            if (keyinSender)
                keyinSender(text.c_str(), selectedFeatureId());
        }
    }
    queueStop();
    return 0;
}

int fte_keyinRecordDownKeyin(const TChar*) { return moveKeyin(MOVED_DOWN, +1); }

int fte_keyinRecordUpKeyin(const TChar*) { return moveKeyin(MOVED_UP, -1); }

int fte_keyinRecordStopKeyin(const TChar*)
{
    recorder().iKeyinTools = STOPPED;
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    if (tools_allowFeatureEdit()) {
        InputCallback::SetPreprocessKeyinFunction(nullptr);
        InputCallback::SetMonitorFunction(nullptr, INPUTMONITOR_FILTER_Parsed);
        if (options && symbologyDialog.keyin[0]) {
            const std::u16string text = keyinText();
            feature_setMLText(options, text.c_str());
            featureKeyin_getDialogFromKeyin(&symbologyDialog, text.c_str(), gSettings.config.bCheckShapesAsLinear != 0,
                                            false, false, nullptr, nullptr);
            fteDialog_saveChanges();
        }
    }
    if (options)
        mdlDialog_itemsSynch(options);
    return 0;
}

int fte_processUserString(const TChar* text)
{
    if (!text || !text[0])
        return 0;
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    if (!options) {
        queueStop();
        return 0;
    }
    if (appendItem(text)) {
        const std::u16string shown = keyinText();
        feature_setMLText(options, shown.c_str());
    }
    return 0;
}

int fte_keyinRecordMonitorFunction(const InputMonitorElement* input)
{
    if (!input)
        return 0;
    switch (input->type) {
    case INPUTTYPE_Keyin: fte_processUserString(input->keyin.c_str()); break;
    case INPUTTYPE_DataPoint: {
        TChar text[FTERECORD_POINT_SIZE];
        fte_keyinRecordPointText(text, input->point, input->view, recorder().bGetCoords != 0);
        fte_processUserString(text);
        break;
    }
    case INPUTTYPE_Reset: fte_processUserString(u"RESET"); break;
    case INPUTTYPE_Command:
        if (std::u16string keyin; recordableCommand(*input, &keyin))
            fte_processUserString(keyin.c_str());
        break;
    default: break;
    }
    return 0;
}

void fte_keyinRecordPointText(TChar* out, const DPoint3d& point, int view, bool withCoordinates)
{
    if (!withCoordinates) {
        tlTChar_snprintf(out, FTERECORD_POINT_SIZE - 1, u"XY=,,,%d", view);
        return;
    }
    WChar coordinates[MDLSTRING_POINT_SIZE] = {};
    mdlString_fromPoint(coordinates, &point, 1);
    // The point text's blanks after its separators go: the key-in reads
    // the coordinates without them.
    std::u16string text = coordinates;
    for (int removed = 0; removed < 2;) {
        const size_t blank = text.find(u' ');
        if (blank == std::u16string::npos)
            break;
        text.erase(blank, 1);
        ++removed;
    }
    const bool is3D = mdlModelRef_is3D(mdlModelRef_getActive());
    tlTChar_snprintf(out, FTERECORD_POINT_SIZE - 1, is3D ? u"XY=%s,%d" : u"XY=%s,,%d", text.c_str(), view);
}
