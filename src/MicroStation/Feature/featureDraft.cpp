/*
 * Turns the action settings of a drafting feature into work for the host. The two run functions
 * each check their own toggle and hand mode, text and field size to runAction, which starts the
 * default command, sends a key-in or queues the drafting command.
 * featureDraft_findLastChainedFeature runs nothing: it reads the post-place fields to see where a
 * chain would lead, so mode 2 must keep the same meaning there and in runAction.
 */
#include "featureDraft.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "feature.h"
#include "mdlCommandQueue.h"
#include "msOutput.h"
#include "tlConv.h"
#include "tlInput.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {
// An action text (narrow, at most 253 characters) as wide text.
void queueDraft(const TChar* fullName)
{
    mdlDialog_cmdNumberQueue(false, FEATUREDRAFT_CMD_DRAFT, fullName, CMDQUEUE_ALL_TASKS);
}

// The text is a fixed-size narrow field, so its size travels along to bound the conversion. The
// result is the same whether an action ran or not, so a caller can't read success from it.
int runAction(TLLIB_SYMBOLOGYFEATURE* list, int chainId, int mode, const char* text, size_t textSize)
{
    switch (mode) {
    case 0: mdlState_startDefaultCommand(); break;
    case 1:
        tlInput_sendKeyinExtended(tlConv_fromNarrowField(text, textSize).c_str(), 0, -1, mdlSystem_getCurrTaskID(),
                                  FEATUREDRAFT_KEYIN_SOURCE);
        break;
    case 2: queueDraft(tlConv_fromNarrowField(text, textSize).c_str()); break;
    case 3: {
        if (chainId == 0)
            break;
        TLLIB_SYMBOLOGYFEATURE* first = feature_getById(list, chainId);
        if (first) {
            TChar* fullName = nullptr;
            // The name is built with root and escapes, the form in which
            // featureDraft_findLastChainedFeature looks names up. The buffer belongs to this block
            // and is freed once the command is queued.
            feature_buildFullPathNameExt(&fullName, first, true, true);
            queueDraft(fullName ? fullName : u"");
            tlStringDynamic_free(&fullName);
        } else {
            TChar message[128] = {0};
            tlTChar_sprintf(message, u"ERROR: Can't restart feature chain: %d.", chainId);
            mdlOutput_error(message);
        }
        break;
    }
    default: break;
    }
    return TLLIB_ERROR;
}
}  // namespace

int featureDraft_runPostPlaceAction(const TLLIB_SYMBOLOGYFEATURE* feature, TLLIB_SYMBOLOGYFEATURE* list, int chainId)
{
    if (!feature || !list || !feature->settings.postPlaceToggle)
        return TLLIB_ERROR;
    return runAction(list, chainId, feature->settings.postPlaceMode, feature->settings.postPlaceText,
                     sizeof(feature->settings.postPlaceText));
}

int featureDraft_runResetAction(const TLLIB_SYMBOLOGYFEATURE* feature, TLLIB_SYMBOLOGYFEATURE* list, int chainId)
{
    if (!feature || !list || !feature->settings.resetToggle)
        return TLLIB_ERROR;
    return runAction(list, chainId, feature->settings.resetMode, feature->settings.resetText,
                     sizeof(feature->settings.resetText));
}

TLLIB_SYMBOLOGYFEATURE* featureDraft_findLastChainedFeature(TLLIB_SYMBOLOGYFEATURE* list,
                                                            TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!list)
        return feature;
    std::unordered_set<const TLLIB_SYMBOLOGYFEATURE*> visited;
    TLLIB_SYMBOLOGYFEATURE* current = feature;
    while (current && current->settings.postPlaceToggle && current->settings.postPlaceMode == 2) {
        // The feature is noted before its successor is looked up, so one that chains to itself
        // ends at once. With A to B to C and back to A, the walk stops at C because A has been
        // passed.
        visited.insert(current);
        std::u16string name =
            tlConv_fromNarrowField(current->settings.postPlaceText, sizeof(current->settings.postPlaceText));
        TLLIB_SYMBOLOGYFEATURE* next = feature_getByFullName(list, name.c_str(), true, true);
        // A chain that leads back to a feature it passed ends before it.
        if (!next || visited.count(next))
            break;
        current = next;
    }
    return current;
}
