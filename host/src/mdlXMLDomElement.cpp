// The host's XML elements over libxml2 (see mdlXMLDomElement.h).
#include "mdlXMLDomElement.h"

#include <cstring>
#include <string>

#include "msXmlPrivate.h"

namespace {

// The common gate of the element functions: null for an incomplete handle or a node of another
// type.
xmlNodePtr elementOf(CXmlNode* element)
{
    if (!element || !element->dom || !element->node || element->node->type != XML_ELEMENT_NODE)
        return nullptr;
    return element->node;
}

// Matches the name as written, prefix included and case sensitive, without looking at namespace
// URIs. An attribute href with prefix xlink is found as "xlink:href", not as "href".
xmlAttrPtr findAttribute(xmlNodePtr node, const WChar* name)
{
    if (!name || !*name)
        return nullptr;
    std::string n = msXml::toXmlUtf8(name);
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        std::string full;
        if (a->ns && a->ns->prefix) {
            full = reinterpret_cast<const char*>(a->ns->prefix);
            full += ':';
        }
        full += reinterpret_cast<const char*>(a->name);
        if (full == n)
            return a;
    }
    return nullptr;
}

// Byte size of the fixed-size types; 0 marks a type that has none, which includes the texts.
int typeSize(int valueType)
{
    switch (valueType) {
    case XMLDATATYPE_Int32:
    case XMLDATATYPE_UInt32: return 4;
    case XMLDATATYPE_Double:
    case XMLDATATYPE_Int64:
    case XMLDATATYPE_UInt64: return 8;
    case XMLDATATYPE_Boolean: return 1;
    default: return 0;
    }
}

bool isText(int valueType) { return valueType == XMLDATATYPE_NarrowString || valueType == XMLDATATYPE_WideString; }

// Length of a text in the unit of its type (bytes of the code page for
// narrow text).
int textLength(const WString& text, int valueType)
{
    if (valueType == XMLDATATYPE_WideString)
        return static_cast<int>(text.size());
    return static_cast<int>(AString(text.c_str()).size());
}

// Works in two modes. A text type with a null value only reports the length, without terminator,
// so that the caller can size a buffer; otherwise size gives the room in value and receives what
// was written.
StatusInt readText(const WString& text, int valueType, void* value, int* size)
{
    if (!size)
        return ERROR;
    if (isText(valueType) && !value) {
        *size = textLength(text, valueType);
        return SUCCESS;
    }
    // Fixed-size types have no length query, so a null value is an error for them, as is an
    // unknown type.
    if (!value || (!isText(valueType) && typeSize(valueType) == 0))
        return ERROR;
    // A separate count leaves the caller's size unchanged when parsing fails.
    int written = 0;
    if (!msXml::parseValue(text, valueType, value, *size, &written))
        return ERROR;
    *size = written;
    return SUCCESS;
}

}  // namespace

StatusInt mdlXMLDomElement_setValue(CXmlNode* element, int valueType, const void* value)
{
    xmlNodePtr node = elementOf(element);
    std::string text;
    // The value is formatted before the tree is touched, so one that cannot be formatted leaves
    // the element as it was.
    if (!node || !msXml::formatValue(text, valueType, value))
        return ERROR;
    return msXml::setText(element->dom, node, text) ? SUCCESS : ERROR;
}

StatusInt mdlXMLDomElement_getValue(CXmlNode* element, int valueType, void* value, int* size)
{
    xmlNodePtr node = elementOf(element);
    if (!node)
        return ERROR;
    return readText(msXml::nodeText(node), valueType, value, size);
}

