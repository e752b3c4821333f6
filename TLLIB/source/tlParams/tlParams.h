// tlParams: the host's active parameters.
#pragma once
#include "tlTypes.h"

// The host's number of the active font among its unsigned parameters.
constexpr int ACTIVEPARAM_FONT = 4;

// The active value of an unsigned parameter (colour, weight, level, font
// ...). The stand-in host keeps no active parameters yet: every value is 0.
// 0; 0x8000 for a null out.
int tlParams_getActiveUInteger(UInt32* value, int param);
