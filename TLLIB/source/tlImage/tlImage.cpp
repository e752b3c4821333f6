/*
 * Converts, scales, measures and compares images held as plain byte buffers. The functions share
 * no state, and those returning a status check their pointers before touching them. The main work
 * is in the reduction, which spreads each source pixel over the destination pixels it covers and
 * then divides by the covered area. The file comparison loads both files whole through a local
 * reader before it looks at any triple.
 */
#include "tlImage.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "dlmSystem.h"
#include "mdlImage.h"
#include "tlFile.h"
#include "tlTChar.h"

bool tlImage_colourIsBlack(const RgbColorDef* rgb) { return rgb && rgb->red == 0 && rgb->green == 0 && rgb->blue == 0; }

bool tlImage_colourIsWhite(const RgbColorDef* rgb)
{
    return rgb && rgb->red == 255 && rgb->green == 255 && rgb->blue == 255;
}

void tlImage_convertCMYKToRGB(int* red, int* green, int* blue, int cyan, int magenta, int yellow, int black)
{
    // Only the lower end needs holding for inks of 0 or more: cyan 200 with black 100 gives 255 -
    // 200 - 100 = -45, stored as 0.
    auto held = [](int v) { return v <= 0 ? 0 : v; };
    if (red)
        *red = held(255 - cyan - black);
    if (green)
        *green = held(255 - magenta - black);
    if (blue)
        *blue = held(255 - yellow - black);
}

// Two pixels of three channels stored as RGBRGB come out as RRGGBB. The buffers must not overlap,
// since bytes are written before later ones are read.
int tlImage_convertChunkyToPlanar(byte* destination, const byte* source, long pixelCount, int channelCount)
{
    if (!destination || !source)
        return TLLIB_ERROR;
    for (long i = 0; i < pixelCount; ++i)
        for (int j = 0; j < channelCount; ++j)
            destination[i + pixelCount * j] = source[j + static_cast<long>(channelCount) * i];
    return TLLIB_SUCCESS;
}

int tlImage_convertPlanarToChunky(byte* destination, const byte* source, long pixelCount, int channelCount)
{
    if (!destination || !source)
        return TLLIB_ERROR;
    for (long i = 0; i < pixelCount; ++i)
        for (int j = 0; j < channelCount; ++j)
            destination[j + static_cast<long>(channelCount) * i] = source[i + pixelCount * j];
    return TLLIB_SUCCESS;
}

UInt32 tlImage_getMSBytesPerRow(int imageFormat, UInt32 width)
{
    switch (imageFormat) {
    case 1: return 3 * width;
    case 2: return width / 2;
    case 3:
    case 4:
    case 9: return width;
    // One bit a pixel, rounded up to whole bytes: width 10 gives 17 / 8 = 2. The sum is made in 64
    // bits because adding 7 to a width near the 32-bit limit would wrap round to a tiny row.
    case 5: return static_cast<UInt32>((static_cast<UInt64>(width) + 7) / 8);
    case 6: return 4 * width;
    default: return 0;
    }
}

int tlImage_getRasterFormat(int imageType, bool flag)
{
    switch (imageType) {
    case 1: return flag ? 3 : 2;
    case 2:
    case 3: return 4;
    case 4: return 5;
    case 5:
    case 9: return 6;
    default: return 0;
    }
}

int tlImage_readFileToRGB(byte** imageBuffer, Point2d* imageSize, const TChar* fileName, int imageFormat,
                          int* formatOut, const Point2d* requestedSize)
{
    if (!imageBuffer || !imageSize)
        return TLLIB_ERROR;
    int status = mdlImage_readFileToRGB(imageBuffer, imageSize, fileName, imageFormat, requestedSize);
    // Written on success only; after a failure the caller's value stands.
    if (status == SUCCESS && formatOut)
        *formatOut = 0;
    return status;
}

