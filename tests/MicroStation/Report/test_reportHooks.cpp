// The design-file list in a stand-in generator dialog: building it for the
// active model with its references, and the key-ins that act on the
// selected rows.
#include "reportTestEnv.h"

#include "mdlFileDrop.h"
#include "mdlFileDropDriver.h"

#include <fstream>

#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportHooks.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

// Every test gets a fresh folder of small design files, main.dgn opened as the active file, and a
// dialog holding nothing but the design-file list. The tests build gSettings.DesignFileList with
// reportHooks_initModelStringList first and then run key-ins against it. After that call the rows
// are 0 main.dgn, 1 W (walls) and 2 F (furniture), and the row numbers in the tests count from
// there.
struct GeneratorList : reporttest::Fixture
{
    MSDialog* db = nullptr;
    RawItemHdr* listBox = nullptr;
    // The base SetUp has to run first because the files are written into its temp folder. A failed
    // ASSERT here skips the test body but TearDown still runs, so TearDown must cope with a list
    // that was never built.
    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        gSettings.dialog.report.iAddAllModels = 2;
        gSettings.config.iReportRefsNestLevel = -1;
        // Adds the header line and the closing "end", so callers pass only the model and ref
        // lines. Each text must finish with a newline, or "end" would stick to its last line. The
        // stream is a temporary and closes with the statement, which leaves the file complete
        // before it is converted.
        auto write = [&](const char* name, const std::string& text) {
            std::ofstream(temp / name) << "dgnhost design file 1\n" << text << "end\n";
        };
        // Nothing ever writes gone.dgn, so building the list always meets one attachment that
        // cannot be found. The other reference leads from main to walls and from there to
        // furniture, giving rows at two depths.
        write("main.dgn.txt", "model 0 \"Default\" type=design 3d=0\n"
                              "ref number=1 file=\"walls.dgn.txt\" logical=\"W\" depth=1\n"
                              "ref number=2 file=\"gone.dgn\" logical=\"G\"\n");
        write("walls.dgn.txt", "model 0 \"Default\"\nref number=1 file=\"furniture.dgn.txt\" logical=\"F\"\n");
        write("furniture.dgn.txt", "model 0 \"Default\"\n");
        // This second file attaches the same furniture file as walls does, so one file can be
        // listed under two different master rows.
        write("other.dgn.txt", "model 0 \"Default\"\nref number=1 file=\"furniture.dgn.txt\" logical=\"F\"\n");
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "main.dgn.txt").u16string().c_str(),
                                            (temp / "main.dgn").u16string().c_str(), 0),
                  SUCCESS);
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        dgnhost_resetDialogs();
        // The multiple-selection attribute is what lets the tests select several rows at once,
        // such as {0, 1}.
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, REPORTHOOKS_LIST_ID, nullptr, nullptr, 0, 0, 200, 80, 0, LISTATTR_MULTISELECT}};
        ASSERT_EQ(dgnhost_defineDialog(32, u"Report Generator", items, 1), SUCCESS);
        db = mdlDialog_open(nullptr, 32);
        listBox = dgnhost_findItem(db, DITEM_ListBox, REPORTHOOKS_LIST_ID);
        // The key-ins find their dialog through this setting. Passing nullptr later is how a test
        // plays the case of no open generator dialog.
        reportDialog_setStandIn(db);
        // Set at user level for the whole process rather than in the fixture, so TearDown has to
        // delete it again.
        mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_AUTOGETREFS", u"1", CFGLEVEL_User);
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_REPORT_AUTOGETREFS");
        reportDialog_setStandIn(nullptr);
        dgnhost_resetDialogs();
        if (gSettings.DesignFileList)
            mdlStringList_destroy(gSettings.DesignFileList);
        gSettings.DesignFileList = nullptr;
        reporttest::Fixture::TearDown();
    }
    // other.dgn.txt as a design file the list takes (other.dgn).
    std::u16string convertOther()
    {
        std::u16string other = (temp / "other.dgn").u16string();
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot be used in a function that returns a string.
        EXPECT_EQ(dgnhost_convertDesignFile((temp / "other.dgn.txt").u16string().c_str(), other.c_str(), 0), SUCCESS);
        return other;
    }
    // "first|icon|indent|master" per row: the display name's first part (a
    // reference's logical name, else the file without its folder).
    Rows rows()
    {
        Rows out;
        StringList* list = gSettings.DesignFileList;
        // Each row takes two members of the string list: 2k holds the display name with the row's
        // info, 2k + 1 holds the levels. Row 1 is therefore members 2 and 3, and the loop must
        // count rows, not members.
        for (int k = 0; k < reportFile_rowCount(list); ++k) {
            const WChar* name = nullptr;
            Int64* info = nullptr;
            mdlStringList_getMember(&name, &info, list, 2 * k);
            std::u16string shown = name;
            // The folder is cut before the comma, so a comma in a folder name does no harm:
            // "/t/main.dgn, Default" becomes "main.dgn, Default" and then "main.dgn". A name
            // without a slash or comma stays whole, since substr takes npos as "to the end".
            size_t slash = shown.find_last_of(u'/');
            shown = shown.substr(slash == std::u16string::npos ? 0 : slash + 1);
            shown = shown.substr(0, shown.find(u','));
            // Info slots 2, 3 and 4 are the icon, the indent and the row number of the master. A
            // master row has -1 in the last slot.
            out.push_back(shown + u"|" +
                          testSupport::wide(std::to_string(info[2]) + "|" + std::to_string(info[3]) + "|" +
                                            std::to_string(info[4])));
        }
        return out;
    }
};

