// draftHooks: the hooks of the drafting dialogs.
#include "draftHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include "ActiveParams.h"
#include "commandNumbers.h"
#include "conform.h"
#include "draft.h"
#include "draftByRangesHooks.h"
#include "draftDialog.h"
#include "draftDropdown.h"
#include "draftText.h"
#include "feature.h"
#include "featureCache.h"
#include "featureListBox.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLine.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDebug.h"
#include "tlDialog.h"
#include "tlListObject.h"
#include "tlParams.h"
#include "tlTChar.h"

namespace {
// Answers the host's messages for the drafting dialogs: their life cycle, size and docking, the
// feature list and tree, the pull-down menus, the string filter with its history, the two-point
// line and the bilingual text. The dialog's settings record ties these together: resizing switches
// its parts on and off, the filter hooks write its filter text, and the list and tree read both to
// pick their rows. Clicks and menu picks end in draft_callByFeature or in the drop-down dialog.
// Before a dialog goes, its torn-off group must be given back, since the destroy message erases
// the record's link to it.
constexpr UInt32 DIALOG_ATTRIBUTES = 0x278248;
constexpr int LABEL_LIMIT = 127;
constexpr int KEYIN_LIMIT = 4095;
constexpr int CLEAR_HISTORY_FONT = 10;
constexpr int CLEAR_HISTORY_ICON = 38813;
constexpr TChar CLEAR_HISTORY[] = u"Clear History";
// Both widths are in dialog units: this one bounds the width used for choosing parts, the next one
// the width sent back to the host.
constexpr int TOOL_MIN_WIDTH = 48;
constexpr int MIN_REPLY_WIDTH = 72;

using Text = std::u16string;

DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }

Text cut(const Text& text, size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }

int idOf(const DialogItemMessage* m) { return m->dialogItemP ? m->dialogItemP->id : 0; }

// ---- the dialog ------------------------------------------------------------------------

// The dialog hook's trace: each message as "%s> %s" (time, message) and,
// once handled, " <%s" with the time, in the named log "Draft Dialog.log"
// when the log level reaches 2.
FILE*& debugLog()
{
    // One static log serves all drafting dialogs. Returning a reference lets the functions below
    // open, use and reset the same pointer.
    static FILE* log = nullptr;
    return log;
}

std::string timeText()
{
    std::time_t now = std::time(nullptr);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%H:%M:%S", std::localtime(&now));
    return text;
}

void traceMessage(const DialogMessage* m)
{
    TChar text[512] = {};
    if (tlDebug_buildDialogHookMessage(text, 512, m) != TLLIB_SUCCESS)
        return;
    // Opened at the first message that needs it. When no file is returned, the next message tries
    // again.
    if (!debugLog())
        debugLog() = generalLog_openFile(2, u"Draft Dialog.log");
    if (debugLog())
        std::fprintf(debugLog(), "%s> %s", timeText().c_str(), tlConv_toNarrow(text).c_str());
}

void traceDone()
{
    if (debugLog())
        std::fprintf(debugLog(), " <%s\n", timeText().c_str());
}

void closeTrace()
{
    if (debugLog())
        std::fclose(debugLog());
    // The reset lets a dialog that is still open start the log again with its next message; a
    // stale pointer would be written to after closing.
    debugLog() = nullptr;
}

// The group of a torn-off dialog returns to its parent's menus.
void giveBackTornOffGroup(MSDialog* dialog)
{
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    // The group is found as the parent of the record's first feature. A dialog showing the top
    // level has no such parent and is left alone.
    TLLIB_SYMBOLOGYFEATURE* group = r && r->firstFeature ? r->firstFeature->parent : nullptr;
    if (!group || !(group->flags & FEATURE_FLAG_GROUP) || !(group->flags & FEATURE_FLAG_EXPANDED))
        return;
    // Clearing the flag comes first, so that the list refresh and the queued rebuild see the group
    // as no longer torn off.
    group->flags &= ~FEATURE_FLAG_EXPANDED;
    dialog_refreshAllFeatureListBoxes();
    mdlDialog_cmdNumberQueue(false, DRAFTCMD_REINITIALISE, nullptr, 0);
}

void forgetDialog(MSDialog* dialog)
{
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    bool wasCurrent = draft().currentDialogId == dialog->dialogId;
    if (r) {
        // The record is released by clearing its dialog id and feature link. This is why
        // giveBackTornOffGroup runs on the earlier BEFOREDESTROY message.
        r->dialogId = 0;
        r->firstFeature = nullptr;
    }
    if (wasCurrent) {
        draft().currentDialogId = 0;
        draft().iActiveArrayIndex = 0;
    }
    bool another = false;
    // The closing dialog may still be found by its id, so it is left out of the count. The
    // drop-down dialog is shared and stays while another drafting dialog is open.
    for (int id = DRAFT_DIALOG_FIRST_ID; id < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT; ++id)
        if (MSDialog* open = mdlDialog_find(id, nullptr); open && open != dialog)
            another = true;
    if (!another)
        draftDropdown_closeDialog();
    draftByRangesHooks_close();
    mdlState_startDefaultCommand();
}

