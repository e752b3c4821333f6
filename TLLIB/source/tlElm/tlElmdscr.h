// tlElmdscr: descriptor-wide values.
#pragma once
#include "tlTypes.h"

struct MSElementDescr;

// A cell header: the latest last-modified time among its direct components;
// any other element: its own; 0 for null.
double tlElmdscr_getLastModifiedTime(const MSElementDescr* descriptor);
