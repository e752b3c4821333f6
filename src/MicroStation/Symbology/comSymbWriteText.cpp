// comSymbWriteText: writing text, text nodes and tag text.
#include "comSymbWriteText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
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
#include "mdlLinkage.h"
#include "mdlTag.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msTcb.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

// Buffer length in UTF-16 units for one element's text. TextParts::read offers the host one unit
// less, so the last one stays a terminator.
constexpr int TEXT_UNITS = 32768;
constexpr double PI = 3.14159265358979323846;
// Marks the text as having a colour of its own. It is also one of the bits in RUN_OWN_FLAGS, so a
// node's runs keep their own setting of it.
constexpr UInt32 TEXTFLAG_ColourSet = 0x200000;  // bit 21
constexpr int LINE_SPACING_AT_LEAST = 3;
// The line spacing type is stored inside the text flags from bit 23 upwards. Type 3, for example,
// is stored as 3 << 23 = 0x1800000, and is read back by masking first and then shifting right.
constexpr int LINE_SPACING_SHIFT = 23;
// The styleOverrides groups: what the text style supplies.
constexpr UInt32 STYLE_FONT = 0x1, STYLE_SIZE = 0x2, STYLE_SPACING = 0x4, STYLE_COLOUR = 0x8, STYLE_SLANT = 0x10,
                 STYLE_JUSTIFICATION = 0x40, STYLE_SPACING_TYPE = 0x200;

// With column vectors, as in apply, the product turns by b first and then by a.
RotMatrix multiply(const RotMatrix& a, const RotMatrix& b)
{
    // The zero start matters, because the innermost loop only adds to each cell.
    RotMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.form3d[i][j] += a.form3d[i][k] * b.form3d[k][j];
    return r;
}

// Turns a point of the text plane: its third coordinate counts as 0, so the matrix's third column
// is not needed.
DPoint3d apply(const RotMatrix& r, double x, double y)
{
    return {r.form3d[0][0] * x + r.form3d[0][1] * y, r.form3d[1][0] * x + r.form3d[1][1] * y,
            r.form3d[2][0] * x + r.form3d[2][1] * y};
}

// One text element read whole.
struct TextParts
{
    // Holds the full zeroed buffer while the host fills it. After a successful read it has exactly
    // the length of the text, without a terminator counted in.
    std::u16string text;
    DPoint3d origin{};
    RotMatrix rotation{};
    TextSizeParam size{};
    TextParamWide params{};
    TextEDParam ed{};

    // On false the members are not usable: the text still has the buffer's length. The callers
    // then give up on the element, fall back to other values, or carry the component over unread.
    bool read(const MSElement* element)
    {
        text.assign(TEXT_UNITS, u'\0');
        if (mdlText_extract(reinterpret_cast<WChar*>(text.data()), TEXT_UNITS - 1, &origin, &rotation, &size, &params,
                            &ed, element) != SUCCESS)
            return false;
        text.resize(tlTChar_strlen(text.c_str()));
        return true;
    }
    // The edit-field data belongs to this object. A copied TextParts would free the same block
    // twice, so the parts are kept as locals or inside an OldRun held by unique_ptr.
    ~TextParts() { dlmSystem_mdlFree(ed.edField); }
};

// What one call decides, step by step.
struct TextWrite
{
    // The members from here to differences are filled by position in comSymb_writeText, so their
    // order has to match the list there. The ones after them start from their defaults.
    MSElement* element;
    MSElementDescr* descriptor;
    MSElementDescr** out;
    bool* replaced;
    SYMBOLOGY_WRITE_PARAMS* params;
    DgnModelRef* model;
    TLLIB_SYMBOLOGYDIALOG f;  // the writer's copy: it takes the new parameters
    const ELEMENT_SYMBOLOGY* e;
    // The caller's decision for each value. A feature's switch alone is not enough: applySize, for
    // example, sets a width only when both the switch and writeWidth are on.
    bool writeWidth, writeHeight, writeColour;
    bool* colourDone;
    int elementType;
    // The comparison's differences (may be null): with it only what differs
    // is written, and a font that had to give way is recorded in it.
    SYMBOLOGY_DIFFERENCES* differences;
    // applied is the gate to the rewrite: each step that has something to write sets it, and
    // comSymb_writeText leaves the element's text alone when it is still false.
    bool note = false, upsideDown = false, colourDiffers = false, applied = false, hasRotation = false, hasText = false;
    UInt32 colour = 0;
    // uors turns the feature's sizes into the file's units. ratio is line spacing per text height,
    // or the plain spacing for the at-least type.
    double uors = 1.0, ratio = 0.0;
    RotMatrix rotation{};
    TextParamWide styleParams{};  // the text style's own, when it was read
    bool haveStyleParams = false;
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
        // Takes COMSYMBMATCH_FLAG indices. With a record, one differing flag among them is enough
        // for true.
        return !differences || (differs(flags) || ...);
    }
    // A feature can have the style switch on and name no style. That counts as unstyled here,
    // though markOverride looks at the switch alone.
    bool styled() const { return f.textStyleToggle && !comSymb_textStyleIsNoneA(f.symbology.textStyle); }
    // When this holds for a group, the step for that group leaves the style's value in place. With
    // STYLE_FONT set, for example, applyFont returns without looking up the feature's font.
    bool styleSupplies(UInt32 group) const { return styled() && (f.symbology.styleOverrides & group); }
    // Records that a value now departs from the text style. It does nothing when the feature does
    // not handle text styles.
    void markOverride()
    {
        if (f.textStyleToggle)
            p().flags |= TEXTFLAG_OverridesStyle;
    }
    // Callers return false right after this, which makes comSymb_writeText stop and hand back
    // result.
    void fail()
    {
        result = MODIFY_STATUS_FAILED;
        params->written = 0;
    }
    // Silent unless the call is interactive, and then messageShown stays untouched too. The format
    // takes UTF-16 strings, so narrow names are converted before they are passed.
    template <typename... Args>
    void tell(const TChar* format, Args... args)
    {
        if (!interactive())
            return;
        tlDialog_openMessageBoxV(-97, MSGBOX_ICON_Warning, format, args...);
        params->messageShown = 1;
    }
};

