// CHANGE on a run fixes what is specific to a kind: a text takes the
// feature's size, a dimension the feature's dimension values through its
// style, a cell is replaced by the feature's cell from the library.
#include "conformTestSupport.h"

#include "conformChange.h"
#include "conformCommands.h"
#include "DimensionStyle.h"
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlDim.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "mdlUndo.h"
#include "mdlUndoDriver.h"
#include "msapiCell.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "tlCell.h"
#include "tlElm.h"

using namespace conformTest;

namespace {

// Checks the parts of CHANGE that depend on the kind of element, by reading the rewritten element
// back from the model. Each test builds a feature with the toggles it needs, opens a small
// text-form design file, starts a run that stops at the first element, chooses the feature and
// runs the command. Later tests deal with the annotation scale of cells, which is applied after
// the rewrite itself and still has to belong to the same undo step and the same run. The feature
// table and the annotation settings of the model have to be set before start(), because the run
// judges the elements against them.
struct ConformChangeKinds : ConformFixture
{
    MSDialog* dialog = nullptr;
    void start()
    {
        dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
    }
};

TEST_F(ConformChangeKinds, ChangeGivesATextTheFeaturesHeight)
{
    TLLIB_SYMBOLOGYDIALOG label = body("Label", FEATURE_TYPE_TEXT, "Roads");
    // The toggle makes the height part of what the feature checks; the value beside it is in
    // master units, while the element stores design units. A height of 2 therefore reads back as 2
    // * 1000 = 2000, against 1000 before the change.
    label.textHeightToggle = 1;
    label.symbology.textHeight = 2;
    addFeature(table, table, label);
    open("el 1 type=text lv=65 font=1 origin=0,0,0 lm=1000 hm=1000 text=\"MAIN ST\"\n");
    start();
    choose(u"Label");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    WChar text[64] = {};
    TextSizeParam size{};
    ASSERT_EQ(mdlText_extract(text, 63, nullptr, nullptr, &size, nullptr, nullptr, &element), SUCCESS);
    // The size changes through a rewrite of the whole text element, so the characters are checked
    // as well.
    EXPECT_EQ(std::u16string(text), u"MAIN ST");
    EXPECT_DOUBLE_EQ(size.size.height, 2000.0);
}

TEST_F(ConformChangeKinds, ChangeGivesADimensionTheFeaturesTextHeight)
{
    TLLIB_SYMBOLOGYDIALOG dims = body("Dims", FEATURE_TYPE_DIMENSION, nullptr);
    dims.dimTextHeightToggle = 1;
    dims.symbology.dimTextHeight = 3;
    addFeature(table, table, dims);
    // This design file is written by hand because it needs a dimension style. The style's text
    // height starts at 1, and the file has 1000 units to the master unit.
    std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\n"
                                            "model 0 \"Plan\" type=design 3d=0\n"
                                            "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                            "precision=103 origin=0,0,0\n"
                                            "level 64 \"Default\" code=0\n"
                                            "dimstyle 1 \"Std\" Text_Height_DISTANCE=\"1\"\n"
                                            "el 1 type=dim lv=64 style=1 tool=1 pts=0,0,0;3000,0,0\n"
                                            "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    // The file was opened directly through the host, so the fixture's model pointer has to be set
    // here before anything reads elements with it.
    model = tlDgnFile_getActiveModel();
    start();
    choose(u"Dims");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    double height = 0;
    // The height is taken from the style the dimension now resolves to, not from the element. The
    // feature's 3 master units become 3 * 1000 = 3000.
    ASSERT_EQ(mdlDim_getDimensionStyle(&element, model)
                  ->GetDistanceProp(height, DIMSTYLE_PROP_Text_Height_DISTANCE, mdlModelRef_getDgnModel(model)),
              SUCCESS);
    EXPECT_DOUBLE_EQ(height, 3000.0);
}

TEST_F(ConformChangeKinds, ChangeReplacesACellByTheFeaturesCell)
{
    // The library holds one cell, GATE, with a line on level 64. It is converted to the container
    // format before it is attached as the cell library.
    std::ofstream(temp / "std.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                           "model 0 \"Default\" type=design 3d=0\n"
                                           "model 1 \"GATE\" type=cell 3d=0\n"
                                           "el type=line lv=64 start=0,0,0 end=500,0,0\n"
                                           "end\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "std.cel.txt").u16string().c_str(),
                                        (temp / "std.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    TLLIB_SYMBOLOGYDIALOG gate = body("Gate", FEATURE_TYPE_CELL, "Walls");
    gate.cellNameToggle = 1;
    std::strcpy(gate.symbology.cellName, "GATE");
    addFeature(table, table, gate);
    open("el 1 type=cell name=\"DOOR\" lv=64\n"
         "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n");
    // The library has to be attached before CHANGE runs, as the replacement cell comes from it.
    ASSERT_EQ(tlCell_attachLibrary(nullptr, (temp / "std.cel").u16string().c_str(), nullptr, false, false), 0);
    start();
    choose(u"Gate");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    // The live cell of the model, wherever the host put the replacement.
    MSElementDescr* cell = nullptr;
    // The search stops at the first cell header (type 2) that is not deleted. Other descriptors
    // are freed inside the loop; the loop condition then relies on the pointer being null again.
    for (UInt32 pos = 1; pos < 10 && !cell; ++pos) {
        if (!mdlElmdscr_read(&cell, pos, model, 0, nullptr))
            continue;
        if (tlElm_isDeleted(&cell->el) || mdlElement_getType(&cell->el) != 2)
            mdlElmdscr_freeAll(&cell);
    }
    ASSERT_NE(cell, nullptr);
    WChar name[64] = {};
    mdlCell_extractName(name, 64, &cell->el);
    EXPECT_EQ(std::u16string(name), u"GATE");
    // The library's line lies on 64, so 66 shows that the feature's level, Walls, was also written
    // to the component of the replacement.
    EXPECT_EQ(cell->h.firstComponent->el.ehdr.level, 66u);
    mdlElmdscr_freeAll(&cell);
    // The library is detached and the host's list cleared so that later tests do not find GATE
    // there.
    tlCell_detachLibrary();
    dgnhost_resetCellLibraries();
}

// The annotation scale a cell carries (0 when none).
double cellAnnotationScale(DgnModelRef* model, UInt32 filePos)
{
    // Returns -1 when the descriptor cannot be read, so that an unreadable position is not
    // mistaken for a cell without a scale, which gives 0.
    MSElementDescr* cell = nullptr;
    if (!mdlElmdscr_read(&cell, filePos, model, 0, nullptr))
        return -1;
    double scale = 0;
    if (msapiCell_getAnnotationScale(&scale, cell->h.elementRef, model) != 0)
        scale = 0;
    // Freed only after the scale has been fetched, since the call above uses the element reference
    // held by the descriptor.
    mdlElmdscr_freeAll(&cell);
    return scale;
}

TEST_F(ConformChangeKinds, AChangedCellTakesTheAnnotationRuleAndTheRunGoesOnAfterIt)
{
    // Annotation cells scaled 2 (the XAttribute holds the double 2.0); the
    // model's annotation scale is 4.
    const std::string annotated = " cf=1 xa=22274.0.0:0000000000000040\n";
    struct Case
    {
        const char* name;
        int checked;      // the feature checks the annotation scale
        int featureHas;   // the feature's annotation scale switch
        double expected;  // the cell's scale afterwards (0: none)
    };
    // With the check on, the feature's switch decides: 2 becomes the model's 4, or the scale goes.
    // With the check off the switch has no say: the cell is still an annotation cell and takes the
    // model's 4, although featureHas is 0 as in the case before.
    const Case cases[] = {
        {"scale of the model", 1, 1, 4.0},
        {"scale removed", 1, 0, 0.0},
        {"annotation cell not checked", 0, 0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is built anew for each case. Otherwise the Door features of earlier cases,
        // with other toggles, would still be there when choose() looks for "Door".
        featureTable_destroyList(&gSettings.featureTableRoot);
        table = featureTable_createList(u"Roads");
        gSettings.featureTableRoot = table;
        TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, "Walls");
        door.annotationScaleToggle = c.checked;
        // The feature's cells are annotation cells: the rewritten one stays one.
        door.annotationCellToggle = 1;
        door.symbology.cellFlags = CELL_FLAG_ANNOTATION;
        door.symbology.hasAnnotationScale = static_cast<uint32_t>(c.featureHas);
        addFeature(table, table, door);
        open("el 1 type=cell name=\"DOOR\" lv=64" + annotated +
             "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n"
             "el 3 type=line lv=64 co=9 start=0,20 end=10,20\n");
        ASSERT_EQ(mdlModelRef_setModelFlag(model, MODELFLAG_AnnotationScaleOn, 1), SUCCESS);
        ASSERT_EQ(mdlModelRef_setAnnotationScale(model, 4.0), SUCCESS);
        // The starting scale differs from both possible results, 4 and 0, so each case has to
        // change it to pass.
        ASSERT_DOUBLE_EQ(cellAnnotationScale(model, 1), 2.0);
        start();
        ASSERT_EQ(gSettings.errorFilePos, 1u);
        choose(u"Door");
        cmd_trelvamond_conform_change(u"");
        EXPECT_EQ(dgnhost_messageBoxCount(), 0);
        EXPECT_EQ(gSettings.conformStats.changed, 1);
        // The rewritten cell is still found at position 1, so the same position serves before and
        // after.
        EXPECT_DOUBLE_EQ(cellAnnotationScale(model, 1), c.expected);
        // The run resumes after the cell, at the line.
        EXPECT_EQ(gSettings.resumeFilePos, 3u);
        cmd_trelvamond_conform_next(u"");
        EXPECT_EQ(gSettings.errorFilePos, 3u);
        // The reset closes the dialog, so the fixture's pointer is dropped along with it before
        // the next case opens its own.
        dialog = nullptr;
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
    }
}

// CHANGE is one undo step: the rewrite and the steps after it (here the
// cell rewritten again for its annotation scale) go back with a single undo.
TEST_F(ConformChangeKinds, OneUndoTakesTheWholeChangeBack)
{
    TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, "Walls");
    door.annotationScaleToggle = 1;
    door.symbology.hasAnnotationScale = 1;
    door.annotationCellToggle = 1;
    door.symbology.cellFlags = CELL_FLAG_ANNOTATION;
    addFeature(table, table, door);
    open("el 1 type=cell name=\"DOOR\" lv=64 cf=1 xa=22274.0.0:0000000000000040\n"
         "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n");
    ASSERT_EQ(mdlModelRef_setModelFlag(model, MODELFLAG_AnnotationScaleOn, 1), SUCCESS);
    ASSERT_EQ(mdlModelRef_setAnnotationScale(model, 4.0), SUCCESS);
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    // Clears the undo steps recorded so far, after the run has started, so that the count below
    // covers CHANGE alone.
    dgnhost_clearUndo();
    choose(u"Door");
    cmd_trelvamond_conform_change(u"");
    ASSERT_EQ(gSettings.conformStats.changed, 1);
    // Makes sure the second rewrite, for the scale, really took place; without it one undo step
    // would prove little.
    ASSERT_DOUBLE_EQ(cellAnnotationScale(model, 1), 4.0);
    EXPECT_EQ(dgnhost_undoStepCount(), 1);
    ASSERT_EQ(mdlUndo_undo(), SUCCESS);
    MSElement cell;
    ASSERT_EQ(mdlElement_read(&cell, model, 1), SUCCESS);
    // Back on 64 after a single undo: the first rewrite, which had moved the cell to Walls, is
    // reversed together with the scale.
    EXPECT_EQ(cell.ehdr.level, 64u);
}

TEST_F(ConformChangeKinds, ChangeAllGivesEveryRewrittenCellTheAnnotationRule)
{
    TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, "Walls");
    door.annotationScaleToggle = 1;
    door.symbology.hasAnnotationScale = 1;
    door.annotationCellToggle = 1;
    door.symbology.cellFlags = CELL_FLAG_ANNOTATION;
    addFeature(table, table, door);
    // Two cells of the same name, level and scale, so that CHANGE ALL takes the second as being
    // like the current one. Their headers are at positions 1 and 3, each followed by its
    // component.
    open("el 1 type=cell name=\"DOOR\" lv=64 cf=1 xa=22274.0.0:0000000000000040\n"
         "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n"
         "el 3 type=cell name=\"DOOR\" lv=64 cf=1 xa=22274.0.0:0000000000000040\n"
         "  el 4 type=line lv=64 start=0,0,0 end=1000,0,0\n");
    ASSERT_EQ(mdlModelRef_setModelFlag(model, MODELFLAG_AnnotationScaleOn, 1), SUCCESS);
    ASSERT_EQ(mdlModelRef_setAnnotationScale(model, 4.0), SUCCESS);
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    choose(u"Door");
    cmd_trelvamond_conform_changeall(u"");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_MLText, CONFORMDIALOG_INFO_TEXT).c_str()),
              "2 features changed to: 'Door'\n\nPress <Next> to continue.");
    EXPECT_DOUBLE_EQ(cellAnnotationScale(model, 1), 4.0);
    // The second cell is not the one the run stopped at; its 4 shows that the scale step runs for
    // each rewritten element and not just for the current one.
    EXPECT_DOUBLE_EQ(cellAnnotationScale(model, 3), 4.0);
}

}  // namespace
