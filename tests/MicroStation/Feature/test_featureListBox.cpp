// The feature list box: rows filled from a feature tree (filters per mode,
// drop-down groups, colours, indents), selections between rows and
// FEATURE_FLAG_SELECTED, rows and tree nodes read back, a feature's row
// selected and scrolled to, and the editor's move buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "draftItemIds.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "fteDialog.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msValueDescr.h"

using namespace featureTest;

namespace {
// featureListBox_selectRowByFeature and dialog_refreshAllFeatureListBoxes get no list box as an
// argument, so they have to reach the box that SetUp opens under these two ids by themselves.
constexpr int EDITOR_DIALOG = 1;
constexpr int EDITOR_LIST = 36800;
// Tests that need a second drafting dialog use DRAFT_DIALOG + 1. An id takes part as a drafting
// dialog once it is written to a dialogId slot in gSettings.dialog.draft.dialog.
constexpr int DRAFT_DIALOG = DRAFT_DIALOG_FIRST_ID;
constexpr int OTHER_DIALOG = 4712;

// What a row shows.
struct Row
{
    std::string text;
    int icon;
    int indent;
    int colour;
    // Compared by address, so two rows with the same text, icon, indent and colour still differ
    // when they stand for different records.
    TLLIB_SYMBOLOGYFEATURE* feature;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print its rows. The feature address is left out, so two rows that print
// alike can still be unequal through their feature.
std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << "{" << r.text << " icon " << r.icon << " indent " << r.indent << " colour " << r.colour << "}";
}

// Reads back what the model holds, cell by cell from column 0, and takes the feature through
// featureListBox_getFeatureByRow. Expectations built on it therefore cover the display and the
// stored address together.
std::vector<Row> rows(RawItemHdr* listBox)
{
    std::vector<Row> out;
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    // A list box without a model gives an empty result, the same as a model without rows.
    for (int r = 0; model && r < mdlListModel_getRowCount(model); ++r) {
        ListCell* cell = mdlListModel_getCellAtIndexes(model, r, 0);
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(cell, &text);
        UInt32 type = 0;
        int icon = 0;
        mdlListCell_getIcon(cell, &type, &icon);
        out.push_back(Row{utf8(text ? text : u""), icon, mdlListCell_getPixelIndent(cell),
                          mdlListCell_getTextColor(cell), featureListBox_getFeatureByRow(listBox, r)});
    }
    return out;
}

// The names of the rows, indented by two blanks per 32 pixels.
std::string names(RawItemHdr* listBox)
{
    std::string text;
    for (const Row& r : rows(listBox))
        text += std::string(static_cast<size_t>(r.indent / 16), ' ') + r.text + "\n";
    // A separator row has indent 0 whatever its depth, so it appears as a "-" at the left margin
    // even between indented rows.
    return text;
}

// Gives each test one open editor dialog with a multi-select list box and one feature table called
// Roads. The fixture owns the tree through list; gSettings.featureTableRoot only refers to it, so
// a test may clear that global and TearDown still frees the records.
struct FeatureListBox : ::testing::Test
{
    MSDialog* editor = nullptr;
    RawItemHdr* listBox = nullptr;
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;

    void SetUp() override
    {
        resetGlobals();
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_MULTISELECT},
        };
        ASSERT_EQ(dgnhost_defineDialog(EDITOR_DIALOG, u"Editor", items, 1), SUCCESS);
        editor = mdlDialog_open(nullptr, EDITOR_DIALOG);
        ASSERT_NE(editor, nullptr);
        listBox = dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST);
        list = featureTable_createList(u"Roads");
        // Code that starts from the global root rather than from an argument, such as
        // featureTable_initialise, has to see the same tree as the test.
        gSettings.featureTableRoot = list;
    }
    void TearDown() override
    {
        // The models go first, while the dialogs are still open and the records that the rows
        // point to still exist. Only open dialogs are walked and only list boxes are handled, so a
        // test that closes a filled dialog or builds a tree model has to release that model
        // itself.
        for (MSDialog* db : mdlDialog_getOpenDialogs())
            for (DialogItem* item : db->items)
                if (item->type == DITEM_ListBox) {
                    mdlListModel_destroy(mdlDialog_listBoxGetListModelP(item->rawItemP), true);
                    // The item must not keep the address of the model just destroyed.
                    mdlDialog_listBoxSetListModelP(item->rawItemP, nullptr, 0);
                }
        // Cleared before the records are freed, so the global never refers to a destroyed tree.
        gSettings.featureTableRoot = nullptr;
        featureTable_destroyList(&list);
        resetGlobals();
    }

    // Fills the editor's list box from the fixture's tree and returns the status of the update, 0
    // on success. By default it uses the editor mode with no filter and lists drop-down children.
    int fill(int mode = FEATURE_LIST_MODE_EDITOR, const char* filter = nullptr, bool keepGroups = false,
             bool dropdownChildren = true)
    {
        // The filter fields follow the filter pointer: null gives 0 fields, while an empty string
        // still asks for the name field. That makes the empty text a case of its own.
        return featureListBox_update(list, listBox, mode, nullptr, nullptr, filter, filter ? FEATURE_FILTER_NAME : 0,
                                     true, keepGroups, true, dropdownChildren);
    }
};

