// dialog: shared dialog functions of the shell.
#pragma once

struct RawItemHdr;

// The feature list box or tree item of the last active tool dialog (its
// drafting dialog index to *index when given); null when none. No tool
// dialog is built yet: there is none.
RawItemHdr* dialog_getLastToolRawItemP(int* index);
