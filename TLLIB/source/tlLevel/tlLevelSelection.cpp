// tlLevelSelection: level selections as text (masks from names and range
// lists and back, code and id conversion, the list check, the summary) and
// the level list model.
#include "tlLevelSelection.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "mdlBitMask.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLevelCache.h"
#include "mdlLevelIterator.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlFormat.h"
#include "tlLevel.h"
#include "tlLevelPrivate.h"
#include "tlListObject.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {

constexpr const TChar* ALL_TOKEN = u"<ALL>";
constexpr const TChar* NONE_TOKEN = u"<NONE>";
constexpr const TChar* BLANKS = u" \t";
// Member buffers: names up to a level name's length, numbers and ranges 255.
constexpr size_t NAME_MEMBER_LIMIT = TLLEVEL_NAME_SIZE - 1;
constexpr size_t RANGE_MEMBER_LIMIT = 255;

// ---- reading lists ------------------------------------------------------------------

// The mask operation a whole-set token stands for; 0 for other text.
int wholeSetOperation(const TChar* text)
{
    if (tlTChar_strcmp(text, ALL_TOKEN) == 0)
        return TLLEVEL_MASK_SETALL;
    if (tlTChar_strcmp(text, NONE_TOKEN) == 0)
        return TLLEVEL_MASK_CLEARALL;
    return 0;
}

bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

// How a list's members are read: blanks dropped everywhere (range lists) or
// trimmed at both ends (names); a member longer than the limit is cut.
enum class Blanks
{
    Drop,
    Trim
};

// Reads the member that starts at *p into member (which holds limit + 1
// units) and moves *p past its ",". False when the list is used up.
bool nextMember(const TChar** p, TChar* member, size_t limit, Blanks blanks)
{
    if (!*p || !**p)
        return false;
    const TChar* end = *p;
    while (*end && *end != u',')
        ++end;
    std::u16string_view text(*p, static_cast<size_t>(end - *p));
    *p = *end ? end + 1 : end;
    size_t n = 0;
    if (blanks == Blanks::Drop) {
        for (TChar c : text)
            if (!isBlank(c) && n < limit)
                member[n++] = c;
    } else {
        size_t first = 0, last = text.size();
        while (first < last && isBlank(text[first]))
            ++first;
        while (last > first && isBlank(text[last - 1]))
            --last;
        n = std::min(last - first, limit);
        text.substr(first, n).copy(member, n);
    }
    member[n] = 0;
    return true;
}

// One member of a range list: low to high inclusive, nothing when high is
// below low. Numbers beyond TLLEVEL_RANGE_MAX are held at TLLEVEL_RANGE_MAX
// + 1, so that tooLarge sees them whatever their length.
struct RangeMember
{
    Int64 low = 0;
    Int64 high = 0;
    bool tooLarge() const { return low > TLLEVEL_RANGE_MAX || high > TLLEVEL_RANGE_MAX; }
};

Int64 leadingNumber(const TChar* text)
{
    Int64 value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text)
        if ((value = value * 10 + (*text - u'0')) > TLLEVEL_RANGE_MAX)
            return TLLEVEL_RANGE_MAX + 1ll;
    return value;
}

// "a-b" is the range a to b; any other member its leading number.
RangeMember readRangeMember(const TChar* member)
{
    Int64 low = leadingNumber(member);
    const TChar* dash = tlTChar_strchr(member, u'-');
    return {low, dash ? leadingNumber(dash + 1) : low};
}

// Calls take for each non-empty member of a range list until it answers
// false.
void forEachRangeMember(const TChar* list, const std::function<bool(const TChar*)>& take)
{
    TChar member[RANGE_MEMBER_LIMIT + 1];
    for (const TChar* p = list; nextMember(&p, member, RANGE_MEMBER_LIMIT, Blanks::Drop);)
        if (member[0] && !take(member))
            return;
}

// The member's value when it is all digits and fits 32 bits.
bool allDigitsValue(const TChar* member, UInt32* value)
{
    if (!member[0])
        return false;
    UInt64 v = 0;
    for (const TChar* c = member; *c; ++c) {
        if (*c < u'0' || *c > u'9')
            return false;
        if ((v = v * 10 + static_cast<UInt64>(*c - u'0')) > 0xFFFFFFFFull)
            return false;
    }
    *value = static_cast<UInt32>(v);
    return true;
}

