// The option hints of the editor's option dialogs: what the help text item
// 40430 shows for each value of the value-dependent options, and that a
// value without an explanation leaves it as it was.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>
#include <utility>

#include "fteDialog.h"
#include "fteHooks.h"
#include "fteOptsHook.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "tlDialog.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"

namespace {

using testSupport::utf8;

// Id of the one-item dialog that the Hints tests define for themselves; it differs from
// FOCUS_DIALOG, the id used by the second fixture further down.
constexpr int HINT_DIALOG = 991;

// Gives each test a fresh dialog holding just the help text item. The hints write into that item
// or leave it alone, so a test marks it, calls a hint and reads back what is shown.
struct Hints : ::testing::Test
{
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        // Dialogs are process-wide state of the test host, so they are cleared here as well as in
        // TearDown.
        dgnhost_resetDialogs();
        // symbologyDialog is a global that other tests write to. Zeroing it keeps a value such as
        // chooseCellMode from leaking into the next test.
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        const DialogItemDefinition items[] = {
            {DITEM_MLText, FTEOPTSHOOK_HELP_ITEM, nullptr, nullptr, 5, 5, 300, 40, 0, 0, 0}};
        // The definition has to exist before mdlDialog_open can find it by id. The last argument
        // is the length of items and must grow with that array.
        ASSERT_EQ(dgnhost_defineDialog(HINT_DIALOG, u"Options", items, 1), SUCCESS);
        dialog = mdlDialog_open(nullptr, HINT_DIALOG);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { dgnhost_resetDialogs(); }
    // Reads the help item back as UTF-8 so that it compares with plain literals. The buffer is
    // zeroed first, so it reads as an empty string even if nothing is copied into it.
    std::string shown()
    {
        TChar text[4096] = {};
        tlDialog_getMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text, 4096);
        return utf8(text);
    }
    // Puts a known text into the help item before a hint runs. Without it, a hint that writes
    // nothing could not be told from one that leaves the text of an earlier call standing.
    void mark() { tlDialog_setMLText(dialog, FTEOPTSHOOK_HELP_ITEM, u"untouched"); }
};

// Adapter for the hints that append to an allocated string instead of writing to a dialog. It
// starts from a null pointer, so a hint that adds nothing leaves it null and the result is
// "<nothing>", which differs from an empty text. The characters are copied into out before the
// buffer is freed.
std::string heap(void (*hint)(TChar**, int), int value)
{
    TChar* text = nullptr;
    hint(&text, value);
    std::string out = text ? utf8(text) : "<nothing>";
    tlStringDynamic_free(&text);
    return out;
}

}  // namespace

TEST_F(Hints, PlacementAndOriginHintsByValue)
{
    struct Case
    {
        // Hints for text placement, text origin, cell origin and cell placement share this
        // signature, which lets one table drive them.
        void (*hint)(MSDialog*, int);
        int value;
        const char* start;  // the beginning of the text shown
        const char* end;    // its end
    };
    const Case cases[] = {
        {fteOptsHook_displayTextPlaceMethodHint, 0,
         "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
         "'Dialog'",
         "to enter the text when drafting."},
        {fteOptsHook_displayTextPlaceMethodHint, 4,
         "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
         "'Bilingual Text'",
         "dual-language text (e.g. English and French) in a design file."},
        {fteOptsHook_displayTextPlaceMethodHint, 7,
         "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
         "'Text Editor'",
         "WYSIWYG dialog will be used to enter the text when drafting."},
        {fteOptsHook_displayTextDraftOriginModeHint, 4, "Defines the origin of the text. 'Start-point of Last Element'",
         "placed in the model."},
        {fteOptsHook_setCellDraftOriginModeHint, 3,
         "Defines the origin of the cell. 'Start & End-points of Last Element'", "placed in the model."},
        {fteOptsHooks_setCellPlaceMethodHint, 5,
         "Defines the placement mode for the cell. This only affects which command is started when the feature is "
         "placed using the Drafting Menu. 'KTS Cell with Type'",
         "use by Dunmarra Grid."},
    };
    for (const Case& c : cases) {
        // Marked anew per case, so a hint that fails to write shows "untouched" and not the text
        // of the case before.
        mark();
        c.hint(dialog, c.value);
        std::string text = shown();
        // rfind with position 0 can match only at index 0, which makes this a "starts with" test
        // that does not search the rest of the text.
        EXPECT_EQ(0u, text.rfind(c.start, 0)) << text;
        // The first occurrence of the end phrase must sit exactly at the tail. A text that goes on
        // after the phrase, or holds it earlier too, fails.
        EXPECT_EQ(text.size() - std::strlen(c.end), text.find(c.end)) << text;
    }
    mark();
    fteOptsHook_displayTextDraftOriginModeHint(dialog, 1);
    // Compared in full, because the table above checks only the two ends of a text and not what
    // joins them.
    EXPECT_EQ("Defines the origin of the text. 'Origin of Last Element' means the text automatically locks to the "
              "origin point of the last element placed in the model.",
              shown());
}

