// Files dropped on the host's window and the one function that takes them.
#include "mdlFileDrop.h"
#include "mdlFileDropDriver.h"

namespace {

struct State
{
    MSFileDropFunc function = nullptr;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

StatusInt mdlSystem_setFileDropFunction(MSFileDropFunc function)
{
    state().function = function;
    return SUCCESS;
}

int dgnhost_dropFiles(MSFileDrop* drop) { return state().function && drop ? state().function(drop) : 0; }

bool dgnhost_isFileDropRegistered() { return state().function != nullptr; }
