// The editor's kept key-in numbers that do nothing: typed by their words
// they run, and the settings, the edited feature, the tree and the screen
// stay as they were.
#include "testFteFixture.h"

#include <memory>

#include "featureListBox.h"
#include "mainUtility.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlParse.h"
#include "msDialogDriver.h"

namespace {
using testSupport::utf8;

// Adds the plug-in's command table to the editor fixture, so that typed words are resolved to
// command numbers and run as a user's key-in would be.
struct NoOperation : FteEditorFixture
{
    void SetUp() override
    {
        // The base fixture comes first, because it supplies the rsc handle from which the command
        // table is loaded.
        FteEditorFixture::SetUp();
        ASSERT_EQ(SUCCESS, mdlSystem_registerCommandNumbers(mainUtility_commandTable()));
        ASSERT_EQ(SUCCESS, mdlParse_loadCommandTable(rsc, "TRELVAMOND"));
    }
    void TearDown() override
    {
        // Undone in reverse order: the commands go before the base fixture takes down what they
        // were loaded from.
        dgnhost_resetCommands();
        FteEditorFixture::TearDown();
    }
    // The table's rows (the root, then its features) as "name flags" lines.
    std::string tree() const
    {
        // The flags are included so that a changed row state shows up even when the names stay the
        // same. Just the root and its direct children are listed.
        std::string rows = std::string(root->settings.name) + " " + std::to_string(root->flags) + "\n";
        for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
            rows += std::string(f->settings.name) + " " + std::to_string(f->flags) + "\n";
        return rows;
    }
};

TEST_F(NoOperation, EachKeyinRunsAndChangesNothing)
{
    struct Case
    {
        const char16_t* words;
        UInt32 command;
    };
    // The cases also cover lower-case words and a trailing argument, neither of which may keep the
    // command from being found.
    const Case cases[] = {
        {u"TRELVAMOND FTE NOOP1", 0x03102900},
        {u"trelvamond fte noop2", 0x03102b00},
        {u"TRELVAMOND FTE NOOP3 some argument", 0x03102c00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.words));
        // The copies are taken anew for each case, so a difference points to the key-in that
        // caused it.
        auto settings = std::make_unique<DICTIONARY_SETTINGS>(gSettings);
        auto edited = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(symbologyDialog);
        const std::string rowsBefore = tree();
        const int boxes = dgnhost_messageBoxCount();
        const int runs = dgnhost_commandRunCount();

        EXPECT_EQ(dgnhost_runKeyinCommand(c.words), 0);

        ASSERT_EQ(dgnhost_commandRunCount(), runs + 1);
        // The count before the run is the index of the new record, which the ASSERT above has
        // shown to exist.
        const CommandRunRecord* run = dgnhost_getCommandRun(runs);
        // The mask keeps the low 32 bits, the width of the expected number.
        EXPECT_EQ(run->commandNumber & 0xffffffffu, c.command);
        EXPECT_TRUE(run->ran);
        EXPECT_EQ(std::memcmp(settings.get(), &gSettings, sizeof gSettings), 0);
        EXPECT_EQ(std::memcmp(edited.get(), &symbologyDialog, sizeof symbologyDialog), 0);
        EXPECT_EQ(tree(), rowsBefore);
        EXPECT_FALSE(featureTable_areAnyModified(gSettings.featureTableInfoList));
        EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
        EXPECT_EQ(fteDialog_getDBP(), editor);
    }
}
}  // namespace
