// fControl: Enforcer control files (".ctl") - features with their
// symbology in comma-separated fields - as groups and features.
//
// Lines are trimmed and cut before their first ";" or "|" (comments).
// "{" or "(" opens a group named by the rest of the line, "}" or ")" closes
// it (":" before a bracket is dropped, before anything else ignores the
// line); "+MENU_NAME=" names the temporary table, the lines from "+START_"
// to "+END_" are skipped, other "+" lines ignored; "-" is a separator; any
// other line is a feature: "fields : comment", 17 comma-separated fields
// (name, level, colour, weight, line style, cell, cell scale, font, text
// height and width, element type, command, -, line spacing,
// justification, angle, -). A field "u=<n>" stands for n; a field holding
// "*" or "+" (but the element type) and an empty field set nothing. A
// comment beginning with "*" or "-" hides the feature; a comment replaces
// the name.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// Key-in body (File group 0x030F080E, byte 0x02): the guard, the file (the
// argument, else "Import Enforcer Control File"), then
// fControl_readControlFile unless the editor is read-only. 0; 0x8000 when
// nothing was read.
int fControl_importFile(const TChar* argument);
// Reads a control file into the loaded tables at the editor's selection
// (marking that table modified before reading) and refreshes the editor.
// 0; 0x8000 when the file cannot be opened (nothing is shown).
int fControl_readControlFile(DICTIONARY_SETTINGS* settings, const TChar* path);
// Reads the text of one control file's lines into the temporary table.
int fControl_readLines(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path);
