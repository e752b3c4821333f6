// fteMerge: folding several similar features of the editor's list into one.
#include "fteMerge.h"

#include <string>
#include <vector>

#include "feature.h"
#include "featureListBox.h"
#include "featureMerge.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlDialog.h"
#include "tools.h"

namespace {
using U16 = std::u16string;

// The features of the selected rows in row order, up to the first table
// root row or row without a feature; every row passed is deselected.
std::vector<TLLIB_SYMBOLOGYFEATURE*> walkSelection(RawItemHdr* list)
{
    // The row numbers are gathered completely before any row is deselected, because the search
    // steps through the very selection that the second loop changes.
    std::vector<int> rows;
    bool found = true;
    // Starting from -1, -1 puts the search ahead of the first cell; each call then continues from
    // the row and column left by the previous one.
    for (int row = -1, column = -1; mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found;)
        rows.push_back(row);
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features;
    for (int row : rows) {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row);
        // Ends the walk instead of skipping the row. With rows 3, 4, a table root at 5 and row 7
        // selected, only the features of 3 and 4 are returned, and 5 and 7 keep their selection.
        if (!feature || feature->id < 1)
            break;
        mdlDialog_listBoxSelectCells(list, row, row, 0, 0, false, false);
        features.push_back(feature);
    }
    return features;
}

int selectedRowCount(RawItemHdr* list)
{
    int count = 0;
    mdlDialog_listBoxGetSelections(&count, list);
    return count;
}

U16 fullName(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // Zeroed first, so the result is an empty string if nothing is written into it.
    TChar name[1024] = {};
    feature_buildFullPathName(name, feature, true, false);
    return name;
}

bool askToMerge(int selectedRows, const TLLIB_SYMBOLOGYFEATURE* target)
{
    // One of the selected rows is the target itself, hence the count less one: two rows give the
    // singular text, five rows ask about 4 features.
    U16 name = fullName(target);
    int answer = selectedRows == 2
                     ? tlDialog_openMessageBoxV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question,
                                                u"Merge the selected feature into feature\n '%s'?", name.c_str())
                     : tlDialog_openMessageBoxV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question,
                                                u"Merge the selected %d features into feature:\n '%s'?",
                                                selectedRows - 1, name.c_str());
    return answer == ACTIONBUTTON_OK;
}

// The tally of one run. Both counts at 0 mean that no source was tried, for instance when only
// groups were selected.
struct Outcome
{
    int merged = 0;
    int skipped = 0;
    U16 skippedNames;
};

void showOutcome(const Outcome& outcome)
{
    // The branches depend on both counts, so their order matters. 3 merged and 1 skipped gives the
    // warning with names; 0 and 1 gives the short text without a name; 0 and 2 lists the names.
    const TChar* names = outcome.skippedNames.c_str();
    if (outcome.merged > 0 && outcome.skipped > 0)
        tlDialog_openMessageBoxV(MSGBOX_WARNING, MSGBOX_ICON_Information,
                                 u"Successfully merged %d features.\nSkipped merge of the following %d features due to "
                                 u"incompatible types:\n '%s'",
                                 outcome.merged, outcome.skipped, names);
    else if (outcome.merged > 0)
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Information, u"Successfully merged %d features.",
                                 outcome.merged);
    else if (outcome.skipped == 1)
        tlDialog_openMessageBox(MSGBOX_INFO,
                                u"No rows were merged, as the two selected features have incompatible feature types.",
                                MSGBOX_ICON_Information);
    else if (outcome.skipped > 1)
        tlDialog_openMessageBoxV(MSGBOX_WARNING, MSGBOX_ICON_Information,
                                 u"No rows were merged, as the following %d features do not match the first selected "
                                 u"feature type:\n '%s'",
                                 outcome.skipped, names);
    else
        tlDialog_openMessageBox(MSGBOX_INFO, u"Merge aborted: No list-box rows have been selected.",
                                MSGBOX_ICON_Information);
}

