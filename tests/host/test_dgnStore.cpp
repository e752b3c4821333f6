// The stand-in's design files: the element record layout, the text form and
// the container, round trips, refused files, elements and references.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "elementRef.h"
#include "mdlCell.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelItem.h"
#include "mdlModelRefIterator.h"
#include "mdlRefFile.h"
#include "mdlSystemDgnFile.h"
#include "msapiFile.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"

namespace fs = std::filesystem;

namespace {

using testSupport::readFile;
using testSupport::utf8;
using testSupport::wide;

// Binary mode keeps zero bytes and line ends as given, which the damaged containers need. The
// stream closes on return, so the file is complete when the caller opens it.
void writeFile(const fs::path& p, const std::string& data)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

// Every line but the "file" line (whose "saved" time a save changes).
std::string withoutFileLine(const std::string& text)
{
    // getline drops the line end and the loop adds one back, so a text without a final newline
    // gains one. Pass both sides of a comparison through this function.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("file ", 0) != 0)
            out += line + "\n";
    return out;
}

// Gives each test its own directory holding a copy of the fixture text, and a host with its active
// model and output reset. The host keeps these outside the fixture object, so without the resets
// one test could see what another left behind.
struct DesignFiles : ::testing::Test
{
    testSupport::TempDir temp{"dgnstore"};
    // Members are initialised in the order they are declared, so temp must stay above this
    // reference to its path.
    const fs::path& dir = temp.path();
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        dgnhost_resetOutput();
        fs::copy_file(fs::path(TEST_SOURCE_DIR) / "dgn_main.dgn.txt", dir / "dgn_main.dgn.txt");
    }
    // TearDown runs before the fixture's members are destroyed, so the host drops its model while
    // temp still exists.
    void TearDown() override { dgnhost_resetActiveModel(); }
    // Returns a temporary string. Callers take c_str() inside the call expression, where it stays
    // valid; a stored pointer would dangle.
    std::u16string path(const char* name) const { return wide((dir / name).string()); }
};

}  // namespace

// The record layout itself is stated by static_asserts beside the records
// (msElement.h); what a new element holds is checked here.
TEST(ElementRecord, NewElementsHoldTheStatedHeaderWords)
{
    // The header words as the callers test them.
    MSElement el;
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_Text, true), SUCCESS);
    // The comparison takes the whole 16-bit word and not just the type bits, so any other bit set
    // in that word fails it.
    EXPECT_EQ(el.buf[0], 17);              // the whole first word of a text
    EXPECT_EQ(el.buf[1], 0x1000);          // graphic, nothing else
    // Bit 11 of a little-endian 16-bit word lies in its upper byte as bit 11 - 8 = 3, which is
    // 0x08. That makes bytes 40 and 41 the property word.
    EXPECT_EQ(el.bytes[41] & 0x08, 0x08);  // property bit 11 (3-D) in byte 41
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_Dimension, false), SUCCESS);
    EXPECT_EQ(el.buf[0], 33);
    EXPECT_EQ(el.hdr.dhdr.props & DISPPROP_3d, 0);
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_ApplicationData, false), SUCCESS);
    EXPECT_EQ(el.buf[1], 0);  // not graphic
    // buf counts 2-byte words, so word 16 is byte 32: application data has its signature there.
    EXPECT_EQ(el.buf[16], APPDATA_SIGNATURE);
}

TEST(ElementRecord, MemorySizesByType)
{
    // The host's memory size of each type, 3-D and 2-D; 0 for the others.
    struct Case
    {
        // Sizes are in bytes. A line is 104 bytes of header plus two points: 104 + 2 x 24 = 152 in
        // 3-D and 104 + 2 x 16 = 136 in 2-D. Types whose fixed part does not depend on the
        // dimension have the same number twice.
        int type, size3d, size2d;
    } cases[] = {
        {ELMTYPE_CellHeader, 256, 192},    {ELMTYPE_Line, 152, 136},         {ELMTYPE_LineString, 136, 128},
        {ELMTYPE_Shape, 136, 128},         {ELMTYPE_Curve, 136, 128},        {ELMTYPE_PointString, 136, 128},
        {ELMTYPE_TextNode, 200, 168},      {ELMTYPE_ComplexChain, 112, 112}, {ELMTYPE_ComplexShape, 112, 112},
        {ELMTYPE_Ellipse, 176, 144},       {ELMTYPE_Arc, 192, 160},          {ELMTYPE_Text, 208, 176},
        {ELMTYPE_Surface, 120, 120},       {ELMTYPE_BsplineCurve, 120, 120}, {ELMTYPE_RasterComponent, 120, 120},
        {ELMTYPE_BsplinePole, 136, 136},   {ELMTYPE_Cone, 208, 208},         {ELMTYPE_BsplineSurface, 144, 144},
        {ELMTYPE_BsplineBoundary, 56, 56}, {ELMTYPE_BsplineKnot, 40, 40},    {ELMTYPE_BsplineWeight, 40, 40},
        {ELMTYPE_RasterHeader, 192, 192},  {ELMTYPE_Dimension, 0, 0},        {ELMTYPE_Solid, 0, 0},
        {ELMTYPE_SharedCell, 0, 0},        {ELMTYPE_ApplicationData, 0, 0},  {ELMTYPE_LibraryCell, 0, 0},
    };
    for (const Case& c : cases) {
        // Adds the element type to a failure message, since the two checks below are the same
        // source lines for the whole table.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(mdlElement_fixedSize(c.type, true), c.size3d);
        EXPECT_EQ(mdlElement_fixedSize(c.type, false), c.size2d);
    }
}

