// reportModel: the per-model function of a report run and the design-file
// list made of one model.
#include "reportModel.h"

#include <cstring>
#include <string>

#include "batch.h"
#include "dlmSystem.h"
#include "clipBorder.h"
#include "conformColourTable.h"
#include "mainSettings.h"
#include "mdlClip.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msTcb.h"
#include "report.h"
#include "reportDialog.h"
#include "reportHooks.h"
#include "reportLog.h"
#include "reportScan.h"
#include "scan.h"
#include "tlClip.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlRefFile.h"
#include "tlStringAsList.h"
#include "tlStringToken.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "toolsFence.h"

namespace {

using Text = std::u16string;

struct State
{
    bool folderRule = false;
};
State& state()
{
    static State s;
    return s;
}

const REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }
const CONFIG_SETTINGS& config() { return gSettings.config; }

bool equalNoCase(const TChar* a, const TChar* b) { return a && b && tlTChar_strcmpi(a, b) == 0; }
bool isEmpty(const TChar* text) { return !text || !text[0]; }

// A failure of a file-level check: the error rows of the switched-on kinds
// and, when it counts, one more error for the row and the file.
void failure(BatchModelContext* context, DgnModelRef* model, const Text& text, bool counts,
             const TChar* designFile = nullptr, UInt32 count = 1)
{
    const TChar* name = designFile ? designFile : context->rowDisplayName;
    if (reportSettings().iAllErrors)
        reportLog_unmatchedFeature(context->reportName, name, nullptr, nullptr, 0, 0, model, text.c_str(), nullptr,
                                   count, nullptr, nullptr, REPORTKIND_ALL_ERRORS);
    if (reportSettings().iErrorSummary)
        reportLog_unmatchedFeature(context->reportName, name, nullptr, nullptr, 0, 0, model, text.c_str(), nullptr,
                                   count, nullptr, nullptr, REPORTKIND_ERROR_SUMMARY);
    if (!counts)
        return;
    if (context->rowErrors)
        ++*context->rowErrors;
    ++context->fileErrors;
}

Text formatted(const TChar* format, const TChar* text)
{
    TChar buffer[1024] = {};
    tlTChar_snprintf(buffer, 1023, format, text ? text : u"");
    return buffer;
}

// ---- which models the row reports ------------------------------------------------------------

bool isMasterRow(const BatchModelContext* context)
{
    return equalNoCase(context->rowDisplayName, context->masterDisplayName);
}

// A reference: whether this row reports it. A reference that was not found
// gets its design-file row at once (unless the missing count goes into the
// rows later) and is counted.
bool referenceIsReported(BatchModelContext* context, DgnModelRef* model, ClipVector** referenceClip)
{
    bool notFound = false;
    tlRefFile_getBooleanParams(&notFound, REFPARAM_FileNotFound, model);
    TChar display[1024] = {};
    tlDgnFile_getDisplayName(display, model, true, true);
    if (notFound) {
        if (!reportSettings().design.iMissingRefFiles) {
            BatchModelContext own = *context;
            own.rowDisplayName = display;
            report_logDesignFile(&own, model, mdlModelRef_getActive(), 0.0, nullptr, 0);
        }
        ++context->missingReferences;
        return false;
    }
    if (isMasterRow(context) ||
        !tlDgnFile_isFileNameModelNameInList(display, context->rowDisplayName,
                                             static_cast<TLSTRING_WILDCARD_Level>(config().iWildcardType)))
        return false;
    if (mdlModelRef_getModelType(model) == 2 || mdlModelRef_getModelFlag(model, 1))
        return false;
    if (isEmpty(context->rowFileName)) {
        TChar file[512] = {};
        tlDgnFile_getFileNameFromModel(file, model);
        WString found;
        if (mdlFile_find(&found, file, u"MS_RFDIR", nullptr) == SUCCESS)
            tlTChar_strncpy(context->rowFileName, found.c_str(), 255);
    }
    if (reportSettings().iClipReference)
        mdlClip_getRefBoundary(referenceClip, model, 0);
    return true;
}

// ---- the file-level checks -------------------------------------------------------------------

