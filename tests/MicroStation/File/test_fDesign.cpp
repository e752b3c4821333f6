// Features from design files, cell libraries and DGN libraries.
#include <gtest/gtest.h>

#include "importFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fDesign.h"
#include "feature.h"
#include "featureTable.h"
#include "file.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The id of the dialog that the scripted answers below are addressed to. The options, the names
// and the question about a library's path are all answered through it.
constexpr int RADIO_BOX = 59001;

// The common start of the design files used here. It stops before the closing "end" line so that a
// test can add its elements first. The elements name their level by number: lv=65 is "EDGE" and
// lv=66 is "KERB".
const char* kHeader = "dgnhost design file 1\n"
                      "model 0 \"Default\" type=design 3d=0\n"
                      "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                      "level 64 \"Default\" code=0\n"
                      "level 65 \"EDGE\" code=1\n"
                      "level 66 \"KERB\" code=2\n";

// Runs imports against an empty design file and a fresh feature table. The resource file is opened
// once for the whole suite, while settings, dialogs and the temporary folder are new for each
// test.
struct DesignImport : ::testing::Test
{
    // Static because the suite's set-up and tear-down are static functions that run without a
    // fixture object.
    static RscFileHandle rsc;
    testSupport::TempDir dir{"designimport"};

    // A fatal failure inside a helper function ends just that helper. The macro turns it into a
    // failure of the suite's set-up as well.
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(importFixture::openResources(rsc)); }
    static void TearDownTestSuite() { importFixture::closeResources(rsc); }
    void SetUp() override
    {
        // The order matters: old state goes first, then the active design file is loaded, then the
        // login provides the feature table. The element type is chosen last, so the steps before
        // it cannot overwrite it.
        reset();
        ASSERT_EQ(dgnhost_loadDesignText((std::string(kHeader) + "end\n").c_str(), nullptr), 0);
        importFixture::loginWithTable();
        // The import is limited to this element type. DrawingScaleDecidesWhatIsAlreadyMatched puts
        // 17 in the same place to take texts instead.
        gSettings.locateElementTypes[0] = 3;  // lines
    }
    void TearDown() override
    {
        reset();
        // Deleted after all tests, including those that did not define it, so a cell path from one
        // test cannot decide how the next one shortens its library names.
        mdlSystem_deleteCfgVar(u"MS_CELL");
        dgnhost_resetActiveModel();
    }
    static void reset()
    {
        // The qualified name is necessary: a plain reset() would call this function again without
        // end.
        importFixture::reset();
        dgnhost_clearFileDialogs();
    }
    // Writes a file into this test's folder and returns its full path in UTF-16, the form the
    // key-ins and readers take.
    std::u16string write(const std::string& text, const std::string& name)
    {
        return wide(importFixture::writeFile(dir.path(), name, text).string());
    }
    // Counts the top level of the table and does not look inside groups: a group with two features
    // counts as one. It needs the table made by loginWithTable, since the root is used without a
    // test for null.
    static int count()
    {
        int n = 0;
        for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
            ++n;
        return n;
    }
    // Joins the names of f and the siblings after it with commas, so one comparison checks both
    // number and order. A null f gives an empty string. Children are not included.
    static std::string names(const TLLIB_SYMBOLOGYFEATURE* f)
    {
        std::string out;
        for (; f; f = f->next)
            out += std::string(out.empty() ? "" : ",") + f->settings.name;
        return out;
    }
    // A cell library in the host's text form with cells A (description D) and B.
    std::u16string cellLibrary(const std::string& name)
    {
        // Models 1 and 2 differ on purpose. A has a description and no cell type; B has the type
        // "point" and no description. The tests use this for the graphic cell flag and for names
        // with and without a description.
        return write("dgnhost design file 1\nfile kind=cell\n"
                     "model 0 \"Default\" type=design 3d=0\n"
                     "model 1 \"A\" type=cell 3d=0 desc=D\n"
                     "model 2 \"B\" type=cell 3d=0 p.celltype=point\n"
                     "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                     "end\n",
                     name);
    }
};
RscFileHandle DesignImport::rsc = nullptr;
}  // namespace

