/*
 * Builds a readable default name for a feature out of its symbology settings, and separately fills
 * a symbology from a by-ranges record, converting sizes for the drawing scale. For a name, the
 * entry point works out a type label, puts any third-party owner in front, and hands one
 * NameBuilder to the word function for the feature type, which appends short codes such as " co="
 * or " wt=" for attributes whose toggles are on. The finished text is then cut to the caller's
 * length. The mutating entry point first stores the type label in the settings and then calls the
 * const one.
 */
#include "featureSym.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comSymbValues.h"
#include "feature.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringTruncate.h"
#include "tlSymbText.h"
#include "tlTChar.h"

namespace {
// Counts TChar units, not bytes, and also caps the length a caller can ask for.
constexpr int NAME_BUFFER = 1024;

// Collects one name in a fixed buffer. Each add appends, so the order of calls is the order of
// words in the name.
class NameBuilder
{
public:
    // Appending needs a terminated string to start from; clearing the first character is enough.
    NameBuilder() { text_[0] = 0; }
    template <typename... Args>
    void add(const TChar* format, Args... args)
    {
        // The arguments go to a printf-style formatter, so strings must be passed as c_str()
        // pointers and numbers must match their format. Temporaries made in the add call live
        // until it returns.
        tlTChar_catSizedV(text_, NAME_BUFFER - 1, 0, format, args...);
    }
    TChar* text() { return text_; }

private:
    TChar text_[NAME_BUFFER];
};

std::u16string colourText(uint32_t colour)
{
    // Zeroed first, so the result is an empty string if the conversion writes nothing.
    TChar buffer[64] = {0};
    tlSymb_getColourAsString(buffer, colour);
    return buffer;
}

std::u16string weightText(uint32_t weight)
{
    TChar buffer[64] = {0};
    tlSymb_getWeightAsString(buffer, weight);
    return buffer;
}

std::u16string styleText(const char* style)
{
    TChar buffer[128] = {0};
    tlSymb_getStyleAsString(buffer, tlConv_fromNarrow(style).c_str());
    return buffer;
}

std::u16string classText(int elementClass)
{
    TChar buffer[64] = {0};
    tlSymb_getClassAsString(buffer, elementClass);
    return buffer;
}

void addLevel(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s)
{
    if (s->levelToggle)
        name.add(u" lv='%s'", tlConv_fromNarrow(s->symbology.levelName).c_str());
}

void addColour(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s)
{
    if (s->colourToggle)
        name.add(u" co=%s", colourText(s->symbology.colour).c_str());
}

void addStyle(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s)
{
    if (s->lineStyleToggle)
        name.add(u" lc='%s'", styleText(s->symbology.lineStyle).c_str());
}

void addWeight(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s)
{
    if (s->weightToggle)
        name.add(u" wt=%s", weightText(s->symbology.weight).c_str());
}

// Names a cell as "label: 'name'" when a name is set, as the bare label for an orphan cell, and
// otherwise as "Any label". A toggle that is on with an empty name falls through to the last two
// cases.
void cellWords(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s, const std::u16string& label, bool words)
{
    const ELEMENT_SYMBOLOGY& sym = s->symbology;
    if (s->cellNameToggle && sym.cellName[0])
        name.add(u"%s: '%s'", label.c_str(), tlConv_fromNarrow(sym.cellName).c_str());
    else if (sym.cellFlags & CELL_FLAG_ORPHAN)
        name.add(u"%s", label.c_str());
    else
        name.add(u"%s %s", u"Any", label.c_str());
    if (s->cellLibraryToggle) {
        TChar library[260] = {0};
        // Only one part of the library's path is requested; the null outputs skip the others,
        // which keeps the name short.
        tlFile_parseName(tlConv_fromNarrow(sym.cellLibrary).c_str(), nullptr, nullptr, library, nullptr);
        name.add(u" in lib='%s'", library);
    }
    // For cells the level, colour, style and weight all depend on the words flag, whereas text and
    // dimensions give level and colour regardless.
    if (words) {
        addLevel(name, s);
        addColour(name, s);
        addStyle(name, s);
        addWeight(name, s);
    }
}

// Font, size, spacing and slant are named only if their toggle is on and the comSymb_allowText
// checks let the settings carry them alongside the text style.
void textWords(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s, const std::u16string& label, bool words)
{
    const ELEMENT_SYMBOLOGY& sym = s->symbology;
    name.add(u"%s:", label.c_str());
    addLevel(name, s);
    addColour(name, s);
    if (s->textStyleToggle) {
        if (comSymb_textStyleIsNoneA(sym.textStyle))
            name.add(u" style=none");
        else
            name.add(u" style='%s'", tlConv_fromNarrow(sym.textStyle).c_str());
    }
    if (s->fontToggle && comSymb_allowTextFont(s))
        name.add(u" ft=%s", tlConv_fromNarrow(sym.fontName).c_str());
    if ((s->textWidthToggle || s->textHeightToggle) && comSymb_allowTextSize(s)) {
        // Equal sizes share one code: 2.5 by 2.5 gives " tx=2.500", while width 2.5 and height 3
        // give " tw=2.500 th=3.000". The comparison is exact, so sizes that differ only beyond the
        // third decimal are still written separately.
        if (s->textWidthToggle && s->textHeightToggle && sym.textWidth == sym.textHeight)
            name.add(u" tx=%.3f", sym.textHeight);
        else {
            if (s->textWidthToggle)
                name.add(u" tw=%.3f", sym.textWidth);
            if (s->textHeightToggle)
                name.add(u" th=%.3f", sym.textHeight);
        }
    }
    if (!words)
        return;
    addWeight(name, s);
    // A spacing of zero or less suppresses the spacing type as well as the value.
    if (s->lineSpacingToggle && sym.lineSpacing > 0.0) {
        if (comSymb_allowTextSpacing(s))
            name.add(u" ls=%.3f", sym.lineSpacing);
        if (comSymb_allowTextSpacingType(s))
            name.add(u" lst=%d", static_cast<int>(sym.lineSpacingType));
    }
    if (s->slantToggle && comSymb_allowTextSlant(s))
        name.add(u" slant=%.0f", sym.textSlant);
}

void dimensionWords(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s, const std::u16string& label, bool words)
{
    const ELEMENT_SYMBOLOGY& sym = s->symbology;
    name.add(u"%s:", label.c_str());
    addLevel(name, s);
    addColour(name, s);
    addStyle(name, s);
    addWeight(name, s);
    if (s->dimStyleToggle) {
        if (comSymb_isDimStyleDefined(s))
            name.add(u" dimstyle='%s'", tlConv_fromNarrow(sym.dimStyle).c_str());
        else
            name.add(u" dimstyle=none");
    }
    if (s->dimFontToggle)
        name.add(u" ft=%s", tlConv_fromNarrow(sym.dimFont).c_str());
    // Width and height are compared with a tolerance here, unlike plain text, so nearly equal
    // sizes collapse into one " tx=" that shows the height.
    double tolerance = 100.0 * tools_getErrorScale(tlDgnFile_getActiveModel());
    if (s->dimTextWidthToggle && s->dimTextHeightToggle &&
        tlMath_compareDoublesAsMaster(sym.dimTextWidth, sym.dimTextHeight, tolerance, nullptr))
        name.add(u" tx=%.3f", sym.dimTextHeight);
    else {
        if (s->dimTextWidthToggle)
            name.add(u" tw=%.3f", sym.dimTextWidth);
        if (s->dimTextHeightToggle)
            name.add(u" th=%.3f", sym.dimTextHeight);
    }
    if (!words)
        return;
    // Any value other than 0 or 1 is written as hz.
    if (s->textOrientationToggle)
        name.add(sym.dimTextHorizontal == 0 ? u" o=il" : sym.dimTextHorizontal == 1 ? u" o=ab" : u" o=hz");
    if (s->textLocationToggle) {
        switch (sym.dimTextLocation) {
        case 0: name.add(u" loc=il"); break;
        case 1: name.add(u" loc=ab"); break;
        case 2: name.add(u" loc=ou"); break;
        default: name.add(u" loc=tl"); break;
        }
    }
    if (s->dimJustificationToggle) {
        // The values are not consecutive: 3, like anything else not listed, ends up as " j=r".
        switch (sym.dimTextJustification) {
        case 1: name.add(u" j=l"); break;
        case 2: name.add(u" j=cl"); break;
        case 4: name.add(u" j=cr"); break;
        default: name.add(u" j=r"); break;
        }
    }
    if (s->dimTextColourToggle)
        name.add(u" txco=%s", colourText(sym.dimTextColour).c_str());
    if (s->dimTextWeightToggle)
        name.add(u" txwt=%s", weightText(sym.dimTextWeight).c_str());
}

// A hatch's type label: the name of its pattern kind.
const char* hatchLabel(const ELEMENT_SYMBOLOGY& sym)
{
    // Any kind other than 0, 1 or 2 counts as a linear pattern.
    return sym.patternKind == 0   ? "Hatch"
           : sym.patternKind == 1 ? "Cross Hatch"
           : sym.patternKind == 2 ? "Area Pattern"
                                  : "Linear Pattern";
}

// Takes its label from the pattern kind rather than from elmTypeName, so a stored type name has no
// effect on a hatch's name.
void hatchWords(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s)
{
    const ELEMENT_SYMBOLOGY& sym = s->symbology;
    name.add(u"%s:", tlConv_fromNarrow(hatchLabel(sym)).c_str());
    addLevel(name, s);
    addColour(name, s);
    switch (sym.patternKind) {
    case 0:
        if (s->hatchSpacingToggle)
            name.add(u" pd=%.2lf", sym.patternSpacing1);
        if (s->hatchAngleToggle)
            name.add(u" pa=%.0lf", sym.patternAngle1);
        break;
    // Both directions are written: spacings 2 and 3 with angles 45 and 135 give " pd=2.00,3.00
    // pa=45,135".
    case 1:
        if (s->hatchSpacingToggle)
            name.add(u" pd=%.2lf,%.2lf", sym.patternSpacing1, sym.patternSpacing2);
        if (s->hatchAngleToggle)
            name.add(u" pa=%.0lf,%.0lf", sym.patternAngle1, sym.patternAngle2);
        break;
    // An area pattern has two spacings but a single angle.
    case 2:
        if (s->hatchSpacingToggle)
            name.add(u" pd=%.2lf,%.2lf", sym.patternSpacing1, sym.patternSpacing2);
        if (s->hatchAngleToggle)
            name.add(u" pa=%.0lf", sym.patternAngle1);
        break;
    // Linear patterns get no spacing or angle; only the cell below tells them apart.
    default: break;
    }
    if (sym.patternKind != 0 && sym.patternKind != 1 && s->patternCellToggle)
        name.add(u" ap='%s'", tlConv_fromNarrow(sym.patternCell).c_str());
}

void elementWords(NameBuilder& name, const TLLIB_SYMBOLOGYDIALOG* s, const std::u16string& label, bool words)
{
    const ELEMENT_SYMBOLOGY& sym = s->symbology;
    name.add(u"%s:", label.c_str());
    addLevel(name, s);
    addColour(name, s);
    addStyle(name, s);
    addWeight(name, s);
    if (s->classToggle)
        name.add(u" class=%s", classText(sym.elmClass).c_str());
    // Fill is named only for closed elements. A linear feature counts as closed when the
    // configuration checks shapes as linear and the symbology is not marked open.
    bool closed = s->featureType == FEATURE_TYPE_SHAPE ||
                  (s->featureType == FEATURE_TYPE_LINEAR && gSettings.config.bCheckShapesAsLinear && !sym.isOpen);
    if (closed && words && s->fillToggle) {
        if (!sym.isFilled)
            name.add(u" NoFill");
        else if (s->fillColourToggle)
            name.add(u" Fill=%s", colourText(sym.fillColour).c_str());
        else
            name.add(u" Filled");
    }
}
}  // namespace

