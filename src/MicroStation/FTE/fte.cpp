// fte: the feature table editor's key-ins that open it and change its tree.
#include "fte.h"

#include <string>
#include <vector>

#include "conformDialog.h"
#include "dialog.h"
#include "draftTypes.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "ftm.h"
#include "ftmClose.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "server.h"
#include "tlConv.h"
#include "tlList.h"
#include "tlStringArray.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsDrawingScale.h"

namespace {
// Main dialogs that make the editor open read-only at once (conform and the
// report generator).
constexpr int MAIN_DIALOGS[] = {FTEDIALOG_ID, 30, 32};
// The menus removed from a read-only editor's menu bar.
constexpr int EDITING_MENUS[] = {30510, 30511, 30570};

bool anyMainDialogOpen()
{
    // The editor's own dialog is in the array too, so an open editor counts as a main dialog.
    for (int id : MAIN_DIALOGS)
        if (mdlDialog_find(id, nullptr))
            return true;
    return false;
}

bool draftDialogOpen() { return mdlDialog_find(DRAFT_DIALOG_FIRST_ID, nullptr) != nullptr; }

// Runs the manager's load flow; false when it failed or was cancelled (the
// drafting dialogs are then opened again).
bool loadTables(bool edit)
{
    // The windows are closed before the load flow starts, so a failed or cancelled load has to
    // bring the drafting dialogs back through the loaded hook below.
    dialog_closeAllWindows(true, false);
    const TChar* title = edit ? u"Feature Table Manager: Edit Table" : u"Feature Table Manager: View Tables";
    if (ftm_checkFeatureTable(title, 0, 0, 1, 0, 0, edit ? 1 : 0, 0) == TLLIB_SUCCESS)
        return true;
    featureTable_runLoadedHook();
    return false;
}

// Whether the editor may open at once read-only (else the load flow runs).
bool openReadOnlyAtOnce(bool readOnly, bool edit)
{
    // With no tree loaded there is nothing to show, so even a read-only request has to go through
    // the load flow.
    if (!gSettings.featureTableRoot)
        return false;
    if (readOnly)
        return true;
    // A user who may edit and has only drafting dialogs open gets the load flow instead, after
    // those dialogs are closed. With dialog 30 open as well, this is skipped and the last line
    // returns true: the editor then opens read-only over the loaded tree.
    if (edit && !anyMainDialogOpen() && draftDialogOpen()) {
        dialog_closeAllWindows(true, true);
        return false;
    }
    // With neither kind of dialog open the result is false, so the tables are chosen anew although
    // a tree is loaded.
    return anyMainDialogOpen() || draftDialogOpen();
}

void removeEditingMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTEDIALOG_ID);
    // The menus keep their place in the bar and have their items disabled, whereas the popup below
    // is emptied altogether. The items are taken by reference because the menu's own records must
    // change, not copies of them.
    for (int id : EDITING_MENUS)
        if (DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(bar, id))
            for (DialogMenuItem& item : menu->items)
                mdlDialog_menuItemSetEnabled(&item, false);
    DialogMenuBar* popup = mdlDialog_menuBarGetDialogP(FTEDIALOG_POPUP);
    mdlDialog_menuBarClear(popup);
}

void takeUndoCopy()
{
    // The copy is a head whose children are copies of the table roots.
    featureTable_destroyList(&gSettings.featureTableUndoCopy);
    // One copy is kept at a time, hence the destroy above. A caller that has made the old copy the
    // live tree must set featureTableUndoCopy to null before calling, as fte_undoAllKeyin does, or
    // that destroy would free the live tree.
    gSettings.featureTableUndoCopy =
        gSettings.featureTableRoot ? feature_copyChainWithSiblings(gSettings.featureTableRoot) : nullptr;
    featureTable_addListIds(gSettings.featureTableRoot);
}

