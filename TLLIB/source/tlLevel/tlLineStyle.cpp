// tlLineStyle: line-style names in a model.
#include "tlLineStyle.h"

int tlLineStyle_nameQuery(LineStyleNameInfo* info, const TChar* name, DgnModelRef* model, int option)
{
    if (!name)
        return TLLIB_ERROR;
    return TLLIB_ERROR;
}
