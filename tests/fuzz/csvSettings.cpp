// CSV settings files as the load key-in reads them into the import section.
#include "fuzzSupport.h"

#include <cstring>

#include "fileCSV.h"
#include "mainSettings.h"
#include "mdlFile.h"

// Writes each input to Settings.xml, loads it into the zeroed global gSettings, and traps when the
// resulting status or record is out of bounds. Zeroing again afterwards keeps one input's settings
// from reaching the next.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("Settings.xml", data, size).c_str());
    int status = fileCSV_loadSettingsFile(path.c_str());
    const IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    // strnlen returns the full array size only when no terminator lies within it.
    if ((status != 0 && status != 0x8000) || csv.dNumColumns < 0 || csv.dNumColumns > CSV_MAX_COLUMNS ||
        strnlen(csv.cSeparatorA, sizeof csv.cSeparatorA) == sizeof csv.cSeparatorA ||
        strnlen(csv.cCharEncodingA, sizeof csv.cCharEncodingA) == sizeof csv.cCharEncodingA)
        __builtin_trap();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
