// draftChain: the drafting chain and placement key-ins.
#include "draftChain.h"

#include "feature.h"
#include "mainSettings.h"
#include "msOutput.h"
#include "msTcb.h"
#include "SystemCallback.h"
#include "tlDialog.h"
#include "tlTChar.h"

namespace {
// The shell's symbology event hook (draftCmd_setSymbologyHook).
void (*symbologyHook)() = nullptr;

constexpr TChar NOT_FOUND_BY_NAME[] = u"WARNING: Couldn't find next feature to draft '%s'";
constexpr TChar NOT_FOUND_BY_ID[] = u"WARNING: Couldn't find next feature to draft with ID: %d";
// Room for the warning with the longest feature name.
constexpr size_t WARNING_SIZE = 1024;

// The placement option's bit and its mode field (0 to 2) in tcb's word.
constexpr UInt32 PLACEMENT_ON = 0x2;
// Three bits wide, so the mask is 0x1C000. Writing a mode clears the whole field first, which
// keeps an old mode's bits from mixing with the new one.
constexpr int PLACEMENT_MODE_SHIFT = 14;
constexpr UInt32 PLACEMENT_MODE_MASK = 0x7u << PLACEMENT_MODE_SHIFT;
constexpr int PLACEMENT_MODE_MAX = 2;

// Which wait a chain key-in arms.
enum class Wait
{
    Placed,
    Reset
};

// A first id of 0 or less reads as "no chain" in the key-ins below, so zeroing ends the chain
// without a separate flag.
void clearIds() { gSettings.iDraftFirstChainId = gSettings.iDraftNextChainId = 0; }

// The other wait's flag stays as it is: arming the reset wait does not disarm the placement wait.
void setWait(Wait wait, bool on) { (wait == Wait::Placed ? gSettings.bDraftWait : gSettings.bDraftReset) = on ? 1 : 0; }

// Arms the wait when the step succeeded, clears it otherwise; the step's status.
int armWhen(Wait wait, int status)
{
    setWait(wait, status == TLLIB_SUCCESS);
    return status;
}

// Touches only bit 1. The mode bits survive OFF, so a later ON goes on with the mode set before.
void setPlacementOn(bool on)
{
    if (on)
        tcb->placementFlags |= PLACEMENT_ON;
    else
        tcb->placementFlags &= ~PLACEMENT_ON;
}

// Choosing a mode also switches the option on. From a word of 0, mode 2 gives 0x2 | 0x8000 =
// 0x8002.
void setPlacementMode(int mode)
{
    setPlacementOn(true);
    tcb->placementFlags =
        (tcb->placementFlags & ~PLACEMENT_MODE_MASK) | (static_cast<UInt32>(mode) << PLACEMENT_MODE_SHIFT);
}
}  // namespace

int draftCmd_setNextFeatureByName(const TChar* text)
{
    if (!text || !text[0])
        return TLLIB_ERROR;
    // sizeof counts the terminator, hence the -1: 17 characters, the trailing space included.
    constexpr size_t prefix = sizeof DRAFTCHAIN_FEATURE_PREFIX / sizeof(TChar) - 1;
    TChar start[prefix + 1] = {};
    tlTChar_strncpy(start, text, prefix);
    // Success here still makes armWhen arm the wait, with the chain ids as they stood before.
    if (tlTChar_strcmpi(start, DRAFTCHAIN_FEATURE_PREFIX) != 0)
        return TLLIB_SUCCESS;
    const TChar* name = text + prefix;
    if (TLLIB_SYMBOLOGYFEATURE* feature = feature_getByFullName(gSettings.featureTableRoot, name, false, false)) {
        // A first feature already set is kept, so repeated key-ins move only the next feature and
        // the chain keeps its start.
        if (gSettings.iDraftFirstChainId <= 0)
            gSettings.iDraftFirstChainId = gSettings.dialog.draft.iActiveFeatureID;
        gSettings.iDraftNextChainId = feature->id;
        return TLLIB_SUCCESS;
    }
    clearIds();
    TChar warning[WARNING_SIZE] = {};
    tlTChar_snprintf(warning, WARNING_SIZE - 1, NOT_FOUND_BY_NAME, name);
    mdlOutput_error(warning);
    return TLLIB_ERROR;
}

int draftCmd_checkChainStart()
{
    // Copied before clearIds runs. Only the first id is looked up; the next id is not checked
    // here.
    const int first = gSettings.iDraftFirstChainId;
    if (first <= 0)
        return TLLIB_ERROR;
    if (feature_getById(gSettings.featureTableRoot, first))
        return TLLIB_SUCCESS;
    TChar warning[WARNING_SIZE] = {};
    tlTChar_snprintf(warning, WARNING_SIZE - 1, NOT_FOUND_BY_ID, first);
    mdlOutput_error(warning);
    clearIds();
    return TLLIB_ERROR;
}

int draftCmd_watchPlacementOn(const TChar*)
{
    gSettings.bDraftCheckNext = 1;
    gSettings.bDraftCheckKeep = 0;
    // Installs the pointer as it is now. A hook registered later takes effect when this key-in
    // runs again.
    SystemCallback::SetSymbologyChangedFunction(symbologyHook);
    return TLLIB_SUCCESS;
}

void draftCmd_setSymbologyHook(void (*hook)()) { symbologyHook = hook; }

int draftCmd_watchPlacementOff(const TChar*)
{
    gSettings.bDraftCheckNext = gSettings.bDraftCheckKeep = 0;
    SystemCallback::SetSymbologyChangedFunction(nullptr);
    return TLLIB_SUCCESS;
}

int draftCmd_chainOnPlaceByName(const TChar* unparsed)
{
    // A failed step clears the wait, so no wait stays armed for a chain whose ids were just
    // cleared.
    return armWhen(Wait::Placed, draftCmd_setNextFeatureByName(unparsed));
}

int draftCmd_chainOnPlaceByName2(const TChar* unparsed) { return draftCmd_chainOnPlaceByName(unparsed); }

int draftCmd_chainOnPlace(const TChar*) { return armWhen(Wait::Placed, draftCmd_checkChainStart()); }

int draftCmd_chainOnPlace2(const TChar* unparsed) { return draftCmd_chainOnPlace(unparsed); }

int draftCmd_chainOnResetByName(const TChar* unparsed)
{
    return armWhen(Wait::Reset, draftCmd_setNextFeatureByName(unparsed));
}

int draftCmd_chainOnReset(const TChar*) { return armWhen(Wait::Reset, draftCmd_checkChainStart()); }

int draftCmd_setPlacementFlag(const TChar* unparsed)
{
    if (!unparsed || !unparsed[0])
        return TLLIB_ERROR;
    // The words are compared before the number is parsed, and text that is neither a word nor a
    // mode in range ends in the last branch.
    if (tlTChar_strcmpi(unparsed, u"OFF") == 0)
        setPlacementOn(false);
    else if (tlTChar_strcmpi(unparsed, u"ON") == 0)
        setPlacementOn(true);
    else if (const int mode = tlTChar_atoi(unparsed); mode >= 0 && mode <= PLACEMENT_MODE_MAX)
        setPlacementMode(mode);
    else
        setPlacementOn(false);
    return tlDialog_syncToolSettings();
}
