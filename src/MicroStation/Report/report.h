// report: the report generator's shared functions.
#pragma once

// Copies the default query "SELECT * FROM <TABLE>;" into the buffer (at
// least 512 bytes) and refreshes the report options dialog when it is open;
// nothing for a null buffer.
void report_defaultSQL(char* query);
