// Geopak D&C Manager text files: an option byte (linear features, match on
// attributes), then the file.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "fGeopak.h"

namespace
{
// A loaded table to read into; the host's records put back after each input.
void begin()
{
    std::memset(&gSettings, 0, sizeof gSettings);
    gSettings.featureTableRoot = featureTable_createList(u"Fuzz");
}
void end()
{
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::memset(&gSettings, 0, sizeof gSettings);
    fuzz::clearHostMessages();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    unsigned options = input.byte();
    begin();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("items.txt", input.rest()).c_str());
    fGeopak_readFile(gSettings.featureTableRoot, path.c_str(), options & 1, options & 2);
    for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
        if (f->settings.symbology.userDataLength > sizeof f->settings.symbology.userData)
            __builtin_trap();
    end();
    return 0;
}
