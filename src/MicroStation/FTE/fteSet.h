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