TEST_F(FeatureListBox, RowsHoldAddressIconNameAndIndent)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = group(list, list, "Kerbs");
    // Only an open group has its children listed. Kerbs is opened and its three entries appear;
    // Closed stays shut, so Inside gets no row and the list ends at six rows.
    kerbs->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* kerb = add(list, kerbs, "Kerb", 0, FEATURE_TYPE_LINEAR);
    // The name given here must not show up: a separator's row reads "-" instead.
    TLLIB_SYMBOLOGYFEATURE* separator = add(list, kerbs, "ignored", 0, FEATURE_TYPE_SEPARATOR);
    TLLIB_SYMBOLOGYFEATURE* label = add(list, kerbs, "Label", 0, FEATURE_TYPE_TEXT);
    TLLIB_SYMBOLOGYFEATURE* closed = group(list, list, "Closed");
    add(list, closed, "Inside");
    ASSERT_EQ(fill(), 0);

    const int none = LISTCELL_COLOR_Default;
    std::vector<Row> expected = {
        {"Roads", 39355, 0, 1, list},  // a table root: open root icon, colour 1
        {"Kerbs", -6802, 32, none, kerbs}, {"Kerb", 38801, 64, none, kerb},
        {"-", 0, 0, none, separator},  // the text and the address only
        {"Label", 38802, 64, none, label}, {"Closed", -6801, 32, none, closed},
    };
    EXPECT_EQ(rows(listBox), expected);
    // One notice for the whole fill, not one for each of the six rows.
    EXPECT_EQ(listBox->rowsChangedCount, 1);
    // A new fill replaces the model.
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(rows(listBox).size(), expected.size());
    // 0x8000 is the failure status. A missing tree and a missing list box are each refused with
    // it.
    EXPECT_EQ(featureListBox_update(nullptr, listBox, 2, nullptr, nullptr, nullptr, 0, true, false, false, true),
              0x8000);
    EXPECT_EQ(featureListBox_update(list, nullptr, 2, nullptr, nullptr, nullptr, 0, true, false, false, true), 0x8000);

    // A row's address can be changed and read back.
    EXPECT_EQ(featureListBox_setFeatureByRow(listBox, 2, label), 0);
    EXPECT_EQ(featureListBox_getFeatureByRow(listBox, 2), label);
    EXPECT_EQ(featureListBox_setFeatureByRow(listBox, 6, label), 0x8000);
    EXPECT_EQ(featureListBox_getFeatureByRow(listBox, 6), nullptr);
    EXPECT_EQ(featureListBox_getFeatureByRow(listBox, -1), nullptr);
}

TEST_F(FeatureListBox, FilterTextListsMatchingFeaturesByDepth)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = group(list, list, "Kerbs");  // closed: listed through the filter
    add(list, kerbs, "Kerb line");
    add(list, kerbs, "Edge");
    TLLIB_SYMBOLOGYFEATURE* inner = group(list, kerbs, "Kerb types");
    add(list, inner, "Dropped kerb");
    add(list, list, "KERB top");
    add(list, list, "Lane");

    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, "kerb"), 0);
    // Without kept groups the matches are listed flat, even from closed groups, and group rows
    // drop out: Kerb types matches the text but is missing. Case is ignored and the text may stand
    // anywhere in the name. The indent still tells the depth: Dropped kerb is three levels down,
    // so 96 pixels and six blanks.
    EXPECT_EQ(names(listBox), "    Kerb line\n      Dropped kerb\n  KERB top\n");
    // Groups kept: group rows stay, children only below open groups.
    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, "kerb", true), 0);
    EXPECT_EQ(names(listBox), "Roads\n  Kerbs\n  KERB top\n");
    kerbs->flags |= FEATURE_FLAG_FOLDER_OPEN;
    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, "kerb", true), 0);
    // Opening Kerbs brings in Kerb line but not Edge, which fails the filter. Kerb types stays as
    // a group row, and since it is closed Dropped kerb below it is not listed.
    EXPECT_EQ(names(listBox), "Roads\n  Kerbs\n    Kerb line\n    Kerb types\n  KERB top\n");
    // An empty text filters nothing.
    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, ""), 0);
    // Edge and Lane are back and the group rows remain, so an empty text neither filters nor
    // flattens, although the name field is still asked for.
    EXPECT_EQ(names(listBox), "Roads\n  Kerbs\n    Kerb line\n    Edge\n    Kerb types\n  KERB top\n  Lane\n");

    // A type mask is a filter too: only linear features (bit 1), flattened.
    kerbs->flags &= ~FEATURE_FLAG_FOLDER_OPEN;
    list->settings.featureType = FEATURE_TYPE_TEXT;  // a group passes whatever its type
    add(list, list, "Note", 0, FEATURE_TYPE_TEXT);
    // The mask has one bit per feature type, at the position given by the type's number. Note is a
    // text feature, so its bit is not set and it drops out of the list.
    int32_t linear = 1 << FEATURE_TYPE_LINEAR;
    ASSERT_EQ(featureListBox_update(list, listBox, FEATURE_LIST_MODE_EDITOR, nullptr, &linear, nullptr, 0, true, false,
                                    false, true),
              0);
    EXPECT_EQ(names(listBox), "    Kerb line\n    Edge\n      Dropped kerb\n  KERB top\n  Lane\n");
    // A type mask of 0 does not shut out the text feature: Note is listed again. A flag mask of 0
    // works the other way round and hides the feature, as the next test shows.
    int32_t none = 0;
    ASSERT_EQ(featureListBox_update(list, listBox, FEATURE_LIST_MODE_EDITOR, nullptr, &none, nullptr, 0, true, false,
                                    false, true),
              0);
    EXPECT_NE(names(listBox).find("  Note\n"), std::string::npos);
}

