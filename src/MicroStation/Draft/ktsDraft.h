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
// The reset of the removal: the host's default command (the text is not
// used).
void ktsDraft_resetRemoveID(const TChar* unparsed);
// Starts the removal in the mode (outside 0 to 3: 0), which becomes
// iRemoveIDMode: mode 0 a modify command (command name 10, prompt 101) whose
// accept removes the located element's KTS IDs, modes 1 to 3 a primitive
// (prompts 104, 102, 106) whose data point runs ktsDraft_removeIDs; either
// starts afresh after each removal. The locate takes locked elements, every
// graphic type, and only elements that carry a KTS ID.
void ktsDraft_startRemoveID(int mode);
// The removal key-in (0x0C040000): a logged-in user with the drafting
// privilege; with a selection set the mode becomes 1; the removal starts in
// the mode of the settings. 0, or 0x8000 when refused.
int cmd_ktsce_removeid(const TChar* unparsed);
// The version box: one row (name, version, last modified) per loaded table,
// per street-light control file and for the CU-ID file; nothing without
// loaded tables. The open box, or null.
MSDialog* cmd_ktsce_about(const TChar* unparsed);
// The version box's key-in (0x0C010000): cmd_ktsce_about; 0, or 0x8000
// when no box was shown.
int ktsDraft_aboutKeyin(const TChar* unparsed);
