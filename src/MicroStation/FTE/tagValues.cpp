// tagValues: tag-count comparisons as text.
#include "tagValues.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "mdlTag.h"
#include "msListModel.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "fteDialog.h"
#include "tlTChar.h"

namespace
{
// Indexed by TLMATH_LOGIC_Operator.
const TChar* const kOperators[] = {u"<", u"<=", u"=", u">=", u">"};
// Bounds both the code test in tagValues_getOperatorString and the search in
// tagValues_getOperatorFromString, so it must equal the number of entries in kOperators.
constexpr int OPERATOR_COUNT = 5;
constexpr int COUNT_LIMIT = 31;   // characters of the count read
constexpr int TAG_MEMBER_LIMIT = 32;   // characters of a set or tag member read
constexpr int HOST_SET_NAME_LIMIT = 31;

// Reads the next member of a tag-definition list into out (TAG_MEMBER_LIMIT
// + 1 units); the characters consumed, 0 at the end of the list.
int readTagMember(TChar* out, const TChar* list)
{
    return tlStringToken_getTTokenExtN(out, list, u" ", u" ", nullptr, u",", nullptr, u"\"", TAG_MEMBER_LIMIT);
}
}  // namespace

void tagValues_getOperatorString(TChar* out, int op)
{
    // Another code leaves out untouched, so a caller that prints the buffer must clear it first,
    // as tagValues_formatComparison does.
    if (out && op >= 0 && op < OPERATOR_COUNT)
        tlTChar_strcpy(out, kOperators[op]);
}

void tagValues_getOperatorFromString(int* op, const TChar* text)
{
    if (!op || !text)
        return;
    // *op changes only on an exact match; the caller's starting value is therefore the answer for
    // unknown text.
    for (int i = 0; i < OPERATOR_COUNT; ++i)
        if (tlTChar_strcmp(text, kOperators[i]) == 0)
            *op = i;
}

int tagValues_formatComparison(TChar* out, int op, double value)
{
    if (!out)
        return TLLIB_ERROR;
    // Zero-filled so that an unknown code prints as no operator at all. Code 1 with the value 3.0
    // gives "<=3".
    TChar text[4] = {};
    tagValues_getOperatorString(text, op);
    tlTChar_sprintf(out, u"%s%.0lf", text, value);
    return TLLIB_SUCCESS;
}

int tagValues_parseComparison(int* op, double* value, const TChar* text)
{
    if (!text || !text[0])
    {
        if (op)
            *op = 0;
        if (value)
            *value = 0;
        return TLLIB_SUCCESS;
    }
    // The first character is always (part of) the operator, the second too
    // unless it is a digit; the rest is the count.
    TChar operatorText[3] = {text[0], 0, 0};
    const TChar* count = text + 1;
    // In "<=3" the "=" is no digit and joins the operator, leaving "3"; in "<3" the second
    // character already starts the count. A blank joins the operator too, so "< 3" yields "< ",
    // which matches none of the five texts.
    if (*count && !(*count >= u'0' && *count <= u'9'))
        operatorText[1] = *count++;
    // Starts at 0 because the lookup leaves it unchanged for unknown text.
    int code = 0;
    tagValues_getOperatorFromString(&code, operatorText);
    // The narrow copy exists for strtod. Its zero fill terminates a count cut at 31 characters,
    // and a character above 127 becomes '?', which ends the number there.
    char number[COUNT_LIMIT + 1] = {};
    for (int i = 0; i < COUNT_LIMIT && count[i]; ++i)
        number[i] = count[i] < 128 ? char(count[i]) : '?';
    if (op)
        *op = code;
    if (value)
        *value = std::strtod(number, nullptr);
    return TLLIB_SUCCESS;
}

int tagValues_findSetTagIndex(const TChar* set, const TChar* tag, const TChar* list)
{
    if (!set || !tag || !list)
        return -1;
    TChar setMember[TAG_MEMBER_LIMIT + 1];
    TChar tagMember[TAG_MEMBER_LIMIT + 1];
    const TChar* p = list;
    // One pass consumes a set and its tag, so index counts pairs and not members: in "A,x,B,y" the
    // pair (B, y) has index 1.
    for (int index = 0;; ++index)
    {
        int n = readTagMember(setMember, p);
        if (n == 0)
            return -1;
        p += n;
        n = readTagMember(tagMember, p);
        if (n == 0)
            return -1;
        p += n;
        if (tlTChar_strcmp(setMember, set) == 0 && tlTChar_strcmp(tagMember, tag) == 0)
            return index;
    }
}

