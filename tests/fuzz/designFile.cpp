// Design files as dgnhost --dump and --list read them: the container
// (compound file) and the text form, told apart by their content.
#include "fuzzSupport.h"

#include "mdlFile.h"
#include "msModel.h"
#include "msModelDriver.h"

// libgsf and GLib are built without frame pointers: only the slow unwinder
// sees the libgsf frames of an allocation, which the leak suppressions of
// tests/lsan.supp name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("input.dgn", data, size).c_str());
    WString text;
    if (dgnhost_dumpDesignFile(&text, path.c_str()) != SUCCESS && dgnhost_lastFileError().empty())
        __builtin_trap();  // a refused file always says why
    dgnhost_listDesignFile(&text, path.c_str());
    return 0;
}
