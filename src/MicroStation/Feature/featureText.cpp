// featureText: writing a feature's full description and its short summary.
// (Reading the full description back: featureTextRead.cpp.)
#include "featureText.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "comSymbValues.h"
#include "feature.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymbText.h"
#include "tlTChar.h"

namespace {
using Settings = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;
using U16 = std::u16string;

// Turns a feature's settings and symbology into readable text, in a full and a short form. The
// full form appends to the caller's dynamic string through a Description object, which fixes
// separators, scale factor and precision when built and then writes header, cell name, common
// items and the items of the feature type, in that order. The short form gathers items in a
// Summary object, which stops at the first item that would overrun the fixed size and then copies
// its text out. Both share the helpers that format colours, weights, styles and sizes. Toggles in
// the settings switch items on, apart from some that depend on the value itself.
constexpr int NUMBER_SIZE = 128;
// Upper bound for the user data that is shown. The stored length is clamped to it before the bytes
// are read, and the buffers for the printed data are sized from it.
constexpr size_t DATA_FIELD_SIZE = sizeof(Symbology::userData);

// A narrow settings text widened for output.
#define W(field) tlConv_fromNarrowField(field, sizeof(field)).c_str()

// Null and empty text count as not ending in a line feed. The test on n also keeps text[n - 1]
// from reading in front of the text.
bool endsWithLineFeed(const TChar* text)
{
    size_t n = text ? tlTChar_strlen(text) : 0;
    return n > 0 && text[n - 1] == u'\n';
}

// ---- values as text --------------------------------------------------------------------
struct Number
{
    // Returned by value inside Number, so a call such as colourText(c).c_str() can stand in an
    // argument list: the temporary lives until the whole call statement is done. Do not keep the
    // pointer beyond that statement.
    TChar text[NUMBER_SIZE] = {};
    const TChar* c_str() const { return text; }
};

Number colourText(UInt32 colour)
{
    Number n;
    tlSymb_getColourAsString(n.text, colour);
    return n;
}

Number weightText(UInt32 weight)
{
    Number n;
    tlSymb_getWeightAsString(n.text, weight);
    return n;
}

// The line style's display text; with quoteCustom, any text but a single
// digit 0 to 7 in single quotes.
Number styleText(const char* style, size_t capacity, bool quoteCustom)
{
    Number shown;
    tlSymb_getStyleAsString(shown.text, tlConv_fromNarrowField(style, capacity).c_str());
    // True for one digit from 0 to 7 followed directly by the terminator. A shown text of 3
    // therefore stays bare, while 12 or a style name is put in quotes when quoteCustom is set.
    bool digit = shown.text[0] >= u'0' && shown.text[0] <= u'7' && shown.text[1] == 0;
    if (!quoteCustom || digit)
        return shown;
    Number quoted;
    tlTChar_snprintf(quoted.text, NUMBER_SIZE - 1, u"'%s'", shown.text);
    return quoted;
}

// Takes a length in UORs, the internal design units of MicroStation. Text sizes, plain and scaled,
// go through here, so values that look alike give identical text; textSize relies on that when it
// compares width and height.
Number masterText(double value)
{
    Number n;
    tlString_fromUors(n.text, value, true, 1);
    return n;
}

// Callers pass the number of figures as a positive count; it is negated here for the formatter.
Number significant(double value, int figures)
{
    Number n;
    tlMath_formatDoubleAsString(n.text, value, 1, -figures);
    return n;
}

// The number of decimals of the units: the integer part of log10 of the
// larger of 1000 and the active model's units factor.
int unitDigits()
{
    // A factor of 1000 or less gives 3, and a factor of 25400 gives 4, since log10 is about 4.4
    // and the fraction is dropped. The lower limit of 1000 also keeps log10 away from zero and
    // negative factors.
    double factor = tlDgnFile_getUnitsByModel(tlDgnFile_getActiveModel());
    return int(std::log10(std::max(1000.0, factor)));
}

// ---- the description being written ---------------------------------------------------
class Description
{
public:
    // Only reads the settings and fixes the layout; nothing is written yet. The settings are held
    // by reference, so they must outlive the object.
    Description(TChar** out, const Settings& s, const TChar* separator, bool brief, bool multiLine, bool ranges,
                bool actualSize, bool beforeScaling)
        : m_out(out), s(s), y(s.symbology), m_separator(separator), m_brief(brief), m_multi(multiLine),
          m_ranges(ranges), m_p(unitDigits())
    {
        // Compound items join their parts with "; " wherever items may stand
        // on lines of their own, else with ", ".
        m_inner = (separator && separator[0] == u'\n') || multiLine ? u"; " : u", ";
        // Governs the second set of size figures. Without it the items show just the stored sizes,
        // and m_factor is never applied.
        m_scaled = gSettings.UseScale && !tlMath_compareDoubles(gSettings.ActiveScale, 1.0, 0.001);
        double scale = gSettings.ActiveScale;
        // For actual size the stored values are divided by the active scale, otherwise multiplied
        // by it. With an active scale of 2 the factor is 0.5 or 2. A scale of 0 gives a factor of
        // 1 in the actual size case, which avoids a division by zero.
        m_factor = actualSize ? (scale != 0 ? 1.0 / scale : 1.0) : scale;
        m_sizeLabel = actualSize ? u"actual size" : u"unscaled";
        m_scaledLabel = beforeScaling ? u"before scaling" : u"after scaling";
    }

    void header(int kind);
    void cellName(int header);
    void common();
    void cell(int header);
    void text();
    void dimension();
    void fill();
    void hatch();

private:
    // An item after the caller's separator, capitalised.
    void item(const TChar* format, ...)
    {
        // The arguments are printf-style and not checked against the format, which is why callers
        // cast integer members to int or long and pass text as a TChar pointer. A Number or string
        // object has to be passed through c_str().
        va_list args;
        va_start(args, format);
        tlStringDynamic_listAppendExtVAList(m_out, m_separator, nullptr, true, format, args);
        va_end(args);
    }
    // A part of a compound item, after the inner separator.
    void part(const TChar* format, ...)
    {
        // Continues the item written just before it, so an item or another part should come first.
        // In multi-line output the "; " keeps these parts apart from whole items.
        va_list args;
        va_start(args, format);
        tlStringDynamic_listAppendExtVAList(m_out, m_inner, nullptr, true, format, args);
        va_end(args);
    }
    // Text appended as it stands.
    void direct(const TChar* format, ...)
    {
        va_list args;
        va_start(args, format);
        tlStringDynamic_addVList(m_out, format, args);
        va_end(args);
    }
    // "Label: " as an item and the word straight after it.
    void word(const TChar* label, const TChar* text)
    {
        // The label goes through the list append, which brings the separator and the capital
        // letter, while the text is added unchanged. An empty text leaves "Label: " open for the
        // caller to complete with direct, as terminatorSymbols does.
        item(u"%s: ", label);
        if (text && *text)
            direct(u"%s", text);
    }
    // The end of a group of items in multi-line mode.
    void groupBreak()
    {
        // Adds no break to an empty description and none after an existing line feed, so it can be
        // called after groups whose items were all switched off without producing blank lines.
        if (m_multi && *m_out && **m_out && !endsWithLineFeed(*m_out))
            direct(u"\n");
    }
    // A range appears only when the caller asked for ranges and the item's own range toggle is on.
    // Otherwise the item falls back to its plain form.
    bool rangeShown(int32_t toggle) const { return m_ranges && toggle; }

