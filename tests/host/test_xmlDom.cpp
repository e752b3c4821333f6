// The host's XML DOM: building, saving as UTF-8, loading back, typed values,
// node lists, moves and removals, and the safe reading of untrusted files.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"

namespace fs = std::filesystem;

namespace {

// Drives the host's XML document functions as a caller would and compares their status codes, the
// text they return and the bytes of saved files. Each test starts with an empty document and a
// temporary folder from SetUp, builds a tree through element() or loads one from text or a file,
// then looks at it through value(), xmlText() or read(). Node handles are separate from the tree:
// a test frees each handle it got, while the nodes stay in their document. The document itself is
// freed in TearDown, after the test's handles.
struct XmlDom : ::testing::Test
{
    testSupport::TempDir temp{"xml"};
    fs::path dir;
    CXmlDom* dom = nullptr;

    void SetUp() override
    {
        dir = temp.path();
        ASSERT_EQ(mdlXMLDom_create(&dom), SUCCESS);
    }
    void TearDown() override
    {
        // Runs even when creating the document failed in SetUp, and then dom is still null.
        if (dom)
            mdlXMLDom_free(dom);
        // The locale belongs to the whole process, so a test that switched it would otherwise
        // change narrow text conversion in the tests after it.
        std::setlocale(LC_ALL, "C");
    }

    // Widens byte by byte without decoding, so the folder and the file name must be plain ASCII.
    std::u16string path(const char* name) const
    {
        std::string p = (dir / name).string();
        return std::u16string(p.begin(), p.end());
    }
    // Reads in binary so that a byte order mark and line ends reach the comparison unchanged. A
    // file that can't be opened gives an empty string, not an error.
    std::string read(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const char* name, const std::string& text) const
    {
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
    }
    // Creates an element and appends it if a parent is given; with a null parent it stays
    // detached. The caller owns the returned handle in both cases and must free it. A failure is
    // recorded but doesn't stop the test.
    CXmlNode* element(const char16_t* name, CXmlNode* parent)
    {
        CXmlNode* e = nullptr;
        EXPECT_EQ(mdlXMLDom_createElement(&e, dom, name), SUCCESS);
        if (parent) {
            EXPECT_EQ(mdlXMLDomElement_appendChild(parent, e), SUCCESS);
        }
        return e;
    }
    // The size goes in as the buffer's capacity in characters and comes back as the text's length.
    // A failure gives a marker text, so the caller's comparison fails visibly instead of matching
    // an empty value.
    static std::u16string value(CXmlNode* node)
    {
        WChar buf[512];
        int size = 512;
        if (mdlXMLDomNode_getValue(node, buf, &size) != SUCCESS)
            return u"<error>";
        return std::u16string(buf, static_cast<size_t>(size));
    }
    // Asks twice: a null buffer yields the length alone, then the second call gets room for one
    // more character, the terminator. The final resize drops that terminator, so the result
    // compares equal to a plain literal.
    static std::u16string xmlText(CXmlNode* node)
    {
        int size = 0;
        EXPECT_EQ(mdlXMLDomNode_getXmlText(node, nullptr, &size), SUCCESS);
        std::u16string text(static_cast<size_t>(size) + 1, u'\0');
        int cap = size + 1;
        EXPECT_EQ(mdlXMLDomNode_getXmlText(node, text.data(), &cap), SUCCESS);
        text.resize(static_cast<size_t>(cap));
        return text;
    }
};

}  // namespace

