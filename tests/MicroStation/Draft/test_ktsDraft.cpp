// KTS drafting: removing KTS IDs by mode, the drafting privilege and the
// version box of the KTS files.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "featureTypes.h"
#include "fileKTSControl.h"
#include "ktsDraft.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlFence.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLinkage.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlWindow.h"
#include "usersTypes.h"

namespace {

using testSupport::wide;

// One KTS ID linkage as attribute text for an element line: linkage id 31575, then three 32-bit
// words. The second word holds the ID with its low byte first, so 0C000000 is 12. The leading
// space lets the text be appended straight after other attributes, even twice in a row.
const char* const KTS_12 = " lk=31575:08000000"
                           "0C000000"
                           "00000000";

// Gives each test a freshly written design file of three lines in its own temporary folder. The
// host state and gSettings are global, so SetUp clears what the tests count or read back, and
// TearDown undoes what they change.
class KTSDraft : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"ktsDraft"};
    // Built from temp, so temp must stay declared above it: members are initialised in declaration
    // order.
    std::string path = temp.str() + "/model.dgn.txt";
    // Taken while the fixture is constructed, before SetUp or a test body can change the profile;
    // TearDown writes it back.
    UserProfile savedProfile = gSettings.userProfile;
    // Shared by all tests of the suite: opened once before the first test and closed after the
    // last, not once per test.
    static inline RscFileHandle s_rsc = nullptr;
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    void SetUp() override
    {
        // Elements 1 and 2 lie on top of each other, but element 2 has no linkage; element 1 has a
        // KTS ID plus an unrelated linkage 31574. Element 3 lies far off at x = 50000 and carries
        // the KTS linkage twice, which tells counting elements from counting linkages. The stream
        // is a temporary, so the file is flushed and closed at the end of this statement, before
        // open reads it.
        std::ofstream(path) << "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=1\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n"
                               "el 1 id=101 type=line lv=64 start=0,0,0 end=1000,0,0"
                            << KTS_12 << " lk=31574:0800000005000000\n"
                            << "el 2 id=102 type=line lv=64 start=0,0,0 end=1000,0,0\n"
                               "el 3 id=103 type=line fl=0x1800 lv=64 start=50000,0,0 end=51000,0,0"
                            << KTS_12 << KTS_12 << "\nend\n";
        open(false);
        // The clearing comes after the file is opened, so boxes or messages from opening it do not
        // enter a test's counts.
        dgnhost_clearMessageBoxes();
        dgnhost_resetOutput();
        dgnhost_resetState();
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        mdlSelect_freeAll();
        mdlFence_clear(false);
        dgnhost_resetState();
        dgnhost_resetLocate();
        gSettings.dialog.draft.kts.iRemoveIDMode = 0;
        gSettings.userProfile = savedProfile;
        gSettings.biDatabaseLogin = 0;
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        dgnhost_resetOutput();
        tlDialogMsgBox_closeAll();
        dgnhost_resetDialogs();
    }
    void open(bool readOnly)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; the file error is
        // printed with the failure.
        ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(wide(path).c_str(), nullptr, readOnly))
            << testSupport::utf8(dgnhost_lastFileError());
    }
    // The positions of the three elements, in file order.
    std::vector<UInt32> positions()
    {
        std::vector<UInt32> out;
        UInt32 first = 0, end = 0;
        tlDgnFile_getGraphicElmPos(mdlModelRef_getActive(), &first, &end);
        MSElement element;
        // Tries each position in the graphic range and keeps those where an element can be read,
        // stopping at three. The result is shorter if fewer are found, so at[2] is valid only when
        // all three were read.
        for (UInt32 p = first; p < end && out.size() < 3; ++p)
            if (mdlElement_read(&element, mdlModelRef_getActive(), p) == SUCCESS)
                out.push_back(p);
        return out;
    }
    bool carries(UInt32 position)
    {
        // Reads the element from the model again on each call, so the answer reflects what a
        // removal actually wrote and not an earlier copy.
        MSElement element;
        EXPECT_EQ(SUCCESS, mdlElement_read(&element, mdlModelRef_getActive(), position));
        return fileKTSControl_elementHasKTSId(&element, nullptr);
    }
    static int keyin(std::initializer_list<const char16_t*> keyins)
    {
        // Queues all key-ins first and then processes the queue in one go. The result returned is
        // that of the last input record; results of earlier key-ins in the list are not reported.
        for (const char16_t* k : keyins)
            mdlInput_sendKeyin(k, 0, INPUTQ_EOQ, nullptr);
        dgnhost_processInputQueue();
        return dgnhost_getInputRecord(-1)->result;
    }
    static void logIn()
    {
        // Drafting needs both the login flag and the drafting privilege; TearDown resets the one
        // and restores the other.
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_DRAFTING;
    }
    std::u16string lastBox()
    {
        const MessageBoxRecord* r = dgnhost_getMessageBox(-1);
        // The placeholder makes a missing box fail as a readable text mismatch instead of
        // dereferencing null.
        return r ? std::u16string(r->text) : u"<none>";
    }
};

