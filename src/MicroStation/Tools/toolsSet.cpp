// toolsSet: rewriting elements so that they take a feature's settings.
#include "toolsSet.h"

#include <cstring>
#include <optional>
#include <string>

#include "comSymb.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlTChar.h"

namespace {
// The values one rewrite writes; an empty value is left as the element has it.
struct FeatureValues
{
    std::optional<UInt32> level;
    std::optional<UInt32> colour;
    std::optional<UInt32> weight;
    std::optional<Int32> style;
    std::optional<double> textWidth;  // UORs
    std::optional<double> textHeight;
};

// The first name of a level text ("A,B" gives "A"), without blanks around it.
std::u16string firstLevelName(const char* levelText)
{
    std::string name(levelText);
    name = name.substr(0, name.find(','));
    size_t first = name.find_first_not_of(" \t");
    size_t last = name.find_last_not_of(" \t");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    TChar wide[1024] = {};
    tlTChar_frommbs(wide, name.c_str(), 1024);
    return wide;
}

// A line style the element can carry: "ByLevel", "ByCell" or 0 to 7.
std::optional<Int32> styleNumber(const char* text)
{
    TChar wide[68] = {};
    tlTChar_frommbs(wide, text, 68);
    if (comSymb_isByLevel(wide))
        return STYLE_BYLEVEL;
    if (comSymb_isByCell(wide))
        return STYLE_BYCELL;
    if (text[0] >= '0' && text[0] <= '7' && text[1] == 0)
        return Int32(text[0] - '0');
    return std::nullopt;
}

// False when the feature names a level the model does not know.
bool collectValues(FeatureValues* values, const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model, bool useScale,
                   double scale)
{
    const ELEMENT_SYMBOLOGY& s = settings->symbology;
    if (settings->levelToggle && s.levelName[0]) {
        UInt32 id = 0;
        if (tlLevel_getIdFromName(&id, firstLevelName(s.levelName).c_str(), model, true, true) != TLLIB_SUCCESS)
            return false;
        values->level = id;
    }
    if (settings->colourToggle)
        values->colour = s.colour;
    if (settings->weightToggle)
        values->weight = s.weight;
    if (settings->lineStyleToggle)
        values->style = styleNumber(s.lineStyle);
    // Text sizes are the paper sizes: drawn at the drawing scale.
    double uors = tlDgnFile_getUorsByModelRef(model) * (useScale && scale != 0.0 ? scale : 1.0);
    if (comSymb_allowTextSize(settings)) {
        if (settings->textWidthToggle && s.textWidth > 0.0)
            values->textWidth = s.textWidth * uors;
        if (settings->textHeightToggle && s.textHeight > 0.0)
            values->textHeight = s.textHeight * uors;
    }
    return true;
}

// The element's own values: the level, colour, weight and style by the
// library's rules (cell headers keep their level), and the text sizes.
void applyToElement(MSElement* element, const FeatureValues& values)
{
    tlElm_setSymbology(nullptr, element, values.colour ? &*values.colour : nullptr,
                       values.weight ? &*values.weight : nullptr, values.style ? &*values.style : nullptr,
                       values.level ? &*values.level : nullptr, nullptr, nullptr);
    // The size fields lie at the same offsets in the 2-D records.
    int type = mdlElement_getType(element);
    double* width = type == ELMTYPE_Text       ? &element->text3d.lengthMult
                    : type == ELMTYPE_TextNode ? &element->textNode3d.lengthMult
                                               : nullptr;
    double* height = type == ELMTYPE_Text       ? &element->text3d.heightMult
                     : type == ELMTYPE_TextNode ? &element->textNode3d.heightMult
                                                : nullptr;
    if (width && values.textWidth)
        *width = *values.textWidth;
    if (height && values.textHeight)
        *height = *values.textHeight;
}

void applyToTree(MSElementDescr* descriptor, const FeatureValues& values)
{
    applyToElement(&descriptor->el, values);
    for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
        applyToTree(c, values);
}

// The fill of a whole element (a closed element or a grouped hole's solid).
void applyFill(MSElementDescr** descriptor, const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings->fillToggle)
        return;
    int fill = settings->symbology.isFilled != 0;
    UInt32 fillColour = settings->symbology.fillColour;
    tlElm_setSymbology(descriptor, nullptr, nullptr, nullptr, nullptr, nullptr,
                       fill && settings->fillColourToggle ? &fillColour : nullptr, &fill);
}
}  // namespace

int toolsSet_setElmdscrByFeature(MSElementDescr** descriptor, UInt64 elementId, DgnModelRef* model,
                                 const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale)
{
    if (!descriptor || !*descriptor || !settings || !symbology)
        return TLLIB_ERROR;
    MSElementDescr* target = elementId ? tlElm_findByIDInElmDescr(*descriptor, elementId) : *descriptor;
    FeatureValues values;
    if (!target || !collectValues(&values, settings, model, useScale, scale))
        return TLLIB_ERROR;
    applyToTree(target, values);
    if (target == *descriptor)
        applyFill(descriptor, settings);
    return TLLIB_SUCCESS;
}

int toolsSet_setElementByFeature(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale, DgnModelRef* model, UInt32 filePos, UInt64 componentId,
                                 bool /*continuing*/, bool /*trackChanges*/, bool* rewriteFailed, bool /*option*/,
                                 TChar* /*message*/, bool /*lastOfChange*/, UInt32* newFilePos)
{
    if (rewriteFailed)
        *rewriteFailed = false;
    MSElementDescr* descriptor = nullptr;
    if (!settings || !symbology || !mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return 0;
    int status = toolsSet_setElmdscrByFeature(&descriptor, componentId, model, settings, symbology, useScale, scale);
    UInt32 written = 0;
    if (status == TLLIB_SUCCESS) {
        written = mdlElmdscr_rewriteByModelRef(descriptor, filePos, model);
        if (!written && rewriteFailed)
            *rewriteFailed = true;
    }
    mdlElmdscr_freeAll(&descriptor);
    if (newFilePos)
        *newFilePos = written ? written : filePos;
    return written != 0;
}
