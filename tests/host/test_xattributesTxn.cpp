// XAttributes of elements in both file forms, element edits carried out by
// the transaction, and the annotation handler of cells.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <gsf/gsf.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlAnnotation.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlTxn.h"
#include "mdlTxnDriver.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// 2.5 as the little-endian bytes of a double.
const char kScale25[] = "0000000000000440";

// Loads small design files from text and checks the extra data attached to elements, through
// reading, saving, editing and deleting. Edits are collected in an ElementEdit and reach the model
// only when the transaction carries them out, which also adds a record. The transaction records
// and the active model are shared by the process, so the fixture clears the records before and
// after each test and resets the model afterwards. Helpers find elements by file position and show
// attribute bytes as hex text; others rewrite a container's streams to imitate an older form.
struct XAttributesTxn : ::testing::Test
{
    void SetUp() override { dgnhost_resetTxnRecords(); }
    void TearDown() override
    {
        dgnhost_resetTxnRecords();
        dgnhost_resetActiveModel();
    }
    // Adds the header and end lines, so a test gives only its element lines. In those the number
    // after "el" is the file position that at() looks up.
    static void load(const std::string& elements)
    {
        std::string text = "dgnhost design file 1\nfile kind=design\nmodel 0 \"Default\"\n" + elements + "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
    }
    static ElementRef at(UInt32 filePos)
    {
        return dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(mdlModelRef_getActive()), filePos);
    }
    // Tells three cases apart: "none" for no such attribute, an empty string for one without
    // bytes, and otherwise two lower-case hex digits per byte.
    static std::string bytesOf(ElementRef ref, XAttributeHandlerId handler, UInt32 id)
    {
        const void* data = nullptr;
        UInt32 size = 0;
        if (mdlXAttribute_find(&data, &size, ref, handler, id) != SUCCESS)
            return "none";
        std::string out;
        // Two digits and the terminating zero.
        char two[3];
        for (UInt32 i = 0; i < size; ++i) {
            std::snprintf(two, sizeof two, "%02x", static_cast<const uint8_t*>(data)[i]);
            out += two;
        }
        return out;
    }
};

// Written as "7.1" in the text form: in "xa=7.1.9:0102" the handler is 7.1, the id 9 and the bytes
// 01 02.
const XAttributeHandlerId kOther{7, 1};

// Copies a compound file entry by entry, each stream's bytes passed through
// change (with the stream's path, storages joined by "/").
void copyCompound(GsfInfile* in, GsfOutfile* out, const std::string& path,
                  const std::function<void(const std::string&, std::vector<uint8_t>&)>& change)
{
    for (int i = 0; i < gsf_infile_num_children(in); ++i) {
        GsfInput* child = gsf_infile_child_by_index(in, i);
        std::string name = path + gsf_infile_name_by_index(in, i);
        // Being an infile object does not make a child a storage; a stream reports a negative
        // number of children. An empty storage reports 0 and is still copied as one.
        bool storage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        GsfOutput* copy = gsf_outfile_new_child(out, gsf_infile_name_by_index(in, i), storage);
        if (storage) {
            copyCompound(GSF_INFILE(child), GSF_OUTFILE(copy), name + "/", change);
        } else {
            std::vector<uint8_t> bytes(static_cast<size_t>(gsf_input_size(child)));
            if (!bytes.empty())
                gsf_input_read(child, bytes.size(), bytes.data());
            // Empty streams are passed on too. The callback may resize the buffer, so the write
            // below uses the size it has afterwards.
            change(name, bytes);
            if (!bytes.empty())
                gsf_output_write(copy, bytes.size(), bytes.data());
        }
        // A child has to be closed before its parent is, so each copy is finished here and not
        // left to the caller.
        gsf_output_close(copy);
        g_object_unref(copy);
        g_object_unref(child);
    }
}

// The container at from, written again at to with the streams changed.
void rewriteContainer(const std::string& from, const std::string& to,
                      const std::function<void(const std::string&, std::vector<uint8_t>&)>& change)
{
    // The library has to be initialised before its objects are created.
    gsf_init();
    GsfInput* source = gsf_input_stdio_new(from.c_str(), nullptr);
    ASSERT_NE(source, nullptr);
    GsfInfile* in = gsf_infile_msole_new(source, nullptr);
    GsfOutput* sink = gsf_output_stdio_new(to.c_str(), nullptr);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* out = gsf_outfile_msole_new(sink);
    copyCompound(in, out, "", change);
    // Closing the compound file writes its directory and tables, so it must follow the copying of
    // all entries and come before the references are dropped.
    gsf_output_close(GSF_OUTPUT(out));
    g_object_unref(out);
    g_object_unref(sink);
    g_object_unref(in);
    g_object_unref(source);
}

}  // namespace

