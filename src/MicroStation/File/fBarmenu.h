// fBarmenu: Barmenu definition files (".mdf") - menus of key-in commands -
// as groups and features.
//
// Lines (trimmed): empty ones and those beginning with "#", ";" or "@" are
// ignored, as are "{" and "title=..."; "}" closes the current group; "-" is
// a separator; "label,command;..." a feature whose key-ins are the command;
// any other line a group that the following lines fill.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// Key-in body (File group 0x030F0806): the guard, the file (the argument,
// else "Import Barmenu Definition File"), then fBarmenu_readIntoTables
// unless the editor is read-only; on success the table at the selection is
// marked modified. 0; 0x8000 when nothing was read.
int fBarmenu_importFile(const TChar* argument);
// Stores the path as the last imported file, reads it into the loaded
// tables at the editor's selection, checks the tables against the active
// design (fonts, levels offered for creation, line styles) and refreshes
// the editor. The reader's result.
int fBarmenu_readIntoTables(DICTIONARY_SETTINGS* settings, const TChar* path);
// Reads the file into the tree's first table root (a temporary table). 0;
// 0x8000 for an empty path or a file that cannot be opened ("Couldn't find
// BarMenu MDF file:\n '%s'").
int fBarmenu_readMdfFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path);
