// tlDBWin: the process's one ODBC connection over unixODBC.
#include "tlDBWin.h"

#include <strings.h>

#include <linux/magic.h>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <exception>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostStrings.h"
#include "kvConv.h"
#include "msDialog.h"
#include "tlDBWorkbook.h"
#include "winRegistry.h"

namespace {

typedef std::u16string U16;
typedef std::u16string_view U16View;

// ---- text conversions ----------------------------------------------------------------------
// All through the utility library's conversions (kvConv).

std::string toUtf8(U16View text) { return kvConv_toUTF8(text); }
U16 fromUtf8(std::string_view text) { return kvConv_fromUTF8(text); }
U16 fromNarrow(const char* text) { return kvConv_fromNarrow(text); }
std::string toNarrow(U16View text) { return kvConv_toNarrow(text); }

// Null reads as an empty string, which lets the entry points pass optional texts on without a test
// of their own.
U16 wide(const WChar* text) { return text ? U16(text) : U16(); }

// The buffers of this interface have the sizes its header states and their
// texts are cut to fit, as it promises: at a whole character, the result of
// the cut is not an error here.
void copyCut(WChar* out, size_t capacity, U16View text) { kvConv_copyN(out, capacity, text); }
// Converted to narrow text before the cut, so capacity counts bytes of the code page and not
// UTF-16 units.
void copyCutNarrow(char* out, size_t capacity, U16View text) { kvConv_copyNarrowN(out, capacity, toNarrow(text)); }

WChar* heapCopy(U16View text)
{
    // calloc supplies the terminating zero. The memory is released with std::free, by
    // freeDescriptor or by the functions that free string arrays. Null when memory runs out.
    WChar* p = static_cast<WChar*>(std::calloc(text.size() + 1, sizeof(WChar)));
    if (p)
        std::copy(text.begin(), text.end(), p);
    return p;
}

char* heapCopyNarrow(std::string_view text)
{
    char* p = static_cast<char*>(std::calloc(text.size() + 1, 1));
    if (p)
        std::memcpy(p, text.data(), text.size());
    return p;
}

// Names and keys are compared as the host compares names.
bool startsNoCase(U16View text, U16View prefix)
{
    return text.size() >= prefix.size() && hostStrings_equalNoCase(text.substr(0, prefix.size()), prefix);
}

U16 trimBlanks(U16View text)
{
    // A carriage return is removed at the end alone, where a CR LF line leaves one; at the front
    // only spaces and tabs go.
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t' || text[e - 1] == u'\r'))
        --e;
    return U16(text.substr(b, e - b));
}

U16 decimal(long long n)
{
    std::string s = std::to_string(n);
    return U16(s.begin(), s.end());
}

// Fills "%s" and "%d" of a message format (and "%%") in order; the layer's
// messages use nothing else.
struct FmtArg
{
    U16 text;
    // Each constructor turns its argument into text at once, so fmt can treat "%s" and "%d" alike;
    // a null pointer shows up as "(null)" in the message.
    FmtArg(U16View s) : text(s) {}
    FmtArg(const U16& s) : text(s) {}
    FmtArg(const char16_t* s) : text(s ? s : u"(null)") {}
    FmtArg(int n) : text(decimal(n)) {}
};

U16 fmt(U16View format, std::initializer_list<FmtArg> args)
{
    // The text put in for an argument is not scanned again, so a table named "a%sb" comes out
    // unchanged. A placeholder without an argument is copied as it stands. "%s(%d)" with CHAR and
    // 8 gives "CHAR(8)".
    U16 out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            char16_t k = format[i + 1];
            if (k == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if ((k == u's' || k == u'd') && arg != args.end()) {
                out += arg->text;
                ++arg;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Debugger output: the statements the table functions generate. Written to
// standard error when TRELVAMOND_DEBUG_OUTPUT is set.
void debugOutput(U16View text)
{
    if (std::getenv("TRELVAMOND_DEBUG_OUTPUT")) {
        std::string s = toUtf8(text);
        std::fwrite(s.data(), 1, s.size(), stderr);
    }
}

// ---- connect strings -------------------------------------------------------------------

struct ConnectItem
{
    // For "Database={a;b}" the key is Database, value is "a;b" and raw is "{a;b}".
    U16 key;
    U16 value;  // without braces
    U16 raw;    // the value as it goes into the driver's text
};

// Splits a connect string by ODBC's rules: items separated by ";", a value in
// braces may hold ";" and doubles "}".
std::vector<ConnectItem> parseConnect(U16View text)
{
    std::vector<ConnectItem> items;
    size_t i = 0;
    while (i < text.size()) {
        // Blanks and empty items are passed over together, so "A=1;; B=2" gives two items.
        while (i < text.size() &&
               (text[i] == u';' || text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
            ++i;
        if (i >= text.size())
            break;
        size_t eq = i;
        while (eq < text.size() && text[eq] != u'=' && text[eq] != u';')
            ++eq;
        ConnectItem item;
        item.key = trimBlanks(text.substr(i, eq - i));
        // A word without "=" still becomes an item, with an empty value. i is left on the
        // semicolon, which the skipping loop above takes at the next round.
        if (eq >= text.size() || text[eq] == u';') {
            i = eq;
            if (!item.key.empty())
                items.push_back(item);
            continue;
        }
        size_t v = eq + 1;
        if (v < text.size() && text[v] == u'{') {
            size_t k = v + 1;
            U16 value;
            bool closed = false;
            while (k < text.size()) {
                if (text[k] == u'}') {
                    // A doubled closing brace is one brace of the value: for "{a}}b};C=1" the
                    // value is "a}b", raw is "{a}}b}", and k ends on the semicolon.
                    if (k + 1 < text.size() && text[k + 1] == u'}') {
                        value += u'}';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                value += text[k++];
            }
            (void)closed;
            item.value = value;
            item.raw = U16(text.substr(v, k - v));
            // Whatever stands between the closing brace and the next semicolon is dropped; raw was
            // taken before this and does not hold it either.
            while (k < text.size() && text[k] != u';')
                ++k;
            i = k;
        } else {
            size_t k = v;
            while (k < text.size() && text[k] != u';')
                ++k;
            item.raw = U16(text.substr(v, k - v));
            item.value = item.raw;
            i = k;
        }
        items.push_back(item);
    }
    return items;
}

bool needsBraces(U16View value)
{
    if (value.empty())
        return false;
    // Blanks at the ends and the characters with a meaning in a connect string need braces to
    // survive: without them the value "a;b" would be read back as "a".
    if (value.front() == u' ' || value.back() == u' ')
        return true;
    return value.find_first_of(u";{}=") != U16View::npos;
}

U16 braceIfNeeded(U16View value)
{
    if (!needsBraces(value))
        return U16(value);
    U16 out = u"{";
    // The closing brace alone is doubled, as it is what ends a braced value: "a}b" becomes
    // "{a}}b}", which parseConnect reads back as "a}b".
    for (char16_t c : value) {
        out += c;
        if (c == u'}')
            out += u'}';
    }
    out += u'}';
    return out;
}

const ConnectItem* findItem(const std::vector<ConnectItem>& items, U16View key)
{
    // The first item with the key wins. The result points into items, so it holds only until that
    // vector is changed.
    for (const auto& item : items)
        if (hostStrings_equalNoCase(item.key, key))
            return &item;
    return nullptr;
}

U16 maskPasswords(U16View text)
{
    // Copies the text and puts four asterisks where the value of a password key stood:
    // "UID=me;PWD=abc;" becomes "UID=me;PWD=****;". The number of asterisks is fixed and says
    // nothing of the length; an empty value stays empty.
    U16 out;
    size_t i = 0;
    while (i < text.size()) {
        bool atItem = i == 0 || text[i - 1] == u';' || text[i - 1] == u' ' || text[i - 1] == u'\n';
        size_t keyLength = 0;
        if (atItem) {
            if (startsNoCase(text.substr(i), u"PWD="))
                keyLength = 4;
            else if (startsNoCase(text.substr(i), u"Password="))
                keyLength = 9;
        }
        if (keyLength == 0) {
            out += text[i++];
            continue;
        }
        out += text.substr(i, keyLength);
        size_t k = i + keyLength;
        // A braced value is followed to its real end, doubled braces stepped over as in
        // parseConnect, so a semicolon inside the braces does not end the masking early.
        if (k < text.size() && text[k] == u'{') {
            ++k;
            while (k < text.size()) {
                if (text[k] == u'}') {
                    if (k + 1 < text.size() && text[k + 1] == u'}') {
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                ++k;
            }
        } else {
            while (k < text.size() && text[k] != u';' && text[k] != u'\'' && text[k] != u'\n')
                ++k;
        }
        if (k > i + keyLength)
            out += u"****";
        i = k;
    }
    return out;
}

// ---- files --------------------------------------------------------------------------------

// A path of the layer's callers as the file system takes it ("\" read as "/").
std::string filePath(U16View path)
{
    U16 p(path);
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return toNarrow(p);
}

bool readFileBytes(U16View path, std::string& bytes)
{
    FILE* f = std::fopen(filePath(path).c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return true;
}

// Text of a file as a Windows text-mode stream reads it: "\r\n" becomes
// "\n"; UTF-8 (with or without its mark) or the locale's code page.
bool readTextFile(U16View path, U16& text)
{
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    std::string lf;
    lf.reserve(bytes.size());
    // A CR goes only when an LF follows it directly; a lone CR stays in the text.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            lf += bytes[i];
    // Bytes that form valid UTF-8 are read as UTF-8, mark or no mark; the code page is used for
    // the rest.
    text = kvConv_isUTF8(lf) ? fromUtf8(lf) : fromNarrow(lf.c_str());
    return true;
}

// The items of a File DSN: "key = value" lines, "#" starts a comment (not
// inside double quotes), a value in double quotes has them removed,
// "[section]" lines are passed over. A line may also hold connect-string
// items ("KEY={value};KEY=value;"), as templates written for connect
// strings do.
bool readFileDSNItems(U16View path, std::vector<ConnectItem>& items)
{
    U16 text;
    if (!readTextFile(path, text))
        return false;
    size_t start = 0;
    // For the last line end is the size of the text, so start = end + 1 goes past it and ends the
    // loop. A file that ends in a line feed has one more, empty line here, which is skipped below.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == U16::npos)
            end = text.size();
        U16View raw = U16View(text).substr(start, end - start);
        start = end + 1;
        U16 line;
        bool quoted = false;
        // The double quotes stay in the line for now and only protect a "#": the line NAME = "a#b"
        // # note is cut after the closing quote.
        for (char16_t c : raw) {
            if (c == u'"')
                quoted = !quoted;
            if (c == u'#' && !quoted)
                break;
            line += c;
        }
        line = trimBlanks(line);
        // A line that begins with a semicolon is passed over whole, as a section line is.
        if (line.empty() || line[0] == u'[' || line[0] == u';')
            continue;
        for (ConnectItem item : parseConnect(line)) {
            item.key = trimBlanks(item.key);
            U16 value = trimBlanks(item.value);
            // Quotes come off only as a pair around the whole value; a single one at either end is
            // kept as part of it.
            if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
                value = value.substr(1, value.size() - 2);
            item.value = value;
            // raw is built anew from the cleaned value, since the one made by parseConnect still
            // has the quotes and outer blanks.
            item.raw = braceIfNeeded(value);
            if (!item.key.empty())
                items.push_back(item);
        }
    }
    return true;
}

// ---- the connection --------------------------------------------------------------------

struct ColumnInfo
{
    // The name is UTF-8 as the driver returned it; fillDescriptor converts it to the form the
    // caller asked for.
    std::string name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
};

// A cursor stands one row ahead: values holds the row that the next fetch will hand out, so eof is
// known before anyone asks for it. The columns are described even when there are no rows, which
// describeTable relies on. The object owns its statement handle.
struct Cursor
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::vector<ColumnInfo> columns;
    std::vector<std::string> values;  // the current row, UTF-8
    std::vector<bool> valid;          // false: the value could not be read
    bool eof = true;
    int failure = 0;  // status of an error met while moving
    int fillFailure = 0;
    ~Cursor()
    {
        if (stmt != SQL_NULL_HSTMT) {
            SQLFreeStmt(stmt, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
};

// ---- a SQLite database's journal ---------------------------------------------------------
// A SQLite database attached for writing commits through a write-ahead log
// with synchronous FULL while it is attached. A commit appends its pages to
// the log and flushes the log once before it returns, so a committed
// transaction survives a crash of the process or of the machine exactly as
// with the rollback journal, which flushes the journal, its folder and the
// database at every commit (the driver's own default, synchronous NORMAL,
// would not make a log's commits durable, hence FULL). The log's index is
// shared memory, which only connections on one machine see: a database on
// a file system that is not known to be local keeps its rollback journal.
// At detach the database returns to the rollback journal (the log is
// copied into it and removed), so the file other programs open, copy or
// read from a read-only folder is the plain database it was. A data source
// that names its own JournalMode or SyncPragma keeps what it names.

// The first column of the first row of a statement's result, "" when there
// is none.
std::string firstValue(SQLHDBC dbc, std::string statement, SQLUSMALLINT column = 1)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
        return std::string();
    std::string value;
    char text[4096] = {0};
    SQLLEN length = 0;
    // Every way of failing gives the same empty string: a refused statement, no row, a NULL (its
    // length is negative) or a text that does not fit the buffer. Callers that need an answer
    // compare it with the one they expect, so a failure counts as no.
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(statement.data()), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(stmt)) &&
        SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_CHAR, text, sizeof text, &length)) && length >= 0 &&
        static_cast<size_t>(length) < sizeof text)
        value.assign(text, static_cast<size_t>(length));
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return value;
}

// File systems whose files only this machine writes (statfs magic numbers;
// ext2 to ext4 share theirs).
const unsigned long kLocalFileSystems[] = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, TMPFS_MAGIC, F2FS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC,
};

bool onLocalFileSystem(const std::string& path)
{
    struct statfs info = {};
    // An empty path, as a memory database has, and a path that cannot be examined both count as
    // not local, so the rollback journal stays.
    if (path.empty() || statfs(path.c_str(), &info) != 0)
        return false;
    for (unsigned long magic : kLocalFileSystems)
        if (static_cast<unsigned long>(info.f_type) == magic)
            return true;
    return false;
}

// Switches the main database of a SQLite connection to the write-ahead log
// with synchronous FULL; true when the log is in use.
bool enterWriteAheadLog(SQLHDBC dbc)
{
    // PRAGMA database_list: seq, name, file ("" for a memory database).
    if (!onLocalFileSystem(firstValue(dbc, "PRAGMA database_list;", 3)))
        return false;
    // Set first and then read back, where 2 is SQLite's number for FULL. If the setting did not
    // take, the journal is not touched, because a log without FULL would lose the durability
    // described above.
    firstValue(dbc, "PRAGMA synchronous = FULL;");
    if (firstValue(dbc, "PRAGMA synchronous;") != "2")
        return false;
    return strcasecmp(firstValue(dbc, "PRAGMA journal_mode = WAL;").c_str(), "wal") == 0;
}

// Back to the rollback journal; while another connection still has the
// database open it stays in the log, and the last one to detach switches.
void leaveWriteAheadLog(SQLHDBC dbc) { firstValue(dbc, "PRAGMA journal_mode = DELETE;"); }

// ---- SQLite's extension loading ------------------------------------------------------
// The SQLite ODBC driver switches extension loading on for every database it
// opens (for its own LoadExt key), and that lets any statement, a report
// query or a view stored in the database, run load_extension('<library>')
// and so load any library into the process. Every SQLite database opened in
// the process gets a load_extension function of its own that refuses: it
// takes the place of SQLite's, whatever the driver switches on afterwards.

void refuseLoadExtension(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_error(context, "load_extension is not allowed: no statement may load a library.", -1);
}

// Run by SQLite as each database is opened; a failure fails the opening.
int replaceLoadExtension(sqlite3* database, const char**, const sqlite3_api_routines*)
{
    // -1 registers the function for any number of arguments, so the calls with and without an
    // entry point name both end in the refusal.
    return sqlite3_create_function_v2(database, "load_extension", -1, SQLITE_UTF8, nullptr, refuseLoadExtension,
                                      nullptr, nullptr, nullptr);
}

// The entry SQLite runs for every database opened in the process, in the
// form sqlite3_auto_extension takes.
typedef void (*AutoExtension)();
// Registering and withdrawing must name the same pointer, and both take it from here.
AutoExtension loadExtensionReplacer() { return reinterpret_cast<AutoExtension>(replaceLoadExtension); }

// Holds the process's one connection and all that is known about it; the rest of the code reaches
// it through db(). The environment handle outlives single connections, while dbc, the cursors and
// the fields about the driver come and go with attach and detach. The cursors in the map are owned
// by it and deleted by tlDBWin_closeCursorWithID or detach.
class Connection
{
public:
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::map<UInt16, Cursor*> cursors;
    // These three fields produce cursor ids in chooseId. With the starting values the first cursor
    // gets id 1, and a second one opened beside it gets 2 from the counter.
    UInt16 lastClosed = 1;
    bool lastClosedReusable = true;
    UInt16 counter = 1;
    // active is the text the caller knows the database by, completed the full connect string after
    // the driver filled it in, and driver the name cut out of completed that the driver tests
    // search.
    U16 active;
    U16 completed;
    U16 driver;
    // Holds the latest text for each status number. Neither a success nor a detach clears it, so
    // an entry tells of the last failure with that status and not of the last call.
    std::map<std::string, U16> errors;
    char16_t quote = u'"';
    // The database is SQLite (by the name the driver reports for it).
    bool sqlite = false;
    // SQLite reads "#3" inside a bare name as a parameter, so names holding
    // "#" are quoted there (quoting keeps a SQLite name's identity).
    bool hashNeedsQuotes = false;
    // The attach switched a SQLite database to the write-ahead log.
    bool writeAheadLog = false;
    // SQLite tables found with (true) or without column defaults; kept
    // until a statement runs that may change a table's columns.
    std::map<U16, bool> tablesWithDefaults;
    // SQLite runs replaceLoadExtension for every database opened; withdrawn
    // when the layer goes (its code may be unloaded with the plug-in).
    bool replacingLoadExtension = false;

    ~Connection()
    {
        // Cursors left open are not released; the connection is closed.
        if (dbc != SQL_NULL_HDBC) {
            // The journal is switched back by a statement, so this has to happen before the
            // disconnect.
            if (writeAheadLog)
                leaveWriteAheadLog(dbc);
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
        if (replacingLoadExtension)
            sqlite3_cancel_auto_extension(loadExtensionReplacer());
    }

    bool ensureEnv()
    {
        if (env != SQL_NULL_HENV)
            return true;
        // Before the first database is opened; no connection without it.
        if (!replacingLoadExtension) {
            if (sqlite3_auto_extension(loadExtensionReplacer()) != SQLITE_OK)
                return false;
            replacingLoadExtension = true;
        }
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            // Put back to null so that the next call tries again instead of taking the failed
            // handle for a good one.
            env = SQL_NULL_HENV;
            return false;
        }
        // ODBC 2 behaviour: dates, times and timestamps keep the codes 9, 10
        // and 11 that the table functions know.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0);
        return true;
    }
};

Connection& db()
{
    // Built at the first use and destroyed with the library's statics, which is when ~Connection
    // closes what is still open.
    static Connection connection;
    return connection;
}

std::string statusKey(int status) { return std::to_string(status); }

void record(int status, U16View text) { db().errors[statusKey(status)] = U16(text); }

void recordException(int status, const std::exception& e)
{
    U16 text = fromUtf8(e.what());
    if (text.size() > 1023)
        text.resize(1023);
    record(status, text);
}

// A driver error: its messages (each with its line end) and the state,
// native code and origin of each record.
struct DbError
{
    int status = SQL_ERROR;
    U16 message;
    U16 origin;

    U16 text(U16View statement = U16View()) const
    {
        if (statement.empty())
            return message + origin;
        // The message already ends in a line feed; it is taken off so that the added text, which
        // starts with one, does not leave a blank line.
        U16 m = message;
        if (!m.empty() && m.back() == u'\n')
            m.pop_back();
        return m + u"\nSource SQL statement: '" + U16(statement) + u"'\n" + origin;
    }
};

DbError diagnose(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc)
{
    DbError e;
    e.status = rc;
    // Takes the records in order and stops at the first that is not there, or after 19.
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        SQLCHAR state[8] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(r))
            break;
        std::string m(reinterpret_cast<char*>(message));
        std::string prefix;
        // Drivers put their origin in brackets before the message: "[unixODBC][Driver]no such
        // table" leaves "no such table" as the message, and the two bracketed names go to the
        // origin line.
        while (!m.empty() && m[0] == '[') {
            size_t close = m.find(']');
            if (close == std::string::npos)
                break;
            prefix += m.substr(0, close + 1);
            m.erase(0, close + 1);
        }
        e.message += fromUtf8(m) + u"\n";
        e.origin += u"State:" + fromUtf8(reinterpret_cast<char*>(state)) + u",Native:" + decimal(native) + u",Origin:" +
                    fromUtf8(prefix) + u"\n";
    }
    if (e.message.empty() && e.origin.empty())
        e.message = u"The ODBC driver reported an error without a message (return code " + decimal(rc) + u").\n";
    return e;
}

// The status returned is the ODBC return code itself, -1 for SQL_ERROR, and the text is filed
// under that same number. This is how a caller that gets only a status can ask
// tlDBWin_getErrorTextW for the text.
int recordDiag(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc, U16View statement = U16View())
{
    DbError e = diagnose(handleType, handle, rc);
    record(e.status, e.text(statement));
    return e.status;
}

// ---- cursors ---------------------------------------------------------------------------

// Reads one column of the current row as UTF-8 text. False on an error
// (recorded).
bool readValue(SQLHSTMT stmt, SQLUSMALLINT column, std::string& value)
{
    value.clear();
    char buffer[4096];
    // Long values arrive in pieces of up to 4,095 bytes and a terminator. A value of 5,000 bytes
    // takes two rounds: 4,095 bytes with SQL_SUCCESS_WITH_INFO, then the other 905 with
    // SQL_SUCCESS.
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc)) {
            recordDiag(SQL_HANDLE_STMT, stmt, rc);
            return false;
        }
        // NULL leaves value empty, so from here on it looks the same as an empty text.
        if (indicator == SQL_NULL_DATA)
            return true;
        size_t got;
        // When the piece was cut, the indicator gives the size of all that was left, or no size at
        // all, and not what is in the buffer. The terminator marks how much really came.
        if (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
            got = std::strlen(buffer);
        else
            got = static_cast<size_t>(indicator);
        value.append(buffer, got);
        if (rc == SQL_SUCCESS)
            return true;
        // SQL_SUCCESS_WITH_INFO: more data follows when the value was cut.
        if (indicator != SQL_NO_TOTAL && indicator < static_cast<SQLLEN>(sizeof buffer))
            return true;
    }
}

void advance(Cursor& cursor)
{
    // Both vectors are reset before the fetch, so at the end of the rows the cursor holds empty,
    // valid texts. A table without rows is described from these.
    cursor.values.assign(cursor.columns.size(), std::string());
    cursor.valid.assign(cursor.columns.size(), true);
    if (cursor.columns.empty()) {
        cursor.eof = true;
        return;
    }
    SQLRETURN rc = SQLFetch(cursor.stmt);
    if (rc == SQL_NO_DATA) {
        cursor.eof = true;
        return;
    }
    if (!SQL_SUCCEEDED(rc)) {
        // A failed fetch sets eof as well, so loops over the cursor end; failure is what tells an
        // error from the true end.
        cursor.failure = recordDiag(SQL_HANDLE_STMT, cursor.stmt, rc);
        cursor.eof = true;
        return;
    }
    cursor.eof = false;
    // ODBC numbers columns from 1. A column that cannot be read is marked invalid and the others
    // are still read.
    for (size_t i = 0; i < cursor.columns.size(); ++i)
        cursor.valid[i] = readValue(cursor.stmt, static_cast<SQLUSMALLINT>(i + 1), cursor.values[i]);
}

// The SQL type a value is bound as (its text goes in as characters): the
// column's own type where the driver knows it, else VARCHAR.
SQLSMALLINT bindType(Int16 type)
{
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_BIGINT:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return type;
    // The wide types are bound as their narrow partners, because the values go in as UTF-8
    // characters.
    case SQL_WCHAR: return SQL_CHAR;
    case SQL_WVARCHAR: return SQL_VARCHAR;
    case SQL_WLONGVARCHAR: return SQL_LONGVARCHAR;
    // 91 to 93 are the ODBC 3 codes for date, time and timestamp; they are turned into the ODBC 2
    // codes that this connection works with.
    case 91: return SQL_DATE;
    case 92: return SQL_TIME;
    case 93: return SQL_TIMESTAMP;
    default: return SQL_VARCHAR;
    }
}

// The texts bound to a statement's markers; they must outlive its execution.
struct BoundValues
{
    std::vector<std::string> texts;
    std::vector<SQLLEN> indicators;
};

// Binds values[i] to marker i + 1 as text (a null value binds NULL), with the
// ODBC SQL type of types[i] when types is given. 0, or the driver's status
// (recorded, naming the statement).
int bindValues(SQLHSTMT stmt, const U16& statement, const std::vector<const WChar*>* values, const Int16* types,
               BoundValues& bound)
{
    if (!values)
        return 0;
    // The driver is given the addresses of these texts and indicators and reads them at execution.
    // So texts is reserved in full, indicators sized in full, and all values are stored before the
    // first bind; a vector that grew later would leave the driver with old addresses.
    bound.texts.reserve(values->size());
    bound.indicators.resize(values->size());
    for (size_t i = 0; i < values->size(); ++i) {
        const WChar* v = (*values)[i];
        bound.texts.push_back(v ? toUtf8(v) : std::string());
        bound.indicators[i] = v ? static_cast<SQLLEN>(bound.texts[i].size()) : SQL_NULL_DATA;
    }
    for (size_t i = 0; i < values->size(); ++i) {
        SQLSMALLINT sqlType = types ? bindType(types[i]) : SQL_VARCHAR;
        // An empty text is given a size of 1, since ODBC drivers may reject a column size of 0;
        // the indicator still carries the true length of 0.
        SQLULEN size = std::max<SQLULEN>(1, bound.texts[i].size());
        SQLRETURN rc = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, sqlType,
                                        size, 0, bound.texts[i].data(), static_cast<SQLLEN>(bound.texts[i].size() + 1),
                                        &bound.indicators[i]);
        if (!SQL_SUCCEEDED(rc))
            return recordDiag(SQL_HANDLE_STMT, stmt, rc, statement);
    }
    return 0;
}

