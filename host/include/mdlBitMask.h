// Bit masks (BitMask): a growable array of bits indexed from 0. Bits beyond
// the mask's size read as the mask's default value; setting such a bit grows
// the mask. Masks are made by mdlBitMask_create and freed by
// mdlBitMask_free.
#pragma once
#include <memory>

#include "hostStrings.h"
#include "msTypes.h"

struct BitMask;
typedef BitMask* BitMaskP;
typedef const BitMask* BitMaskCP;

// The largest number of bits a mask holds (indexes 0 to BITMASK_MAX_BITS - 1).
constexpr UInt32 BITMASK_MAX_BITS = 1u << 26;

// A new empty mask (no bits; bits read as defaultBitValue). ERROR for a null
// out.
StatusInt mdlBitMask_create(BitMaskP* mask, bool defaultBitValue);
// Frees the mask and nulls the pointer; ERROR for null.
StatusInt mdlBitMask_free(BitMaskP* mask);
// An owner of a mask: frees it (mdlBitMask_free) when it goes.
struct BitMaskFree
{
    void operator()(BitMaskP mask) const { mdlBitMask_free(&mask); }
};
typedef std::unique_ptr<BitMask, BitMaskFree> BitMaskOwner;
// Grows the mask to hold at least numBits bits (new bits take the default
// value). ERROR for null or more than BITMASK_MAX_BITS bits.
StatusInt mdlBitMask_ensureCapacity(BitMaskP mask, UInt32 numBits);
// Number of bits the mask holds; 0 for null.
UInt32 mdlBitMask_getNumBits(BitMaskCP mask);
// Sets or clears one bit (the mask grows to hold it). ERROR for null or an
// index of BITMASK_MAX_BITS or more.
StatusInt mdlBitMask_setBit(BitMaskP mask, UInt32 index, bool value);
// The bit's value; false for null.
bool mdlBitMask_testBit(BitMaskCP mask, UInt32 index);
// Number of bits set (within the mask's size).
UInt32 mdlBitMask_getNumBitsSet(BitMaskCP mask);
// Clears every bit (the size stays).
StatusInt mdlBitMask_clearAll(BitMaskP mask);

// The set bits as text: indexes in ascending order separated by ",", runs of
// three or more consecutive indexes written "first-last". indexBase is added
// to every index (0 or 1; other values count as 0). "" for a mask without set
// bits. ERROR for a null mask or out.
StatusInt mdlBitMask_getAsString(BitMaskCP mask, WString* out, int indexBase);

// ---- copies, whole-mask operations and bit-mask linkages ------------------------
union MSElement;

// A copy of the mask (its bits and default value) to *out. ERROR for null.
StatusInt mdlBitMask_clone(BitMaskP* out, BitMaskCP mask);
// Sets every bit (value true) or clears every bit (false); the size stays.
StatusInt mdlBitMask_setAll(BitMaskP mask, bool value);
// Inverts every bit of the mask's size.
StatusInt mdlBitMask_invertAll(BitMaskP mask);
// Operations of mdlBitMask_logicalOperation: each bit of the target becomes
// target OR operand, target AND operand (the intersection), target XOR
// operand, or target AND NOT operand.
constexpr int BITMASK_OP_Or = 1;
constexpr int BITMASK_OP_And = 2;
constexpr int BITMASK_OP_Xor = 3;
constexpr int BITMASK_OP_AndNot = 4;
// Combines the operand into the target bit by bit. The target first grows
// to the operand's size; a bit beyond a mask's size takes that mask's
// default value; the target keeps its own default. ERROR for a null mask or
// another operation (the target unchanged).
StatusInt mdlBitMask_logicalOperation(BitMaskP target, BitMaskCP operand, int operation);
// A bit-mask linkage: the linkage header, the number of bits (UInt32), then
// the bits in 16-bit words (bit i in word i / 16, bit i % 16).
// Appends the mask to the element as a linkage with the id.
StatusInt mdlBitMask_appendToElement(MSElement* element, UInt16 linkageId, BitMaskCP mask);
// A new mask from the element's first bit-mask linkage with the id, to *out
// (free it). ERROR for null arguments or no such linkage (or a damaged one).
StatusInt mdlBitMask_extractFromElement(BitMaskP* out, const MSElement* element, UInt16 linkageId);
