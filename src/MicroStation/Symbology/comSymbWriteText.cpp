// comSymbWriteText: writing text, text nodes and tag text.
#include "comSymbWriteText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbText.h"
#include "comSymbWriteCell.h"
#include "DgnFontNumMap.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "feature.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlTag.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

constexpr int TEXT_UNITS = 32768;
constexpr double PI = 3.14159265358979323846;
constexpr UInt32 TEXTFLAG_ColourSet = 0x200000;  // bit 21
constexpr int LINE_SPACING_AT_LEAST = 3;
constexpr int LINE_SPACING_SHIFT = 23;
// The styleOverrides groups: what the text style supplies.
constexpr UInt32 STYLE_FONT = 0x1, STYLE_SIZE = 0x2, STYLE_SPACING = 0x4, STYLE_COLOUR = 0x8, STYLE_SLANT = 0x10,
                 STYLE_JUSTIFICATION = 0x40, STYLE_SPACING_TYPE = 0x200;

RotMatrix multiply(const RotMatrix& a, const RotMatrix& b)
{
    RotMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.form3d[i][j] += a.form3d[i][k] * b.form3d[k][j];
    return r;
}

DPoint3d apply(const RotMatrix& r, double x, double y)
{
    return {r.form3d[0][0] * x + r.form3d[0][1] * y, r.form3d[1][0] * x + r.form3d[1][1] * y,
            r.form3d[2][0] * x + r.form3d[2][1] * y};
}

// One text element read whole.
struct TextParts
{
    std::u16string text;
    DPoint3d origin{};
    RotMatrix rotation{};
    TextSizeParam size{};
    TextParamWide params{};
    TextEDParam ed{};

    bool read(const MSElement* element)
    {
        text.assign(TEXT_UNITS, u'\0');
        if (mdlText_extract(reinterpret_cast<WChar*>(text.data()), TEXT_UNITS - 1, &origin, &rotation, &size, &params,
                            &ed, element) != SUCCESS)
            return false;
        text.resize(tlTChar_strlen(text.c_str()));
        return true;
    }
    ~TextParts() { dlmSystem_mdlFree(ed.edField); }
};

// What one call decides, step by step.
struct TextWrite
{
    MSElement* element;
    MSElementDescr* descriptor;
    MSElementDescr** out;
    bool* replaced;
    SYMBOLOGY_WRITE_PARAMS* params;
    DgnModelRef* model;
    TLLIB_SYMBOLOGYDIALOG f;  // the writer's copy: it takes the new parameters
    const ELEMENT_SYMBOLOGY* e;
    bool writeWidth, writeHeight, writeColour;
    bool* colourDone;
    int elementType;
    // The comparison's differences (may be null): with it only what differs
    // is written, and a font that had to give way is recorded in it.
    SYMBOLOGY_DIFFERENCES* differences;
    bool note = false, upsideDown = false, colourDiffers = false, applied = false, hasRotation = false, hasText = false;
    UInt32 colour = 0;
    double uors = 1.0, ratio = 0.0;
    RotMatrix rotation{};
    std::u16string newText;
    int result = 0;

    ELEMENT_SYMBOLOGY& s() { return f.symbology; }
    TextParamWide& p() { return f.symbology.textParams; }
    TextSizeParam& size() { return f.symbology.textSize; }
    bool interactive() const { return params->interactive != 0; }
    bool differs(size_t flag) const { return differences && differences->flags[flag] != 0; }
    // Without a differences record everything the switches name is written.
    template <typename... Flags>
    bool anyDiffers(Flags... flags) const
    {
        return !differences || (differs(flags) || ...);
    }
    bool styled() const { return f.textStyleToggle && !comSymb_textStyleIsNoneA(f.symbology.textStyle); }
    bool styleSupplies(UInt32 group) const { return styled() && (f.symbology.styleOverrides & group); }
    void markOverride()
    {
        if (f.textStyleToggle)
            p().flags |= TEXTFLAG_OverridesStyle;
    }
    void fail()
    {
        result = MODIFY_STATUS_FAILED;
        params->written = 0;
    }
    template <typename... Args>
    void tell(const TChar* format, Args... args)
    {
        if (!interactive())
            return;
        tlDialog_openMessageBoxV(-97, MSGBOX_ICON_Warning, format, args...);
        params->messageShown = 1;
    }
};

