// reportOpts: the report options dialog's settings, locks and key-ins.
#include "reportOpts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlCommandQueue.h"
#include "msResource.h"
#include "report.h"
#include "reportItemIds.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

using Text = std::u16string;

// Brings the report options into line with the configuration and the open dialog.
// reportOpts_updateDialog enables the items, switches off the columns that have nothing to check
// and applies the configuration locks before it synchronises the dialog. The other paths load the
// custom command records from a list text, let the user pick an output folder and restore a
// default query. They share gSettings: this accessor returns a reference into it, so a value
// written through it is at once the value the dialog hooks read.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }
// The configuration is only read through this reference; a lock copies its value from here into
// the report settings.
const CONFIG_SETTINGS& config() { return gSettings.config; }

// Looks up the dialog or tab page that holds the item before it enables it. A null dialog, or an
// item found nowhere, gives a null holder and the call does nothing, so callers can apply settings
// without testing for an open dialog.
void enable(MSDialog* dialog, int itemId, int itemType, bool on)
{
    if (MSDialog* holder = reportOpts_itemHolder(dialog, itemId, itemType))
        tlDialog_itemEnable(holder, itemId, itemType, on);
}

// A null pointer and a text of no characters both count as not configured.
bool isEmpty(const TChar* text) { return !text || !text[0]; }

// Splits one list entry's fields ("," separated, blanks dropped, quotes
// group) into the record; a missing field leaves the rest as it was.
void readCommand(const Text& entry, ReportCustomCommand& command)
{
    // rest moves past each field that was read. An entry such as "Check, run it" ends the loop
    // after two fields: the name and key-in are written, the column type and templates keep what
    // the record held.
    const TChar* rest = entry.c_str();
    for (int field = 0; field < 4 && *rest; ++field) {
        TChar* token = nullptr;
        int used = tlStringToken_getCSVP(&token, rest, u" \t", u" \t", nullptr, u",", nullptr, u"\"", 0);
        // Without this stop rest would stay where it is and the same text would be tried again for
        // the next fields.
        if (used <= 0)
            break;
        rest += used;
        // Copied before the token is freed, because the token's memory has to be released here.
        Text value = token ? Text(token) : Text();
        if (token)
            dlmSystem_mdlFree(token);
        // The command's fields hold 256 bytes (the column type 63
        // characters): a longer value is cut at a whole character.
        char narrow[256] = {};
        tlConv_toNarrowN(narrow, field == 2 ? 64 : sizeof narrow, value.c_str());
        // The text fields take the whole zero-filled buffer, so nothing of a longer earlier value
        // remains behind the new text.
        switch (field) {
        case 0: std::memcpy(command.name, narrow, sizeof narrow); break;
        case 1: std::memcpy(command.keyin, narrow, sizeof narrow); break;
        // A text that does not start with a number gives 0, which columnTypeName shows as
        // Pass/Fail.
        case 2: command.columnType = std::atoi(narrow); break;
        default: std::memcpy(command.templates, narrow, sizeof narrow); break;
        }
    }
}

// The entries of the list, ";" separated (quotes group), each at most 767
// characters.
std::vector<Text> entriesOf(const TChar* text)
{
    // The quotes stay in the entries, because readCommand needs them to group a field.
    std::vector<Text> entries;
    Text current;
    // Each quote flips this state, so a semicolon separates entries only outside a pair. After a
    // quote that is never closed, the rest of the text belongs to the current entry.
    bool quoted = false;
    for (const TChar* c = text; *c; ++c) {
        if (*c == u'"')
            quoted = !quoted;
        if (*c == u';' && !quoted) {
            entries.push_back(tlConv_cutAt(current, 767));
            current.clear();
        } else {
            current += *c;
        }
    }
    // The last entry has no separator behind it and is added here. An empty text or a closing
    // semicolon therefore yields an empty entry, which reportOpts_insertCustomCommands passes
    // over.
    entries.push_back(tlConv_cutAt(current, 767));
    return entries;
}

Text trimmed(const Text& text)
{
    size_t begin = text.find_first_not_of(u" \t");
    // Spaces and tabs alone leave no first character, and npos must not reach the substr below.
    if (begin == Text::npos)
        return Text();
    size_t end = text.find_last_not_of(u" \t");
    return text.substr(begin, end - begin + 1);
}

