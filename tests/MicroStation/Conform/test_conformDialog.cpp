// The conform dialog: its information text, the texts of a chosen
// candidate, the cut 255-byte texts, the state table, labels, the filter
// history and closing after suggestions.
#include "conformTestSupport.h"

#include "featureCache.h"
#include "generalLog.h"
#include "mdlColorPal.h"
#include <filesystem>

using namespace conformTest;

namespace {

// Base of the test fixtures here. The dialog pointer stays null until a test opens the dialog, and
// label and enabled dereference the found item unchecked, so call them only after openDialog and
// with the id of an existing push button. Tests steer the dialog through the global gSettings:
// they write the fields first and then open the dialog, call conform_initialise or call
// conformDialog_updateDialog to carry the new values to the items.
struct ConformDialog : ConformFixture
{
    MSDialog* dialog = nullptr;
    std::string label(int id) { return utf8(dgnhost_findItem(dialog, DITEM_PushButton, id)->label.c_str()); }
    bool enabled(int id) { return dgnhost_findItem(dialog, DITEM_PushButton, id)->enabled; }
    // Opens the dialog, lets conform_initialise compose the information text from gSettings and
    // returns that text. The settings under test must therefore be in place before the call.
    std::string initialised()
    {
        dialog = openDialog();
        conform_initialise(nullptr);
        return info(dialog);
    }
};

TEST_F(ConformDialog, WithTheDefaultsTheDialogTellsWhatARunChecks)
{
    // Must come before the memset, which zeroes the root pointer that this call takes.
    featureTable_destroyList(&gSettings.featureTableRoot);  // the fixture's table goes with the record
    std::memset(&gSettings, 0, sizeof(gSettings));
    // Both variables point into the temporary directory and are defined before the defaults are
    // set, so that settings and log of this test stay there. They are deleted at the end so that
    // later tests do not find them.
    mdlSystem_defineCfgVar(u"TRELVAMOND_SETTINGS_DIR", temp.u16().c_str(), CFGLEVEL_User);
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE", (temp / "General.log").u16string().c_str(), CFGLEVEL_User);
    int step = 1;
    ASSERT_EQ(main_setDefaultSettings("/opt/trelvamond/Trelvamond.so", &step), 0);
    EXPECT_EQ(initialised(), "Press <Start> to begin.\n\nConforming all features on all levels in the active model at "
                             "active scale '1.00000'.");
    // The record was filled by main_setDefaultSettings and not by the fixture, so the test itself
    // releases palette, icons and log. The log is ended only if its file was opened, and before
    // the variable naming it is deleted.
    mdlColorPal_free(&gSettings.colourPalette);
    mdlResource_free(gSettings.hEditorIcon1);
    mdlResource_free(gSettings.hEditorIcon2);
    if (gSettings.generalLogFile)
        generalLog_end(u"test", 0);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_SETTINGS_DIR");
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE");
}

TEST_F(ConformDialog, TheLevelsScopeAndScaleOfTheInformationText)
{
    CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    // One row for each level mode and way of writing the level list. In mode 2 a short list is
    // quoted and a longer one is counted: '1-5' is still quoted, while '1-6' stands for 6 levels
    // and becomes a number. The last row has three quoted names, the third with a comma inside its
    // quotes, and must count as 3 and not 4.
    struct Case
    {
        int mode;
        const char* levels;
        const char* phrase;
    } cases[] = {
        {1, "", "on all levels in"},
        {0, "", "on all levels displayed in view 1 in"},
        {2, "1-6", "on 6 selected levels in"},
        {2, "1-5", "on levels: '1-5' in"},
        {2, "Roads,Walls", "on levels: 'Roads,Walls' in"},
        {2, "\"Level number one\",\"Level number two\",\"Level number three, third\"", "on 3 selected levels in"},
    };
    dialog = openDialog();
    for (const Case& c : cases) {
        d.iDefaultLevelMode = c.mode;
        std::strcpy(d.cLevelDescrA, c.levels);
        // The dialog stays open through the loop; running the initialisation again is enough to
        // rebuild the text from the changed level settings.
        conform_initialise(nullptr);
        EXPECT_NE(info(dialog).find(c.phrase), std::string::npos) << info(dialog);
    }
    // The other half of the text: an inverted selection set takes the place of the words about the
    // active model, UseScale 0 gives the plain scale with three decimals, and MultiScale adds a
    // second line quoting the list. The whole text is compared here, so any change of wording or
    // spacing shows.
    d.iDefaultLevelMode = 1;
    d.iSelectionSet = 1;
    d.iSelectionSetInvert = 1;
    gSettings.UseScale = 0;
    gSettings.MultiScale = 1;
    std::strcpy(gSettings.MultiScales, "1,2");
    conform_initialise(nullptr);
    EXPECT_EQ(info(dialog), "Press <Start> to begin.\n\nConforming all features on all levels  if deselected at active "
                            "scale 1.000.\nAlternative scales of '1,2' are also allowed.");
}

TEST_F(ConformDialog, TheScanPeriodReplacesTheScope)
{
    CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    // The selection set is switched on deliberately: with an active period the text must not
    // mention it, which the search for "selected" checks at the end.
    d.iSelectionSet = 1;
    d.period.bActiveDate1 = 1;
    // Day, month and year are the last three fields and months count from 1, so 2, 1, 2026 reads
    // 02-Jan-2026. The segment is left at 0, which reads "before".
    d.period.date1 = PERIOD_DATE{0, 0, 0, 2, 1, 2026};
    std::string text = initialised();
    EXPECT_NE(text.find("on all levels before midnight on 02-Jan-2026 at active scale"), std::string::npos) << text;
    EXPECT_EQ(text.find("selected"), std::string::npos);
}

TEST_F(ConformDialog, TheScanPeriodPhraseJoinsItsSegments)
{
    SCAN_PERIOD_SETTINGS& p = gSettings.dialog.conform.period;
    // Reads the period settings afresh at each call, so a test changes the fields and calls it
    // again. Success is expected for an empty phrase too.
    auto phrase = [] {
        TChar out[512];
        EXPECT_EQ(conformDialog_describeScanPeriod(out, 512), 0);
        return utf8(out);
    };
    // With neither date active there is nothing to describe: the result is an empty text and not
    // an error.
    EXPECT_EQ(phrase(), "");
    p.bActiveDate1 = 1;
    p.iSegment1 = 1;
    // The time fields are filled on purpose: the expected phrase still says 23:59, because an
    // "after" date counts from the end of its day. The second date is a "before" and reads
    // midnight, the start of its day.
    p.date1 = PERIOD_DATE{0, 30, 14, 2, 1, 2026};
    p.bActiveDate2 = 1;
    p.iSegment2 = 0;
    p.date2 = PERIOD_DATE{0, 0, 0, 5, 3, 2026};
    // Operator 0 joins the dates with "or", 1 with "and", 2 with "until". The selector matters for
    // "or", where 0 ends the phrase with "whichever is first" and 1 with "whichever is last"; the
    // other two operators are expected without such an ending.
    struct Case
    {
        int op, selector;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "after 23:59 on 02-Jan-2026 or before midnight on 05-Mar-2026 whichever is first"},
        {0, 1, "after 23:59 on 02-Jan-2026 or before midnight on 05-Mar-2026 whichever is last"},
        {1, 0, "after 23:59 on 02-Jan-2026 and before midnight on 05-Mar-2026"},
        {2, 0, "after 23:59 on 02-Jan-2026 until before midnight on 05-Mar-2026"},
    };
    for (const Case& c : cases) {
        p.iOperator = c.op;
        p.iOrSelector = c.selector;
        EXPECT_EQ(phrase(), c.text);
    }
    // (A given date "after" resolves to the end of its day.) Today reads
    // "before" either way, with the time in brackets.
    TChar segment[256];
    for (bool after : {false, true}) {
        // The date text is passed in ready made, so the result does not depend on the clock of the
        // machine running the test.
        ASSERT_EQ(conformDialog_describePeriodSegment(segment, 256, after, 2, u"09:00 on 02-Jan-2026"), 0);
        EXPECT_EQ(utf8(segment), "before today (09:00 on 02-Jan-2026)");
    }
    ASSERT_EQ(conformDialog_describePeriodSegment(segment, 256, true, 7, u"t"), 0);
    EXPECT_EQ(utf8(segment), "after first digital signature at t");
    ASSERT_EQ(conformDialog_describePeriodSegment(segment, 256, false, 7, u"t"), 0);
    EXPECT_EQ(utf8(segment), "before first digitally signing at t");
    // A mode without wording for this direction still returns 0 and leaves an empty text,
    // replacing the one from the call before.
    ASSERT_EQ(conformDialog_describePeriodSegment(segment, 256, false, 11, u"t"), 0);
    EXPECT_EQ(utf8(segment), "");
}

