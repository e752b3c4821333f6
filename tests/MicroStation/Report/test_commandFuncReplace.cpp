// The search-and-replace pass of the per-model batch worker, run as the user
// runs it: the generator's search-and-replace page over a small plan, the
// changed elements read back from the saved file and the report rows of the
// match summary, match list and search-and-replace kinds.
#include "generatorDialogEnv.h"

#include "batchCommand.h"
#include "commandFuncReplace.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "substDialog.h"
#include "tlCell.h"
#include "tlSymb.h"

using generatordialog::GeneratorDialog;
using testSupport::utf8;

namespace {

constexpr int SEARCH_PAGE = 3;

// A batch run over the plan from the search-and-replace page, stored
// natively, its confirmation answered OK.
struct SearchReplace : GeneratorDialog
{
    std::string number;

    void SetUp() override
    {
        GeneratorDialog::SetUp();
        ASSERT_NE(open(), nullptr);
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        std::strcpy(r.cDatabaseNameA, "Roads");
        r.iType = StorageMode_Native;
        std::strcpy(r.cUserReportNameA, "Renaming");
        gSettings.dialog.batchProcess.biPreview = 0;
        c() = BATCH_COMMAND_SETTINGS{};
        batchCommand_searchSettings() = TLLIB_SYMBOLOGYDIALOG{};
        batchCommand_replaceSettings() = TLLIB_SYMBOLOGYDIALOG{};
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        gSettings.dialog.batchProcess.biPreview = 0;
        gSettings.config.bCheckCells = 0;
        gSettings.config.bCheckCellComponents = 0;
        c() = BATCH_COMMAND_SETTINGS{};
        substDialog_destroyList();
        tlCell_detachLibrary();
        dgnhost_resetCellLibraries();
        GeneratorDialog::TearDown();
    }
    static BATCH_COMMAND_SETTINGS& c() { return gSettings.dialog.batchProcess.commands; }

    // The plan's texts: three "HIGH ST" on Roads, one "LOW RD", and a line.
    void openStreets()
    {
        auto text = [](int n, const char* value) {
            return "el " + std::to_string(n) + " type=text lv=65 co=3 origin=" + std::to_string(n * 10) +
                   ",0,0 lm=1000 hm=1000 text=\"" + value + "\"\n";
        };
        reportrun::Fixture::open(text(1, "HIGH ST") + text(2, "LOW RD") + text(3, "HIGH ST") + text(4, "HIGH ST") +
                                 "el 5 type=line lv=65 co=3 start=0,0,0 end=10,0,0\n");
    }
    // Substitution rows: enabled, search, replacement, level, case.
    void substitutions(const std::vector<std::vector<std::u16string>>& rows)
    {
        substDialog_destroyList();
        ListModel* list = substDialog_createList();
        for (const auto& cells : rows) {
            ListRow* row = mdlListRow_create(list);
            for (size_t i = 0; i < cells.size(); ++i)
                mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, static_cast<int>(i)), cells[i].c_str(), true);
            mdlListModel_addRow(list, row);
        }
        c().iSubstitutions = 1;
    }
    void run()
    {
        ASSERT_EQ(0,
                  reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                  mdlModelRef_getActive()));
        showPage(SEARCH_PAGE);
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(batch_process_command(), 0);
        number = gSettings.dialog.report.cReportNameA;
    }
    // The texts (or cell names) of the plan's elements as the saved file holds them.
    std::vector<std::string> savedNames()
    {
        EXPECT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
        DgnModelRef* model = mdlModelRef_getActive();
        std::vector<std::string> names;
        for (UInt32 position = 1; position < mdlModelRef_getEof(model); ++position) {
            MSElement element;
            if (mdlElement_read(&element, model, position) != SUCCESS ||
                (element.ehdr.flags & (ELMFLAG_Component | ELMFLAG_Deleted)))
                continue;
            MSElementDescr* descriptor = nullptr;
            if (!mdlElmdscr_read(&descriptor, position, model, 0, nullptr))
                continue;
            ELEMENT_SYMBOLOGY symbology{};
            tlSymb_readFromElement(descriptor, nullptr, position, model, &symbology);
            if (symbology.textString[0])
                names.push_back(symbology.textString);
            else if (symbology.cellName[0])
                names.push_back(std::string("cell ") + symbology.cellName);
            mdlElmdscr_freeAll(&descriptor);
        }
        return names;
    }
    reporttest::Rows rows(const char* kind)
    {
        return nativeRows("Report_" + std::string(kind) + "_" + number + ".xml");
    }
    // The values of one column over the rows.
    std::vector<std::string> column(const char* kind, const std::string& name)
    {
        std::vector<std::string> values;
        for (const auto& row : rows(kind)) {
            std::string text = utf8(row);
            size_t at = ("|" + text).find("|" + name + "=");
            if (at == std::string::npos) {
                values.push_back("<none>");
                continue;
            }
            size_t start = at + name.size() + 1;
            values.push_back(text.substr(start, text.find('|', start) - start));
        }
        return values;
    }
};