    // Cell scales: P + 2 significant figures once a value below 2 has been
    // shown, else 3.
    Number cellScale(double value)
    {
        // The flag is never reset, so the order of the calls matters. With m_p at 3, the scales 4,
        // 0.5 and 4 are written with 3, 5 and 5 figures.
        if (value < 2)
            m_smallScaleShown = true;
        return significant(value, m_smallScaleShown ? m_p + 2 : 3);
    }
    // Dimension values use m_p figures throughout; the switch for small values applies to cell
    // scales alone.
    Number dimNumber(double value) const { return significant(value, m_p); }
    void cellScaleAxis(const TChar* label, int axis, int32_t rangeToggle, const char* range, size_t rangeSize,
                       bool withScaled);
    void cellScale2D();
    void cellScale3D();
    void textSize(double width, double height, bool widthToggle, bool heightToggle, bool allowScale);
    void sizePair(const TChar* label, double width, double height, bool oneValue);
    void extensionItems();
    void terminatorItems();
    void terminatorSymbols();
    void dimensionTextItems();

    // Address of the caller's string pointer. Appending may replace the string, so the text has to
    // be read through *m_out each time and not kept in a local pointer across appends.
    TChar** m_out;
    const Settings& s;
    const Symbology& y;
    const TChar* m_separator;
    const TChar* m_inner;
    bool m_brief;
    bool m_multi;
    bool m_ranges;
    // Taken from the active model once, when the object is built, so one description keeps the
    // same base precision throughout.
    int m_p;
    bool m_scaled;
    double m_factor;
    const TChar* m_sizeLabel;
    const TChar* m_scaledLabel;
    // Set by the cell scale items and kept for the rest of the description.
    bool m_smallScaleShown = false;
    // Set by cellName and read by cell, which leaves out the "Type" item when the kind of cell
    // already stands in the name. This is why cellName has to run first.
    bool m_anyKindWritten = false;
};

// ---- header and cell name ----------------------------------------------------------------
void Description::header(int kind)
{
    // Kind 1 writes the element type, with its name if there is one, and kind 2 the feature type.
    // For other values nothing is written, not even the closing space or line feed. The text goes
    // out through direct, so no separator is put in front.
    if (kind == 1) {
        U16 name = tlConv_fromNarrowField(y.elmTypeName, sizeof(y.elmTypeName));
        if (!name.empty())
            direct(u"Element type: %s (%d)", name.c_str(), int(y.elmType));
        else
            direct(u"Element type: %d", int(y.elmType));
    } else if (kind == 2)
        direct(u"Feature Type: %s", feature_getFeatureTypeName(s.featureType));
    if (kind == 1 || kind == 2)
        direct(m_multi ? u"\n" : u" ");
}

// Falls back step by step: the quoted name if its toggle is on and it is not empty, then the
// element type name, then a fixed text. Orphan cells lose the "Any" in front.
void Description::cellName(int header)
{
    U16 typeName = tlConv_fromNarrowField(y.elmTypeName, sizeof(y.elmTypeName));
    bool orphan = (y.cellFlags & CELL_FLAG_ORPHAN) != 0;
    if (s.cellNameToggle && y.cellName[0])
        direct(u"%s: '%s'", u"Name", W(y.cellName));
    else if (!typeName.empty()) {
        if (orphan)
            direct(u"%s", typeName.c_str());
        else {
            direct(u"%s %s", u"Any", typeName.c_str());
            // Noted only when no header was asked for; with a header, cell still writes its "Type"
            // item.
            m_anyKindWritten = header == 0;
        }
    } else
        direct(orphan ? u"Orphan Cell" : u"Any Cell");
    if (s.cellLibraryToggle) {
        TChar name[256] = {};
        // Only the name part of the library path is asked for, so the description does not show
        // where the library is stored.
        tlFile_parseName(W(y.cellLibrary), nullptr, nullptr, name, nullptr);
        if (m_brief)
            direct(u" %s: '%s'", u"in library", name);
        else
            direct(u" %s '%s'", u"in cell library", name);
    }
}

// ---- items of every feature type -------------------------------------------------------------
void Description::common()
{
    // Level comes first and gets its own line in multi-line mode. In the range forms the value is
    // followed by the range text in brackets. W applies sizeof to the field, so it works on arrays
    // but not on pointers, and its temporary text lasts just until the call statement ends.
    if (s.levelToggle) {
        if (rangeShown(s.levelRangeToggle))
            item(u"%s: '%s' (%s)", u"Level", W(y.levelName), W(s.levelRange));
        else
            item(u"%s: '%s'", u"Level", W(y.levelName));
        if (m_multi)
            direct(u"\n");
    }
    if (s.colourToggle) {
        if (rangeShown(s.colourRangeToggle))
            item(u"%s: %s (%s)", u"colour", colourText(y.colour).c_str(), W(s.colourRange));
        else
            item(u"%s: %s", u"colour", colourText(y.colour).c_str());
    }
    if (s.lineStyleToggle) {
        // Custom styles are quoted here, unlike in the short summary and in the hatch items.
        Number style = styleText(y.lineStyle, sizeof(y.lineStyle), true);
        if (rangeShown(s.lineStyleRangeToggle))
            item(u"%s: %s (%s)", u"Style", style.c_str(), W(s.lineStyleRange));
        else
            item(u"%s: %s", u"Style", style.c_str());
    }
    if (s.weightToggle) {
        if (rangeShown(s.weightRangeToggle))
            item(u"%s: %s (%s)", u"Weight", weightText(y.weight).c_str(), W(s.weightRange));
        else
            item(u"%s: %s", u"Weight", weightText(y.weight).c_str());
    }
    groupBreak();
    if (s.modelNameToggle)
        item(u"%s: %s", u"Model Name", W(y.modelName));
    if (s.classToggle) {
        TChar name[NUMBER_SIZE] = {};
        tlSymb_getClassAsString(name, y.elmClass);
        item(u"%s: %s", u"Class", name);
    }
    // One toggle covers two kinds of limit; sizeLimitIsMemory decides whether the size in KB or
    // the number of components is written.
    if (s.sizeLimitToggle) {
        if (s.sizeLimitIsMemory)
            item(u"%s: %.0lfKB", u"Memory size", y.elementSizeKb);
        else
            item(u"%s: %.0lf", u"Component Count", y.componentCount);
    }
    if (s.lineStyleScaleToggle) {
        double scale = y.lineStyleScale;
        // Below 1 five decimals are used. From 1 upwards the number of decimals shrinks as the
        // value grows: with m_p at 3, a scale of 1 gets 3 decimals, 20 gets 1 (3 - 1.30, cut to a
        // whole number) and 5000 gets 0, where the lower limit stops it from going negative.
        int decimals = scale < 1 ? 5 : int(std::max(0.0, m_p - std::log10(scale > 0 ? scale : 1.0)));
        item(u"%s: %.*lf", u"Line Style Scale", decimals, scale);
    }
    // Tag definitions take the place of the tag sets, so the two are never listed together.
    if (s.tagSetsToggle && !s.tagDefinitionsToggle)
        item(u"%s: %s", u"Tag Sets", W(y.tagSets));
    if (s.tagDefinitionsToggle)
        item(u"%s: %s", u"Tags", W(y.tagDefinitions));
    // The tag feature has priority; the tag symbology is shown when no feature is set, and the
    // item is dropped when both are empty.
    if (s.tagSymbologyToggle && (y.tagFeature[0] || y.tagSymbology[0]))
        item(u"%s: %s", u"Tag Symbology", y.tagFeature[0] ? W(y.tagFeature) : W(y.tagSymbology));
    if (s.userDataToggle) {
        item(u"%s %s (%d)", u"Attribute:", comSymb_getUserDataNameFromType(y.userDataSignature),
             int(y.userDataSignature));
        // The length is listed only for match mode 0, while the content below is shown for every
        // mode.
        if (s.userDataContentToggle && y.userDataMatchMode == 0)
            item(u"%s: %d bytes", u"Data Length", int(y.userDataLength));
        if (s.userDataContentToggle) {
            // The stored length may exceed the field, so it is clamped before the bytes are read.
            // Each byte needs two digits; the buffer has 8 more units for the terminator.
            size_t length = std::min<size_t>(y.userDataLength, DATA_FIELD_SIZE);
            TChar hex[2 * DATA_FIELD_SIZE + 8] = {};
            tlMisc_writeHexString(hex, y.userData, length);
            tlTChar_strupr(hex);
            // Beyond 50 bytes the text is cut: the first 21 digits stay and "[etc]" overwrites
            // what follows, including its own terminator. At that length the buffer holds over 100
            // digits, so the mark always fits.
            if (length > 50)
                tlTChar_strcpy(hex + 21, u"[etc]");
            item(u"Data: '%s'", hex);
        }
    }
    groupBreak();
}

// ---- cells ---------------------------------------------------------------------------------------
const TChar* const kAxisLabels[] = {u"Cell Scale (X)", u"Cell Scale (Y)", u"Cell Scale (Z)"};

// Writes one axis as an item of its own, and with withScaled a second item for the value times
// m_factor. cellScale3D passes false because it writes the scaled values of the three axes
// together at its end. The unscaled value is formatted first, so a value below 2 also raises the
// precision of the scaled one.
void Description::cellScaleAxis(const TChar* label, int axis, int32_t rangeToggle, const char* range, size_t rangeSize,
                                bool withScaled)
{
    double value = y.cellScale[axis];
    if (rangeShown(rangeToggle))
        item(u"%s: %s (%s) -%s", label, cellScale(value).c_str(), tlConv_fromNarrowField(range, rangeSize).c_str(),
             m_sizeLabel);
    else
        item(u"%s: %s (%s)", label, cellScale(value).c_str(), m_sizeLabel);
    if (withScaled && m_scaled)
        item(u"%s: %s (%s)", label, cellScale(value * m_factor).c_str(), m_scaledLabel);
}

void Description::cellScale2D()
{
    const double* v = y.cellScale;
    if (!m_ranges) {
        // Both axes share one figure count, set by the smaller value. With m_p at 3, scales of 4
        // and 5 get 3 figures each, while 4 and 0.5 get 5 figures each.
        int figures = v[0] >= 2 && v[1] >= 2 ? 3 : m_p + 2;
        m_smallScaleShown = m_smallScaleShown || figures != 3;
        item(u"%s: %s x %s (%s)", u"Cell Scale", significant(v[0], figures).c_str(), significant(v[1], figures).c_str(),
             m_sizeLabel);
        if (m_scaled) {
            groupBreak();
            double x = v[0] * m_factor, yv = v[1] * m_factor;
            // Judged again from the scaled values, because scaling can move them across the limit
            // of 2: 4 times a factor of 0.25 is 1 and needs the finer form.
            int scaledFigures = x >= 2 && yv >= 2 ? 3 : m_p + 2;
            item(u"%s: %s x %s (%s)", u"Cell Scale", significant(x, scaledFigures).c_str(),
                 significant(yv, scaledFigures).c_str(), m_scaledLabel);
        }
    } else if (s.cellScaleXRangeToggle && s.cellScaleYRangeToggle) {
        int figures = v[0] >= 2 && v[1] >= 2 ? 3 : m_p + 2;
        item(u"%s: %s (%s) x %s (%s) -%s", u"Cell Scale", significant(v[0], figures).c_str(), W(s.cellScaleXRange),
             significant(v[1], figures).c_str(), W(s.cellScaleYRange), m_sizeLabel);
    } else {
        cellScaleAxis(kAxisLabels[0], 0, s.cellScaleXRangeToggle, s.cellScaleXRange, sizeof(s.cellScaleXRange), false);
        cellScaleAxis(kAxisLabels[1], 1, s.cellScaleYRangeToggle, s.cellScaleYRange, sizeof(s.cellScaleYRange), false);
    }
}

void Description::cellScale3D()
{
    const double* v = y.cellScale;
    // One count for the three axes, so a single value below 2 is enough to give them all m_p + 2
    // figures.
    int figures = v[0] >= 2 && v[1] >= 2 && v[2] >= 2 ? 3 : m_p + 2;
    if (!m_ranges)
        item(u"%s: %s x %s x %s (%s)", u"Cell Scale", significant(v[0], figures).c_str(),
             significant(v[1], figures).c_str(), significant(v[2], figures).c_str(), m_sizeLabel);
    else if (s.cellScaleXRangeToggle && s.cellScaleYRangeToggle && s.cellScaleZRangeToggle)
        item(u"%s: %s (%s) x %s (%s) x %s (%s) -%s", u"Cell Scale", significant(v[0], figures).c_str(),
             W(s.cellScaleXRange), significant(v[1], figures).c_str(), W(s.cellScaleYRange),
             significant(v[2], figures).c_str(), W(s.cellScaleZRange), m_sizeLabel);
    else {
        cellScaleAxis(kAxisLabels[0], 0, s.cellScaleXRangeToggle, s.cellScaleXRange, sizeof(s.cellScaleXRange), false);
        cellScaleAxis(kAxisLabels[1], 1, s.cellScaleYRangeToggle, s.cellScaleYRange, sizeof(s.cellScaleYRange), false);
        cellScaleAxis(kAxisLabels[2], 2, s.cellScaleZRangeToggle, s.cellScaleZRange, sizeof(s.cellScaleZRange), false);
    }
    // Follows whichever form was written above, with or without ranges, and decides its figures
    // from the scaled values.
    if (m_scaled) {
        groupBreak();
        double x = v[0] * m_factor, yv = v[1] * m_factor, z = v[2] * m_factor;
        int scaledFigures = x >= 2 && yv >= 2 && z >= 2 ? 3 : m_p + 2;
        item(u"%s: %s x %s x %s (%s)", u"Cell Scale", significant(x, scaledFigures).c_str(),
             significant(yv, scaledFigures).c_str(), significant(z, scaledFigures).c_str(), m_scaledLabel);
    }
}

// Joins the axes into one item when the toggles cover the dimensions of the active model: X and Y
// in 2D, X, Y and Z in 3D. For other combinations each axis stands alone, so a 3D model with just
// X and Y switched on gets two items.
void Description::cell(int header)
{
    bool is3D = tlDgnFile_is3D(tlDgnFile_getActiveModel());
    bool x = s.cellScaleXToggle, yOn = s.cellScaleYToggle, z = s.cellScaleZToggle;
    if (!is3D && x && yOn)
        cellScale2D();
    else if (is3D && x && yOn && z)
        cellScale3D();
    else {
        if (x)
            cellScaleAxis(kAxisLabels[0], 0, s.cellScaleXRangeToggle, s.cellScaleXRange, sizeof(s.cellScaleXRange),
                          true);
        if (yOn)
            cellScaleAxis(kAxisLabels[1], 1, s.cellScaleYRangeToggle, s.cellScaleYRange, sizeof(s.cellScaleYRange),
                          true);
        // A Z toggle has no effect in a 2D model.
        if (z && is3D)
            cellScaleAxis(kAxisLabels[2], 2, s.cellScaleZRangeToggle, s.cellScaleZRange, sizeof(s.cellScaleZRange),
                          true);
    }

    // The combined rotation needs all three toggles and rounds to whole degrees. The single items
    // below take the floor first, so 45.7 reads 46 here and 45 there.
    if (s.rotationXToggle && s.rotationYToggle && s.angleToggle)
        item(u"%s: %.0lf°, %.0lf°, %.0lf°", u"Rotation", y.angleX, y.angleY, y.angleZ);
    else {
        if (s.rotationXToggle)
            item(u"%s: %.0lf°", u"X-Axis Rotation", std::floor(y.angleX));
        if (s.rotationYToggle)
            item(u"%s: %.0lf°", u"Y-Axis Rotation", std::floor(y.angleY));
        if (s.angleToggle)
            item(u"%s: %.0lf°", u"2D Angle", std::floor(y.angleZ));
    }
    // Left out when cellName has already named the kind of cell and there is no header.
    if (s.cellTypeToggle && !(header == 0 && m_anyKindWritten))
        item(u"%s: %s", u"Type", y.isGraphicCell ? u"Graphic Cell" : u"Point Cell");
    // The brief form ends here; data fields, checksums and annotation items belong to the long
    // form.
    if (m_brief)
        return;
    if (s.dataFieldCountToggle)
        item(u"%s: %d", u"Data Field Count", int(y.cellDataFieldCount));
    if (s.dataFieldsToggle)
        item(u"%s: '%s'", u"Data Fields", W(y.cellDataFields));
    if (s.cellChecksumToggle)
        item(u"%s: %08X %s", u"Library Checksum", y.cellGeometryChecksum,
             s.ignoreItemTypes ? u"(Ignore Item Types)" : u"");
    if (s.levelChecksumToggle)
        item(u"%s: %08X", u"Level Checksum", y.cellLevelChecksum);
    // Has no toggle: a count above zero is enough.
    if (y.cellComponentCount > 0)
        item(u"%s: %ld", u"Cell Components", long(y.cellComponentCount));
    if (s.annotationScaleToggle)
        item(u"%s: %s", u"Annotation Scale", y.hasAnnotationScale == 1 ? u"On" : u"Off");
    if (s.annotationCellToggle)
        item(u"%s: %s", u"is annotation cell", (y.cellFlags & CELL_FLAG_ANNOTATION) ? u"Yes" : u"No");
}

// ---- text and notes ------------------------------------------------------------------------------
// "Text Size" with both values, or one value under another label; the
// range forms follow the text size's range toggles.
void Description::sizePair(const TChar* label, double width, double height, bool oneValue)
{
    Number w = masterText(width), h = masterText(height);
    // The range forms come first, so oneValue takes effect only when neither range is shown.
    bool wr = rangeShown(s.textWidthRangeToggle), hr = rangeShown(s.textHeightRangeToggle);
    if (wr && hr)
        item(u"%s: %s (%s) x %s (%s) -%s", label, w.c_str(), W(s.textWidthRange), h.c_str(), W(s.textHeightRange),
             m_sizeLabel);
    else if (wr)
        item(u"%s: %s (%s) x %s -%s", label, w.c_str(), W(s.textWidthRange), h.c_str(), m_sizeLabel);
    else if (hr)
        item(u"%s: %s x %s (%s) -%s", label, w.c_str(), h.c_str(), W(s.textHeightRange), m_sizeLabel);
    else if (oneValue)
        item(u"%s: %s (%s)", label, w.c_str(), m_sizeLabel);
    else
        item(u"%s: %s x %s (%s)", label, w.c_str(), h.c_str(), m_sizeLabel);
}

void Description::textSize(double width, double height, bool widthToggle, bool heightToggle, bool dimension)
{
    // With both toggles on, width and height form one item; with one on, just that value is
    // written under its own label; with neither, nothing is. The dimension argument allows the
    // short "Text Scale" form for equal values.
    if (widthToggle && heightToggle) {
        Number w = masterText(width), h = masterText(height);
        // Compares the formatted texts and not the numbers, so a difference too small to be seen
        // in the output counts as equal.
        bool same = dimension && tlTChar_strcmp(w.c_str(), h.c_str()) == 0;
        sizePair(same ? u"Text Scale" : u"Text Size", width, height, same);
        if (!m_scaled)
            return;
        Number sw = masterText(width * m_factor), sh = masterText(height * m_factor);
        if (dimension) {
            groupBreak();
            // Tested afresh on the scaled texts: two sizes that looked equal before scaling may
            // differ after it, or the other way round.
            if (tlTChar_strcmp(sw.c_str(), sh.c_str()) != 0)
                item(u"%s: %s x %s (%s)", u"Text Size", sw.c_str(), sh.c_str(), m_scaledLabel);
            else
                item(u"%s: %s (%s)", u"Text Scale", sw.c_str(), m_scaledLabel);
        } else
            item(u"%s: %s x %s (%s)", u"Text Size", sw.c_str(), sh.c_str(), m_scaledLabel);
        return;
    }
    if (!widthToggle && !heightToggle)
        return;
    const TChar* label = widthToggle ? u"Text Width" : u"Text Height";
    double value = widthToggle ? width : height;
    int32_t rangeToggle = widthToggle ? s.textWidthRangeToggle : s.textHeightRangeToggle;
    const char* range = widthToggle ? s.textWidthRange : s.textHeightRange;
    // W cannot be used because range is a pointer, whose sizeof is not the size of the field; the
    // field size is given as a number instead.
    if (rangeShown(rangeToggle))
        item(u"%s: %s (%s) -%s", label, masterText(value).c_str(), tlConv_fromNarrowField(range, 256).c_str(),
             m_sizeLabel);
    else
        item(u"%s: %s (%s)", label, masterText(value).c_str(), m_sizeLabel);
    if (m_scaled)
        item(u"%s: %s (%s)", label, masterText(value * m_factor).c_str(), m_scaledLabel);
}

// Indexed by lineSpacingType. The order must follow the stored values 0 to 3, and a new entry also
// needs the limit in text() raised.
const TChar* const kLineSpacingWords[] = {u"Exact", u"Automatic", u"From Line Top", u"At Least"};

// Runs for text features and for notes. The isText tests keep font, size, string, angle, slant and
// colour to text features, so a note gets only its text style and line spacing from here;
// dimension() supplies the rest.
void Description::text()
{
    bool isText = s.featureType == FEATURE_TYPE_TEXT;
    if (s.textStyleToggle) {
        // An undefined style is written as the bare word none, a real one in quotes, so that a
        // style actually called none can be told apart in the form without a range.
        bool none = comSymb_textStyleIsNoneA(y.textStyle);
        if (rangeShown(s.textStyleRangeToggle))
            item(u"%s: %s (%s)", u"Text Style", none ? u"none" : W(y.textStyle), W(s.textStyleRange));
        else if (none)
            item(u"%s: %s", u"Text Style", u"none");
        else
            item(u"%s: '%s'", u"Text Style", W(y.textStyle));
    }
    if (s.fontToggle && isText && comSymb_allowTextFont(&s)) {
        if (rangeShown(s.fontRangeToggle))
            item(u"%s: %s (%s)", u"font", W(y.fontName), W(s.fontRange));
        else
            item(u"%s: '%s'", u"font", W(y.fontName));
    }
    groupBreak();
    if (isText && comSymb_allowTextSize(&s))
        textSize(y.textWidth, y.textHeight, s.textWidthToggle, s.textHeightToggle, false);
    groupBreak();
    if (s.textStringToggle && isText)
        item(u"%s: \"%s\"", u"String", W(y.textString));
    // Style, font, size and string make up the brief form.
    if (m_brief)
        return;
    if (isText && s.normalisedAngleToggle)
        item(u"%s: %.0lf° (%s)", u"2D Angle", y.angleZ, u"Normalised");
    if (isText && s.slantToggle && comSymb_allowTextSlant(&s))
        item(u"%s: %.0f", u"slant", y.textSlant);
    if (isText && s.textColourToggle)
        item(u"%s: %s", u"Text Colour", colourText(y.textColour).c_str());
    if (s.lineSpacingToggle && y.lineSpacing > 0) {
        double spacing = y.lineSpacing;
        // Small spacings get more decimals. With m_p at 3, a spacing of 1 gets 3 + 2 = 5, 0.01
        // gets 3 + 2 + 2 = 7, and from 2 upwards it is always 2. The test for a spacing above 0
        // keeps log10 defined.
        int decimals = spacing < 2 ? int(std::max(0.0, m_p - std::log10(spacing))) + 2 : 2;
        if (comSymb_allowTextSpacing(&s))
            item(u"%s: %.*lf", u"Line Spacing", decimals, spacing);
        if (comSymb_allowTextSpacingType(&s)) {
            part(u"%s: ", u"Type");
            // Checked before the table is read, since the type comes from stored data.
            if (y.lineSpacingType < 4)
                direct(u"%s", kLineSpacingWords[y.lineSpacingType]);
        }
    }
}

// ---- dimensions and notes ----------------------------------------------------------------------------
void Description::extensionItems()
{
    // When colour, weight and style are all on they are folded into one item, whose parts need
    // only short labels. Otherwise each one is an item by itself and carries the full label.
    bool compound = s.extensionColourToggle && s.extensionWeightToggle && s.extensionStyleToggle;
    if (compound) {
        item(u"%s: %s", u"extension line colour", colourText(y.dimExtLineColour).c_str());
        part(u"%s: %s", u"Style", W(y.dimExtLineStyle));
        part(u"%s: %s", u"Weight", weightText(y.dimExtLineWeight).c_str());
    } else {
        if (s.extensionColourToggle)
            item(u"%s: %s", u"extension line colour", colourText(y.dimExtLineColour).c_str());
        if (s.extensionStyleToggle)
            item(u"%s: %s", u"extension style", W(y.dimExtLineStyle));
        if (s.extensionWeightToggle)
            item(u"%s: %s", u"extension line weight", weightText(y.dimExtLineWeight).c_str());
    }
    groupBreak();
    // The same folding for the two lengths: the offset opens the item and the extension joins it
    // as a part.
    if (s.extensionOffsetToggle && s.extensionExtensionToggle) {
        item(u"%s: %s", u"extension line offset", dimNumber(y.dimExtLineOffset).c_str());
        part(u"%s: %s", u"Extension", dimNumber(y.dimExtLineExtend).c_str());
    } else if (s.extensionOffsetToggle)
        item(u"%s: %s", u"extension line offset", dimNumber(y.dimExtLineOffset).c_str());
    else if (s.extensionExtensionToggle)
        item(u"%s: %s", u"Extension Line Extension", dimNumber(y.dimExtLineExtend).c_str());
    groupBreak();
}

// Indexed by dimFitOption. The eight entries must keep the order of the stored values and match
// the limit tested in terminatorItems.
const TChar* const kTerminatorFitWords[] = {
    u"Terminator Moves First", u"Terminator Reversed", u"Terminator Inside", u"Terminator Outside", u"Text Inside",
    u"Text Moves First",       u"Both Move",           u"Smallest Moves"};

void Description::terminatorItems()
{
    // A fit option outside the table is written as the label with no word behind it.
    if (s.terminatorFitToggle)
        word(u"Terminator Fit", y.dimFitOption < 8 ? kTerminatorFitWords[y.dimFitOption] : u"");
    // 0 is open, 1 is closed, and other values count as filled.
    if (s.arrowHeadToggle)
        word(u"Arrow Head", y.dimArrowhead == 0 ? u"Open" : y.dimArrowhead == 1 ? u"Closed" : u"filled");
    if (s.terminatorWidthToggle && s.terminatorHeightToggle)
        item(u"%s: %s x %s", u"Terminator Size", dimNumber(y.dimTermWidth).c_str(), dimNumber(y.dimTermHeight).c_str());
    else if (s.terminatorWidthToggle)
        item(u"%s: %s", u"Terminator Width", dimNumber(y.dimTermWidth).c_str());
    else if (s.terminatorHeightToggle)
        item(u"%s: %s", u"Terminator Height", dimNumber(y.dimTermHeight).c_str());
    groupBreak();
    if (s.minimumLeaderToggle)
        item(u"%s: %s", u"Minimum Leader", dimNumber(y.dimMinLeader).c_str());
    // As with the extension lines, three toggles together give one item with parts, and fewer give
    // separate items with full labels.
    bool compound = s.terminatorColourToggle && s.terminatorWeightToggle && s.terminatorStyleToggle;
    if (compound) {
        item(u"%s: %s", u"Terminator Colour", colourText(y.dimTermColour).c_str());
        part(u"%s: %s", u"Style", W(y.dimTermStyle));
        part(u"%s: %s", u"Weight", weightText(y.dimTermWeight).c_str());
    } else {
        if (s.terminatorColourToggle)
            item(u"%s: %s", u"Terminator Colour", colourText(y.dimTermColour).c_str());
        if (s.terminatorStyleToggle)
            item(u"%s: %s", u"Terminator Style", W(y.dimTermStyle));
        if (s.terminatorWeightToggle)
            item(u"%s: %s", u"Terminator Weight", weightText(y.dimTermWeight).c_str());
    }
    groupBreak();
}

void Description::terminatorSymbols()
{
    // Ties a toggle to its symbol and label through pointers to members, so the loop below can
    // treat the terminators alike. Another terminator needs just one more row, and the order of
    // the rows is the order of the output.
    struct Symbol
    {
        int32_t Settings::*toggle;
        DIM_TERMINATOR_SYMBOL Symbology::*symbol;
        const TChar* label;
    };
    static const Symbol kSymbols[] = {
        {&Settings::arrowSymbolToggle, &Symbology::dimArrow, u"Terminator Symbol Arrow"},
        {&Settings::strokeSymbolToggle, &Symbology::dimStroke, u"Terminator Symbol Stroke"},
        {&Settings::originSymbolToggle, &Symbology::dimOrigin, u"Terminator Symbol Origin"},
        {&Settings::dotSymbolToggle, &Symbology::dimDot, u"Terminator Symbol Dot"},
        {&Settings::noteSymbolToggle, &Symbology::dimNote, u"Terminator Symbol Note"},
    };
    for (const Symbol& entry : kSymbols) {
        if (!(s.*entry.toggle))
            continue;
        const DIM_TERMINATOR_SYMBOL& symbol = y.*entry.symbol;
        // Opens the item with the label alone; the branch below completes it with direct, so no
        // separator comes between them.
        word(entry.label, u"");
        // Type 0 stands for the default symbol and type 1 for a character with its font number.
        // Other types are written as a cell name.
        if (symbol.symbolType == 0)
            direct(u"%s", u"Default");
        else if (symbol.symbolType == 1)
            direct(u"%s '%c' %s: %d", u"Symbol", TChar(symbol.symbolChar), u"font", int(symbol.symbolFont));
        else
            direct(u"%s '%s'", u"Cell", W(symbol.symbolCell));
    }
}

// Indexed by dimTextLocation, which dimensionTextItems limits to 3, the last entry.
const TChar* const kTextLocationWords[] = {u"In Line", u"Above", u"Outside", u"Top Left"};

void Description::dimensionTextItems()
{
    bool note = s.featureType == FEATURE_TYPE_NOTE;
    if (s.textFrameToggle)
        word(u"Text Frame", y.dimTextFrame == 0 ? u"none" : y.dimTextFrame == 1 ? u"Box" : u"Capsule");
    if (s.notesTextFrameToggle) {
        TChar name[NUMBER_SIZE] = {};
        comSymb_getMLTextFrameNameFromNum(name, int(y.dimNoteFrame));
        item(u"%s: %s", u"Notes Text Frame", name);
    }
    if (s.leftMarginToggle)
        item(u"%s: %s", u"Left Margin", dimNumber(y.dimTextMarginH).c_str());
    if (s.lowerMarginToggle)
        item(u"%s: %s", u"Lower Margin", dimNumber(y.dimTextMarginV).c_str());
    if (s.dimFontToggle) {
        // The dimension font shares the range toggle and range text of the ordinary font item.
        if (rangeShown(s.fontRangeToggle))
            item(u"%s: %s (%s)", u"font", W(y.dimFont), W(s.fontRange));
        else
            item(u"%s: '%s'", u"font", W(y.dimFont));
    }
    if (s.dimTextColourToggle)
        item(u"%s: %s", u"Text Colour", colourText(y.dimTextColour).c_str());
    if (s.dimTextWeightToggle)
        item(u"%s: %s", u"Text Weight", weightText(y.dimTextWeight).c_str());
    // Skipped for notes, as text() has already written their style.
    if (s.textStyleToggle && !note)
        word(u"Text Style", comSymb_textStyleIsNoneA(y.textStyle) ? u"none" : W(y.textStyle));
    if (s.textOrientationToggle)
        word(u"Text Orientation", y.dimTextHorizontal == 0   ? u"In Line"
                                  : y.dimTextHorizontal == 1 ? u"Above"
                                                             : u"Horizontal");
    // The value is capped at 3, so a stored 7 reads "Top Left" and the table is never read past
    // its end.
    if (s.textLocationToggle)
        word(u"Text Location", kTextLocationWords[std::min<uint32_t>(y.dimTextLocation, 3)]);
    if (s.dimJustificationToggle) {
        uint32_t j = y.dimTextJustification;
        // The values 1, 2 and 4 have their own words; others are written as "Right".
        word(u"Justification", j == 1 ? u"Left" : j == 2 ? u"Centre > Left" : j == 4 ? u"Centre > Right" : u"Right");
    }
}

// Runs for dimensions and for notes, the latter after text(). It writes style and text size itself
// and leaves the long lists to the four helpers, whose order here is the order of the output.
void Description::dimension()
{
    bool note = s.featureType == FEATURE_TYPE_NOTE;
    if (s.dimStyleToggle) {
        // Decides between the stored name and the word none. Only a defined style shown without a
        // range is put in quotes.
        bool named = comSymb_isDimStyleDefined(&s);
        const TChar* fallback = u"none";
        if (rangeShown(s.dimStyleRangeToggle))
            item(u"%s: %s (%s)", u"Dimension Style", named ? W(y.dimStyle) : fallback, W(s.dimStyleRange));
        else if (named)
            item(u"%s: '%s'", u"Dimension Style", W(y.dimStyle));
        else
            item(u"%s: %s", u"Dimension Style", fallback);
    }
    textSize(y.dimTextWidth, y.dimTextHeight, s.dimTextWidthToggle, s.dimTextHeightToggle, true);
    groupBreak();
    // The brief form stops after the style and the text size.
    if (m_brief)
        return;
    // Depends on the value and not on a toggle: shown for a scale above 0, but not for notes.
    if (!note && y.dimScale > 0)
        item(u"%s: %s", u"Dimension Scale", dimNumber(y.dimScale).c_str());
    if (s.annotationScaleOverrideToggle) {
        // The number is shown while the flag is set; otherwise the item reads "Off".
        if (y.dimUseStyleAnnotationScale)
            item(u"%s: %s", u"Annotation scale override", dimNumber(y.dimAnnotationScale).c_str());
        else
            item(u"%s: %s", u"Annotation scale override", u"Off");
    }
    if (s.stackOffsetToggle) {
        TChar offset[NUMBER_SIZE] = {};
        tlString_fromUors(offset, y.dimStackOffset, false, 1);
        item(u"%s: %s", u"Stack Offset", offset);
    }
    if (s.extensionLinesToggle)
        item(u"%s: %s", u"Extension Lines", y.dimExtLinesShown ? u"enabled" : u"disabled");
    extensionItems();
    terminatorItems();
    terminatorSymbols();
    dimensionTextItems();
}

// ---- fill and hatch -------------------------------------------------------------------------------------
void Description::fill()
{
    // In the brief form a fill is not mentioned, whatever the toggles say.
    if (m_brief || !s.fillToggle)
        return;
    if (y.isFilled == 0)
        item(u"No Fill");
    else if (s.fillColourToggle)
        item(u"%s: %s", u"Fill Colour", colourText(y.fillColour).c_str());
    else
        item(u"%s", u"Filled");
}

// Writes the pattern type first, with the values that apply to it, and then colour, style and
// weight, which do not depend on the type. A kind outside 0 to 3 gets no type item but still gets
// those last three. The brief form has no hatch items.
void Description::hatch()
{
    if (m_brief)
        return;
    const double spacing[2] = {y.patternSpacing1, y.patternSpacing2};
    const double angle[2] = {y.patternAngle1, y.patternAngle2};
    switch (y.patternKind) {
    case 0:
        item(u"%s: %s", u"Hatching Type", u"Hatch");
        if (s.hatchSpacingToggle)
            item(u"%s: %.3lf", u"Hatch Spacing", spacing[0]);
        if (s.hatchAngleToggle)
            item(u"%s: %.3lf", u"Hatch Angle", angle[0]);
        break;
    case 1:
        item(u"%s: %s", u"Hatching Type", u"Cross Hatch");
        // A cross hatch has two sets of lines and so shows two spacings and two angles, where the
        // plain hatch uses the first of each.
        if (s.hatchSpacingToggle)
            item(u"%s: %.3lf, %.3lf", u"Hatch Spacing", spacing[0], spacing[1]);
        if (s.hatchAngleToggle)
            item(u"%s: %.3lf, %.3lf", u"Hatch Angle", angle[0], angle[1]);
        break;
    case 2:
        item(u"%s: %s", u"Hatching Type", u"Area Pattern");
        if (s.patternCellToggle)
            item(u"%s: '%s'", u"Pattern Cell", W(y.patternCell));
        // An area pattern has two spacings but shows a single angle.
        if (s.hatchSpacingToggle)
            item(u"%s: %.3lf, %.3lf", u"Pattern Spacing", spacing[0], spacing[1]);
        if (s.hatchAngleToggle)
            item(u"%s: %.3lf°", u"Pattern Angle", angle[0]);
        if (s.patternScaleToggle)
            item(u"%s: %.3lf", u"Pattern Scale", y.patternScale);
        break;
    case 3:
        item(u"%s: %s", u"Hatching Type", u"Linear Pattern");
        if (s.patternCellToggle)
            item(u"%s: '%s'", u"Pattern Cell", W(y.patternCell));
        break;
    default: break;
    }
    if (s.hatchColourToggle)
        item(u"%s: %s", u"Hatch Colour", colourText(y.hatchColour).c_str());
    // Passes false, so a custom style appears without quotes here.
    if (s.hatchStyleToggle)
        item(u"%s: %s", u"Hatch Style", styleText(y.hatchStyle, sizeof(y.hatchStyle), false).c_str());
    if (s.hatchWeightToggle)
        item(u"%s: %s", u"Hatch Weight", weightText(y.hatchWeight).c_str());
}

// ---- the short summary ------------------------------------------------------------------------------------
// Items joined by ", " into a text of at most FEATURETEXT_SHORT_SIZE - 1
// units; the first item that does not fit (with room for ", [etc]") ends it.
class Summary
{
public:
    // The object owns m_text. Helpers take the Summary by reference, since a copy would share the
    // pointer and both destructors would free it.
    ~Summary() { tlStringDynamic_free(&m_text); }

