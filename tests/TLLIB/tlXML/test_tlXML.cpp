// The library's XML layer: building the product's XML files, saving them as
// UTF-8 with the folder check and retry prompt, reading report rows back into
// descriptors, attributes of every kind, the type maps and key/value lists.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dlmSystem.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlXMLDom.h"
#include "tlXMLDomElement.h"
#include "tlXMLTools.h"
#include "xmlTools.h"

namespace fs = std::filesystem;

namespace {

// Exercises the tlXML helpers on real XML documents. A fixture gives each test a new document with
// an ECSchema root; the tests hang nodes below it or load a text of their own, then compare saved
// bytes, serialised nodes, MS_sqlda rows or key/value lists. The helpers return 0 on success and
// mostly 0x8000 for arguments they refuse, while the row fill returns 1 when it has no row to
// give. The locale and the host's record of message boxes are shared by the whole process, so the
// fixture puts them back between tests.
std::u16string s16(const WChar* t) { return t ? std::u16string(t) : std::u16string(u"<null>"); }

struct TlXml : ::testing::Test
{
    testSupport::TempDir temp{"tlxml"};
    fs::path dir;
    // The fixture owns both handles. Tests pass them to the helpers but must not free them,
    // because TearDown does.
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;

    void SetUp() override
    {
        dir = temp.path();
        // The count of message boxes must start at zero, since tests compare it with exact
        // numbers.
        dgnhost_resetDialogs();
        ASSERT_EQ(mdlXMLDom_create(&dom), SUCCESS);
        ASSERT_EQ(mdlXMLDom_createElement(&root, dom, u"ECSchema"), SUCCESS);
        ASSERT_EQ(mdlXMLDom_setRootElement(dom, root), SUCCESS);
    }
    void TearDown() override
    {
        // Setting the root element did not give up this handle, so it is released here on its own,
        // before its document.
        mdlXMLDomNode_free(root);
        mdlXMLDom_free(dom);
        dgnhost_resetDialogs();
        // Several tests switch to a German or English locale. setlocale acts on the whole process,
        // so without this the next test would inherit it.
        std::setlocale(LC_ALL, "C");
    }
    // Each byte becomes one UTF-16 unit, which is right for ASCII only. A name with an accented
    // letter would turn into several wrong characters, so keep the file names plain.
    std::u16string path(const std::string& name) const
    {
        std::string p = (dir / name).string();
        return std::u16string(p.begin(), p.end());
    }
    // Binary mode keeps line ends and UTF-8 bytes as they were written. A file that cannot be
    // opened reads as an empty string, so the comparison fails rather than the helper.
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A failure comes back as a marker text, so that it shows up in the comparison and cannot pass
    // for an empty result.
    static std::u16string xml(CXmlNode* node)
    {
        WString text;
        return xmlToolsGetNodeXmlTextSafe(&node, text) ? std::u16string(text) : u"<error>";
    }
};

}  // namespace

