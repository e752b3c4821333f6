// The editor's item rules as the user meets them in the option dialogs: a
// check switched on takes an active value, the user data typed as text,
// hexadecimal or words, and the in-place editors of the tag-value and
// data-field boxes; every change is read back from the stored feature.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "featureTypes.h"
#include "fteDialog.h"
#include "fteEDF.h"
#include "fteHooks.h"
#include "fteItems.h"
#include "fteTags.h"
#include "fteUserData.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "tagValues.h"
#include "tlDialogMsgBox.h"
#include "tlParams.h"

namespace {
using testSupport::utf8;

constexpr int BOX_LIST = 59800;
constexpr int BOX_OK = 60000;

// The editor over Roads (Kerbs, Lane, Verge) on a design with fonts and tag
// sets, the settings body published for the option dialogs' items.
struct ItemRules : FteEditorFixture
{
    MSDialog* page = nullptr;

    void SetUp() override
    {
        FteEditorFixture::SetUp();
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design p.tagset.1=\"S1\" p.tagset.1.tags=\"Name,Count:3,Size:4\"\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "font 3 \"Arial\" type=\"3\"\n"
                                         "end\n",
                                         nullptr),
                  0);
        gSettings.dialog.fte.props.iUserDataEntryType = FTEUSERDATA_ENTRY_TEXT;
        fteUserData_setRow(0);
        fteUserData_setColumn(0);
    }
    TLLIB_SYMBOLOGYFEATURE* lane() const { return feature(2); }
    // Lane of the type, its option dialog open on the page of its tab list.
    void openPage(int type, int tabList, int pageIndex)
    {
        lane()->settings.featureType = type;
        select(3);
        MSDialog* options = openOptions(2);
        ASSERT_NE(options, nullptr);
        page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, tabList), pageIndex);
        ASSERT_NE(page, nullptr);
    }
    // Lane shown again, as after choosing another row and back.
    void reselect()
    {
        select(3);
        select(2);
    }
    void set(int itemType, int itemId, const char16_t* text)
    {
        ASSERT_EQ(dgnhost_setItemValue(page, itemType, itemId, text), SUCCESS) << itemId;
    }
    std::string shown(int itemType, int itemId) const { return utf8(dgnhost_itemShownText(page, itemType, itemId)); }
    const ELEMENT_SYMBOLOGY& stored() const { return lane()->settings.symbology; }
};

// ---- checks that take an active value --------------------------------------------------------

TEST_F(ItemRules, FontAndLineSpacingChecksTakeTheActiveValuesOnlyWhenEmpty)
{
    ASSERT_EQ(tlParams_setActiveUInteger(3, ACTIVEPARAM_FONT), 0);
    double uors = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
    ASSERT_EQ(tlParams_setActiveDouble(2.5 * uors, ACTIVEPARAM_LINESPACING), 0);
    openPage(FEATURE_TYPE_TEXT, 42304, 0);
    set(DITEM_ToggleButton, 35014, u"1");
    set(DITEM_ToggleButton, 35103, u"1");
    EXPECT_EQ(lane()->settings.fontToggle, 1);
    EXPECT_STREQ(stored().fontName, "Arial");
    EXPECT_EQ(lane()->settings.lineSpacingToggle, 1);
    EXPECT_DOUBLE_EQ(stored().lineSpacing, 2.5);

    // Values of their own are kept; switching the check off changes nothing else.
    std::strcpy(lane()->settings.symbology.fontName, "Courier");
    lane()->settings.symbology.lineSpacing = 0.75;
    lane()->settings.fontToggle = lane()->settings.lineSpacingToggle = 0;
    reselect();
    set(DITEM_ToggleButton, 35014, u"1");
    set(DITEM_ToggleButton, 35103, u"1");
    EXPECT_STREQ(stored().fontName, "Courier");
    EXPECT_DOUBLE_EQ(stored().lineSpacing, 0.75);

    // An active font the design does not name leaves the name empty.
    ASSERT_EQ(tlParams_setActiveUInteger(9, ACTIVEPARAM_FONT), 0);
    lane()->settings.symbology.fontName[0] = 0;
    lane()->settings.fontToggle = 0;
    reselect();
    set(DITEM_ToggleButton, 35014, u"1");
    EXPECT_STREQ(stored().fontName, "");
}

