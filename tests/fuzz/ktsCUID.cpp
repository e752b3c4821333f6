// KTS CU-ID files as the URD report reads them, with the rows of a report
// that counts and measures every KTS ID of the file once.
#include "fuzzSupport.h"

#include <cstdio>

#include "fileKTSControlCUID.h"
#include "mdlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::clearHostMessages();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("cuid.ctl", data, size).c_str());
    KTS_URD_CUID_File file{};
    int status = fileKTSControl_readCUIDFile(path.c_str(), &file);
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    KTS_URD_CUID_Report report;
    for (const KTS_URD_CUID_Entry& e : file.entries) {
        fileKTSControl_addReportQuantity(&report, e.ktsId, false, 0.0);
        fileKTSControl_addReportQuantity(&report, e.ktsId, (e.ktsId & 1) != 0, 95.0);
    }
    KST_REPORT_CUID_AllPairs pairs;
    fileKTSControl_writeURDReport(&pairs, &report, &file);
    fileKTSControl_sortReportPairs(&pairs);
    if (FILE* out = std::fopen(fuzz::writeFile("report.txt", "").c_str(), "w")) {
        fileKTSControl_exportReportPairs(out, &pairs, false);
        fileKTSControl_exportReportPairs(out, &pairs, true);
        std::fclose(out);
    }
    fuzz::clearHostMessages();
    return 0;
}
