/*
 * Keeps a registry in text files of the .reg form, one for each of five root keys, and answers
 * requests for keys and values from them. A request reads the whole file into a list of keys, and
 * a change writes the whole list back, so no state is held between calls. Names and paths are
 * UTF-8 and match without regard to ASCII case, while value data stays as raw bytes. A lookup that
 * misses the file falls back to the ODBC driver list; changes look at the file alone.
 */
#include "winRegistry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hostStrings.h"
#include "winError.h"
#include "winFolders.h"
#include "winProfile.h"

namespace {

// The type is not checked against the data: a REG_DWORD may hold some other number of bytes than
// four, and writeStore then writes it as hex.
struct Value
{
    std::string name;  // UTF-8; empty for the default value
    UInt32 type = WINREG_NONE;
    std::string data;  // raw bytes as the registry holds them
};

struct Key
{
    std::string path;  // UTF-8, without the root, "\" separated
    std::vector<Value> values;
};

// Indexed by root number in step with rootFiles, so both arrays must keep the same order and
// validRoot the same range.
const char* const rootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                 "HKEY_CURRENT_CONFIG"};
const char* const rootFiles[] = {"HKCR.reg", "HKCU.reg", "HKLM.reg", "HKU.reg", "HKCC.reg"};

// The public functions test this first, because readStore and writeStore index rootNames with the
// root unchecked.
bool validRoot(int root) { return root >= 0 && root <= 4; }

// Null gives empty text, so a null value name means the default value.
std::string utf8(const WChar* w)
{
    Utf8String s;
    if (w)
        BeStringUtilities::WCharToUtf8(s, w);
    return s;
}

