// kvMath: number texts of the utility library.
#pragma once
#include "msTypes.h"

// Writes value as decimal text with its sign ("-42" for -42) into out (21
// bytes suffice). 0; 0x8000 for a null out.
int kvMath_convert64BitToStringA(char* out, Int64 value);

// ---- numbers ----------------------------------------------------------------------------
// Operations of kvMath_setBitMask.
enum
{
    KVMATH_BITMASK_SetAll = 1,
    KVMATH_BITMASK_ClearAll = 2,
    KVMATH_BITMASK_Set = 3,
    KVMATH_BITMASK_Clear = 4,
    KVMATH_BITMASK_Toggle = 5,
    KVMATH_BITMASK_Test = 6,
    KVMATH_BITMASK_Invert = 7,
    KVMATH_BITMASK_TestAny = 8,
    KVMATH_BITMASK_Lowest = 9,
    KVMATH_BITMASK_Highest = 10,
};
// Sort types of kvMath_sortPoints.
enum
{
    KVMATH_SORT_XAscending = 1,
    KVMATH_SORT_XDescending = 2,
    KVMATH_SORT_YAscending = 4,
    KVMATH_SORT_YDescending = 8,
    KVMATH_SORT_ZAscending = 16,
    KVMATH_SORT_ZDescending = 32,
};

// Appends a value above 0 to the list (C runtime heap) and counts it; 0, or
// 0x8000 for a null pointer, a value <= 0 or no memory (nothing changed).
int kvMath_addIntToList(int** list, int value, int* count);
// Frees the list and sets it to null; 0, or 0x8000 when it is already null.
int kvMath_freeIntList(int** list);
// 1 when value is among the first count entries, else 0.
int kvMath_isIntInList(const int* list, int count, int value);
// True unless abs(a - b) exceeds the tolerance.
bool kvMath_compareDoubles(double a, double b, double tolerance);
// Bits first..last (inclusive) shifted down to bit 0; 0 for a bad range.
int kvMath_extractBitsFromByte(byte value, int firstBit, int lastBit);
UInt32 kvMath_extractBitsFromLong(UInt32 value, int firstBit, int lastBit);
// Bit n is bit n % 8 of byte n / 8; see the KVMATH_BITMASK operations. 0x8000
// for a null mask or a length below 1.
int kvMath_setBitMask(UInt32 bit, byte* mask, int maskLength, int operation);
// a and b in master units, u UORs per master unit, tolerance in percent of b.
// 1 when equal (rounded to whole UORs, or unrounded); otherwise 0 and, when
// diffText is given, the difference for the user labelled with the unit
// label ("MU" when null).
int kvMath_compareDoublesAsMasterW(double a, double b, double tolerancePercent, WChar* diffText, const WChar* unitLabel,
                                   double uorsPerMaster);
int kvMath_compareDoublesAsMasterA(double a, double b, double tolerancePercent, char* diffText, const char* unitLabel,
                                   double uorsPerMaster);
// Trims blanks and, after a ".", trailing zeros (a "." left last goes too),
// then pads with "0" to minDecimals decimals when the text has a "." (none
// is added). The buffer must hold minDecimals more characters. 0; 0x8000 for
// a null or empty text.
int kvMath_trimDoubleAsStringW(WChar* text, int minDecimals);
int kvMath_trimDoubleAsStringA(char* text, int minDecimals);
// Stable bubble sort of the points by one coordinate (KVMATH_SORT types);
// any other type leaves them. 0.
int kvMath_sortPoints(DPoint3d* points, int count, int sortType);
