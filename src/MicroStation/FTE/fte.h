// fte: the feature table editor's key-ins that open it and change its tree.
#pragma once
#include "tlTypes.h"

// Key-in 0x03120300: opens the editor over the loaded tables (argument
// beginning with "1": read-only). Logs in first when nobody is; without the
// rights to edit or view feature tables the no-privilege message is shown.
// An open editor is brought forward when its read-only state is the one
// asked for, else closed. Without loaded tables the manager's load flow
// runs first ("Feature Table Manager: Edit Table" or "... View Tables");
// when it fails the editor stays closed. Without the right to edit, the
// editing menus are removed. In every case a new undo copy of the joined
// tree is taken. 0.
int fte_openEditorKeyin(const TChar* argument);
