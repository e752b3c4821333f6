/*
 * Reads resource files in a line-based text form and answers lookups for dialogs, icons, string
 * lists, command tables and messages. Opening finds the file, parses it with its includes into one
 * record and adds that record to the shared session state; the handle is the record's address.
 * Resource lookups with a null handle go from the latest opened file back, so a later file hides
 * an earlier one. String lists can be written back to a file opened for reading and writing. Icons
 * are handed out as copies for the caller to free, while the other finds return pointers into
 * stored data.
 */
#include "msResource.h"
#include "msResourceDriver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msResourcePrivate.h"

// What one opened file and its includes define, merged. For dialogs, icons, string lists and
// command tables a later definition with the same key replaces the earlier one, while a repeated
// message is an error.
struct RscFile
{
    std::string path;
    int mode = RSC_READONLY;
    std::map<int, DialogResource> dialogs;
    // Keyed by type and id, so icons of different types may share an id.
    std::map<std::pair<UInt32, int>, IconResource> icons;
    std::map<long, StringListResource> stringLists;
    std::set<long> ownStringLists;  // those of the file itself (not of its includes): rewritten with it
    std::map<std::string, CommandTableResource> commandTables;
    std::map<std::pair<long, int>, WString> messages;  // by list id and number
    // Counted from 1 through the session; a file closed and opened again gets a new number.
    int number = 0;
};

namespace {

struct ResourceState
{
    std::vector<std::unique_ptr<RscFile>> open;  // in opening order
    // Dialogs defined by call instead of read from a file; looked at only after the open files.
    std::map<int, DialogResource> driverDialogs;
    std::map<const void*, UInt32> loaded;  // handed out and not yet freed: each one's size
    int refusedModes = 0;                  // test driver: 1 << mode for each mode refused
    int opened = 0;                        // files opened in the session
};

ResourceState& state()
{
    static ResourceState s;
    return s;
}

// ---- the text form ----------------------------------------------------------------

struct Token
{
    std::string key;  // empty for a positional word
    std::string value;
    // Tells a quoted text from a bare word: a member's text must be quoted, and a quoted # does
    // not start a comment.
    bool quoted = false;
};

class ParseError
{
public:
    explicit ParseError(std::string m) : message(std::move(m)) {}
    std::string message;
};

// Splits a line into bare words, quoted texts and key=value pairs. The line item Text 5 label="A
// \"b\"" gives three positional words and a fourth token with key label and value A "b". On an
// error it returns false and sets error; out may already hold the tokens before it.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error)
{
    size_t i = 0;
    auto readQuoted = [&](std::string& value) -> bool {
        ++i;  // opening quote
        while (i < line.size() && line[i] != '"') {
            char c = line[i++];
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text. Letters other than n, r and t stand for themselves.
            if (c == '\\' && i < line.size()) {
                char e = line[i++];
                switch (e) {
                case 'n': value += '\n'; break;
                case 'r': value += '\r'; break;
                case 't': value += '\t'; break;
                default: value += e; break;
                }
            } else {
                value += c;
            }
        }
        if (i >= line.size()) {
            error = "unterminated text";
            return false;
        }
        ++i;  // closing quote
        return true;
    };
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        Token t;
        if (line[i] == '"') {
            if (!readQuoted(t.value))
                return false;
            t.quoted = true;
        } else {
            size_t start = i;
            // An = ends a bare word and makes it a key. Inside a value it is an ordinary
            // character, so a=b=c has key a and value b=c.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=' && line[i] != '\r')
                ++i;
            std::string word = line.substr(start, i - start);
            if (i < line.size() && line[i] == '=') {
                ++i;
                t.key = word;
                if (i < line.size() && line[i] == '"') {
                    if (!readQuoted(t.value))
                        return false;
                    t.quoted = true;
                } else {
                    size_t vs = i;
                    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                        ++i;
                    t.value = line.substr(vs, i - vs);
                }
            } else {
                t.value = word;
            }
        }
        out.push_back(t);
    }
    return true;
}

// Covers the full unsigned 64-bit range, which the signed reader below cannot. Base 0 accepts
// decimal, 0x hexadecimal and leading-zero octal, so 010 is 8.
unsigned long long number_u64(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || errno || *end)
        throw ParseError("bad command number \"" + text + "\"");
    return v;
}

