// Synonym items: items of the host's dialogs that show the same setting
// (-6310: the active text settings). A synchronisation redraws them from the
// setting; the headless host records each request.
#pragma once
#include "msTypes.h"

struct MSDialog;

// Redraws the synonyms of the item id (the dialog may be null: all dialogs).
void mdlDialog_synonymsSynch(MSDialog* dialog, int synonymId, void* unused);
