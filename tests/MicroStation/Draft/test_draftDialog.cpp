// The drafting dialogs: the menus built over the loaded tree (torn-off
// groups in dialogs of their own, drop-down groups, the "Edit Group"
// sub-menus, the width check), the records and their layout rules.
#include "draftTestSupport.h"

#include "draftCmd.h"
#include "draftHooks.h"
#include "featureTable.h"
#include "mainHooks.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlInputDriver.h"
#include "mdlSystem.h"
#include "msDialogDriver.h"
#include "msWindow.h"
#include "msWindowDriver.h"

namespace {
using namespace draftTest;

// Builds the drafting dialogs from a small feature tree and checks what their menus, titles and
// settings records hold afterwards. A test adds features under root, calls draftDialog_open, then
// reads the menu bar of a dialog back as plain strings through the static helpers. Dialog 400
// holds the table's own menu and goes with record 0 of gSettings.dialog.draft.dialog; a torn-off
// group goes to 401 and record 1. SetUp gives the records the same values before each test, so a
// test has to change a record before it opens the dialogs. Commands the dialogs queue are only
// looked up in the queue, and a test that needs their effect calls the function itself.
class DraftDialog : public DraftSession
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the values written to the records below are the ones the
        // test starts with, whatever the base leaves there.
        DraftSession::SetUp();
        mainHooks_publishHooks();
        for (DRAFT_DIALOG_SETTINGS& r : gSettings.dialog.draft.dialog) {
            r.iMenuBar = r.iToolsMenu = r.iListBox = r.iToolBox = 1;
            r.iLocateFilterTools = r.iStringFilterTools = 1;
            r.ulFeatureFlagMask = 0xffffffff;
            r.iWinWidth = 180;
            r.iWinHeight = 160;
        }
    }
    void TearDown() override
    {
        // The width check test shrinks the screen to 200 by 600. Restoring it here, not in the
        // test, also covers a test that stops at a failed ASSERT.
        dgnhost_setScreenSize(0, 1920, 1080);
        DraftSession::TearDown();
    }
    // cascadeNamed and menuNamed dereference this result unchecked, so call them only for a dialog
    // that is open and has a menu bar.
    static DialogMenuBar* bar(int dialogId) { return mdlDialog_menuBarGetDialogP(dialogId); }
    // The menu's entries: "label" for a command, "label>" for a sub-menu,
    // "-" for a separator; a mark "[x]" when checked and "#icon" when set.
    static std::vector<std::string> entries(DialogMenu* menu)
    {
        std::vector<std::string> out;
        for (int i = 0; i < mdlDialog_menuBarGetNItems(menu); ++i) {
            DialogMenuItem* item = mdlDialog_menuBarGetItem(menu, i);
            // The suffixes are added in a fixed order, which expected strings must follow: label,
            // ">", "[x]", "#icon". A checked item with an icon reads "Convert to
            // Dropdown[x]#39380".
            std::string text = item->separator ? "-" : utf8(item->label);
            if (item->cascadeId)
                text += ">";
            if (item->mark == MENUMARK_Checked)
                text += "[x]";
            // Zero stands for no icon. Negative ids are real icons and keep their sign, as in
            // "Kerbs>#-6802".
            if (item->iconId)
                text += "#" + std::to_string(item->iconId);
            out.push_back(text);
        }
        return out;
    }
    static std::vector<std::string> menuTitles(int dialogId)
    {
        std::vector<std::string> out;
        for (int i = 0; i < mdlDialog_menuBarGetNMenus(bar(dialogId)); ++i)
            out.push_back(utf8(mdlDialog_menuBarGetMenu(bar(dialogId), i)->title));
        return out;
    }
    // Looks among the sub-menus, not the menus on the bar itself. The null result is used as a
    // check too: it shows that a group got no sub-menu.
    static DialogMenu* cascadeNamed(int dialogId, const std::string& label)
    {
        for (DialogMenu& menu : bar(dialogId)->cascades)
            if (utf8(menu.title) == label)
                return &menu;
        return nullptr;
    }
    // The pointer leads into the bar's own storage, so look the menu up again after the dialogs
    // are rebuilt.
    static DialogMenu* menuNamed(int dialogId, const std::string& label)
    {
        for (DialogMenu& menu : bar(dialogId)->menus)
            if (utf8(menu.title) == label)
                return &menu;
        return nullptr;
    }
};

