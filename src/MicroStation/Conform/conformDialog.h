// conformDialog: the conform dialog (dialog 30).
#pragma once

// Refreshes the dialog from the current error and run state: the texts of
// the chosen candidate, the labels, the layout, the enabled actions.
void conformDialog_updateDialog();
