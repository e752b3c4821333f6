// Bilingual text in batch commands: the line format of the batch output
// file, the worker's export and conversion on the search-and-replace page,
// and the input-file batch that imports edited lines back into their design
// files; with them the worker's tools-page cases the earlier tests left
// open (references off, the default scale, branding, the workbook).
#include "generatorDialogEnv.h"

#include <cctype>
#include <memory>
#include <sstream>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "batchCommand.h"
#include "draftText.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureTable.h"
#include "mainHooks.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlParamsDriver.h"
#include "mdlScanCriteria.h"
#include "mdlStringList.h"
#include "mdlSystemDgnFile.h"
#include "mdlSystemHooks.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlText.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "outputFile.h"
#include "reportFile.h"
#include "tlParams.h"
#include "tlTextFile.h"

using generatordialog::GeneratorDialog;
using testSupport::utf8;
using testSupport::wide;

namespace {

// ---- the line format ---------------------------------------------------------------------------

std::vector<std::u16string> fieldsOf(const std::u16string& line)
{
    std::vector<std::u16string> fields;
    outputFile_readFields(line.c_str(), &fields, OUTPUTFILE_FIELDS);
    return fields;
}

TEST(BilingualLine, IsWrittenInTheColumnsFormatWithLineBreaksAsTwoCharacters)
{
    const DPoint3d point{1.5, -2, 0.123456};
    EXPECT_EQ(
        utf8(outputFile_formatLine(u"/d/plan.dgn", u"Rue\nPont", u"Street", u"Roads.Text", u"Text lv=Roads", 7, point)
                 .c_str()),
        "\"/d/plan.dgn\",\"Rue\\nPont\",\"Street\",\"Roads.Text\",\"Text lv=Roads\",7, 1.50000, -2.00000, "
        "0.12346");
}

TEST(BilingualLine, ReadsBackIntoTheSameNineFieldsAndTheSameTexts)
{
    struct Case
    {
        std::u16string first, second;
    };
    const Case cases[] = {
        {u"Rue\nPont", u"Street\nBridge"},
        {u"Say \"Hi\", please", u"a,b"},             // quotes and commas inside
        {u"C:\\new\\table", u"\\n is not a break"},  // a backslash before n stays a backslash
        {u"", u"Only the second"},
    };
    for (const Case& k : cases) {
        const std::u16string line = outputFile_formatLine(u"/d/plan \"A\".dgn?Sheet", k.first.c_str(), k.second.c_str(),
                                                          u"", u"Text", 12, DPoint3d{3, 4, 5});
        std::vector<std::u16string> f = fieldsOf(line);
        ASSERT_EQ(f.size(), 9u) << utf8(line.c_str());
        EXPECT_EQ(f[OUTPUTFILE_DESIGN], u"/d/plan \"A\".dgn?Sheet");
        EXPECT_EQ(outputFile_decodeText(f[OUTPUTFILE_TEXT1]), k.first);
        EXPECT_EQ(outputFile_decodeText(f[OUTPUTFILE_TEXT2]), k.second);
        EXPECT_EQ(f[OUTPUTFILE_FEATURE_PATH], u"");
        EXPECT_EQ(f[OUTPUTFILE_FEATURE_NAME], u"Text");
        EXPECT_EQ(f[OUTPUTFILE_GROUP], u"12");
        EXPECT_EQ(f[OUTPUTFILE_X], u"3.00000");
        EXPECT_EQ(f[OUTPUTFILE_Z], u"5.00000");
    }
}

TEST(BilingualLine, AFieldMissingAtTheLineEndIsTakenFromTheNextLine)
{
    std::vector<std::u16string> f;
    EXPECT_EQ(outputFile_readFields(u"  \"a.dgn\" , \"x\",\t\"y\",\"\",", &f, 9), 4);
    EXPECT_EQ(outputFile_readFields(u"\"Text\",3, 1.0, 2.0, 3.0\r\n", &f, 9), 5);
    EXPECT_EQ(f, (std::vector<std::u16string>{u"a.dgn", u"x", u"y", u"", u"Text", u"3", u"1.0", u"2.0", u"3.0"}));
    // An empty field between two commas counts; blanks alone at the end do not.
    f.clear();
    EXPECT_EQ(outputFile_readFields(u"\"a\",,\"b\",   ", &f, 9), 3);
    EXPECT_EQ(f, (std::vector<std::u16string>{u"a", u"", u"b"}));
}

TEST(BilingualLine, TheExportWritesTheLineAndLeavesTheRecordsTextsEscaped)
{
    testSupport::TempDir temp{"bilingual-line"};
    auto record = std::make_unique<DraftTextSettings>();
    std::strcpy(record->String1, "Rue\nPont");
    std::strcpy(record->String2, "Street");
    TLTextFile file{};
    const std::u16string path = (temp / "out.csv").u16string();
    ASSERT_EQ(tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    const DPoint3d point{10, 20, 0};
    EXPECT_EQ(outputFile_exportElmdscr(nullptr, u"", u"Text", 4, &point, &file, u"p.dgn", 0, nullptr, record.get()), 0);
    EXPECT_EQ(outputFile_exportElmdscr(nullptr, u"", u"Text", 4, nullptr, &file, u"p.dgn", 0, nullptr, record.get()),
              TLLIB_ERROR);
    EXPECT_EQ(outputFile_exportElmdscr(nullptr, u"", u"Text", 4, &point, &file, nullptr, 0, nullptr, record.get()),
              TLLIB_ERROR);
    tlTextFile_close(&file);
    EXPECT_EQ(testSupport::readFile(temp / "out.csv"),
              "\"p.dgn\",\"Rue\\nPont\",\"Street\",\"\",\"Text\",4, 10.00000, 20.00000, 0.00000\r\n");
    EXPECT_STREQ(record->String1, "Rue\\nPont");
    EXPECT_STREQ(record->String2, "Street");
}

// The user presses Escape while the first element is written: the request
// reaches the pass after the finder's checks, at the pass's own question.
struct EscapeOnFirstWrite
{
    static inline bool pressed = false;
    static int written(int kind, DgnModelRefP model, UInt32 pos, MSElementDescr* newer, MSElementDescr* older,
                       MSElementDescr** out)
    {
        if (!pressed) {
            pressed = true;
            dgnhost_requestAbort();
        }
        return mainHooks_elmDSPWritten(kind, model, pos, newer, older, out);
    }
    EscapeOnFirstWrite()
    {
        pressed = false;
        mdlSystem_setFunction(SYSTEMHOOK_ElmDscrWritten, reinterpret_cast<void*>(&EscapeOnFirstWrite::written));
    }
    ~EscapeOnFirstWrite()
    {
        mdlSystem_setFunction(SYSTEMHOOK_ElmDscrWritten, reinterpret_cast<void*>(&mainHooks_elmDSPWritten));
        dgnhost_resetAbort();
    }
};

// ---- the batch commands over a design with bilingual text ----------------------------------------

// One pair of the active model as the user sees it.
struct Pair
{
    int group;
    std::string first, second;
    bool operator==(const Pair&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pair& p)
{
    return out << "{" << p.group << ", \"" << p.first << "\", \"" << p.second << "\"}";
}

// The generator dialog over the plan, with texts at one unit a character
// and a batch command run as the user starts it.
struct BilingualBatch : GeneratorDialog
{
    std::string number;

    void SetUp() override
    {
        GeneratorDialog::SetUp();
        ASSERT_NE(open(), nullptr);
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        std::strcpy(r.cDatabaseNameA, "Roads");
        r.iType = StorageMode_Native;
        std::strcpy(r.cUserReportNameA, "Batch");
        gSettings.dialog.batchProcess.biPreview = 0;
        dgnhost_resetActiveParams();
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTWIDTH);
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTHEIGHT);
        tlParams_setActiveDouble(0.5, ACTIVEPARAM_LINESPACING);
        // The second language slanted, as the two are told apart when read.
        tlTChar_strcpy(gSettings.config.sBilingualKeyin1, u"slant=0;");
        tlTChar_strcpy(gSettings.config.sBilingualKeyin2, u"slant=15;");
    }
    void TearDown() override
    {
        gSettings.dialog.batchProcess.biPreview = 0;
        c() = BATCH_COMMAND_SETTINGS{};
        dgnhost_resetLocks();
        GeneratorDialog::TearDown();
    }
    BATCH_COMMAND_SETTINGS& c() { return gSettings.dialog.batchProcess.commands; }

    // Places a pair in the active model: its graphic group.
    int placePair(const char* first, const char* second, DPoint3d at)
    {
        auto record = std::make_unique<DraftTextSettings>();
        std::strcpy(record->String1, first);
        std::strcpy(record->String2, second);
        record->pointsSA1 = at;
        featureDefine_dialogFromKeyin(&record->settings1, gSettings.config.sBilingualKeyin1, FEATURE_TYPE_TEXT, false);
        featureDefine_dialogFromKeyin(&record->settings2, gSettings.config.sBilingualKeyin2, FEATURE_TYPE_TEXT, false);
        UInt32 pos = 0;
        EXPECT_EQ(draftText_placeBilingualText(record.get(), 0, false, &pos), 0);
        return groupAt(pos);
    }
    static int groupAt(UInt32 pos)
    {
        MSElementDescr* d = nullptr;
        UInt32 group = 0;
        if (mdlElmdscr_read(&d, pos, mdlModelRef_getActive(), 0, nullptr) && d)
            mdlElement_getProperties(&d->el, nullptr, &group, nullptr, nullptr, nullptr, nullptr);
        mdlElmdscr_freeAll(&d);
        return static_cast<int>(group);
    }
    static UInt32 addText(const char16_t* text, DPoint3d at)
    {
        std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
        MSElement* element = reinterpret_cast<MSElement*>(buffer.data());
        TextSizeParam size{1, {1.0, 1.0}, 1.0};
        TextParamWide params{0, TXTJUST_LC, 0.0, 0, 0, 0.0, 0};
        mdlText_create(element, nullptr, reinterpret_cast<const WChar*>(text), &at, nullptr, &size, &params, nullptr,
                       nullptr);
        MSElementDescr* d = nullptr;
        mdlElmdscr_new(&d, nullptr, element);
        UInt32 pos = mdlElmdscr_add(d);
        mdlElmdscr_freeAll(&d);
        return pos;
    }
    // The top-level elements of the active model: position, type, group and
    // whether they carry the bilingual linkage.
    struct Element
    {
        UInt32 pos;
        int type;
        int group;
        bool bilingual;
    };
    static std::vector<Element> elements()
    {
        std::vector<Element> out;
        DgnModelRef* model = mdlModelRef_getActive();
        ScanCriteriaP scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, model);
        mdlScanCriteria_setDrawnElements(scan);
        mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, false, false);
        std::vector<UInt32> positions;
        UInt32 buffer[64];
        int count = 0;
        while (mdlScanCriteria_scan(scan, buffer, 64, &count, nullptr) == ELEMENTS_RETURNED && count > 0)
            positions.insert(positions.end(), buffer, buffer + count);
        mdlScanCriteria_free(scan);
        for (UInt32 pos : positions) {
            MSElementDescr* d = nullptr;
            UInt32 read = mdlElmdscr_read(&d, pos, model, 0, nullptr);
            if (read == pos && d && !(d->el.ehdr.flags & ELMFLAG_Component)) {
                UInt32 group = 0;
                mdlElement_getProperties(&d->el, nullptr, &group, nullptr, nullptr, nullptr, nullptr);
                out.push_back({pos, mdlElement_getType(&d->el), int(group), draftText_isBilingualText(&d->el)});
            }
            mdlElmdscr_freeAll(&d);
        }
        return out;
    }
    // The pairs of the active model, by their first member.
    static std::vector<Pair> pairs()
    {
        std::vector<Pair> out;
        std::vector<int> seen;
        for (const Element& e : elements()) {
            if (!e.bilingual || std::find(seen.begin(), seen.end(), e.group) != seen.end())
                continue;
            seen.push_back(e.group);
            auto record = std::make_unique<DraftTextSettings>();
            draftText_readAllElms(record.get(), e.pos, mdlModelRef_getActive());
            out.push_back({e.group, record->String1, record->String2});
        }
        return out;
    }
    // The point a pair reads back with (where it was placed).
    static DPoint3d pointOf(int group)
    {
        for (const Element& e : elements()) {
            if (e.group != group)
                continue;
            auto record = std::make_unique<DraftTextSettings>();
            draftText_readAllElms(record.get(), e.pos, mdlModelRef_getActive());
            return record->pointsSA1;
        }
        return DPoint3d{-1, -1, -1};
    }
    static std::vector<std::string> plainTexts()
    {
        std::vector<std::string> out;
        for (const Element& e : elements()) {
            if (e.bilingual || (e.type != ELMTYPE_Text && e.type != ELMTYPE_TextNode))
                continue;
            auto record = std::make_unique<DraftTextSettings>();
            draftText_readAllElms(record.get(), e.pos, mdlModelRef_getActive());
            out.push_back(record->String1);
        }
        return out;
    }
    void save() { ASSERT_EQ(mdlSystem_fileDesign(), SUCCESS); }
    // Another design file of one empty model "Plan" (and "Sheet" with
    // sheet), not opened: its path.
    std::string otherDesign(const std::string& name, bool sheet)
    {
        const std::filesystem::path text = temp / (name + ".txt");
        std::ofstream(text) << "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=0\n"
                            << (sheet ? "model 1 \"Sheet\" type=sheet 3d=0\n" : "")
                            << "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                               "origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n"
                               "end\n";
        const std::string file = (temp / name).string();
        EXPECT_EQ(dgnhost_convertDesignFile(text.u16string().c_str(), wide(file).c_str(), 0), SUCCESS);
        return file;
    }
    void reopen(const std::string& file)
    {
        ASSERT_EQ(dgnhost_openDesignFile(wide(file).c_str(), nullptr, false), SUCCESS);
    }
    // A batch command of the page (1 tools, 3 search and replace) over the
    // generator's list of the active design, confirmed with OK.
    void run(int page)
    {
        ASSERT_EQ(0,
                  reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                  mdlModelRef_getActive()));
        showPage(page);
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(batch_process_command(), 0);
        number = gSettings.dialog.report.cReportNameA;
    }
    // An import of the file as the search page starts it.
    void import(const std::string& file)
    {
        showPage(3);
        c().iSearchForAction = 6;
        std::strcpy(c().cInputFileA, file.c_str());
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(batch_process_command(), 0);
    }
    std::string activeFile() const
    {
        TChar name[1024] = {};
        tlDgnFile_getActiveDgnName(name, true);
        return utf8(name);
    }
    std::string line(const std::string& design, const std::string& first, const std::string& second, int group,
                     const std::string& path = "", const std::string& name = "Text")
    {
        return "\"" + design + "\",\"" + first + "\",\"" + second + "\",\"" + path + "\",\"" + name + "\"," +
               std::to_string(group) + ", 0.00000, 0.00000, 0.00000\n";
    }
    std::string writeInput(const std::string& text)
    {
        const std::string file = (temp / "edited.csv").string();
        std::ofstream(file) << text;
        return file;
    }
};

