// Wide-text helpers: duplicate, case, compares, bounded copy, conversions,
// character finder, sized append and the plain token reader.
#include "tlWChar.h"

#include <cstring>
#include <cwctype>

#include "dlmSystem.h"
#include "kvWChar.h"
#include "tlConv.h"
#include "tlFormat.h"
#include "tlStringInternal.h"

namespace {

using tlStringInternal::inSet;
using tlStringInternal::lowerUnit;
using tlStringInternal::textLength;
using tlStringInternal::upperUnit;

}  // namespace

// Copies, folds, compares, searches, converts and tokenizes zero-terminated wide text, one unit at
// a time. Results go into the caller's buffer or back into the text itself; only the duplicate
// hands out heap memory, which comes from dlmSystem_mdlMalloc and is released with
// dlmSystem_mdlFree. The caseless search builds on the duplicate and the lowercasing, while the
// append and the token reader work in a scratch buffer first and free it before returning. No
// state is kept between calls.
WChar* tlWChar_dup(const WChar* text)
{
    if (!text)
        return nullptr;
    size_t n = textLength(text);
    WChar* copy = static_cast<WChar*>(dlmSystem_mdlMalloc((n + 1) * sizeof(WChar)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, n * sizeof(WChar));
    copy[n] = 0;
    return copy;
}

WChar tlWChar_towlower(WChar c)
{
    // Half of a surrogate pair is not a character by itself, so it passes through unchanged and
    // pairs stay intact.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return static_cast<WChar>(kvWChar_towlower(c));
}

WChar* tlWChar_lwr(WChar* text)
{
    if (!text)
        return nullptr;
    for (WChar* p = text; *p; ++p)
        *p = tlWChar_towlower(*p);
    return text;
}

WChar* tlWChar_upr(WChar* text)
{
    if (!text)
        return nullptr;
    for (WChar* p = text; *p; ++p)
        *p = upperUnit(*p);
    return text;
}

// Returns the difference of the first lowered units that differ, so only the sign and zero matter.
// Null on either side counts as equal.
int tlWChar_ncmpi(const WChar* a, const WChar* b, size_t count)
{
    if (!a || !b)
        return 0;
    for (size_t i = 0; i < count; ++i) {
        int ca = lowerUnit(a[i]), cb = lowerUnit(b[i]);
        // The !ca test ends the loop when both texts end together; without it the scan would run
        // past the terminators.
        if (ca != cb || !ca)
            return ca - cb;
    }
    return 0;
}

// The count becomes the largest size_t, leaving the terminator as the only stop.
int tlWChar_cmpi(const WChar* a, const WChar* b) { return tlWChar_ncmpi(a, b, static_cast<size_t>(-1)); }

// The output needs limit + 1 units, since the terminator may land at index limit.
int tlWChar_ncpy(WChar* output, const WChar* input, int limit)
{
    if (!output)
        return 0;
    output[0] = 0;
    if (!input || limit <= 0)
        return 0;
    int n = 0;
    while (n < limit && input[n]) {
        output[n] = input[n];
        ++n;
    }
    output[n] = 0;
    return n;
}

int tlWChar_fromUTF8(WChar* output, const char* input, int capacity)
{
    // Checked while still signed: a negative capacity cast to size_t would become a huge one.
    if (!output || capacity < 1)
        return 0;
    tlConv_fromNarrowN(output, static_cast<size_t>(capacity), input);
    return tlStringInternal::withTerminator(output);
}

int tlWChar_toUTF8(char* output, const WChar* input, int capacity)
{
    if (!output || capacity < 1)
        return 0;
    tlConv_toNarrowN(output, static_cast<size_t>(capacity), input);
    return tlStringInternal::withTerminator(output);
}

// The order of set decides, not the position in text: for "abc" and set "cb" the result points at
// c, although b comes earlier.
WChar* tlWChar_findChars(const WChar* text, const WChar* set, bool caseSensitive)
{
    if (!text || !set)
        return nullptr;
    if (caseSensitive) {
        for (const WChar* s = set; *s; ++s)
            for (const WChar* p = text; *p; ++p)
                if (*p == *s)
                    return const_cast<WChar*>(p);
        return nullptr;
    }
    // A failed allocation gives null, the same result as nothing found.
    WChar* lowered = tlWChar_dup(text);
    if (!lowered)
        return nullptr;
    tlWChar_lwr(lowered);
    WChar* found = nullptr;
    for (const WChar* s = set; *s && !found; ++s) {
        WChar c = tlWChar_towlower(*s);
        for (WChar* p = lowered; *p; ++p)
            if (*p == c) {
                // Lowercasing replaces unit for unit, so an offset in the copy is valid in the
                // caller's text.
                found = const_cast<WChar*>(text) + (p - lowered);
                break;
            }
    }
    dlmSystem_mdlFree(lowered);
    return found;
}

// Returns the formatted length, not the number of units appended, so a positive result does not
// show that everything fitted in buffer.
int tlWChar_catSizedV(WChar* buffer, int capacity, int workSize, const WChar* format, ...)
{
    if (!buffer || !format || capacity <= 0 || workSize <= 0)
        return TLLIB_ERROR;
    size_t length = textLength(buffer);
    if (length > static_cast<size_t>(capacity)) {
        buffer[capacity] = 0;
        return 0;
    }
    WChar stack[257];
    WChar* work = stack;
    if (workSize > 256) {
        work = static_cast<WChar*>(dlmSystem_mdlMalloc(static_cast<size_t>(workSize) * sizeof(WChar)));
        if (!work)
            return TLLIB_ERROR;
    }
    // The older bounded formatter: limit M - 1, -1 when the text is longer.
    size_t limit = static_cast<size_t>(workSize) - 1;
    tlFormat_Sink sink;
    // Formatting finishes in work before buffer changes, so buffer's own text may be among the
    // arguments.
    tlFormat_initBoundedW(&sink, work, limit);
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatW(&sink, format, ap);
    va_end(ap);
    tlFormat_terminate(&sink);
    if (r > static_cast<int>(limit))
        r = -1;
    // One unit is kept for the terminator: capacity 10 and length 6 leave room for 3, with the
    // terminator at index 9. With length equal to capacity, room is -1 and buffer stays as it is.
    long room = static_cast<long>(capacity) - static_cast<long>(length) - 1;
    for (size_t i = 0; room > 0 && i < sink.stored; ++i, --room)
        buffer[length++] = work[i];
    if (length < static_cast<size_t>(capacity))
        buffer[length] = 0;
    if (work != stack)
        dlmSystem_mdlFree(work);
    return r;
}

// Returns the input units consumed, including skipped, dropped and terminating ones, so the caller
// can advance by it. Input "  ab;cd" with skip " " and terminators ";" yields "ab" and 5. A null
// output only measures.
int tlWChar_getToken(WChar* output, const WChar* input, const WChar* skip, const WChar* trim, const WChar* drop,
                     const WChar* terminators, const WChar* stopBefore, int limit)
{
    if (!input)
        return 0;
    // A limit of zero or less means the whole input.
    size_t k = limit > 0 ? static_cast<size_t>(limit) : textLength(input);
    size_t n = 0;
    while (n < k && input[n])
        ++n;
    WChar* work = static_cast<WChar*>(dlmSystem_mdlMalloc((n + 1) * sizeof(WChar)));
    if (!work)
        return 0;
    std::memcpy(work, input, n * sizeof(WChar));
    work[n] = 0;
    // Cleared only after the input was copied, so output may be the same buffer as input.
    if (output)
        output[0] = 0;
    size_t pos = 0;
    while (work[pos] && inSet(skip, work[pos]))
        ++pos;
    size_t out = 0;
    while (work[pos]) {
        WChar c = work[pos];
        // Tested first, so a unit also in stopBefore or drop still ends the token and is consumed.
        if (inSet(terminators, c)) {
            ++pos;
            break;
        }
        // Leaves pos on this unit, so the next call starts with it.
        if (inSet(stopBefore, c))
            break;
        ++pos;
        if (inSet(drop, c))
            continue;
        if (output)
            output[out++] = c;
    }
    if (output) {
        output[out] = 0;
        while (out > 0 && inSet(trim, output[out - 1]))
            output[--out] = 0;
    }
    dlmSystem_mdlFree(work);
    return static_cast<int>(pos);
}
