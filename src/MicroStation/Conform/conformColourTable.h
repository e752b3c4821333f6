// conformColourTable: the colour-table check: a listed colour table file
// compared with the active colour table.
#pragma once
#include <cstdint>

#include "tlTypes.h"

// Compares the colour table file with the active table: 0 when the two are
// equal; *averageScore (may be null) the average colour score of its
// entries (0 to 100).
//
// Colour-table files are not read yet: no table is equal (0x8000, score 0).
// seam: until the colour-table check lands
int conformColourTable_matchFile(const TChar* fileName, const uint8_t (*activeTable)[3], double* averageScore);
