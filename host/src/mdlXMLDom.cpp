// The host's XML documents over libxml2 (see mdlXMLDom.h).
#include "mdlXMLDom.h"

#include <climits>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include "mdlFile.h"
#include "msXmlPrivate.h"

namespace {

// Appends the whole file to bytes; on failure bytes may hold a part of it.
bool readFile(const WChar* path, std::string& bytes)
{
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, path) != SUCCESS)
        return false;
    FILE* f = std::fopen(sys.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.append(buf, n);
        // The parser takes its length as an int, so a longer file is refused here instead of
        // having its size cut by the cast in mdlXMLDom_load.
        if (bytes.size() > static_cast<size_t>(INT_MAX)) {
            ok = false;
            break;
        }
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

bool writeFile(const WChar* path, const char* data, size_t size, bool bom)
{
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, path) != SUCCESS)
        return false;
    FILE* f = std::fopen(sys.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    if (bom && std::fwrite("\xEF\xBB\xBF", 1, 3, f) != 3)
        ok = false;
    if (ok && size > 0 && std::fwrite(data, 1, size, f) != size)
        ok = false;
    // Buffered bytes may reach the disk only at the close, so a full disk can first show up here.
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

// Decides whether a byte order mark may be written: the three bytes writeFile puts first are right
// for UTF-8 alone.
bool isUtf8Name(const std::string& encoding)
{
    return hostStrings_equalAsciiNoCase(encoding, "utf-8") || hostStrings_equalAsciiNoCase(encoding, "utf8");
}

}  // namespace

StatusInt mdlXMLDom_createWithParameters(CXmlDom** dom, bool preserveWhiteSpace)
{
    if (!dom)
        return ERROR;
    *dom = nullptr;
    CXmlDom* d = new (std::nothrow) CXmlDom;
    if (!d)
        return ERROR;
    // The document starts without a root element, so mdlXMLDom_getRootElement fails until one is
    // loaded or set.
    d->doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!d->doc) {
        delete d;
        return ERROR;
    }
    // Only remembered here; it takes effect at the next mdlXMLDom_load.
    d->preserveWhiteSpace = preserveWhiteSpace;
    *dom = d;
    return SUCCESS;
}

StatusInt mdlXMLDom_create(CXmlDom** dom) { return mdlXMLDom_createWithParameters(dom, false); }

StatusInt mdlXMLDom_free(CXmlDom* dom)
{
    if (!dom)
        return ERROR;
    // Free the detached subtrees first (their names may live in their
    // document's dictionary), looking at every parent before freeing any.
    std::vector<xmlNodePtr> tops;
    // The loose set also keeps nodes that were linked into a tree later. If B was appended to A
    // and A was never placed, both are in the set but only A has no parent, and B is freed with
    // it. A node now under the document goes with xmlFreeDoc.
    for (xmlNodePtr n : dom->loose)
        if (!n->parent)
            tops.push_back(n);
    for (xmlNodePtr n : tops)
        xmlFreeNode(n);
    dom->loose.clear();
    xmlFreeDoc(dom->doc);
    for (xmlDocPtr d : dom->retired)
        xmlFreeDoc(d);
    delete dom;
    return SUCCESS;
}

// Replaces the document only after the new source has parsed; on failure the current one stays.
StatusInt mdlXMLDom_load(CXmlDom* dom, int fileType, const WChar* source)
{
    if (!dom || !source)
        return ERROR;
    msXml::quiet();
    std::string bytes;
    const char* encoding = nullptr;
    if (fileType == XMLFILETYPE_Path) {
        if (!*source || !readFile(source, bytes))
            return ERROR;
    } else if (fileType == XMLFILETYPE_Text) {
        bytes = msXml::toXmlUtf8(source);
        // The text has just been converted, so the encoding is stated outright and overrides a
        // declaration such as UTF-16 inside it. For a file it stays null and the parser works it
        // out from the bytes.
        encoding = "UTF-8";
    } else {
        return ERROR;
    }
    // Never XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR: entities
    // stay references and no external subset is read.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (!dom->preserveWhiteSpace)
        options |= XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
    if (!doc)
        return ERROR;
    // The old document is kept until mdlXMLDom_free because handles may still point into it. Its
    // nodes no longer match dom->doc, so mdlXMLDom_setRootElement and mdlXMLDom_removeChild reject
    // them.
    dom->retired.push_back(dom->doc);
    dom->doc = doc;
    return SUCCESS;
}