TEST_F(GeneratorList, BuiltForTheActiveModelWithItsReferences)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    // F hangs below W, yet its master is row 0 as well: the master slot names the top file of the
    // tree, and only the indent (20, then 40) tells how deep a reference sits.
    EXPECT_EQ(rows(), (Rows{u"main.dgn|38806|0|-1", u"W|38805|20|0", u"F|38805|40|0"}));
    EXPECT_EQ(mdlDialog_listBoxGetNRows(listBox), 3);
    // The list box shows each row's icon and indent beside its two columns.
    std::vector<std::string> shown;
    for (int row = 0; row < 3; ++row) {
        ListRowShown r;
        ASSERT_EQ(dgnhost_listRowShown(&r, db, REPORTHOOKS_LIST_ID, row), SUCCESS);
        ASSERT_EQ(r.texts.size(), 2u);
        const WChar* levels = nullptr;
        Int64* info = nullptr;
        // The odd member of the pair is the row's level text, which must be what the second column
        // shows.
        mdlStringList_getMember(&levels, &info, gSettings.DesignFileList, 2 * row + 1);
        EXPECT_EQ(r.texts[1], levels);
        // One character is enough to tell the kinds apart without knowing the temp folder: a
        // master row shows its full path and so starts with "/", a reference starts with its
        // logical name.
        shown.push_back(utf8(r.texts[0].substr(0, 1)) + "|" + std::to_string(r.icon) + "|" + std::to_string(r.indent));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"/|38806|0", "W|38805|20", "F|38805|40"}));
    // The missing attachment is reported (unattended: logged).
    EXPECT_NE(batchLog().find("WARNING: The following reference files could not be found:  Referenced by file '"),
              std::string::npos)
        << batchLog();
    EXPECT_NE(batchLog().find(" * gone.dgn"), std::string::npos);
    // A null model is refused with the error value 0x8000 instead of giving an empty list.
    EXPECT_EQ(0x8000, reportHooks_initModelStringList(db, listBox, nullptr));
}