TEST_F(DesignImport, OneFeaturePerSymbologyAndNoneTheSecondTime)
{
    std::string text = kHeader;
    const char* symbologies[] = {"lv=65 co=3", "lv=65 co=4", "lv=66 co=3"};
    // i % 3 spreads the 100 lines over the three symbologies: 34 use the first and 33 each of the
    // others. The end point differs from line to line, so the lines are alike in symbology and not
    // in geometry.
    for (int i = 0; i < 100; ++i)
        text +=
            std::string("el type=line ") + symbologies[i % 3] + " start=0,0,0 end=" + std::to_string(10 + i) + ",0,0\n";
    std::u16string file = write(text + "end\n", "survey.dgn");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DESIGN, file.c_str()), 0);
    EXPECT_EQ(count(), 3);
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DESIGN, file.c_str()), 0);
    // The second run finds the three symbologies in the table made by the first, so the count
    // stays at 3 instead of rising to 6.
    EXPECT_EQ(count(), 3);
}

TEST_F(DesignImport, DrawingsOfOtherProductsAreRefused)
{
    // The file has the right opening letters of a drawing and then 200 zero bytes. The string is
    // built from a count because a literal would end at its first zero when converted.
    std::u16string file = write(std::string("AC1027") + std::string(200, '\0'), "plan.dwg");
    EXPECT_EQ(fDesign_readDesignFile(&gSettings, file.c_str()), 0x8000);
    // An ASSERT, since the next line reads box 0 and needs it to exist.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "ERROR: '" + utf8(file) + "' is not a valid MicroStation design file.");
    EXPECT_EQ(count(), 0);
}

TEST_F(DesignImport, CellsPerCellWithTheirNames)
{
    std::u16string library = cellLibrary("doors.cel");
    // The reader is called directly, so no dialogs are involved and the naming rule comes in as an
    // argument. This one names the features after the cells.
    ASSERT_EQ(fDesign_readCellLibrary(&gSettings, library.c_str(), 0, -1, false, FDESIGN_NAME_CELL, false), 0);
    EXPECT_EQ(names(gSettings.featureTableRoot->firstChild), "A,B");
    const TLLIB_SYMBOLOGYFEATURE* a = gSettings.featureTableRoot->firstChild;
    EXPECT_STREQ(a->settings.symbology.cellName, "A");
    EXPECT_EQ(a->settings.cellNameToggle, 1);
    // A has no cell type in the library and counts as a graphic cell, while B, of type "point",
    // does not.
    EXPECT_EQ(a->settings.symbology.isGraphicCell, 1u);
    EXPECT_EQ(a->next->settings.symbology.isGraphicCell, 0u);
    // The second read starts with an empty table, so the names checked below come from it alone.
    // From here on the pointer a is no longer valid.
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Roads");
    ASSERT_EQ(fDesign_readCellLibrary(&gSettings, library.c_str(), 0, -1, false, FDESIGN_NAME_CELL_DESCRIPTION, false),
              0);
    // With the description in the name, A becomes "A: D". B has no description and stays "B",
    // without a colon.
    EXPECT_EQ(names(gSettings.featureTableRoot->firstChild), "A: D,B");
}

TEST_F(DesignImport, OneFeaturePerLibraryNamedAlongTheCellPath)
{
    std::u16string library = cellLibrary("cells/doors.cel");
    // The library lies inside the folder named by MS_CELL, so its path can be cut to "doors.cel"
    // without asking the user. The two tests after this one place their libraries outside it.
    mdlSystem_defineCfgVar(u"MS_CELL", wide((dir / "cells").string() + "/").c_str(), CFGLEVEL_User);
    // Answers and button presses are queued before the key-in, because the dialogs open and close
    // inside file_runKeyin and the test gets no turn in between.
    dgnhost_queueFileDialogAnswer(library.c_str());
    // Per library, matching the library's name; default names.
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_ToggleButton, 59600, u"1");
    // Two presses for two dialogs with the same id: the first accepts the choice of one feature
    // per library, the second accepts the default names.
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    // The empty file name makes the key-in ask for the libraries through the file dialog, which
    // takes the answer queued above.
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CELLS, u""), 0);
    ASSERT_EQ(count(), 1);
    const TLLIB_SYMBOLOGYDIALOG& s = gSettings.featureTableRoot->firstChild->settings;
    EXPECT_STREQ(s.symbology.cellLibrary, "doors.cel");
    EXPECT_EQ(s.cellLibraryToggle, 1);
    EXPECT_EQ(dgnhost_getFileDialog(0)->kind, FILEDIALOG_KIND_MULTIPLE);
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->label), "Cell Libraries");
}

