// flatList: the flat candidate list and its scores.
#include "flatList.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "tlDgnFile.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

constexpr uint32_t NOT_LISTED = FEATURE_FLAG_GROUP | FEATURE_FLAG_FLAGGED;

// Element-type mask entries that switch range matching on (with ranges).
constexpr int MASK_LEVEL_RANGE = 112;
constexpr int MASK_COLOUR_RANGE = 113;
constexpr int MASK_WEIGHT_RANGE = 114;
constexpr int MASK_STYLE_RANGE = 115;
constexpr int MASK_TEXT_WIDTH_RANGE = 116;
constexpr int MASK_TEXT_HEIGHT_RANGE = 117;

struct ScaleMemory
{
    uint8_t activeScale = 0;
    uint8_t multiScale = 0;
    const TChar* scaleText = nullptr;
};

ScaleMemory& scaleMemory()
{
    static ScaleMemory s;
    return s;
}

std::u16string wideOf(const char* text)
{
    TChar out[1024];
    tlTChar_frommbs(out, text ? text : "", 1024);
    return out;
}

bool shapesAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

bool rangesAllowed() { return gSettings.dialog.conform.scanType.iAllowRanges != 0; }

// The entries after the 111 element types continue the mask as named
// switches of the settings body.
constexpr int32_t TLLIB_SYMBOLOGYDIALOG::* MASK_SWITCHES[] = {
    &TLLIB_SYMBOLOGYDIALOG::lineSpacingToggle,     &TLLIB_SYMBOLOGYDIALOG::levelRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::colourRangeToggle,     &TLLIB_SYMBOLOGYDIALOG::weightRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::lineStyleRangeToggle,  &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle,       &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle,
    &TLLIB_SYMBOLOGYDIALOG::rotationXToggle,       &TLLIB_SYMBOLOGYDIALOG::rotationYToggle,
    &TLLIB_SYMBOLOGYDIALOG::angleToggle,           &TLLIB_SYMBOLOGYDIALOG::cellTypeToggle,
    &TLLIB_SYMBOLOGYDIALOG::cellLibraryToggle,     &TLLIB_SYMBOLOGYDIALOG::levelChecksumToggle,
};

bool maskEntry(const TLLIB_SYMBOLOGYDIALOG& s, int entry)
{
    if (entry >= 0 && entry < FEATURE_ELMTYPE_COUNT)
        return s.elmTypeMask[entry] != 0;
    int named = entry - FEATURE_ELMTYPE_COUNT;
    return named >= 0 && named < static_cast<int>(std::size(MASK_SWITCHES)) && s.*MASK_SWITCHES[named] != 0;
}

bool numberInRange(double value, const char* range)
{
    std::u16string list = wideOf(range);
    return !list.empty() && tlStringAsList_findDouble(value, list.c_str(), u",", 0.5) >= 0;
}

bool nameInRange(const char* name, const char* range)
{
    return range[0] && tlStringAsList_isMemberA(range, name, ",", " ", true);
}

// Passed or failed tests, each worth `points` (1 plus its weight).
struct Tally
{
    int32_t passed = 0;
    int32_t failed = 0;
    void add(bool holds, int points = 1) { (holds ? passed : failed) += points; }
};

double effectiveScale() { return gSettings.UseScale ? gSettings.ActiveScale : 1.0; }

bool sizeClose(double expected, double actual)
{
    double tolerance = comSymb_getGlobalErrorUors() / std::max(1.0, tlDgnFile_getUorsByModelRef(tlDgnFile_getActiveModel()));
    return std::fabs(expected - actual) <= std::max(tolerance, 1e-9);
}

// The size tests of text: exact, within the tolerance or the range, or near
// (a relative difference below 5 per cent counts as passed as well).
void textSize(Tally& tally, double featureValue, double elementValue, const char* range, int maskEntry,
              const TLLIB_SYMBOLOGYDIALOG& s)
{
    double w = featureValue * effectiveScale();
    if (w > 0 && elementValue == w) {
        tally.add(true);
        return;
    }
    bool match = sizeClose(w, elementValue) || (rangesAllowed() && maskEntry && numberInRange(elementValue, range));
    if (match) {
        tally.add(true);
        return;
    }
    tally.add(false);
    if (w > 0 && std::fabs(w - elementValue) / w < 0.05)
        tally.add(true);
}

