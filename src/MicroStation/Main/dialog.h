// dialog: shared dialog functions of the shell: the feature list boxes of
// the editor and of the drafting dialogs, and the plug-in's colour palette.
#pragma once
#include <cstdint>

#include "featureTypes.h"
#include "msDialog.h"
#include "tlTypes.h"

struct RawItemHdr;

// The feature list box or tree item of the last active tool dialog (its
// drafting dialog index to *index when given); null when none. The tool
// dialogs record themselves in gSettings.lastToolItem when they become
// active.
RawItemHdr* dialog_getLastToolRawItemP(int* index);

// The editor's feature list box when the editor is open (*index -2), else
// the feature list box of the current or, without one, the first open
// drafting dialog (*index its record index); null (*index -1) when none.
// index may be null.
RawItemHdr* dialog_getFTEorDraftListBox(int* index);

// Refills one feature list box from the tree (featureListBox_update with
// the filters and switches given), keeping its selected rows (those still
// there) and its top row. 0x8000 for a null list box or tree.
int dialog_refreshFeatureListBox(RawItemHdr* listBox, TLLIB_SYMBOLOGYFEATURE* list, int mode,
                                 const uint32_t* flagMask, const int32_t* typeMask, const char* filterText,
                                 int filterFields, bool showTornOff, bool keepGroups, bool renumber,
                                 bool listDropdownChildren);

// Refills the feature list boxes of the editor (mode 2 with its string
// filter and feature types, torn-off groups and drop-down children listed)
// and of every open drafting dialog that shows its list (mode 1 with its
// record's filters, groups kept by its iShowEmptyGroups; torn-off groups
// and drop-down children not listed), each from the loaded tables (a
// drafting dialog from its record's first feature when it has one).
void dialog_refreshAllFeatureListBoxes();

// The plug-in's colour palette: the window colour of each of its 256
// entries. Entries 0 to 16 are the host's menu colours of those numbers and
// the others the colours of the active colour table's entries, which in
// the stand-in's window palette are the window colours of the same numbers.
const int* dialog_getColourPalette();

// Closes the plug-in's windows: the option windows, and with mainDialogs and
// drafting set the main and the drafting windows too. None of those
// windows is built yet: nothing to close.
// seam: until the shared dialog functions land
void dialog_closeAllWindows(bool mainDialogs, bool drafting);

// The feature-table editor's read-only state (false in this release).
bool dialog_checkIfReadOnly();

// Shows the text in the dialog's focus help (multi-line text item 40405),
// the help of the item the pointer entered. Nothing for a null dialog or
// one without that item.
// seam: until the shared dialog functions land
void dialog_displayFocusMLText(MSDialog* dialog, const TChar* text);
