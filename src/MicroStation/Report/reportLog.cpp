// reportLog: the report rows - error, summary and feature rows, the
// watermark row, the design-file row with its custom commands, the naming
// of design files in rows.
#include "reportLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "batchCommand.h"
#include "certifyWalk.h"
#include "comSymb.h"
#include "dgnData.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureText.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRecord.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "report.h"
#include "reportScan.h"
#include "reportXml.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlMisc.h"
#include "tlRefFile.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "tlXMLDomElement.h"
#include "tools.h"
#include "watermarkUserData.h"

namespace {

// Row inserts that failed since the process began (see reportLog_failedInserts).
unsigned failedInserts = 0;

using Text = std::u16string;

// ODBC SQL types of the bound values.
constexpr Int16 SQLTYPE_VARCHAR = 12;
constexpr Int16 SQLTYPE_INTEGER = 4;
constexpr Int16 SQLTYPE_BIGINT = -5;
constexpr Int16 SQLTYPE_DOUBLE = 8;

constexpr const TChar* UNKNOWN_NAME = u"***UNKNOWN***";

// The settings are handed out by reference to the one global record, so report_logFeatureFunc can
// clear the counter flag through it and each call sees the values of the moment.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }
// Database storage adds the INSERT; the XML row is built and appended without asking this, so both
// outputs can come from one ReportRow.
bool databaseStorage() { return reportSettings().iType == StorageMode_Database; }

// Null and empty text become the same empty string, which lets the row functions test just for
// empty().
Text textOf(const TChar* text) { return text ? Text(text) : Text(); }

// A description for a VARCHAR(255) column: cut at its last comma (quotes
// respected) to at most 255 characters.
Text cutDescription(const Text& text)
{
    // A text of exactly 255 characters still fits and is returned whole; the cut begins with the
    // 256th.
    if (text.size() <= 255)
        return text;
    // The truncation works in place on a null-terminated buffer, so the text is copied into one it
    // may write to.
    std::vector<TChar> buffer(text.begin(), text.end());
    buffer.push_back(0);
    tlStringTruncate_atRightSeparatorExt(buffer.data(), nullptr, u',', 255, u"\"");
    // The comma cut depends on where the commas stand, so this second cut enforces the column's
    // length whatever the first one left.
    return tlConv_cutAt(Text(buffer.data()), 255);
}

Text formatReal(const TChar* format, double value)
{
    // Under a locale with a decimal comma, 1.5 would be written "1,5", which a reader of the
    // statement would take for two values and a database might not accept as a number. The numeric
    // locale is therefore "C" for the one format call and is put back straight after it.
    char saved[32];
    tlMisc_setNumericLocale("C", saved);
    TChar text[128] = {};
    // The limit is one less than the buffer and the buffer starts out zeroed, so the text ends in
    // a null even when it fills the space.
    tlTChar_snprintf(text, 127, format, value);
    tlMisc_restoreNumericLocale(saved);
    return text;
}

Text formatInteger(long long value)
{
    TChar text[32] = {};
    // The format uses the Microsoft length prefix for a 64-bit integer; 31 characters are ample,
    // as the longest such number has 20 with its sign.
    tlTChar_snprintf(text, 31, u"%I64d", value);
    return text;
}

// A literal of the statement text shown in error messages: apostrophes
// doubled, line breaks removed.
Text literal(const Text& value)
{
    // O'Brien comes out as O''Brien. This serves the text shown to people only; the values sent to
    // the database are bound to markers and must not pass through here, or the doubled apostrophes
    // would be stored.
    Text out;
    for (TChar c : value) {
        if (c == u'\'')
            out += u"''";
        else if (c != u'\r' && c != u'\n')
            out += c;
    }
    return out;
}

// One row's INSERT: its table (as rows name it, and as SQL names it), its
// columns as SQL names them, the values bound to its markers with their SQL
// types, the values as an error message shows them, and the message's
// format.
struct InsertRow
{
    // columns, values and types run in parallel: entry i of each belongs to the same column. table
    // is the plain name, used in messages and when asking about defaults, while sqlTable is the
    // form put into statements. errorFormat is a borrowed pointer, and a queued row outlives the
    // ReportRow that made it, so it has to be a string that lives on, such as the literals passed
    // to finish.
    Text table, sqlTable, shownValues;
    std::vector<Text> columns, values;
    std::vector<Int16> types;
    const TChar* errorFormat = nullptr;
};

Text joined(const std::vector<Text>& parts)
{
    Text out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? u", " : u"") + parts[i];
    return out;
}

// Runs one INSERT of rows[first, first + count) into the columns (the
// rows' own when null; a row binds NULL to a column it does not name).
// 0, or the driver's status.
int execute(const std::vector<InsertRow>& rows, size_t first, size_t count, const std::vector<Text>* columns)
{
    // Two rows with columns A and B give "INSERT INTO T (A, B) VALUES (?, ?), (?, ?)" and four
    // values, the first row's two and then the second row's two. Markers and values must stay in
    // this order, as nothing else ties them together.
    const std::vector<Text>& names = columns ? *columns : rows[first].columns;
    Text markers = u"(";
    for (size_t i = 0; i < names.size(); ++i)
        markers += i ? u", ?" : u"?";
    markers += u")";
    Text statement = u"INSERT INTO " + rows[first].sqlTable + u" (" + joined(names) + u") VALUES ";
    // These are pointers into the strings of the rows, not copies, so the rows may not be changed
    // or moved until the statement has run.
    std::vector<const WChar*> values;
    std::vector<Int16> types;
    for (size_t r = first; r < first + count; ++r) {
        statement += (r > first ? u", " : u"") + markers;
        const InsertRow& row = rows[r];
        for (const Text& name : names) {
            // For a column the row does not name, find gives the end and the index equals the
            // number of the row's columns. That is past its values too, so a null pointer is
            // bound, with VARCHAR as a stand-by type.
            size_t at = std::find(row.columns.begin(), row.columns.end(), name) - row.columns.begin();
            values.push_back(at < row.values.size() ? row.values[at].c_str() : nullptr);
            types.push_back(at < row.types.size() ? row.types[at] : SQLTYPE_VARCHAR);
        }
    }
    return tlDBWin_processSQLParamsW(statement.c_str(), values.data(), types.data(), static_cast<int>(values.size()));
}

// Inserts one row; a failure is counted and logged with the statement as
// it would read with its values in place. 0, or the driver's status.
int insertOne(const std::vector<InsertRow>& rows, size_t at)
{
    // With no column list given, the row names its own columns alone, so columns it leaves out get
    // their table defaults here.
    int status = execute(rows, at, 1, nullptr);
    if (status != 0) {
        const InsertRow& row = rows[at];
        // Only rows that fail on their own are counted. A failed statement of many rows is not,
        // because flush sends its rows through here one by one afterwards.
        ++failedInserts;
        Text shown =
            u"INSERT INTO " + row.sqlTable + u" (" + joined(row.columns) + u") VALUES (" + row.shownValues + u");";
        // The message is allocated by the append call and belongs to this function, so it is
        // released once it has been logged.
        TChar* message = nullptr;
        tlStringDynamic_addV(&message, row.errorFormat, row.table.c_str(), shown.c_str());
        errorMsg_logDBError(message, status);
        tlStringDynamic_free(&message);
    }
    return status;
}

// While a list is written into SQLite, consecutive rows of one table go in
// several to an INSERT: parsing a statement of its own was most of what a
// row cost the database. Rows naming other columns than the rows before
// them join them when no column of the table has a default value (each
// row binds NULL to the columns it does not name, which is what leaving
// them out gives). The rows and their order are those of one INSERT per
// row. A statement that fails is run again row by row up to the row that
// fails, which is logged as before; the rows after it are not written, as
// the list's writing ends at a failed row. Each statement of many rows runs
// inside a savepoint that a failure rolls back to: a failed SQLite
// statement keeps the rows it wrote before the failing one when a trigger
// raises FAIL or a constraint says ON CONFLICT FAIL, and the retry would
// write them twice. Other databases, and rows outside a list, get an INSERT
// per row.
class RowBatch
{
public:
    void open() { open_ = true; }
    // Writes what is pending and ends the batching. 0, or the status of the
    // failed row.
    int close()
    {
        // Batching is switched off before the flush, so it has ended even when one of the pending
        // rows fails; a later row then goes straight to the database.
        open_ = false;
        return flush();
    }
    // The row inserted, or queued. 0, or the status of a failed row: the
    // row itself is then not written.
    int add(InsertRow row)
    {
        // The driver is asked at every row, not when the batch opens. insertOne takes a list and
        // an index, hence the list of one.
        if (!open_ || !tlDBWin_driverIsSQLite()) {
            std::vector<InsertRow> one;
            one.push_back(std::move(row));
            return insertOne(one, 0);
        }
        // A row that cannot join forces the pending ones out first, which keeps the order of the
        // rows. If that fails the new row is dropped, and the status returned belongs to an
        // earlier row, not to this one.
        if (!rows_.empty() && !joins(row)) {
            int status = flush();
            if (status != 0)
                return status;
        }
        // columns_ is the union of the pending rows' columns. With A, B pending, a row naming A, C
        // extends it to A, B, C; the earlier row then binds NULL to C and the new one NULL to B.
        if (rows_.empty())
            columns_ = row.columns;
        else
            for (const Text& name : row.columns)
                if (std::find(columns_.begin(), columns_.end(), name) == columns_.end())
                    columns_.push_back(name);
        // Zero here means queued, not written: a failure of this row shows up at a later add or at
        // close, so the caller has to check the status of close as well.
        rows_.push_back(std::move(row));
        return 0;
    }

private:
    // The markers of one statement: SQLite's smallest limit of its builds.
    static constexpr size_t MAX_MARKERS = 999;

