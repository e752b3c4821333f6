// The CSV import dialog: detecting a file's layout, the preview, the column
// choice through the field editor, fixed width and the dialog's size; the
// CSV import key-ins that open and run it.
#include <gtest/gtest.h>

#include "importFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "featureTable.h"
#include "fileCSV.h"
#include "fileHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msResource.h"
#include "msWindow.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The import key-ins return a status, not a dialog, so the tests look the preview up by this
// number.
constexpr int PREVIEW = 111;

// The resource file is opened once for the suite, while settings and login are rebuilt for each
// test. Most tests go through openPreview and then check both the dialog's items and the settings
// behind them.
struct CSVDialogs : ::testing::Test
{
    // Static because the suite's set-up runs before a fixture object exists.
    static RscFileHandle rsc;
    testSupport::TempDir dir{"csvdialogs"};
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;

    static void SetUpTestSuite()
    {
        // Leaves the set-up if the resources cannot be opened, before the hooks are published.
        ASSERT_NO_FATAL_FAILURE(importFixture::openResources(rsc));
        fileHooks_publish();
    }
    static void TearDownTestSuite() { importFixture::closeResources(rsc); }
    void SetUp() override
    {
        // The reset has to come first, or it would undo the login and the presets that follow.
        reset();
        importFixture::loginWithTable();
        std::strcpy(csv.cSeparatorA, "{Comma}");
        std::strcpy(csv.cTextQualifierA, "\"");
        std::strcpy(csv.cCommentSymbolsA, "#");
        std::strcpy(csv.cCharEncodingA, "UTF-8");
        csv.dNumColumns = 8;
        csv.dPreviewLines = 30;
        csv.wildcardLevel = 3;
    }
    void TearDown() override { reset(); }
    static void reset() { importFixture::reset(); }
    // The default name is the same each time, so a second call in one test replaces the earlier
    // file.
    std::u16string write(const std::string& text, const char* name = "in.csv")
    {
        return wide(importFixture::writeFile(dir.path(), name, text).string());
    }
    // Detection on a file: the separator found and the codes of the first
    // columns.
    std::string detect(const std::string& text, std::vector<int32_t>* codes = nullptr, int* status = nullptr)
    {
        std::u16string file = write(text);
        char separator[256] = {}, qualifier[32] = {};
        int32_t all[CSV_MAX_COLUMNS] = {};
        // 99 marks a slot that detection did not write, which sets it apart from 0, the code shown
        // as <Ignore>.
        for (int i = 0; i < CSV_MAX_COLUMNS; ++i)
            all[i] = 99;
        int result = fileCSV_guessFileLayout(file.c_str(), separator, qualifier, "", "#", all, nullptr);
        if (status)
            *status = result;
        // The caller's vector size decides how many codes are copied, so it has to be sized
        // beforehand and must not exceed CSV_MAX_COLUMNS.
        if (codes)
            codes->assign(all, all + codes->size());
        return separator;
    }
    // Reads the cells as they are displayed. A list box without a model gives an empty row, and a
    // cell without text gives an empty string.
    static std::vector<std::string> row(MSDialog* dialog, int index)
    {
        RawItemHdr* listBox = dgnhost_findItem(dialog, DITEM_ListBox, 36808);
        ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
        std::vector<std::string> out;
        for (int c = 0; model && c < mdlListModel_getColumnCount(model); ++c) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, index, c), &text);
            out.push_back(utf8(text ? text : u""));
        }
        return out;
    }
    // Returns null if the import opened no dialog, so callers assert the result before they use
    // it.
    MSDialog* openPreview(const std::string& text)
    {
        std::u16string file = write(text);
        // copy writes no terminator, so the buffer must already be zero behind the path. Reopening
        // within a test is fine, as the path is the same one again.
        file.copy(gSettings.sLastImportFile, file.size());
        fileCSV_importCSV(file.c_str(), false);
        return mdlDialog_find(PREVIEW, nullptr);
    }
};
RscFileHandle CSVDialogs::rsc = nullptr;
}  // namespace

TEST_F(CSVDialogs, DetectsTheSeparator)
{
    EXPECT_EQ(detect("a,b,c,d\ne,f,g,h\ni,j,k,l\n"), ",");
    // Commas occur in the first and third lines only, while each line holds exactly two tabs, so
    // the tab wins even though it competes with a comma.
    EXPECT_EQ(detect("a\tb,x\tc\nd\te\tf\ng\th,y\ti\n"), "\t");
    EXPECT_EQ(detect("a;b;c\nd;e;f\n"), ";");
}

