// reportsTable: the index of reports "Reports_Table" in both storages, and
// the key-in that deletes a report.
#include "reportsTable.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "disciplineFile.h"
#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "report.h"
#include "reportDialog.h"
#include "reportNames.h"
#include "reportXml.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlXMLDomElement.h"

namespace {

using Text = std::u16string;

// Names both the database table and the native index file. The SQL texts below spell the table
// name out themselves, so a change here has to be made there too.
constexpr const TChar* kIndexTable = u"Reports_Table";

// Returned by reference: attachSource and forgetInGeneratorDialog write to the global settings
// through it.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }

// A value for one of the table's VARCHAR(255) columns: the column's size
// cuts it.
Text cut255(const TChar* value) { return tlConv_cutAt(value ? value : u"", 255); }

// The report number a stored text gives: its leading decimal digits.
Int64 numberOf(const Text& text) { return std::strtoll(tlConv_toNarrow(text).c_str(), nullptr, 10); }

Text decimal(Int64 number)
{
    // Room enough for any Int64: the longest, -9223372036854775808, takes 20 characters and a
    // terminator.
    TChar digits[32] = {};
    tlTChar_sprintf(digits, u"%I64d", number);
    return digits;
}

// The message of a failing statement with "ERROR: Sql query failed".
void logQueryFailure(const Text& statement, int status)
{
    // The message is allocated by tlStringDynamic_addV and must be freed after logging.
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"ERROR: Sql query failed:\n\n '%s'", statement.c_str());
    errorMsg_logDBError(text, status);
    tlStringDynamic_free(&text);
}

// Runs a SELECT with bound values and calls visit(row) for each row until it
// answers false. The cursor's status.
template <class Visit>
int forEachRow(const Text& select, std::vector<const TChar*> values, Visit visit)
{
    UInt16 id = 0;
    // The parameter call is used only when there is something to bind. The values are bare
    // pointers, so the caller's texts have to outlive this call.
    int status = values.empty()
                     ? tlDB_openCursorWithID(&id, select.c_str())
                     : tlDB_openCursorWithParams(&id, select.c_str(), values.data(), static_cast<int>(values.size()));
    if (status != 0)
        return status;
    // One descriptor serves all the fetches: it must be zero before the first and is freed once
    // after the last. Visitors therefore copy what they want to keep.
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    while (tlDB_fetchRowByID(&row, id) == 0)
        if (!visit(row))
            break;
    tlDB_freeSQLDADescriptor(&row);
    tlDB_closeCursorByID(id);
    // Once the cursor has opened the result is 0, even if no row came. Callers that need a row
    // must note in the visitor that it ran.
    return 0;
}

Text columnValue(const MS_sqlda& row, const TChar* name)
{
    // Looks the column up by name and not by position, so the SELECT * callers do not depend on
    // the column order. A missing column and a null value both read as empty text.
    for (int i = 0; i < row.numColumns; ++i)
        if (row.name && row.name[i] && tlStringMatch_cmpNoCase(row.name[i], name) == 0)
            return row.value[i] ? row.value[i] : u"";
    return {};
}

Text unconvert(const Text& value)
{
    // Sized for the input plus a terminator, which relies on the unconverted text being no longer
    // than the stored one.
    std::vector<TChar> out(value.size() + 1);
    tlDBUtils_unconvertString(out.data(), value.c_str());
    return Text(out.data());
}

// The native index keeps names as they are; entries written by the report
// run of earlier versions hold a doubled apostrophe, which reads as one.
Text undoubleApostrophes(Text value)
{
    // The search resumes after the apostrophe that was kept, so each pair gives exactly one: a''b
    // becomes a'b, and four in a row become two, not one.
    for (size_t at = value.find(u"''"); at != Text::npos; at = value.find(u"''", at + 1))
        value.erase(at, 1);
    return value;
}

// ---- attaching the reporting data source ----------------------------------------------

enum class FallbackNote
{
    // Writes the note through errorMsg_logInfo; used where the index is created or rebuilt.
    Log,
    // Puts the note in a warning message; used when the list of reports is fetched.
    Show
};