// ---- the two numberings ---------------------------------------------------------------
// What differs between code masks and id masks when names are read.
struct Numbering
{
    // The wildcard setter of tlLevel_set*FromWildcardName.
    int (*setFromPattern)(BitMask*, const TChar*, DgnModelRef*, bool, bool, TLSTRING_WILDCARD_Level);
    // The bit of a level name; false when no level has the name.
    bool (*bitOfName)(const TChar* name, DgnModelRef* model, UInt32* bit);
    // The bit of a number that is a level code (id) of the model.
    bool (*bitOfNumber)(UInt32 number, DgnModelRef* model, UInt32* bit);
};

bool codeBitOfName(const TChar* name, DgnModelRef* model, UInt32* bit)
{
    return tlLevel_getLevelCodeFromName(bit, name, model, true, true) == TLLIB_SUCCESS;
}

bool codeBitOfNumber(UInt32 number, DgnModelRef* model, UInt32* bit)
{
    *bit = number;
    return tlLevel_isValidLevelCode(number, model, true, true);
}

bool idBitOfName(const TChar* name, DgnModelRef* model, UInt32* bit)
{
    UInt32 id = 0;
    if (tlLevel_getIdFromNameExt(&id, name, model, nullptr, true, true) != TLLIB_SUCCESS || id == 0)
        return false;
    *bit = id - 1;
    return true;
}

bool idBitOfNumber(UInt32 number, DgnModelRef* model, UInt32* bit)
{
    *bit = number - 1;
    return number > 0 && mdlLevel_exists(model, number);
}

const Numbering CODES = {tlLevel_setLevelCodesFromWildcardName, codeBitOfName, codeBitOfNumber};
const Numbering IDS = {tlLevel_setLevelIdsFromWildcardName, idBitOfName, idBitOfNumber};

// One member of a name list: a pattern, a name, or a plain name or number.
int setMemberBits(const TChar* member, BitMask* mask, DgnModelRef* model, TLSTRING_WILDCARD_Level level,
                  const Numbering& numbering)
{
    if (tlStringMatch_findFirstWildCard(member, level))
        return numbering.setFromPattern(mask, member, model, true, true, level);
    UInt32 bit = 0;
    if (numbering.bitOfName(member, model, &bit))
        return tlLevel_setLevelMask(bit, mask, TLLEVEL_MASK_SET);
    if (numbering.setFromPattern(mask, member, model, true, true, level) == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    UInt32 number = 0;
    if (allDigitsValue(member, &number) && numbering.bitOfNumber(number, model, &bit))
        return tlLevel_setLevelMask(bit, mask, TLLEVEL_MASK_SET);
    return TLLIB_ERROR;
}

int buildMaskFromNames(const TChar* names, BitMask* mask, DgnModelRef* model, TLSTRING_WILDCARD_Level level,
                       const Numbering& numbering)
{
    if (!names || !mask)
        return TLLIB_ERROR;
    if (int operation = wholeSetOperation(names))
        return tlLevel_setLevelMask(0, mask, operation);
    int status = tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_CLEARALL);
    TChar member[NAME_MEMBER_LIMIT + 1];
    for (const TChar* p = names; nextMember(&p, member, NAME_MEMBER_LIMIT, Blanks::Trim);)
        if (member[0])
            status = setMemberBits(member, mask, model, level, numbering);
    return status;
}

