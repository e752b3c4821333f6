// file: the File group of the key-ins (0x030F) - closing the loaded tables
// with the offer to export what changed, opening a folder, importing
// dictionaries and the other formats the importers read, and saving a
// table as a feature dictionary.
//
// Key-in handlers take the key-in's argument text (may be empty or null)
// and return the import's result: 0, or 0x8000 when nothing was done.
#pragma once
#include <cstdint>

#include "commandNumbers.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// The 64-bit hosts' further byte below 0x030F080E: the command number is
// (0x030F080E << 8) | byte.
constexpr uint64_t FILE_CMD_IMPORT_CONTROL = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x02;
constexpr uint64_t FILE_CMD_PICK_GDM_FORMAT = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x03;
constexpr uint64_t FILE_CMD_IMPORT_GDM = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x04;
constexpr uint64_t FILE_CMD_IMPORT_GEOPAK = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x05;
constexpr uint64_t FILE_CMD_IMPORT_JCHECK = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x06;
constexpr uint64_t FILE_CMD_IMPORT_SITEMENU = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x07;
constexpr uint64_t FILE_CMD_IMPORT_STEEL = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x08;
// The four KTS control-file imports (fileKTSControl.h's modes 0 to 3).
constexpr uint64_t FILE_CMD_IMPORT_KTS_LONG = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x09;
constexpr uint64_t FILE_CMD_IMPORT_KTS_SHORT = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x0A;
constexpr uint64_t FILE_CMD_IMPORT_KTS_SHORT_ALT = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x0B;
constexpr uint64_t FILE_CMD_IMPORT_KTS_CELL_WITH_TYPE = (UInt64{FILE_CMD_IMPORT_OTHER} << 8) | 0x0C;

// A key-in handler and its command number.
using FileKeyinFunc = int (*)(const TChar* argument);
struct FILE_KEYIN
{
    uint64_t commandNumber;
    FileKeyinFunc handler;
};
// The File group's handlers; count receives their number.
const FILE_KEYIN* file_keyinTable(int* count);
// Runs the handler of a command number with the argument; 0x8000 for a
// number without one.
int file_runKeyin(uint64_t commandNumber, const TChar* argument);

// The handlers.
// 0x030F080E: the further imports, chosen by the argument's first word
// (CONTROL, GDMFORMAT, GDM, GEOPAK, JCHECK, SITEMENU, STEEL), the rest of the
// argument handed on; 0x8000 for another word. (The host's command table
// carries 32-bit numbers, so its key-ins reach the byte below this way.)
int file_importOtherKeyin(const TChar* argument);
int file_closeKeyin(const TChar* argument);
int file_exploreKeyin(const TChar* argument);
int file_importDictionaryKeyin(const TChar* argument);
// The dictionary import of file_importDictionaryKeyin: stores the path as
// the last imported file and appends the dictionary to the loaded tables at
// the feature selected in the editor (fDict_loadDictionary; id 0 when none),
// then refreshes the editor and resets the conform engine (on failure only
// the editor's list box is redrawn). fDict_loadDictionary's result; 0x8000
// for a null argument. The flag is not read. It keeps the dictionary
// format's name; it sits here because it restarts the editor and the
// conform engine, which lie above the format's area.
int fDict_readFeatureDictionary(DICTIONARY_SETTINGS* settings, const TChar* path, int flag);
int file_settingsManagerKeyin(const TChar* argument);
// Saves the current table as a feature dictionary: the argument's path, or
// <first table>.dict in _TRELVAMOND_DICT_DIR's folder. Needs a connection
// or a discipline login and the right to edit features (else 0). A failed
// write asks to retry (OK) or stop; when messages are logged it is tried at
// most three times. 0.
int cmd_trelvamond_file_save(const TChar* argument);
