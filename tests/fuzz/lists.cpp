// List strings ("1-5,8", "ROAD*;BRIDGE"): counting, fetching and finding
// members, comparing and combining lists, numeric and real-number range
// members and lists, and the bit masks built from integer lists, in the
// library and in the utility library.
//
// Input: an option byte, the mask size (1 to 64 bytes), the base of the mask
// (-128 to 127), a limit, then the fields separators, quote, skip, trim, a
// second list (or pattern), and the list.
#include "fuzzSupport.h"

#include <algorithm>
#include <cstdarg>

#include "kvString.h"
#include "kvStringAsList.h"
#include "kvStringFixed.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringMatch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    dgnhost_resetActiveModel();  // the working units of the real-number ranges
    return 0;
}

namespace {

int countMember(const TChar*, const TChar* member, int, va_list args)
{
    int* seen = va_arg(args, int*);
    ++*seen;
    return member[0] == u'!' ? 1 : 0;  // a member may stop the walk
}

// The members one by one, each into an exact buffer of the size the list
// says its longest member needs.
void fetchMembers(const fuzz::WideText& list, const TChar* separators, const TChar* quote)
{
    Int64 count = tlStringAsList_getCount(list.get(), separators, quote, true);
    Int64 longest = tlStringAsList_getLongestToken(list.get(), separators, quote);
    for (int i = 0; i <= std::min<Int64>(count, 64); ++i) {
        auto member = fuzz::exactBuffer<TChar>(static_cast<size_t>(std::max<Int64>(longest, 0)) + 1);
        tlStringAsList_getEntryToken(member.get(), list.get(), separators, quote, i);
        tlStringAsList_getEntryP(list.get(), separators, quote, i);
        TChar* entry = nullptr;
        tlStringAsList_getEntry(&entry, list.get(), separators, quote, i);
        tlStringDynamic_free(&entry);
    }
    tlStringAsList_findEntryFromPtr(list.get(), list.get() + list.size() / 2, separators);
}

void narrowForms(const fuzz::NarrowText& list, const fuzz::NarrowText& other, const fuzz::NarrowText& separators,
                 const fuzz::NarrowText& quote, const fuzz::NarrowText& trim, uint8_t options)
{
    int count = kvString_listGetSize(list.get(), separators.get(), quote.get());
    for (int i = 0; i <= std::min(count, 64); ++i) {
        kvString_listGetEntryA(list.get(), separators.get(), quote.get(), i);
        tlStringAsList_getEntryAP(list.get(), separators.get(), quote.get(), i);
        auto member = fuzz::exactBuffer<char>(list.size() + 1);
        tlStringAsList_getEntryTokenA(member.get(), list.get(), separators.get(), quote.get(), i);
    }
    kvString_listIsMemberExt(list.get(), other.get(), separators.get(), trim.get(), quote.get(), options & 1);
    kvString_listsAreSame(list.get(), other.get(), separators.get(), trim.get(), options & 1, options & 2);
    tlStringAsList_isMemberAExt(list.get(), other.get(), separators.get(), trim.get(), quote.get(), options & 1);
    tlStringAsList_matchA(list.get(), other.get(), separators.get(), trim.get(), options & 1, options & 2);
    kvStringAsList_findDoubleA(1.5, list.get(), separators.get(), 0.5);
    int hasRange = 0;
    kvStringAsList_isNumericRange(list.get(), &hasRange);
    bool hasRangeB = false;
    tlStringAsList_isNumericRangeA(list.get(), &hasRangeB);
}

// Range members and range lists; in-place rewriters get a copy exactly as
// long as the list (their results are never longer), the real-number ones
// the room their headers promise.
void ranges(const fuzz::WideText& list, const fuzz::NarrowText& narrow, uint8_t options, int limit)
{
    int low = options & 1 ? 0 : 5, high = options & 1 ? 0 : 100;
    bool isRange = false;
    tlStringMatch_isValidNumericRange(list.get(), options & 2, &low, &high, &isRange);
    int ilow = 0, ihigh = 0, iIsRange = 0;
    kvString_isValidNumericRangeA(narrow.get(), options & 2, &ilow, &ihigh, &iIsRange);
    kvString_isValidNumericRangeW(list.get(), options & 2, &ilow, &ihigh, &iIsRange);
    tlStringAsList_isValidNumericRange(list.get(), &low, &high);
    tlStringAsList_countAllMembersOfIntRangeList(list.get(), u",", u"\"", u" ", u" ");
    int values[16];
    int stored = 0;
    tlStringAsList_readToIntegerArray(values, &stored, 16, list.get(), u" ", u" ", nullptr, u",", nullptr, true);
    tlStringFixed_listFindNumericRangeLowHigh(list.get(), &low, &high);

    {
        fuzz::WideText copy(std::u16string_view(list.get(), list.size()));
        tlStringFixed_listFormatNumericRange(copy.get(), options & 4 ? 0 : -50, options & 4 ? 0 : 200);
    }
    {
        fuzz::NarrowText copy(std::string_view(narrow.get(), narrow.size()));
        tlStringFixed_listFormatNumericRangeA(copy.get(), 0, 0);
    }
    {
        fuzz::NarrowText copy(std::string_view(narrow.get(), narrow.size()));
        kvStringFixed_listFormatNumericRangeA(copy.get(), options & 7, 64 + limit);
    }
    {
        size_t room = std::max<size_t>(list.size(), static_cast<size_t>(limit)) + 1;
        auto copy = fuzz::exactBuffer<TChar>(room);
        std::copy(list.get(), list.get() + list.size() + 1, copy.get());
        tlStringFixed_listFormatAlphaNumericRange(copy.get(), 0, 1000, options & 8, false, limit);
        std::copy(list.get(), list.get() + list.size() + 1, copy.get());
        tlStringAsList_fixedScaleDoubleRange(copy.get(), limit, options & 16 ? 2.5 : -0.1, options & 32);
    }
    double dlow = 0, dhigh = 0;
    const TChar* at = list.get();
    for (int n = 0; n < 64; ++n) {
        int used = tlStringFixed_listReadDoubleRange(at, &dlow, &dhigh, options & 32, nullptr);
        if (used <= 0 || static_cast<size_t>(at - list.get() + used) > list.size())
            break;
        at += used;
    }
    kvStringFixed_listReadDoubleRangeA(narrow.get(), &dlow, &dhigh);
    TChar* built = nullptr;
    tlStringAsList_dynamicAddDoubleRange(&built, dlow, dhigh, limit % 8, options & 32);
    tlStringDynamic_free(&built);
    if (list.size() <= 256) {
        // Each member may come back as up to 330 characters (a double of
        // 309 digits and its decimals).
        auto copy = fuzz::exactBuffer<TChar>((list.size() + 1) * 330);
        std::copy(list.get(), list.get() + list.size() + 1, copy.get());
        tlStringFixed_listFormatDoubleRange(copy.get(), options & 32);
        auto ncopy = fuzz::exactBuffer<char>((narrow.size() + 1) * 330);
        std::copy(narrow.get(), narrow.get() + narrow.size() + 1, ncopy.get());
        kvStringFixed_listFormatDoubleRangeA(ncopy.get(), limit % 8);
    }
}

// Integer lists to bit masks of the given size and back.
void bitMasks(const fuzz::WideText& list, const fuzz::NarrowText& narrow, int maskSize, int base)
{
    auto mask = fuzz::exactBuffer<byte>(static_cast<size_t>(maskSize));
    // The longest list a mask gives: every other bit set, each value with a
    // sign and ten digits and a separator.
    size_t longest = static_cast<size_t>(maskSize) * 8 * 12 + 1;
    auto text = fuzz::exactBuffer<TChar>(longest);
    auto ntext = fuzz::exactBuffer<char>(longest);
    if (tlString_buildBitMaskFromString(mask.get(), list.get(), maskSize, base) == 0)
        tlString_buildStringFromBitMask(text.get(), mask.get(), maskSize, base);
    if (kvString_buildBitMaskFromStringA(mask.get(), narrow.get(), maskSize, base) == 0)
        kvString_buildStringFromBitMaskA(ntext.get(), mask.get(), maskSize, base);
    if (kvString_buildBitMaskFromStringW(mask.get(), list.get(), maskSize, base) == 0)
        kvString_buildStringFromBitMaskW(text.get(), mask.get(), maskSize, base);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    int maskSize = 1 + in.pick(64);
    int base = static_cast<int8_t>(in.byte());
    int limit = in.byte();
    fuzz::NarrowText separators(in.field()), quote(in.field()), skip(in.field()), trim(in.field()), other(in.field()),
        list(in.field());
    fuzz::WideText wseparators(fuzz::wide(separators.get())), wquote(fuzz::wide(quote.get())),
        wskip(fuzz::wide(skip.get())), wtrim(fuzz::wide(trim.get())), wother(fuzz::wide(other.get())),
        wlist(fuzz::wide(list.get()));
    const TChar* quoteOrNull = options & 64 ? nullptr : wquote.get();

    tlStringAsList_countMembers(wlist.get(), wseparators.get(), quoteOrNull, wskip.get(), wtrim.get());
    fetchMembers(wlist, wseparators.get(), quoteOrNull);
    tlStringAsList_isMemberExt(wlist.get(), wother.get(), wseparators.get(), wtrim.get(), quoteOrNull, options & 1);
    tlStringAsList_findMemberOrder(wlist.get(), wother.get(), wseparators.get(), wtrim.get(), quoteOrNull, options & 1);
    tlStringAsList_findDouble(2.0, wlist.get(), wseparators.get(), 0.25);
    tlStringAsList_match(wlist.get(), wother.get(), wseparators.get(), wtrim.get(), options & 1, options & 2);
    tlStringAsList_isSubset(wlist.get(), wother.get(), wseparators.get(), wtrim.get(), options & 1, options & 2);
    TChar* result = nullptr;
    tlStringAsList_subtractLists(&result, wlist.get(), wother.get(), wseparators.get(), quoteOrNull, wtrim.get(),
                                 options & 1, options & 2);
    tlStringDynamic_free(&result);
    // The wildcard levels of these combine lists with patterns; the matchers
    // themselves have their own harness, so only the plain levels here.
    TLSTRING_WILDCARD_Level level = options & 128 ? TLSTRING_WILDCARD_LEVEL_FILENAME : TLSTRING_WILDCARD_LEVEL_NONE;
    TChar* appended = nullptr;
    tlStringDynamic_add(&appended, wother.get());
    tlStringAsList_appendListsWithWildcards(&appended, wlist.get(), wseparators.get(), quoteOrNull, wtrim.get(),
                                            options & 4, options & 8, options & 1, level);
    tlStringDynamic_free(&appended);
    tlStringAsList_removeMembersWithWildcards(&result, wlist.get(), wother.get(), wseparators.get(), quoteOrNull,
                                              wtrim.get(), options & 1, level);
    tlStringDynamic_free(&result);
    bool matched = false;
    const TChar* member = nullptr;
    tlStringAsList_matchWithWildcards(&matched, &member, wlist.get(), wother.get(), level, wskip.get(), wtrim.get(),
                                      nullptr, wseparators.get(), quoteOrNull, options & 16);
    tlStringAsList_findMemberWithWildcards(&matched, &member, wlist.get(), wother.get(), level, wskip.get(),
                                           wtrim.get(), nullptr, wseparators.get(), quoteOrNull, options & 16);
    int low = 0, high = 0;
    bool isRange = false;
    tlStringAsList_matchStringInAlphaNumericRange(wlist.get(), wother.get(), level, wskip.get(), wtrim.get(), nullptr,
                                                  wseparators.get(), quoteOrNull, &low, &high, &isRange, options & 16);
    int seen = 0;
    tlStringAsList_processMembers(countMember, wlist.get(), wseparators.get(), &seen);
    tlStringAsList_processMembersExt(countMember, wlist.get(), wseparators.get(), quoteOrNull, limit % 8, &seen);

    narrowForms(list, other, separators, quote, trim, options);
    ranges(wlist, list, options, limit);
    bitMasks(wlist, list, maskSize, base);
    return 0;
}