// ---- the import ----------------------------------------------------------------------------------

TEST_F(BilingualBatch, AnEditedLineReplacesItsPairAndKeepsItsPlace)
{
    const int kept = placePair("Rue", "Street", {0, 0, 0});
    const int edited = placePair("Pont", "Brige", {0, 20, 0});
    const DPoint3d place = pointOf(edited);
    save();
    const size_t before = elements().size();
    const std::string input = writeInput("# a comment line\n" + line(dgn, "Pont\\nNeuf", "New\\nBridge", edited));
    dgnhost_clearMessageBoxes();
    import(input);
    reopen(dgn);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], (Pair{kept, "Rue", "Street"}));
    EXPECT_EQ(after[1].first, "Pont\nNeuf");
    EXPECT_EQ(after[1].second, "New\nBridge");
    EXPECT_NE(after[1].group, edited);  // the new pair has a group of its own
    // Placed from the old pair's point (the point read back is the middle
    // of the first text's left edge, which moves with the number of lines).
    const DPoint3d now = pointOf(after[1].group);
    EXPECT_DOUBLE_EQ(now.x, place.x);
    EXPECT_NEAR(now.y, place.y, 0.5);
    EXPECT_EQ(elements().size(), before);  // the old pair's two texts went
    // Counter 13 one pair imported, counter 8 the old pair's members.
    std::vector<std::string> boxes = boxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "\nTotal number of deleted elements = 2\nTotal number of elements imported = 1");
}

