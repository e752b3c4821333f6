// The item-type property box's cell editors, as the user edits the cells of
// its list headless: what each editor opens with and shows, what it writes
// into the row and the requirements text that OK stores.
#include "testFteFixture.h"

#include <functional>

#include "fteItemType.h"
#include "ftePick.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "tlDialogMsgBox.h"

namespace {
using testSupport::utf8;

constexpr int OK_BUTTON = 60000;
constexpr int CANCEL_BUTTON = 60001;
constexpr int LIST = 59800;
// Rows of the box: 0 Water, 1 Pipe, 2 Diameter, 3 Sizes, 4 A.B, 5 Door, 6 Maker.
constexpr int DIAMETER = 2;
// Row indexes hold only while the nodes are open. Closing Water takes Pipe, Diameter and Sizes out
// of the list, so Maker moves from row 6 to row 3, as the last test checks.
constexpr int MAKER = 6;

struct EditorItem
{
    int type;
    int id;
    const char* name;
};
// The order here is the order in which shownEditors lists the names, and the tests compare that
// list as one string, so moving an entry changes the expected texts.
const EditorItem EDITOR_ITEMS[] = {
    {DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, "required"},
    {DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, "regex"},
    {DITEM_Generic, FTEITEMTYPE_EDITOR_VALUE, "value editor"},
    {DITEM_Text, FTEITEMTYPE_VALUE_FIELD, "value field"},
    {DITEM_MLText, FTEITEMTYPE_VALUE_TEXT, "value text"},
    {DITEM_PushButton, FTEITEMTYPE_VALUE_APPLY, "apply"},
};

// The editor over a design whose file holds two item-type libraries.
struct ItemTypeEditors : FteEditorFixture
{
    // The design is loaded before the option dialog opens on feature 2, the feature whose stored
    // requirements are read back later. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        ASSERT_EQ(dgnhost_loadDesignText(designWithItemTypeLibraries("").c_str(), nullptr), 0);
        ASSERT_NE(openOptions(2), nullptr);
    }
    // Gives the displayed text, so a Required cell reads Yes or No where its option button reads 1
    // or 0. A cell that yields no text counts as empty.
    static std::string cell(MSDialog* box, int row, int column)
    {
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, LIST));
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
        return utf8(text ? text : u"");
    }
    // The editor items shown, by name.
    static std::string shownEditors(MSDialog* box)
    {
        std::string out;
        for (const EditorItem& item : EDITOR_ITEMS) {
            RawItemHdr* raw = dgnhost_findItem(box, item.type, item.id);
            // An item the box does not have counts as hidden, the same as one that is there but
            // not visible.
            if (raw && raw->visible)
                out += std::string(out.empty() ? "" : ",") + item.name;
        }
        return out;
    }
    static std::string shown(MSDialog* box, int type, int id) { return utf8(dgnhost_itemShownText(box, type, id)); }
    static bool editing(MSDialog* box)
    {
        return mdlDialog_listBoxGetEditCell(dgnhost_findItem(box, DITEM_ListBox, LIST)) != nullptr;
    }
    // The key-in run with the box's script, ended by the button.
    std::string runKeyin(const char* requirements, std::function<void(MSDialog*)> edit, int button = OK_BUTTON)
    {
        std::strcpy(symbologyDialog.symbology.itemProperties, requirements);
        // Both actions are queued before the key-in starts, because the box is opened and closed
        // within that call: first the edits, then the button that ends it. The edits therefore run
        // before this method returns, so they may capture the test's locals by reference.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, std::move(edit));
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, button);
        EXPECT_EQ(0, fte_itemTypePropertiesKeyin(u""));
        // Nothing may be left in the queue. If the box had not opened, the edits would not have
        // run and the caller would compare untouched variables.
        EXPECT_EQ(0, dgnhost_pendingScriptActions());
        return symbologyDialog.symbology.itemProperties;
    }
};

