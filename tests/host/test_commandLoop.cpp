// The host's event hooks, tasks and unload command, command tables, the
// command loop, resource open modes and clipboard formats.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlNativeWindow.h"
#include "mdlNativeWindowDriver.h"
#include "mdlParams.h"
#include "mdlParse.h"
#include "mdlParseDriver.h"
#include "mdlRefFile.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "testSupport.h"

namespace {

// Hooks and command handlers are plain function pointers with no context argument, so what they
// see, and what the written hook is to answer, has to live in one shared object. Handlers and
// several hooks add to both lists, but some hooks add an event alone, so the two lists do not run
// in step.
struct Seen
{
    std::vector<std::string> events;
    std::vector<std::u16string> arguments;
    int elementAnswer = ELMWRITE_Unchanged;
    // Handed out by the written hook once and then forgotten. After that the test no longer frees
    // it.
    MSElementDescrP replacement = nullptr;
};
Seen& seen()
{
    static Seen s;
    return s;
}

// The path is stored as a string, so it must not be null; an event without a file has to pass an
// empty one.
void onNewFile(const WChar* path, int state)
{
    seen().events.push_back("newfile " + std::to_string(state));
    seen().arguments.push_back(path);
}
void onModelChanged(DgnModelRefP, int type) { seen().events.push_back("model " + std::to_string(type)); }
int onRefAttached(DgnModelRefP)
{
    seen().events.push_back("attached");
    return 0;
}
int onRefDetached(DgnModelRefP, const WChar* file)
{
    seen().events.push_back("detached");
    seen().arguments.push_back(file);
    return 0;
}
int onLock(int lock)
{
    seen().events.push_back("lock " + std::to_string(lock));
    return 0;
}
int onUnload(int reason)
{
    seen().events.push_back("unload " + std::to_string(reason));
    return 0;
}
// The replacement and the answer are set separately: the output pointer is written when a
// replacement waits, while the return value tells the host what to do with the append. Clearing
// the replacement keeps a second call from handing out the same descriptor again.
int onWritten(int kind, DgnModelRefP, UInt32, MSElementDescr*, MSElementDescr*, MSElementDescr** out)
{
    seen().events.push_back("written " + std::to_string(kind));
    if (seen().replacement)
        *out = seen().replacement;
    seen().replacement = nullptr;
    return seen().elementAnswer;
}
int handler(const WChar* unparsed)
{
    seen().events.push_back("handler");
    seen().arguments.push_back(unparsed);
    return 0;
}
// Queues a further command from inside a running one, so that the tests can see where it lands in
// the order.
int otherHandler(const WChar* unparsed)
{
    seen().events.push_back("other");
    seen().arguments.push_back(unparsed);
    // A command queued while one runs waits behind those already queued.
    mdlDialog_cmdNumberQueue(false, 0x03010000, u"queued by other", CMDQUEUE_ALL_TASKS);
    return 0;
}

// The host keeps its hooks, tasks, queues and open files outside this class, so they would carry
// over from test to test. The fixture clears them on both sides of every test.
class CommandLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replacing the whole object also puts the written hook's answer back to Unchanged.
        seen() = Seen();
        dgnhost_resetHooks();
        dgnhost_resetCommands();
        dgnhost_resetTasks();
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        dgnhost_closeAllResourceFiles();
        dgnhost_resetActiveModel();
        // Comes after the resets, which would drop the task again. Hooks and command numbers that
        // a test registers then belong to TRELVAMOND, as the unload test shows.
        dgnhost_loadTask(u"TRELVAMOND");
    }
    void TearDown() override
    {
        // Running SetUp again closes the resource files before the temporary folder goes, as
        // members are destroyed after TearDown. The refusals are lifted separately because a test
        // that stops at a failed ASSERT never reaches its own lines for that.
        SetUp();
        dgnhost_refuseResourceOpen(RSC_READONLY, false);
        dgnhost_refuseResourceOpen(RSC_READWRITE, false);
    }
    // A resource file with a command table, opened.
    RscFileHandle commandTable(const std::string& body)
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the file is opened. A named stream could still hold it in its buffer.
        std::ofstream(dir / "cmd.rsc") << body;
        RscFileHandle file = nullptr;
        // An ASSERT would not compile here, as it returns without a value from a function that
        // must give one. On failure the caller gets the handle as the open left it.
        EXPECT_EQ(mdlResource_openFile(&file, testSupport::wide((dir / "cmd.rsc").string()).c_str(), RSC_READONLY),
                  SUCCESS);
        return file;
    }
    void openPlan()
    {
        std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                               "level 64 \"Default\" code=0\nend\n";
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
                  SUCCESS);
    }
    testSupport::TempDir dir{"loop"};
};

