// toolsBranding: branding a design file from a list of table names.
#pragma once
#include "tlTypes.h"

// Stores the branding record in the active design file: the standard, the
// discipline or the database (either may be null, not both) and the four
// table strings of the available tables named in the comma list (the
// workspace's allowed tables applied). 0; 0x8000 without a discipline and a
// database, without a tables text or when the table list cannot be made;
// otherwise the result of building the table strings.
int toolsBranding_brandDesign(const TChar* standard, const TChar* discipline, const TChar* database,
                              const TChar* tables);
