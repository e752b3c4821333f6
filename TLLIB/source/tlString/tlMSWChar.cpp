// Host wide text against narrow (mono) text of the locale's code page.
#include "tlMSWChar.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

#include "dlmSystem.h"
#include "tlConv.h"
#include "tlFormat.h"
#include "tlStringInternal.h"
#include "tlTChar.h"
#include "tlWChar.h"

namespace {

using tlStringInternal::textLength;

// The narrow byte is read as a signed 8-bit number, as the runtime's char is
// on Windows; a byte of 128 or more is negative and matches no wide unit.
int narrowUnit(char c) { return static_cast<signed char>(c); }

// The compares that ignore case raise both characters; a negative narrow
// byte stays as it is.
int upper(int c) { return c < 0 ? c : tlStringInternal::upperUnit(static_cast<TChar>(c)); }

// The result tells equal from unequal but gives no order: any difference is 1, whichever side is
// greater. A count of 0 gives 0 for two non-null texts.
int compareN(const char* narrow, const MSWChar* wide, size_t count, bool ignoreCase)
{
    if (!narrow || !wide)
        return -1;
    for (size_t i = 0; i < count; ++i) {
        // Byte 0xE9 becomes -23 here while the wide unit 0x00E9 is 233, so the two differ.
        int a = narrowUnit(narrow[i]);
        int b = wide[i];
        if (ignoreCase) {
            a = upper(a);
            b = upper(b);
        }
        if (a != b)
            return 1;
        // Reached only when both characters are equal, so a narrow terminator means the wide text
        // ends here too, and neither is read past its end. If the wide text ends first, the test
        // above has already returned 1.
        if (narrow[i] == 0)
            break;
    }
    return 0;
}

int compare(const char* narrow, const MSWChar* wide, bool ignoreCase)
{
    if (!narrow || !wide)
        return -1;
    // Lengths decide before any character is looked at: "b" against "aa" gives -1 although b sorts
    // later. This is no sorting order.
    size_t a = std::strlen(narrow), b = textLength(wide);
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return compareN(narrow, wide, a, ignoreCase);
}

}  // namespace

// The output's first unit is cleared before the input is read, so the two must not share memory. A
// null input leaves an empty text rather than old contents.
int tlMSWChar_fromMonoN(MSWChar* output, const char* input, int capacity)
{
    if (!output)
        return 0;
    if (capacity > 0)
        output[0] = 0;
    if (!input || capacity <= 0)
        return 0;
    return tlWChar_fromUTF8(output, input, capacity);
}

int tlMSWChar_toMonoN(char* output, const MSWChar* input, int capacity)
{
    if (!output)
        return 0;
    if (capacity > 0)
        output[0] = 0;
    if (!input || capacity <= 0)
        return 0;
    return tlWChar_toUTF8(output, input, capacity);
}

int tlMSWChar_fromMono(MSWChar* output, const char* input)
{
    if (!output || !input)
        return 0;
    // The output must have room for one unit per input byte and the terminator: "abc" passes a
    // capacity of 4. Unlike the N form, a null input leaves the output untouched.
    return tlMSWChar_fromMonoN(output, input, static_cast<int>(std::strlen(input) + 1));
}

// The capacity follows the current locale: three units with an MB_CUR_MAX of 2 give 3 * 2 + 1 = 7
// bytes.
int tlMSWChar_toMono(char* output, const MSWChar* input)
{
    if (!output || !input)
        return 0;
    // The whole text: the caller's buffer holds up to MB_CUR_MAX bytes a unit.
    return tlMSWChar_toMonoN(output, input, static_cast<int>(textLength(input) * MB_CUR_MAX + 1));
}

int tlMSWChar_fromUTF8(MSWChar* output, const char* input, int capacity)
{
    if (!output || !input)
        return 0;
    size_t whole = std::strlen(input) + 1;
    // The capacity is limited to the input's bytes with the terminator. For "abc" that is 4, so
    // capacities 0 and 10 both become 4, while 2 stays 2. With 0 or less the caller vouches that
    // the output holds that many units.
    size_t c = capacity <= 0 || static_cast<size_t>(capacity) > whole ? whole : static_cast<size_t>(capacity);
    size_t r = tlTChar_frommbs(output, input, c);
    // The failure value is tested as size_t, before the narrowing to int.
    return r == static_cast<size_t>(-1) ? -1 : static_cast<int>(r);
}

int tlMSWChar_toUTF8(char* output, int capacity, const MSWChar* input)
{
    if (!output || !input || capacity <= 0)
        return 0;
    tlConv_toUTF8N(output, static_cast<size_t>(capacity), input);
    // The conversion's own result only says whether the text was cut, so the byte count is taken
    // from the terminated output, without its terminator.
    return static_cast<int>(std::strlen(output));
}

TChar* tlMSWChar_tcsDup(const MSWChar* text) { return text ? dlmSystem_wcsdup(text) : nullptr; }

MSWChar* tlMSWChar_mbsDup(const char* text)
{
    if (!text)
        return nullptr;
    // The temporary wide string lives until the end of this statement, long enough to be
    // duplicated.
    return dlmSystem_wcsdup(tlConv_fromNarrow(text).c_str());
}

char* tlMSWChar_toMbsDup(const MSWChar* text)
{
    if (!text)
        return nullptr;
    std::string narrow = tlConv_toNarrow(text);
    // One byte is added because size() leaves out the terminator, which the copy below takes
    // along. The caller owns the block, which comes from the host allocator and must be released
    // through it.
    char* copy = static_cast<char*>(dlmSystem_mdlMalloc(narrow.size() + 1));
    if (copy)
        std::memcpy(copy, narrow.c_str(), narrow.size() + 1);
    return copy;
}

int tlMSWChar_strcmp(const char* narrow, const MSWChar* wide) { return compare(narrow, wide, false); }

int tlMSWChar_strcmpi(const char* narrow, const MSWChar* wide) { return compare(narrow, wide, true); }

int tlMSWChar_strncmp(const char* narrow, const MSWChar* wide, size_t count)
{
    return compareN(narrow, wide, count, false);
}

int tlMSWChar_strncmpi(const char* narrow, const MSWChar* wide, size_t count)
{
    return compareN(narrow, wide, count, true);
}

int tlMSWChar_cmpi(const MSWChar* a, const MSWChar* b) { return tlWChar_cmpi(a, b); }

int tlMSWChar_wtoi(const MSWChar* text) { return tlTChar_atoi(text); }

int tlMSWChar_swprintf(MSWChar* buffer, size_t capacity, const MSWChar* format, ...)
{
    if (!buffer || capacity == 0 || !format)
        return 0;
    tlFormat_Sink sink;
    // The sink is given one unit less than the buffer holds, which keeps room for the terminator
    // written at the end.
    tlFormat_initBoundedW(&sink, buffer, capacity - 1);
    va_list ap;
    va_start(ap, format);
    int r = tlFormat_vformatW(&sink, format, ap);
    va_end(ap);
    tlFormat_terminate(&sink);
    // With a capacity of 8, a text of 7 units returns 7, while one of 8 returns -1.
    return r > static_cast<int>(capacity - 1) ? -1 : r;
}