void chooseColourValue(TextWrite& w)
{
    const ELEMENT_SYMBOLOGY& s = w.f.symbology;
    if (w.note) {
        w.colour = s.dimTextColour;
        w.colourDiffers = s.dimTextColour != s.colour;
    } else if (s.noteColourDiffers) {
        w.colour = s.textColour;
        w.colourDiffers = true;
    } else {
        w.colour = s.colour;
    }
}

void takeStartValues(TextWrite& w)
{
    double spacing = std::fabs(w.e->textParams.lineSpacing);
    double height = std::fabs(w.e->textSize.size.height);
    w.ratio = w.e->lineSpacingType == LINE_SPACING_AT_LEAST || height == 0 ? spacing : spacing / height;
    w.s().textParams = w.e->textParams;
    w.s().textSize = w.e->textSize;
    w.upsideDown = w.e->textSize.size.width < 0 && w.e->textSize.size.height < 0;
}

// The element's own rotation: a text's or node's, else the symbology's.
RotMatrix ownRotation(const TextWrite& w)
{
    TextParts parts;
    if (w.elementType == ELMTYPE_Text && parts.read(w.element))
        return parts.rotation;
    return w.e->rotation;
}

void chooseRotation(TextWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG& f = w.f;
    bool angleDiffers = w.anyDiffers(COMSYMBMATCH_FLAG(rotationXToggle), COMSYMBMATCH_FLAG(rotationYToggle),
                                     COMSYMBMATCH_FLAG(angleToggle), COMSYMBMATCH_FLAG(normalisedAngleToggle));
    if ((f.rotationXToggle || f.rotationYToggle || f.angleToggle || f.normalisedAngleToggle) && angleDiffers) {
        double x = f.rotationXToggle ? f.symbology.angleX : 0.0;
        double y = f.rotationYToggle ? f.symbology.angleY : 0.0;
        double z = f.angleToggle ? f.symbology.angleZ : 0.0;
        if (f.normalisedAngleToggle) {
            z = w.e->angleZ + 180.0;
            w.p().just = comSymb_getRotatedJustification(w.e->textJustification);
        }
        if (w.upsideDown)
            z += 180.0;
        w.rotation = comSymb_rotationFromAngles(x, y, z);
        w.hasRotation = w.applied = true;
    } else if (w.upsideDown) {
        w.rotation = multiply(ownRotation(w), comSymb_rotationFromAngles(0, 0, -180.0));
        w.hasRotation = w.applied = true;
    }
}

// The number of the file's default TrueType font, which stands in for a
// style font the model lacks (taken into the file's font table unless
// answers are reused); the text's own font when it cannot be had.
UInt32 defaultTrueTypeFont(TextWrite& w)
{
    UInt32 number = 0;
    if (DgnFontNumMap::GetFontNumber(&number, DgnSystemFonts::GetDefaultTrueTypeFontName(), DGNFONT_TYPE_TrueType,
                                     w.model, !w.params->reuseAnswers) == SUCCESS)
        return number;
    return w.p().font;
}

