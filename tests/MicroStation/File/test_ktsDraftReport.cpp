// The URD report: the CU-ID file, items counted and measured by KTS ID on a
// stand-in design file, the pairs of assemblies and the two file formats.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "featureTypes.h"
#include "fileKTSControlCUID.h"
#include "ktsDraftReport.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "tlList.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// The 12 data bytes of a KTS ID linkage, in the design file's text form.
std::string kts(int id, bool linear)
{
    char hex[32];
    // The ID is stored low byte first: 5 gives 0500 and 300 (hex 012C) gives 2C01. The last
    // variable byte marks a measured item with 1 and a counted one with 0. The string comes to 24
    // hex digits, that is 12 bytes, as long as the ID fits in 16 bits.
    std::snprintf(hex, sizeof hex, "0800%02X%02X%02X%02X0000%02X000000", 0, 0, id & 0xFF, id >> 8, linear ? 1 : 0);
    return " lk=31575:" + std::string(hex);
}

// The fifth column is the CU-ID, the tenth to twelfth are components, the fourteenth is the lamp
// value, the nineteenth the divisor and the last the description. So "7*2" says that assembly 5
// contains part 7 twice, and ID 9 is divided by 40.
const char* const CUID_FILE = "REVISION = 2.1, 2024-03-01\n"
                              ": CU-ID entries\n"
                              ":{ not an entry\n"
                              "5,UR5,10,2,CU-B,P,240,1,C5,7*2,,,0,1,0,0,0,0,0,Assembly five\n"
                              "7,,0,0,CU-A,,0,0,C7,,,,0,0,0,0,0,0,0,Part seven\n"
                              "9,UR9,0,0,CU-C,,0,0,,,,,0,0,0,0,0,0,40,Cable\n"
                              "0,IGNORED\n";

class KTSReport : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"ktsReport"};
    TLLIB_LINKEDLISTNODE* savedInfo = nullptr;
    std::string out;
    void SetUp() override
    {
        // The table list is global, so the caller's list is set aside and a list with one known
        // table takes its place; that table supplies the "Electric" line of the report header.
        savedInfo = gSettings.featureTableInfoList;
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Electric");
        std::strcpy(info.cVersionA, "3.4");
        std::strcpy(info.cModifiedA, "today by me.");
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        // The control file is reached only through the configuration variable, so a test may
        // rewrite the file or redefine the variable before it exports. The report itself is not
        // created here, which lets a test check that nothing was written.
        std::ofstream(temp.str() + "/cuid.ctl") << CUID_FILE;
        mdlSystem_defineCfgVar(u"KTS_CUID_FILE", wide(temp.str() + "/cuid.ctl").c_str(), CFGLEVEL_Application);
        out = temp.str() + "/report.txt";
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"KTS_CUID_FILE");
        mdlSystem_deleteCfgVar(u"KTS_REPORT_FIELD_WIDTHS");
        // The test's own list is destroyed while gSettings still points at it, and only then is
        // the saved pointer put back; the other way round the caller's list would be destroyed.
        tlList_destroy(&gSettings.featureTableInfoList);
        gSettings.featureTableInfoList = savedInfo;
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
    }
    void openModel(const std::string& elements)
    {
        // A second call in the same test rewrites the same path and opens it again. With 1 UOR per
        // mm and 1000 mm per m, a coordinate of 95000 is 95 master units.
        std::string path = temp.str() + "/model.dgn.txt";
        std::ofstream(path) << "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=1\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n"
                            << elements << "end\n";
        ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(wide(path).c_str(), nullptr, false))
            << testSupport::utf8(dgnhost_lastFileError());
    }
    // The report's lines after the header block (fixed width) or line (CSV).
    std::vector<std::string> rows(bool csv)
    {
        std::vector<std::string> lines;
        std::string text = readFile(out), line;
        for (char c : text)
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else
                line += c;
        // The CSV form has one title line to drop; the fixed-width form has leading lines that
        // start with ";". rfind with position 0 tests only the start of a line, so a row with
        // ";Part seven" further along is kept.
        size_t skip = csv ? 1 : 0;
        if (!csv)
            while (skip < lines.size() && lines[skip].rfind(";", 0) == 0)
                ++skip;
        // Limiting skip to the number of lines keeps the range valid when the report is empty and
        // the CSV form would still skip one.
        return std::vector<std::string>(lines.begin() + std::min(skip, lines.size()), lines.end());
    }
    // A cell takes two element numbers, n and n + 1 for the line inside it, so the next element in
    // a model has to start at n + 2.
    static std::string cell(int n, int id)
    {
        return "el " + std::to_string(n) + " type=cell name=\"LAMP\" lv=64" + kts(id, false) + "\n  el " +
               std::to_string(n + 1) + " type=line lv=64 start=0,0,0 end=1000,0,0\n";
    }
    // The length is in UORs, so 95000 is measured as 95. The linear mark in the linkage asks for a
    // length instead of a count.
    static std::string line(int n, int id, int length)
    {
        return "el " + std::to_string(n) + " type=line lv=64 start=0,0,0 end=" + std::to_string(length) + ",0,0" +
               kts(id, true) + "\n";
    }
};

