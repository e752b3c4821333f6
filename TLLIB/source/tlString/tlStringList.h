// tlStringList: the product library's functions over the host's string lists
// (mdlStringList.h): thin wrappers, compare hooks for the host's searches
// (two of them match with the wildcard matcher at a process-wide wildcard
// level), lists made from arrays, list strings, file patterns, cell
// libraries and the font table, duplicates removed, file patterns
// expanded, and lists written to and read from text files in columns.
//
// A list read as rows keeps "members per row" members for each row. The
// caller owns every list that a function here creates (mdlStringList_destroy).
#pragma once
#include <cstdarg>

#include "mdlStringList.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct TLTextFile;

// ---- thin wrappers -------------------------------------------------------------------
int tlStringList_getMember(const TChar** text, Int64** infoFields, StringList* list, int index);
// -725 for a null list, else the host's status.
int tlStringList_setMember(StringList* list, int index, const TChar* text, const Int64* infoFields);
int tlStringList_setMemberW(StringList* list, int index, const WChar* text, const Int64* infoFields);
// 0x8000 for a null list or value pointer, else the host's status.
int tlStringList_getInfoField(Int64* value, StringList* list, int index, int field);
// 0x8000 for a null list or a negative field, else the host's status.
int tlStringList_setInfoField(StringList* list, int index, int field, Int64 value);
int tlStringList_search(int* found, StringList* list, const TChar* text, const Int64* infoFields, int start,
                        StringListCompareFunc compare);
int tlStringList_searchByColumn(int* found, StringList* list, const TChar* text, const Int64* infoFields, int start,
                                StringListCompareFunc compare, int membersPerRow, int column);
// The same with the process-wide wildcard level set to level during the
// search and put back afterwards.
int tlStringList_searchByColumnExt(int* found, StringList* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                   const Int64* infoFields, int start, StringListCompareFunc compare, int membersPerRow,
                                   int column);
TLSTRING_WILDCARD_Level tlStringList_getGlobalWildcardLevel();
void tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_Level level);

// ---- compare hooks: 1 for "equal", 0 otherwise (0 when either text is null) ----------
int tlStringList_cmpNoCaseHook(const WChar* text1, const Int64* info1, const WChar* text2, const Int64* info2);
// text1, taken as a pattern, matches text2 at the process-wide level.
int tlStringList_cmpWithRegexNoCaseHook(const WChar* text1, const Int64* info1, const WChar* text2, const Int64* info2);
int tlStringList_cmpWithRegexHook(const WChar* text1, const Int64* info1, const WChar* text2, const Int64* info2);

// ---- building lists ------------------------------------------------------------------------
StringList* tlStringList_createCopy(StringList* list);
// Null when the list cannot be made or a member cannot be set.
StringList* tlStringList_createFromStringsArray(const TChar* const* array, int count, int infoFields);
// One member per member of the list string (empty members too, each at most
// 255 characters); null for a null or empty list string.
StringList* tlStringList_createFromStringAsList(const TChar* list, const TChar* separators, const TChar* quote,
                                                int infoFields);
// The files matching the file pattern (a new list when *list is null); with
// namesOnly their names without folder and extension. When nothing matches,
// a list of one member and six info fields is made when *list is null, and
// the placeholder (when not empty) is inserted at the start. 0; 0x8000 for a
// null pointer or an empty file pattern; the host's status of a failed
// insert or set.
int tlStringList_createFromPath(StringList** list, const TChar* spec, const TChar* placeholder, bool namesOnly);
// Appends a row for each cell of the library (name, then description when a
// row has two members or more) and sorts the rows by name; the walk's status.
int tlStringList_getCells(StringList* list, const TChar* path, int membersPerRow, bool showMessage, bool cellsOnly);
// Appends a row for each font of the active model (its name first); 0 when a
// font was listed.
int tlStringList_getFonts(StringList* list, int membersPerRow);
// Appends the column names of a table of the attached database that
// contain the filter without regard to case (every name for a null or empty
// filter). 0; 0x8000 for a null list or table name; when the table cannot
// be described, the description's status after the message box -97 that
// names the table.
int tlStringList_createFromDBTable(StringList* list, const TChar* filter, const TChar* table);

// ---- changing lists ------------------------------------------------------------------------
// Removes every repeat of a text (the first one stays where it is).
int tlStringList_deleteDuplicates(StringList* list, bool caseSensitive, int column, int membersPerRow, int firstRow);
// Replaces each member (a file pattern) by the files it finds along the
// search path, each with the folder of the file pattern or of the place it
// was found in; a file pattern that finds nothing is dropped on request.
int tlStringList_expandFiles(StringList* list, const TChar* searchPath, int membersPerRow, int column, int findOptions,
                             bool dropUnmatched);

// ---- text files ------------------------------------------------------------------------------
// Rows of membersPerRow members a line ("\r\n" after each): with a separator
// the members joined by it, else with column widths each padded to its
// width, else each followed by a blank. A member that holds a separator or
// comment character is quoted, a quote inside it doubled; an empty member is
// written as one blank.
int tlStringList_exportToTextFileExt(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separator,
                                     const int* columnWidths, const TChar* commentChars, const TChar* quote);
// With the comment character "#" and the double quote.
int tlStringList_exportToTextFile(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separator,
                                  const int* columnWidths);
// Reads lines (at most 511 characters, trimmed) into members: as rows of
// membersPerRow members, or each non-empty cell a member of its own. Empty
// lines and comment lines are passed over. A column width w of 1 or more
// keeps at most w - 1 characters of the cell; a width below 1 means no width.
int tlStringList_importFromTextFile(TLTextFile* file, StringList* list, int membersPerRow, const TChar* separators,
                                    const TChar* commentChars, const int* columnWidths, const TChar* quote,
                                    bool asRows);

// ---- walking --------------------------------------------------------------------------------
typedef int (*TLSTRINGLIST_MemberCallbackV)(const TChar* text, Int64* infoFields, int index, va_list args);
typedef int (*TLSTRINGLIST_MemberCallback)(const TChar* text, Int64* infoFields, int index, void* userData);
// 0 when every member was passed; the first non-zero callback result or
// failed read otherwise; 0x8000 for a null or empty list.
int tlStringList_processMembersV(TLSTRINGLIST_MemberCallbackV callback, StringList* list, ...);
int tlStringList_processMembers(StringList* list, TLSTRINGLIST_MemberCallback callback, void* userData);
