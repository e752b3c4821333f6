// The file-backed key store.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "winRegistry.h"

namespace {

// Writes values to a key store kept in text files, reads them back and checks the text itself. The
// fixture points both the store and the ODBC configuration into a temporary folder through
// environment variables, so they must be set before the first store call of a test. Each root has
// its own file in the store folder, while driver keys under the machine root are answered from
// odbcinst.ini. Tests either go through the calls or write the files by hand first.
class KeyStore : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"winRegistry"};
    std::string dir;
    void SetUp() override
    {
        dir = temp.str();
        setenv("TRELVAMOND_REGISTRY", (dir + "/store").c_str(), 1);
        setenv("ODBCSYSINI", dir.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TRELVAMOND_REGISTRY");
        unsetenv("ODBCSYSINI");
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(KeyStore, ValuesOfEveryTypeSurviveTheFile)
{
    const char16_t* key = u"Software\\ODBC\\ODBC.INI\\ODBC File DSN";
    // Code 2 means not found; the first value stored below creates the key.
    EXPECT_EQ(2u, winRegistry_openKey(WINREG_HKCU, key));
    std::u16string folder = u"/home/me/dsn \"quoted\" \\x";
    // Sizes are in bytes and include the terminating zero: 24 characters make (24 + 1) * 2 = 50.
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, key, u"DefaultDSNDir", WINREG_SZ, folder.c_str(),
                                       static_cast<UInt32>((folder.size() + 1) * 2)));
    UInt32 dword = 0x01020304;
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, key, u"Count", WINREG_DWORD, &dword, 4));
    const char bin[] = {'\x00', '\xff', '\x10'};
    // A null name means the key's unnamed value, which the file writes as "@" and the query below
    // reaches with an empty name.
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, key, nullptr, WINREG_BINARY, bin, 3));
    // Key paths match without regard to case, and a trailing backslash is ignored.
    EXPECT_EQ(0u, winRegistry_openKey(WINREG_HKCU, u"software\\odbc\\odbc.ini\\odbc file dsn\\"));

    std::string file = read("store/HKCU.reg");
    EXPECT_NE(std::string::npos, file.find("[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\ODBC File DSN]\n"));
    // Quotes and backslashes inside a string are escaped with a backslash in the file.
    EXPECT_NE(std::string::npos, file.find("\"DefaultDSNDir\"=\"/home/me/dsn \\\"quoted\\\" \\\\x\"\n"));
    EXPECT_NE(std::string::npos, file.find("\"Count\"=dword:01020304\n"));
    EXPECT_NE(std::string::npos, file.find("@=hex:00,ff,10\n"));

    WChar text[64];
    // The byte count works both ways: it goes in as the buffer's capacity and comes out as the
    // value's size.
    UInt32 type = 0, bytes = sizeof text;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKCU, key, u"defaultdsndir", &type, text, &bytes));
    EXPECT_EQ(WINREG_SZ, type);
    EXPECT_EQ((folder.size() + 1) * 2, bytes);
    EXPECT_EQ(folder, std::u16string(text));
    bytes = 4;
    // Four bytes cannot hold the 50, so the call returns 234 and reports the size needed.
    EXPECT_EQ(234u, winRegistry_queryValue(WINREG_HKCU, key, u"DefaultDSNDir", &type, text, &bytes));
    EXPECT_EQ((folder.size() + 1) * 2, bytes);
    UInt32 back = 0;
    bytes = 4;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKCU, key, u"Count", &type, &back, &bytes));
    EXPECT_EQ(WINREG_DWORD, type);
    EXPECT_EQ(dword, back);
    char raw[8];
    bytes = sizeof raw;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKCU, key, u"", &type, raw, &bytes));
    EXPECT_EQ(3u, bytes);
    EXPECT_EQ(0, std::memcmp(raw, bin, 3));

    // Replace and delete.
    dword = 9;
    // Value names ignore case too, so this replaces "Count" and adds no second value.
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, key, u"COUNT", WINREG_DWORD, &dword, 4));
    // The binary query left 3 in the count, so the capacity has to be set again.
    bytes = 4;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKCU, key, u"Count", nullptr, &back, &bytes));
    EXPECT_EQ(9u, back);
    EXPECT_EQ(0u, winRegistry_deleteValue(WINREG_HKCU, key, u"Count"));
    // With no output pointers the query only tells whether the value exists.
    EXPECT_EQ(2u, winRegistry_queryValue(WINREG_HKCU, key, u"Count", nullptr, nullptr, nullptr));
    EXPECT_EQ(2u, winRegistry_deleteValue(WINREG_HKCU, key, u"Count"));
    // Other roots are other files.
    EXPECT_EQ(2u, winRegistry_openKey(WINREG_HKLM, key));
    // 7 is not a known root, which is a bad parameter (87) and not a missing key (2).
    EXPECT_EQ(87u, winRegistry_openKey(7, key));
}