// The window is being resized to width x height (pixels): the record
// drops or brings back its parts to fit.
void adaptToSize(DialogMessage* m)
{
    MSDialog* dialog = m->db;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    if (!r)
        return;
    int font = mdlDialog_fontHeight(dialog);
    // The sizes are compared in dialog units and turned back into pixels for the reply.
    int w = mdlDialog_toDCoord(dialog, m->u.windowMoving.newWidth);
    int h = mdlDialog_toDCoord(dialog, m->u.windowMoving.newHeight);
    int dockPosition = mdlWindow_dockPositionGet(dialog);
    // Top and bottom count as docked here; a dialog docked elsewhere is sized like a floating one.
    bool docked = dockPosition == DOCKPOS_Top || dockPosition == DOCKPOS_Bottom;
    // Kept to tell at the end whether a part was switched, which decides if the list has to be
    // refreshed.
    const DRAFT_DIALOG_SETTINGS before = *r;
    if (docked) {
        // Docked, the dialog starts as a bare menu bar, and its width comes from the bar instead
        // of the requested size.
        r->iMenuBar = 1;
        r->iListBox = r->iToolBox = r->iSymbology = 0;
        w = mdlDialog_toDCoord(dialog, r->iMenuBarWidth) + int(0.75 * font);
    }
    // The height is rounded up to a multiple of the font height. With a font of 13, a height of
    // 300 leaves 1 over and becomes 312, which is 24 * 13.
    if (r->iListBox && font > 0 && h % font)
        h += font - h % font;
    w = std::max(w, TOOL_MIN_WIDTH);
    // Below minimum a part is dropped; above compare a part may come back. With a font of 12 the
    // menu bar alone sets both to int(18 + 7.8) = 25.
    int minimum = 0, compare = 0;
    if (r->iMenuBar)
        minimum = compare = int(font * 1.5 + 7.8);
    // Docked where the host reports the edge's common extent: the dialog may
    // grow to that extent before its parts come back.
    int extent = 0;
    const bool extentKnown =
        docked && r->iMenuBar && mdlWindow_getCommonDockedExtent(&extent, dialog) == SUCCESS && extent > 0;
    if (extentKnown) {
        // Growing is measured against the extent of the edge, less 1 so that a height equal to it
        // passes the later "greater than" test.
        compare = mdlDialog_toDCoord(dialog, extent) - 1;
        minimum = draftDialog_getDialogHeight(r);
    }
    if (r->iToolBox) {
        minimum += 31;
        compare += 31;
    }
    if (r->iListBox) {
        minimum += 41;
        // The large step keeps a dialog that shows its list out of the growing branch at ordinary
        // heights: with a font of 12, menu bar and list give a minimum of 66 but a compare of
        // 1225.
        compare += 1200;
    }
    // The full tool box width is measured on a copy, so the record's own short setting is not
    // disturbed.
    DRAFT_DIALOG_SETTINGS full = *r;
    full.iShortToolBar = 0;
    int fullWidth = draftDialog_getToolBoxWidth(&full);
    // The two limits lie apart to stop the bar from flickering between its forms. With a full
    // width of 300 it turns short below 252 and full again from 312 on.
    if (!r->iShortToolBar && r->iLocateFilterTools) {
        if (w < fullWidth - 48)
            r->iShortToolBar = 1;
    } else if (r->iLocateFilterTools)
        r->iShortToolBar = fullWidth + 12 > w ? 1 : 0;
    // At most one part goes per message: the list first, or the tool box when there is no list. A
    // list standing alone is kept. The height then becomes what the remaining parts need.
    if (h < minimum) {
        if (!r->iListBox && r->iToolBox && r->iMenuBar)
            r->iToolBox = 0;
        else if (r->iListBox && (r->iMenuBar || r->iToolBox))
            r->iListBox = 0;
        h = draftDialog_getDialogHeight(r);
    } else if (h > compare && r->iMenuBar && (!docked || extentKnown)) {
        // With a font of 12 and a floating menu bar, the base is 25. A height of 60 brings back
        // the tool box, which needs 56; the list then needs 97, so 100 brings back both.
        int base = extentKnown ? compare : int(font * 1.5 + 7.8);
        if (!r->iToolBox && h >= base + 31) {
            r->iToolBox = 1;
            base += 31;
        }
        if (!r->iListBox && h >= base + 41)
            r->iListBox = 1;
    }
    m->u.windowMoving.newWidth = mdlDialog_toPixels(dialog, std::max(w, MIN_REPLY_WIDTH));
    m->u.windowMoving.newHeight = mdlDialog_toPixels(dialog, h);
    m->u.windowMoving.handled = true;
    // The record keeps the size in pixels exactly as it was answered, after rounding and limits.
    r->iWinWidth = m->u.windowMoving.newWidth;
    r->iWinHeight = m->u.windowMoving.newHeight;
    draftDialog_update(dialog);
    draftDialog_makeCurrent(dialog);
    draftDialog_resize(dialog, nullptr, nullptr, false);
    bool switched = before.iListBox != r->iListBox || before.iToolBox != r->iToolBox ||
                    before.iShortToolBar != r->iShortToolBar || before.iMenuBar != r->iMenuBar;
    if (switched) {
        // The filter is emptied when its field is not on display, either because it is off or
        // because the short tool bar is in use. Otherwise rows would be filtered by a text the
        // user cannot see.
        if (!r->iStringFilterTools || (r->iShortToolBar && r->iLocateFilterTools))
            r->cStringFilterA[0] = '\0';
        draftDialog_refreshListBox(dialog, 0, nullptr);
    }
}

int popupFor(MSDialog* dialog)
{
    // The menu follows the item with the focus: list or tree, push button, or no item at all.
    // Another kind of item gives 0.
    int index = dialog->focusItemIndex;
    DialogItem* item = index >= 0 ? mdlDialog_itemGetByIndex(dialog, index) : nullptr;
    if (!item)
        return DRAFT_POPUP_OTHER_ID;
    if (item->id == DRAFT_LISTBOX_ID || item->id == DRAFT_TREE_ID)
        return DRAFT_POPUP_LIST_ID;
    if (item->type == DITEM_PushButton)
        return DRAFT_POPUP_TOOLS_ID;
    return 0;
}

