// The host's small string types: WString (wide), AString (narrow, the locale's
// code page) and Utf8String (UTF-8), with the UTF-8 conversions of
// BeStringUtilities and the comparisons without regard to case.
#pragma once
#include "msTypes.h"
#include <string>
#include <string_view>

class WString : public std::u16string
{
public:
    using std::u16string::u16string;
    WString() = default;
    WString(const std::u16string& s) : std::u16string(s) {}
    WString(const WChar* s) : std::u16string(s ? s : u"") {}
    // Narrow text in the locale's code page.
    explicit WString(const char* narrow);
    const WChar* GetWCharCP() const { return c_str(); }
    bool IsEmpty() const { return empty(); }
};

class AString : public std::string
{
public:
    using std::string::string;
    AString() = default;
    AString(const std::string& s) : std::string(s) {}
    AString(const char* s) : std::string(s ? s : "") {}
    // Wide text converted to the locale's code page.
    explicit AString(const WChar* wide);
    bool IsEmpty() const { return empty(); }
};

class Utf8String : public std::string
{
public:
    using std::string::string;
    Utf8String() = default;
    Utf8String(const std::string& s) : std::string(s) {}
    bool IsEmpty() const { return empty(); }
};

struct BeStringUtilities
{
    // Whole input (or the first count units); invalid UTF-16 becomes U+FFFD.
    static StatusInt WCharToUtf8(Utf8String& out, const WChar* in, size_t count = std::string::npos);
    static StatusInt Utf8ToWChar(WString& out, const char* in, size_t count = std::string::npos);
};

// ---- comparing without regard to case: one function per rule --------------------------
// Names, as the host compares the names it keeps (files, models, cells, fonts,
// line styles, dimension styles, string-list texts), and the rule of the
// product library's compares: each UTF-16 unit lowered in the C runtime's
// current locale (towlower); the halves of a surrogate pair, and units whose
// lower case lies outside the basic plane, stay as they are.
WChar hostStrings_lowerUnit(WChar c);
bool hostStrings_equalNoCase(std::u16string_view a, std::u16string_view b);
// Negative, 0 or positive by the lowered units, then by length; texts that
// differ only in case in ordinal order.
int hostStrings_compareNoCase(std::u16string_view a, std::u16string_view b);

// Keywords and narrow (UTF-8) names such as registry keys and profile
// sections: ASCII letters only, every other unit or byte as it is, in every
// locale.
bool hostStrings_equalAsciiNoCase(std::string_view a, std::string_view b);
bool hostStrings_equalAsciiNoCase(std::u16string_view a, std::u16string_view b);
