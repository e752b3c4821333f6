// The host's command states: primitive and modify commands driven by the
// data-point, reset, cursor and pick key-ins of the input queue, element
// locate with its search mask, locked elements and pre-locate filter, the
// command-name and prompt messages from a resource file's message lists.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "testSupport.h"

namespace {

using testSupport::utf8;

// What the command functions saw, one line per call.
std::vector<std::string>& calls()
{
    // Command functions are plain function pointers without a context argument, so they share this
    // one log.
    static std::vector<std::string> c;
    return c;
}

// The %g format drops trailing zeros, so 1000.0 prints as 1000. It keeps six significant digits:
// 100000 still prints in full, but 1000000 would become 1e+06, so the tests' coordinates have to
// stay below that.
std::string point(const DPoint3d* p, int view)
{
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g,%g v%d", p->x, p->y, p->z, view);
    return text;
}

void dataPoint(const DPoint3d* p, int view) { calls().push_back("data " + point(p, view)); }
void reset() { calls().push_back("reset"); }
void dynamics(const DPoint3d* p, int view, int mode)
{
    calls().push_back("dynamics " + point(p, view) + " mode " + std::to_string(mode));
}
void cleanup() { calls().push_back("cleanup"); }
// Looks up the located element from inside the call, because it is current just while the accept
// runs. Once the command locates again, the same lookup fails.
void acceptLocated(const DPoint3d* p, int view)
{
    UInt32 pos = 0;
    DgnModelRefP model = nullptr;
    if (mdlLocate_getCurrentElement(&pos, &model) == SUCCESS)
        calls().push_back("accept " + std::to_string(pos) + " at " + point(p, view) +
                          (model == mdlModelRef_getActive() ? " active" : " other"));
    else
        calls().push_back("accept nothing");
}
void restart() { calls().push_back("restart"); }
// A clean-up that ends in the default command, as some commands' do.
void cleanupToDefault()
{
    // Starts another command while its own is still being ended, so the host has to cope with a
    // start inside a start.
    calls().push_back("cleanup");
    mdlState_startDefaultCommand();
}
// Rejects element 2, lets the others through.
int rejectSecond(int action, MSElementCP, UInt32 filePos, DgnModelRefP)
{
    // The filter runs for each candidate the locate tries, so the log shows the order of
    // candidates as well as the answers.
    calls().push_back("filter " + std::to_string(filePos) + " action " + std::to_string(action));
    return filePos == 2 ? LOCATE_FILTER_Reject : LOCATE_FILTER_Neutral;
}

// 1000 UORs per master unit. Element 1: a line 0,0 to 10,0; 2 and 3: two
// lines over 20,0 to 30,0 (3 the second in file order); 4: a locked line
// 40,0 to 50,0; 5: a shape 60,0 to 70,10.
const char* const DESIGN =
    "dgnhost design file 1\n"
    "model 0 \"Default\" type=design 3d=1\n"
    "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0 annscale=1\n"
    "el 1 type=line start=0,0,0 end=10000,0,0\n"
    "el 2 type=line start=20000,0,0 end=30000,0,0\n"
    "el 3 type=line start=20000,0,0 end=30000,0,0\n"
    "el 4 type=line fl=0x1800 start=40000,0,0 end=50000,0,0\n"
    "el 5 type=shape pts=60000,0,0;70000,0,0;70000,10000,0;60000,0,0\n"
    "end\n";

class CommandStates : public ::testing::Test
{
protected:
    // Destroyed after TearDown, which has closed the resource file by then, so the folder can be
    // removed.
    testSupport::TempDir temp{"states"};
    RscFileHandle rsc = nullptr;

    void SetUp() override
    {
        calls().clear();
        dgnhost_resetState();
        dgnhost_resetLocate();
        dgnhost_resetOutput();
        dgnhost_clearInput();
        dgnhost_clearCommandQueue();
        // With one UOR per sub unit and 1000 sub units per master unit, a key-in's 1,2 reaches the
        // command functions as 1000,2000.
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, (temp / "states.dgn").u16string().c_str()), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Command names are looked up in list 1 and prompts in list 2. Number 7 is in both with
        // different text, so a mix-up of the lists would show; number 8 is in list 2 alone.
        std::ofstream(temp / "messages.rsc") << "messagelist 1\n"
                                                "    message 7 \"Place Thing\"\n"
                                                "end\n"
                                                "messagelist 2\n"
                                                "    message 7 \"Enter the thing's point\"\n"
                                                "    message 8 \"Identify the thing\"\n"
                                                "end\n";
        // The file stays open for the whole test, since messages are looked up when a command
        // starts or changes its prompt.
        ASSERT_EQ(mdlResource_openFile(&rsc, (temp / "messages.rsc").u16string().c_str(), RSC_READONLY), SUCCESS);
    }
    void TearDown() override
    {
        mdlResource_closeFile(rsc);
        dgnhost_resetState();
        dgnhost_resetLocate();
    }

