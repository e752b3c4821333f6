// Combo boxes of the product's dialogs: colour combo boxes as element
// colours with their RGB, the lists of a model for each kind, the texts of
// the current entry over list models, tree models and string lists, and
// string lists remembered in a resource file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msElement.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "testSupport.h"
#include "tlComboBox.h"

using testSupport::utf8;
using testSupport::wide;

namespace {

// The same id goes to dgnhost_defineDialog and mdlDialog_open in SetUp, so both must use this
// constant. kCombo likewise has to match between the item definition, dgnhost_findItem and each
// pick of an entry.
constexpr int kDialog = 38400;
constexpr int kCombo = 1;
typedef std::vector<std::u16string> Texts;

// Compares the three channels one by one. The tests use it both for a colour that must have been
// written and for a marker colour that must have stayed as it was.
bool sameRgb(const RgbColorDef& a, const RgbColorDef& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Each test gets a new fixture with one open dialog holding one combo box and no list in it. A
// test gives the combo box a list, makes an entry current and asks the tlComboBox functions about
// it. The combo box may end a test with a list model, a string list or neither, and TearDown copes
// with all three; a tree model has to be removed by the test itself.
struct ComboBoxes : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* combo = nullptr;
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
        // Fetched after the reset, so that the pointer belongs to the new active model. A test
        // that loads another design has to fetch it again, as EveryKindFillsItsList does.
        model = mdlModelRef_getActive();
        DialogItemDefinition items[] = {{DITEM_ComboBox, kCombo, nullptr, nullptr, 10, 10, 80, 12, 0, 0, 0}};
        ASSERT_EQ(dgnhost_defineDialog(kDialog, u"Combo Tests", items, 1), SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
        combo = dgnhost_findItem(db, DITEM_ComboBox, kCombo);
        ASSERT_NE(combo, nullptr);
    }
    void TearDown() override
    {
        // combo is still null when an ASSERT in SetUp fails before the item is found: gtest then
        // skips the test body but runs TearDown all the same. These calls use db and combo, so
        // they come before the dialogs are reset.
        if (combo) {
            // With fill false this only removes a list model. The status is ignored because a
            // combo box without a list model answers TLLIB_ERROR, which is the normal case after
            // the string list tests.
            tlComboBox_setListModel(db, combo, model, 0, false, 1, nullptr);
            // The combo box does not own a string list, so the list has to be destroyed here.
            // Tests that destroy one themselves must give or load another before they end, or this
            // would destroy it a second time.
            if (StringList* list = mdlDialog_comboBoxGetStrListP(combo))
                mdlStringList_destroy(list);
        }
        // The function is set without naming a dialog or combo box, so it would outlast this
        // fixture. Left in place, it would change the ByLevel text that later tests expect.
        tlComboBox_setLevelStyleTextFunction(nullptr);
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
    }

    // A level with a colour and a line style of its own.
    LevelId makeLevel(const char16_t* name, UInt32 colour, Int32 style)
    {
        LevelId id = 0;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns the id. After a failure the test goes on with
        // whatever id holds.
        EXPECT_EQ(mdlLevel_create(&id, model, name, LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
        EXPECT_EQ(mdlLevel_setSymbology(model, id, colour, style, 0), SUCCESS);
        return id;
    }

    // The display texts of column 0 of the combo box's list model.
    Texts rows(size_t count)
    {
        Texts out;
        ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
        // Stops at count or at the end of the list, whichever comes first. A count larger than the
        // list therefore gives the whole list, and comparing that result also catches surplus
        // rows.
        for (int r = 0; r < mdlListModel_getRowCount(list) && out.size() < count; ++r) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, r, 0), &text);
            // A string cannot be built from a null pointer, so a cell without text becomes a
            // visible marker that shows up in the failure message.
            out.emplace_back(text ? text : u"<null>");
        }
        return out;
    }

    // Appends an entry that shows an extended colour.
    void addExtendedEntry(const char16_t* text, Int32 value)
    {
        ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
        // The row is made for this list but belongs to the rows only after mdlListModel_addRow, so
        // its cell is filled first. The value and the text are set separately: the value is a
        // plain number, while the text carries the RGB that the lookups read.
        ListRow* row = mdlListRow_create(list);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setValue(cell, MSValueDescr(value), false);
        mdlListCell_setDisplayText(cell, text);
        // A failing ASSERT leaves only this helper, not the test that called it; the test then
        // fails at its first lookup of the entry.
        ASSERT_EQ(mdlListModel_addRow(list, row), SUCCESS);
    }

