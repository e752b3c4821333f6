// commandFuncReplace: the search-and-replace pass of the per-model batch worker.
#include "commandFuncReplace.h"

#include <cstring>
#include <memory>
#include <string>

#include "batchCommand.h"
#include "comSymb.h"
#include "conformFind.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "msListModel.h"
#include "reportLog.h"
#include "scan.h"
#include "substDialog.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsSet.h"

namespace {

using Text = std::u16string;

BATCH_COMMAND_SETTINGS& commands() { return gSettings.dialog.batchProcess.commands; }

// ---- the substitutions ------------------------------------------------------------------

// The columns of a row of the substitutions list.
enum SubstitutionColumn
{
    SUBST_ENABLED = 0,
    SUBST_SEARCH = 1,
    SUBST_REPLACE = 2,
    SUBST_LEVEL = 3,
    SUBST_CASE = 4,
};

Text cellText(ListModel* list, int row, int column)
{
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(list, row, column);
    if (!cell || mdlListCell_getStringValue(cell, &text) != SUCCESS || !text)
        return Text();
    return text;
}

// One row as the pass applies it.
struct Substitution
{
    Text search;
    Text replacement;
    TLSTRING_WILDCARD_Level level;
    bool caseSensitive;
};

// The row, or false when it is disabled or lacks one of its two texts.
bool substitutionAt(ListModel* list, int row, Substitution* out)
{
    if (cellText(list, row, SUBST_ENABLED).rfind(u"0", 0) == 0)
        return false;
    out->search = cellText(list, row, SUBST_SEARCH);
    out->replacement = cellText(list, row, SUBST_REPLACE);
    if (out->search.empty() || out->replacement.empty())
        return false;
    Text level = cellText(list, row, SUBST_LEVEL), caseColumn = cellText(list, row, SUBST_CASE);
    int number = level.size() == 1 && level[0] >= u'0' && level[0] <= u'5' ? level[0] - u'0'
                                                                           : commands().substitutions.iWildcards;
    out->level = static_cast<TLSTRING_WILDCARD_Level>(number);
    out->caseSensitive = caseColumn.empty() || caseColumn[0] != u'0';
    return true;
}

// What a substitution changes: a text's string or a cell's name.
enum class Target
{
    None,
    Text,
    CellName,
};

Target targetOf(const ELEMENT_SYMBOLOGY* symbology)
{
    switch (feature_getFeatureTypeBySym(symbology)) {
    case FEATURE_TYPE_TEXT: return Target::Text;
    case FEATURE_TYPE_CELL: return Target::CellName;
    default: return Target::None;
    }
}

// The rows in list order: the first that matches the element's text or
// cell name and replaces it gives the settings the new value. False when
// none did.
bool substitute(ListModel* list, const ELEMENT_SYMBOLOGY* symbology, TLLIB_SYMBOLOGYDIALOG* settings,
                Substitution* used)
{
    Target target = targetOf(symbology);
    if (!list || target == Target::None)
        return false;
    Text current = tlConv_fromNarrow(target == Target::Text ? symbology->textString : symbology->cellName);
    for (int row = 0; row < mdlListModel_getRowCount(list); ++row) {
        Substitution s;
        if (!substitutionAt(list, row, &s))
            continue;
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, s.search.c_str(), current.c_str(), s.level, s.caseSensitive) !=
                TLLIB_SUCCESS ||
            !matched)
            continue;
        TChar replaced[512] = {};
        if (tlStringMatch_replaceWithWildcards(current.c_str(), replaced, s.search.c_str(), s.replacement.c_str(),
                                               s.level, s.caseSensitive) != TLLIB_SUCCESS)
            continue;
        if (target == Target::Text) {
            // The writer takes the feature's text as it stands (level 0).
            // The record's text field holds 256 bytes: a longer text is cut
            // at a whole character.
            tlConv_toNarrowN(settings->symbology.textString, sizeof settings->symbology.textString, replaced);
            settings->textStringToggle = settings->textStringMatch = 1;
            settings->textStringRegex = 0;
        } else {
            // The record's cell name holds 512 bytes: a longer name is cut at
            // a whole character.
            tlConv_toNarrowN(settings->symbology.cellName, sizeof settings->symbology.cellName, replaced);
            settings->cellNameToggle = 1;
            settings->cellNameRegex = 0;
        }
        *used = s;
        return true;
    }
    return false;
}

// A component found inside a complex element is rewritten alone (its
// siblings may hold other texts): the descriptor in memory, written back.
bool rewriteComponent(const CommandFuncChange& c, const TLLIB_SYMBOLOGYDIALOG* settings, UInt64 componentId)
{
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, c.filePos, c.model, 0, nullptr))
        return false;
    ToolsSetDescrOptions options;
    options.elementId = componentId;
    options.symbology = c.symbology;
    bool changed = false;
    toolsSet_setElmdscrByFeature(&descriptor, c.model, settings, false, 1.0, false, &changed, options);
    UInt32 written = changed ? mdlElmdscr_rewriteByModelRef(descriptor, c.filePos, c.model) : 0;
    mdlElmdscr_freeAll(&descriptor);
    return written != 0;
}

