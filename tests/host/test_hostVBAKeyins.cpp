// The stand-in host's VBA registry, synchronous key-ins that a registered
// command answers through a configuration variable, and shortened paths.
#include <gtest/gtest.h>

#include <string>

#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemCfg.h"
#include "mdlVBA.h"
#include "mdlVBADriver.h"
#include "msCfgVar.h"

namespace {

// Drives the host's VBA registry and key-in queue and checks how long paths are shortened. The
// queue, its handler and the registry outlive a test, so the fixture clears them before and after
// each one; the variable ANSWER is deleted afterwards. The main path runs from a registered
// callback through a synchronised key-in to a configuration variable that the caller reads back.
// For that the macro has to be registered and its project loaded before the key-in is sent.
struct HostVBAKeyins : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_clearInput();
        dgnhost_setKeyinHandler(nullptr, nullptr);
        dgnhost_resetVBA();
    }
    void TearDown() override
    {
        dgnhost_clearInput();
        dgnhost_setKeyinHandler(nullptr, nullptr);
        dgnhost_resetVBA();
        mdlSystem_deleteCfgVar(u"ANSWER");
    }
};

TEST_F(HostVBAKeyins, ProjectsLoadByNameAndEveryCallIsRecorded)
{
    dgnhost_registerVBAProject(u"Checks");
    EXPECT_EQ(mdlVBA_loadProject(u"checks"), SUCCESS);
    EXPECT_TRUE(mdlVBA_isProjectLoaded(u"CHECKS"));
    EXPECT_EQ(mdlVBA_loadProject(u"Missing"), VBA_ERROR_NoSuchProject);
    EXPECT_EQ(mdlVBA_unloadProject(u"Checks"), SUCCESS);
    EXPECT_FALSE(mdlVBA_isProjectLoaded(u"Checks"));
    // Two loads and one unload make three events; the queries with mdlVBA_isProjectLoaded leave
    // none. A failed load is recorded too, and the name is kept as the caller wrote it, "checks",
    // not as it was registered.
    const std::vector<VBAProjectEvent>& events = dgnhost_vbaProjectEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].project, u"checks");
    EXPECT_TRUE(events[0].load);
    EXPECT_EQ(events[1].result, VBA_ERROR_NoSuchProject);
    EXPECT_FALSE(events[2].load);
}

TEST_F(HostVBAKeyins, MacroSpecificationsSplitIntoTheirParts)
{
    const struct
    {
        const char16_t* text;
        const char16_t *project, *module, *macro, *arguments;
    } cases[] = {
        {u"[Checks]Sheets.Count a b ", u"Checks", u"Sheets", u"Count", u"a b"},
        {u"Sheets.Count", u"", u"Sheets", u"Count", u""},
        {u"Count  x", u"", u"", u"Count", u"x"},
    };
    // A part that the text leaves out comes back empty, not as an error. Blanks around the
    // arguments are dropped: "a b " gives "a b", and both blanks in "Count  x" go.
    for (const auto& c : cases) {
        WString project, module, macro, arguments;
        ASSERT_EQ(mdlVBA_parseMacroSpecification(&project, &module, &macro, &arguments, c.text), SUCCESS);
        EXPECT_EQ(project, c.project);
        EXPECT_EQ(module, c.module);
        EXPECT_EQ(macro, c.macro);
        EXPECT_EQ(arguments, c.arguments);
    }
    EXPECT_EQ(mdlVBA_parseMacroSpecification(nullptr, nullptr, nullptr, nullptr, u"[Open"), ERROR);
    EXPECT_EQ(mdlVBA_parseMacroSpecification(nullptr, nullptr, nullptr, nullptr, u"  "), ERROR);
}