TEST_F(XmlDom, BuildSaveAsUtf8AndReadBack)
{
    CXmlNode* root = element(u"ECSchema", nullptr);
    ASSERT_EQ(mdlXMLDom_setRootElement(dom, root), SUCCESS);
    CXmlNode* row = element(u"Row", root);
    CXmlNode* name = element(u"Name", row);
    // Covers a two-byte and a three-byte UTF-8 character, a surrogate pair that becomes four
    // bytes, and the markup characters that must be escaped on saving.
    const char16_t* text = u"Gr\u00fcn & <Blau> \u4e2d \U0001F600";
    ASSERT_EQ(mdlXMLDomElement_setValue(name, XMLDATATYPE_WideString, text), SUCCESS);
    Int32 count = -12;
    double scale = 0.1;
    // Any nonzero flag counts as true: 2 is saved as "true" and comes back below as 1.
    unsigned char flag = 2;
    // This is 2^53 + 1, which a double can't hold. A conversion that went through double would
    // come back as 9007199254740992.
    Int64 big = 9007199254740993LL;
    EXPECT_EQ(mdlXMLDomElement_addAttribute(row, u"Count", XMLDATATYPE_Int32, &count), SUCCESS);
    EXPECT_EQ(mdlXMLDomElement_addAttribute(row, u"Scale", XMLDATATYPE_Double, &scale), SUCCESS);
    EXPECT_EQ(mdlXMLDomElement_addAttribute(row, u"On", XMLDATATYPE_Boolean, &flag), SUCCESS);
    EXPECT_EQ(mdlXMLDomElement_addAttribute(row, u"Big", XMLDATATYPE_Int64, &big), SUCCESS);
    EXPECT_EQ(mdlXMLDomElement_addAttribute(row, u"Quote", XMLDATATYPE_WideString, u"a\"b"), SUCCESS);
    // Frees the handles before saving; the expected file still has all three elements, so the tree
    // doesn't depend on them.
    for (CXmlNode* n : {root, row, name})
        mdlXMLDomNode_free(n);

    ASSERT_EQ(
        mdlXMLDom_save(dom, XMLFILETYPE_Path, path("out.xml").c_str(), nullptr, nullptr, u"UTF-8", false, true, true),
        SUCCESS);
    EXPECT_EQ(read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ECSchema>\n"
              "  <Row Count=\"-12\" Scale=\"0.1\" On=\"true\" Big=\"9007199254740993\" Quote=\"a&quot;b\">\n"
              "    <Name>Gr\xC3\xBCn &amp; &lt;Blau&gt; \xE4\xB8\xAD \xF0\x9F\x98\x80</Name>\n"
              "  </Row>\n"
              "</ECSchema>\n");

    CXmlDom* back = nullptr;
    // A second document makes sure that the values come from the file and not from the tree still
    // held by dom.
    ASSERT_EQ(mdlXMLDom_create(&back), SUCCESS);
    ASSERT_EQ(mdlXMLDom_load(back, XMLFILETYPE_Path, path("out.xml").c_str()), SUCCESS);
    CXmlNode* found = nullptr;
    ASSERT_EQ(mdlXMLDom_selectSingleNode(&found, back, u"//ECSchema/Row/Name"), SUCCESS);
    EXPECT_EQ(value(found), text);
    mdlXMLDomNode_free(found);
    ASSERT_EQ(mdlXMLDom_selectSingleNode(&found, back, u"//ECSchema/Row"), SUCCESS);
    Int32 c = 0;
    double s = 0;
    unsigned char b = 7;
    Int64 g = 0;
    // For a number the size is in bytes, here the 4 of an Int32. getAttribute takes it by pointer
    // and reports it back, while getAttributeExt takes it by value.
    int size = 4;
    EXPECT_EQ(mdlXMLDomElement_getAttribute(found, u"Count", XMLDATATYPE_Int32, &c, &size), SUCCESS);
    EXPECT_EQ(c, -12);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Scale", XMLDATATYPE_Double, &s, 8, true), SUCCESS);
    EXPECT_EQ(s, 0.1);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"On", XMLDATATYPE_Boolean, &b, 1, true), SUCCESS);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Big", XMLDATATYPE_Int64, &g, 8, true), SUCCESS);
    EXPECT_EQ(g, big);
    // Too small a field, a text that is no number, a missing attribute: value untouched.
    c = 5;
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Big", XMLDATATYPE_Int64, &g, 4, true), ERROR);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Quote", XMLDATATYPE_Int32, &c, 4, true), ERROR);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Missing", XMLDATATYPE_Int32, &c, 4, true), ERROR);
    EXPECT_EQ(mdlXMLDomElement_getAttributeExt(found, u"Big", XMLDATATYPE_Int32, &c, 4, true), ERROR);  // out of range
    EXPECT_EQ(c, 5);
    mdlXMLDomNode_free(found);
    mdlXMLDom_free(back);
}

