// tlXMLDomElement: elements of the host's XML documents (see tlXMLDomElement.h).
#include "tlXMLDomElement.h"

#include <cstring>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "tlConv.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace {

// Attribute names are cut to this length on writing, reading and removing alike, so an overlong
// name leads to the same attribute each time.
constexpr size_t kMaxAttributeName = 259;
constexpr int kMaxChildName = 256;

// Converts and shortens an attribute name without splitting a surrogate pair. If the 259th unit is
// the first half of a pair, the cut moves back to 258 units, since a lone half is not valid
// UTF-16.
std::u16string attributeName(const char* name)
{
    std::u16string wide = tlConv_fromNarrow(name);
    if (wide.size() > kMaxAttributeName) {
        size_t n = kMaxAttributeName;
        if (wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF)
            --n;
        wide.resize(n);
    }
    return wide;
}

// Formats into a local buffer and adds the result as wide text. The names and handles are checked
// before any formatting; a negative count from the formatter means no element is created.
CXmlNode* addFormatted(const char* name, CXmlNode* parent, CXmlDom* dom, const TChar* format, ...)
{
    if (!name || !parent || !dom)
        return nullptr;
    TChar text[512];
    va_list args;
    va_start(args, format);
    int n = tlTChar_vsnprintf(text, 511, format, args);
    va_end(args);
    if (n < 0)
        return nullptr;
    return tlXMLDomElement_addElementMSWCharP(name, text, parent, dom);
}

}  // namespace

// Creates the element, gives it its text and only then appends it, so parent does not receive an
// element whose text could not be set. The other add functions end up here.
CXmlNode* tlXMLDomElement_addElementMSWCharP(const char* name, const MSWChar* value, CXmlNode* parent, CXmlDom* dom)
{
    if (!name || !value || !parent || !dom)
        return nullptr;
    std::u16string wideName = tlConv_fromNarrow(name);
    CXmlNode* element = nullptr;
    if (mdlXMLDom_createElement(&element, dom, wideName.c_str()) != SUCCESS || !element)
        return nullptr;
    if (mdlXMLDomElement_setValue(element, XMLDATATYPE_WideString, value) != SUCCESS ||
        mdlXMLDomElement_appendChild(parent, element) != SUCCESS) {
        // The element did not reach the caller, so its handle has to be released here.
        mdlXMLDomNode_free(element);
        return nullptr;
    }
    return element;
}

CXmlNode* tlXMLDomElement_addElementTLTCharP(const char* name, const TChar* value, CXmlNode* parent, CXmlDom* dom)
{
    if (!value)
        return nullptr;
    return tlXMLDomElement_addElementMSWCharP(name, value, parent, dom);
}

CXmlNode* tlXMLDomElement_addElementCharP(const char* name, const char* value, CXmlNode* parent, CXmlDom* dom)
{
    // Checked before the conversion, which needs a text to work on.
    if (!value)
        return nullptr;
    return tlXMLDomElement_addElementMSWCharP(name, tlConv_fromNarrow(value).c_str(), parent, dom);
}

CXmlNode* tlXMLDomElement_addElementInt32(const char* name, Int32 value, CXmlNode* parent, CXmlDom* dom)
{
    return addFormatted(name, parent, dom, u"%d", value);
}

CXmlNode* tlXMLDomElement_addElementInt64(const char* name, Int64 value, CXmlNode* parent, CXmlDom* dom)
{
    return addFormatted(name, parent, dom, u"%I64d", value);
}

CXmlNode* tlXMLDomElement_addElementDouble(const char* name, double value, CXmlNode* parent, CXmlDom* dom)
{
    if (!name || !parent || !dom)
        return nullptr;
    TChar text[512];
    char savedLocale[32];
    // The decimal sign follows the numeric locale, so "C" is set around the formatting: 2.5
    // becomes "2.500000" and not "2,500000". This is why doubles do not go through addFormatted.
    tlMisc_setNumericLocale("C", savedLocale);
    int n = tlTChar_snprintf(text, 511, u"%lf", value);
    // Restored before the result is checked, so a failed format does not leave the changed locale
    // behind.
    tlMisc_restoreNumericLocale(savedLocale);
    if (n < 0)
        return nullptr;
    return tlXMLDomElement_addElementMSWCharP(name, text, parent, dom);
}