TEST_F(ItemTypeEditors, EachEditorOpensOnWhatTheRowHoldsAndShowsOnlyItsItems)
{
    // The fields are filled by position, so their order matters to the braced lists below; an
    // empty string stands for an item that is not read at that step.
    struct Seen
    {
        std::string shown, required, field, text, level;
    };
    Seen atOpen, required, value, regex;
    runKeyin(
        "Water.Pipe.Diameter,1,2,150",
        [&](MSDialog* box) {
            atOpen.shown = shownEditors(box);
            // A failed assertion inside the lambda leaves only the lambda; the button is still
            // pressed and the checks after runKeyin still run.
            ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 1), SUCCESS);
            required = {shownEditors(box), shown(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED)};
            ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 3), SUCCESS);
            value = {shownEditors(box), "", shown(box, DITEM_Text, FTEITEMTYPE_VALUE_FIELD),
                     shown(box, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT),
                     shown(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX)};
            ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 4), SUCCESS);
            regex = {shownEditors(box), "", "", "", shown(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX)};
        },
        CANCEL_BUTTON);
    EXPECT_EQ(atOpen.shown, "");
    EXPECT_EQ(required.shown, "required");
    EXPECT_EQ(required.required, "1");
    // The value editor brings the level button with it, since its apply button writes both. The
    // text after the path reads required, level, value: "1,2,150" opens with level 2 and value
    // 150.
    EXPECT_EQ(value.shown, "regex,value editor,value field,value text,apply");
    EXPECT_EQ(value.field, "150");
    EXPECT_EQ(value.text, "150");
    EXPECT_EQ(value.level, "2");
    EXPECT_EQ(regex.shown, "regex");
    EXPECT_EQ(regex.level, "2");
    // Cancel leaves the requirements.
    EXPECT_EQ(std::string(symbologyDialog.symbology.itemProperties), "Water.Pipe.Diameter,1,2,150");
}

TEST_F(ItemTypeEditors, AChangedCellIsWrittenIntoTheRowAndTheEditorCloses)
{
    struct Step
    {
        const char* what;
        std::string cells;  // Required|Value|Regex-Level of the edited row after the change
        bool editorOpen;
        std::string shown;
    };
    std::vector<Step> steps;
    // Takes a snapshot of the row right after a change, along with whether a cell is still in edit
    // and which editor items are visible.
    auto note = [&](MSDialog* box, const char* what, int row) {
        steps.push_back({what, cell(box, row, 1) + "|" + cell(box, row, 3) + "|" + cell(box, row, 4), editing(box),
                         shownEditors(box)});
    };
    const std::string stored = runKeyin("Water.Pipe.Diameter,1,2,150", [&](MSDialog* box) {
        ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 1), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, u"0"), SUCCESS);
        note(box, "required no", DIAMETER);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 4), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, u"6"), SUCCESS);
        note(box, "regex 6", DIAMETER);
        // Level 6 was not taken: the cell kept 2 and its editor stayed open, so 5 can be set
        // without opening the cell again.
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, u"5"), SUCCESS);
        note(box, "regex 5", DIAMETER);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, DIAMETER, 3), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT, u"200"), SUCCESS);
        note(box, "value text", DIAMETER);
        // Within the value editor a level waits for the button, which
        // writes the multi-line value and the level.
        ASSERT_EQ(dgnhost_editListCell(box, LIST, MAKER, 3), SUCCESS);
        // Typing alone does not commit the text, unlike the set value used for Diameter above,
        // which wrote the row and closed the editor at once. This keeps the editor open for the
        // level and the button.
        ASSERT_EQ(dgnhost_typeIntoItem(box, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT, u"Kelvra"), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REGEX, u"4"), SUCCESS);
        note(box, "level in the value editor", MAKER);
        ASSERT_EQ(dgnhost_pressButton(box, DITEM_PushButton, FTEITEMTYPE_VALUE_APPLY), SUCCESS);
        note(box, "apply", MAKER);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, MAKER, 1), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, u"1"), SUCCESS);
        note(box, "required yes", MAKER);
    });
    // Each line reads step, Required, Value, Regex-Level, editor open, items shown. In the fifth,
    // Maker still has an empty value and level 0 although both were entered; the apply line then
    // shows Kelvra and 4.
    const std::vector<std::string> expected = {
        "required no|No|150|2|0|",
        "regex 6|No|150|2|1|regex",
        "regex 5|No|150|5|0|",
        "value text|No|200|5|0|",
        "level in the value editor|No||0|1|regex,value editor,value field,value text,apply",
        "apply|No|Kelvra|4|0|",
        "required yes|Yes|Kelvra|4|0|",
    };
    std::vector<std::string> seen;
    for (const Step& s : steps)
        seen.push_back(std::string(s.what) + "|" + s.cells + "|" + (s.editorOpen ? "1" : "0") + "|" + s.shown);
    EXPECT_EQ(seen, expected);
    // Entries follow row order, separated by semicolons, and the untouched Sizes gets none. The
    // dot within the name A.B is doubled, which tells it from the single dots between the parts of
    // the path.
    EXPECT_EQ(stored, "Water.Pipe.Diameter,0,5,200;A..B.Door.Maker,1,4,Kelvra");
    // OK writes the text to the feature as well as to the dialog's symbology, which runKeyin
    // returns.
    EXPECT_EQ(std::string(feature(2)->settings.symbology.itemProperties), stored);
}

