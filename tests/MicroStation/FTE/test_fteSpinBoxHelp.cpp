// The focus help of the option dialogs' spin boxes: each shows its own text,
// and the second look-up as a push button of the same id adds nothing.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "fteOptsHook.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "tlDialog.h"

namespace {

using testSupport::utf8;

constexpr int SPIN_DIALOG = 993;

struct SpinBoxHelp : ::testing::Test
{
    RscFileHandle rsc = nullptr;
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        const DialogItemDefinition items[] = {
            {DITEM_MLText, FTEOPTSHOOK_HELP_ITEM, nullptr, nullptr, 5, 5, 300, 40, 0, 0, 0}};
        ASSERT_EQ(dgnhost_defineDialog(SPIN_DIALOG, u"Options", items, 1), SUCCESS);
        dialog = mdlDialog_open(nullptr, SPIN_DIALOG);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
    }
    std::string focus(int type, int id)
    {
        tlDialog_setMLText(dialog, FTEOPTSHOOK_HELP_ITEM, u"untouched");
        EXPECT_EQ(fteOptsHook_showFocusHelp(dialog, type, id), 0);
        TChar text[4096] = {};
        tlDialog_getMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text, 4096);
        return utf8(text);
    }
};

}  // namespace

TEST_F(SpinBoxHelp, EachSpinBoxShowsItsOwnTextAndNothingMore)
{
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {38659, "This spin box defines the key-in line after which the generated placement key-ins are put."},
        {38660, "Defines the element class that the feature must match"},
        {38661, "Defines the graphic group that the feature must match"},
        {38662, "This spin box moves between the rows of the user data words."},
        {38663, "Defines the tag count that the feature must match"},
        {38665, "Defines the user data length that the feature must match"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(focus(DITEM_SpinBox, c.id), c.text) << c.id;
        // The same id as a push button has no row of its own.
        EXPECT_EQ(focus(DITEM_PushButton, c.id), "untouched") << c.id;
    }
    // A spin box the table does not name is passed on quietly.
    EXPECT_EQ(focus(DITEM_SpinBox, 38699), "untouched");
}
