// The cell-settings prompt (dialog 49) run through the cell selector: the
// library's cells listed through the filter, the remembered name found by
// shortening it, a chosen row handed back to the caller, typed scales
// checked against their ranges, the scale lock, and the libraries offered.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "conformCellSettings.h"
#include "conformCellSettingsHooks.h"
#include "dialog.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlCell.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

using testSupport::utf8;

// Runs the real prompt without a user. A test first queues scripted actions, then calls the
// selector, which plays them in the order queued; whatever has to be seen while the dialog is open
// is copied out by an inspect step.
struct CellSettingsDialog : ::testing::Test
{
    static inline RscFileHandle rsc = nullptr;
    testSupport::TempDir temp{"cellPrompt"};
    std::u16string library;

    // Done once for the whole suite: the resource file is opened, and the hooks, the settings
    // table and the gSettings symbol are registered before any test opens the dialog.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        mainHooks_publishHooks();
        ASSERT_EQ(settingsTable_register(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        // Every test starts from zeroed settings, because a run of the dialog writes to them, for
        // example the chosen cell name and the scale lock.
        std::memset(&gSettings, 0, sizeof gSettings);
        gSettings.bGraphicsMode = 1;
        // Both match bits, so a filter is looked for in names and in descriptions.
        gSettings.dialog.conform.chooseCell.stringFilter.iMatchMode = 3;
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        writeLibrary("doors", {"DOOR1", "DOOR2", "WIN1"});
        library = (temp / "doors.cel").u16string();
        // The directory of the libraries, ending in a slash. It lets a bare name such as "doors"
        // be found in the temporary directory.
        mdlSystem_defineCfgVar(u"MS_CELL", (temp.u16() + u"/").c_str(), CFGLEVEL_User);
    }
    // Both variables are removed even though only one test defines MS_CELLLIST, so that no test
    // sees the libraries of another.
    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlSystem_deleteCfgVar(u"MS_CELL");
        mdlSystem_deleteCfgVar(u"MS_CELLLIST");
        std::memset(&gSettings, 0, sizeof gSettings);
    }
    // Writes the library as text and converts it to a container file. A name that begins with DOOR
    // gets the description "<name> leaf", any other "<name> pane", so "pane" finds WIN1 by its
    // description alone.
    void writeLibrary(const std::string& name, const std::vector<std::string>& cells)
    {
        std::ofstream out(temp / (name + ".cel.txt"));
        out << "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=0\n";
        // Cell models count from 1 because model 0 is the default design model.
        int id = 1;
        for (const std::string& cell : cells)
            out << "model " << id++ << " \"" << cell << "\" type=cell 3d=0 desc=\"" << cell
                << (cell.rfind("DOOR", 0) == 0 ? " leaf" : " pane") << "\"\n"
                << "el type=line lv=64 start=0,0,0 end=1000,0,0\n";
        out << "end\n";
        // The text must be on disk before the conversion reads it by path.
        out.close();
        ASSERT_EQ(dgnhost_convertDesignFile((temp / (name + ".cel.txt")).u16string().c_str(),
                                            (temp / (name + ".cel")).u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
    }
    // Runs the selector as the cell writer does (any cell, the library
    // fixed), with the scripted actions given before.
    int select(TChar* name, DPoint3d* scale, const TChar* xRange = u"")
    {
        TChar description[256] = {};
        bool trueScale = false, lock = false;
        return dialog_getCellFromSelector(name, description, true, false, library.c_str(), nullptr, &trueScale, &lock,
                                          2, scale, true, true, false, xRange, u"", u"", 0, 0, nullptr, nullptr);
    }
    // The two flags start as the opposite of what the first test expects, so an inspect step that
    // never ran makes that test fail.
    struct Shown
    {
        std::vector<std::u16string> names;
        std::vector<int> selected;
        bool listEnabled = false, libraryEnabled = true;
    };
    // Queues a look at the open dialog at this point of the script. The object is held by
    // reference and filled during the later selector call, so it must live until then. Names are
    // appended, so each inspect needs a fresh one.
    void inspect(Shown& shown)
    {
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&shown](MSDialog* db) {
            RawItemHdr* list = dgnhost_findItem(db, DITEM_ListBox, CONFORMCELLSETTINGS_CELL_LIST);
            StringList* strings = mdlDialog_listBoxGetStrListP(list);
            for (int i = 0; strings && i < mdlStringList_size(strings); i += 2) {
                const WChar* text = nullptr;
                mdlStringList_getMember(&text, nullptr, strings, i);
                shown.names.push_back(text);
            }
            shown.selected = dgnhost_listSelectedRows(db, CONFORMCELLSETTINGS_CELL_LIST);
            shown.listEnabled = list->enabled;
            shown.libraryEnabled = dgnhost_findItem(db, DITEM_ComboBox, CONFORMCELLSETTINGS_LIBRARY)->enabled;
        });
    }
};