void enterChanged(const CommandFuncChange& c, UInt64 elementId, const Substitution& used)
{
    const bool scale = gSettings.UseScale != 0;
    for (ReportFeatureList* list : {&c.lists->searchReplace, &c.lists->matchSummary, &c.lists->matchList})
        report_addFeatureToList(list, c.symbology, c.searchName, c.filePos, elementId, c.model, 0, list->kind, scale,
                                gSettings.ActiveScale, used.search.c_str(), used.replacement.c_str());
}

}  // namespace

int commandFunc_changeElement(CommandFuncChange* c)
{
    if (!c || !c->element || !c->symbology || !c->replace || !c->lists)
        return TLLIB_ERROR;
    const BATCH_COMMAND_SETTINGS& page = commands();
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*c->replace);
    Substitution used{u"", u"", TLSTRING_WILDCARD_Level(0), true};
    int result = TLLIB_ERROR;
    if (page.iSubstitutions && substitute(c->substitutions, c->symbology, settings.get(), &used))
        result = TLLIB_SUCCESS;
    c->newFilePos = c->filePos;
    if (result != TLLIB_SUCCESS && !page.iSearchForMatch)
        return result;
    const UInt64 elementId = mdlElement_getID(&c->element->el);
    MSElementDescr* outermost = c->element;
    while (outermost->h.owner && outermost->h.owner != outermost)
        outermost = outermost->h.owner;
    const UInt64 outermostId = mdlElement_getID(&outermost->el);
    bool changed = true;  // a preview enters what the run would change
    if (!gSettings.dialog.batchProcess.biPreview) {
        bool failed = false;
        UInt32 written = 0;
        if (elementId == outermostId)
            changed = toolsSet_setElementByFeature(settings.get(), c->symbology, false, 1.0, c->model, c->filePos, 0,
                                                   false, gSettings.bTrackChanges != 0, &failed, false, nullptr, true,
                                                   &written, false, false, outermostId) != 0;
        else
            changed = rewriteComponent(*c, settings.get(), elementId);
        if (changed && written)
            c->newFilePos = written;
        if (!changed)
            gSettings.conformStats.errors += 1;
    }
    if (!changed)
        return result;
    gSettings.conformStats.changed += 1;
    enterChanged(*c, elementId, used);
    return result;
}

int commandFunc_writeReportList(const ReportFeatureList* list, const TChar* reportName, const TChar* userReportName,
                                const TChar* rowFileName, DgnModelRef* model, const TChar* progressFormat)
{
    if (!list || !userReportName || !progressFormat)
        return TLLIB_ERROR;
    // The report scan's writer: the same size question, bar and rows.
    return report_writeFeatureList(*list, reportName, userReportName, rowFileName, model, progressFormat);
}

namespace {

// The search feature: the page's search settings, at the drawing scale
// while drawing scales are in use.
std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> searchFeature()
{
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    featureDefine_featureFromDialog(feature.get(), &batchCommand_searchSettings());
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&feature->settings.symbology, gSettings.ActiveScale, true, true, false);
    return feature;
}

ConformFindOptions searchOptions()
{
    const DICTIONARY_DIALOG_SETTINGS& d = gSettings.dialog;
    ConformFindOptions options{};
    options.allowRanges = d.conform.scanType.iAllowRanges != 0;
    options.clipFence = d.conform.iClipFence != 0;
    options.clipReference = d.report.iClipReference != 0;
    options.scanBorders = gSettings.config.bBorderSheetsIgnoreOutside || gSettings.config.bBorderSheetsDisallowOutside;
    options.selectionOnly = d.conform.iSelectionSet != 0;
    options.invertSelection = d.conform.iSelectionSetInvert != 0;
    return options;
}

void openScanBar(DgnModelRef* model)
{
    if (!gSettings.bGraphicsMode)
        return;
    if (tlDgnFile_isActiveModel(model)) {
        tlDialog_statusOpenCompletionBar(u"Scanning Master File");
        return;
    }
    TChar name[512] = {}, text[600] = {};
    tlDgnFile_getDisplayName(name, std::size(name), model, false, false);
    tlTChar_snprintf(text, 599, u"Scanning Reference Model: '%s'", name);
    tlDialog_statusOpenCompletionBar(text);
}

// Where the search resumes after one found element.
struct SearchPlace
{
    UInt32 position = 0;
    UInt64 lastId = 0;
    UInt32 lastOffset = 0;
};

