// featureMerge: folding one feature's settings into another's.
//
// The merge is a table of rules (kRules below) applied in order, one row
// per attribute (extension lines and hatches: one row for their group);
// each row names the helper of its kind of rule and the toggle, comparison
// and list it works on. The order matters where rows read what earlier rows
// change: the constraint-text row reads the string-case toggle before the
// string-case row may clear it.
#include "featureMerge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "comSymbValues.h"
#include "feature.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "tagValuesText.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringCat.h"
#include "tlStringFixed.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlSymbText.h"
#include "tlTChar.h"

namespace {
using Body = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;

// A merged range, tag-set or tag-definition list is held to what its field
// keeps.
constexpr int MERGED_LIST_MAX = FEATURE_RANGE_SIZE - 1;
// Room for a list while it grows: the first's list, the second's value (a
// level name of up to 1,023 characters), the second's list with quotes, and
// the separators.
constexpr size_t MERGE_WORK_SIZE = 4096;
// Sizes and scales join their lists written "%.5lf", at most 32 characters.
constexpr int NUMBER_TEXT_MAX = 32;
// The members of a tag definition pair: a set name and a tag name.
constexpr int TAG_SET_NAME_MAX = 32;
constexpr int TAG_NAME_MAX = 31;
// The text-style property bits 0x1 (font) to 0x200 (line style).
constexpr uint32_t TEXT_STYLE_PROPERTY_BITS = 0x3FF;

constexpr double SIZE_TOLERANCE = 0.001;
constexpr double AXIS_ANGLE_TOLERANCE = 0.25;
constexpr double SLANT_TOLERANCE = 0.1;
constexpr double STACK_OFFSET_TOLERANCE = 0.01;
constexpr double HATCH_ANGLE_TOLERANCE = 0.01;

// What the rules of one merge share.
struct Merge
{
    Body& first;
    const Body& second;
    bool useLists;
    UInt32 levelId;      // the first's level (0 when not found), for by-level weights
    DgnModelRef* model;  // the model that holds that level, else the active model
};

// A toggle of the settings body: 32 bits, or one byte (the hatch and tag
// toggles).
class Toggle
{
public:
    constexpr Toggle() = default;
    constexpr Toggle(int32_t Body::*field) : m_wide(field) {}
    constexpr Toggle(uint8_t Body::*field) : m_narrow(field) {}

