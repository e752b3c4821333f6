// The plug-in's entry point.
#include <cstdio>

#include "comSymb.h"
#include "mdlSystem.h"
#include "tlComboBox.h"

// The application's version, exported so that the host can report it
// without starting the plug-in (dgnhost --version); MdlMain gives the host
// the same numbers.
extern "C" __attribute__((visibility("default"))) const UInt16 MdlAppVersion[4] = {
    TRELVAMOND_VERSION_MAJOR, TRELVAMOND_VERSION_MINOR, TRELVAMOND_VERSION_PATCH, TRELVAMOND_VERSION_BUILD};

extern "C" __attribute__((visibility("default"))) int MdlMain(int argc, char** argv)
{
    mdlSystem_setMdlAppVersionNumber(MdlAppVersion[0], MdlAppVersion[1], MdlAppVersion[2], MdlAppVersion[3]);
    std::fprintf(stderr, "Compiled Version %d.%d.%d.%d loaded from location '%s'\n", MdlAppVersion[0],
                 MdlAppVersion[1], MdlAppVersion[2], MdlAppVersion[3], argc > 0 ? argv[0] : "");
    // The library's line-style combo boxes show a level's style through the
    // symbology layer, which lies above the library.
    tlComboBox_setLevelStyleTextFunction(comSymb_getStyleAsMSString);
    return 0;
}
