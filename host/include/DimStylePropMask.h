// A mask of dimension-style properties: one bit per DimStyleProp number
// (overrides of an element, properties changed by an edit).
#pragma once
#include <vector>

#include "DimensionStyle.h"

class DimStylePropMask
{
public:
    // The property's bit; false for bits never set and for negative numbers.
    bool GetPropertyBit(DimStyleProp prop) const;
    // Sets or clears the bit; negative numbers and numbers of 10000 or more
    // are ignored.
    void SetPropertyBit(DimStyleProp prop, bool value);
    // Clears every bit.
    void ClearAll();
    // True when any bit is set.
    bool AnyBitSet() const;

private:
    std::vector<bool> m_bits;
};