int tlXMLDomElement_addAttribute(CXmlNode* element, int valueType, const char* name, const void* value)
{
    if (!element || !name || !value)
        return TLLIB_ERROR;
    std::u16string wideName = attributeName(name);
    if (valueType == XMLDATATYPE_Boolean) {
        // The caller's byte may hold any value, so it is read as a byte and reduced to a real
        // bool: 2 becomes true. The host then gets the address of that bool, not of the caller's
        // byte.
        bool flag = *static_cast<const unsigned char*>(value) != 0;
        return mdlXMLDomElement_addAttribute(element, wideName.c_str(), valueType, &flag);
    }
    return mdlXMLDomElement_addAttribute(element, wideName.c_str(), valueType, value);
}

int tlXMLDomElement_replaceElementMSWCharP(const char* name, const MSWChar* value, CXmlNode* parent, CXmlDom* dom)
{
    if (!name || !value || !parent || !dom)
        return TLLIB_ERROR;
    std::u16string wideName = tlConv_fromNarrow(name);
    CXmlNode* child = nullptr;
    // Any failed lookup, not just a missing child, leads on to adding a new one. When several
    // children share the name, the first is changed and the rest stay as they are.
    if (tlXMLDomElement_getChildByName(&child, wideName.c_str(), parent) == TLLIB_SUCCESS && child) {
        int status = mdlXMLDomElement_setValue(child, XMLDATATYPE_WideString, value);
        // The lookup handed over this handle, so it is released whether or not the value could be
        // set.
        mdlXMLDomNode_free(child);
        return status;
    }
    CXmlNode* added = tlXMLDomElement_addElementMSWCharP(name, value, parent, dom);
    if (!added)
        return TLLIB_ERROR;
    // This function returns a status and not the element, so the handle from the add function is
    // released here.
    mdlXMLDomNode_free(added);
    return TLLIB_SUCCESS;
}

int tlXMLDomElement_replaceElementTLTCharP(const char* name, const TChar* value, CXmlNode* parent, CXmlDom* dom)
{
    if (!value)
        return TLLIB_ERROR;
    WString copy(value);
    return tlXMLDomElement_replaceElementMSWCharP(name, copy.c_str(), parent, dom);
}

int tlXMLDomElement_replaceElementInt32(const char* name, Int32 value, CXmlNode* parent, CXmlDom* dom)
{
    // The longest value, -2147483648, takes 11 characters, well within the buffer.
    TChar text[32];
    tlTChar_snprintf(text, 31, u"%ld", static_cast<long>(value));
    return tlXMLDomElement_replaceElementMSWCharP(name, text, parent, dom);
}