    void item(const TChar* format, ...)
    {
        // Once an item has been refused, later ones are dropped too, even short ones that would
        // fit, so the text never has a gap in the middle.
        if (m_full)
            return;
        // The item is added to a copy, because its length is known only after formatting. If it
        // proves too long, m_text is still the last text that fitted.
        TChar* trial = nullptr;
        tlStringDynamic_add(&trial, m_text ? m_text : u"");
        va_list args;
        va_start(args, format);
        tlStringDynamic_listAppendExtVAList(&trial, u", ", nullptr, true, format, args);
        va_end(args);
        accept(trial);
    }
    void lineFeed()
    {
        // Adds nothing at the start of the text or after an existing line feed. The break goes
        // through accept like an item, so it can also be what fills the summary.
        if (m_full || !m_text || !*m_text || endsWithLineFeed(m_text))
            return;
        TChar* trial = nullptr;
        tlStringDynamic_add(&trial, m_text);
        tlStringDynamic_add(&trial, u"\n");
        accept(trial);
    }
    void copyTo(TChar* out)
    {
        // The mark is added only here, into the room that accept has kept free, so the result
        // stays within the limit.
        if (m_full)
            tlStringDynamic_listAppendExtV(&m_text, u", ", nullptr, true, u"%s", kEtc);
        // No size is passed in: the caller's buffer is expected to hold FEATURETEXT_SHORT_SIZE
        // units.
        tlTChar_copyN(out, m_text ? m_text : u"", FEATURETEXT_SHORT_SIZE - 1);
    }

private:
    static constexpr const TChar* kEtc = u"[etc]";
    static constexpr size_t kRoom = 7;  // ", [etc]"

