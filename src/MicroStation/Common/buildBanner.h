// buildBanner: the product banner of the build, which the start-up log, the
// batch usage text and the files the plug-in writes for the user head
// themselves with.
#pragma once
#include "tlTypes.h"

// "Trelvamond : Version ..." (static text).
const TChar* buildBanner_get();
