// conformGlobal: the global checks' stage flags.
#include "conformGlobal.h"

#include "mainSettings.h"

namespace {

uint8_t* const STAGE_FLAGS[] = {&gSettings.modelNameChecked,     &gSettings.fileNameChecked,
                                &gSettings.colourTableChecked,   &gSettings.signatureCellChecked,
                                &gSettings.titleBlockChecked,    &gSettings.borderSheetChecked,
                                &gSettings.scanBorderChecked,    &gSettings.outsideBorderChecked};

void setStageFlags(uint8_t value)
{
    for (uint8_t* flag : STAGE_FLAGS)
        *flag = value;
}

}  // namespace

void conform_clearGlobalSettings()
{
    gSettings.conformRunStarted = 0;
    gSettings.conformFixApplied = 0;
    setStageFlags(0);
}

void conform_setGlobalSettings(bool passed)
{
    gSettings.conformRunStarted = passed;
    gSettings.conformFixApplied = passed;
    setStageFlags(passed);
}

// seam: until the global checks land
int conform_checkGlobalSettings()
{
    setStageFlags(1);
    return 0;
}

bool conform_setFirstClearStageFlag()
{
    for (uint8_t* flag : STAGE_FLAGS)
        if (!*flag) {
            *flag = 1;
            return true;
        }
    return false;
}
