// The option dialogs' pickers and the item-type property box, headless
// through the editor and the message boxes.
#include "testFteFixture.h"

#include "dialog.h"
#include "fteItemType.h"
#include "ftePick.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;

// Item ids of the message box buttons the scripts press. Cancel, 60001, is written out where it is
// used.
constexpr int OK_BUTTON = 60000;
constexpr int ALL_BUTTON = 60002;
// The list box item inside the list-edit box; boxModel and the scripted clicks and cell edits
// address it by this id.
constexpr int LIST = 59800;

// A design whose file holds item-type libraries and fonts.
struct FieldPickers : FteEditorFixture
{
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        std::string fonts;
        // Thirty names of 14 characters with 29 commas make 449 characters, far more than the 255
        // a stored font selection can hold, so selecting them all forces a cut.
        for (int i = 1; i <= 30; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "font %d \"Engineering_%02d\" type=\"3\"\n", i, i);
            fonts += line;
        }
        // The item-type libraries and the fonts travel in one design text. Loading it must
        // succeed, as the expected rows and names below come from it.
        ASSERT_EQ(dgnhost_loadDesignText(designWithItemTypeLibraries(fonts).c_str(), nullptr), 0);
    }
    // Returns the displayed text of a cell. A cell without text yields an empty string, which
    // keeps the joined row strings below well defined.
    static std::string cell(ListModel* model, int row, int column)
    {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
        return utf8(text ? text : u"");
    }
    // Looks the model up from the open box each time it is called, so use it inside a script
    // callback, while the box still exists.
    static ListModel* boxModel(MSDialog* box)
    {
        return mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, LIST));
    }
};

// ---- item types -------------------------------------------------------------------------------

TEST_F(FieldPickers, ItemTypeRowsShowTheTreeAndOkStoresTheSetProperties)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::vector<std::string> rows;
    std::string title, prompt;
    // Starts as true so that the check at the end fails if the callback never runs.
    bool regexSixTaken = true;
    // The callback is only queued here. It runs while fte_itemTypePropertiesKeyin below has the
    // box open, so the locals it captures by reference must live until that call returns.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) {
        title = utf8(box->title);
        prompt = utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300));
        ListModel* model = boxModel(box);
        // A row is recorded as name|required|type|value|regex level. Library and item-type rows
        // fill just the name, as in "Pipe||||", while a property reads "Diameter|No|Double||0".
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
            rows.push_back(cell(model, row, 0) + "|" + cell(model, row, 1) + "|" + cell(model, row, 2) + "|" +
                           cell(model, row, 3) + "|" + cell(model, row, 4));
        // The user edits the cells: Diameter required with 150, a regex
        // level of 6 refused, Maker given a value and a level.
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 2, 1), SUCCESS);
        EXPECT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, u"1"), SUCCESS);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 2, 3), SUCCESS);
        EXPECT_EQ(dgnhost_setItemValue(box, DITEM_Text, FTEITEMTYPE_VALUE_FIELD, u"150"), SUCCESS);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 2, 4), SUCCESS);
        EXPECT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, u"6"), SUCCESS);
        // Read from the cell and not from the editor: a refused level leaves the 0 that was there
        // before.
        regexSixTaken = cell(model, 2, 4) != "0";
        ASSERT_EQ(dgnhost_editListCell(box, LIST, -1, 0), SUCCESS);
        // An item-type row has no requirement: no editor opens on it.
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 1, 1), SUCCESS);
        EXPECT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, u"1"), ERROR);
        // Row 6 is Maker. Its text goes through the multi-line field and is stored with the Apply
        // button, whereas Diameter's value was set in the single-line field.
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 6, 3), SUCCESS);
        EXPECT_EQ(dgnhost_typeIntoItem(box, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT, u"Kelvra"), SUCCESS);
        EXPECT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, u"3"), SUCCESS);
        EXPECT_EQ(dgnhost_pressButton(box, DITEM_PushButton, FTEITEMTYPE_VALUE_APPLY), SUCCESS);
    });
    // Queued after the callback, so OK is pressed when the edits are done.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, OK_BUTTON);
    // Opens the box and plays the queued actions; the checks on the captured values are meaningful
    // only after it has returned.
    EXPECT_EQ(0, fte_itemTypePropertiesKeyin(u""));
    EXPECT_EQ(title, "Item Type Properties");
    EXPECT_EQ(prompt,
              "Click on the fields in the list-box below to set the required value.\nFields left blank will not be "
              "matched on.");
    EXPECT_EQ(rows, (std::vector<std::string>{"Water||||", "Pipe||||", "Diameter|No|Double||0", "Sizes|No|Array||0",
                                              "A.B||||", "Door||||", "Maker|No|String||0"}));
    EXPECT_FALSE(regexSixTaken);
    // An entry is path, required flag, regex level and value, and entries are joined by a
    // semicolon: Diameter is required (1), level 0, value 150. The dot in the library name A.B is
    // doubled so that it is not taken for a path separator. Sizes was left as it was and gets no
    // entry.
    const std::string expected = "Water.Pipe.Diameter,1,0,150;A..B.Door.Maker,0,3,Kelvra";
    EXPECT_EQ(std::string(symbologyDialog.symbology.itemProperties), expected);
    // OK writes to the edited settings and to the selected feature as well, so both copies are
    // checked.
    EXPECT_EQ(std::string(feature(2)->settings.symbology.itemProperties), expected);
}

