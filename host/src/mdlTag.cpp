// The tag sets of a design file, kept as its properties.
#include "mdlTag.h"

#include <string>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"

StatusInt mdlTag_getSetNames(StringList** names, DgnModelRefP model)
{
    if (!names)
        return ERROR;
    *names = nullptr;
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!file)
        return ERROR;
    static const std::string prefix = "tagset.";
    StringList* list = nullptr;
    for (const auto& property : file->props) {
        if (property.first.compare(0, prefix.size(), prefix) != 0)
            continue;
        Int64 number = 0;
        try {
            number = std::stoll(property.first.substr(prefix.size()));
        } catch (...) {
            continue;
        }
        if (!list)
            list = mdlStringList_create(0, 1);
        int index = -1;
        mdlStringList_insertMember(&index, list, -1, 1);
        mdlStringList_setMember(list, index, property.second.c_str(), &number);
    }
    *names = list;
    return list ? SUCCESS : ERROR;
}
