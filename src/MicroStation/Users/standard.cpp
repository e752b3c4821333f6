// standard: the standards folder and its standards, and their File DSNs.
#include "standard.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "disciplines.h"
#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {
// The file system's name of a configured path: the settings write folders
// with "\" (e.g. "$(TRELVAMOND_SERVER_DIR)\Standards\"), so the text goes
// through the host's path conversion rather than straight to the file system.
std::filesystem::path fsPath(const std::u16string& path)
{
    std::string system;
    // An empty path means that the text was empty or could not be resolved; callers test for it
    // before touching the file system.
    if (path.empty() || mdlFile_resolveSystemPath(system, path.c_str()) != SUCCESS)
        return {};
    return std::filesystem::path(system);
}

// "<folder>/<name>" as a path text.
std::u16string joined(const TChar* folder, const char* name)
{
    std::u16string path = folder;
    // The separator is added only when the folder lacks one: "C:/Std" and "ISO" give "C:/Std/ISO",
    // and "C:\Std\" gives "C:\Std\ISO". An empty folder gives the bare name.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    return path + tlConv_fromNarrow(name);
}

bool inCommaList(const char* list, const std::string& name)
{
    // A null list excludes nothing. Entries are compared whole and ignoring case, but blanks are
    // not trimmed, so "Old, Temp" does not match "Temp". For "Old,Temp" the first comma is at 3,
    // the next entry starts at 4, and the missing second comma marks it as the last.
    std::string all = list ? list : "";
    size_t start = 0;
    while (!all.empty()) {
        size_t end = all.find(',', start);
        if (strcasecmp(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str(),
                       name.c_str()) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

std::string rowName(ListModel* model, int row)
{
    const TChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    // A cell without text gives an empty name, not a null pointer that the string could not be
    // built from.
    return text ? tlConv_toNarrow(text) : std::string();
}

void appendMember(StringList* list, const std::u16string& text)
{
    int index = 0;
    // Position -1 appends at the end; the new member's index comes back and is used only when the
    // insertion succeeded.
    if (mdlStringList_insertMember(&index, list, -1, 1) == SUCCESS)
        mdlStringList_setMember(list, index, text.c_str(), nullptr);
}
}  // namespace

bool standard_exists(const char* standardName)
{
    // The empty name matters: joined to the standards folder it would give that folder itself,
    // which would then count as an existing standard.
    if (!standardName || !*standardName || !gSettings.sStandardsDir[0])
        return false;
    std::error_code ec;
    std::filesystem::path path = fsPath(joined(gSettings.sStandardsDir, standardName));
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

int standard_countSubDirs(const TChar* folder)
{
    if (!folder || !*folder)
        return 0;
    std::error_code ec;
    int count = 0;
    std::filesystem::path path = fsPath(folder);
    if (path.empty())
        return 0;
    // Counts direct sub-folders only. The error code replaces exceptions, so a folder that can't
    // be opened sets it at once, the loop never runs, and the count is 0.
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        count += it->is_directory(ec) ? 1 : 0;
    return count;
}

int standard_listSubFolders(ListModel** model, const TChar* folder, int columns)
{
    if (!model || !folder || !folder[0])
        return TLLIB_ERROR;
    // An existing model is kept and the new rows are added after its own; the column count matters
    // only when a model is created here.
    if (!*model)
        *model = mdlListModel_create(columns);
    std::u16string pattern = folder;
    if (pattern.back() != u'/' && pattern.back() != u'\\')
        pattern += u"/";
    pattern += u"*";
    findfileinfo* records = nullptr;
    int count = 0;
    mdlFile_findFiles(&records, &count, pattern.c_str(), FILEATTR_DIRECTORY);
    for (int i = 0; i < count; ++i) {
        // The attribute is checked again for each record, so a plain file among the results never
        // becomes a row.
        if (!(records[i].attributes & FILEATTR_DIRECTORY))
            continue;
        ListRow* row = mdlListRow_create(*model);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), records[i].name, true);
        mdlListModel_addRow(*model, row);
    }
    // The search hands over the record array, which is released here once the names are in the
    // rows.
    if (records)
        dlmSystem_mdlFree(records);
    return TLLIB_SUCCESS;
}

int standard_buildListModel(ListModel** model, const TChar* folder, const char* exclusions, char* selectedName,
                            int* rowCount)
{
    if (!model)
        return TLLIB_ERROR;
    // The old model goes before the folder is checked, so a missing folder leaves the caller with
    // null and not with a stale list. The pointer must therefore be null or a live model on entry.
    if (*model)
        mdlListModel_destroy(*model, true);
    *model = nullptr;
    if (!folder || !folder[0])
        return TLLIB_ERROR;
    if (standard_listSubFolders(model, folder, 1) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Runs from the last row to the first because a removal moves the later rows up. Removing row
    // 2 of 0 to 3 turns row 3 into row 2, which has been checked already; a forward loop would
    // skip it.
    for (int row = mdlListModel_getRowCount(*model) - 1; row >= 0; --row)
        if (inCommaList(exclusions, rowName(*model, row)))
            mdlListModel_removeRowAtIndex(*model, row, true);
    // Counted after the exclusions, so this is also the number the caller gets.
    int rows = mdlListModel_getRowCount(*model);
    bool found = false;
    for (int row = 0; row < rows; ++row) {
        ListCell* cell = mdlListModel_getCellAtIndexes(*model, row, 0);
        mdlListCell_setIcon(cell, RTYPE_Icon, STANDARD_ICON, nullptr);
        if (selectedName && strcasecmp(rowName(*model, row).c_str(), selectedName) == 0) {
            mdlListCell_setFontIndex(cell, STANDARD_FONT_SELECTED);
            found = true;
        }
    }
    // The selection is moved to the first row when it names no listed standard: "ISO" against
    // "ANSI" and "DIN" becomes "ANSI". A single row is always taken, which also gives the name
    // that row's spelling. With no rows the name stays as it was.
    if (selectedName && rows > 0 && (rows == 1 || !found)) {
        std::string first = rowName(*model, 0);
        if (!first.empty())
            (void)tlConv_copyNarrowN(selectedName, 256, first);  // the caller's 256-byte field
    }
    if (rowCount)
        *rowCount = rows;
    return TLLIB_SUCCESS;
}

int standard_getUserDatabaseName(char* name, size_t size)
{
    // A size of 0 is refused because the copy below is limited to size - 1; a 64-byte field takes
    // 63 characters and the terminator.
    if (!name || size == 0 || !gSettings.cDatabaseNameA[0])
        return TLLIB_ERROR;
    // The caller's field may be shorter than the login's (the import
    // dialog's holds 63 bytes): the name is cut to it, as the field allows.
    tlString_copyNA(name, gSettings.cDatabaseNameA, int(size) - 1);
    return TLLIB_SUCCESS;
}

std::u16string standard_getFileDSNFolders()
{
    TChar folders[1024] = {};
    // An undefined variable gives empty text, which standard_listFileDSNs treats as no folders at
    // all.
    if (tlConfig_getString(u"_TRELVAMOND_FILEDSN_DIR", folders, 1023) != 0)
        return std::u16string();
    return folders;
}

StringList* standard_listFileDSNs()
{
    StringList* list = mdlStringList_create(0, 1);
    std::vector<std::u16string> names;
    std::u16string folders = standard_getFileDSNFolders();
    // Splits the text at semicolons. For "a;b" the pieces are 0 to 1 and 2 to 3; after the last
    // one start is 4, past the size of 3, and the loop ends.
    for (size_t start = 0; start < folders.size();) {
        size_t end = folders.find(u';', start);
        if (end == std::u16string::npos)
            end = folders.size();
        std::u16string folder = folders.substr(start, end - start);
        start = end + 1;
        std::error_code error;
        // A folder that can't be opened yields no entries through the error code, and the next
        // folder is tried.
        for (const auto& entry : std::filesystem::directory_iterator(tlConv_toNarrow(folder), error)) {
            std::string extension = entry.path().extension().string();
            // The extension is lowered so that "Plant.DSN" counts too; the name itself keeps its
            // case.
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            std::u16string name = tlConv_fromNarrow(entry.path().stem().string());
            // The same name in a later folder is skipped, so each DSN appears once. This
            // comparison is exact, so names that differ only in case are both kept.
            if (entry.is_regular_file(error) && extension == ".dsn" &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    // Only when no File DSN was found does the login's database name stand in; without one the
    // list stays empty.
    if (names.empty()) {
        char database[256] = {};
        if (standard_getUserDatabaseName(database, sizeof database) == TLLIB_SUCCESS)
            names.push_back(tlConv_fromNarrow(database));
    }
    for (const std::u16string& name : names)
        appendMember(list, name);
    // The list is not destroyed here; releasing it falls to the caller.
    return list;
}