// Whether the statement only reads or writes rows, or marks or releases a
// savepoint (it changes no table's columns): it begins with one of these
// words. A rollback may undo a change of columns.
bool changesRowsOnly(const U16& statement)
{
    // Being wrong in one direction costs little: a statement that begins with some other word, or
    // with a comment, merely empties the table cache once more than needed. A word may be added
    // here only if its statements can never change a table's columns.
    static const U16View kRowWords[] = {u"INSERT", u"UPDATE", u"DELETE", u"SELECT", u"SAVEPOINT", u"RELEASE"};
    size_t at = statement.find_first_not_of(u" \t\r\n");
    if (at == U16::npos)
        return false;
    auto startsWith = [&](U16View word) {
        // The word has to be followed by a blank, tab or line end: "select 1" matches SELECT,
        // while "SELECTED x" and a bare "SELECT" do not.
        if (statement.size() - at <= word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char16_t ch = statement[at + i];
            if ((ch >= u'a' && ch <= u'z' ? ch - (u'a' - u'A') : ch) != word[i])
                return false;
        }
        char16_t next = statement[at + word.size()];
        return next == u' ' || next == u'\t' || next == u'\r' || next == u'\n';
    };
    return std::any_of(std::begin(kRowWords), std::end(kRowWords), startsWith);
}

