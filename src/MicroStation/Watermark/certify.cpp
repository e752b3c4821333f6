// certify: the certify command and the certification or verification of
// one entry (see the header).
#include "certify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "certifyWalk.h"
#include "commandNumbers.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "ftm.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlSystemRun.h"
#include "msModel.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlInput.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkInfo.h"
#include "watermarkRead.h"
#include "watermarkUserData.h"

namespace {
using Text = std::u16string;

// Both box styles go to tlDialogMsgBox_promptOKCancel: askContinue uses this one for the command's
// own prompts, while ask and the 255-reference prompt use the question icon.
constexpr int BOX_CONTINUE = TLDIALOG_MSGBOX_ICON_WARNING;   // -1304
constexpr int BOX_QUESTION = TLDIALOG_MSGBOX_ICON_QUESTION;  // -1302
constexpr int LOCK_ANNOTATION_SCALE = 520;
constexpr const TChar* DONT_SHOW = u"Do not show this message in the future.";

// One static instance, built at the first call of state(), holds both members, so the flag and the
// call log are shared by every function here for the life of the process.
struct State
{
    // A plain flag, not a counter: certifyFound sets it before its questions and clears it at its
    // end, so a set and clear nested inside that stretch would leave it false for the remainder.
    bool inProgress = false;
    // Grows by one for each certify_certifyModel call with a non-null request, until certify_reset
    // empties it.
    std::vector<CertifyCall> calls;
};
State& state()
{
    static State s;
    return s;
}

const CONFIG_SETTINGS& config() { return gSettings.config; }
bool graphics() { return gSettings.bGraphicsMode && !gSettings.iNonGraphical; }

// The size counts the terminator: the buffer is zero-filled and the expansion gets size - 1, so
// the last slot stays zero. With the default, up to 1023 characters of expanded name fit.
Text expanded(const Text& name, int size = 1024)
{
    std::vector<TChar> out(static_cast<size_t>(size), 0);
    tlConfig_expandN(out.data(), name.c_str(), size - 1);
    return out.data();
}

bool sameNoCase(const Text& a, const TChar* b) { return b && tlStringMatch_cmpNoCase(a.c_str(), b) == 0; }

// An empty pattern matches nothing instead of everything. An entry with no marker cell configured
// therefore counts no matching markers and places nothing, whatever markers the walk found. How
// wildcards are read follows the user's WildcardMode.
bool patternMatches(const Text& pattern, const TChar* name)
{
    if (pattern.empty() || !name)
        return false;
    bool matched = false;
    tlStringMatch_withWildcards(&matched, pattern.c_str(), name,
                                static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode), false);
    return matched;
}

// The trailing line ends are stripped because the callers put the time inside their own format
// strings, which end in "\n"; leaving them in would add blank lines to the details text.
Text timeText(UInt32 seconds)
{
    TChar* text = tlTime_getTimeAsString(static_cast<Int64>(seconds));
    Text out = text ? text : u"";  // the library's own buffer
    while (!out.empty() && (out.back() == u'\n' || out.back() == u'\r'))
        out.pop_back();
    return out;
}
}  // namespace

// ---- the in-progress flag ------------------------------------------------------------

bool certify_isInProgress() { return state().inProgress; }
void certify_setInProgress() { state().inProgress = true; }
void certify_clearInProgress() { state().inProgress = false; }

// ---- the certify command -------------------------------------------------------------

namespace {
// A scan feature type that certification would find off, in the tested order.
bool someScanTypeOff()
{
    const CONFORM_SCAN_TYPES& t = gSettings.dialog.conform.scanType;
    const CONFIG_SETTINGS& c = config();
    // Linear, shape, dimension and leader count whenever they are off; the other five count only
    // if the configuration checks them. With iText 0 and bCheckText 0 the text entry is false and
    // raises no warning, but with bCheckText set the same iText gives true.
    const bool off[] = {!t.iLinear,
                        !t.iShape,
                        !t.iDim,
                        !t.iLeader,
                        !t.iHatch && c.bCheckPatterns,
                        !t.iSolid && c.bCheck3dObjects,
                        !t.iText && c.bCheckText,
                        !t.iCells && c.bCheckCells,
                        !t.iTags && c.bCheckTags};
    return std::any_of(std::begin(off), std::end(off), [](bool b) { return b; });
}

// Callers test the disabled flag themselves before coming here; this function shows the box
// regardless. The flag's address goes along with the "Do not show" text, so each prompt keeps its
// own flag.
int askContinue(int* toggle, const TChar* message)
{
    return tlDialogMsgBox_promptOKCancel(toggle, u"Continue?", message, DONT_SHOW, nullptr, nullptr, BOX_CONTINUE);
}

// Commands are queued, not run, so certify_cmd has returned before the report is generated. What
// the report needs must already stand in gSettings by then, which is why forceScanSettings comes
// before the queue calls.
void queue(UInt64 number, const TChar* argument = nullptr)
{
    mdlDialog_cmdNumberQueue(false, number, argument, CMDQUEUE_ALL_TASKS);
}

void forceScanSettings()
{
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    CONFORM_SCAN_TYPES& t = conform.scanType;
    // Remembers that a fence was on. It must be read before iClipFence is zeroed a few lines down,
    // or the fact would be lost.
    conform.biClipFenceCleared = conform.iClipFence != 0;
    // Text, cells and tags follow the configuration, so they may end up off; the other scan types
    // are switched on outright below.
    t.iText = config().bCheckText;
    t.iCells = config().bCheckCells;
    t.iTags = config().bCheckTags;
    report.iCertify = 1;
    report.iWaterMarks = 1;
    conform.iClipFence = 0;
    conform.iSelectionSet = 0;
    t.iLinear = t.iShape = t.iDim = t.iHatch = t.iLeader = t.iSolid = 1;
}
}  // namespace

// This certifies nothing itself: it checks privileges, asks the questions, forces the scan
// settings and queues the report run, which does the work. The result is 0 on every path, so a
// caller cannot tell a refusal or a cancel from a queued run; report.iCertify tells them apart.
int certify_cmd(bool silent)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // Cleared first and set again only in forceScanSettings, so each early return leaves the next
    // report run an ordinary one and not a certifying one.
    report.iCertify = 0;
    const UserProfile& user = gSettings.userProfile;
    // Both privileges are required; a user who has just one of them gets the same refusal as a
    // user with neither.
    if (!(user.privileges & USERPRIV_CERTIFY) || !(user.privileges & USERPRIV_PLACE_CERTIFY_MARKERS)) {
        errorMsg_noPrivilege(u"Certify");
        return 0;
    }
    auto& disabled = gSettings.dialog.prompts.disabled;
    bool asking = graphics() && !silent;
    // Cancelling here simply ends the command. A cancel in one of the later questions also opens
    // the scan area settings, since those questions are about settings the user can change there.
    if (asking && !disabled.iBatchCommandPrompt) {
        Text name = tlConv_fromNarrow(user.fullName);
        Text text = name.empty()
                        ? Text(u"This will certify all chosen design files as being approved, where no errors are "
                               u"encountered.\n\nDo you wish to continue?")
                        : certifyWalk_format(u"This will certify all chosen design files as being approved by user: "
                                             u"'%s', where no errors are encountered.\n\nDo you wish to continue?",
                                             name.c_str());
        if (askContinue(&disabled.iBatchCommandPrompt, text.c_str()) != ACTIONBUTTON_OK)
            return 0;
    }
    int answer = ACTIONBUTTON_OK;
    bool skipLinear = false;
    // Three ways through: without graphics the fact is logged, a silent run says nothing, and
    // otherwise the user is asked. In the first two the answer stays OK and the fence is switched
    // off later by forceScanSettings.
    if (gSettings.dialog.conform.iClipFence && mdlFence_isDefined()) {
        if (!graphics())
            errorMsg_logInfo(u"Note: Disabling defined scan boundary.");
        else if (!silent)
            answer = errorMsg_logMessage(u"WARNING: The Fence Scan Boundary toggle is turned ON.\n\nThis option is "
                                         u"disabled during certification, since unmatched elements are not allowed "
                                         u"in any part of a certified design file. Press 'OK' to continue.",
                                         MSGBOX_OKCANCEL, MSGBOX_ICON_Question, 1);
    }
    // One answer is carried through all three questions. Declining the fence warning skips the
    // watermark question and, through skipLinear, the scan type question, and control drops to the
    // test that opens the scan area. Declining the watermark question has the same effect on the
    // scan types.
    if (answer != ACTIONBUTTON_OK) {
        skipLinear = true;
    } else if (report.watermarkOpts.iReplaceWaterMark) {
        if (!graphics())
            errorMsg_logInfo(u"Note: updating existing watermarks.");
        else if (!silent && !disabled.iOverwriteWatermarks)
            answer = askContinue(&disabled.iOverwriteWatermarks,
                                 u"WARNING: The 'Update Existing Watermarks' toggle is turned ON. This means that "
                                 u"existing Watermarks will be replaced.\n\nPress 'Cancel' and then change the "
                                 u"'Certify Options' if you want to turn this feature OFF.");
        skipLinear = answer != ACTIONBUTTON_OK;
    }
    if (!skipLinear && someScanTypeOff()) {
        if (!graphics())
            errorMsg_logInfo(u"Note: Disabling defined scan boundary.");
        else if (!silent)
            answer = errorMsg_logMessage(u"WARNING: Some of the Scan Feature Types are turned OFF.\n\nThese options "
                                         u"are disabled during certification, since all element types are scanned "
                                         u"during certification. Press 'OK' to continue.",
                                         MSGBOX_OKCANCEL, MSGBOX_ICON_Question, 1);
    }
    // Reached with a refusal from whichever question was declined. Nothing has been forced yet, so
    // the user's own scan settings are still intact when the scan area opens.
    if (answer != ACTIONBUTTON_OK) {
        queue(SCANAREACMD_OPEN);
        return 0;
    }
    forceScanSettings();
    // The reference search is queued ahead of the report, with all files selected first, so that
    // the report works on the completed list. Queuing the report earlier would run it on the list
    // as it stood.
    if (config().bReportRefsLegacyNesting && config().bReportAutoGetRefs) {
        queue(CMD_REPORT_EDIT_SELECTALL);
        queue(CMD_REPORT_FILE_FINDREFS);
    }
    queue(CMD_REPORT_GENERATE, silent ? u"SILENT" : nullptr);
    return 0;
}

