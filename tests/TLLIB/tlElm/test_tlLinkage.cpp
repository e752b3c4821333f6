// User-data linkage headers: the words a header holds for a data size, and
// a linkage built with one read back from an element.
#include <gtest/gtest.h>

#include <cstring>

#include "mdlElement.h"
#include "mdlLinkage.h"
#include "tlElm.h"
#include "tlLinkage.h"

namespace {

// A header with every bit set, so that a test sees what is cleared.
LinkageHeader dirtyHeader()
{
    LinkageHeader header;
    std::memset(&header, 0xFF, sizeof header);
    return header;
}

}  // namespace

TEST(LinkageHeader, WordsForDataSizes)
{
    struct Case
    {
        int dataSize;
        int words;
    } cases[] = {
        {8, 6},  // two header words and four data words
        {7, 6},  // a last odd byte takes a whole word
        {9, 7},  // four data words and a last byte
        {0, 2},  // the header alone
        {1, 3},
    };
    for (const Case& c : cases) {
        LinkageHeader header = dirtyHeader();
        ASSERT_EQ(tlLinkage_setHeader(&header, 31575, c.dataSize), 0) << c.dataSize;
        EXPECT_EQ(header.info, LINKAGE_USERDATA | c.words) << c.dataSize;
        EXPECT_EQ(header.primaryID, 31575) << c.dataSize;
        EXPECT_EQ(mdlLinkage_getWords(&header), c.words) << c.dataSize;
    }
    LinkageHeader header = dirtyHeader();
    ASSERT_EQ(tlLinkage_setHeader(&header, 22544, 8), 0);
    EXPECT_EQ(header.info, 0x1006);
    EXPECT_EQ(header.primaryID, 22544);
    EXPECT_EQ(tlLinkage_setHeader(nullptr, 22544, 8), TLLIB_ERROR);
    // A length the host cannot hold is the host's refusal.
    EXPECT_EQ(tlLinkage_setHeader(&header, 22544, 2 * LINKAGE_MAX_WORDS), ERROR);
    EXPECT_EQ(tlLinkage_setHeader(&header, 22544, 0x7FFFFFFF), ERROR);
}

TEST(LinkageHeader, SizeAloneKeepsIdAndBit)
{
    LinkageHeader header;
    ASSERT_EQ(tlLinkage_setHeader(&header, 31575, 8), 0);
    ASSERT_EQ(tlLinkage_setLinkageSize(&header, 21), 0);
    EXPECT_EQ(header.info, LINKAGE_USERDATA | 13);
    EXPECT_EQ(header.primaryID, 31575);
    EXPECT_EQ(tlLinkage_setLinkageSize(nullptr, 21), TLLIB_ERROR);
}

TEST(LinkageHeader, LinkageReadBackFromElement)
{
    struct
    {
        LinkageHeader header;
        char data[8];
    } linkage;
    std::memcpy(linkage.data, "ABCDEFG", 8);
    ASSERT_EQ(tlLinkage_setHeader(&linkage.header, 31575, 7), 0);
    MSElement el;
    mdlElement_init(&el, ELMTYPE_Line, true);
    ASSERT_EQ(mdlLinkage_appendRaw(&el, &linkage.header), SUCCESS);
    char read[16] = {};
    int length = 0;
    ASSERT_EQ(tlElm_readAttributeById(read, &length, sizeof read, &el, 31575), 0);
    EXPECT_EQ(length, 8);  // seven bytes in four words
    EXPECT_STREQ(read, "ABCDEFG");
}
