/*
 * Builds and frees a singly linked list of clip records. New records go to the tail, so the list
 * keeps call order, and the caller holds only the head pointer, which must be valid before the
 * first append.
 */
#include "mdlClipList.h"

#include <algorithm>

namespace {

ClipListRecord* append(ClipListRecord** list, ClipListRecord* record)
{
    ClipListRecord** end = list;
    // Walking the links themselves lets an empty list and a filled one share the same final store.
    while (*end)
        end = &(*end)->next;
    *end = record;
    return record;
}

}  // namespace

ClipListRecord* mdlClipList_appendRange(ClipListRecord** list, const DPoint2d* low, const DPoint2d* high)
{
    if (!list || !low || !high)
        return nullptr;
    auto* record = new ClipListRecord;
    record->kind = CLIPLIST_KIND_Range;
    record->low = *low;
    record->high = *high;
    return append(list, record);
}

ClipListRecord* mdlClipList_appendPolygon(ClipListRecord** list, const DPoint2d* points, int numPoints)
{
    if (!list || !points || numPoints < 1)
        return nullptr;
    auto* record = new ClipListRecord;
    record->kind = CLIPLIST_KIND_Polygon;
    record->numPoints = numPoints;
    // The record owns its copy of the points, which mdlClipList_free deletes.
    record->points = new DPoint2d[numPoints];
    std::copy(points, points + numPoints, record->points);
    return append(list, record);
}

ClipListRecord* mdlClipList_appendKind(ClipListRecord** list, int kind)
{
    if (!list)
        return nullptr;
    auto* record = new ClipListRecord;
    record->kind = kind;
    return append(list, record);
}

void mdlClipList_free(ClipListRecord** list)
{
    if (!list)
        return;
    // The head advances before its record is deleted, so it ends up null.
    while (ClipListRecord* record = *list) {
        *list = record->next;
        delete[] record->points;
        delete record;
    }
}
