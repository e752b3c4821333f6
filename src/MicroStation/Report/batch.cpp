// batch: the walk over the design-file list, one row at a time.
#include "batch.h"

#include <cstring>
#include <string>

#include "certify.h"
#include "clipBorder.h"
#include "commandFunc.h"
#include "commandNumbers.h"
#include "conform.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlModelRef.h"
#include "mdlModelRefList.h"
#include "mdlStringList.h"
#include "mdlSystemRun.h"
#include "mdlVBA.h"
#include "mdlView.h"
#include "report.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportHooks.h"
#include "reportLog.h"
#include "reportNames.h"
#include "scan.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDgnFile.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "toolsDrawingScale.h"
#include "watermarkRead.h"

namespace {

using Text = std::u16string;

constexpr const TChar* VERSION_TEXT = u"Trelvamond : Version 8.01.77 DerazOvuri   (English)";

// Returns the live settings by reference, not a copy. A change made during a row, such as
// biAbortReport being set, is seen at the next read.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }
const CONFIG_SETTINGS& config() { return gSettings.config; }
bool databaseStorage() { return reportSettings().iType == StorageMode_Database; }
bool isEmpty(const TChar* text) { return !text || !text[0]; }

// Turns null into an empty text and copies the rest, so the result no longer depends on the
// storage the pointer came from.
Text textOf(const TChar* text) { return text ? Text(text) : Text(); }

// A failed query for the active database counts as "not active", so callers go on to attach the
// source. Names are compared without regard to case.
bool reportingSourceIsActive()
{
    TChar active[256] = {};
    if (tlDB_getActiveDatabase(active) != TLLIB_SUCCESS)
        return false;
    Text source = tlConv_fromNarrow(reportSettings().cDatabaseNameA);
    return tlTChar_strcmpi(active, source.c_str()) == 0;
}

int attachReportingSource(const TChar* reportFileDsnDir)
{
    Text source = tlConv_fromNarrow(reportSettings().cDatabaseNameA);
    return tlDB_attachDatabase(source.c_str(), reportFileDsnDir);
}

// ---- the batch output file ------------------------------------------------------------------

// Opens the output file and writes its header: true when open, false when
// the walk ends (no name, or the user gave up retrying).
bool openOutputFile(TLTextFile* file, const TChar* path)
{
    if (isEmpty(path)) {
        errorMsg_logMessage(u"ERROR: No output file name has been defined.\n\nYou must define the output file path and "
                            u"name prior to beginning the export process.",
                            MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
        return false;
    }
    // Repeats for as long as the user answers OK. Any other answer gives up, and batch_process
    // then skips the walk but still does its closing steps.
    while (tlTextFile_open(file, path, TLTEXTFILE_OPEN_WRITE) != TLLIB_SUCCESS) {
        int answer =
            errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, 0,
                                 u"ERROR: Couldn't open file for output:\n\n '%s'\n\nThe file may currently be "
                                 u"in use by another application or user.\n\nRetry?",
                                 path);
        if (answer != ACTIONBUTTON_OK)
            return false;
    }
    Text time = textOf(tlMisc_getAsciiTime());
    // An empty language setting falls back to a fixed column title, so the header line written
    // below keeps the same number of columns.
    Text language1 = config().sBilingualLanguage1[0] ? config().sBilingualLanguage1 : u"French:";
    Text language2 = config().sBilingualLanguage2[0] ? config().sBilingualLanguage2 : u"English:";
    tlTextFile_putStringExtV(file,
                             u"#\n# Batch Output file exported from %s on %s\n#\n# NOTE: New-line characters for "
                             u"text nodes will be replaced with the two characters '\\n'\n#\n",
                             1, VERSION_TEXT, time.c_str());
    // The file writes each line end as CR LF.
    tlTextFile_putStringExtV(file, u"# Columns:\n", 1);
    tlTextFile_putStringExtV(file, u"# Design File, %s, %s, Feature, Symbology, Graphic Group, X, Y, Z\n", 1,
                             language1.c_str(), language2.c_str());
    return true;
}

// ---- the end of the walk --------------------------------------------------------------------

void refreshReportNames()
{
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    if (!databaseStorage() || reportingSourceIsActive()) {
        reportNames_buildReportNames(dialog);
        reportDialog_update();
        return;
    }
    if (attachReportingSource(config().lists.pReportFileDsnDir) == TLLIB_SUCCESS) {
        reportNames_buildReportNames(dialog);
        reportDialog_update();
        return;
    }
    // When the source can't be attached, the names are not rebuilt here. A disconnect and then a
    // connect command are queued instead, in that order, so that the old connection is given up
    // before the new one is asked for.
    mdlDialog_cmdNumberQueue(false, CMD_DATABASE_DISCONNECT, nullptr, 0);
    mdlDialog_cmdNumberQueue(false, CMD_DATABASE_CONNECT, nullptr, 0);
}

// ---- one row --------------------------------------------------------------------------------

void splitDisplayName(const TChar* display, TChar* file, TChar* model)
{
    tlDgnFile_parseDisplayName(display, file, model, nullptr);
}

// Opens the row's file and model unless they are active; false (logged,
// counted as skipped) when that fails.
bool openRow(const TChar* file, const TChar* model, ScanStats* stats)
{
    // Rows that share a file and model with the row before them pass here without a second open.
    if (tlDgnFile_isActive(file, model))
        return true;
    // A success status alone is not enough: the file and model must also test as active
    // afterwards. An empty model name is passed as null.
    if (tlDgnFile_openDesignAndModel(file, model[0] ? model : nullptr) == TLLIB_SUCCESS &&
        tlDgnFile_isActive(file, model))
        return true;
    TChar text[1200] = {};
    if (model[0])
        tlTChar_snprintf(text, 1199,
                         u"WARNING: Could not open the model: '%s' in design file: '%s'.\n\nEnsure the path is "
                         u"correct and that the file is a valid design file.",
                         model, file);
    else
        tlTChar_snprintf(text, 1199,
                         u"WARNING: Could not open design file: '%s'.\n\nEnsure the path is correct and that the "
                         u"file is a valid design file.",
                         file);
    errorMsg_logInfo(text);
    if (stats)
        ++stats->skippedFiles;
    return false;
}

// The steps made once per file: drawing scale, view fit, plot-border
// shapes, valid watermarks. A master row's plot-border rows wait for its
// model's unit of rows; another row's are written at once.
void oncePerFile(BatchModelContext& context, ZOR_Clip_Array_Struct* shapes, bool masterRow)
{
    // Every step below works on the active model, so openRow must have succeeded first.
    DgnModelRef* active = mdlModelRef_getActive();
    if (!config().bReportRefsScaleIndependent) {
        // The scale is read into a local that starts at the current value. The global changes only
        // on success; on failure it keeps its old value and the context records the error status.
        double scale = gSettings.ActiveScale;
        if (toolsDrawingScale_get(&scale, gSettings.MultiScales, config().lists.pBorderSheets, false, active) ==
            TLLIB_SUCCESS)
            gSettings.ActiveScale = scale;
        else
            context.drawingScaleStatus = TLLIB_ERROR;
    }
    // The list holds just the active model, so the fit of view 0 takes its extent from that model
    // alone. If the list can't be created the fit is skipped and the row goes on.
    ModelRefList* models = nullptr;
    if (mdlModelRefList_create(&models) == SUCCESS) {
        mdlModelRefList_add(models, active);
        mdlView_fit(0, models);
        mdlModelRefList_free(&models);
    }
    mdlView_updateSingle(0);
    // The search for border shapes needs both a feature list and at least one of the three
    // settings that use the result. Otherwise shapes stays empty and no error is counted.
    if (!isEmpty(context.plotShapeFeatures) &&
        (config().bBorderSheetsIgnoreOutside || config().bBorderSheetsDisallowOutside ||
         config().bBorderSheetsPlotShapeExists)) {
        clipBorder_findAll(shapes, active, context.plotShapeFeatures, config().lists.pBorderSheets,
                           config().bBorderSheetsPlotShapeExists != 0);
        if (shapes->count == 0 && config().bBorderSheetsPlotShapeExists) {
            // One missing border is counted in two places: rowErrors feeds the run's totals in
            // batch_process, while fileErrors decides whether certifyRow treats the row as clean.
            ++*context.rowErrors;
            ++context.fileErrors;
            // Set only in a report run. In other runs the error is still counted, but
            // batch_writePlotBorderRows finds no flag and writes nothing.
            context.plotBorderMissing = context.reportMode;
            if (!masterRow)
                batch_writePlotBorderRows(&context, active);
        }
    }
    watermarkRead_findValidWatermarks(active, context.processReferences != 0);
}

// Certification of a row after its scan (report runs with watermarks).
int certifyRow(BatchModelContext& context, bool masterRow)
{
    // Errors counted by oncePerFile and by the per-model function must be in fileErrors by now,
    // which is why certification comes last in batch_processDesignFile.
    bool clean = context.fileErrors == 0;
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    TLLIB_CHECKSUMOPTIONS checksum{};
    WatermarkChecksumOptions options{};
    // Fills both option structures. It has to run before the request is built, because options is
    // assigned into the request further down.
    certify_runOptions(&checksum, &options, r.watermarkOpts.iReplaceWaterMark != 0, &gSettings.userProfile);
    CertifyRequest request{};
    request.rowDisplayName = context.rowDisplayName;
    request.masterDisplayName = context.masterDisplayName;
    request.reportName = context.reportName;
    request.replace = r.watermarkOpts.iReplaceWaterMark != 0;
    request.certify = context.certify != 0;
    request.clean = clean;
    request.references = r.watermarkOpts.iCertifyRefFiles != 0;
    request.metadata = r.watermarkOpts.iCertifyMetaData != 0;
    request.masterRow = masterRow;
    request.clipReference = r.iClipReference != 0;
    request.options = options;
    // The checksum options are passed by address, so the local must stay in scope until
    // certify_certifyModel has returned.
    request.checksumOptions = &checksum;
    request.profile = &gSettings.userProfile;
    request.scanPeriod = &gSettings.dialog.conform.period;
    CertifyResult result{};
    int status = certify_certifyModel(&request, &result);
    if (context.stats) {
        context.stats->ignored += result.watermarksSkipped;  // counter 4: watermarks skipped
        if (masterRow && !result.markerResultReported)
            ++context.stats->spare17;  // counter 17: master files with missing marker cells
    }
    // This status becomes the row's result, so a non-zero value ends the whole walk in
    // batch_process.
    return status;
}

}  // namespace

