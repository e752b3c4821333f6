// tlStringList: the host's string lists for the product: compare hooks, lists built from texts and files, columns.
#include "tlStringList.h"

#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlFile.h"
#include "mdlModelItem.h"
#include "tlDB.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlFileList.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextFile.h"

namespace {

// The wildcard level of the list compares that match with wildcards.
struct ListState
{
    // tlStringList_setGlobalWildcardLevel changes it until the next call;
    // tlStringList_searchByColumnExt changes it for one search. matchHook reads it at each
    // compare.
    TLSTRING_WILDCARD_Level wildcardLevel = TLSTRING_WILDCARD_LEVEL_NONE;
};

ListState& state()
{
    // Built on the first call, so it is ready even when another module's static initialiser calls
    // in. There is one instance, shared by every list.
    static ListState s;
    return s;
}

// The status of the two setMember functions for a null list; the info field functions and the list
// builders that return a status give TLLIB_ERROR instead.
constexpr int kNullList = -725;
// Characters without the terminator; the member buffer in tlStringList_createFromStringAsList is
// one unit larger.
constexpr int kMemberLimit = 255;
constexpr int kCellTextLimit = 511;
// Characters of one imported line without the terminator; the reader is handed the buffer size,
// one more.
constexpr int kLineLimit = 511;

bool isEmpty(const TChar* text) { return !text || !*text; }

// Returns a copy of at most limit units, with null text becoming empty. With limit 511, a text of
// 600 units comes back as its first 511 and one of 511 units comes back whole.
std::u16string cut(const TChar* text, int limit)
{
    std::u16string s = text ? text : u"";
    if (static_cast<int>(s.size()) > limit)
        s.resize(static_cast<size_t>(limit));
    return s;
}

// Answers as the list search expects of a compare hook: 1 for a match, 0 otherwise. Null text and
// a failing matcher both count as no match. The first text is taken as the pattern, so the order
// of the arguments matters.
int matchHook(const WChar* pattern, const WChar* text, bool caseSensitive)
{
    if (!pattern || !text)
        return 0;
    bool matched = false;
    if (tlStringMatch_withWildcards(&matched, pattern, text, state().wildcardLevel, caseSensitive) != TLLIB_SUCCESS)
        return 0;
    return matched ? 1 : 0;
}

// Appends a row of membersPerRow empty members; the first one's index.
int appendRow(StringList* list, int membersPerRow, int* first)
{
    return mdlStringList_insertMember(first, list, -1, membersPerRow);
}

// "\r\n" in the file: a stream that writes each line feed as "\r\n" gets
// the line feed alone.
const TChar* lineEnd(const TLTextFile* file)
{
    // Writing "\r\n" to a stream that already expands the line feed would put "\r\r\n" in the
    // file. Without a stream, or without the flag, both characters must be written here.
    return file->stream && (file->writeMode & TLTEXTFILE_WRITE_CRLF) ? u"\n" : u"\r\n";
}

// A null or empty set matches nothing, so callers may pass optional sets unchecked. The text
// itself must not be null.
bool containsAny(const TChar* text, const TChar* set)
{
    if (isEmpty(set))
        return false;
    for (const TChar* p = text; *p; ++p)
        for (const TChar* s = set; *s; ++s)
            if (*p == *s)
                return true;
    return false;
}

// Adds one row for a cell model: the name goes into the first member and, when the row has a
// second one, the description goes into that. tlStringList_getCells hands it to
// tlDgnFile_processCells together with the list and the row width.
int cellCallback(const TChar* fileName, DgnFile* file, ModelIndexItem* item, int count, va_list args)
{
    // These two reads must match, in order and type, the arguments that tlStringList_getCells puts
    // after cellsOnly.
    StringList* list = va_arg(args, StringList*);
    int membersPerRow = va_arg(args, int);
    if (!list || membersPerRow < 1)
        return TLLIB_ERROR;
    // An item without a positive model id, or one that is no cell, adds no row and is reported as
    // success, not as an error.
    if (mdlModelItem_getModelId(item) <= 0 || !mdlModelItem_isCell(item))
        return TLLIB_SUCCESS;
    int first = -1;
    int status = appendRow(list, membersPerRow, &first);
    if (status != SUCCESS)
        return status;
    std::u16string name = cut(mdlModelItem_getName(item), kCellTextLimit);
    status = mdlStringList_setMember(list, first, name.c_str(), nullptr);
    const WChar* description = mdlModelItem_getDescription(item);
    // With one member per row, first + 1 would belong to the next row, hence the check on the row
    // width. A null or empty description leaves the second member as the insert made it.
    if (status == SUCCESS && membersPerRow >= 2 && !isEmpty(description)) {
        std::u16string d = cut(description, kCellTextLimit);
        status = mdlStringList_setMember(list, first + 1, d.c_str(), nullptr);
    }
    return status;
}

}  // namespace

