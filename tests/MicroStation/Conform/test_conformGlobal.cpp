// The global checks of a conform run after the two name checks: the colour
// table, signature and title-block cells, border sheets, scan borders and
// elements outside them; the fix rows each offers and the fixes CONFORM
// CHANGE applies with a row.
#include "conformTestSupport.h"

#include <vector>

#include "clipBorder.h"
#include "conformChange.h"
#include "conformColourTable.h"
#include "conformCommands.h"
#include "conformGlobal.h"
#include "mdlClip.h"
#include "mdlColor.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystem.h"
#include "mdlSystemDriver.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"

using namespace conformTest;

namespace {

// Tests here prepare files in the temp folder, point gSettings.config at lists of names, call
// start() and then read the dialog through info() and rows(). A fix is tried by choosing a row and
// calling the change command, whose result shows in the dialog text, the gSettings flags and
// counters, or the host's record of boxes and key-ins.
struct ConformGlobal : ConformFixture
{
    // Null until the first start(), which opens the dialog; later starts in the same test reuse
    // it.
    MSDialog* dialog = nullptr;
    // Storage behind the raw pointers put into gSettings.config by text(). Each holder backs one
    // setting at a time, so two lists that are needed together must not share one.
    std::u16string tablesText, sheetsText, plotShapeText, cellsText, librariesText;

    void SetUp() override
    {
        ConformFixture::SetUp();
        roadAndWall();
        // Both variables name the temp folder, with a closing slash because the value serves as a
        // directory. Tables and cell libraries listed by bare name are found there, so they must
        // be written under temp.
        mdlSystem_defineCfgVar(u"_USTN_PROJECTDATA", (temp.u16() + u"/").c_str(), CFGLEVEL_User);
        mdlSystem_defineCfgVar(u"MS_CELL", (temp.u16() + u"/").c_str(), CFGLEVEL_User);
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        // gSettings outlives the fixture, and its config holds pointers into the string members
        // above. Clearing it here, before those members are destroyed, keeps the next test from
        // reading freed text.
        gSettings.config = CONFIG_SETTINGS{};
        mdlSystem_deleteCfgVar(u"_USTN_PROJECTDATA");
        mdlSystem_deleteCfgVar(u"MS_CELL");
        // The work mode belongs to the host and not to a test. One colour table test leaves it on,
        // and without this reset the following tests would get the DWG advice.
        dgnhost_setDwgWorkMode(false);
        dgnhost_clearInput();
        ConformFixture::TearDown();
    }
    // Copies the literal into the holder and returns a writable pointer, as the config fields are
    // not const. The pointer holds until the holder is assigned again or destroyed, so a second
    // call with the same holder must also store the new result.
    static TChar* text(std::u16string& holder, const char16_t* value)
    {
        holder = value;
        return holder.data();
    }
    // May be called repeatedly in a test: each call runs the checks again with the current
    // settings, while the dialog stays the one opened first.
    void start()
    {
        if (!dialog)
            dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
    }
    // Reads column 0 of the dialog's list from top to bottom. A missing list gives the same empty
    // result as a list without rows, so tests that expect no rows also compare the dialog text.
    std::vector<std::string> rows()
    {
        MSDialog* d = nullptr;
        RawItemHdr* listItem = nullptr;
        ListModel* listModel = nullptr;
        std::vector<std::string> out;
        if (conformDialog_getMatchesPtrs(&d, &listItem, &listModel) != 0 || !listModel)
            return out;
        for (int row = 0; row < mdlListModel_getRowCount(listModel); ++row) {
            const WChar* value = nullptr;
            mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(listModel, row, 0), &value);
            out.push_back(value ? utf8(value) : "");
        }
        return out;
    }
    // Picks the key-ins out of the host's input record, oldest first. The record grows until
    // dgnhost_clearInput(), so a test that sends several fixes clears it between them to compare
    // one at a time.
    std::vector<std::string> sentKeyins()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_inputRecordCount(); ++i)
            if (dgnhost_getInputRecord(i)->kind == INPUTENTRY_Keyin)
                out.push_back(utf8(dgnhost_getInputRecord(i)->keyin.c_str()));
        return out;
    }
    // The host's default table with some entries replaced, as a table file.
    static std::vector<uint8_t> defaultTable()
    {
        // 256 entries of three bytes, red, green, blue, so entry i starts at byte 3 * i; entry 3
        // takes bytes 9 to 11. The null model below asks for the host's default table instead of a
        // model's own.
        std::vector<uint8_t> table(768);
        mdlColor_getColorTable(table.data(), nullptr);
        return table;
    }
    void writeTable(const std::string& name, const std::vector<uint8_t>& table)
    {
        // The length is fixed, so the vector must hold at least 768 bytes. The file is raw entries
        // with no header.
        std::ofstream(temp / name, std::ios::binary).write(reinterpret_cast<const char*>(table.data()), 768);
    }
    // Reads the table of the model that is active at the time of the call, which need not be the
    // one held in model.
    static std::vector<uint8_t> activeTable()
    {
        std::vector<uint8_t> table(768);
        mdlColor_getColorTable(table.data(), tlDgnFile_getActiveModel());
        return table;
    }
    // Looks the position up in the active model, so a test must activate another model before
    // asking for its elements. A failed read is reported but does not stop the test.
    static UInt32 colourAt(UInt32 filePos)
    {
        MSElement element;
        UInt32 colour = 0;
        EXPECT_EQ(mdlElement_read(&element, tlDgnFile_getActiveModel(), filePos), SUCCESS);
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        return colour;
    }
    // A design file of the given models (each "name", "type" and element
    // lines) written as text and opened.
    void openModels(const std::vector<std::array<std::string, 3>>& models)
    {
        std::string content = "dgnhost design file 1\n";
        // Ids count up from 0 in the order of the list. Tests with several models read the first
        // one's elements straight after opening, so the model that should be active goes first.
        int id = 0;
        for (const auto& [name, type, elements] : models)
            content += "model " + std::to_string(id++) + " \"" + name + "\" type=" + type +
                       " 3d=0\n"
                       "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                       "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n" +
                       elements;
        content += "end\n";
        // The unnamed stream is closed at the end of this statement, so the text is complete on
        // disk before the host opens it.
        std::ofstream(temp / "plan.dgn.txt") << content;
        // A failed ASSERT returns from this helper but not from the test that called it. The test
        // body then goes on with model unchanged.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
};

