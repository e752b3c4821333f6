// The enter-data-field requirements of a cell feature: the list built from
// the requirement rows (quoting, "*" rows, the cut after the last whole
// entry with its message) and the count label 51006 of the cell option
// dialog opened from the editor.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "comSymbWriteCell.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteEDF.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"

namespace {
using testSupport::utf8;

// The recorded message boxes are global and the tests compare their exact count, so they are
// cleared on both sides of each test.
struct Requirements : ::testing::Test
{
    void SetUp() override { dgnhost_clearMessageBoxes(); }
    void TearDown() override { dgnhost_clearMessageBoxes(); }
};

TEST_F(Requirements, RowsGiveOneEntryPerRequiredFieldQuotedWhereNeeded)
{
    struct Case
    {
        std::vector<std::string> required;
        std::string list;
    };
    // An entry keeps the number of its row even when earlier rows give none, so the text of row 2
    // becomes "2=Main". Blanks around a text are dropped, and a row that is blank or a lone "*"
    // gives no entry. A comma or a quote puts the whole entry in quotes, with inner quotes
    // doubled. A star or question mark within a longer text, as in "Y*", is kept and needs no
    // quotes.
    const Case cases[] = {
        {{"*", "Main", "*"}, "2=Main"}, {{"A1 ", "  ", "*"}, "1=A1"},
        {{"*", "*", "*"}, ""},          {{"a,b", "*", "say \"hi\""}, "\"1=a,b\",\"3=say \"\"hi\"\"\""},
        {{"X?", "Y*"}, "1=X?,2=Y*"},
    };
    for (const Case& c : cases) {
        std::vector<FTEEDF_ROW> rows;
        for (size_t i = 0; i < c.required.size(); ++i)
            rows.push_back({std::to_string(i + 1) + ") ", c.required[i]});
        EXPECT_EQ(fteEDF_listFromRows(rows, FTEEDF_LIMIT), c.list);
    }
    // None of the lists above reaches the limit, so no message may have appeared.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(Requirements, AListLongerThanTheLimitIsToldAndKeepsOnlyWholeEntries)
{
    // 40 fields of 30 characters: entries "n=" plus 30 characters.
    std::vector<FTEEDF_ROW> rows;
    // The labels stay empty here: the entry numbers come from the position of the row, not from
    // its label.
    for (int i = 0; i < 40; ++i)
        rows.push_back({"", std::string(30, char('A' + i % 26))});
    int full = 0;
    // The optional last argument receives the length of the uncut list. All 40 entries with
    // separators make 9 times 32, 31 times 33 and 39, which is 1350.
    std::string list = fteEDF_listFromRows(rows, FTEEDF_LIMIT, &full);
    EXPECT_GT(full, FTEEDF_LIMIT);
    // This has to be a fatal check, because the record at index 0 is read right after it.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(box->boxId, MSGBOX_ERROR);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(utf8(box->text),
              "There are too many definitions defined for the Enter Data Field requirements. The current upper "
              "limit for Data Fields is 1023 characters, and the current length used is " +
                  std::to_string(full) +
                  ".\n\nYou will need to reduce the number of requirements. Contact Kelvra Software for more "
                  "information.");
    EXPECT_LE(list.size(), size_t(FTEEDF_LIMIT));
    // The kept text is the first entries, each whole: entry 30 is the last
    // that fits (9 of 32 characters, 21 of 33, 29 separators: 1010).
    EXPECT_EQ(list.size(), 1010u);
    // No entry holds a comma, so the text after the last one is the whole final entry. It comes
    // from index 29, and 29 modulo 26 is 3, hence the letter D.
    EXPECT_EQ(list.substr(list.rfind(',') + 1), "30=" + std::string(30, 'D'));
    EXPECT_EQ(fteEDF_countRequirements(list.c_str()), 30);
}

TEST_F(Requirements, MembersAreCountedWithQuotes)
{
    EXPECT_EQ(fteEDF_countRequirements(""), 0);
    // A null list counts as an empty one.
    EXPECT_EQ(fteEDF_countRequirements(nullptr), 0);
    EXPECT_EQ(fteEDF_countRequirements("2=Main"), 1);
    // The comma inside the quotes belongs to the first entry. Splitting at every comma would give
    // four parts instead of three.
    EXPECT_EQ(fteEDF_countRequirements("\"1=a,b\",3=c,4=d"), 3);
}

// Opens the editor on a folder with one cell feature and reads the count label from its option
// dialog. As the tree, the settings and symbologyDialog are global, SetUp clears them and builds
// them anew for each test.
struct CellLabel : ::testing::Test
{
    RscFileHandle rsc = nullptr;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        gSettings.storageMode = StorageMode_Database;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        fteDialog_setOpenedReadOnly(false);
        root = featureTable_createList(u"Roads");
        root->flags |= FEATURE_FLAG_FOLDER_OPEN;
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Manhole");
        // The feature has to be a cell, because label() looks for the cell option dialog by its
        // id.
        body.featureType = FEATURE_TYPE_CELL;
        body.keyinOrder = -1;
        // Two entries, the second in quotes because of its comma, so the label on opening must say
        // 2 and not 3.
        std::strcpy(body.symbology.cellDataFields, "1=MH,\"3=a,b\"");
        feature_addNewUnderFeature(root, &body, root, 0);
        gSettings.featureTableRoot = root;
        featureTable_addListIds(root);
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Roads");
        info.root = root;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        // Comes after the tree and the list are destroyed, since both are reached through these
        // settings.
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Looks the dialog up anew on each call and keeps no pointer. If it is not open, the returned
    // text makes the comparison fail readably before a null dialog is used.
    static std::string label()
    {
        MSDialog* options = mdlDialog_find(FTEEDF_CELL_DIALOG_ID, nullptr);
        if (!options)
            return "(closed)";
        // The label belongs to the first tab page and not to the option dialog itself, so the page
        // is fetched by index 0 first.
        MSDialog* page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42300), 0);
        return utf8(dgnhost_findItem(page, DITEM_Label, FTEEDF_LABEL)->label);
    }
};

