#include "tlPath.h"

#include <cstring>

#include "dlmSystem.h"

void tlPath_initPathList(TLPATH_LIST* list)
{
    if (!list)
        return;
    list->count = 0;
    list->paths = nullptr;
}

int tlPath_fullPathSize(const TLPATH_LIST* list)
{
    if (!list || !list->paths)
        return 0;
    int total = 0;
    for (int i = 0; i < list->count; ++i)
        total += list->paths[i].count;
    return total;
}

void tlPath_cleanUpPathList(TLPATH_LIST* list)
{
    if (!list)
        return;
    if (list->paths) {
        for (int i = 0; i < list->count; ++i)
            dlmSystem_mdlFree(list->paths[i].points);
        dlmSystem_mdlFree(list->paths);
    }
    list->count = 0;
    list->paths = nullptr;
}

int tlPath_addPath(TLPATH_LIST* list, const DPoint3d* points, int count)
{
    if (!list || count < 0 || (count > 0 && !points) || list->count < 0)
        return TLLIB_ERROR;
    DPoint3d* copy = nullptr;
    if (count > 0) {
        copy = static_cast<DPoint3d*>(dlmSystem_mdlMalloc(sizeof(DPoint3d) * static_cast<size_t>(count)));
        if (!copy)
            return TLLIB_ERROR;
        std::memcpy(copy, points, sizeof(DPoint3d) * static_cast<size_t>(count));
    }
    void* grown = dlmSystem_mdlRealloc(list->paths, sizeof(TLPATH_PATH) * static_cast<size_t>(list->count + 1));
    if (!grown) {
        dlmSystem_mdlFree(copy);
        return TLLIB_ERROR;
    }
    list->paths = static_cast<TLPATH_PATH*>(grown);
    list->paths[list->count].count = count;
    list->paths[list->count].points = copy;
    ++list->count;
    return TLLIB_SUCCESS;
}