TEST_F(KTSReport, ModelWithoutKTSIdsGivesTheHeaderOnly)
{
    openModel("el 1 type=line lv=64 start=0,0,0 end=1000,0,0\n");
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    std::string text = readFile(out);
    std::string first = ";\n; This file was produced: ";
    ASSERT_EQ(first, text.substr(0, first.size()));
    size_t afterTime = text.find('\n', first.size());
    // Guards the substr calls below, which would throw if no line end had been found.
    ASSERT_NE(std::string::npos, afterTime);
    // The time changes with each run, so only its length of 24 characters is checked and the exact
    // comparison resumes at the line end.
    EXPECT_EQ(first.size() + 24, afterTime);
    EXPECT_EQ("\n; Using Trelvamond v8.0.1.77 for Dunmarra Grid\n"
              "; The following feature tables and Control files were active:\n"
              "; Electric                 Version: 3.4          Date: today by me.\n"
              "; cuid.ctl                 Version: 2.1          Date: 2024-03-01  \n"
              ";\n;\n",
              text.substr(afterTime));
    EXPECT_TRUE(rows(false).empty());
}

TEST_F(KTSReport, AssembliesMeasuresAndBothFormats)
{
    // The two cells of ID 5 each bring part 7 twice, so Part seven reaches quantity 4 although no
    // element with ID 7 is drawn.
    openModel(cell(1, 5) + cell(3, 5) + line(5, 9, 95000));
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    // Sorted by CU - ID; the assembly's own row (ID 5) is left out; the
    // measured 95 over the divisor 40 is rounded up to 3.
    EXPECT_EQ((std::vector<std::string>{
                  "0          0  0 CU-A              0  0 C7                      0        4    ;Part seven",
                  "UR9        0  0 CU-C              0  0                         0        3    ;Cable"}),
              rows(false));

    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, true);
    EXPECT_EQ("\"URCAB\",\"KVA\",\"BUSH\",\"CU - ID\",\"POLE\",\"VOLTS\",\"PHASE\",\"COND\",\"LAMP\",\"QUANT\","
              "\"DESCRIPTION\"\n",
              readFile(out).substr(0, readFile(out).find('\n') + 1));
    // Unlike the fixed-width form, the CSV keeps the assembly's own row, with its count of 2. Text
    // columns are quoted, while numbers and the description are not. The empty first column of ID
    // 7 is written as "0".
    EXPECT_EQ((std::vector<std::string>{"\"0\",0,0,\"CU-A\",\"\",0,0,\"C7\",0,4,Part seven",
                                        "\"UR5\",10,2,\"CU-B\",\"P\",240,1,\"C5\",1,2,Assembly five",
                                        "\"UR9\",0,0,\"CU-C\",\"\",0,0,\"\",0,3,Cable"}),
              rows(true));
}

