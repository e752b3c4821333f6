// tlMath: number functions. Tolerance compares (absolute, percentage in
// master units, within UORs of a model) with a difference text for the user,
// number formatting and trimming with the locale's decimal separator,
// rounding, operator compares, integer lists, byte bit masks, bit fields and
// the angle between two successive segments.
#pragma once
#include <cstdio>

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
bool tlMath_compareDoublesWithinUOR(double a, double b, DgnModelRef* model, double toleranceUors, TChar* diffText,
                                    bool valuesInUors);

// ---- formatting ----
// decimals >= 0: "%.*f" with that many decimals; negative: that many
// significant figures. Then trimmed to minDecimals (a separator left at the
// end is removed). 0; nothing is done for a null text.
int tlMath_formatDoubleAsString(TChar* out, double value, int minDecimals, int decimals);
// "%.*lf" with the decimals that give abs(sigFigs) significant figures below
// 1 (and one more above 1); 0 is written with abs(sigFigs) decimals. 0;
// TLLIB_ERROR for a null text.
int tlMath_formatDoubleToSigFigsAsString(TChar* out, double value, int sigFigs);
// Trims blanks and trailing zeros after the locale's decimal separator,
// keeping at least minDecimals decimals (a separator is appended to a whole
// number). The buffer must hold minDecimals + 2 units more than the text.
// 0; TLLIB_ERROR for a null text or no work memory.
int tlMath_trimDoubleAsTString(TChar* text, int minDecimals);
int tlMath_trimDoubleAsAString(char* text, int minDecimals);
// Rounded half up to n decimal places.
double tlMath_roundToDecimalPlaces(double value, int n);

// ---- integers ----
bool tlMath_matchIntByOperator(int a, TLMATH_LOGIC_Operator op, int b);
// Appends a value above 0 to the host-allocated list; 0, or TLLIB_ERROR for a null
// pointer, a value <= 0 or no memory (list and count then unchanged).
int tlMath_addIntToList(int** list, int value, int* count);
// Frees the list and sets it to null; 0, or TLLIB_ERROR when already null.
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

// 2-D points into 3-D ones: x and y copied, z 0. 0; TLLIB_ERROR for a null
// array (nothing is written for a count below 1).
int tlMath_convertDPoint2dTo3d(DPoint3d* out, const DPoint2d* in, int count);

// ---- 64-bit numbers ----
// Every decimal digit of the value into out (at least 21 units), exact over
// the whole range (a double would round values beyond 2^53). Always 0.
int tlMath_convert64BitToStringA(TChar* out, Int64 value);
// in[0] becomes the low half of *out and in[1] the high half. 0;
// TLLIB_ERROR for a null pointer.
int tlMath_convert32BitTo64Bit(UInt64* out, const UInt32 in[2]);
// The low half of the value into out[0], the high half into out[1]. 0;
// TLLIB_ERROR for a null out.
int tlMath_convert64BitTo32Bit(UInt32 out[2], UInt64 value);

// ---- checksums ----
// CRC-32 (IEEE 802.3, as zlib and PNG: reflected polynomial 0xEDB88320,
// input and output inverted), SHA-1 with the library's saved state, the
// element checksum that reduces a design-file element to the bytes that
// matter under a set of options, the walk over a descriptor, the checksum of
// a cell's level names, the hash log and the password hash.
//
// Digests of elements are stored in design files (watermarks): which bytes
// are hashed, in which order, which fields are cleared and how long the
// hashed prefix is must stay exactly as they are.

union MSElement;
struct MSElementDescr;

// The options' flags, bit 0 the least significant.
struct TLLIB_CHECKSUMFLAGS
{
    UInt32 biMatchLevel : 1;                 // 0: the level counts
    UInt32 biMatchUnique : 1;                // 1: id, size, modification time count
    UInt32 biMatchModifyDate : 1;            // 2: with biMatchUnique, the time counts
    UInt32 biMatchDependencies : 1;          // 3: dependents keep time and size
    UInt32 biDontChecksumArchive : 1;        // 4: header flag bits 0-9 cleared
    UInt32 biFullTextLength : 1;             // 5: texts at their full size
    UInt32 biMatchLocked : 1;                // 6: the locked bit counts
    UInt32 biMatchBSplineLevel : 1;          // 7: level of type 26 counts
    UInt32 biIgnoreTags : 1;                 // 8: tags (37) are not hashed
    UInt32 biMatchEDFCount : 1;              // 9: enter-data field lengths count
    UInt32 biMatchFontNum : 1;               // 10: the font number counts
    UInt32 biMatchFontName : 1;              // 11: the font's name is added
    UInt32 biClearSymbology : 1;             // 12: style, weight, colour cleared
    UInt32 biClearCoords : 1;                // 13: coordinates cleared
    UInt32 biClearCustomLineStyle : 1;       // 14: custom styles become -1
    UInt32 biClearCustomLineStyleName : 1;   // 15: with 14, no style name
    UInt32 biClearSolidHole : 1;             // 16: property bit 15 cleared
    UInt32 biDimHdrOnly : 1;                 // 17: dimensions by their headers
    UInt32 biClearHighColour : 1;            // 18: colours above 255 cleared
    UInt32 biMatchRGBColour : 1;             // 19: with 18, the RGB is added
    UInt32 biClearEDFColour : 1;             // 20: colour of texts with fields cleared
    UInt32 biClearModTimeOnAllDepLinks : 1;  // 21: dependents by the id list
    UInt32 biClearItemTypeText : 1;          // 22: no effect here
    UInt32 biUnused : 9;                     // 23-31
};
static_assert(sizeof(TLLIB_CHECKSUMFLAGS) == 4, "the checksum flags are one 32-bit word");