void openEditor(bool readOnly)
{
    char flag = readOnly ? 1 : 0;
    // The mode is stored before the dialog is opened, so code that runs during the opening already
    // finds it. fte_openEditorKeyin reads it back by calling the same function without an
    // argument.
    fteDialog_openedReadOnly(&flag);
    MSDialog* editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
    if (!editor || !fteDialog_getDBP())
        return;
    // The right to edit is asked for again here rather than taken from readOnly, so the menus
    // follow the same test as the tree commands.
    if (!tools_allowFeatureEdit())
        removeEditingMenus();
    featureTable_initialise();
    double scale = 1;
    // The scale itself is not used; only whether it could be read matters, and the prompt check
    // runs when it could not.
    if (toolsDrawingScale_get(&scale, nullptr, nullptr, false, mdlModelRef_getActive()) != TLLIB_SUCCESS)
        toolsDrawingScale_checkForScalePrompt();
}
}  // namespace

int fte_openEditorKeyin(const TChar* argument)
{
    // A failed login leaves before anything is touched, the undo copy included.
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    // Only the first character counts: "1" and "10" both ask for read-only, while null and an
    // empty argument do not.
    bool readOnly = argument && argument[0] == u'1';
    UserPrivilege rights = gSettings.userProfile.privileges;
    bool edit = (rights & USERPRIV_MODIFY_STANDARD) != 0;
    // The right to modify is enough by itself; the right to view is looked at only when it is
    // absent.
    if (!edit && !(rights & USERPRIV_VIEW_STANDARD))
        errorMsg_noPrivilege(u"View Feature Tables");
    else {
        if (MSDialog* open = fteDialog_getDBP()) {
            if (fteDialog_openedReadOnly() == readOnly)
                mdlWindow_toFront(open);
            else
                mdlDialog_close(open);
        }
        // The pointer is asked for again because the block above may have just closed the editor.
        // An editor that was only brought forward is still there, and nothing is opened a second
        // time.
        if (!fteDialog_getDBP()) {
            bool atOnce = openReadOnlyAtOnce(readOnly, edit);
            // Opening at once is read-only whatever the argument says; the mode asked for is used
            // only after a load. For example, a user with the modify right and no argument, with
            // dialog 30 open over a loaded tree, gets openEditor(true).
            if (atOnce)
                openEditor(true);
            else if (loadTables(edit))
                openEditor(readOnly);
        }
    }
    takeUndoCopy();
    return TLLIB_SUCCESS;
}

// ---- tree commands ------------------------------------------------------------------------
namespace {
constexpr int CLIPBOARD_COPY = 1;
constexpr int CLIPBOARD_CUT = 2;

// The list box when editing is allowed, else null; the filter is emptied.
RawItemHdr* editableList()
{
    // The filter goes before the right to edit is checked, so it is emptied even when null is
    // returned.
    fteDialog_clearFilter();
    return tools_allowFeatureEdit() ? fteDialog_getListBoxP() : nullptr;
}

void clearFlagged()
{
    // The walk covers every loaded table. Since the flag is the clipboard, this also empties the
    // clipboard.
    featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_clearFlag, FEATURE_FLAG_FLAGGED);
}

void refresh()
{
    dialog_refreshAllFeatureListBoxes();
    RawItemHdr* list = fteDialog_getListBoxP();
    // With no row selected the editor's items are left as they were, which is the case after a cut
    // or copy has deselected its rows.
    if (list && featureListBox_getSelectedFeature(list, 0))
        fteDialog_updateItems(fteDialog_getDBP(), true);
}

void deselectAll(RawItemHdr* list)
{
    if (list)
        mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, true);
}

// The flagged features whose parent is not flagged (the roots of the clipboard).
void collectFlaggedTops(TLLIB_SYMBOLOGYFEATURE* first, std::vector<TLLIB_SYMBOLOGYFEATURE*>& out)
{
    // A flagged feature is taken without going into its children, because pasting or deleting it
    // deals with its whole branch. If group G and its children A and B are flagged, and so is C
    // inside an unflagged group, the result is G and C. Going into G as well would paste A and B
    // twice, or delete them after their group.
    for (TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next) {
        if (f->flags & FEATURE_FLAG_FLAGGED)
            out.push_back(f);
        else
            collectFlaggedTops(f->firstChild, out);
    }
}

