// Cell replacement: the existing cell re-scaled in place, the feature's
// cell from the libraries, the chooser's presets, the levels, and the
// enter-data fields kept, copied, asked for or dropped.
#include <gtest/gtest.h>

#include "symbologyWriteFixture.h"
#include "testSupport.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "comSymbWriteCell.h"
#include "dialog.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlText.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// Each test places a library cell with place(), switches on parts of the feature, and calls
// write(), which hands the placed cell and the feature to comSymb_writeCell. The result is read
// from the return status, params, the replacement descriptor and the recorded message boxes and
// dialogs. Scripted answers have to be queued before write(), because the questions are asked and
// answered while that call runs.
struct CellWrite : ::testing::Test, testSupport::SymbologyWriteState
{
    testSupport::TempDir temp{"cellWrite"};

    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    // Builds a cell library and a design from text, opens the design and attaches the library to
    // it. The threeD flag goes into the header of each model, so library and design agree on their
    // dimension. An ASSERT that fails here ends only this helper, not the test that called it.
    void openDesign(bool threeD)
    {
        const char* dims = threeD ? "3d=1" : "3d=0";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file. Without that the conversion below could read a file that is not fully written.
        // In the edf lists the first two numbers are a start counted from 1 and a length: in "ABC
        // XYZ QQQ", 1,3 is ABC, 5,3 is XYZ and 9,3 is QQQ.
        std::ofstream(temp / "std.cel.txt")
            << "dgnhost design file 1\nfile kind=cell\n"
            << "model 0 \"Default\" type=design " << dims << "\n"
            << "model 1 \"DOOR\" type=cell " << dims << "\n"
            << "level 64 \"Default\" code=0\nlevel 70 \"Frames\" code=9\n"
            << "el type=line lv=70 co=3 start=0,0,0 end=1000,0,0\n"
            << "el type=line lv=64 co=3 start=0,0,0 end=0,500,0\n"
            << "model 7 \"RDOOR\" type=cell " << dims << "\n"
            << "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
            << "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
            << "el type=line lv=65 co=3 start=0,0,0 end=0,500,0\n"
            << "model 2 \"SIGN\" type=cell " << dims << "\n"
            << "el type=text font=1 origin=0,0,0 text=\"ABC XYZ QQQ\" edf=1,3,0;5,3,0;9,3,0\n"
            << "model 3 \"PLAIN\" type=cell " << dims << "\n"
            << "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
            << "model 4 \"SIGN1\" type=cell " << dims << "\n"
            << "el type=text font=1 origin=0,0,0 text=\"___\" edf=1,3,0\n"
            << "model 5 \"SIGN3\" type=cell " << dims << "\n"
            << "el type=text font=1 origin=0,0,0 text=\"___ ___ ___\" edf=1,3,0;5,3,0;9,3,0\n"
            << "model 6 \"BADSIGN\" type=cell " << dims << "\n"
            << "el type=text font=1 origin=0,0,0 text=\"BBC XYZ QQQ\" edf=1,3,0;5,3,0;9,3,0\n"
            << "end\n";
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "std.cel.txt").u16string().c_str(),
                                            (temp / "std.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        // The design has level codes 0 to 3 and no level called Frames, while the library's DOOR
        // has a line on Frames. Tests rely on both facts: Frames has to be brought in by name, and
        // no level follows Walls, which has the highest code.
        std::ofstream(temp / "main.dgn.txt")
            << "dgnhost design file 1\n"
            << "model 0 \"Plan\" type=design " << dims << "\n"
            << "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
            << "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Kerbs\" code=2\n"
            << "level 67 \"Walls\" code=3\n"
            << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        ASSERT_EQ(tlCell_attachLibrary(nullptr, (temp / "std.cel").u16string().c_str(), nullptr, false, false), 0);
    }