// Level 65 is "Roads" and colour 3 suits the road feature, so the scan finds nothing to stop at.
// Tests of the global checks use it to keep element errors out of the result.
constexpr const char* CONFORMING_LINE = "el 1 type=line lv=65 co=3 start=0,0 end=10,0\n";

// A check that is not configured counts as passed and sets its flag too, so this can hold without
// a single check having compared anything.
bool allStagesSet()
{
    for (uint8_t flag : {gSettings.modelNameChecked, gSettings.fileNameChecked, gSettings.colourTableChecked,
                         gSettings.signatureCellChecked, gSettings.titleBlockChecked, gSettings.borderSheetChecked,
                         gSettings.scanBorderChecked, gSettings.outsideBorderChecked})
        if (!flag)
            return false;
    return true;
}

TEST_F(ConformGlobal, WithNothingConfiguredEveryCheckPassesAndTheScanBegins)
{
    // Colour 5 is wrong for a road on purpose. The scan stops at this element, and errorFilePos 1
    // proves that the run got past the global checks; a conforming line would leave it at 0.
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    start();
    EXPECT_TRUE(allStagesSet());
    EXPECT_EQ(gSettings.errorFilePos, 1u);
}

// ---- colour table ----

TEST_F(ConformGlobal, AColourTableOtherThanTheStandardOnesHoldsTheRunWithTheTablesAsFixes)
{
    std::vector<uint8_t> standard = defaultTable();
    standard[3 * 3] = 0;  // index 3 no longer pure red
    writeTable("standard.tbl", standard);
    writeTable("other.tbl", defaultTable());
    open(CONFORMING_LINE);
    mdlColor_setColorTable(model, standard.data());
    // Covers two ways to list a table: a bare name that is found as standard.tbl, and a quoted
    // name with its extension. The quotes do not reach the rows, but the bare name is shown as it
    // was written.
    gSettings.config.lists.pColourTables = text(tablesText, u"standard;\"other.tbl\"");
    // The active table equals "standard.tbl" (found along _USTN_PROJECTDATA).
    start();
    EXPECT_EQ(gSettings.colourTableChecked, 1);
    EXPECT_EQ(gSettings.errorFilePos, 0u);  // the line conforms: the run ended

    // Every byte is 9, which matches neither listed table. The temporary vector lives until the
    // call returns, long enough for the host to read it.
    mdlColor_setColorTable(model, std::vector<uint8_t>(768, 9).data());
    start();
    EXPECT_EQ(gSettings.colourTableChecked, 0);
    EXPECT_EQ(info(dialog), "The active colour table is incorrect.\n\nChoose a standard colour table to replace it "
                            "with:");
    EXPECT_EQ(rows(), (std::vector<std::string>{"standard", "other.tbl"}));

    dgnhost_setDwgWorkMode(true);
    start();
    EXPECT_EQ(info(dialog), "The active colour table is incorrect.\n\nThe ability to change the active colour table "
                            "is disabled in DWG work mode. You need to save the file in DGN format in order to fix "
                            "the colour table.");

    // Any table allowed: not checked.
    gSettings.config.bAllowAnyColourTable = 1;
    // The wrong table and DWG work mode are both still in place, so the pass comes from the new
    // switch alone.
    start();
    EXPECT_EQ(gSettings.colourTableChecked, 1);
}

TEST_F(ConformGlobal, ASheetModelFailsTheColourCheckAndOffersNoTables)
{
    writeTable("standard.tbl", defaultTable());
    openModels({{"Sheet1", "sheet", CONFORMING_LINE}});
    mdlColor_setColorTable(model, std::vector<uint8_t>(768, 9).data());
    gSettings.config.lists.pColourTables = text(tablesText, u"standard.tbl");
    start();
    EXPECT_EQ(info(dialog), "The active colour table is incorrect.\n\nThe active model is a Sheet model. You will "
                            "need to conform a Design model to fix the colour table.");
    EXPECT_TRUE(rows().empty());
    // CONFORM CHECKCOLOURTABLE never checks a sheet model.
    bool checked = false;
    // The result and the flag say different things here: 0x8000 is returned although checked
    // becomes true. A caller has to look at both, and no message box explains the sheet case.
    EXPECT_EQ(conform_checkColourTable(&checked), 0x8000);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// Every colour of the table is compared, the background (255) too; only a
// sheet model, which shows a background of its own, leaves entry 255 out.
TEST_F(ConformGlobal, TheColourCompareTakesEveryEntryButASheetsBackground)
{
    openModels({{"Plan", "design", CONFORMING_LINE}, {"Sheet1", "sheet", ""}});
    struct Case
    {
        const char16_t* model;
        int entry;
        bool equal;
    } cases[] = {
        {u"Plan", 0, false},   {u"Plan", 254, false}, {u"Plan", 255, false},
        {u"Sheet1", 0, false}, {u"Sheet1", 1, false}, {u"Sheet1", 255, true},
    };
    std::vector<uint8_t> standard = defaultTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.model) + " entry " + std::to_string(c.entry));
        // The two cases for entry 255 differ in nothing but the active model, so it is the
        // activation here that decides whether the background counts.
        ASSERT_EQ(tlDgnFile_activateModelByName(c.model), 0);
        std::vector<uint8_t> changed = standard;
        // Flips one bit in the green byte of the entry, which changes it whatever its value was.
        // For entry 254 that is byte 763, for entry 255 byte 766, so the last entries are really
        // reached.
        changed[3 * c.entry + 1] ^= 0x40;
        int differing = -1;
        EXPECT_EQ(conformColourTable_compare(reinterpret_cast<const uint8_t(*)[3]>(standard.data()),
                                             reinterpret_cast<const uint8_t(*)[3]>(changed.data()), COLOURTABLE_ENTRIES,
                                             &differing, nullptr, false),
                  c.equal);
        // The count starts at -1, so this also shows that it is written when the tables are equal.
        // A left-out background is not counted as a difference.
        EXPECT_EQ(differing, c.equal ? 0 : 1);
    }
}

