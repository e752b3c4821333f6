#include "mdlBitMask.h"

#include <string>
#include <vector>

struct BitMask
{
    std::vector<bool> bits;
    bool defaultValue = false;
};

StatusInt mdlBitMask_create(BitMaskP* mask, bool defaultBitValue)
{
    if (!mask)
        return ERROR;
    *mask = new BitMask;
    (*mask)->defaultValue = defaultBitValue;
    return SUCCESS;
}

StatusInt mdlBitMask_free(BitMaskP* mask)
{
    if (!mask || !*mask)
        return ERROR;
    delete *mask;
    *mask = nullptr;
    return SUCCESS;
}

StatusInt mdlBitMask_ensureCapacity(BitMaskP mask, UInt32 numBits)
{
    if (!mask || numBits > BITMASK_MAX_BITS)
        return ERROR;
    if (mask->bits.size() < numBits)
        mask->bits.resize(numBits, mask->defaultValue);
    return SUCCESS;
}

UInt32 mdlBitMask_getNumBits(BitMaskCP mask) { return mask ? static_cast<UInt32>(mask->bits.size()) : 0; }

StatusInt mdlBitMask_setBit(BitMaskP mask, UInt32 index, bool value)
{
    if (!mask || index >= BITMASK_MAX_BITS)
        return ERROR;
    if (index >= mask->bits.size())
        mask->bits.resize(static_cast<size_t>(index) + 1, mask->defaultValue);
    mask->bits[index] = value;
    return SUCCESS;
}

bool mdlBitMask_testBit(BitMaskCP mask, UInt32 index)
{
    if (!mask)
        return false;
    return index < mask->bits.size() ? static_cast<bool>(mask->bits[index]) : mask->defaultValue;
}

UInt32 mdlBitMask_getNumBitsSet(BitMaskCP mask)
{
    UInt32 n = 0;
    if (mask)
        for (bool b : mask->bits)
            n += b ? 1 : 0;
    return n;
}

StatusInt mdlBitMask_clearAll(BitMaskP mask)
{
    if (!mask)
        return ERROR;
    mask->bits.assign(mask->bits.size(), false);
    return SUCCESS;
}

StatusInt mdlBitMask_getAsString(BitMaskCP mask, WString* out, int indexBase)
{
    if (!mask || !out)
        return ERROR;
    UInt64 base = indexBase == 1 ? 1 : 0;
    std::string text;
    size_t n = mask->bits.size();
    for (size_t i = 0; i < n;) {
        if (!mask->bits[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && mask->bits[j + 1])
            ++j;
        if (!text.empty())
            text += ",";
        text += std::to_string(i + base);
        if (j - i >= 2)
            text += "-" + std::to_string(j + base);
        else if (j == i + 1)
            text += "," + std::to_string(j + base);
        i = j + 1;
    }
    out->assign(text.begin(), text.end());
    return SUCCESS;
}
