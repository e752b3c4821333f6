// Data objects that drags carry.
#include "mdlDataObject.h"
#include "mdlDataObjectDriver.h"

#include <cstring>
#include <map>
#include <vector>

#include "dlmSystem.h"

struct DataObject
{
    std::map<UInt32, std::vector<unsigned char>> blocks;  // by format
};

namespace {
int& aliveCount()
{
    static int count = 0;
    return count;
}
}  // namespace

DataObject* mdlDataObject_create()
{
    ++aliveCount();
    return new DataObject;
}

void mdlDataObject_destroy(DataObject** object)
{
    if (!object || !*object)
        return;
    delete *object;
    *object = nullptr;
    --aliveCount();
}

StatusInt mdlDataObject_setData(DataObject* object, UInt32 format, const void* data, size_t size)
{
    if (!object || !data || format == 0)
        return ERROR;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Replaces an earlier block of the same format; size 0 stores an empty block, which
    // mdlDataObject_hasFormat still reports as present.
    object->blocks[format].assign(bytes, bytes + size);
    return SUCCESS;
}

bool mdlDataObject_hasFormat(const DataObject* object, UInt32 format)
{
    return object && object->blocks.count(format) != 0;
}

// The copy belongs to the caller and does not follow later changes of the object. When the format
// is missing, size is left untouched.
void* mdlDataObject_getDataCopy(const DataObject* object, UInt32 format, size_t* size)
{
    if (!mdlDataObject_hasFormat(object, format))
        return nullptr;
    const std::vector<unsigned char>& block = object->blocks.at(format);
    // An empty block still asks for one byte, so that null can only mean a missing format or a
    // failed allocation, and size tells the caller that the block holds 0 bytes.
    void* copy = dlmSystem_mdlMalloc(block.empty() ? 1 : block.size());
    if (copy && !block.empty())
        std::memcpy(copy, block.data(), block.size());
    if (size)
        *size = block.size();
    return copy;
}

int dgnhost_dataObjectCount() { return aliveCount(); }
