// INI ("profile") files: sections "[name]", lines "key=value", comments that
// start with ";". Section and key names are compared without regard to ASCII
// case and with surrounding blanks removed; a value loses its surrounding
// blanks and one pair of enclosing quotes (' or "). Texts are bytes in the
// locale's code page. A file name without a folder is looked for in the
// Windows folder (winFolders.h); "\" in a path is read as "/".
#pragma once
#include "msTypes.h"

// GetPrivateProfileString: copies the value of key in section, or else the
// default (null: the empty text) without its trailing blanks, into out, at
// most size - 1 characters and a terminator; returns the characters copied.
// A null section gives the names of all sections, a null key the keys of the
// section, each followed by a zero and the list by a second zero; when the
// list does not fit it is cut and the result is size - 2. 0 for a null out or
// a size of 0.
UInt32 winProfile_getString(const char* section, const char* key, const char* defaultValue, char* out, UInt32 size,
                            const char* file);

// WritePrivateProfileString: sets key=value in section, adding the section
// (at the end of the file) or the key (after the section's last entry) when
// missing, and creating the file when it does not exist. A null value removes
// the key, a null key the whole section. New lines end in CR LF; other lines
// keep their own ends. Returns 0, 87 for a null section or file, or the
// Windows error of the failed write (3 when the folder does not exist).
UInt32 winProfile_writeString(const char* section, const char* key, const char* value, const char* file);