// The handlers are registered in the published form of the number, while the table text below
// holds the plain one; both must name the same command. The null row ends the array, which is
// passed without a length.
const MdlCommandNumber TABLE[] = {
    {handler, mdlCommandNumber(0x03010000)},
    {otherHandler, mdlCommandNumber(0x03010200)},
    {nullptr, 0},
};
// The first command's words are the beginning of the second's, so a key-in for the longer one also
// fits the shorter one. This is what puts the longest-match rule to the test.
const char* const TABLE_TEXT = "commandtable TRELVAMOND\n"
                               "command 0x03010000 \"TRELVAMOND UNLOAD\"\n"
                               "command 0x03010200 \"TRELVAMOND UNLOAD OTHER\"\n"
                               "end\n";

TEST_F(CommandLoop, KeyinWordsRunTheirHandlerWithTheRestAsArgument)
{
    ASSERT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "TRELVAMOND"), SUCCESS);
    ASSERT_EQ(mdlSystem_registerCommandNumbers(TABLE), SUCCESS);
    // The closing null row is not counted.
    EXPECT_EQ(dgnhost_publishedCommandCount(), 2);

    // Case is ignored, a run of blanks separates words like one blank, and the blank at the end is
    // dropped. The first three words match the longer command, which leaves "some text" as its
    // argument.
    mdlInput_sendKeyin(u"trelvamond  Unload   other  some text ", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"trelvamond unload", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"trelvamond unloader", 0, INPUTQ_EOQ, nullptr);
    // The first key-in runs otherHandler, which queues command 0x03010000. That one waits until
    // the second key-in has run, so "queued by other" is the last argument although it was queued
    // during the first command.
    dgnhost_runQueues();
    // The longest match of whole words; "unloader" is no word of the table.
    EXPECT_EQ(seen().events, (std::vector<std::string>{"other", "handler", "handler"}));
    EXPECT_EQ(seen().arguments, (std::vector<std::u16string>{u"some text", u"", u"queued by other"}));
    // Index 2 is the third key-in. It was taken from the queue, hence processed, but no command
    // accepted it.
    const InputQueueRecord* unknown = dgnhost_getInputRecord(2);
    EXPECT_TRUE(unknown->processed);
    EXPECT_FALSE(unknown->actedOn);
}

TEST_F(CommandLoop, FullKeyinOfACommandComesFromTheTasksLoadedTable)
{
    ASSERT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "TRELVAMOND"), SUCCESS);
    WChar out[64] = {};
    // The number may come in plain or published form, and the task name in either case. Where no
    // words are found, the unparsed text comes back alone and the call still succeeds.
    struct Case
    {
        const WChar* task;
        UInt64 number;
        const WChar* unparsed;
        std::u16string expected;
    } cases[] = {
        {u"trelvamond", 0x03010200, u"some text", u"TRELVAMOND UNLOAD OTHER some text"},
        {u"TRELVAMOND", mdlCommandNumber(0x03010000), u"", u"TRELVAMOND UNLOAD"},
        {u"OTHER", 0x03010000, u"kept", u"kept"},         // another task's table is not read
        {u"TRELVAMOND", 0x03999999, u"alone", u"alone"},  // a number the table lacks
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mdlParse_reconstructFullKeyin(out, 64, c.task, c.number, c.unparsed), SUCCESS);
        EXPECT_EQ(std::u16string(out), c.expected) << testSupport::utf8(c.expected);
    }
    // Words the driver defined come before the table's.
    dgnhost_defineKeyinWords(u"TRELVAMOND", 0x03010000, u"DEFINED WORDS");
    // The size counts the closing null. "DEFINED WORDS x" is therefore cut to nine characters,
    // "DEFINED W", and the cut is not reported as an error.
    ASSERT_EQ(mdlParse_reconstructFullKeyin(out, 10, u"TRELVAMOND", 0x03010000, u"x"), SUCCESS);
    EXPECT_EQ(std::u16string(out), u"DEFINED W");
    // Words left defined would come before the table's in a later test.
    dgnhost_clearKeyinWords();
}