// Runs a statement that returns rows and stands on its first row. Null and
// the status (recorded) on failure.
std::unique_ptr<Cursor> runQuery(const U16& statement, int& status, const std::vector<const WChar*>* values = nullptr,
                                 const Int16* types = nullptr)
{
    Connection& c = db();
    status = 0;
    if (c.dbc == SQL_NULL_HDBC) {
        status = ERROR;
        return nullptr;
    }
    // The cache goes before the statement runs, so it is empty whether or not the statement then
    // succeeds.
    if (!changesRowsOnly(statement))
        c.tablesWithDefaults.clear();
    // From here on the cursor owns the statement handle, and each early return below releases it
    // through ~Cursor.
    auto cursor = std::make_unique<Cursor>();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &cursor->stmt);
    if (!SQL_SUCCEEDED(rc)) {
        // After a failed allocation there is no handle to free, and ~Cursor tells that by the
        // null.
        cursor->stmt = SQL_NULL_HSTMT;
        status = recordDiag(SQL_HANDLE_DBC, c.dbc, rc);
        return nullptr;
    }
    BoundValues bound;
    status = bindValues(cursor->stmt, statement, values, types, bound);
    if (status != 0)
        return nullptr;
    std::string sql = toUtf8(statement);
    rc = SQLExecDirect(cursor->stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    // SQL_NO_DATA is what ODBC returns for an update or delete that touched no row. It is no
    // error, and such a statement has no columns to describe.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        status = recordDiag(SQL_HANDLE_STMT, cursor->stmt, rc);
        return nullptr;
    }
    SQLSMALLINT count = 0;
    if (rc != SQL_NO_DATA)
        SQLNumResultCols(cursor->stmt, &count);
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        ColumnInfo info;
        SQLCHAR name[1024] = {0};
        SQLSMALLINT nameLength = 0;
        rc = SQLDescribeCol(cursor->stmt, i, name, sizeof name, &nameLength, &info.type, &info.size, &info.digits,
                            &info.nullable);
        if (!SQL_SUCCEEDED(rc)) {
            status = recordDiag(SQL_HANDLE_STMT, cursor->stmt, rc);
            return nullptr;
        }
        info.name = reinterpret_cast<char*>(name);
        cursor->columns.push_back(info);
    }
    // The first row is read before the cursor is handed out. An error on that row makes the whole
    // query fail here, so a caller that gets a cursor can trust eof.
    advance(*cursor);
    if (cursor->failure != 0) {
        status = cursor->failure;
        return nullptr;
    }
    return cursor;
}

void freeDescriptor(MS_sqlda* d)
{
    if (!d)
        return;
    // The strings go first, while numColumns still tells how many there are. The memset at the end
    // zeroes the pointers and the count, so freeing the same descriptor twice does nothing the
    // second time.
    for (int i = 0; i < d->numColumns; ++i) {
        if (d->name)
            std::free(d->name[i]);
        if (d->value)
            std::free(d->value[i]);
    }
    std::free(d->name);
    std::free(d->value);
    std::free(d->type);
    std::free(d->length);
    std::free(d->scale);
    std::free(d->precision);
    std::free(d->nullable);
    std::memset(d, 0, sizeof *d);
}

Int16* allocateArrays(MS_sqlda* d)
{
    if (!d || d->numColumns <= 0)
        return nullptr;
    size_t n = static_cast<size_t>(d->numColumns);
    d->name = static_cast<WChar**>(std::calloc(n, sizeof(WChar*)));
    d->value = static_cast<WChar**>(std::calloc(n, sizeof(WChar*)));
    d->type = static_cast<Int16*>(std::calloc(n, sizeof(Int16)));
    d->length = static_cast<Int16*>(std::calloc(n, sizeof(Int16)));
    d->scale = static_cast<Int16*>(std::calloc(n, sizeof(Int16)));
    d->precision = static_cast<Int16*>(std::calloc(n, sizeof(Int16)));
    d->nullable = static_cast<Int16*>(std::calloc(n, sizeof(Int16)));
    // All seven arrays or none. The count is 0 during the clean-up because no strings exist yet,
    // and it is put back afterwards since freeDescriptor zeroes it.
    if (!d->name || !d->value || !d->type || !d->length || !d->scale || !d->precision || !d->nullable) {
        Int16 count = d->numColumns;
        d->numColumns = 0;
        freeDescriptor(d);
        d->numColumns = count;
        return nullptr;
    }
    return d->nullable;
}

// Fills the descriptor from the cursor's current row (values of a cursor at
// its end read as empty texts).
int fillDescriptor(MS_sqlda* d, const Cursor& cursor, bool narrow)
{
    int count = static_cast<int>(cursor.columns.size());
    d->numColumns = static_cast<Int16>(count);
    if (count <= 0)
        return ERROR;
    if (!allocateArrays(d))
        throw std::bad_alloc();
    for (int i = 0; i < count; ++i) {
        const ColumnInfo& col = cursor.columns[i];
        bool haveValue = i < static_cast<int>(cursor.values.size());
        bool valid = haveValue ? cursor.valid[i] : true;
        // A value that could not be read leaves its pointer null, which sets it apart from an
        // empty text.
        if (valid) {
            std::string v = haveValue ? cursor.values[i] : std::string();
            if (narrow)
                d->valueA[i] = heapCopyNarrow(toNarrow(fromUtf8(v)));
            else
                d->value[i] = heapCopy(fromUtf8(v));
        }
        if (narrow)
            d->nameA[i] = heapCopyNarrow(toNarrow(fromUtf8(col.name)));
        else
            d->name[i] = heapCopy(fromUtf8(col.name));
        d->type[i] = col.type;
        d->length[i] = 0;
        d->scale[i] = col.digits;
        // The column size is kept in 16 bits: 255 stays 255, but 65,535 becomes -1 and 65,536
        // becomes 0. columnType treats both of these as no usable size and writes a long type.
        d->precision[i] = static_cast<Int16>(static_cast<UInt16>(col.size & 0xFFFF));
        d->nullable[i] = col.nullable;
    }
    return 0;
}

UInt16 chooseId()
{
    Connection& c = db();
    // The id closed last is offered again first, so a program that opens and closes one cursor at
    // a time keeps the same id.
    if (c.lastClosedReusable && c.cursors.find(c.lastClosed) == c.cursors.end())
        return c.lastClosed;
    // After 65,535 cursors the counter wraps; ids still open are passed over.
    do {
        ++c.counter;
    } while (c.cursors.find(c.counter) != c.cursors.end());
    return c.counter;
}

int openCursor(UInt16* id, const U16& select, const std::vector<const WChar*>* values = nullptr,
               const Int16* types = nullptr)
{
    if (!id)
        return ERROR;
    try {
        int status = 0;
        std::unique_ptr<Cursor> cursor = runQuery(select, status, values, types);
        if (!cursor)
            return status;
        Connection& c = db();
        // The limit is tested after the query has run. The cursor is still held by the unique_ptr
        // here, so its statement is released and *id is not written.
        if (c.cursors.size() >= TLDBWIN_MAX_CURSORS)
            return ERROR;
        UInt16 newId = chooseId();
        // The map takes over ownership; the cursor is now deleted by closing it or by detach.
        c.cursors[newId] = cursor.release();
        *id = newId;
        return 0;
    } catch (const std::exception& e) {
        recordException(0, e);
        return ERROR;
    }
}

int fetchRow(MS_sqlda* row, UInt16 id, bool narrow)
{
    Connection& c = db();
    auto it = c.cursors.find(id);
    if (it == c.cursors.end() || !row)
        return 0;
    Cursor& cursor = *it->second;
    if (cursor.eof)
        return 0;
    try {
        // Releases what the previous fetch left when one descriptor is used for a whole loop,
        // recognised by its column count. For this the caller must pass a zeroed descriptor the
        // first time, as the pointers in it are freed.
        if (row->numColumns == static_cast<Int16>(cursor.columns.size()))
            freeDescriptor(row);
        // The row being handed out was read earlier, so it is copied before advance overwrites it
        // with the next one. That is also when eof may be set, which ends the caller's loop at the
        // following call.
        fillDescriptor(row, cursor, narrow);
        advance(cursor);
    } catch (const std::exception& e) {
        recordException(ERROR, e);
    }
    return 1;
}

// ---- statements ------------------------------------------------------------------------

int execute(const U16& statement, const std::vector<const WChar*>* values = nullptr, const Int16* types = nullptr)
{
    Connection& c = db();
    if (c.dbc == SQL_NULL_HDBC) {
        record(0, u"Not connected to a database.");
        return ERROR;
    }
    if (!changesRowsOnly(statement))
        c.tablesWithDefaults.clear();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &stmt);
    if (!SQL_SUCCEEDED(rc))
        return recordDiag(SQL_HANDLE_DBC, c.dbc, rc, statement);
    BoundValues bound;
    int status = bindValues(stmt, statement, values, types, bound);
    if (status != 0) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return status;
    }
    std::string sql = toUtf8(statement);
    rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    // The messages belong to the statement handle, so they are read before it is freed below. The
    // recorded text quotes the statement, which runQuery leaves out at this point.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        status = recordDiag(SQL_HANDLE_STMT, stmt, rc, statement);
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return status;
}

int processSQL(const U16& statement)
{
    try {
        return execute(statement);
    } catch (const std::exception& e) {
        recordException(0, e);
        return ERROR;
    }
}

// ---- attaching ---------------------------------------------------------------------------

void detach()
{
    // The order counts: the cursors hold statement handles of this connection and go first, then
    // the journal is switched back while statements can still run, and the disconnect comes last.
    Connection& c = db();
    for (auto& entry : c.cursors)
        delete entry.second;
    // Callers may still hold the ids of cursors dropped here. Until a cursor is closed in the
    // normal way, chooseId takes new ids from the counter and not the last closed one.
    if (!c.cursors.empty())
        c.lastClosedReusable = false;
    c.cursors.clear();
    if (c.dbc != SQL_NULL_HDBC) {
        if (c.writeAheadLog)
            leaveWriteAheadLog(c.dbc);
        c.writeAheadLog = false;
        SQLRETURN rc = SQLDisconnect(c.dbc);
        if (!SQL_SUCCEEDED(rc))
            recordDiag(SQL_HANDLE_DBC, c.dbc, rc);
        // The handle is given up even when the disconnect failed, so that the layer counts as not
        // connected; the error stays on record.
        SQLFreeHandle(SQL_HANDLE_DBC, c.dbc);
        c.dbc = SQL_NULL_HDBC;
    }
    c.active.clear();
    c.completed.clear();
    c.driver.clear();
    // How names are quoted is the closed connection's: the next one (or none)
    // starts from the plain rules.
    c.quote = u'"';
    c.sqlite = false;
    c.hashNeedsQuotes = false;
    c.tablesWithDefaults.clear();
}