int tlXMLDomElement_getChildByName(CXmlNode** child, const WChar* name, CXmlNode* parent)
{
    if (!child)
        return TLLIB_ERROR;
    *child = nullptr;
    if (!name || !parent)
        return TLLIB_ERROR;
    CXmlNodeList* children = nullptr;
    if (mdlXMLDomNode_getChildNodes(&children, parent) != SUCCESS)
        return TLLIB_ERROR;
    int count = mdlXMLDomNodeList_getCount(children);
    // The loop ends at the first match. That node's handle passes to the caller, while each node
    // that does not match is freed on the way.
    for (int i = 0; i < count && !*child; ++i) {
        CXmlNode* node = nullptr;
        if (mdlXMLDomNodeList_getNode(&node, children, i) != SUCCESS)
            continue;
        WChar nodeName[kMaxChildName + 1];
        // The size goes in as capacity and may come back changed, so it is set afresh for each
        // node.
        int size = kMaxChildName + 1;
        // A node whose name cannot be read counts as not matching, and the search goes on.
        if (mdlXMLDomNode_getName(node, nodeName, &size) == SUCCESS && tlTChar_strcmp(nodeName, name) == 0)
            *child = node;
        else
            mdlXMLDomNode_free(node);
    }
    mdlXMLDomNodeList_free(children);
    return *child ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Asks for the length with a null buffer first, then allocates and reads. The caller's pointer is
// set only after the second read succeeds.
int tlXMLDomElement_getValueMSWCharP(MSWChar** value, CXmlNode* element)
{
    if (!value)
        return TLLIB_ERROR;
    *value = nullptr;
    if (!element)
        return TLLIB_ERROR;
    int length = 0;
    int status = mdlXMLDomElement_getValue(element, XMLDATATYPE_WideString, nullptr, &length);
    // An empty value returns the host's success with the out pointer still null, so callers must
    // test the pointer as well as the status.
    if (status != SUCCESS || length <= 0)
        return status;
    MSWChar* text = static_cast<MSWChar*>(dlmSystem_mdlMalloc((static_cast<size_t>(length) + 1) * sizeof(MSWChar)));
    if (!text)
        return TLLIB_ERROR;
    // The capacity counts the terminator: a length of 5 gives room for 6 characters.
    int size = length + 1;
    status = mdlXMLDomElement_getValue(element, XMLDATATYPE_WideString, text, &size);
    if (status != SUCCESS) {
        dlmSystem_mdlFree(text);
        return status;
    }
    *value = text;
    return status;
}

int tlXMLDomElement_getAttribTLTString(TChar* buffer, int* size, CXmlNode* element, const char* name)
{
    if (!buffer || !size || *size <= 0 || !name)
        return TLLIB_ERROR;
    std::u16string wideName = attributeName(name);
    // The host works on a copy of the size, so a failed read leaves the caller's capacity
    // unchanged.
    int length = *size;
    int status = mdlXMLDomElement_getAttribute(element, wideName.c_str(), XMLDATATYPE_WideString, buffer, &length);
    if (status == SUCCESS) {
        buffer[length] = 0;
        *size = length;
    }
    return status;
}

int tlXMLDomElement_getAttribCharString(char* buffer, int* size, CXmlNode* element, const WChar* name)
{
    if (!buffer || !size || *size <= 0 || !name)
        return TLLIB_ERROR;
    int length = *size;
    int status = mdlXMLDomElement_getAttribute(element, name, XMLDATATYPE_NarrowString, buffer, &length);
    if (status == SUCCESS) {
        buffer[length] = 0;
        *size = length;
    }
    return status;
}

int tlXMLDomElement_getAttrib(void* buffer, int* size, CXmlNode* element, const char* name, int valueType)
{
    if (!buffer || !size || !name)
        return TLLIB_ERROR;
    // Both text types go to the functions that check for a size of 0 or less; other types go to
    // the host with the size as given.
    if (valueType == XMLDATATYPE_NarrowString) {
        // The narrow-text reader takes a wide name, so the conversion happens here. The wide-text
        // reader converts the name itself.
        std::u16string wideName = attributeName(name);
        return tlXMLDomElement_getAttribCharString(static_cast<char*>(buffer), size, element, wideName.c_str());
    }
    if (valueType == XMLDATATYPE_WideString)
        return tlXMLDomElement_getAttribTLTString(static_cast<TChar*>(buffer), size, element, name);
    std::u16string wideName = attributeName(name);
    return mdlXMLDomElement_getAttribute(element, wideName.c_str(), valueType, buffer, size);
}

int tlXMLDomElement_getAttribExt(void* buffer, int size, CXmlNode* element, const char* name, int valueType)
{
    if (!buffer || !name)
        return TLLIB_ERROR;
    // The size is this function's own copy, so the length found for a text does not reach the
    // caller, who has to rely on the terminator.
    if (valueType == XMLDATATYPE_NarrowString || valueType == XMLDATATYPE_WideString)
        return tlXMLDomElement_getAttrib(buffer, &size, element, name, valueType);
    std::u16string wideName = attributeName(name);
    return mdlXMLDomElement_getAttributeExt(element, wideName.c_str(), valueType, buffer, size, true);
}

int tlXMLDomElement_removeAttribute(CXmlNode* element, const char* name)
{
    if (!element || !name)
        return TLLIB_ERROR;
    std::u16string wideName = attributeName(name);
    return mdlXMLDomElement_removeAttribute(element, wideName.c_str());
}
