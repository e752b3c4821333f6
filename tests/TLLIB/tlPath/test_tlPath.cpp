/*
 * Checks that a path list copies the points it is given, counts them over its paths, rejects bad
 * arguments without changing, and can be emptied repeatedly. A list must be initialized before
 * paths are added.
 */
#include <gtest/gtest.h>

#include "tlPath.h"

TEST(tlPath, ListsCountAndFreeTheirPaths)
{
    TLPATH_LIST list;
    // Junk values show that initializing overwrites the fields without following the old pointer.
    list.count = 99;
    list.paths = reinterpret_cast<TLPATH_PATH*>(1);
    tlPath_initPathList(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.paths, nullptr);
    EXPECT_EQ(tlPath_fullPathSize(&list), 0);

    const DPoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const DPoint3d line[] = {{5, 5, 1}, {6, 6, 2}};
    ASSERT_EQ(tlPath_addPath(&list, square, 5), 0);
    ASSERT_EQ(tlPath_addPath(&list, line, 2), 0);
    // An empty path is accepted and counted as a path, but adds no points: 5 + 2 + 0 = 7.
    ASSERT_EQ(tlPath_addPath(&list, nullptr, 0), 0);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(tlPath_fullPathSize(&list), 7);
    EXPECT_EQ(list.paths[1].count, 2);
    EXPECT_EQ(list.paths[1].points[1].z, 2.0);
    EXPECT_NE(list.paths[0].points, square);  // the list holds its own copy

    EXPECT_EQ(tlPath_addPath(&list, nullptr, 3), 0x8000);
    EXPECT_EQ(tlPath_addPath(&list, line, -1), 0x8000);
    EXPECT_EQ(tlPath_addPath(nullptr, line, 2), 0x8000);
    EXPECT_EQ(list.count, 3);

    tlPath_cleanUpPathList(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.paths, nullptr);
    tlPath_cleanUpPathList(&list);  // harmless twice
    tlPath_cleanUpPathList(nullptr);
    tlPath_initPathList(nullptr);
    EXPECT_EQ(tlPath_fullPathSize(nullptr), 0);
}
