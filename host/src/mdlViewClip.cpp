/*
 * Builds view clips in memory and stores them in a model as application data elements. A clip is
 * created from its points, adjusted by the setters, then written by mdlViewClip_addAsElement as a
 * packed header followed by the points. mdlViewClip_fromElement reads that same layout back into a
 * new clip, so the two must change together. Clips from either source belong to the caller, who
 * releases them with mdlViewClip_free.
 */
#include "mdlViewClip.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "elementRef.h"
#include "mdlElement.h"
#include "mdlModelRef.h"

namespace {

// The clip element's data: the fixed values, then the points.
#pragma pack(push, 1)
struct ClipData
{
    // This layout is stored in elements, so reordering or resizing a field would make existing
    // ones unreadable. Packed, it takes 4 + 4 + 72 + 32 = 112 bytes.
    Int32 numPoints;
    Int32 preserveUp;
    double rotation[9];
    double sizes[4];
};
#pragma pack(pop)

size_t dataBytes(int numPoints) { return sizeof(ClipData) + sizeof(DPoint3d) * static_cast<size_t>(numPoints); }

}  // namespace

StatusInt mdlViewClip_create(ViewClip** clip, const DPoint3d* points, int numPoints)
{
    // The upper limit guards the copy below, as the clip holds its points in a fixed array.
    if (!clip || !points || numPoints < 2 || numPoints > VIEWCLIP_MAX_POINTS)
        return ERROR;
    auto* c = new ViewClip{};
    c->numPoints = numPoints;
    std::memcpy(c->points, points, sizeof(DPoint3d) * static_cast<size_t>(numPoints));
    c->rotation = RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    *clip = c;
    return SUCCESS;
}

StatusInt mdlViewClip_setRotation(ViewClip* clip, const RotMatrix* rotation)
{
    if (!clip || !rotation)
        return ERROR;
    clip->rotation = *rotation;
    return SUCCESS;
}

StatusInt mdlViewClip_setSize(ViewClip* clip, int which, double size)
{
    if (!clip || which < 0 || which > 3)
        return ERROR;
    clip->sizes[which] = size;
    return SUCCESS;
}

StatusInt mdlViewClip_setPreserveUp(ViewClip* clip, bool preserveUp)
{
    if (!clip)
        return ERROR;
    clip->preserveUp = preserveUp;
    return SUCCESS;
}

StatusInt mdlViewClip_addAsElement(ElementRef* ref, const ViewClip* clip, DgnModelRefP model)
{
    // Cleared before the checks, so a failed call leaves null here.
    if (ref)
        *ref = nullptr;
    if (!clip || !model)
        return ERROR;
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    mdlElement_init(el, ELMTYPE_ApplicationData, false);
    el->appData.signature = VIEWCLIP_SIGNATURE;
    ClipData data{clip->numPoints, clip->preserveUp ? 1 : 0, {}, {}};
    std::memcpy(data.rotation, clip->rotation.form3d, sizeof data.rotation);
    std::memcpy(data.sizes, clip->sizes, sizeof data.sizes);
    size_t bytes = dataBytes(clip->numPoints);
    // mdlViewClip_fromElement compares this length with the point count before it copies any
    // points.
    el->appData.chunkLength = static_cast<UInt16>(bytes);
    // The record's payload runs on past its declared two bytes.
    uint8_t* payload = buffer.data() + offsetof(ElmApplicationData, data);
    std::memcpy(payload, &data, sizeof data);
    std::memcpy(payload + sizeof data, clip->points, sizeof(DPoint3d) * static_cast<size_t>(clip->numPoints));
    // The size is counted in 16-bit words and rounded up, so 241 bytes take 121 words.
    int words = static_cast<int>((ELM_OFFSET(ElmApplicationData, data) + bytes + 1) / 2);
    mdlElement_setSize(el, words, false);
    UInt32 pos = mdlElement_addByModelRef(el, model);
    // A file position of 0 means that the element was not added.
    if (!pos)
        return ERROR;
    if (ref)
        *ref = dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(model), pos);
    return SUCCESS;
}

// Accepts just the application data elements that carry this signature and are long enough for the
// fixed values. On ERROR, *clip is not touched.
StatusInt mdlViewClip_fromElement(ViewClip** clip, MSElementCP element)
{
    if (!clip || !element || mdlElement_getType(element) != ELMTYPE_ApplicationData ||
        element->appData.signature != VIEWCLIP_SIGNATURE || element->appData.chunkLength < sizeof(ClipData))
        return ERROR;
    ClipData data;
    std::memcpy(&data, element->appData.data, sizeof data);
    // The count is checked before dataBytes uses it, since a negative one would turn into a huge
    // size. The length test then keeps the point copy within the chunk.
    if (data.numPoints < 2 || data.numPoints > VIEWCLIP_MAX_POINTS ||
        dataBytes(data.numPoints) > element->appData.chunkLength)
        return ERROR;
    auto* c = new ViewClip{};
    c->numPoints = data.numPoints;
    c->preserveUp = data.preserveUp != 0;
    std::memcpy(c->rotation.form3d, data.rotation, sizeof data.rotation);
    std::memcpy(c->sizes, data.sizes, sizeof data.sizes);
    const uint8_t* payload = reinterpret_cast<const uint8_t*>(element) + offsetof(ElmApplicationData, data);
    std::memcpy(c->points, payload + sizeof data, sizeof(DPoint3d) * static_cast<size_t>(data.numPoints));
    *clip = c;
    return SUCCESS;
}

// Sets the caller's pointer to null, so a second call deletes null, which does nothing.
void mdlViewClip_free(ViewClip** clip)
{
    if (!clip)
        return;
    delete *clip;
    *clip = nullptr;
}
