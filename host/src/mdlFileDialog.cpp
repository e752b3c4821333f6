// The host's file and folder pickers (headless) and the per-user settings file.
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mdlFileList.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "winFolders.h"

namespace {

// Shared by the pickers and the dgnhost_ functions at the end of the file: a picker takes at most
// one answer from the front and appends one record at the back.
struct PickerState
{
    std::deque<std::optional<WString>> answers;  // nullopt: cancel
    std::vector<FileDialogRecord> records;
};

// The function-local static is built on the first call, so an answer can be queued before any
// picker has run.
PickerState& state()
{
    static PickerState s;
    return s;
}

// Stops at the first zero or at capacity, so an array filled to its last element without a
// terminator is not read past its end.
WString field(const WChar* text, size_t capacity)
{
    WString out;
    for (size_t i = 0; i < capacity && text[i]; ++i)
        out.push_back(text[i]);
    return out;
}

std::string utf8(const WString& text)
{
    Utf8String out;
    BeStringUtilities::WCharToUtf8(out, text.c_str());
    return out;
}

WString fromUtf8(const std::string& text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, text.c_str());
    return out;
}

bool isSeparator(WChar c) { return c == u'/' || c == u'\\'; }

// A colon counts too, so "C:a.dgn" has a folder and inFolder leaves it alone.
bool hasFolder(const WString& path)
{
    for (WChar c : path)
        if (isSeparator(c) || c == u':')
            return true;
    return false;
}

// The folder part of a path, with its last separator; empty when none.
WString folderOf(const WString& path)
{
    // i is one past the character tested, which lets the unsigned counter stop at 0 and makes
    // substr(0, i) keep the separator: "/d/a.dgn" gives "/d/", "C:a.dgn" gives "C:".
    for (size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1]) || path[i - 1] == u':')
            return path.substr(0, i);
    return WString();
}

// A chosen name without a folder is taken in the dialog's folder.
WString inFolder(const WString& answer, const WString& folder)
{
    // An answer with any separator is returned as typed, so a relative "sub/a.dgn" is not joined
    // to the folder.
    if (answer.empty() || hasFolder(answer) || folder.empty())
        return answer;
    WString out = folder;
    // A folder ending in a separator or colon gets no slash: "/d" and "a" give "/d/a", while "C:"
    // and "a" give "C:a".
    if (!isSeparator(out.back()) && out.back() != u':')
        out.push_back(u'/');
    return out + answer;
}

// The members of a picker's answer that may hold several paths ("|"
// between them), each taken in the folder; empty members are dropped.
std::vector<WString> chosenPaths(const std::optional<WString>& answer, const WString& folder)
{
    std::vector<WString> chosen;
    if (!answer)
        return chosen;
    // For "a||b" in "/d" the members are "a", "" and "b"; the empty one is skipped and the result
    // is "/d/a", "/d/b". The last member has no bar after it, so the loop ends only after that
    // member is handled.
    size_t start = 0;
    for (;;) {
        size_t bar = answer->find(u'|', start);
        WString member = answer->substr(start, bar == WString::npos ? WString::npos : bar - start);
        if (!member.empty())
            chosen.push_back(inFolder(member, folder));
        if (bar == WString::npos)
            break;
        start = bar + 1;
    }
    return chosen;
}

// Replaces the members of *list (created when null) with the paths.
void fillList(StringList** list, const std::vector<WString>& paths, int infoFields)
{
    // infoFields matters only for a new list; a list passed in by the caller is emptied and
    // reused, so the caller's pointer stays the same.
    if (!*list)
        *list = mdlStringList_create(0, infoFields);
    else
        mdlStringList_deleteMember(*list, 0, mdlStringList_size(*list));
    for (const WString& path : paths) {
        int index = 0;
        mdlStringList_insertMember(&index, *list, -1, 1);
        mdlStringList_setMember(*list, index, path.c_str(), nullptr);
    }
}

