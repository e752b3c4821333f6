// The host's XML node lists: a fixed list of nodes with a read position.
// Types: msXml.h. Results are SUCCESS or ERROR; node outputs are set to null
// first and hold a new handle on success.
#pragma once
#include "msXml.h"

// Frees the list (never its nodes); ERROR for null.
StatusInt mdlXMLDomNodeList_free(CXmlNodeList* list);
// Number of nodes; 0 for null.
int mdlXMLDomNodeList_getCount(CXmlNodeList* list);
// The node at index (from 0); ERROR outside the list.
StatusInt mdlXMLDomNodeList_getNode(CXmlNode** node, CXmlNodeList* list, int index);
// The node at the read position, which then moves on by one; ERROR at the
// end. The first call gives the first node.
StatusInt mdlXMLDomNodeList_getNextNode(CXmlNode** node, CXmlNodeList* list);
// Puts the read position back to the first node.
StatusInt mdlXMLDomNodeList_reset(CXmlNodeList* list);