TEST(ElementRecord, RangeOfAVertexCountBeyondTheRecordIsRefused)
{
    // 0x0AAAAAAB vertices of 24 bytes wrap to 8 bytes in 32 bits: the range
    // is refused instead of read far past the record, in a line string made
    // here and in one that the text form leaves without a range.
    std::vector<uint8_t> buf(MAX_ELEMENT_SIZE, 0);
    // The record lies at the start of a zeroed buffer of the largest element size, so a vertex can
    // be written behind the header without leaving the memory.
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    ASSERT_EQ(mdlElement_init(el, ELMTYPE_LineString, true), SUCCESS);
    // 178956971 x 24 = 4294967304, which is 8 more than 2 to the power 32. Computed in 32 bits,
    // the vertices would seem to need 8 bytes and fit in a record with room for one.
    el->points3d.numVerts = 0x0AAAAAABu;
    // Sizes are set in 2-byte words, hence the division by 2. The record now ends right after its
    // first vertex.
    ASSERT_EQ(mdlElement_setSize(el, (ELM_OFFSET(ElmPointList3d, vertex) + 24) / 2, false), SUCCESS);
    DRange3dRec range{};
    EXPECT_FALSE(mdlElement_computeRange(el, &range));
    // The same record with a count that fits must be accepted, which shows that the count alone
    // caused the refusal. The range of a single vertex is that point, so its low and high corners
    // are equal.
    el->points3d.numVerts = 1;
    el->points3d.vertex[0] = {1, 2, 3};
    ASSERT_TRUE(mdlElement_computeRange(el, &range));
    EXPECT_EQ(range.lowX, 1.0);
    EXPECT_EQ(range.highZ, 3.0);

    // This test does not use the DesignFiles fixture, so it clears the host's active model itself,
    // here and at the end.
    dgnhost_resetActiveModel();
    // @104 writes raw bytes at offset 104 of the record, lowest byte first: ab aa aa 0a reads back
    // as 0x0AAAAAAB. The load still succeeds.
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "el 1 type=linestring @104=abaaaa0a\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    ASSERT_EQ(mdlElement_read(el, mdlModelRef_getActive(), 1), SUCCESS);
    EXPECT_EQ(el->points3d.numVerts, 0x0AAAAAABu);
    // The loader keeps the odd count as written, but computes no range from it, so the range stays
    // zero.
    EXPECT_EQ(el->hdr.dhdr.range.highX, 0.0);
    dgnhost_resetActiveModel();
}

TEST(ElementRecord, LinkageHeadersAndLengths)
{
    MSElement el;
    mdlElement_init(&el, ELMTYPE_Line, true);
    // Element size in 2-byte words before any linkage. The linkage starts here, and deleting it
    // must bring the size back to this value.
    const int body = static_cast<int>(el.ehdr.elementSize);
    UInt16 kts[6] = {8, 0, 1234, 0, 1, 0};
    ASSERT_EQ(mdlLinkage_append(&el, 31575, kts, 12), SUCCESS);
    EXPECT_EQ(static_cast<int>(el.ehdr.attrOffset), body);
    // The 4-byte linkage header and 12 bytes of data make 16 bytes, or 8 words. In the formula the
    // 5 is the header plus 1 to round an odd byte count up to a whole word.
    EXPECT_EQ(static_cast<int>(el.ehdr.elementSize), body + 8);  // (12 + 5) / 2 words
    // body is an offset in words, so it is added to buf and not to bytes.
    const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(el.buf + body);
    EXPECT_EQ(h->info & LINKAGE_USERDATA, LINKAGE_USERDATA);
    EXPECT_EQ(h->primaryID, 31575);
    EXPECT_EQ(mdlLinkage_getWords(h), 8);
    // Lengths beyond 12 bits keep the user-data bit.
    LinkageHeader big{LINKAGE_USERDATA, 1};
    // Twelve bits hold at most 4095, so 20000 needs further bits of the header. Both the length
    // and the flag beside it must come back intact.
    ASSERT_EQ(mdlLinkage_setWords(&big, 20000), SUCCESS);
    EXPECT_EQ(mdlLinkage_getWords(&big), 20000);
    EXPECT_EQ(big.info & LINKAGE_USERDATA, LINKAGE_USERDATA);
    // One word above the limit is refused with ERROR instead of being stored cut short.
    EXPECT_EQ(mdlLinkage_setWords(&big, LINKAGE_MAX_WORDS + 1), ERROR);
    // Returns 1 for the one linkage with this id and shrinks the element to its bare size.
    EXPECT_EQ(mdlLinkage_deleteById(&el, 31575), 1);
    EXPECT_EQ(static_cast<int>(el.ehdr.elementSize), body);
}

