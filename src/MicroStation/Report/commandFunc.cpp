// commandFunc: the per-model batch worker.
#include "commandFunc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batchBilingual.h"
#include "batchCommand.h"
#include "commandFuncReplace.h"
#include "commandNumbers.h"
#include "comSymbWrite.h"
#include "errorMsg.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlSystemDgnFile.h"
#include "reportLog.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "toolsBranding.h"
#include "toolsDrawingScale.h"

namespace {

using Text = std::u16string;

// Returned for writing as well: runKeyinFile stores the quoted file name back into these settings.
BATCH_COMMAND_SETTINGS& commands() { return gSettings.dialog.batchProcess.commands; }

Text trimmed(const Text& text, const Text& blanks)
{
    // If all characters are blanks, the empty text is returned before substr, which would throw on
    // npos.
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
    // The quotes stay in their piece. The list a; "b;c" ;;d gives three key-ins: a, "b;c" with its
    // quotes, and d. The empty piece between the two semicolons is dropped.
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
    // The last piece has no separator after it and is added here.
    pieces.push_back(trimmed(piece, u" \t"));
    std::vector<Text> kept;
    for (Text& p : pieces)
        if (!p.empty())
            kept.push_back(p);
    return kept;
}

// The key-in file and the macro are sent with the literal flag on, the user's own key-ins with it
// off.
void sendKeyin(const Text& keyin, bool literal)
{
    mdlInput_sendSynchronizedKeyin(keyin.c_str(), literal ? 1 : 0, 0, nullptr);
}

int setScale(const Text& value)
{
    // strtod reads the leading number, so "50 mm" gives 50 and a text without a leading number
    // gives 0.
    double scale = std::strtod(tlConv_toNarrow(value).c_str(), nullptr);
    toolsDrawingScale_setScale(scale, true);
    return toolsDrawingScale_save(scale);
}

int brand(const Text& tables)
{
    // Native storage is branded with a discipline, the other modes with a database name. The one
    // that does not apply stays empty and is handed over as null, as is an applicable one that is
    // empty.
    bool native = gSettings.storageMode == StorageMode_Native;
    Text standard = tlConv_fromNarrow(gSettings.cStandardA);
    Text discipline = native ? tlConv_fromNarrow(gSettings.Discipline) : Text();
    Text database = native ? Text() : tlConv_fromNarrow(gSettings.cDatabaseNameA);
    return toolsBranding_brandDesign(standard.c_str(), discipline.empty() ? nullptr : discipline.c_str(),
                                     database.empty() ? nullptr : database.c_str(), tables.c_str());
}

int sendKeyins(const Text& value)
{
    // A single key-in is sent exactly as entered. Only a list is split and trimmed, and its pieces
    // are sent from left to right.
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
    // One quote is taken off each end first, so that a name entered with quotes is not quoted
    // twice: a.txt and "a.txt" both end up as @"a.txt".
    Text bare = value;
    if (!bare.empty() && bare.front() == u'"')
        bare.erase(0, 1);
    if (!bare.empty() && bare.back() == u'"')
        bare.pop_back();
    // At most 255 units and the terminator are copied, so the two quotes added in place bring it
    // to 258 of the 260 units.
    TChar quoted[260] = {};
    // The quoted name holds 255 units and its quotes: a longer one is cut at a whole character.
    (void)tlConv_copyN(quoted, 256, bare);
    comSymb_quoteString(quoted);
    // The setting holds 256 bytes: a longer name is cut at a whole character.
    tlConv_toNarrowN(commands().cCommandFileA, sizeof commands().cCommandFileA, quoted);
    // Built from the local name and not from the setting, whose byte limit may have cut the name
    // shorter.
    sendKeyin(u"@" + Text(quoted), true);
    return 0;
}

int runMacro(const Text& value)
{
    sendKeyin(u"vba run " + value, true);
    return 0;
}

// One command of the tools page: the value of iCommandType that selects it and the function that
// gets the page's text.
struct ToolsAction
{
    int type;
    int (*run)(const Text& value);
};
// The lambdas adapt functions that take no value or a plain character pointer. Each type must stay
// unique, because commandFunc_runToolsAction runs every row that matches.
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

}  // namespace

// Turns the variable arguments into a va_list for the worker. A null function is refused before
// va_start, so each va_start is paired with its va_end.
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
    // A copy of the setting, which keeps the value intact while runKeyinFile overwrites the
    // setting itself.
    Text value = tlConv_fromNarrow(c.cCommandFileA);
    // A command type without a row runs nothing. The answer is 0 in either case, so the worker
    // goes on to log the design file.
    for (const ToolsAction& action : kToolsActions)
        if (action.type == c.iCommandType)
            action.run(value);
    return 0;
}

