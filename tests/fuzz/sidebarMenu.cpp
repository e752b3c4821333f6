// Sidebar menus (".sbm"): an option byte (command or linear features), then
// the file; and the title of its first line.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "fileImport.h"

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
    std::string_view rest = input.rest();
    begin();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("side.sbm", rest).c_str());
    fileImport_readSidebarFile(gSettings.featureTableRoot, path.c_str(), options & 1);
    std::u16string line = fuzz::wide(rest.substr(0, rest.find('\n')));
    fuzz::WideText text(line);
    std::unique_ptr<char16_t[]> title = fuzz::exactBuffer<char16_t>(512);
    int length = -1;
    fileImport_sidebarTitle(title.get(), text.get(), &length);
    if (length < 0 || static_cast<size_t>(length) > line.size())
        __builtin_trap();
    end();
    return 0;
}