    bool joins(const InsertRow& row)
    {
        if (row.sqlTable != rows_.front().sqlTable)
            return false;
        // This becomes the width of the statement if the row were to join, and each row takes that
        // many markers. With 10 columns, 99 rows need 990 markers and pass, while a hundredth
        // would need 1000 and starts a new statement.
        size_t columns = columns_.size();
        for (const Text& name : row.columns)
            if (std::find(columns_.begin(), columns_.end(), name) == columns_.end())
                ++columns;
        if ((rows_.size() + 1) * columns > MAX_MARKERS)
            return false;
        // Rows have named other columns than the pending ones only when the
        // table was found without defaults.
        if (row.columns == columns_)
            return true;
        // Only an answer of 0 lets the row join; any other answer keeps it apart. The comparison
        // above this is by order too, so the same names in another order also come down to this
        // question.
        return tlDBWin_tableHasDefaultsW(row.table.c_str()) == 0;
    }

    // The rows' one statement: true when it wrote them all; false when it
    // failed (rolled back to the savepoint made before it, so that none of
    // the rows is left), or when no savepoint could be made (it did not run).
    bool executeAllOrNone(const std::vector<InsertRow>& rows)
    {
        // Without a savepoint a failed statement could not be undone, so it is not tried at all;
        // flush then writes the rows singly, which needs no undoing.
        if (tlDBWin_processSQLW(u"SAVEPOINT trelvamond_rows") != 0)
            return false;
        bool written = execute(rows, 0, rows.size(), &columns_) == 0;
        if (!written)
            tlDBWin_processSQLW(u"ROLLBACK TO trelvamond_rows");
        // The release is needed on both paths. In SQLite, ROLLBACK TO undoes the work but leaves
        // the savepoint itself standing, and one opened outside a transaction would keep a
        // transaction open until released.
        tlDBWin_processSQLW(u"RELEASE trelvamond_rows");
        return written;
    }

    int flush()
    {
        // The rows are taken out before anything is run, so the batch is empty on every way out
        // and a failed row cannot be sent again by the next flush. columns_ stays as it is,
        // because executeAllOrNone still names its columns from it.
        std::vector<InsertRow> rows = std::move(rows_);
        rows_.clear();
        if (rows.empty())
            return 0;
        // A single row skips the savepoint, since a retry of it would gain nothing.
        if (rows.size() > 1 && executeAllOrNone(rows))
            return 0;
        // This loop serves the single row, the rows of a statement that was rolled back and the
        // case of no savepoint. It may well succeed for all of them, in which case the earlier
        // failure leaves no trace in the result.
        for (size_t i = 0; i < rows.size(); ++i)
            if (int status = insertOne(rows, i); status != 0)
                return status;
        return 0;
    }

    bool open_ = false;
    std::vector<InsertRow> rows_;
    std::vector<Text> columns_;  // of the pending rows, in the order they came
};

RowBatch& rowBatch()
{
    // One batch serves the whole process: the begin and end functions at the bottom and the finish
    // of each ReportRow must reach the same object, or rows would be queued where no one flushes
    // them.
    static RowBatch batch;
    return batch;
}

// One row under construction: its "Row" element in the kind's document
// (when the document is prepared) and its bound values for the database.
class ReportRow
{
public:
    ReportRow(int kind, const Text& table) : table_(table)
    {
        CXmlDom** dom = nullptr;
        CXmlNode** root = nullptr;
        CXmlNode** allRows = nullptr;
        // When the kind's document is not prepared, row_ stays null and every XML step below is
        // skipped, while the values for the database are still collected. allRows is the address
        // of the slot holding the shared "AllRows" node, kept so that the first row can fill it
        // for the rows after it.
        if (reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows) == TLLIB_SUCCESS && *dom && *root) {
            dom_ = *dom;
            root_ = *root;
            allRowsSlot_ = allRows;
            mdlXMLDom_createElement(&row_, dom_, u"Row");
        }
    }
    // The handle of the row is released whether or not finish was called, so a row given up
    // halfway leaves nothing in the document.
    ~ReportRow()
    {
        if (row_)
            mdlXMLDomNode_free(row_);
    }
    // A copy would hold the same row_ and free it a second time, so copying is ruled out.
    ReportRow(const ReportRow&) = delete;
    ReportRow& operator=(const ReportRow&) = delete;

    // A text value: whole in the XML row, cut for the database.
    void text(const char* column, const Text& value, const Text& bound)
    {
        // The shown literal is made from the bound value, not from the full one, so that an error
        // message quotes what the database was really given.
        xmlText(column, value);
        add(column, bound, SQLTYPE_VARCHAR, u"'" + literal(bound) + u"'");
    }
    // Plain text is cut at 255; descriptions come through the form with three arguments instead,
    // since they are cut at a comma by cutDescription.
    void text(const char* column, const Text& value) { text(column, value, tlConv_cutAt(value, 255)); }
    void integer(const char* column, long long value)
    {
        // The add call returns the new element's node, which is not needed further and is released
        // at once.
        if (row_)
            freeNode(tlXMLDomElement_addElementInt64(column, value, row_, dom_));
        Text digits = formatInteger(value);
        add(column, digits, SQLTYPE_INTEGER, digits);
    }
    void bigInteger(const char* column, UInt64 value)
    {
        // Ids are unsigned but both outputs take a signed 64-bit number, so an id from 2 to the
        // power 63 upwards appears negative, and does so alike in the XML row and in the database.
        if (row_)
            freeNode(tlXMLDomElement_addElementInt64(column, static_cast<Int64>(value), row_, dom_));
        Text digits = formatInteger(static_cast<long long>(value));
        add(column, digits, SQLTYPE_BIGINT, digits);
    }
    // A real: "%lf" in the XML row; the database text in sqlFormat.
    void real(const char* column, double value, const TChar* sqlFormat)
    {
        if (row_)
            freeNode(tlXMLDomElement_addElementDouble(column, value, row_, dom_));
        // sqlFormat shapes only the number shown in an error message. The bound text has 17
        // significant digits, enough to read back the same double: 12.3456 with "%.3lf" is shown
        // as 12.346 but is stored unrounded.
        Text shown = formatReal(sqlFormat, value);
        add(column, formatReal(u"%.17g", value), SQLTYPE_DOUBLE, shown);
    }
    // A value for the XML row only.
    void xmlText(const char* column, const Text& value)
    {
        if (row_)
            freeNode(tlXMLDomElement_addElementTLTCharP(column, value.c_str(), row_, dom_));
    }
    void xmlOnlyReal(const char* column, double value)
    {
        if (row_)
            freeNode(tlXMLDomElement_addElementDouble(column, value, row_, dom_));
    }

    // Appends the row to the document; in database storage inserts it
    // (while a list is written, perhaps with the rows after it: see
    // RowBatch). errorFormat names the table and the statement ("%s", "%s").
    int finish(const TChar* errorFormat)
    {
        // The document gets the row first and in any storage mode, so a failed insert does not
        // remove it from the XML report.
        appendToDocument();
        if (!databaseStorage())
            return TLLIB_SUCCESS;
        // With no columns the statement would have empty lists, so such a row counts as done.
        if (names_.empty())
            return TLLIB_SUCCESS;
        // Names go in as the table was created with them (custom columns
        // such as "Area[m2]" or "Owner's ref" quoted).
        InsertRow insert;
        insert.table = table_;
        insert.sqlTable = report_sqlName(table_);
        insert.errorFormat = errorFormat;
        // The shown values are joined in the same order as the columns, so the logged statement
        // reads as a complete INSERT.
        for (size_t i = 0; i < names_.size(); ++i) {
            insert.columns.push_back(report_sqlName(names_[i]));
            insert.shownValues += (i ? u", " : u"") + shown_[i];
        }
        // Values and types are moved out while names_ stays filled, so finish works once per row;
        // a second call would name columns without values.
        insert.values = std::move(bound_);
        insert.types = std::move(types_);
        return rowBatch().add(std::move(insert));
    }

private:
    static void freeNode(CXmlNode* node)
    {
        if (node)
            mdlXMLDomNode_free(node);
    }
    void add(const char* column, const Text& bound, Int16 type, const Text& shown)
    {
        // The four lists grow together and only here, which is what lets finish and execute match
        // them by index.
        names_.push_back(tlConv_fromNarrow(column));
        bound_.push_back(bound);
        types_.push_back(type);
        shown_.push_back(shown);
    }
    void appendToDocument()
    {
        if (!row_)
            return;
        // The first row of a document creates the "AllRows" element, and it is stored through the
        // slot so that later rows append to the same one.
        if (!*allRowsSlot_)
            mdlXMLDom_createElement(allRowsSlot_, dom_, u"AllRows");
        if (!*allRowsSlot_)
            return;
        mdlXMLDomElement_appendChild(*allRowsSlot_, row_);
        // This runs for each row, yet there is still one "AllRows": by the DOM's rule, appending a
        // node that is already a child moves it and makes no second copy.
        mdlXMLDomElement_appendChild(root_, *allRowsSlot_);
    }

    // Of the XML pointers, row_ alone is freed by this class; the document, the root and the slot
    // are borrowed and must outlive the row.
    Text table_;
    CXmlDom* dom_ = nullptr;
    CXmlNode* root_ = nullptr;
    CXmlNode** allRowsSlot_ = nullptr;
    CXmlNode* row_ = nullptr;
    std::vector<Text> names_, bound_, shown_;
    std::vector<Int16> types_;
};

