// ftmKeyin: the key-ins of the feature table manager (group 0x0312). Those
// that act on the manager dialog do nothing (0x8000) while it is closed;
// those that change the store need the right to edit features.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tlTypes.h"

// 0x03120400: with tables named (comma list) loads exactly those and makes
// them the loaded names; without, the manager chooses (the previous names
// kept when it fails). Then the editor, conform engine and drafting menus
// are re-initialised. The load's status.
int ftm_loadTablesKeyin(const TChar* argument);
// 0x03120100: creating a table. Browsing: the choice of a blank table or one
// from a dictionary ("Create as VORNEX Dictionary" with VORNEX support), then
// create mode. Creating or renaming: the name is checked, a listed name
// offers to rename the existing table aside, the table is created or renamed
// in the store, the list read again with only the new row selected.
int ftm_createTableKeyin(const TChar* argument);
// 0x03120600: back to browsing; a tree read from a dictionary is freed.
int ftm_cancelEditKeyin(const TChar* argument);
// 0x03120800: rename mode for the selected table (its record kept).
int ftm_renameTableKeyin(const TChar* argument);
// 0x03121100: create mode from a dictionary file.
int ftm_createFromDictKeyin(const TChar* argument);
// 0x03120200: deletes the selected tables after the questions ("Delete
// Feature Table '%s' ?..." for one; "Delete %d feature tables: %s" and,
// unless turned off, "Are you sure..." for several); every deleted table
// that is loaded is unloaded; "%d feature tables deleted." for several. The
// row at the first deleted position (one up after the last) is selected.
int ftm_deleteTablesKeyin(const TChar* argument);
// 0x03121200: imports the chosen dictionary files as new tables (named after
// the file, made unique in the store) and reports "Successfully imported %d
// Dictionary Files.".
int ftm_importDictionariesKeyin(const TChar* argument);
// 0x03121300 / 0x03121400: writes the selected / all listed tables as
// "<folder>/<name>.DICT"; the folder is the argument (made when missing) or
// asked for.
int ftm_exportSelectedDictionariesKeyin(const TChar* argument);
int ftm_exportAllDictionariesKeyin(const TChar* argument);
// 0x03120a00: deletes the selected tables' cache copies (the store tells
// when one is selected; "%d cache files deleted." for several), marking them
// "[Cache file not found]". 0x03121000: every cache copy.
int ftm_deleteCacheKeyin(const TChar* argument);
int ftm_deleteAllCacheKeyin(const TChar* argument);
// 0x03120b00: queues the file command 0x030F0700 with the discipline folder
// (native storage) or the folder of the login's File DSN.
int ftm_openFolderKeyin(const TChar* argument);
// 0x03120c00: runs _TRELVAMOND_DOWNLOAD_DICT_FILE; when it ran, tells the
// user, unloads every table and cancels the open manager.
int ftm_downloadDictionariesKeyin(const TChar* argument);
// 0x03120e00: with tables named, brands the design for them (the brand and,
// on a branded model, modify-branding rights tested); without, brands it
// with the selected tables unless the workspace disallows one ("ERROR:
// Cannot brand due to the selection of tables not allowed ...").
int ftm_brandKeyin(const TChar* argument);
// 0x03120f00: removes every branding record and refreshes the manager.
int ftm_unbrandKeyin(const TChar* argument);
// 0x03121a00 to 0x03121d00: the four switches of the options menu.
int ftm_toggleSuggestionsKeyin(const TChar* argument);
int ftm_toggleMergeCssKeyin(const TChar* argument);
int ftm_toggleConfirmTablesKeyin(const TChar* argument);
int ftm_toggleMultiDeleteKeyin(const TChar* argument);
// 0x03121e01 / 0x03121e02: the list by name / by description, the selected
// names kept.
int ftm_orderByNameKeyin(const TChar* argument);
int ftm_orderByDescriptionKeyin(const TChar* argument);