// Moves or attaches a node of the same document as the last child; attributes, documents and
// namespace entries are refused.
StatusInt mdlXMLDomElement_appendChild(CXmlNode* element, CXmlNode* child)
{
    xmlNodePtr parent = elementOf(element);
    if (!parent || !child || !child->node)
        return ERROR;
    xmlNodePtr node = child->node;
    if (node->doc != parent->doc || node->type == XML_ATTRIBUTE_NODE || node->type == XML_DOCUMENT_NODE ||
        node->type == XML_NAMESPACE_DECL)
        return ERROR;
    // The walk starts at the parent itself, so a node can be put neither into itself nor into one
    // of its descendants, which would close the tree into a loop.
    for (xmlNodePtr a = parent; a; a = a->parent)
        if (a == node)
            return ERROR;
    // A node already placed somewhere is taken out first, so appending it moves it.
    if (node->parent || node->prev || node->next)
        xmlUnlinkNode(node);
    // A text child would be merged into a neighbouring text by xmlAddChild and
    // freed; an element is always linked as it is.
    if (node->type == XML_TEXT_NODE) {
        xmlNodePtr copy = xmlNewDocTextLen(parent->doc, node->content, node->content ? xmlStrlen(node->content) : 0);
        if (!copy)
            return ERROR;
        element->dom->loose.insert(node);
        node = copy;
        child->node = copy;
    }
    return xmlAddChild(parent, node) ? SUCCESS : ERROR;
}

StatusInt mdlXMLDomElement_addAttribute(CXmlNode* element, const WChar* name, int valueType, const void* value)
{
    xmlNodePtr node = elementOf(element);
    std::string text;
    if (!node || !msXml::isValidName(name) || !msXml::formatValue(text, valueType, value))
        return ERROR;
    std::string n = msXml::toXmlUtf8(name);
    // xmlNewProp does not check for an attribute of the same name, so without this search a second
    // one would be added and the saved XML would not be well-formed.
    xmlAttrPtr old = findAttribute(node, name);
    if (old) {
        // Replace the value in place so that the attribute keeps its position.
        if (!msXml::setText(element->dom, reinterpret_cast<xmlNodePtr>(old), text))
            return ERROR;
        return SUCCESS;
    }
    // A new name such as "a:b" is stored whole, without a namespace. findAttribute still finds it,
    // because the stored name alone equals "a:b".
    xmlAttrPtr attr =
        xmlNewProp(node, reinterpret_cast<const xmlChar*>(n.c_str()), reinterpret_cast<const xmlChar*>(text.c_str()));
    return attr ? SUCCESS : ERROR;
}

StatusInt mdlXMLDomElement_getAttribute(CXmlNode* element, const WChar* name, int valueType, void* value, int* size)
{
    xmlNodePtr node = elementOf(element);
    if (!node)
        return ERROR;
    xmlAttrPtr attr = findAttribute(node, name);
    if (!attr)
        return ERROR;
    // libxml2 gives attributes and nodes the same leading fields, which is what allows this cast.
    return readText(msXml::nodeText(reinterpret_cast<xmlNodePtr>(attr)), valueType, value, size);
}

// Takes the room by value and drops the written length. With a null value refused, the length
// query is not available here.
StatusInt mdlXMLDomElement_getAttributeExt(CXmlNode* element, const WChar* name, int valueType, void* value, int size,
                                           bool exactSize)
{
    if (!value)
        return ERROR;
    // Unless exactSize is set, a fixed-size type uses its own size whatever the caller passed, so
    // Int32 gives 4. For texts the caller's size counts in both cases.
    if (!isText(valueType) && !exactSize)
        size = typeSize(valueType);
    int n = size;
    return mdlXMLDomElement_getAttribute(element, name, valueType, value, &n);
}

StatusInt mdlXMLDomElement_removeAttribute(CXmlNode* element, const WChar* name)
{
    xmlNodePtr node = elementOf(element);
    if (!node)
        return ERROR;
    xmlAttrPtr attr = findAttribute(node, name);
    if (!attr)
        return ERROR;
    // Kept with the document: a handle on the attribute stays valid.
    msXml::detach(element->dom, reinterpret_cast<xmlNodePtr>(attr));
    return SUCCESS;
}
