// The line style of a symbology text as the host shows it: ByLevel
// resolved through the level (its model's or its level library's style
// names), ByCell and other texts as they stand.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "comSymb.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {
using testSupport::utf8;

TEST(ComSymbStyleText, ByLevelThroughTheLevelsStyle)
{
    testSupport::TempDir temp("comSymbStyle");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host looks for it.
    std::ofstream(temp.path() / "lib.dgnlib") << "dgnhost design file 1\n"
                                                 "file kind=dgnlib\n"
                                                 "model 0 \"Default\" type=design 3d=1\n"
                                                 "level 70 \"LibLevel\" code=20 style=20\n"
                                                 "linestyle 20 \"LibDash\"\n"
                                                 "end\n";
    // Level 65 has style 3 without a linestyle line and level 67 has style 30 without one. The
    // first is shown by its number, the second is an error. Level 70 is left out on purpose, so
    // that it can only be found in the library.
    std::string text = "dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=1\n"
                       "level 64 \"Default\" code=0\n"
                       "level 65 \"Walls\" code=1 style=3\n"
                       "level 66 \"Doors\" code=7 style=12\n"
                       "level 67 \"Lost\" code=9 style=30\n"
                       "linestyle 12 \"DashDot\"\n"
                       "end\n";
    std::u16string path = (temp.path() / "main.dgn").u16string();
    ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
    std::u16string libraries = (temp.path() / "lib.dgnlib").u16string();
    // Has to be set before the look-ups, as this variable is how the host finds lib.dgnlib.
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", libraries.c_str(), CFGLEVEL_User), SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();

    struct Case
    {
        const char16_t* style;
        int level;
        const char* shown;
        int status;
    };
    // A number in front of ByLevel or ByCell in the input does not count: "(5) ByLevel" on level
    // 66 gives DashDot, from the level's own style 12. When the level or its style name can't be
    // found, the plain word is still written along with the error status.
    const Case cases[] = {
        {u"ByLevel", 64, "(0) ByLevel", 0},
        {u"ByLevel", 65, "(3) ByLevel", 0},
        {u"(5) ByLevel", 66, "DashDot  ByLevel", 0},
        {u"ByLevel", 70, "LibDash  ByLevel", 0},  // named by the library that holds the level
        {u"ByLevel", 67, "ByLevel", 0x8000},      // a style no file names
        {u"ByLevel", 99, "ByLevel", 0x8000},      // no such level
        {u"(2) ByCell", 65, "ByCell", 0},
        {u"DashDot", 65, "DashDot", 0},
    };
    for (const Case& c : cases) {
        // The buffer starts as "x", which no row expects, so each row proves that the call wrote
        // its text.
        char out[COMSYMB_STYLE_TEXT_SIZE] = "x";
        EXPECT_EQ(comSymb_getStyleAsMSString(out, c.style, c.level, model), c.status) << utf8(c.style) << c.level;
        EXPECT_STREQ(out, c.shown) << utf8(c.style) << " on level " << c.level;
    }
    // Without a style text the call fails before touching the buffer, unlike the unresolved
    // ByLevel rows above.
    char out[COMSYMB_STYLE_TEXT_SIZE] = "kept";
    EXPECT_EQ(comSymb_getStyleAsMSString(out, nullptr, 65, model), 0x8000);
    EXPECT_STREQ(out, "kept");
    // The variable and the active model are host state, so they are cleared here to keep them from
    // later tests in the same program.
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
    dgnhost_resetActiveModel();
}
}  // namespace
