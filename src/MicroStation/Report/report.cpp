// report: the report kinds, their table names and columns, the creation of
// a report's tables, the default report query and the prompt blocking.
#include "report.h"

#include <cstring>
#include <string>
#include <vector>

#include "conformDialog.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "mdlSystem.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "reportDialog.h"
#include "reportHooks.h"
#include "reportOpts.h"
#include "reportXml.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlXMLDomElement.h"

namespace {

using Text = std::u16string;

// The width here and the limit in cut255 belong together: a wider column needs a larger cut, and a
// narrower one would let longer text reach the server.
constexpr const TChar* kVarchar = u"VARCHAR(255)";
constexpr const TChar* kInteger = u"INTEGER";
constexpr const TChar* kFloat = u"FLOAT";
constexpr const TChar* kBit = u"BIT";

// One column of a report table: its name, SQL type and, for a custom
// command's column, the type code its template element records (else -1).
struct Column
{
    // Held unquoted, because the same text serves twice: createStatement passes it through
    // report_sqlName, while appendTemplate uses it as an XML element name, where SQL quotes would
    // not do.
    Text name;
    // May hold the kElementIdType marker instead of a real type, so it must pass through
    // createStatement before it goes into SQL.
    Text sqlType;
    // A negative code makes appendTemplate leave the ColumnType attribute off the element, so the
    // built-in columns carry none.
    int typeCode = -1;
};

// A column that a switch of the settings section S adds (always present
// when the switch is null).
template <class S>
struct SwitchedColumn
{
    const TChar* name;
    const TChar* sqlType;
    // A pointer to a member, not a value: the constant table is tied to no settings object, and
    // switchedColumns applies the pointer to the section it is given, so the switches are read
    // afresh on each call.
    int32_t S::*on;
};

// The order of the entries is the order of the columns in both the SQL statement and the XML
// template. Several columns may share one switch: iGlobalOrg turns on Origin_X, Origin_Y and
// Origin_Z together.
const SwitchedColumn<REPORT_DESIGN_COLUMNS> kDesignColumns[] = {
    {u"MSLevel", kVarchar, &REPORT_DESIGN_COLUMNS::iMSLevel},
    {u"Master_Units", kInteger, &REPORT_DESIGN_COLUMNS::iMasterUnits},
    {u"Sub_Units", kInteger, &REPORT_DESIGN_COLUMNS::iSubUnits},
    {u"MU_Name", kVarchar, &REPORT_DESIGN_COLUMNS::iMasterUnitsLabel},
    {u"SU_Name", kVarchar, &REPORT_DESIGN_COLUMNS::iSubUnitsLabel},
    {u"Origin_X", kFloat, &REPORT_DESIGN_COLUMNS::iGlobalOrg},
    {u"Origin_Y", kFloat, &REPORT_DESIGN_COLUMNS::iGlobalOrg},
    {u"Origin_Z", kFloat, &REPORT_DESIGN_COLUMNS::iGlobalOrg},
    {u"Ref_Scale", kVarchar, &REPORT_DESIGN_COLUMNS::iRefScale},
    {u"Drawing_Scale", kVarchar, &REPORT_DESIGN_COLUMNS::iDgnScale},
    {u"Feature_Discipline", kVarchar, &REPORT_DESIGN_COLUMNS::iActiveDiscipline},
    {u"Feature_Tables", kVarchar, &REPORT_DESIGN_COLUMNS::iActiveFeatureTables},
    {u"Branded_Discipline", kVarchar, &REPORT_DESIGN_COLUMNS::iBrandedDiscipline},
    {u"Branded_Tables", kVarchar, &REPORT_DESIGN_COLUMNS::iBrandedFeatureTables},
    {u"Num_Passed", kInteger, &REPORT_DESIGN_COLUMNS::iNumElmsPassed},
    {u"Num_Errors", kInteger, &REPORT_DESIGN_COLUMNS::iNumElmsFailed},
    {u"Num_Missing_Refs", kInteger, &REPORT_DESIGN_COLUMNS::iMissingRefFiles},
    {u"Valid_File_Name", kBit, &REPORT_DESIGN_COLUMNS::iValidFileName},
    {u"Valid_Model_Name", kBit, &REPORT_DESIGN_COLUMNS::iValidModelName},
    {u"Valid_Border", kBit, &REPORT_DESIGN_COLUMNS::iCorrectBorder},
    {u"Valid_Colour_Table", kBit, &REPORT_DESIGN_COLUMNS::iValidColourTable},
    {u"No_Outside_Border", kBit, &REPORT_DESIGN_COLUMNS::iNothingOutsideBorder},
    {u"Num_Design_Models", kInteger, &REPORT_DESIGN_COLUMNS::iNumDesignModels},
    {u"Num_Sheet_Models", kInteger, &REPORT_DESIGN_COLUMNS::iNumSheetModels},
};

// Element_ID's type is chosen when the statement is made (64-bit ids).
constexpr const TChar* kElementIdType = u"<element id>";

// The switches come from the detail section of the settings, so a column such as MSLevel can be on
// here and off in the summaries. Element_ID carries the marker type instead of a SQL type, as its
// real type depends on the driver in use when the statement is built.
const SwitchedColumn<REPORT_ERROR_DETAIL> kDetailColumns[] = {
    {u"Feature_Type", kVarchar, &REPORT_ERROR_DETAIL::iFeatureType},
    {u"Element_Type", kVarchar, &REPORT_ERROR_DETAIL::iElementType},
    {u"MSLevel", kVarchar, &REPORT_ERROR_DETAIL::iElementLevel},
    {u"Line_Colour", kVarchar, &REPORT_ERROR_DETAIL::iLineColour},
    {u"Line_Style", kVarchar, &REPORT_ERROR_DETAIL::iLineStyle},
    {u"Line_Weight", kVarchar, &REPORT_ERROR_DETAIL::iLineWeight},
    {u"Cell_Name", kVarchar, &REPORT_ERROR_DETAIL::iCellName},
    {u"Components", kInteger, &REPORT_ERROR_DETAIL::iComponentCount},
    {u"Text_Size", kVarchar, &REPORT_ERROR_DETAIL::iTextSize},
    {u"Text_Height", kVarchar, &REPORT_ERROR_DETAIL::iTextHeight},
    {u"Text_Font", kVarchar, &REPORT_ERROR_DETAIL::iTextFont},
    {u"Text_Style", kVarchar, &REPORT_ERROR_DETAIL::iTextStyle},
    {u"Dim_Style", kVarchar, &REPORT_ERROR_DETAIL::iDimStyle},
    {u"Dim_Scale", kFloat, &REPORT_ERROR_DETAIL::iDimScale},
    {u"Symbology", kVarchar, &REPORT_ERROR_DETAIL::iSymbologyDescription},
    {u"Full_Description", kVarchar, &REPORT_ERROR_DETAIL::iFullDescription},
    {u"Brief_Description", kVarchar, &REPORT_ERROR_DETAIL::iPartialDescription},
    {u"XCoord", kFloat, &REPORT_ERROR_DETAIL::iXCoord},
    {u"YCoord", kFloat, &REPORT_ERROR_DETAIL::iYCoord},
    {u"FilePos", kInteger, &REPORT_ERROR_DETAIL::iFilePos},
    {u"Element_ID", kElementIdType, &REPORT_ERROR_DETAIL::iElementID},
};

// Shares its descriptive columns with the detail table, but Components stands behind the
// descriptions here, and there are no coordinates, file position or element id. Num_Errors has no
// switch, so the table keeps its count even when every switch is off.
const SwitchedColumn<REPORT_ERROR_SUMMARY> kErrorSummaryColumns[] = {
    {u"Feature_Type", kVarchar, &REPORT_ERROR_SUMMARY::iFeatureType},
    {u"Element_Type", kVarchar, &REPORT_ERROR_SUMMARY::iElementType},
    {u"MSLevel", kVarchar, &REPORT_ERROR_SUMMARY::iElementLevel},
    {u"Line_Colour", kVarchar, &REPORT_ERROR_SUMMARY::iLineColour},
    {u"Line_Style", kVarchar, &REPORT_ERROR_SUMMARY::iLineStyle},
    {u"Line_Weight", kVarchar, &REPORT_ERROR_SUMMARY::iLineWeight},
    {u"Cell_Name", kVarchar, &REPORT_ERROR_SUMMARY::iCellName},
    {u"Text_Size", kVarchar, &REPORT_ERROR_SUMMARY::iTextSize},
    {u"Text_Height", kVarchar, &REPORT_ERROR_SUMMARY::iTextHeight},
    {u"Text_Font", kVarchar, &REPORT_ERROR_SUMMARY::iTextFont},
    {u"Text_Style", kVarchar, &REPORT_ERROR_SUMMARY::iTextStyle},
    {u"Dim_Style", kVarchar, &REPORT_ERROR_SUMMARY::iDimStyle},
    {u"Dim_Scale", kFloat, &REPORT_ERROR_SUMMARY::iDimScale},
    {u"Symbology", kVarchar, &REPORT_ERROR_SUMMARY::iSymbologyDescription},
    {u"Full_Description", kVarchar, &REPORT_ERROR_SUMMARY::iFullDescription},
    {u"Brief_Description", kVarchar, &REPORT_ERROR_SUMMARY::iPartialDescription},
    {u"Components", kInteger, &REPORT_ERROR_SUMMARY::iComponentCount},
    {u"Num_Errors", kInteger, nullptr},
};

// The first seventeen columns match those of the error summary in name and order, but each member
// pointer refers to REPORT_FEATURE_SUMMARY. A column added to both summaries therefore needs its
// own switch in each section. Num_Found is the unswitched count.
const SwitchedColumn<REPORT_FEATURE_SUMMARY> kFeatureSummaryColumns[] = {
    {u"Feature_Type", kVarchar, &REPORT_FEATURE_SUMMARY::iFeatureType},
    {u"Element_Type", kVarchar, &REPORT_FEATURE_SUMMARY::iElementType},
    {u"MSLevel", kVarchar, &REPORT_FEATURE_SUMMARY::iElementLevel},
    {u"Line_Colour", kVarchar, &REPORT_FEATURE_SUMMARY::iLineColour},
    {u"Line_Style", kVarchar, &REPORT_FEATURE_SUMMARY::iLineStyle},
    {u"Line_Weight", kVarchar, &REPORT_FEATURE_SUMMARY::iLineWeight},
    {u"Cell_Name", kVarchar, &REPORT_FEATURE_SUMMARY::iCellName},
    {u"Text_Size", kVarchar, &REPORT_FEATURE_SUMMARY::iTextSize},
    {u"Text_Height", kVarchar, &REPORT_FEATURE_SUMMARY::iTextHeight},
    {u"Text_Font", kVarchar, &REPORT_FEATURE_SUMMARY::iTextFont},
    {u"Text_Style", kVarchar, &REPORT_FEATURE_SUMMARY::iTextStyle},
    {u"Dim_Style", kVarchar, &REPORT_FEATURE_SUMMARY::iDimStyle},
    {u"Dim_Scale", kFloat, &REPORT_FEATURE_SUMMARY::iDimScale},
    {u"Symbology", kVarchar, &REPORT_FEATURE_SUMMARY::iSymbologyDescription},
    {u"Full_Description", kVarchar, &REPORT_FEATURE_SUMMARY::iFullDescription},
    {u"Brief_Description", kVarchar, &REPORT_FEATURE_SUMMARY::iPartialDescription},
    {u"Components", kInteger, &REPORT_FEATURE_SUMMARY::iComponentCount},
    {u"Feature", kVarchar, &REPORT_FEATURE_SUMMARY::iFeatureName},
    {u"Description", kVarchar, &REPORT_FEATURE_SUMMARY::iFeatureDescr},
    {u"Full_Name", kVarchar, &REPORT_FEATURE_SUMMARY::iFullPath},
    {u"Num_Found", kInteger, nullptr},
};

// The fixed kinds' columns after Design_File and the naming columns.
struct FixedColumn
{
    const TChar* name;
    const TChar* sqlType;
};
// The fixed kinds have no settings section behind them: fixedColumns takes over every entry of
// these tables as it stands, and just the naming columns in front of them vary.
const FixedColumn kWatermarkColumns[] = {{u"Action_Date", kVarchar},
                                         {u"User_Name", kVarchar},
                                         {u"Feature_Tables", kVarchar},
                                         {u"WaterMark_Status", kVarchar}};
const FixedColumn kSearchReplaceColumns[] = {{u"Original_Symbology", kVarchar},
                                             {u"New_Symbology", kVarchar},
                                             {u"Search_For", kVarchar},
                                             {u"Replace_With", kVarchar},
                                             {u"Num_Features", kInteger}};
const FixedColumn kMatchListColumns[] = {{u"Symbology", kVarchar},
                                         {u"XCoord", kFloat},
                                         {u"YCoord", kFloat},
                                         {u"Search_For", kVarchar},
                                         {u"FilePos", u"VARCHAR (255)"}};
const FixedColumn kMatchSummaryColumns[] = {
    {u"Feature", kVarchar}, {u"Symbology", kVarchar}, {u"Num_Features", kInteger}};

// The information table: database order and the native template's order.
const FixedColumn kInfoColumns[] = {{u"Report_Number", kInteger}, {u"User_Name", kVarchar}, {u"Action", kVarchar},
                                    {u"Action_Date", kVarchar},   {u"Scan_Type", kVarchar}, {u"Num_Passed", kInteger},
                                    {u"Num_Errors", kInteger}};
// Holds names without types, since the native document stores none for these columns.
// openInfoDocument writes them as the ColumnNames template of a new document, so a change here
// does not reach information files that already hold rows.
const TChar* const kInfoTemplateColumns[] = {u"Report_Number", u"User_Name",  u"Action_Date", u"Scan_Type",
                                             u"Action",        u"Num_Errors", u"Num_Passed"};

// The position is the contract: entry i belongs to the kind whose value is 1 << i, and the same
// index selects the entry of names[] in both creation functions. Kind value 16 gives index 4, so
// report number "7" becomes "Report_Dgn_7". Reordering the entries would send data to the wrong
// tables.
const TChar* const kTableFormats[REPORT_KIND_COUNT] = {u"Report_Inf_%s", u"Report_All_%s", u"Report_Sum_%s",
                                                       u"Report_Fea_%s", u"Report_Dgn_%s", u"Report_Wat_%s",
                                                       u"Report_Sch_%s", u"Report_MtL_%s", u"Report_MtS_%s"};

// Returns a reference into the global settings, so callers see the values of the moment. A change
// to the settings between building a template and building a statement would make the two
// disagree.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }

bool databaseStorage() { return reportSettings().iType == StorageMode_Database; }

Text userFullName() { return tlConv_fromNarrow(gSettings.userProfile.fullName); }

// Design_File and, for naming options other than 0 and 4, the two naming
// columns: the head of every kind.
std::vector<Column> headColumns()
{
    std::vector<Column> columns = {{u"Design_File", kVarchar}};
    int option = reportSettings().iDesignFileNameOpt;
    // With option 0 or 4 a row is headed by Design_File alone; with another value, such as 2, the
    // head is Design_File, Model_Name, Reference_Logical_Name. Every kind's column list starts
    // from this function, so the heads agree across the tables of one run as long as the option
    // stays the same.
    if (option != 0 && option != 4) {
        columns.push_back({u"Model_Name", kVarchar});
        columns.push_back({u"Reference_Logical_Name", kVarchar});
    }
    return columns;
}

// Starts with the head columns and adds the table entries whose switch is non-zero or missing.
// With naming option 2 and just iMSLevel set, the design table yields Design_File, Model_Name,
// Reference_Logical_Name, MSLevel. The template parameter ties section and table to the same
// struct, so a table paired with the wrong section does not compile.
template <class S, size_t N>
std::vector<Column> switchedColumns(const S& section, const SwitchedColumn<S> (&table)[N])
{
    std::vector<Column> columns = headColumns();
    for (const auto& column : table)
        if (!column.on || section.*column.on)
            columns.push_back({column.name, column.sqlType});
    return columns;
}

// The counterpart of switchedColumns without a filter. With naming option 0 the match summary
// gives Design_File, Feature, Symbology, Num_Features.
template <size_t N>
std::vector<Column> fixedColumns(const FixedColumn (&table)[N])
{
    std::vector<Column> columns = headColumns();
    for (const auto& column : table)
        columns.push_back({column.name, column.sqlType});
    return columns;
}

// A custom command's SQL type and template type code by its column type.
struct CustomType
{
    const TChar* sqlType;
    int code;
};
// Maps the stored column type to the pair used for the table and the template. Type 1 gives
// INTEGER with code 4; a value outside 0 to 2, negative ones included, falls back to text with
// code 1, so an unexpected setting still yields a usable column.
CustomType customType(int columnType)
{
    static const CustomType types[] = {{u"BIT", 6}, {u"INTEGER", 4}, {u"REAL", 2}};
    if (columnType >= 0 && columnType < 3)
        return types[columnType];
    return {u"VARCHAR(255)", 1};
}

// The standard design columns come first and the custom commands' columns follow in slot order.
std::vector<Column> designColumns()
{
    const REPORT_DESIGN_COLUMNS& design = reportSettings().design;
    std::vector<Column> columns = switchedColumns(design, kDesignColumns);
    // The stored count is capped so that the loop index stays below REPORT_CUSTOM_COMMAND_COUNT
    // whatever the settings say. A zero or negative count just skips the loop.
    int count =
        design.iNumCustomCmds < REPORT_CUSTOM_COMMAND_COUNT ? design.iNumCustomCmds : REPORT_CUSTOM_COMMAND_COUNT;
    for (int i = 0; i < count; ++i) {
        const ReportCustomCommand& command = gSettings.customCommands[i];
        // A disabled command still uses up its slot: the count covers slots, not enabled commands.
        // With a count of 3 and slot 1 disabled, slots 0 and 2 give columns.
        if (!command.enabled)
            continue;
        TChar name[256] = {};
        report_customColumnName(name, command.name);
        CustomType type = customType(command.columnType);
        // The name is copied into the Column's own string here, which matters because the buffer
        // lives for one pass of the loop.
        columns.push_back({name, type.sqlType, type.code});
    }
    return columns;
}

// The one place that decides which columns a kind has; both the XML template and the CREATE TABLE
// statement are fed from it, which keeps them in step. An unlisted kind gets an empty list. The
// information table is not handled here: its columns come from kInfoColumns and
// kInfoTemplateColumns.
std::vector<Column> columnsOf(int kind)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    switch (kind) {
    case REPORTKIND_DESIGN: return designColumns();
    case REPORTKIND_ALL_ERRORS: return switchedColumns(report.detail.error, kDetailColumns);
    case REPORTKIND_ERROR_SUMMARY: return switchedColumns(report.summary.error, kErrorSummaryColumns);
    case REPORTKIND_FEATURE_SUMMARY: return switchedColumns(report.summary.feature, kFeatureSummaryColumns);
    case REPORTKIND_WATERMARKS: return fixedColumns(kWatermarkColumns);
    case REPORTKIND_SEARCH_REPLACE: return fixedColumns(kSearchReplaceColumns);
    case REPORTKIND_MATCH_LIST: return fixedColumns(kMatchListColumns);
    case REPORTKIND_MATCH_SUMMARY: return fixedColumns(kMatchSummaryColumns);
    default: return {};
    }
}

