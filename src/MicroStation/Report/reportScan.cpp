// reportScan: the element scan of one reported model and its summary lists.
#include "reportScan.h"

#include <bit>
#include <cstring>
#include <string>

#include "clipBorder.h"
#include "comConfig.h"
#include "comSymb.h"
#include "conform.h"
#include "conformCallback.h"
#include "conformIndex.h"
#include "conformTypes.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mdlBitMask.h"
#include "mdlClip.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "report.h"
#include "reportLog.h"
#include "scan.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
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

double effectiveScale() { return gSettings.UseScale && gSettings.ActiveScale > 0 ? gSettings.ActiveScale : 1.0; }

// ---- grouping switches ---------------------------------------------------------------------
// The check switches that a summary entry keeps when its summary groups by
// the reported values: those of the shown columns, and with a description
// column those that the entry's feature type describes.

void lineSwitches(TLLIB_SYMBOLOGYDIALOG& s) { s.colourToggle = s.weightToggle = s.lineStyleToggle = s.levelToggle = 1; }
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
    {FEATURE_TYPE_CELL, {cellSwitches, nullptr}},           {FEATURE_TYPE_LINEAR, {lineSwitches, nullptr}},
    {FEATURE_TYPE_SHAPE, {lineSwitches, nullptr}},          {FEATURE_TYPE_TEXT, {textSwitches, nullptr}},
    {FEATURE_TYPE_DIMENSION, {dimensionSwitches, nullptr}}, {FEATURE_TYPE_NOTE, {dimensionSwitches, textSwitches}},
    {FEATURE_TYPE_HATCH, {hatchSwitches, nullptr}},
};

template <class S>
void keepShownSwitches(TLLIB_SYMBOLOGYDIALOG& body, const S& shown)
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