TEST_F(ItemRules, DimensionFontAndJustificationChecksFillEmptyValues)
{
    ASSERT_EQ(tlParams_setActiveUInteger(3, ACTIVEPARAM_FONT), 0);
    openPage(FEATURE_TYPE_DIMENSION, 42308, 3);
    set(DITEM_ToggleButton, 35236, u"1");
    set(DITEM_ToggleButton, 35254, u"1");
    EXPECT_EQ(lane()->settings.dimFontToggle, 1);
    EXPECT_STREQ(stored().dimFont, "Arial");
    EXPECT_EQ(lane()->settings.dimJustificationToggle, 1);
    EXPECT_EQ(stored().dimTextJustification, 2u);

    lane()->settings.dimJustificationToggle = lane()->settings.dimFontToggle = 0;
    lane()->settings.symbology.dimTextJustification = 1;
    std::strcpy(lane()->settings.symbology.dimFont, "7");
    reselect();
    set(DITEM_ToggleButton, 35254, u"1");
    set(DITEM_ToggleButton, 35236, u"1");
    EXPECT_EQ(stored().dimTextJustification, 1u);
    EXPECT_STREQ(stored().dimFont, "7");
}

TEST_F(ItemRules, TheSharedCellToggleMatchesSharedCellsAndTheSelectorFileTakesTheLibrary)
{
    std::strcpy(lane()->settings.symbology.cellLibrary, "roads.cel");
    openPage(FEATURE_TYPE_CELL, 42300, 0);
    set(DITEM_ToggleButton, 35024, u"1");
    EXPECT_EQ(lane()->settings.elmTypeMask[34], 1);
    EXPECT_EQ(lane()->settings.elmTypeMask[35], 1);
    set(DITEM_ToggleButton, 35024, u"0");
    EXPECT_EQ(lane()->settings.elmTypeMask[34], 0);
    EXPECT_EQ(lane()->settings.elmTypeMask[35], 0);

    set(DITEM_ToggleButton, 35318, u"1");
    EXPECT_EQ(lane()->settings.chooseCellFromFile, 1);
    EXPECT_STREQ(lane()->settings.cellSelectorFile, "roads.cel");
    // A file of its own is kept.
    std::strcpy(lane()->settings.cellSelectorFile, "kerbs.rsc");
    lane()->settings.chooseCellFromFile = 0;
    reselect();
    set(DITEM_ToggleButton, 35318, u"1");
    EXPECT_STREQ(lane()->settings.cellSelectorFile, "kerbs.rsc");
}

// ---- user data -------------------------------------------------------------------------------

struct UserData : ItemRules
{
    // Lane as a linear feature with the user data, on the Properties page.
    void open(int entryType, const std::string& bytes)
    {
        gSettings.dialog.fte.props.iUserDataEntryType = entryType;
        lane()->settings.userDataToggle = 1;
        std::memcpy(lane()->settings.symbology.userData, bytes.data(), bytes.size());
        lane()->settings.symbology.userDataLength = uint32_t(bytes.size());
        openPage(FEATURE_TYPE_LINEAR, 42301, 1);
    }
    std::string data() const
    {
        return std::string(reinterpret_cast<const char*>(stored().userData), stored().userDataLength);
    }
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < FTEUSERDATA_WORDS; ++i)
            out.push_back(shown(DITEM_Text, FTEUSERDATA_FIRST_WORD_ITEM + i));
        return out;
    }
    std::vector<bool> wordsEnabled() const
    {
        std::vector<bool> out;
        for (int i = 0; i < FTEUSERDATA_WORDS; ++i)
            out.push_back(dgnhost_findItem(page, DITEM_Text, FTEUSERDATA_FIRST_WORD_ITEM + i)->enabled);
        return out;
    }
};