int tagValues_getTagIndex(const TChar* set, const TChar* tag, const TChar* setList, const TChar* tagList,
                          DgnModelRef* model)
{
    if (!set || !tag || !setList || !tagList)
        return -1;
    // An explicit list fixes the numbering by itself. For the two keywords the numbering comes
    // from the model's own definitions, counted set by set in the loop below.
    if (tlTChar_strcmp(tagList, u"<ALL>") != 0 && tlTChar_strcmp(tagList, u"<NONE>") != 0)
        return tagValues_findSetTagIndex(set, tag, tagList);
    int index = 0;
    TChar setName[TAG_MEMBER_LIMIT + 1];
    for (const TChar* p = setList; int n = readTagMember(setName, p); p += n)
    {
        // Cuts the 32 characters that may have been read to 31 before the name goes to the host;
        // the comparison with set below uses the cut name as well.
        setName[HOST_SET_NAME_LIMIT] = 0;
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        // An undefined set adds nothing to index, so the sets after it move up in the numbering.
        if (mdlTag_getSetDef(&defs, &count, setName, model) != SUCCESS)
            continue;
        // Definitions of other sets are counted without being compared, because index runs on
        // across sets: with sets of 3 and 2 definitions, the second definition of the second set
        // has index 4.
        bool sameSet = tlTChar_strcmp(setName, set) == 0;
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i, ++index)
            if (sameSet && tlTChar_strcmp(defs[i].name, tag) == 0)
                found = index;
        // Freed before the result is tested, so the return and the next pass both leave no
        // definitions behind; found is a plain number and outlives them.
        mdlTag_freeSetDef(&defs);
        if (found >= 0)
            return found;
    }
    return -1;
}

// ---- the tag-value edit list ------------------------------------------------------------
namespace
{
// Also the least number of columns the list model must have; tagValues_formatDefinition reads
// columns 2 to 4 back by position, so the order matters.
constexpr int EDIT_COLUMNS = 5;   // set, tag, type, value, display
constexpr int VALUE_LIMIT = 511;  // characters of a written value
const TChar* const kKindNames[] = {u"Character", u"Integer", u"Real"};
const TChar* const kDisplayNames[] = {u"Off", u"On", u"Don't Check"};

// The members of a text separated by one character (empty members kept).
std::vector<std::u16string> splitAt(const TChar* text, TChar separator)
{
    std::vector<std::u16string> out;
    std::u16string member;
    for (const TChar* p = text; p && *p; ++p)
    {
        if (*p == separator)
        {
            out.push_back(member);
            member.clear();
        }
        else
            member.push_back(*p);
    }
    // The member after the last separator is added even when empty: "a;b;" gives "a", "b" and an
    // empty third. Null or empty text gives no members.
    if (text && *text)
        out.push_back(member);
    return out;
}

std::u16string itemOf(const std::u16string& entry, size_t index)
{
    // Fields of one "type`value`display" entry; a missing field reads as empty, which numberOf
    // then turns into its fallback.
    std::vector<std::u16string> items = splitAt(entry.c_str(), u'`');
    return index < items.size() ? items[index] : std::u16string();
}

int numberOf(const std::u16string& text, int fallback)
{
    return text.empty() ? fallback : tlTChar_atoi(text.c_str());
}

const TChar* nameOf(const TChar* const* names, int count, int index)
{
    // An index out of range takes the last name, so an unknown type shows as "Real" and an unknown
    // display as "Don't Check".
    return names[index >= 0 && index < count ? index : count - 1];
}

// A plain value has no wildcard: the feature's text can stand in for it.
bool isPlainValue(const std::u16string& pattern)
{
    return pattern.find_first_of(u"*?[]|,") == std::u16string::npos;
}
}  // namespace

