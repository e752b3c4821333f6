// Synonym synchronisation requests.
#include "mdlDialogSynonyms.h"
#include "mdlDialogSynonymsDriver.h"

#include <map>

namespace {

std::map<int, int>& counts()
{
    static std::map<int, int> requests;
    return requests;
}

}  // namespace

// The dialog and the last argument are ignored; an id not seen before starts at 0.
void mdlDialog_synonymsSynch(MSDialog*, int synonymId, void*) { ++counts()[synonymId]; }

int dgnhost_synonymsSynchCount(int synonymId)
{
    // Searched with find, so that asking adds no entry.
    auto it = counts().find(synonymId);
    return it == counts().end() ? 0 : it->second;
}

void dgnhost_resetSynonymsSynch() { counts().clear(); }
