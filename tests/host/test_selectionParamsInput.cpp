// The stand-in host's selection set, active parameters by kind, input
// messages, the text-size and annotation-scale key-ins, and read-only models.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "dlmSystem.h"
#include "elementRef.h"
#include "mdlComplexChain.h"
#include "mdlElement.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLineString.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"
#include "mdlRefFile.h"
#include "mdlSelect.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "SelectionSetManager.h"
#include "SelectionSetManagerDriver.h"
#include "SystemCallback.h"
#include "SystemCallbackDriver.h"

namespace {

using testSupport::utf8;

// A master file of three lines (positions 1 to 3) with a reference of two
// lines (positions 1 and 2).
struct Selection : ::testing::Test
{
    // The directory holds ref.dgn and is also the one in the master's path, as the master names
    // its reference by file name alone.
    testSupport::TempDir temp{"selection"};
    DgnModelRefP master = nullptr;
    DgnModelRefP reference = nullptr;

    // The reference's file has to be on disk before the master is loaded, because loading attaches
    // it. The master comes from text; main.dgn is only the path it is given and is not written
    // here.
    void SetUp() override
    {
        dgnhost_resetSelectionSet();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load reads it.
        std::ofstream(temp / "ref.dgn") << "dgnhost design file 1\n"
                                           "model 0 \"Default\" type=design 3d=1\n"
                                           "el 1 type=line start=0,0,0 end=1,0,0\n"
                                           "el 2 type=line start=0,0,0 end=2,0,0\n"
                                           "end\n";
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "ref number=1 file=\"ref.dgn\" depth=1\n"
                           "el 1 type=line start=0,0,0 end=1,0,0\n"
                           "el 2 type=line start=0,0,0 end=2,0,0\n"
                           "el 3 type=line start=0,0,0 end=3,0,0\n"
                           "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text, (temp / "main.dgn").u16string().c_str()), SUCCESS)
            << utf8(dgnhost_lastFileError());
        master = mdlModelRef_getActive();
        // Only the iterator is the test's to free. The reference it found is used by the tests
        // after that.
        ModelRefIterator* it = nullptr;
        mdlModelRefIterator_create(&it, master, MRITERATE_PrimaryChildRefs, 1);
        reference = mdlModelRefIterator_getFirst(it);
        mdlModelRefIterator_free(&it);
        ASSERT_NE(reference, nullptr);
    }
    // The selection is emptied first, while the models its entries name are still open.
    void TearDown() override
    {
        dgnhost_resetSelectionSet();
        dgnhost_resetActiveModel();
    }

    // A selected element is known by position and model together: both files have elements at 1
    // and 2, so a position alone would not tell them apart.
    struct Held
    {
        UInt32 pos;
        DgnModelRefP model;
        bool operator==(const Held&) const = default;
    };
    // Reads the whole set back in its own order. The host allocates two parallel arrays, one of
    // positions and one of models, and the caller frees each with dlmSystem_mdlFree.
    std::vector<Held> held()
    {
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        // Starting at -1 means that a call which writes no count gives an empty list, as the loop
        // then does not run.
        int count = -1;
        EXPECT_EQ(mdlSelect_returnPositions(&positions, &models, &count), SUCCESS);
        std::vector<Held> out;
        for (int i = 0; i < count; ++i)
            out.push_back({positions[i], models[i]});
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        return out;
    }
};

// Selects through both interfaces, by position with mdlSelect and by element reference with
// SelectionSetManager, and expects each to see what the other did. The order of selection survives
// the removal of other entries.
TEST_F(Selection, ByPositionAndByReferenceInTheOrderSelected)
{
    EXPECT_FALSE(mdlSelect_isActive());
    EXPECT_EQ(held(), std::vector<Held>{});
    EXPECT_EQ(mdlSelect_addElement(2, master, true), SUCCESS);
    EXPECT_EQ(mdlSelect_addElement(1, reference, false), SUCCESS);
    EXPECT_EQ(mdlSelect_addElement(2, master, false), SUCCESS);  // held once
    EXPECT_EQ(mdlSelect_addElement(9, master, false), ERROR);    // no element there
    SelectionSetManager& set = SelectionSetManager::GetManager();
    ElementRef third = dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(master), 3);
    EXPECT_EQ(set.AddElement(third, master), SUCCESS);
    EXPECT_EQ(set.AddElement(third, reference), ERROR);  // not the reference's element
    EXPECT_EQ(set.AddElement(nullptr, master), ERROR);
    EXPECT_TRUE(mdlSelect_isActive());
    // Seven adds leave three entries: one repeated an element already held, and three were
    // refused.
    EXPECT_EQ(set.NumSelected(), 3u);
    EXPECT_EQ(held(), (std::vector<Held>{{2, master}, {1, reference}, {3, master}}));
    EXPECT_TRUE(mdlSelect_isElementSelected(1, reference));
    EXPECT_FALSE(mdlSelect_isElementSelected(1, master));  // position 1 of the master is not held
    EXPECT_TRUE(set.IsSelected(third, master));

