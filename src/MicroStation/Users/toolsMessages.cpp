// toolsMessages: the messages between users of a discipline.
#include "toolsMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "disciplineFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "usersDialog.h"
#include "usersFunc.h"

namespace {

// Indexed by mailbox kind: 0 Inbox, 1 Sent, 2 Drafts. The order must match the TOOLSMESSAGES_ kind
// constants, and since existing tables and files are found through these prefixes, changing one
// would detach every mailbox already stored.
const TChar* const PREFIXES[] = {u"Msg_Inbox_", u"Msg_Sent_", u"Msg_Drafts_"};

int& harnessCount()
{
    // A function-local static, so the value starts at 0 and is shared by the setter at the end of
    // the file and the counting function; 0 means that real mailboxes are counted.
    static int count = 0;
    return count;
}

// Read from the settings on each call instead of being cached, so one operation may ask several
// times and relies on the storage mode not changing in between.
bool native() { return gSettings.storageMode == StorageMode_Native; }

// The other party's column: the sender in an Inbox, the recipient else.
const char16_t* partyColumn(int kind) { return kind == TOOLSMESSAGES_INBOX ? u"Message_From" : u"Message_To"; }

// Replaces from left to right. The text to find must not be empty, because an empty string matches
// at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again: four
    // apostrophes in a row become two, not one.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Line breaks as "\" "n" for storing, and back.
std::string escapeBreaks(const std::string& text) { return replaceAll(replaceAll(text, "\r\n", "\n"), "\n", "\\n"); }
// Undoes the stored form of a line break; fill calls it last, after the apostrophes have been
// halved.
std::string unescapeBreaks(const std::string& text) { return replaceAll(text, "\\n", "\n"); }
std::string undoubleApostrophes(const std::string& text) { return replaceAll(text, "''", "'"); }

// The SQL-safe form the file keeps: line ends removed, apostrophes doubled.
std::string sqlSafe(const std::string& text)
{
    // The worst case is a text made only of apostrophes, which doubles in length; the extra byte
    // keeps a terminator. For "it's" the buffer has 9 bytes, the limit passed is 8, and the result
    // "it''s" uses 5.
    std::vector<char> out(text.size() * 2 + 1, '\0');
    tlDBUtils_convertStringNA(out.data(), text.c_str(), int(out.size()) - 1);
    return out.data();
}

// Turns a mailbox name into the path of its file. An empty string means that the path could not be
// resolved, and callers test for it before they use the file.
std::string mailboxFile(const TChar* mailbox)
{
    TChar path[512] = {};
    disciplineFile_buildFileName(path, mailbox, u"message");
    std::string file;
    return mdlFile_resolveSystemPath(file, path) == SUCCESS ? file : std::string();
}

// Table names contain a login, so each SQL statement here takes the name through this function.
// The buffer leaves room for the quoting around a name of at most 127 units.
std::u16string quoted(const TChar* name)
{
    TChar out[160] = {};
    tlDBWin_quoteIdentifierW(out, 160, name);
    return out;
}

// ---- the native file ----

void putInt(std::string& out, int64_t value)
{
    // Only the low 32 bits are kept, lowest byte first, whatever the platform's byte order: 258 is
    // written as 02 01 00 00. Reader::getInt reads the same layout.
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

// The record's bytes with every LF written as CR LF.
std::string recordBytes(int status, const std::string& login, const std::string& text, int64_t sendDate,
                        int64_t readDate, int displayType)
{
    // The record is first built with plain LF and converted as a whole afterwards, so that the
    // integer fields go through the same conversion as the text. The field order must match the
    // reading order in importFile.
    std::string raw;
    putInt(raw, status);
    raw += login + "\n" + text + "\n";
    putInt(raw, sendDate);
    putInt(raw, readDate);
    putInt(raw, displayType);
    std::string out;
    for (char c : raw) {
        // A CR is added before each LF even inside integers: the value 10 is 0A 00 00 00 and takes
        // five bytes in the file, 0D 0A 00 00 00. The size of a record therefore varies and cannot
        // be used to seek in the file.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The file's bytes with CR LF read back as LF, nothing else translated.
std::string readBack(const std::string& file)
{
    // Binary mode keeps the stream from translating line ends itself, which would disturb the
    // conversion done below.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    // Only a CR directly before an LF is dropped. A field holding 0D 0A is stored as 0D 0D 0A;
    // here the first CR stays, the second goes, and the original two bytes come back.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

// A cursor over the converted bytes of a mailbox file. It keeps a reference, so the string must
// outlive the reader. Each getter moves the position only when it succeeds and returns false when
// the bytes run out.
struct Reader
{
    const std::string& bytes;
    size_t at = 0;
    bool getInt(int64_t& value)
    {
        if (at + 4 > bytes.size())
            return false;
        uint32_t v = 0;
        // Each byte goes through unsigned char first; a plain char of 0x80 or more could be
        // sign-extended and set all the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        // The cast through int32_t restores the sign, so FF FF FF FF reads as -1.
        value = int32_t(v);
        return true;
    }
    bool getLine(std::string& line, size_t limit)
    {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            return false;
        // The limit cuts only what is kept. The position still moves past the whole line, so an
        // overlong line does not shift the fields after it.
        line = bytes.substr(at, std::min(end - at, limit));
        at = end + 1;
        return true;
    }
};

// Turns the stored pair of owner and other party back into sender and recipient, and the stored
// text into display text. In Ann's Inbox a record with party Bob gives from Bob, to Ann; in her
// Sent mailbox it gives from Ann, to Bob.
void fill(MailboxMessage& message, const std::string& owner, const std::string& party, const std::string& text,
          int kind)
{
    std::string from = kind == TOOLSMESSAGES_INBOX ? party : owner;
    std::string to = kind == TOOLSMESSAGES_INBOX ? owner : party;
    // The limits are one below the array sizes, and both importers pass a zero-initialised
    // message, which leaves room for the terminator.
    tlString_copyNA(message.from, undoubleApostrophes(from).c_str(), 255);
    tlString_copyNA(message.to, undoubleApostrophes(to).c_str(), 255);
    tlString_copyNA(message.text, unescapeBreaks(undoubleApostrophes(text)).c_str(), 1023);
}

// Reads the whole file into memory, then takes record after record until the bytes end or a record
// is incomplete. Messages already added stay in the list in either case.
int importFile(TLLIB_LINKEDLISTNODE* list, const TChar* mailbox, const std::string& owner, int kind)
{
    std::string file = mailboxFile(mailbox);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return TLLIB_ERROR;
    std::string bytes = readBack(file);
    Reader reader{bytes};
    // Stays an error until the first message is inserted, which is how a file without a complete
    // record is reported as a failure.
    int status = TLLIB_ERROR;
    // Each pass either consumes a whole record or breaks, so the loop ends for any content of the
    // file.
    while (reader.at < bytes.size()) {
        MailboxMessage message{};
        int64_t state = 0, send = 0, read = 0, display = 0;
        std::string party, text;
        // The getters run in stored order, and the || chain stops at the first that fails. A
        // record cut off at the end is skipped, and the status from the record before it is
        // returned.
        if (!reader.getInt(state) || !reader.getLine(party, 255) || !reader.getLine(text, 1023) ||
            !reader.getInt(send) || !reader.getInt(read) || !reader.getInt(display))
            break;
        fill(message, owner, party, text, kind);
        message.status = int32_t(state);
        message.sendDate = send;
        message.readDate = read;
        message.displayType = int32_t(display);
        status = tlList_insertAfterMemberIndex(list, -1, 1, &message) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
        if (status != TLLIB_SUCCESS)
            break;
    }
    return status;
}

// ---- the database table ----

const TChar* columnValue(const MS_sqlda& row, const char16_t* name)
{
    for (int i = 0; i < row.numColumns; ++i)
        if (row.name && row.name[i] && tlStringMatch_cmpNoCase(row.name[i], name) == 0)
            return row.value && row.value[i] ? row.value[i] : u"";
    return u"";
}

// Reads the table through a cursor, one row per message, in the order in which the database
// returns the rows, as the query has no ORDER BY.
int importTable(TLLIB_LINKEDLISTNODE* list, const TChar* mailbox, const std::string& owner, int kind)
{
    if (!tlDB_findTable(mailbox))
        return TLLIB_ERROR;
    std::u16string sql = u"SELECT * FROM " + quoted(mailbox);
    UInt16 cursor = 0;
    if (int status = tlDB_openCursorWithParams(&cursor, sql.c_str(), nullptr, 0); status != TLLIB_SUCCESS) {
        errorMsg_logDBError((u"ERROR: Sql query failed:\n\n '" + sql + u"'").c_str(), status);
        return status;
    }
    int status = TLLIB_SUCCESS;
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    while (tlDB_fetchRowByID(&row, cursor) == TLLIB_SUCCESS) {
        MailboxMessage message{};
        fill(message, owner, tlConv_toNarrow(columnValue(row, partyColumn(kind))),
             tlConv_toNarrow(columnValue(row, u"Message")), kind);
        message.status = tlTChar_atoi(columnValue(row, u"Status"));
        message.sendDate = tlTChar_atoi(columnValue(row, u"Send_Date"));
        message.readDate = tlTChar_atoi(columnValue(row, u"Read_Date"));
        message.displayType = tlTChar_atoi(columnValue(row, u"Display_Type"));
        // All values have been taken out of the row by now. The descriptor is freed and zeroed
        // before the next fetch fills it, so that no pointer to freed memory is left in it.
        tlDB_freeSQLDADescriptor(&row);
        std::memset(&row, 0, sizeof row);
        if (tlList_insertAfterMemberIndex(list, -1, 1, &message) != 0) {
            status = TLLIB_ERROR;
            // Leaves the loop instead of returning, so that the cursor is still closed below.
            break;
        }
    }
    tlDB_closeCursorByID(cursor);
    return status;
}

// The mailbox table, created when missing; a failure is shown.
int ensureTable(const TChar* mailbox, int kind)
{
    if (tlDB_findTable(mailbox))
        return TLLIB_SUCCESS;
    // Starts empty because the creating function fills it only when the statement fails; its 512
    // units match what that function expects.
    TChar error[512] = {};
    int status = toolsMessages_createMailboxTable(mailbox, error, kind);
    if (status != TLLIB_SUCCESS)
        tlDialog_openMessageBox(MSGBOX_ERROR, error, MSGBOX_ICON_Critical);
    return status;
}

// Wraps toolsMessages_getDBTableName for callers that want a string. An empty result stands for
// failure, for example an empty login.
std::u16string mailboxName(int kind, const char* login)
{
    TChar name[128] = {};
    return toolsMessages_getDBTableName(name, kind, login) == TLLIB_SUCCESS ? std::u16string(name) : u"";
}

// Splits a recipient list at the commas, trims spaces and drops empty entries: "ann, bob,," gives
// "ann" and "bob". A null pointer gives an empty list, and a login listed twice is returned twice.
std::vector<std::string> recipients(const char* to)
{
    std::vector<std::string> out;
    std::string all = to ? to : "";
    size_t start = 0;
    // The comparison includes the end position, so the empty piece after a trailing comma is still
    // taken, found blank, and ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        std::string name = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
        if (first != std::string::npos)
            out.push_back(name.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Step 1 and 2 of sending: every recipient's Inbox gets the message.
int deliver(MailboxMessage* message)
{
    // Status and date are set on the caller's message itself, once before the loop. All recipients
    // thus get the same send date, and the Sent copies made afterwards carry it too.
    message->status = TOOLSMESSAGES_NEW;
    message->sendDate = int64_t(std::time(nullptr));
    for (const std::string& recipient : recipients(message->to)) {
        std::u16string inbox = mailboxName(TOOLSMESSAGES_INBOX, recipient.c_str());
        // Only the database needs this step; in native mode the append opens the file in a mode
        // that creates it when it is missing.
        if (!native())
            if (int status = ensureTable(inbox.c_str(), TOOLSMESSAGES_INBOX); status != TLLIB_SUCCESS)
                return status;
        // The single recipient is passed here and not the whole list in message->to. The first
        // failure ends the delivery, and Inboxes already written keep their message.
        if (int status = toolsMessages_appendMessage(inbox.c_str(), message->from, recipient.c_str(), message->text,
                                                     TOOLSMESSAGES_INBOX, 0, TOOLSMESSAGES_NEW, message->sendDate, 0);
            status != TLLIB_SUCCESS)
            return status;
    }
    return TLLIB_SUCCESS;
}

}  // namespace

// Also names the mailbox files of native storage, not only tables. A kind other than Sent or
// Drafts is treated as Inbox.
int toolsMessages_getDBTableName(TChar* out, int kind, const char* login)
{
    if (!out || !login || !login[0])
        return TLLIB_ERROR;
    std::u16string name = PREFIXES[kind == TOOLSMESSAGES_SENT     ? 1
                                   : kind == TOOLSMESSAGES_DRAFTS ? 2
                                                                  : 0] +
                          tlConv_fromNarrow(login);
    // The name is converted in a larger buffer and only then cut to 127 units, so the caller's
    // buffer needs 128 units including the terminator.
    TChar buffer[300] = {};
    tlTChar_copyN(buffer, name.c_str(), 259);
    tlDBUtils_convertTableName(buffer);
    tlTChar_copyN(out, buffer, 127);
    return TLLIB_SUCCESS;
}

// The name of the second column depends on the kind, Message_From for an Inbox and Message_To
// otherwise, so the kind given here must be the one later used for inserting and reading.
int toolsMessages_createMailboxTable(const TChar* mailbox, TChar* error, int kind)
{
    if (!mailbox)
        return TLLIB_ERROR;
    // The message column holds the message's own 1023 characters.
    std::u16string sql = u"CREATE TABLE " + quoted(mailbox) + u" ( Status INT, " + partyColumn(kind) +
                         u" VARCHAR(255), Message VARCHAR(1023), Send_Date INT, Read_Date INT, Display_Type INT );";
    int status = tlDB_processSQL(sql.c_str());
    if (status != TLLIB_SUCCESS && error) {
        TChar text[512] = {};
        tlDB_getErrorText(text, nullptr, 511, status);
        tlTChar_copyN(error, text, 511);
    }
    return status;
}

// The single place where a message is written to a store; sending and exporting both go through
// it. It adds to the end and does not touch earlier messages.
int toolsMessages_appendMessage(const TChar* mailbox, const char* from, const char* to, const char* text, int kind,
                                int displayType, int status, int64_t sendDate, int64_t readDate)
{
    if (!mailbox || !from || !to || !text)
        return TLLIB_ERROR;
    std::string party = kind == TOOLSMESSAGES_INBOX ? from : to;
    // Line breaks must be escaped before the text is made SQL-safe, since that step removes line
    // ends and the breaks would be lost.
    std::string body = escapeBreaks(text);
    if (native()) {
        std::string file = mailboxFile(mailbox);
        // An empty path makes the open fail as well, so both cases end in the same message below.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (file.empty() || !out) {
            errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                 u"ERROR: Couldn't write to output file:\n '%s'\n\nPlease check that you have the "
                                 u"necessary privileges to write to this location.",
                                 mailbox);
            return TLLIB_ERROR;
        }
        out << recordBytes(status, sqlSafe(party), sqlSafe(body), sendDate, readDate, displayType);
        return out.good() ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    // The values go in bound, as the literal would store them.
    std::u16string sql = u"INSERT INTO " + quoted(mailbox) + u" (Status, " + partyColumn(kind) +
                         u", Message, Send_Date, Read_Date, Display_Type) VALUES (?, ?, ?, ?, ?, ?);";
    // The order must follow the column list in the statement above. Apostrophes are not doubled
    // here because bound values are not part of the SQL text. The dates are narrowed to 32 bits to
    // fit the INT columns.
    std::u16string values[] = {tlConv_fromNarrow(std::to_string(status)),
                               tlConv_fromNarrow(replaceAll(party, "\n", "")),
                               tlConv_fromNarrow(replaceAll(body, "\n", "")),
                               tlConv_fromNarrow(std::to_string(int32_t(sendDate))),
                               tlConv_fromNarrow(std::to_string(int32_t(readDate))),
                               tlConv_fromNarrow(std::to_string(displayType))};
    const TChar* bound[6];
    // The pointers refer to the strings in values, which must stay alive and unchanged until the
    // statement has run.
    for (int i = 0; i < 6; ++i)
        bound[i] = values[i].c_str();
    int result = tlDB_processSQLParams(sql.c_str(), bound, 6);
    if (result != TLLIB_SUCCESS)
        errorMsg_logDBError((u"ERROR: Couldn't insert into table '" + std::u16string(mailbox) +
                             u"' using SQL statement:\n'" + sql + u"'.")
                                .c_str(),
                            result);
    return result;
}

// Adds to whatever the list already holds, so a caller that wants only this mailbox must pass a
// fresh list.
int toolsMessages_importAllMessages(TLLIB_LINKEDLISTNODE* list, const char* login, int kind)
{
    if (!list || !login)
        return TLLIB_ERROR;
    std::u16string mailbox = mailboxName(kind, login);
    if (mailbox.empty())
        return TLLIB_ERROR;
    return native() ? importFile(list, mailbox.c_str(), login, kind) : importTable(list, mailbox.c_str(), login, kind);
}

// Clears the store and then appends the list from its first member on, so list order becomes store
// order. A null list counts as empty and just clears the mailbox.
int toolsMessages_exportAllMessages(TLLIB_LINKEDLISTNODE* list, int kind, const char* login)
{
    std::u16string mailbox = mailboxName(kind, login);
    if (mailbox.empty())
        return TLLIB_ERROR;
    if (native()) {
        // Removing a file that does not exist is no problem here, so the error code is dropped.
        std::error_code ignored;
        std::string file = mailboxFile(mailbox.c_str());
        if (!file.empty())
            std::filesystem::remove(file, ignored);
    } else if (tlDB_findTable(mailbox.c_str())) {
        // The rows are deleted and the table is kept. The branch below runs only when there is no
        // table yet, and a newly created one needs no clearing.
        if (int status = tlDB_processSQL((u"DELETE FROM " + quoted(mailbox.c_str())).c_str()); status != TLLIB_SUCCESS)
            return status;
    } else if (int status = ensureTable(mailbox.c_str(), kind); status != TLLIB_SUCCESS)
        return status;
    // List members are counted from 1, unlike the rows of the dialog.
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i) {
        auto* message = static_cast<MailboxMessage*>(tlList_getMemberByIndex(list, i));
        if (!message)
            continue;
        if (int status = toolsMessages_appendMessage(mailbox.c_str(), message->from, message->to, message->text, kind,
                                                     message->displayType, message->status, message->sendDate,
                                                     message->readDate);
            status != TLLIB_SUCCESS)
            return status;
    }
    return TLLIB_SUCCESS;
}

// Writes straight to the stores, without a list in memory. With "ann,bob" and copyToSent this
// makes two Inbox records and two Sent records, each naming one recipient.
int toolsMessages_sendMessage(MailboxMessage* message, bool copyToSent)
{
    if (!message)
        return TLLIB_ERROR;
    if (int status = deliver(message); status != TLLIB_SUCCESS)
        return status;
    if (!copyToSent)
        return TLLIB_SUCCESS;
    // On return the caller's message has this status when a copy was asked for, and the status new
    // when it was not.
    message->status = TOOLSMESSAGES_SENT_COPY;
    std::u16string sent = mailboxName(TOOLSMESSAGES_SENT, message->from);
    if (!native())
        if (int status = ensureTable(sent.c_str(), TOOLSMESSAGES_SENT); status != TLLIB_SUCCESS)
            return status;
    for (const std::string& recipient : recipients(message->to))
        if (int status =
                toolsMessages_appendMessage(sent.c_str(), message->from, recipient.c_str(), message->text,
                                            TOOLSMESSAGES_SENT, 0, TOOLSMESSAGES_SENT_COPY, message->sendDate, 0);
            status != TLLIB_SUCCESS)
            return status;
    return TLLIB_SUCCESS;
}

// Unlike toolsMessages_sendMessage, this does not write the Sent store: the copy goes only into
// the given list, as one entry holding the whole recipient list.
int toolsMessages_sendMessageFromDialog(MailboxMessage* message, TLLIB_LINKEDLISTNODE* inbox,
                                        TLLIB_LINKEDLISTNODE* sent)
{
    if (!message)
        return TLLIB_ERROR;
    if (int status = deliver(message); status != TLLIB_SUCCESS)
        return status;
    int status = TLLIB_SUCCESS;
    for (const std::string& recipient : recipients(message->to))
        if (tlStringMatch_cmpNoCaseA(recipient.c_str(), message->from) == 0 && inbox)
            status = tlList_insertAfterMemberIndex(inbox, -1, 1, message) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
    // Changed only after the Inbox insertion above, so that the Inbox list is handed the message
    // as new and the Sent list as a sent copy.
    message->status = TOOLSMESSAGES_SENT_COPY;
    if (sent)
        status = tlList_insertAfterMemberIndex(sent, -1, 1, message) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
    return status;
}

// Imports the whole Inbox into a temporary list on each call, so the cost grows with the mailbox.
// With stored states 0, 1, 0, asking for status 0 gives 2.
int toolsMessages_getNumMsgsByStatus(const char* login, int, int status)
{
    // Tested before the login, so a count set by the harness is returned even without a user.
    if (harnessCount() > 0)
        return harnessCount();
    if (!login || !login[0])
        return 0;
    TLLIB_LINKEDLISTNODE* inbox = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    int count = 0;
    if (inbox && toolsMessages_importAllMessages(inbox, login, TOOLSMESSAGES_INBOX) == TLLIB_SUCCESS)
        for (int i = 1; i <= tlList_getSize(inbox); ++i)
            if (auto* message = static_cast<MailboxMessage*>(tlList_getMemberByIndex(inbox, i)))
                count += message->status == status ? 1 : 0;
    tlList_destroy(&inbox);
    return count;
}

int toolsMessages_browseForUsers(char* to, int size)
{
    if (!to || size <= 0)
        return TLLIB_ERROR;
    ListModel* model = mdlListModel_create(3);
    usersDialog_buildListModelFromUsers(model, gSettings.userList, 3);
    TChar* selection = nullptr;
    // The current text becomes the initial selection. From here on the string is dynamic and must
    // be freed on OK and on Cancel alike.
    tlStringDynamic_listAppendExt(&selection, u",", nullptr, false, tlConv_fromNarrow(to).c_str());
    const int widths[] = {102, 150, 60};
    int answer = tlDialogMsgBox_listBoxSelectOKCancel(
        &selection, u",", nullptr, model, nullptr, nullptr, u"Select Message Recipients", u"To:",
        u"Login,Full Name,Type", nullptr, LISTATTR_EXTENDEDSELECT, false, widths, 0, TLDIALOG_MSGBOX_ICON_INFORMATION);
    // The caller's text is replaced only on OK; after Cancel it is unchanged. The limit of size -
    // 1 keeps one byte for the terminator.
    if (answer == ACTIONBUTTON_OK)
        tlString_copyNA(to, tlConv_toNarrow(selection ? selection : u"").c_str(), size - 1);
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
    return answer == ACTIONBUTTON_OK ? TLLIB_SUCCESS : TLLIB_ERROR;
}

void toolsMessagesHarness_setNewMessages(int count) { harnessCount() = count; }
