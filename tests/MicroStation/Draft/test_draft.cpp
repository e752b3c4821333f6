// Feature activation: the key-ins a feature's text sends (rescaled to the
// drawing and annotation scales), the settings no key-in expresses, and the
// three ways a picked feature is activated.
#include "draftTestSupport.h"

#include "featureSettings.h"
#include "mainHooks.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInputDriver.h"
#include "msDialogDriver.h"
#include "msTcbDriver.h"
#include "msWindow.h"

namespace {
using namespace draftTest;

// Hands key-in text, settings or a picked feature to the drafting code and compares what reaches
// the host: input records, message boxes, queued commands, state word and window title. send()
// clears the input first and returns only what that one call sent, so several sends in a test can
// be compared separately. Boxes, state flags and gSettings do carry over from one send to the next
// within a test. Activation adds a window whose title tells whether a picked feature was really
// activated. The last test checks the walk over the feature tree, which needs no key-ins.
class Draft : public DraftSession
{
protected:
    void scale(double value)
    {
        // Both settings are needed: the scale has an effect only while the switch is on.
        gSettings.UseScale = 1;
        gSettings.ActiveScale = value;
    }
    std::vector<std::string> send(const char16_t* keyin, int featureId = 0)
    {
        dgnhost_clearInput();
        // Expects success on each call, so a test of refused text must call draft_callFeatureKeyin
        // itself.
        EXPECT_EQ(TLLIB_SUCCESS, draft_callFeatureKeyin(keyin, featureId));
        return keyins();
    }
};

using Keyins = std::vector<std::string>;

TEST_F(Draft, SizesFollowTheDrawingScaleOnlyWhenItIsOnAndNotOne)
{
    // A size that is not rescaled goes out as typed, while a handled one is written with six
    // decimals: tw=2.5 at 500 becomes 2.5 * 500 = 1250.000000. The line spacing depends on the
    // piece before it: ls=2 alone at 10 gives 20, but after "lspace At Least" it stays 2. Without
    // a feature, line style and cell scales are rewritten but not multiplied.
    struct Case
    {
        double scale;  // 0: drawing scales off
        const char16_t* keyin;
        Keyins sent;
    } cases[] = {
        {0, u"tw=2.5", {"tw=2.5"}},
        {1, u"tw=2.5", {"tw=2.5"}},
        {500, u"tw=2.5", {"tw=1250.000000"}},
        {500, u"th=2;tx=0.5", {"th=1000.000000", "tx=250.000000"}},
        {10, u"lspace At Least;ls=2", {"lspace At Least", "ls=2.000000"}},
        {10, u"ls=2", {"ls=20.000000"}},
        {10, u"active line space 2", {"ls=20.000000"}},
        {10, u"linestyle scale 3", {"linestyle scale 3.000000"}},
        {10, u"as=2", {"as=2.000000"}},  // no feature: cell scales are not multiplied
    };
    for (const Case& c : cases) {
        // The row with scale 0 switches the drawing scale off instead of applying a factor of 0.
        gSettings.UseScale = c.scale > 0;
        gSettings.ActiveScale = c.scale;
        EXPECT_EQ(c.sent, send(c.keyin)) << utf8(c.keyin) << " at " << c.scale;
    }
}

TEST_F(Draft, CellScalesOfACellFeatureScaledByTheDrawingScale)
{
    TLLIB_SYMBOLOGYFEATURE* cell = add(nullptr, "Tree", 0, FEATURE_TYPE_CELL);
    // Mode 0 multiplies the cell scales by the drawing scale; mode 1, used for the second cell,
    // leaves them alone.
    cell->settings.symbology.cellDraftScaleMode = 0;
    TLLIB_SYMBOLOGYFEATURE* fixed = add(nullptr, "Sign", 0, FEATURE_TYPE_CELL);
    fixed->settings.symbology.cellDraftScaleMode = 1;
    scale(500);
    // A scale of 0 counts as 1, so the result is 1 * 500 and not 0.
    EXPECT_EQ(Keyins{"as=500.000000"}, send(u"as=0", cell->id));
    // Only the number before the comma is used: 2 * 500 = 1000.
    EXPECT_EQ(Keyins{"xs=1000.000000"}, send(u"xs=2,3", cell->id));
    EXPECT_EQ(Keyins{"ys=500.000000"}, send(u"ys=abc", cell->id));  // unreadable counts as 1
    // Not multiplied, yet still rewritten: the part after the comma is dropped and the 2 gets six
    // decimals.
    EXPECT_EQ(Keyins{"xs=2.000000"}, send(u"xs=2,3", fixed->id));
}

TEST_F(Draft, LineStyleScaleFollowsTheFeaturesSwitch)
{
    TLLIB_SYMBOLOGYFEATURE* line = add(nullptr, "Fence");
    // With the switch on, 3 * 10 = 30 is sent; the same piece without a feature stays at 3.
    line->settings.symbology.lineStyleScaleByScale = 1;
    scale(10);
    EXPECT_EQ(Keyins{"linestyle scale 30.000000"}, send(u"linestyle scale 3", line->id));
}

TEST_F(Draft, ColourLevelAndStylePieces)
{
    // One colour piece produces two key-ins, in this order.
    EXPECT_EQ((Keyins{"active color 3", "co=3"}), send(u"co=3"));
    // A level name made of digits or holding a space is quoted; a plain word such as Walls is not.
    EXPECT_EQ((Keyins{"lv=\"12\""}), send(u"lv=12"));
    EXPECT_EQ((Keyins{"lv=\"My Level\""}), send(u"lv=My Level"));
    EXPECT_EQ((Keyins{"lv=Walls"}), send(u"lv=Walls"));
    // An unquoted style name ends at its first space, so "Road Style" is sent as "Road". A name
    // that is already quoted does not get a second pair of quotes, and an empty name leaves the
    // piece as it was.
    EXPECT_EQ((Keyins{"dimstyle active \"Road\""}), send(u"dimstyle active Road Style"));
    EXPECT_EQ((Keyins{"textstyle active \"Notes\""}), send(u"textstyle active \"Notes\""));
    EXPECT_EQ((Keyins{"dimstyle active "}), send(u"dimstyle active "));
    EXPECT_EQ((Keyins{"a,b"}), send(u"a,b"));
    // The word after "place note" is dropped.
    EXPECT_EQ((Keyins{"place note"}), send(u"place note now"));
    // The levels named above all exist in the test model, so no question about creating one may
    // appear.
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(Draft, LineEndsBetweenPiecesAreDroppedAndAnEmptyRestEndsTheText)
{
    // The line end after each semicolon belongs to neither piece. After the last semicolon only a
    // line end is left, which ends the text without sending an empty key-in.
    EXPECT_EQ((Keyins{"wt=2", "lc=1"}), send(u"wt=2;\r\nlc=1;\n"));
    // Empty and null text are errors, not a success that sends nothing.
    EXPECT_EQ(TLLIB_ERROR, draft_callFeatureKeyin(u"", 0));
    EXPECT_EQ(TLLIB_ERROR, draft_callFeatureKeyin(nullptr, 0));
}

TEST_F(Draft, AMissingLevelIsOfferedForCreationFirst)
{
    // The level key-in is sent even though the model has no such level; the question comes in
    // addition to it.
    EXPECT_EQ((Keyins{"lv=Missing"}), send(u"lv=Missing"));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("The level 'Missing' does not exist in this model and is not defined in your active DGNLIB files for "
              "the current workspace.\n\nDo you wish to create it now?",
              boxes()[0]);
}

TEST_F(Draft, PlaceTextIsSentLiterallyThenNormallyAndTheStringLast)
{
    TLLIB_SYMBOLOGYFEATURE* text = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    // With this set, "place text" goes out twice: record 0 is literal and has its own source,
    // record 1 is an ordinary key-in. The string follows last, without "string=" and without its
    // quotes.
    text->settings.textPlaceTool = 1;
    EXPECT_EQ((Keyins{"place text", "place text", "Hello"}), send(u"place text;string='Hello'", text->id));
    const InputQueueRecord* first = dgnhost_getInputRecord(0);
    EXPECT_EQ(1, first->literal);
    EXPECT_EQ(DRAFT_LITERAL_KEYIN_SOURCE, first->source);
    // Covers the second "place text" and the string, records 1 and 2.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(0, dgnhost_getInputRecord(i)->literal);
        EXPECT_EQ(DRAFT_KEYIN_SOURCE, dgnhost_getInputRecord(i)->source);
        EXPECT_TRUE(dgnhost_getInputRecord(i)->synchronized);
    }
    // Dialog text keeps the whole piece; without a feature the piece goes as it is.
    text->settings.textPlaceTool = 0;
    EXPECT_EQ((Keyins{"place dialogtext", "string=Hi"}), send(u"place dialogtext;string=Hi", text->id));
    EXPECT_EQ((Keyins{"string=Hi"}), send(u"string=Hi"));
}

TEST_F(Draft, DialogTextForcesTheFeaturesColourOnTheTextStyle)
{
    TLLIB_SYMBOLOGYFEATURE* text = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    text->settings.colourToggle = 1;
    text->settings.symbology.colour = 5;
    // A text style that does not let the colour be overridden.
    text->settings.textStyleToggle = 1;
    std::strcpy(text->settings.symbology.textStyle, "Notes");
    std::strcpy(text->settings.symbology.levelName, "Walls");
    EXPECT_EQ((Keyins{"place dialogtext"}), send(u"place dialogtext", text->id));
    // The feature is unchanged; this setting alone adds the colour key-in after the place command.
    gSettings.config.bTextForceColourOverrideMatch = 1;
    EXPECT_EQ((Keyins{"place dialogtext", "textstyle color 5"}), send(u"place dialogtext", text->id));
}

TEST_F(Draft, MirrorPiecesSetTheTextWordAndSendNothing)
{
    // The flags are not cleared between sends, so each step below starts from the word the
    // previous one left.
    EXPECT_EQ(Keyins{}, send(u"aax=180"));
    EXPECT_EQ(TCB_TEXT_Mirror | TCB_TEXT_MirrorAxisX, tcb->textFlags);
    // An angle close to 0 counts as 0: the mirror flag is cleared, but the X axis flag stays set.
    EXPECT_EQ(Keyins{}, send(u"aax=0.1"));
    EXPECT_EQ(TCB_TEXT_MirrorAxisX, tcb->textFlags);
    // Starts from a mirror without the X axis flag, to show that the other axis clears it as well.
    tcb->textFlags = TCB_TEXT_Mirror;
    EXPECT_EQ(Keyins{}, send(u"aay=0"));
    EXPECT_EQ(0u, tcb->textFlags);
    // 179.9 is close enough to 180 to switch the mirror on; for this axis the X axis flag stays
    // off.
    EXPECT_EQ(Keyins{}, send(u"aay=179.9"));
    EXPECT_EQ(TCB_TEXT_Mirror, tcb->textFlags);
    // 90 is near neither 0 nor 180, so the word keeps the value it had.
    EXPECT_EQ(Keyins{}, send(u"aax=90"));
    EXPECT_EQ(TCB_TEXT_Mirror, tcb->textFlags);
}

TEST_F(Draft, NoteFeaturesGetTheirTextSettingsFromDimensionPieces)
{
    TLLIB_SYMBOLOGYFEATURE* note = add(nullptr, "Callout", 0, FEATURE_TYPE_NOTE);
    scale(100);
    // The dimension piece goes out as typed and a text piece follows it. Only the added one is
    // scaled: 2 * 100 = 200.
    EXPECT_EQ((Keyins{"dimension text height 2", "th=200.000000"}), send(u"dimension text height 2", note->id));
    EXPECT_EQ((Keyins{"dimension text color 4", "textstyle color 4"}), send(u"dimension text color 4", note->id));
    EXPECT_EQ((Keyins{"dimension text weight 1", "wt=1"}), send(u"dimension text weight 1", note->id));
    // Without a note feature there is no added text key-in.
    EXPECT_EQ((Keyins{"dimension text width 2"}), send(u"dimension text width 2"));
}

TEST_F(Draft, SelectCellCarriesTheFeatureId)
{
    TLLIB_SYMBOLOGYFEATURE* cell = add(nullptr, "Tree", 0, FEATURE_TYPE_CELL);
    // The expected id is read from the record, because the tree hands it out when the feature is
    // added.
    EXPECT_EQ((Keyins{"Trelvamond draftcmd selectcell dialog " + std::to_string(cell->id)}),
              send(u"Trelvamond draftcmd selectcell dialog", cell->id));
    EXPECT_EQ((Keyins{"Trelvamond draftcmd selectcell dialog"}), send(u"Trelvamond draftcmd selectcell dialog"));
}

TEST_F(Draft, SettingsWithoutKeyins)
{
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    // Both toggles and a signature are set, which is enough to queue the command while
    // userDataType is 0.
    body.userDataToggle = body.userDataContentToggle = 1;
    body.symbology.userDataSignature = 22;
    EXPECT_EQ(TLLIB_SUCCESS, draft_setNonKeyinSettings(&body));
    EXPECT_TRUE(isQueued(0x031d0200));
    // Emptied so that the next check cannot find the command queued by the first call.
    dgnhost_clearCommandQueue();
    // The toggles and the signature stay as they were; the type alone keeps the command from being
    // queued.
    body.userDataType = 1;
    draft_setNonKeyinSettings(&body);
    EXPECT_FALSE(isQueued(0x031d0200));

    std::memset(&body, 0, sizeof(body));
    body.featureType = FEATURE_TYPE_HATCH;
    body.hatchFlags = 0xF;
    body.hatchColourToggle = 1;
    body.symbology.hatchColour = 6;
    // Set beforehand to show that a hatch with its own colour clears it: afterwards the word holds
    // the Option flag alone.
    tcb->patternFlags = TCB_PATTERN_UseElementSymbology;
    draft_setNonKeyinSettings(&body);
    EXPECT_EQ(TCB_OPTION_PatternSnap | TCB_OPTION_PatternAssociative | TCB_OPTION_PatternHoles, tcb->optionFlags);
    EXPECT_EQ(TCB_PATTERN_Option, tcb->patternFlags);

    // Resets the flags set by the first hatch, so the zeros below come from the second call.
    dgnhost_resetTcb();
    // The body still has the same hatchFlags, but with this pattern kind they set none of the
    // option flags.
    body.symbology.patternKind = 3;
    draft_setNonKeyinSettings(&body);
    EXPECT_EQ(0u, tcb->optionFlags);
    EXPECT_EQ(0u, tcb->patternFlags & TCB_PATTERN_Option);
    // Null is accepted and reported as success.
    EXPECT_EQ(TLLIB_SUCCESS, draft_setNonKeyinSettings(nullptr));
}

class Activation : public Draft
{
protected:
    MSDialog* window = nullptr;
    void SetUp() override
    {
        // The base must run first, since it resets the host and settings; the window is created on
        // top of that clean state.
        Draft::SetUp();
        window = mdlDialog_create(400, RTYPE_DialogBox, u"Drafting Menu", 0, 100, 100, 0);
        ASSERT_NE(nullptr, window);
    }
    std::string title() { return utf8(window->title); }
};

TEST_F(Activation, PlacingSendsTheKeyinsAndTitlesTheWindow)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=3;\nlc=2;\n");
    EXPECT_EQ(TLLIB_SUCCESS, draft_callByFeature(window, root, kerb, u"Kerb", u"wt=3;\nlc=2;\n", kerb->id));
    EXPECT_EQ((Keyins{"wt=3", "lc=2"}), keyins());
    EXPECT_EQ("Place 'Kerb'", title());
    EXPECT_EQ(DRAFT_CMD_PLACE, gSettings.dialog.draft.iActiveCmdType);
}

