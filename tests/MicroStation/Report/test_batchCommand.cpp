// The batch commands of the generator's two command pages (their checks,
// confirmations, refusals and the undo group) and the search-and-replace
// substitutions with dialog 63 (the file, the check before closing, the
// summary and the layout).
#include "generatorDialogEnv.h"

#include "batchCommand.h"
#include "dgnData.h"
#include "featureListBox.h"
#include "mdlAssoc.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "substDialog.h"
#include "tlStringDynamic.h"
#include "toolsDrawingScale.h"
#include "toolsFeature.h"
#include "toolsLocate.h"

using generatordialog::GeneratorDialog;
using testSupport::utf8;

namespace {

// The generator dialog is already open when a test body starts, and the box record is empty, so a
// test can count its own boxes from zero.
struct BatchCommand : GeneratorDialog
{
    void SetUp() override
    {
        GeneratorDialog::SetUp();
        // This open() is the dialog's. It hides the report fixture's open() with the element
        // lines, which a test has to call by its qualified name.
        ASSERT_NE(open(), nullptr);
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        // The substitutions list outlives its dialog, so closing the dialogs is not enough:
        // without this call the rows would be there for the next test.
        substDialog_destroyList();
        GeneratorDialog::TearDown();
    }
    // A reference into the live settings: what a test writes through it is what
    // batch_process_command() reads.
    BATCH_COMMAND_SETTINGS& c() { return gSettings.dialog.batchProcess.commands; }
    // The last box's text.
    std::string lastBox() const
    {
        // With no box the result is an empty string. The comparison then fails on the text, and
        // index -1 is never asked for.
        int n = dgnhost_messageBoxCount();
        return n ? utf8(dgnhost_getMessageBox(n - 1)->text.c_str()) : std::string();
    }
};

// Each case puts a command type and a value straight into the settings, runs the command and
// expects a single box: either the refusal of the value or the question before the run.
TEST_F(BatchCommand, TheToolsPageChecksItsValueByTheCommandType)
{
    showPage(1);
    // Each row gives one of the two texts and leaves the other null. The loop below branches on
    // the refusal alone.
    struct Case
    {
        int type;
        const char* value;
        const char* refusal;  // null: the confirmation below is asked
        const char* confirmation;
    };
    const std::string keyinFile = (temp / "commands.txt").string();
    std::ofstream(keyinFile) << "update view 1\n";
    // Type 0 shows the limit: "0" is refused because it is not above zero, while "0.5" is accepted
    // and quoted in the confirmation exactly as it was stored. Type 5 takes no value, so an empty
    // one leads to the confirmation.
    const Case cases[] = {
        {0, "0", "You must enter a valid number greater than zero in the Drawing Scale text-field.", nullptr},
        {0, "0.5", nullptr,
         "This will set the active drawing scale of all design files in the list-box with the scale: '0.5'"},
        {2, "", "You must enter one or more numbers greater than zero in the Multi-scale text-field.", nullptr},
        {6, "", "You must enter a valid key-in in the text-field.", nullptr},
        {7, "/no/such/file.txt", "You must enter a valid key-in file in the text-field.", nullptr},
        {8, "[Broken",
         "You must enter a valid VBA macro in the text-field. The correct format for a macro is:\n\n "
         "[ProjectName]ModuleName.MacroName Arguments\n\nwhere 'ProjectName', 'ModuleName' and "
         "'Arguments' are all optional. Examples include:\n\nMyMacro\n[MyProject]MyModule.MyMacro",
         nullptr},
        {5, "", nullptr, "This will unbrand all design files in the list-box."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + k.value);
        c().iCommandType = k.type;
        std::strcpy(c().cCommandFileA, k.value);
        dgnhost_clearMessageBoxes();
        // The answer is queued before the outcome is known. A refusal still gives OK below, so its
        // result does not come from this Cancel.
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // declines a confirmation
        int answer = batch_process_command();
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        if (k.refusal) {
            EXPECT_EQ(lastBox(), k.refusal);
            // The box id separates the two kinds: -119 for a refusal, -112 for a confirmation.
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
            EXPECT_EQ(answer, ACTIONBUTTON_OK);
        } else {
            EXPECT_EQ(lastBox(), k.confirmation);
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
            EXPECT_EQ(answer, ACTIONBUTTON_CANCEL);
        }
        // An answer that was not used would otherwise be given to the first box of the next case.
        dgnhost_clearMessageBoxAnswers();
    }
}

// The steps share one settings record and build on each other, so each changes just what leads to
// the next refusal. Their order matters.
TEST_F(BatchCommand, TheSearchPageRefusesWhatHasNothingToDoAndComposesItsConfirmation)
{
    showPage(3);
    // With all five values at 0 neither the symbology changes nor a text is substituted, which is
    // the first refusal.
    c().iSearchForAction = 0;
    c().iSearchForMatch = 0;
    c().iReplaceWithAction = 0;
    c().iReplaceWithMatch = 0;
    c().iSubstitutions = 0;
    EXPECT_EQ(batch_process_command(), ACTIONBUTTON_OK);
    EXPECT_EQ(lastBox(), "Operation Aborted: There is nothing to do!\n\nYou need to specify either a change in "
                         "symbology or text/cell substitutions.");
    // The toggle alone gets past the first refusal, but no list has been made yet, so the command
    // stops at the empty substitutions.
    c().iSubstitutions = 1;
    batch_process_command();
    EXPECT_EQ(lastBox(), "Operation Aborted: The 'Substitutions' toggle is ON, but no substitutions have been "
                         "defined.");
    // Action 6 is the import from a file. With a nonzero replace match the earlier refusals do not
    // apply, and the empty file name stops the command.
    c().iSearchForAction = 6;
    c().cInputFileA[0] = 0;
    c().iReplaceWithMatch = 1;
    c().iSubstitutions = 0;
    batch_process_command();
    EXPECT_EQ(lastBox(), "Operation Aborted: No input file has been defined.");

    // One substitution: the confirmation, built from its pieces.
    ListModel* list = substDialog_createList();
    // Cell 0 is the row's switch and cell 1 its search text. The other cells stay unset: for this
    // check one switched-on row with a search text is enough.
    ListRow* row = mdlListRow_create(list);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), u"1", true);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), u"HIGH", true);
    mdlListModel_addRow(list, row);
    // Back to plain text without a symbology change, so that the substitution is the one thing
    // left to do.
    c().iSearchForAction = 0;
    c().iReplaceWithMatch = 0;
    c().iSubstitutions = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // Cancel at the question is handed back as the command's result, so nothing is run here.
    EXPECT_EQ(batch_process_command(), ACTIONBUTTON_CANCEL);
    char expected[1024];
    // Action 0 names the same two element types on both sides. Match 0 reads "matching all
    // elements" for the search and "with the same symbology." for the replacement, and the toggle
    // adds the sentence on substitutions.
    std::snprintf(expected, sizeof expected, "This will search for %s %s and replace it with %s %s %s\n\n%s",
                  "text (Type 17) and text nodes (Type 7)", "matching all elements",
                  "text (Type 17) and text nodes (Type 7)", "with the same symbology.",
                  "Substitutions will also be allowed.", "Do you wish to continue?");
    EXPECT_EQ(lastBox(), expected);
}