// Calls the visibility check directly on one record, with each table row giving the record's flags
// and the caller's settings. Testing it apart from a fill shows which rule decides, because a
// missing row in a list could have several causes.
TEST_F(FeatureListBox, ShownByModeMasksAndTornOffGroups)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(list, list, "F");
    UserProfile user{};
    const uint32_t allFlags = 0xFFFFFFFFu, selectedOnly = FEATURE_FLAG_SELECTED, noFlags = 0;
    struct Case
    {
        uint32_t flags;
        // Modes 1, 2 and 3 each treat the hidden flags differently, and mode 0 lists even a
        // feature hidden by the user. FEATURE_FLAG_NOT_FOUND hides the feature in all four.
        int mode;
        uint32_t privileges;
        // Has an effect on FEATURE_FLAG_HIDDEN_BY_USER in mode 2 only: in modes 1 and 3 the
        // feature stays hidden although this is true and the user may modify the standard.
        bool showHidden;
        // Null means no check. Otherwise the record needs a bit in common with the mask, except
        // that all bits set lets everything through: flags 0 share no bit with 0xFFFFFFFF and the
        // feature is still shown.
        const uint32_t* flagMask;
        // When false, a record with FEATURE_FLAG_EXPANDED is left out, because its group is shown
        // torn off elsewhere.
        bool showTornOff;
        bool shown;
    };
    const Case cases[] = {
        {0, 0, 0, false, nullptr, true, true},
        {FEATURE_FLAG_NOT_FOUND, 0, 0, false, nullptr, true, false},
        {FEATURE_FLAG_NOT_FOUND, 1, 0, false, nullptr, true, false},
        {FEATURE_FLAG_NOT_FOUND, 2, USERPRIV_MODIFY_STANDARD, true, nullptr, true, false},
        {FEATURE_FLAG_NOT_FOUND, 3, 0, false, nullptr, true, false},
        // Drafting: 0x200 and 0x2000 always hidden, 0x40 while the menu type is 0.
        {FEATURE_FLAG_HIDDEN, 1, 0, false, nullptr, true, false},
        {FEATURE_FLAG_HIDDEN_ALT, 1, 0, false, nullptr, true, false},
        {FEATURE_FLAG_HIDDEN_BY_USER, 1, USERPRIV_MODIFY_STANDARD, true, nullptr, true, false},
        {FEATURE_FLAG_HIDDEN, 2, 0, false, nullptr, true, true},
        // Editor: hidden by the user unless shown or the user may modify the standard.
        {FEATURE_FLAG_HIDDEN_BY_USER, 2, 0, false, nullptr, true, false},
        {FEATURE_FLAG_HIDDEN_BY_USER, 2, 0, true, nullptr, true, true},
        {FEATURE_FLAG_HIDDEN_BY_USER, 2, USERPRIV_MODIFY_STANDARD, false, nullptr, true, true},
        {FEATURE_FLAG_HIDDEN_BY_USER, 3, USERPRIV_MODIFY_STANDARD, true, nullptr, true, false},
        {FEATURE_FLAG_HIDDEN_ALT, 3, 0, false, nullptr, true, true},
        {FEATURE_FLAG_HIDDEN_BY_USER, 0, 0, false, nullptr, true, true},
        // Flag masks: -1 all, 0 none, else a shared bit.
        {0, 2, 0, false, &allFlags, true, true},
        {0, 2, 0, false, &noFlags, true, false},
        {0, 2, 0, false, &selectedOnly, true, false},
        {FEATURE_FLAG_SELECTED, 2, 0, false, &selectedOnly, true, true},
        // Torn-off groups.
        {FEATURE_FLAG_EXPANDED, 2, 0, false, nullptr, true, true},
        {FEATURE_FLAG_EXPANDED, 2, 0, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        f->flags = c.flags;
        user.privileges = c.privileges;
        // Set in each pass because the drafting cases with FEATURE_FLAG_HIDDEN hold only for menu
        // type 0; the check after the loop uses type 1.
        gSettings.dialog.draft.iActiveMenuType = 0;
        EXPECT_EQ(featureListBox_isFeatureShown(f, &user, c.showHidden, true, c.flagMask, nullptr, nullptr, 0,
                                                c.showTornOff, 0, c.mode),
                  c.shown)
            << "flags " << c.flags << " mode " << c.mode;
    }
    // Menu type 1 lists features hidden in drafting menus.
    f->flags = FEATURE_FLAG_HIDDEN;
    gSettings.dialog.draft.iActiveMenuType = 1;
    EXPECT_TRUE(featureListBox_isFeatureShown(f, &user, false, true, nullptr, nullptr, nullptr, 0, true, 0, 1));
    // A null record counts as not shown, so callers get a plain false for it.
    EXPECT_FALSE(featureListBox_isFeatureShown(nullptr, &user, false, true, nullptr, nullptr, nullptr, 0, true, 0, 2));
    // A filter text on no fields matches every record.
    f->flags = 0;
    // The record is called F and does not contain "zzz". With 0 fields there is nothing to compare
    // and it passes; with the name field asked for, the same text rejects it.
    EXPECT_TRUE(featureListBox_isFeatureShown(f, &user, false, true, nullptr, nullptr, "zzz", 0, true, 0, 2));
    EXPECT_FALSE(
        featureListBox_isFeatureShown(f, &user, false, true, nullptr, nullptr, "zzz", FEATURE_FILTER_NAME, true, 0, 2));

    // A feature not found in the active model gets no row in any mode.
    f->flags = FEATURE_FLAG_NOT_FOUND;
    for (int mode : {0, 1, 2, 3}) {
        ASSERT_EQ(fill(mode), 0);
        // F is the only child, so the list shrinks to the root. The table's root keeps its row in
        // each mode even when nothing below it is listed.
        EXPECT_EQ(names(listBox), "Roads\n") << "mode " << mode;
    }
}

