// flatList: the flat candidate list and its scores.
#include "flatList.h"

#include <cmath>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "tlDgnFile.h"
#include "tlStringAsList.h"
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

bool maskEntry(const TLLIB_SYMBOLOGYDIALOG& s, int entry)
{
    return entry < FEATURE_ELMTYPE_COUNT ? s.elmTypeMask[entry] != 0 : false;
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

void scoreCell(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    if (s.cellNameToggle)
        tally.add(std::strcmp(s.symbology.cellName, e.cellName) == 0, gSettings.config.weightCellName + 1);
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
    if (s.featureType == FEATURE_TYPE_CELL || (any && elementType == FEATURE_TYPE_CELL))
        scoreCell(tally, s, *symbology);
    if (s.featureType == FEATURE_TYPE_TEXT || (any && elementType == FEATURE_TYPE_TEXT))
        scoreText(tally, s, *symbology);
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