TEST_F(Hints, AValueWithoutAnExplanationShowsNothing)
{
    // 5 and 6 lie between the explained methods 4 and 7, so a plain upper bound on the value would
    // not pass; -1 covers the negative side.
    for (int method : {5, 6, -1}) {
        mark();
        fteOptsHook_displayTextPlaceMethodHint(dialog, method);
        EXPECT_EQ("untouched", shown()) << method;
    }
    // One mark serves three calls: none of them may write, so the text has to survive them all. A
    // failure here does not tell which hint wrote.
    mark();
    fteOptsHook_displayTextDraftOriginModeHint(dialog, 3);
    fteOptsHook_setCellDraftOriginModeHint(dialog, 5);
    fteOptsHooks_setCellPlaceMethodHint(dialog, 6);
    EXPECT_EQ("untouched", shown());
    // The string hint must not even add its general first line when the value is unknown;
    // otherwise the pointer would no longer be null.
    EXPECT_EQ("<nothing>", heap(fteOptsHook_setWaitCommandTypeComboHint, 6));
}

TEST_F(Hints, TheCellChoiceIsTheEditedFeatures)
{
    // This hint has no value parameter. It reads the mode from the global settings being edited,
    // so the field is set before the call.
    symbologyDialog.chooseCellMode = 2;
    fteOptsHook_displayCellChoiceHint(dialog);
    EXPECT_EQ("Defines how the cell is chosen when Drafting. 'Trelvamond Cell Selector' means that the cell can be "
              "chosen from the Trelvamond Cell Selector dialog, which is similar to the Cell Library Dialog except "
              "that it supports keyword filtering.",
              shown());
}

TEST_F(Hints, WaitAndResetCommandsGetTheirFirstLineAndTheValuesLine)
{
    // The general sentence and the sentence for the value are joined by a single line feed, with
    // none at the end.
    EXPECT_EQ("This option defines the type of wait command to schedule.\nThe 'Wait for Datapoint' option will "
              "trigger after the user has confimed a datapoint (usually left-mouse button click) in a view window.",
              heap(fteOptsHook_setWaitCommandTypeComboHint, 4));
    EXPECT_EQ("This option defines the wait command to execute.\nThe 'Queue as User Keyin' option allows the "
              "administrator to define a user keyin that will be executed when the command is triggered. This might "
              "be a call to a macro for further processing, or any other valid MicroStation keyin.",
              heap(fteOptsHook_setWaitCommandComboHint, 1));
    // Kept in a variable because only its beginning is compared, and the whole text is printed if
    // that fails.
    std::string reset = heap(fteOptsHook_setResetCmdComboHint, 3);
    EXPECT_EQ(0u, reset.rfind("This option defines the command to execute on reset (usually right-mouse click).\nThe "
                              "'Restart Feature Chain Queue' restarts",
                              0))
        << reset;
    // Appended to what the text holds.
    TChar* text = nullptr;
    // The hint receives a string that already has content. It must extend that string, not replace
    // it, and still put its own first line before the value's line.
    tlStringDynamic_add(&text, u"A\n");
    fteOptsHook_setWaitCommandTypeComboHint(&text, 0);
    EXPECT_EQ("A\nThis option defines the type of wait command to schedule.\nThe 'Wait for Element Create' option "
              "will trigger after the user has added a new element to the active model.",
              utf8(text));
    tlStringDynamic_free(&text);
}

