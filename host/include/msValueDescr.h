// The host's value descriptors: MSValueDescr, the typed value that dialog
// items, list cells and tree nodes hand over, and ValueDescr, the plain
// value record (a format type and a union) that it can be duplicated into.
#pragma once
#include <string>

#include "hostStrings.h"
#include "msTypes.h"

// Format types of the value records. A negative format type marks an array
// of elements of the type's absolute value.
enum ValueFormatType : int
{
    VALUEFMT_None = 0,      // empty descriptor
    VALUEFMT_String = 1,    // narrow text pointer (UTF-8; the V8i configuration's list cells)
    VALUEFMT_Int16 = 2,     // signed 16-bit
    VALUEFMT_Int32 = 3,     // signed 32-bit
    VALUEFMT_Double = 4,    // double
    VALUEFMT_Char = 5,      // one byte
    VALUEFMT_UInt16 = 10,   // unsigned 16-bit
    VALUEFMT_UInt32 = 11,   // unsigned 32-bit
    VALUEFMT_Double8 = 16,  // 8-byte double
    VALUEFMT_Int64 = 17,    // signed 64-bit (element ids)
    VALUEFMT_Pointer = 18,  // untyped pointer
    VALUEFMT_WString = 19,  // wide text pointer
    VALUEFMT_UInt64 = 20,   // unsigned 64-bit
};

// The plain value record. For VALUEFMT_WString the text belongs to whoever
// filled the record: MSValueDescr::ToValueDescr puts a heap copy there (host
// allocator) that mdlValueDescr_freeStringValue releases.
struct ValueDescr
{
    int formatType;
    union
    {
        char charFormat;
        Int16 sShortFormat;
        Int32 sLongFormat;
        UInt16 uShortFormat;
        UInt32 uLongFormat;
        double doubleFormat;
        Int64 int64Format;
        UInt64 uint64Format;
        void* voidPFormat;
        WChar* stringFormat;
    } value;
};

// Frees the text of a VALUEFMT_WString record and clears the pointer;
// nothing for other types or a null record.
void mdlValueDescr_freeStringValue(ValueDescr* value);

class MSValueDescr
{
public:
    MSValueDescr();                            // empty (VALUEFMT_None)
    explicit MSValueDescr(const WChar* text);  // text; null gives the empty text
    explicit MSValueDescr(Int32 value);
    explicit MSValueDescr(double value);
    MSValueDescr(const MSValueDescr& other);
    MSValueDescr& operator=(const MSValueDescr& other);
    ~MSValueDescr();

    int GetFormatType() const { return m_record.formatType; }
    bool IsEmpty() const { return m_record.formatType == VALUEFMT_None; }
    bool IsText() const { return m_record.formatType == VALUEFMT_WString; }
    // True for the integer, character and floating-point types.
    bool IsNumeric() const;
    void Clear();

    void SetChar(char value);
    void SetInt16(Int16 value);
    void SetUInt16(UInt16 value);
    void SetInt32(Int32 value);
    void SetUInt32(UInt32 value);
    void SetInt64(Int64 value);
    void SetUInt64(UInt64 value);
    void SetDouble(double value);
    void SetPointer(void* value);
    void SetWString(const WChar* text);
    // Narrow text (VALUEFMT_String): null gives the empty text.
    void SetString(const char* text);

    // Numeric reads convert between the numeric types (doubles are cut
    // toward zero); a text or empty value reads as 0.
    Int32 GetLong() const;
    Int64 GetInt64() const;
    double GetDouble() const;
    // The pointer of a VALUEFMT_Pointer value, else null.
    void* GetPointer() const;
    // The text of a VALUEFMT_WString value, else null.
    const WChar* GetWString() const;
    // The text of a VALUEFMT_String value, else null.
    const char* GetString() const;
    // The raw record (for a text value its pointer is the descriptor's own
    // text, valid while the descriptor lives and is not changed).
    const ValueDescr& GetRecord() const { return m_record; }

    // The value as text: a text as it stands (a narrow text decoded from
    // UTF-8), an integer as decimal text, a
    // double in its shortest exact decimal form ("1.5"). False (out empty)
    // for an empty or pointer value.
    bool GetAsText(WString& out) const;
    // The value converted to another format type: between the numeric types
    // by value, a number to text as GetAsText, a text to a number when the
    // whole text (blanks around it allowed) is one (decimal for integer
    // types), VALUEFMT_None as it stands. False (out unchanged) otherwise.
    bool ConvertTo(int formatType, MSValueDescr& out) const;

    // Duplicates the value into a plain record; a text is copied to the host
    // heap (release it with mdlValueDescr_freeStringValue); a narrow text
    // becomes a wide one (VALUEFMT_WString).
    void ToValueDescr(ValueDescr& out) const;
    // Takes the value of a plain record (a text is copied; arrays are not
    // kept and leave the descriptor empty).
    void FromValueDescr(const ValueDescr& in);

private:
    ValueDescr m_record;
    WString m_text;
    std::string m_narrow;  // the text of a VALUEFMT_String value
};
