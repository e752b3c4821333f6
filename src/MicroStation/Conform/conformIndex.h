// conformIndex: the loaded features indexed for the conform scan by what
// decides most comparisons first, the element type (the feature's
// element-type mask) and, for a feature that tests an exact level, that
// level. Each element is then compared only with the features that can
// match it, in the tree's order (pre-order), so that the feature found
// first is the one the plain walk of tlSymb_findMatchingFeatureExt finds.
// Features whose level cannot be indexed (no level test, or a level range
// in use) are candidates for every level of their element types.
//
// An index is a snapshot of the tree: it is built for one scan pass (the
// tree does not change while a pass runs) and dropped at its end.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct ConformIndex;

// Positions of settings bodies (features of a tree, entries of a list) by
// the element types each takes (comSymb_takesElementType) and, for a body
// that tests an exact level (comSymb_testsExactLevel), that level folded as
// the level test compares it. Bodies are added in ascending positions; the
// candidates of an element are the positions of the bodies that can take
// its type and level, ascending, so that the first of them to match is the
// first body in position order that matches. comSymb_match fails at its
// first tests for every other body.
class ConformCandidates
{
public:
    explicit ConformCandidates(bool useRanges);
    bool useRanges() const { return useRanges_; }
    void add(const TLLIB_SYMBOLOGYDIALOG& settings, int position);
    // The candidates for the element (empty for a type no body can take).
    const std::vector<int>& of(const ELEMENT_SYMBOLOGY& symbology) const;

private:
    struct TypeCandidates
    {
        std::vector<int> anyLevel;                                  // bodies whose level is not indexed
        std::unordered_map<std::string, std::vector<int>> byLevel;  // a level's own bodies merged with anyLevel
    };
    bool useRanges_;
    std::vector<TypeCandidates> types_;  // by element type
};

struct ConformIndexDelete
{
    void operator()(ConformIndex* index) const;
};
// An index owned by its holder.
using ConformIndexPtr = std::unique_ptr<ConformIndex, ConformIndexDelete>;

// The index of the tree (null: an empty index) with the range switch it
// is used with (a level range makes a feature's level unindexable).
ConformIndexPtr conformIndex_create(const TLLIB_SYMBOLOGYFEATURE* root, bool useRanges);
// The first feature of the tree, in its order, that matches the symbology:
// the answer of tlSymb_findMatchingFeatureExt over the indexed tree with
// the index's range switch and these arguments. Null when none matches or
// without a symbology.
TLLIB_SYMBOLOGYFEATURE* conformIndex_findMatchingFeature(const ConformIndex* index, const ELEMENT_SYMBOLOGY* symbology,
                                                         bool applyScale, double scale, double tolerance,
                                                         double errorScale, bool useMultiScale,
                                                         const TChar* multiScaleList, DgnModelRef* model);

// The first feature of the tree, in its order, that matches the symbology
// (tlSymb_findMatchingFeatureExt with these arguments): through the index
// of the pass in progress, else by walking the tree.
TLLIB_SYMBOLOGYFEATURE* conformIndex_findInPass(TLLIB_SYMBOLOGYFEATURE* root, const ELEMENT_SYMBOLOGY* symbology,
                                                bool useRanges, bool applyScale, double scale, double tolerance,
                                                double errorScale, bool useMultiScale, const TChar* multiScaleList,
                                                DgnModelRef* model);

// One scan pass: while an instance lives, conformIndex_forPass hands out
// one index per tree and range switch, built at its first use; the last
// pass to end drops it.
struct ConformIndexPass
{
    ConformIndexPass();
    ~ConformIndexPass();
    ConformIndexPass(const ConformIndexPass&) = delete;
    ConformIndexPass& operator=(const ConformIndexPass&) = delete;
};
// The index of the pass in progress for the tree and range switch; null
// outside a pass (the caller walks the tree).
const ConformIndex* conformIndex_forPass(const TLLIB_SYMBOLOGYFEATURE* root, bool useRanges);
