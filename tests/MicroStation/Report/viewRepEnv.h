// The report viewer's tests' surroundings on top of the report run fixture:
// the plug-in's resources and hooks, the published settings record, a report
// run on the stand-in design (two matched and two unmatched lines) and the
// viewer opened as the user opens it; what the list shows, row by row.
#pragma once
#include "reportRunEnv.h"

#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msWindow.h"
#include "report.h"
#include "reportCmd.h"
#include "tlDB.h"
#include "viewRep.h"
#include "viewRepCmd.h"

namespace viewrep {

using testSupport::utf8;

struct Viewer : reportrun::Fixture
{
    MSDialog* dialog = nullptr;

    void SetUp() override
    {
        reportrun::Fixture::SetUp();
        openResources();
        mainHooks_publishHooks();
        settingsTable_register();
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        gSettings.dialog.viewReport.iLastDialogWidth = 0;
        gSettings.dialog.viewReport.iLastDialogHeight = 0;
        gSettings.dialog.report.options.biDisplayIcons = 1;
        // The kinds' queries as the start-up defaults give them.
        REPORT_SQL_QUERIES& q = gSettings.dialog.report.sqlQuery;
        for (char* query : {q.cInfoA, q.cDesignA, q.cAllErrorsA, q.cErrorSummaryA, q.cFeatureSummaryA, q.cWatermarksA,
                            q.cSearchReplaceA, q.cMatchListA, q.cMatchSummaryA})
            report_defaultSQL(query);
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
    }
    void TearDown() override
    {
        if (MSDialog* open = mdlDialog_find(VIEWREP_DIALOG_ID, nullptr))
            mdlDialog_close(open);
        mdlCExpression_symbolRemove(nullptr, "gSettings");
        dgnhost_dropTaskDialogHooks(mdlSystem_getCurrTaskID());
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        reportrun::Fixture::TearDown();
    }
    // Runs the report on the design as the user does, silently.
    void runReport()
    {
        ASSERT_EQ(cmd_trelvamond_report_generate(u"silent"), 0);
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
    }
    // The key-ins the viewer queued, in order, as numbers; the queue empties.
    std::vector<UInt32> takeQueued()
    {
        std::vector<UInt32> numbers;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            numbers.push_back(static_cast<UInt32>(dgnhost_getQueuedCommand(i)->commandNumber));
        dgnhost_clearCommandQueue();
        return numbers;
    }
    // Opens the viewer and runs what it queued (selecting the kind queues
    // the submit).
    MSDialog* openViewer()
    {
        viewRepCmd_open(u"");
        dialog = mdlDialog_find(VIEWREP_DIALOG_ID, nullptr);
        runQueued();
        return dialog;
    }
    // Runs the viewer's queued key-ins as the host does.
    void runQueued()
    {
        for (int guard = 0; guard < 10 && dgnhost_commandQueueCount() > 0; ++guard) {
            std::vector<UInt32> numbers = takeQueued();
            for (UInt32 number : numbers) {
                if (number == VIEWREPCMD_SUBMIT)
                    viewRepCmd_submit(u"");
                else if (number == VIEWREPCMD_SELECT_REPORT_TYPE)
                    viewRepCmd_selectReportType(u"");
            }
        }
    }
    // Shows a kind as the user does: its radio button, then the queued
    // key-ins.
    void choose(int radioButton)
    {
        ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_RadioButton, radioButton, u"1"), SUCCESS);
        runQueued();
    }
    RawItemHdr* list() { return dgnhost_findItem(dialog, DITEM_ListBox, VIEWREP_LIST_ID); }
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        for (int c = 0; c < mdlDialog_listBoxGetNColumns(list()); ++c) {
            const WChar* title = nullptr;
            mdlDialog_listBoxGetColInfo(nullptr, &title, list(), c);
            out.push_back(utf8(title ? title : u""));
        }
        return out;
    }
    // Each row as its cells' texts joined by "|".
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        ListModel* model = mdlDialog_listBoxGetListModelP(list());
        for (int r = 0; model && r < mdlListModel_getRowCount(model); ++r)
            out.push_back(row(r));
        return out;
    }
    std::string row(int r)
    {
        ListModel* model = mdlDialog_listBoxGetListModelP(list());
        std::string text;
        for (int c = 0; c < mdlListModel_getColumnCount(model); ++c) {
            const WChar* shown = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, c), &shown);
            text += (c ? "|" : "") + utf8(shown ? shown : u"");
        }
        return text;
    }
    int icon(int r, int c)
    {
        UInt32 type = 0;
        int id = 0;
        mdlListCell_getIcon(mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), r, c), &type, &id);
        return id;
    }
    std::vector<std::string> messageCentre()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageCenterCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageCenterEntry(i)->brief.c_str()));
        return out;
    }
    std::string title()
    {
        WChar text[512] = {};
        mdlWindow_titleGet(text, 511, dialog);
        return utf8(text);
    }
};

}  // namespace viewrep
