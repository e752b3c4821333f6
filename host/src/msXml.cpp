// Internals of the host's XML DOM (see msXmlPrivate.h).
#include "msXmlPrivate.h"

#include <charconv>
#include <cstring>
#include <new>

#include <libxml/parser.h>

#include "mdlCnv.h"

namespace msXml {

namespace {
void discardError(void*, const char*, ...) {}
void discardStructured(void*, xmlErrorPtr) {}
}  // namespace

void quiet()
{
    // libxml2 can keep its error handlers per thread, so the flag is per thread too: each thread
    // installs them once, on its first call.
    thread_local bool done = false;
    if (done)
        return;
    xmlSetGenericErrorFunc(nullptr, discardError);
    xmlSetStructuredErrorFunc(nullptr, discardStructured);
    done = true;
}

CXmlNode* newHandle(CXmlDom* dom, xmlNodePtr node)
{
    if (!node)
        return nullptr;
    // nothrow turns a failed allocation into the null return. The handle only borrows dom and
    // node: deleting it frees neither.
    CXmlNode* handle = new (std::nothrow) CXmlNode;
    if (!handle)
        return nullptr;
    handle->dom = dom;
    handle->node = node;
    return handle;
}

namespace {

// A single surrogate unit fails here, so toXmlUtf8 has to recognise pairs before it asks about a
// unit.
bool allowedInXml(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// UTF-8 of the text with every character that XML does not allow (a lone
// surrogate among them) replaced by U+FFFD.
std::string toXmlUtf8(const WChar* text, size_t n)
{
    std::u16string allowed;
    allowed.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        // A high surrogate followed by a low one passes as a pair, and the index skips the second
        // unit. D83D DE00 stays whole, while D83D before a plain letter falls to the else branch
        // and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            allowed += c;
            allowed += text[++i];
        } else {
            allowed += allowedInXml(c) ? c : u'\xFFFD';
        }
    }
    Utf8String out;
    BeStringUtilities::WCharToUtf8(out, allowed.c_str(), allowed.size());
    return out;
}

}  // namespace

std::string toXmlUtf8(const WChar* text)
{
    if (!text)
        return std::string();
    size_t n = 0;
    while (text[n])
        ++n;
    return toXmlUtf8(text, n);
}

std::string toXmlUtf8(const std::u16string& text) { return toXmlUtf8(text.data(), text.size()); }

WString fromUtf8(const xmlChar* text)
{
    WString out;
    if (text)
        BeStringUtilities::Utf8ToWChar(out, reinterpret_cast<const char*>(text));
    return out;
}

WString fromUtf8(const std::string& text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, text.c_str(), text.size());
    return out;
}

bool isValidName(const WChar* name)
{
    if (!name || !*name)
        return false;
    std::string utf8 = toXmlUtf8(name);
    return xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) == 0;
}

namespace {

// Walks first and its following siblings and goes down into elements: an element holding x, a
// child element with y, and then z gives xyz. It appends, so the caller starts with an empty
// string.
void gatherText(std::string& out, xmlNodePtr first)
{
    for (xmlNodePtr n = first; n; n = n->next) {
        switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (n->content)
                out += reinterpret_cast<const char*>(n->content);
            break;
        case XML_ELEMENT_NODE: gatherText(out, n->children); break;
        default:  // entity references, comments and processing instructions inside
            break;
        }
    }
}

}  // namespace

WString nodeText(xmlNodePtr node)
{
    if (!node)
        return WString();
    std::string out;
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        if (node->content)
            out = reinterpret_cast<const char*>(node->content);
        break;
    // libxml2 keeps an attribute's value as text children, so elements, attributes and documents
    // share one walk.
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE: gatherText(out, node->children); break;
    default: break;
    }
    return fromUtf8(out);
}

void detach(CXmlDom* dom, xmlNodePtr node)
{
    if (!node)
        return;
    // The node is unlinked but not freed, since handles may still point at it. The set holds a
    // node once even if it is detached twice.
    xmlUnlinkNode(node);
    if (dom)
        dom->loose.insert(node);
}

bool setText(CXmlDom* dom, xmlNodePtr node, const std::string& utf8)
{
    if (!node || !dom)
        return false;
    if (utf8.empty()) {
        // No empty text node: an element without content stays empty (and
        // keeps the indentation of what is appended to it).
        while (node->children)
            detach(dom, node->children);
        return true;
    }
    xmlNodePtr text =
        xmlNewDocTextLen(node->doc, reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(utf8.size()));
    if (!text)
        return false;
    // The new text exists before the old children go, so a failed allocation leaves the node as it
    // was. With them gone, xmlAddChild finds no neighbouring text node to merge the new one into.
    // Each detach removes the first child, which ends the loop.
    while (node->children)
        detach(dom, node->children);
    if (!xmlAddChild(node, text)) {
        xmlFreeNode(text);
        return false;
    }
    return true;
}

StatusInt copyOut(const WString& text, WChar* buffer, int* size)
{
    if (!size)
        return ERROR;
    if (!buffer) {
        *size = static_cast<int>(text.size());
        return SUCCESS;
    }
    if (*size < 1)
        return ERROR;
    size_t n = text.size();
    // One unit is reserved for the terminator: with *size 4, abcde is cut to abc and *size becomes
    // 3. If the last unit kept is a high surrogate, its partner was cut off, so it goes too.
    if (n > static_cast<size_t>(*size - 1)) {
        n = static_cast<size_t>(*size - 1);
        if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
            --n;
    }
    std::memcpy(buffer, text.data(), n * sizeof(WChar));
    buffer[n] = 0;
    *size = static_cast<int>(n);
    return SUCCESS;
}