TEST_F(DesignImport, ShortenedNameQuestionNotShownAgain)
{
    // The folder "elsewhere" is not on the MS_CELL path, so the import has to ask whether the
    // library name may be shortened.
    std::u16string first = cellLibrary("elsewhere/a.cel");
    std::u16string second = cellLibrary("elsewhere/b.cel");
    mdlSystem_defineCfgVar(u"MS_CELL", wide((dir / "cells").string() + "/").c_str(), CFGLEVEL_User);
    // One answer from the multiple file dialog carries both paths, separated by "|".
    dgnhost_queueFileDialogAnswer((first + u"|" + second).c_str());
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    // The question for the first library: shortened, and not again.
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CELLS, u""), 0);
    // No action may be left over. Had the question not been asked, its three scripted actions
    // would still be waiting here.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(gSettings.featureTableRoot->firstChild->settings.symbology.cellLibrary, "a.cel");
    // The second library was shortened too, although the script held one answer to the question:
    // the import used the remembered one.
    EXPECT_STREQ(gSettings.featureTableRoot->firstChild->next->settings.symbology.cellLibrary, "b.cel");
}

// "Do not show me again." keeps the answer given with it for the rest of the
// import: after the full path every later library keeps its full path too.
// The next import asks again.
TEST_F(DesignImport, TheRememberedAnswerIsTheOneGivenAndOnlyForThisImport)
{
    std::u16string first = cellLibrary("elsewhere/a.cel");
    std::u16string second = cellLibrary("elsewhere/b.cel");
    std::u16string third = cellLibrary("elsewhere/c.cel");
    mdlSystem_defineCfgVar(u"MS_CELL", wide((dir / "cells").string() + "/").c_str(), CFGLEVEL_User);
    // Queues the answers for the options and names dialogs, which come before the question about
    // the path. Scripted actions are used up in order, so this must be called before the answer to
    // that question is queued.
    auto perLibrary = [] {
        dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
        dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
        dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    };
    dgnhost_queueFileDialogAnswer((first + u"|" + second).c_str());
    perLibrary();
    // The full path, and not again.
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CELLS, u""), 0);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    ASSERT_EQ(count(), 2);
    // Item 59401 was chosen in the question this time, and the full path is stored for both
    // libraries. In the test before, item 59400 gave the short name.
    EXPECT_EQ(utf8(first), gSettings.featureTableRoot->firstChild->settings.symbology.cellLibrary);
    EXPECT_EQ(utf8(second), gSettings.featureTableRoot->firstChild->next->settings.symbology.cellLibrary);

    // The next import asks again.
    dgnhost_queueFileDialogAnswer(third.c_str());
    perLibrary();
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CELLS, u""), 0);
    // This is the check that the import asked again. If the answer had been carried over from the
    // first import, the two actions scripted for the question would still be pending.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(utf8(third), gSettings.featureTableRoot->firstChild->next->next->settings.symbology.cellLibrary);
}

TEST_F(DesignImport, DgnLibraryLevelsAsAGroup)
{
    std::u16string library = write("dgnhost design file 1\n"
                                   "model 0 \"Default\" type=design 3d=0\n"
                                   "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                   "level 70 \"L1\" code=5\n"
                                   "level 71 \"L2\" code=6\n"
                                   "end\n",
                                   "standards.dgnlib");
    // The braces set all options to zero, and the test then switches on the ones it needs. They
    // are handed to the reader directly; the next test takes the same options from gSettings
    // through the dialog.
    IMPORT_DIALOG_SETTINGS options{};
    options.dgnlib.iDefaultFeatureName = 1;
    options.dgnlib.iDefaultFeatureType = FEATURE_TYPE_LINEAR;
    ASSERT_EQ(fDesign_readDgnLibraryLevelsV(nullptr, library.c_str(), 0, &gSettings, 0, &options), 0);
    const TLLIB_SYMBOLOGYFEATURE* group = gSettings.featureTableRoot->firstChild;
    ASSERT_NE(group, nullptr);
    // The group takes the library's file name without its extension, and the features in it take
    // the names of the levels.
    EXPECT_STREQ(group->settings.name, "standards");
    EXPECT_TRUE(feature_isGroup(group));
    EXPECT_EQ(names(group->firstChild), "L1,L2");
    EXPECT_EQ(group->firstChild->settings.levelToggle, 1);
    // A second read: the levels are matched already.
    ASSERT_EQ(fDesign_readDgnLibraryLevelsV(nullptr, library.c_str(), 0, &gSettings, 0, &options), 0);
    // The second read still adds a group after the first one, but puts nothing in it, as features
    // for both levels exist.
    EXPECT_EQ(group->next->firstChild, nullptr);
}

