#include "mainUtility.h"

#include "tlMisc.h"

// The product library asks the same question the same way; the shell keeps
// its own name for the loops of the plug-in.
bool mainUtility_handleUserAbort(const TChar* prompt, bool ask) { return tlMisc_handleUserAbort(prompt, ask); }
