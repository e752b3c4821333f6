#include "tlLinkage.h"

#include <climits>

#include "mdlLinkage.h"

namespace {

// Words of a linkage of dataSize bytes: the two header words and the data
// rounded up to whole words. A size whose length does not fit an int is
// handed on as -1, which the host refuses.
int linkageWords(int dataSize)
{
    long long words = (static_cast<long long>(dataSize) + 5) / 2;
    return words > INT_MAX ? -1 : static_cast<int>(words);
}

}  // namespace

int tlLinkage_setHeader(LinkageHeader* header, UInt16 linkageId, int dataSize)
{
    if (!header)
        return TLLIB_ERROR;
    header->info = LINKAGE_USERDATA;
    header->primaryID = linkageId;
    return mdlLinkage_setWords(header, linkageWords(dataSize));
}

int tlLinkage_setLinkageSize(LinkageHeader* header, int dataSize)
{
    if (!header)
        return TLLIB_ERROR;
    return mdlLinkage_setWords(header, linkageWords(dataSize));
}
