// draftDropdown: drop-down groups and the drop-down dialog.
#include "draftDropdown.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "draft.h"
#include "draftDialog.h"
#include "feature.h"
#include "featureListBox.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlTChar.h"

namespace {
// Runs a dialog of cascading option buttons in which one chosen feature id per level is kept in
// gSettings, so the choices outlive the dialog. Opening walks the stored ids down to a feature,
// fills the buttons from them and activates that feature if one is reached. A changed button
// stores its id, clears the deeper ids, refills the buttons below and then activates the choice
// when it is not a group. The clearing has to come before that walk, or ids left from another
// branch would still be followed. The flag functions decide which members the buttons offer.
constexpr int REMEMBERED_POSITIONS = 32;
// One of these flags is enough to keep a member out, even when it carries FEATURE_FLAG_DROPDOWN.
constexpr uint32_t LEFT_OUT = FEATURE_FLAG_HIDDEN_BY_USER | FEATURE_FLAG_NOT_IN_DROPDOWN | FEATURE_FLAG_HIDDEN_ALT;
constexpr UInt32 DIALOG_ATTRIBUTES = 0x18240;

DRAFT_DROPDOWN_SETTINGS& choices() { return gSettings.dialog.draft.dropDown; }

MSDialog* dropdownDialog() { return mdlDialog_find(DRAFT_DROPDOWN_DIALOG_ID, nullptr); }

// Level and item id differ by a fixed offset, so the buttons need consecutive ids: level 3 is
// DROPDOWN_FIRST_BUTTON + 3. Null stands for a closed dialog as well as a button it does not have.
RawItemHdr* button(MSDialog* dialog, int level)
{
    DialogItem* item =
        dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_OptionButton, DROPDOWN_FIRST_BUTTON + level, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

void enableDraftButton(MSDialog* dialog, bool enabled)
{
    if (DialogItem* item =
            dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButton, DROPDOWN_DRAFT_BUTTON, 0) : nullptr)
        mdlDialog_itemSetEnabledState(dialog, item->itemIndex, enabled, false);
}

void showButton(MSDialog* dialog, RawItemHdr* item, bool shown)
{
    if (!item)
        return;
    if (shown)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else
        mdlDialog_itemHide(dialog, item->itemIndex, false);
}

bool offered(const TLLIB_SYMBOLOGYFEATURE* f)
{
    return f->settings.featureType != FEATURE_TYPE_SEPARATOR && (f->flags & FEATURE_FLAG_DROPDOWN) &&
           !(f->flags & LEFT_OUT);
}

// The index counts entries in item->options and is not a feature id; the item hook checks its
// range before using it.
int selectedIndex(RawItemHdr* item) { return item ? item->value.GetLong() : -1; }

void selectEntry(RawItemHdr* item, int index)
{
    if (!item)
        return;
    bool changed = false;
    mdlDialog_rItemValueSet(&changed, item, MSValueDescr(Int32(index)));
    // selectedIndex reads item->value, so the index is stored there as well as handed to the
    // dialog manager.
    item->value = MSValueDescr(Int32(index));
}

// The entry of the button whose value is the id; -1 when none.
int entryOfId(RawItemHdr* item, int id)
{
    if (!item)
        return -1;
    for (size_t i = 0; i < item->options.size(); ++i)
        if (item->options[i].value == id)
            return int(i);
    // The callers treat -1 differently: fillButtons falls back to entry 0, while rememberPositions
    // stops at that level.
    return -1;
}

// Activates a feature reached in the dialog: it becomes the active feature
// and is drafted with the dialog as the window.
int activate(MSDialog* window, TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* f)
{
    draft_clearChain();
    draft_setActiveFeature(f);
    // The converted strings are held in locals because draft_callByFeature gets pointers into
    // them, which must stay valid until it returns.
    std::u16string name = tlConv_fromNarrow(f->settings.name);
    std::u16string keyin = tlConv_fromNarrow(f->settings.keyin);
    return draft_callByFeature(window, tree, f, name.c_str(), keyin.c_str(), f->id);
}

// Follows iOptionsA from a level while the feature is a group; the feature
// reached, or null.
TLLIB_SYMBOLOGYFEATURE* followChoices(TLLIB_SYMBOLOGYFEATURE* tree, int level)
{
    // With the ids 12 and 57 stored, where 12 is a group and 57 is not, the walk passes 12 at
    // level 0 and returns 57 at level 1. If 57 were a group too and level 2 held 0, the result
    // would be null.
    TLLIB_SYMBOLOGYFEATURE* f = nullptr;
    for (int k = level; k < DROPDOWN_LEVELS; ++k) {
        int id = choices().iOptionsA[k];
        if (id <= 0)
            return nullptr;
        f = feature_getById(tree, id);
        if (!f)
            return nullptr;
        if (!feature_isGroup(f))
            return f;
    }
    return nullptr;
}

// Remembers the positions of the current choices: for each level whose
// button holds the chosen id, its position under the position chosen at
// the level before.
void rememberPositions(MSDialog* dialog)
{
    // Positions 2 at level 0 and 1 at level 1 are stored as iOptionsA[0][0] = 2 and
    // iOptionsA[1][2] = 1. The second index is thus the position taken one level up.
    int before = 0;
    for (int k = 0; k < DROPDOWN_LEVELS; ++k) {
        int position = entryOfId(button(dialog, k), choices().iOptionsA[k]);
        // Without a position here there is no column for the next level, so the deeper levels keep
        // what they remembered before.
        if (position < 0)
            break;
        if (position < REMEMBERED_POSITIONS)
            choices().lastChoices.iOptionsA[k][before] = position;
        // A position of 32 or more is not stored, and the next level then uses column 0, which
        // keeps the column index below REMEMBERED_POSITIONS.
        before = position < REMEMBERED_POSITIONS ? position : 0;
    }
}
}  // namespace

