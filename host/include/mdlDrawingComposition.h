// The drawing-composition strategy: how the host builds drawings and
// sections from a clip element (mdlViewClip.h).
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

struct DrawingCompositionOptions
{
    ElementRef clipElement;      // the clip element the drawing is made from
    DgnModelRefP namedViewRoot;  // the model the named view belongs to
    bool create2D;               // the drawing is made in a 2-D model
};

// Options made from a clip element. ERROR for a null out or element.
StatusInt mdlDrawingComposition_createOptions(DrawingCompositionOptions* options, ElementRef clipElement,
                                              DgnModelRefP namedViewRoot, bool create2D);
// Gives the strategy the options and initialises it (the stand-in keeps the
// options of the last initialisation). ERROR for null options or options
// without a clip element.
StatusInt mdlDrawingComposition_initialize(const DrawingCompositionOptions* options);
