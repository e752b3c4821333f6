// conformDialog: the conform dialog (dialog 30): the information text, the
// refresh that shows the current error and enables the actions that fit the
// run state, the match list's texts, the layout and the dialog's hooks.
//
// Without the dialog every function returns at once.
#pragma once
#include "conformItemIds.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlList.h"
#include "tlTypes.h"

class ListModel;
class MSDialog;
struct DialogMessage;
struct DialogItemMessage;
struct RawItemHdr;
struct DgnModelRef;
struct SCAN_PERIOD_SETTINGS;

// Items: conformItemIds.h.
// Hooks.
constexpr long CONFORMHOOK_DIALOG = 41029;
constexpr long CONFORMHOOK_MATCH_LIST = 41012;
constexpr long CONFORMHOOK_SASH = 41100;
constexpr long CONFORMHOOK_STRING_FILTER = 41252;
constexpr long CONFORMHOOK_PREVIEW_TABS = 41255;
constexpr long CONFORMHOOK_OPTIONS = 41027;

// The open conform dialog or null.
MSDialog* conformDialog_get();
// The candidate of the chosen match-list row; null without one.
struct FlatFeatureEntry;
FlatFeatureEntry* conformDialog_getChosenCandidate(MSDialog* dialog);
// The chosen candidate as the preview applies it to the element (see the
// refresh); valid after a candidate was shown.
const TLLIB_SYMBOLOGYDIALOG* conformDialog_getReplacementPreviewFeature();
// The dialog, its match list and the list's model (each out may be null).
// 0; 0x8000 when the dialog or its match list is missing.
int conformDialog_getMatchesPtrs(MSDialog** dialog, RawItemHdr** listItem, ListModel** listModel);
// Puts the text into the information text (40400); nothing for null text
// or without the dialog.
void conformDialog_displayMLText(const TChar* text);
// What a run will check: "Conforming %s features on %s %s at active scale
// %s." (kinds, levels, scope or scan period, scale) and, with multiple
// scales, "\nAlternative scales of '%s' are also allowed.". 0.
int conformDialog_buildInfoText(TChar* out, int capacity);
// Shows "Press <Start> to begin.\n\n%s" with the information text.
void conformDialog_initialiseMLText();
// Refreshes the dialog from the current error and run state: the texts of
// the chosen candidate, the labels, the layout, the enabled actions.
void conformDialog_updateDialog();
// Gives a settings record built from the element the check switches of a
// candidate. 0; 0x8000 for a null argument.
int conformDialog_setTogglesByFeature(TLLIB_SYMBOLOGYDIALOG* record, const TLLIB_SYMBOLOGYDIALOG* candidate);
// With clear empties the string filter; then re-lists and refreshes.
void conformDialog_clearStringFilter(bool clear);
// Sizes and lays out the dialog (widths and heights in pixels for resize):
// the sash stays where the user dragged it, within its limits; the filter
// row ends with the history combo box and the clear button; the preview's
// pictures and descriptions take the chosen page (all of it, all but 12
// units, or half each).
void conformDialog_initSize(MSDialog* dialog);
void conformDialog_resize(MSDialog* dialog, int width, int height);
// A new list model of the active-scale combo box (38121).
void conformDialog_replaceScaleList(MSDialog* dialog);
// The dialog's title from the loaded tables' names (abbreviated, at most 96
// characters).
void conformDialog_setTitleFromTables(MSDialog* dialog, const char* tableNames);
// Redraws the pictures of the preview (in this dialog and dialog 85).
void conformDialog_redrawPictures();
// The scanned kinds as a list ("Cells, Linear, ..."). 0; 0x8000 for null.
int conformDialog_getScanFeatureTypeNames(TChar* out, int capacity);
// The scan-period phrase of the conform settings: empty unless the first
// date is active; the first segment, and with the second date active
// "until", "and" or "or" and the second segment ("or" ends with "whichever
// is first" or "whichever is last"). The dates are those the period
// resolves to (relative modes against now and the active model). 0; 0x8000
// for a null out.
int conformDialog_describeScanPeriod(TChar* out, int capacity);
// The same phrase for a given period resolved against the given model (a
// watermark's recorded period and the watermark's model).
int conformDialog_describeScanPeriod(TChar* out, int capacity, const SCAN_PERIOD_SETTINGS& period, DgnModelRef* model);
constexpr int CONFORMDIALOG_HELP_SIZE = 1024;
// The help text an options item shows when it takes the focus. 0; 0x8000
// for an item without one (out emptied) or a null out.
int conformDialog_optionHelpText(int itemId, TChar* out, int capacity);
// "Toggle all": on sets the linear, shape, dimension, hatch and leader
// types and the text, cell, 3D-solid and tag types as far as the
// configuration lets them be checked; off clears all nine.
void conformDialog_toggleAllScanTypes(bool on);
// A first segment of "after" in mode "today" goes back to "before".
void conformDialog_normalisePeriodSegment();
// One segment: the mode's phrase before or after and the time text ("%s
// %s"; "%s (%s)" for today, which reads "before today" either way); empty
// for an unknown mode. 0; 0x8000 for a null out.
int conformDialog_describePeriodSegment(TChar* out, int capacity, bool after, int mode, const TChar* timeText);

// ---- the 255-byte texts of the current error ---------------------------------------------
// The narrow form of a full path into 255 bytes: whole when it fits

// in 254 bytes, else the head that fits in 251 bytes (at a character
// boundary) and "...".
void conformDialog_cutPath(char* out, const TChar* path);
// The narrow form of a text into 255 bytes: whole when it fits in 254
// bytes, else cut at its last separator before 250 bytes, or at 250 bytes
// (a character boundary) when there is none.
void conformDialog_cutAtSeparator(char* out, const TChar* text, TChar separator);

// Chooses the feature for the current error: when the candidates hold it
// and its type fits the error's (feature types of both symbologies by
// element type and open state, compatible with shapesAsLinear), selects the
// match-list row that carries its id and scrolls it to the top; otherwise
// "The chosen feature must be a %s feature." (information box, the error's
// type name). 0 when selected, else 0x8000.
int conformDialog_selectChosenFeature(TLLIB_LINKEDLISTNODE* candidates, const TLLIB_SYMBOLOGYFEATURE* feature,
                                      const ELEMENT_SYMBOLOGY* elementSymbology,
                                      const ELEMENT_SYMBOLOGY* errorSymbology, bool shapesAsLinear);
// The balloon text of a match-list row by balloon.sListRowMode (below 1:
// none; "Full Path: %s" unless mode 2, a path of 250 characters or more as
// its first 250 and "..."; "Description: %s" when it differs from the row's
// text; from mode 2 on the multi-line description). Empty when no element
// error is shown, for a shared-cell definition, or without the row's
// candidate and feature. 0 with a text, else 0x8000. out holds capacity
// characters.
int conformDialog_buildRowBalloon(MSDialog* dialog, int row, TChar* out, int capacity);

// The dialog's hooks (their ids CONFORMHOOK_*): the dialog; the match list;
// the sash; the scale and history combo boxes and option button 55005; the
// preview tabs; the filter text.
void conformHooks_dialog(DialogMessage* message);
void conformHooks_matchesListBox(DialogItemMessage* message);
void conformHooks_sash(DialogItemMessage* message);
void conformHooks_stringFilter(DialogItemMessage* message);
void conformHooks_previewTabs(DialogItemMessage* message);
void conformHooks_options(DialogItemMessage* message);
// Publishes the six hooks and the suggestion dialog's (the plug-in's hook
// table holds them too).
void conformHooks_publish();
