// tlBitMask: the text of a host bit mask and the translation of level masks
// between level codes (bit c for code c) and level ids (bit i for the level
// with id i + 1).
#pragma once
#include "mdlBitMask.h"
#include "tlTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The host's text of the mask (option handed to the host: the index base)
// copied into the buffer with size as the limit (at most size characters
// and the terminator, so the buffer holds size + 1): the host's status;
// 0x8000 for a null buffer or a size of 0.
int tlBitMask_getAsString(TChar* buffer, UInt64 size, BitMaskCP mask, int option);
// Replaces *mask (a level-code mask) by the level-id mask of the same levels
// in the model; codes without a level are dropped. 0; 0x8000 for a null
// address or mask, or when the model's level table cannot be read or the
// new mask cannot be made (the caller's mask is then unchanged).
int tlBitMask_levelCodesToLevelIds(BitMaskP* mask, DgnModelRefP model);
// The other way: a level-id mask becomes the level-code mask.
int tlBitMask_levelIdsToLevelCodes(BitMaskP* mask, DgnModelRefP model);
