// tlPath: lists of point paths (TLPATH_LIST), stroked from elements and made
// back into elements. The list owns its arrays (host allocator);
// tlPath_cleanUpPathList frees them.
#pragma once
#include "msElement.h"
#include "tlTypes.h"

// One path: its points.
struct TLPATH_PATH
{
    Int32 count;       // number of points
    DPoint3d* points;  // heap array of count points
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

// Strokes the element with the tolerance into new paths at the end of the
// list: each component of a grouped hole (its solid, then its holes) into
// one path, any other element into one path. A stroke must give at least 2
// points. 0; 0x8000 for a null argument or a failed stroke (paths added
// before it stay in the list).
int tlPath_buildPathListFromElmDescr(MSElementDescrP descriptor, TLPATH_LIST* list, double tolerance);
// Makes an element of the list's paths in *out (null on failure; the list
// is not changed). One path: a shape (closed) or line string (open) of the
// template element (may be null: the active settings), a complex shape or
// chain of line strings of at most 101 points for longer paths. Several
// paths: a grouped hole of the first path (closed) with the others as holes
// (holes that cannot be made are skipped), from the active settings; the
// outer element alone when no hole could be made. A closed path is closed
// by appending its first point when needed and must then have at least 4
// points; an open path at least 2. 0; 0x8000 for bad arguments, an empty
// list or a path that cannot be made.
int tlPath_createElemFromPathList(MSElementDescrP* out, MSElementCP templateElement, const TLPATH_LIST* list,
                                  bool closed);