// The answer of the picker: the script's, the terminal's, or a cancel.
std::optional<WString> answerFor(const FileDialogRecord& record, const WString& folder)
{
    // Queued answers come first, even in an interactive session. A queued nullopt is consumed like
    // any other answer and returned as a cancel.
    PickerState& s = state();
    if (!s.answers.empty()) {
        std::optional<WString> answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    // With nothing queued and no terminal user, the picker cancels at once instead of waiting on
    // standard input.
    if (!dgnhost_isInteractive())
        return std::nullopt;
    const char* what = record.kind == FILEDIALOG_KIND_DIRECTORY ? "Folder" : "File";
    std::printf("\n[%s] %s\n", what, utf8(record.title).c_str());
    if (!folder.empty())
        std::printf("  folder: %s\n", utf8(folder).c_str());
    if (!record.filterList.empty())
        std::printf("  filters: %s\n", utf8(record.filterList).c_str());
    // Only the single-file picker proposes a start name; the other kinds propose their default
    // folder.
    WString proposal = record.kind == FILEDIALOG_KIND_FILE ? record.startName : record.defaultDir;
    std::printf("Path (Enter: %s, '!' cancels)? ", proposal.empty() ? "cancel" : utf8(proposal).c_str());
    std::fflush(stdout);
    std::string line;
    // End of input counts as a cancel, so a closed standard input cannot block the host.
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // Blanks and a carriage return are trimmed from both ends before the "!" and empty tests; a
    // line of blanks gives npos for b and becomes empty.
    size_t b = line.find_first_not_of(" \t\r");
    size_t e = line.find_last_not_of(" \t\r");
    line = b == std::string::npos ? std::string() : line.substr(b, e - b + 1);
    if (line == "!")
        return std::nullopt;
    // Enter accepts the proposal shown in the prompt, and cancels when there is none.
    if (line.empty())
        return proposal.empty() ? std::nullopt : std::optional<WString>(proposal);
    return fromUtf8(line);
}

// A non-empty DGNHOST_USERPREFS replaces the default location; set but empty counts as unset. An
// empty result means no location is known, and mdlUserPrefs_openFile then fails.
std::string userPrefsPath()
{
    const char* v = std::getenv("DGNHOST_USERPREFS");
    if (v && *v)
        return v;
    std::string appData;
    if (winFolders_getPath(WINFOLDER_APPDATA, appData) != 0)
        return std::string();
    return appData + "/dgnhost/userprefs.txt";
}

// Creates each parent in turn: "/u/x/prefs.txt" makes "/u", then "/u/x". The search starts at 1 to
// skip a leading slash. mkdir results are ignored because existing folders fail too; opening the
// file afterwards shows whether it worked.
void makeFolders(const std::string& path)
{
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
        ::mkdir(path.substr(0, p).c_str(), 0777);
}

}  // namespace

// The whole settings file held in memory. mdlUserPrefs_openFile allocates it and fills the maps,
// the get and set functions touch only the maps, and mdlUserPrefs_closeFile writes them back and
// deletes the object.
struct UserPrefsFile
{
    std::string path;
    bool forWriting = false;
    // Set by the two write functions; while it is false, closing leaves the file on disk
    // untouched.
    bool changed = false;
    std::map<int, WString> fileNames;
    // Keyed by type, then id; the ordered map makes the written lines come out sorted.
    std::map<std::pair<UInt32, int>, std::vector<byte>> resources;
};

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// High half first, two upper-case digits per byte: 58 becomes "3A".
std::string toHex(const std::vector<byte>& bytes)
{
    std::string out;
    for (byte b : bytes) {
        out.push_back(HEX_DIGITS[b >> 4]);
        out.push_back(HEX_DIGITS[b & 0xF]);
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Empty text succeeds with no bytes, so an empty resource survives a write and a read. On a bad
// digit bytes may already hold the earlier pairs, so the caller must discard it.
bool fromHex(const std::string& text, std::vector<byte>& bytes)
{
    if (text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexValue(text[i]);
        int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<byte>(high * 16 + low));
    }
    return true;
}

// A "F<id>=<path>" line.
bool readFileNameLine(UserPrefsFile& file, const std::string& line, size_t eq)
{
    char* end = nullptr;
    long id = std::strtol(line.c_str() + 1, &end, 10);
    // The number has to end exactly at the first "=", so "F12x=a" is refused. Later equal signs
    // belong to the path: "F12=a=b" stores "a=b" under 12.
    if (end != line.c_str() + eq)
        return false;
    file.fileNames[static_cast<int>(id)] = fromUtf8(line.substr(eq + 1));
    return true;
}

// A "R<type>,<id>=<hex>" line.
bool readResourceLine(UserPrefsFile& file, const std::string& line, size_t eq)
{
    char* end = nullptr;
    unsigned long type = std::strtoul(line.c_str() + 1, &end, 16);
    // The type takes exactly eight characters after the "R", which puts the comma at offset 9.
    // "R0000000A,3=3AFF" gives type 10, id 3 and the bytes 58 and 255.
    if (end != line.c_str() + 9 || *end != ',')
        return false;
    long id = std::strtol(end + 1, &end, 10);
    std::vector<byte> bytes;
    if (end != line.c_str() + eq || !fromHex(line.substr(eq + 1), bytes))
        return false;
    file.resources[{static_cast<UInt32>(type), static_cast<int>(id)}] = bytes;
    return true;
}

}  // namespace

