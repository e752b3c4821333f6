// tlLevel: level look-ups by name in a model.
#include "tlLevel.h"

#include "tlStringMatch.h"

int tlLevel_getIdFromName(UInt32* id, const TChar* name, DgnModelRef* model, bool libs, bool refs)
{
    if (!id || !name || !name[0])
        return TLLIB_ERROR;
    if (tlStringMatch_cmpNoCase(name, u"Default") == 0)
    {
        *id = TLLEVEL_DEFAULT_ID;
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

int tlLevel_createLevel(UInt32* id, const TChar* name, DgnModelRef* model)
{
    // No level table can be changed through the stand-in host yet.
    return TLLIB_ERROR;
}
