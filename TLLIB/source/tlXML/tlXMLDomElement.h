// tlXMLDomElement: the library's thin layer over the host's XML elements:
// adding child elements with text, number or boolean values, reading
// attributes and element values into narrow or wide buffers, replacing a
// child's value.
//
// Element and attribute names are narrow (the locale's code page) unless
// said otherwise and are converted to wide text (attribute names: at most
// 259 characters) before they reach the host. Value-type codes are the
// host's (msXml.h): 1 narrow text, 2 wide text, 6 boolean, others passed on.
// Numbers are written in the "C" numeric locale. Results are 0 / 0x8000 or
// the host's status; element results are new handles (free them with
// mdlXMLDomNode_free), null on failure.
#pragma once
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "tlTypes.h"

// ---- adding children ---------------------------------------------------------------
// Creates an element with that name in the document, sets its text and
// appends it to parent. Null when an argument is null or the host fails.
CXmlNode* tlXMLDomElement_addElementMSWCharP(const char* name, const MSWChar* value, CXmlNode* parent, CXmlDom* dom);
CXmlNode* tlXMLDomElement_addElementTLTCharP(const char* name, const TChar* value, CXmlNode* parent, CXmlDom* dom);
// Narrow value (the locale's code page).
CXmlNode* tlXMLDomElement_addElementCharP(const char* name, const char* value, CXmlNode* parent, CXmlDom* dom);
// "%d", "%I64d", "%lf" (six decimals).
CXmlNode* tlXMLDomElement_addElementInt32(const char* name, Int32 value, CXmlNode* parent, CXmlDom* dom);
CXmlNode* tlXMLDomElement_addElementInt64(const char* name, Int64 value, CXmlNode* parent, CXmlDom* dom);
CXmlNode* tlXMLDomElement_addElementDouble(const char* name, double value, CXmlNode* parent, CXmlDom* dom);

// Adds an attribute of a value type; for type 6 the value points to one byte
// and any non-zero byte is true. The host's status; 0x8000 for a null
// argument.
int tlXMLDomElement_addAttribute(CXmlNode* element, int valueType, const char* name, const void* value);

// Sets the text of parent's first child of that name, or adds the child as
// tlXMLDomElement_addElementMSWCharP does. The host's status; 0x8000 for a
// null argument.
int tlXMLDomElement_replaceElementMSWCharP(const char* name, const MSWChar* value, CXmlNode* parent, CXmlDom* dom);
int tlXMLDomElement_replaceElementTLTCharP(const char* name, const TChar* value, CXmlNode* parent, CXmlDom* dom);
// "%ld".
int tlXMLDomElement_replaceElementInt32(const char* name, Int32 value, CXmlNode* parent, CXmlDom* dom);

// ---- reading ----------------------------------------------------------------------
// The first child node whose name equals name (case counts; names of up to
// 256 characters): 0 and the child (free it with mdlXMLDomNode_free); 0x8000
// and null when there is none.
int tlXMLDomElement_getChildByName(CXmlNode** child, const WChar* name, CXmlNode* parent);
// The element's text as a new heap text (free with dlmSystem_mdlFree); the
// out stays null when the text is empty. The host's status; 0x8000 for a
// null argument or when memory runs out.
int tlXMLDomElement_getValueMSWCharP(MSWChar** value, CXmlNode* element);

// Attributes. size: in the capacity in characters (terminator included), out
// the length written. Type 1: as tlXMLDomElement_getAttribCharString; type 2:
// wide text, terminated after the length; other types: the host's
// mdlXMLDomElement_getAttribute (size in bytes). A missing attribute gives
// the host's error and leaves the buffer untouched.
int tlXMLDomElement_getAttrib(void* buffer, int* size, CXmlNode* element, const char* name, int valueType);
// The same with the capacity by value; other types through
// mdlXMLDomElement_getAttributeExt with its size check on.
int tlXMLDomElement_getAttribExt(void* buffer, int size, CXmlNode* element, const char* name, int valueType);
// Wide text; 0x8000 for a null buffer or size or a size of 0 or less.
int tlXMLDomElement_getAttribTLTString(TChar* buffer, int* size, CXmlNode* element, const char* name);
// Narrow text (type 1) of the attribute with a wide name; same checks.
int tlXMLDomElement_getAttribCharString(char* buffer, int* size, CXmlNode* element, const WChar* name);
// Removes the attribute; the host's result (0x8000 for a null argument).
int tlXMLDomElement_removeAttribute(CXmlNode* element, const char* name);