    // Each key-in through the input queue; the result of the last one.
    int keyin(std::initializer_list<const char16_t*> keyins)
    {
        // The key-ins are queued together and processed in one go. Index -1 is the newest record,
        // so a failure of an earlier key-in does not show in the result; a test that passes
        // several has to check the calls too. The list must not be empty, or the record would be
        // none of this call's.
        for (const char16_t* k : keyins)
            mdlInput_sendKeyin(k, 0, INPUTQ_EOQ, nullptr);
        dgnhost_processInputQueue();
        return dgnhost_getInputRecord(-1)->result;
    }
    static std::string field(int f) { return utf8(dgnhost_getMessageField(f)); }
};

TEST_F(CommandStates, PrimitiveTakesDataPointsInMasterUnitsAndShowsItsMessages)
{
    mdlState_startPrimitive(dataPoint, reset, 7, 7);
    EXPECT_EQ(field(MSG_FIELD_Command), "Place Thing");
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Enter the thing's point");

    // The fields are x, y, z and view. An empty or absent coordinate is 0 and an absent view is 1,
    // so "xy=1.5,,3,2" gives 1500,0,3000 in view 2 and "XY=,,,4" gives the origin in view 4.
    EXPECT_EQ(keyin({u"XY=1,2", u"xy=1.5,,3,2", u"XY=,,,4"}), SUCCESS);
    EXPECT_EQ(calls(), (std::vector<std::string>{"data 1000,2000,0 v1", "data 1500,0,3000 v2", "data 0,0,0 v4"}));
    EXPECT_TRUE(dgnhost_getInputRecord(-1)->actedOn);

    calls().clear();
    EXPECT_EQ(keyin({u"RESET"}), SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{"reset"});
    // A command that has a reset function decides for itself what a reset means, so it stays
    // active.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Primitive);
}

TEST_F(CommandStates, RefusedInputIsRecordedAndReachesNoFunction)
{
    struct Case
    {
        const char16_t* keyin;
        bool primitive;  // a primitive is active (else the default command)
    };
    // The first two have no command to take them. Of the rest, some are malformed: a letter as
    // coordinate, a missing y, view 9, a fractional view, a mode that is no number. Others do not
    // fit the active command: a cursor without dynamics, or a pick when nothing is being located.
    const Case cases[] = {
        {u"XY=1,2", false},    {u"RESET", false},
        {u"XY=a,2", true},     {u"XY=1", true},
        {u"XY=1,2,3,9", true}, {u"XY=1,2,3,1.5", true},
        {u"CURSOR 1,2", true},  // no dynamics
        {u"PICK 1", true},     {u"CURSOR 1,2 MODE x", true},
    };
    for (const Case& c : cases) {
        calls().clear();
        // Starts every case from the default command, so one case's primitive cannot serve the
        // next.
        dgnhost_resetState();
        if (c.primitive)
            mdlState_startPrimitive(dataPoint, reset, 0, 0);
        EXPECT_EQ(keyin({c.keyin}), ERROR) << utf8(c.keyin);
        EXPECT_FALSE(dgnhost_getInputRecord(-1)->actedOn) << utf8(c.keyin);
        EXPECT_TRUE(calls().empty()) << utf8(c.keyin);
    }
    // Other words are not the host's: they go on to the command tables.
    EXPECT_NE(dgnhost_stateKeyin(u"XYZ 1,2", nullptr), 0);
    EXPECT_NE(dgnhost_stateKeyin(u"RESETTING", nullptr), 0);
    EXPECT_NE(dgnhost_stateKeyin(u"PICKER 1", nullptr), 0);
}