long long number(const std::string& text, const char* what)
{
    if (text.empty())
        throw ParseError(std::string("missing ") + what);
    // strtoll sets errno on overflow but does not clear it on success, so an old value has to be
    // reset first. The test of *end then catches characters left over, as in 12x.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno || *end)
        throw ParseError(std::string("bad ") + what + " \"" + text + "\"");
    return v;
}

// Splits at commas and insists on the exact count: 1,2,3 for an extent of four is refused, and so
// is an empty part between two commas.
std::vector<long long> numbers(const std::string& text, size_t count, const char* what)
{
    std::vector<long long> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ','))
        out.push_back(number(part, what));
    if (out.size() != count)
        throw ParseError(std::string("bad ") + what + " \"" + text + "\"");
    return out;
}

WString wide(const std::string& utf8)
{
    WString w;
    BeStringUtilities::Utf8ToWChar(w, utf8.c_str());
    return w;
}

int typeCode(const std::string& text)
{
    if (text.size() != 4)
        throw ParseError("item type \"" + text + "\" is not four characters");
    return dialogItemTypeCode(text[0], text[1], text[2], text[3]);
}

// Names are compared with their case; anything else has to be a number.
int actionCode(const std::string& text)
{
    static const std::pair<const char*, int> names[] = {
        {"OK", ACTIONBUTTON_OK},   {"Cancel", ACTIONBUTTON_CANCEL}, {"Retry", ACTIONBUTTON_RETRY},
        {"Yes", ACTIONBUTTON_YES}, {"No", ACTIONBUTTON_NO},
    };
    for (const auto& n : names)
        if (text == n.first)
            return n.second;
    return static_cast<int>(number(text, "action"));
}

// t[0] is the statement word, t[1] the type and t[2] the id; settings follow from index 3 in any
// order. A setting given twice takes the later value, except that options and states add to one
// list.
ItemResource parseItem(const std::vector<Token>& t)
{
    if (t.size() < 3 || !t[1].key.empty() || !t[2].key.empty())
        throw ParseError("an item needs a type and an id");
    ItemResource item;
    item.type = typeCode(t[1].value);
    item.id = static_cast<int>(number(t[2].value, "item id"));
    for (size_t k = 3; k < t.size(); ++k) {
        const Token& a = t[k];
        if (a.key.empty() && a.value == "hidden") {
            item.hidden = true;
        } else if (a.key == "at") {
            // The order is x, y, width, height.
            auto v = numbers(a.value, 4, "extent");
            item.x = static_cast<int>(v[0]);
            item.y = static_cast<int>(v[1]);
            item.width = static_cast<int>(v[2]);
            item.height = static_cast<int>(v[3]);
        } else if (a.key == "label") {
            item.label = wide(a.value);
        } else if (a.key == "access") {
            item.access = a.value;
        } else if (a.key == "hook") {
            item.hookId = static_cast<long>(number(a.value, "hook id"));
        } else if (a.key == "attributes") {
            item.attributes = static_cast<UInt32>(number(a.value, "attributes"));
        } else if (a.key == "action") {
            item.actionType = actionCode(a.value);
        } else if (a.key == "group") {
            item.group = static_cast<int>(number(a.value, "group"));
        } else if (a.key == "lines" || a.key == "rows") {
            item.lines = static_cast<int>(number(a.value, a.key.c_str()));
        } else if (a.key == "columns") {
            item.columns = static_cast<int>(number(a.value, "columns"));
        } else if (a.key == "value") {
            // Kept apart from the text so that an item given a value can be told from one without.
            item.hasValue = true;
            item.value = wide(a.value);
        } else if (a.key == "command") {
            item.command = static_cast<UInt64>(std::strtoull(a.value.c_str(), nullptr, 0));
        } else if (a.key == "mask") {
            item.mask = static_cast<UInt32>(number(a.value, "mask"));
        } else if (a.key == "options" || a.key == "states") {
            // Entries are parted by a bar: options=A|B|C gives three.
            std::stringstream ss(a.value);
            std::string option;
            while (std::getline(ss, option, '|'))
                item.options.push_back(wide(option));
        } else {
            throw ParseError("unknown item setting \"" + (a.key.empty() ? a.value : a.key) + "\"");
        }
    }
    return item;
}

