// KTS street-light definition and validation files as the placement reads
// them, with the look-ups the placement makes of what was read.
#include "fuzzSupport.h"

#include <cstring>

#include "fileKTSControlSL.h"
#include "mainSettings.h"
#include "mdlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::clearHostMessages();
    fuzz::Input input(data, size);
    std::string_view definitions = input.field();
    std::string_view validation = input.rest();
    WString definitionPath = mdlFile_fromSystemPath(fuzz::writeFile("def.ctl", definitions).c_str());
    WString validationPath = mdlFile_fromSystemPath(fuzz::writeFile("valid.ctl", validation).c_str());
    KTS_DECSL_Defs defs;
    int status = fileKTSControl_readURDSLDecFile(&defs, definitionPath.c_str(), validationPath.c_str());
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    // Every combination names part cells by index: the look-ups take them.
    for (const KTS_DECSL_PBL& p : defs.combinations)
        for (int index : {p.pole, p.bracket, p.luminaire})
            if (index >= 0 && static_cast<size_t>(index) < defs.cells.size())
                fileKTSControl_getCellVariant(&defs, &defs.cells[index], defs.cells[index].colourCode);
    fuzz::clearHostMessages();
    return 0;
}
