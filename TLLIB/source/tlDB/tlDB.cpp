// tlDB: the plug-in's database functions over the ODBC layer.
#include "tlDB.h"

#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "kvWinAPI.h"
#include "mdlFileDialog.h"
#include "tlConv.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlFileList.h"
#include "tlStringList.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {

// Results are built in this owning string and reach the caller's fixed buffers through copyLimit
// at the end, so cutting to size happens in one place instead of at each step of composing.
typedef std::u16string U16;

// The web page on the ODBC drivers that the Access messages point to.
const TChar* const kOdbcDriverNotes = u"https://www.trelvamond.com/support/release-notes/odbc-driver-requirements";

// Formats with the library's printf engine into a string of any length.
U16 format(const TChar* fmt, ...)
{
    // Two passes over the arguments: tlTChar_vscprintf measures the text, then tlTChar_vsnprintf
    // writes it into a buffer of exactly that length plus one. A measured length of zero or less
    // gives an empty string.
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy, taken before the
    // first pass starts.
    va_copy(again, args);
    int n = tlTChar_vscprintf(fmt, args);
    va_end(args);
    U16 out;
    if (n > 0) {
        std::vector<TChar> buffer(static_cast<size_t>(n) + 1);
        tlTChar_vsnprintf(buffer.data(), static_cast<size_t>(n), fmt, again);
        // The length is given explicitly, so the result does not depend on where or whether the
        // engine wrote a terminator.
        out.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

// A null pointer becomes an empty string, which lets callers treat missing and empty text alike;
// building a U16 straight from null would be undefined.
U16 text(const TChar* t) { return t ? U16(t) : U16(); }

// Copies at most limit characters and a terminator.
void copyLimit(TChar* out, int limit, const U16& t)
{
    // The limit leaves out the terminator, so out needs limit + 1 units: 255 goes with a buffer of
    // 256. A limit of 0 writes just the terminator; a null out or a negative limit writes nothing.
    // Because the text arrives as a U16, a plain pointer is copied before out is written and may
    // point into out.
    if (!out || limit < 0)
        return;
    size_t n = std::min(t.size(), static_cast<size_t>(limit));
    // A cut between the two halves of a surrogate pair drops the first half too. With limit 3 and
    // "ab" followed by one pair (4 units), n starts at 3, t[2] is a high surrogate, and 2 units
    // are copied.
    if (n > 0 && n < t.size() && t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF)
        --n;
    std::copy(t.begin(), t.begin() + n, out);
    out[n] = 0;
}

bool sameNoCase(const U16& a, const U16& b) { return tlTChar_strcmpi(a.c_str(), b.c_str()) == 0; }

// The length test comes first, so a text shorter than the prefix is a plain mismatch; a text equal
// to the prefix counts as beginning with it.
bool beginsNoCase(const U16& t, const TChar* prefix)
{
    size_t n = tlTChar_strlen(prefix);
    return t.size() >= n && sameNoCase(t.substr(0, n), U16(prefix));
}

// The name as it goes into statement text (plain or quoted); empty for none.
U16 sqlName(const TChar* name)
{
    // An empty result stands for a missing name as well as for one that tlDBWin_quoteIdentifierW
    // refuses. Callers have to test for it before composing a statement, or the statement would go
    // out with a gap where the name belongs.
    if (!name || !*name)
        return U16();
    // Room for each character doubled, a quote at both ends and the terminator: a name of 3
    // characters gets 3 * 2 + 3 = 9 units.
    std::vector<WChar> buffer(tlTChar_strlen(name) * 2 + 3);
    if (tlDBWin_quoteIdentifierW(buffer.data(), buffer.size(), name) != 0)
        return U16();
    return U16(buffer.data());
}

// Composes the message and the database's error into the caller's error
// buffer (limit 511).
void writeError(TChar* errorText, const U16& message, int status)
{
    // errorText may be null when the caller wants just the status; otherwise it must hold 512
    // units, the 511 characters and the terminator.
    if (errorText)
        tlDB_getErrorText(errorText, message.c_str(), 511, status);
}

bool aceInstalled()
{
    // The driver counts as installed when its "Driver" value can be read from the registry; what
    // the value says is not looked at.
    WChar value[257] = {0};
    return kvWinAPI_readRegistryValue(value, u"HKLM", u"SOFTWARE\\ODBC\\ODBCINST.INI\\" TLDB_ACE_DRIVER, u"Driver", 256,
                                      2) == 0;
}

// Reads the key of a File DSN line (the text before "="); the number of
// characters consumed, 0 when the line has none.
int readKey(TChar* key, const TChar* line)
{
    // The key buffer needs 512 units for the limit of 511. The returned count lets the caller go
    // on reading the value from the same line at line + used.
    return tlStringToken_getTTokenExtN(key, line, u" \t", u" \t", nullptr, u"=", u"#", u"\"", 511);
}

int describeAs(MS_sqlda* columns, const U16& name) { return tlDBWin_describeTableW(columns, name.c_str()); }

// Driver classes that change the type words of the generator.
enum class DriverClass
{
    // Also the answer when there is no connection or the driver's name matches nothing. Classes
    // without a case of their own in typeText get its default type words.
    Other,
    Access,
    Oracle,
    SqlServer,
    Excel,
    DBase,
    FoxPro,
    Text,
    Paradox,
    MySQL,
    PostgreSQL,
    Sybase,
    Informix,
    AS400
};

// Reads the driver's name from the active connection and maps it to a class. The Access text may
// stand anywhere in the name, while the texts of the table have to stand at its beginning; case is
// ignored in both tests.
DriverClass classifyDriver()
{
    TChar driver[257] = {0};
    if (tlDB_getDatabaseDriverName(driver, 256) != 0)
        return DriverClass::Other;
    U16 d(driver);
    U16 lower(d);
    tlTChar_strlwr(lower.data());
    if (lower.find(u"microsoft access driver") != U16::npos)
        return DriverClass::Access;
    struct Prefixes
    {
        DriverClass cls;
        std::vector<const TChar*> texts;
    };
    const Prefixes table[] = {
        {DriverClass::Oracle, {u"Oracle ODBC Driver", u"Oracle"}},
        {DriverClass::SqlServer, {u"SQL Native Client", u"SQL Server"}},
        {DriverClass::Excel, {u"Microsoft Excel Driver (*.xls)"}},
        {DriverClass::DBase, {u"Microsoft dBASE Driver"}},
        {DriverClass::FoxPro, {u"Microsoft Visual FoxPro Driver"}},
        {DriverClass::Text, {u"Microsoft Text Driver"}},
        {DriverClass::Paradox, {u"Microsoft Paradox Driver"}},
        {DriverClass::MySQL, {u"MySQL ODBC", u"MySQL ODBC 3.51 Driver)", u"mySQL"}},
        {DriverClass::PostgreSQL, {u"PostgreSQL ANSI"}},
        {DriverClass::Sybase,
         {u"Sybase System 11", u"SYBASE ASE ODBC Driver", u"INTERSOLV 3.10 32-BIT Sybase", u"Sybase SQL Anywhere 5.0"}},
        {DriverClass::Informix, {u"INFORMIX 3.30 32 BIT", u"Informix-CLI 2.5 (32 Bit)"}},
        {DriverClass::AS400, {u"Client Access ODBC Driver (32-bit)"}},
    };
    // The first match in table order wins. "SQL Server Native Client 11.0" fails the prefix "SQL
    // Native Client" but begins with "SQL Server", so it is classed as SqlServer.
    for (const auto& entry : table)
        for (const TChar* prefix : entry.texts)
            if (beginsNoCase(d, prefix))
                return entry.cls;
    return DriverClass::Other;
}

// The type text of a column for the library's own generator; false when
// the column's type is not written.
bool typeText(int type, int p, int s, DriverClass cls, U16& out)
{
    // The numbers are the ODBC SQL type codes; p is the precision or length and s the scale. A p
    // of zero or less means that no size is known, and the type is then written without one where
    // the syntax allows it.
    switch (type) {
    case 1:  // CHAR
        out = p > 0 ? format(u"CHAR(%d)", p) : U16(u"CHAR");
        return true;
    case 2:  // NUMERIC
        out = p > 0 ? format(u"NUMERIC(%d,%d)", p, s) : U16(u"NUMERIC");
        return true;
    case 3:  // DECIMAL
        out = p > 0 ? format(u"DECIMAL(%d,%d)", p, s) : U16(u"DECIMAL");
        return true;
    case 4: out = u"INTEGER"; return true;
    case 5: out = u"SMALLINT"; return true;
    case 6:  // FLOAT: double precision; a size in decimal digits would read as binary ones
        // A precision of 15 gives FLOAT(53), since 15 read as binary digits would select single
        // precision on servers that count that way; 30 lies within 25 to 53 and stays FLOAT(30).
        out = format(u"FLOAT(%d)", (p >= 25 && p <= 53) ? p : 53);
        return true;
    case 7: out = u"REAL"; return true;
    case 8: out = u"DOUBLE PRECISION"; return true;
    case 9: out = u"DATE"; return true;
    case 10: out = u"TIME"; return true;
    case 11: out = u"TIMESTAMP"; return true;
    case 12:  // VARCHAR
        // Lengths 1 to 255 are written as VARCHAR(n) for all drivers. An unknown length, or 256
        // and more, depends on the driver class below.
        if (p > 0 && p < 256) {
            out = format(u"VARCHAR(%d)", p);
            return true;
        }
        switch (cls) {
        // Access databases are SQLite files here: LONGTEXT keeps values as
        // text where MEMO would read "007" as 7.
        case DriverClass::Access: out = u"LONGTEXT"; break;
        case DriverClass::SqlServer: out = u"TEXT"; break;
        case DriverClass::MySQL: out = u"LONGTEXT"; break;
        // VARCHAR2 is used for known lengths up to 4000: 4000 gives VARCHAR2(4000), while 4001 or
        // an unknown length gives CLOB.
        case DriverClass::Oracle: out = (p > 0 && p <= 4000) ? format(u"VARCHAR2(%d)", p) : U16(u"CLOB"); break;
        case DriverClass::Informix: out = p > 0 ? format(u"LVARCHAR(%d)", p) : U16(u"LVARCHAR"); break;
        // A known long length is kept, so 300 gives VARCHAR(300); an unknown one becomes TEXT.
        default: out = p > 0 ? format(u"VARCHAR(%d)", p) : U16(u"TEXT"); break;
        }
        return true;
    case -2:  // BINARY
    case -3:  // VARBINARY
        // PostgreSQL is tested before the size because BYTEA takes no length. After that an
        // unknown size picks the unbounded type, and for Oracle 2000 gives RAW(2000) while 2001
        // gives BLOB. The difference between BINARY and VARBINARY survives just in the last
        // branch.
        if (cls == DriverClass::PostgreSQL)
            out = u"BYTEA";
        else if (p <= 0)
            out = cls == DriverClass::SqlServer ? U16(u"VARBINARY(MAX)") : U16(u"BLOB");
        else if (cls == DriverClass::Oracle)
            out = p <= 2000 ? format(u"RAW(%d)", p) : U16(u"BLOB");
        else
            out = format(type == -2 ? u"BINARY(%d)" : u"VARBINARY(%d)", p);
        return true;
    // tlDB_createTableFromSqlData leaves such a column out and goes on without an error, so a type
    // that must appear in new tables needs a case here.
    default: return false;
    }
}

// The ODBC codes for narrow and wide character types, long ones included. tlDB_insertRowBySqlData
// keeps an empty value of these types as empty text instead of turning it into NULL.
bool isTextType(int type) { return type == 1 || type == 12 || type == -1 || type == -8 || type == -9 || type == -10; }

// Codes 2 to 8 are the exact and approximate numbers; -5, -6 and -7 are ODBC's BIGINT, TINYINT and
// BIT. An insert writes an empty value of these types as 0 and refuses a value that does not read
// as a number.
bool isNumberType(int type) { return (type >= 2 && type <= 8) || type == -5 || type == -6 || type == -7; }

}  // namespace

// ==== drivers ===========================================================================

int tlDB_initialiseDBDrivers(const TChar* /*driverKind: unixODBC loads the drivers it is asked for*/)
{
    return TLLIB_SUCCESS;
}

// ==== connection ========================================================================

namespace {

// What the attach passes to the driver and what it keeps as the active
// database's description.
struct ConnectStrings
{
    // toDriver is composed by tlDBWin_appendConnectItemW, whereas shown holds the name or path
    // just as given. The two must describe the same source, which is why both are made together in
    // one function.
    U16 toDriver;
    U16 shown;
};

// "DSN=name": a data source of the driver manager.
ConnectStrings dataSourceConnect(const U16& name)
{
    // The capacity allows for each character of the name doubled, plus 64 units for the key and
    // the punctuation around it.
    std::vector<WChar> item(name.size() * 2 + 64, 0);
    tlDBWin_appendConnectItemW(item.data(), item.size(), u"DSN", name.c_str());
    return {U16(item.data()), format(u"DSN=%s", name.c_str())};
}

// "FileDSN=path": a File DSN found along the search text.
ConnectStrings fileDSNConnect(const TChar* path)
{
    std::vector<WChar> item(tlTChar_strlen(path) * 2 + 64, 0);
    tlDBWin_appendConnectItemW(item.data(), item.size(), u"FileDSN", path);
    return {U16(item.data()), format(u"FileDSN=%s", path)};
}

void warnFileDSNNotFound(const U16& name, const TChar* searchText)
{
    tlDialog_openMessageBoxV(MSGBOX_WARNING, MSGBOX_ICON_Warning,
                             u"WARNING: The requested File DSN: \n '%s'\ncould not be located in the "
                             u"defined search path:\n\n '%s'.\n\nCheck your Trelvamond configuration to "
                             u"ensure the variable '%s' has been defined to the correct location.",
                             name.c_str(), searchText, u"_TRELVAMOND_FILEDSN_DIR");
}

// A File DSN of the Access ACE driver: with the driver installed, a database
// file that is not there is asked about; without it the user is told where
// to find it. False when the user cancels.
bool aceFileDSNAllowsAttach(const TChar* path)
{
    // Without the driver the user may still go on: any answer but Cancel lets the attach be tried.
    if (!aceInstalled()) {
        int answer = tlDialog_openMessageBoxV(
            MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Warning,
            u"WARNING: This File DSN has been configured to use the new Access 2007+ ACE ODBC "
            u"drivers, however the ACE drivers are not installed on this computer.\n\nTo attach "
            u"an Access database in MicroStation Connect Edition, you or your IT administrator "
            u"will need to download and install the lastest 64-bit ACE ODBC drivers.\n\nFor more "
            u"information on ODBC driver requirements and where to find them, see:\n %s",
            kOdbcDriverNotes);
        return answer != ACTIONBUTTON_CANCEL;
    }
    TChar dbq[256] = {0};
    // The question is asked just for a DBQ entry that names a missing file. A File DSN without a
    // DBQ value attaches without a question, since there is no file to look for.
    if (tlDB_getKeyValueFromFileDSN(dbq, u"DBQ", path, 255, false) != 0 || tlFile_exists(dbq))
        return true;
    int answer = tlDialog_openMessageBoxV(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Warning,
                                          u"WARNING: The active FileDSN located at:\n '%s'\n\npoints to a database "
                                          u"that could not be found:\n '%s'\n\nTry to connect anyway?",
                                          path, dbq);
    return answer != ACTIONBUTTON_CANCEL;
}

// A File DSN of the old Access JET driver: with the ACE driver installed the
// user may have a copy made for it (path becomes the copy's); without it the
// user is told to install it. False when the user declines or the copy
// fails.
bool jetFileDSNAllowsAttach(TChar* path, const TChar* searchText)
{
    // Without the ACE driver no copy is offered, because it would name a driver that is not there.
    // The attach of the old File DSN goes on unless the user cancels.
    if (!aceInstalled()) {
        int answer = tlDialog_openMessageBoxV(
            MSGBOX_WARNING, MSGBOX_ICON_Warning,
            u"WARNING: This File DSN has been configured to use the older 32-bit only Access JET "
            u"ODBC drivers, however MicroStation Connect Edition requires use of the newer 64-bit "
            u"ACE ODBC drivers.\n\nTo attach an Access database in MicroStation Connect Edition, "
            u"you or your IT administrator will need to download and install the lastest 64-bit "
            u"ACE ODBC drivers, and then modify this File DSN to use the newer drivers.\n\nFor "
            u"more information on ODBC driver requirements and where to find them, see:\n %s",
            kOdbcDriverNotes);
        return answer != ACTIONBUTTON_CANCEL;
    }
    int answer =
        tlDialog_openMessageBox(MSGBOX_OKCANCEL,
                                u"WARNING: This File DSN has been configured to use the older 32-bit only Access JET "
                                u"ODBC drivers, however MicroStation Connect Edition requires use of the newer 64-bit "
                                u"ACE ODBC drivers.\n\nDo you want Trelvamond to automatically create a new File DSN "
                                u"to attach to this database?",
                                MSGBOX_ICON_Question);
    // Here the user has to agree: any answer but OK stops the attach, while in the warning above
    // only Cancel does.
    if (answer != ACTIONBUTTON_OK)
        return false;
    bool rewritten = false;
    TChar newPath[256] = {0};
    // tlDB_rewriteFileDSNDriver can also hand back a "DSN=" text. It is dropped here, since
    // tlDB_attachDatabase composes its connect strings from path.
    TChar ignored[512] = {0};
    // The new path replaces the old one only after a complete rewrite. On failure path keeps the
    // old File DSN and rewritten is false, so the attach stops instead of using the old driver.
    if (tlDB_rewriteFileDSNDriver(&rewritten, newPath, path, ignored, searchText, TLDB_ACE_DRIVER) == 0)
        copyLimit(path, 255, newPath);
    return rewritten;
}

// The Access drivers' checks of a File DSN, by its DRIVER key; other
// drivers attach as they are.
bool fileDSNAllowsAttach(TChar* path, const TChar* searchText)
{
    // path is both input and output: the JET branch may replace it with the path of a new File
    // DSN. It must be a buffer of 256 units, and the caller has to read it again afterwards. A
    // file without a readable DRIVER key passes unchecked.
    TChar driver[260] = {0};
    if (tlDB_getKeyValueFromFileDSN(driver, u"DRIVER", path, 259, false) != 0)
        return true;
    if (sameNoCase(driver, TLDB_ACE_DRIVER))
        return aceFileDSNAllowsAttach(path);
    if (sameNoCase(driver, TLDB_JET_DRIVER))
        return jetFileDSNAllowsAttach(path, searchText);
    return true;
}

// The failed attach, with the name (passwords masked) and the database's
// error.
void showAttachFailure(const U16& given, int result)
{
    U16 message;
    if (!given.empty()) {
        // The given name can itself carry connect items, so passwords are masked before the name
        // goes into a message on the screen.
        std::vector<WChar> masked(given.size() + 16);
        tlDBWin_maskPasswordsW(masked.data(), masked.size(), given.c_str());
        message = format(u"ERROR: Couldn't attach to database:\n' %s'.", masked.data());
    } else {
        message = u"ERROR: Couldn't attach to database - no database name has been defined.";
    }
    TChar composed[512];
    tlDB_getErrorText(composed, message.c_str(), 511, result);
    tlDialog_openMessageBox(MSGBOX_ERROR, composed, MSGBOX_ICON_Warning);
}

// A data source is named without "DSN=" wherever a caller sees its name;
// a name stored with it (earlier versions handed it back so) is the same
// data source.
const TChar* const kDataSourcePrefix = u"DSN=";

// "dsn=Plant" and "Plant" both give "Plant". The prefix alone gives an empty name, which
// tlDB_attachDatabase rejects.
U16 dataSourceName(const U16& name)
{
    return beginsNoCase(name, kDataSourcePrefix) ? name.substr(tlTChar_strlen(kDataSourcePrefix)) : name;
}

}  // namespace

// Normalises the name, closes the current connection, picks a data source or a File DSN, and
// passes both connect strings to tlDBWin_attachDatabaseAsW. Failures are shown to the user here,
// so callers need not repeat the message; a refusal in one of the driver questions returns the
// error without a further box.
int tlDB_attachDatabase(const TChar* name, const TChar* searchText)
{
    U16 given = text(name);
    // Noted before the prefix is stripped, as the next line loses it. A name stored with "DSN=" is
    // attached as a data source even when a search text is given.
    bool storedDataSource = beginsNoCase(given, kDataSourcePrefix);
    given = dataSourceName(given);
    // Tested before the disconnect, so an empty name leaves an existing connection open.
    if (given.empty()) {
        showAttachFailure(given, TLLIB_ERROR);
        return TLLIB_ERROR;
    }
    // The old connection is closed before the File DSN is looked for. When the search, a question
    // or the attach then fails, there is no active database, and the former one is not restored.
    if (tlDBWin_isConnected())
        tlDBWin_disconnectDatabase();
    if (given.size() > 511)
        given.resize(511);
    // With a search text the name is a File DSN's, found along it; without,
    // a data source's.
    ConnectStrings connect = dataSourceConnect(given);
    if (searchText && *searchText && !storedDataSource) {
        TChar path[256] = {0};
        if (tlDB_findFileDSN(path, given.c_str(), searchText) != 0) {
            warnFileDSNNotFound(given, searchText);
            return TLLIB_ERROR;
        }
        bool allowed = fileDSNAllowsAttach(path, searchText);
        // Composed after the check, because fileDSNAllowsAttach may have put another path in place
        // of the one found.
        connect = fileDSNConnect(path);
        if (!allowed)
            return TLLIB_ERROR;
    }
    int result = tlDBWin_attachDatabaseAsW(connect.toDriver.c_str(), connect.shown.c_str());
    if (result != 0)
        showAttachFailure(given, result);
    return result;
}

// The narrow form of tlDB_attachDatabase, with name as both input and output. searchText must not
// be null, but may be empty to ask for a data source; nameSize is the capacity of name including
// the terminator.
int tlDB_attachDatabaseA(char* name, int nameSize, const char* searchText)
{
    if (!name || !searchText || nameSize <= 0)
        return TLLIB_ERROR;
    int status = tlDB_attachDatabase(tlConv_fromNarrow(name).c_str(), tlConv_fromNarrow(searchText).c_str());
    // A File DSN's name comes back in the file's own case; a data source's
    // name stays as the caller gave it (with or without "DSN="), so that
    // attaching by it again works. The name is replaced only when the new
    // one fits whole: a cut name would name another database.
    WChar connect[256] = {0};
    tlDBWin_getActiveDatabaseW(connect, nullptr);
    if (status == 0 && !beginsNoCase(connect, kDataSourcePrefix)) {
        char active[256] = {0};
        size_t length = 0;
        // length is assigned inside the condition and relies on && running from left to right.
        // With "Plant" as the active name, length is 5: a nameSize of 6 takes it with its
        // terminator, while 5 leaves the caller's name as it was.
        if (tlDB_getActiveDatabaseA(active) == 0 && std::strcmp(active, name) != 0 &&
            (length = std::strlen(active)) < static_cast<size_t>(nameSize))
            std::memcpy(name, active, length + 1);
    }
    return status;
}

void tlDB_disconnectDatabase() { tlDBWin_disconnectDatabase(); }

bool tlDB_isConnected() { return tlDBWin_isConnected() != 0; }

// out needs 256 units. It is emptied before the connection is looked at, so it holds no old path
// when the error is returned.
int tlDB_getActiveFileDSNPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!tlDBWin_isConnected())
        return TLLIB_ERROR;
    WChar active[256] = {0};
    tlDBWin_getActiveDatabaseW(active, nullptr);
    if (!active[0])
        return TLLIB_ERROR;
    copyLimit(out, 255, active);
    return 0;
}

