// kvMAPI: handing a file to the mail program as the attachment of a new
// message to the product's support mailbox.
//
// The message goes as an .eml file into the host's mail outbox (winMail.h),
// from which the user's mail program opens it as a draft to send. The support
// recipient is a pair of configuration variables (else environment
// variables): TRELVAMOND_SUPPORT_NAME and TRELVAMOND_SUPPORT_ADDRESS, both
// empty by default; without an address the message goes out unaddressed
// and the user's mail program asks for the recipient.
#pragma once

// path, subject and note are narrow text in the locale's code page. The
// subject is cut to 259 bytes (at a character boundary); the note is taken
// whole. parentWindow is not used (there is no compose window). Returns 0
// when the message was written to the outbox; -1 for a null or empty path,
// a path of more than 259 bytes, an attachment that cannot be read or an
// outbox that cannot be written.
int kvMAPI_sendFileToMailRecipient(void* parentWindow, const char* path, const char* subject, const char* note);