void scoreGeneric(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (e.elmType < FEATURE_ELMTYPE_COUNT)
        tally.add(s.elmTypeMask[e.elmType] != 0);
    if (s.colourToggle)
        tally.add(f.colour == e.colour ||
                      (rangesAllowed() && maskEntry(s, MASK_COLOUR_RANGE) && numberInRange(e.colour, s.colourRange)),
                  config.weightColour + 1);
    if (s.weightToggle)
        tally.add(f.weight == e.weight ||
                      (rangesAllowed() && maskEntry(s, MASK_WEIGHT_RANGE) && numberInRange(e.weight, s.weightRange)),
                  config.weightWeight + 1);
    if (s.lineStyleToggle) {
        std::u16string a = wideOf(f.lineStyle), b = wideOf(e.lineStyle);
        tally.add(comSymbMatch_matchStyles(a.c_str(), b.c_str()) ||
                      (rangesAllowed() && maskEntry(s, MASK_STYLE_RANGE) && nameInRange(e.lineStyle, s.lineStyleRange)),
                  config.weightStyle + 1);
    }
    if (s.levelToggle)
        tally.add(tlTChar_strcmpi(wideOf(f.levelName).c_str(), wideOf(e.levelName).c_str()) == 0 ||
                      (rangesAllowed() && maskEntry(s, MASK_LEVEL_RANGE) && nameInRange(e.levelName, s.levelRange)),
                  config.weightLevelName + 1);
}

constexpr int MASK_SPACING = 111;
constexpr int MASK_ANGLE_X = 121;
constexpr int MASK_ANGLE_Y = 122;
constexpr int MASK_ANGLE_Z = 123;
constexpr int MASK_GRAPHIC_CELL = 124;

// Equal passes; otherwise it fails, and passes as well when it is near.
void nearTest(Tally& tally, double expected, double actual, double near)
{
    if (expected == actual) {
        tally.add(true);
        return;
    }
    tally.add(false);
    if (std::fabs(expected - actual) < near)
        tally.add(true);
}

void scoreAngles(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (maskEntry(s, MASK_ANGLE_X))
        nearTest(tally, f.angleX, e.angleX, 0.25);
    if (maskEntry(s, MASK_ANGLE_Y))
        nearTest(tally, f.angleY, e.angleY, 0.25);
    if (maskEntry(s, MASK_ANGLE_Z))
        tally.add(std::fabs(f.angleZ - e.angleZ) < 0.25);
    if (s.normalisedAngleToggle)
        tally.add(!(e.angleZ > 90.0 && e.angleZ < 270.0));
}

void scoreCell(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    if (s.cellNameToggle)
        tally.add(std::strcmp(s.symbology.cellName, e.cellName) == 0, gSettings.config.weightCellName + 1);
    const int32_t scaleSwitches[] = {s.cellScaleXToggle, s.cellScaleYToggle, s.cellScaleZToggle};
    for (int axis = 0; axis < 3; ++axis)
        if (scaleSwitches[axis])
            nearTest(tally, s.symbology.cellScale[axis] * (gSettings.UseScale ? gSettings.ActiveScale : 1.0),
                     e.cellScale[axis], 0.1);
    if (maskEntry(s, MASK_GRAPHIC_CELL))
        tally.add(s.symbology.isGraphicCell == e.isGraphicCell);
}

// The feature's text patterns ("`" between them) against the element's
// text.
bool textPatternMatches(const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    std::u16string patterns = wideOf(s.symbology.textString), text = wideOf(e.textString);
    bool caseSensitive = s.textStringCaseToggle && s.textStringCase;
    size_t start = 0;
    for (;;) {
        size_t end = patterns.find(u'`', start);
        std::u16string pattern = patterns.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        bool matched = false;
        tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(),
                                    static_cast<TLSTRING_WILDCARD_Level>(s.textStringRegex), caseSensitive);
        if (matched)
            return true;
        if (end == std::u16string::npos)
            return false;
        start = end + 1;
    }
}

