// draftCmdText: the key-ins of the bilingual text pair.
#include "draftCmdText.h"

#include <cstring>
#include <string>
#include <vector>

#include "draftHooks.h"
#include "draftText.h"
#include "featureDefine.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msOutput.h"
#include "msTcb.h"
#include "tlDialog.h"
#include "toolsLocate.h"

namespace {
// Runs the bilingual text key-ins on one shared working record. Placing a pair clears the entered
// points and the file position, opens the tool settings and starts a primitive whose data points,
// reset and dynamics go to the draftText functions. Picking a pair starts a modify command
// instead, and the replace key-in acts only while the record holds a non-zero file position. The
// copy and swap key-ins read the two text items into the record's strings, change them there and
// write them back, so items and strings stay in step.
constexpr int TOOL_SETTINGS_WIDTH = 300;
constexpr int TOOL_SETTINGS_HEIGHT = 118;
constexpr int PROMPT_IDENTIFY = 100;
constexpr int PROMPT_ENTER_POINT = 107;
// What a pick may locate: text node, text, line, shape, dimension, cell.
constexpr int32_t PICK_TYPES[] = {ELMTYPE_TextNode, ELMTYPE_Text,      ELMTYPE_Line,
                                  ELMTYPE_Shape,    ELMTYPE_Dimension, ELMTYPE_CellHeader};

DraftTextSettings& working() { return gSettings.draftText; }

// The tool settings showing the bilingual text items, opened when needed.
MSDialog* openToolSettings()
{
    MSDialog* dialog = tlDialog_getToolSettings();
    // The first text item marks the tool settings as the bilingual ones, which are then reused;
    // another tool's settings are closed and replaced.
    if (dialog && mdlDialog_itemGetByTypeAndId(dialog, DITEM_MLText, DRAFTTEXT_FIRST_TEXT_ID, 0))
        return dialog;
    if (dialog)
        mdlDialog_close(dialog);
    // The item list is read before the new dialog is created, so a failure here opens nothing.
    std::vector<DialogItemListEntry> entries;
    if (mdlDialog_itemListGet(&entries, nullptr, DRAFTCMD_BILINGUAL_ITEM_LIST) != SUCCESS)
        return nullptr;
    dialog = mdlDialog_create(TOOLSETTINGS_DIALOG_ID, RTYPE_DialogBox, u"Place Bilingual Text", 0, TOOL_SETTINGS_WIDTH,
                              TOOL_SETTINGS_HEIGHT, 0);
    for (const DialogItemListEntry& e : entries)
        if (!dialog || mdlDialog_itemLoad(dialog, nullptr, DRAFTCMD_BILINGUAL_ITEM_LIST, e.type, e.id, 0, 0) != SUCCESS)
            return nullptr;
    // The labels are set last, once the items they belong to have been loaded.
    draftHooks_labelLanguageTexts(dialog);
    return dialog;
}

// Each language's text settings from its key-in variable, when set.
void settingsFromKeyins(DraftTextSettings* r)
{
    // Both languages share the shape setting. An empty variable leaves that language's settings as
    // they were.
    const bool closed = gSettings.config.bCheckShapesAsLinear != 0;
    if (gSettings.config.sBilingualKeyin1[0])
        featureDefine_dialogFromKeyin(&r->settings1, gSettings.config.sBilingualKeyin1, FEATURE_TYPE_TEXT, closed);
    if (gSettings.config.sBilingualKeyin2[0])
        featureDefine_dialogFromKeyin(&r->settings2, gSettings.config.sBilingualKeyin2, FEATURE_TYPE_TEXT, closed);
}

// The bilingual placement's primitive, with the points entered so far.
void startPlacement()
{
    // Starting a primitive clears the earlier state functions, so the dynamics function must be
    // set after it. The point count is left alone here: a replaced pair resumes with the points it
    // has.
    mdlState_startPrimitive(draftText_bilingualDataPoint, draftText_bilingualReset, DRAFTCMD_MSG_PLACE_BILINGUAL,
                            PROMPT_ENTER_POINT);
    mdlState_setFunction(STATE_DYNAMICS, draftText_bilingualDynamics);
    mdlOutput_prompt(u"Define start point");
}

// Without open tool settings the target keeps its old text. It must hold DRAFTTEXT_STRING_SIZE
// bytes.
void readItem(int itemId, char* target)
{
    if (MSDialog* dialog = tlDialog_getToolSettings())
        tlDialog_getMLTextA(dialog, itemId, target, DRAFTTEXT_STRING_SIZE);
}

void setItem(int itemId, const char* text)
{
    if (MSDialog* dialog = tlDialog_getToolSettings())
        tlDialog_setMLTextA(dialog, itemId, text);
}

// The copy key-ins: the source item read into its string, copied to the
// other string and item; the other item's own text is replaced only there.
int copyLanguage(int fromItem, char* from, int toItem, char* to)
{
    // Leaves before the copy when there is no dialog to read, because otherwise an old string
    // would overwrite the other language.
    if (!tlDialog_getToolSettings())
        return TLLIB_SUCCESS;
    readItem(fromItem, from);
    // Copies the whole buffer, not just up to the terminator, so both strings must have the full
    // size.
    std::memcpy(to, from, DRAFTTEXT_STRING_SIZE);
    setItem(toItem, to);
    return TLLIB_SUCCESS;
}

// The last point entered when the edited pair's points are complete, else null.
const DPoint3d* completedLastPoint(const DraftTextSettings& r)
{
    // A pair needs PlaceOpt + 1 points, and one more with DimToggle. For example, PlaceOpt 1 with
    // DimToggle is complete at three points and gives pointsSA3; at two points the result is null.
    if (!r.DimToggle) {
        if (r.PlaceOpt == 0 && r.NumPoints == 1)
            return &r.pointsSA1;
        if (r.PlaceOpt == 1 && r.NumPoints == 2)
            return &r.pointsSA2;
        return nullptr;
    }
    if (r.PlaceOpt == 0 && r.NumPoints == 2)
        return &r.pointsSA2;
    if (r.PlaceOpt == 1 && r.NumPoints == 3)
        return &r.pointsSA3;
    return nullptr;
}
}  // namespace

