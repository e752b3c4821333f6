// Heap-grown strings and null-terminated string arrays.
#include "tlStringDynamic.h"

#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "dlmSystem.h"
#include "tlStringInternal.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {
using tlStringInternal::narrowBoundary;
using tlStringInternal::textLength;

// Grows the string by `count` units of `text` to a block of the new length
// plus `slack` units. The text may lie inside the string itself. On failure
// the string is left as it was.
int appendUnits(TChar** string, const TChar* text, size_t count, size_t slack)
{
    TChar* old = *string;
    size_t b = old ? textLength(old) : 0;
    // The text counts as inside when it starts anywhere from the first unit up to the terminator.
    // Its offset is kept because the reallocation may move the block and leave the old pointer
    // dangling.
    const bool inside = old && text >= old && text <= old + b;
    const size_t offset = inside ? static_cast<size_t>(text - old) : 0;
    // The count leaves out the terminator, so the slack must be at least 1. Appending "cd" to "ab"
    // with a slack of 2 asks for 6 units, of which 5 are used.
    TChar* grown = static_cast<TChar*>(dlmSystem_mdlRealloc(old, (b + count + slack) * sizeof(TChar)));
    if (!grown)
        return TLLIB_ERROR;
    if (inside)
        text = grown + offset;
    // A string appended to itself works because b and count were measured before anything is
    // written: "ab" becomes "abab". The old terminator is overwritten here, so the new one has to
    // be set after the copy.
    std::memmove(grown + b, text, count * sizeof(TChar));
    grown[b + count] = 0;
    *string = grown;
    return TLLIB_SUCCESS;
}

// Narrow twin of appendUnits with the same rules: a null string starts a new one, a text inside
// the string is found again after the move, and a failed reallocation leaves the caller's pointer
// unchanged.
int appendBytes(char** string, const char* text, size_t count, size_t slack)
{
    char* old = *string;
    size_t b = old ? std::strlen(old) : 0;
    const bool inside = old && text >= old && text <= old + b;
    const size_t offset = inside ? static_cast<size_t>(text - old) : 0;
    char* grown = static_cast<char*>(dlmSystem_mdlRealloc(old, b + count + slack));
    if (!grown)
        return TLLIB_ERROR;
    if (inside)
        text = grown + offset;
    std::memmove(grown + b, text, count);
    grown[b + count] = 0;
    *string = grown;
    return TLLIB_SUCCESS;
}

const TChar* const kListSeparator = u", ";
// Least size, in units or bytes, of the buffer in which a formatted list member is built.
const size_t kMemberBuffer = 8192;

// Appends one list member. The member is appended as it stands; with
// capitalise its first letter is then raised in place.
int listAppendMember(TChar** list, const TChar* separator, bool capitalise, const TChar* member)
{
    if (!separator)
        separator = u",";
    size_t length = *list ? textLength(*list) : 0;
    // A missing or empty list and one that ends with a line feed take no separator, so that a new
    // line starts directly with its member.
    if (length > 0 && (*list)[length - 1] != u'\n') {
        if (tlStringDynamic_add(list, separator) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        // The append changed the length, so it is measured again; from here on it marks where the
        // member will start.
        length = textLength(*list);
    }
    // Any single character of the separator at the end of the list counts: with ", " a list ending
    // in a blank starts an item. This has to be worked out before the member is added, since it
    // looks at the character in front of it.
    bool startsItem = length == 0 || (*list)[length - 1] == u'\n' ||
                      std::char_traits<TChar>::find(separator, textLength(separator), (*list)[length - 1]);
    if (tlStringDynamic_add(list, member) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // An empty member leaves the terminator at this position, and the last test keeps it from
    // being treated as a letter.
    if (capitalise && startsItem && (*list)[length])
        (*list)[length] = tlStringInternal::upperLetter((*list)[length]);
    return TLLIB_SUCCESS;
}

// Raises the first character of a narrow member (in the locale's code page)
// in place when it is a letter. The member buffer holds `size` bytes.
void upperFirstNarrow(char* member, size_t size)
{
    size_t length = std::strlen(member);
    if (length == 0)
        return;
    // A zeroed state starts the conversion at the beginning of a character, and wc receives the
    // whole first character, however many bytes it takes.
    std::mbstate_t state{};
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, member, length, &state);
    // Bytes that form no valid or no complete character are left as they are.
    if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
        return;
    if (!std::iswalpha(static_cast<wint_t>(wc)))
        return;
    wchar_t upper = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(wc)));
    if (upper == wc)
        return;
    char bytes[MB_LEN_MAX];
    std::mbstate_t out{};
    size_t m = std::wcrtomb(bytes, upper, &out);
    // The capital may take more or fewer bytes than the letter, and the new length must stay below
    // size to leave room for the terminator. A member of 5 bytes whose first character grows from
    // 2 to 3 bytes becomes 6 long and needs a buffer of 7.
    if (m == static_cast<size_t>(-1) || length - n + m >= size)
        return;
    // The rest moves first, with its terminator (hence the + 1). Writing the capital first would
    // overwrite the start of the rest when m is larger than n.
    std::memmove(member + m, member + n, length - n + 1);
    std::memcpy(member, bytes, m);
}