// Makes the report source the active database. If it cannot be attached, the feature table
// database takes its place, and the settings are changed to name that one.
int attachSource(const TChar* source, FallbackNote note, bool keepReportDsnFolders)
{
    if (!source || !*source)
        return TLLIB_ERROR;
    // An active source is left as it is, which makes it cheap to call this at the start of each
    // operation.
    if (tlDB_isDBActive(source))
        return TLLIB_SUCCESS;
    const TChar* reportFolders = gSettings.config.lists.pReportFileDsnDir;
    if (tlDB_attachDatabase(source, reportFolders) == 0)
        return TLLIB_SUCCESS;
    Text featureSource = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    TChar* text = nullptr;
    tlStringDynamic_addV(&text,
                         u"Couldn't re-attach to the report database '%s'. Defaulting to the Feature Table "
                         u"Database:\n'%s'",
                         source, featureSource.c_str());
    if (note == FallbackNote::Log)
        errorMsg_logInfo(text);
    else
        errorMsg_logMessage(text, MSGBOX_INFO, MSGBOX_ICON_Warning, 1);
    tlStringDynamic_free(&text);
    // The setting holds 256 bytes: a longer name is cut at a whole character.
    tlConv_toNarrowN(reportSettings().cDatabaseNameA, sizeof reportSettings().cDatabaseNameA, featureSource.c_str());
    // The result is that of the fallback attach. Only the folder list differs between callers:
    // reportTables_getFromInfoFiles keeps the report folders, the others use the general ones.
    return tlDB_attachDatabase(featureSource.c_str(),
                               keepReportDsnFolders ? reportFolders : gSettings.config.lists.pFileDsnDir);
}

// Looks for the table in the active database, ignoring case. The answer is also false when the
// tables cannot be listed, so a caller that must tell the two apart has to test the listing itself
// first.
bool hasTable(const Text& name)
{
    StringList* tables = nullptr;
    if (tlDB_describeDatabase(&tables) != 0)
        return false;
    bool found = false;
    for (int i = 0; i < mdlStringList_size(tables) && !found; ++i) {
        const WChar* member = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&member, &info, tables, i) == SUCCESS && member)
            found = tlStringMatch_cmpNoCase(member, name.c_str()) == 0;
    }
    mdlStringList_destroy(tables);
    return found;
}

// ---- native index ---------------------------------------------------------------------

struct NativeIndex
{
    // The three handles belong to this object and are freed by its destructor, so an instance
    // lives for one operation on the index.
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    CXmlNode* allRows = nullptr;
    // Filled by load, even when the file turns out to be missing, and reused by save; save
    // therefore needs load or loadOrCreate before it.
    TChar path[512] = {};

