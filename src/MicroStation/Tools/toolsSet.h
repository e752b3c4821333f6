// toolsSet: rewriting elements so that they take a feature's settings.
//
// The values written are those whose switches are on in the feature: the
// level (the first name of the feature's level text, found in the model,
// its libraries and its references), the colour, the weight, a line style
// 0 to 7 (or by level, by cell), and on texts and text nodes the text
// width and height unless the feature's text style fixes the size (master
// units, drawn at the effective drawing scale when drawing scales are in
// use); a header passes them to each of its components, by the rules of
// tlElm_setSymbology (cell headers keep their level). A whole element also
// takes the fill (added or stripped, with the fill colour when its switch
// is on). The font, justification, dimension and cell values are not
// written yet.
#pragma once
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// Rewrites the descriptor in memory: the element with the id (0: the
// descriptor's own element) and its components. useScale and scale are the
// drawing-scale state. 0; 0x8000 for a null argument, an id the descriptor
// does not hold, or a level the model does not know (nothing changed).
int toolsSet_setElmdscrByFeature(MSElementDescr** descriptor, UInt64 elementId, DgnModelRef* model,
                                 const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale);

// Reads the element at the position of the model, rewrites it (or its
// component of that id) as toolsSet_setElmdscrByFeature does and writes it
// back in its place. continuing: this element follows others of one
// change; trackChanges: the host's change-tracking setting; option and
// lastOfChange are handed on with it. *rewriteFailed (may be null) is set
// when the host refused the rewrite (a read-only file), cleared otherwise;
// *newFilePos (may be null) gets the element's position after the
// rewrite. message (may be null, 1,024 units) gets nothing from these
// values. Nonzero on success.
int toolsSet_setElementByFeature(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale, DgnModelRef* model, UInt32 filePos, UInt64 componentId,
                                 bool continuing, bool trackChanges, bool* rewriteFailed, bool option, TChar* message,
                                 bool lastOfChange, UInt32* newFilePos);