// Narrow twin of listAppendMember with two differences. The capital is set in the member's own
// buffer before the append, because it can change the byte count, and empty texts are kept away
// from tlStringDynamic_addA, which refuses them.
int listAppendMemberA(char** list, const char* separator, bool capitalise, char* member, size_t memberSize)
{
    if (!separator)
        separator = ",";
    size_t length = *list ? std::strlen(*list) : 0;
    if (length > 0 && (*list)[length - 1] != '\n' && *separator) {
        if (tlStringDynamic_addA(list, separator) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        length = std::strlen(*list);
    }
    // The list's last byte is not a terminator here, so strchr cannot match the end of the
    // separator, and an empty separator matches nothing.
    bool startsItem = length == 0 || (*list)[length - 1] == '\n' || std::strchr(separator, (*list)[length - 1]);
    if (capitalise && startsItem)
        upperFirstNarrow(member, memberSize);
    // An empty member is a success, though a separator may have been added already; a missing list
    // stays null.
    if (!*member)
        return TLLIB_SUCCESS;
    return tlStringDynamic_addA(list, member);
}
}  // namespace

// An empty text still goes through the reallocation, so a null string becomes an allocated empty
// one. tlStringDynamic_arrayAdd relies on this: an empty entry must differ from the closing null
// slot.
int tlStringDynamic_add(TChar** string, const TChar* text)
{
    if (!string || !text)
        return TLLIB_ERROR;
    return appendUnits(string, text, textLength(text), 2);
}

// Shares appendUnits with the TChar form, which needs WChar and TChar to be the same type. The
// slack of 1 leaves room for the terminator and nothing more.
int tlStringDynamic_addW(WChar** string, const WChar* text)
{
    if (!string || !text)
        return TLLIB_ERROR;
    return appendUnits(string, text, textLength(text), 1);
}

// Callers whose text may be empty must test it first, as listAppendMemberA does, because the
// refusal has the same status as running out of memory.
int tlStringDynamic_addA(char** string, const char* text)
{
    if (!string || !text || !*text)
        return TLLIB_ERROR;
    return appendBytes(string, text, std::strlen(text), 2);
}

// The new length r is the smaller of n and both lengths together. With "abcd", "efgh" and n = 6
// the result is "abcdef" and 6; with n = 3 nothing is added and the string is cut to "abc".
int tlStringDynamic_addN(TChar** string, const TChar* text, int n)
{
    if (!string || !text || n < 0)
        return -1;
    // A null string first gets an empty block, so that its length can be measured. The block
    // belongs to the caller even when a later step fails.
    if (!*string) {
        *string = static_cast<TChar*>(dlmSystem_mdlMalloc(64 * sizeof(TChar)));
        if (!*string)
            return -1;
        (*string)[0] = 0;
    }
    const size_t limit = static_cast<size_t>(n);
    const size_t a = textLength(text);
    const size_t b = textLength(*string);
    const size_t r = a + b < limit ? a + b : limit;
    // Keep the text reachable when it lies inside the string.
    const bool inside = text >= *string && text <= *string + b;
    const size_t offset = inside ? static_cast<size_t>(text - *string) : 0;
    TChar* grown = static_cast<TChar*>(dlmSystem_mdlRealloc(*string, (r + 1) * sizeof(TChar)));
    if (!grown)
        return -1;
    if (inside)
        text = grown + offset;
    // For a string longer than the limit, r - b would wrap around, as both are unsigned. The copy
    // is left out then, and the terminator alone does the cutting.
    if (b < limit)
        std::memmove(grown + b, text, (r - b) * sizeof(TChar));
    grown[r] = 0;
    *string = grown;
    return static_cast<int>(r);
}

