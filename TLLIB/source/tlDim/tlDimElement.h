// tlDimElement: dimension elements: their style name, font, segments and
// texts, and applying dimension styles and overrides to them. The functions
// that take a descriptor by address may replace it by the edited one.
//
// Names copied into callers' buffers take at most 511 characters and a
// terminator: callers pass at least 512.
#pragma once
#include "DgnFontNumMap.h"
#include "DimStylePropMask.h"
#include "mdlDim.h"
#include "tlTypes.h"

// The name of the element's dimension style: the element is found again by
// its id in the model, and the dimension style of that stored element is
// asked for. 0 with the name; 0x8000 (name emptied when given) for a null
// pointer, an element the model does not hold as a dimension, one without a
// style, or a host exception on the way.
int tlDim_getDimStyleName(TChar* name, const MSElement* element, DgnModelRef* model);
// The font of the element's text: the font of its font parameter (1) in the
// model's file; when the element has none, the font of the first segment's
// text, unless that text is a text block (several lines). The name and the
// type each when given; 0 when one was filled, else 0x8000 (also when the
// element's dimension parameter 7 cannot be read, or the font is unknown).
int tlDim_getFontNameAndType(const MSElement* element, DgnModelRef* model, TChar* fontName, DgnFontType* fontType);
// Number of segments; 0 for null.
int tlDim_getNumberSegments(const MSElement* element);
// True when a segment's value text (slot 3) was edited: not empty and not
// "*".
bool tlDim_isStringEdited(const MSElement* element);
// True unless a segment holds a text in slot 3 or 4 (false for null).
bool tlDim_isStringEmpty(const MSElement* element);
// The second value of the element's dimension parameter 7 (its dimension
// type); 53 for null or when the parameter cannot be read.
int tlDim_getDimensionType(const MSElement* element);

// Sets the font of the element's dimension style (307, with the font
// override 808 on) and applies the changed style to the element (a buffer
// of the largest element size). 0 when applied, else 0x8000.
int tlDim_setFont(MSElement* element, DgnModelRef* model, UInt32 font);
// Applies the style, retaining the element's own overrides, when the
// descriptor holds a dimension (the descriptor is replaced); 0 also when it
// holds none (unchanged); 0x8000 for null arguments or a refusal.
int tlDim_applyDimensionStyle(MSElementDescr** descriptor, const DimensionStyle* style, DgnModelRef* model);
// The host's apply of the C interface; 0x8000 when the descriptor or the
// style is null, else the host's status.
int tlDim_applyDimStyle(MSElementDescr** descriptor, const DgnDimStyle* style, DgnModelRef* model);
// Applies the element's named style (found in the model's table and the DGN
// libraries by the element's style name, in the active model) to it again:
// with a mask, retaining the element's own overrides; without, dropping
// them. 0 when applied, else 0x8000.
int tlDim_setOverrides(MSElementDescr** descriptor, const DimStylePropMask* mask);
// Deletes the element's style-data bit-mask linkages (ids 100 to 133). 0;
// 0x8000 for null.
int tlDim_removeAllStyleData(MSElement* element);
