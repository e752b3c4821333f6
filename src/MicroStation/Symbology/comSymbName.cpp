// comSymbName: names of symbology codes.
#include "comSymbName.h"

#include "tlStringMatch.h"
#include "tlTChar.h"

namespace
{
// The index of each name is its type code, and both functions below depend on that order.
const TChar* const kLineSpaceNames[] = {u"exact", u"automatic", u"fromlinetop", u"atleast"};
}

int comSymbName_getLineSpaceNameFromType(TChar* out, int type)
{
    if (!out)
        return TLLIB_ERROR;
    if (type < 0 || type > 3)
    {
        // The name is written even though the call fails, so a caller that ignores the status
        // still holds a usable text.
        tlTChar_strcpy(out, kLineSpaceNames[0]);
        return TLLIB_ERROR;
    }
    tlTChar_strcpy(out, kLineSpaceNames[type]);
    return TLLIB_SUCCESS;
}

int comSymbName_getLineSpaceTypeFromName(const TChar* name)
{
    if (!name)
        return 0;
    while (*name == u' ')
        ++name;
    // The name must end or meet a blank right after the match: "AtLeast 12" gives 3, while
    // "atleastx" falls through to 0.
    for (int i = 0; i < 4; ++i)
        if (tlStringMatch_cmpPrefixNoCase(name, kLineSpaceNames[i]) == 0 &&
            (name[tlTChar_strlen(kLineSpaceNames[i])] == 0 || name[tlTChar_strlen(kLineSpaceNames[i])] == u' '))
            return i;
    return 0;
}
