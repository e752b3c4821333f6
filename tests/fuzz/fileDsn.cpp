// File DSNs (".dsn") as an attach by "FILEDSN=" reads them into the connect
// string. The connect string names a driver that is not installed, and its
// items win over the file's, so no driver is ever loaded and nothing the
// file names is opened or written: what is fuzzed is the reading of the file
// and the building of the connect string from it.
#include "fuzzSupport.h"

#include "mdlFile.h"
#include "tlDBWin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WString path = fuzz::importFile("Input.dsn", data, size);
    std::u16string connect = u"DRIVER={Trelvamond Fuzz No Driver};FILEDSN=" + std::u16string(path.c_str());
    if (tlDBWin_attachDatabaseW(connect.c_str()) == 0)
        __builtin_trap();  // no driver of that name can connect
    tlDBWin_disconnectDatabase();
    fuzz::clearHostMessages();
    return 0;
}
