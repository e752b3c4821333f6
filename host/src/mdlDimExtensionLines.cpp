// Dimension elements: whether each point draws its extension line.
#include "mdlDim.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"

namespace {

bool isDimension(MSElementCP element) { return element && mdlElement_getType(element) == ELMTYPE_Dimension; }

// The flags of the linkage, one per point; empty without the linkage.
std::vector<uint8_t> readFlags(MSElementCP element)
{
    // The header counts as two words, so a linkage needs at least three for the 16-bit point count
    // to be there. One byte per point follows that count.
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(element, DIMLINKAGE_ExtensionLines, &words);
    if (!h || words < 3)
        return {};
    const uint8_t* data = reinterpret_cast<const uint8_t*>(h) + sizeof(LinkageHeader);
    UInt16 count = 0;
    std::memcpy(&count, data, 2);
    // Bytes left for flags once the two header words and the count are taken off. With words = 5
    // that is (5 - 2) * 2 - 2 = 4, so a stored count of 3 yields 3 flags and a stored count of 9
    // is cut to 4, which keeps the read inside the linkage.
    size_t available = static_cast<size_t>(words - 2) * 2 - 2;
    return std::vector<uint8_t>(data + 2, data + 2 + std::min<size_t>(count, available));
}

// The style's "show any extension line" switch (shown without a style).
bool styleShows(MSElementCP element, DgnModelRefP model)
{
    // A null model means the active one. A style lookup that throws a runtime_error is treated
    // like an element without a style, so the result is then true.
    std::unique_ptr<DimensionStyle> style;
    try {
        style = mdlDim_getDimensionStyle(element, model ? model : mdlModelRef_getActive());
    } catch (const std::runtime_error&) {
        style.reset();
    }
    bool shown = true;
    if (style)
        style->GetBooleanProp(shown, DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT);
    return shown;
}

}  // namespace

// A pointIndex of -1 sets all points, otherwise it must lie in 0 to numPoints - 1. The linkage is
// rebuilt with one flag for each point, so points that followed the style until now get a fixed
// flag of their own.
StatusInt mdlDim_setExtensionLine(MSElementP element, int pointIndex, bool show)
{
    if (!isDimension(element) || pointIndex < -1 || pointIndex >= element->dim.numPoints)
        return ERROR;
    std::vector<uint8_t> flags = readFlags(element);
    // Points without a flag of their own keep what they showed.
    flags.resize(element->dim.numPoints, static_cast<uint8_t>(styleShows(element, nullptr)));
    for (int i = 0; i < element->dim.numPoints; ++i)
        if (pointIndex == -1 || i == pointIndex)
            flags[static_cast<size_t>(i)] = show;
    // Same layout that readFlags expects: the 16-bit count, then the flag bytes.
    std::vector<uint8_t> data(2 + flags.size());
    UInt16 count = static_cast<UInt16>(flags.size());
    std::memcpy(data.data(), &count, 2);
    std::memcpy(data.data() + 2, flags.data(), flags.size());
    // The linkage is exchanged in a scratch copy, so a failed append leaves the caller's element
    // as it was. The copy takes MAX_ELEMENT_SIZE bytes whatever the element's own size, so the
    // caller must pass a full-size element buffer.
    std::vector<uint8_t> work(element->bytes, element->bytes + MAX_ELEMENT_SIZE);
    MSElement* copy = reinterpret_cast<MSElement*>(work.data());
    mdlLinkage_deleteById(copy, DIMLINKAGE_ExtensionLines);
    if (mdlLinkage_append(copy, DIMLINKAGE_ExtensionLines, data.data(), static_cast<int>(data.size())) != SUCCESS)
        return ERROR;
    std::memcpy(element, copy, static_cast<size_t>(mdlElement_size(copy)));
    return SUCCESS;
}

// A point's own flag wins, and a point beyond the stored flags falls back to the style. Unlike the
// setter, this takes no -1, since the answer is for a single point.
StatusInt mdlDim_getExtensionLine(bool* show, MSElementCP element, DgnModelRefP model, int pointIndex)
{
    if (!show || !isDimension(element) || pointIndex < 0 || pointIndex >= element->dim.numPoints)
        return ERROR;
    std::vector<uint8_t> flags = readFlags(element);
    *show = static_cast<size_t>(pointIndex) < flags.size() ? flags[static_cast<size_t>(pointIndex)] != 0
                                                           : styleShows(element, model);
    return SUCCESS;
}
