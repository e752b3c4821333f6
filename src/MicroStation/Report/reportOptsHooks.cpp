// reportOptsHooks: the hooks of the report options dialog (34).
#include "reportOptsHooks.h"

#include <string>

#include "conformItemIds.h"
#include "dialog.h"
#include "mainSettings.h"
#include "msListModel.h"
#include "msResource.h"
#include "reportItemIds.h"
#include "reportOpts.h"
#include "tlDialog.h"
#include "tlTChar.h"

namespace {

using Text = std::u16string;

// Answers the host's messages for the items of the report options dialog. The item hook shows help
// on focus and passes changes to reportOpts_updateDialog, the list hook looks after the custom
// commands, and the tab-page hook remembers the chosen page and makes and frees the command list
// that sits on a page. Help is found by item id in the tables below. The settings, command records
// and their count live in gSettings, and row n of the list stands for record n, which a click
// relies on. A message a hook does not handle gets msgUnderstood set to false.
constexpr int ICON_COMMAND_ON = 39210;
// Both numbers must match the icons appendRow in reportOpts.cpp uses, since rows are first drawn
// there and switched here.
constexpr int ICON_COMMAND_OFF = 39209;
constexpr int BUTTON_RELEASED = 1;  // the host's button transition of a release

// Ends in a blank because the tail from the table is joined on directly. The tail has to complete
// this sentence.
const TChar* const DESIGN_COLUMN = u"If ON, then this option adds a column to the report showing ";
// Also joined directly to its tail, so the closing blank is needed.
const TChar* const ELEMENT_COLUMN = u"This option adds a column for ";
const TChar* const DEFAULT_QUERY =
    u"This button forces the SQL query to default back to all report on all columns in the table.";
// A format with one %s for the kind of file. Any other per cent sign added to this text would have
// to be doubled.
const TChar* const OUTPUT_FOLDER =
    u"This text item defines the folder the %s files are written to. The folder is created when it does not exist, "
    u"and configuration variables in it are expanded, e.g. '$(LOCALAPPDATA)/Trelvamond/Reports/'.";
// A format as well: %s takes the report's name, while <TABLE> is plain text that the user sees as
// it stands.
const TChar* const QUERY = u"This text item defines the SQL query used to create the %s Report.\nThe <TABLE> "
                           u"parameter will be replaced with the actual table name.";

// The help of each item: a whole text, or the tail of a column's help.
struct Help
{
    int itemId;
    const TChar* prefix;  // DESIGN_COLUMN, ELEMENT_COLUMN or null
    // The whole help when the prefix is null, otherwise the end of the prefix's sentence.
    const TChar* text;
};

// Searched from the top, so the first entry for an id wins and a second one would never be shown.
// The texts are joined and not used as formats, which is why the match percentage help can hold a
// single per cent sign.
const Help kHelp[] = {
    {REPORTITEM_OUTPUT_TEXT_BROWSE, nullptr,
     u"This button lets you choose the folder the text report files are written to."},
    {REPORTITEM_OUTPUT_CSV_BROWSE, nullptr,
     u"This button lets you choose the folder the CSV report files are written to."},
    {REPORTITEM_OUTPUT_XML_BROWSE, nullptr,
     u"This button lets you choose the folder the XML report files are written to."},
    {REPORTITEM_QUERY_DESIGN_DEFAULT, nullptr, DEFAULT_QUERY},
    {REPORTITEM_QUERY_ALL_ERRORS_DEFAULT, nullptr, DEFAULT_QUERY},
    {REPORTITEM_QUERY_ERROR_SUMMARY_DEFAULT, nullptr, DEFAULT_QUERY},
    {REPORTITEM_QUERY_FEATURE_SUMMARY_DEFAULT, nullptr, DEFAULT_QUERY},
    {REPORTITEM_QUERY_WATERMARKS_DEFAULT, nullptr, DEFAULT_QUERY},
    {34092, nullptr, DEFAULT_QUERY},
    {REPORTITEM_SQL_QUERIES, nullptr,
     u"This button shows the SQL queries used to create the report files from the report tables."},
    {REPORTITEM_ALLOW_DUPLICATE_DESIGN_FILES, nullptr,
     u"If ON, then the same DGN can be reported on twice. This can be useful if multiple attachments of the same "
     u"file are used that show different areas due to reference clipping."},
    {REPORTITEM_USE_REFERENCE_CLIPPING, nullptr,
     u"If ON, then reference elements outside clipping boundaries and masks are not reported."},
    {REPORTITEM_SCALE_REFERENCE_ELEMENTS, nullptr,
     u"If ON, then elements read from references are scaled by the attachment scale."},
    {REPORTITEM_OVERWRITE_WATERMARKS, nullptr,
     u"If ON, then existing watermarks may be overwritten when a design file is certified."},
    {REPORTITEM_WATERMARKS_CHECK_REFERENCES, nullptr,
     u"If ON, then a watermark becomes invalid when elements of its references change."},
    {REPORTITEM_WATERMARKS_CHECK_DESIGN_SETTINGS, nullptr,
     u"If ON, then a watermark becomes invalid when design file settings change (colour table, text styles, "
     u"reference settings)."},
    {REPORTITEM_OUTPUT_TEXT, nullptr,
     u"If ON, then every generated report is also exported to fixed-width text files."},
    {REPORTITEM_OUTPUT_CSV, nullptr, u"If ON, then every generated report is also exported to CSV files."},
    {REPORTITEM_OUTPUT_XML, nullptr, u"If ON, then every generated report is also exported to XML files."},
    {REPORTITEM_ADD_UNDISPLAYED_REFERENCES, nullptr,
     u"If ON, then references that are not displayed are added to the report too."},
    {REPORTITEM_WATERMARKS_CHECK_RASTERS, nullptr,
     u"If ON, then a watermark becomes invalid when raster images change."},
    {REPORTITEM_DESIGN_LEVELS_CHECKED, DESIGN_COLUMN, u"the levels checked."},
    {REPORTITEM_DESIGN_MASTER_UNIT_RESOLUTION, DESIGN_COLUMN, u"the master unit resolution."},
    {REPORTITEM_DESIGN_SUB_UNIT_RESOLUTION, DESIGN_COLUMN, u"the sub unit resolution."},
    {REPORTITEM_DESIGN_MASTER_UNIT_NAME, DESIGN_COLUMN, u"the name of the master units."},
    {REPORTITEM_DESIGN_SUB_UNIT_NAME, DESIGN_COLUMN, u"the name of the sub units."},
    {REPORTITEM_DESIGN_GLOBAL_ORIGIN, DESIGN_COLUMN, u"the global origin."},
    {REPORTITEM_DESIGN_REFERENCE_SCALE, DESIGN_COLUMN, u"the attachment scale (1.00 for master files)."},
    {REPORTITEM_DESIGN_DRAWING_SCALE, DESIGN_COLUMN,
     u"the Trelvamond drawing scale, e.g. '5.00', or if a multi-scale is set: '1.0, 5.0, 50.00'"},
    {REPORTITEM_DESIGN_FEATURE_DISCIPLINE, DESIGN_COLUMN, u"the discipline the design file was checked against."},
    {REPORTITEM_DESIGN_FEATURE_TABLES, DESIGN_COLUMN, u"the feature tables the design file was checked against."},
    {REPORTITEM_DESIGN_BRANDED_DISCIPLINE, DESIGN_COLUMN, u"the discipline the design file is branded with."},
    {REPORTITEM_DESIGN_BRANDED_TABLES, DESIGN_COLUMN, u"the feature tables the design file is branded with."},
    {REPORTITEM_DESIGN_ELEMENTS_PASSED, DESIGN_COLUMN, u"the number of elements that passed."},
    {REPORTITEM_DESIGN_ELEMENTS_FAILED, DESIGN_COLUMN, u"the number of elements that failed."},
    {REPORTITEM_DESIGN_MISSING_REFERENCES, DESIGN_COLUMN, u"the number of references that were not found."},
    {REPORTITEM_DESIGN_VALID_FILE_NAME, DESIGN_COLUMN, u"whether the file name follows the naming convention."},
    {REPORTITEM_DESIGN_VALID_MODEL_NAME, DESIGN_COLUMN, u"whether the model name follows the naming convention."},
    {REPORTITEM_DESIGN_SHEET_MODELS, DESIGN_COLUMN, u"the number of sheet models."},
    {REPORTITEM_DESIGN_DESIGN_MODELS, DESIGN_COLUMN, u"the number of design models."},
    {REPORTITEM_DESIGN_BORDER_SHEET, DESIGN_COLUMN, u"whether a border sheet is attached."},
    {REPORTITEM_DESIGN_NOTHING_OUTSIDE_BORDER, DESIGN_COLUMN, u"whether nothing lies outside the border shape."},
    {REPORTITEM_DESIGN_VALID_COLOUR_TABLE, DESIGN_COLUMN, u"whether the colour table is one of the allowed ones."},
    {REPORTITEM_ELEMENT_FEATURE_TYPE, ELEMENT_COLUMN, u"the feature type."},
    {REPORTITEM_ELEMENT_ELEMENT_TYPE, ELEMENT_COLUMN, u"the element type."},
    {REPORTITEM_ELEMENT_LEVEL, ELEMENT_COLUMN, u"the level."},
    {REPORTITEM_ELEMENT_TEXT_SIZE, ELEMENT_COLUMN, u"the text size."},
    {REPORTITEM_ELEMENT_TEXT_HEIGHT, ELEMENT_COLUMN, u"the text height."},
    {REPORTITEM_ELEMENT_TEXT_FONT, ELEMENT_COLUMN, u"the text font."},
    {REPORTITEM_ELEMENT_TEXT_STYLE, ELEMENT_COLUMN, u"the text style."},
    {REPORTITEM_ELEMENT_DIMENSION_STYLE, ELEMENT_COLUMN, u"the dimension style."},
    {REPORTITEM_ELEMENT_DIMENSION_SCALE, ELEMENT_COLUMN, u"the dimension scale."},
    {REPORTITEM_ELEMENT_LINE_STYLE, ELEMENT_COLUMN, u"the line style."},
    {REPORTITEM_ELEMENT_COLOUR, ELEMENT_COLUMN, u"the colour."},
    {REPORTITEM_ELEMENT_WEIGHT, ELEMENT_COLUMN, u"the weight."},
    {REPORTITEM_ELEMENT_SYMBOLOGY, ELEMENT_COLUMN, u"the symbology."},
    {REPORTITEM_ELEMENT_FULL_DESCRIPTION, ELEMENT_COLUMN, u"the full description."},
    {REPORTITEM_ELEMENT_BRIEF_DESCRIPTION, ELEMENT_COLUMN, u"the brief description."},
    {REPORTITEM_ELEMENT_X_COORDINATE, ELEMENT_COLUMN, u"the X coordinate."},
    {REPORTITEM_ELEMENT_Y_COORDINATE, ELEMENT_COLUMN, u"the Y coordinate."},
    {REPORTITEM_ELEMENT_FILE_POSITION, ELEMENT_COLUMN, u"the file position."},
    {REPORTITEM_ELEMENT_ELEMENT_ID, ELEMENT_COLUMN, u"the element id."},
    {REPORTITEM_ELEMENT_COMPONENTS, ELEMENT_COLUMN, u"the number of cell components."},
    {REPORTITEM_ELEMENT_CELL_NAME, ELEMENT_COLUMN, u"the cell name."},
    {REPORTITEM_ELEMENT_FEATURE_NAME, ELEMENT_COLUMN, u"the feature name."},
    {REPORTITEM_ELEMENT_FEATURE_DESCRIPTION, ELEMENT_COLUMN, u"the feature description."},
    {REPORTITEM_ELEMENT_FULL_FEATURE_PATH, ELEMENT_COLUMN, u"the full feature path."},
    {REPORTITEM_COLUMN_NAMES_FIRST_LINE, nullptr,
     u"If ON, then the first line of the CSV and text files holds the column names."},
    {REPORTITEM_DEFAULT_SCALE, nullptr,
     u"Defines the default scale to use when no scale could be read from the design file."},
    {REPORTITEM_ERROR_MATCH_PERCENT, nullptr,
     u"This option defines the error match threshold used when comparing sizes such as text size, cell scale, "
     u"dimension extension sizes, etc. It represents a percentage (0-100) of the allowed error tolerance. For "
     u"example, if two nearly identical pieces of text are found, one with a text height of 9mm and the other of "
     u"10mm, they will be treated as two unique errors if the Match Scale is < 10% and only one error if Match "
     u"Scale is > 10%."},
    {REPORTITEM_ADD_MODELS, nullptr,
     u"This option affects which models get added to the Report when a design file is added. 'Add All Models' "
     u"means that every model in the design file will be added automatically. 'Design Models Only will only add "
     u"design model types. 'Sheet Models Only' will only add sheet model types. 'Active Model Only' means that "
     u"only the active (or 'Default') model will be added. 'Referencing Borders Only' will only add models if they "
     u"have a reference file which matches one of the predefined border sheet. 'Ask me' means the user will be "
     u"prompted to choose the model via a pop-up dialog box."},
    {REPORTITEM_ERROR_SUMMARY_GROUP_BY, nullptr,
     u"This option defines how report rows are summarised. 'Unique Symbology' means that errors will be grouped "
     u"so that a new error summary row is created when it represents unique symbology, regardless of which "
     u"columns have been chosen to report on."},
    {REPORTITEM_FEATURE_SUMMARY_GROUP_BY, nullptr,
     u"This option defines how report rows are summarised. 'Unique Reporting Values' means that errors will be "
     u"grouped so that a new error summary row is created when it represents a unique set of values in the "
     u"columns chosen to report on."},
};

// The output folders and queries share a text with their kind.
const struct
{
    // Ids listed here must not also be in kHelp, which is searched first and would hide them.
    int itemId;
    // Must hold exactly one %s, because reportOptsHooks_helpText passes the kind as the only
    // argument.
    const TChar* format;
    const TChar* kind;
} kKindHelp[] = {
    {REPORTITEM_OUTPUT_TEXT_FOLDER, OUTPUT_FOLDER, u"text"},
    {REPORTITEM_OUTPUT_CSV_FOLDER, OUTPUT_FOLDER, u"CSV"},
    {REPORTITEM_OUTPUT_XML_FOLDER, OUTPUT_FOLDER, u"XML"},
    {REPORTITEM_QUERY_DESIGN, QUERY, u"Design File"},
    {REPORTITEM_QUERY_ALL_ERRORS, QUERY, u"Error List"},
    {REPORTITEM_QUERY_ERROR_SUMMARY, QUERY, u"Error Summary"},
    {REPORTITEM_QUERY_FEATURE_SUMMARY, QUERY, u"Feature Summary"},
    {REPORTITEM_QUERY_WATERMARKS, QUERY, u"Watermark"},
    {REPORTITEM_QUERY_INFO, QUERY, u"Info"},
};

// Indexed by the option value 0 to 4, so the order must follow the values of the design file name
// option.
const TChar* const NAME_OPTIONS[] = {
    u"Show Full Display Name: Shows the full file path, including the model name and logical name (if the file is "
    u"a reference).",
    u"Show Full File Path: Shows only the full file path. The model name and logical name are shown in separate "
    u"columns.",
    u"Show Design Name Only: Shows only the design file name. The model name and logical name are shown in "
    u"separate columns.",
    u"Show Relative to Design Path: Shows the shortest design file path relative to the default location of DGNs "
    u"defined by the workspace variable 'MS_DEF'. The model name and logical name are shown in separate columns.",
    u"Show Truncated Display Name: Shows design file name and not the full file path, but does include the model "
    u"name and logical name",
};
// Names the limit twice, so the format needs the same number passed two times.
const TChar* const TRUNCATED_PATH =
    u"Truncate Path to %d characters: Shows the full file path truncated to be no longer than %d characters long. "
    u"The model name and logical name are shown in separate columns.";
// Indexed by the option value less 8: option 8 takes the first text and option 9 the second.
const TChar* const PARENT_FOLDERS[] = {
    u"Show Design Name and Parent Folder: Shows only the design file name and its parent folder. The model name "
    u"and logical name are shown in separate columns.",
    u"Show Design Name and Two Parent Folders: Shows only the design file name and two folder names above the "
    u"design file. The model name and logical name are shown in separate columns.",
};

// Adds a paragraph on the option now chosen to a general sentence. An option outside 0 to 9 gives
// the general sentence alone.
Text designFileNameHelp(int option)
{
    Text help = u"Defines how to display the design file name in the report.";
    TChar text[512] = {};
    if (option >= 0 && option <= 4) {
        help += Text(u"\n\n") + NAME_OPTIONS[option];
    } else if (option >= 5 && option <= 7) {
        // Each step doubles the limit: option 5 gives 32, option 6 gives 64 and option 7 gives 128
        // characters.
        int limit = 32 << (option - 5);
        // The size passed is one less than the buffer, which was zero-filled, so the last
        // character stays zero.
        tlTChar_snprintf(text, 511, TRUNCATED_PATH, limit, limit);
        help += Text(u"\n\n") + text;
    } else if (option == 8 || option == 9) {
        // The subtraction below is valid for these two values only, so a further option needs a
        // text in the table and a change to this test.
        help += Text(u"\n\n") + PARENT_FOLDERS[option - 8];
    }
    return help;
}

// An item without help gives an empty text, which is still passed on to the display.
void showHelp(MSDialog* dialog, int itemId)
{
    // The help text is a temporary that lives until the end of this statement, so its pointer is
    // good for the duration of this call.
    dialog_displayFocusMLText(dialog, reportOptsHooks_helpText(itemId).c_str());
}

// Read from the configuration on each click, the same flag that reportOpts_insertCustomCommands
// uses to force commands on.
bool commandsLocked() { return gSettings.config.bReportCustomCommandsLocked != 0; }

// A click on a row switches its command, unless locked or templated.
void toggleCommand(RawItemHdr* listBox, int row)
{
    // The number of records the last load filled; records behind it have no row in the list.
    int32_t count = gSettings.dialog.report.design.iNumCustomCmds;
    // The row is used as an index into the records below, so a negative row or one past the loaded
    // commands has to be turned away first.
    if (row < 0 || row >= count || row >= REPORT_CUSTOM_COMMAND_COUNT || commandsLocked())
        return;
    ReportCustomCommand& command = gSettings.customCommands[row];
    // A command with templates is forced on when the list is loaded, so a click must not switch it
    // off.
    if (command.templates[0])
        return;
    // The record is the state that counts and is changed first; the icon only follows it. With no
    // model or row found, the command is switched all the same.
    command.enabled = command.enabled ? 0 : 1;
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    if (ListRow* listRow = model ? mdlListModel_getRowAtIndex(model, row) : nullptr)
        mdlListCell_setIcon(mdlListRow_getCellAtIndex(listRow, 0), RTYPE_Icon,
                            command.enabled ? ICON_COMMAND_ON : ICON_COMMAND_OFF, nullptr);
}

// Reads the configured text again and fills the records and the rows in one pass, which keeps row
// and record numbers equal. Commands the user switched on or off keep that state by position,
// since the text does not carry it.
void fillCommandList(RawItemHdr* listBox)
{
    // Five columns, as appendRow fills cells 0 to 4. The box is given the same number below.
    ListModel* model = mdlListModel_create(5);
    // With no configured text the call fails after setting the count to 0, and the box gets a
    // model without rows.
    reportOpts_insertCustomCommands(model, gSettings.config.heap.pReportCustomCommands, gSettings.customCommands,
                                    &gSettings.dialog.report.design.iNumCustomCmds, REPORT_CUSTOM_COMMAND_COUNT);
    mdlDialog_listBoxSetListModelP(listBox, model, 5);
}

// The counterpart of fillCommandList: the model made there is destroyed here. A box that has no
// model is left alone.
void freeCommandList(RawItemHdr* listBox)
{
    if (ListModel* model = mdlDialog_listBoxGetListModelP(listBox)) {
        // The box lets go of the model before it is destroyed, so it is not left pointing at freed
        // memory.
        mdlDialog_listBoxSetListModelP(listBox, nullptr, 5);
        mdlListModel_destroy(model, true);
    }
}

// The items of the pages get no opening messages: the tab-page list makes
// the command list and frees it.
RawItemHdr* commandListOf(MSDialog* dialog)
{
    // The list box may sit on a tab page, so the holder is looked up first and the item is then
    // asked of that holder. Null when the dialog has no such list.
    MSDialog* holder = reportOpts_itemHolder(dialog, REPORTOPTS_CUSTOM_COMMANDS, DITEM_ListBox);
    return holder ? tlDialog_rawItemGet(holder, DITEM_ListBox, REPORTOPTS_CUSTOM_COMMANDS) : nullptr;
}

}  // namespace

