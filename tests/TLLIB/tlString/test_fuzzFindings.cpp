// Faults the fuzz harness of list strings found (tests/fuzz),
// each with the input that showed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlStringAsList.h"
#include "tlStringFixed.h"

TEST(tlStringAsList, LongestTokenBoundsEveryMemberTheReaderTakes)
{
    // A quote inside a member is an ordinary character, while a member that
    // starts with one runs to its closing quote or to the end of the list:
    // with "-" as the quote, "-,..." is one member to the end. The fuzz
    // harness of list strings read such members into buffers of the size
    // this function gave, and wrote past them.
    struct Case
    {
        std::u16string list;
        const TChar* separators;
        const TChar* quote;
        std::vector<std::u16string> members;
    };
    const Case cases[] = {
        // The harness's minimized input (corpus/lists/crash-quoted-member-longer-than-bound).
        {u"1-,-,\u00ff\u00ff\u00ff\u00ff", u",", u"-", {u"1-", u",\u00ff\u00ff\u00ff\u00ff"}},
        {u"1-5,8,-14, 20\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\n",
         u",",
         u"-",
         {u"1-5", u"8", u"14, 20\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\n"}},
        {u"ab\"c,\"defgh", u",", u"\"", {u"ab\"c", u"defgh"}},
        {u"\"x,y\",z", u",", u"\"", {u"x,y", u"z"}},
        {u"a,,bcd,", u",", nullptr, {u"a", u"", u"bcd"}},
        // A quote that is also a separator is an ordinary character after a
        // member's start (corpus/lists/crash-quote-is-a-separator).
        {u": ", u" ", u" ", {u": "}},
        {u"ab c", u" ", u" ", {u"ab c"}},
    };
    for (const Case& c : cases) {
        Int64 longest = tlStringAsList_getLongestToken(c.list.c_str(), c.separators, c.quote);
        for (size_t i = 0; i < c.members.size(); ++i) {
            std::vector<TChar> member(size_t(longest) + 1 + 64, u'#');
            ASSERT_EQ(0, tlStringAsList_getEntryToken(member.data(), c.list.c_str(), c.separators, c.quote, int(i)));
            EXPECT_EQ(c.members[i], std::u16string(member.data()));
            EXPECT_LE(Int64(c.members[i].size()), longest) << "member " << i;
        }
    }
}

TEST(tlStringFixed, WideRangesNormaliseWholeAndUnchanged)
{
    // A range member may name a hundred million values: the mask behind the
    // normalised list is filled and read a stretch at a time (the list-string
    // harness timed out on corpus/lists/slow-wide-range), with the same text
    // as value by value, runs across byte and word boundaries included.
    struct Case
    {
        std::u16string list;
        int low, high;
        std::u16string normalised;
    };
    const Case cases[] = {
        {u"0-130000000, 5", 0, 0, u"0-130000000"},         {u"130000000-129999990,3", 0, 0, u"3,129999990-130000000"},
        {u"1-63,64,66,68-200,7", 0, 0, u"1-64,66,68-200"}, {u"-70--3,0-127,129", -100, 300, u"-70--3,0-127,129"},
        {u"8-15,24-31,70", 0, 0, u"8-15,24-31,70"},
    };
    for (const Case& c : cases) {
        std::vector<TChar> buffer(c.list.begin(), c.list.end());
        buffer.resize(c.list.size() + 64, 0);
        ASSERT_EQ(0, tlStringFixed_listFormatNumericRange(buffer.data(), c.low, c.high));
        EXPECT_EQ(c.normalised, std::u16string(buffer.data()));
    }
}
