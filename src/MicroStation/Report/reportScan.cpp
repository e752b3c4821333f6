// reportScan: the element scan of one reported model and its summary lists.
#include "reportScan.h"

#include <cstring>
#include <string>

#include "clipBorder.h"
#include "comConfig.h"
#include "comSymb.h"
#include "conform.h"
#include "conformCallback.h"
#include "conformTypes.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlBitMask.h"
#include "mdlClip.h"
#include "mdlModelRef.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "tlElm.h"
#include "report.h"
#include "reportLog.h"
#include "scan.h"
#include "tlClip.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElmdscr.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlScan.h"
#include "tlStringAsList.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

using Text = std::u16string;

const TChar* const ABORT_PROMPT = u"Abort Report Generation ?";
const TChar* const UNKNOWN_NAME = u"***UNKNOWN***";

Text wideOf(const char* narrow)
{
    TChar buffer[1024] = {};
    tlTChar_frommbs(buffer, narrow ? narrow : "", 1024);
    return buffer;
}

double effectiveScale() { return gSettings.UseScale && gSettings.ActiveScale > 0 ? gSettings.ActiveScale : 1.0; }

// ---- grouping switches ---------------------------------------------------------------------
// The check switches that a summary entry keeps when its summary groups by
// the reported values: those of the shown columns, and with a description
// column those that the entry's feature type describes.

void lineSwitches(TLLIB_SYMBOLOGYDIALOG& s)
{
    s.colourToggle = s.weightToggle = s.lineStyleToggle = s.levelToggle = 1;
}
void textSwitches(TLLIB_SYMBOLOGYDIALOG& s)
{
    s.fontToggle = s.textWidthToggle = s.textHeightToggle = s.textStyleToggle = s.textColourToggle = 1;
    s.lineSpacingToggle = s.textJustificationToggle = s.slantToggle = 1;
}
void cellSwitches(TLLIB_SYMBOLOGYDIALOG& s) { s.cellNameToggle = s.cellTypeToggle = s.cellLibraryToggle = 1; }
void dimensionSwitches(TLLIB_SYMBOLOGYDIALOG& s)
{
    s.dimStyleToggle = s.dimFontToggle = s.dimTextColourToggle = s.dimTextWeightToggle = 1;
    s.dimTextWidthToggle = s.dimTextHeightToggle = s.arrowHeadToggle = s.terminatorWidthToggle = 1;
    s.terminatorHeightToggle = s.extensionLinesToggle = 1;
    s.dimScaleToggle = 1;
}
void hatchSwitches(TLLIB_SYMBOLOGYDIALOG& s)
{
    lineSwitches(s);
    s.fillToggle = s.fillColourToggle = 1;
    s.hatchSpacingToggle = s.hatchAngleToggle = s.patternCellToggle = s.patternScaleToggle = 1;
    s.hatchColourToggle = s.hatchWeightToggle = s.hatchStyleToggle = 1;
}

// Feature type to the switch groups a description column sets (cells: the
// cell switches; linear and shapes: the line switches; text: the text
// switches; dimensions: the dimension switches with the dimension scale;
// notes: the dimension and text switches; hatches: the line, fill and
// pattern switches; every other type: none).
const struct
{
    int featureType;
    void (*groups[2])(TLLIB_SYMBOLOGYDIALOG&);
} kDescribedSwitches[] = {
    {FEATURE_TYPE_CELL, {cellSwitches, nullptr}},
    {FEATURE_TYPE_LINEAR, {lineSwitches, nullptr}},
    {FEATURE_TYPE_SHAPE, {lineSwitches, nullptr}},
    {FEATURE_TYPE_TEXT, {textSwitches, nullptr}},
    {FEATURE_TYPE_DIMENSION, {dimensionSwitches, nullptr}},
    {FEATURE_TYPE_NOTE, {dimensionSwitches, textSwitches}},
    {FEATURE_TYPE_HATCH, {hatchSwitches, nullptr}},
};