    // Gives the first row with exactly this text, or -1. Colour numbers cannot serve as row
    // numbers, because ByLevel and ByCell come first: colour 0 is in row 2.
    int rowOf(const char16_t* text)
    {
        ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
        for (int r = 0; r < mdlListModel_getRowCount(list); ++r) {
            const WChar* shown = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, r, 0), &shown);
            if (shown && std::u16string(shown) == text)
                return r;
        }
        return -1;
    }
};

// A stand-in for the symbology layer's style text of a level.
int levelStyleText(char* text, const TChar* styleText, int levelId, DgnModelRef*)
{
    // Writes at most 64 bytes including the terminator, so the caller's buffer must hold that
    // many. The level number in the text lets a test see which level was passed on: level 1 with
    // "ByLevel" gives "(level 1) ByLevel".
    std::snprintf(text, 64, "(level %d) %s", levelId, utf8(styleText).c_str());
    return 0;
}

}  // namespace

// ---- colour combo boxes ---------------------------------------------------------------------------

TEST_F(ComboBoxes, ColourSelectionAsElementColourAndRGB)
{
    LevelId red = makeLevel(u"Red", 3, 0);
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), 0);
    EXPECT_EQ(rows(3), (Texts{u"ByLevel", u"ByCell", u"0"}));

    // Colour 5: element colour 5 and the RGB of colour-table entry 5.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, kCombo, rowOf(u"5")), SUCCESS);
    UInt32 colour = 0;
    // Starts with a value that differs from the expected magenta in every channel, so the
    // comparison below passes only if the call has written all three.
    RgbColorDef rgb{1, 1, 1};
    ASSERT_EQ(tlComboBox_getSelectedColour(&colour, &rgb, combo, red, model), 0);
    EXPECT_EQ(colour, 5u);
    EXPECT_TRUE(sameRgb(rgb, {255, 0, 255}));

    // ByCell: -2, the RGB as it was.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, kCombo, rowOf(u"ByCell")), SUCCESS);
    rgb = {7, 8, 9};
    ASSERT_EQ(tlComboBox_getSelectedColour(&colour, &rgb, combo, red, model), 0);
    EXPECT_EQ(colour, COLOR_BYCELL);
    EXPECT_TRUE(sameRgb(rgb, {7, 8, 9}));

    // ByLevel: -1 and the RGB of the level's colour.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, kCombo, rowOf(u"ByLevel")), SUCCESS);
    ASSERT_EQ(tlComboBox_getSelectedColour(&colour, &rgb, combo, red, model), 0);
    EXPECT_EQ(colour, COLOR_BYLEVEL);
    EXPECT_TRUE(sameRgb(rgb, {255, 0, 0}));
    // The RGB alone of a level that does not exist: nothing found.
    EXPECT_EQ(tlComboBox_getSelectedColour(nullptr, &rgb, combo, 9999, model), TLLIB_ERROR);
    // The entry is still ByLevel and the level still does not exist, but the element colour is -1
    // whatever the level is. Asking for the colour can therefore succeed where asking for the RGB
    // alone fails.
    EXPECT_EQ(tlComboBox_getSelectedColour(&colour, nullptr, combo, 9999, model), 0);

    // At least one of the two results must be asked for; the combo box and the model are required
    // as well.
    EXPECT_EQ(tlComboBox_getSelectedColour(nullptr, nullptr, combo, red, model), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_getSelectedColour(&colour, &rgb, nullptr, red, model), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_getSelectedColour(&colour, &rgb, combo, red, nullptr), TLLIB_ERROR);
}

