// tagValues: tag-count comparisons as text ("<=3").
#pragma once
#include "tlTypes.h"

// Operator codes: 0 "=", 1 "<", 2 ">", 3 "<=", 4 ">=", 5 "!=".
// Writes the operator text followed by the number without decimals ("%s%.0lf").
// 0; 0x8000 for a null out.
int tagValues_formatComparison(TChar* out, int op, double value);
// Splits an operator of one or two characters and a number ("<=3"); a text
// without operator reads as "=". 0; 0x8000 for a null argument or a text
// without a number.
int tagValues_parseComparison(int* op, double* value, const TChar* text);