TEST_F(ConformGlobal, TheColourFixKeepingIndexesReportsTheDifferingColoursAndOneModel)
{
    std::vector<uint8_t> standard = defaultTable();
    standard[3 * 3 + 1] = 200;  // index 3 red becomes 255,200,0
    standard[5 * 3] = 10;       // index 5 changes too
    writeTable("standard.tbl", standard);
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    gSettings.config.lists.pColourTables = text(tablesText, u"standard.tbl");
    // With 0 the fix asks nothing and leaves the elements' indexes alone, so an element keeps its
    // number and may be shown in another colour afterwards.
    gSettings.config.iPromptColourTableRemap = 0;
    start();
    choose(u"standard.tbl");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "2 colours differ between the old colour table and the new one. 0 elements had their "
                            "colour index remapped to match the new colour table. Only the active model was "
                            "processed in this file.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.colourTableChecked, 1);
    EXPECT_EQ(gSettings.conformFixApplied, 1);
    // The replaced table counts as one change, however many of its colours differ; here two do.
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    EXPECT_EQ(activeTable(), standard);
    // Index 3 is kept although it now stands for 255,200,0 instead of red.
    EXPECT_EQ(colourAt(1), 3u);
}

TEST_F(ConformGlobal, RemappingGivesEveryElementOfEveryModelTheClosestIndex)
{
    std::vector<uint8_t> standard = defaultTable();
    // Index 3 becomes white: pure red is only found in the grid now.
    standard[9] = standard[10] = standard[11] = 255;
    writeTable("standard.tbl", standard);
    openModels({{"Plan", "design",
                 "el 1 type=line lv=65 co=3 start=0,0 end=10,0\nel 2 type=line lv=65 co=1 start=0,5 end=10,5\n"},
                {"Other", "design", "el 3 type=line lv=65 co=3 start=0,0 end=10,0\n"}});
    int red = -1;
    // The expected index is taken from the new table itself: the first entry that is exactly
    // 255,0,0. The loop stops at the lowest one, so the remap must also choose the lowest index
    // among equal colours.
    for (int i = 0; i < 256 && red < 0; ++i)
        if (standard[i * 3] == 255 && standard[i * 3 + 1] == 0 && standard[i * 3 + 2] == 0)
            red = i;
    // Makes sure that a red entry exists and lies beyond the low indexes, so the remapped elements
    // must get a new number for the test to pass.
    ASSERT_GT(red, 7);
    gSettings.config.lists.pColourTables = text(tablesText, u"standard.tbl");
    gSettings.config.iPromptColourTableRemap = 1;
    gSettings.config.iWildcardType = 1;
    start();
    choose(u"standard.tbl");
    cmd_trelvamond_conform_change(u"");
    // Elements 1 and 3 use index 3 and are remapped, one in each model. Element 2 uses index 1,
    // whose colour is the same in both tables, so it is neither changed nor counted.
    EXPECT_EQ(info(dialog), "Only one colour differs between the old colour table and the new one. 2 elements had "
                            "their colour index remapped to match the new colour table. There were 2 models "
                            "processed in this file.\n\nPress <Next> to continue.");
    EXPECT_EQ(colourAt(1), static_cast<UInt32>(red));
    EXPECT_EQ(colourAt(2), 1u);
    // colourAt() reads the active model, so the second model has to be activated before its
    // element can be checked.
    ASSERT_EQ(tlDgnFile_activateModelByName(u"Other"), 0);
    EXPECT_EQ(colourAt(3), static_cast<UInt32>(red));
}

TEST_F(ConformGlobal, TheRemapQuestionDecidesOrCancels)
{
    std::vector<uint8_t> standard = defaultTable();
    standard[9] = standard[10] = standard[11] = 255;
    writeTable("standard.tbl", standard);
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    gSettings.config.lists.pColourTables = text(tablesText, u"standard.tbl");
    // The value 2 makes the fix ask whether to remap. The answer is queued before the command
    // because the box is answered while the command is still running.
    gSettings.config.iPromptColourTableRemap = 2;
    std::vector<uint8_t> before = activeTable();
    start();
    choose(u"standard.tbl");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_conform_change(u"");
    // Cancel has to give up the whole fix and not just the remapping: the old table stays attached
    // and the check stays unpassed.
    EXPECT_EQ(activeTable(), before);
    EXPECT_EQ(gSettings.colourTableChecked, 0);
}