// ---- features ----------------------------------------------------------------------------

int activate(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* f)
{
    draft_clearChain();
    draft_setActiveFeature(f);
    Text name = tlConv_fromNarrow(f->settings.name), keyin = tlConv_fromNarrow(f->settings.keyin);
    return draft_callByFeature(dialog, tree, f, name.c_str(), keyin.c_str(), f->id);
}

bool anyMemberDropdown(const TLLIB_SYMBOLOGYFEATURE* first)
{
    // Searches depth first and stops at the first flagged feature; an empty list gives false.
    for (const TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next)
        if ((f->flags & FEATURE_FLAG_DROPDOWN) || anyMemberDropdown(f->firstChild))
            return true;
    return false;
}

bool allMembersDropdown(const TLLIB_SYMBOLOGYFEATURE* first)
{
    // Separators need no flag, and an empty list gives true. A drop-down group without members
    // therefore fails the first test and passes this one, so activateSelected does nothing for it.
    for (const TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next)
        if ((f->settings.featureType != FEATURE_TYPE_SEPARATOR && !(f->flags & FEATURE_FLAG_DROPDOWN)) ||
            !allMembersDropdown(f->firstChild))
            return false;
    return true;
}

void openOrCloseGroup(TLLIB_SYMBOLOGYFEATURE* group)
{
    // The open state is kept in the feature itself, so lists showing the same group read the same
    // state.
    group->flags ^= FEATURE_FLAG_FOLDER_OPEN;
    draftDialog_process(draftDialog_refreshListBoxFunc, nullptr, 0, nullptr);
}

// A click that activates in the list: the selected feature drafted, a
// group opened or closed, a drop-down group's dialog opened.
void activateSelected(MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r)
{
    int count = 0;
    TLLIB_SYMBOLOGYFEATURE* f = draftDialog_getFirstSelectedFeature(dialog, gSettings.featureTableRoot, &count);
    if (!f)
        return;
    // Tested before the plain group case, because a drop-down group carries the group flag too. If
    // one of two members is flagged, the click both opens the dialog and folds or unfolds the
    // group, which keeps the unflagged member within reach.
    if (feature_isDropdown(f)) {
        if (anyMemberDropdown(f->firstChild)) {
            draft_setActiveFeature(f);
            draftDropdown_draft(dialog, f, r);
        }
        if (!allMembersDropdown(f->firstChild))
            openOrCloseGroup(f);
        return;
    }
    if (f->flags & FEATURE_FLAG_GROUP)
        openOrCloseGroup(f);
    else if (f->settings.featureType != FEATURE_TYPE_SEPARATOR)
        activate(dialog, draftDialog_getTree(r), f);
}

void flipGroupFlag(TLLIB_SYMBOLOGYFEATURE* group, uint32_t flag)
{
    // The flag is flipped before the lists are refreshed, as they would otherwise show the old
    // state.
    group->flags ^= flag;
    dialog_refreshAllFeatureListBoxes();
    mdlDialog_cmdNumberQueue(false, DRAFTCMD_REINITIALISE, nullptr, 0);
}

// ---- the history ---------------------------------------------------------------------------

ListModel* readHistory()
{
    ListModel* model = mdlListModel_create(1);
    // A font or icon of 0 leaves the cell's own default in place.
    auto addRow = [model](const Text& text, int font, int icon) {
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setStringValue(cell, text.c_str(), true);
        if (font)
            mdlListCell_setFontIndex(cell, font);
        if (icon)
            mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
        mdlListModel_addRow(model, row);
    };
    Text file = draftHooks_historyFile();
    if (!file.empty()) {
        // A file that cannot be opened yields no lines, which leaves a history of just the two
        // fixed rows.
        std::ifstream in(tlConv_toNarrow(file));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Undoes the quoting of writeHistory by removing the outer pair. The length test keeps
            // a line made of one quote from being taken as a pair.
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                line = line.substr(1, line.size() - 2);
            if (!line.empty())
                addRow(tlConv_fromNarrow(line.c_str()), 0, 0);
        }
    }
    // These two rows have to stay last: clearing the history removes rows from the top until two
    // are left.
    addRow(u"-", 0, 0);
    addRow(CLEAR_HISTORY, CLEAR_HISTORY_FONT, CLEAR_HISTORY_ICON);
    return model;
}

std::vector<Text> rowsOf(ListModel* model)
{
    std::vector<Text> rows;
    // A null model gives an empty result, so callers need not test for it before asking for rows.
    for (int i = 0; model && i < mdlListModel_getRowCount(model); ++i) {
        ListCell* cell = mdlListModel_getCellAtIndexes(model, i, 0);
        const WChar* text = nullptr;
        if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
            rows.emplace_back(text);
    }
    return rows;
}

void writeHistory(ListModel* model)
{
    Text file = draftHooks_historyFile();
    if (file.empty())
        return;
    // The old file is replaced as a whole. The list was read from it at creation, so the rows
    // worth keeping are written back with the new ones.
    std::ofstream out(tlConv_toNarrow(file), std::ios::binary | std::ios::trunc);
    for (const Text& row : draftHooks_historyToKeep(rowsOf(model))) {
        std::string line = tlConv_toNarrow(row);
        // Quotes inside the text are not doubled. The text a"b is written as "a"b" and read back
        // as a"b, because the reader strips the outer pair alone.
        bool quote = line.find_first_of(" ,;\"") != std::string::npos;
        out << (quote ? "\"" + line + "\"" : line) << "\n";
    }
}

RawItemHdr* filterText(MSDialog* dialog)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Text, DRAFT_STRING_FILTER_ID, 0);
    return item ? item->rawItemP : nullptr;
}

