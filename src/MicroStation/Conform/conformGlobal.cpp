// conformGlobal: the global checks, their fix rows and their fixes.
#include "conformGlobal.h"

#include <cstring>
#include <iterator>
#include <string>

#include "clipBorder.h"
#include "comSymb.h"
#include "conform.h"
#include "conformColourTable.h"
#include "conformDialog.h"
#include "conformFunc.h"
#include "conformTypes.h"
#include "mainSettings.h"
#include "scan.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlSelect.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "toolsFence.h"

#include "elementRef.h"
#include "mdlColor.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlSystem.h"
#include "msDialog.h"
#include "msTcb.h"
#include "tlString.h"

namespace {

// The order is shared with the Check enumerators and with the chain in
// conform_checkGlobalSettings: pendingCheck returns an index into this array, and
// conformGlobal_addFixRows and applyPendingFix switch on it as a Check. A new stage has to go in
// at the same place in all three, or the rows and the fix of another check would be offered.
uint8_t* const STAGE_FLAGS[] = {&gSettings.modelNameChecked,   &gSettings.fileNameChecked,
                                &gSettings.colourTableChecked, &gSettings.signatureCellChecked,
                                &gSettings.titleBlockChecked,  &gSettings.borderSheetChecked,
                                &gSettings.scanBorderChecked,  &gSettings.outsideBorderChecked};

void setStageFlags(uint8_t value)
{
    for (uint8_t* flag : STAGE_FLAGS)
        *flag = value;
}

// The check that holds the run: the first clear stage flag (0-based); -1
// when all are set.
int pendingCheck()
{
    // Flags are tested in stage order, so with the model and file names settled and the colour
    // table clear the result is 2, which is COLOUR_TABLE, whatever the later flags hold.
    for (int i = 0; i < static_cast<int>(std::size(STAGE_FLAGS)); ++i)
        if (!*STAGE_FLAGS[i])
            return i;
    return -1;
}

// What the last run of the checks found, for the fix rows: the instances of
// each cell check and the scan borders (the rows do not walk the model
// again, which would also show its progress in the dialog's text).
struct CheckFindings
{
    int signatureCells = 0;
    int titleBlockCells = 0;
    int scanBorders = 0;
};

// One shared instance, built at the first call and kept for the life of the program.
// cellCheckPasses and conform_checkGlobalSettings write it; addCellRows and addOutsideRows read
// it. A fix does not update it, so the counts stay those of the last run until the checks run
// again.
CheckFindings& findings()
{
    static CheckFindings f;
    return f;
}

// Positions in STAGE_FLAGS, so the values must stay consecutive from 0. SCAN_BORDER has neither
// rows nor a fix: both switches send it to their default branch.
enum Check
{
    MODEL_NAME,
    FILE_NAME,
    COLOUR_TABLE,
    SIGNATURE_CELL,
    TITLE_BLOCK,
    BORDER_SHEET,
    SCAN_BORDER,
    OUTSIDE
};

constexpr int NAME_SIZE = 512;
constexpr int MESSAGE_SIZE = 2048;
constexpr const TChar* NEXT_TEXT = u"\n\nPress <Next> to continue.";

// Null and empty count alike as "not configured", which lets the checks below test optional
// settings without a null test of their own.
bool hasText(const TChar* text) { return text && text[0]; }

void showText(const std::u16string& text) { conformDialog_displayMLText(text.c_str()); }

// The arguments go through C varargs, so strings have to be passed as c_str() and not as
// std::u16string objects. The text is built in a stack buffer of MESSAGE_SIZE characters and
// copied into the returned string.
std::u16string format(const TChar* pattern, ...)
{
    TChar text[MESSAGE_SIZE];
    va_list args;
    va_start(args, pattern);
    tlTChar_vsnprintf(text, MESSAGE_SIZE, pattern, args);
    va_end(args);
    return text;
}

// ---- the model's names ----------------------------------------------------------------------

struct ModelNames
{
    // Both buffers start out empty, so they hold valid strings even when readNames gives up before
    // filling them.
    TChar file[NAME_SIZE] = {};  // the file's name and extension (no folder)
    TChar model[NAME_SIZE] = {};
};

bool readNames(ModelNames* names)
{
    TChar path[NAME_SIZE] = {};
    if (tlDgnFile_getFileNameAndModelName(path, names->model, tlDgnFile_getActiveModel()) != TLLIB_SUCCESS)
        return false;
    std::u16string full = path;
    // Either kind of slash ends the folder part: "C:\jobs\plan.dgn" gives "plan.dgn". A path
    // without one is taken whole.
    size_t slash = full.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? full : full.substr(slash + 1);
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(names->file, NAME_SIZE, name);
    return true;
}

// ---- naming conventions ---------------------------------------------------------------------

// A naming convention: its lists, help string and texts.
struct Convention
{
    // The three list and help pointers are borrowed from gSettings.config and not owned. A
    // Convention is therefore built anew for each use and should not be kept across a change of
    // the configuration.
    const TChar* list;
    const TChar* descriptions;
    const TChar* help;
    bool caseSensitive;
    const TChar* invalidPattern;
    const TChar* invalidPatternAt;  // "%d": the member's 0-based position; null: no position shown
    const TChar* invalidName;
    const TChar* invalidNameWithHelp;
};

// Model names are compared with regard to case. The null for invalidPatternAt makes nameFollows
// fall back to the message without a position.
Convention modelConvention()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return {config.heap.pConventionModelName,
            config.heap.pConventionModelNameDescr,
            config.heap.pConventionModelNameHelp,
            true,
            u"The model naming convention contains an invalid regular expression:\n'%s'\n\nThis needs to be "
            u"corrected in the current configuration file by the CAD administrator.",
            nullptr,
            u"Invalid model name: '%s'.",
            u"Invalid model name: '%s'.\n\nThe model should have a name matching the convention:\n%s."};
}

// File names are compared without regard to case, unlike model names, and a bad pattern is
// reported with its position in the list.
Convention fileConvention()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return {config.heap.pConventionFileName,
            config.heap.pConventionFileNameDescr,
            config.heap.pConventionFileNameHelp,
            false,
            u"The file naming convention contains an invalid regular expression:\n'%s'\n\nThis needs to be "
            u"corrected in the current configuration file by the CAD administrator.",
            u"The file naming convention contains an invalid regular expression on line %d:\n'%s'\n\nThis needs to "
            u"be corrected in the current configuration file by the CAD administrator.",
            u"Invalid design file name: '%s'.",
            u"Invalid design file name: '%s'.\n\nThe design file should have a name matching the convention:\n%s."};
}

