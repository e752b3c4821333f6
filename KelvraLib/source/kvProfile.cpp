/*
 * Checks the arguments of INI-file reads and writes and passes them on to the host's profile
 * functions.
 */
#include "kvProfile.h"

#include "winProfile.h"

int kvProfile_getProfileString(const char* section, const char* key, const char* defaultValue, char* out, int size,
                               const char* file)
{
    if (!out || !defaultValue)
        return ERROR;
    // Tested before the cast, which would turn a negative size into a huge one.
    if (size <= 0)
        return 0;
    return static_cast<int>(winProfile_getString(section, key, defaultValue, out, static_cast<UInt32>(size), file));
}

int kvProfile_writeProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!key || !value)
        return ERROR;
    return static_cast<int>(winProfile_writeString(section, key, value, file));
}
