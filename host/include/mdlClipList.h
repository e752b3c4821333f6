// Clip lists: linked lists of clip records, each a range or a polygon in XY,
// as the V8i configuration's host hands them out (the records of a view's or
// a reference's clip). The list owns its records and their points; its maker
// frees it with mdlClipList_free.
#pragma once
#include "msTypes.h"

constexpr int CLIPLIST_KIND_Range = 1;
constexpr int CLIPLIST_KIND_Polygon = 2;

struct ClipListRecord
{
    int kind = 0;           // CLIPLIST_KIND_*; other kinds are records no reader knows
    DPoint2d low = {0, 0};  // a range: its corners
    DPoint2d high = {0, 0};
    int numPoints = 0;  // a polygon: its points (owned)
    DPoint2d* points = nullptr;
    ClipListRecord* next = nullptr;
};

// Appends a record to the end of *list (null: the list starts); the new
// record, or null for a null list address (or null points / a count below 1
// for a polygon).
ClipListRecord* mdlClipList_appendRange(ClipListRecord** list, const DPoint2d* low, const DPoint2d* high);
ClipListRecord* mdlClipList_appendPolygon(ClipListRecord** list, const DPoint2d* points, int numPoints);
// A record of another kind, without range or points.
ClipListRecord* mdlClipList_appendKind(ClipListRecord** list, int kind);
// Frees every record and sets *list to null; nothing for null.
void mdlClipList_free(ClipListRecord** list);
