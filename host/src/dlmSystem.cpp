#include "dlmSystem.h"

#include <cstdlib>
#include <cstring>

void* dlmSystem_mdlMalloc(size_t size) { return std::malloc(size ? size : 1); }

void* dlmSystem_mdlCalloc(size_t count, size_t size)
{
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    return std::calloc(count, size);
}

void* dlmSystem_mdlRealloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }

void dlmSystem_mdlFree(void* block) { std::free(block); }

WChar* dlmSystem_wcsdup(const WChar* text)
{
    if (!text)
        return nullptr;
    size_t n = 0;
    while (text[n])
        ++n;
    WChar* copy = static_cast<WChar*>(std::malloc((n + 1) * sizeof(WChar)));
    if (copy)
        std::memcpy(copy, text, (n + 1) * sizeof(WChar));
    return copy;
}