// Serialises into memory first and opens the target only when that worked, so a failed dump leaves
// an existing file as it was. The two reserved arguments are not used.
StatusInt mdlXMLDom_save(CXmlDom* dom, int fileType, const WChar* path, const WChar* reserved1, const WChar* reserved2,
                         const WChar* encoding, bool byteOrderMark, bool indent, bool declaration)
{
    if (!dom || !path || !*path || fileType != XMLFILETYPE_Path)
        return ERROR;
    msXml::quiet();
    std::string enc = encoding && *encoding ? msXml::toXmlUtf8(encoding) : std::string("UTF-8");
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return ERROR;
    int options = 0;
    if (indent)
        options |= XML_SAVE_FORMAT;
    if (!declaration)
        options |= XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, enc.c_str(), options);
    if (!ctxt) {
        xmlBufferFree(buffer);
        return ERROR;
    }
    long written = xmlSaveDoc(ctxt, dom->doc);
    // Closing flushes the last output into the buffer, so the buffer must not be read earlier.
    xmlSaveClose(ctxt);
    bool ok = written >= 0 && writeFile(path, reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                        static_cast<size_t>(xmlBufferLength(buffer)), byteOrderMark && isUtf8Name(enc));
    xmlBufferFree(buffer);
    return ok ? SUCCESS : ERROR;
}

StatusInt mdlXMLDom_createElement(CXmlNode** element, CXmlDom* dom, const WChar* name)
{
    if (!element)
        return ERROR;
    *element = nullptr;
    if (!dom || !msXml::isValidName(name))
        return ERROR;
    std::string n = msXml::toXmlUtf8(name);
    xmlNodePtr node = xmlNewDocNode(dom->doc, nullptr, reinterpret_cast<const xmlChar*>(n.c_str()), nullptr);
    if (!node)
        return ERROR;
    // Recorded before the handle is made, so the dom frees the node even if no handle can be
    // created or the element is never placed.
    dom->loose.insert(node);
    *element = msXml::newHandle(dom, node);
    return *element ? SUCCESS : ERROR;
}

// Fails on a document without a root. The handle is the caller's to release with
// mdlXMLDomNode_free.
StatusInt mdlXMLDom_getRootElement(CXmlNode** root, CXmlDom* dom)
{
    if (!root)
        return ERROR;
    *root = nullptr;
    if (!dom)
        return ERROR;
    xmlNodePtr node = xmlDocGetRootElement(dom->doc);
    if (!node)
        return ERROR;
    *root = msXml::newHandle(dom, node);
    return *root ? SUCCESS : ERROR;
}

StatusInt mdlXMLDom_setRootElement(CXmlDom* dom, CXmlNode* element)
{
    // The element must belong to the current document; one created before a later load does not.
    if (!dom || !element || !element->node || element->node->type != XML_ELEMENT_NODE || element->node->doc != dom->doc)
        return ERROR;
    xmlNodePtr node = element->node;
    if (xmlDocGetRootElement(dom->doc) == node)
        return SUCCESS;
    // An ancestor cannot become the child of the document below itself.
    if (node->parent && node->parent != reinterpret_cast<xmlNodePtr>(dom->doc))
        msXml::detach(dom, node);
    xmlNodePtr old = xmlDocSetRootElement(dom->doc, node);
    // The replaced root has no parent any more, so the loose set keeps it for handles and for the
    // final free.
    if (old)
        dom->loose.insert(old);
    return SUCCESS;
}

StatusInt mdlXMLDom_selectSingleNode(CXmlNode** node, CXmlDom* dom, const WChar* xpath)
{
    if (!node)
        return ERROR;
    *node = nullptr;
    if (!dom || !xpath || !*xpath)
        return ERROR;
    msXml::quiet();
    // No namespace prefixes are registered, so an expression using a prefix of the document fails
    // to evaluate and ends in ERROR.
    xmlXPathContextPtr ctx = xmlXPathNewContext(dom->doc);
    if (!ctx)
        return ERROR;
    std::string expr = msXml::toXmlUtf8(xpath);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expr.c_str()), ctx);
    xmlNodePtr found = nullptr;
    // Expressions that yield a number, string or boolean, such as count(//a), find no node and
    // give ERROR.
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = result->nodesetval->nodeTab[i];
            // Namespace entries are not real tree nodes: libxml2 stores xmlNs records in the set
            // and frees them with the result, so a handle on one would dangle.
            if (n && n->type != XML_NAMESPACE_DECL) {
                found = n;
                break;
            }
        }
    }
    // This frees the set but not the tree nodes it lists, so found stays usable.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    if (!found)
        return ERROR;
    *node = msXml::newHandle(dom, found);
    return *node ? SUCCESS : ERROR;
}

StatusInt mdlXMLDom_removeChild(CXmlDom* dom, CXmlNode* node)
{
    // Attributes are turned away here and go through mdlXMLDomElement_removeAttribute. The root
    // element is accepted, since its parent is the document.
    if (!dom || !node || !node->node || node->node->doc != dom->doc || !node->node->parent ||
        node->node->type == XML_ATTRIBUTE_NODE || node->node->type == XML_DOCUMENT_NODE)
        return ERROR;
    msXml::detach(dom, node->node);
    return SUCCESS;
}