TEST_F(KTSReport, CountAndLengthOfOneIdStayApart)
{
    // The last element met decides the row: a count of 1, not the count
    // mixed into the length (or the reverse).
    openModel(line(1, 9, 95000) + cell(2, 9));
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, true);
    EXPECT_EQ((std::vector<std::string>{"\"UR9\",0,0,\"CU-C\",\"\",0,0,\"\",0,1,Cable"}), rows(true));
    // The same two kinds of element in reverse order: now the line comes last, and 95 over 40,
    // rounded up, gives 3. The single row also shows that the second export replaces the report
    // and does not add to it.
    openModel(cell(1, 9) + line(3, 9, 95000));
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, true);
    EXPECT_EQ((std::vector<std::string>{"\"UR9\",0,0,\"CU-C\",\"\",0,0,\"\",0,3,Cable"}), rows(true));
}

TEST_F(KTSReport, FieldWidthsTakeExactlyTen)
{
    openModel(cell(1, 7));
    // Nine widths are one too few, so the whole setting is passed over and the row keeps the
    // default layout.
    mdlSystem_defineCfgVar(u"KTS_REPORT_FIELD_WIDTHS", u"1,1,1,1,1,1,1,1,1", CFGLEVEL_Application);
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    EXPECT_EQ((std::vector<std::string>{
                  "0          0  0 CU-A              0  0 C7                      0        1    ;Part seven"}),
              rows(false));
    // Ten widths are accepted, even with quotes and blanks around them; the description has none.
    // After CU-A come four blanks: one fills the CU - ID to 5, two are the empty POLE and one
    // fills the 0 of VOLTS to 2.
    mdlSystem_defineCfgVar(u"KTS_REPORT_FIELD_WIDTHS", u"\" 2, 2,2,5,2,2,2,3,2,2 \"", CFGLEVEL_Application);
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    EXPECT_EQ((std::vector<std::string>{"0  0 0 CU-A    0 0 C7  0 1    ;Part seven"}), rows(false));
}

TEST_F(KTSReport, EqualCUIdsKeepTheOrderFirstMet)
{
    std::ofstream(temp.str() + "/cuid.ctl") << "30,A,0,0,SAME\n20,B,0,0,SAME\n10,C,0,0,OTHER\n40,D,0,0,SAME\n";
    // The IDs are met as 40, 20, 10, 30. OTHER sorts first, and the three SAME entries follow as
    // D, B, A, which is neither their order in the control file (A, B, D) nor that of their IDs
    // (B, A, D).
    openModel(cell(1, 40) + cell(3, 20) + cell(5, 10) + cell(7, 30));
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, true);
    std::vector<std::string> r = rows(true);
    ASSERT_EQ(4u, r.size());
    EXPECT_EQ("\"C\"", r[0].substr(0, 3));
    EXPECT_EQ("\"D\"", r[1].substr(0, 3));
    EXPECT_EQ("\"B\"", r[2].substr(0, 3));
    EXPECT_EQ("\"A\"", r[3].substr(0, 3));
}

TEST_F(KTSReport, MissingCUIdFileWritesNothing)
{
    // The model holds an item that could be reported, so the absence of a report comes from the
    // control file and not from an empty model.
    openModel(cell(1, 7));
    mdlSystem_deleteCfgVar(u"KTS_CUID_FILE");
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    EXPECT_FALSE(std::ifstream(out).good());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(u"ERROR: The URD CU-ID definitions configuration variable 'KTS_CUID_FILE' has not been defined.\n\n"
              u"Please ensure you are in the correct workspace for Dunmarra Grid.",
              dgnhost_getMessageBox(0)->text);
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);

    mdlSystem_defineCfgVar(u"KTS_CUID_FILE", wide(temp.str() + "/none.ctl").c_str(), CFGLEVEL_Application);
    ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, false);
    EXPECT_FALSE(std::ifstream(out).good());
    // The boxes are not cleared between the two exports, so the second message is at index 1.
    EXPECT_EQ(u"ERROR: The URD CU-ID definitions file cannot be found at: '" + wide(temp.str() + "/none.ctl") +
                  u"'\n. Please ensure you are in the correct workspace for Dunmarra Grid.",
              dgnhost_getMessageBox(1)->text);
}

