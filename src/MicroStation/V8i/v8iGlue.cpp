#include "v8iGlue.h"

#include <string>

#include "server.h"

int v8iGlue_getSingleTableInfo(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional)
{
    return server_getSingleTableInfoA(tableName, database, description, version, created, modified, cacheDate,
                                      lastActionDate, lastActionSize, featureCount, additional);
}

const KTS_DECSL_Cell* v8iGlue_findCellDefinition(const KTS_DECSL_Defs* defs, int number, const TChar* name)
{
    if (!defs || !name)
        return nullptr;
    for (const KTS_DECSL_Cell& cell : defs->cells)
        if (cell.colourCode == number && std::u16string(cell.name) == name)
            return &cell;
    return nullptr;
}
