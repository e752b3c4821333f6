// The V8i configuration's host glue and stubs, and the plug-in's session in
// dgnhost with its libraries as shared objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "elementRef.h"
#include "exampleEnvironment.h"
#include "mainSettings.h"
#include "mdlCustomItem.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTextBuffer.h"
#include "mdlTextFile.h"
#include "mdlTextStyle.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "symbologyTypes.h"
#include "testSupport.h"
#include "tlFile.h"
#include "tlListModel.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTextFile.h"
#include "tlTextNode.h"
#include "v8iGlue.h"
#include "v8iStubs.h"

namespace {

// Calls the V8i glue and stub functions directly against dgnhost code in the same process, then in
// the last fixture runs the host separately with the plug-in loaded. The direct tests work on
// process-wide state: the active model, gSettings and environment variables, so tests that load a
// design text reset the model before and after. In many of the functions 0 is success and 0x8000 a
// refusal, but the quote stripping answers 1 for a changed name. The path below serves only the
// session at the end.
const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

TEST(V8iQuoteStripping, BothQuotesGoOnlyFromANameEnclosedInThem)
{
    struct Case
    {
        std::u16string name, stripped;
        int result;
    };
    // Quotes come off in pairs until none enclose the name: ""twice"" loses two pairs and becomes
    // twice. A single quote character cannot be both the opening and the closing one, so it stays
    // and the result is 0.
    const Case cases[] = {
        {u"\"C:/Projects/Road A/\"", u"C:/Projects/Road A/", 1},
        {u"\"\"twice\"\"", u"twice", 1},
        {u"\"\"", u"", 1},
        {u"\"C:/Projects/", u"\"C:/Projects/", 0},  // a quote at the start only
        {u"C:/Projects/\"", u"C:/Projects/\"", 0},
        {u"\"", u"\"", 0},  // one double-quote character
        {u"", u"", 0},
    };
    for (const Case& c : cases) {
        // The function shortens the buffer it is given, so it works on a copy and c.name remains
        // for the failure message.
        std::u16string name = c.name;
        EXPECT_EQ(tlFile_stripQuotes(name.data()), c.result) << testSupport::utf8(c.name);
        // Rebuilt from c_str() because the string object keeps its old length after the edit; only
        // the text up to the new terminator counts.
        EXPECT_EQ(std::u16string(name.c_str()), c.stripped) << testSupport::utf8(c.name);
    }
    EXPECT_EQ(tlFile_stripQuotes(nullptr), 0);

    // The path builder strips a quoted directory.
    WChar path[256];
    tlFile_buildNameW(path, nullptr, u"\"/projects/Road A/\"", u"plan", u"dgn");
    EXPECT_EQ(std::u16string(path), u"/projects/Road A/plan.dgn");
    // With no closing quote the directory is used as it stands, so the quote ends up in the built
    // path.
    tlFile_buildNameW(path, nullptr, u"\"/projects/", u"plan", u"dgn");
    EXPECT_EQ(testSupport::utf8(path), "\"/projects/plan.dgn");
}

// The platform's version by the environment variables that stand for other
// systems; the test's own settings are put back.
class V8iWindowsVersion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables are cleared before the test, so a setting of the machine cannot change
        // the default case.
        for (const char* name : {"TRELVAMOND_OS_RELEASE", "TRELVAMOND_OS_FILEVERSION"}) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // An empty optional means the variable was not set, which is different from set to an
            // empty text.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        // A variable that was not set before is removed again, not left behind as an empty text,
        // which the version check treats differently from a missing one.
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(V8iWindowsVersion, IsWindows10OrLaterWhenTheMajorVersionIsAboveNine)
{
    struct Case
    {
        const char* release;      // null: not set
        const char* fileVersion;  // null: not set
        bool expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},                                    // the default, 10.0 build 19045
        {nullptr, "10.0.22631", true}, {nullptr, "9.9.100", false},  // a core file of version 9
        {nullptr, "", false},                                        // unreadable: 0, 0, 0
        {"6.3", nullptr, false},                                     // 8.1
        {"6.1", "10.0.19045", false},                                // 7: the file version is not asked
        {"4.0", nullptr, false},                                     // below 5.1: no version at all
    };
    for (const Case& c : cases) {
        // Each case sets or removes both variables, so nothing carries over from the row before:
        // without this, the 6.3 row would still have the empty file version of its predecessor.
        c.release ? setenv("TRELVAMOND_OS_RELEASE", c.release, 1) : unsetenv("TRELVAMOND_OS_RELEASE");
        c.fileVersion ? setenv("TRELVAMOND_OS_FILEVERSION", c.fileVersion, 1) : unsetenv("TRELVAMOND_OS_FILEVERSION");
        EXPECT_EQ(tlSystem_isRunningWin10orLater(), c.expected)
            << (c.release ? c.release : "-") << " " << (c.fileVersion ? c.fileVersion : "-");
    }
}

