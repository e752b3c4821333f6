// batchBilingual: the batch worker's bilingual text passes over one model.
#include "batchBilingual.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "batchCommand.h"
#include "commandFuncReplace.h"
#include "comSymb.h"
#include "conformFind.h"
#include "draftText.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "outputFile.h"
#include "report.h"
#include "reportScan.h"
#include "scan.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

using Text = std::u16string;

constexpr int SEARCH_TEXT = 0;
constexpr int REPLACE_BILINGUAL = 2;
constexpr int REPLACE_OUTPUT_FILE = 7;
// A converted text needs a word of more than this many letters when only
// whole words count.
constexpr int CONVERT_WORD_LENGTH = 3;

const BATCH_COMMAND_SETTINGS& commands() { return gSettings.dialog.batchProcess.commands; }
ScanStats& counters() { return gSettings.conformStats; }

// The three reports a pass writes, in the order they are written.
struct Lists
{
    ReportFeatureList summary{REPORTKIND_MATCH_SUMMARY, {}};
    ReportFeatureList matches{REPORTKIND_MATCH_LIST, {}};
    ReportFeatureList changes{REPORTKIND_SEARCH_REPLACE, {}};
};

// One found element: its outermost position, its id, its symbology and the
// descriptor that holds it.
struct Found
{
    UInt32 filePos = 0;
    UInt32 nextPos = 0;  // where the element after it begins
    UInt64 id = 0;
    MSElementDescr* descriptor = nullptr;
    MSElementDescr* element = nullptr;
    ELEMENT_SYMBOLOGY symbology{};
    ~Found() { mdlElmdscr_freeAll(&descriptor); }
};

// What one pass works with.
struct Pass
{
    DgnModelRef* model;
    BatchModelContext* context;
    BatchBilingualPass kind;
    std::unique_ptr<DraftTextSettings> record = std::make_unique<DraftTextSettings>();
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> search = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    Text searchName;
    Lists lists;
    std::vector<int> exportedGroups;
    Text designField;  // the design file (and model) the export's lines name
    double tolerance = 0, errorScale = 1;
};

// The search feature of the page, at the drawing scale while it applies.
void prepareSearch(Pass& pass)
{
    std::memset(pass.search.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    featureDefine_featureFromDialog(pass.search.get(), &batchCommand_searchSettings());
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&pass.search->settings.symbology, gSettings.ActiveScale, true, false, true);
    TChar name[256] = {};
    featureDefaults_getName(pass.search.get(), name, true);
    pass.searchName = name;
}

ConformFindOptions searchOptions()
{
    const auto& dialog = gSettings.dialog;
    ConformFindOptions options{};
    options.allowRanges = dialog.conform.scanType.iAllowRanges != 0;
    options.clipFence = dialog.conform.iClipFence != 0;
    options.clipReference = dialog.report.iClipReference != 0;
    options.scanBorders = gSettings.config.bBorderSheetsIgnoreOutside || gSettings.config.bBorderSheetsDisallowOutside;
    options.selectionOnly = dialog.conform.iSelectionSet != 0;
    options.invertSelection = dialog.conform.iSelectionSetInvert != 0;
    return options;
}

// Reads the element found: false when it cannot be read or its type is not
// one checking handles.
bool readFound(Pass& pass, Found& found)
{
    if (!mdlElmdscr_read(&found.descriptor, found.filePos, pass.model, 0, &found.nextPos) || !found.descriptor)
        return false;
    found.element = tlElm_findByIDInElmDescr(found.descriptor, found.id);
    if (!found.element)
        found.element = found.descriptor;
    if (!tlSymb_elmIsSupported(&found.element->el, false, found.filePos, pass.model, false))
        return false;
    return tlSymb_readFromElement(found.element, &found.element->el, found.filePos, pass.model, &found.symbology) ==
           TLLIB_SUCCESS;
}

// The entries of an element in the three reports.
void enter(Pass& pass, const Found& found, const TChar* name, const Text& text, const Text& pathText)
{
    const bool scaled = gSettings.UseScale != 0;
    report_addFeatureToList(&pass.lists.changes, &found.symbology, name, found.filePos, found.id, pass.model, 0,
                            REPORTKIND_SEARCH_REPLACE, scaled, gSettings.ActiveScale, text.c_str(), nullptr);
    report_addFeatureToList(&pass.lists.summary, &found.symbology, name, found.filePos, found.id, pass.model, 0,
                            REPORTKIND_MATCH_SUMMARY, scaled, gSettings.ActiveScale, text.c_str(), pathText.c_str());
    report_addFeatureToList(&pass.lists.matches, &found.symbology, name, found.filePos, found.id, pass.model, 0,
                            REPORTKIND_MATCH_LIST, scaled, gSettings.ActiveScale, text.c_str(), pathText.c_str());
}

