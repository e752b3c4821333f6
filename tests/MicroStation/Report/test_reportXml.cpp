// Native report storage: the information file, the kinds' documents and
// their slots, the update of the information row and the column templates.
#include "reportTestEnv.h"

#include <fstream>

#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "report.h"
#include "reportXml.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

// The name passes through a 256-character buffer. It starts zeroed, so a call that writes nothing
// yields an empty string, and the size is set anew on each call because the getter takes it by
// pointer.
std::u16string nameOf(CXmlNode* node)
{
    WChar buffer[256] = {};
    int size = 256;
    mdlXMLDomNode_getName(node, buffer, &size);
    return buffer;
}

// "name" for each element child, or "name=value" with values.
Rows childrenOf(CXmlNode* parent, bool values)
{
    Rows out;
    CXmlNodeList* list = nullptr;
    // A null parent or a failed list gives an empty result. readDocument relies on this when it
    // passes on a search result without testing it first.
    if (!parent || mdlXMLDomNode_getChildNodes(&list, parent) != SUCCESS)
        return out;
    for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
        CXmlNode* child = nullptr;
        mdlXMLDomNodeList_getNode(&child, list, i);
        // Text and comment nodes are passed over, so whitespace between elements cannot upset a
        // comparison of names.
        if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element)
            out.push_back(values ? nameOf(child) + u"=" + reportXml_text(child) : nameOf(child));
        // The node is released whether or not it was an element, and the list after the loop,
        // since both were handed out to this function.
        mdlXMLDomNode_free(child);
    }
    mdlXMLDomNodeList_free(list);
    return out;
}

// The document of a file: its root's children, the column names and the
// rows as "col=value|col=value".
struct Document
{
    // Stays false when the file is missing or cannot be parsed. The three lists are empty then
    // too, so this flag alone tells such a file from a document that has neither columns nor rows.
    bool loaded = false;
    Rows top, columns, rows;
};

// Loads the file into a DOM of its own, apart from the documents held in the report slots. The
// tests thus see what was really written to disk, not what is still in memory.
Document readDocument(const std::filesystem::path& path)
{
    Document d;
    CXmlDom* dom = nullptr;
    mdlXMLDom_create(&dom);
    if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path.u16string().c_str()) != SUCCESS) {
        mdlXMLDom_free(dom);
        return d;
    }
    d.loaded = true;
    CXmlNode* root = nullptr;
    mdlXMLDom_getRootElement(&root, dom);
    d.top = childrenOf(root, false);
    // The result may be null, as for a document without the element. childrenOf accepts that,
    // while the "AllRows" search below needs its own test before its children are asked for.
    CXmlNode* names = reportXml_findChild(root, u"ColumnNames");
    d.columns = childrenOf(names, false);
    CXmlNode* all = reportXml_findChild(root, u"AllRows");
    CXmlNodeList* list = nullptr;
    if (all && mdlXMLDomNode_getChildNodes(&list, all) == SUCCESS) {
        for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
            CXmlNode* row = nullptr;
            mdlXMLDomNodeList_getNode(&row, list, i);
            std::u16string text;
            // A row with a.dgn in Design_File becomes "Design_File=a.dgn", and further columns
            // follow after a bar. The node type is not checked here, so the literal documents in
            // these tests are written without whitespace between their rows.
            for (const auto& v : childrenOf(row, true))
                text += (text.empty() ? u"" : u"|") + v;
            d.rows.push_back(text);
            mdlXMLDomNode_free(row);
        }
        mdlXMLDomNodeList_free(list);
    }
    // Nodes go before the document they belong to. Those that were not found are null and are
    // skipped.
    for (CXmlNode* n : {root, names, all})
        if (n)
            mdlXMLDomNode_free(n);
    mdlXMLDom_free(dom);
    return d;
}

// Creates the folder first, because an ofstream does not make directories and would fail without a
// word. The unnamed stream is closed at the end of its statement, so the text is on disk before
// the tested code opens the file.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Runs the tests in native storage. The mode is set after the base SetUp so that it is the value
// the test sees; a test for database storage changes it again in its own body.
struct ReportXml : reporttest::Fixture
{
    // Handed to batch_createReportTables by run(). The tests compare it with Action_Date in the
    // newest row, so it has to be read after the run that wrote that row.
    TChar date[64] = {};
    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        gSettings.dialog.report.iType = StorageMode_Native;
    }
    void TearDown() override
    {
        // Kinds are single bits, so doubling from 1 to 256 reaches nine slots. The slots outlive a
        // test, and a document left in one would be found by the next test.
        for (int kind = 1; kind <= 256; kind <<= 1)
            reportXMl_destroyDomRefAndRootNode(kind);
        reporttest::Fixture::TearDown();
    }
    int run(const TChar* number) { return batch_createReportTables(number, date, 1, 0, 0, 0, 0, 0, 0, false); }
};

