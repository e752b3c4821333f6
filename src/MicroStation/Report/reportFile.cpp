// reportFile: the report files of a report and new report output folders.
#include "reportFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "disciplineFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "report.h"
#include "reportQuery.h"
#include "reportXml.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

using Text = std::u16string;

// Counted in UTF-16 units of the finished CSV field, before writeLines converts it to narrow text,
// so the byte length in the file can differ.
constexpr size_t kValueLimit = 1023;

using Rows = ReportFileRows;

// ---- where the rows come from ----------------------------------------------------------

}  // namespace

// Runs the query through a cursor and copies the rows into out, which appends and clears nothing.
// The columns come with the first fetched row, so a query that finds no rows leaves out->columns
// empty as well, and layOut then has no widths to work with.
int reportFile_readQueryRows(const TChar* query, ReportFileRows* out)
{
    if (!query || !out)
        return TLLIB_ERROR;
    UInt16 id = 0;
    int status = reportQuery_isSingleSelect(query) ? tlDB_openCursorWithID(&id, query) : TLLIB_ERROR;
    if (status != 0)
        return status;
    MS_sqlda row;
    // One descriptor serves every fetch and is freed once after the loop. It starts zeroed because
    // the first fetch gets it before anything has filled it.
    std::memset(&row, 0, sizeof row);
    while (tlDB_fetchRowByID(&row, id) == 0) {
        // Names, types and lengths are taken together and only while no column is known, so the
        // three vectors stay the same length and later rows do not append the columns again.
        if (out->columns.empty())
            for (int i = 0; i < row.numColumns; ++i) {
                out->columns.push_back(row.name[i] ? row.name[i] : u"");
                out->types.push_back(row.type ? row.type[i] : 0);
                out->lengths.push_back(row.precision ? row.precision[i] : 0);
            }
        std::vector<Text> values;
        std::vector<bool> nulls;
        // A database NULL becomes an empty text with its flag set in nulls. The flag is the only
        // thing that tells it from a value that really is empty.
        for (int i = 0; i < row.numColumns; ++i) {
            values.push_back(row.value[i] ? row.value[i] : u"");
            nulls.push_back(row.value[i] == nullptr);
        }
        out->rows.push_back(std::move(values));
        out->nulls.push_back(std::move(nulls));
    }
    // The texts were copied into out above, so the rows stay valid once the descriptor and the
    // cursor are gone.
    tlDB_freeSQLDADescriptor(&row);
    tlDB_closeCursorByID(id);
    return 0;
}

namespace {

// Gives the child elements of a row as name and text pairs in document order, duplicates included.
// When the children cannot be read the result is empty, and reportFile_readDocumentRows then
// records a null in each column of that row.
std::vector<std::pair<Text, Text>> elementValues(CXmlNode* row)
{
    std::vector<std::pair<Text, Text>> values;
    CXmlNodeList* list = nullptr;
    if (mdlXMLDomNode_getChildNodes(&list, row) != SUCCESS)
        return values;
    for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
        CXmlNode* child = nullptr;
        mdlXMLDomNodeList_getNode(&child, list, i);
        // Other node types, such as the blank text between elements of an indented document, are
        // no values.
        if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element) {
            WChar name[260] = {};
            int size = 260;
            mdlXMLDomNode_getName(child, name, &size);
            values.emplace_back(name, reportXml_text(child));
        }
        // Each node taken from the list is released in the same pass, after its name and text have
        // been copied; the list itself follows after the loop.
        mdlXMLDomNode_free(child);
    }
    mdlXMLDomNodeList_free(list);
    return values;
}

// Every row of the kind's report file, matched to its "ColumnNames".
void readReportFileRows(const TChar* path, Rows& out)
{
    if (!tlFile_exists(path)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"WARNING: Couldn't find report file for export:\n '%s'\n\nThis report will be skipped.",
                             path);
        return;
    }
    reportFile_readDocumentRows(path, &out);
}

}  // namespace

