// The report generator dialog (32) as the user opens and uses it: its
// sizes, the reporting right, the reporting sources of its combo boxes, the
// prompt and clip key-ins with their menu marks, and the refresh of the two
// batch pages.
#include "generatorDialogEnv.h"

#include "ftmKeyin.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDrop.h"
#include "mdlFileDropDriver.h"
#include "msDialogDriver.h"
#include "repFile.h"
#include "reportDialog.h"
#include "reportNames.h"

using generatordialog::GeneratorDialog;
using testSupport::utf8;

namespace {

// The tests open the dialog through the fixture, act on it as a user would by way of the simulated
// host, and then check the global settings, the items shown, the menu marks and the queued
// commands. The settings and the dialog mirror each other: picking or typing changes the settings,
// while a setting changed from outside shows only after reportDialog_update or a key-in that
// refreshes the dialog. This first test follows the size, which closing the dialog must not lose.
TEST_F(GeneratorDialog, TheFirstOpeningUsesItsFirstSizeAndAResizeIsRaisedToTheMinimum)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(utf8(dialog->title.c_str()), "Design Files: Report");
    // The first width of 336 is below the minimum of 354 used further down. The minimum is applied
    // when the dialog is resized, not when it opens.
    EXPECT_EQ(width(), mdlDialog_toPixels(dialog, 336));
    EXPECT_EQ(height(), mdlDialog_toPixels(dialog, 360));
    // Width and height are limited separately: 100 is raised to the minimum while 900 is kept, and
    // in the second resize it is the other way round.
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 900), SUCCESS);
    EXPECT_EQ(width(), mdlDialog_toPixels(dialog, 354));
    EXPECT_EQ(height(), 900);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 1000, 10), SUCCESS);
    EXPECT_EQ(width(), 1000);
    EXPECT_EQ(height(), mdlDialog_toPixels(dialog, 348));
    // The size is remembered for the next opening.
    EXPECT_EQ(gSettings.dialog.report.iLastDialogWidth, 1000);
    EXPECT_EQ(gSettings.dialog.report.iLastDialogHeight, mdlDialog_toPixels(dialog, 348));
    mdlDialog_close(dialog);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(width(), 1000);
}

TEST_F(GeneratorDialog, OnlyCancelClosesItAndFilesMayBeDroppedWhileItIsOpen)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(dgnhost_isFileDropRegistered());
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34030), SUCCESS);  // queues the report run
    // The button only queues the run, so the dialog has to be still there for the run to use.
    EXPECT_EQ(mdlDialog_find(REPORTDIALOG_ID, nullptr), dialog);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34037), SUCCESS);
    EXPECT_EQ(mdlDialog_find(REPORTDIALOG_ID, nullptr), nullptr);
    // The file drop must end with the dialog, or dropped files would be sent to one that is gone.
    EXPECT_FALSE(dgnhost_isFileDropRegistered());
}

TEST_F(GeneratorDialog, TheDesignFileListGoesWithItsListBox)
{
    // Opening builds the list of the active model and shows it; closing the
    // dialog destroys the list and forgets it, so a later run starts afresh.
    ASSERT_NE(open(), nullptr);
    StringList* shown = nullptr;
    ASSERT_EQ(reportDialog_getItems(nullptr, nullptr, &shown), 0);
    EXPECT_NE(shown, nullptr);
    // The list box and the settings share one list, not two copies. That is why closing the dialog
    // has to clear the pointer in the settings as well.
    EXPECT_EQ(gSettings.DesignFileList, shown);
    ASSERT_EQ(mdlDialog_close(dialog), SUCCESS);
    EXPECT_EQ(gSettings.DesignFileList, nullptr);
}

TEST_F(GeneratorDialog, WithoutTheReportingRightItDoesNotOpen)
{
    // Assigned and not added, so the reporting right set up by the fixture is gone.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    EXPECT_EQ(open(), nullptr);
    std::vector<std::string> texts = boxTexts();
    // One message and no more: the refusal must not be followed by complaints from a dialog that
    // is half built.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "WARNING: You do not currently have the required 'Create Reports' privilege.\n\nContact your "
                        "Trelvamond Server Administrator to be granted this privilege.");
}