void batch_writePlotBorderRows(BatchModelContext* context, DgnModelRef* model)
{
    if (!context || !context->plotBorderMissing)
        return;
    // The flag is cleared before writing, so the rows are written at most once however often this
    // is called. batch_processDesignFile relies on that when it calls again after the model walk.
    context->plotBorderMissing = 0;
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    // A setting that is off leaves a 0, which the loop skips. With both on, the missing border
    // gives two rows, one of each kind; with both off it gives none, though the flag is cleared
    // all the same.
    const int kinds[] = {r.iAllErrors ? REPORTKIND_ALL_ERRORS : 0, r.iErrorSummary ? REPORTKIND_ERROR_SUMMARY : 0};
    for (int kind : kinds)
        if (kind)
            reportLog_unmatchedFeature(context->reportName, context->rowDisplayName, nullptr, nullptr, 0, 0, model,
                                       u"PLOT BORDER ELEMENT NOT FOUND", nullptr, 1, nullptr, nullptr, kind);
}

int batch_loadCustomProjects(const TChar* list, bool load)
{
    if (!list)
        return TLLIB_SUCCESS;
    // Stays the result when the loop makes no load or unload call, as with an empty list.
    int result = TLLIB_ERROR;
    const TChar* rest = list;
    while (*rest) {
        TChar* token = nullptr;
        // Returns how many characters were consumed, and rest moves on by that number. A count of
        // 0 or less has to end the loop, since rest would otherwise stand still.
        int used = tlStringToken_getCSVP(&token, rest, u" \t", u" \t", nullptr, u";", nullptr, u"\"", 255);
        if (used <= 0)
            break;
        rest += used;
        if (token && token[0])
            result = load ? mdlVBA_loadProject(token) : mdlVBA_unloadProject(token);
        // Each token is freed here, an empty one too, although an empty one is never loaded.
        if (token)
            dlmSystem_mdlFree(token);
    }
    return result;
}

