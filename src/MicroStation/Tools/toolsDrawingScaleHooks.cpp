// toolsDrawingScaleHooks: the item hook of the drawing-scale items (dialog 39
// and the dialogs that embed them) and the rows of its scale list.
#include <string>

#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "toolsItemIds.h"

namespace {

using Text = std::u16string;

// The button transition that the push buttons act on. Other transitions are dropped, so a press
// and its release queue one command, not two.
constexpr int BUTTON_RELEASED = 1;

DICTIONARY_SETTINGS& s() { return gSettings; }

bool isEmpty(const TChar* text) { return !text || !*text; }

// The push buttons and the key-ins they send.
const struct
{
    int id;
    UInt32 command;
} kButtons[] = {
    {TOOLSDRAWINGSCALE_ITEM_SAVE_SCALE, TOOLSDRAWINGSCALE_CMD_SAVESCALE},
    {TOOLSDRAWINGSCALE_ITEM_SAVE_MULTI, TOOLSDRAWINGSCALE_CMD_SAVEMULTISCALE},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_SCALE, TOOLSDRAWINGSCALE_CMD_DELETESCALE},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_MULTI, TOOLSDRAWINGSCALE_CMD_DELETEMULTISCALE},
};

// The source buttons and the key-ins they send.
const struct
{
    int id;
    UInt32 command;
} kSources[] = {
    {TOOLSDRAWINGSCALE_ITEM_FROM_DGN, TOOLSDRAWINGSCALE_CMD_FROMDGN},
    {TOOLSDRAWINGSCALE_ITEM_FROM_ANNS, TOOLSDRAWINGSCALE_CMD_FROMANNS},
    {TOOLSDRAWINGSCALE_ITEM_FROM_REF, TOOLSDRAWINGSCALE_CMD_FROMREF},
    {TOOLSDRAWINGSCALE_ITEM_FROM_CELL, TOOLSDRAWINGSCALE_CMD_FROMCELL},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_DGN, TOOLSDRAWINGSCALE_CMD_MULTIFROMDGN},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_REF, TOOLSDRAWINGSCALE_CMD_MULTIFROMREF},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_CELL, TOOLSDRAWINGSCALE_CMD_MULTIFROMCELL},
};

// What the focus line says about each item.
const struct
{
    int id;
    const char16_t* help;
} kHelp[] = {
    {TOOLSDRAWINGSCALE_ITEM_SAVE_SCALE, u"Saves the active scale to the design file."},
    {TOOLSDRAWINGSCALE_ITEM_SAVE_MULTI, u"Saves the currently allowed multiple scales to the design file."},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_SCALE, u"Deletes the saved scale from the design file."},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_MULTI, u"Deletes the saved multiple scales from the design file."},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_TOGGLE,
     u"Applies the active allowable scale to all scaleable elements when checking for a feature match. This "
     u"should only be used when there are elements at multiple scales in the drawing."},
    {TOOLSDRAWINGSCALE_ITEM_USE_TOGGLE,
     u"Applies the active drawing scale to all scaleable elements (i.e. text, cells and custom linestyles)."},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT, u"Defines the allowable multiple drawing scales for this design file."},
    {TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO, u"Defines the active drawing scale to use."},
    {TOOLSDRAWINGSCALE_ITEM_SHRINK, u"Shrink the dialog height."},
    {TOOLSDRAWINGSCALE_ITEM_EXPAND, u"Expand the dialog height."},
    {TOOLSDRAWINGSCALE_ITEM_FROM_DGN, u"Use the drawing scale saved in the active design file."},
    {TOOLSDRAWINGSCALE_ITEM_FROM_CELL,
     u"Calculate the drawing scale from the standard border cells. These are currently undefined."},
};

// Builds the text on each call. The border-sheet entry quotes the current setting, so it cannot
// live in the constant table; the other ids are looked up in kHelp. An id without a row there
// gives an empty text.
Text helpText(int id)
{
    if (id == TOOLSDRAWINGSCALE_ITEM_FROM_REF) {
        Text text = u"Calculate the drawing scale from the standard border sheets. These are currently";
        const TChar* sheets = s().config.lists.pBorderSheets;
        // A null and an empty setting count the same here, so the text never quotes an empty name.
        if (isEmpty(sheets))
            return text + u" not defined.";
        return text + u" defined as reference files: '" + sheets + u"'.";
    }
    for (const auto& entry : kHelp)
        if (entry.id == id)
            return entry.help;
    return {};
}