// "a\\b\\" and "a/b" style: single backslashes, no leading or trailing one.
std::string normalisedPath(const std::string& p)
{
    std::string out;
    for (char c : p) {
        if (c == '/')
            c = '\\';
        // Dropping a separator while the result is empty or already ends in one deals with leading
        // and doubled ones in a single pass: "/a//b/" becomes "a\b\" here, and the loop below
        // takes the last one off.
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

std::string hexByte(unsigned char b)
{
    // Two digits and the closing zero.
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", b);
    return buf;
}

// The reverse of readQuoted: a backslash or quote gets a backslash before it, so a\b is written as
// "a\\b".
std::string quotedText(const std::string& s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

// Reads a quoted text starting at s[pos] == '"'; pos moves past the closing quote.
bool readQuoted(const std::string& s, size_t& pos, std::string& out)
{
    out.clear();
    ++pos;
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"')
            return true;
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // text, and "\n" gives the letter n rather than a line break.
        if (c == '\\' && pos < s.size())
            c = s[pos++];
        out += c;
    }
    return false;
}

std::string utf16Bytes(const std::string& utf8Text)
{
    WString w;
    BeStringUtilities::Utf8ToWChar(w, utf8Text.c_str());
    std::string bytes;
    for (WChar c : w) {
        // Low byte first, whatever the byte order of the host: "A" becomes 41 00, and 00 00
        // follows as the terminator.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    // The terminator counts as part of the data; plainString refuses text without it.
    bytes += std::string(2, '\0');
    return bytes;
}

// The UTF-8 text of a REG_SZ value when it is plain (terminated, no inner zero).
bool plainString(const std::string& data, std::string& out)
{
    // Fewer than two bytes cannot hold a terminator and an odd count is not UTF-16. Past this test
    // w has at least one character, which w.back() needs.
    if (data.size() < 2 || data.size() % 2)
        return false;
    std::u16string w;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        w +=
            static_cast<char16_t>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
    if (w.back() != 0)
        return false;
    w.pop_back();
    // An inner zero would cut the text short at c_str(), so such data is refused and writeStore
    // keeps its bytes as hex.
    if (w.find(u'\0') != std::u16string::npos)
        return false;
    out = utf8(w.c_str());
    return true;
}

// Tells the forms apart by how the text starts: a quote for REG_SZ, "dword:" for a number, "hex:"
// or "hex(n):" for bytes. False makes readStore leave the value out.
bool parseValue(const std::string& text, Value& v)
{
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!readQuoted(text, pos, s))
            return false;
        v.type = WINREG_SZ;
        v.data = utf16Bytes(s);
        return true;
    }
    if (text.compare(0, 6, "dword:") == 0) {
        unsigned long d = std::strtoul(text.c_str() + 6, nullptr, 16);
        v.type = WINREG_DWORD;
        v.data.clear();
        // Stored low byte first, so dword:00000102 becomes the bytes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            v.data += static_cast<char>((d >> (8 * i)) & 0xFF);
        return true;
    }
    size_t colon = text.find(':');
    if (text.compare(0, 3, "hex") != 0 || colon == std::string::npos)
        return false;
    v.type = WINREG_BINARY;
    // The type in brackets is hexadecimal, matching the %x in writeStore; strtoul stops at the
    // closing bracket by itself. Without brackets the type stays REG_BINARY.
    if (text.size() > 4 && text[3] == '(')
        v.type = static_cast<UInt32>(std::strtoul(text.c_str() + 4, nullptr, 16));
    v.data.clear();
    const char* p = text.c_str() + colon + 1;
    while (*p) {
        char* end;
        unsigned long b = std::strtoul(p, &end, 16);
        // No digits consumed means the list has ended. Without this stop p would not move and the
        // loop would never finish.
        if (end == p)
            break;
        v.data += static_cast<char>(b & 0xFF);
        p = end;
        while (*p == ',' || *p == ' ' || *p == '\t')
            ++p;
    }
    return true;
}

// Parses the file of one root, keeping keys and values in file order. A file that cannot be opened
// gives an empty list, the same as a store with no keys. The root must have passed validRoot.
std::vector<Key> readStore(int root)
{
    std::vector<Key> keys;
    FILE* f = std::fopen(winRegistry_storeFile(root).c_str(), "rb");
    if (!f)
        return keys;
    std::string content;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        content.append(buf, n);
    std::fclose(f);

    std::string prefix = std::string(rootNames[root]);
    size_t pos = 0;
    std::string pending;
    // The end is marked by pos being one past the size, so a last line without a line break is
    // still read. After a final line break one more, empty, line comes through.
    while (pos <= content.size()) {
        size_t nl = content.find('\n', pos);
        std::string line = content.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? content.size() + 1 : nl + 1;
        // Files with CR LF line ends would otherwise hide the backslash that continues a hex list.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        line = b == std::string::npos ? std::string() : line.substr(b);
        // Joined before the tests below, so that the continued line is judged as a whole. Its
        // leading blanks are already gone.
        if (!pending.empty()) {
            line = pending + line;
            pending.clear();
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            size_t close = line.rfind(']');
            std::string path = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            // The character after the root name must be a backslash or the end, so that a longer
            // name with the same beginning does not match. For HKEY_CURRENT_USER,
            // "[HKEY_CURRENT_USER\Software\A]" gives the path "Software\A", and the bare root
            // gives an empty path.
            if (path.size() >= prefix.size() && hostStrings_equalAsciiNoCase(path.substr(0, prefix.size()), prefix) &&
                (path.size() == prefix.size() || path[prefix.size()] == '\\')) {
                keys.push_back(Key{normalisedPath(path.substr(prefix.size())), {}});
            } else {
                // The placeholder takes the values that follow, which would otherwise be added to
                // the key before it.
                keys.push_back(Key{std::string("\x01"), {}});  // another root: never matched
            }
            continue;
        }
        // A value ahead of the first key header belongs to no key.
        if (keys.empty())
            continue;
        // A hex list may run over several lines, each but the last ending in a backslash. The
        // backslash is taken off and the text waits in pending for the next line.
        if (line.back() == '\\' && line.find("hex") != std::string::npos) {
            line.pop_back();
            pending = line;
            continue;
        }
        Value v;
        size_t p = 0;
        // "@" stands for the default value, whose name stays empty; writeStore turns the empty
        // name back into "@".
        if (line[0] == '@') {
            p = 1;
        } else if (line[0] == '"') {
            if (!readQuoted(line, p, v.name))
                continue;
        } else {
            continue;
        }
        if (p >= line.size() || line[p] != '=')
            continue;
        if (parseValue(line.substr(p + 1), v))
            keys.back().values.push_back(v);
    }
    return keys;
}

// Creates each folder above the file, from the top down, since mkdir makes one level at a time.
UInt32 makeFolders(const std::string& file)
{
    // Starting at 1 passes over the leading slash, which would give an empty folder name. For
    // "/a/b/x.reg" it makes "/a" and "/a/b"; the part after the last slash is the file and is not
    // made.
    for (size_t i = 1; i < file.size(); ++i) {
        if (file[i] != '/')
            continue;
        std::string folder = file.substr(0, i);
        // A folder that is already there is the normal case and does not count as a failure.
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return winError_fromErrno(errno);
    }
    return 0;
}

UInt32 writeStore(int root, const std::vector<Key>& keys)
{
    std::string file = winRegistry_storeFile(root);
    if (UInt32 e = makeFolders(file))
        return e;
    std::string text = "; Trelvamond key store\n";
    for (const Key& k : keys) {
        if (k.path == "\x01")
            continue;
        // The root's own key has an empty path and gets no backslash after the root name.
        text += "\n[" + std::string(rootNames[root]) + (k.path.empty() ? "" : "\\" + k.path) + "]\n";
        for (const Value& v : k.values) {
            text += v.name.empty() ? std::string("@") : quotedText(v.name);
            text += "=";
            std::string s;
            // The readable forms are used only where parseValue gives the same type and bytes
            // back; other data falls through to hex.
            if (v.type == WINREG_SZ && plainString(v.data, s)) {
                text += quotedText(s);
            } else if (v.type == WINREG_DWORD && v.data.size() == 4) {
                unsigned long d = 0;
                // Goes from the highest byte down to undo the order in parseValue: 02 01 00 00
                // gives 0x102, written as dword:00000102.
                for (int i = 3; i >= 0; --i)
                    d = (d << 8) | static_cast<unsigned char>(v.data[i]);
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08lx", d);
                text += buf;
            } else {
                if (v.type == WINREG_BINARY) {
                    text += "hex:";
                } else {
                    char buf[24];
                    // The type is kept in the prefix, so a value of type 2 starts with "hex(2):".
                    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
                    text += buf;
                }
                for (size_t i = 0; i < v.data.size(); ++i)
                    text += (i ? "," : "") + hexByte(static_cast<unsigned char>(v.data[i]));
            }
            text += "\n";
        }
    }
    // The text goes to a second file in the same folder, which then replaces the store by rename.
    // A write that fails part way leaves the old store as it was.
    std::string temp = file + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return winError_fromErrno(errno);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only at fclose, so its result counts too. It stands before
    // "&& ok" so that the file is closed even after a failed fwrite.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
        UInt32 e = winError_fromErrno(errno);
        std::remove(temp.c_str());
        // A failure must not be returned as 0, which callers take for success, even when errno
        // gives no code.
        return e ? e : WINERROR_ACCESS_DENIED;
    }
    return 0;
}

