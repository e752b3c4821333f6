// A drafting session inside the test program: a design file with a few
// levels open as the active model, a loaded feature tree built in code,
// the host's input, boxes, command queue and state word reset.
#pragma once
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "draft.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "tlDialogMsgBox.h"

namespace draftTest {
using testSupport::utf8;
using testSupport::wide;

// Gives each test a newly written design file as the active model, an empty feature tree that root
// and gSettings.featureTableRoot both point to, and a host with no input, boxes or queued
// commands. Tests grow the tree with add(), adjust the returned record's settings, run the
// drafting code and read its effects back through keyins(), boxes() and queuedCommands(). SetUp
// zeroes the whole settings record, so a derived fixture must call it before making settings of
// its own. TearDown goes the other way: dialogs close while the model and tree still exist, and
// the tree is destroyed last.
class DraftSession : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"draft"};
    std::string path = temp.str() + "/model.dgn.txt";
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    // Shared by the tests of a suite: opened once before the first and closed after the last. It
    // returns to null because the next suite built on this fixture opens the file again into the
    // same variable.
    static inline RscFileHandle s_rsc = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    void SetUp() override
    {
        // Must come before the memset, which would wipe the pointer to a list that is still
        // loaded.
        featureTable_destroyList(&gSettings.featureTableRoot);
        std::memset(&gSettings, 0, sizeof(gSettings));
        gSettings.bGraphicsMode = 1;
        // The memset leaves 0 here, so the display scale is put back to 1 before any test runs.
        gSettings.dialog.draft.dByRangesDisplayScale = 1.0;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened as a design. The level named "12" has code 30, which lets
        // tests tell a match by name from a match by code.
        std::ofstream(path) << "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=1\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n"
                               "level 65 \"Walls\" code=12\n"
                               "level 66 \"12\" code=30\n"
                               "level 67 \"My Level\" code=15\n"
                               "level 68 \"Roads\" code=40\n"
                               "end\n";
        ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(wide(path).c_str(), nullptr, false)) << utf8(dgnhost_lastFileError());
        root = featureTable_createList(u"Roads");
        gSettings.featureTableRoot = root;
        // Cleared after the file is opened and the tree is built, so that a test counts only what
        // it causes itself.
        dgnhost_clearInput();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        dgnhost_resetTcb();
    }
    void TearDown() override
    {
        draftDialog_close(nullptr, false);
        mdlSelect_freeAll();
        tlDialogMsgBox_closeAll();
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        dgnhost_clearInput();
        dgnhost_clearCommandQueue();
        dgnhost_resetTcb();
        // The settings let go of the tree before it is destroyed, so they never hold a pointer to
        // freed records.
        gSettings.featureTableRoot = nullptr;
        featureTable_destroyList(&root);
    }

    // Adds a feature (or group, with FEATURE_FLAG_GROUP) under a group.
    TLLIB_SYMBOLOGYFEATURE* add(TLLIB_SYMBOLOGYFEATURE* under, const char* name, uint32_t flags = 0,
                                int type = FEATURE_TYPE_LINEAR, const char* keyin = "")
    {
        TLLIB_SYMBOLOGYDIALOG body;
        // Zeroing first and copying one byte less than the field keeps both texts terminated; a
        // longer name or key-in is cut.
        std::memset(&body, 0, sizeof(body));
        std::strncpy(body.name, name, sizeof(body.name) - 1);
        std::strncpy(body.keyin, keyin, sizeof(body.keyin) - 1);
        body.featureType = type;
        // A null group puts the feature directly under the root.
        TLLIB_SYMBOLOGYFEATURE* record = feature_addNewUnderFeature(root, &body, under ? under : root, flags);
        // Numbers the list again after each addition, so that a test can use the id of the
        // returned record at once.
        featureTable_addListIds(root);
        return record;
    }

    // The key-ins sent, in order.
    static std::vector<std::string> keyins()
    {
        std::vector<std::string> out;
        // Records of other kinds are left out, so an index in the result equals the host's record
        // index only while the input holds nothing but key-ins.
        for (int i = 0; i < dgnhost_inputRecordCount(); ++i)
            if (const InputQueueRecord* r = dgnhost_getInputRecord(i); r && r->kind == INPUTENTRY_Keyin)
                out.push_back(utf8(r->keyin));
        return out;
    }
    static std::vector<std::string> boxes()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return out;
    }
    static std::vector<std::pair<UInt64, std::string>> queuedCommands()
    {
        std::vector<std::pair<UInt64, std::string>> out;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            if (const CommandQueueRecord* c = dgnhost_getQueuedCommand(i))
                out.emplace_back(c->commandNumber, utf8(c->argument));
        return out;
    }
    static bool isQueued(UInt64 command)
    {
        for (const auto& c : queuedCommands())
            if (c.first == command)
                return true;
        return false;
    }
};
}  // namespace draftTest
