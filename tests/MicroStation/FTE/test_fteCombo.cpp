// The editor's pickers of fonts, text styles and dimension styles: what a
// pick stores in the selected feature; and the host's request to
// re-evaluate a colour picker or the filter combo box.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <string>
#include <vector>

#include "fteHooks.h"
#include "fteItems.h"
#include "mdlCExpression.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"

namespace {
using testSupport::utf8;

// One model with two fonts, two text styles and two dimension styles;
// 1000 units of resolution to the master unit.
const char* const DESIGN =
    "dgnhost design file 1\n"
    "file kind=design\n"
    "model 0 \"Default\" type=design 3d=0\n"
    "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
    "level 64 \"Default\" code=0\n"
    "font 1 \"Arial\" type=\"2\"\n"
    "font 3 \"Courier\" type=\"2\"\n"
    "textstyle 1 \"Notes\" font=\"3\" height=\"2500\" width=\"2000\" linespacing=\"500\" linespacingtype=\"2\" "
    "slant=\"30\" italics=\"1\" color=\"5\" colorflag=\"1\"\n"
    "textstyle 2 \"Plain\" font=\"1\" height=\"1000\" width=\"1000\" slant=\"15\" italics=\"0\" color=\"9\" "
    "colorflag=\"0\"\n"
    "dimstyle 1 \"Std\" Text_FrameType_INTEGER=\"0\"\n"
    "dimstyle 2 \"Boxed\" Text_FrameType_INTEGER=\"1\"\n"
    "end\n";

struct ComboPicks : FteEditorFixture
{
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
        // The editor opens again over the model with fonts and styles.
        mdlDialog_close(editor);
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), 0);
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
    }
    // Lane (row 2) of the type, its option dialog open; the page that holds
    // the item.
    MSDialog* optionsPageOf(int type, int itemId)
    {
        feature(2)->settings.featureType = type;
        MSDialog* options = openOptions(2);
        EXPECT_NE(options, nullptr);
        RawItemHdr* item = fteHooks_findItem(options, DITEM_ComboBox, itemId);
        EXPECT_NE(item, nullptr);
        return item ? item->ownerDialog : nullptr;
    }
    static std::vector<std::string> rows(MSDialog* dialog, int itemId)
    {
        std::vector<std::string> out;
        ListModel* list = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(dialog, DITEM_ComboBox, itemId));
        for (int r = 0; list && r < mdlListModel_getRowCount(list); ++r) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, r, 0), &text);
            out.push_back(text ? utf8(text) : "");
        }
        return out;
    }
    // The user picks the entry showing the text.
    static void pick(MSDialog* dialog, int itemId, const std::string& text)
    {
        std::vector<std::string> shown = rows(dialog, itemId);
        auto at = std::find(shown.begin(), shown.end(), text);
        ASSERT_NE(at, shown.end()) << text;
        ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, itemId, int(at - shown.begin())), SUCCESS);
    }
};

TEST_F(ComboPicks, APickedFontIsStoredByItsName)
{
    feature(2)->settings.fontToggle = 1;
    std::strcpy(feature(2)->settings.symbology.fontName, "Arial");
    MSDialog* page = optionsPageOf(FEATURE_TYPE_TEXT, 38001);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rows(page, 38001), (std::vector<std::string>{"Arial", "Courier"}));
    pick(page, 38001, "Courier");
    EXPECT_STREQ(feature(2)->settings.symbology.fontName, "Courier");
    EXPECT_STREQ(symbologyDialog.symbology.fontName, "Courier");
}

TEST_F(ComboPicks, APickedTextStyleBringsItsFontSizesSpacingSlantAndColour)
{
    TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    lane->settings.textStyleToggle = 1;
    lane->settings.symbology.textColour = 2;
    MSDialog* page = optionsPageOf(FEATURE_TYPE_DIMENSION, 38012);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rows(page, 38012), (std::vector<std::string>{"Style (none)", "-", "Notes", "Plain"}));
    pick(page, 38012, "Notes");
    const ELEMENT_SYMBOLOGY& y = lane->settings.symbology;
    EXPECT_STREQ(y.textStyle, "Notes");
    EXPECT_STREQ(y.fontName, "Courier");
    EXPECT_DOUBLE_EQ(y.textHeight, 2.5);
    EXPECT_DOUBLE_EQ(y.textWidth, 2.0);
    EXPECT_DOUBLE_EQ(y.lineSpacing, 0.5);
    EXPECT_EQ(y.lineSpacingType, 2u);
    EXPECT_DOUBLE_EQ(y.textSlant, 30.0);
    EXPECT_EQ(y.textColour, 5u);
    // Not italic: no slant; no colour of its own: the colour stays.
    pick(page, 38012, "Plain");
    EXPECT_STREQ(y.fontName, "Arial");
    EXPECT_DOUBLE_EQ(y.textHeight, 1.0);
    EXPECT_DOUBLE_EQ(y.textSlant, 0.0);
    EXPECT_EQ(y.textColour, 5u);
    // No style: only the name changes.
    pick(page, 38012, "Style (none)");
    EXPECT_STREQ(y.textStyle, "Style (none)");
    EXPECT_STREQ(y.fontName, "Arial");
    EXPECT_DOUBLE_EQ(y.textHeight, 1.0);
}

