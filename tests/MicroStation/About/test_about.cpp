// The about box's login line by the kind of login.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "about.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "testSupport.h"

namespace {
using testSupport::utf8;

// One dialog is opened once and its label is refreshed for four flag combinations, so a text left
// over from the previous row would show up as a mismatch. The second row sets both flags and still
// expects the datasource wording, which fixes that a database login takes precedence over a
// discipline login.
TEST(About, LoginLineByTheKindOfLogin)
{
    struct Case
    {
        bool database;
        bool discipline;
        std::string text;
    };
    std::strcpy(gSettings.User, "ann");
    std::strcpy(gSettings.cDatabaseNameA, "Standards");
    std::strcpy(gSettings.Discipline, "Roads");
    const Case cases[] = {
        {true, false, "Logged in as: 'ann'. Using datasource: 'Standards'."},
        {true, true, "Logged in as: 'ann'. Using datasource: 'Standards'."},
        {false, true, "Logged in as: 'ann' to discipline: 'Roads'."},
        {false, false, "<Not currently logged in>"},
    };
    constexpr int ABOUT_DIALOG = 990;
    // The dialog holds just the login label, the one item whose text the test reads back.
    const DialogItemDefinition items[] = {{DITEM_Label, ABOUT_ITEM_LOGIN, u"", nullptr, 5, 5, 200, 12, 0, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(ABOUT_DIALOG, u"About", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, ABOUT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        gSettings.biDatabaseLogin = c.database;
        gSettings.biDisciplineLogin = c.discipline;
        about_updateLoginText(dialog);
        EXPECT_EQ(utf8(dgnhost_findItem(dialog, DITEM_Label, ABOUT_ITEM_LOGIN)->label), c.text);
    }
    // The settings are global, so the flags are cleared for whatever test runs next in the
    // process.
    gSettings.biDatabaseLogin = gSettings.biDisciplineLogin = 0;
    dgnhost_resetDialogs();
}
}  // namespace
