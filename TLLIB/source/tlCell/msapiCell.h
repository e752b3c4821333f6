// msapiCell: the annotation scale of cells, kept in an XAttribute of the
// cell header (the host's annotation handler of cells, mdlAnnotation.h) and
// changed through the current transaction (mdlTxn.h).
#pragma once
#include "msElement.h"
#include "tlTypes.h"

// 0 and the scale when the element's handler is an annotation handler that
// reports a scale (an annotation cell with its scale); TLLIB_ERROR
// otherwise, or for a null element or scale.
int msapiCell_getAnnotationScale(double* scale, ElementRef element, DgnModelRef* model);
// Only for a cell header: with a flag (may be null), bit 0 of the cell flags
// takes the flag's bit 0; with a scale (may be null), the scale is
// scheduled as the annotation-scale XAttribute; then the cell is replaced in
// the current transaction. The cell's file position, or 0 when nothing was
// replaced (another element, neither given, a cell that cannot be written).
UInt32 msapiCell_setAnnotationScale(ElementRef element, DgnModelRef* model, const byte* flag, const double* scale);
// Deletes the element's annotation-scale XAttribute by replacing the
// element: its file position, or TLLIB_ERROR when the replacement fails.
// Without the XAttribute nothing changes and the result is the element's
// file position (0 for a null element).
UInt32 msapiCell_deleteAnnotationScale(ElementRef element, DgnModelRef* model);
// Deletes the annotation-scale XAttribute of the element with that id in
// the model through the current transaction; the element's file position
// (whether it had the XAttribute or not), 0 when there is no such element.
UInt32 msapiCell_deleteAnnotationScaleByElmId(UInt64 elementId, DgnModelRef* model);
