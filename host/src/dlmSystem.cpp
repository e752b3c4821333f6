/*
 * Hands out and frees C heap memory, with one process-wide byte count that can be made to fail:
 * malloc, calloc and realloc requests of exactly that size return null, zero turns this off, and
 * string copies bypass it.
 */
#include "dlmSystem.h"
#include "dlmSystemDriver.h"

#include <cstdlib>
#include <cstring>

namespace {
size_t& failingSize()
{
    static size_t bytes = 0;
    return bytes;
}

bool fails(size_t bytes) { return failingSize() != 0 && bytes == failingSize(); }
}  // namespace

void dgnhost_failAllocationsOfSize(size_t bytes) { failingSize() = bytes; }

void* dlmSystem_mdlMalloc(size_t size) { return fails(size) ? nullptr : std::malloc(size ? size : 1); }

void* dlmSystem_mdlCalloc(size_t count, size_t size)
{
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    if (fails(count * size))
        return nullptr;
    return std::calloc(count, size);
}

void* dlmSystem_mdlRealloc(void* block, size_t size)
{
    // A forced failure leaves the old block allocated and unchanged, as a real realloc failure
    // does, so the caller still owns it.
    return fails(size) ? nullptr : std::realloc(block, size ? size : 1);
}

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