TEST_F(ConformGlobal, CheckColourTableAttachesTheOneListedTableAndShowsTheSummary)
{
    std::vector<uint8_t> standard = defaultTable();
    standard[3 * 3 + 1] = 200;
    writeTable("standard.tbl", standard);
    open(CONFORMING_LINE);
    gSettings.config.lists.pColourTables = text(tablesText, u"standard.tbl");
    gSettings.config.iPromptColourTableRemap = 0;
    gSettings.bGraphicsMode = 1;
    gSettings.dialog.prompts.enabled.iColourTableChanged = 1;
    bool checked = false;
    // With one table listed there is nothing to pick, so it is attached at once. The call still
    // gives 0x8000 and false, since they describe the table found at the start; a later call
    // reports the pass.
    EXPECT_EQ(conform_checkColourTable(&checked), 0x8000);
    EXPECT_FALSE(checked);
    EXPECT_EQ(activeTable(), standard);
    // The summary box was shown; checking its box switches it off.
    standard[5 * 3 + 1] = 1;
    // Changing the file makes the table just attached differ from it again, in entry 5 alone. That
    // gives the next call something to replace and explains the single colour in the summary.
    writeTable("standard.tbl", standard);
    // The scripted steps are queued before the call, as the box is modal, and run in this order:
    // read the text, tick the toggle, press OK. Reading must come first because the button closes
    // the box.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [](MSDialog* box) {
        EXPECT_EQ(utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300).c_str()),
                  "Only one colour differs between the old colour table and the new one. 0 elements had their "
                  "colour index remapped to match the new colour table. Only the active model was processed in "
                  "this file.");
    });
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    EXPECT_EQ(conform_checkColourTable(&checked), 0x8000);
    // Nothing left in the queue proves that the box was shown and all three steps ran. If it had
    // not appeared, the text comparison inside the inspect step would have been skipped silently.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    EXPECT_EQ(gSettings.dialog.prompts.enabled.iColourTableChanged, 0);
    // Now it is a standard one.
    EXPECT_EQ(conform_checkColourTable(&checked), 0);
    EXPECT_TRUE(checked);
    // A table that cannot be found is refused with the warning.
    gSettings.config.lists.pColourTables = text(tablesText, u"missing.tbl");
    // Drops the earlier boxes, so the last one recorded below must come from this call.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(conform_checkColourTable(&checked), 0x8000);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text.c_str()),
              "WARNING: Could not attach standard colour table:\n 'missing.tbl'\n\nPlease check that your "
              "MicroStation workspaces are correctly installed.");
}

TEST(ConformColourTableSummary, OneAndManyOfEachCount)
{
    // The first case takes the singular of all three sentences. In the second, 0 takes the plural
    // wording, so a zero count has no sentence of its own. The function needs no open file, hence
    // the plain TEST.
    struct Case
    {
        int differing, remapped, models;
        const char* expected;
    } cases[] = {
        {1, 1, 1,
         "Only one colour differs between the old colour table and the new one. Only one element had its colour "
         "remapped to match the new colour table. Only the active model was processed in this file."},
        {3, 0, 4,
         "3 colours differ between the old colour table and the new one. 0 elements had their colour index "
         "remapped to match the new colour table. There were 4 models processed in this file."},
    };
    for (const Case& c : cases) {
        TChar text[1024];
        conformColourTable_formatSummary(text, 1024, c.differing, c.remapped, c.models);
        EXPECT_EQ(utf8(text), c.expected);
    }
}

// ---- signature and title-block cells ----

struct ConformCells : ConformGlobal
{
    // Runs after the base set-up, which provides the temp folder and MS_CELL. It turns the
    // signature check on for every test of this fixture, so a test about title blocks has to turn
    // it off again.
    void SetUp() override
    {
        ConformGlobal::SetUp();
        std::ofstream(temp / "sign.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                "model 0 \"Default\" type=design 3d=0\n"
                                                "model 1 \"SIG\" type=cell 3d=0\n"
                                                "el 1 type=line lv=64 start=0,0 end=1,0\n"
                                                "model 2 \"TB\" type=cell 3d=0\n"
                                                "el 1 type=line lv=64 start=0,0 end=1,0\n"
                                                "end\n";
        // Cell libraries are written as text and converted to the container format as sign.cel.
        // The list below names it without extension and after a library that does not exist, so
        // the search must pass over a missing file and complete the name.
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "sign.cel.txt").u16string().c_str(),
                                            (temp / "sign.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        gSettings.config.bCheckSignatureCell = 1;
        gSettings.config.heap.pSignatureCellCells = text(cellsText, u"SIG");
        gSettings.config.lists.pSignatureCellCellLibs = text(librariesText, u"missing.cel;sign");
    }
};

// Two placed cells, each a header with one indented child line. The model counts them as two
// elements, because the children belong to their headers.
constexpr const char* TWO_SIGNATURES = "el 1 type=cell name=\"SIG\" lv=65\n"
                                       "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
                                       "el 3 type=cell name=\"SIG\" lv=65\n"
                                       "  el 4 type=line lv=65 co=3 start=5,0 end=6,0\n";

TEST_F(ConformCells, NoSignatureCellOffersToAddOne)
{
    open(CONFORMING_LINE);
    start();
    EXPECT_EQ(gSettings.signatureCellChecked, 0);
    EXPECT_EQ(info(dialog), "No valid Signature cell has been found in this model.\n\nAt least one Signature cell "
                            "is required for each model from these cells:\n\nSIG.\n\nPlease place a Signature cell "
                            "in the model before continuing.");
    EXPECT_EQ(rows(), std::vector<std::string>{"Add cell 'SIG'"});
    choose(u"Add cell 'SIG'");
    cmd_trelvamond_conform_change(u"");
    // One key-in does both steps: it makes SIG the active cell and starts placing it. The cell is
    // not in the model yet, which is why the dialog then tells the user to place it.
    EXPECT_EQ(sentKeyins(), std::vector<std::string>{"ac=SIG;place cell icon"});
    EXPECT_EQ(info(dialog), "Place the signature cell in the model.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.conformFixApplied, 1);
}

TEST_F(ConformCells, TwoSignatureCellsWhileOneIsAllowed)
{
    open(TWO_SIGNATURES);
    start();
    EXPECT_EQ(gSettings.signatureCellChecked, 1);  // without the one-allowed switch two pass

    // The model is unchanged since the first start, so the same two cells now fail because of this
    // switch alone.
    gSettings.config.bSignatureCellAllowOne = 1;
    start();
    EXPECT_EQ(info(dialog), "2 Signature cells have been found in this model, but only one is allowed.\n\nPlease "
                            "delete the extra Signature cells in the model before continuing.");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Select 1st Signature cell", "Select 2nd Signature cell",
                                                "Delete 1st Signature cell", "Delete 2nd Signature cell"}));
    choose(u"Delete 2nd Signature cell");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "One element deleted.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.conformStats.deleted, 1);
    // Deleting the cell took its child line along: one of the two top-level elements remains.
    EXPECT_EQ(mdlModelRef_getElementCount(model), 1);
    // NEXT: one instance is left, and it passes.
    cmd_trelvamond_conform_next(u"");
    EXPECT_EQ(gSettings.signatureCellChecked, 1);
}

