// ktsDraft: removing KTS IDs and the version box of the KTS files.
#include "ktsDraft.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "errorMsg.h"
#include "fileKTSControl.h"
#include "fileKTSControlCUID.h"
#include "fileKTSControlSL.h"
#include "ktsDraftHooks.h"
#include "ktsDraftReport.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlLinkage.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlTChar.h"
#include "toolsFence.h"
#include "usersTypes.h"

namespace {

using U16 = std::u16string;

constexpr int PATH_LENGTH = 512;
const int VERSION_COLUMN_WIDTHS[3] = {120, 60, 240};

// The removal's command name and its prompt by mode (located element,
// selection set, fence, model).
constexpr int MSG_COMMAND_REMOVEID = 10;
constexpr int REMOVE_PROMPTS[4] = {101, 104, 102, 106};
// The element types the removal can locate: every graphic type of the host.
constexpr int REMOVE_LOCATE_TYPES[] = {2,  3,  4,  6,  7,  11, 12, 14, 15, 16,  17, 18,
                                       19, 22, 23, 24, 27, 33, 35, 36, 37, 105, 106};

// Picks the linkages that ktsDraft_deleteKTSUDA drops: 1 for a KTS ID linkage, 0 for one that
// stays. The header is passed on as 16-bit words because the test takes words and a word count.
int isKTSLinkage(UInt16, const LinkageHeader* linkage, void*)
{
    return fileKTSControl_isKTSLinkage(reinterpret_cast<const UInt16*>(linkage), mdlLinkage_getWords(linkage)) ? 1 : 0;
}

// Tests the descriptor's own element, the same one whose linkages ktsDraft_deleteKTSUDA removes.
bool carriesKTSId(MSElementDescr* descriptor) { return fileKTSControl_elementHasKTSId(&descriptor->el, nullptr); }

// The removal's pre-locate filter: only elements that carry a KTS ID.
int locateKTSElement(int, MSElementCP element, UInt32, DgnModelRef*)
{
    return element && fileKTSControl_elementHasKTSId(const_cast<MSElement*>(element), nullptr) ? LOCATE_FILTER_Accept
                                                                                               : LOCATE_FILTER_Reject;
}

// The remove function, the accept of mode 0 and the data point of the
// others; the command starts afresh afterwards.
void removeAccept(const DPoint3d*, int)
{
    // The host's callback carries no mode, so it comes from the settings, where
    // ktsDraft_startRemoveID stored it within 0 to 3.
    int mode = gSettings.dialog.draft.kts.iRemoveIDMode;
    if (mode == KTS_REMOVE_LOCATED) {
        UInt32 filePos = 0;
        DgnModelRef* model = nullptr;
        // Without a current element nothing is removed, but the command still restarts below.
        if (mdlLocate_getCurrentElement(&filePos, &model) == SUCCESS)
            ktsDraft_removeFromLocated(filePos, model);
    } else {
        ktsDraft_removeIDs(mode);
    }
    mdlState_restartCurrentCommand();
}

// Adapts the key-in form of the reset, which takes a text, to the host's callback without
// arguments.
void removeReset() { ktsDraft_resetRemoveID(nullptr); }

void removedBox(int count)
{
    TChar message[128] = {0};
    // Only a count of 1 gives "element"; 0 and 2 both give "elements".
    tlTChar_sprintf(message, u"Removed Dunmarra Grid KTS ID from %d element%s", count, count == 1 ? u"" : u"s");
    mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Information);
}

void addRow(ListModel* model, const U16& name, const U16& version, const U16& modified)
{
    ListRow* row = mdlListRow_create(model);
    // The cells follow the column titles and VERSION_COLUMN_WIDTHS of cmd_ktsce_about: name,
    // version, last modified. A change of order must be made in all three places.
    const U16* cells[3] = {&name, &version, &modified};
    for (int c = 0; c < 3; ++c)
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, c), cells[c]->c_str(), true);
    mdlListModel_addRow(model, row);
}