TEST_F(ReportXml, InformationFileOfNewAndLaterRuns)
{
    ASSERT_EQ(0, run(u"7"));
    // The raw bytes are searched because readDocument keeps no attributes of the root element.
    std::string bytes = testSupport::readFile(reportFile("Report_Inf_7.xml"));
    EXPECT_NE(bytes.find("<ECSchema schemaName=\"Trelvamond XML Report\" nameSpacePrefix=\"QJ\" version=\"1.0\">"),
              std::string::npos)
        << bytes;
    Document d = readDocument(reportFile("Report_Inf_7.xml"));
    EXPECT_EQ(d.top, (Rows{u"ColumnNames", u"AllRows"}));
    // Seven columns are declared but the new row below holds five values: Num_Errors and
    // Num_Passed get theirs later, from reportXml_updateInfo.
    EXPECT_EQ(d.columns, (Rows{u"Report_Number", u"User_Name", u"Action_Date", u"Scan_Type", u"Action", u"Num_Errors",
                               u"Num_Passed"}));
    std::u16string first = u"Report_Number=1|User_Name=Jane Smith|Action_Date=" + std::u16string(date) +
                           u"|Scan_Type=" + reporttest::kScanTypes + u"|Action=Created";
    EXPECT_EQ(d.rows, (Rows{first}));

    // Three rows get a fourth.
    ASSERT_EQ(0, run(u"7"));
    ASSERT_EQ(0, run(u"7"));
    ASSERT_EQ(0, run(u"7"));
    d = readDocument(reportFile("Report_Inf_7.xml"));
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[3], u"Report_Number=4|User_Name=Jane Smith|Action_Date=" + std::u16string(date) + u"|Scan_Type=" +
                             reporttest::kScanTypes + u"|Action=Rewritten");

    // "AllRows" without a row: a new document.
    writeFile(reportFile("Report_Inf_8.xml"),
              "<ECSchema><ColumnNames><Old/></ColumnNames><AllRows></AllRows></ECSchema>");
    ASSERT_EQ(0, run(u"8"));
    d = readDocument(reportFile("Report_Inf_8.xml"));
    // Seven columns instead of the single "Old" show that the column list was replaced along with
    // the rows.
    EXPECT_EQ(d.columns.size(), 7u);
    ASSERT_EQ(d.rows.size(), 1u);
    // The 16 characters take in the bar after the number, so 10 or 12 would not pass for 1.
    EXPECT_EQ(d.rows[0].substr(0, 16), u"Report_Number=1|");
    EXPECT_NE(d.rows[0].find(u"Action=Created"), std::u16string::npos);
    // Native storage writes nothing to the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(tempReportFile("Report_Inf_7.xml")));
}

