// standard: the standards folder and its standards, and the File DSNs of
// the standard's File DSN folders.
#pragma once
#include <cstddef>
#include <string>

#include "tlTypes.h"

class ListModel;
class StringList;

// Icon of the standard rows; the font of the selected standard's row.
constexpr int STANDARD_ICON = 39377;
constexpr int STANDARD_FONT_SELECTED = 3;

// Whether the standard's folder exists in the standards folder.
bool standard_exists(const char* standardName);
// The number of sub-folders of a folder (0 when it does not exist).
int standard_countSubDirs(const TChar* folder);
// One row per sub-folder of the folder (names in column 0, the folder's
// order) into *model, made with the number of columns when null. 0, or
// 0x8000 for a null model or an empty folder.
int standard_listSubFolders(ListModel** model, const TChar* folder, int columns);
// The standards list: *model (destroyed) becomes a one-column model of the
// folder's sub-folders in the folder's order, without the members of the
// exclusion list ("," separated, may be null), each with the standard icon
// and the selected name's row (case ignored) in the bold font. A selected
// name (narrow, 256 bytes, may be null) that is not listed, or any name when
// the folder has one standard, becomes the first row's name (an empty first
// name leaves it). rowCount (may be null) gets the rows. 0, or 0x8000 when
// the model cannot be built (null model, empty folder).
int standard_buildListModel(ListModel** model, const TChar* folder, const char* exclusions, char* selectedName,
                            int* rowCount);

// The standard's File DSN folders (_TRELVAMOND_FILEDSN_DIR, ";"-separated);
// empty when not defined.
std::u16string standard_getFileDSNFolders();
// The File DSNs of the standard's File DSN folders: their names without
// ".dsn", each once, sorted; when none is found the logged-in user's
// database name. A new list (one info field) the caller owns.
StringList* standard_listFileDSNs();
// The logged-in user's database name into name (size bytes); 0, or 0x8000
// when there is none.
int standard_getUserDatabaseName(char* name, size_t size);
