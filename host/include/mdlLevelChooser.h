// The host's level chooser: the user picks levels of a model in a modal
// window seeded with a level list, and the chooser answers the list of the
// levels picked (level names, or codes and code ranges such as "1-5,7",
// separated by ","), as the seed was written.
//
// Headless, the answer comes from the driver's script of answers
// (dgnhost_queueLevelChooserAnswer / dgnhost_queueLevelChooserCancel); with
// no answer queued the chooser is cancelled. Every chooser shown is recorded
// with its seed and answer.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct DgnModelRef;

// Shows the chooser for the model's levels: SUCCESS and the picked list in
// chosen; ERROR when cancelled (chosen left alone), for a null out or no
// model.
StatusInt mdlLevelChooser_pickLevels(WString* chosen, const WChar* seed, DgnModelRef* model, const WChar* title);