// Returns null when no location is known, when a file opened for reading cannot be read, or when
// one opened for writing cannot be created. The caller owns the result and must pass it to
// mdlUserPrefs_closeFile.
UserPrefsFile* mdlUserPrefs_openFile(bool forWriting)
{
    std::string path = userPrefsPath();
    if (path.empty())
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in && !forWriting)
        return nullptr;
    if (!in) {
        makeFolders(path);
        // Append mode creates a missing file without emptying one that exists but could not be
        // read.
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create)
            return nullptr;
    }
    auto* file = new UserPrefsFile;
    file->path = path;
    file->forWriting = forWriting;
    std::string line;
    // After a fresh creation the stream is still in its failed state, so the loop is skipped and
    // the maps start empty.
    while (in && std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line, which would otherwise end up in
        // the path or break the hex text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        // Lines that do not parse are not kept in the maps, so a later rewrite leaves them out.
        if (line.size() < 3 || eq == std::string::npos)
            continue;
        if (line[0] == 'F')
            readFileNameLine(*file, line, eq);
        else if (line[0] == 'R')
            readResourceLine(*file, line, eq);
    }
    return file;
}

StatusInt mdlUserPrefs_getFileName(WChar* out, int capacity, UserPrefsFile* file, int fileListId)
{
    if (!out || capacity < 1 || !file)
        return ERROR;
    auto it = file->fileNames.find(fileListId);
    if (it == file->fileNames.end())
        return ERROR;
    // One place is kept for the terminator, and a longer name is cut without an error: capacity 5
    // turns "abcdef" into "abcd".
    size_t n = std::min(it->second.size(), static_cast<size_t>(capacity - 1));
    it->second.copy(out, n);
    out[n] = 0;
    return SUCCESS;
}

// Changes memory only; the name reaches the disk when the file is closed.
StatusInt mdlUserPrefs_setFileName(UserPrefsFile* file, int fileListId, const WChar* name)
{
    if (!file || !name || !file->forWriting)
        return ERROR;
    file->fileNames[fileListId] = WString(name);
    file->changed = true;
    return SUCCESS;
}

// Returns -1 for a missing resource, which keeps it apart from an empty one of size 0.
int mdlUserPrefs_resourceSize(UserPrefsFile* file, UInt32 type, int id)
{
    if (!file)
        return -1;
    auto it = file->resources.find({type, id});
    return it == file->resources.end() ? -1 : static_cast<int>(it->second.size());
}

StatusInt mdlUserPrefs_readResource(void* out, int capacity, int* copied, UserPrefsFile* file, UInt32 type, int id)
{
    // Cleared before the checks so that every failure reports 0 bytes.
    if (copied)
        *copied = 0;
    if (!out || capacity < 0 || !file)
        return ERROR;
    auto it = file->resources.find({type, id});
    if (it == file->resources.end())
        return ERROR;
    // A small buffer gets the first bytes and still SUCCESS: 10 stored bytes with capacity 4 copy
    // 4. Callers that need the whole resource ask mdlUserPrefs_resourceSize first.
    size_t n = std::min(it->second.size(), static_cast<size_t>(capacity));
    std::copy(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n), static_cast<byte*>(out));
    if (copied)
        *copied = static_cast<int>(n);
    return SUCCESS;
}

StatusInt mdlUserPrefs_writeResource(UserPrefsFile* file, UInt32 type, int id, const void* data, int size)
{
    if (!file || !file->forWriting || size < 0 || (!data && size > 0))
        return ERROR;
    const byte* bytes = static_cast<const byte*>(data);
    // Size 0 takes the empty branch because data may then be null. The bytes are copied, so the
    // caller keeps its buffer.
    file->resources[{type, id}] = size ? std::vector<byte>(bytes, bytes + size) : std::vector<byte>();
    file->changed = true;
    return SUCCESS;
}

// The pointer is invalid after this call, even when ERROR reports a failed write.
StatusInt mdlUserPrefs_closeFile(UserPrefsFile* file)
{
    if (!file)
        return ERROR;
    StatusInt status = SUCCESS;
    if (file->forWriting && file->changed) {
        std::ofstream out(file->path, std::ios::binary | std::ios::trunc);
        for (const auto& [id, name] : file->fileNames)
            out << 'F' << id << '=' << utf8(name) << '\n';
        for (const auto& [key, bytes] : file->resources) {
            // Eight digits and the terminator; the zero padding is what readResourceLine relies on
            // to find the comma.
            char type[9];
            std::snprintf(type, sizeof type, "%08X", static_cast<unsigned>(key.first));
            out << 'R' << type << ',' << key.second << '=' << toHex(bytes) << '\n';
        }
        // Flushing before the test lets a failure in the buffered output reach the status.
        out.flush();
        if (!out)
            status = ERROR;
    }
    delete file;
    return status;
}