// Nothing is copied here. The clipboard is the flag on the live features plus the stored mode, and
// fte_pasteRowsKeyin finds the sources by walking the tree. Whatever clears the flags therefore
// loses the clipboard.
int clip(int mode)
{
    RawItemHdr* list = editableList();
    if (!list)
        return TLLIB_SUCCESS;
    gSettings.dialog.fte.iClipboardMode = mode;
    // The flags of an earlier cut or copy are dropped first, otherwise the next paste would take
    // both selections.
    clearFlagged();
    for (TLLIB_SYMBOLOGYFEATURE* feature : fte_selectedFeatures(list)) {
        // This ends the walk instead of skipping one row. With rows of ids 0, 4 and 5 selected, a
        // cut flags nothing, while a copy flags all three.
        if (mode == CLIPBOARD_CUT && feature->id == 0)
            break;
        feature->flags |= FEATURE_FLAG_FLAGGED;
        // A feature without a parent is a table root and is treated as a group. Flagging
        // everything below it lets the paste recognise a target anywhere inside the cut branch,
        // not just at its top.
        if (feature->flags & FEATURE_FLAG_GROUP || !feature->parent)
            featureTable_modifyFeatureList(feature->firstChild, featureFunc_setFlag, FEATURE_FLAG_FLAGGED);
    }
    deselectAll(list);
    refresh();
    mdlState_startDefaultCommand();
    return TLLIB_SUCCESS;
}

int move(int direction)
{
    RawItemHdr* list = editableList();
    if (list)
        feature_moveSelections(fteDialog_getDBP(), list, direction);
    // The direction is reset even when there was no list to work on, and the editor's items are
    // then synchronised so that they show the reset value.
    gSettings.dialog.feature.iMoveDirection = -1;
    if (MSDialog* editor = fteDialog_getDBP())
        mdlDialog_itemsSynch(editor);
    return TLLIB_SUCCESS;
}
}  // namespace

// The result holds pointers to the tree's own features, not copies, so an entry is valid only as
// long as its feature exists. Because the rows are gathered before the caller acts, the caller may
// change or deselect the list box while it goes through them.
std::vector<TLLIB_SYMBOLOGYFEATURE*> fte_selectedFeatures(RawItemHdr* list)
{
    std::vector<TLLIB_SYMBOLOGYFEATURE*> out;
    // The search starts from row -1, before the first row, and ends when no further id is
    // returned. The null test comes first in the condition, so a null list gives an empty result.
    // A selected row without a feature is passed over.
    for (int row = -1; list && featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0;)
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row))
            out.push_back(feature);
    return out;
}

int fte_copyRowsKeyin(const TChar*) { return clip(CLIPBOARD_COPY); }

int fte_cutRowsKeyin(const TChar*) { return clip(CLIPBOARD_CUT); }

