// The host's text-file service of the V8i configuration: a file opened by
// mode and written string by string. The strings are the caller's bytes
// (its code page), written as they stand: no byte-order mark, no line-end
// translation. Paths are the host's path texts (mdlFile_resolveSystemPath).
// The caller closes every file it opened.
#pragma once
#include "msTypes.h"

struct MSTextFile;

constexpr int TEXTFILE_MODE_Read = 0;
constexpr int TEXTFILE_MODE_Write = 1;   // a new or emptied file
constexpr int TEXTFILE_MODE_Append = 2;  // writes go to the end

// The open file; null for a null path, an unknown mode or a file that
// cannot be opened in that mode.
MSTextFile* mdlTextFile_open(const WChar* path, int mode);
// Writes the string; the number of bytes written, -1 for a null string or
// file, a file opened for reading, or a write that fails.
int mdlTextFile_putString(const char* text, MSTextFile* file);
// The byte position of the next write; 0 for null.
Int64 mdlTextFile_getPosition(MSTextFile* file);
// Closes the file and frees it; ERROR for null or when the close fails.
StatusInt mdlTextFile_close(MSTextFile* file);