TEST_F(CSVDialogs, HeaderLineGivesTheColumnCodes)
{
    // Three slots, so detect hands back the first three codes.
    std::vector<int32_t> codes(3);
    int status = 0;
    detect("Name,Level,Colour\nKerb,EDGE,3\n", &codes, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(codes, (std::vector<int32_t>{2, 4, 5}));
    // A best score of 1 keeps the codes.
    detect("Name,x,y\nKerb,EDGE,3\n", &codes, &status);
    EXPECT_EQ(status, 0x8000);
    // Of these headings "Name" alone is known. That is too little to call the line a header, so
    // even its own slot stays at 99.
    EXPECT_EQ(codes, (std::vector<int32_t>{99, 99, 99}));
    codes.resize(6);
    detect("Colour ByLevel,Fill Colour,Text Width,Element,Type,Feature Name\n", &codes, &status);
    EXPECT_EQ(status, 0);
    // "Colour ByLevel" is not taken for the colour field and its slot keeps 99, while the other
    // five are matched one by one. An unknown heading therefore does not spoil the rest.
    EXPECT_EQ(codes, (std::vector<int32_t>{99, 21, 10, 22, 18, 2}));
}

TEST_F(CSVDialogs, PreviewShowsHeaderRowsAndCleansTheCodes)
{
    // Each column starts as a level column, so once the first becomes a feature name, the second
    // is the first level and the third repeats it.
    for (int i = 0; i < CSV_MAX_COLUMNS; ++i)
        csv.iFieldTypesA[i] = 4;
    csv.iFieldTypesA[0] = 2;
    // The second line is one cell short. The longer line sets the width of three, and the gap
    // shows as an empty cell.
    MSDialog* dialog = openPreview("Kerb,EDGE,3\nCentre,EDGE\n");
    ASSERT_NE(dialog, nullptr);
    // The repeated level code and the unreached columns become <Ignore>.
    EXPECT_EQ(csv.iFieldTypesA[1], 4);
    EXPECT_EQ(csv.iFieldTypesA[2], 0);
    EXPECT_EQ(csv.iFieldTypesA[3], 0);
    // Row 0 holds the field names and row 2 a line of dashes; the file's own lines begin at row 3.
    EXPECT_EQ(row(dialog, 0), (std::vector<std::string>{"Feature Name", "Level", "<Ignore>"}));
    EXPECT_EQ(row(dialog, 2), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(row(dialog, 3), (std::vector<std::string>{"Kerb", "EDGE", "3"}));
    EXPECT_EQ(row(dialog, 4), (std::vector<std::string>{"Centre", "EDGE", ""}));
    RawItemHdr* listBox = dgnhost_findItem(dialog, DITEM_ListBox, 36808);
    EXPECT_EQ(mdlDialog_listBoxGetNColumns(listBox), 3);
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(model, 0, 0)), 8);
}

TEST_F(CSVDialogs, AWideLineFillsFortyColumns)
{
    std::string line;
    // Each field ends with a comma, so the line holds 50 filled fields, ten more than the preview
    // can take.
    for (int i = 0; i < 50; ++i)
        line += "c" + std::to_string(i) + ",";
    MSDialog* dialog = openPreview(line + "\n");
    ASSERT_NE(dialog, nullptr);
    // SetUp asked for 8 columns, so the 40 comes from opening the wide file.
    EXPECT_EQ(fileCSV_getNumColumns(csv.dNumColumns), 40);
    std::vector<std::string> cells = row(dialog, 3);
    ASSERT_EQ(cells.size(), 40u);
    // Counting starts at c0, so the fortieth and last kept field is c39.
    EXPECT_EQ(cells.back(), "c39");
}

TEST_F(CSVDialogs, ChoosingAFieldForAColumn)
{
    csv.iFieldTypesA[0] = 2;
    csv.iFieldTypesA[1] = 4;
    MSDialog* dialog = openPreview("Kerb,EDGE\n");
    ASSERT_NE(dialog, nullptr);
    // The field editor on the second column's name cell: its text is the
    // active field, the choice the column's code.
    ASSERT_EQ(dgnhost_editListCell(dialog, 36808, 0, 1), SUCCESS);
    // Opening the editor turns the column's code 4 back into its name.
    EXPECT_STREQ(csv.cActiveFieldTypeA, "Level");
    // This would give the second column code 2, which the first already has. The same clean-up as
    // on opening then sets the later one to 0.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ComboBox, 38120, u"Feature Name"), SUCCESS);
    // The same field twice: the first column keeps it, the second is ignored.
    EXPECT_EQ(csv.iFieldTypesA[0], 2);
    EXPECT_EQ(csv.iFieldTypesA[1], 0);
    EXPECT_EQ(row(dialog, 0), (std::vector<std::string>{"Feature Name", "<Ignore>"}));
    // The name has to match exactly, including its case. 0 answers both an unknown name and a null
    // one, and it is also the code of an ignored column.
    EXPECT_EQ(fileHooks_getFieldCodeFromName(u"Colour (RGB)"), 33);
    EXPECT_EQ(fileHooks_getFieldCodeFromName(u"colour"), 0);
    EXPECT_EQ(fileHooks_getFieldCodeFromName(nullptr), 0);
}

