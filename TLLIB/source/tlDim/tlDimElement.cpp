/*
 * Answers questions about a dimension element and applies styles to it, mostly by turning it into
 * a DimensionStyle object or reading its parameters through the host. Questions about texts go
 * segment by segment through one shared walk, which the segment count bounds. Changes are prepared
 * on a style object and reach the element only when the host applies that style. Host exceptions
 * raised while a style is fetched from an element become 0x8000 here, so callers see status
 * values.
 */
#include "tlDimElement.h"

#include <stdexcept>
#include <vector>

#include "DgnFontManager.h"
#include "elementRef.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "tlDimStyle.h"
#include "tlString.h"

namespace {

constexpr int NAME_LIMIT = 511;  // characters of a name copied into a caller's buffer
// The terminator's place is included here: this is the capacity given to host calls that fill a
// buffer, while NAME_LIMIT counts characters alone.
constexpr int NAME_BUFFER = NAME_LIMIT + 1;

bool isDimension(const MSElement* element) { return element && mdlElement_getType(element) == ELMTYPE_Dimension; }

DgnModelRef* orActive(DgnModelRef* model) { return model ? model : mdlModelRef_getActive(); }

// The texts of each segment until the test answers true for one.
template <typename Test>
bool anySegment(const MSElement* element, Test test)
{
    // A null element counts 0 segments, so the loop is skipped and the answer is false. A segment
    // whose texts cannot be read is passed over as if the test had failed.
    int segments = tlDim_getNumberSegments(element);
    for (int i = 0; i < segments; ++i) {
        DimStrings strings;
        if (mdlDim_getStrings(strings, element, i) == SUCCESS && test(strings))
            return true;
    }
    return false;
}

// The font of the first segment's text when that text is a single text
// element; a text block (a node of several lines) gives none.
bool firstSegmentFont(const MSElement* element, DgnModelRef* model, UInt32* font)
{
    MSElementDescr* text = nullptr;
    // The count is tested first: segment 0 is asked for only when it exists, and a null element
    // stops here.
    if (tlDim_getNumberSegments(element) < 1 || mdlDim_getTextDescr(&text, element, model, 0, DIMTEXT_All) != SUCCESS)
        return false;
    bool found = false;
    TextParamWide params{};
    if (mdlElement_getType(&text->el) == ELMTYPE_Text &&
        mdlText_extract(nullptr, 0, nullptr, nullptr, nullptr, &params, nullptr, &text->el) == SUCCESS) {
        *font = params.font;
        found = true;
    }
    // The descriptor was made for this call and is freed whether or not a font was found; the font
    // number has been copied out by then.
    mdlElmdscr_freeAll(&text);
    return found;
}

}  // namespace

int tlDim_getDimStyleName(TChar* name, const MSElement* element, DgnModelRef* model)
{
    if (!name || !element)
        return TLLIB_ERROR;
    // Emptied before the lookup, so every failure from here on leaves an empty name and not the
    // caller's old text.
    name[0] = 0;
    try {
        DgnModel* dgnModel = mdlModelRef_getDgnModel(orActive(model));
        // Only the id is taken from the caller's element. The style comes from the stored element,
        // so unsaved changes in the caller's copy do not count.
        ElementRef stored = dgnModel ? dgnModel_findElementByID(dgnModel, mdlElement_getID(element)) : nullptr;
        if (!stored || elementRef_isDeleted(stored) || elementRef_getElemType(stored) != ELMTYPE_Dimension)
            return TLLIB_ERROR;
        std::unique_ptr<DimensionStyle> style =
            mdlDim_getDimensionStyle(elementRef_getElement(stored), orActive(model));
        if (!style)
            return TLLIB_ERROR;
        tlString_copyN(name, style->GetName().c_str(), NAME_LIMIT);
        return TLLIB_SUCCESS;
    } catch (const std::exception&) {
        return TLLIB_ERROR;
    }
}

