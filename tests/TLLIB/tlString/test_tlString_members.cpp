// List members and first tokens compared without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "testSupport.h"
#include "tlString.h"

using testSupport::utf8;

// Checks two lookups that ignore case: whether a list separated by ";" holds a text as a whole
// member, and whether two texts agree up to their first ",". Both use tables whose long rows pin
// down how many characters are read, and print the failing texts through utf8.
TEST(tlStringMembers, ListContainsNoCase)
{
    // 300 characters are read as pieces of 255 and 45. Either piece is found as a member, but the
    // whole text is not.
    const std::u16string longMember(300, u'a');
    struct Case
    {
        std::u16string list;
        std::u16string text;
        bool found;
    } cases[] = {
        {u"Road;Rail;River", u"rail", true},
        {u"Road;Rail;River", u"RIVER", true},
        {u"Road;Rail;River", u"Rai", false},  // whole members only
        {u"Road;;River", u"river", false},    // the walk ends at the empty member
        {u";Road", u"road", false},
        {u"Road;", u"road", true},
        {u"", u"", false},
        {u"Road", u"", false},
        {longMember, std::u16string(255, u'A'), true},  // members are read 255 characters at a time
        {longMember, std::u16string(45, u'A'), true},
        {longMember, longMember, false},
    };
    for (const Case& c : cases) {
        // The function takes the address of the list pointer, so each row passes a pointer of its
        // own.
        const TChar* list = c.list.c_str();
        EXPECT_EQ(tlString_listContainsNoCase(&list, c.text.c_str()), c.found) << utf8(c.list) << " / " << utf8(c.text);
    }
    const TChar* list = u"Road";
    const TChar* none = nullptr;
    EXPECT_FALSE(tlString_listContainsNoCase(nullptr, u"road"));
    EXPECT_FALSE(tlString_listContainsNoCase(&none, u"road"));
    EXPECT_FALSE(tlString_listContainsNoCase(&list, nullptr));
}

TEST(tlStringMembers, FirstTokensEqualNoCase)
{
    // The texts first differ at index 767, just behind the part that is compared.
    const std::u16string longA = std::u16string(767, u'x') + u"A,1";
    const std::u16string longB = std::u16string(767, u'X') + u"B,2";
    struct Case
    {
        const char16_t* text1;
        const char16_t* text2;
        bool equal;
    } cases[] = {
        {u"Wall,1,2", u"WALL,3", true},
        {u"Wall", u"wall,3", true},
        {u"Wall,1", u"Walls,1", false},
        {u",1", u",2", true},                  // both first parts empty
        {longA.c_str(), longB.c_str(), true},  // only the first 767 characters count
        {u"", u"", false},
        {u"Wall", u"", false},
        {nullptr, u"Wall", false},
        {u"Wall", nullptr, false},
    };
    // Empty first parts are equal when a comma follows, yet a wholly empty text equals nothing in
    // these rows.
    for (const Case& c : cases)
        EXPECT_EQ(tlString_firstTokensEqualNoCase(c.text1, nullptr, c.text2), c.equal)
            << (c.text1 ? utf8(c.text1) : "null") << " / " << (c.text2 ? utf8(c.text2) : "null");
}
