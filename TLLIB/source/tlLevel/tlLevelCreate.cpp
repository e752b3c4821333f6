// tlLevelCreate: the level-creation prompt.
#include "tlLevelCreate.h"

#include "mdlCapability.h"
#include "mdlLevelAccess.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlLevel.h"
#include "tlTChar.h"

namespace {

constexpr int MESSAGE_SIZE = 2048;         // the longest text: a 511-character name in the question
constexpr int REWRITE_MESSAGE_MAX = 1024;  // the rewrite warning with the host's text

}  // namespace

// Checks run from cheapest to most intrusive: name, existing level, host capability, user consent,
// and only then the creation. Each failed check returns before the model is changed.
int tlLevelCreate_checkLevelExists(const TChar* name, bool interactive, bool* doNotShow)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // Tested before the capability, so an existing level succeeds without any dialog even where
    // level creation is disabled.
    if (tlLevel_nameExists(name, model, nullptr))
        return TLLIB_SUCCESS;
    TChar message[MESSAGE_SIZE];
    if (!mdlCapability_isEnabled(CAPABILITY_LEVELS_CREATE)) {
        if (interactive) {
            tlTChar_snprintf(message, MESSAGE_SIZE - 1,
                             u"Note: The level '%s' does not exist.\n\nLevel creation has been disabled.", name);
            tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Information);
        }
        return TLLIB_ERROR;
    }
    // Without interactive nobody is asked: a missing level goes straight to creation below.
    if (interactive) {
        tlTChar_snprintf(message, MESSAGE_SIZE - 1,
                         u"The level '%s' does not exist in this model and is not defined in your active DGNLIB "
                         u"files for the current workspace.\n\nDo you wish to create it now?",
                         name);
        int answer;
        // A null flag, or one already true, gets the plain Yes/No question; only a flag that is
        // still false gets the box with the toggle.
        if (!doNotShow || *doNotShow) {
            answer = tlDialog_openMessageBox(MSGBOX_YESNO, message, MSGBOX_ICON_Question);
        } else {
            int toggle = 0;
            answer = tlDialogMsgBox_promptOKCancel(&toggle, u"Create New Level?", message, u"Do not show me again.",
                                                   nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
            // OK is mapped to YES so that one test below serves both boxes. The toggle is stored
            // only on OK, so cancelling leaves the caller's flag as it was.
            if (answer == ACTIONBUTTON_OK) {
                *doNotShow = toggle != 0;
                answer = ACTIONBUTTON_YES;
            }
        }
        if (answer != ACTIONBUTTON_YES)
            return TLLIB_ERROR;
    }
    LevelId id = 0;
    StatusInt status = mdlLevel_create(&id, model, name, LEVEL_NULL_CODE, LEVEL_NULL_ID);
    // The table is rewritten only after a successful creation; status then holds the first failure
    // of the two steps.
    if (status == SUCCESS)
        status = mdlLevelTable_rewrite(model);
    if (status == SUCCESS)
        return TLLIB_SUCCESS;
    if (interactive) {
        TChar hostText[LEVEL_NAME_MAX + 1];
        mdlLevelError_getMessage(hostText, LEVEL_NAME_MAX, status);
        tlTChar_snprintf(message, REWRITE_MESSAGE_MAX - 1,
                         u"WARNING: Couldn't rewrite level table, error code %d. MicroStation reports the problem "
                         u"as follows:\n\n%s",
                         status, hostText);
        tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Warning);
    }
    // This is the host's own code, not TLLIB_ERROR, so callers should compare with TLLIB_SUCCESS.
    return status;
}
