// ktsDraft: KTS drafting: removing KTS IDs from elements and the version
// box of the KTS control files.
//
// Commands that change elements require a login and the drafting
// privilege (refused with errorMsg_noPrivilege and "Draft").
#pragma once
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;
class MSDialog;

// The removal modes (gSettings.dialog.draft.kts.iRemoveIDMode).
constexpr int KTS_REMOVE_LOCATED = 0;
constexpr int KTS_REMOVE_SELECTION = 1;
constexpr int KTS_REMOVE_FENCE = 2;
constexpr int KTS_REMOVE_MODEL = 3;

// A logged-in user with the drafting privilege; otherwise the privilege
// message ("Draft") and false.
bool ktsDraft_allowDrafting();
// Deletes every KTS ID linkage of the element and rewrites it at its
// position in the active model. 0; 0x8000 when the descriptor is missing or
// the rewrite fails (the element then keeps its linkages).
int ktsDraft_deleteKTSUDA(MSElementDescr** descriptor, UInt32 filePos);
// The remove function of the located element (mode 0): its KTS ID linkages
// removed and "Attribute removed from one element." in the status field
// when that succeeded.
int ktsDraft_removeFromLocated(UInt32 filePos, DgnModelRef* model);
// The remove function of modes 1 to 3: every element of the selection set,
// inside the fence or in the model that carries KTS ID linkages loses them
// in one rewrite; the information box "Removed Dunmarra Grid KTS ID from %d
// element%s". Without a selection set (mode 1) or a fence (mode 2) the
// error field says so and nothing changes. The count of elements changed;
// -1 when nothing could be scanned.
int ktsDraft_removeIDs(int mode);
// The version box: one row (name, version, last modified) per loaded table,
// per street-light control file and for the CU-ID file; nothing without
// loaded tables. The open box, or null.
MSDialog* cmd_ktsce_about(const TChar* unparsed);