// ---- certifying one entry ------------------------------------------------------------

namespace {
// The working state of one call beside the walk.
struct Certification
{
    // A reference, not a copy: the request must outlive this object, which holds since both live
    // within one certify_certifyModel call.
    const CertifyRequest& r;
    CertifyWalkState walk;
    // True when the row's display name differs from the master's. Such an entry is walked and
    // reported, but no questions are asked, no watermarks are placed and existing ones are neither
    // replaced nor verified.
    bool referenceEntry = false;
    // Kept apart from result because a user's cancel is no failure of the work: the rows differ
    // and later steps test this flag. The caller gets TLLIB_ERROR for either one.
    bool cancelled = false;
    int result = TLLIB_SUCCESS;
    Text library, markerCell, watermarkCell;  // expanded
    bool trueScale = false, transient = false;
    TLLIB_CHECKSUMOPTIONS options{};
    Text featureTables;
    int skipped = 0;
    // Set when markerChecks wrote a "MISSING MARKER CELL" row; the request's result hands it out
    // negated as markerResultReported.
    bool markerRowWritten = false;
    int matchingMarkers = 0;
    WatermarkInfo newInfo{};
    std::u16string* details = nullptr;  // the request's, while the watermark written about is the detailed one
};

// The report's row of a watermark (or of the entry without one).
void row(const Certification& c, const TChar* status, const WatermarkInfo* info = nullptr)
{
    // Without a report name there is nowhere to write, so all status rows of the call are dropped
    // while the work itself goes on unchanged.
    if (!c.r.reportName)
        return;
    certifyWalk_logRow(c.r.reportName, c.r.rowDisplayName, status, info);
}

// A null target drops the text. verifyOne relies on this: it points c.details to null for
// watermarks other than the one the request asks about.
void details(Certification& c, const Text& text)
{
    if (c.details)
        *c.details += text;
}

// The configuration's lists as wide texts.
struct ConfigLists
{
    Text cells, levels, ignoredLevels, ignoredRefFiles;
};
// Given exclusions replace the configuration as a whole, not list by list: a null list inside them
// becomes an empty list and does not fall back to the configured one.
ConfigLists configLists(const CertifyExclusions* given)
{
    ConfigLists l;
    auto take = [](const TChar* t) { return t ? Text(t) : Text(); };
    if (given) {
        l.cells = take(given->cells);
        l.levels = take(given->levels);
        l.ignoredLevels = take(given->ignoredLevels);
        l.ignoredRefFiles = take(given->ignoredRefFiles);
        return l;
    }
    const CONFIG_HEAP_TEXTS& h = config().heap;
    l.cells = take(h.pWatermarkCellExclusions);
    l.levels = take(h.pWatermarkLevelExclusions);
    l.ignoredLevels = take(h.pCheckIgnoredLevels);
    l.ignoredRefFiles = take(config().lists.pReportIgnoredRefFiles);
    return l;
}

// The profile's cells (certification or signature).
void takeCells(Certification& c)
{
    // Without a profile the cell names stay empty. That in turn skips the library search and the
    // marker test and makes each marker pattern test fail, so nothing is placed.
    const UserProfile* p = c.r.profile;
    if (!p)
        return;
    const char* marker = c.r.signing ? p->signatureMarkerCell : p->certifyMarkerCell;
    const char* cell = c.r.signing ? p->signatureCell : p->certifyWatermarkCell;
    const char* library = c.r.signing ? p->signatureCellLibrary : p->certifyCellLibrary;
    c.markerCell = expanded(tlConv_fromNarrow(marker));
    c.watermarkCell = expanded(tlConv_fromNarrow(cell));
    c.library = expanded(tlConv_fromNarrow(library), 512);
    UserPrivilege transient = c.r.signing ? USERPRIV_TRANSIENT_SIGNATURE : USERPRIV_TRANSIENT_WATERMARK;
    UserPrivilege trueScale = c.r.signing ? USERPRIV_SIGNATURE_CELL_TRUE_SCALE : USERPRIV_WATERMARK_CELL_TRUE_SCALE;
    // These come from the request's profile, not from the logged-in user's; existingWatermarks
    // tests the logged-in user's transient privilege separately.
    c.transient = (p->privileges & transient) != 0;
    c.trueScale = (p->privileges & trueScale) != 0;
}

// Step 5: the watermark cell must be in a library (place mode).
bool findWatermarkCell(Certification& c)
{
    // The library is attached before the search so that its cells can be found. On failure the
    // result is set here and certify_certifyModel skips the walk altogether: finding out only
    // while placing would be after the prompts.
    TChar path[MAXFILELENGTH] = {};
    tlCell_attachLibrary(path, c.library.c_str(), nullptr, false, false);
    DgnFileP library = nullptr;
    if (tlCell_findCell(c.watermarkCell.c_str(), &library, 0) == TLLIB_SUCCESS)
        return true;
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                         u"ERROR: Certification failure - the WaterMark cell '%s' could not be found in any cell "
                         u"libraries defined by 'MS_CELLLIST'.\n\nPlease check that you have the correct cell library "
                         u"installed.",
                         c.watermarkCell.c_str());
    row(c, u"MISSING WATERMARK LIB CELL");
    c.result = TLLIB_ERROR;
    return false;
}

// Step 6: the combined exclusion list from the valid watermarks whose
// excluded cells the current list does not cover.
void combineExclusions(Certification& c)
{
    // Starts from the current list and appends the stored lists. Each stored list is tested
    // against the current list, not the growing one; duplicates between stored lists are left to
    // the append call. The records must have been read first, which chooseChecksums does just
    // before.
    CertifyWalkState& w = c.walk;
    TChar* combined = nullptr;
    tlStringDynamic_add(&combined, w.currentExclusions.c_str());
    const WatermarkInfo* records = watermarkRead_activeRecords();
    for (int i = 0; i < watermarkRead_activeCount(); ++i) {
        const TChar* stored = records[i].excludedCells;
        if (!stored[0] || tlStringAsList_match(w.currentExclusions.c_str(), stored, u";,", nullptr, true, true))
            continue;
        tlStringAsList_appendListsWithWildcards(&combined, stored, u";,", u"\"", nullptr, false, true, true,
                                                static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode));
    }
    // The dynamic string may still be null when the current list is empty, hence the fallback.
    // haveCombined is set even if nothing was appended; the combined list is then just the current
    // one.
    w.combinedExclusions = combined ? combined : u"";
    w.haveCombined = true;
    tlStringDynamic_free(&combined);
}

bool ask(int* flag, const TChar* title, const Text& text)
{
    return tlDialogMsgBox_promptOKCancel(flag, title, text.c_str(), DONT_SHOW, nullptr, nullptr, BOX_QUESTION) ==
           ACTIONBUTTON_OK;
}

// Records the cancel but stops nothing by itself. Callers must return or test c.cancelled before
// any step that changes the design, and a status row may still follow this one.
void cancel(Certification& c)
{
    row(c, u"USER CANCELLED CERTIFY");
    c.cancelled = true;
}

// Step 10.1: the questions about several markers or watermarks.
void multipleQuestions(Certification& c)
{
    auto& disabled = gSettings.dialog.prompts.disabled;
    // matchingMarkers was counted by markerChecks, which must have run. The box appears only with
    // graphics and while its prompt is enabled; the status row below is written whenever there is
    // more than one match.
    if (c.matchingMarkers > 1) {
        if (graphics() && !disabled.iMultipleMarkers &&
            !ask(&disabled.iMultipleMarkers, u"Multiple Marker Cells Found",
                 certifyWalk_format(u"There are %d matching marker cells found in the current model and attached "
                                    u"reference files. Continuing with certification will place a watermark for each "
                                    u"of these markers.\n\nDo you wish to continue with certification?",
                                    c.matchingMarkers)))
            cancel(c);
        row(c, u"MULTIPLE MARKER CELLS");
    }
    // Only watermarks that use the configured cell are counted, since those are the ones the
    // question speaks of. With three watermarks, two of them in that cell, same is 2 and the user
    // is asked about two; with just one in that cell no question comes.
    if (c.walk.watermarks.size() > 1 && !c.walk.markers.empty()) {
        int same = 0;
        for (const WatermarkInfo& w : c.walk.watermarks)
            same += sameNoCase(c.watermarkCell, w.cellName) ? 1 : 0;
        if (same > 1) {
            if (graphics() && !disabled.iMultipleWatermarks &&
                !ask(&disabled.iMultipleWatermarks, u"Multiple Watermark Cells Found",
                     certifyWalk_format(u"There are %d matching watermark cells found in the current model. "
                                        u"Continuing with certification will replace all of these watermarks\n\nDo "
                                        u"you wish to continue with certification?",
                                        same)))
                cancel(c);
            row(c, u"MULTIPLE WATERMARK CELLS");
        }
    }
}

// The first of the certify settings that differs from a stored watermark's
// (Algorithm 3), or null.
const TChar* differingSetting(const Certification& c, const WatermarkInfo& w)
{
    const CertifyWalkState& s = c.walk;
    const TLLIB_CHECKSUMFLAGS& f = c.options.flags;
    struct Rule
    {
        bool differs;
        const TChar* label;
    };
    // The rules are tried from the top and the first that differs names the warning, so the order
    // decides what the user reads. The archive rule uses == because the option is stated the other
    // way round: biDontChecksumArchive 1 with a watermark that does checksum the archive settings
    // makes both sides true, which is a difference.
    const Rule rules[] = {
        {s.checkMetaData != ((w.kind & WMKIND_CHECK_METADATA) != 0), u"Meta-Data (colour table, working units, etc)"},
        {s.checkReferences != ((w.kind & WMKIND_CHECK_REFERENCES) != 0), u"Reference File Data"},
        {s.useRefClipping != ((w.kind & WMKIND_REFERENCE_CLIPPING) != 0), u"Reference File Clipping"},
        {s.skipMarkerCells != watermarkInfo_isChecksumMarkers(&w), u"Marker Cell Checksums"},
        {(f.biDontChecksumArchive != 0) == watermarkInfo_isChecksumArchive(&w), u"Archive settings in MicroStation XM"},
        {s.checkRasterFrames != watermarkInfo_isChecksumRasterFrames(&w), u"Raster frame settings in MicroStation XM"},
        {s.checkRasterAttachments != watermarkInfo_isChecksumRasterAttachments(&w),
         u"Raster image checking settings in MicroStation XM"},
        {(f.biMatchFontName != 0) != watermarkInfo_isChecksumFontName(&w), u"Text font name checking"},
        {(f.biMatchFontNum != 0) != watermarkInfo_isChecksumFontNum(&w), u"Text font number checking"},
        {(f.biClearCustomLineStyle != 0) != watermarkInfo_isClearCustomLineStyle(&w) ||
             (f.biClearCustomLineStyleName != 0) != watermarkInfo_isClearCustomLineStyleName(&w),
         u"Custom Line-Style checking"},
    };
    for (const Rule& rule : rules)
        if (rule.differs)
            return rule.label;
    return nullptr;
}

