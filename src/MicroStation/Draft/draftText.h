// draftText: the text elements of drafting and the bilingual text pair.
#pragma once
#include "msElement.h"
#include "tlTypes.h"

// Builds a text element of the text at the origin with the host's active
// text parameters; the host's status.
int draftText_buildNormalTextElmDSP(MSElementDescr** out, const TChar* text, const DPoint3d* origin);
// The bilingual text pair (its settings in gSettings: String1, String2,
// the points and NumPoints): adds the current point, builds the pair's
// element descriptor, and brings the bilingual text dialog up to date for
// the text at the file position (0: a new pair). 0, or 0x8000.
int draftText_addPoint(const DPoint3d* point);
int draftText_buildTextElmDSP(MSElementDescr** out);
int draftText_updateBilingualTextDialog(UInt32 filePos);