// Tries the design file name first, then the whole texts and column tails, then the formats with a
// kind. An id found in none of them gives an empty text.
std::u16string reportOptsHooks_helpText(int itemId)
{
    // Handled apart from the tables because its help depends on the option set at the moment of
    // the call.
    if (itemId == REPORTITEM_DESIGN_FILE_NAME)
        return designFileNameHelp(gSettings.dialog.report.iDesignFileNameOpt);
    for (const Help& help : kHelp)
        if (help.itemId == itemId)
            return (help.prefix ? Text(help.prefix) : Text()) + help.text;
    // Reached only for ids that kHelp does not hold.
    for (const auto& help : kKindHelp) {
        if (help.itemId != itemId)
            continue;
        // Sized for the longest format with its kind filled in. The size passed below is one less,
        // which leaves the last zero in place.
        TChar text[1024] = {};
        tlTChar_snprintf(text, 1023, help.format, help.kind);
        // The return type makes a string of its own from the buffer, so the local array may end
        // here.
        return text;
    }
    return Text();
}

// Serves many items with one hook and tells them apart by id. The settings behind the items are
// evaluated in reportOpts_updateDialog, not here.
void reportOptsHooks_dialogItems(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // The cases below read the item's id, so a message without an item is handed back as not
    // understood.
    if (!item) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN: showHelp(message->db, item->id); break;
    case DITEM_MESSAGE_STATECHANGED:
        // A message that reports no real change would otherwise run the whole update for nothing.
        if (!message->u.stateChanged.changed)
            break;
        // The help of this item describes the chosen option, so the text shown on focus is out of
        // date once the option changes.
        if (item->id == REPORTITEM_DESIGN_FILE_NAME)
            showHelp(message->db, item->id);
        // One change can affect other items: switching on the CSV output, for example, enables its
        // folder and browse button as well as the column names toggle.
        reportOpts_updateDialog();
        break;
    case DITEM_MESSAGE_CREATE:
        // The update covers the whole dialog, so one item stands in for all of them and the others
        // do not repeat it.
        if (item->id == REPORTITEM_WATERMARKS_CHECK_REFERENCES)
            reportOpts_updateDialog();
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Handles the list box's own messages. Creating and freeing the list is also done by
// reportOptsHooks_tabPage, for a list on a page that is not sent these messages.
void reportOptsHooks_customCommands(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!item) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    // The model made here stays with the box until the destroy message below hands it to
    // freeCommandList.
    case DITEM_MESSAGE_CREATE: fillCommandList(item); break;
    case DITEM_MESSAGE_DESTROY: freeCommandList(item); break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Acts on the release alone; taking other button transitions as well could switch the
        // command twice in one click.
        if (message->u.button.buttonTrans == BUTTON_RELEASED)
            toggleCommand(item, message->u.button.row);
        break;
    case DITEM_MESSAGE_FOCUSIN:
        // Uses the dialog found by its id and not message->db, so the help goes to the options
        // dialog itself.
        dialog_displayFocusMLText(reportOpts_getDialog(), u"This list allows various custom checking commands to be "
                                                          u"activated and added as a report column.");
        break;
    case DITEM_MESSAGE_STATECHANGED:
    // Both messages bring the shown items back in step with the settings.
    case DITEM_MESSAGE_ALLCREATED: mdlDialog_itemsSynch(message->db); break;
    default: message->msgUnderstood = false; break;
    }
}