// Narrow twin of tlStringDynamic_addN that cuts at character boundaries, so the length returned
// can be below n even though something was cut off.
int tlStringDynamic_addAN(char** string, const char* text, int n)
{
    if (!string || !text || n < 0)
        return -1;
    if (!*string) {
        *string = static_cast<char*>(dlmSystem_mdlMalloc(128));
        if (!*string)
            return -1;
        (*string)[0] = 0;
    }
    const size_t limit = static_cast<size_t>(n);
    const size_t a = std::strlen(text);
    size_t b = std::strlen(*string);
    size_t r;
    size_t added = 0;
    if (a + b < limit) {
        added = a;
        r = a + b;
    } else if (b < limit) {
        // The room left is limit - b: with 4 bytes held and a limit of 10, up to 6 bytes of the
        // text are taken, fewer when the cut would split a character.
        added = narrowBoundary(text, a, limit - b);
        r = b + added;
    } else {
        r = narrowBoundary(*string, b, limit);
        // The string alone reaches the limit. Moving b back to the cut makes the copy of zero
        // bytes below start at the new end and not beyond the shrunken block.
        b = r;
    }
    // The string is measured afresh because b may by now be the cut position and not the full
    // length.
    const bool inside = text >= *string && text <= *string + std::strlen(*string);
    const size_t offset = inside ? static_cast<size_t>(text - *string) : 0;
    char* grown = static_cast<char*>(dlmSystem_mdlRealloc(*string, r + 1));
    if (!grown)
        return -1;
    if (inside)
        text = grown + offset;
    std::memmove(grown + b, text, added);
    grown[r] = 0;
    *string = grown;
    return static_cast<int>(r);
}

int tlStringDynamic_addVList(TChar** string, const TChar* format, va_list args)
{
    if (!string || !format || !*format)
        return TLLIB_ERROR;
    va_list again;
    // The first formatting pass uses up args, so the second needs a copy taken before it. The copy
    // is ended once, after all the branches.
    va_copy(again, args);
    TChar stackText[512];
    int result = tlTChar_vsnprintf(stackText, 511, format, args);
    int status;
    // An empty result succeeds without an append, so a null string stays null.
    if (result == 0)
        status = TLLIB_SUCCESS;
    else if (result < 0)
        status = TLLIB_ERROR;
    else if (result <= 510)
        status = tlStringDynamic_add(string, stackText);
    else {
        // A result of 511 or more may not have fitted the stack buffer, so the text is formatted
        // again at its full length: 600 characters get 602 units, with 601 passed as the size.
        TChar* heapText = static_cast<TChar*>(dlmSystem_mdlMalloc((static_cast<size_t>(result) + 2) * sizeof(TChar)));
        if (!heapText)
            status = TLLIB_ERROR;
        else {
            int again_result = tlTChar_vsnprintf(heapText, result + 1, format, again);
            status = again_result < 0 ? TLLIB_ERROR : tlStringDynamic_add(string, heapText);
            dlmSystem_mdlFree(heapText);
        }
    }
    va_end(again);
    return status;
}

int tlStringDynamic_addV(TChar** string, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_addVList(string, format, args);
    va_end(args);
    return status;
}

// Narrow twin of tlStringDynamic_addVList. The whole buffer size is passed here, so 511 bytes and
// the terminator still fit on the stack and a result of 512 goes to the heap.
int tlStringDynamic_addAVList(char** string, const char* format, va_list args)
{
    if (!string || !format || !*format)
        return TLLIB_ERROR;
    va_list again;
    va_copy(again, args);
    char stackText[512];
    int result = tlTChar_vsnprintfA(stackText, sizeof stackText, format, args);
    int status;
    if (result == 0)
        status = TLLIB_SUCCESS;
    else if (result < 0)
        status = TLLIB_ERROR;
    else if (result < static_cast<int>(sizeof stackText))
        status = tlStringDynamic_addA(string, stackText);
    else {
        char* heapText = static_cast<char*>(dlmSystem_mdlMalloc(static_cast<size_t>(result) + 2));
        if (!heapText)
            status = TLLIB_ERROR;
        else {
            int again_result = tlTChar_vsnprintfA(heapText, static_cast<size_t>(result) + 1, format, again);
            status = again_result < 0 ? TLLIB_ERROR : tlStringDynamic_addA(string, heapText);
            dlmSystem_mdlFree(heapText);
        }
    }
    va_end(again);
    return status;
}

int tlStringDynamic_addAV(char** string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_addAVList(string, format, args);
    va_end(args);
    return status;
}

