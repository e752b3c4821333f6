// The change-criteria dialog: the editor's pages by feature type with the
// caller's title and message, the settings copied back on OK, and the
// editor's own record edited in place.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>

#include "conformChangeCriteria.h"
#include "featureTypes.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "msWindow.h"

namespace {

// Opens the change-criteria editor from the real resource file, with its answers scripted
// beforehand, and checks what it showed and returned. The suite opens the resource file and
// publishes the hooks once; each test starts with no scripted dialogs and with both its own record
// and the global symbologyDialog zeroed. inspect() queues a look at the dialog that fills a Shown
// while the modal call runs, so it has to be queued before conformChangeCriteria_getSymbology is
// called.
struct ChangeCriteria : ::testing::Test
{
    static inline RscFileHandle rsc = nullptr;
    TLLIB_SYMBOLOGYDIALOG settings{};

    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        mainHooks_publishHooks();
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        dgnhost_resetDialogs();
        std::memset(&settings, 0, sizeof settings);
        // The editor works on this global record, so values left by one test would otherwise show
        // up in the next.
        std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
    }
    void TearDown() override { dgnhost_resetDialogs(); }

    // What the open dialog shows: its title, message, pages and page.
    struct Shown
    {
        std::u16string title, message;
        // -1 is a value no case expects, so a dialog that never opened cannot pass for one with no
        // pages.
        int pages = -1, page = -1;
    };
    // The lambda keeps a reference to shown, which therefore has to outlive the editor call that
    // follows.
    static void inspect(Shown& shown)
    {
        dgnhost_scriptInspect(CONFORMCHANGECRITERIA_DIALOG, [&shown](MSDialog* db) {
            WChar title[128] = {};
            mdlWindow_titleGet(title, 128, db);
            shown.title = title;
            shown.message = dgnhost_itemShownText(db, DITEM_MLText, CONFORMCHANGECRITERIA_MESSAGE);
            RawItemHdr* list = dgnhost_findItem(db, DITEM_TabPageList, CONFORMCHANGECRITERIA_PAGES);
            shown.pages = mdlDialog_tabPageListGetNPages(list);
            shown.page = static_cast<int>(list->value.GetLong());
        });
    }
};

TEST_F(ChangeCriteria, TheFeatureTypeChoosesThePagesAndOKCopiesTheSettingsBack)
{
    struct Case
    {
        int type;
        int pages, page;
    };
    // The expected page is the last one, counted from 0: 7 pages give page 6. With no pages the
    // value is 0.
    const Case cases[] = {{FEATURE_TYPE_CELL, 3, 2},      {FEATURE_TYPE_LINEAR, 3, 2},    {FEATURE_TYPE_TEXT, 2, 1},
                          {FEATURE_TYPE_DIMENSION, 7, 6}, {FEATURE_TYPE_NOTE, 7, 6},      {FEATURE_TYPE_HATCH, 2, 1},
                          {FEATURE_TYPE_ELEMENT, 0, 0},   {FEATURE_TYPE_SEPARATOR, 0, 0}, {FEATURE_TYPE_ANY, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        settings.featureType = c.type;
        std::strcpy(settings.name, "Kerb");
        Shown shown;
        inspect(shown);
        dgnhost_scriptPressButton(CONFORMCHANGECRITERIA_DIALOG, DITEM_PushButton, 42325);
        EXPECT_EQ(conformChangeCriteria_getSymbology(&settings, u"Confirm the new feature symbology",
                                                     u"Confirm the symbology of the new feature to be suggested as "
                                                     u"an addition to the CAD standard."),
                  0);
        EXPECT_EQ(shown.title, u"Confirm the new feature symbology");
        EXPECT_EQ(shown.message, u"Confirm the symbology of the new feature to be suggested as an addition to the "
                                 u"CAD standard.");
        EXPECT_EQ(shown.pages, c.pages);
        EXPECT_EQ(shown.page, c.page);
        // The record has gone through the editor and back; name and type must come out as they
        // went in.
        EXPECT_STREQ(settings.name, "Kerb");
        EXPECT_EQ(settings.featureType, c.type);
    }
}

TEST_F(ChangeCriteria, CancelAndTheEditorsOwnRecordGiveNoResult)
{
    settings.featureType = FEATURE_TYPE_TEXT;
    std::strcpy(settings.name, "Label");
    dgnhost_scriptPressButton(CONFORMCHANGECRITERIA_DIALOG, DITEM_PushButton, 42326);
    EXPECT_EQ(conformChangeCriteria_getSymbology(&settings, u"T", u"M"), 0x8000);

    // The editor's record is shown and edited in place; the result says
    // nothing was copied.
    symbologyDialog.featureType = FEATURE_TYPE_CELL;
    Shown shown;
    inspect(shown);
    dgnhost_scriptPressButton(CONFORMCHANGECRITERIA_DIALOG, DITEM_PushButton, 42325);
    // The same button gave 0 for a separate record. Here source and target are the same record, so
    // the result is 0x8000 although the dialog was shown with the cell's three pages.
    EXPECT_EQ(conformChangeCriteria_getSymbology(&symbologyDialog, u"T", u"M"), 0x8000);
    EXPECT_EQ(shown.pages, 3);
    // A null record gives the same result, and no dialog answer is scripted for this call.
    EXPECT_EQ(conformChangeCriteria_getSymbology(nullptr, u"T", u"M"), 0x8000);
}

}  // namespace