// fileName is both the proposed name and the result, and must hold MAXFILELENGTH characters.
// Returns ERROR for a null fileName or params, 1 for a cancel and SUCCESS for a choice; on the
// first two fileName is unchanged.
StatusInt mdlDialog_fileOpenExt(WChar* fileName, FileOpenExtAnswer* extended, const FileOpenParams* params)
{
    if (!fileName || !params)
        return ERROR;
    FileDialogRecord record{};
    record.kind = FILEDIALOG_KIND_FILE;
    record.openMode = params->openMode;
    record.title = field(params->title, FILEOPEN_TITLE_LENGTH);
    record.startName = field(fileName, MAXFILELENGTH);
    if (record.startName.empty())
        record.startName = field(params->defaultName, MAXFILELENGTH);
    record.defaultFilter = field(params->defaultFilter, MAXFILELENGTH);
    record.filterList = field(params->filterList, FILEOPEN_FILTERLIST_LENGTH);
    record.defaultDir = field(params->defaultDir, MAXFILELENGTH);
    record.dirCfgVar = field(params->dirCfgVar, FILEOPEN_CFGVAR_LENGTH);
    record.fileListId = params->fileListId;
    // The start name's own folder wins over the default folder when a bare answer is completed.
    WString folder = folderOf(record.startName);
    if (folder.empty())
        folder = record.defaultDir;
    std::optional<WString> answer = answerFor(record, folder);
    if (answer && !answer->empty())
        record.answer = inFolder(*answer, folder);
    // An answer too long for the buffer with its terminator is treated as a cancel rather than
    // cut.
    record.cancelled = record.answer.empty() || record.answer.size() >= static_cast<size_t>(MAXFILELENGTH);
    if (record.cancelled)
        record.answer.clear();
    // Recorded before the cancel return, so cancelled dialogs are counted too.
    state().records.push_back(record);
    if (record.cancelled)
        return 1;
    // copy writes no terminator, hence the next line.
    record.answer.copy(fileName, record.answer.size());
    fileName[record.answer.size()] = 0;
    if (extended) {
        // The picker offers no filter choice, so the default filter is reported back, cut to fit
        // if necessary.
        size_t n = std::min(record.defaultFilter.size(), static_cast<size_t>(MAXFILELENGTH - 1));
        record.defaultFilter.copy(extended->filter, n);
        extended->filter[n] = 0;
    }
    // Only an open dialog with a nonzero list id remembers its file. A failure to store it does
    // not change the result, since the choice itself succeeded.
    if (params->openMode == FILEOPEN_MODE_OPEN && params->fileListId != 0) {
        if (UserPrefsFile* prefs = mdlUserPrefs_openFile(true)) {
            mdlUserPrefs_setFileName(prefs, params->fileListId, record.answer.c_str());
            mdlUserPrefs_closeFile(prefs);
        }
    }
    return SUCCESS;
}

// A cancel also returns SUCCESS, so callers must look at *lastAction; the list is then left as it
// was.
StatusInt mdlDialog_fileListEdit(int* lastAction, StringList** fileList, const WChar* title, const WChar* label,
                                 const WChar* startDir, int attributes)
{
    if (!lastAction || !fileList)
        return ERROR;
    FileDialogRecord record{};
    record.kind = (attributes & FILELISTATTR_DIRECTORY) ? FILEDIALOG_KIND_DIRECTORY : FILEDIALOG_KIND_FILELIST;
    record.title = WString(title);
    record.label = WString(label);
    record.defaultDir = WString(startDir);
    std::optional<WString> answer = answerFor(record, record.defaultDir);
    // The answer is one path here; a "|" in it is not split, unlike in mdlDialog_fileOpenMultiple.
    if (answer && !answer->empty())
        record.answer = inFolder(*answer, record.defaultDir);
    record.cancelled = record.answer.empty();
    state().records.push_back(record);
    if (record.cancelled) {
        *lastAction = ACTIONBUTTON_CANCEL;
        return SUCCESS;
    }
    if (!*fileList)
        *fileList = mdlStringList_create(0, 6);
    else
        mdlStringList_deleteMember(*fileList, 0, mdlStringList_size(*fileList));
    int index = 0;
    mdlStringList_insertMember(&index, *fileList, -1, 1);
    mdlStringList_setMember(*fileList, index, record.answer.c_str(), nullptr);
    *lastAction = ACTIONBUTTON_OK;
    return SUCCESS;
}