    // The message boxes, answers, script, command queue and gSettings are global and outlive a
    // test, so they are put into a known state here. A leftover answer would otherwise be used up
    // by the next test's first question.
    void SetUp() override
    {
        openDesign(false);
        setFeature(FEATURE_TYPE_CELL, 2, "Door");
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearScript();
        dgnhost_clearCommandQueue();
        gSettings.UseScale = 0;
        gSettings.MultiScale = 0;
        gSettings.config.bCopyDataFields = 1;
        gSettings.dialog.conform.display.iPromptCellSettings = 0;
        gSettings.dialog.conform.chooseCell = {};
        gSettings.bGraphicsMode = 1;  // the log-or-ask service asks
    }
    // Releases the descriptors before the library and the model go. One test also calls this
    // itself between two designs, so it must leave a state from which openDesign() can start
    // again.
    void TearDown() override
    {
        freeDescriptors();
        tlCell_detachLibrary();
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        gSettings.MultiScale = 0;
        gSettings.MultiScales[0] = 0;
    }

    // Places the library cell and reads it back as the element to change.
    void place(const char16_t* name, DPoint3d scale, const RotMatrix* rotation = nullptr)
    {
        // Every cell is placed at the same origin, so tests that call this more than once stack
        // their cells there. That does no harm, since later reads go by file position and not by
        // location.
        MSElementDescr* cell = nullptr;
        DPoint3d origin{5000, 5000, 0};
        ASSERT_EQ(tlCell_getElmDscr(&cell, name, &origin, &scale, rotation, 0, 0, false, false), 0);
        UInt32 pos = mdlElmdscr_add(cell);
        // The library copy is freed before the position is checked, so a failed add does not leak
        // it. Position 0 means the add failed.
        mdlElmdscr_freeAll(&cell);
        ASSERT_NE(pos, 0u);
        // The descriptor of an earlier place() is released first, which lets a test place several
        // cells in turn.
        mdlElmdscr_freeAll(&descriptor);
        ASSERT_NE(mdlElmdscr_read(&descriptor, pos, model, 0, nullptr), 0u);
        // comSymb_writeCell takes the cell header and the whole descriptor as separate arguments,
        // so both are read from the same position. The symbology read next must also describe this
        // cell, since the writer compares the feature with it through params.
        ASSERT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, pos, model, &elementSymbology), 0);
        params.filePos = pos;
    }
    // The parameters run name, scale, level, while comSymb_writeCell takes level, scale, name. All
    // are bool, so the compiler would not notice a swap.
    int write(bool writeName, bool writeScale = true, bool writeLevel = true)
    {
        // Frees the result of the previous call, so a pointer into replacement is dead once
        // write() is called again. It also makes a null replacement after a stopped write
        // meaningful.
        mdlElmdscr_freeAll(&replacement);
        return comSymb_writeCell(&element, descriptor, &replacement, &replaced, &params, model, writeLevel, writeScale,
                                 writeName, false);
    }
    // The cell's placement matrix (rotation times scale).
    static void placement(double m[3][3], const MSElement* cell)
    {
        // Scale and rotation are compared as one product because the split between them is not
        // unique: a scale of (-1, 1, 1) equals a half turn about Z with a scale of (1, -1, 1).
        DPoint3d scale{};
        double rotation[9] = {};
        ASSERT_EQ(mdlCell_extract(nullptr, nullptr, rotation, &scale, nullptr, 0, cell), SUCCESS);
        const double s[3] = {scale.x, scale.y, scale.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = rotation[3 * i + j] * s[j];
    }
    static std::u16string nameOf(const MSElement* cell)
    {
        WChar name[512] = {};
        mdlCell_extractName(name, 512, cell);
        return name;
    }
    int elementCount()
    {
        // Counts positions from 1 until one cannot be read, so a gap in the positions would end
        // the count early. Tests use only the difference between two counts.
        int count = 0;
        for (UInt32 pos = 1;; ++pos) {
            MSElement e{};
            if (mdlElement_read(&e, model, pos) != SUCCESS)
                break;
            ++count;
        }
        return count;
    }
};