// "CREATE TABLE t (c1 TYPE, c2 TYPE);". Element ids are 64-bit: the server
// database's INTEGER does not hold them, SQLite's does.
Text createStatement(const Text& table, const std::vector<Column>& columns)
{
    Text sql = u"CREATE TABLE " + report_sqlName(table) + u" (";
    for (size_t i = 0; i < columns.size(); ++i) {
        Text type = columns[i].sqlType;
        // Compares the text, not the pointer, because the column holds its own copy. The marker
        // must be replaced here, since it is no valid SQL type.
        if (type == kElementIdType)
            type = tlDBWin_driverIsPostgreSQL() ? u"BIGINT" : u"INTEGER";
        sql += (i ? u", " : u"") + report_sqlName(columns[i].name) + u" " + type;
    }
    return sql + u");";
}

// Appends the "ColumnNames" template of the columns to the kind's document;
// nothing when its slot is empty.
void appendTemplate(int kind, const std::vector<Column>& columns)
{
    CXmlDom** dom = nullptr;
    CXmlNode** root = nullptr;
    CXmlNode** allRows = nullptr;
    // The calls hand back the addresses of the kind's document and root slots, hence the second
    // level of pointers: the slots themselves must be filled too. An empty slot is a normal case,
    // not an error, so callers get no status from this function.
    if (reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows) != TLLIB_SUCCESS || !*dom || !*root)
        return;
    CXmlNode* names = nullptr;
    if (mdlXMLDom_createElement(&names, *dom, u"ColumnNames") != SUCCESS)
        return;
    for (const Column& column : columns) {
        CXmlNode* element = nullptr;
        // A column whose element cannot be created is left out of the template and the others
        // still go in, so the template can be shorter than the column list.
        if (mdlXMLDom_createElement(&element, *dom, column.name.c_str()) != SUCCESS)
            continue;
        if (column.typeCode >= 0) {
            Int32 code = column.typeCode;
            mdlXMLDomElement_addAttribute(element, u"ColumnType", XMLDATATYPE_Int32, &code);
        }
        mdlXMLDomElement_appendChild(names, element);
        // Frees the handle once the element hangs in the tree; the document keeps the element. The
        // same pairing of append and free applies to the names node below, and leaving it out
        // would leak a handle per column.
        mdlXMLDomNode_free(element);
    }
    mdlXMLDomElement_appendChild(*root, names);
    mdlXMLDomNode_free(names);
}