TEST_F(UserData, HexadecimalTypedInEitherBoxBecomesTheDataWithItsLengthAndText)
{
    open(FTEUSERDATA_ENTRY_HEX, "AB\x01");
    EXPECT_EQ(shown(DITEM_MLText, 40429), "414201");
    EXPECT_EQ(shown(DITEM_Text, 36422), "414201");

    set(DITEM_MLText, 40429, u"41 42 43 44");
    EXPECT_EQ(data(), "ABCD");
    EXPECT_STREQ(gSettings.dialog.fte.props.cUserDataAsciiA, "ABCD");
    EXPECT_EQ(shown(DITEM_Text, 36422), "41424344");
    EXPECT_EQ(shown(DITEM_SpinBox, 38665), "4");

    set(DITEM_Text, 36422, u"00ff7");
    EXPECT_EQ(data(), std::string("\x00\xff\x07", 3));
    EXPECT_STREQ(gSettings.dialog.fte.props.cUserDataAsciiA, "...");
    EXPECT_EQ(shown(DITEM_MLText, 40429), "00FF07");
    // The bytes past the new end are cleared.
    EXPECT_EQ(stored().userData[3], 0);

    // A text without a single byte changes nothing; an empty one empties the data.
    set(DITEM_Text, 36422, u"zz");
    EXPECT_EQ(data(), std::string("\x00\xff\x07", 3));
    EXPECT_EQ(shown(DITEM_Text, 36422), "00FF07");
    set(DITEM_Text, 36422, u"");
    EXPECT_EQ(stored().userDataLength, 0u);

    // Data longer than the settings' hexadecimal field is shown and taken whole.
    std::u16string hex;
    for (int i = 0; i < 200; ++i)
        hex += u"41";
    set(DITEM_Text, 36422, hex.c_str());
    EXPECT_EQ(stored().userDataLength, 200u);
    EXPECT_EQ(shown(DITEM_Text, 36422).size(), 400u);
    EXPECT_EQ(std::string(gSettings.dialog.fte.props.cUserDataHexA).size(), 254u);
    hex[399] = u'2';
    set(DITEM_Text, 36422, hex.c_str());
    EXPECT_EQ(data(), std::string(199, 'A') + "B");
}

