// toolsFeature: the feature selector.
#include "toolsFeature.h"

#include <cstdio>
#include <string>

#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlListBox.h"
#include "tlListObject.h"
#include "tlTChar.h"
#include "toolsFilterHooks.h"

namespace {
// Every feature type but separators.
constexpr int32_t ALL_BUT_SEPARATORS = 0x7df;

// The state of one selection, held between toolsFeature_selectFeature and the dialog hooks, which
// receive nothing but a message and so have no other way to reach the caller's choices.
// selectFeature fills it before the dialog opens; the list and filter hooks and the type buttons
// read and change it while the dialog runs.
struct SelectorState
{
    // Null outside a selection or when the caller gave no tree; treeOf then falls back to the
    // loaded tables.
    TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
    ToolsFeatureSelection selection;
    // A copy of the caller's mask, so the type buttons change what is listed here without touching
    // the caller's value.
    int32_t featureTypes = ALL_BUT_SEPARATORS;
    char filterText[256] = {};
    int filterMode = 0;
};

// Built on the first call and kept for the life of the process, so pointers handed out by
// toolsFeature_filterText and toolsFeature_typeMask stay valid after the dialog closes.
SelectorState& state()
{
    static SelectorState s;
    return s;
}

// Null when the dialog is null or holds no such list box.
RawItemHdr* listOf(MSDialog* dialog)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, TOOLSFEATURE_LIST, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// Goes through the state on each call, so the hooks and selectFeature work on the same tree.
TLLIB_SYMBOLOGYFEATURE* treeOf() { return state().tree ? state().tree : gSettings.featureTableRoot; }

// Marks the features of the selected rows with the selected flag.
void markSelectedRows(RawItemHdr* list)
{
    // Old flags go first, so that a feature whose row is no longer selected does not stay marked.
    featureListBox_clearSelections(treeOf());
    bool found = true;
    // The host's iterator keeps its place in row and column; -1 starts it before the first row,
    // and the loop ends on an error or when found turns false.
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row))
            feature->flags |= FEATURE_FLAG_SELECTED;
}

// On a group, opens or closes it; on a separator or an empty row, does nothing; on any other
// feature, acts as a press of OK, provided the selection is allowed.
void onDoubleClick(DialogItemMessage* message, TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!feature)
        return;
    if (feature_isGroup(feature)) {
        // The exclusive or flips this one bit: an open group closes, a closed one opens, and the
        // feature's other flags stay.
        feature->flags ^= FEATURE_FLAG_FOLDER_OPEN;
        // The open flag belongs to the feature and not to this list, so the other feature lists
        // are redrawn along with the selector's own.
        dialog_refreshAllFeatureListBoxes();
        toolsFeature_refreshList(message->db);
        return;
    }
    if (feature->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return;
    // The button is activated by its index in the dialog, not by its id, so the items are walked
    // until OK turns up or the index runs past the last one.
    for (int i = 0;; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(message->db, i);
        if (!item)
            return;
        if (item->id == TOOLSFEATURE_OK && item->type == DITEM_PushButton) {
            // The selection is checked afresh here, since the list hook updates OK only after this
            // method returns. Without the check a double click could accept a row of a kind that
            // is not allowed.
            if (toolsDialog_updateFeatureSelect(message->db, message->dialogItemP->rawItemP))
                mdlDialog_pushButtonActivate(message->db, i);
            return;
        }
    }
}

}  // namespace

// The live buffer, not a copy: the history hook writes a chosen entry straight into it. Writers
// must stay within its 256 bytes, terminator included.
char* toolsFeature_filterText() { return state().filterText; }

// Points at the live mask; the type buttons change it in place and then refill the list.
int32_t* toolsFeature_typeMask() { return &state().featureTypes; }

// Features take precedence: when both kinds are allowed the title speaks of features, and groups
// are named only when features are not allowed.
const TChar* toolsFeature_defaultTitle(bool allowFeatures, bool onlyOne)
{
    if (allowFeatures)
        return onlyOne ? u"Select a Feature" : u"Select Features";
    return onlyOne ? u"Select a Group" : u"Select Groups";
}

