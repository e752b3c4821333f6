// The tag sets of a design file, kept as its properties.
#include "mdlTag.h"
#include "mdlTagDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTagDef.h"

namespace {
const std::string kSetPrefix = "tagset.";

// The set number of a property "tagset.<n>"; -1 for any other key (also for
// the set's further properties, "tagset.<n>.tags").
Int64 setNumber(const std::string& key)
{
    if (key.compare(0, kSetPrefix.size(), kSetPrefix) != 0)
        return -1;
    std::string digits = key.substr(kSetPrefix.size());
    // The limit of nine digits keeps std::stoll from running out of range. "tagset.12" gives 12,
    // while "tagset.12.tags" fails on the second dot.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return -1;
    return std::stoll(digits);
}

// Reads "<name>[:<type>]" members separated by ",".
std::vector<DgnTagDefinition> parseTags(const WString& text)
{
    std::vector<DgnTagDefinition> tags;
    size_t start = 0;
    // After a closing comma start equals text.size(), where substr is still valid and gives an
    // empty member that is skipped below. "Name:2, Size" gives two tags: Name with type 2, and
    // Size with TAGVALUE_String.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(u',', start);
        WString member = text.substr(start, end == WString::npos ? WString::npos : end - start);
        while (!member.empty() && member.front() == u' ')
            member.erase(0, 1);
        while (!member.empty() && member.back() == u' ')
            member.pop_back();
        DgnTagDefinition tag{};
        tag.type = TAGVALUE_String;
        // The last colon separates the type, so a name may hold colons itself: "a:b:1" is the name
        // "a:b" with type 1. A type that is no number becomes 0, as std::atoi returns.
        size_t colon = member.rfind(u':');
        if (colon != WString::npos) {
            std::string number;
            for (WChar c : member.substr(colon + 1))
                number.push_back(char(c));
            tag.type = std::atoi(number.c_str());
            member.resize(colon);
        }
        if (!member.empty()) {
            // Names are cut to 31 characters. The tag was zeroed when it was declared, so the
            // characters after the copied name are already 0.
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

// Gives the names of the file's tag sets, with the set number passed along for each. The list is
// created when the first set is found, so a file without sets gives ERROR and a null list.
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

// ---- tag elements -------------------------------------------------------------------

namespace {

// Size of the fixed part of the tag data. Its last field, the length of the value text, ends at
// byte 86; two zero bytes follow, and the three texts start at byte 88.
constexpr int TAG_FIXED_BYTES = 88;

// Uses memcpy because a field may lie at an address that does not suit its type. The type of the
// argument sets how many bytes are written, so it must match the type that mdlTag_extract reads at
// the same offset.
template <typename T>
void put(std::vector<byte>& out, size_t at, T value)
{
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T>
T get(const byte* in, size_t at)
{
    T value;
    std::memcpy(&value, in + at, sizeof value);
    return value;
}

// Stops at limit - 1, so that a closing zero still fits when the text is read back: with a limit
// of 32, a text of 40 characters counts as 31.
int unitsOf(const WChar* text, int limit)
{
    int n = 0;
    while (n < limit - 1 && text[n])
        ++n;
    return n;
}

}  // namespace

// Decodes the linkage that dgnhost_makeTagElement writes, so the offsets in the two must change
// together. The checks run before info is touched, so on ERROR the caller's record is unchanged.
StatusInt mdlTag_extract(TagInfo* info, MSElementCP tagElement)
{
    if (!info || !tagElement || mdlElement_getType(tagElement) != ELMTYPE_Tag)
        return ERROR;
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(tagElement, LINKAGEID_TagData, &words);
    if (!h)
        return ERROR;
    // The count is in 16-bit words and includes the header, so it is doubled and the header taken
    // off.
    int bytes = 2 * words - static_cast<int>(sizeof(LinkageHeader));
    if (bytes < TAG_FIXED_BYTES)
        return ERROR;
    const byte* d = reinterpret_cast<const byte*>(h) + sizeof(LinkageHeader);
    int setUnits = get<UInt16>(d, 80), tagUnits = get<UInt16>(d, 82), valueUnits = get<UInt16>(d, 84);
    // The lengths come from the element, so they are checked against the receiving arrays and
    // against the bytes present. The limits are exclusive to leave room for the closing zero.
    // Lengths of 3, 4 and 5 need 88 + 24 = 112 bytes.
    if (setUnits >= TAG_NAME_SIZE || tagUnits >= TAG_NAME_SIZE || valueUnits >= TAG_VALUE_SIZE ||
        TAG_FIXED_BYTES + 2 * (setUnits + tagUnits + valueUnits) > bytes)
        return ERROR;
    std::memset(info, 0, sizeof *info);
    info->targetId = get<UInt64>(d, 0);
    info->valueKind = get<UInt16>(d, 8);
    info->displayed = get<UInt16>(d, 10) != 0;
    info->longValue = get<Int32>(d, 12);
    info->doubleValue = get<double>(d, 16);
    info->origin = DPoint3d{get<double>(d, 24), get<double>(d, 32), get<double>(d, 40)};
    info->width = get<double>(d, 48);
    info->height = get<double>(d, 56);
    info->font = get<UInt32>(d, 64);
    info->justification = get<Int32>(d, 68);
    info->angle = get<double>(d, 72);
    size_t at = TAG_FIXED_BYTES;
    // The texts lie back to back without zeros between them: with lengths 3, 4 and 5 they start at
    // bytes 88, 94 and 102.
    for (auto [out, units] : {std::pair<WChar*, int>{info->setName, setUnits},
                              {info->tagName, tagUnits},
                              {info->stringValue, valueUnits}}) {
        std::memcpy(out, d + at, 2 * static_cast<size_t>(units));
        out[units] = 0;
        at += 2 * static_cast<size_t>(units);
    }
    return SUCCESS;
}

// Finds an element's tags by going through the whole model and comparing target ids. With null
// positions it returns the full count, so a caller can ask for the number first, make room and
// call again; with an array the result is limited to max.
int mdlTag_getElementTags(UInt32* positions, int max, MSElementCP element, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    // An id of 0 is refused, because it would match tags that carry no target.
    if (!element || !m || element->ehdr.uniqueId == 0)
        return 0;
    int found = 0;
    for (const auto& entry : m->elements) {
        if (entry->parent || entry->unreadable || mdlElement_getType(entry->el()) != ELMTYPE_Tag ||
            (entry->el()->ehdr.flags & ELMFLAG_Deleted))
            continue;
        TagInfo info;
        if (mdlTag_extract(&info, entry->el()) != SUCCESS || info.targetId != element->ehdr.uniqueId)
            continue;
        if (positions && found < max)
            positions[found] = entry->filePos;
        ++found;
    }
    return positions ? std::min(found, max) : found;
}

StatusInt dgnhost_makeTagElement(MSElementP out, const TagInfo* info, UInt32 level, DgnModelRefP model)
{
    if (!out || !info)
        return ERROR;
    // Without a model the element is made 3D.
    if (mdlElement_init(out, ELMTYPE_Tag, model ? mdlModelRef_is3D(model) : true) != SUCCESS)
        return ERROR;
    out->ehdr.level = level;
    int setUnits = unitsOf(info->setName, TAG_NAME_SIZE), tagUnits = unitsOf(info->tagName, TAG_NAME_SIZE);
    int valueUnits = unitsOf(info->stringValue, TAG_VALUE_SIZE);
    // Zero-filled, so the two bytes between the last length and the first text have a fixed value.
    std::vector<byte> d(TAG_FIXED_BYTES + 2 * static_cast<size_t>(setUnits + tagUnits + valueUnits), 0);
    put(d, 0, info->targetId);
    put(d, 8, static_cast<UInt16>(info->valueKind));
    put(d, 10, static_cast<UInt16>(info->displayed ? 1 : 0));
    put(d, 12, info->longValue);
    put(d, 16, info->doubleValue);
    put(d, 24, info->origin.x);
    put(d, 32, info->origin.y);
    put(d, 40, info->origin.z);
    put(d, 48, info->width);
    put(d, 56, info->height);
    put(d, 64, info->font);
    put(d, 68, static_cast<Int32>(info->justification));
    put(d, 72, info->angle);
    put(d, 80, static_cast<UInt16>(setUnits));
    put(d, 82, static_cast<UInt16>(tagUnits));
    put(d, 84, static_cast<UInt16>(valueUnits));
    size_t at = TAG_FIXED_BYTES;
    for (auto [text, units] : {std::pair<const WChar*, int>{info->setName, setUnits},
                               {info->tagName, tagUnits},
                               {info->stringValue, valueUnits}}) {
        std::memcpy(d.data() + at, text, 2 * static_cast<size_t>(units));
        at += 2 * static_cast<size_t>(units);
    }
    return mdlLinkage_append(out, LINKAGEID_TagData, d.data(), static_cast<int>(d.size()));
}

StatusInt mdlTag_getSetDef(DgnTagDefinition** defs, int* count, const WChar* setName, DgnModelRefP model)
{
    // The outputs are cleared before the arguments are checked, so a caller finds null and 0 after
    // a failure too.
    if (defs)
        *defs = nullptr;
    if (count)
        *count = 0;
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!defs || !count || !setName || !file)
        return ERROR;
    for (const auto& property : file->props) {
        Int64 number = setNumber(property.first);
        // The first set with this name decides, and the search ends with it. The comparison is
        // exact, including upper and lower case.
        if (number < 0 || property.second != setName)
            continue;
        const WString* text = propertyBag_find(file->props, property.first + ".tags");
        std::vector<DgnTagDefinition> tags = text ? parseTags(*text) : std::vector<DgnTagDefinition>();
        for (DgnTagDefinition& tag : tags) {
            if (const WString* value = propertyBag_find(file->props, mdlTag_defaultKey(property.first, tag.name))) {
                // Cut one short of the array, so the last character stays the zero that parseTags
                // left there.
                size_t units = std::min<size_t>(value->size(), TAG_VALUE_SIZE - 1);
                std::memcpy(tag.defaultValue, value->data(), units * sizeof(WChar));
            }
            if (const WString* hidden = propertyBag_find(file->props, mdlTag_hiddenKey(property.first, tag.name)))
                if (*hidden == u"1")
                    tag.props |= TAGPROP_Hidden;
        }
        // A set without tags is a success with a null array and a count of 0. Otherwise the array
        // belongs to the caller, who releases it through mdlTag_freeSetDef.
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
    // Must be delete[], to match the new[] in mdlTag_getSetDef. Deleting null does nothing, so the
    // result of a set without tags can be passed here as well.
    delete[] * defs;
    *defs = nullptr;
}