// Algorithm 3 for one watermark that stays.
void settingsCheck(Certification& c, const WatermarkInfo& w)
{
    // Two independent checks, each with its own prompt flag: first the nesting depth, then either
    // a differing setting or a differing exclusion list. At most one warning text comes out of the
    // second check, and a cancel in the first returns before the second.
    auto& disabled = gSettings.dialog.prompts.disabled;
    int configured = config().iReportRefsNestLevel;
    // Turning this prompt off also suppresses its row. With a configured depth of 2 and a stored
    // depth of 1 the user is asked; without graphics only the row is written and the check carries
    // on.
    if (!disabled.iDifferingNestingLevel && w.referenceNestingDepth != configured) {
        Text text = certifyWalk_format(
                        u"WARNING: The current reference nesting depth is set to %d, which does not match the nesting "
                        u"depth of %d in one or more existing watermarks.\n\nThe new watermark will inherit the "
                        u"existing watermark's nesting depth in order to avoid invalidating it. This may result in a "
                        u"different number of reference files being certified than are currently displayed in the "
                        u"list-box.",
                        configured, static_cast<int>(w.referenceNestingDepth)) +
                    u"\n\n" + u"Do you wish to continue with certification?";
        if (graphics() && !ask(&disabled.iDifferingNestingLevel, u"Certification Alert", text)) {
            cancel(c);
            return;
        }
        row(c, u"DIFFERING WATERMARK SETTINGS");
    }
    // The flag ends the whole second check, rows included, not just the question box.
    if (disabled.iDifferingWMSettings)
        return;
    Text text;
    if (const TChar* label = differingSetting(c, w)) {
        text = certifyWalk_format(u"WARNING: The current certify settings for checking of %s does not match the "
                                  u"corresponding settings in one or more existing watermarks.",
                                  label);
    } else if (!c.walk.keptInBPositions.empty()) {
        // Subtracts the watermark's own excluded cells from the list about to be used. With
        // "A;B;C" now and "A" stored, B and C remain, so the count is 2 and both are named, as
        // edits to them would no longer be noticed by the new watermark but would still break the
        // old one.
        const Text& list = c.walk.haveCombined ? c.walk.combinedExclusions : c.walk.currentExclusions;
        TChar* missing = nullptr;
        int count =
            tlStringAsList_subtractLists(&missing, list.c_str(), w.excludedCells, u";,", u"\"", nullptr, true, true);
        if (count > 0 && missing)
            text = certifyWalk_format(u"WARNING: The current exclusion cell list has %d excluded cells that are not "
                                      u"currently excluded in one or more existing valid watermarks. Any changes made "
                                      u"to instances of these cells in the model will cause previous watermarks to "
                                      u"invalidate. The list of cells affected is below:\n\n%s",
                                      count, missing);
        else
            text = u"WARNING: The current exclusion cell list differs from the excluded cells in one or more "
                   u"existing watermarks.";
        // The formatted text holds its own copy of the missing names, so the list can be released
        // here on both branches.
        tlStringDynamic_free(&missing);
    }
    if (text.empty())
        return;
    // With this setting there is no question to answer: the call is marked cancelled and failed
    // together, so nothing is placed and the settings row is written in place of "USER CANCELLED
    // CERTIFY".
    if (config().bCertifyNoDifferingStgs) {
        text += u"\n\n";
        text += u"Certification cannot continue as it will invalidate the existing watermarks.";
        if (graphics())
            errorMsg_logMessage(text.c_str(), MSGBOX_WARNING, MSGBOX_ICON_Critical, 1);
        c.cancelled = true;
        c.result = TLLIB_ERROR;
        row(c, u"DIFFERING WATERMARK SETTINGS");
        return;
    }
    text += u"\n";
    text += u"Continuing with certification may invalidate existing watermarks.";
    text += u"\n\n";
    text += u"Do you wish to continue with certification?";
    if (graphics() && !ask(&disabled.iDifferingWMSettings, u"Certification Alert", text)) {
        cancel(c);
        return;
    }
    row(c, u"DIFFERING WATERMARK SETTINGS");
}

// Step 10.3: the new watermark's information.
void buildNewInfo(Certification& c)
{
    CertifyWalkState& w = c.walk;
    // position counts the walked models with the master at index 0. The minimum of 1 keeps a
    // master slot in the record even if the walk advanced over none; master plus three references
    // gives four counts and four checksums.
    int models = std::max(1, w.position);
    std::vector<Int32> counts(static_cast<size_t>(models));
    std::vector<UInt32> sums(static_cast<size_t>(models));
    for (int i = 0; i < models; ++i) {
        counts[static_cast<size_t>(i)] = w.figures[i].N;
        // One kind of checksum is used for all models, never a mix, so that the stored total can
        // be compared with a total of the same kind later. A placing run uses A, since
        // chooseChecksums sets wantA for it.
        sums[static_cast<size_t>(i)] = w.wantA ? w.figures[i].A : w.figures[i].B;
    }
    TChar versions[256] = {};
    ftm_getCurrentDictVersions(versions, 255);
    Text name = c.r.profile ? tlConv_fromNarrow(c.r.profile->fullName) : Text();
    // The combined list is stored when there is one, so the new watermark names the cells that
    // earlier valid watermarks excluded as well as the configured ones.
    const Text& excluded = w.haveCombined ? w.combinedExclusions : w.currentExclusions;
    WatermarkInfo& info = c.newInfo;
    waterMarkInfo_build1(&info, counts.data(), sums.data(), name.c_str(), c.featureTables.c_str(), excluded.c_str(),
                         versions, u"", u"", models, WATERMARK_VALID);
    waterMarkInfo_buildExtraInfo(&info, 0, c.r.expiryTime, c.r.scanPeriod, w.nestingDepth);
    WatermarkBuildSwitches s{};
    s.checkReferences = w.checkReferences;
    s.checkMetadata = w.checkMetaData;
    s.digitalSignature = c.r.signing;
    s.transient = c.transient;
    s.trueScale = c.trueScale;
    s.countOrphanCellComps = true;
    s.referenceClipping = w.useRefClipping;
    s.markerSwitch = w.skipMarkerCells;
    s.checksumFlags = c.options.flags;
    // The two raster switches are stated as things left out, so they take the negation:
    // checkRasterFrames true gives rasterFramesLeftOut false. The switches above and below pass
    // straight through.
    s.rasterFramesLeftOut = !w.checkRasterFrames;
    s.rasterAttachmentsLeftOut = !w.checkRasterAttachments;
    s.ignoreGeorefs = w.ignoreGeoreferenced;
    s.checkUndisplayedRefs = c.r.options.checkUndisplayedRefs;
    s.ignoreClipped = w.ignoreClipped;
    s.ignoreExtractedModels = w.ignoreExtracted;
    s.ignoreHiddenModels = w.ignoreHidden;
    waterMarkInfo_build2(&info, &s);
    ConfigLists lists = configLists(nullptr);
    waterMarkInfo_buildLevelExceptions(&info, lists.levels.c_str());
    waterMarkInfo_buildIgnoredLevels(&info, lists.ignoredLevels.c_str());
    waterMarkInfo_buildIgnoredRefFiles(&info, lists.ignoredRefFiles.c_str());
    std::vector<UInt32> ids;
    for (int i = 0; i < config().iClearByAttribCount; ++i)
        ids.push_back(static_cast<UInt32>(config().iClearByAttrib[i]));
    // The record needs at least one id, so the default stands in for an empty configuration.
    // certify_checksumOptionsOf uses the same fallback; the two must stay alike, or the record
    // would name other ids than those the checksum was made with.
    if (ids.empty())
        ids.push_back(CONFIG_CLEAR_BYATTRIB_DEFAULT);
    waterMarkInfo_buildClearModifyAttribs(&info, ids.data(), static_cast<int>(ids.size()));
}

// The placement of a cell: origin, rotation, scale, name.
struct Placement
{
    DPoint3d origin{};
    RotMatrix rotation{};
    DPoint3d scale{1, 1, 1};
    TChar name[512] = {};
};
bool extract(Placement& p, const MSElement& cell)
{
    return mdlCell_extract(&p.origin, nullptr, &p.rotation.form3d[0][0], &p.scale, p.name, 512, &cell) == SUCCESS;
}

// Takes the model's annotation scale back out of the cell's scale: a cell scaled by 50 in a model
// with annotation scale 50 ends at 1. It needs both the lock and the model's flag, and factors of
// 1 or less leave the scale alone.
void applyAnnotationScale(Placement& p)
{
    DgnModelRef* active = mdlModelRef_getActive();
    double annotation = 1.0;
    if (!mdlParams_getLock(LOCK_ANNOTATION_SCALE) || !mdlModelRef_getModelFlag(active, MODELFLAG_AnnotationScaleOn))
        return;
    mdlModelRef_getEffectiveAnnotationScale(active, &annotation);
    if (annotation > 1.0) {
        p.scale.x /= annotation;
        p.scale.y /= annotation;
        p.scale.z /= annotation;
    }
}

void sendKeyin(const TChar* keyin)
{
    if (keyin && *keyin)
        tlInput_sendStringAsDialogCmd(keyin, false);
}