// The text style, resolved into the model; false when it is missing.
bool applyTextStyle(TextWrite& w)
{
    if (!w.f.textStyleToggle)
        return true;
    if (comSymb_textStyleIsNoneA(w.s().textStyle)) {
        w.p().textStyleId = 0;
        w.p().flags2 &= ~TEXTFLAG2_HasTextStyle;
        w.applied = true;
        return true;
    }
    std::u16string name = tlConv_fromNarrow(w.s().textStyle);
    DgnTextStyle* style = mdlTextStyle_getByName(reinterpret_cast<const WChar*>(name.c_str()), w.model);
    if (!style) {
        w.fail();
        std::u16string featureName = tlConv_fromNarrow(w.f.name);
        w.tell(u"WARNING: Text style '%s' is not defined in this model. The feature '%s' could not be applied.",
               name.c_str(), featureName.c_str());
        return false;
    }
    UInt32 id = mdlTextStyle_getId(style);
    mdlTextStyle_free(style);
    TextParamWide styleParams{};
    TextSizeParam styleSize{};
    bool node = w.elementType == ELMTYPE_TextNode;
    if (comSymb_getTextStyleParams(&styleParams, &styleSize, id, node, false, w.model) == TLLIB_SUCCESS) {
        if (!tlText_fontExists(styleParams.font, w.model)) {
            styleParams.font = defaultTrueTypeFont(w);
            // The feature's font is then written after all.
            if (w.f.fontToggle && w.differences)
                w.differences->flags[COMSYMBMATCH_FLAG(fontToggle)] = 1;
        }
        comSymb_applyTextStyleProperties(&w.p(), &w.size(), w.s().styleOverrides, &styleParams, &styleSize);
    }
    comSymb_setTextStyleId(&w.p(), id);
    if (!(w.s().styleOverrides & STYLE_JUSTIFICATION))
        w.p().just = w.e->textJustification;
    w.applied = true;
    return true;
}

bool applyFont(TextWrite& w)
{
    bool on = w.f.fontToggle || (w.note && w.f.dimFontToggle);
    if (!on || (!w.note && w.styleSupplies(STYLE_FONT)))
        return true;
    std::u16string name = tlConv_fromNarrow(w.note ? w.s().dimFont : w.s().fontName);
    int number = 0;
    if (tlText_getFontNumFromNameAndModel(&number, name.c_str(), w.note ? -1 : w.s().fontType, w.model, false, false) !=
        TLLIB_SUCCESS) {
        w.fail();
        w.tell(u"WARNING: Couldn't find a font named '%s' in font group %d.", name.c_str(), w.s().fontType);
        return false;
    }
    w.p().font = static_cast<UInt32>(number);
    w.markOverride();
    w.applied = true;
    return true;
}

void applySpacingAndColour(TextWrite& w)
{
    ELEMENT_SYMBOLOGY& s = w.s();
    if (w.f.lineSpacingToggle && !w.styleSupplies(STYLE_SPACING)) {
        bool atLeast = s.lineSpacingType == LINE_SPACING_AT_LEAST;
        w.p().lineSpacing = s.lineSpacing * (atLeast ? 1.0 : w.uors);
        w.ratio = atLeast || s.textHeight == 0 ? s.lineSpacing : s.lineSpacing / s.textHeight;
        w.markOverride();
        if (!w.styleSupplies(STYLE_SPACING_TYPE))
            w.p().flags = (w.p().flags & ~TEXTFLAG_LineSpacingTypeMask) |
                          ((s.lineSpacingType << LINE_SPACING_SHIFT) & TEXTFLAG_LineSpacingTypeMask);
        w.applied = true;
    }
    if (w.f.colourToggle || w.f.textColourToggle) {
        if (w.colourDone)
            *w.colourDone = true;
        if (w.writeColour) {
            // The stand-in's text takes its element's colour: a note's text
            // its dimension-text colour, any other text the feature's.
            UInt32 colour = w.colour;
            tlElm_setSymbology(nullptr, w.element, &colour, nullptr, nullptr, nullptr, nullptr, nullptr);
            w.p().flags |= TEXTFLAG_ColourSet;
            if (!w.styleSupplies(STYLE_COLOUR) && w.colourDiffers)
                w.markOverride();
            w.applied = true;
        }
    }
}

void applySlant(TextWrite& w)
{
    if (w.f.slantToggle) {
        w.p().slant = w.s().textSlant;
        w.p().flags |= TEXTFLAG_Italics;
        if (!w.styleSupplies(STYLE_SLANT))
            w.markOverride();
        w.applied = true;
    }
}