namespace {
void showMissingChains(TChar** names, int count)
{
    TChar* text = nullptr;
    tlStringDynamic_addV(&text,
                         u"WARNING: %d chained features cannot be located.\nEither you do not have all of the required "
                         u"feature tables loaded or these features reference other features that no longer exist."
                         u"\n\nThe features with missing chains are listed below:\n\n",
                         count);
    for (int i = 0; i < count; ++i)
        tlStringDynamic_addV(&text, u"%s\n", names[i]);
    mdlDialog_openMessageBox(MSGBOX_WARNING, text, MSGBOX_ICON_Warning);
    tlStringDynamic_free(&text);
}

// After the copies of a cut are pasted under newParent: the cut sources
// go (without the group question) and every chained action that named a
// moved feature is pointed at its new place, the user agreeing per calling
// feature; the chains that lead nowhere are listed.
void moveCutSources(const std::vector<TLLIB_SYMBOLOGYFEATURE*>& sources, TLLIB_SYMBOLOGYFEATURE* newParent)
{
    // The order of the steps matters. The names are collected while the flagged sources are still
    // in the tree, then the sources are deleted, the ids are renumbered, and only then are the
    // chains remapped.
    TChar** oldNames = nullptr;
    TChar** newNames = nullptr;
    int oldCount = 0, newCount = 0;
    // Without a new parent no names are collected, oldCount stays 0 and the remapping below is
    // skipped.
    if (newParent)
        featureTable_modifyFeaturesByFlagV(gSettings.featureTableRoot, featureFunc_collectChainNames, false,
                                           FEATURE_FLAG_FLAGGED, &oldNames, &newNames, newParent, &oldCount, &newCount);
    // Called with false the function gives the present setting, called with true it stores one.
    // The setting is turned off for the deletions and put back afterwards, so the user's choice
    // for later deletions survives. The other deleting commands do the same.
    int prompt = feature_promptMultiDeleteFlag(0, false);
    feature_promptMultiDeleteFlag(0, true);
    for (TLLIB_SYMBOLOGYFEATURE* source : sources)
        featureFunc_delete(source);
    feature_promptMultiDeleteFlag(prompt, true);
    featureTable_addListIds(gSettings.featureTableRoot);

    // Declared outside the walk and passed by address, so an answer given for all features holds
    // for the calls that follow.
    int forAll = 0;
    TChar** unresolved = nullptr;
    int unresolvedCount = 0;
    if (oldCount > 0)
        featureTable_modifyFeatureListV(featureFunc_remapChain, gSettings.featureTableRoot, oldNames, newNames,
                                        oldCount, newCount, &forAll, &unresolved, &unresolvedCount);
    if (unresolvedCount > 0)
        showMissingChains(unresolved, unresolvedCount);
    // The arrays belong to this function. Each is freed with its own count, which is 0 for one
    // that was never filled.
    tlStringArray_free(&unresolved, unresolvedCount);
    tlStringArray_free(&oldNames, oldCount);
    tlStringArray_free(&newNames, newCount);
}
}  // namespace

int fte_pasteRowsKeyin(const TChar*)
{
    RawItemHdr* list = editableList();
    std::vector<TLLIB_SYMBOLOGYFEATURE*> selected = fte_selectedFeatures(list);
    if (!list || selected.empty())
        return TLLIB_SUCCESS;
    // Only the first selected row is the target; further selected rows have no effect on where the
    // copies go.
    TLLIB_SYMBOLOGYFEATURE* target = selected.front();
    bool cut = gSettings.dialog.fte.iClipboardMode == CLIPBOARD_CUT;
    // A copy may be pasted into its own selection, a cut may not, because its sources are deleted
    // afterwards and the target would go with them.
    if (cut && (target->flags & FEATURE_FLAG_FLAGGED)) {
        mdlDialog_openMessageBox(MSGBOX_INFO, u"WARNING: You cannot cut and paste a selection into itself.",
                                 MSGBOX_ICON_Critical);
        clearFlagged();
        refresh();
        return TLLIB_SUCCESS;
    }
    std::vector<TLLIB_SYMBOLOGYFEATURE*> sources;
    // The sources are listed before the first paste, so copies added below a flagged group are not
    // picked up as sources themselves.
    collectFlaggedTops(gSettings.featureTableRoot, sources);
    if (!sources.empty()) {
        // The cursor is passed by address, so each paste can move it on for the next source while
        // target keeps pointing at the row the user chose.
        TLLIB_SYMBOLOGYFEATURE* cursor = target;
        for (TLLIB_SYMBOLOGYFEATURE* source : sources)
            featureFunc_pasteFeature(source, reinterpret_cast<intptr_t>(&cursor));
        // The parent given here is where the copies went: the target itself when it is a group,
        // else the group that holds the target. The new chain names are built from it.
        if (cut)
            moveCutSources(sources, feature_isGroup(target) ? target : target->parent);
    }
    // This empties the clipboard, so a second paste without a new cut or copy finds no sources.
    clearFlagged();
    featureTable_addListIds(gSettings.featureTableRoot);
    dialog_refreshAllFeatureListBoxes();
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, target, true);
    // A target with children shows its first child as the selected row; one without children is
    // selected itself.
    TLLIB_SYMBOLOGYFEATURE* shown = target->firstChild ? target->firstChild : target;
    featureListBox_selectRowByFeature(gSettings.featureTableRoot, shown, false, true, true, true);
    refresh();
    return TLLIB_SUCCESS;
}