TEST_F(GeneratorDialog, WithNoSourceYetItOpensOnTheFirstDataSource)
{
    // With no name set, the first data source is taken, although the native folder "Roads" could
    // be chosen too.
    ASSERT_NE(open(), nullptr);
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Other");
    EXPECT_EQ(gSettings.dialog.report.iType, StorageMode_Database);
    // A user who is no administrator gets "[New...]" but no "[Edit...]".
    EXPECT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "Roads|Native"}));
}

TEST_F(GeneratorDialog, ALockedReportingSourceIsTakenAndCannotBeChanged)
{
    // The administrator right would normally bring both "[New...]" and "[Edit...]", so their
    // absence below is due to the lock. The rights are added to those the fixture gives, since the
    // dialog needs the reporting right to open.
    gSettings.userProfile.privileges |= USERPRIV_LOCK_REPORT_DATABASE | USERPRIV_ADMINISTRATOR;
    std::strcpy(gSettings.userProfile.lockedReportDatabase, "Weekly Reports");
    // A different source is set beforehand, to show that the locked one wins over the user's last
    // choice.
    std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Other");
    ASSERT_NE(open(), nullptr);
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Weekly Reports");
    EXPECT_EQ(gSettings.dialog.report.iType, StorageMode_Database);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, 38005)->enabled);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, 38006)->enabled);
    // Nothing to pick that would change it.
    EXPECT_EQ(outputFolderRows(), (std::vector<std::string>{"Roads|Native"}));
}

TEST_F(GeneratorDialog, EditKeepsTheSourceAndOpensTheDisciplineManagerForAnAdministrator)
{
    gSettings.userProfile.privileges |= USERPRIV_ADMINISTRATOR;
    std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Weekly Reports");
    ASSERT_NE(open(), nullptr);
    // This order gives the positions picked below: 0 is new, 1 is edit and 2 is the folder.
    ASSERT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "[Edit...]|", "Roads|Native"}));
    // Commands queued while the dialog opened would spoil the count of one.
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 1), SUCCESS);
    // The edit row is an action and not a source. Picking it must leave the name alone, or the
    // next report would go to a source called "[Edit...]".
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Weekly Reports");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03150100u);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument, u"REPORT");

    // Picking an output folder makes it the native source.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 2), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Roads");
    EXPECT_EQ(gSettings.dialog.report.iType, StorageMode_Native);
}

TEST_F(GeneratorDialog, NewAsksForAnOutputFolderAndAppendsItAsNative)
{
    std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Weekly Reports");
    ASSERT_NE(open(), nullptr);
    // The answers are scripted before the entry is picked, because the pick itself asks for the
    // folder name and needs its answer before it returns.
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"Monthly");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 0), SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Reports" / "Monthly"));
    // The new folder goes to the end and is not sorted in, which would put it before "Roads".
    EXPECT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "Roads|Native", "Monthly|Native"}));
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Monthly");
    EXPECT_EQ(gSettings.dialog.report.iType, StorageMode_Native);
}

