#include "v8iGlue.h"

#include "server.h"

int v8iGlue_getSingleTableInfo(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate,
                               int lastActionSize, int* featureCount, char* additional)
{
    return server_getSingleTableInfoA(tableName, database, description, version, created, modified, cacheDate,
                                      lastActionDate, lastActionSize, featureCount, additional);
}
