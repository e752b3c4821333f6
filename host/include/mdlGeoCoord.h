// A model's geographic coordinate system, as far as the V8i configuration's
// projection-name look-up needs it: its display name. A model has none
// unless one is set, by the design file's text form (the model line's
// property "p.gcsname") or by dgnhost_setGeoCoordName.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The display name of the model's coordinate system: at most maxChars - 1
// characters and the terminator into name. SUCCESS; ERROR (name untouched)
// for a null name, maxChars below 1, a null model or a model without a
// coordinate system. The flags are not used by the stand-in (the host's
// look-up takes them to choose the system of a reference's own file).
StatusInt mdlGeoCoord_getDisplayName(WChar* name, int maxChars, DgnModelRefP model, int flags);