// Reads the document in two steps: the column descriptor from the path first, then the rows from
// the loaded DOM, matched to those columns by name. A row therefore gets one text and one null
// flag per column, whatever children it has and in whatever order.
int reportFile_readDocumentRows(const TChar* path, ReportFileRows* out)
{
    if (!path || !out)
        return TLLIB_ERROR;
    MS_sqlda columns;
    int status = reportXml_buildTemplateSqlDataFromColumnNames(&columns, path);
    if (status != 0)
        return status;
    for (int i = 0; i < columns.numColumns; ++i) {
        out->columns.push_back(columns.name[i] ? columns.name[i] : u"");
        out->types.push_back(columns.type ? columns.type[i] : 0);
        out->lengths.push_back(columns.precision ? columns.precision[i] : 0);
    }
    // The names are already copied, so the descriptor can go before the document is loaded, and
    // the returns below need not free it.
    tlDBWin_freeSQLDADescriptorW(&columns);
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    CXmlNode* root = nullptr;
    status = mdlXMLDom_load(dom, XMLFILETYPE_Path, path);
    // A document that loads but has no root or no "AllRows" element is not an error: it adds no
    // rows and the result is 0.
    if (status == SUCCESS && mdlXMLDom_getRootElement(&root, dom) == SUCCESS) {
        CXmlNode* allRows = reportXml_findChild(root, u"AllRows");
        CXmlNodeList* list = nullptr;
        if (allRows && mdlXMLDomNode_getChildNodes(&list, allRows) == SUCCESS) {
            for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
                CXmlNode* row = nullptr;
                mdlXMLDomNodeList_getNode(&row, list, i);
                if (mdlXMLDomNode_getNodeType(row) == XMLNODE_Element) {
                    auto values = elementValues(row);
                    std::vector<Text> texts;
                    std::vector<bool> nulls;
                    // Columns drive the loop, not children. With the columns A and B and a row
                    // holding only B = "2", the texts are "" and "2" and the null flags true and
                    // false. A child that matches no column is dropped, and of two children with
                    // the same name the first one counts.
                    for (const Text& column : out->columns) {
                        auto it = std::find_if(values.begin(), values.end(),
                                               [&](const auto& v) { return v.first == column; });
                        texts.push_back(it == values.end() ? Text() : it->second);
                        nulls.push_back(it == values.end());
                    }
                    out->rows.push_back(std::move(texts));
                    out->nulls.push_back(std::move(nulls));
                }
                mdlXMLDomNode_free(row);
            }
            mdlXMLDomNodeList_free(list);
        }
        if (allRows)
            mdlXMLDomNode_free(allRows);
        mdlXMLDomNode_free(root);
    }
    mdlXMLDom_free(dom);
    return status == SUCCESS ? 0 : status;
}

