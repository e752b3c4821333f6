// The host's active numeric parameters of the session, by number (61: the
// active text slant angle, degrees). A parameter never set reads as 0.
#pragma once
#include "msTypes.h"

constexpr int ACTIVEPARAM_TEXTSLANT = 61;

class ActiveParams
{
public:
    // ERROR for a negative parameter number.
    static StatusInt GetValue(double& value, int param);
    static StatusInt SetValue(double value, int param);
};

// ---- driver ---------------------------------------------------------------------
void dgnhost_resetActiveParams();