// Runs the unbranding over the active plan and looks at the files it leaves: the design rows by
// content, the other three by their presence.
TEST_F(BatchCommand, InNativeStorageTheRunKeepsItsDesignFileRowsInTheReportFolder)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    std::strcpy(r.cDatabaseNameA, "Roads");
    r.iType = StorageMode_Native;
    std::strcpy(r.cUserReportNameA, "Unbranding");
    // The command works on the designs of this list, so the list is filled with the active model
    // before the run.
    ASSERT_EQ(0, reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                 mdlModelRef_getActive()));
    showPage(1);
    // The unbranding asks for no value, so the confirmation is the one answer to queue.
    c().iCommandType = 5;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(batch_process_command(), 0);
    // The run leaves its report number in this field, and the file names are made with it: number
    // 8 would give "Report_Dgn_8.xml". Read it after the run, not before.
    std::string number = r.cReportNameA;
    ASSERT_FALSE(number.empty());
    std::filesystem::path folder = temp / "Reports" / "Roads";
    std::string design = testSupport::readFile(folder / ("Report_Dgn_" + number + ".xml"));
    EXPECT_NE(design.find("<Row>"), std::string::npos) << design;
    EXPECT_NE(design.find("plan.dgn"), std::string::npos) << design;
    for (const char* kind : {"Sch", "MtL", "MtS"})
        EXPECT_TRUE(std::filesystem::exists(folder / ("Report_" + std::string(kind) + "_" + number + ".xml"))) << kind;
}

TEST_F(BatchCommand, ADrawingScaleTypedOnTheToolsPageIsWrittenAtTheDesignsDecimals)
{
    showPage(1);
    c().iCommandType = 0;
    // The items belong to the tab page, not to the dialog itself, so they are set through the
    // page's own dialog pointer.
    MSDialog* tools = page(REPORTDIALOG_PAGE_TOOLS);
    // The plan has 1000 units a metre: three decimals and two more.
    ASSERT_EQ(dgnhost_setItemValue(tools, DITEM_Text, 36390, u"2.5"), SUCCESS);
    // The value was typed into the item, so the dialog has rewritten it: 2.5 with 3 + 2 = 5
    // decimals. A value copied straight into the settings, as in the first test, keeps its form.
    EXPECT_STREQ(c().cCommandFileA, "2.50000");
    // Another command type starts without a value.
    ASSERT_EQ(dgnhost_setItemValue(tools, DITEM_OptionButton, 38075, u"6"), SUCCESS);
    // The old scale is dropped with the type. Otherwise "2.50000" would stand there as the key-in
    // of type 6.
    EXPECT_EQ(c().iCommandType, 6);
    EXPECT_STREQ(c().cCommandFileA, "");
}

