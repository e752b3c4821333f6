// Sidebar menus (".sbm"): an option byte (command or linear features), then
// the file; and the title of its first line.
#include "fuzzSupport.h"

#include "featureTable.h"
#include "fileImport.h"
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
    std::string_view rest = input.rest();
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("side.sbm", rest);
    fileImport_readSidebarFile(gSettings.featureTableRoot, path.c_str(), options & 1);
    std::u16string line = fuzz::wide(rest.substr(0, rest.find('\n')));
    fuzz::WideText text(line);
    std::unique_ptr<char16_t[]> title = fuzz::exactBuffer<char16_t>(512);
    int length = -1;
    fileImport_sidebarTitle(title.get(), text.get(), &length);
    if (length < 0 || static_cast<size_t>(length) > line.size())
        __builtin_trap();
    return 0;
}