TEST_F(ComboBoxes, ExtendedColourEntries)
{
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), 0);
    // 300 lies outside the index colours, whose highest tested below is 255, so this entry's value
    // cannot be confused with one of them.
    addExtendedEntry(u"(10,20,30)", 300);
    // The channels are packed as red, green, blue from the high byte down: 10 is 0x0A, 20 is 0x14
    // and 30 is 0x1E, which gives 0x0A141E under the true colour flag.
    const UInt32 extended = COLOR_TRUECOLOR_FLAG | 0x0A141Eu;

    // Found by its "(r,g,b)" text, read back from its value.
    int value = 0;
    RgbColorDef rgb{10, 20, 30};
    ASSERT_EQ(tlComboBox_getValueOfRGBEntry(&value, &rgb, combo, model), 0);
    EXPECT_EQ(value, 300);
    RgbColorDef read{0, 0, 0};
    ASSERT_EQ(tlComboBox_getRGBOfValue(&read, 300, combo, model), 0);
    EXPECT_TRUE(sameRgb(read, rgb));
    // Differs by one in blue only. The lookup wants an exact match and does not settle for the
    // nearest colour.
    RgbColorDef absent{10, 20, 31};
    EXPECT_EQ(tlComboBox_getValueOfRGBEntry(&value, &absent, combo, model), TLLIB_ERROR);
    // An entry of another form answers 0 and leaves the RGB; no entry: 0x8000.
    read = {4, 5, 6};
    EXPECT_EQ(tlComboBox_getRGBOfValue(&read, 5, combo, model), 0);
    EXPECT_TRUE(sameRgb(read, {4, 5, 6}));
    EXPECT_EQ(tlComboBox_getRGBOfValue(&read, 9999, combo, model), TLLIB_ERROR);

    // The selection of the entry is the extended colour of its RGB.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, kCombo, rowOf(u"(10,20,30)")), SUCCESS);
    UInt32 colour = 0;
    // No level is needed here, since the RGB comes from the entry itself and only a ByLevel entry
    // has to look at a level.
    ASSERT_EQ(tlComboBox_getSelectedColour(&colour, &read, combo, LEVEL_NULL_ID, model), 0);
    EXPECT_EQ(colour, extended);
    EXPECT_TRUE(sameRgb(read, rgb));

    // And back: the extended colour gives the entry's value and its RGB.
    read = {0, 0, 0};
    ASSERT_EQ(tlComboBox_getColourByElementColour(&value, &read, extended, combo, model), 0);
    EXPECT_EQ(value, 300);
    EXPECT_TRUE(sameRgb(read, rgb));
    // An extended colour is answered only if the list has an entry for it; (1,2,3) has none, so
    // the call fails.
    EXPECT_EQ(tlComboBox_getColourByElementColour(&value, &read, COLOR_TRUECOLOR_FLAG | 0x010203u, combo, model),
              TLLIB_ERROR);

    // Index colours, ByLevel and ByCell are their own value; the RGB stays.
    struct Case
    {
        // The element colour is unsigned while the entry's value is signed, which is why ByLevel
        // and ByCell appear here as -1 and -2 on the value side.
        UInt32 colour;
        int value;
    } own[] = {{5, 5}, {0, 0}, {255, 255}, {COLOR_BYLEVEL, -1}, {COLOR_BYCELL, -2}};
    for (const Case& c : own) {
        read = {9, 9, 9};
        ASSERT_EQ(tlComboBox_getColourByElementColour(&value, &read, c.colour, combo, model), 0) << c.colour;
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(sameRgb(read, {9, 9, 9}));
    }
    EXPECT_EQ(tlComboBox_getColourByElementColour(nullptr, &read, 5, combo, model), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_getColourByElementColour(&value, &read, 5, combo, nullptr), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_getColourByElementColour(&value, &read, 5, nullptr, model), TLLIB_ERROR);
}

// ---- lists of a model ----------------------------------------------------------------------------------

TEST_F(ComboBoxes, LineStylesStartWithByLevelByCellAndSeparator)
{
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_LineStyles, true, 1, nullptr), 0);
    // Three rows precede the styles, so style 0 is in row 3. The icon checks in this test and in
    // EveryKindFillsItsList rely on that row.
    EXPECT_EQ(rows(5), (Texts{u"ByLevel", u"ByCell", u"-", u"0", u"1"}));
    ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
    UInt32 iconType = 0;
    int iconId = 0;
    // The first style's cell has the icon of style 0 without a level.
    ASSERT_EQ(mdlListCell_getIcon(mdlListModel_getCellAtIndexes(list, 3, 0), &iconType, &iconId), SUCCESS);
    EXPECT_EQ(iconType, RTYPE_Icon);
    EXPECT_EQ(iconId, -3);

    // With a level: its style text (from the symbology layer) and the icon of its style.
    LevelId dashed = makeLevel(u"Dashed", 1, 2);
    // Has to be set before the list is filled, because the ByLevel text is made during the fill.
    tlComboBox_setLevelStyleTextFunction(levelStyleText);
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_LineStyles, true, 1, &dashed), 0);
    EXPECT_EQ(rows(3), (Texts{u"(level " + wide(std::to_string(dashed)) + u") ByLevel", u"ByCell", u"-"}));
    // Fetched again after the refill, as the earlier pointer was taken from the list before it.
    list = mdlDialog_comboBoxGetListModelP(combo);
    ASSERT_EQ(mdlListCell_getIcon(mdlListModel_getCellAtIndexes(list, 3, 0), &iconType, &iconId), SUCCESS);
    // The level has style 2 and its icon is -1, while style 0 gave -3 above. Both fit the style
    // number minus 3.
    EXPECT_EQ(iconId, -1);

    // A level that is not in the model counts as none.
    const UInt32 missing = 9999;
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_LineStyles, true, 1, &missing), 0);
    // levelStyleText is still set at this point. The plain text thus shows that it is not asked
    // about a level the model does not have.
    EXPECT_EQ(rows(1), (Texts{u"ByLevel"}));
}

