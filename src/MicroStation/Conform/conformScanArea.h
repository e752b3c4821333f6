// conformScanArea: the scan-area window of a conform run (dialog 38): the
// kinds of element scanned, the levels, the scan area (fence, selection set,
// scan borders) and the scan period; the enabling and normalising of those
// items, and the key-ins that open the window and choose the levels.
//
// The window's items are those of the conform options (their hook is the
// conform dialog's options hook); this module keeps the text that sums up
// the chosen levels.
#pragma once
#include "commandNumbers.h"
#include "conformItemIds.h"
#include "dialogIds.h"
#include "tlTypes.h"

struct MSDialog;
struct DgnModelRef;

// Items of the scan area and scan period: conformItemIds.h.

// The hook of the window's items (forwarding each message to the conform
// options hook first): a change of the default level mode (37073) rebuilds
// the level selection for that mode; every change of an item brings the
// window's items up to date.
constexpr long SCANAREAHOOK_ITEMS = 41038;
struct DialogItemMessage;
void conformScanAreaHooks_items(DialogItemMessage* message);

// Enables, shows and fills the scan-type, scan-area and scan-period items of
// the dialog (the scan-area window, the report options or any dialog that
// holds some of those items; the conform dialog's own contract, kept here
// beside the items it works on): the element kinds the configuration switches off are forced
// off and their toggles disabled; the scan-border description ("<Disabled>",
// or the scan borders found while no fence limits the scan, with the
// show-border button enabled); the period items by the period's switches;
// the first date normalised as a calendar date (the 31st of a 30-day month
// becomes the 1st of the next) while it is a date of its own; the period
// validated. 0, also for a null dialog (the settings are still brought in
// line).
int conformDialog_updateScanAreaItems(MSDialog* dialog);
// The summary of the chosen levels shown beside them (narrow, at most 255
// characters): "<ALL>", "<NONE>", "%d of %d selected levels", or the list
// itself when it is not numeric.
const char* conformScanArea_levelSummary();
// Sets the level selection of the conform run (clipped to 767 characters,
// stored narrow) and its summary.
void conformScanArea_setLevels(const TChar* levels);
// Rebuilds the level selection from the default level mode
// (dialog.conform.iDefaultLevelMode) on the model and sets it with its
// summary; the status of the rebuild (nothing changes when it fails).
int conformScanArea_applyDefaultLevelMode(DgnModelRef* model);

// CONFORM SCANAREA: opens the scan-area window, or brings it to the front,
// and updates its items. 0.
int cmd_trelvamond_conform_scanarea(const TChar* unparsed);
// CONFORM LEVELS: the host's level chooser, seeded with the conform level
// selection; the chosen list becomes the selection, the conform dialog is
// re-initialised and the scan-area window synchronised when open. Nothing
// changes when the chooser is cancelled. 0.
int cmd_trelvamond_conform_levels(const TChar* unparsed);
