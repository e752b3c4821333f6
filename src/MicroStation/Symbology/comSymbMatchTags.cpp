// comSymbMatchTags: tag values, tag symbology and item types.
#include "comSymbMatchTags.h"
#include "comSymbMatch.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "feature.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mdlTag.h"
#include "tagValuesText.h"
#include "tlConv.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {
// Checks the tag values, tag symbology and item type properties of an element against those of a
// feature, most of them stored as text lists that members splits. Tag values go through a
// TagCheck, which walks the tag definitions of the feature's sets, pairs feature entries with
// element entries and keeps the counters that give result and score. Tag symbology is parsed from
// a keyin and handed to the general comparison. Item types turn each entry into a rule, and each
// rule of the feature is looked up among the element's entries by its label.
constexpr int NAME_LIMIT = 32;    // set and tag names read from lists
constexpr int ENTRY_LIMIT = 255;  // a tag-value or item-type entry
constexpr int ITEM_VALUE_LIMIT = 254;
// Includes the terminator, so a label holds at most 255 characters.
constexpr int LABEL_SIZE = 256;
constexpr int LABEL_READ_LIMIT = 1023;  // the label's parts are bounded one by one

// Members of a list read as tokens ending at a separator, with the double
// quote as quote, at most limit characters each.
std::vector<std::u16string> members(const std::u16string& list, const TChar* separators, int limit,
                                    const TChar* trim = nullptr)
{
    std::vector<std::u16string> out;
    // One place more than limit, for the terminator.
    std::u16string member(size_t(limit) + 1, u'\0');
    // The tokenizer returns how far it read; p advances by that amount and 0 ends the loop. The
    // member is copied through c_str() because the buffer keeps its full size and would otherwise
    // bring its trailing nulls along.
    for (const TChar* p = list.c_str();
         int n = tlStringToken_getTTokenExtN(member.data(), p, trim, trim, nullptr, separators, nullptr, u"\"", limit);
         p += n)
        out.push_back(member.c_str());
    return out;
}

// Item index of an entry "kind`value`display" (ending at a backquote or
// ";"); empty when the entry has fewer items.
std::u16string entryItem(const std::u16string& entry, int index)
{
    // For 1`5-10`2 and index 1, start becomes 2, the end is found at 6 and the result is 5-10.
    // Index 3 finds no third backquote and gives an empty string, so a missing item and an empty
    // one look alike to the caller.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t at = entry.find(u'`', start);
        if (at == std::u16string::npos)
            return std::u16string();
        start = at + 1;
    }
    size_t end = entry.find_first_of(u"`;", start);
    return entry.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

// Carries one tag comparison through checkSet, checkTag and fail. The feature's entries line up
// with the tags in the order they are visited, so checked has to advance for each visited tag,
// even one that the element lacks. comSymbMatch_tagValues sets the first six fields by position
// and must fill the lists before the first checkSet.
struct TagCheck
{
    const TLLIB_SYMBOLOGYDIALOG* feature;
    DgnModelRef* model;
    DgnModelRef* setModel;
    TChar** differences;
    bool stopAtFirst;
    const COMSYMBMATCH_TAG_FAILURE* out;
    std::vector<std::u16string> featureEntries;
    std::vector<std::u16string> elementEntries;
    std::u16string elementSets, elementDefinitions;
    // With all set, feature and element entries share the same position. With none set, no tag
    // gets an index, so nothing is compared and the check passes.
    bool all = false, none = false;
    // Position of the current tag across all sets; checkTag increments it before use, hence the
    // start at -1.
    int checked = -1;
    // Grows by up to three per tag: type, value and display.
    int agreements = 0;
    int failures = 0;
    bool stopped = false;