// Fills the header only; the items are added afterwards through ItemContainers until the matching
// end.
DialogResource parseDialogHeader(const std::vector<Token>& t)
{
    if (t.size() < 2 || !t[1].key.empty())
        throw ParseError("a dialog needs an id");
    DialogResource d;
    d.id = static_cast<int>(number(t[1].value, "dialog id"));
    for (size_t k = 2; k < t.size(); ++k) {
        const Token& a = t[k];
        if (a.key == "title") {
            d.title = wide(a.value);
        } else if (a.key == "size") {
            auto v = numbers(a.value, 2, "size");
            d.width = static_cast<int>(v[0]);
            d.height = static_cast<int>(v[1]);
        } else if (a.key == "hook") {
            d.hookId = static_cast<long>(number(a.value, "hook id"));
        } else if (a.key == "attributes") {
            d.attributes = static_cast<UInt32>(number(a.value, "attributes"));
        } else {
            throw ParseError("unknown dialog setting \"" + (a.key.empty() ? a.value : a.key) + "\"");
        }
    }
    return d;
}

TabPageResource parsePage(const std::vector<Token>& t)
{
    if (t.size() < 2 || !t[1].key.empty())
        throw ParseError("a page needs an id");
    TabPageResource page;
    page.id = static_cast<int>(number(t[1].value, "page id"));
    for (size_t k = 2; k < t.size(); ++k) {
        const Token& a = t[k];
        if (a.key == "label")
            page.label = wide(a.value);
        else
            throw ParseError("unknown page setting \"" + (a.key.empty() ? a.value : a.key) + "\"");
    }
    return page;
}

// The items being read: the dialog's, then those of each page opened inside
// it. Only the innermost grows, so the outer ones stay where they are.
class ItemContainers
{
public:
    bool reading() const { return !m_stack.empty(); }
    // Keeps a pointer to the dialog's items, so the dialog has to stay in place and must not be
    // assigned anew until its end is read.
    void beginDialog(DialogResource& dialog) { m_stack.assign(1, &dialog.items); }
    // Needs an open dialog, as do beginPage and end: the stack must not be empty.
    void addItem(const ItemResource& item) { m_stack.back()->push_back(item); }
    // A page of the tab-page list that the innermost items end with.
    void beginPage(const TabPageResource& page)
    {
        std::vector<ItemResource>& items = *m_stack.back();
        // Pages hang on the last item read, so an ordinary item between the tab-page list and its
        // page is an error. A second page may follow the end of the first, since the list is still
        // the last item then.
        if (items.empty() || items.back().type != DITEM_TabPageList)
            throw ParseError("a page follows a tab-page list item (TPgL)");
        items.back().pages.push_back(page);
        // The pointer leads into the page just stored. It stays good while the page is open,
        // because nothing is added to the outer items or to this page list until end pops it.
        m_stack.push_back(&items.back().pages.back().items);
    }
    // Ends the innermost page; true when it ended the dialog instead.
    bool end()
    {
        // With one page open the stack holds two entries, so the page's end leaves one and gives
        // false; the dialog's own end empties it and gives true.
        m_stack.pop_back();
        return m_stack.empty();
    }

private:
    std::vector<std::vector<ItemResource>*> m_stack;
};

// An icon's size in bytes: one byte a pixel (0 for a size that is not
// positive, held to 32 bits).
UInt32 iconBytes(const IconResource& icon)
{
    if (icon.width <= 0 || icon.height <= 0)
        return 0;
    // Multiplied in 64 bits because the product can exceed 32: 70000 by 70000 is 4900000000 and is
    // held to 4294967295.
    UInt64 bytes = static_cast<UInt64>(icon.width) * static_cast<UInt64>(icon.height);
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<UInt32>(bytes);
}