// Builds one row per (set, tag) pair of the element, after adjusting it to the feature's entry for
// the same tag. The counters work per field, not per row: element entry "0`A`1" against feature
// entry "1`B`2" becomes type 1 and value B with display 1 kept, and adds 2 to *changed.
int tagValues_parseDefinition(ListModel* list, const TChar* elementSets, const TChar* elementDefinitions,
                              const TChar* elementValues, const TChar* featureSets, const TChar* featureDefinitions,
                              const TChar* featureValues, int* toChange, int* changed, DgnModelRef* model)
{
    if (toChange)
        *toChange = 0;
    if (changed)
        *changed = 0;
    // The counters are cleared before this test, so they hold 0 even when the call fails.
    if (!list || !elementSets || !elementDefinitions || !elementValues || !featureSets || !featureDefinitions ||
        !featureValues || mdlListModel_getColumnCount(list) < EDIT_COLUMNS)
        return TLLIB_ERROR;
    std::vector<std::u16string> pairs = splitAt(elementDefinitions, u',');
    std::vector<std::u16string> entries = splitAt(elementValues, u';');
    std::vector<std::u16string> required = splitAt(featureValues, u';');
    // Needs both members of a pair, so a last set without a tag gives no row: five members make
    // two rows.
    for (size_t row = 0; row * 2 + 1 < pairs.size(); ++row)
    {
        const std::u16string& set = pairs[row * 2];
        const std::u16string& tag = pairs[row * 2 + 1];
        std::u16string entry = row < entries.size() ? entries[row] : std::u16string();
        int kind = numberOf(itemOf(entry, 0), 0);
        std::u16string value = itemOf(entry, 1);
        int display = numberOf(itemOf(entry, 2), 1);
        // The feature may list its tags in another order, so its entry is found by set and tag and
        // not by row number.
        int at = tagValues_getTagIndex(set.c_str(), tag.c_str(), featureSets, featureDefinitions, model);
        if (at >= 0 && size_t(at) < required.size())
        {
            const std::u16string& want = required[size_t(at)];
            // A missing type falls back to the element's own and a missing display to 2, so
            // neither counts as a difference.
            int wantKind = numberOf(itemOf(want, 0), kind);
            int wantDisplay = numberOf(itemOf(want, 2), 2);
            std::u16string pattern = itemOf(want, 1);
            if (wantKind != kind)
            {
                kind = wantKind;
                if (changed)
                    ++*changed;
            }
            if (wantDisplay != 2 && wantDisplay != display)
            {
                display = wantDisplay;
                if (changed)
                    ++*changed;
            }
            bool allowed = pattern.empty() || pattern == value;
            // Only a pattern needs the matcher; a plain value that differs is already known to be
            // wrong.
            if (!allowed && !isPlainValue(pattern))
                tlStringMatch_withWildcards(&allowed, pattern.c_str(), value.c_str(),
                                            TLSTRING_WILDCARD_LEVEL_EXTENDED, true);
            // A plain value can be taken over as it stands. A pattern names no single value to
            // write, so the element's value stays and the row counts as still to change.
            if (!allowed && isPlainValue(pattern))
            {
                value = pattern;
                if (changed)
                    ++*changed;
            }
            else if (!allowed && toChange)
                ++*toChange;
        }
        ListRow* listRow = mdlListRow_create(list);
        // These pointers reach into value and the pair strings, so they are taken only after the
        // last change to value.
        const TChar* texts[EDIT_COLUMNS] = {set.c_str(), tag.c_str(), nameOf(kKindNames, 3, kind), value.c_str(),
                                           nameOf(kDisplayNames, 3, display)};
        for (int column = 0; column < EDIT_COLUMNS; ++column)
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(listRow, column), texts[column], true);
        mdlListModel_addRow(list, listRow);
    }
    return TLLIB_SUCCESS;
}

int tagValues_formatDefinition(ListModel* list, TChar** out)
{
    // A null list counts as one without rows and gives the same error.
    int rows = list ? mdlListModel_getRowCount(list) : 0;
    if (!out || rows <= 0)
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    for (int row = 0; row < rows; ++row)
    {
        const TChar* cells[EDIT_COLUMNS] = {};
        // Set and tag are not part of the written entry, so columns 0 and 1 are left out.
        for (int column = 2; column < EDIT_COLUMNS; ++column)
            if (mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(list, row, column), &cells[column]) !=
                SUCCESS)
                cells[column] = nullptr;
        int type = cells[2] ? fteDialog_getTagValueFieldTypeInt(cells[2]) : 0;
        int display = cells[4] ? fteDialog_getTagValueFieldDisplayInt(cells[4]) : 0;
        // Stays empty for a cell without text, which keeps the two separators of the entry in
        // place.
        TChar value[VALUE_LIMIT + 1] = {};
        if (cells[3])
            tlStringToken_formatCSV(value, cells[3], u"`", nullptr, u"\"", false, VALUE_LIMIT);
        // Appends to what *out already holds. Type 1, value 5 and display 1 add "1`5`1;".
        status = tlStringDynamic_addV(out, u"%d`%s`%d;", type, value, display);
    }
    return status;
}

void tagValues_destroyListModel(ListModel* list)
{
    if (list)
        mdlListModel_destroy(list, true);
}