TEST_F(CellLabel, TheCellOptionsCountTheRequirements)
{
    MSDialog* editor = mdlDialog_open(rsc, FTEDIALOG_ID);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(editor, FTEDIALOG_LISTBOX, {1}), SUCCESS);
    fteDialog_showOptions();
    EXPECT_EQ(label(), "2 Mandatory Data Fields");  // the selected feature's list on opening
    struct Case
    {
        const char* list;
        const char* shown;
    };
    // The label has three wordings: none, exactly one, and a number for more. The last list has
    // three commas but three entries, since one comma stands inside quotes.
    const Case cases[] = {
        {"", "<No Data Fields Defined>"},
        {"2=Main", "One Mandatory Data Field"},
        {"1=A,2=B,\"3=x,y\"", "3 Mandatory Data Fields"},
    };
    for (const Case& c : cases) {
        // fteEDF_updateLabel takes no arguments and works from the global settings, so the list
        // must be written there before the call.
        std::strcpy(symbologyDialog.symbology.cellDataFields, c.list);
        fteEDF_updateLabel();
        EXPECT_EQ(label(), c.shown) << c.list;
    }
}

}  // namespace

namespace {
// A text of a cell and its fields (start from 1, length).
COMSYMB_DATAFIELD_RECORD text(const char16_t* content, std::vector<std::pair<int, int>> fields)
{
    COMSYMB_DATAFIELD_RECORD record;
    record.text = content;
    // Start and length are narrowed to one byte each, so a test text must keep both within 255.
    for (auto [start, length] : fields)
        record.fields.push_back(TextEDField{uint8_t(start), uint8_t(length), 0});
    return record;
}

// Pulls one column out of the rows so that a test can compare it as a whole vector, order and
// count included.
std::vector<std::string> labels(const std::vector<FTEEDF_ROW>& rows)
{
    std::vector<std::string> out;
    for (const FTEEDF_ROW& row : rows)
        out.push_back(row.label);
    return out;
}

std::vector<std::string> required(const std::vector<FTEEDF_ROW>& rows)
{
    std::vector<std::string> out;
    for (const FTEEDF_ROW& row : rows)
        out.push_back(row.required);
    return out;
}

TEST(RequirementRows, OneTextOfTwoFieldsGivesNumberedRowsWithTheTextBeforeEachAndUnderscores)
{
    COMSYMB_DATAFIELD_LIST fields;
    // Counted from 1, the first field covers characters 4 and 5, "12", and the second covers 15 to
    // 18, "3.5" with a blank. The text between them, characters 6 to 14, becomes the lead of the
    // second label with its blanks kept.
    fields.records.push_back(text(u"MH 12   DEPTH 3.5 ", {{4, 2}, {15, 4}}));
    std::vector<int> lengths;
    // With no requirement list at all, each row takes the content of its field as the required
    // text.
    std::vector<FTEEDF_ROW> rows = fteEDF_rowsFromFields(fields, nullptr, &lengths);
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"1-1) MH __", "1-2)    DEPTH ____"}));
    EXPECT_EQ(required(rows), (std::vector<std::string>{"12", "3.5"}));  // their own contents, trimmed
    // The lengths are those of the fields and not of the trimmed contents: "3.5" still reports 4.
    EXPECT_EQ(lengths, (std::vector<int>{2, 4}));
}