// A group with FEATURE_FLAG_DROPDOWN is treated as a drop-down only if its entries, separators
// aside, carry the bit too. Signs passes this test; Bollard makes Posts fail it, so Posts behaves
// like a plain group in both icon and children.
TEST_F(FeatureListBox, DropdownGroupsAndThePlainGroupIcon)
{
    // All below Signs (separator aside) are drop-down entries; Posts has one
    // entry without the bit.
    TLLIB_SYMBOLOGYFEATURE* signs = add(list, list, "Signs", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN);
    add(list, signs, "Stop", FEATURE_FLAG_DROPDOWN);
    add(list, signs, "sep", 0, FEATURE_TYPE_SEPARATOR);
    TLLIB_SYMBOLOGYFEATURE* inner =
        add(list, signs, "Warning", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_FOLDER_OPEN);
    add(list, inner, "Bend", FEATURE_FLAG_DROPDOWN);
    TLLIB_SYMBOLOGYFEATURE* posts =
        add(list, list, "Posts", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_FOLDER_OPEN);
    add(list, posts, "Post", FEATURE_FLAG_DROPDOWN);
    add(list, posts, "Bollard");
    // Signs is open on purpose: with drop-down children switched off it must still take a single
    // row, so the switch and not a closed folder is what hides Stop and Warning.
    signs->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* empty = add(list, list, "Empty", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN);

    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, nullptr, false, false), 0);
    // Posts lists its entries although drop-down children are off, because Bollard makes it a
    // plain group. That puts Roads at 0, Signs at 1, Posts at 2 and Empty at 5, the indexes used
    // for the icons below.
    EXPECT_EQ(names(listBox), "Roads\n  Signs\n  Posts\n    Post\n    Bollard\n  Empty\n");
    std::vector<Row> shown = rows(listBox);
    EXPECT_EQ(shown[1].icon, 39380);  // drop-down, open
    EXPECT_EQ(shown[2].icon, -6802);  // plain group, open
    EXPECT_EQ(shown[5].icon, 39381);  // no entries: still a drop-down group
    posts->flags &= ~FEATURE_FLAG_FOLDER_OPEN;
    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, nullptr, false, false), 0);
    // Posts is still row 2, since Signs above it contributes one row only.
    EXPECT_EQ(rows(listBox)[2].icon, -6801);  // plain group, closed

    // Drop-down children listed.
    ASSERT_EQ(fill(FEATURE_LIST_MODE_EDITOR, nullptr, false, true), 0);
    // The open Signs now lists its entries, and the open Warning inside it lists Bend. Posts was
    // closed above, so its two entries are gone.
    EXPECT_EQ(names(listBox), "Roads\n  Signs\n    Stop\n-\n    Warning\n      Bend\n  Posts\n  Empty\n");
    // Confirms that Empty has no entries at all, so the icon checked above belongs to a drop-down
    // group without children.
    EXPECT_EQ(empty->firstChild, nullptr);
}

TEST_F(FeatureListBox, RowColoursFromThePalette)
{
    int palette[256];
    // Each entry is 1000 plus its index, so a returned colour names its palette entry: 1005 is
    // entry 5.
    for (int i = 0; i < 256; ++i)
        palette[i] = 1000 + i;
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, g, "F");
    struct Case
    {
        TLLIB_SYMBOLOGYFEATURE* record;
        uint32_t flags;
        // The function returns an address inside the palette, or null for the default colour. The
        // test turns null into -1, a value that this palette does not contain.
        int colour;  // -1: none
    };
    // The combined flags fix the order of the rules. Hidden wins over flagged (5, not 4),
    // temporary wins over the table root (4, not 1), and the root wins over torn off (1, not 14).
    const Case cases[] = {
        {f, 0, -1},
        {f, FEATURE_FLAG_HIDDEN, 1005},
        {f, FEATURE_FLAG_HIDDEN_ALT, 1005},
        {f, FEATURE_FLAG_HIDDEN_BY_USER | FEATURE_FLAG_FLAGGED, 1005},
        {f, FEATURE_FLAG_FLAGGED, 1004},
        {f, FEATURE_FLAG_TEMPORARY, 1004},
        {list, FEATURE_FLAG_GROUP, 1001},
        {list, FEATURE_FLAG_GROUP | FEATURE_FLAG_TEMPORARY, 1004},
        {g, FEATURE_FLAG_GROUP | FEATURE_FLAG_EXPANDED, 1014},
        {list, FEATURE_FLAG_GROUP | FEATURE_FLAG_EXPANDED, 1001},
    };
    for (const Case& c : cases) {
        // Replaces all flags, including the group and open bits. They have to be set again before
        // the list is filled below.
        c.record->flags = c.flags;
        const int* colour = featureListBox_getRowColour(c.record, palette);
        EXPECT_EQ(colour ? *colour : -1, c.colour) << c.record->settings.name << " flags " << c.flags;
    }
    EXPECT_EQ(featureListBox_getRowColour(nullptr, palette), nullptr);

    // In a list box: the plug-in's palette.
    list->flags = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
    // G must be open, or F and Cut would get no rows and the list would hold two colours instead
    // of four.
    g->flags = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN | FEATURE_FLAG_EXPANDED;
    f->flags = FEATURE_FLAG_HIDDEN;
    add(list, g, "Cut", FEATURE_FLAG_FLAGGED);
    ASSERT_EQ(fill(), 0);
    std::vector<int> colours;
    for (const Row& r : rows(listBox))
        colours.push_back(r.colour);
    const int* shell = dialog_getColourPalette();
    // In row order: Roads as root takes entry 1, the torn-off G entry 14, the hidden F entry 5 and
    // the flagged Cut entry 4.
    EXPECT_EQ(colours, (std::vector<int>{shell[1], shell[14], shell[5], shell[4]}));
    // Fixes the actual values as well, so the test does not merely compare the palette with
    // itself.
    EXPECT_EQ(colours, (std::vector<int>{1, 14, 5, 4}));
}