TEST_F(ConformCells, ACellThatNoLibraryHoldsIsNotCountedAndCannotBeAdded)
{
    // Static because the config keeps the raw pointer and TearDown runs after the test body has
    // returned, when a local array would already be gone.
    static char16_t titleBlocks[] = u"NOPE";
    gSettings.config.bCheckSignatureCell = 0;
    gSettings.config.bCheckTitleBlock = 1;
    gSettings.config.heap.pTitleBlockCells = titleBlocks;
    gSettings.config.lists.pTitleBlockCellLibs = gSettings.config.lists.pSignatureCellCellLibs;
    open(CONFORMING_LINE);
    start();
    EXPECT_EQ(info(dialog), "No valid Title Block cell has been found in this model.\n\nAt least one Title Block cell "
                            "is required for each model from these cells:\n\nNOPE.\n\nPlease place a Title Block "
                            "cell in the model before continuing.");
    // The row is offered although no library holds the cell. The libraries are searched when the
    // fix is applied, and that is where the refusal comes from.
    choose(u"Add cell 'NOPE'");
    cmd_trelvamond_conform_change(u"");
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text.c_str()),
              "None of the required Title Blocks could be found.\n\nThe following cell libraries were searched:\n"
              "'missing.cel;sign'\n\nThe following cells were looked for: 'NOPE'");
    // A failed search must leave no trace: no key-in is sent and the fix does not count as
    // applied, so the check stays open.
    EXPECT_TRUE(sentKeyins().empty());
    EXPECT_EQ(gSettings.conformFixApplied, 0);
}

// ---- border sheets, scan borders and elements outside them ----