    // Takes ownership of the trial text, which either replaces m_text or is freed. If the limit
    // were 100 units, a text of 93 would pass (93 + 7 = 100) and one of 94 would be refused. The
    // room is kept for every text, since a later item may still need the mark.
    void accept(TChar* trial)
    {
        size_t length = trial ? tlTChar_strlen(trial) : 0;
        if (length + kRoom > size_t(FEATURETEXT_SHORT_SIZE - 1)) {
            m_full = true;
            tlStringDynamic_free(&trial);
            return;
        }
        tlStringDynamic_free(&m_text);
        m_text = trial;
    }

    TChar* m_text = nullptr;
    // Set by accept and never cleared.
    bool m_full = false;
};

void summaryCell(Summary& out, const Symbology& y, const Settings& s)
{
    // Name and library are shown whenever they are filled, without asking their toggles, unlike in
    // the full description.
    if (y.cellName[0])
        out.item(u"Cell Name: '%s'", W(y.cellName));
    if (y.cellLibrary[0]) {
        TChar name[256] = {};
        tlFile_parseName(W(y.cellLibrary), nullptr, nullptr, name, nullptr);
        out.item(u"Cell Lib: '%s'", name);
    }
    // One scale toggle is enough to show the scale with all axes of the model; with none set the
    // scale is left out.
    if (!s.cellScaleXToggle && !s.cellScaleYToggle && !s.cellScaleZToggle)
        return;
    int d = tlDgnFile_getNumDecPlaces();
    const double* v = y.cellScale;
    int xDecimals = v[0] < 1 || v[1] < 1 ? std::max(d, 5) : d;
    // Has room for three numbers. The scale is put together here first and then handed over as one
    // item, so it is either shown whole or dropped whole.
    TChar scale[3 * NUMBER_SIZE] = {};
    if (tlDgnFile_is3D(tlDgnFile_getActiveModel()))
        tlTChar_snprintf(scale, 3 * NUMBER_SIZE - 1, u"%.*lf x %.*lf x %.*lf", xDecimals, v[0], d, v[1], d, v[2]);
    else
        tlTChar_snprintf(scale, 3 * NUMBER_SIZE - 1, u"%.*lf x %.*lf", xDecimals, v[0], d, v[1]);
    out.item(u"Cell Scale: %s", scale);
}

void summaryText(Summary& out, const Symbology& y, const Settings& s)
{
    if (s.textStyleToggle) {
        if (comSymb_textStyleIsNoneA(y.textStyle))
            out.item(u"Text Style: none");
        else
            out.item(u"Text Style: %s", W(y.textStyle));
    }
    if (s.fontToggle && comSymb_allowTextFont(&s))
        out.item(u"Font: %s", W(y.fontName));
    // The size is the last thing written, so leaving here skips nothing else.
    if (!comSymb_allowTextSize(&s))
        return;
    if (s.textWidthToggle && s.textHeightToggle)
        out.item(u"Size: %s x %s", masterText(y.textWidth).c_str(), masterText(y.textHeight).c_str());
    else if (s.textHeightToggle)
        out.item(u"Height: %s", masterText(y.textHeight).c_str());
    else if (s.textWidthToggle)
        out.item(u"Width: %s", masterText(y.textWidth).c_str());
}

void summaryUserData(Summary& out, const Symbology& y, const Settings& s)
{
    out.item(u"\n%s %s (%d)", u"Attribute:", comSymb_getUserDataNameFromType(y.userDataSignature),
             int(y.userDataSignature));
    if (!s.userDataContentToggle)
        return;
    // Clamped to the size of the field, as in the full description, before any byte is read.
    size_t length = std::min<size_t>(y.userDataLength, DATA_FIELD_SIZE);
    TChar shown[DATA_FIELD_SIZE + 8] = {};
    tlMisc_formatMemAsPrint(shown, y.userData, u'.', length);
    // Data of up to 25 bytes is shown whole. From 26 bytes on, the first 21 units are kept and
    // "[etc]" follows, which makes 26 units.
    if (length > 25)
        tlTChar_strcpy(shown + 21, u"[etc]");
    out.item(u"Data: '%s'", shown);
}
}  // namespace

