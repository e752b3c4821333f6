// conformIndex: the loaded features indexed by element type and exact level.
#include "conformIndex.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "comSymb.h"
#include "feature.h"
#include "tlSymb.h"

namespace {

// The candidate lookup returns a reference, so its empty answer must be an object that outlives
// the call.
const std::vector<int> NO_CANDIDATES;

// A level name folded as the level test compares it: each character
// lowered, up to its end.
std::string levelKey(const char* name)
{
    std::string key;
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (; *name; ++name)
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*name))));
    return key;
}

}  // namespace

ConformCandidates::ConformCandidates(bool useRanges) : useRanges_(useRanges), types_(FEATURE_ELMTYPE_COUNT) {}

// Positions are only ever appended, so callers must add them in ascending order for the lists to
// stay sorted.
void ConformCandidates::add(const TLLIB_SYMBOLOGYDIALOG& settings, int position)
{
    bool exact = comSymb_testsExactLevel(&settings, useRanges_);
    std::string level = exact ? levelKey(settings.symbology.levelName) : std::string();
    // The element types a feature can take (comSymb_takesElementType answers
    // no beyond them).
    for (UInt32 type = 0; type < static_cast<UInt32>(FEATURE_ELMTYPE_COUNT); ++type) {
        if (!comSymb_takesElementType(&settings, type))
            continue;
        TypeCandidates& candidates = types_[type];
        // Adding 0 (no level), 1 (level a), 2 (no level), 3 (level b) leaves anyLevel {0,2}, a
        // {0,1,2} and b {0,2,3}. The copy of anyLevel is taken only when the level is new.
        if (exact) {
            // A level seen first starts with the bodies of every level.
            candidates.byLevel.try_emplace(level, candidates.anyLevel).first->second.push_back(position);
        } else {
            candidates.anyLevel.push_back(position);
            // A lookup reads a single list, so a body without an indexed level must also join the
            // level lists that already exist.
            for (auto& own : candidates.byLevel)
                own.second.push_back(position);
        }
    }
}

const std::vector<int>& ConformCandidates::of(const ELEMENT_SYMBOLOGY& symbology) const
{
    if (symbology.elmType >= static_cast<UInt32>(FEATURE_ELMTYPE_COUNT))
        return NO_CANDIDATES;
    const TypeCandidates& type = types_[symbology.elmType];
    // While no body of this type tests an exact level, this skips folding the element's level
    // name.
    if (!type.byLevel.empty()) {
        auto own = type.byLevel.find(levelKey(symbology.levelName));
        if (own != type.byLevel.end())
            return own->second;
    }
    // No body names this level, so only those that are not tied to one remain.
    return type.anyLevel;
}

struct ConformIndex
{
    explicit ConformIndex(bool useRanges) : useRanges(useRanges), candidates(useRanges) {}
    bool useRanges;
    // Borrowed pointers: the tree must outlive the index.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features;  // the features that can match, in the tree's order
    ConformCandidates candidates;                   // positions in features
};

// The header only declares ConformIndex, so the delete has to stand here, where the type is
// complete.
void ConformIndexDelete::operator()(ConformIndex* index) const { delete index; }

namespace {

// The tree in the order tlSymb_findMatchingFeatureExt walks it: each
// feature, then its children, then its next sibling.
void collect(TLLIB_SYMBOLOGYFEATURE* feature, std::vector<TLLIB_SYMBOLOGYFEATURE*>& out)
{
    for (; feature; feature = feature->next) {
        if (feature_canMatchElements(feature))
            out.push_back(feature);
        // Children are collected even when their parent cannot match. A with children B and C,
        // followed by sibling D, gives A, B, C, D.
        collect(feature->firstChild, out);
    }
}

struct PassState
{
    // A count rather than a flag, so that passes can nest.
    int depth = 0;                                                                      // passes in progress
    // Keyed by the root's address, so changes within a tree go unnoticed until the lists are
    // cleared.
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
    ConformIndexPtr index(new ConformIndex(useRanges));
    collect(const_cast<TLLIB_SYMBOLOGYFEATURE*>(root), index->features);
    for (int i = 0; i < static_cast<int>(index->features.size()); ++i)
        index->candidates.add(index->features[i]->settings, i);
    return index;
}

// The index only narrows the choice; each candidate still gets the full symbology match, and the
// first success ends the search.
TLLIB_SYMBOLOGYFEATURE* conformIndex_findMatchingFeature(const ConformIndex* index, const ELEMENT_SYMBOLOGY* symbology,
                                                         bool applyScale, double scale, double tolerance,
                                                         double errorScale, bool useMultiScale,
                                                         const TChar* multiScaleList, DgnModelRef* model)
{
    if (!index || !symbology)
        return nullptr;
    for (int i : index->candidates.of(*symbology)) {
        TLLIB_SYMBOLOGYFEATURE* feature = index->features[i];
        if (feature_matchBySymbology(feature, symbology, index->useRanges, applyScale, scale, tolerance, errorScale,
                                     useMultiScale, multiScaleList, nullptr, nullptr, model))
            return feature;
    }
    return nullptr;
}

ConformIndexPass::ConformIndexPass() { ++passState().depth; }

// An inner pass takes the depth from 2 to 1 and keeps the indexes; the step to 0 frees them, and
// pointers obtained from conformIndex_forPass then dangle.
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
    // The switch decides which levels can be indexed, so one tree may need two different indexes.
    auto& indexes = s.indexes[useRanges ? 1 : 0];
    for (const auto& [indexed, index] : indexes)
        if (indexed == root)
            return index.get();
    // Growing the vector moves only the owning pointers, so indexes handed out earlier stay valid.
    // A null root is cached like any other, with an empty index.
    indexes.emplace_back(root, conformIndex_create(root, useRanges));
    return indexes.back().second.get();
}

TLLIB_SYMBOLOGYFEATURE* conformIndex_findInPass(TLLIB_SYMBOLOGYFEATURE* root, const ELEMENT_SYMBOLOGY* symbology,
                                                bool useRanges, bool applyScale, double scale, double tolerance,
                                                double errorScale, bool useMultiScale, const TChar* multiScaleList,
                                                DgnModelRef* model)
{
    // Inside a pass a null result from the index is final; the tree is walked only when no pass is
    // running.
    if (const ConformIndex* index = conformIndex_forPass(root, useRanges))
        return conformIndex_findMatchingFeature(index, symbology, applyScale, scale, tolerance, errorScale,
                                                useMultiScale, multiScaleList, model);
    return tlSymb_findMatchingFeatureExt(root, symbology, useRanges, applyScale, scale, tolerance, errorScale,
                                         useMultiScale, multiScaleList, model);
}
