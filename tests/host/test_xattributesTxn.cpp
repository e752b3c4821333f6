// XAttributes of elements in both file forms, element edits carried out by
// the transaction, and the annotation handler of cells.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "elementRef.h"
#include "mdlAnnotation.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlTxn.h"
#include "msModel.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// 2.5 as the little-endian bytes of a double.
const char kScale25[] = "0000000000000440";

struct XAttributesTxn : ::testing::Test
{
    void SetUp() override { dgnhost_resetTxnRecords(); }
    void TearDown() override
    {
        dgnhost_resetTxnRecords();
        dgnhost_resetActiveModel();
    }
    static void load(const std::string& elements)
    {
        std::string text = "dgnhost design file 1\nfile kind=design\nmodel 0 \"Default\"\n" + elements + "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
    }
    static ElementRef at(UInt32 filePos)
    {
        return dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(mdlModelRef_getActive()), filePos);
    }
    static std::string bytesOf(ElementRef ref, XAttributeHandlerId handler, UInt32 id)
    {
        const void* data = nullptr;
        UInt32 size = 0;
        if (mdlXAttribute_find(&data, &size, ref, handler, id) != SUCCESS)
            return "none";
        std::string out;
        char two[3];
        for (UInt32 i = 0; i < size; ++i) {
            std::snprintf(two, sizeof two, "%02x", static_cast<const uint8_t*>(data)[i]);
            out += two;
        }
        return out;
    }
};

const XAttributeHandlerId kOther{7, 1};

}  // namespace

TEST_F(XAttributesTxn, KeptInBothFileForms)
{
    load(std::string("el 1 type=cell name=\"DOOR\" origin=0,0,0 xa=22274.0.0:") + kScale25 +
         " xa=7.1.9:0102\n  el 2 type=line start=0,0,0 end=1,0,0\n");
    EXPECT_EQ(bytesOf(at(1), XATTRIBUTEHANDLER_AnnotationScale, 0), kScale25);
    EXPECT_EQ(bytesOf(at(1), kOther, 9), "0102");
    EXPECT_EQ(bytesOf(at(1), kOther, 8), "none");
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
    EXPECT_EQ(reread.substr(reread.find("\nel 1 ")), dump.substr(dump.find("\nel 1 ")));  // saving sets the times

    std::string twice = "dgnhost design file 1\nfile\nmodel 0 \"Default\"\nel type=line start=0,0,0 end=1,0,0"
                        " xa=7.1.9:01 xa=7.1.9:02\nend\n";
    EXPECT_NE(dgnhost_loadDesignText(twice.c_str(), nullptr), SUCCESS);
    EXPECT_NE(utf8(dgnhost_lastFileError()).find("given twice"), std::string::npos);
}

TEST_F(XAttributesTxn, AnEditReachesTheModelOnlyThroughTheTransaction)
{
    load("el 1 type=line start=0,0,0 end=1,0,0 co=1 xa=7.1.1:aa xa=7.1.2:bb\n");
    ElementRef line = at(1);
    ElementEdit* edit = mdlElementEdit_create(line, mdlModelRef_getActive());
    ASSERT_NE(edit, nullptr);
    mdlElementEdit_getElement(edit)->hdr.dhdr.color = 5;
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 1, bytes, 3), SUCCESS);
    EXPECT_EQ(mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 2), SUCCESS);
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 3, nullptr, 0), SUCCESS);
    EXPECT_EQ(mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 4), SUCCESS);  // none: nothing
    EXPECT_EQ(mdlElementEdit_scheduleWriteXAttribute(edit, kOther, 5, nullptr, 2), ERROR);
    // Nothing has changed yet.
    EXPECT_EQ(elementRef_getElement(line)->hdr.dhdr.color, 1u);
    EXPECT_EQ(bytesOf(line, kOther, 1), "aa");
    EXPECT_EQ(dgnhost_txnRecordCount(), 0);

    UInt32 filePos = 0;
    EXPECT_EQ(mdlTxn_replaceElement(&filePos, edit, 3), SUCCESS);
    mdlElementEdit_free(edit);
    EXPECT_EQ(filePos, 1u);
    EXPECT_EQ(at(1), line);
    EXPECT_EQ(elementRef_getElement(line)->hdr.dhdr.color, 5u);
    EXPECT_EQ(bytesOf(line, kOther, 1), "010203");
    EXPECT_EQ(bytesOf(line, kOther, 2), "none");
    EXPECT_EQ(bytesOf(line, kOther, 3), "");
    TxnRecord record{};
    ASSERT_TRUE(dgnhost_getTxnRecord(&record, -1));
    EXPECT_EQ(record.kind, TXNRECORD_ReplaceElement);
    EXPECT_EQ(record.filePos, 1u);
    EXPECT_EQ(record.writeOption, 3);

    EXPECT_EQ(mdlTxn_deleteXAttribute(line, kOther, 1), SUCCESS);
    EXPECT_EQ(bytesOf(line, kOther, 1), "none");
    EXPECT_EQ(mdlTxn_deleteXAttribute(line, kOther, 1), ERROR);
    EXPECT_EQ(dgnhost_txnRecordCount(), 2);
    ASSERT_TRUE(dgnhost_getTxnRecord(&record, 1));
    EXPECT_EQ(record.kind, TXNRECORD_DeleteXAttribute);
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
    ASSERT_EQ(mdlElement_deleteByModelRef(2, mdlModelRef_getActive()), SUCCESS);
    EXPECT_EQ(mdlTxn_replaceElement(nullptr, edit, 3), ERROR);
    mdlElementEdit_free(edit);
    EXPECT_EQ(mdlElementEdit_create(at(2), mdlModelRef_getActive()), nullptr);

    // A record the model refuses changes nothing, XAttributes included.
    edit = mdlElementEdit_create(at(1), mdlModelRef_getActive());
    mdlElementEdit_scheduleDeleteXAttribute(edit, kOther, 1);
    mdlElementEdit_getElement(edit)->ehdr.elementSize = 2;
    EXPECT_EQ(mdlTxn_replaceElement(nullptr, edit, 3), ERROR);
    mdlElementEdit_free(edit);
    EXPECT_EQ(bytesOf(at(1), kOther, 1), "aa");
    EXPECT_EQ(dgnhost_txnRecordCount(), 0);

    // A read-only file.
    testSupport::TempDir temp("xattributesReadOnly");
    std::u16string path = wide((temp / "lines.dgn").string());
    ASSERT_EQ(dgnhost_saveDesignFile(path.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    ASSERT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, true), SUCCESS);
    EXPECT_EQ(mdlElementEdit_create(at(1), mdlModelRef_getActive()), nullptr);
    EXPECT_EQ(mdlTxn_deleteXAttribute(at(1), kOther, 1), ERROR);
    EXPECT_EQ(bytesOf(at(1), kOther, 1), "aa");
}

TEST_F(XAttributesTxn, CellsReportTheirAnnotationScale)
{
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
    EXPECT_EQ(scale, 2.5);
    struct Case
    {
        const char* what;
        UInt32 filePos;
    } cases[] = {{"not an annotation", 3}, {"a scale of two bytes", 5}, {"no scale", 7}};
    for (const auto& c : cases) {
        scale = -1;
        EXPECT_FALSE(mdlAnnotation_getHandler(at(c.filePos))->GetAnnotationScale(&scale, at(c.filePos))) << c.what;
        EXPECT_EQ(scale, -1) << c.what;
    }
    EXPECT_EQ(mdlAnnotation_getHandler(at(2)), nullptr);
    EXPECT_EQ(mdlAnnotation_getHandler(nullptr), nullptr);
}
