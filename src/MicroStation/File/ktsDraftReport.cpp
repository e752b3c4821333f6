// ktsDraft (report): the URD report of a model and its output path.
#include "ktsDraftReport.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>

#include "commandNumbers.h"
#include "fileKTSControl.h"
#include "loginDialog.h"
#include "mdlCommandQueue.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlLinkage.h"
#include "mdlMeasure.h"
#include "mdlModelRef.h"
#include "mdlSystemDgnFile.h"
#include "msDialog.h"
#include "scan.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlTCharPath.h"

namespace {

constexpr double MEASURE_TOLERANCE = 0.1;
// Counts characters with the terminating zero, so a path held in one of these buffers has at most
// 511 characters. The message buffers below are sized from it, with extra room for the wording
// around the path.
constexpr int PATH_LENGTH = 512;

// Outlives the dialogs and key-ins, which is how a path picked in one of them is offered again by
// the next. An empty path means that no report file has been chosen yet.
struct ReportState
{
    std::u16string outputPath;  // the URD report path
};
ReportState& state()
{
    // Built on the first call and kept from then on, so every caller works on the same path.
    static ReportState s;
    return s;
}

void errorBox(const TChar* format, const TChar* value)
{
    // Leaves 256 characters beyond the longest path for the format's own text; a longer wording
    // needs a larger buffer.
    TChar message[PATH_LENGTH + 256] = {0};
    tlTChar_sprintf(message, format, value);
    mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Critical);
}

// Callback of the linkage iteration in addElement. The variable arguments carry no type
// information, so they must be read in the order and with the types passed there: first the
// report, then the descriptor.
int reportLinkage(LinkageHeader* linkage, int, va_list args)
{
    KTS_URD_CUID_Report* report = va_arg(args, KTS_URD_CUID_Report*);
    MSElementDescr* descriptor = va_arg(args, MSElementDescr*);
    const UInt16* words = reinterpret_cast<const UInt16*>(linkage);
    // The linkage is tested before words 4 and 6 are used, because only a KTS linkage has this
    // layout. Word 4 is the KTS ID and word 6 picks the kind of quantity: with 1203 in word 4, a
    // zero in word 6 counts the element under 1203 and a nonzero one adds its length.
    if (fileKTSControl_isKTSLinkage(words, mdlLinkage_getWords(linkage)))
        ktsDraft_addReportItem(report, words[4], words[6] != 0, descriptor);
    return 0;
}

// Every KTS ID linkage of the element adds the element to the report.
void addElement(KTS_URD_CUID_Report* report, MSElementDescr* descriptor)
{
    tlElm_iterateLinkages(&descriptor->el, reportLinkage, nullptr, report, descriptor);
}

// The CU-ID file named by KTS_CUID_FILE, with the messages of a missing
// variable or file; false when there is nothing to report against.
bool readCUID(KTS_URD_CUID_File& cuid)
{
    // Starts empty, and the checks run from variable to file to content, so each message names the
    // first thing that is missing. A file that exists but cannot be read ends in false without a
    // message from here.
    TChar path[PATH_LENGTH] = {0};
    if (tlConfig_getString(u"KTS_CUID_FILE", path, PATH_LENGTH) != 0) {
        errorBox(u"ERROR: The URD CU-ID definitions configuration variable '%s' has not been defined.\n\n"
                 u"Please ensure you are in the correct workspace for Dunmarra Grid.",
                 u"KTS_CUID_FILE");
        return false;
    }
    if (!tlFile_exists(path)) {
        errorBox(u"ERROR: The URD CU-ID definitions file cannot be found at: '%s'\n. Please ensure you are in the "
                 u"correct workspace for Dunmarra Grid.",
                 path);
        return false;
    }
    return fileKTSControl_readCUIDFile(path, &cuid) == TLLIB_SUCCESS;
}

}  // namespace

namespace {

using WalkVisitor = std::function<void(MSElementDescr*, UInt32)>;

// Adapts the scan's C-style callback to the std::function: the visitor's address is the one extra
// argument, and the type read here must match what ktsDraft_walkModelElements passes.
int visitElement(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef*, bool, UInt32, va_list* args)
{
    const WalkVisitor* visit = va_arg(*args, const WalkVisitor*);
    (*visit)(*descriptor, filePos);
    return 0;
}

// Called by the scan to set its element types; leaves raster elements out of the walk.
int graphicTypes(ScanCriteria* criteria, DgnModelRef*) { return scan_setAllElementsExceptRaster(criteria); }

}  // namespace