int batch_cleanup()
{
    // Uses the same setting that batch_processDesignFile loads from, so the two stay paired. The
    // status is ignored: a project that can't be unloaded doesn't hold up a run.
    batch_loadCustomProjects(config().heap.pReportCustomMvba, false);
    return TLLIB_SUCCESS;
}

// The name is tested and rewritten in place, in the caller's buffer: first spaces, then length,
// then the table-name conversion. The data source is attached only once the name has passed.
int batch_processPrepare(TLLIB_SYMBOLOGYFEATURE* featureRoot, char* reportName, const char* dataSource,
                         const TChar* fileDsnDir, const TChar* reportFileDsnDir)
{
    batch_cleanup();
    if (!reportName || !reportName[0]) {
        errorMsg_logMessage(u"ERROR: No Report Name given.\n\nPlease enter a name for this report before continuing.",
                            MSGBOX_INFO, MSGBOX_ICON_Critical, 1);
        return 4;
    }
    Text name = tlConv_fromNarrow(reportName);
    if (std::strchr(reportName, ' ')) {
        int answer = errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, 1,
                                          u"ERROR: '%s' is an invalid report name.\n\nReport names can not contain a "
                                          u"space.\n\nDo you wish to continue with the report and have the spaces "
                                          u"automatically converted to underscores?",
                                          name.c_str());
        // A refusal returns the dialog's own answer code and leaves the name as the user typed it.
        if (answer != ACTIONBUTTON_OK)
            return answer;
        for (char* c = reportName; *c; ++c)
            if (*c == ' ')
                *c = '_';
        reportDialog_update();
        // The wide copy was made before the spaces were replaced, so it is made again for the
        // length test and its message.
        name = tlConv_fromNarrow(reportName);
    }
    // The limit works out at 20 characters: 20 + 12 = 32 passes, 21 + 12 = 33 is refused.
    if (name.size() + 12 > 32) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: The report name: '%s' is too long.\n\nReport names must be less than %d "
                             u"characters, in order to support all database applications.",
                             name.c_str(), 20);
        // Cuts the caller's buffer to its first 20 characters, so the shortened name is within the
        // limit at the next attempt. The current attempt still stops.
        reportName[20] = 0;
        return 4;
    }
    tlDBUtils_convertTableNameA(reportName);
    // The tests run from left to right, so an attach is tried only in database storage and only
    // when the source isn't active already.
    if (databaseStorage() && !reportingSourceIsActive() && attachReportingSource(reportFileDsnDir) != TLLIB_SUCCESS)
        return 4;
    return 3;
}

