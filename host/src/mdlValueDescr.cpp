/*
 * Holds one tagged value: a C record with a format code and a union, backed by two string members
 * that own any text the record points at. The setters clear the object, then write tag and value
 * together, and the getters read the union member that the tag names. ConvertTo joins the two
 * sides: it reads the source as integer, unsigned and floating forms, parsing text where needed,
 * then hands one of them to a setter. ToValueDescr and FromValueDescr cross to the plain C record,
 * where text becomes a separate allocation that mdlValueDescr_freeStringValue releases.
 */
#include "msValueDescr.h"

#include <charconv>
#include <string>
#include <system_error>

#include "dlmSystem.h"

// Pairs with ToValueDescr, which allocates the string. A record whose pointer aims into an
// MSValueDescr's own buffer must not come here, because that memory belongs to the object.
void mdlValueDescr_freeStringValue(ValueDescr* value)
{
    if (!value || value->formatType != VALUEFMT_WString)
        return;
    dlmSystem_mdlFree(value->value.stringFormat);
    // The tag stays VALUEFMT_WString, so the null pointer is what shows that the text is gone.
    value->value.stringFormat = nullptr;
}

MSValueDescr::MSValueDescr() { Clear(); }

MSValueDescr::MSValueDescr(const WChar* text)
{
    Clear();
    SetWString(text);
}

MSValueDescr::MSValueDescr(Int32 value)
{
    Clear();
    SetInt32(value);
}

MSValueDescr::MSValueDescr(double value)
{
    Clear();
    SetDouble(value);
}

// The copied record still points into the other object's buffers. It is aimed at this object's own
// strings, or it would dangle once the other object changed or died.
MSValueDescr::MSValueDescr(const MSValueDescr& other)
    : m_record(other.m_record), m_text(other.m_text), m_narrow(other.m_narrow)
{
    if (IsText())
        m_record.value.stringFormat = m_text.data();
    if (m_record.formatType == VALUEFMT_String)
        m_record.value.voidPFormat = m_narrow.data();
}

MSValueDescr& MSValueDescr::operator=(const MSValueDescr& other)
{
    if (this != &other) {
        m_record = other.m_record;
        m_text = other.m_text;
        m_narrow = other.m_narrow;
        // As in the copy constructor, the pointer has to follow the text into this object's
        // buffer.
        if (IsText())
            m_record.value.stringFormat = m_text.data();
        if (m_record.formatType == VALUEFMT_String)
            m_record.value.voidPFormat = m_narrow.data();
    }
    return *this;
}

MSValueDescr::~MSValueDescr() = default;

// True for the formats whose union member GetInt64 can read as a number. Strings, pointers and
// VALUEFMT_None are not numeric.
bool MSValueDescr::IsNumeric() const
{
    switch (m_record.formatType) {
    case VALUEFMT_Int16:
    case VALUEFMT_Int32:
    case VALUEFMT_Double:
    case VALUEFMT_Char:
    case VALUEFMT_UInt16:
    case VALUEFMT_UInt32:
    case VALUEFMT_Double8:
    case VALUEFMT_Int64:
    case VALUEFMT_UInt64: return true;
    default: return false;
    }
}

void MSValueDescr::Clear()
{
    m_record.formatType = VALUEFMT_None;
    // Writing the 64-bit member zeroes eight bytes, so a narrower value set later leaves no
    // remains of an older one in the rest of them.
    m_record.value.uint64Format = 0;
    m_text.clear();
    m_narrow.clear();
}

// Clear has to run first, since it resets both the tag and the value. The do/while wrapper makes
// the macro a single statement that takes its own semicolon.
#define MSVD_SET(fmt, field, v)    \
    do {                           \
        Clear();                   \
        m_record.formatType = fmt; \
        m_record.value.field = v;  \
    } while (0)

void MSValueDescr::SetChar(char value) { MSVD_SET(VALUEFMT_Char, charFormat, value); }
void MSValueDescr::SetInt16(Int16 value) { MSVD_SET(VALUEFMT_Int16, sShortFormat, value); }
void MSValueDescr::SetUInt16(UInt16 value) { MSVD_SET(VALUEFMT_UInt16, uShortFormat, value); }
void MSValueDescr::SetInt32(Int32 value) { MSVD_SET(VALUEFMT_Int32, sLongFormat, value); }
void MSValueDescr::SetUInt32(UInt32 value) { MSVD_SET(VALUEFMT_UInt32, uLongFormat, value); }
void MSValueDescr::SetInt64(Int64 value) { MSVD_SET(VALUEFMT_Int64, int64Format, value); }
void MSValueDescr::SetUInt64(UInt64 value) { MSVD_SET(VALUEFMT_UInt64, uint64Format, value); }
void MSValueDescr::SetDouble(double value) { MSVD_SET(VALUEFMT_Double, doubleFormat, value); }
void MSValueDescr::SetPointer(void* value) { MSVD_SET(VALUEFMT_Pointer, voidPFormat, value); }

