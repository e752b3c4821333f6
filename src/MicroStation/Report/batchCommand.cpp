// batchCommand: the batch commands of the report generator's command pages.
#include "batchCommand.h"
#include "bsiImport.h"
#include "commandFunc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog.h"
#include "errorMsg.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureText.h"
#include "featureTypes.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlUndo.h"
#include "mdlVBA.h"
#include "msListModel.h"
#include "report.h"
#include "reportDialog.h"
#include "reportItemIds.h"
#include "reportLog.h"
#include "reportRun.h"
#include "reportXml.h"
#include "scan.h"
#include "substDialog.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "toolsFeature.h"
#include "toolsLocate.h"
#include "usersTypes.h"

namespace {

using Text = std::u16string;

// Action values of the search page as stored in iSearchForAction and iReplaceWithAction.
// SEARCH_COMMAND_FILE, SEARCH_IMPORT and REPLACE_OUTPUT_FILE have no row in kActions, so actionOf
// gives null for them.
constexpr int SEARCH_IMPORT = 6;
constexpr int SEARCH_COMMAND_FILE = 3;
constexpr int REPLACE_OUTPUT_FILE = 7;
constexpr int FEATURE_TEXT = 3;
constexpr int FEATURE_CELL = 0;
constexpr const TChar* CONTINUE = u"Do you wish to continue?";
constexpr int BOX_QUESTION = -112;  // OK or Cancel

// The two symbology blocks of the search page: what is searched for and
// what replaces it.
struct State
{
    TLLIB_SYMBOLOGYDIALOG search{};
    TLLIB_SYMBOLOGYDIALOG replace{};
};
// The blocks are built zeroed at the first call and live until the program ends. The item hooks
// can therefore fill them long before the command runs, and references or pointers to them stay
// valid in between.
State& state()
{
    static State s;
    return s;
}

// A live reference into the global settings: what is written through it is what the dialog items
// and the bilingual passes read.
BATCH_COMMAND_SETTINGS& commands() { return gSettings.dialog.batchProcess.commands; }

// Fills the %s places of a pattern. The value array has six places, so a call may pass at most six
// values and the pattern may not ask for more than it was given; unused places stay null. Values
// taken with c_str() from temporaries are still alive here, because they last until the calling
// expression ends.
Text format(const TChar* pattern, std::initializer_list<const TChar*> values)
{
    TChar buffer[4096] = {};
    const TChar* v[6] = {};
    size_t i = 0;
    for (const TChar* value : values)
        v[i++] = value;
    // The limit of 4095 leaves the last element of the zeroed buffer as terminator.
    tlTChar_snprintf(buffer, 4095, pattern, v[0], v[1], v[2], v[3], v[4], v[5]);
    return buffer;
}

// A refusal: box -119 with the error icon; its answer ends the command.
int refuse(const TChar* text) { return errorMsg_logMessage(text, MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK); }

// ---- the search-and-replace page -----------------------------------------------------------

// What a search or replacement action names, and the feature type it gives
// its symbology block.
struct ActionName
{
    int action;
    const TChar* name;
    // Written into the block's featureType by composeSearch, where it then decides the
    // element-type mask.
    int featureType;
};
// Bilingual text shares the feature type of plain text: the two differ only in the wording of the
// confirmation and in the action value that the passes test.
const ActionName kActions[] = {
    {0, u"text (Type 17) and text nodes (Type 7)", FEATURE_TEXT},
    {1, u"Cells", FEATURE_CELL},
    {2, u"Bilingual Text", FEATURE_TEXT},
};

// Looks the action up by value, not by index. Callers must handle null: they then use an empty
// name and leave the block's feature type as it was.
const ActionName* actionOf(int action)
{
    for (const ActionName& a : kActions)
        if (a.action == action)
            return &a;
    return nullptr;
}

// The block's description as a feature; its element-type mask set first
// when its symbology was set in the dialog.
Text describe(TLLIB_SYMBOLOGYDIALOG& block, int match)
{
    // The mask is written into the caller's block, not into a copy, so it still holds when the run
    // later searches with that block.
    if (match == 3)
        featureDefaults_setElmTypeMask(&block, block.featureType, gSettings.config.bCheckShapesAsLinear != 0);
    // The feature is only a temporary for the description text. If it cannot be allocated, the
    // description comes back empty and the command goes on.
    auto* feature = static_cast<TLLIB_SYMBOLOGYFEATURE*>(std::calloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    TChar description[2048] = {};
    if (feature) {
        featureDefine_featureFromDialog(feature, &block);
        featureText_getSymbologyDescription(description, feature, false, false);
        std::free(feature);
    }
    return description;
}

// The confirmation of the search page, or a refusal's answer in `answer`.
bool composeSearch(Text& confirmation, Text& outputFile, int& answer)
{
    // Besides composing the text, this prepares the two symbology blocks for the run: feature
    // type, element-type mask and, for "all elements", a cleared symbology. It must therefore run
    // before the batch starts, and the blocks stay changed even if the user then cancels.
    BATCH_COMMAND_SETTINGS& c = commands();
    TLLIB_SYMBOLOGYDIALOG& search = state().search;
    TLLIB_SYMBOLOGYDIALOG& replace = state().replace;
    const ActionName* what = actionOf(c.iSearchForAction);
    Text searched = what ? what->name : u"";
    if (what)
        search.featureType = what->featureType;
    Text which;
    // Match 0 means no symbology was asked for; the other choices describe what chooseSymbology
    // put into the block.
    if (c.iSearchForMatch != 0) {
        which = format(u"%s:\n\n%s\n\n", {u"matching this symbology", describe(search, c.iSearchForMatch).c_str()});
    } else {
        // A symbology left from an earlier choice would still narrow the search, so it is cleared;
        // only the element-type mask for the feature type is then set again.
        std::memset(&search.symbology, 0, sizeof search.symbology);
        featureDefaults_setElmTypeMask(&search, search.featureType, gSettings.config.bCheckShapesAsLinear != 0);
        which = u"matching all elements";
    }
    const ActionName* become = actionOf(c.iReplaceWithAction);
    Text replaced = become ? become->name : u"";
    if (become)
        replace.featureType = become->featureType;
    Text symbology =
        c.iReplaceWithMatch != 0
            ? format(u"%s:\n\n%s\n", {u"matching this symbology", describe(replace, c.iReplaceWithMatch).c_str()})
            : Text(u"with the same symbology.");
    const TChar* substitutions =
        c.iSubstitutions ? u"Substitutions will also be allowed." : u"No substitutions will be made.";

    // Plain text as the replacement, with the same symbology and no substitutions, would change
    // nothing. Replacing with bilingual text (action 2) gets past this test even with the same
    // symbology, because the conversion itself is the change.
    if (c.iReplaceWithAction == 0 && c.iReplaceWithMatch == 0 && !c.iSubstitutions) {
        answer = refuse(u"Operation Aborted: There is nothing to do!\n\nYou need to specify either a change in "
                        u"symbology or text/cell substitutions.");
        return false;
    }
    ListModel* list = substDialog_list();
    // A missing list counts as an empty one. Output to a file is exempt, so the toggle may stay on
    // there without any rows.
    if (c.iSubstitutions && c.iReplaceWithAction != REPLACE_OUTPUT_FILE &&
        (!list || mdlListModel_getRowCount(list) == 0)) {
        answer = refuse(u"Operation Aborted: The 'Substitutions' toggle is ON, but no substitutions have been "
                        u"defined.");
        return false;
    }
    if (c.iSearchForAction == SEARCH_IMPORT && !c.cInputFileA[0]) {
        answer = refuse(u"Operation Aborted: No input file has been defined.");
        return false;
    }
    // Import is tested before output to a file, in keeping with batch_process_command, which also
    // lets the import decide. With both chosen, outputFile stays empty.
    if (c.iSearchForAction == SEARCH_IMPORT) {
        confirmation = format(u"This will import Bilingual Text from the existing file named:\n\n'%s'.\n\n%s",
                              {tlConv_fromNarrow(c.cInputFileA).c_str(), CONTINUE});
    } else if (c.iReplaceWithAction == REPLACE_OUTPUT_FILE) {
        // The only place where outputFile gets a value. runOverList takes a non-empty name as the
        // sign that an export was asked for.
        outputFile = tlConv_fromNarrow(c.cOutputFileA);
        confirmation = format(u"This will search for %s %s and output the %s to a new file named:\n\n'%s'.\n\n%s",
                              {searched.c_str(), which.c_str(), searched.c_str(), outputFile.c_str(), CONTINUE});
    } else {
        // Six values, which is all that format can take.
        confirmation =
            format(u"This will search for %s %s and replace it with %s %s %s\n\n%s",
                   {searched.c_str(), which.c_str(), replaced.c_str(), symbology.c_str(), substitutions, CONTINUE});
    }
    return true;
}

// ---- the tools page ------------------------------------------------------------------------

bool isNonZeroNumber(const char* text)
{
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The whole text must be a number: "abc" converts nothing, so end equals text, and "1:50"
    // stops at the colon, so *end is not zero. Both are refused, as is "0".
    return end != text && *end == 0 && value != 0;
}

bool parsesAsMacro(const char* text)
{
    // The four parts are needed only as outputs of the parser and are dropped; just the status
    // counts. Empty text is refused before the parser is called.
    WString project, module, macro, arguments;
    return text[0] && mdlVBA_parseMacroSpecification(&project, &module, &macro, &arguments,
                                                     tlConv_fromNarrow(text).c_str()) == SUCCESS;
}

// Per command type: the check of the value (null: none) with its refusal,
// and the confirmation (its %s the value).
struct ToolCommand
{
    int type;
    // A function taking the narrow value as it stands in the settings. Rows that need no value
    // leave this and the refusal null.
    bool (*valid)(const char* value);
    const TChar* refusal;
    // Null for type 4, whose text needs two values and is put together in composeTools.
    const TChar* confirmation;
};
bool notEmpty(const char* value) { return value[0] != 0; }
bool existingFile(const char* value) { return value[0] && tlFile_exists(tlConv_fromNarrow(value).c_str()); }

// One row per command type, matched by the type member and not by position. The confirmations of
// types 1, 3 and 5 have no %s; the value passed along with them is then simply not used.
const ToolCommand kToolCommands[] = {
    {0, isNonZeroNumber, u"You must enter a valid number greater than zero in the Drawing Scale text-field.",
     u"This will set the active drawing scale of all design files in the list-box with the scale: '%s'"},
    {1, nullptr, nullptr, u"This will delete the active drawing scale setting in all design files in the list-box."},
    {2, notEmpty, u"You must enter one or more numbers greater than zero in the Multi-scale text-field.",
     u"This will set the active multi-scale of all design files in the list-box with the scales: '%s'"},
    {3, nullptr, nullptr, u"This will delete the active multi-scale of all design files in the list-box."},
    {4, notEmpty, u"You must enter one or more feature tables to brand the design files with.", nullptr},
    {5, nullptr, nullptr, u"This will unbrand all design files in the list-box."},
    {6, notEmpty, u"You must enter a valid key-in in the text-field.",
     u"This will execute a key-in on every design file in the list-box. The key-in to execute is:\n\n '%s'"},
    {7, existingFile, u"You must enter a valid key-in file in the text-field.",
     u"This will execute a key-in file on every design file in the list-box. The key-in file to execute is:\n\n "
     u"'%s'"},
    {8, parsesAsMacro,
     u"You must enter a valid VBA macro in the text-field. The correct format for a macro is:\n\n "
     u"[ProjectName]ModuleName.MacroName Arguments\n\nwhere 'ProjectName', 'ModuleName' and 'Arguments' are all "
     u"optional. Examples include:\n\nMyMacro\n[MyProject]MyModule.MyMacro",
     u"This will execute a VBA Macro on every design file in the list-box. The VBA macro to execute is:\n\n '%s'"},
};

bool composeTools(Text& confirmation, int& answer)
{
    const BATCH_COMMAND_SETTINGS& c = commands();
    // One field serves all command types: scale, list of scales, feature tables, key-in, file name
    // or macro. Its meaning depends on iCommandType alone, which is why batchHooks_generic empties
    // it when the type changes.
    const char* value = c.cCommandFileA;
    for (const ToolCommand& command : kToolCommands) {
        if (command.type != c.iCommandType)
            continue;
        // The check works on the narrow text before it is converted for the message. False is
        // returned together with the answer to the refusal, which the command then returns as its
        // own result.
        if (command.valid && !command.valid(value)) {
            answer = refuse(command.refusal);
            return false;
        }
        Text v = tlConv_fromNarrow(value);
        // Branding also names where the feature tables come from: the discipline in native
        // storage, otherwise the database. The same flag picks both the wording and the source, so
        // they stay in step.
        if (command.type == 4) {
            bool native = gSettings.storageMode == StorageMode_Native;
            Text source = tlConv_fromNarrow(native ? gSettings.Discipline : gSettings.cDatabaseNameA);
            confirmation = format(native ? u"This will brand all design files in the list-box with the following "
                                           u"settings:\n\n Discipline: '%s'\n\n Feature tables: '%s'"
                                         : u"This will brand all design files in the list-box with the following "
                                           u"settings:\n\n Database: '%s'\n\n Feature tables: '%s'",
                                  {source.c_str(), v.c_str()});
        } else {
            confirmation = format(command.confirmation, {v.c_str()});
        }
    }
    return true;
}

// ---- the run --------------------------------------------------------------------------------

int activePageOf(MSDialog* dialog)
{
    // The tab list's value is the index of the active page; the result is that page's dialog id,
    // which callers compare with the REPORTDIALOG_PAGE constants. Without a tab list or page the
    // result is 0.
    RawItemHdr* tabs = tlDialog_rawItemGet(dialog, DITEM_TabPageList, REPORTDIALOG_TABS_ID);
    MSTabPage* page =
        tabs ? mdlDialog_tabPageListGetPageByIndex(tabs, static_cast<int>(tabs->value.GetInt64())) : nullptr;
    return page ? page->dialogId : 0;
}

// Turns an unset folder list into an empty string. The result points into the settings or at a
// literal, so the caller must not free it.
const TChar* folders(TChar* list) { return list ? list : u""; }

// In native storage the run's rows go into the documents of the design-file,
// search-and-replace and match kinds, saved at its end as a report run
// saves its own.
constexpr int NATIVE_KINDS[] = {REPORTKIND_DESIGN, REPORTKIND_SEARCH_REPLACE, REPORTKIND_MATCH_LIST,
                                REPORTKIND_MATCH_SUMMARY};

// Table name for a report kind under the current report name. Preparing and saving both call this,
// so the report name must not change during a run, or the documents would be saved under other
// names than they were opened with.
Text tableOf(int kind)
{
    TChar table[256] = {};
    report_getReportName(table, tlConv_fromNarrow(gSettings.dialog.report.cReportNameA).c_str(), kind);
    return table;
}

// Opens the info document and those of NATIVE_KINDS. Each one opened here is released in
// saveNativeDocuments, so the two calls belong together as a pair.
void prepareNativeDocuments()
{
    reportXml_initDomRefAndRootNode(REPORTKIND_INFO, tableOf(REPORTKIND_INFO).c_str(), false);
    for (int kind : NATIVE_KINDS)
        reportXml_initDomRefAndRootNode(kind, tableOf(kind).c_str(), true);
}

void saveNativeDocuments()
{
    for (int kind : NATIVE_KINDS) {
        // The call hands back the addresses of the stored pointers, hence the double indirection
        // and the second test on *dom: success alone does not mean that a document exists.
        CXmlDom** dom = nullptr;
        CXmlNode** root = nullptr;
        CXmlNode** allRows = nullptr;
        if (reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows) == TLLIB_SUCCESS && *dom)
            reportXml_exportFile(tableOf(kind).c_str(), *dom, false);
        // Released whether or not there was anything to export, so that the next run starts with
        // new documents.
        reportXMl_destroyDomRefAndRootNode(kind);
    }
    // The info document is released without being exported in this function. It has to stay open
    // until report_updateInfoTable has run, which is why runOverList saves last.
    reportXMl_destroyDomRefAndRootNode(REPORTKIND_INFO);
}

// Steps 7.1 to 7.6 of a run other than an import.
void runOverList(int pageId, const Text& outputFile, ScanStats& stats)
{
    // Keep the order: prepare, open the native documents, create the tables, process the list,
    // update the info table, save the documents, clean up. The early return leaves before any
    // document is open, so it only needs batch_cleanup.
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    bool tools = pageId == REPORTDIALOG_PAGE_TOOLS, search = pageId == REPORTDIALOG_PAGE_SEARCH;
    if (batch_processPrepare(gSettings.featureTableRoot, r.cReportNameA, r.cDatabaseNameA,
                             folders(gSettings.config.lists.pFileDsnDir),
                             folders(gSettings.config.lists.pReportFileDsnDir)) != 3) {
        batch_cleanup();
        return;
    }
    Text number = tlConv_fromNarrow(r.cReportNameA), userName = tlConv_fromNarrow(r.cUserReportNameA);
    bool native = r.iType == StorageMode_Native;
    if (native)
        prepareNativeDocuments();
    TChar date[64] = {};
    // The search page switches on three of the report tables, the tools page none of them. The
    // date buffer is handed over here and goes on to the info table; it stays empty if this call
    // is not made.
    if ((tools || search) &&
        batch_createReportTables(number.c_str(), date, 0, 0, 0, 0, search, search, search, false) == TLLIB_SUCCESS) {
        BatchTotals totals{};
        // Search and tools exclude each other, since both are derived from the one page id. A null
        // output file tells the run that nothing is exported.
        batch_process(number.c_str(), userName.c_str(), nullptr, gSettings.config.heap.pBorderSheetsPlotShape, &totals,
                      commandFunc_processModelsFunc, false, search, tools, commands().iProcessReferenceFiles != 0,
                      tlConv_fromNarrow(commands().cInputFileA).c_str(),
                      outputFile.empty() ? nullptr : outputFile.c_str(), &stats);
        scan_showStats(&stats, false);
        // Opened only after the whole list has been processed, when the export lines of all models
        // have been written.
        if (!outputFile.empty())
            commandFunc_openXLSFileFromSeed(outputFile.c_str(), gSettings.config.sBilingualTemplateFile);
    }
    Text fullName = tlConv_fromNarrow(gSettings.userProfile.fullName);
    // Runs even if the tables could not be created; the counts are then still zero. The passed
    // count is the sum of imported and exported pairs, so 3 imported and 4 exported give 7.
    report_updateInfoTable(number.c_str(), userName.c_str(), date, fullName.c_str(), stats.errors,
                           stats.imported + stats.exported);
    if (native)
        saveNativeDocuments();
    batch_cleanup();
}

}  // namespace