int tlImage_resizeRGB(byte** out, const Point2d* destinationSize, const byte* source, const Point2d* sourceSize,
                      void* unused)
{
    (void)unused;
    if (!out || !destinationSize || !source || !sourceSize)
        return TLLIB_ERROR;
    const long W = destinationSize->x, H = destinationSize->y, w = sourceSize->x, h = sourceSize->y;
    if (W < 1 || H < 1 || w < 1 || h < 1)
        return TLLIB_ERROR;
    size_t total = static_cast<size_t>(W) * static_cast<size_t>(H) * 3;
    byte* result = static_cast<byte*>(dlmSystem_mdlMalloc(total));
    if (!result)
        return TLLIB_ERROR;
    std::vector<double> work;
    // The exception is caught here so that the result buffer, which no destructor frees, is given
    // back first.
    try {
        work.assign(total, 0.0);
    } catch (...) {
        dlmSystem_mdlFree(result);
        return TLLIB_ERROR;
    }
    const double fx = static_cast<double>(W) / static_cast<double>(w);
    const double fy = static_cast<double>(H) / static_cast<double>(h);
    // The destination cell (column or row) a source cell starts in, and the
    // share of it that falls there; the rest falls in the next one.
    auto share = [](long k, double f, long& cell, double& part) {
        double from = static_cast<double>(k) * f, to = static_cast<double>(k + 1) * f;
        cell = static_cast<long>(std::floor(from));
        double edge = std::floor(to);
        part = edge <= from ? 1.0 : (edge - from) / (to - from);
    };
    // Each row is three runs of W bytes, one per channel: with W = 4, row 1, channel 2, column 3
    // is at (3 + 2) x 4 + 3 = 23.
    auto at = [W](long row, int channel, long column) {
        return (static_cast<size_t>(3 * row + channel)) * static_cast<size_t>(W) + static_cast<size_t>(column);
    };
    for (long r = 0; r < h; ++r) {
        long dr;
        double sy;
        share(r, fy, dr, sy);
        for (long c = 0; c < w; ++c) {
            long dc;
            double sx;
            share(c, fx, dc, sx);
            if (dr >= H || dc >= W)
                continue;
            // The pixel is split into up to four parts, whose weights are products of the column
            // and row shares and add up to 1. The tests on dc + 1 and dr + 1 keep the last column
            // and row from writing past the buffer.
            for (int k = 0; k < 3; ++k) {
                double v = source[(static_cast<size_t>(3 * r + k)) * static_cast<size_t>(w) + static_cast<size_t>(c)];
                work[at(dr, k, dc)] += v * sx * sy;
                if (dc + 1 < W)
                    work[at(dr, k, dc + 1)] += v * (1.0 - sx) * sy;
                if (dr + 1 < H)
                    work[at(dr + 1, k, dc)] += v * sx * (1.0 - sy);
                if (dc + 1 < W && dr + 1 < H)
                    work[at(dr + 1, k, dc + 1)] += v * (1.0 - sx) * (1.0 - sy);
            }
        }
    }
    // Source pixels per destination pixel, which is also the sum of weights a destination pixel
    // collects. In the 3 to 2 case with equal heights it is 1.5, so values 30, 60, 90 become (30 +
    // 30) / 1.5 = 40 and (30 + 90) / 1.5 = 80.
    const double area =
        (static_cast<double>(w) / static_cast<double>(W)) * (static_cast<double>(h) / static_cast<double>(H));
    for (size_t i = 0; i < total; ++i) {
        // Rounds to the nearest whole number, then limits it to 0 to 255 before the cast, as
        // converting an out-of-range double to a byte is undefined.
        double v = std::floor(work[i] / area + 0.5);
        result[i] = static_cast<byte>(v >= 255.0 ? 255 : v <= 0.0 ? 0 : v);
    }
    *out = result;
    return TLLIB_SUCCESS;
}

int tlImage_setPlanarColourMapForGreyScale(byte* red, byte* green, byte* blue, int count)
{
    if (!red || !green || !blue || count < 2)
        return TLLIB_ERROR;
    // The division drops the remainder, so the last entry reaches 255 only when count - 1 divides
    // it: 16 entries step by 17 and end at 255, 100 entries step by 2 and end at 198. Refusing
    // counts below 2 also keeps the divisor above 0.
    int step = 255 / (count - 1);
    for (int i = 0; i < count; ++i)
        red[i] = green[i] = blue[i] = static_cast<byte>(i * step);
    return TLLIB_SUCCESS;
}

namespace {

bool readTriples(const TChar* path, std::vector<byte>& data)
{
    FILE* f = tlFile_fopen(path, u"rb");
    if (!f)
        return false;
    byte chunk[65536];
    size_t n;
    bool ok = true;
    // Running out of memory while the data grows must not skip the close below, so it becomes a
    // false result.
    try {
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            data.insert(data.end(), chunk, chunk + n);
    } catch (...) {
        ok = false;
    }
    // A read of 0 bytes ends the loop at the end of the file and on an error alike; only ferror
    // tells them apart.
    ok = ok && !std::ferror(f);
    tlFile_fclose(f);
    // Drops an incomplete last triple: 10 bytes become 9.
    data.resize(data.size() / 3 * 3);
    return ok;
}

}  // namespace

bool tlImage_compareRGBFiles(const TChar* firstFile, const TChar* secondFile, long* differences, TChar* indexes)
{
    // Both outs are cleared before any early return, so they hold defined values even when a file
    // cannot be read.
    if (differences)
        *differences = 0;
    if (indexes)
        indexes[0] = 0;
    if (!firstFile || !secondFile)
        return false;
    std::vector<byte> first, second;
    if (!readTriples(firstFile, first) || !readTriples(secondFile, second))
        return false;
    long n1 = static_cast<long>(first.size() / 3), n2 = static_cast<long>(second.size() / 3);
    // Here the result is false with differences still 0, so a count of 0 alone does not mean that
    // the files match.
    if (n1 < n2)
        return false;
    long count = 0;
    size_t length = 0;
    for (long i = 0; i < n2; ++i) {
        size_t k = static_cast<size_t>(i) * 3;
        if (first[k] == second[k] && first[k + 1] == second[k + 1] && first[k + 2] == second[k + 2])
            continue;
        ++count;
        if (!indexes)
            continue;
        TChar item[32];
        tlTChar_sprintf(item, count == 1 ? u"%ld" : u",%ld", i);
        size_t add = tlTChar_strlen(item);
        // Indexes rise, so a later item is never shorter than an earlier one: once one does not
        // fit, none after it does, and the list stays an unbroken run from the first difference.
        // Counting goes on regardless.
        if (length + add < 511) {
            tlTChar_strcat(indexes, item);
            length += add;
        }
    }
    if (differences)
        *differences = count;
    return count == 0;
}

byte* tlImage_getRGBEntryFromIndex(byte* palette, int index)
{
    if (!palette || index < 0)
        return nullptr;
    // Points into the caller's palette, not to a copy. Index 4 gives byte 15 and index 254 byte
    // 765, the last triple; index 255 would run past the end and gives byte 3, the same as index
    // 0.
    return palette + 3 * (index < 255 ? index + 1 : 1);
}
