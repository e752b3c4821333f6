// tlVec: the product library's small geometry: points, angles, ranges,
// orientation and the intersection of segments.
//
// Points are the host's DPoint3d; a range is a DRange3d; a segment is given
// as a range whose low point is its start and whose high point its end.
// The empty range has the low corner (2^56, 2^56, 2^56) and the high corner
// (-2^56, -2^56, -2^56), so that any real range widens it; a range is still
// empty when any of its six coordinates equals its empty value within 1e-4.
// Results are 0 for success and 0x8000 for failure unless said otherwise; a
// null pointer gives failure (0x8000, false or 0) without any other effect.
#pragma once
#include "tlTypes.h"

// The coordinates of the empty range (2^56).
constexpr double TLVEC_EMPTY_COORDINATE = 72057594037927936.0;

// ---- points ---------------------------------------------------------------------------
// x, y and z are all exactly 0.
bool tlVec_DpointIsNull(const DPoint3d* point);
int tlVec_getMidPoint(DPoint3d* out, const DPoint3d* a, const DPoint3d* b);
// Every coordinate multiplied by the factor.
void tlVec_scalePt(DPoint3d* point, double factor);
// Copies x and y (and sets z to the value); 0x8000 also for a count below 1.
int tlVec_convertTo3D(DPoint3d* out, const DPoint2d* points, int count, double z);
int tlVec_convertTo2D(DPoint2d* out, const DPoint3d* points, int count);
// Every coordinate rounded to the nearest whole number.
int tlVec_roundDpointToUOR(DPoint3d* point);
// An angle in seconds rounded to whole minutes: (angle + 30) / 60 x 60 in
// integer arithmetic.
int tlVec_roundAngleToSeconds(Int32* angle);
// Keeps the first point and each following one farther than the tolerance
// from the last one kept (3-D distance). 0 when points were removed (the
// array and count updated); 0x8000 when none was, or for a count below 1.
int tlVec_removeClosePoints(DPoint3d* points, int* count, double tolerance);

// ---- angles ---------------------------------------------------------------------------
// The direction from start to end in XY, counter-clockwise from the x axis,
// in [0, 2pi); pi/2 for equal points; 0 for null.
double tlVec_angleOfLine(const DPoint3d* start, const DPoint3d* end);
// The counter-clockwise angle from the direction vertex->first to the
// direction vertex->second, in (0, 2pi]; the bisector (may be null) gets the
// first direction plus half of it. 0 for null points.
double tlVec_calcAngleBetweenPoints(const DPoint3d* first, const DPoint3d* vertex, const DPoint3d* second,
                                    double* bisector);

// ---- ranges ---------------------------------------------------------------------------
// With reset the range first becomes the empty range; a range to add (may
// be null) then widens it axis by axis. 0x8000 also when neither reset nor
// a range to add is given.
int tlVec_getOuterLimits(DRange3d* range, const DRange3d* add, bool reset);
// 1 when the range is still empty; 0 otherwise and for null.
int tlVec_isOuterLimits(const DRange3d* range);
// Both corners of the inner range lie strictly inside the rectangle of the
// outer range's corners in XY. The flag is not used.
bool tlVec_rangeInsideRange(const DRange3d* inner, const DRange3d* outer, int ignored);

// ---- orientation and segments ---------------------------------------------------------
// In XY, with d1 = p1 - p0 and d2 = p2 - p0: 1 counter-clockwise, -1
// clockwise; for collinear points -1 when p0 lies between the others, 1 when
// p1 lies between p0 and p2, else 0 (p2 lies on the segment p0-p1). 0 for
// null.
int tlVec_isCCW(const DPoint3d* p0, const DPoint3d* p1, const DPoint3d* p2);
// True when the segments meet (ends included). With an out point, the point
// where they meet is asked of the host, and the answer is true only when the
// host finds it.
bool tlVec_linesIntersect(DPoint3d* intersection, const DRange3d* first, const DRange3d* second);
// True when the point lies on the segment: on its line between its ends
// (the orientation of start, end and point is 0) and within the segment's
// box in x, y and z, bounds included.
bool tlVec_pointOnVec(const DPoint3d* point, const DRange3d* segment);