    ~NativeIndex()
    {
        // The element handles are freed before the document. Each is checked, since a load can
        // stop halfway.
        for (CXmlNode* node : {allRows, root})
            if (node)
                mdlXMLDomNode_free(node);
        if (dom)
            mdlXMLDom_free(dom);
    }
    // Loads the index file: false when it is missing or unreadable.
    bool load()
    {
        // The path is formed before the file is looked for, so loadOrCreate can save a new index
        // to the right place after this has returned false.
        if (disciplineFile_buildReportFileName(path, kIndexTable, u"xml", false) != TLLIB_SUCCESS ||
            !tlFile_exists(path) || mdlXMLDom_create(&dom) != SUCCESS)
            return false;
        // A failure here may leave a document behind; it is not freed on the spot but by
        // loadOrCreate or the destructor.
        if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path) != SUCCESS || mdlXMLDom_getRootElement(&root, dom) != SUCCESS)
            return false;
        // May be null, and the load still counts as successful: the index then simply has no rows,
        // which forEachRow allows for.
        allRows = reportXml_findChild(root, u"AllRows");
        return true;
    }
    // A new document when the file is missing or unreadable; "AllRows"
    // made when there is none.
    bool loadOrCreate()
    {
        if (!load()) {
            // Clears whatever the failed load left, nulling each handle so that the new document
            // does not overwrite live ones and the destructor frees nothing twice.
            for (CXmlNode** node : {&allRows, &root})
                if (*node)
                    mdlXMLDomNode_free(*node), *node = nullptr;
            if (dom)
                mdlXMLDom_free(dom), dom = nullptr;
            if (reportXml_createDocument(&dom, &root) != SUCCESS)
                return false;
        }
        if (!allRows) {
            if (mdlXMLDom_createElement(&allRows, dom, u"AllRows") != SUCCESS)
                return false;
            // Attached to the root at once, so rows appended to it later are part of what save
            // writes.
            mdlXMLDomElement_appendChild(root, allRows);
        }
        return true;
    }
    int save() { return reportXml_save(dom, path); }

    // Calls visit(row, number, name, user, date) per row until it answers
    // false.
    template <class Visit>
    void forEachRow(Visit visit)
    {
        CXmlNodeList* list = nullptr;
        if (!allRows || mdlXMLDomNode_getChildNodes(&list, allRows) != SUCCESS)
            return;
        // The count is read again on each turn. The visitors that change the document answer false
        // straight afterwards, so the walk does not go on over a changed list.
        for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
            CXmlNode* row = nullptr;
            if (mdlXMLDomNodeList_getNode(&row, list, i) != SUCCESS)
                continue;
            bool goOn = true;
            if (mdlXMLDomNode_getNodeType(row) == XMLNODE_Element) {
                Text number = child(row, u"Report_Number");
                // A row without a number is passed on as -1. It cannot raise the highest number in
                // reportsTable_getNextReportNumber, and reportsTable_getReportsTable leaves it
                // out.
                goOn = visit(row, number.empty() ? Int64(-1) : numberOf(number), child(row, u"Report_Name"),
                             undoubleApostrophes(child(row, u"User_Name")), child(row, u"Action_Date"));
            }
            // Releases only this walk's handle, after the visit, so it must also stay valid when
            // the visitor has removed the row from the document.
            mdlXMLDomNode_free(row);
            if (!goOn)
                break;
        }
        mdlXMLDomNodeList_free(list);
    }
    static Text child(CXmlNode* row, const TChar* name)
    {
        // The text is copied out and the element handle freed, so callers own nothing but the
        // returned string. A missing element reads as empty.
        CXmlNode* element = reportXml_findChild(row, name);
        if (!element)
            return {};
        Text text = reportXml_text(element);
        mdlXMLDomNode_free(element);
        return text;
    }
};

bool nativeInfoFileExists(Int64 number)
{
    TChar table[256] = {};
    TChar path[512] = {};
    // The file name is built from the number in the same way as for a report run, and looked for
    // in the report folder, not the temporary one.
    report_getReportName(table, decimal(number).c_str(), REPORTKIND_INFO);
    return disciplineFile_buildReportFileName(path, table, u"xml", false) == TLLIB_SUCCESS && tlFile_exists(path);
}

// ---- database index ---------------------------------------------------------------------

// The failure of a change to the index: the text with the database's error
// and the continue question. The error code when the user goes on, else
// 0x8000.
int askToContinue(const Text& text, int status)
{
    TChar message[1024] = {};
    // The error text is looked up under the positive code, so a negative status has its sign
    // turned for this call only; the value returned below is the original.
    tlDB_getErrorText(message, text.c_str(), 900, status < 0 ? -status : status);
    Text full = Text(message) + u"\n\nDo you wish to continue?";
    // Callers come here only with a status that is not 0, so both answers are failures to them:
    // the database's code means go on, 0x8000 means stop.
    if (errorMsg_logMessage(full.c_str(), MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, 1) == ACTIONBUTTON_OK)
        return status;
    return TLLIB_ERROR;
}

}  // namespace