// The components of a cell judged into the scan's lists (the feature
// summary only when asked); unmatched ones are listed at the cell's file
// position. The count of unmatched components.
int judgeComponents(ModelScan& scan, MSElementDescr* cell, UInt32 cellPos, bool featureSummary)
{
    int32_t matched = 0, unmatched = 0, unmatchedToo = 0;
    double uorPerMaster = tlDgnFile_getUorsByModelRef(scan.model);
    reportLog_components(&cell, scan.model, featureSummary ? &scan.lists.featureSummary : nullptr,
                         &scan.lists.allErrors, &scan.lists.errorSummary,
                         static_cast<const TLLIB_SYMBOLOGYFEATURE*>(nullptr), static_cast<const TChar*>(nullptr),
                         cellPos, static_cast<UInt64>(0), static_cast<int>(gSettings.UseScale != 0),
                         gSettings.ActiveScale, static_cast<const TChar*>(nullptr), 1, uorPerMaster,
                         static_cast<int>(gSettings.MultiScale != 0), &matched, &unmatched, &unmatchedToo);
    return unmatched;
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
    if ((type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain || type == ELMTYPE_ComplexShape) &&
        !config.bCheckComplexComponents) {
        behind = true;
    } else if (type == ELMTYPE_CellHeader && tlElm_isOrphanCell(&header->el)) {
        judgeComponents(scan, header, headerPos, false);
        behind = true;
    } else if ((type == ELMTYPE_CellHeader && !config.bCheckCells) ||
               (type == ELMTYPE_SharedCellDef && !config.bCheckSharedCellDef)) {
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

// The element a stop of the feature summary judges: the element at the stop,
// or the header of the complex element that holds it.
struct SummaryStop
{
    ELEMENT_SYMBOLOGY symbology;
    UInt32 filePos;
    UInt64 id;
    MSElementDescr* orphanCell = nullptr;  // the orphan cell the stop lies in (owned)
    UInt32 behindPos = 0;                  // behind the complex element, when read
    bool behind = false;                   // the scan moves behind it after the stop
};

bool skippedHeaderType(int type)
{
    constexpr int TYPES[] = {18, 19, 23, 24, 27, 105};
    for (int t : TYPES)
        if (t == type)
            return true;
    return false;
}

// At the first component stop of a complex element its header decides what
// is judged: a named or shared cell that is not checked, or a cell whose
// components are not checked while unknown conforming cells are not
// allowed, is judged as one element in place of the component.
void decideByHeader(ModelScan& scan, SummaryStop& stop)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    UInt32 headerPos = gSettings.errorHeaderFilePos;
    MSElementDescr* header = nullptr;
    if (mdlElmdscr_read(&header, headerPos, scan.model, 0, &stop.behindPos) == 0 || !header)
        return;
    int type = mdlElement_getType(&header->el);
    bool cell = type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef;
    if (type == ELMTYPE_CellHeader && tlElm_isOrphanCell(&header->el)) {
        stop.orphanCell = header;
        stop.behind = true;
        return;
    }
    if ((type == ELMTYPE_CellHeader && !config.bCheckCells) ||
        (type == ELMTYPE_SharedCellDef && !config.bCheckSharedCellDef) ||
        (cell && !config.bAllowUnknownConformingCells && !config.bCheckCellComponents)) {
        std::memset(&stop.symbology, 0, sizeof stop.symbology);
        tlSymb_readFromElement(header, nullptr, headerPos, scan.model, &stop.symbology);
        stop.filePos = gSettings.errorFilePos = headerPos;
        stop.id = gSettings.errorElementId = mdlElement_getID(&header->el);
        stop.behind = true;
    } else if (((type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain || type == ELMTYPE_ComplexShape) &&
                !config.bCheckComplexComponents) ||
               skippedHeaderType(type)) {
        stop.behind = true;
    }
    mdlElmdscr_freeAll(&header);
}

// The position behind the element at the stop (a cell judged whole).
UInt32 behindElement(ModelScan& scan, UInt32 filePos)
{
    MSElementDescr* element = nullptr;
    UInt32 next = 0;
    if (mdlElmdscr_read(&element, filePos, scan.model, 0, &next) != 0 && element)
        mdlElmdscr_freeAll(&element);
    return next;
}

Text formatted(const TChar* format, const Text& value)
{
    TChar text[600] = {};
    tlTChar_snprintf(text, 599, format, value.c_str());
    return text;
}

// The components of the cell at the position judged into the lists (the
// feature summary included). False when the cell cannot be read.
bool judgeCellAt(ModelScan& scan, UInt32 filePos)
{
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, filePos, scan.model, 0, nullptr) == 0 || !cell)
        return false;
    judgeComponents(scan, cell, filePos, true);
    mdlElmdscr_freeAll(&cell);
    return true;
}

// Whether every checkable component of the named cell at the position
// matches a feature.
bool namedCellConforms(ModelScan& scan, UInt32 filePos)
{
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, filePos, scan.model, 0, nullptr) == 0 || !cell)
        return false;
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    ConformScaleSettings scale{gSettings.UseScale != 0, gSettings.ActiveScale, gSettings.MultiScale != 0,
                               multiScales.c_str()};
    bool conforms = conform_matchCellComponents(
        cell, scan.model, filePos, gSettings.featureTableRoot, gSettings.dialog.conform.scanType.iAllowRanges != 0,
        comSymb_getGlobalErrorUors(), tools_getErrorScale(scan.model), &scale, nullptr, nullptr);
    mdlElmdscr_freeAll(&cell);
    return conforms;
}