// ---- thin wrappers ---------------------------------------------------------------------------

int tlStringList_getMember(const TChar** text, Int64** infoFields, StringList* list, int index)
{
    return mdlStringList_getMember(text, infoFields, list, index);
}

int tlStringList_setMember(StringList* list, int index, const TChar* text, const Int64* infoFields)
{
    // Checked here so that a null list gives its own status without a call to the host.
    if (!list)
        return kNullList;
    return mdlStringList_setMember(list, index, text, infoFields);
}

int tlStringList_setMemberW(StringList* list, int index, const WChar* text, const Int64* infoFields)
{
    // Goes through the TChar form to share its null check; the text passes without a conversion
    // because both character types are the same.
    return tlStringList_setMember(list, index, text, infoFields);
}

int tlStringList_getInfoField(Int64* value, StringList* list, int index, int field)
{
    if (!list || !value)
        return TLLIB_ERROR;
    return mdlStringList_getInfoFieldInt64(value, list, index, field);
}

int tlStringList_setInfoField(StringList* list, int index, int field, Int64 value)
{
    // A negative field number is refused before the host sees it. No upper bound is checked here;
    // the host's status is returned as it is.
    if (!list || field < 0)
        return TLLIB_ERROR;
    return mdlStringList_setInfoFieldInt64(list, index, field, value);
}

int tlStringList_search(int* found, StringList* list, const TChar* text, const Int64* infoFields, int start,
                        StringListCompareFunc compare)
{
    return mdlStringList_search(found, list, text, infoFields, start, compare);
}

int tlStringList_searchByColumn(int* found, StringList* list, const TChar* text, const Int64* infoFields, int start,
                                StringListCompareFunc compare, int membersPerRow, int column)
{
    return mdlStringList_searchByColumn(found, list, text, infoFields, start, compare, membersPerRow, column);
}

int tlStringList_searchByColumnExt(int* found, StringList* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                   const Int64* infoFields, int start, StringListCompareFunc compare, int membersPerRow,
                                   int column)
{
    // A compare hook has no parameter for the wildcard level, so the level travels through the
    // shared state while the search runs. It matters only when compare reads that state, as the
    // two regex hooks do.
    TLSTRING_WILDCARD_Level previous = state().wildcardLevel;
    state().wildcardLevel = level;
    int status = tlStringList_searchByColumn(found, list, text, infoFields, start, compare, membersPerRow, column);
    // Put back whether or not the search succeeded, so that the level set with
    // tlStringList_setGlobalWildcardLevel outlives this call.
    state().wildcardLevel = previous;
    return status;
}

TLSTRING_WILDCARD_Level tlStringList_getGlobalWildcardLevel() { return state().wildcardLevel; }

// Stays in force for later searches with the regex hooks, except inside
// tlStringList_searchByColumnExt, which uses its own level.
void tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_Level level) { state().wildcardLevel = level; }

// ---- compare hooks -------------------------------------------------------------------------------

int tlStringList_cmpNoCaseHook(const WChar* text1, const Int64*, const WChar* text2, const Int64*)
{
    // A null text matches nothing, not even another null.
    if (!text1 || !text2)
        return 0;
    // The comparison gives 0 for equal texts while a hook must give 1 for a match, hence the
    // reversal.
    return tlStringMatch_cmpNoCase(text1, text2) == 0 ? 1 : 0;
}

int tlStringList_cmpWithRegexNoCaseHook(const WChar* text1, const Int64*, const WChar* text2, const Int64*)
{
    // The match is by wildcards at the level in force, with text1 as the pattern.
    return matchHook(text1, text2, false);
}