int fte_moveUpKeyin(const TChar*) { return move(FEATURE_MOVE_UP); }

int fte_moveDownKeyin(const TChar*) { return move(FEATURE_MOVE_DOWN); }

int fte_moveTopKeyin(const TChar*) { return move(FEATURE_MOVE_TOP); }

int fte_moveBottomKeyin(const TChar*) { return move(FEATURE_MOVE_BOTTOM); }

int fte_noOperationKeyin(const TChar*) { return TLLIB_SUCCESS; }

int fte_undoAllKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit() || !gSettings.featureTableRoot ||
        !featureTable_areAnyModified(gSettings.featureTableInfoList))
        return TLLIB_SUCCESS;
    fteDialog_clearFilter();
    // The selection is read before the question but belongs to the present tree, so it may be used
    // only until that tree is destroyed below.
    TLLIB_SYMBOLOGYFEATURE* selected = featureListBox_getSelectedFeature(fteDialog_getListBoxP(), 0);
    if (mdlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL,
                                 u"WARNING: This will undo ALL changes made to the active feature tables since they "
                                 u"were opened.\n\nAre you sure you wish to proceed?",
                                 MSGBOX_ICON_Warning) != ACTIONBUTTON_OK)
        return TLLIB_SUCCESS;
    clearFlagged();
    if (selected)
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, selected, false);
    if (TLLIB_SYMBOLOGYFEATURE* head = gSettings.featureTableUndoCopy) {
        // The setting is cleared first, because the copy becomes the live tree and takeUndoCopy
        // would otherwise destroy it.
        gSettings.featureTableUndoCopy = nullptr;
        TLLIB_SYMBOLOGYFEATURE* restored = head->firstChild;
        // The children are detached before the head is freed, so that only the head record goes.
        head->firstChild = nullptr;
        feature_freeRecord(head);
        // The restored roots were children of the head. Their parent has to be null again, both
        // because the head is gone and because a null parent is how this code recognises a table
        // root.
        for (TLLIB_SYMBOLOGYFEATURE* root = restored; root; root = root->next)
            root->parent = nullptr;
        featureTable_destroyList(&gSettings.featureTableRoot);
        gSettings.featureTableRoot = restored;
        // The table records still point to the roots just destroyed and must be linked to the
        // restored ones before anything uses them.
        ftm_resetFeaturesTablePtrs(gSettings.featureTableRoot, gSettings.featureTableInfoList);
        // The former copy is now the live tree, so a fresh one is needed for a later undo.
        takeUndoCopy();
    } else
        featureTable_flush(&gSettings, false);
    featureTable_initialise();
    featureTable_runLoadedHook();
    dialog_refreshAllFeatureListBoxes();
    return TLLIB_SUCCESS;
}

