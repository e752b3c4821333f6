// Internals of the host's XML DOM over libxml2, shared by the four XML
// modules (mdlXMLDom, mdlXMLDomElement, mdlXMLDomNode, mdlXMLDomNodeList) and
// implemented in msXml.cpp.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include <libxml/tree.h>

#include "hostStrings.h"
#include "msXml.h"

class CXmlDom
{
public:
    xmlDocPtr doc = nullptr;
    bool preserveWhiteSpace = false;
    // Nodes that were created in the document or taken out of its tree: they
    // are freed with the document when they are not in a tree by then.
    std::unordered_set<xmlNodePtr> loose;
    // Documents replaced by a load: kept until the object is freed, so that
    // handles on their nodes never point into freed memory.
    std::vector<xmlDocPtr> retired;
};

class CXmlNode
{
public:
    CXmlDom* dom = nullptr;
    xmlNodePtr node = nullptr;
};

class CXmlNodeList
{
public:
    CXmlDom* dom = nullptr;
    std::vector<xmlNodePtr> nodes;
    size_t position = 0;  // next node handed out by mdlXMLDomNodeList_getNextNode
};

namespace msXml {

// Keeps libxml2's own error reports off the standard error stream of this
// thread (failures are reported by status).
void quiet();

// A new handle on node (null for a null node or when memory runs out).
CXmlNode* newHandle(CXmlDom* dom, xmlNodePtr node);

// Wide text to UTF-8; characters that XML 1.0 does not allow (controls other
// than tab, line feed and carriage return, U+FFFE, U+FFFF) and unpaired
// surrogates become U+FFFD.
std::string toXmlUtf8(const WChar* text);
std::string toXmlUtf8(const std::u16string& text);
// UTF-8 to wide text.
WString fromUtf8(const xmlChar* text);
WString fromUtf8(const std::string& text);

// True when name is a valid XML name.
bool isValidName(const WChar* name);

// The text of a node: for text, CDATA, comment and processing-instruction
// nodes their content; for elements, attributes and the document the texts of
// their descendants in order. Entity references contribute nothing.
WString nodeText(xmlNodePtr node);

// Replaces the children of an element (or attribute) by one text node; the
// old children are detached and kept with the document.
bool setText(CXmlDom* dom, xmlNodePtr node, const std::string& utf8);

// Detaches a node from its tree and keeps it with the document.
void detach(CXmlDom* dom, xmlNodePtr node);

// Copies text into a caller buffer: *size in: capacity in units including
// the terminator; out: units written without the terminator. A null buffer
// asks for the length (*size out = the text's length). The text is cut to
// fit, never inside a surrogate pair. ERROR for a null size or a capacity
// below 1 with a buffer.
StatusInt copyOut(const WString& text, WChar* buffer, int* size);

// The value as text for a value type (see msXml.h); false for an unknown
// type or a null value.
bool formatValue(std::string& utf8, int valueType, const void* value);
// Reads text as a value type into value, whose capacity is size (characters
// for the two text types, bytes otherwise; the text types are cut to fit and
// terminated). *written gets the characters (text types, without the
// terminator) or bytes stored. False when the text does not read as the type
// (nothing stored) or the type is unknown.
bool parseValue(const WString& text, int valueType, void* value, int size, int* written);

}  // namespace msXml
