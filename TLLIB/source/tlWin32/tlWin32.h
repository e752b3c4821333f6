// tlWin32: Windows path services of the product library.
#pragma once

// The short (8.3) form of longPath into shortPath (a buffer of 260 bytes).
// The path goes through wide text (the locale's code page); the stand-in's
// file systems keep no short names, so an existing path comes back as given.
// 0; 0x8000 for a null argument; otherwise the Windows error with shortPath
// empty: 2 or 3 for a missing file or folder, 122 when the short form would
// exceed 258 wide characters or 259 bytes.
int tlWin32_getShortPathName(const char* longPath, char* shortPath);
