// Files dropped on the host's window: one application function takes the
// drop (registered while the window that wants files is open). A drop
// lists its paths in order, each with a mark that the handler that took it
// sets; a path already marked when the drop arrives was taken by the host
// itself. The leading field is the drop's own flag (set when the drop
// carries no files for applications, e.g. a drop on the host's title); a
// handler adds nothing then.
#pragma once
#include "msTypes.h"

struct MSFileDropEntry
{
    const WChar* path;
    bool handled;
};

struct MSFileDrop
{
    int leading;
    int count;
    MSFileDropEntry* entries;
};

typedef int (*MSFileDropFunc)(MSFileDrop* drop);

// Registers the running task's drop function in place of the one before;
// null removes it. SUCCESS.
StatusInt mdlSystem_setFileDropFunction(MSFileDropFunc function);