int tlStringList_cmpWithRegexHook(const WChar* text1, const Int64*, const WChar* text2, const Int64*)
{
    return matchHook(text1, text2, true);
}

// ---- building lists ----------------------------------------------------------------------------

StringList* tlStringList_createCopy(StringList* list) { return list ? mdlStringList_copy(list) : nullptr; }

// All or nothing: either a list with every text of the array, in order, or null. The caller owns
// the list and destroys it.
StringList* tlStringList_createFromStringsArray(const TChar* const* array, int count, int infoFields)
{
    // A null array is accepted when count is 0; the result is then a list without members.
    if (count < 0 || (count > 0 && !array))
        return nullptr;
    StringList* list = mdlStringList_create(count, infoFields);
    if (!list)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        if (mdlStringList_setMember(list, i, array[i], nullptr) != SUCCESS) {
            // The caller gets only null back and could not release the partly filled list itself.
            mdlStringList_destroy(list);
            return nullptr;
        }
    }
    return list;
}

StringList* tlStringList_createFromStringAsList(const TChar* list, const TChar* separators, const TChar* quote,
                                                int infoFields)
{
    if (isEmpty(list))
        return nullptr;
    // The members are collected first because the list is created with its final size.
    std::vector<std::u16string> members;
    TChar member[kMemberLimit + 1];
    // Each pass reads one member and moves p on by the characters consumed. A count of 0 or less
    // ends the loop, so every pass that continues makes progress.
    for (const TChar* p = list;;) {
        int used =
            tlStringToken_getTTokenExtN(member, p, u" ", u" ", nullptr, separators, nullptr, quote, kMemberLimit);
        if (used <= 0)
            break;
        p += used;
        members.emplace_back(member);
    }
    // Text that yields no member at all gives null, as empty text does, not an empty list.
    if (members.empty())
        return nullptr;
    StringList* out = mdlStringList_create(static_cast<int>(members.size()), infoFields);
    if (!out)
        return nullptr;
    for (size_t i = 0; i < members.size(); ++i)
        mdlStringList_setMember(out, static_cast<int>(i), members[i].c_str(), nullptr);
    return out;
}

int tlStringList_createFromPath(StringList** list, const TChar* spec, const TChar* placeholder, bool namesOnly)
{
    if (!list || isEmpty(spec))
        return TLLIB_ERROR;
    // Whether files were found is judged by the growth of the list, so the size must be taken
    // before tlFileList_fromString adds to it.
    int before = mdlStringList_size(*list);
    tlFileList_fromString(list, spec);
    int after = mdlStringList_size(*list);
    if (after > before) {
        if (namesOnly) {
            // Starts at member 0, so members that were in the list before the call are reduced to
            // their names too.
            for (int i = 0; i < after; ++i) {
                const WChar* text = nullptr;
                if (mdlStringList_getMember(&text, nullptr, *list, i) != SUCCESS)
                    break;
                if (isEmpty(text))
                    continue;
                TChar name[256];
                std::u16string path(text);
                tlFile_parseName(path.c_str(), nullptr, nullptr, name, nullptr);
                if (mdlStringList_setMember(*list, i, name, nullptr) != SUCCESS)
                    break;
            }
        }
        return TLLIB_SUCCESS;
    }
    // Reached only when the list did not grow. A list is made if there is still none, so that
    // success always leaves the caller with one.
    if (!*list)
        *list = mdlStringList_create(1, 6);
    if (!*list)
        return TLLIB_ERROR;
    if (!isEmpty(placeholder)) {
        int index = -1;
        // Inserted at position 0, so the placeholder stands ahead of whatever the list already
        // holds.
        int status = mdlStringList_insertMember(&index, *list, 0, 1);
        if (status != SUCCESS)
            return status;
        status = mdlStringList_setMember(*list, index, placeholder, nullptr);
        if (status != SUCCESS)
            return status;
    }
    return TLLIB_SUCCESS;
}

