// tools: shared values of the element tools.
#pragma once

struct DgnModelRef;

// The error scale used by the symbology comparisons for size tolerances of
// the model (0 when none).
//
// For now this is the error scale the shell keeps in gSettings
// (dErrorScale); the tools' reading of the configured limits replaces it.
double tools_getErrorScale(DgnModelRef* model);

// True when the user may edit features: the logged-in user's profile holds
// the modify-standard privilege. (The table locks and the editor's
// read-only opening are not kept yet and do not refuse.)
bool tools_allowFeatureEdit();