// Settles the colour before any step needs it. A note with dimTextColour 3 and colour 0 gives
// colour 3 and colourDiffers true; when both are 3, colourDiffers stays false. The flag later
// decides on the override mark and on colouring a rebuilt node's descriptor.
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

// Seeds the working copy with the element's own values, so whatever no later step changes is
// written back as it was. This has to run before the rotation, style, font and size steps, which
// all work on these values.
void takeStartValues(TextWrite& w)
{
    double spacing = std::fabs(w.e->textParams.lineSpacing);
    double height = std::fabs(w.e->textSize.size.height);
    // A spacing of 150 on a height of 100 gives the ratio 1.5. A zero height would divide by zero,
    // so the spacing itself is taken.
    w.ratio = w.e->lineSpacingType == LINE_SPACING_AT_LEAST || height == 0 ? spacing : spacing / height;
    w.s().textParams = w.e->textParams;
    w.s().textSize = w.e->textSize;
    // Both sizes negative draw the text turned by half a turn. The later steps write positive
    // sizes, so chooseRotation has to put that half turn into the rotation instead.
    w.upsideDown = w.e->textSize.size.width < 0 && w.e->textSize.size.height < 0;
}

// The element's own rotation: a text's or node's, else the symbology's.
RotMatrix ownRotation(const TextWrite& w)
{
    // The element is read only when it is a plain text. A node, a tag or an unreadable text uses
    // the rotation held in the element's symbology.
    TextParts parts;
    if (w.elementType == ELMTYPE_Text && parts.read(w.element))
        return parts.rotation;
    return w.e->rotation;
}

