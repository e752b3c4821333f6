// The report generator dialog (32) as the user opens and uses it: its
// sizes, the reporting right, the reporting sources of its combo boxes, the
// prompt and clip key-ins with their menu marks, and the refresh of the two
// batch pages.
#include "reportRunEnv.h"

#include <fstream>

#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "msListModel.h"
#include "msWindow.h"
#include "reportCmd.h"
#include "fDict.h"
#include "tlTChar.h"
#include "reportDialog.h"
#include "reportHooks.h"
#include "reportHooksDialog.h"

using testSupport::utf8;

namespace {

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

TEST_F(GeneratorDialog, TheFirstOpeningUsesItsFirstSizeAndAResizeIsRaisedToTheMinimum)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(utf8(dialog->title.c_str()), "Design Files: Report");
    EXPECT_EQ(width(), mdlDialog_toPixels(dialog, 336));
    EXPECT_EQ(height(), mdlDialog_toPixels(dialog, 360));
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

TEST_F(GeneratorDialog, OnlyCancelClosesIt)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34030), SUCCESS);   // queues the report run
    EXPECT_EQ(mdlDialog_find(REPORTDIALOG_ID, nullptr), dialog);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34037), SUCCESS);
    EXPECT_EQ(mdlDialog_find(REPORTDIALOG_ID, nullptr), nullptr);
}

TEST_F(GeneratorDialog, WithoutTheReportingRightItDoesNotOpen)
{
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    EXPECT_EQ(open(), nullptr);
    std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "WARNING: You do not currently have the required 'Create Reports' privilege.\n\nContact your "
                        "Trelvamond Server Administrator to be granted this privilege.");
}

TEST_F(GeneratorDialog, WithNoSourceYetItOpensOnTheFirstDataSource)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_STREQ(gSettings.dialog.report.cDatabaseNameA, "Other");
    EXPECT_EQ(gSettings.dialog.report.iType, StorageMode_Database);
    // A user who is no administrator gets "[New...]" but no "[Edit...]".
    EXPECT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "Roads|Native"}));
}

TEST_F(GeneratorDialog, ALockedReportingSourceIsTakenAndCannotBeChanged)
{
    gSettings.userProfile.privileges |= USERPRIV_LOCK_REPORT_DATABASE | USERPRIV_ADMINISTRATOR;
    std::strcpy(gSettings.userProfile.lockedReportDatabase, "Weekly Reports");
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
    ASSERT_EQ(outputFolderRows(), (std::vector<std::string>{"[New...]|", "[Edit...]|", "Roads|Native"}));
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 1), SUCCESS);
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
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"Monthly");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38006, 0), SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Reports" / "Monthly"));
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
        ReportPromptFlags before = gSettings.dialog.prompts.disabled;
        c.keyin(u"");
        ReportPromptFlags expected = before;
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
    for (int action : {6, 0, 3}) {
        SCOPED_TRACE(action);
        c.iSearchForAction = action;
        reportDialog_update();
        for (int id : {39056, 39057, 39060, 39061, REPORTHOOKS_LIST_ID})
            EXPECT_EQ(item(dialog, id)->enabled, action != 6) << id;
    }
    // A search for text offers no output to a file.
    c.iSearchForAction = 0;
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
    for (const Case& k : {Case{4, "Roads", "Feature Tables:", true, true, true},
                          Case{8, "MyMacro", "VBA Macro:", true, false, true},
                          Case{0, "", "Drawing Scale:", true, false, false},
                          Case{7, "", "Key-in File:", true, true, false},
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

}  // namespace
