// draftRecords: the drafting dialogs' settings records in gSettings.
#include "draftRecords.h"

#include "mainSettings.h"
#include "msDialog.h"

namespace {
// Returned by reference, so pointers taken through it lead into gSettings itself and writes change
// the live settings.
DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }
}  // namespace

DRAFT_DIALOG_SETTINGS* draftRecords_get(int index)
{
    // The -1 that draftDialog_getIndex gives for no record ends here as null, so its result can be
    // passed on unchecked.
    if (index < 0 || index >= DRAFT_DIALOG_COUNT)
        return nullptr;
    return &draft().dialog[index];
}

bool draftRecords_isDialogId(int dialogId)
{
    // With first id 400 and count 30 this accepts 400 to 429; 430 is already outside.
    return dialogId >= DRAFT_DIALOG_FIRST_ID && dialogId < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT;
}

int draftDialog_getIndex(MSDialog* dialog)
{
    // A dialog that is closing is no longer found by id, but its hooks still ask.
    if (!dialog || !draftRecords_isDialogId(dialog->dialogId) || !dialog->isOpen)
        return -1;
    // The record can't be computed from the id, since dialog 405 may well use record 2, so the
    // records are searched. Unused records hold 0, which the range test above has already
    // excluded.
    for (int i = 0; i < DRAFT_DIALOG_COUNT; ++i)
        if (draft().dialog[i].dialogId == dialog->dialogId)
            return i;
    return -1;
}

MSDialog* draftDialog_get(bool search)
{
    int current = draft().currentDialogId;
    // The current id may name no drafting dialog or one that is no longer open; both cases fall
    // through to the search.
    if (draftRecords_isDialogId(current))
        if (MSDialog* dialog = mdlDialog_find(current, nullptr))
            return dialog;
    if (!search)
        return nullptr;
    // Goes by id, not by record, and leaves currentDialogId unchanged.
    for (int id = DRAFT_DIALOG_FIRST_ID; id < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT; ++id)
        if (MSDialog* dialog = mdlDialog_find(id, nullptr))
            return dialog;
    return nullptr;
}

uint32_t* draftDialog_getFeatureFlagMaskP(int index)
{
    DRAFT_DIALOG_SETTINGS* r = draftRecords_get(index);
    // Points into the record, so the caller can change the mask in place.
    return r ? &r->ulFeatureFlagMask : nullptr;
}

int32_t* draftDialog_getFeatureTypesP(int index)
{
    DRAFT_DIALOG_SETTINGS* r = draftRecords_get(index);
    return r ? &r->iFeatureTypes : nullptr;
}

const char* draftDialog_getStringFilter(int index)
{
    DRAFT_DIALOG_SETTINGS* r = draftRecords_get(index);
    // An empty filter comes back as null, so callers need only one test for "no filter".
    return r && r->cStringFilterA[0] ? r->cStringFilterA : nullptr;
}

int draftDialog_getFilterMode(int index)
{
    DRAFT_DIALOG_SETTINGS* r = draftRecords_get(index);
    // A 0 can also be the record's own mode, so it doesn't prove that the index was out of range.
    return r ? r->iFilterMode : 0;
}