void setFilter(MSDialog* dialog, DRAFT_DIALOG_SETTINGS* r, const Text& text)
{
    std::string narrow = tlConv_toNarrow(text);
    // The text goes to this dialog's record and to the shared settings, each cut to its own field
    // size.
    draft_copyField(r->cStringFilterA, sizeof(r->cStringFilterA), narrow.c_str());
    draft_copyField(draft().stringFilter.cStringFilterA, sizeof(draft().stringFilter.cStringFilterA), narrow.c_str());
    if (RawItemHdr* item = filterText(dialog)) {
        bool changed = false;
        // The field is set from the record's copy, so it shows the text that is really used for
        // filtering, after any cut.
        mdlDialog_rItemValueSet(&changed, item, MSValueDescr(tlConv_fromNarrow(r->cStringFilterA).c_str()));
    }
    // Refreshed after the record was written, because the list takes its filter from there.
    draftDialog_refreshListBox(dialog, 0, draftDialog_getTree(r));
    draftDialog_updateListBoxItems(dialog);
}
}  // namespace

namespace {
void handleDialogMessage(DialogMessage* m);
}

std::u16string draftHooks_historyFile()
{
    TChar path[512] = {};
    // The path depends on standard, database, discipline and type, so each combination has its own
    // history. An empty path makes the callers skip reading and writing.
    fDict_getCachePath(
        path, tlConv_fromNarrow(gSettings.cStandardA).c_str(), tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
        tlConv_fromNarrow(gSettings.Discipline).c_str(), gSettings.Type, u"Draft_StringFilter_History", u"txt", true);
    return path;
}

std::vector<std::u16string> draftHooks_historyToKeep(const std::vector<std::u16string>& rows)
{
    std::vector<std::u16string> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Text& row = rows[i];
        if (row.empty() || row == u"-" || row == CLEAR_HISTORY)
            continue;
        bool prefix = false;
        // A row that begins a longer row is dropped. The rows "wat", "water" and "water" leave one
        // "water": the first is a prefix, the third a duplicate. Equal rows are not prefixes of
        // each other, since the other row must be longer.
        for (size_t j = 0; j < rows.size() && !prefix; ++j)
            prefix = j != i && rows[j].size() > row.size() && rows[j].compare(0, row.size(), row) == 0;
        // The first occurrence is kept, so the order of the rows, with the newest entry on top,
        // survives saving.
        if (!prefix && std::find(kept.begin(), kept.end(), row) == kept.end())
            kept.push_back(row);
    }
    return kept;
}

void draftHooks_dialog(DialogMessage* m)
{
    if (!m)
        return;
    traceMessage(m);
    handleDialogMessage(m);
    traceDone();
    // The log is closed last, after the end mark of the destroy message has been written.
    if (m->messageType == DIALOG_MESSAGE_DESTROY)
        closeTrace();
}

namespace {
void handleDialogMessage(DialogMessage* m)
{
    MSDialog* dialog = m->db;
    // Handled is assumed, and the default case takes it back for messages not listed.
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE:
        dialog->attributes |= DIALOG_ATTRIBUTES;
        // The hook declares its interest in resize and moving messages here; adaptToSize depends
        // on the latter.
        m->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
        break;
    case DIALOG_MESSAGE_INIT: draftDialog_makeCurrent(dialog); break;
    case DIALOG_MESSAGE_DESTROY: forgetDialog(dialog); break;
    case DIALOG_MESSAGE_RESIZE:
        draftDialog_makeCurrent(dialog);
        if (m->u.resize.corners != WINDOW_CORNER_All)
            m->u.resize.forceCompleteRedraw = true;
        break;
    case DIALOG_MESSAGE_FOCUSIN: draftDialog_makeCurrent(dialog); break;
    case DIALOG_MESSAGE_BEFOREDESTROY: giveBackTornOffGroup(dialog); break;
    case DIALOG_MESSAGE_PREBUTTON:
        draftDialog_makeCurrent(dialog);
        // The reset button picks the popup for the focused item; another button records this
        // dialog's dock height as the active one.
        if (m->u.preButton.buttonNumber == BUTTON_RESET)
            m->u.preButton.popupMenuId = popupFor(dialog);
        else if (DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog))
            draft().iActiveDockHeight = r->iDockHeight;
        break;
    case DIALOG_MESSAGE_DOCKEDEXTENT: {
        DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
        int position = m->u.dockedExtent.dockPosition;
        bool edge = position == DOCKPOS_Top || position == DOCKPOS_Bottom;
        // Switched off at the top and bottom edges. The BEFOREUNDOCK and DOCKINGSTATE cases bring
        // back what the record asks for.
        mdlWindow_setNETDockable(dialog, !edge);
        // The reorder is queued when the dialog already sits at the edge being asked about, not
        // while it is merely on the way there.
        if (edge && gSettings.config.bToolsReorderAllWindows && mdlWindow_dockPositionGet(dialog) == position)
            mdlDialog_cmdNumberQueue(false, DRAFTCMD_REORDER_WINDOWS, nullptr, 0);
        if (r)
            m->u.dockedExtent.width = r->iMenuBarWidth;
        m->u.dockedExtent.height = int(mdlDialog_fontHeight(dialog) * 1.5);
        draftDialog_makeCurrent(dialog);
        break;
    }
    case DIALOG_MESSAGE_WINDOWMOVING: adaptToSize(m); break;
    case DIALOG_MESSAGE_BEFOREUNDOCK:
        draftDialog_makeCurrent(dialog);
        if (DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog); r && r->iNETDockable)
            mdlWindow_setNETDockable(dialog, true);
        draftDialog_update(dialog);
        break;
    case DIALOG_MESSAGE_DOCKINGSTATE:
        draftDialog_makeCurrent(dialog);
        if (m->u.dockingState.state == 2)
            if (DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog))
                mdlWindow_setNETDockable(dialog, r->iNETDockable != 0);
        break;
    case DIALOG_MESSAGE_AUTOHIDESTATE: break;
    default: m->msgUnderstood = false; break;
    }
}

}  // namespace