TEST_F(CommandLoop, QueuedCommandsRunFirstInFirstOutWithTheirArguments)
{
    ASSERT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "TRELVAMOND"), SUCCESS);
    ASSERT_EQ(mdlSystem_registerCommandNumbers(TABLE), SUCCESS);
    mdlDialog_cmdNumberQueue(false, 0x03010200, u"first", CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, 0x03010000, u"second", CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, 0x03999999, nullptr, CMDQUEUE_ALL_TASKS);
    // Four, not three: the count takes in the command that otherHandler queues while the loop
    // runs, and also the one that has no handler.
    EXPECT_EQ(dgnhost_runQueues(), 4);
    EXPECT_EQ(seen().arguments, (std::vector<std::u16string>{u"first", u"second", u"queued by other"}));
    ASSERT_EQ(dgnhost_commandRunCount(), 4);
    // The runs are 0x03010200, 0x03010000, 0x03999999 and then the command queued by otherHandler,
    // so index 2 is the number without a handler. It is recorded but does not stop the loop.
    EXPECT_FALSE(dgnhost_getCommandRun(2)->ran);  // no handler has that number
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

TEST_F(CommandLoop, ACommandQueuedInThePublishedFormReachesItsHandler)
{
    // Plug-in code mostly queues mdlCommandNumber(...): the number in the
    // upper half. The loop runs it as it runs the plain number.
    ASSERT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "TRELVAMOND"), SUCCESS);
    ASSERT_EQ(mdlSystem_registerCommandNumbers(TABLE), SUCCESS);
    mdlDialog_cmdNumberQueue(false, mdlCommandNumber(0x03010000), u"published", CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, 0x03010000, u"plain", CMDQUEUE_ALL_TASKS);
    EXPECT_EQ(dgnhost_runQueues(), 2);
    EXPECT_EQ(seen().events, (std::vector<std::string>{"handler", "handler"}));
    EXPECT_EQ(seen().arguments, (std::vector<std::u16string>{u"published", u"plain"}));
    ASSERT_EQ(dgnhost_commandRunCount(), 2);
    // The run record holds the plain number even though the published one was queued, so both
    // forms can be compared with the table's numbers.
    EXPECT_EQ(dgnhost_getCommandRun(0)->commandNumber, 0x03010000u);
    EXPECT_TRUE(dgnhost_getCommandRun(0)->ran);
}

TEST_F(CommandLoop, CommandTableStatementsThatAreNotUnderstoodRefuseTheFile)
{
    // Each text breaks one rule: a command without quoted words, the number 0, no closing end, a
    // table without a name, and a statement that does not belong in a table.
    for (const char* body :
         {"commandtable T\ncommand 0x0301 \n end\n", "commandtable T\ncommand 0 \"A\"\nend\n",
          "commandtable T\ncommand 0x0301 \"A\"\n", "commandtable\nend\n", "commandtable T\nitem PBtn 1\nend\n"}) {
        std::ofstream(dir / "bad.rsc") << body;
        RscFileHandle file = nullptr;
        EXPECT_EQ(mdlResource_openFile(&file, testSupport::wide((dir / "bad.rsc").string()).c_str(), RSC_READONLY),
                  ERROR)
            << body;
    }
    // This file is well formed and opens; the load fails because it holds no table of that name.
    EXPECT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "OTHER"), ERROR);
}

TEST_F(CommandLoop, ResourceOpenModesCanBeRefused)
{
    std::ofstream(dir / "app.rsc") << TABLE_TEXT;
    std::u16string path = testSupport::wide((dir / "app.rsc").string());
    RscFileHandle file = nullptr;
    // Refusal is set for each open mode by itself, so the same file can still be opened read-only
    // below.
    dgnhost_refuseResourceOpen(RSC_READWRITE, true);
    EXPECT_EQ(mdlResource_openFile(&file, path.c_str(), RSC_READWRITE), RSC_ERROR_AccessDenied);
    // A refused open leaves the handle null.
    EXPECT_EQ(file, nullptr);
    ASSERT_EQ(mdlResource_openFile(&file, path.c_str(), RSC_READONLY), SUCCESS);
    EXPECT_GT(mdlResource_getFileNumber(file), 0);
    dgnhost_refuseResourceOpen(RSC_READONLY, true);
    RscFileHandle second = nullptr;
    EXPECT_EQ(mdlResource_openFile(&second, path.c_str(), RSC_READONLY), RSC_ERROR_AccessDenied);
    dgnhost_refuseResourceOpen(RSC_READONLY, false);
    dgnhost_refuseResourceOpen(RSC_READWRITE, false);
    ASSERT_EQ(mdlResource_openFile(&second, path.c_str(), RSC_READWRITE), SUCCESS);
    // The first file is still open, so the second gets the next number.
    EXPECT_EQ(mdlResource_getFileNumber(second), mdlResource_getFileNumber(file) + 1);
    mdlResource_closeFile(second);
    // A closed handle can still be asked for its number and answers 0, which no open file has.
    EXPECT_EQ(mdlResource_getFileNumber(second), 0);
}

