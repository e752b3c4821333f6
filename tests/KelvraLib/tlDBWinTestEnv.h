// Test support for the database tests: a private ODBC set-up per test
// process and a throw-away PostgreSQL server.
//
// dbtest::folder() makes (once) a temporary folder with its own odbcinst.ini
// and odbc.ini and points unixODBC (ODBCSYSINI) and the key store
// (TRELVAMOND_REGISTRY) at it; the first call comes before the first ODBC
// call of the process (unixODBC keeps the folder it saw first).
// Registered there: "SQLite3", the two Access driver names and a few other
// driver names as aliases of the SQLite driver (so the driver tests and the
// per-driver type words can be seen on SQLite), and "PostgreSQL ANSI" when
// the PostgreSQL driver is installed. The system DSN "TrelvamondTest" is a
// SQLite database in the folder.
#pragma once
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "testSupport.h"
#include "tlDBWin.h"

namespace dbtest {

using testSupport::utf8;
using testSupport::wide;

// The first file that the pattern names, or empty.
inline std::string findLibrary(const char* pattern)
{
    std::string result;
    glob_t found{};
    if (::glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        result = found.gl_pathv[0];
    ::globfree(&found);
    return result;
}

// Driver names registered as aliases of the SQLite driver.
inline const std::vector<std::string>& aliasDrivers()
{
    static const std::vector<std::string> names = {"Microsoft Access Driver (*.mdb, *.accdb)",
                                                   "Microsoft Access Driver (*.mdb)",
                                                   "SQL Server",
                                                   "MySQL ODBC 8.0 Unicode Driver",
                                                   "Oracle in XE",
                                                   "INFORMIX 3.30 32 BIT",
                                                   "Microsoft Excel Driver (*.xls)",
                                                   "Microsoft dBASE Driver (*.dbf)",
                                                   "Microsoft Paradox Driver (*.db )",
                                                   "Microsoft Text Driver (*.txt, *.csv)",
                                                   "Microsoft Visual FoxPro Driver",
                                                   "Client Access ODBC Driver (32-bit)",
                                                   "Sybase System 11"};
    return names;
}

inline void writeOdbcinst(const std::string& path, bool withAce)
{
    std::string sqlite = findLibrary("/usr/lib/*/odbc/libsqlite3odbc.so");
    std::string postgres = findLibrary("/usr/lib/*/odbc/psqlodbca.so");
    std::ofstream f(path);
    f << "[SQLite3]\nDriver=" << sqlite << "\n\n";
    for (const auto& name : aliasDrivers()) {
        if (!withAce && name == "Microsoft Access Driver (*.mdb, *.accdb)")
            continue;
        f << "[" << name << "]\nDriver=" << sqlite << "\n\n";
    }
    if (!postgres.empty())
        f << "[PostgreSQL ANSI]\nDriver=" << postgres << "\n\n";
}

struct Folder
{
    testSupport::TempDir temp{"tldbtest"};
    std::string path = temp.str();
    Folder()
    {
        chmod(path.c_str(), 0711);  // the PostgreSQL server's user passes through it
        mkdir((path + "/odbc").c_str(), 0755);
        mkdir((path + "/registry").c_str(), 0755);
        writeOdbcinst(path + "/odbc/odbcinst.ini", true);
        writeOdbcinst(path + "/odbc/odbcinst-noace.ini", false);
        std::ofstream ini(path + "/odbc/odbc.ini");
        ini << "[TrelvamondTest]\nDriver=SQLite3\nDatabase=" << path << "/dsn.db\n";
        ini.close();
    }
    // Points unixODBC and the key store at the folder (again: tests of other
    // modules in the same process may have moved the key store).
    void apply() const
    {
        setenv("ODBCSYSINI", (path + "/odbc").c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (path + "/odbc/user-odbc.ini").c_str(), 1);
        setenv("TRELVAMOND_REGISTRY", (path + "/registry").c_str(), 1);
    }
};

inline const std::string& folder()
{
    static Folder f;
    f.apply();
    return f.path;
}

// A fresh SQLite database file in the test folder.
inline std::string newDatabase(const std::string& name)
{
    std::string file = folder() + "/" + name;
    std::remove(file.c_str());
    return file;
}

inline std::u16string sqliteConnect(const std::string& file) { return u"DRIVER={SQLite3};Database=" + wide(file); }

// A PostgreSQL server on loopback, started on first use and stopped when the
// process ends. connect() is empty (and reason() says why) when none can be
// started here.
class Postgres
{
public:
    static Postgres& instance()
    {
        static Postgres server;
        return server;
    }
    const std::u16string& connect() const { return connect_; }
    const std::string& reason() const { return reason_; }

private:
    std::string dir_;
    std::u16string connect_;
    std::string reason_;
    bool started_ = false;

    Postgres()
    {
        folder();
        if (findLibrary("/usr/lib/*/odbc/psqlodbca.so").empty()) {
            reason_ = "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
            return;
        }
        dir_ = folder() + "/pg";
        std::string script = std::string(PROJECT_SOURCE_DIR) + "/scripts/pg-test-server";
        testSupport::ProgramRun run = testSupport::runProgram(script, {"start", dir_});
        std::string output = run.output;
        int status = run.exitCode;
        while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
            output.pop_back();
        if (status != 0) {
            reason_ = "no PostgreSQL server could be started: " + output;
            return;
        }
        started_ = true;
        connect_ =
            u"DRIVER={PostgreSQL ANSI};SERVER=127.0.0.1;PORT=" + wide(output) + u";DATABASE=postgres;UID=trelvamond";
    }
    ~Postgres()
    {
        if (started_) {
            testSupport::runProgram(std::string(PROJECT_SOURCE_DIR) + "/scripts/pg-test-server", {"stop", dir_});
        }
    }
};

// A column of a descriptor made by a test.
struct Column
{
    const char16_t* name;
    int type;
    int precision;
    int scale;
    int nullable;
    const char16_t* value;  // may be null
};

// Fills a zeroed descriptor the way the layer fills one (free it with
// tlDBWin_freeSQLDADescriptorW).
inline void makeDescriptor(MS_sqlda& d, std::initializer_list<Column> columns)
{
    std::memset(&d, 0, sizeof d);
    d.numColumns = static_cast<Int16>(columns.size());
    tlDBWin_allocateSQLDW(&d);
    int i = 0;
    for (const Column& c : columns) {
        auto copy = [](const char16_t* t) {
            size_t n = std::char_traits<char16_t>::length(t);
            WChar* p = static_cast<WChar*>(std::calloc(n + 1, sizeof(WChar)));
            std::memcpy(p, t, n * sizeof(WChar));
            return p;
        };
        d.name[i] = copy(c.name);
        d.value[i] = c.value ? copy(c.value) : nullptr;
        d.type[i] = static_cast<Int16>(c.type);
        d.precision[i] = static_cast<Int16>(c.precision);
        d.scale[i] = static_cast<Int16>(c.scale);
        d.nullable[i] = static_cast<Int16>(c.nullable);
        ++i;
    }
}

// The rows a SELECT gives, each value as text, columns joined by "|".
inline std::vector<std::u16string> selectRows(const char16_t* select)
{
    std::vector<std::u16string> rows;
    UInt16 id = 0;
    if (tlDBWin_openCursorWithIDW(&id, select) != 0)
        return {u"<cursor failed>"};
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    while (tlDBWin_fetchRowByIDW(&row, id)) {
        std::u16string text;
        for (int i = 0; i < row.numColumns; ++i) {
            if (i)
                text += u"|";
            text += row.value[i] ? row.value[i] : u"<null>";
        }
        rows.push_back(text);
    }
    tlDBWin_freeSQLDADescriptorW(&row);
    tlDBWin_closeCursorWithID(id);
    return rows;
}

}  // namespace dbtest