// Runs in three steps: loads the state and the settings, runs the modal dialog, then hands the
// filter back. The result itself is left as selected flags on the tree, which the caller reads
// with toolsFeature_getNextSelected.
int toolsFeature_selectFeature(TLLIB_SYMBOLOGYFEATURE* tree, const ToolsFeatureSelection& selection)
{
    SelectorState& s = state();
    // Drops the filter and mask of the previous selection, so a caller that does not ask for
    // restoreLast starts with an empty filter.
    s = SelectorState{};
    s.tree = tree;
    s.selection = selection;
    s.featureTypes = selection.featureTypes ? *selection.featureTypes : ALL_BUT_SEPARATORS;
    s.filterMode = selection.filterMode ? *selection.filterMode : 0;
    if (selection.restoreLast && *selection.restoreLast && selection.filterText)
        // The remembered filter holds 256 bytes: a longer one is cut at a
        // whole character.
        tlConv_toNarrowN(s.filterText, sizeof s.filterText, selection.filterText);
    // toolsDialog_updateFeatureSelect takes its rules from gSettings and not from the selector's
    // state, so they must be set before the dialog opens and its hooks run.
    gSettings.OnlyOneSelection = selection.onlyOne;
    gSettings.AllowGroups = selection.allowGroups;
    gSettings.AllowFeatures = selection.allowFeatures;
    // An empty title counts as none, just like null.
    const TChar* title = selection.title && selection.title[0]
                             ? selection.title
                             : toolsFeature_defaultTitle(selection.allowFeatures, selection.onlyOne);
    tlTChar_copyN(gSettings.WindowTitle, title, 255);
    featureListBox_clearSelections(treeOf());

    int action = 0;
    bool shown = mdlDialog_openModal(&action, nullptr, TOOLSFEATURE_DIALOG_ID) == SUCCESS;
    // The action stays 0 unless the dialog sets it, so closing by any way other than OK counts as
    // a cancel.
    if (!shown || action != ACTIONBUTTON_OK) {
        // The list hook marks the selected rows when the dialog is destroyed, whichever button
        // ended it, so a cancel has to take those marks off again. If the dialog never opened, the
        // clearing above still holds.
        if (shown)
            featureListBox_clearSelections(treeOf());
        // The tree belongs to the caller and may not outlive this call, so the pointer is dropped
        // on both ways out.
        s.tree = nullptr;
        return TLLIB_ERROR;
    }
    if (selection.filterText)
        tlConv_fromNarrowN(selection.filterText, 256, s.filterText);  // the caller's 256 units
    if (selection.filterMode)
        *selection.filterMode = s.filterMode;
    s.tree = nullptr;
    return TLLIB_SUCCESS;
}

// Keeps no position between calls: each call walks the tree from its start until it has passed
// `after`, so a caller loops by handing back the last result. An `after` that is not in the tree
// is never passed and yields null.
TLLIB_SYMBOLOGYFEATURE* toolsFeature_getNextSelected(TLLIB_SYMBOLOGYDIALOG* settings, TLLIB_SYMBOLOGYFEATURE* tree,
                                                     TLLIB_SYMBOLOGYFEATURE* after)
{
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;
    if (!after) {
        feature = featureTable_findFirstByFlag(tree, FEATURE_FLAG_SELECTED);
    } else {
        // The next one in pre-order after `after`.
        bool passed = false;
        struct Walk
        {
            // Visits a feature, then its children, then its next sibling. With A holding B and C,
            // followed by D, and `after` B, the walk passes A unmatched, notes B, then offers B's
            // children, C and D in that order.
            static TLLIB_SYMBOLOGYFEATURE* next(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* after,
                                                bool* passed)
            {
                for (TLLIB_SYMBOLOGYFEATURE* f = list; f; f = f->next) {
                    // Tested before `after` is compared, so `after` itself is not returned again
                    // and a loop over the results moves on.
                    if (*passed && (f->flags & FEATURE_FLAG_SELECTED))
                        return f;
                    if (f == after)
                        *passed = true;
                    if (TLLIB_SYMBOLOGYFEATURE* found = next(f->firstChild, after, passed))
                        return found;
                }
                return nullptr;
            }
        };
        feature = Walk::next(tree, after, &passed);
    }
    // Left untouched when nothing is found, so callers must go by the returned pointer.
    if (feature && settings)
        *settings = feature->settings;
    return feature;
}

// Counts the selected rows and checks each one's kind. With OnlyOneSelection, two selected rows
// give a count of 2 and OK is disabled even if both are of an allowed kind; a null list gives 0
// and disables it too.
bool toolsDialog_updateFeatureSelect(MSDialog* dialog, RawItemHdr* list)
{
    int selected = 0;
    bool allowed = true;
    bool found = true;
    int row = -1, column = -1;
    while (list && mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found) {
        ++selected;
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row);
        // A row without a feature is not a group and so falls under AllowFeatures.
        bool group = feature && feature_isGroup(feature);
        if ((group && !gSettings.AllowGroups) || (!group && !gSettings.AllowFeatures))
            allowed = false;
    }
    // The count is needed as well, because allowed stays true when no row is selected.
    bool enable = selected > 0 && allowed && (!gSettings.OnlyOneSelection || selected == 1);
    tlDialog_itemEnable(dialog, TOOLSFEATURE_OK, DITEM_PushButton, enable);
    return enable;
}

