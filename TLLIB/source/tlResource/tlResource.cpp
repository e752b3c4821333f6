/*
 * Compares the size the host reports for a loaded resource with an expected one.
 */
#include "tlResource.h"

#include "msResource.h"

bool tlResource_isCorrectSize(void* resource, UInt32 expectedSize)
{
    if (!resource || expectedSize == 0)
        return false;
    UInt32 size = 0;
    return mdlResource_query(&size, resource, RSC_QRY_SIZE) == SUCCESS && size == expectedSize;
}
