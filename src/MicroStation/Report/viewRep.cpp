// viewRep: the report viewer's list, layout and saved files.
#include "viewRep.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "comSymb.h"
#include "dialog.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlColor.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msResource.h"
#include "msWindow.h"
#include "report.h"
#include "reportFile.h"
#include "reportItemIds.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlListBox.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextFile.h"
#include "tools.h"
#include "viewRepCmd.h"
#include "viewRepRows.h"

namespace {

using Text = std::u16string;

// Width of each result column; buildListBox sets it again on every refill, so a column left at the
// wider width below, which holds the message of an empty report, shrinks back.
constexpr int COLUMN_WIDTH = 48;
constexpr int EMPTY_COLUMN_WIDTH = 240;
// The cut text is what the list model stores, not just what it displays, so an export from the
// list carries at most this many characters of a text cell.
constexpr size_t CELL_LIMIT = 299;
constexpr int COLUMN_TEXT_LIMIT = 255;
// Tops and margins work in pairs: 120 - 114 and 90 - 84 both give 6, the gap in dialog units left
// below the list. Change a top together with its margin, or the gap changes with it.
constexpr int LIST_TOP_WITH_QUERY = 114;
constexpr int LIST_TOP_WITHOUT_QUERY = 84;
constexpr int LIST_MARGIN_WITH_QUERY = 120;
constexpr int LIST_MARGIN_WITHOUT_QUERY = 90;

REPORT_DIALOG_SETTINGS& report() { return gSettings.dialog.report; }
VIEW_REPORT_SETTINGS& viewer() { return gSettings.dialog.viewReport; }

bool databaseStorage() { return report().iType == StorageMode_Database; }
// The query line needs both database storage and the user's setting; with file storage there is no
// query to edit, whatever the setting says.
bool queryLineShown() { return databaseStorage() && viewer().iViewSQLQuery != 0; }

RawItemHdr* item(MSDialog* dialog, int type, int id) { return tlDialog_rawItemGet(dialog, type, id); }

// Moves an item to x, y (dialog units) with a new width (negative: kept).
void place(MSDialog* dialog, int type, int id, int x, int y, int width)
{
    RawItemHdr* raw = item(dialog, type, id);
    // An item the dialog lacks is skipped, so callers can lay out every item without testing for
    // it first.
    if (!raw)
        return;
    BSIRect extent = raw->extent;
    // A caller passes -1 to move an item without resizing it; the height is kept in either case.
    int w = width >= 0 ? width : extent.corner.x - extent.origin.x;
    int h = extent.corner.y - extent.origin.y;
    extent.origin = {x, y};
    extent.corner = {x + w, y + h};
    mdlDialog_rItemExtentSet(raw, &extent);
}

void showItem(MSDialog* dialog, int type, int id, bool shown)
{
    if (DialogItem* found = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0)) {
        if (shown)
            mdlDialog_itemShow(dialog, found->itemIndex);
        else
            mdlDialog_itemHide(dialog, found->itemIndex, false);
    }
}

// ---- the kinds ------------------------------------------------------------------------------

// The kind each radio button selects. The watermark kind has no button: its
// rows belong to certification, whose results are read in its own dialog.
struct RadioKind
{
    int itemId;
    int kind;
};
// Read in both directions: viewRep_kindOfRadioButton goes from button to kind,
// viewRep_setRadioButtons from the current kind to its button. A kind needs one row here to be
// selectable.
constexpr RadioKind RADIO_KINDS[] = {
    {REPORTITEM_VIEW_INFO, REPORTKIND_INFO},
    {REPORTITEM_VIEW_DESIGN, REPORTKIND_DESIGN},
    {REPORTITEM_VIEW_ALL_ERRORS, REPORTKIND_ALL_ERRORS},
    {REPORTITEM_VIEW_ERROR_SUMMARY, REPORTKIND_ERROR_SUMMARY},
    {REPORTITEM_VIEW_FEATURE_SUMMARY, REPORTKIND_FEATURE_SUMMARY},
    {REPORTITEM_VIEW_SEARCH_REPLACE, REPORTKIND_SEARCH_REPLACE},
    {REPORTITEM_VIEW_MATCH_LIST, REPORTKIND_MATCH_LIST},
    {REPORTITEM_VIEW_MATCH_SUMMARY, REPORTKIND_MATCH_SUMMARY},
};

// The query of each kind in the settings.
char* queryOfKind(int kind)
{
    // The returned pointer leads into the live settings and is not a copy, so it must not be
    // freed, and writing through it changes the stored query. An unknown kind gives null, which
    // viewRep_getSqlQuery turns into an error.
    REPORT_SQL_QUERIES& q = report().sqlQuery;
    switch (kind) {
    case REPORTKIND_INFO: return q.cInfoA;
    case REPORTKIND_ALL_ERRORS: return q.cAllErrorsA;
    case REPORTKIND_ERROR_SUMMARY: return q.cErrorSummaryA;
    case REPORTKIND_FEATURE_SUMMARY: return q.cFeatureSummaryA;
    case REPORTKIND_DESIGN: return q.cDesignA;
    case REPORTKIND_WATERMARKS: return q.cWatermarksA;
    case REPORTKIND_SEARCH_REPLACE: return q.cSearchReplaceA;
    case REPORTKIND_MATCH_LIST: return q.cMatchListA;
    case REPORTKIND_MATCH_SUMMARY: return q.cMatchSummaryA;
    default: return nullptr;
    }
}