// Type and value are valid, so the user's rights are the one thing that can stop the command.
TEST_F(BatchCommand, WithoutTheReportingRightNothingRuns)
{
    showPage(1);
    c().iCommandType = 0;
    std::strcpy(c().cCommandFileA, "2");
    // This takes the place of the reporting right the fixture gave; the user is left with a
    // different one.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    // The result is 0x8000 and not a button's number, which tells this refusal from those of the
    // value checks, where OK comes back.
    EXPECT_EQ(batch_process_command(), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(lastBox(), "WARNING: You do not currently have the required 'Create Reports' privilege.\n\nContact "
                         "your Trelvamond Server Administrator to be granted this privilege.");
}

// Follows the search block's way into the shared setter record when the match option is set to 3,
// and checks that the block itself is unchanged afterwards.
TEST_F(BatchCommand, ChoosingASymbologySetInTheDialogHandsTheSearchBlockToTheSetter)
{
    showPage(3);
    // The returned reference is the search block itself, so the four assignments below are what
    // the dialog hands over.
    TLLIB_SYMBOLOGYDIALOG& search = batchCommand_searchSettings();
    std::strcpy(search.symbology.levelName, "Kerbs");
    search.symbology.colour = 4;
    search.levelToggle = 1;
    search.colourToggle = 1;
    // Emptied first, so that the values found in it later can only have come from the search
    // block.
    std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
    // The local variable hides the fixture's method of the same name, even within its own
    // initializer, hence the "this->".
    MSDialog* page = this->page(REPORTDIALOG_PAGE_SEARCH);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_OptionButton, 37092, u"3"), SUCCESS);
    EXPECT_EQ(c().iSearchForMatch, 3);
    EXPECT_STREQ(symbologyDialog.symbology.levelName, "Kerbs");
    EXPECT_EQ(symbologyDialog.symbology.colour, 4u);
    EXPECT_EQ(symbologyDialog.levelToggle, 1);
    EXPECT_EQ(symbologyDialog.colourToggle, 1);
    // The setter's Cancel leaves the block as it was.
    EXPECT_STREQ(search.symbology.levelName, "Kerbs");
}

TEST_F(BatchCommand, AnImportOfBilingualTextNeedsNoReportName)
{
    showPage(3);
    // Action 6 with a replace match of 1 is the import. The file named below does not exist, which
    // keeps the run short: it ends at the opening.
    c().iSearchForAction = 6;
    c().iReplaceWithMatch = 1;
    std::strcpy(c().cInputFileA, "/data/names.csv");
    // This is the condition under test: with an empty report name any request for one would show
    // up among the boxes.
    gSettings.dialog.report.cUserReportNameA[0] = 0;
    // One answer for one question; the two boxes that follow are messages.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The command returns 0 although the import could not open its file. The failure is told by
    // the boxes alone.
    EXPECT_EQ(batch_process_command(), 0);
    std::vector<std::string> texts = boxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "This will import Bilingual Text from the existing file named:\n\n'/data/names.csv'.\n\nDo "
                        "you wish to continue?");
    // Only the import's refusal of the missing file and its statistics
    // follow: no report name was asked for.
    EXPECT_EQ(texts, (std::vector<std::string>{texts[0],
                                               "BSIERROR: Couldn't open file for input:\n\n '/data/names.csv'\n\n"
                                               "Batch operation aborted.",
                                               "ERROR: Nothing was processed."}));
}

// Plays the user's pick without a mouse: the option asks for an element, and the accept function
// is called directly with the element's file position.
TEST_F(BatchCommand, ALocatedElementGivesTheSearchItsSymbology)
{
    showPage(3);
    MSDialog* page = this->page(REPORTDIALOG_PAGE_SEARCH);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_OptionButton, 37092, u"1"), SUCCESS);
    // The user picks the plan's second line: Roads in colour 5.
    UInt32 filePos = 0;
    MSElement element;
    // Element id 2 is looked up to learn its file position, which the accept function takes in
    // place of the element.
    ASSERT_EQ(mdlAssoc_getElement(&element, &filePos, 2, mdlModelRef_getActive()), SUCCESS);
    // Drops whatever choosing the option has shown, so that the last box is the one of the pick.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(toolsLocate_selectOneElmAccept(filePos, mdlModelRef_getActive()), 0);
    TLLIB_SYMBOLOGYDIALOG& search = batchCommand_searchSettings();
    // Element 2 was written by line(2, 65, 5, 10): colour 5 on level 65, which is "Roads".
    EXPECT_EQ(search.symbology.colour, 5u);
    EXPECT_STREQ(search.symbology.levelName, "Roads");
    // rfind with position 0 is a test for the beginning of the text; the list of symbology that
    // follows is left open.
    EXPECT_EQ(lastBox().rfind("All elements will be matched with this symbology:\n\n", 0), 0u) << lastBox();
}

// The selector opens while the option is being set, so what the user does in it has to be scripted
// beforehand: first the inspection that picks the row, then the press on OK.
TEST_F(BatchCommand, AFeatureChosenFromTheLoadedTablesGivesTheSearchItsSettings)
{
    // The selector keeps its filter history in the cache folder.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (temp / "cache").u16string().c_str(), CFGLEVEL_User);
    showPage(3);
    std::string title;
    // The lambda runs later, during the setting of the option. It captures by reference, so the
    // title it stores is still there for the check at the end.
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* selector) {
        WChar text[256] = {};
        mdlWindow_titleGet(text, 255, selector);
        title = utf8(text);
        RawItemHdr* list = dgnhost_findItem(selector, DITEM_ListBox, TOOLSFEATURE_LIST);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        // Rows without a feature are passed over. The row is found by the feature's name, so the
        // test does not depend on the order of the rows.
        for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row)
            if (TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row);
                f && std::string(f->settings.name) == "Wall")
                dgnhost_selectListRows(selector, TOOLSFEATURE_LIST, {row});
    });
    dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    TLLIB_SYMBOLOGYDIALOG& replace = batchCommand_searchSettings();
    // The name is a reference, so this empties the search block itself. A "Wall" found there later
    // can only come from the selector.
    replace = TLLIB_SYMBOLOGYDIALOG{};
    MSDialog* page = this->page(REPORTDIALOG_PAGE_SEARCH);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_OptionButton, 37092, u"2"), SUCCESS);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
    // Checked outside the lambda: had the selector never opened, the title would be empty and this
    // would fail.
    EXPECT_EQ(title, "Select a Feature");
    EXPECT_STREQ(replace.name, "Wall");
}

