// reportQuery: the one check every place that runs a report query makes.
//
// The nine report queries (gSettings.dialog.report.sqlQuery) come from the
// settings file, report job files and dialogs; a query runs only when it is
// one SELECT statement, so that no settings or job file can make an
// unattended run change or drop tables, or load a library into the process.
#pragma once
#include "tlTypes.h"

// True when the text, after leading blanks, begins with the word SELECT (any
// case), holds no second statement and does not name the function
// load_extension. The check does not know the database, so the text is read
// the way each database the product reaches reads it, and must pass every
// reading:
// - SQLite and the Access driver names: quotes '...', "...", [...], `...`;
// - PostgreSQL: quotes '...', "...", E'...' (with backslash escapes) and
//   dollar quotes ($$...$$, $tag$...$tag$); nested /* */ comments.
// In each, no ";" outside quotes and comments (-- to the line end, /* ... */)
// except one final ";" followed only by blanks and comments, and no name
// load_extension, bare or quoted, in any case. A ";" inside [...] or `...`
// is the end of a statement on PostgreSQL and is refused. An unclosed quote
// or comment is refused. False for null.
bool reportQuery_isSingleSelect(const TChar* query);