TEST_F(ConformDialog, OptionsItemsHelpToggleAllAndTheTodaySegment)
{
    TChar help[CONFORMDIALOG_HELP_SIZE];
    ASSERT_EQ(conformDialog_optionHelpText(35550, help, CONFORMDIALOG_HELP_SIZE), 0);
    EXPECT_EQ(utf8(help), "If ON, Conform will check linear elements (lines, line strings, curves strings, arcs, "
                          "complex chains, and B-spline curves).");
    // An id without a help text is reported by a nonzero result. The buffer still holds the help
    // of the previous call, so the check after this one proves that it is emptied and no stale
    // text can be shown.
    EXPECT_NE(conformDialog_optionHelpText(40400, help, CONFORMDIALOG_HELP_SIZE), 0);
    EXPECT_EQ(utf8(help), "");

    CONFORM_SCAN_TYPES& s = gSettings.dialog.conform.scanType;
    // Cells are barred by the configuration, and switching all types on must respect that: iCells
    // stays 0 while the others become 1.
    gSettings.config.bCheckCells = 0;
    conformDialog_toggleAllScanTypes(true);
    EXPECT_EQ(s.iCells, 0);
    EXPECT_EQ(s.iLinear, 1);
    EXPECT_EQ(s.iText, 1);
    conformDialog_toggleAllScanTypes(false);
    // The flags are 0 or 1, so a sum of 0 means that all nine are off.
    EXPECT_EQ(s.iLinear + s.iShape + s.iText + s.iCells + s.iDim + s.iTags + s.iHatch + s.iLeader + s.iSolid, 0);

    SCAN_PERIOD_SETTINGS& p = gSettings.dialog.conform.period;
    p.bActiveDate1 = 1;
    // Mode 2 is "today", which reads "before" whatever the segment says. Normalising therefore
    // resets a stored "after" (1) to 0, so that setting and text agree. With mode 0, a given date,
    // the same "after" has to survive.
    p.iMode1 = 2;
    p.iSegment1 = 1;
    conformDialog_normalisePeriodSegment();
    EXPECT_EQ(p.iSegment1, 0);
    p.iMode1 = 0;
    p.iSegment1 = 1;
    conformDialog_normalisePeriodSegment();
    EXPECT_EQ(p.iSegment1, 1);
}

TEST_F(ConformDialog, TextsCutToTheirFields)
{
    // The size matters: 255 bytes hold 254 characters and the terminating zero, and the cut
    // lengths below follow from it.
    char out[255];
    // Lengths on either side of the limit. 254 characters fit exactly and stay whole; from 255 on
    // the head is cut to 251, because 251 and the three dots make 254 and the terminator fills the
    // last byte.
    struct Case
    {
        std::u16string text;
        std::string expected;
    } paths[] = {
        {std::u16string(254, u'a'), std::string(254, 'a')},
        {std::u16string(255, u'a'), std::string(251, 'a') + "..."},
        {std::u16string(256, u'a'), std::string(251, 'a') + "..."},
    };
    for (const Case& c : paths) {
        conformDialog_cutPath(out, c.text.c_str());
        EXPECT_EQ(out, c.expected);
    }
    {
        // Two bytes a character where the narrow form is UTF-8: the head ends
        // at a character boundary.
        testSupport::CharLocale utf8Locale("en_US.UTF-8");
        // The test needs this locale on the machine and stops here without it, since the byte
        // counts below hold only for a UTF-8 narrow form. The block destroys the locale object
        // before the Latin-1 one is made.
        ASSERT_TRUE(utf8Locale.ok());
        std::string accented;
        // 130 characters of two bytes are 260 bytes, too long for the field. A head of 251 bytes
        // would end in the middle of the 126th character, so 250 bytes, or 125 whole characters,
        // are kept before the dots.
        for (int i = 0; i < 130; ++i)
            accented += "\xC3\xA9";
        conformDialog_cutPath(out, testSupport::wide(accented).c_str());
        EXPECT_EQ(out, accented.substr(0, 250) + "...");
    }
    {
        // One byte a character where it is Latin-1, as the fields' readers
        // take it.
        testSupport::CharLocale latin1("en_US.ISO-8859-1");
        ASSERT_TRUE(latin1.ok());
        // Now 260 characters are 260 bytes. No character can be split, so the head has the full
        // 251 bytes again.
        conformDialog_cutPath(out, std::u16string(260, u'\u00e9').c_str());
        EXPECT_EQ(out, std::string(251, '\xE9') + "...");
        // A text that is short enough and lacks the separator comes back whole, converted to one
        // byte a character.
        conformDialog_cutAtSeparator(out, u"caf\u00e9", u';');
        EXPECT_STREQ(out, "caf\xE9");
    }
    // A description is cut at its last separator before 250 bytes, at 250
    // bytes without one.
    std::u16string described = std::u16string(200, u'x') + u", " + std::u16string(100, u'y');
    // The text is 302 characters long and its only comma stands after 200 of them. The cut falls
    // there, dropping the comma too, although 250 bytes would have been allowed.
    conformDialog_cutAtSeparator(out, described.c_str(), u',');
    EXPECT_EQ(out, std::string(200, 'x'));
    conformDialog_cutAtSeparator(out, std::u16string(300, u'z').c_str(), u',');
    EXPECT_EQ(out, std::string(250, 'z'));
}

