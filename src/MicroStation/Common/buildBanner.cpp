// buildBanner: the product banner of the build.
#include "buildBanner.h"

const TChar* buildBanner_get() { return u"Trelvamond : Version 8.01.77 DerazOvuri   (English)"; }