TEST_F(FeatureListBox, SelectionsBetweenRowsAndFlags)
{
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* g = add(list, list, "G", FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN);
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");
    ASSERT_EQ(fill(), 0);  // Roads, G, A, B

    // No record carries FEATURE_FLAG_SELECTED yet, and having nothing to select is reported as a
    // failure.
    EXPECT_EQ(featureListBox_setSelections(list, listBox, true), 0x8000);
    b->flags |= FEATURE_FLAG_SELECTED;
    a->flags |= FEATURE_FLAG_SELECTED;
    ASSERT_EQ(mdlDialog_listBoxSelectCells(listBox, 0, 0, -1, -1, true, false), SUCCESS);
    // The last argument decides about rows already selected. With false, row 0 stays and rows 2
    // and 3 are added; with true, the old selection is dropped first and only 2 and 3 remain.
    EXPECT_EQ(featureListBox_setSelections(list, listBox, false), 0);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(featureListBox_setSelections(list, listBox, true), 0);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{2, 3}));

    // Rows to flags: the selected group with its children.
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {1}), SUCCESS);
    // The third argument clears old flags first, which is why B, flagged above, ends up without
    // its flag. The fourth passes the selection on to the children, so A is flagged although only
    // row 1, its group, is selected.
    EXPECT_EQ(featureListBox_getSelections(list, listBox, true, true), 0);
    EXPECT_TRUE(g->flags & FEATURE_FLAG_SELECTED);
    EXPECT_TRUE(a->flags & FEATURE_FLAG_SELECTED);
    EXPECT_FALSE(b->flags & FEATURE_FLAG_SELECTED);
    // The same selection without children: the flag A got from the call before is cleared and not
    // set again.
    EXPECT_EQ(featureListBox_getSelections(list, listBox, true, false), 0);
    EXPECT_FALSE(a->flags & FEATURE_FLAG_SELECTED);
    EXPECT_EQ(featureListBox_clearSelections(list), 0);
    EXPECT_EQ(featureTable_findFirstByFlag(list, FEATURE_FLAG_SELECTED), nullptr);
    EXPECT_EQ(featureListBox_getSelections(nullptr, listBox, true, false), 0x8000);
}

TEST_F(FeatureListBox, SelectedIdsOfListBoxes)
{
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* g = add(list, list, "G", FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN);
    // 254 characters plus the terminator fill a feature name completely, which tests the copy at
    // its limit.
    std::string longName(254, 'n');
    // The temporary flag gives the record a non-zero flags value, so the comparison with
    // description.flags below means something.
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, longName.c_str(), FEATURE_FLAG_TEMPORARY, FEATURE_TYPE_CELL);
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");
    ASSERT_EQ(fill(), 0);  // Roads 0, G 1, A 2, B 3

    TChar name[300];
    FEATURE_LISTBOX_ROW description{};
    int row = 7;
    // With no row selected the id is -1 and the caller's row is left alone, here at 7.
    EXPECT_EQ(featureListBox_getSelectedId(listBox, name, &description, &row), -1);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(featureListBox_getSelectedFeature(listBox, 0), nullptr);

    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {2, 3}), SUCCESS);
    // Every unit gets a marker, so a write past the name's end would be visible in
    // name[FEATURE_NAME_SIZE].
    for (TChar& c : name)
        c = u'#';
    // Of several selected rows the first one counts: rows 2 and 3 are selected, and row 2 with A
    // is reported.
    EXPECT_EQ(featureListBox_getSelectedId(listBox, name, &description, &row), a->id);
    EXPECT_EQ(row, 2);
    // The name with its terminator: FEATURE_NAME_SIZE units, nothing beyond.
    EXPECT_EQ(std::u16string(name), std::u16string(254, u'n'));
    EXPECT_EQ(name[FEATURE_NAME_SIZE], u'#');
    EXPECT_EQ(description.reserved, 0);
    EXPECT_EQ(description.iconId, 38800);
    // Depth counts from the root: Roads 0, G 1, A 2.
    EXPECT_EQ(description.depth, 2);
    EXPECT_EQ(description.flags, a->flags);
    EXPECT_EQ(description.id, a->id);
    EXPECT_EQ(featureListBox_getSelectedFeature(listBox, 0), a);

    // The walk of the selection.
    row = -1;
    EXPECT_EQ(featureListBox_getNextSelectedId(listBox, name, nullptr, &row), a->id);
    EXPECT_EQ(featureListBox_getNextSelectedId(listBox, name, nullptr, &row), b->id);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(std::u16string(name), u"B");
    EXPECT_EQ(featureListBox_getNextSelectedId(listBox, name, nullptr, &row), -1);
    EXPECT_EQ(row, 3);

    // A row that holds no feature.
    featureListBox_setFeatureByRow(listBox, 2, nullptr);
    // An id of -1 does not prove that nothing is selected. Here row 2 is selected without a
    // record, and the name and the row number are filled in all the same.
    EXPECT_EQ(featureListBox_getSelectedId(listBox, name, nullptr, &row), -1);
    EXPECT_EQ(std::u16string(name), std::u16string(254, u'n'));  // the cell's display text
    EXPECT_EQ(row, 2);

    // Neither a list box nor a tree.
    const DialogItemDefinition items[] = {{DITEM_Text, 5, nullptr, nullptr, 0, 0, 50, 10}};
    ASSERT_EQ(dgnhost_defineDialog(OTHER_DIALOG, u"Other", items, 1), SUCCESS);
    MSDialog* other = mdlDialog_open(nullptr, OTHER_DIALOG);
    RawItemHdr* text = dgnhost_findItem(other, DITEM_Text, 5);
    // Items of another type are answered like an empty selection, and so is a null item.
    EXPECT_EQ(featureListBox_getSelectedId(text, name, nullptr, &row), -1);
    EXPECT_EQ(featureListBox_getSelectedId(nullptr, name, nullptr, &row), -1);
    EXPECT_EQ(featureListBox_getSelectedFeature(text, 0), nullptr);
    row = -1;
    EXPECT_EQ(featureListBox_getNextSelectedId(text, name, nullptr, &row), -1);
}