void scoreTextExtras(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (maskEntry(s, MASK_SPACING) && comSymb_allowTextSpacing(&s)) {
        if (e.lineSpacing > 0)
            nearTest(tally, f.lineSpacing, e.lineSpacing, 0.25 * e.lineSpacing);
        else
            tally.add(false);
        if (comSymb_allowTextSpacingType(&s))
            tally.add(f.lineSpacingType == e.lineSpacingType);
    }
    if (s.slantToggle && comSymb_allowTextSlant(&s))
        tally.add(std::fabs(f.textSlant - e.textSlant) < 0.1);
    if (s.textStringToggle) {
        if (textPatternMatches(s, e))
            tally.passed += 2;
        else
            tally.add(false);
    }
    if (s.textStringCaseToggle && e.textString[0]) {
        std::string text = e.textString, upper = text, lowerText = text;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lowerText)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s.textStringCase == 2)
            tally.add(text == upper);
        else if (s.textStringCase == 3)
            tally.add(text == lowerText);
        else
            tally.add(true);
    }
}

void scoreText(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (s.textColourToggle)
        tally.add(f.textColour == e.textColour);
    if (s.fontToggle && comSymb_allowTextFont(&s))
        tally.add(tlTChar_strcmpi(wideOf(f.fontName).c_str(), wideOf(e.fontName).c_str()) == 0);
    if (s.textWidthToggle && comSymb_allowTextSize(&s))
        textSize(tally, f.textWidth, e.textWidth, s.textWidthRange, maskEntry(s, MASK_TEXT_WIDTH_RANGE), s);
    if (s.textHeightToggle && comSymb_allowTextSize(&s))
        textSize(tally, f.textHeight, e.textHeight, s.textHeightRange, maskEntry(s, MASK_TEXT_HEIGHT_RANGE), s);
}

void scoreFill(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    if (s.fillToggle)
        tally.add((s.symbology.isFilled != 0) == (e.isFilled != 0));
    if (s.fillColourToggle)
        tally.add(s.symbology.fillColour == e.fillColour);
}

bool scoredAtAll(const FlatFeatureEntry* entry, const ELEMENT_SYMBOLOGY* symbology)
{
    return !(entry->flags & FEATURE_FLAG_GROUP) &&
           feature_typesAreCompatible(entry->settings.featureType, feature_getFeatureTypeBySym(symbology),
                                      shapesAsLinear());
}

}  // namespace

// ---- the list ---------------------------------------------------------------------------

int flatList_insertFeature(TLLIB_SYMBOLOGYFEATURE* feature, va_list args)
{
    TLLIB_LINKEDLISTNODE* list = va_arg(args, TLLIB_LINKEDLISTNODE*);
    int featureType = va_arg(args, int);
    if (!feature || !list || (feature->flags & NOT_LISTED))
        return 0;
    int type = feature->settings.featureType;
    if (type == FEATURE_TYPE_ELEMENT || type == FEATURE_TYPE_SEPARATOR)
        return 0;
    if (featureType != -1 && !feature_typesAreCompatible(type, featureType, shapesAsLinear()))
        return 0;
    FlatFeatureEntry* entry = static_cast<FlatFeatureEntry*>(std::calloc(1, sizeof(FlatFeatureEntry)));
    if (!entry)
        return 0;
    std::memcpy(&entry->settings, &feature->settings, sizeof(entry->settings));
    entry->flags = feature->flags;
    entry->id = feature->id;
    entry->parent = feature->parent ? &feature->parent->settings : nullptr;
    // Appended after the last member, so the list keeps the tree's pre-order.
    tlList_insertAfterMemberIndex(list, -1, 1, entry);
    std::free(entry);
    return 0;
}

TLLIB_LINKEDLISTNODE* flatList_createList(TLLIB_SYMBOLOGYFEATURE* featureRoot, int featureType)
{
    if (!featureRoot)
        return nullptr;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(FlatFeatureEntry), 0, 0, 0);
    if (!list)
        return nullptr;
    featureTable_modifyFeatureListV(flatList_insertFeature, featureRoot, list, featureType);
    return list;
}

void flatList_destroyList(TLLIB_LINKEDLISTNODE** list)
{
    if (list && *list)
        tlList_destroy(list);
}

int flatListFunc_matchId(void* entry, void* userData)
{
    return entry && userData && static_cast<FlatFeatureEntry*>(entry)->id == *static_cast<int*>(userData);
}

FlatFeatureEntry* flatList_getEntryById(TLLIB_LINKEDLISTNODE* list, int id)
{
    if (!list)
        return nullptr;
    for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next)
        if (flatListFunc_matchId(node->member, &id))
            return static_cast<FlatFeatureEntry*>(node->member);
    return nullptr;
}