Text tableOf(const TChar* number, int kind)
{
    TChar table[256] = {};
    report_getReportName(table, number, kind);
    return table;
}

// The head of every row: Design_File and, with the naming options other
// than 0 and 4, Model_Name and Reference_Logical_Name.
void addHead(ReportRow& row, const TChar* designFile)
{
    TChar file[1024] = {}, model[256] = {}, prefix[256] = {};
    int option = reportSettings().iDesignFileNameOpt;
    // The result is not checked, since the buffers start out empty. An unknown naming option
    // leaves Design_File empty but still fills in model and prefix, and a null name leaves all
    // three empty.
    reportLog_formatDesignFileName(file, model, prefix, designFile, option);
    row.text("Design_File", file);
    // Option 0 writes the display name as it is and option 4 rebuilds one with the model in it, so
    // separate columns would repeat it. reportLog_updateMissingRefs tests the same two options to
    // find the row again, so both places must change together.
    if (option != 0 && option != 4) {
        row.text("Model_Name", model);
        row.text("Reference_Logical_Name", tlConv_cutAt(prefix, 20));
    }
}

// The column switches of an element kind, one record for the three.
struct ElementColumns
{
    // The switches without an initialiser are those the three kinds share; commonColumns fills
    // them by position. The rest start as false, so a kind that has no such column needs no code
    // to turn it off.
    bool featureType, elementType, level, textSize, cellName, textHeight, textFont, textStyle, dimStyle, dimScale,
        lineStyle, lineColour, lineWeight, symbology, components, fullDescription, briefDescription;
    bool xCoord = false, yCoord = false, filePos = false, elementId = false;
    bool featureName = false, featureDescription = false, fullPath = false;
};

template <class S>
ElementColumns commonColumns(const S& s)
{
    // The order must follow the declaration in ElementColumns exactly. All of the values are bool,
    // so two swapped lines would compile and quietly switch the wrong columns.
    return {s.iFeatureType != 0,       s.iElementType != 0,
            s.iElementLevel != 0,      s.iTextSize != 0,
            s.iCellName != 0,          s.iTextHeight != 0,
            s.iTextFont != 0,          s.iTextStyle != 0,
            s.iDimStyle != 0,          s.iDimScale != 0,
            s.iLineStyle != 0,         s.iLineColour != 0,
            s.iLineWeight != 0,        s.iSymbologyDescription != 0,
            s.iComponentCount != 0,    s.iFullDescription != 0,
            s.iPartialDescription != 0};
}

ElementColumns columnsOfKind(int kind)
{
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    // The settings of each kind are separate records with different members, so the extra switches
    // are copied by hand; a kind that is neither of the two named here takes the error summary's
    // switches.
    if (kind == REPORTKIND_ALL_ERRORS) {
        ElementColumns c = commonColumns(r.detail.error);
        c.xCoord = r.detail.error.iXCoord != 0;
        c.yCoord = r.detail.error.iYCoord != 0;
        c.filePos = r.detail.error.iFilePos != 0;
        c.elementId = r.detail.error.iElementID != 0;
        return c;
    }
    if (kind == REPORTKIND_FEATURE_SUMMARY) {
        ElementColumns c = commonColumns(r.summary.feature);
        c.featureName = r.summary.feature.iFeatureName != 0;
        c.featureDescription = r.summary.feature.iFeatureDescr != 0;
        c.fullPath = r.summary.feature.iFullPath != 0;
        return c;
    }
    return commonColumns(r.summary.error);
}

// The feature record a row builds from its symbology, taken from and given
// back to one kept for the next row: a record of 27 kB made and freed per
// row had the heap give back and take again its pages.
class RowRecord
{
public:
    // Moving from the kept pointer leaves it null, so while this row holds the record, a second
    // row begun inside it finds none and makes its own instead of overwriting this one.
    RowRecord() : record_(std::move(kept())) {}
    ~RowRecord()
    {
        // The record given back last is the one kept. With a row inside a row, the inner record is
        // kept first and then replaced, and so freed, when the outer row ends.
        if (record_)
            kept() = std::move(record_);
    }
    RowRecord(const RowRecord&) = delete;
    RowRecord& operator=(const RowRecord&) = delete;

    // The record (made when none was kept, as for a row inside a row).
    TLLIB_SYMBOLOGYFEATURE* get()
    {
        // A new record is left uninitialised and a kept one still holds the previous row's data.
        // Nothing may be read from it until derive has filled it, and the two operators below may
        // not be used before get has been called.
        if (!record_)
            record_ = std::make_unique_for_overwrite<TLLIB_SYMBOLOGYFEATURE>();
        return record_.get();
    }
    const TLLIB_SYMBOLOGYFEATURE* operator->() const { return record_.get(); }
    const TLLIB_SYMBOLOGYFEATURE& operator*() const { return *record_; }

private:
    static std::unique_ptr<TLLIB_SYMBOLOGYFEATURE>& kept()
    {
        static std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> record;
        return record;
    }
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> record_;
};

// What the row derives from the element's symbology.
struct Derived
{
    // The defaults stand when a row has no symbology or its element cannot be read: type -1
    // matches no feature type, the name is empty and the point is the origin.
    RowRecord feature;  // built whole from the symbology
    int featureType = -1;
    UInt32 levelId = 0;
    Text defaultName;
    DPoint3d point{};
};

bool isTextLike(int type)
{
    return type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
}

Text sizeText(double masterUnits, DgnModelRef* model)
{
    TChar text[128] = {};
    // The formatter takes units of resolution, so the size is scaled first: 2.5 master units at
    // 1000 per unit go in as 2500. A factor that is not positive is replaced by 1, which passes
    // the number through unscaled.
    double uors = tlDgnFile_getUorsByModelRef(model);
    tlString_fromUors(text, masterUnits * (uors > 0 ? uors : 1.0), false, 1);
    return text;
}

Text description(const TLLIB_SYMBOLOGYDIALOG& settings, bool brief, int header)
{
    TChar* text = nullptr;
    // The callee allocates the text, so it is copied and then freed here.
    featureText_getFullDescription(&text, &settings, u"; ", 0, brief, false, header, true, false, false);
    Text out = textOf(text);
    tlStringDynamic_free(&text);
    return out;
}

// The brief description: the description of a copy from which every part
// that the kind shows in a column of its own is cleared.
Text briefDescription(const TLLIB_SYMBOLOGYFEATURE& feature, const ElementColumns& c, int header)
{
    // The switches are cleared in a copy because the same record still supplies the full
    // description and the dimension style test; clearing them in place would empty those as well.
    TLLIB_SYMBOLOGYDIALOG copy = feature.settings;
    if (c.level)
        copy.levelToggle = 0;
    // Text_Size shows width and height together, so both leave the description; the Text_Height
    // column below takes away the height alone.
    if (c.textSize)
        copy.textWidthToggle = copy.textHeightToggle = 0;
    if (c.textHeight)
        copy.textHeightToggle = 0;
    if (c.cellName)
        copy.cellNameToggle = 0;
    if (c.textFont)
        copy.fontToggle = 0;
    if (c.textStyle)
        copy.textStyleToggle = 0;
    if (c.dimStyle)
        copy.dimStyleToggle = 0;
    if (c.dimScale)
        copy.dimScaleToggle = 0;
    if (c.lineStyle)
        copy.lineStyleToggle = 0;
    if (c.lineColour)
        copy.colourToggle = 0;
    if (c.lineWeight)
        copy.weightToggle = 0;
    return description(copy, false, header);
}