// Leaves hasRotation false when neither the feature nor negative sizes ask for a turn, and the
// writers then keep the element's own rotation.
void chooseRotation(TextWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG& f = w.f;
    bool angleDiffers = w.anyDiffers(COMSYMBMATCH_FLAG(rotationXToggle), COMSYMBMATCH_FLAG(rotationYToggle),
                                     COMSYMBMATCH_FLAG(angleToggle), COMSYMBMATCH_FLAG(normalisedAngleToggle));
    if ((f.rotationXToggle || f.rotationYToggle || f.angleToggle || f.normalisedAngleToggle) && angleDiffers) {
        // An axis whose switch is off gets 0 and not the element's angle: with only angleToggle
        // on, the X and Y angles become 0.
        double x = f.rotationXToggle ? f.symbology.angleX : 0.0;
        double y = f.rotationYToggle ? f.symbology.angleY : 0.0;
        double z = f.angleToggle ? f.symbology.angleZ : 0.0;
        // Normalising outranks the feature's Z angle: an element at 170 degrees goes to 350. The
        // justification is exchanged with the turn.
        if (f.normalisedAngleToggle) {
            z = w.e->angleZ + 180.0;
            w.p().just = comSymb_getRotatedJustification(w.e->textJustification);
        }
        // Makes up for the signs that are dropped from the sizes. The sum may pass 360, which
        // gives the same rotation.
        if (w.upsideDown)
            z += 180.0;
        w.rotation = comSymb_rotationFromAngles(x, y, z);
        w.hasRotation = w.applied = true;
    } else if (w.upsideDown) {
        // The half turn is the right-hand factor, so it happens in the text's own axes before the
        // element's own rotation is applied.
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
    // At this point p() still holds the element's font from takeStartValues, because the style's
    // values have not been merged in yet.
    return w.p().font;
}

// The text style, resolved into the model; false when it is missing.
bool applyTextStyle(TextWrite& w)
{
    // A feature without the style switch is no failure: the element's own style settings stay as
    // they are.
    if (!w.f.textStyleToggle)
        return true;
    // Naming no style detaches the element from its style: the id and the flag are cleared
    // together, and the other text parameters stay.
    if (comSymb_textStyleIsNoneA(w.s().textStyle)) {
        w.p().textStyleId = 0;
        w.p().flags2 &= ~TEXTFLAG2_HasTextStyle;
        w.applied = true;
        return true;
    }
    std::u16string name = tlConv_fromNarrow(w.s().textStyle);
    DgnTextStyle* style = mdlTextStyle_getByName(reinterpret_cast<const WChar*>(name.c_str()), w.model);
    // A missing style stops the whole write and not just this step, since the later steps rely on
    // what the style is meant to supply.
    if (!style) {
        w.fail();
        std::u16string featureName = tlConv_fromNarrow(w.f.name);
        w.tell(u"WARNING: Text style '%s' is not defined in this model. The feature '%s' could not be applied.",
               name.c_str(), featureName.c_str());
        return false;
    }
    UInt32 id = mdlTextStyle_getId(style);
    // Only the id is needed from here on, so the style is released before any of the later
    // returns.
    mdlTextStyle_free(style);
    TextParamWide styleParams{};
    TextSizeParam styleSize{};
    bool node = w.elementType == ELMTYPE_TextNode;
    if (comSymb_getTextStyleParams(&styleParams, &styleSize, id, node, false, w.model) == TLLIB_SUCCESS) {
        w.styleParams = styleParams;
        w.haveStyleParams = true;
        if (!tlText_fontExists(styleParams.font, w.model)) {
            styleParams.font = defaultTrueTypeFont(w);
            // The feature's font is then written after all.
            if (w.f.fontToggle && w.differences)
                w.differences->flags[COMSYMBMATCH_FLAG(fontToggle)] = 1;
        }
        // Merges the style's values into the working parameters and size, guided by
        // styleOverrides. The steps after this one add the feature's values on top, so the style
        // must come first.
        comSymb_applyTextStyleProperties(&w.p(), &w.size(), w.s().styleOverrides, &styleParams, &styleSize);
    }
    // The id is set even when the style's parameters could not be read, so the element is still
    // tied to the style.
    comSymb_setTextStyleId(&w.p(), id);
    // Without the justification group the element's justification is put back, whatever the merge
    // left there.
    if (!(w.s().styleOverrides & STYLE_JUSTIFICATION))
        w.p().just = w.e->textJustification;
    w.applied = true;
    return true;
}

// True also means that there was nothing to do; false means an unknown font, which ends the write.
// A note takes dimFont when either font switch is on, and the style's font does not hold it back.
bool applyFont(TextWrite& w)
{
    bool on = w.f.fontToggle || (w.note && w.f.dimFontToggle);
    if (!on || (!w.note && w.styleSupplies(STYLE_FONT)))
        return true;
    std::u16string name = tlConv_fromNarrow(w.note ? w.s().dimFont : w.s().fontName);
    int number = 0;
    // A note's font is looked up with -1 in place of a font type, any other text's with the type
    // stored in the feature.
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

// Spacing and colour are settled separately. A style that supplies the spacing stops the first
// part and leaves the second part running.
void applySpacingAndColour(TextWrite& w)
{
    ELEMENT_SYMBOLOGY& s = w.s();
    if (w.f.lineSpacingToggle && !w.styleSupplies(STYLE_SPACING)) {
        bool atLeast = s.lineSpacingType == LINE_SPACING_AT_LEAST;
        // An at-least spacing is stored unscaled, the other types in file units. With spacing 3,
        // text height 2 and 1000 units, the parameters get 3000 and the ratio is 1.5; for the
        // at-least type both are 3.
        w.p().lineSpacing = s.lineSpacing * (atLeast ? 1.0 : w.uors);
        w.ratio = atLeast || s.textHeight == 0 ? s.lineSpacing : s.lineSpacing / s.textHeight;
        w.markOverride();
        // The old type bits are cleared before the new ones go in, as otherwise the two types
        // would be mixed by the OR.
        if (!w.styleSupplies(STYLE_SPACING_TYPE))
            w.p().flags = (w.p().flags & ~TEXTFLAG_LineSpacingTypeMask) |
                          ((s.lineSpacingType << LINE_SPACING_SHIFT) & TEXTFLAG_LineSpacingTypeMask);
        w.applied = true;
    }
    if (w.f.colourToggle || w.f.textColourToggle) {
        // Reports that the colour was dealt with even when writeColour is false and nothing is
        // written. rewriteNode reads the same flag, but checks writeColour as well.
        if (w.colourDone)
            *w.colourDone = true;
        if (w.writeColour) {
            // The stand-in's text takes its element's colour: a note's text
            // its dimension-text colour, any other text the feature's.
            UInt32 colour = w.colour;
            tlElm_setSymbology(nullptr, w.element, &colour, nullptr, nullptr, nullptr, nullptr, nullptr);
            w.p().flags |= TEXTFLAG_ColourSet;
            // A text colour equal to the feature's own is no departure from the style, so it
            // leaves the override mark alone.
            if (!w.styleSupplies(STYLE_COLOUR) && w.colourDiffers)
                w.markOverride();
            w.applied = true;
        }
    }
}

// Unlike the font and spacing steps, this writes the feature's slant even when the style supplies
// one. The style only decides whether an override is marked. The italics flag is set for any
// slant, 0 included.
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

// Works in two stages: first the feature's sizes are taken where allowed, then a scale lock makes
// width and height agree. False comes only from a refused question.
bool applySize(TextWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG& f = w.f;
    bool widthOn = w.note ? f.dimTextWidthToggle : f.textWidthToggle;
    bool heightOn = w.note ? f.dimTextHeightToggle : f.textHeightToggle;
    // Scale lock alone brings in an ordinary text but not a note, and a style that supplies the
    // size stops an ordinary text but not a note.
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
    // Signs go before the feature's values come in. An upside-down text does not lose its half
    // turn, because chooseRotation has already taken it over.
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
    // The sizes are compared in file units, within the model's tolerance. When the element's width
    // and height already agree, the lock asks for nothing more.
    if (comSymb_matchTwoDoublesByModel(elementWidth * w.uors, elementHeight * w.uors, comSymb_getGlobalErrorUors(),
                                       tools_getErrorScale(w.model), w.model, nullptr, nullptr, true))
        return true;
    // With one size to write, it takes the feature's other size. If only the width is written, a
    // feature height of 2.5 at 1000 units gives a width of 2500.
    if (w.writeWidth && !w.writeHeight) {
        size.size.width = featureHeight * w.uors;
    } else if (w.writeHeight && !w.writeWidth) {
        size.size.height = featureWidth * w.uors;
    } else if (w.interactive() && !w.params->reuseAnswers) {
        double width = featureWidth, height = featureHeight;
        // A refusal is flagged both as cancelled and as already shown, and applySize then ends the
        // whole write.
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
        // Without anyone to ask, or when answers are reused, the height wins: 2000 by 2500 becomes
        // 2500 by 2500.
        size.size.width = size.size.height;
    }
    return true;
}

// Asks for the size in the by-ranges dialog on a work copy of the feature,
// which allows a range of both sizes when it checks neither.
bool askSize(TextWrite& w, double& width, double& height)
{
    // On failure or refusal width and height keep the values the caller put in. The copy is freed
    // on the one path that follows the allocation.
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
    // Has two separate jobs: forming a new string from the feature's text, or, when no text is to
    // be matched, changing only the case of the element's own. True with hasText false leaves the
    // string as it is.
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
            // The feature's text is taken literally here, wildcard characters included, and
            // without a question.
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
            // Neither asked nor reusing: the last answer given interactively is used, as it was
            // stored in the settings below its size limit.
            w.newText = tlConv_fromNarrow(gSettings.dialog.chooseText.cTextA);
        }
        w.hasText = w.applied = true;
    } else if (f.textStringCaseToggle && (f.textStringCase == 2 || f.textStringCase == 3)) {
        // Case 2 means capitals and 3 small letters; other codes change nothing here.
        w.newText = element;
        // The same case rule as the text matcher's.
        for (TChar& c : w.newText) {
            // Only the 26 plain Latin letters change, by the fixed distance of 32: 'a' (97)
            // becomes 'A' (65), while accented letters stay.
            if (f.textStringCase == 2 && c >= u'a' && c <= u'z')
                c = TChar(c - 32);
            if (f.textStringCase == 3 && c >= u'A' && c <= u'Z')
                c = TChar(c + 32);
        }
        w.hasText = w.applied = true;
    }
    return true;
}