// Fixture for a run that has stopped at an element error. It loads the road and wall features,
// opens a model holding a single line that fails the check, and starts the run with the dialog
// already open. The line is then the error at file position 1. The closing assertion keeps the
// test bodies from running on a state without that error, as a fatal failure in SetUp skips the
// body.
struct WithError : ConformDialog
{
    void SetUp() override
    {
        ConformDialog::SetUp();
        roadAndWall();
        open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
        dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
        ASSERT_EQ(gSettings.errorFilePos, 1u);
    }
};

TEST_F(WithError, ChoosingACandidateShowsItsDifferenceGroupAndDescription)
{
    // Selects the first candidate as a user would; the texts and the group name checked below are
    // filled in response to the selection.
    ASSERT_EQ(dgnhost_selectListRows(dialog, CONFORMDIALOG_MATCH_LIST, {0}), SUCCESS);
    std::string text = utf8(dgnhost_itemShownText(dialog, DITEM_MLText, CONFORMDIALOG_DIFFERENCE_TEXT).c_str());
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind("Difference:       ", 0), 0u) << text;
    EXPECT_NE(text.find("\nParent Groups: 'Road'\nDescription:     "), std::string::npos) << text;
    EXPECT_STREQ(gSettings.dialog.conform.cGroupNameA, "Road");
    // The state of an element error with a chosen candidate.
    for (int id : {CONFORMDIALOG_IGNORE, CONFORMDIALOG_IGNORE_ALL, CONFORMDIALOG_CHANGE, CONFORMDIALOG_CHANGE_ALL,
                   CONFORMDIALOG_HIDE, CONFORMDIALOG_ZOOM, CONFORMDIALOG_START})
        EXPECT_TRUE(enabled(id)) << id;
    // Going on and certifying are not offered while an element error is still open.
    for (int id : {CONFORMDIALOG_NEXT, CONFORMDIALOG_CERTIFY})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(WithError, ADoubleClickOnACandidatePressesChange)
{
    // Starting the run may have left commands in the queue; emptying it makes sure that the count
    // below comes from the double click.
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_clickListRow(dialog, CONFORMDIALOG_MATCH_LIST, 0, 2), SUCCESS);
    ASSERT_GE(dgnhost_commandQueueCount(), 1);
    // Only the newest command is compared, so the click may queue others before it.
    EXPECT_EQ(dgnhost_getQueuedCommand(-1 + dgnhost_commandQueueCount())->commandNumber, 0x03180700u);
}

TEST_F(WithError, TheStatesOfTheRun)
{
    // The rows are not independent: each setUp writes only the fields that differ from the row
    // before, so their order matters. "global error" still needs the conformRunStarted set by "fix
    // pending", and "element error" builds on everything set earlier. Put a new row where the
    // state left behind by its predecessor is the one it needs.
    struct Case
    {
        const char* state;
        // A plain function pointer is enough because the lambdas capture nothing and reach only
        // the global settings.
        void (*setUp)();
        std::vector<int> on;
        std::vector<int> off;
    } cases[] = {
        {"idle",
         [] {
             // The fixture leaves a run standing at an error; without an error position and
             // without a started run the dialog is back in its state before Start.
             gSettings.errorFilePos = 0;
             gSettings.conformRunStarted = 0;
         },
         {CONFORMDIALOG_START, CONFORMDIALOG_OPTIONS, CONFORMDIALOG_CERTIFY},
         {CONFORMDIALOG_IGNORE, CONFORMDIALOG_CHANGE, CONFORMDIALOG_CHANGE_ALL, CONFORMDIALOG_NEXT,
          CONFORMDIALOG_IGNORE_ALL, CONFORMDIALOG_HIDE, CONFORMDIALOG_ZOOM}},
        {"fix pending",
         [] {
             gSettings.conformRunStarted = 1;
             // A resume position while no error position is set marks a fix that waits for the run
             // to go on, so Next becomes available.
             gSettings.resumeFilePos = 7;
         },
         {CONFORMDIALOG_NEXT, CONFORMDIALOG_CERTIFY},
         {CONFORMDIALOG_IGNORE, CONFORMDIALOG_IGNORE_ALL, CONFORMDIALOG_CHANGE_ALL}},
        {"global error",
         [] {
             // A started run with no element error, nothing to resume and the colour table not yet
             // passed: the error concerns the whole file. It can be ignored, but there are no
             // further elements for Ignore All.
             gSettings.resumeFilePos = 0;
             gSettings.conformFixApplied = 0;
             gSettings.colourTableChecked = 0;
         },
         {CONFORMDIALOG_IGNORE, CONFORMDIALOG_CERTIFY},
         {CONFORMDIALOG_NEXT, CONFORMDIALOG_IGNORE_ALL}},
        {"checks passed",
         [] { gSettings.colourTableChecked = 1; },
         {CONFORMDIALOG_CERTIFY},
         {CONFORMDIALOG_IGNORE, CONFORMDIALOG_NEXT, CONFORMDIALOG_IGNORE_ALL}},
        {"element error",
         [] { gSettings.errorFilePos = 1; },
         {CONFORMDIALOG_IGNORE, CONFORMDIALOG_IGNORE_ALL, CONFORMDIALOG_HIDE, CONFORMDIALOG_ZOOM},
         {CONFORMDIALOG_NEXT, CONFORMDIALOG_CERTIFY}},
    };
    for (const Case& c : cases) {
        c.setUp();
        // The setUp functions touch only gSettings; this call works out the button states from it.
        conformDialog_updateDialog();
        for (int id : c.on)
            EXPECT_TRUE(enabled(id)) << c.state << " " << id;
        for (int id : c.off)
            EXPECT_FALSE(enabled(id)) << c.state << " " << id;
    }
}