// With the feature summary on the scan stops at every element: matched
// ones go into the summary under their feature names, cells by the cell
// rules, everything else is an error under "***UNKNOWN***".
void judgeElement(ModelScan& scan, bool& inComplex)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    SummaryStop stop{gSettings.errorSymbology, gSettings.errorFilePos, gSettings.errorElementId};
    bool componentStop = gSettings.errorHeaderFilePos != 0 && gSettings.errorComponentOffset > 0;
    if (!componentStop) {
        inComplex = false;
    } else if (!inComplex) {
        inComplex = true;
        decideByHeader(scan, stop);
    }
    const ELEMENT_SYMBOLOGY& symbology = stop.symbology;
    bool isCell = symbology.elmType == ELMTYPE_CellHeader;
    bool orphan = isCell && (symbology.cellFlags & CELL_FLAG_ORPHAN);
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    TLLIB_SYMBOLOGYFEATURE* match = conformIndex_findInPass(
        gSettings.featureTableRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
        gSettings.UseScale != 0, gSettings.ActiveScale, comSymb_getGlobalErrorUors(), tools_getErrorScale(scan.model),
        gSettings.MultiScale != 0, multiScales.c_str(), scan.model);
    Text name, description;
    if (match) {
        if (scan.passed)
            ++*scan.passed;
        TChar full[1024] = {};
        feature_buildFullPathName(full, match, true, false);
        name = full;
        description = tlConv_fromNarrow(match->settings.description);
        bool note = symbology.cellFlags & CELL_FLAG_NOTE;
        if (stop.orphanCell)
            judgeComponents(scan, stop.orphanCell, gSettings.errorHeaderFilePos, true);
        else if (orphan && !note)
            judgeCellAt(scan, stop.filePos);
        if (note || (isCell && !config.bCheckCellComponents)) {
            stop.behind = true;
            if (!componentStop)
                stop.behindPos = behindElement(scan, stop.filePos);
        }
    } else if (stop.orphanCell || orphan) {
        // An orphan cell: its components are judged; the stop passes only
        // when it lies inside the cell.
        name = u"Orphan Cell";
        bool judged = true;
        if (stop.orphanCell)
            judgeComponents(scan, stop.orphanCell, gSettings.errorHeaderFilePos, true);
        else
            judged = judgeCellAt(scan, stop.filePos);
        if (judged)
            name = UNKNOWN_COMPONENT;
        if (stop.orphanCell && scan.passed)
            ++*scan.passed;
    } else if (isCell && config.bAllowUnknownConformingCells) {
        if (namedCellConforms(scan, stop.filePos)) {
            name = formatted(u"Conforming Cell: '%s'", tlConv_fromNarrow(symbology.cellName));
            if (scan.passed)
                ++*scan.passed;
        } else {
            name = UNKNOWN_NAME;
            addError(scan, symbology, stop.filePos, stop.id, name.c_str());
        }
    } else if (isCell && (symbology.cellFlags & CELL_FLAG_SHARED)) {
        name = formatted(u"Shared Cell: '%s'", tlConv_fromNarrow(symbology.cellName));
        if (scan.passed)
            ++*scan.passed;
    } else {
        name = UNKNOWN_NAME;
        addError(scan, symbology, stop.filePos, stop.id, name.c_str());
    }
    report_addFeatureToList(&scan.lists.featureSummary, &symbology, name.c_str(), stop.filePos, stop.id, scan.model, 1,
                            REPORTKIND_FEATURE_SUMMARY, true, effectiveScale(), description.c_str(), nullptr);
    if (stop.orphanCell)
        mdlElmdscr_freeAll(&stop.orphanCell);
    if (stop.behind) {
        resumeBehind(stop.behindPos);
        inComplex = false;
    }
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

}  // namespace

int report_writeFeatureList(const ReportFeatureList& list, const TChar* reportName, const TChar* userReportName,
                            const TChar* rowDisplayName, DgnModelRef* model, const TChar* barText)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    report.iNumEntries = static_cast<int32_t>(list.entries.size());
    report.bResetCounter = 1;
    if (report_checkMaxLoggable(userReportName) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar) {
        TChar text[128] = {};
        tlTChar_snprintf(text, 127, barText, report.iNumEntries);
        tlDialog_statusOpenCompletionBar(text);
    }
    ReportListContext context{reportName, rowDisplayName, list.kind, model};
    reportLog_beginRowBatch();
    for (const ReportListEntry& entry : list.entries)
        if (report_logFeatureFunc(&entry, &context) != 0)
            break;
    reportLog_endRowBatch();
    if (bar)
        tlDialog_statusCloseCompletionBar();
    return TLLIB_SUCCESS;
}

void ReportJoinIndexDelete::operator()(ConformCandidates* index) const { delete index; }