TEST_F(FeatureListBox, TreeNodesHoldFeaturesOrIds)
{
    const DialogItemDefinition items[] = {
        {DITEM_Tree, DRAFT_TREE_ID, nullptr, nullptr, 0, 0, 100, 100, 0, LISTATTR_MULTISELECT},
    };
    ASSERT_EQ(dgnhost_defineDialog(DRAFT_DIALOG, u"Draft", items, 1), SUCCESS);
    MSDialog* draft = mdlDialog_open(nullptr, DRAFT_DIALOG);
    RawItemHdr* tree = dgnhost_findItem(draft, DITEM_Tree, DRAFT_TREE_ID);
    TLLIB_SYMBOLOGYFEATURE* a = add(list, list, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, list, "B");

    TreeModel* model = mdlTreeModel_create(1);
    TreeNode* root = mdlTreeModel_getRootNode(model);
    // Adds one row to the tree. The texts differ from the feature names, so the checks below can
    // tell whether a name came from the record or from the cell.
    auto node = [&](TLLIB_SYMBOLOGYFEATURE* feature, const char16_t* text, Int64 id) {
        TreeNode* n = mdlTreeNode_create(model, false);
        // A node without a value stands for an entry that is no feature; it is known only by its
        // cell text and the id in the cell's info field.
        if (feature) {
            MSValueDescr value;
            value.SetPointer(feature);
            mdlTreeNode_setValue(n, value, false);
        }
        ListCell* cell = mdlTreeNode_getCellAtIndex(n, 0);
        mdlListCell_setDisplayText(cell, text);
        mdlListCell_setInfoFieldInt64(cell, FEATURE_LIST_TREE_ID_FIELD, id);
        mdlTreeNode_addChild(root, n);
    };
    node(a, u"a row", 90);
    node(nullptr, u"Menu item", 77);
    node(b, u"b row", 91);
    ASSERT_EQ(mdlDialog_treeSetTreeModelP(tree, model), SUCCESS);

    TChar name[FEATURE_NAME_SIZE];
    int row = -1;
    EXPECT_EQ(featureListBox_getSelectedId(tree, name, nullptr, &row), -1);
    EXPECT_EQ(featureListBox_getSelectedFeature(tree, 0), nullptr);

    ASSERT_EQ(dgnhost_selectTreeRows(draft, DRAFT_TREE_ID, {1, 2}), SUCCESS);
    FEATURE_LISTBOX_ROW description{};
    // Row 1 comes first among the selected nodes and holds no record, so the id and name are taken
    // from its cell and the flags are 0. featureListBox_getSelectedFeature gives null for it and
    // does not move on to B in row 2.
    EXPECT_EQ(featureListBox_getSelectedId(tree, name, &description, &row), 77);  // the node's own id
    EXPECT_EQ(std::u16string(name), u"Menu item");
    EXPECT_EQ(row, 1);
    EXPECT_EQ(description.id, 77);
    EXPECT_EQ(description.flags, 0u);
    EXPECT_EQ(featureListBox_getSelectedFeature(tree, 0), nullptr);
    // The tree rule: always the first selected node; -1 without a feature.
    row = 2;
    EXPECT_EQ(featureListBox_getNextSelectedId(tree, name, nullptr, &row), -1);
    EXPECT_EQ(row, 1);

    ASSERT_EQ(dgnhost_selectTreeRows(draft, DRAFT_TREE_ID, {2, 0}), SUCCESS);
    // The first node goes by its position in the tree, not by the order of the selection: {2, 0}
    // gives row 0, which is A.
    EXPECT_EQ(featureListBox_getSelectedId(tree, name, nullptr, &row), a->id);
    EXPECT_EQ(std::u16string(name), u"A");
    EXPECT_EQ(featureListBox_getSelectedFeature(tree, 0), a);
    // Repeated to show that the call does not advance on a tree: both passes return A and row 0. A
    // caller cannot step through a tree's selection with it.
    for (int pass = 0; pass < 2; ++pass) {
        row = 2;
        EXPECT_EQ(featureListBox_getNextSelectedId(tree, name, nullptr, &row), a->id);
        EXPECT_EQ(row, 0);
    }

    // The last tool's tree gives its feature.
    gSettings.dialog.draft.dialog[0].dialogId = DRAFT_DIALOG;
    gSettings.dialog.draft.dialog[0].iUseTree = 1;
    gSettings.lastToolIndex = 0;
    EXPECT_EQ(featureTable_getSelectedFeature(list), a);
    ASSERT_EQ(dgnhost_selectTreeRows(draft, DRAFT_TREE_ID, {}), SUCCESS);
    EXPECT_EQ(featureTable_getSelectedFeature(list), nullptr);
    // Detached before it is destroyed, so the tree item holds no dead address. TearDown releases
    // only the models of list boxes, so the tree's model has to go here.
    mdlDialog_treeSetTreeModelP(tree, nullptr);
    mdlTreeModel_destroy(model, true);
}

