#include "tools.h"

#include "comSymb.h"
#include "mainSettings.h"
#include "tlDgnFile.h"

double tools_getErrorScale(DgnModelRef* model)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    if (config.dMaxErrorScale > 0.0)
        return config.dMaxErrorScale;
    // The least error scale applies only where the global tolerance is
    // coarser than that many master units of the model.
    if (config.dMinMUErrorScale > 0.0 &&
        comSymb_getGlobalErrorUors() > config.dMinMUErrorScale * tlDgnFile_getUorsByModelRef(model))
        return config.dMinMUErrorScale;
    return 0.0;
}

bool tools_allowFeatureEdit() { return (gSettings.userProfile.privileges & USERPRIV_MODIFY_STANDARD) != 0; }
