// conformCellSettings: the cell lists of the cell-settings prompt (the
// library's cells filtered by a pattern and a filter text), shared with the
// drafting cell chooser.
#pragma once
#include "tlStringMatch.h"
#include "tlTypes.h"

struct StringList;

// Match-mode bits of the filter text.
constexpr int CONFORMCELLSETTINGS_MATCH_NAME = 1;
constexpr int CONFORMCELLSETTINGS_MATCH_DESCRIPTION = 2;

// Empties the list and fills it with the library's cells, two members a row
// (name, description), sorted by name. With a pattern or a filter text, a
// cell stays when its name matches the pattern at the wildcard level, or
// the filter text occurs without regard to case in its name (match bit 0)
// or its description (bit 1); with neither, or a filter text and no match
// bit, every cell stays. 0, the error of reading the library, or 0x8000
// for a null list or an empty library name.
int conformCellSettings_filterCellList(StringList* list, const TChar* library, const TChar* filter, int matchMode,
                                       const TChar* pattern, TLSTRING_WILDCARD_Level level);
// True when both three-byte colour values are given and equal.
bool conformCellSettings_rgbEqual(const unsigned char* a, const unsigned char* b);
