// The design-file list: master and reference rows, adding files and
// folders, removals and renumbering, the missing-references text.
#include "reportTestEnv.h"

#include <fstream>

#include "mdlStringList.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "reportFile.h"
#include "tlStringDynamic.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

struct DesignFileList : reporttest::Fixture
{
    StringList* list = nullptr;
    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        list = reportFile_createDesignFileList();
        gSettings.dialog.report.iAddAllModels = 2;
    }
    void TearDown() override
    {
        mdlStringList_destroy(list);
        reporttest::Fixture::TearDown();
    }
    // A stand-in design file with the models given ("name type" lines).
    std::string makeDgn(const std::string& relative, const std::vector<std::string>& models = {"Default design"})
    {
        std::filesystem::path path = temp / relative;
        std::filesystem::create_directories(path.parent_path());
        std::string text = "dgnhost design file 1\n";
        for (size_t i = 0; i < models.size(); ++i) {
            size_t blank = models[i].find(' ');
            text += "model " + std::to_string(i) + " \"" + models[i].substr(0, blank) +
                    "\" type=" + models[i].substr(blank + 1) + " 3d=0\n";
        }
        text += "end\n";
        std::ofstream(path.string() + ".txt") << text;
        EXPECT_EQ(dgnhost_convertDesignFile((path.u16string() + u".txt").c_str(), path.u16string().c_str(), 0),
                  SUCCESS);
        std::filesystem::remove(path.string() + ".txt");
        return path.string();
    }
    // "name|levels|icon|indent|master|id" per row.
    Rows rows()
    {
        Rows out;
        for (int k = 0; k < reportFile_rowCount(list); ++k) {
            const WChar* name = nullptr;
            const WChar* levels = nullptr;
            Int64* info = nullptr;
            Int64* unused = nullptr;
            mdlStringList_getMember(&name, &info, list, 2 * k);
            mdlStringList_getMember(&levels, &unused, list, 2 * k + 1);
            std::u16string shown = name;
            size_t slash = shown.find_last_of(u'/');
            if (slash != std::u16string::npos)
                shown = shown.substr(slash + 1);
            out.push_back(shown + u"|" + levels + u"|" +
                          testSupport::wide(std::to_string(info[2]) + "|" + std::to_string(info[3]) + "|" +
                                            std::to_string(info[4]) + "|" + std::to_string(info[5])));
        }
        return out;
    }
    Int64 field(int row, int index)
    {
        Int64 value = 0;
        mdlStringList_getInfoFieldInt64(&value, list, 2 * row, index);
        return value;
    }
    int master(const std::string& file, const char16_t* model)
    {
        int row = -1;
        EXPECT_EQ(0, reportFile_insertDgnFileByDgnAndModel(list, testSupport::wide(file).c_str(), model, u"<ALL>", &row,
                                                           nullptr));
        return row;
    }
};

