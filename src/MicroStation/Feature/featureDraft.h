// featureDraft: a drafting feature's post-place and on-reset actions, run by
// the shell's element-written and input-monitor hooks.
#pragma once
#include "featureTypes.h"

// The drafting command: its argument is a feature's full name.
constexpr unsigned long long FEATUREDRAFT_CMD_DRAFT = 0x03040000ULL;
// Source code of the key-ins an action sends.
constexpr int FEATUREDRAFT_KEYIN_SOURCE = 403;

// Runs the feature's post-place action when postPlaceToggle is on, by
// postPlaceMode: 0 starts the host's default command, 1 sends postPlaceText
// as a key-in, 2 queues the drafting command for the feature named by
// postPlaceText, 3 queues it for the chain's first feature (the one with id
// chainId in the list; nothing for id 0; "ERROR: Can't restart feature
// chain: %d." when it is gone). Nothing for a null feature or list.
// Always 0x8000.
int featureDraft_runPostPlaceAction(const TLLIB_SYMBOLOGYFEATURE* feature, TLLIB_SYMBOLOGYFEATURE* list, int chainId);
// The same with resetToggle, resetMode and resetText.
int featureDraft_runResetAction(const TLLIB_SYMBOLOGYFEATURE* feature, TLLIB_SYMBOLOGYFEATURE* list, int chainId);
// The last feature of the post-place chain that starts at the feature: the
// chain follows features whose post-place action (mode 2) drafts another
// feature of the list, and ends at a feature without one, at a name that is
// not found, or before a feature it has already passed. The feature itself
// for a null list.
TLLIB_SYMBOLOGYFEATURE* featureDraft_findLastChainedFeature(TLLIB_SYMBOLOGYFEATURE* list,
                                                            TLLIB_SYMBOLOGYFEATURE* feature);