void addSymbologyColumns(ReportRow& row, const ElementColumns& c, const ELEMENT_SYMBOLOGY& s, const Derived& d,
                         DgnModelRef* model)
{
    // Several columns depend on the type as well as on their switch: a line gets no Text_Font and
    // only a cell gets Cell_Name. Rows of one table can therefore name different columns, a case
    // RowBatch has to handle.
    int type = d.featureType;
    if (c.featureType)
        row.text("Feature_Type", textOf(feature_getFeatureTypeName(type)));
    if (c.elementType)
        row.text("Element_Type", tlConv_fromNarrow(s.elmTypeName));
    if (c.level)
        row.text("MSLevel", tlConv_fromNarrow(s.levelName));
    if (c.textSize && isTextLike(type))
        row.text("Text_Size", sizeText(s.textWidth, model) + u" x " + sizeText(s.textHeight, model));
    if (c.cellName && type == FEATURE_TYPE_CELL)
        row.text("Cell_Name", tlConv_fromNarrow(s.cellName));
    if (c.textHeight && isTextLike(type))
        row.text("Text_Height", sizeText(s.textHeight, model));
    // A dimension keeps the font of its text in a field of its own.
    if (c.textFont && isTextLike(type))
        row.text("Text_Font", tlConv_fromNarrow(type == FEATURE_TYPE_DIMENSION ? s.dimFont : s.fontName));
    if (c.textStyle && isTextLike(type))
        row.text("Text_Style",
                 comSymb_textStyleIsNoneA(s.textStyle) ? Text(u"<none>") : tlConv_fromNarrow(s.textStyle));
    // This test reads the built feature record, so derive must have run before the columns are
    // added.
    if (c.dimStyle && type == FEATURE_TYPE_DIMENSION)
        row.text("Dim_Style",
                 comSymb_isDimStyleDefined(&d.feature->settings) ? tlConv_fromNarrow(s.dimStyle) : Text(u"<none>"));
    // A scale of zero or less is taken as not set and the column is left out of the row.
    if (c.dimScale && type == FEATURE_TYPE_DIMENSION && s.dimScale > 0)
        row.real("Dim_Scale", s.dimScale, u"%lf");
    // One buffer serves the three columns below. Each fills it and hands it over at once, and text
    // copies it, so they do not disturb each other.
    TChar value[256] = {};
    if (c.lineStyle) {
        Text style = tlConv_fromNarrow(s.lineStyle);
        tlSymb_getStyleAsStringExt(value, style.c_str(), true, model, d.levelId);
        row.text("Line_Style", value);
    }
    if (c.lineColour) {
        tlSymb_getColourAsStringExt(value, s.colour, s.colourRgb, true, model, d.levelId);
        row.text("Line_Colour", value);
    }
    if (c.lineWeight) {
        tlSymb_getWeightAsStringExt(value, s.weight, true, model, d.levelId);
        row.text("Line_Weight", value);
    }
}

// Symbology, Components and the two descriptions of a row with a
// symbology; a text row (no symbology) puts its text into each.
void addDescriptionColumns(ReportRow& row, const ElementColumns& c, int kind, const Derived* d, const Text& text,
                           bool withComponents, UInt32 components)
{
    bool textGiven = !text.empty();
    // For an individual error, a given text that differs from the feature's default name takes the
    // place of both generated descriptions. If the default name is "Line", the text "Line" leaves
    // them generated, while "Wall" is written into both. A row without symbology has nothing to
    // generate from and uses its text.
    bool ownText = d ? (kind == REPORTKIND_ALL_ERRORS && textGiven && text != d->defaultName) : true;
    // The value is 1 only when neither type column is shown, and is passed on to the description
    // builder.
    int header = !c.featureType && !c.elementType ? 1 : 0;
    if (c.symbology) {
        // Here the given text wins for an individual error even when it equals the default name;
        // an error summary row with a symbology shows the default name whatever text was passed.
        Text value = d ? (kind == REPORTKIND_ALL_ERRORS && textGiven ? text : d->defaultName) : text;
        row.text("Symbology", value);
    }
    auto addComponents = [&] {
        if (c.components && withComponents)
            row.integer("Components", components);
    };
    // The feature summary gets its Components from addFeatureColumns instead, so the two calls in
    // elementRow do not write the column twice.
    if (kind != REPORTKIND_FEATURE_SUMMARY)
        addComponents();
    if (kind == REPORTKIND_FEATURE_SUMMARY)
        return;  // the feature columns come between (addFeatureColumns)
    if (c.fullDescription) {
        // The XML row receives the whole description and the database the one cut at a comma.
        Text value = ownText ? text : description(d->feature->settings, false, header);
        row.text("Full_Description", value, cutDescription(value));
    }
    if (c.briefDescription) {
        Text value = ownText ? text : briefDescription(*d->feature, c, header);
        row.text("Brief_Description", value, cutDescription(value));
    }
}

void addFeatureColumns(ReportRow& row, const ElementColumns& c, const Derived* d, const Text& text, const Text& text3,
                       bool withComponents, UInt32 components)
{
    // The text is a full path name here, and only its last part goes into "Feature"; the path
    // itself can be shown in "Full_Name". With no text both are left out, whereas "Description" is
    // written even when empty.
    if (c.featureName && !text.empty()) {
        TChar name[1024] = {}, path[1024] = {};
        feature_splitNameAndPath(name, path, text.c_str(), false);
        row.text("Feature", name);
    }
    if (c.featureDescription)
        row.text("Description", text3);
    if (c.fullPath && !text.empty())
        row.text("Full_Name", text);
    if (c.components && withComponents)
        row.integer("Components", components);
    int header = !c.featureType && !c.elementType ? 1 : 0;
    if (c.fullDescription) {
        // Unlike the error rows, a feature row with a symbology has its description generated
        // whatever its text says, since the text is already in the feature's own columns.
        Text value = d ? description(d->feature->settings, false, header) : text;
        row.text("Full_Description", value, cutDescription(value));
    }
    if (c.briefDescription) {
        Text value = d ? briefDescription(*d->feature, c, header) : text;
        row.text("Brief_Description", value, cutDescription(value));
    }
}

void derive(Derived& d, const ELEMENT_SYMBOLOGY& symbology, DgnModelRef* model, UInt32 filePos)
{
    // This fills the record as a whole and has to come first, as the type, the default name and
    // later the descriptions are read from it.
    featureDefine_featureToCheckFromSymbology(d.feature.get(), &symbology);
    d.featureType = d.feature->settings.featureType;
    Text level = tlConv_fromNarrow(symbology.levelName);
    tlLevel_getIdFromNameExt(&d.levelId, level.c_str(), model, nullptr, true, false);
    // The record was named by its default name (with the type word).
    d.defaultName = tlConv_fromNarrow(d.feature->settings.name);
    MSElementDescr* descriptor = nullptr;
    DRange3d range{};
    // The point is the centre of the element's range in master units: a range from (0, 0) to (10,
    // 4) gives (5, 2) before conversion. It takes a model, a file position other than zero, a
    // successful read and a valid range; if one of them is lacking, the point stays at the origin.
    if (model && filePos && mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) > 0 &&
        tlElm_getRange(descriptor, &range, model, 0) == TLLIB_SUCCESS) {
        DPoint3d centre{(range.low.x + range.high.x) / 2, (range.low.y + range.high.y) / 2,
                        (range.low.z + range.high.z) / 2};
        tlDgnFile_UORToMasterPoint(&d.point, &centre);
    }
    // The descriptor is freed outside the branch above, because it may have been read although its
    // range could not be found.
    if (descriptor)
        mdlElmdscr_freeAll(&descriptor);
}

int elementRow(const Text& table, const TChar* designFile, const ELEMENT_SYMBOLOGY* symbology, UInt32 filePos,
               UInt64 elementId, DgnModelRef* model, const Text& text, UInt32 count, const Text& text3, int kind)
{
    ElementColumns c = columnsOfKind(kind);
    // The derived values have to outlive the row's columns, so they are held here and used by each
    // of the column functions; without a symbology they are not passed on.
    Derived d;
    if (symbology)
        derive(d, *symbology, model, filePos);
    ReportRow row(kind, table);
    addHead(row, designFile);
    if (symbology)
        addSymbologyColumns(row, c, *symbology, d, model);
    // The component count has a meaning only for cells, so for other elements the column is left
    // out rather than written as zero.
    bool isCell = symbology && d.featureType == FEATURE_TYPE_CELL;
    UInt32 components = symbology ? symbology->cellComponentCount : 0;
    addDescriptionColumns(row, c, kind, symbology ? &d : nullptr, text, isCell, components);
    if (kind == REPORTKIND_FEATURE_SUMMARY)
        addFeatureColumns(row, c, symbology ? &d : nullptr, text, text3, isCell, components);
    // The coordinates are those found by derive, so a text row without symbology shows 0.000 in
    // both.
    if (kind == REPORTKIND_ALL_ERRORS) {
        if (c.xCoord)
            row.real("XCoord", d.point.x, u"%.3lf");
        if (c.yCoord)
            row.real("YCoord", d.point.y, u"%.3lf");
        if (c.filePos)
            row.integer("FilePos", filePos);
        if (c.elementId)
            row.bigInteger("Element_ID", elementId);
    }
    // The count is one column with a different name in the two summaries; an individual error has
    // none, as its count is not written.
    if (kind == REPORTKIND_ERROR_SUMMARY)
        row.integer("Num_Errors", count);
    if (kind == REPORTKIND_FEATURE_SUMMARY)
        row.integer("Num_Found", count);
    return row.finish(u"ERROR: Couldn't append to report table '%s' using SQL:\n'%s'");
}

