// The host's capabilities: numbered features that an administrator may
// switch off (530: creating levels). Every capability is enabled until a
// driver disables it.
#pragma once
#include "msTypes.h"

constexpr int CAPABILITY_LEVELS_CREATE = 530;

// True when the capability is enabled.
bool mdlCapability_isEnabled(int capability);
