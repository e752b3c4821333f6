/*
 * Lowercases one character through the C runtime, keeping the low 16 bits.
 */
#include "kvWChar.h"

#include <cwctype>

UInt16 kvWChar_towlower(int c)
{
    wint_t r = std::towlower(static_cast<wint_t>(c));
    return static_cast<UInt16>(r);
}
