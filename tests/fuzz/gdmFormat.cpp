// GDM format files (".hdr"): the columns and separator they name; the
// rules file read with them through the CSV reader. NUL-separated: the
// format file, the rules file.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "fGDMAscii.h"
#include "fileCSV.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    std::string_view format = input.field();
    std::string_view rules = input.rest();
    fuzz::ImportScope scope;
    WString formatPath = fuzz::importFile("rules.hdr", format);
    WString rulesPath = fuzz::importFile("rules.txt", rules);
    int32_t codes[CSV_MAX_COLUMNS + 1] = {};
    codes[CSV_MAX_COLUMNS] = 0x5A5A;
    std::unique_ptr<char[]> separator = fuzz::exactBuffer<char>(256);
    separator[0] = 0;
    int count = fGDMAscii_readFormatFile(formatPath.c_str(), codes, separator.get());
    if (count < 0 || count > CSV_MAX_COLUMNS || codes[CSV_MAX_COLUMNS] != 0x5A5A ||
        strnlen(separator.get(), 256) == 256)
        __builtin_trap();
    if (count > 0)
        fileCSV_importReadCSVFile(gSettings.featureTableRoot, rulesPath.c_str(), count, separator.get(), "", "", "", 0,
                                  codes, nullptr, 0, 3, "UTF-8");
    return 0;
}
