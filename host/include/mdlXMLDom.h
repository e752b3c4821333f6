// The host's XML documents: creating, loading, saving and freeing them,
// creating elements, the root element, XPath selection and removal of nodes.
// Types and value-type codes: msXml.h. Results are SUCCESS or ERROR; node
// outputs are set to null first and hold a new handle on success.
#pragma once
#include "msXml.h"

// A new empty document; whitespace-only text between elements is dropped
// when a file is loaded into it.
StatusInt mdlXMLDom_create(CXmlDom** dom);
// A new empty document; with preserveWhiteSpace, loading keeps whitespace-only
// text.
StatusInt mdlXMLDom_createWithParameters(CXmlDom** dom, bool preserveWhiteSpace);
// Frees the document with all its nodes. Handles on its nodes must not be used
// afterwards except to free them. ERROR for null.
StatusInt mdlXMLDom_free(CXmlDom* dom);

// Replaces the document's content by a parsed file (fileType
// XMLFILETYPE_Path, source a path) or text (XMLFILETYPE_Text, source the XML
// text). No network access, no external DTD, no entity expansion. ERROR for a
// null argument, another file type, a file that cannot be read or text that
// is not well-formed XML (the document is then unchanged).
StatusInt mdlXMLDom_load(CXmlDom* dom, int fileType, const WChar* source);

// Writes the document to a file (fileType XMLFILETYPE_Path) in the encoding
// given (null: "UTF-8"). reserved1 and reserved2 are not used (callers pass
// null). With byteOrderMark the file begins with the encoding's byte-order
// mark, with indent the elements are indented (two blanks a level; elements
// holding text are written on one line), with declaration it begins with the
// XML declaration. ERROR for a null document or path, another file type, an
// unknown encoding or a file that cannot be written.
StatusInt mdlXMLDom_save(CXmlDom* dom, int fileType, const WChar* path, const WChar* reserved1, const WChar* reserved2,
                         const WChar* encoding, bool byteOrderMark, bool indent, bool declaration);

// A new element of the document, not yet in its tree. ERROR for a null
// argument or a name that is not a valid XML name.
StatusInt mdlXMLDom_createElement(CXmlNode** element, CXmlDom* dom, const WChar* name);
// The root element; ERROR when the document has none.
StatusInt mdlXMLDom_getRootElement(CXmlNode** root, CXmlDom* dom);
// Makes an element of the document its root (the element is taken from where
// it stands; a former root is detached). ERROR for a null argument or a node
// that is not an element of this document.
StatusInt mdlXMLDom_setRootElement(CXmlDom* dom, CXmlNode* element);
// The first node that an XPath expression selects in document order; ERROR
// when it selects none or the expression is not valid.
StatusInt mdlXMLDom_selectSingleNode(CXmlNode** node, CXmlDom* dom, const WChar* xpath);
// Takes a node (with everything below it) out of the document's tree; the
// handle stays usable. ERROR for a null argument, a node of another document
// or one that is not in the tree.
StatusInt mdlXMLDom_removeChild(CXmlDom* dom, CXmlNode* node);
