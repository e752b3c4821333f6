// draftCmd: the drafting key-ins.
#include "draftCmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "draft.h"
#include "draftDialog.h"
#include "draftDropdown.h"
#include "draftText.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureList.h"
#include "featureListBox.h"
#include "fteDialog.h"
#include "ftm.h"
#include "ftmClose.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msWindow.h"
#include "server.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "toolsHide.h"
#include "usersTypes.h"

namespace {
constexpr int DOCK_ARGUMENT = 800;
// Dialog units, turned into pixels before use. In this code it is the height that the symbology
// switch adds to or takes from the window.
constexpr int NET_DOCK_SIZE = 33;
// Dialog units. The same amount is added when the tool bar is shown and taken away when it is
// hidden, so two toggles restore iWinHeight.
constexpr int TOOLBOX_HEIGHT = 37;
constexpr int MESSAGE_CENTRE_PRIORITY = 11;
constexpr int MESSAGE_CENTRE_ALERT = 2;
constexpr int TOGGLE_ICON = TLDIALOG_MSGBOX_ICON_WARNING;

using Text = std::u16string;

// Returned by reference, so writes through it change the global settings shared by all the
// drafting dialogs, not one dialog's record.
DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }

// The command waits in the host's input queue and runs later, so statements after a queue() call
// still take effect before the queued command does.
void queue(UInt64 command) { mdlDialog_cmdNumberQueue(false, command, nullptr, 0); }

// The current drafting dialog and its record; false when either is missing.
bool current(MSDialog** dialog, DRAFT_DIALOG_SETTINGS** record)
{
    *dialog = draftDialog_get(false);
    *record = draftDialog_getSettings(*dialog);
    // Tested only after both lookups, so draftDialog_getSettings is called with a null dialog when
    // no drafting dialog is found.
    return *dialog && *record;
}

// Runs a key-in's step on the current drafting dialog and its record; without
// them the key-in does nothing and answers 0.
template <class Step>
int onCurrent(Step step)
{
    MSDialog* dialog;
    DRAFT_DIALOG_SETTINGS* r;
    // A step may use both pointers without testing them, and its answer becomes the key-in's
    // answer.
    return current(&dialog, &r) ? step(dialog, r) : 0;
}

// draftDialog_resize gets the addresses of these parameter copies, so anything it writes back
// through them does not reach the record fields that callers pass in.
void resizeTo(MSDialog* dialog, int width, int height) { draftDialog_resize(dialog, &width, &height, true); }

int pixels(MSDialog* dialog, int units) { return mdlDialog_toPixels(dialog, units); }

// True for the top and bottom edges only. A floating dialog and one docked at the left or right
// both give false.
bool isDockedAtEdge(MSDialog* dialog)
{
    int position = mdlWindow_dockPositionGet(dialog);
    return position == DOCKPOS_Top || position == DOCKPOS_Bottom;
}

// Undocks the dialog to the centre of the screen.
void undockToCentre(MSDialog* dialog)
{
    int width = 0, height = 0;
    mdlWindow_screenSizeGet(&width, &height, 0);
    // The size is read before undocking, so the centre is worked out from the extent the dialog
    // has while docked.
    int w = dialog->extent.corner.x - dialog->extent.origin.x;
    int h = dialog->extent.corner.y - dialog->extent.origin.y;
    // A 300 pixel wide dialog on a 1920 pixel screen starts at x = 810. One larger than the screen
    // would give a negative origin, which max() turns into 0 so that the top left corner stays
    // visible.
    Point2d origin{std::max(0, (width - w) / 2), std::max(0, (height - h) / 2)};
    mdlWindow_undock(dialog, &origin);
}

void refresh(MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r)
{
    draftDialog_refreshListBox(dialog, 0, draftDialog_getTree(r));
    draftDialog_updateListBoxItems(dialog);
    draftDialog_update(dialog);
}

// A record switch flipped, then what follows it.
enum Follow
{
    // Separate bits, so that a switch can ask for several follow-ups with the | operator.
    FOLLOW_FIT = 1,
    FOLLOW_REOPEN = 2,
    FOLLOW_REFRESH = 4,
};