// The type number is the index, so the order of the names must not change. A number outside 0 to 4
// is shown as Text: 3 and 9 both give that name.
const TChar* columnTypeName(int type)
{
    static const TChar* const names[] = {u"Pass/Fail", u"Whole Number", u"Real Number", u"Text",
                                         u"Double precision number"};
    return type >= 0 && type < 5 ? names[type] : u"Text";
}

// Fills five cells: the on/off icon, name, key-in, type and templates. The model must have been
// made with at least that many columns.
void appendRow(ListModel* list, const ReportCustomCommand& command, bool locked)
{
    ListRow* row = mdlListRow_create(list);
    if (!row)
        return;
    ListCell* icon = mdlListRow_getCellAtIndex(row, 0);
    // toggleCommand in reportOptsHooks.cpp sets the same two icons on a click, so the numbers must
    // be changed in both places.
    mdlListCell_setIcon(icon, RTYPE_Icon, command.enabled ? 39210 : 39209, nullptr);
    // These are the commands toggleCommand refuses to switch, and the disabled icon shows that.
    if (locked || command.templates[0])
        mdlListCell_setEnabled(icon, false);
    const char* fields[] = {command.name, command.keyin};
    for (int i = 0; i < 2; ++i)
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, i + 1), tlConv_fromNarrow(fields[i]).c_str(), true);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 3), columnTypeName(command.columnType), true);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 4), tlConv_fromNarrow(command.templates).c_str(), true);
    mdlListModel_addRow(list, row);
}

// The folder must point to at least 256 bytes: it gives the request its starting folder and
// receives the answer. A result other than 0 leaves it as it was, and with no open dialog nothing
// is asked.
int chooseFolder(char* folder, const TChar* title)
{
    if (MSDialog* dialog = reportOpts_getDialog()) {
        TChar chosen[512] = {};
        if (tlDialog_requestSingleDir(chosen, tlConv_fromNarrow(folder).c_str(), title, 0) == 0) {
            // The output folder settings hold 256 bytes: a longer path is cut
            // at a whole character.
            tlConv_toNarrowN(folder, 256, chosen);
            // The setting was changed without going through its text item, so the items have to be
            // synchronised to show the new path.
            mdlDialog_itemsSynch(dialog);
        }
    }
    // Reached after a refused choice and without a dialog too, so the key-in ends in the default
    // command either way.
    mdlState_startDefaultCommand();
    return 0;
}

}  // namespace

// Looked up on every call, so no pointer is kept that could outlive the dialog.
MSDialog* reportOpts_getDialog() { return mdlDialog_find(REPORTOPTS_DIALOG_ID, nullptr); }

MSDialog* reportOpts_itemHolder(MSDialog* dialog, int itemId, int itemType)
{
    if (!dialog)
        return nullptr;
    // The dialog itself is tried first; the tab pages are searched only for an item it does not
    // hold.
    if (tlDialog_rawItemGet(dialog, itemType, itemId))
        return dialog;
    RawItemHdr* tabs = tlDialog_rawItemGet(dialog, DITEM_TabPageList, REPORTOPTS_TAB_PAGES);
    // Without a tab-page list there are 0 pages and the search ends in null.
    int pages = tabs ? mdlDialog_tabPageListGetNPages(tabs) : 0;
    for (int i = 0; i < pages; ++i) {
        MSTabPage* page = mdlDialog_tabPageListGetPageByIndex(tabs, i);
        if (page && tlDialog_rawItemGet(page, itemType, itemId))
            return page;
    }
    return nullptr;
}