// Rows are tried in list order: a disabled row is passed over, the first
// row that replaces ends the search for that element (a later row that
// also matches is not applied), each row's own level and case columns
// govern its match, and every matching text of the model changes.
TEST_F(SearchReplace, TheFirstEnabledRowThatReplacesChangesEveryMatchingText)
{
    openStreets();
    c().iSearchForAction = 0;
    c().iReplaceWithAction = 0;
    substitutions({{u"0", u"HIGH*", u"DISABLED*", u"1", u"1"},
                   {u"1", u"high*", u"WRONG CASE*", u"1", u"1"},
                   {u"1", u"HIGH*", u"MAIN*", u"1", u"1"},
                   {u"1", u"HIGH ST", u"LATER", u"0", u"1"}});
    run();
    // The unmatched text is neither rewritten nor entered.
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"MAIN ST", "LOW RD", "MAIN ST", "MAIN ST"}));
    EXPECT_EQ(column("MtL", "Search_For"), (std::vector<std::string>{"HIGH*", "HIGH*", "HIGH*"}));
    EXPECT_EQ(column("MtL", "FilePos"), (std::vector<std::string>{"1", "3", "4"}));
    // The summaries join the three like texts into one entry.
    EXPECT_EQ(column("MtS", "Num_Features"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(column("Sch", "Num_Features"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(column("Sch", "Search_For"), (std::vector<std::string>{"HIGH*"}));
    EXPECT_EQ(column("Sch", "Replace_With"), (std::vector<std::string>{"MAIN*"}));
}

// A row of the wrong case matches when its case column is "0"; a row
// without a level takes the page's wildcard level.
TEST_F(SearchReplace, ARowsCaseColumnAndThePagesLevelGovernItsMatch)
{
    openStreets();
    c().iSearchForAction = 0;
    c().iReplaceWithAction = 0;
    c().substitutions.iWildcards = 1;
    substitutions({{u"1", u"low*", u"WEST*", u"", u"0"}});
    run();
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"HIGH ST", "WEST RD", "HIGH ST", "HIGH ST"}));
}

// Without a substitution the replacement symbology is written to every
// searched element when the search matches by symbology; in preview the
// file keeps its bytes and the elements that would change are still entered.
TEST_F(SearchReplace, APreviewChangesNothingAndStillEntersWhatWouldChange)
{
    openStreets();
    c().iSearchForAction = 0;
    c().iReplaceWithAction = 0;
    c().iReplaceWithMatch = 3;  // the replacement symbology as set in the dialog
    substitutions({{u"1", u"HIGH*", u"MAIN*", u"1", u"1"}});
    gSettings.dialog.batchProcess.biPreview = 1;
    const std::string before = testSupport::readFile(dgn);
    run();
    EXPECT_EQ(testSupport::readFile(dgn), before);
    EXPECT_EQ(column("MtL", "FilePos"), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"HIGH ST", "LOW RD", "HIGH ST", "HIGH ST"}));

    // The same run outside preview, the replacement giving colour 6.
    gSettings.dialog.batchProcess.biPreview = 0;
    TLLIB_SYMBOLOGYDIALOG& replace = batchCommand_replaceSettings();
    replace.colourToggle = 1;
    replace.symbology.colour = 6;
    c().iSubstitutions = 0;
    c().iSearchForMatch = 3;  // the search symbology as set in the dialog (any text)
    run();
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    for (UInt32 position : {1u, 2u, 3u, 4u}) {
        MSElement element;
        ASSERT_EQ(mdlElement_read(&element, mdlModelRef_getActive(), position), SUCCESS);
        EXPECT_EQ(element.hdr.dhdr.color, 6u) << position;
    }
    MSElement line;
    ASSERT_EQ(mdlElement_read(&line, mdlModelRef_getActive(), 5), SUCCESS);
    EXPECT_EQ(line.hdr.dhdr.color, 3u);
}

