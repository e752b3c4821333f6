// tlMath: number functions. Tolerance compares (absolute, percentage in
// master units, within UORs of a model) with a difference text for the user,
// number formatting and trimming with the locale's decimal separator,
// rounding, operator compares, integer lists, byte bit masks, bit fields and
// the angle between two successive segments.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

enum TLMATH_LOGIC_Operator : int32_t
{
    TLMATH_LOGIC_LessThan = 0,
    TLMATH_LOGIC_LessThanOrEqual = 1,
    TLMATH_LOGIC_Equal = 2,
    TLMATH_LOGIC_GreaterThanOrEqual = 3,
    TLMATH_LOGIC_GreaterThan = 4,
};

// Operations of tlMath_setBitMask.
enum
{
    TLMATH_BITMASK_SetAll = 1,
    TLMATH_BITMASK_ClearAll = 2,
    TLMATH_BITMASK_Set = 3,
    TLMATH_BITMASK_Clear = 4,
    TLMATH_BITMASK_Toggle = 5,
    TLMATH_BITMASK_Test = 6,
    TLMATH_BITMASK_Invert = 7,
    TLMATH_BITMASK_TestAny = 8,
    TLMATH_BITMASK_Lowest = 9,
    TLMATH_BITMASK_Highest = 10,
};

// ---- compares ----
// True unless abs(a - b) exceeds the tolerance.
bool tlMath_compareDoubles(double a, double b, double tolerance);
// a and b in master units of the active model, tolerance in percent of b.
// When they differ and diffText is given it receives the difference for the
// user (a percentage, positional units or master units with the label).
bool tlMath_compareDoublesAsMaster(double a, double b, double tolerancePercent, TChar* diffText);
// a and b in master units of the model (or UORs with valuesInUors); equal
// when they differ by no more than toleranceUors UORs. When they differ and
// diffText is given it receives the difference in master units or UORs.
bool tlMath_compareDoublesWithinUOR(double a, double b, DgnModelRef* model, double toleranceUors,
                                    TChar* diffText, bool valuesInUors);

// ---- formatting ----
// decimals >= 0: "%.*f" with that many decimals; negative: that many
// significant figures. Then trimmed to minDecimals (a separator left at the
// end is removed). 0; nothing is done for a null text.
int tlMath_formatDoubleAsString(TChar* out, double value, int minDecimals, int decimals);
// "%.*lf" with the decimals that give abs(sigFigs) significant figures below
// 1 (and one more above 1); 0 is written with abs(sigFigs) decimals. 0;
// 0x8000 for a null text.
int tlMath_formatDoubleToSigFigsAsString(TChar* out, double value, int sigFigs);
// Trims blanks and trailing zeros after the locale's decimal separator,
// keeping at least minDecimals decimals (a separator is appended to a whole
// number). The buffer must hold minDecimals + 2 units more than the text.
// 0; 0x8000 for a null text or no work memory.
int tlMath_trimDoubleAsTString(TChar* text, int minDecimals);
int tlMath_trimDoubleAsAString(char* text, int minDecimals);
// Rounded half up to n decimal places.
double tlMath_roundToDecimalPlaces(double value, int n);

// ---- integers ----
bool tlMath_matchIntByOperator(int a, TLMATH_LOGIC_Operator op, int b);
// Appends a value above 0 to the host-allocated list; 0, or 0x8000 for a null
// pointer, a value <= 0 or no memory (list and count then unchanged).
int tlMath_addIntToList(int** list, int value, int* count);
// Frees the list and sets it to null; 0, or 0x8000 when already null.
int tlMath_freeIntList(int** list, int* count);
bool tlMath_isIntInList(const int* list, int count, int value);

// ---- bits ----
// Bit n is bit n % 8 of byte n / 8. See the TLMATH_BITMASK operations.
int tlMath_setBitMask(UInt32 bit, byte* mask, UInt32 maskLength, int operation);
// Bits first..last (inclusive) shifted down to bit 0; 0 for a bad range.
int tlMath_extractBitsFromByte(byte value, int firstBit, int lastBit);
UInt32 tlMath_extractBitsFromLong(UInt32 value, int firstBit, int lastBit);

// ---- geometry ----
// Angle in radians between p2 - p1 and p3 - p2; 0 when either has length 0
// or a point is null.
double tlMath_angleBetweenThreePoints(const DPoint3d* p1, const DPoint3d* p2, const DPoint3d* p3);

// ---- 64-bit numbers ----
// Every decimal digit of the value into out (at least 21 units). Always 0.
int tlMath_convert64BitToStringA(TChar* out, Int64 value);