// Sets the bit (bitOf) of every level of the model, and of the libraries
// with libraryLevels, whose name (looked up with nameLibs and nameRefs)
// matches the pattern without regard to case. 0 when a bit was set.
int setMatchingLevels(BitMask* mask, const TChar* pattern, DgnModelRef* model, bool libraryLevels, bool nameLibs,
                      bool nameRefs, TLSTRING_WILDCARD_Level level, const std::function<bool(LevelId, UInt32*)>& bitOf)
{
    LevelIterator* it = nullptr;
    if (mdlLevelIterator_create(&it, model) != SUCCESS)
        return TLLIB_ERROR;
    mdlLevelIterator_setIterateLibraryLevels(it, libraryLevels);
    mdlLevelIterator_setIterateType(it, LEVEL_ITERATE_TYPE_Hierarchy);
    bool set = false;
    TChar name[TLLEVEL_NAME_SIZE];
    for (LevelId id = mdlLevelIterator_getFirst(it); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(it)) {
        bool matched = false;
        UInt32 bit = 0;
        if (tlLevel_getNameFromId(name, id, model, nameLibs, nameRefs) != TLLIB_SUCCESS ||
            tlStringMatch_withWildcards(&matched, pattern, name, level, false) != TLLIB_SUCCESS || !matched ||
            !bitOf(id, &bit))
            continue;
        if (tlLevel_setLevelMask(bit, mask, TLLEVEL_MASK_SET) != TLLIB_SUCCESS)
            break;
        set = true;
    }
    mdlLevelIterator_free(&it);
    return set ? TLLIB_SUCCESS : TLLIB_ERROR;
}

}  // namespace

// ---- masks from text ---------------------------------------------------------------

int tlLevel_buildMaskFromRangeString(const TChar* text, BitMask* mask, int offset)
{
    if (!text || !mask)
        return TLLIB_ERROR;
    if (int operation = wholeSetOperation(text))
        return tlLevel_setLevelMask(0, mask, operation);
    tlLevel_setLevelMask(0, mask, TLLEVEL_MASK_CLEARALL);
    int status = TLLIB_SUCCESS;
    forEachRangeMember(text, [&](const TChar* member) {
        RangeMember range = readRangeMember(member);
        if (range.tooLarge()) {
            status = TLLIB_ERROR;
            return false;
        }
        for (Int64 value = std::max<Int64>(range.low, offset); value <= range.high; ++value)
            tlLevel_setLevelMask(static_cast<UInt32>(value - offset), mask, TLLEVEL_MASK_SET);
        return true;
    });
    return status;
}

int tlLevel_buildCodeMaskFromNames(const TChar* names, BitMask* mask, DgnModelRef* model, TLSTRING_WILDCARD_Level level)
{
    return buildMaskFromNames(names, mask, model, level, CODES);
}

int tlLevel_buildIDMaskFromNames(const TChar* names, BitMask* mask, DgnModelRef* model, TLSTRING_WILDCARD_Level level)
{
    return buildMaskFromNames(names, mask, model, level, IDS);
}

int tlLevel_setLevelCodesFromWildcardName(BitMask* mask, const TChar* pattern, DgnModelRef* model, bool libs, bool refs,
                                          TLSTRING_WILDCARD_Level level)
{
    if (!mask || !pattern || !pattern[0])
        return TLLIB_ERROR;
    if (tlStringMatch_findFirstWildCard(pattern, level))
        // A library level's code is the one its library gives it.
        return setMatchingLevels(mask, pattern, model, libs, libs, refs, level, [&](LevelId id, UInt32* code) {
            return tlLevel_getCodeFromIdExt(code, model, id, libs, false) == TLLIB_SUCCESS;
        });
    UInt32 id = 0, code = 0;
    DgnModelRef* owner = nullptr;
    if (tlLevel_getIdFromNameExt(&id, pattern, model, &owner, libs, refs) == TLLIB_SUCCESS) {
        if (mdlLevel_getCode(&code, owner, id) != SUCCESS)
            return TLLIB_ERROR;
    } else if (!tlLevel_isDefaultName(pattern)) {
        return TLLIB_ERROR;
    }
    return tlLevel_setLevelMask(code, mask, TLLEVEL_MASK_SET);
}

