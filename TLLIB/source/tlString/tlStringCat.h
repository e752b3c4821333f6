// Appending to a caller's fixed buffer without passing its size, and filling
// a buffer with a character.
//
// Sizes: a limit n means at most n characters and the terminator at n (the
// buffer holds n + 1); a capacity c means the buffer holds c units with the
// terminator.
#pragma once
#include "tlTypes.h"

// Appends text holding the buffer to the limit n. The new length when all of
// it fitted below n; otherwise what fits is appended, the buffer is
// terminated at n and n is returned (a buffer already longer is cut to n).
// 0x8000 for a null buffer or text or n <= 0. The narrow form counts bytes
// and never splits a multibyte character (its text may then end before n).
int tlStringCat_sized(TChar* buffer, const TChar* text, int n);
int tlStringCat_sizedA(char* buffer, const char* text, int n);

// Formats into a working buffer of workSize units (at most workSize - 1
// characters kept) and appends as much of it as the capacity leaves room for.
// Returns the formatted text's full length (so a result above the room left
// tells that it was cut); a buffer already at or over the capacity is cut to
// capacity - 1 and capacity is returned; 0 for workSize <= 0; -1 for a format
// error or when the working buffer cannot be had.
// The V forms return 0x8000 for a null buffer or format or capacity <= 0,
// the VAList forms 0.
int tlStringCat_sizedV(TChar* buffer, int capacity, int workSize, const TChar* format, ...);
int tlStringCat_sizedVAList(TChar* buffer, int capacity, int workSize, const TChar* format, va_list args);
int tlStringCat_sizedVA(char* buffer, int capacity, int workSize, const char* format, ...);
int tlStringCat_sizedAVAList(char* buffer, int capacity, int workSize, const char* format, va_list args);

// Writes the character into the first n units (overwriting) and, with
// terminate, a terminator at n. Returns n (also when nothing is written for a
// null buffer or n <= 0).
int tlStringCat_padWithWChars(WChar* buffer, WChar character, int n, bool terminate);
int tlStringCat_padWithAChars(char* buffer, char character, int n, bool terminate);

// Appends n copies of the character to the buffer's text, holding it within
// capacity - 1 units. Returns the number appended (0 when nothing fits); n
// for a null buffer.
int tlStringCat_padWithTChars(TChar* buffer, TChar character, int n, int capacity);
