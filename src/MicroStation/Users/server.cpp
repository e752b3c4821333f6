// server: feature tables in the standards server's database.
#include "server.h"

#include <string>

#include "loginCommands.h"
#include "mainSettings.h"
#include "tlDB.h"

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

bool server_findFeatureTable(const TChar* tableName)
{
    if (!tableName || !tableName[0])
        return false;
    std::u16string table = u"Table_";
    table += tableName;
    return tlDB_findTable(table.c_str());
}

int server_openConnectDialog() { return loginCommands_loginRemembered(); }

void server_disconnectDatabase()
{
    gSettings.biDatabaseLogin = 0;
    gSettings.biDisciplineLogin = 0;
}