// Sends only the command number, with no argument text. The save key-ins therefore work on the
// scales held in the settings and not on a typed value. The work is done when the queue is
// processed, after the hook has returned.
void queue(UInt32 command) { mdlDialog_cmdNumberQueue(false, command, nullptr, CMDQUEUE_ALL_TASKS); }

// The combo box's list: the custom scale definitions, else the allowed
// values, else 1.0.
ListModel* buildScaleList()
{
    // The custom definitions win only when the setting asks for them and a list could be made. A
    // null result falls through to the allowed values, so the combo box still gets a list.
    if (s().config.iDrawingScaleUseDefault != 0)
        if (ListModel* custom = toolsDrawingScale_readFromUnitsFile())
            return custom;
    // Two columns: the label shown to the user and the bare scale value.
    // toolsHooks_insertDrawingScaleRow fills cells 0 and 1, so the column count has to stay in
    // step with it.
    ListModel* model = mdlListModel_create(2);
    int count = 0;
    const TChar* allowed = s().config.heap.pDrawingScaleValues;
    Text values = allowed ? allowed : u"";
    // A null or empty setting becomes the single member 1.0. A setting that holds only blanks and
    // commas is not empty and gives a list without rows.
    if (values.empty())
        values = u"1.0";
    size_t start = 0;
    // Splits at commas. For "20, 40,,100" the members start at 0, 3, 7 and 8: "20", " 40", an
    // empty one that is skipped, and "100". The test includes the end position, so a trailing
    // comma yields one last empty member, which is skipped too.
    while (start <= values.size()) {
        const size_t end = values.find(u',', start);
        Text member = values.substr(start, end == Text::npos ? Text::npos : end - start);
        const size_t first = member.find_first_not_of(u" \t");
        // A blank member has no first character. It must be skipped before the trimming below,
        // because substr throws when it starts at npos.
        if (first != Text::npos) {
            // Trims blanks and tabs at both ends. For " 40" the first kept character is at 1 and
            // the last at 2, so two characters are taken and the row gets "40".
            member = member.substr(first, member.find_last_not_of(u" \t") - first + 1);
            toolsHooks_insertDrawingScaleRow(model, member.c_str(), -1, &count);
        }
        // The last member has no comma after it. Without this exit, npos + 1 would wrap to 0 and
        // the loop would start over without end.
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    return model;
}

// Prepares the combo box when it is created: the attributes first, then the rows, then the active
// scale from the settings.
void onComboCreated(RawItemHdr* combo)
{
    // Only the read-only bit changes, cleared when bUseDefaultScale is set and set otherwise. The
    // item's other attribute bits are carried over, because the whole value is written back.
    UInt32 attributes =
        s().config.bUseDefaultScale ? combo->attributes & ~COMBOATTR_READONLY : combo->attributes | COMBOATTR_READONLY;
    mdlDialog_comboBoxSetInfo(combo, nullptr, nullptr, static_cast<int>(attributes), 0, false);
    // From here the model hangs on the combo box. onComboDestroyed takes it back and destroys it,
    // so nothing else may free it in between.
    mdlDialog_comboBoxSetListModelP(combo, buildScaleList());
    toolsDrawingScale_setScale(s().ActiveScale, false);
}

// Undoes onComboCreated: gives back the list model, then asks about unsaved changes. This hangs on
// the combo box's own destroy message, so a dialog that embeds the combo box gets the same
// treatment.
void onComboDestroyed(RawItemHdr* combo)
{
    ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
    // Detached before it is destroyed, so the combo box is never left pointing at a freed model.
    mdlDialog_comboBoxSetListModelP(combo, nullptr);
    if (model)
        mdlListModel_destroy(model, true);
    toolsDrawingScale_promptSaveChanges();
}

Text itemText(MSDialog* dialog, RawItemHdr* item)
{
    // Starts out all zero, so a read that writes nothing gives an empty text instead of stray
    // characters. The read's result is not looked at.
    TChar buffer[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
    tlDialog_itemGetValueChar(buffer, TOOLSDRAWINGSCALE_LIST_SIZE, dialog, item->id, item->itemType);
    return buffer;
}

// Carries a changed item into the settings and then brings the dialog up to date. The source
// buttons are the exception: they only queue their key-in.
void onValueChanged(MSDialog* dialog, RawItemHdr* item)
{
    const int id = item->id;
    for (const auto& source : kSources)
        if (source.id == id) {
            // Returns without updating the dialog, because each of these key-ins ends with a
            // refresh of its own once it has run.
            queue(source.command);
            return;
        }
    if (id == TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO) {
        const Text text = itemText(dialog, item);
        // The setting holds TOOLSDRAWINGSCALE_TEXT_SIZE bytes: a longer text
        // is cut at a whole character.
        tlConv_toNarrowN(s().cActiveScale, TOOLSDRAWINGSCALE_TEXT_SIZE, text.c_str());
        // The number comes from the full text, not from the narrow copy stored above, so cutting
        // that copy does not change the scale that is set.
        toolsDrawingScale_setScale(tlTChar_atof(text.c_str()), true);
        toolsDrawingScale_updateDialog(dialog);
        return;
    }
    // The toggles change their setting only when the value could be read; after a failed read the
    // old setting stays.
    int value = 0;
    if (id == TOOLSDRAWINGSCALE_ITEM_USE_TOGGLE &&
        tlDialog_itemGetValueInt(&value, dialog, id, item->itemType) == TLLIB_SUCCESS)
        s().UseScale = value != 0;
    else if (id == TOOLSDRAWINGSCALE_ITEM_MULTI_TOGGLE &&
             tlDialog_itemGetValueInt(&value, dialog, id, item->itemType) == TLLIB_SUCCESS)
        s().MultiScale = value != 0;
    else if (id == TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT)
        // The setting holds TOOLSDRAWINGSCALE_LIST_SIZE bytes: a longer list
        // is cut at a whole character.
        tlConv_toNarrowN(s().MultiScales, TOOLSDRAWINGSCALE_LIST_SIZE, itemText(dialog, item).c_str());
    // Reached for every item that is neither a source button nor the scale combo box, also when no
    // setting changed, since the state of the items is derived from the settings.
    toolsDrawingScale_updateDialog(dialog);
}

// Dispatches the messages of all drawing-scale items by message type and item id. It only ever
// clears msgUnderstood: for a message it handles, the flag keeps the value the caller gave it.
void drawingScaleItemHook(DialogItemMessage* message)
{
    // Both the dialog item and its raw item can be absent. Everything below reads the raw item, so
    // such a message is declined here.
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!item) {
        message->msgUnderstood = false;
        return;
    }
    const bool isCombo = item->id == TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (isCombo)
            onComboCreated(item);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (isCombo)
            onComboDestroyed(item);
        break;
    // Bound to the combo box so that the whole dialog is updated once, not once for each item that
    // uses this hook.
    case DITEM_MESSAGE_INITFOCUS:
        if (isCombo)
            toolsDrawingScale_updateDialog(message->db);
        break;
    case DITEM_MESSAGE_BUTTON:
        if (message->u.button.buttonTrans != BUTTON_RELEASED)
            break;
        // An item id that is not in the table queues nothing.
        for (const auto& button : kButtons)
            if (button.id == item->id)
                queue(button.command);
        break;
    case DITEM_MESSAGE_FOCUSIN: mdlOutput_printf(MSG_FIELD_Status, helpText(item->id).c_str()); break;
    // The source buttons arrive here as changed values and not through the button message, which
    // is why they have a table of their own.
    case DITEM_MESSAGE_STATECHANGED: onValueChanged(message->db, item); break;
    default: message->msgUnderstood = false; break;
    }
}

}  // namespace

