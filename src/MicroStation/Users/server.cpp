// server: feature tables in the standards server's database.
#include "server.h"

#include <string>

#include "featureTable.h"
#include "mdlSystemCfg.h"
#include "msOutput.h"
#include "tlDialog.h"
#include "users.h"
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

int server_openConnectDialog() { return TLLIB_ERROR; }

void server_disconnectDatabase()
{
    bool wasLoggedIn = gSettings.biDatabaseLogin || gSettings.biDisciplineLogin;
    featureTable_flush(&gSettings, false);
    if (gSettings.biDatabaseLogin) {
        tlDB_disconnectDatabase();
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_DATABASE");
    } else {
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_DISCIPLINE");
    }
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_USER");
    users_readConfigDefinedPasswordFile(&gSettings);
    gSettings.biDatabaseLogin = 0;
    gSettings.biDisciplineLogin = 0;
    // The status text changes only when a login ends (not at every unload).
    if (wasLoggedIn)
        mdlOutput_printf(MSG_FIELD_Status, u"<Not connected to server>");
    tlDialog_syncRibbon();
}