// ---- substitutions ---------------------------------------------------------------------------

struct Substitutions : BatchCommand
{
    // The list belongs to the dialog's module, and BatchCommand's TearDown destroys it. Fetch the
    // pointer again after the list is destroyed and made anew.
    ListModel* model = nullptr;
    void SetUp() override
    {
        BatchCommand::SetUp();
        model = substDialog_createList();
    }
    // One text per row, its five cells joined by bars: "1|HIGH|LOW|2|0" is switch, search text,
    // replacement, wildcard level and the last switch. A cell without text is shown as empty, so
    // "1|A|B||" has two unset cells.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
            std::string line;
            for (int c = 0; c < SUBSTDIALOG_COLUMNS; ++c) {
                const WChar* text = nullptr;
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, c), &text);
                line += (c ? "|" : "") + utf8(text ? text : u"");
            }
            out.push_back(line);
        }
        return out;
    }
    std::u16string file(const char* name, const std::string& text)
    {
        // The temporary stream closes with the statement, so the file is complete when its path is
        // returned.
        std::ofstream(temp / name) << text;
        return (temp / name).u16string();
    }
    // The dialog opened with the rows of a file; null when either fails.
    MSDialog* openWithRows(const char* name, const std::string& text)
    {
        cmd_trelvamond_batch_definesubstitutions(u"");
        MSDialog* subst = mdlDialog_find(SUBSTDIALOG_ID, nullptr);
        // Opening the dialog comes first, then the list is asked for again: rows must go into the
        // list the dialog shows.
        model = substDialog_list();
        if (!subst || substDialog_readFile(model, file(name, text).c_str()) != 0)
            return nullptr;
        // The rows went into the model behind the list box's back, so the box has to be told
        // before a test selects any of them.
        mdlDialog_listBoxNRowsChanged(dgnhost_findItem(subst, DITEM_ListBox, SUBSTDIALOG_LIST_ID));
        return subst;
    }
};

TEST_F(Substitutions, AFileGivesOneRowPerDataLine)
{
    // The comment, the empty line and the line of blanks give no row, and the blanks round the
    // fields are cut off.
    ASSERT_EQ(substDialog_readFile(model, file("a.txt", "# comment\n\n   \n1, HIGH , LOW, 2, 0\n").c_str()), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|HIGH|LOW|2|0"}));
    // Three special cases. Within quotes the comma and the '#' belong to the text, while the later
    // '#' starts a comment. A line of commas is a row of empty cells, and a sixth field is
    // dropped.
    ASSERT_EQ(substDialog_readFile(model, file("b.txt", "1,\"A, #1\",B # the rest\n,,,,\n0,X,Y,1,1,SIXTH\n").c_str()),
              0);
    // The row of the first file is still there: reading adds to the list and does not replace it.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|HIGH|LOW|2|0", "1|A, #1|B||", "||||", "0|X|Y|1|1"}));
}

// Writes one list in both formats, compares the files exactly and reads each back into an empty
// list.
TEST_F(Substitutions, SavedAsTextOrCsvTheRowsReadBack)
{
    // The second row has the two difficult cells: a text with a comma, which needs quotes, and an
    // empty replacement.
    ASSERT_EQ(substDialog_readFile(model, file("in.csv", "1,HIGH,LOW,2,0\n0,\"A,B\",,1,1\n").c_str()), 0);
    std::vector<std::string> before = rows();
    // The upper-case ending still gets the text layout, so the format is chosen without regard to
    // case.
    std::u16string txt = (temp / "out.TXT").u16string(), csv = (temp / "out.csv").u16string();
    ASSERT_EQ(substDialog_writeFile(model, txt.c_str()), 0);
    ASSERT_EQ(substDialog_writeFile(model, csv.c_str()), 0);
    std::string text = testSupport::readFile(temp / "out.TXT");
    std::vector<std::string> lines;
    // Splits at the line ends the writer uses. Text after the last one would not be counted, so
    // the number of lines below also shows that the last row is ended.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    // The heading takes 17 lines, 0 to 16, of which the last is empty. The two rows follow as 17
    // and 18.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], std::string(95, '#'));
    EXPECT_EQ(lines[2], "# Search / Replace Substitutions File");
    EXPECT_EQ(lines[3], "# Created automatically by Trelvamond : Version 8.01.77 DerazOvuri   (English)");
    EXPECT_EQ(lines[15], std::string(95, '#'));
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], "1, HIGH, LOW, 2, 0, ");
    // The empty replacement is written as a quoted blank here and as a bare blank in the CSV file.
    // Both are read back as empty, which the loop below relies on.
    EXPECT_EQ(lines[18], "0, \"A,B\", \" \", 1, 1, ");
    EXPECT_EQ(testSupport::readFile(temp / "out.csv"), "1,HIGH,LOW,2,0,\r\n0,\"A,B\", ,1,1,\r\n");
    for (const std::u16string& path : {txt, csv}) {
        // A new list for each file, because reading appends: without it the second file's rows
        // would follow the first's.
        substDialog_destroyList();
        model = substDialog_createList();
        ASSERT_EQ(substDialog_readFile(model, path.c_str()), 0);
        EXPECT_EQ(rows(), before);
    }
    // A file that cannot be created is reported.
    dgnhost_clearMessageBoxes();
    // The folder does not exist. The failure shows both ways, as the result 0x8000 and as a box
    // that names the path.
    EXPECT_EQ(substDialog_writeFile(model, u"/no/such/folder/x.csv"), 0x8000);
    EXPECT_EQ(lastBox(), "ERROR: Couldn't write substitutions file:\n '/no/such/folder/x.csv'");
}