TEST(V8iSymbology, AnElementsSymbologyNeverCarriesItemTypeData)
{
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\"\n"
                                     "el type=line id=100 start=0,0,0 end=1000,0,0\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();
    ElementRef ref = dgnModel_findElementByID(mdlModelRef_getDgnModel(model), 100);
    ASSERT_NE(ref, nullptr);
    // The element really has an item attached, so the empty result further down comes from the
    // read and not from an element without data.
    ASSERT_EQ(mdlCustomItem_attach(ref, u"Water:Pipe", u"Diameter=150;Material=PVC"), SUCCESS);
    ASSERT_EQ(mdlCustomItem_getCount(ref), 1);

    // The item-type check is switched on, so the empty result holds even when the settings ask for
    // the data.
    gSettings.config.bCheckItemTypes = 1;
    auto* symbology = new ELEMENT_SYMBOLOGY{};
    // Every byte is filled, leaving no terminator, and the count is set to 9. The empty text and
    // the zero expected later can therefore only come from the read clearing both fields.
    std::memset(symbology->itemProperties, 'x', sizeof symbology->itemProperties);
    symbology->itemPropertyCount = 9;
    EXPECT_EQ(tlSymb_readFromElement(nullptr, elementRef_getElement(ref), elementRef_getFilePos(ref), model, symbology),
              0);
    EXPECT_EQ(symbology->itemPropertyCount, 0);
    EXPECT_STREQ(symbology->itemProperties, "");
    EXPECT_EQ(symbology->elmType, 3u);  // the rest of the record is read (a line)
    // The setting is global and has to go back to 0 for later tests. The checks since it was set
    // are EXPECTs, so this line is reached even when one fails.
    gSettings.config.bCheckItemTypes = 0;
    delete symbology;
    dgnhost_resetActiveModel();
}

TEST(V8iStubs, TheItemTypeStepsAnswerAtOnceAndWriteNothing)
{
    ELEMENT_SYMBOLOGY* symbology = new ELEMENT_SYMBOLOGY{};
    // Any non-null address will do, as the stubs only need to tell a model from none.
    DgnModelRef* model = reinterpret_cast<DgnModelRef*>(&symbology);  // never looked at
    EXPECT_EQ(v8iStubs_readItemTypes(symbology, 5, model), 0x8000);
    EXPECT_EQ(symbology->itemPropertyCount, 0);
    EXPECT_EQ(v8iStubs_getItemTypeLibraries(model), nullptr);
    TChar text[16] = u"kept";
    // The model alone decides the answer here: with one the result is 0, with null it is 0x8000,
    // and the text keeps its old content both times.
    EXPECT_EQ(v8iStubs_buildItemTypeRequirement(text, nullptr, model), 0);
    EXPECT_EQ(v8iStubs_buildItemTypeRequirement(text, nullptr, nullptr), 0x8000);
    EXPECT_EQ(std::u16string(text), u"kept");
    EXPECT_EQ(v8iStubs_comboBoxColourStep(nullptr, nullptr), 0x8000);
    delete symbology;
}

// ---- text styles ----------------------------------------------------------------------

std::vector<std::string> rowTexts(ListModel* list)
{
    // Collects column 0 of the rows from top to bottom. A row without a cell or text gives "?", so
    // it shows up as a difference in the comparison.
    std::vector<std::string> out;
    for (int row = 0; row < mdlListModel_getRowCount(list); ++row) {
        ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, row), 0);
        const WChar* text = nullptr;
        out.push_back(cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text ? testSupport::utf8(text)
                                                                                         : "?");
    }
    return out;
}

