// The plug-in's resource file, open for a whole test suite whose code shows
// the plug-in's dialogs: call open() from SetUpTestSuite and close() from
// TearDownTestSuite. Header-only: it needs the host's include folders and
// PROJECT_SOURCE_DIR of the test that uses it.
#pragma once

#include <gtest/gtest.h>

#include "msResource.h"

namespace testSupport {

struct PluginResources
{
    static inline RscFileHandle handle = nullptr;

    static void open()
    {
        ASSERT_EQ(mdlResource_openFile(&handle, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                       RSC_READONLY),
                  SUCCESS);
    }
    static void close()
    {
        mdlResource_closeFile(handle);
        handle = nullptr;
    }
};

}  // namespace testSupport
