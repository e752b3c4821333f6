// standard: the standards folder and its standards.
#pragma once
#include "tlTypes.h"

// Whether the standard's folder exists in the standards folder.
bool standard_exists(const char* standardName);
// The number of sub-folders of a folder (0 when it does not exist).
int standard_countSubDirs(const TChar* folder);