TEST_F(UserData, AWordTypedInHexadecimalIsWrittenIntoItsRowAndTheRowStepsBackIntoTheData)
{
    std::string bytes = "ABCDEFGHIJKLMNOPQRS";  // 19 bytes: a full row and three bytes of the next
    open(FTEUSERDATA_ENTRY_WORDS_HEX, bytes);
    EXPECT_EQ(words(), (std::vector<std::string>{"4241", "4443", "4645", "4847", "4A49", "4C4B", "4E4D", "504F"}));
    EXPECT_FALSE(dgnhost_findItem(page, DITEM_MLText, 40429)->visible);

    set(DITEM_Text, 36427, u"7a79");
    EXPECT_EQ(data(), "ABCDEFyzIJKLMNOPQRS");
    EXPECT_EQ(std::string(gSettings.dialog.fte.props.cUserDataAsciiA), "ABCDEFyzIJKLMNOPQRS");
    EXPECT_EQ(shown(DITEM_Text, 36427), "7A79");

    // The second row: its half word holds only the byte inside the data.
    set(DITEM_SpinBox, 38662, u"1");
    EXPECT_EQ(words(), (std::vector<std::string>{"5251", "0053", "0000", "0000", "0000", "0000", "0000", "0000"}));
    EXPECT_EQ(wordsEnabled(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    set(DITEM_Text, 36425, u"FFFF");
    EXPECT_EQ(stored().userDataLength, 19u);
    EXPECT_EQ(static_cast<unsigned char>(stored().userData[18]), 0xFF);
    EXPECT_EQ(stored().userData[19], 0);
    // Not a hexadecimal number: the word stays.
    set(DITEM_Text, 36424, u"12x");
    EXPECT_EQ(shown(DITEM_Text, 36424), "5251");

    // A row past the data steps back to the last one.
    set(DITEM_SpinBox, 38662, u"2");
    EXPECT_EQ(shown(DITEM_SpinBox, 38662), "1");
    EXPECT_EQ(words()[0], "5251");
    // A shorter length takes the row back with it and clears what it cut.
    set(DITEM_SpinBox, 38665, u"4");
    EXPECT_EQ(data(), "ABCD");
    EXPECT_EQ(stored().userData[4], 0);
    EXPECT_EQ(shown(DITEM_SpinBox, 38662), "0");
    EXPECT_EQ(words(), (std::vector<std::string>{"4241", "4443", "0000", "0000", "0000", "0000", "0000", "0000"}));
    EXPECT_EQ(wordsEnabled(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
}

TEST_F(UserData, DecimalWordsAreShownSignedAndTheChosenWordEditsTheOneLastFocused)
{
    open(FTEUSERDATA_ENTRY_WORDS_DECIMAL, std::string("\x05\x00\xff\xff\x00\x00", 6));
    EXPECT_EQ(words()[0], "0005");
    EXPECT_EQ(words()[1], "-001");

    set(DITEM_Text, 36426, u"70000");  // kept to 16 bits: 4464
    EXPECT_EQ(data(), std::string("\x05\x00\xff\xff\x70\x11", 6));
    EXPECT_EQ(shown(DITEM_Text, 36426), "4464");
    set(DITEM_Text, 36424, u"-2");
    EXPECT_EQ(data().substr(0, 2), "\xfe\xff");

    // The word chosen last shows in its own field, which edits it.
    ASSERT_EQ(dgnhost_focusItem(page, DITEM_Text, 36425), SUCCESS);
    EXPECT_EQ(shown(DITEM_Text, 38666), "-001");
    set(DITEM_Text, 38666, u"258");
    EXPECT_EQ(data(), std::string("\xfe\xff\x02\x01\x70\x11", 6));
    EXPECT_EQ(shown(DITEM_Text, 36425), "0258");
}

// A word followed by anything but blanks is refused, however far from the
// number the rest begins.
TEST_F(UserData, AWordFollowedByMoreThanBlanksIsRefused)
{
    open(FTEUSERDATA_ENTRY_WORDS_DECIMAL, std::string("\x05\x00", 2));
    fteUserData_setRow(0);
    const struct
    {
        std::u16string typed;
        bool taken;
        std::string expected;
    } cases[] = {
        {u"7" + std::u16string(70, u' '), true, std::string("\x07\x00", 2)},
        {u"8" + std::u16string(10, u' ') + u"x", false, std::string("\x07\x00", 2)},
        {u"9" + std::u16string(70, u' ') + u"x", false, std::string("\x07\x00", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fteUserData_takeWord(0, c.typed.c_str()), c.taken) << c.typed.size();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(symbologyDialog.symbology.userData), 2), c.expected)
            << c.typed.size();
    }
}

TEST_F(UserData, TheEntryTypeChosenShowsTheDataInItsForm)

{
    open(FTEUSERDATA_ENTRY_TEXT, "Hi");
    EXPECT_EQ(shown(DITEM_MLText, 40429), "Hi");
    set(DITEM_OptionButton, 37216, u"1");
    EXPECT_EQ(gSettings.dialog.fte.props.iUserDataEntryType, FTEUSERDATA_ENTRY_HEX);
    EXPECT_EQ(shown(DITEM_MLText, 40429), "4869");
    set(DITEM_OptionButton, 37216, u"2");
    EXPECT_FALSE(dgnhost_findItem(page, DITEM_MLText, 40429)->visible);
    EXPECT_EQ(words()[0], "6948");
    EXPECT_EQ(data(), "Hi");
}

// ---- the in-place editors of the list boxes ------------------------------------------------

std::string cellText(ListModel* model, int row, int column)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return utf8(text ? text : u"");
}

// The user opens the cell editor on a cell of the box's list, reads what the
// editor took and types a new text into it.
void editCell(MSDialog* box, int row, int column, int editor, const char16_t* text, std::string* took)
{
    ASSERT_EQ(dgnhost_editListCell(box, BOX_LIST, row, column), SUCCESS);
    *took = utf8(dgnhost_itemShownText(box, DITEM_Text, editor));
    ASSERT_EQ(dgnhost_setItemValue(box, DITEM_Text, editor, text), SUCCESS);
}

TEST_F(ItemRules, TagValuesEditedInPlaceAreNormalisedByTheirTypeAndStoredOnOk)
{
    lane()->settings.tagSetsToggle = 1;
    std::strcpy(lane()->settings.symbology.tagSets, "S1");
    std::strcpy(lane()->settings.symbology.tagValues, "0`Oak*`1;");
    select(2);
    std::string tookName, tookCount;
    int tookType = -1, tookDisplay = -1;
    std::vector<std::string> after;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&](MSDialog* box) {
        editCell(box, 0, 3, 36708, u"Elm*", &tookName);
        editCell(box, 1, 3, 36708, u"5,1,2,3", &tookCount);
        // The type and display cells are edited with their option buttons.
        ASSERT_EQ(dgnhost_editListCell(box, BOX_LIST, 1, 2), SUCCESS);
        tookType = gSettings.dialog.fte.tags.iFormatType;
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, 37195, u"2"), SUCCESS);
        ASSERT_EQ(dgnhost_editListCell(box, BOX_LIST, 2, 4), SUCCESS);
        tookDisplay = gSettings.dialog.fte.tags.iDisplayed;
        ASSERT_EQ(dgnhost_setItemValue(box, DITEM_OptionButton, 37196, u"2"), SUCCESS);
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, BOX_LIST));
        for (int row = 0; row < 3; ++row)
            after.push_back(cellText(model, row, 2) + "|" + cellText(model, row, 3) + "|" + cellText(model, row, 4));
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, BOX_OK);
    fte_editTagValuesKeyin(u"");
    EXPECT_EQ(tookName, "Oak*");
    EXPECT_EQ(tookCount, "");
    EXPECT_EQ(tookType, 1);     // Integer
    EXPECT_EQ(tookDisplay, 1);  // On
    // The integer list of Count is normalised, the character pattern kept.
    EXPECT_EQ(after, (std::vector<std::string>{"Character|Elm*|On", "Real|1-3,5|On", "Real||Don't Check"}));
    EXPECT_STREQ(stored().tagValues, "0`Elm*`1;2`1-3,5`1;2``2;");
    EXPECT_STREQ(gSettings.dialog.fte.tags.cSetMatchValueA, "1-3,5");
}