// A data source gives its name without "DSN=", a File DSN the file's name without folder and
// extension: "DSN=Plant" and "C:\dsn\Plant.dsn" both give "Plant". out needs 256 units and stays
// untouched when there is no active name.
int tlDB_getActiveDatabase(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    WChar active[256] = {0};
    tlDBWin_getActiveDatabaseW(active, nullptr);
    TChar name[256] = {0};
    if (beginsNoCase(active, kDataSourcePrefix))
        copyLimit(name, 255, dataSourceName(active));
    else if (active[0])
        tlFile_parseName(active, nullptr, nullptr, name, nullptr);
    if (!name[0])
        return TLLIB_ERROR;
    copyLimit(out, 255, name);
    return 0;
}

// out must hold 256 bytes, the capacity passed to the conversion, whose status is the result.
int tlDB_getActiveDatabaseA(char* out)
{
    if (!out)
        return TLLIB_ERROR;
    TChar name[256];
    if (tlDB_getActiveDatabase(name) != 0)
        return TLLIB_ERROR;
    return tlConv_toNarrowN(out, 256, name);
}

// Compares with the name tlDB_getActiveDatabase reports, case ignored, after taking a stored
// "DSN=" off the caller's name; both sides are then in the same form.
bool tlDB_isDBActive(const TChar* name)
{
    if (!name || !*name)
        return false;
    TChar active[256];
    if (tlDB_getActiveDatabase(active) != 0)
        return false;
    return sameNoCase(active, dataSourceName(name));
}