TEST_F(CSVDialogs, FixedWidthShowsOneWidthBoxPerColumn)
{
    MSDialog* dialog = openPreview("Kerb          EDGE  \n");
    ASSERT_NE(dialog, nullptr);
    // The widths follow the line: "Kerb" with its blanks fills 14 characters, "EDGE" with its two
    // fills 6. They are set before the choice below, which redraws the preview with them.
    csv.iColWidthsA[0] = 14;
    csv.iColWidthsA[1] = 6;
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ComboBox, 38046, u"{Fixed Width}"), SUCCESS);
    // Choosing fixed width also clears the text qualifier and disables its box.
    EXPECT_STREQ(csv.cTextQualifierA, "{none}");
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, 38047)->enabled);
    std::vector<bool> shown;
    // The width boxes share one id, so each search resumes behind the last hit and the loop ends
    // when nothing more is found.
    for (int start = 0;;) {
        DialogItem* spin = mdlDialog_itemGetByTypeAndId(dialog, DITEM_SpinBox, 38670, start);
        if (!spin)
            break;
        shown.push_back(spin->rawItemP->visible);
        start = spin->itemIndex + 1;
    }
    ASSERT_EQ(shown.size(), 40u);
    // All 40 boxes exist in the dialog and the unneeded ones are hidden, so the first two are
    // shown for the line's two columns.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 2);
    EXPECT_TRUE(shown[0] && shown[1]);
    // Each column's width less one character; the preview trims only names,
    // cells and key-ins.
    EXPECT_EQ(row(dialog, 3), (std::vector<std::string>{"Kerb         ", "EDGE "}));
}

TEST_F(CSVDialogs, MinimumSizeAndTheLastSize)
{
    MSDialog* dialog = openPreview("Kerb,EDGE\n");
    ASSERT_NE(dialog, nullptr);
    // Smaller than allowed both ways, so the dialog stops at its minimum of 762 by 288, given in
    // dialog units and converted to pixels below.
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 300, 100), SUCCESS);
    int width = dialog->extent.corner.x - dialog->extent.origin.x;
    int height = dialog->extent.corner.y - dialog->extent.origin.y;
    EXPECT_EQ(width, mdlDialog_toPixels(dialog, 762));
    EXPECT_EQ(height, mdlDialog_toPixels(dialog, 288));
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 1200, 500), SUCCESS);
    // Checked while the dialog is still open: the size is stored on resizing, not on closing.
    EXPECT_EQ(gSettings.dialog.importCSV.iLastWinWidth, 1200);
    EXPECT_EQ(gSettings.dialog.importCSV.iLastWinHeight, 500);
    // Closed first, so that the lookup in openPreview finds a new dialog and not this one.
    mdlDialog_close(dialog);
    dialog = openPreview("Kerb,EDGE\n");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->extent.corner.x - dialog->extent.origin.x, 1200);
    EXPECT_EQ(dialog->extent.corner.y - dialog->extent.origin.y, 500);
}

TEST_F(CSVDialogs, OkSendsTheImportKeyinAndLeavesTheDialogOpen)
{
    MSDialog* dialog = openPreview("Kerb,EDGE\n");
    ASSERT_NE(dialog, nullptr);
    // Opening the preview may have queued commands already, so the test compares against this
    // count.
    int queued = dgnhost_commandQueueCount();
    // OK only queues the key-in. That key-in fails when the preview is gone, as the next test
    // shows, so the dialog has to stay open here.
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34051), SUCCESS);
    EXPECT_EQ(mdlDialog_find(PREVIEW, nullptr), dialog);
    ASSERT_EQ(dgnhost_commandQueueCount(), queued + 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(dgnhost_commandQueueCount() - 1)->commandNumber,
              static_cast<UInt64>(FILECSV_CMD_IMPORT_PREVIEW));
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, -4), SUCCESS);
    EXPECT_EQ(mdlDialog_find(PREVIEW, nullptr), nullptr);
}