TEST_F(ComboBoxes, TextStylesStartWithStyleNone)
{
    for (const char16_t* name : {u"Notes", u"Titles"}) {
        DgnTextStyle* style = mdlTextStyle_create(name);
        ASSERT_EQ(mdlTextStyle_addToFile(nullptr, style, nullptr, model), SUCCESS);
        // The handle can be freed once the style is added: the list filled afterwards still shows
        // both names.
        mdlTextStyle_free(style);
    }
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_TextStyles, true, 1, nullptr), 0);
    EXPECT_EQ(rows(10), (Texts{u"Style (none)", u"-", u"Notes", u"Titles"}));
}

TEST_F(ComboBoxes, EveryKindFillsItsList)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "level 65 \"Walls\" color=\"2\" style=\"9\" weight=\"4\" fill=\"7\"\n"
                                     "level 66 \"Doors\" color=\"12\" desc=\"Door leaves\"\n"
                                     "font 3 \"Arial\" type=\"3\"\n"
                                     "font 1 \"STANDARD\" type=\"1\"\n"
                                     "textstyle 1 \"Notes\"\n"
                                     "dimstyle 2 \"Arch\"\n"
                                     "linestyle 9 \"DASH\"\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    // Loading the text replaces the design, so the model pointer from SetUp must not be used any
    // further.
    model = mdlModelRef_getActive();
    // Walls has a different number for each property: colour 2, style 9, weight 4 and fill 7. The
    // number in "ByLevel (n)" therefore tells which property the fill has read.
    const UInt32 walls = 65;
    // One expected list per kind. With whole set, first must be the complete list; otherwise only
    // its leading rows are compared. Level names come sorted: Doors (66) stands before Walls (65),
    // against both id and file order.
    struct Case
    {
        int kinds;
        Texts first;
        bool whole;  // the list is no longer
    } cases[] = {
        {TLCOMBOBOX_KIND_LevelNames, {u"Doors", u"Walls"}, true},
        {TLCOMBOBOX_KIND_Colours, {u"ByLevel (2)", u"ByCell", u"0"}, false},
        {TLCOMBOBOX_KIND_Fills, {u"ByLevel (7)", u"ByCell", u"0"}, false},
        {TLCOMBOBOX_KIND_LineStyles, {u"ByLevel", u"ByCell", u"-", u"0"}, false},
        {TLCOMBOBOX_KIND_Weights, {u"ByLevel (4)", u"ByCell", u"0"}, false},
        {TLCOMBOBOX_KIND_TextStyles, {u"Style (none)", u"-", u"Notes"}, true},
        {TLCOMBOBOX_KIND_FontNames, {u"Arial", u"STANDARD"}, true},
        {TLCOMBOBOX_KIND_DimStyles, {u"Arch"}, true},
        // The first kind set wins: colours before weights, fills before line styles.
        {TLCOMBOBOX_KIND_Weights | TLCOMBOBOX_KIND_Colours, {u"ByLevel (2)", u"ByCell", u"0"}, false},
        {TLCOMBOBOX_KIND_LineStyles | TLCOMBOBOX_KIND_Fills, {u"ByLevel (7)", u"ByCell", u"0"}, false},
    };
    // The lists are filled one after another into the same combo box without clearing it in
    // between, so each case also checks that a fill replaces the list of another kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        ASSERT_EQ(tlComboBox_setListModel(db, combo, model, c.kinds, true, 1, &walls), 0);
        EXPECT_EQ(rows(c.whole ? 100 : c.first.size()), c.first);
    }
    // The line styles end with the file's own; the level's style (9) is no standard one: no icon.
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_LineStyles, true, 1, &walls), 0);
    // back() is the end of the list only while the list has at most 20 rows. With more standard
    // styles the count has to grow, or this would look at row 20 instead.
    EXPECT_EQ(rows(20).back(), u"DASH");
    UInt32 iconType = 0;
    int iconId = 0;
    // A cell without an icon is expected, so only the id is compared. It starts at 0 and must be 0
    // afterwards.
    mdlListCell_getIcon(mdlListModel_getCellAtIndexes(mdlDialog_comboBoxGetListModelP(combo), 3, 0), &iconType,
                        &iconId);
    EXPECT_EQ(iconId, 0);
    // Fonts in two columns: the second shows the font's type.
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_FontNames, true, 2, nullptr), 0);
    const WChar* type = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(mdlDialog_comboBoxGetListModelP(combo), 0, 1), &type);
    // Row 0 is Arial, which the design text above gives type 3; that type is shown as TrueType.
    EXPECT_EQ(std::u16string(type), u"TrueType");
    // No kind: nothing filled, no list.
    EXPECT_EQ(tlComboBox_setListModel(db, combo, model, 0x100, true, 1, nullptr), TLLIB_ERROR);
    // The font list of the step before is gone too: a call that fills nothing does not leave the
    // previous list in place.
    EXPECT_EQ(mdlDialog_comboBoxGetListModelP(combo), nullptr);
}