    // Position 1 is held for the reference only. Removing it for the master must fail and leave
    // the reference's entry in place.
    EXPECT_EQ(mdlSelect_removeElement(1, master, false), ERROR);
    EXPECT_EQ(set.RemoveElement(third, master), SUCCESS);
    EXPECT_EQ(mdlSelect_removeElement(2, master, true), SUCCESS);
    EXPECT_EQ(held(), (std::vector<Held>{{1, reference}}));
    ElementRef element = nullptr;
    DgnModelRefP model = nullptr;
    EXPECT_EQ(set.GetElement(0, &element, &model), SUCCESS);
    EXPECT_EQ(elementRef_getFilePos(element), 1u);
    EXPECT_EQ(model, reference);
    // Indexes count from 0, so with one entry left 1 is already past the end.
    EXPECT_EQ(set.GetElement(1, &element, &model), ERROR);
    EXPECT_EQ(mdlSelect_freeAll(), SUCCESS);
    EXPECT_FALSE(set.IsActive());
}

// Takes away what entries refer to in three ways: an element deleted, a reference detached, the
// file closed. The set must drop the entries concerned by itself, or it would go on naming
// elements and models that no longer exist, and it must keep the others.
TEST_F(Selection, DeletedElementsAndModelsThatGoLeaveTheSet)
{
    mdlSelect_addElement(1, master, false);
    mdlSelect_addElement(2, master, false);
    mdlSelect_addElement(2, reference, false);
    ASSERT_EQ(mdlElement_deleteByModelRef(1, master), SUCCESS);
    // The position was good before the deletion; now the element there can no longer be selected.
    EXPECT_EQ(mdlSelect_addElement(1, master, false), ERROR);
    EXPECT_EQ(held(), (std::vector<Held>{{2, master}, {2, reference}}));
    // The reference goes.
    ASSERT_EQ(mdlRefFile_detach(reference), SUCCESS);
    EXPECT_EQ(held(), (std::vector<Held>{{2, master}}));
    // The file closes.
    dgnhost_resetActiveModel();
    EXPECT_FALSE(mdlSelect_isActive());
}

TEST_F(Selection, ReadOnlyModels)
{
    EXPECT_FALSE(dgnModel_isReadOnly(mdlModelRef_getDgnModel(master)));
    // No model counts as read-only, so code that asks before writing is turned away without a null
    // check of its own.
    EXPECT_TRUE(dgnModel_isReadOnly(nullptr));
    // The last argument opens the file read-only. Opening it changes the active model, so the next
    // line asks for that again instead of using master.
    ASSERT_EQ(dgnhost_openDesignFile((temp / "ref.dgn").u16string().c_str(), nullptr, true), SUCCESS);
    EXPECT_TRUE(dgnModel_isReadOnly(mdlModelRef_getDgnModel(mdlModelRef_getActive())));
}