TEST_F(FieldPickers, ADoubleClickOnANameClosesAndReopensItsRows)
{
    ASSERT_NE(openOptions(2), nullptr);
    // Joins the first column of the rows currently in the model, which makes hidden and shown rows
    // easy to compare.
    auto names = [](MSDialog* box) {
        std::string out;
        ListModel* model = boxModel(box);
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
            out += cell(model, row, 0) + " ";
        return out;
    };
    std::vector<std::string> seen;
    // The last two arguments are the row and the number of clicks. Closing Water hides everything
    // beneath it, Pipe as well as its properties, and reopening brings back Pipe with its rows
    // still open.
    dgnhost_scriptClickRow(TLDIALOG_MSGBOX_LISTEDIT, LIST, 0, 2);  // Water closes
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) { seen.push_back(names(box)); });
    dgnhost_scriptClickRow(TLDIALOG_MSGBOX_LISTEDIT, LIST, 0, 2);  // and opens again
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) { seen.push_back(names(box)); });
    dgnhost_scriptClickRow(TLDIALOG_MSGBOX_LISTEDIT, LIST, 2, 1);  // a single click changes nothing
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) { seen.push_back(names(box)); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, 60001);  // Cancel
    // Set before the key-in so that Cancel has something to preserve; an empty string would not
    // show whether the box had cleared it.
    std::strcpy(symbologyDialog.symbology.itemProperties, "Water.Pipe.Diameter,1,0,150");
    EXPECT_EQ(0, fte_itemTypePropertiesKeyin(u""));
    EXPECT_EQ(seen, (std::vector<std::string>{"Water A.B Door Maker ", "Water Pipe Diameter Sizes A.B Door Maker ",
                                              "Water Pipe Diameter Sizes A.B Door Maker "}));
    // Cancel leaves the requirements as they were.
    EXPECT_EQ(std::string(symbologyDialog.symbology.itemProperties), "Water.Pipe.Diameter,1,0,150");
}

TEST_F(FieldPickers, ItemTypeNamesAndIcons)
{
    struct Case
    {
        int type;
        bool isArray;
        const char* name;
        int icon;
    };
    // Types may share an icon: Date and Point both use 39510, Structure and an unknown type both
    // use 39505. The last case has type 2 like Double, but the array flag wins and gives "Array"
    // with 39506.
    const Case cases[] = {{0, false, "Boolean", 39509},   {1, false, "Date", 39510},    {2, false, "Double", 39507},
                          {3, false, "Integer", 39508},   {4, false, "Point", 39510},   {5, false, "String", 39504},
                          {6, false, "Structure", 39505}, {9, false, "Unknown", 39505}, {2, true, "Array", 39506}};
    for (const Case& c : cases) {
        TChar name[FTEITEMTYPE_NAME_SIZE];
        EXPECT_EQ(fteDialog_getItemTypeName(name, FTEITEMTYPE_NAME_SIZE, c.type, c.isArray), c.icon) << c.name;
        EXPECT_EQ(utf8(name), c.name);
    }
    // With null arguments the function reports an error instead of adding rows.
    EXPECT_EQ(fteDialog_addItemTypeRows(nullptr, nullptr, nullptr), TLLIB_ERROR);
}

TEST_F(FieldPickers, WithoutTheRightToEditTheItemTypeKeyinShowsNothing)
{
    ASSERT_NE(openOptions(2), nullptr);
    // Taken away after the option dialog has opened, which shows that the right is examined when
    // the key-in runs.
    gSettings.userProfile.privileges = 0;
    // The result is 0 here just as when the box is shown, so the refusal can be seen only from the
    // box not being there.
    EXPECT_EQ(0, fte_itemTypePropertiesKeyin(u""));
    EXPECT_EQ(mdlDialog_find(TLDIALOG_MSGBOX_LISTEDIT, nullptr), nullptr);
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}