// The design files the host opens while a test watches, and lock 509 at
// each opening.
struct Openings
{
    static inline std::vector<std::string> files;
    static inline std::vector<int> locks;
    static void opened(const WChar* path, int state)
    {
        if (state != NEWFILE_STATE_Opened)
            return;
        files.push_back(utf8(reinterpret_cast<const char16_t*>(path)));
        locks.push_back(mdlParams_getLock(509));
    }
    Openings()
    {
        files.clear();
        locks.clear();
        mdlSystem_setFunction(SYSTEMHOOK_NewDesignFile, reinterpret_cast<void*>(&Openings::opened));
    }
    ~Openings() { mdlSystem_setFunction(SYSTEMHOOK_NewDesignFile, nullptr); }
};

TEST_F(BilingualBatch, ARecordOverTwoLinesIsImportedOnceAndTwoRecordsOfOneFileOpenItOnce)
{
    const int first = placePair("Rue", "Street", {0, 0, 0});
    const int second = placePair("Pont", "Bridge", {0, 20, 0});
    save();
    // The second record names the same file in other letter case.
    std::string upper = dgn;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string split = line(dgn, "Rue du Nord", "North Street", first);
    const size_t fourth = split.find("\"Text\"");
    const std::string input = writeInput(split.substr(0, fourth) + "\n" + split.substr(fourth) +
                                         line(upper, "Pont Neuf", "New Bridge", second));
    const std::string start = otherDesign("start.dgn", false);
    reopen(start);
    dgnhost_clearMessageBoxes();
    {
        Openings watch;
        import(input);
        // The plan once, then the design that was active before.
        EXPECT_EQ(Openings::files, (std::vector<std::string>{dgn, start}));
        EXPECT_EQ(Openings::locks, (std::vector<int>{1, 1}));
    }
    EXPECT_EQ(mdlParams_getLock(509), 0);  // switched off again
    reopen(dgn);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, "Rue du Nord");
    EXPECT_EQ(after[0].second, "North Street");
    EXPECT_EQ(after[1].first, "Pont Neuf");
    EXPECT_EQ(after[1].second, "New Bridge");
    EXPECT_EQ(boxTexts().back(), "\nTotal number of deleted elements = 4\nTotal number of elements imported = 2");
}