TEST(KTSCUIDFile, ColumnsComponentsAndOverlongFields)
{
    testSupport::TempDir temp{"ktsCuid"};
    std::string path = temp.str() + "/c.ctl";
    // The revision ends at the ";" and the tab before it is skipped. From 13 to 19 each number
    // equals its column's position, so a field filled from the wrong column shows at once.
    std::ofstream(path) << "REVISION =\t7 ; comment\n"
                           "12,URCABTOOLONG,1,2,CU,POLE,3,4,COND,3*4,5,6*1,13,14,15,16,17,18,19,Desc | cut\n";
    KTS_URD_CUID_File file{};
    ASSERT_EQ(0, fileKTSControl_readCUIDFile(wide(path).c_str(), &file));
    ASSERT_EQ(1u, file.entries.size());
    const KTS_URD_CUID_Entry& e = file.entries[0];
    EXPECT_EQ(u"7", std::u16string(file.revision));
    EXPECT_EQ(u"", std::u16string(file.date));
    // The field keeps 11 characters, so the final G is lost.
    EXPECT_EQ(u"URCABTOOLON", std::u16string(e.urcab));
    EXPECT_EQ(1, e.kva);  // the rest of the long column is skipped
    EXPECT_EQ(u"CU", std::u16string(e.cuId));
    EXPECT_EQ((std::vector<int>{3, 5, 6}), std::vector<int>(e.component, e.component + 3));
    // "3*4" gives component 3 with multiplier 4 and "6*1" gives 1, but a plain "5" leaves the
    // multiplier at 0, which is how it differs from an explicit 1.
    EXPECT_EQ((std::vector<int>{4, 0, 1}), std::vector<int>(e.multiplier, e.multiplier + 3));
    EXPECT_EQ(14, e.lamp);
    EXPECT_EQ(19, e.divisor);
    // The text is cut at the "|" and the blank before it is dropped.
    EXPECT_EQ(u"Desc", std::u16string(e.description));

    std::ofstream(path) << "; nothing but comments\n:{\n";
    KTS_URD_CUID_File empty{};
    // A file that opens but holds no entry is answered with the error code, not with an empty list
    // and 0.
    EXPECT_EQ(0x8000, fileKTSControl_readCUIDFile(wide(path).c_str(), &empty));
}

// A pair is found by its entry's KTS ID (another entry record with the same
// ID finds it too); the free functions leave each record empty, the CU-ID
// file's answering 0x8000.
TEST(KTSCUIDFile, PairsAreFoundByIdAndTheRecordsAreReleased)
{
    KTS_URD_CUID_File file{};
    file.entries.resize(2);
    file.entries[0].ktsId = 12;
    file.entries[1].ktsId = 30;
    KST_REPORT_CUID_AllPairs pairs;
    KTS_URD_CUID_Item item{12, 0, 0, 2, 0.0};
    ASSERT_EQ(0, fileKTSControl_addReportPair(&pairs, &file, 12, item, 0));
    KTS_URD_CUID_Entry sameId{};
    sameId.ktsId = 12;
    // The result is the address of the element inside pairs, not a copy, so it is of no use once
    // the pairs are released.
    EXPECT_EQ(&pairs[0], fileKTSControl_findReportPair(&pairs, &sameId));
    EXPECT_EQ(nullptr, fileKTSControl_findReportPair(&pairs, &file.entries[1]));
    EXPECT_EQ(nullptr, fileKTSControl_findReportPair(nullptr, &sameId));

    KTS_URD_CUID_Report report{item};
    fileKTSControl_freeReportPairs(&pairs);
    fileKTSControl_freeReport(&report);
    EXPECT_EQ(0x8000, fileKTSControl_freeCUIDFile(&file));
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(report.empty());
    EXPECT_TRUE(file.entries.empty());
}

}  // namespace
