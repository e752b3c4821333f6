// tlMath_calcSHA1: the library's SHA-1 routine.
#pragma once
#include <cstddef>

#include "tlTypes.h"

// Pads the bytes as SHA-1 prescribes and runs each 64-byte block through
// the SHA-1 block function, starting from the library's saved state (the
// standard initial state until a chained call changes it). For each block
// the five out words are the saved state plus the block function's result;
// with chain set the saved state then takes that result. So without chain
// the out words are the standard SHA-1 digest of a message shorter than 56
// bytes, and for longer messages depend on the last block only. Always 0;
// nothing is written for null bytes or a null out.
int tlMath_calcSHA1(UInt32 digest[5], const void* bytes, size_t length, bool chain);