TEST_F(FeatureListBox, SelectingAFeatureOpensItsGroupsAndScrolls)
{
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* outer = group(list, list, "Outer");
    for (const char* n : {"O1", "O2", "O3"})
        add(list, outer, n);
    TLLIB_SYMBOLOGYFEATURE* inner = group(list, outer, "Inner");
    TLLIB_SYMBOLOGYFEATURE* deep = add(list, inner, "Deep");
    for (const char* n : {"B1", "B2", "B3", "B4"})
        add(list, list, n);
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(rows(listBox).size(), 6u);  // Roads, Outer, B1..B4
    // Three rows are visible at a time; the scroll positions below are worked out from that.
    mdlDialog_listBoxSetInfo(listBox, LISTATTR_MULTISELECT, 3, false);
    // Selects B4 beforehand, so the next call has an old selection to remove.
    ASSERT_EQ(mdlDialog_listBoxSelectCells(listBox, 5, 5, -1, -1, true, false), SUCCESS);

    // Deep has no row while Outer and Inner are closed. The call opens both, refills the list and
    // then selects the new row, so row numbers taken before it no longer apply.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, deep, false, true, true, true), 0);
    EXPECT_TRUE(outer->flags & FEATURE_FLAG_FOLDER_OPEN);
    EXPECT_TRUE(inner->flags & FEATURE_FLAG_FOLDER_OPEN);
    EXPECT_EQ(names(listBox),
              "Roads\n  Outer\n    O1\n    O2\n    O3\n    Inner\n      Deep\n  B1\n  B2\n  B3\n  B4\n");
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{6}));
    int first = -1, last = -1;
    mdlDialog_listBoxGetDisplayRange(&first, &last, listBox);
    // Deep is row 6, and with three rows in view the first one is 6 - 3 + 1 = 4.
    EXPECT_EQ(first, 4);  // just enough to show row 6 at the bottom
    EXPECT_EQ(last, 6);

    // Above the rows shown: it becomes the top row.
    TLLIB_SYMBOLOGYFEATURE* o1 = outer->firstChild;
    // The fourth argument is false here, so the selection of row 6 stays next to the new row 2.
    // With true, the other rows are deselected.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, o1, false, false, true, true), 0);
    mdlDialog_listBoxGetDisplayRange(&first, &last, listBox);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{2, 6}));  // others kept
    // In view: not scrolled, unless asked to.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, o1->next->next, false, true, true, true), 0);
    mdlDialog_listBoxGetDisplayRange(&first, &last, listBox);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{4}));
    // With the third argument true the row goes to the top. Scrolling only as far as needed would
    // have stopped at 4; here the first row is 6.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, deep, true, true, true, true), 0);
    mdlDialog_listBoxGetDisplayRange(&first, &last, listBox);
    EXPECT_EQ(first, 6);

    // A record without a row, and no list box at all.
    TLLIB_SYMBOLOGYFEATURE* gone = add(list, list, "Gone", FEATURE_FLAG_NOT_FOUND);
    // The record is in the tree, but its flag keeps it out of any fill, so there is no row to
    // select.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, gone, false, true, true, true), 0x8000);
    // TearDown visits open dialogs only, so the model has to be released before the editor is
    // closed.
    mdlListModel_destroy(mdlDialog_listBoxGetListModelP(listBox), true);
    mdlDialog_listBoxSetListModelP(listBox, nullptr, 0);
    mdlDialog_close(editor);
    EXPECT_EQ(featureListBox_selectRowByFeature(list, deep, false, true, true, true), 0x8000);
}

