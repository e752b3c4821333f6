// comSymbMatchTags: what is attached to an element, against a feature: the
// values, kinds and display flags of its tags, the symbology of its tags
// against a text feature, and the values of its item-type properties.
//
// The texts compared are the tag and item-type fields of the element's
// record and of the feature's (ELEMENT_SYMBOLOGY): tagValues holds one
// entry per tag, entries separated by ";", each "<kind>`<value>`<display>"
// (kinds 0 text, 1 integer, 2 real; in a feature the value is a pattern and
// the display flag may be "2", either); the item-type properties are
// entries separated by ";" of four items: the label (schema, class and
// property joined by dots), the active flag, the wildcard level and the
// value (in a feature a pattern list).
#pragma once
#include "comSymbMatch.h"

// Kinds of a failing tag (comSymbMatch_tagValues).
constexpr int COMSYMBMATCH_TAG_TYPE = 0;
constexpr int COMSYMBMATCH_TAG_VALUE = 1;
constexpr int COMSYMBMATCH_TAG_DISPLAY = 2;
constexpr int COMSYMBMATCH_TAG_NAME_SIZE = 33;    // set and tag names out
constexpr int COMSYMBMATCH_TAG_VALUE_SIZE = 256;  // value out

// Optional outputs of comSymbMatch_tagValues for the tag writer; every
// member may be null.
struct COMSYMBMATCH_TAG_FAILURE
{
    int* index;      // the first failing tag's index among the element's tags
    int* kind;       // COMSYMBMATCH_TAG_*
    int* checked;    // number of tags checked, counted from -1
    TChar* setName;  // the first failure's set, tag and element value,
    TChar* tagName;  //   copied when the check stops at it
    TChar* value;
    DgnModelRef* setModel;  // where tag sets are looked up (else the model)
};

// The tags to check are the pairs of the feature's tagDefinitions when its
// required-tags switch is on and the text is a pair list, otherwise every
// tag that the host defines for each set of the feature's tagSets. Each is
// held against the element's tag of the same set and name: its value entry
// must exist ("tag value missing (%s.%s)"), have the feature's kind ("tag
// type (%s.%s : %s)"), a value the feature's pattern allows ("tag value
// (%s.%s)") and the display flag ("tag display (%s.%s : %s)"). One test in
// the score: passed + 1 and 100 points, or failed + 1 and the agreements'
// share. True when no checked tag failed; failures (may be null) receives
// their number. With stopAtFirst the check ends at the first failure.
bool comSymbMatch_tagValues(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, TChar** differences,
                            MATCH_SCORE* score, bool stopAtFirst, DgnModelRef* model,
                            const COMSYMBMATCH_TAG_FAILURE* failure, int* failures);
// The element's first tag's symbology (a key-in text) against the loaded
// text feature of the full name: "tag feature not found (%s)" and one
// failed test when there is none; "tag symbology: (%s)" with the
// comparison's differences when it differs. The comparison's counts are
// added to the score. False for a null text.
bool comSymbMatch_tagSymbology(const TChar* tagFeature, const TChar* elementTagSymbology, TChar** differences,
                               double drawingScale, double tolerance, double errorScale, const TChar* multiScaleList,
                               bool useRanges, MATCH_SCORE* score, DgnModelRef* model);

// One item-type rule: a property label, whether the rule is active, the
// wildcard level and the value (pattern list).
struct COMSYMBMATCH_ITEM_RULE
{
    TChar label[256];
    bool active;
    int level;
    TChar value[256];
};
// Parses one entry into the rule (emptied first); an entry whose label has
// no three dot-separated parts leaves it empty. Each part of the label has
// its dots doubled, and the joined label is cut at 255 units. 0; 0x8000 for
// a null argument.
int comSymbMatch_parseItemTypeRule(COMSYMBMATCH_ITEM_RULE* rule, const TChar* entry);
// An active feature rule against the element's entry of the same label:
// *same 1, and the element's value matched against the feature's patterns
// (members at ";") sets *matched and counts a pass, else a failure. 0;
// 0x8000 for a null argument.
int comSymbMatch_checkItemTypeRule(const COMSYMBMATCH_ITEM_RULE* feature, const COMSYMBMATCH_ITEM_RULE* element,
                                   TChar** differences, MATCH_SCORE* score, int* matched, int* same);
// The rule against the element's entries; 1 when an entry of its label was
// found, 0 when none, -1 when the element's text cannot be read.
int comSymbMatch_checkItemTypeRules(const COMSYMBMATCH_ITEM_RULE* feature, const TChar* elementProperties,
                                    TChar** differences, MATCH_SCORE* score, int* matched);
// True when the feature's item-type text equals the element's byte for
// byte, else when every active rule of the feature finds its property on
// the element with a value it allows. False for null arguments, an empty
// feature text, an element text that holds no entry, and an active rule
// whose property is missing or does not match. The rules count in the
// score through comSymbMatch_checkItemTypeRule; no difference text is
// written (the caller flags the test).
bool comSymbMatch_itemTypes(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, TChar** differences,
                            MATCH_SCORE* score, bool stopAtFirst);