int draftCmd_placeBilingualText(const TChar*)
{
    DraftTextSettings& r = working();
    // The defaults come first, so that the initial key-in and then the per-language key-ins can
    // override them.
    draftText_initialiseSettings();
    if (gSettings.config.sBilingualInitialKeyin[0])
        mdlInput_sendSynchronizedKeyin(gSettings.config.sBilingualInitialKeyin, 0, INPUTQ_EOQ, nullptr);
    settingsFromKeyins(&r);
    r.pointsSA1 = r.pointsSA2 = r.pointsSA3 = DPoint3d{0, 0, 0};
    r.NumPoints = 0;
    // A zero file position means that no pair is being edited, which makes the replace key-in do
    // nothing.
    r.ulFilePos = 0;
    r.model = nullptr;
    MSDialog* dialog = openToolSettings();
    draftText_updateBilingualTextDialog(dialog, false);
    startPlacement();
    return TLLIB_SUCCESS;
}

int draftCmd_bilingualReplaceEdited(const TChar*)
{
    DraftTextSettings& r = working();
    if (r.ulFilePos == 0)
        return TLLIB_SUCCESS;
    // The old pair stays until the new one is placed (the data-point
    // function replaces it in one undo step).
    if (const DPoint3d* last = completedLastPoint(r)) {
        // The point is copied because the pointer leads into the record that the data-point
        // function works on. Lowering the count lets that point be entered again as the last one:
        // with two points the count drops to 1 and the second is given once more.
        const DPoint3d point = *last;
        --r.NumPoints;
        draftText_bilingualDataPoint(&point, tcb->currentView);
        // The place command is queued rather than called, so it resets the record only after this
        // placement has finished.
        mdlDialog_cmdNumberQueue(false, DRAFTTEXT_CMD_PLACE_BILINGUAL, nullptr, 0);
        return TLLIB_SUCCESS;
    }
    // With points still to come, the edited texts are taken from the dialog and the placement
    // continues from the points already entered.
    readItem(DRAFTTEXT_FIRST_TEXT_ID, r.String1);
    readItem(DRAFTTEXT_SECOND_TEXT_ID, r.String2);
    startPlacement();
    return TLLIB_SUCCESS;
}

int draftCmd_bilingualPickText(const TChar*)
{
    mdlState_startModifyCommand(nullptr, draftText_pickAccepted, nullptr, nullptr, DRAFTCMD_MSG_EDIT_BILINGUAL,
                                PROMPT_IDENTIFY, 1);
    // The count is derived from the array, so a new element type needs only an entry in
    // PICK_TYPES.
    toolsLocate_setSearchType(PICK_TYPES, int(sizeof PICK_TYPES / sizeof PICK_TYPES[0]), false, false);
    settingsFromKeyins(&working());
    return TLLIB_SUCCESS;
}

int draftCmd_bilingualReset(const TChar*)
{
    // Calls the same function as the primitive's own reset, so both ways of resetting behave
    // alike.
    draftText_bilingualReset();
    return TLLIB_SUCCESS;
}

int draftCmd_bilingualCopySecondToFirst(const TChar*)
{
    DraftTextSettings& r = working();
    return copyLanguage(DRAFTTEXT_SECOND_TEXT_ID, r.String2, DRAFTTEXT_FIRST_TEXT_ID, r.String1);
}

int draftCmd_bilingualCopyFirstToSecond(const TChar*)
{
    DraftTextSettings& r = working();
    return copyLanguage(DRAFTTEXT_FIRST_TEXT_ID, r.String1, DRAFTTEXT_SECOND_TEXT_ID, r.String2);
}

int draftCmd_bilingualSwapLanguages(const TChar*)
{
    if (!tlDialog_getToolSettings())
        return TLLIB_SUCCESS;
    DraftTextSettings& r = working();
    // Both items are read before the swap, so text typed but not yet stored in the record is
    // exchanged too.
    readItem(DRAFTTEXT_FIRST_TEXT_ID, r.String1);
    readItem(DRAFTTEXT_SECOND_TEXT_ID, r.String2);
    std::swap(r.String1, r.String2);
    setItem(DRAFTTEXT_FIRST_TEXT_ID, r.String1);
    setItem(DRAFTTEXT_SECOND_TEXT_ID, r.String2);
    return TLLIB_SUCCESS;
}

int draftCmd_selectMonolingualText(const TChar*)
{
    // The old selection is dropped first, so that it does not mix with the text selected next.
    mdlSelect_freeAll();
    draftText_selectAllText(mdlModelRef_getActive(), true, false);
    return TLLIB_SUCCESS;
}

int draftCmd_selectBilingualText(const TChar*)
{
    mdlSelect_freeAll();
    draftText_selectAllText(mdlModelRef_getActive(), false, true);
    return TLLIB_SUCCESS;
}

int draftCmd_clearSelection(const TChar*)
{
    mdlSelect_freeAll();
    return TLLIB_SUCCESS;
}