void folderRule(BatchModelContext* context, DgnModelRef* model)
{
    if (!state().folderRule)
        return;
    Text path = context->rowFileName ? context->rowFileName : u"";
    size_t end = path.find_last_of(u"\\/");
    Text folder = end == Text::npos ? Text() : path.substr(0, end);
    Text name = end == Text::npos ? path : path.substr(end + 1);
    size_t start = folder.find_last_of(u"\\/");
    Text folderName = start == Text::npos ? folder : folder.substr(start + 1);
    bool passes = !folderName.empty() &&
                  (folderName[0] == u'B' || folderName[0] == u'b' || (!name.empty() && folderName[0] == name[0]));
    if (!passes)
        failure(context, model, u"INVALID DESIGN FILE NAME", true, context->rowFileName);
}

// One naming convention: the member templates, the messages of an invalid
// member, of a name outside the convention, and whether case counts.
struct Convention
{
    const TChar* members;
    const TChar* invalidMember;       // "... TEMPLATE %d VALUE '%s'"
    const TChar* invalidUnnamed;      // "... TEMPLATE"
    const TChar* outside;             // "... NAME: '%s'"
    bool caseSensitive;
};

// True when the name matches a member. A member that is no valid pattern
// writes its template rows (they do not count).
bool conventionMatches(BatchModelContext* context, DgnModelRef* model, const Convention& convention,
                       const Text& name)
{
    bool matched = false;
    const TChar* failing = nullptr;
    int status = tlStringAsList_matchWithWildcards(
        &matched, &failing, convention.members, name.c_str(),
        static_cast<TLSTRING_WILDCARD_Level>(config().iWildcardType), nullptr, u" \t", nullptr, u";", u"\"",
        convention.caseSensitive);
    if (status != TLLIB_SUCCESS && failing) {
        TChar* member = nullptr;
        tlStringToken_getCSVP(&member, failing, nullptr, u" \t", nullptr, u";", nullptr, u"\"", 0);
        int position =
            member ? tlStringAsList_findMemberOrder(convention.members, member, u";", u" \t", u"\"", true) : -1;
        if (member && position >= 0) {
            TChar text[1024] = {};
            tlTChar_snprintf(text, 1023, convention.invalidMember, position + 1, member);
            failure(context, model, text, false);
        } else {
            failure(context, model, convention.invalidUnnamed, false);
        }
        if (member)
            dlmSystem_mdlFree(member);
        return false;
    }
    return matched;
}

void namingConventions(BatchModelContext* context, DgnModelRef* model)
{
    TChar file[512] = {}, modelName[512] = {};
    if (tlDgnFile_getFileNameAndModelName(file, modelName, model) != TLLIB_SUCCESS)
        return;
    const TChar* models = config().heap.pConventionModelName;
    if (!isEmpty(models)) {
        Convention convention{models, u"INVALID MODEL NAME CONVENTION FOR TEMPLATE %d VALUE '%s'",
                              u"INVALID MODEL NAME CONVENTION FOR TEMPLATE", u"INVALID MODEL NAME: '%s'", true};
        if (conventionMatches(context, model, convention, modelName))
            context->modelNameValid = 1;
        else
            failure(context, model, formatted(convention.outside, modelName), true);
    }
    const TChar* files = config().heap.pConventionFileName;
    TChar masterFile[512] = {};
    tlDgnFile_getFileNameFromModel(masterFile, mdlModelRef_getActive());
    bool ownFile = model == mdlModelRef_getActive() || !equalNoCase(file, masterFile);
    if (!isEmpty(files) && ownFile) {
        TChar name[256] = {}, extension[64] = {};
        tlFile_parseName(file, nullptr, nullptr, name, extension);
        Text fileName = Text(name) + (extension[0] ? Text(u".") + extension : Text());
        Convention convention{files, u"INVALID FILE NAME CONVENTION FOR TEMPLATE %d VALUE '%s'",
                              u"INVALID FILE NAME CONVENTION FOR TEMPLATE", u"INVALID DESIGN FILE NAME: '%s'", false};
        if (conventionMatches(context, model, convention, fileName))
            context->fileNameValid = 1;
        else
            failure(context, model, formatted(convention.outside, fileName.c_str()), true);
    }
}