// Both functions return the live blocks, not copies. The bilingual pass builds its search feature
// from the first and hands the second to the text replacement.
TLLIB_SYMBOLOGYDIALOG& batchCommand_searchSettings() { return state().search; }
TLLIB_SYMBOLOGYDIALOG& batchCommand_replaceSettings() { return state().replace; }

int batch_process_command()
{
    // Shared by both branches below, and zeroed here so that each command starts its own count.
    ScanStats stats{};
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    if (!(gSettings.userProfile.privileges & USERPRIV_REPORTING)) {
        errorMsg_noPrivilege(u"Create Reports");
        return TLLIB_ERROR;
    }
    MSDialog* dialog = nullptr;
    // The dialog pointer decides, not the status: without a dialog there is no page to read the
    // command from.
    if (int status = reportDialog_getItems(&dialog, nullptr, nullptr); !dialog)
        return status;
    int pageId = activePageOf(dialog);
    Text confirmation, outputFile;
    int answer = 0;
    // The page's compose function validates the input and words the question. If it refuses, the
    // user has already seen the message, and the answer to it is returned.
    if (pageId == REPORTDIALOG_PAGE_SEARCH && !composeSearch(confirmation, outputFile, answer))
        return answer;
    if (pageId == REPORTDIALOG_PAGE_TOOLS && !composeTools(confirmation, answer))
        return answer;
    answer = errorMsg_logMessage(confirmation.c_str(), BOX_QUESTION, MSGBOX_ICON_Question, ACTIONBUTTON_OK);
    // Up to this point no undo group is open, so leaving here needs no tidying up.
    if (answer != ACTIONBUTTON_OK)
        return answer;
    // A run starts unaborted: the walk stops on an abort its passes record.
    gSettings.dialog.report.biAbortReport = 0;
    // The whole batch is one undo step.
    mdlUndo_setMark();
    // Must be closed by mdlUndo_endGroup below. There is no return between the two, and a new one
    // would leave the group open.
    mdlUndo_startGroup();
    BATCH_COMMAND_SETTINGS& c = commands();
    // The import takes its work from the input file rather than from the list of design files, so
    // it bypasses runOverList and its preparation.
    if (pageId == REPORTDIALOG_PAGE_SEARCH && c.iSearchForAction == SEARCH_IMPORT) {
        batch_processBsiFile(tlConv_fromNarrow(c.cInputFileA).c_str(),
                             tlConv_fromNarrow(gSettings.dialog.report.cDatabaseNameA).c_str(),
                             folders(gSettings.config.lists.pReportFileDsnDir), &stats);
        scan_showStats(&stats, false);
    } else {
        runOverList(pageId, outputFile, stats);
    }
    mdlUndo_endGroup();
    mdlUndo_setMark();
    return 0;
}

