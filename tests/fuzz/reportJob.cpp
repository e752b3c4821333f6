// Report job files (".repjob") and plain design lists as the report's open
// key-in reads them into the settings and the design-file list: an option
// byte (bit 0: a design list, else a job), then the file. The working
// folder is the scratch folder, which holds one design file, "Plan.dgn";
// an input that could name a file or folder elsewhere is passed over, so
// that a job never walks the machine's folders.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "mainSettings.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlStringList.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "repFile.h"
#include "tlList.h"
#include "tlStringDynamic.h"

namespace {

// What a job loads into the settings stays theirs until the next load; the
// harness wipes the settings between inputs, so it frees them first.
void freeLoadedJob()
{
    if (gSettings.DesignFileList)
        mdlStringList_destroy(gSettings.DesignFileList);
    tlList_destroy(&gSettings.featureTableInfoList);
    featureTable_destroyList(&gSettings.featureTableRoot);
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    dgnhost_setProcessEndIntercepted(true);
    fuzz::workInScratchWithPlan();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzz::mayNameOutsideScratch(std::string_view(reinterpret_cast<const char*>(data), size)))
        return -1;
    std::memset(&gSettings, 0, sizeof gSettings);
    repFile_jobState() = RepFileJobState{};
    fuzz::Input input(data, size);
    bool list = input.flag();
    std::string path = fuzz::writeFile(list ? "Designs.txt" : "Input.repjob", input.rest());
    repFile_openReportJob(path.c_str());
    freeLoadedJob();
    repFile_jobState() = RepFileJobState{};
    dgnhost_clearInput();
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
