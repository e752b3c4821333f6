#include "mdlNativeWindow.h"
#include "mdlNativeWindowDriver.h"

#include <vector>

namespace {
constexpr UInt32 FIRST_CLIPBOARD_FORMAT = 0xC000;

struct NativeWindowState
{
    WString applicationName;
    std::vector<WString> formats;  // id = FIRST_CLIPBOARD_FORMAT + index
    int reorganizeCount = 0;
};

NativeWindowState& state()
{
    static NativeWindowState s;
    return s;
}
}  // namespace

StatusInt mdlNativeWindow_initialize(const WChar* applicationName)
{
    if (!applicationName || !*applicationName)
        return ERROR;
    state().applicationName = applicationName;
    return SUCCESS;
}

UInt32 mdlClipboard_registerFormat(const WChar* formatName)
{
    if (!formatName || !*formatName)
        return 0;
    WString name(formatName);
    auto& formats = state().formats;
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == name)
            return FIRST_CLIPBOARD_FORMAT + static_cast<UInt32>(i);
    formats.push_back(name);
    return FIRST_CLIPBOARD_FORMAT + static_cast<UInt32>(formats.size() - 1);
}

void mdlWindow_reorganizeApplicationArea() { ++state().reorganizeCount; }

WString dgnhost_nativeWindowName() { return state().applicationName; }

WString dgnhost_clipboardFormatName(UInt32 formatId)
{
    if (formatId < FIRST_CLIPBOARD_FORMAT || formatId - FIRST_CLIPBOARD_FORMAT >= state().formats.size())
        return WString();
    return state().formats[formatId - FIRST_CLIPBOARD_FORMAT];
}

int dgnhost_applicationAreaReorganizeCount() { return state().reorganizeCount; }

void dgnhost_resetNativeWindow()
{
    state().applicationName.clear();
    state().reorganizeCount = 0;
}
