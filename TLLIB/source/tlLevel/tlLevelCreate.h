// tlLevelCreate: making sure that a level exists in the active model, with the
// prompt that offers to create it.
#pragma once
#include "tlTypes.h"

// 0 when a level of that name exists in the active model or was created
// (rewriting the level table). 0x8000 for an empty name, when level
// creation is disabled in the host (interactive: a note is shown) or when
// the user declines; the host's error code when creation fails
// (interactive: a warning with the host's text). doNotShow (may be null) is
// the "Do not show me again." answer of the prompt, kept by the caller.
int tlLevelCreate_checkLevelExists(const TChar* name, bool interactive, bool* doNotShow);
