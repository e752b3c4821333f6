/*
 * Hands parameter queries on reference attachments to the host, one function for each value type,
 * and works out the nesting level by climbing the chain of parents.
 */
#include "tlRefFile.h"

#include "mdlRefFile.h"

int tlRefFile_getBooleanParams(bool* value, int param, DgnModelRef* model)
{
    return mdlRefFile_getBooleanParameters(value, param, model);
}

int tlRefFile_getIntegerParams(int* value, int param, DgnModelRef* model)
{
    return mdlRefFile_getIntegerParameters(value, param, model);
}

int tlRefFile_getInt64Params(Int64* value, int param, DgnModelRef* model)
{
    return mdlRefFile_getInt64Parameters(value, param, model);
}

int tlRefFile_getDoubleParams(double* value, int param, DgnModelRef* model)
{
    return mdlRefFile_getDoubleParameters(value, param, model);
}

int tlRefFile_getStringParams(TChar* buffer, int size, int param, DgnModelRef* model)
{
    return mdlRefFile_getStringParameters(buffer, size, param, model);
}

int tlRefFile_getTLTStringParams(TChar* buffer, int size, int param, DgnModelRef* model)
{
    return mdlRefFile_getStringParameters(buffer, size, param, model);
}

int tlRefFile_getNestLevel(DgnModelRef* model)
{
    // With no output asked for, the call serves only to test whether the model is a reference.
    if (mdlRefFile_getInfo(nullptr, model) != SUCCESS)
        return 0;
    int level = 0;
    // A parent counts only while it is a reference itself, so the model that ends the chain is
    // left out: a reference inside a directly attached one gives 1.
    for (DgnModelRef* parent = mdlRefFile_getParent(model); parent && mdlRefFile_getInfo(nullptr, parent) == SUCCESS;
         parent = mdlRefFile_getParent(parent))
        ++level;
    return level;
}

int tlRefFile_getHiddenLineCacheMethod(DgnModelRef* /*model*/) { return 0; }
