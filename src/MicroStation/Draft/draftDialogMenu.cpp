// draftDialog: the menu build - the loaded tree turned into drafting
// dialogs, one for the tree and one for each torn-off group, with menu bars
// whose pull-down menus and sub-menus mirror the groups.
#include "commandNumbers.h"
#include "draftDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "draft.h"
#include "feature.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlSystem.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlTChar.h"

namespace {
// Each group with a menu of its own uses two ids in a row, one for the menu and one for its Edit
// Group sub-menu, so a dialog's first group has 1000 and 1001 and the second 1002 and 1003.
constexpr int FIRST_MENU_ID = 1000;
constexpr int LAST_MENU_ID = 1999;  // 999 menus a dialog
constexpr int SUBMENU_LIMIT = LAST_MENU_ID - FIRST_MENU_ID;
constexpr int GROUP_SEPARATOR_ID = 32671;  // ends every group menu; members go before it
constexpr int GROUP_ICON = -6802;
constexpr int DROPDOWN_ICON = 39380;
constexpr int TEAR_OFF_ICON = 39116;
constexpr int HIDE_ICON = 39117;
constexpr int LABEL_LIMIT = 511;
constexpr int DESCRIPTION_LIMIT = 133;
constexpr int DIALOG_ATTRIBUTES = 0x8;

using Text = std::u16string;

DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }

Text formatted(const TChar* format, const Text& value)
{
    TChar out[1200] = {};
    // The limit is one less than the zero-filled buffer, so the text stays terminated. The format
    // must hold exactly one %s, since value is the only argument passed.
    tlTChar_snprintf(out, 1199, format, value.c_str());
    return out;
}

bool isGroup(const TLLIB_SYMBOLOGYFEATURE* f) { return (f->flags & FEATURE_FLAG_GROUP) != 0; }
bool isTornOff(const TLLIB_SYMBOLOGYFEATURE* f) { return (f->flags & FEATURE_FLAG_EXPANDED) != 0; }
// Takes null, unlike the two tests it calls, because callers pass a parent that may not exist.
bool isTornOffGroup(const TLLIB_SYMBOLOGYFEATURE* f) { return f && isGroup(f) && isTornOff(f); }

// Every member below the group that is not a separator is drop-down.
bool membersAllDropdown(const TLLIB_SYMBOLOGYFEATURE* first)
{
    // An empty list gives true. That ends the recursion at features without members, and makes a
    // drop-down group with no members count as wholly drop-down.
    for (const TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next) {
        if (f->settings.featureType != FEATURE_TYPE_SEPARATOR && !(f->flags & FEATURE_FLAG_DROPDOWN))
            return false;
        if (!membersAllDropdown(f->firstChild))
            return false;
    }
    return true;
}

bool isWhollyDropdown(const TLLIB_SYMBOLOGYFEATURE* group)
{
    // Both the group and everything below it must be drop-down: one plain feature three levels
    // down is enough to give the group an ordinary sub-menu instead of a single item.
    return (group->flags & FEATURE_FLAG_DROPDOWN) && membersAllDropdown(group->firstChild);
}

Text fullName(const TLLIB_SYMBOLOGYFEATURE* f)
{
    TChar name[1024] = {};
    feature_buildFullPathName(name, f, true, false);
    return name;
}

// The item's label: the name and, where the record asks for it, " | " and
// the description.
Text labelOf(const TLLIB_SYMBOLOGYFEATURE* f, const DRAFT_DIALOG_SETTINGS* r)
{
    Text label = tlConv_fromNarrow(f->settings.name);
    label = tlConv_cutAt(label, LABEL_LIMIT);
    // Groups and plain features have separate settings for this; without a record nothing is
    // appended.
    bool append = r && (isGroup(f) ? r->iMenuAppendToGroup : r->iMenuAppendToFeature);
    if (append && f->settings.description[0]) {
        Text tail = formatted(u" | %s", tlConv_fromNarrow(f->settings.description));
        // The cut comes after formatting, so the limit also covers the three characters of " | ".
        // The name was cut before this, so the whole label can be longer than LABEL_LIMIT.
        tail = tlConv_cutAt(tail, DESCRIPTION_LIMIT);
        label += tail;
    }
    return label;
}

DRAFT_DIALOG_SETTINGS* contextRecord(const DRAFT_BUILD_CONTEXT* c)
{
    // draftDialog_create sets the index to -1 until its dialog exists, so a refused or failed
    // creation gives null here.
    return c->recordIndex >= 0 && c->recordIndex < DRAFT_DIALOG_COUNT ? &draft().dialog[c->recordIndex] : nullptr;
}

