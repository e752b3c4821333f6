// commandFunc: the per-model batch worker.
#include "commandFunc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batchCommand.h"
#include "comSymb.h"
#include "comSymbWrite.h"
#include "conformFind.h"
#include "feature.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlSystemDgnFile.h"
#include "msListModel.h"
#include "report.h"
#include "reportLog.h"
#include "reportScan.h"
#include "scan.h"
#include "substDialog.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsBranding.h"
#include "toolsDrawingScale.h"
#include "toolsSet.h"
#include "ftm.h"
#include "errorMsg.h"
#include "mdlCommandQueue.h"

namespace {

using Text = std::u16string;

constexpr int FEATURE_CELL = 0;
constexpr int FEATURE_TEXT = 3;
constexpr UInt64 CMD_RUNPROGRAM = 0x03060000;

BATCH_COMMAND_SETTINGS& commands() { return gSettings.dialog.batchProcess.commands; }

Text wideOf(const char* text)
{
    Text out(std::strlen(text) + 1, u'\0');
    tlTChar_frommbs(out.data(), text, out.size());
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

Text trimmed(const Text& text, const Text& blanks)
{
    size_t first = text.find_first_not_of(blanks);
    if (first == Text::npos)
        return Text();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// ---- the tools page's actions ------------------------------------------------------------

// The pieces of a key-in list: ";" separates outside double quotes, blanks
// around a piece are removed and empty pieces are dropped.
std::vector<Text> keyinPieces(const Text& value)
{
    std::vector<Text> pieces;
    Text piece;
    bool quoted = false;
    for (TChar c : value) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            pieces.push_back(trimmed(piece, u" \t"));
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(trimmed(piece, u" \t"));
    std::vector<Text> kept;
    for (Text& p : pieces)
        if (!p.empty())
            kept.push_back(p);
    return kept;
}

void sendKeyin(const Text& keyin, bool literal)
{
    mdlInput_sendSynchronizedKeyin(keyin.c_str(), literal ? 1 : 0, 0, nullptr);
}

int setScale(const Text& value)
{
    double scale = std::strtod(std::string(value.begin(), value.end()).c_str(), nullptr);
    toolsDrawingScale_setScale(scale, true);
    return toolsDrawingScale_save(scale);
}

int brand(const Text& tables)
{
    bool native = gSettings.storageMode == StorageMode_Native;
    Text standard = wideOf(gSettings.cStandardA);
    Text discipline = native ? wideOf(gSettings.Discipline) : Text();
    Text database = native ? Text() : wideOf(gSettings.cDatabaseNameA);
    return toolsBranding_brandDesign(standard.c_str(), discipline.empty() ? nullptr : discipline.c_str(),
                                     database.empty() ? nullptr : database.c_str(), tables.c_str());
}

int sendKeyins(const Text& value)
{
    if (value.find(u';') == Text::npos) {
        sendKeyin(value, false);
        return 0;
    }
    for (const Text& piece : keyinPieces(value))
        sendKeyin(piece, false);
    return 0;
}

// The key-in file: quoted once, remembered as the page's value and run by
// the host as "@<file>".
int runKeyinFile(const Text& value)
{
    Text bare = value;
    if (!bare.empty() && bare.front() == u'"')
        bare.erase(0, 1);
    if (!bare.empty() && bare.back() == u'"')
        bare.pop_back();
    TChar quoted[260] = {};
    tlTChar_strncpy(quoted, bare.c_str(), 255);
    comSymb_quoteString(quoted);
    tlTChar_tombs(commands().cCommandFileA, quoted, 255);
    sendKeyin(u"@" + Text(quoted), true);
    return 0;
}

int runMacro(const Text& value)
{
    sendKeyin(u"vba run " + value, true);
    return 0;
}

struct ToolsAction
{
    int type;
    int (*run)(const Text& value);
};
const ToolsAction kToolsActions[] = {
    {0, setScale},
    {1, [](const Text&) { return toolsDrawingScale_deleteScale(); }},
    {2, [](const Text& v) { return toolsDrawingScale_saveMultiScale(v.c_str()); }},
    {3, [](const Text&) { return toolsDrawingscale_deleteMultiscale(); }},
    {4, brand},
    {5, [](const Text&) { return ftm_unbrandAll(); }},
    {6, sendKeyins},
    {7, runKeyinFile},
    {8, runMacro},
};

// ---- the search-and-replace page ---------------------------------------------------------

// One found element: where it is and what it looks like.
struct Found
{
    UInt32 filePos = 0;
    UInt64 id = 0;
    ELEMENT_SYMBOLOGY symbology{};
};

// What one model's search gathers.
struct SearchPass
{
    DgnModelRef* model = nullptr;
    const TChar* searchName = u"";
    ReportFeatureList matchSummary{REPORTKIND_MATCH_SUMMARY, {}};
    ReportFeatureList matchList{REPORTKIND_MATCH_LIST, {}};
    ReportFeatureList searchReplace{REPORTKIND_SEARCH_REPLACE, {}};
    bool abort = false;
};

Text cellText(ListModel* list, int row, int column)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, column), &text);
    return text ? Text(text) : Text();
}