// The common body of the report_create...Table functions. It offers the template in either storage
// mode, but adds SQL only when the kind asks for it, the caller passed a place for it and the
// settings select database storage. The native path passes a null sql and so gets the template
// alone. A null table name is refused before anything is touched.
int createKindTable(int kind, TChar** sql, const TChar* table, bool withStatement)
{
    if (!table)
        return TLLIB_ERROR;
    std::vector<Column> columns = columnsOf(kind);
    appendTemplate(kind, columns);
    // Adds to what *sql already holds, so a caller that wants this statement alone must start with
    // a null pointer. The caller also frees the string.
    if (withStatement && sql && databaseStorage())
        tlStringDynamic_add(sql, createStatement(table, columns).c_str());
    return TLLIB_SUCCESS;
}

// Every text bound into a VARCHAR(255) column is cut to 255 characters,
// never inside a surrogate pair.
Text cut255(Text text)
{
    if (text.size() <= 255)
        return text;
    size_t end = 255;
    // Unit 254 is the last one kept. If it is a high surrogate, its partner would be unit 255 and
    // fall away, so the cut moves back by one: a 300-unit text with a pair at 254 and 255 ends up
    // 254 units long, otherwise 255.
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
        --end;
    text.resize(end);
    return text;
}

// ---- native storage ----------------------------------------------------------------------

