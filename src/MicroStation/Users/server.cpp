// server: feature tables in the standards server's database.
#include "server.h"

int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, void* unused1, int unused2,
                               int* featureCount, char* additional)
{
    return TLLIB_ERROR;
}

int server_importFeatureTable(const TChar* tableName, const TChar* database, const TChar* userKey, int storage,
                              TLLIB_SYMBOLOGYFEATURE* root, int readOption1, int readOption2)
{
    return TLLIB_ERROR;
}