struct ConformBorders : ConformGlobal
{
    std::u16string keyinText;
    void SetUp() override
    {
        ConformGlobal::SetUp();
        // The feature lies on level "Default", the level of the shape in the border file below,
        // and this is what makes the shape a scan border. It has to be in the feature table before
        // a search runs.
        TLLIB_SYMBOLOGYDIALOG plot = body("Plot Shape", FEATURE_TYPE_SHAPE, "Default");
        addFeature(table, table, plot);
        std::ofstream(temp / "border.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 type=shape lv=64 pts=0,0;1000,0;1000,1000;0,1000;0,0\n"
               "end\n";
        gSettings.config.lists.pBorderSheets = text(sheetsText, u"border.dgn.txt");
        // The first name is not in the feature table, so searches with this list also show that an
        // unknown name is passed over and that quotes around a name are removed.
        gSettings.config.heap.pBorderSheetsPlotShape = text(plotShapeText, u"Missing;\"Plot Shape\"");
        gSettings.config.dBorderSheetsErrorScale = 1.001;
    }
    // Without attached the reference line is left out and the plan opens with no border sheet,
    // although the config still lists one.
    void openWithBorder(const std::string& elements, bool attached = true)
    {
        std::string refs = attached ? "ref number=1 file=\"border.dgn.txt\" model=\"Sheet\" depth=1\n" : "";
        std::ofstream(temp / "plan.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n"
            << refs << elements << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
};

TEST_F(ConformBorders, FindAllTakesTheFirstFeatureWithShapesAndEnlargesThem)
{
    openWithBorder(CONFORMING_LINE);
    struct Case
    {
        // The border is 1000 wide. A scale of 1.001 makes it 1001 about its centre at 500, so it
        // runs from -0.5 to 1000.5. Scales of 1, 0 and -2 leave the shape as drawn, so an unset or
        // negative value can neither collapse nor mirror it.
        double errorScale;
        double low, high;
    } cases[] = {{1.001, -0.5, 1000.5}, {1.0, 0.0, 1000.0}, {0.0, 0.0, 1000.0}, {-2.0, 0.0, 1000.0}};
    for (const Case& c : cases) {
        gSettings.config.dBorderSheetsErrorScale = c.errorScale;
        ZOR_Clip_Array_Struct clips{};
        TChar status[CLIPBORDER_STATUS_SIZE] = {};
        EXPECT_EQ(clipBorder_findAll(&clips, model, plotShapeText.c_str(), sheetsText.c_str(), true, status,
                                     CLIPBORDER_STATUS_SIZE),
                  0);
        EXPECT_EQ(utf8(status), "Found scan border 'Plot Shape'");
        ASSERT_EQ(clips.count, 1);
        EXPECT_EQ(clips.entries[0].elementId, 1u);
        EXPECT_EQ(clips.entries[0].filePos, 1u);
        DPoint3d points[8];
        int count = mdlClip_getPoints(clips.entries[0].clip, points, 8);
        ASSERT_GE(count, 4);
        double low = points[0].x, high = points[0].x;
        for (int i = 0; i < count; ++i) {
            low = std::min(low, points[i].x);
            high = std::max(high, points[i].x);
        }
        EXPECT_NEAR(low, c.low, 1e-6) << c.errorScale;
        EXPECT_NEAR(high, c.high, 1e-6) << c.errorScale;
        // The array owns the clips it was given, so each pass frees them before the next one
        // starts with an empty array.
        clipBorder_freeClipArray(&clips);
    }
}

TEST_F(ConformBorders, FindAllStatusTexts)
{
    // A known feature without shapes in the border sheet: the next is tried.
    addFeature(table, table, body("Wall Shape", FEATURE_TYPE_SHAPE, "Walls"));
    // Replaces the border file from SetUp with two shapes on "Default" and none on "Walls". This
    // must come before the plan that references it is opened.
    std::ofstream(temp / "border.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\nlevel 64 \"Default\" code=0\n"
           "el 1 type=shape lv=64 pts=0,0;10,0;10,10;0,10;0,0\n"
           "el 2 type=shape lv=64 pts=20,0;30,0;30,10;20,10;20,0\n"
           "end\n";
    openWithBorder(CONFORMING_LINE);
    // An empty first name ends the search with "feature not found" even though a usable name
    // follows, while a known feature without shapes lets the search go on. A sheet name that
    // matches no reference gives "No scan border found" instead, as the feature itself is known.
    struct Case
    {
        const char16_t* names;
        const char16_t* sheets;
        int result;
        const char* status;
    } cases[] = {
        {u"Plot Shape", u"border.dgn.txt", 0, "Found 2 scan borders for 'Plot Shape'"},
        {u"Wall Shape;Plot Shape", u"border.dgn.txt", 0, "Found 2 scan borders for 'Plot Shape'"},
        {u"Plot Shape", u"other.dgn", 0x8000, "No scan border found"},
        {u"Missing", u"border.dgn.txt", 0x8000, "Scan border feature not found"},
        {u";Plot Shape", u"border.dgn.txt", 0x8000, "Scan border feature not found"},
    };
    for (const Case& c : cases) {
        ZOR_Clip_Array_Struct clips{};
        TChar status[CLIPBORDER_STATUS_SIZE] = {};
        EXPECT_EQ(clipBorder_findAll(&clips, model, c.names, c.sheets, true, status, CLIPBORDER_STATUS_SIZE), c.result);
        EXPECT_EQ(utf8(status), c.status) << utf8(c.names);
        // Also called after the searches that failed, so freeing an array without entries has to
        // be harmless.
        clipBorder_freeClipArray(&clips);
    }
    // Not restricted to border sheets: every reference is searched.
    ZOR_Clip_Array_Struct clips{};
    // The sheet name matches no reference, yet both shapes are found because the restriction is
    // off. The status text is optional and left out here.
    EXPECT_EQ(clipBorder_findAll(&clips, model, u"Plot Shape", u"other.dgn", false), 0);
    EXPECT_EQ(clips.count, 2);
    // The borders against a reference clip.
    DPoint3d around[] = {{-5, -5, 0}, {40, -5, 0}, {40, 20, 0}, {-5, 20, 0}};
    // Reaches x = 15, so it holds the first shape (0 to 10) but not the second (20 to 30). The
    // test for all borders must therefore fail, while the plot boundary test passes with one
    // border inside.
    DPoint3d leftOnly[] = {{-5, -5, 0}, {15, -5, 0}, {15, 20, 0}, {-5, 20, 0}};
    ClipVector* all = mdlClip_createFromPoints(around, 4);
    ClipVector* one = mdlClip_createFromPoints(leftOnly, 4);
    EXPECT_TRUE(clipBorder_areBordersInsideClip(&clips, all, model));
    EXPECT_FALSE(clipBorder_areBordersInsideClip(&clips, one, model));
    EXPECT_TRUE(clipBorder_isPlotBoundaryInsideClip(&clips, one, model));
    // The test created these two clips itself and releases them; the ones in the array are freed
    // separately.
    mdlClip_release(all);
    mdlClip_release(one);
    clipBorder_freeClipArray(&clips);
}

TEST_F(ConformBorders, TheSearchLeavesTheConformDialogsTextAsItWas)
{
    openWithBorder(CONFORMING_LINE);
    start();
    const std::string before = info(dialog);
    // Two empty strings would compare equal and prove nothing, so the dialog must hold a text
    // before the search.
    ASSERT_FALSE(before.empty());
    ZOR_Clip_Array_Struct clips{};
    EXPECT_EQ(clipBorder_findAll(&clips, model, u"Plot Shape", sheetsText.c_str(), true), 0);
    clipBorder_freeClipArray(&clips);
    EXPECT_EQ(info(dialog), before);
}

TEST_F(ConformBorders, FindBorderShowsTheStatusWhenNoneIsFound)
{
    openWithBorder(CONFORMING_LINE, false);
    cmd_trelvamond_conform_findborder(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), "No scan border found");
}

TEST_F(ConformBorders, NoBorderSheetOffersTheBorderCommandAndTheSheets)
{
    gSettings.config.bCheckBorderSheets = 1;
    gSettings.config.heap.pPlaceBorderKeyin = text(keyinText, u"place border a1");
    // A comma separates the file from its model, and the space after it is dropped: "a1.dgn, Sheet
    // A1" gives the file 'a1.dgn' and the model 'Sheet A1', later sent as "a1.dgn,Sheet A1".
    gSettings.config.lists.pBorderSheets = text(sheetsText, u"border.dgn.txt;a1.dgn, Sheet A1");
    openWithBorder(CONFORMING_LINE, false);
    start();
    EXPECT_EQ(info(dialog), "No allowed border sheets are attached to the current model.\n\nChoose a standard "
                            "border sheet from the list below:");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Place Border Command", "Attach Ref: 'border.dgn.txt'",
                                                "Attach Ref: 'a1.dgn', Model: 'Sheet A1'"}));
    choose(u"Place Border Command");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(sentKeyins(), std::vector<std::string>{"place border a1"});
    EXPECT_EQ(info(dialog), "Place Border command completed.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.conformStats.changed, 1);

    // The host only records the key-in and places no border, so the next start fails the same
    // check and offers the rows again. Clearing the record leaves just the attach key-in to
    // compare.
    dgnhost_clearInput();
    start();
    choose(u"Attach Ref: 'border.dgn.txt'");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(sentKeyins(), std::vector<std::string>{"reference attach border.dgn.txt"});
    EXPECT_EQ(info(dialog), "Reference file 'border.dgn.txt' attached\n\nPress <Next> to continue.");
    dgnhost_clearInput();
    // No new start is needed: the rows stay in the list after a fix, so another one can be chosen
    // directly.
    choose(u"Attach Ref: 'a1.dgn', Model: 'Sheet A1'");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(sentKeyins(), std::vector<std::string>{"reference attach a1.dgn,Sheet A1"});
}

TEST_F(ConformBorders, MissingScanBordersHoldTheRun)
{
    gSettings.config.bBorderSheetsPlotShapeExists = 1;
    gSettings.config.heap.pBorderSheetsPlotShape = text(plotShapeText, u"Missing");
    openWithBorder(CONFORMING_LINE, false);
    start();
    // The border sheet check is not switched on, so it passes without an attached sheet and the
    // run is held at the next stage. The two checks are configured separately.
    EXPECT_EQ(gSettings.borderSheetChecked, 1);
    EXPECT_EQ(gSettings.scanBorderChecked, 0);
    EXPECT_EQ(info(dialog), "No scan border shapes were detected in the standard border sheet.\n\nMake sure the "
                            "correct border sheet is attached and that the administrator has defined the scan shape "
                            "feature correctly.");
    EXPECT_TRUE(rows().empty());
}

TEST_F(ConformBorders, ElementsOutsideTheScanBorderAndTheirAdvice)
{
    gSettings.config.bBorderSheetsDisallowOutside = 1;
    openWithBorder("el 1 type=line lv=65 co=3 start=10,10 end=20,10\n"
                   "el 2 type=line lv=65 co=3 start=2000,10 end=2100,10\n");
    start();
    EXPECT_EQ(gSettings.outsideBorderChecked, 0);
    EXPECT_EQ(info(dialog), "Found 1 element outside the scan boundary.\n\nThis element should be deleted or moved "
                            "within the scan border.");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Select elements outside border", "Delete elements outside border"}));

    // Naming an excluded level changes the advice but not the count: the outside line is on
    // "Roads", so it is still reported.
    static char16_t exclusions[] = u"Watermark";
    gSettings.config.heap.pWatermarkLevelExclusions = exclusions;
    start();
    EXPECT_EQ(info(dialog), "Found 1 element outside the scan boundary.\n\nThis element should be deleted or moved "
                            "to an excluded level.");

    choose(u"Delete elements outside border");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "1 elements deleted.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.conformStats.deleted, 1);
    EXPECT_EQ(mdlModelRef_getElementCount(model), 1);
    // The fix does not pass the check by itself; NEXT runs it again and finds nothing outside any
    // more.
    cmd_trelvamond_conform_next(u"");
    EXPECT_EQ(gSettings.outsideBorderChecked, 1);
}

// ---- the naming fixes ----

TEST_F(ConformGlobal, AModelNameFixWithAPlainMemberRenamesWithoutAPrompt)
{
    static char16_t models[] = u"Sheet*;\"Site Plan\"";
    open(CONFORMING_LINE);
    gSettings.config.iWildcardType = 3;
    gSettings.config.heap.pConventionModelName = models;
    start();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Sheet*", "Site Plan"}));
    // A member without a wildcard is a complete name, so it can be used as it stands. The flag
    // below is set by the change itself, before NEXT is called.
    choose(u"Site Plan");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "Active model name successfully changed to 'Site Plan'.\n\nPress <Next> to continue.");
    TChar name[64] = {};
    mdlModelRef_getModelName(model, name, 64);
    EXPECT_EQ(utf8(name), "Site Plan");
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(ConformGlobal, DescriptionsStandForTheMembersAtTheirPositions)
{
    // The two lists are matched by position: "The plan" is second and stands for Plan2. The rows
    // show the descriptions, but the rename must use the member, so both lists need the same
    // order.
    static char16_t models[] = u"Sheet*;Plan2";
    static char16_t descriptions[] = u"A sheet;The plan";
    open(CONFORMING_LINE);
    gSettings.config.iWildcardType = 1;
    gSettings.config.heap.pConventionModelName = models;
    gSettings.config.heap.pConventionModelNameDescr = descriptions;
    start();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A sheet", "The plan"}));
    choose(u"The plan");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "Active model name successfully changed to 'Plan2'.\n\nPress <Next> to continue.");
}