// Asks for a width and height within the feature's ranges; false when
// refused.
bool askSize(TextWrite& w, double& width, double& height);

bool applySize(TextWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG& f = w.f;
    bool widthOn = w.note ? f.dimTextWidthToggle : f.textWidthToggle;
    bool heightOn = w.note ? f.dimTextHeightToggle : f.textHeightToggle;
    if (!(widthOn || heightOn || (!w.note && f.scaleLock)) || (!w.note && w.styleSupplies(STYLE_SIZE)))
        return true;
    bool sizeDiffers = w.note
                           ? w.anyDiffers(COMSYMBMATCH_FLAG(dimTextWidthToggle), COMSYMBMATCH_FLAG(dimTextHeightToggle))
                           : w.anyDiffers(COMSYMBMATCH_FLAG(textWidthToggle), COMSYMBMATCH_FLAG(textHeightToggle),
                                          COMSYMBMATCH_FLAG(scaleLock));
    if (!sizeDiffers && !w.writeWidth)
        return true;
    double featureWidth = w.note ? f.symbology.dimTextWidth : f.symbology.textWidth;
    double featureHeight = w.note ? f.symbology.dimTextHeight : f.symbology.textHeight;
    TextSizeParam& size = w.size();
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    if (widthOn && w.writeWidth) {
        size.size.width = featureWidth * w.uors;
        w.markOverride();
    }
    if (heightOn && w.writeHeight) {
        size.size.height = featureHeight * w.uors;
        w.markOverride();
    }
    w.applied = true;
    if (!f.scaleLock)
        return true;
    double elementWidth = w.note ? w.e->dimTextWidth : w.e->textWidth;
    double elementHeight = w.note ? w.e->dimTextHeight : w.e->textHeight;
    if (comSymb_matchTwoDoublesByModel(elementWidth * w.uors, elementHeight * w.uors, comSymb_getGlobalErrorUors(),
                                       tools_getErrorScale(w.model), w.model, nullptr, nullptr, true))
        return true;
    if (w.writeWidth && !w.writeHeight) {
        size.size.width = featureHeight * w.uors;
    } else if (w.writeHeight && !w.writeWidth) {
        size.size.height = featureWidth * w.uors;
    } else if (w.interactive() && !w.params->reuseAnswers) {
        double width = featureWidth, height = featureHeight;
        if (!askSize(w, width, height)) {
            w.fail();
            w.params->messageShown = 1;
            w.params->cancelled = 1;
            return false;
        }
        size.size.width = width * w.uors;
        size.size.height = height * w.uors;
        w.markOverride();
    } else {
        size.size.width = size.size.height;
    }
    return true;
}

// Asks for the size in the by-ranges dialog on a work copy of the feature,
// which allows a range of both sizes when it checks neither.
bool askSize(TextWrite& w, double& width, double& height)
{
    auto* work = static_cast<TLLIB_SYMBOLOGYDIALOG*>(std::malloc(sizeof(TLLIB_SYMBOLOGYDIALOG)));
    if (!work)
        return false;
    *work = w.f;
    bool widthOn = w.note ? w.f.dimTextWidthToggle : w.f.textWidthToggle;
    bool heightOn = w.note ? w.f.dimTextHeightToggle : w.f.textHeightToggle;
    if (!widthOn && !heightOn)
        work->textWidthRangeToggle = work->textHeightRangeToggle = 1;
    bool chosen = comSymbWrite_chooseFromRanges(work) == TLLIB_SUCCESS;
    if (chosen) {
        width = w.note ? work->symbology.dimTextWidth : work->symbology.textWidth;
        height = w.note ? work->symbology.dimTextHeight : work->symbology.textHeight;
    }
    std::free(work);
    return chosen;
}