TEST_F(DesignFiles, TextFormToContainerAndBackIsLossless)
{
    // With no model name the file's default model becomes active. The last argument is the
    // read-only switch; it is false here because the file is saved below.
    ASSERT_EQ(dgnhost_openDesignFile(path("dgn_main.dgn.txt").c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    std::string first = utf8(dgnhost_dumpMasterFile());
    DgnModelRefP active = mdlModelRef_getActive();
    DgnModel* model = mdlModelRef_getDgnModel(active);
    ElementRef text = dgnModel_findElementByFilePos(model, 4);
    ASSERT_NE(text, nullptr);
    // The id, and not the element reference, is carried over the reopening. The text is found by
    // position here and by id later, so the pairing of id 4's position with its id is checked
    // through the container.
    UInt64 textId = elementRef_getElemID(text);
    EXPECT_EQ(elementRef_getElemType(text), ELMTYPE_Text);

    ASSERT_EQ(dgnhost_saveDesignFile(path("saved.dgn").c_str(), DGNFILE_FORMAT_Container), SUCCESS)
        << utf8(dgnhost_lastFileError());
    std::string afterSave = utf8(dgnhost_dumpMasterFile());
    EXPECT_EQ(withoutFileLine(first), withoutFileLine(afterSave));

    ASSERT_EQ(dgnhost_openDesignFile(path("saved.dgn").c_str(), nullptr, true), SUCCESS)
        << utf8(dgnhost_lastFileError());
    EXPECT_EQ(mdlModelRef_getOriginalFormat(mdlModelRef_getActive()), DGNFILE_FORMAT_Container);
    std::string reopened = utf8(dgnhost_dumpMasterFile());
    // Whole dumps are compared this time, "file" line included: afterSave was taken after the save
    // and already shows the new time.
    EXPECT_EQ(afterSave, reopened);
    ElementRef again = dgnModel_findElementByID(mdlModelRef_getDgnModel(mdlModelRef_getActive()), textId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(elementRef_getFilePos(again), 4u);

    // Converting keeps the times: the container dumps as the text it came from.
    ASSERT_EQ(dgnhost_convertDesignFile(path("dgn_main.dgn.txt").c_str(), path("conv.dgn").c_str(), 0), SUCCESS);
    WString fromContainer, fromText;
    ASSERT_EQ(dgnhost_dumpDesignFile(&fromContainer, path("conv.dgn").c_str()), SUCCESS);
    ASSERT_EQ(dgnhost_dumpDesignFile(&fromText, path("dgn_main.dgn.txt").c_str()), SUCCESS);
    EXPECT_EQ(utf8(fromContainer), utf8(fromText));
    // Dumping a file by its path gives the same text as dumping it while it is the open master
    // file.
    EXPECT_EQ(utf8(fromText), first);
    // And the dump reads back as itself.
    writeFile(dir / "dump.txt", first);
    // The dump spells out what the hand-written form left out. Reading it must neither add nor
    // change anything, so a second dump is identical.
    WString redump;
    ASSERT_EQ(dgnhost_dumpDesignFile(&redump, path("dump.txt").c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
    EXPECT_EQ(utf8(redump), first);
}

TEST_F(DesignFiles, TextFormFillsWhatAHandWrittenFileLeavesOut)
{
    ASSERT_EQ(dgnhost_openDesignFile(path("dgn_main.dgn.txt").c_str(), nullptr, false), SUCCESS);
    DgnModelRefP active = mdlModelRef_getActive();
    MSElementDescrP cell = nullptr;
    // mdlElmdscr_read returns the file position of the element it read, and 0 when it reads none.
    // The caller owns the descriptor and frees it with mdlElmdscr_freeAll.
    ASSERT_EQ(mdlElmdscr_read(&cell, 8, active, 0, nullptr), 8u);  // the cell header
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_CellHeader);
    EXPECT_TRUE(cell->h.isHeader);
    // A top-level header is its own owner, so code that walks up the owners must stop when an
    // element owns itself.
    EXPECT_EQ(cell->h.owner, cell);
    EXPECT_EQ(cell->el.ehdr.flags & (ELMFLAG_Graphic | ELMFLAG_Complex), ELMFLAG_Graphic | ELMFLAG_Complex);
    EXPECT_EQ(cell->el.cell3d.numComponents, 2);
    ASSERT_NE(cell->h.firstComponent, nullptr);
    MSElementDescrP line = cell->h.firstComponent;
    EXPECT_EQ(line->h.owner, cell);
    EXPECT_TRUE(line->el.ehdr.flags & ELMFLAG_Component);
    // The sum of the component sizes in words, without the header's own size. Exactly two
    // components are added, in line with the count checked above.
    EXPECT_EQ(cell->el.cell3d.componentWords, line->el.ehdr.elementSize + line->h.next->el.ehdr.elementSize);
    // The header's range covers the arc of radius 5 at (10,10).
    EXPECT_EQ(cell->el.hdr.dhdr.range.lowX, 5.0);
    // The arc reaches from 10 - 5 = 5 to 10 + 5 = 15 in X, so the 20 has to come from the other
    // component. The header's range is thus the union of both.
    EXPECT_EQ(cell->el.hdr.dhdr.range.highX, 20.0);
    WChar name[32];
    ASSERT_EQ(mdlCell_extractName(name, 32, &cell->el), SUCCESS);
    EXPECT_EQ(std::u16string(name), u"DOOR");
    // Freeing also sets the caller's pointer to null, which lets the variable be used again for
    // the next read.
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(cell, nullptr);

    // A component's position reads its whole complex element.
    UInt32 next = 0;
    // The cell takes positions 8 to 10: its header and two components. Asking for 10 returns the
    // header's position 8, and next is set to 11, the first position after the whole cell.
    ASSERT_EQ(mdlElmdscr_read(&cell, 10, active, 0, &next), 8u);
    EXPECT_EQ(next, 11u);
    mdlElmdscr_freeAll(&cell);

    // The level named in the text form, the symbology and the linkage.
    MSElement el;
    ASSERT_EQ(mdlElement_read(&el, active, 1), SUCCESS);
    // The text form gives the level by name, and the loader stores the number that the name stands
    // for in the file's level list.
    EXPECT_EQ(el.ehdr.level, 65u);
    UInt32 color = 0, weight = 0;
    Int32 style = 0;
    ASSERT_EQ(mdlElement_getSymbology(&color, &weight, &style, &el), SUCCESS);
    EXPECT_EQ(color, 3u);
    EXPECT_EQ(weight, 2u);
    EXPECT_EQ(style, 1);
    int words = 0;
    const LinkageHeader* kts = mdlLinkage_find(&el, 31575, &words);
    ASSERT_NE(kts, nullptr);
    EXPECT_EQ(words, 8);
    // The linkage header takes words 0 and 1, so word 2 is the first word of the data.
    EXPECT_EQ(reinterpret_cast<const UInt16*>(kts)[2], 8);
    // The application data element is exactly the chunk layout.
    ASSERT_EQ(mdlElement_read(&el, active, 15), SUCCESS);
    EXPECT_EQ(el.buf[0], 66);
    EXPECT_EQ(el.ehdr.level, 20u);
    // 42 bytes come before the data and 1 is added for rounding: (5 + 43) / 2 = 24 words, or 48
    // bytes, for 47 bytes in use.
    EXPECT_EQ(el.ehdr.elementSize, (5u + 43u) / 2);
    // An attribute offset equal to the size means that the element carries no linkages.
    EXPECT_EQ(el.ehdr.attrOffset, el.ehdr.elementSize);
    EXPECT_EQ(el.appData.chunkLength, 5);
    // The data starts at byte 42, so this is the last of its five bytes.
    EXPECT_EQ(el.bytes[42 + 4], 5);
}

TEST_F(DesignFiles, TextFormNamesLevelsWithoutRegardToCase)
{
    std::string text = readFile(dir / "dgn_main.dgn.txt");
    text.replace(text.find("lv=\"Walls\""), 11, "lv=\"WALLS\"");
    std::ofstream(dir / "upper.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile(path("upper.dgn.txt").c_str(), nullptr, false), SUCCESS);
    MSElement el;
    ASSERT_EQ(mdlElement_read(&el, mdlModelRef_getActive(), 1), SUCCESS);
    // The same number that the previous test reads for "Walls": the capitals select the existing
    // level and do not create another.
    EXPECT_EQ(el.ehdr.level, 65u);
}

TEST_F(DesignFiles, ContainerHasTheDgnStorageAndTheSummaryTimes)
{
    ASSERT_EQ(
        dgnhost_convertDesignFile(path("dgn_main.dgn.txt").c_str(), path("main.dgn").c_str(), DGNFILE_FORMAT_Container),
        SUCCESS);
    msapiFile_Storage* storage = nullptr;
    // Opens the container as a plain compound file, without the design-file loader, so its
    // structure is checked independently of the code that wrote it.
    ASSERT_EQ(msapiFile_openStorage((dir / "main.dgn").string().c_str(), &storage), MSAPIFILE_S_OK);
    EXPECT_TRUE(msapiFile_hasTopLevelStorage(storage, "Dgn-Md"));
    msapiFile_PropertySet set;
    ASSERT_EQ(msapiFile_readPropertySet(storage, MSAPIFILE_FMTID_SummaryInformation, &set), MSAPIFILE_S_OK);
    // Start at zero so that a property missing from the set fails the comparisons at the end.
    UInt64 created = 0, saved = 0;
    for (const auto& p : set.properties) {
        // In the summary information set, property 12 is the creation time and 13 the time of the
        // last save. The type is checked before fileTime is read, because the value holds
        // different members for different types.
        if (p.id == 12 && p.value.type == MSAPIFILE_VT_FILETIME)
            created = p.value.fileTime;
        if (p.id == 13 && p.value.type == MSAPIFILE_VT_FILETIME)
            saved = p.value.fileTime;
    }
    msapiFile_closeStorage(storage);
    // FILETIME: 100-ns steps since 1601; the fixture's times are whole seconds.
    const UInt64 epoch = 116444736000000000ull;
    // The design file states milliseconds: 1700000000000 / 1000 = 1700000000 seconds, each
    // 10000000 steps long.
    EXPECT_EQ(created, epoch + 1700000000ull * 10000000ull);
    EXPECT_EQ(saved, epoch + 1700000100ull * 10000000ull);
}

TEST_F(DesignFiles, DamagedAndForeignFilesAreRefusedWithAReason)
{
    ASSERT_EQ(
        dgnhost_convertDesignFile(path("dgn_main.dgn.txt").c_str(), path("good.dgn").c_str(), DGNFILE_FORMAT_Container),
        SUCCESS);
    std::string good = readFile(dir / "good.dgn");

    // One refused file: the name it is written under, its content, and a piece of the error text
    // that must appear.
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    // Fixes the first four bytes, so the file's signature does not depend on what the generator
    // happens to produce.
    noise.replace(0, 4, "\x01\x02\x03\x04");
    // The text line element with id 1 sits in the container as it is in memory:
    // find its id and make its size word point past its record.
    std::string pastEnd = good;
    {
        MSElement el;
        ASSERT_EQ(dgnhost_openDesignFile(path("good.dgn").c_str(), nullptr, true), SUCCESS);
        ASSERT_EQ(mdlElement_read(&el, mdlModelRef_getActive(), 1), SUCCESS);
        // el holds its own copy of the record, so the model can be dropped before the bytes are
        // searched for.
        dgnhost_resetActiveModel();
        // The first 32 bytes include the element's id and modification time, which makes a match
        // on some other record unlikely.
        std::string head(reinterpret_cast<const char*>(&el), 32);
        size_t at = pastEnd.find(head);
        // Without a match the offset is npos, and the write below would go to a wrong place, so
        // the test stops here.
        ASSERT_NE(at, std::string::npos);
        UInt32 huge = 30000;
        // The element size is the 4-byte value at offset 4 of the record. 30000 words are 60000
        // bytes, far more than a line takes, while the container around the record stays well
        // formed.
        std::memcpy(&pastEnd[at + 4], &huge, 4);
    }
    std::string text = readFile(dir / "dgn_main.dgn.txt");
    // The cases fail at different depths: noise and the empty file at the signature, the truncated
    // file in the container structure, pastEnd in one element, and the two text files at a missing
    // last line and a bad attribute. The DWG case starts with that format's version tag and must
    // be named as such.
    const Case cases[] = {
        {"truncated.dgn", good.substr(0, good.size() / 2), "cannot be read"},
        {"noise.dgn", noise, "is not a design file"},
        {"pastend.dgn", pastEnd, "points past the end of its record"},
        {"cut.dgn.txt", text.substr(0, text.find("model 1")), "ends without its \"end\" line"},
        {"size.dgn.txt", "dgnhost design file 1\nmodel 0 \"A\"\nel type=line w=9999999\nend\n", "outside 16 to"},
        {"dwg.dwg", std::string("AC1015") + std::string(100, '\0'), "DWG"},
        {"empty.dgn", "", "is not a design file"},
    };
    for (const Case& c : cases) {
        writeFile(dir / c.name, c.bytes);
        // EXPECT and not ASSERT, so one wrong case does not hide the results of those after it.
        EXPECT_EQ(dgnhost_openDesignFile(path(c.name).c_str(), nullptr, true), ERROR) << c.name;
        // Read straight after the failed open, because the host holds just the last error and the
        // next case puts its own there.
        std::string why = utf8(dgnhost_lastFileError());
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        // The host goes on with the file it had.
        EXPECT_NE(mdlModelRef_getActive(), nullptr) << c.name;
    }
    // mdlSystem_newDesignFile reports a refusal in the message centre.
    EXPECT_EQ(mdlSystem_newDesignFile(path("noise.dgn").c_str()), ERROR);
    // Index -1 asks for the newest entry, the one that the failed call above has added.
    const MessageCenterRecord* msg = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->priority, OUTPUTMESSAGE_PRIORITY_Error);
    EXPECT_NE(utf8(msg->brief).find("Cannot open the design file"), std::string::npos);
    // The brief text says what failed, and the detail carries the loader's reason, the same
    // wording as in the table.
    EXPECT_NE(utf8(msg->detail).find("is not a design file"), std::string::npos);
    // A missing file.
    EXPECT_EQ(dgnhost_openDesignFile(path("missing.dgn").c_str(), nullptr, true), ERROR);
    EXPECT_NE(utf8(dgnhost_lastFileError()).find("was not found"), std::string::npos);
    // The good file still opens.
    EXPECT_EQ(dgnhost_openDesignFile(path("good.dgn").c_str(), nullptr, true), SUCCESS);
}

TEST_F(DesignFiles, ElementsKeepTheirIdsAndPositions)
{
    // No file is opened in this test. The elements go into the model that the reset in SetUp
    // leaves active.
    DgnModelRefP active = mdlModelRef_getActive();
    MSElement el;
    mdlElement_init(&el, ELMTYPE_Line, true);
    el.line3d.end = {10, 0, 0};
    // Returns the new position, with 0 for failure. The call also writes the id and the
    // modification time back into el, which the lines below rely on.
    UInt32 pos1 = mdlElement_add(&el);
    ASSERT_NE(pos1, 0u);
    UInt64 id1 = el.ehdr.uniqueId;
    EXPECT_NE(id1, 0u);
    EXPECT_GT(el.ehdr.lastModified, 0.0);
    UInt32 pos2 = mdlElement_add(&el);  // the same id again gets a new one
    EXPECT_EQ(pos2, pos1 + 1);
    EXPECT_NE(el.ehdr.uniqueId, id1);

    // Rewriting keeps position and id; deleting keeps the position taken.
    MSElement changed = el;
    changed.hdr.dhdr.color = 7;
    // changed is a copy of the second element and comes in with that one's id. The position
    // decides which element is replaced, so the record is given id1 and the second element is
    // untouched.
    EXPECT_EQ(mdlElement_rewrite(&changed, nullptr, pos1), pos1);
    EXPECT_EQ(changed.ehdr.uniqueId, id1);
    ASSERT_EQ(mdlElement_read(&el, active, pos1), SUCCESS);
    EXPECT_EQ(el.hdr.dhdr.color, 7u);
    EXPECT_EQ(mdlElement_undoableDelete(nullptr, pos1, false), SUCCESS);
    MSElementDescrP d = nullptr;
    // A deleted element can no longer be read as a descriptor, yet a search by id still finds it,
    // marked as deleted. Code that searches by id must therefore test elementRef_isDeleted.
    EXPECT_EQ(mdlElmdscr_read(&d, pos1, active, 0, nullptr), 0u);
    EXPECT_NE(dgnModel_findElementByID(mdlModelRef_getDgnModel(active), id1), nullptr);
    EXPECT_TRUE(elementRef_isDeleted(dgnModel_findElementByID(mdlModelRef_getDgnModel(active), id1)));
    // The end is one past the last position given out. The deletion does not lower it, so
    // positions are not handed out again.
    EXPECT_EQ(mdlModelRef_getEof(active), pos2 + 1);

    // A cell built as a descriptor: components get ids and positions after it.
    MSElement hdr;
    mdlElement_init(&hdr, ELMTYPE_CellHeader, true);
    ASSERT_EQ(mdlCell_setName(&hdr, u"BOX"), SUCCESS);
    MSElementDescrP cell = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&cell, nullptr, &hdr), SUCCESS);
    mdlElement_init(&el, ELMTYPE_Line, true);
    el.line3d.end = {5, 5, 0};
    // The same el is appended twice and gives two separate components, so each append stores its
    // own copy.
    ASSERT_EQ(mdlElmdscr_appendElement(cell, &el), SUCCESS);
    ASSERT_EQ(mdlElmdscr_appendElement(cell, &el), SUCCESS);
    // Adds the header and its components in one step and fills ids and element references into the
    // descriptor. The header takes cellPos, and the components cellPos + 1 and cellPos + 2.
    UInt32 cellPos = mdlElmdscr_add(cell);
    ASSERT_EQ(cellPos, pos2 + 1);
    EXPECT_EQ(cell->el.cell3d.numComponents, 2);
    // Saved now, because this component's descriptor is freed before its id is needed for the last
    // check on the cell.
    UInt64 secondId = cell->h.firstComponent->h.next->el.ehdr.uniqueId;
    ElementRef second = cell->h.firstComponent->h.next->h.elementRef;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(elementRef_getFilePos(second), cellPos + 2);
    EXPECT_EQ(elementRef_getParent(second), cell->h.elementRef);
    // Rewriting with one component left keeps the one that stays.
    mdlElmdscr_freeAll(&cell->h.firstComponent->h.next);
    MSElementDescrP kept = cell->h.firstComponent;
    UInt64 keptId = kept->el.ehdr.uniqueId;
    EXPECT_EQ(mdlElmdscr_rewrite(cell, nullptr, cellPos), cellPos);
    mdlElmdscr_freeAll(&cell);
    // Reads the cell back from the model into a new descriptor, so the checks see what was stored
    // and not what the caller's copy held.
    ASSERT_EQ(mdlElmdscr_read(&cell, cellPos, active, 0, nullptr), cellPos);
    ASSERT_NE(cell->h.firstComponent, nullptr);
    EXPECT_EQ(cell->h.firstComponent->el.ehdr.uniqueId, keptId);
    EXPECT_EQ(cell->h.firstComponent->h.next, nullptr);
    EXPECT_EQ(cell->el.cell3d.numComponents, 1);
    // The rewrite treats a component absent from the new descriptor as deleted: its id is still
    // found, with the deleted mark.
    EXPECT_TRUE(elementRef_isDeleted(dgnModel_findElementByID(mdlModelRef_getDgnModel(active), secondId)));
    mdlElmdscr_freeAll(&cell);

    // Refused records.
    mdlElement_init(&el, ELMTYPE_Line, true);
    // Attributes would begin 4 words behind the end of the element. The record is refused with
    // position 0 and nothing is added.
    el.ehdr.attrOffset = el.ehdr.elementSize + 4;
    EXPECT_EQ(mdlElement_add(&el), 0u);
    el.ehdr.attrOffset = el.ehdr.elementSize;
    el.ehdr.elementSize = 20;  // graphic but shorter than its display header
    EXPECT_EQ(mdlElement_add(&el), 0u);
}

TEST_F(DesignFiles, ReferencesNestToTheirDepth)
{
    // a -> b (depth 2) -> c -> d -> e; a -> missing.dgn
    const char* chain[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        std::string t = "dgnhost design file 1\nmodel 0 \"Default\"\n";
        // Each file attaches the next one in the chain, and the last, e, attaches nothing. The
        // depth is stated on the attachment, so a's value of 2 limits what is loaded below b,
        // whatever the files further down ask for.
        if (i < 4)
            t += std::string("ref number=1 file=\"") + chain[i + 1] + ".dgn.txt\"" +
                 (i == 0 ? " depth=2" : " depth=9") + "\n";
        if (i == 0)
            t += "ref number=2 file=\"missing.dgn\" model=\"Gone\" logical=\"M\"\n";
        t += "el type=line start=0,0,0 end=1,1,0\nend\n";
        writeFile(dir / (std::string(chain[i]) + ".dgn.txt"), t);
    }
    ASSERT_EQ(dgnhost_openDesignFile(path("a.dgn.txt").c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    DgnModelRefP root = mdlModelRef_getActive();
    // Joins the display names in the order of iteration, so the comparisons check the order as
    // well as the selection. Flag 1 selects the root, 2 its direct attachments and 4 the nested
    // ones; they add up, so 7 selects all three. A depth of -1 sets no limit.
    auto names = [&](int flags, int depth) {
        std::string out;
        ModelRefIterator* it = nullptr;
        EXPECT_EQ(mdlModelRefIterator_create(&it, root, flags, depth), SUCCESS);
        for (DgnModelRefP m = mdlModelRefIterator_getFirst(it); m; m = mdlModelRefIterator_getNext(it)) {
            WChar name[864];
            mdlModelRef_getDisplayName(m, name, 864);
            out += utf8(name) + ";";
        }
        mdlModelRefIterator_free(&it);
        return out;
    };
    // a's depth of 2 loads two levels below b (c and d), not e.
    EXPECT_EQ(names(7, -1),
              "a.dgn.txt, Default;b.dgn.txt, Default;c.dgn.txt, Default;d.dgn.txt, Default;M, missing.dgn, Gone;");
    // Depth counts from the root: b is at 1, c at 2 and d at 3, so d drops out. The missing file
    // stays, being attached at level 1. Nested references come before the next direct attachment.
    EXPECT_EQ(names(7, 2), "a.dgn.txt, Default;b.dgn.txt, Default;c.dgn.txt, Default;M, missing.dgn, Gone;");
    EXPECT_EQ(names(3, -1), "a.dgn.txt, Default;b.dgn.txt, Default;M, missing.dgn, Gone;");
    EXPECT_EQ(names(6, 1), "b.dgn.txt, Default;M, missing.dgn, Gone;");
    EXPECT_EQ(names(1, 0), "a.dgn.txt, Default;");
    EXPECT_EQ(names(4, -1), "c.dgn.txt, Default;d.dgn.txt, Default;");

    ModelRefIterator* it = nullptr;
    // Flags 6 leave out the root, so the order is b, c, d and then the missing file, as the name
    // lists above show.
    mdlModelRefIterator_create(&it, root, 6, -1);
    DgnModelRefP b = mdlModelRefIterator_getFirst(it);
    DgnModelRefP c = mdlModelRefIterator_getNext(it);
    mdlModelRefIterator_getNext(it);  // d
    DgnModelRefP missing = mdlModelRefIterator_getNext(it);
    // Freeing the iterator does not free the model references, which are used down to the end of
    // the test.
    mdlModelRefIterator_free(&it);
    RefFileInfo info;
    ASSERT_EQ(mdlRefFile_getInfo(&info, c), SUCCESS);
    EXPECT_EQ(info.nestLevel, 2);
    EXPECT_EQ(mdlRefFile_getParent(c), b);
    EXPECT_EQ(mdlRefFile_getParent(b), root);
    // The root is not an attachment, so it has no reference information, and the call fails
    // instead of filling info.
    EXPECT_EQ(mdlRefFile_getInfo(&info, root), ERROR);
    ASSERT_EQ(mdlRefFile_getInfo(&info, missing), SUCCESS);
    EXPECT_FALSE(info.fileFound);
    // An attachment whose file is missing still has a model reference, but no model behind it.
    // Callers must test for null before they use the model.
    EXPECT_EQ(mdlModelRef_getDgnModel(missing), nullptr);
    WChar found[256];
    ASSERT_EQ(mdlRefFile_getStringParameters(found, 256, REFPARAM_FoundFileName, b), SUCCESS);
    // The found name is the full path of the file loaded, here beside the file that attaches it.
    // The file specification checked further down is the name as written in the attachment.
    EXPECT_EQ(utf8(found), (dir / "b.dgn.txt").string());
    EXPECT_EQ(mdlRefFile_getStringParameters(found, 256, REFPARAM_FoundFileName, missing), ERROR);
    double scale = 0;
    // The attachment states no scale, so the default of 1.0 is returned. The variable starts at 0
    // so that an untouched result would show.
    EXPECT_EQ(mdlRefFile_getDoubleParameters(&scale, REFPARAM_Scale, b), SUCCESS);
    EXPECT_EQ(scale, 1.0);
    int number = 0;
    EXPECT_EQ(mdlRefFile_getIntegerParameters(&number, REFPARAM_AttachNumber, missing), SUCCESS);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(mdlRefFile_getDoubleParameters(&scale, REFPARAM_AttachNumber, missing), ERROR);  // not a double

    // The file-not-found flag, the attached file as written, and
    // one identifier per attachment that does not change while it is open.
    bool notFound = false;
    ASSERT_EQ(mdlRefFile_getBooleanParameters(&notFound, REFPARAM_FileNotFound, missing), SUCCESS);
    EXPECT_TRUE(notFound);
    ASSERT_EQ(mdlRefFile_getBooleanParameters(&notFound, REFPARAM_FileNotFound, b), SUCCESS);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(mdlRefFile_getBooleanParameters(&notFound, REFPARAM_FileNotFound, root), ERROR);
    WChar spec[256];
    ASSERT_EQ(mdlRefFile_getStringParameters(spec, 256, REFPARAM_FileSpec, missing), SUCCESS);
    EXPECT_EQ(utf8(spec), "missing.dgn");
    ASSERT_EQ(mdlRefFile_getStringParameters(spec, 256, REFPARAM_FileSpec, c), SUCCESS);
    EXPECT_EQ(utf8(spec), "c.dgn.txt");
    // Takes the identifier of a direct, a nested and a missing attachment. They must differ in
    // each pair, so the three comparisons below are all needed.
    Int64 ids[3] = {};
    DgnModelRefP refs[3] = {b, c, missing};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mdlRefFile_getInt64Parameters(&ids[i], REFPARAM_AttachmentId, refs[i]), SUCCESS);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
    Int64 again = 0;
    // Loads the references again while the file stays open. b is then taken from a new iterator,
    // and its identifier must be the one noted before.
    mdlModelRef_loadReferenceModels(root, true);
    mdlModelRefIterator_create(&it, root, 6, -1);
    ASSERT_EQ(mdlRefFile_getInt64Parameters(&again, REFPARAM_AttachmentId, mdlModelRefIterator_getFirst(it)), SUCCESS);
    mdlModelRefIterator_free(&it);
    EXPECT_EQ(again, ids[0]);
    EXPECT_EQ(mdlRefFile_getInt64Parameters(&again, REFPARAM_AttachmentId, root), ERROR);
}

TEST_F(DesignFiles, NewFilesAndTheFirstControlElement)
{
    DgnFile* file = nullptr;
    ASSERT_EQ(mdlDgnFileObj_create(&file, path("new.dgn").c_str(), DGNFILE_KIND_CellLibrary, false), SUCCESS);
    EXPECT_EQ(mdlDgnFileObj_getKind(file), DGNFILE_KIND_CellLibrary);
    DgnModelRefP model = mdlDgnFileObj_getModelRef(file, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(mdlModelRef_is3D(model));
    UInt32 first = 0, end = 0;
    ASSERT_EQ(mdlModelRef_getSectionPositions(model, MODEL_SECTION_Control, &first, &end), SUCCESS);
    // Equal start and end positions mean an empty section, and the start is then no readable
    // position.
    EXPECT_EQ(first, end);  // no control element: its time cannot be read
    MSElement el;
    EXPECT_EQ(mdlElement_read(&el, model, first), ERROR);

    mdlElement_init(&el, ELMTYPE_Line, false);
    // Graphic and control elements share one run of positions: the line gets 1 and the application
    // data 2. Each section's start is the position of its first element, hence 1 and 2 below.
    ASSERT_EQ(mdlElement_addByModelRef(&el, model), 1u);
    mdlElement_init(&el, ELMTYPE_ApplicationData, false);
    ASSERT_EQ(mdlElement_addByModelRef(&el, model), 2u);
    // Kept aside because the read further down overwrites el.
    double stamped = el.ehdr.lastModified;
    ASSERT_EQ(mdlModelRef_getSectionPositions(model, MODEL_SECTION_Control, &first, &end), SUCCESS);
    EXPECT_EQ(first, 2u);
    // The end position is optional; null is accepted when only the start is wanted.
    ASSERT_EQ(mdlModelRef_getSectionPositions(model, MODEL_SECTION_Graphic, &first, nullptr), SUCCESS);
    EXPECT_EQ(first, 1u);
    ASSERT_EQ(mdlElement_read(&el, model, 2), SUCCESS);
    EXPECT_EQ(el.ehdr.lastModified, stamped);
    // With no name given, the file is saved under the path it was created with, as the listing
    // from disk below shows.
    ASSERT_EQ(mdlDgnFileObj_save(file, nullptr, 0), SUCCESS);
    ASSERT_EQ(mdlDgnFileObj_release(file), SUCCESS);
    WString list;
    ASSERT_EQ(dgnhost_listDesignFile(&list, path("new.dgn").c_str()), SUCCESS);
    EXPECT_EQ(utf8(list), "model 0 \"Default\" design 2-D default: 2 elements (1 graphic, 0 deleted), 0 references\n");
}

TEST_F(DesignFiles, WorkingModelsAndNewModels)
{
    // The model name makes "Plan" active instead of the default model, which gives the test a
    // sheet to start from.
    ASSERT_EQ(dgnhost_openDesignFile(path("dgn_main.dgn.txt").c_str(), u"Plan", false), SUCCESS);
    DgnModelRefP active = mdlModelRef_getActive();
    EXPECT_EQ(mdlModelRef_getModelType(active), DGNMODEL_TYPE_Sheet);
    EXPECT_FALSE(mdlModelRef_is3D(active));
    DgnFile* file = mdlModelRef_getDgnFile(active);
    DgnModelRefP working = nullptr;
    ASSERT_EQ(mdlModelRef_createWorkingByName(&working, file, u"Default", true, false), SUCCESS);
    EXPECT_EQ(dgnhost_workingModelCount(), 1);
    // The working reference and the file's own reference stand for the same model. areSame says
    // so, although only the former was created as a working model.
    EXPECT_TRUE(mdlModelRef_areSame(working, mdlDgnFileObj_getModelRef(file, 0)));
    // Creating a working reference does not change the active model; that takes the activate call
    // below.
    EXPECT_FALSE(mdlModelRef_isActiveModel(working));
    ASSERT_EQ(mdlModelRef_activateAndDisplay(working), SUCCESS);
    EXPECT_TRUE(mdlModelRef_isActiveModel(working));
    EXPECT_EQ(mdlModelRef_freeWorking(working), SUCCESS);
    // The variable still holds the old reference. Freeing it a second time is answered with ERROR,
    // and the count of working models ends at 0.
    EXPECT_EQ(mdlModelRef_freeWorking(working), ERROR);
    EXPECT_EQ(dgnhost_workingModelCount(), 0);

    ModelIndexItem* item = nullptr;
    ASSERT_EQ(mdlDgnFileObj_createModel(&item, file, u"Detail", u"A detail", DGNMODEL_TYPE_Design, false), SUCCESS);
    // The file already has models 0 and 1, so the new one gets 2.
    EXPECT_EQ(mdlModelItem_getModelId(item), 2);
    EXPECT_EQ(mdlDgnFileObj_createModel(nullptr, file, u"Detail", nullptr, DGNMODEL_TYPE_Design, false), ERROR);
    // The refused duplicate name has added nothing: "Default", "Plan" and "Detail" make 3.
    EXPECT_EQ(mdlDgnFileObj_getModelCount(file), 3);
    ASSERT_EQ(mdlSystem_saveDesignFileAs(path("three.dgn").c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    // Opening the saved copy on the new model proves that the model and its description went
    // through the container, not just through memory.
    ASSERT_EQ(dgnhost_openDesignFile(path("three.dgn").c_str(), u"Detail", true), SUCCESS);
    WChar desc[64];
    ASSERT_EQ(mdlModelRef_getModelDescription(mdlModelRef_getActive(), desc, 64), SUCCESS);
    EXPECT_EQ(std::u16string(desc), u"A detail");
    // DWG files are recognised on opening, as the refusal test shows, but cannot be written, so
    // this format is an error.
    EXPECT_EQ(mdlSystem_saveDesignFileAs(path("x.dwg").c_str(), DGNFILE_FORMAT_DWG), ERROR);
    EXPECT_EQ(mdlSystem_fileDesign(), ERROR);  // opened read-only
}