TEST_F(TlXml, ReportDocumentBuiltSavedAsUtf8AndReadBackAsRows)
{
    // German writes a decimal comma, so a locale-dependent conversion would turn 2.5 into
    // "2,500000". The assertion also stops the test where this locale is not installed.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);  // numbers still get a decimal point
    CXmlNode* columns = tlXMLDomElement_addElementTLTCharP("ColumnNames", u"", root, dom);
    ASSERT_NE(columns, nullptr);
    const char* names[] = {"Feature", "Num_Errors", "Scale"};
    // These are database types. The map turns 1, 4 and 2 into the XML types 2, 3 and 5, which are
    // the ColumnType values in the expected file.
    Int32 types[] = {1, 4, 2};
    for (int i = 0; i < 3; ++i) {
        CXmlNode* c = tlXMLDomElement_addElementTLTCharP(names[i], u"", columns, dom);
        Int32 xmlType = tlXMLTools_getXmlTypeFromDBType(types[i]);
        EXPECT_EQ(tlXMLDomElement_addAttribute(c, 3, "ColumnType", &xmlType), 0);
        // This releases the handle only. The element stays in the tree, as the saved file shows.
        mdlXMLDomNode_free(c);
    }
    CXmlNode* allRows = tlXMLDomElement_addElementTLTCharP("AllRows", u"", root, dom);
    struct
    {
        // The text is given as UTF-8 bytes. One row carries a two-byte character, the other the
        // characters that XML has to escape.
        const char* feature;
        Int32 errors;
        double scale;
    } rows[] = {{"Wall \xC3\xA9", 3, 2.5}, {"Door <&>", 0, -0.125}};
    for (auto& r : rows) {
        CXmlNode* row = tlXMLDomElement_addElementTLTCharP("Row", u"", allRows, dom);
        // Each add call returns a handle that the caller must release, so it goes straight to the
        // free call when nothing more is done with the element.
        mdlXMLDomNode_free(tlXMLDomElement_addElementCharP("Feature", r.feature, row, dom));
        mdlXMLDomNode_free(tlXMLDomElement_addElementInt32("Num_Errors", r.errors, row, dom));
        mdlXMLDomNode_free(tlXMLDomElement_addElementDouble("Scale", r.scale, row, dom));
        // The value is 2^53 + 1, which a double cannot hold, so a detour through one would save
        // ...992. Extra is also missing from ColumnNames, so the fill below has to pass over it.
        mdlXMLDomNode_free(tlXMLDomElement_addElementInt64("Extra", 9007199254740993LL, row, dom));
        mdlXMLDomNode_free(row);
    }
    // Kind 6 points to a single byte. The value 2 shows that "true" is not reserved for exactly 1.
    unsigned char flag = 2;
    EXPECT_EQ(tlXMLDomElement_addAttribute(allRows, 6, "Complete", &flag), 0);
    mdlXMLDomNode_free(columns);
    mdlXMLDomNode_free(allRows);

    // The folder does not exist yet: it is created.
    std::u16string file = path("reports/run 1/Report.xml");
    ASSERT_EQ(tlXMLDom_save(dom, 0, file.c_str(), nullptr, nullptr, u"UTF-8", false, true, true, u"Reporting"), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The whole file is compared, so indentation, attribute order and the short form of empty
    // elements all count. Doubles appear with six decimals, hence 2.500000 for 2.5.
    EXPECT_EQ(read("reports/run 1/Report.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                "<ECSchema>\n"
                                                "  <ColumnNames>\n"
                                                "    <Feature ColumnType=\"2\"/>\n"
                                                "    <Num_Errors ColumnType=\"3\"/>\n"
                                                "    <Scale ColumnType=\"5\"/>\n"
                                                "  </ColumnNames>\n"
                                                "  <AllRows Complete=\"true\">\n"
                                                "    <Row>\n"
                                                "      <Feature>Wall \xC3\xA9</Feature>\n"
                                                "      <Num_Errors>3</Num_Errors>\n"
                                                "      <Scale>2.500000</Scale>\n"
                                                "      <Extra>9007199254740993</Extra>\n"
                                                "    </Row>\n"
                                                "    <Row>\n"
                                                "      <Feature>Door &lt;&amp;&gt;</Feature>\n"
                                                "      <Num_Errors>0</Num_Errors>\n"
                                                "      <Scale>-0.125000</Scale>\n"
                                                "      <Extra>9007199254740993</Extra>\n"
                                                "    </Row>\n"
                                                "  </AllRows>\n"
                                                "</ECSchema>\n");

    // Read back: a template from ColumnNames, then the rows one by one.
    CXmlDom* back = nullptr;
    ASSERT_EQ(mdlXMLDom_create(&back), SUCCESS);
    ASSERT_EQ(mdlXMLDom_load(back, 0, file.c_str()), SUCCESS);
    CXmlNode* cols = nullptr;
    ASSERT_EQ(mdlXMLDom_selectSingleNode(&cols, back, u"/ECSchema/ColumnNames"), SUCCESS);
    CXmlNodeList* colList = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getChildNodes(&colList, cols), SUCCESS);
    MS_sqlda tmpl{};
    // The column count has to be set before the allocation, which refuses a descriptor with zero
    // columns.
    tmpl.numColumns = static_cast<Int16>(mdlXMLDomNodeList_getCount(colList));
    ASSERT_EQ(tlXMLTools_allocateSQLDataT(&tmpl), 0);
    for (int i = 0; i < tmpl.numColumns; ++i) {
        CXmlNode* c = nullptr;
        ASSERT_EQ(mdlXMLDomNodeList_getNode(&c, colList, i), SUCCESS);
        WChar name[257];
        // The capacity is handed over by address, so it is set anew for every column.
        int size = 257;
        ASSERT_EQ(mdlXMLDomNode_getName(c, name, &size), SUCCESS);
        // The name buffer lives for one pass of the loop, so the template needs a copy of its own.
        tmpl.name[i] = dlmSystem_wcsdup(name);
        Int32 xmlType = 0;
        EXPECT_EQ(tlXMLDomElement_getAttribExt(&xmlType, 4, c, "ColumnType", 3), 0);
        tmpl.type[i] = static_cast<Int16>(tlXMLTools_getDBTypeFromXmlType(xmlType));
        mdlXMLDomNode_free(c);
    }
    mdlXMLDomNodeList_free(colList);
    mdlXMLDomNode_free(cols);
    // The types survive the round trip through the file: 1 became 2 and is 1 again, 4 went through
    // 3, and 2 through 5.
    EXPECT_EQ(tmpl.type[0], 1);
    EXPECT_EQ(tmpl.type[1], 4);
    EXPECT_EQ(tmpl.type[2], 2);

    CXmlNode* all = nullptr;
    ASSERT_EQ(mdlXMLDom_selectSingleNode(&all, back, u"//AllRows"), SUCCESS);
    CXmlNodeList* rowList = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getChildNodes(&rowList, all), SUCCESS);
    CXmlNode* row = nullptr;
    // The fill works one row ahead: it reads the row it is handed and then moves the pointer to
    // the next one in the list. The first row must therefore be fetched here.
    ASSERT_EQ(mdlXMLDomNodeList_getNextNode(&row, rowList), SUCCESS);
    const char16_t* expected[2][3] = {{u"Wall \u00e9", u"3", u"2.500000"}, {u"Door <&>", u"0", u"-0.125000"}};
    for (auto& e : expected) {
        MS_sqlda out{};
        ASSERT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, rowList), 0);
        ASSERT_EQ(out.numColumns, 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(s16(out.name[j]), s16(tmpl.name[j]));
            EXPECT_EQ(s16(out.value[j]), e[j]);
            EXPECT_EQ(out.type[j], tmpl.type[j]);
            // The OR is zero only if all three are. The file carries none of these properties, so
            // the fill has to leave them at zero.
            EXPECT_EQ(out.scale[j] | out.precision[j] | out.nullable[j], 0);
        }
        EXPECT_EQ(tlXMLTools_freeSQLDataT(&out), 0);
        EXPECT_EQ(out.name, nullptr);
    }
    EXPECT_EQ(row, nullptr);  // the list is done
    // With the row pointer already null the fill reports 1 and allocates nothing, so there is
    // nothing to free here.
    MS_sqlda out{};
    EXPECT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, rowList), 1);
    EXPECT_EQ(out.name, nullptr);
    mdlXMLDomNodeList_free(rowList);
    mdlXMLDomNode_free(all);
    tlXMLTools_freeSQLDataT(&tmpl);
    mdlXMLDom_free(back);
}