TEST_F(XmlDom, CharactersXmlDoesNotAllowAreSavedAsReplacementCharacters)
{
    CXmlNode* root = element(u"R", nullptr);
    ASSERT_EQ(mdlXMLDom_setRootElement(dom, root), SUCCESS);
    // A control character, a lone high and a lone low surrogate, U+FFFE;
    // tab and a whole surrogate pair stay.
    const char16_t text[] = {u'a', 0x0001, u'b', 0xD800, u'c', 0xDC00, 0xFFFE, u'\t', 0xD83D, 0xDE00, 0};
    ASSERT_EQ(mdlXMLDomElement_setValue(root, XMLDATATYPE_WideString, text), SUCCESS);
    mdlXMLDomNode_free(root);
    ASSERT_EQ(
        mdlXMLDom_save(dom, XMLFILETYPE_Path, path("r.xml").c_str(), nullptr, nullptr, u"UTF-8", false, false, true),
        SUCCESS);
    // Each of the four characters that aren't allowed becomes U+FFFD, the bytes EF BF BD. The
    // literal is split before "b" and "c" because these are hex digits and would be read as part
    // of the preceding \xBD.
    EXPECT_EQ(read("r.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<R>a\xEF\xBF\xBD"
                             "b\xEF\xBF\xBD"
                             "c\xEF\xBF\xBD\xEF\xBF\xBD\t\xF0\x9F\x98\x80</R>\n");
}

TEST_F(XmlDom, SwitchesEncodingAndFailures)
{
    CXmlNode* root = element(u"Report", nullptr);
    ASSERT_EQ(mdlXMLDom_setRootElement(dom, root), SUCCESS);
    mdlXMLDomNode_free(element(u"Rows", root));
    mdlXMLDomNode_free(root);
    ASSERT_EQ(
        mdlXMLDom_save(dom, XMLFILETYPE_Path, path("a.xml").c_str(), nullptr, nullptr, nullptr, true, false, false),
        SUCCESS);
    // With no encoding name and the flags true, false, false the output starts with the UTF-8 byte
    // order mark, has no XML declaration and puts the tree on one line.
    EXPECT_EQ(read("a.xml"), "\xEF\xBB\xBF<Report><Rows/></Report>\n");
    EXPECT_EQ(mdlXMLDom_save(dom, XMLFILETYPE_Path, path("b.xml").c_str(), nullptr, nullptr, u"no-such-enc", false,
                             true, true),
              ERROR);
    EXPECT_EQ(mdlXMLDom_save(dom, XMLFILETYPE_Path, path("missing/c.xml").c_str(), nullptr, nullptr, u"UTF-8", false,
                             true, true),
              ERROR);
    // 5 is not a file type that save accepts, and the refusal must come before the file is
    // created.
    EXPECT_EQ(mdlXMLDom_save(dom, 5, path("d.xml").c_str(), nullptr, nullptr, u"UTF-8", false, true, true), ERROR);
    EXPECT_FALSE(fs::exists(dir / "d.xml"));
    // Not well-formed: error, and the document keeps what it had.
    write("bad.xml", "<Report><Rows></Report>");
    EXPECT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path("bad.xml").c_str()), ERROR);
    EXPECT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path("none.xml").c_str()), ERROR);
    CXmlNode* r = nullptr;
    ASSERT_EQ(mdlXMLDom_getRootElement(&r, dom), SUCCESS);
    EXPECT_EQ(xmlText(r), u"<Report><Rows/></Report>");
    mdlXMLDomNode_free(r);
    // Names that are not XML names are refused.
    CXmlNode* e = nullptr;
    EXPECT_EQ(mdlXMLDom_createElement(&e, dom, u"Site plan"), ERROR);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(mdlXMLDom_createElement(&e, dom, u""), ERROR);
}

TEST_F(XmlDom, TextBuffersAreCutSafely)
{
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Text, u"<a x=\"\u00e9t\u00e9\">ab\U0001F600c</a>"), SUCCESS);
    CXmlNode* a = nullptr;
    ASSERT_EQ(mdlXMLDom_getRootElement(&a, dom), SUCCESS);
    int size = 0;
    EXPECT_EQ(mdlXMLDomElement_getValue(a, XMLDATATYPE_WideString, nullptr, &size), SUCCESS);
    // Lengths count UTF-16 units: a, b, two for the surrogate pair, and c make 5.
    EXPECT_EQ(size, 5);
    // The filler has no terminator near the cut, so the comparison with "ab" below also proves
    // that one is written right after the cut text.
    WChar w[8] = u"zzzzzzz";
    size = 4;  // room for "ab" and half the pair: the pair is not split
    EXPECT_EQ(mdlXMLDomElement_getValue(a, XMLDATATYPE_WideString, w, &size), SUCCESS);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(std::u16string(w), u"ab");

    // Narrow text is expected in UTF-8 from here on, so this locale must be installed or the test
    // fails. The attribute then takes 2 + 1 + 2 = 5 bytes.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    char n[8];
    size = 0;
    EXPECT_EQ(mdlXMLDomElement_getAttribute(a, u"x", XMLDATATYPE_NarrowString, nullptr, &size), SUCCESS);
    EXPECT_EQ(size, 5);  // bytes in UTF-8
    size = 4;            // "\xC3\xA9t" and not half of the second character
    EXPECT_EQ(mdlXMLDomElement_getAttribute(a, u"x", XMLDATATYPE_NarrowString, n, &size), SUCCESS);
    EXPECT_EQ(size, 3);
    EXPECT_STREQ(n, "\xC3\xA9t");
    EXPECT_EQ(mdlXMLDomElement_removeAttribute(a, u"x"), SUCCESS);
    EXPECT_EQ(mdlXMLDomElement_removeAttribute(a, u"x"), ERROR);
    mdlXMLDomNode_free(a);
}