int cmd_trelvamond_batch_process(const TChar*)
{
    // The status is dropped: the key-in returns 0 even when the command was refused or cancelled.
    batch_process_command();
    return 0;
}

int cmd_trelvamond_batch_browsefile(const TChar*)
{
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    if (!dialog)
        return 0;
    BATCH_COMMAND_SETTINGS& c = commands();
    TChar chosen[512] = {};
    // Points at the settings field that receives the chosen path. Null means there is nothing to
    // store, either because the user cancelled or because the branch has stored its result itself.
    char* target = nullptr;
    switch (activePageOf(dialog)) {
    case REPORTDIALOG_PAGE_SEARCH: {
        const TChar* title = c.iSearchForAction == SEARCH_COMMAND_FILE ? u"Select Command File"
                             : c.iSearchForAction == SEARCH_IMPORT     ? u"Select Import File"
                                                                       : u"Select Export File";
        // These choices must follow the same conditions as the title above, or a path would end up
        // in a field other than the one the user was asked about.
        target = c.iSearchForAction == SEARCH_COMMAND_FILE ? c.cCommandFileA
                 : c.iSearchForAction == SEARCH_IMPORT     ? c.cInputFileA
                                                           : c.cOutputFileA;
        bool open = c.iSearchForAction == SEARCH_COMMAND_FILE || c.iSearchForAction == SEARCH_IMPORT;
        if (dialog_browseForTextOrCSVFile(chosen, title, open ? 16 : 4128, 0) != TLLIB_SUCCESS)
            target = nullptr;
        break;
    }
    case REPORTDIALOG_PAGE_TOOLS:
        if (c.iCommandType == 7) {
            target = c.cCommandFileA;
            if (tlDialog_requestSingleFile(chosen, u"*.txt", u"*.txt, Batch Process Command Files [*.txt]",
                                           u"Select Command File", true, 0) != TLLIB_SUCCESS)
                target = nullptr;
        } else if (c.iCommandType == 4) {
            // The list starts with the tables already entered, so the chooser opens on the current
            // choice. It is a dynamic string whose pointer the calls may replace, and it is freed
            // below whether or not the user accepted.
            TChar* tables = nullptr;
            Text current = tlConv_fromNarrow(c.cCommandFileA);
            tlStringDynamic_add(&tables, current.c_str());
            if (dialog_browseForFeatureTables(&tables, tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(), 0, nullptr,
                                              nullptr) == TLLIB_SUCCESS &&
                tables) {
                // Stored directly, with target left null, so that the general copy after the
                // switch does not touch the field.
                tlConv_toNarrowN(c.cCommandFileA, sizeof c.cCommandFileA, tables);
                tlStringTruncate_atRightSeparatorA(c.cCommandFileA, ',', 255);
            }
            tlStringDynamic_free(&tables);
        }
        break;
    default: break;
    }
    if (target && chosen[0])
        // The command settings' file fields hold 256 bytes: a longer path is
        // cut at a whole character.
        tlConv_toNarrowN(target, 256, chosen);
    // The settings were changed behind the dialog's back; its items must be brought into line with
    // them before the page is updated.
    mdlDialog_itemsSynch(dialog);
    reportDialog_update();
    return 0;
}