// Sets up the index and fills it from the given list. In database storage the old table is dropped
// first; in native storage there is no such step, because reportsTable_addEntry makes the file
// when it is missing and adds to one that exists.
int reportsTable_createReportsTable(ListModel* names, const TChar* source)
{
    int result = TLLIB_SUCCESS;
    if (reportSettings().iType == StorageMode_Database) {
        attachSource(source, FallbackNote::Log, false);
        TChar errorText[1024] = {};
        // CREATE TABLE fails while a table of that name exists, so the old one has to go first,
        // and its rows with it.
        if (hasTable(kIndexTable))
            tlDB_dropTable(kIndexTable, errorText);
        Text statement = u"CREATE TABLE Reports_Table (Report_Number INTEGER, Report_Name VARCHAR(255), User_Name "
                         u"VARCHAR(255), Action_Date VARCHAR(255));";
        result = tlDB_processSQL(statement.c_str());
        if (result != 0) {
            TChar* text = nullptr;
            tlStringDynamic_addV(&text, u"ERROR: Couldn't create table '%s' using SQL:\n'%s'", kIndexTable,
                                 statement.c_str());
            errorMsg_logDBError(text, result);
            tlStringDynamic_free(&text);
            return result;
        }
    } else if (reportSettings().iType != StorageMode_Native)
        return TLLIB_ERROR;
    // A null list is allowed and leaves a new table empty.
    int rows = names ? mdlListModel_getRowCount(names) : 0;
    for (int row = 0; row < rows; ++row) {
        const TChar* name = nullptr;
        const TChar* user = nullptr;
        const TChar* date = nullptr;
        Int64 number = 0;
        reportNames_getEntryByRow(names, &name, &user, &date, &number, row);
        // The first entry that cannot be added ends the copying; the result still reports only how
        // the table creation went.
        if (reportsTable_addEntry(name, user, date, number) != 0)
            break;
    }
    return result;
}

// Gives one more than the highest number in the index, or -1 when there is no index to read. With
// skipExisting it also steps over numbers whose information file or table already exists.
Int64 reportsTable_getNextReportNumber(bool skipExisting)
{
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        if (!index.load())
            return -1;
        // Starting from 0 makes 1 the first number of an empty index.
        Int64 highest = 0;
        index.forEachRow([&](CXmlNode*, Int64 number, const Text&, const Text&, const Text&) {
            if (number > highest)
                highest = number;
            return true;
        });
        // Gaps are not filled: with rows 3 and 7 the next number is 8. If skipExisting is set and
        // an information file for 8 is still there, the loop moves on to 9.
        Int64 next = highest + 1;
        while (skipExisting && nativeInfoFileExists(next))
            ++next;
        return next;
    }
    if (reportSettings().iType != StorageMode_Database || !hasTable(kIndexTable))
        return -1;
    Text select = u"SELECT MAX(Report_Number) FROM Reports_Table;";
    Int64 highest = 0;
    // The aggregate query gives a single row. On an empty table its value is null, so highest
    // stays 0 and the next number is 1.
    int status = forEachRow(select, {}, [&](const MS_sqlda& row) {
        // The column text has 16-bit characters, so it is widened one by one into a wstring before
        // wcstoll can read it.
        if (row.numColumns > 0 && row.value[0])
            highest = std::wcstoll(std::wstring(row.value[0], row.value[0] + tlTChar_strlen(row.value[0])).c_str(),
                                   nullptr, 10);
        return false;
    });
    if (status != 0) {
        logQueryFailure(select, status);
        return -1;
    }
    Int64 next = highest + 1;
    if (skipExisting) {
        for (;;) {
            TChar table[256] = {};
            // The same test as in native storage, made on the name of the information table: a
            // number is free only when that table does not exist.
            report_getReportName(table, decimal(next).c_str(), REPORTKIND_INFO);
            if (!hasTable(table))
                break;
            ++next;
        }
    }
    return next;
}