TEST_F(KTSDraft, RemovingFromTheWholeModelCountsElements)
{
    std::vector<UInt32> at = positions();
    ASSERT_EQ(3u, at.size());
    // Elements 1 and 3 make 2, although they hold three KTS linkages between them: element 3
    // counts once.
    EXPECT_EQ(2, ktsDraft_removeIDs(KTS_REMOVE_MODEL));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 2 elements", lastBox());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(-1)->boxId);
    for (UInt32 p : at)
        EXPECT_FALSE(carries(p));
    // The other user-data linkage stays.
    MSElement element;
    ASSERT_EQ(SUCCESS, mdlElement_read(&element, mdlModelRef_getActive(), at[0]));
    int words = 0;
    EXPECT_NE(nullptr, mdlLinkage_find(&element, 31574, &words));

    // A second run finds nothing left and returns 0, which is a normal result and still shows a
    // box; the text uses the plural for 0.
    EXPECT_EQ(0, ktsDraft_removeIDs(KTS_REMOVE_MODEL));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 0 elements", lastBox());
}

TEST_F(KTSDraft, SelectionAndFenceModes)
{
    std::vector<UInt32> at = positions();
    // A missing selection set or fence gives -1, distinct from the 0 of a run that removed
    // nothing, and reports in the error field without opening a box.
    EXPECT_EQ(-1, ktsDraft_removeIDs(KTS_REMOVE_SELECTION));
    EXPECT_EQ(u"No selection set defined.", dgnhost_getMessageField(MSG_FIELD_Error));
    EXPECT_EQ(-1, ktsDraft_removeIDs(KTS_REMOVE_FENCE));
    EXPECT_EQ(u"No fence defined.", dgnhost_getMessageField(MSG_FIELD_Error));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_TRUE(carries(at[0]));

    ASSERT_EQ(SUCCESS, mdlSelect_addElement(at[2], mdlModelRef_getActive(), false));
    // Element 3 loses both of its linkages yet counts as one, and the box text switches to the
    // singular.
    EXPECT_EQ(1, ktsDraft_removeIDs(KTS_REMOVE_SELECTION));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 1 element", lastBox());
    EXPECT_TRUE(carries(at[0]));
    EXPECT_FALSE(carries(at[2]));
}

TEST_F(KTSDraft, LocatedElementAndAFailedRewrite)
{
    std::vector<UInt32> at = positions();
    EXPECT_EQ(0, ktsDraft_removeFromLocated(at[0], mdlModelRef_getActive()));
    EXPECT_EQ(u"Attribute removed from one element.", dgnhost_getMessageField(MSG_FIELD_Status));
    EXPECT_FALSE(carries(at[0]));

    // A read-only file refuses the rewrite: no message, the linkage stays.
    open(true);
    // Clears the status text left by the successful removal above, so the empty field checked
    // below belongs to the refused one.
    dgnhost_resetOutput();
    // The file has been opened anew, so the positions are looked up again.
    at = positions();
    EXPECT_EQ(0x8000, ktsDraft_removeFromLocated(at[2], mdlModelRef_getActive()));
    EXPECT_EQ(u"", dgnhost_getMessageField(MSG_FIELD_Status));
    EXPECT_TRUE(carries(at[2]));
    // The count covers successful rewrites: element 3 still carries its KTS IDs, but the read-only
    // file refuses the change, so the total is 0.
    EXPECT_EQ(0, ktsDraft_removeIDs(KTS_REMOVE_MODEL));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 0 elements", lastBox());
}