TEST_F(Substitutions, TheCheckBeforeClosingAsksAboutMissingAndRepeatedTexts)
{
    // A row that is switched on but has no search text. The message counts from zero: the text is
    // cell 1 and the row is row 0.
    ASSERT_EQ(substDialog_readFile(model, file("s.csv", "1,,X,0,0\n").c_str()), 0);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // Cancel at the question makes the check fail, which is what keeps the dialog open when it is
    // closed by its button.
    EXPECT_FALSE(substDialog_checkStrings(model, 2));
    EXPECT_EQ(lastBox(), "WARNING: No text defined in column 1 of row 0.\n\nDo you wish to continue?");

    substDialog_destroyList();
    model = substDialog_createList();
    ASSERT_EQ(
        substDialog_readFile(model, file("d.csv", "1,HIGH,A,1,0\n0,HIGH,B,1,0\n1,high,C,2,0\n1,High,D,1,0\n").c_str()),
        0);
    dgnhost_clearMessageBoxes();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // OK lets the check pass in spite of the warning.
    EXPECT_TRUE(substDialog_checkStrings(model, 2));
    // The disabled row and the row of another level do not count.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(lastBox(), "WARNING: The text 'HIGH' is already defined on row 3.\n\nDo you wish to continue?");
}

TEST_F(Substitutions, TheDialogShowsTheSummaryKeepsItsMinimumSizeAndClosesOnlyAfterTheCheck)
{
    cmd_trelvamond_batch_definesubstitutions(u"");
    MSDialog* subst = mdlDialog_find(SUBSTDIALOG_ID, nullptr);
    ASSERT_NE(subst, nullptr);
    EXPECT_STREQ(gSettings.dialog.batchProcess.commands.substitutions.cSummaryA, "0 substitutions defined");
    // An inserted row takes over the fields' switches, so this makes the new row a switched-on
    // one, which the check before closing looks at.
    gSettings.dialog.batchProcess.commands.substitutions.iEnabled = 1;
    cmd_trelvamond_batch_substitutions_editinsert(u"");
    EXPECT_STREQ(gSettings.dialog.batchProcess.commands.substitutions.cSummaryA, "One substitution defined");
    EXPECT_EQ(mdlListModel_getRowCount(substDialog_list()), 1);

    // Far below the minimum: the dialog comes out at 300 by 396 of its own units, converted to
    // pixels for the comparison.
    ASSERT_EQ(dgnhost_resizeDialog(subst, 10, 10), SUCCESS);
    EXPECT_EQ(subst->extent.corner.x - subst->extent.origin.x, mdlDialog_toPixels(subst, 300));
    EXPECT_EQ(subst->extent.corner.y - subst->extent.origin.y, mdlDialog_toPixels(subst, 396));
    RawItemHdr* option = dgnhost_findItem(subst, DITEM_OptionButton, 37095);
    // Calls the layout directly with two widths: 500 units give the option button 270 pixels, 400
    // give it 190. The height stays the same, so the width alone accounts for the difference.
    for (std::pair<int, int> c : {std::pair<int, int>{500, 270}, {400, 190}}) {
        substDialog_resize(subst, mdlDialog_toPixels(subst, c.first), mdlDialog_toPixels(subst, 480));
        EXPECT_EQ(option->extent.corner.x - option->extent.origin.x, c.second) << c.first;
    }

    // The new row has no search text: Cancel keeps the dialog open.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    ASSERT_EQ(dgnhost_pressButton(subst, DITEM_PushButton, 34001), SUCCESS);
    // The same pointer is found again, so the dialog stayed open and was not closed and made anew.
    EXPECT_EQ(mdlDialog_find(SUBSTDIALOG_ID, nullptr), subst);
    EXPECT_EQ(lastBox(), "WARNING: No text defined in column 1 of row 0.\n\nDo you wish to continue?");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(dgnhost_pressButton(subst, DITEM_PushButton, 34001), SUCCESS);
    // From here on the dialog pointer is dead; the last check goes through the module's list
    // instead.
    EXPECT_EQ(mdlDialog_find(SUBSTDIALOG_ID, nullptr), nullptr);
    // The list outlives the dialog.
    EXPECT_EQ(mdlListModel_getRowCount(substDialog_list()), 1);
}