// Places the new watermark at the placement: 0, or 0x8000 with its row.
int placeAt(Certification& c, const Placement& p)
{
    // The struct copy would share digestBytes with c.newInfo, and the free below would then
    // release bytes that the next marker and the status row still need. So the copy gets its own
    // block, allocated with the MDL allocator.
    WatermarkInfo info = c.newInfo;
    info.digestBytes = nullptr;
    if (c.newInfo.digestBytes) {
        info.digestBytes = static_cast<uint8_t*>(dlmSystem_mdlMalloc(WATERMARK_DIGEST_LENGTH));
        if (info.digestBytes)
            std::memcpy(info.digestBytes, c.newInfo.digestBytes, WATERMARK_DIGEST_LENGTH);
    }
    int status = watermark_placeWaterMark(nullptr, c.library.c_str(), c.watermarkCell.c_str(), c.markerCell.c_str(),
                                          &p.origin, &p.scale, &info, c.trueScale, &p.rotation, nullptr);
    // Freed before the status is looked at, so success and failure both release the copy. From
    // here on only c.newInfo may be used.
    watermarkUserData_free(&info);
    if (status != TLLIB_SUCCESS) {
        row(c, u"ERROR PLACING WATERMARK");
        c.result = TLLIB_ERROR;
        return TLLIB_ERROR;
    }
    // Sent after each watermark that was placed, not once per run.
    sendKeyin(config().heap.pCertifyPostWatermarkKeyin);
    row(c, u"CERTIFIED", &c.newInfo);
    return TLLIB_SUCCESS;
}

bool hasWatermarkAt(const Certification& c, const DPoint3d& origin)
{
    DgnModelRef* active = mdlModelRef_getActive();
    for (const WatermarkInfo& w : c.walk.watermarks)
        if (w.model == active && std::fabs(w.origin.x - origin.x) < 0.5 && std::fabs(w.origin.y - origin.y) < 0.5 &&
            std::fabs(w.origin.z - origin.z) < 0.5)
            return true;
    return false;
}

// Step 10.5: one watermark per matching marker.
void placeAtMarkers(Certification& c)
{
    DgnModelRef* active = mdlModelRef_getActive();
    for (const MarkerInfo& marker : c.walk.markers) {
        // A marker of a reference is placed where the master shows it.
        MSElementDescr* cell = nullptr;
        // A marker that can no longer be read is passed over and the others are still handled.
        if (mdlElmdscr_readToMaster(&cell, marker.filePos, marker.model, 0, nullptr) == 0 || !cell)
            continue;
        Placement p;
        bool ok = extract(p, cell->el) && patternMatches(c.markerCell, p.name);
        bool inActive = marker.model == active;
        // Markers in a reference are not deleted after placing, so certifying again would meet
        // them again; this test keeps a second watermark from being stacked on the first. Markers
        // in the active model need no such test, since each is deleted with its placement.
        if (ok && !inActive && hasWatermarkAt(c, p.origin))
            ok = false;
        if (ok) {
            applyAnnotationScale(p);
            // The first failed placement ends the loop. Watermarks placed before it stay, and the
            // failed marker is still in the design because its deletion comes afterwards.
            if (placeAt(c, p) != TLLIB_SUCCESS) {
                mdlElmdscr_freeAll(&cell);
                return;
            }
            // the marker goes only once its watermark stands
            if (inActive)
                mdlElmdscr_undoableDelete(cell, marker.filePos, true);
        }
        mdlElmdscr_freeAll(&cell);
    }
}

// ---- verification ----------------------------------------------------------------------

struct Verdict
{
    Text status;
    // The mark handed to watermark_rejectWaterMark. Changed contents are the default; only a
    // watermark whose data cannot be read is given the errors mark.
    int cross = WATERMARK_INVALID_CHANGED;
    // Rejection depends on this flag, not on the status text, so a new failing verdict must set it
    // as well as the text.
    bool failed = false;
};

// masterFigures fills this by position, and neighbouring members have the same type. Reordering
// the members without reordering that list would swap figures with no complaint from the compiler.
struct MasterFigures
{
    Int32 N, M, h, g, l;
    UInt32 A, B, A2, B2;
    bool haveA, haveLegacy;
};

// Algorithm 6: true when the stored count and checksum are accepted.
bool acceptanceTest(Certification& c, WatermarkInfo& w, const MasterFigures& f, bool modified)
{
    // Bit 0x1 records that the comparison took place and 0x2 that it fell back on the old-version
    // case. decide answers "UNDETERMINED" only when both are set; 0x1 alone can still lead to
    // "CERTIFIED". The flags change on the caller's working copy.
    w.modelStateFlags |= 0x1;
    Int32 S = w.masterElementCount;
    UInt32 C = w.masterChecksum;
    // B is always compared, while A, A2 and B2 count only if the walk was told to compute them.
    // Without that guard a stored checksum could match a figure that was never calculated.
    bool bMatch = C == f.B || (f.haveLegacy && C == f.B2);
    bool aMatch = f.haveA && (C == f.A || (f.haveLegacy && C == f.A2));
    auto note = [&](const TChar* text) { details(c, text); };
    auto oneOf = [&](std::initializer_list<Int32> values) {
        return std::find(values.begin(), values.end(), S) != values.end();
    };
    // From here on the stored count is tried against the ways of counting, plainest first. The
    // order matters because the first hit decides which note, if any, reaches the details.
    if (S == f.N && bMatch)
        return true;
    if (S == f.M && bMatch) {
        note(u"Watermark allowed when orphan cell components are checked but not counted\n");
        return true;
    }
    // Worked through with N 100, M 98, h 5, g 3 and l 2: stored counts of 97, 95, 102, 100, 108
    // and 106 are accepted here without a note, provided a B checksum matches. In the tests below
    // the same figures accept 103 or 101 with A, and 105 or 103 with either kind.
    if (bMatch && oneOf({f.N - f.h + f.l, f.M - f.h + f.l, f.N + f.l, f.M + f.l, f.N + f.g + f.h, f.M + f.g + f.h}))
        return true;
    if (aMatch && oneOf({f.N + f.g, f.M + f.g})) {
        note(u"Watermark allowed when checked with currently configured exclusion cells\n");
        return true;
    }
    if (bMatch && oneOf({f.N + f.h, f.M + f.h})) {
        note(u"Watermark allowed when currently configured exclusion cells are ignored\n");
        return true;
    }
    if (aMatch && oneOf({f.N + f.h, f.M + f.h})) {
        note(u"Watermark allowed when watermark exclusion cells are ignored\n");
        return true;
    }
    // The last resort for old watermarks: the count fits (97 in the example above) and no modified
    // element is known, yet the checksum differs. It returns true, but 0x2 turns the verdict into
    // "UNDETERMINED" and keeps verifyOne from writing that the file is unmodified. An empty
    // version text does not qualify.
    if (S == f.N - f.h + f.l && w.programVersion[0] && watermark_isVersionEqualOrLower(&w, u"8.00.81") && !modified &&
        C != f.B) {
        w.modelStateFlags |= 0x2;
        details(c, certifyWalk_format(u"\r\n%s %s\r\n", u"This watermark was placed with",
                                      u"MicroStation V8i or earlier."));
        details(c, certifyWalk_format(u"%s\r\n", u"The checksum for this model does not match the watermark, "
                                                 u"indicating the file may have been modified.\r\nThis watermark "
                                                 u"will need to be checked in MicroStation V8i or earlier to "
                                                 u"determine whether the file has been modified.\r\n"));
        return true;
    }
    return false;
}

// The reference totals over walk positions 1 onward.
struct ReferenceTotals
{
    // The slots are read by number elsewhere: counts hold N, N+l-h, M and M+l-h in that order,
    // sums hold A, B, A2 and B2. Slot 1 is the pair shown to the user by default.
    Int32 counts[4] = {};
    UInt32 sums[4] = {};
    Int32 h = 0, g = 0;
};
ReferenceTotals referenceTotals(const CertifyWalkState& w)
{
    ReferenceTotals t;
    // Position 0 is the master and is left out. Two references with N 10, h 1, l 0 and N 20, h 0,
    // l 2 give counts[0] = 30 and counts[1] = 9 + 22 = 31. The checksum sums are unsigned and may
    // wrap, which is harmless as long as the stored total was added up the same way.
    for (int i = 1; i < w.position; ++i) {
        const CertifyModelFigures& f = w.figures[i];
        t.counts[0] += f.N;
        t.counts[1] += f.N + f.l - f.h;
        t.counts[2] += f.M;
        t.counts[3] += f.M + f.l - f.h;
        t.sums[0] += f.A;
        t.sums[1] += f.B;
        t.sums[2] += f.A2;
        t.sums[3] += f.B2;
        t.h += f.h;
        t.g += f.g;
    }
    return t;
}

// The elements of the modified list that lie in references (not in the
// watermark's own model).
int referenceModifications(const CertifyWalkState& s, DgnModelRef* own)
{
    // Without a modified list the answer is 0, which decide words as modifications in general
    // instead of a number of elements.
    int count = 0;
    if (s.modified)
        for (const auto& m : *s.modified)
            count += m.second != own ? 1 : 0;
    return count;
}

// The reference part of a watermark's details (a watermark that checks
// references): the reference counts and checksums against the stored totals
// in the form of the master's lines, the undisplayed references and the
// reprojected ones; the totals to the general log.
void referenceLines(Certification& c, const WatermarkInfo& w)
{
    const CertifyWalkState& s = c.walk;
    ReferenceTotals t = referenceTotals(s);
    for (int i = 1; i < s.position; ++i)
        generalLog_write(true, 1, u"[%d] Ref elements: %d, Checksum: %08X", i, static_cast<int>(s.figures[i].N),
                         s.wantA ? s.figures[i].A : s.figures[i].B);
    generalLog_write(true, 1, u"Final Ref Config Checksum: %08X. Final Watermark Ref Checksum: %08X",
                     s.wantA ? t.sums[0] : t.sums[1], w.referenceChecksumTotal);
    // A position of 1 means that only the master was walked, so there is nothing to compare and
    // the remaining lines are left out.
    if (s.position < 2) {
        details(c, u"No reference files are attached\n");
        return;
    }
    const TChar* kind = watermark_isDigitalSignature(&w) ? u"signed" : u"certified";
    const TChar* noun = watermark_isDigitalSignature(&w) ? u"signing" : u"certification";
    Int32 counted = t.counts[1], countedCells = t.counts[3], stored = w.referenceElementTotal;
    bool orphanComps = watermarkInfo_isCountOrphanCellComps(&w);
    // Chooses which count to show beside the stored one. With counted 31 and countedCells 29, a
    // stored 31 shows the first line, a stored 29 the second (the first if orphan components are
    // counted), and a stored 40 shows both, because neither explains it.
    bool first = orphanComps || (stored != counted && stored != countedCells) || stored == counted;
    bool second = !orphanComps && stored == countedCells;
    if (counted != countedCells && stored != counted && stored != countedCells)
        first = second = true;
    if (first)
        details(c, certifyWalk_format(u"Number of reference elements scanned: %d (%d %s)\n", counted, stored, kind));
    if (second)
        details(c, certifyWalk_format(u"Number of reference elements scanned excl. orphan cells: %d (%d %s)\n",
                                      countedCells, stored, kind));
    details(c, certifyWalk_format(u"Number of reference elements excluded from %s: %d\n", noun, t.h));
    if (t.g > 0)
        details(c, certifyWalk_format(u"Number of reference elements matching current exclusion cell list: %d\n", t.g));
    details(c, certifyWalk_format(u"Watermark Reference files checksum: '%s'\n",
                                  certifyWalk_format(u"%08X", w.referenceChecksumTotal).c_str()));
    // The B total is shown unless the older A2 total is the one that equals the stored value.
    // Otherwise an old watermark accepted through A2 would show two different checksums.
    UInt32 calculated = s.wantLegacy && t.sums[2] == w.referenceChecksumTotal ? t.sums[2] : t.sums[1];
    details(c, certifyWalk_format(u"Calculated Reference files checksum: '%s'\n",
                                  certifyWalk_format(u"%08X", calculated).c_str()));
    if (!c.r.options.checkUndisplayedRefs)
        details(c, u"Reference files not displayed are ignored");
    if (!s.reprojected.empty())
        details(c, certifyWalk_format(s.ignoreGeoreferenced
                                          ? u"\nThe following reprojected reference files have been excluded from "
                                            u"certification:\n'%s'\n\n"
                                          : u"\nThe following reference files have been reprojected from their "
                                            u"original location:\n'%s'\n\n",
                                      s.reprojected.c_str()));
}

