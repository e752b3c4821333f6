// The table entry behind a text-style object (its id, name and properties),
// for the modules that copy text styles into and out of other records
// (dimension styles).
#pragma once
#include "dgnStore.h"

struct DgnTextStyle;

const ControlEntry& dgnTextStyle_entry(const DgnTextStyle& style);
void dgnTextStyle_setEntry(DgnTextStyle& style, const ControlEntry& entry);
