// The item-type property requirements key-in in the V8i configuration: the
// V8i hosts have no item-type libraries, so the key-in shows no box and
// leaves the feature's requirements, even over a file that holds libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ftePick.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlDialogMsgBox.h"
#include "tlItemType.h"
#include "tlList.h"
#include "usersTypes.h"

namespace {

TEST(V8iItemTypeKeyin, ShowsNothingAndLeavesTheRequirements)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
    dgnhost_resetDialogs();
    dgnhost_clearScript();
    RscFileHandle rsc = nullptr;
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(RESOURCES_DIR "/Trelvamond.rsc").c_str(), RSC_READONLY), SUCCESS);
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "file kind=design p.itemtypelib.1=\"Water\" p.itemtypelib.1.1=\"Pipe\" "
                                     "p.itemtypelib.1.1.1=\"Double Diameter\"\n"
                                     "model 0 \"Default\" type=design 3d=0\n"
                                     "end\n",
                                     nullptr),
              0);
    // The file holds a library: the 64-bit builds would show it.
    TLLIB_LINKEDLISTNODE* tree = tlItemType_buildTree(mdlModelRef_getActive(), false, nullptr);
    ASSERT_NE(tree, nullptr);
    tlList_destroy(&tree);

    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    std::strcpy(symbologyDialog.symbology.itemProperties, "Water.Pipe.Diameter,1,0,150");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTEDIT, DITEM_PushButton, 60000);
    const size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_EQ(fte_itemTypePropertiesKeyin(u""), 0);
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 1);
    EXPECT_EQ(mdlDialog_find(TLDIALOG_MSGBOX_LISTEDIT, nullptr), nullptr);
    EXPECT_STREQ(symbologyDialog.symbology.itemProperties, "Water.Pipe.Diameter,1,0,150");

    dgnhost_clearScript();
    dgnhost_resetActiveModel();
    mdlResource_closeFile(rsc);
    std::memset(&gSettings, 0, sizeof gSettings);
    std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
}

}  // namespace
