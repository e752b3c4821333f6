// conform: the conform run.
#include "conform.h"

#include "tlTypes.h"

// seam: until the conform run lands. Contract: resets the conform dialog for
// a new run or new tables (the title from the table names when given); 0.
// Until then there is no dialog state to reset.
int conform_initialise(const char* tableNames)
{
    (void)tableNames;
    return TLLIB_SUCCESS;
}
