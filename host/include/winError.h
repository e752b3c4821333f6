// Windows error codes of the stand-in services and their message texts.
//
// The Windows services that the utility library wraps report Windows error
// codes (0 success); the stand-ins map the POSIX errno values they meet to
// the nearest code and keep one English message text per code, in place of
// the system's message table.
#pragma once
#include "msTypes.h"

constexpr UInt32 WINERROR_SUCCESS = 0;
constexpr UInt32 WINERROR_FILE_NOT_FOUND = 2;
constexpr UInt32 WINERROR_PATH_NOT_FOUND = 3;
constexpr UInt32 WINERROR_ACCESS_DENIED = 5;
constexpr UInt32 WINERROR_NOT_ENOUGH_MEMORY = 8;
constexpr UInt32 WINERROR_INVALID_PARAMETER = 87;
constexpr UInt32 WINERROR_INSUFFICIENT_BUFFER = 122;
constexpr UInt32 WINERROR_BAD_EXE_FORMAT = 193;
constexpr UInt32 WINERROR_MORE_DATA = 234;
constexpr UInt32 WINERROR_NO_ASSOCIATION = 1155;
constexpr UInt32 WINERROR_CANCELLED = 1223;
constexpr UInt32 WINERROR_NONE_MAPPED = 1332;
constexpr UInt32 WINERROR_USER_NOT_FOUND = 2221;    // network user functions
constexpr UInt32 WINERROR_INVALID_COMPUTER = 2351;  // network user functions
constexpr UInt32 WINERROR_GEN_FAILURE = 31;

// The Windows code for a POSIX errno value (ENOENT 2, ENOTDIR 3, EACCES and
// EPERM 5, ENOMEM 8, EINVAL 87, ENOEXEC 193, ENAMETOOLONG 206, EEXIST 183,
// ENOSPC 112, EROFS 19, EBUSY 32; any other value 31).
UInt32 winError_fromErrno(int errnoValue);

// Writes the message text of the code (no line end) into out, at most
// capacity units with the terminator, and returns the units written without
// the terminator. 0, with out untouched, for a code without a text, a null
// out or a capacity below 1.
int winError_formatMessage(UInt32 code, WChar* out, int capacity);
