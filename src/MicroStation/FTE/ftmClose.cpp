// ftmClose: closing the loaded tables, with what becomes of their changes.
#include "ftmClose.h"

#include <string>

#include "feature.h"
#include "featureFunc.h"
#include "featureList.h"
#include "featureTable.h"
#include "ftm.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlList.h"
#include "tools.h"
#include "toolsHide.h"

namespace {
using U16 = std::u16string;

// Settles what happens to unsaved changes when the loaded tables are closed. file_fileClose asks
// whether any table is modified, then either discards the changes for a user without the edit
// right or puts the choice of export, discard or cancel to the user. Discarding brings back the
// tree from the undo copy in gSettings if there is one, and otherwise flushes the tables. Every
// path ends by releasing that undo copy, so it must not be used after a call.
FEATURE_TABLE_INFO* infoAt(TLLIB_LINKEDLISTNODE* list, int index)
{
    return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, index));
}

// A null list counts as empty, so loops bounded by this never index into it.
int infoCount(TLLIB_LINKEDLISTNODE* list) { return list ? tlList_getSize(list) : 0; }

// The names of the modified tables joined by a line feed and a blank.
U16 modifiedTableNames(TLLIB_LINKEDLISTNODE* list)
{
    U16 names;
    for (int i = 1; i <= infoCount(list); ++i) {
        FEATURE_TABLE_INFO* info = infoAt(list, i);
        if (!info || !info->biModified)
            continue;
        // The question already puts a line feed and a blank before the first name, so each table
        // appears on its own indented line.
        if (!names.empty())
            names += u"\n ";
        names += tlConv_fromNarrow(info->cShortNameA);
    }
    return names;
}

void freeUndoCopy() { featureTable_destroyList(&gSettings.featureTableUndoCopy); }

// Needed whenever the loaded tree has been replaced or had features deleted; the hook runs last,
// on the initialised tables.
void reinitialise()
{
    featureTable_initialise();
    featureTable_runLoadedHook();
}

// The loaded tree becomes the undo copy's tree: the copy's head goes, the
// ids are renumbered and the tables' information linked to their roots.
void restoreUndoCopy()
{
    // Needs an existing undo copy. Its head is a holder whose children are the table roots, while
    // featureTableRoot points at the first of those roots directly.
    TLLIB_SYMBOLOGYFEATURE* head = gSettings.featureTableUndoCopy;
    gSettings.featureTableUndoCopy = nullptr;
    TLLIB_SYMBOLOGYFEATURE* restored = head->firstChild;
    // Detaches the roots before the head is freed, so that they outlive it.
    head->firstChild = nullptr;
    // The roots still point at the head as their parent; without this they would refer to freed
    // memory.
    for (TLLIB_SYMBOLOGYFEATURE* root = restored; root; root = root->next)
        root->parent = nullptr;
    feature_freeRecord(head);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = restored;
    // Both steps work on the tree just put in place: the information records still belong to the
    // destroyed roots until they are linked again.
    featureTable_addListIds(gSettings.featureTableRoot);
    ftm_resetFeaturesTablePtrs(gSettings.featureTableRoot, gSettings.featureTableInfoList);
}

// The changes are lost without a question.
void discardWithoutEditRight()
{
    featureTable_setModifiedAllTables(gSettings.featureTableInfoList, false);
    feature_promptMultiDeleteFlag(0, true);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_TEMPORARY);
    toolsHide_unusedOff();
    reinitialise();
}
}  // namespace

bool file_fileClose(int reloadMode)
{
    bool result = true;
    TLLIB_LINKEDLISTNODE* list = gSettings.featureTableInfoList;
    // Without a loaded tree nothing counts as modified, and the call only frees the undo copy and
    // returns true.
    bool modified = gSettings.featureTableRoot && featureTable_areAnyModified(list);
    if (modified && !tools_allowFeatureEdit()) {
        discardWithoutEditRight();
        freeUndoCopy();
        return true;
    }
    if (modified) {
        U16 names = modifiedTableNames(list);
        int answer = tlDialog_openMessageBoxV(MSGBOX_YESNOCANCEL, MSGBOX_ICON_Question,
                                              u"Export changes to the Feature Tables:\n %s", names.c_str());
        if (answer == ACTIONBUTTON_YES) {
            featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_setFlagged, 0);
            toolsHide_unusedOff();
            // A failed export makes the result false, so the caller must not treat the tables as
            // closed.
            result = ftm_exportAllTables(list, gSettings.featureTableRoot, true, true) == TLLIB_SUCCESS;
        } else if (answer == ACTIONBUTTON_NO) {
            featureTable_setModifiedAllTables(list, false);
            // The undo copy restores the state in memory; only without one does reloadMode matter.
            if (gSettings.featureTableUndoCopy)
                restoreUndoCopy();
            else
                featureTable_flush(&gSettings, reloadMode != 0);
            reinitialise();
        } else
            result = false;
    }
    freeUndoCopy();
    return result;
}