TEST_F(CommandStates, ResetWithoutFunctionStartsTheDefaultCommandAndClearsTheFields)
{
    mdlState_startPrimitive(dataPoint, nullptr, 7, 7);
    // Taken as a baseline, so the check below does not depend on how many default starts came
    // before.
    int defaults = dgnhost_defaultCommandCount();
    EXPECT_EQ(keyin({u"RESET"}), SUCCESS);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
    EXPECT_EQ(dgnhost_defaultCommandCount(), defaults + 1);
    EXPECT_EQ(field(MSG_FIELD_Command), "");
    EXPECT_EQ(field(MSG_FIELD_Prompt), "");
    // The primitive is gone, so its data-point function is no longer reached.
    EXPECT_EQ(keyin({u"XY=1,1"}), ERROR);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CommandStates, DynamicsAreCalledWithTheCursorAndDrawModeUntilAnotherCommandStarts)
{
    mdlState_startPrimitive(dataPoint, reset, 7, 7);
    // Has to follow the start, because starting a command drops the dynamics function set before.
    ASSERT_EQ(mdlState_setFunction(STATE_DYNAMICS, dynamics), SUCCESS);
    // A cursor key-in without a mode uses 3, the temporary draw; "mode 0" asks for the normal one.
    // The data point calls its own function and not the dynamics.
    EXPECT_EQ(keyin({u"CURSOR 1,2", u"cursor 3,4,0,2 mode 0", u"XY=5,6"}), SUCCESS);
    EXPECT_EQ(calls(), (std::vector<std::string>{"dynamics 1000,2000,0 v1 mode 3", "dynamics 3000,4000,0 v2 mode 0",
                                                 "data 5000,6000,0 v1"}));
    ASSERT_EQ(dgnhost_dynamicsCount(), 2);
    // Index -1 is the latest record and 0 the first, so the modes read here are in reverse order.
    EXPECT_EQ(dgnhost_getDynamicsRecord(-1)->drawMode, DRAW_MODE_Normal);
    EXPECT_EQ(dgnhost_getDynamicsRecord(0)->drawMode, DRAW_MODE_TempDraw);

    // A new start drops the dynamics; the function may be set again.
    mdlState_startPrimitive(dataPoint, reset, 7, 7);
    EXPECT_EQ(keyin({u"CURSOR 1,2"}), ERROR);
    EXPECT_EQ(mdlState_setFunction(STATE_DYNAMICS, dynamics), SUCCESS);
    EXPECT_EQ(mdlState_clearFunction(STATE_DYNAMICS), SUCCESS);
    EXPECT_EQ(keyin({u"CURSOR 1,2"}), ERROR);
    // The refused cursor key-ins added no record.
    EXPECT_EQ(dgnhost_dynamicsCount(), 2);
    // Kinds that do not fit the function's type, and the default command.
    EXPECT_EQ(mdlState_setFunction(STATE_RESET, dynamics), ERROR);
    EXPECT_EQ(mdlState_setFunction(STATE_DYNAMICS, reset), ERROR);
    mdlState_startDefaultCommand();
    EXPECT_EQ(mdlState_setFunction(STATE_DYNAMICS, dynamics), ERROR);
}

TEST_F(CommandStates, TheCleanUpRunsWhenTheCommandEndsAndCannotUndoTheNextStart)
{
    // The clean-up given here starts the default command itself, and the next start has to survive
    // that.
    mdlState_startModifyCommand(restart, acceptLocated, nullptr, cleanupToDefault, 7, 8, 1);
    // Ending the modify command runs its clean-up, which asks for the default command. The
    // primitive is still the current command afterwards and its prompt is shown, so the start in
    // progress wins. A single "cleanup" shows that the nested start does not run the clean-up
    // again.
    mdlState_startPrimitive(dataPoint, reset, 7, 7);
    EXPECT_EQ(calls(), std::vector<std::string>{"cleanup"});
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Primitive);
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Enter the thing's point");

    calls().clear();
    ASSERT_EQ(mdlState_setFunction(STATE_COMMAND_CLEANUP, cleanup), SUCCESS);
    mdlState_startDefaultCommand();
    // The clean-up went with the primitive at the first default start, so this second one has
    // nothing to run.
    mdlState_startDefaultCommand();
    EXPECT_EQ(calls(), std::vector<std::string>{"cleanup"});
}