TEST_F(Activation, ASeparatorChangesNothing)
{
    TLLIB_SYMBOLOGYFEATURE* separator = add(nullptr, "-", 0, FEATURE_TYPE_SEPARATOR, "wt=3");
    // Any nonzero value would do: it differs from what SetUp leaves, so a reset to 0 would be
    // noticed as well.
    gSettings.dialog.draft.iActiveCmdType = 7;
    EXPECT_EQ(TLLIB_ERROR, draft_callByFeature(window, root, separator, u"-", u"wt=3", separator->id));
    EXPECT_EQ(Keyins{}, keyins());
    EXPECT_EQ("Drafting Menu", title());
    EXPECT_EQ(7, gSettings.dialog.draft.iActiveCmdType);
}

TEST_F(Activation, AMenuEntryWithoutAFeature)
{
    // Without a feature the id decides. With id 0 nothing can be looked up, so the user gets a
    // message and the call fails.
    EXPECT_EQ(TLLIB_ERROR, draft_callByFeature(window, root, nullptr, u"Gone", u"wt=1", 0));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("Unknown feature activated in Draft menu.\n\nTry reloading the Feature Tables.", boxes()[0]);
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);

    // A nonzero id is passed on as the argument of a queued command. The call succeeds and titles
    // the window, but sends no key-ins itself.
    EXPECT_EQ(TLLIB_SUCCESS, draft_callByFeature(window, root, nullptr, u"Later", u"wt=1", 7));
    ASSERT_EQ(1u, queuedCommands().size());
    EXPECT_EQ(0x030a0000u, queuedCommands()[0].first);
    EXPECT_EQ("7", queuedCommands()[0].second);
    EXPECT_EQ(Keyins{}, keyins());
    EXPECT_EQ("Place 'Later'", title());
}