TEST_F(XmlDom, ListsMovesReplacementsAndRemoval)
{
    CXmlNode* root = element(u"ECSchema", nullptr);
    ASSERT_EQ(mdlXMLDom_setRootElement(dom, root), SUCCESS);
    CXmlNode* allRows = element(u"AllRows", nullptr);  // detached until its first row
    mdlXMLDomNode_free(element(u"Row", allRows));
    EXPECT_EQ(mdlXMLDomElement_appendChild(root, allRows), SUCCESS);
    mdlXMLDomNode_free(element(u"ColumnNames", root));
    // This handle is kept past the setValue below, which takes the row out of the tree.
    CXmlNode* second = element(u"Row", allRows);
    // Appending again moves it behind ColumnNames instead of linking it twice.
    EXPECT_EQ(mdlXMLDomElement_appendChild(root, allRows), SUCCESS);
    EXPECT_EQ(xmlText(root), u"<ECSchema><ColumnNames/><AllRows><Row/><Row/></AllRows></ECSchema>");
    // No cycles.
    EXPECT_EQ(mdlXMLDomElement_appendChild(allRows, root), ERROR);
    EXPECT_EQ(mdlXMLDomElement_appendChild(allRows, allRows), ERROR);

    CXmlNodeList* rows = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getChildNodes(&rows, allRows), SUCCESS);
    EXPECT_EQ(mdlXMLDomNodeList_getCount(rows), 2);
    CXmlNode* r = nullptr;
    EXPECT_EQ(mdlXMLDomNodeList_getNextNode(&r, rows), SUCCESS);
    mdlXMLDomNode_free(r);
    EXPECT_EQ(mdlXMLDomNodeList_getNextNode(&r, rows), SUCCESS);
    mdlXMLDomNode_free(r);
    // r still holds the old, freed pointer here, so the null check after this call shows that a
    // list at its end clears the output.
    EXPECT_EQ(mdlXMLDomNodeList_getNextNode(&r, rows), ERROR);
    EXPECT_EQ(r, nullptr);
    // Indexes start at 0, so with two rows index 2 is one past the end.
    EXPECT_EQ(mdlXMLDomNodeList_getNode(&r, rows, 2), ERROR);
    mdlXMLDomNodeList_free(rows);

    // Setting a value replaces the children; handles on them stay usable.
    Int32 v = 7;
    EXPECT_EQ(mdlXMLDomElement_setValue(allRows, XMLDATATYPE_Int32, &v), SUCCESS);
    EXPECT_EQ(xmlText(root), u"<ECSchema><ColumnNames/><AllRows>7</AllRows></ECSchema>");
    EXPECT_EQ(xmlText(second), u"<Row/>");
    EXPECT_FALSE(mdlXMLDomNode_hasChildNodes(second));

    CXmlNode* cols = nullptr;
    ASSERT_EQ(mdlXMLDom_selectSingleNode(&cols, dom, u"/ECSchema/ColumnNames"), SUCCESS);
    EXPECT_EQ(mdlXMLDom_removeChild(dom, cols), SUCCESS);
    EXPECT_EQ(mdlXMLDom_removeChild(dom, cols), ERROR);  // no longer in the tree
    EXPECT_EQ(xmlText(root), u"<ECSchema><AllRows>7</AllRows></ECSchema>");
    EXPECT_EQ(mdlXMLDom_selectSingleNode(&r, dom, u"//ColumnNames"), ERROR);
    // A malformed path gives the same ERROR as a well-formed path that finds nothing.
    EXPECT_EQ(mdlXMLDom_selectSingleNode(&r, dom, u"//["), ERROR);
    for (CXmlNode* n : {root, allRows, second, cols})
        mdlXMLDomNode_free(n);
}