struct RunRow
{
    Text user;
    Text date;
    Text scanType;
    // Stands for a first run. openInfoDocument or createDatabaseTables change it to "Rewritten"
    // when they find an earlier run, which has to happen before the row is written.
    Text action = u"Created";
};

void addTextChild(CXmlDom* dom, CXmlNode* parent, const char* name, const Text& value)
{
    // The call returns a handle to the new child, which is not needed further; just the handle is
    // released and the child stays under its parent.
    CXmlNode* child = tlXMLDomElement_addElementMSWCharP(name, value.c_str(), parent, dom);
    if (child)
        mdlXMLDomNode_free(child);
}

// Loads the information file when it holds at least one row: the run
// number (rows plus one) and the document; else a new document with the
// information template and run number 1.
int openInfoDocument(const TChar* path, CXmlDom** dom, CXmlNode** root, CXmlNode** allRows, RunRow& row)
{
    *dom = nullptr;
    // The first half tries to continue an existing file. Whichever step fails, the document is
    // released and control falls through to building a new one, so an unreadable file does not
    // stop the report.
    if (tlFile_exists(path) && mdlXMLDom_create(dom) == SUCCESS) {
        if (mdlXMLDom_load(*dom, XMLFILETYPE_Path, path) == SUCCESS &&
            mdlXMLDom_getRootElement(root, *dom) == SUCCESS) {
            *allRows = reportXml_findChild(*root, u"AllRows");
            int rows = reportXml_countElements(*allRows);
            // On this way out the document, root and row container stay open and pass to the
            // caller, who frees all three. With three stored rows the new run is number 4.
            if (rows > 0) {
                row.action = u"Rewritten";
                return rows + 1;
            }
            // A file without rows is not continued. Its handles are released here, before the same
            // variables are filled again by the code that builds a new document.
            if (*allRows)
                mdlXMLDomNode_free(*allRows);
            mdlXMLDomNode_free(*root);
        }
        mdlXMLDom_free(*dom);
        *dom = nullptr;
    }
    // A negative result is the sign of failure for the caller, as valid run numbers start at 1.
    if (reportXml_createDocument(dom, root) != SUCCESS)
        return -1;
    CXmlNode* names = nullptr;
    mdlXMLDom_createElement(&names, *dom, u"ColumnNames");
    for (const TChar* name : kInfoTemplateColumns) {
        CXmlNode* element = nullptr;
        if (mdlXMLDom_createElement(&element, *dom, name) != SUCCESS)
            continue;
        mdlXMLDomElement_appendChild(names, element);
        mdlXMLDomNode_free(element);
    }
    mdlXMLDomElement_appendChild(*root, names);
    mdlXMLDomNode_free(names);
    // The empty row container goes in behind the template. Its handle is kept open, unlike that of
    // the template, because the caller appends the run's row to it.
    mdlXMLDom_createElement(allRows, *dom, u"AllRows");
    mdlXMLDomElement_appendChild(*root, *allRows);
    return 1;
}

