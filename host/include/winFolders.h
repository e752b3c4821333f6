// The shell's special folders, mapped to the XDG base folders.
//
// Each folder can be set by an environment variable (the name Windows uses
// for it), so that tests and installations can place it anywhere:
//
//   folder                      variable               otherwise
//   WINFOLDER_APPDATA           APPDATA                $XDG_DATA_HOME, else $HOME/.local/share
//   WINFOLDER_COMMON_APPDATA    ProgramData            the first folder of $XDG_DATA_DIRS, else /usr/local/share
//   WINFOLDER_PROGRAM_FILES     ProgramFiles           /opt
//   WINFOLDER_WINDOWS           windir                 /usr
//   WINFOLDER_SYSTEM            (windir)/System32      /usr/lib
//
// Each variable is looked up as written and in upper case. Folders are
// returned without a trailing separator and are not created.
#pragma once
#include <string>

#include "msTypes.h"

constexpr int WINFOLDER_APPDATA = 0x1a;
constexpr int WINFOLDER_WINDOWS = 0x24;
constexpr int WINFOLDER_SYSTEM = 0x25;
constexpr int WINFOLDER_COMMON_APPDATA = 0x23;
constexpr int WINFOLDER_PROGRAM_FILES = 0x26;

// Result of a folder that cannot be determined (no home folder) or an
// unknown folder id.
constexpr UInt32 WINFOLDER_E_FAIL = 0x80004005;
constexpr UInt32 WINFOLDER_E_INVALIDARG = 0x80070057;

// 0 and the folder (file-system text), or one of the errors above.
UInt32 winFolders_getPath(int folder, std::string& path);

// The user's home folder: $HOME, else the password entry's; empty when
// neither is known.
std::string winFolders_homeFolder();