// Algorithm 5 step 5 with compareCounts: the verdict of one watermark.
Verdict decide(Certification& c, WatermarkInfo& w, const MasterFigures& f, bool accepted, int modifiedCount, bool valid,
               int storedCross)
{
    // The checks run from the master outwards: master contents, number of references, their
    // element count, their checksum, tampering, and last the validity stored in the watermark. The
    // first failure returns, so later reasons are not mentioned even if they apply.
    Verdict v;
    const CertifyWalkState& s = c.walk;
    Int32 counted = f.N + f.l - f.h;
    Int32 countedCells = f.M + f.l - f.h;
    if (!accepted) {
        v.failed = true;
        // Only with equal metadata settings do the two counts cover the same elements, so only
        // then is a difference in numbers reported. Otherwise the user is told to change the
        // toggle and measure again.
        if (s.checkMetaData == ((w.kind & WMKIND_CHECK_METADATA) != 0)) {
            // With 100 stored and 97 counted this gives 3 and "DELETED FROM"; with 104 counted, 4
            // and "ADDED TO". The number is a net change: deleting two elements and adding two
            // others gives 0, and no added or deleted line goes into the details.
            int difference = std::abs(w.masterElementCount - counted);
            const TChar* how = counted < w.masterElementCount ? u"DELETED FROM" : u"ADDED TO";
            v.status = (watermarkInfo_isCountOrphanCellComps(&w) || counted == countedCells)
                           ? certifyWalk_format(u"FAILED: %d ELEMENT(s) %s MASTER FILE", difference, how)
                           : Text(u"FAILED: MASTER FILE MODIFIED");
            details(c, certifyWalk_format(u"\n%s:\n %s\n", u"This watermark was stamped on",
                                          timeText(w.certifiedTime).c_str()));
            if (w.statusTime)
                details(c, certifyWalk_format(u"This watermark was invalidated on:\n %s\n",
                                              timeText(w.statusTime).c_str()));
            else
                details(c, u"This watermark has been invalidated\n");
            const TChar* verb = counted < w.masterElementCount ? u"deleted from" : u"added to";
            if (difference == 1)
                details(c, certifyWalk_format(u"1 element was %s the master model\n", verb));
            else if (difference > 1)
                details(c, certifyWalk_format(u"%d elements were %s the master model\n", difference, verb));
            if (modifiedCount == 1)
                details(c, u"1 element was modified in the master model\n");
            else if (modifiedCount > 1)
                details(c, certifyWalk_format(u"%d elements were modified in the master model\n", modifiedCount));
            if (w.tampered)
                details(c, u"Watermark has been tampered with");
            if (w.dataChanged)
                details(c, u"Watermark may have been tampered with. The internal data has changed since it was "
                           u"originally certified.");
        } else {
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                                 u"WARNING: This watermark was created with the 'Certify Design Settings' toggle %s; "
                                 u"however this toggle is currently turned %s in the Advanced Settings dialog box.\n\n"
                                 u"Since these two methods scan a different number of elements, the watermark may "
                                 u"appear to be invalid even though it is not. Please change this setting so the "
                                 u"correct value can be determined.",
                                 (w.kind & WMKIND_CHECK_METADATA) ? u"ON" : u"OFF", s.checkMetaData ? u"ON" : u"OFF");
            v.status = u"FAILED: DIFFERING SCAN SETTINGS";
        }
        return v;
    }
    if (s.checkReferences && (w.kind & WMKIND_CHECK_REFERENCES)) {
        ReferenceTotals t = referenceTotals(s);
        // Both numbers include the master, so their difference is the number of references: 4
        // stored and 2 walked reads "2 REF(s) DETACHED". This is tested before the totals because
        // a missing file would change those too.
        int walked = s.position;
        if (w.modelCount != walked) {
            int difference = std::abs(static_cast<int>(w.modelCount) - walked);
            bool detached = walked < w.modelCount;
            v.status = certifyWalk_format(u"FAILED: %d REF(s) %s", difference, detached ? u"DETACHED" : u"ATTACHED");
            const TChar* how = detached ? u"detached" : u"attached";
            details(c, difference == 1 ? certifyWalk_format(u"1 reference file was %s", how)
                                       : certifyWalk_format(u"%d reference files were %s", difference, how));
            v.failed = true;
            return v;
        }
        // Any of the four ways of counting may match, but the reported difference is measured
        // against counts[1], the figure the details also show.
        if (std::find(std::begin(t.counts), std::end(t.counts), w.referenceElementTotal) == std::end(t.counts)) {
            int difference = std::abs(w.referenceElementTotal - t.counts[1]);
            bool deleted = t.counts[1] < w.referenceElementTotal;
            v.status = certifyWalk_format(u"FAILED: %d ELEMENT(s) %s REF FILES", difference,
                                          deleted ? u"DELETED FROM" : u"ADDED TO");
            const TChar* how = deleted ? u"deleted from" : u"added to";
            details(c, difference == 1
                           ? certifyWalk_format(u"1 element was %s the reference files\n", how)
                           : certifyWalk_format(u"%d elements were %s the reference files\n", difference, how));
            v.failed = true;
            return v;
        }
        // The element counts agree by now, so a checksum that matches none of the four totals
        // means that contents changed in place.
        if (std::find(std::begin(t.sums), std::end(t.sums), w.referenceChecksumTotal) == std::end(t.sums)) {
            v.status = u"FAILED: ONE OR MORE REFS MODIFIED";
            int inReferences = referenceModifications(s, w.model);
            if (inReferences == 1)
                details(c, u"Watermark invalidated by one modified element in a reference file\n");
            else if (inReferences == 0)
                details(c, u"Watermark invalidated by modifications to reference files\n");
            else
                details(c, certifyWalk_format(u"Watermark invalidated by %d element modifications to reference "
                                              u"files\n",
                                              inReferences));
            v.failed = true;
            return v;
        }
    }
    // Tested even though counts and checksums were accepted, and ahead of the stored validity: a
    // watermark still marked valid fails here if its data was altered.
    if (w.tampered) {
        v.status = u"FAILED: TAMPERED WATERMARK";
        v.failed = true;
        details(c, u"Watermark has been tampered with");
        return v;
    }
    if (valid) {
        v.status = ((w.modelStateFlags & 0x3) == 0x3) ? u"UNDETERMINED" : u"CERTIFIED";
        return v;
    }
    // The figures were accepted but the watermark was already marked invalid at an earlier time.
    // The current walk cannot show why, so the wording is derived from the stored mark and from
    // whether this watermark covers references.
    if (storedCross == WATERMARK_INVALID_CHANGED && s.checkReferences && (w.kind & WMKIND_CHECK_REFERENCES)) {
        v.status = u"FAILED: ONE OR MORE REFS MODIFIED";
        details(c, u"Watermark invalidated by modifications to reference files\n");
    } else if (storedCross == WATERMARK_INVALID_CHANGED) {
        v.status = u"FAILED: MASTER FILE MODIFIED";
        if (modifiedCount == 0)
            details(c, u"Watermark invalidated by non-graphical changes or deletions from the master file");
        else
            details(c, certifyWalk_format(u"Watermark invalidated by changes to %d elements in the master model.\n",
                                          modifiedCount));
    } else {
        v.status = u"FAILED: ERRORS FOUND";
        details(c, u"Watermark invalidated by a failed conformance report");
    }
    return v;
}

MasterFigures masterFigures(const CertifyWalkState& w)
{
    const CertifyModelFigures& f = w.figures[0];
    return {f.N, f.M, f.h, f.g, f.l, f.A, f.B, f.A2, f.B2, w.wantA, w.wantLegacy};
}

// The watermark's details header lines (step 4).
void countLines(Certification& c, const WatermarkInfo& w, const MasterFigures& f)
{
    const TChar* kind = watermark_isDigitalSignature(&w) ? u"signed" : u"certified";
    const TChar* noun = watermark_isDigitalSignature(&w) ? u"signing" : u"certification";
    Int32 counted = f.N + f.l - f.h, countedCells = f.M + f.l - f.h;
    bool orphanComps = watermarkInfo_isCountOrphanCellComps(&w);
    // The same choice of lines as for the references: the plain count, the count without orphan
    // cells, or both when neither equals the stored number.
    bool first = orphanComps || (w.masterElementCount != counted && w.masterElementCount != countedCells) ||
                 w.masterElementCount == counted;
    bool second = !orphanComps && w.masterElementCount == countedCells;
    if (counted != countedCells && w.masterElementCount != counted && w.masterElementCount != countedCells)
        first = second = true;
    if (first)
        details(c, certifyWalk_format(u"Master elements scanned: %d (%d %s)\n", counted, w.masterElementCount, kind));
    if (second)
        details(c, certifyWalk_format(u"Master elements scanned excl. orphan cells: %d (%d %s)\n", countedCells,
                                      w.masterElementCount, kind));
    details(c, certifyWalk_format(u"Master elements excluded from %s: %d\n", noun, f.h));
    if (f.g > 0)
        details(c, certifyWalk_format(u"Master elements matching current exclusion cell list: %d\n", f.g));
    details(c, certifyWalk_format(u"Master watermark checksum: '%s'\n",
                                  certifyWalk_format(u"%08X", w.masterChecksum).c_str()));
    // B is shown unless another figure equals the stored checksum. If the stored value is A, then
    // A is printed, so that an accepted watermark shows two equal checksums in the details.
    UInt32 shown = f.B;
    for (UInt32 candidate : {f.A, f.A2, f.B2})
        if (candidate == w.masterChecksum) {
            shown = candidate;
            break;
        }
    details(c, certifyWalk_format(u"Calculated model checksum: '%s'\n", certifyWalk_format(u"%08X", shown).c_str()));
}

