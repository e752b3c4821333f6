/*
 * Pads a text in place, clipping the count to the room left before the terminator's byte and
 * writing the terminator anew.
 */
#include "kvStringCat.h"

#include <cstring>

int kvStringCat_padWithChars(char* text, char fill, int count, int size)
{
    if (!text)
        return 0;
    long length = static_cast<long>(std::strlen(text));
    long room = static_cast<long>(size) - 1 - length;
    long n = count < room ? count : room;
    // A size of 5 with 6 characters present makes room -2, which is returned with the text
    // untouched.
    if (n <= 0)
        return static_cast<int>(n < 0 && room < 0 ? room : n);
    std::memset(text + length, fill, static_cast<size_t>(n));
    text[length + n] = 0;
    return static_cast<int>(n);
}