TEST_F(CellWrite, WithoutACellNameTheExistingCellIsRescaledAndRotated)
{
    place(u"DOOR", {1, 1, 1});
    feature->cellScaleXToggle = feature->cellScaleYToggle = 1;
    feature->symbology.cellScale[0] = 2;
    feature->symbology.cellScale[1] = 3;
    feature->angleToggle = 1;
    feature->symbology.angleZ = 90;
    // REPLACEDSCR together with ABORT is the status of a successful replacement throughout these
    // tests; ABORT alone means the write stopped. With writeName false no library cell is fetched,
    // so the result has to keep the name DOOR.
    EXPECT_EQ(write(false), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(params.written, 1);
    EXPECT_EQ(nameOf(&replacement->el), u"DOOR");
    double m[3][3];
    placement(m, &replacement->el);
    // Turned a quarter about Z: X runs along Y at scale 2, Y against X at 3.
    EXPECT_NEAR(m[0][0], 0.0, 1e-9);
    EXPECT_NEAR(m[1][0], 2.0, 1e-9);
    EXPECT_NEAR(m[0][1], -3.0, 1e-9);
    EXPECT_NEAR(m[1][1], 0.0, 1e-9);
}

TEST_F(CellWrite, RescalingToTheScaleItHasLeavesTheCellAsItIs)
{
    const double scales[] = {0.5, 2.0, -1.0};
    for (double s : scales) {
        SCOPED_TRACE(s);
        // Y takes the absolute value, so -1 gives the scale (-1, 1, 1), a cell mirrored in X only.
        // That case would show a scale that loses its sign on the way through.
        place(u"DOOR", {s, std::fabs(s), 1});
        double before[3][3];
        placement(before, &descriptor->el);
        // Twice in a row: an unchanged cell never grows.
        for (int round = 0; round < 2; ++round) {
            // Writing the scale is off here, and the feature sets no scale either, so the
            // placement has to come back exactly as it went in.
            ASSERT_EQ(write(false, false), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
            double after[3][3];
            placement(after, &replacement->el);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(after[i][j], before[i][j], 1e-9);
            // The result becomes the input of the second round. It has to be duplicated, not just
            // pointed to, because the next write() frees replacement. An error that multiplies the
            // scale again would show here: 2 would become 4 by the second round at the latest.
            mdlElmdscr_freeAll(&descriptor);
            mdlElmdscr_duplicate(&descriptor, replacement);
            // Elements vary in length, so only the bytes the header really occupies are copied.
            std::memcpy(&element, &descriptor->el, static_cast<size_t>(mdlElement_size(&descriptor->el)));
            // The position is 0 because this descriptor was never added to the model. The
            // symbology has to be read again, or the second round would compare the feature with
            // the first cell.
            ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, 0, model, &elementSymbology), 0);
        }
    }
}

TEST_F(CellWrite, TheFeatureCellReplacesTheElementOnTheFeatureLevelWithItsComponents)
{
    place(u"PLAIN", {1, 1, 1});
    // The feature's cell is used only when both this toggle and the writeName argument are on.
    feature->cellNameToggle = 1;
    std::strcpy(feature->symbology.cellName, "DOOR");
    feature->levelToggle = 1;
    std::strcpy(feature->symbology.levelName, "Kerbs");
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(nameOf(&replacement->el), u"DOOR");
    EXPECT_EQ(replacement->el.ehdr.level, 66u);
    std::vector<UInt32> levels;
    // Walks the direct components only; siblings are linked through h.next. DOOR holds one line on
    // Frames and one on Default, and both are expected on Kerbs (66), as this test asks for no
    // relative placement.
    for (MSElementDescr* c = replacement->h.firstComponent; c; c = c->h.next)
        levels.push_back(c->el.ehdr.level);
    EXPECT_EQ(levels, (std::vector<UInt32>{66, 66}));
    // The library's level came into the model by its name.
    UInt32 frames = 0;
    EXPECT_EQ(mdlLevel_getIdFromName(&frames, model, u"Frames"), SUCCESS);
}