template <class S> void keepShownSwitches(TLLIB_SYMBOLOGYDIALOG& body, const S& shown)
{
    // The element-type mask stays: the comparison takes no element whose
    // type the entry does not name.
    int32_t types[sizeof body.elmTypeMask / sizeof body.elmTypeMask[0]];
    std::memcpy(types, body.elmTypeMask, sizeof types);
    std::memset(reinterpret_cast<char*>(&body) + FEATURE_TOGGLE_BLOCK_OFFSET, 0, FEATURE_TOGGLE_BLOCK_SIZE);
    std::memcpy(body.elmTypeMask, types, sizeof types);
    body.levelToggle = shown.iElementLevel ? 1 : 0;
    if (shown.iTextSize)
        body.textWidthToggle = body.textHeightToggle = 1;
    body.cellNameToggle = shown.iCellName ? 1 : 0;
    if (shown.iTextHeight)
        body.textHeightToggle = 1;
    body.fontToggle = shown.iTextFont ? 1 : 0;
    body.textStyleToggle = shown.iTextStyle ? 1 : 0;
    body.dimStyleToggle = shown.iDimStyle ? 1 : 0;
    body.dimScaleToggle = shown.iDimScale ? 1 : 0;
    body.lineStyleToggle = shown.iLineStyle ? 1 : 0;
    body.colourToggle = shown.iLineColour ? 1 : 0;
    body.weightToggle = shown.iLineWeight ? 1 : 0;
    if (shown.iFullDescription || shown.iPartialDescription)
        for (const auto& described : kDescribedSwitches)
            if (described.featureType == body.featureType)
                for (auto group : described.groups)
                    if (group)
                        group(body);
}

// ---- the scan of one model -----------------------------------------------------------------

struct ScanLists
{
    ReportFeatureList featureSummary{REPORTKIND_FEATURE_SUMMARY, {}};
    ReportFeatureList allErrors{REPORTKIND_ALL_ERRORS, {}};
    ReportFeatureList errorSummary{REPORTKIND_ERROR_SUMMARY, {}};
};

struct ModelScan
{
    DgnModelRef* model;
    int32_t* rowErrors;
    int32_t* fileErrors;
    int32_t* passed;
    ScanLists lists;
};

void addError(ModelScan& scan, const ELEMENT_SYMBOLOGY& symbology, UInt32 filePos, UInt64 id, const TChar* name)
{
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    if (scan.rowErrors)
        ++*scan.rowErrors;
    if (scan.fileErrors)
        ++*scan.fileErrors;
    if (report.iAllErrors)
        report_addFeatureToList(&scan.lists.allErrors, &symbology, name, filePos, id, scan.model, 1,
                                REPORTKIND_ALL_ERRORS, true, effectiveScale(), nullptr, nullptr);
    if (report.iErrorSummary)
        report_addFeatureToList(&scan.lists.errorSummary, &symbology, name, filePos, id, scan.model, 1,
                                REPORTKIND_ERROR_SUMMARY, true, effectiveScale(), nullptr, nullptr);
}

const TChar* const UNKNOWN_COMPONENT = u"***UNKNOWN CELL COMPONENT***";