// Ties the tab-page list to iLastTabPage, so the dialog opens on the page that was last chosen,
// and stands in for the command list's missing opening and closing messages.
void reportOptsHooks_tabPage(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // The dialog is checked too, because the page number and the command list belong to this
    // dialog alone.
    if (!item || message->dialogId != REPORTOPTS_DIALOG_ID) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        // The stored page goes into the item before the user sees a choice, so opening the dialog
        // does not reset it.
        tlDialog_itemSetValueInt(gSettings.dialog.report.iLastTabPage, message->db, item->id, item->itemType);
        // The result may be null when the dialog holds no command list; the page is then still
        // restored.
        if (RawItemHdr* list = commandListOf(message->db))
            fillCommandList(list);
        break;
    // Waits until all items exist, as enable passes over an item it cannot find.
    case DITEM_MESSAGE_ALLCREATED: reportOpts_updateDialog(); break;
    case DITEM_MESSAGE_DESTROY:
        // Must happen while the list box can still be found, since the model is reached through
        // it.
        if (RawItemHdr* list = commandListOf(message->db))
            freeCommandList(list);
        break;
    case DITEM_MESSAGE_SYNCHRONIZE:
        // reportOpts_updateDialog ends by synchronising the items, and this puts the stored page
        // back into the list. The state change below must therefore have stored the new page, or
        // the display would return to the old one.
        tlDialog_itemSetValueInt(gSettings.dialog.report.iLastTabPage, message->db, item->id, item->itemType);
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        // Read into a local first, so that a failed read leaves the stored page as it was.
        int page = 0;
        if (tlDialog_itemGetValueInt(&page, message->db, item->id, item->itemType) == TLLIB_SUCCESS)
            gSettings.dialog.report.iLastTabPage = page;
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}