TEST_F(CommandLoop, AMadeResourceFileIsEmptyAndNeverMadeOverAnother)
{
    std::u16string path = testSupport::wide((dir / "own.rsc").string());
    dgnhost_refuseResourceOpen(RSC_READWRITE, true);
    EXPECT_EQ(mdlResource_createFile(path.c_str()), RSC_ERROR_AccessDenied);
    // The refusal comes before anything is written, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "own.rsc"));
    dgnhost_refuseResourceOpen(RSC_READWRITE, false);

    ASSERT_EQ(mdlResource_createFile(path.c_str()), SUCCESS);
    EXPECT_EQ(testSupport::readFile(dir / "own.rsc"), "");
    RscFileHandle file = nullptr;
    // An empty file counts as a resource file without contents, unlike the malformed texts, which
    // are refused.
    ASSERT_EQ(mdlResource_openFile(&file, path.c_str(), RSC_READWRITE), SUCCESS);
    mdlResource_closeFile(file);

    // Puts contents in place first, so that the refused create can be seen to leave them
    // untouched.
    std::ofstream(dir / "own.rsc") << TABLE_TEXT;
    EXPECT_EQ(mdlResource_createFile(path.c_str()), ERROR);
    EXPECT_EQ(testSupport::readFile(dir / "own.rsc"), TABLE_TEXT);
    // The folder "none" does not exist, and creating a file does not make it.
    EXPECT_EQ(mdlResource_createFile(testSupport::wide((dir / "none" / "own.rsc").string()).c_str()), ERROR);
    EXPECT_EQ(mdlResource_createFile(u""), ERROR);
    EXPECT_EQ(mdlResource_createFile(nullptr), ERROR);
}

TEST_F(CommandLoop, HostOperationsFireTheRegisteredHooks)
{
    // The cast to void* switches off the compiler's type check, so each function's signature has
    // to fit its hook kind by hand.
    mdlSystem_setFunction(SYSTEMHOOK_NewDesignFile, reinterpret_cast<void*>(onNewFile));
    mdlSystem_setFunction(SYSTEMHOOK_ModelChanged, reinterpret_cast<void*>(onModelChanged));
    mdlSystem_setFunction(SYSTEMHOOK_RefAttached, reinterpret_cast<void*>(onRefAttached));
    mdlSystem_setFunction(SYSTEMHOOK_RefDetached, reinterpret_cast<void*>(onRefDetached));
    mdlSystem_setFunction(SYSTEMHOOK_LockChanged, reinterpret_cast<void*>(onLock));
    openPlan();
    std::u16string plan = testSupport::wide((dir / "Plan.dgn.txt").string());
    DgnModelRefP attached = nullptr;
    // The plan is attached to itself, which is why the detach hook reports the same path as the
    // new-file hook.
    ASSERT_EQ(mdlRefFile_attach(&attached, mdlModelRef_getActive(), plan.c_str(), nullptr, nullptr, nullptr, 0),
              SUCCESS);
    ASSERT_EQ(mdlRefFile_detach(attached), SUCCESS);
    mdlParams_setLock(LOCK_AnnotationScale, 1);
    mdlParams_setLock(LOCK_AnnotationScale, 1);  // unchanged: no event
    // Opening fires the new-file hook twice, first with state 0 and an empty path, then with state
    // 1 and the plan's path, before the model change. Attaching and changing the model add no
    // argument, so the three arguments come from the two new-file calls and the detach.
    EXPECT_EQ(seen().events,
              (std::vector<std::string>{"newfile 0", "newfile 1", "model 5", "attached", "detached", "lock 20"}));
    EXPECT_EQ(seen().arguments, (std::vector<std::u16string>{u"", plan, plan}));
    // Puts the lock back. Left at 1, a later run's first change to 1 would be no change and fire
    // nothing. The hook is still registered, so this logs one more event after the checks.
    mdlParams_setLock(LOCK_AnnotationScale, 0);
}

