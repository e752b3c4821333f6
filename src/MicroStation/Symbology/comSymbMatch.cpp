// comSymbMatch: comparisons of single symbology values.
#include "comSymbMatch.h"

#include "comSymb.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {
constexpr int32_t SYMBOL_KIND_SYMBOL = 1;
constexpr int32_t SYMBOL_KIND_CELL = 2;

const TChar* symbolKindName(int32_t kind)
{
    switch (kind) {
    case 0: return u"Default";
    case SYMBOL_KIND_SYMBOL: return u"Symbol";
    default: return u"Cell";
    }
}

// Records one difference of a terminator symbol; always false.
template <typename... Args>
bool symbolDiffers(TChar** differences, const TChar* name, int* flag, const TChar* format, Args... args)
{
    if (differences && name)
        tlStringDynamic_listAppendV(differences, format, name, args...);
    if (flag)
        *flag = 1;
    return false;
}
}  // namespace

bool comSymbMatch_matchStyles(const TChar* a, const TChar* b)
{
    const TChar* first = a ? a : u"";
    const TChar* second = b ? b : u"";
    if (tlStringMatch_cmpNoCase(first, second) == 0)
        return true;
    if (comSymb_isByLevel(first) && comSymb_isByLevel(second))
        return true;
    return comSymb_isByCell(first) && comSymb_isByCell(second);
}

bool comSymbMatch_dimensionSymbol(const DIM_TERMINATOR_SYMBOL* feature, const DIM_TERMINATOR_SYMBOL* element,
                                  const TChar* name, TChar** differences, int* flag)
{
    if (!feature || !element)
        return true;
    if (feature->symbolType != element->symbolType)
        return symbolDiffers(differences, name, flag, u"terminator %s (%s)", symbolKindName(feature->symbolType));
    if (feature->symbolType == SYMBOL_KIND_SYMBOL) {
        if (feature->symbolChar != element->symbolChar)
            return symbolDiffers(differences, name, flag, u"terminator %s character");
        if (feature->symbolFont != element->symbolFont)
            return symbolDiffers(differences, name, flag, u"terminator %s (font %d)", int(feature->symbolFont));
    }
    if (feature->symbolType == SYMBOL_KIND_CELL &&
        tlStringMatch_cmpNoCaseA(feature->symbolCell, element->symbolCell) != 0) {
        TChar cell[sizeof(feature->symbolCell)] = {};
        tlTChar_frommbs(cell, feature->symbolCell, sizeof(feature->symbolCell));
        return symbolDiffers(differences, name, flag, u"terminator %s (cell '%s')", static_cast<const TChar*>(cell));
    }
    return true;
}