TEST_F(Substitutions, DeletingSeveralRowsAsksFirstAndOneRowDoesNot)
{
    MSDialog* subst = openWithRows("r.csv", "1,A,a,0,0\n1,B,b,0,0\n1,C,c,0,0\n1,D,d,0,0\n");
    ASSERT_NE(subst, nullptr);
    // The rows need not be adjacent: 0 and 2 are "A" and "C".
    dgnhost_selectListRows(subst, SUBSTDIALOG_LIST_ID, {0, 2});
    dgnhost_clearMessageBoxes();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_batch_substitutions_editdelete(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(lastBox(), "Are you sure you wish to delete the 2 selected rows?");
    // Cancel leaves the rows and also the selection, so the same command can be given again below
    // without selecting anew.
    EXPECT_EQ(rows().size(), 4u);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_batch_substitutions_editdelete(u"");
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|B|b|0|0", "1|D|d|0|0"}));
    dgnhost_clearMessageBoxes();
    // Indexes refer to the list as it is now: after the first deletion row 1 is "D".
    dgnhost_selectListRows(subst, SUBSTDIALOG_LIST_ID, {1});
    cmd_trelvamond_batch_substitutions_editdelete(u"");
    // No answer was queued either: a single row goes without a question.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|B|b|0|0"}));
}

// The wildcard level of a selected row is the number its text starts with:
// a character beyond ASCII is not read as the digit its low byte spells.
TEST_F(Substitutions, ASelectedRowsWildcardLevelIsReadFromItsDigits)
{
    // The rows come from a file first, and the odd cell is then set directly in the model.
    MSDialog* subst = openWithRows("w.csv", "1,A,a,0,0\n1,B,b,0,0\n");
    ASSERT_NE(subst, nullptr);
    // "2" and U+0130, whose low byte is "0".
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, 1, 3), u"2\u0130", true);
    dgnhost_selectListRows(subst, SUBSTDIALOG_LIST_ID, {1});
    // Selecting the row copies its cells to the fields. The low byte of U+0130 is 0x30, the code
    // of '0', so reading by low bytes would give 20 here, not 2.
    EXPECT_EQ(c().substitutions.iWildcards, 2);
}

// Inserting and deleting leave one row selected, as the user's click on it
// would: its cells are in the editing fields, which the dialog writes back.
TEST_F(Substitutions, InsertingAndDeletingSelectTheRowTheyLeave)
{
    cmd_trelvamond_batch_definesubstitutions(u"");
    MSDialog* subst = mdlDialog_find(SUBSTDIALOG_ID, nullptr);
    ASSERT_NE(subst, nullptr);
    model = substDialog_list();
    // Row 2, "C", alone has the switches 2 and 1, which makes it visible where the inserted row
    // takes its own from.
    ASSERT_EQ(substDialog_readFile(model, file("r.csv", "1,A,a,0,0\n1,B,b,0,0\n1,C,c,2,1\n1,D,d,0,0\n").c_str()), 0);
    mdlDialog_listBoxNRowsChanged(dgnhost_findItem(subst, DITEM_ListBox, SUBSTDIALOG_LIST_ID));
    // A reference to the live record, so each check below sees what the last selection or command
    // put into the fields.
    const BATCH_SUBSTITUTION_SETTINGS& fields = gSettings.dialog.batchProcess.commands.substitutions;

    // The new row goes before the selected one and becomes the selection,
    // taking the fields' switches and no texts.
    ASSERT_EQ(dgnhost_selectListRows(subst, SUBSTDIALOG_LIST_ID, {2}), SUCCESS);
    EXPECT_STREQ(fields.cSearchTextA, "C");
    cmd_trelvamond_batch_substitutions_editinsert(u"");
    // The index is still 2, but the row there is the new one: "C" has moved down to 3.
    EXPECT_EQ(dgnhost_listSelectedRows(subst, SUBSTDIALOG_LIST_ID), (std::vector<int>{2}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|A|a|0|0", "1|B|b|0|0", "1|||2|1", "1|C|c|2|1", "1|D|d|0|0"}));
    // The fields must follow the selection to the empty row. If they kept "C", writing them back
    // would put that text into the new row.
    EXPECT_STREQ(fields.cSearchTextA, "");
    EXPECT_STREQ(fields.cReplaceTextA, "");

    // After deleting rows 1 and 3 the row before the first of them is the
    // selection, its texts in the fields.
    ASSERT_EQ(dgnhost_selectListRows(subst, SUBSTDIALOG_LIST_ID, {1, 3}), SUCCESS);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_batch_substitutions_editdelete(u"");
    // Rows 1 and 3 were "B" and the original "C"; the inserted row between them stays.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1|A|a|0|0", "1|||2|1", "1|D|d|0|0"}));
    // The first deleted row was 1, so the selection goes to 1 - 1 = 0, and the fields show "A" and
    // "a".
    EXPECT_EQ(dgnhost_listSelectedRows(subst, SUBSTDIALOG_LIST_ID), (std::vector<int>{0}));
    EXPECT_STREQ(fields.cSearchTextA, "A");
    EXPECT_STREQ(fields.cReplaceTextA, "a");
}

// The substitutions file is opened to be read or edited in the host's open
// mode and chosen to be written in its save mode.
TEST_F(Substitutions, TheFilePickersOpenAndSaveInTheHostsModes)
{
    cmd_trelvamond_batch_definesubstitutions(u"");
    ASSERT_NE(mdlDialog_find(SUBSTDIALOG_ID, nullptr), nullptr);
    const struct
    {
        int (*keyin)(const TChar*);
        int mode;
    } cases[] = {{cmd_trelvamond_batch_substitutions_fileedit, FILEOPEN_MODE_OPEN},
                 {cmd_trelvamond_batch_substitutions_filesaveas, FILEOPEN_MODE_CREATE}};
    for (const auto& c : cases) {
        // Emptied for each command, so that the picker looked at is always number 0.
        dgnhost_clearFileDialogs();
        // No choice is queued, so the command ends with the picker; what was asked of the host is
        // what counts here.
        c.keyin(u"");
        ASSERT_EQ(dgnhost_fileDialogCount(), 1);
        EXPECT_EQ(dgnhost_getFileDialog(0)->openMode, c.mode);
        EXPECT_EQ(dgnhost_getFileDialog(0)->title, u"Substitution Strings");
    }
    // The loop compares with the same constants the code may use, so their values are fixed here
    // separately: a changed constant would otherwise go unnoticed.
    EXPECT_EQ(FILEOPEN_MODE_OPEN, 16);
    EXPECT_EQ(FILEOPEN_MODE_CREATE, 4128);
}

// The chosen file is not opened by the plug-in itself. The choice becomes one queued host command
// with the path as its argument.
TEST_F(Substitutions, EditingTheFileHandsItsWholePathToTheRunProgramCommand)
{
    cmd_trelvamond_batch_definesubstitutions(u"");
    ASSERT_NE(mdlDialog_find(SUBSTDIALOG_ID, nullptr), nullptr);
    // A path with blanks: handed whole, quoted once.
    std::filesystem::path folder = temp / "with blanks";
    std::filesystem::create_directories(folder);
    std::u16string path = (folder / "subst list.csv").u16string();
    std::ofstream(folder / "subst list.csv") << "1,A,a,0,0\n";
    // Emptied after the dialog has been opened, so that the count below covers the edit command
    // alone.
    dgnhost_clearCommandQueue();
    dgnhost_clearFileDialogs();
    dgnhost_queueFileDialogAnswer(path.c_str());
    cmd_trelvamond_batch_substitutions_fileedit(u"");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    // One pair of quotes round the whole path keeps the blanks in the folder and file names from
    // splitting the argument.
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument), "\"" + utf8(path) + "\"");
    // A cancelled choice queues nothing.
    dgnhost_clearCommandQueue();
    dgnhost_clearFileDialogs();
    // No answer is left in the queue this time, so the picker counts as cancelled.
    cmd_trelvamond_batch_substitutions_fileedit(u"");
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

}  // namespace

