// comSymbWrite: writing a feature's symbology and tags to an element.
#include "comSymbWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "feature.h"
#include "featureTypeMask.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineStyle.h"
#include "mdlPattern.h"
#include "mdlRMatrix.h"
#include "msRotMatrix.h"
#include "msTcb.h"
#include "tlColour.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
// The utility library's level-creation prompt shares its header's name with
// the plug-in's configuration block.
#include "comConfig.h"
#include "tlString.h"
#include "tlSymb.h"
#include "tlTChar.h"

// ---- writing a feature's symbology to an element ----------------------------------------
namespace {

// Both values go into Chosen::style in place of a line style number; chooseStyle picks one when
// the feature's style text passes comSymb_isByLevel or comSymb_isByCell.
constexpr Int32 STYLE_BYLEVEL = 0x7FFFFFFF;
constexpr Int32 STYLE_BYCELL = 0x7FFFFFFE;
// Two custom styles of the same name are applied again when their scales
// differ by this much.
constexpr double STYLE_SCALE_TOLERANCE = 0.01;
// The mask entries of the draft-by-ranges switches.
constexpr int RANGE_DRAFT = 127, RANGE_LEVEL = 112, RANGE_COLOUR = 113, RANGE_WEIGHT = 114, RANGE_STYLE = 115,
              RANGE_TEXT_WIDTH = 116, RANGE_TEXT_HEIGHT = 117, RANGE_FONT = 119;

// Entry n of the element-type mask and the named switches after it.
int maskEntry(const TLLIB_SYMBOLOGYDIALOG* f, int n) { return featureTypeMask_entry(*f, n); }

// What one call decides to write, and what the kind-specific writers did.
struct WriteFlags
{
    // The write flags start true, and decideFlags narrows them only after a mismatch. Without a
    // comparison, or after a match, the feature's own toggles alone limit what is written.
    bool colour = true, weight = true, style = true, level = true;
    bool textWidth = true, textHeight = true, dimension = true, cellScale = true, cellName = true;
    // The kind-specific writers receive the addresses of replaced and colourDone. The later steps
    // read replaced to choose between the new descriptor and the original element, and colourDone
    // to leave out the colour.
    bool replaced = false, colourDone = false, cellDiffers = false, isNote = false, isNoteText = false,
         rereadAfterDimension = false;
    // The comparison's record when one was made (the text writer's guide).
    bool compared = false;
    SYMBOLOGY_DIFFERENCES differences{};
};

struct Comparison
{
    bool matched;
    SYMBOLOGY_DIFFERENCES differences;
};

// The index comes from COMSYMBMATCH_FLAG, which turns the name of a toggle into its place in the
// flags array.
bool differs(const Comparison& c, size_t flag) { return c.differences.flags[flag] != 0; }

// Compares an element's symbology with the feature under the current global settings. Because
// UseScale, the multi-scale list and the ranges switch are read here, a caller changes the
// comparison by changing gSettings first.
Comparison compare(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* symbology, DgnModelRef* model,
                   double errorScale)
{
    Comparison c{};
    // The drawing scale is applied to this copy, so the caller's record keeps its unscaled values
    // for the later steps, such as the line style scale test in applyCustomStyle.
    ELEMENT_SYMBOLOGY copy = *symbology;
    double scale = 1.0;
    if (gSettings.UseScale) {
        scale = gSettings.ActiveScale;
        tlSymb_applyDrawingScale(&copy, scale, true, true, false);
    }
    // The converted list needs a named variable, since comSymb_match gets a pointer into it that
    // must stay valid during the call.
    std::u16string multi = gSettings.MultiScale ? tlConv_fromNarrow(gSettings.MultiScales) : std::u16string();
    c.matched = comSymb_match(
        f, &copy, scale, comSymb_getGlobalErrorUors(), errorScale, gSettings.MultiScale ? multi.c_str() : nullptr,
        nullptr, gSettings.dialog.conform.scanType.iAllowRanges != 0, &c.differences, false, nullptr, model);
    return c;
}

// The generic flags of mode 1 from the differences.
void followDifferences(WriteFlags& w, const Comparison& c, const TLLIB_SYMBOLOGYDIALOG* f, bool rangesActive)
{
    // A range switch counts only together with the general entry 127: with 113 on and 127 off,
    // colour is not forced.
    auto forced = [&](int n) { return rangesActive && maskEntry(f, RANGE_DRAFT) && maskEntry(f, n); };
    // For a note the text colour toggle also turns the flag on, even where the comparison reports
    // no colour difference.
    w.colour =
        differs(c, COMSYMBMATCH_FLAG(colourToggle)) || forced(RANGE_COLOUR) || (w.isNote && f->dimTextColourToggle);
    w.weight =
        differs(c, COMSYMBMATCH_FLAG(weightToggle)) || forced(RANGE_WEIGHT) || (w.isNote && f->dimTextWeightToggle);
    // A difference in scale alone is enough. With the same style name and scales 1.0 and 1.5,
    // chooseStyle must still run, or the new scale would never reach applyCustomStyle.
    w.style = differs(c, COMSYMBMATCH_FLAG(lineStyleToggle)) || differs(c, COMSYMBMATCH_FLAG(lineStyleScaleToggle)) ||
              forced(RANGE_STYLE);
    w.level = differs(c, COMSYMBMATCH_FLAG(levelToggle)) || forced(RANGE_LEVEL);
}

// Narrows the write flags to what differs. The generic, text and dimension flags are narrowed only
// in mode 1, the cell flags in every mode. The tests use the feature's own type, so a feature of
// type FEATURE_TYPE_ANY gets no kind-specific narrowing, whatever kind the element turns out to
// be.
void decideFlags(WriteFlags& w, const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* symbology,
                 SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, int elementType, bool rangesActive,
                 double errorScale)
{
    int type = f->featureType;
    // These five types are compared in every mode; the others, such as linear or hatch, only in
    // mode 1. Without a comparison, w.compared stays false and the flags keep their defaults.
    bool compared = type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION ||
                    type == FEATURE_TYPE_NOTE || type == FEATURE_TYPE_ANY || params->mode == 1;
    if (!compared)
        return;
    Comparison c = compare(f, symbology, model, errorScale);
    // A mismatch that names no value (the element is not of the feature's
    // kind, say) is no guide to what differs: the text writer then writes
    // everything the feature's switches name.
    w.compared = c.matched || std::any_of(std::begin(c.differences.flags), std::end(c.differences.flags),
                                          [](auto flag) { return flag != 0; });
    w.differences = c.differences;
    if (c.matched)
        return;
    bool modeOne = params->mode == 1;
    auto forced = [&](int n) { return rangesActive && maskEntry(f, RANGE_DRAFT) && maskEntry(f, n); };
    if (modeOne)
        followDifferences(w, c, f, rangesActive);
    // This block stands before the mode test because comSymb_writeCell needs to know in every mode
    // whether scale, name or content differ.
    if (type == FEATURE_TYPE_CELL) {
        w.cellDiffers = differs(c, COMSYMBMATCH_FLAG(cellModifiedToggle));
        // A difference on one axis marks the whole scale for writing. An active scale range does
        // the same without a difference, provided mask entry 127 is on.
        w.cellScale = differs(c, COMSYMBMATCH_FLAG(cellScaleXToggle)) ||
                      differs(c, COMSYMBMATCH_FLAG(cellScaleYToggle)) ||
                      differs(c, COMSYMBMATCH_FLAG(cellScaleZToggle)) ||
                      (rangesActive && maskEntry(f, RANGE_DRAFT) &&
                       (f->cellScaleXRangeToggle || f->cellScaleYRangeToggle || f->cellScaleZRangeToggle));
        w.cellName = differs(c, COMSYMBMATCH_FLAG(cellNameToggle)) || differs(c, COMSYMBMATCH_FLAG(cellLibraryToggle));
    }
    if (!modeOne)
        return;
    bool isText = elementType == ELMTYPE_Text || elementType == ELMTYPE_TextNode;
    auto textFlags = [&] {
        w.textWidth = differs(c, COMSYMBMATCH_FLAG(textWidthToggle)) || forced(RANGE_TEXT_WIDTH);
        w.textHeight = differs(c, COMSYMBMATCH_FLAG(textHeightToggle)) || forced(RANGE_TEXT_HEIGHT);
    };
    if (type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE)
        textFlags();
    if (type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE) {
        if (elementType == ELMTYPE_Dimension) {
            // Only the dimension case of dispatch acts on this. Writing the dimension can change
            // generic properties too, so the flags worked out beforehand may no longer fit the new
            // element.
            w.rereadAfterDimension = true;
            w.dimension = differs(c, COMSYMBMATCH_FLAG(dimFontToggle)) ||
                          differs(c, COMSYMBMATCH_FLAG(dimTextColourToggle)) ||
                          differs(c, COMSYMBMATCH_FLAG(dimTextWidthToggle)) ||
                          differs(c, COMSYMBMATCH_FLAG(dimTextHeightToggle)) || forced(RANGE_TEXT_WIDTH) ||
                          forced(RANGE_TEXT_HEIGHT) || forced(RANGE_COLOUR) || forced(RANGE_FONT);
        } else if (isText) {
            textFlags();
        }
    }
}

// The values one call of tlElm_setSymbology applies; null where not chosen.
struct Chosen
{
    UInt32 colour = 0, weight = 0, level = 0, fillColour = 0;
    Int32 style = 0;
    int fill = 0;
    // Separate flags are needed because 0 is a usable value, for example colour 0 or a fill that
    // is switched off, and cannot stand for "not chosen".
    bool hasColour = false, hasWeight = false, hasLevel = false, hasFillColour = false, hasStyle = false,
         hasFill = false;
};

// A fill colour gives the element a fill, so it is written only for a
// feature whose fill is on: a feature without fill keeps its element unfilled.
void prepareFill(Chosen& v, const TLLIB_SYMBOLOGYDIALOG* f)
{
    if (f->fillColourToggle && f->symbology.isFilled) {
        v.fillColour = f->symbology.fillColour;
        v.hasFillColour = true;
    }
    // Unlike the fill colour, the fill state is also written when it is 0, which is how a feature
    // without fill removes one from the element.
    if (f->fillToggle) {
        v.fill = f->symbology.isFilled;
        v.hasFill = true;
    }
}

// Runs the writer for one kind of feature and returns its status. It has to come before the
// generic steps, since it decides whether they work on the original element or on a replacement,
// and whether the colour is already dealt with. Fill values are passed on through v instead of
// being written here.
int dispatch(int type, MSElement* element, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model,
             MSElementDescr* descriptor, MSElementDescr** newDescriptor, WriteFlags& w, Chosen& v, int elementType,
             double errorScale)
{
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    switch (type) {
    case FEATURE_TYPE_CELL:
        return comSymb_writeCell(element, descriptor, newDescriptor, &w.replaced, params, model, w.level, w.cellScale,
                                 w.cellName, w.cellDiffers);
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_SHAPE:
        // A shape feature always has its fill prepared; a linear one only when the configuration
        // checks shapes as linear.
        if (type == FEATURE_TYPE_SHAPE || gSettings.config.bCheckShapesAsLinear)
            prepareFill(v, f);
        return comSymb_writeLinear(newDescriptor, descriptor, &w.replaced, elementType);
    case FEATURE_TYPE_TEXT:
        return comSymb_writeText(element, descriptor, newDescriptor, &w.replaced, params, model, w.textWidth,
                                 w.textHeight, w.colour, &w.colourDone, elementType,
                                 w.compared ? &w.differences : nullptr);
    // The dimension is written first and then compared again from its new descriptor, so that
    // colour, weight, style and level follow the state after the rewrite.
    case FEATURE_TYPE_DIMENSION: {
        int result =
            comSymb_writeDimension(element, descriptor, newDescriptor, &w.replaced, params, model, w.dimension);
        if (w.rereadAfterDimension && *newDescriptor) {
            ELEMENT_SYMBOLOGY again{};
            if (tlSymb_readFromElement(*newDescriptor, &(*newDescriptor)->el, 0, model, &again) == TLLIB_SUCCESS) {
                bool saved = gSettings.UseScale;
                // compare takes the scale from gSettings, so the switch is turned off around this
                // one call and put back straight after it. A return added between the two would
                // leave scaling off for the rest of the session.
                gSettings.UseScale = 0;  // the drawing scale is not applied this time
                Comparison c = compare(f, &again, model, errorScale);
                gSettings.UseScale = saved;
                // On a match the flags from the first comparison stay. On a mismatch they are
                // worked out again with ranges off, so the range switches force nothing a second
                // time.
                if (!c.matched)
                    followDifferences(w, c, f, false);
            }
        }
        return result;
    }
    case FEATURE_TYPE_NOTE:
        return comSymb_writeNote(element, descriptor, newDescriptor, &w.replaced, f, model, params, w.dimension,
                                 w.textWidth, w.textHeight, w.colour, &w.colourDone, elementType);
    case FEATURE_TYPE_HATCH:
        return comSymb_writeHatch(newDescriptor, descriptor, &w.replaced, elementType, f, model, params);
    // These kinds need no writer of their own: the generic steps in tlSymb_writeToElement do the
    // work on the element itself.
    case FEATURE_TYPE_SOLID:
    case FEATURE_TYPE_ANY: return MODIFY_STATUS_REPLACE;
    default: return 0;
    }
}

void chooseColour(Chosen& v, const WriteFlags& w, const TLLIB_SYMBOLOGYDIALOG* f, DgnModelRef* model)
{
    if (!f->colourToggle || w.colourDone || !w.colour)
        return;
    UInt32 colour = f->symbology.colour;
    // Values 0 to 255 and the two highest 32-bit values are written as they stand. Another value,
    // say 300, is not used itself: the three bytes of colourRgb are looked up in the model
    // instead. If that look-up fails, no colour is written and the result is unchanged.
    if (colour <= 255 || colour == 0xFFFFFFFFu || colour == 0xFFFFFFFEu) {
        v.colour = colour;
        v.hasColour = true;
        return;
    }
    RgbColorDef rgb{f->symbology.colourRgb[0], f->symbology.colourRgb[1], f->symbology.colourRgb[2]};
    UInt32 found = 0;
    if (tlColour_elementColourFromRGB(&found, &rgb, model) == TLLIB_SUCCESS) {
        v.colour = found;
        v.hasColour = true;
    }
}

void chooseWeight(Chosen& v, const WriteFlags& w, const TLLIB_SYMBOLOGYDIALOG* f)
{
    if (!w.weight)
        return;
    // For the text of a note the dimension text weight wins over the general weight when both
    // toggles are on, and it is written even when weightToggle is off.
    bool noteText = w.isNoteText && f->dimTextWeightToggle;
    if (f->weightToggle || noteText) {
        v.weight = noteText ? f->symbology.dimTextWeight : f->symbology.weight;
        v.hasWeight = true;
    }
}

// Marks the write as failed, replacing the status dispatch returned. It does not stop the
// sequence: the later steps and the final tlElm_setSymbology call still run, and none of them sets
// written back to 1.
void failWrite(int& result, SYMBOLOGY_WRITE_PARAMS* params)
{
    result = MODIFY_STATUS_FAILED;
    params->written = 0;
}

// A custom line style: the element's parameters with the feature's scale,
// applied when the names differ, or the scales do by the tolerance.
void applyCustomStyle(int& result, SYMBOLOGY_WRITE_PARAMS* params, const TLLIB_SYMBOLOGYDIALOG* f, MSElement* element,
                      MSElementDescr** newDescriptor, const WriteFlags& w, DgnModelRef* model)
{
    const ELEMENT_SYMBOLOGY* e = params->elementSymbology;
    // Starting from the element's own parameters keeps its other style modifiers; only the scale
    // and its modifier bit are changed below.
    LineStyleParams styleParams = e->lineStyleParams;
    if (f->lineStyleScaleToggle) {
        styleParams.scale = f->symbology.lineStyleScale;
        // Bit 0x1 tells whether the scale counts. A scale of 0 or less clears it, so the style is
        // applied without a scale of its own.
        if (styleParams.scale > 0)
            styleParams.modifiers |= 0x1;
        else
            styleParams.modifiers &= ~0x1u;
    }
    bool sameName = std::strcmp(e->lineStyle, f->symbology.lineStyle) == 0;
    // With scales 1.0 and 1.005 the difference is under 0.01 and the style is left alone; with 1.0
    // and 1.02 it is applied again. With the scale toggle off, the name alone decides.
    bool scaleDiffers =
        f->lineStyleScaleToggle && std::fabs(e->lineStyleScale - f->symbology.lineStyleScale) >= STYLE_SCALE_TOLERANCE;
    if (sameName && !scaleDiffers)
        return;
    std::u16string name = tlConv_fromNarrow(f->symbology.lineStyle);
    Int32 number = mdlLineStyle_numberFromName(reinterpret_cast<const WChar*>(name.c_str()), model, true);
    // The style is set on the element directly, because the final tlElm_setSymbology call takes a
    // number but no style parameters. If a writer has made a replacement, its first element is the
    // target; changing the original would be lost.
    MSElement* target = w.replaced && *newDescriptor ? &(*newDescriptor)->el : element;
    if (number != LINESTYLE_NOT_FOUND && mdlElement_setLineStyle(target, &number, &styleParams) == SUCCESS)
        return;
    failWrite(result, params);
    // A failure is recorded whether or not anyone is there to see it; the message and the warned
    // mark depend on interactive use.
    if (params->interactive) {
        params->warned = 1;
        tlDialog_openMessageBoxV(-97, MSGBOX_ICON_Information,
                                 u"WARNING: Could not set custom linestyle: '%s'.\nPlease check that the appropriate "
                                 u"linestyle resources are attached in this workspace.",
                                 name.c_str());
    }
}

// Sorts the style text into three cases: by level or by cell, a plain number, or a custom name.
// The first two only fill in v for the final call, while a custom style is applied at once and
// leaves v.hasStyle false, so the final call does not overwrite it.
void chooseStyle(int& result, Chosen& v, SYMBOLOGY_WRITE_PARAMS* params, MSElement* element,
                 MSElementDescr** newDescriptor, const WriteFlags& w, DgnModelRef* model)
{
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    if (!f->lineStyleToggle || !w.style)
        return;
    std::u16string text = tlConv_fromNarrow(f->symbology.lineStyle);
    if (comSymb_isByLevel(text.c_str()) || comSymb_isByCell(text.c_str())) {
        v.style = comSymb_isByLevel(text.c_str()) ? STYLE_BYLEVEL : STYLE_BYCELL;
        v.hasStyle = true;
    } else if (!tlSymb_isCustomLineStyle(f->symbology.lineStyle)) {
        // The text "3" becomes style 3. The custom-style test must come first, since strtol would
        // turn a name without leading digits into 0.
        v.style = static_cast<Int32>(std::strtol(f->symbology.lineStyle, nullptr, 10));
        v.hasStyle = true;
    } else {
        applyCustomStyle(result, params, f, element, newDescriptor, w, model);
    }
}

// Fails the write when the model's display name matches no entry of the feature's list. If the
// toggle is off or the name cannot be read, the check is passed over without a failure.
void checkDesignModel(int& result, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model)
{
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    TChar name[1024] = {};
    if (!f->modelNameToggle || tlDgnFile_getDisplayName(name, std::size(name), model, false, false) != TLLIB_SUCCESS)
        return;
    std::u16string list = tlConv_fromNarrow(f->symbology.modelName);
    if (tlDgnFile_isFileNameModelNameInList(name, list.c_str(), TLSTRING_WILDCARD_Level(3)))
        return;
    failWrite(result, params);
    if (params->interactive) {
        params->warned = 1;
        tlDialog_openMessageBoxV(-119, MSGBOX_ICON_Warning,
                                 u"WARNING: This feature can only be written to a design/model matching the template "
                                 u"string:\n'%s'.\n\nYou need to either manually move the feature to this "
                                 u"design/model, rename the current design/model to match this name, or choose a "
                                 u"different feature to change it to.",
                                 list.c_str());
    }
}

void applyClassAndGroup(const TLLIB_SYMBOLOGYDIALOG* f, MSElement* element, MSElementDescr** newDescriptor,
                        const WriteFlags& w)
{
    const int elementClass = f->symbology.elmClass;
    const UInt32 group = static_cast<UInt32>(f->symbology.graphicGroup);
    // A null pointer stands for a property that is not to be written. The values sit in locals so
    // that their addresses stay valid for the calls below.
    const int* classValue = f->classToggle ? &elementClass : nullptr;
    const UInt32* groupValue = f->graphicGroupToggle ? &group : nullptr;
    if (!classValue && !groupValue)
        return;
    // The descriptor call gets the address of the pointer, not the pointer, so the caller's
    // newDescriptor is the one worked on.
    if (w.replaced && *newDescriptor)
        tlElmdscr_setProperties(newDescriptor, nullptr, groupValue, classValue, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
    else
        mdlElement_setProperties(element, nullptr, groupValue, classValue, nullptr, nullptr, nullptr);
}

// Checks the size recorded in elementSymbology, which the caller supplied before this write, not
// the size of a replacement descriptor. A size equal to the limit passes: with 100 components
// allowed, 100 is accepted and 101 fails.
void checkSize(int& result, SYMBOLOGY_WRITE_PARAMS* params)
{
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    if (!f->sizeLimitToggle)
        return;
    bool kilobytes = f->sizeLimitIsMemory != 0;
    // Both figures are held as double because both message formats print them with %.0lf, whatever
    // type the fields have.
    double allowed = kilobytes ? f->symbology.elementSizeKb : f->symbology.componentCount;
    double found = kilobytes ? params->elementSymbology->elementSizeKb : params->elementSymbology->componentCount;
    if (found <= allowed)
        return;
    failWrite(result, params);
    if (!params->interactive)
        return;
    params->warned = 1;
    const TChar* format =
        kilobytes ? u"WARNING: this element is beyond the maximum allowed size.\n\nSize allowed: %.0lf KB\nSize "
                    u"found: %.0lf KB.\n\nYou will need to edit this element manually to resize it."
                  : u"WARNING: this element is beyond the maximum allowed size.\n\nNumber of components allowed: "
                    u"%.0lf\nNumber of components found: %.0lf.\n\nYou will need to edit this element manually to "
                    u"resize it.";
    tlDialog_openMessageBoxV(-119, MSGBOX_ICON_Information, format, allowed, found);
}

// Finds the level's id, asking for a missing level if need be. Cells are left out because
// comSymb_writeCell has already been given the level flag. It gets the resolved type, so a feature
// of any type that meets a cell is left out as well.
void chooseLevel(int& result, Chosen& v, SYMBOLOGY_WRITE_PARAMS* params, int type, const WriteFlags& w,
                 DgnModelRef* model)
{
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    if (type == FEATURE_TYPE_CELL || !f->levelToggle || !w.level)
        return;
    std::u16string name = tlConv_fromNarrow(f->symbology.levelName);
    DgnModelRef* owner = nullptr;
    if (tlLevel_nameExists(name.c_str(), model, &owner)) {
        // The id is looked up in the model where the name was found, or in the given model when
        // none was reported. If the look-up fails, the level is simply not written; the write does
        // not count as failed.
        v.hasLevel = tlLevel_getIdFromName(&v.level, name.c_str(), owner ? owner : model, true, false) == TLLIB_SUCCESS;
        return;
    }
    // With answers being reused there is no prompt for the missing level: the element keeps its
    // level and the write still succeeds.
    if (params->reuseAnswers)
        return;
    if (comConfig_checkLevelExists(name.c_str(), params->interactive != 0, &params->levelPrompt[0]) == TLLIB_SUCCESS) {
        // The check has succeeded at this point, so the name is looked up again to get the level's
        // id.
        v.hasLevel = tlLevel_getIdFromName(&v.level, name.c_str(), model, true, false) == TLLIB_SUCCESS;
        return;
    }
    failWrite(result, params);
}

}  // namespace

// Writes a feature's symbology to one element. Flags are decided first, then the kind-specific
// writer runs, then the remaining values are chosen and checked, and one tlElm_setSymbology call
// applies them. The result is the writer's status, or MODIFY_STATUS_FAILED once a step fails. When
// *newDescriptor is set, the caller takes over that replacement.
int tlSymb_writeToElement(MSElement* element, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model,
                          MSElementDescr* descriptor, MSElementDescr** newDescriptor)
{
    // These early returns leave *newDescriptor and params->written as they were, so a caller that
    // reads them after a 0 must have set them beforehand.
    if (!element || !params || !newDescriptor || !params->feature || !params->elementSymbology)
        return 0;
    if (params->matchElementId && mdlElement_getID(element) != params->elementId)
        return 0;
    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    bool rangesActive = gSettings.config.bDraftByRanges && gSettings.dialog.conform.scanType.iAllowRanges != 0;
    double errorScale = tools_getErrorScale(model);
    *newDescriptor = nullptr;
    // Success is assumed here and taken back by failWrite, so this must stay ahead of every step
    // that can fail.
    params->written = 1;
    int elementType = mdlElement_getType(element);

    WriteFlags w;
    if (f->featureType == FEATURE_TYPE_NOTE) {
        w.isNote = true;
        w.isNoteText = elementType == ELMTYPE_Text || elementType == ELMTYPE_TextNode;
    }
    decideFlags(w, f, params->elementSymbology, params, model, elementType, rangesActive, errorScale);

    // A feature of any type borrows the kind of the element, so that dispatch can pick a fitting
    // writer.
    int type =
        f->featureType == FEATURE_TYPE_ANY ? feature_getFeatureTypeBySym(params->elementSymbology) : f->featureType;
    Chosen v;
    int result = dispatch(type, element, params, model, descriptor, newDescriptor, w, v, elementType, errorScale);
    chooseColour(v, w, f, model);
    chooseWeight(v, w, f);
    chooseStyle(result, v, params, element, newDescriptor, w, model);
    checkDesignModel(result, params, model);
    applyClassAndGroup(f, element, newDescriptor, w);
    checkSize(result, params);
    chooseLevel(result, v, params, type, w, model);

    // Exactly one target is passed on, the replacement or the element, and the other argument is
    // null.
    bool onDescriptor = w.replaced && *newDescriptor;
    tlElm_setSymbology(onDescriptor ? newDescriptor : nullptr, onDescriptor ? nullptr : element,
                       v.hasColour ? &v.colour : nullptr, v.hasWeight ? &v.weight : nullptr,
                       v.hasStyle ? &v.style : nullptr, v.hasLevel ? &v.level : nullptr,
                       v.hasFillColour ? &v.fillColour : nullptr, v.hasFill ? &v.fill : nullptr);
    return result;
}

namespace {

constexpr int HATCH_REWRITTEN = MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;

// Only closed elements carry a pattern.
bool carriesPattern(int elementType, const SYMBOLOGY_WRITE_PARAMS* params)
{
    switch (elementType) {
    case ELMTYPE_CellHeader:
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse: return true;
    // A B-spline curve can be open or closed, so its element type does not settle the matter.
    // Without a symbology record it counts as carrying no pattern.
    case ELMTYPE_BsplineCurve: return params && params->elementSymbology && !params->elementSymbology->isOpen;
    default: return false;
    }
}

// The values the feature's pattern switches turn on, where the pattern has
// them; true when any was set.
bool applyPatternSwitches(PatternParams& p, const TLLIB_SYMBOLOGYDIALOG& f, const ELEMENT_SYMBOLOGY* element,
                          DgnModelRef* model)
{
    const ELEMENT_SYMBOLOGY& s = f.symbology;
    // The feature holds spacings in master units and angles in degrees, the pattern in UORs and
    // radians. With 1000 UORs per unit, a spacing of 1.5 becomes 1500, and 45 degrees become about
    // 0.785.
    const double uors = tlDgnFile_getUorsByModelRef(model), radians = M_PI / 180.0;
    bool changed = false;
    auto set = [&](bool when, auto& field, auto value) {
        if (when) {
            field = value;
            changed = true;
        }
    };
    // Spacing, angle, cell and scale replace only what the pattern already has, as its modifier
    // bits tell. A second spacing also needs pattern kind 1 or 2, a second angle kind 1.
    if (f.hatchSpacingToggle) {
        set(p.modifiers & PATTERNMOD_Space1, p.primarySpacing, s.patternSpacing1 * uors);
        set((p.modifiers & PATTERNMOD_Space2) && (s.patternKind == 1 || s.patternKind == 2), p.secondarySpacing,
            s.patternSpacing2 * uors);
    }
    if (f.hatchAngleToggle) {
        set(p.modifiers & PATTERNMOD_Angle1, p.primaryAngle, s.patternAngle1 * radians);
        set((p.modifiers & PATTERNMOD_Angle2) && s.patternKind == 1, p.secondaryAngle, s.patternAngle2 * radians);
    }
    // Besides the modifier bit, both the feature and the element's record must name a cell, so an
    // empty name never overwrites the pattern's.
    if (f.patternCellToggle && (p.modifiers & PATTERNMOD_Cell) && s.patternCell[0] && element &&
        element->patternCell[0]) {
        std::u16string cell = tlConv_fromNarrow(s.patternCell);
        // The field has a fixed size: a longer text is cut at a whole character.
        (void)tlConv_copyN(p.cellName, PATTERN_CELLNAME_SIZE, cell);
        changed = true;
    }
    if (f.patternScaleToggle)
        set(p.modifiers & PATTERNMOD_Scale, p.scale, s.patternScale);
    // Colour, weight and style set their modifier bit themselves, so unlike spacing or angle they
    // are also added to a pattern that had none.
    if (f.hatchColourToggle) {
        p.color = s.hatchColour;
        p.modifiers |= PATTERNMOD_Color;
        changed = true;
    }
    if (f.hatchWeightToggle) {
        p.weight = s.hatchWeight;
        p.modifiers |= PATTERNMOD_Weight;
        changed = true;
    }
    if (f.hatchStyleToggle) {
        std::u16string style = tlConv_fromNarrow(s.hatchStyle);
        p.style = tlLineStyle_getNumberFromName(style.c_str(), model, false);
        p.modifiers |= PATTERNMOD_Style;
        changed = true;
    }
    return changed;
}

}  // namespace

// Rewrites the pattern on a copy of the element, so the original descriptor keeps its pattern if a
// step fails. Where there is no pattern, or no switch changes it, the result is
// MODIFY_STATUS_REPLACE with *replaced untouched, and the generic steps then work on the element
// itself.
int comSymb_writeHatch(MSElementDescr** newDescriptor, MSElementDescr* descriptor, bool* replaced, int elementType,
                       const TLLIB_SYMBOLOGYDIALOG* feature, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params)
{
    if (!newDescriptor || !descriptor || !replaced || !feature || !carriesPattern(elementType, params))
        return MODIFY_STATUS_REPLACE;
    PatternParams* pattern = PatternParams::Create();
    int result = MODIFY_STATUS_REPLACE;
    if (pattern && mdlPattern_extractAssociative2(pattern, nullptr, 0, &descriptor->el, model) == SUCCESS &&
        applyPatternSwitches(*pattern, *feature, params ? params->elementSymbology : nullptr, model)) {
        MSElementDescr* copy = nullptr;
        bool single = elementType == ELMTYPE_BsplineCurve;
        StatusInt duplicated =
            single ? mdlElmdscr_duplicateSingle(&copy, descriptor) : mdlElmdscr_duplicate(&copy, descriptor);
        // The pattern goes on again turned as the view the user works in.
        RotMatrix rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        RotMatrix view;
        // If the view's matrix cannot be had, the identity set above stays in use.
        if (mdlRMatrix_fromView(&view, tcb->currentView) == SUCCESS)
            rotation = view;
        DPoint3d origin{0, 0, 0};
        int option = params && params->elementSymbology ? params->elementSymbology->patternKind : 0;
        // The old pattern must go before the changed one is added, or the copy would carry both.
        // The add call gets the address of copy and may exchange it, so the pointer is handed to
        // the caller only afterwards.
        if (duplicated == SUCCESS && copy && mdlPattern_deleteAssociative(copy) == SUCCESS &&
            mdlPattern_addAssociative(&copy, pattern, &origin, &rotation, option, model) == SUCCESS) {
            *newDescriptor = copy;
            *replaced = true;
            result = HATCH_REWRITTEN;
        } else {
            mdlElmdscr_freeAll(&copy);
        }
    }
    // Create and Release form a pair: the pattern must be released on every path below the Create
    // call, including a failed extraction.
    if (pattern)
        pattern->Release();
    return result;
}

// Only a B-spline curve is copied here, and setting *replaced sends the later steps to that copy.
// Other linear elements are reported as MODIFY_STATUS_REPLACE and changed in place.
int comSymb_writeLinear(MSElementDescr** newDescriptor, MSElementDescr* descriptor, bool* replaced, int elementType)
{
    if (!newDescriptor || !descriptor || !replaced || elementType != ELMTYPE_BsplineCurve)
        return MODIFY_STATUS_REPLACE;
    if (mdlElmdscr_duplicateSingle(newDescriptor, descriptor) != SUCCESS || !*newDescriptor)
        return MODIFY_STATUS_REPLACE;
    *replaced = true;
    return MODIFY_STATUS_REPLACEDSCR;
}

int comSymb_writeNote(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      const TLLIB_SYMBOLOGYDIALOG* feature, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params,
                      bool /*writeDimension*/, bool writeTextWidth, bool writeTextHeight, bool writeColour,
                      bool* colourDone, int elementType)
{
    if (!element || !descriptor || !newDescriptor || !replaced || !feature || !params)
        return 0;
    switch (elementType) {
    case ELMTYPE_Line:
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse:
    case ELMTYPE_Arc:
    case ELMTYPE_BsplineCurve: return comSymb_writeLinear(newDescriptor, descriptor, replaced, elementType);
    case ELMTYPE_TextNode:
    case ELMTYPE_Text:
        // The null at the end means that comSymb_writeText gets no comparison record for a note;
        // it has just the three write flags to go by.
        return comSymb_writeText(element, descriptor, newDescriptor, replaced, params, model, writeTextWidth,
                                 writeTextHeight, writeColour, colourDone, elementType, nullptr);
    case ELMTYPE_Dimension:
        // If the dimension style writer fails, the result is 0 and *replaced is not set here.
        if (comSymb_writeDimByDimStyle(element, descriptor, newDescriptor, replaced, params, model) != TLLIB_SUCCESS)
            return 0;
        *replaced = true;
        return MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
    default: return 0;
    }
}

// Puts double quotes around the text in place. The buffer must have room for the length plus three
// characters, as two quotes and the terminator are written.
void comSymb_quoteString(TChar* text)
{
    if (!text)
        return;
    size_t length = tlTChar_strlen(text);
    // The ranges overlap, which memmove allows and memcpy does not. The terminator is not moved,
    // so it is written again at the end: "ab" gets quotes at positions 0 and 3 and the zero at 4.
    std::memmove(text + 1, text, length * sizeof(TChar));
    text[0] = u'"';
    text[length + 1] = u'"';
    text[length + 2] = 0;
}

namespace {
ComSymbWrite_RangeChooser rangeChooser = nullptr;  // set by the Conform area when the plug-in is loaded
}  // namespace

// Replaces the chooser set before; passing null brings back the state in which
// comSymbWrite_chooseFromRanges returns TLLIB_ERROR.
void comSymbWrite_setRangeChooser(ComSymbWrite_RangeChooser chooser) { rangeChooser = chooser; }

int comSymbWrite_chooseFromRanges(TLLIB_SYMBOLOGYDIALOG* settings)
{
    // Going through the pointer lets the writers ask for a choice without depending on the dialog
    // code that supplies it.
    return rangeChooser ? rangeChooser(settings) : TLLIB_ERROR;
}