int tlStringList_getCells(StringList* list, const TChar* path, int membersPerRow, bool showMessage, bool cellsOnly)
{
    if (isEmpty(path))
        return TLLIB_ERROR;
    // The list and the row width follow as variable arguments, in the order in which cellCallback
    // reads them. The rows are sorted below even when this fails, so a partial result is in order
    // as well.
    int status = tlDgnFile_processCells(cellCallback, path, showMessage, cellsOnly, list, membersPerRow);
    // Sorted by the name, the first member of each row.
    if (list && membersPerRow >= 1)
        mdlStringList_sortByColumn(list, membersPerRow, 0, nullptr);
    return status;
}

// Appends one row for each font number that has a name in the active model, with the name in the
// row's first member. Rows already in the list stay. The result is an error when no font was
// listed.
int tlStringList_getFonts(StringList* list, int membersPerRow)
{
    if (!list || membersPerRow < 1)
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    bool listed = false;
    // Font numbers may have gaps, so every number is tried and one without a name is passed over;
    // a failed lookup does not end the loop.
    for (int number = 0; number <= 65534; ++number) {
        TChar name[256];
        if (tlText_getFontNameFromNum(name, number, model) != TLLIB_SUCCESS)
            continue;
        int first = -1;
        int status = appendRow(list, membersPerRow, &first);
        if (status == SUCCESS)
            status = mdlStringList_setMember(list, first, name, nullptr);
        // A list that cannot grow ends the call at once with the host's status; the rows added so
        // far stay.
        if (status != SUCCESS)
            return status;
        listed = true;
    }
    return listed ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlStringList_createFromDBTable(StringList* list, const TChar* filter, const TChar* table)
{
    // The filter may be null but the table name may not. Column names are appended as single
    // members behind those already in the list.
    if (!list || !table)
        return TLLIB_ERROR;
    MS_sqlda columns;
    std::memset(&columns, 0, sizeof columns);
    int status = tlDB_describeTable(&columns, table);
    if (status != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Critical,
                                 u"ERROR: Retreiving data from table: '%s' failed.\n A possible reason for this "
                                 u"error may be spaces with the table name.\nIf so, please remove spaces and try "
                                 u"again.\n\n",
                                 table);
        return status;
    }
    // Without a filter every column name is taken; otherwise only names in which
    // tlStringMatch_findTStringI finds the filter. When no name passes, the result is still
    // success.
    bool everyName = !filter || !filter[0];
    for (int column = 0; column < columns.numColumns; ++column) {
        const TChar* name = columns.name[column];
        if (!name || (!everyName && !tlStringMatch_findTStringI(name, filter)))
            continue;
        int index = -1;
        status = mdlStringList_insertMember(&index, list, -1, 1);
        if (status == SUCCESS)
            status = mdlStringList_setMember(list, index, name, nullptr);
        // Leaves the loop instead of returning, so that the descriptor is freed below on this path
        // too.
        if (status != SUCCESS)
            break;
    }
    tlDB_freeSQLDADescriptor(&columns);
    return status;
}

// ---- changing lists --------------------------------------------------------------------------

