/*
 * Reads BMP, PPM, JPEG and PNG files into RGB buffers, writes PNG files, and converts between RGB,
 * grey and palette images. Reading loads the whole file, identifies it by its leading bytes,
 * decodes it into interleaved Pixels and resamples that into the output. The RGB buffers exchanged
 * with callers are planar by row instead: width reds, then width greens, then width blues, so a
 * sample sits at (3 * row + channel) * width + column. Output images are allocated with
 * dlmSystem_mdlMalloc and no pointer to them is kept here.
 */
#include "mdlImage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlFile.h"

namespace {

// Limit in pixels for each side of a decoded, written or scaled image. At the limit an RGB buffer
// takes 16384 * 16384 * 3 = 805306368 bytes, which still fits a 32-bit signed offset.
constexpr int MAX_SIDE = 16384;

bool readAll(const WChar* fileName, std::vector<byte>& data)
{
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, fileName) != SUCCESS)
        return false;
    FILE* f = std::fopen(sys.c_str(), "rb");
    if (!f)
        return false;
    byte chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the file and on a failure, so only ferror tells a
    // complete read from a broken one.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Decides by content alone. Each size test comes before the bytes it guards, so an empty or very
// short file falls through to IMAGEFILE_Unknown.
int typeOf(const std::vector<byte>& d)
{
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M')
        return IMAGEFILE_BMP;
    if (d.size() >= 2 && d[0] == 'P' && d[1] == '6')
        return IMAGEFILE_PPM;
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return IMAGEFILE_JPEG;
    if (d.size() >= 8 && png_sig_cmp(d.data(), 0, 8) == 0)
        return IMAGEFILE_PNG;
    return IMAGEFILE_Unknown;
}

// Interleaved RGB, rows from the top.
struct Pixels
{
    int width = 0, height = 0;
    std::vector<byte> rgb;
};

// libjpeg reports errors through a jump back to the reader.
struct JpegError
{
    // Has to stay the first member: jpegFailed turns a pointer to this manager back into a pointer
    // to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg requires that error_exit does not return, hence the jump, which lands in the setjmp
// branch of readJpeg.
void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }

int readJpeg(const std::vector<byte>& d, Pixels& px)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    // Set before the first libjpeg call that can fail, since the jump needs a valid target. setjmp
    // returns 0 on the direct pass and 1 when jpegFailed jumps here.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return IMAGE_ERROR_BadFormat;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, d.data(), static_cast<unsigned long>(d.size()));
    jpeg_read_header(&info, TRUE);
    // Belongs between the two calls: jpeg_read_header fills in a default colour space, and
    // jpeg_start_decompress fixes the output form, including output_components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Tested before the pixel buffer is allocated, so that a header alone cannot demand a huge
    // block. The row arithmetic below relies on three components per pixel.
    if (info.output_width > unsigned(MAX_SIDE) || info.output_height > unsigned(MAX_SIDE) ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return IMAGE_ERROR_TooLarge;
    }
    px.width = static_cast<int>(info.output_width);
    px.height = static_cast<int>(info.output_height);
    px.rgb.assign(static_cast<size_t>(px.width) * static_cast<size_t>(px.height) * 3, 0);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
    // destination row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &px.rgb[static_cast<size_t>(info.output_scanline) * static_cast<size_t>(px.width) * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return SUCCESS;
}

// Through libpng's simplified interface: any PNG as 8-bit RGB, transparent
// pixels composed on black.
int readPng(const std::vector<byte>& d, Pixels& px)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, d.data(), d.size()))
        return IMAGE_ERROR_BadFormat;
    if (image.width > unsigned(MAX_SIDE) || image.height > unsigned(MAX_SIDE)) {
        png_image_free(&image);
        return IMAGE_ERROR_TooLarge;
    }
    // Set after the header is read, because that step stores the file's own format here.
    // PNG_IMAGE_SIZE below depends on it and gives three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    px.width = static_cast<int>(image.width);
    px.height = static_cast<int>(image.height);
    px.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, px.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return IMAGE_ERROR_BadFormat;
    }
    return SUCCESS;
}