TEST_F(FeatureListBox, SelectingRefillsADraftingDialogWithItsFilters)
{
    // With the editor closed, the drafting dialog set up below is the one whose list box
    // dialog_getFTEorDraftListBox can return.
    mdlDialog_close(editor);
    const DialogItemDefinition items[] = {
        {DITEM_ListBox, DRAFT_LISTBOX_ID, nullptr, nullptr, 0, 0, 100, 100, 0, LISTATTR_MULTISELECT},
    };
    ASSERT_EQ(dgnhost_defineDialog(DRAFT_DIALOG + 1, u"Draft", items, 1), SUCCESS);
    MSDialog* draft = mdlDialog_open(nullptr, DRAFT_DIALOG + 1);
    RawItemHdr* draftList = dgnhost_findItem(draft, DITEM_ListBox, DRAFT_LISTBOX_ID);
    // Slot 3 rather than 0, so the index returned by the lookup is shown to be the slot that
    // matched.
    DRAFT_DIALOG_SETTINGS& settings = gSettings.dialog.draft.dialog[3];
    settings.dialogId = DRAFT_DIALOG + 1;
    settings.iListBox = 1;
    // All bits set lets every feature pass the flag mask. Left at 0, the mask would hide them all.
    settings.ulFeatureFlagMask = 0xFFFFFFFFu;
    std::strcpy(settings.cStringFilterA, "kerb");
    settings.iFilterMode = FEATURE_FILTER_NAME;
    settings.iShowEmptyGroups = 1;  // groups kept
    int index = 0;
    EXPECT_EQ(dialog_getFTEorDraftListBox(&index), draftList);
    EXPECT_EQ(index, 3);

    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* kerb = add(list, g, "Kerb");
    add(list, g, "Lane");
    add(list, list, "Torn", FEATURE_FLAG_GROUP | FEATURE_FLAG_EXPANDED);
    add(list, list, "Hidden kerb", FEATURE_FLAG_HIDDEN_ALT);
    // The refill uses the dialog's own settings. G is opened to reach Kerb, Lane fails the text,
    // Torn is left out as a torn-off group, and Hidden kerb matches the text but is hidden in
    // drafting.
    EXPECT_EQ(featureListBox_selectRowByFeature(list, kerb, false, true, true, true), 0);
    EXPECT_EQ(names(draftList), "Roads\n  G\n    Kerb\n");
    EXPECT_EQ(dgnhost_listSelectedRows(draft, DRAFT_LISTBOX_ID), (std::vector<int>{2}));
    mdlListModel_destroy(mdlDialog_listBoxGetListModelP(draftList), true);
    mdlDialog_listBoxSetListModelP(draftList, nullptr, 0);
    mdlDialog_close(draft);
    // Once the dialog is closed its settings slot alone is not enough: the lookup gives null and
    // sets the index to -1.
    EXPECT_EQ(dialog_getFTEorDraftListBox(&index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(FeatureListBox, RefreshingEveryFeatureList)
{
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* kerb = add(list, list, "Kerb");
    add(list, list, "Lane", FEATURE_FLAG_HIDDEN);
    add(list, list, "Torn", FEATURE_FLAG_GROUP | FEATURE_FLAG_EXPANDED);
    const DialogItemDefinition items[] = {
        {DITEM_ListBox, DRAFT_LISTBOX_ID, nullptr, nullptr, 0, 0, 100, 100, 0, LISTATTR_MULTISELECT},
    };
    ASSERT_EQ(dgnhost_defineDialog(DRAFT_DIALOG, u"Draft", items, 1), SUCCESS);
    MSDialog* draft = mdlDialog_open(nullptr, DRAFT_DIALOG);
    RawItemHdr* draftList = dgnhost_findItem(draft, DITEM_ListBox, DRAFT_LISTBOX_ID);
    DRAFT_DIALOG_SETTINGS& settings = gSettings.dialog.draft.dialog[0];
    settings.dialogId = DRAFT_DIALOG;
    settings.iListBox = 1;
    settings.ulFeatureFlagMask = 0xFFFFFFFFu;

    std::strcpy(gSettings.dialog.fte.stringFilter.cStringFilterA, "a");
    gSettings.dialog.fte.stringFilter.iFilterMode = FEATURE_FILTER_NAME;
    ASSERT_EQ(fill(), 0);
    ASSERT_EQ(mdlDialog_listBoxSelectCells(listBox, 1, 1, -1, -1, true, false), SUCCESS);
    dialog_refreshAllFeatureListBoxes();
    // The editor: its filter, hidden and torn-off entries listed; the selected row kept.
    EXPECT_EQ(names(listBox), "  Lane\n");
    EXPECT_TRUE(dgnhost_listSelectedRows(editor, EDITOR_LIST).empty());
    gSettings.dialog.fte.stringFilter.cStringFilterA[0] = 0;
    dialog_refreshAllFeatureListBoxes();
    EXPECT_EQ(names(listBox), "Roads\n  Kerb\n  Lane\n  Torn\n");
    // Selected again, this time with Kerb still listed after the refresh, so the selection on row
    // 1 has to survive the refill.
    ASSERT_EQ(mdlDialog_listBoxSelectCells(listBox, 1, 1, -1, -1, true, false), SUCCESS);
    dialog_refreshAllFeatureListBoxes();
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{1}));
    // The drafting dialog: features hidden in drafting and torn-off groups left out.
    EXPECT_EQ(names(draftList), "Roads\n  Kerb\n");
    EXPECT_EQ(featureListBox_getFeatureByRow(draftList, 1), kerb);

    // The editor's items follow its selected row.
    std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
    fteDialog_updateItems(editor, true);
    EXPECT_STREQ(symbologyDialog.name, "Kerb");
}

TEST_F(FeatureListBox, EditorListFilledWhenTablesChange)
{
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    add(list, list, "Kerb");
    // An id that does not fit the root, so the renumbering to 0 can be seen.
    list->id = 40;
    EXPECT_EQ(featureTable_initialise(), 0);
    // The test never calls fill(): featureTable_initialise itself fills the editor's list.
    EXPECT_EQ(names(listBox), "Roads\n  Kerb\n");
    EXPECT_EQ(list->id, 0);  // renumbered
    // No tables: an empty list, no rows left pointing at freed records.
    gSettings.featureTableRoot = nullptr;
    EXPECT_EQ(featureTable_initialise(), 0);
    EXPECT_TRUE(rows(listBox).empty());
}

TEST_F(FeatureListBox, MovingSelectedEntries)
{
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    info.root = list;
    // feature_moveSelections marks the changed table as modified, and for that the table has to be
    // in this list with its root.
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    list->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* g = add(list, list, "G", FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN);
    add(list, g, "X");
    TLLIB_SYMBOLOGYFEATURE* y = add(list, g, "Y");
    add(list, list, "H");
    ASSERT_EQ(fill(), 0);  // Roads, G, X, Y, H
    // G and its child X move down: X past Y inside G, G past H.
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {1, 2}), SUCCESS);
    // Each selected entry moves among its own siblings, so a group and its child can move in the
    // same call without X leaving G.
    feature_moveSelections(editor, listBox, FEATURE_MOVE_DOWN);
    EXPECT_EQ(shape(list), "Roads(H G(Y X))");
    EXPECT_EQ(names(listBox), "Roads\n  H\n  G\n    Y\n    X\n");
    // The selection follows the features, not the row numbers: G goes from row 1 to 2 and X from
    // row 2 to 4.
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{2, 4}));
    auto* table = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_TRUE(table->biModified);
    // No record may keep FEATURE_FLAG_SPECIAL_OPS after the move.
    EXPECT_EQ(featureTable_findFirstByFlag(list, FEATURE_FLAG_SPECIAL_OPS), nullptr);
    EXPECT_EQ(y->parent, g);
    // Without a dialog nothing moves, although both G and X have a sibling above them that they
    // could pass.
    feature_moveSelections(nullptr, listBox, FEATURE_MOVE_UP);
    EXPECT_EQ(shape(list), "Roads(H G(Y X))");
}

// A run of selected siblings moves as a unit and keeps its order in every
// direction.
TEST_F(FeatureListBox, SelectedSiblingsKeepTheirOrderWhenMoved)
{
    struct Case
    {
        int direction;
        std::vector<int> rows;  // rows of A, B, C, D: 1 to 4
        const char* shape;
    };
    // In the first case A and B pass C together instead of B passing it and A then passing B. In
    // the last, A and C are not neighbours, so each makes its own step: A passes B, and C passes
    // D.
    const Case cases[] = {
        {FEATURE_MOVE_DOWN, {1, 2}, "Roads(C A B D)"}, {FEATURE_MOVE_UP, {3, 4}, "Roads(A C D B)"},
        {FEATURE_MOVE_TOP, {3, 4}, "Roads(C D A B)"},  {FEATURE_MOVE_BOTTOM, {1, 2}, "Roads(C D A B)"},
        {FEATURE_MOVE_DOWN, {1, 3}, "Roads(B A D C)"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new tree in the order A, B, C, D. The fill() below must follow,
        // because until then the rows of the case before hold addresses of destroyed records.
        featureTable_destroyList(&list);
        list = featureTable_createList(u"Roads");
        gSettings.featureTableRoot = list;
        for (const char* n : {"A", "B", "C", "D"})
            add(list, list, n);
        ASSERT_EQ(fill(), 0);
        ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, c.rows), SUCCESS);
        feature_moveSelections(editor, listBox, c.direction);
        EXPECT_EQ(shape(list), c.shape) << "direction " << c.direction;
    }
}
}  // namespace