// The driver names the driver manager has registered.
std::vector<U16> registeredDrivers(SQLHENV env)
{
    std::vector<U16> names;
    SQLCHAR name[512] = {0};
    SQLCHAR attributes[4096] = {0};
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(
        SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength))) {
        names.push_back(fromUtf8(reinterpret_cast<char*>(name)));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

// The keys a File DSN may give: those that name the driver, the database,
// the server and the account, and those the product's drivers take from a
// shared file (PostgreSQL's names for the server and the account and its TLS
// mode; SQLite's journal, see tlDBWin_attachDatabaseA; what the Access
// driver's File DSNs hold besides). The driver manager and the drivers act
// on other keys that load libraries (LoadExt), write files (SAVEFILE,
// Tracefile, CommLog) or run statements (ConnSettings) in every client that
// opens the file.
constexpr U16View kFileDSNKeys[] = {
    // every driver
    u"DRIVER", u"DATABASE", u"DBQ", u"SERVER", u"PORT", u"UID", u"USER", u"PWD", u"PASSWORD", u"DESCRIPTION",
    u"READONLY",
    // PostgreSQL
    u"SERVERNAME", u"USERNAME", u"SSLMODE",
    // SQLite
    u"JOURNALMODE", u"SYNCPRAGMA",
    // the Access driver
    u"FIL", u"DRIVERID", u"DEFAULTDIR", u"USERCOMMITSYNC", u"THREADS", u"SAFETRANSACTIONS", u"PAGETIMEOUT",
    u"MAXSCANROWS", u"MAXBUFFERSIZE", u"IMPLICITCOMMITSYNC", u"EXTENDEDANSISQL"};

bool isFileDSNKey(U16View key)
{
    return std::any_of(std::begin(kFileDSNKeys), std::end(kFileDSNKeys),
                       [&](U16View known) { return hostStrings_equalNoCase(key, known); });
}

// A File DSN is shared: it may give only the keys above, and its DRIVER may
// only name a driver that the driver manager has registered. Given a path,
// the driver manager would load that library into every client that opens
// the file. A FILEDSN inside the file is refused too: the driver manager
// would read that file's keys itself. False (with the text recorded) when
// the file holds anything else.
bool acceptFileItems(U16View file, const std::vector<ConnectItem>& fileItems)
{
    if (const ConnectItem* other = findItem(fileItems, u"FILEDSN")) {
        record(SQL_ERROR, fmt(u"The File DSN '%s' names another File DSN '%s', which is not followed.\n",
                              {U16(file), other->value}));
        return false;
    }
    for (const ConnectItem& item : fileItems)
        if (!isFileDSNKey(item.key)) {
            record(SQL_ERROR, fmt(u"The File DSN '%s' holds the key '%s', which a File DSN may not set.\n",
                                  {U16(file), item.key}));
            return false;
        }
    const ConnectItem* driver = findItem(fileItems, u"DRIVER");
    // A file without a DRIVER is accepted, as the caller's own connect string may name it.
    if (!driver)
        return true;
    const U16& name = driver->value;
    bool registered = false;
    // A name with a slash or backslash is a path and is not even looked up. Listing the drivers
    // needs an environment handle; without one no driver counts as registered and the file is
    // refused.
    if (name.find_first_of(u"/\\") == U16::npos && db().ensureEnv())
        for (const U16& known : registeredDrivers(db().env))
            registered = registered || hostStrings_equalNoCase(known, name);
    if (!registered)
        record(SQL_ERROR, fmt(u"The File DSN '%s' names the driver '%s', which is not a registered ODBC driver.\n",
                              {U16(file), name}));
    return registered;
}

U16 driverFromCompleted(U16View completed)
{
    // The value is returned as written, braces included: "DRIVER={PostgreSQL ANSI};PORT=1" gives
    // "{PostgreSQL ANSI}". The driver tests therefore look for a text inside the name and not for
    // equality.
    size_t i = 0;
    while (i < completed.size()) {
        size_t end = completed.find(u';', i);
        if (end == U16View::npos)
            end = completed.size();
        U16View item = completed.substr(i, end - i);
        if (!item.empty() && startsNoCase(item, u"DRIVER="))
            return U16(item.substr(7));
        i = end + 1;
    }
    return U16();
}

// Goes from connect string to open connection: closes the old one, merges the items of a File DSN
// with the given ones, rebuilds the text for the driver, connects, and then asks the driver for
// its quote character and database. The fields of the new connection are set after
// SQLDriverConnect has succeeded. The old connection is closed before anything is checked, so a
// failure leaves the process with none.
int attach(const U16& connect, const U16& active, UInt32 options)
{
    Connection& c = db();
    // Giving up the connection gives up a workbook that copies went to.
    tlDBWorkbook_flush();
    try {
        if (c.dbc != SQL_NULL_HDBC)
            detach();
        if (options & (TLDBWIN_OPEN_EXCLUSIVE | TLDBWIN_OPEN_FORCEODBCDIALOG)) {
            record(ERROR, (options & TLDBWIN_OPEN_EXCLUSIVE) ? u"Exclusive access to a data source is not supported."
                                                             : u"There is no ODBC connect dialog on this system.");
            return ERROR;
        }
        std::vector<ConnectItem> given = parseConnect(connect);
        std::vector<ConnectItem> items;
        const ConnectItem* fileDsn = findItem(given, u"FILEDSN");
        if (fileDsn) {
            std::vector<ConnectItem> fileItems;
            if (!readFileDSNItems(fileDsn->value, fileItems)) {
                record(SQL_ERROR, fmt(u"The File DSN '%s' could not be read.\n", {fileDsn->value}));
                return SQL_ERROR;
            }
            if (!acceptFileItems(fileDsn->value, fileItems))
                return SQL_ERROR;
            // What the caller gave wins over the file, and the first of two equal keys in the file
            // wins over the second. With PORT=1 in the connect string and PORT=2 in the file, the
            // driver sees 1 alone.
            for (const auto& item : fileItems)
                if (!findItem(given, item.key) && !findItem(items, item.key))
                    items.push_back(item);
        }
        // FILEDSN itself is left out: its items are merged already, and passing it on would make
        // the driver manager read the file itself, past the checks of acceptFileItems.
        for (const auto& item : given)
            if (!hostStrings_equalNoCase(item.key, u"FILEDSN"))
                items.push_back(item);
        // A path given as DBQ is repeated as Database, so a driver that reads either key finds it.
        // The item is copied before push_back, which may move the vector that dbq points into.
        const ConnectItem* dbq = findItem(items, u"DBQ");
        if (dbq && !findItem(items, u"DATABASE")) {
            ConnectItem database{u"Database", dbq->value, dbq->raw};
            items.push_back(database);
        }
        U16 driverText;
        for (const auto& item : items) {
            if (!driverText.empty())
                driverText += u';';
            // Uses raw and not value, so braces reach the driver and a semicolon inside a value
            // does not split it.
            driverText += item.key + u"=" + item.raw;
        }

        if (!c.ensureEnv())
            return ERROR;
        SQLHDBC dbc = SQL_NULL_HDBC;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, c.env, &dbc)))
            return ERROR;
        // Set on the handle before the connect, so the database is opened for reading only from
        // the start.
        if (options & TLDBWIN_OPEN_READONLY)
            SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        std::string in = toUtf8(driverText);
        std::vector<SQLCHAR> out(8192, 0);
        SQLSMALLINT outLength = 0;
        SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out.data(),
                                        static_cast<SQLSMALLINT>(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            // SQL_NO_DATA is answered with ERROR and no diagnosis. In the other case the messages
            // are read first, because they go with the handle.
            int status = rc == SQL_NO_DATA ? ERROR : recordDiag(SQL_HANDLE_DBC, dbc, rc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            return status;
        }
        c.dbc = dbc;
        c.active = active;
        U16 completed = fromUtf8(reinterpret_cast<char*>(out.data()));
        // The driver's completed string need not repeat DRIVER, but the driver tests depend on it.
        // The item used for connecting is then put in front: "Database=x" becomes
        // "DRIVER={D};Database=x".
        if (driverFromCompleted(completed).empty()) {
            U16 driverItem;
            if (const ConnectItem* d = findItem(items, u"DRIVER")) {
                driverItem = u"DRIVER=" + d->raw;
            }
            if (!driverItem.empty())
                completed = driverItem + (completed.empty() ? U16() : u";" + completed);
        }
        c.completed = completed;
        c.driver = driverFromCompleted(completed);
        SQLCHAR quote[8] = {0};
        SQLSMALLINT quoteLength = 0;
        // The double quote stays unless the driver names one of the three characters that sqlName
        // can work with; a blank, which is ODBC's sign for no quoting, leaves it too.
        c.quote = u'"';
        if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLength)) &&
            (quote[0] == '"' || quote[0] == '`' || quote[0] == '['))
            c.quote = static_cast<char16_t>(quote[0]);
        SQLCHAR dbms[64] = {0};
        SQLSMALLINT dbmsLength = 0;
        bool sqlite = SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength)) &&
                      strncasecmp(reinterpret_cast<const char*>(dbms), "SQLite", 6) == 0;
        c.sqlite = sqlite;
        c.hashNeedsQuotes = sqlite;
        // The conditions are tested from left to right and the last one does the switching, so the
        // journal is changed only on a SQLite connection open for writing whose items name neither
        // key.
        c.writeAheadLog = sqlite && !(options & TLDBWIN_OPEN_READONLY) && !findItem(items, u"JournalMode") &&
                          !findItem(items, u"SyncPragma") && enterWriteAheadLog(dbc);
        return 0;
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}

bool driverContains(std::initializer_list<const char16_t*> texts)
{
    // The search respects letter case and finds the text anywhere in the name. Without a
    // connection the name is empty, so each test that goes through here answers no.
    const U16& name = db().driver;
    if (name.empty())
        return false;
    for (const char16_t* t : texts)
        if (name.find(t) != U16::npos)
            return true;
    return false;
}

// ---- catalog -----------------------------------------------------------------------------

// The table names of the catalog (true), or false with the text recorded.
bool listTables(std::vector<U16>& names)
{
    Connection& c = db();
    if (c.dbc == SQL_NULL_HDBC)
        return false;
    try {
        // Lives on the stack, so its destructor frees the statement on each of the returns below.
        Cursor cursor;
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &cursor.stmt);
        if (!SQL_SUCCEEDED(rc)) {
            cursor.stmt = SQL_NULL_HSTMT;
            recordDiag(SQL_HANDLE_DBC, c.dbc, rc);
            return false;
        }
        do {
            // With all filters null the driver lists everything it has, so views may appear among
            // the names as well as tables.
            rc = SQLTables(cursor.stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        } while (rc == SQL_STILL_EXECUTING);
        if (!SQL_SUCCEEDED(rc)) {
            recordDiag(SQL_HANDLE_STMT, cursor.stmt, rc);
            return false;
        }
        for (;;) {
            rc = SQLFetch(cursor.stmt);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc)) {
                recordDiag(SQL_HANDLE_STMT, cursor.stmt, rc);
                return false;
            }
            std::string name;
            // Column 3 of this result is the table name; 1 and 2 are the catalog and the schema.
            if (!readValue(cursor.stmt, 3, name))
                return false;
            names.push_back(fromUtf8(name));
        }
        return true;
    } catch (const std::exception& e) {
        recordException(0, e);
        return false;
    }
}

bool findTable(const U16& table)
{
    if (table.empty())
        return false;
    std::vector<U16> names;
    // The catalog is read anew at each call. False can also mean that it could not be read, in
    // which case a driver error is on record.
    if (!listTables(names))
        return false;
    for (const auto& n : names)
        if (hostStrings_equalNoCase(n, table))
            return true;
    return false;
}

// ---- names --------------------------------------------------------------------------------

bool isPlainName(U16View name)
{
    if (name.empty())
        return false;
    for (char16_t c : name) {
        // Characters from 0x80 on count when the locale calls them letters or digits. Surrogates
        // are left out, so a name with a character beyond 16 bits gets quoted.
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                  c == u'#' || (c >= 0x80 && c < 0xD800 && std::iswalnum(static_cast<wint_t>(c)));
        if (!ok)
            return false;
    }
    return true;
}

// A complete quoted form whose inner quotes are doubled (brackets: no "]"
// inside).
bool isQuotedName(U16View name)
{
    if (name.size() < 3)
        return false;
    char16_t open = name.front(), close = name.back();
    if (open == u'[') {
        if (close != u']')
            return false;
        return name.substr(1, name.size() - 2).find(u']') == U16View::npos;
    }
    if (!(open == u'"' || open == u'`' || open == u'\'') || close != open)
        return false;
    // Quotes inside must come in pairs: "a""b" in double quotes is a complete form, while "a"b" is
    // not, and sqlName then treats it as a name to be quoted.
    U16View inner = name.substr(1, name.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == open) {
            if (i + 1 < inner.size() && inner[i + 1] == open) {
                ++i;
                continue;
            }
            return false;
        }
    }
    return true;
}

