// Feature descriptions as the report viewer reads them back into settings,
// and value-and-range cells as the CSV readers take them apart.
#include "fuzzSupport.h"

#include <cstring>
#include <memory>

#include "featureText.h"
#include "fileCSV.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char16_t* const kSeparators[] = {u";", u"; ", u"\n", u",", u"", u"0123456789ABCDEF"};
    fuzz::Input input(data, size);
    const char16_t* separator = kSeparators[input.pick(6)];
    bool cellContext = input.flag();
    fuzz::WideText text(fuzz::wide(input.rest()));

    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    std::memset(settings.get(), 0x5A, sizeof *settings);
    if (featureText_getFeatureByFullDescription(settings.get(), text.get(), separator, 0, cellContext, true) != 0)
        __builtin_trap();

    // The outputs hold the cell's length + 1 units.
    auto value = fuzz::exactBuffer<char16_t>(text.size() + 1);
    auto range = fuzz::exactBuffer<char16_t>(text.size() + 1);
    int found = -1;
    fileCSV_readValueAndRangeString(text.get(), value.get(), range.get(), &found, u",", u"\"");
    fileCSV_isValueAndRangeString(text.get(), u",", u"\"");
    return 0;
}