// All members are plain int and the struct is filled by position, so their order must match the
// list in batch_createReportTables. A swap would still compile and create the wrong tables.
struct KindSwitches
{
    int errorSummary, featureSummary, detailedErrors, watermarks, searchReplace, matchList, matchSummary;
};

// Writes the run's row to the information file first and adds the templates for the other kinds
// afterwards. If the file name cannot be built or the file cannot be saved, it returns before any
// of the other templates is added. No ownership check or overwrite question takes place on this
// path.
int createNativeTables(const Text names[], RunRow& row, const KindSwitches& on)
{
    TChar path[512] = {};
    int status = disciplineFile_buildReportFileName(path, names[0].c_str(), u"xml", false);
    if (status != TLLIB_SUCCESS)
        return status;
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    CXmlNode* allRows = nullptr;
    int run = openInfoDocument(path, &dom, &root, &allRows, row);
    if (run < 0)
        return TLLIB_ERROR;
    CXmlNode* element = nullptr;
    mdlXMLDom_createElement(&element, dom, u"Row");
    CXmlNode* number = tlXMLDomElement_addElementInt32("Report_Number", run, element, dom);
    if (number)
        mdlXMLDomNode_free(number);
    addTextChild(dom, element, "User_Name", row.user);
    addTextChild(dom, element, "Action_Date", row.date);
    addTextChild(dom, element, "Scan_Type", row.scanType);
    addTextChild(dom, element, "Action", row.action);
    mdlXMLDomElement_appendChild(allRows, element);
    mdlXMLDomNode_free(element);
    // The status is kept while the handles are freed and is tested only after that, so a failed
    // save does not leak the document.
    status = reportXml_save(dom, path);
    mdlXMLDomNode_free(allRows);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    if (status != SUCCESS)
        return status;

    // The design kind has no switch and gets its template on every run. The null sql argument asks
    // for the template alone.
    report_createDesignTable(nullptr, names[4].c_str());
    // Pairs each switch with its creator and its index in names[]. The index must agree with
    // kTableFormats: the detailed errors use 1 and the error summary 2, although they are listed
    // here in another order.
    const struct
    {
        int on;
        int (*create)(TChar**, const TChar*);
        int index;
    } kinds[] = {{on.errorSummary, report_createErrorSummaryTable, 2},
                 {on.watermarks, report_createWatermarkTable, 5},
                 {on.detailedErrors, report_createDetailedErrorTable, 1},
                 {on.featureSummary, report_createFeatureSummaryTable, 3},
                 {on.searchReplace, report_createSearchReplaceTable, 6},
                 {on.matchList, report_createMatchListTable, 7},
                 {on.matchSummary, report_createMatchSummaryTable, 8}};
    for (const auto& kind : kinds)
        if (kind.on)
            kind.create(nullptr, names[kind.index].c_str());
    return TLLIB_SUCCESS;
}

// ---- database storage --------------------------------------------------------------------

bool hasTableNoCase(StringList* tables, const Text& name)
{
    // Compares without case because a server may report a table name in another case than the one
    // it was created with; an exact match could miss the existing report and skip the overwrite
    // rules.
    int count = mdlStringList_size(tables);
    for (int i = 0; i < count; ++i) {
        const WChar* member = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&member, &info, tables, i) == SUCCESS && member &&
            tlStringMatch_cmpNoCase(member, name.c_str()) == 0)
            return true;
    }
    return false;
}

// The value of the named column of the row, or null.
const WChar* columnValue(const MS_sqlda& row, const TChar* name)
{
    for (int i = 0; i < row.numColumns; ++i)
        if (row.name && row.name[i] && tlStringMatch_cmpNoCase(row.name[i], name) == 0)
            return row.value[i] ? row.value[i] : u"";
    // Null means that the column does not exist. A column that exists without a value gives an
    // empty string instead, and readFirstRun relies on the difference when it looks for
    // Feature_Tables.
    return nullptr;
}

// What the overwrite decision needs from run 1. found stays false when the information table
// exists but has no such row, which differs from a row with an empty owner.
struct FirstRun
{
    bool found = false;
    Text owner;
    bool hasFeatureTables = false;
};

