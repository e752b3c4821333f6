// The text-style object of the host: one entry of a model's text-style table
// (its id, name and properties), shared by the modules that copy styles in
// and out of other records (dimension styles).
#pragma once
#include "dgnStore.h"

struct DgnTextStyle
{
    ControlEntry entry;
};