void ktsDraft_walkModelElements(DgnModelRef* model, const WalkVisitor& visit, bool selectedOnly, ClipVector* fenceClip)
{
    // The visitor goes through the variable arguments as a pointer, since a std::function object
    // cannot portably be passed there by value. The caller's object stays alive until this call
    // returns.
    scan_processAllElements(visitElement, nullptr, 0, 0, false, graphicTypes, model, selectedOnly, false, fenceClip,
                            nullptr, nullptr, true, nullptr, &visit);
}

// The pointer belongs to the stored string and may dangle after the next call of the setter; copy
// the text if it must last longer.
const TChar* ktsDraft_getGlobalTextOutputFileName() { return state().outputPath.c_str(); }

// Null clears the path, which puts the report dialog back to its state without a chosen file.
void ktsDraft_setGlobalTextOutputFileName(const TChar* path) { state().outputPath = path ? path : u""; }

int ktsDraft_addReportItem(KTS_URD_CUID_Report* report, int ktsId, bool linear, MSElementDescr* descriptor)
{
    double length = 0.0;
    int status = TLLIB_SUCCESS;
    if (linear) {
        // The measured length is in UORs and is divided by the UORs per master unit: 25000 at 1000
        // per unit becomes 25.0. A failed measurement or a scale that is not positive gives 0.0,
        // which also avoids a division by zero.
        status = mdlMeasure_linearProperties(&length, descriptor, MEASURE_TOLERANCE);
        double uors = tlDgnFile_getUors();
        length = status == SUCCESS && uors > 0 ? length / uors : 0.0;
    }
    // Reached for counted and measured elements alike, and also after a failed measurement; such
    // an element enters the report with length 0.0 while its status goes back to the caller.
    fileKTSControl_addReportQuantity(report, ktsId, linear, length);
    return status;
}

// Works in two stages: the walk first gathers quantities by KTS ID, then these are matched with
// the CU-ID entries into pairs, which are sorted and written out.
int ktsDraft_exportASCIIFile(const TChar* path, DgnModelRef* model, bool csv)
{
    KTS_URD_CUID_File cuid{};
    // The definitions are read before the output is opened, because opening with "w" empties an
    // existing file. A missing CU-ID file therefore leaves an earlier report untouched.
    if (!path || !readCUID(cuid))
        return TLLIB_ERROR;
    FILE* out = tlFile_fopenWithRetry(path, u"w");
    if (!out)
        return TLLIB_ERROR;
    fileKTSControl_writeReportHeader(out, csv);
    KTS_URD_CUID_Report report;
    // A null model stands for the active one. The lambda holds the report by reference, which
    // works because the walk has ended before the report is used below.
    ktsDraft_walkModelElements(model ? model : mdlModelRef_getActive(),
                               [&](MSElementDescr* descriptor, UInt32) { addElement(&report, descriptor); });
    KST_REPORT_CUID_AllPairs pairs;
    fileKTSControl_writeURDReport(&pairs, &report, &cuid);
    // Sorting must come after the pairs are filled and before they are exported, since the export
    // writes the rows in the order it finds them.
    fileKTSControl_sortReportPairs(&pairs);
    fileKTSControl_exportReportPairs(out, &pairs, csv);
    std::fclose(out);
    fileKTSControl_freeReportPairs(&pairs);
    fileKTSControl_freeReport(&report);
    fileKTSControl_freeCUIDFile(&cuid);
    return TLLIB_ERROR;
}

