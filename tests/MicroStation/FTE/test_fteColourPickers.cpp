// The colour pickers of the feature table editor and of its option dialogs
// show the selected feature's colour, and keep showing it when the dialog
// synchronises its items again or another feature is selected; the stored
// colours (-1 by level, -2 by cell, 0 to 255) stay as they are.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <string>

#include "fteHooksPickers.h"
#include "msDialogDriver.h"
#include "tlComboBox.h"

namespace {
using testSupport::utf8;

struct ColourPickers : FteEditorFixture
{
    // What the picker shows: its text and the text of its chosen entry.
    static std::string shown(MSDialog* dialog, int itemId)
    {
        RawItemHdr* combo = fteHooks_findItem(dialog, DITEM_ComboBox, itemId);
        if (!combo)
            return "<no picker>";
        TChar entry[TLCOMBOBOX_TEXT_SIZE] = {};
        if (tlComboBox_getDisplayText(combo, entry, 0) != TLLIB_SUCCESS)
            return utf8(combo->shownText.c_str()) + " | <no entry>";
        return utf8(combo->shownText.c_str()) + " | " + utf8(entry);
    }
};

// Rows 1 Kerbs, 2 Lane, 3 Verge: a fixed colour, by level, by cell.
struct EditorCase
{
    int row;
    UInt32 colour;
    const char* shown;
};
const EditorCase kEditorCases[] = {
    {1, 4, "4 | 4"},
    {2, UInt32(-1), "-1 | ByLevel"},
    {3, UInt32(-2), "-2 | ByCell"},
};

TEST_F(ColourPickers, TheEditorsPickerKeepsTheFeaturesColourWhenItSynchronises)
{
    for (const EditorCase& c : kEditorCases) {
        feature(c.row)->settings.colourToggle = 1;
        feature(c.row)->settings.symbology.colour = c.colour;
    }
    for (const EditorCase& c : kEditorCases) {
        select(c.row);
        EXPECT_EQ(shown(editor, 38008), c.shown) << c.row;
        ASSERT_EQ(mdlDialog_itemsSynch(editor), SUCCESS);
        EXPECT_EQ(shown(editor, 38008), c.shown) << c.row;
        EXPECT_EQ(feature(c.row)->settings.symbology.colour, c.colour) << c.row;
        EXPECT_EQ(symbologyDialog.symbology.colour, c.colour) << c.row;
    }
}

// Switching back and forth shows each feature's own colour, also one the
// user picked a moment ago: no picker keeps the colour of the feature
// shown before.
TEST_F(ColourPickers, SwitchingFeaturesShowsEachFeaturesOwnColour)
{
    for (const EditorCase& c : kEditorCases) {
        feature(c.row)->settings.colourToggle = 1;
        feature(c.row)->settings.symbology.colour = c.colour;
    }
    select(1);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(editor, 38008, 2 + 7), SUCCESS);  // after ByLevel and ByCell: 7
    EXPECT_EQ(feature(1)->settings.symbology.colour, 7u);
    select(2);
    EXPECT_EQ(shown(editor, 38008), "-1 | ByLevel");
    select(3);
    EXPECT_EQ(shown(editor, 38008), "-2 | ByCell");
    select(1);
    EXPECT_EQ(shown(editor, 38008), "7 | 7");
    EXPECT_EQ(feature(2)->settings.symbology.colour, UInt32(-1));
    EXPECT_EQ(feature(3)->settings.symbology.colour, UInt32(-2));
}

// An option dialog's colour picker: the feature type that opens the dialog,
// the picker, the check that shows it and the colour it stands for.
struct OptionCase
{
    int featureType;
    int item;
    void (*check)(TLLIB_SYMBOLOGYDIALOG&);
    uint32_t ELEMENT_SYMBOLOGY::*colour;
};
const OptionCase kOptionCases[] = {
    {FEATURE_TYPE_HATCH, 38123, [](TLLIB_SYMBOLOGYDIALOG& s) { s.hatchColourToggle = 1; },
     &ELEMENT_SYMBOLOGY::hatchColour},
    {FEATURE_TYPE_DIMENSION, 38025, [](TLLIB_SYMBOLOGYDIALOG& s) { s.dimTextColourToggle = 1; },
     &ELEMENT_SYMBOLOGY::dimTextColour},
};

TEST_F(ColourPickers, AnOptionDialogsPickerKeepsTheFeaturesColour)
{
    for (const OptionCase& c : kOptionCases) {
        const UInt32 colours[] = {12, UInt32(-1), UInt32(-2)};
        for (int row = 1; row <= 3; ++row) {
            feature(row)->settings.featureType = c.featureType;
            c.check(feature(row)->settings);
            feature(row)->settings.symbology.*(c.colour) = colours[row - 1];
        }
        MSDialog* options = openOptions(1);
        ASSERT_NE(options, nullptr) << c.item;
        EXPECT_EQ(shown(options, c.item), "12 | 12") << c.item << " as the dialog opens";
        // The dialog stays open while the features of its type are selected.
        for (int row : {2, 3, 1}) {
            select(row);
            ASSERT_EQ(fteDialog_getFeatureOptions(nullptr), options) << c.item;
            const std::string expected[] = {"12 | 12", "-1 | ByLevel", "-2 | ByCell"};
            EXPECT_EQ(shown(options, c.item), expected[row - 1]) << c.item << " row " << row;
            ASSERT_EQ(mdlDialog_itemsSynch(options), SUCCESS);
            EXPECT_EQ(shown(options, c.item), expected[row - 1]) << c.item << " row " << row;
            EXPECT_EQ(feature(row)->settings.symbology.*(c.colour), colours[row - 1]) << c.item;
        }
        mdlDialog_close(options);
    }
}
}  // namespace