// The name built from the report name and the kind serves both storage modes: as the table to look
// up, and as the base of the document's file name in documentOfKind.
Text tableOfKind(int kind)
{
    TChar table[256] = {};
    report_getReportName(table, tlConv_fromNarrow(report().cReportNameA).c_str(), kind);
    return table;
}

Text documentOfKind(int kind)
{
    TChar path[512] = {};
    disciplineFile_buildReportFileName(path, tableOfKind(kind).c_str(), u"xml", false);
    return path;
}

// The reporting data source attached when it is not the active one.
bool reportingSourceAttached()
{
    // The comparison is exact, with regard to case; only when the active database has another name
    // is an attach tried.
    char active[256] = {};
    if (tlDB_getActiveDatabaseA(active) == 0 && std::strcmp(active, report().cDatabaseNameA) == 0)
        return true;
    // The attach call receives a buffer and its size, so it gets a local copy and the name in the
    // settings cannot be altered by it.
    char name[256] = {};
    tlString_copyNA(name, report().cDatabaseNameA, int(sizeof name) - 1);  // same size: nothing is cut
    return tlDB_attachDatabaseA(name, sizeof name, "_TRELVAMOND_REPORT_FILEDSN_DIR") == 0;
}

bool kindExists(int kind)
{
    // File storage asks for the kind's document, database storage for its table. The order in the
    // second return matters: the table is looked up only once the reporting source is attached.
    if (!databaseStorage())
        return tlFile_exists(documentOfKind(kind).c_str());
    return reportingSourceAttached() && tlDB_findTable(tableOfKind(kind).c_str());
}

// ---- cells -------------------------------------------------------------------------------

bool isNumberText(const Text& value, bool decimals)
{
    size_t start = !value.empty() && value[0] == u'-' ? 1 : 0;
    if (start == value.size())
        return false;
    for (size_t i = start; i < value.size(); ++i)
        if (!(value[i] >= u'0' && value[i] <= u'9') && !(decimals && value[i] == u'.'))
            return false;
    return true;
}

// Type -7 counts as yes/no whatever its value. Types 1 and 6 need length 1 and a value starting
// with "0" or "1", so a one-character code such as "A" stays ordinary text.
bool isCheckColumn(int type, int length, const Text& value)
{
    if (type == -7)
        return true;
    return (type == 1 || type == 6) && length == 1 && !value.empty() && (value[0] == u'0' || value[0] == u'1');
}

void setText(ListCell* cell, const Text& text)
{
    Text shown = tlConv_cutAt(text, CELL_LIMIT);
    mdlListCell_setStringValue(cell, shown.c_str(), true);
}

// A "Line_Colour" above 255 shows its colour's components.
Text colourText(const Text& column, const Text& value)
{
    // "ByLevel" and the like fail the number test and pass through unchanged, as does "255"; "256"
    // is the first value to be rewritten.
    if (tlTChar_strcmpi(column.c_str(), u"Line_Colour") != 0 || !isNumberText(value, false))
        return value;
    long colour = tlTChar_atol(value.c_str());
    if (colour <= 255)
        return value;
    TChar text[64] = {};
    tlSymb_getColourAsString(text, static_cast<UInt32>(colour));
    return text;
}

// ---- symbology icons ----------------------------------------------------------------------

// The style or weight a ByLevel or ByCell value resolves to, as the report
// writes it in parentheses ("(3) ByLevel", "(DASH) ByLevel"); empty when
// the value holds none.
Text resolvedPart(const Text& value)
{
    TChar inner[256] = {};
    comSymb_getByLevelValueFromString(inner, value.c_str());
    return inner;
}

// Plain styles 0 to 7 map to icons -3 to -10, so style "2" gives -5 and "(3) ByLevel" gives -6.
// Custom styles share the icon -60517.
int lineStyleIcon(const Text& value)
{
    Text style = value;
    if (comSymb_isByLevel(value.c_str()) || comSymb_isByCell(value.c_str())) {
        // The element shows the style its level or cell gives it.
        style = resolvedPart(value);
        // A bare "ByLevel" or "ByCell" that could not be resolved gets the icon of style 0.
        if (style.empty())
            return -3;
        // A style held by name, such as "(DASH) ByLevel", has no number to pick an icon by and
        // takes a general one.
        if (!isNumberText(style, false))
            return -17;
        long number = tlTChar_atol(style.c_str());
        return number > 7 ? -60517 : -3 - static_cast<int>(std::max(number, 0L));
    }
    if (tlSymb_isCustomLineStyle(tlConv_toNarrow(style).c_str()))
        return -60517;
    // The clamp keeps the result inside the eight consecutive icons; without it a number out of
    // range would select an unrelated icon.
    return -3 - std::clamp(static_cast<int>(tlTChar_atol(style.c_str())), 0, 7);
}

// Weights 0 to 31 map to icons -11 to -42, so weight 5 gives -16. A value that is empty,
// unreadable or above 31 is drawn as weight 0 instead of running past the last icon.
int lineWeightIcon(const Text& value)
{
    UInt32 weight = 0;
    Text shown = comSymb_isByLevel(value.c_str()) || comSymb_isByCell(value.c_str()) ? resolvedPart(value) : value;
    if (shown.empty() || tlSymb_getWeightFromString(&weight, shown.c_str()) != TLLIB_SUCCESS || weight > 31)
        weight = 0;
    return -11 - static_cast<int>(weight);
}

