/*
 * Stamps an element with the session's active level and symbology; level 64 and the zeros stand
 * where a lookup leaves its variable untouched.
 */
#include "activeSettings.h"

#include "ActiveParams.h"
#include "mdlElement.h"
#include "mdlLevel.h"

void activeSettings_applyToElement(MSElementP element)
{
    if (!element)
        return;
    LevelId level = 64;
    mdlLevel_getActive(&level);
    element->ehdr.level = level;
    UInt32 colour = 0;
    UInt32 weight = 0;
    Int32 style = 0;
    ActiveParams::GetValue(colour, ACTIVEPARAM_COLOR);
    ActiveParams::GetValue(weight, ACTIVEPARAM_WEIGHT);
    ActiveParams::GetValue(style, ACTIVEPARAM_LINESTYLE);
    mdlElement_setSymbology(element, &colour, &weight, &style);
}