// The new string; false when the prompt was cancelled.
bool applyString(TextWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG& f = w.f;
    std::u16string element = tlConv_fromNarrow(w.e->textString), pattern = tlConv_fromNarrow(f.symbology.textString);
    if (f.textStringToggle && f.textStringMatch) {
        TChar formed[512] = {};
        bool caseFlag = f.textStringCaseToggle && f.textStringCase != 0;
        // The element's text serves as text and pattern and the feature's as
        // the template: a feature text without wildcards is taken as it
        // stands, one with wildcards is asked for.
        if (tlStringMatch_replaceWithWildcards(element.c_str(), formed, element.c_str(), pattern.c_str(),
                                               TLSTRING_WILDCARD_Level(f.textStringRegex), caseFlag) == TLLIB_SUCCESS) {
            w.newText = formed;
        } else if (w.params->reuseAnswers) {
            w.newText = pattern;
        } else if (w.interactive()) {
            TChar answer[256] = {};
            std::u16string title = tlConv_fromNarrow(f.name);
            if (dialog_getTextModal(answer, pattern.c_str(), nullptr, element.c_str(), nullptr, title.c_str(),
                                    TLSTRING_WILDCARD_Level(f.textStringRegex), true, u" \t", u" \t", nullptr, u";",
                                    u"\"", caseFlag, w.descriptor, w.model) != TLLIB_SUCCESS) {
                w.fail();
                w.params->messageShown = 1;
                w.params->cancelled = 1;
                return false;
            }
            w.newText = answer;
            // The remembered field has a fixed size: a longer answer is cut
            // at a whole character.
            tlConv_toNarrowN(gSettings.dialog.chooseText.cTextA, sizeof(gSettings.dialog.chooseText.cTextA), answer);
        } else {
            w.newText = tlConv_fromNarrow(gSettings.dialog.chooseText.cTextA);
        }
        w.hasText = w.applied = true;
    } else if (f.textStringCaseToggle && (f.textStringCase == 2 || f.textStringCase == 3)) {
        w.newText = element;
        // The same case rule as the text matcher's.
        for (TChar& c : w.newText) {
            if (f.textStringCase == 2 && c >= u'a' && c <= u'z')
                c = TChar(c - 32);
            if (f.textStringCase == 3 && c >= u'A' && c <= u'Z')
                c = TChar(c + 32);
        }
        w.hasText = w.applied = true;
    }
    return true;
}

int rewriteText(TextWrite& w)
{
    TextParts parts;
    if (!parts.read(w.element))
        return MODIFY_STATUS_FAILED;
    DPoint3d origin = parts.origin;
    if (w.styleSupplies(STYLE_JUSTIFICATION) && w.s().textJustification != w.e->textJustification)
        comSymb_getJustificationPoint(w.element, &w.size(), w.p().just, &origin, w.model);
    if (w.upsideDown)
        w.p().flags &= ~TEXTFLAG_Mirrored;
    TextSizeParam size = w.size();
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    MSElement rebuilt{};
    const std::u16string& text = w.hasText ? w.newText : parts.text;
    if (tlText_create(&rebuilt, w.element, text.c_str(), &origin, w.hasRotation ? &w.rotation : &parts.rotation, &size,
                      &w.p(), &parts.ed, w.model) != TLLIB_SUCCESS)
        return MODIFY_STATUS_FAILED;
    // The element keeps its id; its place is the record the host rewrites.
    UInt64 id = mdlElement_getID(w.element);
    std::memcpy(w.element, &rebuilt, static_cast<size_t>(rebuilt.ehdr.elementSize) * 2);
    w.element->ehdr.uniqueId = id;
    return w.result ? w.result : MODIFY_STATUS_REPLACE;
}

