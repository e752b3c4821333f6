/*
 * Checks how dialogs work when they are bound to structures, loaded from resource files and driven
 * by hooks. C structures are described field by field and published under a name, so that an
 * item's access string can reach a single field. Modal dialogs take their user actions from a
 * script queued beforehand, and the hooks log each message they receive. The remaining tests cover
 * resource files, unit conversion, multi-line text, list boxes, list models and string lists.
 * Types must be described before a variable of that type is published.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "mdlCExpression.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msResource.h"
#include "msResourceDriver.h"

namespace {

// The sample dialog's structure (resources/samples.rsc, dialog SAMPLE_DIALOG).
constexpr int SAMPLE_DIALOG = 9101;
// The innermost of three nested structures. Its fields are reached by paths such as
// dialog.conform.iScanType.
struct ConformSettings
{
    int iScanType;
    char bHighlight;
};
struct DialogSettings
{
    double scale;
    ConformSettings conform;
    // Fifteen characters and a terminator; longer input is cut to that.
    WChar cName[16];
    // Valid indexes are 0 to 3, a limit that the access string test probes with 4.
    int levels[4];
};
struct SampleSettings
{
    // Not described below, so no access string can reach this field.
    int version;
    DialogSettings dialog;
};

// Tells the host how the structures above are laid out. The order runs from the inside out,
// because a structure field is accepted only if its type is already described. Offsets come from
// offsetof, so moving a field needs no change here, but a new field stays unreachable until it is
// added.
void describeSampleTypes()
{
    mdlCExpression_typeDefine("SAMPLE_CONFORM", sizeof(ConformSettings));
    mdlCExpression_typeAddField("SAMPLE_CONFORM", "iScanType", PUBKIND_Int32, offsetof(ConformSettings, iScanType), 0,
                                nullptr, 0);
    mdlCExpression_typeAddField("SAMPLE_CONFORM", "bHighlight", PUBKIND_Char, offsetof(ConformSettings, bHighlight), 0,
                                nullptr, 0);
    mdlCExpression_typeDefine("SAMPLE_DIALOG", sizeof(DialogSettings));
    mdlCExpression_typeAddField("SAMPLE_DIALOG", "scale", PUBKIND_Double, offsetof(DialogSettings, scale), 0, nullptr,
                                0);
    mdlCExpression_typeAddField("SAMPLE_DIALOG", "conform", PUBKIND_Struct, offsetof(DialogSettings, conform), 0,
                                "SAMPLE_CONFORM", 0);
    // The number after the offset is the text capacity in characters, terminator included. The
    // other fields pass 0 there.
    mdlCExpression_typeAddField("SAMPLE_DIALOG", "cName", PUBKIND_WideText, offsetof(DialogSettings, cName), 16,
                                nullptr, 0);
    // The last argument is the number of elements. An array field must then be addressed with an
    // index.
    mdlCExpression_typeAddField("SAMPLE_DIALOG", "levels", PUBKIND_Int32, offsetof(DialogSettings, levels), 0, nullptr,
                                4);
    mdlCExpression_typeDefine("SAMPLE_SETTINGS", sizeof(SampleSettings));
    mdlCExpression_typeAddField("SAMPLE_SETTINGS", "dialog", PUBKIND_Struct, offsetof(SampleSettings, dialog), 0,
                                "SAMPLE_DIALOG", 0);
}

// Starts without dialogs and published names, and gives both back at the end together with
// resource files that the tests opened and did not close.
struct DialogManager : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetDialogs();
        msPublish_removeAll();
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_closeAllResourceFiles();
        msPublish_removeAll();
    }
    // A failed open is only noted here and the null handle is returned, so the caller has to
    // assert on it before going on.
    RscFileHandle openProjectResources()
    {
        RscFileHandle rsc = nullptr;
        EXPECT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        return rsc;
    }
};

// Writes a small file for a test and returns its path. A second call with the same name replaces
// the earlier text.
std::string writeTemp(const std::string& name, const std::string& text)
{
    // Static, so one folder is made at the first call and serves all later calls.
    static testSupport::TempDir folder("dialogManager");
    std::string path = folder.str() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed out.
    std::ofstream(path) << text;
    return path;
}

// Follows one value in both directions: what the user enters reaches the field at once, while a
// change made by code shows only after a synchronise.
TEST_F(DialogManager, SampleDialogBindsAFieldOfAPublishedStructure)
{
    RscFileHandle rsc = openProjectResources();
    ASSERT_NE(rsc, nullptr);
    describeSampleTypes();
    SampleSettings sample{};
    sample.dialog.conform.iScanType = 2;
    std::u16string name = u"Roads";
    std::copy(name.begin(), name.end() + 1, sample.dialog.cName);
    SymbolSet set = mdlCExpression_initializeSet(7, 0, 1);
    // The name given here is the first part of the access strings of the dialog's items, so it
    // must be published before the dialog opens and reads them.
    ASSERT_EQ(mdlCExpression_symbolPublish(set, "sample", "SAMPLE_SETTINGS", &sample), SUCCESS);

    MSDialog* db = mdlDialog_open(rsc, SAMPLE_DIALOG);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->title, u"Sample Settings");
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 2), u"2");
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 4), u"Roads");

    // The user types into the item: the field changes.
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_Text, 2, u"5"), SUCCESS);
    EXPECT_EQ(sample.dialog.conform.iScanType, 5);
    // The word is no number, so the write fails and the field keeps the 5.
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_Text, 2, u"five"), ERROR);
    EXPECT_EQ(sample.dialog.conform.iScanType, 5);
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_ToggleButton, 5, u"1"), SUCCESS);
    EXPECT_EQ(sample.dialog.conform.bHighlight, 1);
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_Text, 4, u"A name longer than sixteen"), SUCCESS);
    // Of the longer text the first fifteen characters remain, up to the t of "than".
    EXPECT_EQ(std::u16string(sample.dialog.cName), u"A name longer t");

    // The code changes the field: the item shows it after a synchronise.
    sample.dialog.conform.iScanType = 9;
    // The item keeps the text it last showed, so it still says 5 although the field already holds
    // 9.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 2), u"5");
    EXPECT_EQ(mdlDialog_itemsSynch(db), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 2), u"9");

    // OK closes the dialog (an action button without a hook).
    EXPECT_EQ(dgnhost_pressButton(db, DITEM_PushButton, 6), SUCCESS);
    EXPECT_EQ(mdlDialog_find(SAMPLE_DIALOG, nullptr), nullptr);
    // The symbol refers to a local structure, so it is withdrawn before the test returns and after
    // the dialog using it has closed.
    mdlCExpression_freeSet(set);
}

// An option button bound to a field its structure's description lacks
// refuses every value, as before; the host now records the item, so that
// the missing description is seen.
TEST_F(DialogManager, AnItemBoundToAFieldNotDescribedIsRecordedAndRefusesValues)
{
    describeSampleTypes();
    SampleSettings s{};
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSample", "SAMPLE_SETTINGS", &s), SUCCESS);
    constexpr int BOUND_DIALOG = 9190;
    // The first item resolves. The second names a member that the description lacks, three levels
    // down, and the third one directly under the published name.
    const DialogItemDefinition items[] = {
        {DITEM_OptionButton, 1, nullptr, "gSample.dialog.conform.iScanType", 5, 5, 80, 12, 0, 0, 0},
        {DITEM_OptionButton, 2, nullptr, "gSample.dialog.conform.iMode", 5, 20, 80, 12, 0, 0, 0},
        {DITEM_ToggleButton, 3, nullptr, "gSample.missing", 5, 35, 80, 12, 0, 0, 0},
    };
    ASSERT_EQ(dgnhost_defineDialog(BOUND_DIALOG, u"Bound", items, 3), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, BOUND_DIALOG);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_OptionButton, 1, u"3"), SUCCESS);
    EXPECT_EQ(s.dialog.conform.iScanType, 3);
    EXPECT_EQ(dgnhost_setItemValue(db, DITEM_OptionButton, 2, u"3"), ERROR);
    // An item that cannot be read shows an empty text; opening the dialog does not fail because of
    // it.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_OptionButton, 2), u"");
    // Each item once, with the dialog that holds it, though it was read and
    // written several times.
    mdlDialog_itemsSynch(db);
    const auto& unresolved = dgnhost_getUnresolvedAccessStrings();
    // Two entries for three items, as the first resolved. The failed write, the reads and the
    // synchronise did not add the same item again.
    ASSERT_EQ(unresolved.size(), 2u);
    EXPECT_EQ(unresolved[0].dialogId, BOUND_DIALOG);
    EXPECT_EQ(unresolved[0].itemType, DITEM_OptionButton);
    EXPECT_EQ(unresolved[0].itemId, 2);
    EXPECT_EQ(unresolved[0].access, "gSample.dialog.conform.iMode");
    EXPECT_EQ(unresolved[1].itemId, 3);
    EXPECT_EQ(unresolved[1].access, "gSample.missing");
    // Resetting the dialogs empties this list too, so one test's entries do not reach the next.
    dgnhost_resetDialogs();
    EXPECT_TRUE(dgnhost_getUnresolvedAccessStrings().empty());
}

TEST_F(DialogManager, AccessStringsResolveFieldsAndArrayElements)
{
    describeSampleTypes();
    SampleSettings s{};
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSample", "SAMPLE_SETTINGS", &s), SUCCESS);
    // Index 3 is the last of the four elements, the highest that must still work.
    EXPECT_EQ(mdlCExpression_setValue("gSample.dialog.levels[3]", MSValueDescr(static_cast<Int32>(12))), SUCCESS);
    EXPECT_EQ(s.dialog.levels[3], 12);
    EXPECT_EQ(mdlCExpression_setValue("gSample.dialog.scale", MSValueDescr(u"2.5")), SUCCESS);
    EXPECT_EQ(s.dialog.scale, 2.5);
    MSValueDescr v;
    EXPECT_EQ(mdlCExpression_getValue(v, "gSample.dialog.levels[3]"), SUCCESS);
    EXPECT_EQ(v.GetLong(), 12);
    // The strings fail for different reasons: an index one past the end, an array without an
    // index, a whole structure instead of a value, an undescribed field, a member of a plain
    // number, a name nobody published and an index that is no number.
    for (const char* bad : {"gSample.dialog.levels[4]", "gSample.dialog.levels", "gSample.dialog", "gSample.nothing",
                            "gSample.dialog.scale.x", "nobody.dialog", "gSample.dialog.levels[x]", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(mdlCExpression_getValue(v, bad), ERROR);
    }
    // Fields that do not fit their type are refused.
    EXPECT_EQ(
        mdlCExpression_typeAddField("SAMPLE_CONFORM", "tooFar", PUBKIND_Int64, sizeof(ConformSettings), 0, nullptr, 0),
        ERROR);
    // A structure field needs a type that has been described; so does the published symbol below.
    EXPECT_EQ(mdlCExpression_typeAddField("SAMPLE_CONFORM", "x", PUBKIND_Struct, 0, 0, "UNKNOWN", 0), ERROR);
    EXPECT_EQ(mdlCExpression_symbolPublish(nullptr, "x", "UNKNOWN", &s), ERROR);
}

// ---- hooks and messages ------------------------------------------------------------------

std::vector<std::string> s_log;

// Logs the type of each message sent to the dialog as a whole, in the form "dialog 4".
void logDialog(DialogMessage* m)
{
    s_log.push_back("dialog " + std::to_string(m->messageType));
    if (m->messageType == DIALOG_MESSAGE_CREATE)
        m->u.create.interests |= DIALOG_INTEREST_RESIZE;
    // Everything but creation and initialisation is handed back as not understood, so that logging
    // does not take the place of the host's own handling.
    if (m->messageType != DIALOG_MESSAGE_CREATE && m->messageType != DIALOG_MESSAGE_INIT)
        m->msgUnderstood = false;
}

// Logs item messages as the item's id followed by the message type, and lets button 3 end the
// dialog.
void logItem(DialogItemMessage* m)
{
    s_log.push_back(std::to_string(m->dialogItemP->id) + " " + std::to_string(m->messageType));
    // Acts only when the button comes up. Without that condition the close would be asked for at
    // other button transitions too.
    if (m->messageType == DITEM_MESSAGE_BUTTON && m->dialogItemP->id == 3 &&
        m->u.button.buttonTrans == BUTTONTRANS_UP) {
        // The 42 is a number the host would not come up with itself; the modal call must hand it
        // back to its caller.
        mdlDialog_lastActionTypeSet(m->db, 42);
        mdlDialog_closeCommandQueue(m->db);
        // Leaves before the line below, so this message stays marked as handled.
        return;
    }
    m->msgUnderstood = false;
}

// Runs one scripted dialog from opening to closing and compares the complete message log, then
// checks the ways in which a modal run can end.
TEST_F(DialogManager, HooksGetTheMessagesInTheHostsOrder)
{
    // The numbers are what the resource text refers to with hook=. The dialog has 9100 and items 1
    // and 3 share 9200; the label and the Cancel button have none and so never appear in the log.
    const DialogHookInfo hooks[] = {{9100, reinterpret_cast<void*>(&logDialog)},
                                    {9200, reinterpret_cast<void*>(&logItem)}};
    ASSERT_EQ(mdlDialog_hookPublish(2, hooks), SUCCESS);
    std::string path = writeTemp("order.rsc", "dialog 900 title=\"Order\" size=100,60 hook=9100 attributes=0x8\n"
                                              "    item Text 1 at=6,6,60,12 hook=9200\n"
                                              "    item Labl 2 at=6,24,60,12 label=\"x\" hidden\n"
                                              "    item PBtn 3 at=6,40,40,14 label=\"Go\" hook=9200\n"
                                              "    item PBtn 4 at=50,40,40,14 label=\"Cancel\" action=Cancel\n"
                                              "end\n");
    RscFileHandle rsc = nullptr;
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(path.c_str()).c_str(), RSC_READONLY), SUCCESS);
    // The log is a variable of the whole file, so lines from an earlier run would spoil the
    // comparison.
    s_log.clear();
    // The actions are queued ahead because the modal call below returns only once the dialog has
    // ended. They run in this order: type, resize, press.
    dgnhost_scriptSetValue(0, DITEM_Text, 1, u"typed");
    dgnhost_scriptResize(0, 300, 200);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 3);
    int last = 0;
    EXPECT_EQ(mdlDialog_openModal(&last, rsc, 900), SUCCESS);
    EXPECT_EQ(last, 42);
    // An entry such as "3 54" is item 3 receiving message type 54, while "dialog 19" is message
    // type 19 for the dialog hook. Both hooks write to one log, so the order between dialog and
    // items is checked as well.
    const std::vector<std::string> expected = {
        "dialog 0", "1 50",      "3 50",     "dialog 1", "1 69", "3 69",      "1 73", "1 52", "3 52",     "dialog 32",
        "1 55",     "dialog 19", "dialog 4", "3 54",     "3 54", "dialog 24", "1 51", "3 51", "dialog 2",
    };
    EXPECT_EQ(s_log, expected);
    // The press of button 3 ended the run, not a lack of further actions.
    EXPECT_FALSE(dgnhost_getDialogRuns().back().scriptUsedUp);

    // An action button without a hook ends the run with its action; a run
    // without actions ends with Cancel.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 4);
    // Preset to a value other than 4, so that the check proves the run wrote its action.
    last = 3;
    EXPECT_EQ(mdlDialog_openModal(&last, rsc, 900), SUCCESS);
    EXPECT_EQ(last, 4);
    last = 3;
    // Dialog 900 is found without a file handle as well, because its file is open. Nothing is
    // queued, so the run ends by itself.
    EXPECT_EQ(mdlDialog_openModal(&last, nullptr, 900), SUCCESS);
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(dgnhost_getDialogRuns().back().scriptUsedUp);
    last = 3;
    EXPECT_EQ(mdlDialog_openModal(&last, nullptr, 901), ERROR);
    // Dialog 901 does not exist; the call fails and leaves the caller's variable untouched.
    EXPECT_EQ(last, 3);
    // A script action that cannot be done is counted.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 99);
    mdlDialog_openModal(&last, rsc, 900);
    // There is no item 99. The action is counted as failed and the run still comes to its end.
    EXPECT_EQ(dgnhost_getDialogRuns().back().failedActions, 1);
    std::remove(path.c_str());
}

// A file with one bad line is refused as a whole, and a refused file yields no handle.
TEST_F(DialogManager, ResourceFilesAreCheckedLineByLine)
{
    struct Case
    {
        const char* text;
        StatusInt status;
    };
    const Case cases[] = {
        {"# only a comment\n", SUCCESS},
        {"dialog 5 title=\"x\"\n  item Text 1 at=1,2,3,4\nend\n", SUCCESS},
        {"dialog 5\n  item Tex 1\nend\n", ERROR},            // type of three characters
        {"dialog 5\n  item Text 1 at=1,2,3\nend\n", ERROR},  // extent of three values
        {"dialog 5\n  item Text 1 colour=3\nend\n", ERROR},  // unknown setting
        {"dialog 5\n  item Text 1\n", ERROR},                // no end
        {"window 5\n", ERROR},
        {"dialog 5 title=\"open\n", ERROR},
        {"include \"missing.rsc\"\n", ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case writes to the same file name, so each open must read the file afresh.
        std::string path = writeTemp("check.rsc", c.text);
        RscFileHandle rsc = nullptr;
        EXPECT_EQ(mdlResource_openFile(&rsc, WString(path.c_str()).c_str(), RSC_READONLY), c.status);
        EXPECT_EQ(rsc != nullptr, c.status == SUCCESS);
        // Also reached with a null handle after the cases that were refused.
        mdlResource_closeFile(rsc);
        std::remove(path.c_str());
    }
    RscFileHandle none = nullptr;
    EXPECT_EQ(mdlResource_openFile(&none, u"/no/such/file.rsc", RSC_READONLY), ERROR);

    // A relative name is found along DGNHOST_RSCPATH.
    mdlSystem_defineCfgVar(u"DGNHOST_RSCPATH", WString("/nowhere;" PROJECT_SOURCE_DIR "/resources").c_str(),
                           CFGLEVEL_User);
    RscFileHandle rsc = nullptr;
    // The variable holds folders separated by semicolons. The first does not exist and is passed
    // over, and the file is found in the second.
    EXPECT_EQ(mdlResource_openFile(&rsc, u"icons.rsc", RSC_READONLY), SUCCESS);
    void* icon = mdlResource_load(rsc, RTYPE_Icon, -1301);
    ASSERT_NE(icon, nullptr);
    // The load call returns an untyped pointer, so the cast has to match the resource type that
    // was asked for.
    EXPECT_EQ(static_cast<IconResource*>(icon)->name, u"Information");
    EXPECT_EQ(mdlResource_load(rsc, RTYPE_Icon, 1), nullptr);
    mdlResource_free(icon);
    // One load and one free bring the count back to zero; the failed load for icon 1 did not
    // count.
    EXPECT_EQ(dgnhost_loadedResourceCount(), 0);
    // The fixture does not reset configuration variables, so the test removes its own.
    mdlSystem_deleteCfgVar(u"DGNHOST_RSCPATH");
}

TEST_F(DialogManager, LengthsAndMultiLineText)
{
    // Converting to pixels and back must return the starting length, also for small values that do
    // not give whole pixels.
    for (int du : {0, 1, 2, 3, 240, 378, 451})
        EXPECT_EQ(mdlDialog_toDCoord(nullptr, mdlDialog_toPixels(nullptr, du)), du) << du;
    // Four pixels for three units: 378 * 4 / 3 = 504.
    EXPECT_EQ(mdlDialog_toPixels(nullptr, 378), 504);
    // Six characters of six pixels each.
    EXPECT_EQ(mdlDialog_stringWidth(nullptr, u"Cancel"), 36);
    // The character takes two UTF-16 units but is measured once, so the width is 6 and not 12.
    EXPECT_EQ(mdlDialog_stringWidth(nullptr, u"\U0001F600"), 6);  // one character

    const DialogItemDefinition items[] = {{DITEM_MLText, 1, nullptr, nullptr, 0, 0, 18, 20}};
    ASSERT_EQ(dgnhost_defineDialog(77, u"ML", items, 1), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 77);
    ASSERT_NE(db, nullptr);
    RawItemHdr* ml = dgnhost_findItem(db, DITEM_MLText, 1);
    // 18 units = 24 pixels: 20 pixels of text, three characters a line.
    mdlDialog_itemSetValue(db, 0, MSValueDescr(u"abcdefg\nhi"));
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 2), 0);
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 3), 1);
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 6), 2);
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 7), 2);  // the line feed ends line 2
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 9), 3);
    // The text has ten characters, at positions 0 to 9. Position 10 is past the end and gives -1.
    EXPECT_EQ(mdlDialog_mlTextLineOfPosition(ml, 10), -1);
    EXPECT_EQ(mdlDialog_mlTextSetInfo(ml, 4, false), SUCCESS);
    // Four lines of 9 units and a margin of 4 make the item 40 units high, in place of the 20 it
    // was defined with.
    EXPECT_EQ(ml->extent.corner.y - ml->extent.origin.y, 4 * 9 + 4);
}

// ---- list boxes and models ---------------------------------------------------------------

TEST_F(DialogManager, ListBoxSelectionsOverModelsAndStringLists)
{
    const DialogItemDefinition items[] = {{DITEM_ListBox, 1, nullptr, nullptr, 0, 0, 120, 60}};
    ASSERT_EQ(dgnhost_defineDialog(78, u"Lists", items, 1), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 78);
    RawItemHdr* list = dgnhost_findItem(db, DITEM_ListBox, 1);
    ListModel* model = mdlListModel_create(2);
    for (int r = 0; r < 5; ++r)
        mdlListModel_addRow(model, mdlListRow_create(model));
    ASSERT_EQ(mdlDialog_listBoxSetListModelP(list, model, 2), SUCCESS);
    EXPECT_EQ(mdlDialog_listBoxGetNRows(list), 5);
    EXPECT_EQ(mdlDialog_listBoxSelectCells(list, 1, 2, -1, -1, true, true), SUCCESS);
    // A last row of -1 selects row 4 alone. The selection made before is kept, as the walk below
    // finds all three rows.
    EXPECT_EQ(mdlDialog_listBoxSelectCells(list, 4, -1, 0, 0, true, true), SUCCESS);
    std::vector<int> walked;
    bool found = false;
    // Starting at -1 places the walk before the first cell. Each call continues from the row and
    // column the previous one wrote, so the loop must not change them.
    int row = -1;
    int col = -1;
    // The end of the walk is reported through found, with the status still SUCCESS, so both have
    // to be tested.
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &col, list) == SUCCESS && found)
        walked.push_back(row);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 4}));
    // A list of one row at a time keeps only the first of the user's rows.
    EXPECT_EQ(dgnhost_selectListRows(db, 1, {3, 0}), SUCCESS);
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{3}));
    // The model has five rows, so row 7 cannot be selected.
    EXPECT_EQ(dgnhost_selectListRows(db, 1, {7}), ERROR);
    // Removes the higher row first. The other way round, row 4 would move down to index 3 and the
    // second call would miss it.
    mdlListModel_removeRowAtIndex(model, 4, true);
    mdlListModel_removeRowAtIndex(model, 3, true);
    EXPECT_EQ(mdlDialog_listBoxNRowsChanged(list), SUCCESS);
    // Three rows remain, 0 to 2. Once the list box is told of the change, the selected row 3 is
    // gone and nothing takes its place.
    EXPECT_TRUE(dgnhost_listSelectedRows(db, 1).empty());

    // A string list of two members a row.
    StringList* strings = mdlStringList_create(6, 1);
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    EXPECT_EQ(mdlDialog_listBoxGetNColumns(list), 2);
    // Six members shown in two columns make three rows.
    EXPECT_EQ(mdlDialog_listBoxGetNRows(list), 3);
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    mdlStringList_destroy(strings);
    mdlListModel_destroy(model, true);
}

TEST_F(DialogManager, ListModelSearchAndCopy)
{
    ListModel* model = mdlListModel_create(2);
    const char16_t* texts[][2] = {{u"A", u"1"}, {u"B", u"2"}, {u"A", u"2"}};
    for (auto& t : texts) {
        ListRow* row = mdlListRow_create(model);
        // The first column gets a string value and the second only a display text, a difference
        // the last check on the copy relies on.
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), t[0], true);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), t[1]);
        mdlListModel_addRow(model, row);
    }
    int found = -1;
    EXPECT_EQ(mdlListModel_search(&found, model, MSValueDescr(u"A"), 1, 0), SUCCESS);
    // The search starts at row 1, so the "A" in row 0 is passed over and the one in row 2 is
    // found.
    EXPECT_EQ(found, 2);
    EXPECT_EQ(mdlListModel_search(&found, model, MSValueDescr(static_cast<Int32>(2)), 0, 1), SUCCESS);
    EXPECT_EQ(found, 1);  // the number matches a cell that holds it as text
    EXPECT_EQ(mdlListModel_search(&found, model, MSValueDescr(u"C"), 0, -1), ERROR);
    // A failed search also resets the result to -1, so an old index cannot be taken for a match.
    EXPECT_EQ(found, -1);
    ListModel* copy = mdlListModel_copy(model);
    mdlListCell_setDisplayText(mdlListModel_getCellAtIndexes(model, 0, 1), u"changed");
    const WChar* t = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(copy, 0, 1), &t);
    // The original cell was changed after the copy was made, and the copy still has its own text.
    EXPECT_EQ(std::u16string(t), u"1");
    // The cell has a display text but was never given a string value; the one does not stand in
    // for the other.
    EXPECT_EQ(mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(copy, 0, 1), &t), ERROR);
    mdlListModel_destroy(copy, true);
    mdlListModel_destroy(model, true);
}

TEST_F(DialogManager, StringListsSearchSortAndEdit)
{
    // Starts empty, with two info fields for each member.
    StringList* list = mdlStringList_create(0, 2);
    // A flat list read in pairs of a name and a number: pear 3, Apple 1, apple 2, fig 0.
    const char16_t* members[] = {u"pear", u"3", u"Apple", u"1", u"apple", u"2", u"fig", u"0"};
    int index = -1;
    ASSERT_EQ(mdlStringList_insertMember(&index, list, -1, 8), SUCCESS);
    // Position -1 appends. The index returned is that of the first of the eight new members, which
    // is 0 in an empty list.
    EXPECT_EQ(index, 0);
    for (int i = 0; i < 8; ++i) {
        // Each member carries its original index and that index plus 100, so it can be recognised
        // after sorting.
        Int64 info[2] = {i, 100 + i};
        mdlStringList_setMember(list, i, members[i], info);
    }
    int found = -1;
    EXPECT_EQ(mdlStringList_searchByColumn(&found, list, u"apple", nullptr, 0, nullptr, 2, 0), SUCCESS);
    // The comparison respects case: "Apple" at member 2 is passed over. The result is a member
    // index, not a row number.
    EXPECT_EQ(found, 4);
    EXPECT_EQ(mdlStringList_searchByColumn(&found, list, u"apple", nullptr, 5, nullptr, 2, 0), ERROR);
    EXPECT_EQ(mdlStringList_searchByColumn(&found, list, u"1", nullptr, 1, nullptr, 2, 1), SUCCESS);
    // Looks only at the second column, where "1" is member 3, the number beside "Apple".
    EXPECT_EQ(found, 3);
    EXPECT_EQ(mdlStringList_search(&found, list, u"APPLE", nullptr, 0,
                                   [](const WChar* a, const Int64*, const WChar* b, const Int64*) {
                                       // The comparison function returns nonzero for a match,
                                       // unlike the usual three-way compare, where 0 means equal.
                                       return static_cast<int>(std::u16string(a).size() == std::u16string(b).size() &&
                                                               (b[0] == u'A' || b[0] == u'a'));
                                   }),
              SUCCESS);
    EXPECT_EQ(found, 2);

    ASSERT_EQ(mdlStringList_sortByColumn(list, 2, 0, nullptr), SUCCESS);
    std::vector<std::u16string> order;
    for (int i = 0; i < mdlStringList_size(list); ++i) {
        const WChar* t = nullptr;
        mdlStringList_getMember(&t, nullptr, list, i);
        order.push_back(t);
    }
    // Sorted by name, with each number still beside its name; sorting single members would have
    // torn the pairs apart.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Apple", u"1", u"apple", u"2", u"fig", u"0", u"pear", u"3"}));
    Int64 info = 0;
    EXPECT_EQ(mdlStringList_getInfoFieldInt64(&info, list, 6, 1), SUCCESS);
    // Member 6 is now "pear", which was member 0 before the sort, so its second info field is 100
    // + 0.
    EXPECT_EQ(info, 100);  // rows move with their info fields
    // With two info fields the valid numbers are 0 and 1.
    EXPECT_EQ(mdlStringList_getInfoFieldInt64(&info, list, 6, 2), ERROR);

    StringList* copy = mdlStringList_copy(list);
    EXPECT_EQ(mdlStringList_deleteMember(list, 6, 5), SUCCESS);
    // Five members were to go from index 6 on, but only two were there. The count is cut to what
    // exists and six remain.
    EXPECT_EQ(mdlStringList_size(list), 6);
    // The copy was made before the deletion and keeps all eight members.
    EXPECT_EQ(mdlStringList_size(copy), 8);
    EXPECT_EQ(mdlStringList_infoFieldCount(copy), 2);
    // After the deletion the last member is 5, so a deletion that starts at 6 is an error, not an
    // empty success.
    EXPECT_EQ(mdlStringList_deleteMember(list, 6, 1), ERROR);
    // The list has six members, so 7 lies beyond even the place just after the last one.
    EXPECT_EQ(mdlStringList_insertMember(nullptr, list, 7, 1), ERROR);
    mdlStringList_destroy(copy);
    mdlStringList_destroy(list);
}

}  // namespace