int readFirstRun(const Text& infoTable, FirstRun& first)
{
    // The report belongs to whoever made run 1. Later runs add rows of their own, so a rewrite by
    // an administrator does not change the owner.
    Text select = u"SELECT * FROM " + report_sqlName(infoTable) + u" WHERE Report_Number = 1";
    UInt16 id = 0;
    int status = tlDB_openCursorWithID(&id, select.c_str());
    if (status != 0) {
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"ERROR: Sql query failed:\n\n '%s'", select.c_str());
        errorMsg_logDBError(text, status);
        tlStringDynamic_free(&text);
        return status;
    }
    MS_sqlda row;
    // Clears the descriptor so that the release below works on null fields, not on stack garbage,
    // when the fetch brings no row.
    std::memset(&row, 0, sizeof row);
    if (tlDB_fetchRowByID(&row, id) == 0) {
        first.found = true;
        const WChar* owner = columnValue(row, u"User_Name");
        // Falls back to the column name of the older layout, the same one that the last form in
        // insertInfoRow writes.
        if (!owner)
            owner = columnValue(row, u"User");
        // Copies the text out, since the pointer leads into the row that is released a few lines
        // further down.
        first.owner = owner ? owner : u"";
        first.hasFeatureTables = columnValue(row, u"Feature_Tables") != nullptr;
    }
    // Runs whether or not a row came back. A missing row still counts as success here; the caller
    // sees it in first.found.
    tlDB_freeSQLDADescriptor(&row);
    tlDB_closeCursorByID(id);
    return TLLIB_SUCCESS;
}

bool graphicsMode() { return gSettings.bGraphicsMode != 0; }

bool isJobUser() { return gSettings.bJobReportUser || gSettings.bJobCertifyUser || gSettings.bJobSigningUser; }

// The overwrite rules for an existing report: 0 to go on (Action becomes
// "Rewritten"), 0x8000 to stop.
int confirmOverwrite(const Text& number, const FirstRun& first, bool silent, const Text& designTable)
{
    Text user = userFullName();
    // Administrators and the job users may overwrite any report; others must match the owner of
    // run 1, ignoring case. The test of first.found keeps an empty owner from a missing row from
    // matching a user whose full name is empty.
    bool allowed = (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) || isJobUser() ||
                   (first.found && tlStringMatch_cmpNoCase(first.owner.c_str(), user.c_str()) == 0);
    if (!allowed) {
        if (graphicsMode())
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                                 u"Error: this report already exists and belongs to user: '%s'.\n\nEnter a unique "
                                 u"Report Name to create a new report, or choose a report that belongs to you.",
                                 first.owner.c_str());
        else
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                                 u"ERROR: Current user '%s' can not overwrite existing report '%s'. Only an "
                                 u"administrator can overwrite a report that doesn't belong to them.",
                                 user.c_str(), number.c_str());
        return TLLIB_ERROR;
    }
    int32_t& disabled = gSettings.dialog.prompts.disabled.iOverwriteExistReport;
    if (graphicsMode()) {
        // The silent argument and the stored "do not ask" choice skip just the question. The
        // ownership test above has already been applied by then.
        if (!silent && !disabled) {
            int toggle = disabled;
            int answer = tlDialogMsgBox_promptOKCancel(
                &toggle, u"Overwrite Existing Report?",
                u"Warning: this report already exists. Do you wish to overwrite it ?\n\nSelect 'OK' to overwrite "
                u"the report or 'Cancel' to exit without generating a report.",
                u"Do not ask me again.", nullptr, nullptr, MSGBOX_ICON_Warning);
            // The tick is stored before the answer is examined, so it is kept with either button.
            disabled = toggle;
            if (answer != ACTIONBUTTON_OK)
                return TLLIB_ERROR;
        }
    } else {
        // Without graphics there is nobody to ask, so the overwrite goes ahead and is logged with
        // the previous owner's name instead.
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"Overwriting report: '%s' belonging to user '%s'", number.c_str(),
                             first.owner.c_str());
        errorMsg_logInfo(text);
        tlStringDynamic_free(&text);
    }
    TChar errorText[1024] = {};
    // The design table is removed here because createDatabaseTables creates it without a drop of
    // its own, unlike the tables in its loop. A failed drop is logged and does not end the run at
    // this point.
    int status = tlDB_dropTable(designTable.c_str(), errorText);
    if (status != 0)
        errorMsg_logDBError(errorText, status);
    return TLLIB_SUCCESS;
}

int createTable(const Text& table, const Text& statement)
{
    // Logs the failing statement together with the table name and hands the driver's status back,
    // so callers stop on it without logging again.
    int status = tlDB_processSQL(statement.c_str());
    if (status != 0) {
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"ERROR: Couldn't create table '%s' using SQL:\n'%s'", table.c_str(),
                             statement.c_str());
        errorMsg_logDBError(text, status);
        tlStringDynamic_free(&text);
    }
    return status;
}