TEST_F(GeneratorDialog, EachPromptKeyinFlipsOneFlagAndItsMenuMark)
{
    ASSERT_NE(open(), nullptr);
    struct Case
    {
        int (*keyin)(const TChar*);
        // A pointer to a member lets one loop set and read a different flag for each key-in.
        int32_t ReportPromptFlags::*flag;
        int menuItem;
    };
    using P = ReportPromptFlags;
    const Case cases[] = {
        {cmd_trelvamond_report_prompt_continue, &P::iBatchCommandPrompt, 32721},
        {cmd_trelvamond_report_prompt_overwritewms, &P::iOverwriteWatermarks, 32722},
        {cmd_trelvamond_report_prompt_overwritereport, &P::iOverwriteExistReport, 32723},
        {cmd_trelvamond_report_prompt_multimarkers, &P::iMultipleMarkers, 32724},
        {cmd_trelvamond_report_prompt_multiwms, &P::iMultipleWatermarks, 32725},
        {cmd_trelvamond_report_prompt_differingwmsettings, &P::iDifferingWMSettings, 32726},
        {cmd_trelvamond_report_prompt_differingfeaturetables, &P::iDifferingFeatureTables, 32727},
        {cmd_trelvamond_report_prompt_georeferences, &P::iGeoreferencedModels, 32728},
        {cmd_trelvamond_report_prompt_differingrefnestlevel, &P::iDifferingNestingLevel, 32729},
        {cmd_trelvamond_report_prompt_maxloggable, &P::iMaxLoggableErrors, 32730},
        {cmd_trelvamond_report_prompt_reflimitexceeded, &P::iExceeded255Refs, 32731},
        {cmd_trelvamond_report_prompt_scanperioddefined, &P::iScanPeriodDefined, 32735},
    };
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(REPORTDIALOG_ID);
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, REPORTDIALOG_MENU_PROMPTS);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuItem);
        // A copy, not a reference: the expected state is worked out from the values before the
        // key-in ran.
        ReportPromptFlags before = gSettings.dialog.prompts.disabled;
        c.keyin(u"");
        ReportPromptFlags expected = before;
        // Only the flag of this case is flipped in the copy. Comparing the whole structure then
        // also catches a key-in that changes a second flag.
        expected.*c.flag = before.*c.flag ? 0 : 1;
        EXPECT_EQ(std::memcmp(&expected, &gSettings.dialog.prompts.disabled, sizeof expected), 0);
        // Every item's mark shows its own flag.
        for (const Case& other : cases)
            EXPECT_EQ(mdlDialog_menuFindItem(menu, other.menuItem)->mark,
                      gSettings.dialog.prompts.disabled.*other.flag ? MENUMARK_Checked : MENUMARK_Off);
    }

    DialogMenu* options = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, REPORTDIALOG_MENU_OPTIONS);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(mdlDialog_menuFindItem(options, 32810)->mark, MENUMARK_Off);
    // The clip flag is read through a function and not from the prompt flags. Two calls bring both
    // the flag's mark and the state back to off.
    reportCmd_toggleClipFlag(u"");
    EXPECT_TRUE(reportDialog_clipFlag());
    EXPECT_EQ(mdlDialog_menuFindItem(options, 32810)->mark, MENUMARK_Checked);
    reportCmd_toggleClipFlag(u"");
    EXPECT_EQ(mdlDialog_menuFindItem(options, 32810)->mark, MENUMARK_Off);
}

TEST_F(GeneratorDialog, AnImportOnTheSearchPageDisablesTheDesignFileList)
{
    ASSERT_NE(open(), nullptr);
    showPage(3);
    BATCH_COMMAND_SETTINGS& c = gSettings.dialog.batchProcess.commands;
    // The import, 6, comes first, so the next two rounds also show that the items are enabled
    // again and do not stay off.
    for (int action : {6, 0, 3}) {
        SCOPED_TRACE(action);
        c.iSearchForAction = action;
        // The setting is written directly, without the dialog being told, so the items change only
        // with this call.
        reportDialog_update();
        for (int id : {39056, 39057, 39060, 39061, REPORTHOOKS_LIST_ID})
            EXPECT_EQ(item(dialog, id)->enabled, action != 6) << id;
    }
    // A search for text offers no output to a file.
    c.iSearchForAction = 0;
    // A choice that does not go with a text search is not kept: the update replaces 7 with 2 in
    // the settings themselves, so a run cannot use the old value.
    c.iReplaceWithAction = 7;
    reportDialog_update();
    EXPECT_EQ(c.iReplaceWithAction, 2);
    EXPECT_FALSE(item(page(REPORTDIALOG_PAGE_SEARCH), 37091)->options[1].enabled);
}

