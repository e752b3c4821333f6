// The tag sets of a design file, kept as its properties.
#include "mdlTag.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"

namespace {
const std::string kSetPrefix = "tagset.";

// The set number of a property "tagset.<n>"; -1 for any other key (also for
// the set's further properties, "tagset.<n>.tags").
Int64 setNumber(const std::string& key)
{
    if (key.compare(0, kSetPrefix.size(), kSetPrefix) != 0)
        return -1;
    std::string digits = key.substr(kSetPrefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return -1;
    return std::stoll(digits);
}

// Reads "<name>[:<type>]" members separated by ",".
std::vector<DgnTagDefinition> parseTags(const WString& text)
{
    std::vector<DgnTagDefinition> tags;
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        size_t end = text.find(u',', start);
        WString member = text.substr(start, end == WString::npos ? WString::npos : end - start);
        while (!member.empty() && member.front() == u' ')
            member.erase(0, 1);
        while (!member.empty() && member.back() == u' ')
            member.pop_back();
        DgnTagDefinition tag{};
        tag.type = MS_TAGTYPE_CHAR;
        size_t colon = member.rfind(u':');
        if (colon != WString::npos)
        {
            std::string number;
            for (WChar c : member.substr(colon + 1))
                number.push_back(char(c));
            tag.type = std::atoi(number.c_str());
            member.resize(colon);
        }
        if (!member.empty())
        {
            std::memcpy(tag.name, member.data(), std::min<size_t>(member.size(), 31) * sizeof(WChar));
            tags.push_back(tag);
        }
        if (end == WString::npos)
            break;
        start = end + 1;
    }
    return tags;
}
}  // namespace

StatusInt mdlTag_getSetNames(StringList** names, DgnModelRefP model)
{
    if (!names)
        return ERROR;
    *names = nullptr;
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!file)
        return ERROR;
    StringList* list = nullptr;
    for (const auto& property : file->props) {
        Int64 number = setNumber(property.first);
        if (number < 0)
            continue;
        if (!list)
            list = mdlStringList_create(0, 1);
        int index = -1;
        mdlStringList_insertMember(&index, list, -1, 1);
        mdlStringList_setMember(list, index, property.second.c_str(), &number);
    }
    *names = list;
    return list ? SUCCESS : ERROR;
}

StatusInt mdlTag_getSetDef(DgnTagDefinition** defs, int* count, const WChar* setName, DgnModelRefP model)
{
    if (defs)
        *defs = nullptr;
    if (count)
        *count = 0;
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!defs || !count || !setName || !file)
        return ERROR;
    for (const auto& property : file->props) {
        Int64 number = setNumber(property.first);
        if (number < 0 || property.second != setName)
            continue;
        const WString* text = propertyBag_find(file->props, property.first + ".tags");
        std::vector<DgnTagDefinition> tags = text ? parseTags(*text) : std::vector<DgnTagDefinition>();
        if (!tags.empty()) {
            *defs = new DgnTagDefinition[tags.size()];
            std::copy(tags.begin(), tags.end(), *defs);
        }
        *count = int(tags.size());
        return SUCCESS;
    }
    return ERROR;
}

void mdlTag_freeSetDef(DgnTagDefinition** defs)
{
    if (!defs)
        return;
    delete[] *defs;
    *defs = nullptr;
}