TEST_F(ItemRules, AComparedTagValueIsEditedWithTheRequiredValueShownBesideIt)
{
    gSettings.dialog.conform.iAutoFixTagValues = 0;
    ListModel* model = mdlListModel_create(5);
    mdlListModel_setRowDestroyFunction(model, tagValues_freeRowData);
    ASSERT_EQ(tagValues_parseDefinition(model, u"S1", nullptr, u"0`Oak`1;", u"S1", u"<ALL>", u"0`Elm*`1;", nullptr,
                                        nullptr, mdlModelRef_getActive(), TLSTRING_WILDCARD_Level(0)),
              0);
    std::string took, required, after;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&](MSDialog* box) {
        editCell(box, 0, 3, 55220, u"Elmwood", &took);
        required = utf8(dgnhost_itemShownText(box, DITEM_Text, 36709));
        after = cellText(mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, BOX_LIST)), 0, 3);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, BOX_OK);
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, model, nullptr, u"Edit",
                                                   u"Edit Tag Values", nullptr, nullptr, nullptr, 0, false, nullptr, -1,
                                                   TLDIALOG_MSGBOX_ICON_WARNING),
              ACTIONBUTTON_OK);
    EXPECT_EQ(took, "Oak");
    EXPECT_EQ(required, "Elm*");
    EXPECT_STREQ(gSettings.dialog.fte.tags.cTemplateValueA, "Elm*");
    EXPECT_EQ(after, "Elmwood");
    EXPECT_EQ(cellText(model, 0, 3), "Elmwood");
    tagValues_destroyListModel(model);
}

TEST_F(ItemRules, ADataFieldEditedInPlaceIsTheRequiredTextStoredOnOk)
{
    ListModel* model = fteEDF_listModelFromRows({{"1) ", "*"}, {"2) ", "AB"}}, {4, 2});
    std::string took;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&](MSDialog* box) { editCell(box, 1, 1, 36414, u"CD", &took); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, BOX_OK);
    char out[FTEEDF_LIMIT + 1] = {};
    EXPECT_EQ(fteEDF_showDataFieldsDialog(model, out, FTEEDF_LIMIT), 0);
    EXPECT_EQ(took, "AB");
    EXPECT_STREQ(out, "2=CD");
    EXPECT_STREQ(gSettings.dialog.fte.cells.cDataFieldA, "CD");
    mdlListModel_destroy(model, true);
}
}  // namespace