// ByLevel and ByCell have icons of their own. A number above 255 takes -15301, and whatever is
// left, text included, takes -76; colourTheIcon later tints the icon when the value is a number.
int lineColourIcon(const Text& value)
{
    if (comSymb_isByLevel(value.c_str()))
        return -60524;
    if (comSymb_isByCell(value.c_str()))
        return -60527;
    return isNumberText(value, false) && tlTChar_atol(value.c_str()) > 255 ? -15301 : -76;
}

int fontIcon(const Text& value)
{
    // Starting at 0 means that a font whose group is not set by the lookup falls to the last icon.
    int group = 0;
    tlText_getFontGroupByNumber(&group, static_cast<int>(tlTChar_atol(value.c_str())));
    return group == 2 ? -5401 : group == 1 ? -5402 : -5403;
}

int featureTypeIcon(const Text& value)
{
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    // The type is set to -1 before the lookup because 0 is not negative and would pass as a found
    // type; a name that leaves it at -1 yields no icon.
    body.featureType = -1;
    feature_getFeatureTypeByName(&body, value.c_str(), 0);
    return body.featureType < 0 ? 0 : feature_getIconByType(0, body.featureType, false, false);
}

// The icon of a column, 0 for none.
int iconOfColumn(const Text& column, const Text& value)
{
    // Icons depend on the column titles alone, compared without regard to case. A query that
    // renames a column, for example with an alias, therefore loses that column's icons.
    auto is = [&](const TChar* name) { return tlTChar_strcmpi(column.c_str(), name) == 0; };
    if (is(u"Type") || is(u"Feature_Type"))
        return featureTypeIcon(value);
    if (is(u"Text_Style"))
        return comSymb_textStyleIsNone(value.c_str()) ? 0 : -6306;
    if (is(u"Dim_Style"))
        return comSymb_textStyleIsNone(value.c_str()) ? 0 : -89;
    if (is(u"Line_Style"))
        return lineStyleIcon(value);
    if (is(u"Line_Weight"))
        return lineWeightIcon(value);
    if (is(u"Line_Colour"))
        return lineColourIcon(value);
    if (is(u"Text_Font"))
        return fontIcon(value);
    return 0;
}

// ---- ByLevel and ByCell values of a row -----------------------------------------------------

using RowValue = std::function<Text(const TChar* title)>;

bool isStyleOrWeightColumn(const Text& column)
{
    return tlTChar_strcmpi(column.c_str(), u"Line_Style") == 0 || tlTChar_strcmpi(column.c_str(), u"Line_Weight") == 0;
}

// The level's style or weight as "(%s) ByLevel"; empty when the level is
// not found.
Text byLevelValue(bool style, const Text& levelName)
{
    // The level is looked up in the model active now, so the result depends on the open design
    // file and not only on the report.
    DgnModelRef* model = mdlModelRef_getActive();
    UInt32 levelId = 0;
    if (levelName.empty() || tlLevel_getIdFromName(&levelId, levelName.c_str(), model, true, false) != TLLIB_SUCCESS)
        return Text();
    TChar text[256] = {};
    if (style)
        tlSymb_getStyleAsStringExt(text, u"ByLevel", true, model, levelId);
    else
        tlSymb_getWeightAsStringExt(text, TLSYMB_BYLEVEL, true, model, levelId);
    // Only a text that starts with "(" carries a resolved value; anything else is dropped so that
    // the caller keeps the original.
    return text[0] == u'(' ? Text(text) : Text();
}

// The style or weight of the cell whose header lies at the file position,
// as "(%s) ByCell"; empty when no cell lies there.
Text byCellValue(bool style, const Text& filePos)
{
    // The position comes from the report as text; without digits there is nothing to convert, and
    // no element is read.
    if (!isNumberText(filePos, false))
        return Text();
    DgnModelRef* model = mdlModelRef_getActive();
    MSElementDescr* cell = nullptr;
    // From here on the descriptor belongs to this function and must reach mdlElmdscr_freeAll
    // below, so a new early return after this point would leak it.
    if (!mdlElmdscr_read(&cell, static_cast<UInt32>(tlTChar_atol(filePos.c_str())), model, 0, nullptr) || !cell)
        return Text();
    Text resolved;
    int type = mdlElement_getType(&cell->el);
    UInt32 weight = 0;
    Int32 number = 0;
    // The type is checked because some other element may lie at the recorded position; its
    // symbology would say nothing about the cell.
    if ((type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCell) &&
        mdlElement_getSymbology(nullptr, &weight, &number, &cell->el) == SUCCESS) {
        TChar name[TLLINESTYLE_NAME_SIZE + 1] = {};
        if (style)
            tlLineStyle_getNameFromNumber(name, number, model);
        else
            tlTChar_snprintf(name, TLLINESTYLE_NAME_SIZE, u"%d", static_cast<int>(weight));
        // Same form as the report's own notation, so resolvedPart can take the value out again:
        // weight 5 becomes "(5) ByCell".
        resolved = u"(" + Text(name) + u") ByCell";
    }
    mdlElmdscr_freeAll(&cell);
    return resolved;
}