    // Records one failure of the tag; false when the check ends here.
    template <typename... Args>
    bool fail(int elementIndex, int kind, const std::u16string& set, const std::u16string& tag,
              const std::u16string& value, const TChar* format, Args... args)
    {
        // Index and kind describe the first failure and are not overwritten by later ones. The
        // names and the value below are written only when the check stops, so a full run leaves
        // them as the caller set them.
        if (failures == 0 && out) {
            if (out->index)
                *out->index = elementIndex;
            if (out->kind)
                *out->kind = kind;
        }
        ++failures;
        // Set and tag always come first, so each format has to begin with two %s.
        if (differences)
            tlStringDynamic_listAppendV(differences, format, set.c_str(), tag.c_str(), args...);
        if (!stopAtFirst)
            return true;
        if (out && out->setName)
            tlTChar_copyN(out->setName, set.c_str(), COMSYMBMATCH_TAG_NAME_SIZE - 1);
        if (out && out->tagName)
            tlTChar_copyN(out->tagName, tag.c_str(), COMSYMBMATCH_TAG_NAME_SIZE - 1);
        if (out && out->value)
            tlTChar_copyN(out->value, value.c_str(), COMSYMBMATCH_TAG_VALUE_SIZE - 1);
        stopped = true;
        return false;
    }

    bool valueAllowed(int kind, const std::u16string& pattern, const std::u16string& value) const
    {
        // An empty pattern accepts any value. Otherwise the feature's kind picks the comparison: 0
        // by wildcards, 1 against an alphanumeric range list, 2 as a number in a range; other
        // kinds accept every value.
        if (pattern.empty())
            return true;
        auto level = TLSTRING_WILDCARD_Level(feature->tagRegex);
        bool matched = false;
        switch (kind) {
        case 0: tlStringMatch_withWildcards(&matched, pattern.c_str(), value.c_str(), level, true); return matched;
        case 1:
            return tlStringAsList_matchStringInAlphaNumericRange(pattern.c_str(), value.c_str(), level, u" ", u" ",
                                                                 nullptr, u",", u"\"", nullptr, nullptr, nullptr, true);
        case 2:
            return comSymb_matchOneDoubleInRange(tlTChar_atof(value.c_str()), pattern.c_str(), 0, 0, model, nullptr,
                                                 false);
        default: return true;
        }
    }

    // Checks one tag that the host defines; false when the check ends.
    bool checkTag(const std::u16string& set, const std::u16string& tag)
    {
        ++checked;
        // A position past the end of the feature's list gives an empty entry, whose empty pattern
        // then allows any value.
        std::u16string featureEntry =
            size_t(checked) < featureEntries.size() ? featureEntries[size_t(checked)] : std::u16string();
        int index = -1;
        if (all)
            index = checked;
        else if (!none)
            index = tagValues_getTagIndex(set.c_str(), tag.c_str(), elementSets.c_str(), elementDefinitions.c_str(),
                                          setModel);
        // The element does not have this tag, so it counts neither as agreement nor as failure.
        if (index < 0)
            return true;
        // The tag has a position but no entry there. With no type, value or display to read, this
        // is the only failure recorded for it.
        if (size_t(index) >= elementEntries.size())
            return fail(index, COMSYMBMATCH_TAG_VALUE, set, tag, std::u16string(), u"tag value missing (%s.%s)");
        const std::u16string& elementEntry = elementEntries[size_t(index)];
        std::u16string value = entryItem(elementEntry, 1);
        int kind = tlTChar_atoi(entryItem(featureEntry, 0).c_str());
        if (kind == tlTChar_atoi(entryItem(elementEntry, 0).c_str()))
            ++agreements;
        else {
            TChar kindName[16] = {};
            fteDialog_getTagValueFieldTypeName(kindName, kind);
            // Unless the check stops here, the value is still tested after a type mismatch, using
            // the feature's kind.
            if (!fail(index, COMSYMBMATCH_TAG_TYPE, set, tag, value, u"tag type (%s.%s : %s)",
                      static_cast<const TChar*>(kindName)))
                return false;
        }
        if (valueAllowed(kind, entryItem(featureEntry, 1), value))
            ++agreements;
        else if (!fail(index, COMSYMBMATCH_TAG_VALUE, set, tag, value, u"tag value (%s.%s)"))
            return false;
        std::u16string featureDisplay = entryItem(featureEntry, 2);
        // A feature display of 2 accepts any state of the element.
        if (featureDisplay == u"2" || featureDisplay == entryItem(elementEntry, 2))
            ++agreements;
        else if (!fail(index, COMSYMBMATCH_TAG_DISPLAY, set, tag, value, u"tag display (%s.%s : %s)",
                       featureDisplay == u"1" ? u"On" : u"Off"))
            return false;
        return true;
    }