// Appends to the caller's string, so text already there stays in front; the string remains the
// caller's. The order of the calls matters, because cell() depends on what cellName() has noted.
// Notes go through both text() and dimension(). Null settings or a null string address give an
// error before anything is written.
int featureText_getFullDescription(TChar** descriptionText, const TLLIB_SYMBOLOGYDIALOG* settings,
                                   const TChar* separator, int nameLineLength, bool brief, bool multiLine, int header,
                                   bool actualSize, bool beforeScaling, bool showRanges)
{
    if (!settings || !descriptionText)
        return TLLIB_ERROR;
    Description text(descriptionText, *settings, separator, brief, multiLine, showRanges, actualSize, beforeScaling);
    int type = settings->featureType;
    text.header(header);
    if (type == FEATURE_TYPE_CELL) {
        text.cellName(header);
        // Puts the common items on a new line after a short name. With a nameLineLength of 40, a
        // text of 25 units gets a line feed and one of 40 does not; 0 switches this off. The
        // length covers the whole string, including the header and anything the caller had in it.
        if (nameLineLength != 0 && *descriptionText && int(tlTChar_strlen(*descriptionText)) < nameLineLength)
            tlStringDynamic_add(descriptionText, u"\n");
    }
    text.common();
    if (type == FEATURE_TYPE_CELL)
        text.cell(header);
    if (type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE)
        text.text();
    if (type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE)
        text.dimension();
    if (type == FEATURE_TYPE_LINEAR || type == FEATURE_TYPE_SHAPE)
        text.fill();
    if (type == FEATURE_TYPE_HATCH)
        text.hatch();
    // A string that is still null means that no item was written, and that counts as an error.
    return *descriptionText ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Builds the short text in a local Summary and copies it out at the end. The order of the items
// sets their priority, as the ones at the end are lost first when the text grows too long. A
// shortened text still returns success, and on a null argument the output is left untouched.
int featureText_getSymbologyDescription(TChar* out, const TLLIB_SYMBOLOGYFEATURE* feature, bool withElementType,
                                        bool withFeatureType)
{
    if (!out || !feature)
        return TLLIB_ERROR;
    const Settings& s = feature->settings;
    const Symbology& y = s.symbology;
    Summary summary;
    if (withElementType) {
        U16 name = tlConv_fromNarrowField(y.elmTypeName, sizeof(y.elmTypeName));
        if (!name.empty())
            summary.item(u"Element type: %s (%d)", name.c_str(), int(y.elmType));
        else
            summary.item(u"Element type: %d", int(y.elmType));
    }
    if (withFeatureType)
        summary.item(u"Feature Type: %s", feature_getFeatureTypeName(s.featureType));
    // The line feed belongs to the item, so the level ends its line even when only one item
    // follows.
    if (s.levelToggle)
        summary.item(u"Level: '%s'\n", W(y.levelName));
    if (s.featureType == FEATURE_TYPE_CELL)
        summaryCell(summary, y, s);
    if (s.colourToggle)
        summary.item(u"Colour: %s", colourText(y.colour).c_str());
    if (s.lineStyleToggle)
        summary.item(u"Style: %s", styleText(y.lineStyle, sizeof(y.lineStyle), false).c_str());
    if (s.weightToggle)
        summary.item(u"Weight: %s", weightText(y.weight).c_str());
    // Closes the line of colour, style and weight before the items of the feature type; lineFeed
    // does nothing if the level has just ended its line.
    summary.lineFeed();
    if (s.featureType == FEATURE_TYPE_LINEAR || s.featureType == FEATURE_TYPE_SHAPE) {
        if (s.classToggle) {
            TChar name[NUMBER_SIZE] = {};
            tlSymb_getClassAsString(name, y.elmClass);
            summary.item(u"Class: %s", name);
        }
        if (s.fillToggle) {
            // The toggle asks for the fill to be reported, so an unfilled shape is stated as such
            // and not passed over.
            if (!y.isFilled)
                summary.item(u"Fill: none");
            else if (s.fillColourToggle)
                summary.item(u"Fill colour: %s", colourText(y.fillColour).c_str());
            else
                summary.item(u"Filled");
        }
    }
    if (s.featureType == FEATURE_TYPE_TEXT || s.featureType == FEATURE_TYPE_NOTE)
        summaryText(summary, y, s);
    if (s.modelNameToggle)
        summary.item(u"%s: %s", u"Model Name", W(y.modelName));
    if (s.sizeLimitToggle) {
        if (s.sizeLimitIsMemory)
            summary.item(u"Memory size: %.0lfKB", y.elementSizeKb);
        else
            summary.item(u"Number of components: %.0lf", y.componentCount);
    }
    // User data comes last, so it is the first to give way when space runs out.
    if (s.userDataToggle)
        summaryUserData(summary, y, s);
    summary.copyTo(out);
    return TLLIB_SUCCESS;
}