TEST_F(DesignFileList, MasterAndReferenceRowsAndRemovals)
{
    std::string a = makeDgn("a.dgn"), b = makeDgn("b.dgn");
    int ma = master(a, u"Default");
    EXPECT_EQ(master(a, u"default"), ma);  // the same file and model (case ignored): one row
    EXPECT_EQ(reportFile_rowCount(list), 1);
    int counter = 0;
    ASSERT_EQ(0, reportFile_insertRefFile(list, ma, &counter, false, u"1-3", 101, 0, u"r1.dgn, Default"));
    ASSERT_EQ(0, reportFile_insertRefFile(list, ma, &counter, true, u"<ALL>", 102, 1, u"r2.dgn, Default"));
    ASSERT_EQ(0, reportFile_insertRefFile(list, ma, &counter, false, u"<ALL>", 103, 0, u"r3.dgn, Default"));
    // Listed already with the same levels: not again (unless clipping).
    gSettings.dialog.report.iClipReference = 0;
    ASSERT_EQ(0, reportFile_insertRefFile(list, ma, &counter, false, u"1-3", 101, 0, u"r1.dgn, Default"));
    EXPECT_EQ(counter, 3);
    gSettings.dialog.report.iClipReference = 1;
    ASSERT_EQ(0, reportFile_insertRefFile(list, ma, &counter, false, u"1-3", 101, 0, u"r1.dgn, Default"));
    EXPECT_EQ(counter, 4);
    reportFile_removeSelectedRows(list, {false, false, false, false, true});
    int mb = master(b, u"Default");
    counter = 0;
    ASSERT_EQ(0, reportFile_insertRefFile(list, mb, &counter, false, u"<ALL>", 201, 0, u"r4.dgn, Default"));
    EXPECT_EQ(rows(), (Rows{u"a.dgn, Default|<ALL>|38806|0|-1|-1", u"r1.dgn, Default|1-3|38805|20|0|101",
                            u"r2.dgn, Default|<ALL>|38805|40|0|102", u"r3.dgn, Default|<ALL>|38805|20|0|103",
                            u"b.dgn, Default|<ALL>|38806|0|-1|-1", u"r4.dgn, Default|<ALL>|38805|20|4|201"}));
    EXPECT_EQ(reportFile_countRefsByMasterRow(list, 2, 0), 3);
    EXPECT_EQ(reportFile_countRefsByMasterRow(list, 0, 4), 1);

    // A selected reference row takes the rows nested below it, no others.
    EXPECT_EQ(reportFile_removeSelectedRows(list, {false, true, false, false, false, false}), 2);
    EXPECT_EQ(rows(), (Rows{u"a.dgn, Default|<ALL>|38806|0|-1|-1", u"r3.dgn, Default|<ALL>|38805|20|0|103",
                            u"b.dgn, Default|<ALL>|38806|0|-1|-1", u"r4.dgn, Default|<ALL>|38805|20|2|201"}));
    // A selected master row takes all its references; field 4 is renumbered.
    EXPECT_EQ(reportFile_removeSelectedRows(list, {true, false, false, false}), 2);
    EXPECT_EQ(rows(), (Rows{u"b.dgn, Default|<ALL>|38806|0|-1|-1", u"r4.dgn, Default|<ALL>|38805|20|0|201"}));
    EXPECT_EQ(reportFile_removeSelectedRows(list, {false, false}), 0);
    reportFile_removeRefsByMasterRow(list, 0);
    EXPECT_EQ(rows(), (Rows{u"b.dgn, Default|<ALL>|38806|0|-1|-1"}));
    EXPECT_EQ(0x8000, reportFile_fixStringListRows(nullptr));
}

TEST_F(DesignFileList, FilesFoldersAndModes)
{
    makeDgn("drop/one.dgn");
    makeDgn("drop/sub/two.dgn", {"Default design", "Sheet sheet"});
    std::ofstream(temp / "drop" / "notes.txt") << "not a design file";
    ASSERT_EQ(0, reportFile_addFileOrDirToStringList(list, (temp / "drop").u16string().c_str(), u"<ALL>"));
    EXPECT_EQ(rows(), (Rows{u"two.dgn, Default|<ALL>|38806|0|-1|-1", u"one.dgn, Default|<ALL>|38806|0|-1|-1"}));
    EXPECT_EQ(batchLog(), "");  // the text file is passed over silently

    // Mode 1: every supported model; mode 3 the design models only.
    mdlStringList_destroy(list);
    list = reportFile_createDesignFileList();
    std::string two = (temp / "drop" / "sub" / "two.dgn").string();
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(two).c_str(), nullptr, u"<ALL>", 1, nullptr));
    EXPECT_EQ(rows().size(), 2u);
    mdlStringList_destroy(list);
    list = reportFile_createDesignFileList();
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(two).c_str(), nullptr, u"<ALL>", 3, nullptr));
    EXPECT_EQ(rows(), (Rows{u"two.dgn, Default|<ALL>|38806|0|-1|-1"}));

    // Unattended, mode 0 adds the named model and logs why it cannot ask.
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(two).c_str(), u"Sheet", u"<ALL>", 0, nullptr));
    EXPECT_EQ(rows().back(), u"two.dgn, Sheet|<ALL>|38806|0|-1|-1");
    EXPECT_EQ(batchLog(), "TIME> ERROR: The setting for 'AddAllModels' can not be set to 0 when running in Batch mode. "
                          "This option requires user input, which is not available when run in Batch. Please choose "
                          "a different setting for this variable in the Report Job File before continuing.\n");

    // A file that is not a CAD file, given directly.
    std::u16string notes = (temp / "drop" / "notes.txt").u16string();
    ASSERT_EQ(0, reportFile_insertDgnFile(list, notes.c_str(), nullptr, u"<ALL>", 2, nullptr));
    EXPECT_NE(batchLog().find("WARNING: The file:  '" + utf8(notes) +
                              "' could not be opened for reading as a standard CAD file.\n"),
              std::string::npos)
        << batchLog();
}

