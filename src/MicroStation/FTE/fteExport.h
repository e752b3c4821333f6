// fteExport: the editor's export of its changed tables to the store (the
// HTML report of the loaded tables is ftmHtml's).
#pragma once
#include "tlTypes.h"

// Key-in 0x03140400: empties the filter, checks the joined tree against the
// active design (fonts, levels with the offer to create them, line styles,
// and cell levels unless that check is switched off) and, unless the check
// reports a problem, writes every modified table to the store without
// asking for versions. 0, or the failing status of the check or export.
int fte_exportAllToDatabaseKeyin(const TChar* argument);
