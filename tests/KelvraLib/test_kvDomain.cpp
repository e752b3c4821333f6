// Login name, full names and user lists of the utility library, over a
// password file of known users.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "kvDomain.h"

namespace {

// Checks the kvDomain user lookups against a password file the tests write themselves, so that the
// answers do not hang on the accounts of the machine. The library finds the file through
// TRELVAMOND_PASSWD, which users() sets once the file is written and TearDown removes. The uid of
// the process is real and cannot be chosen, so the file is built around it and the expected list
// is worked out from it. A test may call users() again to swap the contents between two lookups.
class Users : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"kvDomain"};
    std::string file = temp.str() + "/passwd";
    std::string host;

    void SetUp() override
    {
        std::ofstream(file).close();
        // The array is zeroed and its last byte held back from gethostname, so the name is
        // terminated even when it is cut. The host is then kept up to its first dot: "build.lan"
        // gives "build", and a name without a dot stays whole.
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        host = std::string(name).substr(0, std::string(name).find('.'));
    }
    void TearDown() override { unsetenv("TRELVAMOND_PASSWD"); }
    // The password file: fixed users and the process's own user under the
    // given account name and comment (replacing a fixed user of its uid).
    void users(const std::string& me, const std::string& myComment)
    {
        unsigned uid = getuid();
        struct Fixed
        {
            // Repeats the uid inside the line, so that the entry to be replaced is found without
            // parsing the text.
            unsigned uid;
            const char* line;
        } fixed[] = {
            {0, "root:x:0:0:Super User,,,:/root:/bin/bash"},
            {1, "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin"},
            {1001, "jsmith:x:1001:1001:John Smith,Room 4,,:/home/jsmith:/bin/bash"},
            {65534, "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin"},
            {1002, "anna:x:1002:1002::/home/anna:/bin/bash"},
        };
        std::ofstream out(file);
        for (const Fixed& f : fixed)
            if (f.uid != uid)
                out << f.line << "\n";
        // The process's own entry is written last, so it also comes last in the list that
        // AllNormalAccountsWithFullNames expects.
        out << me << ":x:" << uid << ":" << uid << ":" << myComment << ":/home/" << me << ":/bin/bash\n";
        // Closing flushes the text to disk before a lookup opens the file by its path.
        out.close();
        setenv("TRELVAMOND_PASSWD", file.c_str(), 1);
    }
};

TEST_F(Users, LoginNameIsTheDisplayNameOrTheAccountWithoutDomain)
{
    users("kmiller", "Kate Miller,,,");
    char name[64];
    EXPECT_EQ(0, kvDomain_getCurrentLoginName(name, sizeof name));
    EXPECT_STREQ("Kate Miller", name);
    // "Kate Miller" needs 12 bytes with its terminator. With 5 the call empties the buffer and
    // does not leave a cut name.
    EXPECT_EQ(234, kvDomain_getCurrentLoginName(name, 5));  // does not fit
    EXPECT_STREQ("", name);

    // No display name: "COMPUTER\kmiller" loses its domain part.
    users("kmiller", "");
    EXPECT_EQ(0, kvDomain_getCurrentLoginName(name, sizeof name));
    EXPECT_STREQ("kmiller", name);
    EXPECT_EQ(0, kvDomain_getCurrentLoginName(nullptr, 10));
}

TEST_F(Users, LoginNameWithoutAnAccountEntry)
{
    // The one entry belongs to the next uid, so the file is readable but holds nothing for this
    // process.
    std::ofstream(file) << "other:x:" << getuid() + 1 << ":0:Other:/home/other:/bin/bash\n";
    setenv("TRELVAMOND_PASSWD", file.c_str(), 1);
    char name[64] = "x";
    EXPECT_EQ(1332, kvDomain_getCurrentLoginName(name, sizeof name));
    EXPECT_STREQ("", name);
}