int fte_deleteAllRowsKeyin(const TChar*)
{
    fteDialog_clearFilter();
    if (!tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    if (gSettings.featureTableInfoList && tlList_getSize(gSettings.featureTableInfoList) > 1) {
        mdlDialog_openMessageBox(MSGBOX_ERROR,
                                 u"The 'Delete All Rows' command is disabled when multiple tables are loaded.\n\nUse "
                                 u"'Delete Selected Rows' instead, or open each table for editing individually.",
                                 MSGBOX_ICON_Warning);
        return TLLIB_SUCCESS;
    }
    // The name is copied into a string of its own because the flush below drops the tree it comes
    // from. It passes the name on to the new empty table, with "Untitled" used when there is no
    // root or its name is empty.
    std::u16string name = u"Untitled";
    if (gSettings.featureTableRoot && gSettings.featureTableRoot->settings.name[0]) {
        name = tlConv_fromNarrow(gSettings.featureTableRoot->settings.name);
    }
    // Nothing has been changed up to here, so a close that does not go through leaves the table as
    // it was.
    if (!file_fileClose(0))
        return TLLIB_SUCCESS;
    featureTable_flush(&gSettings, false);
    featureTable_initList(&gSettings, name.c_str());
    if (fteDialog_getListBoxP())
        featureTable_initialise();
    // At most one table was loaded, so the record at index 1 is that of the new empty table. It is
    // marked modified so that the emptying counts as a change.
    if (auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1)))
        info->biModified = 1;
    conformDialog_updateDialog();
    return TLLIB_SUCCESS;
}

namespace {
// The tally of one delete command. The chain check raises skipped and removed through pointers,
// while the delete loop itself keeps deleted and aborted.
struct DeleteCounts
{
    int skipped = 0;
    int removed = 0;
    int deleted = 0;
    bool aborted = false;
};

// Asks about the chains that name the feature; false when the user aborts.
// *keep is set when the feature is to stay.
bool askChains(TLLIB_SYMBOLOGYFEATURE* feature, int* forAll, int* choice, DeleteCounts& counts, bool* keep)
{
    TChar* name = nullptr;
    feature_buildFullPathNameExt(&name, feature, true, true);
    // The chain check reports a feature that is to stay only by raising the count. If skipped goes
    // from 2 to 3 during the walk, the feature is kept.
    int skippedBefore = counts.skipped;
    // The walk returns the feature at which the callback stopped it, which here means the user
    // aborted; null means that the whole tree was checked. The null arguments are cast because
    // variadic arguments are not converted, and the callback must read exactly the types that were
    // passed.
    TLLIB_SYMBOLOGYFEATURE* stopped = featureTable_modifyFeatureListV(
        featureFunc_checkChainOnDelete, gSettings.featureTableRoot, gSettings.featureTableRoot, forAll, choice,
        &counts.skipped, &counts.removed, static_cast<TChar***>(nullptr), static_cast<int*>(nullptr),
        static_cast<const TChar*>(name));
    tlStringDynamic_free(&name);
    *keep = counts.skipped > skippedBefore;
    return stopped == nullptr;
}

void showDeleteSummary(const DeleteCounts& counts)
{
    // When nothing was counted and nothing aborted, no box is shown at all.
    if (!counts.skipped && !counts.removed && !counts.deleted && !counts.aborted)
        return;
    TChar* text = nullptr;
    if (counts.skipped > 0)
        tlStringDynamic_addV(&text, u"%s %d\n", u"Features skipped due to dependency chains:", counts.skipped);
    if (counts.removed > 0)
        tlStringDynamic_addV(&text, u"%s %d\n", u"Features with dependency chains removed:", counts.removed);
    // An abort at the very first feature still gives a box, with "Features deleted: 0".
    if (counts.deleted > 0 || counts.aborted)
        tlStringDynamic_addV(&text, u"%s %d\n", u"Features deleted:", counts.deleted);
    mdlDialog_openMessageBox(MSGBOX_INFO, text ? text : u"", MSGBOX_ICON_Information);
    tlStringDynamic_free(&text);
}
}  // namespace

