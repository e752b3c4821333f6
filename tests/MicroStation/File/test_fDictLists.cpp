// The manager's views of dictionaries: one file's header into the selected
// table information, and the name list of a discipline folder with its row
// icons and order.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "tlConfig.h"
#include "tlTChar.h"

namespace {

using testSupport::wide;

// Narrows each 16-bit unit to one char, so the result is right only for ASCII text, which is what
// the table names here use. A null pointer gives an empty string.
std::string n(const TChar* text)
{
    std::string out;
    for (const TChar* p = text; p && *p; ++p)
        out.push_back(char(*p));
    return out;
}

// Gives each test its own folder and zeroed global settings. Tests write their dictionaries with
// writeDict, run a lookup or listing, and compare the rows through names.
struct Folder : ::testing::Test
{
    testSupport::TempDir temp{"lists"};
    std::string folder;
    void SetUp() override
    {
        folder = temp.str();
        // gSettings and the configuration variables outlive a single test, so both are reset
        // before the test body; a folder left defined by an earlier test could otherwise take part
        // in the lookup.
        std::memset(&gSettings, 0, sizeof(gSettings));
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DISCIPLINE_DICT_DIR");
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // A dictionary of one feature with the description given.
    void writeDict(const std::string& path, const char* description, const char* vornex = "VORNEX=False")
    {
        // Builds the table in memory, saves it and destroys it again, so a test is left with just
        // the file. The path must name an existing folder and include the extension. ASSERT_EQ
        // leaves only this helper when the save fails; the calling test carries on.
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"T");
        TLLIB_SYMBOLOGYDIALOG b;
        std::memset(&b, 0, sizeof(b));
        std::strcpy(b.name, "Kerb");
        b.featureType = FEATURE_TYPE_LINEAR;
        b.symbology.elmType = 3;
        b.keyinOrder = -1;
        feature_addNewUnderFeature(root, &b, root, 0);
        featureTable_addListIds(root);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cDescrA, description);
        std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "2.5");
        std::strcpy(info.cIsVORNEXA, vornex);
        info.root = root;
        ASSERT_EQ(0, fDict_saveDictionary(&info, wide(path).c_str(), "Kelvra", 4));
        featureTable_destroyList(&root);
    }
    // Returns the rows in list order as copies, which stay valid after the list is destroyed.
    std::vector<std::string> names(StringList* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.push_back(n(text));
        }
        return out;
    }
};
}  // namespace

TEST_F(Folder, SingleFileInfoAlongTheDictionaryFolder)
{
    writeDict(folder + "/Kerbs.dict", "Kerb lines", "VORNEX=TRUE");
    // The lookups below pass the bare name "Kerbs"; folder and extension have to come from this
    // variable and the loader.
    tlConfig_defineCfgVar(u"_TRELVAMOND_DICT_DIR", wide(folder + "/").c_str(), 0);
    FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
    // Filled beforehand because the saved table has no such text: the empty string expected below
    // shows that the old value is overwritten.
    std::strcpy(selected.cCacheCreatedA, "old");
    // A start value other than 0 tells adding from assigning: 5 plus the file's one feature gives
    // 6, and the second call gives 7.
    selected.iNumFeatures = 5;

    ASSERT_EQ(0, fDict_getSingleFileInfo(&gSettings, u"Kerbs", false));
    EXPECT_STREQ("Kerbs", selected.cShortNameA);
    EXPECT_STREQ("Kerb lines", selected.cDescrA);
    EXPECT_STREQ("Mon Jan  1 10:00:00 2024 by ann.", selected.cCreatedA);
    EXPECT_STREQ("Tue Jan  2 10:00:00 2024 by bob.", selected.cModifiedA);
    EXPECT_STREQ("", selected.cCacheCreatedA);
    EXPECT_STREQ("2.5", selected.cVersionA);
    // Written as "VORNEX=TRUE" above, so the spelling is normalised on the way through the file.
    EXPECT_STREQ("VORNEX=True", selected.cIsVORNEXA);
    EXPECT_STREQ(".", selected.cDecimalA);
    EXPECT_NE("", std::string(selected.cCodePageA));
    EXPECT_EQ(6, selected.iNumFeatures);  // the row count is added

    // Skipping the texts leaves them; the count grows again.
    std::strcpy(selected.cDescrA, "kept");
    ASSERT_EQ(0, fDict_getSingleFileInfo(&gSettings, u"Kerbs", true));
    EXPECT_STREQ("kept", selected.cDescrA);
    EXPECT_EQ(7, selected.iNumFeatures);

    // A table without a file: 0, only the name taken.
    ASSERT_EQ(0, fDict_getSingleFileInfo(&gSettings, u"Walls", false));
    // The description and the count still hold the values of the step before, so these checks
    // depend on the order of the calls.
    EXPECT_STREQ("Walls", selected.cShortNameA);
    EXPECT_STREQ("kept", selected.cDescrA);
    EXPECT_EQ(7, selected.iNumFeatures);
}

