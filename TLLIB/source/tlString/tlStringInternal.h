// Helpers shared by the string modules of this folder (tlString, tlStringAsList,
// tlStringDynamic, tlStringFixed, tlStringToken, tlStringTruncate, tlTChar,
// tlWChar, tlMSWChar, tlMSWideChar): working buffers, text lengths,
// character sets, the case of one unit and the text of real-number list
// members. Nothing outside the folder includes it.
#pragma once
#include <cstddef>
#include <string>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "tlTypes.h"

namespace tlStringInternal {

// A working buffer of the given units: on the stack up to StackUnits, else
// from the host allocator (get() is null when that fails); released when it
// goes out of scope. Its first unit is a terminator.
template <typename C, size_t StackUnits = 1024>
class WorkBuffer
{
public:
    explicit WorkBuffer(size_t units)
    {
        if (units <= StackUnits)
            m_data = m_stack;
        else
            m_data = m_heap = static_cast<C*>(dlmSystem_mdlMalloc(units * sizeof(C)));
        if (m_data)
            m_data[0] = 0;
    }
    ~WorkBuffer() { dlmSystem_mdlFree(m_heap); }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    C* get() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    C m_stack[StackUnits];
    C* m_data = nullptr;
    C* m_heap = nullptr;
};

// Units before the terminator; 0 for null text.
template <typename C>
size_t textLength(const C* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

// The result of the host's conversions for the text they left in a buffer:
// its units with the terminator.
template <typename C>
int withTerminator(const C* text)
{
    return static_cast<int>(textLength(text) + 1);
}

// Whether c is one of the set's units; false for the terminator and for a
// null set.
template <typename C>
bool inSet(const C* set, C c)
{
    if (!set || c == 0)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// One unit in the other case under the current locale. Lowering is the rule
// of every case-insensitive compare here, the host's rule for names. The
// halves of a surrogate pair, and units whose other case lies outside the
// basic plane, stay as they are.
inline TChar lowerUnit(TChar c) { return hostStrings_lowerUnit(c); }
TChar upperUnit(TChar c);
// The unit raised when it is a letter of the current locale, else unchanged.
TChar upperLetter(TChar c);

// The longest beginning of narrow text (length bytes, at most max of them)
// that ends on a character boundary of the locale's code page; a character
// cut at the end of text is left out.
size_t narrowBoundary(const char* text, size_t length, size_t max);

// The texts of a real-number range's ends as list members: in working units
// of the active model with the flag (values in UORs), else with 1 to decimals
// decimals. The high end only when low is below high. False when the working
// buffers cannot be had.
bool formatDoubleRange(std::u16string& lowText, std::u16string& highText, double low, double high, int decimals,
                       bool workingUnits);

}  // namespace tlStringInternal
