// Report job files (".repjob") and plain design lists as the report's open
// key-in reads them into the settings and the design-file list: an option
// byte (bit 0: a design list, else a job), then the file. The working
// folder is the scratch folder, which holds one design file, "Plan.dgn";
// an input that could name a file or folder elsewhere is passed over, so
// that a job never walks the machine's folders.
#include "fuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "mainSettings.h"
#include "mdlInput.h"
#include "mdlStringList.h"
#include "mdlSystemTask.h"
#include "msModel.h"
#include "repFile.h"

namespace {

// True when the text, in any of the encodings the job reader knows, could
// name something outside the working folder: a "/", "\", "$" or "~" byte,
// or two dots with nothing but NUL bytes between them ("..", also as UTF-16
// or UTF-32).
bool mayLeaveTheScratchFolder(std::string_view text)
{
    if (text.find_first_of("/\\$~") != std::string_view::npos)
        return true;
    bool dot = false;
    for (char c : text) {
        if (c == '.' && dot)
            return true;
        if (c != '\0')
            dot = c == '.';
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    dgnhost_setProcessEndIntercepted(true);
    if (chdir(fuzz::scratch().c_str()) != 0)
        std::abort();
    fuzz::writeFile("Plan.dgn.txt", "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                    "model 1 \"Sheet\" type=sheet 3d=0\nend\n");
    if (dgnhost_convertDesignFile(u"Plan.dgn.txt", u"Plan.dgn", 0) != SUCCESS)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (mayLeaveTheScratchFolder(std::string_view(reinterpret_cast<const char*>(data), size)))
        return -1;
    std::memset(&gSettings, 0, sizeof gSettings);
    repFile_jobState() = RepFileJobState{};
    fuzz::Input input(data, size);
    bool list = input.flag();
    std::string path = fuzz::writeFile(list ? "Designs.txt" : "Input.repjob", input.rest());
    repFile_openReportJob(path.c_str());
    if (gSettings.DesignFileList)
        mdlStringList_destroy(gSettings.DesignFileList);
    repFile_jobState() = RepFileJobState{};
    dgnhost_clearInput();
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