// Judges the components of a cell into the lists: an unmatched component
// goes into the all-errors list and the error summary as
// "***UNKNOWN CELL COMPONENT***" (at the cell's file position). Components
// of nested cells are judged unless the nested cell is itself checked.
void judgeComponents(ModelScan& scan, MSElementDescr* component, UInt32 cellPos)
{
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    std::u16string multiScales = wideOf(gSettings.MultiScales);
    for (; component; component = component->h.next) {
        if (!tlSymb_elmIsSupported(&component->el, true, cellPos, scan.model, false)) {
            continue;
        }
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof symbology);
        tlSymb_readFromElement(component, nullptr, cellPos, scan.model, &symbology);
        UInt64 id = mdlElement_getID(&component->el);
        bool nestedCell = mdlElement_getType(&component->el) == 2;
        if (!(nestedCell && (symbology.cellFlags & CELL_FLAG_ORPHAN))) {
            TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
                gSettings.featureTableRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
                gSettings.UseScale != 0, gSettings.ActiveScale, comSymb_getGlobalErrorUors(),
                tools_getErrorScale(scan.model), gSettings.MultiScale != 0, multiScales.c_str(), scan.model);
            if (!match) {
                if (report.iAllErrors)
                    report_addFeatureToList(&scan.lists.allErrors, &symbology, UNKNOWN_COMPONENT, cellPos, id,
                                            scan.model, 1, REPORTKIND_ALL_ERRORS, true, effectiveScale(), nullptr,
                                            nullptr);
                if (report.iErrorSummary)
                    report_addFeatureToList(&scan.lists.errorSummary, &symbology, UNKNOWN_COMPONENT, cellPos, id,
                                            scan.model, 1, REPORTKIND_ERROR_SUMMARY, true, effectiveScale(), nullptr,
                                            nullptr);
            }
            if (nestedCell && !gSettings.config.bCheckCellComponents)
                continue;
        }
        if (component->h.isHeader)
            judgeComponents(scan, component->h.firstComponent, cellPos);
    }
}

// Orphan-cell mode (cell components not checked, unknown conforming cells
// allowed), feature summary off: at the first stop inside a complex
// element its header decides. An orphan cell has its components judged
// into the lists; it, a chain or shape of components that are not checked,
// and a named or shared cell that is not checked, are passed behind. True
// when the scan moves behind the element.
bool orphanCellStop(ModelScan& scan, bool& inComplex, UInt32* behindPos)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    bool orphanMode = !config.bCheckCellComponents && config.bAllowUnknownConformingCells;
    bool componentStop = gSettings.errorHeaderFilePos != 0 && gSettings.errorComponentOffset > 0;
    if (!orphanMode || !componentStop) {
        inComplex = false;
        return false;
    }
    if (inComplex)
        return false;
    inComplex = true;
    UInt32 headerPos = gSettings.errorHeaderFilePos;
    MSElementDescr* header = nullptr;
    if (mdlElmdscr_read(&header, headerPos, scan.model, 0, behindPos) == 0 || !header)
        return false;
    int type = mdlElement_getType(&header->el);
    bool behind = false;
    if ((type == 7 || type == 12 || type == 14) && !config.bCheckComplexComponents) {
        behind = true;
    } else if (type == 2 && tlElm_isOrphanCell(&header->el)) {
        judgeComponents(scan, header->h.firstComponent, headerPos);
        behind = true;
    } else if ((type == 2 && !config.bCheckCells) || (type == 34 && !config.bCheckSharedCellDef)) {
        std::memset(&gSettings.errorSymbology, 0, sizeof gSettings.errorSymbology);
        tlSymb_readFromElement(header, nullptr, headerPos, scan.model, &gSettings.errorSymbology);
        gSettings.errorFilePos = headerPos;
        gSettings.errorElementId = mdlElement_getID(&header->el);
        behind = true;
    }
    mdlElmdscr_freeAll(&header);
    return behind;
}

// Moves the scan to the element behind the complex element that holds the
// current error (never backwards).
void resumeBehind(UInt32 behindPos)
{
    if (behindPos > gSettings.resumeFilePos)
        gSettings.resumeFilePos = behindPos;
    else
        ++gSettings.resumeFilePos;
    gSettings.lastErrorElementId = 0;
    gSettings.errorComponentOffset = 0;
}