// How a name goes into statement text, besides quoted when it needs it.
enum class NameRule
{
    AsNeeded,    // a plain name bare, a complete quoted form as it stands
    Reserved,    // a plain name quoted too (a word the server reserves)
    NameItself,  // a plain name bare; anything else is the name itself,
                 // quoted, even when it reads like a quoted form
};

// The name as it goes into statement text; empty for a missing name.
U16 sqlName(U16View name, NameRule rule = NameRule::AsNeeded)
{
    if (name.empty())
        return U16();
    // With the double quote as quote character, Orders stays bare and my table becomes "my table".
    // If the name arrives as "my table" with its quotes, AsNeeded and Reserved pass it as it
    // stands, while NameItself takes the quotes for part of the name and gives """my table""".
    bool plain = isPlainName(name) && !(db().hashNeedsQuotes && name.find(u'#') != U16View::npos);
    if ((plain && rule != NameRule::Reserved) || (rule != NameRule::NameItself && isQuotedName(name)))
        return U16(name);
    // Brackets open and close with different characters, and the closing one alone is doubled: a]b
    // becomes [a]]b].
    char16_t open = db().quote;
    char16_t close = open == u'[' ? u']' : open;
    U16 out(1, open);
    for (char16_t c : name) {
        out += c;
        if (c == close)
            out += close;
    }
    out += close;
    return out;
}

// ---- CREATE TABLE ---------------------------------------------------------------------

struct DriverClass
{
    bool access, oracle, mssql, excel, mysql, informix, postgres;
};

DriverClass driverClass()
{
    DriverClass d;
    d.access = tlDBWin_driverIsMSAccess();
    d.oracle = tlDBWin_driverIsOracle();
    d.mssql = tlDBWin_driverIsMSSQL();
    d.excel = tlDBWin_driverIsMSExcel();
    d.mysql = tlDBWin_driverIsMySQL();
    d.informix = tlDBWin_driverIsInformix();
    d.postgres = tlDBWin_driverIsPostgreSQL();
    return d;
}

U16 withSize(U16View word, int p) { return fmt(u"%s(%d)", {word, p}); }

// Long text without a usable size.
U16 longTextWord(const DriverClass& d, bool wideLong)
{
    if (d.access)
        return wideLong ? U16(u"LONGTEXT") : U16(u"TEXT");
    if (d.oracle)
        return u"CLOB";
    return u"TEXT";
}

// Type text of a column; false when its type is not written.
bool columnType(int type, int p, int s, const DriverClass& d, const U16& longText, U16& text)
{
    switch (type) {
    case SQL_CHAR:
    case SQL_WCHAR: text = p > 0 ? withSize(u"CHAR", p) : longTextWord(d, false); return true;
    case SQL_WVARCHAR: text = p > 0 ? withSize(u"VARCHAR", p) : longTextWord(d, false); return true;
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        // Up to 255 the size is written for every driver. Above that the caller's long-text type
        // goes first and then the driver's own word: with a size of 1,000 and no type given, MySQL
        // gets LONGTEXT, PostgreSQL VARCHAR(1000) and Oracle VARCHAR2(1000).
        if (p > 0 && p < 256)
            text = withSize(u"VARCHAR", p);
        else if (p <= 0)
            text = longTextWord(d, type == SQL_WLONGVARCHAR);
        else if (!longText.empty())
            text = longText;
        // Access databases are SQLite files here: LONGTEXT (Access's name for
        // long text) keeps values as text, where MEMO would read "007" as 7.
        else if (d.access)
            text = u"LONGTEXT";
        else if (d.mssql)
            text = u"TEXT";
        else if (d.mysql)
            text = u"LONGTEXT";
        else if (d.oracle)
            text = p <= 4000 ? withSize(u"VARCHAR2", p) : U16(u"CLOB");
        else if (d.informix)
            text = withSize(u"LVARCHAR", p);
        else
            text = withSize(u"VARCHAR", p);
        return true;
    case SQL_NUMERIC: text = p > 0 ? fmt(u"%s(%d,%d)", {u"NUMERIC", p, s}) : U16(u"NUMERIC"); return true;
    case SQL_DECIMAL: text = p > 0 ? fmt(u"%s(%d,%d)", {u"DECIMAL", p, s}) : U16(u"DECIMAL"); return true;
    case SQL_INTEGER:
    case SQL_BIGINT: text = u"INTEGER"; return true;
    case SQL_SMALLINT:
    case SQL_TINYINT: text = u"SMALLINT"; return true;
    case SQL_FLOAT:
        // ODBC's FLOAT is double precision; servers read FLOAT(p) as binary
        // digits, so a size below 25 (decimal digits) is written as 53.
        text = withSize(u"FLOAT", (p >= 25 && p <= 53) ? p : 53);
        return true;
    case SQL_REAL: text = u"REAL"; return true;
    case SQL_DOUBLE: text = d.excel ? U16(u"DOUBLE") : U16(u"DOUBLE PRECISION"); return true;
    case SQL_DATE: text = u"DATE"; return true;
    case SQL_TIME: text = u"TIME"; return true;
    case SQL_TIMESTAMP: text = u"TIMESTAMP"; return true;
    case SQL_BIT:
        text = d.postgres || d.informix ? U16(u"BOOLEAN") : d.oracle ? U16(u"NUMBER(1)") : U16(u"BIT");
        return true;
    case SQL_BINARY:
    case SQL_LONGVARBINARY:
    case SQL_VARBINARY: {
        bool var = type == SQL_VARBINARY;
        // The order of the tests decides: PostgreSQL has BYTEA for every size, then long types and
        // columns without a usable size get the driver's large type, and only after that does the
        // size count. For Oracle 200 bytes give RAW(200) and 3,000 give BLOB.
        if (d.postgres)
            text = u"BYTEA";
        else if (p <= 0 || type == SQL_LONGVARBINARY) {
            if (d.mssql)
                text = u"VARBINARY(MAX)";
            else if (d.mysql)
                text = u"LONGBLOB";
            else if (d.access)
                text = u"LONGBINARY";
            else if (d.informix)
                text = u"BYTE";
            else
                text = u"BLOB";
        } else if (d.oracle)
            text = p <= 2000 ? withSize(u"RAW", p) : U16(u"BLOB");
        else
            text = withSize(var ? u"VARBINARY" : u"BINARY", p);
        return true;
    }
    // False makes createFromDescriptor leave the column out of the table.
    default: return false;
    }
}

bool isNumberType(int type)
{
    // SQL_BIT is among the numbers, so tlDBWin_writeEntireTable accepts 0 or 1 for such a column
    // and refuses a word such as "true".
    return type == SQL_NUMERIC || type == SQL_DECIMAL || type == SQL_INTEGER || type == SQL_SMALLINT ||
           type == SQL_FLOAT || type == SQL_REAL || type == SQL_DOUBLE || type == SQL_BIGINT || type == SQL_TINYINT ||
           type == SQL_BIT;
}

int createFromDescriptor(const U16& table, MS_sqlda* columns, const WChar* longTextType, WChar* errorText)
{
    if (table.empty() || !columns)
        return ERROR;
    U16 name = sqlName(table);
    DriverClass d = driverClass();
    U16 longText = wide(longTextType);
    U16 sql = u"CREATE TABLE " + name + u" (";
    bool first = true;
    for (int i = 0; i < columns->numColumns; ++i) {
        // Any of the arrays may be missing and then reads as 0. Without types no column can be
        // written, as 0 is not a type that columnType knows.
        int type = columns->type ? columns->type[i] : 0;
        int p = columns->precision ? columns->precision[i] : 0;
        int s = columns->scale ? columns->scale[i] : 0;
        U16 typeText;
        if (!columnType(type, p, s, d, longText, typeText))
            continue;
        // 0 is ODBC's SQL_NO_NULLS. The value for unknown is not 0, so NOT NULL is written only
        // where the source is certain of it.
        if (columns->nullable && columns->nullable[i] == 0 && !(type == SQL_BIT && d.excel))
            typeText += u" NOT NULL";
        U16 columnName = sqlName(columns->name && columns->name[i] ? U16(columns->name[i]) : U16());
        // A column that would be written but has no name gives up the whole table, before any
        // statement is sent.
        if (columnName.empty())
            return ERROR;
        // A flag and not i > 0, because leading columns may have been left out and the list must
        // not begin with a comma.
        if (!first)
            sql += u", ";
        sql += columnName + u" " + typeText;
        first = false;
    }
    sql += u");";
    debugOutput(u"SQL Create syntax: " + sql + u"\n");
    int status = processSQL(sql);
    if (status != 0 && errorText) {
        U16 text;
        auto it = db().errors.find(statusKey(status));
        if (it != db().errors.end())
            text = it->second;
        copyCut(errorText, 512, text);
    }
    return status;
}

U16 recordedText(int status, size_t limit)
{
    auto it = db().errors.find(statusKey(status));
    if (it == db().errors.end())
        return U16();
    U16 text = it->second;
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

bool hasRecorded(int status) { return db().errors.find(statusKey(status)) != db().errors.end(); }

U16 sqlErrorText(U16View message, const WChar* sql, int status, bool haveMessage)
{
    // Up to three parts in a fixed order: the message, the statement and the server's text, each
    // left out when there is none. The server's part is what was last recorded under this status.
    U16 text;
    if (haveMessage)
        text += U16(message) + u"\n";
    if (sql)
        text += u"The following SQL statement could not be processed:\n\n" + U16(sql) + u"\n";
    if (hasRecorded(status))
        text += u"The database server returned the following error message:\n\n" + recordedText(status, 511);
    return text;
}

void writeSqlError(WChar* errorText, U16View message, const U16* sql, int status)
{
    if (!errorText)
        return;
    // Copied because the public function takes a terminated string, which a view need not be.
    U16 m(message);
    tlDBWin_getSQLErrorTextW(errorText, m.c_str(), sql ? sql->c_str() : nullptr, status);
}

// Opens a cursor on "SELECT COUNT (*) FROM %s;" and reads the count; false
// (status set) when it cannot be counted.
bool countRows(const U16& table, long long& count, int& status, U16& statement)
{
    count = 0;
    statement = fmt(u"SELECT COUNT (*) FROM %s;", {sqlName(table)});
    UInt16 id = 0;
    status = openCursor(&id, statement);
    if (status != 0)
        return false;
    MS_sqlda row;
    // fetchRow compares numColumns with the cursor before it fills the descriptor, so the field
    // must not hold a chance value.
    std::memset(&row, 0, sizeof row);
    // If no value can be fetched the count stays 0 and the function still returns true; false is
    // kept for a statement that failed.
    if (tlDBWin_fetchRowByIDW(&row, id) && row.numColumns > 0 && row.value && row.value[0])
        count = std::strtoll(toNarrow(row.value[0]).c_str(), nullptr, 10);
    freeDescriptor(&row);
    tlDBWin_closeCursorWithID(id);
    return true;
}

// Steps i past the digits at i; the count stepped over.
size_t skipDigits(std::u16string_view text, size_t& i)
{
    size_t start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    return i - start;
}

// Steps i past one sign at i, if there is one.
void skipSign(std::u16string_view text, size_t& i)
{
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
}

void skipBlanks(std::u16string_view text, size_t& i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
}

}  // namespace

bool tlDBWin_readsAsNumber(std::u16string_view text)
{
    // Checks the form by hand and without the locale: blanks, a sign, digits with at most one
    // point, an exponent, blanks, and then the end. " 12", "-1.5e3", ".5" and "5." pass; an empty
    // text, ".", "1e" and "1,5" do not.
    size_t i = 0, n = text.size();
    skipBlanks(text, i);
    skipSign(text, i);
    size_t digits = skipDigits(text, i);
    if (i < n && text[i] == u'.') {
        ++i;
        digits += skipDigits(text, i);
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        skipSign(text, i);
        if (skipDigits(text, i) == 0)
            return false;
    }
    skipBlanks(text, i);
    return i == n;
}

// ==== connection ========================================================================

int OpenDB()
{
    Connection& c = db();
    if (!c.ensureEnv())
        return 0;
    // The result is 0 with or without an environment; this text, filed under ERROR, gives the
    // reason.
    record(ERROR, u"There is no ODBC connect dialog on this system.");
    return 0;
}

int tlDBWin_attachDatabaseA(const char* connect)
{
    U16 text = fromNarrow(connect);
    return attach(text, text, TLDBWIN_OPEN_NOODBCDIALOG);
}

int tlDBWin_attachDatabaseW(const WChar* connect)
{
    // As the narrow form: through the locale's code page.
    U16 text = fromNarrow(toNarrow(wide(connect)).c_str());
    return attach(text, text, TLDBWIN_OPEN_NOODBCDIALOG);
}