int draftDropdown_setFlag(TLLIB_SYMBOLOGYFEATURE* feature, int mode, bool members)
{
    if (!feature)
        return TLLIB_ERROR;
    // The mode is turned into on or off once, from this feature's own flag. A mode other than set
    // or flip clears the flag.
    bool on = mode == DROPDOWN_SET || (mode == DROPDOWN_FLIP && !(feature->flags & FEATURE_FLAG_DROPDOWN));
    if (on)
        feature->flags |= FEATURE_FLAG_DROPDOWN;
    else
        feature->flags &= ~FEATURE_FLAG_DROPDOWN;
    // Members receive a plain set or clear instead of the flip. Flipping a clear group with one
    // set and one clear member therefore sets all three, where passing the flip on would swap the
    // two members.
    if (members && feature_isGroup(feature))
        for (TLLIB_SYMBOLOGYFEATURE* m = feature->firstChild; m; m = m->next)
            draftDropdown_setFlag(m, on ? DROPDOWN_SET : DROPDOWN_CLEAR, true);
    return TLLIB_SUCCESS;
}

int draftDropdown_setFlagByKeyin(const TChar* text, int mode, bool members)
{
    int result = TLLIB_SUCCESS;
    // The text is read as a number and cut to an integer, so "12.7" means feature 12. Null text,
    // or text that gives 0, selects the path through the list's selected rows.
    int id = text ? int(tlTChar_atof(text)) : 0;
    if (id != 0)
        result = draftDropdown_setFlag(feature_getById(gSettings.featureTableRoot, id), mode, members);
    else if (MSDialog* dialog = draftDialog_get(false)) {
        DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, 0);
        if (r && r->iListBox && item)
            for (int row = -1;;) {
                // The row goes in as the place to search after and comes back as the row found; a
                // negative row or id ends the loop.
                int selected = featureListBox_getNextSelectedId(item->rawItemP, nullptr, nullptr, &row);
                if (row < 0 || selected < 0)
                    break;
                result = draftDropdown_setFlag(feature_getById(gSettings.featureTableRoot, selected), mode, members);
                // The handled row is deselected so that the next search from the top finds another
                // one. Without this, the loop would return to the same row for ever.
                mdlDialog_listBoxSelectCells(item->rawItemP, row, row, -1, -1, false, false);
                if (result != TLLIB_SUCCESS)
                    break;
                row = -1;
            }
    }
    // Queued once after the whole batch, and also when a feature was not found, since rows before
    // it may already have changed.
    mdlDialog_cmdNumberQueue(false, DRAFTCMD_REINITIALISE, nullptr, 0);
    return result;
}

bool draftDropdown_closeDialog()
{
    MSDialog* dialog = dropdownDialog();
    if (!dialog)
        return false;
    mdlDialog_close(dialog);
    return true;
}

// Stricter than followChoices: the feature at each level must still carry the drop-down flag, and
// the lookup starts from that level's members. A remembered choice whose flag was cleared since
// gives null, and so does a group without members.
TLLIB_SYMBOLOGYFEATURE* draftDropdown_getLastChild(TLLIB_SYMBOLOGYFEATURE* first, int level)
{
    TLLIB_SYMBOLOGYFEATURE* from = first;
    for (int k = level; k < DROPDOWN_LEVELS && from; ++k) {
        int id = choices().iOptionsA[k];
        if (id <= 0)
            return nullptr;
        TLLIB_SYMBOLOGYFEATURE* f = feature_getById(from, id);
        if (!f || !(f->flags & FEATURE_FLAG_DROPDOWN))
            return nullptr;
        if (!feature_isGroup(f))
            return f;
        from = f->firstChild;
    }
    return nullptr;
}