// ---- selection boxes and ranges ------------------------------------------------------------

TEST_F(FieldPickers, AFontSelectionLongerThan255CharactersKeepsOnlyWholeNames)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::string title;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&](MSDialog* box) { title = utf8(box->title); });
    // Selects all thirty fonts, then the next action confirms with OK; the actions are played in
    // the order they are queued.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, ALL_BUTTON);
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(0, fte_selectFontsKeyin(u""));
    std::string expected;
    // An 18th name would need a comma and 14 more characters, 254 + 15 = 269, which is over 255.
    // It is left out whole and not cut in the middle.
    for (int i = 1; i <= 17; ++i) {  // 17 names of 14 characters and their commas: 254
        char name[32];
        std::snprintf(name, sizeof name, "%sEngineering_%02d", i > 1 ? "," : "", i);
        expected += name;
    }
    EXPECT_EQ(title, "Select Fonts");
    EXPECT_EQ(std::string(symbologyDialog.fontRange), expected);
    EXPECT_EQ(std::string(feature(2)->settings.fontRange), expected);
}

TEST_F(FieldPickers, WholeMembersAreKeptWithoutAMark)
{
    struct Case
    {
        const char16_t* list;
        size_t limit;
        const char16_t* kept;
    };
    // The limit counts characters of the kept text. "ab,cd,ef" has 8, so limit 7 falls back to the
    // 5 of "ab,cd", and limit 5 still holds those exactly. The quoted member is 5 long with its
    // quotes, so limit 4 keeps nothing. A first member longer than the limit gives an empty
    // result.
    const Case cases[] = {
        {u"ab,cd,ef", 8, u"ab,cd,ef"},  {u"ab,cd,ef", 7, u"ab,cd"},
        {u"ab,cd,ef", 5, u"ab,cd"},     {u"\"a,b\",cd", 4, u""},  // the separator inside quotes does not count
        {u"\"a,b\",cd", 6, u"\"a,b\""}, {u"abcdef", 3, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ftePick_cutToWholeMembers(c.list, u',', c.limit), c.kept) << utf8(c.list);
}

TEST_F(FieldPickers, AllowedStringPatternsLongerThan255CharactersKeepOnlyWholePatterns)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::string patterns;
    for (int i = 0; i < 20; ++i)
        patterns += (i ? "`" : "") + std::string("PATTERN_") + std::to_string(100 + i) + "*";  // 12 characters each
    // 19 whole patterns of 12 characters and 18 grave accents: 246.
    const std::string expected = patterns.substr(0, 19 * 12 + 18);
    std::snprintf(symbologyDialog.symbology.textString, sizeof symbologyDialog.symbology.textString, "%s",
                  expected.c_str());
    // The user adds a row; the joined list no longer fits.
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR | USERPRIV_MODIFY_STANDARD;
    // The key-in called from this callback opens a text box on top of the list box. The two
    // TEXTBOX actions queued next answer that inner box, and the OK for the list box comes last.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [](MSDialog*) { fte_listRowNewKeyin(u""); });
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"LASTPATTERN*");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, OK_BUTTON);
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(0, fte_editAllowedStringsKeyin(u""));
    EXPECT_EQ(std::string(symbologyDialog.symbology.textString), expected);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.textString), expected);
}

TEST_F(FieldPickers, ModifyWithNoRowSelectedChangesNothingAndARowKeyinNeedsTheAdministratorRight)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::strcpy(symbologyDialog.symbology.textString, "A*`B?");
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR | USERPRIV_MODIFY_STANDARD;
    std::vector<std::string> rows;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) {
        fte_listRowModifyKeyin(u"");  // nothing selected: no text box
        ListModel* model = boxModel(box);
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
            rows.push_back(cell(model, row, 0));
        // Without the right the key-in says which right is missing.
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        RawItemHdr* list = dgnhost_findItem(box, DITEM_ListBox, LIST);
        // Row 0 is selected first, so the delete has a target and a missing selection cannot be
        // what stops it.
        mdlDialog_listBoxSelectCells(list, 0, 0, 0, 0, true, false);
        fte_listRowDeleteKeyin(u"");
    });
    // The answer is queued before the box opens, since the warning appears during the key-in and
    // nobody is there to press its button.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(0, fte_editAllowedStringsKeyin(u""));
    EXPECT_EQ(rows, (std::vector<std::string>{"A*", "B?"}));
    EXPECT_EQ(std::string(symbologyDialog.symbology.textString), "A*`B?");
    // Exactly one box: the warning for the delete. Modify without a selection stays silent.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: You do not currently have the required 'Administrator' privilege.\n\nContact your "
              "Trelvamond Server Administrator to be granted this privilege.");
}