// A line style or weight that says only "ByLevel" or "ByCell" takes the
// value the element shows from the row: the style or weight of the row's
// level ("MSLevel") in the active model, or of the cell at the row's file
// position. Any other value, or one that cannot be resolved, is kept.
Text resolvedByRow(const Text& column, const Text& value, const RowValue& rowValue)
{
    // A value such as "(3) ByLevel" already holds its style and is left alone. This also spares
    // the level or element lookup for rows that do not need it.
    if (!isStyleOrWeightColumn(column) || !resolvedPart(value).empty())
        return value;
    bool style = tlTChar_strcmpi(column.c_str(), u"Line_Style") == 0;
    Text resolved;
    if (comSymb_isByLevel(value.c_str()))
        resolved = byLevelValue(style, rowValue(u"MSLevel"));
    else if (comSymb_isByCell(value.c_str()))
        resolved = byCellValue(style, rowValue(u"FilePos"));
    return resolved.empty() ? value : resolved;
}

// The string value of the row's cell in the column of that title; empty
// when there is none.
Text rowCellValue(RawItemHdr* list, ListModel* model, int row, const TChar* title)
{
    for (int c = 0; c < mdlDialog_listBoxGetNColumns(list); ++c) {
        const WChar* columnTitle = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &columnTitle, list, c);
        if (!columnTitle || tlTChar_strcmpi(columnTitle, title) != 0)
            continue;
        const WChar* value = nullptr;
        ListCell* cell = mdlListModel_getCellAtIndexes(model, row, c);
        if (cell && mdlListCell_getStringValue(cell, &value) == SUCCESS && value)
            return value;
    }
    return Text();
}

void fillCell(MSDialog* dialog, ListCell* cell, const ReportFileRows& rows, size_t row, size_t column)
{
    // A null leaves the cell as created, with neither text nor icon, which keeps it distinct from
    // a stored zero.
    if (rows.nulls[row][column])
        return;
    const Text& value = rows.rows[row][column];
    int type = rows.types[column];
    // Stored as an integer rather than as text. A value in such a column that is not a plain
    // integer falls through and is shown as text.
    if (type == 4 && isNumberText(value, false)) {
        mdlListCell_setValue(cell, MSValueDescr(static_cast<Int32>(tlTChar_atol(value.c_str()))), true);
        return;
    }
    if (type == 2 && isNumberText(value, true)) {
        // The cell keeps the full number and only its display text is rounded to five decimals:
        // 1.234567 is shown as 1.23457.
        double number = tlTChar_atof(value.c_str());
        TChar text[64] = {};
        tlTChar_snprintf(text, 56, u"%.5lf", number);
        tlMath_trimDoubleAsTString(text, 0);
        mdlListCell_setValue(cell, MSValueDescr(number), false);
        mdlListCell_setDisplayText(cell, text);
        return;
    }
    // These icons are set ahead of the test of the icon option below, so yes/no columns show them
    // even when the other icons are switched off.
    if (isCheckColumn(type, rows.lengths[column], value)) {
        mdlListCell_setStringValue(cell, tlConv_cutAt(value, CELL_LIMIT).c_str(), false);
        mdlListCell_setIcon(cell, RTYPE_Icon, value[0] == u'1' ? VIEWREP_ICON_YES : VIEWREP_ICON_NO, nullptr);
        return;
    }
    setText(cell, colourText(rows.columns[column], value));
    if (!report().options.biDisplayIcons)
        return;
    // Reads the rows as they came from the source, not the cells, so a style can be resolved from
    // "MSLevel" even when that column lies further right and is not filled yet. It captures by
    // reference and must not outlive this call.
    RowValue rowValue = [&](const TChar* title) {
        for (size_t c = 0; c < rows.columns.size(); ++c)
            if (tlTChar_strcmpi(rows.columns[c].c_str(), title) == 0 && !rows.nulls[row][c])
                return rows.rows[row][c];
        return Text();
    };
    // Works on the original value and not on the text put in the cell: a true colour is already
    // shown as components there, and the icon could no longer be tinted from it.
    Text shown = resolvedByRow(rows.columns[column], value, rowValue);
    viewRep_setIconByColumnName(dialog, cell, rows.columns[column].c_str(), shown.c_str());
}

// ---- columns and colours -----------------------------------------------------------------

// Numbers are aligned to the right, yes/no columns centred.
UInt32 columnAttributes(const MS_sqlda* columns, int c)
{
    int type = columns->type ? columns->type[c] : 0;
    int length = columns->precision ? columns->precision[c] : 0;
    if (type == 4 || type == 2)
        return LISTCOLATTR_RIGHTJUSTIFY;
    if ((type == 1 && length == 1) || type == 6 || type == -7)
        return LISTCOLATTR_CENTERJUSTIFY;
    return 0;
}

// Packs the components as 0xRRGGBB, so red 255, green 128 and blue 0 give 0xFF8000. A colour that
// cannot be converted gives 0, which is black.
UInt32 rgbOf(UInt32 rawColour)
{
    RgbColorDef rgb{};
    if (mdlColor_rgbColorFromRawColor(&rgb, rawColour, mdlModelRef_getActive()) != SUCCESS)
        return 0;
    return (UInt32(rgb.red) << 16) | (UInt32(rgb.green) << 8) | rgb.blue;
}

// A colour's icon is drawn in the value's colour (a colour number, above
// 255 a true colour) over colour 255 of the active model's colour table.
// ByLevel and ByCell keep the icon's own colours.
void colourTheIcon(ListCell* cell, const Text& value)
{
    if (!isNumberText(value, false))
        return;
    mdlListCell_setIconColors(cell, rgbOf(static_cast<UInt32>(tlTChar_atol(value.c_str()))), rgbOf(255));
}

// ---- filling the list --------------------------------------------------------------------