// A substitution made: the row's search text and its replacement.
struct Substitution
{
    Text search, replacement;
};

// The first enabled row, in list order, whose search text matches the
// value at the row's own wildcard level (the page's when the row has none)
// and case rule, and whose replacement can be formed: the new value.
bool substitute(const Text& value, Text& result, Substitution& used)
{
    ListModel* list = substDialog_list();
    int rows = list ? mdlListModel_getRowCount(list) : 0;
    for (int row = 0; row < rows; ++row) {
        Text enabled = cellText(list, row, 0), search = cellText(list, row, 1), replacement = cellText(list, row, 2);
        Text level = trimmed(cellText(list, row, 3), u" \t"), sensitive = trimmed(cellText(list, row, 4), u" \t");
        if ((!enabled.empty() && enabled[0] == u'0') || search.empty())
            continue;
        auto wildcards = static_cast<TLSTRING_WILDCARD_Level>(
            level.empty() ? commands().substitutions.iWildcards : level[0] - u'0');
        bool caseSensitive = !sensitive.empty() && sensitive[0] != u'0';
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, search.c_str(), value.c_str(), wildcards, caseSensitive) !=
                TLLIB_SUCCESS ||
            !matched)
            continue;
        TChar formed[512] = {};
        if (tlStringMatch_replaceWithWildcards(value.c_str(), formed, search.c_str(), replacement.c_str(), wildcards,
                                               caseSensitive) != TLLIB_SUCCESS)
            continue;
        result = formed;
        used = {search, replacement};
        return true;
    }
    return false;
}

// The settings a found element is rewritten with: the replacement block as
// the page set it (nothing of it when the page keeps the symbology), with
// the substituted text or cell name in place. Whether a substitution was
// made.
bool replacementFor(const Found& found, TLLIB_SYMBOLOGYDIALOG& settings, Substitution& used)
{
    const BATCH_COMMAND_SETTINGS& c = commands();
    if (c.iReplaceWithMatch == 0) {
        int type = settings.featureType;
        std::memset(&settings, 0, sizeof settings);
        settings.featureType = type;
    }
    if (!c.iSubstitutions || !substDialog_list())
        return false;
    Text result;
    int type = feature_getFeatureTypeBySym(&found.symbology);
    if (type == FEATURE_TEXT && substitute(wideOf(found.symbology.textString), result, used)) {
        tlTChar_tombs(settings.symbology.textString, result.c_str(), sizeof settings.symbology.textString);
        settings.textStringToggle = 1;
        settings.textStringMatch = 1;
        settings.textStringRegex = 0;   // the new text as it stands
        settings.textStringCaseToggle = 0;
        return true;
    }
    if (type == FEATURE_CELL && substitute(wideOf(found.symbology.cellName), result, used)) {
        tlTChar_tombs(settings.symbology.cellName, result.c_str(), sizeof settings.symbology.cellName);
        settings.cellNameToggle = 1;
        return true;
    }
    return false;
}

// Changes one found element; *newPos gets its position after a rewrite.
// 0 when a substitution was made, else 0x8000.
int changeElement(SearchPass& pass, const Found& found, UInt32* newPos)
{
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(batchCommand_replaceSettings());
    Substitution used;
    bool substituted = replacementFor(found, *settings, used);
    bool changed = false;
    if ((substituted || commands().iSearchForMatch != 0)) {
        if (gSettings.dialog.batchProcess.biPreview) {
            changed = true;   // entered as the run would change it
        } else {
            bool refused = false;
            ScanStats before = gSettings.conformStats;
            int ok = toolsSet_setElementByFeature(settings.get(), &found.symbology, false, 1.0, pass.model,
                                                  found.filePos, found.id, false, false, &refused,
                                                  gSettings.dialog.conform.scanType.iFixRangesMode != 0, nullptr,
                                                  true, newPos);
            // The rewrite counts what it changed; the worker counts
            // substitutions itself.
            changed = ok && std::memcmp(&before, &gSettings.conformStats, sizeof before) != 0;
            gSettings.conformStats = before;
            if (!ok)
                gSettings.conformStats.errors += 1;
        }
    }
    if (!changed)
        return substituted ? 0 : TLLIB_ERROR;
    gSettings.conformStats.changed += 1;
    for (ReportFeatureList* list : {&pass.searchReplace, &pass.matchSummary, &pass.matchList})
        report_addFeatureToList(list, &found.symbology, pass.searchName, found.filePos, found.id, pass.model, 0,
                                list->kind, gSettings.UseScale != 0, gSettings.ActiveScale, used.search.c_str(),
                                used.replacement.c_str());
    return substituted ? 0 : TLLIB_ERROR;
}