// Algorithm 5 for one watermark.
void verifyOne(Certification& c, const WatermarkInfo& found)
{
    // The request singles out one watermark by file position and model; the others still get their
    // rows but no details. The pointer is put back at the end of this function, so a return added
    // in between must restore it too.
    bool detailed = c.r.details && found.filePos == c.r.detailsFilePos && found.model == c.r.detailsModel;
    std::u16string* overall = c.details;
    c.details = detailed ? c.r.details : nullptr;
    int modifiedCount = 0;
    // Counts the modified elements of the watermark's own model that lie before it in the file.
    // Changes in references are counted separately by referenceModifications.
    if (c.walk.modified)
        for (const auto& m : *c.walk.modified)
            if (m.second == found.model && m.first < found.filePos)
                ++modifiedCount;
    WatermarkInfo w{};
    UInt32 pos = found.filePos;
    int hash = TLLIB_SUCCESS;
    // The data is read afresh into a working copy, since acceptanceTest changes its flags and the
    // walk's record is const. Data that cannot be read is itself taken as tampering.
    int read = watermarkUserData_readLinkages(pos, &w, nullptr, nullptr, found.model, &hash);
    Verdict v;
    bool valid = false;
    if (read != TLLIB_SUCCESS) {
        v.status = u"FAILED: TAMPERED WATERMARK";
        // valid stays false on this path, so the watermark is reported but not rejected below, and
        // the row is written without its information.
        v.cross = WATERMARK_INVALID_ERRORS;
        v.failed = true;
    } else {
        valid = w.validity == WATERMARK_VALID;
        int storedCross = watermark_getCrossType(&w);
        MasterFigures f = masterFigures(c.walk);
        countLines(c, w, f);
        if (c.walk.checkReferences && (w.kind & WMKIND_CHECK_REFERENCES))
            referenceLines(c, w);
        // Without count comparison no verdict can be reached: the row says invalid, v.failed stays
        // false and the watermark is not touched.
        if (!c.r.compareCounts) {
            v.status = u"FAILED: WATERMARK INVALID";
            details(c, u"Watermark invalid");
        } else {
            bool accepted = acceptanceTest(c, w, f, modifiedCount > 0);
            v = decide(c, w, f, accepted, modifiedCount, valid, storedCross);
            // All of these must hold before the file is called unmodified. Altered internal data
            // or the undetermined old-version case (0x2) withholds the line even when the verdict
            // itself did not fail.
            if (accepted && valid && !v.failed && !w.dataChanged && !(w.modelStateFlags & 0x2))
                details(c, certifyWalk_format(watermark_isDigitalSignature(&w)
                                                  ? u"This file is unmodified since signing on:\n %s\n"
                                                  : u"This file is unmodified since certification on:\n %s\n",
                                              timeText(w.certifiedTime).c_str()));
        }
    }
    row(c, v.status.c_str(), read == TLLIB_SUCCESS ? &w : nullptr);
    // Only a watermark still marked valid is rejected. One that was invalid before keeps its
    // earlier mark, which decide uses to word the reason the next time.
    if (c.r.compareCounts && valid && v.failed && c.r.rejectFailed) {
        if (watermark_rejectWaterMark(&pos, v.cross) != TLLIB_SUCCESS) {
            c.result = TLLIB_ERROR;
            row(c, u"ERROR REJECTING WATERMARK");
        }
    }
    watermarkUserData_free(&w);
    c.details = overall;
}

// Algorithm 4: the existing-watermark pass.
void existingWatermarks(Certification& c)
{
    DgnModelRef* active = mdlModelRef_getActive();
    // Three uses of one loop. Placing (certify and clean) replaces watermarks; a clean run without
    // certify, or a signature in a run with errors, verifies; the remaining case, an ordinary
    // valid watermark in a run with errors, is failed for those errors.
    bool placing = c.r.certify && c.r.clean;
    auto& disabled = gSettings.dialog.prompts.disabled;
    for (const WatermarkInfo& found : c.walk.watermarks) {
        MSElementDescr* cell = nullptr;
        if (mdlElmdscr_read(&cell, found.filePos, found.model, 0, nullptr) == 0 || !cell) {
            row(c, u"ERROR READING CELL");
            continue;
        }
        Placement p;
        if (!extract(p, cell->el)) {
            row(c, u"ERROR EXTRACTING CELL");
            mdlElmdscr_freeAll(&cell);
            continue;
        }
        bool inActive = found.model == active;
        if (placing) {
            applyAnnotationScale(p);
            // After a cancel, or for a reference entry, the loop still runs, but it changes
            // nothing and writes rows only for cells that cannot be read.
            if (!c.cancelled && !c.referenceEntry) {
                if (!c.r.replace) {
                    row(c, u"WATERMARK SKIPPED BY SETTINGS");
                } else if (inActive && !sameNoCase(c.watermarkCell, p.name) &&
                           !(c.transient && (gSettings.userProfile.privileges & USERPRIV_TRANSIENT_WATERMARK))) {
                    // A watermark made with another cell belongs to another certification and is
                    // left in place; a transient certification by a user with the transient
                    // privilege is the exception. The number skipped is handed back in the result.
                    ++c.skipped;
                    row(c, certifyWalk_format(u"WATERMARK %s SKIPPED", p.name).c_str());
                } else if (inActive) {
                    // The new watermark is placed before the old one is deleted, so a failed
                    // placement leaves the old one standing. It also ends the loop, and later
                    // watermarks are not replaced.
                    if (placeAt(c, p) != TLLIB_SUCCESS) {
                        mdlElmdscr_freeAll(&cell);
                        return;
                    }
                    mdlElmdscr_undoableDelete(cell, found.filePos, true);
                }
            }
        } else if ((c.r.clean && !c.r.certify) || (!c.r.clean && watermark_isDigitalSignature(&found))) {
            if (inActive && !c.referenceEntry)
                verifyOne(c, found);
        } else if (!c.r.clean && inActive && found.validity == WATERMARK_VALID) {
            // Errors found with other feature tables say little about this watermark, so the user
            // may decline. Declining leaves the watermark as it is, makes the call fail and goes
            // on to the next one. The row is written for either answer.
            Text loaded = tlConv_fromNarrow(gSettings.cLoadedTablesP);
            if (!c.referenceEntry && !disabled.iDifferingFeatureTables &&
                !tlStringAsList_isSubset(loaded.c_str(), found.featureTables, u",", nullptr, true, true)) {
                Text text = certifyWalk_format(u"WARNING: This design file was certified with Feature Tables:\n'%s'."
                                               u"\n\nYou are currently reporting with Feature Tables:\n'%s'.\n\nDo "
                                               u"you wish to continue?",
                                               found.featureTables, loaded.c_str());
                bool go = !graphics() || ask(&disabled.iDifferingFeatureTables, u"Certification Alert", text);
                row(c, u"DIFFERING FEATURE TABLES");
                if (!go) {
                    c.result = TLLIB_ERROR;
                    mdlElmdscr_freeAll(&cell);
                    continue;
                }
            }
            // The failure row needs only rejectFailed. Marking the watermark itself also needs a
            // certifying run or bReportDoubleCrossOnFail, so a plain report does not alter the
            // design by default.
            if (c.r.rejectFailed) {
                row(c, u"FAILED: ERRORS FOUND", &found);
                if (c.r.certify || config().bReportDoubleCrossOnFail) {
                    UInt32 pos = found.filePos;
                    if (watermark_rejectWaterMark(&pos, WATERMARK_INVALID_ERRORS) != TLLIB_SUCCESS) {
                        c.result = TLLIB_ERROR;
                        row(c, u"ERROR REJECTING WATERMARK");
                    }
                }
            }
        }
        mdlElmdscr_freeAll(&cell);
    }
}

// The walk's inputs from the request.
void prepareWalk(Certification& c)
{
    // Copies the request into the walk's state. It relies on takeCells and on the checksum options
    // being set already, and openEntry in turn relies on the masterDisplayName set here; the order
    // in certify_certifyModel must stay as it is.
    const CertifyRequest& r = c.r;
    CertifyWalkState& w = c.walk;
    w.entryDisplayName = r.rowDisplayName ? r.rowDisplayName : u"";
    w.masterDisplayName = r.masterDisplayName ? r.masterDisplayName : w.entryDisplayName;
    w.reportName = r.reportName;
    w.details = r.details;
    w.markerPattern = c.markerCell;
    w.watermarkCellName = c.watermarkCell;
    w.placeMode = r.certify;
    w.noErrors = r.clean;
    w.referenceEntry = c.referenceEntry;
    w.checkReferences = r.references;
    w.checkMetaData = r.metadata;
    w.checkRasterFrames = r.options.checksumRasterFrames;
    w.checkRasterAttachments = r.options.checksumRasterAttachments;
    w.useRefClipping = r.clipReference;
    w.skipMarkerCells = r.options.checksumMarkers;
    ConfigLists lists = configLists(r.exclusions);
    w.currentExclusions = lists.cells;
    w.exclusionLevels = lists.levels;
    w.ignoredLevels = lists.ignoredLevels;
    w.ignoredRefFiles = lists.ignoredRefFiles;
    // The flag tells a stored list that is empty from no stored list at all, which the text alone
    // could not.
    if (r.storedExclusionCells) {
        w.storedExclusions = r.storedExclusionCells;
        w.haveStored = true;
    }
    w.options = c.options;
    w.sinceTime = r.sinceTime;
    w.modified = r.modifiedList;
    w.nestingDepth = r.options.nestingDepth;
    w.ignoreGeoreferenced = r.options.ignoreGeoreferences;
    w.ignoreClipped = r.options.ignoreClipped;
    w.ignoreExtracted = r.options.ignoreExtractedModels;
    w.ignoreHidden = r.options.ignoreHiddenModels;
}