// The member a pointer into a ";" list starts, without quotes and blanks.
std::u16string memberAt(const TChar* start)
{
    std::u16string member;
    for (const TChar* c = start; *c && *c != u';'; ++c)
        member += *c;
    // The blank test in the return is needed: for a member of nothing but blanks and quotes both
    // searches give npos, and substr from npos would throw.
    size_t first = member.find_first_not_of(u" \t\""), last = member.find_last_not_of(u" \t\"");
    return first == std::u16string::npos ? std::u16string() : member.substr(first, last - first + 1);
}

// The 0-based position in a ";" list of the member that starts at member
// (separators inside double quotes do not count).
int memberIndex(const TChar* list, const TChar* member)
{
    // Compares addresses, so member has to point into list itself and not into a copy. For the
    // list a;"b;c";d and a pointer to d the result is 2: the separator after a counts, the one
    // between the quotes does not, the one after the closing quote does.
    int index = 0;
    bool quoted = false;
    for (const TChar* c = list; *c && c < member; ++c) {
        if (*c == u'"')
            quoted = !quoted;
        else if (*c == u';' && !quoted)
            ++index;
    }
    return index;
}

// The configured number is cast without a range test. newName compares the same number directly
// with 0 and 3 to decide whether a member may be a pattern.
TLSTRING_WILDCARD_Level wildcardLevel() { return static_cast<TLSTRING_WILDCARD_Level>(gSettings.config.iWildcardType); }

// True when the name matches the convention (or none is configured); else
// the dialog shows why.
bool nameFollows(const Convention& c, const TChar* name)
{
    if (!hasText(c.list))
        return true;
    bool matched = false;
    const TChar* member = nullptr;
    // Three outcomes come back from one call: matched, not matched with TLLIB_SUCCESS, and a
    // failed status, which is reported as an invalid expression. The blanks, the semicolon and the
    // double quote passed here are the list syntax that conformGlobal_listMembers reads too.
    int status = tlStringAsList_matchWithWildcards(&matched, &member, c.list, name, wildcardLevel(), nullptr, u" \t",
                                                   nullptr, u";", u"\"", c.caseSensitive);
    // Tested before the status, so a name that matched passes whatever the status says.
    if (matched)
        return true;
    if (status != TLLIB_SUCCESS) {
        // Without a member pointer the offending pattern is unknown, so the whole list is shown
        // instead.
        std::u16string offending = member ? memberAt(member) : std::u16string(c.list);
        if (member && c.invalidPatternAt)
            showText(format(c.invalidPatternAt, memberIndex(c.list, member), offending.c_str()));
        else
            showText(format(c.invalidPattern, offending.c_str()));
    } else if (hasText(c.help)) {
        showText(format(c.invalidNameWithHelp, name, c.help));
    } else {
        showText(format(c.invalidName, name));
    }
    return false;
}

// The model-name and file-name checks; false when one failed. Names that
// cannot be read pass both over with their flags as they are.
bool namesFollowConventions()
{
    // The buffers are filled once for both checks. The flag of a name is set as soon as that name
    // passes, so when the file name fails, the next run does not test the model name again.
    ModelNames names;
    if (!readNames(&names))
        return true;
    if (!gSettings.modelNameChecked) {
        if (!nameFollows(modelConvention(), names.model))
            return false;
        gSettings.modelNameChecked = 1;
    }
    if (!gSettings.fileNameChecked) {
        if (!nameFollows(fileConvention(), names.file))
            return false;
        gSettings.fileNameChecked = 1;
    }
    return true;
}

// ---- colour table ---------------------------------------------------------------------------

bool colourTableConfigured()
{
    // bAllowAnyColourTable switches the check off even when tables are listed.
    return hasText(gSettings.config.lists.pColourTables) && !gSettings.config.bAllowAnyColourTable;
}

bool activeTableIsStandard()
{
    ColourTableRGB active{};
    mdlColor_getColorTable(&active[0][0], tlDgnFile_getActiveModel());
    // The first listed table that matches ends the search. The null argument leaves out the
    // average score, which addColourTableRows asks for when it calls the same function.
    for (const std::u16string& table : conformGlobal_listMembers(gSettings.config.lists.pColourTables))
        if (conformColourTable_matchFile(table.c_str(), active, nullptr) == TLLIB_SUCCESS)
            return true;
    return false;
}

bool colourTablePasses()
{
    // The order matters for cost: without a configured list the active table is not read and no
    // table file is compared.
    if (!colourTableConfigured() || activeTableIsStandard())
        return true;
    std::u16string text = u"The active colour table is incorrect.\n\n";
    // The ending depends on whether the table can be replaced from here. For a sheet model
    // addColourTableRows adds no rows and attachColourTable refuses, so the text sends the user to
    // a design model instead of to the list.
    if (tlDgnFile_isSheetModel(tlDgnFile_getActiveModel()))
        text += u"The active model is a Sheet model. You will need to conform a Design model to fix the colour table.";
    else if (mdlSystem_isDwgWorkMode())
        text += u"The ability to change the active colour table is disabled in DWG work mode. You need to save the "
                u"file in DGN format in order to fix the colour table.";
    else
        text += u"Choose a standard colour table to replace it with:";
    showText(text);
    return false;
}

// ---- signature and title-block cells ----------------------------------------------------------

// One of the two cell checks: its configuration and texts.
struct CellCheck
{
    // Besides naming the stage, the address tells the two checks apart: cellCheckPasses and
    // addCellRows compare it with &gSettings.signatureCellChecked to choose the count in
    // CheckFindings.
    uint8_t* flag;
    bool enabled;
    const TChar* cells;
    const TChar* libraries;
    // Set, it makes a second instance a failure; clear, any count from 1 up passes.
    bool allowOne;
    bool defaultModelOnly;
    const TChar* noneFound;  // "%s": the cell list
    const TChar* tooMany;    // "%d": the count
    // Put into the CELL_ROWS formats both when the rows are added and when cellFix recognises the
    // chosen row, so the two sides agree as long as both take it from here.
    const TChar* rowNoun;    // "Signature cell" / "Title Block cell"
    const TChar* placeText;
    const TChar* requiredNoun;  // "Signature Cells" / "Title Blocks"
};