TEST_F(BilingualBatch, ACommentLineIsSkippedAndALineBeginningWithABlankIsData)
{
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    const std::string input = writeInput("# \"" + dgn + "\",\"x\",\"y\",\"\",\"Text\"," + std::to_string(group) +
                                         ", 0, 0, 0\n #not a file,\"x\",\"y\",\"\",\"Text\",1, 0, 0, 0\n");
    dgnhost_clearMessageBoxes();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // the confirmation
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // do not go on
    showPage(3);
    c().iSearchForAction = 6;
    std::strcpy(c().cInputFileA, input.c_str());
    EXPECT_EQ(batch_process_command(), 0);
    std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "BSIERROR: Couldn't open design file:\n\n '#not a file'\n\nContinue batch operation?");
    EXPECT_EQ(dgnhost_getMessageBox(1)->boxId, MSGBOX_OKCANCEL);
    EXPECT_EQ(boxes[2], "ERROR: Nothing was processed.");
    reopen(dgn);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{group, "Rue", "Street"}}));
}

TEST_F(BilingualBatch, AModelAfterTheQuestionMarkIsOpenedAndTheStartDesignIsActiveAgain)
{
    // A second design of two models; its sheet holds the pair.
    const std::string two = otherDesign("two.dgn", true);
    ASSERT_EQ(dgnhost_openDesignFile(wide(two).c_str(), u"Sheet", false), SUCCESS);
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    reopen(dgn);
    const std::string input =
        writeInput(line(two + " ? Sheet", "Avenue", "Avenue", group) + line(two + "?Nowhere", "x", "y", 1));
    dgnhost_clearMessageBoxes();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);  // the confirmation
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);  // go on after the missing model
    showPage(3);
    c().iSearchForAction = 6;
    std::strcpy(c().cInputFileA, input.c_str());
    EXPECT_EQ(batch_process_command(), 0);
    EXPECT_EQ(activeFile(), dgn);
    std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "BSIERROR: Couldn't open design file:\n '" + two +
                            "'\nand model:\n 'Nowhere'\n for "
                            "input.\n\nContinue batch operation?");
    ASSERT_EQ(dgnhost_openDesignFile(wide(two).c_str(), u"Sheet", false), SUCCESS);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].first, "Avenue");
}

