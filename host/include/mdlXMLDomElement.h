// The host's XML elements: value, children and attributes. Types and
// value-type codes: msXml.h. Results are SUCCESS or ERROR; ERROR also for a
// null handle or a handle on a node that is not an element.
#pragma once
#include "msXml.h"

// Replaces the element's content by one text: the value of the given type
// (see msXml.h) as text. ERROR for a null value or an unknown type.
StatusInt mdlXMLDomElement_setValue(CXmlNode* element, int valueType, const void* value);
// Reads the element's text (the texts of everything below it, in order) as
// a value type. Text types: *size in: capacity in characters including the
// terminator; out: characters written without it; a null value asks for the
// text's length in *size (narrow text: in bytes of the locale's code page).
// The text is cut to fit and always terminated. Other types: *size is the
// capacity in bytes of value and receives the bytes stored. ERROR for a null
// size and when the text does not read as the type (value untouched).
StatusInt mdlXMLDomElement_getValue(CXmlNode* element, int valueType, void* value, int* size);

// Appends child as the element's last child, taking it from where it stood
// (an element already in a tree moves). ERROR for a node of another document,
// an attribute or document node, or when the child is the element itself or
// one of its ancestors.
StatusInt mdlXMLDomElement_appendChild(CXmlNode* element, CXmlNode* child);

// Adds an attribute with the value of the given type as text, replacing an
// attribute of the same name. ERROR for a null value, an unknown type or a
// name that is not a valid XML name.
StatusInt mdlXMLDomElement_addAttribute(CXmlNode* element, const WChar* name, int valueType, const void* value);
// Reads an attribute as a value type into value; size as for
// mdlXMLDomElement_getValue (a null value asks for the length of a text).
// ERROR when the element has no such attribute or its text does not read as
// the type (value untouched).
StatusInt mdlXMLDomElement_getAttribute(CXmlNode* element, const WChar* name, int valueType, void* value, int* size);
// The same with the capacity passed by value (characters for the text types,
// bytes otherwise). With exactSize a number or boolean is read only when
// size is at least the size of its type; without it the value's size is
// assumed.
StatusInt mdlXMLDomElement_getAttributeExt(CXmlNode* element, const WChar* name, int valueType, void* value, int size,
                                           bool exactSize);
// Removes an attribute; ERROR when there is none of that name.
StatusInt mdlXMLDomElement_removeAttribute(CXmlNode* element, const WChar* name);
