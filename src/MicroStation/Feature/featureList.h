// featureList: removing marked entries from a feature list.
#pragma once
#include <cstdint>

#include "featureTypes.h"

// Deletes every entry that carries any of the bits (children before their
// group; a refused group prompt ends the deleting), then clears the bits on
// every remaining entry. The list's first record, which the caller holds, is
// never deleted. 0.
int featureList_deleteAndClearByFlag(TLLIB_SYMBOLOGYFEATURE* list, uint32_t flags);
