/*
 * Reads and writes INI files in the manner of the Win32 profile functions. Each call loads the
 * whole file into Line records, and nothing is cached between calls. winProfile_getString scans
 * the records and copies a value or a list of names out; winProfile_writeString changes them and
 * writes the whole file back. Both use the same line parsers and look only at the first section of
 * a given name, so a written entry is found again by a later read.
 */
#include "winProfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostStrings.h"
#include "winError.h"
#include "winFile.h"
#include "winFolders.h"

namespace {

// Keeping the line end apart from the text lets a rewrite preserve the ending of each line it does
// not touch, even in files with mixed endings.
struct Line
{
    std::string text;  // without its end
    std::string end;   // "\r\n", "\n" or "" (last line)
};

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A section or key name against the caller's name (trimmed), ASCII letters
// without regard to case.
bool sameName(const std::string& a, const char* b) { return hostStrings_equalAsciiNoCase(a, trim(b)); }

// A bare file name is looked up in the Windows folder: "app.ini" with windir set to "/w" gives
// "/w/app.ini". A path with a slash is used as it stands.
std::string resolve(const char* file)
{
    std::string p = winFile_nativePath(file);
    if (p.find('/') == std::string::npos) {
        std::string folder;
        if (winFolders_getPath(WINFOLDER_WINDOWS, folder) == 0)
            p = folder + "/" + p;
    }
    return p;
}

bool readLines(const std::string& path, std::vector<Line>& lines)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        all.append(buf, n);
    std::fclose(f);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        Line l;
        // Only a last line without a newline gets here; its end stays empty, which the writer
        // checks before adding lines after it.
        if (nl == std::string::npos) {
            l.text = all.substr(pos);
            pos = all.size();
        } else {
            l.text = all.substr(pos, nl - pos);
            l.end = "\n";
            pos = nl + 1;
            if (!l.text.empty() && l.text.back() == '\r') {
                l.text.pop_back();
                l.end = "\r\n";
            }
        }
        lines.push_back(l);
    }
    return true;
}