int reportsTable_addEntry(const TChar* name, const TChar* userName, const TChar* actionDate, Int64 number)
{
    // The texts are cut in both storages, and the functions that look up by name cut theirs the
    // same way. A name of 300 characters is thus stored with 255 and still found by its full form.
    Text n = cut255(name), user = cut255(userName), date = cut255(actionDate), digits = decimal(number);
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        // Unlike the other native operations, this one creates the index when it is missing, so
        // the first report needs no preparation.
        if (!index.loadOrCreate())
            return TLLIB_ERROR;
        CXmlNode* row = nullptr;
        if (mdlXMLDom_createElement(&row, index.dom, u"Row") != SUCCESS)
            return TLLIB_ERROR;
        for (auto [element, value] : {std::pair{"Report_Number", &digits}, std::pair{"User_Name", &user},
                                      std::pair{"Action_Date", &date}, std::pair{"Report_Name", &n}}) {
            // The call adds the element to the row and returns a handle to it. Only the handle is
            // freed; the element stays in the row.
            CXmlNode* child = tlXMLDomElement_addElementMSWCharP(element, value->c_str(), row, index.dom);
            if (child)
                mdlXMLDomNode_free(child);
        }
        // The row is complete before it is attached, and the file is written last, so a failure
        // before that leaves the stored index as it was.
        mdlXMLDomElement_appendChild(index.allRows, row);
        mdlXMLDomNode_free(row);
        return index.save();
    }
    if (reportSettings().iType != StorageMode_Database)
        return TLLIB_ERROR;
    Text statement = u"INSERT INTO Reports_Table (Report_Number, Report_Name, User_Name, Action_Date) VALUES (?, ?, "
                     u"?, ?);";
    // Bound by position: the values must follow the column list of the statement, and the types
    // below must follow the values, the INTEGER column first and then the three VARCHAR ones.
    const WChar* values[] = {digits.c_str(), n.c_str(), user.c_str(), date.c_str()};
    const Int16 types[] = {4, 12, 12, 12};
    int status = tlDBWin_processSQLParamsW(statement.c_str(), values, types, 4);
    if (status == 0)
        return 0;
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"ERROR: Couldn't append to report table '%s' using SQL:\n'%s'", kIndexTable,
                         statement.c_str());
    // Copied so that the allocated text can be freed before the question is asked.
    Text message = text;
    tlStringDynamic_free(&text);
    return askToContinue(message, status);
}

// Sets user and date of the entry that has both this name and this number. In native storage a
// missing index is an error, while an index without such a row gives 0 and is not saved.
int reportsTable_updateEntry(const TChar* name, const TChar* userName, const TChar* actionDate, Int64 number)
{
    Text n = cut255(name), user = cut255(userName), date = cut255(actionDate), digits = decimal(number);
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        if (!index.load())
            return TLLIB_ERROR;
        int status = TLLIB_SUCCESS;
        index.forEachRow([&](CXmlNode* row, Int64 rowNumber, const Text& rowName, const Text&, const Text&) {
            // The name is compared exactly, upper and lower case included, with both sides already
            // cut to 255.
            if (rowName != n || rowNumber != number)
                return true;
            tlXMLDomElement_replaceElementMSWCharP("User_Name", user.c_str(), row, index.dom);
            tlXMLDomElement_replaceElementMSWCharP("Action_Date", date.c_str(), row, index.dom);
            // Saved inside the visit because at most one row is changed; answering false then ends
            // the walk.
            status = index.save();
            return false;
        });
        return status;
    }
    if (reportSettings().iType != StorageMode_Database)
        return TLLIB_ERROR;
    // The order follows the question marks: first the two SET values, then the name and number of
    // the WHERE clause. The number comes last here, so the type list differs from the one used for
    // inserting.
    const WChar* values[] = {user.c_str(), date.c_str(), n.c_str(), digits.c_str()};
    const Int16 types[] = {12, 12, 12, 4};
    int status = tlDBWin_processSQLParamsW(
        u"UPDATE Reports_Table SET User_Name = ?, Action_Date = ? WHERE Report_Name = ? AND Report_Number = ?;", values,
        types, 4);
    // A failed update is logged and its code returned without the continue question that
    // reportsTable_addEntry asks.
    if (status != 0) {
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"ERROR: Couldn't update Report Info table '%s'", n.c_str());
        errorMsg_logDBError(text, status);
        tlStringDynamic_free(&text);
    }
    return status;
}