TEST_F(DesignImport, DgnLibraryKeyinWithItsOptionsDialog)
{
    std::u16string library = write("dgnhost design file 1\n"
                                   "model 0 \"Default\" type=design 3d=0\n"
                                   "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                   "level 70 \"L1\" code=5\n"
                                   "level 71 \"L2\" code=6\n"
                                   "end\n",
                                   "site.dgnlib");
    // These are the values the options dialog starts from. The script changes none of them and
    // just presses a button.
    gSettings.dialog.importDialog.dgnlib.iDefaultFeatureName = 1;
    gSettings.dialog.importDialog.dgnlib.iDefaultFeatureType = FEATURE_TYPE_LINEAR;
    gSettings.dialog.importDialog.dgnlib.biByLevelColour = 1;
    // Button 38043 accepts the dialog. It must be queued before the key-in that opens it.
    dgnhost_scriptPressButton(115, DITEM_PushButton, 38043);
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DGNLIBS, library.c_str()), 0);
    const TLLIB_SYMBOLOGYFEATURE* group = gSettings.featureTableRoot->firstChild;
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->settings.name, "site");
    EXPECT_EQ(names(group->firstChild), "L1,L2");
    // The features' selection marks are cleared after the import.
    EXPECT_EQ(group->firstChild->flags & FEATURE_FLAG_SELECTED, 0u);
    // With by-level colour the feature stores -1 in an unsigned field, so the expected value needs
    // the cast: it is 4294967295.
    EXPECT_EQ(group->firstChild->settings.symbology.colour, static_cast<uint32_t>(-1));
    EXPECT_EQ(group->firstChild->settings.colourToggle, 1);
    // Cancel in the options dialog imports nothing.
    dgnhost_scriptPressButton(115, DITEM_PushButton, 38044);
    // Cancel is reported as 0x8000 and not as success. Unlike a second read of the same library,
    // it leaves not even an empty group behind.
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_DGNLIBS, library.c_str()), 0x8000);
    EXPECT_EQ(group->next, nullptr);
}

// Under the drawing scale a text twice the size of a loaded feature's is
// that feature; a text the loaded features do not match becomes a feature
// of its size before the scale.
TEST_F(DesignImport, DrawingScaleDecidesWhatIsAlreadyMatched)
{
    gSettings.locateElementTypes[0] = 17;  // texts
    // Makes a design file with one text, using the same size for width and height. Level, colour
    // and font are the same in both files, so the size alone decides whether a text matches.
    auto textFile = [&](const char* size, const char* name) {
        return write(std::string(kHeader) + "el type=text lv=65 co=3 font=1 origin=0,0,0 lm=" + size + " hm=" + size +
                         " text=\"A\"\nend\n",
                     name);
    };
    std::u16string small = textFile("2000", "small.dgn");
    std::u16string large = textFile("4000", "large.dgn");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DESIGN, small.c_str()), 0);
    ASSERT_EQ(count(), 1);
    const TLLIB_SYMBOLOGYFEATURE* first = gSettings.featureTableRoot->firstChild;
    // The feature may lie inside a group, so this goes down to the first entry that is not one. It
    // can end at null if the groups are empty, hence the ASSERT after it.
    while (first && feature_isGroup(first))
        first = first->firstChild;
    ASSERT_NE(first, nullptr);
    // Copied as a number, since the later imports are judged against the height the first one
    // gave.
    double height = first->settings.symbology.textHeight;
    ASSERT_GT(height, 0);

    gSettings.UseScale = 1;
    gSettings.ActiveScale = 2;
    // At scale 2 the text of 4000 counts as 4000 / 2 = 2000, the size of the first feature, so
    // nothing is added.
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DESIGN, large.c_str()), 0);
    EXPECT_EQ(count(), 1);
    // The same file that made the first feature no longer matches it: 2000 / 2 = 1000 is a size
    // the table does not have, so a second feature appears.
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_DESIGN, small.c_str()), 0);
    ASSERT_EQ(count(), 2);
    std::vector<double> heights;
    // A lambda cannot call itself by name, so it is held in a std::function and captures that
    // variable by reference.
    std::function<void(const TLLIB_SYMBOLOGYFEATURE*)> walk = [&](const TLLIB_SYMBOLOGYFEATURE* f) {
        for (; f; f = f->next) {
            if (!feature_isGroup(f))
                heights.push_back(f->settings.symbology.textHeight);
            walk(f->firstChild);
        }
    };
    walk(gSettings.featureTableRoot->firstChild);
    // The vectors are compared for exact equality, which is fine here because halving a
    // floating-point number of this size loses no digits. The order also shows that the new
    // feature comes after the old one.
    EXPECT_EQ(heights, (std::vector<double>{height, height / 2}));
}