// A synchronised key-in has run when the call returns: a macro of a loaded
// project defines the variable its argument names, and the caller reads it
// at once. Plain key-ins wait for the queue.
TEST_F(HostVBAKeyins, SynchronisedMacroKeyinAnswersBeforeTheCallReturns)
{
    dgnhost_registerVBAMacro(u"Checks", u"Sheets", u"Count", [](const WString& arguments) {
        return mdlSystem_defineCfgVar(arguments.c_str(), u"12abc", CFGLEVEL_User);
    });
    ASSERT_EQ(mdlVBA_loadProject(u"Checks"), SUCCESS);
    // This key-in is sent first and becomes record 0. It is still pending after the synchronised
    // one has run, which shows that the second call does not work off the queue ahead of it.
    mdlInput_sendKeyin(u"vba run [Checks]Sheets.Count LATER", 0, INPUTQ_EOQ, nullptr);
    ASSERT_EQ(mdlInput_sendSynchronizedKeyin(u"vba run [Checks]Sheets.Count ANSWER", 0, INPUTQ_EOQ, nullptr), SUCCESS);
    WString value;
    ASSERT_EQ(mdlSystem_getCfgVar(&value, u"ANSWER"), SUCCESS);
    EXPECT_EQ(value, u"12abc");
    EXPECT_EQ(dgnhost_pendingKeyins(), 1);
    ASSERT_EQ(dgnhost_inputRecordCount(), 2);
    EXPECT_FALSE(dgnhost_getInputRecord(0)->processed);
    EXPECT_TRUE(dgnhost_getInputRecord(1)->processed);
    EXPECT_TRUE(dgnhost_getInputRecord(1)->actedOn);
    // A project that is not loaded runs nothing.
    mdlVBA_unloadProject(u"Checks");
    mdlInput_sendSynchronizedKeyin(u"vba run Sheets.Count OTHER", 0, INPUTQ_EOQ, nullptr);
    // Index -1 reads the latest record. The key-in names no project, so with Checks unloaded the
    // result is a missing macro, not a missing project.
    EXPECT_EQ(dgnhost_getInputRecord(-1)->result, VBA_ERROR_NoSuchMacro);
    EXPECT_FALSE(dgnhost_getInputRecord(-1)->actedOn);
    // TearDown deletes ANSWER but not LATER, so LATER is removed here in case the queued key-in
    // ran after all.
    mdlSystem_deleteCfgVar(u"LATER");
}

TEST_F(HostVBAKeyins, CompactPathKeepsHeadAndTail)
{
    const struct
    {
        const char16_t* path;
        int limit;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\Work\\A.dgn", 32, u"C:\\Work\\A.dgn"},
        {u"C:\\Projects\\Roads\\North\\Sheets\\Drainage\\A.dgn", 32, u"C:\\...\\Sheets\\Drainage\\A.dgn"},
        {u"/home/user/projects/roads/north/sheets/A.dgn", 32, u"/home/.../north/sheets/A.dgn"},
        {u"C:\\Work\\Drawings\\A-long-design-name.dgn", 28, u"...\\A-long-design-name.dgn"},
        {u"C:\\Work\\A-very-long-design-file-name-indeed-and-more.dgn", 32, u"...file-name-indeed-and-more.dgn"},
    };
    // Whole folders are kept from the end while they fit. In the second row
    // "C:\...\Sheets\Drainage\A.dgn" has 28 characters, and "\North" would make 34, over the limit
    // of 32. In the fourth the head goes as well, since "C:\" would bring 26 characters to 29 with
    // a limit of 28. In the last the file name itself is cut from the front, to exactly 32 with
    // the dots.
    for (const auto& c : cases) {
        WString out;
        ASSERT_EQ(mdlFile_compactPath(&out, c.path, c.limit), SUCCESS);
        EXPECT_EQ(out, c.expected) << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
        EXPECT_LE(out.size(), static_cast<size_t>(c.limit));
    }
    WString out;
    EXPECT_EQ(mdlFile_compactPath(&out, nullptr, 32), ERROR);
}

}  // namespace