// The host has no limit on a path's length: a design file whose full path
// is 259 characters and one of about 1,100 (more than a 1,024-unit display
// name) are listed like any other, from their folder and given directly.
TEST_F(DesignFileList, DesignFilesOfAnyPathLengthAreListed)
{
    for (size_t length : {259u, 1100u}) {
        mdlStringList_destroy(list);
        list = reportFile_createDesignFileList();
        std::string folder = "deep" + std::to_string(length);
        std::filesystem::path path = temp / folder;
        // folders of 50 characters, then the name that makes up the length
        while (path.string().size() + 51 + 10 < length)
            path /= std::string(50, 'f');
        std::string name = std::string(length - path.string().size() - 1 - 4, 'n') + ".dgn";
        path /= name;
        ASSERT_EQ(path.string().size(), length);
        makeDgn(std::filesystem::relative(path, temp.path()).string());
        ASSERT_EQ(0, reportFile_addFileOrDirToStringList(list, (temp / folder).u16string().c_str(), u"<ALL>"));
        ASSERT_EQ(0, reportFile_insertDgnFile(list, path.u16string().c_str(), nullptr, u"<ALL>", 2, nullptr));
        EXPECT_EQ(rows(), (Rows{testSupport::wide(name) + u", Default|<ALL>|38806|0|-1|-1"})) << length;
        EXPECT_EQ(batchLog(), "") << length;
    }
}

TEST_F(DesignFileList, FolderLinkedBackIntoItselfIsWalkedOnce)
{
    makeDgn("loop/a.dgn");
    std::filesystem::create_directory_symlink(temp / "loop", temp / "loop" / "again");
    ASSERT_EQ(0, reportFile_addFileOrDirToStringList(list, (temp / "loop").u16string().c_str(), u"<ALL>"));
    EXPECT_EQ(rows(), (Rows{u"a.dgn, Default|<ALL>|38806|0|-1|-1"}));
}

TEST_F(DesignFileList, MissingReferencesTextAndWarning)
{
    TChar* text = nullptr;
    reportFile_addMissingReference(&text, u"C:/p/a.dgn", u"x.dgn");
    reportFile_addMissingReference(&text, u"C:/p/a.dgn", u"y.dgn");
    reportFile_addMissingReference(&text, u"C:/p/b.dgn", u"z.dgn");
    EXPECT_EQ(std::u16string(text), u"Referenced by file 'C:/p/a.dgn':\n * x.dgn\n * y.dgn\n\nReferenced by file "
                                    u"C:/p/b.dgn:\n * z.dgn\n");
    // The last parent is remembered across calls ...
    TChar* more = nullptr;
    tlStringDynamic_add(&more, u"earlier\n");
    reportFile_addMissingReference(&more, u"C:/p/b.dgn", u"w.dgn");
    EXPECT_EQ(std::u16string(more), u"earlier\n * w.dgn\n");
    // ... and forgotten when the caller's text is empty.
    TChar* fresh = nullptr;
    reportFile_addMissingReference(&fresh, u"C:/p/b.dgn", u"v.dgn");
    EXPECT_EQ(std::u16string(fresh), u"Referenced by file 'C:/p/b.dgn':\n * v.dgn\n");
    for (TChar** t : {&text, &more, &fresh})
        tlStringDynamic_free(t);

    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    for (auto [length, box] : {std::pair{200, MSGBOX_ERROR}, std::pair{201, MSGBOX_WARNING}}) {
        std::u16string list(static_cast<size_t>(length), u'x');
        reportFile_showMissingReferences(list.c_str());
        ASSERT_NE(dgnhost_getMessageBox(-1), nullptr);
        EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, box) << length;
        EXPECT_EQ(dgnhost_getMessageBox(-1)->text,
                  u"WARNING: The following reference files could not be found:\n\n" + list);
    }
}

}  // namespace