// Built from the current configuration at each call, with borrowed pointers, so a changed setting
// takes effect at the next check, fill of the rows or fix.
CellCheck signatureCheck()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return {&gSettings.signatureCellChecked,
            config.bCheckSignatureCell != 0,
            config.heap.pSignatureCellCells,
            config.lists.pSignatureCellCellLibs,
            config.bSignatureCellAllowOne != 0,
            config.bSignatureCellDefaultModel != 0,
            u"No valid Signature cell has been found in this model.\n\nAt least one Signature cell is required for "
            u"each model from these cells:\n\n%s.\n\nPlease place a Signature cell in the model before continuing.",
            u"%d Signature cells have been found in this model, but only one is allowed.\n\nPlease delete the extra "
            u"Signature cells in the model before continuing.",
            u"Signature cell",
            u"Place the signature cell in the model.",
            u"Signature Cells"};
}

// The counterpart of signatureCheck. Since both fill the same struct, the check, the rows and the
// fixes of the two stages run through the same functions.
CellCheck titleBlockCheck()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return {&gSettings.titleBlockChecked,
            config.bCheckTitleBlock != 0,
            config.heap.pTitleBlockCells,
            config.lists.pTitleBlockCellLibs,
            config.bTitleBlockAllowOne != 0,
            config.bTitleBlockDefaultModel != 0,
            u"No valid Title Block cell has been found in this model.\n\nAt least one Title Block cell is required "
            u"for each model from these cells:\n\n%s.\n\nPlease place a Title Block cell in the model before "
            u"continuing.",
            u"%d Title Block cells have been found in this model, but only one is allowed.\n\nPlease delete the "
            u"extra Title Blocks in the model before continuing.",
            u"Title Block cell",
            u"Place the title block cell in the model.",
            u"Title Blocks"};
}

// A check limited to the default model passes elsewhere.
bool appliesToModel(bool defaultModelOnly)
{
    return !defaultModelOnly || tlDgnFile_isDefaultModel(tlDgnFile_getActiveModel());
}

// Also decides whether cellCheckPasses touches the findings: for a check that is switched off, has
// no cells or does not apply to this model, the stored count stays as it was.
bool cellCheckConfigured(const CellCheck& check)
{
    return check.enabled && hasText(check.cells) && appliesToModel(check.defaultModelOnly);
}

// The first listed library that is found along MS_CELL, can be attached and
// holds the cell; empty when none does.
std::u16string libraryHolding(const CellCheck& check, const std::u16string& cell)
{
    // Libraries are tried in the order of the list, so the order sets which one wins when several
    // hold the cell.
    for (const std::u16string& library : conformGlobal_listMembers(check.libraries)) {
        TChar found[1024] = {};
        if (!library.empty() &&
            comSymb_checkCellExistsInLibrary(nullptr, library.c_str(), cell.c_str(), found, 0, true) == TLLIB_SUCCESS)
            return found[0] ? std::u16string(found) : library;
    }
    return {};
}

// What a walk over a cell's instances gathers.
struct CellInstances
{
    // Value-initialised, which leaves oneAllowed false: the count callback then goes on to the end
    // instead of stopping at a further instance, and the "too many" message can give the full
    // number.
    ConformCellCount count{};
    std::vector<UInt32> positions;  // in file order, each once
};

// Remembers the positions of the instances in file order, each once.
int cellInstanceFound(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr* descriptor, UInt64, DgnModelRef*, int,
                      va_list* args)
{
    // The type read here must be exactly that of the last argument cellInstances hands to
    // conform_processCells, as varargs are not checked by the compiler.
    std::vector<UInt32>* positions = va_arg(*args, std::vector<UInt32>*);
    UInt32 position = elementRef_getFilePos(descriptor->h.elementRef);
    // Only the last entry is compared, which is enough for the same position reported twice in a
    // row.
    if (positions->empty() || positions->back() != position)
        positions->push_back(position);
    return 0;
}

// The instances of every listed cell that a library holds (a missing library
// or cell is passed over), all of them counted.
CellInstances cellInstances(const CellCheck& check, bool fenceOnly)
{
    // The listed cells are walked one after another into the same count and positions, so the
    // instances of the second listed cell come after those of the first. "1st" and "2nd" in the
    // select and delete rows follow this order. A cell that no library holds adds nothing, even if
    // instances of it are in the model.
    CellInstances instances;
    for (const std::u16string& cell : conformGlobal_listMembers(check.cells))
        if (!cell.empty() && !libraryHolding(check, cell).empty())
            conform_processCells(cell.c_str(), nullptr, false, cellInstanceFound, tlDgnFile_getActiveModel(),
                                 &instances.count, fenceOnly, &instances.positions);
    return instances;
}

bool cellCheckPasses(const CellCheck& check, bool fenceOnly)
{
    if (!cellCheckConfigured(check))
        return true;
    // The count is stored before it is judged, so the fix rows see it for a failed check as well
    // as for a passed one.
    int count = cellInstances(check, fenceOnly).count.count;
    (check.flag == &gSettings.signatureCellChecked ? findings().signatureCells : findings().titleBlockCells) = count;
    // With 0 instances the check fails; with 2 it fails only under allowOne; with 1 it passes.
    // addCellRows repeats these conditions to choose its rows, so a change here has to be made
    // there too.
    if (count == 0) {
        showText(format(check.noneFound, check.cells));
        return false;
    }
    if (count > 1 && check.allowOne) {
        showText(format(check.tooMany, count));
        return false;
    }
    return true;
}

// ---- border sheets and scan borders -------------------------------------------------------------

bool borderSheetConfigured()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return config.bCheckBorderSheets && hasText(config.lists.pBorderSheets) &&
           appliesToModel(config.bBorderSheetsDefaultModel != 0);
}

// Whether a border sheet is attached; refreshes the scale and the scale
// list the border sheets give.
bool borderSheetAttached()
{
    // The scale and the list are read into locals and copied to gSettings only when a sheet was
    // found, so without one the values of an earlier call stay in force.
    double scale = 0;
    char list[256] = {};
    int found =
        toolsDrawingScale_readBorderRef(&scale, list, gSettings.config.lists.pBorderSheets, tlDgnFile_getActiveModel());
    if (found > 0) {
        gSettings.ScaleFromRef = scale;
        // Both are 256 bytes: nothing is cut.
        tlString_copyNA(gSettings.MultiScalesFromRef, list, int(sizeof(gSettings.MultiScalesFromRef)) - 1);
    }
    return found > 0;
}

