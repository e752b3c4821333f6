// ftmSync: copying feature tables from one File-DSN database to another,
// with the synchronisation dialog 93 that chooses the two.
#pragma once
#include "dialogIds.h"
#include "fteItemIds.h"
#include "tlTypes.h"

struct DialogItemMessage;

constexpr int FTMSYNC_HOOK = 41086;

// Copies the listed tables ("," or ";") with their information tables from
// the source File DSN to the destination (the workspace's disallowed tables
// excluded), shows the copy's message (box -119 on failure, -97 on
// success), attaches the database attached before again and deletes the
// destination's cache copies of the tables. The copy's status; 0 without
// showing anything when either File DSN is not found.
int ftm_synchroniseDatabases(const TChar* source, const TChar* destination, const TChar* tables);
// Hook 41086 of the two data-source combo boxes: create gives each the File
// DSNs along _TRELVAMOND_FILEDSN_DIR, destroy frees them.
void ftmHooks_syncComboBox(DialogItemMessage* message);
// Key-in 0x03121900: needs the modify-standard right ("Administrator") and
// the open manager; dialog 93 (an empty choice starts as the login's data
// source), then on OK the same source twice gives "WARNING: The source and
// destination databases are the same.\nYou cannot synchronise a database
// with itself." (box -97); otherwise the tables chosen from the source are
// synchronised. 0 or the status that ended it.
int ftm_synchroniseKeyin(const TChar* argument);
