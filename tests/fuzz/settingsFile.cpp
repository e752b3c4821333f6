// The user's settings file "Trelvamond.xml" as the start-up reads it into
// the settings record (the automatic-login attribute taken too). A file the
// reader refuses leaves the record as it was.
#include "fuzzSupport.h"

#include <cstring>

#include "mainSettings.h"
#include "mdlFile.h"
#include "msCfgVar.h"
#include "settingsFile.h"
#include "tlStringDynamic.h"

namespace {

bool recordIsZero()
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&gSettings);
    for (size_t i = 0; i < sizeof gSettings; ++i)
        if (bytes[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    msCfgVar_define(u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", u"1", CFGLEVEL_User);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    fuzz::clearHostMessages();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("Trelvamond.xml", data, size).c_str());
    if (!settingsFile_read(path.c_str()) && !recordIsZero())
        __builtin_trap();
    tlStringDynamic_freeA(&gSettings.dialog.chooseText.cPreviousUserEntriesP);
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