void draftHooks_pulldownButton(DialogItemMessage* m)
{
    if (!m)
        return;
    if (m->messageType != DITEM_MESSAGE_BUTTON || m->u.button.buttonNumber != BUTTON_DATA) {
        m->msgUnderstood = false;
        return;
    }
    m->msgUnderstood = true;
    MSDialog* dialog = m->db;
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(dialog->dialogId);
    DialogMenu* menu = nullptr;
    int position = -1;
    if (mdlDialog_menuBarGetSelection(bar, &menu, &position) != SUCCESS)
        return;
    DialogMenuItem* item = mdlDialog_menuBarGetItem(menu, position);
    if (!item)
        return;
    TLLIB_SYMBOLOGYFEATURE* tree = gSettings.featureTableRoot;
    // An item with a key-in stands for a feature to draft; one without belongs to a group and is
    // handled below.
    if (!item->unparsed.empty()) {
        draft_clearChain();
        DRAFT_SETTINGS& d = draft();
        // The active name and key-in are taken from the menu item, cut to 127 and 4095 characters.
        // The call below still gets the full texts, together with the feature of that id if the
        // tree has one.
        draft_copyField(d.cActiveFeatureNameA, sizeof(d.cActiveFeatureNameA),
                        tlConv_toNarrow(cut(item->label, LABEL_LIMIT)).c_str());
        draft_copyField(d.cActiveKeyinA, sizeof(d.cActiveKeyinA),
                        tlConv_toNarrow(cut(item->unparsed, KEYIN_LIMIT)).c_str());
        d.iActiveFeatureID = item->id;
        draft_callByFeature(dialog, tree, feature_getById(tree, item->id), item->label.c_str(), item->unparsed.c_str(),
                            item->id);
        return;
    }
    TLLIB_SYMBOLOGYFEATURE* group = feature_getById(tree, item->id);
    if (!group || !(group->flags & FEATURE_FLAG_GROUP))
        return;
    draft_clearChain();
    draft_setActiveFeature(group);
    // A command is recognised by its place in the menu together with its icon or command number.
    // The place alone is not enough, as an ordinary entry can stand there too.
    if (position == 0 && (item->iconId == 39116 || item->commandNumber == CMD_DRAFTING_TEAROFF))
        flipGroupFlag(group, FEATURE_FLAG_EXPANDED);
    else if (position == 1 && ((item->iconId == 39380 && item->label == u"Convert to Dropdown") ||
                               item->commandNumber == CMD_DRAFTING_DROPDOWN_TOGGLE))
        draftDropdown_setFlag(group, DROPDOWN_FLIP, true);
    else if (position == 2 && (item->iconId == 39117 || item->commandNumber == CMD_DRAFTING_HIDE))
        flipGroupFlag(group, FEATURE_FLAG_HIDDEN);
    else if (feature_isDropdown(group))
        draftDropdown_draft(dialog, group, draftDialog_getSettings(dialog));
}

namespace {
// The balloon of a feature list or tree: the description of the feature in
// the row under the pointer.
void showDescription(DialogItemMessage* m)
{
    RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!item)
        return;
    // Outside the rows, or on a row without a feature, the balloon text is set to empty, so the
    // text of the previous row does not linger.
    const TLLIB_SYMBOLOGYFEATURE* f =
        m->u.balloon.row >= 0 ? featureListBox_getFeatureByRow(item, m->u.balloon.row) : nullptr;
    mdlDialog_rItemBalloonTextSet(item, f ? tlConv_fromNarrow(f->settings.description).c_str() : u"");
}
}  // namespace

void draftHooks_listBox(DialogItemMessage* m)
{
    if (!m)
        return;
    MSDialog* dialog = m->db;
    m->msgUnderstood = true;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE: {
        int index = draftDialog_getIndex(dialog);
        // A dialog without a record index falls back to 0, which keeps the active index usable as
        // an array index.
        draft().iActiveArrayIndex = index < 0 ? 0 : index;
        if (r)
            featureListBox_update(draftDialog_getTree(r), m->dialogItemP->rawItemP, FEATURE_LIST_MODE_DRAFTING,
                                  &r->ulFeatureFlagMask, &r->iFeatureTypes,
                                  r->cStringFilterA[0] ? r->cStringFilterA : nullptr, r->iFilterMode, false,
                                  r->iShowEmptyGroups != 0, false, false);
        draftDialog_updateByFeature(dialog, nullptr, draft().iActiveMenuType, 0);
        break;
    }
    case DITEM_MESSAGE_DESTROY:
        // The list's rows go with the list.
        if (ListModel* model = tlListObject_getFromListBox(m->dialogItemP->rawItemP)) {
            // The list lets go of the model before the model is destroyed, so it is not left
            // pointing at freed rows.
            tlListObject_setForListBox(m->dialogItemP->rawItemP, nullptr, 1);
            tlListObject_destroy(model);
        }
        break;
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ROWBUTTON: {
        draftDialog_makeCurrent(dialog);
        bool released = m->u.button.buttonTrans == BUTTONTRANS_UP;
        bool doubleClick = released && m->u.button.clickCount == 2;
        // A single click counts when that setting is 1 and no modifier key is held, so clicks that
        // extend a selection do not draft. A double click works in either setting.
        bool singleClick = released && m->u.button.clickCount == 1 && m->u.button.qualifierMask == 0 &&
                           draft().biSingleClickActivate == 1;
        if (doubleClick || singleClick) {
            // The selection is read in this call, so it can be reset only afterwards.
            activateSelected(dialog, r);
            if (singleClick)
                mdlDialog_listBoxSelectCells(m->dialogItemP->rawItemP, 0, -1, -1, -1, false, false);
        }
        mdlDialog_itemsSynch(dialog);
        break;
    }
    case DITEM_MESSAGE_STATECHANGED: {
        draftDialog_makeCurrent(dialog);
        // Starting at -1 searches from the top. With nothing selected, the active id stays what it
        // was.
        int row = -1;
        int selected = featureListBox_getNextSelectedId(m->dialogItemP->rawItemP, nullptr, nullptr, &row);
        if (selected > 0)
            draft().iActiveFeatureID = selected;
        int count = 0;
        TLLIB_SYMBOLOGYFEATURE* f = draftDialog_getFirstSelectedFeature(dialog, draftDialog_getTree(r), &count);
        draftDialog_updateByFeature(dialog, f, draft().iActiveMenuType, count);
        break;
    }
    case DITEM_MESSAGE_BALLOON: showDescription(m); break;
    default: m->msgUnderstood = false; break;
    }
}