int tlDBWin_attachDatabaseExtW(const WChar* connect, UInt32 options)
{
    U16 text = wide(connect);
    return attach(text, text, options);
}

int tlDBWin_attachDatabaseAsW(const WChar* connect, const WChar* active)
{
    return attach(wide(connect), active ? wide(active) : wide(connect), TLDBWIN_OPEN_NOODBCDIALOG);
}

void tlDBWin_disconnectDatabase()
{
    tlDBWorkbook_flush();
    try {
        detach();
    } catch (const std::exception& e) {
        recordException(ERROR, e);
    }
}

int tlDBWin_isConnected() { return db().dbc != SQL_NULL_HDBC ? 1 : 0; }

int tlDBWin_getActiveDatabaseA(char* active, char* completed)
{
    Connection& c = db();
    copyCutNarrow(active, 256, c.active);
    copyCutNarrow(completed, 1024, c.completed);
    return (!c.active.empty() || !c.completed.empty()) ? 1 : 0;
}

int tlDBWin_getActiveDatabaseW(WChar* active, WChar* completed)
{
    Connection& c = db();
    copyCut(active, 256, c.active);
    copyCut(completed, 1024, c.completed);
    return (!c.active.empty() || !c.completed.empty()) ? 1 : 0;
}

const char* tlDBWin_getConnectStringA()
{
    // Static storage: the text is valid until the next call overwrites it. It is cut to 255
    // characters before the conversion, and the buffer leaves four bytes for each.
    static char buffer[256 * 4];
    U16 text = db().completed.substr(0, 255);
    copyCutNarrow(buffer, sizeof buffer, text);
    return buffer;
}

const WChar* tlDBWin_getConnectStringW()
{
    static WChar buffer[256];
    copyCut(buffer, 256, db().completed);
    return buffer;
}

int tlDBWin_getDriverName(char* out)
{
    const U16& driver = db().driver;
    if (!out || driver.empty())
        return ERROR;
    std::string n = toNarrow(driver);
    std::memcpy(out, n.c_str(), n.size() + 1);
    return 0;
}

// ==== statements and cursors =================================================================

int tlDBWin_openCursorWithIDA(UInt16* id, const char* select)
{
    if (!select)
        return ERROR;
    return openCursor(id, fromNarrow(select));
}

int tlDBWin_openCursorWithIDT(UInt16* id, const WChar* select)
{
    if (!select)
        return ERROR;
    return openCursor(id, U16(select));
}

int tlDBWin_openCursorWithIDW(UInt16* id, const WChar* select)
{
    if (!select)
        return ERROR;
    return openCursor(id, U16(select));
}

int tlDBWin_fetchRowByIDA(MS_sqlda* row, UInt16 id) { return fetchRow(row, id, true); }

int tlDBWin_fetchRowByIDW(MS_sqlda* row, UInt16 id) { return fetchRow(row, id, false); }

int tlDBWin_openCursorWithParamsW(UInt16* id, const WChar* select, const WChar* const* values, const Int16* types,
                                  int count)
{
    if (!id || !select || count < 0 || (count > 0 && !values))
        return ERROR;
    try {
        // A count of 0 allows a null values pointer and gives an empty list, so a statement
        // without markers can come this way too.
        std::vector<const WChar*> list(values, values + count);
        return openCursor(id, U16(select), &list, types);
    } catch (const std::exception& e) {
        recordException(0, e);
        return ERROR;
    }
}

int tlDBWin_closeCursorWithID(UInt16 id)
{
    Connection& c = db();
    auto it = c.cursors.find(id);
    if (it == c.cursors.end())
        return 0;
    delete it->second;
    c.cursors.erase(it);
    // Offers the id to chooseId again. Closing a cursor is also what lifts the block that detach
    // puts on reusing ids.
    c.lastClosed = id;
    c.lastClosedReusable = true;
    return 1;
}

int tlDBWin_processSQLA(const char* statement)
{
    if (!statement)
        return ERROR;
    return processSQL(fromNarrow(statement));
}

int tlDBWin_processSQLW(const WChar* statement)
{
    if (!statement)
        return ERROR;
    return processSQL(U16(statement));
}

int tlDBWin_processSQLParamsW(const WChar* statement, const WChar* const* values, const Int16* types, int count)
{
    if (!statement || count < 0 || (count > 0 && !values))
        return ERROR;
    try {
        std::vector<const WChar*> list(values, values + count);
        return execute(U16(statement), &list, types);
    } catch (const std::exception& e) {
        recordException(0, e);
        return ERROR;
    }
}

// ==== catalog and descriptors ===================================================================

int tlDBWin_describeDatabaseA(char*** names, int* count)
{
    if (!names || !count)
        return 0;
    std::vector<U16> list;
    if (!listTables(list))
        return 0;
    // One entry more than there are names: the array ends in a null pointer, and an empty catalog
    // still gives an array and not null. The caller releases it with tlDBWin_freeStringsArrayA.
    char** array = static_cast<char**>(std::calloc(list.size() + 1, sizeof(char*)));
    if (!array)
        return 0;
    for (size_t i = 0; i < list.size(); ++i)
        array[i] = heapCopyNarrow(toNarrow(list[i]));
    *names = array;
    *count = static_cast<int>(list.size());
    return 1;
}

int tlDBWin_describeDatabaseW(WChar*** names, int* count)
{
    if (!names || !count)
        return 0;
    std::vector<U16> list;
    if (!listTables(list))
        return 0;
    // Laid out as in the narrow form, null pointer at the end included; tlDBWin_freeStringsArrayW
    // releases it.
    WChar** array = static_cast<WChar**>(std::calloc(list.size() + 1, sizeof(WChar*)));
    if (!array)
        return 0;
    for (size_t i = 0; i < list.size(); ++i)
        array[i] = heapCopy(list[i]);
    *names = array;
    *count = static_cast<int>(list.size());
    return 1;
}

