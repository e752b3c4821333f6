// ktsDraft (report): the URD report of a model and its output path.
#include "ktsDraftReport.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "fileKTSControl.h"
#include "loginDialog.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlLinkage.h"
#include "tlElm.h"
#include "mdlFileDialog.h"
#include "mdlMeasure.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "scan.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlTChar.h"

namespace {

constexpr double MEASURE_TOLERANCE = 0.1;
constexpr int PATH_LENGTH = 512;

struct ReportState
{
    std::u16string outputPath;  // the URD report path
};
ReportState& state()
{
    static ReportState s;
    return s;
}

void errorBox(const TChar* format, const TChar* value)
{
    TChar message[PATH_LENGTH + 256] = {0};
    tlTChar_sprintf(message, format, value);
    mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Critical);
}

int reportLinkage(LinkageHeader* linkage, int, va_list args)
{
    KTS_URD_CUID_Report* report = va_arg(args, KTS_URD_CUID_Report*);
    MSElementDescr* descriptor = va_arg(args, MSElementDescr*);
    const UInt16* words = reinterpret_cast<const UInt16*>(linkage);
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

int visitElement(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef*, bool, UInt32, va_list* args)
{
    const WalkVisitor* visit = va_arg(*args, const WalkVisitor*);
    (*visit)(*descriptor, filePos);
    return 0;
}

int graphicTypes(ScanCriteria* criteria, DgnModelRef*) { return scan_setAllElementsExceptRaster(criteria); }

}  // namespace

void ktsDraft_walkModelElements(DgnModelRef* model, const WalkVisitor& visit, bool selectedOnly,
                                ClipVector* fenceClip)
{
    scan_processAllElements(visitElement, nullptr, 0, 0, false, graphicTypes, model,
                            selectedOnly, false, fenceClip, nullptr, nullptr, true, nullptr, &visit);
}

const TChar* ktsDraft_getGlobalTextOutputFileName() { return state().outputPath.c_str(); }

void ktsDraft_setGlobalTextOutputFileName(const TChar* path) { state().outputPath = path ? path : u""; }

int ktsDraft_addReportItem(KTS_URD_CUID_Report* report, int ktsId, bool linear, MSElementDescr* descriptor)
{
    double length = 0.0;
    int status = TLLIB_SUCCESS;
    if (linear) {
        status = mdlMeasure_linearProperties(&length, descriptor, MEASURE_TOLERANCE);
        double uors = tlDgnFile_getUors();
        length = status == SUCCESS && uors > 0 ? length / uors : 0.0;
    }
    fileKTSControl_addReportQuantity(report, ktsId, linear, length);
    return status;
}

int ktsDraft_exportASCIIFile(const TChar* path, DgnModelRef* model, bool csv)
{
    KTS_URD_CUID_File cuid{};
    if (!path || !readCUID(cuid))
        return TLLIB_ERROR;
    FILE* out = tlFile_fopenWithRetry(path, u"w");
    if (!out)
        return TLLIB_ERROR;
    fileKTSControl_writeReportHeader(out, csv);
    KTS_URD_CUID_Report report;
    ktsDraft_walkModelElements(model ? model : mdlModelRef_getActive(),
                               [&](MSElementDescr* descriptor, UInt32) { addElement(&report, descriptor); });
    KST_REPORT_CUID_AllPairs pairs;
    fileKTSControl_writeURDReport(&pairs, &report, &cuid);
    fileKTSControl_sortReportPairs(&pairs);
    fileKTSControl_exportReportPairs(out, &pairs, csv);
    std::fclose(out);
    return TLLIB_ERROR;
}

int cmd_ktsce_project_create(const TChar*)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_CREATE;
    tlTChar_strncpy(params.defaultFilter, u"*.txt", MAXFILELENGTH - 1);
    tlTChar_strncpy(params.filterList, u"*.txt,Text Files [*.txt]", FILEOPEN_FILTERLIST_LENGTH - 1);
    tlTChar_strncpy(params.title, u"URD ASCII File", FILEOPEN_TITLE_LENGTH - 1);
    TChar name[PATH_LENGTH] = {0};
    if (tlDgnFile_getActiveDgnName(name, false) == TLLIB_SUCCESS) {
        std::u16string base(name);
        size_t dot = base.rfind(u'.');
        base = (dot == std::u16string::npos ? base : base.substr(0, dot)) + u".txt";
        tlTChar_strncpy(params.defaultName, base.c_str(), MAXFILELENGTH - 1);
    }
    TChar chosen[PATH_LENGTH] = {0};
    int status = tlDialog_requestSingleFileWithParams(chosen, nullptr, &params);
    if (status != 0)
        return status;
    ktsDraft_setGlobalTextOutputFileName(chosen);
    ktsDraft_exportASCIIFile(chosen, mdlModelRef_getActive(), false);
    return TLLIB_SUCCESS;
}
