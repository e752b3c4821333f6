// The crash report: the plug-in's configuration attached to a mail in the
// outbox, the body shown first, and no secret leaving the machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "testSupport.h"
#include "tlConfig.h"
#include "tools.h"

namespace {
using testSupport::utf8;

std::string decodeBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        size_t value = alphabet.find(c);
        if (value == std::string::npos)
            continue;
        bits = (bits << 6) | unsigned(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xff);
        }
    }
    return out;
}

// The base64 part that follows the header line (up to the next boundary).
std::string part(const std::string& eml, const std::string& header)
{
    size_t at = eml.find(header);
    if (at == std::string::npos)
        return "";
    size_t start = eml.find("\r\n\r\n", at) + 4;
    size_t end = eml.find("\r\n--", start);
    return decodeBase64(eml.substr(start, end - start));
}

struct CrashReport : ::testing::Test
{
    testSupport::TempDir temp{"crashReport"};
    void SetUp() override
    {
        msCfgVar_reset();
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
        auto define = [](const char16_t* name, const std::string& value) {
            tlConfig_defineCfgVar(name, testSupport::wide(value).c_str(), CFGLEVEL_System);
        };
        define(u"TRELVAMOND_MAIL_OUTBOX", temp.str() + "/outbox");
        define(u"_ENGINENAME", "DgnHost");
        define(u"_USTN_PRODUCT_FULLMARKETINGNAME", "DgnHost 1.0");
        define(u"OS", "Linux");
        define(u"TRELVAMOND_DB", "Driver=x;UID=ann;PWD=s3cret;Server=db");
        define(u"_TRELVAMOND_DISCIPLINES_PROXY", "http://ann:hunter2@proxy.example:8080");
        define(u"OTHER_VARIABLE", "not sent");
    }
    void TearDown() override
    {
        gSettings.bGraphicsMode = 0;
        msCfgVar_reset();
    }
    std::vector<std::string> outbox() const
    {
        std::vector<std::string> mails;
        if (std::filesystem::exists(temp / "outbox"))
            for (const auto& entry : std::filesystem::directory_iterator(temp / "outbox"))
                mails.push_back(testSupport::readFile(entry.path()));
        return mails;
    }
};

TEST_F(CrashReport, OneMailWithTheBodyAndTheMaskedConfiguration)
{
    EXPECT_EQ(tools_generateCrashReportEmail(u"Access violation"), 0);
    char computer[256] = {};
    gethostname(computer, sizeof computer - 1);
    const std::string body = "Computer=" + std::string(computer) +
                             "\r\nCAD Platform=DgnHost\r\nPlatform Version=DgnHost 1.0\r\nOperating System=Linux\r\n"
                             "Reason=Access violation\r\n";
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_WARNING);
    const std::string shown = utf8(dgnhost_getMessageBox(0)->text);
    EXPECT_EQ(shown.substr(shown.size() - body.size()), body);
    EXPECT_EQ(shown.find("A new email will be created with the crash report data included"), 0u);

    std::vector<std::string> mails = outbox();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("Subject: Trelvamond crash report\r\n"), std::string::npos);
    EXPECT_EQ(part(mails[0], "Content-Type: text/plain"), body);
    std::string attached = part(mails[0], "Content-Disposition: attachment");
    EXPECT_NE(attached.find("TRELVAMOND_DB"), std::string::npos) << attached;
    EXPECT_NE(attached.find("_TRELVAMOND_DISCIPLINES_PROXY"), std::string::npos) << attached;
    EXPECT_EQ(attached.find("OTHER_VARIABLE"), std::string::npos) << attached;
    EXPECT_EQ(attached.find("s3cret"), std::string::npos) << attached;
    EXPECT_EQ(attached.find("hunter2"), std::string::npos) << attached;
    EXPECT_NE(attached.find("PWD=*****;Server=db"), std::string::npos) << attached;
    EXPECT_NE(attached.find("http://ann:*****@proxy.example:8080"), std::string::npos) << attached;
}

TEST_F(CrashReport, SecretsAreMasked)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DSN=a;PWD=x;UID=b", "DSN=a;PWD=*****;UID=b"},
        {"Password=top secret", "Password=*****"},
        {"password=;x", "password=;x"},
        {"ftp://u:p@h/path", "ftp://u:*****@h/path"},
        {"mail me at ann@example.com", "mail me at ann@example.com"},
        {"C:\\dir\\a@b", "C:\\dir\\a@b"},
        {"OLDPWD=keep", "OLDPWD=keep"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(tools_maskSecrets(text), expected) << text;
}
}  // namespace