// The run's row in three forms, the oldest layout last.
int insertInfoRow(const Text& table, const RunRow& row)
{
    // The new run is numbered one above the row count: two rows give run 3. If the count comes
    // back negative, as -1 would, the sum is below 1 and the next lines raise it to 1.
    int number = tlDB_getNumTableRows(table.c_str()) + 1;
    if (number < 1)
        number = 1;
    TChar digits[32] = {};
    tlTChar_sprintf(digits, u"%d", number);
    // These strings must live until the loop is over, because the forms below hold bare pointers
    // into them. The action needs no cut, as it is one of two short fixed words.
    Text user = cut255(row.user), date = cut255(row.date), action = row.action, scan = cut255(row.scanType);
    Text name = report_sqlName(table);
    // In each form the question marks, values and types correspond by position, so a column added
    // to one must be added to all three lists. The column named User goes through report_sqlName
    // because it is a reserved word on some servers.
    const struct
    {
        Text statement;
        std::vector<const WChar*> values;
        std::vector<Int16> types;
    } forms[] = {
        {u"INSERT INTO " + name + u" (Report_Number, User_Name, Action_Date, Action, Scan_Type) VALUES (?, ?, ?, ?, ?)",
         {digits, user.c_str(), date.c_str(), action.c_str(), scan.c_str()},
         {4, 12, 12, 12, 12}},
        {u"INSERT INTO " + name + u" (Report_Number, User_Name, Action_Date, Action) VALUES (?, ?, ?, ?)",
         {digits, user.c_str(), date.c_str(), action.c_str()},
         {4, 12, 12, 12}},
        {u"INSERT INTO " + name + u" (" + report_sqlName(u"User") + u", Action_Date, Action) VALUES (?, ?, ?)",
         {user.c_str(), date.c_str(), action.c_str()},
         {12, 12, 12}},
    };
    int status = 0;
    // Tries the forms in turn and stops at the first that the table accepts, so an information
    // table of an older layout still gets its row, just with fewer columns.
    for (const auto& form : forms) {
        status = tlDBWin_processSQLParamsW(form.statement.c_str(), form.values.data(), form.types.data(),
                                           static_cast<int>(form.values.size()));
        if (status == 0)
            return 0;
    }
    // Reached when no form was accepted. The message and the status describe the last form tried.
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"ERROR: Couldn't insert info table for report '%s' using SQL:\n'%s'", table.c_str(),
                         forms[2].statement.c_str());
    errorMsg_logDBError(text, status);
    tlStringDynamic_free(&text);
    return status;
}

// The order matters: look for an earlier run, settle the overwrite, create the design table,
// replace the tables of the chosen kinds, and write the information row last. A failure in between
// returns at once, so no row is written for a run whose tables could not be created.
int createDatabaseTables(const Text& number, const Text names[], RunRow& row, const KindSwitches& on, bool silent)
{
    StringList* tables = nullptr;
    int status = tlDB_describeDatabase(&tables);
    if (status != 0)
        return status;
    // The information table stands for the whole report: if it is present the report counts as
    // existing and the overwrite rules apply. The list is needed for this one lookup and is
    // destroyed straight after.
    bool infoExists = hasTableNoCase(tables, names[0]);
    mdlStringList_destroy(tables);
    if (infoExists) {
        FirstRun first;
        status = readFirstRun(names[0], first);
        if (status != 0)
            return status;
        status = confirmOverwrite(number, first, silent, names[4]);
        if (status != 0)
            return status;
        row.action = u"Rewritten";
        // Removes a column that the current information layout does not have. The result is not
        // examined, so a server that cannot drop it does not stop the run.
        if (first.hasFeatureTables) {
            TChar errorText[1024] = {};
            tlDB_dropColumnFromTable(names[0].c_str(), u"Feature_Tables", errorText);
        }
    }

    // Starts as null because the creator appends to it. The text is copied before the dynamic
    // string is freed, and the same sequence is repeated for each kind in the loop.
    TChar* sql = nullptr;
    report_createDesignTable(&sql, names[4].c_str());
    Text statement = sql ? sql : u"";
    tlStringDynamic_free(&sql);
    status = createTable(names[4], statement);
    if (status != 0)
        return status;
    // A null create marks the kinds whose report_create...Table function makes no SQL. Their
    // statement is built directly from columnsOf, and on this path they get no XML template.
    const struct
    {
        int on;
        int kind;
        int index;
        int (*create)(TChar**, const TChar*);
    } kinds[] = {{on.errorSummary, REPORTKIND_ERROR_SUMMARY, 2, report_createErrorSummaryTable},
                 {on.watermarks, REPORTKIND_WATERMARKS, 5, nullptr},
                 {on.detailedErrors, REPORTKIND_ALL_ERRORS, 1, report_createDetailedErrorTable},
                 {on.featureSummary, REPORTKIND_FEATURE_SUMMARY, 3, report_createFeatureSummaryTable},
                 {on.searchReplace, REPORTKIND_SEARCH_REPLACE, 6, nullptr},
                 {on.matchList, REPORTKIND_MATCH_LIST, 7, nullptr},
                 {on.matchSummary, REPORTKIND_MATCH_SUMMARY, 8, nullptr}};
    for (const auto& kind : kinds) {
        // A kind that is switched off is skipped before the drop, so a table left by an earlier
        // run stays as it is.
        if (!kind.on)
            continue;
        const Text& table = names[kind.index];
        TChar errorText[1024] = {};
        tlDB_dropTable(table.c_str(), errorText);  // a table that is not there is no failure here
        if (kind.create) {
            sql = nullptr;
            kind.create(&sql, table.c_str());
            statement = sql ? sql : u"";
            tlStringDynamic_free(&sql);
        } else
            statement = createStatement(table, columnsOf(kind.kind));
        status = createTable(table, statement);
        if (status != 0)
            return status;
    }
    // Created behind all the others and only for a new report; an existing one keeps its table and
    // with it the rows of earlier runs, from which the owner and the next run number are taken.
    if (!infoExists) {
        std::vector<Column> info;
        for (const auto& column : kInfoColumns)
            info.push_back({column.name, column.sqlType});
        status = createTable(names[0], createStatement(names[0], info));
        if (status != 0)
            return status;
    }
    return insertInfoRow(names[0], row);
}

// Shows the host's prompt and command fields again on every way out.
struct PromptsHidden
{
    PromptsHidden() { tlMisc_displayMSPrompts(false); }
    ~PromptsHidden() { tlMisc_displayMSPrompts(true); }
};

// The process's own blocked state, used by report_blockMSPrompts in place of the host's batch
// state when the configuration variable asks for it.
struct OwnFlag
{
    bool blocked = false;
};
OwnFlag& ownFlag()
{
    static OwnFlag flag;
    return flag;
}

}  // namespace

// Accepts exactly one kind bit: 8 gives 3, while 5, being 4 and 1 combined, gives -1, as does 0.
// Callers must split a mask of several kinds themselves.
int report_kindIndex(int kind)
{
    for (int i = 0; i < REPORT_KIND_COUNT; ++i)
        if (kind == (1 << i))
            return i;
    return -1;
}

