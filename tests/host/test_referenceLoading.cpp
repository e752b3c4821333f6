// References as the certification walk meets them: elements read into the
// master's coordinates through every attachment's transform, and references
// that are not displayed, attached without their models until asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testSupport.h"

#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlRefFile.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {
using testSupport::utf8;

struct References : ::testing::Test
{
    testSupport::TempDir temp{"referenceLoading"};

    void TearDown() override { dgnhost_resetActiveModel(); }

    // The master with the attachment lines given; walls.dgn.txt holds one
    // line from 0,0,0 to 100,50,0 in the same units as the master.
    void load(const std::string& refs)
    {
        std::ofstream(temp / "walls.dgn.txt") << "dgnhost design file 1\n"
                                                 "model 0 \"Default\" type=design 3d=1\n"
                                                 "el 1 type=line start=0,0,0 end=100,50,0\n"
                                                 "end\n";
        std::string main = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n" + refs + "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(main.c_str(), (temp / "main.dgn.txt").u16string().c_str()), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
    // The direct references as the iterator lists them.
    static std::vector<DgnModelRef*> references()
    {
        ModelRefIterator* it = nullptr;
        EXPECT_EQ(mdlModelRefIterator_create(&it, mdlModelRef_getActive(), MRITERATE_PrimaryChildRefs, -1), SUCCESS);
        std::vector<DgnModelRef*> out;
        for (DgnModelRef* r = mdlModelRefIterator_getFirst(it); r; r = mdlModelRefIterator_getNext(it))
            out.push_back(r);
        mdlModelRefIterator_free(&it);
        return out;
    }
};

TEST_F(References, ReadToMasterTakesEveryAttachmentThroughItsTransform)
{
    struct Case
    {
        const char* attachment;
        double endX, endY, lowX;  // of the line read into the master
    };
    const Case cases[] = {
        {"", 100, 50, 0},                        // coincident: as stored
        {" dx=5000 dy=-200", 5100, -150, 5000},  // scale 1, displaced
        {" scale=2 dx=1000", 1050, 25, 1000},    // halved, then displaced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        load(std::string("ref number=1 file=\"walls.dgn.txt\"") + c.attachment + "\n");
        std::vector<DgnModelRef*> refs = references();
        ASSERT_EQ(refs.size(), 1u);
        MSElementDescr* d = nullptr;
        ASSERT_NE(mdlElmdscr_readToMaster(&d, 1, refs[0], 0, nullptr), 0u);
        EXPECT_DOUBLE_EQ(d->el.line3d.end.x, c.endX);
        EXPECT_DOUBLE_EQ(d->el.line3d.end.y, c.endY);
        EXPECT_DOUBLE_EQ(d->el.hdr.dhdr.range.lowX, c.lowX);
        mdlElmdscr_freeAll(&d);
        // The reference's own coordinates are unchanged.
        ASSERT_NE(mdlElmdscr_read(&d, 1, refs[0], 0, nullptr), 0u);
        EXPECT_DOUBLE_EQ(d->el.line3d.end.x, 100.0);
        mdlElmdscr_freeAll(&d);
    }
}

TEST_F(References, AnUndisplayedReferenceIsLoadedOnlyWhenAskedOrDisplayed)
{
    load("ref number=1 file=\"walls.dgn.txt\" logical=\"On\"\n"
         "ref number=2 file=\"walls.dgn.txt\" logical=\"Off\" display=0\n");
    std::vector<DgnModelRef*> refs = references();
    ASSERT_EQ(refs.size(), 2u);  // both attached
    MSElementDescr* d = nullptr;
    ASSERT_NE(mdlElmdscr_read(&d, 1, refs[0], 0, nullptr), 0u);
    mdlElmdscr_freeAll(&d);
    // Not displayed: no model, no elements, but its file was found.
    EXPECT_EQ(mdlElmdscr_read(&d, 1, refs[1], 0, nullptr), 0u);
    RefFileInfo info{};
    ASSERT_EQ(mdlRefFile_getInfo(&info, refs[1]), SUCCESS);
    EXPECT_TRUE(info.fileFound);
    EXPECT_TRUE(info.modelFound);

    // Loaded with the undisplayed references, it reads.
    ASSERT_EQ(mdlModelRef_loadReferenceModels(mdlModelRef_getActive(), true, false, true), SUCCESS);
    refs = references();
    ASSERT_EQ(refs.size(), 2u);
    ASSERT_NE(mdlElmdscr_read(&d, 1, refs[1], 0, nullptr), 0u);
    EXPECT_DOUBLE_EQ(d->el.line3d.end.x, 100.0);
    mdlElmdscr_freeAll(&d);

    // Loaded again without them, it is held again; displaying it loads it.
    ASSERT_EQ(mdlModelRef_loadReferenceModels(mdlModelRef_getActive(), true), SUCCESS);
    refs = references();
    EXPECT_EQ(mdlElmdscr_read(&d, 1, refs[1], 0, nullptr), 0u);
    ASSERT_EQ(mdlRefFile_setBooleanParameters(true, REFPARAM_Display, refs[1]), SUCCESS);
    ASSERT_NE(mdlElmdscr_read(&d, 1, refs[1], 0, nullptr), 0u);
    mdlElmdscr_freeAll(&d);
    EXPECT_EQ(mdlModelRef_loadReferenceModels(nullptr, true, false, true), ERROR);
}

}  // namespace