// Makes one formatting pass and therefore needs no copy of args: a text too long for the buffer is
// cut, not formatted again. An expected length of 100 gives a buffer of 356 units.
int tlStringDynamic_addVListSized(TChar** string, const TChar* format, int expectedLength, va_list args)
{
    if (!string || !format)
        return TLLIB_ERROR;
    // A negative value would wrap to a huge size in the conversion to size_t.
    if (expectedLength < 0)
        expectedLength = 0;
    const size_t size = static_cast<size_t>(expectedLength) + 256;
    TChar* text = static_cast<TChar*>(dlmSystem_mdlMalloc(size * sizeof(TChar)));
    if (!text)
        return TLLIB_ERROR;
    int result = tlTChar_vsnprintf(text, static_cast<int>(size - 1), format, args);
    // An empty text is an error here, unlike in tlStringDynamic_addVList.
    int status = result >= 1 ? tlStringDynamic_add(string, text) : TLLIB_ERROR;
    dlmSystem_mdlFree(text);
    return status;
}

int tlStringDynamic_addVSized(TChar** string, const TChar* format, int expectedLength, ...)
{
    va_list args;
    // The values for the format start after expectedLength, the last named parameter, and not
    // after the format itself.
    va_start(args, expectedLength);
    int status = tlStringDynamic_addVListSized(string, format, expectedLength, args);
    va_end(args);
    return status;
}

int tlStringDynamic_free(TChar** string)
{
    // A null string gives the error status and nothing else happens, so callers may free
    // unconditionally and ignore the result, as tlStringDynamic_format does.
    if (!string || !*string)
        return TLLIB_ERROR;
    dlmSystem_mdlFree(*string);
    *string = nullptr;
    return TLLIB_SUCCESS;
}

int tlStringDynamic_freeA(char** string)
{
    if (!string || !*string)
        return TLLIB_ERROR;
    dlmSystem_mdlFree(*string);
    *string = nullptr;
    return TLLIB_SUCCESS;
}

int tlStringDynamic_freeW(WChar** string) { return tlStringDynamic_free(string); }