IconResource parseIcon(const std::vector<Token>& t)
{
    if (t.size() < 2 || !t[1].key.empty())
        throw ParseError("an icon needs an id");
    // Without settings an icon has type RTYPE_Icon and is 16 by 16.
    IconResource icon{RTYPE_Icon, static_cast<int>(number(t[1].value, "icon id")), 16, 16, WString()};
    for (size_t k = 2; k < t.size(); ++k) {
        const Token& a = t[k];
        if (a.key == "type") {
            // Four characters are taken as a character code even when they are digits; a type of
            // another length is read as a number.
            icon.type = static_cast<UInt32>(a.value.size() == 4 ? typeCode(a.value) : number(a.value, "type"));
        } else if (a.key == "size") {
            auto v = numbers(a.value, 2, "size");
            icon.width = static_cast<int>(v[0]);
            icon.height = static_cast<int>(v[1]);
        } else if (a.key == "name") {
            icon.name = wide(a.value);
        } else {
            throw ParseError("unknown icon setting \"" + (a.key.empty() ? a.value : a.key) + "\"");
        }
    }
    return icon;
}

// `stringlist <id> infofields=<n>` opens a string list; `member "<text>"
// info=<v>,...` lines follow (info fields not given are 0) up to `end`.
long parseStringListHeader(const std::vector<Token>& t, StringListResource& list)
{
    if (t.size() < 2 || !t[1].key.empty())
        throw ParseError("a string list needs an id");
    long id = static_cast<long>(number(t[1].value, "string list id"));
    for (size_t k = 2; k < t.size(); ++k) {
        if (t[k].key != "infofields")
            throw ParseError("unknown string list setting \"" + (t[k].key.empty() ? t[k].value : t[k].key) + "\"");
        long long fields = number(t[k].value, "info field count");
        // The count sizes the info array of each member, so it is bounded before it is used.
        if (fields < 0 || fields > 1024)
            throw ParseError("bad info field count \"" + t[k].value + "\"");
        list.infoFields = static_cast<int>(fields);
    }
    return id;
}

// Info values start as zeros and are filled from the left. In a list of 3 fields, info=7,8 gives
// 7, 8, 0, and a fourth value is an error.
StringListResource::Member parseStringListMember(const std::vector<Token>& t, int infoFields)
{
    if (t.size() < 2 || !t[1].key.empty() || !t[1].quoted)
        throw ParseError("a member needs its text in quotes");
    StringListResource::Member m{wide(t[1].value), std::vector<Int64>(static_cast<size_t>(infoFields), 0)};
    for (size_t k = 2; k < t.size(); ++k) {
        if (t[k].key != "info")
            throw ParseError("unknown member setting \"" + (t[k].key.empty() ? t[k].value : t[k].key) + "\"");
        std::stringstream ss(t[k].value);
        std::string part;
        size_t f = 0;
        while (std::getline(ss, part, ',')) {
            if (f >= m.info.size())
                throw ParseError("more info fields than the list has");
            m.info[f++] = static_cast<Int64>(number(part, "info field"));
        }
    }
    return m;
}