int fte_deleteRowsKeyin(const TChar*)
{
    RawItemHdr* list = editableList();
    if (!list)
        return TLLIB_SUCCESS;
    int prompt = feature_promptMultiDeleteFlag(0, false);
    feature_promptMultiDeleteFlag(0, true);
    DeleteCounts counts;
    // Both live outside the loop, so an answer given for all features also decides the rows that
    // follow without asking again.
    int forAll = 0, choice = FEATURE_CHAIN_KEEP_FEATURE;
    for (TLLIB_SYMBOLOGYFEATURE* feature : fte_selectedFeatures(list)) {
        // The row with id 0 ends the walk, whereas a further root, which has no parent but another
        // id, is only passed over below.
        if (feature->id == 0)
            break;
        if (!feature->parent)
            continue;
        bool keep = false;
        if (!askChains(feature, &forAll, &choice, counts, &keep)) {
            counts.aborted = true;
            break;
        }
        if (keep)
            continue;
        // The table is marked before the deletion, since the feature is needed to find its table
        // and is gone afterwards.
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
        featureFunc_delete(feature);
        ++counts.deleted;
    }
    feature_promptMultiDeleteFlag(prompt, true);
    deselectAll(list);
    featureTable_addListIds(gSettings.featureTableRoot);
    refresh();
    mdlState_startDefaultCommand();
    showDeleteSummary(counts);
    return TLLIB_SUCCESS;
}

int fte_removeDuplicatesKeyin(const TChar*)
{
    fteDialog_clearFilter();
    if (!tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    // The comparison marks duplicates with the same flag as the clipboard. Without this step, rows
    // from an earlier cut or copy would be deleted as duplicates; the price is that a pending
    // clipboard is lost.
    clearFlagged();
    // A result other than null is the feature at which the walk was stopped. A walk that reaches
    // its end gives null, and the deletion then goes ahead without the question.
    bool stopped = featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_compareSymbology,
                                                  reinterpret_cast<intptr_t>(&gSettings)) != nullptr;
    if (stopped && mdlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL, u"Proceed with changes made so far ?",
                                            MSGBOX_ICON_Question) != ACTIONBUTTON_OK) {
        // Declining costs nothing but the flags, because up to here duplicates have only been
        // marked, not deleted.
        clearFlagged();
        refresh();
        return TLLIB_SUCCESS;
    }
    std::vector<TLLIB_SYMBOLOGYFEATURE*> flagged;
    // Only the topmost flagged features are listed, so one inside a flagged group goes with that
    // group and is not deleted twice.
    collectFlaggedTops(gSettings.featureTableRoot, flagged);
    int prompt = feature_promptMultiDeleteFlag(0, false);
    feature_promptMultiDeleteFlag(0, true);
    for (TLLIB_SYMBOLOGYFEATURE* feature : flagged) {
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
        featureFunc_delete(feature);
    }
    feature_promptMultiDeleteFlag(prompt, true);
    featureTable_addListIds(gSettings.featureTableRoot);
    refresh();
    return TLLIB_SUCCESS;
}

int fte_sortKeyin(const TChar*)
{
    RawItemHdr* list = editableList();
    if (!list)
        return TLLIB_SUCCESS;
    // Starting from cancel means that a dialog that ends without setting an action sorts nothing.
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, FTEDIALOG_SORT) != SUCCESS || action != ACTIONBUTTON_OK)
        return TLLIB_SUCCESS;
    bool all = gSettings.dialog.fte.sort.iSelectedOnly == 0;
    if (all)
        featureTable_setModifiedAllTables(gSettings.featureTableInfoList, true);
    else {
        // The sort below receives only the tree, not the list box, so the selection has to be
        // carried over into the tree first.
        featureListBox_getSelections(gSettings.featureTableRoot, list, true, false);
        for (TLLIB_SYMBOLOGYFEATURE* feature : fte_selectedFeatures(list)) {
            featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
            // One selected table root widens the sort to the whole tree. The loop still goes on,
            // so that the tables of the other selected rows are marked modified too.
            all = all || !feature->parent;
        }
    }
    // The sort changes the order of the rows, so the ids are renumbered and the lists refreshed
    // after it.
    featureTable_sortListInGroups(gSettings.featureTableRoot, gSettings.dialog.fte.sort.iSortMethod, all);
    featureTable_addListIds(gSettings.featureTableRoot);
    refresh();
    return TLLIB_SUCCESS;
}
