// What the import tests share: the plug-in's resources opened for a suite,
// a logged-in user allowed to change the standard with an empty loaded table
// ("Roads") to import into, the host and settings put back after each test,
// and the loaded table drawn as text for comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace importFixture {

// For SetUpTestSuite (wrap in ASSERT_NO_FATAL_FAILURE): the resource file
// opened, the settings table registered and gSettings published to
// expressions, as the dialogs need them.
inline void openResources(RscFileHandle& rsc)
{
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
}

inline void closeResources(RscFileHandle& rsc)
{
    mdlResource_closeFile(rsc);
    rsc = nullptr;
}

// Dialogs, the loaded tables, the settings record and message boxes put back.
inline void reset()
{
    dgnhost_resetDialogs();
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::memset(&gSettings, 0, sizeof(gSettings));
    dgnhost_clearMessageBoxes();
}

// A discipline login with the right to change the standard, and an empty
// loaded table "Roads".
inline void loginWithTable()
{
    gSettings.biDisciplineLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
}

// Writes the text as the file of that name in the folder and returns its path.
inline std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name,
                                       const std::string& text)
{
    std::filesystem::path file = dir / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// The loaded table below its root: one line an entry, two blanks per level,
// groups marked "+".
inline std::string tree(const TLLIB_SYMBOLOGYFEATURE* first = nullptr, int depth = 0)
{
    if (!first && depth == 0)
        first = gSettings.featureTableRoot->firstChild;
    std::string out;
    for (const TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + (feature_isGroup(f) ? "+" : "") + f->settings.name +
               "\n";
        out += tree(f->firstChild, depth + 1);
    }
    return out;
}

}  // namespace importFixture