namespace {

// A given name into a record's name field (255 bytes): a longer name is cut
// at a whole character. Without a name the field keeps what it holds.
void copyName(char (&field)[sizeof(TLLIB_SYMBOLOGYDIALOG::name)], const TChar* name)
{
    if (!name)
        return;
    std::memset(field, 0, sizeof field);
    tlConv_toNarrowN(field, sizeof field, name);
}

// The record an entry that keeps no record of its own is built in, kept
// for the next such entry (a fresh one each time costs its pages).
TLLIB_SYMBOLOGYFEATURE* buildRecord()
{
    static std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> kept = std::make_unique_for_overwrite<TLLIB_SYMBOLOGYFEATURE>();
    return kept.get();
}

// A symbology's packed form, in 8-byte words: a mask with a bit for each
// word of the symbology that is not zero, then those words in order.
// Unpacked it is the same bytes.
constexpr size_t SYMBOLOGY_WORDS = sizeof(ELEMENT_SYMBOLOGY) / sizeof(uint64_t);
constexpr size_t MASK_WORDS = (SYMBOLOGY_WORDS + 63) / 64;
static_assert(sizeof(ELEMENT_SYMBOLOGY) % sizeof(uint64_t) == 0, "the symbology is whole words");

std::vector<uint64_t> packed(const ELEMENT_SYMBOLOGY& symbology)
{
    const auto* bytes = reinterpret_cast<const char*>(&symbology);
    std::vector<uint64_t> out(MASK_WORDS, 0);
    for (size_t i = 0; i < SYMBOLOGY_WORDS; ++i) {
        uint64_t word;
        std::memcpy(&word, bytes + i * sizeof word, sizeof word);
        if (word) {
            out[i / 64] |= uint64_t{1} << (i % 64);
            out.push_back(word);
        }
    }
    return out;
}

void unpack(ELEMENT_SYMBOLOGY* symbology, const std::vector<uint64_t>& packedWords)
{
    auto* bytes = reinterpret_cast<char*>(symbology);
    std::memset(bytes, 0, sizeof *symbology);
    size_t next = MASK_WORDS;
    for (size_t m = 0; m < MASK_WORDS; ++m)
        for (uint64_t bits = packedWords[m]; bits; bits &= bits - 1) {
            size_t i = m * 64 + static_cast<size_t>(std::countr_zero(bits));
            std::memcpy(bytes + i * sizeof(uint64_t), &packedWords[next++], sizeof(uint64_t));
        }
}

}  // namespace

std::string_view report_listEntryName(const ReportListEntry& entry)
{
    if (!entry.record)
        return entry.name;
    const char* name = entry.record->settings.name;
    return {name, strnlen(name, sizeof entry.record->settings.name)};
}

const ELEMENT_SYMBOLOGY& report_listEntrySymbology(const ReportListEntry& entry)
{
    if (entry.record)
        return entry.record->settings.symbology;
    // One buffer serves every call: a fresh one per row cost its pages.
    static const std::unique_ptr<ELEMENT_SYMBOLOGY> unpacked = std::make_unique_for_overwrite<ELEMENT_SYMBOLOGY>();
    unpack(unpacked.get(), entry.packedSymbology);
    return *unpacked;
}

