// tlMath_calcSHA1: the library's SHA-1 routine.
#include "tlMathSHA1.h"

#include <cstring>
#include <vector>

namespace
{
// The saved state: the standard initial state until a chained call.
UInt32 savedState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

// The count must lie between 1 and 31, as with the 1, 5 and 30 used here: a count of 0 would shift
// right by the full 32 bits, which the language leaves undefined.
UInt32 rotateLeft(UInt32 value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// The saved state plus the block function of the state and the block.
void processBlock(UInt32 out[5], const UInt32 state[5], const unsigned char* block)
{
    UInt32 w[80];
    // The bytes are joined most significant first, whatever the byte order of the machine: 61 62
    // 63 80 becomes 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = (UInt32(block[4 * i]) << 24) | (UInt32(block[4 * i + 1]) << 16) | (UInt32(block[4 * i + 2]) << 8) |
               UInt32(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    UInt32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i)
    {
        UInt32 f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        // Unsigned arithmetic wraps modulo 2^32, which the algorithm relies on here and in the
        // five closing sums.
        UInt32 t = rotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = t;
    }
    out[0] = state[0] + a;
    out[1] = state[1] + b;
    out[2] = state[2] + c;
    out[3] = state[3] + d;
    out[4] = state[4] + e;
}
}  // namespace

int tlMath_calcSHA1(UInt32 digest[5], const void* bytes, size_t length, bool chain)
{
    if (!bytes || !digest)
        return 0;
    // Leaves room for the 0x80 marker and the eight length bytes, so a message of 55 bytes fits
    // one block of 64 while one of 56 needs 128.
    size_t padded = ((length + 8) / 64 + 1) * 64;
    std::vector<unsigned char> message(padded, 0);
    std::memcpy(message.data(), bytes, length);
    message[length] = 0x80;
    UInt64 bits = UInt64(length) * 8;
    // The length in bits goes into the last eight bytes, lowest byte last.
    for (int i = 0; i < 8; ++i)
        message[padded - 1 - i] = (unsigned char)(bits >> (8 * i));
    for (size_t offset = 0; offset < padded; offset += 64)
    {
        processBlock(digest, savedState, message.data() + offset);
        if (chain)
            std::memcpy(savedState, digest, sizeof(savedState));
    }
    return 0;
}
