/*
 * Runs the plug-in's start-up inside the test process and turns what it leaves behind into plain
 * lists that tests can compare. SetUp clears the settings, the configuration and the simulated
 * host before it loads the task, and only then can start call MdlMain. The log readers build on
 * each other: steps filters what section returns, and section filters logLines. They read the log
 * file anew on every call, so a result shows the state at that moment. TearDown unloads the
 * plug-in while its hooks are still registered, then clears the shared state for the next test.
 */
#include "shellSession.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "main.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlNativeWindow.h"
#include "mdlNativeWindowDriver.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "serverConfig.h"
#include "users.h"

void ShellSession::SetUp()
{
    // The record as a fresh process has it (the log's cached paths too).
    std::memset(static_cast<void*>(&gSettings), 0, sizeof gSettings);
    // Has to come before the define calls below, which it would otherwise wipe out.
    msCfgVar_reset();
    // The configuration's own resources (the V8i build numbers some words
    // of its command table differently).
    define("DGNHOST_RSCPATH", RESOURCES_DIR);
    // logLines reads General.log from this same folder, so the two must stay in step.
    define("TRELVAMOND_LOG_FILE_DIR", dir.str());
    // The per-user data folder of the session, whatever the environment holds.
    define("APPDATA", (dir / "appdata").string());
    dgnhost_resetHooks();
    dgnhost_resetCommands();
    dgnhost_resetTasks();
    dgnhost_resetNativeWindow();
    dgnhost_clearCommandQueue();
    dgnhost_clearInput();
    dgnhost_clearMessageBoxes();
    dgnhost_clearMessageBoxAnswers();
    dgnhost_closeAllResourceFiles();
    // Both refusals are switched off here and again in TearDown, so a test that makes resource
    // files fail to open doesn't affect the next one.
    dgnhost_refuseResourceOpen(RSC_READONLY, false);
    dgnhost_refuseResourceOpen(RSC_READWRITE, false);
    dgnhost_setProcessEndIntercepted(true);
    dgnhost_setInteractive(false);
    dgnhost_resetActiveModel();
    serverConfigHarness_setClientInstallAnswer(0);
    // Comes last, so the task is loaded into a host that has already been reset. TearDown asks for
    // it under the same name.
    dgnhost_loadTask(u"TRELVAMOND");
}

void ShellSession::TearDown()
{
    // The plug-in's heap data goes with its unload sequence.
    if (mdlSystem_isTaskLoaded(u"TRELVAMOND") && dgnhost_isHookRegistered(SYSTEMHOOK_Unload))
        dgnhost_unloadTask(u"TRELVAMOND", UNLOAD_REASON_Command);
    dgnhost_refuseResourceOpen(RSC_READONLY, false);
    dgnhost_refuseResourceOpen(RSC_READWRITE, false);
    // Must follow the unload above, which depends on the registered unload hook. A test that never
    // got as far as registering it skips the unload.
    dgnhost_resetHooks();
    dgnhost_resetCommands();
    dgnhost_resetTasks();
    dgnhost_clearCommandQueue();
    dgnhost_clearInput();
    dgnhost_closeAllResourceFiles();
    msCfgVar_reset();
    // Zeroing drops any pointers the record still holds, so it has to wait until the unload is
    // done.
    std::memset(static_cast<void*>(&gSettings), 0, sizeof gSettings);
}

void ShellSession::define(const char* name, const std::string& value)
{
    // A failed ASSERT leaves only this function. The caller carries on with its next line, though
    // the test counts as failed.
    ASSERT_EQ(msCfgVar_define(testSupport::wide(name).c_str(), testSupport::wide(value).c_str(), CFGLEVEL_System),
              SUCCESS);
}

void ShellSession::start(const std::vector<std::string>& args)
{
    // Owns writable copies of the arguments. The argv pointers lead into these strings, so the
    // vector must not change or go away before MdlMain returns.
    std::vector<std::string> all{PLUGIN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // The closing null pointer is not part of the count: one argument gives argc 2 and three
    // entries in argv.
    argv.push_back(nullptr);
    EXPECT_EQ(MdlMain(static_cast<int>(all.size()), argv.data()), 0);
}

void ShellSession::runQueues() { dgnhost_runQueues(); }

std::vector<std::string> ShellSession::logLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(testSupport::readFile(dir / "General.log"));
    std::string line;
    while (std::getline(in, line)) {
        // Cuts after the first "> ", so "10:15> ready" becomes "ready". A line without that mark
        // is kept whole.
        size_t mark = line.find("> ");
        lines.push_back(mark == std::string::npos ? line : line.substr(mark + 2));
    }
    return lines;
}

std::vector<std::string> ShellSession::section(const std::string& name) const
{
    // Sections nest: a line belongs to the innermost open one.
    std::vector<std::string> lines = logLines(), out, open;
    const std::string begin = "***** Begin log '", end = "***** End log '";
    for (const std::string& line : lines) {
        // The name is what remains after the opening text and the last 7 characters, the length of
        // "' *****". With the name Main the line has 17 + 4 + 7 = 28 characters, and 28 - 17 - 7
        // leaves 4. An end line closes the innermost section without comparing names. Empty lines
        // and lines that start with "*** " are left out.
        if (line.rfind(begin, 0) == 0)
            open.push_back(line.substr(begin.size(), line.size() - begin.size() - 7));
        else if (line.rfind(end, 0) == 0 && !open.empty())
            open.pop_back();
        else if (!open.empty() && open.back() == name && !line.empty() && line.rfind("*** ", 0) != 0)
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> ShellSession::steps() const
{
    std::vector<std::string> out;
    int expected = 1;
    for (const std::string& line : section("Trelvamond Startup Log")) {
        // Only lines with nothing but digits before the first ") " count. In "3) Ready" the first
        // other character is the parenthesis itself, at 1; in "a) Ready" it is at 0, so the line
        // is skipped.
        size_t paren = line.find(") ");
        if (paren == std::string::npos || paren == 0 || line.find_first_not_of("0123456789") != paren)
            continue;
        // The expected number goes up by one whatever the line says, so after a gap the later
        // lines fail too: with 1, 2, 4, 5 both 4 and 5 are reported.
        EXPECT_EQ(std::stoi(line.substr(0, paren)), expected) << line;
        ++expected;
        out.push_back(line.substr(paren + 2));
    }
    return out;
}

std::vector<std::pair<unsigned, std::string>> ShellSession::queued() const
{
    std::vector<std::pair<unsigned, std::string>> out;
    // Reads the records by index and leaves them in the queue, so tests can call this repeatedly
    // and still run the commands with runQueues.
    for (int i = 0; i < dgnhost_commandQueueCount(); ++i) {
        const CommandQueueRecord* r = dgnhost_getQueuedCommand(i);
        out.emplace_back(static_cast<unsigned>(r->commandNumber), testSupport::utf8(r->argument));
    }
    return out;
}

bool ShellSession::isQueued(unsigned command) const
{
    // Looks at the number alone and ignores the argument; with an empty queue the answer is false.
    auto q = queued();
    return std::any_of(q.begin(), q.end(), [command](const auto& c) { return c.first == command; });
}

bool hasLine(const std::vector<std::string>& lines, const std::string& text)
{
    // The whole line has to match, so text that is only part of a line is not found.
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