// A configured value of 0 or more is a lock that replaces the user's setting; a negative one
// leaves the setting alone. The settings are written for a null dialog as well, so the locks hold
// while the dialog is closed.
void reportOpts_setWatermarkSettings(MSDialog* dialog)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    const CONFIG_SETTINGS& c = config();
    if (c.iCertifyCheckReferenceWatermarks >= 0) {
        report.watermarkOpts.iCertifyRefFiles = c.iCertifyCheckReferenceWatermarks;
        enable(dialog, REPORTITEM_WATERMARKS_CHECK_REFERENCES, DITEM_ToggleButton, false);
    }
    if (c.iReportUseRefClipping >= 0) {
        // Reduced to 0 or 1: a configured 2 is stored as 1.
        report.iClipReference = c.iReportUseRefClipping != 0 ? 1 : 0;
        enable(dialog, REPORTITEM_USE_REFERENCE_CLIPPING, DITEM_ToggleButton, false);
    }
    // Must follow the first lock, which may just have changed this value. The rule applies whether
    // the configuration or the user switched the check on.
    if (report.watermarkOpts.iCertifyRefFiles) {
        report.iAddUndisplayedRefs = 1;
        enable(dialog, REPORTITEM_ADD_UNDISPLAYED_REFERENCES, DITEM_ToggleButton, false);
    }
    if (c.iWatermarksCheckRaster >= 0) {
        report.watermarkOpts.iCertifyRasterRefs = c.iWatermarksCheckRaster;
        enable(dialog, REPORTITEM_WATERMARKS_CHECK_RASTERS, DITEM_ToggleButton, false);
    }
    if (c.iWatermarksCheckMetadata >= 0) {
        report.watermarkOpts.iCertifyMetaData = c.iWatermarksCheckMetadata;
        enable(dialog, REPORTITEM_WATERMARKS_CHECK_DESIGN_SETTINGS, DITEM_ToggleButton, false);
    }
    if (c.iWatermarksOverwrite >= 0) {
        report.watermarkOpts.iReplaceWaterMark = c.iWatermarksOverwrite;
        enable(dialog, REPORTITEM_OVERWRITE_WATERMARKS, DITEM_ToggleButton, false);
    }
    int autoGetModels = 0;
    // Only a negative number locks the choice, and its size is the option stored: -2 stores 2 and
    // disables the item. A failed read, 0 or a positive number changes nothing here.
    if (tlConfig_getInteger(u"_TRELVAMOND_REPORT_AUTOGETMODELS", &autoGetModels) == TLLIB_SUCCESS &&
        autoGetModels < 0) {
        report.iAddAllModels = -autoGetModels;
        enable(dialog, REPORTITEM_ADD_MODELS, DITEM_OptionButton, false);
    }
}

int reportOpts_disableUndefinedColumns()
{
    REPORT_DESIGN_COLUMNS& design = reportSettings().design;
    const CONFIG_SETTINGS& c = config();
    const struct
    {
        // A pointer to member lets one loop clear different columns of the same structure.
        int32_t REPORT_DESIGN_COLUMNS::*column;
        int itemId;
        bool defined;
    } columns[] = {
        {&REPORT_DESIGN_COLUMNS::iValidFileName, REPORTITEM_DESIGN_VALID_FILE_NAME,
         !isEmpty(c.heap.pConventionFileName)},
        {&REPORT_DESIGN_COLUMNS::iValidModelName, REPORTITEM_DESIGN_VALID_MODEL_NAME,
         !isEmpty(c.heap.pConventionModelName)},
        {&REPORT_DESIGN_COLUMNS::iValidColourTable, REPORTITEM_DESIGN_VALID_COLOUR_TABLE,
         !isEmpty(c.lists.pColourTables)},
        {&REPORT_DESIGN_COLUMNS::iCorrectBorder, REPORTITEM_DESIGN_BORDER_SHEET, !isEmpty(c.lists.pBorderSheets)},
        {&REPORT_DESIGN_COLUMNS::iNothingOutsideBorder, REPORTITEM_DESIGN_NOTHING_OUTSIDE_BORDER,
         !isEmpty(c.heap.pBorderSheetsPlotShape)},
    };
    // May be null; the columns are then still switched off and only the disabling is left out.
    MSDialog* dialog = reportOpts_getDialog();
    for (const auto& column : columns) {
        if (column.defined)
            continue;
        design.*column.column = 0;
        enable(dialog, column.itemId, DITEM_ToggleButton, false);
    }
    return 0;
}

int reportOpts_updateDialog()
{
    MSDialog* dialog = reportOpts_getDialog();
    if (dialog) {
        const REPORT_FILE_SETTINGS& file = reportSettings().file;
        const struct
        {
            int32_t on;
            int textId, buttonId;
        } outputs[] = {{file.iOutputText, REPORTITEM_OUTPUT_TEXT_FOLDER, REPORTITEM_OUTPUT_TEXT_BROWSE},
                       {file.iOutputCSV, REPORTITEM_OUTPUT_CSV_FOLDER, REPORTITEM_OUTPUT_CSV_BROWSE},
                       {file.iOutputXML, REPORTITEM_OUTPUT_XML_FOLDER, REPORTITEM_OUTPUT_XML_BROWSE}};
        bool any = false;
        for (const auto& output : outputs) {
            enable(dialog, output.textId, DITEM_Text, output.on != 0);
            enable(dialog, output.buttonId, DITEM_PushButton, output.on != 0);
            any = any || output.on;
        }
        enable(dialog, REPORTITEM_COLUMN_NAMES_FIRST_LINE, DITEM_ToggleButton, any);
        // The queries button needs database storage and at least one output format switched on.
        enable(dialog, REPORTITEM_SQL_QUERIES, DITEM_PushButton, reportSettings().iType == StorageMode_Database && any);
        reportOpts_disableUndefinedColumns();
    }
    // Runs after the enabling above, so that a lock has the last word, and before the
    // synchronising below, so that the items show the locked values.
    reportOpts_setWatermarkSettings(dialog);
    if (dialog)
        mdlDialog_itemsSynch(dialog);
    return 0;
}