// Folds one source into the target and deletes it; false when the two
// cannot be merged.
bool mergeOne(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* target,
              TLLIB_SYMBOLOGYFEATURE* source)
{
    // The type check comes first and short-circuits: featureMerge_mergeTwoFeatures works on the
    // target's settings and must not run for a pair of incompatible types.
    if (!feature_typesAreCompatible(target->settings.featureType, source->settings.featureType,
                                    gSettings.config.bCheckShapesAsLinear != 0) ||
        featureMerge_mergeTwoFeatures(&target->settings, &source->settings, true) != TLLIB_SUCCESS)
        return false;
    // Both features are marked while the source still exists; after the deletion below its pointer
    // must not be used.
    featureTable_setModifiedByFeature(infoList, target, true);
    featureTable_setModifiedByFeature(infoList, source, true);
    // Reads the current flag, sets it to 0 for this one deletion and puts the old value back
    // afterwards, so that other deletions keep their prompting.
    int prompt = feature_promptMultiDeleteFlag(0, false);
    feature_promptMultiDeleteFlag(0, true);
    feature_deleteById(root, source->id);
    feature_promptMultiDeleteFlag(prompt, true);
    return true;
}
}  // namespace

// Collects the features first, folds them into the target one by one, and renews the list once at
// the end rather than after each deletion.
int fte_mergeSelectedFeatures(TLLIB_SYMBOLOGYFEATURE* featureTableRoot, TLLIB_LINKEDLISTNODE* featureTableInfoList,
                              bool showMessages)
{
    RawItemHdr* list = fteDialog_getDBP() ? fteDialog_getListBoxP() : nullptr;
    if (!tools_allowFeatureEdit() || !list)
        return TLLIB_ERROR;
    int selectedRows = selectedRowCount(list);
    if (selectedRows < 2) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"At least two rows need to be selected in the list-box.",
                                MSGBOX_ICON_Information);
        return TLLIB_ERROR;
    }

    TLLIB_SYMBOLOGYFEATURE* target = nullptr;
    Outcome outcome;
    for (TLLIB_SYMBOLOGYFEATURE* feature : walkSelection(list)) {
        // A group neither becomes the target nor counts as skipped, so it does not show up in the
        // outcome.
        if (feature->flags & FEATURE_FLAG_GROUP)
            continue;
        // The first feature that is not a group becomes the target. The question is asked here,
        // once, before any feature has been changed.
        if (!target) {
            target = feature;
            if (showMessages && !askToMerge(selectedRows, target)) {
                // walkSelection has already deselected the rows, so a refusal selects the target
                // again.
                featureListBox_selectRowByFeature(featureTableRoot, target, false, true, true, true);
                return TLLIB_ERROR;
            }
            continue;
        }
        if (!mergeOne(featureTableRoot, featureTableInfoList, target, feature)) {
            // The name is built only on failure, when the feature still exists. The separator
            // depends on the count before it is raised: "A" first, then "A, B".
            outcome.skippedNames += (outcome.skipped ? u", " : u"") + fullName(feature);
            ++outcome.skipped;
            continue;
        }
        ++outcome.merged;
    }

    // Deletions shift the rows, so the ids are renewed and the lists refreshed before the target's
    // row is looked up and selected.
    featureTable_addListIds(featureTableRoot);
    dialog_refreshAllFeatureListBoxes();
    if (target) {
        featureListBox_selectRowByFeature(featureTableRoot, target, false, true, true, true);
        fteDialog_updateItems(fteDialog_getDBP(), true);
    }
    if (showMessages)
        showOutcome(outcome);
    // A partial merge counts as success: 1 merged and 4 skipped still returns 0.
    return outcome.merged > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int fte_mergeSelectedKeyin(const TChar*)
{
    return fte_mergeSelectedFeatures(gSettings.featureTableRoot, gSettings.featureTableInfoList, true);
}