// Step 6: which checksums the walk computes, and the combined list.
void chooseChecksums(Certification& c)
{
    // When placing, the configured key-in goes first, so that whatever it changes in the design is
    // seen by the search for valid watermarks. The exclusions can be combined only after that
    // search has filled the active records.
    if (c.r.certify && c.r.clean) {
        sendKeyin(config().heap.pCertifyPreWatermarkKeyin);
        watermarkRead_findValidWatermarks(mdlModelRef_getActive(), false);
        combineExclusions(c);
        c.walk.wantA = true;
        return;
    }
    // When verifying, the A checksum is asked for only if the model has a valid watermark. The
    // older checksums are added if the first record was written by version 6.04.05 or lower.
    if (watermarkRead_findValidWatermarks(mdlModelRef_getActive(), false) == TLLIB_SUCCESS) {
        c.walk.wantA = true;
        const WatermarkInfo& first = watermarkRead_activeRecords()[0];
        c.walk.wantLegacy = watermark_isVersionEqualOrLower(&first, u"6.04.05");
    }
}

// Steps 1 and 2: the entry's file and model are made active when neither
// it nor the master is.
bool openEntry(Certification& c, Text& restoreFile, Text& restoreModel)
{
    // True means that nothing was opened and nothing needs restoring; the caller stores the
    // opposite. The active file and model are noted before any return, so the restore values are
    // filled on every path.
    TChar file[1024] = {}, model[512] = {}, prefix[256] = {};
    TChar activeFile[MAXFILELENGTH] = {}, activeModel[512] = {};
    DgnModelRef* active = mdlModelRef_getActive();
    mdlModelRef_getFileName(active, activeFile, MAXFILELENGTH);
    mdlModelRef_getModelName(active, activeModel, 512);
    restoreFile = activeFile;
    restoreModel = activeModel;
    if (!c.r.rowDisplayName)
        return true;
    tlDgnFile_parseDisplayName(c.r.rowDisplayName, file, model, prefix);
    TChar masterFile[1024] = {}, masterModel[512] = {};
    tlDgnFile_parseDisplayName(c.walk.masterDisplayName.c_str(), masterFile, masterModel, prefix);
    // A reference entry is examined through its master, so it is enough that either of the two is
    // active. A display name without a file part cannot be opened and is left alone.
    if (tlDgnFile_isActive(file, model) || tlDgnFile_isActive(masterFile, masterModel) || !file[0])
        return true;
    if (tlDgnFile_openDesignAndModel(file, model) != TLLIB_SUCCESS) {
        row(c, u"MISSING DGN");
        return true;
    }
    return false;
}

// The failure row carries the name of the file that should have come back, not the entry's, so it
// goes to certifyWalk_logRow directly and not through row.
void restoreEntry(Certification& c, const Text& file, const Text& model, bool opened)
{
    if (!opened || tlDgnFile_isActive(file.c_str(), model.c_str()))
        return;
    if (tlDgnFile_openDesignAndModel(file.c_str(), model.c_str()) != TLLIB_SUCCESS && c.r.reportName)
        certifyWalk_logRow(c.r.reportName, file.c_str(),
                           certifyWalk_format(u"RESTORE DGN %s FAILED", file.c_str()).c_str(), nullptr);
}

// Step 9: the marker rows; false when the call ends here.
bool markerChecks(Certification& c)
{
    CertifyWalkState& w = c.walk;
    for (const MarkerInfo& m : w.markers)
        c.matchingMarkers += patternMatches(c.markerCell, m.cellName) ? 1 : 0;
    // Markers exist but none fits the configured pattern: this is reported and the call still goes
    // on, since watermarks may need handling.
    if (!c.referenceEntry && !w.markers.empty() && c.matchingMarkers == 0 && !c.markerCell.empty()) {
        row(c, certifyWalk_format(u"MISSING MARKER CELL '%s'", c.markerCell.c_str()).c_str());
        c.markerRowWritten = true;
    }
    // Neither markers nor watermarks means that there is nothing to place or verify, so the call
    // ends here. When not certifying, the absence of watermarks alone ends it too, with "NO
    // WATERMARK" if a fitting marker shows that one was expected.
    if (w.markers.empty() && w.watermarks.empty()) {
        row(c, u"MISSING MARKER CELL");
        c.markerRowWritten = true;
        return false;
    }
    if (!c.r.certify && w.watermarks.empty()) {
        if (c.matchingMarkers > 0 && !c.referenceEntry)
            row(c, u"NO WATERMARK");
        return false;
    }
    return true;
}

// Step 10.2: the settings check against every watermark that stays.
void settingsChecks(Certification& c)
{
    for (const WatermarkInfo& w : c.walk.watermarks) {
        if (c.cancelled)
            return;
        // Passed over are watermarks already invalid, signatures, and those using the cell now
        // being placed. What remains are other certifications which the new one could disturb.
        if (w.validity != WATERMARK_VALID || watermark_isDigitalSignature(&w) ||
            sameNoCase(c.watermarkCell, w.cellName))
            continue;
        settingsCheck(c, w);
    }
}

// Steps 10.1 to 10.8.
void certifyFound(Certification& c)
{
    // The questions come before anything is placed, so a cancel leaves the design as it was.
    // Placing at markers precedes the pass over existing watermarks; that pass uses the walk's
    // list, so watermarks just placed are not taken for existing ones.
    certify_setInProgress();
    bool placeEntry = c.r.certify && !c.referenceEntry;
    if (placeEntry)
        multipleQuestions(c);
    if (placeEntry && !c.cancelled)
        settingsChecks(c);
    buildNewInfo(c);
    // A run with errors places nothing; the information built for the new watermark still goes out
    // with the failure row.
    if (!c.r.clean && !c.referenceEntry)
        row(c, u"FAILED: ERRORS FOUND", &c.newInfo);
    if (placeEntry && c.r.clean && !c.cancelled)
        placeAtMarkers(c);
    details(c, certifyWalk_format(u"Total found marker cells: %d\n", static_cast<int>(c.walk.markers.size())));
    details(c, certifyWalk_format(u"Total found watermarks: %d\n\n", static_cast<int>(c.walk.watermarks.size())));
    details(c, u"Watermark details...\n");
    existingWatermarks(c);
    certify_clearInProgress();
}

void recordCall(const CertifyRequest& request)
{
    CertifyCall call{u"certify", request, request.rowDisplayName ? request.rowDisplayName : u"",
                     request.checksumOptions != nullptr,
                     request.checksumOptions ? *request.checksumOptions : TLLIB_CHECKSUMOPTIONS{}};
    // The log outlives the request, so the display name and checksum options are stored by value
    // above and these pointers are cleared instead of being left to dangle.
    call.request.rowDisplayName = call.request.masterDisplayName = call.request.reportName = nullptr;
    call.request.checksumOptions = nullptr;
    state().calls.push_back(call);
}
}  // namespace

void certify_checksumOptionsOf(TLLIB_CHECKSUMOPTIONS* out, const WatermarkChecksumOptions& o)
{
    // Starts at zero, so a switch not named below is off. Level, full text length and the locked
    // state are on regardless of the options; certify_storedChecksumOptions fixes the same three,
    // and the two must agree or a fresh certification would not verify.
    int switches[WMCS_COUNT] = {};
    switches[WMCS_MATCH_LEVEL] = 1;
    switches[WMCS_MATCH_DEPENDENCIES] = o.checksumDependencies;
    switches[WMCS_DONT_CHECKSUM_ARCHIVE] = o.excludeArchiveBit;
    switches[WMCS_FULL_TEXT_LENGTH] = 1;
    switches[WMCS_MATCH_LOCKED] = 1;
    switches[WMCS_MATCH_FONT_NUM] = o.checkFontNumbers;
    switches[WMCS_MATCH_FONT_NAME] = o.checkFontNames;
    switches[WMCS_CLEAR_COORDS] = o.clearCoordinates;
    switches[WMCS_CLEAR_CUSTOM_LINESTYLE] = o.clearCustomLineStyle;
    switches[WMCS_CLEAR_CUSTOM_LINESTYLE_NAME] = o.clearCustomLineStyleNames;
    switches[WMCS_CLEAR_SOLID_HOLE] = o.clearSolidHole;
    switches[WMCS_DIM_HDR_ONLY] = o.dimensionHeaderOnly;
    switches[WMCS_CLEAR_MODTIME_DEPENDENTS] = o.clearModTimeOnDependents;
    std::vector<UInt32> ids;
    for (int i = 0; i < config().iClearByAttribCount; ++i)
        ids.push_back(static_cast<UInt32>(config().iClearByAttrib[i]));
    if (ids.empty())
        ids.push_back(CONFIG_CLEAR_BYATTRIB_DEFAULT);
    watermark_setChecksumOptions(out, ids.data(), static_cast<int>(ids.size()), switches);
}

