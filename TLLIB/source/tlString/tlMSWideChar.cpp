// Copies between wide text and host wide text, UTF-8 in and out.
#include "tlMSWideChar.h"

#include <cstring>

#include "tlMSWChar.h"
#include "tlStringInternal.h"

namespace {

using tlStringInternal::textLength;

// Callers must pass a capacity of at least 1, because capacity - 1 wraps around at 0; both public
// copies reject 0 first. With capacity 4 and six units of input, n drops to 3, three units and the
// terminator are written, and 3 is returned.
size_t copyCapped(WChar* output, const WChar* input, size_t capacity)
{
    size_t n = textLength(input);
    if (n > capacity - 1)
        n = capacity - 1;
    // memmove keeps the copy right when the two buffers overlap.
    std::memmove(output, input, n * sizeof(WChar));
    output[n] = 0;
    return n;
}

}  // namespace

int tlMSWideChar_toMSWChar(MSWChar* output, const MSWideChar* input, size_t capacity)
{
    if (!output || !input || static_cast<const void*>(output) == static_cast<const void*>(input) || capacity == 0)
        return 0;
    // The mark is skipped before the length is taken, so it neither uses up capacity nor counts in
    // the result.
    if (*input == 0xFEFF)
        ++input;
    return static_cast<int>(copyCapped(output, input, capacity));
}

size_t tlMSWideChar_fromMSWChar(MSWideChar* output, const MSWChar* input, size_t capacity)
{
    if (!output || !input || static_cast<const void*>(output) == static_cast<const void*>(input) || capacity == 0)
        return static_cast<size_t>(-1);
    return copyCapped(output, input, capacity);
}

int tlMSWideChar_fromUTF8(MSWideChar* output, const char* input, int capacity)
{
    if (!output || !input)
        return 0;
    return tlMSWChar_fromUTF8(output, input, capacity);
}

int tlMSWideChar_toUTF8(char* output, const MSWideChar* input)
{
    if (!output || !input)
        return 0;
    // The whole text: a UTF-16 unit takes at most 3 bytes of UTF-8.
    return tlMSWChar_toUTF8(output, static_cast<int>(textLength(input) * 3 + 1), input);
}