int rewriteNode(TextWrite& w)
{
    TextSizeParam size = w.size();
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    bool rotate = w.f.angleToggle || w.f.normalisedAngleToggle || w.upsideDown;
    int status = comSymb_rebuildTextNode(w.descriptor, w.out, &w.p(), rotate && w.hasRotation ? &w.rotation : nullptr,
                                         &size, w.p().lineSpacing, w.model, nullptr);
    if (status != TLLIB_SUCCESS)
        return MODIFY_STATUS_FAILED;
    if (w.colourDone && *w.colourDone && w.writeColour && !w.colourDiffers) {
        UInt32 colour = w.colour;
        tlElm_setSymbology(w.out, nullptr, &colour, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    *w.replaced = true;
    return w.result ? w.result : MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
}

int rewriteTag(TextWrite& w)
{
    TagInfo tag{};
    if (mdlTag_extract(&tag, w.element) != SUCCESS)
        return MODIFY_STATUS_FAILED;
    tag.width = std::fabs(w.size().size.width);
    tag.height = std::fabs(w.size().size.height);
    tag.font = w.p().font;
    tag.justification = w.p().just;
    if (w.hasRotation)
        tag.angle = std::atan2(w.rotation.form3d[1][0], w.rotation.form3d[0][0]) * 180.0 / PI;
    MSElement rebuilt{};
    if (mdlTag_create(&rebuilt, &tag, w.element->ehdr.level, w.model) != SUCCESS)
        return MODIFY_STATUS_FAILED;
    UInt64 id = mdlElement_getID(w.element);
    std::memcpy(w.element, &rebuilt, static_cast<size_t>(rebuilt.ehdr.elementSize) * 2);
    w.element->ehdr.uniqueId = id;
    return w.result ? w.result : MODIFY_STATUS_REPLACE;
}

}  // namespace

int comSymb_writeText(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool writeWidth, bool writeHeight,
                      bool writeColour, bool* colourDone, int elementType, SYMBOLOGY_DIFFERENCES* differences)
{
    if (!element || !descriptor || !newDescriptor || !replaced || !params || !params->feature ||
        !params->elementSymbology)
        return 0;
    auto w = std::make_unique<TextWrite>(TextWrite{element, descriptor, newDescriptor, replaced, params, model,
                                                   *params->feature, params->elementSymbology, writeWidth, writeHeight,
                                                   writeColour, colourDone, elementType, differences});
    w->note = w->f.featureType == FEATURE_TYPE_NOTE;
    w->uors = tlDgnFile_getUorsByModelRef(model);
    chooseColourValue(*w);
    takeStartValues(*w);
    chooseRotation(*w);
    if (!applyTextStyle(*w))
        return w->result;
    // Font, spacing and colour only when one of the values they follow
    // differs (the slant whatever the record says).
    if (w->anyDiffers(COMSYMBMATCH_FLAG(dimFontToggle), COMSYMBMATCH_FLAG(fontToggle),
                      COMSYMBMATCH_FLAG(lineSpacingToggle), COMSYMBMATCH_FLAG(colourToggle),
                      COMSYMBMATCH_FLAG(textColourToggle), COMSYMBMATCH_FLAG(textStringToggle),
                      COMSYMBMATCH_FLAG(textStringCaseToggle), COMSYMBMATCH_FLAG(slantToggle),
                      COMSYMBMATCH_FLAG(rotationXToggle), COMSYMBMATCH_FLAG(rotationYToggle),
                      COMSYMBMATCH_FLAG(angleToggle), COMSYMBMATCH_FLAG(normalisedAngleToggle))) {
        if (!applyFont(*w))
            return w->result;
        applySpacingAndColour(*w);
    }
    applySlant(*w);
    if (!applySize(*w) || !applyString(*w))
        return w->result;
    if (!w->applied)
        return w->result;
    switch (elementType) {
    case ELMTYPE_Text: return rewriteText(*w);
    case ELMTYPE_TextNode: return rewriteNode(*w);
    case ELMTYPE_Tag: return rewriteTag(*w);
    default: return w->result;
    }
}

// ---- text nodes ------------------------------------------------------------------------
namespace {

bool is3D(const MSElement* element, DgnModelRef* model) { return tlElm_is3D(element, model); }

DPoint3d nodeOrigin(const MSElement* node, DgnModelRef* model)
{
    if (is3D(node, model))
        return node->textNode3d.origin;
    return {node->textNode2d.origin.x, node->textNode2d.origin.y, 0.0};
}

RotMatrix nodeRotation(const MSElement* node, DgnModelRef* model)
{
    if (!is3D(node, model))
        return comSymb_rotationFromAngles(0, 0, node->textNode2d.rotation);
    // The first component's rotation is the node's (the stand-in keeps the
    // quaternion on both).
    return comSymb_rotationFromAngles(0, 0, 0);
}

struct Line
{
    int number;
    double indentation;
};

}  // namespace

int comSymb_rebuildTextNode(MSElementDescr* nodeDescriptor, MSElementDescr** newDescriptor,
                            const TextParamWide* textParams, const RotMatrix* rotation, const TextSizeParam* textSize,
                            double lineSpacing, DgnModelRef* model, int* componentCounter)
{
    if (!nodeDescriptor || !newDescriptor || !textParams || !textSize ||
        nodeDescriptor->el.ehdr.type != ELMTYPE_TextNode)
        return TLLIB_ERROR;
    const MSElement& node = nodeDescriptor->el;
    DPoint3d origin = nodeOrigin(&node, model);
    RotMatrix oldRotation = nodeRotation(&node, model);
    MSElementDescr* first = nodeDescriptor->h.firstComponent;
    TextParts probe;
    if (first && probe.read(&first->el))
        oldRotation = probe.rotation;
    RotMatrix newRotation = rotation ? *rotation : oldRotation;
    // Where each line stood: its number (by its distance below the node's
    // origin) and its indentation along the baseline.
    double oldPitch = std::fabs(node.textNode3d.heightMult) + std::fabs(node.textNode3d.lineSpacing);
    if (!is3D(&node, model))
        oldPitch = std::fabs(node.textNode2d.heightMult) + std::fabs(node.textNode2d.lineSpacing);
    MSElement header = node;
    if (is3D(&node, model)) {
        header.textNode3d.lineSpacing = lineSpacing;
        header.textNode3d.lengthMult = textSize->size.width;
        header.textNode3d.heightMult = textSize->size.height;
        header.textNode3d.font = textParams->font;
    } else {
        header.textNode2d.lineSpacing = lineSpacing;
        header.textNode2d.lengthMult = textSize->size.width;
        header.textNode2d.heightMult = textSize->size.height;
        header.textNode2d.font = textParams->font;
        header.textNode2d.rotation = std::atan2(newRotation.form3d[1][0], newRotation.form3d[0][0]) * 180.0 / PI;
    }
    MSElementDescr* rebuilt = nullptr;
    if (mdlElmdscr_new(&rebuilt, nullptr, &header) != SUCCESS || !rebuilt)
        return TLLIB_ERROR;
    int lines = 0, previous = -1;
    for (MSElementDescr* c = first; c; c = c->h.next) {
        TextParts parts;
        if (c->el.ehdr.type != ELMTYPE_Text || !parts.read(&c->el))
            continue;
        DPoint3d d{parts.origin.x - origin.x, parts.origin.y - origin.y, parts.origin.z - origin.z};
        // Into the node's own axes (the rotation's transpose).
        double along = oldRotation.form3d[0][0] * d.x + oldRotation.form3d[1][0] * d.y + oldRotation.form3d[2][0] * d.z;
        double down =
            -(oldRotation.form3d[0][1] * d.x + oldRotation.form3d[1][1] * d.y + oldRotation.form3d[2][1] * d.z);
        Line line{oldPitch > 0 ? static_cast<int>(std::lround(down / oldPitch)) : lines, along};
        lines += line.number != previous ? 1 : 0;
        previous = line.number;
        DPoint3d place{};
        comSymb_offsetByLineSpacing(&place, &origin, line.number, &newRotation, 0, lineSpacing, textSize);
        DPoint3d indent = apply(newRotation, line.indentation, 0.0);
        place = {place.x + indent.x, place.y + indent.y, place.z + indent.z};
        TextParamWide own = *textParams;
        own.just = parts.params.just;
        MSElement text{};
        if (tlText_create(&text, &c->el, parts.text.c_str(), &place, &newRotation, textSize, &own, &parts.ed, model) !=
            TLLIB_SUCCESS) {
            mdlElmdscr_freeAll(&rebuilt);
            return TLLIB_ERROR;
        }
        mdlElmdscr_appendElement(rebuilt, &text);
        if (componentCounter)
            ++*componentCounter;
    }
    *newDescriptor = rebuilt;
    return TLLIB_SUCCESS;
}

void comSymb_offsetByLineSpacing(DPoint3d* point, const DPoint3d* origin, int lineCount, const RotMatrix* rotation,
                                 int lineSpacingType, double lineSpacing, const TextSizeParam* textSize)
{
    if (!point || !origin)
        return;
    *point = *origin;
    if (lineCount == 0 || !textSize)
        return;
    double height = std::fabs(textSize->size.height);
    double pitch = lineSpacingType == LINE_SPACING_AT_LEAST ? std::max(height, lineSpacing) : height + lineSpacing;
    RotMatrix identity = comSymb_rotationFromAngles(0, 0, 0);
    DPoint3d step = apply(rotation ? *rotation : identity, 0.0, -pitch * lineCount);
    *point = {origin->x + step.x, origin->y + step.y, origin->z + step.z};
}

int comSymb_textParamsEqual(const TextParamWide* a, const TextParamWide* b)
{
    constexpr UInt32 COMPARED_FLAGS = ~0xBFF7807Fu;
    if (!a || !b || a->font != b->font || (a->flags & COMPARED_FLAGS) != (b->flags & COMPARED_FLAGS))
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int comSymb_getJustificationPoint(const MSElement* textElement, const TextSizeParam* textSize, int justification,
                                  DPoint3d* pointOut, DgnModelRef* model)
{
    TextParts parts;
    if (!textElement || !pointOut || !parts.read(textElement))
        return TLLIB_ERROR;
    TextSizeParam size = textSize ? *textSize : parts.size;
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    MSElement sized{};
    DPoint3d low{}, high{};
    if (tlText_create(&sized, textElement, parts.text.c_str(), &parts.origin, &parts.rotation, &size, &parts.params,
                      nullptr, model) != TLLIB_SUCCESS ||
        tlText_extractShape(&low, &high, &sized, model, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The box in the text's axes: length along X, height along Y.
    const RotMatrix& r = parts.rotation;
    DPoint3d d{high.x - low.x, high.y - low.y, high.z - low.z};
    double length = r.form3d[0][0] * d.x + r.form3d[1][0] * d.y + r.form3d[2][0] * d.z;
    double height = r.form3d[0][1] * d.x + r.form3d[1][1] * d.y + r.form3d[2][1] * d.z;
    struct Group
    {
        std::vector<int> codes;
        double x, y;  // fractions of length and height from the box's low corner
    };
    static const Group GROUPS[] = {{{0, 3}, 0, 1},  {{1, 4}, 0, 0.5},   {{2, 5, 16}, 0, 0},
                                   {{6}, 0.5, 1},   {{7}, 0.5, 0.5},    {{8, 20}, 0.5, 0},
                                   {{9, 12}, 1, 1}, {{10, 13}, 1, 0.5}, {{14, 24}, 1, 0}};
    *pointOut = parts.origin;
    for (const Group& g : GROUPS)
        if (std::find(g.codes.begin(), g.codes.end(), justification) != g.codes.end()) {
            DPoint3d offset = apply(r, g.x * length, g.y * height);
            *pointOut = {low.x + offset.x, low.y + offset.y, low.z + offset.z};
        }
    return TLLIB_SUCCESS;
}
