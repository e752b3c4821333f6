// fileJCheck: J/Check ASCII rules files (".rgl"), read through the CSV
// reader with their fixed layout: 12 columns separated by ",", text in
// double quotes, "*" dropped from every cell, ";" starting a comment, the
// first 2 lines skipped. The columns carry level, feature type, colour,
// weight, line style, -, justification, cell name, font, -, - and the
// feature name.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

constexpr int FILEJCHECK_COLUMNS = 12;
// The layout's field codes, which stay in the import settings.
extern const int32_t FILEJCHECK_CODES[FILEJCHECK_COLUMNS];

// Key-in body (0x030F080E byte 0x06): the guard, the file (the argument,
// else "Import J/Check RGL Rules File"), the last imported file, then
// fileJCheck_readRGLFile unless the editor is read-only; on success the
// table at the selection marked modified.
int fileJCheck_importRGLFile(const TChar* argument);
// Writes the twelve codes into iFieldTypesA and "*" into cSkipCharsA, then
// reads the file into the loaded tables. The reader's status; 0x8000 for a
// null argument.
int fileJCheck_readRGLFile(DICTIONARY_SETTINGS* settings, const TChar* path);
