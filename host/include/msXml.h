// The host's XML document types and value-type codes, shared by the XML DOM
// functions (mdlXMLDom.h, mdlXMLDomElement.h, mdlXMLDomNode.h,
// mdlXMLDomNodeList.h).
//
// A document (CXmlDom) owns every node of its tree and every node created
// in it, attached or not; nodes are freed with the document. The callers hold
// handles: a CXmlNode names one node of a document and a CXmlNodeList a list
// of such nodes with a read position. Handles are freed with
// mdlXMLDomNode_free and mdlXMLDomNodeList_free (which free the handle, never
// the node) and stay usable until their document is freed; a node taken out
// of the tree (removed, or replaced by a new value) stays alive, detached,
// until then.
//
// Files are read without network access, without loading external DTDs and
// without expanding entities: an entity reference is kept as it stands (it
// is written back as "&name;") and contributes nothing to a value read.
#pragma once
#include "msTypes.h"

class CXmlDom;
class CXmlNode;
class CXmlNodeList;

// Value types of element values and attributes. The value pointer of each
// type points to:
//   1 narrow text (char, the locale's code page)   2 wide text (WChar)
//   3 Int32      4 UInt32      5 double      6 bool (one byte; any non-zero
//   byte is true)      8 Int64      9 UInt64
// Numbers are written in the "C" locale; doubles with the fewest digits that
// read back to the same value; booleans as "true" / "false" (read back also
// from "1" / "0", case ignored). Other codes are refused with ERROR.
constexpr int XMLDATATYPE_NarrowString = 1;
constexpr int XMLDATATYPE_WideString = 2;
constexpr int XMLDATATYPE_Int32 = 3;
constexpr int XMLDATATYPE_UInt32 = 4;
constexpr int XMLDATATYPE_Double = 5;
constexpr int XMLDATATYPE_Boolean = 6;
constexpr int XMLDATATYPE_Int64 = 8;
constexpr int XMLDATATYPE_UInt64 = 9;

// Sources and targets of mdlXMLDom_load / mdlXMLDom_save.
constexpr int XMLFILETYPE_Path = 0;  // a file path (wide path text)
constexpr int XMLFILETYPE_Text = 1;  // load only: the document as wide XML text

// Node types (mdlXMLDomNode_getNodeType), numbered as in the W3C DOM.
constexpr int XMLNODE_Element = 1;
constexpr int XMLNODE_Attribute = 2;
constexpr int XMLNODE_Text = 3;
constexpr int XMLNODE_CData = 4;
constexpr int XMLNODE_EntityReference = 5;
constexpr int XMLNODE_ProcessingInstruction = 7;
constexpr int XMLNODE_Comment = 8;
constexpr int XMLNODE_Document = 9;
constexpr int XMLNODE_Other = 0;