// The same attributes are compared after loading text and again after a save to the binary
// container.
TEST_F(XAttributesTxn, KeptInBothFileForms)
{
    load(std::string("el 1 type=cell name=\"DOOR\" origin=0,0,0 xa=22274.0.0:") + kScale25 +
         " xa=7.1.9:0102\n  el 2 type=line start=0,0,0 end=1,0,0\n");
    EXPECT_EQ(bytesOf(at(1), XATTRIBUTEHANDLER_AnnotationScale, 0), kScale25);
    EXPECT_EQ(bytesOf(at(1), kOther, 9), "0102");
    // Handler and id must both match: id 8 is not there although the handler has an id 9.
    EXPECT_EQ(bytesOf(at(1), kOther, 8), "none");
    // The line is a child of the cell and does not inherit the cell's attributes.
    EXPECT_EQ(bytesOf(at(2), kOther, 9), "none");
    std::string dump = utf8(dgnhost_dumpMasterFile());
    EXPECT_NE(dump.find(std::string(" xa=22274.0.0:") + kScale25 + " xa=7.1.9:0102\n"), std::string::npos) << dump;

    testSupport::TempDir temp("xattributes");
    std::u16string container = wide((temp / "door.dgn").string());
    ASSERT_EQ(dgnhost_saveDesignFile(container.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    ASSERT_EQ(dgnhost_openDesignFile(container.c_str(), nullptr, true), SUCCESS) << utf8(dgnhost_lastFileError());
    EXPECT_EQ(bytesOf(at(1), XATTRIBUTEHANDLER_AnnotationScale, 0), kScale25);
    EXPECT_EQ(bytesOf(at(1), kOther, 9), "0102");
    std::string reread = utf8(dgnhost_dumpMasterFile());
    // Only the part from the first element on is compared, since the header lines before it can
    // differ.
    EXPECT_EQ(reread.substr(reread.find("\nel 1 ")), dump.substr(dump.find("\nel 1 ")));  // saving sets the times

    std::string twice = "dgnhost design file 1\nfile\nmodel 0 \"Default\"\nel type=line start=0,0,0 end=1,0,0"
                        " xa=7.1.9:01 xa=7.1.9:02\nend\n";
    // One handler and id may occur only once on an element; a repeat fails the whole load and
    // names the cause.
    EXPECT_NE(dgnhost_loadDesignText(twice.c_str(), nullptr), SUCCESS);
    EXPECT_NE(utf8(dgnhost_lastFileError()).find("given twice"), std::string::npos);
}

TEST_F(XAttributesTxn, AnEditReachesTheModelOnlyThroughTheTransaction)
{
    load("el 1 type=line start=0,0,0 end=1,0,0 co=1 xa=7.1.1:aa xa=7.1.2:bb\n");
    ElementRef line = at(1);
    ElementEdit* edit = mdlElementEdit_create(line, mdlModelRef_getActive());
    ASSERT_NE(edit, nullptr);
    // This is the edit's own copy of the element; the model's colour stays 1 until the
    // replacement.
    mdlElementEdit_getElement(edit)->hdr.dhdr.color = 5;
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 1, bytes, 3), SUCCESS);
    EXPECT_EQ(mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 2), SUCCESS);
    // An attribute without bytes is valid and differs from a missing one, as the "" below shows.
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 3, nullptr, 0), SUCCESS);
    EXPECT_EQ(mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 4), SUCCESS);  // none: nothing
    // A null pointer is accepted only with size 0. The refused call schedules nothing, and the
    // replacement still succeeds.
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 5, nullptr, 2), ERROR);
    // Nothing has changed yet.
    EXPECT_EQ(elementRef_getElement(line)->hdr.dhdr.color, 1u);
    EXPECT_EQ(bytesOf(line, kOther, 1), "aa");
    EXPECT_EQ(dgnhost_txnRecordCount(), 0);

    UInt32 filePos = 0;
    // Element and attributes change in this one call. The 3 is a write option, which is found
    // again in the record.
    EXPECT_EQ(mdlTxn_replaceElement(&filePos, edit, 3), SUCCESS);
    // The caller still owns the edit after the replacement and has to free it.
    mdlElementEdit_free(edit);
    EXPECT_EQ(filePos, 1u);
    // The replacement is made in place, so position and reference both stay valid.
    EXPECT_EQ(at(1), line);
    EXPECT_EQ(elementRef_getElement(line)->hdr.dhdr.color, 5u);
    EXPECT_EQ(bytesOf(line, kOther, 1), "010203");
    EXPECT_EQ(bytesOf(line, kOther, 2), "none");
    EXPECT_EQ(bytesOf(line, kOther, 3), "");
    TxnRecord record{};
    // Index -1 asks for the newest record; indexes from 0 count from the oldest.
    ASSERT_TRUE(dgnhost_getTxnRecord(&record, -1));
    EXPECT_EQ(record.kind, TXNRECORD_ReplaceElement);
    EXPECT_EQ(record.filePos, 1u);
    EXPECT_EQ(record.writeOption, 3);

    EXPECT_EQ(mdlTxn_deleteXAttribute(line, kOther, 1), SUCCESS);
    EXPECT_EQ(bytesOf(line, kOther, 1), "none");
    EXPECT_EQ(mdlTxn_deleteXAttribute(line, kOther, 1), ERROR);
    // The replacement and the first deletion count; the failed second deletion adds no record.
    EXPECT_EQ(dgnhost_txnRecordCount(), 2);
    ASSERT_TRUE(dgnhost_getTxnRecord(&record, 1));
    EXPECT_EQ(record.kind, TXNRECORD_DeleteXAttribute);
    // Two records have the indexes 0 and 1, so 2 is past the end.
    EXPECT_FALSE(dgnhost_getTxnRecord(&record, 2));
}