// The element found at the position: changed as the page asks when its
// type is supported. The place the search resumes from: the finder's own
// (passing over what it found) when nothing was written or a component was
// written in its place; behind the element when it was written in its
// place; behind its old place when the rewrite moved it (to the model's
// end, beyond the search).
void handleFound(SearchPlace* place, UInt64 id, UInt32 foundPos, DgnModelRef* model, ListModel* substitutions,
                 const TChar* searchName, CommandFuncLists* lists)
{
    MSElementDescr* descriptor = nullptr;
    UInt32 next = 0;
    if (!mdlElmdscr_read(&descriptor, foundPos, model, 0, &next))
        return;
    MSElementDescr* element = tlElm_findByIDInElmDescr(descriptor, id);
    const int action = commands().iReplaceWithAction;
    // Texts (0), cells (1) and bilingual texts (2) are changed; the
    // conversion to bilingual text and the export are the bilingual pass's.
    const bool changes = action == 0 || action == 1 || action == 2;
    if (element && changes && tlSymb_elmIsSupported(&element->el, false, foundPos, model, false)) {
        ELEMENT_SYMBOLOGY symbology{};
        tlSymb_readFromElement(element, &element->el, foundPos, model, &symbology);
        CommandFuncChange change{
            element, &symbology, &batchCommand_replaceSettings(), foundPos, model, substitutions, searchName, lists};
        const int32_t changedBefore = gSettings.conformStats.changed;
        commandFunc_changeElement(&change);
        bool written = gSettings.conformStats.changed != changedBefore && !gSettings.dialog.batchProcess.biPreview;
        // A component rewritten in its place: the finder goes on past it
        // to the other components of its element.
        const bool component = element != descriptor;
        if (written && !(component && change.newFilePos == foundPos)) {
            UInt32 after = next;
            MSElementDescr* now = nullptr;
            if (change.newFilePos == foundPos && mdlElmdscr_read(&now, foundPos, model, 0, &after))
                mdlElmdscr_freeAll(&now);
            *place = SearchPlace{after, 0, 0};
        }
    }
    mdlElmdscr_freeAll(&descriptor);
}

}  // namespace

int commandFunc_searchAndReplace(DgnModelRef* model, const TChar* reportName, const TChar* userReportName,
                                 int* fileErrors, int* passed, bool* abort, const TChar* rowFileName, ScanStats* stats)
{
    if (!model)
        return 0;
    CommandFuncLists lists;
    // The search ends at the model's end as it is now: elements the
    // rewrite moves behind it are not found again.
    const UInt32 end = mdlModelRef_getEof(model);
    openScanBar(model);
    std::memset(&gSettings.conformStats, 0, sizeof gSettings.conformStats);
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> search = searchFeature();
    const Text searchName = tlConv_fromNarrow(search->settings.name);
    const ConformFindOptions options = searchOptions();
    const double tolerance = comSymb_getGlobalErrorUors(), errorScale = tools_getErrorScale(model);
    ListModel* substitutions = substDialog_list();
    SearchPlace place;
    bool found = false;
    for (;;) {
        UInt32 foundPos = 0;
        UInt64 id = conformFind_byFeature(search.get(), options.allowRanges, model, &place.position, &options,
                                          tolerance, errorScale, &place.lastId, &place.lastOffset, &foundPos);
        if (!id || foundPos >= end) {
            // The finder stops with nothing found also when the user
            // confirmed its abort question.
            if (gSettings.dialog.report.biAbortReport && abort)
                *abort = true;
            break;
        }
        found = true;
        handleFound(&place, id, foundPos, model, substitutions, searchName.c_str(), &lists);
        if (gSettings.bGraphicsMode && end > 0)
            tlDialog_statusUpdateCompletionBar(nullptr, static_cast<int>(foundPos * 100.0 / end));
        if (mainUtility_handleUserAbort(u"Abort Report Generation ?", gSettings.bGraphicsMode != 0)) {
            gSettings.dialog.report.biAbortReport = 1;
            if (abort)
                *abort = true;
            break;
        }
    }
    if (stats)
        scan_addStats(stats, &gSettings.conformStats);
    if (fileErrors)
        *fileErrors = gSettings.conformStats.errors;
    if (passed)
        *passed = gSettings.conformStats.exported;
    if (gSettings.bGraphicsMode)
        tlDialog_statusCloseCompletionBar();
    if (!found)
        return 0;
    commandFunc_writeReportList(&lists.matchSummary, reportName, userReportName, rowFileName, model,
                                u"Writing %d entries to Match Summary Report");
    commandFunc_writeReportList(&lists.matchList, reportName, userReportName, rowFileName, model,
                                u"Writing %d entries to Match List Report");
    commandFunc_writeReportList(&lists.searchReplace, reportName, userReportName, rowFileName, model,
                                u"Writing %d entries to Search / Replace Report");
    return 0;
}
