// Pattern settings of associative regions, kept in a linkage of the region.
#include "mdlPattern.h"
#include "mdlPatternDriver.h"

#include <cstring>
#include <memory>
#include <vector>

#include "mdlElmdscr.h"
#include "mdlLinkage.h"

namespace {

constexpr int FIXED_BYTES = 76;

template <typename T>
void put(std::vector<byte>& out, int at, T value)
{
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T>
T get(const byte* in, int at)
{
    T value;
    std::memcpy(&value, in + at, sizeof value);
    return value;
}

}  // namespace

PatternParams* PatternParams::Create() { return new PatternParams; }

void PatternParams::Release() { delete this; }

StatusInt mdlPattern_extractAssociative2(PatternParams* params, DwgHatchDefLine* /*hatchLines*/, int /*maxHatchLines*/,
                                         MSElementCP element, DgnModelRefP /*model*/)
{
    if (!params || !element)
        return ERROR;
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(element, LINKAGEID_AssociativePattern, &words);
    if (!h)
        return ERROR;
    int bytes = 2 * words - static_cast<int>(sizeof(LinkageHeader));
    if (bytes < FIXED_BYTES)
        return ERROR;
    const byte* d = reinterpret_cast<const byte*>(h) + sizeof(LinkageHeader);
    int units = get<UInt16>(d, 26);
    if (FIXED_BYTES + 2 * units > bytes || units >= PATTERN_CELLNAME_SIZE)
        return ERROR;
    params->modifiers = get<UInt32>(d, 0);
    params->minLine = get<Int32>(d, 4);
    params->maxLine = get<Int32>(d, 8);
    params->color = get<UInt32>(d, 12);
    params->weight = get<UInt32>(d, 16);
    params->style = get<Int32>(d, 20);
    params->holeStyle = get<Int16>(d, 24);
    params->cellId = get<UInt64>(d, 28);
    params->primarySpacing = get<double>(d, 36);
    params->primaryAngle = get<double>(d, 44);
    params->secondarySpacing = get<double>(d, 52);
    params->secondaryAngle = get<double>(d, 60);
    params->scale = get<double>(d, 68);
    for (int i = 0; i < units; ++i)
        params->cellName[i] = get<WChar>(d, FIXED_BYTES + 2 * i);
    params->cellName[units] = 0;
    return SUCCESS;
}

StatusInt dgnhost_setAssociativePattern(MSElementP element, const PatternParams* params)
{
    if (!element || !params)
        return ERROR;
    int units = 0;
    while (units < PATTERN_CELLNAME_SIZE - 1 && params->cellName[units])
        ++units;
    std::vector<byte> d(FIXED_BYTES + 2 * units, 0);
    put(d, 0, params->modifiers);
    put(d, 4, params->minLine);
    put(d, 8, params->maxLine);
    put(d, 12, params->color);
    put(d, 16, params->weight);
    put(d, 20, params->style);
    put(d, 24, params->holeStyle);
    put(d, 26, static_cast<UInt16>(units));
    put(d, 28, params->cellId);
    put(d, 36, params->primarySpacing);
    put(d, 44, params->primaryAngle);
    put(d, 52, params->secondarySpacing);
    put(d, 60, params->secondaryAngle);
    put(d, 68, params->scale);
    std::memcpy(d.data() + FIXED_BYTES, params->cellName, 2 * units);
    mdlLinkage_deleteById(element, LINKAGEID_AssociativePattern);
    return mdlLinkage_append(element, LINKAGEID_AssociativePattern, d.data(), static_cast<int>(d.size()));
}

StatusInt mdlPattern_deleteAssociative(MSElementDescr* descriptor)
{
    if (!descriptor)
        return ERROR;
    mdlLinkage_deleteById(&descriptor->el, LINKAGEID_AssociativePattern);
    return SUCCESS;
}

namespace {
RotMatrix& lastRotation()
{
    static RotMatrix rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return rotation;
}
}  // namespace

RotMatrix dgnhost_lastAssociativeRotation() { return lastRotation(); }

StatusInt mdlPattern_addAssociative(MSElementDescr** descriptor, const PatternParams* params, const DPoint3d*,
                                    const RotMatrix* rotation, int, DgnModelRefP)
{
    if (!descriptor || !*descriptor || !params)
        return ERROR;
    if (rotation)
        lastRotation() = *rotation;
    // A whole record: the linkage may make the element larger than the
    // descriptor holds.
    auto element = std::make_unique<MSElement>();
    std::memset(element.get(), 0, sizeof(MSElement));
    std::memcpy(element.get(), &(*descriptor)->el, static_cast<size_t>((*descriptor)->el.ehdr.elementSize) * 2);
    if (dgnhost_setAssociativePattern(element.get(), params) != SUCCESS)
        return ERROR;
    return mdlElmdscr_replaceElement(descriptor, element.get());
}
