// fGDMAscii: GDM ASCII rules files, read through the CSV reader with the
// columns their format file (".hdr") names, or through the CSV import
// dialog without one.
//
// Format file: "separator=<text>" (any case) gives the separator; every
// other line names the next column by its beginning (any case):
// "cascade_code" 34, "description" 2 (the feature name), "type" 18,
// "from_color" 5, "from_weight" 6, "from_level" 4, "from_style" 7,
// "from_font" 12, "from_cellname" 15, "from_textheight" 11,
// "from_textwidth" 10, "text_just" 13; other lines name no column. At most
// 40 columns; further lines are ignored.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// Key-in body (0x030F080E byte 0x04): the guard, the file (the argument
// along RESYMBOL_TXTDIR, else "Import GDM Ascii Rules File"), then
// fGDMAscii_readGDMAsciiFile unless the editor is read-only; on success the
// table at the selection is marked modified.
int fGDMAscii_importFile(const TChar* argument);
// Key-in body (0x030F080E byte 0x03): while the GDM options dialog (113)
// is open, the file dialog chooses the format file into cFormatFileA.
int fGDMAscii_pickFormatFile(const TChar* argument);
// The options dialog (113) modal; with a format file named and switched on
// the rules are read with its columns (its own number of columns) and
// separator, no qualifier, skip characters, comment or skipped lines;
// otherwise the CSV import dialog opens on the file with detection (and
// 0x8000 is returned). 0x8000 when the dialog is not left with OK.
int fGDMAscii_readGDMAsciiFile(DICTIONARY_SETTINGS* settings, const TChar* path);
// The columns' codes (codes holds 40) and the separator (256 bytes) of a
// format file; the number of columns named (0 when the file cannot be read).
int fGDMAscii_readFormatFile(const TChar* path, int32_t* codes, char* separator);