using Entries = std::vector<std::string>;

TEST_F(DraftDialog, AnEmptyTreeMakesNoDialog)
{
    // Nothing to show counts as success: the user gets one information box and no dialog is
    // created.
    EXPECT_EQ(TLLIB_SUCCESS, draftDialog_open(nullptr));
    EXPECT_EQ((std::vector<std::string>{"The Drafting menu is empty."}), boxes());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(nullptr, draftDialog_get(true));
}

TEST_F(DraftDialog, GroupsBecomeSubMenusEndedByTheirEditMenu)
{
    // The group mixes the cases: a feature and a separator that must appear, and a hidden feature
    // and a flagged group that must not.
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb", 0, FEATURE_TYPE_LINEAR, "lv=Walls;co=3");
    add(kerbs, "-", 0, FEATURE_TYPE_SEPARATOR);
    add(kerbs, "Hidden", FEATURE_FLAG_HIDDEN_ALT);
    TLLIB_SYMBOLOGYFEATURE* flagged = add(kerbs, "Flagged", FEATURE_FLAG_GROUP | FEATURE_FLAG_FLAGGED);
    add(flagged, "Under flagged");
    add(nullptr, "Edge");
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    MSDialog* dialog = mdlDialog_find(400, nullptr);
    ASSERT_NE(nullptr, dialog);
    // No group carries FEATURE_FLAG_EXPANDED, so one dialog is enough.
    EXPECT_EQ(nullptr, mdlDialog_find(401, nullptr));
    EXPECT_EQ("Roads", utf8(dialog->title));
    EXPECT_EQ((std::vector<std::string>{"Roads", "~Tools"}), menuTitles(400));
    DialogMenu* roads = menuNamed(400, "Roads");
    // A group shows a fixed icon, while a feature's icon depends on its type and is therefore
    // computed here. The separator and the edit menu at the end are added by the build; the tree
    // holds neither.
    EXPECT_EQ(
        (Entries{"Kerbs>#-6802", "Edge#" + std::to_string(feature_getIconByType(0, FEATURE_TYPE_LINEAR, false, false)),
                 "-", "Edit Group 'Roads'>"}),
        entries(roads));
    // The top-level menu's edit menu: "Toggle Dropdown", no icons.
    EXPECT_EQ((Entries{"Tear off 'Roads'", "Toggle Dropdown", "Hide group 'Roads'"}),
              entries(cascadeNamed(400, "Edit Group 'Roads'")));
    DialogMenu* sub = cascadeNamed(400, "Kerbs");
    ASSERT_NE(nullptr, sub);
    std::vector<std::string> kerbItems = entries(sub);
    // Four entries: Kerb, the separator from the tree, the separator put before the edit menu, and
    // the edit menu. "Hidden" and "Under flagged" would raise the count.
    ASSERT_EQ(4u, kerbItems.size());
    // Only the start is compared, since the icon number follows the "#".
    EXPECT_EQ(0u, kerbItems[0].find("Kerb#"));
    EXPECT_EQ((Entries{"-", "-", "Edit Group 'Kerbs'>"}), Entries(kerbItems.begin() + 1, kerbItems.end()));
    EXPECT_EQ((Entries{"Tear off 'Kerbs'#39116", "Convert to Dropdown#39380", "Hide group 'Kerbs'#39117"}),
              entries(cascadeNamed(400, "Edit Group 'Kerbs'")));
    // The feature item carries its id, hook, and key-in text.
    DialogMenuItem* kerb = mdlDialog_menuBarGetItem(sub, 0);
    EXPECT_EQ(DRAFT_HOOK_PULLDOWN, kerb->hookId);
    EXPECT_EQ(u"lv=Walls;co=3", kerb->unparsed);
    // Leaving out a flagged group leaves out its members as well, so no sub-menu is made for it.
    EXPECT_EQ(nullptr, cascadeNamed(400, "Flagged"));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(DraftDialog, EditMenuMarksFollowTheGroupsState)
{
    add(nullptr, "Kerbs", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN);
    // The tree starts empty, so the group just added is the root's first child.
    TLLIB_SYMBOLOGYFEATURE* kerbs = root->firstChild;
    add(kerbs, "Kerb");  // not drop-down: an ordinary sub-menu
    gSettings.dialog.draft.iActiveMenuType = 1;
    // With iActiveMenuType at 1 the hidden flag does not remove the group from the menu. It shows
    // as the check mark on "Hide group", as the drop-down flag does on "Convert to Dropdown".
    kerbs->flags |= FEATURE_FLAG_HIDDEN;
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    EXPECT_EQ((Entries{"Tear off 'Kerbs'#39116", "Convert to Dropdown[x]#39380", "Hide group 'Kerbs'[x]#39117"}),
              entries(cascadeNamed(400, "Edit Group 'Kerbs'")));
}

TEST_F(DraftDialog, AWhollyDropdownGroupIsOneItem)
{
    TLLIB_SYMBOLOGYFEATURE* signs = add(nullptr, "Signs", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN);
    add(signs, "Stop", FEATURE_FLAG_DROPDOWN);
    // The separator lacks the drop-down flag, yet the group still counts as wholly drop-down,
    // because separators are left out of that test.
    add(signs, "-", 0, FEATURE_TYPE_SEPARATOR);
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    // No ">" after "Signs": the item opens no sub-menu, and its icon is the one "Convert to
    // Dropdown" shows elsewhere.
    EXPECT_EQ((Entries{"Signs#39380", "-", "Edit Group 'Roads'>"}), entries(menuNamed(400, "Roads")));
    EXPECT_EQ(nullptr, cascadeNamed(400, "Signs"));
}

TEST_F(DraftDialog, ATornOffGroupGetsADialogOfItsOwn)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    // The expanded flag is what tears a group off. Kerbs lacks it and stays in dialog 400.
    TLLIB_SYMBOLOGYFEATURE* signs = add(nullptr, "Signs", FEATURE_FLAG_GROUP | FEATURE_FLAG_EXPANDED);
    add(signs, "Stop");
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    MSDialog* torn = mdlDialog_find(401, nullptr);
    ASSERT_NE(nullptr, torn);
    TChar fullName[1024] = {};
    // The title is compared with the output of the same path function, so this test does not pin
    // down the path's format.
    feature_buildFullPathName(fullName, signs, true, false);
    EXPECT_EQ(utf8(fullName), utf8(torn->title));
    EXPECT_EQ((std::vector<std::string>{"Signs", "~Tools"}), menuTitles(401));
    std::vector<std::string> items = entries(menuNamed(401, "Signs"));
    // Stop, the separator and the edit menu.
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(0u, items[0].find("Stop#"));
    // The group is not in the first dialog's menus.
    EXPECT_EQ(nullptr, cascadeNamed(400, "Signs"));
    // The record points at the group's first member, not at the group.
    EXPECT_EQ(signs->firstChild, gSettings.dialog.draft.dialog[1].firstFeature);

    // Closing it gives the group back: flag cleared, the dialogs rebuilt.
    dgnhost_clearCommandQueue();
    // The queue was emptied just before, so the command found below can only come from this close.
    ASSERT_EQ(SUCCESS, mdlDialog_close(torn));
    EXPECT_FALSE(signs->flags & FEATURE_FLAG_EXPANDED);
    EXPECT_TRUE(isQueued(0x031b0a00));
    // Closing clears the flag at once but only queues the rebuild. Calling draft_initialise
    // directly does that work, after which 401 is gone and Signs is a sub-menu of 400 again.
    EXPECT_EQ(TLLIB_SUCCESS, draft_initialise());
    EXPECT_EQ(nullptr, mdlDialog_find(401, nullptr));
    EXPECT_NE(nullptr, cascadeNamed(400, "Signs"));
}