// The path must be normalised already. The first match wins, and the pointer leads into the
// vector, so it is void once keys are added.
Key* findKey(std::vector<Key>& keys, const std::string& path)
{
    for (Key& k : keys)
        if (hostStrings_equalAsciiNoCase(k.path, path))
            return &k;
    return nullptr;
}

// ---- unixODBC's driver list -----------------------------------------------------

std::string odbcInstFile()
{
    // A variable that is set but empty counts as unset, here and for the file name.
    const char* folder = std::getenv("ODBCSYSINI");
    const char* name = std::getenv("ODBCINSTINI");
    return std::string(folder && *folder ? folder : "/etc") + "/" + (name && *name ? name : "odbcinst.ini");
}

// Splits a zero-separated list as the profile functions return it.
std::vector<std::string> profileList(const char* section)
{
    std::vector<char> buffer(65536);
    std::string file = odbcInstFile();
    // A null section asks for the section names, and a null entry name for the entries of the
    // section.
    UInt32 n =
        winProfile_getString(section, nullptr, "", buffer.data(), static_cast<UInt32>(buffer.size()), file.c_str());
    std::vector<std::string> items;
    // n counts the zeros between items too, so each step is the item's length plus one: with
    // "AB\0C\0" the items start at 0 and 3.
    for (UInt32 i = 0; i < n;) {
        std::string item(buffer.data() + i);
        items.push_back(item);
        i += static_cast<UInt32>(item.size()) + 1;
    }
    return items;
}

