// usersCSV: the user list's CSV exchange files (three layouts), used by the
// user manager's export and import.
//
// Layouts: 0 "login, password hash, length" (import: login, password);
// 1 "login, full name"; 2 "login, full name, password hash, length"
// (import: login, full name, password). Fields are separated by ", " when
// written; a field holding "," or a double quote is written quoted with
// inner quotes doubled, and the import reads quoted fields (a field is
// quoted only when it begins with a double quote).
#pragma once
#include <ostream>
#include <string>

#include "tlList.h"
#include "tlTypes.h"
#include "usersPassword.h"
#include "usersTypes.h"

// Asks the layout ("Export Users CSV File") and writes one line per member.
// 0; 0x8000 when cancelled or the file cannot be opened ("WARNING: Couldn't
// open output file '%s'", box -97).
int users_exportCSV(const TChar* path, TLLIB_LINKEDLISTNODE* list);
// One line of the layout (without the line end).
std::string users_formatCSVLine(const UserProfile& profile, int layout);
// The open file of an export and the chosen layout.
struct UsersCSVFile
{
    std::ostream* out;
    int layout;
};
// List callback of the export: writes the profile's line (and a line end)
// to the file (a UsersCSVFile*). 0.
int users_writeCSVLine(void* profile, void* file);
// Asks the layout (with "Copy all other settings from the currently
// selected user", on) and the password option, then appends one profile
// per non-empty line to the list: a copy of the selected profile (or a
// zeroed one) with the line's login, full name and password. A plain
// password also gets its key check (iterations for tests only). A line
// whose login (63 bytes) or full name (127) does not fit is not imported:
// "WARNING: Line %d of the file: ... has not been imported." (box -119)
// names it, and the import goes on. 0;
// 0x8000 when cancelled, when copying without a selected profile ("WARNING:
// No user is currently selected in the List Box", box -97) or when the file
// cannot be opened.
int users_importCSV(const TChar* path, TLLIB_LINKEDLISTNODE* list, const UserProfile* selected,
                    int iterations = USERSPASSWORD_ITERATIONS);
