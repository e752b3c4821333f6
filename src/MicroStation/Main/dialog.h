// dialog: shared dialog functions of the shell.
#pragma once

struct RawItemHdr;

// The feature list box or tree item of the last active tool dialog (its
// drafting dialog index to *index when given); null when none. The tool
// dialogs record themselves in gSettings.lastToolItem when they become
// active.
RawItemHdr* dialog_getLastToolRawItemP(int* index);
