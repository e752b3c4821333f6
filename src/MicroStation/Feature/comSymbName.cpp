// comSymbName: names of symbology codes.
#include "comSymbName.h"

#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {
// The position is the type code, so reordering the names changes what stored codes mean.
const TChar* const kLineSpaceNames[] = {u"Exact", u"Automatic", u"From Line Top", u"At Least"};
constexpr int kLineSpaceCount = 4;
}  // namespace

int comSymbName_getLineSpaceNameFromType(TChar* out, int type)
{
    // Tested before the table is indexed; out keeps its text on failure.
    if (!out || type < 0 || type >= kLineSpaceCount)
        return TLLIB_ERROR;
    tlTChar_strcpy(out, kLineSpaceNames[type]);
    return TLLIB_SUCCESS;
}

int comSymbName_getLineSpaceTypeFromName(const TChar* name)
{
    if (!name)
        return 0;
    // Unknown names fall through to 0, the same answer as "Exact".
    for (int i = 0; i < kLineSpaceCount; ++i)
        if (tlStringMatch_cmpNoCase(name, kLineSpaceNames[i]) == 0)
            return i;
    return 0;
}