TEST_F(KeyStore, HandWrittenFilesWithContinuedHexLists)
{
    std::ofstream(dir + "/store.reg");  // not the store folder
    ASSERT_TRUE(std::filesystem::create_directories(dir + "/store"));
    // The sample has a comment, CRLF line ends, a hex list continued with a backslash, and a
    // section that belongs to another root.
    std::ofstream(dir + "/store/HKLM.reg", std::ios::binary)
        << "; comment\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvra]\r\n\"Multi\"=hex(7):41,00,00,00,\\\r\n  "
           "42,00,00,00,00,00\r\n"
           "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvra]\r\n\"Wrong\"=\"root\"\r\n";
    char data[16];
    UInt32 type = 0, bytes = sizeof data;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKLM, u"SOFTWARE\\Kelvra", u"Multi", &type, data, &bytes));
    EXPECT_EQ(WINREG_MULTI_SZ, type);
    // Four bytes come from the first line and six from the continuation. As two-byte units they
    // are A, zero, B, zero, zero: two strings and the end of the list.
    EXPECT_EQ(10u, bytes);
    EXPECT_EQ(0, std::memcmp("A\0\0\0B\0\0\0\0\0", data, 10));
    // The section's root does not match the file it stands in, so its values are not found under
    // this root.
    EXPECT_EQ(2u, winRegistry_queryValue(WINREG_HKLM, u"SOFTWARE\\Kelvra", u"Wrong", nullptr, nullptr, nullptr));
}

TEST_F(KeyStore, OdbcDriversComeFromOdbcinst)
{
    std::ofstream(dir + "/odbcinst.ini") << "[ODBC]\nTrace=No\n\n[SQLite3]\nDescription=SQLite3 ODBC Driver\n"
                                            "Driver=/usr/lib/libsqlite3odbc.so\n\n"
                                            "[Microsoft Access Driver (*.mdb, *.accdb)]\nDriver=/usr/lib/alias.so\n";
    // The section name of odbcinst.ini serves as the last part of the key, so its punctuation has
    // to match.
    const char16_t* ace = u"SOFTWARE\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb, *.accdb)";
    WChar value[128];
    UInt32 type = 0, bytes = sizeof value;
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKLM, ace, u"Driver", &type, value, &bytes));
    EXPECT_EQ(WINREG_SZ, type);
    EXPECT_EQ(u"/usr/lib/alias.so", std::u16string(value));
    bytes = sizeof value;
    // The "ODBC Drivers" key has no section of its own in the file; it names the driver sections
    // as values, each reading "Installed".
    EXPECT_EQ(0u, winRegistry_queryValue(WINREG_HKLM, u"SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers", u"SQLite3", &type,
                                         value, &bytes));
    EXPECT_EQ(u"Installed", std::u16string(value));
    EXPECT_EQ(2u, winRegistry_openKey(WINREG_HKLM, u"SOFTWARE\\ODBC\\ODBCINST.INI\\Missing Driver"));
    EXPECT_EQ(2u, winRegistry_openKey(WINREG_HKCU, ace));  // machine-wide only
}

}  // namespace