DialogMenuItem menuItem(int searchId, const Text& label, long hookId, int iconId, int mark = MENUMARK_Off)
{
    DialogMenuItem item{searchId, label, true, mark};
    item.hookId = hookId;
    item.iconId = iconId;
    return item;
}

int markOf(bool on) { return on ? MENUMARK_Checked : MENUMARK_Off; }

// The separator and the "Edit Group" sub-menu that end every group menu.
void addEditGroupMenu(DRAFT_BUILD_CONTEXT* c, DialogMenu* menu, const TLLIB_SYMBOLOGYFEATURE* group, bool topLevel)
{
    // This item has to be in the menu before any member is added, because
    // draftDialog_insertFeatureMenuItem uses its id as the insertion point.
    DialogMenuItem separator = menuItem(GROUP_SEPARATOR_ID, u"-", 0, 0, MENUMARK_None);
    separator.separator = true;
    mdlDialog_menuInsertItemBefore(menu, 0, separator);
    Text name = tlConv_fromNarrow(group->settings.name);
    // The id is used up even when the insertion fails. In that case the group's menu stays without
    // an Edit Group sub-menu and the caller is not told.
    DialogMenu* edit = mdlDialog_menuBarInsertCascade(
        c->menuBar, menu, 0, c->nextMenuId++, formatted(u"Edit Group '%s'", name).c_str(), 0, c->hookId, group->id);
    if (!edit)
        return;
    struct Entry
    {
        Text label;
        UInt64 command;
        int icon;
        bool marked;
    };
    // All three entries carry the group's id as their search id, so only the command number tells
    // them apart. The check marks show the group's flags as they are at build time.
    const Entry entries[] = {
        {formatted(u"Tear off '%s'", name), CMD_DRAFTING_TEAROFF, TEAR_OFF_ICON, isTornOff(group)},
        {topLevel ? Text(u"Toggle Dropdown") : Text(u"Convert to Dropdown"), CMD_DRAFTING_DROPDOWN_TOGGLE,
         DROPDOWN_ICON, (group->flags & FEATURE_FLAG_DROPDOWN) != 0},
        {formatted(u"Hide group '%s'", name), CMD_DRAFTING_HIDE, HIDE_ICON, (group->flags & FEATURE_FLAG_HIDDEN) != 0},
    };
    for (const Entry& e : entries) {
        DialogMenuItem item = menuItem(group->id, e.label, c->hookId, topLevel ? 0 : e.icon, markOf(e.marked));
        item.commandNumber = e.command;
        mdlDialog_menuInsertItemBefore(edit, 0, item);
    }
}

void showMaximumDialogs()
{
    TChar text[1024] = {};
    tlTChar_snprintf(text, 1023,
                     u"ERROR: No more Trelvamond Draft dialogs can be open. The maximum number allowed in this version "
                     u"is %d.\n\nContact Kelvra Software  for more information.",
                     DRAFT_DIALOG_COUNT);
    Text message = text;
    if (gSettings.config.sMakerWebAddress[0])
        message += Text(u"\n") + gSettings.config.sMakerWebAddress;
    tlDialog_openMessageBox(MSGBOX_ERROR, message.c_str(), MSGBOX_ICON_Warning);
}

void showSubMenuLimit()
{
    // Only the message is suppressed here: the caller returns TLLIB_ERROR either way, so the build
    // stops at the limit in batch processing too.
    if (gSettings.config.bDraftIgnoreSubmenuLimit || mdlSystem_getBatchProcessingState())
        return;
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047,
                     u"WARNING: The current Trelvamond Drafting Menu has exceeded the limitation of %d sub-menus per "
                     u"dialog.\n\nTo display all of the sub-menus in the selected Feature Tables, you will need to "
                     u"tear-off some of the groups into separate Drafting Menu dialog boxes.\n\nSee the online help "
                     u"for more information, or contact Kelvra Software:\n %s.",
                     SUBMENU_LIMIT, gSettings.config.sTechSupportUrl);
    tlDialog_openMessageBox(MSGBOX_WARNING, text, MSGBOX_ICON_Warning);
}