// Leaves the settings unchanged and returns TLLIB_ERROR, with out untouched, if either pointer is
// null. The out buffer must have room for the name cut to maxLength plus its terminator.
int featureSym_getDefaultNameOf(const TLLIB_SYMBOLOGYDIALOG* settings, TChar* out, bool withSymbologyWords,
                                int maxLength)
{
    if (!settings || !out)
        return TLLIB_ERROR;
    const ELEMENT_SYMBOLOGY& sym = settings->symbology;
    std::u16string label;
    // A stored type name wins over the one derived from featureType.
    if (sym.elmTypeName[0]) {
        label = tlConv_fromNarrow(sym.elmTypeName);
    } else {
        // The type names are short: each fits the field.
        char typeName[sizeof(sym.elmTypeName)] = {};
        tlConv_toNarrowN(typeName, sizeof(typeName), feature_getFeatureTypeName(settings->featureType));
        label = tlConv_fromNarrow(typeName);
    }

    NameBuilder name;
    TChar owner[32] = {};
    comSymb_get3rdPartyNameFromType(owner, int(sym.thirdPartyType));
    // The owner goes in before the switch so that it prefixes every kind of name, even one whose
    // type adds no words.
    if (owner[0])
        name.add(u"%s ", owner);

    switch (settings->featureType) {
    case FEATURE_TYPE_CELL: cellWords(name, settings, label, withSymbologyWords); break;
    case FEATURE_TYPE_TEXT: textWords(name, settings, label, withSymbologyWords); break;
    case FEATURE_TYPE_ELEMENT: name.add(u"Command"); break;
    case FEATURE_TYPE_SEPARATOR: name.add(u" "); break;
    case FEATURE_TYPE_DIMENSION: dimensionWords(name, settings, label, withSymbologyWords); break;
    case FEATURE_TYPE_HATCH: hatchWords(name, settings); break;
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_SHAPE:
    case FEATURE_TYPE_NOTE:
    case FEATURE_TYPE_SOLID:
    case FEATURE_TYPE_ANY: elementWords(name, settings, label, withSymbologyWords); break;
    default: break;
    }

    // The limit is clamped to 0..1023: -5 becomes 0 and 5000 becomes 1023, so the cut and the copy
    // stay within the buffer.
    int limit = maxLength;
    if (limit < 0)
        limit = 0;
    if (limit > NAME_BUFFER - 1)
        limit = NAME_BUFFER - 1;
    // Cutting at a space avoids ending in the middle of a word where possible; this has to happen
    // before the copy, which cuts at a plain character count.
    if (static_cast<int>(tlTChar_strlen(name.text())) > limit)
        tlStringTruncate_atRightSeparatorExt(name.text(), nullptr, u' ', limit, u"'");
    tlTChar_copyN(out, name.text(), limit);
    return 0;
}