namespace {

template <typename T>
bool toCharsText(std::string& out, T value)
{
    // Enough for the types used here: a 64-bit integer needs at most 20 characters, a double in
    // shortest form 24. to_chars ignores the locale and writes no terminator, so the end comes
    // from r.ptr.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec != std::errc())
        return false;
    out.assign(buf, r.ptr);
    return true;
}

// Blanks around a number are allowed; anything else must be the number.
std::string trimmedAscii(const WString& text, bool& ok)
{
    // A text of blanks gives an empty string with ok still true, so parseValue tests both.
    size_t b = 0, e = text.size();
    auto blank = [](WChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    std::string out;
    ok = true;
    for (size_t i = b; i < e; ++i) {
        if (text[i] >= 0x80) {
            ok = false;
            return std::string();
        }
        out += static_cast<char>(text[i]);
    }
    return out;
}

template <typename T>
bool fromCharsInt(const std::string& s, T& value)
{
    const char* b = s.c_str();
    const char* e = b + s.size();
    // from_chars takes no plus sign, so it is skipped by hand. Below, r.ptr == e refuses trailing
    // characters as in 12a, and r.ec refuses numbers out of range for T.
    if (b != e && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

template <typename T>
bool storeNumber(void* value, int size, int* written, T v)
{
    // A larger buffer is fine and gets just sizeof(T) bytes; memcpy makes no demand on the
    // alignment of value.
    if (size < static_cast<int>(sizeof(T)))
        return false;
    std::memcpy(value, &v, sizeof(T));
    if (written)
        *written = static_cast<int>(sizeof(T));
    return true;
}

}  // namespace

bool formatValue(std::string& utf8, int valueType, const void* value)
{
    if (!value)
        return false;
    switch (valueType) {
    case XMLDATATYPE_NarrowString: {
        WString wide(static_cast<const char*>(value));
        utf8 = toXmlUtf8(wide);
        return true;
    }
    case XMLDATATYPE_WideString: utf8 = toXmlUtf8(static_cast<const WChar*>(value)); return true;
    case XMLDATATYPE_Int32: return toCharsText(utf8, *static_cast<const Int32*>(value));
    case XMLDATATYPE_UInt32: return toCharsText(utf8, *static_cast<const UInt32*>(value));
    case XMLDATATYPE_Double: return toCharsText(utf8, *static_cast<const double*>(value));
    case XMLDATATYPE_Boolean: utf8 = *static_cast<const unsigned char*>(value) ? "true" : "false"; return true;
    case XMLDATATYPE_Int64: return toCharsText(utf8, *static_cast<const Int64*>(value));
    case XMLDATATYPE_UInt64: return toCharsText(utf8, *static_cast<const UInt64*>(value));
    default: return false;
    }
}

bool parseValue(const WString& text, int valueType, void* value, int size, int* written)
{
    if (!value || size < 1)
        return false;
    // Text types return from this switch before the trimming, so their blanks survive and an empty
    // text is a valid value.
    switch (valueType) {
    case XMLDATATYPE_NarrowString: {
        int n = mdlCnv_convertUnicodeToMultibyte(text.c_str(), static_cast<int>(text.size()), static_cast<char*>(value),
                                                 size);
        // A failed conversion still leaves a terminated empty string and reports 0 characters.
        if (n < 1) {
            static_cast<char*>(value)[0] = 0;
            n = 1;
        }
        if (written)
            *written = n - 1;
        return true;
    }
    case XMLDATATYPE_WideString: {
        int n = size;
        // With a buffer and a size of at least 1, both checked above, copyOut cannot fail; n goes
        // in as capacity and comes back as length.
        copyOut(text, static_cast<WChar*>(value), &n);
        if (written)
            *written = n;
        return true;
    }
    default: break;
    }
    bool ok = false;
    std::string s = trimmedAscii(text, ok);
    if (!ok || s.empty())
        return false;
    switch (valueType) {
    case XMLDATATYPE_Int32: {
        Int32 v;
        // The order matters: storeNumber runs only once the whole text has parsed, so a failed
        // parse leaves value and written untouched.
        return fromCharsInt(s, v) && storeNumber(value, size, written, v);
    }
    case XMLDATATYPE_UInt32: {
        UInt32 v;
        return fromCharsInt(s, v) && storeNumber(value, size, written, v);
    }
    case XMLDATATYPE_Int64: {
        Int64 v;
        return fromCharsInt(s, v) && storeNumber(value, size, written, v);
    }
    case XMLDATATYPE_UInt64: {
        UInt64 v;
        return fromCharsInt(s, v) && storeNumber(value, size, written, v);
    }
    case XMLDATATYPE_Double: {
        double v;
        const char* b = s.c_str();
        const char* e = b + s.size();
        if (*b == '+')
            ++b;
        auto r = std::from_chars(b, e, v);
        return r.ec == std::errc() && r.ptr == e && storeNumber(value, size, written, v);
    }
    case XMLDATATYPE_Boolean: {
        unsigned char v;
        if (hostStrings_equalAsciiNoCase(s, "true") || s == "1")
            v = 1;
        else if (hostStrings_equalAsciiNoCase(s, "false") || s == "0")
            v = 0;
        else
            return false;
        return storeNumber(value, size, written, v);
    }
    default: return false;
    }
}

}  // namespace msXml
