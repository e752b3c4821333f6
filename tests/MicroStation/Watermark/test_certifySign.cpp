// Signing: the typed password asked again in dialog 57, a wrong one asked
// again, Cancel placing nothing and leaving the typed-password field as it
// was, a profile without a password refused.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "certify.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlElmdscr.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "pluginResources.h"
#include "settingsTable.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "usersTypes.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Drives certify_signDrawing through its dialog with scripted input and then looks in the drawing
// for a signature. SetUp writes a cell library and a plan holding one marker cell, opens the plan
// as the active model, and fills a profile that may sign with the password "secret". Tests queue
// the password, reason and button before the call, because the dialog consumes them while the call
// runs. The outcome is read from the model, since signing, cancelling and refusal all return
// TLLIB_SUCCESS.
constexpr int SIGN_DIALOG = 57;
constexpr int PASSWORD_ITEM = 57001;
// Numbered apart from the 57001 to 57003 items because another hook serves it. That is why
// SetUpTestSuite publishes the hook table.
constexpr int REASON_ITEM = 40408;
constexpr int OK_BUTTON = 57002;
constexpr int CANCEL_BUTTON = 57003;

struct SignDrawing : ::testing::Test
{
    // Members are destroyed after TearDown, so this object outlives the reset of the active model
    // that was opened from its directory.
    testSupport::TempDir temp{"certifySign"};
    DgnModelRef* model = nullptr;
    DICTIONARY_SETTINGS saved = gSettings;

    static void SetUpTestSuite()
    {
        testSupport::PluginResources::open();
        ASSERT_EQ(settingsTable_register(), 0);
        // Passes the address of the global itself, so an expression that names gSettings works on
        // the same object the tests fill and check.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        // The reason item is served by the login dialogs' hook.
        mdlDialog_hookPublish(mainHooks_hookTableCount(), mainHooks_hookTable());
    }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before the conversion below reads it. The two cell model names must match
        // signatureMarkerCell and signatureCell in the profile.
        std::ofstream(temp / "sign.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                "model 0 \"Default\" type=design 3d=1\n"
                                                "model 1 \"SIGMARK\" type=cell 3d=1\n"
                                                "el type=line start=0,0,0 end=1000,0,0\n"
                                                "model 2 \"SIGCELL\" type=cell 3d=1\n"
                                                "el type=line start=0,0,0 end=2000,0,0\n"
                                                "end\n";
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "sign.cel.txt").u16string().c_str(),
                                            (temp / "sign.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        // Describes the marker for the cell SIGCELL and the user Ann Example. The linkage built
        // from it is written into the plan's SIGMARK cell, so it has to exist before the plan text
        // is composed.
        MarkerInfo marker{};
        marker_buildInfo(&marker, u"SIGCELL", u"Ann Example", u"", u"", true, false, false);
        byte* block = nullptr;
        UInt32 length = 0;
        ASSERT_EQ(marker_buildUserLinkage(&block, &length, &marker), TLLIB_SUCCESS);
        // The string for element 2 ends without a newline because the linkage text continues that
        // same line. Element 3 follows, indented, as the content of the cell.
        std::ofstream(temp / "plan.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 type=line lv=64 start=0,0,0 end=1000,0,0\n"
               "el 2 type=cell name=\"SIGMARK\" lv=64 origin=3000,0,0"
            << lk(take(block, length)) << "\n  el 3 type=line lv=64 start=3000,0,0 end=4000,0,0\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Taken only after the plan has opened, since the active model is then the one to be
        // signed and searched.
        model = tlDgnFile_getActiveModel();

        UserProfile& p = gSettings.userProfile;
        p = UserProfile{};
        std::strcpy(p.login, "ann");
        std::strcpy(p.fullName, "Ann Example");
        std::strcpy(p.signatureMarkerCell, "SIGMARK");
        std::strcpy(p.signatureCell, "SIGCELL");
        std::strcpy(p.signatureCellLibrary, (temp / "sign.cel").string().c_str());
        p.passwordHash = tlMath_encodeAString("secret");
        // The number of characters in "secret", stored apart from the hash, so both must change
        // together if the test password does.
        p.passwordLength = 6;
        p.privileges = USERPRIV_PLACE_SIGNATURE_MARKERS | USERPRIV_SIGN;
        gSettings.biDatabaseLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        // A value no test types, so finding it again after the call shows that the typed password
        // did not stay in the field.
        std::strcpy(gSettings.cPasswordA, "kept");
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        std::memcpy(static_cast<void*>(&gSettings), &saved, sizeof gSettings);
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        dgnhost_resetActiveModel();
    }
    // Queues the input for one showing of the dialog, so a password that is asked twice needs two
    // calls. The button comes last because pressing it ends that round.
    void typeAndPress(const char16_t* password, int button)
    {
        dgnhost_scriptSetValue(SIGN_DIALOG, DITEM_Text, PASSWORD_ITEM, password);
        dgnhost_scriptSetValue(SIGN_DIALOG, DITEM_Text, REASON_ITEM, u"Checked on site");
        dgnhost_scriptPressButton(SIGN_DIALOG, DITEM_PushButton, button);
    }
    // The signature's record, when one was placed.
    bool signature(WatermarkInfo* info)
    {
        // The search starts at position 0. The plan's own marker cell does not count as a hit: the
        // Cancel test expects false with that cell in the model.
        UInt32 pos = 0, next = 0;
        if (marker_findAnyWatermark(0, model, &pos, &next) != TLLIB_SUCCESS)
            return false;
        return watermarkUserData_readLinkages(pos, info, nullptr, nullptr, model, nullptr) == TLLIB_SUCCESS;
    }
};
}  // namespace