// Takes a pointer to the int32_t member to flip, so one function serves all the plain on/off
// switches of the record. The flag changes first, so every follow-up works with the new value.
int flip(int32_t DRAFT_DIALOG_SETTINGS::*field, int follow)
{
    return onCurrent([=](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // Any nonzero value counts as on and becomes 0; the result is always exactly 0 or 1.
        r->*field = r->*field ? 0 : 1;
        if (follow & FOLLOW_FIT)
            queue(DRAFTCMD_FIT_WIDTH);
        if (follow & FOLLOW_REFRESH)
            refresh(dialog, r);
        // Kept last: neither dialog nor r is used once draft_initialise has run.
        if (follow & FOLLOW_REOPEN)
            draft_initialise();
        return 0;
    });
}

// Inverts one feature type in the record's mask and leaves the other types as they are, so
// successive key-ins combine. The list is refilled at once to show the result.
int filterType(int type)
{
    return onCurrent([=](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        draftDialog_setFeatureTypeMask(r, type, !draftDialog_checkFeatureTypeMask(r, type));
        refresh(dialog, r);
        return 0;
    });
}

// The filter text lives in three places: the dialog's record, the shared settings and the text
// item on screen. All must be emptied together, or they would disagree. The list itself is not
// refilled here; callers do that afterwards.
void clearStringFilter(MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r)
{
    r->cStringFilterA[0] = '\0';
    draft().stringFilter.cStringFilterA[0] = '\0';
    // The text item may be absent from the dialog; then only the two stored copies are cleared.
    if (DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Text, DRAFT_STRING_FILTER_ID, 0)) {
        bool changed = false;
        mdlDialog_rItemValueSet(&changed, item->rawItemP, MSValueDescr(u""));
    }
}

void refuse(const TChar* message) { tlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Information); }

// Asks once per opening, until answered with OK, how the list activates.
void askSingleClick()
{
    DRAFT_SETTINGS& d = draft();
    // -1 stands for "not answered yet". Cancelling leaves it at -1, so the next successful opening
    // of the menu asks again.
    if (d.biSingleClickActivate != -1)
        return;
    int chosen = 0, toggle = 0;
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, &toggle, u"Trelvamond Drafting Options",
        u"Trelvamond now has the option to choose between single-click and double-click activation for the "
        u"list-box.\n\nTo change this option at any time, use the menu item:\n Tools > Interface > List-Box "
        u"Activation.\n\nChoose your preferred list-box activation method:",
        u"Single-click", u"Double-click", nullptr, nullptr, nullptr, TOGGLE_ICON);
    if (answer != ACTIONBUTTON_OK)
        return;
    // The radio index runs opposite to the setting: button 0 is "Single-click" and stores 1,
    // button 1 is "Double-click" and stores 0. The help flag is raised only for single-click.
    if (chosen == 0) {
        d.biSingleClickActivate = 1;
        d.biShowSingleClickHelp = 1;
    } else
        d.biSingleClickActivate = 0;
}

int activateByName(const TChar* unparsed)
{
    Text name(unparsed);
    // Removes every quote in the text, not just an enclosing pair, so a quoted name with spaces
    // can be looked up.
    std::erase(name, u'"');
    TLLIB_SYMBOLOGYFEATURE* f = feature_getByFullName(gSettings.featureTableRoot, name.c_str(), true, false);
    // The second lookup, with the third argument false, runs only when the first finds nothing, so
    // a match of the first kind wins.
    if (!f)
        f = feature_getByFullName(gSettings.featureTableRoot, name.c_str(), false, false);
    if (!f) {
        TChar text[1200] = {};
        // The array starts zeroed and the limit is one less than its size, so a very long name is
        // cut but the text stays terminated. The name is shown as typed, quotes included.
        tlTChar_snprintf(text, 1199, u"Feature '%s' not found in current feature tables.", unparsed);
        mdlOutput_messageCenter(MESSAGE_CENTRE_PRIORITY, text, nullptr, MESSAGE_CENTRE_ALERT);
        return TLLIB_ERROR;
    }
    draft_setActiveFeature(f);
    // These strings own the converted text and must outlive the call below, which receives
    // pointers into them.
    Text fname = tlConv_fromNarrow(f->settings.name), keyin = tlConv_fromNarrow(f->settings.keyin);
    return draft_callByFeature(nullptr, gSettings.featureTableRoot, f, fname.c_str(), keyin.c_str(), f->id);
}

