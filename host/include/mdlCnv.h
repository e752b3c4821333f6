// The host's text conversions.
#pragma once
#include "msTypes.h"

// Narrow text in the C runtime locale's code page to UTF-16. mbLength -1 reads
// to the terminator. Writes at most outCapacity units including the
// terminator, never half a surrogate pair; returns the units written counting
// the terminator (0 when out is null or outCapacity < 1).
int mdlCnv_convertMultibyteToUnicode(const char* mb, int mbLength, WChar* out, int outCapacity);
// UTF-16 to the locale's code page; characters the code page lacks become '?'.
// Never cuts inside a multi-byte character; result as above, in bytes.
int mdlCnv_convertUnicodeToMultibyte(const WChar* uni, int uniLength, char* out, int outCapacity);
// UTF-16 to UTF-8 and back, with the same size contract.
int mdlCnv_convertUnicodeToUtf8(const WChar* uni, int uniLength, char* out, int outCapacity);
int mdlCnv_convertUtf8ToUnicode(const char* utf8, int utf8Length, WChar* out, int outCapacity);

// ---- Unit conversions in a model's units (null model: the active model) ----
// With no model or no model information every conversion gives 0.0.
struct DgnModelRef;
double mdlCnv_masterUnitsToUors(double masterUnits, DgnModelRef* model = nullptr);
double mdlCnv_subUnitsToUors(double subUnits, DgnModelRef* model = nullptr);
double mdlCnv_uorsToMasterUnits(double uors, DgnModelRef* model = nullptr);
double mdlCnv_uorsToSubUnits(double uors, DgnModelRef* model = nullptr);
// Rounds half up to a whole non-negative number; negative values and NaN give
// 0, values beyond the range give ULONG_MAX (64 bits here).
unsigned long mdlCnv_roundDoubleToULong(double value);
// Rounds to the nearest whole number, halves away from zero; NaN gives 0,
// values beyond the range the nearest end of the range (64 bits here).
long mdlCnv_roundDoubleToLong(double value);