// In database storage the report's data source is attached again after
// each design file is opened; when it cannot be, the user is told in box
// -97 and the import stops with the pair unchanged.
TEST_F(BilingualBatch, AReportDatabaseThatCannotBeAttachedAgainStopsTheImport)
{
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    gSettings.dialog.report.iType = StorageMode_Database;
    std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Nowhere");
    const std::string input = writeInput(line(dgn, "Rue Haute", "High Street", group));
    dgnhost_clearMessageBoxes();
    import(input);
    // The data source's own warning, then the import's.
    std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].rfind("WARNING: The requested File DSN: \n 'Nowhere'", 0), 0u) << boxes[1];
    EXPECT_EQ(boxes[2], "BSIERROR: Couldn't reattach to report database.");
    EXPECT_EQ(dgnhost_getMessageBox(2)->boxId, MSGBOX_INFO);
    EXPECT_EQ(activeFile(), dgn);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{group, "Rue", "Street"}}));
}

TEST_F(BilingualBatch, RecordsThatFindNoPairOrNoFeatureOrDoNotFit)
{
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    const std::string tooLong(1100, 'x');
    const std::string input =
        writeInput(line(dgn, "Nothing", "here", group + 50) + line(dgn, tooLong, "y", group) +
                   line(dgn, "Rue Haute", "High Street", group, "Roads.No such feature", "Text lv=Roads"));
    dgnhost_clearMessageBoxes();
    import(input);
    reopen(dgn);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].first, "Rue Haute");
    EXPECT_EQ(after[0].second, "High Street");
    // The text that does not fit and the missing feature are errors.
    EXPECT_EQ(boxTexts().back(), "\nTotal number of deleted elements = 2\nTotal number of errors = 2\n"
                                 "Total number of elements imported = 1");
}

// ---- the worker's export and conversion ------------------------------------------------------------

// The data lines of a file (those not beginning with "#").
std::vector<std::string> dataLines(const std::filesystem::path& file)
{
    std::vector<std::string> out;
    std::istringstream in(testSupport::readFile(file));
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!text.empty() && text[0] != '#')
            out.push_back(text);
    }
    return out;
}

