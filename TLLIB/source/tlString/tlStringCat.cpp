// Appending to a caller's fixed buffer within its limit or capacity.
#include "tlStringCat.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "dlmSystem.h"
#include "tlStringInternal.h"
#include "tlTChar.h"

namespace {
using tlStringInternal::narrowBoundary;
using tlStringInternal::textLength;

// Counted in characters, not bytes: a workSize up to and including 256 formats on the stack, a
// larger one takes heap memory.
const int kStackWork = 256;
}  // namespace

// Here n counts characters without the terminator, which can land at buffer[n], so the buffer must
// hold n + 1 elements. With "abcd", "efg" and n 6, two characters are copied, the text becomes
// "abcdef" and 6 is returned. A return of n means full, whether or not anything was cut.
int tlStringCat_sized(TChar* buffer, const TChar* text, int n)
{
    if (!buffer || !text || n <= 0)
        return TLLIB_ERROR;
    const size_t limit = static_cast<size_t>(n);
    const size_t length = textLength(buffer);
    const size_t added = textLength(text);
    if (length + added < limit) {
        // Both lengths are measured before the move, and memmove allows overlap, so text may lie
        // inside buffer.
        std::memmove(buffer + length, text, added * sizeof(TChar));
        buffer[length + added] = 0;
        return static_cast<int>(length + added);
    }
    // A sum equal to the limit also comes through here and is copied whole. When the buffer
    // already holds limit characters or more, nothing is added and the terminator below shortens
    // it.
    if (length < limit)
        std::memmove(buffer + length, text, (limit - length) * sizeof(TChar));
    buffer[limit] = 0;
    return n;
}

// Same n + 1 rule in bytes, but cuts go through narrowBoundary, so the stored text can end before
// n although n is returned.
int tlStringCat_sizedA(char* buffer, const char* text, int n)
{
    if (!buffer || !text || n <= 0)
        return TLLIB_ERROR;
    const size_t limit = static_cast<size_t>(n);
    const size_t length = std::strlen(buffer);
    const size_t added = std::strlen(text);
    if (length + added < limit) {
        std::memmove(buffer + length, text, added);
        buffer[length + added] = 0;
        return static_cast<int>(length + added);
    }
    if (length >= limit) {
        buffer[narrowBoundary(buffer, length, limit)] = 0;
        return n;
    }
    const size_t fits = narrowBoundary(text, added, limit - length);
    std::memmove(buffer + length, text, fits);
    buffer[length + fits] = 0;
    return n;
}

// Unlike n in tlStringCat_sized, capacity includes the terminator. The text is formatted into
// separate work storage first, then as much as fits is appended. The result is the formatter's
// count, not the number appended: "abcd" plus "xyz" at capacity 6 gives "abcdx" and returns 3.
int tlStringCat_sizedVAList(TChar* buffer, int capacity, int workSize, const TChar* format, va_list args)
{
    if (!buffer || !format || capacity <= 0)
        return 0;
    const size_t room = static_cast<size_t>(capacity);
    const size_t length = textLength(buffer);
    if (length >= room) {
        // Already over the capacity: hold it to what the buffer can keep.
        buffer[room - 1] = 0;
        return capacity;
    }
    if (workSize <= 0)
        return 0;
    TChar stackWork[kStackWork];
    TChar* work = stackWork;
    if (workSize > kStackWork) {
        work = static_cast<TChar*>(dlmSystem_mdlMalloc(static_cast<size_t>(workSize) * sizeof(TChar)));
        if (!work)
            return -1;
    }
    int result;
    // The call below passes workSize - 1, which would be 0 here and leave no room for a
    // terminator. The text is therefore only measured, and the empty work string appends nothing.
    if (workSize == 1) {
        work[0] = 0;
        result = tlTChar_vscprintf(format, args);
    } else
        result = tlTChar_vsnprintf(work, static_cast<size_t>(workSize) - 1, format, args);
    if (result > 0) {
        size_t take = textLength(work);
        // Cannot wrap below zero, since length is less than room from here on.
        if (take > room - 1 - length)
            take = room - 1 - length;
        std::memcpy(buffer + length, work, take * sizeof(TChar));
        buffer[length + take] = 0;
    }
    if (work != stackWork)
        dlmSystem_mdlFree(work);
    return result;
}

