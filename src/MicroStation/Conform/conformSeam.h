// seam: until the conform run and its dialog land. The importers reset the
// conform engine after the tables changed and refresh the conform dialog
// after a cancelled file choice.
#pragma once

// Resets the conform engine after the loaded tables changed. 0.
int conform_initialise();
// Refreshes the conform dialog (nothing while it is closed).
void conformDialog_updateDialog();