    bool on(const Body& body) const
    {
        if (m_wide)
            return body.*m_wide != 0;
        return m_narrow && body.*m_narrow != 0;
    }
    bool bothOn(const Merge& merge) const { return on(merge.first) && on(merge.second); }
    void set(Body& body, bool on) const
    {
        if (m_wide)
            body.*m_wide = on ? 1 : 0;
        else if (m_narrow)
            body.*m_narrow = on ? 1 : 0;
    }

private:
    int32_t Body::*m_wide = nullptr;
    uint8_t Body::*m_narrow = nullptr;
};

// True when the attribute's values differ between the first and the second.
using Differs = bool (*)(const Body& first, const Body& second);
// Appends the second's value to a list as text.
using AppendValue = void (*)(const Merge& merge, char* list);

// ---- comparisons ----------------------------------------------------------------

template <auto field>
bool valuesDiffer(const Body& a, const Body& b)
{
    return a.symbology.*field != b.symbology.*field;
}

// The tolerance is passed by address: floating-point template arguments are
// not taken by every compiler the project builds with.
template <auto field, const double* tolerance>
bool differBeyond(const Body& a, const Body& b)
{
    return !tlMath_compareDoubles(a.symbology.*field, b.symbology.*field, *tolerance);
}

template <auto field>
bool namesDiffer(const Body& a, const Body& b)
{
    return tlStringMatch_cmpNoCaseA(a.symbology.*field, b.symbology.*field) != 0;
}

bool narrowStylesMatch(const char* a, const char* b)
{
    return comSymbMatch_matchStyles(tlConv_fromNarrow(a).c_str(), tlConv_fromNarrow(b).c_str());
}

template <auto field>
bool stylesDiffer(const Body& a, const Body& b)
{
    return !narrowStylesMatch(a.symbology.*field, b.symbology.*field);
}

template <double Symbology::*angle>
bool axisAnglesDiffer(const Body& a, const Body& b)
{
    return !tlMath_compareDoubles(a.symbology.*angle, b.symbology.*angle, AXIS_ANGLE_TOLERANCE);
}

template <int axis>
bool cellScalesDiffer(const Body& a, const Body& b)
{
    return !tlMath_compareDoubles(a.symbology.cellScale[axis], b.symbology.cellScale[axis], SIZE_TOLERANCE);
}

template <auto symbol>
bool terminatorSymbolsDiffer(const Body& a, const Body& b)
{
    return !comSymbMatch_dimensionSymbol(&(a.symbology.*symbol), &(b.symbology.*symbol), nullptr, nullptr, nullptr);
}

template <double Symbology::*spacing>
bool hatchSpacingsDiffer(const Body& a, const Body& b)
{
    return !tlMath_compareDoubles(a.symbology.*spacing, b.symbology.*spacing, SIZE_TOLERANCE);
}

// Hatch angles compare in 0 to 360 degrees.
double positiveAngle(double degrees) { return degrees < 0.0 ? degrees + 360.0 : degrees; }

template <double Symbology::*angle>
bool hatchAnglesDiffer(const Body& a, const Body& b)
{
    return !tlMath_compareDoubles(positiveAngle(a.symbology.*angle), positiveAngle(b.symbology.*angle),
                                  HATCH_ANGLE_TOLERANCE);
}

template <auto field, bool (*isNone)(const char*)>
bool styleNamesDiffer(const Body& a, const Body& b)
{
    if (isNone(a.symbology.*field) && isNone(b.symbology.*field))
        return false;
    return namesDiffer<field>(a, b);
}

bool textColoursDiffer(const Body& a, const Body& b)
{
    const bool firstDiffers = a.symbology.noteColourDiffers != 0;
    const bool secondDiffers = b.symbology.noteColourDiffers != 0;
    if (firstDiffers != secondDiffers)
        return true;
    return firstDiffers && a.symbology.textColour != b.symbology.textColour;
}

bool lineSpacingsDiffer(const Body& a, const Body& b)
{
    return differBeyond<&Symbology::lineSpacing, &SIZE_TOLERANCE>(a, b) ||
           a.symbology.lineSpacingType != b.symbology.lineSpacingType;
}

// The first's text string, as a pattern at the first's wildcard level,
// does not take the second's; case counts when the first imposes a case.
bool constraintTextsDiffer(const Body& a, const Body& b)
{
    if (a.textStringMatch != b.textStringMatch)
        return true;
    const bool caseSensitive = a.textStringCaseToggle && a.textStringCase != 0;
    bool matched = false;
    return tlStringMatch_withWildcardsA(&matched, a.symbology.textString, b.symbology.textString,
                                        static_cast<TLSTRING_WILDCARD_Level>(a.textStringRegex),
                                        caseSensitive) == TLLIB_SUCCESS &&
           !matched;
}

bool stringCasesDiffer(const Body& a, const Body& b) { return a.textStringCase != b.textStringCase; }

bool annotationCellsDiffer(const Body& a, const Body& b)
{
    return ((a.symbology.cellFlags ^ b.symbology.cellFlags) & CELL_FLAG_ANNOTATION) != 0;
}

bool extensionLinesDiffer(const Body& a, const Body& b)
{
    return (a.symbology.dimExtLinesShown != 0) != (b.symbology.dimExtLinesShown != 0);
}

UInt32 userDataLength(const Symbology& symbology)
{
    return std::min<UInt32>(symbology.userDataLength, sizeof(symbology.userData));
}

bool userDataContentsDiffer(const Body& a, const Body& b)
{
    return !comSymb_matchUserDataContents(a.symbology.userData, userDataLength(a.symbology), b.symbology.userData,
                                          userDataLength(b.symbology), a.symbology.userDataMatchMode, nullptr);
}

// The second's model-name template is not one that the first's admits.
bool modelNamesDiffer(const Body& a, const Body& b)
{
    std::u16string first = tlConv_fromNarrow(a.symbology.modelName), second = tlConv_fromNarrow(b.symbology.modelName);
    return !tlDgnFile_isFileNameModelNameInList(second.c_str(), first.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED);
}

// The first's limit, in the first's kind, is below the second's.
bool sizeLimitBelow(const Body& a, const Body& b)
{
    if (a.sizeLimitIsMemory)
        return a.symbology.elementSizeKb < b.symbology.elementSizeKb;
    return a.symbology.componentCount < b.symbology.componentCount;
}

bool tagCountsDiffer(const Body& a, const Body& b)
{
    return a.symbology.tagCountOperator != b.symbology.tagCountOperator ||
           std::fabs(a.symbology.tagCount - b.symbology.tagCount) >= 1.0;
}

// ---- the second's value as list text ----------------------------------------------------

template <auto field>
void appendName(const Merge& merge, char* list)
{
    tlStringFixed_listAppendA(list, "%s", merge.second.symbology.*field);
}

void appendColour(const Merge& merge, char* list)
{
    tlStringFixed_listAppendA(list, "%d", static_cast<int>(merge.second.symbology.colour));
}

// A by-level weight is written with the weight of the first's level.
void appendWeight(const Merge& merge, char* list)
{
    TChar wide[64] = {};
    tlSymb_getWeightAsMSString(wide, merge.second.symbology.weight, merge.levelId, merge.model);
    tlStringFixed_listAppendA(list, "%s", tlConv_toNarrow(wide).c_str());
}

void appendNumber(char* list, double value)
{
    char text[NUMBER_TEXT_MAX + 1] = {};
    tlStringCat_sizedVA(text, sizeof(text), 512, "%.5lf", value);
    tlStringFixed_listAppendA(list, "%s", text);
}

template <auto field>
void appendSize(const Merge& merge, char* list)
{
    appendNumber(list, merge.second.symbology.*field);
}

template <int axis>
void appendCellScale(const Merge& merge, char* list)
{
    appendNumber(list, merge.second.symbology.cellScale[axis]);
}

// ---- lists ------------------------------------------------------------------------

// Holds a list to the characters its field keeps by dropping whole members
// at its last "," (quoted separators do not count).
void holdToField(char* list, const char* quotes)
{
    if (std::strlen(list) > size_t(MERGED_LIST_MAX))
        tlStringTruncate_atRightSeparatorAExt(list, nullptr, ',', MERGED_LIST_MAX, quotes);
}

// Reads the next member of a tag list (quote-aware, blanks around it
// dropped) into out (limit + 1 bytes); the characters consumed, 0 at the
// end.
int readTagMember(char* out, const char* list, int limit)
{
    return tlStringToken_getATokenExtN(out, list, " ", " ", nullptr, ",", nullptr, "\"", limit);
}

// Appends a tag set or tag name to a tag list with ",", in double quotes
// (doubled inside) when it holds a separator or a quote.
void appendTagMember(char* list, const char* member)
{
    if (!std::strpbrk(member, ",\"")) {
        tlStringFixed_listAppendAExt(list, ",", false, "%s", member);
        return;
    }
    std::string quoted = "\"";
    for (const char* p = member; *p; ++p)
        quoted += (*p == '"') ? std::string("\"\"") : std::string(1, *p);
    quoted += '"';
    tlStringFixed_listAppendAExt(list, ",", false, "%s", quoted.c_str());
}

// Holds a tag-definition list to the characters its field keeps by dropping
// whole (set, tag) pairs from its end, so that no set is left without its
// tag.
void holdPairsToField(char* list)
{
    if (std::strlen(list) <= size_t(MERGED_LIST_MAX))
        return;
    size_t keep = 0;
    size_t offset = 0;
    int members = 0;
    char member[MERGE_WORK_SIZE];
    while (int n = readTagMember(member, list + offset, int(sizeof(member)) - 1)) {
        offset += size_t(n);
        if (++members % 2 != 0)
            continue;
        size_t pairEnd = (offset > 0 && list[offset - 1] == ',') ? offset - 1 : offset;
        if (pairEnd > size_t(MERGED_LIST_MAX))
            break;
        keep = pairEnd;
    }
    list[keep] = 0;
}

bool isAllTags(const char* list) { return tlStringMatch_cmpNoCaseA(list, "<ALL>") == 0; }

bool isNoTags(const char* list) { return tlStringMatch_cmpNoCaseA(list, "<NONE>") == 0; }

// ---- the rule table ---------------------------------------------------------------------

// An attribute with a list of allowed values (a range field and its toggle).
struct ValueList
{
    char (Body::*range)[FEATURE_RANGE_SIZE] = nullptr;
    int32_t Body::*rangeToggle = nullptr;
    AppendValue appendValue = nullptr;
    int low = 0;  // bounds of the numeric members of a name or number list
    int high = 0;
    bool sizes = false;  // a list of sizes or scales (real numbers)
};

struct MergeRule;
using Apply = void (*)(Merge& merge, const MergeRule& rule);

struct MergeRule
{
    const char* attribute;  // what the rule merges
    Apply apply;            // the helper of the rule's kind
    Toggle toggle;          // the toggle it tests and changes
    Differs differs;        // comparing rules: whether the values differ
    ValueList list;         // list rules: the list of allowed values
};

// "Add to list": both check the attribute and their values differ.
void addToList(Merge& merge, const MergeRule& rule)
{
    if (!rule.toggle.bothOn(merge) || !rule.differs(merge.first, merge.second))
        return;
    if (!merge.useLists) {
        rule.toggle.set(merge.first, false);
        return;
    }
    const ValueList& list = rule.list;
    std::vector<char> work(MERGE_WORK_SIZE, 0);
    if (merge.first.*list.rangeToggle == 1) {
        tlString_copyNA(work.data(), merge.first.*list.range, MERGED_LIST_MAX);
    } else {
        // The first checks its single value, not its range text: the list
        // starts with that value, so that both values stay allowed.
        const Merge own{merge.first, merge.first, merge.useLists, merge.levelId, merge.model};
        list.appendValue(own, work.data());
    }
    merge.first.*list.rangeToggle = 1;
    list.appendValue(merge, work.data());
    if (merge.second.*list.rangeToggle == 1)
        tlStringFixed_listAppendA(work.data(), "%s", merge.second.*list.range);
    if (list.sizes)
        tlStringFixed_listFormatDoubleRangeA(work.data(), false);
    else
        tlStringFixed_listFormatAlphaNumericRangeA(work.data(), list.low, list.high, true, false,
                                                   int(MERGE_WORK_SIZE) - 1);
    holdToField(work.data(), nullptr);
    tlString_copyNA(merge.first.*list.range, work.data(), MERGED_LIST_MAX);
}

// "Clear": both check the attribute and their values differ.
void clearWhenDifferent(Merge& merge, const MergeRule& rule)
{
    if (rule.toggle.bothOn(merge) && rule.differs(merge.first, merge.second))
        rule.toggle.set(merge.first, false);
}

// Both check it: the first stops checking.
void clearWhenBothOn(Merge& merge, const MergeRule& rule)
{
    if (rule.toggle.bothOn(merge))
        rule.toggle.set(merge.first, false);
}

void onWhenSecondOn(Merge& merge, const MergeRule& rule)
{
    if (rule.toggle.on(merge.second))
        rule.toggle.set(merge.first, true);
}

void offWhenSecondOn(Merge& merge, const MergeRule& rule)
{
    if (rule.toggle.on(merge.second))
        rule.toggle.set(merge.first, false);
}

// Each text-style property whose override differs stops being overridden.
void clearDifferingStyleProperties(Merge& merge, const MergeRule& rule)
{
    if (!rule.toggle.bothOn(merge))
        return;
    uint32_t& first = merge.first.symbology.styleOverrides;
    first &= ~((first ^ merge.second.symbology.styleOverrides) & TEXT_STYLE_PROPERTY_BITS);
}

void uniteElementTypes(Merge& merge, const MergeRule&)
{
    for (int type = 0; type < FEATURE_ELMTYPE_COUNT; ++type)
        if (merge.second.elmTypeMask[type])
            merge.first.elmTypeMask[type] = 1;
}

// One test of a group row: a toggle and its comparison.
struct ToggleTest
{
    Toggle toggle;
    Differs differs;
};

void applyToggleTest(Merge& merge, const ToggleTest& test)
{
    if (test.toggle.bothOn(merge) && test.differs(merge.first, merge.second))
        test.toggle.set(merge.first, false);
}

// The parts of extension lines, tested when the first shows them.
const ToggleTest kExtensionLineTests[] = {
    {&Body::extensionColourToggle, valuesDiffer<&Symbology::dimExtLineColour>},
    {&Body::extensionWeightToggle, valuesDiffer<&Symbology::dimExtLineWeight>},
    {&Body::extensionStyleToggle, stylesDiffer<&Symbology::dimExtLineStyle>},
    {&Body::extensionOffsetToggle, differBeyond<&Symbology::dimExtLineOffset, &SIZE_TOLERANCE>},
    {&Body::extensionExtensionToggle, differBeyond<&Symbology::dimExtLineExtend, &SIZE_TOLERANCE>},
};

// Extension lines, when both check them: shown in one and not the other
// clears the toggle; with the first's lines shown, each part both check and
// that differs is cleared.
void mergeExtensionLines(Merge& merge, const MergeRule& rule)
{
    if (!rule.toggle.bothOn(merge))
        return;
    if (rule.differs(merge.first, merge.second))
        rule.toggle.set(merge.first, false);
    if (!merge.first.symbology.dimExtLinesShown)
        return;
    for (const ToggleTest& test : kExtensionLineTests)
        applyToggleTest(merge, test);
}

// The tests of hatches and patterns, each made for the pattern kinds that
// name it.
enum HatchTest : unsigned
{
    HATCH_SPACING_1 = 0x1,
    HATCH_SPACING_2 = 0x2,
    HATCH_ANGLE_1 = 0x4,
    HATCH_ANGLE_2 = 0x8,
    HATCH_PATTERN_CELL = 0x10,
    HATCH_PATTERN_SCALE = 0x20,
};

struct HatchCheck
{
    HatchTest test;
    ToggleTest check;
};

const HatchCheck kHatchChecks[] = {
    {HATCH_SPACING_1, {&Body::hatchSpacingToggle, hatchSpacingsDiffer<&Symbology::patternSpacing1>}},
    {HATCH_SPACING_2, {&Body::hatchSpacingToggle, hatchSpacingsDiffer<&Symbology::patternSpacing2>}},
    {HATCH_ANGLE_1, {&Body::hatchAngleToggle, hatchAnglesDiffer<&Symbology::patternAngle1>}},
    {HATCH_ANGLE_2, {&Body::hatchAngleToggle, hatchAnglesDiffer<&Symbology::patternAngle2>}},
    {HATCH_PATTERN_CELL, {&Body::patternCellToggle, namesDiffer<&Symbology::patternCell>}},
    {HATCH_PATTERN_SCALE, {&Body::patternScaleToggle, differBeyond<&Symbology::patternScale, &SIZE_TOLERANCE>}},
};

// By the first's pattern kind: 0 hatch, 1 cross hatch, 2 area pattern, 3
// linear pattern.
const unsigned kHatchTestsByKind[] = {
    HATCH_SPACING_1 | HATCH_ANGLE_1,
    HATCH_SPACING_1 | HATCH_SPACING_2 | HATCH_ANGLE_1 | HATCH_ANGLE_2,
    HATCH_SPACING_1 | HATCH_SPACING_2 | HATCH_ANGLE_1 | HATCH_PATTERN_CELL | HATCH_PATTERN_SCALE,
    HATCH_PATTERN_CELL | HATCH_PATTERN_SCALE,
};

void mergeHatch(Merge& merge, const MergeRule&)
{
    const unsigned kind = merge.first.symbology.patternKind;
    if (kind >= std::size(kHatchTestsByKind))
        return;
    for (const HatchCheck& check : kHatchChecks)
        if (kHatchTestsByKind[kind] & check.test)
            applyToggleTest(merge, check.check);
}

// Tag sets, when both check them: the second's sets that the first lacks
// (without regard to case) join the first's list.
void mergeTagSets(Merge& merge, const MergeRule& rule)
{
    if (!rule.toggle.bothOn(merge))
        return;
    std::vector<char> work(MERGE_WORK_SIZE, 0);
    tlString_copyNA(work.data(), merge.first.symbology.tagSets, MERGED_LIST_MAX);
    char member[FEATURE_RANGE_SIZE];
    const char* p = merge.second.symbology.tagSets;
    while (int n = readTagMember(member, p, MERGED_LIST_MAX)) {
        p += n;
        if (member[0] && !tlStringAsList_isMemberAExt(work.data(), member, ",", " ", "\"", true))
            appendTagMember(work.data(), member);
    }
    holdToField(work.data(), "\"");
    tlString_copyNA(merge.first.symbology.tagSets, work.data(), MERGED_LIST_MAX);
}

bool tagPairListed(const char* set, const char* tag, const char* list)
{
    return tagValues_findSetTagIndex(tlConv_fromNarrow(set).c_str(), tlConv_fromNarrow(tag).c_str(),
                                     tlConv_fromNarrow(list).c_str()) >= 0;
}

// Tag definitions, when both check them and their lists differ (without
// regard to case), unless the first allows every tag or the second none: a
// second allowing every tag makes the first do so; otherwise the second's
// (set, tag) pairs that the first lacks join its list.
void mergeTagDefinitions(Merge& merge, const MergeRule& rule)
{
    char* first = merge.first.symbology.tagDefinitions;
    const char* second = merge.second.symbology.tagDefinitions;
    if (!rule.toggle.bothOn(merge) || tlStringMatch_cmpNoCaseA(first, second) == 0 || isAllTags(first) ||
        isNoTags(second))
        return;
    if (isAllTags(second)) {
        tlString_copyNA(first, "<ALL>", MERGED_LIST_MAX);
        return;
    }
    std::vector<char> work(MERGE_WORK_SIZE, 0);
    tlString_copyNA(work.data(), first, MERGED_LIST_MAX);
    char set[TAG_SET_NAME_MAX + 1];
    char tag[TAG_NAME_MAX + 1];
    const char* p = second;
    while (int n = readTagMember(set, p, TAG_SET_NAME_MAX)) {
        p += n;
        int m = readTagMember(tag, p, TAG_NAME_MAX);
        if (m == 0)
            break;  // a set without its tag is no pair
        p += m;
        if (tagPairListed(set, tag, work.data()))
            continue;
        appendTagMember(work.data(), set);
        appendTagMember(work.data(), tag);
    }
    holdPairsToField(work.data());
    tlString_copyNA(first, work.data(), MERGED_LIST_MAX);
}

// The rules in the order they are applied.
const MergeRule kRules[] = {
    {.attribute = "colour",
     .apply = addToList,
     .toggle = &Body::colourToggle,
     .differs = valuesDiffer<&Symbology::colour>,
     .list = {&Body::colourRange, &Body::colourRangeToggle, appendColour, 0, 256}},
    {.attribute = "weight",
     .apply = addToList,
     .toggle = &Body::weightToggle,
     .differs = valuesDiffer<&Symbology::weight>,
     .list = {&Body::weightRange, &Body::weightRangeToggle, appendWeight, 0, 31}},
    {.attribute = "line style",
     .apply = addToList,
     .toggle = &Body::lineStyleToggle,
     .differs = stylesDiffer<&Symbology::lineStyle>,
     .list = {&Body::lineStyleRange, &Body::lineStyleRangeToggle, appendName<&Symbology::lineStyle>, 0, 7}},
    {.attribute = "level",
     .apply = addToList,
     .toggle = &Body::levelToggle,
     .differs = namesDiffer<&Symbology::levelName>,
     .list = {&Body::levelRange, &Body::levelRangeToggle, appendName<&Symbology::levelName>, 0, 0}},
    {.attribute = "font",
     .apply = addToList,
     .toggle = &Body::fontToggle,
     .differs = namesDiffer<&Symbology::fontName>,
     .list = {&Body::fontRange, &Body::fontRangeToggle, appendName<&Symbology::fontName>, 0, 0}},
    {.attribute = "text width",
     .apply = addToList,
     .toggle = &Body::textWidthToggle,
     .differs = differBeyond<&Symbology::textWidth, &SIZE_TOLERANCE>,
     .list = {&Body::textWidthRange, &Body::textWidthRangeToggle, appendSize<&Symbology::textWidth>, 0, 0, true}},
    {.attribute = "text height",
     .apply = addToList,
     .toggle = &Body::textHeightToggle,
     .differs = differBeyond<&Symbology::textHeight, &SIZE_TOLERANCE>,
     .list = {&Body::textHeightRange, &Body::textHeightRangeToggle, appendSize<&Symbology::textHeight>, 0, 0, true}},
    {.attribute = "text style",
     .apply = addToList,
     .toggle = &Body::textStyleToggle,
     .differs = styleNamesDiffer<&Symbology::textStyle, comSymb_textStyleIsNoneA>,
     .list = {&Body::textStyleRange, &Body::textStyleRangeToggle, appendName<&Symbology::textStyle>, 0, 0}},
    {.attribute = "text style properties", .apply = clearDifferingStyleProperties, .toggle = &Body::textStyleToggle},
    {.attribute = "dimension style",
     .apply = addToList,
     .toggle = &Body::dimStyleToggle,
     .differs = styleNamesDiffer<&Symbology::dimStyle, comSymb_dimStyleIsNone>,
     .list = {&Body::dimStyleRange, &Body::dimStyleRangeToggle, appendName<&Symbology::dimStyle>, 0, 0}},
    {"text colour", clearWhenDifferent, &Body::textColourToggle, textColoursDiffer},
    {"cell name", clearWhenDifferent, &Body::cellNameToggle, namesDiffer<&Symbology::cellName>},
    {"fill", clearWhenDifferent, &Body::fillToggle, valuesDiffer<&Symbology::isFilled>},
    {"fill colour", clearWhenDifferent, &Body::fillColourToggle, valuesDiffer<&Symbology::fillColour>},
    {.attribute = "element-type mask", .apply = uniteElementTypes},
    {"line spacing", clearWhenDifferent, &Body::lineSpacingToggle, lineSpacingsDiffer},
    {"X axis angle", clearWhenDifferent, &Body::rotationXToggle, axisAnglesDiffer<&Symbology::angleX>},
    {"Y axis angle", clearWhenDifferent, &Body::rotationYToggle, axisAnglesDiffer<&Symbology::angleY>},
    {"angle", clearWhenDifferent, &Body::angleToggle, axisAnglesDiffer<&Symbology::angleZ>},
    {"cell type", clearWhenDifferent, &Body::cellTypeToggle, valuesDiffer<&Symbology::isGraphicCell>},
    {"cell library", clearWhenDifferent, &Body::cellLibraryToggle, namesDiffer<&Symbology::cellLibrary>},
    {.attribute = "level checksum", .apply = clearWhenBothOn, .toggle = &Body::levelChecksumToggle},
    {.attribute = "draft by ranges", .apply = onWhenSecondOn, .toggle = &Body::draftByRangesToggle},
    {.attribute = "annotation scale lock", .apply = onWhenSecondOn, .toggle = &Body::annotationScaleLockToggle},
    {.attribute = "annotation scale", .apply = onWhenSecondOn, .toggle = &Body::annotationScaleToggle},
    {"constraint text", clearWhenDifferent, &Body::textStringToggle, constraintTextsDiffer},
    {"string case", clearWhenDifferent, &Body::textStringCaseToggle, stringCasesDiffer},
    {.attribute = "text justification", .apply = offWhenSecondOn, .toggle = &Body::textJustificationToggle},
    {"slant", clearWhenDifferent, &Body::slantToggle, differBeyond<&Symbology::textSlant, &SLANT_TOLERANCE>},
    {.attribute = "cell X scale",
     .apply = addToList,
     .toggle = &Body::cellScaleXToggle,
     .differs = cellScalesDiffer<0>,
     .list = {&Body::cellScaleXRange, &Body::cellScaleXRangeToggle, appendCellScale<0>, 0, 0, true}},
    {.attribute = "cell Y scale",
     .apply = addToList,
     .toggle = &Body::cellScaleYToggle,
     .differs = cellScalesDiffer<1>,
     .list = {&Body::cellScaleYRange, &Body::cellScaleYRangeToggle, appendCellScale<1>, 0, 0, true}},
    {.attribute = "cell Z scale",
     .apply = addToList,
     .toggle = &Body::cellScaleZToggle,
     .differs = cellScalesDiffer<2>,
     .list = {&Body::cellScaleZRange, &Body::cellScaleZRangeToggle, appendCellScale<2>, 0, 0, true}},
    {.attribute = "cell modified", .apply = clearWhenBothOn, .toggle = &Body::cellModifiedToggle},
    {.attribute = "cell checksum", .apply = clearWhenBothOn, .toggle = &Body::cellChecksumToggle},
    {.attribute = "ignore item types", .apply = clearWhenBothOn, .toggle = &Body::ignoreItemTypes},
    {.attribute = "special flag 16", .apply = clearWhenBothOn, .toggle = &Body::specialFlag16},
    {.attribute = "data field count", .apply = clearWhenBothOn, .toggle = &Body::dataFieldCountToggle},
    {.attribute = "data fields", .apply = clearWhenBothOn, .toggle = &Body::dataFieldsToggle},
    {"annotation cell", clearWhenDifferent, &Body::annotationCellToggle, annotationCellsDiffer},
    {"stack offset", clearWhenDifferent, &Body::stackOffsetToggle,
     differBeyond<&Symbology::dimStackOffset, &STACK_OFFSET_TOLERANCE>},
    {"extension lines", mergeExtensionLines, &Body::extensionLinesToggle, extensionLinesDiffer},
    {"terminator fit", clearWhenDifferent, &Body::terminatorFitToggle, valuesDiffer<&Symbology::dimFitOption>},
    {"arrow head", clearWhenDifferent, &Body::arrowHeadToggle, valuesDiffer<&Symbology::dimArrowhead>},
    {"terminator width", clearWhenDifferent, &Body::terminatorWidthToggle,
     differBeyond<&Symbology::dimTermWidth, &SIZE_TOLERANCE>},
    {"terminator height", clearWhenDifferent, &Body::terminatorHeightToggle,
     differBeyond<&Symbology::dimTermHeight, &SIZE_TOLERANCE>},
    {"minimum leader", clearWhenDifferent, &Body::minimumLeaderToggle,
     differBeyond<&Symbology::dimMinLeader, &SIZE_TOLERANCE>},
    {"terminator colour", clearWhenDifferent, &Body::terminatorColourToggle, valuesDiffer<&Symbology::dimTermColour>},
    {"terminator weight", clearWhenDifferent, &Body::terminatorWeightToggle, valuesDiffer<&Symbology::dimTermWeight>},
    {"terminator style", clearWhenDifferent, &Body::terminatorStyleToggle, stylesDiffer<&Symbology::dimTermStyle>},
    {"arrow symbol", clearWhenDifferent, &Body::arrowSymbolToggle, terminatorSymbolsDiffer<&Symbology::dimArrow>},
    {"stroke symbol", clearWhenDifferent, &Body::strokeSymbolToggle, terminatorSymbolsDiffer<&Symbology::dimStroke>},
    {"origin symbol", clearWhenDifferent, &Body::originSymbolToggle, terminatorSymbolsDiffer<&Symbology::dimOrigin>},
    {"dot symbol", clearWhenDifferent, &Body::dotSymbolToggle, terminatorSymbolsDiffer<&Symbology::dimDot>},
    {"note symbol", clearWhenDifferent, &Body::noteSymbolToggle, terminatorSymbolsDiffer<&Symbology::dimNote>},
    {"dimension text orientation", clearWhenDifferent, &Body::textOrientationToggle,
     valuesDiffer<&Symbology::dimTextHorizontal>},
    {"dimension justification", clearWhenDifferent, &Body::dimJustificationToggle,
     valuesDiffer<&Symbology::dimTextJustification>},
    {"dimension text frame", clearWhenDifferent, &Body::textFrameToggle, valuesDiffer<&Symbology::dimTextFrame>},
    {"notes text frame", clearWhenDifferent, &Body::notesTextFrameToggle, valuesDiffer<&Symbology::dimNoteFrame>},
    {"dimension text location", clearWhenDifferent, &Body::textLocationToggle,
     valuesDiffer<&Symbology::dimTextLocation>},
    {"dimension text colour", clearWhenDifferent, &Body::dimTextColourToggle, valuesDiffer<&Symbology::dimTextColour>},
    {"dimension text weight", clearWhenDifferent, &Body::dimTextWeightToggle, valuesDiffer<&Symbology::dimTextWeight>},
    {"dimension text left margin", clearWhenDifferent, &Body::leftMarginToggle,
     differBeyond<&Symbology::dimTextMarginH, &SIZE_TOLERANCE>},
    {"dimension text lower margin", clearWhenDifferent, &Body::lowerMarginToggle,
     differBeyond<&Symbology::dimTextMarginV, &SIZE_TOLERANCE>},
    {"dimension text width", clearWhenDifferent, &Body::dimTextWidthToggle,
     differBeyond<&Symbology::dimTextWidth, &SIZE_TOLERANCE>},
    {"dimension text height", clearWhenDifferent, &Body::dimTextHeightToggle,
     differBeyond<&Symbology::dimTextHeight, &SIZE_TOLERANCE>},
    {"dimension font", clearWhenDifferent, &Body::dimFontToggle, namesDiffer<&Symbology::dimFont>},
    {.attribute = "hatch", .apply = mergeHatch},
    {"hatch colour", clearWhenDifferent, &Body::hatchColourToggle, valuesDiffer<&Symbology::hatchColour>},
    {"hatch weight", clearWhenDifferent, &Body::hatchWeightToggle, valuesDiffer<&Symbology::hatchWeight>},
    {"hatch style", clearWhenDifferent, &Body::hatchStyleToggle, stylesDiffer<&Symbology::hatchStyle>},
    {"class", clearWhenDifferent, &Body::classToggle, valuesDiffer<&Symbology::elmClass>},
    {"line-style scale", clearWhenDifferent, &Body::lineStyleScaleToggle,
     differBeyond<&Symbology::lineStyleScale, &SIZE_TOLERANCE>},
    {"user data", clearWhenDifferent, &Body::userDataToggle, valuesDiffer<&Symbology::userDataSignature>},
    {"user-data content", clearWhenDifferent, &Body::userDataContentToggle, userDataContentsDiffer},
    {"graphic group", clearWhenDifferent, &Body::graphicGroupToggle, valuesDiffer<&Symbology::graphicGroup>},
    {"model name", clearWhenDifferent, &Body::modelNameToggle, modelNamesDiffer},
    {"size limit", clearWhenDifferent, &Body::sizeLimitToggle, sizeLimitBelow},
    {"tag count", clearWhenDifferent, &Body::tagCountToggle, tagCountsDiffer},
    {.attribute = "tag sets", .apply = mergeTagSets, .toggle = &Body::tagSetsToggle},
    {.attribute = "tag definitions", .apply = mergeTagDefinitions, .toggle = &Body::tagDefinitionsToggle},
    {"tag symbology", clearWhenDifferent, &Body::tagSymbologyToggle, namesDiffer<&Symbology::tagFeature>},
    {"tag macro", clearWhenDifferent, &Body::tagMacroToggle, namesDiffer<&Symbology::tagMacro>},
    {"tag values", clearWhenDifferent, &Body::tagValuesToggle, namesDiffer<&Symbology::tagValues>},
};

// The first's level and the model that holds it, for by-level weights; id
// 0 and the active model when the first checks no level or it is not found.
void findFirstLevel(Merge& merge)
{
    if (!merge.first.levelToggle || !merge.model)
        return;
    std::u16string name = tlConv_fromNarrow(merge.first.symbology.levelName);
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    if (tlLevel_getIdFromNameExt(&id, name.c_str(), merge.model, &owner, true, true) != TLLIB_SUCCESS)

        return;
    merge.levelId = id;
    if (owner)
        merge.model = owner;
}
}  // namespace

int featureMerge_mergeTwoFeatures(TLLIB_SYMBOLOGYDIALOG* first, const TLLIB_SYMBOLOGYDIALOG* second, bool useLists)
{
    if (!first || !second ||
        !feature_typesAreCompatible(first->featureType, second->featureType,
                                    gSettings.config.bCheckShapesAsLinear != 0))
        return TLLIB_ERROR;
    Merge merge{*first, *second, useLists, 0, tlDgnFile_getActiveModel()};
    findFirstLevel(merge);
    for (const MergeRule& rule : kRules)
        rule.apply(merge, rule);
    return TLLIB_SUCCESS;
}