struct BilingualExport : BilingualBatch
{
    std::filesystem::path output, workbook, seed;
    void SetUp() override
    {
        BilingualBatch::SetUp();
        output = temp / "exported.csv";
        workbook = temp / "exported.xls";
        seed = temp / "seed.xls";
        std::ofstream(seed) << "WORKBOOK";
        tlTChar_strcpy(gSettings.config.sBilingualTemplateFile, seed.u16string().c_str());
        c().iSearchForAction = 2;    // bilingual text
        c().iSearchForMatch = 0;     // of any symbology
        c().iReplaceWithAction = 7;  // output to a file
        std::strcpy(c().cOutputFileA, output.string().c_str());
    }
};

TEST_F(BilingualExport, EachPairIsWrittenOnceAndTheWorkbookIsMadeFromItsTemplate)
{
    const int first = placePair("Rue\nPont", "Street", {0, 0, 0});
    const int second = placePair("Avenue", "Avenue \"A\"", {0, 20, 0});
    save();
    dgnhost_clearCommandQueue();
    run(3);
    std::vector<std::string> lines = dataLines(output);
    ASSERT_EQ(lines.size(), 2u) << testSupport::readFile(output);
    struct Expected
    {
        int group;
        std::u16string first, second;
    };
    const Expected expected[] = {{first, u"Rue\nPont", u"Street"}, {second, u"Avenue", u"Avenue \"A\""}};
    for (size_t n = 0; n < 2; ++n) {
        std::vector<std::u16string> f = fieldsOf(wide(lines[n]));
        ASSERT_EQ(f.size(), 9u) << lines[n];
        EXPECT_EQ(utf8(f[OUTPUTFILE_DESIGN].c_str()), dgn);
        EXPECT_EQ(outputFile_decodeText(f[OUTPUTFILE_TEXT1]), expected[n].first);
        EXPECT_EQ(outputFile_decodeText(f[OUTPUTFILE_TEXT2]), expected[n].second);
        EXPECT_EQ(f[OUTPUTFILE_FEATURE_PATH], u"");  // no loaded text feature
        EXPECT_FALSE(f[OUTPUTFILE_FEATURE_NAME].empty());
        EXPECT_EQ(f[OUTPUTFILE_GROUP], wide(std::to_string(expected[n].group)));
    }
    EXPECT_EQ(boxTexts().back(), "\nTotal number of elements exported = 2\nTotal number of processed files = 1");
    // The workbook beside the output file, opened with its program.
    EXPECT_EQ(testSupport::readFile(workbook), "WORKBOOK");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument), "\"" + workbook.string() + "\"");
    // The match list has a row per pair, carrying the pair's first text.
    reporttest::Rows rows = nativeRows("Report_MtL_" + number + ".xml");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(utf8(rows[1].c_str()).find("Avenue"), std::string::npos) << utf8(rows[1].c_str());
}

TEST_F(BilingualExport, AnExportedFileEditedAndImportedChangesThePairs)
{
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    run(3);
    std::string text = testSupport::readFile(output);
    const size_t at = text.find("\"Street\"");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 8, "\"Main\\nStreet\"");
    std::ofstream(output, std::ios::binary) << text;
    dgnhost_clearMessageBoxes();
    import(output.string());
    reopen(dgn);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].group, group);
    EXPECT_EQ(after[0].first, "Rue");
    EXPECT_EQ(after[0].second, "Main\nStreet");
}

TEST_F(BilingualExport, AMissingTemplateIsReportedAndNoWorkbookIsOpened)
{
    placePair("Rue", "Street", {0, 0, 0});
    save();
    const std::filesystem::path missing = temp / "nowhere" / "seed.xls";
    tlTChar_strcpy(gSettings.config.sBilingualTemplateFile, missing.u16string().c_str());
    dgnhost_clearCommandQueue();
    run(3);
    EXPECT_EQ(dataLines(output).size(), 1u);
    const int n = dgnhost_messageBoxCount();
    ASSERT_GT(n, 0);
    EXPECT_EQ(dgnhost_getMessageBox(n - 1)->boxId, MSGBOX_WARNING);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(n - 1)->text.c_str()),
              "ERROR: Couldn't find the template Excel file:\n '" + missing.string() +
                  "'\n\nCheck the Administrator's configuration file and make sure the correct path has been "
                  "entered for the variable: '_TRELVAMOND_BILINGUAL_TEXT_TEMPLATE_FILE'.");
    EXPECT_FALSE(std::filesystem::exists(workbook));
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