// size counts characters without the terminator, so out needs size + 1 units. Without a connect
// string out becomes empty, and the result is 0 in that case too.
int tlDB_getConnectString(TChar* out, int size)
{
    if (!out)
        return 0;
    copyLimit(out, size, text(tlDBWin_getConnectStringW()));
    return 0;
}

// Walks through the ";"-separated items of the completed connect string and takes the value from
// the first item whose beginning equals the key, case ignored. As in tlDB_getConnectString, size
// leaves out the terminator: classifyDriver passes 256 for its 257 units.
int tlDB_getDSNParameterA(TChar* out, const TChar* key, int size)
{
    if (!out || !key || !tlDBWin_isConnected())
        return TLLIB_ERROR;
    WChar completed[1024] = {0};
    tlDBWin_getActiveDatabaseW(nullptr, completed);
    size_t keyLength = tlTChar_strlen(key);
    const TChar* p = completed;
    while (*p) {
        TChar item[256] = {0};
        int used = tlStringToken_getTTokenN(item, p, nullptr, nullptr, nullptr, u";", nullptr, 255);
        // A tokenizer that consumes nothing would leave p in place and the loop running for ever,
        // so this ends the search.
        if (used <= 0)
            break;
        p += used;
        U16 it(item);
        if (it.size() >= keyLength && sameNoCase(it.substr(0, keyLength), U16(key))) {
            // The + 1 steps over the "=". For the key DRIVER (6 characters) and the item
            // "DRIVER=SQL Server" the value starts at index 7 and is "SQL Server". An item no
            // longer than the key has an empty value.
            U16 value = it.size() > keyLength ? it.substr(keyLength + 1) : U16();
            copyLimit(out, size, value);
            return 0;
        }
    }
    return TLLIB_ERROR;
}