namespace {

// ---- CSV and text layout ----------------------------------------------------------------

// A value as the CSV file holds it: quoted, with its double quotes doubled,
// when it holds a comma, a double quote, CR or LF; cut at 1023 characters
// (1021 inside quotes, never inside a doubled quote).
Text csvValue(const Text& value)
{
    // Decided on the whole value, before any cut: a value whose first comma lies beyond the limit
    // is still quoted.
    bool quote = value.find_first_of(u",\"\r\n") != Text::npos;
    if (!quote)
        return value.substr(0, kValueLimit);
    Text inner;
    for (TChar c : value) {
        // A double quote costs two units because it is written twice. With 1020 units taken, a
        // plain character still fits (1021), but a double quote would make 1022 and ends the
        // value. The loop stops there instead of trying later characters, so the field remains a
        // true beginning of the value.
        size_t add = c == u'"' ? 2 : 1;
        if (inner.size() + add > kValueLimit - 2)
            break;
        inner += c;
        if (c == u'"')
            inner += c;
    }
    return u"\"" + inner + u"\"";
}

// The value as the text file shows it: the CSV field read back (quotes
// removed, doubled quotes as one, leading blanks dropped) with a backslash
// before a double quote removed and line ends inside it as blanks.
Text shownValue(const Text& csv)
{
    Text value = csv;
    // csvValue quotes each value that holds a double quote, so a field that begins with one is a
    // quoted field.
    if (!value.empty() && value.front() == u'"') {
        Text inner;
        // Runs between the outer quotes and steps over the second quote of each pair: the field
        // "a""b" gives a"b.
        for (size_t i = 1; i + 1 < value.size(); ++i) {
            inner += value[i];
            if (value[i] == u'"' && value[i + 1] == u'"')
                ++i;
        }
        value = inner;
    }
    // The search resumes where the backslash was, now the position of the quote, so one backslash
    // is removed per quote: two backslashes before a quote leave one.
    for (size_t at = value.find(u"\\\""); at != Text::npos; at = value.find(u"\\\"", at))
        value.erase(at, 1);
    for (TChar& c : value)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    // Done last, after line ends have become blanks, so a line end at the start of the value
    // disappears too. A value of nothing but blanks becomes empty.
    value.erase(0, value.find_first_not_of(u' ') == Text::npos ? value.size() : value.find_first_not_of(u' '));
    return value;
}

// Fills the value to the width and adds the gap of four blanks: "42" in width 8, right-aligned, is
// six blanks, 42 and four blanks, 12 units in all. A value longer than the width is not cut;
// layOut avoids that case by measuring the CSV fields, which are never shorter than what
// shownValue makes of them.
Text padded(const Text& value, size_t width, bool right)
{
    Text pad(value.size() < width ? width - value.size() : 0, u' ');
    return (right ? pad + value : value + pad) + u"    ";
}

// Replaces the output file whole with the lines (CR LF): a reader, or a
// crash, sees the previous export or the new one, never a part. A failure
// is logged and leaves the previous export.
bool writeLines(const TChar* path, const std::vector<Text>& lines)
{
    // The content is built completely in memory, because the replacement takes it in one call. An
    // empty list of lines gives an empty file.
    std::string bytes;
    for (const Text& line : lines)
        bytes += tlConv_toNarrow(line) + "\r\n";
    if (tlFile_replaceContents(path, bytes.data(), bytes.size(), TLFILE_MODES_SHARED) == TLLIB_SUCCESS)
        return true;
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1, u"ERROR: Couldn't overwrite temporary file: '%s'\n",
                         path);
    return false;
}

// Both outputs are laid out together from one reading of the rows. The CSV lines are kept until
// the text and XML files have been dealt with.
struct Layout
{
    std::vector<Text> csvLines;
    std::vector<Text> textLines;
};

