// The line-style combo boxes of the library show a level's style through the
// symbology layer once the plug-in has started.
#include <gtest/gtest.h>

#include <string>

#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"
#include "tlComboBox.h"

// Starts the plug-in on a small design file, opens a dialog with one combo box and fills its list
// for two levels in turn, comparing the text of the first row each time. MdlMain has to run before
// the list is filled, because the level's style text is available only once the plug-in has
// started. The calls after the loop undo state that would outlive the test.
extern "C" int MdlMain(int argc, char** argv);

TEST(ComboBoxLevelStyle, ByLevelEntryShowsTheLevelsStyle)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "level 65 \"Walls\" code=1 style=2\n"
                                     "level 66 \"Doors\" code=7 style=12\n"
                                     "linestyle 12 \"DashDot\"\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    ASSERT_EQ(MdlMain(0, nullptr), 0);
    DialogItemDefinition items[] = {{DITEM_ComboBox, 1, nullptr, nullptr, 10, 10, 80, 12, 0, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(38420, u"Styles", items, 1), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38420);
    ASSERT_NE(db, nullptr);
    RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, 1);
    struct Case
    {
        // Style 2 has no linestyle entry in the design text, so its number appears in brackets;
        // style 12 is named DashDot there, so the name appears instead.
        UInt32 level;
        const char16_t* first;
    } cases[] = {{65, u"(2) ByLevel"}, {66, u"DashDot  ByLevel"}};
    for (const Case& c : cases) {
        ASSERT_EQ(
            tlComboBox_setListModel(db, combo, mdlModelRef_getActive(), TLCOMBOBOX_KIND_LineStyles, true, 1, &c.level),
            0);
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(mdlDialog_comboBoxGetListModelP(combo), 0, 0), &text);
        EXPECT_EQ(std::u16string(text), c.first);
    }
    tlComboBox_setListModel(db, combo, mdlModelRef_getActive(), 0, false, 1, nullptr);
    // The function is not tied to the dialog, so it is cleared separately from the dialog reset.
    tlComboBox_setLevelStyleTextFunction(nullptr);
    dgnhost_resetDialogs();
    dgnhost_resetActiveModel();
}