TEST_F(ComboBoxes, FillingFailsOrIsNotAsked)
{
    // Text styles of a model without any: the filling's status, and no list.
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), 0);
    // The combo box holds a colour list at this moment. The null pointer checked next shows that a
    // failed fill removes the old list as well.
    EXPECT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_TextStyles, true, 1, nullptr), TLLIB_ERROR);
    EXPECT_EQ(mdlDialog_comboBoxGetListModelP(combo), nullptr);

    // Without fill the list is destroyed and the combo box no longer holds it.
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), 0);
    EXPECT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, false, 1, nullptr), 0);
    EXPECT_EQ(mdlDialog_comboBoxGetListModelP(combo), nullptr);
    // The list was already removed by the previous call, so there is nothing left to destroy and
    // the call reports an error.
    EXPECT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, false, 1, nullptr), TLLIB_ERROR);

    EXPECT_EQ(tlComboBox_setListModel(nullptr, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_setListModel(db, nullptr, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), TLLIB_ERROR);
    // A list needs at least one column.
    EXPECT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 0, nullptr), TLLIB_ERROR);
}

TEST_F(ComboBoxes, SynchroniseShowsTheLevelAndDraws)
{
    LevelId walls = makeLevel(u"Walls", 4, 0);
    ASSERT_EQ(tlComboBox_setListModel(db, combo, model, TLCOMBOBOX_KIND_Colours, true, 1, nullptr), 0);
    EXPECT_EQ(rows(1), (Texts{u"ByLevel"}));
    // Read after the first fill, so that the difference below counts only the drawing done by the
    // synchronising call.
    int drawn = combo->drawCount;
    // Fills the list again with the level, whose colour 4 turns "ByLevel" into "ByLevel (4)", and
    // then draws the item once.
    ASSERT_EQ(tlComboBox_synchroniseByLevel(db, combo, model, TLCOMBOBOX_KIND_Colours, &walls), 0);
    EXPECT_EQ(rows(1), (Texts{u"ByLevel (4)"}));
    EXPECT_EQ(combo->drawCount, drawn + 1);

    EXPECT_EQ(tlComboBox_synchroniseByLevel(db, combo, nullptr, TLCOMBOBOX_KIND_Colours, &walls), TLLIB_ERROR);
    tlComboBox_setListModel(db, combo, model, 0, false, 1, nullptr);
    // Synchronising renews an existing list and does not make a first one: after the list is
    // removed it fails.
    EXPECT_EQ(tlComboBox_synchroniseByLevel(db, combo, model, TLCOMBOBOX_KIND_Colours, &walls), TLLIB_ERROR);
}

// ---- the current entry -----------------------------------------------------------------------------

