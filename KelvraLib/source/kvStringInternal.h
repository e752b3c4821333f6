// kvStringInternal: the list-member rules of kvString that kvStringAsList
// shares; for the utility library's string modules only, not for callers
// above it.
#pragma once
#include <string>

#include "msTypes.h"

// Reads one member of a list string with the Ext token reader (no stop
// characters) into a string of its own size. Returns the characters
// consumed, 0 at the end of the list (member then empty).
int kvString_readMember(std::string& member, const char* source, const char* skip, const char* trim, const char* drop,
                        const char* separators, const char* quotes);
int kvString_readMember(std::u16string& member, const WChar* source, const WChar* skip, const WChar* trim,
                        const WChar* drop, const WChar* separators, const WChar* quotes);
// A decimal integer: digits with an optional leading "-" and at least one
// digit.
bool kvString_isInteger(const std::string& text);
bool kvString_isInteger(const std::u16string& text);
// The text as narrow ASCII for number readers: narrow text as it stands,
// wide units above 127 become "?".
std::string kvString_asciiOf(const std::string& text);
std::string kvString_asciiOf(const std::u16string& text);