// With the feature summary on the scan stops at every element: matched
// ones go into the summary under their feature names, shared cells pass,
// everything else is an error under "***UNKNOWN***".
void judgeElement(ModelScan& scan, const ELEMENT_SYMBOLOGY& symbology, UInt32 filePos, UInt64 id)
{
    std::u16string multiScales = wideOf(gSettings.MultiScales);
    TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
        gSettings.featureTableRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
        gSettings.UseScale != 0, gSettings.ActiveScale, comSymb_getGlobalErrorUors(),
        tools_getErrorScale(scan.model), gSettings.MultiScale != 0, multiScales.c_str(), scan.model);
    Text name, description;
    if (match) {
        if (scan.passed)
            ++*scan.passed;
        TChar full[1024] = {};
        feature_buildFullPathName(full, match, true, false);
        name = full;
        description = wideOf(match->settings.description);
    } else if (symbology.elmType == 2 && (symbology.cellFlags & CELL_FLAG_SHARED)) {
        TChar text[600] = {};
        Text cell = wideOf(symbology.cellName);
        tlTChar_snprintf(text, 599, u"Shared Cell: '%s'", cell.c_str());
        name = text;
        if (scan.passed)
            ++*scan.passed;
    } else {
        name = UNKNOWN_NAME;
        addError(scan, symbology, filePos, id, name.c_str());
    }
    report_addFeatureToList(&scan.lists.featureSummary, &symbology, name.c_str(), filePos, id, scan.model, 1,
                            REPORTKIND_FEATURE_SUMMARY, true, effectiveScale(), description.c_str(), nullptr);
}

// The level filter of the row's level string: none for "<ALL>"; a numeric
// range is read as level ids (a mask) when at least as many of its members
// are ids of the model as codes, else as level codes; any other text is a
// list of level names (at most 100 members are counted).
struct LevelFilter
{
    BitMask* mask = nullptr;
    const TChar* codes = nullptr;
    const TChar* names = nullptr;
};

LevelFilter levelFilterOf(const TChar* levels, DgnModelRef* model)
{
    LevelFilter filter;
    if (!levels || !levels[0] || tlTChar_strcmp(levels, u"<ALL>") == 0)
        return filter;
    if (!tlStringAsList_isValidNumericRange(levels, nullptr, nullptr)) {
        filter.names = levels;
        return filter;
    }
    int codes = 0, ids = 0;
    size_t values = 0;
    tlLevel_checkLevelListString(levels, model, &codes, &ids, nullptr, true, false, &values, 100);
    if (ids >= codes) {
        filter.mask = tlLevel_createLevelIDMask(model, false, false, false);
        tlLevel_buildMaskFromRangeString(levels, filter.mask, 1);
    } else {
        filter.codes = levels;
    }
    return filter;
}

void writeList(ReportFeatureList& list, const TChar* reportName, const TChar* userReportName,
               const TChar* rowDisplayName, DgnModelRef* model, const TChar* barText)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    report.iNumEntries = static_cast<int32_t>(list.entries.size());
    report.bResetCounter = 1;
    if (report_checkMaxLoggable(userReportName) != TLLIB_SUCCESS)
        return;
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar) {
        TChar text[128] = {};
        tlTChar_snprintf(text, 127, barText, report.iNumEntries);
        tlDialog_statusOpenCompletionBar(text);
    }
    ReportListContext context{reportName, rowDisplayName, list.kind, model};
    for (const ReportListEntry& entry : list.entries)
        if (report_logFeatureFunc(&entry, &context) != 0)
            break;
    if (bar)
        tlDialog_statusCloseCompletionBar();
}

}  // namespace

