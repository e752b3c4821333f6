// draftCmdText: the key-ins of the bilingual text pair: placing a pair,
// picking one to edit and placing it again, the reset, copying and swapping
// the two languages in the tool settings, and selecting bilingual or
// monolingual text. Each receives the unparsed argument text and returns 0.
// The working record is gSettings.draftText (draftText.h).
#pragma once
#include "tlTypes.h"

// Messages of the application's message lists.
constexpr int DRAFTCMD_MSG_PLACE_BILINGUAL = 18;  // command name "Place Bilingual Text"
constexpr int DRAFTCMD_MSG_EDIT_BILINGUAL = 14;   // command name "Edit Bilingual Text"
// The tool-settings item list of the bilingual text pair.
constexpr int DRAFTCMD_BILINGUAL_ITEM_LIST = 56007;

int draftCmd_placeBilingualText(const TChar* unparsed);          // 0x08010000
int draftCmd_bilingualReplaceEdited(const TChar* unparsed);      // 0x09010100
int draftCmd_bilingualPickText(const TChar* unparsed);           // 0x09010200
int draftCmd_bilingualReset(const TChar* unparsed);              // 0x09010300
int draftCmd_bilingualCopySecondToFirst(const TChar* unparsed);  // 0x09010400
int draftCmd_bilingualCopyFirstToSecond(const TChar* unparsed);  // 0x09010500
int draftCmd_bilingualSwapLanguages(const TChar* unparsed);      // 0x09010600
int draftCmd_selectMonolingualText(const TChar* unparsed);       // 0x09010700
int draftCmd_selectBilingualText(const TChar* unparsed);         // 0x09010800
int draftCmd_clearSelection(const TChar* unparsed);              // 0x09010900