TEST_F(XAttributesTxn, EditsThatCannotBeMade)
{
    load("el 1 type=line start=0,0,0 end=1,0,0 xa=7.1.1:aa\nel 2 type=line start=0,0,0 end=1,0,0\n");
    EXPECT_EQ(mdlElementEdit_create(nullptr, mdlModelRef_getActive()), nullptr);
    EXPECT_EQ(mdlElementEdit_create(at(1), nullptr), nullptr);

    // The element deleted between the edit and the replacement.
    ElementEdit* edit = mdlElementEdit_create(at(2), mdlModelRef_getActive());
    ASSERT_NE(edit, nullptr);
    // The edit holds a reference to element 2 while it is deleted, so the replacement has to
    // notice that its target is gone.
    ASSERT_EQ(mdlElement_deleteByModelRef(2, mdlModelRef_getActive()), SUCCESS);
    EXPECT_EQ(mdlTxn_replaceElement(nullptr, edit, 3), ERROR);
    // A failed replacement does not free the edit either.
    mdlElementEdit_free(edit);
    EXPECT_EQ(mdlElementEdit_create(at(2), mdlModelRef_getActive()), nullptr);

    // A record the model refuses changes nothing, XAttributes included.
    edit = mdlElementEdit_create(at(1), mdlModelRef_getActive());
    mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 1);
    // A size of 2 makes the element record invalid. The deletion scheduled just before must then
    // not happen, so the model has to accept the record before attributes are touched.
    mdlElementEdit_getElement(edit)->ehdr.elementSize = 2;
    EXPECT_EQ(mdlTxn_replaceElement(nullptr, edit, 3), ERROR);
    mdlElementEdit_free(edit);
    EXPECT_EQ(bytesOf(at(1), kOther, 1), "aa");
    EXPECT_EQ(dgnhost_txnRecordCount(), 0);

    // A read-only file.
    testSupport::TempDir temp("xattributesReadOnly");
    std::u16string path = wide((temp / "lines.dgn").string());
    ASSERT_EQ(dgnhost_saveDesignFile(path.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    // The last argument opens the file read-only. Creating an edit already fails then, and so does
    // a direct deletion.
    ASSERT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, true), SUCCESS);
    EXPECT_EQ(mdlElementEdit_create(at(1), mdlModelRef_getActive()), nullptr);
    EXPECT_EQ(mdlTxn_deleteXAttribute(at(1), kOther, 1), ERROR);
    EXPECT_EQ(bytesOf(at(1), kOther, 1), "aa");
}