int report_addFeatureToList(ReportFeatureList* list, const ELEMENT_SYMBOLOGY* symbology, const TChar* name,
                            UInt32 filePos, UInt64 elementId, DgnModelRef* model, uint8_t flag, int kind,
                            bool applyScale, double scale, const TChar* text1, const TChar* text2)
{
    if (!list || !symbology)
        return TLLIB_ERROR;
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    if (kind != REPORTKIND_ALL_ERRORS && kind != REPORTKIND_MATCH_LIST) {
        double errorScale = kind == REPORTKIND_FEATURE_SUMMARY ? report.summary.feature.groupBy.dErrorPerc
                                                                : report.summary.error.groupBy.dErrorPerc;
        Text multiScales = wideOf(gSettings.MultiScales);
        for (ReportListEntry& entry : list->entries) {
            if (comSymb_match(&entry.settings, symbology, effectiveScale(), 0.0, errorScale, multiScales.c_str(),
                              nullptr, gSettings.dialog.conform.scanType.iAllowRanges != 0, nullptr, true, nullptr,
                              model)) {
                ++entry.count;
                return TLLIB_SUCCESS;
            }
        }
    }
    ReportListEntry entry;
    std::memset(&entry.settings, 0, sizeof entry.settings);
    featureDefine_dialogFromSymbology(&entry.settings, symbology);
    if (kind == REPORTKIND_ERROR_SUMMARY && report.summary.error.groupBy.iType == 1)
        keepShownSwitches(entry.settings, report.summary.error);
    if (kind == REPORTKIND_FEATURE_SUMMARY && report.summary.feature.groupBy.iType == 1)
        keepShownSwitches(entry.settings, report.summary.feature);
    if (applyScale)
        tlSymb_applyDrawingScale(&entry.settings.symbology, scale != 0 ? scale : 1.0, false, false, false);
    if (name) {
        char narrow[255] = {};
        tlTChar_tombs(narrow, name, 255);
        narrow[254] = 0;
        std::memcpy(entry.settings.name, narrow, sizeof narrow);
    }
    entry.count = 1;
    entry.filePos = filePos;
    entry.elementId = elementId;
    entry.flag = flag;
    if (text1)
        entry.text1 = Text(text1).substr(0, 255);
    if (text2)
        entry.text2 = Text(text2).substr(0, 255);
    entry.model = model;
    list->entries.push_back(std::move(entry));
    return TLLIB_SUCCESS;
}