// Rows of the batch command kinds (search and replace, match list, match
// summary) with their fixed columns.
int batchRow(const Text& table, const TChar* designFile, const ELEMENT_SYMBOLOGY* symbology, UInt32 filePos,
             UInt64 elementId, DgnModelRef* model, const Text& text, const Text& text2, UInt32 count, const Text& text3,
             const Text& text4, int kind)
{
    ReportRow row(kind, table);
    addHead(row, designFile);
    if (kind == REPORTKIND_SEARCH_REPLACE) {
        row.text("Original_Symbology", text);
        row.text("New_Symbology", text2);
        row.text("Search_For", text3);
        row.text("Replace_With", text4);
        // The columns of these kinds do not depend on the dialog's switches, so they are written
        // for each row, with empty text where nothing was given.
        row.integer("Num_Features", count);
    } else if (kind == REPORTKIND_MATCH_LIST) {
        Derived d;
        if (symbology)
            derive(d, *symbology, model, filePos);
        // A given text takes precedence; the default name fills in when there is none and is
        // itself empty if there was no symbology.
        row.text("Symbology", text.empty() ? d.defaultName : text);
        row.real("XCoord", d.point.x, u"%.3lf");
        row.real("YCoord", d.point.y, u"%.3lf");
        row.text("Search_For", text3);
        // The position is bound as text in this table, whereas elementRow binds a column of the
        // same name as an integer.
        row.text("FilePos", formatInteger(filePos));
    } else {
        // reportLog_unmatchedFeature lets only three kinds through to this function, so what
        // remains here is the match summary.
        row.text("Feature", text);
        row.text("Symbology", text2);
        row.integer("Num_Features", count);
    }
    return row.finish(u"ERROR: Couldn't append to report table '%s' using SQL:\n'%s'");
}

// ---- naming ---------------------------------------------------------------------------------

bool isSeparator(TChar c) { return c == u'\\' || c == u'/'; }

// The path's separator: the first one it uses ("\" when it has none).
TChar separatorOf(const Text& path)
{
    for (TChar c : path)
        if (isSeparator(c))
            return c;
    return u'\\';
}