constexpr int TLLIB_CHECKSUM_MAXATTRIBUTEIDS = 64;

struct TLLIB_CHECKSUMOPTIONS
{
    TLLIB_CHECKSUMFLAGS flags;
    // User-data linkage ids that mark dependents (biClearModTimeOnAllDepLinks).
    UInt32 attributeIds[TLLIB_CHECKSUM_MAXATTRIBUTEIDS];
    UInt32 numAttributeIds;  // ids used in the list
};

// Modes of the element checksums: the running value is one word (CRC-32) or
// five words (SHA-1).
constexpr int TLMATH_CHECKSUM_CRC32 = 0;
constexpr int TLMATH_CHECKSUM_SHA1 = 1;

// CRC-32 of the bytes continuing crc (start from 0); hashing A then B from
// the result equals hashing A followed by B. 0 for null bytes.
UInt32 tlMath_calcCRC32(UInt32 crc, const void* bytes, size_t length);
// CRC-32 of the whole file continuing crc; crc unchanged when the file
// cannot be opened.
UInt32 tlMath_calcCRCFromFile(UInt32 crc, const TChar* path);
// CRC-32 of a text file's lines without its first headLines and last
// tailLines lines: each line (CR LF read as LF, newline included) hashed as
// the first L bytes of its UTF-16 little-endian form, L its length in
// characters. 0xFFFFFFFF when the file cannot be opened.
UInt32 tlMath_calcCRCFromTextFileExt(UInt32 crc, const TChar* path, int headLines, int tailLines);
// SHA-1 padding; each 64-byte block gives the saved state plus the block
// function of the saved state and the block (the standard initial state
// until a chained call). With chain the saved state then takes that result.
// So without chain the out words are the standard digest of messages below
// 56 bytes and depend on the last block only for longer ones. Always 0;
// nothing is written for null bytes or a null out.
int tlMath_calcSHA1(UInt32 digest[5], const void* bytes, size_t length, bool chain);

// Folds one element into the running value (1 word CRC-32, 5 words SHA-1)
// under the options; geometry chooses the component path (unless
// biClearCoords), else the geometry-free path. The log file (may be null)
// receives the hash-log lines. Nothing for a null element, running value or
// options.
void tlMath_addCheckSumForElement(const MSElement* element, UInt32* checksum, bool geometry,
                                  const TLLIB_CHECKSUMOPTIONS* options, int mode, DgnModelRef* model, FILE* log);
// Folds every element of the chain: headers other than cells are passed
// over (their components are folded); cells with geometry go on into their
// components; without geometry an associative region is folded by its
// pattern settings and a point cell's components with biClearSymbology, and
// their components are then skipped. The walk's status; TLLIB_ERROR for a null
// descriptor or running value.
int tlMath_addCheckSumForElmDescr(MSElementDescr* descriptor, DgnModelRef* model, bool geometry, UInt32* checksum,
                                  const TLLIB_CHECKSUMOPTIONS* options, int mode, FILE* log);
// Folds the region's pattern settings (as text) into the running value,
// unless skip is set. Always 0.
int tlMath_addChecksumForAssociativeRegion(const MSElement* element, UInt32* checksum, bool skip,
                                           TLLIB_CHECKSUMFLAGS flags, int mode);
// Folds the names of the levels of the descriptor's graphic elements (type
// 26 passed over) into a CRC-32. The walk's status; TLLIB_ERROR for a null
// descriptor or running value.
int tlMath_addChecksumForCellLevels(MSElementDescr* descriptor, DgnModelRef* model, UInt32* checksum, FILE* log);

// The product's 32-bit password hash; 0 for null or empty text.
UInt32 tlMath_encodeAString(const char* text);

// Opens the hash log "<name>_<product>.log" in the log folder
// (TRELVAMOND_LOG_FILE_DIR; both name parts cleaned of characters that
// cannot stand in a file name) for appending and writes the opening banner.
// True when opened; false for a null handle, an open one, no log folder or a
// file that cannot be opened.
bool tlMath_openHashLog(const TChar* name, FILE** file);
// Writes the closing banner, closes the log and clears the handle.
void tlMath_closeHashLog(FILE** file);