// Loads the dialog's items from the item list; every entry but the last,
// which ends the list.
int loadItems(MSDialog* dialog)
{
    std::vector<DialogItemListEntry> entries;
    if (mdlDialog_itemListGet(&entries, nullptr, DRAFT_ITEM_LIST_ID) != SUCCESS)
        return TLLIB_ERROR;
    // Written as i + 1 < size() because size() - 1 is unsigned and would wrap to a huge number for
    // an empty list.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (mdlDialog_itemLoad(dialog, nullptr, DRAFT_ITEM_LIST_ID, entries[i].type, entries[i].id, 0, 0) != SUCCESS) {
            // A failed item ends the loading but not the dialog: the items loaded before it stay
            // and the function still answers success. Only a missing item list makes it fail.
            TChar text[512] = {};
            tlTChar_snprintf(text, 511,
                             u"ERROR: Couldn't load item %d (type %d, ID: %d) of the Drafting Menu.\n\nPlease ensure "
                             u"Trelvamond is up to date.",
                             int(i), entries[i].type, entries[i].id);
            tlDialog_openMessageBox(MSGBOX_INFO, text, MSGBOX_ICON_Warning);
            break;
        }
    return TLLIB_SUCCESS;
}

// The width check after the menus are built: the measured menu bar and the
// window are kept within the screen.
void checkWidth(MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r, DialogMenuBar* bar)
{
    int screenWidth = 0, screenHeight = 0;
    mdlWindow_screenSizeGet(&screenWidth, &screenHeight, 0);
    int measured = mdlDialog_menuBarGetWidth(dialog, bar);
    // A bar as wide as the screen or wider is not stored, so the record keeps its earlier width.
    // With a 1920 screen, 1500 is stored and 2500 is not.
    if (measured < screenWidth)
        r->iMenuBarWidth = measured;
    // The window is only ever widened to the bar here: a 1200 window with a 1500 bar becomes 1500,
    // while a 1700 window stays as it is.
    if (r->iMenuBarWidth < screenWidth && r->iWinWidth < r->iMenuBarWidth)
        r->iWinWidth = r->iMenuBarWidth;
    // A bar exactly as wide as the screen passes without a warning.
    if (measured <= screenWidth || gSettings.config.bDraftIgnoreSubmenuLimit)
        return;
    if (r->iWinWidth > screenWidth)
        r->iWinWidth = screenWidth - 1;
    Text message = u"WARNING: The drafting menu is wider than the screen.";
    if (r->iMenusAcross) {
        // Cleared before the commands are queued, so that the reinitialised menus are built
        // without the option. If the bar is still too wide then, the other branch gives the advice
        // about arrow keys.
        r->iMenusAcross = 0;
        mdlDialog_cmdNumberQueue(false, DRAFTCMD_REINITIALISE, nullptr, 0);
        mdlDialog_cmdNumberQueue(false, DRAFTCMD_FIT_WIDTH, nullptr, 0);
        message += u"\n\nThe 'Menus Across' option has been disabled to ensure all menus are visible.";
    } else
        message += u"\n\nUse the arrow keys to navigate menus that are not displayed.";
    tlDialog_openMessageBox(MSGBOX_ERROR, message.c_str(), MSGBOX_ICON_Warning);
}

// Finishes a dialog after its menus are built; false when it was closed.
bool finishDialog(DRAFT_BUILD_CONTEXT* c)
{
    DRAFT_DIALOG_SETTINGS* r = contextRecord(c);
    // A bar without menus results, for example, when every feature of the level is hidden. The
    // dialog id and record taken by draftDialog_create are not given back, so the next dialog uses
    // the following ones.
    if (!c->menuBar || mdlDialog_menuBarGetNMenus(c->menuBar) == 0 || !r) {
        mdlDialog_close(c->dialog);
        return false;
    }
    // Loaded after the count above, so the tools menu alone does not keep an otherwise empty
    // dialog open, and before checkWidth, so the measured width includes it.
    if (r->iToolsMenu)
        mdlDialog_menuBarLoadMenu(c->menuBar, nullptr, DRAFT_TOOLS_MENU_ID);
    mdlWindow_hide(c->dialog, WINDOW_SHOW, false);
    checkWidth(c->dialog, r, c->menuBar);
    // The sizes are passed as pointers into the record, after checkWidth has adjusted the width,
    // so the layout works on the corrected value.
    draftDialog_resize(c->dialog, &r->iWinWidth, &r->iWinHeight, true);
    mdlDialog_itemsSynch(c->dialog);
    return true;
}
}  // namespace