// ---- hooks ---------------------------------------------------------------------------------

namespace {

constexpr int PROMPT_LOCATE_SYMBOLOGY = 26;

// A located element's symbology becomes the block's.
int takeLocatedSymbology(void* context, const ELEMENT_SYMBOLOGY* symbology, UInt32, DgnModelRef*)
{
    // The context is the block that chooseSymbology passed along. It must outlive the locate
    // command, which holds because both callers pass one of the static blocks.
    auto* block = static_cast<TLLIB_SYMBOLOGYDIALOG*>(context);
    if (!block || !symbology)
        return TLLIB_ERROR;
    block->symbology = *symbology;
    // Match 0 leaves the element-type mask as it is; only match 3 would have it set from the
    // feature type.
    Text description = describe(*block, 0);
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"All elements will be matched with this symbology:\n\n%s", description.c_str());
    return 0;
}

// By the page's match choice: 3 the symbology setter, 1 a located element,
// 2 a chosen feature of the loaded tables.
void chooseSymbology(TLLIB_SYMBOLOGYDIALOG& block, int match)
{
    // Any other choice, such as 0 for all elements, leaves the block alone; composeSearch clears
    // its symbology when the command runs.
    if (match == 3) {
        reportDialog_setSymbology(&block);
    } else if (match == 1) {
        toolsLocate_selectOneElm(takeLocatedSymbology, &block, PROMPT_LOCATE_SYMBOLOGY);
    } else if (match == 2) {
        // One feature of the loaded tables.
        ToolsFeatureSelection selection;
        selection.title = u"Select a Feature";
        selection.onlyOne = true;
        // With onlyOne set there is at most one selected feature, so a single call fetches it. If
        // the user cancels, the block keeps its former symbology.
        if (toolsFeature_selectFeature(gSettings.featureTableRoot, selection) == TLLIB_SUCCESS)
            toolsFeature_getNextSelected(&block, gSettings.featureTableRoot, nullptr);
    }
}

}  // namespace

