// Configuration files as the library reads them to find where a variable is
// assigned (with %include, %level and %lock), and macro texts expanded
// against variables whose values come from the same input.
//
// Input: an option byte, the variable's name, the main file, two files the
// main file may include (as "a.cfg" and "sub/b.cfg"), two variable values
// (defined as A and B) and a macro text.
#include "fuzzSupport.h"

#include <filesystem>

#include "dlmSystem.h"
#include "msCfgVar.h"
#include "tlConfig.h"
#include "tlStringDynamic.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    std::filesystem::create_directories(fuzz::scratch() + "sub");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    fuzz::WideText name(fuzz::wide(in.field()));
    std::string main = fuzz::writeFile("main.cfg", in.field());
    fuzz::writeFile("a.cfg", in.field());
    fuzz::writeFile("sub/b.cfg", in.field());
    fuzz::WideText valueA(fuzz::wide(in.field()));
    fuzz::WideText valueB(fuzz::wide(in.field()));
    fuzz::WideText macro(fuzz::wide(in.field()));

    // The file pattern: the main file, or every ".cfg" of the folder.
    fuzz::WideText spec(fuzz::wide(options & 2 ? fuzz::scratch() + "*.cfg" : main));
    TChar* value = nullptr;
    TChar op = 0;
    auto filePath = fuzz::exactBuffer<TChar>(512);
    int currentLevel = options >> 4 & 7, foundLevel = options >> 2 & 3;
    bool locked = false;
    tlConfig_findVariable(name.get(), &value, &op, filePath.get(), &currentLevel, &foundLevel, &locked, options & 1,
                          spec.get());
    tlStringDynamic_free(&value);

    msCfgVar_define(u"A", valueA.get(), CFGLEVEL_User);
    msCfgVar_define(u"B", valueB.get(), CFGLEVEL_User);
    TChar* expanded = nullptr;
    tlConfig_expand(&expanded, macro.get());
    if (expanded)
        dlmSystem_mdlFree(expanded);
    TChar* byHand = tlConfig_extExpandCfgVarNoFmt(macro.get(), options & 0x80);
    if (byHand)
        tlConfig_free(byHand);
    // The fixed-buffer forms, each buffer of exactly the size given.
    int capacity = 1 + (options >> 3 & 15) * 17;
    auto out = fuzz::exactBuffer<TChar>(static_cast<size_t>(capacity));
    tlConfig_expandN(out.get(), macro.get(), capacity);
    auto path = fuzz::exactBuffer<TChar>(512);
    tlConfig_getSingleExpandedPath(path.get(), macro.get());
    tlConfig_getString(u"A", out.get(), capacity);
    if (TChar* files = tlConfig_getExpandedCfgVarFileList(u"B", false))
        tlConfig_free(files);
    msCfgVar_reset();
    return 0;
}
