// fteSave: writing the loaded feature tables, or the editor's selected
// rows, as feature dictionary files (format 4) from the editor's File menu.
#pragma once
#include "tlList.h"
#include "tlTypes.h"

// Writes every loaded table (or, with mergeAll, the features of all loaded
// tables, table after table, as one tree under the first table's header) to
// path, or without a path to the root table's
// file in _TRELVAMOND_DICT_DIR: with one table loaded the path names the
// file, with several each table goes to "<folder of path>/<table>.dict". A
// table without a tree gives "Couldn't save dictionary file: the current
// feature table is empty." (box -97) and is passed over; a failed write asks
// to retry (box -112) until written or cancelled; a written table loses its
// modified mark. Then the editor and the conform engine are refreshed.
// Nothing without a login and the right to edit. 0.
int fte_fileSaveActive(TLLIB_LINKEDLISTNODE* featureTableInfoList, const TChar* path, bool mergeAll);

// 0x030f0901: asks for the file (one table: "Export as Feature Dictionary")
// or the folder (several: "Trelvamond Dictionary Output Directory") and
// saves there; without loaded tables "No feature tables are currently
// loaded" (box -97). Needs a login, the right to edit and the open editor.
int fte_exportDictionariesKeyin(const TChar* argument);
// 0x030f0300: asks for a file ("Export Selection as Feature Dictionary",
// starting at "<first table>_001.dict") and writes the features of the
// selected rows (a group with its features) as a new dictionary; the loaded
// tables stay as they were.
int fte_exportSelectionKeyin(const TChar* argument);
// 0x030f0903: switches dialog.prompts.disabled.iExportMergeDictionaries and
// redraws the editor's menu bar.
int fte_toggleExportMergeKeyin(const TChar* argument);
