// tools: shared values of the element tools.
#pragma once

struct DgnModelRef;

// The error scale used by the symbology comparisons for size tolerances of
// the model (0 when none).
//
// For now this is the error scale the shell keeps in gSettings
// (dErrorScale); the tools' reading of the configured limits replaces it.
double tools_getErrorScale(DgnModelRef* model);