// "..." and the last folders (count of them) and the file name, joined by
// the path's own separator.
Text lastFolders(const Text& path, int count)
{
    std::vector<Text> parts;
    Text part;
    for (TChar c : path) {
        if (isSeparator(c)) {
            // Empty parts are skipped, so a leading or doubled separator does not count as a
            // folder.
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The text after the last separator is kept even when empty, so the final part is always the
    // file name and the count below holds.
    parts.push_back(part);
    TChar separator = separatorOf(path);
    Text out = u"...";
    // For C:\a\b\c.dgn and a count of 1 there are four parts, so the copy starts at index 2 and
    // gives ...\b\c.dgn. A path with too few parts is written from its first one; the comparison
    // comes before the subtraction because the sizes are unsigned and would wrap round.
    size_t first = parts.size() > static_cast<size_t>(count) + 1 ? parts.size() - count - 1 : 0;
    for (size_t i = first; i < parts.size(); ++i)
        out += Text(1, separator) + parts[i];
    return out;
}

Text fileNameOnly(const Text& path)
{
    // The scan goes backwards and stops after the last separator: a path without one is returned
    // whole, and a path that ends in one gives an empty name.
    size_t i = path.size();
    while (i > 0 && !isSeparator(path[i - 1]))
        --i;
    return path.substr(i);
}

// ---- custom commands -----------------------------------------------------------------------

Text readAndUndefine(const TChar* name)
{
    TChar* value = tlConfig_getExpandedCfgVar(name);
    Text out = tlConv_cutAt(textOf(value), 511);
    tlConfig_free(value);
    // The variable is removed once read, so that an answer is not taken for that of the next
    // command.
    mdlSystem_deleteCfgVar(name);
    return out;
}

bool isDefined(const TChar* name)
{
    WString value;
    return mdlSystem_getCfgVar(&value, name) == SUCCESS;
}

// Sends the command's key-in and reads its result or message.
void runCustomCommand(ReportCustomCommand& command)
{
    // The commands live in the global settings and are run again for each design file, so the
    // answers of the file before must be cleared, or a command that stays silent would repeat
    // them.
    command.result[0] = 0;
    command.message[0] = 0;
    if (!command.keyin[0])
        return;
    TChar keyin[600] = {};
    Text wideKeyin = tlConv_fromNarrow(command.keyin);
    // The command learns from the key-in where to leave its answer: "check sheet" is sent as
    // "check sheet _TRELVAMOND_REPORT_CUSTOM_RESULT".
    tlTChar_snprintf(keyin, 599, u"%s %s", wideKeyin.c_str(), u"_TRELVAMOND_REPORT_CUSTOM_RESULT");
    // The variables are read on the next lines, so the key-in is sent in the synchronized form and
    // not just queued.
    mdlInput_sendSynchronizedKeyin(keyin, 0, INPUTQ_EOQ, nullptr);
    // A result takes precedence, and the message is looked at only when no result was defined; so
    // after a run at most one of the two fields is filled.
    if (isDefined(u"_TRELVAMOND_REPORT_CUSTOM_RESULT")) {
        Text result = readAndUndefine(u"_TRELVAMOND_REPORT_CUSTOM_RESULT");
        // The command's result field holds 256 bytes: a longer answer is cut
        // at a whole character.
        tlConv_toNarrowN(command.result, sizeof command.result, result.c_str());
    } else if (isDefined(u"_TRELVAMOND_REPORT_CUSTOM_MESSAGE")) {
        Text message = readAndUndefine(u"_TRELVAMOND_REPORT_CUSTOM_MESSAGE");
        // The command's message field holds 256 bytes: a longer message is
        // cut at a whole character.
        tlConv_toNarrowN(command.message, sizeof command.message, message.c_str());
    }
}

void addCustomValue(ReportRow& row, const ReportCustomCommand& command, const std::string& column)
{
    if (command.result[0]) {
        // Column types 0 and 1 are integers, 2 is a real and the others are text. The conversions
        // read as far as the number goes: "12 sheets" becomes 12, and an answer that does not
        // start with a number becomes 0.
        if (command.columnType == 0 || command.columnType == 1)
            row.integer(column.c_str(), std::atol(command.result));
        else if (command.columnType == 2)
            row.real(column.c_str(), std::atof(command.result), u"%.5lf");
        else
            row.text(column.c_str(), tlConv_fromNarrow(command.result));
    } else if (command.message[0]) {
        // A text column can hold the message itself. For the other types it goes into the XML row
        // only, and the column is left out of the INSERT because words do not belong in a numeric
        // column; the logged warning then carries the message. With neither a result nor a
        // message, the row gets no such column at all.
        if (command.columnType == 3) {
            row.text(column.c_str(), tlConv_fromNarrow(command.message));
        } else {
            row.xmlText(column.c_str(), tlConv_fromNarrow(command.message));
            if (databaseStorage()) {
                TChar* text = nullptr;
                Text name = tlConv_fromNarrow(command.name), message = tlConv_fromNarrow(command.message);
                tlStringDynamic_addV(&text, u"WARNING: Custom report '%s' returned message: '%s'\n", name.c_str(),
                                     message.c_str());
                errorMsg_logDBError(text, 0);
                tlStringDynamic_free(&text);
            }
        }
    }
}

// An error row of the design checks: detailed errors and error summary.
void designErrorRow(BatchModelContext* context, DgnModelRef* model, const Text& text)
{
    // With no symbology and no file position the row is a text row, so the text given here fills
    // its symbology and description columns. The two kinds are independent, and both are written
    // when both are switched on.
    if (reportSettings().iAllErrors)
        reportLog_unmatchedFeature(context->reportName, context->rowDisplayName, nullptr, nullptr, 0, 0, model,
                                   text.c_str(), nullptr, 1, nullptr, nullptr, REPORTKIND_ALL_ERRORS);
    if (reportSettings().iErrorSummary)
        reportLog_unmatchedFeature(context->reportName, context->rowDisplayName, nullptr, nullptr, 0, 0, model,
                                   text.c_str(), nullptr, 1, nullptr, nullptr, REPORTKIND_ERROR_SUMMARY);
}

// The templates' test of a command's result.
void testTemplates(BatchModelContext* context, DgnModelRef* model, const ReportCustomCommand& command)
{
    // A command without templates has no test, so it can neither pass nor fail.
    if (!command.templates[0])
        return;
    bool matched = false;
    const char* failing = nullptr;
    int status = tlStringAsList_matchWithWildcardsA(
        &matched, &failing, command.templates, command.result,
        static_cast<TLSTRING_WILDCARD_Level>(gSettings.config.iWildcardType), nullptr, " \t", nullptr, ";", "\"", true);
    Text name = tlConv_fromNarrow(command.name);
    // This branch deals with a template that could not be evaluated, as opposed to a result that
    // did not match. It reports the template and returns without raising the error counts.
    if (status != TLLIB_SUCCESS && failing) {
        Text rest = tlConv_fromNarrow(failing);
        TChar* member = nullptr;
        // failing is read as the rest of the template list from the bad one on, so its first
        // member is the template to look up.
        tlStringToken_getCSVP(&member, rest.c_str(), nullptr, u" \t", nullptr, u";", nullptr, u"\"", 0);
        Text templates = tlConv_fromNarrow(command.templates);
        int position =
            member ? tlStringAsList_findMemberOrder(templates.c_str(), member, u";", u" \t", u"\"", true) : -1;
        if (member)
            dlmSystem_mdlFree(member);
        if (position >= 0) {
            TChar text[600] = {};
            // The position counts from zero and people count from one: the third template is at 2
            // and is reported as TEMPLATE 3.
            tlTChar_snprintf(text, 599, u"INVALID REQUIRED VALUE FOR COMMAND '%s' TEMPLATE %d", name.c_str(),
                             position + 1);
            designErrorRow(context, model, text);
        }
        return;
    }
    if (matched)
        return;
    // rowErrors is an optional counter and may be null, while the file's own count is raised for
    // each failed test.
    if (context->rowErrors)
        ++*context->rowErrors;
    ++context->fileErrors;
    TChar text[600] = {};
    tlTChar_snprintf(text, 599, u"FAILED DESIGN FILE TEST: '%s'", name.c_str());
    designErrorRow(context, model, text);
}

// The feature-table source of the row.
struct TableSource
{
    Text discipline;     // Feature_Discipline
    Text tables;         // Feature_Tables
    Text branded;        // Branded_Discipline
    Text brandedTables;  // Branded_Tables
};

TableSource tableSource(DgnModelRef* model)
{
    TChar *standard = nullptr, *discipline = nullptr, *database = nullptr, *tables = nullptr;
    int isDiscipline = 0;
    bool branded = dgnData_readDisciplineFromDGN(model, &standard, &discipline, &database, &tables, nullptr, nullptr,
                                                 nullptr, &isDiscipline) == TLLIB_SUCCESS;
    const CONFIG_SETTINGS& config = gSettings.config;
    // The branding in the design file is used when there is one, loading it is not disabled, and
    // it is not overridden. The override needs both switches, the configuration's that allows it
    // and the report's that asks for it.
    bool useBranding = branded && !config.bBrandingDisableAutoload &&
                       !(config.bBrandingOverride && reportSettings().biBrandingOverride);
    TableSource source;
    int kind = isDiscipline;
    if (useBranding) {
        source.discipline = textOf(isDiscipline == 1 ? discipline : database);
        source.tables = textOf(tables);
    } else {
        // Without branding the source is what is loaded now: the discipline for native storage,
        // otherwise the active database. kind remembers which of the two applies.
        kind = reportSettings().iType == StorageMode_Native ? 1 : 0;
        if (kind == 1) {
            source.discipline = tlConv_fromNarrow(gSettings.Discipline);
        } else {
            TChar active[256] = {};
            tlDB_getActiveDatabase(active);
            source.discipline = active;
        }
        source.tables = tlConv_fromNarrow(gSettings.cLoadedTablesP);
    }
    // The branded names are reported even when the branding itself is not in use. kind was set
    // above and picks the same sort of name as the active columns show, so the two can be
    // compared; with no branding both stay empty.
    if (branded) {
        source.branded = textOf(kind == 1 ? discipline : database);
        source.brandedTables = textOf(tables);
    }
    // The four strings were allocated by the read and belong to this function. Freeing them has to
    // wait until here, as both blocks above copy from them.
    for (TChar* text : {standard, discipline, database, tables})
        if (text)
            dlmSystem_mdlFree(text);
    return source;
}

void addDesignValues(ReportRow& row, BatchModelContext* context, DgnModelRef* model, const Text& refScale,
                     const Text& scaleText, int missingRefs)
{
    const REPORT_DESIGN_COLUMNS& design = reportSettings().design;
    if (design.iMSLevel)
        row.text("MSLevel", textOf(context->levelString));
    TChar masterLabel[32] = {}, subLabel[32] = {};
    double uorPerSub = 1.0, subPerMaster = 1.0;
    // One call supplies four columns, so it is made when at least one of them is on and skipped
    // otherwise.
    if (design.iMasterUnits || design.iSubUnits || design.iMasterUnitsLabel || design.iSubUnitsLabel)
        tlDgnFile_getUnits(masterLabel, subLabel, &uorPerSub, &subPerMaster, model, nullptr);
    if (design.iMasterUnits)
        row.integer("Master_Units", static_cast<long long>(uorPerSub));
    if (design.iSubUnits)
        row.integer("Sub_Units", static_cast<long long>(subPerMaster));
    if (design.iMasterUnitsLabel)
        row.text("MU_Name", tlConv_cutAt(masterLabel, 31));
    if (design.iSubUnitsLabel)
        row.text("SU_Name", tlConv_cutAt(subLabel, 31));
    if (design.iGlobalOrg) {
        DPoint3d origin{};
        tlDgnFile_getGlobalOrigin(&origin, model, nullptr);
        row.real("Origin_X", origin.x, u"%.3lf");
        row.real("Origin_Y", origin.y, u"%.3lf");
        row.real("Origin_Z", origin.z, u"%.3lf");
    }
    if (design.iRefScale)
        row.text("Ref_Scale", refScale);
    if (design.iDgnScale)
        row.text("Drawing_Scale", scaleText);
    if (design.iActiveDiscipline || design.iActiveFeatureTables || design.iBrandedDiscipline ||
        design.iBrandedFeatureTables) {
        // The source is worked out once for its four columns, because reading it goes to the
        // design file.
        TableSource source = tableSource(model);
        if (design.iActiveDiscipline)
            row.text("Feature_Discipline", source.discipline);
        if (design.iActiveFeatureTables)
            row.text("Feature_Tables", source.tables);
        if (design.iBrandedDiscipline)
            row.text("Branded_Discipline", source.branded);
        if (design.iBrandedFeatureTables)
            row.text("Branded_Tables", source.brandedTables);
    }
    if (design.iNumElmsPassed)
        row.integer("Num_Passed", context->passed);
    if (design.iNumElmsFailed)
        row.integer("Num_Errors", context->fileErrors);
    if (design.iMissingRefFiles)
        row.integer("Num_Missing_Refs", missingRefs);
    // Each entry pairs a switch, named by a pointer to its member, with its column and the outcome
    // in the context. A further check needs just another entry; the loop writes 1 for any value
    // other than zero.
    const struct
    {
        int32_t REPORT_DESIGN_COLUMNS::*on;
        const char* column;
        uint8_t value;
    } checks[] = {
        {&REPORT_DESIGN_COLUMNS::iValidFileName, "Valid_File_Name", context->fileNameValid},
        {&REPORT_DESIGN_COLUMNS::iValidModelName, "Valid_Model_Name", context->modelNameValid},
        {&REPORT_DESIGN_COLUMNS::iCorrectBorder, "Valid_Border", context->borderSheetCorrect},
        {&REPORT_DESIGN_COLUMNS::iValidColourTable, "Valid_Colour_Table", context->colourTableValid},
        {&REPORT_DESIGN_COLUMNS::iNothingOutsideBorder, "No_Outside_Border", context->nothingOutsideBorder},
    };
    for (const auto& check : checks)
        if (design.*check.on)
            row.integer(check.column, check.value ? 1 : 0);
    if (design.iNumDesignModels)
        row.integer("Num_Design_Models", context->designModels);
    if (design.iNumSheetModels)
        row.integer("Num_Sheet_Models", context->sheetModels);
}

}  // namespace

// ---- rows -------------------------------------------------------------------------------------

int reportLog_unmatchedFeature(const TChar* number, const TChar* designFile, const ELEMENT_SYMBOLOGY* symbology,
                               const ELEMENT_SYMBOLOGY* replacement, UInt32 filePos, UInt64 elementId,
                               DgnModelRef* model, const TChar* text, const TChar* text2, UInt32 count,
                               const TChar* text3, const TChar* text4, int kind)
{
    // The number names the report and so the table; without it there is nowhere to write.
    if (!number)
        return TLLIB_ERROR;
    Text table = tableOf(number, kind);
    switch (kind) {
    case REPORTKIND_ALL_ERRORS:
    case REPORTKIND_ERROR_SUMMARY:
    case REPORTKIND_FEATURE_SUMMARY:
        return elementRow(table, designFile, symbology, filePos, elementId, model, textOf(text), count, textOf(text3),
                          kind);
    case REPORTKIND_SEARCH_REPLACE:
        // A search and replace row without a replacement is skipped and counts as success. The
        // replacement is only tested for being there: its name reaches the row through text2.
        if (!replacement)
            return TLLIB_SUCCESS;
        [[fallthrough]];
    case REPORTKIND_MATCH_LIST:
    case REPORTKIND_MATCH_SUMMARY:
        return batchRow(table, designFile, symbology, filePos, elementId, model, textOf(text), textOf(text2), count,
                        textOf(text3), textOf(text4), kind);
    // The design-file and watermark rows have functions of their own, so their kinds are refused
    // here along with unknown ones.
    default: return TLLIB_ERROR;
    }
}

namespace {
// The list walk's progress (restarted by report.bResetCounter).
struct Progress
{
    // written counts the entries handed in, and lastShown is the percentage the bar last
    // displayed, kept so that it is updated only when the whole number changes.
    int written = 0;
    int percent = 0;
    int lastShown = 0;
};
Progress& progress()
{
    static Progress p;
    return p;
}

const TChar* kindDisplayName(int kind)
{
    switch (kind) {
    case REPORTKIND_ALL_ERRORS: return u"Individual Error";
    case REPORTKIND_ERROR_SUMMARY: return u"Error Summary";
    case REPORTKIND_FEATURE_SUMMARY: return u"Feature Summary";
    case REPORTKIND_SEARCH_REPLACE: return u"Search-Replace";
    case REPORTKIND_MATCH_LIST: return u"Match List";
    case REPORTKIND_MATCH_SUMMARY: return u"Match Summary";
    default: return u"";
    }
}
}  // namespace

int report_logFeatureFunc(const ReportListEntry* entry, const ReportListContext* context)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    Progress& p = progress();
    // The flag is cleared as soon as it is used, so the count restarts once per list and not at
    // each entry.
    if (report.bResetCounter) {
        p = Progress{};
        report.bResetCounter = 0;
    }
    if (!entry || !context)
        return 0;
    ++p.written;
    // The division drops the fraction: entry 3 of 200 gives 1, and entries 4 and 5 give 2, so the
    // bar moves once for the two. With no entries announced the progress shows as complete, which
    // also avoids dividing by zero.
    p.percent = report.iNumEntries > 0 ? p.written * 100 / report.iNumEntries : 100;
    if (p.percent > p.lastShown) {
        p.lastShown = p.percent;
        if (tlDialog_statusGetCompletionBarDBSP())
            tlDialog_statusUpdateCompletionBar(nullptr, p.percent);
    }
    Text name = tlConv_fromNarrow(report_listEntryName(*entry));
    const ELEMENT_SYMBOLOGY& symbology = report_listEntrySymbology(*entry);
    // A batch command's rows name the replacement symbology they were given.
    const TLLIB_SYMBOLOGYDIALOG& replacement = batchCommand_replaceSettings();
    const BATCH_COMMAND_SETTINGS& page = gSettings.dialog.batchProcess.commands;
    // The replacement has a name to show only for this one pair of page settings; otherwise the
    // text stays empty and the row's new symbology is written as empty.
    Text replacementName =
        page.iReplaceWithAction == 0 && page.iReplaceWithMatch == 2 ? tlConv_fromNarrow(replacement.name) : Text();
    // An entry's own model goes before that of the context, as the coordinates are read from the
    // element in its model. The strings are passed as pointers, so name and replacementName must
    // live until the call returns.
    int status = reportLog_unmatchedFeature(
        context->number, context->designFile, &symbology, &replacement.symbology, entry->filePos, entry->elementId,
        entry->model ? entry->model : context->model, name.empty() ? nullptr : name.c_str(), replacementName.c_str(),
        static_cast<UInt32>(entry->count), entry->text1.c_str(), entry->text2.c_str(), context->kind);
    TChar prompt[128] = {};
    tlTChar_snprintf(prompt, 127, u"Abort writing the %s report ?", kindDisplayName(context->kind));
    // The question of aborting comes after the row was handed on, so on an abort that row stays.
    // Otherwise the row's own status is returned, which is how a failed insert reaches the list
    // walk.
    if (mainUtility_handleUserAbort(prompt, gSettings.bGraphicsMode != 0))
        return TLLIB_ERROR;
    return status;
}