TEST_F(Folder, NameListWithIconsExclusionsAndOrder)
{
    std::string discipline = folder + "/Disciplines/Roads";
    std::filesystem::create_directories(discipline);
    writeDict(discipline + "/Walls.dict", "A walls");
    writeDict(discipline + "/Kerbs.dict", "C kerbs");
    writeDict(discipline + "/Drains.dict", "B drains");
    // Named in no argument of the calls below, yet expected in neither list.
    writeDict(discipline + "/Suggested_Features.dict", "suggestions");
    writeDict(discipline + "/Private.dict", "D private");
    std::strcpy(gSettings.Discipline, "Roads");
    std::u16string root = wide(folder + "/Disciplines");
    tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);

    StringList* list = mdlStringList_create(0, 4);
    // The files were written in another order, so the result shows sorting by name. "private"
    // drops Private.dict despite the different case, and the exclusions are separated by
    // semicolons while the first list uses commas.
    ASSERT_EQ(0, fDict_copyFilesToSLP(list, "Kerbs,Walls", "walls", "private; Other", false, root.c_str(), u"Roads"));
    EXPECT_EQ((std::vector<std::string>{"Drains", "Kerbs", "Walls"}), names(list));
    struct Icon
    {
        // The index is the row after sorting. Walls stands in both name lists and gets the branded
        // icon, so that one wins over the locked icon Kerbs gets.
        int index;
        Int64 icon, flags;
    } icons[] = {{0, 0, 24}, {1, FTM_ICON_LOCKED_TABLE, 8}, {2, FTM_ICON_BRANDED_TABLE, 8}};
    for (const Icon& i : icons) {
        // Preset to -1 so that a field the getter leaves unwritten can't pass for the expected 0
        // of the Drains row.
        Int64 icon = -1, flags = -1;
        mdlStringList_getInfoFieldInt64(&icon, list, i.index, 2);
        mdlStringList_getInfoFieldInt64(&flags, list, i.index, 3);
        EXPECT_EQ(i.icon, icon) << i.index;
        EXPECT_EQ(i.flags, flags) << i.index;
    }
    mdlStringList_destroy(list);

    // By description (the tables' headers in the active discipline).
    list = mdlStringList_create(0, 4);
    ASSERT_EQ(0, fDict_copyFilesToSLP(list, nullptr, nullptr, "Private", true, root.c_str(), u"Roads"));
    // The descriptions "A walls", "B drains" and "C kerbs" give an order that differs from the one
    // by name.
    EXPECT_EQ((std::vector<std::string>{"Walls", "Drains", "Kerbs"}), names(list));
    mdlStringList_destroy(list);

    // A discipline folder that cannot be resolved lists nothing.
    list = mdlStringList_create(0, 4);
    EXPECT_EQ(0, fDict_copyFilesToSLP(list, nullptr, nullptr, nullptr, false, nullptr, nullptr));
    EXPECT_EQ(0, mdlStringList_size(list));
    mdlStringList_destroy(list);
    // A missing list is an error, unlike the unresolved folder above, which returns 0 and leaves
    // the list empty.
    EXPECT_EQ(TLLIB_ERROR, fDict_copyFilesToSLP(nullptr, nullptr, nullptr, nullptr, false, root.c_str(), u"Roads"));
    EXPECT_EQ(TLLIB_ERROR, ftm_insertTableName(nullptr, u"X", nullptr, nullptr));
}

// The table choosers of the areas below File list the native tables through
// the store that File registers with the table loader: the same rows, in
// the order asked for.
TEST_F(Folder, TheChoosersListTheNativeTablesThroughTheRegisteredStore)
{
    std::string discipline = folder + "/Disciplines/Roads";
    std::filesystem::create_directories(discipline);
    writeDict(discipline + "/Walls.dict", "A walls");
    writeDict(discipline + "/Kerbs.dict", "C kerbs");
    writeDict(discipline + "/Drains.dict", "B drains");
    std::strcpy(gSettings.Discipline, "Roads");
    std::u16string root = wide(folder + "/Disciplines");
    tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);
    StringList* list = mdlStringList_create(0, 4);
    // Nothing in this test or its fixture registers the store, so the call also depends on that
    // having happened beforehand. With Kerbs excluded, ordering by description puts "A walls"
    // before "B drains"; by name Drains would come first.
    ASSERT_EQ(0, featureTable_listNativeTables(list, nullptr, nullptr, "Kerbs", true, root.c_str(), u"Roads"));
    EXPECT_EQ((std::vector<std::string>{"Walls", "Drains"}), names(list));
    mdlStringList_destroy(list);
}
