/*
 * Keeps a set of dimension style properties as bits indexed by property number, growing on demand;
 * numbers beyond the current size read as false.
 */
#include "DimStylePropMask.h"

#include <algorithm>

bool DimStylePropMask::GetPropertyBit(DimStyleProp prop) const
{
    int n = static_cast<int>(prop);
    return n >= 0 && static_cast<size_t>(n) < m_bits.size() && m_bits[static_cast<size_t>(n)];
}

void DimStylePropMask::SetPropertyBit(DimStyleProp prop, bool value)
{
    int n = static_cast<int>(prop);
    // Ignoring numbers outside 0 to 9999 limits how far the vector can grow.
    if (n < 0 || n >= 10000)
        return;
    if (static_cast<size_t>(n) >= m_bits.size())
        m_bits.resize(static_cast<size_t>(n) + 1, false);
    m_bits[static_cast<size_t>(n)] = value;
}

void DimStylePropMask::ClearAll() { m_bits.assign(m_bits.size(), false); }

bool DimStylePropMask::AnyBitSet() const { return std::find(m_bits.begin(), m_bits.end(), true) != m_bits.end(); }
