// tagValuesText: tag-count comparisons, tag lists and field names as text.
#include "tagValuesText.h"

#include <cstdlib>

#include "mdlTag.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {
// Indexed by TLMATH_LOGIC_Operator.
const TChar* const kOperators[] = {u"<", u"<=", u"=", u">=", u">"};
constexpr int OPERATOR_COUNT = 5;
constexpr int COUNT_LIMIT = 31;  // characters of the count read

const TChar* const kTypeNames[] = {u"Character", u"Integer", u"Real"};
const TChar* const kDisplayNames[] = {u"Off", u"On", u"Don't Check"};
}  // namespace

// An operator code outside 0 to 4 leaves the buffer untouched, so callers must fill it beforehand.
void tagValues_getOperatorString(TChar* out, int op)
{
    if (out && op >= 0 && op < OPERATOR_COUNT)
        tlTChar_strcpy(out, kOperators[op]);
}

// Without an exact match *op keeps its old value, so the caller sets the default first.
void tagValues_getOperatorFromString(int* op, const TChar* text)
{
    if (!op || !text)
        return;
    for (int i = 0; i < OPERATOR_COUNT; ++i)
        if (tlTChar_strcmp(text, kOperators[i]) == 0)
            *op = i;
}

int tagValues_formatComparison(TChar* out, int op, double value)
{
    if (!out)
        return TLLIB_ERROR;
    // Zero-filled so that an unknown code yields no operator, just the number. The longest
    // operator takes two characters and a terminator.
    TChar text[4] = {};
    tagValues_getOperatorString(text, op);
    // The value is rounded to a whole number: code 3 with 12.0 gives ">=12". The caller's buffer
    // must have room, as no size is passed.
    tlTChar_sprintf(out, u"%s%.0lf", text, value);
    return TLLIB_SUCCESS;
}

// Splits the text into operator code and count: "<=12" gives code 1 and 12, "=5" gives code 2 and
// 5. Either output pointer may be null.
int tagValues_parseComparison(int* op, double* value, const TChar* text)
{
    if (!text || !text[0]) {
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
    if (*count && !(*count >= u'0' && *count <= u'9'))
        operatorText[1] = *count++;
    // Stays 0, the code of "<", when the lookup finds no match.
    int code = 0;
    tagValues_getOperatorFromString(&code, operatorText);
    char number[COUNT_LIMIT + 1] = {};
    // Narrows the count for strtod; a character beyond ASCII becomes '?', where the number ends.
    // The zero-filled extra place keeps the text terminated.
    for (int i = 0; i < COUNT_LIMIT && count[i]; ++i)
        number[i] = count[i] < 128 ? char(count[i]) : '?';
    if (op)
        *op = code;
    if (value)
        *value = std::strtod(number, nullptr);
    return TLLIB_SUCCESS;
}

// Callers advance their list pointer by the returned length and take 0 as the end of the list.
int tagValues_readListMember(TChar* out, const TChar* list)
{
    return tlStringToken_getTTokenExtN(out, list, u" ", u" ", nullptr, u",", nullptr, u"\"", TAGVALUES_MEMBER_LIMIT);
}

bool tagValues_isPairList(const TChar* tagList)
{
    return tagList && tlTChar_strcmp(tagList, u"<ALL>") != 0 && tlTChar_strcmp(tagList, u"<NONE>") != 0;
}

// The list alternates set and tag, and the index counts pairs: with members A, x, A, y the pair A
// and y has index 1. A set left without its tag ends the search with -1.
int tagValues_findSetTagIndex(const TChar* set, const TChar* tag, const TChar* list)
{
    if (!set || !tag || !list)
        return -1;
    TChar setMember[TAGVALUES_MEMBER_LIMIT + 1];
    TChar tagMember[TAGVALUES_MEMBER_LIMIT + 1];
    const TChar* p = list;
    for (int index = 0;; ++index) {
        int n = tagValues_readListMember(setMember, p);
        if (n == 0)
            return -1;
        p += n;
        n = tagValues_readListMember(tagMember, p);
        if (n == 0)
            return -1;
        p += n;
        if (tlTChar_strcmp(setMember, set) == 0 && tlTChar_strcmp(tagMember, tag) == 0)
            return index;
    }
}

// With a pair list the index is the pair's position. Otherwise it runs on through the definitions
// of the sets in setList: if the first set has 3 tags, the second tag of the next set has index 4.
int tagValues_getTagIndex(const TChar* set, const TChar* tag, const TChar* setList, const TChar* tagList,
                          DgnModelRef* model)
{
    if (!set || !tag || !setList || !tagList)
        return -1;
    if (tagValues_isPairList(tagList))
        return tagValues_findSetTagIndex(set, tag, tagList);
    int index = 0;
    TChar setName[TAGVALUES_MEMBER_LIMIT + 1];
    for (const TChar* p = setList; int n = tagValues_readListMember(setName, p); p += n) {
        // Cut before both the lookup and the comparison, so a longer name passed in set cannot
        // match.
        setName[TAGVALUES_HOST_SET_NAME_LIMIT] = 0;
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        // A set that cannot be read adds nothing to the running index.
        if (mdlTag_getSetDef(&defs, &count, setName, model) != SUCCESS)
            continue;
        bool sameSet = tlTChar_strcmp(setName, set) == 0;
        int found = -1;
        // The index also advances through sets of other names, since their tags take up positions.
        // found is stored before the increment.
        for (int i = 0; i < count && found < 0; ++i, ++index)
            if (sameSet && tlTChar_strcmp(defs[i].name, tag) == 0)
                found = index;
        // Released before the result is tested, so a match does not leak the definitions.
        mdlTag_freeSetDef(&defs);
        if (found >= 0)
            return found;
    }
    return -1;
}

// Types other than 0 and 1 are shown as "Real".
int fteDialog_getTagValueFieldTypeName(TChar* out, int type)
{
    if (!out)
        return TLLIB_ERROR;
    tlTChar_strcpy(out, kTypeNames[type == 0 || type == 1 ? type : 2]);
    return TLLIB_SUCCESS;
}

int fteDialog_getTagValueFieldDisplayName(TChar* out, int value)
{
    if (!out)
        return TLLIB_ERROR;
    tlTChar_strcpy(out, kDisplayNames[value == 0 || value == 1 ? value : 2]);
    return TLLIB_SUCCESS;
}

// Reverses the type name lookup: null gives 0, and text matching neither of the first two names
// gives 2.
int fteDialog_getTagValueFieldTypeInt(const TChar* text)
{
    if (!text || tlTChar_strcmp(text, kTypeNames[0]) == 0)
        return 0;
    return tlTChar_strcmp(text, kTypeNames[1]) == 0 ? 1 : 2;
}

// Null reads as "Off"; unknown text reads as 2, "Don't Check".
int fteDialog_getTagValueFieldDisplayInt(const TChar* text)
{
    if (!text || tlTChar_strcmp(text, kDisplayNames[0]) == 0)
        return 0;
    return tlTChar_strcmp(text, kDisplayNames[1]) == 0 ? 1 : 2;
}