// Turns the rows into CSV fields once and derives both outputs from them. Column widths come from
// those fields, quotes included, so a value a,b counts as five units although the text file shows
// three.
Layout layOut(const Rows& rows, bool columnNames)
{
    Layout layout;
    std::vector<std::vector<Text>> csv;
    std::vector<size_t> widths;
    for (const Text& name : rows.columns)
        widths.push_back(std::max<size_t>(8, name.size()));
    for (const auto& row : rows.rows) {
        std::vector<Text> values;
        for (size_t i = 0; i < row.size(); ++i) {
            values.push_back(csvValue(row[i]));
            // A row may hold more values than there are columns. The extra ones have no width:
            // they go into the CSV line but not into the text line.
            if (i < widths.size())
                widths[i] = std::max(widths[i], values.back().size());
        }
        csv.push_back(std::move(values));
    }
    auto join = [](const std::vector<Text>& values) {
        Text line;
        for (size_t i = 0; i < values.size(); ++i)
            line += (i ? u"," : u"") + values[i];
        return line;
    };
    // The CSV file gets its heading only when there is at least one row, whereas the text heading
    // below is written without rows too.
    if (columnNames && !rows.rows.empty())
        layout.csvLines.push_back(join(rows.columns));
    for (const auto& values : csv)
        layout.csvLines.push_back(join(values));

    // The rule is as long as the heading, each column counting its width plus the four blanks of
    // padded: widths 8 and 12 give 12 + 16 = 28 dashes. Without columns, as after a query that
    // found no rows, heading and rule are two empty lines.
    if (columnNames) {
        Text header;
        size_t total = 0;
        for (size_t i = 0; i < rows.columns.size(); ++i) {
            header += padded(rows.columns[i], widths[i], false);
            total += widths[i] + 4;
        }
        layout.textLines.push_back(header);
        layout.textLines.push_back(Text(total, u'-'));
    }
    for (const auto& values : csv) {
        Text line;
        for (size_t i = 0; i < widths.size(); ++i) {
            Text shown = i < values.size() ? shownValue(values[i]) : Text();
            // Alignment follows each shown text, not the column's type, so one column can hold
            // values aligned either way. A row with fewer values than columns is filled with
            // blanks.
            line += padded(shown, widths[i], tlStringMatch_isNumeric(shown.c_str(), true, true, true));
        }
        // Each column adds at least 12 units, so a line is empty only when there are no columns.
        if (!line.empty())
            layout.textLines.push_back(line);
    }
    return layout;
}

// The path "<expanded folder>/<base>.<extension>", or empty when the output
// is off or has no folder.
Text outputPath(const TChar* folder, const TChar* base, const TChar* extension, bool on)
{
    // An empty result is how an output is switched off: reportFile_writeOutputFiles passes over
    // paths that are null or empty.
    if (!on || !folder || !*folder)
        return {};
    TChar expanded[512] = {};
    tlConfig_getSingleExpandedPath(expanded, folder, 512);
    TChar path[1024] = {};
    tlFile_buildName(path, nullptr, expanded, base, extension);
    return path;
}

bool given(const TChar* path) { return path && *path; }

}  // namespace

// Reads the rows, lays them out and writes the text, XML and CSV files. A file that fails does not
// stop the ones after it; the failure is kept in the status.
int reportFile_writeOutputFiles(const TChar* query, const TChar* textPath, const TChar* csvPath, const TChar* xmlPath,
                                const TChar* table, bool columnNames)
{
    int status = TLLIB_SUCCESS;
    bool databaseStorage = gSettings.dialog.report.iType == StorageMode_Database;
    Layout layout;
    bool laidOut = false;
    // Rows are read only for the text or CSV file. XML alone runs no query, since it is saved from
    // the report document.
    if (given(textPath) || given(csvPath)) {
        Rows rows;
        int rowsStatus = TLLIB_SUCCESS;
        if (databaseStorage) {
            Text text = query ? query : u"";
            rowsStatus = reportFile_readQueryRows(text.c_str(), &rows);
            if (rowsStatus != 0) {
                TChar* message = nullptr;
                tlStringDynamic_addV(&message, u"ERROR: Sql query failed creating output report file:\n\n '%s'",
                                     text.c_str());
                errorMsg_logDBError(message, rowsStatus);
                tlStringDynamic_free(&message);
            }
        } else if (table) {
            TChar path[512] = {};
            disciplineFile_buildReportFileName(path, table, u"xml", false);
            readReportFileRows(path, rows);
        }
        // A failed query has no rows to show: the previous text and CSV
        // files stay as they are, and the failure is the result.
        if (rowsStatus != 0)
            status = rowsStatus;
        else {
            // laidOut tells a layout without lines from one that was never made. Without it a
            // failed query would reach the CSV step with no lines and empty the previous file.
            layout = layOut(rows, columnNames);
            laidOut = true;
            if (given(textPath) && !writeLines(textPath, layout.textLines))
                status = TLLIB_ERROR;
        }
    }
    // The XML step does not depend on the rows and runs after a failed query as well. A failed
    // save then replaces the query's status with TLLIB_ERROR.
    if (given(xmlPath) && table) {
        TChar source[512] = {};
        disciplineFile_buildReportFileName(source, table, u"xml", databaseStorage);
        CXmlDom* dom = nullptr;
        if (tlFile_exists(source) && mdlXMLDom_create(&dom) == SUCCESS) {
            if (mdlXMLDom_load(dom, XMLFILETYPE_Path, source) == SUCCESS && reportXml_save(dom, xmlPath) != SUCCESS) {
                errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                                     u"WARNING: Couldn't output XML Report: '%s'. Please check file permissions and "
                                     u"ensure the output path exists and the file is not already open in your XML "
                                     u"Editor.",
                                     xmlPath);
                status = TLLIB_ERROR;
            }
            mdlXMLDom_free(dom);
        }
    }
    if (laidOut && given(csvPath) && !writeLines(csvPath, layout.csvLines))
        status = TLLIB_ERROR;
    return status;
}

