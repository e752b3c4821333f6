// Capturing a window's rectangle: the window's draw log drawn again into an
// RGB image (the stand-in's small rasteriser).
#include "msWindow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dlmSystem.h"
#include "mdlColor.h"

namespace {
// An interleaved canvas of the captured rectangle, in window pixels.
struct Canvas
{
    // Both corners are inclusive, so an origin x of 10 and a corner x of 19 make a width of 10.
    BSIRect area;
    int width, height;
    // Three bytes a pixel in red, green, blue order, rows without padding. It must be sized to
    // width * height * 3 before the first put.
    std::vector<byte> rgb;

    // Drops a pixel outside the area, so the shapes below can run past the edge without clipping
    // of their own. The colour is packed as 0xRRGGBB.
    void put(int x, int y, UInt32 colour)
    {
        if (x < area.origin.x || y < area.origin.y || x > area.corner.x || y > area.corner.y)
            return;
        byte* p = &rgb[(size_t(y - area.origin.y) * size_t(width) + size_t(x - area.origin.x)) * 3];
        p[0] = byte(colour >> 16);
        p[1] = byte(colour >> 8);
        p[2] = byte(colour);
    }
    void fill(const BSIRect& r, UInt32 colour)
    {
        for (int y = r.origin.y; y <= r.corner.y; ++y)
            for (int x = r.origin.x; x <= r.corner.x; ++x)
                put(x, y, colour);
    }
    // Bresenham's line.
    void line(Point2d a, Point2d b, UInt32 colour)
    {
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int error = dx + dy;
        // The bound ends the walk after 65536 pixels even if the end point was not reached. From
        // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
        for (int guard = 0; guard < 1 << 16; ++guard) {
            put(a.x, a.y, colour);
            if (a.x == b.x && a.y == b.y)
                return;
            // Taken once, before either step changes the error, so that both tests judge the same
            // state and one pass can step diagonally.
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                a.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                a.y += sy;
            }
        }
    }
    void polyline(const std::vector<Point2d>& points, UInt32 colour)
    {
        // A single point makes no segment, so the loop below would draw nothing for it.
        if (points.size() == 1)
            put(points[0].x, points[0].y, colour);
        for (size_t i = 1; i < points.size(); ++i)
            line(points[i - 1], points[i], colour);
    }
    // Scales the record's picture to its rectangle by nearest sample.
    void image(const WindowDrawRecord& r)
    {
        const int w = r.rect.corner.x - r.rect.origin.x + 1, h = r.rect.corner.y - r.rect.origin.y + 1;
        const int iw = r.imageSize.x, ih = r.imageSize.y;
        // A buffer shorter than its stated size is not drawn, which keeps the sample indexes below
        // inside it.
        if (w < 1 || h < 1 || iw < 1 || ih < 1 || r.image.size() < size_t(iw) * size_t(ih) * 3)
            return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With ih 2 and h 4, target rows 0 to 3 read source rows 0, 0, 1, 1.
                const size_t sy = size_t(y) * size_t(ih) / size_t(h), sx = size_t(x) * size_t(iw) / size_t(w);
                const size_t row = size_t(iw);
                // Each source row is a run of reds, then greens, then blues. With iw 2 and sy 1
                // these runs start at 6, 8 and 10.
                UInt32 c = UInt32(r.image[(3 * sy) * row + sx]) << 16 | UInt32(r.image[(3 * sy + 1) * row + sx]) << 8 |
                           r.image[(3 * sy + 2) * row + sx];
                const int px = r.rect.origin.x + x, py = r.rect.origin.y + y;
                // The clip applies only when its corner lies to the right of its origin; otherwise
                // the whole picture is drawn.
                if (r.clip.corner.x > r.clip.origin.x &&
                    (px < r.clip.origin.x || py < r.clip.origin.y || px > r.clip.corner.x || py > r.clip.corner.y))
                    continue;
                put(px, py, c);
            }
    }
};

UInt32 paletteColour(int index)
{
    if (index == WINDOW_COLOR_Foreground)
        return 0x000000;
    // The special indexes are settled before the table lookup. Out of range indexes and failed
    // lookups give white, the canvas's own ground.
    if (index == WINDOW_COLOR_Background || index < 0 || index > 255)
        return 0xFFFFFF;
    RgbColorDef rgb{};
    if (mdlColor_rgbColorFromRawColor(&rgb, UInt32(index), nullptr) != SUCCESS)
        return 0xFFFFFF;
    return UInt32(rgb.red) << 16 | UInt32(rgb.green) << 8 | rgb.blue;
}

void draw(Canvas& canvas, const WindowDrawRecord& r)
{
    switch (r.kind) {
    case WINDOWDRAW_RectFill: canvas.fill(r.rect, paletteColour(r.foreground)); break;
    case WINDOWDRAW_RectClear: canvas.fill(r.rect, paletteColour(WINDOW_COLOR_Background)); break;
    case WINDOWDRAW_Rect: {
        const Point2d a = r.rect.origin, c = r.rect.corner;
        // The first corner is repeated at the end to close the outline.
        canvas.polyline({a, {c.x, a.y}, c, {a.x, c.y}, a}, paletteColour(r.foreground));
        break;
    }
    case WINDOWDRAW_Line: canvas.polyline(r.points, paletteColour(r.foreground)); break;
    case WINDOWDRAW_RGBImage: canvas.image(r); break;
    case WINDOWDRAW_Elements:
        // Stroke colours are already 0xRRGGBB and bypass the palette; a stroke without one is
        // black.
        for (size_t i = 0; i < r.strokes.size(); ++i)
            canvas.polyline(r.strokes[i], i < r.strokeColours.size() ? r.strokeColours[i] : 0);
        break;
    default: break;
    }
}
}  // namespace

StatusInt mdlWindow_captureRGB(byte** image, Point2d* size, MSWindow* window, const BSIRect* rect)
{
    if (!image || !size || !window || !rect || rect->corner.x < rect->origin.x || rect->corner.y < rect->origin.y)
        return ERROR;
    Canvas canvas{*rect, rect->corner.x - rect->origin.x + 1, rect->corner.y - rect->origin.y + 1, {}};
    canvas.rgb.assign(size_t(canvas.width) * size_t(canvas.height) * 3, 0xFF);
    // Records are replayed in log order, so later drawing covers earlier drawing.
    for (const WindowDrawRecord& r : window->drawLog)
        draw(canvas, r);
    const size_t w = size_t(canvas.width), h = size_t(canvas.height);
    byte* out = static_cast<byte*>(dlmSystem_mdlMalloc(w * h * 3));
    if (!out)
        return ERROR;
    // The result is laid out by row and then by channel, the form Canvas::image reads. With w 4,
    // the green of x 2, y 1 moves from canvas byte 19 to output byte 18.
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            for (size_t k = 0; k < 3; ++k)
                out[(3 * y + k) * w + x] = canvas.rgb[(y * w + x) * 3 + k];
    *image = out;
    *size = Point2d{canvas.width, canvas.height};
    return SUCCESS;
}