// Builds a fresh text from the old one's content and the working parameters, then copies it over
// the element in place. Until that copy succeeds, the old text is still whole.
int rewriteText(TextWrite& w)
{
    TextParts parts;
    if (!parts.read(w.element))
        return MODIFY_STATUS_FAILED;
    DPoint3d origin = parts.origin;
    // A new justification measured from the old origin would shift the text. The origin is
    // therefore moved to the matching point of the old text's box at the new size; if that fails,
    // origin keeps its old value.
    if (w.styleSupplies(STYLE_JUSTIFICATION) && w.s().textJustification != w.e->textJustification)
        comSymb_getJustificationPoint(w.element, &w.size(), w.p().just, &origin, COMSYMB_LINE_LAST, nullptr, nullptr,
                                      nullptr, w.model);
    // The half turn now lies in the rotation, so a mirrored flag left over would be applied on top
    // of it.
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
    // The element's size counts 16-bit words, hence the factor 2 for bytes.
    std::memcpy(w.element, &rebuilt, static_cast<size_t>(rebuilt.ehdr.elementSize) * 2);
    w.element->ehdr.uniqueId = id;
    // Only fail() sets result, and each step that calls it ends the write, so a rewrite that gets
    // here normally reports the replacement.
    return w.result ? w.result : MODIFY_STATUS_REPLACE;
}