TEST_F(CSVDialogs, ImportKeyinsOpenPreviewAndImport)
{
    // The name ends in ".txt" although the content is separated by commas, so the preset for the
    // ending is wrong for this file.
    std::u16string file = write("Name,Level,Colour\nKerb,EDGE,3\n", "roads.txt");
    EXPECT_EQ(fileCSV_importAsciiFile(file.c_str()), 0);
    MSDialog* dialog = mdlDialog_find(PREVIEW, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The ".txt" preset (tab) gave way to what the file holds.
    EXPECT_STREQ(csv.cSeparatorA, "{Comma}");
    // The codes come from the header line: "Name" gives 2 and "Level" gives 4.
    EXPECT_EQ(csv.iFieldTypesA[0], 2);
    EXPECT_EQ(csv.iFieldTypesA[1], 4);
    // Skips the header line, which would otherwise be imported as a feature called "Name".
    csv.dSkipLines = 1;
    // Without the right to edit features the preview key-in imports nothing.
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(fileCSV_importFromPreview(u""), 0x8000);
    // The refused import must leave the table empty, so the feature found further down comes from
    // the second call.
    EXPECT_EQ(gSettings.featureTableRoot->firstChild, nullptr);
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    EXPECT_EQ(fileCSV_importFromPreview(u""), 0);
    // A successful import closes the preview itself.
    EXPECT_EQ(mdlDialog_find(PREVIEW, nullptr), nullptr);
    ASSERT_NE(gSettings.featureTableRoot->firstChild, nullptr);
    EXPECT_STREQ(gSettings.featureTableRoot->firstChild->settings.name, "Kerb");
    // Without the dialog the preview key-in does nothing.
    EXPECT_EQ(fileCSV_importFromPreview(u""), 0x8000);
}

TEST_F(CSVDialogs, FileThatCannotBeOpenedIsReported)
{
    std::u16string missing = wide((dir / "gone.csv").string());
    // The key-in's argument is no existing file, so the dialog asks, and its answer does not exist
    // either. The message must name this answer, not the argument.
    dgnhost_queueFileDialogAnswer(missing.c_str());
    EXPECT_EQ(fileCSV_importAsciiFile(u"no-such-file.csv"), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text),
              "ERROR: Couldn't open Ascii Text/CSV file:\n '" + utf8(missing) +
                  "'\n\nPlease make sure this file is not currently open in Microsoft Excel or any other program "
                  "that may put an exclusive lock on the file.");
    EXPECT_EQ(mdlDialog_find(PREVIEW, nullptr), nullptr);
    // Without the right to edit features nothing is asked.
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(fileCSV_importAsciiFile(u""), 0x8000);
    // Still the one dialog from the first call, so the refused key-in did not ask.
    EXPECT_EQ(dgnhost_fileDialogCount(), 1);
}

// The database dialog: its number of columns stops at 17 and shows that
// many column rows (a table column and the field it fills).
TEST_F(CSVDialogs, DatabaseDialogShowsOneRowPerColumnUpToSeventeen)
{
    csv.dNumColumns = 3;
    MSDialog* dialog = mdlDialog_open(nullptr, 112);
    ASSERT_NE(dialog, nullptr);
    // Counts the visible boxes with one id and also checks that all 17 exist, since surplus rows
    // are hidden, not removed.
    auto shownRows = [&](int id) {
        int shown = 0, all = 0;
        for (int start = 0;;) {
            DialogItem* box = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, id, start);
            if (!box)
                break;
            ++all;
            shown += box->rawItemP->visible ? 1 : 0;
            start = box->itemIndex + 1;
        }
        EXPECT_EQ(all, 17);
        return shown;
    };
    // A row consists of two boxes with different ids, and both have to follow the number of
    // columns.
    EXPECT_EQ(shownRows(38036), 3);
    EXPECT_EQ(shownRows(38037), 3);
    const struct
    {
        const char16_t* typed;
        double held;
        int rows;
    } cases[] = {{u"25", 17, 17}, {u"5", 5, 5}, {u"17", 17, 17}};
    // The order matters: 25 is cut to 17, 5 then hides twelve rows, and 17 has to bring them back.
    for (const auto& c : cases) {
        ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_SpinBox, 38652, c.typed), SUCCESS);
        EXPECT_EQ(csv.dNumColumns, c.held) << utf8(c.typed);
        EXPECT_EQ(shownRows(38036), c.rows) << utf8(c.typed);
        EXPECT_EQ(shownRows(38037), c.rows) << utf8(c.typed);
    }
}