TEST_F(Hints, TheWildcardHintFollowsTheLeadText)
{
    TChar* hints = nullptr;
    ASSERT_EQ(TLLIB_SUCCESS, tlStringMatch_buildWildcardHints(&hints, TLSTRING_WILDCARD_LEVEL_FILENAME));
    // The expected text is built from the library's own hints, so a change of their wording does
    // not break this test. What is checked is the frame: lead text, line feed, the sentence naming
    // the option, then the hints.
    std::string expected = "Lead. \nWith option 1, the following expressions are allowed:\n" + utf8(hints);
    tlStringDynamic_free(&hints);
    fteOptsHook_setRegExHint(dialog, u"Lead. ", 1);
    EXPECT_EQ(expected, shown());
    // No hints for a level outside 0 to 5: nothing is shown.
    mark();
    // With level 9 the lead text is withheld too, so the hint has to know whether there are
    // expressions before it writes anything.
    fteOptsHook_setRegExHint(dialog, u"Lead. ", 9);
    EXPECT_EQ("untouched", shown());
}

// ---- focus help ----------------------------------------------------------------------------------
namespace {
constexpr int FOCUS_DIALOG = 992;

// An option dialog of the editor's kind: items with the editor's item
// hooks and the help text 40430, the plug-in's resources open.
struct FocusHelp : ::testing::Test
{
    // Owned by the fixture: opened in SetUp and closed in TearDown. A test that closes it early
    // must leave a valid or null handle here.
    RscFileHandle rsc = nullptr;
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        // PROJECT_SOURCE_DIR is a string literal joined with the path at compile time, so the test
        // does not depend on the working directory.
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        // The toggles below name the hook FTEHOOKS_ITEMS, so the hooks are published before the
        // dialog with those items is opened.
        mainHooks_publishHooks();
        // 35013 is a toggle with a help text and 35999 one without. Other ids can still be tested
        // without an item here, since focus() passes type and id straight to the help function.
        const DialogItemDefinition items[] = {
            {DITEM_ToggleButton, 35013, u"Level", nullptr, 5, 5, 60, 12, FTEHOOKS_ITEMS, 0, 0},
            {DITEM_ToggleButton, 35999, u"Unknown", nullptr, 5, 20, 60, 12, FTEHOOKS_ITEMS, 0, 0},
            {DITEM_MLText, FTEOPTSHOOK_HELP_ITEM, nullptr, nullptr, 5, 40, 300, 40, 0, 0, 0}};
        ASSERT_EQ(dgnhost_defineDialog(FOCUS_DIALOG, u"Options", items, 3), SUCCESS);
        dialog = mdlDialog_open(nullptr, FOCUS_DIALOG);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
    }
    // Takes the dialog as a parameter because the help for the filter buttons appears in the
    // editor and not in the dialog that has the focus.
    std::string shownIn(MSDialog* db)
    {
        TChar text[4096] = {};
        tlDialog_getMLText(db, FTEOPTSHOOK_HELP_ITEM, text, 4096);
        return utf8(text);
    }
    std::string shown() { return shownIn(dialog); }
    // Marks the help item, asks for the help of one item and returns what is shown, so "untouched"
    // means that nothing was written. The return code is 0 in that case too. EXPECT is used
    // because gtest's ASSERT macros cannot return from a function with a result.
    std::string focus(int type, int id)
    {
        tlDialog_setMLText(dialog, FTEOPTSHOOK_HELP_ITEM, u"untouched");
        EXPECT_EQ(fteOptsHook_showFocusHelp(dialog, type, id), 0);
        return shown();
    }
};
}  // namespace