int tlStringList_deleteDuplicates(StringList* list, bool caseSensitive, int column, int membersPerRow, int firstRow)
{
    if (!list)
        return TLLIB_ERROR;
    // Rows are deleted from the copy while the loop walks the untouched original, so row numbers
    // stay valid throughout. Without case, "A", "B", "a" works out thus: row 0 finds itself at 0
    // and deletes member 2; row 2 then finds only member 0 and deletes nothing.
    StringList* work = mdlStringList_copy(list);
    if (!work)
        return TLLIB_ERROR;
    StringListCompareFunc compare = caseSensitive ? nullptr : tlStringList_cmpNoCaseHook;
    int perRow = membersPerRow < 1 ? 1 : membersPerRow;
    bool deleted = false;
    int status = SUCCESS;
    // Whole rows only: 7 members at 3 per row make 2 rows, and the last member is never used as a
    // sought value.
    int rows = mdlStringList_size(list) / perRow;
    // firstRow limits which rows supply a sought value, not where the search begins. With "A",
    // "B", "A" and firstRow 1, row 2 still finds the "A" of row 0 first, and row 2 is the one
    // deleted.
    for (int row = firstRow < 0 ? 0 : firstRow; row < rows && status == SUCCESS; ++row) {
        const WChar* text = nullptr;
        if (mdlStringList_getMember(&text, nullptr, list, row * perRow + column) != SUCCESS)
            continue;
        std::u16string sought(text);
        int first = -1;
        if (mdlStringList_searchByColumn(&first, work, sought.c_str(), nullptr, 0, compare, perRow, column) != SUCCESS)
            continue;
        int next = -1;
        // The first occurrence is kept. The search restarts just behind it after each deletion,
        // because the later rows have moved up.
        while (mdlStringList_searchByColumn(&next, work, sought.c_str(), nullptr, first + 1, compare, perRow, column) ==
               SUCCESS) {
            // next is a member index in the compared column; subtracting the column gives the
            // start of its row. With 3 per row and column 1, next 7 gives 6, and members 6 to 8
            // go.
            status = mdlStringList_deleteMember(work, next - column, perRow);
            if (status != SUCCESS)
                break;
            deleted = true;
        }
    }
    // The contents are replaced, not the list object, so the caller's pointer stays valid. If
    // nothing was deleted, or a deletion in the copy failed, the caller's list has not been
    // touched.
    if (status == SUCCESS && deleted) {
        // The work copy becomes the list.
        int size = mdlStringList_size(list);
        if (size > 0)
            status = mdlStringList_deleteMember(list, 0, size);
        int count = mdlStringList_size(work);
        if (status == SUCCESS && count > 0)
            status = mdlStringList_insertMember(nullptr, list, 0, count);
        // The info fields are carried over along with the text, so each surviving member keeps its
        // own.
        for (int i = 0; i < count && status == SUCCESS; ++i) {
            const WChar* text = nullptr;
            Int64* info = nullptr;
            mdlStringList_getMember(&text, &info, work, i);
            status = mdlStringList_setMember(list, i, text, info);
        }
    }
    mdlStringList_destroy(work);
    return status;
}

int tlStringList_expandFiles(StringList* list, const TChar* searchPath, int membersPerRow, int column, int findOptions,
                             bool dropUnmatched)
{
    if (!list || membersPerRow < 1)
        return TLLIB_ERROR;
    int index = column < 0 ? 0 : column;
    // The size is read again on each pass because the body deletes and inserts members. After a
    // plain deletion the index stays, since the next member has moved into its place.
    while (index < mdlStringList_size(list)) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, list, index);
        std::u16string spec(text ? text : u"");
        findfileinfo* records = nullptr;
        TChar** origins = nullptr;
        int count = 0;
        // An empty file pattern is not searched for; count stays 0 and the member is removed in
        // the branch below.
        if (!spec.empty())
            tlFile_findFilesExt(&records, &origins, &count, spec.c_str(), searchPath, findOptions);
        if (count <= 0 || !records) {
            // Nothing found (the finder tells no failure apart from that): an
            // empty file pattern goes, another one only when asked.
            if (spec.empty() || dropUnmatched)
                mdlStringList_deleteMember(list, index, 1);
            else
                index += membersPerRow;
            // Released on this path as well, since the finder may have set either pointer even
            // though count is 0.
            dlmSystem_mdlFree(records);
            tlStringDynamic_arrayFree(&origins);
            continue;
        }
        // The folder the names are joined to: the file pattern's own, or
        // the place each file was found in.
        TChar specDevice[256];
        TChar specDirectory[256];
        bool specHasPath = tlFile_hasPath(spec.c_str());
        tlFile_parseName(spec.c_str(), specDevice, specDirectory, nullptr, nullptr);
        // The pattern's member makes way for count new ones, so the loop below can fill index to
        // index + count - 1.
        mdlStringList_deleteMember(list, index, 1);
        mdlStringList_insertMember(nullptr, list, index, count);
        for (int i = 0; i < count; ++i) {
            TChar device[256];
            TChar directory[256];
            // A path written in the pattern wins. The place of discovery is used only when the
            // pattern has no path and the finder recorded one for this file.
            if (specHasPath || !origins || !origins[i]) {
                tlString_copyN(device, specDevice, 255);
                tlString_copyN(directory, specDirectory, 255);
            } else {
                // The place is the list element that found the file, or a
                // folder that a wildcard folder named.
                std::u16string origin(origins[i]);
                // The slash marks the last part as a folder; without it "cells/steel" would be
                // split into the folder "cells" and a file name "steel", and that last folder
                // would be missing from the path.
                if (tlFile_dirExists(origin.c_str()) && !origin.empty() && origin.back() != u'/' &&
                    origin.back() != u'\\')
                    origin += u'/';
                tlFile_parseName(origin.c_str(), device, directory, nullptr, nullptr);
            }
            TChar path[256];
            tlFile_buildName(path, device, directory, records[i].name, nullptr);
            mdlStringList_setMember(list, index + i, path, nullptr);
        }
        // Steps over the names just inserted, so that they are not searched for as file patterns
        // themselves.
        index += count;
        dlmSystem_mdlFree(records);
        tlStringDynamic_arrayFree(&origins);
    }
    return TLLIB_SUCCESS;
}

