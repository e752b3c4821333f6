/*
 * Connects the V8i code to a table-information reader held in one module-wide pointer, and
 * searches street-light cell definitions. The reader has to be registered before a look-up can
 * succeed; a later registration replaces the earlier one.
 */
#include "v8iGlue.h"

#include <string>

namespace {
V8iGlue_TableInfoReader tableInfoReader = nullptr;
}  // namespace

void v8iGlue_setTableInfoReader(V8iGlue_TableInfoReader reader) { tableInfoReader = reader; }

int v8iGlue_getSingleTableInfo(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional)
{
    if (!tableInfoReader)
        return TLLIB_ERROR;
    return tableInfoReader(tableName, database, description, version, created, modified, cacheDate, lastActionDate,
                           lastActionSize, featureCount, additional);
}

const KTS_DECSL_Cell* v8iGlue_findCellDefinition(const KTS_DECSL_Defs* defs, int number, const TChar* name)
{
    if (!defs || !name)
        return nullptr;
    // The result points into defs and stays valid only as long as that array does.
    for (const KTS_DECSL_Cell& cell : defs->cells)
        if (cell.colourCode == number && std::u16string(cell.name) == name)
            return &cell;
    return nullptr;
}
