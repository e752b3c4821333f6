// seam: until the conform dialog lands. The importers refresh the conform
// dialog after a cancelled file choice.
#pragma once

// Refreshes the conform dialog (nothing while it is closed).
void conformDialog_updateDialog();
