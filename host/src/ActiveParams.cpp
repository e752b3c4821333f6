// Active parameters by kind and number.
#include "ActiveParams.h"
#include "ActiveParamsDriver.h"

#include <map>

#include "mdlCellLibrary.h"
#include "mdlParamsActive.h"
#include "SystemCallback.h"

namespace {

// One store a kind.
struct ActiveValues
{
    // The stores are independent, so the same parameter number can hold a double and an Int32 at
    // once, and each overload sees only its own.
    std::map<int, double> doubles;
    std::map<int, Int32> signedInts;
    std::map<int, UInt32> unsignedInts;
    std::map<int, DPoint3d> points;
    std::map<int, LineStyleParams> lineStyles;
};

// Built on first use and shared by every overload below, so a value set anywhere in the process is
// seen by each later read of the same kind.
ActiveValues& state()
{
    static ActiveValues values;
    return values;
}

// A number that was never set reads as T{} (0, an empty point) with SUCCESS. A negative number
// gives ERROR and leaves value untouched.
template <typename T>
StatusInt getFrom(const std::map<int, T>& store, T& value, int param)
{
    if (param < 0)
        return ERROR;
    auto it = store.find(param);
    value = it == store.end() ? T{} : it->second;
    return SUCCESS;
}

// A second set of the same number overwrites the first. Negative numbers are refused and store
// nothing.
template <typename T>
StatusInt setIn(std::map<int, T>& store, const T& value, int param)
{
    if (param < 0)
        return ERROR;
    store[param] = value;
    return SUCCESS;
}

// ---- the active symbology ----------------------------------------------------------
// A change of the active colour, weight, line style or level is the
// active symbology changing: the symbology-changed function is called after
// the new value is stored (not for a value set again unchanged).
template <typename T>
StatusInt setSymbology(std::map<int, T>& store, const T& value, int param, bool symbology)
{
    // An unset parameter counts as T{}, so the first set of 0 makes no call while a first set of 3
    // does. For a negative number before stays T{}, and setIn then returns ERROR, so nothing is
    // notified.
    T before{};
    getFrom(store, before, param);
    // The value must be stored before the notification, because a function called from there may
    // read the parameter back.
    StatusInt status = setIn(store, value, param);
    if (status == SUCCESS && symbology && before != value)
        SystemCallback::NotifySymbologyChanged();
    return status;
}

}  // namespace

StatusInt ActiveParams::GetValue(double& value, int param) { return getFrom(state().doubles, value, param); }
StatusInt ActiveParams::SetValue(double value, int param) { return setIn(state().doubles, value, param); }
StatusInt ActiveParams::GetValue(Int32& value, int param) { return getFrom(state().signedInts, value, param); }
StatusInt ActiveParams::SetValue(Int32 value, int param)
{
    return setSymbology(state().signedInts, value, param, param == ACTIVEPARAM_LINESTYLE);
}
StatusInt ActiveParams::GetValue(UInt32& value, int param) { return getFrom(state().unsignedInts, value, param); }
StatusInt ActiveParams::SetValue(UInt32 value, int param)
{
    return setSymbology(state().unsignedInts, value, param,
                        param == ACTIVEPARAM_COLOR || param == ACTIVEPARAM_WEIGHT || param == ACTIVEPARAM_LEVEL);
}
StatusInt ActiveParams::GetValue(DPoint3d& value, int param) { return getFrom(state().points, value, param); }
StatusInt ActiveParams::SetValue(const DPoint3d& value, int param) { return setIn(state().points, value, param); }

StatusInt ActiveParams::GetValue(LineStyleParams& value, int param)
{
    return getFrom(state().lineStyles, value, param);
}

StatusInt ActiveParams::SetValue(const LineStyleParams& value, int param)
{
    return setIn(state().lineStyles, value, param);
}

StatusInt ActiveParams::GetValue(WString& value, int param)
{
    // The text goes through a fixed buffer, so value keeps its old content when the read fails.
    WChar text[ACTIVEPARAM_STRING_SIZE];
    StatusInt status = mdlParams_getActiveString(text, ACTIVEPARAM_STRING_SIZE, param);
    if (status == SUCCESS)
        value = text;
    return status;
}

StatusInt ActiveParams::SetValue(const WChar* value, int param)
{
    // The active cell must be one the host can place.
    if (param == ACTIVEPARAM_CELLNAME && value && value[0]) {
        // Only the result of the look-up matters; library is not used afterwards. A null or empty
        // name skips this check and goes straight to the string store.
        DgnFileP library = nullptr;
        if (mdlCell_findCell(&library, value, 1) != SUCCESS)
            return ERROR;
    }
    return mdlParams_setActiveString(value, param);
}

// Replaces all five stores at once, without any symbology notification. Parameters kept by
// mdlParams_setActiveString are not touched here.
void dgnhost_resetActiveParams() { state() = ActiveValues{}; }