TEST_F(XmlDom, UntrustedFilesAreNotExpandedNorFetched)
{
    write("secret.txt", "TOP-SECRET");
    write("ext.dtd", "<!ENTITY dtdent \"FROM-DTD\"><!ATTLIST a def CDATA \"FROM-DTD\">");
    std::string secret = (dir / "secret.txt").string();
    std::string dtd = (dir / "ext.dtd").string();

    // External general entity: kept as a reference, the file is not read.
    write("xxe.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY xxe SYSTEM \"file://" + secret +
                         "\">]>\n<a>before&xxe;after</a>");
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path("xxe.xml").c_str()), SUCCESS);
    CXmlNode* a = nullptr;
    ASSERT_EQ(mdlXMLDom_getRootElement(&a, dom), SUCCESS);
    // The text value leaves the unresolved reference out, whereas the XML text below keeps it as
    // written.
    EXPECT_EQ(value(a), u"beforeafter");
    EXPECT_EQ(xmlText(a), u"<a>before&xxe;after</a>");
    mdlXMLDomNode_free(a);

    // External DTD: not loaded, so neither its entities nor its default attributes appear.
    write("dtd.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"file://" + dtd + "\">\n<a>x&dtdent;y</a>");
    // Loading replaces the document's former content, which is why the root handle is freed first
    // and fetched again after each load.
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path("dtd.xml").c_str()), SUCCESS);
    ASSERT_EQ(mdlXMLDom_getRootElement(&a, dom), SUCCESS);
    EXPECT_EQ(value(a), u"xy");
    int size = 64;
    WChar def[64];
    // The default value exists only in the external DTD, so the attribute must count as missing.
    EXPECT_EQ(mdlXMLDomElement_getAttribute(a, u"def", XMLDATATYPE_WideString, def, &size), ERROR);
    mdlXMLDomNode_free(a);

    // Internal entities are not expanded: the reference stays a reference.
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Text, u"<!DOCTYPE a [<!ENTITY e \"INTERNAL\">]><a v=\"1&e;2\">x&e;y</a>"),
              SUCCESS);
    ASSERT_EQ(mdlXMLDom_getRootElement(&a, dom), SUCCESS);
    EXPECT_EQ(value(a), u"xy");
    EXPECT_EQ(xmlText(a), u"<a v=\"1&e;2\">x&e;y</a>");
    size = 64;
    EXPECT_EQ(mdlXMLDomElement_getAttribute(a, u"v", XMLDATATYPE_WideString, def, &size), SUCCESS);
    EXPECT_EQ(std::u16string(def), u"12");
    mdlXMLDomNode_free(a);

    // Nested entities ("billion laughs"): refused or left unexpanded, and quick.
    std::string lol = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"lol\">";
    // Each level refers ten times to the one before, so l9 would expand to 10^9 copies of "lol",
    // about 3 GB of text.
    for (int i = 1; i < 10; ++i)
        lol += "<!ENTITY l" + std::to_string(i) + " \"" + std::string() + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    lol += "]><a x=\"&l9;\">&l9;</a>";
    write("lol.xml", lol);
    auto t0 = std::chrono::steady_clock::now();
    CXmlDom* other = nullptr;
    ASSERT_EQ(mdlXMLDom_create(&other), SUCCESS);
    StatusInt loaded = mdlXMLDom_load(other, XMLFILETYPE_Path, path("lol.xml").c_str());
    // Both outcomes are accepted. If the file loads, the text and the attribute must be empty,
    // since each consists of nothing but one unexpanded reference.
    if (loaded == SUCCESS) {
        ASSERT_EQ(mdlXMLDom_getRootElement(&a, other), SUCCESS);
        EXPECT_EQ(value(a), u"");
        size = 64;
        EXPECT_EQ(mdlXMLDomElement_getAttribute(a, u"x", XMLDATATYPE_WideString, def, &size), SUCCESS);
        EXPECT_EQ(size, 0);
        mdlXMLDomNode_free(a);
    }
    mdlXMLDom_free(other);
    // The time limit catches an expansion that happens inside the parser even if its result is
    // then discarded.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

    // No network: an http DTD is not fetched and the file still loads.
    write("net.xml", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a>ok</a>");
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path("net.xml").c_str()), SUCCESS);
    ASSERT_EQ(mdlXMLDom_getRootElement(&a, dom), SUCCESS);
    EXPECT_EQ(value(a), u"ok");
    mdlXMLDomNode_free(a);
}