// ---- text files -------------------------------------------------------------------------------

int tlStringList_exportToTextFileExt(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separator,
                                     const int* columnWidths, const TChar* commentChars, const TChar* quote)
{
    // Writes one line per row. A separator takes precedence over columnWidths; with neither, a
    // blank follows each member. columnWidths, when used, needs an entry for every column of the
    // row.
    if (!file || !list || membersPerRow < 1)
        return TLLIB_ERROR;
    const TChar* q = quote ? quote : u"";
    int size = mdlStringList_size(list);
    for (int i = 0; i < size; ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, list, i);
        // An empty member is written as one blank, so its cell still takes up room: with "," the
        // row "a", "", "b" becomes "a, ,b".
        std::u16string member = isEmpty(text) ? std::u16string(u" ") : std::u16string(text);
        // Only a member that holds a separator or comment character needs quotes; the others are
        // written as they are.
        bool quoted = (!isEmpty(separator) && containsAny(member.c_str(), separator)) ||
                      (!isEmpty(commentChars) && containsAny(member.c_str(), commentChars));
        if (quoted && *q) {
            // A quote inside the member is doubled, so that the reader gets it back.
            std::u16string doubled;
            // With the quote "\"" and the separator ",", the member 5",6 is written as "5"",6".
            // Only the first character of the quote text is doubled, while the whole quote text
            // goes on both ends.
            for (TChar c : member) {
                doubled += c;
                if (c == q[0])
                    doubled += c;
            }
            member = q + doubled + q;
        } else if (quoted) {
            member = q + member + q;
        }
        int column = i % membersPerRow;
        // The last member of the list ends its line even when the row is incomplete: with 5
        // members at 2 per row, the third line holds one member.
        bool lastOfLine = column == membersPerRow - 1 || i == size - 1;
        if (!isEmpty(separator)) {
            // The last cell of a line gets no separator behind it; its format names only the
            // member, and the extra argument is ignored.
            tlTextFile_putStringExtV(file, lastOfLine ? u"%s" : u"%s%s", 1, member.c_str(), separator);
        } else if (columnWidths) {
            // Pads with blanks on the right up to the column's width. A longer member is not cut,
            // so it pushes the rest of its line to the right.
            tlTextFile_putStringExtV(file, u"%-*s", 1, columnWidths[column], member.c_str());
        } else {
            tlTextFile_putStringExtV(file, u"%s ", 1, member.c_str());
        }
        if (lastOfLine)
            tlTextFile_putStringExtV(file, u"%s", 1, lineEnd(file));
    }
    return TLLIB_SUCCESS;
}

int tlStringList_exportToTextFile(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separator,
                                  const int* columnWidths)
{
    // The short form quotes members that contain "#" as well as the separator, with double quotes.
    return tlStringList_exportToTextFileExt(file, list, membersPerRow, separator, columnWidths, u"#", u"\"");
}