void MSValueDescr::SetWString(const WChar* text)
{
    Clear();
    // Null is stored as empty text, and the value still counts as a VALUEFMT_WString.
    m_text = text ? text : u"";
    m_record.formatType = VALUEFMT_WString;
    // The pointer refers to m_text's buffer, so it holds until the next setter, Clear or
    // assignment.
    m_record.value.stringFormat = m_text.data();
}

// Reads the value as a signed 64-bit integer. Doubles lose their fraction toward zero (-2.7 gives
// -2), and strings, pointers and an empty value give 0.
Int64 MSValueDescr::GetInt64() const
{
    const auto& v = m_record.value;
    switch (m_record.formatType) {
    // Going through unsigned char keeps codes above 127 positive: the byte 0xE9 gives 233, not
    // -23.
    case VALUEFMT_Char: return static_cast<unsigned char>(v.charFormat);
    case VALUEFMT_Int16: return v.sShortFormat;
    case VALUEFMT_UInt16: return v.uShortFormat;
    case VALUEFMT_Int32: return v.sLongFormat;
    case VALUEFMT_UInt32: return v.uLongFormat;
    case VALUEFMT_Int64: return v.int64Format;
    // Values above the signed maximum come out negative: 18446744073709551615 gives -1. GetDouble,
    // GetAsText and ConvertTo therefore read VALUEFMT_UInt64 from the union directly.
    case VALUEFMT_UInt64: return static_cast<Int64>(v.uint64Format);
    case VALUEFMT_Double:
    case VALUEFMT_Double8: return static_cast<Int64>(v.doubleFormat);
    default: return 0;
    }
}

// Keeps the low 32 bits, so 4294967297 gives 1.
Int32 MSValueDescr::GetLong() const { return static_cast<Int32>(GetInt64()); }

double MSValueDescr::GetDouble() const
{
    switch (m_record.formatType) {
    case VALUEFMT_Double:
    case VALUEFMT_Double8: return m_record.value.doubleFormat;
    // Going through GetInt64 would turn large unsigned values negative.
    case VALUEFMT_UInt64: return static_cast<double>(m_record.value.uint64Format);
    default: return static_cast<double>(GetInt64());
    }
}

void* MSValueDescr::GetPointer() const
{
    return m_record.formatType == VALUEFMT_Pointer ? m_record.value.voidPFormat : nullptr;
}

const WChar* MSValueDescr::GetWString() const { return IsText() ? m_text.c_str() : nullptr; }

void MSValueDescr::SetString(const char* text)
{
    Clear();
    m_narrow = text ? text : "";
    m_record.formatType = VALUEFMT_String;
    m_record.value.voidPFormat = m_narrow.data();
}

const char* MSValueDescr::GetString() const
{
    return m_record.formatType == VALUEFMT_String ? m_narrow.c_str() : nullptr;
}

// Fills a plain record whose text is the receiver's to free with mdlValueDescr_freeStringValue.
// Narrow text leaves as VALUEFMT_WString, the one format that function releases.
void MSValueDescr::ToValueDescr(ValueDescr& out) const
{
    out = m_record;
    // The record copy above still points into this object's buffer, so the pointer is replaced by
    // a duplicate.
    if (IsText())
        out.value.stringFormat = dlmSystem_wcsdup(m_text.c_str());
    if (m_record.formatType == VALUEFMT_String) {
        WString wide;
        BeStringUtilities::Utf8ToWChar(wide, m_narrow.c_str());
        out.formatType = VALUEFMT_WString;
        out.value.stringFormat = dlmSystem_wcsdup(wide.c_str());
    }
}

// A negative format code leaves the object cleared. Wide text is copied into m_text, so the source
// record keeps ownership of its own string.
void MSValueDescr::FromValueDescr(const ValueDescr& in)
{
    Clear();
    if (in.formatType < 0)
        return;
    if (in.formatType == VALUEFMT_WString) {
        SetWString(in.value.stringFormat);
        return;
    }
    m_record = in;
}