ConformFindOptions searchOptions()
{
    const auto& conform = gSettings.dialog.conform;
    ConformFindOptions options{};
    options.allowRanges = conform.scanType.iAllowRanges != 0;
    options.clipFence = conform.iClipFence != 0;
    options.clipReference = gSettings.dialog.report.iClipReference != 0;
    options.selectionOnly = conform.iSelectionSet != 0;
    options.invertSelection = conform.iSelectionSetInvert != 0;
    return options;
}

// Reads the found element's symbology; false when it is not there or not a
// supported element.
bool readFound(DgnModelRef* model, Found& found)
{
    MSElementDescr* descriptor = nullptr;
    if (mdlElmdscr_read(&descriptor, found.filePos, model, 0, nullptr) == 0 || !descriptor)
        return false;
    bool supported = tlSymb_elmIsSupported(&descriptor->el, false, found.filePos, model, false) &&
                     tlSymb_readFromElement(descriptor, nullptr, found.filePos, model, &found.symbology) ==
                         TLLIB_SUCCESS;
    mdlElmdscr_freeAll(&descriptor);
    return supported;
}

void writeLists(SearchPass& pass, const TChar* number, const TChar* userName, const TChar* rowFile)
{
    struct Written
    {
        ReportFeatureList* list;
        const TChar* progress;
    };
    for (Written w : {Written{&pass.matchSummary, u"Writing %d entries to Match Summary Report"},
                      Written{&pass.matchList, u"Writing %d entries to Match List Report"},
                      Written{&pass.searchReplace, u"Writing %d entries to Search / Replace Report"}})
        commandFunc_writeReportList(w.list, number, userName, rowFile, w.list->kind, pass.model, w.progress);
}

}  // namespace

int commandFunc_callProcessFunctionV(BatchModelFunc function, DgnModelRef* model, ...)
{
    if (!function)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, model);
    int result = function(model, args);
    va_end(args);
    return result;
}

int commandFunc_runToolsAction(DgnModelRef*, const TChar*, const TChar*, int*)
{
    const BATCH_COMMAND_SETTINGS& c = commands();
    Text value = wideOf(c.cCommandFileA);
    for (const ToolsAction& action : kToolsActions)
        if (action.type == c.iCommandType)
            action.run(value);
    return 0;
}

int commandFunc_searchAndReplace(DgnModelRef* model, const TChar* number, const TChar* userName, int* fileErrors,
                                 int* passed, bool* abort, const TChar* rowFile, ScanStats* stats)
{
    SearchPass pass;
    pass.model = model;
    gSettings.conformStats = ScanStats{};
    TLLIB_SYMBOLOGYDIALOG& block = batchCommand_searchSettings();
    auto search = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(search.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    featureDefine_featureFromDialog(search.get(), &block);
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&search->settings.symbology, gSettings.ActiveScale, true, false, false);
    Text searchName = wideOf(search->settings.name);
    pass.searchName = searchName.c_str();
    ConformFindOptions options = searchOptions();
    double tolerance = comSymb_getGlobalErrorUors(), errorScale = tools_getErrorScale(model);
    // The whole model is searched: after each element the search goes on
    // behind it (behind its new place when the rewrite moved it), up to the
    // end the model had before the search, so an element moved to the end is
    // not found again.
    UInt32 end = mdlModelRef_getEof(model);
    UInt32 position = 0;
    UInt64 lastId = 0;
    UInt32 lastOffset = 0;
    while (position < end && !pass.abort) {
        Found found;
        UInt32 from = position;
        found.id = conformFind_byFeature(search.get(), false, model, &position, &options, tolerance, errorScale,
                                         &lastId, &lastOffset, &found.filePos);
        if (!found.id || found.filePos >= end)
            break;
        UInt32 newPos = 0;
        if (readFound(model, found)) {
            int action = commands().iReplaceWithAction;
            if (action == 0 || action == 1 || action == 2)
                changeElement(pass, found, &newPos);
        }
        if (mainUtility_handleUserAbort(u"Abort Report Generation ?", gSettings.bGraphicsMode != 0))
            pass.abort = true;
        position = std::max(from, found.filePos) + 1;
        lastId = 0;
        lastOffset = 0;
    }
    if (stats)
        scan_addStats(stats, &gSettings.conformStats);
    if (fileErrors)
        *fileErrors = gSettings.conformStats.errors;
    if (passed)
        *passed = gSettings.conformStats.exported;
    writeLists(pass, number, userName, rowFile);
    if (abort)
        *abort = pass.abort;
    return 0;
}

