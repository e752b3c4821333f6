// watermark: what the shell calls of watermarks and certification.
//
// Watermarks are not built yet: the key-ins below are recorded by the host
// when they run and do nothing else, except that the unblocking key-in lets
// the event hooks invalidate watermarks again.
#pragma once
#include "tlTypes.h"

// True while the program itself writes or checks watermark cells.
// seam: until certification lands
bool certify_isInProgress();
// 0x031e0d00: mainHooks_setBlockUpdateWatermarksFromHooks(0).
int cmd_trelvamond_watermark_unblockinvalidation(const TChar* unparsed);
// 0x031e0800: updates the validity of every watermark.
// seam: until watermarks land
int cmd_trelvamond_watermark_updateall(const TChar* unparsed);
// 0x03111300: re-reads the active model's valid watermarks.
// seam: until watermarks land
int cmd_trelvamond_tools_findvalidwatermarks(const TChar* unparsed);
