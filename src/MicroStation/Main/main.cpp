// The plug-in's entry point.
#include <cstdio>

#include "mdlSystem.h"

extern "C" __attribute__((visibility("default"))) int MdlMain(int argc, char** argv)
{
    mdlSystem_setMdlAppVersionNumber(TRELVAMOND_VERSION_MAJOR, TRELVAMOND_VERSION_MINOR,
                                     TRELVAMOND_VERSION_PATCH, TRELVAMOND_VERSION_BUILD);
    std::fprintf(stderr, "Compiled Version %d.%d.%d.%d loaded from location '%s'\n",
                 TRELVAMOND_VERSION_MAJOR, TRELVAMOND_VERSION_MINOR, TRELVAMOND_VERSION_PATCH,
                 TRELVAMOND_VERSION_BUILD, argc > 0 ? argv[0] : "");
    return 0;
}