TEST_F(GeneratorList, RemovingRowsAndReferences)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    int other = -1;
    std::u16string otherFile = (temp / "other.dgn.txt").u16string();
    // The call hands back the row it used in "other", which the next insertion needs as its
    // master. It adds the file's own row only, so the reference is put in by hand below.
    ASSERT_EQ(0, reportFile_insertDgnFileByDgnAndModel(gSettings.DesignFileList, otherFile.c_str(), u"Default",
                                                       u"<ALL>", &other, nullptr));
    int counter = 0;
    ASSERT_EQ(0, reportFile_insertRefFile(gSettings.DesignFileList, other, &counter, false, u"<ALL>", 7, 0,
                                          u"furniture.dgn.txt, Default"));
    // The two insertions went straight into the string list, so the list box has to be told about
    // the new rows before any are selected in it.
    mdlDialog_listBoxNRowsChanged(listBox);

    // Nothing selected.
    gSettings.iNonGraphical = 0;
    // With both switches set this way messages come as boxes that can be counted. Without them
    // they go to the batch log, as the missing attachment does in the test above.
    gSettings.bGraphicsMode = 1;
    cmd_trelvamond_report_edit_remove(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"No design files selected.");
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, MSGBOX_INFO);

    // A selected reference row takes the one nested below it, no others.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    cmd_trelvamond_report_edit_remove(u"");
    // W at indent 20 takes F at indent 40 with it, and the removal stops at the next row that is
    // not deeper. other.dgn.txt moves up from row 3 to row 1, and the master slot of its reference
    // has to follow from 3 to 1.
    EXPECT_EQ(rows(), (Rows{u"main.dgn|38806|0|-1", u"other.dgn.txt|38806|0|-1", u"furniture.dgn.txt|38805|20|1"}));

    // The references of a selected master row go; the master row stays.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    cmd_trelvamond_report_edit_removerefs(u"");
    EXPECT_EQ(rows(), (Rows{u"main.dgn|38806|0|-1", u"other.dgn.txt|38806|0|-1"}));

    // Finding the references of the selected master rows again.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {0, 1}), SUCCESS);
    cmd_trelvamond_report_file_findrefs(u"");
    // The two rows put back under main.dgn push other.dgn.txt from row 1 to row 3, so its
    // reference must carry master 3, not the row number that was selected. The same furniture file
    // is listed twice, once at indent 40 through walls and once at indent 20 directly.
    EXPECT_EQ(rows(), (Rows{u"main.dgn|38806|0|-1", u"W|38805|20|0", u"F|38805|40|0", u"other.dgn.txt|38806|0|-1",
                            u"F|38805|20|3"}));

    // By display name, as queued after an insertion; an unknown name is no
    // selection.
    reportFile_removeRefsByMasterRow(gSettings.DesignFileList, 3);
    // The argument has the form of a display name, "file, model", and picks the row without
    // looking at the selection.
    cmd_trelvamond_report_file_findrefs((otherFile + u", Default").c_str());
    EXPECT_EQ(rows().back(), u"F|38805|20|3");
    // Earlier boxes are cleared so that the count of 1 below can only come from the unknown name.
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_report_file_findrefs(u"nothing.dgn, Default");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"No design files selected.");

    // A selected master row takes all its references.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {0}), SUCCESS);
    cmd_trelvamond_report_edit_remove(u"");
    // Three rows go at once, so the remaining master moves from row 3 to row 0 and the master slot
    // of its reference drops to 0 with it.
    EXPECT_EQ(rows(), (Rows{u"other.dgn.txt|38806|0|-1", u"F|38805|20|0"}));
}

TEST_F(GeneratorList, SelectionKeyinsAndNoDialog)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    cmd_trelvamond_report_edit_selectall(u"");
    EXPECT_EQ(dgnhost_listSelectedRows(db, REPORTHOOKS_LIST_ID), (std::vector<int>{0, 1, 2}));
    cmd_trelvamond_report_edit_selectnone(u"");
    EXPECT_EQ(dgnhost_listSelectedRows(db, REPORTHOOKS_LIST_ID), (std::vector<int>{}));
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    cmd_trelvamond_report_edit_selectinvert(u"");
    EXPECT_EQ(dgnhost_listSelectedRows(db, REPORTHOOKS_LIST_ID), (std::vector<int>{0, 2}));
    // Without the generator dialog the key-ins do nothing.
    reportDialog_setStandIn(nullptr);
    cmd_trelvamond_report_edit_remove(u"");
    // Rows 0 and 2 are still selected from the step before, so it is the missing dialog and not an
    // empty selection that keeps the three rows.
    EXPECT_EQ(rows().size(), 3u);
}

}  // namespace

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"

