// toolsEnterTextHooks: the text-entry dialog's hooks.
#include "toolsEnterTextHooks.h"

#include <string>
#include <vector>

#include "dialog.h"
#include "mainSettings.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msTcb.h"
#include "msValueDescr.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlElm.h"
#include "tlListModel.h"
#include "tlTChar.h"
#include "toolsEnterText.h"

namespace {
using Text = std::u16string;

// A message given to the text entry widens it to this size (pixels).
constexpr int MESSAGE_WIDTH = 600;
constexpr int MESSAGE_HEIGHT = 207;

// All hooks here work on this one shared state by reference. What the combo box stores in it is
// what the validation reads and what stays behind when the dialog closes.
DIALOG_TEXT_CHOOSER& chooser() { return dialog_getChooserState()->text; }

// True only when checking is switched on and there is at least some template text to check
// against.
bool checkedAgainstTemplates()
{
    const DIALOG_TEXT_CHOOSER& c = chooser();
    return c.check && c.patterns[0];
}

// Gives null for a null dialog as well as for an item the dialog does not have, so callers need a
// single test.
RawItemHdr* itemOf(MSDialog* dialog, int type, int id)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// An item the dialog lacks is passed over, so the validation can name items without knowing that
// each one exists.
void showItem(MSDialog* dialog, int type, int id, bool shown)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    if (!item)
        return;
    if (shown)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else
        mdlDialog_itemHide(dialog, item->itemIndex, true);
}

// The earlier entries, kept narrow in the settings, as one wide text.
Text previousEntries()
{
    // The history can be null as well as empty; both give an empty text.
    const char* history = gSettings.dialog.chooseText.cPreviousUserEntriesP;
    if (!history || !history[0])
        return Text();
    return tlConv_fromNarrow(history);
}

// The combo box's rows: the allowed earlier entries, "-" and the templates.
void fillComboBox(RawItemHdr* item)
{
    // Takes an earlier model off the combo box before destroying it, so refilling neither leaks
    // the old rows nor leaves the item pointing at them.
    if (ListModel* old = mdlDialog_comboBoxGetListModelP(item)) {
        mdlDialog_comboBoxSetListModelP(item, nullptr);
        mdlListModel_destroy(old, true);
    }
    const DIALOG_TEXT_CHOOSER& c = chooser();
    const Text entries = previousEntries();
    // With neither earlier entries nor templates the combo box gets no model at all. The destroy
    // message allows for that by testing for null.
    if (entries.empty() && !c.patterns[0])
        return;
    const std::vector<Text> rows =
        toolsEnterText_comboRows(entries.c_str(), c.patterns, c.wildcardLevel, c.caseSensitive);
    // Borrowed pointers into the rows, which have to stay alive and unchanged until the model has
    // been created from them.
    std::vector<const TChar*> texts;
    for (const Text& row : rows)
        texts.push_back(row.c_str());
    if (ListModel* model = tlListModel_createFromStringArray(texts.data(), int(texts.size()), 1, nullptr))
        mdlDialog_comboBoxSetListModelP(item, model);
}

// What the combo box shows becomes the chooser's text.
void takeText(RawItemHdr* item)
{
    // Reads the item's value, which may have no text; the chooser then gets an empty one.
    const TChar* shown = item->value.GetWString();
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(chooser().text, 256, shown ? shown : u"");
}

// The element fills the picture, or the current view's background when it
// cannot be drawn.
void drawPicture(DialogItemMessage* message)
{
    const DIALOG_TEXT_CHOOSER& c = chooser();
    // Needs the element as well as its model. The validation hides the picture under the same
    // condition.
    if (!c.element || !c.model || !message->dialogItemP)
        return;
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, message->dialogItemP->rawItemP);
    // Falls back to the first view when the control block is not available.
    const int view = tcb ? tcb->currentView : 0;
    // Zero means the element was drawn, and the fill below is skipped because it would cover the
    // picture.
    if (tlElm_drawToWindow(c.element, c.model, message->db, &rect, true, false, view) == 0)
        return;
    // A view without a window has no background to ask for, so colour 0 is used.
    MSWindow* viewWindow = mdlView_getWindow(view);
    mdlWindow_rectFill(message->db, &rect, viewWindow ? mdlWindow_backgroundColorGet(viewWindow) : 0);
}
}  // namespace