TEST_F(KTSDraft, DraftingNeedsLoginAndPrivilege)
{
    UserProfile savedProfile = gSettings.userProfile;
    // TearDown does not reset this flag, so the test puts it back itself at the end.
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    EXPECT_FALSE(ktsDraft_allowDrafting());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_NE(std::u16string::npos, lastBox().find(u"'Draft' privilege"));
    gSettings.userProfile.privileges = USERPRIV_DRAFTING;
    EXPECT_TRUE(ktsDraft_allowDrafting());
    gSettings.biDatabaseLogin = 0;
    EXPECT_FALSE(ktsDraft_allowDrafting());
    // The two refusals opened one box each; the permitted call in between added none.
    EXPECT_EQ(2, dgnhost_messageBoxCount());
    gSettings.userProfile = savedProfile;
    gSettings.bGraphicsMode = 0;
}

TEST_F(KTSDraft, VersionBoxListsTablesAndControlFiles)
{
    EXPECT_EQ(nullptr, cmd_ktsce_about(u""));  // no tables loaded
    // The list is a global that TearDown leaves alone, so it is set aside here and put back once
    // the test's own list is destroyed.
    TLLIB_LINKEDLISTNODE* saved = gSettings.featureTableInfoList;
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Electric");
    std::strcpy(info.cVersionA, "3.4");
    std::strcpy(info.cModifiedA, "today by me.");
    tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    std::ofstream(temp.str() + "/cuid.ctl") << "REVISION = 2.1, 2024-03-01\n";
    mdlSystem_defineCfgVar(u"KTS_CUID_FILE", wide(temp.str() + "/cuid.ctl").c_str(), CFGLEVEL_Application);

    MSDialog* box = cmd_ktsce_about(u"");
    ASSERT_NE(nullptr, box);
    TChar title[64] = {0};
    // The limit of 63 leaves the last element of the zeroed buffer as terminator.
    tlWindow_titleGet(title, 63, box);
    EXPECT_EQ(u"Dunmarra Grid URD Version Details", std::u16string(title));
    RawItemHdr* list = dgnhost_findItem(box, DITEM_ListBox, 59800);
    ASSERT_NE(nullptr, list);
    std::u16string headers;
    for (int c = 0; c < 3; ++c) {
        int width = 0;
        const WChar* header = nullptr;
        mdlDialog_listBoxGetColInfo(&width, &header, list, c);
        headers += (c ? u"," : u"") + std::u16string(header ? header : u"");
    }
    // The list box shows each title whole.
    EXPECT_EQ(u"Feature Table,Version,Last Modified", std::u16string(tlDialogMsgBox_state().list.columnTitles));
    EXPECT_EQ(u"Feature Table,Version,Last Modified", headers);
    ListModel* rows = mdlDialog_listBoxGetListModelP(list);
    // One row comes from the Electric feature table and one from the control file named by
    // KTS_CUID_FILE.
    ASSERT_EQ(2, mdlListModel_getRowCount(rows));

    mdlSystem_deleteCfgVar(u"KTS_CUID_FILE");
    tlList_destroy(&gSettings.featureTableInfoList);
    gSettings.featureTableInfoList = saved;
}

// ---- the removal key-in, driven by scripted data points ----------------------------------------

TEST_F(KTSDraft, RemovalKeyinLocatesOnlyElementsWithKTSIds)
{
    logIn();
    gSettings.dialog.draft.kts.iRemoveIDMode = KTS_REMOVE_LOCATED;
    ASSERT_EQ(0, cmd_ktsce_removeid(u""));
    StateCommandInfo command = dgnhost_currentCommand();
    EXPECT_EQ(STATECMD_Modify, command.kind);
    EXPECT_EQ(u"Remove KTS ID", dgnhost_getMessageField(MSG_FIELD_Command));
    EXPECT_EQ(u"Identify element to remove its KTS ID", dgnhost_getMessageField(MSG_FIELD_Prompt));
    std::vector<UInt32> at = positions();
    // The point is in master units: at 1000 units of resolution per metre, 0.5 is 500, the middle
    // of elements 1 and 2, which run from 0 to 1000.
    EXPECT_EQ(SUCCESS, keyin({u"XY=0.5,0"}));
    EXPECT_EQ(u"Attribute removed from one element.", dgnhost_getMessageField(MSG_FIELD_Status));
    EXPECT_FALSE(carries(at[0]));
    // Element 2 lies at the same place but carries no KTS ID: nothing is
    // located; the command goes on.
    EXPECT_EQ(ERROR, keyin({u"XY=0.5,0"}));
    EXPECT_EQ(u"Element not found", dgnhost_getMessageField(MSG_FIELD_Error));
    EXPECT_EQ(STATECMD_Modify, dgnhost_currentCommand().kind);
    // A locked element with KTS IDs can be located; a pick works too.
    EXPECT_EQ(SUCCESS, keyin({u"PICK 3"}));
    EXPECT_FALSE(carries(at[2]));
    EXPECT_EQ(SUCCESS, keyin({u"RESET"}));
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
}