TEST_F(CommandLoop, ElementWrittenHookMayCancelOrReplaceAnAppend)
{
    openPlan();
    mdlSystem_setFunction(SYSTEMHOOK_ElmDscrWritten, reinterpret_cast<void*>(onWritten));
    // Makes a new one-element descriptor, which the caller then owns.
    auto line = []() {
        MSElement el;
        mdlElement_init(&el, ELMTYPE_Line, false);
        MSElementDescrP d = nullptr;
        mdlElmdscr_new(&d, nullptr, &el);
        return d;
    };
    MSElementDescrP first = line();
    seen().elementAnswer = ELMWRITE_Cancelled;
    // Position 0 means nothing was written.
    EXPECT_EQ(mdlElmdscr_add(first), 0u);
    seen().elementAnswer = ELMWRITE_UseOutput;
    seen().replacement = line();
    UInt32 color = 9;
    // Colour 9 marks the replacement, so reading the element back tells whether it or the original
    // was stored.
    mdlElement_setSymbology(&seen().replacement->el, &color, nullptr, nullptr);
    // The cancelled add did not use up the descriptor, so the same one is offered again.
    UInt32 pos = mdlElmdscr_add(first);
    ASSERT_NE(pos, 0u);
    MSElement read;
    ASSERT_EQ(mdlElement_read(&read, mdlModelRef_getActive(), pos), SUCCESS);
    UInt32 readColor = 0;
    mdlElement_getSymbology(&readColor, nullptr, nullptr, &read);
    EXPECT_EQ(readColor, 9u);
    EXPECT_EQ(seen().events, (std::vector<std::string>{"written 1", "written 1"}));
    // Frees the original, which stays the test's own through both adds. The replacement was handed
    // over through the hook's output pointer.
    mdlElmdscr_freeAll(&first);
}

TEST_F(CommandLoop, UnloadCommandFiresTheUnloadHookAndDropsTheTask)
{
    ASSERT_EQ(mdlParse_loadCommandTable(commandTable(TABLE_TEXT), "TRELVAMOND"), SUCCESS);
    ASSERT_EQ(mdlSystem_registerCommandNumbers(TABLE), SUCCESS);
    mdlSystem_setFunction(SYSTEMHOOK_Unload, reinterpret_cast<void*>(onUnload));
    mdlSystem_setFunction(SYSTEMHOOK_LockChanged, reinterpret_cast<void*>(onLock));
    // Loaded after the hooks were registered, and unloaded first. The single event shows that the
    // hooks stay with TRELVAMOND and do not fire for this task.
    dgnhost_loadTask(u"Orvalith_PE");
    // Task names are matched without regard to case.
    mdlDialog_cmdNumberQueue(false, HOSTCMD_UnloadApplication, u"orvalith_pe", CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, HOSTCMD_UnloadApplication, u"TRELVAMOND", CMDQUEUE_ALL_TASKS);
    // Already in the queue when the loop starts, yet its task is gone by its turn, so the handler
    // is not called.
    mdlDialog_cmdNumberQueue(false, 0x03010000, u"never", CMDQUEUE_ALL_TASKS);
    dgnhost_runQueues();
    // The other task goes without a hook of its own; this one fires its
    // unload hook, and its queued command never reaches it.
    EXPECT_EQ(seen().events, (std::vector<std::string>{"unload 1"}));
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"Orvalith_PE"));
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
    EXPECT_EQ(dgnhost_registeredHookCount(), 0);
    EXPECT_EQ(dgnhost_publishedCommandCount(), 0);
    EXPECT_NE(dgnhost_runKeyinCommand(u"TRELVAMOND UNLOAD"), 0);
    // The result counts the hooks called; the lock hook registered above went with its task.
    EXPECT_EQ(dgnhost_fireLockChanged(3), 0);
    EXPECT_EQ(seen().events.size(), 1u);
}

TEST_F(CommandLoop, ScheduledUnloadIsFinishedWithoutFiringTheHookAgain)
{
    mdlSystem_setFunction(SYSTEMHOOK_Unload, reinterpret_cast<void*>(onUnload));
    // This just marks the task. The unload itself is done when the queues run, so the calling code
    // can still return.
    mdlSystem_scheduleUnload();
    EXPECT_TRUE(dgnhost_isUnloadScheduled());
    dgnhost_runQueues();
    EXPECT_TRUE(seen().events.empty());
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
    EXPECT_EQ(dgnhost_unloadedTaskCount(), 1);
}

TEST_F(CommandLoop, ClipboardFormatsAreRegisteredByName)
{
    UInt32 a = mdlClipboard_registerFormat(u"Trelvamond FTE Listbox");
    UInt32 b = mdlClipboard_registerFormat(u"Other");
    // Windows gives registered clipboard formats numbers from 0xC000 up, clear of its predefined
    // ones.
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(mdlClipboard_registerFormat(u"Trelvamond FTE Listbox"), a);
    // 0 stands for failure, as it does in the Windows call.
    EXPECT_EQ(mdlClipboard_registerFormat(u""), 0u);
    EXPECT_EQ(dgnhost_clipboardFormatName(b), u"Other");
}

}  // namespace