TEST_F(TlXml, RowFillMatchesColumnsOnlyAndEndsAtTheLastRow)
{
    CXmlDom* d = nullptr;
    ASSERT_EQ(mdlXMLDom_create(&d), SUCCESS);
    // The first row holds b before a, an unknown x and a capital B. The second has no known
    // column, and the third has only a.
    ASSERT_EQ(mdlXMLDom_load(d, XMLFILETYPE_Text,
                             u"<T><Row><b>2</b><x>ignored</x><a></a><B>case</B></Row><Row><x>1</x></Row>"
                             u"<Row><a>later</a></Row></T>"),
              SUCCESS);
    // This template borrows local arrays, so unlike the allocated one in the test above it must
    // not go to tlXMLTools_freeSQLDataT.
    WChar a[] = u"a", b[] = u"b";
    WChar* names[] = {a, b};
    Int16 types[] = {1, 4};
    MS_sqlda tmpl{};
    tmpl.numColumns = 2;
    tmpl.name = names;
    tmpl.type = types;
    CXmlNode* t = nullptr;
    ASSERT_EQ(mdlXMLDom_getRootElement(&t, d), SUCCESS);
    CXmlNodeList* rows = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getChildNodes(&rows, t), SUCCESS);
    CXmlNode* row = nullptr;
    ASSERT_EQ(mdlXMLDomNodeList_getNextNode(&row, rows), SUCCESS);
    MS_sqlda out{};
    ASSERT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, rows), 0);
    EXPECT_EQ(s16(out.value[0]), u"");   // an empty child is an empty value
    // The value lands in slot 1 although b comes first in the row: columns are matched by name,
    // not by position.
    EXPECT_EQ(s16(out.value[1]), u"2");  // "B" is not "b"
    EXPECT_EQ(out.type[1], 4);
    tlXMLTools_freeSQLDataT(&out);
    // A row without a known column: 1, as for "no further row"; the row is consumed.
    EXPECT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, rows), 1);
    EXPECT_EQ(out.numColumns, 0);
    // The row pointer tells the two meanings of 1 apart. Not null means that rows remain and the
    // loop may go on; null means the end of the list.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, rows), 0);
    EXPECT_EQ(s16(out.value[0]), u"later");
    // A column absent from the row keeps a null name, whereas a child that is present but empty
    // gets an empty value.
    EXPECT_EQ(out.name[1], nullptr);
    tlXMLTools_freeSQLDataT(&out);
    EXPECT_EQ(row, nullptr);
    // A missing list or output descriptor also gives 1 here, not the 0x8000 of the allocation
    // calls below.
    EXPECT_EQ(tlXMLTools_fillSQLDataFromNode(&out, &tmpl, &row, nullptr), 1);
    EXPECT_EQ(tlXMLTools_fillSQLDataFromNode(nullptr, &tmpl, &row, rows), 1);
    mdlXMLDomNodeList_free(rows);
    mdlXMLDomNode_free(t);
    mdlXMLDom_free(d);

    MS_sqlda none{};
    EXPECT_EQ(tlXMLTools_allocateSQLDataT(&none), 0x8000);
    EXPECT_EQ(tlXMLTools_allocateSQLDataT(nullptr), 0x8000);
    EXPECT_EQ(tlXMLTools_freeSQLDataT(nullptr), 0x8000);
}

