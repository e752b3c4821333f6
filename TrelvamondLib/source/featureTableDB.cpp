// featureTableDB: the schema of a feature table and its creation.
#include "featureTableDB.h"

#include <cstdlib>
#include <cstring>

#include "tlConv.h"
#include "tlDBWin.h"
#include "tlTChar.h"

namespace {

constexpr int kMessageUnits = 512;

struct ColumnDef
{
    const WChar* name;
    Int16 type;       // ODBC SQL type code
    Int16 precision;  // text size (0 for integers)
};

// SQL_VARCHAR 12, SQL_INTEGER 4.
const ColumnDef kColumns[] = {
    {u"Feature", 12, 255},
    {u"Description", 12, 255},
    {u"Flags", 4, 0},
    {u"Type", 4, 0},
    {u"Id", 4, 0},
    {u"ParentId", 4, 0},
    {u"Match_Types", 12, 255},
    {u"Special_Flags", 4, 0},
    {u"ElmType_Info", 12, 2000},
    {u"Extra_Info", 12, 2000},
    {u"UserKeyin1", 12, 2000},
    {u"UserKeyin2", 12, 2000},
    {u"UserKeyin3", 12, 2000},
    {u"UserKeyin4", 12, 2000},
    {u"Icon_Name", 12, 128},
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

WChar* duplicate(const WChar* text)
{
    size_t n = tlTChar_strlen(text);
    WChar* copy = static_cast<WChar*>(std::calloc(n + 1, sizeof(WChar)));
    if (copy)
        std::memcpy(copy, text, n * sizeof(WChar));
    return copy;
}

// The column descriptor of a feature table (free with
// tlDBWin_freeSQLDADescriptorW). False when memory fails.
bool buildDescriptor(MS_sqlda* columns)
{
    std::memset(columns, 0, sizeof *columns);
    columns->numColumns = kColumnCount;
    if (!tlDBWin_allocateSQLDW(columns))
        return false;
    for (int i = 0; i < kColumnCount; ++i) {
        columns->name[i] = duplicate(kColumns[i].name);
        if (!columns->name[i])
            return false;
        columns->type[i] = kColumns[i].type;
        columns->precision[i] = kColumns[i].precision;
        columns->scale[i] = 0;
        columns->length[i] = 0;
        columns->nullable[i] = 1;
    }
    return true;
}

void setMessage(WChar* message, const WChar* text)
{
    if (!message)
        return;
    tlTChar_copyN(message, text ? text : u"", kMessageUnits - 1);
}

// "CREATE UNIQUE INDEX <index> ON <table> (Id);" with the names as
// identifiers. Status; 0x8000 when a name cannot be quoted.
int createIndex(const WChar* indexName, const WChar* tableName, WChar* message)
{
    WChar table[600], index[700], column[16];
    if (tlDBWin_quoteIdentifierW(table, 600, tableName) != 0 || tlDBWin_quoteIdentifierW(index, 700, indexName) != 0 ||
        tlDBWin_quoteIdentifierW(column, 16, u"Id") != 0) {
        setMessage(message, u"");
        return TLLIB_ERROR;
    }
    WChar sql[1400];
    tlTChar_snprintf(sql, 1400, u"CREATE UNIQUE INDEX %s ON %s (%s);", index, table, column);
    int status = tlDBWin_processSQLW(sql);
    if (status != 0 && message)
        tlDBWin_getErrorTextExW(message, kMessageUnits, status);
    return status;
}

}  // namespace

int featureTableDB_createFeatureTableW(const WChar* tableName, const WChar* longTextType, WChar* message)
{
    if (message)
        message[0] = 0;
    if (!tableName || !*tableName)
        return TLLIB_ERROR;
    MS_sqlda columns;
    if (!buildDescriptor(&columns)) {
        tlDBWin_freeSQLDADescriptorW(&columns);
        return TLLIB_ERROR;
    }
    WChar error[kMessageUnits] = {0};
    int status = tlDBWin_createTableFromSqlData(tableName, &columns, longTextType, error);
    tlDBWin_freeSQLDADescriptorW(&columns);
    if (status != 0) {
        setMessage(message, error);
        return status;
    }
    if (tlDBWin_driverIsOracle())
        return 0;
    // Index names are per table in some databases and per schema in others
    // (SQLite, PostgreSQL): when "idIndex" is taken by another feature table
    // the table's own name keeps the index unique.
    status = createIndex(u"idIndex", tableName, message);
    if (status != 0) {
        WChar second[600];
        tlTChar_snprintf(second, 600, u"idIndex_%s", tableName);
        status = createIndex(second, tableName, message);
        if (status == 0 && message)
            message[0] = 0;
    }
    return status;
}

int featureTableDB_createFeatureTableA(const char* tableName, const char* longTextType, char* message)
{
    if (message)
        message[0] = 0;
    if (!tableName)
        return TLLIB_ERROR;
    // A longer name is refused rather than a table made under a cut one.
    WChar name[255] = {0};
    if (tlConv_fromNarrowN(name, 255, tableName) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    std::u16string type = tlConv_fromNarrow(longTextType);
    WChar error[kMessageUnits] = {0};
    int status = featureTableDB_createFeatureTableW(name, longTextType ? type.c_str() : nullptr, error);
    // The caller's message buffer holds 512 bytes: a longer message is cut
    // at a whole character.
    if (status != 0 && message)
        tlConv_toNarrowN(message, kMessageUnits, error);
    return status;
}