TLLIB_SYMBOLOGYDIALOG* flatList_getMemberById(TLLIB_LINKEDLISTNODE* list, int id)
{
    FlatFeatureEntry* entry = flatList_getEntryById(list, id);
    return entry ? &entry->settings : nullptr;
}

void flatList_sortLinear() {}

void flatList_scoreAll(TLLIB_LINKEDLISTNODE* list, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!list || !symbology)
        return;
    bool advanced = gSettings.dialog.conform.display.iScoreMethod == 2;
    for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next) {
        if (advanced)
            flatListFunc_getAdvancedMatchScore(node->member, const_cast<ELEMENT_SYMBOLOGY*>(symbology));
        else
            flatListFunc_getMatchScore(node->member, const_cast<ELEMENT_SYMBOLOGY*>(symbology));
    }
}

// ---- callbacks -----------------------------------------------------------------------------

int flatListFunc_countMatches(void* member, void* context)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* count = static_cast<FlatListCount*>(context);
    if (!entry || !count)
        return 0;
    if (!feature_typesAreCompatible(entry->settings.featureType, count->featureType, shapesAsLinear()))
        return 0;
    if (count->flagMask == 0 || (entry->flags & count->flagMask))
        ++count->count;
    return 0;
}

int flatListFunc_getMatchScore(void* member, void* symbologyArg)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* symbology = static_cast<const ELEMENT_SYMBOLOGY*>(symbologyArg);
    if (!entry || !symbology)
        return 0;
    entry->score = MATCH_SCORE{};
    if (!scoredAtAll(entry, symbology))
        return 0;
    const TLLIB_SYMBOLOGYDIALOG& s = entry->settings;
    int elementType = feature_getFeatureTypeBySym(symbology);
    bool any = s.featureType == FEATURE_TYPE_ANY;
    Tally tally;
    scoreGeneric(tally, s, *symbology);
    bool cell = s.featureType == FEATURE_TYPE_CELL || (any && elementType == FEATURE_TYPE_CELL);
    bool text = s.featureType == FEATURE_TYPE_TEXT || (any && elementType == FEATURE_TYPE_TEXT);
    if (cell || text)
        scoreAngles(tally, s, *symbology);
    if (cell)
        scoreCell(tally, s, *symbology);
    if (text) {
        scoreText(tally, s, *symbology);
        scoreTextExtras(tally, s, *symbology);
    }
    if (s.featureType == FEATURE_TYPE_LINEAR || s.featureType == FEATURE_TYPE_SHAPE ||
        (any && (elementType == FEATURE_TYPE_LINEAR || elementType == FEATURE_TYPE_SHAPE)))
        scoreFill(tally, s, *symbology);
    entry->score.passed = tally.passed;
    entry->score.failed = tally.failed;
    entry->score.points = 0;
    return 0;
}

int flatListFunc_getAdvancedMatchScore(void* member, void* symbologyArg)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* symbology = static_cast<const ELEMENT_SYMBOLOGY*>(symbologyArg);
    if (!entry || !symbology)
        return 0;
    entry->score = MATCH_SCORE{};
    if (!scoredAtAll(entry, symbology))
        return 0;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    std::u16string multiScales = wideOf(gSettings.MultiScales);
    comSymb_match(&entry->settings, symbology, effectiveScale(), comSymb_getGlobalErrorUors(),
                  tools_getErrorScale(model), gSettings.MultiScale ? multiScales.c_str() : nullptr, nullptr,
                  rangesAllowed(), nullptr, false, &entry->score, model);
    return 0;
}

int flatListFunc_getOrSetScale(uint8_t* activeScaleFlag, uint8_t* multiScaleFlag, const TChar** scaleText, bool set)
{
    ScaleMemory& memory = scaleMemory();
    if (set) {
        if (activeScaleFlag)
            memory.activeScale = *activeScaleFlag;
        if (multiScaleFlag)
            memory.multiScale = *multiScaleFlag;
        if (scaleText)
            memory.scaleText = *scaleText;
        return 0;
    }
    if (activeScaleFlag)
        *activeScaleFlag = memory.activeScale;
    if (multiScaleFlag)
        *multiScaleFlag = memory.multiScale;
    if (scaleText)
        *scaleText = memory.scaleText;
    return 0;
}
