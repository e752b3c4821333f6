// tlPath: lists of point paths (TLPATH_LIST), stroked from elements and made
// back into elements. The list owns its arrays (host allocator);
// tlPath_cleanUpPathList frees them.
#pragma once
#include "tlTypes.h"

// One path: its points.
struct TLPATH_PATH
{
    Int32 count;         // number of points
    DPoint3d* points;    // heap array of count points
};

struct TLPATH_LIST
{
    Int32 count;         // number of paths
    TLPATH_PATH* paths;  // heap array of count paths
};

// No paths, no array. Nothing for null.
void tlPath_initPathList(TLPATH_LIST* list);
// Total number of points of all paths; 0 for null.
int tlPath_fullPathSize(const TLPATH_LIST* list);
// Frees the point arrays of all paths and the path array and empties the
// list. Nothing for null.
void tlPath_cleanUpPathList(TLPATH_LIST* list);
// Adds a path of count points (copied; count >= 0, points may be null only
// for 0) at the end of the list. 0; 0x8000 for a bad argument or when memory
// runs out (the list is then unchanged).
int tlPath_addPath(TLPATH_LIST* list, const DPoint3d* points, int count);