// The row of a control file that has a revision line.
void addControlFileRow(ListModel* model, const TChar* path)
{
    TChar revision[64] = {0}, date[32] = {0};
    if (fileKTSControl_getRevision(path, revision, date) != 0)
        return;
    TChar name[256] = {0}, extension[64] = {0};
    tlFile_parseName(path, nullptr, nullptr, name, extension);
    // A dot is added only when the extension has none: "abc" with "txt" or with ".txt" both give
    // "abc.txt", and an empty extension leaves the bare name.
    addRow(model, U16(name) + (extension[0] && extension[0] != u'.' ? U16(u".") : U16()) + extension, revision, date);
}

}  // namespace

bool ktsDraft_allowDrafting()
{
    // The privileges count only while a user is logged in; either failure ends in the same
    // message.
    if (loginDialog_loggedIn() && (gSettings.userProfile.privileges & USERPRIV_DRAFTING))
        return true;
    errorMsg_noPrivilege(u"Draft");
    return false;
}

// Works on a duplicate, so the caller's descriptor stays as it was until the rewrite has
// succeeded. After success *descriptor is the duplicate; after a failure it is still the old one.
// In both cases the caller frees what *descriptor then holds.
int ktsDraft_deleteKTSUDA(MSElementDescr** descriptor, UInt32 filePos)
{
    if (!descriptor || !*descriptor)
        return TLLIB_ERROR;
    MSElementDescr* copy = nullptr;
    if (mdlElmdscr_duplicate(&copy, *descriptor) != SUCCESS || !copy)
        return TLLIB_ERROR;
    mdlLinkage_deleteFromElement(&copy->el, isKTSLinkage, nullptr);
    // The old descriptor goes along as the one being replaced, so it must still be alive here. A
    // result of 0 means that nothing was written.
    UInt32 written = mdlElmdscr_rewrite(copy, *descriptor, filePos);
    if (written == 0) {
        mdlElmdscr_freeAll(&copy);
        return TLLIB_ERROR;
    }
    // The old descriptor is freed before the pointer is overwritten; the other way round the new
    // one would be freed and the old one lost.
    mdlElmdscr_freeAll(descriptor);
    *descriptor = copy;
    return TLLIB_SUCCESS;
}

int ktsDraft_removeFromLocated(UInt32 filePos, DgnModelRef* model)
{
    MSElementDescr* descriptor = nullptr;
    // The result is 0 when no element could be read, unlike the status calls, where 0 is success.
    if (mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) == 0)
        return TLLIB_ERROR;
    int status = ktsDraft_deleteKTSUDA(&descriptor, filePos);
    // One call serves both outcomes, since the pointer now holds either the original or the
    // duplicate that took its place.
    mdlElmdscr_freeAll(&descriptor);
    if (status == TLLIB_SUCCESS)
        mdlOutput_printf(MSG_FIELD_Status, u"Attribute removed from one element.");
    return status;
}

int ktsDraft_removeIDs(int mode)
{
    // Both refusals come before the scan and return -1, which keeps them apart from 0, a scan that
    // changed no element.
    if (mode == KTS_REMOVE_SELECTION && !mdlSelect_isActive()) {
        mdlOutput_error(u"No selection set defined.");
        return -1;
    }
    if (mode == KTS_REMOVE_FENCE && !mdlFence_isDefined()) {
        mdlOutput_error(u"No fence defined.");
        return -1;
    }
    DgnModelRef* model = mdlModelRef_getActive();
    std::vector<UInt32> positions;
    // The walk only notes positions and the rewriting starts after it has ended, so no element
    // changes while the model is being scanned. Modes 1 and 2 narrow the walk to the selection or
    // the fence clip; mode 3 passes neither and covers the model.
    ktsDraft_walkModelElements(
        model,
        [&](MSElementDescr* descriptor, UInt32 filePos) {
            if (carriesKTSId(descriptor))
                positions.push_back(filePos);
        },
        mode == KTS_REMOVE_SELECTION, mode == KTS_REMOVE_FENCE ? tools_getFenceClip() : nullptr);
    int count = 0;
    for (UInt32 filePos : positions) {
        MSElementDescr* descriptor = nullptr;
        // Each element is read afresh at its noted position. One that can't be read or rewritten
        // is left out of the count, and the loop goes on with the next: 5 positions with 1 failure
        // give 4.
        if (mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) != 0 &&
            ktsDraft_deleteKTSUDA(&descriptor, filePos) == TLLIB_SUCCESS)
            ++count;
        mdlElmdscr_freeAll(&descriptor);
    }
    // The box also appears when nothing was changed, then with "0 elements".
    removedBox(count);
    return count;
}

