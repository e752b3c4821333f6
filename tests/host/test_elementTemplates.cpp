// Element templates kept in design files and DGN libraries: the text form's
// "template" and "tparam" lines, the container's stream, the look-up of a
// file that is open and of one on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlDgnLib.h"
#include "mdlElementTemplate.h"
#include "mdlElementTemplateDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

using testSupport::readFile;
using testSupport::utf8;

// The tests write a small design file as text, read its templates back through
// mdlElementTemplate_getTree and compare the tree, flattened by describe, with one expected
// string. HEADER, TEMPLATES and MODELS are joined in that order to make the file, and the same
// pieces serve as the expected dump, so an edit to them changes both the input and the comparison.
// The fixture clears the host's added templates before and after each test and resets the active
// model afterwards, because nodes added or files opened by one test would otherwise reach the
// next.
const std::string HEADER = "dgnhost design file 1\n"
                           "file kind=dgnlib created=1700000000000 saved=1700000100000 nextid=1 default=0\n";
// The values cover what a round trip could lose: quotes inside a name, two entries of the same
// kind 0 that must stay apart and in order, an empty text, fractions, and an override word that is
// not zero.
const std::string TEMPLATES = "template 10 \"Roads\" parent=0 group=1 default=1\n"
                              "template 11 \"Kerb \\\"A\\\"\" parent=10 group=0 default=0\n"
                              "tparam 11 kind=0 text=\"EDGE\" number=0 values=0,0,0,0 overrides=0\n"
                              "tparam 11 kind=0 text=\"EDGE2\" number=0 values=0,0,0,0 overrides=0\n"
                              "tparam 11 kind=1 text=\"\" number=3 values=0,0,0,0 overrides=0\n"
                              "tparam 11 kind=17 text=\"Arial\" number=0 values=2.5,3,0.5,12 overrides=23\n";
// The dump is compared with this text byte for byte, so it must keep the very form and field order
// that the host writes.
const std::string MODELS = "model 0 \"Default\" type=design 3d=0 eof=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                           "origin=0,0,0 annscale=1\n"
                           "end\n";

// The tree as text: one line per node, its parameters' entries after it.
std::string describe(const std::vector<ElementTemplateNode>* tree)
{
    // A null tree becomes a text of its own, so a failed look-up shows as a plain mismatch and
    // differs from an empty tree, which gives an empty string.
    if (!tree)
        return "<none>";
    std::string out;
    for (const ElementTemplateNode& n : *tree) {
        // The parent follows the id after "<": template 11 under template 10 begins "11<10", and a
        // root has parent 0.
        out += std::to_string(n.id) + "<" + std::to_string(n.parentId) + " " + utf8(n.name) +
               (n.allowsChildren ? " group" : "") + (n.hasDefaultInstance ? " default" : "") + "\n";
        for (const ElementTemplateParam& p : n.params)
            for (const ElementTemplateEntry& e : p.entries) {
                char values[128];
                // %g drops trailing zeros, so 2.5,3,0.5,12 comes out as it was written; four such
                // numbers fit easily in 128 characters.
                std::snprintf(values, sizeof values, "%g,%g,%g,%g", e.values[0], e.values[1], e.values[2], e.values[3]);
                out += "  " + std::to_string(p.kind) + ": " + utf8(e.text) + " " + std::to_string(e.number) + " " +
                       values + " " + std::to_string(e.overrides) + "\n";
            }
    }
    return out;
}

// The entry of kind 1 has two blanks after its colon because its empty text stands between them.
const std::string EXPECTED = "10<0 Roads group default\n"
                             "11<10 Kerb \"A\"\n"
                             "  0: EDGE 0 0,0,0,0 0\n"
                             "  0: EDGE2 0 0,0,0,0 0\n"
                             "  1:  3 0,0,0,0 0\n"
                             "  17: Arial 0 2.5,3,0.5,12 23\n";

class ElementTemplates : public ::testing::Test
{
protected:
    // Must be declared before the two paths below, whose initialisers use it.
    testSupport::TempDir temp{"templates"};
    std::u16string text = (temp / "std.dgnlib.txt").u16string();
    std::u16string container = (temp / "std.dgnlib").u16string();
    void SetUp() override
    {
        dgnhost_clearElementTemplates();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test reads the file.
        std::ofstream(temp / "std.dgnlib.txt", std::ios::binary) << HEADER << TEMPLATES << MODELS;
    }
    void TearDown() override
    {
        dgnhost_clearElementTemplates();
        dgnhost_resetActiveModel();
    }
};

TEST_F(ElementTemplates, TextAndContainerKeepTheTreeAndReadBackTheSame)
{
    EXPECT_EQ(EXPECTED, describe(mdlElementTemplate_getTree(text.c_str())));
    ASSERT_EQ(SUCCESS, dgnhost_convertDesignFile(text.c_str(), container.c_str(), DGNFILE_FORMAT_Container))
        << utf8(dgnhost_lastFileError());
    EXPECT_EQ(EXPECTED, describe(mdlElementTemplate_getTree(container.c_str())));
    // The container's templates come back into the text form as written.
    WString dumped;
    ASSERT_EQ(SUCCESS, dgnhost_dumpDesignFile(&dumped, container.c_str()));
    EXPECT_EQ(HEADER + TEMPLATES + MODELS, utf8(dumped));
}