int tlLevel_setLevelIdsFromWildcardName(BitMask* mask, const TChar* pattern, DgnModelRef* model, bool libs, bool refs,
                                        TLSTRING_WILDCARD_Level level)
{
    (void)refs;  // names are looked up with the attached models always
    if (!mask || !pattern || !pattern[0])
        return TLLIB_ERROR;
    if (tlStringMatch_findFirstWildCard(pattern, level) || tlTChar_strchr(pattern, u'['))
        return setMatchingLevels(mask, pattern, model, libs, true, true, level, [](LevelId id, UInt32* bit) {
            *bit = id - 1;
            return id > 0;
        });
    UInt32 id = 0;
    if (tlLevel_getIdFromNameExt(&id, pattern, model, nullptr, true, true) != TLLIB_SUCCESS) {
        if (!tlLevel_isDefaultName(pattern))
            return TLLIB_ERROR;
        id = TLLEVEL_DEFAULT_ID;
    }
    return id > 0 ? tlLevel_setLevelMask(id - 1, mask, TLLEVEL_MASK_SET) : TLLIB_ERROR;
}

// ---- text from masks ---------------------------------------------------------------

int tlLevel_buildRangeStringFromMask(TChar** text, const BitMask* mask, int offset)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!mask)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    bool any = false, inRun = false;
    UInt32 last = 0;
    UInt32 bits = mdlBitMask_getNumBits(mask);
    for (UInt32 bit = 0; bit < bits; ++bit) {
        if (!mdlBitMask_testBit(mask, bit))
            continue;
        if (!any) {
            status = tlStringDynamic_addV(text, u"%d", static_cast<int>(bit) + offset);
        } else if (bit == last + 1) {
            if (!inRun)
                status = tlStringDynamic_add(text, u"-");
            inRun = true;
        } else {
            if (inRun)
                status = tlStringDynamic_addV(text, u"%d", static_cast<int>(last) + offset);
            inRun = false;
            status = tlStringDynamic_addV(text, u",%d", static_cast<int>(bit) + offset);
        }
        any = true;
        last = bit;
    }
    if (inRun)
        status = tlStringDynamic_addV(text, u"%d", static_cast<int>(last) + offset);
    return status;
}

namespace {

// The range list of a mask, "<ALL>" when useAll and it equals the list of
// the full mask, cut to maxLength.
int buildLevelRangeString(TChar** text, const BitMask* mask, int offset, bool useAll, BitMask* full, size_t maxLength)
{
    int status = tlLevel_buildRangeStringFromMask(text, mask, offset);
    if (status == TLLIB_SUCCESS && useAll && full) {
        TChar* whole = nullptr;
        if (tlLevel_buildRangeStringFromMask(&whole, full, offset) == TLLIB_SUCCESS &&
            tlTChar_strcmp(whole, *text) == 0) {
            tlStringDynamic_free(text);
            status = tlStringDynamic_add(text, ALL_TOKEN);
        }
        tlStringDynamic_free(&whole);
    }
    if (full)
        tlLevel_destroyLevelMask(&full);
    if (status == TLLIB_SUCCESS && *text && maxLength && tlTChar_strlen(*text) > maxLength)
        tlStringTruncate_atRightSeparator(*text, u',', static_cast<int>(maxLength));
    return status;
}

}  // namespace

int tlLevel_buildLevelCodeRangeString(TChar** text, DgnModelRef* model, const BitMask* mask, bool useAll,
                                      size_t maxLength, bool, bool refs)
{
    if (!text || !mask)
        return TLLIB_ERROR;
    BitMask* full = useAll ? tlLevel_createLevelCodeMask(model, true, false, refs) : nullptr;
    return buildLevelRangeString(text, mask, 0, useAll, full, maxLength);
}

int tlLevel_buildLevelIDRangeString(TChar** text, DgnModelRef* model, const BitMask* mask, bool useAll,
                                    size_t maxLength, bool, bool)
{
    if (!text || !mask)
        return TLLIB_ERROR;
    BitMask* full = useAll ? tlLevel_createLevelIDMask(model, true, false, true) : nullptr;
    return buildLevelRangeString(text, mask, 1, useAll, full, maxLength);
}

