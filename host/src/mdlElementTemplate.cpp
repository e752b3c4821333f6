#include "mdlElementTemplate.h"
#include "mdlElementTemplateDriver.h"

#include <map>

#include "dgnStore.h"

namespace {
// What a look-up of a file that is not open hands out: the templates read
// from the file on disk, then those the driver added for it. Each look-up
// reads the file again.
struct TemplateState
{
    std::map<WString, std::vector<ElementTemplateNode>> added;     // by full path, for files not open
    std::map<WString, std::vector<ElementTemplateNode>> lookedUp;  // by full path
};

TemplateState& state()
{
    static TemplateState s;
    return s;
}

// The file of the path open in the store. A DGN library that only the
// library walks keep read does not count: its templates are read from disk
// with those added, as when nobody holds it.
DgnFile* openFile(const WString& fullPath)
{
    for (DgnFile* f : dgnStore_files())
        if (f->path == fullPath && !(f->heldByLibraryWalks && f->users == 1))
            return f;
    return nullptr;
}

// The templates stored in the file on disk (none when it cannot be read).
std::vector<ElementTemplateNode> readFromDisk(const WString& fullPath)
{
    std::string sys = dgnStore_existingSystemPath(fullPath);
    std::unique_ptr<DgnFile> file;
    if (!sys.empty() && dgnText_isTextForm(sys))
        file = dgnText_read(sys, nullptr);
    else if (!sys.empty() && dgnBinary_isContainer(sys))
        file = dgnBinary_read(sys, nullptr);
    return file ? file->elementTemplates : std::vector<ElementTemplateNode>();
}
}  // namespace

const std::vector<ElementTemplateNode>* mdlElementTemplate_getTree(const WChar* fileName)
{
    WString path = dgnStore_fullPath(WString(fileName ? fileName : u""));
    if (DgnFile* open = openFile(path))
        return open->elementTemplates.empty() ? nullptr : &open->elementTemplates;
    std::vector<ElementTemplateNode>& tree = state().lookedUp[path];
    tree = readFromDisk(path);
    auto added = state().added.find(path);
    if (added != state().added.end())
        tree.insert(tree.end(), added->second.begin(), added->second.end());
    return tree.empty() ? nullptr : &tree;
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
    WString path = dgnStore_fullPath(WString(fileName ? fileName : u""));
    if (DgnFile* open = openFile(path)) {
        open->elementTemplates.push_back(node);
        open->modified = true;
    } else {
        state().added[path].push_back(node);
    }
}

void dgnhost_clearElementTemplates()
{
    state().added.clear();
    state().lookedUp.clear();
}
