// Dependency linkages on element records.
#include "mdlDependency.h"

#include <cstring>

#include "mdlElement.h"
#include "mdlLinkage.h"

StatusInt mdlDependency_getLinkage(void* linkage, int maxBytes, MSElementCP element, int appID, int appValue)
{
    if (!element)
        return ERROR;
    const UInt32 size = static_cast<UInt32>(mdlElement_size(element));
    // attrOffset counts 16-bit words, so 50 means byte 100; 0 means the element has no attributes.
    UInt32 at = element->ehdr.attrOffset * 2;
    if (element->ehdr.attrOffset == 0 || at >= size)
        return ERROR;
    while (at + sizeof(LinkageHeader) <= size) {
        const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(element->bytes + at);
        int words = mdlLinkage_getWords(h);
        if (words == 0)
            words = 4;
        // At least two words per step keep the walk moving forward, and a linkage that claims to
        // run past the element ends the search with ERROR.
        if (words < 2 || at + 2u * words > size)
            break;
        UInt32 dataBytes = 2u * words - sizeof(LinkageHeader);
        const byte* data = element->bytes + at + sizeof(LinkageHeader);
        if (h->primaryID == LINKAGEID_Dependency && dataBytes >= 4) {
            UInt16 id, value;
            std::memcpy(&id, data, 2);
            std::memcpy(&value, data + 2, 2);
            if (id == appID && value == appValue) {
                // The linkage data is cut to maxBytes without notice. With a null buffer the call
                // only tells whether the linkage exists.
                if (linkage && maxBytes > 0)
                    std::memcpy(linkage, data, dataBytes < static_cast<UInt32>(maxBytes) ? dataBytes : maxBytes);
                return SUCCESS;
            }
        }
        at += 2u * words;
    }
    return ERROR;
}
