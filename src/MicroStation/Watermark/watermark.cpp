// watermark: what the shell calls of watermarks and certification.
#include "watermark.h"

#include "mainHooks.h"

bool certify_isInProgress() { return false; }

int cmd_trelvamond_watermark_unblockinvalidation(const TChar*)
{
    mainHooks_setBlockUpdateWatermarksFromHooks(0);
    return 0;
}

int cmd_trelvamond_watermark_updateall(const TChar*) { return 0; }

int cmd_trelvamond_tools_findvalidwatermarks(const TChar*) { return 0; }
