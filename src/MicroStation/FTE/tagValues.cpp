// tagValues: tag-count comparisons as text.
#include "tagValues.h"

#include <cstdlib>
#include <string>

#include "mdlTag.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace
{
// Indexed by TLMATH_LOGIC_Operator.
const TChar* const kOperators[] = {u"<", u"<=", u"=", u">=", u">"};
constexpr int OPERATOR_COUNT = 5;
constexpr int OPERATOR_EQUAL = 2;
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
    if (out && op >= 0 && op < OPERATOR_COUNT)
        tlTChar_strcpy(out, kOperators[op]);
}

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
    TChar text[4] = {};
    tagValues_getOperatorString(text, op);
    tlTChar_sprintf(out, u"%s%.0lf", text, value);
    return TLLIB_SUCCESS;
}

int tagValues_parseComparison(int* op, double* value, const TChar* text)
{
    if (!op || !value || !text)
        return TLLIB_ERROR;
    std::string narrow;
    for (const TChar* p = text; *p; ++p)
        narrow.push_back(*p < 128 ? char(*p) : '?');
    size_t at = narrow.find_first_not_of(' ');
    if (at == std::string::npos)
        return TLLIB_ERROR;
    int code = OPERATOR_EQUAL;
    for (int length = 2; length >= 1; --length)   // two-character operators first
    {
        TChar candidate[3] = {};
        for (int i = 0; i < length && at + i < narrow.size(); ++i)
            candidate[i] = TChar(narrow[at + i]);
        int found = -1;
        tagValues_getOperatorFromString(&found, candidate);
        if (found >= 0)
        {
            code = found;
            at += size_t(length);
            break;
        }
    }
    const char* start = narrow.c_str() + at;
    char* end = nullptr;
    double number = std::strtod(start, &end);
    if (end == start)
        return TLLIB_ERROR;
    *op = code;
    *value = number;
    return TLLIB_SUCCESS;
}

int tagValues_findSetTagIndex(const TChar* set, const TChar* tag, const TChar* list)
{
    if (!set || !tag || !list)
        return -1;
    TChar setMember[TAG_MEMBER_LIMIT + 1];
    TChar tagMember[TAG_MEMBER_LIMIT + 1];
    const TChar* p = list;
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

// seam: until the tag-value editor lands.
int tagValues_getTagIndex(const TChar* set, const TChar* tag, const TChar* setList, const TChar* tagList,
                          DgnModelRef* model)
{
    if (!set || !tag || !setList || !tagList)
        return -1;
    if (tlTChar_strcmp(tagList, u"<ALL>") != 0 && tlTChar_strcmp(tagList, u"<NONE>") != 0)
        return tagValues_findSetTagIndex(set, tag, tagList);
    int index = 0;
    TChar setName[TAG_MEMBER_LIMIT + 1];
    for (const TChar* p = setList; int n = readTagMember(setName, p); p += n)
    {
        setName[HOST_SET_NAME_LIMIT] = 0;
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        if (mdlTag_getSetDef(&defs, &count, setName, model) != SUCCESS)
            continue;
        bool sameSet = tlTChar_strcmp(setName, set) == 0;
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i, ++index)
            if (sameSet && tlTChar_strcmp(defs[i].name, tag) == 0)
                found = index;
        mdlTag_freeSetDef(&defs);
        if (found >= 0)
            return found;
    }
    return -1;
}