    // The set's definitions in order; only the named tag when one is given.
    bool checkSet(const std::u16string& set, const std::u16string* onlyTag)
    {
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        // A set whose definitions cannot be read is skipped without a failure.
        if (mdlTag_getSetDef(&defs, &count, set.c_str(), setModel) != SUCCESS)
            return true;
        // The loop ends through goOn or break and not by a return, so control reaches the freeing
        // of defs below.
        bool goOn = true;
        for (int i = 0; i < count && goOn; ++i) {
            std::u16string tag(defs[i].name);
            if (onlyTag && tag != *onlyTag)
                continue;
            goOn = checkTag(set, tag);
            if (onlyTag)
                break;
        }
        mdlTag_freeSetDef(&defs);
        return goOn;
    }
};
}  // namespace

bool comSymbMatch_tagValues(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, TChar** differences,
                            MATCH_SCORE* score, bool stopAtFirst, DgnModelRef* model,
                            const COMSYMBMATCH_TAG_FAILURE* failure, int* failures)
{
    // Cleared before the null check, so the caller does not read an old count when nothing was
    // compared.
    if (failures)
        *failures = 0;
    if (!feature || !element)
        return false;
    const ELEMENT_SYMBOLOGY& f = feature->symbology;
    TagCheck check{feature,     model,       failure && failure->setModel ? failure->setModel : model,
                   differences, stopAtFirst, failure};
    std::u16string definitions = tlConv_fromNarrow(f.tagDefinitions);
    check.all = definitions == u"<ALL>";
    check.none = definitions == u"<NONE>";
    check.featureEntries = members(tlConv_fromNarrow(f.tagValues), u";", ENTRY_LIMIT);
    check.elementEntries = members(tlConv_fromNarrow(element->tagValues), u";", ENTRY_LIMIT);
    check.elementSets = tlConv_fromNarrow(element->tagSets);
    check.elementDefinitions = tlConv_fromNarrow(element->tagDefinitions);

    // The definitions are a flat list of set, tag, set, tag, read in pairs; an unpaired last name
    // is ignored. Without the switch, or with all or none set, every definition of the feature's
    // sets is walked instead.
    if (feature->tagDefinitionsToggle && !check.all && !check.none) {
        std::vector<std::u16string> pairs = members(definitions, u",", NAME_LIMIT, u" ");
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (!check.checkSet(pairs[i], &pairs[i + 1]))
                break;
    } else
        for (const std::u16string& set : members(tlConv_fromNarrow(f.tagSets), u",", NAME_LIMIT, u" "))
            if (!check.checkSet(set, nullptr))
                break;

    // Is -1 when no tag was reached.
    if (failure && failure->checked)
        *failure->checked = check.checked;
    if (failures)
        *failures = check.failures;
    // The whole tag check counts as one test, passed or failed. A failed one keeps a share of the
    // points: 5 agreements and 1 failure give 500 / 6 = 83. A check that was stopped early adds
    // nothing.
    if (score && !check.stopped) {
        if (check.failures) {
            score->failed += 1;
            score->points += check.agreements * 100 / (check.agreements + check.failures);
        } else {
            score->passed += 1;
            score->points += 100;
        }
    }
    return check.failures == 0;
}