TEST_F(WithError, LabelsFollowTheSettingsAndTheWidth)
{
    CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    // The labels name what the next press does. The modes are written directly here, so the update
    // call has to follow before the labels are read.
    d.iHideMode = 0;
    d.iZoomMode = 0;
    conformDialog_updateDialog();
    EXPECT_EQ(label(CONFORMDIALOG_HIDE), "Hide >>");
    EXPECT_EQ(label(CONFORMDIALOG_ZOOM), "Zoom In >>");
    d.iHideMode = 1;
    d.iZoomMode = 1;
    conformDialog_updateDialog();
    EXPECT_EQ(label(CONFORMDIALOG_HIDE), "Show >>");
    EXPECT_EQ(label(CONFORMDIALOG_ZOOM), "Zoom Out >>");
    RawItemHdr* scale = dgnhost_findItem(dialog, DITEM_ComboBox, CONFORMDIALOG_SCALE_COMBO);
    // The resize function takes pixels while the widths that matter are dialog units, hence the
    // conversion. The height is the same in all three calls, so only the width can cause the
    // changes.
    conformDialog_resize(dialog, mdlDialog_toPixels(dialog, 500), mdlDialog_toPixels(dialog, 400));
    EXPECT_EQ(utf8(scale->label.c_str()), "Current Scale:");
    EXPECT_TRUE(scale->visible);
    // In a narrower dialog the scale box gives up its label first and stays visible.
    conformDialog_resize(dialog, mdlDialog_toPixels(dialog, 340), mdlDialog_toPixels(dialog, 400));
    EXPECT_EQ(utf8(scale->label.c_str()), "");
    EXPECT_TRUE(scale->visible);
    // Narrower still, there is no room for the box itself and it is hidden.
    conformDialog_resize(dialog, mdlDialog_toPixels(dialog, 258), mdlDialog_toPixels(dialog, 400));
    EXPECT_FALSE(scale->visible);
}

// With the preview the dialog starts at 342 x 504 units, the sash at row
// 300 (504 less iSashMaxHeight 204). The sash stays where the user drags it
// (within 264 from the top and 204 from the bottom), also when the dialog
// grows; the match list ends 174 units above it and the preview's tab pages
// start 9 under it and end 36 above the bottom. The filter row under the
// list ends with the history combo box and the clear button.
TEST_F(ConformDialog, TheSashStaysWhereItIsDraggedAndTheFilterRowEndsWithTheClearButton)
{
    // Has to be set before the dialog opens, because the starting size and the sash position
    // checked first are those of a dialog opened with the preview.
    gSettings.dialog.conform.display.iDisplayPreview = 1;
    dialog = openDialog();
    // Returns the rectangle of an item in dialog units. A missing item is recorded as a failure
    // and yields an empty rectangle instead of a null dereference; a fatal assertion cannot be
    // used in a lambda that returns a value.
    auto extent = [&](int type, int id) {
        RawItemHdr* found = dgnhost_findItem(dialog, type, id);
        EXPECT_NE(found, nullptr) << id;
        return found ? found->extent : BSIRect{};
    };
    // Checks what depends on the sash row and the dialog height H. With sash 300 and H 504 the tab
    // pages run from 309 to 468.
    auto check = [&](int sash, int H) {
        EXPECT_EQ(extent(DITEM_Sash, CONFORMDIALOG_SASH).origin.y, sash);
        // The list shows as many rows of 13.8 units as its height holds.
        int rows = 0;
        mdlDialog_listBoxGetInfo(nullptr, &rows, dgnhost_findItem(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST));
        // Only whole rows count: (300 - 174) / 13.8 is 9.13 and gives 9 rows; with the sash at 280
        // it is 7.68 and gives 7.
        EXPECT_EQ(rows, static_cast<int>((sash - 174) / 13.8));
        BSIRect pages = extent(DITEM_TabPageList, CONFORMDIALOG_TAB_PAGES);
        EXPECT_EQ(pages.origin.y, sash + 9);
        EXPECT_EQ(pages.corner.y, H - 36);
    };
    check(300, 504);
    BSIRect filter = extent(DITEM_Text, CONFORMDIALOG_FILTER_TEXT);
    BSIRect history = extent(DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO);
    BSIRect clear = extent(DITEM_PushButton, CONFORMDIALOG_CLEAR_FILTER);
    EXPECT_EQ(filter.corner.x - filter.origin.x, 246 - 216);  // a list 246 wide
    // The three items share one row: 72 is the top of the list, 126 its height with the sash at
    // 300 (300 - 174), and 6 the gap below it, which makes 204.
    for (const BSIRect& r : {filter, history, clear})
        EXPECT_EQ(r.origin.y, 72 + 126 + 6);
    // Together these comparisons prove that the items stand in the order filter, history, clear
    // without overlapping, and that the last one does not pass the right edge of the list at 252.
    EXPECT_GE(history.origin.x, filter.corner.x);
    EXPECT_GE(clear.origin.x, history.corner.x);
    EXPECT_LE(clear.corner.x, 6 + 246);

    // A released sash lays the dialog out at its remembered height plus one
    // pixel (504 units are 672 pixels, 673 pixels are 505 units).
    auto afterDrag = [&](int units) { return mdlDialog_toDCoord(dialog, mdlDialog_toPixels(dialog, units) + 1); };
    // Guards the unit arithmetic that the expected heights below are built on.
    ASSERT_EQ(afterDrag(504), 505);
    ASSERT_EQ(dgnhost_dragSashToRow(dialog, CONFORMDIALOG_SASH, 280), SUCCESS);
    check(280, 505);
    // Growing the dialog from 505 to 600 units leaves the sash at 280; the extra height goes to
    // the preview pages.
    ASSERT_EQ(dgnhost_resizeDialog(dialog, mdlDialog_toPixels(dialog, 342), mdlDialog_toPixels(dialog, 600)), SUCCESS);
    check(280, 600);
    // Too far down, so the lower limit applies. 600 units are 800 pixels, and 801 pixels round to
    // 601 units, so the sash stops at 601 - 204 = 397.
    ASSERT_EQ(dgnhost_dragSashToRow(dialog, CONFORMDIALOG_SASH, 500), SUCCESS);
    check(afterDrag(600) - 204, afterDrag(600));
    // Too far up, so the sash stops at 264. The height is the same as after the previous drag: the
    // extra pixel is added to the remembered height and does not pile up from drag to drag.
    ASSERT_EQ(dgnhost_dragSashToRow(dialog, CONFORMDIALOG_SASH, 100), SUCCESS);
    check(264, afterDrag(600));
}

