// xmlTools: node texts into host strings (see xmlTools.h).
#include "xmlTools.h"

#include <new>
#include <vector>

#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"

// Both functions ask the host twice: a call with a null buffer yields the length, and a second
// call fills a buffer sized from it. A missing handle, a failed call or a length of 0 or less ends
// in false. The output string is assigned only after the second call succeeds, so those exits
// leave its old text in place.
bool xmlToolsGetNodeValueSafe(CXmlNode** element, WString& value)
{
    if (!element || !*element)
        return false;
    int length = 0;
    if (mdlXMLDomElement_getValue(*element, XMLDATATYPE_WideString, nullptr, &length) != SUCCESS || length <= 0)
        return false;
    std::vector<WChar> buffer;
    try {
        buffer.resize(static_cast<size_t>(length) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Goes in as the buffer's capacity, one unit above the reported length; what it holds after
    // the call is the count passed to assign.
    int size = length + 1;
    if (mdlXMLDomElement_getValue(*element, XMLDATATYPE_WideString, buffer.data(), &size) != SUCCESS)
        return false;
    value.assign(buffer.data(), static_cast<size_t>(size));
    return true;
}

bool xmlToolsGetNodeXmlTextSafe(CXmlNode** node, WString& text)
{
    if (!node || !*node)
        return false;
    int length = 0;
    if (mdlXMLDomNode_getXmlText(*node, nullptr, &length) != SUCCESS || length <= 0)
        return false;
    std::vector<WChar> buffer;
    try {
        buffer.resize(static_cast<size_t>(length) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int size = length + 1;
    if (mdlXMLDomNode_getXmlText(*node, buffer.data(), &size) != SUCCESS)
        return false;
    text.assign(buffer.data(), static_cast<size_t>(size));
    return true;
}