TEST_F(DraftDialog, MenusAcrossAndTheWidthCheck)
{
    for (const char* name : {"Kerbs", "Signs", "Drainage"})
        add(add(nullptr, name, FEATURE_FLAG_GROUP), "member");
    // With this option each top-level group becomes a menu on the bar, between the table's menu
    // and "~Tools", instead of a sub-menu.
    gSettings.dialog.draft.dialog[0].iMenusAcross = 1;
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    EXPECT_EQ((std::vector<std::string>{"Roads", "Kerbs", "Signs", "Drainage", "~Tools"}), menuTitles(400));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    draftDialog_close(nullptr, false);

    // Five titles do not fit in 200 pixels, which triggers the warning.
    dgnhost_setScreenSize(0, 200, 600);
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    EXPECT_EQ((std::vector<std::string>{"WARNING: The drafting menu is wider than the screen.\n\nThe 'Menus Across' "
                                        "option has been disabled to ensure all menus are visible."}),
              boxes());
    // The option is cleared in the record itself, so it stays off for later openings. The open
    // still reports success and leaves two commands in the queue.
    EXPECT_EQ(0, gSettings.dialog.draft.dialog[0].iMenusAcross);
    EXPECT_TRUE(isQueued(0x031b0a00));
    EXPECT_TRUE(isQueued(0x031b0d00));
}