void batchHooks_tabPage(DialogItemMessage* message)
{
    // Only state changes are claimed, even those that report no actual change; other messages are
    // left to the dialog's default handling.
    message->msgUnderstood = message->messageType == DITEM_MESSAGE_STATECHANGED;
    if (!message->msgUnderstood || !message->u.stateChanged.changed)
        return;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The new page is laid out at the dialog's remembered size before its items are updated.
    reportDialog_resize(message->db, r.iLastDialogWidth, r.iLastDialogHeight);
    reportDialog_update();
    // Keeps the dialog id of the page, not its index in the tab list.
    gSettings.dialog.batchProcess.iLastTabPage = activePageOf(message->db);
}

void batchHooks_generic(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    // Button messages are claimed without any action.
    if (message->messageType == DITEM_MESSAGE_BUTTON)
        return;
    if (message->messageType != DITEM_MESSAGE_STATECHANGED || !message->dialogItemP) {
        message->msgUnderstood = false;
        return;
    }
    BATCH_COMMAND_SETTINGS& c = commands();
    // The item may sit in the report dialog itself or on one of its tab pages. In the second case
    // db is really the page, and its dialog member leads to the dialog that activePageOf needs.
    bool tools = activePageOf(message->db->dialogId == REPORTDIALOG_ID
                                  ? message->db
                                  : static_cast<MSTabPage*>(message->db)->dialog) == REPORTDIALOG_PAGE_TOOLS;
    switch (message->dialogItemP->id) {
    case REPORTITEM_COMMAND_VALUE:  // the value: a scale at the design's decimals, scales as a list
        if (tools && c.iCommandType == 0 && c.cCommandFileA[0]) {
            // Rewrites the scale with two more decimals than the design shows: with 3 decimal
            // places, "50" becomes "50.00000". The text is converted before snprintf starts
            // writing, so the field can be both source and target. Text that is not a number
            // becomes zero, which isNonZeroNumber refuses when the command is started.
            std::snprintf(c.cCommandFileA, sizeof c.cCommandFileA, "%.*lf", tlDgnFile_getNumDecPlaces() + 2,
                          std::strtod(c.cCommandFileA, nullptr));
        } else if (tools && c.iCommandType == 2) {
            // The list is formatted in place in a working buffer and copied back afterwards.
            char list[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
            // Both hold 255 characters: nothing is cut.
            tlString_copyNA(list, c.cCommandFileA, int(sizeof list) - 1);
            toolsDrawingScale_formatMultiscales(list, gSettings.ActiveScale, true,
                                                gSettings.config.heap.pDrawingScaleValues);
            tlString_copyNA(c.cCommandFileA, list, int(sizeof c.cCommandFileA) - 1);
        }
        break;
    case REPORTITEM_COMMAND_TYPE:  // another command type starts without a value
        // All types share this field, so without clearing it a scale such as "50" would next be
        // offered as a key-in or a macro.
        c.cCommandFileA[0] = 0;
        break;
    case REPORTITEM_SEARCH_FOR_MATCH:  // the search symbology
        // The choice has already been stored in the settings when this message arrives, so the
        // function reads it from there.
        chooseSymbology(state().search, c.iSearchForMatch);
        break;
    case REPORTITEM_REPLACE_WITH_MATCH:  // the replacement symbology
        chooseSymbology(state().replace, c.iReplaceWithMatch);
        break;
    default: break;
    }
    // Reached for every state change of an item, including items without a case above, because
    // other items may depend on the new value.
    reportDialog_update();
}

// ---- the input-file batch ---------------------------------------------------------------------

int batch_processBsiFile(const TChar* inputFile, const TChar* dataSource, const TChar* reportFileDsnDir,
                         ScanStats* stats)
{
    // Passes its arguments and the result straight through. batch_process_command ignores the
    // result and shows the statistics instead.
    return bsiImport_processFile(inputFile, dataSource, reportFileDsnDir, stats);
}
