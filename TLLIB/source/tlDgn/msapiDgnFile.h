// msapiDgnFile: design-file helpers of the 64-bit builds.
#pragma once
#include "tlTypes.h"

struct DgnFile;

// The file object's name (255 units); 0, or 0x8000 for a null argument.
int msapiDgnFile_getFileNameFromDgnFileP(TChar* buffer, DgnFile* file);