TEST_F(CellSettingsDialog, TheRememberedNameIsShortenedUntilARowMatches)
{
    struct Case
    {
        const char16_t* remembered;
        int row;
    } cases[] = {{u"DOOR2", 1}, {u"door1", 0}, {u"WIN7", 2}, {u"GATE", 0}};
    // DOOR2 matches at once and door1 matches without regard to case. WIN7 has no row, but
    // shortened to WIN it finds WIN1 in row 2. GATE matches nothing at any length and ends on row
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.remembered));
        Shown shown;
        inspect(shown);
        dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
        TChar name[512] = {};
        // At most 511 characters are copied into a zeroed array of 512, so the name stays
        // terminated.
        tlTChar_strncpy(name, c.remembered, 511);
        DPoint3d scale{1, 1, 1};
        EXPECT_EQ(select(name, &scale), 0);
        EXPECT_EQ(shown.names, (std::vector<std::u16string>{u"DOOR1", u"DOOR2", u"WIN1"}));
        EXPECT_EQ(shown.selected, std::vector<int>{c.row});
        EXPECT_TRUE(shown.listEnabled);
        // The library box is disabled because select() asks for a fixed library.
        EXPECT_FALSE(shown.libraryEnabled);
    }
}

TEST_F(CellSettingsDialog, TheFilterAndAChosenRowGiveTheCallerTheCell)
{
    Shown shown;
    dgnhost_scriptSetValue(CONFORMCELLSETTINGS_DIALOG, DITEM_Text, CONFORMCELLSETTINGS_FILTER, u"pane");
    inspect(shown);
    // Row 0 counts within the filtered list, so it is WIN1 here. Queued before the filter, the
    // same step would pick DOOR1.
    dgnhost_scriptSelectRows(CONFORMCELLSETTINGS_DIALOG, CONFORMCELLSETTINGS_CELL_LIST, {0});
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    TChar name[512] = u"DOOR1";
    DPoint3d scale{1, 1, 1};
    EXPECT_EQ(select(name, &scale), 0);
    // "pane" is only in the window's description.
    EXPECT_EQ(shown.names, std::vector<std::u16string>{u"WIN1"});
    EXPECT_EQ(std::u16string(name), u"WIN1");
    // The chosen name is also kept in the settings, as narrow characters.
    EXPECT_STREQ(gSettings.dialog.conform.chooseCell.cCellNameA, "WIN1");
}

TEST_F(CellSettingsDialog, ClearingTheFilterListsEveryCellAndBrowsingListsAnotherLibrary)
{
    writeLibrary("signs", {"STOP", "YIELD"});
    // One object for each stage, each filled between two button presses, so the three lists can be
    // compared after the dialog has closed.
    Shown filtered, cleared, browsed;
    dgnhost_scriptSetValue(CONFORMCELLSETTINGS_DIALOG, DITEM_Text, CONFORMCELLSETTINGS_FILTER, u"pane");
    inspect(filtered);
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_CLEAR_FILTER);
    inspect(cleared);
    // The answer has to be waiting before Browse is pressed, since the file dialog opens during
    // that press.
    dgnhost_queueFileDialogAnswer((temp / "signs.cel").u16string().c_str());
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_BROWSE);
    inspect(browsed);
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    TChar name[512] = u"DOOR1";
    DPoint3d scale{1, 1, 1};
    TChar description[256] = {};
    bool trueScale = false, lock = false;
    // Any library and any cell.
    EXPECT_EQ(dialog_getCellFromSelector(name, description, true, true, library.c_str(), nullptr, &trueScale, &lock, 2,
                                         &scale, true, true, false, u"", u"", u"", 0, 0, nullptr, nullptr),
              0);
    EXPECT_EQ(filtered.names, std::vector<std::u16string>{u"WIN1"});
    EXPECT_EQ(cleared.names, (std::vector<std::u16string>{u"DOOR1", u"DOOR2", u"WIN1"}));
    EXPECT_EQ(browsed.names, (std::vector<std::u16string>{u"STOP", u"YIELD"}));
    // A new library's first cell is taken when any cell is allowed.
    EXPECT_EQ(std::u16string(name), u"STOP");
}