// The preview's pages: "Pictures" gives the two pictures all the page's
// height, "Descriptions" the two descriptions all but 12 units, "Both" each
// half; the element's on the left half, the replacement's on the right.
TEST_F(ConformDialog, ThePreviewPagesLayOutThePicturesAndDescriptions)
{
    gSettings.dialog.conform.display.iDisplayPreview = 1;
    dialog = openDialog();
    BSIRect pages = dgnhost_findItem(dialog, DITEM_TabPageList, CONFORMDIALOG_TAB_PAGES)->extent;
    int P = pages.corner.y - pages.origin.y, half = (pages.corner.x - pages.origin.x) / 2;
    // 159 units, an odd number, which matters for the page that shares the height between pictures
    // and descriptions.
    ASSERT_EQ(P, 504 - 300 - 9 - 36);
    // With a height of 159 the descriptions get 147 on their own page. On the shared page the
    // pictures get 79 and the descriptions 80: the division rounds down and the odd unit goes to
    // the descriptions.
    struct Case
    {
        int page, pictures, descriptions;  // heights; 0: hidden
    } cases[] = {{0, P, 0}, {1, 0, P - 12}, {2, P / 2, P - P / 2}};
    // Checked once up front, since the loops below use the found boxes without testing for null.
    for (int id : {CONFORMPREVIEW_ELEMENT_FRAME, CONFORMPREVIEW_REPLACEMENT_FRAME, CONFORMPREVIEW_ELEMENT_INNER,
                   CONFORMPREVIEW_REPLACEMENT_INNER})
        ASSERT_NE(dgnhost_findItem(dialog, DITEM_GroupBox, id), nullptr) << id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page is chosen through the remembered setting instead of a click on the tab; the
        // update call then lays out the items.
        gSettings.dialog.conform.display.iLastTabPage = c.page;
        conformDialog_updateDialog();
        for (int frame : {CONFORMPREVIEW_ELEMENT_FRAME, CONFORMPREVIEW_REPLACEMENT_FRAME}) {
            RawItemHdr* box = dgnhost_findItem(dialog, DITEM_GroupBox, frame);
            EXPECT_EQ(box->visible, c.pictures > 0);
            if (c.pictures) {
                EXPECT_EQ(box->extent.origin.y, pages.origin.y);
                EXPECT_EQ(box->extent.corner.y - box->extent.origin.y, c.pictures);
            }
        }
        for (int frame : {CONFORMPREVIEW_ELEMENT_INNER, CONFORMPREVIEW_REPLACEMENT_INNER}) {
            RawItemHdr* box = dgnhost_findItem(dialog, DITEM_GroupBox, frame);
            EXPECT_EQ(box->visible, c.descriptions > 0);
            if (c.descriptions) {
                // Holds for both pages with descriptions: they start at the top when no pictures
                // are shown, and directly below the 79 units of pictures on the shared page.
                EXPECT_EQ(box->extent.origin.y, pages.origin.y + c.pictures);
                EXPECT_EQ(box->extent.corner.y - box->extent.origin.y, c.descriptions);
            }
        }
        // One picture and one text are sampled to show that the contents are hidden along with
        // their frames.
        EXPECT_EQ(dgnhost_findItem(dialog, DITEM_Generic, CONFORMDIALOG_ELEMENT_PICTURE)->visible, c.pictures > 0);
        EXPECT_EQ(dgnhost_findItem(dialog, DITEM_MLText, CONFORMDIALOG_REPLACEMENT_TEXT)->visible, c.descriptions > 0);
    }
    // Left and right halves, the pictures inside their frames.
    RawItemHdr* left = dgnhost_findItem(dialog, DITEM_GroupBox, CONFORMPREVIEW_ELEMENT_FRAME);
    RawItemHdr* right = dgnhost_findItem(dialog, DITEM_GroupBox, CONFORMPREVIEW_REPLACEMENT_FRAME);
    EXPECT_EQ(left->extent.origin.x, pages.origin.x);
    EXPECT_EQ(left->extent.corner.x, pages.origin.x + half);
    EXPECT_EQ(right->extent.origin.x, pages.origin.x + half);
    EXPECT_EQ(right->extent.corner.x, pages.corner.x);
    BSIRect picture = dgnhost_findItem(dialog, DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE)->extent;
    EXPECT_GT(picture.origin.x, right->extent.origin.x);
    EXPECT_LT(picture.corner.x, right->extent.corner.x);
    // Without the preview none of it shows.
    gSettings.dialog.conform.display.iDisplayPreview = 0;
    // The last page of the loop showed both kinds of boxes, so finding them hidden now is the
    // effect of switching the preview off.
    conformDialog_updateDialog();
    for (int frame : {CONFORMPREVIEW_ELEMENT_FRAME, CONFORMPREVIEW_ELEMENT_INNER})
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_GroupBox, frame)->visible);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_Sash, CONFORMDIALOG_SASH)->visible);
}

