// The annotation scale of cells: set, read, deleted by element and by id.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlModelRef.h"
#include "mdlTxn.h"
#include "mdlTxnDriver.h"
#include "msapiCell.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

using testSupport::utf8;

// Loads a small design for each test and looks elements up by file position at each use. The tests
// therefore see an element as it is after a call has replaced it, not through a reference taken
// earlier.
struct CellAnnotationScale : ::testing::Test
{
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        // The tests compare record counts, so records left by an earlier test must go first.
        dgnhost_resetTxnRecords();
        // A line at 1, a cell at 2 (its line at 3), a 2-D file's cell elsewhere.
        const char text[] = "dgnhost design file 1\nfile kind=design\nmodel 0 \"Default\"\n"
                            "el 1 type=line id=11 start=0,0,0 end=1,0,0\n"
                            "el 2 type=cell id=12 name=\"DOOR\" origin=0,0,0\n"
                            "  el 3 type=line id=13 start=0,0,0 end=1,0,0\n"
                            "end\n";
        // A fatal failure here keeps the test body from running, so no test works with a null
        // model.
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        dgnhost_resetTxnRecords();
        dgnhost_resetActiveModel();
    }
    ElementRef at(UInt32 filePos) { return dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(model), filePos); }
    // Reads the element as a 3-D cell, which fits only because position 2 holds the cell.
    UInt16 cellFlags() { return elementRef_getElement(at(2))->cell3d.cellFlags; }
    std::vector<uint8_t> record(UInt32 filePos)
    {
        MSElementCP el = elementRef_getElement(at(filePos));
        // elementSize counts 16-bit words, hence the doubling to get bytes. The copy stays valid
        // after the element is replaced.
        return std::vector<uint8_t>(el->bytes, el->bytes + el->ehdr.elementSize * 2);
    }
    bool hasScaleAttribute(UInt32 filePos)
    {
        return mdlXAttribute_find(nullptr, nullptr, at(filePos), XATTRIBUTEHANDLER_AnnotationScale,
                                  XATTRIBUTEID_AnnotationScale) == SUCCESS;
    }
};

const byte kOn = 1;
// The value is not zero, so code that tested the whole byte would switch the flag on instead of
// off.
const byte kOff = 0xFE;  // bit 0 clear: only that bit is taken

}  // namespace

TEST_F(CellAnnotationScale, ALineIsLeftAsItIs)
{
    // Taken before the call, so that the whole record can be compared byte for byte afterwards.
    std::vector<uint8_t> before = record(1);
    double scale = 50;
    EXPECT_EQ(msapiCell_setAnnotationScale(at(1), model, &kOn, &scale), 0u);
    EXPECT_EQ(record(1), before);
    EXPECT_FALSE(hasScaleAttribute(1));
    EXPECT_EQ(dgnhost_txnRecordCount(), 0);
    // No test scale is negative, so finding -1 again shows that a failed read leaves the output
    // alone.
    double read = -1;
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(1), model), 0x8000);
    EXPECT_EQ(read, -1);
}

TEST_F(CellAnnotationScale, ACellTakesTheFlagBitAndTheScale)
{
    double scale = 50;
    // The result is the cell's file position, 2 here; 0 stands for nothing changed.
    EXPECT_EQ(msapiCell_setAnnotationScale(at(2), model, &kOn, &scale), 2u);
    EXPECT_EQ(cellFlags() & CELLFLAG_Annotation, CELLFLAG_Annotation);
    double read = -1;
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(2), model), 0);
    EXPECT_EQ(read, 50);
    TxnRecord replaced{};
    // Index -1 asks for the latest record, which is the one made by the call above.
    ASSERT_TRUE(dgnhost_getTxnRecord(&replaced, -1));
    EXPECT_EQ(replaced.kind, TXNRECORD_ReplaceElement);
    EXPECT_EQ(replaced.filePos, 2u);
    EXPECT_EQ(replaced.writeOption, 3);

    // The scale alone keeps the flag; the flag alone keeps the scale.
    scale = 20;
    // A null pointer means that this part is to be kept, so flag and scale can be set separately.
    EXPECT_EQ(msapiCell_setAnnotationScale(at(2), model, nullptr, &scale), 2u);
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(2), model), 0);
    EXPECT_EQ(read, 20);
    EXPECT_EQ(msapiCell_setAnnotationScale(at(2), model, &kOff, nullptr), 2u);
    EXPECT_EQ(cellFlags() & CELLFLAG_Annotation, 0);
    // Switching the flag off does not remove the stored scale. The read below fails because of the
    // flag, not because the attribute is gone.
    EXPECT_TRUE(hasScaleAttribute(2));
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(2), model), 0x8000);  // not an annotation now

    // Neither given, a component, no element: nothing is replaced.
    int records = dgnhost_txnRecordCount();
    // The record count taken above must still hold after all three calls, since a return of 0
    // alone would not show that nothing was written.
    EXPECT_EQ(msapiCell_setAnnotationScale(at(2), model, nullptr, nullptr), 0u);
    EXPECT_EQ(msapiCell_setAnnotationScale(at(3), model, &kOn, &scale), 0u);
    EXPECT_EQ(msapiCell_setAnnotationScale(nullptr, model, &kOn, &scale), 0u);
    EXPECT_EQ(dgnhost_txnRecordCount(), records);
    EXPECT_EQ(msapiCell_getAnnotationScale(nullptr, at(2), model), 0x8000);
}