TEST_F(Users, FullNamesOfUsers)
{
    users("kmiller", "Kate Miller");
    char full[256];
    EXPECT_EQ(0, kvDomain_getUserFullName(nullptr, full, "jsmith"));
    EXPECT_STREQ("John Smith", full);
    EXPECT_EQ(0, kvDomain_getUserFullName(host.c_str(), full, "jsmith"));
    // The own host may be given bare or with two leading backslashes.
    EXPECT_EQ(0, kvDomain_getUserFullName(("\\\\" + host).c_str(), full, "kmiller"));
    EXPECT_STREQ("Kate Miller", full);
    // No full name: the output is left as it was.
    strcpy(full, "before");
    EXPECT_EQ(0, kvDomain_getUserFullName(nullptr, full, "anna"));
    EXPECT_STREQ("before", full);
    // The failures have distinct codes: 2221 for an unknown user, 2351 for a server other than
    // this host and 87 for a name of 300 characters.
    EXPECT_EQ(2221, kvDomain_getUserFullName(nullptr, full, "nosuchuser"));
    EXPECT_EQ(2351, kvDomain_getUserFullName("otherserver", full, "jsmith"));
    EXPECT_EQ(87, kvDomain_getUserFullName(nullptr, full, std::string(300, 'a').c_str()));
    EXPECT_EQ(0, kvDomain_getUserFullName(nullptr, nullptr, "jsmith"));
    // The logged-on user: the full name, else the account name.
    EXPECT_EQ(0, kvDomain_getUserFullName(nullptr, full, nullptr));
    EXPECT_STREQ("Kate Miller", full);
    // Rewriting the file between the calls also shows that the next lookup sees the new contents.
    users("kmiller", "");
    EXPECT_EQ(0, kvDomain_getUserFullName(nullptr, full, nullptr));
    EXPECT_STREQ("kmiller", full);
}

TEST_F(Users, AllNormalAccountsWithFullNames)
{
    users("kmiller", "Kate Miller");
    // Neither null nor a real array, and a count of -1: if the call left the count alone, the loop
    // below would list nothing and the comparison would fail.
    char** names = reinterpret_cast<char**>(1);
    char** fullNames = reinterpret_cast<char**>(1);
    int count = -1;
    EXPECT_EQ(0, kvDomain_getAllUsers(nullptr, &names, &fullNames, &count));
    ASSERT_NE(nullptr, names);
    ASSERT_NE(nullptr, fullNames);
    std::string listed;
    for (int i = 0; i < count; ++i)
        listed += std::string(names[i]) + "=" + fullNames[i] + ";";
    unsigned uid = getuid();
    // Follows the order of the file. With uid 1000 it is "root=Super User;jsmith=John
    // Smith;anna=;kmiller=Kate Miller;". With uid 0 the fixed root line is gone and the list
    // starts with jsmith. An empty full name still holds its place, as for anna.
    std::string expected;
    if (uid != 0)
        expected += "root=Super User;";
    if (uid != 1001)
        expected += "jsmith=John Smith;";
    if (uid != 1002)
        expected += "anna=;";
    // The own account is listed under the same rule as the others: uid 0, or 1000 up to 59999.
    if (uid == 0 || (uid >= 1000 && uid < 60000))
        expected += "kmiller=Kate Miller;";
    EXPECT_EQ(expected, listed);  // system accounts and nobody left out
    kvDomain_freeAllUsers(names, fullNames, count);

    // Either array may be omitted.
    names = nullptr;
    EXPECT_EQ(0, kvDomain_getAllUsers(nullptr, &names, nullptr, &count));
    ASSERT_NE(nullptr, names);
    EXPECT_STREQ(getuid() == 0 ? "jsmith" : "root", names[0]);
    // The array left out of the request is passed as null here too, with the count that belongs to
    // the names.
    kvDomain_freeAllUsers(names, nullptr, count);

    // Another server: an empty list, still 0.
    names = reinterpret_cast<char**>(1);
    EXPECT_EQ(0, kvDomain_getAllUsers("elsewhere", &names, nullptr, &count));
    EXPECT_EQ(nullptr, names);
    EXPECT_EQ(0, count);
    kvDomain_freeAllUsers(nullptr, nullptr, 0);
}

}  // namespace