TEST_F(ConformDialog, ClearHistoryKeepsItsTwoRowsAndEmptiesTheFilter)
{
    // An active filter with a text, so that there is something for Clear History to empty.
    gSettings.dialog.conform.filter.biOn = 1;
    gSettings.dialog.conform.stringFilter.iFilterMode = 1;
    std::strcpy(gSettings.dialog.conform.stringFilter.cStringFilterA, "kerb");
    dialog = openDialog();
    RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO);
    ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
    ASSERT_NE(model, nullptr);
    for (const TChar* text : {u"road", u"wall"}) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), text, true);
        // Declared inside the loop, so both rows go in at index 0, above the separator and the
        // "Clear History" entry that the list ends with.
        int at = 0;
        mdlListModel_insertRow(model, row, &at, 0);
    }
    // Two texts and the two fixed rows. This also confirms that index 3, picked next, is "Clear
    // History".
    ASSERT_EQ(mdlListModel_getRowCount(model), 4);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, CONFORMDIALOG_HISTORY_COMBO, 3), SUCCESS);
    ASSERT_EQ(mdlListModel_getRowCount(model), 2);
    const WChar* first = nullptr;
    // Both texts are gone and the separator has moved up to be the first row.
    mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(model, 0, 0), &first);
    EXPECT_EQ(utf8(first), "-");
    EXPECT_STREQ(gSettings.dialog.conform.stringFilter.cStringFilterA, "");
}

TEST_F(ConformDialog, ClosingAfterASuggestionAsksOnceAboutTheExport)
{
    addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads"));
    dialog = openDialog();
    // Stands for an accepted suggestion; closing asks its question because of this setting.
    gSettings.conformFeaturesAdded = 1;
    // The answer has to be queued before the dialog closes, as the question comes up during the
    // closing.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    dgnhost_closeDialogWindow(dialog);
    int asked = 0;
    // Counts only the export question, so other messages do not disturb the test.
    for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
        if (utf8(dgnhost_getMessageBox(i)->text.c_str()) == "Do you wish to export the added features to the database?")
            ++asked;
    EXPECT_EQ(asked, 1);
    // The mark is cleared, so the same suggestions do not raise the question again.
    EXPECT_EQ(gSettings.conformFeaturesAdded, 0);
    // No frees the loaded tables, leaving an empty root of the same name.
    ASSERT_NE(gSettings.featureTableRoot, nullptr);
    EXPECT_EQ(gSettings.featureTableRoot->firstChild, nullptr);
    // The fixture's pointer would otherwise still refer to the freed table.
    table = gSettings.featureTableRoot;
}

}  // namespace

namespace {

// Counterpart of the test before: again the answer is No, but a loaded table is recorded as
// modified. Then only the suggestions may be dropped, since freeing everything would lose the
// edits.
TEST_F(ConformDialog, ClosingNeverThrowsAwayEditsOfOtherTables)
{
    addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads"));
    TLLIB_SYMBOLOGYFEATURE* suggestions = featureTable_createList(u"Suggested_Features");
    // The suggestion table is linked by hand as the next sibling of the loaded one, in both
    // directions.
    table->next = suggestions;
    suggestions->prev = table;
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 0, 0);
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    info.biModified = 1;
    // Inserting after index -1 puts the record at the front of the list, which is still empty.
    tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    dialog = openDialog();
    gSettings.conformFeaturesAdded = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    dgnhost_closeDialogWindow(dialog);
    // The edited table stays with its feature; the suggestions are gone.
    ASSERT_EQ(gSettings.featureTableRoot, table);
    EXPECT_NE(table->firstChild, nullptr);
    EXPECT_EQ(table->next, nullptr);
    // The test created this list itself, so it also destroys it.
    tlList_destroy(&gSettings.featureTableInfoList);
}

}  // namespace

#include "conformAdd.h"
#include "conformMatch.h"

namespace {

// Adds nothing to its base; it only gives the picking tests a suite name of their own.
struct Picking : WithError
{};

TEST_F(Picking, AnElementPickedInAViewChoosesItsFeature)
{
    // A line chooses the linear candidate "Road": its row becomes the chosen one.
    TLLIB_SYMBOLOGYFEATURE* road = feature_getByFullName(table, u"Road", false, false);
    // A copy of the symbology in error, so that the picked element is of the same kind as the
    // error and passes the type check.
    ELEMENT_SYMBOLOGY picked = gSettings.errorSymbology;
    EXPECT_EQ(
        conformDialog_selectChosenFeature(gSettings.matchCandidates, road, &picked, &gSettings.errorSymbology, false),
        0);
    std::vector<int> rows = dgnhost_listSelectedRows(dialog, CONFORMDIALOG_MATCH_LIST);
    ASSERT_EQ(rows.size(), 1u);
    // Starts at a value that cannot be taken for the feature's id, in case the field is not read.
    Int32 id = -1;
    RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST);
    // Field 0 of a row's first cell carries the id of its feature, which ties the selected row to
    // "Road" independently of its shown text.
    mdlListCell_getInfoField(mdlListModel_getCellAtIndexes(list->listModel, rows[0], 0), 0, &id);
    EXPECT_EQ(id, road->id);
    // A text picked for a linear error is refused.
    ELEMENT_SYMBOLOGY text{};
    // 17 is MicroStation's element type for text. The feature passed is still the linear one, so
    // it is the type of the picked element that causes the refusal.
    text.elmType = 17;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(
        conformDialog_selectChosenFeature(gSettings.matchCandidates, road, &text, &gSettings.errorSymbology, false),
        0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), "The chosen feature must be a Linear feature.");
    // An element that matches nothing.
    dgnhost_clearMessageBoxes();
    // The element at position 1 is the fixture's own line, which already failed the check against
    // both features, so no feature can be found for it.
    EXPECT_EQ(conformMatch_selectFeatureOfElement(table, gSettings.matchCandidates, 1, model), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "This element does not match any entries in the loaded Feature Tables.");
}

TEST_F(Picking, RowBalloonsByTheirMode)
{
    TChar text[2048];
    // Mode 0 switches the balloons off, and the caller learns this from the error value rather
    // than from an empty text.
    gSettings.dialog.conform.balloon.sListRowMode = 0;
    EXPECT_EQ(conformDialog_buildRowBalloon(dialog, 0, text, 2048), 0x8000);
    gSettings.dialog.conform.balloon.sListRowMode = 1;
    ASSERT_EQ(conformDialog_buildRowBalloon(dialog, 0, text, 2048), 0);
    EXPECT_EQ(utf8(text).rfind("Full Path: ", 0), 0u) << utf8(text);
    // Mode 2 still gives a balloon, but one without the path that mode 1 begins with.
    gSettings.dialog.conform.balloon.sListRowMode = 2;
    ASSERT_EQ(conformDialog_buildRowBalloon(dialog, 0, text, 2048), 0);
    EXPECT_EQ(utf8(text).find("Full Path: "), std::string::npos) << utf8(text);
}

