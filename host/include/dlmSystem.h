// The host's allocator. Everything the product library hands out on the heap
// comes from here and goes back through dlmSystem_mdlFree.
#pragma once
#include "msTypes.h"

void* dlmSystem_mdlMalloc(size_t size);
void* dlmSystem_mdlCalloc(size_t count, size_t size);
void* dlmSystem_mdlRealloc(void* block, size_t size);
void dlmSystem_mdlFree(void* block);
// Heap copy of a wide text; null for null.
WChar* dlmSystem_wcsdup(const WChar* text);
