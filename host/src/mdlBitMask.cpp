/*
 * Keeps growable bit arrays behind an opaque pointer, with a default value for positions not
 * stored. Creating, cloning or extracting allocates a mask, which mdlBitMask_free later deletes.
 * Setting a bit, reserving capacity or combining with a longer mask lengthens the array and fills
 * the new places with the default, while testing past the end does not grow it. A mask can be
 * turned into text, or stored on an element as a linkage and read back.
 */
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
    // Capacity is never reduced: a smaller request succeeds and leaves the bits as they are.
    if (mask->bits.size() < numBits)
        mask->bits.resize(numBits, mask->defaultValue);
    return SUCCESS;
}

UInt32 mdlBitMask_getNumBits(BitMaskCP mask) { return mask ? static_cast<UInt32>(mask->bits.size()) : 0; }

StatusInt mdlBitMask_setBit(BitMaskP mask, UInt32 index, bool value)
{
    if (!mask || index >= BITMASK_MAX_BITS)
        return ERROR;
    // Growth fills the gap with the default. With a default of true and 2 stored bits, clearing
    // bit 5 gives 6 bits, of which 2 to 4 are true.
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
    // The length and the default stay, so a test past the end still returns the default.
    mask->bits.assign(mask->bits.size(), false);
    return SUCCESS;
}

// Writes runs of set bits, with three or more in a row as a range. Bits 0, 1, 2, 5 and 6 with
// indexBase 1 give "1-3,6,7"; another base than 1 counts from 0.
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

// ---- copies, whole-mask operations and bit-mask linkages ------------------------
#include <cstring>

#include "mdlLinkage.h"

StatusInt mdlBitMask_clone(BitMaskP* out, BitMaskCP mask)
{
    if (!out || !mask)
        return ERROR;
    *out = new BitMask(*mask);
    return SUCCESS;
}

StatusInt mdlBitMask_setAll(BitMaskP mask, bool value)
{
    if (!mask)
        return ERROR;
    mask->bits.assign(mask->bits.size(), value);
    return SUCCESS;
}

StatusInt mdlBitMask_invertAll(BitMaskP mask)
{
    if (!mask)
        return ERROR;
    // Flips the stored bits; the default for the positions beyond them is not inverted.
    mask->bits.flip();
    return SUCCESS;
}

StatusInt mdlBitMask_logicalOperation(BitMaskP target, BitMaskCP operand, int operation)
{
    if (!target || !operand || operation < BITMASK_OP_Or || operation > BITMASK_OP_AndNot)
        return ERROR;
    // The target grows to the operand's length first, so that no operand bit is lost. Where the
    // operand is the shorter one, its default stands in below.
    if (target->bits.size() < operand->bits.size())
        target->bits.resize(operand->bits.size(), target->defaultValue);
    for (size_t i = 0; i < target->bits.size(); ++i) {
        bool a = target->bits[i];
        bool b = i < operand->bits.size() ? static_cast<bool>(operand->bits[i]) : operand->defaultValue;
        switch (operation) {
        case BITMASK_OP_Or: a = a || b; break;
        case BITMASK_OP_And: a = a && b; break;
        case BITMASK_OP_Xor: a = a != b; break;
        default: a = a && !b; break;
        }
        target->bits[i] = a;
    }
    return SUCCESS;
}

StatusInt mdlBitMask_appendToElement(MSElementP element, UInt16 linkageId, BitMaskCP mask)
{
    if (!element || !mask)
        return ERROR;
    UInt32 count = static_cast<UInt32>(mask->bits.size());
    // Four bytes of bit count, then the bits in whole 16-bit words: 20 bits take 2 words, 8 bytes
    // in all. Bit 19 lands in byte 6 as its bit 3.
    std::vector<uint8_t> data(4 + ((count + 15) / 16) * 2, 0);
    std::memcpy(data.data(), &count, 4);
    for (UInt32 i = 0; i < count; ++i)
        if (mask->bits[i])
            data[4 + (i / 16) * 2 + (i % 16) / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return mdlLinkage_append(element, linkageId, data.data(), static_cast<int>(data.size()));
}

StatusInt mdlBitMask_extractFromElement(BitMaskP* out, MSElementCP element, UInt16 linkageId)
{
    if (!out || !element)
        return ERROR;
    int words = 0;
    const LinkageHeader* linkage = mdlLinkage_find(element, linkageId, &words);
    // Two words of header and two of count are the least that can be read.
    if (!linkage || words < 4)
        return ERROR;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(linkage) + 4;
    size_t available = static_cast<size_t>(words - 2) * 2;
    UInt32 count;
    std::memcpy(&count, data, 4);
    // The count is checked against the linkage's real length before it sizes the mask or steers
    // the reads below.
    if (count > BITMASK_MAX_BITS || 4 + ((static_cast<size_t>(count) + 15) / 16) * 2 > available)
        return ERROR;
    BitMaskP mask = new BitMask;
    // The linkage holds no default value, so an extracted mask has false as its default.
    mask->bits.resize(count, false);
    for (UInt32 i = 0; i < count; ++i)
        mask->bits[i] = (data[4 + (i / 16) * 2 + (i % 16) / 8] >> (i % 8)) & 1;
    *out = mask;
    return SUCCESS;
}
