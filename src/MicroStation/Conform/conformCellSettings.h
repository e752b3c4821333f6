// conformCellSettings: the cell lists of the cell-settings prompt (the
// library's cells filtered by a pattern and a filter text), shared with the
// drafting cell chooser.
#pragma once
#include "conformItemIds.h"
#include "dialogIds.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct StringList;
struct DgnModelRef;

// Match-mode bits of the filter text.
constexpr int CONFORMCELLSETTINGS_MATCH_NAME = 1;
constexpr int CONFORMCELLSETTINGS_MATCH_DESCRIPTION = 2;

// Empties the list and fills it with the library's cells, two members a row
// (name, description), sorted by name. With a pattern or a filter text, a
// cell stays when its name matches the pattern at the wildcard level, or
// the filter text occurs without regard to case in its name (match bit 0)
// or its description (bit 1); with neither, or a filter text and no match
// bit, every cell stays. 0, the error of reading the library, or 0x8000
// for a null list or an empty library name.
int conformCellSettings_filterCellList(StringList* list, const TChar* library, const TChar* filter, int matchMode,
                                       const TChar* pattern, TLSTRING_WILDCARD_Level level);
// True when both three-byte colour values are given and equal.
bool conformCellSettings_rgbEqual(const unsigned char* a, const unsigned char* b);

// A scale typed into the prompt against its range preset (empty: any
// scale), at the active scale with its alternative scales (may be null).
// Outside it, box -97 with the warning icon says "The cell scale '%.3lf'
// (entered as '%.3lf' at active scale %.3lf) is not within the allowed
// range of '%s'." when the active scale is not 1 and the drawing scale is
// applied, else "The cell scale '%lf' is not within the allowed range of
// '%s'.", and *scale is reset to the default. True when the scale stays.
bool conformCellSettings_checkEnteredScale(double* scale, const TChar* range, double defaultScale, double activeScale,
                                           const TChar* multiScales, bool applyDrawingScale, DgnModelRef* model);

class MSDialog;
// Items of dialog 49: conformItemIds.h.

// Attaches the library and fills the cell list (36809) through the filter of
// gSettings.dialog.conform.chooseCell; with any cell allowed the first cell
// becomes the chosen name and description. The row whose name equals the
// chosen name (case ignored, else read as a regular expression) is
// selected. 0; 0x8000 without the dialog or when the library cannot be
// attached.
int conformCellSettings_listLibraryCells(MSDialog* dialog, const TChar* library);
// The same for the attached library, keeping the chosen name; when no row
// matches and any cell is
// allowed, the name is shortened one character at a time from the right
// until a row matches (none: row 0). The matching row is scrolled to the
// top.
int conformCellSettings_listActiveLibraryCells(MSDialog* dialog);
// The open cell-settings dialog (49) or null.
MSDialog* conformCellSettings_findSelectorDialog();
// The libraries the library combo box offers: those of MS_CELLLIST (a name
// without a folder found along MS_CELL), duplicates removed, in order.
// Members separated by ";"; the caller frees the text (tlStringDynamic_free).
TChar* conformCellSettings_libraryList();
