// ftmClean: repairs the Match_Types column of database feature tables
// written by older versions, whose element-type lists still name the
// retired types 11-12.
#pragma once
#include "tlTypes.h"

// Each cleaner rewrites one kind of rows of "Table_<name>" in the attached
// database: for every Match_Types value of that kind that the old layout
// wrote, the rows holding it get a new list built from the members found in
// it. The cursor's status (0 when nothing needed changing).
int ftm_CleanType_Cells(const TChar* tableName);
int ftm_CleanType_Lines(const TChar* tableName);
int ftm_CleanType_Shapes(const TChar* tableName);
int ftm_CleanType_Texts(const TChar* tableName);
int ftm_CleanType_Dimensions(const TChar* tableName);
// Key-in 0x03120d00: the five cleaners over every table of the attached
// database, then "Trelvamond: Cleaned 'Match_Types' for all tables in the
// current database." in the message centre. Needs the modify-standard
// right (without it the refusal is shown). 0, or 0x8000 when the right is
// missing or the tables cannot be listed.
int ftm_cleanMatchTypesKeyin(const TChar* argument);