int tlDim_getFontNameAndType(const MSElement* element, DgnModelRef* model, TChar* fontName, DgnFontType* fontType)
{
    int values[2] = {0, 0};
    // Only the success of this read matters; the values are overwritten by the font parameter
    // below.
    if (mdlDim_getParam(values, element, DIMPARAM_Kind) != SUCCESS)
        return TLLIB_ERROR;
    model = orActive(model);
    UInt32 font = 0;
    DgnFontType type = 0;
    if (mdlDim_getParam(values, element, DIMPARAM_Font) == SUCCESS)
        font = static_cast<UInt32>(values[0]);
    else if (!firstSegmentFont(element, model, &font))
        return TLLIB_ERROR;
    if (DgnFontManager::GetFontType(&type, font, model) != SUCCESS)
        return TLLIB_ERROR;  // no such font in the model's file
    // With both outputs null the result is 0x8000 even though the font is known. A name that
    // cannot be read still gives 0 when the type was asked for.
    bool filled = false;
    if (fontName && DgnFontManager::GetFontName(fontName, NAME_BUFFER, font, model) == SUCCESS)
        filled = true;
    if (fontType) {
        *fontType = type;
        filled = true;
    }
    return filled ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlDim_getNumberSegments(const MSElement* element) { return element ? mdlDim_getNumberOfSegments(element) : 0; }

bool tlDim_isStringEdited(const MSElement* element)
{
    return anySegment(element, [](const DimStrings& strings) {
        std::u16string value = strings.GetString(DIMSTRING_Value, 0);
        // The whole text is compared: "*" is unedited, but "* mm" or "12.5" counts as edited.
        return !value.empty() && value != u"*";
    });
}

bool tlDim_isStringEmpty(const MSElement* element)
{
    if (!element)
        return false;
    // A text of "*" is not empty here, so such a dimension is neither edited nor empty. Index 0 of
    // an empty string is its terminator, which makes the comparison valid. A dimension without
    // segments is empty.
    return !anySegment(element, [](const DimStrings& strings) {
        return strings.GetString(DIMSTRING_Value, 0)[0] != 0 || strings.GetString(DIMSTRING_Below, 0)[0] != 0;
    });
}

int tlDim_getDimensionType(const MSElement* element)
{
    int values[2] = {0, DIMTYPE_Note};
    if (!element || mdlDim_getParam(values, element, DIMPARAM_Kind) != SUCCESS)
        return DIMTYPE_Note;
    return values[1];
}

int tlDim_setFont(MSElement* element, DgnModelRef* model, UInt32 font)
{
    if (!isDimension(element))
        return TLLIB_ERROR;
    std::unique_ptr<DimensionStyle> style;
    try {
        style = mdlDim_getDimensionStyle(element, model);
    } catch (const std::exception&) {
        return TLLIB_ERROR;
    }
    if (!style)
        return TLLIB_ERROR;
    // Both properties are set on the style object owned here before it is applied; until the apply
    // call the element is unchanged.
    tlDimStyle_setFontProp(style.get(), font, DIMSTYLE_PROP_General_Font_FONT);
    tlDimStyle_setBoolIntProp(style.get(), true, DIMSTYLE_PROP_Text_Font_BOOLINT);
    return mdlDim_applyStyleToElement(element, *style, true, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlDim_applyDimensionStyle(MSElementDescr** descriptor, const DimensionStyle* style, DgnModelRef* model)
{
    if (!descriptor || !*descriptor || !style)
        return TLLIB_ERROR;
    // Only the descriptor's top element is tested, so a cell that contains dimensions is left
    // alone with 0.
    if (!isDimension(&(*descriptor)->el))
        return TLLIB_SUCCESS;
    return mdlDim_applyDimensionStyle(descriptor, *style, true, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlDim_applyDimStyle(MSElementDescr** descriptor, const DgnDimStyle* style, DgnModelRef* model)
{
    if (!descriptor || !style)
        return TLLIB_ERROR;
    return mdlDim_applyDimStyle(descriptor, style, model);
}

int tlDim_setOverrides(MSElementDescr** descriptor, const DimStylePropMask* mask)
{
    if (!descriptor || !*descriptor)
        return TLLIB_ERROR;
    TChar name[NAME_BUFFER];
    DgnModelRef* model = mdlModelRef_getActive();
    if (mdlDim_getDimStyleName(name, NAME_BUFFER, &(*descriptor)->el, model) != SUCCESS)
        return TLLIB_ERROR;
    std::unique_ptr<DimensionStyle> style = DimensionStyle::GetByName(name, model, DIMSTYLE_SEARCH_Both);
    if (!style)
        return TLLIB_ERROR;
    // Only the presence of the mask counts; its bits are not read here.
    return mdlDim_applyDimensionStyle(descriptor, *style, mask != nullptr, model) == SUCCESS ? TLLIB_SUCCESS
                                                                                             : TLLIB_ERROR;
}

int tlDim_removeAllStyleData(MSElement* element)
{
    if (!element)
        return TLLIB_ERROR;
    // Both ends of the range are included. Only the element in memory is changed, so the caller
    // has to rewrite it to keep the result.
    for (int id = DIMLINKAGE_StyleDataFirst; id <= DIMLINKAGE_StyleDataLast; ++id)
        mdlLinkage_deleteBitMask(element, static_cast<UInt16>(id));
    return TLLIB_SUCCESS;
}
