// comSymbWriteTags: the user-data linkage and the tags settled on a header
// after it was rewritten to a feature (comSymb_writeApplyAttribsToHeader in
// comSymb.h, comSymbWrite_applyTagsToHeader in comSymbWrite.h), and the
// linkage written into a descriptor.
//
// The cell-tag question's answer (0 ask, 1 retain the library's tags, 2
// retain the instance's, 3 delete them) is remembered for the plug-in's
// lifetime and used whenever the caller is not interactive.
#pragma once
#include "comSymbWrite.h"

// Replaces every linkage of the feature's user-data id on the descriptor's
// element by the feature's data. 0, the host's status, or 0x8000 for a null
// argument. notCellHeader is the host's flag of the element kind.
int comSymb_writeAttribsToElmDSP(const TLLIB_SYMBOLOGYDIALOG* feature, MSElementDescr** descriptor, bool notCellHeader);

// The remembered cell-tag answer (for the driver of tests).
int comSymbWriteTags_rememberedOption();
void comSymbWriteTags_setRememberedOption(int option);