namespace {

bool isBlankUnit(WChar c) { return c == u' ' || c == u'\t'; }

// The whole text (blanks around it allowed) as an ASCII number.
bool parseNumber(const WChar* text, bool real, Int64& integer, UInt64& unsignedInteger, double& floating)
{
    std::string ascii;
    size_t i = 0;
    while (text[i] && isBlankUnit(text[i]))
        ++i;
    for (; text[i] && !isBlankUnit(text[i]); ++i) {
        // A wider character would lose its high bits in the cast below and could pass for a digit.
        if (text[i] > 0x7F)
            return false;
        ascii += static_cast<char>(text[i]);
    }
    while (text[i] && isBlankUnit(text[i]))
        ++i;
    // Anything left after the trailing blanks is a second word, so "12 34" fails, as does text
    // that is empty or blank.
    if (text[i] || ascii.empty())
        return false;
    const char* first = ascii.c_str();
    const char* last = first + ascii.size();
    // std::from_chars takes a leading minus but no leading plus.
    if (*first == '+')
        ++first;
    if (real) {
        auto r = std::from_chars(first, last, floating);
        // The parse must reach the end of the word, or "12abc" would pass as 12.
        if (r.ec != std::errc() || r.ptr != last)
            return false;
        integer = static_cast<Int64>(floating);
        unsignedInteger = static_cast<UInt64>(integer);
        return true;
    }
    // Text without a minus is parsed as unsigned so that the upper half of the 64-bit range fits:
    // "18446744073709551615" is accepted, and its signed form becomes -1.
    if (*first == '-') {
        auto r = std::from_chars(first, last, integer);
        if (r.ec != std::errc() || r.ptr != last)
            return false;
        unsignedInteger = static_cast<UInt64>(integer);
    } else {
        auto r = std::from_chars(first, last, unsignedInteger);
        if (r.ec != std::errc() || r.ptr != last)
            return false;
        integer = static_cast<Int64>(unsignedInteger);
    }
    floating = static_cast<double>(integer);
    return true;
}

}  // namespace

// Gives text as it is, narrow text widened from UTF-8 and numbers in decimal. A VALUEFMT_Char
// comes out as its code, so 'A' gives "65". Pointers and empty values return false with out left
// empty.
bool MSValueDescr::GetAsText(WString& out) const
{
    out.clear();
    if (IsText()) {
        out = m_text;
        return true;
    }
    if (m_record.formatType == VALUEFMT_String) {
        BeStringUtilities::Utf8ToWChar(out, m_narrow.c_str());
        return true;
    }
    if (!IsNumeric())
        return false;
    char buffer[64];
    std::to_chars_result r{};
    char* last = buffer + sizeof buffer - 1;
    switch (m_record.formatType) {
    case VALUEFMT_Double:
    // Without a precision, std::to_chars writes the shortest digits that read back as the same
    // double, so 0.1 gives "0.1".
    case VALUEFMT_Double8: r = std::to_chars(buffer, last, m_record.value.doubleFormat); break;
    case VALUEFMT_UInt64: r = std::to_chars(buffer, last, m_record.value.uint64Format); break;
    default: r = std::to_chars(buffer, last, GetInt64()); break;
    }
    out.assign(buffer, r.ptr);
    return true;
}

// Converts into out, which is left untouched when the result is false. VALUEFMT_None asks for a
// plain copy in the value's own format.
bool MSValueDescr::ConvertTo(int formatType, MSValueDescr& out) const
{
    if (formatType == VALUEFMT_None || formatType == m_record.formatType) {
        out = *this;
        return true;
    }
    if (formatType == VALUEFMT_WString) {
        WString text;
        if (!GetAsText(text))
            return false;
        out.SetWString(text.c_str());
        return true;
    }
    Int64 integer = 0;
    UInt64 unsignedInteger = 0;
    double floating = 0.0;
    // The target format decides how text is parsed. "1.5" converts to a double but fails for
    // VALUEFMT_Int32, because the integer parse stops at the point, whereas a stored double 1.5
    // converts to 1.
    bool real = formatType == VALUEFMT_Double || formatType == VALUEFMT_Double8;
    if (IsText()) {
        if (!parseNumber(m_text.c_str(), real, integer, unsignedInteger, floating))
            return false;
    } else if (IsNumeric()) {
        integer = GetInt64();
        floating = GetDouble();
        unsignedInteger =
            m_record.formatType == VALUEFMT_UInt64 ? m_record.value.uint64Format : static_cast<UInt64>(integer);
    } else {
        return false;
    }
    // Narrow targets keep the low bits without a range check: 70000 becomes 4464 as
    // VALUEFMT_Int16.
    switch (formatType) {
    case VALUEFMT_Char: out.SetChar(static_cast<char>(integer)); break;
    case VALUEFMT_Int16: out.SetInt16(static_cast<Int16>(integer)); break;
    case VALUEFMT_UInt16: out.SetUInt16(static_cast<UInt16>(integer)); break;
    case VALUEFMT_Int32: out.SetInt32(static_cast<Int32>(integer)); break;
    case VALUEFMT_UInt32: out.SetUInt32(static_cast<UInt32>(integer)); break;
    case VALUEFMT_Int64: out.SetInt64(integer); break;
    case VALUEFMT_UInt64: out.SetUInt64(unsignedInteger); break;
    case VALUEFMT_Double: out.SetDouble(floating); break;
    // SetDouble tags the value as VALUEFMT_Double, so the tag is changed after the call.
    case VALUEFMT_Double8:
        out.SetDouble(floating);
        out.m_record.formatType = VALUEFMT_Double8;
        break;
    default: return false;
    }
    return true;
}