namespace {

TEST_F(DesignFileList, ReferencesFoundByNestingLevelWithMissingOnesCollected)
{
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(temp / name) << "dgnhost design file 1\n" << text << "end\n";
    };
    write("main.dgn.txt", "model 0 \"Default\" type=design 3d=0\n"
                          "ref number=1 file=\"walls.dgn.txt\" logical=\"W\" depth=1\n"
                          "ref number=2 file=\"gone.dgn\" model=\"Lost\" logical=\"G\"\n");
    write("walls.dgn.txt", "model 0 \"Default\"\nref number=1 file=\"furniture.dgn.txt\" logical=\"F\"\n");
    write("furniture.dgn.txt", "model 0 \"Default\"\n");
    std::string main = (temp / "main.dgn.txt").string();
    for (int limit : {-1, 0}) {
        mdlStringList_destroy(list);
        list = reportFile_createDesignFileList();
        int row = master(main, u"Default");
        TChar* missing = nullptr;
        int counter = 0;
        ASSERT_EQ(0, reportFile_getRefsByDisplayName(list, testSupport::wide(main + ", Default").c_str(), row, limit,
                                                     &counter, &missing));
        Rows found;
        for (const std::u16string& r : rows())
            found.push_back(r.substr(0, r.rfind(u'|')));  // without the identifier
        if (limit < 0)
            EXPECT_EQ(found.size(), 3u);
        else
            EXPECT_EQ(found.size(), 2u);
        ASSERT_GE(found.size(), 2u);
        EXPECT_NE(found[1].find(u"walls.dgn.txt"), std::u16string::npos) << utf8(found[1]);
        EXPECT_EQ(found[1].substr(found[1].find(u"|38805")), u"|38805|20|0");
        if (found.size() == 3) {
            EXPECT_NE(found[2].find(u"furniture.dgn.txt"), std::u16string::npos) << utf8(found[2]);
            EXPECT_EQ(found[2].substr(found[2].find(u"|38805")), u"|38805|40|0");
        }
        ASSERT_NE(missing, nullptr);
        EXPECT_NE(std::u16string(missing).find(u"main.dgn.txt':\n * gone.dgn\n"), std::u16string::npos)
            << utf8(missing);
        tlStringDynamic_free(&missing);
    }
    // Ignored references: "name.ext, model" patterns, case ignored.
    std::u16string ignored = u"x.dgn, *;FURN*.DGN.TXT, Def*";
    gSettings.config.lists.pReportIgnoredRefFiles = ignored.data();
    mdlStringList_destroy(list);
    list = reportFile_createDesignFileList();
    TChar* unused = nullptr;
    ASSERT_EQ(0, reportFile_getRefsByDisplayName(list, testSupport::wide(main + ", Default").c_str(),
                                                 master(main, u"Default"), -1, nullptr, &unused));
    EXPECT_EQ(rows().size(), 2u);
    gSettings.config.lists.pReportIgnoredRefFiles = nullptr;
    tlStringDynamic_free(&unused);

    // A file that cannot be opened is reported.
    TChar* missing = nullptr;
    EXPECT_NE(0, reportFile_getRefsByDisplayName(list, u"/no/such.dgn, Default", 0, -1, nullptr, &missing));
    EXPECT_NE(batchLog().find("is corrupt and can not be opened."), std::string::npos);
}

}  // namespace

namespace {

TEST_F(DesignFileList, ModelsBoxInGraphicsMode)
{
    openResources();
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    gSettings.config.bReportAutoGetRefs = 0;
    std::string three = makeDgn("three.dgn", {"Default design", "Plan sheet", "Detail design"});
    std::string one = makeDgn("one.dgn");
    // One model: added without the box.
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(one).c_str(), nullptr, u"<ALL>", 0, nullptr));
    EXPECT_EQ(rows(), (Rows{u"one.dgn, Default|<ALL>|38806|0|-1|-1"}));
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());

    std::u16string title, message, toggle;
    std::vector<std::u16string> columns;
    std::vector<int> proposed;
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        RawItemHdr* box = dgnhost_findItem(db, DITEM_ListBox, 59800);
        for (int c = 0; box && c < mdlDialog_listBoxGetNColumns(box); ++c) {
            const WChar* text = nullptr;
            mdlDialog_listBoxGetColInfo(nullptr, &text, box, c);
            columns.push_back(text ? text : u"");
        }
        RawItemHdr* t = dgnhost_findItem(db, DITEM_ToggleButton, 59600);
        toggle = t ? t->label : u"";
        proposed = dgnhost_listSelectedRows(db, 59800);
    });
    dgnhost_scriptSelectRows(0, 59800, {1, 2});
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(three).c_str(), nullptr, u"<ALL>", 0, nullptr));
    EXPECT_EQ(title, u"Reporting: Models");
    EXPECT_EQ(message, u"Select the required master models to report on.\n\nNote: multiple items can be selected by "
                       u"holding <SHIFT> or <CTRL>.");
    // The box shows the first word of each column title (its title reader).
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns.front(), u"Type");
    EXPECT_EQ(toggle, u"Find all reference models");
    EXPECT_EQ(proposed, (std::vector<int>{0}));  // the default model
    EXPECT_EQ(rows(), (Rows{u"one.dgn, Default|<ALL>|38806|0|-1|-1", u"three.dgn, Plan|<ALL>|38806|0|-1|-1",
                            u"three.dgn, Detail|<ALL>|38806|0|-1|-1"}));
    // Cancel adds nothing.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(three).c_str(), nullptr, u"<ALL>", 6, nullptr));
    EXPECT_EQ(rows().size(), 3u);
}

}  // namespace