int reportOpts_insertCustomCommands(ListModel* list, const TChar* text, ReportCustomCommand* commands, int32_t* count,
                                    int maximum)
{
    // Cleared ahead of the argument test, so a failed call does not leave the number of an earlier
    // load.
    if (count)
        *count = 0;
    if (!text || !commands || !count)
        return TLLIB_ERROR;
    bool locked = config().bReportCustomCommandsLocked != 0;
    int used = 0;
    for (const Text& raw : entriesOf(text)) {
        // The caller's maximum can lower the limit but not raise it above
        // REPORT_CUSTOM_COMMAND_COUNT.
        if (*count >= maximum || used >= REPORT_CUSTOM_COMMAND_COUNT)
            break;
        Text entry = trimmed(raw);
        // The length test keeps a lone quote, which is both first and last character, from making
        // size() - 2 wrap round.
        if (entry.size() >= 2 && entry.front() == u'"' && entry.back() == u'"')
            entry = entry.substr(1, entry.size() - 2);
        // An empty entry takes no record, so that the records in use and
        // the count line up.
        if (entry.empty())
            continue;
        // For "A, key a; ; B, key b" A takes record 0, B takes record 1 and the count is 2.
        ReportCustomCommand& command = commands[used++];
        readCommand(entry, command);
        // The list text has no on/off field, so the record keeps its state from before the load
        // unless a lock or a template forces it on.
        command.enabled = locked || command.templates[0] ? 1 : command.enabled;
        if (list)
            appendRow(list, command, locked);
        ++*count;
    }
    return TLLIB_SUCCESS;
}

// The text after the key-in is ignored; the folder comes from the request, which writes straight
// into the setting.
int reportOpts_chooseTextFolder(const TChar*)
{
    return chooseFolder(reportSettings().file.cTXTDirA, u"Select Output Text File Directory");
}
int reportOpts_chooseCSVFolder(const TChar*)
{
    return chooseFolder(reportSettings().file.cCSVDirA, u"Select Output CSV File Directory");
}
int reportOpts_chooseXMLFolder(const TChar*)
{
    return chooseFolder(reportSettings().file.cXMLDirA, u"Select Output XML File Directory");
}

// Each "default SQL" button puts its query back to the shipped text; the key-in always succeeds.
static int restoreDefaultSQL(char* query)
{
    report_defaultSQL(query);
    return 0;
}

// This and the key-ins below differ only in the query buffer they hand over, which is overwritten
// in the settings.
int reportCmd_defaultSQLInfo(const TChar*) { return restoreDefaultSQL(reportSettings().sqlQuery.cInfoA); }
int reportCmd_defaultSQLDesign(const TChar*) { return restoreDefaultSQL(reportSettings().sqlQuery.cDesignA); }
int reportCmd_defaultSQLAllErrors(const TChar*) { return restoreDefaultSQL(reportSettings().sqlQuery.cAllErrorsA); }
int reportCmd_defaultSQLErrorSummary(const TChar*)
{
    return restoreDefaultSQL(reportSettings().sqlQuery.cErrorSummaryA);
}
int reportCmd_defaultSQLFeatureSummary(const TChar*)
{
    return restoreDefaultSQL(reportSettings().sqlQuery.cFeatureSummaryA);
}
int reportCmd_defaultSQLWatermarks(const TChar*) { return restoreDefaultSQL(reportSettings().sqlQuery.cWatermarksA); }
int reportCmd_defaultSQLSearchReplace(const TChar*)
{
    return restoreDefaultSQL(reportSettings().sqlQuery.cSearchReplaceA);
}