TEST(V8iTextStyles, EachStyleNotInAnyColumnYetBecomesARowWithItsIcon)
{
    dgnhost_resetActiveModel();
    // Longer than a row's text can be: of the 70 characters 63 are expected in the list.
    std::string longName(70, 'L');
    ASSERT_EQ(dgnhost_loadDesignText(("dgnhost design file 1\n"
                                      "model 0 \"Default\"\n"
                                      "textstyle 1 \"Notes\"\n"
                                      "textstyle 2 \"Titles\"\n"
                                      "textstyle 3 \"" +
                                      longName +
                                      "\"\n"
                                      "end\n")
                                         .c_str(),
                                     nullptr),
              SUCCESS);
    ListModel* list = mdlListModel_create(2);
    // "Titles" is already in column 1 of a row: no row of its own.
    ListRow* row = mdlListRow_create(list);
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), u"Existing");
    // The name sits in the second column, so the walk has to look beyond column 0 to recognise it.
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), u"Titles");
    mdlListModel_addRow(list, row);

    EXPECT_EQ(tlListModel_getTextStyles(list, nullptr, true, nullptr), 0);
    // The row that was there stays first, then come "(none)" and the styles in the order of the
    // design text, without Titles.
    EXPECT_EQ(rowTexts(list), (std::vector<std::string>{"Existing", "(none)", "Notes", std::string(63, 'L')}));
    // Row indexes start at 0, so index 2 is the Notes row.
    ListCell* notes = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, 2), 0);
    UInt32 type = 0;
    int id = 0;
    ASSERT_EQ(mdlListCell_getIcon(notes, &type, &id), SUCCESS);
    EXPECT_EQ(type, RTYPE_Icon);
    EXPECT_EQ(id, -6306);
    // A second walk adds nothing.
    EXPECT_EQ(tlListModel_getTextStyles(list, nullptr, false, nullptr), 0x8000);
    // The count stays at 4 although the long style's row holds only 63 of its 70 characters, so
    // the shortened name is still recognised as present.
    EXPECT_EQ(mdlListModel_getRowCount(list), 4);

    TLLISTMODEL_TextStyleRows rows{nullptr, nullptr};
    EXPECT_EQ(tlListModel_addTextStyleRow(u"Notes", &rows), 0x8000);
    // From here the list is valid, so the next refusals are due to the null name and the null rows
    // alone.
    rows.model = list;
    EXPECT_EQ(tlListModel_addTextStyleRow(nullptr, &rows), 0x8000);
    EXPECT_EQ(tlListModel_addTextStyleRow(u"Notes", nullptr), 0x8000);
    EXPECT_EQ(tlListModel_getTextStyles(nullptr, nullptr, false, nullptr), 0x8000);
    mdlListModel_destroy(list, true);
    dgnhost_resetActiveModel();
}

// ---- the text-file service -------------------------------------------------------------