TEST_F(ConformGlobal, AttachingToASheetModelFixesItsDesignModel)
{
    std::vector<uint8_t> standard = defaultTable();
    standard[9] = 7;
    writeTable("standard.tbl", standard);
    openModels({{"Plan", "design", CONFORMING_LINE}, {"Sheet1", "sheet", ""}});
    ASSERT_EQ(tlDgnFile_activateModelByName(u"Sheet1"), 0);
    DgnModelRef* sheet = tlDgnFile_getActiveModel();
    gSettings.config.iPromptColourTableRemap = 0;
    std::vector<uint8_t> old = activeTable();
    bool attached = false;
    // Remapped starts at -1 to show that 0 is really written when no element is remapped.
    int differing = 0, remapped = -1, models = 0;
    EXPECT_EQ(conform_attachColourTable(u"standard.tbl", reinterpret_cast<const uint8_t(*)[3]>(old.data()), &attached,
                                        &differing, &remapped, &models),
              0);
    EXPECT_TRUE(attached);
    EXPECT_EQ(differing, 1);
    EXPECT_EQ(remapped, 0);
    EXPECT_EQ(models, 1);
    // The fix has to work on the design model while a sheet is active. Afterwards the sheet must
    // be active again and the switching mark cleared, or later code would act on the wrong model
    // or believe a switch is still going on.
    EXPECT_EQ(tlDgnFile_getActiveModel(), sheet);
    EXPECT_FALSE(conformColourTable_isSwitchingModel());
    std::vector<uint8_t> designTable(768);
    mdlColor_getColorTable(designTable.data(), tlDgnFile_getDefaultModel(sheet));
    EXPECT_EQ(designTable, standard);
}

