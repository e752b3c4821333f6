// tlLineStyle: line-style names and numbers in a model. 2147483647 is
// "ByLevel", 2147483646 "ByCell"; 0 to 7 are the standard styles, named by
// their digits.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct LineStyleNameInfo;

constexpr Int32 TLLINESTYLE_BYLEVEL = 2147483647;
constexpr Int32 TLLINESTYLE_BYCELL = 2147483646;
constexpr int TLLINESTYLE_NAME_SIZE = 64;  // units of a name buffer

// The style's name (buffer of TLLINESTYLE_NAME_SIZE + 1 units): "ByLevel",
// "ByCell", the digits of 0 to 7, or the name the host has for it (at most 64
// characters). A number without a name gives its digits and 0x8000.
int tlLineStyle_getNameFromNumber(TChar* name, int number, DgnModelRef* model);
// The same in narrow text (buffer of TLLINESTYLE_NAME_SIZE bytes); a name
// whose narrow form does not fit is cut at a whole character and gives
// 0x8000.
int tlLineStyle_getNameFromNumberA(char* name, int number, DgnModelRef* model);
// The style's number: -1 for null; 2147483647 for a ByLevel name,
// 2147483646 for a ByCell name; a name beginning with a digit from 1 to 7
// its leading integer; any other (also "0") the host's number, -1 when it
// has none.
int tlLineStyle_getNumberFromName(const TChar* name, DgnModelRef* model, bool flag);
// True for "Continuous" (case-sensitive).
bool tlLineStyle_isContinuous(const TChar* name);
// Resolves a line-style name in the model (the host's line-style query)
// into the caller's record, or a local one when info is null. 0 when the
// model can resolve the name; 0x8000 for a null name or an unknown style.
int tlLineStyle_nameQuery(LineStyleNameInfo* info, const TChar* name, DgnModelRef* model, int option);