int tlStringList_importFromTextFile(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separators,
                                    const TChar* commentChars, const int* columnWidths, const TChar* quote, bool asRows)
{
    // Members are added behind those already in the list. When adding one fails, the call ends
    // with that status and what was read before stays in the list.
    if (!file || !list || membersPerRow < 1)
        return TLLIB_ERROR;
    TChar line[kLineLimit + 1];
    // Any status but success ends the reading, and the result is then success.
    while (tlTextFile_getTString(line, kLineLimit + 1, file, 0) == TLLIB_SUCCESS) {
        std::u16string text(line);
        size_t first = text.find_first_not_of(u" \t");
        if (first == std::u16string::npos)
            continue;
        size_t last = text.find_last_not_of(u" \t");
        text = text.substr(first, last - first + 1);
        // Only the first character after trimming makes a line a comment line; it is wrapped in a
        // string of its own because containsAny takes terminated text. Without commentChars no
        // line is skipped here.
        if (containsAny(std::u16string(1, text[0]).c_str(), commentChars))
            continue;
        int rowStart = -1;
        // The whole row is added before its cells are read, so a line with too few cells still
        // takes a full row and later rows stay aligned.
        if (asRows) {
            int status = appendRow(list, membersPerRow, &rowStart);
            if (status != SUCCESS)
                return status;
        }
        const TChar* p = text.c_str();
        // Reads at most membersPerRow cells; whatever else the line holds is ignored.
        for (int cell = 0; cell < membersPerRow; ++cell) {
            // A width below 1 is no width: the cell is read whole, not cut to one character.
            bool hasWidth = columnWidths && columnWidths[cell] >= 1;
            // A width of 10 reads at most 9 characters, and a width of 1 still reads one. Without
            // a width the limit of 1023 exceeds the longest line of 511, so no cell is cut.
            int limit = hasWidth ? std::max(1, columnWidths[cell] - 1) : 1023;
            std::u16string token(static_cast<size_t>(limit) + 1, u'\0');
            int used = tlStringToken_getTTokenExtN(token.data(), p, u" \t", u" \t", nullptr, separators, commentChars,
                                                   quote, limit);
            if (used <= 0)
                break;
            p += used;
            // The token string keeps its full buffer length, so the value must be taken up to its
            // terminator and not by the string's size.
            const TChar* value = token.c_str();
            int status = SUCCESS;
            // As rows, an empty cell still fills its place in the row. Otherwise each non-empty
            // cell becomes a member of its own and empty ones are dropped.
            if (asRows) {
                status = mdlStringList_setMember(list, rowStart + cell, value, nullptr);
            } else if (*value) {
                int index = -1;
                status = mdlStringList_insertMember(&index, list, -1, 1);
                if (status == SUCCESS)
                    status = mdlStringList_setMember(list, index, value, nullptr);
            }
            if (status != SUCCESS)
                return status;
            if (!*p)
                break;
        }
    }
    return TLLIB_SUCCESS;
}

// ---- walking -----------------------------------------------------------------------------------

int tlStringList_processMembersV(TLSTRINGLIST_MemberCallbackV callback, StringList* list, ...)
{
    int size = mdlStringList_size(list);
    if (!list || size == 0)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, list);
    int result = TLLIB_SUCCESS;
    // The first result other than success, from the host or from the callback, ends the walk and
    // is returned.
    for (int i = 0; i < size && result == TLLIB_SUCCESS; ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        result = mdlStringList_getMember(&text, &info, list, i);
        if (result != SUCCESS)
            break;
        if (!callback) {
            // Leaves by break, not by return, so that va_end below still runs.
            result = TLLIB_ERROR;
            break;
        }
        // A callback that reads its va_list uses it up, so each call gets a fresh copy that starts
        // at the first extra argument.
        va_list copy;
        va_copy(copy, args);
        result = callback(text, info, i, copy);
        va_end(copy);
    }
    va_end(args);
    return result;
}

int tlStringList_processMembers(StringList* list, TLSTRINGLIST_MemberCallback callback, void* userData)
{
    // The size is taken once, before the walk, so members that a callback appends are not visited.
    int size = mdlStringList_size(list);
    if (!list || size == 0)
        return TLLIB_ERROR;
    for (int i = 0; i < size; ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        int result = mdlStringList_getMember(&text, &info, list, i);
        if (result != SUCCESS)
            return result;
        // The same walk with a single user pointer in place of the variable arguments. A null
        // callback gives an error at the first member.
        result = callback ? callback(text, info, i, userData) : TLLIB_ERROR;
        if (result != TLLIB_SUCCESS)
            return result;
    }
    return TLLIB_SUCCESS;
}
