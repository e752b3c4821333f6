/*
 * Reads and writes the host's value descriptors behind null checks; a getter that returns a status
 * leaves its output untouched when it refuses.
 */
#include "tlValueDescr.h"

#include "msValueDescr.h"

int tlValueDescr_getTString(const MSValueDescr* descriptor, TChar* text)
{
    if (!descriptor || !text)
        return TLLIB_ERROR;
    const WChar* value = descriptor->GetWString();
    int n = 0;
    // Without a value n stays 0, and the terminator below makes the text empty.
    if (value)
        for (; value[n]; ++n)
            text[n] = value[n];
    text[n] = 0;
    return TLLIB_SUCCESS;
}

int tlValueDescr_getInt32(const MSValueDescr* descriptor, int* value)
{
    if (!descriptor || !value)
        return TLLIB_ERROR;
    *value = descriptor->GetLong();
    return TLLIB_SUCCESS;
}

void* tlValueDescr_getVoidPtr(const MSValueDescr* descriptor)
{
    return descriptor ? descriptor->GetPointer() : nullptr;
}

void tlValueDescr_setInt32(MSValueDescr* descriptor, int value)
{
    if (descriptor)
        descriptor->SetInt32(value);
}

void tlValueDescr_setVoidPtr(MSValueDescr* descriptor, void* pointer)
{
    // A null pointer leaves the earlier value in place, so this call cannot clear a descriptor.
    if (descriptor && pointer)
        descriptor->SetPointer(pointer);
}
