// One tag's definition in its set: read, and stored with another type and
// default value.
#include "mdlTagDef.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "mdlModelRef.h"

namespace {

// setKeyOf also uses the length of this prefix to know where a set's own part of the key begins.
const std::string SET_PREFIX = "tagset.";

// The property key of the named set ("tagset.<n>"); empty when the file
// does not define the set.
std::string setKeyOf(DgnFile* file, const WChar* setName)
{
    for (const auto& property : file->props) {
        const std::string& key = property.first;
        // Only the set's own property passes: "tagset.3" has no dot after its 7-character prefix,
        // while "tagset.3.tags" and "tagset.3.default.A" do and are skipped, so a default value
        // equal to the set name is not taken for a set.
        if (key.compare(0, SET_PREFIX.size(), SET_PREFIX) != 0 || key.find('.', SET_PREFIX.size()) != std::string::npos)
            continue;
        if (property.second == setName)
            return key;
    }
    return {};
}

// The set's tags as "<name>:<type>" members separated by ",".
WString tagsText(const std::vector<DgnTagDefinition>& tags)
{
    WString out;
    for (const DgnTagDefinition& tag : tags) {
        if (!out.empty())
            out += u",";
        out += tag.name;
        // The digits and the colon are ASCII, so each char widens directly: a tag A of type 2 is
        // written as "A:2".
        for (char c : ":" + std::to_string(tag.type))
            out.push_back(WChar(c));
    }
    return out;
}

// Copies the definitions into a vector so that the array from mdlTag_getSetDef can be released
// before returning. A failed read gives an empty vector, which callers see as a set without the
// tag.
std::vector<DgnTagDefinition> setTags(const WChar* setName, DgnModelRefP model)
{
    DgnTagDefinition* defs = nullptr;
    int count = 0;
    std::vector<DgnTagDefinition> tags;
    if (mdlTag_getSetDef(&defs, &count, setName, model) == SUCCESS && defs)
        tags.assign(defs, defs + count);
    mdlTag_freeSetDef(&defs);
    return tags;
}

bool sameName(const WChar* a, const WChar* b) { return WString(a) == WString(b); }

}  // namespace

std::string mdlTag_defaultKey(const std::string& setKey, const WChar* tagName)
{
    return setKey + ".default." + dgnStore_toUtf8(WString(tagName));
}

std::string mdlTag_hiddenKey(const std::string& setKey, const WChar* tagName)
{
    return setKey + ".hidden." + dgnStore_toUtf8(WString(tagName));
}

// Names must match exactly, and def is written only when a tag is found.
StatusInt mdlTag_getTagDef(DgnTagDefinition* def, const WChar* setName, const WChar* tagName, DgnModelRefP model)
{
    if (!def || !setName || !tagName)
        return ERROR;
    for (const DgnTagDefinition& tag : setTags(setName, model))
        if (sameName(tag.name, tagName)) {
            *def = tag;
            return SUCCESS;
        }
    return ERROR;
}

// Changes a tag that already exists in the set; it adds none. One property holds the names and
// types of all the set's tags, so the whole list is read, altered and written back.
StatusInt mdlTag_setTagDef(const DgnTagDefinition* def, const WChar* setName, DgnModelRefP model)
{
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!def || !setName || !file)
        return ERROR;
    std::string key = setKeyOf(file, setName);
    std::vector<DgnTagDefinition> tags = setTags(setName, model);
    bool found = false;
    for (DgnTagDefinition& tag : tags)
        if (sameName(tag.name, def->name)) {
            tag.type = def->type;
            found = true;
        }
    // Tested before the first write, so an unknown set or tag leaves the properties as they were.
    if (key.empty() || !found)
        return ERROR;
    propertyBag_set(file->props, key + ".tags", tagsText(tags));
    // The search ends one unit before the array does, so a value without a terminator is cut to
    // TAG_VALUE_SIZE - 1 units instead of being read past its end.
    WString value(def->defaultValue, std::find(def->defaultValue, def->defaultValue + TAG_VALUE_SIZE - 1, u'\0'));
    propertyBag_set(file->props, mdlTag_defaultKey(key, def->name), value);
    return SUCCESS;
}