// Takes no buffer size: out must hold the number plus 12 more units, 11 for the prefix and one for
// the terminator. A null argument or an unknown kind leaves out unchanged.
int report_getReportName(TChar* out, const TChar* number, int kind)
{
    int index = report_kindIndex(kind);
    if (!out || !number || index < 0)
        return TLLIB_ERROR;
    tlTChar_sprintf(out, kTableFormats[index], number);
    return TLLIB_SUCCESS;
}

// Replaces each listed character by an underscore, one for one, so the length stays the same:
// "Wall Area (m2)" becomes "Wall_Area__m2_". Different names can become equal this way. A null
// name gives an empty column name, and out must hold 256 units.
void report_customColumnName(TChar* out, const char* name)
{
    if (!out)
        return;
    Text column = tlConv_fromNarrow(name ? name : "");
    for (TChar& c : column)
        if (Text(u" .*&%(){}!^-+=/\\").find(c) != Text::npos)
            c = u'_';
    // The column name field holds 255 units: a longer name is cut at a whole
    // character.
    (void)tlConv_copyN(out, 256, column);
}

// For this kind and the three below, the statement comes from createKindTable, so a null sql or
// native storage gives the template alone and still returns success.
int report_createDesignTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_DESIGN, sql, table, true);
}
int report_createDetailedErrorTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_ALL_ERRORS, sql, table, true);
}
int report_createErrorSummaryTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_ERROR_SUMMARY, sql, table, true);
}
int report_createFeatureSummaryTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_FEATURE_SUMMARY, sql, table, true);
}
// From here on the kinds pass false: they add their template and leave sql untouched even with
// database storage. Whoever needs their CREATE TABLE text must build it as createDatabaseTables
// does.
int report_createWatermarkTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_WATERMARKS, sql, table, false);
}
int report_createSearchReplaceTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_SEARCH_REPLACE, sql, table, false);
}
int report_createMatchListTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_MATCH_LIST, sql, table, false);
}
int report_createMatchSummaryTable(TChar** sql, const TChar* table)
{
    return createKindTable(REPORTKIND_MATCH_SUMMARY, sql, table, false);
}

// Collects the names, user, date and scan types once and passes them to the storage mode in force.
// Returns 0x8000 for a null number or an unknown storage mode; other failures carry the status of
// the step that failed.
int batch_createReportTables(const TChar* number, TChar* actionDate, int errorSummary, int featureSummary,
                             int detailedErrors, int watermarks, int searchReplace, int matchList, int matchSummary,
                             bool silent)
{
    if (!number)
        return TLLIB_ERROR;
    // Must stay a named variable: an unnamed temporary would be destroyed at the end of the
    // statement and show the prompts again before the work starts.
    PromptsHidden hidden;
    Text names[REPORT_KIND_COUNT];
    // Names are made for every kind, switched off or not, so that the creation functions can index
    // the array by kind without gaps.
    for (int i = 0; i < REPORT_KIND_COUNT; ++i) {
        TChar name[512] = {};
        report_getReportName(name, number, 1 << i);
        names[i] = name;
    }
    RunRow row;
    row.user = userFullName();
    row.date = tlMisc_getAsciiTime();
    TChar scanTypes[256] = {};
    conformDialog_getScanFeatureTypeNames(scanTypes, 256);
    row.scanType = scanTypes;
    // Filled before any table is created, so the caller has the date even when creation fails
    // later. A null pointer means that the caller does not want it.
    if (actionDate) {
        // The caller's date field holds 63 units; the date is ASCII and fits.
        (void)tlConv_copyN(actionDate, 64, row.date);
    }
    KindSwitches on{errorSummary, featureSummary, detailedErrors, watermarks, searchReplace, matchList, matchSummary};
    switch (reportSettings().iType) {
    case StorageMode_Native: return createNativeTables(names, row, on);
    case StorageMode_Database: return createDatabaseTables(number, names, row, on, silent);
    default: return TLLIB_ERROR;
    }
}

// Copies the terminator too, so query must have room for sizeof REPORT_DEFAULT_SQL bytes. If the
// options dialog is open, its items are refreshed to show the new text.
void report_defaultSQL(char* query)
{
    if (!query)
        return;
    std::memcpy(query, REPORT_DEFAULT_SQL, sizeof REPORT_DEFAULT_SQL);
    if (MSDialog* options = reportOpts_getDialog())
        mdlDialog_itemsSynch(options);
}

// Mode 1 blocks, mode 0 releases, and another value just asks for the state. The answer depends on
// the branch: with the process's own flag it is the state after the change, with the host's batch
// state the one before it.
bool report_blockMSPrompts(int mode)
{
    bool ownState = false;
    // Both the successful read and a true value are needed; an undefined variable leads to the
    // host's state below. The variable is read on every call, so the choice can change while the
    // program runs.
    if (tlConfig_getBoolean(u"_TRELVAMOND_BATCH_SUPPRESS_PROCESS_STATE", &ownState) == TLLIB_SUCCESS && ownState) {
        if (mode == 0)
            ownFlag().blocked = false;
        else if (mode == 1)
            ownFlag().blocked = true;
        return ownFlag().blocked;
    }
    bool before = mdlSystem_getBatchProcessingState();
    if (mode == 0 || mode == 1)
        mdlSystem_setBatchProcessingState(mode == 1, 0);
    return before;
}

// Names of older report layouts that some servers reserve as words.
constexpr const TChar* kReservedNames[] = {u"User"};

// Quotes a name for use in SQL, and reserved words through a separate function. If quoting fails,
// the name comes back as it was given.
std::u16string report_sqlName(const std::u16string& name)
{
    bool reserved = false;
    for (const TChar* word : kReservedNames)
        reserved = reserved || tlStringMatch_cmpNoCase(name.c_str(), word) == 0;
    // Room for the worst case in which every character is doubled, plus two quotes and the
    // terminator: the four letters of "User" get 11 units.
    std::vector<TChar> out(name.size() * 2 + 3);
    int status = reserved ? tlDBWin_quoteReservedIdentifierW(out.data(), out.size(), name.c_str())
                          : tlDBWin_quoteNameItselfW(out.data(), out.size(), name.c_str());
    return status == 0 ? std::u16string(out.data()) : name;
}