int report_checkMaxLoggable(const TChar* name)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    int32_t& disabled = gSettings.dialog.prompts.disabled.iMaxLoggableErrors;
    int limit = gSettings.config.iReportMaxLoggable;
    // The user is asked only in graphics mode, with the prompt configured and not turned off, and
    // from the limit itself upwards: at a limit of 500, 499 entries pass unasked and 500 do not.
    // In all other cases writing goes ahead.
    if (!gSettings.bGraphicsMode || !gSettings.config.bReportPromptMaxLog || disabled || report.iNumEntries < limit)
        return TLLIB_SUCCESS;
    TChar text[1024] = {};
    tlTChar_snprintf(text, 1023,
                     u"WARNING: There are %d entries to write to the report: '%s'\nDo you wish to continue?",
                     report.iNumEntries, name ? name : u"");
    int toggle = disabled;
    int answer = tlDialogMsgBox_promptOKCancel(&toggle, u"Maximum Loggable Report Entries Reached", text,
                                               u"Do not show me again.", nullptr, nullptr, MSGBOX_ICON_Warning);
    // The tick is stored whatever the answer was, so "Do not show me again" given with Cancel
    // still lets later reports go ahead without asking.
    disabled = toggle;
    return answer == ACTIONBUTTON_OK ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int report_logCertification(const TChar* number, const TChar* designFile, const TChar* status,
                            const WatermarkInfo* info)
{
    if (!number || !designFile || !status)
        return TLLIB_ERROR;
    Text date, user, tables;
    // With a watermark at hand the row tells who certified the file, when and with which tables;
    // without one it takes the present time, user and loaded tables instead.
    if (info) {
        date = textOf(tlTime_getTimeAsString(static_cast<Int64>(info->certifiedTime)));
        user = info->userFullName;
        tables = info->featureTables;
    } else {
        date = textOf(tlMisc_getAsciiTime());
        user = tlConv_fromNarrow(gSettings.userProfile.fullName);
        tables = tlConv_fromNarrow(gSettings.cLoadedTablesP);
    }
    // A recorded session (dgnhost --record) keeps the row as it was handed in.
    mdlSystem_recordSessionEvent(u"certification", {number, designFile, date, user, tables, status});
    ReportRow row(REPORTKIND_WATERMARKS, tableOf(number, REPORTKIND_WATERMARKS));
    addHead(row, designFile);
    row.text("Action_Date", date);
    row.text("User_Name", user);
    row.text("Feature_Tables", tables);
    row.text("WaterMark_Status", status);
    int result = row.finish(u"ERROR: Couldn't append to WaterMark report table '%s' using SQL:\n'%s'");
    return databaseStorage() ? result : TLLIB_ERROR;
}

// Certification and verification write their rows through this, registered
// when the plug-in is loaded.
namespace {
// The initialiser runs the registration for its side effect as the module's static objects are set
// up; the comma expression then gives the constant its value. Removing it because nothing reads it
// would leave the row writer unregistered.
[[maybe_unused]] const bool certificationRowsRegistered = (certifyWalk_setRowWriter(report_logCertification), true);
}  // namespace

int reportLog_formatDesignFileName(TChar* out, TChar* modelName, TChar* prefix, const TChar* displayName, int option)
{
    if (!out || !displayName)
        return TLLIB_ERROR;
    // The display name is split into its file, model and logical name first, since most of the
    // options below work on the file part alone.
    TChar file[1024] = {}, model[512] = {}, logical[256] = {};
    tlDgnFile_parseDisplayName(displayName, file, model, logical);
    if (modelName)
        // The caller's fields hold 255 and 20 units: longer names are cut at
        // a whole character.
        (void)tlConv_copyN(modelName, 256, model);
    if (prefix)
        (void)tlConv_copyN(prefix, 21, logical);
    Text path = file, result;
    switch (option) {
    case 0: result = displayName; break;
    case 1: result = path; break;
    case 2: result = fileNameOnly(path); break;
    case 3: {
        TChar relative[1024] = {};
        // When no path relative to the variable is found, the full path is used, so the column is
        // not left empty.
        if (tlFile_findRelativePathByVariable(relative, nullptr, file, u"MS_DEF", false) == TLLIB_SUCCESS)
            result = relative;
        else
            result = path;
        break;
    }
    case 4: {
        TChar rebuilt[1024] = {};
        Text name = fileNameOnly(path);
        // This is a display name again, but with the bare file name in place of the path; an empty
        // logical name is passed as null.
        tlDgnFile_buildDisplayName(rebuilt, std::size(rebuilt), name.c_str(), model, logical[0] ? logical : nullptr,
                                   u", ", true);
        result = rebuilt;
        break;
    }
    case 5:
    case 6:
    case 7: {
        WString compact;
        // The shift turns options 5, 6 and 7 into lengths of 32, 64 and 128 characters.
        mdlFile_compactPath(&compact, path.c_str(), 32 << (option - 5));
        result = compact;
        break;
    }
    case 8: result = lastFolders(path, 1); break;
    case 9: result = lastFolders(path, 2); break;
    // An unknown option clears the name and reports an error, though the model and logical name
    // were already filled in above.
    default: out[0] = 0; return TLLIB_ERROR;
    }
    // With the terminator this makes at most 1024 units, so out must have room for that many; no
    // size is passed in.
    result = tlConv_cutAt(result, 1023);
    std::memcpy(out, result.c_str(), (result.size() + 1) * sizeof(TChar));
    return TLLIB_SUCCESS;
}

// ---- the design-file row ---------------------------------------------------------------------

int report_logDesignFile(BatchModelContext* context, DgnModelRef* model, DgnModelRef* master, double scale,
                         const TChar* scaleText, int missingRefs)
{
    if (!context)
        return TLLIB_ERROR;
    // The active model, or no model, counts as unscaled. For a reference the scale is read from
    // its attachment, and if that fails the function returns before a row is begun.
    Text refScale = u"1.000";
    if (model && model != mdlModelRef_getActive()) {
        double values[4] = {};
        int status = tlRefFile_getDoubleParams(values, REFPARAM_Scale, model);
        if (status != TLLIB_SUCCESS)
            return status;
        TChar text[64] = {};
        tlTChar_snprintf(text, 63, u"%.3f", values[0]);
        refScale = text;
    }
    Text drawingScale;
    // A scale given as text is shown as it stands; otherwise the number is written with three
    // decimals, 50 as "50.000".
    if (scaleText && scaleText[0]) {
        drawingScale = scaleText;
    } else {
        TChar text[64] = {};
        tlTChar_snprintf(text, 63, u"%.3f", scale);
        drawingScale = text;
    }
    // Without a report or a display name there is no row to write, and that is not treated as an
    // error.
    if (!context->reportName || !context->rowDisplayName)
        return TLLIB_SUCCESS;
    ReportRow row(REPORTKIND_DESIGN, tableOf(context->reportName, REPORTKIND_DESIGN));
    addHead(row, context->rowDisplayName);
    addDesignValues(row, context, model, refScale, drawingScale, missingRefs);
    int count = reportSettings().design.iNumCustomCmds;
    // The loop is held by the array's size as well as by the count from the settings, so a larger
    // count cannot run past the end.
    for (int i = 0; i < count && i < REPORT_CUSTOM_COMMAND_COUNT; ++i) {
        ReportCustomCommand& command = gSettings.customCommands[i];
        if (!command.enabled)
            continue;
        TChar column[256] = {};
        report_customColumnName(column, command.name);
        // The order matters: the run fills the command's result, which is then added to the row
        // and tested. Error rows raised by the test are finished before the design row itself, as
        // this one is finished after the loop.
        runCustomCommand(command);
        addCustomValue(row, command, tlConv_toNarrow(column));
        testTemplates(context, model, command);
    }
    return row.finish(u"ERROR: Couldn't append to Design File report table '%s' using SQL statement:\n'%s'");
}