// Passes a series of gates (login, privilege, closing the current file, a feature table) and stops
// with TLLIB_ERROR at the first that fails. The old menu is closed only after the file has been
// closed, so a failure before that leaves it open.
int openMenu()
{
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The login is tested again because a successful return from the connect dialog alone is not
    // taken as proof of one. The privilege bit is read from the profile only when logged in.
    if (!loginDialog_loggedIn() || !(gSettings.userProfile.privileges & USERPRIV_DRAFTING)) {
        errorMsg_noPrivilege(u"Draft");
        return TLLIB_ERROR;
    }
    if (!file_fileClose(1))
        return TLLIB_ERROR;
    draftDialog_close(nullptr, false);
    // The feature table check is skipped when the main windows are found and a table is already
    // loaded; otherwise the windows are closed first and the check must succeed.
    if (!dialog_findMainWindows() || !gSettings.featureTableRoot) {
        dialog_closeAllWindows(true, false);
        if (ftm_checkFeatureTable(nullptr, 0, 1, 1, 0, 0, 1, 0) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    }
    draft_clearChain();
    if (draftDialog_open(gSettings.featureTableRoot) != TLLIB_SUCCESS || !draftDialog_get(true)) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"ERROR: Couldn't open Drafting Menu.", MSGBOX_ICON_Warning);
        return TLLIB_ERROR;
    }
    mdlWindow_organiseApplicationArea();
    draftDialog_redockWindows(DRAFT_DIALOG_FIRST_ID, DRAFT_DIALOG_COUNT);
    double scale = 0;
    // The scale prompt appears only when no drawing scale can be read; the value itself is not
    // used here.
    if (toolsDrawingScale_get(&scale, nullptr, nullptr, false, nullptr) != TLLIB_SUCCESS)
        toolsDrawingScale_checkForScalePrompt();
    // Comes after the menu is open, and its outcome does not change the answer: cancelling the
    // question still leaves a successful opening.
    askSingleClick();
    return TLLIB_SUCCESS;
}

int dropDownKeyin(const TChar* unparsed, int mode) { return draftDropdown_setFlagByKeyin(unparsed, mode, true); }

// Works as a toggle per edge. With the dialog at the top, the key-in for the top floats it, while
// the key-in for the bottom first undocks it and then docks it at the bottom.
int dockAt(int edge)
{
    return onCurrent([=](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        int position = mdlWindow_dockPositionGet(dialog);
        if (position == edge)
            undockToCentre(dialog);
        else {
            if (isDockedAtEdge(dialog))
                undockToCentre(dialog);
            mdlWindow_dock(dialog, edge, DOCK_ARGUMENT);
        }
        resizeTo(dialog, r->iWinWidth, r->iDockHeight);
        return 0;
    });
}
}  // namespace

int draftCmd_openDraftingMenu(const TChar* unparsed)
{
    // With a feature name the key-in activates that feature and does not open the menu; with no
    // text it opens the menu.
    int result = unparsed && unparsed[0] ? activateByName(unparsed) : openMenu();
    // Queued whether or not the step above succeeded.
    if (gSettings.config.bToolsReorderAllWindows)
        queue(DRAFTCMD_REORDER_WINDOWS);
    return result;
}

int draftCmd_toggleMenuBar(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        if (!r->iMenuBar) {
            r->iMenuBar = 1;
            r->iWinHeight += pixels(dialog, 12) + 18;
        } else if (r->iListBox || r->iToolBox) {
            r->iMenuBar = 0;
            r->iWinHeight -= 18;
            // The hiding goes ahead here; this is only a note. With the tool bar off, the test
            // above guarantees that the list box is on, so the right-click it mentions is
            // available.
            if (!r->iToolBox)
                refuse(u"Note: The Menu Bar will no longer be visible, but the Tools Menu can still be accessed by "
                       u"right-clicking on the List Box.");
        } else {
            refuse(u"You can not turn the Menu Bar OFF unless either the List Box or the Tool Bar is ON.");
            // Returns before the resize, so a refusal leaves both the record and the window as
            // they were.
            return TLLIB_ERROR;
        }
        resizeTo(dialog, r->iWinWidth, r->iWinHeight);
        queue(DRAFTCMD_FIT_WIDTH);
        return 0;
    });
}