namespace {

TEST_F(GeneratorList, ExplorerKeyinQueuesTheFileBrowser)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    auto lastQueued = []() -> std::u16string {
        const CommandQueueRecord* r = dgnhost_getQueuedCommand(dgnhost_commandQueueCount() - 1);
        return r && r->commandNumber == CMD_FILE_EXPLORE ? r->argument : u"<none>";
    };
    cmd_trelvamond_report_file_explore(u"/data/roads/a.dgn");
    EXPECT_EQ(lastQueued(), u"/E,/SELECT,/data/roads/a.dgn");
    // The selected master row's file.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {0}), SUCCESS);
    cmd_trelvamond_report_file_explore(u"");
    // The row's display name also carries the model, but only the file part may reach the file
    // browser's argument.
    EXPECT_EQ(lastQueued(), u"/E,/SELECT," + (temp / "main.dgn").u16string());
    // Without a selection: the active design file's folder.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {}), SUCCESS);
    cmd_trelvamond_report_file_explore(u"");
    // The trailing slash belongs to the expected value: it is the folder itself that is handed
    // over, not main.dgn inside it.
    EXPECT_EQ(lastQueued(), u"/E,/SELECT," + temp.u16() + u"/");
}

}  // namespace

#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"

namespace {

// Files dropped on the generator: added in order (a folder with its design
// files, a text file passed over) and marked handled; the list stops
// following the active file. A drop the host took, a drop with its leading
// field set and a drop without the dialog add nothing.
TEST_F(GeneratorList, DroppedFilesAndFoldersAreAdded)
{
    ASSERT_EQ(mdlSystem_setFileDropFunction(reportHooks_fileDragAndDrop), SUCCESS);
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    Rows listed = rows();
    std::u16string other = convertOther();
    // The design file lies one level further down than the dropped folder, so it is found only if
    // subfolders are searched too.
    std::filesystem::create_directories(temp / "drop" / "sub");
    std::filesystem::copy_file(temp / "other.dgn", temp / "drop" / "sub" / "deep.dgn");
    std::ofstream(temp / "drop" / "readme.txt") << "not a design file";
    std::u16string folder = (temp / "drop").u16string();
    // The entries are taken by value, so each drop starts with its own handled flags. The event
    // merely points at the vector's data, which has to stay alive and unmoved until the flags have
    // been read back. The host call must return 0 even when the drop is ignored.
    auto drop = [&](std::vector<MSFileDropEntry> entries, int leading) {
        MSFileDrop event{leading, static_cast<int>(entries.size()), entries.data()};
        EXPECT_EQ(dgnhost_dropFiles(&event), 0);
        std::vector<bool> handled;
        for (const MSFileDropEntry& e : entries)
            handled.push_back(e.handled);
        return handled;
    };
    const struct
    {
        // Each row departs from an acceptable drop in one respect only, so a failure names the
        // condition that was missed.
        const char* name;
        bool handledBefore;
        int leading;
        bool dialog;
    } ignored[] = {
        {"taken by the host", true, 0, true}, {"leading field", false, 1, true}, {"no dialog", false, 0, false}};
    for (const auto& c : ignored) {
        // Set again on every pass, because the case with the leading field clears it.
        gSettings.dialog.report.biLockActiveFile = 1;
        reportDialog_setStandIn(c.dialog ? db : nullptr);
        drop({{other.c_str(), c.handledBefore}}, c.leading);
        EXPECT_EQ(rows(), listed) << c.name;
        // A drop with its leading field set adds no rows but still ends the following of the
        // active file. The other two ignored drops leave the switch at 1.
        EXPECT_EQ(gSettings.dialog.report.biLockActiveFile, c.leading ? 0 : 1) << c.name;
    }
    reportDialog_setStandIn(db);
    gSettings.dialog.report.biLockActiveFile = 1;
    EXPECT_EQ(drop({{other.c_str(), false}, {folder.c_str(), false}}, 0), (std::vector<bool>{true, true}));
    Rows expected = listed;
    // Both files attach furniture, yet no F row is expected: the drop itself adds just the master
    // rows, in the order of the entries.
    for (const char16_t* added : {u"other.dgn|38806|0|-1", u"deep.dgn|38806|0|-1"})
        expected.push_back(added);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(gSettings.dialog.report.biLockActiveFile, 0);
    // The test does not announce the new rows itself here, so the drop function must have updated
    // the list box.
    EXPECT_EQ(mdlDialog_listBoxGetNRows(listBox), static_cast<int>(expected.size()));
    // The registration is held by the host, not by the dialog, and is taken back so that it does
    // not reach beyond this test.
    mdlSystem_setFileDropFunction(nullptr);
    EXPECT_FALSE(dgnhost_isFileDropRegistered());
}

TEST_F(GeneratorList, ChoosingFilesReplacesTheListAndCancelKeepsIt)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    Rows before = rows();
    gSettings.dialog.report.biLockActiveFile = 1;
    // The answer has to be queued before the key-in, since the key-in asks and reads the answer
    // within the same call.
    dgnhost_queueFileDialogCancel();
    cmd_trelvamond_report_file_selectdgns(u"");
    EXPECT_EQ(rows(), before);
    ASSERT_GE(dgnhost_fileDialogCount(), 1);
    EXPECT_EQ(dgnhost_getFileDialog(-1)->title, u"Design Files to Process");
    EXPECT_EQ(dgnhost_getFileDialog(-1)->label, u"Current List");
    // Cancel keeps the rows but not the link to the active file: the switch is cleared even though
    // nothing was chosen.
    EXPECT_EQ(gSettings.dialog.report.biLockActiveFile, 0);