int tlDB_getDatabaseDriverName(TChar* out, int size)
{
    if (!out)
        return TLLIB_ERROR;
    return tlDB_getDSNParameterA(out, u"DRIVER", size);
}

// ==== File DSNs ===============================================================================

int tlDB_findFileDSN(TChar* out, const TChar* name, const TChar* searchText)
{
    // Turns the search text into a list of file patterns, lets tlFileList_fromString find the
    // files, and takes the first whose name, without folder and extension, equals the given one.
    // out may be null to ask only whether there is such a file; otherwise it needs 256 units.
    if (!name || !*name || !searchText || !*searchText)
        return TLLIB_ERROR;
    // out starts as the plain name, so a search that finds nothing leaves the name there instead
    // of a path.
    if (out)
        copyLimit(out, 255, name);
    // A folder of the search text stands for every file in it.
    U16 specs;
    const TChar* p = searchText;
    while (*p) {
        TChar member[1024] = {0};
        int used = tlStringToken_getTTokenExtN(member, p, u" \t", u" \t", nullptr, u";", nullptr, u"\"", 1023);
        if (used <= 0)
            break;
        p += used;
        if (!member[0])
            continue;
        U16 spec(member);
        if (spec.back() == u'/' || spec.back() == u'\\')
            spec += u"*";
        else if (tlFile_dirExists(member))
            spec += u"/*";
        if (!specs.empty())
            specs += u";";
        // Quoted again, since the tokenizer removed the caller's quotes and a blank or ";" inside
        // a path would otherwise split it.
        specs += u"\"" + spec + u"\"";
    }
    StringList* files = nullptr;
    // A list may have been handed out although the call reports an error, so it is destroyed on
    // this way out as well.
    if (specs.empty() || tlFileList_fromString(&files, specs.c_str()) != 0 || !files) {
        if (files)
            mdlStringList_destroy(files);
        return TLLIB_ERROR;
    }
    int status = TLLIB_ERROR;
    int count = mdlStringList_size(files);
    // The status in the loop condition stops at the first match, so the order of the search text
    // decides between files of the same name in several folders.
    for (int i = 0; i < count && status != 0; ++i) {
        const WChar* path = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&path, &info, files, i) != 0 || !path)
            continue;
        TChar base[256] = {0};
        tlFile_parseName(path, nullptr, nullptr, base, nullptr);
        if (tlTChar_strcmpi(base, name) == 0) {
            if (out)
                copyLimit(out, 255, path);
            status = 0;
        }
    }
    mdlStringList_destroy(files);
    return status;
}