bool borderSheetPasses()
{
    // An unconfigured check passes without calling borderSheetAttached, and so without refreshing
    // the scale.
    if (!borderSheetConfigured() || borderSheetAttached())
        return true;
    showText(u"No allowed border sheets are attached to the current model.\n\nChoose a standard border sheet from "
             u"the list below:");
    return false;
}

bool scanBorderConfigured()
{
    // Shares the default-model limit of the border sheet check, and needs both a shape to look for
    // and a list of sheets to look in.
    const CONFIG_SETTINGS& config = gSettings.config;
    return config.bBorderSheetsPlotShapeExists && hasText(config.heap.pBorderSheetsPlotShape) &&
           hasText(config.lists.pBorderSheets) && appliesToModel(config.bBorderSheetsDefaultModel != 0);
}

bool scanBorderPasses(const ZOR_Clip_Array_Struct& clips)
{
    if (!scanBorderConfigured() || clips.count > 0 || borderSheetAttached())
        return true;
    showText(u"No scan border shapes were detected in the standard border sheet.\n\nMake sure the correct border "
             u"sheet is attached and that the administrator has defined the scan shape feature correctly.");
    return false;
}

// Reads nothing of the clip array but its count, which is why addOutsideRows can pass an array
// with only the count filled in. Ignoring outside elements takes precedence over disallowing them,
// and without a border there is no boundary to be outside of.
bool outsideConfigured(const ZOR_Clip_Array_Struct& clips)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return config.bBorderSheetsDisallowOutside && !config.bBorderSheetsIgnoreOutside &&
           hasText(config.heap.pBorderSheetsPlotShape) && clips.count > 0;
}

// Spares the search for borders when none of the three options that use them is on.
bool bordersWanted()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return hasText(config.heap.pBorderSheetsPlotShape) &&
           (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside ||
            config.bBorderSheetsPlotShapeExists);
}

// The scan borders of the active model (none when not wanted).
void findBorders(ZOR_Clip_Array_Struct* clips)
{
    if (!bordersWanted())
        return;
    const CONFIG_SETTINGS& config = gSettings.config;
    clipBorder_findAll(clips, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                       config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0);
}

// Fits scan_setAllElementsExceptRaster to the two-argument callback that scan_processAllElements
// takes here; the model is not needed.
int everyElement(ScanCriteria* criteria, DgnModelRef*) { return scan_setAllElementsExceptRaster(criteria); }

// Runs the element callback over the graphic elements of the active model.
void walkGraphicElements(SCAN_ElementFunc callback, const TChar* progress, const ZOR_Clip_Array_Struct* clips,
                         int* counter, int* second)
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    UInt32 start = 0, end = 0;
    tlDgnFile_getGraphicElmPos(model, &start, &end);
    // The last three arguments reach the callback as its va_list, and the callbacks take them out
    // in this order: clips, counter, second. The select and delete callbacks stop after the
    // counter; conform_tallyInsideElements reads the third as well, so it has to be passed even
    // when null.
    scan_processAllElements(callback, nullptr, start, 0, false, everyElement, model, false, false, nullptr, nullptr,
                            nullptr, true, progress, clips, counter, second);
}

bool nothingOutside(const ZOR_Clip_Array_Struct& clips)
{
    if (!outsideConfigured(clips))
        return true;
    // The null second counter means that elements inside the borders are not tallied, as only the
    // number outside decides the check.
    int outside = 0;
    walkGraphicElements(conform_tallyInsideElements, u"Scanning for elements outside the clipping region...", &clips,
                        &outside, nullptr);
    if (outside < 1)
        return true;
    bool one = outside == 1;
    std::u16string text = one ? u"Found 1 element outside the scan boundary."
                              : format(u"Found %d elements outside the scan boundary.", outside);
    text += u"\n\n";
    // With level exclusions configured, moving an element to an excluded level is offered as the
    // remedy in place of moving it inside the border.
    if (hasText(gSettings.config.heap.pWatermarkLevelExclusions))
        text += one ? u"This element should be deleted or moved to an excluded level."
                    : u"These elements should be deleted or moved to an excluded level.";
    else
        text += one ? u"This element should be deleted or moved within the scan border."
                    : u"These elements should be deleted or moved within the scan border.";
    showText(text);
    return false;
}

// Whether an element of the walk lies outside the clips and is supported.
bool supportedOutside(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model,
                      const ZOR_Clip_Array_Struct* clips, bool* insideOut)
{
    // Elements that cross a border are judged by the overlap setting of the fence, read from the
    // tcb at each element, so the current fence mode influences what the check counts and what the
    // fixes select or delete.
    bool overlap = (tcb->fenceFlags & TCB_FENCE_Overlap) != 0;
    bool inside = tlClip_isElmDescrInsideAnyClipArray(descriptor, clips, 0, filePos, model, overlap);
    // Written before the support test, so a caller can tell an inside element from an unsupported
    // outside one, for both of which the function returns false.
    if (insideOut)
        *insideOut = inside;
    // The tally, select and delete callbacks share this test, so the fixes act on the kind of
    // element the check counted.
    return !inside && tlSymb_elmIsSupported(&descriptor->el, false, filePos, model, false);
}

// Runs a check unless its stage flag is set already, and sets the flag when
// it passes; false when it failed.
template <typename CheckFn>
bool stage(uint8_t& flag, CheckFn check)
{
    // A set flag skips the check altogether. This is how a run resumes at the stage where the last
    // one stopped, and how a fix that sets its own flag, or conform_setFirstClearStageFlag, moves
    // the run on.
    if (flag)
        return true;
    if (!check())
        return false;
    flag = 1;
    return true;
}

}  // namespace

// Blank members are kept as empty strings, not dropped, because memberOfRow pairs a description
// with a member by position. Callers that can't use an empty member skip it themselves.
std::vector<std::u16string> conformGlobal_listMembers(const TChar* list)
{
    std::vector<std::u16string> members;
    if (!hasText(list))
        return members;
    int count = static_cast<int>(tlStringAsList_getCount(list, u";", u"\"", true));
    // One buffer serves all the members. It is as long as the whole list plus a terminator, so the
    // longest possible member fits.
    std::u16string member(tlTChar_strlen(list) + 1, u'\0');
    for (int i = 0; i < count; ++i) {
        // Cleared on each turn so that a short member is not followed by the tail of a longer one
        // before it.
        std::fill(member.begin(), member.end(), u'\0');
        tlStringAsList_getEntryToken(member.data(), list, u";", u"\"", i);
        std::u16string text(member.c_str());
        size_t first = text.find_first_not_of(u" \t"), last = text.find_last_not_of(u" \t");
        // A member of blanks gives npos, from which substr would throw, so it becomes an empty
        // string first.
        members.push_back(first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1));
    }
    return members;
}