// Runs one row from opening to certification. errors must not be null, because oncePerFile counts
// through it; passed and stats may be null. The context points at buffers local to this call, so a
// per-model function must not keep it or its texts after returning.
int batch_processDesignFile(const TChar* dataSource, const TChar* fileDsnDir, const TChar* reportFileDsnDir,
                            const TChar* rowDisplayName, const TChar* levelString, const TChar* tableNames,
                            const TChar* reportName, const TChar* userReportName, int32_t* errors, int32_t* passed,
                            int32_t* processed, const TChar* masterDisplayName, const TChar* plotShapeFeatures,
                            int64_t referenceNumber, BatchModelFunc function, bool certify, bool reportMode,
                            bool symbologyMode, bool toolsMode, bool processReferences, TLTextFile* output,
                            ScanStats* stats, int rowIndex, int rowCount)
{
    batch_loadCustomProjects(config().heap.pReportCustomMvba, true);
    if (!rowDisplayName || !levelString || !tableNames || !reportName)
        return TLLIB_ERROR;
    TChar rowFile[1024] = {}, rowModel[512] = {}, masterFile[1024] = {}, masterModel[512] = {};
    splitDisplayName(rowDisplayName, rowFile, rowModel);
    splitDisplayName(masterDisplayName, masterFile, masterModel);
    // batch_process passes the row's own name as the master name when the row has no master, so
    // such a row compares equal here.
    bool masterRow = tlTChar_strcmpi(rowDisplayName, masterDisplayName) == 0;
    // Outside a report run a reference row is handled only on request. Returning 0 lets the walk
    // go on to the next row.
    if (!reportMode && !masterRow && !processReferences) {
        if (stats)
            ++stats->skippedFiles;
        return 0;
    }
    // A report run opens the master even for a reference row, because the references are reached
    // from the master's model below. Other runs open the row's own file. A failed open returns 0,
    // so one bad file doesn't stop the walk.
    if (!openRow(reportMode ? masterFile : rowFile, reportMode ? masterModel : rowModel, stats))
        return 0;
    if (databaseStorage() && !reportingSourceIsActive() && attachReportingSource(reportFileDsnDir) != TLLIB_SUCCESS) {
        if (stats)
            ++stats->skippedFiles;
        // Unlike a file that won't open, a missing data source stops the walk.
        return TLLIB_ERROR;
    }

    TChar rowFileName[256] = {};
    // The row's file name holds 255 units: a longer one is cut at a whole character.
    (void)tlConv_copyN(rowFileName, 256, rowFile);
    BatchModelContext context;
    std::memset(&context, 0, sizeof context);
    // The values are matched to the fields by position, so this list must follow the order in
    // batch.h. Note that toolsMode comes before symbologyMode here, the reverse of the parameter
    // order; both are uint8_t, so a swap would compile unnoticed. Fields after stats become zero.
    context = {dataSource,
               fileDsnDir,
               reportFileDsnDir,
               rowDisplayName,
               levelString,
               tableNames,
               reportName,
               userReportName,
               errors,
               processed,
               masterDisplayName,
               plotShapeFeatures,
               0,
               0,
               rowFileName,
               masterFile,
               0,
               referenceNumber,
               output,
               static_cast<uint8_t>(certify),
               static_cast<uint8_t>(reportMode),
               static_cast<uint8_t>(toolsMode),
               static_cast<uint8_t>(symbologyMode),
               static_cast<uint8_t>(processReferences),
               stats};
    context.rowIndex = rowIndex;
    context.rowCount = rowCount;

    // From here to tlClip_freeClipArray there is no early return. One added in between would leave
    // the shapes unfreed and the prompts switched off.
    ZOR_Clip_Array_Struct shapes{};
    // A reference row whose file differs from the master's skips these steps. Its shapes array
    // stays empty and its fileErrors starts at 0.
    if (tlTChar_strcmpi(rowFile, masterFile) == 0)
        oncePerFile(context, &shapes, masterRow);
    tlMisc_displayMSPrompts(false);
    const REPORT_DESIGN_COLUMNS& design = reportSettings().design;
    // Either setting starts the count, and the one pass is given both counters.
    if (design.iNumDesignModels || design.iNumSheetModels)
        tlDgnFile_processModels(reportLog_countModelTypes, mdlModelRef_getActive(), &context.designModels,
                                &context.sheetModels);
    int result = 0;
    if (reportMode) {
        // The context address is passed as an extra argument and reaches the function as the first
        // entry of its va_list. A non-zero result here also keeps the row from being certified.
        result = tlDgnFile_processRefModelsExt(function, mdlModelRef_getActive(), 2, config().iReportRefsNestLevel,
                                               &context);
        // Rows the master's model did not take (its function writes none).
        batch_writePlotBorderRows(&context, mdlModelRef_getActive());
        if (design.iMissingRefFiles && context.missingReferences > 0)
            reportLog_updateMissingRefs(&context);
    } else {
        result = commandFunc_callProcessFunctionV(function, mdlModelRef_getActive(), &context);
        if (stats)
            ++stats->processedFiles;
        // Drops the function's status, so outside a report run a failing model doesn't end the
        // walk. Only an abort or an earlier error return does.
        result = 0;
    }
    // The function counts matches in the context, not through the caller's pointer, so they are
    // handed over here.
    if (passed)
        *passed += context.passed;
    tlMisc_displayMSPrompts(true);
    tlClip_freeClipArray(&shapes);
    // An aborted or failed row must not be certified, so both are tested after the scan has
    // finished.
    if (reportMode && result == 0 && !reportSettings().biAbortReport && reportSettings().iWaterMarks)
        return certifyRow(context, masterRow);
    return result;
}