int draftDropdown_insertMenuItem(MSDialog* dialog, int buttonId, int /*level*/, TLLIB_SYMBOLOGYFEATURE* tree,
                                 int parentId, int* width)
{
    // A missing button or parent gives 0, the same answer as a parent with no member to offer, so
    // the caller hides the button in both cases.
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_OptionButton, buttonId, 0) : nullptr;
    TLLIB_SYMBOLOGYFEATURE* parent = feature_getById(tree, parentId);
    if (!item || !parent)
        return 0;
    int count = 0;
    for (TLLIB_SYMBOLOGYFEATURE* m = parent->firstChild; m; m = m->next) {
        if (!offered(m))
            continue;
        std::u16string name = tlConv_fromNarrow(m->settings.name);
        name = tlConv_cutAt(name, 255);
        // Entries are appended, so the caller has to empty the list first. The entry's value is
        // the feature id, which entryOfId searches for and the item hook stores as the choice.
        item->rawItemP->options.push_back(OptionButtonEntry{name, true, m->id});
        if (width)
            *width = std::max(*width, mdlDialog_stringWidth(dialog, name.c_str()) + 32);
        ++count;
    }
    return count;
}

namespace {
// Fills the buttons from the level on: level 0 with the group's members,
// level k with the members of the feature chosen at level k - 1; the
// buttons before the level keep their entries. Each button shows the entry
// of its level's choice. The dialog is sized to the widest button.
int fillButtons(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, int groupId, int fromLevel)
{
    int result = TLLIB_SUCCESS;
    int width = 0;
    int shown = 0;
    for (int k = 0; k < DROPDOWN_LEVELS; ++k) {
        RawItemHdr* item = button(dialog, k);
        if (!item)
            continue;
        // The kept buttons are still measured and counted; otherwise the dialog would be sized for
        // the refilled buttons alone.
        if (k < fromLevel) {
            for (const OptionButtonEntry& e : item->options)
                width = std::max(width, mdlDialog_stringWidth(dialog, e.label.c_str()) + 32);
            shown += item->visible ? 1 : 0;
            continue;
        }
        item->options.clear();
        // A level whose predecessor has no choice gets parent 0, no entries and is hidden. With
        // the choices 12 and 0, level 1 lists the members of 12 and level 2 disappears.
        int parentId = k == 0 ? groupId : choices().iOptionsA[k - 1];
        int entries = parentId > 0
                          ? draftDropdown_insertMenuItem(dialog, DROPDOWN_FIRST_BUTTON + k, k, tree, parentId, &width)
                          : 0;
        showButton(dialog, item, entries > 0);
        if (entries > 0) {
            ++shown;
            // When the stored choice is not among the entries, the first entry is shown, but the
            // stored choice itself is left as it is.
            selectEntry(item, std::max(entryOfId(item, choices().iOptionsA[k]), 0));
        } else if (k == 0)
            result = TLLIB_ERROR;
    }
    mdlDialog_itemsSynch(dialog);
    BSIRect extent = dialog->extent;
    extent.corner.x = extent.origin.x + width + 24;
    // Three visible buttons give 30 * 3 + 36 = 126 dialog units, converted to pixels; the width is
    // in pixels already.
    extent.corner.y = extent.origin.y + mdlDialog_toPixels(dialog, 30 * shown + 36);
    mdlWindow_extentSet(dialog, &extent);
    return result;
}
}  // namespace

int draftDropdown_rebuildOptionItems(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, int groupId, int changedButton)
{
    if (!dialog || !feature_getById(tree, groupId))
        return TLLIB_SUCCESS;
    // Button 0 gives -1, which clears all choices and refills from level 0. The third button gives
    // 2, so levels 3 to 7 are cleared and refilled while the choices at 0 to 2 stay.
    int changed = changedButton ? changedButton - DROPDOWN_FIRST_BUTTON : -1;
    for (int k = changed + 1; k < DROPDOWN_LEVELS; ++k)
        choices().iOptionsA[k] = 0;
    // A change at level 0 refills that button too; its choice was not cleared, so the same entry
    // is selected again.
    return fillButtons(dialog, tree, groupId, changed <= 0 ? 0 : changed + 1);
}

void draftDropdown_resize(MSDialog*, int, int) {}

