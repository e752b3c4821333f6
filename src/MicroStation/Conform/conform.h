// conform: the conform run (its engine lands with the conform dialog).
#pragma once

// Resets the conform dialog for a new run or new tables (the title from the
// table names when given). 0.
int conform_initialise(const char* tableNames);
