// The host's XML nodes over libxml2 (see mdlXMLDomNode.h).
#include "mdlXMLDomNode.h"

#include <new>
#include <string>

#include <libxml/xmlsave.h>

#include "msXmlPrivate.h"

namespace {

bool valid(CXmlNode* node) { return node && node->dom && node->node; }

// The list notes its dom but starts empty; null means that memory ran out.
CXmlNodeList* newList(CXmlDom* dom)
{
    CXmlNodeList* list = new (std::nothrow) CXmlNodeList;
    if (list)
        list->dom = dom;
    return list;
}

}  // namespace

// Releases the handle only. The tree node belongs to the dom and lives until mdlXMLDom_free.
StatusInt mdlXMLDomNode_free(CXmlNode* node)
{
    if (!node)
        return ERROR;
    delete node;
    return SUCCESS;
}

StatusInt mdlXMLDomNode_getName(CXmlNode* node, WChar* buffer, int* size)
{
    if (!valid(node))
        return ERROR;
    xmlNodePtr n = node->node;
    WString name;
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE: {
        std::string full;
        // Elements and attributes are named with their prefix, so rect with prefix svg gives
        // "svg:rect". This is the same form findAttribute compares.
        if (n->type != XML_PI_NODE && n->type != XML_ENTITY_REF_NODE && n->ns && n->ns->prefix) {
            full = reinterpret_cast<const char*>(n->ns->prefix);
            full += ':';
        }
        if (n->name)
            full += reinterpret_cast<const char*>(n->name);
        name = msXml::fromUtf8(full);
        break;
    }
    // Nodes without a name of their own get the fixed names of the W3C DOM. Types not listed, such
    // as a DTD, are an error.
    case XML_TEXT_NODE: name = u"#text"; break;
    case XML_CDATA_SECTION_NODE: name = u"#cdata-section"; break;
    case XML_COMMENT_NODE: name = u"#comment"; break;
    case XML_DOCUMENT_NODE: name = u"#document"; break;
    default: return ERROR;
    }
    return msXml::copyOut(name, buffer, size);
}

StatusInt mdlXMLDomNode_getValue(CXmlNode* node, WChar* buffer, int* size)
{
    if (!valid(node))
        return ERROR;
    return msXml::copyOut(msXml::nodeText(node->node), buffer, size);
}

// Dumps the node with its subtree as XML without a declaration. A document node is refused.
StatusInt mdlXMLDomNode_getXmlText(CXmlNode* node, WChar* buffer, int* size)
{
    if (!valid(node) || node->node->type == XML_DOCUMENT_NODE)
        return ERROR;
    msXml::quiet();
    xmlBufferPtr out = xmlBufferCreate();
    if (!out)
        return ERROR;
    // UTF-8 whatever the document declares, so that no character becomes a
    // character reference.
    xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(out, "UTF-8", XML_SAVE_NO_DECL);
    // Stays negative when no save context could be made, so the status below remains ERROR.
    long n = -1;
    if (ctxt) {
        // Attribute values are escaped to character references unless the
        // document has an encoding: lend it one for the dump.
        xmlDocPtr doc = node->node->doc;
        const xmlChar* savedEncoding = doc ? doc->encoding : nullptr;
        if (doc)
            doc->encoding = reinterpret_cast<const xmlChar*>("UTF-8");
        n = xmlSaveTree(ctxt, node->node);
        // The close flushes into the buffer and can fail by itself. It has to happen while the
        // encoding is still lent and before the buffer is read.
        if (xmlSaveClose(ctxt) < 0)
            n = -1;
        // The document must get its own pointer back: xmlFreeDoc frees the encoding string, and
        // the lent one is a literal.
        if (doc)
            doc->encoding = savedEncoding;
    }
    StatusInt status = ERROR;
    if (n >= 0) {
        WString text = msXml::fromUtf8(std::string(reinterpret_cast<const char*>(xmlBufferContent(out)),
                                                   static_cast<size_t>(xmlBufferLength(out))));
        status = msXml::copyOut(text, buffer, size);
    }
    xmlBufferFree(out);
    return status;
}

// An invalid handle and an unlisted node type both give Other, so the result cannot tell them
// apart.
int mdlXMLDomNode_getNodeType(CXmlNode* node)
{
    if (!valid(node))
        return XMLNODE_Other;
    switch (node->node->type) {
    case XML_ELEMENT_NODE: return XMLNODE_Element;
    case XML_ATTRIBUTE_NODE: return XMLNODE_Attribute;
    case XML_TEXT_NODE: return XMLNODE_Text;
    case XML_CDATA_SECTION_NODE: return XMLNODE_CData;
    case XML_ENTITY_REF_NODE: return XMLNODE_EntityReference;
    case XML_PI_NODE: return XMLNODE_ProcessingInstruction;
    case XML_COMMENT_NODE: return XMLNODE_Comment;
    case XML_DOCUMENT_NODE: return XMLNODE_Document;
    default: return XMLNODE_Other;
    }
}

// An attribute can answer true, since libxml2 keeps its value as text children.
bool mdlXMLDomNode_hasChildNodes(CXmlNode* node)
{
    if (!valid(node))
        return false;
    xmlNodePtr n = node->node;
    // An entity reference's children are the entity's, not its own.
    if (n->type == XML_ENTITY_REF_NODE)
        return false;
    return n->children != nullptr;
}

// Takes a snapshot: children added or removed later do not change the list. A node without
// children gives SUCCESS and an empty list.
StatusInt mdlXMLDomNode_getChildNodes(CXmlNodeList** list, CXmlNode* node)
{
    if (!list)
        return ERROR;
    *list = nullptr;
    if (!valid(node))
        return ERROR;
    CXmlNodeList* l = newList(node->dom);
    if (!l)
        return ERROR;
    xmlNodePtr n = node->node;
    // Treated as childless to agree with mdlXMLDomNode_hasChildNodes; walking on would lead into
    // the entity's declaration.
    if (n->type != XML_ENTITY_REF_NODE)
        for (xmlNodePtr c = n->children; c; c = c->next)
            l->nodes.push_back(c);
    *list = l;
    return SUCCESS;
}

StatusInt mdlXMLDomNode_getAttributes(CXmlNodeList** list, CXmlNode* node)
{
    if (!list)
        return ERROR;
    *list = nullptr;
    if (!valid(node) || node->node->type != XML_ELEMENT_NODE)
        return ERROR;
    CXmlNodeList* l = newList(node->dom);
    if (!l)
        return ERROR;
    // Namespace declarations are not listed, because libxml2 keeps xmlns entries apart from the
    // properties.
    for (xmlAttrPtr a = node->node->properties; a; a = a->next)
        l->nodes.push_back(reinterpret_cast<xmlNodePtr>(a));
    *list = l;
    return SUCCESS;
}

// For the root element this gives a handle on the document, and for an attribute one on its
// element, as libxml2 links them. A detached node has no parent and gives ERROR.
StatusInt mdlXMLDomNode_getParentNode(CXmlNode** parent, CXmlNode* node)
{
    if (!parent)
        return ERROR;
    *parent = nullptr;
    if (!valid(node) || !node->node->parent)
        return ERROR;
    *parent = msXml::newHandle(node->dom, node->node->parent);
    return *parent ? SUCCESS : ERROR;
}
