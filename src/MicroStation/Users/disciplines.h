// disciplines: the standards' disciplines and their folders.
#pragma once
#include <string>

#include "tlTypes.h"
#include "usersTypes.h"

// The folder of the discipline's dictionaries (256 units): the expanded
// _TRELVAMOND_DISCIPLINE_DICT_DIR when it is defined, else the discipline's
// folder in the disciplines folder. 0, or 0x8000 when neither can be built.
int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName);
// 0 (database) for "Database", else 1 (native), also for null.
int disciplines_getStorageTypeFromName(const TChar* typeName);
// True when the user may log in to the discipline: no discipline lock, an
// empty lock list, or a member of it ("," or ";", ignoring case).
bool disciplines_isAllowed(const char* disciplineName, const UserProfile* user);
// Makes the discipline active for the user: the lock (refused in box -97),
// TRELVAMOND_CURRENT_DISCIPLINE at the user level, the discipline name and
// its configuration file (whose result does not count). 0, or 0x8000 for a
// null argument, "[No Discipline]" or a refusal.
int disciplines_load(const char* disciplineName, const UserProfile* user);

// The discipline update from the standards web server (URL and proxy). The
// update itself is not built yet: the call is recorded and nothing else.
// seam: until the discipline update lands
int disciplines_updateHttpStart(const TChar* url, const TChar* proxy);
// What the last calls asked for (count of calls, last URL and proxy).
struct DisciplinesUpdateRequest
{
    int count = 0;
    std::u16string url;
    std::u16string proxy;
};
const DisciplinesUpdateRequest& disciplines_getUpdateRequest();