TEST(RequirementRows, ATextOfOneFieldAtItsStartIsLabelledByItsNumberOnly)
{
    COMSYMB_DATAFIELD_LIST fields;
    fields.records.push_back(text(u"    ", {{1, 4}}));
    fields.records.push_back(text(u"AB", {{1, 2}}));
    std::vector<FTEEDF_ROW> rows = fteEDF_rowsFromFields(fields, nullptr);
    // A text with a single field is numbered without a second part. Nothing stands before the
    // field, so there is no lead text and no underscores follow.
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"1) ", "2) "}));
    EXPECT_EQ(required(rows), (std::vector<std::string>{"*", "AB"}));  // a blank field requires nothing
}

TEST(RequirementRows, AListWithOneEntryForTheSecondOfThreeFieldsShowsStarsAroundItAndOkStoresItAgain)
{
    COMSYMB_DATAFIELD_LIST fields;
    fields.records.push_back(text(u"AAA BBB CCC", {{1, 3}, {5, 3}, {9, 3}}));
    // Once a list is given it decides alone: fields it does not name get "*", and their contents
    // AAA and CCC are not used.
    std::vector<FTEEDF_ROW> rows = fteEDF_rowsFromFields(fields, "2=Main");
    EXPECT_EQ(required(rows), (std::vector<std::string>{"*", "Main", "*"}));
    EXPECT_EQ(fteEDF_listFromRows(rows, FTEEDF_LIMIT), "2=Main");
    // Every row cleared to "*": an empty list.
    for (FTEEDF_ROW& row : rows)
        row.required = "*";
    // Rows holding only "*" give an empty text with no leftover separators.
    EXPECT_EQ(fteEDF_listFromRows(rows, FTEEDF_LIMIT), "");
    // A quoted entry comes back as its text.
    rows = fteEDF_rowsFromFields(fields, "\"1=a,b\",3=C?");
    EXPECT_EQ(required(rows), (std::vector<std::string>{"a,b", "*", "C?"}));
    EXPECT_EQ(fteEDF_listFromRows(rows, FTEEDF_LIMIT), "\"1=a,b\",3=C?");
}
}  // namespace

namespace {
constexpr int BOX_LIST = 59800;

// Runs the requirement box from a script. The steps must be queued before
// fteEDF_showDataFieldsDialog is called, since the box is answered while that call runs; title,
// columns and shown are filled at that time and checked afterwards.
struct RequirementBox : ::testing::Test
{
    std::string title, columns;
    std::vector<std::string> shown;
    RscFileHandle rsc = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        // Clears steps that an earlier test may have left queued, which could otherwise answer
        // this test's box.
        dgnhost_clearScript();
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
    }
    void TearDown() override
    {
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
    }
    // Builds the model for a text of three fields with the given requirements. The test that calls
    // it destroys the model, after the dialog has been shown.
    static ListModel* threeFields(const char* requirements)
    {
        COMSYMB_DATAFIELD_LIST fields;
        fields.records.push_back(text(u"AAA BBB CCC", {{1, 3}, {5, 3}, {9, 3}}));
        std::vector<int> lengths;
        std::vector<FTEEDF_ROW> rows = fteEDF_rowsFromFields(fields, requirements, &lengths);
        return fteEDF_listModelFromRows(rows, lengths);
    }
    // Reads what the box shows; edit acts as the user's in-place edits.
    void inspect(const std::function<void(ListModel*)>& edit = nullptr)
    {
        // The callback runs only when the box opens, after inspect has returned, so it holds its
        // own copy of edit and not a reference to the parameter.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [this, edit](MSDialog* box) {
            title = utf8(tlDialogMsgBox_state().common.title);
            columns = utf8(tlDialogMsgBox_state().list.columnTitles);
            ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, BOX_LIST));
            for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
                // Both pointers start as null so that a cell that supplies no text is recorded as
                // an empty string.
                const WChar* a = nullptr;
                const WChar* b = nullptr;
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 0), &a);
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 1), &b);
                shown.push_back(utf8(a ? a : u"") + "|" + utf8(b ? b : u""));
            }
            // Edits come after the rows are recorded, so shown holds the texts from before the
            // edit.
            if (edit)
                edit(model);
        });
    }
};