namespace {

// The path with its extension replaced (or added).
std::u16string withExtension(const std::u16string& path, const char16_t* extension)
{
    // A dot counts as the start of an extension only after the last slash. "C:/jobs/plan.dgn" with
    // ".txt" gives "C:/jobs/plan.txt", while "C:/a.b/plan" keeps its folder name and gives
    // "C:/a.b/plan.txt".
    size_t slash = path.find_last_of(u"/\\");
    size_t dot = path.rfind(u'.');
    bool hasExtension = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

// The active design file's name with the extension (empty without one).
std::u16string activeNameWith(const char16_t* extension)
{
    TChar name[PATH_LENGTH] = {0};
    if (tlDgnFile_getActiveDgnName(name, false) != TLLIB_SUCCESS || !name[0])
        return std::u16string();
    return withExtension(name, extension);
}

// The library's file picker without preference memory; 0 with the chosen
// path in `chosen`.
int pickFile(TChar chosen[PATH_LENGTH], const char16_t* filterList, const char16_t* defaultFilter,
             const char16_t* title, const std::u16string& defaultName, int openMode)
{
    FileOpenParams params;
    // Clears every field before some are set, so the options not named here reach the dialog as
    // zero rather than as stack contents.
    std::memset(&params, 0, sizeof params);
    params.openMode = openMode;
    // The file dialog's fields have fixed sizes: a longer text is cut at a whole character.
    (void)tlConv_copyN(params.defaultFilter, MAXFILELENGTH, defaultFilter);
    (void)tlConv_copyN(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filterList);
    (void)tlConv_copyN(params.title, FILEOPEN_TITLE_LENGTH, title);
    (void)tlConv_copyN(params.defaultName, MAXFILELENGTH, defaultName);
    // Leaves an empty string, not old text, in the caller's buffer when the dialog writes no path.
    chosen[0] = 0;
    return tlDialog_requestSingleFileWithParams(chosen, nullptr, &params);
}

std::u16string pathField(MSDialog* dialog)
{
    TChar text[PATH_LENGTH] = {0};
    tlDialog_itemGetValueChar(text, PATH_LENGTH, dialog, KTS_ITEM_PATH, DITEM_Text);
    std::u16string path(text);
    // Trims blanks and tabs at both ends: for "  a.txt " first is 2 and last is 6, so 5 characters
    // are kept. A field of blanks alone counts as empty.
    size_t first = path.find_first_not_of(u" \t"), last = path.find_last_not_of(u" \t");
    return first == std::u16string::npos ? std::u16string() : path.substr(first, last - first + 1);
}

void showPath(MSDialog* dialog, const std::u16string& path)
{
    tlDialog_itemSetValueChar(path.c_str(), dialog, KTS_ITEM_PATH, DITEM_Text);
}

// Compares resolved paths, so that "C:/jobs/../jobs/a.dgn" and "C:/jobs/a.dgn" count as the same
// file. The weak form also accepts a path whose last parts do not exist yet, as is usual for a new
// project.
bool samePath(const std::u16string& a, const std::u16string& b)
{
    std::error_code error;
    return std::filesystem::weakly_canonical(tlTCharPath_fromText(a), error) ==
           std::filesystem::weakly_canonical(tlTCharPath_fromText(b), error);
}

void errorIconBox(const TChar* format, const TChar* value)
{
    TChar message[PATH_LENGTH + 256] = {0};
    tlTChar_sprintf(message, format, value);
    mdlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Critical);
}

}  // namespace

int cmd_ktsce_project_create(const TChar*)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    TChar chosen[PATH_LENGTH] = {0};
    int status = pickFile(chosen, u"*.txt,Text Files [*.txt]", u"*.txt", u"URD ASCII File", activeNameWith(u".txt"),
                          FILEOPEN_MODE_CREATE);
    if (status != 0)
        return status;
    // Stored so that the report dialog, when opened later, starts with this file.
    ktsDraft_setGlobalTextOutputFileName(chosen);
    ktsDraft_exportASCIIFile(chosen, mdlModelRef_getActive(), false);
    return TLLIB_SUCCESS;
}

int cmd_ktsce_project_new(const TChar*) { return tlDialog_open(KTS_DIALOG_NEW_PROJECT) ? TLLIB_SUCCESS : TLLIB_ERROR; }

int cmd_ktsce_project_save(const TChar*)
{
    MSDialog* dialog = tlDialog_open(KTS_DIALOG_REPORT);
    if (!dialog)
        return TLLIB_ERROR;
    tlDialog_itemSetValueInt(1, dialog, KTS_ITEM_FORMAT_TEXT, DITEM_RadioButton);
    const std::u16string path = state().outputPath;
    ktsDraft_enableReportItems(dialog, !path.empty());
    // The buttons depend on the stored path alone, but the field is filled only when the file
    // exists. A stored path whose file is gone thus leaves the buttons enabled and the field
    // unfilled.
    if (!path.empty() && tlFile_exists(path.c_str()))
        showPath(dialog, path);
    return TLLIB_SUCCESS;
}

void ktsDraft_enableReportItems(MSDialog* dialog, bool enable)
{
    tlDialog_itemEnable(dialog, KTS_ITEM_VIEW_REPORT, DITEM_PushButton, enable);
    tlDialog_itemEnable(dialog, KTS_ITEM_CREATE_REPORT, DITEM_PushButton, enable);
    tlDialog_itemEnable(dialog, KTS_ITEM_FORMAT_TEXT, DITEM_RadioButton, enable);
    tlDialog_itemEnable(dialog, KTS_ITEM_FORMAT_CSV, DITEM_RadioButton, enable);
}

int ktsDraft_browseNewProject(MSDialog* dialog)
{
    TChar chosen[PATH_LENGTH] = {0};
    int status = pickFile(chosen, u"*.dgn,MicroStation Design File [*.dgn]", u"*.dgn", u"New URD Project", u"",
                          FILEOPEN_MODE_CREATE);
    // After a cancelled picker the field keeps what the user had typed.
    if (status == 0)
        showPath(dialog, chosen);
    return status;
}