TEST_F(CellWrite, RelativeLevelsKeepTheComponentsApart)
{
    place(u"PLAIN", {1, 1, 1});
    feature->cellNameToggle = 1;
    std::strcpy(feature->symbology.cellName, "RDOOR");
    feature->levelToggle = 1;
    std::strcpy(feature->symbology.levelName, "Kerbs");
    // 0x20 is 2 shifted left by four bits, so the placement type sits above the low four bits of
    // cellFlags.
    feature->symbology.cellFlags = 0x20;  // placement type 2: relative
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->el.ehdr.level, 66u);
    // Codes 0 and 1 of the cell counted from Kerbs (code 2): Kerbs, Walls.
    std::vector<UInt32> levels;
    for (MSElementDescr* c = replacement->h.firstComponent; c; c = c->h.next)
        levels.push_back(c->el.ehdr.level);
    EXPECT_EQ(levels, (std::vector<UInt32>{66, 67}));

    // A base level with no level above it: the cell stands, the user is
    // asked whether to go on, and No leaves it unwritten.
    std::strcpy(feature->symbology.levelName, "Walls");
    params.interactive = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_EQ(write(true), MODIFY_STATUS_ABORT);
    // The first write of this test succeeded, so a 0 here shows that the refused write cleared the
    // flag itself.
    EXPECT_EQ(params.written, 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: Could not set relative levels for cell 'RDOOR' on base level 'Walls' (ID = 67).\n\nThis "
              u"probably means that one of the component levels does not exist.\n\nDo you wish to continue?");
}

TEST_F(CellWrite, AFeatureCellInNoLibraryOffersTheChooserAndCancelStops)
{
    place(u"DOOR", {1, 1, 1});
    feature->cellNameToggle = 1;
    // The attached library has no model called GATE, so the search fails and the question is
    // asked.
    std::strcpy(feature->symbology.cellName, "GATE");
    params.interactive = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(write(true), MODIFY_STATUS_ABORT);
    EXPECT_EQ(params.cancelled, 1);
    EXPECT_EQ(replacement, nullptr);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: Couldn't find cell 'GATE' in any standard cell libraries.\n\nPress 'OK' to browse for it "
              u"manually or 'Cancel' to choose another feature.");
    // The chooser's state has been filled although Cancel kept it from opening. That is why the
    // presets can be checked without scripting the dialog.
    const CONFORM_CHOOSE_CELL& chooser = gSettings.dialog.conform.chooseCell;
    EXPECT_STREQ(chooser.cCellNameA, "GATE");
    EXPECT_EQ(chooser.presets.iAllowAnyLib, 1);
    EXPECT_EQ(chooser.presets.iAllowAnyCell, 0);
}

TEST_F(CellWrite, SeveralScalesTakeTheFeatureScaleWholeAndTheChooserAllowsEveryAxis)
{
    for (bool threeD : {true, false}) {
        SCOPED_TRACE(threeD);
        // Closes the design of SetUp() or of the previous pass before the next one is opened. It
        // also clears the MultiScale settings, so they have to be set after this call and not
        // before the loop.
        TearDown();
        openDesign(threeD);
        place(u"DOOR", {1, 1, 1});
        gSettings.MultiScale = 1;
        std::strcpy(gSettings.MultiScales, "1,2");
        // Only the X toggle is on, yet the defaults checked below take all three of the feature's
        // scales, 2, 3 and 4. With several scales in use, the single toggles do not limit what is
        // offered.
        feature->cellScaleXToggle = 1;
        feature->symbology.cellScale[0] = 2;
        feature->symbology.cellScale[1] = 3;
        feature->symbology.cellScale[2] = 4;
        params.interactive = 1;
        // The previous pass left this at 1, which would make the check below pass without a new
        // cancel.
        params.cancelled = 0;
        // Closing the window is scripted as the user's way out, and the write has to treat it as a
        // cancel.
        dgnhost_scriptCloseWindow(CONFORMCELLSETTINGS_DIALOG);
        EXPECT_EQ(write(true), MODIFY_STATUS_ABORT);
        EXPECT_EQ(params.cancelled, 1);
        const CONFORM_CHOOSE_CELL& chooser = gSettings.dialog.conform.chooseCell;
        EXPECT_EQ(chooser.presets.iAllowXScale, 1);
        EXPECT_EQ(chooser.presets.iAllowYScale, 1);
        // Only this preset depends on the design: a Z scale is offered in 3D and withheld in 2D.
        EXPECT_EQ(chooser.presets.iAllowZScale, threeD ? 1 : 0);
        EXPECT_EQ(chooser.presets.defaultScaleS.x, 2.0);
        EXPECT_EQ(chooser.presets.defaultScaleS.y, 3.0);
        EXPECT_EQ(chooser.presets.defaultScaleS.z, 4.0);
    }
}

