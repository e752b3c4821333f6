// certifySign: signing the active model after the password is typed again,
// and the check of the active model against its last valid watermark
// (certify.h).
//
// The typed password lives only in the login block's 32-byte field while
// dialog 57 is open; signing saves the field's earlier content, clears it,
// and writes the saved content back on every path. It is never logged.
#include <cstring>
#include <string>

#include "certify.h"
#include "certifyWalk.h"
#include "dialogIds.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "marker.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "server.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlTChar.h"
#include "usersPassword.h"
#include "usersTypes.h"
#include "watermarkInfo.h"
#include "watermarkRead.h"

namespace {
using Text = std::u16string;

// Returns an owned text, so a caller can put its c_str() in a CertifyRequest for as long as that
// text stays in scope.
Text activeDisplayName()
{
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    tlDgnFile_getDisplayName(name, std::size(name), mdlModelRef_getActive(), true, false);
    return name;
}

// Whether the typed password is the logged-in user's: the key check when
// the profile has one (an empty text never reaches it), else the older
// hash and length.
bool passwordMatches(const UserProfile& user, const char* typed)
{
    if (user.passwordCheck[0]) {
        char key[128] = {};
        return typed[0] && usersPassword_verifyPassword(user.passwordCheck, typed, key);
    }
    // Both must agree: an equal hash with a different length is still refused.
    return tlMath_encodeAString(typed) == user.passwordHash && std::strlen(typed) == user.passwordLength;
}

// The password loop of dialog 57: true when the right password was typed.
bool confirmPassword(const UserProfile& user)
{
    // Ends with false when the dialog fails or is left by anything but OK, and with true on a
    // match; a wrong password opens the dialog again. On a match the typed text stays in the
    // field, and certify_signDrawing overwrites it afterwards.
    for (;;) {
        int action = 0;
        if (mdlDialog_openModal(&action, nullptr, SIGN_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK)
            return false;
        if (passwordMatches(user, gSettings.cPasswordA))
            return true;
        // Wiped before the message, so the dialog does not reopen with the refused text in its
        // field.
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1, u"ERROR: The password for user '%s' is incorrect.",
                             tlConv_fromNarrow(user.login).c_str());
    }
}

// Builds one request for the active model and returns the result of certify_certifyModel. With a
// valid watermark present, its stored checksum options and its undisplayed-reference switch are
// used, so the signature is computed on the same terms; without one, the current options and the
// report dialog's switch stand.
int sign(const UserProfile& user)
{
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    const CONFIG_SETTINGS& config = gSettings.config;
    TLLIB_CHECKSUMOPTIONS options{};
    watermark_setCurrentChecksumOptions(&options);
    WatermarkChecksumOptions o{};
    certify_defaultOptions(&o);
    bool undisplayed = report.iAddUndisplayedRefs != 0;
    int count = watermarkRead_activeCount();
    if (count > 0) {
        // The last record decides: with three valid watermarks this is index 2. The count test
        // above keeps the index from going below zero.
        const WatermarkInfo& last = watermarkRead_activeRecords()[count - 1];
        certify_storedChecksumOptions(&options, last);
        undisplayed = watermarkInfo_isCheckUndisplayedRefs(&last);
    }
    // From here the switches that must not follow certify_defaultOptions are overwritten; those
    // not named here, such as the font and line style ones, keep their defaults.
    o.checksumMarkers = true;
    o.checksumRasterFrames = false;
    o.checksumRasterAttachments = report.watermarkOpts.iCertifyRasterRefs != 0;
    o.ignoreGeoreferences = true;
    o.checkUndisplayedRefs = undisplayed;
    // The setting has the opposite sense: checking clipped elements on means ignoring them off.
    o.ignoreClipped = !config.bWatermarksCheckClippedRefElms;
    o.ignoreExtractedModels = o.ignoreHiddenModels = true;

    Text name = activeDisplayName();
    Text reason = tlConv_fromNarrow(gSettings.cWatermarkReasonA);
    // The request holds pointers to name, reason, options and the profile, so they must live until
    // certify_certifyModel returns. Exclusions stays null, which selects the configuration's
    // lists.
    CertifyRequest r{};
    r.rowDisplayName = r.masterDisplayName = name.c_str();
    r.profile = &user;
    r.featureTablesText = reason.c_str();
    r.replace = r.certify = r.clean = true;
    // Must be set, because the request compares counts by default.
    r.compareCounts = false;
    r.references = report.watermarkOpts.iCertifyRefFiles != 0;
    r.metadata = report.watermarkOpts.iCertifyMetaData != 0;
    r.signing = true;
    r.masterRow = true;
    r.clipReference = report.iClipReference != 0;
    r.rejectFailed = true;
    r.options = o;
    r.checksumOptions = &options;
    r.scanPeriod = &gSettings.dialog.conform.period;
    generalLog_begin(u"Sign Drawing", 1);
    CertifyResult result{};
    int status = certify_certifyModel(&r, &result);
    generalLog_end(u"Sign Drawing", 1);
    return status;
}
}  // namespace