TEST_F(ComboBoxes, CurrentEntryOfAListModel)
{
    ListModel* list = mdlListModel_create(2);
    for (const char16_t* name : {u"Oak", u"Elm"}) {
        ListRow* row = mdlListRow_create(list);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), name, true);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), (std::u16string(name) + u" tree").c_str(), false);
        // The second cell's text differs from its value, "shown" against "Elm tree", so the checks
        // below can tell tlComboBox_getDisplayText from tlComboBox_getStringValue.
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), u"shown");
        mdlListModel_addRow(list, row);
    }
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(combo, list), SUCCESS);
    // The text functions take no buffer length, so callers have to provide a buffer of this size.
    TChar text[TLCOMBOBOX_TEXT_SIZE];
    EXPECT_EQ(tlComboBox_getDisplayText(combo, text, 0), TLLIB_ERROR);  // no entry is current

    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, kCombo, 1), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, kCombo), u"Elm");
    ASSERT_EQ(tlComboBox_getDisplayText(combo, text, 1), 0);
    EXPECT_EQ(std::u16string(text), u"shown");
    ASSERT_EQ(tlComboBox_getStringValue(combo, text, 1), 0);
    EXPECT_EQ(std::u16string(text), u"Elm tree");
    // Changes the cell of the current row, here Elm in row 1, and not a text of the combo box as a
    // whole.
    ASSERT_EQ(tlComboBox_setDisplayText(combo, u"Ulmus", 0), 0);
    ASSERT_EQ(tlComboBox_getDisplayText(combo, text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"Ulmus");
    EXPECT_EQ(tlComboBox_getDisplayText(combo, text, 2), TLLIB_ERROR);  // no such cell
    EXPECT_EQ(tlComboBox_getDisplayText(combo, nullptr, 0), TLLIB_ERROR);
    EXPECT_EQ(tlComboBox_getDisplayText(nullptr, text, 0), TLLIB_ERROR);
}