TEST_F(CellSettingsDialog, ATypedScaleOutsideItsRangeIsResetAndALockSpreadsAnother)
{
    // With an active scale of 1, the typed number is the one checked against the range.
    gSettings.ActiveScale = 1;
    dgnhost_scriptSetValue(CONFORMCELLSETTINGS_DIALOG, DITEM_Text, CONFORMCELLSETTINGS_SCALE_X, u"5");
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    TChar name[512] = u"DOOR1";
    // X starts at 1.5, inside 1-2. After the typed 5 is refused, this is the value it returns to.
    DPoint3d scale{1.5, 1.5, 1};
    EXPECT_EQ(select(name, &scale, u"1-2"), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(std::u16string(dgnhost_getMessageBox(0)->text),
              u"The cell scale '5.000000' is not within the allowed range of '1-2'.");
    EXPECT_EQ(scale.x, 1.5);

    // Inside the range, the scale lock gives the other two the same scale.
    gSettings.dialog.feature.iCellScaleLock = 1;
    dgnhost_clearMessageBoxes();
    // The scales enter this second run as 1.5, 1.5 and 1. The typed 1.75 is in range, so the lock
    // copies it to Y and Z as well.
    dgnhost_scriptSetValue(CONFORMCELLSETTINGS_DIALOG, DITEM_Text, CONFORMCELLSETTINGS_SCALE_X, u"1.75");
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    EXPECT_EQ(select(name, &scale, u"1-2"), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(scale.x, 1.75);
    EXPECT_EQ(scale.y, 1.75);
    EXPECT_EQ(scale.z, 1.75);
}

// The lock beside the scales: locking gives the other scales the focused
// one; without a scale to choose it is cleared and cannot be used.
TEST_F(CellSettingsDialog, TheScaleLockSpreadsTheFocusedScaleOnlyWithAnAxisToChoose)
{
    gSettings.ActiveScale = 1;
    // Filled by the scripted step while the dialog is open and read after it has closed.
    struct Seen
    {
        bool enabled = false;
        std::u16string shown;
    } seen;
    auto lockAfterFocusOn = [&seen](int focused) {
        // The step runs after the outer lambda has returned, so the focused item is captured by
        // value, while the result is captured by reference to reach the test.
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&seen, focused](MSDialog* db) {
            seen.enabled = dgnhost_findItem(db, DITEM_Generic, 40667)->enabled;
            if (!seen.enabled)
                return;
            // Focus comes first, because pressing the lock spreads the scale that has the focus. A
            // disabled lock is not pressed at all, which leaves the shown text empty.
            ASSERT_EQ(dgnhost_focusItem(db, DITEM_Text, focused), SUCCESS);
            ASSERT_EQ(dgnhost_pressButton(db, DITEM_Generic, 40667), SUCCESS);
            seen.shown = dgnhost_itemShownText(db, DITEM_Generic, 40667);
        });
        dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    };
    TChar name[512] = u"DOOR1";
    TChar description[256] = {};
    bool trueScale = false, lock = false;
    auto run = [&](DPoint3d* scale, bool allowX, bool allowY) {
        return dialog_getCellFromSelector(name, description, true, false, library.c_str(), nullptr, &trueScale, &lock,
                                          2, scale, allowX, allowY, false, u"", u"", u"", 0, 0, nullptr, nullptr);
    };
    // Y has the focus and holds 1.5, so X goes from 1.25 to 1.5 and Z from 1 to 1.5.
    lockAfterFocusOn(CONFORMCELLSETTINGS_SCALE_Y);
    DPoint3d scale{1.25, 1.5, 1};
    EXPECT_EQ(run(&scale, true, true), 0);
    EXPECT_TRUE(seen.enabled);
    EXPECT_EQ(seen.shown, u"1");
    EXPECT_EQ(gSettings.dialog.feature.iCellScaleLock, 1);
    EXPECT_EQ(scale.x, 1.5);
    EXPECT_EQ(scale.y, 1.5);
    EXPECT_EQ(scale.z, 1.5);

    // No axis to choose: the lock goes off and is not usable.
    seen = Seen{};
    lockAfterFocusOn(CONFORMCELLSETTINGS_SCALE_Y);
    scale = {2, 2, 2};
    EXPECT_EQ(run(&scale, false, false), 0);
    EXPECT_FALSE(seen.enabled);
    // The first run left the lock at 1, so the 0 here was set by the dialog itself.
    EXPECT_EQ(gSettings.dialog.feature.iCellScaleLock, 0);
}

TEST_F(CellSettingsDialog, TheLibrariesOfTheCellListOnceEach)
{
    writeLibrary("signs", {"STOP"});
    std::u16string signs = (temp / "signs.cel").u16string();
    // Three entries name two libraries: "doors" is found through MS_CELL as the same file as the
    // last entry. The result keeps the place of the first mention, so doors.cel comes before
    // signs.cel.
    mdlSystem_defineCfgVar(u"MS_CELLLIST", (u"doors;" + signs + u";" + library).c_str(), CFGLEVEL_User);
    TChar* list = conformCellSettings_libraryList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list), library + u";" + signs);
    // The caller owns the returned string and has to free it.
    tlStringDynamic_free(&list);
}

}  // namespace