// Appends one scale to a two-column list: "40" becomes the label "1 : 40" in cell 0 and stays "40"
// in cell 1. The row argument is ignored, so rows keep the order of the calls. The count, when
// given, grows only after a row was added; a null model or scale changes nothing and returns an
// error.
int toolsHooks_insertDrawingScaleRow(ListModel* model, const TChar* scale, int /*row*/, int* count)
{
    if (!model || !scale)
        return TLLIB_ERROR;
    TChar label[TOOLSDRAWINGSCALE_LIST_SIZE];
    tlTChar_snprintf(label, TOOLSDRAWINGSCALE_LIST_SIZE - 1, u"1 : %s", scale);
    ListRow* row = mdlListRow_create(model);
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), label);
    // The bare value is kept beside the label, so the scale can be had without taking "1 : " off
    // again.
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), scale);
    mdlListModel_addRow(model, row);
    if (count)
        ++*count;
    return TLLIB_SUCCESS;
}

// Makes the hook callable from other source files; the function itself is local to this one.
void toolsDrawingScaleHooks_itemHook(DialogItemMessage* message) { drawingScaleItemHook(message); }

void toolsDrawingScaleHooks_publish()
{
    // Static, so the table stays valid after this function returns.
    static const DialogHookInfo hooks[] = {
        {TOOLSDRAWINGSCALE_HOOK, reinterpret_cast<void*>(drawingScaleItemHook)},
    };
    // The first argument is the number of entries in the table and must grow with it.
    mdlDialog_hookPublish(1, hooks);
}