TEST_F(SignDrawing, AWrongPasswordIsAskedAgainAndTheRightOneSigns)
{
    // Two full rounds are queued up front. The first is answered with the error box, and the
    // second is used when the dialog asks again.
    typeAndPress(u"wrong", OK_BUTTON);
    typeAndPress(u"secret", OK_BUTTON);
    EXPECT_EQ(certify_signDrawing(), TLLIB_SUCCESS);
    // Nothing left over proves that the dialog was shown twice and took all six scripted actions.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 3);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"ERROR: The password for user 'ann' is incorrect.");
    WatermarkInfo info{};
    // ASSERT, because the checks below read the record, which is filled only when a signature was
    // found.
    ASSERT_TRUE(signature(&info));
    EXPECT_TRUE(watermark_isDigitalSignature(&info));
    EXPECT_EQ(std::u16string(info.featureTables), u"Checked on site");  // the reason is stored
    EXPECT_EQ(std::u16string(info.userFullName), u"Ann Example");
    watermarkUserData_free(&info);
    EXPECT_STREQ(gSettings.cPasswordA, "kept");  // the field as it was before signing
    EXPECT_EQ(watermarkRead_activeCount(), 1);
}

TEST_F(SignDrawing, CancelPlacesNothingAndRestoresTheTypedPassword)
{
    // The password is the right one, so the button alone can be what keeps the signature out.
    typeAndPress(u"secret", CANCEL_BUTTON);
    EXPECT_EQ(certify_signDrawing(), TLLIB_SUCCESS);
    WatermarkInfo info{};
    EXPECT_FALSE(signature(&info));
    // The record was zero-initialised and never filled here, and it is released in the same way as
    // a filled one.
    watermarkUserData_free(&info);
    EXPECT_STREQ(gSettings.cPasswordA, "kept");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(SignDrawing, WithoutBothRightsOrAPasswordNothingIsAsked)
{
    struct Case
    {
        UserPrivilege rights;
        UInt32 hash;
    };
    // The first case has a password but lacks the marker right. The second has both rights and a
    // zero hash, while passwordLength stays 6, so the hash alone decides.
    const Case cases[] = {{USERPRIV_SIGN, tlMath_encodeAString("secret")},
                          {USERPRIV_PLACE_SIGNATURE_MARKERS | USERPRIV_SIGN, 0}};  // a group signs nothing
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        gSettings.userProfile.privileges = c.rights;
        gSettings.userProfile.passwordHash = c.hash;
        // No dialog input is scripted for this call, as the refusal must come before any password
        // is asked for.
        EXPECT_EQ(certify_signDrawing(), TLLIB_SUCCESS);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        // Both cases expect this same text, so a profile without a password is reported as a
        // missing privilege.
        EXPECT_EQ(dgnhost_getMessageBox(0)->text,
                  u"WARNING: You do not currently have the required 'Sign Drawing' privilege.\n\nContact your "
                  u"Trelvamond Server Administrator to be granted this privilege.");
        WatermarkInfo info{};
        EXPECT_FALSE(signature(&info));
        watermarkUserData_free(&info);
    }
}
