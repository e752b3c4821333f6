// mainUtility: the plug-in shell's services to long loops of every
// subsystem.
#pragma once
#include "tlTypes.h"

// The abort question of long loops ("Abort Scanning Design file ?" and the
// like): false when the user has not asked to abort (the host's extended
// abort check); with ask clear, true as soon as the user asked; otherwise
// the prompt is asked in box -121 (Yes/No, question icon): Yes gives true,
// any other answer turns the host's abort check on again and gives false.
// Callers pass ask in graphics mode only.
bool mainUtility_handleUserAbort(const TChar* prompt, bool ask);
