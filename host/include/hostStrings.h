// The host's small string types: WString (wide), AString (narrow, the locale's
// code page) and Utf8String (UTF-8), with the UTF-8 conversions of
// BeStringUtilities.
#pragma once
#include <string>
#include "msTypes.h"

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
