/*
 * Reads and writes program variables by name. A variable is published with a kind, an address and
 * a capacity; an access string later resolves to that description, and the kind selects how the
 * memory is read or written. Publishing, removal and resolving are handed to the C expression
 * functions, while values are copied here directly from or to the published address. The kind must
 * therefore match the real type of the object, and the address must stay valid for as long as the
 * name can be resolved.
 */
#include "msPublish.h"

#include <cstring>
#include <map>
#include <string>

#include "mdlCExpression.h"
#include "mdlCnv.h"

void mdlCExpressionPrivate_removeAllSymbols();

namespace {

// Both text kinds share the wide string format, as narrowing happens only when the value is
// stored. Unknown kinds land there too, but msPublish_setValue rejects them in its own switch.
int formatOfKind(int kind)
{
    switch (kind) {
    case PUBKIND_Char: return VALUEFMT_Char;
    case PUBKIND_Int16: return VALUEFMT_Int16;
    case PUBKIND_UInt16: return VALUEFMT_UInt16;
    case PUBKIND_Int32: return VALUEFMT_Int32;
    case PUBKIND_UInt32: return VALUEFMT_UInt32;
    case PUBKIND_Int64: return VALUEFMT_Int64;
    case PUBKIND_UInt64: return VALUEFMT_UInt64;
    case PUBKIND_Double: return VALUEFMT_Double;
    case PUBKIND_Pointer: return VALUEFMT_Pointer;
    default: return VALUEFMT_WString;
    }
}

// Capacity counts WChars including the terminator and must be at least 1, since the terminator is
// written in every case. With capacity 4, "abcdef" is stored as "abc".
void writeWide(const PublishedVariable& v, const WChar* text)
{
    WChar* out = static_cast<WChar*>(v.address);
    size_t n = 0;
    while (text[n] && n + 1 < v.capacity)
        ++n;
    // Never keep half a surrogate pair.
    if (n > 0 && text[n] && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    // With capacity 3 and the letter a followed by a surrogate pair, the scan stops at 2, the high
    // half is dropped and only a is copied.
    std::memcpy(out, text, n * sizeof(WChar));
    out[n] = 0;
}

}  // namespace

StatusInt msPublish_variable(const char* name, int kind, void* address, size_t capacity)
{
    return mdlCExpression_symbolPublishBasic(nullptr, name, kind, address, capacity);
}

StatusInt msPublish_remove(const char* name) { return mdlCExpression_symbolRemove(nullptr, name); }

void msPublish_removeAll() { mdlCExpressionPrivate_removeAllSymbols(); }

StatusInt msPublish_resolve(PublishedVariable* out, const char* accessString)
{
    return mdlCExpression_resolve(out, accessString);
}

// When the name does not resolve or the kind is unknown, value is left untouched.
StatusInt msPublish_getValue(MSValueDescr& value, const char* accessString)
{
    PublishedVariable v;
    if (msPublish_resolve(&v, accessString) != SUCCESS)
        return ERROR;
    switch (v.kind) {
    case PUBKIND_Char: value.SetChar(*static_cast<char*>(v.address)); break;
    case PUBKIND_Int16: value.SetInt16(*static_cast<Int16*>(v.address)); break;
    case PUBKIND_UInt16: value.SetUInt16(*static_cast<UInt16*>(v.address)); break;
    case PUBKIND_Int32: value.SetInt32(*static_cast<Int32*>(v.address)); break;
    case PUBKIND_UInt32: value.SetUInt32(*static_cast<UInt32*>(v.address)); break;
    case PUBKIND_Int64: value.SetInt64(*static_cast<Int64*>(v.address)); break;
    case PUBKIND_UInt64: value.SetUInt64(*static_cast<UInt64*>(v.address)); break;
    case PUBKIND_Double: value.SetDouble(*static_cast<double*>(v.address)); break;
    case PUBKIND_Pointer: value.SetPointer(*static_cast<void**>(v.address)); break;
    case PUBKIND_WideText: {
        const WChar* text = static_cast<const WChar*>(v.address);
        // The scan is bounded by the capacity, so a buffer filled to its last element without a
        // terminator is not overrun. The temporary string then supplies the terminator that
        // SetWString needs.
        size_t n = 0;
        while (n < v.capacity && text[n])
            ++n;
        value.SetWString(std::u16string(text, n).c_str());
        break;
    }
    case PUBKIND_NarrowText: {
        const char* text = static_cast<const char*>(v.address);
        int n = static_cast<int>(strnlen(text, v.capacity));
        // Allows one wide unit per byte plus a terminator, and starts out all null.
        std::u16string wide(static_cast<size_t>(n) + 1, u'\0');
        mdlCnv_convertMultibyteToUnicode(text, n, wide.data(), n + 1);
        value.SetWString(wide.c_str());
        break;
    }
    default: return ERROR;
    }
    return SUCCESS;
}

// Converts into a separate descriptor before touching the variable, so an empty value or a failed
// conversion leaves the published memory as it was.
StatusInt msPublish_setValue(const char* accessString, const MSValueDescr& value)
{
    PublishedVariable v;
    if (msPublish_resolve(&v, accessString) != SUCCESS || value.IsEmpty())
        return ERROR;
    MSValueDescr converted;
    if (!value.ConvertTo(formatOfKind(v.kind), converted))
        return ERROR;
    // The conversion has set the format belonging to v.kind, which is what makes the union member
    // read in each case the valid one.
    const ValueDescr& r = converted.GetRecord();
    switch (v.kind) {
    case PUBKIND_Char: *static_cast<char*>(v.address) = r.value.charFormat; break;
    case PUBKIND_Int16: *static_cast<Int16*>(v.address) = r.value.sShortFormat; break;
    case PUBKIND_UInt16: *static_cast<UInt16*>(v.address) = r.value.uShortFormat; break;
    case PUBKIND_Int32: *static_cast<Int32*>(v.address) = r.value.sLongFormat; break;
    case PUBKIND_UInt32: *static_cast<UInt32*>(v.address) = r.value.uLongFormat; break;
    case PUBKIND_Int64: *static_cast<Int64*>(v.address) = r.value.int64Format; break;
    case PUBKIND_UInt64: *static_cast<UInt64*>(v.address) = r.value.uint64Format; break;
    case PUBKIND_Double: *static_cast<double*>(v.address) = r.value.doubleFormat; break;
    case PUBKIND_Pointer: *static_cast<void**>(v.address) = r.value.voidPFormat; break;
    case PUBKIND_WideText: writeWide(v, converted.GetWString()); break;
    // For narrow text the capacity counts bytes, so it serves directly as the output size.
    case PUBKIND_NarrowText:
        mdlCnv_convertUnicodeToMultibyte(converted.GetWString(), -1, static_cast<char*>(v.address),
                                         static_cast<int>(v.capacity));
        break;
    default: return ERROR;
    }
    return SUCCESS;
}