TEST_F(KTSDraft, RemovalKeyinByModeWithItsPrompts)
{
    logIn();
    std::vector<UInt32> at = positions();
    struct Case
    {
        int mode;
        const char16_t* prompt;
    };
    // The selection case must stay last: the loop starts each command without accepting it, and
    // the data point after the loop goes to the one started last.
    const Case cases[] = {{KTS_REMOVE_MODEL, u"Accept to remove the KTS IDs of every element of the model"},
                          {KTS_REMOVE_FENCE, u"Accept to remove the KTS IDs of the elements inside the fence"},
                          {KTS_REMOVE_SELECTION, u"Accept to remove the KTS IDs of the selected elements"}};
    for (const Case& c : cases) {
        gSettings.dialog.draft.kts.iRemoveIDMode = c.mode;
        ASSERT_EQ(0, cmd_ktsce_removeid(u""));
        EXPECT_EQ(STATECMD_Primitive, dgnhost_currentCommand().kind);
        EXPECT_EQ(c.prompt, dgnhost_getMessageField(MSG_FIELD_Prompt));
    }
    // Mode 1 without a selection set: the message, nothing changes.
    EXPECT_EQ(SUCCESS, keyin({u"XY=100,100"}));
    EXPECT_EQ(u"No selection set defined.", dgnhost_getMessageField(MSG_FIELD_Error));
    EXPECT_TRUE(carries(at[0]));

    // With a selection set the key-in takes mode 1 whatever the settings say.
    gSettings.dialog.draft.kts.iRemoveIDMode = KTS_REMOVE_MODEL;
    ASSERT_EQ(SUCCESS, mdlSelect_addElement(at[2], mdlModelRef_getActive(), false));
    ASSERT_EQ(0, cmd_ktsce_removeid(u""));
    EXPECT_EQ(KTS_REMOVE_SELECTION, gSettings.dialog.draft.kts.iRemoveIDMode);
    // The point merely accepts the removal and need not hit an element: 100 m is 100000 units,
    // well past the end of element 3 at 51000.
    EXPECT_EQ(SUCCESS, keyin({u"XY=100,100"}));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 1 element", lastBox());
    EXPECT_TRUE(carries(at[0]));
    EXPECT_FALSE(carries(at[2]));
    // The command starts afresh after each removal.
    EXPECT_EQ(STATECMD_Primitive, dgnhost_currentCommand().kind);
}

TEST_F(KTSDraft, FenceModeRemovesOnlyTheElementsInsideTheFence)
{
    logIn();
    std::vector<UInt32> at = positions();
    // A closed rectangle whose fifth point repeats the first. In x it spans -100 to 2000, so
    // elements 1 and 2 are inside and element 3 at 50000 is outside; element 2 has no KTS ID,
    // which leaves a count of 1.
    const DPoint3d fence[5] = {{-100, -100, 0}, {2000, -100, 0}, {2000, 100, 0}, {-100, 100, 0}, {-100, -100, 0}};
    ASSERT_EQ(SUCCESS, mdlFence_defineByPoints(fence, 5, 1));
    // Passes the mode directly instead of going through the key-in, which would read it from the
    // settings.
    ktsDraft_startRemoveID(KTS_REMOVE_FENCE);
    EXPECT_EQ(SUCCESS, keyin({u"XY=0,0"}));
    EXPECT_EQ(u"Removed Dunmarra Grid KTS ID from 1 element", lastBox());
    EXPECT_FALSE(carries(at[0]));
    EXPECT_TRUE(carries(at[2]));
}

TEST_F(KTSDraft, RemovalKeyinWithoutTheDraftingPrivilegeStartsNothing)
{
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    EXPECT_EQ(0x8000, cmd_ktsce_removeid(u""));
    EXPECT_NE(std::u16string::npos, lastBox().find(u"'Draft' privilege"));
    // The refusal comes before any command is started, so later data points would find no removal
    // waiting for them.
    EXPECT_EQ(0, dgnhost_currentCommand().started);
    gSettings.bGraphicsMode = 0;
}

}  // namespace