TEST_F(GeneratorDialog, TheToolsPageLabelsItsValueByTheCommandType)
{
    ASSERT_NE(open(), nullptr);
    showPage(1);
    BATCH_COMMAND_SETTINGS& c = gSettings.dialog.batchProcess.commands;
    struct Case
    {
        int type;
        const char* value;
        const char* label;
        bool valueShown, browseShown, processEnabled;
    };
    // Types 0 and 7 have no value yet and cannot be processed. Type 1 is just as empty but can be,
    // since its value is hidden and none is needed. The browse button appears for tables and
    // key-in files, which can be picked, and not for a macro or a scale.
    for (const Case& k :
         {Case{4, "Roads", "Feature Tables:", true, true, true}, Case{8, "MyMacro", "VBA Macro:", true, false, true},
          Case{0, "", "Drawing Scale:", true, false, false}, Case{7, "", "Key-in File:", true, true, false},
          Case{1, "", "Key-in File:", false, false, true}}) {
        SCOPED_TRACE(k.type);
        c.iCommandType = k.type;
        std::strcpy(c.cCommandFileA, k.value);
        reportDialog_update();
        MSDialog* tools = page(REPORTDIALOG_PAGE_TOOLS);
        EXPECT_EQ(utf8(item(tools, 36390)->label.c_str()), k.label);
        EXPECT_EQ(item(tools, 36390)->visible, k.valueShown);
        EXPECT_EQ(item(tools, 34116)->visible, k.browseShown);
        EXPECT_EQ(item(tools, 34118)->enabled, k.processEnabled);
    }
}

TEST_F(GeneratorDialog, TheSqlQueriesDialogShowsTheNineQueriesAndOpensOnce)
{
    std::strcpy(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT Design_File FROM <TABLE>;");
    std::strcpy(gSettings.dialog.report.sqlQuery.cMatchSummaryA, "SELECT * FROM <TABLE>;");
    cmd_trelvamond_report_file_sqlqueries(u"");
    MSDialog* queries = mdlDialog_find(104, nullptr);
    ASSERT_NE(queries, nullptr);
    EXPECT_EQ(dgnhost_itemShownText(queries, DITEM_Text, 36320), u"SELECT Design_File FROM <TABLE>;");
    EXPECT_EQ(dgnhost_itemShownText(queries, DITEM_Text, 36329), u"SELECT * FROM <TABLE>;");
    // Typed into the dialog, a query reaches the settings.
    ASSERT_EQ(dgnhost_setItemValue(queries, DITEM_Text, 36322, u"SELECT MSLevel FROM <TABLE>;"), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.report.sqlQuery.cErrorSummaryA, "SELECT MSLevel FROM <TABLE>;");
    // The second key-in must raise the dialog that is already open. The counter shows that it was
    // brought to the front, and the loop below that no second one was made.
    int fronted = queries->toFrontCount;
    cmd_trelvamond_report_file_sqlqueries(u"");
    EXPECT_EQ(queries->toFrontCount, fronted + 1);
    int open = 0;
    for (MSDialog* d : mdlDialog_getOpenDialogs())
        open += d->dialogId == 104;
    EXPECT_EQ(open, 1);
    // The fixture works with the report dialog; this one is the test's own to close.
    mdlDialog_close(queries);
}

TEST_F(GeneratorDialog, AJobOpenedWhileTheDialogIsOpenFillsItsList)
{
    ASSERT_NE(open(), nullptr);
    std::ofstream(temp / "j.repjob") << "ReportName = Weekly\nDGN = " << dgn << " ? Roads\n";
    std::u16string job = (temp / "j.repjob").u16string();
    cmd_trelvamond_report_file_open(job.c_str());
    EXPECT_STREQ(gSettings.dialog.report.cUserReportNameA, "Weekly");
    RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID);
    // Opening the dialog has already listed the active model. One row with the levels "Roads"
    // shows that the job's list took its place in the list box and was not added to it.
    ASSERT_EQ(mdlDialog_listBoxGetNRows(list), 1);
    const WChar* name = nullptr;
    const WChar* levels = nullptr;
    // Row 0 has its name in member 0 and its levels in member 1.
    mdlStringList_getMember(&name, nullptr, mdlDialog_listBoxGetStrListP(list), 0);
    mdlStringList_getMember(&levels, nullptr, mdlDialog_listBoxGetStrListP(list), 1);
    EXPECT_EQ(utf8(levels), "Roads");
    EXPECT_NE(utf8(name).find("plan.dgn"), std::string::npos) << utf8(name);
}