// The status stays at success when the privilege is missing, the cells are not found or the
// password dialog is cancelled; from the login on, sign alone can change it. A failed connection
// returns at once, before any refresh of the watermark list.
int certify_signDrawing()
{
    if (!loginDialog_loggedIn()) {
        int connected = server_openConnectDialog();
        if (connected != 0)
            return connected;
    }
    const UserProfile& user = gSettings.userProfile;
    int status = TLLIB_SUCCESS;
    // Both privileges are needed; having one of them leads to the same message as having none.
    bool allowed = (user.privileges & USERPRIV_PLACE_SIGNATURE_MARKERS) && (user.privileges & USERPRIV_SIGN);
    // a profile without a password (a group) cannot prove who signs
    if (!allowed || (user.passwordHash == 0 && !user.passwordCheck[0])) {
        errorMsg_noPrivilege(u"Sign Drawing");
    } else if (marker_findLibCells(
                   tlConv_fromNarrow(user.signatureMarkerCell).c_str(), tlConv_fromNarrow(user.signatureCell).c_str(),
                   user.signatureCellLibrary[0] ? tlConv_fromNarrow(user.signatureCellLibrary).c_str() : nullptr,
                   true)) {
        marker_testForMarkerCell(1);
        // The field is shared with the login block, so its content is put aside here and copied
        // back after the dialog, whether or not the password was confirmed.
        char saved[sizeof gSettings.cPasswordA] = {};
        std::memcpy(saved, gSettings.cPasswordA, sizeof saved);
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
        if (confirmPassword(user))
            status = sign(user);
        std::memcpy(gSettings.cPasswordA, saved, sizeof saved);
        saved[0] = 0;
    }
    // Signing can add or replace watermarks, so the active list is read again before returning.
    watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
    return status;
}

// The command's return value is 0 whatever the signing gave; a caller that needs the outcome must
// use certify_signDrawing.
int cmd_trelvamond_watermark_sign(const TChar*)
{
    certify_signDrawing();
    return 0;
}

// Rebuilds a request from what the last valid watermark recorded and runs it with certify and
// replace left false, so the model is verified rather than certified. The verification result is
// not passed on: the return value tells only whether a name was given.
int certify_checkFileModified(const TChar* displayName)
{
    if (!displayName)
        return TLLIB_ERROR;
    DgnModelRef* active = mdlModelRef_getActive();
    watermarkRead_findValidWatermarks(active, true);
    int count = watermarkRead_activeCount();
    if (count > 0) {
        // The flag is a plain switch, so no return may be added between here and the clear below,
        // or it would stay set.
        certify_setInProgress();
        // A copy, because the run below may change the watermark list. The exclusion texts in the
        // request are taken from this copy, so it must outlive the call.
        WatermarkInfo last = watermarkRead_activeRecords()[count - 1];
        // The digest buffer belongs to the record in the list; the copy lets go of it so that it
        // has one owner.
        last.digestBytes = nullptr;
        WatermarkActiveSettings found = watermarkRead_activeSettings();
        // An otherwise blank profile whose privileges are derived from the watermark instead of
        // the logged-in user: a transient, true-scale signature, for example, gives the transient
        // signature and the signature true-scale bits.
        UserProfile profile{};
        bool signature = watermark_isDigitalSignature(&last);
        if (last.kind & WMKIND_TRANSIENT)
            profile.privileges |= signature ? USERPRIV_TRANSIENT_SIGNATURE : USERPRIV_TRANSIENT_WATERMARK;
        if (last.kind & WMKIND_TRUE_SCALE)
            profile.privileges |= signature ? USERPRIV_SIGNATURE_CELL_TRUE_SCALE : USERPRIV_WATERMARK_CELL_TRUE_SCALE;
        CertifyExclusions exclusions{last.excludedCells, last.exclusionLevels, last.ignoredLevels,
                                     last.ignoredRefFiles};
        SCAN_PERIOD_SETTINGS period{};
        watermarkInfo_getScanPeriod(&period, &last);
        TLLIB_CHECKSUMOPTIONS options{};
        certify_storedChecksumOptions(&options, last);
        CertifyModifiedList modified;

        CertifyRequest r{};
        r.rowDisplayName = r.masterDisplayName = displayName;
        r.profile = &profile;
        r.exclusions = &exclusions;
        r.storedExclusionCells = last.excludedCells;
        r.clean = true;
        r.compareCounts = true;
        r.references = found.checkReferences;
        r.metadata = found.checkMetadata;
        r.options = certify_storedOptions(last);
        // Sets the recorded depth again, because certify_storedOptions gives -1 under legacy
        // nesting.
        r.options.nestingDepth = last.referenceNestingDepth;
        r.clipReference = (last.kind & WMKIND_REFERENCE_CLIPPING) != 0;
        r.masterRow = true;
        r.rejectFailed = true;
        r.checksumOptions = &options;
        r.sinceTime = static_cast<Int32>(last.certifiedTime);
        r.scanPeriod = &period;
        r.modifiedList = &modified;
        generalLog_begin(u"Check File Modified", 1);
        CertifyResult result{};
        certify_certifyModel(&r, &result);
        generalLog_end(u"Check File Modified", 1);
        certify_clearInProgress();
    }
    // The run may have rejected the watermark, so the list is read a second time.
    watermarkRead_findValidWatermarks(active, true);
    return TLLIB_SUCCESS;
}

int certify_checkFileModified()
{
    Text name = activeDisplayName();
    return certify_checkFileModified(name.c_str());
}