TEST_F(RequirementBox, OkWithoutChangesStoresTheSameListAgain)
{
    ListModel* model = threeFields("2=Main");
    // Queued ahead of the button press, because the box has to be read before OK closes it.
    inspect();
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    // One more than the limit leaves room for the closing zero. The starting text "old" shows that
    // OK really wrote the list, even though the rows were unchanged.
    char out[FTEEDF_LIMIT + 1] = "old";
    EXPECT_EQ(fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT), TLLIB_SUCCESS);
    mdlListModel_destroy(model, true);
    EXPECT_EQ(title, "Enter-Data-Field Requirements");
    EXPECT_EQ(columns, "Data Field #,Match String");
    // Between the fields one blank, then the field as underscores.
    EXPECT_EQ(shown, (std::vector<std::string>{"1-1) |*", "1-2)  ___|Main", "1-3)  ___|*"}));
    EXPECT_STREQ(out, "2=Main");
}

TEST_F(RequirementBox, EditedRowsMakeTheNewListAndCancelKeepsTheOld)
{
    ListModel* model = threeFields("2=Main");
    // Row 0 gets a text with blanks around it and row 1 is set to "*". The entry for field 2
    // disappears and the trimmed X1 becomes the entry for field 1, giving "1=X1".
    inspect([](ListModel* shownModel) {
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(shownModel, 0, 1), u" X1 ", true);
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(shownModel, 1, 1), u"*", true);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    char out[FTEEDF_LIMIT + 1] = "2=Main";
    EXPECT_EQ(fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT), TLLIB_SUCCESS);
    EXPECT_STREQ(out, "1=X1");
    mdlListModel_destroy(model, true);

    model = threeFields("2=Main");
    // Presses the other button, Cancel. The new model holds "2=Main" while out still has "1=X1",
    // so any write on Cancel would be noticed.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60001);
    EXPECT_EQ(fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT), TLLIB_ERROR);
    EXPECT_STREQ(out, "1=X1");
    // A null model is refused with the same code as Cancel, and no button press is queued for this
    // call.
    EXPECT_EQ(fteEDF_showDataFieldsDialog(nullptr, out, FTEEDF_LIMIT), TLLIB_ERROR);
    mdlListModel_destroy(model, true);
}

// An edited text longer than the limit is measured whole: the message tells
// the length the user gave.
TEST_F(RequirementBox, AnEditedTextLongerThanTheLimitIsToldItsWholeLength)
{
    // The fixture itself does not clear the message boxes, so this test does it before and after
    // its exact count.
    dgnhost_clearMessageBoxes();
    // An empty list is not the same as none: the rows start as "*" and not with the field
    // contents. The expected length of 1102 depends on that, because BBB and CCC would add entries
    // of their own.
    ListModel* model = threeFields("");
    const std::u16string typed(1100, u'x');
    // Captured by reference, which works because typed lives until the end of the test and the
    // callback runs during the dialog call below.
    inspect([&typed](ListModel* shownModel) {
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(shownModel, 0, 1), typed.c_str(), true);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    char out[FTEEDF_LIMIT + 1] = "old";
    // The call still reports success when the list is too long; the message box is the only sign
    // of the cut.
    EXPECT_EQ(fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT), TLLIB_SUCCESS);
    mdlListModel_destroy(model, true);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    // "1=" and the 1100 characters.
    EXPECT_NE(utf8(dgnhost_getMessageBox(0)->text).find("the current length used is 1102."), std::string::npos)
        << utf8(dgnhost_getMessageBox(0)->text);
    // The only entry is longer than the limit and entries are never cut in the middle, so nothing
    // is kept and "old" is replaced by an empty text.
    EXPECT_STREQ(out, "");
    dgnhost_clearMessageBoxes();
}
}  // namespace