namespace {
int describeTable(MS_sqlda* columns, const U16& table, bool narrow)
{
    if (!columns)
        return ERROR;
    // Zeroed before anything can fail, so the caller may free the descriptor whatever the result.
    // Arrays it held before are not released here; that is up to the caller.
    std::memset(columns, 0, sizeof *columns);
    U16 name = sqlName(table);
    if (name.empty())
        return ERROR;
    try {
        int status = 0;
        // The column descriptions come with the result of a plain select. The cursor reads one row
        // at most and is closed when this function returns; the values of that row end up in the
        // descriptor too, or empty texts when the table has none.
        std::unique_ptr<Cursor> cursor = runQuery(fmt(u"SELECT * FROM %s;", {name}), status);
        if (!cursor)
            return status;
        fillDescriptor(columns, *cursor, narrow);
        return 0;
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}
}  // namespace

int tlDBWin_describeTableA(MS_sqlda* columns, const char* table)
{
    return describeTable(columns, fromNarrow(table), true);
}

int tlDBWin_describeTableW(MS_sqlda* columns, const WChar* table) { return describeTable(columns, wide(table), false); }

int tlDBWin_findTableA(const char* table)
{
    if (!table || !*table)
        return 0;
    return findTable(fromNarrow(table)) ? 1 : 0;
}

int tlDBWin_findTableW(const WChar* table)
{
    if (!table || !*table)
        return 0;
    // The name takes the way through the code page, as tlDBWin_attachDatabaseW does with its
    // connect string, so the narrow and the wide form look for the same name.
    return findTable(fromNarrow(toNarrow(table).c_str())) ? 1 : 0;
}

Int16* tlDBWin_allocateSQLDA(MS_sqlda* descriptor) { return allocateArrays(descriptor); }

Int16* tlDBWin_allocateSQLDW(MS_sqlda* descriptor) { return allocateArrays(descriptor); }

void tlDBWin_freeSQLDADescriptorA(MS_sqlda* descriptor) { freeDescriptor(descriptor); }

void tlDBWin_freeSQLDADescriptorW(MS_sqlda* descriptor) { freeDescriptor(descriptor); }

void tlDBWin_freeStringsArrayA(char** names, int count)
{
    if (!names)
        return;
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void tlDBWin_freeStringsArrayW(WChar** names, int count)
{
    if (!names)
        return;
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// ==== error texts ================================================================================

int tlDBWin_getErrorTextA(char* out, int status)
{
    auto it = db().errors.find(statusKey(status));
    if (it == db().errors.end() || !out)
        return 0;
    std::string n = toNarrow(it->second);
    std::memcpy(out, n.c_str(), n.size() + 1);
    return 1;
}

int tlDBWin_getErrorTextW(WChar* out, int status)
{
    auto it = db().errors.find(statusKey(status));
    if (it == db().errors.end() || !out)
        return 0;
    std::copy(it->second.begin(), it->second.end(), out);
    out[it->second.size()] = 0;
    return 1;
}

int tlDBWin_getErrorTextExW(WChar* out, size_t size, int status)
{
    auto it = db().errors.find(statusKey(status));
    if (it == db().errors.end() || !out || size == 0)
        return 0;
    copyCut(out, size, it->second);
    return 1;
}

void tlDBWin_recordErrorTextW(int status, const WChar* text) { record(status, wide(text)); }

int tlDBWin_getSQLErrorTextA(char* out, const char* message, const char* sql, int status)
{
    if (!out)
        return 1;
    U16 m = fromNarrow(message);
    U16 s = fromNarrow(sql);
    // The statement is tested by the caller's pointer and not by the converted text, which keeps a
    // missing statement apart from an empty one.
    U16 text = sqlErrorText(m, sql ? s.c_str() : nullptr, status, message != nullptr);
    copyCutNarrow(out, 512, text);
    return 1;
}

int tlDBWin_getSQLErrorTextW(WChar* out, const WChar* message, const WChar* sql, int status)
{
    if (!out)
        return 1;
    U16 text = sqlErrorText(wide(message), sql, status, message != nullptr);
    copyCut(out, 512, text);
    return 1;
}

// ==== driver tests ===================================================================================

int tlDBWin_driverIsAS400() { return driverContains({u"Client Access ODBC Driver (32-bit)"}); }
int tlDBWin_driverIsDBase() { return driverContains({u"Microsoft dBASE Driver"}); }
int tlDBWin_driverIsInformix() { return driverContains({u"INFORMIX 3.30 32 BIT", u"Informix-CLI 2.5 (32 Bit)"}); }
int tlDBWin_driverIsMSAccess() { return driverContains({u"Microsoft Access Driver"}); }
int tlDBWin_driverIsMSExcel() { return driverContains({u"Microsoft Excel Driver"}); }
int tlDBWin_driverIsMSParadox() { return driverContains({u"Microsoft Paradox Driver"}); }
int tlDBWin_driverIsMSSQL() { return driverContains({u"SQL Native Client", u"SQL Server"}); }
int tlDBWin_driverIsMSText() { return driverContains({u"Microsoft Text Driver"}); }
int tlDBWin_driverIsMySQL() { return driverContains({u"MySQL ODBC", u"MySQL ODBC 3.51 Driver)", u"mySQL"}); }
int tlDBWin_driverIsOracle() { return driverContains({u"Oracle"}); }
int tlDBWin_driverIsPostgreSQL() { return driverContains({u"PostgreSQL ANSI"}); }
// Unlike its neighbours this goes by what the connection reported about the database and not by
// the driver's name, so it holds whatever name the driver is registered under.
int tlDBWin_driverIsSQLite() { return db().sqlite ? 1 : 0; }

int tlDBWin_driverIsSybase()
{
    return driverContains(
        {u"Sybase System 11", u"SYBASE ASE ODBC Driver", u"INTERSOLV 3.10 32-BIT Sybase", u"Sybase SQL Anywhere 5.0"});
}
int tlDBWin_driverIsVisualFoxPro() { return driverContains({u"Microsoft Visual FoxPro Driver"}); }

int tlDBWin_tableHasDefaultsW(const WChar* table)
{
    Connection& c = db();
    if (!table || !c.sqlite)
        return -1;
    try {
        U16 name(table);
        auto known = c.tablesWithDefaults.find(name);
        if (known != c.tablesWithDefaults.end())
            return known->second ? 1 : 0;
        // The table name is a bound value here and not part of the statement, so it needs no
        // quoting.
        std::vector<const WChar*> values{table};
        int status = 0;
        std::unique_ptr<Cursor> cursor =
            runQuery(u"SELECT COUNT(*), COUNT(dflt_value) FROM pragma_table_info(?)", status, &values, nullptr);
        if (!cursor || cursor->eof || cursor->values.size() < 2 || cursor->values[0] == "0")
            return -1;  // no answer, or no such table
        // COUNT(dflt_value) leaves out NULLs: a table of three columns with one default gives 3
        // and 1, and the answer is yes.
        bool defaults = cursor->values[1] != "0";
        // Only a definite answer is remembered; after -1 the database is asked again. The key is
        // the name as spelled, so two spellings of one table have two entries.
        c.tablesWithDefaults.emplace(name, defaults);
        return defaults ? 1 : 0;
    } catch (const std::exception& e) {
        recordException(0, e);
        return -1;
    }
}

// ==== names and connect-string values ==================================================================

namespace {
int quoteIdentifier(WChar* out, size_t size, const WChar* name, NameRule rule)
{
    if (!out || !name || !*name)
        return ERROR;
    U16 text = sqlName(name, rule);
    // A name that does not fit with its terminator is refused and out left as it was: cut short,
    // it could name another table or lose its closing quote.
    if (text.size() + 1 > size)
        return ERROR;
    copyCut(out, size, text);
    return 0;
}
}  // namespace

int tlDBWin_quoteIdentifierW(WChar* out, size_t size, const WChar* name)
{
    return quoteIdentifier(out, size, name, NameRule::AsNeeded);
}

int tlDBWin_quoteReservedIdentifierW(WChar* out, size_t size, const WChar* name)
{
    return quoteIdentifier(out, size, name, NameRule::Reserved);
}

int tlDBWin_quoteNameItselfW(WChar* out, size_t size, const WChar* name)
{
    return quoteIdentifier(out, size, name, NameRule::NameItself);
}

int tlDBWin_appendConnectItemW(WChar* connect, size_t size, const WChar* key, const WChar* value)
{
    if (!connect || !key || !*key)
        return ERROR;
    // The new string is built beside the old one, so connect is unchanged when the result does not
    // fit. "DRIVER={X}" with the key DBQ and the value "a;b" becomes "DRIVER={X};DBQ={a;b}"; a
    // null value gives "DBQ=".
    U16 text(connect);
    if (!text.empty())
        text += u';';
    text += U16(key) + u"=" + braceIfNeeded(wide(value));
    if (text.size() + 1 > size)
        return ERROR;
    copyCut(connect, size, text);
    return 0;
}

void tlDBWin_maskPasswordsW(WChar* out, size_t size, const WChar* text)
{
    copyCut(out, size, maskPasswords(wide(text)));
}

// ==== tables ===========================================================================================

int tlDBWin_createTableFromSqlData(const WChar* table, MS_sqlda* columns, const WChar* longTextType, WChar* errorText)
{
    if (!table || !*table || !columns)
        return ERROR;
    try {
        return createFromDescriptor(U16(table), columns, longTextType, errorText);
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}

int tlDBWin_createTableW(const WChar* newTable, const WChar* existingTable, const WChar* longTextType, WChar* errorText)
{
    if (!newTable || !existingTable)
        return ERROR;
    MS_sqlda columns;
    int status = tlDBWin_describeTableW(&columns, existingTable);
    if (status != 0) {
        writeSqlError(errorText, fmt(u"Error:  Couldn't describe table '%s'.", {existingTable}), nullptr, 0);
        return status;
    }
    status = tlDBWin_createTableFromSqlData(newTable, &columns, longTextType, errorText);
    freeDescriptor(&columns);
    return status;
}

int tlDBWin_createTableA(const char* newTable, const char* existingTable, const char* longTextType, char* errorText)
{
    if (!newTable || !existingTable)
        return ERROR;
    U16 n = fromNarrow(newTable), e = fromNarrow(existingTable), l = fromNarrow(longTextType);
    // The wide form writes into a buffer of its own size, and the text is converted into the
    // caller's buffer only when the call failed.
    WChar error[512] = {0};
    int status = tlDBWin_createTableW(n.c_str(), e.c_str(), longTextType ? l.c_str() : nullptr, error);
    if (status != 0 && errorText)
        copyCutNarrow(errorText, 512, error);
    return status;
}

int tlDBWin_copyTableW(const WChar* destination, const WChar* source, const WChar* longTextType, WChar* errorText)
{
    if (!destination || !*destination || !source || !*source)
        return ERROR;
    try {
        U16 dst(destination), src(source);
        // A missing destination is created from the columns of the source. An existing one is
        // kept, and the rows are added to those it has.
        if (!findTable(dst)) {
            int status = tlDBWin_createTableW(destination, source, longTextType, errorText);
            if (status != 0)
                return status;
        }
        long long count = 0;
        int status = 0;
        U16 statement;
        if (!countRows(src, count, status, statement)) {
            // A source that cannot be counted cannot be copied: a failure.
            writeSqlError(errorText, fmt(u"Error:  Couldn't read from database table '%s'.", {src}), &statement,
                          status);
            return status;
        }
        // An empty source is finished here; the destination has been created by now if it was
        // missing.
        if (count <= 0)
            return 0;
        // The columns are paired by position and not by name, so an existing destination needs as
        // many columns as the source, in the same order. One statement inside the database moves
        // all rows.
        statement = fmt(u"INSERT INTO %s SELECT * FROM %s", {sqlName(dst), sqlName(src)});
        status = processSQL(statement);
        if (status != 0 && errorText) {
            U16 message = fmt(u"Error:  Couldn't insert into table '%s'", {dst});
            if (hasRecorded(status))
                message = fmt(u"%s\n%s", {message, recordedText(status, 255)});
            copyCut(errorText, 512, message);
        }
        return status;
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}

int tlDBWin_copyTable(const char* destination, const char* source, const char* longTextType, char* errorText)
{
    if (!destination || !source)
        return ERROR;
    U16 d = fromNarrow(destination), s = fromNarrow(source), l = fromNarrow(longTextType);
    WChar error[512] = {0};
    int status = tlDBWin_copyTableW(d.c_str(), s.c_str(), longTextType ? l.c_str() : nullptr, error);
    if (status != 0 && errorText && error[0])
        copyCutNarrow(errorText, 512, error);
    return status;
}

int tlDBWin_readEntireTable(const WChar* table, MS_sqlda** rows, int* count, WChar* errorText)
{
    if (!table || !*table || !rows || !count)
        return ERROR;
    *count = 0;
    *rows = nullptr;
    U16 name(table);
    try {
        // Returns 0 with *rows still null when there is no such table; tlDBWin_copyTableExtW tests
        // for this.
        if (!findTable(name))
            return 0;
        long long expected = 0;
        int status = 0;
        U16 statement;
        if (!countRows(name, expected, status, statement)) {
            writeSqlError(errorText, fmt(u"Error:  Couldn't read from database table '%s'.", {name}), &statement,
                          status);
            return status;
        }
        if (expected > 0) {
            statement = fmt(u"SELECT * FROM %s;", {sqlName(name)});
            UInt16 id = 0;
            status = openCursor(&id, statement);
            if (status != 0) {
                writeSqlError(errorText, fmt(u"Error:  Couldn't read from database table '%s'.", {name}), &statement,
                              status);
                return status;
            }
            // Rows are read to the end of the cursor, so rows added since the
            // count are not lost.
            size_t capacity = static_cast<size_t>(expected);
            MS_sqlda* array = static_cast<MS_sqlda*>(std::calloc(capacity, sizeof(MS_sqlda)));
            size_t n = 0;
            bool memoryFailed = array == nullptr;
            // The cursor is looked at directly: eof tells whether another row is waiting, and
            // failure why reading stopped, which the public fetch does not report.
            Cursor* cursor = db().cursors[id];
            while (!memoryFailed && !cursor->eof) {
                // The count is just a first guess. When more rows turn up the array doubles, from
                // 3 to 6 for instance. The new block goes to a second pointer first, so that array
                // can still be freed when realloc fails.
                if (n == capacity) {
                    size_t more = capacity * 2;
                    MS_sqlda* grown = static_cast<MS_sqlda*>(std::realloc(array, more * sizeof(MS_sqlda)));
                    if (!grown) {
                        memoryFailed = true;
                        break;
                    }
                    // realloc leaves the added part unset, but fetchRow needs a zeroed descriptor,
                    // because it frees the old contents when the column counts agree.
                    std::memset(grown + capacity, 0, (more - capacity) * sizeof(MS_sqlda));
                    array = grown;
                    capacity = more;
                }
                tlDBWin_fetchRowByIDW(&array[n], id);
                ++n;
            }
            // Copied before the close, which deletes the cursor.
            int failure = cursor->failure;
            tlDBWin_closeCursorWithID(id);
            if (memoryFailed) {
                tlDBWin_freeEntireTable(&array, static_cast<int>(n));
                if (errorText)
                    copyCut(errorText, 512,
                            fmt(u"Error:  Not enough memory to copy entire database table: '%s'\n\nClose some "
                                u"applications and try again.",
                                {name}));
                return ERROR;
            }
            // A fetch error gives up the rows read so far; the caller gets the whole table or
            // nothing.
            if (failure != 0) {
                writeSqlError(errorText,
                              fmt(u"Error:  Couldn't fetch row %d from database table '%s'.", {int(n), name}), nullptr,
                              failure);
                tlDBWin_freeEntireTable(&array, static_cast<int>(n));
                return failure;
            }
            *rows = array;
            *count = static_cast<int>(n);
            return 0;
        }
        // A table that exists but is empty gives one descriptor with its columns and a *count of
        // 0, so a copy of the table can still be created from it. The array is released by
        // tlDBWin_freeEntireTable like any other.
        MS_sqlda* array = static_cast<MS_sqlda*>(std::calloc(1, sizeof(MS_sqlda)));
        if (!array) {
            if (errorText)
                copyCut(errorText, 512,
                        fmt(u"Error:  Not enough memory to copy entire database table: '%s'\n\nClose some "
                            u"applications and try again.",
                            {name}));
            return ERROR;
        }
        status = tlDBWin_describeTableW(array, table);
        if (status != 0) {
            std::free(array);
            return status;
        }
        *rows = array;
        return 0;
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}

int tlDBWin_writeEntireTable(const WChar* table, MS_sqlda* rows, int count, const WChar* longTextType, WChar* errorText)
{
    if (!table || !*table || !rows)
        return ERROR;
    try {
        U16 name(table);
        if (!findTable(name)) {
            // The first descriptor doubles as the list of columns, so rows must point to one even
            // when count is 0.
            int status = tlDBWin_createTableFromSqlData(table, &rows[0], longTextType, errorText);
            if (status != 0)
                return status;
        }
        U16 target = sqlName(name);
        int status = 0;
        // Each row gets an INSERT of its own that names only the columns with a text; the others
        // take their default or NULL. A row with name Ann and an empty age runs "INSERT INTO T
        // (name) VALUES (?);".
        for (int r = 0; r < count; ++r) {
            MS_sqlda& row = rows[r];
            U16 columnList, valueList;
            std::vector<const WChar*> values;
            std::vector<Int16> types;
            U16 refused;
            for (int i = 0; i < row.numColumns; ++i) {
                const WChar* value = row.value ? row.value[i] : nullptr;
                if (!value || !*value)
                    continue;
                int type = row.type ? row.type[i] : 0;
                U16 column = row.name && row.name[i] ? U16(row.name[i]) : U16();
                // Values are bound as text, and a database such as SQLite would store "abc" in a
                // number column without complaint, so the form is checked here. The first bad
                // value of the row is the one reported.
                if (isNumberType(type) && !tlDBWin_readsAsNumber(value) && refused.empty())
                    refused = fmt(u"The value '%s' of the column '%s' is not a number.", {value, column});
                if (!columnList.empty()) {
                    columnList += u", ";
                    valueList += u", ";
                }
                columnList += sqlName(column);
                valueList += u"?";
                values.push_back(value);
                types.push_back(static_cast<Int16>(type));
            }
            U16 statement = fmt(u"INSERT INTO %s (%s) VALUES (%s);", {target, columnList, valueList});
            // A row in which every value is empty has no column to name and is passed over without
            // an error.
            if (columnList.empty())
                continue;
            if (!refused.empty()) {
                record(ERROR, refused);
                status = ERROR;
            } else {
                std::vector<const WChar*> list(values);
                status = execute(statement, &list, types.data());
            }
            // The first row that fails ends the work. The rows before it stay in the table unless
            // the caller wrapped the call in a transaction, as replaceTable does where it can.
            if (status != 0) {
                debugOutput(u"SQL Insert syntax: " + statement + u"\n");
                writeSqlError(errorText, fmt(u"Error:  Couldn't insert into the table '%s'", {name}), &statement,
                              status);
                return status;
            }
        }
        return status;
    } catch (const std::exception& e) {
        recordException(ERROR, e);
        return ERROR;
    }
}

int tlDBWin_freeEntireTable(MS_sqlda** rows, int count)
{
    if (!rows)
        return ERROR;
    if (*rows) {
        // An empty table comes with a count of 0 but one descriptor, so at least one is freed.
        int n = std::max(count, 1);
        for (int i = 0; i < n; ++i)
            freeDescriptor(&(*rows)[i]);
        std::free(*rows);
        *rows = nullptr;
    }
    return 0;
}

int tlDBWin_beginTransaction()
{
    Connection& c = db();
    if (!c.dbc)
        return TLDB_ERROR_TRANSACTION;
    // SQL_TC_ALL means that a transaction can hold changes to tables as well as to rows, which
    // replaceTable needs to take back a DROP. Where the database offers less, autocommit is left
    // on and the error tells the caller to take another way.
    SQLUSMALLINT capable = SQL_TC_NONE;
    SQLGetInfo(c.dbc, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    if (capable != SQL_TC_ALL || !SQL_SUCCEEDED(SQLSetConnectAttr(c.dbc, SQL_ATTR_AUTOCOMMIT,
                                                                  reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return TLDB_ERROR_TRANSACTION;
    return 0;
}

int tlDBWin_endTransaction(bool commit)
{
    Connection& c = db();
    if (!c.dbc)
        return TLDB_ERROR_TRANSACTION;
    // The end comes before autocommit is switched on again, because in ODBC that switch commits
    // whatever is still open. Autocommit comes back after a failed end as well.
    SQLRETURN result = SQLEndTran(SQL_HANDLE_DBC, c.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    SQLSetConnectAttr(c.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    return SQL_SUCCEEDED(result) ? 0 : TLDB_ERROR_TRANSACTION;
}

namespace {
// Writes the rows into an existing destination so that it is replaced only
// when every row is written: inside a transaction where the database takes
// table changes in one, else after a trial run into a scratch table.
int replaceTable(const U16& table, MS_sqlda* rows, int count, const WChar* longTextType, WChar* errorText)
{
    if (tlDBWin_beginTransaction() == 0) {
        // Inside the transaction the drop and all inserts stand or fall together. After the drop
        // tlDBWin_writeEntireTable no longer finds the table and creates it from the first row's
        // columns.
        int status = tlDBWin_dropTableW(table.c_str(), errorText);
        if (status == 0)
            status = tlDBWin_writeEntireTable(table.c_str(), rows, count, longTextType, errorText);
        tlDBWin_endTransaction(status == 0);
        return status;
    }
    // For a table T the names tried are T_tlnew, T_tlnew0, T_tlnew1 and so on, until one is free,
    // so no existing table is written to.
    U16 scratch = table + u"_tlnew";
    for (int i = 0; findTable(scratch); ++i)
        scratch = table + u"_tlnew" + decimal(i);
    int status = tlDBWin_writeEntireTable(scratch.c_str(), rows, count, longTextType, errorText);
    // The scratch table is only a trial and goes whether or not it was filled. The drop gets no
    // error buffer, so the message of a failed write is kept for the caller.
    if (findTable(scratch))
        tlDBWin_dropTableW(scratch.c_str(), nullptr);
    if (status != 0)
        return status;
    // Reached only after the same rows went into the scratch table without an error; until then
    // the destination has not been touched.
    status = tlDBWin_dropTableW(table.c_str(), errorText);
    if (status != 0)
        return status;
    return tlDBWin_writeEntireTable(table.c_str(), rows, count, longTextType, errorText);
}
}  // namespace

namespace {
// The DBQ= path of a connect string that names the spreadsheet driver (a
// DRIVER= item mentioning "Excel"); empty for any other.
U16 workbookPath(const WChar* connect)
{
    if (!connect)
        return U16();
    std::vector<ConnectItem> items = parseConnect(connect);
    const ConnectItem* driver = findItem(items, u"DRIVER");
    if (!driver)
        return U16();
    U16 name = driver->value;
    // Lowered so that any spelling of Excel is found. "DRIVER={Microsoft Excel Driver
    // (*.xls)};DBQ=C:\b.xls" gives "C:\b.xls".
    for (char16_t& ch : name)
        ch = static_cast<char16_t>(std::towlower(ch));
    if (name.find(u"excel") == U16::npos)
        return U16();
    const ConnectItem* dbq = findItem(items, u"DBQ");
    return dbq ? dbq->value : U16(u"");
}
}  // namespace

int tlDBWin_copyTableExtW(const WChar* sourceConnect, const WChar* sourceTable, const WChar* destinationConnect,
                          const WChar* destinationTable, const WChar* longTextType, WChar* errorText)
{
    if (!destinationTable || !*destinationTable || !sourceTable || !*sourceTable)
        return ERROR;
    // There is one connection, so the whole source table is read into memory before the
    // destination is attached in its place. Afterwards the process is connected to the
    // destination, or still to the source when the copy went to a workbook.
    int status = tlDBWin_attachDatabaseW(sourceConnect);
    if (status != 0) {
        if (errorText) {
            // The connect string becomes part of a message that may be shown, so its passwords are
            // masked first.
            U16 message = fmt(u"Error:  Could not attach source database '%s'", {maskPasswords(wide(sourceConnect))});
            tlDBWin_getSQLErrorTextW(errorText, message.c_str(), nullptr, status);
        }
        return status;
    }
    MS_sqlda* rows = nullptr;
    int count = 0;
    status = tlDBWin_readEntireTable(sourceTable, &rows, &count, errorText);
    if (status != 0)
        return status;
    if (!rows) {
        // No such source table: the destination is left alone.
        record(ERROR, fmt(u"The table '%s' does not exist.", {sourceTable}));
        writeSqlError(errorText, fmt(u"Error:  Couldn't read from database table '%s'.", {sourceTable}), nullptr,
                      ERROR);
        return ERROR;
    }
    U16 workbook = workbookPath(destinationConnect);
    if (!workbook.empty()) {
        // No spreadsheet driver: the sheet is collected and the workbook
        // written when the connection is given up.
        status = tlDBWorkbook_addSheet(workbook.c_str(), destinationTable, rows, count, errorText);
        tlDBWin_freeEntireTable(&rows, count);
        return status;
    }
    status = tlDBWin_attachDatabaseW(destinationConnect);
    if (status != 0) {
        if (errorText) {
            U16 message =
                fmt(u"Error:  Could not attach destination database '%s'", {maskPasswords(wide(destinationConnect))});
            tlDBWin_getSQLErrorTextW(errorText, message.c_str(), nullptr, status);
        }
    } else {
        try {
            U16 table(destinationTable);
            if (findTable(table))
                status = replaceTable(table, rows, count, longTextType, errorText);
            else
                status = tlDBWin_writeEntireTable(destinationTable, rows, count, longTextType, errorText);
        } catch (const std::exception& e) {
            recordException(ERROR, e);
            status = ERROR;
        }
    }
    // The rows are this function's own and are released whether or not the destination could be
    // attached or written.
    tlDBWin_freeEntireTable(&rows, count);
    return status;
}

int tlDBWin_dropTableW(const WChar* table, WChar* errorText)
{
    if (!table || !*table)
        return ERROR;
    U16 name = sqlName(table);
    int status = processSQL(fmt(u"DROP TABLE %s;", {name}));
    if (status != 0 && errorText)
        writeSqlError(errorText, fmt(u"Error:  Couldn't drop table '%s'", {table}), nullptr, status);
    return status;
}

int tlDBWin_escapeStringA(char* out, const char* in)
{
    if (!out || !in)
        return ERROR;
    // Doubles each apostrophe and drops line feeds: "O'Neil" becomes "O''Neil". The text can grow
    // to twice its length, so out needs room for that and the terminator.
    std::string text;
    for (const char* p = in; *p; ++p) {
        if (*p == '\n')
            continue;
        text += *p;
        if (*p == '\'')
            text += '\'';
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

int tlDBWin_escapeStringW(WChar* out, const WChar* in)
{
    if (!out || !in)
        return ERROR;
    U16 text;
    for (const WChar* p = in; *p; ++p) {
        if (*p == u'\n')
            continue;
        text += *p;
        if (*p == u'\'')
            text += u'\'';
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return 0;
}

// ==== Access connect strings, File DSNs, the data-source administrator =========================================

int tlDBWin_createJetConnectStr(WChar* connect, int size, const WChar* templateFile, const WChar* databaseFile)
{
    if (!connect || size <= 0 || !templateFile || !databaseFile)
        return 1;
    connect[0] = 0;
    U16 text;
    if (!readTextFile(templateFile, text))
        return 1;
    // DBQ is set directly behind the template's text, so the template has to end its last item
    // itself: "Driver={X};" gives "Driver={X};DBQ=" and the path.
    U16 result = text + u"DBQ=" + U16(databaseFile);
    // A connect string that does not fit is refused rather than cut: a cut
    // path would name another database.
    if (result.size() + 1 > static_cast<size_t>(size))
        return 1;
    copyCut(connect, static_cast<size_t>(size), result);
    return text.empty() ? 1 : 0;
}

int tlDBWin_createJetFileDSN(WChar* connect, const WChar* templateFile, const WChar* folderPath,
                             const WChar* databaseFile)
{
    if (!connect || !templateFile || !folderPath || !databaseFile)
        return 1;
    connect[0] = 0;
    U16 text;
    if (!readTextFile(templateFile, text))
        return 1;
    if (text.empty())
        return 1;
    U16 folder(folderPath);
    // The folder is what stands up to the last separator: "C:\data\x.mdb" and "C:\data\" both give
    // "C:\data\". Without any separator the file goes to the current folder.
    size_t cut = folder.find_last_of(u"\\/");
    folder = cut == U16::npos ? U16() : folder.substr(0, cut + 1);
    U16 path = folder + u"test.dsn";
    U16 content = text + u"\nDBQ=" + U16(databaseFile) + u"\n";
    U16 crlf;
    // readTextFile has turned each CR LF into LF, so every line feed gets its CR back and the file
    // is written with Windows line ends.
    for (char16_t c : content) {
        if (c == u'\n')
            crlf += u'\r';
        crlf += c;
    }
    FILE* f = std::fopen(filePath(path).c_str(), "wb");
    if (!f)
        return 1;
    std::string bytes = toNarrow(crlf);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is called whatever fwrite returned, and its result counts too, since buffered bytes
    // may fail to reach the disk only at that point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        return 1;
    U16 result = u"FileDSN=" + path;
    std::copy(result.begin(), result.end(), connect);
    connect[result.size()] = 0;
    return 0;
}

int tlDBWin_openDsnvoltA(const char* dsnFolder, const char* workingFolder, void* parentWindow)
{
    static const WChar* key = u"Software\\ODBC\\ODBC.INI\\ODBC File DSN";
    static const WChar* valueName = u"DefaultDSNDir";
    (void)parentWindow;
    UInt32 status = 0;
    bool restore = false;
    UInt32 oldType = 0;
    std::vector<unsigned char> oldData;
    U16 folder = fromNarrow(dsnFolder);
    if (winRegistry_openKey(WINREG_HKCU, key) == 0) {
        UInt32 type = 0;
        unsigned char data[512];
        UInt32 bytes = sizeof data;
        status = winRegistry_queryValue(WINREG_HKCU, key, valueName, &type, data, &bytes);
        if (status == 0 && dsnFolder) {
            // The old value is saved with its type and exact bytes before the new folder is set,
            // so that it can be put back after the message box. Only a value that could be read is
            // restored.
            restore = true;
            oldType = type;
            oldData.assign(data, data + bytes);
            // An expandable string keeps its type for the time being; any other type is replaced
            // by a plain string.
            UInt32 setType = (type == WINREG_EXPAND_SZ) ? WINREG_EXPAND_SZ : WINREG_SZ;
            status = winRegistry_setValue(WINREG_HKCU, key, valueName, setType, folder.c_str(),
                                          static_cast<UInt32>((folder.size() + 1) * sizeof(WChar)));
        }
    } else if (dsnFolder) {
        status = winRegistry_setValue(WINREG_HKCU, key, valueName, WINREG_SZ, folder.c_str(),
                                      static_cast<UInt32>((folder.size() + 1) * sizeof(WChar)));
    }
    if (workingFolder && *workingFolder) {
        if (chdir(filePath(fromNarrow(workingFolder)).c_str()) != 0) {
            // The working folder is kept only when it can be entered.
        }
    }
    // The ODBC installer's administrator window does not exist here.
    mdlDialog_openMessageBox(MSGBOX_INFO,
                             u"The ODBC data-source administrator is not available on this system. Data sources "
                             u"are defined in odbc.ini and File DSNs are text files in the File DSN folder.",
                             MSGBOX_ICON_Warning);
    // Runs only when the new folder was really set; otherwise the old value is still in place and
    // status keeps the first error.
    if (restore && status == 0)
        status = winRegistry_setValue(WINREG_HKCU, key, valueName, oldType, oldData.data(),
                                      static_cast<UInt32>(oldData.size()));
    return static_cast<int>(status);
}

int tlDBWin_openDsnvoltW(const WChar* dsnFolder, const WChar* workingFolder, void* parentWindow)
{
    // d and w have to outlive the call, as their buffers are passed on. A null folder stays null,
    // since the narrow form sets the registry value only for a folder that was given.
    std::string d = toNarrow(wide(dsnFolder)), w = toNarrow(wide(workingFolder));
    return tlDBWin_openDsnvoltA(dsnFolder ? d.c_str() : nullptr, workingFolder ? w.c_str() : nullptr, parentWindow);
}