int reportsTable_getReportNumber(Int64* number, const TChar* name)
{
    if (!number || !name)
        return TLLIB_ERROR;
    Text wanted = cut255(name);
    // Kept apart from the value, since a query that runs well may still bring no row.
    bool found = false;
    Int64 value = 0;
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        if (!index.load())
            return TLLIB_ERROR;
        index.forEachRow([&](CXmlNode*, Int64 rowNumber, const Text& rowName, const Text&, const Text&) {
            if (rowName != wanted)
                return true;
            // The first row with the name wins, and the walk stops there.
            found = true;
            value = rowNumber;
            return false;
        });
    } else if (reportSettings().iType == StorageMode_Database) {
        // Testing for the table first turns a missing index into a plain error instead of a logged
        // query failure.
        if (!hasTable(kIndexTable))
            return TLLIB_ERROR;
        Text select = u"SELECT * FROM Reports_Table WHERE Report_Name = ?";
        // Only a pointer to the wanted text is bound; the local string outlives the cursor, which
        // is closed before forEachRow returns.
        int status = forEachRow(select, {wanted.c_str()}, [&](const MS_sqlda& row) {
            Text text = columnValue(row, u"Report_Number");
            value = numberOf(text);
            found = true;
            return false;
        });
        if (status != 0) {
            logQueryFailure(select, status);
            return status;
        }
    }
    // Also reached with false when the storage mode is neither of the two. The caller's number is
    // written only after this check.
    if (!found)
        return TLLIB_ERROR;
    *number = value;
    return TLLIB_SUCCESS;
}

int reportsTable_getReportsTable(ListModel** names, const TChar* source)
{
    if (!names)
        return TLLIB_ERROR;
    *names = nullptr;
    // Made before the storage is read, so every failing path below has to destroy it. Only on
    // success does it pass to the caller.
    ListModel* model = reportNames_createList();
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        if (!index.load()) {
            mdlListModel_destroy(model, true);
            return TLLIB_ERROR;
        }
        index.forEachRow([&](CXmlNode*, Int64 number, const Text& name, const Text& user, const Text& date) {
            // Rows without a name, date or number are left out; an empty user name is accepted.
            if (!name.empty() && !date.empty() && number >= 0)
                reportNames_addEntry(model, name.c_str(), user.c_str(), date.c_str(), number);
            return true;
        });
    } else if (reportSettings().iType == StorageMode_Database) {
        attachSource(source, FallbackNote::Show, false);
        // A missing table is an error and not an empty list, so the caller can tell "no index"
        // from "no reports".
        int status =
            hasTable(kIndexTable)
                ? forEachRow(u"SELECT * FROM Reports_Table", {},
                             [&](const MS_sqlda& row) {
                                 Text number = columnValue(row, u"Report_Number");
                                 // The temporary texts live until the end of the call, which is
                                 // long enough for the entry to be added from their pointers.
                                 reportNames_addEntry(model, columnValue(row, u"Report_Name").c_str(),
                                                      unconvert(columnValue(row, u"User_Name")).c_str(),
                                                      columnValue(row, u"Action_Date").c_str(), numberOf(number));
                                 return true;
                             })
                : TLLIB_ERROR;
        if (status != 0) {
            mdlListModel_destroy(model, true);
            return status;
        }
    } else {
        mdlListModel_destroy(model, true);
        return TLLIB_ERROR;
    }
    *names = model;
    return TLLIB_SUCCESS;
}

// Rebuilds a list of reports from the information tables instead of the index: each table whose
// name starts with the prefix can give one entry, named by the rest of the table name, with user
// and date of its last run. Native storage gives an empty list; null means the tables could not be
// reached or no prefix was given.
ListModel* reportTables_getFromInfoFiles(const TChar* source, const TChar* prefix)
{
    if (reportSettings().iType == StorageMode_Native)
        return reportNames_createList();
    if (reportSettings().iType != StorageMode_Database || !prefix)
        return nullptr;
    if (attachSource(source, FallbackNote::Log, true) != 0)
        return nullptr;
    StringList* tables = nullptr;
    if (tlDB_describeDatabase(&tables) != 0)
        return nullptr;
    ListModel* model = reportNames_createList();
    Text start = prefix;
    for (int i = 0; i < mdlStringList_size(tables); ++i) {
        const WChar* member = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&member, &info, tables, i) != SUCCESS || !member)
            continue;
        Text table = member;
        // The length is checked first, then the start is compared without regard to case. With the
        // prefix "AB_", a table "ab_12" passes and its entry is named "12".
        if (table.size() < start.size() ||
            tlStringMatch_cmpNoCase(table.substr(0, start.size()).c_str(), start.c_str()) != 0)
            continue;
        // The row count serves as the number of the last run, which relies on the rows being
        // numbered from 1 without gaps: with 5 rows, the row numbered 5 is read. An empty table
        // asks for 0, finds nothing and gives no entry.
        int rows = tlDB_getNumTableRows(table.c_str());
        // Room for the worst case: every character doubled, two quotes and a terminator. A name of
        // 4 characters gets 11.
        std::vector<TChar> quoted(table.size() * 2 + 3);
        tlDBWin_quoteIdentifierW(quoted.data(), quoted.size(), table.c_str());
        Text select = u"SELECT * FROM " + Text(quoted.data()) + u" WHERE Report_Number = " + decimal(rows);
        forEachRow(select, {}, [&](const MS_sqlda& row) {
            // The tables do not supply the report's index number here, so the entry carries -1.
            reportNames_addEntry(model, table.substr(start.size()).c_str(),
                                 unconvert(columnValue(row, u"User_Name")).c_str(),
                                 columnValue(row, u"Action_Date").c_str(), -1);
            return false;
        });
    }
    mdlStringList_destroy(tables);
    return model;
}