namespace {

TEST_F(DesignFileList, ReferenceRowsCarryTheAttachmentIdentifierAndSkipCellAndFlaggedModels)
{
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(temp / name) << "dgnhost design file 1\n" << text << "end\n";
    };
    write("main.dgn.txt", "model 0 \"Default\" type=design 3d=0\n"
                          "ref number=1 file=\"walls.dgn.txt\" logical=\"W\"\n"
                          "ref number=2 file=\"parts.dgn.txt\" model=\"Bolt\" logical=\"B\"\n"
                          "ref number=3 file=\"hidden.dgn.txt\" logical=\"H\"\n"
                          "ref number=4 file=\"doors.dgn.txt\" logical=\"D\"\n");
    write("walls.dgn.txt", "model 0 \"Default\"\n");
    write("doors.dgn.txt", "model 0 \"Default\"\n");
    write("parts.dgn.txt", "model 0 \"Default\"\nmodel 1 \"Bolt\" type=cell\n");
    write("hidden.dgn.txt", "model 0 \"Default\"\nflags 1=1\n");
    std::string main = (temp / "main.dgn.txt").string();
    int row = master(main, u"Default");
    std::u16string display = testSupport::wide(main + ", Default");
    TChar* missing = nullptr;
    ASSERT_EQ(0, reportFile_getRefsByDisplayName(list, display.c_str(), row, -1, nullptr, &missing));
    // The cell model and the model whose host flag 1 is set are passed over.
    Rows found = rows();
    ASSERT_EQ(found.size(), 3u) << utf8(found.back());
    EXPECT_EQ(found[1].substr(0, 2), u"W,");
    EXPECT_EQ(found[2].substr(0, 2), u"D,");
    auto identifiers = [&] {
        std::vector<std::pair<Int64, Int64>> ids;
        for (int k = 1; k < reportFile_rowCount(list); ++k)
            ids.push_back({field(k, 5), field(k, 6)});
        return ids;
    };
    // Fields 5 and 6 hold the same identifier, one per attachment ...
    std::vector<std::pair<Int64, Int64>> first = identifiers();
    EXPECT_EQ(first[0].first, first[0].second);
    EXPECT_EQ(first[1].first, first[1].second);
    EXPECT_NE(first[0].first, first[1].first);
    EXPECT_GT(first[0].first, 0);
    // ... that stays the same when the references are found again.
    reportFile_removeRefsByMasterRow(list, row);
    ASSERT_EQ(0, reportFile_getRefsByDisplayName(list, display.c_str(), row, -1, nullptr, &missing));
    EXPECT_EQ(identifiers(), first);
    EXPECT_EQ(missing, nullptr);
    tlStringDynamic_free(&missing);
}