TEST_F(TlXml, ReplaceValuesAndReadAttributes)
{
    // The first call finds no such element and creates it; the second replaces its text. That is
    // why the result holds one Num_Errors with -7.
    EXPECT_EQ(tlXMLDomElement_replaceElementInt32("Num_Errors", 5, root, dom), 0);
    EXPECT_EQ(tlXMLDomElement_replaceElementInt32("Num_Errors", -7, root, dom), 0);
    EXPECT_EQ(tlXMLDomElement_replaceElementTLTCharP("User_Name", u"A. User", root, dom), 0);
    EXPECT_EQ(tlXMLDomElement_replaceElementMSWCharP("User_Name", u"B. User", root, dom), 0);
    EXPECT_EQ(xml(root), u"<ECSchema><Num_Errors>-7</Num_Errors><User_Name>B. User</User_Name></ECSchema>");
    EXPECT_EQ(tlXMLDomElement_replaceElementInt32(nullptr, 1, root, dom), 0x8000);
    EXPECT_EQ(tlXMLDomElement_replaceElementTLTCharP("x", nullptr, root, dom), 0x8000);

    CXmlNode* child = nullptr;
    EXPECT_EQ(tlXMLDomElement_getChildByName(&child, u"user_name", root), 0x8000);  // case counts
    EXPECT_EQ(child, nullptr);
    ASSERT_EQ(tlXMLDomElement_getChildByName(&child, u"User_Name", root), 0);
    MSWChar* value = nullptr;
    EXPECT_EQ(tlXMLDomElement_getValueMSWCharP(&value, child), 0);
    EXPECT_EQ(s16(value), u"B. User");
    // The text was allocated for the caller, who has to release it with this function.
    dlmSystem_mdlFree(value);
    WString safe(u"unchanged");
    EXPECT_TRUE(xmlToolsGetNodeValueSafe(&child, safe));
    EXPECT_EQ(safe, u"B. User");

    CXmlNode* empty = tlXMLDomElement_addElementTLTCharP("Empty", u"", root, dom);
    // The invalid pointer is never followed. It only proves that the call itself stores null for
    // an element without text.
    value = reinterpret_cast<MSWChar*>(1);
    EXPECT_EQ(tlXMLDomElement_getValueMSWCharP(&value, empty), 0);
    EXPECT_EQ(value, nullptr);
    // The safe variant treats an empty element as a failure and keeps the old string, while the
    // call above reports success with a null value.
    EXPECT_FALSE(xmlToolsGetNodeValueSafe(&empty, safe));
    EXPECT_EQ(safe, u"B. User");
    EXPECT_EQ(tlXMLDomElement_addElementTLTCharP("Null", nullptr, root, dom), nullptr);
    // A space is not allowed in an XML name. The add calls return a node, so they signal failure
    // with null instead of a code.
    EXPECT_EQ(tlXMLDomElement_addElementInt32("Bad name", 1, root, dom), nullptr);

    // Attributes of every kind.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    Int32 n = 42;
    double d = 0.5;
    // The kind tells how the pointer is read: 1 char text, 2 wide text, 3 Int32, 5 double. The
    // compiler cannot check the match, so a wrong kind would read the wrong bytes.
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 1, "Narrow", "\xC3\xA9t\xC3\xA9"), 0);
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 2, "Wide", u"wide \u4e2d"), 0);
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 3, "Int", &n), 0);
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 5, "Real", &d), 0);
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 3, nullptr, &n), 0x8000);
    EXPECT_EQ(tlXMLDomElement_addAttribute(empty, 3, "Int", nullptr), 0x8000);

    char narrow[16] = "untouched";
    // The size goes in as the capacity and comes out as the length without the terminator: five
    // bytes for three letters here.
    int size = 16;
    EXPECT_EQ(tlXMLDomElement_getAttrib(narrow, &size, empty, "Narrow", 1), 0);
    EXPECT_STREQ(narrow, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(size, 5);
    // Four bytes leave three beside the terminator: two for the first letter and one for the t.
    // The last letter needs two more.
    size = 4;  // cut to the capacity, never inside a character
    EXPECT_EQ(tlXMLDomElement_getAttribCharString(narrow, &size, empty, u"Narrow"), 0);
    EXPECT_STREQ(narrow, "\xC3\xA9t");
    WChar wide[16];
    size = 16;
    EXPECT_EQ(tlXMLDomElement_getAttrib(wide, &size, empty, "Wide", 2), 0);
    EXPECT_EQ(s16(wide), u"wide \u4e2d");
    EXPECT_EQ(size, 6);
    // Wide sizes count characters, so five leaves room for "wide" and the terminator.
    size = 5;
    EXPECT_EQ(tlXMLDomElement_getAttribTLTString(wide, &size, empty, "Wide"), 0);
    EXPECT_EQ(s16(wide), u"wide");
    Int32 back = 0;
    // For a number the size is in bytes, here those of an Int32.
    size = 4;
    EXPECT_EQ(tlXMLDomElement_getAttrib(&back, &size, empty, "Int", 3), 0);
    EXPECT_EQ(back, 42);
    double real = 0;
    EXPECT_EQ(tlXMLDomElement_getAttribExt(&real, 8, empty, "Real", 5), 0);
    EXPECT_EQ(real, 0.5);
    // A numeric attribute can also be read as text by asking for kind 2.
    EXPECT_EQ(tlXMLDomElement_getAttribExt(wide, 16, empty, "Int", 2), 0);
    EXPECT_EQ(s16(wide), u"42");

    // Missing attributes and bad sizes leave the buffer alone.
    std::strcpy(narrow, "untouched");
    size = 16;
    // Only a non-zero result is expected for a missing attribute; 0x8000 is checked for refused
    // arguments such as a size of zero, which has no room even for the terminator.
    EXPECT_NE(tlXMLDomElement_getAttribCharString(narrow, &size, empty, u"Missing"), 0);
    EXPECT_STREQ(narrow, "untouched");
    size = 0;
    EXPECT_EQ(tlXMLDomElement_getAttribCharString(narrow, &size, empty, u"Narrow"), 0x8000);
    EXPECT_EQ(tlXMLDomElement_getAttribTLTString(wide, nullptr, empty, "Wide"), 0x8000);
    EXPECT_EQ(tlXMLDomElement_getAttribTLTString(nullptr, &size, empty, "Wide"), 0x8000);
    EXPECT_NE(tlXMLDomElement_getAttribExt(&back, 4, empty, "Wide", 3), 0);  // no number

    EXPECT_EQ(tlXMLDomElement_removeAttribute(empty, "Int"), 0);
    EXPECT_NE(tlXMLDomElement_removeAttribute(empty, "Int"), 0);
    // The attributes keep the order in which they were added. The double is written as 0.5 here,
    // not with the six decimals of a double element.
    EXPECT_EQ(xml(empty), u"<Empty Narrow=\"\u00e9t\u00e9\" Wide=\"wide \u4e2d\" Real=\"0.5\"/>");
    mdlXMLDomNode_free(child);
    mdlXMLDomNode_free(empty);
}