namespace {

// The names of the set bits; nameOf gives the name of a bit's level (false
// with the number in the buffer when it has none).
int buildNamesFromMask(TChar** names, const BitMask* mask, bool numbersForUnknown,
                       const std::function<bool(TChar*, UInt32)>& nameOf)
{
    if (!names)
        return TLLIB_ERROR;
    *names = nullptr;
    if (!mask)
        return TLLIB_ERROR;
    TChar name[TLLEVEL_NAME_SIZE];
    UInt32 bits = mdlBitMask_getNumBits(mask);
    for (UInt32 bit = 0; bit < bits; ++bit)
        if (mdlBitMask_testBit(mask, bit) && (nameOf(name, bit) || numbersForUnknown))
            tlStringDynamic_listAppendExt(names, u",", u"\"", false, name);
    return TLLIB_SUCCESS;
}

}  // namespace

int tlLevel_buildNamesFromCodeMask(TChar** names, const BitMask* mask, DgnModelRef* model, bool numbersForUnknown)
{
    return buildNamesFromMask(names, mask, numbersForUnknown, [model](TChar* name, UInt32 bit) {
        return tlLevel_getNameFromLevelCode(name, bit, model, true, true) == TLLIB_SUCCESS;
    });
}

int tlLevel_buildNamesFromIDMask(TChar** names, const BitMask* mask, DgnModelRef* model, bool numbersForUnknown)
{
    return buildNamesFromMask(names, mask, numbersForUnknown, [model](TChar* name, UInt32 bit) {
        return tlLevel_getNameFromId(name, bit + 1, model, true, true) == TLLIB_SUCCESS;
    });
}

int tlLevel_convertCodeToIDString(TChar** out, const TChar* codes, DgnModelRef* model, TLSTRING_WILDCARD_Level,
                                  bool toIds)
{
    if (!out)
        return TLLIB_ERROR;
    if (!codes)
        return TLLIB_SUCCESS;
    if (wholeSetOperation(codes)) {
        tlStringDynamic_add(out, codes);
        return TLLIB_SUCCESS;
    }
    bool converted = false;
    forEachRangeMember(codes, [&](const TChar* member) {
        RangeMember range = readRangeMember(member);
        if (range.tooLarge())
            return true;
        for (Int64 value = range.low; value <= range.high; ++value) {
            UInt32 result = 0;
            UInt32 number = static_cast<UInt32>(value);
            if ((toIds ? tlLevel_getIdFromCode(&result, model, number, true, true)
                       : tlLevel_getCodeFromId(&result, model, number)) != TLLIB_SUCCESS)
                continue;
            tlStringDynamic_listAppendV(out, u"%d", static_cast<int>(result));
            converted = true;
        }
        return true;
    });
    if (converted && *out)
        tlStringFixed_listFormatNumericRange(*out, 0, 0);
    return TLLIB_SUCCESS;
}

int tlLevel_getUserSummaryString(char* out, const char* selection, size_t size, int selected, int total)
{
    if (!out || !selection || size == 0)
        return TLLIB_ERROR;
    tlFormat_Sink sink;
    tlFormat_initBoundedA(&sink, out, size - 1);
    bool token = std::strcmp(selection, "<ALL>") == 0 || std::strcmp(selection, "<NONE>") == 0;
    if (token || !tlStringAsList_isNumericRangeA(selection, nullptr))
        tlFormat_putA(&sink, selection, static_cast<size_t>(-1));
    else if (selected == 0)
        tlFormat_putA(&sink, "<NONE>", static_cast<size_t>(-1));
    else if (selected == total)
        tlFormat_putA(&sink, "<ALL>", static_cast<size_t>(-1));
    else
        tlFormat_formatA(&sink, "%d of %d selected levels", selected, total);
    tlFormat_terminate(&sink);
    return TLLIB_SUCCESS;
}

// ---- checking a level list ---------------------------------------------------------

namespace {

// The counts of tlLevel_checkLevelListString and how it looks values up.
struct ListCheck
{
    DgnModelRef* model;
    int* codes;
    int* ids;
    int* names;
    bool libs;
    bool refs;
    size_t values = 0;
    size_t maxValues;

    bool limitReached() const { return maxValues && values > maxValues; }