TEST_F(ComboPicks, APickedDimensionStyleBringsItsValues)
{
    TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    lane->settings.dimStyleToggle = 1;
    std::strcpy(lane->settings.symbology.dimStyle, "Std");
    MSDialog* page = optionsPageOf(FEATURE_TYPE_DIMENSION, 38013);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rows(page, 38013), (std::vector<std::string>{"Std", "Boxed"}));
    pick(page, 38013, "Boxed");
    EXPECT_STREQ(lane->settings.symbology.dimStyle, "Boxed");
    EXPECT_EQ(lane->settings.symbology.dimTextFrame, 1u);
    pick(page, 38013, "Std");
    EXPECT_STREQ(lane->settings.symbology.dimStyle, "Std");
    EXPECT_EQ(lane->settings.symbology.dimTextFrame, 0u);
}

// The key-in placement of a linear feature at a line: the spin box shows
// the line and stops at the number of key-ins minus 3; a line chosen there
// becomes the feature's key-in order.
TEST_F(ComboPicks, TheKeyinLineSpinBoxStopsShortOfTheLastKeyinsAndSetsTheOrder)
{
    TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    ASSERT_NE(lane, nullptr);
    std::strcpy(lane->settings.keyin, "lv=Default;\nco=1;\nwt=2;\nlc=0;\nco=3;\nwt=4;\n");
    lane->settings.keyinOrder = 2;
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    RawItemHdr* spin = fteHooks_findItem(options, DITEM_SpinBox, 38659);
    ASSERT_NE(spin, nullptr);
    MSDialog* page = spin->ownerDialog;
    EXPECT_EQ(gSettings.dialog.feature.keyin.iPlacement, 1);
    EXPECT_TRUE(spin->visible);
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_SpinBox, 38659)), "2");
    EXPECT_EQ(utf8(spin->maximum.c_str()), "3");
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_SpinBox, 38659, u"3"), SUCCESS);
    EXPECT_EQ(lane->settings.keyinOrder, 3);
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_SpinBox, 38659)), "3");
}

TEST_F(ComboPicks, ReevaluatingAColourPickerShowsTheFeaturesColour)
{
    feature(2)->settings.colourToggle = 1;
    feature(2)->settings.symbology.colour = 4;
    select(2);
    // The colour changed outside the picker (a typed key-in text).
    symbologyDialog.symbology.colour = 7;
    ASSERT_EQ(dgnhost_reevaluateItem(editor, DITEM_ComboBox, 38008), SUCCESS);
    EXPECT_EQ(utf8(dgnhost_itemShownText(editor, DITEM_ComboBox, 38008)), "7");
    symbologyDialog.symbology.colour = UInt32(-1);
    ASSERT_EQ(dgnhost_reevaluateItem(editor, DITEM_ComboBox, 38008), SUCCESS);
    EXPECT_EQ(utf8(dgnhost_itemShownText(editor, DITEM_ComboBox, 38008)), "-1");
    EXPECT_EQ(dgnhost_reevaluateItem(editor, DITEM_ComboBox, 12345), ERROR);
}

TEST_F(ComboPicks, ReevaluatingTheFilterComboEnablesTheClearIconForAFilter)
{
    RawItemHdr* clear = dgnhost_findItem(editor, DITEM_PushButtonEx, 39167);
    ASSERT_NE(clear, nullptr);
    struct Case
    {
        const char* filter;
        bool enabled;
    };
    for (const Case& c : {Case{"Ker", true}, Case{"", false}, Case{"L", true}}) {
        std::strcpy(gSettings.dialog.fte.stringFilter.cStringFilterA, c.filter);
        ASSERT_EQ(dgnhost_reevaluateItem(editor, DITEM_ComboBox, 38129), SUCCESS);
        EXPECT_EQ(clear->enabled, c.enabled) << c.filter;
    }
}
}  // namespace