TEST_F(CellWrite, ACellWithFieldsReplacedByOneWithoutOffersDropAndIgnore)
{
    place(u"SIGN", {1, 1, 1});
    // Counted after place(), because placing the cell adds to the model as well.
    int before = elementCount();
    feature->cellNameToggle = 1;
    std::strcpy(feature->symbology.cellName, "PLAIN");
    params.interactive = 1;
    std::u16string message;
    // The message is copied while the box is open. The lambda holds a reference to the local
    // string, which has to live until write() has run the script.
    dgnhost_scriptInspect(0, [&](MSDialog*) { message = tlDialogMsgBox_state().common.message; });
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");  // drop
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    const TLLIB_DIALOG_MsgBoxState& box = tlDialogMsgBox_state();
    EXPECT_EQ(std::u16string(box.common.title), u"Data Field Options");
    EXPECT_EQ(message,
              u"WARNING: You are replacing a cell with 3 Enter Data Fields with a cell that has none.\n\nHow do you "
              u"wish to handle the existing Enter Data Fields?,");
    EXPECT_EQ(std::u16string(box.radio.labels[0]), u"Drop the existing Enter Data Fields");
    EXPECT_EQ(std::u16string(box.radio.labels[1]), u"Ignore the existing Enter Data Fields");
    // An empty third label shows that only two choices are offered. Copying is not among them,
    // since PLAIN has no field to copy into, and so drop is the first button here.
    EXPECT_EQ(box.radio.labels[2][0], 0);
    // The old text is placed on its own; no note, as the new cell has no
    // fields to paste into; the host's command is queued.
    EXPECT_EQ(elementCount(), before + 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, HOSTCMD_Undo);
}

TEST_F(CellWrite, DroppingFieldsIntoACellWithFieldsTellsTheUser)
{
    place(u"SIGN", {1, 1, 1});
    feature->cellNameToggle = 1;
    std::strcpy(feature->symbology.cellName, "SIGN1");
    params.interactive = 1;
    std::u16string message;
    dgnhost_scriptInspect(0, [&](MSDialog*) { message = tlDialogMsgBox_state().common.message; });
    // SIGN1 has a field of its own, so one more choice comes first and drop moves to the second
    // button, 59401. The button ids follow the order of the labels, not their meaning.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");  // drop
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // This answers the note that follows the choice. The note appears here and not for PLAIN
    // because SIGN1 has a field the old texts could be pasted into.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_EQ(message,
              u"WARNING: The cell you are replacing with has a different number of Enter Data Fields (1) to the "
              u"original cell (3).\n\nHow do you wish to handle the existing Enter Data Fields?,");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"NOTE: Any non-blank Data Fields from the original cell will now be placed as separate text "
              u"elements.\n\nThese elements can then be copy/pasted to the new cell's Data Fields as desired.");
    EXPECT_EQ(dgnhost_commandQueueCount(), 1);
}

