// The discipline update's server list ("available.xml") and the manifests
// of installed disciplines, as the update reads them to offer updates:
// NUL-separated fields: the server list, the manifest of the installed
// discipline "Roads", and its table file "Roads/Roads.xml".
#include "fuzzSupport.h"

#include <filesystem>
#include <system_error>

#include "disciplinesUpdate.h"
#include "mdlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    std::string_view available = input.field();
    std::string_view manifest = input.field();
    std::string_view table = input.field();
    std::error_code ignored;
    std::filesystem::remove_all(fuzz::scratch() + "Disciplines", ignored);
    std::filesystem::create_directories(fuzz::scratch() + "Disciplines/Roads", ignored);
    fuzz::writeFile("Disciplines/Roads/manifest.xml", manifest);
    fuzz::writeFile("Disciplines/Roads/Roads.xml", table);
    WString list = fuzz::importFile("available.xml", available);
    WString folder = mdlFile_fromSystemPath((fuzz::scratch() + "Disciplines/").c_str());
    DisciplineUpdateManager* manager = disciplines_updateManager();
    if (disciplines_updateReadAvailable(manager, list.c_str()))
        disciplines_updateListOffers(manager, folder.c_str());
    else
        disciplines_updateCheckManifest(folder.c_str());
    disciplines_updateFreeManager();
    fuzz::clearHostMessages();
    return 0;
}