// After this the next run goes through the checks from the model name on. The findings are not
// reset here; the checks overwrite them as they run.
void conform_clearGlobalSettings()
{
    gSettings.conformRunStarted = 0;
    gSettings.conformFixApplied = 0;
    setStageFlags(0);
}

// Passing true marks the run as started, fixed and settled at every stage, so pendingCheck gives
// -1 and conformGlobal_applyFix does nothing. Passing false has the same effect as
// conform_clearGlobalSettings.
void conform_setGlobalSettings(bool passed)
{
    gSettings.conformRunStarted = passed;
    gSettings.conformFixApplied = passed;
    setStageFlags(passed);
}

void conform_ignoreGlobalSettings() { conform_setGlobalSettings(true); }

// Runs the stages from the first unsettled one and stops at the first failure, whose message is
// then in the dialog and whose flag stays clear. That clear flag is what conformGlobal_addFixRows
// and conformGlobal_applyFix later use to find the check to fix.
int conform_checkGlobalSettings()
{
    // Zeroed because findBorders may return without filling it, while the count is read and the
    // array released in any case.
    ZOR_Clip_Array_Struct clips{};
    findBorders(&clips);
    // Stored before the stages run, as addOutsideRows has just this number to go by once the array
    // is released.
    findings().scanBorders = clips.count;
    // The fence option has an effect only while a fence is defined; otherwise the cell checks
    // cover the whole model. The fence mode is set before the stages because they depend on it.
    bool fenceOnly = gSettings.dialog.conform.iClipFence && mdlFence_isDefined();
    if (fenceOnly)
        tools_setActiveFenceMode(gSettings.dialog.feature.iFenceMode);
    // The && chain fixes the order: a stage runs only after those before it have passed, and its
    // place must agree with STAGE_FLAGS. The lambdas hold clips by reference, so the array can be
    // released only after the chain.
    bool passed = namesFollowConventions() && stage(gSettings.colourTableChecked, colourTablePasses) &&
                  stage(gSettings.signatureCellChecked, [&] { return cellCheckPasses(signatureCheck(), fenceOnly); }) &&
                  stage(gSettings.titleBlockChecked, [&] { return cellCheckPasses(titleBlockCheck(), fenceOnly); }) &&
                  stage(gSettings.borderSheetChecked, borderSheetPasses) &&
                  stage(gSettings.scanBorderChecked, [&] { return scanBorderPasses(clips); }) &&
                  stage(gSettings.outsideBorderChecked, [&] { return nothingOutside(clips); });
    clipBorder_freeClipArray(&clips);
    if (passed)
        return TLLIB_SUCCESS;
    conform_showMatches();
    conformDialog_updateDialog();
    return TLLIB_ERROR;
}

// Passes over the pending check without running or fixing it. With the first two flags set, the
// colour table flag is set and the signature cell check becomes the pending one. False means that
// nothing was left to pass over.
bool conform_setFirstClearStageFlag()
{
    int check = pendingCheck();
    if (check < 0)
        return false;
    *STAGE_FLAGS[check] = 1;
    return true;
}

int conform_tallyInsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                                va_list* args)
{
    // The reads must follow the argument order of walkGraphicElements: clips, outside counter,
    // inside counter.
    const ZOR_Clip_Array_Struct* clips = va_arg(*args, const ZOR_Clip_Array_Struct*);
    int* outside = va_arg(*args, int*);
    int* inside = va_arg(*args, int*);
    bool isInside = false;
    // An element that is outside but not supported raises neither counter, so the two need not add
    // up to the number of elements walked. The inside counter may be null.
    if (supportedOutside(*descriptor, filePos, model, clips, &isInside))
        ++*outside;
    else if (isInside && inside)
        ++*inside;
    return 0;
}

int conform_selectOutsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                                  va_list* args)
{
    const ZOR_Clip_Array_Struct* clips = va_arg(*args, const ZOR_Clip_Array_Struct*);
    int* selected = va_arg(*args, int*);
    // The element is counted only when the selection accepted it, so the number reported is that
    // of elements really added. Returning 0 keeps the walk going after a refusal.
    if (supportedOutside(*descriptor, filePos, model, clips, nullptr) &&
        tlSelect_addByElementRef((*descriptor)->h.elementRef, model, false) == TLLIB_SUCCESS)
        ++*selected;
    return 0;
}

int conform_deleteOutsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                                  va_list* args)
{
    const ZOR_Clip_Array_Struct* clips = va_arg(*args, const ZOR_Clip_Array_Struct*);
    int* deleted = va_arg(*args, int*);
    // A failed deletion is not counted and does not end the walk. outsideFix adds the resulting
    // count to the statistics.
    if (supportedOutside(*descriptor, filePos, model, clips, nullptr) &&
        mdlElmdscr_undoableDelete(*descriptor, filePos, true) == SUCCESS)
        ++*deleted;
    return 0;
}

// ---- fix rows ------------------------------------------------------------------------------------

