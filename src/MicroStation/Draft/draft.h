// draft: the drafting dialogs.
#pragma once

// Reopens the drafting dialogs on the loaded tables when one is open.
// No drafting dialog exists yet, so there is nothing to reopen.
void draft_initialise();
