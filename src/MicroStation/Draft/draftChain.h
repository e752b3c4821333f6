// draftChain: the drafting chain and placement key-ins of main tree group
// 0x1d: placement watching, going on to the next feature after the next
// placed element or reset, and the host's placement flag.
//
// The chain's state is gSettings' drafting chain block (draft_clearChain
// clears it as a whole); the placement watch is gSettings.bDraftCheckNext
// (the watch flag) and bDraftCheckKeep (keep it on after one element).
// Each handler receives the unparsed argument text and returns 0, or
// TLLIB_ERROR where it failed.
#pragma once
#include "tlTypes.h"

// The prefix of a chain argument that names the next feature.
constexpr TChar DRAFTCHAIN_FEATURE_PREFIX[] = u"Trelvamond Draft ";

// Sets the next feature from a "Trelvamond Draft <full name>" argument: a
// missing or empty text fails; a text without the prefix (any case)
// succeeds and changes nothing; a known name makes it the next feature (the
// first feature becomes the active drafting feature unless already set); an
// unknown one clears both ids, warns on the host's error line and fails.
int draftCmd_setNextFeatureByName(const TChar* text);
// The chain's first feature still exists in the loaded tree: 0. Fails for
// no first feature; for one that is gone also warns and clears both ids.
int draftCmd_checkChainStart();

// The placement watch on: the watch flag set, keep cleared, and the
// symbology hook (below) installed as the host's symbology-changed function.
int draftCmd_watchPlacementOn(const TChar* unparsed);
int draftCmd_watchPlacementOff(const TChar* unparsed);
// The host's symbology-changed function the placement watch installs; the
// shell registers its event hook (mainHooks_symbologyChanged) when the
// plug-in is loaded. Null until then.
void draftCmd_setSymbologyHook(void (*hook)());
int draftCmd_chainOnPlaceByName(const TChar* unparsed);
int draftCmd_chainOnPlaceByName2(const TChar* unparsed);
int draftCmd_chainOnPlace2(const TChar* unparsed);
int draftCmd_chainOnPlace(const TChar* unparsed);
int draftCmd_chainOnResetByName(const TChar* unparsed);
int draftCmd_chainOnReset(const TChar* unparsed);
// "OFF"/"ON" (any case) clear or set bit 1 of tcb's placement flag word; a
// number 0 to 2 sets bit 1 and writes the number into bits 14 to 16, any
// other number clears bit 1. Then the tool settings are synchronised.
int draftCmd_setPlacementFlag(const TChar* unparsed);