StatusInt mdlDialog_fileOpenMultiple(int* lastAction, StringList** files, const FileOpenParams* params,
                                     const WChar* listTitle)
{
    if (!lastAction || !files || !params)
        return ERROR;
    FileDialogRecord record{};
    record.kind = FILEDIALOG_KIND_MULTIPLE;
    record.openMode = params->openMode;
    record.title = field(params->title, FILEOPEN_TITLE_LENGTH);
    record.label = WString(listTitle);
    record.startName = field(params->defaultName, MAXFILELENGTH);
    record.defaultFilter = field(params->defaultFilter, MAXFILELENGTH);
    record.filterList = field(params->filterList, FILEOPEN_FILTERLIST_LENGTH);
    record.defaultDir = field(params->defaultDir, MAXFILELENGTH);
    record.dirCfgVar = field(params->dirCfgVar, FILEOPEN_CFGVAR_LENGTH);
    std::vector<WString> chosen = chosenPaths(answerFor(record, record.defaultDir), record.defaultDir);
    // The record holds completed paths joined again: "a|b" in "/d" is recorded as "/d/a|/d/b".
    for (const WString& path : chosen)
        record.answer += (record.answer.empty() ? u"" : u"|") + path;
    // An answer of nothing but bars yields no paths and so counts as a cancel.
    record.cancelled = chosen.empty();
    state().records.push_back(record);
    if (record.cancelled) {
        *lastAction = ACTIONBUTTON_CANCEL;
        return SUCCESS;
    }
    fillList(files, chosen, 1);
    *lastAction = ACTIONBUTTON_OK;
    return SUCCESS;
}

// ---- the file-list dialog with filter and several choices ---------------------------

StatusInt mdlFileList_edit(int* lastAction, StringList** fileList, const WChar* title, const WChar* label,
                           const WChar* filter, const WChar* startDir, int attributes)
{
    if (!lastAction || !fileList)
        return ERROR;
    FileDialogRecord record{};
    record.kind = (attributes & FILELISTATTR_DIRECTORY) ? FILEDIALOG_KIND_DIRECTORY : FILEDIALOG_KIND_FILELIST;
    record.title = WString(title);
    record.label = WString(label);
    record.defaultFilter = WString(filter);
    record.defaultDir = WString(startDir);
    record.attributes = attributes;
    std::optional<WString> answer = answerFor(record, record.defaultDir);
    std::vector<WString> chosen;
    // FILELISTATTR_MULTIPLE decides whether "|" separates paths or is part of a single one.
    if (attributes & FILELISTATTR_MULTIPLE)
        chosen = chosenPaths(answer, record.defaultDir);
    else if (answer && !answer->empty())
        chosen.push_back(inFolder(*answer, record.defaultDir));
    for (const WString& path : chosen)
        record.answer += (record.answer.empty() ? u"" : u"|") + path;
    record.cancelled = chosen.empty();
    state().records.push_back(record);
    if (record.cancelled) {
        *lastAction = ACTIONBUTTON_CANCEL;
        return SUCCESS;
    }
    fillList(fileList, chosen, FILELIST_INFO_FIELDS);
    *lastAction = ACTIONBUTTON_OK;
    return SUCCESS;
}

// A null path queues a cancel. An empty string is queued as text, but the pickers treat it as a
// cancel too.
void dgnhost_queueFileDialogAnswer(const WChar* path)
{
    if (path)
        state().answers.emplace_back(WString(path));
    else
        state().answers.emplace_back(std::nullopt);
}

void dgnhost_queueFileDialogCancel() { state().answers.emplace_back(std::nullopt); }

int dgnhost_pendingFileDialogAnswers() { return static_cast<int>(state().answers.size()); }

// Drops only unused answers; the records of dialogs already shown stay.
void dgnhost_clearFileDialogAnswers() { state().answers.clear(); }

int dgnhost_fileDialogCount() { return static_cast<int>(state().records.size()); }

const FileDialogRecord* dgnhost_getFileDialog(int index)
{
    auto& r = state().records;
    // Negative indexes count from the end: with 3 records -1 becomes 2, while -4 becomes -1 and
    // gives null.
    if (index < 0)
        index += static_cast<int>(r.size());
    if (index < 0 || index >= static_cast<int>(r.size()))
        return nullptr;
    // Points into the vector, so it must not be kept past the next picker call or
    // dgnhost_clearFileDialogs.
    return &r[index];
}

void dgnhost_clearFileDialogs() { state().records.clear(); }