TEST_F(ConformDialog, ASuggestedFeatureIsFiledByUserModelAndTable)
{
    addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads"));
    ConformAddRecord add{};
    std::strcpy(add.featureName, "New kerb");
    std::strcpy(add.description, "Kerb of the new estate");
    std::strcpy(add.tableName, "Roads");
    std::strcpy(add.modelName, "Plan");
    std::strcpy(add.loginName, "ann");
    std::strcpy(add.fullName, "Ann Surveyor");
    ASSERT_EQ(conformAdd_fileSuggestedFeature(&add, nullptr, "Civil", table, &gSettings), 0);
    // Filed twice on purpose: the second call must reuse the nodes for user, model and table made
    // by the first, and add only another feature.
    ASSERT_EQ(conformAdd_fileSuggestedFeature(&add, nullptr, "Civil", table, &gSettings), 0);
    TLLIB_SYMBOLOGYFEATURE* suggestions = featureTable_getSuggestionTable(table);
    ASSERT_NE(suggestions, nullptr);
    TLLIB_SYMBOLOGYFEATURE* user = suggestions->firstChild;
    ASSERT_NE(user, nullptr);
    // The node is named after the full name and not the login name "ann".
    EXPECT_STREQ(user->settings.name, "Ann Surveyor");
    // Masked before comparing: both bits must be set, whatever the other flags are.
    EXPECT_EQ(user->flags & 0x18u, 0x18u);
    EXPECT_EQ(user->next, nullptr);
    // The levels below the suggestion table are user, model, table and then the features.
    TLLIB_SYMBOLOGYFEATURE* group = user->firstChild->firstChild;
    EXPECT_STREQ(user->firstChild->settings.name, "Plan");
    EXPECT_STREQ(group->settings.name, "Roads");
    ASSERT_NE(group->firstChild, nullptr);
    EXPECT_STREQ(group->firstChild->settings.name, "New kerb");
    EXPECT_STREQ(group->firstChild->settings.description, "Kerb of the new estate");
    // The second filing became a sibling of the first; features of the same name are not merged.
    ASSERT_NE(group->firstChild->next, nullptr);
    // Without a record there is nothing to file and the call reports an error.
    EXPECT_EQ(conformAdd_fileSuggestedFeature(nullptr, nullptr, "Civil", table, &gSettings), 0x8000);
}

}  // namespace

namespace {

// Fixture for the stored filter history. Cache directory and database name both go into the path
// of the history file, so they are set before a test writes the file or opens the dialog. With the
// directory in the temporary folder, no real history is touched.
struct History : ConformDialog
{
    void SetUp() override
    {
        ConformDialog::SetUp();
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (temp.u16() + u"/cache/").c_str(), CFGLEVEL_User);
        std::strcpy(gSettings.cDatabaseNameA, "Standards");
    }
    void TearDown() override
    {
        // Undone before the base class cleans up, in the reverse order of SetUp.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        ConformDialog::TearDown();
    }
    // Asks the program's own function for the path, with the database name set in SetUp, so the
    // tests need not repeat how the file name is made up.
    std::filesystem::path file()
    {
        TChar path[512] = {};
        fDict_getCachePath(path, nullptr, u"Standards", nullptr, 0, u"Conform_StringFilter_History", u"txt", true);
        return std::filesystem::path(std::u16string(path));
    }
};

TEST_F(History, TheFilterHistoryIsReadAtOpeningAndWrittenAtClosing)
{
    // One quoted text a line. The unnamed stream is destroyed at the end of the statement, so the
    // file is closed before the dialog reads it.
    std::ofstream(file()) << "\"kerb\"\n\"ker\"\n\"wall\"\n";
    dialog = openDialog();
    ListModel* model =
        mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO));
    ASSERT_NE(model, nullptr);
    std::vector<std::string> rows;
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        const WChar* text = nullptr;
        mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(model, row, 0), &text);
        rows.push_back(utf8(text));
    }
    // While the dialog is open all stored rows appear in file order, followed by the two fixed
    // rows.
    EXPECT_EQ(rows, (std::vector<std::string>{"kerb", "ker", "wall", "-", "Clear History"}));
    // Closing writes the history back. "ker" is dropped because "kerb" begins with it, and the
    // separator and "Clear History" are never part of the file.
    dgnhost_closeDialogWindow(dialog);
    // A row that begins another is left out.
    EXPECT_EQ(testSupport::readFile(file()), "\"kerb\"\n\"wall\"\n");
}

TEST_F(History, ALongHistoryRowIsKeptWhole)
{
    // Longer than any working buffer the row passes through on its way in.
    const std::string row = std::string(2100, 'k') + "erb";
    // The row is 2103 characters long, and its different ending shows up a cut that a run of equal
    // letters could hide.
    std::ofstream(file()) << '"' << row << "\"\n";
    dialog = openDialog();
    ListModel* model =
        mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO));
    ASSERT_NE(model, nullptr);
    const WChar* text = nullptr;
    mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(model, 0, 0), &text);
    EXPECT_EQ(utf8(text), row);
    dgnhost_closeDialogWindow(dialog);
    // Writing must not cut the row either, so the file ends up exactly as it was.
    EXPECT_EQ(testSupport::readFile(file()), '"' + row + "\"\n");
}