// ---- the conversion ------------------------------------------------------------------------

void convert(Pass& pass, const Found& found)
{
    if (draftText_isBilingualText(&found.element->el))
        return;
    std::memset(pass.record.get(), 0, sizeof(DraftTextSettings));
    const bool wholeWords = commands().iWholeWordsOnly != 0;
    bool converted = false;
    if (gSettings.dialog.batchProcess.biPreview)
        converted = draftText_qualifiesForBilingualText(pass.record.get(), found.filePos, pass.model, wholeWords,
                                                        CONVERT_WORD_LENGTH);
    else
        converted = draftText_replaceWithBilingualText(pass.record.get(), found.filePos, pass.model,
                                                       &batchCommand_replaceSettings(), wholeWords,
                                                       CONVERT_WORD_LENGTH) == TLLIB_SUCCESS;
    if (!converted)
        return;
    counters().changed += 1;
    const char* text = pass.record->String1[0] ? pass.record->String1 : pass.record->String2;
    enter(pass, found, pass.searchName.c_str(), tlConv_fromNarrow(text), Text());
}

// ---- the export ----------------------------------------------------------------------------

int groupOf(const MSElement* element)
{
    UInt32 group = 0;
    mdlElement_getProperties(element, nullptr, &group, nullptr, nullptr, nullptr, nullptr);
    return static_cast<int>(group);
}

// The loaded feature that matches the pair: its full path and name; without
// one, no path and the name of a feature built from the pair's symbology.
void featureOfPair(Pass& pass, const Found& found, Text& path, Text& name)
{
    TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
        gSettings.featureTableRoot, &found.symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
        gSettings.UseScale != 0, gSettings.ActiveScale, pass.tolerance, pass.errorScale, false, nullptr, pass.model);
    TChar buffer[1024] = {};
    if (match) {
        feature_buildFullPathName(buffer, match, true, true);
        path = buffer;
        featureDefaults_getName(match, buffer, true);
        name = buffer;
        return;
    }
    auto built = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(built.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    featureDefine_featureFromSymbology(built.get(), &found.symbology);
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&built->settings.symbology, gSettings.ActiveScale, false, false, true);
    featureDefaults_getName(built.get(), buffer, true);
    path.clear();
    name = buffer;
}

// The design field of the export's lines: the row's file, and after "?" the
// model when it is not the file's default model, as the import reads it
// (bsiImport.h); a line naming the file alone would be imported into the
// default model.
Text designFieldOf(DgnModelRef* model, const TChar* rowFileName)
{
    Text field = rowFileName ? rowFileName : u"";
    TChar file[1024] = {}, name[512] = {}, defaultName[512] = {};
    if (tlDgnFile_isDefaultModel(model) || tlDgnFile_getFileNameAndModelName(file, name, model) != TLLIB_SUCCESS ||
        !name[0])
        return field;
    tlDgnFile_getDefaultModelName(file, defaultName);
    if (tlTChar_strcmp(name, defaultName) == 0)
        return field;
    return field + u"?" + name;
}

void exportPair(Pass& pass, const Found& found)
{
    const int group = groupOf(&found.element->el);
    if (!draftText_isBilingualText(&found.element->el) || group == 0 ||
        std::find(pass.exportedGroups.begin(), pass.exportedGroups.end(), group) != pass.exportedGroups.end())
        return;
    std::memset(pass.record.get(), 0, sizeof(DraftTextSettings));
    draftText_readAllElms(pass.record.get(), found.filePos, pass.model);
    pass.exportedGroups.push_back(group);
    counters().exported += 1;
    Text path, name;
    featureOfPair(pass, found, path, name);
    // The point of the line is the centre of the element's range.
    const DPoint3d centre{(found.symbology.rangeLow.x + found.symbology.rangeHigh.x) / 2,
                          (found.symbology.rangeLow.y + found.symbology.rangeHigh.y) / 2,
                          (found.symbology.rangeLow.z + found.symbology.rangeHigh.z) / 2};
    if (pass.context->outputFile)
        outputFile_exportElmdscr(found.descriptor, path.c_str(), name.c_str(), group, &centre, pass.context->outputFile,
                                 pass.designField.c_str(), found.filePos, pass.model, pass.record.get());
    const Text text = tlConv_fromNarrow(pass.record->String1[0] ? pass.record->String1 : pass.record->String2);
    enter(pass, found, name.c_str(), text, path.empty() ? Text(u"***UNKNOWN***") : path);
}