void colourTable(BatchModelContext* context, DgnModelRef* model)
{
    const TChar* tables = config().lists.pColourTables;
    if (config().bAllowAnyColourTable || isEmpty(tables))
        return;
    Text list = tables;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u';', start);
        Text member = list.substr(start, end == Text::npos ? Text::npos : end - start);
        if (!member.empty()) {
            WString found;
            Text file = mdlFile_find(&found, member.c_str(), u"_USTN_PROJECTDATA", u".TBL") == SUCCESS ? found : member;
            if (conformColourTable_matchFile(file.c_str(), gSettings.colourTable, nullptr) == TLLIB_SUCCESS) {
                context->colourTableValid = 1;
                return;
            }
        }
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    failure(context, model, u"INVALID COLOUR TABLE", true, context->rowFileName);
}

void borderSheet(BatchModelContext* context, DgnModelRef* model, bool isMaster)
{
    const TChar* sheets = config().lists.pBorderSheets;
    if (!isMaster || !config().bCheckBorderSheets || isEmpty(sheets) ||
        (config().bBorderSheetsDefaultModel && !tlDgnFile_isDefaultModel(model))) {
        context->borderSheetCorrect = 1;
        return;
    }
    double scale = 0.0;
    char list[1024] = {};
    if (toolsDrawingScale_readBorderRef(&scale, list, sheets, model) > 0)
        context->borderSheetCorrect = 1;
    else
        failure(context, model, u"NO BORDER SHEET", true);
}

// The elements that lie outside every plot-border shape (each an error row
// of the detailed errors); their count.
int tallyOutside(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model, bool inside,
                 UInt32 headerFilePos, va_list* args)
{
    const ZOR_Clip_Array_Struct* shapes = va_arg(*args, const ZOR_Clip_Array_Struct*);
    BatchModelContext* context = va_arg(*args, BatchModelContext*);
    int* count = va_arg(*args, int*);
    if (headerFilePos || !descriptor || !*descriptor)
        return 0;
    bool overlap = (tcb->fenceFlags & TCB_FENCE_Overlap) != 0;
    if (tlClip_isElmDescrInsideAnyClipArray(*descriptor, shapes, 0, filePos, model, overlap))
        return 0;
    ++*count;
    if (reportSettings().iAllErrors)
        reportLog_unmatchedFeature(context->reportName, context->rowDisplayName, nullptr, nullptr, filePos, elementId,
                                   model, u"ELEMENT OUTSIDE BORDER SHAPE", nullptr, 1, nullptr, nullptr,
                                   REPORTKIND_ALL_ERRORS);
    return 0;
}

void outsideBorder(BatchModelContext* context, DgnModelRef* model, const ZOR_Clip_Array_Struct& shapes,
                   bool fenceClip)
{
    if (!(config().bBorderSheetsDisallowOutside || context->certify || !config().bBorderSheetsIgnoreOutside) ||
        isEmpty(context->plotShapeFeatures) || shapes.count == 0 || fenceClip) {
        context->nothingOutsideBorder = 1;
        return;
    }
    // The shapes' own elements lie on their border, inside them.
    int count = 0;
    scan_processAllElements(tallyOutside, nullptr, 0, 0, false, nullptr, model, false, false, nullptr, nullptr,
                            nullptr, true, nullptr, &shapes, context, &count);
    if (count == 0) {
        context->nothingOutsideBorder = 1;
        return;
    }
    if (context->rowErrors)
        *context->rowErrors += count;
    context->fileErrors += count;
    if (reportSettings().iErrorSummary)
        reportLog_unmatchedFeature(context->reportName, context->rowDisplayName, nullptr, nullptr, 0, 0, model,
                                   count == 1 ? u"ELEMENT OUTSIDE BORDER SHAPE" : u"ELEMENTS OUTSIDE BORDER SHAPE",
                                   nullptr, static_cast<UInt32>(count), nullptr, nullptr, REPORTKIND_ERROR_SUMMARY);
}