    // One value of a range: the model's level cache, then, while none of the
    // member's values was found in the model, each attached model's.
    void countRangeValue(UInt32 value, bool* codeFound, bool* idFound)
    {
        auto byCode = [value](DgnModelRef* m, int flags) {
            return mdlLevelCache_findByCode(nullptr, nullptr, m, value, flags) == SUCCESS;
        };
        auto byId = [value](DgnModelRef* m, int flags) {
            return mdlLevelCache_findById(nullptr, m, value, flags) == SUCCESS;
        };
        if (codes)
            count(codes, codeFound, byCode);
        if (ids)
            count(ids, idFound, byId);
    }

    template <class Lookup>
    void count(int* counter, bool* foundInModel, const Lookup& has)
    {
        if (has(model, tlLevel_libraryFlags(libs))) {
            ++*counter;
            *foundInModel = true;
        } else if (refs && !*foundInModel) {
            countAttached(counter, [&](DgnModelRef* ref) { return has(ref, 0); });
        }
    }

    // A single number: the host's level tests in the model, else in each
    // attached model.
    void countNumber(UInt32 value)
    {
        auto byCode = [value](DgnModelRef* m) {
            LevelId id;
            return mdlLevel_getIdFromCode(&id, m, value) == SUCCESS;
        };
        auto byId = [value](DgnModelRef* m) { return mdlLevel_exists(m, value); };
        if (codes) {
            if (byCode(model))
                ++*codes;
            else if (refs)
                countAttached(codes, byCode);
        }
        if (ids) {
            if (byId(model))
                ++*ids;
            else if (refs)
                countAttached(ids, byId);
        }
    }

    void countAttached(int* counter, const std::function<bool(DgnModelRef*)>& has)
    {
        tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            if (has(ref))
                ++*counter;
            return false;
        });
    }

    void countName(const TChar* member)
    {
        if (tlLevel_nameExists(member, model, nullptr) || (refs && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
                                                               return tlLevel_nameExists(member, ref, nullptr);
                                                           })))
            ++*names;
    }

    // One member; false when the limit stops the reading.
    bool checkMember(const TChar* member)
    {
        int low = 0, high = 0;
        bool isRange = false;
        bool numeric = (codes || ids) && tlStringMatch_isValidNumericRange(member, true, &low, &high, &isRange);
        bool counted = false;
        if (numeric && low >= 0 && static_cast<UInt32>(high) <= TLLEVEL_RANGE_MAX) {
            if (isRange) {
                bool codeFound = false, idFound = false;
                for (int value = low; value <= high; ++value) {
                    countRangeValue(static_cast<UInt32>(value), &codeFound, &idFound);
                    ++values;
                    if (limitReached())
                        return false;
                }
                counted = true;
            } else {
                countNumber(static_cast<UInt32>(low));
            }
        }
        if (names)
            countName(member);
        if (!counted)
            ++values;
        return !limitReached();
    }
};

}  // namespace

int tlLevel_checkLevelListString(const TChar* list, DgnModelRef* model, int* codes, int* ids, int* names, bool libs,
                                 bool refs, size_t* values, size_t maxValues)
{
    if (!codes && !ids && !names && !values)
        return TLLIB_ERROR;
    for (int* counter : {codes, ids, names})
        if (counter)
            *counter = 0;
    if (values)
        *values = 0;
    if (!list || !list[0])
        return TLLIB_ERROR;
    ListCheck check{model, codes, ids, names, libs, refs, 0, maxValues};
    TChar member[RANGE_MEMBER_LIMIT + 1];
    for (const TChar* p = list; nextMember(&p, member, RANGE_MEMBER_LIMIT, Blanks::Trim) && member[0];)
        if (!check.checkMember(member))
            break;
    if (values)
        *values = check.values;
    return TLLIB_SUCCESS;
}

// ---- the level list ----------------------------------------------------------------