TEST_F(Activation, AFeatureTheModelDoesNotAllowSendsNothing)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=3");
    kerb->settings.modelNameToggle = 1;
    // The active model is "Plan". It is refused although the text starts with a bare "*", so that
    // star alone does not let every model through.
    std::strcpy(kerb->settings.symbology.modelName, "*, Sheet*");
    EXPECT_EQ(TLLIB_ERROR, draft_callByFeature(window, root, kerb, u"Kerb", u"wt=3", kerb->id));
    EXPECT_EQ(Keyins{}, keyins());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    // Only the beginning of the message is compared; the text after the template is left open.
    EXPECT_EQ(0u, boxes()[0].find("WARNING: This feature should only be placed in a design/model matching the "
                                  "template: '*, Sheet*'."));
    EXPECT_EQ("Drafting Menu", title());
}

TEST_F(Activation, ADraftByRangesFeatureReopensItsDialogAndAnyOtherClosesIt)
{
    // The dialog's items run the application's hooks, which free the pickers'
    // lists when it closes.
    mainHooks_publishHooks();
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=3");
    kerb->settings.draftByRangesToggle = 1;
    TLLIB_SYMBOLOGYFEATURE* plain = add(nullptr, "Fence", 0, FEATURE_TYPE_LINEAR, "wt=1");
    // Makes the feature active before calling it, as the dialog is opened for the active feature,
    // and tells whether the dialog is open afterwards. The result of the call itself is not
    // checked.
    auto activate = [&](TLLIB_SYMBOLOGYFEATURE* f) {
        draft_setActiveFeature(f);
        draft_callByFeature(window, root, f, u"x", u"wt=1", f->id);
        return mdlDialog_find(DRAFT_BYRANGES_DIALOG_ID, nullptr) != nullptr;
    };
    EXPECT_FALSE(activate(kerb));  // drafting by ranges is not configured
    // The steps from here on build on each other: the dialog left open or closed by one is the
    // starting point of the next.
    gSettings.config.bDraftByRanges = 1;
    EXPECT_TRUE(activate(kerb));
    EXPECT_FALSE(activate(plain));
    // Opened again so that the last step starts with an open dialog and shows it closing once the
    // feature's own toggle is off.
    EXPECT_TRUE(activate(kerb));
    kerb->settings.draftByRangesToggle = 0;
    EXPECT_FALSE(activate(kerb));
}