int draftCmd_toggleListBox(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        int result = 0;
        if (r->iListBox) {
            if (r->iMenuBar || r->iToolBox) {
                r->iListBox = 0;
                // The flag is cleared first because draftDialog_getDialogHeight works from the
                // record. iWinHeight is not changed here.
                resizeTo(dialog, r->iWinWidth, pixels(dialog, draftDialog_getDialogHeight(r)));
                queue(DRAFTCMD_FIT_WIDTH);
                return 0;
            }
            refuse(u"You can not turn the List Box OFF unless either the Menu Bar or the Tool Bar is ON.");
            result = TLLIB_ERROR;
        } else if (!isDockedAtEdge(dialog)) {
            r->iListBox = 1;
            // The net addition is 19 dialog units, applied before conversion: a computed height of
            // 200 asks for 219 units in pixels.
            resizeTo(dialog, r->iWinWidth, pixels(dialog, draftDialog_getDialogHeight(r) - 41 + 60));
            queue(DRAFTCMD_FIT_WIDTH);
            return 0;
        }
        // Reached in two cases: a refused switch-off, which answers TLLIB_ERROR, and a switch-on
        // while docked at the top or bottom, which leaves iListBox at 0 and answers 0. Both set a
        // height of 90 dialog units.
        resizeTo(dialog, r->iWinWidth, pixels(dialog, 90));
        queue(DRAFTCMD_FIT_WIDTH);
        return result;
    });
}

int draftCmd_toggleToolBar(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        if (r->iToolBox) {
            if (!r->iMenuBar && !r->iListBox) {
                refuse(u"You can not turn the Tool Bar OFF unless either the Menu Bar or the List Box is ON.");
                return TLLIB_ERROR;
            }
            r->iToolBox = 0;
            r->iWinHeight -= pixels(dialog, TOOLBOX_HEIGHT);
        } else if (!isDockedAtEdge(dialog)) {
            r->iToolBox = 1;
            r->iWinHeight += pixels(dialog, TOOLBOX_HEIGHT);
            BSIRect extent{};
            // Widens the window until the Fit button lies inside it with 18 units to spare: a
            // right edge at 200 units asks for 218. max() keeps a window that is already wider,
            // and a missing button or extent leaves the width alone.
            if (DialogItem* fit = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButton, DRAFTITEM_FIT, 0))
                if (mdlDialog_itemGetExtent(&extent, dialog, fit->itemIndex) == SUCCESS)
                    r->iWinWidth = std::max(r->iWinWidth, pixels(dialog, extent.corner.x) + pixels(dialog, 18));
        }
        resizeTo(dialog, r->iWinWidth, r->iWinHeight);
        queue(DRAFTCMD_FIT_WIDTH);
        return 0;
    });
}

int draftCmd_toggleSymbology(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        r->iSymbology = r->iSymbology ? 0 : 1;
        // The sign comes from the flag just flipped: switching on adds 33 units, switching off
        // takes the same 33 away.
        r->iWinHeight += (r->iSymbology ? 1 : -1) * pixels(dialog, NET_DOCK_SIZE);
        resizeTo(dialog, r->iWinWidth, r->iWinHeight);
        return 0;
    });
}

int draftCmd_noAction(const TChar*) { return 0; }
// The comma operator drops whatever draft_initialise gives, so the key-in answers 0 in every case.
int draftCmd_reinitialise(const TChar*) { return draft_initialise(), 0; }
int draftCmd_reinitialise2(const TChar*) { return draft_initialise(), 0; }
int draftCmd_reinitialise3(const TChar*) { return draft_initialise(), 0; }

int draftCmd_saveTableSettings(const TChar*)
{
    if (!gSettings.featureTableRoot)
        return 0;
    feature_promptMultiDeleteFlag(0, true);
    // Flagged and temporary features are removed from the tree before the loop below saves the
    // tables.
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED | FEATURE_FLAG_TEMPORARY);
    toolsHide_unusedOff();
    Text discipline = tlConv_fromNarrow(gSettings.Discipline);
    for (TLLIB_LINKEDLISTNODE* node = gSettings.featureTableInfoList; node; node = node->next) {
        const FEATURE_TABLE_INFO* info = static_cast<const FEATURE_TABLE_INFO*>(node->member);
        // Entries without a table are passed over in the same way as tables that were saved.
        if (!info || fDict_saveCacheFile(info, discipline.c_str()) == TLLIB_SUCCESS)
            continue;
        TChar text[1200] = {};
        Text name = tlConv_fromNarrow(info->cShortNameA);
        tlTChar_snprintf(text, 1199, u"WARNING: Couldn't save settings for table '%s'\n\nContinue with save settings?.",
                         name.c_str());
        // Asked once for each table that fails. OK goes on to the next table, anything else stops
        // the loop and leaves the remaining tables unsaved; the key-in answers 0 either way.
        if (tlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL, text, MSGBOX_ICON_Critical) != ACTIONBUTTON_OK)
            break;
    }
    return 0;
}