TEST_F(FocusHelp, FocusOnALevelToggleThroughTheItemHookShowsItsText)
{
    // Goes the whole way from a focus event through the published item hook; the later tests call
    // fteOptsHook_showFocusHelp directly.
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_ToggleButton, 35013), SUCCESS);
    EXPECT_EQ(shown(), "If ON, then this toggle adds the defined level to the match criteria for the current feature");
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_ToggleButton, 35999), SUCCESS);
    // The number is the four letters read as bytes, high byte first: T, o, g, l are 0x54, 0x6F,
    // 0x67, 0x6C, and 0x546F676C is 1416587116.
    EXPECT_EQ(shown(), "*** Undocumented item 35999 of type 1416587116 (Togl) ***");
}

TEST_F(FocusHelp, UnknownTypesIdsAndTheFixedTexts)
{
    // An item type the table does not know, with its code as number and letters.
    EXPECT_EQ(focus(DITEM_Sash, 35013), "*** Unimplemented item 35013 of type 1398895464 (Sash) ***");
    // Other unknown ids and the silent toggle show nothing.
    EXPECT_EQ(focus(DITEM_OptionButton, 37999), "untouched");
    EXPECT_EQ(focus(DITEM_ToggleButton, 39283), "untouched");
    // Naming std::pair in the first element fixes the element type of the list; the bare brace
    // pairs after it convert to that type.
    for (auto [type, id] : {std::pair{DITEM_ToggleButton, 35110},
                            {DITEM_ToggleButton, 35118},
                            {DITEM_ToggleButton, 35242},
                            {DITEM_ToggleButton, 35320},
                            {DITEM_OptionButton, 37034},
                            {DITEM_OptionButton, 37048}})
        EXPECT_EQ(focus(type, id), "*** Not Implemented Yet ***") << id;
    // A push button with an icon is a push button of the table.
    EXPECT_EQ(focus(DITEM_PushButtonEx, 34208), "This button reads the cell name from a cell picked in the view.");
    EXPECT_EQ(focus(FTEOPTSHOOK_ITEM_TabPage, 42593),
              "This tab page allows the user to define the tags that the current feature must have.");
}

