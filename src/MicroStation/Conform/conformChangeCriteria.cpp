// conformChangeCriteria: the change-criteria dialog.
#include "conformChangeCriteria.h"

#include <cstring>
#include <string>

#include "featureKeyin.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msValueDescr.h"
#include "msWindow.h"

namespace {

// The title and message of the dialog while it is open.
struct CriteriaState
{
    std::u16string title;
    std::u16string message;
    int page = -1;  // the page shown, to tell a real change of the page
};

// One instance, built on first use, is shared by conformChangeCriteria_getSymbology, which fills
// it, and the two dialog hooks, which read it while the modal dialog runs. A nested opening of the
// dialog would overwrite the same title, message and page.
CriteriaState& state()
{
    static CriteriaState s;
    return s;
}

// startPage is the value the tab page list is given once the set pageSet has been loaded into it.
struct PageSet
{
    int featureType;
    int pageSet;
    int startPage;
};

// The editor's pages by feature type.
constexpr PageSet PAGE_SETS[] = {
    {FEATURE_TYPE_CELL, 56011, 2},  {FEATURE_TYPE_LINEAR, 56012, 2},    {FEATURE_TYPE_SHAPE, 56012, 2},
    {FEATURE_TYPE_TEXT, 56013, 1},  {FEATURE_TYPE_DIMENSION, 56014, 6}, {FEATURE_TYPE_NOTE, 56015, 6},
    {FEATURE_TYPE_HATCH, 56017, 1}, {FEATURE_TYPE_SOLID, 56016, 2},
};

DialogItem* item(MSDialog* db, int type, int id) { return mdlDialog_itemGetByTypeAndId(db, type, id, 0); }

// Runs on the dialog's INIT message. For a type without pages the set is 0, so nothing is loaded,
// but the editor items and the message text are still filled in.
void loadPages(MSDialog* db)
{
    int start = -1;
    int set = conformChangeCriteria_pageSet(symbologyDialog.featureType, &start);
    DialogItem* list = item(db, DITEM_TabPageList, CONFORMCHANGECRITERIA_PAGES);
    if (list && set && mdlDialog_tabPageListLoadPages(list->rawItemP, nullptr, set) == SUCCESS) {
        mdlDialog_itemSetValue(db, list->itemIndex, MSValueDescr(static_cast<Int32>(start)));
        // Recording the start page lets the tab hook ignore a state change that reports this same
        // page, as the items are updated just below.
        state().page = start;
    }
    featureTable_updateEditorItems(db, false);
    if (DialogItem* text = item(db, DITEM_MLText, CONFORMCHANGECRITERIA_MESSAGE))
        mdlDialog_itemSetValue(db, text->itemIndex, MSValueDescr(state().message.c_str()));
}

}  // namespace

int conformChangeCriteria_pageSet(int featureType, int* startPage)
{
    // FEATURE_TYPE_TEXT, for example, gives page set 56013 and start page 1. The caller may pass
    // null when it does not want the start page.
    for (const PageSet& p : PAGE_SETS)
        if (p.featureType == featureType) {
            if (startPage)
                *startPage = p.startPage;
            return p.pageSet;
        }
    if (startPage)
        *startPage = -1;
    return 0;
}

int conformChangeCriteria_getSymbology(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* title, const TChar* message)
{
    // The texts must be stored before the dialog opens, since the hooks read them from the state
    // during mdlDialog_openModal.
    CriteriaState& s = state();
    s.title = title ? title : u"";
    s.message = message ? message : u"";
    // False both for a null settings and for the shared record itself, so memcpy never gets a null
    // source or the same buffer twice.
    bool copy = settings && settings != &symbologyDialog;
    if (copy)
        std::memcpy(&symbologyDialog, settings, sizeof(symbologyDialog));
    // Starting from Cancel means that a dialog which closes without reporting an action is treated
    // as cancelled.
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, CONFORMCHANGECRITERIA_DIALOG) != SUCCESS || action != ACTIONBUTTON_OK ||
        !copy)
        return TLLIB_ERROR;
    // The key-in text is part of the record, so it has to be rebuilt before the copy back;
    // otherwise settings would receive the text from before the edit.
    featureKeyin_getKeyinFromDialog(&symbologyDialog, symbologyDialog.keyin);
    std::memcpy(settings, &symbologyDialog, sizeof(symbologyDialog));
    return TLLIB_SUCCESS;
}

void conformChangeCriteriaHooks_dialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    MSDialog* db = message->db;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE: mdlWindow_titleSet(db, state().title.c_str()); break;
    case DIALOG_MESSAGE_INIT: loadPages(db); break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = db; break;
    case DIALOG_MESSAGE_DESTROY:
        // The pointers are cleared only when they refer to this dialog, so that neither keeps the
        // address of a destroyed one and another dialog's entry survives.
        if (gSettings.lastFocusedDialog == db)
            gSettings.lastFocusedDialog = nullptr;
        if (gSettings.toolTargetDialog == db)
            gSettings.toolTargetDialog = nullptr;
        state().page = -1;
        break;
    default: message->msgUnderstood = false; break;
    }
}

void conformChangeCriteriaHooks_tabPageList(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    if (message->messageType != DITEM_MESSAGE_STATECHANGED) {
        message->msgUnderstood = false;
        return;
    }
    int page = static_cast<int>(message->dialogItemP->rawItemP->value.GetLong());
    // A state change can arrive without a new page; refreshing the editor items is left to real
    // changes.
    if (page == state().page)
        return;
    state().page = page;
    featureTable_updateEditorItems(message->db, false);
}
