// File-system services in the form the Windows wrappers need: paths with
// either separator, one-entry searches with wildcards, file times with the
// birth time where the file system keeps one, remote drives, short names.
#pragma once
#include <string>

#include "msTypes.h"

// The path for POSIX calls: every "\" becomes "/" (a drive prefix stays as
// text). Null gives the empty text.
std::string winFile_nativePath(const char* path);

// One entry found by winFile_findFirst.
struct winFile_FindData
{
    std::string name;  // the entry's own name (last component)
    std::string path;  // the entry's path (folder of the pattern + name)
    bool isFolder = false;
    Int64 creationTime = 0;  // seconds since 1970, UTC (see winFile_getTimes)
    Int64 lastWriteTime = 0;
    Int64 size = 0;
};

// One search as FindFirstFile does it: when the last component holds "*" or
// "?", the first entry of its folder (in the folder's order, "." and ".."
// left out) whose name matches, without regard to case ("*" any run, "?"
// one character, "*.*" every name); otherwise the entry of the path itself.
// false when nothing matches or the folder cannot be read.
bool winFile_findFirst(const char* pattern, winFile_FindData* data);

// The creation time (the birth time where the file system records one,
// otherwise the last-write time, which a creation time never follows) and the
// last-write time of a file or folder, in seconds since 1970 UTC. Either
// output may be null. false when the entry cannot be examined.
bool winFile_getTimes(const char* path, Int64* creationTime, Int64* lastWriteTime);

// Whether the path lies on a network file system (NFS, SMB/CIFS, AFS, Coda,
// 9P, Ceph, NCP), or is a UNC path (two leading separators). false for a
// null or empty path or one that cannot be examined.
bool winFile_isRemote(const char* path);

// The short (8.3) form of a path. The stand-in's file systems keep no short
// names, so an existing path comes back as given (as Windows does on volumes
// without short names). 0, or 2 (file not found) / 3 (path not found) / 87
// (null or empty path) with shortPath empty.
UInt32 winFile_getShortPathName(const char* longPath, std::string& shortPath);