    std::ofstream(temp / "plain.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "plain.dgn.txt").u16string().c_str(),
                                        (temp / "plain.dgn").u16string().c_str(), 0),
              SUCCESS);
    dgnhost_queueFileDialogAnswer((temp / "plain.dgn").u16string().c_str());
    cmd_trelvamond_report_file_selectdgns(u"");
    // The chosen file has no references, so one row is left. Any of main.dgn, W or F still present
    // would mean that the file was appended instead of replacing the list.
    EXPECT_EQ(rows(), (Rows{u"plain.dgn|38806|0|-1"}));
}

}  // namespace

#include "dialog.h"
#include "msDialogDriver.h"
#include "tlDgnFile.h"
#include "tlStringDynamic.h"

namespace {

// Reads the second member of the row's pair, so row 3 is member 7. A null text comes back as an
// empty string and can be compared directly.
std::u16string levelsOf(int row)
{
    const WChar* text = nullptr;
    Int64* info = nullptr;
    mdlStringList_getMember(&text, &info, gSettings.DesignFileList, 2 * row + 1);
    return text ? text : u"";
}

// Joins the two names in the "file, model" form that display names and key-in arguments use, so
// the result can be compared with either. The buffers start zeroed, and the sizes passed must
// match their lengths.
std::u16string activeFileAndModel()
{
    TChar file[1024] = {};
    TChar model[512] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), file, 1024);
    mdlModelRef_getModelName(mdlModelRef_getActive(), model, 512);
    return std::u16string(file) + u", " + model;
}

TEST_F(GeneratorList, OpeningAListedFileAndFollowingTheActiveModel)
{
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    std::u16string other = convertOther();
    ASSERT_EQ(0, reportFile_insertDgnFileByDgnAndModel(gSettings.DesignFileList, other.c_str(), u"Default", u"<ALL>",
                                                       nullptr, nullptr));
    mdlDialog_listBoxNRowsChanged(listBox);
    // The selected row's file and model become active.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {3}), SUCCESS);
    EXPECT_EQ(0, cmd_trelvamond_report_file_openselecteddgn(u""));
    EXPECT_EQ(activeFileAndModel(), other + u", Default");
    // A reference row names its file as it was attached ("walls.dgn.txt"):
    // it is found in its master's folder, whichever file is active.
    std::filesystem::create_directories(temp / "away");
    // away.dgn lies in a folder without walls.dgn.txt. Were the reference looked up beside the
    // active file, it would not be found there.
    std::filesystem::copy_file(temp / "other.dgn", temp / "away" / "away.dgn");
    ASSERT_EQ(0, tlDgnFile_openDesignAndModel((temp / "away" / "away.dgn").u16string().c_str(), u"Default"));
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    EXPECT_EQ(0, cmd_trelvamond_report_file_openselecteddgn(u""));
    EXPECT_EQ(activeFileAndModel(), (temp / "walls.dgn.txt").u16string() + u", Default");
    // The argument wins, and needs no dialog.
    reportDialog_setStandIn(nullptr);
    std::u16string main = (temp / "main.dgn").u16string();
    EXPECT_EQ(0, cmd_trelvamond_report_file_openselecteddgn((main + u", Default").c_str()));
    EXPECT_EQ(activeFileAndModel(), main + u", Default");
    // With neither an argument nor a dialog there is nothing to open, and that must be reported as
    // a nonzero result.
    EXPECT_NE(0, cmd_trelvamond_report_file_openselecteddgn(u""));

    // Adding the active model replaces the list only while it follows the
    // active model.
    reportDialog_setStandIn(db);
    ASSERT_EQ(0, tlDgnFile_openDesignAndModel(other.c_str(), u"Default"));
    gSettings.dialog.report.biLockActiveFile = 0;
    EXPECT_EQ(0, cmd_trelvamond_report_file_addactivemodel(u""));
    // other.dgn is already one of the four rows, so with the switch at 0 the key-in succeeds and
    // the count does not change.
    EXPECT_EQ(rows().size(), 4u);
    gSettings.dialog.report.biLockActiveFile = 1;
    EXPECT_EQ(0, cmd_trelvamond_report_file_addactivemodel(u""));
    // With the switch at 1 the old four rows give way to the active file, this time with its
    // reference, whose master is row 0.
    EXPECT_EQ(rows(), (Rows{u"other.dgn|38806|0|-1", u"F|38805|20|0"}));
    EXPECT_EQ(mdlDialog_listBoxGetNRows(listBox), 2);
    reportDialog_setStandIn(nullptr);
    EXPECT_EQ(0x8000, cmd_trelvamond_report_file_addactivemodel(u""));
}

