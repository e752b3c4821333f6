// reportQuery: the one check every place that runs a report query makes.
//
// The nine report queries (gSettings.dialog.report.sqlQuery) come from the
// settings file, report job files and dialogs; a query runs only when it is
// one SELECT statement, so that no settings or job file can make an
// unattended run change or drop tables.
#pragma once
#include "tlTypes.h"

// True when the text, after leading blanks, begins with the word SELECT (any
// case) and holds no second statement: no ";" outside quotes ('...', "...",
// [...], `...`) and comments (-- to the line end, /* ... */) except one
// final ";" followed only by blanks and comments. An unclosed quote or
// comment is refused. False for null.
bool reportQuery_isSingleSelect(const TChar* query);