int tlStringCat_sizedV(TChar* buffer, int capacity, int workSize, const TChar* format, ...)
{
    // Checked here as well because the va_list form answers 0 for the same arguments, not
    // TLLIB_ERROR.
    if (!buffer || !format || capacity <= 0)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int result = tlStringCat_sizedVAList(buffer, capacity, workSize, format, args);
    va_end(args);
    return result;
}

int tlStringCat_sizedAVAList(char* buffer, int capacity, int workSize, const char* format, va_list args)
{
    if (!buffer || !format || capacity <= 0)
        return 0;
    const size_t room = static_cast<size_t>(capacity);
    const size_t length = std::strlen(buffer);
    if (length >= room) {
        buffer[narrowBoundary(buffer, length, room - 1)] = 0;
        return capacity;
    }
    if (workSize <= 0)
        return 0;
    char stackWork[kStackWork];
    char* work = stackWork;
    if (workSize > kStackWork) {
        work = static_cast<char*>(dlmSystem_mdlMalloc(static_cast<size_t>(workSize)));
        if (!work)
            return -1;
    }
    const size_t size = static_cast<size_t>(workSize);
    int result = tlTChar_vsnprintfA(work, size, format, args);
    if (result > 0) {
        size_t kept = std::strlen(work);
        // A result above the stored length shows that formatting was cut short. The end is
        // adjusted here, before the separate cut to the buffer's remaining room.
        if (static_cast<size_t>(result) > kept)  // cut by the working size: drop a split character
            kept = narrowBoundary(work, kept, kept);
        const size_t take = narrowBoundary(work, kept, room - 1 - length);
        std::memcpy(buffer + length, work, take);
        buffer[length + take] = 0;
    }
    if (work != stackWork)
        dlmSystem_mdlFree(work);
    return result;
}

int tlStringCat_sizedVA(char* buffer, int capacity, int workSize, const char* format, ...)
{
    if (!buffer || !format || capacity <= 0)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int result = tlStringCat_sizedAVAList(buffer, capacity, workSize, format, args);
    va_end(args);
    return result;
}

// Writes from the start of buffer, over existing text. With terminate the buffer needs n + 1
// elements; n is returned even when nothing is written.
int tlStringCat_padWithWChars(WChar* buffer, WChar character, int n, bool terminate)
{
    if (!buffer || n <= 0)
        return n;
    for (int i = 0; i < n; ++i)
        buffer[i] = character;
    if (terminate)
        buffer[n] = 0;
    return n;
}

int tlStringCat_padWithAChars(char* buffer, char character, int n, bool terminate)
{
    if (!buffer || n <= 0)
        return n;
    std::memset(buffer, character, static_cast<size_t>(n));
    if (terminate)
        buffer[n] = 0;
    return n;
}

// Appends after the existing text, and capacity includes the terminator. For "ab" with n 5 and
// capacity 6, three characters are added and 3 is returned.
int tlStringCat_padWithTChars(TChar* buffer, TChar character, int n, int capacity)
{
    if (!buffer)
        return n;
    if (n <= 0 || capacity <= 0)
        return 0;
    const size_t length = textLength(buffer);
    const size_t room = static_cast<size_t>(capacity);
    if (length >= room - 1)
        return 0;
    size_t count = static_cast<size_t>(n);
    if (count > room - 1 - length)
        count = room - 1 - length;
    for (size_t i = 0; i < count; ++i)
        buffer[length + i] = character;
    buffer[length + count] = 0;
    return static_cast<int>(count);
}
