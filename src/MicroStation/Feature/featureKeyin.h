// featureKeyin: a feature's key-in text and its settings, each way.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Rebuilds the key-in text (narrow, 8192 bytes; normally the settings' own
// keyin) from the settings. 0, or 0x8000 for a null argument.
//
// So far the text is kept as it stands: the key-in vocabulary is not built
// yet.
int featureKeyin_getKeyinFromDialog(TLLIB_SYMBOLOGYDIALOG* settings, char* keyin);
// Reads the key-in text into the settings (changed in place, not cleared).
// 0; 0x8000 when the settings or the text is null.
//
// So far nothing is read: the key-in vocabulary is not built yet.
int featureKeyin_getDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, bool closedAsLinear,
                                    bool setMask, bool inferType, const TChar* replaceChars,
                                    const TChar* replacements);