// Texts found inside a cell are changed one by one: a like sibling with
// another text keeps it.
TEST_F(SearchReplace, TextsInsideACellAreChangedEachByItsOwnRow)
{
    reportrun::Fixture::open("el 1 type=cell name=\"PLATE\" lv=65 origin=0,0,0\n"
                             "  el 2 type=text lv=65 co=3 origin=0,0,0 lm=1000 hm=1000 text=\"HIGH ST\"\n"
                             "  el 3 type=text lv=65 co=3 origin=0,10,0 lm=1000 hm=1000 text=\"HIGH RD\"\n"
                             "  el 4 type=text lv=65 co=3 origin=0,20,0 lm=1000 hm=1000 text=\"LOW RD\"\n");
    gSettings.config.bCheckCells = 1;
    gSettings.config.bCheckCellComponents = 1;
    c().iSearchForAction = 0;
    c().iReplaceWithAction = 0;
    substitutions({{u"1", u"HIGH ST", u"MAIN ST", u"0", u"1"}, {u"1", u"HIGH RD", u"NORTH RD", u"0", u"1"}});
    run();
    gSettings.config.bCheckCellComponents = 0;
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    std::vector<std::string> texts;
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 1, mdlModelRef_getActive(), 0, nullptr), 0u);
    for (MSElementDescr* text = cell->h.firstComponent; text; text = text->h.next) {
        ELEMENT_SYMBOLOGY symbology{};
        tlSymb_readFromElement(text, &text->el, 1, mdlModelRef_getActive(), &symbology);
        texts.push_back(symbology.textString);
    }
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(texts, (std::vector<std::string>{"MAIN ST", "NORTH RD", "LOW RD"}));
    EXPECT_EQ(column("MtL", "Search_For"), (std::vector<std::string>{"HIGH ST", "HIGH RD"}));
}

// A rewrite the writer refuses (the replacement may only be written to
// another design/model) changes nothing, enters nothing and counts as an
// error of the file in its design-file row.
TEST_F(SearchReplace, ARefusedRewriteIsAnErrorOfTheFileAndEntersNothing)
{
    openStreets();
    c().iSearchForAction = 0;
    c().iReplaceWithAction = 0;
    substitutions({{u"1", u"HIGH*", u"MAIN*", u"1", u"1"}});
    TLLIB_SYMBOLOGYDIALOG& replace = batchCommand_replaceSettings();
    replace.modelNameToggle = 1;
    std::strcpy(replace.symbology.modelName, "Elevation*");
    run();
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"HIGH ST", "LOW RD", "HIGH ST", "HIGH ST"}));
    EXPECT_EQ(column("MtL", "FilePos"), (std::vector<std::string>{}));
    EXPECT_EQ(column("Dgn", "Num_Errors"), (std::vector<std::string>{"3"}));
}

// A cell-name substitution gives the cell the rewrite places: the library's
// cell of the new name takes the old one's place.
TEST_F(SearchReplace, ACellNameSubstitutionReplacesTheCellByTheLibrarysCell)
{
    std::ofstream(temp / "std.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                           "model 0 \"Default\" type=design 3d=0\n"
                                           "model 1 \"DOOR2\" type=cell 3d=0\n"
                                           "level 64 \"Default\" code=0\n"
                                           "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                                           "el type=line lv=64 co=3 start=0,0,0 end=0,500,0\n"
                                           "end\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "std.cel.txt").u16string().c_str(),
                                        (temp / "std.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    reportrun::Fixture::open("el 1 type=cell name=\"DOOR1\" lv=65 origin=0,0,0\n"
                             "  el 2 type=line lv=65 co=3 start=0,0,0 end=10,0,0\n"
                             "el 3 type=cell name=\"GATE\" lv=65 origin=0,0,0\n"
                             "  el 4 type=line lv=65 co=3 start=0,0,0 end=10,0,0\n");
    ASSERT_EQ(tlCell_attachLibrary(nullptr, (temp / "std.cel").u16string().c_str(), nullptr, false, false), 0);
    gSettings.config.bCheckCells = 1;
    c().iSearchForAction = 1;
    c().iReplaceWithAction = 1;
    substitutions({{u"1", u"DOOR?", u"DOOR2", u"1", u"1"}});
    run();
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"cell DOOR2", "cell GATE"}));
    EXPECT_EQ(column("MtL", "Search_For"), (std::vector<std::string>{"DOOR?"}));
}

}  // namespace