// The key from odbcinst.ini, when the path names one.
bool odbcKey(int root, const std::string& path, Key& key)
{
    static const std::string base = "SOFTWARE\\ODBC\\ODBCINST.INI\\";
    // The base ends in a backslash, so a path no longer than it names no driver.
    if (root != WINREG_HKLM || path.size() <= base.size() ||
        !hostStrings_equalAsciiNoCase(path.substr(0, base.size()), base))
        return false;
    std::string driver = path.substr(base.size());
    if (driver.find('\\') != std::string::npos)
        return false;
    key.path = path;
    key.values.clear();
    std::vector<std::string> sections = profileList(nullptr);
    if (hostStrings_equalAsciiNoCase(driver, "ODBC Drivers")) {
        // Every section is a driver except "ODBC", where unixODBC keeps its own settings.
        for (const std::string& s : sections)
            if (!hostStrings_equalAsciiNoCase(s, "ODBC"))
                key.values.push_back(Value{s, WINREG_SZ, utf16Bytes("Installed")});
        return true;
    }
    // Checked first because an unknown section would otherwise look like an existing key without
    // values.
    bool found = false;
    for (const std::string& s : sections)
        found = found || hostStrings_equalAsciiNoCase(s, driver);
    if (!found)
        return false;
    std::string file = odbcInstFile();
    for (const std::string& entry : profileList(driver.c_str())) {
        char value[4096];
        winProfile_getString(driver.c_str(), entry.c_str(), "", value, sizeof value, file.c_str());
        key.values.push_back(Value{entry, WINREG_SZ, utf16Bytes(value)});
    }
    return true;
}

// The store file comes first, so a key written there hides the ODBC key of the same path. The key
// is copied out because the list it was found in ends with this call.
bool lookUp(int root, const WChar* subKey, Key& out)
{
    std::string path = normalisedPath(utf8(subKey));
    std::vector<Key> keys = readStore(root);
    if (Key* k = findKey(keys, path)) {
        out = *k;
        return true;
    }
    return odbcKey(root, path, out);
}

}  // namespace

// Picks the file of a root, or empty text for a bad root. TRELVAMOND_REGISTRY puts all five files
// in one folder; without it HKEY_CURRENT_USER goes to the user's configuration folder and the
// others to the system's.
std::string winRegistry_storeFile(int root)
{
    if (!validRoot(root))
        return std::string();
    const char* dir = std::getenv("TRELVAMOND_REGISTRY");
    if (dir && *dir)
        return std::string(dir) + "/" + rootFiles[root];
    std::string base;
    if (root == WINREG_HKCU) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        base = config && *config ? std::string(config) : winFolders_homeFolder() + "/.config";
    } else {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        std::string all = dirs && *dirs ? dirs : "/etc/xdg";
        // XDG_CONFIG_DIRS is a list separated by colons, of which the first folder is used:
        // "/a:/b" gives "/a". Without a colon find returns npos and the whole text is taken.
        base = all.substr(0, all.find(':'));
    }
    return base + "/trelvamond/registry/" + rootFiles[root];
}