// ---- the per-model worker --------------------------------------------------------------------

namespace {

// A batch command run over the generator's list (the active plan), stored
// natively, its confirmation answered OK.
struct Worker : BatchCommand
{
    // Set by run() and replaced by the next one. It is needed to name the report files of the run.
    std::string number;
    void SetUp() override
    {
        BatchCommand::SetUp();
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        std::strcpy(r.cDatabaseNameA, "Roads");
        r.iType = StorageMode_Native;
        std::strcpy(r.cUserReportNameA, "Batch");
        // Preview is switched off so that the commands are carried out on the design.
        gSettings.dialog.batchProcess.biPreview = 0;
        // Cleared after the dialog has been opened, so that keyins() shows what the run has sent.
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        gSettings.dialog.batchProcess.biPreview = 0;
        c() = BATCH_COMMAND_SETTINGS{};
        BatchCommand::TearDown();
    }
    void run(int page)
    {
        // The list must be filled and the page shown before the command is given. A failed ASSERT
        // here leaves run() but not the test, so the number may then be that of an earlier run.
        ASSERT_EQ(0,
                  reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                  mdlModelRef_getActive()));
        showPage(page);
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(batch_process_command(), 0);
        number = gSettings.dialog.report.cReportNameA;
    }
    // Other kinds of input records are passed over. The mark "(literal)" is added to the text so
    // that one comparison covers both the key-in and the way it was sent.
    std::vector<std::string> keyins()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_inputRecordCount(); ++i) {
            const InputQueueRecord* record = dgnhost_getInputRecord(i);
            if (record->kind == INPUTENTRY_Keyin)
                out.push_back(utf8(record->keyin.c_str()) + (record->literal ? " (literal)" : ""));
        }
        return out;
    }
};

TEST_F(Worker, KeyinActionsSendTheirKeyinsOnTheDesign)
{
    std::ofstream(temp / "cmds.txt") << "active level Roads\n";
    std::string file = (temp / "cmds.txt").string();
    struct Case
    {
        int type;
        std::string value;
        std::vector<std::string> sent;
    };
    // Type 6 is split at ";;" with the blanks cut off, while a single ';' within quotes stays in
    // the key-in. A file of type 7 is sent as '@' and its quoted path, and a macro of type 8 after
    // "vba run "; both go as literal key-ins.
    for (const Case& k : {Case{6, " active color 3 ;; active weight 2", {"active color 3", "active weight 2"}},
                          Case{6, "active level \"a;b\"", {"active level \"a;b\""}},
                          Case{7, "\"" + file + "\"", {"@\"" + file + "\" (literal)"}},
                          Case{8, "[Proj]Mod.Go", {"vba run [Proj]Mod.Go (literal)"}}}) {
        // The records pile up over the runs, so each case starts with none.
        dgnhost_clearInput();
        c().iCommandType = k.type;
        std::strcpy(c().cCommandFileA, k.value.c_str());
        run(1);
        EXPECT_EQ(keyins(), k.sent) << k.value;
    }
}

