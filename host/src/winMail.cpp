/*
 * Writes a mail message as an .eml draft into an outbox folder rather than sending it.
 * winMail_writeToOutbox loads the attachment, picks and creates the folder, builds the whole MIME
 * text in memory and then stores it under a new name. The helpers above it encode text for headers
 * and bodies. The folder comes from a configuration variable, then the environment, then the
 * application data folder.
 */
#include "winMail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "hostStrings.h"
#include "mdlSystemCfg.h"
#include "winFile.h"
#include "winFolders.h"

namespace {

const char* const base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four digits of six bits. A rest of one or two bytes is padded: "M" gives
// "TQ==" and "Ma" gives "TWE=".
std::string base64(const std::string& data)
{
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for data shorter than two
    // bytes.
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                     static_cast<unsigned char>(data[i + 2]);
        out += base64Digits[(v >> 18) & 63];
        out += base64Digits[(v >> 12) & 63];
        out += base64Digits[(v >> 6) & 63];
        out += base64Digits[v & 63];
    }
    if (i < data.size()) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size())
            v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += base64Digits[(v >> 18) & 63];
        out += base64Digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? base64Digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// base64 in lines of 76 characters, each ended by CR LF.
std::string base64Lines(const std::string& data)
{
    std::string b = base64(data), out;
    for (size_t i = 0; i < b.size(); i += 76)
        out += b.substr(i, 76) + "\r\n";
    return out;
}

// Tab is the only control character accepted; CR, LF and DEL make a text not plain.
bool plainAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 127 || (c < 32 && c != '\t'))
            return false;
    return true;
}

// A header text: as it is when plain ASCII, otherwise an RFC 2047 encoded word.
std::string headerText(const std::string& s) { return plainAscii(s) ? s : "=?UTF-8?B?" + base64(s) + "?="; }

// A quoted-string for display names and file names (CR and LF dropped).
std::string quotedText(const std::string& s)
{
    // Text with a line break or a byte outside ASCII leaves here as an encoded word; only the rest
    // is quoted.
    if (!plainAscii(s))
        return headerText(s);
    std::string q = "\"";
    for (char c : s) {
        if (c == '\r' || c == '\n')
            continue;
        // Quotes and backslashes need a backslash inside a quoted-string: a"b becomes "a\"b".
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

// A line break inside a header value would end that header early, so each CR and LF becomes a
// space.
std::string oneLine(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the leading
// slash.
bool makeFolders(const std::string& folder)
{
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        // EEXIST is fine for levels that are already there. It is also reported when a plain file
        // has the name, which is why the finished path is checked with stat below.
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool readWhole(const std::string& path, std::string& data)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

// Returns an empty string when no folder can be determined, which winMail_writeToOutbox reports as
// a failure.
std::string winMail_outboxFolder()
{
    WString value;
    if (mdlSystem_getCfgVar(&value, u"TRELVAMOND_MAIL_OUTBOX") == SUCCESS && !value.empty())
        return winFile_nativePath(AString(value.c_str()).c_str());
    const char* env = std::getenv("TRELVAMOND_MAIL_OUTBOX");
    if (env && *env)
        return winFile_nativePath(env);
    std::string appData;
    if (winFolders_getPath(WINFOLDER_APPDATA, appData) != 0)
        return std::string();
    return appData + "/trelvamond/outbox";
}

// Returns a WINMAIL code. *written is set on success only and may be null.
int winMail_writeToOutbox(const winMail_Message& message, std::string* written)
{
    // The attachment is read before any folder or file is created, so a missing one leaves nothing
    // behind on disk.
    std::string attachment, fileName;
    if (!message.attachmentPath.empty()) {
        std::string path = winFile_nativePath(message.attachmentPath.c_str());
        struct stat st;
        // Only regular files pass. Opening a FIFO, for example, could block until some writer
        // appears.
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !readWhole(path, attachment))
            return WINMAIL_ATTACHMENT_NOT_FOUND;
        fileName = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    }
    std::string folder = winMail_outboxFolder();
    if (folder.empty() || !makeFolders(folder))
        return WINMAIL_FAILURE;

    std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char stamp[32], date[64];
    // The stamp goes into both the boundary and the file name.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    {
        // RFC 5322 date in English whatever the locale.
        static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // The offset is in minutes, with the sign printed separately: -12600 seconds gives -210
        // and prints "-0330".
        long off = local.tm_gmtoff / 60;
        std::snprintf(date, sizeof date, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday % 7],
                      local.tm_mday, months[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                      local.tm_sec, off < 0 ? '-' : '+', std::labs(off) / 60, std::labs(off) % 60);
    }
    // Both parts are base64, whose digits include neither "-" nor "_", so the boundary cannot
    // occur inside them.
    std::string boundary = "=_trelvamond_" + std::string(stamp) + "_" + std::to_string(getpid());

    std::string text;
    // An unaddressed draft has no To: line; the mail program asks for one.
    if (!message.toAddress.empty())
        text += "To: " + (message.toName.empty() ? std::string() : quotedText(message.toName) + " ") + "<" +
                oneLine(message.toAddress) + ">\r\n";
    // Line breaks turn into spaces first; otherwise headerText would take them as a reason to
    // encode the subject.
    text += "Subject: " + headerText(oneLine(message.subject)) + "\r\n";
    text += "Date: " + std::string(date) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    // Mail programs that know this header open the file as an unsent draft.
    text += "X-Unsent: 1\r\n";
    // The empty line ends the message headers; what follows belongs to the parts.
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + "\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n\r\n";
    text += base64Lines(message.body);
    // fileName is filled only after the attachment has been read, so without one the message has
    // just the text part.
    if (!fileName.empty()) {
        text += "--" + boundary + "\r\n";
        text += "Content-Type: application/octet-stream; name=" + quotedText(fileName) + "\r\n";
        text += "Content-Disposition: attachment; filename=" + quotedText(fileName) + "\r\n";
        text += "Content-Transfer-Encoding: base64\r\n\r\n";
        text += base64Lines(attachment);
    }
    // The final "--" marks the end of the last part. Each delimiter must start a line, which holds
    // because base64Lines ends its output with CR LF and an empty body follows the blank line.
    text += "--" + boundary + "--\r\n";

    for (int n = 1; n < 10000; ++n) {
        std::string path =
            folder + "/message-" + stamp + "-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".eml";
        // O_EXCL makes creation fail if the name is taken, so an existing message is never
        // overwritten. The counter then separates messages written by one process within the same
        // second.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return WINMAIL_FAILURE;
        }
        size_t done = 0;
        while (done < text.size()) {
            // write may take only part of the text, so the loop continues from done until all is
            // stored.
            ssize_t w = write(fd, text.data() + done, text.size() - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            done += static_cast<size_t>(w);
        }
        // close comes first in the condition so that the descriptor is released even after a short
        // write.
        bool ok = close(fd) == 0 && done == text.size();
        if (!ok) {
            // A partly written message is removed instead of staying in the outbox.
            unlink(path.c_str());
            return WINMAIL_FAILURE;
        }
        if (written)
            *written = path;
        return WINMAIL_SUCCESS;
    }
    return WINMAIL_FAILURE;
}