TEST_F(ReportXml, KindDocumentsTheirTemplatesAndRemoval)
{
    REPORT_DESIGN_COLUMNS& design = gSettings.dialog.report.design;
    // Clears the column choice first, so that the two flags set below are the ones that decide the
    // design document's columns.
    design = REPORT_DESIGN_COLUMNS{};
    design.iNumElmsPassed = 1;
    design.iNumElmsFailed = 1;
    writeFile(reportFile("Report_Sum_7.xml"), "<ECSchema><AllRows><Row/></AllRows></ECSchema>");
    writeFile(reportFile("Report_Fea_7.xml"), "<ECSchema/>");
    // A run prepares every kind, removing earlier files.
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_DESIGN, u"Report_Dgn_7", true));
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_ERROR_SUMMARY, u"Report_Sum_7", true));
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_FEATURE_SUMMARY, u"Report_Fea_7", true));
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_Sum_7.xml")));
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_Fea_7.xml")));
    ASSERT_EQ(0, run(u"7"));

    // These point at the slot's own pointers, so *dom shows what the slot holds at the time of
    // reading. The slot keeps ownership: the test does not free them, and
    // reportXMl_destroyDomRefAndRootNode empties the slot.
    CXmlDom** dom = nullptr;
    CXmlNode** root = nullptr;
    CXmlNode** allRows = nullptr;
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_DESIGN, &dom, &root, &allRows));
    // The name is given without its extension; ".xml" is added on export. The false selects the
    // reports folder, where true selects the temporary one.
    ASSERT_EQ(0, reportXml_exportFile(u"Report_Dgn_7", *dom, false));
    Document d = readDocument(reportFile("Report_Dgn_7.xml"));
    // Design_File comes without a flag, the other two from the flags set above. Passed precedes
    // errors here, the reverse of the information file.
    EXPECT_EQ(d.columns, (Rows{u"Design_File", u"Num_Passed", u"Num_Errors"}));
    // No row was written: no "AllRows".
    EXPECT_EQ(d.top, (Rows{u"ColumnNames"}));
    // The error summary lists Num_Errors in native storage too.
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_ERROR_SUMMARY, &dom, &root, &allRows));
    ASSERT_EQ(0, reportXml_exportFile(u"Report_Sum_7", *dom, false));
    d = readDocument(reportFile("Report_Sum_7.xml"));
    // back() on an empty vector is undefined, hence the fatal check before it.
    ASSERT_FALSE(d.columns.empty());
    EXPECT_EQ(d.columns.back(), u"Num_Errors");

    // Freed slots are empty; writing into them does nothing.
    EXPECT_EQ(0, reportXMl_destroyDomRefAndRootNode(REPORTKIND_DESIGN));
    // An empty slot is not an error: the call still returns 0, so callers must look at *dom before
    // they use it.
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_DESIGN, &dom, &root, &allRows));
    EXPECT_EQ(*dom, nullptr);
    EXPECT_EQ(*root, nullptr);
    EXPECT_EQ(0, report_createDesignTable(nullptr, u"Report_Dgn_7"));

    // Bad kinds and arguments.
    EXPECT_EQ(0x8000, reportXml_getDomRefAndRootNode(3, &dom, &root, &allRows));
    EXPECT_EQ(0x8000, reportXml_getDomRefAndRootNode(1, nullptr, &root, &allRows));
    EXPECT_EQ(0x8000, reportXml_initDomRefAndRootNode(512, u"x", false));
    EXPECT_EQ(0x8000, reportXml_initDomRefAndRootNode(1, nullptr, false));
    EXPECT_EQ(0x8000, reportXMl_destroyDomRefAndRootNode(0));
    EXPECT_EQ(0x8000, reportXml_exportFile(nullptr, nullptr, false));
}

// A run that writes no document of a kind (database storage without the
// XML output) removes the earlier file and leaves the kind's slot empty,
// whatever it held: rows then go to the tables alone.
TEST_F(ReportXml, DroppedDocumentLeavesNoFileAndAnEmptySlot)
{
    writeFile(reportFile("Report_All_7.xml"), "<ECSchema><AllRows><Row/></AllRows></ECSchema>");
    // Loads the file with false, so that both the file and the slot hold something for the drop to
    // remove.
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_ALL_ERRORS, u"Report_All_7", false));
    ASSERT_EQ(0, reportXml_dropDocument(REPORTKIND_ALL_ERRORS, u"Report_All_7"));
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_All_7.xml")));
    CXmlDom** dom = nullptr;
    CXmlNode** root = nullptr;
    CXmlNode** allRows = nullptr;
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_ALL_ERRORS, &dom, &root, &allRows));
    EXPECT_EQ(*dom, nullptr);
    EXPECT_EQ(*root, nullptr);
    EXPECT_EQ(*allRows, nullptr);

    // The same limits as for the other slot functions: a known kind and a name that is not null.
    EXPECT_EQ(0x8000, reportXml_dropDocument(512, u"x"));
    EXPECT_EQ(0x8000, reportXml_dropDocument(REPORTKIND_ALL_ERRORS, nullptr));
}

TEST_F(ReportXml, KeptFileIsLoadedWithItsRows)
{
    writeFile(reportFile("Report_Dgn_3.xml"),
              "<ECSchema><ColumnNames><Design_File/></ColumnNames><AllRows><Row><Design_File>a.dgn</Design_File>"
              "</Row></AllRows></ECSchema>");
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_DESIGN, u"Report_Dgn_3", false));
    CXmlDom** dom = nullptr;
    CXmlNode** root = nullptr;
    CXmlNode** allRows = nullptr;
    // The third pointer leads straight to "AllRows" of the loaded file, so new rows can join the
    // kept ones without a search.
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_DESIGN, &dom, &root, &allRows));
    EXPECT_EQ(childrenOf(*allRows, false), (Rows{u"Row"}));
}