namespace {

// The summary list's join index for the range switch (it decides which
// levels are indexed), made from the list's entries at the first join and
// again when the switch changed.
const ConformCandidates& joinIndexOf(ReportFeatureList& list, bool useRanges)
{
    if (!list.joins || list.joins->useRanges() != useRanges) {
        list.joins.reset(new ConformCandidates(useRanges));
        for (size_t i = 0; i < list.entries.size(); ++i)
            list.joins->add(list.entries[i].record->settings, static_cast<int>(i));
    }
    return *list.joins;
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
        Text multiScales = tlConv_fromNarrow(gSettings.MultiScales);
        bool useRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
        // Only the entries whose body can take the element's type and level
        // are compared, in the list's order: the entry joined is the first
        // that matches, as a walk of the whole list finds it.
        for (int i : joinIndexOf(*list, useRanges).of(*symbology)) {
            ReportListEntry& entry = list->entries[static_cast<size_t>(i)];
            if (comSymb_match(&entry.record->settings, symbology, effectiveScale(), 0.0, errorScale,
                              multiScales.c_str(), nullptr, useRanges, nullptr, true, nullptr, model)) {
                ++entry.count;
                return TLLIB_SUCCESS;
            }
        }
    }
    ReportListEntry entry;
    bool joins = kind != REPORTKIND_ALL_ERRORS && kind != REPORTKIND_MATCH_LIST;
    bool unscaled = !applyScale || scale == 0 || scale == 1.0;
    if (!joins && unscaled) {
        // Its row builds the record from this same symbology, and with it
        // the default name an entry without a name of its own is written
        // under: nothing to build here.
        char field[sizeof(TLLIB_SYMBOLOGYDIALOG::name)] = {};
        copyName(field, name);
        entry.name.assign(field, strnlen(field, sizeof field));
        entry.packedSymbology = packed(*symbology);
    } else {
        // The record is filled whole from the symbology: the entry's own
        // when its kind joins, else the one kept for building.
        if (joins)
            entry.record = std::make_unique_for_overwrite<TLLIB_SYMBOLOGYFEATURE>();
        TLLIB_SYMBOLOGYFEATURE* record = joins ? entry.record.get() : buildRecord();
        featureDefine_featureToCheckFromSymbology(record, symbology);
        TLLIB_SYMBOLOGYDIALOG& body = record->settings;
        if (kind == REPORTKIND_ERROR_SUMMARY && report.summary.error.groupBy.iType == 1)
            keepShownSwitches(body, report.summary.error);
        if (kind == REPORTKIND_FEATURE_SUMMARY && report.summary.feature.groupBy.iType == 1)
            keepShownSwitches(body, report.summary.feature);
        if (applyScale)
            tlSymb_applyDrawingScale(&body.symbology, scale != 0 ? scale : 1.0, false, false, false);
        copyName(body.name, name);
        if (joins) {
            if (list->joins)
                list->joins->add(body, static_cast<int>(list->entries.size()));
        } else {
            entry.name.assign(body.name, strnlen(body.name, sizeof body.name));
            entry.packedSymbology = packed(body.symbology);
        }
    }
    entry.count = 1;
    entry.filePos = filePos;
    entry.elementId = elementId;
    entry.flag = flag;
    if (text1)
        entry.text1 = tlConv_cutAt(text1, 255);
    if (text2)
        entry.text2 = tlConv_cutAt(text2, 255);
    entry.model = model;
    list->entries.push_back(std::move(entry));
    return TLLIB_SUCCESS;
}

int report_scanModel(DgnModelRef* model, const TChar* reportName, const TChar* userReportName, int32_t* rowErrors,
                     ClipVector* fenceClip, ClipVector* referenceClip, bool limitToPlotShapes, int32_t* fileErrors,
                     int32_t* passed, uint8_t* aborted, const TChar* rowDisplayName, const TChar* levelString,
                     int rowIndex, int rowCount)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    const CONFIG_SETTINGS& config = gSettings.config;
    // One index of the loaded features serves every stop of the model's
    // scan (the tree does not change while it runs).
    ConformIndexPass indexPass;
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
    // The progress line shows at most 511 units of the name, cut at a whole
    // character.
    (void)tlConv_copyN(display, 512, rowDisplayName ? rowDisplayName : u"");
    bool master = model == mdlModelRef_getActive();
    tlTChar_snprintf(progress, 599,
                     master ? u"Scanning Master File: (%d/%d) '%s'" : u"Scanning Ref Model: (%d/%d) '%s'", rowIndex + 1,
                     rowCount, display);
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
            judgeElement(scan, inComplex);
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
        report_writeFeatureList(scan.lists.featureSummary, reportName, userReportName, rowDisplayName, model,
                                u"Writing %d entries to Feature Summary");
    if (report.iAllErrors)
        report_writeFeatureList(scan.lists.allErrors, reportName, userReportName, rowDisplayName, model,
                                u"Writing %d entries to Detailed Error Report");
    if (report.iErrorSummary)
        report_writeFeatureList(scan.lists.errorSummary, reportName, userReportName, rowDisplayName, model,
                                u"Writing %d entries to Error Summary");

    tlScan_destroyScanItem(&iterator);
    if (context.componentMap)
        tlElmdscr_freeOffsetFromIDMap(&context.componentMap, &context.componentMapCount);
    if (levelMask)
        mdlBitMask_free(&levelMask);
    gSettings.resumeFilePos = 0;
    return result;
}
