// The stand-in host's level walks (table and hierarchy order, library
// levels), the used-level test and the font index of list cells.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "mdlLevelCache.h"
#include "mdlLevelIterator.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

using testSupport::utf8;

// The fixture loads a small design file from text, so a test knows the ids, parents and elements
// it walks over. The configuration variable and the active model are shared by the whole process,
// which is why TearDown puts both back even for tests that never defined a library.
struct HostLevelWalks : ::testing::Test
{
    testSupport::TempDir temp{"levelWalk"};
    // Borrowed from the host and not freed here. It is fetched in SetUp, so code that resets the
    // active model has to ask for the active one again.
    DgnModelRefP model = nullptr;

    void SetUp() override
    {
        // Levels out of hierarchy order: "Inner" (child of "Walls") stands
        // before its parent, "Paint" below "Inner".
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 70 \"Inner\" code=3 parent=66\n"
                           "level 65 \"Roads\" code=1\n"
                           "level 66 \"Walls\" code=2\n"
                           "level 71 \"Paint\" code=4 parent=70\n"
                           "el type=line lv=65 start=0,0,0 end=1,0,0\n"
                           "el type=line lv=66 fl=0x9000 start=0,0,0 end=1,0,0\n"
                           "el type=cell name=\"C\" origin=0,0,0\n"
                           "  el type=line lv=71 start=0,0,0 end=1,0,0\n"
                           "end\n";
        std::u16string path = (temp / "main.dgn").u16string();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // model; TearDown still runs.
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
        dgnhost_resetActiveModel();
    }

    // Collects the ids of one complete walk in the order the iterator gives them. Type and library
    // switch are set before getFirst, and LEVEL_NULL_ID ends the loop, so an empty walk gives an
    // empty vector. The setup calls use EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    std::vector<LevelId> walk(int type, bool libraries)
    {
        LevelIterator* it = nullptr;
        EXPECT_EQ(mdlLevelIterator_create(&it, model), SUCCESS);
        EXPECT_EQ(mdlLevelIterator_setIterateType(it, type), SUCCESS);
        EXPECT_EQ(mdlLevelIterator_setIterateLibraryLevels(it, libraries), SUCCESS);
        std::vector<LevelId> ids;
        for (LevelId id = mdlLevelIterator_getFirst(it); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(it))
            ids.push_back(id);
        // Free takes the address of the pointer and clears it, which the next line checks.
        mdlLevelIterator_free(&it);
        EXPECT_EQ(it, nullptr);
        return ids;
    }
};

TEST_F(HostLevelWalks, TableAndHierarchyOrder)
{
    // Table order is the order of the level lines in the text, whatever their ids or parents: 70
    // stays ahead of 65 and 66.
    EXPECT_EQ(walk(LEVEL_ITERATE_TYPE_TableOrder, false), (std::vector<LevelId>{64, 70, 65, 66, 71}));
    // In the hierarchy a parent comes before its children: 66 is followed by its child 70, and
    // that by its own child 71.
    EXPECT_EQ(walk(LEVEL_ITERATE_TYPE_Hierarchy, false), (std::vector<LevelId>{64, 65, 66, 70, 71}));
    LevelIterator* it = nullptr;
    // Without a model no iterator is made and the pointer stays null, so there is nothing to free.
    EXPECT_EQ(mdlLevelIterator_create(&it, nullptr), ERROR);
    EXPECT_EQ(it, nullptr);
    ASSERT_EQ(mdlLevelIterator_create(&it, model), SUCCESS);
    // 2 is not an accepted iterate type; the iterator is still there after the refusal and has to
    // be freed.
    EXPECT_EQ(mdlLevelIterator_setIterateType(it, 2), ERROR);
    mdlLevelIterator_free(&it);
}

TEST_F(HostLevelWalks, LibraryLevelsAfterTheModelsEachIdOnce)
{
    // The stream is a temporary that closes at the end of this statement, so the library is
    // complete on disk before a walk opens it. Its level 65 has the id of the model's "Roads",
    // while 80 is new.
    std::ofstream(temp / "lib.dgnlib") << "dgnhost design file 1\n"
                                          "file kind=dgnlib\n"
                                          "model 0 \"Default\" type=design 3d=1\n"
                                          "level 65 \"LibClash\" code=30\n"
                                          "level 80 \"LibLevel\" code=20\n"
                                          "end\n";
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (temp / "lib.dgnlib").u16string().c_str(), CFGLEVEL_User),
              SUCCESS);
    // 65 shows up once, at the model's own place, and 80 follows the last model level: five levels
    // plus one.
    EXPECT_EQ(walk(LEVEL_ITERATE_TYPE_TableOrder, true), (std::vector<LevelId>{64, 70, 65, 66, 71, 80}));
    // The variable is still defined here, so the count of five shows that the switch alone keeps
    // library levels out.
    EXPECT_EQ(walk(LEVEL_ITERATE_TYPE_TableOrder, false).size(), 5u);
}