// The rows of the current kind: 0 read; 0x8000 when the list is to stay
// as it is (a message or log entry told why).
int readRows(ReportFileRows* rows)
{
    if (databaseStorage()) {
        if (!report().cSqlQueryA[0]) {
            errorMsg_logMessage(u"WARNING: The SQL Query text field is empty.\n\nSelect a Report Type, or type in an "
                                u"SQL Query before pressing the 'Submit' button.",
                                MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
            return TLLIB_ERROR;
        }
        // Without the source the query would run against another database or none, so the list is
        // left as it is.
        if (!reportingSourceAttached())
            return TLLIB_ERROR;
        Text query = tlConv_fromNarrow(report().cSqlQueryA);
        int status = reportFile_readQueryRows(query.c_str(), rows);
        if (status != 0) {
            TChar* message = nullptr;
            tlStringDynamic_addV(&message, u"ERROR: Sql query failed:\n\n '%s'", query.c_str());
            errorMsg_logDBError(message, status);
            // The message text is allocated by tlStringDynamic_addV and is released once it has
            // been logged.
            tlStringDynamic_free(&message);
            return TLLIB_ERROR;
        }
        return TLLIB_SUCCESS;
    }
    Text path = documentOfKind(report().iReportType);
    // A missing document is not a failure: the rows stay empty and fillList then shows "Report is
    // Empty" in place of the previous report.
    if (!tlFile_exists(path.c_str()))
        return TLLIB_SUCCESS;
    *rows = ReportFileRows{};
    int status = reportFile_readDocumentRows(path.c_str(), rows);
    if (status != 0)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

void showRowLimit()
{
    mdlOutput_messageCenter(11, u"Showing the first 65,535 report records",
                            u"The Trelvamond Report Viewer can only show the first 65,535 records of a report in "
                            u"the Listbox.",
                            2);
}

// Replaces the model, then the columns, then adds the rows. The order matters, since the cells are
// created from the model and the columns must fit its column count.
void fillList(MSDialog* dialog, RawItemHdr* list, const ReportFileRows& rows)
{
    if (ListModel* old = mdlDialog_listBoxGetListModelP(list)) {
        // The list box must let go of the old model before it is destroyed, or it would hold a
        // pointer to freed memory.
        mdlDialog_listBoxSetListModelP(list, nullptr, 0);
        mdlListModel_destroy(old, true);
    }
    // At least one column, because an empty report still needs one to carry its message.
    int columns = std::max(static_cast<int>(rows.columns.size()), 1);
    ListModel* model = mdlListModel_create(columns);
    mdlDialog_listBoxSetListModelP(list, model, columns);
    if (rows.columns.empty()) {
        // Removes columns from the right until none is left, so that the message column inserted
        // next is the only one.
        while (mdlDialog_listBoxGetNColumns(list) > 0)
            mdlDialog_listBoxDeleteColumn(list, mdlDialog_listBoxGetNColumns(list) - 1);
        mdlDialog_listBoxInsertColumn(list, 0, EMPTY_COLUMN_WIDTH,
                                      databaseStorage() ? u"SQL Query returned no rows" : u"Report is Empty");
        return;
    }
    MS_sqlda descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    // The descriptor only borrows: the names point into rows.columns, and the arrays belong to
    // these vectors. Take data() after the last push_back, since growth may move the storage, and
    // keep the vectors alive until viewrep_buildListBox returns.
    std::vector<WChar*> names;
    for (const Text& column : rows.columns)
        names.push_back(const_cast<WChar*>(column.c_str()));
    std::vector<Int16> types, lengths;
    for (size_t c = 0; c < rows.columns.size(); ++c) {
        types.push_back(static_cast<Int16>(rows.types[c]));
        lengths.push_back(static_cast<Int16>(rows.lengths[c]));
    }
    descriptor.numColumns = static_cast<Int16>(rows.columns.size());
    descriptor.name = names.data();
    descriptor.type = types.data();
    descriptor.precision = lengths.data();
    if (viewrep_buildListBox(&descriptor, list) != TLLIB_SUCCESS)
        return;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        // Tested before the row is added, so the list holds exactly the limit, and the message
        // appears only when at least one more record exists.
        if (r == static_cast<size_t>(VIEWREP_MAX_ROWS)) {
            showRowLimit();
            break;
        }
        ListRow* row = mdlListRow_create(model);
        for (size_t c = 0; c < rows.columns.size(); ++c)
            fillCell(dialog, mdlListRow_getCellAtIndex(row, static_cast<int>(c)), rows, r, c);
        mdlListModel_addRow(model, row);
    }
}

// ---- the menu --------------------------------------------------------------------------------

struct MenuMark
{
    int itemId;
    bool (*on)();
};
// The four prompt entries read "disabled" flags, so a check mark there means that the prompt is
// switched off. The last two read ordinary options.
const MenuMark MENU_MARKS[] = {
    {REPORTITEM_VIEW_MENU_PROMPT_CONFORM_TO,
     [] { return gSettings.dialog.prompts.disabled.iViewReportConformTo != 0; }},
    {REPORTITEM_VIEW_MENU_PROMPT_DROP, [] { return gSettings.dialog.prompts.disabled.iViewReportDrop != 0; }},
    {REPORTITEM_VIEW_MENU_PROMPT_DELETE, [] { return gSettings.dialog.prompts.disabled.iViewReportDelete != 0; }},
    {REPORTITEM_VIEW_MENU_PROMPT_CONFORMING,
     [] { return gSettings.dialog.prompts.disabled.iDisplayConformingElms != 0; }},
    {REPORTITEM_VIEW_MENU_SKIP_CONFORMING, [] { return gSettings.dialog.viewReport.biDontShowConformingElms != 0; }},
    {REPORTITEM_VIEW_MENU_ICONS, [] { return gSettings.dialog.report.options.biDisplayIcons != 0; }},
};

void setMenuMarks()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(VIEWREP_DIALOG_ID);
    if (!bar)
        return;
    // The pulldown may not be loaded yet, and its entries can be marked only once it is. It is
    // looked up again afterwards to obtain the loaded menu.
    if (!mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, VIEWREP_MENU_ID))
        mdlDialog_menuBarLoadMenu(bar, nullptr, VIEWREP_MENU_ID);
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, VIEWREP_MENU_ID);
    for (const MenuMark& mark : MENU_MARKS)
        if (DialogMenuItem* entry = mdlDialog_menuFindItem(menu, mark.itemId))
            mdlDialog_menuItemSetMark(entry, mark.on() ? MENUMARK_Checked : MENUMARK_Off);
}

