// Mail with an attachment: the message lands in the outbox as an .eml file.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kvMAPI.h"

namespace {

// Sends a file through kvMAPI_sendFileToMailRecipient and inspects the .eml text that lands in the
// outbox folder. The folder and the support recipient are passed to the library in environment
// variables, which SetUp sets for each test and TearDown removes, so a test can change them before
// it sends. messages() finds the written files and read() loads one for searches in its headers
// and base64 parts.
class Outbox : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"kvMAPI"};
    std::string dir;
    void SetUp() override
    {
        dir = temp.str();
        // The folder is named but not created here; the first successful send has to make it.
        setenv("TRELVAMOND_MAIL_OUTBOX", (dir + "/outbox").c_str(), 1);
        setenv("TRELVAMOND_SUPPORT_NAME", "Kelvra Support", 1);
        setenv("TRELVAMOND_SUPPORT_ADDRESS", "help@kelvra.example", 1);
        // The subject is given in UTF-8 bytes, so the tests run under a UTF-8 locale.
        ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    }
    void TearDown() override
    {
        unsetenv("TRELVAMOND_MAIL_OUTBOX");
        unsetenv("TRELVAMOND_SUPPORT_NAME");
        unsetenv("TRELVAMOND_SUPPORT_ADDRESS");
        setlocale(LC_ALL, "C");
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> files;
        DIR* d = opendir((dir + "/outbox").c_str());
        // A missing outbox counts as one without messages, which lets a test call this after a
        // send that failed.
        if (!d)
            return files;
        // The size check keeps the subtraction from running below zero for short names such as "."
        // and "..", and skips a file called just ".eml".
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).size() > 4 &&
                std::string(e->d_name).substr(std::string(e->d_name).size() - 4) == ".eml")
                files.push_back(dir + "/outbox/" + e->d_name);
        closedir(d);
        return files;
    }
    static std::string read(const std::string& path)
    {
        // Binary, so that the \r\n line ends the tests look for arrive unchanged.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Outbox, WithoutAConfiguredRecipientTheDraftIsUnaddressed)
{
    unsetenv("TRELVAMOND_SUPPORT_NAME");
    unsetenv("TRELVAMOND_SUPPORT_ADDRESS");
    std::string report = dir + "/report.txt";
    std::ofstream(report, std::ios::binary) << "report\n";
    EXPECT_EQ(0, kvMAPI_sendFileToMailRecipient(nullptr, report.c_str(), "Crash report", "note"));
    std::vector<std::string> files = messages();
    ASSERT_EQ(1u, files.size());
    std::string eml = read(files[0]);
    // The whole message is searched, not just its headers. The base64 parts cannot cause a false
    // match, as their alphabet has no colon.
    EXPECT_EQ(std::string::npos, eml.find("To:")) << eml.substr(0, 200);
    EXPECT_NE(std::string::npos, eml.find("Subject: Crash report\r\n"));
}

TEST_F(Outbox, CrashReportGoesOutWithItsAttachment)
{
    // The space in the name is deliberate: the attachment header has to carry the name in quotes.
    std::string report = dir + "/crash report.txt";
    std::ofstream(report, std::ios::binary) << "Trelvamond crashed\n";
    EXPECT_EQ(0, kvMAPI_sendFileToMailRecipient(nullptr, report.c_str(), "Crash report caf\xc3\xa9",
                                                "Configuration:\nMS_DEF=/data\n"));
    std::vector<std::string> files = messages();
    ASSERT_EQ(1u, files.size());
    std::string eml = read(files[0]);
    EXPECT_NE(std::string::npos, eml.find("To: \"Kelvra Support\" <help@kelvra.example>\r\n"));
    // A non-ASCII subject is an encoded word (UTF-8, base64 of "Crash report café").
    EXPECT_NE(std::string::npos, eml.find("Subject: =?UTF-8?B?Q3Jhc2ggcmVwb3J0IGNhZsOp?=\r\n"));
    // Marks the message as a draft still to be sent.
    EXPECT_NE(std::string::npos, eml.find("X-Unsent: 1\r\n"));
    // The note, base64 in UTF-8.
    EXPECT_NE(std::string::npos, eml.find("Q29uZmlndXJhdGlvbjoKTVNfREVGPS9kYXRhCg==\r\n"));
    // The attachment by its file name, base64 of "Trelvamond crashed\n".
    EXPECT_NE(std::string::npos, eml.find("Content-Disposition: attachment; filename=\"crash report.txt\"\r\n"));
    // The final "Cg==" is the newline of the report, so the attachment keeps its line end as a
    // plain \n.
    EXPECT_NE(std::string::npos, eml.find("VHJlbHZhbW9uZCBjcmFzaGVkCg==\r\n"));

    // A second message never overwrites the first.
    EXPECT_EQ(0, kvMAPI_sendFileToMailRecipient(nullptr, report.c_str(), "again", ""));
    EXPECT_EQ(2u, messages().size());
}

TEST_F(Outbox, FailuresReturnMinusOne)
{
    EXPECT_EQ(-1, kvMAPI_sendFileToMailRecipient(nullptr, "", "s", "n"));
    EXPECT_EQ(-1, kvMAPI_sendFileToMailRecipient(nullptr, nullptr, "s", "n"));
    // Checked after the empty and the null path: refusing them leaves no message behind.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(-1, kvMAPI_sendFileToMailRecipient(nullptr, (dir + "/missing.txt").c_str(), "s", "n"));
    std::string longPath = dir + "/" + std::string(260, 'x');
    EXPECT_EQ(-1, kvMAPI_sendFileToMailRecipient(nullptr, longPath.c_str(), "s", "n"));
    // An outbox that cannot be made.
    std::string blocker = dir + "/blocker";
    // A regular file stands where a folder is needed, so nothing can be created below it. The
    // report itself exists, which leaves the outbox as the reason for the -1.
    std::ofstream(blocker) << "x";
    setenv("TRELVAMOND_MAIL_OUTBOX", (blocker + "/outbox").c_str(), 1);
    std::string report = dir + "/r.txt";
    std::ofstream(report) << "x";
    EXPECT_EQ(-1, kvMAPI_sendFileToMailRecipient(nullptr, report.c_str(), "s", "n"));
}

TEST_F(Outbox, LongSubjectsAreCutAtACharacter)
{
    std::string report = dir + "/r.txt";
    std::ofstream(report) << "x";
    // The letters fill bytes 0 to 257 and the first é takes 258 and 259. A cut after 259 bytes
    // would keep half of it, so the subject ends after 258. What remains is ASCII and appears as
    // plain text, not as an encoded word.
    std::string subject(258, 'a');
    subject += "\xc3\xa9\xc3\xa9";  // the first é straddles byte 259
    EXPECT_EQ(0, kvMAPI_sendFileToMailRecipient(nullptr, report.c_str(), subject.c_str(), nullptr));
    std::vector<std::string> files = messages();
    ASSERT_EQ(1u, files.size());
    std::string eml = read(files[0]);
    EXPECT_NE(std::string::npos, eml.find("Subject: " + std::string(258, 'a') + "\r\n"));
}

}  // namespace