// ---- the pass ------------------------------------------------------------------------------

void openBar(DgnModelRef* model)
{
    if (!gSettings.bGraphicsMode)
        return;
    if (model == mdlModelRef_getActive()) {
        tlDialog_statusOpenCompletionBar(u"Scanning Master File");
        return;
    }
    TChar name[512] = {}, text[640] = {};
    tlDgnFile_getFileNameAndModelName(nullptr, name, model);
    tlTChar_snprintf(text, 639, u"Scanning Reference Model: '%s'", name);
    tlDialog_statusOpenCompletionBar(text);
}

// Searches the model to its end as read before: each element found is
// handled, then the search goes on behind it.
bool searchModel(Pass& pass)
{
    const UInt32 end = mdlModelRef_getEof(pass.model);
    const ConformFindOptions options = searchOptions();
    UInt32 position = 0;
    for (;;) {
        UInt64 lastId = 0;
        UInt32 lastOffset = 0;
        Found found;
        found.id = conformFind_byFeature(pass.search.get(), options.allowRanges, pass.model, &position, &options,
                                         pass.tolerance, pass.errorScale, &lastId, &lastOffset, &found.filePos);
        // The finder stops with nothing found also when the user confirmed
        // its abort question.
        if (!found.id || found.filePos >= end)
            return gSettings.dialog.report.biAbortReport != 0;
        if (readFound(pass, found)) {
            if (pass.kind == BATCHBILINGUAL_CONVERT)
                convert(pass, found);
            else
                exportPair(pass, found);
        }
        if (mainUtility_handleUserAbort(u"Abort Report Generation ?", gSettings.bGraphicsMode != 0)) {
            gSettings.dialog.report.biAbortReport = 1;
            return true;
        }
        // On behind the element as it was read before it was handled.
        if (found.nextPos <= found.filePos)
            return false;
        position = found.nextPos;
    }
}

void writeLists(Pass& pass)
{
    BatchModelContext& c = *pass.context;
    commandFunc_writeReportList(&pass.lists.summary, c.reportName, c.userReportName, c.rowFileName, pass.model,
                                u"Writing %d entries to Match Summary Report");
    commandFunc_writeReportList(&pass.lists.matches, c.reportName, c.userReportName, c.rowFileName, pass.model,
                                u"Writing %d entries to Match List Report");
    commandFunc_writeReportList(&pass.lists.changes, c.reportName, c.userReportName, c.rowFileName, pass.model,
                                u"Writing %d entries to Search / Replace Report");
}

}  // namespace

BatchBilingualPass batchBilingual_passOf()
{
    const BATCH_COMMAND_SETTINGS& c = commands();
    if (c.iReplaceWithAction == REPLACE_OUTPUT_FILE)
        return BATCHBILINGUAL_EXPORT;
    if (c.iSearchForAction == SEARCH_TEXT && c.iReplaceWithAction == REPLACE_BILINGUAL && !c.iSubstitutions)
        return BATCHBILINGUAL_CONVERT;
    return BATCHBILINGUAL_NONE;
}

int batchBilingual_processModel(DgnModelRef* model, BatchModelContext* context, bool* aborted)
{
    Pass pass{model, context, batchBilingual_passOf()};
    if (!model || !context || pass.kind == BATCHBILINGUAL_NONE)
        return 0;
    draftText_initialiseSettings();
    if (gSettings.config.sBilingualInitialKeyin[0])
        mdlInput_sendKeyin(gSettings.config.sBilingualInitialKeyin, 0, INPUTQ_EOQ, nullptr);
    openBar(model);
    scan_clearStats(&counters());
    prepareSearch(pass);
    pass.tolerance = comSymb_getGlobalErrorUors();
    pass.errorScale = tools_getErrorScale(model);
    if (pass.kind == BATCHBILINGUAL_EXPORT)
        pass.designField = designFieldOf(model, context->rowFileName);
    const bool stopped = searchModel(pass);
    if (aborted)
        *aborted = stopped;
    if (context->stats)
        scan_addStats(context->stats, &counters());
    context->fileErrors = counters().errors;
    context->passed = counters().exported;
    if (gSettings.bGraphicsMode)
        tlDialog_statusCloseCompletionBar();
    writeLists(pass);
    return 0;
}
