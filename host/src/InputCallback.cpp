/*
 * Keeps one process-wide pair of input callbacks: a keyin preprocessor, and an input monitor with
 * its filter. The setters store them in a shared state, and the dgnhost_ functions run them from
 * there, giving 0 when none is set.
 */
#include "InputCallback.h"
#include "InputCallbackDriver.h"

namespace {

struct CallbackState
{
    InputPreprocessKeyinFunc preprocess = nullptr;
    InputMonitorFunc monitor = nullptr;
    int filter = -1;
};

CallbackState& state()
{
    static CallbackState s;
    return s;
}

}  // namespace

void InputCallback::SetPreprocessKeyinFunction(InputPreprocessKeyinFunc function) { state().preprocess = function; }

void InputCallback::SetMonitorFunction(InputMonitorFunc function, int filter)
{
    state().monitor = function;
    // Without a monitor the filter falls back to -1, the value the state starts with.
    state().filter = function ? filter : -1;
}

int dgnhost_preprocessKeyin(const WChar* keyin)
{
    InputPreprocessKeyinFunc f = state().preprocess;
    return f && keyin ? f(keyin) : 0;
}

int dgnhost_monitorInput(const InputMonitorElement& input)
{
    InputMonitorFunc f = state().monitor;
    return f ? f(&input) : 0;
}

int dgnhost_inputMonitorFilter() { return state().filter; }

bool dgnhost_hasPreprocessKeyin() { return state().preprocess != nullptr; }

void dgnhost_resetInputCallbacks() { state() = CallbackState{}; }
