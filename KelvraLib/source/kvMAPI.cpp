#include "kvMAPI.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "hostStrings.h"
#include "kvConv.h"
#include "mdlSystemCfg.h"
#include "winMail.h"

namespace {

constexpr size_t fieldLimit = 259;

// Narrow text of the locale to UTF-8.
std::string toUtf8(const char* narrow) { return kvConv_toUTF8(kvConv_fromNarrow(narrow)); }

// At most limit bytes of narrow text, never half a character: the mail's
// subject field holds 259 bytes and a longer subject is cut there, as
// kvMAPI_sendFileToMailRecipient promises.
std::string cut(const char* text, size_t limit)
{
    if (!text)
        return std::string();
    std::string s(text);
    s.resize(kvConv_wholeNarrow(s, limit));
    return s;
}

std::string setting(const char16_t* name, const char* fallback)
{
    WString value;
    if (mdlSystem_getCfgVar(&value, name) == SUCCESS && !value.empty()) {
        return kvConv_toUTF8(value.c_str());
    }
    std::string env = kvConv_toNarrow(name);
    const char* v = std::getenv(env.c_str());
    return v && *v ? toUtf8(v) : std::string(fallback);
}

}  // namespace

int kvMAPI_sendFileToMailRecipient(void* parentWindow, const char* path, const char* subject, const char* note)
{
    (void)parentWindow;
    if (!path || !*path || std::strlen(path) > fieldLimit)
        return -1;
    winMail_Message message;
    message.toName = setting(u"TRELVAMOND_SUPPORT_NAME", "");
    message.toAddress = setting(u"TRELVAMOND_SUPPORT_ADDRESS", "");
    message.subject = toUtf8(cut(subject, fieldLimit).c_str());
    message.body = toUtf8(note);
    message.attachmentPath = path;
    int code = winMail_writeToOutbox(message, nullptr);
    // Simple MAPI's codes: success, user abort and login failure count as
    // handed over; every other code is a failure.
    return code == 0 || code == 1 || code == 3 ? 0 : -1;
}
