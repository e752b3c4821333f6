// toolsEnterTextRows: the list-editing key-ins that the buttons of the open
// list-box modify box (dialog 59007, list 59800) run: a new row, deleting the
// selected row, modifying it. Each needs a login and the "Administrator"
// right; without the open box it does nothing. 0 always.
#pragma once
#include "tlTypes.h"

int toolsEnterTextRows_new(const TChar* unparsed);     // 0x03260101
int toolsEnterTextRows_delete(const TChar* unparsed);  // 0x03260102
int toolsEnterTextRows_modify(const TChar* unparsed);  // 0x03260103