TEST_F(BilingualExport, APairOfALoadedFeatureIsWrittenWithItsPathAndImportedWithIt)
{
    // A text feature of colour 0, the colour the pairs are placed in.
    TLLIB_SYMBOLOGYDIALOG label = reportrun::body("Label", FEATURE_TYPE_TEXT, "Default", 0);
    label.levelToggle = 0;
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;  // the discipline's table, as loaded
    ASSERT_NE(root, nullptr);
    feature_addNewUnderFeature(root, &label, root, 0);
    featureTable_addListIds(root);
    const int group = placePair("Rue", "Street", {0, 0, 0});
    save();
    run(3);
    std::vector<std::string> lines = dataLines(output);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::u16string> f = fieldsOf(wide(lines[0]));
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(utf8(f[OUTPUTFILE_FEATURE_PATH].c_str()), "Roads.Label") << lines[0];
    // Imported again, the path names a loaded feature: no error.
    dgnhost_clearMessageBoxes();
    import(output.string());
    EXPECT_EQ(boxTexts().back(), "\nTotal number of deleted elements = 2\nTotal number of elements imported = 1");
    reopen(dgn);
    ASSERT_EQ(pairs().size(), 1u);
    EXPECT_NE(pairs()[0].group, group);
}

// A pair in a sheet model: the walk processes the sheet row only when the
// generator's list holds it (the list the dialog built at its opening names
// the plan's default model; the models box of mode 0 would take the
// scripted answers), so the list is built afresh from the sheet with every
// non-design model. The line names the model after "?" and the import puts
// the edited pair back into the sheet, leaving the default model's pair.
TEST_F(BilingualExport, APairOfASheetModelIsExportedWithItsModelAndImportedIntoIt)
{
    const std::string two = otherDesign("two.dgn", true);
    reopen(two);
    const int inPlan = placePair("Parc", "Park", {0, 0, 0});
    save();
    ASSERT_EQ(dgnhost_openDesignFile(wide(two).c_str(), u"Sheet", false), SUCCESS);
    const int inSheet = placePair("Rue", "Street", {0, 0, 0});
    save();
    if (gSettings.DesignFileList)
        mdlStringList_destroy(gSettings.DesignFileList);
    gSettings.DesignFileList = nullptr;
    gSettings.dialog.report.iAddAllModels = 4;
    run(3);
    std::vector<std::string> lines = dataLines(output);
    ASSERT_EQ(lines.size(), 1u) << testSupport::readFile(output);
    std::vector<std::u16string> f = fieldsOf(wide(lines[0]));
    ASSERT_EQ(f.size(), 9u) << lines[0];
    EXPECT_EQ(utf8(f[OUTPUTFILE_DESIGN].c_str()), two + "?Sheet");
    EXPECT_EQ(f[OUTPUTFILE_GROUP], wide(std::to_string(inSheet)));

    std::string text = testSupport::readFile(output);
    const size_t at = text.find("\"Street\"");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 8, "\"Main Street\"");
    std::ofstream(output, std::ios::binary) << text;
    reopen(dgn);
    dgnhost_clearMessageBoxes();
    import(output.string());
    EXPECT_EQ(activeFile(), dgn);
    EXPECT_EQ(boxTexts().back(), "\nTotal number of deleted elements = 2\nTotal number of elements imported = 1");
    ASSERT_EQ(dgnhost_openDesignFile(wide(two).c_str(), u"Sheet", false), SUCCESS);
    std::vector<Pair> sheet = pairs();
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].first, "Rue");
    EXPECT_EQ(sheet[0].second, "Main Street");
    reopen(two);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{inPlan, "Parc", "Park"}}));
}

// The user's abort during the export reaches the finder's question first;
// a yes there ends the run (the second model is not exported), a no lets
// it go on over both models.
TEST_F(BilingualExport, AnAbortConfirmedInTheSearchEndsTheRun)
{
    const std::string two = otherDesign("two.dgn", true);
    reopen(two);
    placePair("Parc", "Park", {0, 0, 0});
    save();
    ASSERT_EQ(dgnhost_openDesignFile(wide(two).c_str(), u"Sheet", false), SUCCESS);
    placePair("Rue", "Street", {0, 0, 0});
    save();
    struct Case
    {
        int answer;
        size_t lines;
    };
    for (const Case& k : {Case{ACTIONBUTTON_YES, 0}, Case{ACTIONBUTTON_NO, 2}}) {
        SCOPED_TRACE(k.answer);
        reopen(two);
        if (gSettings.DesignFileList)
            mdlStringList_destroy(gSettings.DesignFileList);
        gSettings.DesignFileList = nullptr;
        gSettings.dialog.report.iAddAllModels = 1;
        ASSERT_EQ(0,
                  reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                  mdlModelRef_getActive()));
        ASSERT_EQ(reportFile_rowCount(gSettings.DesignFileList), 2);
        dgnhost_clearMessageBoxes();
        showPage(3);
        dgnhost_requestAbort();
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        dgnhost_queueMessageBoxAnswer(k.answer);
        EXPECT_EQ(batch_process_command(), 0);
        dgnhost_resetAbort();
        std::vector<std::string> boxes = boxTexts();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], "Abort Scanning Design file ?");
        EXPECT_EQ(dataLines(output).size(), k.lines);
    }
}