TEST_F(CommandStates, OnePointModifyCommandAcceptsTheElementAtTheDataPoint)
{
    // The arguments are the restart, accept, dynamics and clean-up functions, then the command
    // name and prompt numbers and the number of points. With one point, the same data point
    // locates the element and accepts it.
    mdlState_startModifyCommand(restart, acceptLocated, nullptr, nullptr, 7, 8, 1);
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Identify the thing");
    // The point lies half a master unit off element 1 and still finds it. The accept function gets
    // the point as entered, 5000,500, not one moved onto the line.
    EXPECT_EQ(keyin({u"XY=5,0.5"}), SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{"accept 1 at 5000,500,0 v1 active"});
    // After the accept the command locates again; nothing is located now.
    EXPECT_FALSE(dgnhost_currentCommand().located);
    EXPECT_EQ(mdlLocate_getCurrentElement(nullptr, nullptr), ERROR);

    calls().clear();
    // x=15 is midway between the line ending at 10 and those starting at 20, five units from
    // either, so nothing is near enough.
    EXPECT_EQ(keyin({u"XY=15,0"}), ERROR);
    EXPECT_EQ(field(MSG_FIELD_Error), "Element not found");
    EXPECT_TRUE(calls().empty());
    // A reset with nothing located restarts the command.
    EXPECT_EQ(keyin({u"RESET"}), SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{"restart"});
}

// Three separate conditions decide whether an element can be located: its lock, the type mask and
// the filter. The steps build on the state left by those before, so their order matters.
TEST_F(CommandStates, LocateHonoursLockedElementsTheSearchMaskAndThePreLocateFilter)
{
    mdlState_startModifyCommand(restart, acceptLocated, nullptr, nullptr, 7, 8, 1);
    EXPECT_EQ(keyin({u"XY=45,0"}), ERROR);  // element 4 is locked
    mdlLocate_allowLocked();
    EXPECT_EQ(keyin({u"XY=45,0"}), SUCCESS);
    // Takes back the permission for locked elements. The pick below fails too, so naming an
    // element directly does not get round its lock.
    mdlLocate_normal();
    EXPECT_EQ(keyin({u"PICK 4"}), ERROR);

    // Lines only: the shape cannot be located; then shapes only.
    const int lines[] = {ELMTYPE_Line};
    ASSERT_EQ(mdlLocate_setElemSearchMask(1, lines), SUCCESS);
    // The point 65,5 lies on the shape's slanted edge from 70,10 back to 60,0, so the mask and not
    // the distance refuses it.
    EXPECT_EQ(keyin({u"XY=65,5"}), ERROR);
    const int shapes[] = {ELMTYPE_Shape};
    // A new mask replaces the old one and does not add to it: the line at 5,0 can no longer be
    // found below.
    ASSERT_EQ(mdlLocate_setElemSearchMask(1, shapes), SUCCESS);
    EXPECT_EQ(keyin({u"XY=65,5"}), SUCCESS);
    EXPECT_EQ(keyin({u"XY=5,0"}), ERROR);
    const int bad[] = {0};
    EXPECT_EQ(mdlLocate_setElemSearchMask(1, bad), ERROR);
    // No types means that nothing can be located, not that everything can. The call itself
    // succeeds.
    EXPECT_EQ(mdlLocate_setElemSearchMask(0, nullptr), SUCCESS);
    EXPECT_EQ(keyin({u"XY=65,5"}), ERROR);

    // The filter passes over element 2; its twin 3 is located instead.
    mdlLocate_init();
    // Set after the init, which would forget it, and which was needed to lift the empty mask from
    // above.
    mdlLocate_setPreLocateFunction(rejectSecond);
    calls().clear();
    EXPECT_EQ(keyin({u"XY=25,0"}), SUCCESS);
    // Candidates are tried in file order until one passes. Element 2 is rejected, 3 passes, and
    // the accept function is called once, with 3.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"filter 2 action 0", "filter 3 action 0", "accept 3 at 25000,0,0 v1 active"}));
    // init forgets the filter and the mask; locked elements stay refused.
    mdlLocate_init();
    calls().clear();
    // The error belongs to the second key-in, on the locked element. That the first one succeeded
    // shows in the calls, where element 2 is accepted without a filter line.
    EXPECT_EQ(keyin({u"XY=25,0", u"XY=45,0"}), ERROR);
    EXPECT_EQ(calls(), std::vector<std::string>{"accept 2 at 25000,0,0 v1 active"});
}