// Certifies or verifies one report entry. Cells and options are settled first, then the entry's
// file is opened, the walk computes counts and checksums, markerChecks decides whether there is
// work, and certifyFound places, replaces or verifies. Failures in between fall through to the
// end, where the result is filled, memory is freed and the former file is made active again. A
// null request returns TLLIB_ERROR and is not logged.
int certify_certifyModel(const CertifyRequest* request, CertifyResult* result)
{
    if (!request)
        return TLLIB_ERROR;
    recordCall(*request);
    Certification c{*request, {}};
    c.details = request->details;
    const CertifyRequest& r = *request;
    generalLog_write(true, 1, u"Certify on file with display name '%s'", r.rowDisplayName ? r.rowDisplayName : u"");
    // Both names are needed to call the entry a reference; if either is missing it is treated as
    // the master. The comparison ignores case.
    c.referenceEntry =
        r.rowDisplayName && r.masterDisplayName && tlStringMatch_cmpNoCase(r.rowDisplayName, r.masterDisplayName) != 0;
    // Options given by the caller are used as they are; otherwise they are derived from the
    // request's plain switches.
    if (r.checksumOptions)
        c.options = *r.checksumOptions;
    else
        certify_checksumOptionsOf(&c.options, r.options);
    c.featureTables = r.featureTablesText ? Text(r.featureTablesText) : tlConv_fromNarrow(gSettings.cLoadedTablesP);
    takeCells(c);
    prepareWalk(c);
    Text restoreFile, restoreModel;
    bool opened = !openEntry(c, restoreFile, restoreModel);
    // A master entry certifies its undisplayed references too when asked:
    // they are loaded with their models (after the entry's file is open, so
    // that they are the references the walk meets).
    if (!c.referenceEntry && r.options.checkUndisplayedRefs)
        mdlModelRef_loadReferenceModels(mdlModelRef_getActive(), true, false, true);

    if (r.profile && !c.markerCell.empty() && !c.watermarkCell.empty() && r.masterRow)
        marker_testForMarkerCell(-1);
    bool ok = true;
    if (r.certify && !c.watermarkCell.empty()) {
        ok = findWatermarkCell(c);
    }
    if (ok) {
        chooseChecksums(c);
        // The extended abort is enabled just for the walk, which can be long, and is switched off
        // again before its result is looked at, so no path leaves it on.
        mdlSystem_extendedAbortEnable(true);
        int walk = certifyWalk_run(&c.walk);
        mdlSystem_extendedAbortEnable(false);
        if (walk == TLLIB_ERROR) {
            c.result = TLLIB_ERROR;
        } else if (!c.walk.aborted && c.walk.position >= CERTIFY_MAX_MODELS) {
            // Reported for each kind of run, but only a placing run with graphics asks whether to
            // continue, since only there would the user create a watermark that covers part of the
            // references.
            row(c, u"EXCEEDED 255 REFS LIMITATION");
            auto& disabled = gSettings.dialog.prompts.disabled;
            if (r.certify && r.clean && graphics() && !disabled.iExceeded255Refs &&
                tlDialogMsgBox_promptOKCancel(
                    &disabled.iExceeded255Refs, u"Exceeded Reference File Limitation",
                    certifyWalk_format(u"The model:\n '%s'\ncontains more than 255 reference files.\nTrelvamond "
                                       u"watermarks can only certify the contents of the first 255 files. Changes "
                                       u"to references above this will be ignored.\n\nContinue with certification?",
                                       c.walk.entryDisplayName.c_str())
                        .c_str(),
                    DONT_SHOW, nullptr, nullptr, BOX_QUESTION) != ACTIONBUTTON_OK)
                cancel(c);
        }
        // markerChecks stands before the cancel test on purpose of order: its rows and its marker
        // count are produced even after the user cancelled at the reference limit.
        if (c.result == TLLIB_SUCCESS && markerChecks(c) && !c.cancelled)
            certifyFound(c);
    }
    // Filled on failed and cancelled calls too. watermarkCount is the number of watermarks found,
    // while markerCount covers only the markers that fit the configured cell.
    if (result) {
        result->watermarksSkipped = c.skipped;
        result->markerResultReported = !c.markerRowWritten;
        result->watermarkCount = static_cast<int32_t>(c.walk.watermarks.size());
        result->markerCount = c.matchingMarkers;
    }
    watermarkUserData_free(&c.newInfo);
    certifyWalk_free(&c.walk);
    restoreEntry(c, restoreFile, restoreModel, opened);
    return c.cancelled ? TLLIB_ERROR : c.result;
}

// ---- the report run's forms ------------------------------------------------------------

void certify_defaultOptions(WatermarkChecksumOptions* options)
{
    if (!options)
        return;
    const CONFIG_SETTINGS& c = config();
    *options = {};
    // Members not set here stay false from the reset above: dependencies, cleared coordinates and
    // raster frames are not part of a default certification.
    options->excludeArchiveBit = true;
    options->checkFontNumbers = c.bWatermarksCheckFontNums != 0;
    options->checkFontNames = c.bWatermarksCheckFontNames != 0;
    options->clearCustomLineStyle = options->clearCustomLineStyleNames = options->clearSolidHole = true;
    options->dimensionHeaderOnly = options->clearModTimeOnDependents = true;
    options->checksumMarkers = true;
    options->checksumRasterAttachments = gSettings.dialog.report.watermarkOpts.iCertifyRasterRefs != 0;
    options->ignoreGeoreferences = options->checkUndisplayedRefs = true;
    // The setting says whether clipped elements are checked and the option whether they are
    // ignored, hence the negation.
    options->ignoreClipped = !c.bWatermarksCheckClippedRefElms;
    options->ignoreExtractedModels = c.bWatermarksCheckExtractedModels != 0;
    options->ignoreHiddenModels = c.bWatermarksCheckHiddenModels != 0;
    // Legacy nesting is passed on as -1 in place of a depth; certify_storedOptions does the same,
    // whatever depth the watermark holds.
    options->nestingDepth = c.bReportRefsLegacyNesting ? -1 : c.iReportRefsNestLevel;
}

WatermarkChecksumOptions certify_storedOptions(const WatermarkInfo& w)
{
    // Rebuilds the switches from what the watermark recorded, so that a check repeats the original
    // conditions and not today's configuration. The archive switch is turned round, because the
    // record says "checksummed" and the option says "excluded".
    WatermarkChecksumOptions o{};
    o.checksumDependencies = watermarkInfo_isChecksumDependencies(&w);
    o.excludeArchiveBit = !watermarkInfo_isChecksumArchive(&w);
    o.checkFontNumbers = watermarkInfo_isChecksumFontNum(&w);
    o.checkFontNames = watermarkInfo_isChecksumFontName(&w);
    o.clearCoordinates = watermarkInfo_isClearCoords(&w);
    o.clearCustomLineStyle = watermarkInfo_isClearCustomLineStyle(&w);
    o.clearCustomLineStyleNames = watermarkInfo_isClearCustomLineStyleName(&w);
    o.clearSolidHole = watermarkInfo_isClearSolidHole(&w);
    o.dimensionHeaderOnly = watermarkInfo_isDimHdrOnly(&w);
    o.clearModTimeOnDependents = watermarkInfo_isClearModTimeOnAllDepLinks(&w);
    o.checksumMarkers = watermarkInfo_isChecksumMarkers(&w);
    o.checksumRasterFrames = watermarkInfo_isChecksumRasterFrames(&w);
    o.checksumRasterAttachments = watermarkInfo_isChecksumRasterAttachments(&w);
    o.ignoreGeoreferences = watermarkInfo_isIgnoreGeorefs(&w);
    o.checkUndisplayedRefs = watermarkInfo_isCheckUndisplayedRefs(&w);
    o.ignoreClipped = watermarkInfo_isIgnoreClipped(&w);
    o.ignoreExtractedModels = watermarkInfo_isIgnoreExtractedModels(&w);
    o.ignoreHiddenModels = watermarkInfo_isIgnoreHiddenModels(&w);
    o.nestingDepth = config().bReportRefsLegacyNesting ? -1 : w.referenceNestingDepth;
    return o;
}

void certify_storedChecksumOptions(TLLIB_CHECKSUMOPTIONS* out, const WatermarkInfo& w)
{
    int switches[WMCS_COUNT] = {};
    switches[WMCS_MATCH_LEVEL] = 1;
    switches[WMCS_MATCH_DEPENDENCIES] = watermarkInfo_isChecksumDependencies(&w);
    switches[WMCS_DONT_CHECKSUM_ARCHIVE] = !watermarkInfo_isChecksumArchive(&w);
    switches[WMCS_FULL_TEXT_LENGTH] = 1;
    switches[WMCS_MATCH_LOCKED] = 1;
    switches[WMCS_MATCH_FONT_NUM] = watermarkInfo_isChecksumFontNum(&w);
    switches[WMCS_MATCH_FONT_NAME] = watermarkInfo_isChecksumFontName(&w);
    switches[WMCS_CLEAR_COORDS] = watermarkInfo_isClearCoords(&w);
    switches[WMCS_CLEAR_CUSTOM_LINESTYLE] = watermarkInfo_isClearCustomLineStyle(&w);
    switches[WMCS_CLEAR_CUSTOM_LINESTYLE_NAME] = watermarkInfo_isClearCustomLineStyleName(&w);
    switches[WMCS_CLEAR_SOLID_HOLE] = watermarkInfo_isClearSolidHole(&w);
    switches[WMCS_DIM_HDR_ONLY] = watermarkInfo_isDimHdrOnly(&w);
    switches[WMCS_CLEAR_MODTIME_DEPENDENTS] = watermarkInfo_isClearModTimeOnAllDepLinks(&w);
    // The attribute ids come from the watermark as well. With the configured ids, a later change
    // of configuration would alter the checksum of an unchanged file.
    watermark_setChecksumOptions(out, w.clearModifyIds, w.clearModifyCount, switches);
}

void certify_runOptions(TLLIB_CHECKSUMOPTIONS* checksum, WatermarkChecksumOptions* scope, bool replace,
                        const UserProfile* profile)
{
    if (!checksum || !scope)
        return;
    // Works on the records of the latest search, so the active model's watermarks must have been
    // read before this is called.
    int count = watermarkRead_activeCount();
    const WatermarkInfo* records = watermarkRead_activeRecords();
    // The marker test stands last in the condition and runs only when there are watermarks,
    // replacing is on and a profile is given. Only then can the existing watermarks give way to
    // new ones.
    bool replaces = count > 0 && replace && profile && marker_testForMarkerCell(-1);
    if (replaces) {
        Text cell = expanded(tlConv_fromNarrow(profile->certifyWatermarkCell));
        // One watermark in another cell is enough to end this. With two records, the second in a
        // different cell, replaces turns false and the options are taken from the last record, so
        // that the watermark that stays remains checkable.
        for (int i = 0; i < count && replaces; ++i)
            replaces = sameNoCase(cell, records[i].cellName);
    }
    if (count > 0 && !replaces) {
        *scope = certify_storedOptions(records[count - 1]);
        certify_storedChecksumOptions(checksum, records[count - 1]);
        return;
    }
    // With no watermarks, or with all of them to be replaced, no earlier conditions have to be
    // kept and the configured defaults apply.
    certify_defaultOptions(scope);
    certify_checksumOptionsOf(checksum, *scope);
}

// ---- tests -----------------------------------------------------------------------------

const std::vector<CertifyCall>& certify_calls() { return state().calls; }
// Empties the log only; the in-progress flag is left as it is.
void certify_reset() { state().calls.clear(); }
