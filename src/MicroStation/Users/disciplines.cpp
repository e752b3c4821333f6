// disciplines: the standards' disciplines and their folders.
#include "disciplines.h"

#include "tlConfig.h"
#include "tlFile.h"
#include "tlTChar.h"

int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName)
{
    if (!out)
        return TLLIB_ERROR;
    TChar dictDir[256] = {};
    if (tlConfig_getString(u"_TRELVAMOND_DISCIPLINE_DICT_DIR", dictDir, 255) == 0 && dictDir[0])
    {
        tlTChar_copyN(out, dictDir, 255);
        return TLLIB_SUCCESS;
    }
    if (!disciplinesDir || !disciplinesDir[0] || !disciplineName || !disciplineName[0])
        return TLLIB_ERROR;
    return tlFile_appendPaths(out, disciplinesDir, disciplineName, false, 256) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}