int batch_process(const TChar* reportName, const TChar* userReportName, StringList* list,
                  const TChar* plotShapeFeatures, BatchTotals* totals, BatchModelFunc function, bool reportMode,
                  bool symbologyMode, bool toolsMode, bool processReferences, const TChar* inputFile,
                  const TChar* outputFile, ScanStats* stats)
{
    BatchTotals own{};
    // Totals are added to and never cleared here, so a caller that passes its own must zero them
    // first, or will carry on from an earlier run.
    BatchTotals& sums = totals ? *totals : own;
    scan_clearStats(&gSettings.conformStats);
    // The rows open other files, so the active file and model are noted now and opened again after
    // the walk.
    TChar activeFile[1024] = {}, activeModel[512] = {};
    tlDgnFile_getFileNameAndModelName(activeFile, activeModel, mdlModelRef_getActive());
    mdlSystem_extendedAbortEnable(true);
    // Only the run that finds prompts unblocked blocks them and sets bGenerating, and only that
    // run undoes both at the end. A run started inside another leaves the outer one's state alone.
    bool entered = !report_blockMSPrompts(2);
    if (entered) {
        report_blockMSPrompts(1);
        reportSettings().bGenerating = 1;
    }
    bool ownList = false;
    if (!list) {
        // ownList is set only when the list was built by this call. A list that already existed is
        // used but not destroyed at the end.
        if (!gSettings.DesignFileList &&
            reportHooks_initModelStringList(nullptr, nullptr, mdlModelRef_getActive()) == TLLIB_SUCCESS)
            ownList = true;
        list = gSettings.DesignFileList;
    }
    // A row takes two members, the display name and then the level string, so a list of 6 members
    // has 3 rows.
    int rowCount = list ? mdlStringList_size(list) / 2 : 0;
    if (!gSettings.cLoadedTablesP || !gSettings.cLoadedTablesP[0])
        if (gSettings.bGraphicsMode || mdlModelRef_getActive())
            ftm_checkFeatureTable(u"Feature Table Manager: Report Tables", 0, 1, 0, 0, 0, 1, 0);

    TLTextFile output{};
    bool outputOpen = false;
    bool walk = true;
    if (outputFile) {
        outputOpen = openOutputFile(&output, outputFile);
        walk = outputOpen;
    }
    // Read only after the feature table check above, so that any tables it loads are included.
    // Converted once, because each row is given a pointer into this text.
    Text tableNames = tlConv_fromNarrow(gSettings.cLoadedTablesP);
    Text dataSource = tlConv_fromNarrow(reportSettings().cDatabaseNameA);
    // The loop ends when the list has no member i, not at rowCount, which is only passed on for
    // information.
    for (int i = 0; walk && list; i += 2) {
        const WChar* display = nullptr;
        if (mdlStringList_getMember(&display, nullptr, list, i) != SUCCESS)
            break;
        int32_t rowErrors = 0, rowPassed = 0, rowProcessed = 0;
        Text masterDisplay = textOf(display);
        Int64 masterIndex = -1, referenceNumber = -1;
        // Info field 4 holds the master's row number, not its member index, hence the doubling:
        // master row 3 is member 6. If the field is missing or negative, or the master can't be
        // read, the row stays its own master.
        if (mdlStringList_getInfoFieldInt64(&masterIndex, list, i, 4) == SUCCESS && masterIndex >= 0) {
            const WChar* master = nullptr;
            if (mdlStringList_getMember(&master, nullptr, list, static_cast<int>(masterIndex) * 2) == SUCCESS)
                masterDisplay = textOf(master);
            mdlStringList_getInfoFieldInt64(&referenceNumber, list, i, 5);
        } else {
            referenceNumber = -1;
        }
        const WChar* levelMember = nullptr;
        mdlStringList_getMember(&levelMember, nullptr, list, i + 1);
        // Cut to 511 units, the same limit used for the level string built below, which leaves
        // room for the end zero in 512.
        Text levels = tlConv_cutAt(textOf(levelMember), 511);
        if (levels.empty()) {
            TChar built[512] = {};
            Text described = tlConv_fromNarrow(gSettings.dialog.conform.cLevelDescrA);
            // The default level string is built from the model active at this point, before this
            // row's own file has been opened.
            dialog_levelStringSetByMode(mdlModelRef_getActive(), built, gSettings.dialog.conform.iDefaultLevelMode,
                                        described.c_str(), 511, nullptr, nullptr);
            levels = built;
        }
        if (isEmpty(display)) {
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                                 u"WARNING: Missing design file name at row %d of Batch Report. This row will be "
                                 u"skipped.",
                                 i / 2);
            // A row without a name counts neither as conformed nor as failed. Later rows keep
            // their numbers, because the row number comes from i.
            continue;
        }
        Text row = display;
        int result = batch_processDesignFile(
            dataSource.c_str(), config().lists.pFileDsnDir, config().lists.pReportFileDsnDir, row.c_str(),
            levels.c_str(), tableNames.c_str(), reportName, userReportName, &rowErrors, &rowPassed, &rowProcessed,
            masterDisplay.c_str(), plotShapeFeatures, referenceNumber, function, reportSettings().iCertify != 0,
            reportMode, symbologyMode, toolsMode, processReferences, outputOpen ? &output : nullptr, stats, i / 2,
            rowCount);
        sums.errors += rowErrors;
        sums.passed += rowPassed;
        sums.processed += rowProcessed;
        if (reportMode) {
            if (rowErrors <= 0)
                ++sums.conformed;
            else
                ++sums.failed;
        } else {
            // Assigned rather than added: the counter is cleared once at the start of the run, not
            // for each row, so it already covers the rows before this one.
            sums.conformed = gSettings.conformStats.changed;
        }
        // Tested after the totals are updated, so the row that ends the walk is still counted.
        if (reportSettings().biAbortReport || result != 0)
            break;
    }
    if (outputOpen)
        tlTextFile_close(&output);
    mdlSystem_extendedAbortEnable(false);
    // Reopens the starting file only if the walk left another file or model active. The name is
    // empty when there was no file to note.
    if (activeFile[0] && !tlDgnFile_isActive(activeFile, activeModel))
        tlDgnFile_openDesignAndModel(activeFile, activeModel[0] ? activeModel : nullptr);
    if (entered) {
        report_blockMSPrompts(0);
        reportSettings().bGenerating = 0;
    }
    refreshReportNames();
    // Done last, once nothing reads list any more.
    if (ownList)
        reportFile_destroyDesignFileList();
    // The result is 0 even when the walk ended early or the output file couldn't be opened;
    // callers learn the outcome from the totals and stats.
    return 0;
}
