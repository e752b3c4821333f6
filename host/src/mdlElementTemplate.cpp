#include "mdlElementTemplate.h"

#include <map>

namespace
{
std::map<WString, std::vector<ElementTemplateNode>>& trees()
{
    static std::map<WString, std::vector<ElementTemplateNode>> t;
    return t;
}
}  // namespace

const std::vector<ElementTemplateNode>* mdlElementTemplate_getTree(const WChar* fileName)
{
    auto found = trees().find(WString(fileName ? fileName : u""));
    return found == trees().end() || found->second.empty() ? nullptr : &found->second;
}

const ElementTemplateParam* mdlElementTemplate_findParam(const ElementTemplateNode* node, int kind)
{
    if (!node)
        return nullptr;
    for (const ElementTemplateParam& p : node->params)
        if (p.kind == kind && !p.entries.empty())
            return &p;
    return nullptr;
}

void dgnhost_addElementTemplate(const WChar* fileName, const ElementTemplateNode& node)
{
    trees()[WString(fileName ? fileName : u"")].push_back(node);
}

void dgnhost_clearElementTemplates()
{
    trees().clear();
}