// Where the narrow form is not UTF-8, the history file stays UTF-8 while the
// filter field holds the narrow form its readers expect.
TEST_F(History, ANonAsciiFilterKeepsItsCharactersInTheFileAndTheField)
{
    // Lives until the end of the test, so that opening, choosing, typing and closing all happen
    // with the one-byte form.
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    gSettings.dialog.conform.filter.biOn = 1;
    gSettings.dialog.conform.stringFilter.iFilterMode = 1;
    // The accented letter is two bytes in the file (C3 A9), one character in the list and one byte
    // (E9) in the settings field; each check below looks at one of these forms.
    std::ofstream(file()) << "\"kerb\xC3\xA9\"\n";
    dialog = openDialog();
    ListModel* model =
        mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO));
    ASSERT_NE(model, nullptr);
    const WChar* text = nullptr;
    mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(model, 0, 0), &text);
    EXPECT_EQ(utf8(text), "kerb\xC3\xA9");
    // Chosen from the history: stored narrow, shown as it was.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, CONFORMDIALOG_HISTORY_COMBO, 0), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.conform.stringFilter.cStringFilterA, "kerb\xE9");
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_Text, CONFORMDIALOG_FILTER_TEXT).c_str()), "kerb\xC3\xA9");
    // Typed: stored narrow as well.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_Text, CONFORMDIALOG_FILTER_TEXT, u"wall\u00e9"), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.conform.stringFilter.cStringFilterA, "wall\xE9");
    dgnhost_closeDialogWindow(dialog);
    // The file is back in UTF-8, and the typed filter has not been added to the history.
    EXPECT_EQ(testSupport::readFile(file()), "\"kerb\xC3\xA9\"\n");
}

}  // namespace

#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "msDialogDriver.h"

namespace {

TEST_F(WithError, TheMenusFollowTheErrorAndTheSettings)
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(CONFORMDIALOG_ID);
    // Within this test the name hides the fixture's function: it reads the pulldown items of the
    // menu bar and not the push buttons.
    auto enabled = [bar](int id) { return mdlDialog_menuBarFindItem(bar, DITEM_PulldownMenu, id)->enabled; };
    auto mark = [bar](int id) { return mdlDialog_menuBarFindItem(bar, DITEM_PulldownMenu, id)->mark; };
    gSettings.dialog.conform.iAutoFixTagValues = 1;
    conformDialog_updateDialog();
    // A line that is no component and no cell; the first candidate is chosen.
    for (int id : {32690, 32700, 32693, 32694, 32695})
        EXPECT_TRUE(enabled(id)) << id;
    // 32692 is among the disabled items only because the user may not suggest features yet; the
    // privilege granted below enables it.
    for (int id : {32692, 32696, 32697})
        EXPECT_FALSE(enabled(id)) << id;
    // The two items act as a pair: with iAutoFixTagValues at 1 the mark is on one and off the
    // other.
    EXPECT_EQ(mark(32793), MENUMARK_Checked);
    EXPECT_EQ(mark(32792), MENUMARK_Off);
    gSettings.userProfile.privileges = USERPRIV_SUGGEST_FEATURES;
    conformDialog_updateDialog();
    EXPECT_TRUE(enabled(32692));
    // With no error element left there is nothing for this item to work on, so it is disabled
    // again.
    gSettings.errorFilePos = 0;
    conformDialog_updateDialog();
    EXPECT_FALSE(enabled(32690));
}

}  // namespace

TEST_F(ConformDialog, TheFilterFieldOptionChoosesWhereTheStringFilterLooks)
{
    // Set before opening, to check the direction from setting to item first: the option button
    // must start on the matching entry.
    gSettings.dialog.conform.stringFilter.iFilterMode = FEATURE_FILTER_LEVEL;
    dialog = openDialog();
    DialogItem* option = mdlDialog_itemGetByTypeAndId(dialog, DITEM_OptionButton, CONFORMDIALOG_LIST_OPTION, 0);
    ASSERT_NE(option, nullptr);
    MSValueDescr value;
    ASSERT_EQ(mdlDialog_itemGetValue(value, VALUEFMT_Int32, dialog, option->itemIndex), SUCCESS);
    EXPECT_EQ(value.GetLong(), 2);  // "Level"
    // The other direction: choosing an entry must store its filter mode. The entries are numbered
    // 0 name, 1 description, 2 level and 3 parent name, and the value is passed to the item as
    // text.
    struct Case
    {
        const TChar* chosen;
        int mode;
    } cases[] = {{u"1", FEATURE_FILTER_DESCRIPTION}, {u"3", FEATURE_FILTER_PARENT_NAME}, {u"0", FEATURE_FILTER_NAME}};
    for (const Case& c : cases) {
        ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_OptionButton, CONFORMDIALOG_LIST_OPTION, c.chosen), SUCCESS);
        EXPECT_EQ(gSettings.dialog.conform.stringFilter.iFilterMode, c.mode) << utf8(c.chosen);
    }
}

TEST_F(ConformDialog, HelpTextsComposedFromTheSettingTheItemShows)
{
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    // Composes the help of an item from the current settings, so a test changes a field and asks
    // again. Success is expected for each id asked here, even where the text is empty.
    auto help = [](int item) {
        TChar text[CONFORMDIALOG_HELP_SIZE];
        EXPECT_EQ(conformDialog_optionHelpText(item, text, CONFORMDIALOG_HELP_SIZE), 0) << item;
        return utf8(text);
    };
    conform.scanType.iFixRangesMode = 1;
    EXPECT_EQ(help(37077), "Defines how elements that Conform allows (due to symbology ranges) are treated .\nThe "
                           "'Never Fix Ranges' option means that elements with ranges are left as-is, unless there "
                           "is a conformance mismatch with the ranged value");
    // Only the sentence about the chosen option changes, so the search is limited to it.
    conform.scanType.iFixRangesMode = 7;
    EXPECT_NE(help(37077).find("\nThe 'On Conform Change' option means"), std::string::npos);
    conform.period.iSegment1 = 1;
    // A segment value without a description gives an empty help text but no error, unlike an
    // unknown item id, which is reported as a failure.
    conform.period.iSegment2 = 5;
    EXPECT_EQ(help(37270), "This option helps to define the time period to use when scanning elements by "
                           "modification date.\n'After' means to search for elements modified after this date and "
                           "time.");
    EXPECT_EQ(help(37272), "");
    conform.period.iMode1 = 2;
    // For a mode without an explanation of its own the general sentence stands alone, while mode 2
    // of the first period adds one about today.
    conform.period.iMode2 = 11;
    EXPECT_EQ(help(37275), "This option defines the first scanning period mode.\nToday' means that the current time "
                           "and date will be automatically substituted in.");
    EXPECT_EQ(help(37276), "This option defines the second scanning period mode.");
    conform.period.iOperator = 2;
    EXPECT_EQ(help(37277), "This option defines the logical operator joining the two scanning periods.\nUntil' joins "
                           "the two defined dates into one contiguous time period, starting at the first date and "
                           "ending at the second date.");
}