TEST_F(ReportXml, UpdateInfoWritesTheMatchingRowOnly)
{
    // A row matches on date and user together. Row 1 has the right user but another date, row 3
    // the right date but another user, so row 2 alone gets the counts. None has the count elements
    // yet, and they are added at the row's end.
    writeFile(
        reportFile("Report_Inf_4.xml"),
        "<ECSchema><AllRows>"
        "<Row><Report_Number>1</Report_Number><User_Name>Jane Smith</User_Name><Action_Date>Mon</Action_Date></Row>"
        "<Row><Report_Number>2</Report_Number><User_Name>Jane Smith</User_Name><Action_Date>Tue</Action_Date></Row>"
        "<Row><Report_Number>3</Report_Number><User_Name>John</User_Name><Action_Date>Tue</Action_Date></Row>"
        "</AllRows></ECSchema>");
    EXPECT_EQ(0, reportXml_updateInfo(u"4", 12, 30, u"Tue", u"Jane Smith"));
    Document d = readDocument(reportFile("Report_Inf_4.xml"));
    EXPECT_EQ(d.rows, (Rows{u"Report_Number=1|User_Name=Jane Smith|Action_Date=Mon",
                            u"Report_Number=2|User_Name=Jane Smith|Action_Date=Tue|Num_Errors=12|Num_Passed=30",
                            u"Report_Number=3|User_Name=John|Action_Date=Tue"}));
    // No matching row: nothing written, 0.
    std::string before = testSupport::readFile(reportFile("Report_Inf_4.xml"));
    // Finding no row counts as success, so the unchanged bytes are the proof that nothing was
    // written.
    EXPECT_EQ(0, reportXml_updateInfo(u"4", 1, 1, u"Wed", u"Jane Smith"));
    EXPECT_EQ(testSupport::readFile(reportFile("Report_Inf_4.xml")), before);
    EXPECT_EQ(0x8000, reportXml_updateInfo(u"5", 1, 1, u"Tue", u"Jane Smith"));
    EXPECT_EQ(0x8000, reportXml_updateInfo(nullptr, 1, 1, u"Tue", u"Jane Smith"));
    // The markup is cut off before its closing tags. Any status but 0 is accepted here, while a
    // missing file or a null number must give 0x8000.
    writeFile(reportFile("Report_Inf_6.xml"), "<ECSchema><AllRows>");
    EXPECT_NE(0, reportXml_updateInfo(u"6", 1, 1, u"Tue", u"Jane Smith"));
}

TEST_F(ReportXml, ColumnTemplateIntoDescriptor)
{
    const auto path = reportFile("Report_Dgn_2.xml");
    writeFile(path, "<ECSchema><ColumnNames><Design_File/><Max_Z ColumnType=\"2\"/></ColumnNames></ECSchema>");
    MS_sqlda columns;
    ASSERT_EQ(0, reportXml_buildTemplateSqlDataFromColumnNames(&columns, path.u16string().c_str()));
    // Fatal, because name[1] and type[1] are read below.
    ASSERT_EQ(columns.numColumns, 2);
    EXPECT_EQ(std::u16string(columns.name[0]), u"Design_File");
    // A column without the ColumnType attribute gets type 0; Max_Z takes the 2 from its attribute.
    EXPECT_EQ(columns.type[0], 0);
    EXPECT_EQ(std::u16string(columns.name[1]), u"Max_Z");
    EXPECT_EQ(columns.type[1], 2);
    // Released before the same descriptor is filled again, since the next build would overwrite
    // what it points to.
    tlDBWin_freeSQLDADescriptorW(&columns);

    // An empty "ColumnNames" and a document without one both succeed with zero columns. Callers
    // therefore have to check numColumns as well as the status; a file that cannot be opened is an
    // error.
    writeFile(path, "<ECSchema><ColumnNames></ColumnNames></ECSchema>");
    EXPECT_EQ(0, reportXml_buildTemplateSqlDataFromColumnNames(&columns, path.u16string().c_str()));
    EXPECT_EQ(columns.numColumns, 0);
    writeFile(path, "<ECSchema/>");
    EXPECT_EQ(0, reportXml_buildTemplateSqlDataFromColumnNames(&columns, path.u16string().c_str()));
    EXPECT_EQ(columns.numColumns, 0);
    EXPECT_EQ(0x8000, reportXml_buildTemplateSqlDataFromColumnNames(&columns, u"/no/such/file.xml"));
    EXPECT_EQ(0x8000, reportXml_buildTemplateSqlDataFromColumnNames(nullptr, path.u16string().c_str()));
}