TEST_F(XAttributesTxn, CellsReportTheirAnnotationScale)
{
    // The flag cf=0x0001 marks a cell as an annotation. Cell 1 has the flag and a full scale; 3
    // has the scale without the flag, 5 the flag with only two bytes, and 7 the flag alone.
    load(std::string("el 1 type=cell name=\"A\" origin=0,0,0 cf=0x0001 xa=22274.0.0:") + kScale25 +
         "\n  el 2 type=line start=0,0,0 end=1,0,0\n"
         "el 3 type=cell name=\"B\" origin=0,0,0 xa=22274.0.0:" +
         kScale25 +
         "\n  el 4 type=line start=0,0,0 end=1,0,0\n"
         "el 5 type=cell name=\"C\" origin=0,0,0 cf=0x0001 xa=22274.0.0:0000\n  el 6 type=line start=0,0,0 end=1,0,0\n"
         "el 7 type=cell name=\"D\" origin=0,0,0 cf=0x0001\n  el 8 type=line start=0,0,0 end=1,0,0\n");
    const IAnnotationHandler* handler = mdlAnnotation_getHandler(at(1));
    ASSERT_NE(handler, nullptr);
    double scale = -1;
    EXPECT_TRUE(handler->GetAnnotationScale(&scale, at(1)));
    // The eight bytes are the double 2.5, which is exact in binary, so plain equality works.
    EXPECT_EQ(scale, 2.5);
    struct Case
    {
        const char* what;
        UInt32 filePos;
    } cases[] = {{"not an annotation", 3}, {"a scale of two bytes", 5}, {"no scale", 7}};
    for (const auto& c : cases) {
        // Set anew for each case: -1 afterwards shows that a failed query does not write the
        // scale.
        scale = -1;
        // These cells do have a handler, even the one that is no annotation; it is the scale query
        // that says no. The line below has no handler at all.
        EXPECT_FALSE(mdlAnnotation_getHandler(at(c.filePos))->GetAnnotationScale(&scale, at(c.filePos))) << c.what;
        EXPECT_EQ(scale, -1) << c.what;
    }
    EXPECT_EQ(mdlAnnotation_getHandler(at(2)), nullptr);
    EXPECT_EQ(mdlAnnotation_getHandler(nullptr), nullptr);
}

TEST_F(XAttributesTxn, ContainersOfTheFirstVersionAreStillRead)
{
    // One element without attributes keeps the stream simple: its attribute count is then the last
    // four bytes.
    load("el 1 type=line start=0,0,0 end=1000,0,0 co=4\n");
    testSupport::TempDir temp("xattributesVersion1");
    std::string written = (temp / "new.dgn").string(), old = (temp / "old.dgn").string();
    ASSERT_EQ(dgnhost_saveDesignFile(wide(written).c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    bool found = false;
    // Called for every stream, but only the element list of model 0 is altered; the others are
    // copied as they are.
    rewriteContainer(written, old, [&](const std::string& name, std::vector<uint8_t>& bytes) {
        if (name != "Dgn-Md/Model-0/Elements")
            return;
        // Version 2 with one element and no XAttributes: the version, then the
        // element's XAttribute count of 0 last. Version 1 has no count.
        ASSERT_GE(bytes.size(), 8u);
        // Both start with values the checks below reject, so the checks pass only if the bytes
        // were really read.
        UInt32 version = 0, xattrs = 1;
        std::memcpy(&version, bytes.data(), 4);
        std::memcpy(&xattrs, bytes.data() + bytes.size() - 4, 4);
        ASSERT_EQ(version, 2u);
        ASSERT_EQ(xattrs, 0u);
        // The version is little-endian, so changing its lowest byte turns 2 into 1.
        bytes[0] = 1;
        bytes.resize(bytes.size() - 4);
        // A failed ASSERT in the lambda leaves only the lambda. Setting the flag last makes the
        // check after the rewrite stop the test in that case, and also when no stream had the
        // expected name.
        found = true;
    });
    ASSERT_TRUE(found);
    ASSERT_EQ(dgnhost_openDesignFile(wide(old).c_str(), nullptr, true), SUCCESS) << utf8(dgnhost_lastFileError());
    // The colour shows that the element itself was read properly, not just that the file opened.
    EXPECT_EQ(elementRef_getElement(at(1))->hdr.dhdr.color, 4u);
    EXPECT_EQ(bytesOf(at(1), kOther, 1), "none");
}