TChar* tlStringDynamic_getUnquoted(const TChar* text, const TChar* quote)
{
    if (!text)
        return nullptr;
    // Without a quote there is nothing to strip, but the caller still gets a block of its own to
    // free.
    if (!quote || !tlStringMatch_isQuoted(text, quote))
        return dlmSystem_wcsdup(text);
    // This counts on tlStringMatch_isQuoted accepting only texts with both quotes, since 2 is
    // taken off an unsigned length. A quoted ab has 4 units, so 2 are copied from the second unit
    // on; quotes further inside are copied unchanged.
    size_t inner = textLength(text) - 2;
    TChar* copy = static_cast<TChar*>(dlmSystem_mdlMalloc((inner + 1) * sizeof(TChar)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text + 1, inner * sizeof(TChar));
    copy[inner] = 0;
    return copy;
}

int tlStringDynamic_listAppendExtVAList(TChar** list, const TChar* separator, const TChar* /*quote*/, bool capitalise,
                                        const TChar* format, va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    // An empty format succeeds at once, before any separator is added.
    if (!*format)
        return TLLIB_SUCCESS;
    const size_t formatLength = textLength(format);
    // The buffer is never shorter than the format, so a long format without values is not cut at
    // the usual size. Values put into it can still make the text longer than the buffer.
    const size_t size = formatLength + 1 > kMemberBuffer ? formatLength + 1 : kMemberBuffer;
    TChar* member = static_cast<TChar*>(dlmSystem_mdlMalloc(size * sizeof(TChar)));
    if (!member)
        return TLLIB_ERROR;
    int result = tlTChar_vsnprintf(member, static_cast<int>(size - 1), format, args);
    int status = result < 0 ? TLLIB_ERROR : listAppendMember(list, separator, capitalise, member);
    dlmSystem_mdlFree(member);
    return status;
}

int tlStringDynamic_listAppendExtV(TChar** list, const TChar* separator, const TChar* quote, bool capitalise,
                                   const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_listAppendExtVAList(list, separator, quote, capitalise, format, args);
    va_end(args);
    return status;
}

// The blank of the separator ends the list before the member goes in, and listAppendMember takes
// that as the start of an item. Members added this way therefore get a capital wherever they
// stand, not just at the start.
int tlStringDynamic_listAppendV(TChar** list, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_listAppendExtVAList(list, kListSeparator, nullptr, true, format, args);
    va_end(args);
    return status;
}

// The item is not used as a format, so per cent signs in it are kept as they are.
int tlStringDynamic_listAppendExt(TChar** list, const TChar* separator, const TChar* /*quote*/, bool capitalise,
                                  const TChar* item)
{
    if (!list || !item)
        return TLLIB_ERROR;
    return listAppendMember(list, separator, capitalise, item);
}

int tlStringDynamic_listAppendAExtVAList(char** list, const char* separator, const char* /*quote*/, bool capitalise,
                                         const char* format, va_list args)
{
    if (!list || !format)
        return TLLIB_ERROR;
    if (!*format)
        return TLLIB_SUCCESS;
    const size_t formatLength = std::strlen(format);
    const size_t size = formatLength + 1 > kMemberBuffer ? formatLength + 1 : kMemberBuffer;
    char* member = static_cast<char*>(dlmSystem_mdlMalloc(size));
    if (!member)
        return TLLIB_ERROR;
    int result = tlTChar_vsnprintfA(member, size, format, args);
    int status = TLLIB_ERROR;
    if (result >= 0) {
        // A result of 9,000 with a size of 8,192 means that at most 8,191 bytes were kept, and the
        // terminator may have to move back to a character boundary within them.
        if (static_cast<size_t>(result) >= size)  // cut: never leave half a character
            member[narrowBoundary(member, size - 1, size - 1)] = 0;
        status = listAppendMemberA(list, separator, capitalise, member, size);
    }
    dlmSystem_mdlFree(member);
    return status;
}

int tlStringDynamic_listAppendAExtV(char** list, const char* separator, const char* quote, bool capitalise,
                                    const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_listAppendAExtVAList(list, separator, quote, capitalise, format, args);
    va_end(args);
    return status;
}

int tlStringDynamic_listAppendA(char** list, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_listAppendAExtVAList(list, ", ", nullptr, true, format, args);
    va_end(args);
    return status;
}

int tlStringDynamic_listJoinWithSeparator(TChar** string, const TChar* first, const TChar* second,
                                          const TChar* separator)
{
    if (!string || !first || !second || !separator)
        return TLLIB_ERROR;
    if (tlStringDynamic_add(string, first) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    const size_t length = textLength(*string);
    const size_t sepLength = textLength(separator);
    // The longest beginning of the separator that the string already ends with.
    size_t present = sepLength < length ? sepLength : length;
    // Tried from the longest down. After "a," with the separator ", " the two-unit try compares
    // "a," and fails, the one-unit try matches the comma, and only the blank is then added.
    while (present > 0 && std::char_traits<TChar>::compare(*string + length - present, separator, present) != 0)
        --present;
    // When the whole separator is there already, this appends an empty text, which the wide append
    // accepts without changing the string.
    if (tlStringDynamic_add(string, separator + present) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    size_t skip = 0;
    // The separator's characters are matched as a set, in any order, and the terminator of second
    // ends the loop. With ", " a second of ",  b" loses the comma and one blank and keeps the
    // other blank.
    while (skip < sepLength && second[skip] && std::char_traits<TChar>::find(separator, sepLength, second[skip]))
        ++skip;
    return tlStringDynamic_add(string, second + skip);
}

int tlStringDynamic_arrayAdd(TChar*** array, const TChar* text)
{
    if (!array || !text)
        return TLLIB_ERROR;
    const int count = tlStringDynamic_arrayGetSize(*array);
    // Room for the present strings, the new one and the closing null: an array of 3 strings asks
    // for 5 slots.
    TChar** grown =
        static_cast<TChar**>(dlmSystem_mdlRealloc(*array, (static_cast<size_t>(count) + 2) * sizeof(TChar*)));
    if (!grown)
        return TLLIB_ERROR;
    *array = grown;
    // The new slot must be null for tlStringDynamic_add to create a string in it. If that fails,
    // the array still ends at its former size.
    grown[count] = nullptr;
    grown[count + 1] = nullptr;
    return tlStringDynamic_add(&grown[count], text);
}

int tlStringDynamic_arrayFree(TChar*** array)
{
    if (!array || !*array)
        return TLLIB_ERROR;
    // Freeing sets a slot to null, but the loop has moved on before it tests again, so it runs to
    // the original closing null.
    for (TChar** slot = *array; *slot; ++slot)
        tlStringDynamic_free(slot);
    dlmSystem_mdlFree(*array);
    *array = nullptr;
    return TLLIB_SUCCESS;
}

int tlStringDynamic_arrayGetSize(TChar* const* array)
{
    if (!array)
        return 0;
    int count = 0;
    while (array[count])
        ++count;
    return count;
}

std::u16string tlStringDynamic_format(const TChar* format, ...)
{
    // Starts as null so that the append creates a temporary string. When the format fails or gives
    // no text it stays null, and an empty string is returned.
    TChar* text = nullptr;
    va_list args;
    va_start(args, format);
    tlStringDynamic_addVList(&text, format, args);
    va_end(args);
    std::u16string out = text ? std::u16string(text) : std::u16string();
    tlStringDynamic_free(&text);
    return out;
}
