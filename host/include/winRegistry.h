// A file-backed key store in place of the Windows registry.
//
// Each root key is one text file in the form of an exported registry file:
//
//   [HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\ODBC File DSN]
//   "DefaultDSNDir"="/home/me/dsn"
//   "Count"=dword:00000001
//   "Data"=hex:01,02,ff
//   "Other"=hex(7):41,00,00,00
//   @="the key's default value"
//
// UTF-8, ";" starts a comment, "\\" and "\"" escape inside quotes, a hex list
// may continue on the next line after a trailing "\". Key paths and value
// names are compared without regard to ASCII case. String values are kept
// as UTF-8 in the file and handed out as UTF-16 with a terminator, as the
// registry does.
//
// Files: the folder named by the environment variable TRELVAMOND_REGISTRY
// holds "HKCR.reg", "HKCU.reg", "HKLM.reg", "HKU.reg" and "HKCC.reg". Without
// it, HKCU is "$XDG_CONFIG_HOME/trelvamond/registry/HKCU.reg" (default
// ~/.config) and the machine-wide roots lie in the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg) under "trelvamond/registry".
//
// There is one view of the store: the 32-bit and 64-bit views of a 64-bit
// Windows registry read the same keys here.
//
// The ODBC driver keys are taken from unixODBC when the store does not hold
// them: HKLM "SOFTWARE\ODBC\ODBCINST.INI\<driver>" reads the driver's section
// of odbcinst.ini (the folder $ODBCSYSINI, default /etc, file $ODBCINSTINI,
// default "odbcinst.ini"), each entry a string value, and
// "SOFTWARE\ODBC\ODBCINST.INI\ODBC Drivers" names every driver there with the
// value "Installed".
#pragma once
#include <string>

#include "msTypes.h"

constexpr int WINREG_HKCR = 0;
constexpr int WINREG_HKCU = 1;
constexpr int WINREG_HKLM = 2;
constexpr int WINREG_HKU = 3;
constexpr int WINREG_HKCC = 4;

constexpr UInt32 WINREG_NONE = 0;
constexpr UInt32 WINREG_SZ = 1;
constexpr UInt32 WINREG_EXPAND_SZ = 2;
constexpr UInt32 WINREG_BINARY = 3;
constexpr UInt32 WINREG_DWORD = 4;
constexpr UInt32 WINREG_MULTI_SZ = 7;
constexpr UInt32 WINREG_QWORD = 11;

// The store file of a root (empty for an unknown root).
std::string winRegistry_storeFile(int root);

// 0 when the key exists; 2 (not found) when not; 87 for a bad argument.
UInt32 winRegistry_openKey(int root, const WChar* subKey);

// Reads a value (null or empty name: the key's default value). type and
// bytes may be null. With data null only the type and size are reported;
// otherwise *bytes is the buffer's size in bytes on entry and the value's
// size on return. 0; 2 when the key or value does not exist; 234 (more data)
// when the buffer is too small (nothing copied, *bytes the size needed); 87
// for a bad argument.
UInt32 winRegistry_queryValue(int root, const WChar* subKey, const WChar* name, UInt32* type, void* data,
                              UInt32* bytes);

// Creates the key (and its file) as needed and sets the value. 0, 87 for a
// bad argument, or the Windows error of the failed write.
UInt32 winRegistry_setValue(int root, const WChar* subKey, const WChar* name, UInt32 type, const void* data,
                            UInt32 bytes);

// Removes a value; 2 when it does not exist.
UInt32 winRegistry_deleteValue(int root, const WChar* subKey, const WChar* name);
