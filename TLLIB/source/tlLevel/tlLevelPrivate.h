// Rules the level modules share (internal to tlLevel): the walk over the
// models attached to a model and the host's look-up flag for the libraries.
#pragma once
#include <functional>

struct DgnModelRef;

// Calls visit for each model attached below the model (every reference,
// nested ones included) that has a model, until it answers true; true when
// one did.
bool tlLevel_forAttached(DgnModelRef* model, const std::function<bool(DgnModelRef*)>& visit);
// The level-cache search flags of the libraries switch.
int tlLevel_libraryFlags(bool libs);