// Parameters, strings, settings and the input queue belong to the host and last from one test to
// the next, so each test starts and ends by resetting them.
struct ParamsAndInput : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        dgnhost_resetActiveParams();
        dgnhost_resetActiveStrings();
        dgnhost_clearInput();
        dgnhost_resetActiveSettings();  // a "co=" of an earlier test would make the same colour no change
    }
    void TearDown() override { SetUp(); }
    // Reads a parameter of the double kind: the type of the variable passed to GetValue picks the
    // kind. A result of -1 means that nothing was written to it.
    static double param(int number)
    {
        double value = -1.0;
        EXPECT_EQ(ActiveParams::GetValue(value, number), SUCCESS);
        return value;
    }
};

// Sets number 1 in six kinds with six different values before reading any of them back. If two
// kinds shared a store, the later value would show in place of the earlier one.
TEST_F(ParamsAndInput, EachKindHasItsOwnNumbers)
{
    // Not 0 to begin with, so the 0 expected below must come from the call.
    UInt32 colour = 99;
    EXPECT_EQ(ActiveParams::GetValue(colour, ACTIVEPARAM_COLOR), SUCCESS);
    EXPECT_EQ(colour, 0u);  // never set
    // The argument's type chooses the kind, so the suffix and the casts matter: a plain 5 is a
    // signed int and would not go to the unsigned numbers.
    EXPECT_EQ(ActiveParams::SetValue(5u, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::SetValue(Int32(-3), 1), SUCCESS);
    EXPECT_EQ(ActiveParams::SetValue(2.5, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::SetValue(DPoint3d{1, 2, 3}, 1), SUCCESS);
    LineStyleParams style{};
    style.modifiers = STYLEMOD_SCALE;
    style.scale = 1.5;
    EXPECT_EQ(ActiveParams::SetValue(style, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::SetValue(u"Name", 1), SUCCESS);

    Int32 signedValue = 0;
    DPoint3d point{};
    LineStyleParams readStyle{};
    WString text;
    EXPECT_EQ(ActiveParams::GetValue(colour, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::GetValue(signedValue, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::GetValue(point, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::GetValue(readStyle, 1), SUCCESS);
    EXPECT_EQ(ActiveParams::GetValue(text, 1), SUCCESS);
    EXPECT_EQ(colour, 5u);
    EXPECT_EQ(signedValue, -3);
    EXPECT_EQ(param(1), 2.5);
    EXPECT_EQ(point.y, 2.0);
    EXPECT_EQ(readStyle.modifiers, STYLEMOD_SCALE);
    EXPECT_EQ(readStyle.scale, 1.5);
    EXPECT_EQ(text, u"Name");
    // Texts are the store of mdlParamsActive.h.
    WChar buffer[8];
    EXPECT_EQ(mdlParams_getActiveString(buffer, 8, 1), SUCCESS);
    EXPECT_EQ(WString(buffer), u"Name");

    // Negative numbers are refused for setting and reading alike.
    EXPECT_EQ(ActiveParams::SetValue(1u, -1), ERROR);
    EXPECT_EQ(ActiveParams::GetValue(point, -1), ERROR);
    dgnhost_resetActiveParams();
    // After the reset, number 1 reads as 0 and still with SUCCESS, just like a number that was
    // never set.
    EXPECT_EQ(param(1), 0.0);
    EXPECT_EQ(ActiveParams::GetValue(readStyle, 1), SUCCESS);
    EXPECT_EQ(readStyle.scale, 0.0);
}

// The first half settles how the active level is chosen: by name without regard to case, or by id
// if the model has that level. The second half makes two elements without a template and expects
// the active level, colour, weight and line style in both.
TEST_F(ParamsAndInput, ElementsWithoutATemplateTakeTheActiveLevelAndSymbology)
{
    DgnModelRefP model = mdlModelRef_getActive();
    LevelId walls = 0;
    // No id is asked for, so the host picks one; later checks compare with walls and not with a
    // fixed number.
    ASSERT_EQ(mdlLevel_create(&walls, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    LevelId active = 0;
    ASSERT_EQ(mdlLevel_getActive(&active), SUCCESS);
    EXPECT_EQ(active, 64u);  // "Default" until one is set
    EXPECT_EQ(mdlLevel_setActiveByName(model, u"NoSuchLevel"), ERROR);
    ASSERT_EQ(mdlLevel_setActiveByName(model, u"WALLS"), SUCCESS);
    ASSERT_EQ(mdlLevel_getActive(&active), SUCCESS);
    EXPECT_EQ(active, walls);
    // By id: a level the active model lacks leaves the active level alone.
    EXPECT_EQ(mdlLevel_setActive(walls + 100), ERROR);
    EXPECT_EQ(mdlLevel_setActive(64), SUCCESS);
    ASSERT_EQ(mdlLevel_getActive(&active), SUCCESS);
    EXPECT_EQ(active, 64u);
    // Walls has to be active again before the elements are made, as they are expected on it.
    EXPECT_EQ(mdlLevel_setActive(walls), SUCCESS);
    ASSERT_EQ(mdlLevel_getActive(&active), SUCCESS);
    EXPECT_EQ(active, walls);
    // The casts send each value to the right kind: colour and weight are unsigned and line style
    // is signed, as in mdlElement_getSymbology below.
    ActiveParams::SetValue(UInt32(5), ACTIVEPARAM_COLOR);
    ActiveParams::SetValue(UInt32(3), ACTIVEPARAM_WEIGHT);
    ActiveParams::SetValue(Int32(2), ACTIVEPARAM_LINESTYLE);

    const DPoint3d points[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    MSElement line{};
    ASSERT_EQ(mdlLineString_create(&line, nullptr, points, 3), SUCCESS);
    MSElement chain{};
    ASSERT_EQ(mdlComplexChain_createHeader(&chain, 0, 0), SUCCESS);
    // The line string and the chain header come from different functions, so each has to take up
    // the active values.
    for (const MSElement* e : {&line, &chain}) {
        EXPECT_EQ(e->ehdr.level, walls);
        UInt32 colour = 0, weight = 0;
        Int32 style = 0;
        ASSERT_EQ(mdlElement_getSymbology(&colour, &weight, &style, e), SUCCESS);
        EXPECT_EQ(colour, 5u);
        EXPECT_EQ(weight, 3u);
        EXPECT_EQ(style, 2);
    }
}

// A refused name must leave the active cell as it was set before. The lookup applies to the active
// cell only: the same unknown name is accepted for the pattern cell.
TEST_F(ParamsAndInput, AnActiveCellTheHostCannotFindIsRefused)
{
    ActiveParams::SetValue(u"", ACTIVEPARAM_CELLNAME);
    EXPECT_EQ(ActiveParams::SetValue(u"NOSUCHCELL", ACTIVEPARAM_CELLNAME), ERROR);
    WString cell;
    ASSERT_EQ(ActiveParams::GetValue(cell, ACTIVEPARAM_CELLNAME), SUCCESS);
    EXPECT_EQ(cell, u"");
    // Other texts are kept as given.
    EXPECT_EQ(ActiveParams::SetValue(u"NOSUCHCELL", ACTIVEPARAM_PATTERNCELL), SUCCESS);
}

TEST_F(ParamsAndInput, TextSizeKeyinsSetParametersTenAndElevenInUors)
{
    // The default model: 1,000 UORs per master unit.
    struct Case
    {
        const char16_t* keyin;
        double height, width;
        bool actedOn;
    };
    // The order of the rows matters, since each expects what earlier rows left behind. With 1,000
    // UORs to the unit, tx=2.5 sets both sizes to 2500; TH=3 then changes the height to 3000 and
    // leaves the width at 2500. Refused key-ins, with text, a negative number or no value, repeat
    // the sizes of the row above.
    const Case cases[] = {
        {u"tx=2.5000", 2500, 2500, true},
        {u"TH=3", 3000, 2500, true},
        {u"tw=0.5", 3000, 500, true},
        {u"active txheight 1e1", 10000, 500, true},
        {u"Active TxWidth \"4\"", 10000, 4000, true},
        {u"tx=abc", 10000, 4000, false},
        {u"th=-2", 10000, 4000, false},
        {u"tx=", 10000, 4000, false},
        // A line of settings is taken piece by piece; a line with anything
        // else sets nothing.
        {u"co=3;th=7", 7000, 4000, true},
        {u"th=8;place text", 7000, 4000, false},
    };
    for (const Case& c : cases) {
        // Sending only queues the key-in. The parameters change when the queue is processed, so
        // the checks have to follow that call.
        mdlInput_sendKeyin(c.keyin, 0, INPUTQ_EOQ, nullptr);
        dgnhost_processInputQueue();
        EXPECT_EQ(param(ACTIVEPARAM_TEXTHEIGHT), c.height) << utf8(c.keyin);
        EXPECT_EQ(param(ACTIVEPARAM_TEXTWIDTH), c.width) << utf8(c.keyin);
        // The records pile up from row to row; -1 asks for the latest.
        EXPECT_EQ(dgnhost_getInputRecord(-1)->actedOn, c.actedOn) << utf8(c.keyin);
    }
    EXPECT_FALSE(dgnhost_getActiveSetting("textheight", nullptr));  // one store: the parameters

    // 10 times 100 makes 1,000 UORs to the master unit again, so 0.25 has to give 250.
    ASSERT_EQ(dgnhost_setActiveModelUnits(10, 100, nullptr, nullptr), SUCCESS);
    mdlInput_sendKeyin(u"tx=0.25", 0, INPUTQ_EOQ, nullptr);
    dgnhost_processInputQueue();
    EXPECT_EQ(param(ACTIVEPARAM_TEXTHEIGHT), 250.0);
}

// Queues three key-ins and processes them together, in the order sent: the change to 4 needs the
// scale that the first one added. The third has no number and must leave the scale alone.
TEST_F(ParamsAndInput, AnnotationScaleKeyinsAreCarriedOutForTheActiveModel)
{
    DgnModelRefP active = mdlModelRef_getActive();
    mdlInput_sendKeyin(u"annotationscale add 2.500000", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"annotationscale change 4", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"annotationscale add x", 0, INPUTQ_EOQ, nullptr);
    // This counts the key-ins taken from the queue, not those that worked: the malformed one is
    // included, and only its actedOn tells the difference.
    EXPECT_EQ(dgnhost_processInputQueue(), 3);
    EXPECT_TRUE(dgnhost_getInputRecord(0)->actedOn);
    EXPECT_TRUE(dgnhost_getInputRecord(1)->actedOn);
    EXPECT_FALSE(dgnhost_getInputRecord(2)->actedOn);
    EXPECT_EQ(mdlModelRef_getModelFlag(active, MODELFLAG_AnnotationScaleOn), 1);
    double scale = 0.0;
    EXPECT_EQ(mdlModelRef_getEffectiveAnnotationScale(active, &scale), SUCCESS);
    EXPECT_EQ(scale, 4.0);
    mdlInput_sendKeyin(u"annotationscale remove", 0, INPUTQ_EOQ, nullptr);
    dgnhost_processInputQueue();
    EXPECT_EQ(mdlModelRef_getModelFlag(active, MODELFLAG_AnnotationScaleOn), 0);
}

// Sends one keystroke message and checks the copy kept in its record. Processing marks the record
// as processed but not as acted on, because the host takes the message without doing anything for
// it.
TEST_F(ParamsAndInput, InputMessagesAreRecordedAsSent)
{
    InputKeystrokeMessage m{};
    m.kind = INPUTMSG_KIND_Keystroke;
    m.source = INPUTMSG_KEYSTROKE_Source;
    m.event = INPUTMSG_KEYSTROKE_Event;
    m.character = m.characterCopy = 'Q';
    EXPECT_EQ(mdlInput_sendMessage(&m, INPUTQ_EOQ), SUCCESS);
    EXPECT_EQ(mdlInput_sendMessage(nullptr, INPUTQ_EOQ), ERROR);
    // One record, not two: the null message was refused and left none.
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    const InputQueueRecord* r = dgnhost_getInputRecord(0);
    EXPECT_EQ(r->kind, INPUTENTRY_Message);
    EXPECT_EQ(r->position, INPUTQ_EOQ);
    // Asserted before the bytes are read, since index 120 would lie outside a shorter copy.
    ASSERT_EQ(r->message.size(), static_cast<size_t>(INPUTQ_MESSAGE_SIZE));
    EXPECT_EQ(r->message[0], 136);
    EXPECT_EQ(r->message[120], 'Q');
    // Messages wait in the same queue as key-ins, so this count includes them.
    EXPECT_EQ(dgnhost_pendingKeyins(), 1);
    EXPECT_EQ(dgnhost_processInputQueue(), 1);
    EXPECT_TRUE(dgnhost_getInputRecord(0)->processed);
    EXPECT_FALSE(dgnhost_getInputRecord(0)->actedOn);
}

}  // namespace

namespace {
// The registered function takes no arguments and so has nowhere to keep a count but here. The test
// sets it to 0 before use.
int g_symbologyChanges = 0;
void countSymbologyChange() { ++g_symbologyChanges; }
}  // namespace

// Counts the calls through a registered function. The first co=3 makes 1; weight, line style and
// level bring it to 4, and it has to stay there for the rest of the test.
TEST_F(ParamsAndInput, ChangingTheActiveSymbologyCallsTheSymbologyChangedFunction)
{
    SystemCallback::SetSymbologyChangedFunction(countSymbologyChange);
    g_symbologyChanges = 0;
    // Colour, weight, line style and level each count once; the same value
    // again and other parameters do not.
    mdlInput_sendKeyin(u"co=3", 0, INPUTQ_EOQ, nullptr);
    dgnhost_processInputQueue();
    EXPECT_EQ(g_symbologyChanges, 1);
    mdlInput_sendKeyin(u"co=3", 0, INPUTQ_EOQ, nullptr);
    dgnhost_processInputQueue();
    EXPECT_EQ(g_symbologyChanges, 1);
    // Set directly this time and not by key-in, which shows that the call comes with the change of
    // the parameter however it is made.
    ActiveParams::SetValue(UInt32(2), ACTIVEPARAM_WEIGHT);
    ActiveParams::SetValue(Int32(4), ACTIVEPARAM_LINESTYLE);
    ActiveParams::SetValue(UInt32(65), ACTIVEPARAM_LEVEL);
    EXPECT_EQ(g_symbologyChanges, 4);
    ActiveParams::SetValue(UInt32(3), ACTIVEPARAM_FONT);
    ActiveParams::SetValue(2.0, ACTIVEPARAM_TEXTHEIGHT);
    EXPECT_EQ(g_symbologyChanges, 4);
    // Without a function nothing is called.
    SystemCallback::SetSymbologyChangedFunction(nullptr);
    // Colour goes from 3 to 5, a real change, so only the lack of a function keeps the count at 4.
    ActiveParams::SetValue(UInt32(5), ACTIVEPARAM_COLOR);
    EXPECT_EQ(g_symbologyChanges, 4);
    // The fixture does not reset the callbacks, so the test that set one does it here.
    dgnhost_resetSystemCallbacks();
}