int report_scanModel(DgnModelRef* model, const TChar* reportName, const TChar* userReportName, int32_t* rowErrors,
                     ClipVector* fenceClip, ClipVector* referenceClip, bool limitToPlotShapes,
                     int32_t* fileErrors, int32_t* passed, uint8_t* aborted, const TChar* rowDisplayName,
                     const TChar* levelString, int rowIndex, int rowCount)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    const CONFIG_SETTINGS& config = gSettings.config;
    bool summary = report.iFeatureSummary != 0;
    LevelFilter levels = levelFilterOf(levelString, model);
    BitMask* levelMask = levels.mask;
    ConformGetNextErrorS context;
    std::memset(&context, 0, sizeof context);
    ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
        model, levels.codes, levels.names, config.heap.pCheckIgnoredLevels, levelMask, 0, scan_setLastSavedElementTypes,
        static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true, conformCallback_elmDscr, &context);
    if (!iterator) {
        if (levelMask)
            mdlBitMask_free(&levelMask);
        return TLLIB_SUCCESS;
    }
    // Without a feature list the callback stops at every element, which the
    // feature summary judges itself.
    context.featureRoot = summary ? nullptr : gSettings.featureTableRoot;
    context.symbology = &gSettings.errorSymbology;
    context.model = model;
    context.lastPercent = -1;
    context.fenceClip = fenceClip;
    context.referenceClip = referenceClip;
    TChar progress[600] = {}, display[512] = {};
    tlTChar_strncpy(display, rowDisplayName ? rowDisplayName : u"", 511);
    bool master = model == mdlModelRef_getActive();
    tlTChar_snprintf(progress, 599, master ? u"Scanning Master File: (%d/%d) '%s'" : u"Scanning Ref Model: (%d/%d) '%s'",
                     rowIndex + 1, rowCount, display);
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar)
        tlDialog_statusOpenCompletionBar(progress);

    scan_clearStats(&gSettings.conformStats);
    if (limitToPlotShapes)
        clipBorder_findAll(&context.borderClips, model, config.heap.pBorderSheetsPlotShape, config.lists.pBorderSheets,
                           config.bBorderSheetsPlotShapeExists != 0);
    context.modelElementCount = mdlModelRef_getElementCount(model);
    tlDgnFile_getGraphicElmPos(model, &context.graphicStart, &context.graphicEnd);
    const SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    if (period.bActiveDate1) {
        PERIOD_DATE date1 = period.date1, date2 = period.date2;
        comConfig_getScanPeriodRange(&context.periodStart1, &context.periodEnd1, &context.periodStart2,
                                     &context.periodEnd2, model, period.iSegment1, period.iSegment2, period.iMode1,
                                     period.iMode2, period.iOperator, period.iOrSelector, &date1, &date2,
                                     period.bActiveDate2 != 0, &context.periodUntil);
    }

    ModelScan scan{model, rowErrors, fileErrors, passed, {}};
    int result = TLLIB_SUCCESS;
    UInt32 previousPos = 0;
    UInt64 previousId = 0;
    bool first = true;
    bool inComplex = false;
    gSettings.resumeFilePos = 0;
    gSettings.lastErrorElementId = 0;
    while (conform_getNextUnmatched(iterator, &gSettings.resumeFilePos, model, &context.borderClips, false) == 0) {
        tlSystem_pumpMessages();
        if (!first && gSettings.resumeFilePos == previousPos && gSettings.errorElementId == previousId) {
            // Stuck at one element: log it and move on past it, never back.
            TChar text[1024] = {};
            tlTChar_snprintf(text, 1023,
                             u"WARNING: The report scan could not get past the element at file position %d in '%s'; "
                             u"it was skipped.",
                             static_cast<int>(gSettings.resumeFilePos), display);
            errorMsg_logInfo(text);
            ++gSettings.resumeFilePos;
            gSettings.lastErrorElementId = 0;
            first = true;
            continue;
        }
        first = false;
        previousPos = gSettings.resumeFilePos;
        previousId = gSettings.errorElementId;
        if (summary) {
            judgeElement(scan, gSettings.errorSymbology, gSettings.errorFilePos, gSettings.errorElementId);
        } else {
            UInt32 behindPos = 0;
            bool behind = orphanCellStop(scan, inComplex, &behindPos);
            addError(scan, gSettings.errorSymbology, gSettings.errorFilePos, gSettings.errorElementId, nullptr);
            if (behind) {
                resumeBehind(behindPos);
                inComplex = false;
            }
        }
        if (mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0)) {
            report.biAbortReport = 1;
            break;
        }
    }
    if (report.biAbortReport) {
        result = TLLIB_ERROR;
        if (aborted)
            *aborted = 1;
    }
    tlClip_freeClipArray(&context.borderClips);
    if (passed)
        *passed += gSettings.conformStats.matched;
    if (bar)
        tlDialog_statusCloseCompletionBar();

    if (report.iFeatureSummary)
        writeList(scan.lists.featureSummary, reportName, userReportName, rowDisplayName, model,
                  u"Writing %d entries to Feature Summary");
    if (report.iAllErrors)
        writeList(scan.lists.allErrors, reportName, userReportName, rowDisplayName, model,
                  u"Writing %d entries to Detailed Error Report");
    if (report.iErrorSummary)
        writeList(scan.lists.errorSummary, reportName, userReportName, rowDisplayName, model,
                  u"Writing %d entries to Error Summary");

    tlScan_destroyScanItem(&iterator);
    if (context.componentMap)
        tlElmdscr_freeOffsetFromIDMap(&context.componentMap, &context.componentMapCount);
    if (levelMask)
        mdlBitMask_free(&levelMask);
    gSettings.resumeFilePos = 0;
    return result;
}