void draftHooks_textHook(DialogItemMessage* m)
{
    if (!m)
        return;
    MSDialog* dialog = m->db;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    m->msgUnderstood = true;
    // The hook serves two items: the history combo box and the text field for the filter itself.
    bool history = idOf(m) == DRAFT_FILTER_HISTORY_ID;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (history)
            mdlDialog_comboBoxSetListModelP(item, readHistory());
        else if (r && item) {
            bool changed = false;
            mdlDialog_rItemValueSet(&changed, item, MSValueDescr(tlConv_fromNarrow(r->cStringFilterA).c_str()));
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (history) {
            ListModel* model = mdlDialog_comboBoxGetListModelP(item);
            // The rows are saved while the model still exists; then it is taken from the combo box
            // and destroyed.
            writeHistory(model);
            mdlDialog_comboBoxSetListModelP(item, nullptr);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_FOCUSOUT:
        // Leaving the field is what puts a filter into the history, so the steps of typing are not
        // recorded one by one. An empty filter is not added.
        if (!history && r && r->cStringFilterA[0])
            if (DialogItem* combo = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, DRAFT_FILTER_HISTORY_ID, 0)) {
                ListModel* model = mdlDialog_comboBoxGetListModelP(combo->rawItemP);
                Text text = tlConv_fromNarrow(r->cStringFilterA);
                std::vector<Text> rows = rowsOf(model);
                if (model && std::find(rows.begin(), rows.end(), text) == rows.end()) {
                    ListRow* row = mdlListRow_create(model);
                    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), text.c_str(), true);
                    // Inserted at index 0, which keeps the newest filter on top and the separator
                    // and Clear History rows at the end.
                    mdlListModel_insertRow(model, row, nullptr, 0);
                }
            }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!r || !item)
            break;
        if (history) {
            ListModel* model = mdlDialog_comboBoxGetListModelP(item);
            int index = mdlDialog_comboBoxGetCurrentIndex(item);
            std::vector<Text> rows = rowsOf(model);
            if (index < 0 || index >= int(rows.size()))
                break;
            if (rows[size_t(index)] == CLEAR_HISTORY) {
                // Removes from the top until the two fixed rows remain; the filter is then emptied
                // as well.
                while (mdlListModel_getRowCount(model) > 2)
                    mdlListModel_removeRowAtIndex(model, 0, true);
                setFilter(dialog, r, Text());
            } else if (rows[size_t(index)] != u"-")
                setFilter(dialog, r, cut(rows[size_t(index)], 63));
        } else {
            MSValueDescr value;
            mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex);
            // Filters again with each reported change of the text; a missing value counts as an
            // empty filter.
            setFilter(dialog, r, value.GetWString() ? Text(value.GetWString()) : Text());
        }
        mdlDialog_itemsSynch(dialog);
        break;
    default: m->msgUnderstood = false; break;
    }
}

namespace {
// The points of the two-point line placement.
struct LineState
{
    DPoint3d points[2];
    // 0 while the start point is awaited and 1 while the end point is. It doubles as the index of
    // the next point, so it must be back at 0 before another line begins.
    int count = 0;
    int view = 0;
};
LineState& lineState()
{
    // Static, because the data point, reset and dynamics functions are separate calls that have to
    // see the same points.
    static LineState s;
    return s;
}

// Displays (and with add, adds to the active model) the line between the two points.
void showLine(const DPoint3d* points, int drawMode, bool add)
{
    MSElement element;
    if (mdlLine_create(&element, nullptr, points) != SUCCESS)
        return;
    MSElementDescr* descriptor = nullptr;
    if (mdlElmdscr_new(&descriptor, nullptr, &element) != SUCCESS)
        return;
    mdlElmdscr_display(descriptor, mdlModelRef_getActive(), drawMode);
    if (add)
        mdlElmdscr_add(descriptor);
    // The descriptor is freed whether or not it was added, because it is created anew on each
    // call.
    mdlElmdscr_freeAll(&descriptor);
}
}  // namespace