int draftCmd_toggleMenusAcross(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iMenusAcross, FOLLOW_FIT | FOLLOW_REOPEN);
}

// Sets the window width to the widest of three needs: the list rows, the tool box and the menu
// bar. Other key-ins queue it after changing what the dialog shows, so it measures the state they
// leave behind.
int draftCmd_fitWidth(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // Provisional: in place while draftDialog_getToolBoxWidth is handed the record, then
        // replaced by the maximum below.
        r->iWinWidth = r->iMenuBarWidth;
        int a = pixels(dialog, draftDialog_getToolBoxWidth(r));
        int l = 0;
        DialogItem* list = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, 0);
        // Only a flat list is measured. In tree mode, or with the list box off or missing, l stays
        // 0 and the other two widths decide.
        if (r->iListBox && !r->iUseTree && list) {
            ListModel* model = mdlDialog_listBoxGetListModelP(list->rawItemP);
            for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
                ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
                const WChar* text = nullptr;
                if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text)
                    continue;
                // Starts at 0, so a cell whose indent cannot be read is measured without one.
                Int32 indent = 0;
                mdlListCell_getInfoField(cell, 3, &indent);
                // Text of 150 pixels with an indent of 16 needs 150 + 16 + 24 = 190 pixels; the
                // widest row wins.
                l = std::max(l, mdlDialog_stringWidth(dialog, text) + int(indent) + 24);
            }
            // Added once, after the loop, so even an empty list asks for this much.
            l += pixels(dialog, 30);
        }
        int m = r->iMenuBar ? r->iMenuBarWidth : 0;
        // All three are pixels. With l = 220, a = 180 and m = 260 the width becomes 260; with the
        // menu bar hidden m is 0 and it becomes 220.
        r->iWinWidth = std::max({l, a, m});
        resizeTo(dialog, r->iWinWidth, r->iWinHeight);
        return 0;
    });
}

int draftCmd_toggleHiddenInDrafting(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // The feature to change is the one selected in the list box, so without a list box there
        // is nothing to act on.
        if (!r->iListBox)
            return 0;
        int count = 0;
        TLLIB_SYMBOLOGYFEATURE* f = draftDialog_getFirstSelectedFeature(dialog, gSettings.featureTableRoot, &count);
        if (!f)
            return 0;
        // Read before the flip, because the members of a group are set to the group's new state
        // rather than flipped one by one. Hiding a group with one member already hidden thus hides
        // them all, instead of showing that one.
        bool wasOn = (f->flags & FEATURE_FLAG_HIDDEN) != 0;
        f->flags ^= FEATURE_FLAG_HIDDEN;
        if (f->flags & FEATURE_FLAG_GROUP) {
            struct Walk
            {
                // Walks the siblings from first onwards and goes down into each one's children; a
                // null pointer ends a level. It starts at the group's first child, so the group's
                // own siblings are not touched.
                static void apply(TLLIB_SYMBOLOGYFEATURE* first, bool on)
                {
                    for (TLLIB_SYMBOLOGYFEATURE* m = first; m; m = m->next) {
                        m->flags = on ? (m->flags | FEATURE_FLAG_HIDDEN) : (m->flags & ~FEATURE_FLAG_HIDDEN);
                        apply(m->firstChild, on);
                    }
                }
            };
            Walk::apply(f->firstChild, !wasOn);
        }
        // The flag belongs to the feature, not to this dialog's record, so other lists showing the
        // same feature need refreshing too.
        dialog_refreshAllFeatureListBoxes();
        return 0;
    });
}

int draftCmd_toggleAllGroupsOpen(const TChar*)
{
    int32_t& open = draft().toggles.iAllGroupsOpen;
    // Chooses the command from the old value, before the flip: a set flag queues the closing, a
    // clear one the opening. No open drafting dialog is needed.
    queue(open ? DRAFTCMD_CLOSE_ALL_GROUPS : DRAFTCMD_OPEN_ALL_GROUPS);
    open = open ? 0 : 1;
    return 0;
}