TEST_F(CellWrite, EqualFieldCountsAreCopiedAndOnlyTextsOutsideTheAllowedValuesAreAsked)
{
    feature->cellNameToggle = 1;
    std::strcpy(feature->symbology.cellName, "SIGN3");
    feature->dataFieldsToggle = 1;
    // Field 3 has no entry, so its text QQQ is accepted as it is. ABC fits A* and XYZ is equal to
    // its entry.
    std::strcpy(feature->symbology.cellDataFields, "1=A*,2=XYZ");
    feature->dataFieldRegex = 1;
    params.interactive = 1;

    // Every text matches: nothing is asked and the texts are copied.
    place(u"SIGN", {1, 1, 1});
    // Dialog runs are not cleared in SetUp(), so the test compares with a starting count and not
    // with zero.
    const size_t runsBefore = dgnhost_getDialogRuns().size();
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runsBefore);
    ELEMENT_SYMBOLOGY after{};
    ASSERT_EQ(tlSymb_readFromElement(replacement, nullptr, 0, model, &after), 0);
    EXPECT_STREQ(after.cellDataFields, "1=ABC,2=XYZ,3=QQQ");

    // Field 1 fails its pattern: only it is asked for, by its number.
    place(u"BADSIGN", {1, 1, 1});
    gSettings.bGraphicsMode = 1;
    // The text is put into the dialog's state while it is open, and the button is pressed
    // afterwards. The other way round the dialog would close with its first text.
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT,
                          [](MSDialog*) { tlString_copyN(dialog_getChooserState()->text.text, u"AAA", 255); });
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -3);
    EXPECT_EQ(write(true), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    // One run more than before proves that fields 2 and 3 were copied without a question. BBC does
    // not fit A*, so field 1 alone needed an answer.
    ASSERT_EQ(dgnhost_getDialogRuns().size(), runsBefore + 1);
    EXPECT_EQ(std::u16string(dialog_getChooserState()->text.prompt), u"Enter String for Data Field: 1");
    ASSERT_EQ(tlSymb_readFromElement(replacement, nullptr, 0, model, &after), 0);
    EXPECT_STREQ(after.cellDataFields, "1=AAA,2=XYZ,3=QQQ");
}

TEST(CellDataFields, ValuesOfTheAllowedList)
{
    // list is searched for entry number n; status and value are what the call returns and writes.
    struct Case
    {
        const char16_t* list;
        int n;
        int status;
        const char16_t* value;
    };
    // Quotes may enclose the whole list or a single entry, and in an entry they protect a comma:
    // "2=X,Y" gives X,Y for 2. An entry without a number ends the search, so 2 is not found behind
    // junk although it is there.
    const Case cases[] = {
        {u"1=A*,2=XYZ", 2, 0, u"XYZ"},        {u"\"1=A*,2=XYZ\"", 1, 0, u"A*"}, {u"1=A*,\"2=X,Y\"", 2, 0, u"X,Y"},
        {u"1=A*,2=XYZ", 3, 0x8000, u""},      {u"1=A*,3=XYZ", 2, 0x8000, u""},  // ascending: 3 ends the search
        {u"1=A*,junk,2=XYZ", 2, 0x8000, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.list));
        // Set to zero for each case, so a value left over from the case before cannot pass for a
        // result. The limit of 63 leaves room for the terminator.
        TChar out[64] = {};
        EXPECT_EQ(comSymb_getDataFieldValue(out, c.list, c.n, 63), c.status);
        EXPECT_EQ(std::u16string(out), c.value);
    }
}

TEST(CellDataFields, TheTextListNumbersEveryFieldAndLeavesBlanksOut)
{
    COMSYMB_DATAFIELD_LIST list;
    // The two fields cut the text into "AB  " and "CD,E". The first loses its trailing blanks; the
    // second holds a comma, so the entry is quoted together with its number, the form
    // comSymb_getDataFieldValue reads.
    list.records.push_back({u"AB  CD,E", {{1, 4, 0}, {5, 4, 0}}});
    // The blank field still uses up number 3, so Z becomes 4. Without that, the numbers would no
    // longer match the fields of the cell.
    list.records.push_back({u"    ", {{1, 4, 0}}});
    list.records.push_back({u"Z", {{1, 1, 0}}});
    std::u16string text;
    EXPECT_EQ(comSymb_formatDataFieldList(&list, &text), 0x8000);
    EXPECT_EQ(text, u"1=AB,\"2=CD,E\",4=Z");
}

}  // namespace