// Derives the state of every dependent item from the chooser state, not from the items themselves.
// The combo box's text must therefore have been stored there before this is called. It keeps
// nothing between calls and can be run after each change.
void toolsEnterText_validate(MSDialog* dialog)
{
    if (!dialog)
        return;
    const DIALOG_TEXT_CHOOSER& c = chooser();
    // The check flag goes in as the validate argument, so with checking off any text enables OK,
    // even when templates are present.
    const bool allowed = toolsEnterText_allowsOK(c.text, c.patterns, c.wildcardLevel, c.caseSensitive, c.check);
    if (RawItemHdr* ok = itemOf(dialog, DITEM_PushButton, TOOLSENTERTEXT_ITEM_OK))
        mdlDialog_rItemEnabledStateSet(ok, allowed, false);
    // Depends on the settings alone and not on whether the text matches, so the labels do not come
    // and go while the user types.
    const bool checked = checkedAgainstTemplates();
    showItem(dialog, DITEM_Label, TOOLSENTERTEXT_ITEM_MUSTMATCH, checked);
    showItem(dialog, DITEM_Label, TOOLSENTERTEXT_ITEM_TEMPLATES, checked);
    showItem(dialog, DITEM_PushButton, TOOLSENTERTEXT_ITEM_EXPLAIN, checked && c.wildcardLevel > 0);
    showItem(dialog, DITEM_Label, TOOLSENTERTEXT_ITEM_WILDCARDS, checked && c.wildcardLevel > 0);
    const bool picture = c.element && c.model;
    showItem(dialog, DITEM_Generic, TOOLSENTERTEXT_ITEM_PICTURE, picture);
    showItem(dialog, DITEM_GroupBox, TOOLSENTERTEXT_ITEM_PICTUREBOX, picture);
    mdlDialog_itemsSynch(dialog);
}

// Sets the flag first and lets only the default case clear it, so a newly added case counts as
// handled without further code. The other hooks below do the same.
void toolsEnterTextHooks_dialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    const DIALOG_TEXT_CHOOSER& c = chooser();
    switch (message->messageType) {
    // Added to the existing attributes, which are kept.
    case DIALOG_MESSAGE_CREATE: message->db->attributes |= DIALOGATTR_GROWABLE; break;
    case DIALOG_MESSAGE_INIT:
        // An empty prompt leaves the dialog's own title in place.
        if (c.prompt[0])
            mdlWindow_titleSet(message->db, c.prompt);
        if (c.helpText[0]) {
            // The origin stays and only the opposite corner moves. With the origin at 100, 50 the
            // corner goes to 700, 257, whatever the size was before.
            BSIRect extent = message->db->extent;
            extent.corner.x = extent.origin.x + MESSAGE_WIDTH;
            extent.corner.y = extent.origin.y + MESSAGE_HEIGHT;
            mdlWindow_extentSet(message->db, &extent);
        }
        if (RawItemHdr* templates = itemOf(message->db, DITEM_Label, TOOLSENTERTEXT_ITEM_TEMPLATES))
            mdlDialog_itemSetLabel(message->db, templates->itemIndex, c.templates);
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Carries the text between the combo box and the chooser state: into the box on creation, and back
// on each key and each change, followed by a validation every time.
void toolsEnterTextHooks_comboBox(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!item) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        fillComboBox(item);
        // Starts the box with the text already in the chooser state, so a preset put there by the
        // caller is shown.
        mdlDialog_rItemValueSet(nullptr, item, MSValueDescr(chooser().text));
        break;
    // Waits until all items exist, because the validation sets items other than the combo box and
    // would silently pass over those not yet made.
    case DITEM_MESSAGE_ALLCREATED: toolsEnterText_validate(message->db); break;
    case DITEM_MESSAGE_KEYSTROKEDONE:
        // Typing takes effect at once, so OK follows every key.
        mdlDialog_rItemStateSet(nullptr, item);
        // The order matters: the item takes up its state first, then its text goes into the
        // chooser, then the validation tests that stored text. Validating earlier would judge the
        // text as it was before the key.
        takeText(item);
        toolsEnterText_validate(message->db);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        takeText(item);
        toolsEnterText_validate(message->db);
        break;
    case DITEM_MESSAGE_DESTROY:
        // The model was attached by fillComboBox and is released here, detached first for the same
        // reason as there.
        if (ListModel* model = mdlDialog_comboBoxGetListModelP(item)) {
            mdlDialog_comboBoxSetListModelP(item, nullptr);
            mdlListModel_destroy(model, true);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Serves the picture item, which needs nothing but drawing; all other messages are declined.
void toolsEnterTextHooks_generic(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_DRAW: drawPicture(message); break;
    default: message->msgUnderstood = false; break;
    }
}

void toolsEnterTextHooks_mlineText(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_ALLCREATED:
        // The message text is written once, after all items have been created, and is not read
        // back.
        if (message->dialogItemP)
            mdlDialog_rItemValueSet(nullptr, message->dialogItemP->rawItemP, MSValueDescr(chooser().helpText));
        break;
    default: message->msgUnderstood = false; break;
    }
}
