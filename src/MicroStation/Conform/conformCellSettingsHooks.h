// conformCellSettingsHooks: the hooks of the cell-settings prompt (dialog
// 49), which asks for the cell, library and scale that a cell feature leaves
// open. It edits gSettings.dialog.conform.chooseCell; the caller's
// arguments to the cell selector (dialog_getCellFromSelector) come in as
// that record's presets when the dialog is made, and what the user chooses
// goes back to the selector's state at every change.
#pragma once

struct DialogMessage;
struct DialogItemMessage;

constexpr long CONFORMCELLSETTINGS_HOOK_ITEMS = 41039;
constexpr long CONFORMCELLSETTINGS_HOOK_PICTURE = 41040;
constexpr long CONFORMCELLSETTINGS_HOOK_FRAME = 41271;

// Items of dialog 49 beside the list and the library (conformCellSettings.h).
constexpr int CONFORMCELLSETTINGS_SCALE_X = 36600;
constexpr int CONFORMCELLSETTINGS_SCALE_Y = 36603;
constexpr int CONFORMCELLSETTINGS_SCALE_Z = 36604;
constexpr int CONFORMCELLSETTINGS_FILTER = 36311;
constexpr int CONFORMCELLSETTINGS_DESCRIPTION = 36312;
constexpr int CONFORMCELLSETTINGS_BROWSE = 39105;
constexpr int CONFORMCELLSETTINGS_CLEAR_FILTER = 39145;
constexpr int CONFORMCELLSETTINGS_APPLY_SCALE = 35311;
constexpr int CONFORMCELLSETTINGS_APPLY_SCALE_TOO = 59005;
constexpr int CONFORMCELLSETTINGS_PICTURE = 40663;
constexpr int CONFORMCELLSETTINGS_OK = 49013;

// 41039: the items (lists, library, filter, toggles, scales).
void conformCellSettingsHooks_dialog(DialogItemMessage* message);
// 41040: the picture of the chosen cell.
void conformCellSettingsHooks_preview(DialogItemMessage* message);
// 41271: the dialog (its attributes, the caller's presets).
void conformCellSettingsHooks_frame(DialogMessage* message);
// Hands what the record holds now to the selector's state, for a change
// made outside these hooks (the scale lock of the editor's item hook).
void conformCellSettingsHooks_giveResult();