bool comSymbMatch_tagSymbology(const TChar* tagFeature, const TChar* elementTagSymbology, TChar** differences,
                               double drawingScale, double tolerance, double errorScale, const TChar* multiScaleList,
                               bool useRanges, MATCH_SCORE* score, DgnModelRef* model)
{
    if (!tagFeature || !elementTagSymbology)
        return false;
    TLLIB_SYMBOLOGYFEATURE* textFeature = feature_getByFullName(gSettings.featureTableRoot, tagFeature, true, false);
    // A missing tag feature is a failed test without points.
    if (!textFeature) {
        if (differences)
            tlStringDynamic_addV(differences, u"tag feature not found (%s)", tagFeature);
        if (score)
            score->failed += 1;
        return false;
    }
    ELEMENT_SYMBOLOGY tagSymbology;
    // Zeroed first, so that values the keyin does not set are defined when they are compared.
    std::memset(&tagSymbology, 0, sizeof(tagSymbology));
    featureDefine_symbologyFromKeyin(&tagSymbology, elementTagSymbology, FEATURE_TYPE_TEXT,
                                     gSettings.config.bCheckShapesAsLinear != 0);
    // The nested comparison collects its differences separately, so that they can be wrapped into
    // a single message, and its score is added to the caller's afterwards.
    TChar* local = nullptr;
    MATCH_SCORE localScore{};
    bool matched = comSymb_match(&textFeature->settings, &tagSymbology, drawingScale, tolerance, errorScale,
                                 multiScaleList, &local, useRanges, nullptr, false, &localScore, model);
    if (!matched && differences)
        tlStringDynamic_listAppendV(differences, u"tag symbology: (%s)", local ? local : u"");
    // Has to follow the message above, which still reads local.
    tlStringDynamic_free(&local);
    if (score) {
        score->passed += localScore.passed;
        score->failed += localScore.failed;
        score->points += localScore.points;
    }
    return matched;
}

// ---- item types ----------------------------------------------------------------------

namespace {
// A label part with its dots doubled.
std::u16string doubledDots(const std::u16string& part)
{
    // Keeps dots inside a part apart from the dots that join the parts: A.B becomes A..B.
    std::u16string out;
    for (TChar c : part) {
        out.push_back(c);
        if (c == u'.')
            out.push_back(u'.');
    }
    return out;
}
}  // namespace

int comSymbMatch_parseItemTypeRule(COMSYMBMATCH_ITEM_RULE* rule, const TChar* entry)
{
    if (!rule || !entry)
        return TLLIB_ERROR;
    // An empty label tells callers that the entry held no usable rule, since the return value is
    // success in that case too. Zeroing also supplies the defaults for missing items: inactive,
    // level 0 and an empty value.
    std::memset(rule, 0, sizeof(*rule));
    std::vector<std::u16string> items = members(entry, u",", LABEL_READ_LIMIT);
    if (items.empty())
        return TLLIB_SUCCESS;
    // The entry A.B.C,1,2,x gives the label A.B.C, an active rule, level 2 and the value x. Fewer
    // than three parts leave the label empty, and parts after the third are ignored.
    std::vector<std::u16string> parts = members(items[0], u".", 254);
    if (parts.size() < 3)
        return TLLIB_SUCCESS;
    parts[2] = tlConv_cutAt(parts[2], 126);
    // Each part may fill the label; what does not fit is cut at its end.
    std::u16string label = doubledDots(parts[0]) + u"." + doubledDots(parts[1]) + u"." + doubledDots(parts[2]);
    tlTChar_copyN(rule->label, label.c_str(), LABEL_SIZE - 1);
    rule->active = items.size() > 1 && tlTChar_atoi(items[1].c_str()) == 1;
    rule->level = items.size() > 2 ? tlTChar_atoi(items[2].c_str()) : 0;
    if (items.size() > 3)
        tlTChar_copyN(rule->value, items[3].c_str(), ITEM_VALUE_LIMIT);
    return TLLIB_SUCCESS;
}