int draftDropdown_draft(MSDialog* draftDialog, TLLIB_SYMBOLOGYFEATURE* group, DRAFT_DIALOG_SETTINGS* record)
{
    // An open dialog is closed before the group is checked, so a call for an empty group still
    // closes it.
    draftDropdown_closeDialog();
    if (!group || !group->firstChild)
        return TLLIB_ERROR;
    MSDialog* dialog = tlDialog_open(DRAFT_DROPDOWN_DIALOG_ID);
    if (!dialog)
        return TLLIB_ERROR;
    draft_clearChain();
    TLLIB_SYMBOLOGYFEATURE* tree = draftDialog_getTree(record);
    TLLIB_SYMBOLOGYFEATURE* chosen = draftDropdown_getLastChild(group->firstChild, 0);
    // Called directly because draftDropdown_rebuildOptionItems with button 0 would wipe the
    // remembered choices that are to be shown.
    fillButtons(dialog, tree, group->id, 0);
    // With no usable remembered choice the dialog stays open with its Draft button disabled, and
    // this counts as success.
    if (!chosen) {
        mdlState_startDefaultCommand();
        enableDraftButton(dialog, false);
        return TLLIB_SUCCESS;
    }
    if (chosen->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return TLLIB_SUCCESS;
    enableDraftButton(dialog, true);
    return activate(draftDialog, tree, chosen);
}

int draftDropdown_draftChoice()
{
    MSDialog* dialog = dropdownDialog();
    if (!dialog)
        return TLLIB_ERROR;
    // Reads the stored ids rather than the buttons, and fails when they end at a group or at a
    // separator.
    TLLIB_SYMBOLOGYFEATURE* f = followChoices(gSettings.featureTableRoot, 0);
    if (!f || f->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return TLLIB_ERROR;
    return activate(dialog, gSettings.featureTableRoot, f);
}

void draftDropdownHook_dialog(DialogMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE: m->db->attributes |= DIALOG_ATTRIBUTES; break;
    case DIALOG_MESSAGE_INIT:
    case DIALOG_MESSAGE_FOCUSIN: break;
    case DIALOG_MESSAGE_DESTROY:
        // The two drafting flags are cleared here, yet the message is still reported as not
        // handled.
        gSettings.bDraftWait = gSettings.bDraftReset = 0;
        m->msgUnderstood = false;
        break;
    case DIALOG_MESSAGE_RESIZE:
        if (m->u.resize.corners != WINDOW_CORNER_All)
            m->u.resize.forceCompleteRedraw = true;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING:
        // When all corners are flagged the size is left alone. Otherwise a request for 100 x 60
        // pixels is answered with 150 x 72.
        if (m->u.windowMoving.whichCorners != WINDOW_CORNER_All) {
            m->u.windowMoving.newWidth = std::max(m->u.windowMoving.newWidth, 150);
            m->u.windowMoving.newHeight = std::max(m->u.windowMoving.newHeight, 72);
            m->u.windowMoving.handled = true;
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

void draftDropdownHook_item(DialogItemMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    int id = m->dialogItemP ? m->dialogItemP->id : 0;
    int level = id - DROPDOWN_FIRST_BUTTON;
    bool isButton = level >= 0 && level < DROPDOWN_LEVELS;
    TLLIB_SYMBOLOGYFEATURE* tree = gSettings.featureTableRoot;
    if (m->messageType == DITEM_MESSAGE_STATECHANGED && isButton && m->u.stateChanged.changed) {
        RawItemHdr* item = m->dialogItemP->rawItemP;
        int index = selectedIndex(item);
        // An index outside the entries leaves the earlier choice of this level in force.
        if (index >= 0 && index < int(item->options.size()))
            choices().iOptionsA[level] = int(item->options[size_t(index)].value);
        TLLIB_SYMBOLOGYFEATURE* chosen = feature_getById(tree, choices().iOptionsA[level]);
        if (!chosen) {
            enableDraftButton(m->db, false);
            return;
        }
        // The group of the first level: the chosen feature's ancestor at level 0's parent.
        TLLIB_SYMBOLOGYFEATURE* top = chosen;
        // At level 2, two steps up lead to the level 0 choice, and its parent is the group the
        // dialog was opened for.
        for (int k = level; k > 0 && top && top->parent; --k)
            top = top->parent;
        draftDropdown_rebuildOptionItems(m->db, tree, top && top->parent ? top->parent->id : 0, id);
        // The rebuild has just cleared the deeper levels, so this yields the chosen feature
        // itself, or null when it is a group that needs a further choice.
        TLLIB_SYMBOLOGYFEATURE* reached = followChoices(tree, level);
        if (reached) {
            mdlDialog_itemsSynch(m->db);
            if (reached->settings.featureType != FEATURE_TYPE_SEPARATOR) {
                enableDraftButton(m->db, true);
                activate(m->db, tree, reached);
            }
        }
        // Done after the refill, because the positions are looked up in the entries the buttons
        // hold now.
        rememberPositions(m->db);
        return;
    }
    if (m->messageType == DITEM_MESSAGE_DESTROY || m->messageType == DITEM_MESSAGE_BUTTON ||
        m->messageType == DITEM_MESSAGE_QUERYROW)
        return;
    m->msgUnderstood = false;
}