// Parses width, height and maximum value as decimal text after the two-byte signature, then takes
// the samples as raw bytes.
int readPpm(const std::vector<byte>& d, Pixels& px)
{
    size_t at = 2;
    long values[3];
    for (int k = 0; k < 3; ++k) {
        // Repeats because a comment line may be followed by more blanks or by another comment
        // before the number starts.
        for (;;) {
            while (at < d.size() && std::strchr(" \t\r\n", d[at]))
                ++at;
            if (at < d.size() && d[at] == '#') {
                while (at < d.size() && d[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        long v = 0;
        size_t start = at;
        // Stops after 7 digits, keeping v at 9999999 or less. An eighth digit is then caught by
        // the test below and refuses the file.
        while (at < d.size() && d[at] >= '0' && d[at] <= '9' && at - start < 7)
            v = v * 10 + (d[at++] - '0');
        if (at == start || (at < d.size() && d[at] >= '0' && d[at] <= '9'))
            return IMAGE_ERROR_BadFormat;
        values[k] = v;
    }
    if (at >= d.size() || !std::strchr(" \t\r\n", d[at]))
        return IMAGE_ERROR_BadFormat;
    // Exactly one separator is skipped: the next byte is already a sample and may happen to have
    // the value of a blank.
    ++at;
    long w = values[0], h = values[1], maxval = values[2];
    if (w < 1 || h < 1 || maxval < 1 || maxval > 255)
        return IMAGE_ERROR_BadFormat;
    if (w > MAX_SIDE || h > MAX_SIDE)
        return IMAGE_ERROR_TooLarge;
    size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    // Bytes after the last sample are tolerated; too few are an error.
    if (d.size() - at < bytes)
        return IMAGE_ERROR_BadFormat;
    px.width = static_cast<int>(w);
    px.height = static_cast<int>(h);
    px.rgb.assign(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + bytes));
    // Stretches samples to 0..255 with rounding: with maxval 100, a sample of 50 becomes (12750 +
    // 50) / 100 = 128. Samples above maxval are clamped to 255.
    if (maxval != 255)
        for (byte& b : px.rgb)
            b = static_cast<byte>(b >= maxval ? 255 : (b * 255 + maxval / 2) / maxval);
    return SUCCESS;
}

// Little-endian read without a bounds check: the caller must ensure that at + 3 is inside d.
// Widening before the shift keeps a high top byte from overflowing a signed int.
UInt32 le32(const std::vector<byte>& d, size_t at)
{
    return UInt32(d[at]) | (UInt32(d[at + 1]) << 8) | (UInt32(d[at + 2]) << 16) | (UInt32(d[at + 3]) << 24);
}

int readBmp(const std::vector<byte>& d, Pixels& px)
{
    // Covers the fixed offsets read below, the last of which ends at byte 33.
    if (d.size() < 54)
        return IMAGE_ERROR_BadFormat;
    UInt32 dataAt = le32(d, 10);
    UInt32 headerSize = le32(d, 14);
    Int32 w = static_cast<Int32>(le32(d, 18));
    Int32 hRaw = static_cast<Int32>(le32(d, 22));
    int bpp = d[28] | (d[29] << 8);
    UInt32 compression = le32(d, 30);
    // INT32_MIN is refused because its negation below would not fit an Int32. Only uncompressed 24
    // and 32 bit images pass.
    if (headerSize < 40 || compression != 0 || (bpp != 24 && bpp != 32) || w < 1 || hRaw == 0 || hRaw == INT32_MIN)
        return IMAGE_ERROR_BadFormat;
    bool topDown = hRaw < 0;
    Int32 h = topDown ? -hRaw : hRaw;
    if (w > MAX_SIDE || h > MAX_SIDE)
        return IMAGE_ERROR_TooLarge;
    // Stored rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (15
    // + 3) / 4 * 4 = 16.
    size_t stride = (static_cast<size_t>(w) * static_cast<size_t>(bpp / 8) + 3) / 4 * 4;
    if (dataAt > d.size() || d.size() - dataAt < stride * static_cast<size_t>(h))
        return IMAGE_ERROR_BadFormat;
    px.width = w;
    px.height = h;
    px.rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (Int32 r = 0; r < h; ++r) {
        // A positive height means the bottom row is stored first, so with h = 4 output row 0 comes
        // from stored row 3.
        size_t src = dataAt + stride * static_cast<size_t>(topDown ? r : h - 1 - r);
        for (Int32 c = 0; c < w; ++c) {
            const byte* p = &d[src + static_cast<size_t>(c) * static_cast<size_t>(bpp / 8)];
            byte* q = &px.rgb[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)) * 3];
            // Stored order is blue, green, red, so the ends are swapped; the fourth byte of a 32
            // bit pixel is ignored.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return SUCCESS;
}

}  // namespace

int mdlImage_typeFromFile(const WChar* fileName)
{
    std::vector<byte> d;
    if (!fileName || !readAll(fileName, d))
        return IMAGEFILE_Unknown;
    return typeOf(d);
}

// Both outputs are written only on success, so after a failure the caller has no buffer to
// release.
StatusInt mdlImage_readFileToRGB(byte** imageBuffer, Point2d* imageSize, const WChar* fileName, int fileType,
                                 const Point2d* requestedSize)
{
    if (!imageBuffer || !imageSize || !fileName || !fileName[0])
        return ERROR;
    std::vector<byte> d;
    if (!readAll(fileName, d))
        return IMAGE_ERROR_NotFound;
    int type = fileType == IMAGEFILE_Unknown ? typeOf(d) : fileType;
    // A type named by the caller must agree with the content. Unrecognised content with no type
    // named passes here and ends as IMAGE_ERROR_BadFormat in the selection below.
    if (type != typeOf(d))
        return IMAGE_ERROR_BadFormat;
    Pixels px;
    int status = type == IMAGEFILE_BMP    ? readBmp(d, px)
                 : type == IMAGEFILE_PPM  ? readPpm(d, px)
                 : type == IMAGEFILE_JPEG ? readJpeg(d, px)
                 : type == IMAGEFILE_PNG  ? readPng(d, px)
                                          : IMAGE_ERROR_BadFormat;
    if (status != SUCCESS)
        return status;
    int W = px.width, H = px.height;
    // A missing requested size, or one with a side of zero or less, keeps the image's own size.
    // Proportions are not preserved.
    if (requestedSize && requestedSize->x > 0 && requestedSize->y > 0) {
        if (requestedSize->x > MAX_SIDE || requestedSize->y > MAX_SIDE)
            return IMAGE_ERROR_TooLarge;
        W = requestedSize->x;
        H = requestedSize->y;
    }
    size_t total = static_cast<size_t>(W) * static_cast<size_t>(H) * 3;
    byte* out = static_cast<byte*>(dlmSystem_mdlMalloc(total));
    if (!out)
        return ERROR;
    for (int r = 0; r < H; ++r) {
        // Nearest-neighbour sampling at pixel centres: reducing 4 rows to 2 picks rows 1*4/4 = 1
        // and 3*4/4 = 3. As 2r + 1 is below 2H, the result stays below px.height.
        int sr = static_cast<int>((static_cast<long long>(2 * r + 1) * px.height) / (2LL * H));
        for (int c = 0; c < W; ++c) {
            int sc = static_cast<int>((static_cast<long long>(2 * c + 1) * px.width) / (2LL * W));
            const byte* p =
                &px.rgb[(static_cast<size_t>(sr) * static_cast<size_t>(px.width) + static_cast<size_t>(sc)) * 3];
            // Turns the interleaved source pixel into three samples, each W bytes apart in the
            // output row.
            for (int k = 0; k < 3; ++k)
                out[(static_cast<size_t>(3 * r + k)) * static_cast<size_t>(W) + static_cast<size_t>(c)] = p[k];
        }
    }
    *imageBuffer = out;
    *imageSize = {W, H};
    return SUCCESS;
}

int mdlImage_typeFromExtension(const WChar* fileName)
{
    if (!fileName)
        return IMAGEFILE_Unknown;
    WString name(fileName);
    size_t dot = name.find_last_of(u'.');
    size_t separator = name.find_last_of(u"/\\:");
    // A dot before the last separator belongs to a folder name, so "a.b/file" has no extension.
    if (dot == WString::npos || (separator != WString::npos && separator > dot))
        return IMAGEFILE_Unknown;
    WString extension;
    for (WChar c : name.substr(dot + 1))
        extension.push_back(c >= u'A' && c <= u'Z' ? static_cast<WChar>(c - u'A' + u'a') : c);
    if (extension == u"bmp")
        return IMAGEFILE_BMP;
    if (extension == u"ppm")
        return IMAGEFILE_PPM;
    if (extension == u"jpg" || extension == u"jpeg")
        return IMAGEFILE_JPEG;
    if (extension == u"png")
        return IMAGEFILE_PNG;
    return IMAGEFILE_Unknown;
}

// Returns 0 for a missing or empty size and for formats other than RGB and grey scale; MAX_SIDE is
// not applied here.
size_t mdlImage_memorySize(const Point2d* size, int imageFormat)
{
    if (!size || size->x < 1 || size->y < 1)
        return 0;
    size_t pixels = static_cast<size_t>(size->x) * static_cast<size_t>(size->y);
    if (imageFormat == IMAGEFORMAT_RGB)
        return 3 * pixels;
    if (imageFormat == IMAGEFORMAT_GreyScale)
        return pixels;
    return 0;
}

StatusInt mdlImage_rgbToGreyScale(byte* grey, const byte* rgb, const Point2d* size)
{
    if (!grey || !rgb || !size || size->x < 1 || size->y < 1)
        return ERROR;
    size_t width = static_cast<size_t>(size->x);
    for (size_t r = 0; r < static_cast<size_t>(size->y); ++r) {
        const byte* red = rgb + 3 * r * width;
        const byte* green = red + width;
        const byte* blue = green + width;
        // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure
        // red gives 76745 / 1000 = 76.
        for (size_t c = 0; c < width; ++c)
            grey[r * width + c] = static_cast<byte>((299 * red[c] + 587 * green[c] + 114 * blue[c] + 500) / 1000);
    }
    return SUCCESS;
}

StatusInt mdlImage_applyGammaToPalette(byte* red, byte* green, byte* blue, int count, double gamma)
{
    // Written as !(gamma > 0) so that NaN is refused along with zero and negative values.
    if (!red || !green || !blue || count < 1 || !(gamma > 0))
        return ERROR;
    // Entries 0 and 255 stay put while a gamma above 1 brightens those between: with gamma 2, 64
    // becomes 255 * sqrt(64 / 255), rounded to 128.
    auto apply = [gamma](byte v) { return static_cast<byte>(std::lround(255.0 * std::pow(v / 255.0, 1.0 / gamma))); };
    for (int i = 0; i < count; ++i) {
        red[i] = apply(red[i]);
        green[i] = apply(green[i]);
        blue[i] = apply(blue[i]);
    }
    return SUCCESS;
}

// Looks each index byte up in three separate tables, which need an entry for every index that
// occurs in the image, up to 256.
StatusInt mdlImage_mapToRGB(byte* rgb, const byte* image, const Point2d* size, const byte* red, const byte* green,
                            const byte* blue)
{
    if (!rgb || !image || !size || !red || !green || !blue || size->x < 1 || size->y < 1)
        return ERROR;
    size_t width = static_cast<size_t>(size->x);
    for (size_t r = 0; r < static_cast<size_t>(size->y); ++r) {
        byte* row = rgb + 3 * r * width;
        for (size_t c = 0; c < width; ++c) {
            byte v = image[r * width + c];
            row[c] = red[v];
            row[width + c] = green[v];
            row[2 * width + c] = blue[v];
        }
    }
    return SUCCESS;
}

// ---- writing and scaling ------------------------------------------------------------------

StatusInt mdlImage_writeFileFromRGB(const WChar* fileName, int fileType, const byte* image, const Point2d* size)
{
    if (!fileName || !fileName[0] || !image || !size || size->x < 1 || size->y < 1 || size->x > MAX_SIDE ||
        size->y > MAX_SIDE || fileType != IMAGEFILE_PNG)
        return ERROR;
    const size_t width = static_cast<size_t>(size->x), height = static_cast<size_t>(size->y);
    // libpng takes interleaved rows.
    std::vector<byte> rgb(width * height * 3);
    for (size_t r = 0; r < height; ++r)
        for (size_t c = 0; c < width; ++c)
            for (size_t k = 0; k < 3; ++k)
                rgb[(r * width + c) * 3 + k] = image[(3 * r + k) * width + c];
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    // With a null buffer libpng only reports the encoded size in bytes; the second call does the
    // writing into memory. The file is opened after both, so an encoding failure leaves an
    // existing file untouched.
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, rgb.data(), 0, nullptr))
        return ERROR;
    std::vector<byte> encoded(bytes);
    if (!png_image_write_to_memory(&png, encoded.data(), &bytes, 0, rgb.data(), 0, nullptr))
        return ERROR;
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, fileName) != SUCCESS)
        return ERROR;
    FILE* f = std::fopen(sys.c_str(), "wb");
    if (!f)
        return ERROR;
    bool ok = std::fwrite(encoded.data(), 1, bytes, f) == bytes;
    // fclose stands first so that it runs even after a short write, and its result counts because
    // buffered data may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    return ok ? SUCCESS : ERROR;
}