int draftCmd_toggleGroupTearOff(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        if (!r->iListBox)
            return 0;
        int count = 0;
        TLLIB_SYMBOLOGYFEATURE* f = draftDialog_getFirstSelectedFeature(dialog, gSettings.featureTableRoot, &count);
        // Applies to groups only; a single feature or an empty selection is left alone and answers
        // 0.
        if (!f || !(f->flags & FEATURE_FLAG_GROUP))
            return 0;
        f->flags ^= FEATURE_FLAG_EXPANDED;
        queue(DRAFTCMD_REINITIALISE);
        // The feature table editor may be closed, in which case its list is skipped. An empty
        // filter is passed as null rather than as an empty string.
        if (RawItemHdr* editor = fteDialog_getListBoxP())
            dialog_refreshFeatureListBox(editor, gSettings.featureTableRoot, 2, nullptr, nullptr,
                                         r->cStringFilterA[0] ? r->cStringFilterA : nullptr, r->iFilterMode, true,
                                         false, false, true);
        return 0;
    });
}

int draftCmd_toggleMenuType(const TChar*)
{
    // Held in the shared settings, so it can be switched with no drafting dialog open.
    draft().iActiveMenuType = draft().iActiveMenuType ? 0 : 1;
    queue(DRAFTCMD_REINITIALISE);
    return 0;
}

int draftCmd_toggleDockingPrompt(const TChar*)
{
    draft().docking.biPromptShowAgain = draft().docking.biPromptShowAgain ? 0 : 1;
    draftDialog_process(draftDialog_updateDockingPrompt, nullptr, 0, nullptr);
    return 0;
}

int draftCmd_longToolBar(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // Sets rather than flips, so repeating the key-in changes nothing further.
        r->iShortToolBar = 0;
        queue(DRAFTCMD_FIT_WIDTH);
        return 0;
    });
}

int draftCmd_shortToolBar(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        r->iShortToolBar = 1;
        queue(DRAFTCMD_FIT_WIDTH);
        // Unlike the long form, the short tool bar also drops the string filter, which is why the
        // list is refilled on the next line.
        clearStringFilter(dialog, r);
        draftDialog_refreshListBox(dialog, 0, draftDialog_getTree(r));
        return 0;
    });
}

int draftCmd_toggleDockable(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // Undocks from any position, left and right included, while the record still holds the old
        // iNETDockable value; the flag flips only afterwards, ahead of draft_initialise.
        if (mdlWindow_dockPositionGet(dialog) != DOCKPOS_NotDocked)
            undockToCentre(dialog);
        mdlWindow_organiseApplicationArea();
        r->iNETDockable = r->iNETDockable ? 0 : 1;
        draft_initialise();
        return 0;
    });
}

int draftCmd_toggleTabs(const TChar*) { return flip(&DRAFT_DIALOG_SETTINGS::iUseTabs, FOLLOW_REOPEN); }
int draftCmd_toggleTree(const TChar*) { return flip(&DRAFT_DIALOG_SETTINGS::iUseTree, FOLLOW_REOPEN); }

int draftCmd_toggleDockTop(const TChar*) { return dockAt(DOCKPOS_Top); }
int draftCmd_toggleDockBottom(const TChar*) { return dockAt(DOCKPOS_Bottom); }

int draftCmd_applyActiveDockHeight(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        // Copies the height from the shared settings into this dialog's record, so the dialog
        // keeps it for later docking.
        r->iDockHeight = draft().iActiveDockHeight;
        resizeTo(dialog, r->iWinWidth, r->iDockHeight);
        return 0;
    });
}

int draftCmd_toggleToolsMenu(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        bool wasOn = r->iToolsMenu != 0;
        r->iToolsMenu = wasOn ? 0 : 1;
        // The note appears only when switching off while the list box or the tool bar is hidden,
        // since each of them is one of the other ways in that the text names.
        if (wasOn && (!r->iListBox || !r->iToolBox))
            tlDialog_openMessageBox(
                MSGBOX_ERROR,
                u"Note: The Tools Menu will no longer be visible, but the settings menu can still be accessed by "
                u"right-clicking on the list box, or activating the Tools Menu icon on the Tool Bar.\n\nIf the list "
                u"box is not displayed, then it can be re-enabled automatically by resizing the undocked height of the "
                u"draft dialog.",
                MSGBOX_ICON_Information);
        queue(DRAFTCMD_FIT_WIDTH);
        draft_initialise();
        return 0;
    });
}