// Reads the file line by line and compares keys without case. value is written only when the key
// is found with a non-empty value; size leaves out the terminator, so value needs size + 1 units.
int tlDB_getKeyValueFromFileDSN(TChar* value, const TChar* key, const TChar* path, int size, bool takeLast)
{
    if (!value || !key || !path)
        return TLLIB_ERROR;
    TLTextFile file;
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != 0)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    TChar* line = nullptr;
    while (tlTextFile_getTStringP(&file, &line) == 0) {
        TChar k[512] = {0};
        int used = readKey(k, line);
        if (used > 0 && tlTChar_strcmpi(k, key) == 0) {
            std::vector<TChar> v(1536, 0);
            int got =
                tlStringToken_getTTokenExtN(v.data(), line + used, u" \t", u" \t", nullptr, u"#", nullptr, u"\"", 1535);
            // A key with nothing after "=" does not count as found, and reading goes on to later
            // lines with the same key.
            if (got > 0) {
                copyLimit(value, size, v.data());
                status = 0;
            }
        }
        tlTextFile_freeTString(&line);
        // With takeLast the reading goes on and a later line overwrites the value. For DRIVER=A
        // followed by DRIVER=B the result is A without the flag and B with it.
        if (status == 0 && !takeLast)
            break;
    }
    tlTextFile_freeTString(&line);
    tlTextFile_close(&file);
    return status;
}

// Writes the changed text to a temporary file and copies that over the original once it is
// complete, so a failure while reading or writing leaves the File DSN as it was. A result of 0
// does not mean that the key was there: without add, a file lacking the key also returns 0, and
// *found tells the difference.
int tlDB_setKeyValueInFileDSN(bool* found, const TChar* path, const TChar* key, const TChar* value, bool add)
{
    if (found)
        *found = false;
    if (!path || !key || !value)
        return TLLIB_ERROR;
    TLTextFile in;
    if (tlTextFile_open(&in, path, TLTEXTFILE_OPEN_READ) != 0)
        return TLLIB_ERROR;
    TChar temporary[256] = {0};
    TLTextFile out;
    if (tlFile_getTemporaryFilename(temporary, nullptr, u"tmp") != 0 ||
        tlTextFile_openWriter(&out, temporary, TLTEXTFILE_OPEN_WRITE) != 0) {
        tlTextFile_close(&in);
        // The temporary name may already stand for a file when opening the writer fails, so it is
        // removed whenever there is a name.
        if (temporary[0]) {
            int files = 0, folders = 0;
            tlFile_remove(temporary, 0, false, &files, &folders);
        }
        return TLLIB_ERROR;
    }
    bool written = true;
    bool replaced = false;
    bool appended = false;
    int lines = 0;
    TChar* line = nullptr;
    while (written && tlTextFile_getTStringP(&in, &line) == 0) {
        ++lines;
        TChar k[512] = {0};
        int used = readKey(k, line);
        // Each line with the key is rewritten, not just the first, so repeated keys end up with
        // the same value. The new line takes the caller's spelling of the key and drops a comment
        // that followed the old value.
        if (used > 0 && tlTChar_strcmpi(k, key) == 0) {
            written = tlTextFile_putStringV(&out, u"%s=%s", key, value) == 0;
            replaced = true;
        } else {
            written = tlTextFile_putString(&out, line, 0) == 0;
        }
        tlTextFile_freeTString(&line);
    }
    tlTextFile_freeTString(&line);
    if (written && !replaced && add) {
        written = tlTextFile_putStringV(&out, u"%s=%s\n", key, value) == 0;
        appended = written;
    }
    tlTextFile_close(&in);
    // Closing can be the step that fails, when the last buffered text does not reach the disk. It
    // has to come before the copy, which reads the temporary file by its name.
    if (tlTextFile_close(&out) != 0)
        written = false;
    int status = TLLIB_ERROR;
    // When no line was read and none was added there is nothing to copy, and the original is left
    // alone with an error. An empty file with add set passes, as the appended line is its content.
    if (written && (lines > 0 || appended)) {
        // tlFile_copy takes the destination first: the temporary file replaces the original.
        status = tlFile_copy(path, temporary, 0, true);
        if (status == 0) {
            int files = 0, folders = 0;
            tlFile_remove(temporary, 0, true, &files, &folders);
            if (found)
                *found = replaced || appended;
            return 0;
        }
    }
    int files = 0, folders = 0;
    tlFile_remove(temporary, 0, false, &files, &folders);
    return status;
}

