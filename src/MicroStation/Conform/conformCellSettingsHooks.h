// conformCellSettingsHooks: the hooks of the cell-settings prompt (dialog
// 49), which asks for the cell, library and scale that a cell feature leaves
// open. It edits gSettings.dialog.conform.chooseCell; the caller's
// arguments to the cell selector (dialog_getCellFromSelector) come in as
// that record's presets when the dialog is made, and what the user chooses
// goes back to the selector's state at every change.
#pragma once
#include "conformItemIds.h"

struct DialogMessage;
struct DialogItemMessage;

constexpr long CONFORMCELLSETTINGS_HOOK_ITEMS = 41039;
constexpr long CONFORMCELLSETTINGS_HOOK_PICTURE = 41040;
constexpr long CONFORMCELLSETTINGS_HOOK_FRAME = 41271;

// Items of dialog 49: conformItemIds.h.

// 41039: the items (lists, library, filter, toggles, scales).
void conformCellSettingsHooks_dialog(DialogItemMessage* message);
// 41040: the picture of the chosen cell.
void conformCellSettingsHooks_preview(DialogItemMessage* message);
// 41271: the dialog (its attributes, the caller's presets).
void conformCellSettingsHooks_frame(DialogMessage* message);
// Hands what the record holds now to the selector's state, for a change
// made outside these hooks (the scale lock of the editor's item hook).
void conformCellSettingsHooks_giveResult();
