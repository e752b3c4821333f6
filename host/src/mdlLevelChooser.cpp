// The host's level chooser, headless: scripted answers.
#include "mdlLevelChooser.h"
#include "mdlLevelChooserDriver.h"

#include <deque>
#include <optional>
#include <vector>

namespace {

// Answers are taken from the front in the order they were queued; shown grows by one record for
// each chooser call with valid arguments.
struct ChooserState
{
    std::deque<std::optional<WString>> answers;  // nullopt: cancel
    std::vector<LevelChooserRecord> shown;
};

ChooserState& state()
{
    static ChooserState s;
    return s;
}

}  // namespace

StatusInt mdlLevelChooser_pickLevels(WString* chosen, const WChar* seed, DgnModelRef* model, const WChar* title)
{
    if (!chosen || !model)
        return ERROR;
    // The record starts as cancelled, so a call with no queued answer behaves like a cancel and
    // does not wait for input.
    LevelChooserRecord record{seed ? WString(seed) : WString(), title ? WString(title) : WString(), true, WString()};
    if (!state().answers.empty()) {
        std::optional<WString> answer = state().answers.front();
        state().answers.pop_front();
        if (answer) {
            record.cancelled = false;
            record.answer = *answer;
        }
    }
    // Recorded before the cancel check, so cancelled calls are counted too. On a cancel *chosen
    // keeps its old value.
    state().shown.push_back(record);
    if (record.cancelled)
        return ERROR;
    *chosen = record.answer;
    return SUCCESS;
}

void dgnhost_queueLevelChooserAnswer(const WChar* levels)
{
    // A null argument still queues an accepted answer, which differs from a queued cancel.
    state().answers.emplace_back(WString(levels ? levels : u""));
}

void dgnhost_queueLevelChooserCancel() { state().answers.emplace_back(std::nullopt); }

int dgnhost_levelChooserCount() { return static_cast<int>(state().shown.size()); }

const LevelChooserRecord* dgnhost_getLevelChooser(int index)
{
    // Negative indexes count from the end: with 3 records, -1 gives the last, -3 the first and -4
    // null. The pointer leads into the vector, so the next chooser call or a reset can invalidate
    // it.
    int count = dgnhost_levelChooserCount();
    if (index < 0)
        index += count;
    return index >= 0 && index < count ? &state().shown[static_cast<size_t>(index)] : nullptr;
}

void dgnhost_resetLevelChooser()
{
    state().answers.clear();
    state().shown.clear();
}
