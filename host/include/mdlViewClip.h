// View clips (a section through the model: a line of points, a rotation and
// the sizes of the volume on each side) and the clip element that keeps one
// in a model: an application element (type 66) with the signature
// VIEWCLIP_SIGNATURE whose data are the clip's values.
#pragma once
#include "msElement.h"
#include "msRotMatrix.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr UInt16 VIEWCLIP_SIGNATURE = 22290;
constexpr int VIEWCLIP_MAX_POINTS = 100;

// Sizes of the volume from the clip's line: in front of it, behind it, below
// and above it.
constexpr int VIEWCLIP_SIZE_Front = 0;
constexpr int VIEWCLIP_SIZE_Back = 1;
constexpr int VIEWCLIP_SIZE_Bottom = 2;
constexpr int VIEWCLIP_SIZE_Top = 3;

struct ViewClip
{
    int numPoints;
    DPoint3d points[VIEWCLIP_MAX_POINTS];
    RotMatrix rotation;
    double sizes[4];  // VIEWCLIP_SIZE_*
    bool preserveUp;
};

// A new clip through the points (2 to VIEWCLIP_MAX_POINTS) with the identity
// rotation and zero sizes. ERROR for null or a count out of range.
StatusInt mdlViewClip_create(ViewClip** clip, const DPoint3d* points, int numPoints);
StatusInt mdlViewClip_setRotation(ViewClip* clip, const RotMatrix* rotation);
StatusInt mdlViewClip_setSize(ViewClip* clip, int which, double size);
StatusInt mdlViewClip_setPreserveUp(ViewClip* clip, bool preserveUp);
// Adds the clip element of the clip to the model; *ref (may be null) gets
// the element. ERROR for null or a model that cannot be written.
StatusInt mdlViewClip_addAsElement(ElementRef* ref, const ViewClip* clip, DgnModelRefP model);
// The clip kept in a clip element; ERROR for another element.
StatusInt mdlViewClip_fromElement(ViewClip** clip, MSElementCP element);
void mdlViewClip_free(ViewClip** clip);