int reportLog_updateMissingRefs(BatchModelContext* context)
{
    // The row is changed by an UPDATE, so this works for database storage alone; a row in the XML
    // document is not touched.
    if (!context || !databaseStorage() || !context->reportName || !context->rowDisplayName)
        return TLLIB_ERROR;
    Text table = tableOf(context->reportName, REPORTKIND_DESIGN);
    TChar file[1024] = {}, model[256] = {};
    int option = reportSettings().iDesignFileNameOpt;
    // The name must be formed with the same option and cut to the same 255 characters as when the
    // row was written, or the condition would not find it.
    reportLog_formatDesignFileName(file, model, nullptr, context->rowDisplayName, option);
    Text count = formatInteger(context->missingReferences);
    Text fileText = tlConv_cutAt(file, 255), modelText = tlConv_cutAt(model, 255);
    bool withModel = option != 0 && option != 4;
    // The design-file row has to be in the table already when this runs; one still queued in the
    // batch would not be matched.
    Text statement = u"UPDATE " + table + u" SET Num_Missing_Refs = ? WHERE Design_File = ?" +
                     (withModel ? u" AND Model_Name = ?" : u"");
    // The values stand in the order of the markers. The model comes last, so that it can be left
    // out by passing a count of 2.
    const WChar* values[] = {count.c_str(), fileText.c_str(), modelText.c_str()};
    const Int16 types[] = {SQLTYPE_INTEGER, SQLTYPE_VARCHAR, SQLTYPE_VARCHAR};
    int status = tlDBWin_processSQLParamsW(statement.c_str(), values, types, withModel ? 3 : 2);
    if (status != 0) {
        Text shown = u"UPDATE " + table + u" SET Num_Missing_Refs = " + count + u" WHERE Design_File = '" +
                     literal(fileText) + u"'" + (withModel ? u" AND Model_Name = '" + literal(modelText) + u"'" : u"") +
                     u";";
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"ERROR: Couldn't update report '%s' using SQL: '%s'", table.c_str(),
                             shown.c_str());
        errorMsg_logDBError(text, status);
        tlStringDynamic_free(&text);
    }
    return status;
}

int reportLog_countModelTypes(ModelIndexItem* item, DgnModelRef* model, va_list args)
{
    // The caller passes two counters in this order, and either may be null. Type 0 is counted as a
    // design model and type 1 as a sheet; other types are ignored, and the 0 returned is the same
    // for all.
    int32_t* designModels = va_arg(args, int32_t*);
    int32_t* sheetModels = va_arg(args, int32_t*);
    int type = mdlModelRef_getModelType(model);
    if (type == 0 && designModels)
        ++*designModels;
    else if (type == 1 && sheetModels)
        ++*sheetModels;
    return 0;
}

// ---- the components of a cell -----------------------------------------------------------------

int reportLog_componentFunc(MSElementDescr* component, DgnModelRef* model, MSElementDescr*, va_list args)
{
    // The arguments must be read in exactly the order and with the types reportLog_components was
    // called with, because the compiler cannot check them. Those not needed are still read, as
    // skipping one would shift all that follow.
    ReportFeatureList* featureSummary = va_arg(args, ReportFeatureList*);
    ReportFeatureList* allErrors = va_arg(args, ReportFeatureList*);
    ReportFeatureList* errorSummary = va_arg(args, ReportFeatureList*);
    va_arg(args, const TLLIB_SYMBOLOGYFEATURE*);  // the cell's feature
    va_arg(args, const TChar*);                   // its name
    UInt32 cellPos = va_arg(args, UInt32);
    va_arg(args, UInt64);  // its element id
    // A bool passed through a variable argument list arrives as an int, so it has to be read as
    // one.
    bool applyScale = va_arg(args, int) != 0;
    double scale = va_arg(args, double);
    va_arg(args, const TChar*);  // its description
    bool lookUp = va_arg(args, int) != 0;
    double uorPerMaster = va_arg(args, double);
    bool multiScale = va_arg(args, int) != 0;
    int32_t* matched = va_arg(args, int32_t*);
    int32_t* unmatched = va_arg(args, int32_t*);
    int32_t* unmatchedToo = va_arg(args, int32_t*);
    (void)uorPerMaster;

    // Elements that are not supported are passed over without being counted or listed.
    if (!component || !tlSymb_elmIsSupported(&component->el, true, cellPos, model, false))
        return 0;
    UInt64 id = mdlElement_getID(&component->el);
    ELEMENT_SYMBOLOGY symbology;
    // The record is cleared before reading, so fields that do not apply to this element are zero
    // and not leftovers from the stack.
    std::memset(&symbology, 0, sizeof symbology);
    tlSymb_readFromElement(component, nullptr, cellPos, model, &symbology);
    int result = 0;
    if (mdlElement_getType(&component->el) == ELMTYPE_CellHeader) {
        // A nested orphan cell is not judged itself; its components are.
        if (symbology.cellFlags & CELL_FLAG_ORPHAN)
            return 0;
        // The nested cell itself is still looked up and listed below; the setting about checking
        // components only decides the value returned at the end.
        result = gSettings.config.bCheckCellComponents ? 0 : 1;
    }
    const REPORT_DIALOG_SETTINGS& report = reportSettings();
    Text name, description;
    if (lookUp) {
        Text multiScales = tlConv_fromNarrow(gSettings.MultiScales);
        // The search takes the scaling, the tolerance and the list of scales from the settings, so
        // the outcome for the same element can change with them.
        TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
            gSettings.featureTableRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0, applyScale,
            scale, comSymb_getGlobalErrorUors(), tools_getErrorScale(model), multiScale, multiScales.c_str(), model);
        if (match) {
            if (matched)
                ++*matched;
            TChar full[1024] = {};
            feature_buildFullPathName(full, match, true, false);
            name = full;
            description = tlConv_fromNarrow(match->settings.description);
        } else {
            // Both counters are raised for the same component, each only if the caller supplied
            // it.
            for (int32_t* count : {unmatched, unmatchedToo})
                if (count)
                    ++*count;
            name = u"***UNKNOWN CELL COMPONENT***";
            // When scaling is off the lists get a neutral 1, whatever scale was passed along.
            double listScale = applyScale ? scale : 1.0;
            if (report.iAllErrors && allErrors)
                report_addFeatureToList(allErrors, &symbology, name.c_str(), cellPos, id, model, 1,
                                        REPORTKIND_ALL_ERRORS, true, listScale, nullptr, nullptr);
            if (report.iErrorSummary && errorSummary)
                report_addFeatureToList(errorSummary, &symbology, name.c_str(), cellPos, id, model, 1,
                                        REPORTKIND_ERROR_SUMMARY, true, listScale, nullptr, nullptr);
        }
    }
    // The feature summary receives the component in any case: under its full name when matched, as
    // unknown when not, and with an empty name when no lookup was asked for.
    if (featureSummary)
        report_addFeatureToList(featureSummary, &symbology, name.c_str(), cellPos, id, model, 1,
                                REPORTKIND_FEATURE_SUMMARY, true, applyScale ? scale : 1.0, description.c_str(),
                                nullptr);
    return result;
}

bool reportLog_components(MSElementDescr** cell, DgnModelRef* model, ...)
{
    if (!cell || !*cell)
        return false;
    // A cell without components has nothing to judge and counts as done, whereas a missing cell
    // above is a failure.
    if (!(*cell)->h.firstComponent)
        return true;
    va_list args;
    va_start(args, model);
    MSElementDescr* components = (*cell)->h.firstComponent;
    // The variable arguments go on untouched to reportLog_componentFunc, so a change in what it
    // reads must be made at each call of this function too.
    int result = tlElm_modifyElementDescrVAList(&components, model, 1, reportLog_componentFunc, args);
    va_end(args);
    return result != TLLIB_ERROR;
}

// The count is not reset, so a caller that wants the failures of one report has to compare the
// values before and after it.
unsigned reportLog_failedInserts() { return failedInserts; }

// Each begin needs its end: rows still pending are written only by the end or by a later row that
// cannot join them, and without it the last ones would stay in memory.
void reportLog_beginRowBatch() { rowBatch().open(); }

int reportLog_endRowBatch() { return rowBatch().close(); }
