// seam: until the editor's set-symbology dialog lands. Contract: opens the
// dialog for the features selected in the editor with the switches preset,
// applies the confirmed symbology and marks their tables modified; 0, or
// 0x8000 when nothing is selected or it is cancelled. Until then there is no
// dialog: every call answers as a cancel and changes nothing.
#include "fteSet.h"

#include "tlTypes.h"

int fteSet_multiSetSymbology(TLLIB_SYMBOLOGYFEATURE* first, const FTESET_SWITCHES* switches)
{
    (void)first;
    (void)switches;
    return TLLIB_ERROR;
}

// seam: until the symbology setter for one settings body lands
int fteSet_getSymbology(TLLIB_SYMBOLOGYDIALOG*, FTESET_SWITCHES*) { return TLLIB_ERROR; }
