// The host's XML nodes: names, values, XML text, children and freeing a
// handle. Types: msXml.h. Results are SUCCESS or ERROR.
//
// Texts go to a caller buffer with a size: *size in: capacity in characters
// including the terminator; out: characters written without it. A null
// buffer asks for the length (*size out). A longer text is cut to fit (never
// inside a surrogate pair) and always terminated.
#pragma once
#include "msXml.h"

// Frees the handle (never the node, which belongs to its document). ERROR
// for null.
StatusInt mdlXMLDomNode_free(CXmlNode* node);

// The node's name: an element's or attribute's name with its prefix,
// "#text", "#cdata-section", "#comment", a processing instruction's target,
// "#document".
StatusInt mdlXMLDomNode_getName(CXmlNode* node, WChar* buffer, int* size);
// The node's value as text: the content of a text, CDATA, comment or
// processing-instruction node; for an element or attribute the texts of
// everything below it, in order (entity references contribute nothing).
StatusInt mdlXMLDomNode_getValue(CXmlNode* node, WChar* buffer, int* size);
// The node as XML text (an element with its attributes and everything below
// it), without added indentation or line ends.
StatusInt mdlXMLDomNode_getXmlText(CXmlNode* node, WChar* buffer, int* size);
// XMLNODE_* of msXml.h; XMLNODE_Other for null or an unlisted kind.
int mdlXMLDomNode_getNodeType(CXmlNode* node);

// True when the node has child nodes (attributes are not children).
bool mdlXMLDomNode_hasChildNodes(CXmlNode* node);
// A new list of the node's child nodes in order (the list holds the nodes as
// they are now; later changes to the tree do not change it).
StatusInt mdlXMLDomNode_getChildNodes(CXmlNodeList** list, CXmlNode* node);
// A new list of the element's attributes in order.
StatusInt mdlXMLDomNode_getAttributes(CXmlNodeList** list, CXmlNode* node);
// The parent node (the document for the root element); ERROR when there is
// none.
StatusInt mdlXMLDomNode_getParentNode(CXmlNode** parent, CXmlNode* node);