void draftHooks_lineDataPoint(const DPoint3d* point, int view)
{
    LineState& s = lineState();
    if (!point)
        return;
    // The first point goes to index 0 and returns early, the second goes to index 1 and completes
    // the line. The count is then set back, so the index stays within the two places.
    s.points[s.count++] = *point;
    s.view = view;
    if (s.count == 1) {
        mdlOutput_prompt(u"Define end point");
        return;
    }
    showLine(s.points, DRAW_MODE_Normal, true);
    // Reset before the command restarts, so that the next data point is taken as a start point.
    s.count = 0;
    mdlOutput_prompt(u"Define start point");
    mdlState_restartCurrentCommand();
}

// Drops a start point already given; without it, the next data point would finish a line the user
// gave up.
void draftHooks_lineReset() { lineState().count = 0; }

void draftHooks_lineDynamics(const DPoint3d* point, int /*view*/, int drawMode)
{
    LineState& s = lineState();
    // There is a line to show just between the first and second point. The moving end is kept in a
    // local array, so the stored points stay untouched.
    if (s.count != 1 || !point)
        return;
    const DPoint3d points[2] = {s.points[0], *point};
    showLine(points, drawMode, false);
}

namespace {
// The language labels of the bilingual text dialog's two texts.
Text languageLabel(const TChar* configured, const char16_t* fallback)
{
    // A label that is null or empty gives way to the fallback.
    return configured && configured[0] ? Text(configured) : Text(fallback);
}

// The preview of the pair being typed, at the pointer: taken away (before a
// key changes a text) or drawn (after it), while no placed pair is edited.
void previewTypedPair(MSDialog* dialog, int drawMode)
{
    DraftTextSettings& r = gSettings.draftText;
    DPoint3d pointer{};
    int view = 0;
    // A file position other than 0 marks a placed pair being edited, for which no preview is
    // drawn.
    if (r.ulFilePos != 0 || mdlState_getPointer(&pointer, &view) != SUCCESS)
        return;
    tlParams_getActiveDouble(&r.Angle, ACTIVEPARAM_ANGLE);
    draftText_addPoint(&r, &pointer);
    // The texts are read from the items on each call. The erase before a key thus rebuilds the
    // pair with the old text, and the draw after it uses the new one.
    tlDialog_getMLTextA(dialog, DRAFTTEXT_FIRST_TEXT_ID, r.String1, DRAFTTEXT_STRING_SIZE);
    tlDialog_getMLTextA(dialog, DRAFTTEXT_SECOND_TEXT_ID, r.String2, DRAFTTEXT_STRING_SIZE);
    // The preview's markers are not typed text: the build works on a copy.
    auto preview = std::make_unique<DraftTextSettings>(r);
    MSElementDescr* pair = nullptr;
    if (draftText_buildTextElmDSP(&pair, preview.get(), view, true) == TLLIB_SUCCESS && pair)
        mdlElmdscr_display(pair, mdlModelRef_getActive(), drawMode);
    mdlElmdscr_freeAll(&pair);
}
}  // namespace

void draftHooks_labelLanguageTexts(MSDialog* dialog)
{
    // The table ties each text item to its configured label and its fallback; an item the dialog
    // does not have is skipped.
    const struct
    {
        int id;
        const TChar* configured;
        const char16_t* fallback;
    } texts[] = {
        {DRAFTTEXT_FIRST_TEXT_ID, gSettings.config.sBilingualLanguage1, u"French:"},
        {DRAFTTEXT_SECOND_TEXT_ID, gSettings.config.sBilingualLanguage2, u"English:"},
    };
    for (const auto& t : texts)
        if (DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_MLText, t.id, 0) : nullptr)
            item->rawItemP->label = languageLabel(t.configured, t.fallback);
}

void draftHooks_enterTextCombo(DialogItemMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    // The hook acts for its items in the host's tool settings only.
    const bool toolSettings = m->dialogId == TOOLSETTINGS_DIALOG_ID;
    const int id = idOf(m);
    const bool languageText = id == DRAFTTEXT_FIRST_TEXT_ID || id == DRAFTTEXT_SECOND_TEXT_ID;
    DraftTextSettings& r = gSettings.draftText;
    switch (m->messageType) {
    case DITEM_MESSAGE_STATECHANGED:
        if (!toolSettings || !m->u.stateChanged.changed)
            break;
        // Switching either toggle off discards the points collected so far, so that placement
        // starts over.
        if ((id == DRAFTTEXT_DIMENSION_TOGGLE_ID && !r.DimToggle) || (id == DRAFTTEXT_PLACE_TOGGLE_ID && !r.PlaceOpt))
            r.NumPoints = 0;
        draftText_updateBilingualTextDialog(m->db, r.ulFilePos != 0);
        break;
    case DITEM_MESSAGE_ALLCREATED:
        if (!toolSettings || !languageText)
            break;
        // Done once all items exist, as the labels are written into the items themselves.
        draftHooks_labelLanguageTexts(m->db);
        draftText_updateBilingualTextDialog(m->db, r.ulFilePos != 0);
        break;
    case DITEM_MESSAGE_KEYSTROKE:
        if (toolSettings && languageText)
            previewTypedPair(m->db, DRAW_MODE_TempErase);
        break;
    case DITEM_MESSAGE_KEYSTROKEDONE:
        if (languageText)
            previewTypedPair(m->db, DRAW_MODE_TempDraw);
        break;
    case DITEM_MESSAGE_DESTROY: break;
    default: m->msgUnderstood = false; break;
    }
}

