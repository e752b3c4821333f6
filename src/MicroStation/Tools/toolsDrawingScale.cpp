// toolsDrawingScale: the active drawing scale and its sources.
#include "toolsDrawingScale.h"

#include "mainSettings.h"
#include "mdlModelRef.h"
#include "tlDgnFile.h"

bool toolsDrawingScale_isBorderRefByModel(DgnModelRef* model, const TChar* borderSheets)
{
    if (!model || !borderSheets || !*borderSheets)
        return false;
    TChar name[512] = {};
    if (mdlModelRef_getDisplayName(model, name, 511) != SUCCESS)
        return false;
    return tlDgnFile_isFileNameModelNameInList(name, borderSheets, TLSTRING_WILDCARD_LEVEL_EXTENDED);
}

int toolsDrawingScale_get(double* scale, char* multiScales, const TChar*, bool, DgnModelRef*)
{
    if (scale && *scale <= 0)
        *scale = 1;
    if (multiScales)
        multiScales[0] = 0;
    return TLLIB_ERROR;
}

int toolsDrawingScale_setScale(double scale, bool)
{
    if (scale <= 0)
        return TLLIB_ERROR;
    gSettings.ActiveScale = scale;
    return TLLIB_SUCCESS;
}

int toolsDrawingScale_init() { return TLLIB_SUCCESS; }