TEST_F(FieldPickers, WithDialog96OpenARangePickerChangesOnlyThatDialog)
{
    ASSERT_NE(openOptions(2), nullptr);
    // The user selects the colours in the range dialog's list.
    auto chooseRange = [](std::vector<int> colours) {
        dgnhost_scriptInspect(DIALOGID_COLOUR_RANGES, [colours](MSDialog* box) {
            EXPECT_EQ(SUCCESS, dgnhost_selectListRows(box, 36819, colours));
        });
        dgnhost_scriptPressButton(DIALOGID_COLOUR_RANGES, DITEM_PushButton, 72002);
        EXPECT_EQ(0, fte_colourRangesKeyin(u""));
    };
    MSDialog* criteria = mdlDialog_open(rsc, CONFORMCHANGECRITERIA_DIALOG);
    ASSERT_NE(criteria, nullptr);
    chooseRange({1, 2, 3, 4, 5});
    // Rows 1 to 5 become "1-5", so a row's index is its colour and neighbouring colours are joined
    // into a range. The selection 7 and 9 further down has a gap and stays a list.
    EXPECT_EQ(std::string(symbologyDialog.colourRange), "1-5");
    // The selected feature stays empty while dialog 96 is open; the range reaches the edited
    // settings alone.
    EXPECT_EQ(std::string(feature(2)->settings.colourRange), "");
    mdlDialog_close(criteria);

    // Without it the selected feature takes the range.
    chooseRange({7, 9});
    EXPECT_EQ(std::string(feature(2)->settings.colourRange), "7,9");
}
}  // namespace

namespace {
TEST_F(FieldPickers, TheTextStyleComponentsOpenOnlyOverTheTextOrNoteOptions)
{
    fte_showTextStyleComponentsKeyin(u"");  // no option dialog
    EXPECT_EQ(mdlDialog_find(15, nullptr), nullptr);
    ASSERT_NE(openOptions(2), nullptr);  // a linear feature's
    fte_showTextStyleComponentsKeyin(u"");
    EXPECT_EQ(mdlDialog_find(15, nullptr), nullptr);
    mdlDialog_close(fteDialog_getFeatureOptions(nullptr));

    // Type and style are set before the options open, because the type decides which option dialog
    // comes up; the check below expects dialog 3 for a text feature.
    feature(3)->settings.featureType = FEATURE_TYPE_TEXT;
    std::strcpy(feature(3)->settings.symbology.textStyle, "Notes 2.5");
    MSDialog* options = openOptions(3);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->dialogId, 3);
    // Even with the text options open, dialog 96 blocks the components window. Once it is closed,
    // the same key-in succeeds.
    MSDialog* criteria = mdlDialog_open(rsc, CONFORMCHANGECRITERIA_DIALOG);
    fte_showTextStyleComponentsKeyin(u"");  // dialog 96 open
    EXPECT_EQ(mdlDialog_find(15, nullptr), nullptr);
    mdlDialog_close(criteria);
    fte_showTextStyleComponentsKeyin(u"");
    MSDialog* window = mdlDialog_find(15, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(utf8(window->title), "Components of Text Style: 'Notes 2.5'");
}

TEST_F(FieldPickers, TheReadKeyinsStartTheLocateToolOnlyWithTheRightToEdit)
{
    // The three key-ins share a signature and must behave alike, down to the prompt, so one loop
    // covers them.
    for (int (*keyin)(const TChar*) : {fte_readTagsKeyin, fte_readItemTypesKeyin, fte_readUserDataKeyin}) {
        // Back to the default command first; otherwise the tool started in the previous round
        // would still be current and hide a refusal.
        dgnhost_resetState();
        gSettings.userProfile.privileges = 0;
        keyin(u"");
        EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        keyin(u"");
        EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
        EXPECT_EQ(dgnhost_currentCommand().promptMessage, 27);
    }
    // Ends the tool started by the last key-in, so that it is not still current when another test
    // begins.
    dgnhost_resetState();
}
}  // namespace