namespace {

// The row text is all that comes back when a row is chosen, so these constants serve both to add
// the rows and to recognise them. Rows and fixes must keep using the same constant.
constexpr const TChar* PLACE_BORDER_ROW = u"Place Border Command";
constexpr const TChar* ADD_CELL_ROW = u"Add cell '%s'";
constexpr const TChar* SELECT_OUTSIDE_ROW = u"Select elements outside border";
constexpr const TChar* DELETE_OUTSIDE_ROW = u"Delete elements outside border";
// The select and delete rows of a cell check, by their action and ordinal.
struct CellRow
{
    const TChar* format;  // "%s": the row noun
    bool remove;
    // An index into the positions that cellInstances gathers, so it has to count from 0 although
    // the row texts say 1st and 2nd.
    int ordinal;  // 0 first, 1 second
};
constexpr CellRow CELL_ROWS[] = {{u"Select 1st %s", false, 0},
                                 {u"Select 2nd %s", false, 1},
                                 {u"Delete 1st %s", true, 0},
                                 {u"Delete 2nd %s", true, 1}};

// A name of a list member without the blanks around it.
std::u16string trimmedName(const TChar* name)
{
    std::u16string text = name;
    size_t first = text.find_first_not_of(u" \t"), last = text.find_last_not_of(u" \t");
    return first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
}

// The rows of a naming convention: its members, or its descriptions when
// there are as many, each with its score against the name.
void addConventionRows(const Convention& c, const TChar* name, ListModel* listModel)
{
    // Three members with three descriptions show the descriptions; three members with two show the
    // members, since the pairing by position would be lost. memberOfRow applies the same size test
    // to get back from a row to its member, so the two must change together.
    std::vector<std::u16string> members = conformGlobal_listMembers(c.list);
    std::vector<std::u16string> descriptions = conformGlobal_listMembers(c.descriptions);
    const std::vector<std::u16string>& shown = descriptions.size() == members.size() ? descriptions : members;
    for (const std::u16string& row : shown)
        conformFunc_copyStringToListModel(row.c_str(), conformFunc_stringMatchScore(row.c_str(), name, c.caseSensitive),
                                          listModel);
}

void addColourTableRows(ListModel* listModel)
{
    // The table can't be replaced from a sheet model, so no choice is offered there.
    if (tlDgnFile_isSheetModel(tlDgnFile_getActiveModel()))
        return;
    ColourTableRGB active{};
    mdlColor_getColorTable(&active[0][0], tlDgnFile_getActiveModel());
    for (const std::u16string& table : conformGlobal_listMembers(gSettings.config.lists.pColourTables)) {
        double average = 0;
        // The status is not looked at, so a table that does not match still gets a row with its
        // score; the 0 above is the score if none is written. The cast to int drops the fraction:
        // 87.9 shows as 87.
        conformColourTable_matchFile(table.c_str(), active, &average);
        conformFunc_copyStringToListModel(table.c_str(), static_cast<int>(average), listModel);
    }
}

void addCellRows(const CellCheck& check, ListModel* listModel)
{
    // Uses the stored count in place of a new walk. For 0 it offers the listed cells, with a fixed
    // score of 100 as there is nothing to compare; for 2 or more under allowOne it offers the four
    // select and delete rows; otherwise it adds nothing.
    int count = check.flag == &gSettings.signatureCellChecked ? findings().signatureCells : findings().titleBlockCells;
    if (count == 0) {
        for (const std::u16string& cell : conformGlobal_listMembers(check.cells))
            if (!cell.empty())
                conformFunc_copyFormattedStringToListModel(ADD_CELL_ROW, cell.c_str(), 100, listModel);
    } else if (count > 1 && check.allowOne) {
        for (const CellRow& row : CELL_ROWS)
            conformFunc_copyOneStringToListModel(format(row.format, check.rowNoun).c_str(), listModel);
    }
}

void addBorderSheetRows(ListModel* listModel)
{
    // The command row needs a configured key-in, and borderSheetFix tests for it again before
    // sending.
    if (hasText(gSettings.config.heap.pPlaceBorderKeyin))
        conformFunc_copyOneStringToListModel(PLACE_BORDER_ROW, listModel);
    for (const std::u16string& sheet : conformGlobal_listMembers(gSettings.config.lists.pBorderSheets)) {
        TChar file[NAME_SIZE] = {}, model[NAME_SIZE] = {}, row[NAME_SIZE] = {};
        // An entry that is blank or can't be split into file and model is passed over, and the
        // remaining sheets are still listed.
        if (sheet.empty() || tlDgnFile_splitFileNameModelName(sheet.c_str(), file, model) != TLLIB_SUCCESS)
            continue;
        // The row shows a display name, not the configured entry. borderSheetFix turns it back
        // into file and model with toolsDrawingScale_setByRefDisplayName.
        toolsDrawingScale_getRefDisplayName(row, trimmedName(file).c_str(), trimmedName(model).c_str());
        conformFunc_copyRefFileToListModel(row, listModel);
    }
}

void addOutsideRows(ListModel* listModel)
{
    ZOR_Clip_Array_Struct found{};
    // Only the count is filled in, which is all outsideConfigured reads; the array owns nothing
    // and needs no release.
    found.count = findings().scanBorders;
    if (outsideConfigured(found)) {
        conformFunc_copyOneStringToListModel(SELECT_OUTSIDE_ROW, listModel);
        conformFunc_copyOneStringToListModel(DELETE_OUTSIDE_ROW, listModel);
    }
}

}  // namespace

// Chooses the rows by the first clear stage flag, the same test conformGlobal_applyFix makes, so
// the rows fit the fix as long as no flag changes in between. With no check pending, nothing is
// added.
void conformGlobal_addFixRows(ListModel* listModel)
{
    if (!listModel)
        return;
    ModelNames names;
    bool named = readNames(&names);
    switch (pendingCheck()) {
    case MODEL_NAME:
        if (named)
            addConventionRows(modelConvention(), names.model, listModel);
        break;
    case FILE_NAME:
        if (named)
            addConventionRows(fileConvention(), names.file, listModel);
        break;
    case COLOUR_TABLE: addColourTableRows(listModel); break;
    case SIGNATURE_CELL: addCellRows(signatureCheck(), listModel); break;
    case TITLE_BLOCK: addCellRows(titleBlockCheck(), listModel); break;
    case BORDER_SHEET: addBorderSheetRows(listModel); break;
    case OUTSIDE: addOutsideRows(listModel); break;
    default: break;
    }
}

// ---- fixes ----------------------------------------------------------------------------------------

