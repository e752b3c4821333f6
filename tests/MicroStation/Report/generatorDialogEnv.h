// The report generator dialog's tests' surroundings on top of the report
// run fixture: the plug-in's resources and hooks, the published settings
// record, two reporting data sources and one report output folder, the
// discipline's one feature table (loaded without asking) and an active
// design; the dialog opened as the user opens it.
#pragma once
#include "reportRunEnv.h"

#include <fstream>

#include "fDict.h"
#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msWindow.h"
#include "reportCmd.h"
#include "reportDialog.h"
#include "reportHooks.h"
#include "reportHooksDialog.h"
#include "tlTChar.h"

namespace generatordialog {

using testSupport::utf8;

struct GeneratorDialog : reportrun::Fixture
{
    std::u16string dsnPattern;
    MSDialog* dialog = nullptr;

    void SetUp() override
    {
        reportrun::Fixture::SetUp();
        openResources();
        mainHooks_publishHooks();
        // The items reach the record's fields through its published type.
        settingsTable_register();
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        gSettings.dialog.report.iLastDialogWidth = 0;
        gSettings.dialog.report.iLastDialogHeight = 0;
        gSettings.dialog.report.iType = StorageMode_Database;
        gSettings.dialog.report.cDatabaseNameA[0] = 0;
        // Two reporting data sources and one report output folder.
        std::filesystem::create_directories(temp / "dsn");
        for (const char* name : {"Weekly Reports", "Other"})
            std::ofstream(temp / "dsn" / (std::string(name) + ".dsn"))
                << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << (temp / (std::string(name) + ".db")).string() << "\n";
        dsnPattern = (temp / "dsn" / "*.dsn").u16string();
        gSettings.config.lists.pReportFileDsnDir = dsnPattern.data();
        std::filesystem::create_directories(temp / "Reports" / "Roads");
        gSettings.config.bDisciplinesEnabled = 1;
        // The discipline's one feature table, which the dialog loads without
        // asking, and an active design.
        std::filesystem::create_directories(temp / "Disciplines" / "Roadways");
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cVersionA, "1.0");
        info.root = table;
        ASSERT_EQ(0, fDict_saveDictionary(&info, (temp / "Disciplines" / "Roadways" / "Roads.dict").u16string().c_str(),
                                          "Kelvra", 4));
        std::strcpy(gSettings.Discipline, "Roadways");
        std::u16string disciplines = (temp / "Disciplines").u16string();
        tlTChar_copyN(gSettings.config.sDisciplinesDir, disciplines.c_str(), 255);
        gSettings.storageMode = StorageMode_Native;
        openRoadsAndWalls();
        dgnhost_clearCommandQueue();
    }
    void TearDown() override
    {
        if (MSDialog* open = mdlDialog_find(REPORTDIALOG_ID, nullptr))
            mdlDialog_close(open);
        gSettings.config.lists.pReportFileDsnDir = nullptr;
        mdlCExpression_symbolRemove(nullptr, "gSettings");
        // The hooks go with the test: later tests run dialogs without them.
        dgnhost_dropTaskDialogHooks(mdlSystem_getCurrTaskID());
        reportDialog_setClipFlag(false);
        dgnhost_clearCommandQueue();
        reportrun::Fixture::TearDown();
    }
    MSDialog* open()
    {
        cmd_trelvamond_report(u"");
        dialog = mdlDialog_find(REPORTDIALOG_ID, nullptr);
        return dialog;
    }
    int width() const { return dialog->extent.corner.x - dialog->extent.origin.x; }
    int height() const { return dialog->extent.corner.y - dialog->extent.origin.y; }
    // The item of that id in the dialog or the tab page.
    static RawItemHdr* item(MSDialog* owner, int id)
    {
        for (DialogItem* i : owner->items)
            if (i->id == id)
                return i->rawItemP;
        return nullptr;
    }
    MSDialog* page(int pageId)
    {
        RawItemHdr* tabs = item(dialog, REPORTDIALOG_TABS_ID);
        for (int i = 0; i < mdlDialog_tabPageListGetNPages(tabs); ++i)
            if (mdlDialog_tabPageListGetPageByIndex(tabs, i)->dialogId == pageId)
                return mdlDialog_tabPageListGetPageByIndex(tabs, i);
        return nullptr;
    }
    void showPage(int index)
    {
        ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_TabPageList, REPORTDIALOG_TABS_ID,
                                       testSupport::wide(std::to_string(index)).c_str()),
                  SUCCESS);
    }
    std::vector<std::string> outputFolderRows()
    {
        ListModel* model = mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, 38006));
        std::vector<std::string> rows;
        for (int r = 0; model && r < mdlListModel_getRowCount(model); ++r) {
            const WChar* name = nullptr;
            const WChar* storage = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 0), &name);
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 1), &storage);
            rows.push_back(utf8(name ? name : u"") + "|" + utf8(storage ? storage : u""));
        }
        return rows;
    }
};

}  // namespace generatordialog