TEST(V8iTextFiles, TheServicesOpenAndWriteAnswerErrorsAsTheHostReportsThem)
{
    testSupport::TempDir dir{"v8iTextService"};
    std::u16string path = (dir / "log.txt").u16string();
    TLTextFile file;
    // Filled with non-zero bytes so that the null pointers checked after the failed open prove
    // that it clears the structure even when it fails.
    std::memset(&file, 0x5a, sizeof file);
    EXPECT_EQ(tlTextFile_openService(&file, (dir / "missing" / "log.txt").u16string().c_str(), 1), 0x8000);
    EXPECT_EQ(file.textFile, nullptr);  // cleared
    EXPECT_EQ(file.stream, nullptr);
    EXPECT_EQ(tlTextFile_writeService(&file, "text"), 0x8000);  // no file

    ASSERT_EQ(tlTextFile_openService(&file, path.c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    EXPECT_EQ(tlTextFile_writeService(&file, "first\n"), 0);
    // A null text is refused without spoiling the file: the close right after it still answers 0,
    // unlike the close after the refused write to the file opened for reading.
    EXPECT_EQ(tlTextFile_writeService(&file, nullptr), 0x8000);
    EXPECT_EQ(tlTextFile_close(&file), 0);
    ASSERT_EQ(tlTextFile_openService(&file, path.c_str(), TLTEXTFILE_OPEN_APPEND), 0);
    EXPECT_EQ(tlTextFile_writeService(&file, "second\n"), 0);
    // The position counts from the start of the file, not from where the append began: 6 bytes of
    // the first line plus 7 of the second make 13.
    EXPECT_EQ(tlTextFile_getPosition(&file), 13);
    EXPECT_EQ(tlTextFile_close(&file), 0);
    EXPECT_EQ(testSupport::readFile(dir / "log.txt"), "first\nsecond\n");

    // A file opened for reading: the host answers -1, the write 0x8000.
    ASSERT_EQ(tlTextFile_openService(&file, path.c_str(), TLTEXTFILE_OPEN_READ), 0);
    EXPECT_EQ(mdlTextFile_putString("third", file.textFile), -1);
    EXPECT_EQ(tlTextFile_writeService(&file, "third"), 0x8000);
    EXPECT_EQ(tlTextFile_close(&file), 0x8000);  // the close reports the refused write
    EXPECT_EQ(testSupport::readFile(dir / "log.txt"), "first\nsecond\n");
    EXPECT_EQ(mdlTextFile_open(path.c_str(), 3), nullptr);
}

// ---- text buffers -----------------------------------------------------------------------

std::vector<std::u16string> members(StringList* list)
{
    // A null list gives an empty vector, and a member without text becomes "?".
    std::vector<std::u16string> out;
    for (int i = 0; list && i < mdlStringList_size(list); ++i) {
        const WChar* member = nullptr;
        mdlStringList_getMember(&member, nullptr, list, i);
        out.emplace_back(member ? member : u"?");
    }
    return out;
}

TEST(V8iTextBuffers, ABufferBecomesItsLinesThroughTheHostsConversion)
{
    struct Case
    {
        std::u16string buffer;
        std::vector<std::u16string> lines;
    };
    // An empty line becomes a member holding just "\n", except at the start, where it is dropped.
    // The single "\n" is two empty lines, of which the second remains. An empty buffer gives an
    // empty list, not null.
    const Case cases[] = {
        {u"A\n\nB", {u"A", u"\n", u"B"}},
        {u"\nA\n\nB\n", {u"A", u"\n", u"B", u"\n"}},  // the empty first line is skipped
        {u"\n", {u"\n"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        StringList* list = mdlTextBuffer_toStringList(c.buffer.c_str());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(members(list), c.lines) << testSupport::utf8(c.buffer);
        // The caller owns the returned list and has to destroy it.
        mdlStringList_destroy(list);
    }
    EXPECT_EQ(mdlTextBuffer_toStringList(nullptr), nullptr);

    // The text-node builder takes its lines from it.
    dgnhost_resetActiveModel();
    // Defines font 3, the number the text parameters below refer to.
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\"\nfont 3 \"Arial\" type=\"3\"\nend\n",
                                     nullptr),
              SUCCESS);
    MSElementDescr* node = nullptr;
    int lines = 0;
    TextSizeParam size{1, {2000, 3000}, 1.0};
    TextParamWide params{};
    params.font = 3;
    DPoint3d origin{0, 0, 0};
    ASSERT_EQ(
        tlTextNode_buildFromBuffer(&node, nullptr, u"\nA\n\nB", &lines, &origin, nullptr, &size, &params, nullptr), 0);
    // The leading empty line is dropped, leaving A, the empty line and B.
    EXPECT_EQ(lines, 3);
    int components = 0;
    // Components form a chain through h.next. The blank line has a component too, so their number
    // equals the line count.
    for (MSElementDescr* c = node ? node->h.firstComponent : nullptr; c; c = c->h.next)
        ++components;
    EXPECT_EQ(components, 3);
    mdlElmdscr_freeAll(&node);
    // An empty buffer has no lines to build from and is refused, though its conversion to a list
    // succeeds.
    EXPECT_EQ(tlTextNode_buildFromBuffer(&node, nullptr, u"", &lines, &origin, nullptr, &size, &params, nullptr),
              0x8000);
    dgnhost_resetActiveModel();
}

// ---- the street-light placement's cell definitions ------------------------------------

TEST(V8iCellDefinitions, TheDefinitionOfTheNumberAndNameIsFound)
{
    KTS_DECSL_Defs defs;
    auto add = [&](const char16_t* name, int colourCode, int ktsId) {
        KTS_DECSL_Cell cell{};
        // copy writes no terminator; the zeros of the value-initialised cell supply it.
        std::u16string(name).copy(cell.name, 127);
        cell.colourCode = colourCode;
        cell.ktsId = ktsId;
        defs.cells.push_back(cell);
    };
    add(u"Pole 8m", 1, 101);
    add(u"Pole 8m", 2, 102);
    add(u"Bracket", 2, 201);
    add(u"Pole 8m", 2, 103);  // a later duplicate is never found
    struct Case
    {
        int number;
        const char16_t* name;
        int ktsId;  // 0: none found
    };
    // Number and name must both match, the name with its case: "pole 8m" finds nothing. For 2 and
    // "Pole 8m" the first entry wins, so 102 comes back and not 103.
    const Case cases[] = {{1, u"Pole 8m", 101}, {2, u"Pole 8m", 102}, {2, u"Bracket", 201},
                          {1, u"Bracket", 0},   {3, u"Pole 8m", 0},   {2, u"pole 8m", 0}};
    for (const Case& c : cases) {
        const KTS_DECSL_Cell* found = v8iGlue_findCellDefinition(&defs, c.number, c.name);
        EXPECT_EQ(found ? found->ktsId : 0, c.ktsId) << c.number << " " << testSupport::utf8(c.name);
    }
    EXPECT_EQ(v8iGlue_findCellDefinition(nullptr, 1, u"Pole 8m"), nullptr);
    EXPECT_EQ(v8iGlue_findCellDefinition(&defs, 1, nullptr), nullptr);
}

// ---- the session ---------------------------------------------------------------------

class V8iSession : public ::testing::Test
{
protected:
    // Declared before the environment, so it is destroyed after it and the directory outlives
    // everything set up over it.
    testSupport::TempDir dir{"v8iSession"};
    std::optional<testSupport::ExampleEnvironment> environment;
    void SetUp() override
    {
        std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
        // Built only now because the server files must already be in the directory; the optional
        // makes the late construction possible.
        environment.emplace(dir);
    }
};

TEST_F(V8iSession, ThePlugInStartsAndTheDraftingWordsAnswerTheirV8iNumbers)
{
    std::vector<std::string> args = {"--plugin", PLUGIN_PATH, "--cfg", EXAMPLES + "/dgnhost.cfg", "--echo-commands"};
    // The order matters: a word's position, counted from 1, is the digit expected in its command
    // number.
    const char* words[] = {"NOACTION1", "NOACTION2", "NOACTION3", "NOACTION4", "TEXTPOINT", "NOACTION6"};
    for (const char* word : words) {
        args.push_back("--keyin");
        args.push_back(std::string("TRELVAMOND DRAFTING PLACE ") + word);
    }
    testSupport::DgnhostRun run = testSupport::runDgnhost(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The start-up ran to its end: the automatic login it queues.
    EXPECT_NE(run.output.find("Trelvamond 8.0.1.77\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("logged into discipline: 'Roadways'"), std::string::npos) << run.output;
    std::string expected;
    for (int n = 1; n <= 6; ++n) {
        char number[16];
        // The digit goes before a final 0: word 1 gives 0x031d0b10 and word 6 gives 0x031d0b60.
        std::snprintf(number, sizeof number, "0x031d0b%d0", n);
        // The echoed key-in and its command line are searched as one text, so a right number after
        // the wrong word does not pass.
        expected += std::string("[key-in] TRELVAMOND DRAFTING PLACE ") + words[n - 1] + "\n[command] " + number;
        EXPECT_NE(run.output.find(expected), std::string::npos) << number << "\n" << run.output;
        expected.clear();
    }
    // No command may carry 0 in the digit's place, the number that would come before the first
    // word's.
    EXPECT_EQ(run.output.find("[command] 0x031d0b0"), std::string::npos) << run.output;
}

}  // namespace
