// The report generator's shared functions.
#include "report.h"

#include <cstring>

// seam: until the report generator lands. The query is copied; there is no
// report options dialog to refresh yet.
void report_defaultSQL(char* query)
{
    if (query)
        std::strcpy(query, "SELECT * FROM <TABLE>;");
}
