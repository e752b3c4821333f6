// tools: shared values of the element tools.
#pragma once

struct DgnModelRef;

// The error scale used by the symbology comparisons for size tolerances of
// the model: _TRELVAMOND_MAX_ERRORSCALE when it is above 0; else
// _TRELVAMOND_MIN_MU_ERRORSCALE when that is above 0 and the global
// tolerance in UORs (comSymb_getGlobalErrorUors) is greater than that many
// master units of the model; else 0.
double tools_getErrorScale(DgnModelRef* model);

// True when the user may edit features: the logged-in user's profile holds
// the modify-standard privilege. (The table locks and the editor's
// read-only opening are not kept yet and do not refuse.)
bool tools_allowFeatureEdit();