// Takes the next dialog id and record and fills the context for the build. Callers tell whether a
// dialog exists by context->dialog, not by the result, since a later step can fail after the
// dialog was created.
int draftDialog_create(int* nextDialogId, int* nextRecord, TLLIB_SYMBOLOGYFEATURE* first, DRAFT_BUILD_CONTEXT* context)
{
    *context = DRAFT_BUILD_CONTEXT{nullptr, nullptr, 0, 0, -1, nullptr};
    if (*nextDialogId >= DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT || *nextRecord >= DRAFT_DIALOG_COUNT) {
        showMaximumDialogs();
        return TLLIB_ERROR;
    }
    DRAFT_SETTINGS& d = draft();
    // The active index and the first feature are set before the dialog is created, so code that
    // runs during creation already finds the right record.
    d.iActiveArrayIndex = *nextRecord;
    DRAFT_DIALOG_SETTINGS& r = d.dialog[*nextRecord];
    r.firstFeature = first;
    // The list passed in is a group's members, so the title comes from their parent; a feature
    // without a parent gives its own name.
    Text title = fullName(first && first->parent ? first->parent : first);
    MSDialog* dialog =
        mdlDialog_create(*nextDialogId, RTYPE_DialogBox, title.c_str(), DRAFT_HOOK_DIALOG, 180, 120, DIALOG_ATTRIBUTES);
    if (!dialog)
        return TLLIB_ERROR;
    // The menu bar is looked up by dialog id, and ids are used again from one build to the next,
    // so menus and cascades left under this id are removed first.
    mdlDialog_menuBarClear(mdlDialog_menuBarGetDialogP(dialog->dialogId));
    mdlDialog_menuBarGetDialogP(dialog->dialogId)->cascades.clear();
    r.dialogId = dialog->dialogId;
    context->dialog = dialog;
    context->recordIndex = *nextRecord;
    // Both counters are shared with the nested builds, so a torn-off group met later gets the next
    // id and record.
    ++*nextDialogId;
    ++*nextRecord;
    // The string filter is shared by the dialogs, so after a build it holds the values of the
    // dialog created last.
    draft_copyField(d.stringFilter.cStringFilterA, sizeof(d.stringFilter.cStringFilterA), r.cStringFilterA);
    d.stringFilter.iFilterMode = r.iFilterMode;
    d.stringFilter.iFeatureTypes = r.iFeatureTypes;
    d.stringFilter.iRestoreLastString = r.iRestoreLastString;
    // The dialog is already in the context, so draftDialog_openTree carries on, and finishDialog
    // closes it because menuBar is still null.
    if (loadItems(dialog) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (d.iActiveMenuPlacement != 0)
        return TLLIB_SUCCESS;
    if (!mdlDialog_itemGetByTypeAndId(dialog, DITEM_MenuBar, DRAFT_MENUBAR_ID, 0))
        return TLLIB_SUCCESS;
    context->menuBar = mdlDialog_menuBarGetDialogP(dialog->dialogId);
    context->hookId = DRAFT_HOOK_PULLDOWN;
    // Numbering starts again for each dialog, which is why tearing off a group frees menu ids in
    // the dialog it leaves.
    context->nextMenuId = FIRST_MENU_ID;
    return TLLIB_SUCCESS;
}

// Turns one feature into a menu item, a sub-menu or a menu on the bar. For a group with a menu of
// its own, currentMenu is left pointing at that menu so that the members follow into it; the
// caller has to restore it before the next sibling.
int draftDialog_insertFeatureMenuItem(TLLIB_SYMBOLOGYFEATURE* f, DRAFT_BUILD_CONTEXT* c, bool topLevel)
{
    if (!f || !c)
        return TLLIB_ERROR;
    DRAFT_DIALOG_SETTINGS* r = contextRecord(c);
    Text label = labelOf(f, r);
    if (!isGroup(f)) {
        if (!c->currentMenu)
            return TLLIB_ERROR;
        DialogMenuItem item = menuItem(f->id, u"-", 0, 0, MENUMARK_None);
        if (f->settings.featureType == FEATURE_TYPE_SEPARATOR)
            item.separator = true;
        else {
            item = menuItem(f->id, label, c->hookId,
                            feature_getIconByType(f->flags, f->settings.featureType, false, false));
            item.unparsed = tlConv_fromNarrow(f->settings.keyin);
        }
        // Inserting before the closing separator keeps the tree's order: A and then B give A, B,
        // separator, Edit Group.
        return mdlDialog_menuInsertItemBefore(c->currentMenu, GROUP_SEPARATOR_ID, item) ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    // Tested once for the pair of ids a group needs: at 1998 the group still gets 1998 and 1999,
    // at 2000 it is refused. A group that would become a single item is refused as well.
    if (c->nextMenuId >= LAST_MENU_ID) {
        showSubMenuLimit();
        return TLLIB_ERROR;
    }
    if (!topLevel && c->currentMenu && !isTornOff(f)) {
        // A group with id 0 adds nothing and leaves currentMenu alone, so its members land
        // directly in the enclosing menu.
        if (f->id == 0)
            return TLLIB_SUCCESS;
        // The members are not shown in the menu. buildOne uses the same test to skip them, and the
        // two must agree, or the members would be added to the enclosing menu beside this item.
        if (isWhollyDropdown(f)) {
            DialogMenuItem item = menuItem(f->id, label, c->hookId, DROPDOWN_ICON);
            return mdlDialog_menuInsertItemBefore(c->currentMenu, GROUP_SEPARATOR_ID, item) ? TLLIB_SUCCESS
                                                                                            : TLLIB_ERROR;
        }
        DialogMenu* sub = mdlDialog_menuBarInsertCascade(c->menuBar, c->currentMenu, GROUP_SEPARATOR_ID,
                                                         c->nextMenuId++, label.c_str(), GROUP_ICON, c->hookId, f->id);
        if (!sub)
            return TLLIB_ERROR;
        c->currentMenu = sub;
        addEditGroupMenu(c, sub, f, false);
        return TLLIB_SUCCESS;
    }
    if (!c->menuBar)
        return TLLIB_ERROR;
    // Reached for a top-level group, for a group met while no menu is open, and for a torn-off
    // group that has no members.
    DialogMenu* menu = mdlDialog_menuBarInsertMenuEx(c->menuBar, c->nextMenuId++, label.c_str(), GROUP_ICON);
    if (!menu)
        return TLLIB_ERROR;
    c->currentMenu = menu;
    addEditGroupMenu(c, menu, f, true);
    return TLLIB_SUCCESS;
}

namespace {
// One sibling of a build: its item or menu, then its members (in a dialog
// of their own for a torn-off group). The first non-zero result.
int buildOne(int* nextDialogId, int* nextRecord, TLLIB_SYMBOLOGYFEATURE* f, DRAFT_BUILD_CONTEXT* work,
             const DRAFT_DIALOG_SETTINGS* r)
{
    // A torn-off group with members leaves no entry in this dialog; one without members is still
    // shown here.
    if (!f->firstChild || !isTornOff(f)) {
        if (!work->currentMenu && isTornOffGroup(f->parent))
            if (int result = draftDialog_insertFeatureMenuItem(f->parent, work, true))
                return result;
        // With root > A > B, A qualifies because root has no parent. B does not, unless A is torn
        // off and so has a dialog of its own.
        bool acrossHere = f->parent && (!f->parent->parent || isTornOffGroup(f->parent));
        bool topLevel = r && r->iMenusAcross && acrossHere && isGroup(f);
        if (int result = draftDialog_insertFeatureMenuItem(f, work, topLevel))
            return result;
    }
    if (!f->firstChild)
        return TLLIB_SUCCESS;
    if (isTornOff(f))
        return draftDialog_openTree(nextDialogId, nextRecord, f->firstChild, nullptr);
    if (!isWhollyDropdown(f))
        return draftDialog_openTree(nextDialogId, nextRecord, f->firstChild, work);
    return TLLIB_SUCCESS;
}
}  // namespace

int draftDialog_openTree(int* nextDialogId, int* nextRecord, TLLIB_SYMBOLOGYFEATURE* first,
                         DRAFT_BUILD_CONTEXT* context)
{
    // Nested calls do not get here, because buildOne checks firstChild first.
    if (!first) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"The Drafting menu is empty.", MSGBOX_ICON_Information);
        return TLLIB_SUCCESS;
    }
    DRAFT_BUILD_CONTEXT work{};
    if (!context) {
        int created = draftDialog_create(nextDialogId, nextRecord, first, &work);
        if (!work.dialog)
            return created;
    } else
        work = *context;
    DRAFT_DIALOG_SETTINGS* r = contextRecord(&work);
    const DRAFT_BUILD_CONTEXT entry = work;
    int result = TLLIB_SUCCESS;
    for (TLLIB_SYMBOLOGYFEATURE* f = first; f && result == TLLIB_SUCCESS; f = f->next) {
        // In a nested build a preceding group has left currentMenu at its own sub-menu; without
        // this reset the next sibling would be added inside that group.
        work.currentMenu = entry.currentMenu;
        // Skipping a feature skips everything below it too, including torn-off groups, which then
        // get no dialog.
        if (draft_isFeatureHidden(f, draft_getHideDraftHidden()) || (f->flags & FEATURE_FLAG_FLAGGED))
            continue;
        result = buildOne(nextDialogId, nextRecord, f, &work, r);
    }
    if (context) {
        // The caller gets its own menu back but keeps the new id counter. If its group took 1000
        // and 1001 and two groups below took 1002 to 1005, the next one starts at 1006 and no id
        // is used twice.
        work.currentMenu = entry.currentMenu;
        *context = work;
        return result;
    }
    // A build ended early still leaves a usable dialog with what it holds.
    finishDialog(&work);
    return result;
}