TEST_F(ConformGlobal, AFileNameFixTakesOnlyANameInTheFilesFolder)
{
    // The first name leads out of the file's folder and is refused. The second also contains two
    // dots in a row but no folder part, so looking for ".." anywhere in the name would refuse too
    // much.
    static char16_t files[] = u"../elsewhere.dgn;Plan..v2.dgn";
    open(CONFORMING_LINE);
    gSettings.config.iWildcardType = 0;
    gSettings.config.heap.pConventionFileName = files;
    start();
    choose(u"../elsewhere.dgn");
    cmd_trelvamond_conform_change(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "ERROR: Could not create design file named:\n '../elsewhere.dgn'.\n\nCommand aborted.");
    EXPECT_EQ(gSettings.fileNameChecked, 0);
    choose(u"Plan..v2.dgn");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "Active design file name successfully changed to 'Plan..v2.dgn'.\n\nPress <Next> to "
                            "continue.");
    EXPECT_TRUE(std::filesystem::exists(temp / "Plan..v2.dgn"));
}

TEST_F(ConformGlobal, AModelNameFixWithAPatternAsksForTheName)
{
    static char16_t models[] = u"Sheet*";
    open(CONFORMING_LINE);
    gSettings.config.iWildcardType = 1;
    gSettings.config.heap.pConventionModelName = models;
    start();
    choose(u"Sheet*");
    // "Sheet/7" fits the pattern Sheet*, but the host does not allow a slash in a model name.
    // Matching the convention is therefore not enough, and the name must be tested again before
    // the rename.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"Sheet/7");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, 60000);
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0) << info(dialog);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "ERROR: Could not rename the model to:\n 'Sheet/7'.\n\nThis is not a valid model name.");
    EXPECT_EQ(gSettings.modelNameChecked, 0);

    // The refused name leaves the rows in place and the check open, so the same row can be chosen
    // for a second try.
    choose(u"Sheet*");
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"Sheet 7");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, 60000);
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "Active model name successfully changed to 'Sheet 7'.\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.modelNameChecked, 1);
}

TEST_F(ConformGlobal, CheckColourTableLetsTheUserPickAmongSeveralTables)
{
    std::vector<uint8_t> first = defaultTable(), second = defaultTable();
    first[9] = 1;
    second[9] = 2;
    writeTable("first.tbl", first);
    writeTable("second.tbl", second);
    open(CONFORMING_LINE);
    gSettings.config.lists.pColourTables = text(tablesText, u"first.tbl;second.tbl");
    gSettings.config.iPromptColourTableRemap = 0;
    std::vector<uint8_t> before = activeTable();
    // Button 60001 cancels the list and 60000 accepts it. The caller may pass null when it does
    // not need the checked flag.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60001);
    EXPECT_EQ(conform_checkColourTable(nullptr), 0x8000);
    EXPECT_EQ(activeTable(), before);  // cancelled

    // Rows count from 0, so 1 selects second.tbl. Its red byte in entry 3 is 2 and that of
    // first.tbl is 1, which lets the comparison below tell the two apart.
    dgnhost_scriptSelectRows(TLDIALOG_MSGBOX_LISTSELECT, 59800, {1});
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    EXPECT_EQ(conform_checkColourTable(nullptr), 0x8000);
    EXPECT_EQ(activeTable(), second);
}

TEST_F(ConformBorders, FindBorderOpensTheElementInformationOnTheFirstBorder)
{
    openWithBorder(CONFORMING_LINE);
    gSettings.config.bBorderSheetsPlotShapeExists = 1;
    cmd_trelvamond_conform_findborder(u"");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The element information is opened through a queued command, so success shows as one entry in
    // the queue and no message box.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03111e01u);
}

TEST_F(ConformCells, ANameThatWouldAddAKeyinIsNotSent)
{
    // The quotes keep the semicolon inside the second name, so the list has two members, SIG and
    // A;B, and not three.
    static char16_t cells[] = u"SIG;\"A;B\"";
    gSettings.config.heap.pSignatureCellCells = cells;
    // The library really holds a cell named A;B. The refusal below must then come from the name
    // and not from a failed search.
    std::ofstream(temp / "semi.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                            "model 0 \"Default\" type=design 3d=0\n"
                                            "model 1 \"A;B\" type=cell 3d=0\n"
                                            "el 1 type=line lv=64 start=0,0 end=1,0\nend\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "semi.cel.txt").u16string().c_str(),
                                        (temp / "semi.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    static char16_t libraries[] = u"semi;sign";
    gSettings.config.lists.pSignatureCellCellLibs = libraries;
    open(CONFORMING_LINE);
    start();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Add cell 'SIG'", "Add cell 'A;B'"}));
    choose(u"Add cell 'A;B'");
    cmd_trelvamond_conform_change(u"");
    // The semicolon separates key-ins, so "ac=A;B;place cell icon" would run B as a command of its
    // own. The fix is refused before anything is sent.
    EXPECT_TRUE(sentKeyins().empty());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "ERROR: The name:\n 'A;B'\ncannot be sent in a key-in.\n\nCommand aborted.");
}

TEST(HostModelName, NamesTheHostRefuses)
{
    // Covers the empty name, a space at either end, the characters / : * and ", and a line break.
    // A space inside a name is allowed, as the next check shows.
    for (const char16_t* bad : {u"", u" Plan", u"Plan ", u"A/B", u"A:B", u"A*B", u"A\"B", u"A\nB"})
        EXPECT_FALSE(mdlModelRef_isValidModelName(bad)) << utf8(bad);
    EXPECT_TRUE(mdlModelRef_isValidModelName(u"Site Plan 2"));
    // The name is valid, so the error comes from the null model.
    EXPECT_EQ(mdlModelRef_setModelName(nullptr, u"X"), ERROR);
}

}  // namespace