namespace {
// The new File DSN's path. The host of these builds has no file dialog, so
// the proposed name (beside the old File DSN) is taken as the choice.
// 0 and the path; 0x8000 when no path can be had.
// Asks for the new File DSN with the library's picker, proposing the given
// name in the search text's folder; 0 and the chosen path (at most 255
// characters), else 0x8000.
int chooseNewFileDSN(TChar* path, const TChar* proposed, const TChar* searchText)
{
    // path is written only after a choice was made, so a cancelled dialog leaves it as it was. It
    // needs 256 units.
    if (!proposed || !*proposed)
        return TLLIB_ERROR;
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    // Fills one fixed field of the dialog's parameters, cut to capacity - 1 characters and
    // terminated; a null value, such as a missing search text, leaves the field empty.
    auto put = [](WChar* field, size_t capacity, const TChar* value) {
        size_t n = 0;
        for (; value && value[n] && n + 1 < capacity; ++n)
            field[n] = value[n];
        field[n] = 0;
    };
    params.openMode = FILEOPEN_MODE_CREATE;  // a new file is named
    put(params.defaultName, MAXFILELENGTH, proposed);
    put(params.defaultFilter, MAXFILELENGTH, u"*.dsn");
    put(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.dsn,ODBC File Data Sources [*.dsn]");
    put(params.defaultDir, MAXFILELENGTH, searchText);
    put(params.dirCfgVar, FILEOPEN_CFGVAR_LENGTH, u"_TRELVAMOND_FILEDSN_DIR");
    put(params.title, FILEOPEN_TITLE_LENGTH, u"Create New File Data Source Name (DSN)");
    TChar chosen[TLDIALOG_PATH_LENGTH] = {0};
    if (tlDialog_requestSingleFileExt(chosen, &params) != 0 || !chosen[0])
        return TLLIB_ERROR;
    copyLimit(path, 255, chosen);
    return 0;
}
}  // namespace

int tlDB_rewriteFileDSNDriver(bool* attach, TChar* newPath, const TChar* oldPath, TChar* connect,
                              const TChar* searchText, const TChar* driverName)
{
    // *attach and the result go together: true with 0, false with an error. jetFileDSNAllowsAttach
    // relies on this and returns the flag as its own answer. newPath needs 256 units and connect,
    // when given, room for "DSN=" and that path.
    if (!attach)
        return TLLIB_ERROR;
    *attach = true;
    if (!newPath || !oldPath || !*oldPath || !driverName) {
        *attach = false;
        return TLLIB_ERROR;
    }
    TChar device[256], directory[256], name[256], extension[256];
    tlFile_parseName(oldPath, device, directory, name, extension);
    // The proposal stands beside the old file: "Plant.dsn" becomes "Plant (ACE).dsn" in the same
    // folder.
    U16 proposedName = format(u"%s (ACE)", name);
    TChar proposed[256];
    tlFile_buildName(proposed, device, directory, proposedName.c_str(), extension);
    newPath[0] = 0;
    int status = chooseNewFileDSN(newPath, proposed, searchText);
    // When the user picks the old File DSN itself there is nothing to copy, and its driver entry
    // is changed in place.
    if (status == 0 && tlTChar_strcmp(newPath, oldPath) != 0)
        status = tlFile_copy(newPath, oldPath, 0, true);
    if (status == 0) {
        if (connect)
            tlTChar_sprintf(connect, u"DSN=%s", newPath);
        // The key is replaced but not added, so a file without a DRIVER line stays as it is and
        // still counts as success. The JET check gets here only after it has read a DRIVER key
        // from the old file.
        status = tlDB_setKeyValueInFileDSN(nullptr, newPath, u"DRIVER", driverName, false);
    }
    if (status != 0) {
        *attach = false;
        return TLLIB_ERROR;
    }
    return 0;
}

// ==== error messages ===============================================================================

int tlDB_getErrorText(TChar* out, const TChar* callerText, int size, int status)
{
    // Joins the caller's text with the database's error. The text is composed apart from out, so
    // callerText may be the same buffer. size leaves out the terminator, and a message that is cut
    // still returns 0.
    if (!out)
        return TLLIB_ERROR;
    U16 composed = text(callerText);
    // A status of zero or less adds nothing. A positive one adds the recorded message when there
    // is one, and otherwise the bare number, as in "code: 1234."
    if (status > 0) {
        composed += format(u"\n\n%s ", u"The database server returned the following error");
        WChar recorded[1028] = {0};
        if (tlDBWin_getErrorTextExW(recorded, 1028, status) && recorded[0])
            composed += format(u"message:\n\n%s", recorded);
        else
            composed += format(u"code: %d.", status);
    }
    copyLimit(out, size, composed);
    return 0;
}

int tlDB_showError(const TChar* callerText, int status)
{
    TChar composed[1024];
    tlDB_getErrorText(composed, callerText, 1023, status);
    tlDialog_openMessageBox(MSGBOX_WARNING, composed, MSGBOX_ICON_Warning);
    return 0;
}

// Uses the listing of the tables as a probe and throws the list away. errorText is written only on
// failure.
bool tlDB_isReadable(TChar* errorText)
{
    StringList* list = nullptr;
    int status = tlDB_describeDatabase(&list);
    if (status == 0) {
        mdlStringList_destroy(list);
        return true;
    }
    writeError(errorText, u"ERROR: Could not read from the active database.\n", status);
    return false;
}

// ==== statements and cursors ===========================================================================

int tlDB_processSQL(const TChar* statement)
{
    if (!statement || !*statement)
        return TLLIB_ERROR;
    return tlDBWin_processSQLW(statement);
}

// The values travel apart from the statement text, one for each parameter marker. No types are
// passed here, whereas tlDB_insertRowBySqlData hands over those of its columns.
int tlDB_processSQLParams(const TChar* statement, const TChar* const* values, int count)
{
    if (!statement || !*statement)
        return TLLIB_ERROR;
    return tlDBWin_processSQLParamsW(statement, values, nullptr, count);
}

int tlDB_openCursorWithID(UInt16* id, const TChar* select)
{
    if (!id || !select)
        return TLLIB_ERROR;
    return tlDBWin_openCursorWithIDW(id, select);
}

int tlDB_openCursorWithParams(UInt16* id, const TChar* select, const TChar* const* values, int count)
{
    if (!id || !select)
        return TLLIB_ERROR;
    return tlDBWin_openCursorWithParamsW(id, select, values, nullptr, count);
}

// tlDBWin_fetchRowByIDW answers non-zero for a row, which is turned round here: 0 means a row was
// read, 1 that there is none or that row is null. A reading loop therefore runs while the result
// is 0.
int tlDB_fetchRowByID(MS_sqlda* row, UInt16 id)
{
    if (!row)
        return 1;
    return tlDBWin_fetchRowByIDW(row, id) ? 0 : 1;
}

int tlDB_closeCursorByID(UInt16 id) { return tlDBWin_closeCursorWithID(id) ? 0 : TLLIB_ERROR; }

// Releases what the descriptor holds, not the structure itself, which may be a local variable as
// in tlDB_getNumTableRows.
int tlDB_freeSQLDADescriptor(MS_sqlda* descriptor)
{
    if (!descriptor)
        return TLLIB_ERROR;
    tlDBWin_freeSQLDADescriptorW(descriptor);
    return 0;
}

// ==== tables ==========================================================================================

int tlDB_describeDatabase(StringList** list)
{
    if (!list)
        return TLLIB_ERROR;
    WChar** names = nullptr;
    int count = 0;
    if (!tlDBWin_describeDatabaseW(&names, &count))
        return TLLIB_ERROR;
    // The array of names is freed whether or not the list could be made. The list belongs to the
    // caller, who destroys it with mdlStringList_destroy; on failure *list is not written.
    StringList* made = tlStringList_createFromStringsArray(names, count, 6);
    tlDBWin_freeStringsArrayW(names, count);
    if (!made)
        return TLLIB_ERROR;
    *list = made;
    return 0;
}

int tlDB_describeTable(MS_sqlda* columns, const TChar* table)
{
    if (!columns)
        return TLLIB_ERROR;
    // Names without a blank go straight through, and so does a null. For a name with one the
    // quoting style of the server is not known here, so three are tried in turn: [Pipe Runs],
    // "Pipe Runs" and 'Pipe Runs'. The first that works ends the search, and the status of the
    // last is returned when none does.
    if (!table || !tlTChar_strchr(table, u' '))
        return tlDBWin_describeTableW(columns, table);
    U16 name(table);
    int status = describeAs(columns, u"[" + name + u"]");
    if (status == 0)
        return 0;
    status = describeAs(columns, u"\"" + name + u"\"");
    if (status == 0)
        return 0;
    return describeAs(columns, u"'" + name + u"'");
}

bool tlDB_findTable(const TChar* table) { return tlDBWin_findTableW(table) != 0; }

// Returns 0 for an empty table and -1 when the count could not be had. tlDB_renameTable depends on
// telling the two apart before it drops a table.
int tlDB_getNumTableRows(const TChar* table)
{
    U16 name = sqlName(table);
    if (name.empty())
        return -1;
    UInt16 id = 0;
    if (tlDB_openCursorWithID(&id, format(u"SELECT COUNT (*) FROM %s;", name.c_str()).c_str()) != 0)
        return -1;
    int count = -1;
    MS_sqlda row;
    // The row is freed below even when the fetch failed, so its pointers must be null from the
    // start.
    std::memset(&row, 0, sizeof row);
    if (tlDB_fetchRowByID(&row, id) == 0 && row.numColumns > 0 && row.value && row.value[0])
        count = tlTChar_atoi(row.value[0]);
    tlDB_closeCursorByID(id);
    tlDB_freeSQLDADescriptor(&row);
    return count;
}

// Builds one CREATE TABLE statement from the descriptor, such as CREATE TABLE Pipe (ID INTEGER NOT
// NULL,Name VARCHAR(40)), and runs it. errorText is filled when the server refuses the statement;
// a missing argument or an unusable name returns the error without a text.
int tlDB_createTableFromSqlData(const TChar* table, MS_sqlda* columns, TChar* errorText)
{
    if (!table || !columns)
        return TLLIB_ERROR;
    U16 name = sqlName(table);
    if (name.empty())
        return TLLIB_ERROR;
    DriverClass cls = classifyDriver();
    U16 sql = format(u"CREATE TABLE %s (", name.c_str());
    // The flag marks the first column written, not index 0. If column 0 has a type that is left
    // out, testing the index would put a comma straight after the bracket.
    bool first = true;
    for (int i = 0; i < columns->numColumns; ++i) {
        // The arrays of the descriptor may each be null. Without type codes the type is 0, for
        // which typeText has no case, and the column is left out.
        int type = columns->type ? columns->type[i] : 0;
        int p = columns->precision ? columns->precision[i] : 0;
        int s = columns->scale ? columns->scale[i] : 0;
        U16 typeWord;
        if (!typeText(type, p, s, cls, typeWord))
            continue;
        if (typeWord.size() > 63)
            typeWord.resize(63);
        // Only an explicit 0 adds NOT NULL; other values, or no array at all, leave the column
        // open to nulls.
        if (columns->nullable && columns->nullable[i] == 0)
            typeWord += u" NOT NULL";
        U16 column = sqlName(columns->name ? columns->name[i] : nullptr);
        if (column.empty())
            return TLLIB_ERROR;
        sql += format(u"%s%s %s", first ? u"" : u",", column.c_str(), typeWord.c_str());
        first = false;
    }
    sql += u")";
    int status = tlDB_processSQL(sql.c_str());
    if (status != 0)
        writeError(
            errorText,
            format(u"Error:  Couldn't create the table '%s' using the SQL statement:\n '%s'", table, sql.c_str()),
            status);
    return status;
}

// Composes an INSERT with one marker for each column and passes the values as parameters, so
// quotes inside a value need no escaping. Empty values follow the column type: an INTEGER becomes
// 0, a VARCHAR stays empty text and a DATE becomes NULL.
int tlDB_insertRowBySqlData(MS_sqlda* row, const TChar* table, TChar* errorText)
{
    if (!row || !table)
        return TLLIB_ERROR;
    U16 name = sqlName(table);
    if (name.empty() || row->numColumns <= 0 || !row->name)
        return TLLIB_ERROR;
    U16 columns, markers, refused;
    std::vector<U16> texts;
    std::vector<bool> isNull;
    for (int i = 0; i < row->numColumns; ++i) {
        U16 column = sqlName(row->name[i]);
        if (column.empty())
            return TLLIB_ERROR;
        int type = row->type ? row->type[i] : 0;
        U16 value = text(row->value ? row->value[i] : nullptr);
        bool null = false;
        if (isNumberType(type)) {
            // The first value that is not a number is remembered and later ones do not replace it,
            // so the message names the leftmost column at fault. The loop still runs to its end,
            // but the statement is not sent.
            if (value.empty())
                value = u"0";
            else if (!tlDBWin_readsAsNumber(value) && refused.empty())
                refused = format(u"The value '%s' of the column '%s' is not a number.", value.c_str(), row->name[i]);
        } else if (!isTextType(type) && type != 0 && value.empty()) {
            null = true;  // dates, times, binary data
        }
        columns += format(i == 0 ? u"%s" : u", %s", column.c_str());
        markers += i == 0 ? u"?" : u", ?";
        texts.push_back(value);
        isNull.push_back(null);
    }
    U16 statement = format(u"INSERT INTO %s (%s) VALUES (%s);", name.c_str(), columns.c_str(), markers.c_str());
    int status;
    if (!refused.empty()) {
        // The value is refused, never pasted into the statement.
        status = TLLIB_ERROR;
        // Recorded under the same status that is returned, so that writeError below can find the
        // text and show it like an error of the server.
        tlDBWin_recordErrorTextW(TLLIB_ERROR, refused.c_str());
    } else {
        std::vector<const WChar*> values;
        std::vector<Int16> types;
        for (size_t i = 0; i < texts.size(); ++i) {
            // The pointers are taken in a second loop, when texts no longer grows. Taken while it
            // was being filled, they could be left dangling as the vector moved its strings.
            values.push_back(isNull[i] ? nullptr : texts[i].c_str());
            // Without type codes the values are passed as type 12, VARCHAR.
            types.push_back(row->type ? row->type[i] : 12);
        }
        status =
            tlDBWin_processSQLParamsW(statement.c_str(), values.data(), types.data(), static_cast<int>(values.size()));
    }
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't insert into table '%s'", table), status);
    return status;
}

// Removes rows and keeps the table. The condition goes into the statement as it stands and has to
// bring its own WHERE: "WHERE ID=5" gives DELETE FROM Pipe WHERE ID=5; and a null or empty
// condition removes all rows.
int tlDB_deleteTable(const TChar* table, const TChar* condition, TChar* errorText)
{
    U16 name = sqlName(table);
    if (name.empty())
        return TLLIB_ERROR;
    int status = tlDB_processSQL(format(u"DELETE FROM %s %s;", name.c_str(), condition ? condition : u"").c_str());
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't clear table '%s'", table), status);
    return status;
}

int tlDB_dropTable(const TChar* table, TChar* errorText)
{
    U16 name = sqlName(table);
    if (name.empty())
        return TLLIB_ERROR;
    int status = tlDB_processSQL(format(u"drop table %s;", name.c_str()).c_str());
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't drop table '%s'", table), status);
    return status;
}

int tlDB_dropColumnFromTable(const TChar* table, const TChar* column, TChar* errorText)
{
    U16 name = sqlName(table), col = sqlName(column);
    if (name.empty() || col.empty())
        return TLLIB_ERROR;
    int status = tlDB_processSQL(format(u"alter table %s drop %s;", name.c_str(), col.c_str()).c_str());
    // The message shows the names as the caller gave them, not in the quoted form used in the
    // statement.
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't drop column '%s' from table '%s'", column, table), status);
    return status;
}

// errorText is handed to the copy and, when that fails, written again here with the names of both
// tables and the error belonging to the status. It may be null.
int tlDB_copyTable(const TChar* destination, const TChar* source, const TChar* longTextType, TChar* errorText)
{
    if (!destination || !source)
        return TLLIB_ERROR;
    int status = tlDBWin_copyTableW(destination, source, longTextType, errorText);
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't copy table '%s' to '%s'", source, destination), status);
    return status;
}

// Tries RENAME TABLE, then ALTER TABLE, and last a copy followed by dropping the old table. Each
// step runs only when the one before failed, and the message at the end reports the status of the
// last one tried.
int tlDB_renameTable(const TChar* newName, const TChar* oldName, const TChar* longTextType, TChar* errorText)
{
    U16 to = sqlName(newName), from = sqlName(oldName);
    if (to.empty() || from.empty())
        return TLLIB_ERROR;
    int status = tlDB_processSQL(format(u"RENAME TABLE %s to %s;", from.c_str(), to.c_str()).c_str());
    // Servers without RENAME TABLE (PostgreSQL, SQLite) rename with ALTER
    // TABLE, which keeps the columns as they are; a copy would have to
    // re-create them and fails on names the server reserves ("User").
    if (status != 0)
        status = tlDB_processSQL(format(u"ALTER TABLE %s RENAME TO %s;", from.c_str(), to.c_str()).c_str());
    if (status != 0) {
        // Counted before the copy, to have a figure to hold the new table against.
        int rows = tlDB_getNumTableRows(oldName);
        status = tlDB_copyTable(newName, oldName, longTextType, nullptr);
        if (status == 0) {
            int copied = tlDB_getNumTableRows(newName);
            // The test for a negative count matters when both counts fail: -1 equals -1, and the
            // old table would be dropped unchecked. With 120 rows before and 118 after, both
            // tables stay and the result is an error.
            if (rows < 0 || copied != rows) {
                // The old table stays unless the copy holds all of its rows.
                tlDBWin_recordErrorTextW(TLLIB_ERROR,
                                         format(u"The copy '%s' holds %d rows where '%s' holds %d; '%s' was kept.",
                                                newName, copied, oldName, rows, oldName)
                                             .c_str());
                status = TLLIB_ERROR;
            } else {
                // If the drop fails its status becomes the result, and the data then stands under
                // both names.
                status = tlDB_dropTable(oldName, nullptr);
            }
        }
    }
    if (status != 0)
        writeError(errorText, format(u"Error:  Couldn't rename table '%s' to '%s'", oldName, newName), status);
    return status;
}
