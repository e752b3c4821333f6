/*
 * Reads and writes the host's active parameters through ActiveParams::GetValue and SetValue, which
 * pick the parameter by its number. Numeric, point and line-style getters share one template that
 * adds the null check and the type conversion, and the pointer setters share another. Text getters
 * read into a WString first and then copy or convert it into the caller's buffer. Nothing is
 * cached here.
 */
#include "tlParams.h"

#include <string>

#include "ActiveParams.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlParamsActive.h"
#include "msModel.h"
#include "tlConv.h"
#include "tlMSWChar.h"
#include "tlString.h"

namespace {

// One getter for every kind: the host's value into the caller's output.
template <typename Host, typename Out>
int getValue(Out* out, int param)
{
    if (!out)
        return TLLIB_ERROR;
    // The host fills a local value, so the caller's output keeps its old content when the status
    // is not SUCCESS.
    Host value{};
    int status = ActiveParams::GetValue(value, param);
    if (status == SUCCESS)
        *out = static_cast<Out>(value);
    return status;
}

// Host fixes the type SetValue is called with, while In is deduced from the pointer; a null
// pointer never reaches the host.
template <typename Host, typename In>
int setFromPointer(const In* value, int param)
{
    return value ? ActiveParams::SetValue(static_cast<Host>(*value), param) : TLLIB_ERROR;
}

// The text parameter, whole (the host keeps at most
// ACTIVEPARAM_STRING_SIZE - 1 units).
int getText(WString& text, int param) { return ActiveParams::GetValue(text, param); }

}  // namespace

// ---- getters ----

int tlParams_getActiveChar(char* buffer, int size, int param)
{
    if (!buffer)
        return TLLIB_ERROR;
    WString text;
    int status = getText(text, param);
    // With a size of 0 or less there is no room even for a terminator, so the buffer stays
    // untouched and the host's status is returned. Otherwise the conversion's status replaces it,
    // so a successful read can still report a text that was cut.
    if (status == SUCCESS && size > 0)
        return tlConv_toNarrowN(buffer, static_cast<size_t>(size), text.c_str());
    return status;
}

int tlParams_getActiveTChar(TChar* buffer, int size, int param)
{
    if (!buffer)
        return TLLIB_ERROR;
    WString text;
    int status = getText(text, param);
    if (status == SUCCESS)
        tlString_copyN(buffer, text.c_str(), size);
    return status;
}

int tlParams_getActiveWChar(WChar* buffer, int size, int param) { return tlParams_getActiveTChar(buffer, size, param); }

int tlParams_getActiveDPoint3d(DPoint3d* point, int param) { return getValue<DPoint3d>(point, param); }
int tlParams_getActiveDouble(double* value, int param) { return getValue<double>(value, param); }
int tlParams_getActiveInteger(int* value, int param) { return getValue<Int32>(value, param); }
int tlParams_getActiveUInteger(UInt32* value, int param) { return getValue<UInt32>(value, param); }

int tlParams_getActiveLineStyleParams(LineStyleParams* params, int param)
{
    return getValue<LineStyleParams>(params, param);
}

// ---- setters ----

int tlParams_setActiveChar(const char* text, int param)
{
    // The host's text parameters hold ACTIVEPARAM_STRING_SIZE units: a longer
    // text is stored cut there, at a whole character.
    MSWChar wide[ACTIVEPARAM_STRING_SIZE] = u"";
    // A null text leaves the array empty, so the parameter is set to an empty text instead of
    // being refused as in the pointer setters.
    if (text)
        tlConv_fromNarrowN(wide, ACTIVEPARAM_STRING_SIZE, text);
    return ActiveParams::SetValue(wide, param);
}

int tlParams_setActiveTChar(const TChar* text, int param) { return ActiveParams::SetValue(text, param); }

int tlParams_setActiveDPoint3d(const DPoint3d* point, int param) { return setFromPointer<DPoint3d>(point, param); }
int tlParams_setActiveDouble(double value, int param) { return ActiveParams::SetValue(value, param); }
int tlParams_setActiveDoublePtr(const double* value, int param) { return setFromPointer<double>(value, param); }
int tlParams_setActiveInteger(int value, int param) { return ActiveParams::SetValue(Int32(value), param); }
int tlParams_setActiveIntegerPtr(const int* value, int param) { return setFromPointer<Int32>(value, param); }
int tlParams_setActiveUInteger(UInt32 value, int param) { return ActiveParams::SetValue(value, param); }
int tlParams_setActiveUIntegerPtr(const UInt32* value, int param) { return setFromPointer<UInt32>(value, param); }

int tlParams_setActiveLineStyleParams(const LineStyleParams* params, int param)
{
    return setFromPointer<LineStyleParams>(params, param);
}

// ---- locks ----

bool tlParams_getActiveAnnotationScaleLock()
{
    // The lock is tested first, so the active model is asked only when it is on.
    return mdlParams_getLock(LOCK_AnnotationScale) != 0 &&
           mdlModelRef_getModelFlag(mdlModelRef_getActive(), MODELFLAG_AnnotationScaleOn) > 0;
}
