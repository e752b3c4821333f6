// A tag definition's type and default value: read from the file, stored
// again, and kept in the file's text form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlModelRef.h"
#include "mdlTag.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {
using testSupport::utf8;

// Reads, changes and dumps tag definitions to show that type and default value stay with their
// tag. The fixture writes a small design file with one tag set, opens it before each test and
// keeps the active model, against which the lookups run. A change is made by fetching a copy,
// editing it and storing it back under the set's name. The result is then judged twice, by a fresh
// lookup and by the text dump of the file.
struct TagDefinitions : ::testing::Test
{
    testSupport::TempDir temp{"tagDefinitions"};
    DgnModelRefP model = nullptr;

    void SetUp() override
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is opened. Width has a type number and a default, Glazing has neither.
        std::ofstream(temp / "doors.dgn.txt")
            << "dgnhost design file 1\n"
               "file kind=design p.tagset.1=\"Window\" p.tagset.1.tags=\"Width:4,Glazing\" "
               "p.tagset.1.default.Width=\"1.5\"\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "end\n";
        // A fatal failure in SetUp keeps the test body from running, so no test works on the null
        // model.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "doors.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
    DgnTagDefinition definition(const char16_t* tag)
    {
        DgnTagDefinition def{};
        EXPECT_EQ(mdlTag_getTagDef(&def, u"Window", tag, model), SUCCESS);
        return def;
    }
};

TEST_F(TagDefinitions, TheDefaultValueIsReadWithTheDefinition)
{
    EXPECT_EQ(definition(u"Width").type, TAGVALUE_Double);
    EXPECT_EQ(std::u16string(definition(u"Width").defaultValue), u"1.5");
    EXPECT_EQ(std::u16string(definition(u"Glazing").defaultValue), u"");
    DgnTagDefinition* defs = nullptr;
    int count = 0;
    ASSERT_EQ(mdlTag_getSetDef(&defs, &count, u"Window", model), SUCCESS);
    // Guards the index below. Tags come in the order of the file's list, so Width is element 0.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::u16string(defs[0].defaultValue), u"1.5");
    mdlTag_freeSetDef(&defs);
}

TEST_F(TagDefinitions, StoringADefinitionKeepsItsTypeAndDefault)
{
    DgnTagDefinition glazing = definition(u"Glazing");
    // The file gave Glazing no type; Long appears in the dump as the 3 of "Glazing:3".
    glazing.type = TAGVALUE_Long;
    std::u16string value = u"2";
    std::copy(value.begin(), value.end(), glazing.defaultValue);
    ASSERT_EQ(mdlTag_setTagDef(&glazing, u"Window", model), SUCCESS);
    EXPECT_EQ(definition(u"Glazing").type, TAGVALUE_Long);
    EXPECT_EQ(std::u16string(definition(u"Glazing").defaultValue), u"2");
    // The other tag keeps its own.
    EXPECT_EQ(std::u16string(definition(u"Width").defaultValue), u"1.5");
    std::string dump = utf8(dgnhost_dumpMasterFile().c_str());
    EXPECT_NE(dump.find("p.tagset.1.tags=\"Width:4,Glazing:3\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("p.tagset.1.default.Glazing=\"2\""), std::string::npos) << dump;

    DgnTagDefinition missing{};
    std::u16string name = u"Frame";
    // The copy brings no terminator; the zeroed struct supplies it.
    std::copy(name.begin(), name.end(), missing.name);
    EXPECT_EQ(mdlTag_setTagDef(&missing, u"Window", model), ERROR);
    // This definition was stored successfully above, so only the unknown set name can cause the
    // refusal.
    EXPECT_EQ(mdlTag_setTagDef(&glazing, u"Door", model), ERROR);
}

}  // namespace