// Writes the type label into settings->symbology before building the name. A label already present
// is kept, even if featureType has changed since, except for a hatch.
int featureSym_getDefaultName(TLLIB_SYMBOLOGYDIALOG* settings, TChar* out, bool withSymbologyWords, int maxLength)
{
    if (!settings || !out)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& sym = settings->symbology;
    // The type names and pattern kinds' names are short: each fits the field.
    if (!sym.elmTypeName[0]) {
        std::memset(sym.elmTypeName, 0, sizeof(sym.elmTypeName));
        tlConv_toNarrowN(sym.elmTypeName, sizeof(sym.elmTypeName), feature_getFeatureTypeName(settings->featureType));
    }
    // A hatch's label is replaced on each call, so it follows the current pattern kind.
    if (settings->featureType == FEATURE_TYPE_HATCH) {
        std::memset(sym.elmTypeName, 0, sizeof(sym.elmTypeName));
        // The limit of size minus one, after the zero fill, keeps the field terminated.
        tlString_copyNA(sym.elmTypeName, hatchLabel(sym), int(sizeof(sym.elmTypeName)) - 1);
    }
    return featureSym_getDefaultNameOf(settings, out, withSymbologyWords, maxLength);
}

// Overwrites only the fields the ranges supply and leaves the toggles alone. Null arguments change
// nothing and still return 0, so the result does not show whether anything was copied.
int featureSym_getSymbologyByRanges(ELEMENT_SYMBOLOGY* symbology, const BYRANGES_SETTINGS* ranges)
{
    if (!symbology || !ranges)
        return 0;
    // Sizes are divided by this scale. With an active scale of 50, iShowActualSize 0 and
    // dCurrentScale 2 it becomes 25; a zero dCurrentScale is skipped to avoid dividing by it.
    double scale = comSymb_getActiveScale();
    if (ranges->iShowActualSize == 0 && ranges->dCurrentScale != 0.0)
        scale /= ranges->dCurrentScale;
    // Both fallbacks to 1 protect the divisions below.
    if (scale == 0.0)
        scale = 1.0;
    double uors = tlDgnFile_getUors();
    if (uors <= 0.0)
        uors = 1.0;

    // Fixed text fields: the source need not be terminated.
    auto copyText = [](char* dest, size_t size, const char* src, size_t srcSize) {
        std::memset(dest, 0, size);
        std::memcpy(dest, src, std::min(strnlen(src, srcSize), size - 1));
    };
    copyText(symbology->levelName, sizeof(symbology->levelName), ranges->cLevelNameA, sizeof(ranges->cLevelNameA));
    symbology->colour = static_cast<uint32_t>(ranges->iColour);
    copyText(symbology->lineStyle, sizeof(symbology->lineStyle), ranges->cLineStyleNameA,
             sizeof(ranges->cLineStyleNameA));
    symbology->weight = static_cast<uint32_t>(ranges->iWeight);
    copyText(symbology->dimStyle, sizeof(symbology->dimStyle), ranges->cDimStyleNameA, sizeof(ranges->cDimStyleNameA));
    copyText(symbology->textStyle, sizeof(symbology->textStyle), ranges->cTextStyleNameA,
             sizeof(ranges->cTextStyleNameA));
    copyText(symbology->fontName, sizeof(symbology->fontName), ranges->cTextFontNameA, sizeof(ranges->cTextFontNameA));
    // The ranges hold one text font and size, so dimension text receives the same values as plain
    // text.
    copyText(symbology->dimFont, sizeof(symbology->dimFont), ranges->cTextFontNameA, sizeof(ranges->cTextFontNameA));

    // Converts units of resolution to master units, then removes the scale: 5000 at 1000 per
    // master unit and scale 25 gives 5 / 25 = 0.2.
    symbology->textWidth = ranges->dTextWidthUORs / uors / scale;
    symbology->textHeight = ranges->dTextHeightUORs / uors / scale;
    symbology->dimTextWidth = symbology->textWidth;
    symbology->dimTextHeight = symbology->textHeight;

    // Cell scales are ratios, not lengths, so they are divided by the scale but not by the units
    // of resolution.
    symbology->cellScale[0] = ranges->cellScalePtS.x / scale;
    symbology->cellScale[1] = ranges->cellScalePtS.y / scale;
    symbology->cellScale[2] = ranges->cellScalePtS.z / scale;
    return 0;
}