namespace {

constexpr int MARK_COLUMN = 3;
constexpr int MARKED_COLUMNS = 4;

// The models the level list visits: the model and, with refs, every model
// attached below it (kinds 7 and 1 of the host's walk).
constexpr int LIST_WITH_REFS = MRITERATE_Root | MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs;
constexpr int LIST_MODEL_ONLY = MRITERATE_Root;

// Marks a used level's row: every cell in the bold font and, in a 4-column
// list, the mark in its column.
void markUsedRow(ListRow* row, int columns)
{
    for (int column = 0; column < columns; ++column)
        mdlListCell_setFontIndex(mdlListRow_getCellAtIndex(row, column), TLLEVEL_LIST_USED_FONT);
    if (columns == MARKED_COLUMNS) {
        ListCell* mark = mdlListRow_getCellAtIndex(row, MARK_COLUMN);
        mdlListCell_setIcon(mark, RTYPE_Icon, TLLEVEL_LIST_USED_ICON, nullptr);
        mdlListCell_setStringValue(mark, u" ", true);
    }
}

// The code and description cells of a level (read where the level is: the
// model or its library).
void fillLevelCells(ListRow* row, int columns, DgnModelRef* model, LevelId id, bool libraryLevels)
{
    DgnModelRef* owner = model;
    if (mdlLevelCache_findById(&owner, model, id, tlLevel_libraryFlags(libraryLevels)) != SUCCESS)
        owner = model;
    int descriptionColumn = columns >= 3 ? 2 : 1;
    if (columns >= 3) {
        LevelCode code = 0;
        if (mdlLevel_getCode(&code, owner, id) == SUCCESS) {
            ListCell* cell = mdlListRow_getCellAtIndex(row, 1);
            TChar text[16];
            tlTChar_sprintf(text, u"%u", code);
            MSValueDescr value;
            value.SetInt32(static_cast<Int32>(code));
            mdlListCell_setValue(cell, value, false);
            mdlListCell_setDisplayText(cell, text);
        }
    }
    if (columns >= 2) {
        TChar description[TLLEVEL_NAME_SIZE];
        mdlLevel_getDescription(description, LEVEL_NAME_MAX, owner, id);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, descriptionColumn), description, true);
    }
}

// Adds the level's row unless a row of its name is listed; true when added.
bool addLevelRow(ListModel* list, int columns, DgnModelRef* model, LevelId id, bool libraryLevels, bool markUsed)
{
    TChar name[TLLEVEL_NAME_SIZE];
    tlLevel_getNameFromId(name, id, model, true, true);
    int listed = tlListObject_searchForString(list, name, 0, 0, 0, false);
    bool used = markUsed && mdlLevel_isUsed(model, id);
    if (listed >= 0) {
        if (used && columns == MARKED_COLUMNS)
            markUsedRow(mdlListModel_getRowAtIndex(list, listed), columns);
        return false;
    }
    ListRow* row = mdlListRow_create(list);
    if (!row)
        return false;
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), name, true);
    fillLevelCells(row, columns, model, id, libraryLevels);
    if (used)
        markUsedRow(row, columns);
    int index = -1;
    if (mdlListModel_insertRow(list, row, &index, -1) != SUCCESS) {
        mdlListRow_destroy(row);
        return false;
    }
    return true;
}

}  // namespace

ListModel* tlLevel_createLevelList(DgnModelRef* model, int columns, bool libraryLevels, bool refs, bool markUsed,
                                   int* count)
{
    if (count)
        *count = 0;
    ModelRefIterator* models = nullptr;
    if (columns < 1 ||
        mdlModelRefIterator_create(&models, model, refs ? LIST_WITH_REFS : LIST_MODEL_ONLY, -1) != SUCCESS)
        return nullptr;
    ListModel* list = mdlListModel_create(columns);
    int rows = 0;
    for (DgnModelRef* ref = mdlModelRefIterator_getFirst(models); list && ref;
         ref = mdlModelRefIterator_getNext(models)) {
        LevelIterator* levels = nullptr;
        if (mdlLevelIterator_create(&levels, ref) != SUCCESS)
            continue;
        if (libraryLevels) {
            mdlLevelIterator_setIterateLibraryLevels(levels, true);
            mdlLevelIterator_setIterateType(levels, LEVEL_ITERATE_TYPE_Hierarchy);
        }
        for (LevelId id = mdlLevelIterator_getFirst(levels); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(levels))
            if (addLevelRow(list, columns, ref, id, libraryLevels, markUsed))
                ++rows;
        mdlLevelIterator_free(&levels);
    }
    mdlModelRefIterator_free(&models);
    if (count)
        *count = rows;
    return list;
}