TEST_F(ItemTypeEditors, AValueIsCutAt255Characters)
{
    const std::u16string longValue(300, u'x');
    const std::string stored = runKeyin("", [&](MSDialog* box) {
        ASSERT_EQ(dgnhost_editListCell(box, LIST, MAKER, 3), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_MLText, FTEITEMTYPE_VALUE_TEXT, longValue.c_str()), SUCCESS);
    });
    // The limit counts the value alone, not the path and flags before it. A value is enough for an
    // entry, even with Required and level both 0.
    EXPECT_EQ(stored, "A..B.Door.Maker,0,0," + std::string(255, 'x'));
}

TEST_F(ItemTypeEditors, RowsOtherThanPropertiesOpenNoEditor)
{
    std::string shownOnLibrary, shownOnItemType;
    // Starts as the opposite of the expected result, so the check cannot pass unless the lambda
    // set it.
    int requiredOnItemType = SUCCESS;
    const std::string stored = runKeyin("", [&](MSDialog* box) {
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 0, 3), SUCCESS);
        shownOnLibrary = shownEditors(box);
        ASSERT_EQ(dgnhost_editListCell(box, LIST, 1, 1), SUCCESS);
        shownOnItemType = shownEditors(box);
        // Opening the cell reported success yet showed no editor, so the attempt to set the hidden
        // option button has to fail.
        requiredOnItemType = dgnhost_setItemValue(box, DITEM_OptionButton, FTEITEMTYPE_EDITOR_REQUIRED, u"1");
    });
    EXPECT_EQ(shownOnLibrary, "");
    EXPECT_EQ(shownOnItemType, "");
    EXPECT_EQ(requiredOnItemType, ERROR);
    EXPECT_EQ(stored, "");
}

TEST_F(ItemTypeEditors, ADoubleClickThatClosesANodeClosesTheOpenEditor)
{
    // These start with values the checks reject, so a script that did not run cannot pass.
    bool editingAfter = true;
    std::string shownAfter = "?", makerRow;
    runKeyin("", [&](MSDialog* box) {
        ASSERT_EQ(dgnhost_editListCell(box, LIST, MAKER, 3), SUCCESS);
        ASSERT_EQ(dgnhost_clickListRow(box, LIST, 0, 2), SUCCESS);  // Water closes: Maker is row 3 now
        editingAfter = editing(box);
        shownAfter = shownEditors(box);
        makerRow = cell(box, 3, 0) + "|" + cell(box, 3, 3);
    });
    EXPECT_FALSE(editingAfter);
    EXPECT_EQ(shownAfter, "");
    // The name shows that the rows were renumbered, and the empty value that closing the editor
    // wrote nothing into Maker.
    EXPECT_EQ(makerRow, "Maker|");
}

}  // namespace