// Removes the index entry by name alone; the report's own tables or files are not touched. In
// native storage the first row of that name goes and a missing row still gives 0, while the DELETE
// statement takes all rows of the name.
int reportTables_deleteEntry(const TChar* name)
{
    if (!name)
        return TLLIB_ERROR;
    Text wanted = cut255(name);
    if (reportSettings().iType == StorageMode_Native) {
        NativeIndex index;
        if (!index.load())
            return TLLIB_ERROR;
        int status = TLLIB_SUCCESS;
        index.forEachRow([&](CXmlNode* row, Int64, const Text& rowName, const Text&, const Text&) {
            if (rowName != wanted)
                return true;
            // The row is taken out of the document while the walk still holds its handle;
            // forEachRow frees that handle after this visit.
            mdlXMLDom_removeChild(index.dom, row);
            status = index.save();
            return false;
        });
        return status;
    }
    if (reportSettings().iType != StorageMode_Database)
        return TLLIB_ERROR;
    const WChar* values[] = {wanted.c_str()};
    int status = tlDB_processSQLParams(u"DELETE FROM Reports_Table WHERE Report_Name = ?;", values, 1);
    return status == 0 ? 0 : askToContinue(u"", status);
}

// ---- deleting a report -------------------------------------------------------------------

namespace {

// The owner of a report: the User_Name (or User) of its first run. False
// when the query failed (reported).
bool readOwner(const Text& infoTable, Text& owner)
{
    std::vector<TChar> quoted(infoTable.size() * 2 + 3);
    tlDBWin_quoteIdentifierW(quoted.data(), quoted.size(), infoTable.c_str());
    // Run numbers start at 1, so this row tells who made the report, whoever has added runs since.
    // If there is no such row, the owner text stays as the caller passed it and the result is
    // still true.
    Text select = u"SELECT * FROM " + Text(quoted.data()) + u" WHERE Report_Number = 1";
    int status = forEachRow(select, {}, [&](const MS_sqlda& row) {
        Text user = columnValue(row, u"User_Name");
        // Needed because columnValue gives empty text both for a missing column and for an empty
        // value. The older column User is read only when User_Name does not exist, not when it is
        // merely empty.
        bool hasUserName = false;
        for (int i = 0; i < row.numColumns; ++i)
            hasUserName |= tlStringMatch_cmpNoCase(row.name[i], u"User_Name") == 0;
        owner = unconvert(hasUserName ? user : columnValue(row, u"User"));
        return false;
    });
    if (status != 0)
        logQueryFailure(select, status);
    return status == 0;
}

// Removes the stale index entry and resets the generator dialog's name.
void forgetInGeneratorDialog(const Text& name)
{
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    // When the generator dialog is not available, the function ends here, before the index entry
    // and the settings are touched.
    if (!dialog)
        return;
    // The entry is removed first, then the chosen name is replaced by the default, and only then
    // are the name list and the dialog refreshed, so that they work from the new state.
    reportTables_deleteEntry(name.c_str());
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    report.cUserReportNameA[0] = 0;
    // The limit of 127 passed below leaves one character of the buffer for the terminator.
    TChar defaultName[128] = {};
    reportNames_getDefaultReportName(defaultName, gSettings.config.sReportNaming, 127);
    // The setting holds 256 bytes: a longer name is cut at a whole character.
    tlConv_toNarrowN(report.cUserReportNameA, sizeof report.cUserReportNameA, defaultName);
    reportNames_buildReportNames(dialog);
    reportDialog_update();
}

}  // namespace