TEST_F(DraftDialog, NoMoreThanThirtyDialogs)
{
    add(add(nullptr, "Kerbs", FEATURE_FLAG_GROUP), "member");
    // Ids run from 400, so 400 to 429 are the thirty allowed and 430 is the first one refused. The
    // record index is 0, which shows that the id alone causes the refusal.
    int nextId = 430, nextRecord = 0;
    DRAFT_BUILD_CONTEXT context{};
    EXPECT_EQ(TLLIB_ERROR, draftDialog_create(&nextId, &nextRecord, root, &context));
    EXPECT_EQ((std::vector<std::string>{"ERROR: No more Trelvamond Draft dialogs can be open. The maximum number "
                                        "allowed in this version is 30.\n\nContact Kelvra Software  for more "
                                        "information."}),
              boxes());
    EXPECT_EQ(nullptr, context.dialog);
}

TEST_F(DraftDialog, CurrentDialogAndProcessing)
{
    for (int id : {400, 401, 402})
        ASSERT_NE(nullptr, mdlDialog_create(id, RTYPE_DialogBox, u"x", 0, 10, 10, 0));
    // No dialog has been made current, so false gives null, while true falls back to the first
    // open dialog.
    EXPECT_EQ(nullptr, draftDialog_get(false));
    EXPECT_EQ(400, draftDialog_get(true)->dialogId);
    std::vector<int> visited;
    // The callback captures nothing, so that it can be passed as a plain function; it reaches the
    // test's vector through this static pointer.
    static std::vector<int>* seen;
    seen = &visited;
    auto stopAt401 = [](MSDialog*, int id, TLLIB_SYMBOLOGYFEATURE*, int, void*) {
        seen->push_back(id);
        return id == 401 ? 5 : 0;
    };
    // The first non-zero return ends the walk and becomes the result: 400 returns 0, 401 returns
    // 5, and 402 is not visited.
    EXPECT_EQ(5, draftDialog_process(stopAt401, nullptr, 0, nullptr));
    EXPECT_EQ((std::vector<int>{400, 401}), visited);
    draftDialog_close(nullptr, false);
    // With no dialog open there is nothing to call, and that is an error rather than a zero
    // result.
    EXPECT_EQ(TLLIB_ERROR, draftDialog_process(stopAt401, nullptr, 0, nullptr));
}

// The areas below reach the drafting dialogs through Feature's table hooks,
// which the drafting area registers: a change of the tables reopens open
// dialogs (and opens none that were closed), a dropped tree closes them.
TEST_F(DraftDialog, TheTableHooksReopenAndCloseTheDraftingDialogs)
{
    add(nullptr, "Edge");
    // No drafting dialog is open yet, so the hook must leave it that way.
    featureTable_runLoadedHook();
    EXPECT_EQ(nullptr, draftDialog_get(true));
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    featureTable_runLoadedHook();
    ASSERT_NE(nullptr, draftDialog_get(true));
    EXPECT_EQ(400, draftDialog_get(true)->dialogId);
    featureTable_runDroppedHook();
    EXPECT_EQ(nullptr, draftDialog_get(true));
}