TEST_F(ComboBoxes, CurrentEntryOfATreeModel)
{
    TreeModel* tree = mdlTreeModel_create(1);
    TreeNode* root = mdlTreeModel_getRootNode(tree);
    for (int i = 0; i < 2; ++i) {
        TreeNode* node = mdlTreeNode_create(tree, false);
        ListCell* cell = mdlTreeNode_getCellAtIndex(node, 0);
        mdlListCell_setValue(cell, MSValueDescr(static_cast<Int32>(40 + i)), false);
        mdlListCell_setDisplayText(cell, i == 0 ? u"Forty" : u"Forty-one");
        mdlTreeNode_addChild(root, node);
    }
    // The current index counts the entries below the root and not the root itself: 0 is "Forty"
    // and 1 is "Forty-one".
    mdlTreeNode_expand(root);
    ASSERT_EQ(mdlDialog_comboBoxSetTreeModelP(combo, tree), SUCCESS);
    ASSERT_EQ(mdlDialog_comboBoxSetCurrentIndex(combo, 1), SUCCESS);
    TChar text[TLCOMBOBOX_TEXT_SIZE];
    ASSERT_EQ(tlComboBox_getDisplayText(combo, text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"Forty-one");
    // The cell holds the number 41, and its string value is that number as text, independent of
    // the display text "Forty-one".
    ASSERT_EQ(tlComboBox_getStringValue(combo, text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"41");
    ASSERT_EQ(tlComboBox_setDisplayText(combo, u"41", 0), 0);
    ASSERT_EQ(tlComboBox_getDisplayText(combo, text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"41");
    // The tree is taken out of the combo box before it is destroyed, so that the combo box does
    // not keep a dead pointer. TearDown looks only after list models and string lists, so this has
    // to happen here.
    mdlDialog_comboBoxSetTreeModelP(combo, nullptr);
    mdlTreeModel_destroy(tree, true);
}

TEST_F(ComboBoxes, CurrentEntryOfAStringList)
{
    // Rows of two members: the current index is the row's first member, the column is added.
    StringList* list = mdlStringList_create(4, 0);
    const char16_t* members[] = {u"Oak", u"Quercus", u"Elm", u"Ulmus"};
    for (int i = 0; i < 4; ++i)
        mdlStringList_setMember(list, i, members[i], nullptr);
    ASSERT_EQ(mdlDialog_comboBoxSetStrListP(combo, list), SUCCESS);
    // Index 2 is the first member of the row Elm, Ulmus. Column 1 is then member 2 + 1 = 3, and
    // column 2 would be member 4, past the four members of the list.
    ASSERT_EQ(mdlDialog_comboBoxSetCurrentIndex(combo, 2), SUCCESS);
    TChar text[TLCOMBOBOX_TEXT_SIZE];
    ASSERT_EQ(tlComboBox_getDisplayText(combo, text, 1), 0);
    EXPECT_EQ(std::u16string(text), u"Ulmus");
    ASSERT_EQ(tlComboBox_getStringValue(combo, text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"Elm");
    ASSERT_EQ(tlComboBox_setDisplayText(combo, u"U. minor", 1), 0);
    const WChar* member = nullptr;
    mdlStringList_getMember(&member, nullptr, list, 3);
    EXPECT_EQ(std::u16string(member), u"U. minor");
    EXPECT_EQ(tlComboBox_getDisplayText(combo, text, 2), TLLIB_ERROR);  // past the list
    // Member 3 is the last one, so index 4 is refused.
    EXPECT_EQ(mdlDialog_comboBoxSetCurrentIndex(combo, 4), ERROR);
}

// ---- remembered string lists ----------------------------------------------------------------------

namespace {

// Adds a temporary folder for the resource file. The file does not exist until writeResource or a
// save makes it, which lets the tests tell a missing file from an empty one.
struct RememberedLists : ComboBoxes
{
    testSupport::TempDir temp{"tlComboBox"};
    std::u16string path() const { return wide((temp / "history.rsc").string()); }

    // The stream is a temporary that closes at the end of the statement, so the text is completely
    // in the file before the next call opens it. Existing content is replaced.
    void writeResource(const std::string& text) { std::ofstream(temp / "history.rsc") << text; }

    // Puts a new list with one info field per member into the combo box. It does not destroy a
    // list that is already there; the caller does that first.
    void giveList(const Texts& members)
    {
        StringList* list = mdlStringList_create(static_cast<int>(members.size()), 1);
        for (size_t i = 0; i < members.size(); ++i)
            mdlStringList_setMember(list, static_cast<int>(i), members[i].c_str(), nullptr);
        ASSERT_EQ(mdlDialog_comboBoxSetStrListP(combo, list), SUCCESS);
    }

    Texts comboMembers()
    {
        // Needs a list in the combo box. A successful save takes the list away, so this is called
        // after a load, after giveList or after a save that failed.
        Texts out;
        StringList* list = mdlDialog_comboBoxGetStrListP(combo);
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.emplace_back(text);
        }
        return out;
    }
};

}  // namespace

TEST_F(RememberedLists, SavingKeepsTheFirstNineteenAndTheLast)
{
    writeResource("# remembered texts\n");
    Texts members;
    for (int i = 0; i < 25; ++i)
        members.push_back(u"text " + wide(std::to_string(i)));
    giveList(members);
    ASSERT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 7), 0);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(combo), nullptr);  // the list is gone with its reference

    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 7), SUCCESS);
    // Loading puts an empty member in front. After it come "text 0" to "text 18" and then "text
    // 24", 21 members in all; "text 19" to "text 23" were dropped by the save.
    Texts expected{u""};
    expected.insert(expected.end(), members.begin(), members.begin() + 19);
    expected.push_back(u"text 24");
    EXPECT_EQ(comboMembers(), expected);
}

TEST_F(RememberedLists, EmptyMembersSideBySideAreBothRemoved)
{
    writeResource("");
    // Four of the six members are empty: at the start, at the end and two in a row. The pair
    // matters because removing a member moves the next one into its place, where a loop that steps
    // on would miss it.
    giveList({u"", u"Oak", u"", u"", u"Elm", u""});
    ASSERT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 7), 0);
    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 7), SUCCESS);
    EXPECT_EQ(comboMembers(), (Texts{u"", u"Oak", u"Elm"}));
    EXPECT_EQ(mdlStringList_infoFieldCount(mdlDialog_comboBoxGetStrListP(combo)), 1);

    // A list of empty members only writes nothing: the resource stays.
    // (The combo does not own the loaded list: saving is what destroys it.)
    mdlStringList_destroy(mdlDialog_comboBoxGetStrListP(combo));
    giveList({u"", u""});
    // The file exists, so the save succeeds and takes the list away even though it writes nothing.
    ASSERT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 7), 0);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(combo), nullptr);
    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 7), SUCCESS);
    EXPECT_EQ(comboMembers(), (Texts{u"", u"Oak", u"Elm"}));
}