TEST_F(HostLevelWalks, LibraryLevelsStayReadableAfterTheStoreIsReset)
{
    std::ofstream(temp / "lib.dgnlib") << "dgnhost design file 1\n"
                                          "file kind=dgnlib\n"
                                          "model 0 \"Default\" type=design 3d=1\n"
                                          "level 80 \"LibLevel\" code=20\n"
                                          "end\n";
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (temp / "lib.dgnlib").u16string().c_str(), CFGLEVEL_User),
              SUCCESS);
    // A reset closes the library the level cache held; found again, it is
    // held again (the old record of held files kept the closed file's
    // address and, when the new file came to lie there, let it close).
    for (int round = 0; round < 3; ++round) {
        LevelId id = 0;
        DgnModelRefP owner = nullptr;
        // The active model is asked for in each round, because the reset at the end of the round
        // before came after the fixture fetched its pointer. The owner returned is the library's
        // model, and the name and code below are read through it.
        ASSERT_EQ(
            mdlLevelCache_findByName(&id, &owner, mdlModelRef_getActive(), u"LibLevel", LEVELCACHE_SEARCH_Libraries),
            SUCCESS)
            << round;
        WChar name[LEVEL_NAME_MAX + 1];
        ASSERT_EQ(mdlLevel_getName(name, LEVEL_NAME_MAX, owner, id), SUCCESS) << round;
        EXPECT_EQ(utf8(name), "LibLevel") << round;
        LevelCode code = 0;
        EXPECT_EQ(mdlLevel_getCode(&code, owner, id), SUCCESS) << round;
        EXPECT_EQ(code, 20u) << round;
        // Resetting at the end of the round makes rounds 1 and 2 look the level up after a reset,
        // while round 0 is the first look-up.
        dgnhost_resetActiveModel();
    }
}

// The libraries stay read between look-ups, as long as their file is not
// changed: a library rewritten in place (same size, only a level's name
// changed) is read again by the next look-up, and one the list no longer
// names is not searched.
TEST_F(HostLevelWalks, LibraryLevelsFollowTheLibraryFile)
{
    // Both names written through this have six letters, so a changed file cannot be told by its
    // size. The stream closes before the lambda returns, so the next look-up sees the whole text.
    auto writeLibrary = [&](const char* level) {
        std::ofstream(temp / "lib.dgnlib") << "dgnhost design file 1\n"
                                              "file kind=dgnlib\n"
                                              "model 0 \"Default\" type=design 3d=1\n"
                                              "level 80 \""
                                           << level << "\" code=20\nend\n";
    };
    // A null owner is accepted when the caller only wants to know whether the name is found.
    auto found = [&](const WChar* name) {
        LevelId id = 0;
        return mdlLevelCache_findByName(&id, nullptr, model, name, LEVELCACHE_SEARCH_Libraries) == SUCCESS;
    };
    writeLibrary("LibOne");
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (temp / "lib.dgnlib").u16string().c_str(), CFGLEVEL_User),
              SUCCESS);
    EXPECT_TRUE(found(u"LibOne"));
    EXPECT_FALSE(found(u"LibTwo"));
    writeLibrary("LibTwo");
    EXPECT_FALSE(found(u"LibOne"));
    EXPECT_TRUE(found(u"LibTwo"));
    ASSERT_EQ(mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST"), SUCCESS);
    // The file is still on disk and still holds "LibTwo", so the miss comes from the list being
    // gone.
    EXPECT_FALSE(found(u"LibTwo"));
}

TEST_F(HostLevelWalks, UsedLevelsHaveAnElementThatIsNotDeleted)
{
    EXPECT_TRUE(mdlLevel_isUsed(model, 65));
    EXPECT_FALSE(mdlLevel_isUsed(model, 66));  // only a deleted element
    EXPECT_TRUE(mdlLevel_isUsed(model, 71));   // a cell's component
    // Level 70 has no element of its own; the one on its child 71 does not count for the parent.
    EXPECT_FALSE(mdlLevel_isUsed(model, 70));
    // Without a model the answer is false, even for an id that is in use elsewhere.
    EXPECT_FALSE(mdlLevel_isUsed(nullptr, 65));
}

TEST(HostListCells, FontIndexIsKeptAndCopied)
{
    ListModel* list = mdlListModel_create(2);
    // The row is made for the list but belongs to it only after addRow; the cell is changed before
    // that, so the index has to survive the adding as well as the copying.
    ListRow* row = mdlListRow_create(list);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 1);
    EXPECT_EQ(mdlListCell_getFontIndex(cell), 0);
    EXPECT_EQ(mdlListCell_setFontIndex(cell, 3), SUCCESS);
    EXPECT_EQ(mdlListCell_setFontIndex(nullptr, 3), ERROR);
    ASSERT_EQ(mdlListModel_addRow(list, row), SUCCESS);
    ListModel* copy = mdlListModel_copy(list);
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(copy, 0, 1)), 3);
    // The untouched cell in column 0 still has the default, so the 3 was copied to its own column
    // and not to the entire row.
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(copy, 0, 0)), 0);
    // Copy and original are destroyed separately, each with its own call.
    mdlListModel_destroy(copy, true);
    mdlListModel_destroy(list, true);
}

}  // namespace
