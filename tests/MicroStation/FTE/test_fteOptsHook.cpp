// The option hints of the editor's option dialogs: what the help text item
// 40430 shows for each value of the value-dependent options, and that a
// value without an explanation leaves it as it was.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "fteOptsHook.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlDialog.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"

namespace
{

using testSupport::utf8;

constexpr int HINT_DIALOG = 991;

struct Hints : ::testing::Test
{
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        const DialogItemDefinition items[] = {
            {DITEM_MLText, FTEOPTSHOOK_HELP_ITEM, nullptr, nullptr, 5, 5, 300, 40, 0, 0, 0}};
        ASSERT_EQ(dgnhost_defineDialog(HINT_DIALOG, u"Options", items, 1), SUCCESS);
        dialog = mdlDialog_open(nullptr, HINT_DIALOG);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { dgnhost_resetDialogs(); }
    std::string shown()
    {
        TChar text[4096] = {};
        tlDialog_getMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text, 4096);
        return utf8(text);
    }
    void mark() { tlDialog_setMLText(dialog, FTEOPTSHOOK_HELP_ITEM, u"untouched"); }
};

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
        void (*hint)(MSDialog*, int);
        int value;
        const char* start;   // the beginning of the text shown
        const char* end;     // its end
    };
    const Case cases[] = {
        {fteOptsHook_displayTextPlaceMethodHint, 0, "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. 'Dialog'", "to enter the text when drafting."},
        {fteOptsHook_displayTextPlaceMethodHint, 4, "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. 'Bilingual Text'", "dual-language text (e.g. English and French) in a design file."},
        {fteOptsHook_displayTextPlaceMethodHint, 7, "Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. 'Text Editor'", "WYSIWYG dialog will be used to enter the text when drafting."},
        {fteOptsHook_displayTextDraftOriginModeHint, 4, "Defines the origin of the text. 'Start-point of Last Element'", "placed in the model."},
        {fteOptsHook_setCellDraftOriginModeHint, 3, "Defines the origin of the cell. 'Start & End-points of Last Element'", "placed in the model."},
        {fteOptsHooks_setCellPlaceMethodHint, 5, "Defines the placement mode for the cell. This only affects which command is started when the feature is placed using the Drafting Menu. 'KTS Cell with Type'", "use by Dunmarra Grid."},
    };
    for (const Case& c : cases)
    {
        mark();
        c.hint(dialog, c.value);
        std::string text = shown();
        EXPECT_EQ(0u, text.rfind(c.start, 0)) << text;
        EXPECT_EQ(text.size() - std::strlen(c.end), text.find(c.end)) << text;
    }
    mark();
    fteOptsHook_displayTextDraftOriginModeHint(dialog, 1);
    EXPECT_EQ("Defines the origin of the text. 'Origin of Last Element' means the text automatically locks to the "
              "origin point of the last element placed in the model.",
              shown());
}

TEST_F(Hints, AValueWithoutAnExplanationShowsNothing)
{
    for (int method : {5, 6, -1})
    {
        mark();
        fteOptsHook_displayTextPlaceMethodHint(dialog, method);
        EXPECT_EQ("untouched", shown()) << method;
    }
    mark();
    fteOptsHook_displayTextDraftOriginModeHint(dialog, 3);
    fteOptsHook_setCellDraftOriginModeHint(dialog, 5);
    fteOptsHooks_setCellPlaceMethodHint(dialog, 6);
    EXPECT_EQ("untouched", shown());
    EXPECT_EQ("<nothing>", heap(fteOptsHook_setWaitCommandTypeComboHint, 6));
}

TEST_F(Hints, TheCellChoiceIsTheEditedFeatures)
{
    symbologyDialog.chooseCellMode = 2;
    fteOptsHook_displayCellChoiceHint(dialog);
    EXPECT_EQ("Defines how the cell is chosen when Drafting. 'Trelvamond Cell Selector' means that the cell can be "
              "chosen from the Trelvamond Cell Selector dialog, which is similar to the Cell Library Dialog except "
              "that it supports keyword filtering.",
              shown());
}

TEST_F(Hints, WaitAndResetCommandsGetTheirFirstLineAndTheValuesLine)
{
    EXPECT_EQ("This option defines the type of wait command to schedule.\nThe 'Wait for Datapoint' option will "
              "trigger after the user has confimed a datapoint (usually left-mouse button click) in a view window.",
              heap(fteOptsHook_setWaitCommandTypeComboHint, 4));
    EXPECT_EQ("This option defines the wait command to execute.\nThe 'Queue as User Keyin' option allows the "
              "administrator to define a user keyin that will be executed when the command is triggered. This might "
              "be a call to a macro for further processing, or any other valid MicroStation keyin.",
              heap(fteOptsHook_setWaitCommandComboHint, 1));
    std::string reset = heap(fteOptsHook_setResetCmdComboHint, 3);
    EXPECT_EQ(0u, reset.rfind("This option defines the command to execute on reset (usually right-mouse click).\nThe "
                              "'Restart Feature Chain Queue' restarts",
                              0))
        << reset;
    // Appended to what the text holds.
    TChar* text = nullptr;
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
    std::string expected = "Lead. \nWith option 1, the following expressions are allowed:\n" + utf8(hints);
    tlStringDynamic_free(&hints);
    fteOptsHook_setRegExHint(dialog, u"Lead. ", 1);
    EXPECT_EQ(expected, shown());
    // No hints for a level outside 0 to 5: nothing is shown.
    mark();
    fteOptsHook_setRegExHint(dialog, u"Lead. ", 9);
    EXPECT_EQ("untouched", shown());
}