TEST_F(ElementTemplates, AFileWithoutTemplatesHasNone)
{
    std::ofstream(temp / "plain.dgn", std::ios::binary) << HEADER << MODELS;
    std::u16string plain = (temp / "plain.dgn").u16string();
    // No template lines gives a null tree, not an empty one; a missing file gives the same answer,
    // so null alone does not tell the two apart.
    EXPECT_EQ(nullptr, mdlElementTemplate_getTree(plain.c_str()));
    std::u16string plainContainer = (temp / "plain.cont.dgn").u16string();
    ASSERT_EQ(SUCCESS, dgnhost_convertDesignFile(plain.c_str(), plainContainer.c_str(), DGNFILE_FORMAT_Container));
    EXPECT_EQ(nullptr, mdlElementTemplate_getTree(plainContainer.c_str()));
    EXPECT_EQ(nullptr, mdlElementTemplate_getTree((temp / "missing.dgnlib").u16string().c_str()));
}

TEST_F(ElementTemplates, BadLinesAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* lines;
        const char* reason;
    };
    const Case cases[] = {
        {"tparam 5 kind=0 text=\"X\"\n", "line 3: tparam of template 5, which no template line gave before"},
        {"template 5 \"A\"\ntemplate 5 \"B\"\n", "line 4: template id 5 is used twice"},
        {"template 0 \"A\"\n", "line 3: a template line begins with the template's id (not 0) and its quoted name"},
        {"template 5 \"A\"\ntparam 5 text=\"X\"\n", "line 4: a tparam line needs its kind"},
        {"template 5 \"A\" group=2\n", "line 3: unknown or bad template field 'group'"},
        {"template 5 \"A\"\ntparam 5 kind=0 values=1,2\n", "line 4: unknown or bad tparam field 'values'"},
    };
    for (const Case& c : cases) {
        std::ofstream(temp / "bad.dgnlib", std::ios::binary) << HEADER << c.lines << MODELS;
        std::u16string bad = (temp / "bad.dgnlib").u16string();
        EXPECT_EQ(ERROR, dgnhost_openDesignFile(bad.c_str(), nullptr, true)) << c.lines;
        // The message may say more than the reason, so only its presence is checked.
        EXPECT_NE(std::string::npos, utf8(dgnhost_lastFileError()).find(c.reason))
            << c.lines << utf8(dgnhost_lastFileError());
        // Templates read before the bad line do not survive either: template 5 "A" is well formed
        // in the second case, yet no tree is given.
        EXPECT_EQ(nullptr, mdlElementTemplate_getTree(bad.c_str())) << c.lines;
    }
}

TEST_F(ElementTemplates, TemplatesAddedToAnOpenFileAreSavedWithIt)
{
    ASSERT_EQ(SUCCESS, dgnhost_convertDesignFile(text.c_str(), container.c_str(), DGNFILE_FORMAT_Container));
    ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(container.c_str(), nullptr, false)) << utf8(dgnhost_lastFileError());
    ElementTemplateNode walls;
    walls.id = 12;
    walls.parentId = 10;
    walls.name = u"Walls";
    // The entry's members are text, number, values and overrides, so this weight of 4 is described
    // as "2:  4 0,0,0,0 0".
    walls.params = {ElementTemplateParam{TEMPLATEPARAM_Weight, {ElementTemplateEntry{u"", 4, {0, 0, 0, 0}, 0}}}};
    dgnhost_addElementTemplate(container.c_str(), walls);
    // The open file answers with the node added.
    EXPECT_EQ(EXPECTED + "12<10 Walls default\n  2:  4 0,0,0,0 0\n",
              describe(mdlElementTemplate_getTree(container.c_str())));
    ASSERT_EQ(SUCCESS, dgnhost_saveDesignFile(container.c_str(), DGNFILE_FORMAT_Container));
    // Leaves the open file, so that the next look-up has to find the added node in what was saved.
    dgnhost_resetActiveModel();
    EXPECT_EQ(EXPECTED + "12<10 Walls default\n  2:  4 0,0,0,0 0\n",
              describe(mdlElementTemplate_getTree(container.c_str())));
}

// A library that the library walks keep read is not an open file for the
// templates: the nodes added for it while nobody held it still follow its
// own.
TEST_F(ElementTemplates, NodesAddedForALibraryStayAfterALibraryWalk)
{
    ElementTemplateNode walls;
    walls.id = 12;
    walls.parentId = 10;
    walls.name = u"Walls";
    dgnhost_addElementTemplate(text.c_str(), walls);
    ASSERT_EQ(SUCCESS, mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", text.c_str(), CFGLEVEL_User));
    // Counts the libraries handed over with a file. It must reach 1, or the walk never read this
    // library and the last check would show nothing.
    int walked = 0;
    mdlDgnLib_iterate(
        DGNLIB_ITERATE_General,
        [](DgnFile* file, const WChar*, void* count) {
            *static_cast<int*>(count) += file != nullptr;
            return 0;
        },
        &walked);
    // Removed before the checks so that later library walks do not find this test's file.
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
    EXPECT_EQ(walked, 1);
    EXPECT_EQ(EXPECTED + "12<10 Walls default\n", describe(mdlElementTemplate_getTree(text.c_str())));
}

}  // namespace