// Handles one model of the walk: it decides whether the model counts, settles the scale, runs the
// pass of the active page, saves, checks the database and logs. The first variable argument must
// be a BatchModelContext pointer.
int commandFunc_processModelsFunc(DgnModelRef* model, va_list args)
{
    // The context is read from a copy, so the caller's list is not advanced.
    va_list copy;
    va_copy(copy, args);
    auto* context = va_arg(copy, BatchModelContext*);
    va_end(copy);
    if (!context)
        return TLLIB_ERROR;
    // The master is the row whose display name equals the master's, ignoring case. If either name
    // is null, the model is treated as a reference.
    bool master = context->rowDisplayName && context->masterDisplayName &&
                  tlTChar_strcmpi(context->rowDisplayName, context->masterDisplayName) == 0;
    // A skipped reference answers 0, which is not an error for the caller.
    if (!master && !context->processReferences)
        return 0;
    // The passes below and the log use the active scale, so a failed reading or a scale of 0 is
    // replaced by the default first.
    if (context->drawingScaleStatus != 0 || gSettings.ActiveScale == 0)
        gSettings.ActiveScale = gSettings.dialog.feature.dDefaultScale;
    int result = 0;
    bool aborted = false;
    // The search-and-replace page: the bilingual conversion or export, or
    // else the search-and-replace pass.
    if (context->symbologyMode && batchBilingual_passOf() != BATCHBILINGUAL_NONE) {
        result = batchBilingual_processModel(model, context, &aborted);
    } else if (context->symbologyMode) {
        // The pass reports through local counters, which are then stored in the context for the
        // caller.
        int fileErrors = 0, passed = 0;
        result = commandFunc_searchAndReplace(model, context->reportName, context->userReportName, &fileErrors, &passed,
                                              &aborted, context->rowFileName, context->stats);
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
    // Checked after the pass, so that the report is logged with its database attached. If that
    // fails, the file counts as skipped and the error result keeps it out of the log.
    if (gSettings.dialog.report.iType == 0 && context->dataSource && !tlDB_isDBActive(context->dataSource) &&
        tlDB_attachDatabase(context->dataSource, context->reportFileDsnDir) != TLLIB_SUCCESS) {
        if (context->stats)
            context->stats->skippedFiles += 1;
        result = TLLIB_ERROR;
    }
    if (result != TLLIB_ERROR)
        report_logDesignFile(context, model, model, gSettings.ActiveScale, nullptr, 0);
    // An abort is turned into an error after the logging, so a model whose pass was aborted
    // without an error is still logged.
    return aborted ? TLLIB_ERROR : result;
}

int commandFunc_openXLSFileFromSeed(const TChar* outputFile, const TChar* templateFile)
{
    if (!outputFile || !*outputFile || !templateFile || !*templateFile)
        return TLLIB_ERROR;
    Text target(outputFile);
    // A dot counts as the start of an extension only after the last slash: /out/list.txt becomes
    // /out/list.xls, while /out/v1.2/list keeps its folder and becomes /out/v1.2/list.xls.
    size_t slash = target.find_last_of(u'/'), dot = target.find_last_of(u'.');
    if (dot != Text::npos && (slash == Text::npos || dot > slash))
        target.erase(dot);
    target += u".xls";
    // Tested before the copy loop, because trying again would not help with a missing template.
    if (!tlFile_exists(templateFile)) {
        errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Couldn't find the template Excel file:\n '%s'\n\nCheck the Administrator's "
                             u"configuration file and make sure the correct path has been entered for the variable: "
                             u"'_TRELVAMOND_BILINGUAL_TEXT_TEMPLATE_FILE'.",
                             templateFile);
        return TLLIB_ERROR;
    }
    int status = TLLIB_SUCCESS;
    // The destination comes first in the call. TLLIB_ERROR alone is offered for another try; a
    // different failure leaves the loop and is returned below.
    while ((status = mdlFile_copy(target.c_str(), templateFile)) == TLLIB_ERROR) {
        int answer = errorMsg_logMessageV(-100, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                          u"ERROR: Couldn't copy the template Excel file:\n\n '%s'\n\nto the new "
                                          u"location:\n\n '%s'\n\nCheck that the destination file is not already "
                                          u"currently open in Excel.\n\nClick 'OK' to try again.",
                                          templateFile, target.c_str());
        // Declining returns the box's answer itself and not TLLIB_ERROR, so callers have to test
        // for a result other than 0.
        if (answer != ACTIONBUTTON_OK)
            return answer;
    }
    if (status != TLLIB_SUCCESS)
        return status;
    // The whole path as one quoted argument.
    Text quoted = u"\"" + target + u"\"";
    // The program start is queued as a command; the 0 returned next says that the copy was made,
    // not that the file has been opened.
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}