int draftCmd_toggleLocateFilterTools(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iLocateFilterTools, FOLLOW_FIT);
}
int draftCmd_toggleMenuSizeTools(const TChar*) { return flip(&DRAFT_DIALOG_SETTINGS::iMenuSizeTools, FOLLOW_FIT); }
int draftCmd_toggleTearOffHideTools(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iTearOffHideTools, FOLLOW_FIT);
}
int draftCmd_toggleFeatureTypeFilterTools(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iFeatureTypeFilterTools, FOLLOW_FIT);
}
int draftCmd_toggleShowEmptyGroups(const TChar*)
{
    // Changes which rows the list holds, so the list is refilled instead of the width being
    // fitted.
    return flip(&DRAFT_DIALOG_SETTINGS::iShowEmptyGroups, FOLLOW_REFRESH);
}
int draftCmd_toggleInterfaceTools(const TChar*) { return flip(&DRAFT_DIALOG_SETTINGS::iInterfaceTools, FOLLOW_FIT); }

int draftCmd_toggleStringFilterTools(const TChar*)
{
    return onCurrent([](MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r) {
        r->iStringFilterTools = r->iStringFilterTools ? 0 : 1;
        // Hiding the filter tools also clears the filter; otherwise the list would stay narrowed
        // by a text the user could no longer edit there.
        if (!r->iStringFilterTools)
            clearStringFilter(dialog, r);
        queue(DRAFTCMD_FIT_WIDTH);
        draftDialog_refreshListBox(dialog, 0, draftDialog_getTree(r));
        return 0;
    });
}

// This and the next five key-ins each flip one type independently, so running one twice restores
// the list.
int draftCmd_filterCells(const TChar*) { return filterType(FEATURE_TYPE_CELL); }
int draftCmd_filterLinear(const TChar*) { return filterType(FEATURE_TYPE_LINEAR); }
int draftCmd_filterShapes(const TChar*) { return filterType(FEATURE_TYPE_SHAPE); }
int draftCmd_filterDimensions(const TChar*) { return filterType(FEATURE_TYPE_DIMENSION); }
int draftCmd_filterText(const TChar*) { return filterType(FEATURE_TYPE_TEXT); }
int draftCmd_filterOtherElements(const TChar*) { return filterType(FEATURE_TYPE_ELEMENT); }

int draftCmd_toggleAppendToFeature(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iMenuAppendToFeature, FOLLOW_REOPEN);
}
int draftCmd_toggleAppendToGroup(const TChar*)
{
    return flip(&DRAFT_DIALOG_SETTINGS::iMenuAppendToGroup, FOLLOW_REOPEN);
}

// The set, clear and flip key-ins share one parser and differ only in the mode passed to it.
int draftCmd_setDropDown(const TChar* unparsed) { return dropDownKeyin(unparsed, DROPDOWN_SET); }
int draftCmd_clearDropDown(const TChar* unparsed) { return dropDownKeyin(unparsed, DROPDOWN_CLEAR); }
int draftCmd_toggleDropDown(const TChar* unparsed) { return dropDownKeyin(unparsed, DROPDOWN_FLIP); }
int draftCmd_draftDropDownChoice(const TChar*) { return draftDropdown_draftChoice(); }

int draftCmd_clearDropDownGroup(const TChar* unparsed)
{
    // With text the key-in acts exactly as draftCmd_clearDropDown; the group is worked out only
    // when no text is given.
    if (unparsed && unparsed[0])
        return draftCmd_clearDropDown(unparsed);
    TLLIB_SYMBOLOGYFEATURE* f = feature_getById(gSettings.featureTableRoot, draft().dropDown.iOptionsA[0]);
    // A feature at the top level has no parent group to clear, so this is an error just like an
    // unknown id.
    if (!f || !f->parent)
        return TLLIB_ERROR;
    TChar id[32] = {};
    // The clearing key-in takes text, so the parent's id is written in decimal: id 1234 is passed
    // on as "1234". An int needs at most 11 characters, well within the buffer.
    tlTChar_snprintf(id, 31, u"%d", f->parent->id);
    return draftCmd_clearDropDown(id);
}
