// kvProfile: INI-file ("profile") strings, through the host's profile files
// (winProfile.h).
#pragma once
#include "msTypes.h"

// The value of key in section of file, else the default, into out (at most
// size - 1 characters and a terminator); a null section or key lists the
// sections or keys as winProfile_getString does. Returns the characters
// copied; 0x8000 for a null out or default.
int kvProfile_getProfileString(const char* section, const char* key, const char* defaultValue, char* out, int size,
                               const char* file);
// Sets key=value in section of file. 0; the Windows error of a failed write;
// 0x8000 for a null key or value.
int kvProfile_writeProfileString(const char* section, const char* key, const char* value, const char* file);
