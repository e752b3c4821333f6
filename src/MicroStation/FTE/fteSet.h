// fteSet: the feature-table editor's set-symbology dialog.
#pragma once
#include <cstdint>

#include "featureTypes.h"

// The dialog's switches (36 bytes): which symbology values it presets.
struct FTESET_SWITCHES
{
    int32_t on[9];
};

// Opens the set-symbology dialog for the features selected in the editor's
// list box with the switches preset, applies what the user confirms and
// marks their tables modified. 0; 0x8000 when nothing is selected or the
// dialog is cancelled.
int fteSet_multiSetSymbology(TLLIB_SYMBOLOGYFEATURE* first, const FTESET_SWITCHES* switches);

// The symbology setter on one settings body (the report generator's search
// and replacement symbology): 0 on OK with the settings and switches
// updated; 0x8000 on Cancel or a null argument.
// seam: until the symbology setter for one settings body lands: answers
// Cancel and changes nothing.
int fteSet_getSymbology(TLLIB_SYMBOLOGYDIALOG* settings, FTESET_SWITCHES* switches);
