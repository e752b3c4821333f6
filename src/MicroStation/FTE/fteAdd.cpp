// fteAdd: adding features and groups, and applying a template.
#include "fteAdd.h"

#include <vector>

#include "feature.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fte.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlState.h"
#include "msDialog.h"
#include "tlStringDynamic.h"
#include "tools.h"
#include "toolsFeature.h"

namespace {
// The first selected row's feature when editing is allowed (the filter
// emptied first); null otherwise.
TLLIB_SYMBOLOGYFEATURE* selectedForEdit()
{
    // The right to edit is checked before the filter is touched, so a user without it keeps the
    // filter.
    if (!tools_allowFeatureEdit())
        return nullptr;
    fteDialog_clearFilter();
    return featureListBox_getSelectedFeature(fteDialog_getListBoxP(), 0);
}

void focusName(MSDialog* editor)
{
    // A missing editor or a missing name item simply leaves the focus where it is.
    if (DialogItem* item = editor ? mdlDialog_itemGetByTypeAndId(editor, DITEM_Text, FTEADD_NAME_ITEM, 0) : nullptr)
        mdlDialog_focusItemIndexSet(editor, item->itemIndex, true);
}

// Shows the new row selected with the editor's items filled from it.
void showAdded(TLLIB_SYMBOLOGYFEATURE* added)
{
    // The ids are renumbered first, then the lists are rebuilt, and only then is the new row
    // selected, because it has no row before the rebuild. When the add gave null, the lists are
    // still refreshed and the name text still takes the focus.
    featureTable_addListIds(gSettings.featureTableRoot);
    dialog_refreshAllFeatureListBoxes();
    if (added)
        featureListBox_selectRowByFeature(gSettings.featureTableRoot, added, false, true, true, true);
    MSDialog* editor = fteDialog_getDBP();
    if (added && editor)
        fteDialog_updateItems(editor, true);
    focusName(editor);
    mdlState_startDefaultCommand();
}

// Adds inside a group (opened) or after a feature: the body, or the
// type's defaults without one.
TLLIB_SYMBOLOGYFEATURE* addAt(TLLIB_SYMBOLOGYFEATURE* row, const TLLIB_SYMBOLOGYDIALOG* body, uint32_t flags)
{
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, row, true);
    // The group is opened so that the row added inside it can be seen and selected.
    if (feature_isGroup(row))
        row->flags |= FEATURE_FLAG_FOLDER_OPEN;
    // The same mode is passed for both cases; whether the row goes inside or after depends on what
    // kind of row is given.
    return feature_addNewExt(gSettings.featureTableRoot, body, row, FEATURE_ADD_MODE_UNDER, flags);
}
}  // namespace

int fte_addFeatureKeyin(const TChar*)
{
    TLLIB_SYMBOLOGYFEATURE* row = selectedForEdit();
    if (!row)
        return TLLIB_SUCCESS;
    TLLIB_SYMBOLOGYFEATURE* added = nullptr;
    if (feature_isGroup(row)) {
        // No body is passed, so the new feature starts from defaults. The active settings can be
        // read only afterwards, because the element type they are asked for comes from the new
        // feature.
        added = addAt(row, nullptr, FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
        if (added)
            feature_getActiveSettings(added, true, int(added->settings.symbology.elmType));
    } else
        added = addAt(row, &symbologyDialog, row->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    showAdded(added);
    return TLLIB_SUCCESS;
}

int fte_addGroupKeyin(const TChar*)
{
    TLLIB_SYMBOLOGYFEATURE* row = selectedForEdit();
    if (!row)
        return TLLIB_SUCCESS;
    showAdded(addAt(row, &symbologyDialog, FEATURE_FLAG_GROUP | FEATURE_FLAG_NAME_FROM_SYMBOLOGY));
    return TLLIB_SUCCESS;
}

namespace {
bool confirmTemplate(size_t count)
{
    TChar* text = nullptr;
    tlStringDynamic_addV(&text,
                         u"This will apply all activated Feature Options defined by a chosen template feature to the "
                         u"%d currently selected features.\n\nDo you wish to continue?",
                         int(count));
    int answer = mdlDialog_openMessageBox(MSGBOX_OKCANCEL, text, MSGBOX_ICON_Question);
    tlStringDynamic_free(&text);
    return answer == ACTIONBUTTON_OK;
}

// The feature the user picks in the selector; null when none was picked.
TLLIB_SYMBOLOGYFEATURE* pickTemplate()
{
    ToolsFeatureSelection selection;
    selection.title = u"Select Template Feature";
    // The selector hands back no feature, only a result. The pick is found by walking the tree for
    // the first feature marked selected.
    if (toolsFeature_selectFeature(gSettings.featureTableRoot, selection) != TLLIB_SUCCESS)
        return nullptr;
    return featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_checkFlag, FEATURE_FLAG_SELECTED);
}
}  // namespace

int fte_applyTemplateKeyin(const TChar*)
{
    RawItemHdr* list = fteDialog_getListBoxP();
    if (!list || !tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    // The targets are taken from the list box before the selector runs, since the selector works
    // with the selected marks in the tree.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> targets = fte_selectedFeatures(list);
    // Fewer than two rows end the command before the question is put.
    if (targets.size() < 2 || !confirmTemplate(targets.size()))
        return TLLIB_SUCCESS;
    TLLIB_SYMBOLOGYFEATURE* chosen = pickTemplate();
    if (!chosen)
        return TLLIB_SUCCESS;
    // The template's body is copied first: the walk below may reach it.
    TLLIB_SYMBOLOGYDIALOG model = chosen->settings;
    // The marks in the tree now stand for the template that was picked, so they are set again from
    // the list box, which still holds the user's rows. The restoring of the selection after the
    // refresh relies on this.
    featureListBox_getSelections(gSettings.featureTableRoot, list, true, false);
    for (TLLIB_SYMBOLOGYFEATURE* feature : targets) {
        // The template may be among the selected rows; it is passed over, so its table is not
        // marked modified on its account.
        if (feature == chosen)
            continue;
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
        featureFunc_copyFeatureOptions(feature, reinterpret_cast<intptr_t>(&model));
    }
    dialog_refreshAllFeatureListBoxes();
    // The refresh comes first and the selection is then put back from the marks in the tree. The
    // editor's items are filled last, as they depend on a selected row.
    featureListBox_setSelections(gSettings.featureTableRoot, fteDialog_getListBoxP(), true);
    if (featureListBox_getSelectedFeature(fteDialog_getListBoxP(), 0))
        fteDialog_updateItems(fteDialog_getDBP(), true);
    return TLLIB_SUCCESS;
}