TEST_F(DraftDialog, RecordRules)
{
    DRAFT_DIALOG_SETTINGS r{};
    r.iToolBox = 1;
    r.iShortToolBar = r.iLocateFilterTools = 1;
    // The width is a sum: 18 as the base plus 108 for the locate tools gives 126. The full bar,
    // when iShortToolBar is 0, adds 72.
    EXPECT_EQ(126, draftDialog_getToolBoxWidth(&r));
    r.iTearOffHideTools = 1;
    EXPECT_EQ(156, draftDialog_getToolBoxWidth(&r));
    r.iShortToolBar = 0;
    EXPECT_EQ(126 + 72 + 30, draftDialog_getToolBoxWidth(&r));
    r.iLocateFilterTools = 0;
    // iTearOffHideTools is still 1 here, yet its 30 is missing: that part counts only together
    // with the locate tools.
    EXPECT_EQ(18 + 72, draftDialog_getToolBoxWidth(&r));
    r.iToolBox = 0;
    EXPECT_EQ(0, draftDialog_getToolBoxWidth(&r));
    EXPECT_EQ(0, draftDialog_getToolBoxWidth(nullptr));

    r = DRAFT_DIALOG_SETTINGS{};
    r.iMenuBar = r.iToolBox = r.iListBox = 1;
    // Each part that is switched on adds its own height: 18 + 37 + 41 = 96.
    EXPECT_EQ(18 + 37 + 41, draftDialog_getDialogHeight(&r));
    EXPECT_EQ(0, draftDialog_getDialogHeight(nullptr));

    std::strcpy(gSettings.dialog.draft.dialog[3].cStringFilterA, "kerb");
    EXPECT_STREQ("kerb", draftDialog_getStringFilter(3));
    // An empty filter and an index outside 0 to 29 both give null, so a caller sees "no filter" in
    // a single form.
    EXPECT_EQ(nullptr, draftDialog_getStringFilter(4));
    EXPECT_EQ(nullptr, draftDialog_getStringFilter(30));
    EXPECT_EQ(nullptr, draftDialog_getStringFilter(-1));
    EXPECT_EQ(0, draftDialog_getFilterMode(30));

    draftDialog_setFeatureTypeMask(&r, FEATURE_TYPE_TEXT, true);
    EXPECT_TRUE(draftDialog_checkFeatureTypeMask(&r, FEATURE_TYPE_TEXT));
    // The mask holds one bit per type; here bit 3, value 8.
    EXPECT_EQ(8, r.iFeatureTypes);
    draftDialog_setFeatureTypeMask(&r, 11, true);
    // Type 11 is outside the range the mask accepts and is ignored. Otherwise 1 << 11 would make
    // the value 2056.
    EXPECT_EQ(8, r.iFeatureTypes);
    EXPECT_FALSE(draftDialog_checkFeatureTypeMask(nullptr, FEATURE_TYPE_TEXT));
}

TEST_F(DraftDialog, APickedMenuItemActivatesItsFeature)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    // The text is split at the semicolons and the line breaks are dropped, so it is sent as two
    // key-ins.
    TLLIB_SYMBOLOGYFEATURE* kerb = add(kerbs, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=2;\nlc=1;\n");
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    MSDialog* dialog = mdlDialog_find(400, nullptr);
    DialogMenu* sub = cascadeNamed(400, "Kerbs");
    ASSERT_NE(nullptr, sub);
    dgnhost_clearInput();
    ASSERT_EQ(SUCCESS, dgnhost_menuBarChoose(dialog, sub->id, 0));
    EXPECT_EQ((std::vector<std::string>{"wt=2", "lc=1"}), keyins());
    EXPECT_EQ("Place 'Kerb'", utf8(dialog->title));
    EXPECT_EQ(kerb->id, gSettings.dialog.draft.iActiveFeatureID);
    EXPECT_STREQ("Kerb", gSettings.dialog.draft.cActiveFeatureNameA);

    // Its group's edit menu tears the group off.
    DialogMenu* edit = cascadeNamed(400, "Edit Group 'Kerbs'");
    dgnhost_clearCommandQueue();
    // Entry 0 of an edit menu is "Tear off". It sets the flag at once and leaves the rebuild to
    // the queued command.
    ASSERT_EQ(SUCCESS, dgnhost_menuBarChoose(dialog, edit->id, 0));
    EXPECT_TRUE(kerbs->flags & FEATURE_FLAG_EXPANDED);
    EXPECT_TRUE(isQueued(0x031b0a00));
}
}  // namespace