TEST_F(CellAnnotationScale, DeletedByElementAndById)
{
    double scale = 50;
    ASSERT_EQ(msapiCell_setAnnotationScale(at(2), model, &kOn, &scale), 2u);
    // Counted after the set, so that the deletion can be shown to add exactly one record.
    int records = dgnhost_txnRecordCount();
    EXPECT_EQ(msapiCell_deleteAnnotationScale(at(2), model), 2u);
    EXPECT_FALSE(hasScaleAttribute(2));
    EXPECT_EQ(msapiCell_getAnnotationScale(&scale, at(2), model), 0x8000);
    EXPECT_EQ(dgnhost_txnRecordCount(), records + 1);
    // Without the XAttribute: its position, nothing replaced.
    EXPECT_EQ(msapiCell_deleteAnnotationScale(at(2), model), 2u);
    EXPECT_EQ(msapiCell_deleteAnnotationScale(nullptr, model), 0u);
    EXPECT_EQ(dgnhost_txnRecordCount(), records + 1);

    // The scale is put back so that the deletion by id has an attribute to remove.
    ASSERT_EQ(msapiCell_setAnnotationScale(at(2), model, nullptr, &scale), 2u);
    // 12 is the element's id and 2 its file position: the id goes in and the position comes out,
    // as with the deletion by element.
    EXPECT_EQ(msapiCell_deleteAnnotationScaleByElmId(12, model), 2u);
    EXPECT_FALSE(hasScaleAttribute(2));
    TxnRecord deleted{};
    ASSERT_TRUE(dgnhost_getTxnRecord(&deleted, -1));
    EXPECT_EQ(deleted.kind, TXNRECORD_DeleteXAttribute);
    EXPECT_EQ(msapiCell_deleteAnnotationScaleByElmId(12, model), 2u);  // nothing left to delete
    // An id that no element has and a missing model both give 0, unlike the call above, which
    // finds its cell and gives the position although no scale is left.
    EXPECT_EQ(msapiCell_deleteAnnotationScaleByElmId(99, model), 0u);
    EXPECT_EQ(msapiCell_deleteAnnotationScaleByElmId(12, nullptr), 0u);
}

TEST_F(CellAnnotationScale, AReadOnlyFileIsNotChanged)
{
    double scale = 50;
    // The scale must be set while the file can still be written; the saved copy then carries it
    // into the read-only part of the test.
    ASSERT_EQ(msapiCell_setAnnotationScale(at(2), model, &kOn, &scale), 2u);
    testSupport::TempDir temp("annotationScale");
    std::u16string path = testSupport::wide((temp / "door.dgn").string());
    ASSERT_EQ(dgnhost_saveDesignFile(path.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    ASSERT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, true), SUCCESS);
    // Opening the file changes the active model, and at() works through this member, so it has to
    // be taken again before any lookup.
    model = mdlModelRef_getActive();
    double read = -1;
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(2), model), 0);  // kept by the file
    EXPECT_EQ(read, 50);
    scale = 20;
    // The two refusals differ: setting gives 0, deleting gives 0x8000. The last read shows that
    // neither touched the stored 50.
    EXPECT_EQ(msapiCell_setAnnotationScale(at(2), model, nullptr, &scale), 0u);
    EXPECT_EQ(msapiCell_deleteAnnotationScale(at(2), model), 0x8000u);
    EXPECT_EQ(msapiCell_getAnnotationScale(&read, at(2), model), 0);
    EXPECT_EQ(read, 50);
}