TEST_F(ReportXml, DatabaseStorageKeepsDocumentsInTheTemporaryFolder)
{
    gSettings.dialog.report.iType = StorageMode_Database;
    attachSQLite("xmltemp.db");
    ASSERT_EQ(0, reportXml_initDomRefAndRootNode(REPORTKIND_DESIGN, u"Report_Dgn_7", true));
    ASSERT_EQ(0, batch_createReportTables(u"7", date, 0, 0, 0, 0, 0, 0, 0, false));
    CXmlDom** dom = nullptr;
    CXmlNode** root = nullptr;
    CXmlNode** allRows = nullptr;
    ASSERT_EQ(0, reportXml_getDomRefAndRootNode(REPORTKIND_DESIGN, &dom, &root, &allRows));
    // The true puts the export into the temporary folder, which the file checks below confirm.
    ASSERT_EQ(0, reportXml_exportFile(u"Report_Dgn_7", *dom, true));
    EXPECT_TRUE(std::filesystem::exists(tempReportFile("Report_Dgn_7.xml")));
    EXPECT_EQ(readDocument(tempReportFile("Report_Dgn_7.xml")).columns.front(), u"Design_File");
    EXPECT_FALSE(std::filesystem::exists(temp / "Reports"));
    // A report source that is not one folder name gives no path.
    for (const char* source : {"..", "a/b", "a\\b"}) {
        std::strcpy(gSettings.dialog.report.cDatabaseNameA, source);
        EXPECT_EQ(0x8000, reportXml_exportFile(u"Report_Dgn_7", *dom, true)) << source;
    }
}

}  // namespace

#include "mdlBitMask.h"
#include "reportCache.h"

namespace {

TEST_F(ReportXml, ReportCacheFileAndItsMasks)
{
    // Sends the cache into this test's own folder, which the search below can walk without meeting
    // other files. The variable is deleted again at the end.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (temp / "cache").u16string().c_str(), CFGLEVEL_User);
    // Nothing has been created yet, so there is no cache to close and the call fails.
    EXPECT_EQ(0x8000, reportCache_destroy(u"Roads", u"", u"Jane Smith"));
    // Set to 1 beforehand, so that the 0 checked below can only come from reportCache_create.
    gSettings.dialog.report.cache.biModelModified = 1;
    ASSERT_EQ(0, reportCache_create(u"Roads", u"", u"Jane Smith"));
    std::filesystem::path file;
    // A recursive search, so that the test depends on the file's name and its direct parent but
    // not on the depth of the folders above.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp / "cache"))
        if (entry.path().filename() == "Roads.report.xml")
            file = entry.path();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path().filename(), "Roads");  // the report discipline's cache folder
    EXPECT_EQ(gSettings.dialog.report.cache.biModelModified, 0);
    EXPECT_GT(gSettings.dialog.report.cache.time.lastErrorListReport, 0);
    EXPECT_EQ(gSettings.dialog.report.cache.time.lastModelChange,
              gSettings.dialog.report.cache.time.lastFeatureListReport);
    std::string bytes = testSupport::readFile(file);
    EXPECT_NE(bytes.find("<Report_Cache ReportName=\"Roads\" DatabaseName=\"\" UserName=\"Jane Smith\" "
                         "ReportCreated=\""),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("<ErrorList RowsConformed=\"\" RowsDropped=\"\" RowsDeleted=\"\"/>"), std::string::npos);

    // Creating the cache also allocates the masks. The pointer is checked fatally because the next
    // line sets a bit through it.
    ASSERT_NE(gSettings.reportCacheMasks[0].dropped, nullptr);
    // Mask 0 belongs to ErrorList and mask 2 to FeatureSummary. Bit 3 of "dropped" comes out as
    // RowsDropped="3" and bit 1 of "deleted" as RowsDeleted="1", so the attributes list bit
    // positions, not counts.
    mdlBitMask_setBit(gSettings.reportCacheMasks[0].dropped, 3, true);
    mdlBitMask_setBit(gSettings.reportCacheMasks[2].deleted, 1, true);
    // Destroying the cache writes the masks to the file, then frees them and sets the pointers to
    // null. Bits set after this call would have nowhere to go.
    ASSERT_EQ(0, reportCache_destroy(u"Roads", u"", u"Jane Smith"));
    EXPECT_EQ(gSettings.reportCacheMasks[0].dropped, nullptr);
    EXPECT_EQ(gSettings.reportCacheMasks[2].deleted, nullptr);
    Document d = readDocument(file);
    EXPECT_EQ(d.top, (Rows{u"ErrorList", u"ErrorSummary", u"FeatureSummary"}));
    // Read again, because the bytes taken earlier date from before the masks were written.
    bytes = testSupport::readFile(file);
    // The masks written in the order dropped, conformed, deleted (the
    // attributes are written again in that order).
    EXPECT_NE(bytes.find("<ErrorList RowsDropped=\"3\" RowsConformed=\"\" RowsDeleted=\"\"/>"), std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("<FeatureSummary RowsDropped=\"\" RowsConformed=\"\" RowsDeleted=\"1\"/>"), std::string::npos);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

}  // namespace
