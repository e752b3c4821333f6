// The users fixture with the application's resource file open, the
// plug-in's hooks published and a standards folder: standard "Example"
// with the native disciplines "Roads" and "Roadways" (each with a
// configuration file beside its folder).
#pragma once
#include <filesystem>
#include <fstream>

#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueueDriver.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlStringDynamic.h"
#include "usersDialog.h"
#include "usersFixture.h"

// Tests that open dialogs derive from this class. The resource file, the published symbol and the
// global gSettings outlive a single test, so TearDown undoes here what UsersFixture does not know
// of, and calls the base last.
class DialogFixture : public UsersFixture
{
protected:
    RscFileHandle rsc = nullptr;

    void SetUp() override
    {
        UsersFixture::SetUp();
        dgnhost_resetDialogs();
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        ASSERT_EQ(settingsTable_register(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        mainHooks_publishHooks();
        usersDialog_setPasswordIterations(USERSPASSWORD_MIN_ITERATIONS);
        for (const char* discipline : {"Roads", "Roadways"}) {
            std::filesystem::create_directories(disciplines() / discipline);
            std::ofstream(disciplines() / (std::string(discipline) + ".cfg")) << "# " << discipline << "\n";
        }
        // The folder is stored with a closing slash. The byte count is two per UTF-16 unit and
        // takes in the terminator: a string of 10 units copies 22 bytes.
        std::u16string standards = testSupport::wide((dir.path() / "Standards").string() + "/");
        std::memcpy(gSettings.sStandardsDir, standards.c_str(), (standards.size() + 1) * 2);
        // The standard's name stays a variable reference inside the value, so the folder follows
        // the current standard. With the name "Example" it is the folder that disciplines()
        // returns.
        define("_TRELVAMOND_DISCIPLINES_DIR",
               (dir.path() / "Standards").string() + "/$(TRELVAMOND_STANDARD_NAME)/Disciplines/");
        gSettings.config.bDisciplinesEnabled = 1;
        gSettings.config.bDatabasesEnabled = 1;
        std::strcpy(gSettings.cStandardA, "Example");
        gSettings.Type = StorageMode_Native;
    }

    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        // These two strings are heap memory held by the global settings, so they are freed before
        // the base class ends the test.
        tlStringDynamic_free(&gSettings.config.lists.pFileDsnDir);
        tlStringDynamic_free(&gSettings.config.lists.pReportFileDsnDir);
        UsersFixture::TearDown();
    }

    // The users file written and read as start-up reads it.
    void users(const std::vector<UserProfile>& list)
    {
        writeUsers(list);
        // A failed assertion leaves only this helper, not the calling test, which runs on with
        // whatever was read.
        ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    }

    // The marker text tells an undefined variable from one defined as empty. The value comes back
    // raw.
    static std::u16string variableOf(const char16_t* name)
    {
        WString value;
        if (msCfgVar_getRaw(name, &value, nullptr, nullptr) != SUCCESS)
            return u"<undefined>";
        return value;
    }

    std::filesystem::path disciplines() const { return dir.path() / "Standards" / "Example" / "Disciplines"; }

    // A null model gives an empty list. A cell without text gives an empty string, so an index in
    // the result is still the row number.
    static std::vector<std::u16string> rowNames(ListModel* model, int column = 0)
    {
        std::vector<std::u16string> names;
        for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
            names.push_back(text ? text : u"");
        }
        return names;
    }

    // The numbers come in queue order, and the queue is only read, so a test that counts anew has
    // to clear it first.
    static std::vector<UInt64> queuedCommands()
    {
        std::vector<UInt64> all;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            all.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        return all;
    }
};
