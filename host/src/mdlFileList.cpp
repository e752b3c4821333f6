/*
 * Turns a ";" separated text of file patterns into a string list of the files that match. Each
 * pattern is cut out by nextSpecification, searched for, and its matches are added with the
 * pattern's device and directory put back in front. Patterns that are empty or fail to match are
 * passed over.
 */
#include "mdlFileList.h"

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlFile.h"
#include "mdlStringList.h"

namespace {

bool isBlank(WChar c) { return c == u' ' || c == u'\t'; }

// The next file pattern of a ";" list: blanks around it removed, one pair of
// enclosing double quotes removed. False when the text is used up.
bool nextSpecification(const WChar*& p, WString& spec)
{
    if (!*p)
        return false;
    spec.clear();
    while (isBlank(*p))
        ++p;
    bool quoted = *p == u'"';
    if (quoted) {
        ++p;
        // A ";" inside quotes belongs to the pattern; text between the closing quote and the next
        // ";" is dropped.
        while (*p && *p != u'"')
            spec.push_back(*p++);
        if (*p == u'"')
            ++p;
        while (*p && *p != u';')
            ++p;
    } else {
        while (*p && *p != u';')
            spec.push_back(*p++);
        while (!spec.empty() && isBlank(spec.back()))
            spec.pop_back();
    }
    if (*p == u';')
        ++p;
    return true;
}

}  // namespace

StatusInt mdlFileList_fromString(StringList** list, const WChar* text)
{
    if (!list || !text)
        return ERROR;
    int added = 0;
    const WChar* p = text;
    WString spec;
    while (nextSpecification(p, spec)) {
        if (spec.empty())
            continue;
        findfileinfo* records = nullptr;
        int count = 0;
        if (mdlFile_findFiles(&records, &count, spec.c_str(), 0) != SUCCESS) {
            // Records are released on this path as well as after use.
            dlmSystem_mdlFree(records);
            continue;
        }
        WString device, directory;
        mdlFile_parseName(spec.c_str(), &device, &directory, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            // The list is created at the first match, so a null *list stays null when nothing is
            // found.
            if (!*list && !(*list = mdlStringList_create(0, FILELIST_INFO_FIELDS)))
                break;
            WString path;
            mdlFile_buildName(&path, device.c_str(), directory.c_str(), records[i].name, nullptr);
            int index = -1;
            if (mdlStringList_insertMember(&index, *list, -1, 1) == SUCCESS &&
                mdlStringList_setMember(*list, index, path.c_str(), nullptr) == SUCCESS)
                ++added;
        }
        dlmSystem_mdlFree(records);
    }
    return added > 0 ? SUCCESS : ERROR;
}