// A node cannot be rewritten in place, as its runs are components of their own. A new descriptor
// goes to the caller through out, and replaced is set only after the rebuild succeeded.
int rewriteNode(TextWrite& w)
{
    TextSizeParam size = w.size();
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    // The X and Y switches alone do not turn a node: the rebuild then gets no rotation and keeps
    // the node's own.
    bool rotate = w.f.angleToggle || w.f.normalisedAngleToggle || w.upsideDown;
    int status = comSymb_rebuildTextNode(w.descriptor, w.out, &w.p(), rotate && w.hasRotation ? &w.rotation : nullptr,
                                         &size, w.p().lineSpacing, w.ratio,
                                         w.haveStyleParams ? &w.styleParams : nullptr, w.model, nullptr);
    if (status != TLLIB_SUCCESS)
        return MODIFY_STATUS_FAILED;
    // Puts the colour on the new descriptor only when it equals the feature's colour. A separate
    // text colour is not applied here.
    if (w.colourDone && *w.colourDone && w.writeColour && !w.colourDiffers) {
        UInt32 colour = w.colour;
        tlElm_setSymbology(w.out, nullptr, &colour, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    *w.replaced = true;
    return w.result ? w.result : MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
}

// Starts from the tag's extracted data and changes only size, font, justification and, if asked
// for, angle. Everything else in the tag's data goes back as it was read.
int rewriteTag(TextWrite& w)
{
    TagInfo tag{};
    if (mdlTag_extract(&tag, w.element) != SUCCESS)
        return MODIFY_STATUS_FAILED;
    tag.width = std::fabs(w.size().size.width);
    tag.height = std::fabs(w.size().size.height);
    tag.font = w.p().font;
    tag.justification = w.p().just;
    // A tag stores one angle in degrees, so the direction of the baseline is taken from the
    // matrix's first column. Entries 1 for [1][0] and 0 for [0][0] give 90.
    if (w.hasRotation)
        tag.angle = std::atan2(w.rotation.form3d[1][0], w.rotation.form3d[0][0]) * 180.0 / PI;
    MSElement rebuilt{};
    if (mdlTag_create(&rebuilt, &tag, w.element->ehdr.level, w.model) != SUCCESS)
        return MODIFY_STATUS_FAILED;
    // As in rewriteText, the id must be saved before the copy and put back after it.
    UInt64 id = mdlElement_getID(w.element);
    std::memcpy(w.element, &rebuilt, static_cast<size_t>(rebuilt.ehdr.elementSize) * 2);
    w.element->ehdr.uniqueId = id;
    return w.result ? w.result : MODIFY_STATUS_REPLACE;
}

}  // namespace

// Returns 0 when there is nothing to write or a needed argument is null. The steps work on a
// private copy of the feature, so the caller's feature keeps its own parameters.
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
    // note has to be known first, as it chooses between the dimension-text values and the ordinary
    // ones in nearly every step below. uors is needed from the spacing step on.
    w->note = w->f.featureType == FEATURE_TYPE_NOTE;
    w->uors = tlDgnFile_getUorsByModelRef(model);
    chooseColourValue(*w);
    // This order is needed: the start values set upsideDown, which chooseRotation reads, and they
    // would overwrite a justification that chooseRotation had already changed.
    takeStartValues(*w);
    chooseRotation(*w);
    // Has to come before the check of the record below, because a style font that the model lacks
    // sets the font's flag there.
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
    // Size checks the record for itself, with its own flags, and the string does not look at the
    // record at all. That is why both stand outside the block above.
    if (!applySize(*w) || !applyString(*w))
        return w->result;
    // No step had anything to write, so the element is not rebuilt and result is still 0.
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

constexpr UInt16 DEPENDENCY_LINKAGE_ID = 10009;
// Bits 21, 23, 24 and 28. Bit 21 is TEXTFLAG_ColourSet; rebuildRun takes these from the old run
// and all the others from the new parameters.
constexpr UInt32 RUN_OWN_FLAGS = 0x11A00000;  // the flag bits a run keeps through a rebuild
// Counted in UTF-16 units without the terminator, for which the buffer has one unit more.
constexpr size_t WHITE_SPACE_LIMIT = 64;
// The justifications with which the first run keeps its own origin.
constexpr int OWN_ORIGIN_JUSTIFICATIONS[] = {1, 2, 7, 8, 13, 14, 16, 20, 24};

// A point's place in the axes of a rotation (along the baseline, upwards),
// from an origin, and back.
DPoint3d intoAxes(const RotMatrix& r, const DPoint3d& origin, const DPoint3d& p)
{
    DPoint3d d{p.x - origin.x, p.y - origin.y, p.z - origin.z};
    // Multiplies by the transpose, which undoes the matrix only when it is a pure rotation. With a
    // quarter turn, origin (10, 10) and point (10, 13) give 3 along and 0 up. The depth is
    // dropped, so fromAxes returns a point in the plane through the origin.
    return {r.form3d[0][0] * d.x + r.form3d[1][0] * d.y + r.form3d[2][0] * d.z,
            r.form3d[0][1] * d.x + r.form3d[1][1] * d.y + r.form3d[2][1] * d.z, 0.0};
}

DPoint3d fromAxes(const RotMatrix& r, const DPoint3d& origin, double along, double up)
{
    DPoint3d d = apply(r, along, up);
    return {origin.x + d.x, origin.y + d.y, origin.z + d.z};
}

// The host's text node number while a node element is made: the node's own,
// the host's own again afterwards.
class NodeNumberScope
{
public:
    // The members take the host's numbers before the body overwrites them. Both numbers are set
    // together and restored together.
    explicit NodeNumberScope(UInt32 number) : number_(tcb->textNodeNumber), counter_(tcb->textNodeCounter)
    {
        tcb->textNodeNumber = tcb->textNodeCounter = number;
    }
    // Runs on the failing return as well, so the host's numbering is restored whether or not the
    // node element could be made.
    ~NodeNumberScope()
    {
        tcb->textNodeNumber = number_;
        tcb->textNodeCounter = counter_;
    }
    // A copy would restore the numbers a second time, perhaps after the host had moved on.
    NodeNumberScope(const NodeNumberScope&) = delete;
    NodeNumberScope& operator=(const NodeNumberScope&) = delete;

private:
    UInt32 number_, counter_;
};

bool is3D(const MSElement* element, DgnModelRef* model) { return tlElm_is3D(element, model); }

UInt16 nodeNumberOf(const MSElement& node, DgnModelRef* model)
{
    // The number sits in a different structure in 2D and 3D nodes, so the dimension has to be
    // settled before it is read.
    return is3D(&node, model) ? node.textNode3d.nodeNumber : node.textNode2d.nodeNumber;
}

// The indentation linkage of an element (a stored record; what the linkage
// holds of it), null when it has none.
std::unique_ptr<TLLIB_MS_TEXT_INDENTATION_LINKAGE> indentationOf(const MSElement& element)
{
    int length = 0;
    const void* linkage = tlElm_getAttributePtrById(&length, &element, TLTEXT_INDENTATION_LINKAGE_ID, true);
    if (!linkage)
        return nullptr;
    // The record starts zeroed, so a linkage shorter than the structure leaves the remaining
    // fields 0. A longer one is cut off at the structure's size.
    auto out = std::make_unique<TLLIB_MS_TEXT_INDENTATION_LINKAGE>();
    std::memcpy(out.get(), linkage, std::min(size_t(length), sizeof(TLLIB_MS_TEXT_INDENTATION_LINKAGE)));
    return out;
}

std::u16string whiteSpaceOf(const MSElement& element)
{
    // An element without the linkage gives an empty string, which placeRun treats the same as no
    // white space.
    TChar white[WHITE_SPACE_LIMIT + 1] = {};
    if (tlText_extractWhiteSpaceLinkage(white, &element, WHITE_SPACE_LIMIT + 1) != TLLIB_SUCCESS)
        return {};
    return white;
}

int lineBreaksIn(const std::u16string& white)
{
    // A carriage return and a line feed count singly, so the pair gives 2. placeRun only asks
    // whether there is any break at all, and the text itself is passed on for the rest.
    return int(std::count_if(white.begin(), white.end(), [](TChar c) { return c == u'\n' || c == u'\r'; }));
}

// Every linkage of the old element appended to the new one.
void keepLinkages(MSElement* to, const MSElement& from)
{
    // An offset of 0 or one at the element's end means that there are no linkages to walk through.
    if (!from.ehdr.attrOffset || from.ehdr.attrOffset >= from.ehdr.elementSize)
        return;
    // Offsets and sizes count 16-bit words, the same unit as buf, so no conversion is needed here.
    const UInt16* end = from.buf + from.ehdr.elementSize;
    for (const UInt16* p = from.buf + from.ehdr.attrOffset; p + 2 <= end;) {
        const LinkageHeader* linkage = reinterpret_cast<const LinkageHeader*>(p);
        int words = mdlLinkage_getWords(linkage);
        // A linkage that claims to run past the element's end is left out, and the step below then
        // ends the loop.
        if (words > 0 && p + words <= end)
            mdlLinkage_appendRaw(to, linkage);
        // A length of 0 would keep the loop on the same spot for ever, so the walk moves on by 4
        // words instead.
        p += words > 0 ? words : 4;
    }
}

// The length of a run's text at a size (the host's box of the text made
// unturned at the origin).
double runLength(const std::u16string& text, const TextSizeParam& size, const TextParamWide& params, DgnModelRef* model)
{
    auto made = std::make_unique<MSElement>();
    DPoint3d origin{0, 0, 0}, low{}, high{};
    // A text that cannot be made or measured counts as having no length, so the run after it
    // starts at the same place.
    if (tlText_create(made.get(), nullptr, text.c_str(), &origin, nullptr, &size, &params, nullptr, model) !=
            TLLIB_SUCCESS ||
        tlText_extractShape(&low, &high, made.get(), model, 0) != TLLIB_SUCCESS)
        return 0.0;
    return high.x - low.x;
}

// One run of the node as it was.
struct OldRun
{
    // Points into the old descriptor and is not owned, so that descriptor has to outlive the runs.
    MSElementDescr* component;
    TextParts parts;
    DPoint3d at{};  // its origin in the node's old axes
};

// The node's box in its own axes, from its origin and its runs as they
// were: left, bottom, right, top.
std::array<double, 4> nodeBox(const std::vector<std::unique_ptr<OldRun>>& runs, DgnModelRef* model)
{
    // The box starts as the single point of the node's origin, so the origin is inside it even
    // when the runs lie elsewhere, and a node without runs has an empty box.
    std::array<double, 4> box{0, 0, 0, 0};
    for (const auto& run : runs) {
        // A negative size runs the box the other way.
        TextSizeParam size = run->parts.size;
        size.size.width = std::fabs(size.size.width);
        size.size.height = std::fabs(size.size.height);
        // Measured with a positive size, the length then gets the width's sign back: a run at 0
        // with length 10 and a negative width reaches to -10, which becomes the box's left side.
        double length =
            std::copysign(runLength(run->parts.text, size, run->parts.params, model), run->parts.size.size.width);
        double height = run->parts.size.size.height;
        box = {std::min({box[0], run->at.x, run->at.x + length}), std::min({box[1], run->at.y, run->at.y + height}),
               std::max({box[2], run->at.x, run->at.x + length}), std::max({box[3], run->at.y, run->at.y + height})};
    }
    return box;
}

// The node's header: its own element data (id, display header, maximum
// length, linkages) with the placement of the node element the host made.
void takePlacement(MSElement& header, const MSElement& made, bool threeD)
{
    // The two layouts store the rotation differently, a quaternion in 3D and a single angle in 2D.
    // Any field not copied here keeps the old header's value.
    if (threeD) {
        ElmTextNode3d& to = header.textNode3d;
        const ElmTextNode3d& from = made.textNode3d;
        to.nodeNumber = from.nodeNumber;
        to.font = from.font;
        to.justification = from.justification;
        to.lineSpacing = from.lineSpacing;
        to.lengthMult = from.lengthMult;
        to.heightMult = from.heightMult;
        std::memcpy(to.quat, from.quat, sizeof to.quat);
        to.origin = from.origin;
    } else {
        ElmTextNode2d& to = header.textNode2d;
        const ElmTextNode2d& from = made.textNode2d;
        to.nodeNumber = from.nodeNumber;
        to.font = from.font;
        to.justification = from.justification;
        to.lineSpacing = from.lineSpacing;
        to.lengthMult = from.lengthMult;
        to.heightMult = from.heightMult;
        to.rotation = from.rotation;
        to.origin = from.origin;
    }
}

// What the rebuild works with.
struct NodeRebuild
{
    // A reference into the old descriptor: the rebuild reads it throughout and does not change it.
    const MSElement& node;
    DgnModelRef* model;
    DPoint3d origin{};
    RotMatrix oldRotation{}, newRotation{};
    // The old size serves for reading the old layout's line pitch, the new one for placing and
    // making the runs.
    TextSizeParam oldSize{}, newSize{};
    TextParamWide nodeParams{}, params{};
    double lineSpacing = 0, ratio = 0, oldPitch = 0;
    int spacingType = 0;
    // Set when the node has the dependency linkage; rebuildRun then leaves each run's place and
    // rotation alone.
    bool dependent = false;
    std::unique_ptr<TLLIB_MS_TEXT_INDENTATION_LINKAGE> nodeIndent, firstIndent;
    double left = 0;      // the node's left side along its baseline
    DPoint3d shape[4]{};  // the node's box, its corners from the lower left, counter-clockwise

    const TLLIB_MS_TEXT_INDENTATION_LINKAGE* indentation() const
    {
        // The first run's indentation outranks the node's; null when neither has one.
        return firstIndent ? firstIndent.get() : nodeIndent.get();
    }
    // Works in the node's axes, where down is simply the negative y direction. The identity
    // rotation is therefore passed, and fromAxes brings in the real one later.
    DPoint3d down(const DPoint3d& at, int lines) const
    {
        DPoint3d moved{};
        RotMatrix none = comSymb_rotationFromAngles(0, 0, 0);
        comSymb_offsetByLineSpacing(&moved, &at, lines, &none, spacingType, lineSpacing, ratio, &newSize);
        return moved;
    }
    // The white space before a run (tabs, and line breaks past the first)
    // moves a line's start; along is how far the line has come.
    void whiteSpace(DPoint3d& at, double along, const std::u16string& white) const
    {
        if (!white.empty())
            tlText_getWhitespaceOffset(&at, along, white.c_str(), indentation(), spacingType, lineSpacing, ratio,
                                       &newSize.size, nullptr);
    }
};

// The old pitch of the node's lines, to tell a run on a lower line.
double oldPitchOf(const NodeRebuild& r)
{
    double spacing = std::fabs(r.nodeParams.lineSpacing);
    double height = std::fabs(r.oldSize.size.height);
    int type = int((r.nodeParams.flags & TEXTFLAG_LineSpacingTypeMask) >> LINE_SPACING_SHIFT);
    // The same rule as in takeStartValues, here on the node's own extracted values.
    double ratio = type == LINE_SPACING_AT_LEAST || height == 0 ? spacing : spacing / height;
    return tlText_getLineSpacingOffset(type, spacing, ratio, &r.oldSize.size);
}

// The place in the node's new axes where a run starts; after is the end of
// the run before it, nextLine the start of the line after that run's.
DPoint3d placeRun(const NodeRebuild& r, const OldRun& run, size_t index, const OldRun* before, const DPoint3d& after,
                  const DPoint3d& nextLine)
{
    // Works out the layout anew from the white space stored with each run, and falls back on the
    // old positions where none is stored. Runs must come in order, since each place depends on the
    // run before.
    std::u16string white = whiteSpaceOf(run.component->el);
    if (index == 0) {
        const int just = run.parts.params.just;
        bool own = std::find(std::begin(OWN_ORIGIN_JUSTIFICATIONS), std::end(OWN_ORIGIN_JUSTIFICATIONS), just) !=
                   std::end(OWN_ORIGIN_JUSTIFICATIONS);
        // With the other justifications the first run starts at the node's origin, which is (0, 0)
        // in these axes.
        DPoint3d at = own ? run.at : DPoint3d{0, 0, 0};
        if (r.indentation())
            tlText_getIndentOffset(&at, r.indentation(), true);
        r.whiteSpace(at, 0.0, white);
        return at;
    }
    int breaks = lineBreaksIn(white);
    // Measures how many old lines lower this run was. A drop of 300 at a pitch of 150 gives 2; a
    // drop of 40 at 100 rounds to 0 and counts as the same line. An unknown pitch gives 0 as well.
    int below = r.oldPitch > 0 ? int(std::lround((before->at.y - run.at.y) / r.oldPitch)) : 0;
    // A run that stood higher than the one before has a negative count, and it stays on the line
    // too.
    if (breaks == 0 && below <= 0) {
        // On the same line: after the run before it, or at the tab stop its
        // tabs reach from the node's left side.
        if (white.find(u'\t') == std::u16string::npos)
            return after;
        // Tabs are counted from the node's left side and not from the end of the previous run, so
        // the length already used on the line is passed as along.
        DPoint3d at{r.left, after.y, 0.0};
        r.whiteSpace(at, after.x - r.left, white);
        return at;
    }
    // nextLine lies on the previous run's baseline, so the step down is taken here. A stored break
    // moves one line, and whiteSpace adds any further breaks; without one, the measured count is
    // used.
    DPoint3d at = r.down(nextLine, breaks > 0 ? 1 : below);
    if (!r.indentation() && white.empty())
        at.x = run.at.x;  // nothing lays the line out: its start stays where it was
    else
        r.whiteSpace(at, 0.0, white);
    return at;
}

int rebuildRun(NodeRebuild& r, const OldRun& run, const DPoint3d& at, int linePosition, MSElementDescr* rebuilt,
               DPoint3d& after, DPoint3d& nextLine)
{
    // Makes one run with the new parameters and appends it, then updates after and nextLine for
    // the placement of the next run.
    TextParamWide own = r.params;
    // The justification stays the run's own. The node's new one goes into the node's header
    // instead.
    own.just = run.parts.params.just;
    own.flags = (r.params.flags & ~RUN_OWN_FLAGS) | (run.parts.params.flags & RUN_OWN_FLAGS);
    // The place came in the node's axes; only here does it get the new rotation and the node's
    // origin.
    DPoint3d origin = fromAxes(r.newRotation, r.origin, at.x, at.y);
    const RotMatrix* rotation = &r.newRotation;
    if (r.dependent) {
        // The dependency places the run: it keeps its place and rotation.
        origin = run.parts.origin;
        rotation = &run.parts.rotation;
    }
    auto text = std::make_unique<MSElement>();
    if (tlText_create(text.get(), &run.component->el, run.parts.text.c_str(), &origin, rotation, &r.newSize, &own,
                      &run.parts.ed, r.model) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    keepLinkages(text.get(), run.component->el);
    // The point itself is not used afterwards, but comSymb_getJustificationPoint refuses a null
    // pointer for it.
    DPoint3d point{}, next{};
    // When this fails, nextLine keeps its earlier value and the run is still appended.
    if (comSymb_getJustificationPoint(text.get(), &r.newSize, own.just, &point, linePosition, &next, r.shape,
                                      r.indentation(), r.model) == TLLIB_SUCCESS &&
        linePosition != COMSYMB_LINE_LAST)
        nextLine = intoAxes(r.newRotation, r.origin, next);
    // The length is measured at the new size, so the following run closes up to this one when the
    // text grows or shrinks.
    after = {at.x + runLength(run.parts.text, r.newSize, own, r.model), at.y, 0.0};
    return mdlElmdscr_appendElement(rebuilt, text.get()) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

}  // namespace

// Reads the old node into its own axes, lays its runs out again and builds a separate descriptor,
// leaving the old one unchanged. newDescriptor is set only on success, so after an error the
// caller finds its earlier value there.
int comSymb_rebuildTextNode(MSElementDescr* nodeDescriptor, MSElementDescr** newDescriptor,
                            const TextParamWide* textParams, const RotMatrix* rotation, const TextSizeParam* textSize,
                            double lineSpacing, double lineSpacingRatio, const TextParamWide* styleParams,
                            DgnModelRef* model, int* componentCounter)
{
    if (!nodeDescriptor || !newDescriptor || !textParams || !textSize ||
        nodeDescriptor->el.ehdr.type != ELMTYPE_TextNode)
        return TLLIB_ERROR;
    const MSElement& node = nodeDescriptor->el;
    NodeRebuild r{node, model};
    if (mdlTextNode_extractWide(&r.origin, &r.oldRotation, &r.oldSize, &r.nodeParams, &node) != SUCCESS)
        return TLLIB_ERROR;
    // Without a rotation the node keeps its own, and the runs' old and new axes are the same.
    r.newRotation = rotation ? *rotation : r.oldRotation;
    r.newSize = *textSize;
    r.params = *textParams;
    // The spacing goes both into the parameters used to make the elements and into the rebuild's
    // own field used for the line steps; the two must agree.
    r.params.lineSpacing = r.lineSpacing = lineSpacing;
    r.ratio = lineSpacingRatio;
    r.spacingType = int((r.params.flags & TEXTFLAG_LineSpacingTypeMask) >> LINE_SPACING_SHIFT);
    if (styleParams && (styleParams->flags & TEXTFLAG_Mirrored) == TEXTFLAG_Mirrored)
        r.params.flags &= ~TEXTFLAG_Mirrored;
    r.nodeIndent = indentationOf(node);
    r.dependent = tlElm_hasAttributeId(&node, DEPENDENCY_LINKAGE_ID);
    // Needs the node's old parameters and size, which the extraction above has filled.
    r.oldPitch = oldPitchOf(r);

    // The runs as they were, in the node's old axes; other components stay.
    std::vector<std::unique_ptr<OldRun>> runs;
    std::vector<MSElementDescr*> others;
    for (MSElementDescr* c = nodeDescriptor->h.firstComponent; c; c = c->h.next) {
        auto run = std::make_unique<OldRun>();
        run->component = c;
        // A text that cannot be read is treated like any other foreign component and carried over
        // as it is.
        if (c->el.ehdr.type != ELMTYPE_Text || !run->parts.read(&c->el)) {
            others.push_back(c);
            continue;
        }
        run->at = intoAxes(r.oldRotation, r.origin, run->parts.origin);
        runs.push_back(std::move(run));
    }
    if (!runs.empty())
        r.firstIndent = indentationOf(runs.front()->component->el);
    // The node's shape, placed with the new rotation.
    std::array<double, 4> box = nodeBox(runs, model);
    r.left = box[0];
    // Corners in order: lower left, lower right, upper right, upper left. The next-line search
    // relies on the first one being the lower left.
    r.shape[0] = fromAxes(r.newRotation, r.origin, box[0], box[1]);
    r.shape[1] = fromAxes(r.newRotation, r.origin, box[2], box[1]);
    r.shape[2] = fromAxes(r.newRotation, r.origin, box[2], box[3]);
    r.shape[3] = fromAxes(r.newRotation, r.origin, box[0], box[3]);

    // The node element, made by the host with the node's own number.
    auto made = std::make_unique<MSElement>();
    {
        // The number is in force only within this block, and the early return inside it restores
        // the host's numbers too.
        NodeNumberScope number(nodeNumberOf(node, model));
        if (mdlTextNode_createWide(made.get(), &node, &r.origin, &r.newRotation, &r.newSize, &r.params, model) !=
            SUCCESS)
            return TLLIB_ERROR;
    }
    auto header = std::make_unique<MSElement>();
    // Starts from a full copy of the old node element, so its linkages come along; takePlacement
    // then overwrites only the placement fields.
    std::memcpy(header.get(), &node, static_cast<size_t>(node.ehdr.elementSize) * 2);
    takePlacement(*header, *made, is3D(&node, model));
    MSElementDescr* rebuilt = nullptr;
    if (mdlElmdscr_new(&rebuilt, nullptr, header.get()) != SUCCESS || !rebuilt)
        return TLLIB_ERROR;

    DPoint3d after{}, nextLine{};
    for (size_t i = 0; i < runs.size(); ++i) {
        // A single run counts as the first one, not the last.
        int position = i == 0 ? COMSYMB_LINE_FIRST : i + 1 == runs.size() ? COMSYMB_LINE_LAST : COMSYMB_LINE_BETWEEN;
        DPoint3d at = placeRun(r, *runs[i], i, i ? runs[i - 1].get() : nullptr, after, nextLine);
        if (rebuildRun(r, *runs[i], at, position, rebuilt, after, nextLine) != TLLIB_SUCCESS) {
            // The half-built descriptor is released here, as nobody else knows of it yet.
            mdlElmdscr_freeAll(&rebuilt);
            return TLLIB_ERROR;
        }
        // Counts the rebuilt runs only, not the other components. On an error the runs already
        // counted stay counted.
        if (componentCounter)
            ++*componentCounter;
    }
    // The other components go in after all the runs, so a component that stood between two runs
    // moves to the end.
    for (MSElementDescr* other : others)
        mdlElmdscr_appendElement(rebuilt, &other->el);
    *newDescriptor = rebuilt;
    // From here on the new descriptor is in the caller's hands.
    return TLLIB_SUCCESS;
}

void comSymb_offsetByLineSpacing(DPoint3d* point, const DPoint3d* origin, int lineCount, const RotMatrix* rotation,
                                 int lineSpacingType, double lineSpacing, double lineSpacingRatio,
                                 const TextSizeParam* textSize)
{
    if (!point || !origin)
        return;
    *point = *origin;
    // For zero lines or an unknown size the point is simply the origin. A null point or origin
    // changes nothing at all.
    if (lineCount == 0 || !textSize)
        return;
    double pitch = tlText_getLineSpacingOffset(lineSpacingType, lineSpacing, lineSpacingRatio, &textSize->size);
    RotMatrix identity = comSymb_rotationFromAngles(0, 0, 0);
    // A positive count goes down, a negative one up. Two lines at a pitch of 150 give (0, -300)
    // unturned, and (300, 0) under a quarter turn to the left.
    DPoint3d step = apply(rotation ? *rotation : identity, 0.0, -pitch * lineCount);
    *point = {origin->x + step.x, origin->y + step.y, origin->z + step.z};
}

// Compares just the font and the flag bits 0x40087F80. Size, spacing, slant and justification do
// not count. The answer is a status, not a truth value: TLLIB_SUCCESS means equal.
int comSymb_textParamsEqual(const TextParamWide* a, const TextParamWide* b)
{
    constexpr UInt32 COMPARED_FLAGS = ~0xBFF7807Fu;
    if (!a || !b || a->font != b->font || (a->flags & COMPARED_FLAGS) != (b->flags & COMPARED_FLAGS))
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

// Finds where the origin of a text would lie under a given justification, and on request the start
// of its line at the node's left side. On an error neither output is touched, so callers can
// preset a fallback.
int comSymb_getJustificationPoint(const MSElement* textElement, const TextSizeParam* textSize, int justification,
                                  DPoint3d* pointOut, int linePosition, DPoint3d* nextLineOut,
                                  const DPoint3d* nodeShape, const TLLIB_MS_TEXT_INDENTATION_LINKAGE* indentation,
                                  DgnModelRef* model)
{
    TextParts parts;
    if (!textElement || !pointOut || !parts.read(textElement))
        return TLLIB_ERROR;
    // A given size replaces the text's own, so the box can be measured at the size that is about
    // to be written.
    TextSizeParam size = textSize ? *textSize : parts.size;
    size.size.width = std::fabs(size.size.width);
    size.size.height = std::fabs(size.size.height);
    // The box in the text's axes: its length along the baseline, its height
    // upwards, from the origin.
    auto sized = std::make_unique<MSElement>();
    DPoint3d zero{0, 0, 0}, low{}, high{};
    // Made unturned at zero, so the measured box is already in the text's axes; the real rotation
    // and origin are added by fromAxes below.
    if (tlText_create(sized.get(), textElement, parts.text.c_str(), &zero, nullptr, &size, &parts.params, nullptr,
                      model) != TLLIB_SUCCESS ||
        tlText_extractShape(&low, &high, sized.get(), model, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    const RotMatrix& r = parts.rotation;
    double length = high.x - low.x, height = high.y - low.y;
    struct Group
    {
        std::vector<int> codes;
        double x, y;  // fractions of length and height from the box's low corner
    };
    // For a length of 100 and a height of 20, justification 7 gives (50, 10) and 14 gives (100,
    // 0). Each code stands in one group only, so the loop sets the point at most once.
    static const Group GROUPS[] = {{{0, 3}, 0, 1},  {{1, 4}, 0, 0.5},   {{2, 5, 16}, 0, 0},
                                   {{6}, 0.5, 1},   {{7}, 0.5, 0.5},    {{8, 20}, 0.5, 0},
                                   {{9, 12}, 1, 1}, {{10, 13}, 1, 0.5}, {{14, 24}, 1, 0}};
    *pointOut = parts.origin;
    // A justification that no group lists leaves the text's own origin as the answer.
    for (const Group& g : GROUPS)
        if (std::find(g.codes.begin(), g.codes.end(), justification) != g.codes.end())
            *pointOut = fromAxes(r, parts.origin, g.x * length, g.y * height);
    if (nextLineOut && nodeShape && linePosition != COMSYMB_LINE_LAST) {
        // The node's left side where the text's baseline meets it.
        double along = intoAxes(r, parts.origin, nodeShape[0]).x;
        // Only a positive paragraph indent moves the line's start; a negative one is ignored here.
        if (indentation && indentation->paragraphIndent > 0)
            along += indentation->paragraphIndent;
        *nextLineOut = fromAxes(r, parts.origin, along, 0.0);
    }
    return TLLIB_SUCCESS;
}