void drawingScale(BatchModelContext* context, DgnModelRef* model)
{
    if (config().bReportRefsScaleIndependent) {
        double scale = gSettings.ActiveScale;
        if (toolsDrawingScale_get(&scale, gSettings.MultiScales, config().lists.pBorderSheets, false, model) !=
                TLLIB_SUCCESS &&
            !config().bDrawingScaleAllowNone)
            context->drawingScaleStatus = TLLIB_ERROR;
        else
            gSettings.ActiveScale = scale;
    }
    if (context->drawingScaleStatus != 0 || gSettings.ActiveScale == 0) {
        gSettings.ActiveScale = gSettings.dialog.feature.dDefaultScale;
        failure(context, model, u"NO SCALE DEFINED", true);
    }
}

bool anyScanColumn()
{
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    return r.design.iNumElmsPassed || r.design.iNumElmsFailed || r.iFeatureSummary || r.iAllErrors ||
           r.iErrorSummary || r.iWaterMarks;
}

}  // namespace

void reportModel_readFolderRule()
{
    bool on = false;
    state().folderRule = tlConfig_getBoolean(u"TRELVAMOND_REPORT_FOLDER_RULE", &on) == TLLIB_SUCCESS && on;
}

bool reportModel_folderRuleOn() { return state().folderRule; }

int report_processModelsFunc(DgnModelRef* model, va_list args)
{
    BatchModelContext* context = va_arg(args, BatchModelContext*);
    if (!context || !model)
        return 0;
    gSettings.resumeFilePos = 0;
    ClipVector* fenceClip = nullptr;
    if (gSettings.dialog.conform.iClipFence)
        fenceClip = tools_getFenceClip();
    ClipVector* referenceClip = nullptr;
    bool isMaster = model == mdlModelRef_getActive();
    bool reported = isMaster ? isMasterRow(context) : referenceIsReported(context, model, &referenceClip);
    if (!reported) {
        if (fenceClip)
            mdlClip_release(fenceClip);
        return 0;
    }
    if (isEmpty(context->rowFileName) && context->rowFileName)
        tlTChar_strncpy(context->rowFileName, context->rowDisplayName, 255);

    ZOR_Clip_Array_Struct shapes{};
    const TChar* plotShapes = context->plotShapeFeatures;
    if (!isEmpty(plotShapes) && (config().bBorderSheetsIgnoreOutside || config().bBorderSheetsDisallowOutside ||
                                 config().bBorderSheetsPlotShapeExists))
        clipBorder_findAll(&shapes, model, plotShapes, config().lists.pBorderSheets,
                           config().bBorderSheetsPlotShapeExists != 0);

    folderRule(context, model);
    namingConventions(context, model);
    colourTable(context, model);
    borderSheet(context, model, isMaster);
    outsideBorder(context, model, shapes, fenceClip != nullptr);
    drawingScale(context, model);

    int result = 0;
    if (anyScanColumn()) {
        uint8_t aborted = 0;
        result = report_scanModel(model, context->reportName, context->userReportName, context->rowErrors, fenceClip,
                                  referenceClip, !context->certify, &context->fileErrors, &context->passed, &aborted,
                                  context->rowDisplayName, context->levelString, context->rowIndex,
                                  context->rowCount);
        if (aborted)
            result = TLLIB_ERROR;
    }
    if (context->modelsProcessed)
        ++*context->modelsProcessed;
    TChar scaleText[256] = {};
    tlTChar_frommbs(scaleText, gSettings.MultiScale ? gSettings.MultiScales : "", 256);
    report_logDesignFile(context, model, mdlModelRef_getActive(), gSettings.ActiveScale, scaleText, 0);

    tlClip_freeClipArray(&shapes);
    if (fenceClip)
        mdlClip_release(fenceClip);
    if (referenceClip)
        mdlClip_release(referenceClip);
    return result;
}

int report_replaceWithModel(DgnModelRef* model)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (int status = reportDialog_getItems(&dialog, &listBox, nullptr); status != TLLIB_SUCCESS)
        return status;
    if (gSettings.DesignFileList)
        mdlStringList_destroy(gSettings.DesignFileList);
    gSettings.DesignFileList = nullptr;
    return reportHooks_initModelStringList(dialog, listBox, model);
}
