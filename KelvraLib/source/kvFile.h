// kvFile: file tests of the utility library.
#pragma once
#include "msTypes.h"

// 1 when a search for path finds an entry (a file, a folder, or any match
// of a pattern with "*" or "?"), else 0 (also for null).
int kvFile_fileExists(const char* path);
// 1 when the root lies on a network drive (winFile_isRemote), else 0 (also
// for null or empty).
int kvFile_isDeviceRemote(const WChar* root);
// 1 when the file is a compound file with a top-level storage named exactly
// "Dgn-Md" (a V8 design file), else 0: also for null, a missing file or one
// that is not a compound file. A path may have any length.
int kvFile_isV8Dgn(const char* path);