// Builds the three paths, checks the storage and hands over to reportFile_writeOutputFiles. The
// query is a narrow field of queryLength bytes, and table names the stored data while baseName
// names the files.
int reportFile_exportReportKind(const TChar* table, const TChar* baseName, const TChar* textFolder,
                                const TChar* csvFolder, const TChar* xmlFolder, const char* query, bool textOn,
                                bool csvOn, bool xmlOn, int queryLength, bool columnNames)
{
    if (!table || !baseName || !query || queryLength <= 0)
        return TLLIB_ERROR;
    Text textPath = outputPath(textFolder, baseName, u"txt", textOn);
    Text csvPath = outputPath(csvFolder, baseName, u"csv", csvOn);
    Text xmlPath = outputPath(xmlFolder, baseName, u"xml", xmlOn);
    Text sql;
    int storage = gSettings.dialog.report.iType;
    if (storage == StorageMode_Database) {
        // Checked before the writer is called, so a kind without a table leaves its earlier files
        // untouched.
        if (!tlDB_findTable(table))
            return TLLIB_ERROR;
        Text raw = tlConv_fromNarrowField(query, static_cast<size_t>(queryLength));
        // One unit more than the limit of 512 passed below, for the terminator. "SELECT * FROM
        // <TABLE>" with the table Report_All_1 becomes "SELECT * FROM Report_All_1".
        std::vector<TChar> replaced(513);
        tlString_replaceIterative(replaced.data(), raw.c_str(), u"<TABLE>", table, 512, true);
        sql = replaced.data();
    } else if (storage != StorageMode_Native)
        return TLLIB_ERROR;
    return reportFile_writeOutputFiles(sql.c_str(), textPath.c_str(), csvPath.c_str(), xmlPath.c_str(), table,
                                       columnNames);
}

