// draft: the drafting dialogs.
#include "draft.h"

#include "mainSettings.h"
#include "msDialog.h"

namespace
{
DRAFT_DIALOG_SETTINGS* record(int index)
{
    if (index < 0 || index >= DRAFT_DIALOG_COUNT)
        return nullptr;
    return &gSettings.dialog.draft.dialog[index];
}

bool isDraftDialogId(int dialogId)
{
    return dialogId >= DRAFT_DIALOG_FIRST_ID && dialogId < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT;
}
}  // namespace

void draft_initialise()
{
}

void draft_setNonKeyinSettings(const TLLIB_SYMBOLOGYDIALOG* /*settings*/)
{
}

// seam: until the drafting key-ins land.
namespace
{
int lastFeatureKeyinId = 0;
}

void draft_callFeatureKeyin(int featureId) { lastFeatureKeyinId = featureId; }

int draft_lastFeatureKeyinId() { return lastFeatureKeyinId; }

bool draft_isFeatureHidden(const TLLIB_SYMBOLOGYFEATURE* feature, bool includeDraftHidden)
{
    if (!feature)
        return false;
    uint32_t hiddenBits = FEATURE_FLAG_HIDDEN_ALT | FEATURE_FLAG_HIDDEN_BY_USER;
    if (includeDraftHidden)
        hiddenBits |= FEATURE_FLAG_HIDDEN;
    return (feature->flags & hiddenBits) != 0;
}

bool draft_getHideDraftHidden()
{
    return gSettings.dialog.draft.iActiveMenuType == 0;
}

uint32_t* draftDialog_getFeatureFlagMaskP(int index)
{
    DRAFT_DIALOG_SETTINGS* r = record(index);
    return r ? &r->ulFeatureFlagMask : nullptr;
}

int32_t* draftDialog_getFeatureTypesP(int index)
{
    DRAFT_DIALOG_SETTINGS* r = record(index);
    return r ? &r->iFeatureTypes : nullptr;
}

const char* draftDialog_getStringFilter(int index)
{
    DRAFT_DIALOG_SETTINGS* r = record(index);
    return r && r->cStringFilterA[0] ? r->cStringFilterA : nullptr;
}

int draftDialog_getFilterMode(int index)
{
    DRAFT_DIALOG_SETTINGS* r = record(index);
    return r ? r->iFilterMode : 0;
}

int draftDialog_getIndex(MSDialog* dialog)
{
    if (!dialog || !isDraftDialogId(dialog->dialogId) || mdlDialog_find(dialog->dialogId, nullptr) != dialog)
        return -1;
    for (int i = 0; i < DRAFT_DIALOG_COUNT; ++i)
        if (gSettings.dialog.draft.dialog[i].dialogId == dialog->dialogId)
            return i;
    return -1;
}

MSDialog* draftDialog_get(bool search)
{
    int current = gSettings.dialog.draft.currentDialogId;
    if (isDraftDialogId(current))
        if (MSDialog* dialog = mdlDialog_find(current, nullptr))
            return dialog;
    if (!search)
        return nullptr;
    for (int id = DRAFT_DIALOG_FIRST_ID; id < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT; ++id)
        if (MSDialog* dialog = mdlDialog_find(id, nullptr))
            return dialog;
    return nullptr;
}