void ktsDraft_resetRemoveID(const TChar*) { mdlState_startDefaultCommand(); }

void ktsDraft_startRemoveID(int mode)
{
    // The range check also guards the index into REMOVE_PROMPTS below: a mode of 7 becomes 0 and
    // gets prompt 101.
    if (mode < KTS_REMOVE_LOCATED || mode > KTS_REMOVE_MODEL)
        mode = KTS_REMOVE_LOCATED;
    gSettings.dialog.draft.kts.iRemoveIDMode = mode;
    if (mode == KTS_REMOVE_LOCATED)
        mdlState_startModifyCommand(removeReset, removeAccept, nullptr, nullptr, MSG_COMMAND_REMOVEID,
                                    REMOVE_PROMPTS[mode], 1);
    else
        mdlState_startPrimitive(removeAccept, nullptr, MSG_COMMAND_REMOVEID, REMOVE_PROMPTS[mode]);
    // mdlLocate_init resets the locate criteria, so the locked-element, type mask and filter calls
    // have to follow it.
    mdlLocate_init();
    mdlLocate_allowLocked();
    mdlLocate_setElemSearchMask(static_cast<int>(std::size(REMOVE_LOCATE_TYPES)), REMOVE_LOCATE_TYPES);
    mdlLocate_setPreLocateFunction(locateKTSElement);
}

int cmd_ktsce_removeid(const TChar*)
{
    if (!ktsDraft_allowDrafting())
        return TLLIB_ERROR;
    // The choice is written to the settings, so it is also the mode of the next key-in unless
    // another one is chosen in between.
    if (mdlSelect_isActive())
        gSettings.dialog.draft.kts.iRemoveIDMode = KTS_REMOVE_SELECTION;
    ktsDraft_startRemoveID(gSettings.dialog.draft.kts.iRemoveIDMode);
    // Opened after the start, because the window's radio buttons are set from iRemoveIDMode, which
    // the start has just brought into range.
    ktsDraftHooks_openToolSettings(KTS_TOOLS_REMOVEID);
    return TLLIB_SUCCESS;
}

MSDialog* cmd_ktsce_about(const TChar*)
{
    int tables = tlList_getSize(gSettings.featureTableInfoList);
    if (tables < 1)
        return nullptr;
    ListModel* model = mdlListModel_create(3);
    // List members are numbered from 1, so the loop runs up to and including the size.
    for (int i = 1; i <= tables; ++i)
        if (auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i)))
            addRow(model, tlConv_fromNarrow(info->cShortNameA), tlConv_fromNarrow(info->cVersionA),
                   tlConv_fromNarrow(info->cModifiedA));
    TChar path[PATH_LENGTH] = {0};
    // Asks for both control files in turn. One without a path or a revision line gives no row, and
    // the others are still listed.
    for (bool validation : {false, true})
        if (fileKTSControl_getDecSLPath(validation, path, PATH_LENGTH) == 0)
            addControlFileRow(model, path);
    if (tlConfig_getString(u"KTS_CUID_FILE", path, PATH_LENGTH) == 0)
        addControlFileRow(model, path);
    // The three titles in the comma-separated text, the three widths and the model's three columns
    // belong together.
    MSDialog* box = tlDialogMsgBox_listBoxModify(
        nullptr, nullptr, nullptr, model, u"", u"Dunmarra Grid URD Version Details", nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, u"Feature Table,Version,Last Modified", 0, false, VERSION_COLUMN_WIDTHS, 0, 0);
    mdlListModel_destroy(model, true);
    return box;
}

int ktsDraft_aboutKeyin(const TChar* unparsed) { return cmd_ktsce_about(unparsed) ? TLLIB_SUCCESS : TLLIB_ERROR; }
