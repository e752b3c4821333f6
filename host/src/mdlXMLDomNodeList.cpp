// The host's XML node lists (see mdlXMLDomNodeList.h).
#include "mdlXMLDomNodeList.h"

#include "msXmlPrivate.h"

StatusInt mdlXMLDomNodeList_free(CXmlNodeList* list)
{
    if (!list)
        return ERROR;
    delete list;
    return SUCCESS;
}

int mdlXMLDomNodeList_getCount(CXmlNodeList* list) { return list ? static_cast<int>(list->nodes.size()) : 0; }

// The output is cleared before the list and index are checked, so after a failure a caller with a
// valid node pointer reads null.
StatusInt mdlXMLDomNodeList_getNode(CXmlNode** node, CXmlNodeList* list, int index)
{
    if (!node)
        return ERROR;
    *node = nullptr;
    if (!list || index < 0 || static_cast<size_t>(index) >= list->nodes.size())
        return ERROR;
    *node = msXml::newHandle(list->dom, list->nodes[static_cast<size_t>(index)]);
    return *node ? SUCCESS : ERROR;
}

// position counts the nodes handed out so far. It moves on after the handle was made, so a failed
// call can be repeated for the same node; with 2 nodes the third call returns ERROR.
StatusInt mdlXMLDomNodeList_getNextNode(CXmlNode** node, CXmlNodeList* list)
{
    if (!node)
        return ERROR;
    *node = nullptr;
    if (!list || list->position >= list->nodes.size())
        return ERROR;
    *node = msXml::newHandle(list->dom, list->nodes[list->position]);
    if (!*node)
        return ERROR;
    ++list->position;
    return SUCCESS;
}

StatusInt mdlXMLDomNodeList_reset(CXmlNodeList* list)
{
    if (!list)
        return ERROR;
    list->position = 0;
    return SUCCESS;
}