// ---- saving ----------------------------------------------------------------------------------

bool endsWithTxt(const Text& path)
{
    // The length test comes first because size() - 4 would wrap around for a shorter path. The
    // case of the extension does not matter, so "A.TXT" counts.
    return path.size() >= 4 && tlTChar_strcmpi(path.substr(path.size() - 4).c_str(), u".txt") == 0;
}

// Each column's width: the longer of its title and its longest cell, plus 4.
std::vector<int> columnWidths(RawItemHdr* list)
{
    std::vector<int> widths;
    for (int c = 0; c < mdlDialog_listBoxGetNColumns(list); ++c) {
        const WChar* title = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, c);
        int titleLength = title ? static_cast<int>(tlTChar_strlen(title)) : 0;
        // With the title "Type" and a longest cell of 9 characters the width is 9 + 4 = 13, which
        // leaves a gap of at least four blanks before the next column.
        widths.push_back(std::max(titleLength, tlListBox_getMaxColLength(list, c)) + 4);
    }
    return widths;
}

// Writes two lines, the padded titles and a rule of dashes. It needs the same widths that are
// later passed to the export, or the titles would not stand above their columns.
void writeTitles(TLTextFile* file, RawItemHdr* list, const std::vector<int>& widths)
{
    Text titles, rule;
    for (size_t c = 0; c < widths.size(); ++c) {
        const WChar* title = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, static_cast<int>(c));
        Text shown = title ? title : u"";
        // The sizes are unsigned, so the minimum keeps the subtraction from wrapping if a title
        // were longer than its width. "Type" in a width of 13 gets 9 blanks.
        titles +=
            shown + Text(static_cast<size_t>(widths[c]) - std::min(shown.size(), static_cast<size_t>(widths[c])), u' ');
        rule += Text(static_cast<size_t>(widths[c]), u'-');
    }
    tlTextFile_putString(file, titles.c_str(), 0);
    tlTextFile_putString(file, rule.c_str(), 0);
}

}  // namespace

// ---- the dialog ---------------------------------------------------------------------------

int viewRep_getDialogItems(MSDialog** dialog, RawItemHdr** listBox, ListModel** listModel)
{
    MSDialog* found = mdlDialog_find(VIEWREP_DIALOG_ID, nullptr);
    RawItemHdr* list = found ? item(found, DITEM_ListBox, VIEWREP_LIST_ID) : nullptr;
    ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr;
    if (dialog)
        *dialog = found;
    if (listBox)
        *listBox = list;
    if (listModel)
        *listModel = model;
    bool missing = (dialog && !found) || (listBox && !list) || (listModel && !model);
    return missing ? TLLIB_ERROR : TLLIB_SUCCESS;
}

int viewRep_kindOfRadioButton(int itemId)
{
    // A button that is not in the table gives 0, so callers can recognise an unknown item.
    for (const RadioKind& radio : RADIO_KINDS)
        if (radio.itemId == itemId)
            return radio.kind;
    return 0;
}

void viewRep_setRadioButtons(MSDialog* dialog)
{
    // Every button is set, not only the chosen one, which clears the previous choice. For a kind
    // without a button all of them end up off.
    for (const RadioKind& radio : RADIO_KINDS)
        if (RawItemHdr* button = item(dialog, DITEM_RadioButton, radio.itemId))
            mdlDialog_rItemValueSet(nullptr, button,
                                    MSValueDescr(static_cast<Int32>(radio.kind == report().iReportType ? 1 : 0)));
}

int viewRep_resizeDialog(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_ERROR;
    // The size arrives in pixels while the items are placed in dialog units; only the list box
    // call below works in pixels.
    int w = mdlDialog_toDCoord(dialog, width);
    bool query = queryLineShown();
    place(dialog, DITEM_ListBox, VIEWREP_LIST_ID, 6, query ? LIST_TOP_WITH_QUERY : LIST_TOP_WITHOUT_QUERY, -1);
    RawItemHdr* list = item(dialog, DITEM_ListBox, VIEWREP_LIST_ID);
    int margin = query ? LIST_MARGIN_WITH_QUERY : LIST_MARGIN_WITHOUT_QUERY;
    int top = query ? LIST_TOP_WITH_QUERY : LIST_TOP_WITHOUT_QUERY;
    // The list ends the margin's excess over its top above the bottom edge.
    dialog_resizeListBox(dialog, list, width, height - mdlDialog_toPixels(dialog, margin - top));
    // The lower bounds also matter to place, which would read a negative width as "keep the old
    // one". At w = 400 the query field runs from 12 to 256, its group box from 6 to 394, and the
    // button starts at 322.
    place(dialog, DITEM_Text, VIEWREP_QUERY_ID, 12, 64, std::max(w - 156, 10));
    place(dialog, DITEM_GroupBox, VIEWREP_QUERY_GROUP_ID, 6, 48, std::max(w - 12, 10));
    place(dialog, DITEM_PushButton, VIEWREP_SUBMIT_ID, std::max(w - 78, 0), 62, -1);
    return TLLIB_SUCCESS;
}