namespace {

// What a fix did: its text, and whether it counts as a change.
struct FixResult
{
    // applied makes conformGlobal_applyFix show the text and mark the fix; counted also adds 1 to
    // the changed statistic. Deletions leave counted false because they are added to the deleted
    // statistic where they happen.
    bool applied = false;
    bool counted = false;
    std::u16string text;
};

// Shows the message at once and returns the empty result, so conformGlobal_applyFix reports false
// and the check stays pending.
FixResult failed(const std::u16string& text)
{
    tlDialog_openMessageBox(-119, text.c_str(), MSGBOX_ICON_Warning);
    return {};
}

FixResult done(const std::u16string& text, bool counted) { return {true, counted, text}; }

// A name that would add a key-in of its own is never pasted into one.
bool sendableInKeyin(const std::u16string& name) { return name.find_first_of(u";\r\n") == std::u16string::npos; }

FixResult refusedInKeyin(const std::u16string& name)
{
    return failed(format(u"ERROR: The name:\n '%s'\ncannot be sent in a key-in.\n\nCommand aborted.", name.c_str()));
}

// The convention member the row stands for: the row itself, or the member
// at the position of the description the row shows.
std::u16string memberOfRow(const Convention& c, const std::u16string& row, bool* fromDescription)
{
    std::vector<std::u16string> members = conformGlobal_listMembers(c.list);
    std::vector<std::u16string> descriptions = conformGlobal_listMembers(c.descriptions);
    *fromDescription = false;
    // With the members A*;B* and the descriptions Alpha;Beta, the row "Beta" gives B*. If two
    // descriptions are equal, the first one decides. A row that equals no description is returned
    // as it is.
    if (descriptions.size() == members.size())
        for (size_t i = 0; i < descriptions.size(); ++i)
            if (descriptions[i] == row) {
                *fromDescription = true;
                return members[i];
            }
    return row;
}

// The new name: the member itself, or, for a pattern of the wildcard level,
// what the user enters in the text box (prefilled from the current name);
// empty when cancelled.
std::u16string newName(const Convention& c, const std::u16string& row, const TChar* current, const TChar* title,
                       const TChar* conventionLabel)
{
    bool fromDescription = false;
    std::u16string member = memberOfRow(c, row, &fromDescription);
    int level = gSettings.config.iWildcardType;
    // Level 0 means the member is a literal name and is used directly. Above 3 each member counts
    // as a pattern, and from 1 to 3 tlStringMatch_isRegEx decides by its text.
    bool pattern = level != 0 && (level > 3 || tlStringMatch_isRegEx(member.c_str(), wildcardLevel()));
    if (!pattern)
        return member;
    TChar entry[512] = {};
    // Gives the user a starting text made from the current name and the pattern, so that the name
    // need not be typed from nothing.
    tlStringMatch_replaceWithWildcards(current, entry, member.c_str(), member.c_str(), wildcardLevel(),
                                       c.caseSensitive);
    std::u16string message = std::u16string(conventionLabel) + u":\n" + (c.help ? c.help : u"");
    // The description is added only when the row was one, as the pattern it stands for is not what
    // the user picked from the list.
    if (fromDescription)
        message += u"\n\nSelected Template:\n" + row;
    // Any answer but OK gives an empty name, which renameModel and renameFile treat as "do
    // nothing" without a message.
    if (tlDialogMsgBox_textOKCancel(entry, nullptr, title, message.c_str(), u"Name:", nullptr, nullptr, nullptr,
                                    nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return {};
    return entry;
}

FixResult renameModel(const std::u16string& row, const ModelNames& names)
{
    std::u16string name =
        newName(modelConvention(), row, names.model, u"Enter the new Model Name", u"Model Naming Convention");
    if (name.empty())
        return {};
    // Tested before the rename so that an unusable name gets its own message, apart from that of a
    // rename that fails.
    if (!mdlModelRef_isValidModelName(name.c_str()))
        return failed(
            format(u"ERROR: Could not rename the model to:\n '%s'.\n\nThis is not a valid model name.", name.c_str()));
    if (mdlModelRef_setModelName(tlDgnFile_getActiveModel(), name.c_str()) != SUCCESS)
        return failed(format(u"ERROR: Could not rename the model to:\n '%s'.\n\nCommand aborted.", name.c_str()));
    // Set only once the rename has succeeded; on the failures above, the check stays pending and
    // its rows remain valid.
    gSettings.modelNameChecked = 1;
    return done(format(u"Active model name successfully changed to '%s'.", name.c_str()), true);
}

// Only a name in the file's own folder: no folder separators, not "." or "..".
bool plainFileName(const std::u16string& name)
{
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\") == std::u16string::npos;
}

FixResult renameFile(const std::u16string& row, const ModelNames& names)
{
    std::u16string name =
        newName(fileConvention(), row, names.file, u"Enter the new Design File Name", u"File Naming Convention");
    if (name.empty())
        return {};
    // ModelNames holds the file name without its folder, so the full path is read again here.
    TChar path[NAME_SIZE] = {}, model[NAME_SIZE] = {};
    tlDgnFile_getFileNameAndModelName(path, model, tlDgnFile_getActiveModel());
    std::u16string folder = path;
    size_t slash = folder.find_last_of(u"/\\");
    // The slash is kept, so "C:\jobs\old.dgn" and the new name "new.dgn" give "C:\jobs\new.dgn".
    // Without a slash the folder is empty and the name stands alone.
    folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
    // The name is tested first, so tlDgnFile_saveAs is not called with a name that would lead out
    // of the folder.
    if (!plainFileName(name) ||
        tlDgnFile_saveAs((folder + name).c_str(), tlDgnFile_getActiveModel(), 0) != TLLIB_SUCCESS)
        return failed(format(u"ERROR: Could not create design file named:\n '%s'.\n\nCommand aborted.", name.c_str()));
    gSettings.fileNameChecked = 1;
    return done(format(u"Active design file name successfully changed to '%s'.", name.c_str()), true);
}

FixResult attachColourTable(const std::u16string& row)
{
    if (tlDgnFile_isSheetModel(tlDgnFile_getActiveModel())) {
        showText(u"The colour table cannot be corrected for sheet models. Open the default design model to "
                 u"correct the colour table.");
        return {};
    }
    ColourTableRGB active{};
    mdlColor_getColorTable(&active[0][0], tlDgnFile_getActiveModel());
    int differing = 0, remapped = 0, models = 0;
    // On failure the empty result keeps the stage pending, and no text is added here. The three
    // counters go into the summary shown after a success.
    if (conform_attachColourTable(row.c_str(), active, nullptr, &differing, &remapped, &models) != TLLIB_SUCCESS)
        return {};
    gSettings.colourTableChecked = 1;
    TChar summary[MESSAGE_SIZE];
    conformColourTable_formatSummary(summary, MESSAGE_SIZE, differing, remapped, models);
    return done(summary, true);
}

FixResult addCell(const CellCheck& check, const std::u16string& row)
{
    std::u16string cell;
    // The row is recognised by formatting each listed cell the way addCellRows does and comparing
    // the whole text, so nothing has to be parsed out of the row.
    for (const std::u16string& listed : conformGlobal_listMembers(check.cells))
        if (!listed.empty() && format(ADD_CELL_ROW, listed.c_str()) == row)
            cell = listed;
    if (cell.empty())
        return {};
    if (libraryHolding(check, cell).empty()) {
        // Null settings are replaced by empty text because they are passed to %s below.
        std::u16string libraries = check.libraries ? check.libraries : u"";
        std::u16string cells = check.cells ? check.cells : u"";
        return failed(format(u"None of the required %s could be found.\n\nThe following cell libraries were "
                             u"searched:\n'%s'\n\nThe following cells were looked for: '%s'",
                             check.requiredNoun, libraries.c_str(), cells.c_str()));
    }
    if (!sendableInKeyin(cell))
        return refusedInKeyin(cell);
    // The semicolon joins two key-ins: the first makes the cell active, the second starts its
    // placement. They are queued, so the cell is not yet in the model when this returns. The stage
    // flag is therefore left clear, and the next run of the checks looks for the cell.
    mdlInput_sendKeyin(format(u"ac=%s;place cell icon", cell.c_str()).c_str(), 0, INPUTQ_EOQ, nullptr);
    return done(check.placeText, false);
}

FixResult selectOrDeleteCell(const CellCheck& check, const CellRow& row)
{
    // Walks the model again, as the findings keep just the number of instances and not their
    // positions. The false takes in the whole model, not only the fence.
    CellInstances instances = cellInstances(check, false);
    // Guards the index below: with one position left, the rows for the 2nd instance (ordinal 1) do
    // nothing.
    if (static_cast<int>(instances.positions.size()) <= row.ordinal)
        return {};
    UInt32 position = instances.positions[static_cast<size_t>(row.ordinal)];
    DgnModelRef* model = tlDgnFile_getActiveModel();
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, position, model, 0, nullptr) || !descriptor)
        return {};
    bool acted = row.remove ? mdlElmdscr_undoableDelete(descriptor, position, true) == SUCCESS
                            : tlSelect_addByElementRef(descriptor->h.elementRef, model, false) == TLLIB_SUCCESS;
    // The descriptor read above belongs to this function and is released whether or not the action
    // worked, but only after its element reference has been used.
    mdlElmdscr_freeAll(&descriptor);
    if (!acted)
        return {};
    if (row.remove)
        gSettings.conformStats.deleted += 1;
    return done(row.remove ? u"One element deleted." : u"One element selected.", false);
}

FixResult cellFix(const CellCheck& check, const std::u16string& row)
{
    // The select and delete texts are tried first; anything else is taken for an "Add cell" row,
    // and addCell ignores a text it does not recognise.
    for (const CellRow& cellRow : CELL_ROWS)
        if (format(cellRow.format, check.rowNoun) == row)
            return selectOrDeleteCell(check, cellRow);
    return addCell(check, row);
}

FixResult borderSheetFix(const std::u16string& row)
{
    if (row == PLACE_BORDER_ROW) {
        if (!hasText(gSettings.config.heap.pPlaceBorderKeyin))
            return {};
        // Queued like the other key-ins, so the stage flag stays clear and the next run decides
        // whether a sheet is attached.
        mdlInput_sendKeyin(gSettings.config.heap.pPlaceBorderKeyin, 0, INPUTQ_EOQ, nullptr);
        return done(u"Place Border command completed.", true);
    }
    TChar file[NAME_SIZE] = {}, model[NAME_SIZE] = {};
    toolsDrawingScale_setByRefDisplayName(row.c_str(), file, model);
    // An empty file name means the row could not be traced back to a sheet, so nothing is sent.
    if (!file[0])
        return {};
    std::u16string target = file;
    // The model is optional: border.dgn with model A1 gives "reference attach border.dgn,A1",
    // without a model "reference attach border.dgn".
    if (model[0])
        target += std::u16string(u",") + model;
    if (!sendableInKeyin(target))
        return refusedInKeyin(target);
    mdlInput_sendKeyin(format(u"reference attach %s", target.c_str()).c_str(), 0, INPUTQ_EOQ, nullptr);
    return done(format(u"Reference file '%s' attached", target.c_str()), true);
}

FixResult outsideFix(const std::u16string& row)
{
    bool remove = row == DELETE_OUTSIDE_ROW;
    if (!remove && row != SELECT_OUTSIDE_ROW)
        return {};
    ZOR_Clip_Array_Struct clips{};
    // The borders are searched again because the findings hold only their number, while the walk
    // needs the shapes themselves.
    findBorders(&clips);
    int count = 0;
    // Tested again with the fresh borders. If there are none now, the walk is left out and the
    // result reports 0 elements.
    if (outsideConfigured(clips))
        walkGraphicElements(remove ? conform_deleteOutsideElements : conform_selectOutsideElements,
                            remove ? u"Deleting elements outside the clipping region"
                                   : u"Selecting elements outside the clipping region",
                            &clips, &count, nullptr);
    clipBorder_freeClipArray(&clips);
    if (remove)
        gSettings.conformStats.deleted += count;
    return done(format(remove ? u"%d elements deleted." : u"%d elements selected.", count), false);
}

FixResult applyPendingFix(const std::u16string& row)
{
    ModelNames names;
    bool named = readNames(&names);
    switch (pendingCheck()) {
    // Unreadable names give the empty result, just as conformGlobal_addFixRows adds no rows for
    // them.
    case MODEL_NAME: return named ? renameModel(row, names) : FixResult{};
    case FILE_NAME: return named ? renameFile(row, names) : FixResult{};
    case COLOUR_TABLE: return attachColourTable(row);
    case SIGNATURE_CELL: return cellFix(signatureCheck(), row);
    case TITLE_BLOCK: return cellFix(titleBlockCheck(), row);
    case BORDER_SHEET: return borderSheetFix(row);
    case OUTSIDE: return outsideFix(row);
    default: return {};
    }
}

}  // namespace

// Carries out the fix behind a chosen row and returns true only if it was applied. It does not run
// the checks again: the text asks the user to press Next, and a stage whose flag the fix left
// clear is then judged anew.
bool conformGlobal_applyFix(const TChar* rowText)
{
    // The null test has to come before the call below, which builds a string from the pointer.
    if (!rowText || pendingCheck() < 0)
        return false;
    FixResult result = applyPendingFix(rowText);
    // A cancelled, refused or failed fix leaves the display, the changed statistic and
    // conformFixApplied as they were.
    if (!result.applied)
        return false;
    showText(result.text + NEXT_TEXT);
    if (result.counted)
        gSettings.conformStats.changed += 1;
    conform_clearDisplay();
    gSettings.conformFixApplied = 1;
    return true;
}