// A run names its tables by the number the dialog's names list gives the
// report it names, not by a number left from another report (as a deleted
// one leaves behind): the index entry and the tables then agree.
TEST_F(GeneratorDialog, ARunWritesTheTablesOfTheReportItsNameListNames)
{
    ASSERT_NE(open(), nullptr);
    // This user is no administrator and has no edit row, so the folder is at position 1 here, not
    // 2.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 1), SUCCESS);  // the native folder "Roads"
    ASSERT_EQ(gSettings.dialog.report.iType, StorageMode_Native);
    ListModel* names =
        mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, REPORTHOOKS_NAMES_COMBO));
    ASSERT_NE(names, nullptr);
    // The names list links "Weekly" with the number 4, while the settings are given the stale
    // number 9. The run looks up the name and corrects the number before it writes, so the file is
    // Report_Dgn_4.xml.
    ASSERT_EQ(reportNames_addEntry(names, u"Weekly", u"Jane Smith", u"Mon Jan  1 09:00:00 2024", 4), TLLIB_SUCCESS);
    std::strcpy(gSettings.dialog.report.cUserReportNameA, "Weekly");
    std::strcpy(gSettings.dialog.report.cReportNameA, "9");
    ASSERT_EQ(cmd_trelvamond_report_generate(u"SILENT"), 0);
    EXPECT_STREQ(gSettings.dialog.report.cReportNameA, "4");
    EXPECT_TRUE(std::filesystem::exists(reportFile("Report_Dgn_4.xml")));
    // A file under the old number would be tables that no entry in the names list points to.
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_Dgn_9.xml")));
}

// Tables loaded by key-in while the dialog is open become the job's tables
// (what a job saved from the dialog names).
TEST_F(GeneratorDialog, TablesLoadedByKeyinBecomeTheJobsTables)
{
    ASSERT_NE(open(), nullptr);
    // The key-in replaces the earlier tables, unlike a second FeatureTables line in a job, which
    // adds to them.
    repFile_jobState().featureTables = u"Older";
    ASSERT_EQ(0, ftm_loadTablesKeyin(u"Roads"));
    EXPECT_EQ(utf8(repFile_jobState().featureTables), "Roads");
}

// Closing the dialog ends a conform presentation it keeps alive, and only
// that one.
TEST_F(GeneratorDialog, ClosingItStopsTheConformPresentationItKeepsAlive)
{
    struct Case
    {
        int keptAliveBy;
        int flashDialogAfter;
        uint32_t errorAfter;
    };
    // In the first case the presentation belongs to this dialog, so closing clears both its id and
    // the file position. In the second it belongs to dialog 36, and both values must come through
    // the closing unchanged.
    for (Case c : {Case{REPORTDIALOG_ID, 0, 0u}, Case{36, 36, 77u}}) {
        ASSERT_NE(open(), nullptr);
        gSettings.flashDialogId = c.keptAliveBy;
        // A value other than 0, so that clearing it can be told from leaving it alone.
        gSettings.errorHeaderFilePos = 77;
        mdlDialog_close(dialog);
        EXPECT_EQ(gSettings.flashDialogId, c.flashDialogAfter) << c.keptAliveBy;
        EXPECT_EQ(gSettings.errorHeaderFilePos, c.errorAfter) << c.keptAliveBy;
    }
    // The second case leaves 36 and 77 behind, and later tests would take them for a running
    // presentation.
    gSettings.flashDialogId = 0;
    gSettings.errorHeaderFilePos = 0;
}

TEST_F(GeneratorDialog, WithoutAnyOutputFolderTheConfiguredFirstOneIsMadeWithoutAsking)
{
    // Only the folder inside "Reports" goes, which leaves no native output folder to offer.
    std::filesystem::remove_all(temp / "Reports" / "Roads");
    std::u16string name = u"Site Reports";
    // The copy is limited to 255 characters to fit the settings' buffer.
    tlTChar_copyN(gSettings.config.sReportOutputDefaultName, name.c_str(), 255);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Reports" / "Site Reports"));
    EXPECT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "Site Reports|Native"}));
    // The folder comes from the configuration, so there is nothing to ask, and opening must not
    // stop at a message.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

}  // namespace
