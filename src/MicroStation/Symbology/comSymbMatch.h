// comSymbMatch: comparisons of single symbology values that the matcher and
// the feature merge share: line-style texts and dimension terminator
// symbols.
//
// The difference list is a dynamic list string (tlStringDynamic) that the
// caller owns and frees; each failed comparison appends its text to it.
#pragma once
#include "symbologyTypes.h"
#include "tlTypes.h"

// True when the two line-style texts name the same style: equal without
// regard to case, or both by level, or both by cell (comSymb_isByLevel,
// comSymb_isByCell). A null text counts as empty.
bool comSymbMatch_matchStyles(const TChar* a, const TChar* b);

// True when the feature's terminator symbol and the element's are equal:
// the same kind (0 default, 1 symbol, 2 cell); for a symbol the same
// character and font; for a cell the same cell name without regard to case.
// True when either symbol is null. A difference appends, with both a list
// and a name given, "terminator %s (%s)" with the name and the feature's
// kind ("Default", "Symbol", "Cell"), "terminator %s character", "terminator
// %s (font %d)" or "terminator %s (cell '%s')", and sets *flag to 1 (flag
// may be null).
bool comSymbMatch_dimensionSymbol(const DIM_TERMINATOR_SYMBOL* feature, const DIM_TERMINATOR_SYMBOL* element,
                                  const TChar* name, TChar** differences, int* flag);