// Samples at pixel centres as mdlImage_readFileToRGB does, but source and result are both planar
// by row. *out is set only on success, and MAX_SIDE limits the output size, not the input.
StatusInt mdlImage_scaleRGB(byte** out, const Point2d* outSize, const byte* image, const Point2d* inSize)
{
    if (!out || !outSize || !image || !inSize || outSize->x < 1 || outSize->y < 1 || inSize->x < 1 || inSize->y < 1 ||
        outSize->x > MAX_SIDE || outSize->y > MAX_SIDE)
        return ERROR;
    const int W = outSize->x, H = outSize->y;
    byte* scaled = static_cast<byte*>(dlmSystem_mdlMalloc(static_cast<size_t>(W) * static_cast<size_t>(H) * 3));
    if (!scaled)
        return ERROR;
    for (int r = 0; r < H; ++r) {
        const size_t sr = static_cast<size_t>((static_cast<long long>(2 * r + 1) * inSize->y) / (2LL * H));
        for (int c = 0; c < W; ++c) {
            const size_t sc = static_cast<size_t>((static_cast<long long>(2 * c + 1) * inSize->x) / (2LL * W));
            for (size_t k = 0; k < 3; ++k)
                scaled[(3 * static_cast<size_t>(r) + k) * static_cast<size_t>(W) + static_cast<size_t>(c)] =
                    image[(3 * sr + k) * static_cast<size_t>(inSize->x) + sc];
        }
    }
    *out = scaled;
    return SUCCESS;
}
