// CSV and fixed-width files as the CSV import reads them: an option byte
// (separator, qualifier, comment, wildcard level), a byte for the first
// field code (the others follow it round the 43 codes), widths from the next
// bytes, then the file.
#include "fuzzSupport.h"

#include "featureTable.h"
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
    static const char* const separators[] = {"{Comma}", "{Tab}", "{Fixed Width}", "{Semi-colon}"};
    unsigned options = input.byte();
    unsigned firstCode = input.byte();
    int32_t codes[CSV_MAX_COLUMNS];
    int32_t widths[CSV_MAX_COLUMNS];
    for (int i = 0; i < CSV_MAX_COLUMNS; ++i) {
        codes[i] = static_cast<int32_t>((firstCode + static_cast<unsigned>(i) * 7) % (FILECSV_FIELD_LAST + 1));
        widths[i] = static_cast<int32_t>(input.byte() % 40) - 2;
    }
    fuzz::ImportScope scope;
    std::string_view rest = input.rest();
    WString path = fuzz::importFile("in.csv", rest);
    fileCSV_importReadCSVFile(gSettings.featureTableRoot, path.c_str(), 1 + static_cast<int>(options % CSV_MAX_COLUMNS),
                              separators[(options >> 3) % 4], (options & 0x20) ? "{none}" : "\"", "\t",
                              (options & 0x40) ? "#" : "", (options >> 7) & 1, codes, widths, 0, (options & 1) ? 0 : 3,
                              "UTF-8");
    return 0;
}