// Only tests whether the key exists; no handle is kept, so there is nothing to close.
UInt32 winRegistry_openKey(int root, const WChar* subKey)
{
    if (!validRoot(root) || !subKey)
        return WINERROR_INVALID_PARAMETER;
    Key k;
    return lookUp(root, subKey, k) ? 0 : WINERROR_FILE_NOT_FOUND;
}

// With null data it reports just the type and size, so a caller can ask first and then allocate.
// With data, *bytes must hold the buffer's size on entry and holds the value's size on return.
UInt32 winRegistry_queryValue(int root, const WChar* subKey, const WChar* name, UInt32* type, void* data, UInt32* bytes)
{
    if (!validRoot(root) || !subKey || (data && !bytes))
        return WINERROR_INVALID_PARAMETER;
    Key k;
    if (!lookUp(root, subKey, k))
        return WINERROR_FILE_NOT_FOUND;
    std::string wanted = utf8(name);
    for (const Value& v : k.values) {
        if (!hostStrings_equalAsciiNoCase(v.name, wanted))
            continue;
        if (type)
            *type = v.type;
        UInt32 size = static_cast<UInt32>(v.data.size());
        if (data) {
            // Nothing is copied in part. The text "ab" takes 6 bytes with its terminator, so a
            // buffer of 4 gets WINERROR_MORE_DATA and *bytes set to 6.
            if (*bytes < size) {
                *bytes = size;
                return WINERROR_MORE_DATA;
            }
            std::memcpy(data, v.data.data(), size);
        }
        if (bytes)
            *bytes = size;
        return 0;
    }
    return WINERROR_FILE_NOT_FOUND;
}

// Creates the key when it is missing, then sets the value and writes the whole store. Data is kept
// as given: no terminator is added to text.
UInt32 winRegistry_setValue(int root, const WChar* subKey, const WChar* name, UInt32 type, const void* data,
                            UInt32 bytes)
{
    if (!validRoot(root) || !subKey || (!data && bytes))
        return WINERROR_INVALID_PARAMETER;
    std::vector<Key> keys = readStore(root);
    std::string path = normalisedPath(utf8(subKey));
    Key* k = findKey(keys, path);
    if (!k) {
        keys.push_back(Key{path, {}});
        // Taken after push_back, which may move the keys and void earlier pointers.
        k = &keys.back();
    }
    Value v{utf8(name), type, bytes ? std::string(static_cast<const char*>(data), bytes) : std::string()};
    bool replaced = false;
    for (Value& old : k->values) {
        if (hostStrings_equalAsciiNoCase(old.name, v.name)) {
            // Replaced in place, so the value keeps its position but takes the new spelling of its
            // name.
            old = v;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        k->values.push_back(v);
    return writeStore(root, keys);
}

// The key stays in the store even when its last value goes. The file is written only if a value
// was removed.
UInt32 winRegistry_deleteValue(int root, const WChar* subKey, const WChar* name)
{
    if (!validRoot(root) || !subKey)
        return WINERROR_INVALID_PARAMETER;
    std::vector<Key> keys = readStore(root);
    Key* k = findKey(keys, normalisedPath(utf8(subKey)));
    if (!k)
        return WINERROR_FILE_NOT_FOUND;
    std::string wanted = utf8(name);
    for (size_t i = 0; i < k->values.size(); ++i) {
        if (hostStrings_equalAsciiNoCase(k->values[i].name, wanted)) {
            k->values.erase(k->values.begin() + static_cast<long>(i));
            return writeStore(root, keys);
        }
    }
    return WINERROR_FILE_NOT_FOUND;
}