// Prepares the folders and names once, then exports kind by kind. Folders, names and queries come
// from settings, but the storage mode is read from gSettings further down, so another settings
// object does not change where the rows come from.
int reportFile_exportReports(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    REPORT_DIALOG_SETTINGS& report = settings->dialog.report;
    REPORT_FILE_SETTINGS& file = report.file;
    if (!file.iOutputText && !file.iOutputCSV && !file.iOutputXML)
        return TLLIB_ERROR;
    const struct
    {
        int on;
        const char* folder;
    } outputs[] = {
        {file.iOutputCSV, file.cCSVDirA}, {file.iOutputText, file.cTXTDirA}, {file.iOutputXML, file.cXMLDirA}};
    // The folders have to exist before the first kind is written. They are expanded with the same
    // call as in outputPath, so the folder made here is the one the files go to.
    for (const auto& output : outputs) {
        if (!output.on || !output.folder[0])
            continue;
        Text folder = tlConv_fromNarrow(output.folder);
        TChar expanded[512] = {};
        tlConfig_getSingleExpandedPath(expanded, folder.c_str(), 512);
        tlFile_ensurePathExists(expanded, true);
    }
    // Two names are in play: the report name selects the tables or report documents, the user
    // report name only names the output files.
    Text number = tlConv_fromNarrow(report.cReportNameA);
    Text userName = tlConv_fromNarrow(report.cUserReportNameA);
    // The user report name reaches a path only as one name.
    std::replace(userName.begin(), userName.end(), u'/', u'_');
    std::replace(userName.begin(), userName.end(), u'\\', u'_');
    REPORT_SQL_QUERIES& q = report.sqlQuery;
    // The order of the entries is the order of writing. The query pointers lead into settings,
    // which must stay unchanged during the loop.
    const struct
    {
        int kind;
        const char* query;
        bool on;
    } kinds[] = {{REPORTKIND_INFO, q.cInfoA, true},
                 {REPORTKIND_DESIGN, q.cDesignA, true},
                 {REPORTKIND_ALL_ERRORS, q.cAllErrorsA, report.iAllErrors != 0},
                 {REPORTKIND_ERROR_SUMMARY, q.cErrorSummaryA, report.iErrorSummary != 0},
                 {REPORTKIND_FEATURE_SUMMARY, q.cFeatureSummaryA, report.iFeatureSummary != 0},
                 {REPORTKIND_WATERMARKS, q.cWatermarksA, report.iWaterMarks != 0},
                 {REPORTKIND_SEARCH_REPLACE, q.cSearchReplaceA, true},
                 {REPORTKIND_MATCH_LIST, q.cMatchListA, true},
                 {REPORTKIND_MATCH_SUMMARY, q.cMatchSummaryA, true}};
    Text textFolder = tlConv_fromNarrow(file.cTXTDirA), csvFolder = tlConv_fromNarrow(file.cCSVDirA),
         xmlFolder = tlConv_fromNarrow(file.cXMLDirA);
    for (const auto& kind : kinds) {
        if (!kind.on)
            continue;
        TChar table[512] = {};
        TChar base[512] = {};
        report_getReportName(table, number.c_str(), kind.kind);
        report_getReportName(base, userName.c_str(), kind.kind);
        // The result of a kind is not kept: one whose table is missing does not stop those after
        // it, and the export still returns TLLIB_SUCCESS. The 512 is passed as the size of each
        // query field.
        reportFile_exportReportKind(table, base, textFolder.c_str(), csvFolder.c_str(), xmlFolder.c_str(), kind.query,
                                    file.iOutputText != 0, file.iOutputCSV != 0, file.iOutputXML != 0, 512,
                                    file.iOutputColumnNames != 0);
    }
    return TLLIB_SUCCESS;
}

// Asks until the name is valid or the user cancels. The name buffer is used for input and output,
// so a rejected name comes back in the box for correction, and after a cancel it may hold what was
// typed.
int reportFile_createNewDiscipline(TChar* name, const TChar* reportsFolder, bool first)
{
    if (!name || !reportsFolder)
        return TLLIB_ERROR;
    Text message = u"Enter a new name for this report folder. It might be the name of the standards discipline, a "
                   u"project name or any other name associated with this group of reports.";
    if (first)
        message = u"No report output folder has been defined.\n\n" + message;
    for (;;) {
        int answer = tlDialogMsgBox_textOKCancel(name, nullptr, u"Report Output", message.c_str(), u"Folder Name:",
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        TChar reason[512] = {};
        // The check also fills reason, which the question below shows under the rejected name.
        if (tlFile_nameIsValidForWindows(name, reason, 512))
            return disciplineFile_createNewEmpty(name, nullptr, nullptr, reportsFolder);
        // Unattended, the question answers Cancel: the same name would come back.
        int again = errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Warning, 0,
                                         u"WARNING: The discipline name: '%s' is not valid.\n\n%s", name, reason);
        if (again != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
}