TEST_F(Activation, NarrowFieldsAreCutAtACharacterBoundary)
{
    // Room for three bytes and the terminator.
    char field[4];
    // These are four bytes, and the last character takes two of them. A cut after three would
    // leave half a character, so the result ends after "ab".
    draft_copyField(field, sizeof(field), "ab\xC3\xA9");
    EXPECT_EQ("ab", std::string(field));
    // Three bytes in all, so the two-byte character just fits and is kept.
    draft_copyField(field, sizeof(field), "a\xC3\xA9");
    EXPECT_EQ("a\xC3\xA9", std::string(field));
    draft_copyField(field, sizeof(field), "abcdef");
    EXPECT_EQ("abc", std::string(field));
}
}  // namespace

namespace {
using namespace draftTest;

TEST_F(Draft, TheMenuWalkSkipsHiddenAndFlaggedSubtreesAndKeepsTheFifthMember)
{
    // The tree has one open group, one hidden group, one flagged group and a plain feature last,
    // so reaching "Edge" proves that the walk goes on after skipping a group.
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    TLLIB_SYMBOLOGYFEATURE* hidden = add(nullptr, "Hidden", FEATURE_FLAG_GROUP | FEATURE_FLAG_HIDDEN_ALT);
    add(hidden, "Under hidden");
    TLLIB_SYMBOLOGYFEATURE* flagged = add(nullptr, "Flagged", FEATURE_FLAG_GROUP | FEATURE_FLAG_FLAGGED);
    add(flagged, "Under flagged");
    add(nullptr, "Edge");
    struct Block
    {
        // Must stay the first field: the walk gets only an untyped pointer and puts back the fifth
        // pointer found there.
        void* member[5];
        std::vector<std::string> seen;
    } block{};
    block.member[4] = &block;
    auto visit = [](TLLIB_SYMBOLOGYFEATURE* f, void* user) {
        Block* b = static_cast<Block*>(user);
        b->seen.push_back(f->settings.name);
        b->member[4] = nullptr;  // changed inside; restored after each sibling
        // A nonzero result stops the walk, which then returns the feature it was visiting.
        return std::string(f->settings.name) == "Edge" ? 1 : 0;
    };
    TLLIB_SYMBOLOGYFEATURE* found = draft_modifyFeatureList(root->firstChild, visit, &block);
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Edge", found->settings.name);
    // A group is visited before its members. Skipped groups are not visited themselves either.
    EXPECT_EQ((std::vector<std::string>{"Kerbs", "Kerb", "Edge"}), block.seen);
    // After the first sibling (and its members) the fifth member was put back.
    block.seen.clear();
    block.member[4] = &block;
    auto check = [](TLLIB_SYMBOLOGYFEATURE* f, void* user) {
        Block* b = static_cast<Block*>(user);
        // Notes whether the fifth member was set on entry, before clearing it. "Kerb" therefore
        // sees what its group cleared, while "Edge" sees the restored value.
        b->seen.push_back(std::string(f->settings.name) + (b->member[4] ? "+" : "-"));
        b->member[4] = nullptr;
        return 0;
    };
    // No visit returned nonzero, so the walk runs to the end and returns null.
    EXPECT_EQ(nullptr, draft_modifyFeatureList(root->firstChild, check, &block));
    EXPECT_EQ((std::vector<std::string>{"Kerbs+", "Kerb-", "Edge+"}), block.seen);
}
}  // namespace
