// tlUserPref: integer and narrow-text resources by id in the host's
// per-user settings file (mdlFileDialog.h). Each call opens the file and
// closes it again. 0, or 0x8000 for a null argument, a file that cannot be
// opened or a resource that is not there; otherwise the host's status.
#pragma once
#include "tlTypes.h"

// Reads the 4 bytes of the integer resource.
int tlUserPref_LoadIntUserPrefResource(int* value, int resourceId);
// Stores the integer: the resource is overwritten, or added.
int tlUserPref_SaveIntUserPrefResource(int value, int resourceId);
// Copies at most size bytes of the text resource into the buffer and
// terminates it within the size (its last byte is always 0). 0x8000, nothing
// written, for a size of 0 or less.
int tlUserPref_LoadStringUserPrefResource(char* buffer, int size, int resourceId);
// Stores the text, with its terminator, cut to size bytes. An existing
// resource receives it over its first bytes and grows when it is shorter;
// a new resource has size bytes: the text, its terminator, then zeros.
int tlUserPref_SaveStringUserPrefResource(const char* text, int size, int resourceId);