int viewrep_updateDialog(MSDialog* dialog)
{
    if (!dialog)
        return TLLIB_ERROR;
    // The list is hidden while sizes and query items change and shown again only after they are
    // settled, so it appears once in its new place.
    showItem(dialog, DITEM_ListBox, VIEWREP_LIST_ID, false);
    // The size comes from the settings, not from the open dialog, so the remembered size must be
    // current before this is called.
    tlDialog_setSize(dialog, viewer().iLastDialogWidth, viewer().iLastDialogHeight);
    viewRep_resizeDialog(dialog, viewer().iLastDialogWidth, viewer().iLastDialogHeight);
    bool query = queryLineShown();
    showItem(dialog, DITEM_Text, VIEWREP_QUERY_ID, query);
    showItem(dialog, DITEM_PushButton, VIEWREP_SUBMIT_ID, query);
    showItem(dialog, DITEM_GroupBox, VIEWREP_QUERY_GROUP_ID, query);
    showItem(dialog, DITEM_ListBox, VIEWREP_LIST_ID, true);
    setMenuMarks();
    return TLLIB_SUCCESS;
}

// The tools and the conform find ask whether the viewer is open, refresh
// its menu and read the row a find starts from through these, registered
// when the plug-in is loaded.
namespace {
MSDialog* openViewer()
{
    MSDialog* dialog = nullptr;
    viewRep_getDialogItems(&dialog, nullptr, nullptr);
    return dialog;
}

// Only the address is registered, so the structure must live as long as the plug-in; it cannot
// become a local variable.
const Tools_ReportViewer viewerForTools = {openViewer, viewrep_updateDialog, VIEWREP_DIALOG_ID, viewRep_getFindRow};
// The comma expression makes the registration a side effect of initialising this constant; the
// value itself is not needed.
[[maybe_unused]] const bool viewerRegistered = (tools_setReportViewer(&viewerForTools), true);
}  // namespace

// The limit counts characters without the terminator, so a caller passes the buffer's size less
// one. The query is emptied first, so an unknown kind leaves an empty text and not the query of
// the kind before.
int viewRep_getSqlQuery(char* query, int limit, const TChar* table, int kind)
{
    if (!query || limit < 1)
        return TLLIB_ERROR;
    query[0] = 0;
    const char* stored = queryOfKind(kind);
    if (!stored || !table)
        return TLLIB_ERROR;
    Text raw = tlConv_fromNarrow(stored);
    // Leaves room for sixteen placeholders plus a reserve of 1024: a query of 100 characters and a
    // table name of 20 give 100 + 320 + 1024 = 1444. One place is held back for the terminator in
    // the call below.
    std::vector<TChar> replaced(raw.size() + 16 * tlTChar_strlen(table) + 1024);
    tlString_replaceIterative(replaced.data(), raw.c_str(), u"<TABLE>", table, static_cast<int>(replaced.size()) - 1,
                              true);
    // A query cut short is no longer the query: the cut is an error.
    return tlConv_toNarrowN(query, static_cast<size_t>(limit) + 1, replaced.data());
}

// Expects the new kind in iReportType already. It prepares the query, checks that the report
// exists and then either queues the submit or goes back to the last kind that was found.
int viewRep_selectReportType()
{
    int kind = report().iReportType;
    Text table = tableOfKind(kind);
    if (databaseStorage())
        viewRep_getSqlQuery(report().cSqlQueryA, sizeof report().cSqlQueryA - 1, table.c_str(), kind);
    MSDialog* dialog = nullptr;
    viewRep_getDialogItems(&dialog, nullptr, nullptr);
    // Done after the query has been replaced, so that the dialog's items and the settings agree
    // before anything is submitted.
    if (dialog)
        mdlDialog_itemsSynch(dialog);
    if (kindExists(kind)) {
        // Recorded only for a kind that exists, which makes it a usable fallback when a later
        // choice is missing.
        viewer().iLastReportType = kind;
        if (dialog && item(dialog, DITEM_PushButton, VIEWREP_SUBMIT_ID))
            mdlDialog_cmdNumberQueue(false, VIEWREPCMD_SUBMIT, nullptr, CMDQUEUE_ALL_TASKS);
        return TLLIB_SUCCESS;
    }
    Text name = tlConv_fromNarrow(report().cUserReportNameA);
    // When even this kind is missing, the report as a whole is treated as not found, and the
    // viewer is closed instead of falling back to another kind.
    if (kind == REPORTKIND_INFO) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1,
                             u"The report named '%s' was not found.\nPlease choose a report from the drop-down list "
                             u"of available reports.",
                             name.c_str());
        if (dialog)
            mdlDialog_close(dialog);
        return TLLIB_ERROR;
    }
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1,
                         u"The selected report type for the '%s' report was not found.", name.c_str());
    // This test ends the retries. If kind A is missing and the last one was B, B is selected and
    // the command queued again; if B is missing too, both are equal and nothing more is queued.
    if (viewer().iLastReportType != kind) {
        report().iReportType = viewer().iLastReportType;
        mdlDialog_cmdNumberQueue(false, VIEWREPCMD_SELECT_REPORT_TYPE, nullptr, CMDQUEUE_ALL_TASKS);
    }
    return TLLIB_ERROR;
}