TEST_F(RememberedLists, LoadingWithoutAResourceGivesOneEmptyMember)
{
    writeResource("stringlist 3 infofields=1\n    member \"Ash\"\nend\n");
    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 3), SUCCESS);
    EXPECT_EQ(comboMembers(), (Texts{u"", u"Ash"}));
    // Loading gives the combo box a new list, so the loaded one is destroyed before the next load.
    mdlStringList_destroy(mdlDialog_comboBoxGetStrListP(combo));

    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 4), SUCCESS);  // no such id
    EXPECT_EQ(comboMembers(), (Texts{u""}));
    // The list made for a missing resource has the same single info field as a loaded one.
    EXPECT_EQ(mdlStringList_infoFieldCount(mdlDialog_comboBoxGetStrListP(combo)), 1);
    mdlStringList_destroy(mdlDialog_comboBoxGetStrListP(combo));

    std::u16string missing = wide((temp / "missing.rsc").string());
    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(missing.c_str(), combo, 3), SUCCESS);
    EXPECT_EQ(comboMembers(), (Texts{u""}));

    // Saving into a file that cannot be opened does nothing: the list stays.
    EXPECT_EQ(tlComboBox_saveStringListToRscFile(missing.c_str(), combo, 3), TLLIB_ERROR);
    EXPECT_EQ(comboMembers(), (Texts{u""}));
}

TEST_F(RememberedLists, AFirstSaveMakesTheMissingFileOnlyWhenThereIsTextToKeep)
{
    // A list without text leaves a missing file missing.
    giveList({u"", u""});
    // Unlike the same list saved into an existing file, which gives 0 and loses the list, this
    // save fails and the combo box keeps its list.
    EXPECT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 12), TLLIB_ERROR);
    EXPECT_FALSE(std::filesystem::exists(temp / "history.rsc"));
    EXPECT_EQ(comboMembers(), (Texts{u"", u""}));
    mdlStringList_destroy(mdlDialog_comboBoxGetStrListP(combo));

    // With text the file is made and the list written into it.
    giveList({u"", u"Oak", u"Elm"});
    ASSERT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 12), 0);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(combo), nullptr);
    // The file is compared as a whole: the empty first member is not written, and each remaining
    // one has its info field with the value 0.
    EXPECT_EQ(testSupport::readFile(temp / "history.rsc"),
              "stringlist 12 infofields=1\n    member \"Oak\" info=0\n    member \"Elm\" info=0\nend\n");
    ASSERT_EQ(tlComboBox_loadStringListFromRscFile(path().c_str(), combo, 12), SUCCESS);
    EXPECT_EQ(comboMembers(), (Texts{u"", u"Oak", u"Elm"}));
}

TEST_F(RememberedLists, AFileThatCannotBeMadeOrIsUnreadableIsLeftAsItIs)
{
    // No folder to make it in.
    std::u16string nowhere = wide((temp / "no such folder" / "history.rsc").string());
    giveList({u"Oak"});
    EXPECT_EQ(tlComboBox_saveStringListToRscFile(nowhere.c_str(), combo, 12), TLLIB_ERROR);
    // A failed save leaves the list with the combo box, so the same list serves the two further
    // attempts below.
    EXPECT_EQ(comboMembers(), (Texts{u"Oak"}));

    // Writing refused: nothing is made.
    dgnhost_refuseResourceOpen(RSC_READWRITE, true);
    EXPECT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 12), TLLIB_ERROR);
    // Lifted straight after the one call, so that the next save can fail only because of the
    // file's content.
    dgnhost_refuseResourceOpen(RSC_READWRITE, false);
    EXPECT_FALSE(std::filesystem::exists(temp / "history.rsc"));
    EXPECT_EQ(comboMembers(), (Texts{u"Oak"}));

    // A file that exists but cannot be read is never made again over itself.
    writeResource("not a resource line\n");
    EXPECT_EQ(tlComboBox_saveStringListToRscFile(path().c_str(), combo, 12), TLLIB_ERROR);
    // The unchanged text shows that the save did not take the unreadable file for a missing one,
    // which it would have made new.
    EXPECT_EQ(testSupport::readFile(temp / "history.rsc"), "not a resource line\n");
    EXPECT_EQ(comboMembers(), (Texts{u"Oak"}));
}