namespace {
TEST_F(DraftDialog, TheSubMenuLimitEndsTheBuild)
{
    // Each group needs two sub-menus, its own and its edit menu, so 520 groups ask for 1040, above
    // the limit of 999.
    for (int i = 0; i < 520; ++i)
        add(add(nullptr, ("Group " + std::to_string(i)).c_str(), FEATURE_FLAG_GROUP), "member");
    EXPECT_EQ(TLLIB_ERROR, draftDialog_open(root));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(0u, boxes()[0].find("WARNING: The current Trelvamond Drafting Menu has exceeded the limitation of 999 "
                                  "sub-menus per dialog."));
    draftDialog_close(nullptr, false);

    dgnhost_clearMessageBoxes();
    gSettings.config.bDraftIgnoreSubmenuLimit = 1;
    EXPECT_EQ(TLLIB_ERROR, draftDialog_open(root));
    // The setting silences only the message; the build still stops with an error.
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    draftDialog_close(nullptr, false);
    gSettings.config.bDraftIgnoreSubmenuLimit = 0;
    // The setting above is back to 0, so the silence that follows is due to batch processing
    // alone.
    mdlSystem_setBatchProcessingState(true, 0);
    EXPECT_EQ(TLLIB_ERROR, draftDialog_open(root));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    mdlSystem_setBatchProcessingState(false, 0);
}

TEST_F(DraftDialog, MarksAndListStateFollowTheRecord)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    DRAFT_DIALOG_SETTINGS& r = gSettings.dialog.draft.dialog[0];
    // One option off and one on, so that both mark states are seen.
    r.iSymbology = 0;
    r.iShowEmptyGroups = 1;
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    MSDialog* dialog = mdlDialog_find(400, nullptr);
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_update(dialog));
    auto mark = [](int menuId, int itemId) {
        DialogMenuItem* item = mdlDialog_menuFindItem(mdlDialog_menuBarFindAnyMenu(bar(400), menuId), itemId);
        // -1 keeps a missing item apart from one that is merely unchecked.
        return item ? item->mark : -1;
    };
    EXPECT_EQ(MENUMARK_Checked, mark(30558, 32662));  // menu bar
    EXPECT_EQ(MENUMARK_Off, mark(30558, 32663));      // symbology
    EXPECT_EQ(MENUMARK_Checked, mark(30558, 32754));  // empty groups
    EXPECT_EQ(MENUMARK_Off, mark(30537, 32664));      // not docked at the top
    EXPECT_EQ(TLLIB_ERROR, draftDialog_update(nullptr));

    gSettings.dialog.draft.iActiveMenuType = 1;
    kerbs->flags |= FEATURE_FLAG_HIDDEN;
    EXPECT_EQ(TLLIB_SUCCESS, draftDialog_updateByFeature(dialog, kerbs, 1, 1));
    DialogMenuItem* hide = mdlDialog_menuFindItem(mdlDialog_menuBarFindAnyMenu(bar(400), 30543), 31007);
    ASSERT_NE(nullptr, hide);
    // The label names what a click would do, so a hidden group offers "Show".
    EXPECT_EQ(u"~Show Group", hide->label);
    EXPECT_TRUE(hide->enabled);
    EXPECT_EQ(1, gSettings.dialog.draft.iActiveFeatureHide);
    // The second call passes 0 where the first passed 1, and the item is disabled. The same item
    // is changed in place, so the pointer still serves.
    draftDialog_updateByFeature(dialog, kerbs->firstChild, 0, 1);
    EXPECT_EQ(u"~Hide Feature", hide->label);
    EXPECT_FALSE(hide->enabled);
    EXPECT_EQ(0, gSettings.dialog.draft.iActiveFeatureHide);
}

TEST_F(DraftDialog, DockingAtAnEdgeAndBack)
{
    add(add(nullptr, "Kerbs", FEATURE_FLAG_GROUP), "Kerb");
    ASSERT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
    MSDialog* dialog = mdlDialog_find(400, nullptr);
    // The docking commands take no dialog argument and act on the current one.
    draftDialog_makeCurrent(dialog);
    draftCmd_toggleDockTop(u"");
    EXPECT_EQ(DOCKPOS_Top, mdlWindow_dockPositionGet(dialog));
    // Another edge moves the docked dialog straight there; repeating the command for the same edge
    // undocks it.
    draftCmd_toggleDockBottom(u"");
    EXPECT_EQ(DOCKPOS_Bottom, mdlWindow_dockPositionGet(dialog));
    draftCmd_toggleDockBottom(u"");
    EXPECT_EQ(DOCKPOS_NotDocked, mdlWindow_dockPositionGet(dialog));
}
}  // namespace