int commandFunc_writeReportList(ReportFeatureList* list, const TChar* number, const TChar* userName,
                                const TChar* rowFile, int kind, DgnModelRef* model, const TChar* progress)
{
    if (!list || !userName || !progress)
        return TLLIB_ERROR;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    r.iNumEntries = static_cast<int32_t>(list->entries.size());
    r.bResetCounter = 1;
    if (report_checkMaxLoggable(userName) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar) {
        TChar title[256] = {};
        tlTChar_snprintf(title, 255, progress, static_cast<int>(list->entries.size()));
        tlDialog_statusOpenCompletionBar(title);
    }
    ReportListContext context{number, rowFile, kind, model};
    for (const ReportListEntry& entry : list->entries)
        if (report_logFeatureFunc(&entry, &context) != 0)
            break;
    if (bar)
        tlDialog_statusCloseCompletionBar();
    return 0;
}

int commandFunc_processModelsFunc(DgnModelRef* model, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    auto* context = va_arg(copy, BatchModelContext*);
    va_end(copy);
    if (!context)
        return TLLIB_ERROR;
    bool master = context->rowDisplayName && context->masterDisplayName &&
                  tlTChar_strcmpi(context->rowDisplayName, context->masterDisplayName) == 0;
    if (!master && !context->processReferences)
        return 0;
    if (context->drawingScaleStatus != 0 || gSettings.ActiveScale == 0)
        gSettings.ActiveScale = gSettings.dialog.feature.dDefaultScale;
    int result = 0;
    bool aborted = false;
    if (context->symbologyMode) {
        int fileErrors = 0, passed = 0;
        result = commandFunc_searchAndReplace(model, context->reportName, context->userReportName, &fileErrors,
                                              &passed, &aborted, context->rowFileName, context->stats);
        context->fileErrors = fileErrors;
        context->passed = passed;
    } else if (context->toolsMode) {
        int fileErrors = 0;
        result = commandFunc_runToolsAction(model, context->reportName, context->userReportName, &fileErrors);
    }
    // The host keeps changes in memory: the worker's are written to the
    // file before the walk makes another file active.
    if (master && !gSettings.dialog.batchProcess.biPreview)
        mdlSystem_fileDesign();
    if (gSettings.dialog.report.iType == 0 && context->dataSource && !tlDB_isDBActive(context->dataSource) &&
        tlDB_attachDatabase(context->dataSource, context->reportFileDsnDir) != TLLIB_SUCCESS) {
        if (context->stats)
            context->stats->skippedFiles += 1;
        result = TLLIB_ERROR;
    }
    if (result != TLLIB_ERROR)
        report_logDesignFile(context, model, model, gSettings.ActiveScale, nullptr, 0);
    return aborted ? TLLIB_ERROR : result;
}

int commandFunc_openXLSFileFromSeed(const TChar* outputFile, const TChar* templateFile)
{
    if (!outputFile || !*outputFile || !templateFile || !*templateFile)
        return TLLIB_ERROR;
    Text target(outputFile);
    size_t slash = target.find_last_of(u'/'), dot = target.find_last_of(u'.');
    if (dot != Text::npos && (slash == Text::npos || dot > slash))
        target.erase(dot);
    target += u".xls";
    if (!tlFile_exists(templateFile)) {
        errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Couldn't find the template Excel file:\n '%s'\n\nCheck the Administrator's "
                             u"configuration file and make sure the correct path has been entered for the variable: "
                             u"'_TRELVAMOND_BILINGUAL_TEXT_TEMPLATE_FILE'.",
                             templateFile);
        return TLLIB_ERROR;
    }
    int status = TLLIB_SUCCESS;
    while ((status = mdlFile_copy(target.c_str(), templateFile)) == TLLIB_ERROR) {
        int answer = errorMsg_logMessageV(-100, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                          u"ERROR: Couldn't copy the template Excel file:\n\n '%s'\n\nto the new "
                                          u"location:\n\n '%s'\n\nCheck that the destination file is not already "
                                          u"currently open in Excel.\n\nClick 'OK' to try again.",
                                          templateFile, target.c_str());
        if (answer != ACTIONBUTTON_OK)
            return answer;
    }
    if (status != TLLIB_SUCCESS)
        return status;
    // The whole path as one quoted argument.
    Text quoted = u"\"" + target + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}