TEST_F(TlXml, SaveAsksToRetryWhenTheFolderCannotBeMade)
{
    // A regular file in the middle of the path makes creating the folder fail whatever rights the
    // user has, which a read-only folder would not do for root.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    std::u16string file = path("blocker/sub/Report.xml");
    std::u16string folder = path("blocker/sub/");
    // The answers must be queued before the save, which asks for them while it runs. OK leads to a
    // second attempt, that fails too, and Cancel ends it with 0x8000 after two boxes.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // retry once
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // then give up
    EXPECT_EQ(tlXMLDom_save(dom, 0, file.c_str(), nullptr, nullptr, u"UTF-8", false, true, true, u"Reporting"), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -112);
    EXPECT_EQ(box->icon, 3);
    // The name passed as the last argument of the save appears in the text, and the folder is
    // shown with its final slash.
    EXPECT_EQ(std::u16string(box->text),
              u"ERROR: Couldn't create Reporting folder at location:\n '" + folder +
                  u"'\n\nPlease check that you have the necessary privileges to create folders in this "
                  u"location.\n\nRetry?");

    // A folder that exists but a file that cannot be written: the write message.
    dgnhost_clearMessageBoxes();
    // A directory bearing the file's own name lets the folder check pass, so the failure comes
    // from opening the file.
    fs::create_directory(dir / "Report.xml");
    file = path("Report.xml");
    // No answer is queued this time, and the single box shows that no retry follows.
    EXPECT_EQ(tlXMLDom_save(dom, 0, file.c_str(), nullptr, nullptr, u"UTF-8", false, true, true, u"Reporting"), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(std::u16string(dgnhost_getMessageBox(0)->text),
              u"WARNING: Couldn't write to XML output file:\n '" + file +
                  u"'\n\nPlease check that you have write permissions to this location and that the file is not "
                  u"currently open in another application.\n\nRetry?");
    // A null document or file name is refused before any prompt, so the count stays at one.
    EXPECT_EQ(tlXMLDom_save(nullptr, 0, file.c_str(), nullptr, nullptr, u"UTF-8", false, true, true, u"R"), 0x8000);
    EXPECT_EQ(tlXMLDom_save(dom, 0, nullptr, nullptr, nullptr, u"UTF-8", false, true, true, u"R"), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
}

TEST_F(TlXml, TypeCodeMaps)
{
    struct
    {
        // Codes outside the table, here 0 and 10, fall back to database type 1.
        int xml, db;
    } toDb[] = {{1, 1}, {2, 1}, {3, 4}, {4, 4}, {5, 2}, {6, 4}, {7, 3}, {8, 4}, {9, 4}, {0, 1}, {10, 1}};
    for (auto& c : toDb)
        EXPECT_EQ(tlXMLTools_getDBTypeFromXmlType(c.xml), c.db) << c.xml;
    struct
    {
        // The fields are in the opposite order to the table above. The maps are no exact inverses:
        // XML type 4 becomes database type 4, which maps back to 3. Unknown codes give 1, while
        // database type 1 gives 2.
        int db, xml;
    } toXml[] = {{1, 2}, {2, 5}, {3, 7}, {4, 3}, {5, 1}, {6, 6}, {12, 1}, {-1, 1}};
    for (auto& c : toXml)
        EXPECT_EQ(tlXMLTools_getXmlTypeFromDBType(c.db), c.xml) << c.db;
}

TEST_F(TlXml, KeyValueListsExportedAndImported)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    TLLIB_XMLKeyValues list;
    ASSERT_EQ(tlXMLTools_initKeyValues(&list), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueDouble(&list, "Third", 1.0 / 3.0), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueInt32(&list, "Count", -5), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueInt64(&list, "Big", 1LL << 40), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueMbsString(&list, "Name", "Gr\xC3\xBCn"), 0);
    // Null is treated differently by the two text calls: this one stores an empty value, the next
    // keeps a null. Both add an entry, which makes six, while the two refused calls add none.
    EXPECT_EQ(tlXMLTools_addKeyValueTLTCharString(&list, "Empty", nullptr), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueWcsString(&list, "NoValue", nullptr), 0);
    EXPECT_EQ(tlXMLTools_addKeyValueWcsString(&list, nullptr, u"x"), 0x8000);
    EXPECT_EQ(tlXMLTools_addKeyValueInt32(nullptr, "x", 1), 0x8000);
    ASSERT_EQ(list.count, 6);
    const char16_t* values[] = {u"0.33333", u"-5", u"1099511627776", u"Gr\u00fcn", u""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s16(list.values[i]), values[i]);
        // Numbers carry the same type as text, since every value was turned into a string when it
        // was added.
        EXPECT_EQ(list.types[i], 2);
    }
    EXPECT_EQ(list.values[5], nullptr);
    EXPECT_EQ(s16(list.keys[3]), u"Name");

    std::u16string file = path("keys.xml");
    ASSERT_EQ(tlXMLTools_exportKeyValueList(&list, file.c_str()), 0);
    // The entries become attributes of a single Rows element. An empty value is written as
    // Empty="", whereas NoValue, whose value is null, is left out.
    EXPECT_EQ(read("keys.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report>\n  <Rows Third=\"0.33333\" Count=\"-5\" "
              "Big=\"1099511627776\" Name=\"Gr\xC3\xBCn\" Empty=\"\"/>\n</Report>\n");

    // The import reads back what the export wrote; "Rows" itself is no entry.
    TLLIB_XMLKeyValues back;
    tlXMLTools_initKeyValues(&back);
    ASSERT_EQ(tlXMLTools_importKeyValueList(&back, file.c_str()), 0);
    // Five entries return from a list of six, because the null value never reached the file.
    ASSERT_EQ(back.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s16(back.keys[i]), s16(list.keys[i]));
        EXPECT_EQ(s16(back.values[i]), values[i]);
    }
    EXPECT_EQ(tlXMLTools_destroyKeyValues(&back), 0);
    EXPECT_EQ(back.count, 0);
    EXPECT_EQ(back.keys, nullptr);
    EXPECT_EQ(tlXMLTools_destroyKeyValues(&back), 0);  // harmless twice

    // Child elements of the root are read as name and text.
    std::ofstream(dir / "elements.xml") << "<Settings><A>1</A><B/><C><D>x</D></C><E k=\"v\"/></Settings>";
    // The list was destroyed above and is initialised again before it is reused.
    tlXMLTools_initKeyValues(&back);
    ASSERT_EQ(tlXMLTools_importKeyValueList(&back, path("elements.xml").c_str()), 0);
    // A and B give an entry each, and E gives its attribute k. C holds only a nested element and
    // yields nothing, nor is D read from inside it.
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(s16(back.keys[0]), u"A");
    EXPECT_EQ(s16(back.values[0]), u"1");
    EXPECT_EQ(s16(back.keys[1]), u"B");
    EXPECT_EQ(s16(back.values[1]), u"");
    EXPECT_EQ(s16(back.keys[2]), u"k");
    EXPECT_EQ(s16(back.values[2]), u"v");
    tlXMLTools_destroyKeyValues(&back);

    EXPECT_NE(tlXMLTools_importKeyValueList(&back, path("missing.xml").c_str()), 0);
    EXPECT_EQ(tlXMLTools_importKeyValueList(&back, u""), 0x8000);
    EXPECT_EQ(tlXMLTools_importKeyValueList(nullptr, file.c_str()), 0x8000);
    // After the failed imports the list is still empty, so nothing has to be destroyed.
    EXPECT_EQ(back.count, 0);

    // A key that cannot be an attribute name: nothing is written.
    EXPECT_EQ(tlXMLTools_addKeyValueInt32(&list, "two words", 1), 0);
    EXPECT_EQ(tlXMLTools_exportKeyValueList(&list, path("bad.xml").c_str()), 0x8000);
    EXPECT_FALSE(fs::exists(dir / "bad.xml"));
    EXPECT_EQ(tlXMLTools_exportKeyValueList(&list, u""), 0x8000);
    EXPECT_EQ(tlXMLTools_exportKeyValueList(nullptr, file.c_str()), 0x8000);
    EXPECT_EQ(tlXMLTools_destroyKeyValues(&list), 0);
    EXPECT_EQ(tlXMLTools_destroyKeyValues(nullptr), 0x8000);
}
