// Counted arrays of heap strings.
#include "tlStringArray.h"

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"

// Copies the text first and then grows the pointer array, so a failure at either step leaves
// *array and *count as they were. The caller's pointer is replaced only once the larger block
// exists, and the count rises last. tlStringArray_fromStringAsList builds its result through this
// call.
int tlStringArray_addString(const TChar* text, TChar*** array, int* count)
{
    if (!text || !array || !count || *count < 0)
        return TLLIB_ERROR;
    TChar* copy = dlmSystem_wcsdup(text);
    if (!copy)
        return TLLIB_ERROR;
    // With *count at 2 the block is sized for 3 pointers and the copy goes into slot 2. The sum is
    // done in size_t so that it cannot overflow int.
    TChar** grown =
        static_cast<TChar**>(dlmSystem_mdlRealloc(*array, (static_cast<size_t>(*count) + 1) * sizeof(TChar*)));
    if (!grown) {
        dlmSystem_mdlFree(copy);
        return TLLIB_ERROR;
    }
    grown[*count] = copy;
    *array = grown;
    ++*count;
    return TLLIB_SUCCESS;
}

int tlStringArray_free(TChar*** array, int count)
{
    if (!array || !*array)
        return TLLIB_ERROR;
    bool released = false;
    for (int i = count - 1; i >= 0; --i)
        if (tlStringDynamic_free(&(*array)[i]) == TLLIB_SUCCESS)
            released = true;
    // The strings go before the block, since their pointers are read from it. With a count of 0
    // the block is still released, though the result is TLLIB_ERROR.
    dlmSystem_mdlFree(*array);
    *array = nullptr;
    return released ? TLLIB_SUCCESS : TLLIB_ERROR;
}

TChar* tlStringArray_findByIndex(TChar* const* array, int index, int count)
{
    if (!array || index < 0 || index >= count)
        return nullptr;
    return array[index];
}

bool tlStringArray_findString(int* index, const TChar* text, TChar* const* array, int count, bool caseSensitive)
{
    if (!text || !array || count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!array[i])
            continue;
        int compare = caseSensitive ? tlTChar_strcmp(text, array[i]) : tlTChar_strcmpi(text, array[i]);
        if (compare == 0) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

int tlStringArray_format(TChar** string, TChar* const* array, int count, const TChar* separator)
{
    if (!string || !array || count <= 0)
        return 0;
    int appended = 0;
    for (int i = 0; i < count; ++i) {
        // An entry that cannot be appended gets no separator and is not counted. Entries a and b
        // with a comma append "a,b," and return 2.
        if (tlStringDynamic_add(string, array[i]) != TLLIB_SUCCESS)
            continue;
        ++appended;
        if (separator)
            tlStringDynamic_add(string, separator);
    }
    return appended;
}

int tlStringArray_toStringAsList(TChar** string, TChar* const* array, int count, const TChar* separator)
{
    return tlStringArray_format(string, array, count, separator) > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlStringArray_filter(TChar** array, int* count, TLSTRINGARRAY_FilterCallback callback, ...)
{
    if (!array || !count || !callback)
        return TLLIB_ERROR;
    if (*count <= 0)
        return TLLIB_SUCCESS;
    va_list args;
    va_start(args, callback);
    int released = 0;
    // Nothing moves during this pass, so i is the entry's original position in each callback.
    for (int i = 0; i < *count; ++i) {
        va_list entryArgs;
        // Reading a va_list uses it up, so each callback gets its own copy that starts at the
        // first further argument.
        va_copy(entryArgs, args);
        bool keep = callback(array[i], i, entryArgs);
        va_end(entryArgs);
        if (!keep) {
            tlStringDynamic_free(&array[i]);
            array[i] = nullptr;
            ++released;
        }
    }
    va_end(args);
    if (released > 0) {
        // Closes the gaps in order. If B of A, B, C was rejected, C moves to slot 1, slot 2
        // becomes null and the count drops from 3 to 2.
        int kept = 0;
        for (int i = 0; i < *count; ++i)
            if (array[i])
                array[kept++] = array[i];
        for (int i = kept; i < *count; ++i)
            array[i] = nullptr;
        *count -= released;
    }
    return TLLIB_SUCCESS;
}

TChar** tlStringArray_fromStringAsList(const TChar* list, int* count, const TChar* skip, const TChar* trim,
                                       const TChar* separators, const TChar* quotes, bool wrap)
{
    if (!list || !count)
        return nullptr;
    *count = 0;
    TChar** array = nullptr;
    // One unit for an opening quote, 1,023 for the token, one for a closing quote and one for the
    // terminator. The token is read from the second unit on, so wrapping needs no move.
    TChar member[1024 + 2];
    const size_t length = std::char_traits<TChar>::length(list);
    size_t position = 0;
    while (position < length) {
        TChar* token = member + 1;
        int consumed =
            tlStringToken_getTTokenExtN(token, list + position, skip, trim, nullptr, separators, nullptr, quotes, 1023);
        if (consumed <= 0)
            break;
        position += static_cast<size_t>(consumed);
        // Tested before wrapping, as an empty member would otherwise be stored as a bare pair of
        // quotes.
        if (!token[0])
            continue;
        if (wrap) {
            size_t tokenLength = std::char_traits<TChar>::length(token);
            member[0] = u'"';
            token[tokenLength] = u'"';
            token[tokenLength + 1] = 0;
            token = member;
        }
        if (tlStringArray_addString(token, &array, count) != TLLIB_SUCCESS) {
            tlStringArray_free(&array, *count);
            *count = 0;
            return nullptr;
        }
    }
    return array;
}

int tlStringArray_matchWithWildcards(bool* matched, int* index, const TChar* text, TChar* const* patterns, int count,
                                     TLSTRING_WILDCARD_Level level, bool caseSensitive)
{
    if (!matched || !patterns || !text || count <= 0)
        return TLLIB_ERROR;
    *matched = false;
    if (index)
        *index = -1;
    int status = TLLIB_SUCCESS;
    for (int i = 0; i < count; ++i) {
        status = tlStringMatch_withWildcards(matched, patterns[i], text, level, caseSensitive);
        // index is set for a failed test too, so only status and matched together tell a match
        // from an error.
        if (status != TLLIB_SUCCESS || *matched) {
            if (index)
                *index = i;
            break;
        }
    }
    return status;
}

bool tlStringArray_matchCallback(const TChar* entry, int /*index*/, va_list args)
{
    // The arguments must be read in the order in which they were passed. caseSensitive is read as
    // int because bool is promoted in a variadic call. A pattern count of 0 makes the match return
    // an error, so each entry is then rejected.
    TChar** patterns = va_arg(args, TChar**);
    int count = va_arg(args, int);
    TLSTRING_WILDCARD_Level level = static_cast<TLSTRING_WILDCARD_Level>(va_arg(args, int));
    bool caseSensitive = va_arg(args, int) != 0;
    bool matched = false;
    return tlStringArray_matchWithWildcards(&matched, nullptr, entry, patterns, count, level, caseSensitive) ==
               TLLIB_SUCCESS &&
           matched;
}
