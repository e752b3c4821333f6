// fte: the feature table editor's key-ins that open it and change its tree.
#include "fte.h"

#include "dialog.h"
#include "draft.h"
#include "draftDialog.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "ftm.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "server.h"
#include "tools.h"
#include "toolsDrawingScale.h"

namespace
{
// Main dialogs that make the editor open read-only at once (conform and the
// report generator).
constexpr int MAIN_DIALOGS[] = {FTEDIALOG_ID, 30, 32};
// The menus removed from a read-only editor's menu bar.
constexpr int EDITING_MENUS[] = {30510, 30511, 30570};

bool anyMainDialogOpen()
{
    for (int id : MAIN_DIALOGS)
        if (mdlDialog_find(id, nullptr))
            return true;
    return false;
}

bool draftDialogOpen()
{
    return mdlDialog_find(DRAFT_DIALOG_FIRST_ID, nullptr) != nullptr;
}

// Runs the manager's load flow; false when it failed or was cancelled (the
// drafting dialogs are then opened again).
bool loadTables(bool edit)
{
    dialog_closeAllWindows(true, false);
    const TChar* title = edit ? u"Feature Table Manager: Edit Table" : u"Feature Table Manager: View Tables";
    if (ftm_checkFeatureTable(title, 0, 0, 1, 0, 0, edit ? 1 : 0, 0) == TLLIB_SUCCESS)
        return true;
    draft_initialise();
    return false;
}

// Whether the editor may open at once read-only (else the load flow runs).
bool openReadOnlyAtOnce(bool readOnly, bool edit)
{
    if (!gSettings.featureTableRoot)
        return false;
    if (readOnly)
        return true;
    if (edit && !anyMainDialogOpen() && draftDialogOpen())
    {
        dialog_closeAllWindows(true, true);
        return false;
    }
    return anyMainDialogOpen() || draftDialogOpen();
}

void removeEditingMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTEDIALOG_ID);
    for (int id : EDITING_MENUS)
        if (DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(bar, id))
            for (DialogMenuItem& item : menu->items)
                mdlDialog_menuItemSetEnabled(&item, false);
    DialogMenuBar* popup = mdlDialog_menuBarGetDialogP(FTEDIALOG_POPUP);
    mdlDialog_menuBarClear(popup);
}

void takeUndoCopy()
{
    featureTable_destroyList(&gSettings.featureTableUndoCopy);
    featureTable_addListIds(gSettings.featureTableRoot);
    gSettings.featureTableUndoCopy =
        gSettings.featureTableRoot ? feature_copyChainWithSiblings(gSettings.featureTableRoot) : nullptr;
}

void openEditor(bool readOnly)
{
    char flag = readOnly ? 1 : 0;
    fteDialog_openedReadOnly(&flag);
    MSDialog* editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
    if (!editor || !fteDialog_getDBP())
        return;
    if (!tools_allowFeatureEdit())
        removeEditingMenus();
    featureTable_initialise();
    double scale = 1;
    if (toolsDrawingScale_get(&scale, nullptr, nullptr, false, mdlModelRef_getActive()) != TLLIB_SUCCESS)
        toolsDrawingScale_checkForScalePrompt();
}
}  // namespace

int fte_openEditorKeyin(const TChar* argument)
{
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    bool readOnly = argument && argument[0] == u'1';
    UserPrivilege rights = gSettings.userProfile.privileges;
    bool edit = (rights & USERPRIV_MODIFY_STANDARD) != 0;
    if (!edit && !(rights & USERPRIV_VIEW_STANDARD))
        errorMsg_noPrivilege(u"View Feature Tables");
    else
    {
        if (MSDialog* open = fteDialog_getDBP())
        {
            if (fteDialog_openedReadOnly() == readOnly)
                mdlWindow_toFront(open);
            else
                mdlDialog_close(open);
        }
        if (!fteDialog_getDBP())
        {
            bool atOnce = openReadOnlyAtOnce(readOnly, edit);
            if (atOnce)
                openEditor(true);
            else if (loadTables(edit))
                openEditor(readOnly);
        }
    }
    takeUndoCopy();
    return TLLIB_SUCCESS;
}
