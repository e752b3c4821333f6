// comSymbWriteDescr: descriptors in memory rewritten to a feature.
#include "comSymbWriteDescr.h"

#include <optional>
#include <string>

#include "comSymb.h"
#include "comSymbWrite.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlModify.h"
#include "mdlView.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlSymb.h"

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
    return tlConv_fromNarrow(name);
}

// A line style the element can carry: "ByLevel", "ByCell" or 0 to 7.
std::optional<Int32> styleNumber(const char* text)
{
    std::u16string wide = tlConv_fromNarrow(text);
    if (comSymb_isByLevel(wide.c_str()))
        return STYLE_BYLEVEL;
    if (comSymb_isByCell(wide.c_str()))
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
constexpr const TChar* READ_ONLY_WARNING =
    u"WARNING: The element could not be rewritten. Please ensure that the active design file is not opened as "
    u"read-only.";

}  // namespace

void comSymbWriteDescr_showFeatureLevel(const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model)
{
    UInt32 id = 0;
    if (settings->levelToggle && settings->symbology.levelName[0] &&
        tlLevel_getIdFromName(&id, firstLevelName(settings->symbology.levelName).c_str(), model, true, false) ==
            TLLIB_SUCCESS)
        mdlView_setLevelDisplay(model, gSettings.dialog.conform.iWindow, id, true);
}

void comSymbWriteDescr_warnNotRewritten()
{
    errorMsg_logMessage(READ_ONLY_WARNING, MSGBOX_INFO, MSGBOX_ICON_Warning, 1);
}

int toolsSet_applyFeatureValues(MSElementDescr** descriptor, UInt64 elementId, DgnModelRef* model,
                                const TLLIB_SYMBOLOGYDIALOG* settings, bool useScale, double scale)
{
    if (!descriptor || !*descriptor || !settings)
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

namespace {
// The symbology writer as the host's modify function.
int writeFeature(MSElement* element, void* params, DgnModelRef* model, MSElementDescr* descriptor,
                 MSElementDescr** newDescriptor)
{
    return tlSymb_writeToElement(element, static_cast<SYMBOLOGY_WRITE_PARAMS*>(params), model, descriptor,
                                 newDescriptor);
}

// The writer refused or stopped without handing back a new descriptor: the
// answer 20 (a new descriptor, and the walk ends with it) is a success.
bool rewriteRefused(int status)
{
    if (status < 0 || (status & MODIFY_STATUS_FAIL))
        return true;
    return (status & MODIFY_STATUS_ABORT) && !(status & MODIFY_STATUS_REPLACEDSCR);
}
}  // namespace

int toolsSet_setElmdscrByFeature(MSElementDescr** descriptor, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                 bool applyScale, double scale, bool warn, bool* changed,
                                 const ToolsSetDescrOptions& options)
{
    if (!descriptor || !*descriptor || !settings)
        return -1;
    MSElementDescr* target = options.elementId ? tlElm_findByIDInElmDescr(*descriptor, options.elementId) : *descriptor;
    if (!target)
        return MODIFY_STATUS_NOCHANGE;
    // The writer works on a scaled copy: the caller's settings stay as they are.
    TLLIB_SYMBOLOGYDIALOG feature = *settings;
    if (applyScale)
        tlSymb_applyDrawingScale(&feature.symbology, scale, true, true, false);
    ELEMENT_SYMBOLOGY read{};
    const ELEMENT_SYMBOLOGY* symbology = options.symbology;
    if (!symbology) {
        tlSymb_readFromElement(target, nullptr, 0, model, &read);
        symbology = &read;
    }
    SYMBOLOGY_WRITE_PARAMS params = toolsSet_writeParams(
        &feature, symbology, 0, options.elementId ? options.elementId : mdlElement_getID(&target->el), warn);
    params.reuseAnswers = options.reuseAnswers;
    params.matchElementId = options.elementId != 0;
    int request = options.elementId ? MODIFY_REQUEST_HEADERS | MODIFY_REQUEST_COMPONENTS : MODIFY_REQUEST_HEADERS;
    int status = mdlModify_elementDescr(descriptor, model, request, writeFeature, &params);
    if (warn && rewriteRefused(status)) {
        comSymbWriteDescr_warnNotRewritten();
        return status;
    }
    bool written = status > 0 && (status & (MODIFY_STATUS_REPLACE | MODIFY_STATUS_REPLACEDSCR)) && params.written;
    if (written) {
        comSymbWriteDescr_showFeatureLevel(settings, model);
        if (changed)
            *changed = true;
    }
    return status;
}

SYMBOLOGY_WRITE_PARAMS toolsSet_writeParams(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* symbology,
                                            UInt32 filePos, UInt64 elementId, bool interactive)
{
    SYMBOLOGY_WRITE_PARAMS params{};
    params.feature = feature;
    params.elementSymbology = symbology;
    params.filePos = filePos;
    params.interactive = interactive;
    const CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    params.mode = scan.iAllowRanges ? scan.iFixRangesMode : 2;
    params.elementId = elementId;
    return params;
}

int toolsSet_modifySingle(UInt32 filePos, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params, UInt32* newFilePos)
{
    return mdlModify_elementSingle(model, filePos, MODIFY_REQUEST_HEADERS, true, writeFeature, params, newFilePos);
}