// Escapes what tokenize unescapes, so that a text with quotes or line breaks stays on one line and
// can be read back.
std::string quoted(const WString& text)
{
    Utf8String utf8;
    BeStringUtilities::WCharToUtf8(utf8, text.c_str());
    std::string out = "\"";
    for (char c : std::string(utf8)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

// Writes the form that readFile takes. No member may hold more info values than infoFields says,
// or the block is refused when it is read again.
void writeStringListBlock(std::ostream& out, long id, const StringListResource& list)
{
    out << "stringlist " << id << " infofields=" << list.infoFields << "\n";
    for (const StringListResource::Member& m : list.members) {
        out << "    member " << quoted(m.text);
        if (!m.info.empty()) {
            out << " info=";
            for (size_t f = 0; f < m.info.size(); ++f)
                out << (f ? "," : "") << m.info[f];
        }
        out << "\n";
    }
    out << "end\n";
}

// Writes the file again: its lines as they stand without their string-list
// blocks, then the file's own string lists in id order.
bool rewriteStringLists(const RscFile& rsc)
{
    // The file is read to its end before it is opened for writing, since trunc empties it at once.
    std::ifstream in(rsc.path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        std::vector<Token> t;
        std::string error;
        std::string word;
        // A line that cannot be split keeps an empty word, so outside a list it is copied as it
        // stands.
        if (tokenize(line, t, error) && !t.empty())
            word = t[0].key.empty() ? t[0].value : t[0].key;
        if (inList) {
            // The old block is dropped up to and including its end, along with comments inside it.
            inList = word != "end";
            continue;
        }
        if (word == "stringlist") {
            inList = true;
            continue;
        }
        out << line << "\n";
    }
    in.close();
    // Lists that came from includes are left out, as the include statements are still among the
    // copied lines. The at() relies on an id entering ownStringLists only together with its list.
    for (long id : rsc.ownStringLists)
        writeStringListBlock(out, id, rsc.stringLists.at(id));
    std::ofstream file(rsc.path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // A failed open or write leaves the stream in error, which shows here as false.
    return static_cast<bool>(file.flush());
}

// Tries to open the file for reading, so one that may not be read counts as missing.
bool fileExists(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

// Keeps the slash so that a name can be appended: a/b.r gives a/. A bare b.r gives no folder,
// which leaves names relative to the working directory.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Key-in words as the command loop compares them: upper case, one blank
// between words.
std::string normalisedWords(const std::string& text)
{
    std::string out;
    std::stringstream ss(text);
    std::string word;
    while (ss >> word) {
        if (!out.empty())
            out += ' ';
        // toupper takes only unsigned char values and EOF, hence the cast. With the blanks handled
        // above, "place   line" becomes "PLACE LINE".
        for (char c : word)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string parseCommandTableHeader(const std::vector<Token>& t)
{
    // An empty name is refused because readFile takes a non-empty table name as the sign that it
    // is inside a table.
    if (t.size() != 2 || !t[1].key.empty() || t[1].value.empty())
        throw ParseError("a command table needs one name");
    return t[1].value;
}

CommandTableResource::Command parseCommand(const std::vector<Token>& t)
{
    // The key-in words have to be one token, so several are given in quotes, as in command 12
    // "place line".
    if (t.size() != 3 || !t[1].key.empty() || !t[2].key.empty())
        throw ParseError("a command needs a number and its key-in words");
    UInt64 number = static_cast<UInt64>(number_u64(t[1].value));
    std::string words = normalisedWords(t[2].value);
    if (number == 0 || words.empty())
        throw ParseError("a command needs a number and its key-in words");
    return CommandTableResource::Command{number, words};
}

long parseMessageListHeader(const std::vector<Token>& t)
{
    if (t.size() != 2 || !t[1].key.empty())
        throw ParseError("a message list needs one id");
    return static_cast<long>(number(t[1].value, "message list id"));
}

// `message <number> "<text>"`: the number is not 0 and once in its list.
std::pair<int, WString> parseMessage(const std::vector<Token>& t)
{
    if (t.size() != 3 || !t[1].key.empty() || !t[2].key.empty() || !t[2].quoted)
        throw ParseError("a message needs a number and its quoted text");
    int n = static_cast<int>(number(t[1].value, "message number"));
    if (n == 0)
        throw ParseError("a message needs a number other than 0");
    return {n, wide(t[2].value)};
}

// Reads a file (and what it includes) into the resource file; false on any
// error, reported on standard error.
bool readFile(RscFile& rsc, const std::string& path, int depth)
{
    // The opened file has depth 0, so up to 16 levels of includes are read. The limit also ends a
    // file that includes itself.
    if (depth > 16) {
        std::fprintf(stderr, "dgnhost: %s: includes nested too deeply\n", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    int lineNo = 0;
    // From here on the locals say which block is open; there is one at a time. They belong to this
    // call, so a block cannot begin in one file and end in an included one.
    ItemContainers containers;
    DialogResource pending;
    bool inStringList = false;
    long listId = 0;
    StringListResource list;
    std::string tableName;  // the command table being read; empty outside one
    CommandTableResource table;
    bool inMessageList = false;
    long messageListId = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            // Drops a UTF-8 byte order mark, which would otherwise become part of the first word.
            if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
                line.erase(0, 3);
            std::vector<Token> t;
            std::string error;
            if (!tokenize(line, t, error))
                throw ParseError(error);
            // Blank lines and lines whose first word is a bare one starting with # are skipped,
            // inside blocks as well.
            if (t.empty() || (t[0].key.empty() && !t[0].quoted && t[0].value[0] == '#'))
                continue;
            const std::string& word = t[0].key.empty() ? t[0].value : t[0].key;
            // An open block takes the line for itself and goes on to the next, so top-level
            // statements such as include are errors inside a block.
            if (inStringList) {
                if (word == "member") {
                    list.members.push_back(parseStringListMember(t, list.infoFields));
                } else if (word == "end") {
                    // Stored only at its end, so a list that breaks off does not reach the record.
                    rsc.stringLists[listId] = list;
                    // Lists from included files are not the file's own and must not be written
                    // into it.
                    if (depth == 0)
                        rsc.ownStringLists.insert(listId);
                    inStringList = false;
                } else {
                    throw ParseError("\"" + word + "\" inside a string list");
                }
                continue;
            }
            if (inMessageList) {
                if (word == "message") {
                    std::pair<int, WString> m = parseMessage(t);
                    // emplace leaves an existing entry alone and says so, which is how a repeated
                    // number is found, even in a second block with the same list id or in an
                    // include.
                    if (!rsc.messages.emplace(std::make_pair(messageListId, m.first), m.second).second)
                        throw ParseError("message " + std::to_string(m.first) + " given twice");
                } else if (word == "end") {
                    inMessageList = false;
                } else {
                    throw ParseError("\"" + word + "\" inside a message list");
                }
                continue;
            }
            if (!tableName.empty()) {
                if (word == "command") {
                    table.commands.push_back(parseCommand(t));
                } else if (word == "end") {
                    rsc.commandTables[tableName] = table;
                    // Clearing the name is what closes the table.
                    tableName.clear();
                } else {
                    throw ParseError("\"" + word + "\" inside a command table");
                }
                continue;
            }
            if (containers.reading()) {
                if (word == "item")
                    containers.addItem(parseItem(t));
                else if (word == "page")
                    containers.beginPage(parsePage(t));
                else if (word == "end") {
                    // A page's end only steps back to the outer items; the dialog is copied into
                    // the record at its own end.
                    if (containers.end())
                        rsc.dialogs[pending.id] = pending;
                } else
                    throw ParseError("\"" + word + "\" inside a dialog");
                continue;
            }
            // Both words give the same kind of record and share one set of ids.
            if (word == "dialog" || word == "itemlist") {
                // Reached only while no dialog is open, so no pointer into the old items is in
                // use. beginDialog has to come after this, when the new dialog is in place.
                pending = parseDialogHeader(t);
                containers.beginDialog(pending);
            } else if (word == "icon") {
                IconResource icon = parseIcon(t);
                rsc.icons[{icon.type, icon.id}] = icon;
            } else if (word == "stringlist") {
                // Starts a fresh list; otherwise the members of the one before would be carried
                // over.
                list = StringListResource();
                listId = parseStringListHeader(t, list);
                inStringList = true;
            } else if (word == "messagelist") {
                messageListId = parseMessageListHeader(t);
                inMessageList = true;
            } else if (word == "commandtable") {
                tableName = parseCommandTableHeader(t);
                table = CommandTableResource();
            } else if (word == "include") {
                if (t.size() != 2 || !t[1].key.empty())
                    throw ParseError("include needs one file name");
                std::string name = t[1].value;
                // A relative name counts from the folder of the including file, not from the
                // working directory: a/main.r including sub/x.r reads a/sub/x.r.
                std::string full = !name.empty() && name[0] == '/' ? name : folderOf(path) + name;
                // Tested here so that the message names the including file and its line.
                if (!fileExists(full))
                    throw ParseError("cannot read included file \"" + name + "\"");
                // The nested call fills the same record and reports its own parse errors, so false
                // is passed up without another message.
                if (!readFile(rsc, full, depth + 1))
                    return false;
            } else {
                throw ParseError("unknown statement \"" + word + "\"");
            }
        }
        // A block still open when the lines run out is an error, reported with the number of the
        // last line.
        if (containers.reading())
            throw ParseError("dialog " + std::to_string(pending.id) + " has no end");
        if (inStringList)
            throw ParseError("string list " + std::to_string(listId) + " has no end");
        if (!tableName.empty())
            throw ParseError("command table " + tableName + " has no end");
        if (inMessageList)
            throw ParseError("message list " + std::to_string(messageListId) + " has no end");
    } catch (const ParseError& e) {
        std::fprintf(stderr, "dgnhost: %s:%d: %s\n", path.c_str(), lineNo, e.message.c_str());
        return false;
    }
    return true;
}

// Absolute names are kept as they are. Others are tried in the folders of DGNHOST_RSCPATH, parted
// by semicolons, and the first hit wins: /a;/b with x.r tries /a/x.r, then /b/x.r. With no hit the
// name comes back unchanged and counts from the working directory.
std::string locate(const WChar* fileName)
{
    Utf8String utf8;
    BeStringUtilities::WCharToUtf8(utf8, fileName);
    std::string name = utf8;
    if (name.empty() || name[0] == '/')
        return name;
    WString folders;
    if (mdlSystem_getCfgVar(&folders, u"DGNHOST_RSCPATH") == SUCCESS) {
        Utf8String list;
        BeStringUtilities::WCharToUtf8(list, folders.c_str());
        std::stringstream ss(list);
        std::string folder;
        while (std::getline(ss, folder, ';')) {
            if (folder.empty())
                continue;
            if (folder.back() != '/')
                folder += '/';
            if (fileExists(folder + name))
                return folder + name;
        }
    }
    return name;
}

const DialogResource* findIn(const RscFile& f, int id)
{
    auto it = f.dialogs.find(id);
    return it == f.dialogs.end() ? nullptr : &it->second;
}

}  // namespace

StatusInt mdlResource_openFile(RscFileHandle* handle, const WChar* fileName, int mode)
{
    if (!handle)
        return ERROR;
    *handle = nullptr;
    if (!fileName || !*fileName)
        return ERROR;
    std::string path = locate(fileName);
    // The range is tested first, as the shift needs a mode that is not negative. The write test
    // applies only to an existing file; a missing one goes on to readFile and ends as ERROR.
    if (mode < 0 || mode > RSC_READWRITE || (state().refusedModes & (1 << mode)) ||
        (mode == RSC_READWRITE && fileExists(path) && access(path.c_str(), W_OK) != 0))
        return RSC_ERROR_AccessDenied;
    auto rsc = std::make_unique<RscFile>();
    rsc->path = path;
    rsc->mode = mode;
    // On failure the partly filled record is dropped with rsc, and neither the open list nor the
    // count has changed.
    if (!readFile(*rsc, path, 0))
        return ERROR;
    rsc->number = ++state().opened;
    *handle = rsc.get();
    // The list owns the record on the heap, so the handle stays good while the list grows, until
    // the file is closed.
    state().open.push_back(std::move(rsc));
    return SUCCESS;
}

// Makes an empty file without opening it as a resource; such a file can be read and defines
// nothing. The name is used as given, with no search through the resource folders.
StatusInt mdlResource_createFile(const WChar* fileName)
{
    if (!fileName || !*fileName)
        return ERROR;
    if (state().refusedModes & (1 << RSC_READWRITE))
        return RSC_ERROR_AccessDenied;
    Utf8String path;
    BeStringUtilities::WCharToUtf8(path, fileName);
    // O_EXCL: an existing file, whatever it holds, is left as it is.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return ERROR;
    ::close(fd);
    return SUCCESS;
}

// Frees the record, which ends the handle and the pointers that the rscPrivate finds gave out for
// this file. Icons already loaded are copies and remain.
StatusInt mdlResource_closeFile(RscFileHandle handle)
{
    auto& open = state().open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->get() == handle) {
            open.erase(it);
            return SUCCESS;
        }
    }
    return ERROR;
}

// Gives 0 for a handle that is not among the open files, as real numbers start at 1.
int mdlResource_getFileNumber(RscFileHandle handle)
{
    for (auto& f : state().open)
        if (f.get() == handle)
            return f->number;
    return 0;
}

// Serves icons only. The copy belongs to the caller until mdlResource_free, and its size is noted
// for mdlResource_query.
void* mdlResource_load(RscFileHandle handle, UInt32 type, long id)
{
    auto& open = state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (handle && it->get() != handle)
            continue;
        auto icon = (*it)->icons.find({type, static_cast<int>(id)});
        if (icon != (*it)->icons.end()) {
            auto* copy = new IconResource(icon->second);
            state().loaded[copy] = iconBytes(*copy);
            return copy;
        }
    }
    return nullptr;
}

// Takes only pointers from mdlResource_load, since it deletes them as IconResource.
void mdlResource_free(void* resource)
{
    if (!resource)
        return;
    state().loaded.erase(resource);
    delete static_cast<IconResource*>(resource);
}

// The resource is looked up by address and not read, so one that is not on loan gives ERROR. value
// has to point to a UInt32.
StatusInt mdlResource_query(void* value, void* resource, int query)
{
    const auto& loaded = state().loaded;
    auto it = loaded.find(resource);
    if (!value || it == loaded.end() || query != RSC_QRY_SIZE)
        return ERROR;
    *static_cast<UInt32*>(value) = it->second;
    return SUCCESS;
}

// Dialogs defined by call have no file and are not found here.
RscFileHandle mdlResource_findDialogFile(int dialogId)
{
    auto& open = state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (findIn(**it, dialogId))
            return it->get();
    return nullptr;
}

// With a handle just that file is searched, with no fallback. Without one the open files come
// first, then the dialogs defined by call. The pointer lasts no longer than the file stays open or
// the definition is kept.
const DialogResource* rscPrivate_findDialog(RscFileHandle handle, int dialogId)
{
    if (handle) {
        for (auto& f : state().open)
            if (f.get() == handle)
                return findIn(*f, dialogId);
        return nullptr;
    }
    if (RscFileHandle f = mdlResource_findDialogFile(dialogId))
        return findIn(*f, dialogId);
    auto it = state().driverDialogs.find(dialogId);
    return it == state().driverDialogs.end() ? nullptr : &it->second;
}

void rscPrivate_defineDialog(const DialogResource& dialog) { state().driverDialogs[dialog.id] = dialog; }

// Ends pointers to these dialogs; dialogs read from files stay.
void rscPrivate_forgetDefinitions() { state().driverDialogs.clear(); }

const StringListResource* rscPrivate_findStringList(RscFileHandle handle, long id)
{
    auto& open = state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (handle && it->get() != handle)
            continue;
        auto found = (*it)->stringLists.find(id);
        if (found != (*it)->stringLists.end())
            return &found->second;
    }
    return nullptr;
}

StatusInt rscPrivate_writeStringList(RscFileHandle handle, long id, const StringListResource& list)
{
    for (auto& f : state().open) {
        if (f.get() != handle)
            continue;
        // A file opened in another mode is refused before anything changes.
        if (f->mode != RSC_READWRITE)
            return ERROR;
        // Changed in memory first, because the rewrite takes its blocks from there. Adding the id
        // makes the list one of the file's own even if it came from an include.
        f->stringLists[id] = list;
        f->ownStringLists.insert(id);
        return rewriteStringLists(*f) ? SUCCESS : ERROR;
    }
    return ERROR;
}

// The name has to match as written in the file, case included.
const CommandTableResource* rscPrivate_findCommandTable(RscFileHandle handle, const std::string& name)
{
    auto& open = state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (handle && it->get() != handle)
            continue;
        auto found = (*it)->commandTables.find(name);
        if (found != (*it)->commandTables.end())
            return &found->second;
    }
    return nullptr;
}

// A number missing from the latest file is looked for in earlier ones, so several files can add
// messages to the same list id.
const WString* rscPrivate_findMessage(RscFileHandle handle, long listId, int number)
{
    auto& open = state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (handle && it->get() != handle)
            continue;
        auto found = (*it)->messages.find({listId, number});
        if (found != (*it)->messages.end())
            return &found->second;
    }
    return nullptr;
}

// Each mode has one bit in refusedModes. Refusing RSC_READWRITE also stops mdlResource_createFile.
void dgnhost_refuseResourceOpen(int mode, bool refuse)
{
    if (mode < 0 || mode > RSC_READWRITE)
        return;
    if (refuse)
        state().refusedModes |= 1 << mode;
    else
        state().refusedModes &= ~(1 << mode);
}

// Counts the copies from mdlResource_load not yet freed; closing files does not lower it.
int dgnhost_loadedResourceCount() { return static_cast<int>(state().loaded.size()); }

// Ends the handles of the open files at once. Loaded icons, dialogs defined by call, refused modes
// and the running file number are left as they are.
void dgnhost_closeAllResourceFiles() { state().open.clear(); }