TEST_F(GeneratorList, SettingLevelsOfTheSelectedRows)
{
    openResources();
    ASSERT_EQ(0, reportHooks_initModelStringList(db, listBox, mdlModelRef_getActive()));
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    std::u16string before = activeFileAndModel();
    // Nothing selected.
    cmd_trelvamond_report_edit_setlevels(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"No design files selected.");

    // The chooser runs with the row's file and model active; its answer
    // becomes the row's level string and the conform settings' levels.
    std::u16string other = convertOther();
    ASSERT_EQ(0, reportFile_insertDgnFileByDgnAndModel(gSettings.DesignFileList, other.c_str(), u"Default", u"1-3",
                                                       nullptr, nullptr));
    mdlDialog_listBoxNRowsChanged(listBox);
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {3}), SUCCESS);
    std::u16string shown;
    std::u16string chosenInModel;
    // Scripts are set up before the key-in because the chooser opens and closes inside that call.
    // The inspection sees the dialog while it is open, which is the only moment to learn which
    // model is active for it. The old levels are freed first, so the new text stands alone.
    dgnhost_scriptInspect(DIALOGID_LEVEL_NAMES, [&](MSDialog*) {
        DIALOG_LEVEL_NAMES_CHOOSER& chooser = dialog_getChooserState()->levelNames;
        shown = chooser.levels ? chooser.levels : u"";
        chosenInModel = activeFileAndModel();
        tlStringDynamic_free(&chooser.levels);
        tlStringDynamic_add(&chooser.levels, u"Walls,Doors");
    });
    // Judging by the results in this test, 71005 accepts the chooser's levels, while 71006, used
    // further down, leaves the row unchanged.
    dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, 71005);
    cmd_trelvamond_report_edit_setlevels(u"");
    EXPECT_EQ(chosenInModel, other + u", Default");
    EXPECT_EQ(levelsOf(3), u"Walls,Doors");
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "Walls,Doors");
    EXPECT_EQ(activeFileAndModel(), before);  // the active model again afterwards

    // A reference row's file is found in its master's folder.
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    // This time the inspection only notes the active model, because the lookup of the reference's
    // file is the point and not its levels.
    dgnhost_scriptInspect(DIALOGID_LEVEL_NAMES, [&](MSDialog*) { chosenInModel = activeFileAndModel(); });
    dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, 71006);
    cmd_trelvamond_report_edit_setlevels(u"");
    EXPECT_EQ(chosenInModel, (temp / "walls.dgn.txt").u16string() + u", Default");

    // A cancelled chooser leaves the row as it was.
    std::u16string kept = levelsOf(1);
    ASSERT_EQ(dgnhost_selectListRows(db, REPORTHOOKS_LIST_ID, {1}), SUCCESS);
    dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, 71006);
    cmd_trelvamond_report_edit_setlevels(u"");
    EXPECT_EQ(levelsOf(1), kept);
    // The last chooser was cancelled, so both switches must be back at 0 on that path as well, not
    // just after an accepted answer.
    EXPECT_EQ(gSettings.biSuspendTableLoad, 0);
    EXPECT_EQ(gSettings.dialog.report.bGenerating, 0);
}

}  // namespace