// All checks come before the first change on disk, and the question about replacing a file comes
// last, so the user is not asked when the seed is missing anyway.
int ktsDraft_createNewProject(MSDialog* dialog)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    std::u16string path = pathField(dialog);
    if (path.empty())
        return TLLIB_ERROR;
    TChar active[PATH_LENGTH] = {0};
    // Must precede the copy, which would otherwise overwrite the design file that is open.
    if (tlDgnFile_getActiveDgnName(active, true) == TLLIB_SUCCESS && active[0] && samePath(path, active)) {
        errorIconBox(u"ERROR: The new URD project '%s' is the active design file. Choose another file name.",
                     path.c_str());
        return TLLIB_ERROR;
    }
    TChar seed[PATH_LENGTH] = {0};
    tlConfig_getString(u"MS_DESIGNSEED", seed, PATH_LENGTH);
    if (!seed[0] || !tlFile_exists(seed)) {
        errorIconBox(u"ERROR: Couldn't locate the seed design file '%s' from the workspace configuration variable "
                     u"'MS_DESIGNSEED'. Check that you are in the correct Dunmarra Grid workspace.",
                     seed);
        return TLLIB_ERROR;
    }
    if (tlFile_exists(path.c_str())) {
        TChar question[PATH_LENGTH + 128] = {0};
        tlTChar_sprintf(question, u"The file '%s' exists already.\n\nReplace it with a new URD project?", path.c_str());
        if (mdlDialog_openMessageBox(MSGBOX_YESNO, question, MSGBOX_ICON_Question) != ACTIONBUTTON_YES)
            return TLLIB_ERROR;
    }
    // The destination comes first and the seed second. The new file is opened only if the copy
    // succeeded, and a failure of either step leaves the dialog open with its path for another
    // try.
    if (tlFile_copy(path.c_str(), seed, 0, false) != TLLIB_SUCCESS || mdlSystem_newDesignFile(path.c_str()) != SUCCESS)
        return TLLIB_ERROR;
    mdlDialog_close(dialog);
    return TLLIB_SUCCESS;
}

int ktsDraft_selectReport(MSDialog* dialog)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    std::u16string current = state().outputPath;
    TChar chosen[PATH_LENGTH] = {0};
    // The picker proposes the stored report path or, before one is chosen, the active design
    // file's name with ".txt".
    int status =
        pickFile(chosen, u"*.txt,KTS ASCII Output File [*.txt]", u"*.txt", u"Select Dunmarra Grid KTS ASCII Text File",
                 current.empty() ? activeNameWith(u".txt") : current, FILEOPEN_MODE_CREATE);
    ktsDraft_enableReportItems(dialog, status == 0);
    if (status != 0)
        return status;
    ktsDraft_setGlobalTextOutputFileName(chosen);
    showPath(dialog, chosen);
    return TLLIB_SUCCESS;
}

int ktsDraft_createReport(MSDialog* dialog)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    std::u16string path = pathField(dialog);
    if (path.empty()) {
        TChar active[PATH_LENGTH] = {0};
        tlDgnFile_getActiveDgnName(active, true);
        path = active;
    }
    int csv = 0;
    tlDialog_itemGetValueInt(&csv, dialog, KTS_ITEM_FORMAT_CSV, DITEM_RadioButton);
    // The extension follows the format button even if the user typed another: with CSV chosen,
    // "C:/jobs/plan.txt" becomes "C:/jobs/plan.csv".
    path = withExtension(path, csv ? u".csv" : u".txt");
    ktsDraft_setGlobalTextOutputFileName(path.c_str());
    showPath(dialog, path);
    TChar chosen[PATH_LENGTH] = {0};
    int status = pickFile(chosen, csv ? u"*.csv,Comma Separated Values [*.csv]" : u"*.txt,Text Files [*.txt]",
                          csv ? u"*.csv" : u"*.txt", u"URD ASCII File", path, FILEOPEN_MODE_CREATE);
    if (status != 0)
        return status;
    ktsDraft_exportASCIIFile(chosen, mdlModelRef_getActive(), csv != 0);
    return TLLIB_SUCCESS;
}

int ktsDraft_viewReport(MSDialog* dialog)
{
    std::u16string path = pathField(dialog);
    if (path.empty() || !tlFile_exists(path.c_str())) {
        TChar message[PATH_LENGTH + 128] = {0};
        tlTChar_sprintf(message, u"ERROR: The ASCII report file: \n '%s'\nhas not been created yet.", path.c_str());
        mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Critical);
        return TLLIB_ERROR;
    }
    // The quotes keep a path with spaces together as one argument of the queued command.
    std::u16string quoted = u"\"" + path + u"\"";
    // The command is only queued here, so the success returned below does not tell whether a
    // viewer has started.
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return TLLIB_SUCCESS;
}
