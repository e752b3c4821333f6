// fteExport: the editor's exports: its changed tables to the store, and the
// HTML report of the loaded tables.
#pragma once
#include "tlTypes.h"

// Key-in 0x03140400: empties the filter, checks the joined tree against the
// active design (fonts, levels with the offer to create them, line styles,
// and cell levels unless that check is switched off) and, unless the check
// reports a problem, writes every modified table to the store without
// asking for versions. 0, or the failing status of the check or export.
int fte_exportAllToDatabaseKeyin(const TChar* argument);
// Key-in 0x03140700: the HTML report of the loaded tables. A modified
// table is first offered for export (box -112); the options dialog 114 must
// end with OK; unless switched off, the user chooses whether the style
// sheet is merged into the file ("Merge CSS?", with "Do not show me
// again."). The report names the loaded tables joined with ",". 0.
int fte_htmlReportKeyin(const TChar* argument);