// Every check comes before the first drop: login, reporting privilege, a chosen name, storage
// mode, a database that answers, ownership and the user's consent. A refusal at one of these
// leaves the report's tables as they were.
int cmd_trelvamond_report_delete(const TChar* /*unparsed*/)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    if (!(gSettings.userProfile.privileges & USERPRIV_REPORTING)) {
        errorMsg_noPrivilege(u"Delete Reports");
        return TLLIB_ERROR;
    }
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    // A copy, not a view of the setting: forgetInGeneratorDialog clears the setting and still
    // needs the old name.
    Text name = tlConv_fromNarrow(report.cUserReportNameA);
    if (name.empty()) {
        errorMsg_logMessage(u"ERROR: No Report has been chosen to delete.", MSGBOX_INFO, MSGBOX_ICON_Critical, 1);
        return TLLIB_ERROR;
    }
    // Reports kept as files are not deleted here.
    if (report.iType == StorageMode_Native)
        return TLLIB_ERROR;
    StringList* tables = nullptr;
    // The list itself is not used. The call shows that the database can be listed, so that a false
    // from hasTable further down means a missing table and not a lost connection.
    if (tlDB_describeDatabase(&tables) != 0)
        return TLLIB_ERROR;
    mdlStringList_destroy(tables);
    // Two settings are in play: this one forms the table names, while the user's report name is
    // used in the messages and for the index entry.
    Text number = tlConv_fromNarrow(report.cReportNameA);
    Text names[REPORT_KIND_COUNT];
    for (int i = 0; i < REPORT_KIND_COUNT; ++i) {
        TChar table[512] = {};
        // Each kind is a single bit, so shifting 1 by the index walks through them all. The first
        // name, from bit 1, is the table that is tested for existence and read for the owner.
        report_getReportName(table, number.c_str(), 1 << i);
        names[i] = table;
    }
    // Without its information table the report counts as gone already: the user is told, the
    // leftover entry is cleared up and the command ends as a success.
    if (!hasTable(names[0])) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Critical, 1, u"ERROR: Couldn't find report '%s'.", name.c_str());
        forgetInGeneratorDialog(name);
        return TLLIB_SUCCESS;
    }
    Text owner;
    // The failed query has been logged by readOwner, so nothing more is reported here.
    if (!readOwner(names[0], owner))
        return TLLIB_ERROR;
    Text user = tlConv_fromNarrow(gSettings.userProfile.fullName);
    // Administrators may delete any report. For others the owner must equal their full name,
    // ignoring case.
    if (!(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) &&
        tlStringMatch_cmpNoCase(owner.c_str(), user.c_str()) != 0) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"Error: this report belongs to user: '%s'.\n\nYou need administrative privilegs to "
                             u"delete reports that were not created by you.",
                             owner.c_str());
        return TLLIB_ERROR;
    }
    // The question is asked in graphics mode only; without it the command goes straight on to the
    // deletion.
    if (gSettings.bGraphicsMode) {
        TChar* text = nullptr;
        tlStringDynamic_addV(
            &text, u"This will delete all tables for the report named '%s'.\n\nDo you wish to continue?", name.c_str());
        int answer = tlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL, text, MSGBOX_ICON_Question);
        tlStringDynamic_free(&text);
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
    // A drop that fails does not stop the loop, so a kind for which this report has no table does
    // not keep the others from being removed.
    for (const Text& table : names) {
        TChar errorText[1024] = {};
        tlDB_dropTable(table.c_str(), errorText);
    }
    // The index entry goes after the tables, under the user's report name and not the number that
    // formed the table names.
    forgetInGeneratorDialog(name);
    return TLLIB_SUCCESS;
}
