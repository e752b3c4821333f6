// Geopak D&C Manager text files: an option byte (linear features, match on
// attributes), then the file.
#include "fuzzSupport.h"

#include "featureTable.h"
#include "fGeopak.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    unsigned options = input.byte();
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("items.txt", input.rest());
    fGeopak_readFile(gSettings.featureTableRoot, path.c_str(), options & 1, options & 2);
    for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
        if (f->settings.symbology.userDataLength > sizeof f->settings.symbology.userData)
            __builtin_trap();
    return 0;
}