// The sentences vary in two parts, the terminator (arrow head, note, stroke, dot, dimension
// origin) and the property (type, character, font, cell name). The cases mix the two so that a
// wrong pairing of id and part shows up.
TEST_F(FocusHelp, TerminatorRowsComeFromOneFormat)
{
    const struct
    {
        int type, id;
        const char* text;
    } cases[] = {
        {DITEM_OptionButton, 37181, "Defines the type of arrow head terminator for the current feature"},
        {DITEM_OptionButton, 37185, "Defines the type of note terminator for the current feature"},
        {DITEM_ToggleButton, 35387,
         "If ON, then the current feature must match the defined dimension origin terminator"},
        {DITEM_Text, 36673, "Defines the symbol character for the stroke terminator for the current feature"},
        {DITEM_Text, 36680, "Defines the symbol character font for the dot terminator for the current feature"},
        {DITEM_Text, 36684, "Defines the shared cell name for the note terminator symbol for the current feature"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(focus(c.type, c.id), c.text) << c.id;
}

TEST_F(FocusHelp, ValueDependentRowsFollowTheEditedSettings)
{
    // The same kind of text item changes its meaning with the pattern kind, so the setting is
    // written before each focus call.
    symbologyDialog.symbology.patternKind = 2;
    EXPECT_EQ(focus(DITEM_Text, 36710), "This text item specifies the required row spacing in master units.");
    symbologyDialog.symbology.patternKind = 1;
    EXPECT_EQ(focus(DITEM_Text, 36711), "This text item specifies the required cross-hatch in master units.");
    symbologyDialog.resetMode = 1;
    EXPECT_EQ(focus(DITEM_Text, 36719), "This text field allows the administrator to define the MicroStation user "
                                        "keyin to call when a reset command (usually right-mouse click) is triggered.");
    symbologyDialog.postPlaceMode = 2;
    EXPECT_EQ(focus(DITEM_Text, 36718),
              "This text field shows the full name of the next feature to call when the wait command is triggered.");
    // The level mode starts at bit 4 of cellFlags: 0x30 gives 3, 0x20 gives 2 and 0x10 gives 1.
    // Modes 3 and 2 must share a text and mode 1 must differ.
    symbologyDialog.symbology.cellFlags = 0x30;  // level mode 3: relative, as 2
    std::string relative = focus(DITEM_OptionButton, 37015);
    symbologyDialog.symbology.cellFlags = 0x20;
    EXPECT_EQ(focus(DITEM_OptionButton, 37015), relative);
    symbologyDialog.symbology.cellFlags = 0x10;
    EXPECT_NE(focus(DITEM_OptionButton, 37015), relative);
    // A value outside the listed ones shows nothing.
    symbologyDialog.symbology.userDataMatchMode = 7;
    EXPECT_EQ(focus(DITEM_OptionButton, 37114), "untouched");
    symbologyDialog.symbology.lineSpacingType = 9;
    EXPECT_EQ(focus(DITEM_OptionButton, 37007), "untouched");
    // The hint options show their value's hint.
    symbologyDialog.textPlaceTool = 5;
    EXPECT_EQ(focus(DITEM_OptionButton, 37123), "untouched");
    symbologyDialog.textPlaceTool = 6;
    EXPECT_EQ(focus(DITEM_OptionButton, 37123), "untouched");
    symbologyDialog.textPlaceTool = 1;
    EXPECT_EQ(focus(DITEM_OptionButton, 37123),
              "Defines the placement method for text when placed using the Drafting Menu. This does not affect "
              "checking. 'Keyin' means that the text will be entered into the keyin window when drafting.");
    // The value behind combo box 38126 is read from skipPlaceCheck. With 4 the item shows the same
    // two lines that fteOptsHook_setWaitCommandTypeComboHint builds for 4.
    symbologyDialog.skipPlaceCheck = 4;
    EXPECT_EQ(focus(DITEM_ComboBox, 38126),
              "This option defines the type of wait command to schedule.\nThe 'Wait for Datapoint' option will "
              "trigger after the user has confimed a datapoint (usually left-mouse button click) in a view window.");
}

TEST_F(FocusHelp, FilterButtonsExplainThemselvesInTheEditor)
{
    const DialogItemDefinition items[] = {
        {DITEM_MLText, FTEOPTSHOOK_HELP_ITEM, nullptr, nullptr, 5, 40, 300, 40, 0, 0, 0}};
    mdlResource_closeFile(rsc);  // the editor of the test, not of the resources
    // Cleared so that TearDown does not close the old handle a second time if an ASSERT below
    // leaves the test early.
    rsc = nullptr;
    ASSERT_EQ(dgnhost_defineDialog(FTEDIALOG_ID, u"Editor", items, 1), SUCCESS);
    MSDialog* editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
    ASSERT_NE(editor, nullptr);
    // Reopened after the editor exists, because the help texts are needed from here on. TearDown
    // closes this new handle.
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    // The option dialog keeps its mark: while the editor is open, the help for the filter buttons
    // goes to the editor's help item.
    EXPECT_EQ(focus(DITEM_PushButton, 34641), "untouched");
    EXPECT_EQ(shownIn(editor), "This button turns OFF all feature types for the feature filtering tool.");
    focus(DITEM_PushButton, 34642);
    EXPECT_EQ(shownIn(editor), "This button INVERTS all feature types for the feature filtering tool.");
}

TEST_F(FocusHelp, EveryKeyOfTheTableHasAText)
{
    int rows = 0;
    // The walk hands over one row at a time with its type, id, value and text, and its result
    // tells whether the table could be read.
    ASSERT_TRUE(fteOptsHook_forEachHelpRow([&](int type, int id, int value, const TChar* text) {
        ++rows;
        EXPECT_NE(utf8(text), "") << type << " " << id << " " << value;
    }));
    // Without this an empty table would pass, since the check inside the callback would never run.
    EXPECT_GT(rows, 0);
    // A key's every row shows through the focus: the toggles' texts.
    fteOptsHook_forEachHelpRow([&](int type, int id, int, const TChar* text) {
        if (type == DITEM_ToggleButton) {
            EXPECT_EQ(focus(type, id), utf8(text)) << id;
        }
    });
}