// With two points, the first data point or pick locates an element and the second accepts it. In
// between, dynamics run and a reset rejects.
TEST_F(CommandStates, TwoPointModifyCommandAwaitsTheAcceptAndResetRejects)
{
    mdlState_startModifyCommand(restart, acceptLocated, dynamics, nullptr, 7, 8, 2);
    EXPECT_EQ(keyin({u"CURSOR 1,0"}), ERROR);  // no dynamics before an element is located
    // This point just locates: no accept is logged, and the prompt changes to ask for the second
    // point.
    EXPECT_EQ(keyin({u"XY=5,0"}), SUCCESS);
    EXPECT_TRUE(dgnhost_currentCommand().located);
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Accept/Reject");
    EXPECT_EQ(keyin({u"CURSOR 8,0"}), SUCCESS);
    // The reset rejects the element: neither accept nor restart.
    EXPECT_EQ(keyin({u"RESET"}), SUCCESS);
    EXPECT_FALSE(dgnhost_currentCommand().located);
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Identify the thing");
    EXPECT_EQ(calls(), std::vector<std::string>{"dynamics 8000,0,0 v1 mode 3"});

    calls().clear();
    // The pick takes the place of the first data point. The accepting point need not lie on the
    // element: 100,100 is far from the shape, and its coordinates and view 3 are passed on as
    // entered.
    EXPECT_EQ(keyin({u"PICK 5", u"XY=100,100,0,3"}), SUCCESS);
    EXPECT_EQ(calls(), std::vector<std::string>{"accept 5 at 100000,100000,0 v3 active"});
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Identify the thing");
    // A restart of the current command forgets the located element.
    EXPECT_EQ(keyin({u"PICK 1"}), SUCCESS);
    mdlState_restartCurrentCommand();
    EXPECT_FALSE(dgnhost_currentCommand().located);
    // If the element were still located, this reset would just reject it. With nothing located it
    // goes to the restart function.
    EXPECT_EQ(keyin({u"RESET"}), SUCCESS);
    EXPECT_EQ(calls().back(), "restart");
}

TEST_F(CommandStates, MessagesComeFromTheListsOfTheOpenResourceFiles)
{
    // With a null handle, the message is looked up in the open resource files and not in a given
    // one.
    EXPECT_EQ(mdlOutput_rscPrintf(MSG_FIELD_Status, nullptr, 2, 8), SUCCESS);
    EXPECT_EQ(field(MSG_FIELD_Status), "Identify the thing");
    EXPECT_EQ(mdlOutput_rscPrintf(MSG_FIELD_Status, rsc, 1, 8), ERROR);  // list 1 has no 8
    // List 2 does hold message 8, so it is the field number 5 that is refused.
    EXPECT_EQ(mdlOutput_rscPrintf(5, rsc, 2, 8), ERROR);
    // The failed calls leave the earlier text in the field, whereas a command start empties a
    // field whose message is not found.
    EXPECT_EQ(field(MSG_FIELD_Status), "Identify the thing");
    // A number that no list holds leaves the field empty.
    mdlState_startPrimitive(dataPoint, reset, 99, 8);
    EXPECT_EQ(field(MSG_FIELD_Command), "");
    EXPECT_EQ(field(MSG_FIELD_Prompt), "Identify the thing");

    // Each text breaks one rule: message number 0, the same number twice, text without quotes, no
    // closing end, and a statement that is no message. A single bad statement refuses the whole
    // file.
    const char* const bad[] = {"messagelist 3\n    message 0 \"zero\"\nend\n",
                               "messagelist 3\n    message 1 \"a\"\n    message 1 \"b\"\nend\n",
                               "messagelist 3\n    message 1 unquoted\nend\n", "messagelist 3\n",
                               "messagelist 3\n    member \"x\"\nend\n"};
    for (const char* text : bad) {
        std::ofstream(temp / "bad.rsc") << text;
        RscFileHandle file = nullptr;
        EXPECT_EQ(mdlResource_openFile(&file, (temp / "bad.rsc").u16string().c_str(), RSC_READONLY), ERROR) << text;
    }
}

}  // namespace
