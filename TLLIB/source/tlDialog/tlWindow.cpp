/*
 * Puts argument checks in front of the host's window calls and builds three larger operations from
 * them: a search of the open windows, docking again and drawing an image in grey. No state is kept
 * between calls. The drawing function works through two temporary host heap blocks that are freed
 * on every way out.
 */
#include "tlWindow.h"

#include <vector>

#include "dlmSystem.h"
#include "mdlImage.h"
#include "tlImage.h"

int tlWindow_close(MSWindow* window) { return mdlWindow_close(window, WINDOW_CLOSE_Destroy); }

int tlWindow_titleGet(TChar* buffer, int size, MSWindow* window)
{
    if (!buffer || size < 1 || !window)
        return TLLIB_ERROR;
    return mdlWindow_titleGet(buffer, size, window);
}

int tlWindow_titleSet(MSDialog* dialog, const TChar* title)
{
    if (!dialog)
        return TLLIB_ERROR;
    return mdlWindow_titleSet(dialog, title);
}

bool tlWindow_isValid(MSDialog* dialog)
{
    if (!dialog)
        return false;
    for (MSWindow* window = mdlWindow_getFirst(); window; window = mdlWindow_getNext(window))
        if (window == static_cast<MSWindow*>(dialog))
            return true;
    return false;
}

int tlWindow_redock(MSDialog* dialog, int dockPriority)
{
    if (!dialog)
        return TLLIB_ERROR;
    // The position is read while the window is still docked, since the undocking that follows ends
    // that state. Undocking at the current origin comes before the new docking, which reuses the
    // position and changes the priority.
    int position = mdlWindow_dockPositionGet(dialog);
    BSIRect extent;
    if (mdlWindow_extentGet(&extent, dialog) != SUCCESS || mdlWindow_undock(dialog, &extent.origin) != SUCCESS)
        return TLLIB_ERROR;
    return mdlWindow_dock(dialog, position, dockPriority);
}

int tlWindow_lineStyleSet(MSWindow* window, int lineStyle) { return mdlWindow_lineStyleSet(window, lineStyle); }

int tlWindow_rectFill(MSWindow* window, const BSIRect* rect, int color)
{
    return mdlWindow_rectFill(window, rect, color);
}

namespace {

// A host heap block freed when it goes.
struct HostBlock
{
    // A size of 0 leaves data null, so one null test covers both an empty image and a failed
    // allocation.
    explicit HostBlock(size_t size) : data(size ? static_cast<byte*>(dlmSystem_mdlMalloc(size)) : nullptr) {}
    ~HostBlock() { dlmSystem_mdlFree(data); }
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;
    byte* data;
};

constexpr int GREY_LEVELS = 256;

}  // namespace

int tlWindow_drawRGBSeparateAsGreyScale(MSWindow* window, const BSIRect* rect, const byte* image,
                                        const Point2d* imageSize, int unused1, int unused2, const BSIRect* clipRect,
                                        double gamma)
{
    (void)unused1;
    (void)unused2;
    if (!window || !rect || !image || !imageSize)
        return TLLIB_ERROR;
    HostBlock grey(mdlImage_memorySize(imageSize, IMAGEFORMAT_GreyScale));
    if (!grey.data || mdlImage_rgbToGreyScale(grey.data, image, imageSize) != SUCCESS)
        return TLLIB_ERROR;
    byte red[GREY_LEVELS];
    byte green[GREY_LEVELS];
    byte blue[GREY_LEVELS];
    // The gamma is applied to the 256 map entries and not to the pixels, so its cost does not grow
    // with the image.
    if (tlImage_setPlanarColourMapForGreyScale(red, green, blue, GREY_LEVELS) != TLLIB_SUCCESS ||
        mdlImage_applyGammaToPalette(red, green, blue, GREY_LEVELS, gamma) != SUCCESS)
        return TLLIB_ERROR;
    // Drawing takes RGB data, so the grey bytes are expanded again: a pixel of grey 100 becomes
    // red[100], green[100], blue[100].
    HostBlock rgb(mdlImage_memorySize(imageSize, IMAGEFORMAT_RGB));
    if (!rgb.data || mdlImage_mapToRGB(rgb.data, grey.data, imageSize, red, green, blue) != SUCCESS)
        return TLLIB_ERROR;
    return mdlWindow_rgbDataDraw(window, rect, rgb.data, imageSize, clipRect);
}
