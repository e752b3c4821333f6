/*
 * Copies a host bit mask's text into a caller's buffer and translates level masks between codes
 * and ids. Both translations take the same path: they get an empty mask sized from the model's
 * level table, look up one level for each set bit, and swap the new mask in at the end. The
 * caller's mask is only read until the new one is complete, so an error return leaves it as it
 * was.
 */
#include "tlBitMask.h"

#include "mdlLevel.h"
#include "mdlLevelTable.h"
#include "tlString.h"

namespace {

// Reads the table's highest id and code and makes an empty mask able to
// hold the bits up to the one named.
int prepare(BitMaskP* result, LevelId* highestId, LevelCode* highestCode, DgnModelRefP model, bool toIds)
{
    if (mdlLevelTable_getHighestLevelId(highestId, model) != SUCCESS ||
        mdlLevelTable_getHighestLevelCode(highestCode, model) != SUCCESS)
        return TLLIB_ERROR;
    // Widened to 64 bits before 1 is added, so a highest value of 0xFFFFFFFF gives 0x100000000.
    // Wrapped to 0, it would pass the limit check.
    UInt64 bits = (toIds ? static_cast<UInt64>(*highestId) : static_cast<UInt64>(*highestCode)) + 1;
    if (bits > BITMASK_MAX_BITS || mdlBitMask_create(result, false) != SUCCESS)
        return TLLIB_ERROR;
    if (mdlBitMask_ensureCapacity(*result, static_cast<UInt32>(bits)) != SUCCESS) {
        mdlBitMask_free(result);
        return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

void replace(BitMaskP* mask, BitMaskP result)
{
    mdlBitMask_free(mask);
    *mask = result;
}

}  // namespace

int tlBitMask_getAsString(TChar* buffer, UInt64 size, BitMaskCP mask, int option)
{
    if (!buffer || size == 0)
        return TLLIB_ERROR;
    WString text;
    int status = mdlBitMask_getAsString(mask, &text, option);
    if (status == SUCCESS)
        tlString_copyN(buffer, text.c_str(), size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size));
    return status;
}

int tlBitMask_levelCodesToLevelIds(BitMaskP* mask, DgnModelRefP model)
{
    if (!mask || !*mask)
        return TLLIB_ERROR;
    LevelId highestId = 0;
    LevelCode highestCode = 0;
    BitMaskP result = nullptr;
    if (prepare(&result, &highestId, &highestCode, model, true) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The 64-bit counter lets the loop end even when highestCode is the largest 32-bit value. Code
    // 7 whose level has id 3 sets bit 2; an id of 0 is skipped because id - 1 would wrap.
    for (UInt64 code = 0; code <= highestCode; ++code) {
        LevelId id = 0;
        if (mdlBitMask_testBit(*mask, static_cast<UInt32>(code)) &&
            mdlLevel_getIdFromCode(&id, model, static_cast<LevelCode>(code)) == SUCCESS && id > 0)
            mdlBitMask_setBit(result, id - 1, true);
    }
    replace(mask, result);
    return TLLIB_SUCCESS;
}

int tlBitMask_levelIdsToLevelCodes(BitMaskP* mask, DgnModelRefP model)
{
    if (!mask || !*mask)
        return TLLIB_ERROR;
    LevelId highestId = 0;
    LevelCode highestCode = 0;
    BitMaskP result = nullptr;
    if (prepare(&result, &highestId, &highestCode, model, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Bit i stands for id i + 1, so the last bit read is highestId - 1.
    for (UInt64 i = 0; i < highestId; ++i) {
        LevelCode code = 0;
        if (mdlBitMask_testBit(*mask, static_cast<UInt32>(i)) &&
            mdlLevel_getCode(&code, model, static_cast<LevelId>(i + 1)) == SUCCESS)
            mdlBitMask_setBit(result, code, true);
    }
    replace(mask, result);
    return TLLIB_SUCCESS;
}
