// Mail in place of Simple MAPI: a message with one attachment is written as
// an .eml file (MIME, CR LF line ends) into an outbox folder, from which the
// user's mail program or a mail transfer agent sends it.
#pragma once
#include <string>

#include "msTypes.h"

// Result codes, as Simple MAPI numbers them.
constexpr int WINMAIL_SUCCESS = 0;
constexpr int WINMAIL_FAILURE = 2;                // the outbox cannot be written
constexpr int WINMAIL_ATTACHMENT_NOT_FOUND = 11;  // the attachment cannot be read

struct winMail_Message
{
    std::string toName;          // UTF-8
    std::string toAddress;       // plain address; empty: no To: line (an unaddressed draft)
    std::string subject;         // UTF-8
    std::string body;            // UTF-8
    std::string attachmentPath;  // file-system path ("\" read as "/"); empty: no attachment
};

// The outbox: the configuration variable TRELVAMOND_MAIL_OUTBOX (else the
// environment variable of that name), otherwise "trelvamond/outbox" in the
// user's application-data folder (winFolders.h).
std::string winMail_outboxFolder();

// Writes the message into the outbox (created with its parents when missing)
// under a new name "message-<date>-<time>-<pid>-<n>.eml" that no other file
// has. The header holds To, Subject (RFC 2047 encoded when not plain ASCII),
// Date, MIME-Version and "X-Unsent: 1" (mail programs open such a file as a
// draft); the body is a base64 text part in UTF-8 and the attachment a
// base64 part named after the file. Returns WINMAIL_SUCCESS and the file's
// path (written may be null), or one of the codes above.
int winMail_writeToOutbox(const winMail_Message& message, std::string* written);