// Type 0 stores the scale and type 1 deletes it. Each result is read after the design has been
// opened again.
TEST_F(Worker, ADrawingScaleIsStoredInTheDesignAndDeletedAgain)
{
    c().iCommandType = 0;
    std::strcpy(c().cCommandFileA, "50");
    run(1);
    // Opened anew, so that the scale is read from the design file as the run left it.
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    double scale = 1;
    EXPECT_EQ(toolsDrawingScale_get(&scale, nullptr, nullptr, false, mdlModelRef_getActive()), 0);
    EXPECT_EQ(scale, 50.0);
    c().iCommandType = 1;
    c().cCommandFileA[0] = 0;
    run(1);
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    // Reset so that the 50 read above cannot remain in the variable when the call finds no scale
    // to give.
    scale = 1;
    toolsDrawingScale_get(&scale, nullptr, nullptr, false, mdlModelRef_getActive());
    // The call's result is not checked, since there may be nothing to read: it is enough that 50
    // is gone.
    EXPECT_NE(scale, 50.0);
}

TEST_F(Worker, ADesignWithoutADrawingScaleIsWorkedAtTheDefaultScale)
{
    // The walk reads no drawing scale of its own; none is active.
    gSettings.config.bReportRefsScaleIndependent = 1;
    // The default of 250 differs from the fixture's active scale of 1, and the next line clears
    // that one. A 250 in the report can therefore only be the default.
    gSettings.dialog.feature.dDefaultScale = 250;
    gSettings.ActiveScale = 0;
    // Switches the scale's column on; the fixture leaves it off, and the row would not show the
    // scale.
    gSettings.dialog.report.design.iDgnScale = 1;
    c().iCommandType = 6;
    std::strcpy(c().cCommandFileA, "active color 3");
    run(1);
    reporttest::Rows rows = nativeRows("Report_Dgn_" + number + ".xml");
    ASSERT_EQ(rows.size(), 1u);
    // The bars on both sides make it the whole field, so a longer number ending or beginning the
    // same way does not match.
    EXPECT_NE(utf8(rows[0].c_str()).find("|Drawing_Scale=250.000|"), std::string::npos) << utf8(rows[0].c_str());
    // The run leaves the default as the active scale.
    EXPECT_EQ(gSettings.ActiveScale, 250.0);
}

// The value names the tables, and the discipline comes from the settings, where the dialog fixture
// has put "Roadways".
TEST_F(Worker, BrandingStoresTheDisciplineAndTablesInTheDesign)
{
    c().iCommandType = 4;
    std::strcpy(c().cCommandFileA, "Roads");
    run(1);
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    // All start as null, so a part that the design does not hold can be shown as empty text below.
    TChar *standard = nullptr, *discipline = nullptr, *database = nullptr, *tables = nullptr;
    ASSERT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, &tables, nullptr, nullptr,
                                            nullptr, nullptr),
              0);
    EXPECT_EQ(utf8(discipline ? discipline : u""), "Roadways");
    EXPECT_EQ(utf8(database ? database : u""), "");
    EXPECT_EQ(utf8(tables ? tables : u""), "Roads");
    // The strings read from the design are the caller's to free.
    for (TChar** text : {&standard, &discipline, &database, &tables})
        tlStringDynamic_free(text);
}

// Runs the same command twice over a plan with one reference, first without and then with the
// processing of references, and compares the reported files and the key-ins sent.
TEST_F(Worker, AReferenceRowIsWorkedOnlyWhenReferencesAreProcessed)
{
    std::ofstream(temp / "walls.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\"\nend\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "walls.dgn.txt").u16string().c_str(),
                                        (temp / "walls.dgn").u16string().c_str(), 0),
              SUCCESS);
    // Qualified because the dialog's open() hides this one. The plan opened by the fixture is
    // replaced with one that has a single line and the reference.
    reportrun::Fixture::open(reportrun::line(1, 65, 3, 0) + "ref number=1 file=\"" + (temp / "walls.dgn").string() +
                             "\" logical=\"W\" depth=1\n");
    gSettings.config.iReportRefsNestLevel = -1;
    mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_AUTOGETREFS", u"1", CFGLEVEL_User);
    c().iCommandType = 6;
    std::strcpy(c().cCommandFileA, "active color 3");
    for (int references : {0, 1}) {
        dgnhost_clearInput();
        c().iProcessReferenceFiles = references;
        // The list is made again, with the plan's reference.
        if (gSettings.DesignFileList)
            mdlStringList_destroy(gSettings.DesignFileList);
        // The pointer must not be left on the destroyed list: as null it makes the next run start
        // without one.
        gSettings.DesignFileList = nullptr;
        // The plan is made active again, since run() fills the list from the active model.
        ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
        run(1);
        std::vector<std::string> files;
        for (const std::u16string& row : nativeRows("Report_Dgn_" + number + ".xml"))
            files.push_back(utf8(row.c_str()).substr(0, utf8(row.c_str()).find('|')));
        const std::vector<std::string> expected =
            references ? std::vector<std::string>{"Design_File=plan.dgn", "Design_File=walls.dgn"}
                       : std::vector<std::string>{"Design_File=plan.dgn"};
        EXPECT_EQ(files, expected);
        // One key-in for each file worked on: the plan alone gives one, the plan with its
        // reference two.
        EXPECT_EQ(keyins().size(), references ? 2u : 1u);
    }
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_REPORT_AUTOGETREFS");
}
}  // namespace