int comSymbMatch_checkItemTypeRule(const COMSYMBMATCH_ITEM_RULE* feature, const COMSYMBMATCH_ITEM_RULE* element,
                                   TChar** /*differences*/, MATCH_SCORE* score, int* matched, int* same)
{
    if (matched)
        *matched = 0;
    if (same)
        *same = 0;
    if (!feature || !element || !matched || !same)
        return TLLIB_ERROR;
    // An inactive rule or a different label is not an error: same stays 0 and nothing is scored.
    if (!feature->active || tlTChar_strcmp(feature->label, element->label) != 0)
        return TLLIB_SUCCESS;
    *same = 1;
    bool found = false;
    // The feature's value is the pattern side, and its level sets the wildcard rules; the
    // element's active and level items are not used.
    tlStringAsList_matchWithWildcards(&found, nullptr, feature->value, element->value,
                                      TLSTRING_WILDCARD_Level(feature->level), nullptr, nullptr, nullptr, u";", u"\"",
                                      true);
    if (found)
        *matched = 1;
    if (score) {
        score->passed += found ? 1 : 0;
        score->failed += found ? 0 : 1;
        score->points += found ? 100 : 0;
    }
    return TLLIB_SUCCESS;
}

int comSymbMatch_checkItemTypeRules(const COMSYMBMATCH_ITEM_RULE* feature, const TChar* elementProperties,
                                    TChar** differences, MATCH_SCORE* score, int* matched)
{
    if (matched)
        *matched = 0;
    // The result is 1 when an entry has the label of the active rule, 0 when entries were readable
    // but none fitted, and -1 when none was readable. Whether the value agreed is told only by
    // matched.
    if (!feature || !elementProperties)
        return -1;
    bool readable = false;
    for (const std::u16string& entry : members(elementProperties, u";", ENTRY_LIMIT, u" ")) {
        COMSYMBMATCH_ITEM_RULE rule;
        comSymbMatch_parseItemTypeRule(&rule, entry.c_str());
        if (!rule.label[0])
            continue;
        readable = true;
        int found = 0, same = 0;
        comSymbMatch_checkItemTypeRule(feature, &rule, differences, score, &found, &same);
        // The first entry with the label decides; later ones are not looked at.
        if (same) {
            if (matched)
                *matched = found;
            return 1;
        }
    }
    return readable ? 0 : -1;
}

bool comSymbMatch_itemTypes(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, TChar** differences,
                            MATCH_SCORE* score, bool stopAtFirst)
{
    if (!feature || !element)
        return false;
    const char* featureText = feature->symbology.itemProperties;
    // Identical texts match at once and add nothing to the score.
    if (std::strcmp(featureText, element->itemProperties) == 0)
        return true;
    // Only the element has properties here, which is a mismatch.
    if (!featureText[0])
        return false;
    std::u16string elementText = tlConv_fromNarrow(element->itemProperties);
    bool result = true;
    for (const std::u16string& entry : members(tlConv_fromNarrow(featureText), u";", ENTRY_LIMIT, u" ")) {
        COMSYMBMATCH_ITEM_RULE rule;
        comSymbMatch_parseItemTypeRule(&rule, entry.c_str());
        if (!rule.label[0])
            continue;
        int matched = 0;
        int found = comSymbMatch_checkItemTypeRules(&rule, elementText.c_str(), differences, score, &matched);
        // None of the element's entries could be read, so the comparison fails at once, even for
        // an inactive rule.
        if (found < 0)
            return false;
        // A property that the element lacks leaves matched at 0, so it fails an active rule just
        // as a wrong value does.
        if (rule.active && !matched) {
            result = false;
            if (stopAtFirst)
                return false;
        }
    }
    return result;
}
