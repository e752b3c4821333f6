// The size check of loaded resources.
#include <gtest/gtest.h>

#include <fstream>

#include "msDialog.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "testSupport.h"
#include "tlResource.h"

TEST(tlResource, SizeOfALoadedIcon)
{
    testSupport::TempDir temp("tlResource");
    std::ofstream(temp / "icons.rsc") << "icon -501 size=32,16 name=\"Wide\"\n"
                                         "icon -502 size=0,16 name=\"Empty\"\n";
    RscFileHandle file = nullptr;
    ASSERT_EQ(mdlResource_openFile(&file, temp.u16().append(u"/icons.rsc").c_str(), RSC_READONLY), SUCCESS);
    void* wide = mdlResource_load(file, RTYPE_Icon, -501);
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(tlResource_isCorrectSize(wide, 512));  // one byte a pixel
    EXPECT_FALSE(tlResource_isCorrectSize(wide, 511));
    EXPECT_FALSE(tlResource_isCorrectSize(wide, 0));
    EXPECT_FALSE(tlResource_isCorrectSize(nullptr, 512));
    void* empty = mdlResource_load(file, RTYPE_Icon, -502);
    EXPECT_FALSE(tlResource_isCorrectSize(empty, 0));  // an expected size of 0 is never right

    // Only what the host handed out and has not freed has a size.
    int notAResource = 0;
    EXPECT_FALSE(tlResource_isCorrectSize(&notAResource, 4));
    UInt32 size = 0;
    EXPECT_EQ(mdlResource_query(&size, wide, 2), ERROR);
    EXPECT_EQ(mdlResource_query(nullptr, wide, RSC_QRY_SIZE), ERROR);
    mdlResource_free(wide);
    mdlResource_free(empty);
    EXPECT_EQ(mdlResource_query(&size, wide, RSC_QRY_SIZE), ERROR);
    EXPECT_EQ(dgnhost_loadedResourceCount(), 0);
    mdlResource_closeFile(file);
}