TEST_F(BilingualExport, AWorkbookThatCannotBeCopiedIsAskedAboutAgain)
{
    placePair("Rue", "Street", {0, 0, 0});
    save();
    std::filesystem::create_directories(workbook);  // nothing can be copied over it
    dgnhost_clearCommandQueue();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // the confirmation
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // the statistics
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // try again
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // give up
    ASSERT_EQ(0, reportHooks_initModelStringList(dialog, dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                 mdlModelRef_getActive()));
    showPage(3);
    EXPECT_EQ(batch_process_command(), 0);
    const std::string retry = "ERROR: Couldn't copy the template Excel file:\n\n '" + seed.string() +
                              "'\n\nto the new location:\n\n '" + workbook.string() +
                              "'\n\nCheck that the destination file is not already currently open in Excel.\n\n"
                              "Click 'OK' to try again.";
    std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(boxes.end() - 2, boxes.end()), (std::vector<std::string>{retry, retry}));
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

struct BilingualConversion : BilingualBatch
{
    void SetUp() override
    {
        BilingualBatch::SetUp();
        c().iSearchForAction = 0;    // texts
        c().iSearchForMatch = 0;     // of any symbology
        c().iReplaceWithAction = 2;  // become bilingual text
        c().iWholeWordsOnly = 1;     // with a word of more than three letters
    }
};

TEST_F(BilingualConversion, EveryQualifyingTextOfTheModelBecomesAPair)
{
    addText(u"Boulevard", {0, 0, 0});
    addText(u"Rue du Bac", {0, 10, 0});
    addText(u"Avenue", {0, 20, 0});
    save();
    run(3);
    reopen(dgn);
    std::vector<Pair> after = pairs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, "Boulevard");
    EXPECT_EQ(after[1].first, "Avenue");
    EXPECT_EQ(plainTexts(), std::vector<std::string>{"Rue du Bac"});
    EXPECT_EQ(boxTexts().back(), "\nTotal number of substitutions made = 2\nTotal number of processed files = 1");
    EXPECT_EQ(nativeRows("Report_MtL_" + number + ".xml").size(), 2u);
}

TEST_F(BilingualConversion, APreviewChangesNothingAndStillReportsWhatWouldChange)
{
    addText(u"Boulevard", {0, 0, 0});
    addText(u"Rue du Bac", {0, 10, 0});
    save();
    gSettings.dialog.batchProcess.biPreview = 1;
    run(3);
    reopen(dgn);
    EXPECT_TRUE(pairs().empty());
    EXPECT_EQ(plainTexts(), (std::vector<std::string>{"Boulevard", "Rue du Bac"}));
    reporttest::Rows rows = nativeRows("Report_MtL_" + number + ".xml");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(utf8(rows[0].c_str()).find("Boulevard"), std::string::npos) << utf8(rows[0].c_str());
}
// Escape pressed while the first text is converted reaches the pass's own
// question: a yes stops the run with the first text converted and entered,
// a no converts every text.
TEST_F(BilingualConversion, TheAbortQuestionAfterAConversionStopsTheRun)
{
    struct Case
    {
        int answer;
        std::vector<std::string> plain;
        size_t entered;
    };
    const Case cases[] = {{ACTIONBUTTON_YES, {"Avenue", "Chemin"}, 1}, {ACTIONBUTTON_NO, {}, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        const std::string file = otherDesign("answer" + std::to_string(k.answer) + ".dgn", false);
        reopen(file);
        if (gSettings.DesignFileList)
            mdlStringList_destroy(gSettings.DesignFileList);
        gSettings.DesignFileList = nullptr;
        addText(u"Boulevard", {0, 0, 0});
        addText(u"Avenue", {0, 10, 0});
        addText(u"Chemin", {0, 20, 0});
        save();
        dgnhost_clearMessageBoxes();
        {
            EscapeOnFirstWrite escape;
            ASSERT_EQ(0, reportHooks_initModelStringList(dialog,
                                                         dgnhost_findItem(dialog, DITEM_ListBox, REPORTHOOKS_LIST_ID),
                                                         mdlModelRef_getActive()));
            showPage(3);
            dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
            dgnhost_queueMessageBoxAnswer(k.answer);
            EXPECT_EQ(batch_process_command(), 0);
            number = gSettings.dialog.report.cReportNameA;
        }
        std::vector<std::string> boxes = boxTexts();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], "Abort Report Generation ?");
        reopen(file);
        EXPECT_EQ(plainTexts(), k.plain);
        EXPECT_EQ(pairs().size(), 3 - k.plain.size());
        EXPECT_EQ(nativeRows("Report_MtL_" + number + ".xml").size(), k.entered);
    }
}
}  // namespace