TEST_F(DesignFileList, ModeFiveKeepsTheModelsThatAttachABorderSheet)
{
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(temp / name) << "dgnhost design file 1\n" << text << "end\n";
    };
    write("sheets.dgn.txt", "model 0 \"Plan\" type=design 3d=0\n"
                            "ref number=1 file=\"border.dgn.txt\" logical=\"A1\"\n"
                            "model 1 \"Notes\" type=design 3d=0\n"
                            "ref number=1 file=\"walls.dgn.txt\" logical=\"W\"\n"
                            "model 2 \"Layout\" type=sheet 3d=0\n"
                            "ref number=1 file=\"walls.dgn.txt\" logical=\"W\"\n"
                            "ref number=2 file=\"border.dgn.txt\" logical=\"A1\"\n");
    write("border.dgn.txt", "model 0 \"Default\"\n");
    write("walls.dgn.txt", "model 0 \"Default\"\n");
    std::u16string borders = u"border.dgn.txt";
    gSettings.config.lists.pBorderSheets = borders.data();
    gSettings.config.iReportRefsNestLevel = -1;
    int counter = 0;
    std::u16string sheets = (temp / "sheets.dgn").u16string();
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "sheets.dgn.txt").u16string().c_str(), sheets.c_str(), 0), SUCCESS);
    ASSERT_EQ(0, reportFile_insertDgnFile(list, sheets.c_str(), nullptr, u"<ALL>", 5, &counter));
    gSettings.config.lists.pBorderSheets = nullptr;
    Rows found;
    for (const std::u16string& r : rows())
        found.push_back(r.substr(0, r.find(u'|')) + r.substr(r.find(u"|388"), 6));
    EXPECT_EQ(found, (Rows{u"sheets.dgn, Plan|38806", u"A1, border.dgn.txt, Default|38805", u"sheets.dgn, Layout|38806",
                           u"W, walls.dgn.txt, Default|38805", u"A1, border.dgn.txt, Default|38805"}));
    EXPECT_EQ(counter, 2) << batchLog();  // the master rows that stayed
    EXPECT_EQ(field(2, 4), -1);
    EXPECT_EQ(field(3, 4), 2);
}

// Mode 7 adds the supported models that the host's model traversal passes
// with its mark; without any, the model is chosen as in mode 0 (unattended:
// the default model).
TEST_F(DesignFileList, ModeSevenFollowsTheTraversalMark)
{
    auto convert = [&](const char* name, const std::string& text) {
        std::ofstream(temp / (std::string(name) + ".txt")) << "dgnhost design file 1\n" << text << "end\n";
        std::u16string path = (temp / name).u16string();
        EXPECT_EQ(dgnhost_convertDesignFile((path + u".txt").c_str(), path.c_str(), 0), SUCCESS);
        return path;
    };
    std::u16string marked = convert("marked.dgn", "model 0 \"Plan\" type=design 3d=0\nflags 40=1\n"
                                                  "model 1 \"Notes\" type=design 3d=0\n"
                                                  "model 2 \"Layout\" type=sheet 3d=0\nflags 40=1\n"
                                                  "model 3 \"Bolt\" type=cell 3d=0\nflags 40=1\n");
    std::u16string plain = convert("plain.dgn", "model 0 \"Plan\" type=design 3d=0\n"
                                                "model 1 \"Notes\" type=design 3d=0\n");
    ASSERT_EQ(0, reportFile_insertDgnFile(list, marked.c_str(), nullptr, u"<ALL>", 7, nullptr));
    ASSERT_EQ(0, reportFile_insertDgnFile(list, plain.c_str(), nullptr, u"<ALL>", 7, nullptr));
    EXPECT_EQ(rows(), (Rows{u"marked.dgn, Plan|<ALL>|38806|0|-1|-1", u"marked.dgn, Layout|<ALL>|38806|0|-1|-1",
                            u"plain.dgn, Plan|<ALL>|38806|0|-1|-1"}));
}

}  // namespace

namespace {

TEST_F(DesignFileList, ModelsBoxProposesByTheConfiguredKind)
{
    openResources();
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    gSettings.config.bReportAutoGetRefs = 0;
    std::string three = makeDgn("three.dgn", {"Default design", "Plan sheet", "Detail design"});
    const struct
    {
        const char16_t* value;
        std::vector<int> proposed;
    } cases[] = {
        {u"1", {0, 1, 2}},  // every model
        {u"3", {0, 2}},     // the design models
        {u"-3", {0, 2}},    // the sign only says whether it also sets the mode
        {u"4", {1}},        // the models of any other type
        {u"9", {0}},        // the default model
    };
    for (const auto& c : cases) {
        mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS", c.value, CFGLEVEL_User);
        std::vector<int> proposed;
        dgnhost_scriptInspect(0, [&](MSDialog* db) { proposed = dgnhost_listSelectedRows(db, 59800); });
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
        ASSERT_EQ(0, reportFile_insertDgnFile(list, testSupport::wide(three).c_str(), nullptr, u"<ALL>", 0, nullptr));
        EXPECT_EQ(proposed, c.proposed) << utf8(c.value);
    }
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS");
    EXPECT_EQ(reportFile_rowCount(list), 0);
}

}  // namespace