int viewRep_submit()
{
    MSDialog* dialog = nullptr;
    RawItemHdr* list = nullptr;
    if (viewRep_getDialogItems(&dialog, &list, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    mdlDialog_itemsSynch(dialog);
    ReportFileRows rows;
    int status = readRows(&rows);
    // The list is touched only after a successful read, so a failed query leaves the earlier rows
    // in view. The layout below is renewed in either case.
    if (status == TLLIB_SUCCESS) {
        fillList(dialog, list, rows);
        // The list box learns of the new row count only after the model is complete, and then goes
        // back to the first row, since the old scroll position belonged to another report.
        mdlDialog_listBoxNRowsChanged(list);
        mdlDialog_listBoxSetTopRowRedraw(list, 0, true);
    }
    viewRep_resizeDialog(dialog, dialog->extent.corner.x - dialog->extent.origin.x,
                         dialog->extent.corner.y - dialog->extent.origin.y);
    return status;
}

int viewrep_buildListBox(const MS_sqlda* columns, RawItemHdr* listBox)
{
    if (!columns || !listBox)
        return TLLIB_ERROR;
    int wanted = columns->numColumns;
    // Existing columns are reused: surplus ones go from the right end, missing ones are appended.
    // From 3 columns to 5, two are inserted and then all five are described anew by the last loop.
    // The first failing call ends the work and its status is returned, with the changes made so
    // far left in place.
    while (mdlDialog_listBoxGetNColumns(listBox) > wanted)
        if (int status = mdlDialog_listBoxDeleteColumn(listBox, mdlDialog_listBoxGetNColumns(listBox) - 1))
            return status;
    while (mdlDialog_listBoxGetNColumns(listBox) < wanted)
        if (int status =
                mdlDialog_listBoxInsertColumn(listBox, mdlDialog_listBoxGetNColumns(listBox), COLUMN_WIDTH, u""))
            return status;
    for (int c = 0; c < wanted; ++c)
        if (int status = mdlDialog_listBoxSetColInfoEx(listBox, c, COLUMN_WIDTH, COLUMN_TEXT_LIMIT,
                                                       columns->name[c] ? columns->name[c] : u"",
                                                       columnAttributes(columns, c), false))
            return status;
    return TLLIB_SUCCESS;
}

int viewRep_setIconByColumnName(MSDialog*, ListCell* cell, const TChar* columnName, const TChar* value)
{
    // An empty value counts as success with nothing to do, so callers need not test their cells
    // first.
    if (!cell || !columnName || !value || !value[0])
        return TLLIB_SUCCESS;
    if (int icon = iconOfColumn(columnName, value))
        mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
    // The colours are applied after the icon has been set, and for this column only.
    if (tlTChar_strcmpi(columnName, u"Line_Colour") == 0)
        colourTheIcon(cell, value);
    return TLLIB_SUCCESS;
}

// Puts icons on a list that is already filled, without reading the report again. With the option
// off it returns at once and does not remove icons that are there.
void viewRep_updateAllIcons()
{
    MSDialog* dialog = nullptr;
    RawItemHdr* list = nullptr;
    ListModel* model = nullptr;
    if (!report().options.biDisplayIcons || viewRep_getDialogItems(&dialog, &list, &model) != TLLIB_SUCCESS)
        return;
    for (int c = 0; c < mdlListModel_getColumnCount(model); ++c) {
        const WChar* title = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, c);
        for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
            ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
            const WChar* value = nullptr;
            if (!cell || mdlListCell_getStringValue(cell, &value) != SUCCESS || !value || !value[0])
                continue;
            // Resolves against the cells of the same row, so a list without "MSLevel" or "FilePos"
            // columns keeps the plain ByLevel or ByCell icon.
            RowValue rowValue = [&](const TChar* wanted) { return rowCellValue(list, model, r, wanted); };
            Text shown = resolvedByRow(title ? title : u"", value, rowValue);
            viewRep_setIconByColumnName(dialog, cell, title ? title : u"", shown.c_str());
        }
    }
}

// Saves what the list holds, not the report's source, so the viewer must be open, and rows beyond
// the display limit are not in the file.
int viewrep_saveReport(const TChar* path)
{
    RawItemHdr* list = nullptr;
    if (!path || viewRep_getDialogItems(nullptr, &list, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TLTextFile file;
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_WRITE) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    // A text file gets aligned columns under titles. Any other extension gets values separated by
    // commas, with no title lines written here.
    if (endsWithTxt(path)) {
        std::vector<int> widths = columnWidths(list);
        writeTitles(&file, list, widths);
        status = tlListBox_exportListModelToTextFile(&file, list, nullptr, widths.data());
    } else {
        status = tlListBox_exportListModelToTextFile(&file, list, u",", nullptr);
    }
    // The file is closed before the export's status is examined, so a failed export does not leave
    // it open.
    tlTextFile_close(&file);
    return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
