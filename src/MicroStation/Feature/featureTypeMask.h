// featureTypeMask: the element-type mask of a feature's settings.
#pragma once
#include <cstdint>

// True for a null pointer or when all 111 entries of the mask are zero.
bool featureTypeMask_isEmpty(const int32_t* elmTypeMask);
