// conformIndex: the loaded features indexed by element type and exact level.
#include "conformIndex.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "comSymb.h"
#include "feature.h"

namespace {

// Element types a feature can take (comSymb_takesElementType answers no
// beyond them).
constexpr UInt32 ELEMENT_TYPES = 111;

// Positions in ConformIndex::features, ascending (the tree's order).
using Candidates = std::vector<int>;

// A level name folded as the level test compares it: each character
// lowered, up to its end.
std::string levelKey(const char* name)
{
    std::string key;
    for (; *name; ++name)
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*name))));
    return key;
}

struct TypeCandidates
{
    Candidates anyLevel;                                  // features whose level is not indexed
    std::unordered_map<std::string, Candidates> byLevel;  // a level's own features merged with anyLevel
};

}  // namespace

struct ConformIndex
{
    bool useRanges = false;
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features;  // the features that can match, in the tree's order
    TypeCandidates types[ELEMENT_TYPES];
};

void ConformIndexDelete::operator()(ConformIndex* index) const { delete index; }

namespace {

// The tree in the order tlSymb_findMatchingFeatureExt walks it: each
// feature, then its children, then its next sibling.
void collect(TLLIB_SYMBOLOGYFEATURE* feature, std::vector<TLLIB_SYMBOLOGYFEATURE*>& out)
{
    for (; feature; feature = feature->next) {
        if (feature_canMatchElements(feature))
            out.push_back(feature);
        collect(feature->firstChild, out);
    }
}

void fillType(ConformIndex& index, UInt32 type)
{
    TypeCandidates& candidates = index.types[type];
    std::unordered_map<std::string, Candidates> ownLevel;
    for (int i = 0; i < static_cast<int>(index.features.size()); ++i) {
        const TLLIB_SYMBOLOGYDIALOG& settings = index.features[i]->settings;
        if (!comSymb_takesElementType(&settings, type))
            continue;
        if (comSymb_testsExactLevel(&settings, index.useRanges))
            ownLevel[levelKey(settings.symbology.levelName)].push_back(i);
        else
            candidates.anyLevel.push_back(i);
    }
    for (auto& [level, own] : ownLevel) {
        Candidates& merged = candidates.byLevel[level];
        merged.reserve(own.size() + candidates.anyLevel.size());
        std::merge(own.begin(), own.end(), candidates.anyLevel.begin(), candidates.anyLevel.end(),
                   std::back_inserter(merged));
    }
}

struct PassState
{
    int depth = 0;  // passes in progress
    std::vector<std::pair<const TLLIB_SYMBOLOGYFEATURE*, ConformIndexPtr>> indexes[2];  // by range switch
};

PassState& passState()
{
    static PassState s;
    return s;
}

}  // namespace

ConformIndexPtr conformIndex_create(const TLLIB_SYMBOLOGYFEATURE* root, bool useRanges)
{
    ConformIndexPtr index(new ConformIndex);
    index->useRanges = useRanges;
    collect(const_cast<TLLIB_SYMBOLOGYFEATURE*>(root), index->features);
    for (UInt32 type = 0; type < ELEMENT_TYPES; ++type)
        fillType(*index, type);
    return index;
}

TLLIB_SYMBOLOGYFEATURE* conformIndex_findMatchingFeature(const ConformIndex* index,
                                                         const ELEMENT_SYMBOLOGY* symbology, bool applyScale,
                                                         double scale, double tolerance, double errorScale,
                                                         bool useMultiScale, const TChar* multiScaleList,
                                                         DgnModelRef* model)
{
    if (!index || !symbology || symbology->elmType >= ELEMENT_TYPES)
        return nullptr;
    const TypeCandidates& type = index->types[symbology->elmType];
    const Candidates* candidates = &type.anyLevel;
    if (!type.byLevel.empty()) {
        auto own = type.byLevel.find(levelKey(symbology->levelName));
        if (own != type.byLevel.end())
            candidates = &own->second;
    }
    for (int i : *candidates) {
        TLLIB_SYMBOLOGYFEATURE* feature = index->features[i];
        if (feature_matchBySymbology(feature, symbology, index->useRanges, applyScale, scale, tolerance, errorScale,
                                     useMultiScale, multiScaleList, nullptr, nullptr, model))
            return feature;
    }
    return nullptr;
}

ConformIndexPass::ConformIndexPass() { ++passState().depth; }

ConformIndexPass::~ConformIndexPass()
{
    PassState& s = passState();
    if (--s.depth == 0)
        for (auto& indexes : s.indexes)
            indexes.clear();
}

const ConformIndex* conformIndex_forPass(const TLLIB_SYMBOLOGYFEATURE* root, bool useRanges)
{
    PassState& s = passState();
    if (s.depth == 0)
        return nullptr;
    auto& indexes = s.indexes[useRanges ? 1 : 0];
    for (const auto& [indexed, index] : indexes)
        if (indexed == root)
            return index.get();
    indexes.emplace_back(root, conformIndex_create(root, useRanges));
    return indexes.back().second.get();
}