// A section header's name, or false when the line is none.
bool sectionName(const std::string& line, std::string& name)
{
    std::string t = trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    size_t close = t.find(']');
    // Without a closing bracket the rest of the line is the name. For "[ Main ] x" close is 7, six
    // characters are taken from position 1, and trimming gives "Main".
    name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// A key line's key and value, or false for blanks, comments and other lines.
bool keyLine(const std::string& line, std::string& key, std::string& value)
{
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    // The first equals sign splits the line: "a=b=c" has the key "a" and the value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    // One matching outer pair of quotes is removed, after trimming, so blanks inside the quotes
    // survive. The length test keeps a lone quote as it is.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return true;
}

// size must be at least 1, since size - 1 would wrap around for 0. Longer text is cut, and the
// result does not count the zero.
UInt32 copyOut(const std::string& text, char* out, UInt32 size)
{
    UInt32 n = static_cast<UInt32>(std::min<size_t>(text.size(), size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return n;
}

// Each entry is followed by a zero and the list by one more. "ab" and "c" are stored as ab, 0, c,
// 0, 0, and the result 5 leaves out the final zero. out needs room for at least one character.
UInt32 copyList(const std::vector<std::string>& items, char* out, UInt32 size)
{
    if (size < 2) {
        out[0] = 0;
        return 0;
    }
    UInt32 pos = 0;
    for (const std::string& item : items) {
        // The 2 stands for this entry's zero and the final one. With size 6, "ab" fills up to
        // position 3; "cde" would need 8, so only "c" is copied and the result is 4.
        if (pos + item.size() + 2 > size) {
            // Cut: as much of this entry as fits, then the two zeros. An
            // entry that ended one unit before the end leaves no room at all.
            UInt32 room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(out + pos, item.data(), room);
            out[size - 2] = 0;
            out[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(out + pos, item.data(), item.size());
        pos += static_cast<UInt32>(item.size());
        out[pos++] = 0;
    }
    // The check in the loop has kept one place free for this zero. An empty list consists of it
    // alone.
    out[pos] = 0;
    return pos == 0 ? 0 : pos;
}

}  // namespace

// A null section asks for the section names and a null key for the keys of one section; otherwise
// the value is fetched. The default applies only to values, not to lists.
UInt32 winProfile_getString(const char* section, const char* key, const char* defaultValue, char* out, UInt32 size,
                            const char* file)
{
    if (!out || size == 0)
        return 0;
    std::vector<Line> lines;
    // An unreadable file is no error here: lists come out empty and values fall back to the
    // default.
    bool readable = file && readLines(resolve(file), lines);
    if (!section) {
        std::vector<std::string> names;
        std::string name;
        for (const Line& l : lines)
            if (sectionName(l.text, name))
                names.push_back(name);
        return copyList(names, out, size);
    }
    std::vector<std::string> keys;
    bool inSection = false, sectionSeen = false;
    std::string name, k, v;
    if (readable) {
        for (const Line& l : lines) {
            if (sectionName(l.text, name)) {
                // The header after the wanted section ends the search, so a second section of the
                // same name further down is ignored.
                if (sectionSeen && inSection)
                    break;
                inSection = sameName(name, section);
                sectionSeen = sectionSeen || inSection;
                continue;
            }
            if (!inSection || !keyLine(l.text, k, v))
                continue;
            if (!key)
                keys.push_back(k);
            else if (sameName(k, key))
                return copyOut(v, out, size);
        }
    }
    if (!key)
        return copyList(keys, out, size);
    // The default loses trailing blanks only; leading blanks and quotes stay, unlike in values
    // read from the file.
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && (def.back() == ' ' || def.back() == '\t'))
        def.pop_back();
    return copyOut(def, out, size);
}

// A null key removes the whole section and a null value removes one key; otherwise the entry is
// replaced or added. Returns 0 or a Win32 error number.
UInt32 winProfile_writeString(const char* section, const char* key, const char* value, const char* file)
{
    if (!section || !file || !*file)
        return WINERROR_INVALID_PARAMETER;
    std::string path = resolve(file);
    std::vector<Line> lines;
    // A file that does not exist yet gives no lines, and the entry is then written to a new one.
    readLines(path, lines);

    // Find the section: its header line and the line after its last entry.
    long header = -1, afterLast = -1, keyAt = -1;
    // Index just past the section; it stays at the end of the file when no other header follows.
    long sectionEnd = static_cast<long>(lines.size());
    std::string name, k, v;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (sectionName(lines[i].text, name)) {
            if (header >= 0) {
                sectionEnd = static_cast<long>(i);
                break;
            }
            if (sameName(name, section)) {
                header = static_cast<long>(i);
                afterLast = header + 1;
            }
            continue;
        }
        if (header < 0)
            continue;
        // Blank lines do not move the insertion point, so a new key lands before the gap that
        // separates two sections. With [A], x=1, a blank line and [B], afterLast is 2 and
        // sectionEnd is 3.
        if (!trim(lines[i].text).empty())
            afterLast = static_cast<long>(i) + 1;
        // Only the first occurrence of the key counts, the same one that winProfile_getString
        // returns.
        if (key && keyAt < 0 && keyLine(lines[i].text, k, v) && sameName(k, key))
            keyAt = static_cast<long>(i);
    }

    if (!key || !value) {
        // Removing what is not there changes nothing.
        if (!key && header >= 0)
            lines.erase(lines.begin() + header, lines.begin() + sectionEnd);
        else if (key && keyAt >= 0)
            lines.erase(lines.begin() + keyAt);
        else
            return 0;
    } else {
        // The value is written as given. Reading trims it and strips outer quotes, so blanks at
        // its ends survive only if the caller passes the quotes too.
        std::string entry = trim(key) + "=" + value;
        if (keyAt >= 0) {
            lines[keyAt].text = entry;
            if (lines[keyAt].end.empty())
                lines[keyAt].end = "\r\n";
        } else if (header >= 0) {
            // afterLast is at least header + 1, so the index is valid. That line may be the
            // unterminated last one, and the new entry would otherwise be joined to it.
            if (lines[afterLast - 1].end.empty())
                lines[afterLast - 1].end = "\r\n";
            lines.insert(lines.begin() + afterLast, Line{entry, "\r\n"});
        } else {
            if (!lines.empty() && lines.back().end.empty())
                lines.back().end = "\r\n";
            lines.push_back(Line{"[" + trim(section) + "]", "\r\n"});
            lines.push_back(Line{entry, "\r\n"});
        }
    }

    // Opening with "wb" empties the file, so the new content must be complete in memory by now.
    FILE* f = std::fopen(path.c_str(), "wb");
    // Since "wb" creates a missing file, ENOENT points to a missing folder and is reported as a
    // path error.
    if (!f)
        return errno == ENOENT ? WINERROR_PATH_NOT_FOUND : winError_fromErrno(errno);
    bool ok = true;
    for (const Line& l : lines) {
        ok = ok && std::fwrite(l.text.data(), 1, l.text.size(), f) == l.text.size();
        ok = ok && std::fwrite(l.end.data(), 1, l.end.size(), f) == l.end.size();
    }
    // Saved before fclose, which may change errno.
    int saved = errno;
    // fclose flushes what is still buffered, so a write error may show up only here.
    if (std::fclose(f) != 0)
        ok = false;
    // EIO stands in when errno is 0, because translating 0 would report success.
    return ok ? 0 : winError_fromErrno(saved ? saved : EIO);
}
