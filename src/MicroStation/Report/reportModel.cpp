// reportModel: the per-model function of a report run and the design-file
// list made of one model.
#include "reportModel.h"

#include <cstring>
#include <string>
#include <vector>

#include "batch.h"
#include "clipBorder.h"
#include "comSymb.h"
#include "conform.h"
#include "conformColourTable.h"
#include "conformFunc.h"
#include "conformGlobal.h"
#include "dgnData.h"
#include "disciplineFile.h"
#include "dlmSystem.h"
#include "fDict.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlClip.h"
#include "mdlColor.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msTcb.h"
#include "report.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportHooks.h"
#include "reportLog.h"
#include "reportScan.h"
#include "scan.h"
#include "server.h"
#include "tlClip.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlRefFile.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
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
    tlDgnFile_getDisplayName(display, std::size(display), model, true, true);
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
            // The row's file name holds 255 units: a longer one is cut at a whole character.
            (void)tlConv_copyN(context->rowFileName, 256, found);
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
    const TChar* invalidMember;   // "... TEMPLATE %d VALUE '%s'"
    const TChar* invalidUnnamed;  // "... TEMPLATE"
    const TChar* outside;         // "... NAME: '%s'"
    bool caseSensitive;
};

// True when the name matches a member. A member that is no valid pattern
// writes its template rows (they do not count).
bool conventionMatches(BatchModelContext* context, DgnModelRef* model, const Convention& convention, const Text& name)
{
    bool matched = false;
    const TChar* failing = nullptr;
    int status = tlStringAsList_matchWithWildcards(&matched, &failing, convention.members, name.c_str(),
                                                   static_cast<TLSTRING_WILDCARD_Level>(config().iWildcardType),
                                                   nullptr, u" \t", nullptr, u";", u"\"", convention.caseSensitive);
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
    // The model's own table: a reference keeps the table of its file.
    ColourTableRGB own{};
    mdlColor_getColorTable(&own[0][0], model);
    Text list = tables;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u';', start);
        Text member = list.substr(start, end == Text::npos ? Text::npos : end - start);
        if (!member.empty()) {
            WString found;
            Text file = mdlFile_find(&found, member.c_str(), u"_USTN_PROJECTDATA", u".TBL") == SUCCESS ? found : member;
            if (conformColourTable_matchFile(file.c_str(), own, nullptr) == TLLIB_SUCCESS) {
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

// One of the two cell checks of a report row: its configuration and the
// texts of its rows.
struct CellRule
{
    bool enabled;
    const TChar* cells;      // ";" list, quotes
    const TChar* libraries;  // ";" list, tried in order for each cell
    bool allowOne;
    bool defaultModelOnly;
    const TChar* none;      // total 0
    const TChar* multiple;  // total above 1
};

CellRule signatureRule()
{
    return {config().bCheckSignatureCell != 0,
            config().heap.pSignatureCellCells,
            config().lists.pSignatureCellCellLibs,
            config().bSignatureCellAllowOne != 0,
            config().bSignatureCellDefaultModel != 0,
            u"NO SIGNATURE CELLS",
            u"MULTIPLE SIGNATURE CELLS"};
}

CellRule titleBlockRule()
{
    return {config().bCheckTitleBlock != 0,        config().heap.pTitleBlockCells,
            config().lists.pTitleBlockCellLibs,    config().bTitleBlockAllowOne != 0,
            config().bTitleBlockDefaultModel != 0, u"NO TITLE BLOCK CELLS",
            u"MULTIPLE TITLEBLOCK CELLS"};
}

// The first listed library that is found along MS_CELL, can be attached and
// holds the cell; empty when none does.
Text libraryHolding(const CellRule& rule, const Text& cell)
{
    for (const Text& library : conformGlobal_listMembers(rule.libraries)) {
        TChar found[1024] = {};
        if (!library.empty() &&
            comSymb_checkCellExistsInLibrary(nullptr, library.c_str(), cell.c_str(), found, 0, true) == TLLIB_SUCCESS)
            return found[0] ? Text(found) : library;
    }
    return {};
}

// The instances in the model of every listed cell that a library holds (the
// counter stops at a third instance when only one is allowed).
int cellTotal(const CellRule& rule, DgnModelRef* model)
{
    int total = 0;
    for (const Text& cell : conformGlobal_listMembers(rule.cells)) {
        if (cell.empty() || libraryHolding(rule, cell).empty())
            continue;
        ConformCellCount count{};
        conform_processCells(cell.c_str(), nullptr, rule.allowOne, nullptr, model, &count, false);
        total += count.count;
    }
    return total;
}

void cellRule(BatchModelContext* context, DgnModelRef* model, const CellRule& rule)
{
    if (!rule.enabled || isEmpty(rule.cells) || (rule.defaultModelOnly && !tlDgnFile_isDefaultModel(model)))
        return;
    int total = cellTotal(rule, model);
    if (rule.allowOne && total != 1)
        failure(context, model, total == 0 ? rule.none : rule.multiple, true);
}

// The signature and title-block cells: the master only, never in a
// fence-limited run.
void cells(BatchModelContext* context, DgnModelRef* model, bool isMaster, bool fenceClip)
{
    if (!isMaster || fenceClip)
        return;
    cellRule(context, model, signatureRule());
    cellRule(context, model, titleBlockRule());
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
    int clipDecides = va_arg(*args, int);
    if (headerFilePos || !descriptor || !*descriptor || clipDecides)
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

// Elements outside the plot-border shapes. On a clipped reference only what
// the clip shows is judged: when a border lies inside the clip the borders
// judge those elements; when none does (the clip lies within the borders)
// whatever the clip shows counts as inside.
void outsideBorder(BatchModelContext* context, DgnModelRef* model, const ZOR_Clip_Array_Struct& shapes, bool fenceClip,
                   ClipVector* referenceClip)
{
    if (!(config().bBorderSheetsDisallowOutside || context->certify || !config().bBorderSheetsIgnoreOutside) ||
        isEmpty(context->plotShapeFeatures) || shapes.count == 0 || fenceClip) {
        context->nothingOutsideBorder = 1;
        return;
    }
    bool clipDecides = false;
    if (referenceClip) {
        bool anyInside = clipBorder_isPlotBoundaryInsideClip(&shapes, referenceClip, model);
        bool allInside = !anyInside && clipBorder_areBordersInsideClip(&shapes, referenceClip, model);
        clipDecides = !anyInside && !allInside;
        mdlClip_addRef(referenceClip);  // the scan releases the clips it is given
    }
    UInt32 start = 0, end = 0;
    tlDgnFile_getGraphicElmPos(model, &start, &end);
    // The shapes' own elements lie on their border, inside them.
    int count = 0;
    scan_processAllElements(tallyOutside, nullptr, start, 0, false, nullptr, model, false, false, referenceClip,
                            nullptr, nullptr, true, nullptr, &shapes, context, &count, clipDecides ? 1 : 0);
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

// ---- the tables a reference is branded with ---------------------------------------------------

// The names of a "," list: quotes removed, blanks and tabs trimmed.
std::vector<Text> commaMembers(const Text& list)
{
    std::vector<Text> members;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u',', start);
        Text member = list.substr(start, end == Text::npos ? Text::npos : end - start);
        std::erase(member, u'"');
        size_t first = member.find_first_not_of(u" \t"), last = member.find_last_not_of(u" \t");
        members.push_back(first == Text::npos ? Text() : member.substr(first, last - first + 1));
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    return members;
}

// A reference's branding record.
struct Branding
{
    bool discipline = false;  // a discipline branding, else a database one
    Text source;              // the discipline or database
    Text tables;              // "," list
};

bool readBranding(DgnModelRef* model, Branding* branding)
{
    TChar *discipline = nullptr, *database = nullptr, *tables = nullptr;
    int isDiscipline = 0;
    bool found = dgnData_readDisciplineFromDGN(model, nullptr, &discipline, &database, &tables, nullptr, nullptr,
                                               nullptr, &isDiscipline) == TLLIB_SUCCESS;
    branding->discipline = isDiscipline == 1;
    branding->source = branding->discipline ? (discipline ? discipline : u"") : (database ? database : u"");
    branding->tables = tables ? tables : u"";
    for (TChar* text : {discipline, database, tables})
        if (text)
            dlmSystem_mdlFree(text);
    return found && !branding->source.empty();
}

bool reportsInDatabase() { return reportSettings().iType == StorageMode_Database; }
bool loginInDatabase() { return gSettings.storageMode == StorageMode_Database; }

Text activeDatabase()
{
    TChar active[256] = {};
    tlDB_getActiveDatabase(active);
    return active;
}

int attachDatabase(const char* name, const TChar* folders)
{
    std::string copy = name;
    std::string search = tlConv_toNarrow(folders ? folders : u"");
    return tlDB_attachDatabaseA(copy.data(), static_cast<int>(copy.size() + 1), search.c_str());
}

// The process has one database connection; report rows go to the reporting
// data source.
void attachReportingSource()
{
    if (reportsInDatabase())
        attachDatabase(reportSettings().cDatabaseNameA, config().lists.pReportFileDsnDir);
}

// Whether the branded tables may be loaded: the login's own source, or a
// source the branding names that can be reached (a failure counts).
bool brandingUsable(BatchModelContext* context, DgnModelRef* model, const Branding& branding)
{
    bool sameKind = branding.discipline != loginInDatabase();
    if (sameKind && (equalNoCase(branding.source.c_str(), tlConv_fromNarrow(gSettings.Discipline).c_str()) ||
                     (!branding.discipline && reportsInDatabase() &&
                      equalNoCase(branding.source.c_str(), activeDatabase().c_str()))))
        return true;
    if (config().bBrandingDisableAutoload || (config().bBrandingOverride && reportSettings().biBrandingOverride))
        return false;
    if (branding.discipline) {
        if (disciplineFile_dirExists(tlConv_toNarrow(branding.source).c_str()))
            return true;
        failure(context, model, formatted(u"BRANDED WITH MISSING DISCIPLINE '%s'", branding.source.c_str()), true);
        return false;
    }
    if (!loginInDatabase())
        return false;
    if (attachDatabase(tlConv_toNarrow(branding.source).c_str(), config().lists.pFileDsnDir) == TLLIB_SUCCESS)
        return true;
    failure(context, model, formatted(u"BRANDED WITH MISSING DATABASE '%s'", branding.source.c_str()), true);
    return false;
}

// A row about a branded table the configuration refuses (it does not count).
void refusedTable(BatchModelContext* context, DgnModelRef* model, const Branding& branding, const TChar* format,
                  const Text& name)
{
    attachReportingSource();
    failure(context, model, formatted(format, name.c_str()), false);
    if (loginInDatabase() && !branding.discipline)
        attachDatabase(tlConv_toNarrow(branding.source).c_str(), config().lists.pFileDsnDir);
}

// Reads one branded table from the branding's source into the joined tree;
// its root, or null.
TLLIB_SYMBOLOGYFEATURE* loadBrandedTable(const Branding& branding, const Text& name)
{
    FEATURE_TABLE_INFO info{};
    std::string nameA = tlConv_toNarrow(name);
    std::string source = tlConv_toNarrow(branding.source);
    int status = TLLIB_ERROR;
    if (branding.discipline) {
        // The dictionary is read from the branded discipline's folder.
        char discipline[sizeof gSettings.Discipline] = {};
        std::memcpy(discipline, gSettings.Discipline, sizeof discipline);
        tlString_copyNA(gSettings.Discipline, source.c_str(), sizeof gSettings.Discipline - 1);
        tlString_copyNA(info.cShortNameA, nameA.c_str(), sizeof info.cShortNameA - 1);
        if (fileDict_getSingleTableInfoA(&info, info.cShortNameA, gSettings.Discipline) == TLLIB_SUCCESS)
            status = featureTable_importTable(&info, &gSettings.featureTableRoot, u"", branding.source.c_str(),
                                              StorageMode_Native, 0, 0);
        std::memcpy(gSettings.Discipline, discipline, sizeof discipline);
    } else if (server_readTableInfo(&info, source.c_str(), nameA.c_str(), nullptr) == TLLIB_SUCCESS) {
        status = featureTable_importTable(&info, &gSettings.featureTableRoot, branding.source.c_str(), u"",
                                          StorageMode_Database, 0, 0);
    }
    return status == TLLIB_SUCCESS ? info.root : nullptr;
}

// A reference branded with tables that are not loaded: they are loaded for
// its own scan (their roots into loaded, removed again after the model).
void brandedTables(BatchModelContext* context, DgnModelRef* model, std::vector<TLLIB_SYMBOLOGYFEATURE*>* loaded)
{
    Branding branding;
    if (!readBranding(model, &branding) || !brandingUsable(context, model, branding))
        return;
    Text failed;
    for (const Text& name : commaMembers(branding.tables)) {
        if (name.empty() || ftm_findTableByName(gSettings.featureTableInfoList, name.c_str()))
            continue;
        const TChar* allowed = config().heap.pAllowedTableNames;
        if (!isEmpty(allowed) && !tlStringAsList_isMember(allowed, name.c_str(), u",;", u" \t", true)) {
            refusedTable(context, model, branding, u"BRANDED TABLE '%s' NOT IN ALLOWED LIST", name);
        } else if (!isEmpty(config().heap.pDisallowedTableNames) &&
                   tlStringAsList_isMember(config().heap.pDisallowedTableNames, name.c_str(), u",;", u" \t", true)) {
            refusedTable(context, model, branding, u"BRANDED TABLE '%s' IS IN DISALLOWED LIST", name);
        } else if (TLLIB_SYMBOLOGYFEATURE* root = loadBrandedTable(branding, name)) {
            loaded->push_back(root);
        } else {
            failed += (failed.empty() ? u"" : u",") + name;
        }
    }
    if (!loaded->empty())
        featureTable_addListIds(gSettings.featureTableRoot);
    attachReportingSource();
    if (!failed.empty())
        failure(context, model, formatted(u"BRANDED TABLE '%s' COULD NOT BE LOADED", tlConv_cutAt(failed, 255).c_str()),
                false);
}

void removeBrandedTables(const std::vector<TLLIB_SYMBOLOGYFEATURE*>& loaded)
{
    for (TLLIB_SYMBOLOGYFEATURE* root : loaded)
        featureTable_destroyChain(&gSettings.featureTableRoot, root);
    if (!loaded.empty())
        featureTable_addListIds(gSettings.featureTableRoot);
}

bool anyScanColumn()
{
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    return r.design.iNumElmsPassed || r.design.iNumElmsFailed || r.iFeatureSummary || r.iAllErrors || r.iErrorSummary ||
           r.iWaterMarks;
}

}  // namespace

void reportModel_readFolderRule()
{
    bool on = false;
    state().folderRule = tlConfig_getBoolean(u"TRELVAMOND_REPORT_FOLDER_RULE", &on) == TLLIB_SUCCESS && on;
}

bool reportModel_folderRuleOn() { return state().folderRule; }

namespace {

// A model's rows go into the reporting database in one transaction: a row
// that cannot be written takes the model's other rows with it, so no half
// model is left, and a crash loses at most the model in progress (one
// commit per model also spares the database a flush per row). Native
// storage and drivers without transactions write row by row as before.
class RowUnit
{
public:
    RowUnit() { begin(); }
    ~RowUnit() { end(); }
    RowUnit(const RowUnit&) = delete;
    RowUnit& operator=(const RowUnit&) = delete;
    // Ends the unit and begins the next one (around a change of the
    // connection, which would lose an open transaction).
    template <typename Step>
    void outside(Step step)
    {
        end();
        step();
        begin();
    }

private:
    void begin()
    {
        open_ = reportsInDatabase() && tlDBWin_beginTransaction() == 0;
        failedAtStart_ = reportLog_failedInserts();
    }
    void end()
    {
        if (open_)
            tlDBWin_endTransaction(reportLog_failedInserts() == failedAtStart_);
        open_ = false;
    }
    bool open_ = false;
    unsigned failedAtStart_ = 0;
};

}  // namespace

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
        // The row's file name holds 255 units: a longer one is cut at a whole character.
        (void)tlConv_copyN(context->rowFileName, 256, context->rowDisplayName);

    ZOR_Clip_Array_Struct shapes{};
    const TChar* plotShapes = context->plotShapeFeatures;
    if (!isEmpty(plotShapes) && (config().bBorderSheetsIgnoreOutside || config().bBorderSheetsDisallowOutside ||
                                 config().bBorderSheetsPlotShapeExists))
        clipBorder_findAll(&shapes, model, plotShapes, config().lists.pBorderSheets,
                           config().bBorderSheetsPlotShapeExists != 0);

    RowUnit rows;
    if (isMaster)
        batch_writePlotBorderRows(context, model);
    folderRule(context, model);
    namingConventions(context, model);
    colourTable(context, model);
    cells(context, model, isMaster, fenceClip != nullptr);
    borderSheet(context, model, isMaster);
    outsideBorder(context, model, shapes, fenceClip != nullptr, referenceClip);
    drawingScale(context, model);
    std::vector<TLLIB_SYMBOLOGYFEATURE*> branded;
    if (!isMaster)
        rows.outside([&] { brandedTables(context, model, &branded); });

    int result = 0;
    if (anyScanColumn()) {
        uint8_t aborted = 0;
        result = report_scanModel(model, context->reportName, context->userReportName, context->rowErrors, fenceClip,
                                  referenceClip, !context->certify, &context->fileErrors, &context->passed, &aborted,
                                  context->rowDisplayName, context->levelString, context->rowIndex, context->rowCount);
        if (aborted)
            result = TLLIB_ERROR;
    }
    if (context->modelsProcessed)
        ++*context->modelsProcessed;
    std::u16string scaleText = tlConv_fromNarrow(gSettings.MultiScale ? gSettings.MultiScales : "");
    report_logDesignFile(context, model, mdlModelRef_getActive(), gSettings.ActiveScale, scaleText.c_str(), 0);

    removeBrandedTables(branded);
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
    reportFile_destroyDesignFileList();
    return reportHooks_initModelStringList(dialog, listBox, model);
}
