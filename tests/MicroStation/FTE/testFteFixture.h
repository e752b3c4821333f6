// The feature table editor open headless over one loaded table "Roads"
// (features Kerbs, Lane, Verge), for the editor tools' tests.
#pragma once
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlList.h"

// Feature names from the first feature on as an outline: one a line,
// indented two blanks per level, in list order.
inline std::string featureOutline(const TLLIB_SYMBOLOGYFEATURE* first)
{
    std::string out;
    struct Walk
    {
        static void run(const TLLIB_SYMBOLOGYFEATURE* f, int depth, std::string& out)
        {
            for (; f; f = f->next) {
                out += std::string(size_t(depth) * 2, ' ') + f->settings.name + "\n";
                run(f->firstChild, depth + 1, out);
            }
        }
    };
    Walk::run(first, 0, out);
    return out;
}

// The loaded tables as an outline.
inline std::string featureTreeOutline() { return featureOutline(gSettings.featureTableRoot); }

// The features of a dictionary file as an outline; empty when the file
// cannot be read.
inline std::string dictionaryTree(const std::filesystem::path& file)
{
    TLLIB_SYMBOLOGYFEATURE* read = featureTable_createList(u"Read");
    std::string out;
    if (std::filesystem::exists(file) &&
        fDict_loadDictionary(read, 0, testSupport::wide(file.string()).c_str(), 0, 0, 0) == 0)
        out = featureOutline(read->firstChild);
    featureTable_destroyList(&read);
    return out;
}

// The texts of the message boxes shown so far, in order.
inline std::vector<std::string> boxTexts()
{
    std::vector<std::string> out;
    for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
        out.push_back(testSupport::utf8(dgnhost_getMessageBox(i)->text));
    return out;
}

// Links a table after the loaded ones (or makes it the first) and numbers
// the features of them all.
inline void fteTest_appendTable(TLLIB_SYMBOLOGYFEATURE* table)
{
    if (!gSettings.featureTableRoot)
        gSettings.featureTableRoot = table;
    else {
        TLLIB_SYMBOLOGYFEATURE* last = gSettings.featureTableRoot;
        while (last->next)
            last = last->next;
        last->next = table;
        table->prev = last;
    }
    featureTable_addListIds(gSettings.featureTableRoot);
}

// A design file whose file holds two item-type libraries, Water (Pipe:
// Double Diameter, Integer[] Sizes) and A.B (Door: String Maker), with one
// model and its Default level; more lines (fonts, say) go before its end.
inline std::string designWithItemTypeLibraries(const std::string& moreLines)
{
    return "dgnhost design file 1\n"
           "file kind=design p.itemtypelib.1=\"Water\" p.itemtypelib.1.1=\"Pipe\" "
           "p.itemtypelib.1.1.1=\"Double Diameter\" "
           "p.itemtypelib.1.1.2=\"Integer[] Sizes\" "
           "p.itemtypelib.2=\"A.B\" p.itemtypelib.2.1=\"Door\" "
           "p.itemtypelib.2.1.1=\"String Maker\"\n"
           "model 0 \"Default\" type=design 3d=0\n"
           "level 64 \"Default\" code=0\n" +
           moreLines + "end\n";
}

// Opens the plug-in's resources and publishes its settings table, settings
// and hooks, as loading the plug-in does; for a test's SetUp through
// ASSERT_NO_FATAL_FAILURE.
inline void fteTest_openPlugin(RscFileHandle& rsc)
{
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    mainHooks_publishHooks();
}

struct FteEditorFixture : ::testing::Test
{
    RscFileHandle rsc = nullptr;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    MSDialog* editor = nullptr;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearScript();
        dgnhost_clearCommandQueue();
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        gSettings.storageMode = StorageMode_Database;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "end\n",
                                         nullptr),
                  0);
        root = featureTable_createList(u"Roads");
        root->flags |= FEATURE_FLAG_FOLDER_OPEN;
        for (const char* name : {"Kerbs", "Lane", "Verge"}) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", name);
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(root, &body, root, 0);
        }
        gSettings.featureTableRoot = root;
        featureTable_addListIds(gSettings.featureTableRoot);
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", "Roads");
        info.root = root;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        fteDialog_setOpenedReadOnly(false);
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        if (MSDialog* open = fteDialog_getDBP())
            mdlDialog_close(open);
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        dgnhost_clearCommandQueue();
        mdlResource_closeFile(rsc);
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.featureTableUndoCopy);
        tlList_destroy(&gSettings.featureTableInfoList);
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Rows: 0 Roads, 1 Kerbs, 2 Lane, 3 Verge.
    void select(int row) { ASSERT_EQ(dgnhost_selectListRows(editor, FTEDIALOG_LISTBOX, {row}), SUCCESS); }
    TLLIB_SYMBOLOGYFEATURE* feature(int row) const
    {
        TLLIB_SYMBOLOGYFEATURE* f = root->firstChild;
        for (int i = 1; f && i < row; ++i)
            f = f->next;
        return f;
    }
    // The row's feature selected and its option dialog opened.
    MSDialog* openOptions(int row)
    {
        select(row);
        fteDialog_showOptions();
        return fteDialog_getFeatureOptions(nullptr);
    }
    static std::vector<UInt64> queuedCommands()
    {
        std::vector<UInt64> out;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            out.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        return out;
    }
};
