// tlText: font look-ups in a model.
#include "tlText.h"

#include "tlTChar.h"

int tlText_getFontNumFromNameAndModel(int* number, const TChar* name, int type, DgnModelRef* model,
                                      bool systemFonts, bool addToFile)
{
    return TLLIB_ERROR;
}

int tlText_getFontNameFromNum(TChar* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    tlTChar_sprintf(name, u"%d", number);
    return TLLIB_ERROR;
}