void toolsFeature_refreshList(MSDialog* dialog)
{
    RawItemHdr* list = listOf(dialog);
    if (!list)
        return;
    SelectorState& s = state();
    // Groups are kept in the list when the caller asks for it or when they may be chosen
    // themselves.
    dialog_refreshFeatureListBox(list, treeOf(), s.selection.listMode, s.selection.flagFilter, &s.featureTypes,
                                 s.filterText, s.filterMode, s.selection.showTornOff,
                                 s.selection.keepGroups || s.selection.allowGroups, true,
                                 s.selection.listDropdownChildren);
    // The button is of use only while there is a filter text to clear.
    tlDialog_itemEnable(dialog, TOOLSFEATURE_CLEAR_FILTER, DITEM_PushButton, s.filterText[0] != 0);
}

namespace {
// The tooltip of a selector row: the feature's description (none for a
// row without a feature or a feature without a description).
// The balloon of the row under the pointer: its feature's description
// (none for a group row or no row).
void setRowBalloon(RawItemHdr* list, int row)
{
    // A negative row means the pointer is over no row; the balloon text is then set to empty,
    // which replaces the text of the row before.
    const TLLIB_SYMBOLOGYFEATURE* feature = row >= 0 ? featureListBox_getFeatureByRow(list, row) : nullptr;
    std::u16string text =
        feature ? tlConv_fromNarrowField(feature->settings.description, sizeof feature->settings.description)
                : std::u16string();
    mdlDialog_rItemBalloonTextSet(list, text.c_str());
}
}  // namespace

// Follows the list through its life: sets it up and fills it on creation, keeps OK in step with
// the selection, and turns the selected rows into feature flags before the rows are destroyed.
void toolsFeature_listHook(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        // Extended selection is switched on only when several rows may be chosen.
        if (list)
            mdlDialog_listBoxSetInfo(list, state().selection.onlyOne ? 0 : LISTATTR_EXTENDEDSELECT,
                                     list->listVisibleRows, false);
        toolsFeature_refreshList(message->db);
        break;
    case DITEM_MESSAGE_ALLCREATED:
        // Title and OK state wait for this message because the other items, OK among them, exist
        // only once all are created.
        mdlWindow_titleSet(message->db, gSettings.WindowTitle);
        toolsDialog_updateFeatureSelect(message->db, list);
        break;
    case DITEM_MESSAGE_DESTROY:
        // Must come before the list model is destroyed: the rows are what leads back to the
        // features.
        markSelectedRows(list);
        // The rows were the list's own: they go with it.
        if (ListModel* model = tlListObject_getFromListBox(list)) {
            // Detached first, so the list box does not hold a model that is already gone.
            tlListObject_setForListBox(list, nullptr, 1);
            tlListObject_destroy(model);
        }
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Acts on the release of the second click, so one double click toggles a group once and
        // not on press and release both.
        if (message->u.button.buttonTrans == BUTTONTRANS_UP && message->u.button.clickCount == 2)
            onDoubleClick(message, featureListBox_getFeatureByRow(list, message->u.button.row));
        toolsDialog_updateFeatureSelect(message->db, list);
        break;
    case DITEM_MESSAGE_STATECHANGED: toolsDialog_updateFeatureSelect(message->db, list); break;
    case DITEM_MESSAGE_BALLOON: setRowBalloon(list, message->u.balloon.row); break;
    default: message->msgUnderstood = false; break;
    }
}

// Takes over a changed filter text: records it in the history, then refills the list if it differs
// from the filter in use.
void toolsFeature_filterHook(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_STATECHANGED) {
        message->msgUnderstood = false;
        return;
    }
    char text[256] = {};
    tlDialog_itemGetValueAChar(text, 255, message->db, TOOLSFEATURE_FILTER_TEXT, DITEM_Text);
    // Done before the comparison, so a text that equals the current filter can still enter the
    // history. An empty text is not recorded, but it does clear the filter below.
    toolsFilterHooks_addHistoryEntry(message->db, text);
    // An entry chosen from the history is already in the state, so the list is not filled a second
    // time for it.
    if (std::string(text) == state().filterText)
        return;
    std::snprintf(state().filterText, sizeof state().filterText, "%s", text);
    toolsFeature_refreshList(message->db);
}
