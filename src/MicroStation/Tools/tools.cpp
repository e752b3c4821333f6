#include "tools.h"

#include "mainSettings.h"

double tools_getErrorScale(DgnModelRef* /*model*/)
{
    return gSettings.dErrorScale > 0.0 ? gSettings.dErrorScale : 0.0;
}

bool tools_allowFeatureEdit()
{
    return (gSettings.userProfile.privileges & USERPRIV_MODIFY_STANDARD) != 0;
}