namespace {
constexpr int TREE_GROUP_ICON = 39356;
constexpr int TREE_DROPDOWN_ICON = 39381;
constexpr int TREE_OTHER_GROUP_ICON = -6801;
constexpr int TREE_GROUP_OPEN_ICON = 39355;
constexpr int TREE_DROPDOWN_OPEN_ICON = 39380;
constexpr int TREE_OTHER_GROUP_OPEN_ICON = -6802;

TLLIB_SYMBOLOGYFEATURE* treeNodeFeature(TreeNode* node)
{
    MSValueDescr value;
    if (!node || mdlTreeNode_getValue(node, value) != SUCCESS)
        return nullptr;
    // A node without a feature, such as the root, leads to null, which draftHooks_fillTreeNode
    // reads as the top of the feature table.
    return static_cast<TLLIB_SYMBOLOGYFEATURE*>(value.GetPointer());
}

int treeIconOf(const TLLIB_SYMBOLOGYFEATURE* f)
{
    if (!(f->flags & FEATURE_FLAG_GROUP))
        return feature_getIconByType(f->flags, f->settings.featureType, false, false);
    // The drop-down flag is tested first, so it decides the icon at the top level as well as below
    // it.
    if (f->flags & FEATURE_FLAG_DROPDOWN)
        return TREE_DROPDOWN_ICON;
    return f->parent ? TREE_GROUP_ICON : TREE_OTHER_GROUP_ICON;
}

// The icon an expanded group shows in place of its closed one (0: none).
int treeOpenIconOf(const TLLIB_SYMBOLOGYFEATURE* f)
{
    if (!(f->flags & FEATURE_FLAG_GROUP))
        return 0;
    if (f->flags & FEATURE_FLAG_DROPDOWN)
        return TREE_DROPDOWN_OPEN_ICON;
    return f->parent ? TREE_GROUP_OPEN_ICON : TREE_OTHER_GROUP_OPEN_ICON;
}
}  // namespace

void draftHooks_fillTreeNode(const DRAFT_DIALOG_SETTINGS* r, TreeModel* model, TreeNode* node)
{
    // Children are added once, when a node is first needed. Without the check, a second query for
    // the same row would add them again.
    if (!node || mdlTreeNode_areChildrenPopulated(node))
        return;
    TLLIB_SYMBOLOGYFEATURE* feature = treeNodeFeature(node);
    TLLIB_SYMBOLOGYFEATURE* first = feature ? feature->firstChild : gSettings.featureTableRoot;
    for (TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next) {
        // Without a record no filter applies and all features at this level are added.
        if (r && !featureListBox_isFeatureShown(f, nullptr, false, false, &r->ulFeatureFlagMask, &r->iFeatureTypes,
                                                r->cStringFilterA[0] ? r->cStringFilterA : nullptr, r->iFilterMode,
                                                false, 0, FEATURE_LIST_MODE_DRAFTING))
            continue;
        bool group = (f->flags & FEATURE_FLAG_GROUP) != 0;
        TreeNode* child = mdlTreeNode_create(model, group);
        MSValueDescr value;
        // The node holds the address of the feature and no copy, so the feature has to exist as
        // long as the tree uses it.
        value.SetPointer(f);
        mdlTreeNode_setValue(child, value, false);
        ListCell* cell = mdlTreeNode_getCellAtIndex(child, 0);
        Text label =
            f->settings.featureType == FEATURE_TYPE_SEPARATOR ? Text(u"-") : tlConv_fromNarrow(f->settings.name);
        mdlListCell_setDisplayText(cell, label.c_str());
        mdlTreeCell_setIcons(cell, RTYPE_Icon, treeIconOf(f), treeOpenIconOf(f), nullptr);
        mdlTreeNode_addChild(node, child);
    }
    // Set even when the filter let no child through, so that an empty node is not searched again.
    mdlTreeNode_setChildrenPopulated(node, true);
}

void draftHooks_tree(DialogItemMessage* m)
{
    if (!m)
        return;
    MSDialog* dialog = m->db;
    draftDialog_makeCurrent(dialog);
    m->msgUnderstood = true;
    RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE: {
        TreeModel* model = mdlTreeModel_create(1);
        TreeNode* root = mdlTreeNode_create(model, true);
        mdlListCell_setDisplayText(mdlTreeNode_getCellAtIndex(root, 0), u"Loaded Tables");
        mdlTreeCell_setIcons(mdlTreeNode_getCellAtIndex(root, 0), RTYPE_Icon, TREE_GROUP_ICON, TREE_GROUP_OPEN_ICON,
                             nullptr);
        mdlTreeModel_setRootNode(model, root);
        // Only the first level is filled here, and just when the list part is shown and a table is
        // loaded; deeper levels wait for QUERYROW.
        if (r && r->iListBox && gSettings.featureTableRoot)
            draftHooks_fillTreeNode(r, model, root);
        mdlTreeNode_expand(root);
        mdlDialog_treeSetTreeModelP(item, model);
        draftDialog_updateByFeature(dialog, nullptr, draft().iActiveMenuType, 0);
        break;
    }
    case DITEM_MESSAGE_DESTROY:
        if (TreeModel* model = mdlDialog_treeGetTreeModelP(item)) {
            // Taken off the item before it is destroyed, so that the tree does not refer to a
            // freed model.
            mdlDialog_treeSetTreeModelP(item, nullptr);
            mdlTreeModel_destroy(model, false);
        }
        break;
    case DITEM_MESSAGE_BUTTON: mdlDialog_itemsSynch(dialog); break;
    case DITEM_MESSAGE_QUERYROW:
        if (m->u.queryRow.flag == 1)
            if (TreeModel* model = mdlDialog_treeGetTreeModelP(item))
                draftHooks_fillTreeNode(r, model, mdlTreeModel_getDisplayRowAtIndex(model, m->u.queryRow.row));
        break;
    case DITEM_MESSAGE_STATECHANGED: break;
    case DITEM_MESSAGE_BALLOON: showDescription(m); break;
    default: m->msgUnderstood = false; break;
    }
}
