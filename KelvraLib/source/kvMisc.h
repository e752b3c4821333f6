// kvMisc: the Windows version, time texts and memory blocks that shrink the
// request until it can be met.
#pragma once
#include <cstddef>

#include "msTypes.h"

// The platform's version by release (winSystem.h): at least 10.0 gives the
// version of the system's core file (0, 0, 0 when it cannot be read); 6.3
// gives 8, 1, 9600; 6.2 gives 8, 0, 9200; 6.1 gives 7, 0, 7601; 6.0 gives
// 6, 0, 6002; 5.1 gives 5, 1, 2600. Each output may be null. 0x8000, nothing
// written, below 5.1; otherwise 0, except 0x8000 when all outputs are null
// and the core file's version could not be read.
//
// On the stand-in host the answer does not depend on the machine: without
// settings it is Windows 10, build 19045 (10, 0, 19045). The environment
// variables TRELVAMOND_OS_RELEASE ("major.minor[.servicepack]", the release)
// and TRELVAMOND_OS_FILEVERSION ("major.minor.build", the core file's
// version; empty: unreadable) stand for other systems.
int kvMisc_getWindowsVersion(UInt32* major, UInt32* minor, UInt32* build);
// "%B %Y" of the first day of month (1-12) of year, in the current locale,
// into out (256 bytes). 0; 0x8000 for a null out or a month outside 1-12
// (out then empty).
int kvMisc_buildTimeString(char* out, int month, int year);
// The current local time as ctime writes it ("Wed Jan 02 02:03:55 1980"),
// without its line feed, in a static buffer of 256 characters that the next
// call overwrites.
char* kvMisc_getAsciiTimeA();
WChar* kvMisc_getAsciiTimeW();
// A zeroed block of requested bytes, or of half, a quarter ... of it when
// the full size cannot be had, leaving 64 KiB free; *obtained (may be null)
// tells the size got (0 with null). Null for 0 bytes or no memory at all.
void* kvMisc_callocBuffer(size_t requested, size_t* obtained);
// The same with realloc of block (null: a new block); on failure the old
// block stays valid.
void* kvMisc_reallocBuffer(void* block, size_t requested, size_t* obtained);
// Frees *block and sets it to null; 0; 0x8000 for a null address or block.
int kvMisc_freeBuffer(void** block);
// 1 when all count bytes are zero, also for null data or a count of 0; else 0.
int kvMisc_isDataNull(const void* data, size_t count);
